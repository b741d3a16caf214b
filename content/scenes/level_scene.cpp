#include <cmath>
#include <string>

#include "content/scenes/ads_objects.h"
#include "content/scenes/audio_objects.h"
#include "content/scenes/level_ambience.h"
#include "content/scenes/level_backdrop.h"
#include "game/ads/ads_manager.h"
#include "content/scenes/level_look.h"
#include "content/scenes/level_palettes.h"
#include "content/scenes/level_scenery.h"
#include "game/run/level_song_binding.h"
#include "content/scenes/scenes.h"
#include "content/scenes/ui_build.h"
#include "content/characters/character_builder.h"
#include "content/tiles/tile_template.h"
#include "engine/anim/animator.h"
#include "content/characters/feedback_poses.h"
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
#include "game/player/explosion.h"
#include "game/player/followers.h"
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

constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kCyan{0.2f, 0.9f, 1.0f, 1.0f};
constexpr Color kPink{1.0f, 0.3f, 0.75f, 1.0f};
constexpr Color kPanel{0.05f, 0.04f, 0.12f, 0.92f};

const std::vector<Template>& tileTemplates() {
  static const std::vector<Template> templates = [] {
    std::vector<Template> out;
    try {
      for (const auto& t : loadTileTemplates()) out.push_back(withLevelScenery(makeTileTemplate(t), t.length));
    } catch (const TileTemplateError& e) {
      Log::error(std::string("level: ") + e.what());
    }
    return out;
  }();
  return templates;
}

// A feedback sign's animator: one pose, replayed each time the sign is switched on.
Animator& popAnimator(Object& sign, void (*pose)(PoseWriter&)) {
  auto& a = sign.add<Animator>();
  a.setController(AnimatorController::single("Pop", pose));
  a.restartOnEnable = true;
  return a;
}

Object& star(Engine& e, Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, float size) {
  return uiImage(e, parent, name, anchor, offset, {size, size}, kGold, "star").object();
}

// The in-run interface: progress slider with its three stars, and the start prompt.
void buildHud(Engine& e, Object& canvas, TileManager& tm) {
  Object& hud = uiFill(e, &canvas, "GamePanel");
  tm.GamePanal = tm.gamePanal = &hud;
  tm.sliderrr = &uiSlider(e, &hud, "Progress", {0.5f, 1.0f}, {0, -70}, {520, 26}, kCyan);
  Object& slider = tm.sliderrr->object();
  tm.star1 = &star(e, &slider, "Star1", {0.3f, 0.5f}, {0, 34}, 44);
  tm.star2 = &star(e, &slider, "Star2", {0.65f, 0.5f}, {0, 34}, 44);
  tm.star3 = &star(e, &slider, "Star3", {1.0f, 0.5f}, {0, 34}, 44);
  uiText(e, &hud, "StartingText", {0.5f, 0.35f}, {0, 0}, {600, 80}, "Tap to start", 56, kCyan);
}

// The revive offer: a countdown bar and number, the watch-video and no-thanks buttons. The
// panel carries the Revive component, so its countdown stops when the panel is hidden.
void buildRevivePanel(Engine& e, Object& canvas, TileManager& tm) {
  Image& panel = uiImage(e, &canvas, "RevivePanel", {0.5f, 0.5f}, {0, 0}, {600, 560}, kPanel, "rounded");
  panel.blocksPointer = true;
  Object& p = panel.object();
  tm.RevivePanel = &p;
  uiText(e, &p, "Title", {0.5f, 0.5f}, {0, 200}, {560, 80}, "Revive?", 60, kCyan);
  auto& revive = p.add<Revive>();
  Image& bar = uiImage(e, &p, "Countdown", {0.5f, 0.5f}, {0, 40}, {200, 200}, kGold, "ring");
  bar.fillMethod = FillMethod::Radial;
  bar.fillOrigin = 2;
  revive.WaitTimeFG = &bar;
  revive.TimerText = &uiText(e, &p, "Timer", {0.5f, 0.5f}, {0, 40}, {160, 100}, "10", 72);
  Button& watch = uiButton(e, &p, "WatchVideo", {0.5f, 0.5f}, {0, -140}, {360, 96}, "Watch video", kPink);
  watch.addAction(revive, "VIDEO_REVIVE");
  auto& pulse = watch.object().add<TweenAnimation>();
  pulse.preset = TweenAnimation::Preset::Pulse;
  pulse.loop = true;
  pulse.useRealTime = true;
  revive.revivebtn = &watch.object();
  Button& refuse = uiButton(e, &p, "NoThanks", {0.5f, 0.5f}, {0, -240}, {260, 70}, "No thanks", {0.3f, 0.3f, 0.45f, 1});
  refuse.addAction(revive, "EndHere");
  auto& popIn = refuse.object().add<TweenAnimation>();
  popIn.preset = TweenAnimation::Preset::PopIn;
  popIn.delay = 1.5;  // refusing is offered a moment after the video
  popIn.useRealTime = true;
  popIn.playOnEnable = false;
  revive.noThanks = &refuse.object();
}

