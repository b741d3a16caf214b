#include <cmath>
#include <string>

#include "content/scenes/ads_objects.h"
#include "content/scenes/audio_objects.h"
#include "content/scenes/level_ambience.h"
#include "content/scenes/level_backdrop.h"
#include "game/ads/ads_manager.h"
#include "content/scenes/level_hud.h"
#include "content/scenes/level_look.h"
#include "content/scenes/level_palettes.h"
#include "content/scenes/level_scenery.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/pause_panel.h"
#include "content/scenes/result_panels.h"
#include "content/scenes/revive_panel.h"
#include "game/run/level_song_binding.h"
#include "game/run/own_song.h"
#include "content/scenes/scenes.h"
#include "content/scenes/ui_build.h"
#include "content/characters/character_builder.h"
#include "content/tiles/tile_template.h"
#include "engine/anim/animator.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material_library.h"
#include "game/effects/change_color.h"
#include "game/effects/curved_world.h"
#include "game/menus/events.h"
#include "game/player/explosion.h"
#include "game/player/camera_controller.h"
#include "game/player/follow_player.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"
#include "game/player/swipe_manager.h"
#include "game/run/drop.h"
#include "game/run/player_manager.h"
#include "game/run/revive.h"
#include "engine/tween/tween_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/run/tile_manager.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora::content {

namespace {

// Read once per process; a template that does not load fails the scene build (TileTemplateError).
const std::vector<Template>& tileTemplates() {
  static const std::vector<Template> templates = [] {
    std::vector<Template> out;
    for (const auto& t : loadTileTemplates()) out.push_back(withLevelScenery(makeTileTemplate(t), t.length));
    return out;
  }();
  return templates;
}

// The result screens (their own file), the revive panel and the object the offer shows.
void buildResults(Engine& e, Object& canvas, TileManager& tm, Events& events, PlayerController& pc) {
  buildResultScreens(e, canvas, tm, events);
  buildRevivePanel(e, canvas, tm, events, pc);
  tm.hideAdGo = &uiFill(e, &canvas, "HideAd");
  for (Object* o : {tm.RevivePanel, tm.hideAdGo}) o->setActive(false);
}

// The runner: a kinematic capsule that the movement component drives, every character model
// (the chosen one is shown at the first frame), and the slicer travelling just ahead of it.
Object& buildRunner(Engine& e) {
  Object& runner = e.createObject("Player");
  runner.setTag("Player");
  runner.setLocalPosition({0, 0, 0});
  RigidBody::Def def;
  def.kinematic = true;
  def.useGravity = false;
  runner.add<RigidBody>(def);
  runner.add<CapsuleCollider>(kRunnerRadius, 1.8f, glm::vec3(0, 0.9f, 0));
  runner.add<PlayerMovement>();
  auto& pc = runner.add<PlayerController>();
  for (int i = 0; i < characterCount(); ++i) {
    Object& model = buildCharacter(e, i, &runner);
    model.setActive(false);
    pc.CharacterOnScreen.push_back(&model);
    pc.animator.push_back(model.get<Animator>());
  }
  Object& slicer = e.createObject("Slicer", &runner);
  slicer.setLocalPosition({0, 0, 0.5f});
  auto& ex = slicer.add<Explosion>();
  if (MaterialLibrary* lib = e.service<MaterialLibrary>()) {
    ex.SlicedCubeMaterial = lib->get("Piece");
    // Level 7's pieces take the theme's colour without recolouring the cubes on the track.
    ex.CurvedSlicedCubeMaterial = lib->get("CurvedPiece");
    ex.SlicedCubeMaterial_7 = ex.CurvedSlicedCubeMaterial;
  }
  pc.explode = &ex;
  Object& sparks = e.createObject("PerfectParticles", &runner);
  sparks.setLocalPosition({0, 1.2f, 0});
  pc.perfectParticle = &sparks.add<ParticleEmitter>();
  return runner;
}

// Loose crates that fall onto the opening track at the start and stay where they land.
void addSceneryDrops(Engine& e) {
  MaterialLibrary* lib = e.service<MaterialLibrary>();
  const glm::vec3 spots[] = {{-2.0f, 6.0f, 18.0f}, {2.1f, 9.0f, 24.0f}};
  for (size_t i = 0; i < 2; ++i) {
    Object& crate = e.createObject("Crate" + std::to_string(i));
    crate.setLocalPosition(spots[i]);
    crate.setLocalScale(glm::vec3(0.5f));
    crate.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true);
    auto& body = crate.add<RigidBody>();
    if (lib) crate.add<MeshRenderer>(Mesh::cube(), lib->get("Hurdle"));
    crate.add<drop>().rb = &body;
  }
}

