// Cube slicing: the half-pieces of a broken cube, their forces, material and lifetime, and the
// blast around the slicer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitives.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/explosion.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// A slicer at (0, 0, 10) facing +z in a scene of the given name, with the physics world.
struct Rig {
  Engine engine;
  // Filled in by the scene's build function, so it is null until startScene() has run. The object
  // belongs to the engine.
  Explosion* slicer = nullptr;
  // Three separate instances, so that comparing pointers tells which material a piece was given.
  std::shared_ptr<Material> plain = std::make_shared<Material>("Piece");
  std::shared_ptr<Material> curved = std::make_shared<Material>("Curved");
  std::shared_ptr<Material> seventh = std::make_shared<Material>("Piece7");

  explicit Rig(const std::string& scene = "Level 1") {
    resetRunState();
    PhysicsWorld::install(engine);
    // The build function captures this to read the materials and store the slicer, so a Rig has to
    // stay at the address where it was constructed.
    engine.scenes().setBuildList({{scene, [this](Engine& e) {
                                     Object& o = e.createObject("Slicer");
                                     o.setLocalPosition({0, 0, 10});
                                     slicer = &o.add<Explosion>();
                                     slicer->SlicedCubeMaterial = plain;
                                     slicer->CurvedSlicedCubeMaterial = curved;
                                     slicer->SlicedCubeMaterial_7 = seventh;
                                   }}});
    engine.startScene(0);
    step();
  }
  ~Rig() { resetRunState(); }

  // Each frame lasts exactly one fixed step, which lets the tests turn a force into an expected
  // velocity with a single multiplication.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.runFrame(Time::kFixedStep);
  }
  // Pieces are recognised by object name, and those already marked destroyed are skipped. The
  // tests rely on the order: index 0 is the piece that starts at x = 0 and is pushed towards
  // negative x.
  std::vector<Object*> pieces() const {
    std::vector<Object*> out;
    engine.forEachObject([&out](Object& o) {
      if (o.name() == "Piece" && !o.isDestroyed()) out.push_back(&o);
    });
    return out;
  }
  // Without gravity a ball keeps still until the blast hits it, so any velocity it has, upward
  // speed included, comes from the blast.
  Object& ball(const glm::vec3& at) {
    Object& o = createSphere(engine, "Ball");
    o.setPosition(at);
    RigidBody::Def def;
    def.useGravity = false;
    o.add<RigidBody>(def);
    return o;
  }
};

TEST(Slicer, EachBreakMakesAtMostTwoPiecesAndAlwaysABlast) {
  struct Case {
    int cubesInRow, pieces;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
    SCOPED_TRACE(c.cubesInRow);
    Rig rig;
    // The slicer stands at (0, 0, 10), so the balls are 3 and 6 units away and the blast radius
    // has to fall between the two.
    Object& near = rig.ball({3, 0, 10});
    Object& far = rig.ball({-6, 0, 10});
    rig.slicer->cubesInRow = c.cubesInRow;
    rig.slicer->explode();
    EXPECT_FALSE(rig.slicer->firstCube);
    EXPECT_FALSE(rig.slicer->secondcube);
    // The pieces exist as soon as explode() returns, but forces become velocity only in a physics
    // step, so one has to run before velocities are read.
    rig.step();
    const auto pieces = rig.pieces();
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
    EXPECT_GT(near.get<RigidBody>()->velocity().x, 0.01f) << "pushed away from the slicer";
    EXPECT_GT(near.get<RigidBody>()->velocity().y, 0.0f) << "and upwards";
    EXPECT_EQ(far.get<RigidBody>()->velocity(), glm::vec3(0.0f)) << "beyond the radius";
    for (size_t i = 0; i < pieces.size(); ++i) {
      RigidBody* body = pieces[i]->get<RigidBody>();
      ASSERT_NE(body, nullptr);
      EXPECT_FLOAT_EQ(body->mass(), 1.0f);
      // Forward 3200 N, up 800 N and 300 N apart for one step of 0.02 s on 1 kg, give or take
      // the blast and gravity.
      const glm::vec3 v = body->velocity();
      // Velocity is force times time over mass: 3200 x 0.02 = 64 forward, 800 x 0.02 = 16 up and
      // 300 x 0.02 = 6 sideways.
      EXPECT_NEAR(v.z, 64.0f, 1.0f);
      EXPECT_NEAR(v.y, 16.0f, 1.0f);
      EXPECT_NEAR(v.x, i == 0 ? -6.0f : 6.0f, 1.0f);
    }
  }
}

TEST(Slicer, PiecesStartAheadOfTheSlicer) {
  Rig rig;
  // No step follows, so the positions are those at creation: 2 units ahead of the slicer's z of
  // 10, half a unit up, and the second piece one unit along x.
  rig.slicer->explode();
  const auto pieces = rig.pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]->position(), glm::vec3(0, 0.5f, 12));
  EXPECT_EQ(pieces[1]->position(), glm::vec3(1, 0.5f, 12));
}