// The result screens: a shared panel of counters, the level-complete and game-over panels,
// the diamonds panel, the revive panel and the three message objects.
void buildResults(Engine& e, Object& canvas, TileManager& tm) {
  Object& common = uiImage(e, &canvas, "CommonPanel", {0.5f, 0.5f}, {0, -40}, {640, 760}, kPanel, "rounded").object();
  tm.Common_Panel = &common;
  const char* rows[] = {"Hits", "Misses", "Best combo", "Score", "High score", "Diamonds"};
  Text** targets[] = {&tm.HitCounterText, &tm.MissedCounterText, &tm.MaxComboText,
                      &tm._ScoreAtComplete, &tm.HighScoreText, &tm.DiamondsRewarded};
  for (int i = 0; i < 6; ++i) {
    const float y = 120 - i * 62.0f;
    uiText(e, &common, std::string(rows[i]) + "Label", {0.5f, 0.5f}, {-120, y}, {300, 56}, rows[i], 34);
    *targets[i] = &uiText(e, &common, std::string(rows[i]) + "Value", {0.5f, 0.5f}, {150, y}, {200, 56}, "0", 38, kGold);
  }

  Object& complete = uiFill(e, &canvas, "LevelComplete");
  tm.LevelComplete = &complete;
  uiText(e, &complete, "Title", {0.5f, 0.5f}, {0, 430}, {640, 90}, "Level Complete", 64, kCyan);
  tm.completeStarL = &star(e, &complete, "CompleteStarL", {0.5f, 0.5f}, {-150, 300}, 110);
  tm.completeStarC = &star(e, &complete, "CompleteStarC", {0.5f, 0.5f}, {0, 330}, 140);
  tm.completeStarR = &star(e, &complete, "CompleteStarR", {0.5f, 0.5f}, {150, 300}, 110);
  tm.starLeftANIM = &popAnimator(*tm.completeStarL, feedback_poses::popIn);
  tm.starCenterANIM = &popAnimator(*tm.completeStarC, feedback_poses::popIn);
  tm.starRightANIM = &popAnimator(*tm.completeStarR, feedback_poses::popIn);
  tm.perfectCombo = &uiText(e, &complete, "PerfectCombo", {0.5f, 0.5f}, {0, 210}, {500, 60}, "Perfect combo!", 44,
                            kPink).object();
  Button& get2x = uiButton(e, &complete, "Get2x", {0.5f, 0.5f}, {-140, -300}, {250, 90}, "2x diamonds", kPink);
  Button& nothanks = uiButton(e, &complete, "NoThanks", {0.5f, 0.5f}, {140, -300}, {250, 90}, "No thanks",
                              {0.3f, 0.3f, 0.45f, 1});
  Button& retry = uiButton(e, &complete, "Retry", {0.5f, 0.5f}, {-140, -300}, {250, 90}, "Retry", kCyan);
  Button& next = uiButton(e, &complete, "Next", {0.5f, 0.5f}, {140, -300}, {250, 90}, "Next", kGold);
  tm.get2x = &get2x.object();
  tm.nothanks = &nothanks.object();
  tm.retry = &retry.object();
  tm.next = &next.object();
  get2x.addAction(tm, "WATCH_DOUBLE");
  nothanks.addAction(tm, "SetButtonOnGet2x");
  Engine* engine = &e;
  retry.addListener([engine] { engine->scenes().load(engine->scenes().activeIndex()); });
  tm.retry->setActive(false);
  tm.next->setActive(false);

  Object& over = uiFill(e, &canvas, "GameOverPanel");
  tm.gameOverPanel = &over;
  uiText(e, &over, "Title", {0.5f, 0.5f}, {0, 430}, {640, 90}, "Game Over", 64, kPink);
  tm.starLeft = &star(e, &over, "StarLeft", {0.5f, 0.5f}, {-150, 300}, 110);
  tm.starCenter = &star(e, &over, "StarCenter", {0.5f, 0.5f}, {0, 330}, 140);
  tm.starRight = &star(e, &over, "StarRight", {0.5f, 0.5f}, {150, 300}, 110);
  Button& overRetry = uiButton(e, &over, "Retry", {0.5f, 0.5f}, {0, -300}, {300, 90}, "Retry", kCyan);
  overRetry.addListener([engine] { engine->scenes().load(engine->scenes().activeIndex()); });

  Object& diamondPanel = uiImage(e, &canvas, "DiamondPanel", {1.0f, 1.0f}, {-130, -150}, {220, 70}, kPanel,
                                 "rounded").object();
  tm.DiamondPanel = &diamondPanel;
  uiImage(e, &diamondPanel, "Icon", {0.0f, 0.5f}, {40, 0}, {44, 44}, kCyan, "diamond");
  Text& balance = uiText(e, &diamondPanel, "TotalDiamonds", {0.5f, 0.5f}, {25, 0}, {140, 60}, "0", 36);
  if (PrefsStore* prefs = e.service<PrefsStore>()) balance.text = std::to_string(prefs->getInt(keys::InGameDiamonds));

  buildRevivePanel(e, canvas, tm);
  tm.hideAdGo = &uiFill(e, &canvas, "HideAd");

  tm.nonet = &uiText(e, &canvas, "NoNet", {0.5f, 0.2f}, {0, 0}, {600, 70}, "No internet connection", 40, kPink).object();
  tm.noads = &uiText(e, &canvas, "NoAds", {0.5f, 0.2f}, {0, 0}, {600, 70}, "No video available", 40, kPink).object();
  tm.showingAd = &uiFill(e, &canvas, "ShowingAd");
  uiText(e, tm.showingAd, "Message", {0.5f, 0.2f}, {0, 0}, {600, 70}, "Showing an ad...", 40, kGold);

  for (Object* o : {tm.Common_Panel, tm.LevelComplete, tm.gameOverPanel, tm.DiamondPanel, tm.RevivePanel,
                    tm.hideAdGo, tm.nonet, tm.noads, tm.showingAd})
    o->setActive(false);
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

// The run's feedback on the gameplay canvas: score, combo, Perfect and Missed.
void buildFeedback(Engine& e, Object& canvas, PlayerController& pc) {
  Object* hud = canvas.find("GamePanel");
  pc._ScoreText = &uiText(e, hud, "Score", {0.0f, 1.0f}, {110, -150}, {200, 60}, "0", 48, kGold);
  pc.comboText = &uiText(e, hud, "Combo", {0.5f, 0.75f}, {0, 0}, {300, 70}, "x0", 56, kCyan);
  pc.PerfectSprite = &uiText(e, hud, "Perfect", {0.5f, 0.8f}, {0, 0}, {400, 80}, "Perfect!", 64, kGold).object();
  pc.MissedSprite = &uiText(e, hud, "MissedSprite", {0.5f, 0.8f}, {0, 0}, {400, 80}, "Missed", 64, kPink).object();
  pc.Missed = &popAnimator(*pc.MissedSprite, feedback_poses::shake);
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
  Object& bars = lightGroup(e, runner, "BackgroundBars",
                            {{-34, 12, 135}, {-24, 16, 160}, {26, 13, 145}, {38, 17, 170}}, {2.5f, 30.0f, 2.5f},
                            "Background");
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

  Object& camera = engine.createObject("Main Camera");
  frameLevelCamera(engine, camera);
  // The closing show's camera. A mount travels level with the runner; on it, the hidden rig
  // that the show turns about its own y, with the lens 5 units out looking back at the runner,
  // so the lens sweeps round the dancer once the rig is shown, and takes over the view.
  Object& pivot = engine.createObject("Point");
  pivot.setActive(false);
  Object& mount = engine.createObject("SecondCameraMount");
  mount.setLocalPosition({0, 0, 4});  // a follower trails by 4 more: level with the runner
  Object& secondCamera = engine.createObject("SecondCamera", &mount);
  secondCamera.setActive(false);
  Object& lens = engine.createObject("Lens", &secondCamera);
  lens.setLocalPosition({0, 2.2f, -5});
  lens.setLocalEulerDegrees({12, 0, 0});
  lens.add<Camera>().priority = 1;
  Object& sun = engine.createObject("Light");
  sun.setLocalEulerDegrees({50, -30, 0});
  sun.add<Light>();

  Object& runner = buildRunner(engine);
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
  mount.add<FollowPlayer>().target = &runner;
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
  pc->Rightlightslvl4 = &lightGroup(engine, runner, "RightLights", lamps, glm::vec3(0.28f), "SideLamp", Mesh::makeSphere(8, 12));
  buildFeedback(engine, canvasObject, *pc);
  buildResults(engine, canvasObject, tm);

  engine.createObject("CurvedWorld").add<CurvedWorld>().Distance = 8;  // the nearest 8 units stay straight
  addTheme(engine, runner);

  auto& binding = engine.createObject("LevelSong").add<LevelSongBinding>();
  binding.level = &tm;
  binding.song = song;

  addLevelAmbience(engine, runner, lens);
  addLevelBackdrop(engine, runner, camera, lens);
}

}  // namespace kelvora::content