// A group of glowing boxes that travels with the runner, at these offsets from it.
Object& lightGroup(Engine& e, Object& runner, const std::string& name, const std::vector<glm::vec3>& spots,
                   glm::vec3 size, const char* material, std::shared_ptr<const Mesh> mesh = Mesh::roundedCube()) {
  Object& group = e.createObject(name);
  group.setLocalPosition({0, 0, 4});  // a follower trails by 4 more: level with the runner
  group.add<FollowPlayer>().target = &runner;
  MaterialLibrary* lib = e.service<MaterialLibrary>();
  for (size_t i = 0; i < spots.size(); ++i) {
    Object& box = e.createObject(name + std::to_string(i), &group);
    box.setLocalPosition(spots[i]);
    box.setLocalScale(size);
    if (lib) box.add<MeshRenderer>(mesh, lib->get(material));
  }
  return group;
}

// The colour theme and beat lights: overhead lights, extra side lights, background bars whose
// caps glow with the theme, and the strike marker at the runner.
void addTheme(Engine& e, Object& runner) {
  MaterialLibrary* lib = e.service<MaterialLibrary>();
  auto& theme = e.createObject("ChangeColor").add<ChangeColor>();
  theme.color_1 = {0.1f, 1.0f, 0.6f, 1};
  theme.color_2 = {1.0f, 0.5f, 0.1f, 1};
  theme.color_3 = {1.0f, 0.2f, 0.6f, 1};
  theme.purple = {0.55f, 0.2f, 1.0f, 1};
  theme.lvl7color = {0.3f, 0.6f, 1.0f, 1};
  if (lib) {
    theme.HurdleMaterial = lib->get("Hurdle");
    theme.cubeMaterial = lib->get("Cube");
    theme.slicedCubeColor = lib->get("Piece");
    theme.RotatingMaterial = lib->get("Rotating");
    theme.Level_1SideBar = lib->get("Edge");
    theme.SideLamps = lib->get("SideLamp");
    theme.BackgroundLights = lib->get("Background");
    theme.Borderlvl4 = lib->get("Edge");
  }
  Object& top = lightGroup(e, runner, "TopLights",
                           {{-2, 5, 8}, {-1, 5, 14}, {0, 5, 20}, {1, 5, 26}, {2, 5, 32}}, {0.8f, 0.15f, 0.8f},
                           "TopLight");
  for (Object* light : top.children()) theme.TopLights.push_back(light);
  theme.sideLights = &lightGroup(e, runner, "SideLights", {{-3.6f, 1.5f, 10}, {3.6f, 1.5f, 10}, {-3.6f, 1.5f, 22},
                                                           {3.6f, 1.5f, 22}},
                                 {0.3f, 2.0f, 0.3f}, "SideLamp");
  theme.lvl4_left = &lightGroup(e, runner, "Level4Left", {{-4.5f, 2.0f, 16}}, {0.4f, 4.0f, 12.0f}, "Rotating");
  // Far off (135 units and more), about 20 pixels wide: one bevel step rounds them.
  static const std::shared_ptr<const Mesh> farBar = Mesh::makeRoundedBox({}, 0.14f, 1);
  Object& bars = lightGroup(e, runner, "BackgroundBars",
                            {{-34, 12, 135}, {-24, 16, 160}, {26, 13, 145}, {38, 17, 170}}, {2.5f, 30.0f, 2.5f},
                            "Background", farBar);
  for (Object* bar : std::vector<Object*>(bars.children())) {
    Object& cap = e.createObject("Cap", bar);
    cap.setLocalPosition({0, 0.55f, 0});
    cap.setLocalScale({1.2f, 0.05f, 1.2f});
    if (lib) cap.add<MeshRenderer>(Mesh::cube(), lib->get("Rotating"));
  }
  // Lit only by strikes in the levels that use them.
  for (Object* light : theme.TopLights) light->setActive(false);
  theme.sideLights->setActive(false);
  theme.lvl4_left->setActive(false);
  Object& marker = e.createObject("StrikeMarker", &runner);
  marker.setLocalPosition({0, 1.0f, 1.0f});
  auto& flash = marker.add<ParticleEmitter>();
  flash.rate = 80;
  flash.startColor = {1.0f, 0.92f, 0.3f, 1};
  theme.part = &marker;
}

// A song of the player's: its clip and high-score key, and result screens that pay nothing:
// no reward to double (retry and home at once) and no other songs offered.
void useOwnSong(const OwnSong& own, TileManager& tm, PlayerController& pc, LevelSongBinding& binding) {
  tm.ownSong = binding.ownSong = own.clip;
  tm.highScoreKey = pc.highScoreKey = own.highScoreKey;
  for (Object* o : {tm.get2x, tm.nothanks})
    if (o) o->setActive(false);
  if (tm.retry) tm.retry->setActive(true);
  tm.next = nullptr;
}

}  // namespace

