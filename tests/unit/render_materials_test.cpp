// Shared materials, their library and the global shader parameters, and the dump sections
// that show them: all without a GPU.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_services.h"

namespace kelvora {
namespace {

// Guards the sharing rule: renderers hold the material itself, so a change made through one holder
// shows in the others without being set again.
TEST(RenderMaterials, OneChangeReachesEveryRendererSharingTheMaterial) {
  Engine engine;
  RenderServices render(engine);
  auto track = render.materials.add("Track", {0.2f, 0.2f, 0.8f, 1});
  // One renderer looks the material up by name and the other takes the pointer that add()
  // returned. The comparison below shows that both lead to one object, not to two equal copies.
  MeshRenderer& a = engine.createObject("A").add<MeshRenderer>(Mesh::cube(), render.materials.get("Track"));
  MeshRenderer& b = engine.createObject("B").add<MeshRenderer>(Mesh::cube(), track);
  EXPECT_EQ(a.material, b.material);

  track->setColor("_Color", {1, 0, 0, 1});
  track->setColor("_EmissionColor", {0, 2, 0, 1});
  // Reading the color field after writing "_Color" shows that the property name and the field are
  // one value.
  EXPECT_EQ(b.material->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(a.material->getColor("_EmissionColor"), (Color{0, 2, 0, 1}));
  // add() on an existing name keeps the same material, so holders see the new colours.
  EXPECT_EQ(render.materials.add("Track", {0, 0, 1, 1}), track);
  EXPECT_EQ(a.material->color, (Color{0, 0, 1, 1}));

  track->setFloat("_EdgeGlow", 0.8f);
  track->setColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  EXPECT_FLOAT_EQ(a.material->getFloat("_EdgeGlow"), 0.8f);
  // The second argument is the fallback for a property that was never set.
  EXPECT_FLOAT_EQ(a.material->getFloat("_Missing", 3.0f), 3.0f);
  // A colour reads back as a vector with the same four components.
  EXPECT_EQ(a.material->getVector("_Tint"), glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(render.materials.find("Nope"), nullptr);
}

TEST(RenderMaterials, GlobalsByNameOrIdReadBackAsSet) {
  ShaderGlobals g;
  const int id = ShaderGlobals::propertyId("_Curvature");
  EXPECT_EQ(ShaderGlobals::propertyId("_Curvature"), id);
  EXPECT_NE(ShaderGlobals::propertyId("_Distance"), id);
  EXPECT_EQ(ShaderGlobals::propertyName(id), "_Curvature");
  EXPECT_FALSE(g.has("_Curvature"));
  // Giving a name an id does not give it a value, so has() is still false and the caller's
  // fallback comes back.
  EXPECT_EQ(g.getVector("_Curvature", glm::vec4(7)), glm::vec4(7));
  g.setVector(id, {0, 0, 0.0027f, 0});
  g.setFloat("_Distance", 12);
  EXPECT_EQ(g.getVector("_Curvature"), glm::vec4(0, 0, 0.0027f, 0));
  EXPECT_FLOAT_EQ(g.getFloat("_Distance"), 12);
  g.setFloat("_Curvature", 1);  // the last write decides the kind
  // A float read as a vector sits in x with the rest zero; nothing of the earlier 0.0027 in z
  // survives.
  EXPECT_EQ(g.getVector("_Curvature"), glm::vec4(1, 0, 0, 0));
}

TEST(RenderMaterials, DumpSectionsWorkHeadlessAndStopWithTheirServices) {
  Engine engine;
  {
    // This inner scope ends the render services while the engine lives on, which the checks after
    // it need.
    RenderServices render(engine);
    EXPECT_EQ(engine.service<MaterialLibrary>(), &render.materials);
    render.materials.add("Cube", {1, 0.5f, 0, 1}, {0.2f, 0.1f, 0, 1});
    render.globals.setVector("_Curvature", {0, 0, 0.001f, 0});
    render.globals.setFloat("_Distance", 5);
    const nlohmann::json d = engine.dump("t");
    ASSERT_EQ(d["materials"].size(), 1u);
    EXPECT_EQ(d["materials"][0]["name"], "Cube");
    EXPECT_EQ(d["materials"][0]["color"], (nlohmann::json{1.0, 0.5, 0.0, 1.0}));
    // Compared with 0.2f, not 0.2: the float widened to double differs from the double literal,
    // while 1, 0.5 and 0 above are exact in both.
    EXPECT_EQ(d["materials"][0]["emission"][0], 0.2f);
    EXPECT_EQ(d["shaderGlobals"]["_Curvature"][2], 0.001f);
    EXPECT_EQ(d["shaderGlobals"]["_Distance"], 5.0);
  }
  EXPECT_EQ(engine.service<MaterialLibrary>(), nullptr);
  const nlohmann::json d = engine.dump("after");  // must not read the freed services
  EXPECT_TRUE(d["materials"].empty());
}

}  // namespace
}  // namespace kelvora
