// The level looks as data and on the track: every level scene has a row of its own (a name
// that matched nothing would quietly take the song stage's), the christmas pool has the snow,
// and a tile's scenery rides on it without touching anything the run meets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/build_list.h"
#include "content/scenes/level_palettes.h"
#include "content/scenes/level_scenery.h"
#include "content/tiles/tile_template.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_services.h"

namespace kelvora {
namespace {

TEST(LevelLooks, EveryLevelSceneHasItsOwnRowAndTheChristmasPoolHasSnow) {
  const auto list = content::buildList();
  std::set<std::string> titles;
  for (size_t i = 2; i < list.size(); ++i) {
    const content::LevelLook& look = content::levelLook(list[i].name);
    EXPECT_EQ(look.scene, list[i].name);
    EXPECT_EQ(look.snow, i == 8 || i == 9) << list[i].name;  // the christmas songs' pool
    titles.insert(look.title);
  }
  EXPECT_EQ(content::levelLookCount(), static_cast<int>(list.size()) - 2);
  EXPECT_EQ(titles.size(), list.size() - 2) << "two scenes share a look";
  EXPECT_STREQ(content::levelLook("Somewhere else").scene, "Song Stage");
}

// What a tile holds for the run: every part's name, tag, place, size and collider kind.
using Part = std::tuple<std::string, std::string, glm::vec3, glm::vec3, bool>;
std::vector<Part> gameplayParts(const Object& tile) {
  std::vector<Part> out;
  for (const Object* p : tile.children()) {
    if (p->name() == "Scenery") continue;
    const Collider* c = p->get<Collider>();
    out.emplace_back(p->name(), p->tag(), p->localPosition(), p->localScale(), c && c->isTrigger());
  }
  return out;
}

TEST(LevelLooks, SceneryRidesOnTilesWithoutTouchingWhatTheRunMeets) {
  Engine engine;
  RenderServices render(engine);
  const auto templates = content::loadTileTemplates();
  ASSERT_FALSE(templates.empty());
  std::vector<std::set<const Material*>> materialsByScene;
  for (const char* scene : {"Level 2", "Level 9"}) {
    std::set<const Material*> materials;
    engine.scenes().setBuildList({{scene, [&](Engine& e) {
                                     for (const auto& data : templates) {
                                       Object& plain = e.instantiate(content::makeTileTemplate(data));
                                       Object& dressed = e.instantiate(
                                           content::withLevelScenery(content::makeTileTemplate(data), data.length));
                                       SCOPED_TRACE(data.name);
                                       EXPECT_EQ(gameplayParts(dressed), gameplayParts(plain));
                                       EXPECT_EQ(dressed.tag(), "Tile");
                                       Object* scenery = dressed.find("Scenery");
                                       ASSERT_NE(scenery, nullptr);
                                       EXPECT_FALSE(scenery->children().empty());
                                       for (const Object* prop : scenery->children()) {
                                         EXPECT_EQ(prop->get<Collider>(), nullptr) << "a prop the runner could hit";
                                         EXPECT_EQ(prop->tag(), "Untagged");
                                         ASSERT_NE(prop->get<MeshRenderer>(), nullptr);
                                         materials.insert(prop->get<MeshRenderer>()->material.get());
                                       }
                                     }
                                   }}});
    engine.startScene(0);
    materialsByScene.push_back(materials);
  }
  for (const Material* m : materialsByScene[0]) EXPECT_EQ(materialsByScene[1].count(m), 0u) << "the looks share props";
}

}  // namespace
}  // namespace kelvora