void buildLevelScene(Engine& engine) {
  // Each level starts from the base look; its colour theme recolours from there.
  if (MaterialLibrary* lib = engine.service<MaterialLibrary>())
    addLevelMaterials(*lib, levelLook(engine.scenes().buildingName()));
  const int song = engine.service<PrefsStore>() ? engine.service<PrefsStore>()->getInt(keys::LEVEL_NUMBER) : 0;
  // A level opened directly (tests, --scene) has no manager from the menus yet; when one
  // survives from an earlier scene this copy removes itself.
  addAudioManager(engine);
  if (!engine.findFirst<AdsManager>()) addAdsObjects(engine);
  auto& events = engine.createObject("Events").add<Events>();

  Object& camera = engine.createObject("Main Camera");
  // The camera itself is on a child, the lens, so a fall's shake moves it without fighting the
  // follow.
  Object& mainLens = frameLevelCamera(engine, camera);
  Object& pivot = engine.createObject("Point");
  pivot.setActive(false);
  Object& sun = engine.createObject("Light");
  sun.setLocalEulerDegrees({50, -30, 0});
  sun.add<Light>();

  Object& runner = buildRunner(engine);
  // The closing show's camera. A mount on the runner (so it also rises with the dancer); on it,
  // the hidden rig that the show turns about its own y, with the lens 9.5 units out looking back
  // and down at the runner, so the lens sweeps round the dancer once the rig is shown, takes
  // over the view and keeps the whole dancer in the upper third, above the result card.
  Object& mount = engine.createObject("SecondCameraMount", &runner);
  Object& secondCamera = engine.createObject("SecondCamera", &mount);
  secondCamera.setActive(false);
  Object& lens = engine.createObject("Lens", &secondCamera);
  lens.setLocalPosition({0, 2.2f, -9.5f});
  lens.setLocalEulerDegrees({28.5f, 0, 0});
  lens.add<Camera>().priority = 1;
  Object& winStage = engine.createObject("WinStage");
  winStage.setActive(false);

  Object& controller = engine.createObject("TileManager");
  auto& tm = controller.add<TileManager>();
  tm.tileTemplates = tileTemplates();
  tm.playerTransform = &runner;
  tm.Player = &runner;
  tm.winStage = &winStage;
  auto& swipe = engine.createObject("SwipeManager").add<SwipeManager>();
  (void)swipe;
  auto& start = engine.createObject("PlayerManager").add<PlayerManager>();
  PlayerController* pc = runner.get<PlayerController>();
  tm.animator_1 = pc->animator;
  start.animator_2 = pc->animator;
  camera.add<CameraController>().target = &runner;
  secondCamera.add<CameraController>().target = &runner;
  tm.SndCam = &secondCamera;
  tm.point = &pivot;
  if (engine.scenes().buildingName() == "Level 3") {
    Object& water = engine.createObject("Water");
    tm.waterlvl3 = &water;
  }
  const AudioManager* am = AudioManager::instance;
  if (!am && !engine.findAll<AudioManager>().empty()) am = engine.findAll<AudioManager>().front();
  if (am) tm.clips = am->Songs;

  Object& canvasObject = engine.createObject("Canvas");
  auto& canvas = canvasObject.add<Canvas>();
  canvas.mode = CanvasMode::Camera;
  canvas.camera = ObjectRef(&camera);
  tm.GameplayCanvas = &canvas;
  buildHud(engine, canvasObject, tm);
  start.startingText = engine.find("Canvas/GamePanel/StartingText");
  start.DiamondPanel = nullptr;  // the level's own diamond panel is the result screens'
  Object& trail = engine.createObject("StartParticle", &runner);
  trail.setLocalPosition({0, 0.2f, -0.4f});
  auto& trailSparks = trail.add<ParticleEmitter>();
  trailSparks.rate = 40;
  trailSparks.startColor = {0.3f, 0.9f, 1.0f, 1};
  start.StartParticle = &trailSparks;
  addSceneryDrops(engine);
  // A swarm of lights floating high on the right, travelling with the runner (hidden in
  // "Level 4").
  std::vector<glm::vec3> lamps;
  for (int i = 0; i < 6; ++i) lamps.push_back({4.4f + 0.5f * (i % 2), 5.6f + 0.35f * std::sin(i * 1.3f), 6.0f + 4.5f * i});
  pc->Rightlightslvl4 = &lightGroup(engine, runner, "RightLights", lamps, glm::vec3(0.28f), "SideLamp", Mesh::makeSphere(5, 8));
  buildFeedback(engine, canvasObject, *pc, runner, mainLens);
  buildResults(engine, canvasObject, tm, events, *pc);
  buildPause(engine, canvasObject, *tm.GamePanal, events);

  engine.createObject("CurvedWorld").add<CurvedWorld>().Distance = 8;  // the nearest 8 units stay straight
  addTheme(engine, runner);

  auto& binding = engine.createObject("LevelSong").add<LevelSongBinding>();
  binding.level = &tm;
  binding.song = song;
  if (const OwnSong* own = engine.service<OwnSong>(); own && own->active) useOwnSong(*own, tm, *pc, binding);

  addLevelAmbience(engine, runner, lens);
  addLevelBackdrop(engine, runner, camera, lens);
}

}  // namespace kelvora::content