TEST(Slicer, PieceShapeAndMaterialFollowTheScene) {
  struct Case {
    const char* scene;
    bool sphere;
    glm::vec3 scale;
    int material;  // 0 the primitives' own, 1 SlicedCubeMaterial, 2 SlicedCubeMaterial_7
  };
  // The whole scene name decides, not its beginning: "Level 11" gives the same pieces as "Level
  // 1", while "Level 12" gives wider spheres with the primitives' own material.
  const Case cases[] = {
      {"Level 1", false, {1, 1, 0.5f}, 1},  {"Level 11", false, {1, 1, 0.5f}, 1},
      {"Level 2", false, {1, 1, 0.5f}, 0},  {"Level 7", false, {1, 1, 0.5f}, 2},
      {"Level 12", true, {1.5f, 1.5f, 0.5f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Rig rig(c.scene);
    // Has to be set before explode(), because a break on Level 7 copies it into the curved
    // material.
    ChangeColor::forexplosion = Color{0.9f, 0.2f, 0.4f, 1};
    rig.slicer->explode();
    for (Object* piece : rig.pieces()) {
      EXPECT_EQ(piece->get<SphereCollider>() != nullptr, c.sphere);
      EXPECT_EQ(piece->get<BoxCollider>() != nullptr, !c.sphere);
      EXPECT_EQ(piece->localScale(), c.scale);
      EXPECT_FLOAT_EQ(piece->get<RigidBody>()->mass(), 1.0f) << "the mass is the cube size";
      // Indexed by Case::material, so the order must match the numbers listed there. The
      // comparison is between pointers: a piece must share the material, and an equal copy would
      // fail.
      const std::shared_ptr<Material> want[] = {primitiveMaterial(), rig.plain, rig.seventh};
      EXPECT_EQ(piece->get<MeshRenderer>()->material, want[c.material]);
    }
    // Level 7 recolours the shared curved material on every break; other levels leave it.
    const bool seventh = std::string(c.scene) == "Level 7";
    EXPECT_EQ(rig.curved->color, seventh ? ChangeColor::forexplosion : (Color{1, 1, 1, 1}));
  }
}

TEST(Slicer, TheBlastReachesPiecesOfEarlierBreaks) {
  Rig rig;
  rig.slicer->explode();
  rig.step();
  // Put the first break's pieces back at rest where they were made, then break a cube whose
  // row makes no piece: only the blast can move them.
  auto pieces = rig.pieces();
  ASSERT_EQ(pieces.size(), 2u);
  for (Object* p : pieces) {
    // Multiplying by (1, 0, 0) keeps only x, then the starting height and depth are added back.
    // The sideways drift of one step, about 0.12, stays.
    p->setPosition(p->position() * glm::vec3(1, 0, 0) + glm::vec3(0, 0.5f, 12));
    p->get<RigidBody>()->setVelocity(glm::vec3(0.0f));
    p->get<RigidBody>()->setUseGravity(false);
  }
  rig.step();
  rig.slicer->cubesInRow = 0;
  rig.slicer->explode();
  rig.step();
  // The pieces rest 2 units in front of the slicer, so a push away from it shows up as positive z.
  for (Object* p : pieces) EXPECT_GT(p->get<RigidBody>()->velocity().z, 0.1f);
}

TEST(Slicer, PiecesLiveFourSecondsOfGameTime) {
  Rig rig;
  rig.engine.time().setTimeScale(2);
  rig.slicer->explode();
  for (int i = 0; i < 114; ++i) rig.engine.runFrame(1.0 / 60);  // 3.8 s of game time
  EXPECT_EQ(rig.pieces().size(), 2u);
  // Breaking again at 3.8 s makes the second pair 0.4 s old at the last check, when the first pair
  // has passed four seconds. Finding 2 pieces instead of 4 shows that each pair has its own
  // lifetime.
  rig.slicer->explode();
  for (int i = 0; i < 12; ++i) rig.engine.runFrame(1.0 / 60);  // 4.2 s
  EXPECT_EQ(rig.pieces().size(), 2u) << "the first break's pieces are gone, the second's live";
}

TEST(Slicer, TheForwardForceFollowsTheColourPhases) {
  struct Phase {
    bool first, second;
  };
  struct Case {
    const char* name;
    std::vector<Phase> frames;
    float force;
  };
  // The first phase lifts the force from 3200 to 3500 and the second from 3500 to 3700, and a
  // raised force stays after its flag drops. The second phase counts only after the first; if it
  // is seen first, a later first phase no longer raises the force either.
  const Case cases[] = {
      {"before any phase", {{false, false}}, 3200},
      {"first phase", {{true, false}}, 3500},
      {"first phase, flag consumed", {{true, false}, {false, false}}, 3500},
      {"second after first", {{true, false}, {false, true}}, 3700},
      {"second phase seen first", {{false, true}}, 3200},
      {"second seen first, then first", {{false, true}, {true, false}, {false, false}}, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Each entry gets its own frame, since the slicer reacts to the order in which it sees the
    // flags. The new Rig per case drops what the previous slicer had seen.
    for (const Phase& p : c.frames) {
      TileManager::firstColorChange = p.first;
      TileManager::secondColorChange = p.second;
      rig.step();
    }
    EXPECT_FLOAT_EQ(rig.slicer->F_force, c.force);
    rig.slicer->explode();
    rig.step();
    // The three forces give 64, 70 and 74, at least 4 apart, so a tolerance of 1 still tells them
    // from each other.
    EXPECT_NEAR(rig.pieces()[0]->get<RigidBody>()->velocity().z, c.force * 0.02f, 1.0f) << "the pieces get it";
  }
}

}  // namespace
}  // namespace kelvora::testing
