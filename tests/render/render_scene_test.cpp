// Offscreen pictures of small scenes: the world (a floor of boxes seen from behind and above),
// the curved-world bend, cameras by priority, and UI elements where their rects say. Each test
// draws into a 720x1280 offscreen framebuffer and looks at pixels. Skipped only when no GL
// context can be had at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/scenes/world_bend.h"
#include "engine/core/engine.h"
#include "engine/platform/gl_window.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_services.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora {
namespace {

constexpr int kW = 720, kH = 1280;

bool isFloorBlue(const Color& c) { return c.b > 0.3f && c.b > c.r * 1.5f && c.b > c.g * 1.1f; }
bool isRed(const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    GlWindowOptions o;
    o.width = o.height = 16;
    o.hidden = true;
    o.offscreen = true;
    std::string why;
    probe_ = GlWindow::open(o, why);
    if (!probe_) reason_ = why;
  }
  static void TearDownTestSuite() { probe_.reset(); }
  void SetUp() override {
    if (!probe_) GTEST_SKIP() << "no GL context: " << reason_;
    services.world.bend = content::kWorldBend;  // the game's curved world
    shot_ = std::make_unique<Screenshot>(engine, kW, kH);
    shot_->renderer().settings.bloom = false;  // exact colours for the pixel checks
  }
  void TearDown() override { shot_.reset(); }

  // A floor of 20 boxes (4 wide, 6 long) from z = -6 along +z, a camera behind and above.
  void buildFloor() {
    auto floor = services.materials.add("Floor", {0.1f, 0.45f, 1.0f, 1.0f});
    for (int i = 0; i < 20; ++i) {
      Object& tile = engine.createObject("Tile" + std::to_string(i));
      tile.setLocalPosition({0, 0, -3.0f + 6.0f * i});
      tile.setLocalScale({4, 0.5f, 6});
      tile.add<MeshRenderer>(Mesh::cube(), floor);
    }
    Object& cam = engine.createObject("Main Camera");
    cam.setLocalPosition({0, 5, -10});
    cam.setLocalEulerDegrees({18, 0, 0});
    camera = &cam.add<Camera>();
  }
  // The mean x of floor-coloured pixels on row y (top-down), or NaN when there are none.
  static float floorCentre(const PixelImage& img, int y) {
    double sum = 0;
    int n = 0;
    for (int x = 0; x < img.width; ++x)
      if (isFloorBlue(img.at(x, y))) {
        sum += x;
        ++n;
      }
    return n ? static_cast<float>(sum / n) : std::nanf("");
  }
  // The top-most row (top-down) that shows floor in the middle half of the picture.
  static int farthestFloorRow(const PixelImage& img) {
    for (int y = 0; y < img.height; ++y)
      for (int x = img.width / 4; x < img.width * 3 / 4; ++x)
        if (isFloorBlue(img.at(x, y))) return y;
    return -1;
  }

  Engine engine;
  RenderServices services{engine};
  Camera* camera = nullptr;
  std::unique_ptr<Screenshot> shot_;
  static inline std::unique_ptr<GlWindow> probe_;
  static inline std::string reason_;
};

TEST_F(RenderTest, FloorOfBoxesFillsTheLowerCentre) {
  buildFloor();
  engine.runFrame(1.0 / 60);
  const PixelImage img = shot_->capture();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // The lower centre is floor; the top corners are the camera's dark clear colour.
  int floorPixels = 0;
  for (int y = kH * 3 / 4; y < kH * 9 / 10; y += 8)
    for (int x = kW * 2 / 5; x < kW * 3 / 5; x += 8) floorPixels += isFloorBlue(img.at(x, y));
  EXPECT_GT(floorPixels, 0.9 * (kH * 3 / 20 / 8) * (kW / 5 / 8)) << "lower centre not filled by the floor";
  const Color sky = img.at(10, 10);
  EXPECT_LT(sky.r + sky.g + sky.b, 0.3f);
  EXPECT_FALSE(isFloorBlue(img.at(10, kH / 2)));  // the floor is 4 wide: mid-height, the sides are sky
  EXPECT_GT(shot_->renderer().stats().drawCalls, 0);
}

// The runner steers right towards +x, so +x must show on the right of a camera looking along +z,
// with its faces towards the camera drawn (not culled as back faces).
TEST_F(RenderTest, PlusXIsOnTheRightAndFacesTowardsTheCameraAreDrawn) {
  buildFloor();
  auto red = services.materials.add("Red", {1, 0, 0, 1});
  Object& cube = engine.createObject("RightCube");
  cube.setLocalPosition({1.5f, 1.0f, 4});
  cube.add<MeshRenderer>(Mesh::cube(), red);
  engine.runFrame(1.0 / 60);
  const PixelImage img = shot_->capture();
  double sum = 0;
  int n = 0;
  for (int y = 0; y < kH; y += 4)
    for (int x = 0; x < kW; x += 4)
      if (isRed(img.at(x, y))) {
        sum += x;
        ++n;
      }
  ASSERT_GT(n, 50) << "the cube was not drawn";
  EXPECT_GT(sum / n, kW / 2.0 + 40) << "a cube at +x appears left of the centre";
}

TEST_F(RenderTest, CurvatureMovesTheFarEndOfTheFloorAndLeavesTheNearEnd) {
  buildFloor();
  engine.runFrame(1.0 / 60);
  const PixelImage straight = shot_->capture();
  const int far = farthestFloorRow(straight) + 6;
  const int near = kH - 40;
  ASSERT_GT(far, 0);
  const float farStraight = floorCentre(straight, far), nearStraight = floorCentre(straight, near);
  EXPECT_NEAR(farStraight, kW / 2.0f, 4.0f);  // unbent, the floor runs straight ahead

  services.globals.setVector("_Curvature", {0, 0, 0.0025f, 0});  // as the curved world sends it
  services.globals.setFloat("_Distance", 0);
  const PixelImage bent = shot_->capture();
  const int farBentRow = std::min(farthestFloorRow(bent) + 6, far);
  float farBent = floorCentre(bent, farBentRow);
  ASSERT_FALSE(std::isnan(farBent));
  EXPECT_GT(std::abs(farBent - farStraight), 25.0f) << "the far end did not move";
  EXPECT_NEAR(floorCentre(bent, near), nearStraight, 3.0f) << "the near end moved";
}

TEST_F(RenderTest, HighestPriorityCameraDrawsAndTheOtherTakesOverWhenItIsOff) {
  buildFloor();
  camera->clearColor = {0, 0, 0.3f, 1};
  Object& second = engine.createObject("Second Camera");
  second.setLocalPosition({0, 5, -10});
  Camera& top = second.add<Camera>();
  top.priority = 1;
  top.clearColor = {0.5f, 0, 0, 1};
  top.fogDistance = 0;
  engine.runFrame(1.0 / 60);
  Color sky = shot_->capture().at(10, 10);
  EXPECT_NEAR(sky.r, 0.5f, 0.02f);
  EXPECT_NEAR(sky.b, 0.0f, 0.02f);
  second.setActive(false);
  sky = shot_->capture().at(10, 10);
  EXPECT_NEAR(sky.r, 0.0f, 0.02f);
  EXPECT_NEAR(sky.b, 0.3f, 0.02f);
}

TEST_F(RenderTest, ParticlesGlowAsCameraFacingQuadsAddedOverTheScene) {
  buildFloor();
  Object& sparks = engine.createObject("Sparks");
  sparks.setLocalPosition({0, 3, 12});  // above the floor, ahead of the camera
  ParticleEmitter& emitter = sparks.add<ParticleEmitter>();
  emitter.setEmitting(false);
  emitter.startColor = {1, 0.1f, 0.9f, 1};
  emitter.startSpeed = {0, 0};
  emitter.startSize = {1.5f, 1.5f};
  emitter.startLifetime = {10, 10};
  engine.runFrame(1.0 / 60);
  const PixelImage before = shot_->capture();
  emitter.burst(20);
  const PixelImage after = shot_->capture();
  EXPECT_EQ(shot_->renderer().stats().particles, 20);
  // Added light: red rises where the quads are (all at one point, so one soft round spot),
  // and nowhere a few quad widths away.
  int magenta = 0, outside = 0;
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      if (after.at(x, y).r - before.at(x, y).r < 0.3f) continue;
      (std::abs(x - kW / 2) < 150 ? magenta : outside)++;
    }
  EXPECT_GT(magenta, 100);
  EXPECT_EQ(outside, 0);
}

// The slanted edge of a cube is smoothed by multisampling (the full quality), with one sample
// by the edge smoothing, and by the software quality's smaller image filtered up: each way the
// edge has pixels part red and part background; with none of them, every pixel is one or the
// other.
TEST_F(RenderTest, MultisamplingAndEdgeSmoothingSmoothEdges) {
  auto red = services.materials.add("Red", {1, 0, 0, 1});
  red->lit = false;
  red->setFloat("_EdgeGlow", 0);
  Object& cube = engine.createObject("Tilted");
  cube.setLocalPosition({0, 0, 6});
  cube.setLocalScale(glm::vec3(3));
  cube.setLocalEulerDegrees({0, 0, 20});
  cube.add<MeshRenderer>(Mesh::cube(), red);
  Object& cam = engine.createObject("Camera");
  Camera& c = cam.add<Camera>();
  c.clearColor = {0, 0, 0, 1};
  c.fogDistance = 0;
  engine.runFrame(1.0 / 60);
  auto partial = [&](RenderQuality quality, int samples, bool smoothing, float scale = 1.0f) {
    RenderSettings& s = shot_->renderer().settings;
    s = settingsFor(quality);
    s.bloom = false;
    s.samples = samples;
    s.edgeSmoothing = smoothing;
    s.sceneScale = scale;
    const PixelImage img = shot_->capture();
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += img.at(x, y).r > 0.15f && img.at(x, y).r < 0.85f;
    return n;
  };
  const int multisampled = partial(RenderQuality::Full, 4, false);
  EXPECT_EQ(shot_->renderer().samples(), 4);
  const int smoothed = partial(RenderQuality::Software, 1, true);
  EXPECT_EQ(shot_->renderer().samples(), 1);
  const int hard = partial(RenderQuality::Software, 1, false);
  const int software = partial(RenderQuality::Software, 1, true, settingsFor(RenderQuality::Software).sceneScale);
  EXPECT_GT(multisampled, 600) << "multisampling does not smooth the edges";
  EXPECT_GT(smoothed, 600) << "edge smoothing does not smooth the edges";
  EXPECT_GT(software, 600) << "the software quality's image filtered up has hard edges";
  EXPECT_LT(hard, std::min({multisampled, smoothed, software}) / 20);
}

// A 3D image drawn at half the layout's size still fills the layout: the same cube covers the
// same place on screen, filtered up, and the UI keeps its full size.
TEST_F(RenderTest, ASmallerSceneImageIsFilteredUpOverTheWholeLayout) {
  auto red = services.materials.add("Red", {1, 0, 0, 1});
  red->lit = false;
  red->setFloat("_EdgeGlow", 0);
  Object& cube = engine.createObject("OffCentre");
  cube.setLocalPosition({1.5f, 2.0f, 8});
  cube.setLocalScale(glm::vec3(2));
  cube.add<MeshRenderer>(Mesh::cube(), red);
  Object& cam = engine.createObject("Camera");
  Camera& c = cam.add<Camera>();
  c.clearColor = {0, 0, 0, 1};
  c.fogDistance = 0;
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& bar = engine.createObject("Bar", &canvas);
  bar.add<UiRect>().place({0, 0}, {360, 40}, {700, 40});
  bar.add<Image>().color = {0.1f, 0.9f, 0.1f, 1};
  engine.runFrame(1.0 / 60);
  struct Cover {
    int n = 0;
    double x = 0, y = 0;
  };
  auto redCover = [&] {
    const PixelImage img = shot_->capture();
    Cover cover;
    for (int y = 0; y < kH; y += 2)
      for (int x = 0; x < kW; x += 2)
        if (isRed(img.at(x, y))) ++cover.n, cover.x += x, cover.y += y;
    if (cover.n) cover.x /= cover.n, cover.y /= cover.n;
    EXPECT_GT(img.at(15, kH - 41).g, 0.6f) << "the UI bar's left end";
    EXPECT_GT(img.at(705, kH - 41).g, 0.6f) << "the UI bar's right end";
    return cover;
  };
  const Cover full = redCover();
  shot_->renderer().settings.sceneScale = 0.5f;
  const Cover half = redCover();
  ASSERT_GT(full.n, 2000) << "the cube was not drawn";
  EXPECT_NEAR(half.n, full.n, full.n * 0.05);
  EXPECT_NEAR(half.x, full.x, 3.0);
  EXPECT_NEAR(half.y, full.y, 3.0);
}

// A gradient sky: the clear colour at the horizon, the top colour above, the below colour under
// it, whatever the camera's pitch.
TEST_F(RenderTest, GradientSkyRunsFromTheHorizonUpAndDown) {
  Object& cam = engine.createObject("Camera");
  cam.setLocalEulerDegrees({-10, 0, 0});  // looking a little up: the horizon below the centre
  Camera& c = cam.add<Camera>();
  c.clearColor = {0.9f, 0.4f, 0.1f, 1};
  c.skyTop = {0.05f, 0.05f, 0.4f, 1};
  c.skyBelow = {0.1f, 0.0f, 0.1f, 1};
  c.gradientSky = true;
  c.fieldOfView = 60;
  engine.runFrame(1.0 / 60);
  const PixelImage img = shot_->capture();
  // The horizon sits 10 degrees below the centre: tan(10)/tan(30) of the half height.
  const int horizon = kH / 2 + static_cast<int>(std::tan(glm::radians(10.0f)) / std::tan(glm::radians(30.0f)) * kH / 2);
  const Color atHorizon = img.at(kW / 2, horizon), top = img.at(kW / 2, 2), bottom = img.at(kW / 2, kH - 3);
  EXPECT_NEAR(atHorizon.r, 0.9f, 0.06f);
  EXPECT_NEAR(atHorizon.b, 0.1f, 0.06f);
  EXPECT_GT(top.b, top.r) << "the top is the top colour's";
  EXPECT_LT(top.r, 0.45f);
  EXPECT_LT(bottom.r, 0.2f) << "below the horizon it darkens to the below colour";
}

// Top-down pixel row of a reference y (y up).
int row(float referenceY) { return kH - 1 - static_cast<int>(referenceY); }

TEST_F(RenderTest, ButtonAndTextDrawWhereTheirRectsSay) {
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& play = engine.createObject("Play", &canvas);
  play.add<UiRect>().place({0.5f, 0.25f}, {0, 0}, {300, 120});  // 210..510 x 260..380
  play.add<Image>().color = {0.9f, 0.1f, 0.1f, 1};
  Button& button = play.add<Button>();
  Object& title = engine.createObject("Title", &canvas);
  title.add<UiRect>().place({0.5f, 0.75f}, {0, 0}, {600, 100});  // 60..660 x 910..1010
  Text& text = title.add<Text>();
  text.text = "KELVORA";
  text.fontSize = 80;
  engine.runFrame(1.0 / 60);

  PixelImage img = shot_->capture();
  EXPECT_TRUE(isRed(img.at(360, row(320))));
  EXPECT_TRUE(isRed(img.at(215, row(265))));
  EXPECT_FALSE(isRed(img.at(200, row(320))));
  EXPECT_FALSE(isRed(img.at(360, row(390))));
  // Text: bright pixels inside its rect, none in the empty band between it and the button.
  auto brightIn = [&](int x0, int x1, float y0, float y1) {
    int n = 0;
    for (int y = row(y1); y <= row(y0); y += 2)
      for (int x = x0; x < x1; x += 2) {
        const Color c = img.at(x, y);
        n += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
      }
    return n;
  };
  EXPECT_GT(brightIn(60, 660, 910, 1010), 200);
  EXPECT_EQ(brightIn(0, 720, 500, 880), 0);

  // The pressed and disabled looks darken the button.
  button.pointerDown(true);
  const float pressedRed = shot_->capture().at(360, row(320)).r;
  button.pointerCancel();
  button.interactable = false;
  const float disabledRed = shot_->capture().at(360, row(320)).r;
  EXPECT_LT(pressedRed, img.at(360, row(320)).r - 0.1f);
  EXPECT_LT(disabledRed, pressedRed);
}

TEST_F(RenderTest, ImageFillMethodsShowOnlyTheFilledPart) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    glm::vec2 filled, empty;  // sample points as fractions of the 400x400 rect, y up
  };
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, {0.2f, 0.5f}, {0.8f, 0.5f}},
      {"horizontal from the right", FillMethod::Horizontal, 1, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {"vertical from the top", FillMethod::Vertical, 1, {0.5f, 0.8f}, {0.5f, 0.2f}},
      {"radial from the bottom, clockwise", FillMethod::Radial, 0, {0.25f, 0.25f}, {0.75f, 0.75f}},
  };
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& o = engine.createObject("Fill", &canvas);
  o.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {400, 400});  // 160..560 x 440..840
  Image& image = o.add<Image>();
  image.color = {0.9f, 0.1f, 0.1f, 1};
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.setFillAmount(c.method == FillMethod::Radial ? 0.25f : 0.5f);
    const PixelImage img = shot_->capture();
    auto at = [&](glm::vec2 f) { return img.at(160 + static_cast<int>(400 * f.x), row(440 + 400 * f.y)); };
    EXPECT_TRUE(isRed(at(c.filled))) << c.name;
    EXPECT_FALSE(isRed(at(c.empty))) << c.name;
  }
}

// A camera shown through a CameraView draws inside the element's rect only, in the element's
// place among the UI: the panel under it shows around the model, an image drawn after it
// covers it, and the 3D pass behind the UI does not draw that camera at all.
TEST_F(RenderTest, ACameraViewDrawsItsCameraInsideItsRectAmongTheUi) {
  auto red = services.materials.add("Red", {0.95f, 0.05f, 0.05f, 1.0f});
  red->lit = false;
  Object& cube = engine.createObject("Model");
  cube.setLocalPosition({500, 0, 0});
  cube.setLocalScale({3, 3, 3});
  cube.add<MeshRenderer>(Mesh::cube(), red);
  Object& eye = engine.createObject("PreviewCamera");
  eye.setLocalPosition({500, 0, -6});
  Camera& cam = eye.add<Camera>();
  cam.onlyInViews = true;
  cam.clear = CameraClear::DepthOnly;
  cam.fogDistance = 0;
  Object& main = engine.createObject("Main Camera");  // looks at the same cube
  main.setLocalPosition({500, 0, -6});
  main.add<Camera>().priority = -1;
  main.setActive(false);

  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& panel = engine.createObject("Panel", &canvas);
  panel.add<UiRect>().place({0, 0}, {360, 640}, {400, 400});  // 160..560 x 440..840
  panel.add<Image>().color = {0.1f, 0.1f, 0.6f, 1};
  Object& view = engine.createObject("View", &panel);
  view.add<UiRect>().stretch();
  view.add<CameraView>().camera = &eye;
  Object& cover = engine.createObject("Cover", &canvas);
  cover.add<UiRect>().place({0, 0}, {560, 640}, {80, 80});  // over the view's right edge
  cover.add<Image>().color = {0.1f, 0.9f, 0.1f, 1};
  engine.runFrame(1.0 / 60);

  PixelImage img = shot_->capture();
  EXPECT_TRUE(isRed(img.at(360, row(640)))) << "the model in the middle of the view";
  EXPECT_FALSE(isRed(img.at(170, row(450)))) << "the panel around it";
  EXPECT_GT(img.at(170, row(450)).b, 0.4f);
  EXPECT_FALSE(isRed(img.at(100, row(640)))) << "nothing outside the rect";
  EXPECT_GT(img.at(555, row(640)).g, 0.6f) << "the later image covers the view";

  // The same camera without the element draws nothing: it is not part of the 3D pass.
  view.setActive(false);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(isRed(shot_->capture().at(360, row(640))));
}

// Under an opaque banner across the foot the 3D image is neither laid out nor drawn, and what
// shows above it is exactly what drawing everything gives, glow included: neither a glowing box
// that reaches under the banner nor what an earlier frame left there (another glowing box, gone
// since) changes a pixel above the banner. A banner that is not quite opaque lets the world
// show through; one grown to a full-screen page shows only itself and the UI on it.
TEST_F(RenderTest, AnOpaqueBannerHidesTheWorldBeneathItAndNothingAboveChanges) {
  shot_->renderer().settings.bloom = true;
  auto glow = services.materials.add("Glow", {1, 1, 1, 1}, {1, 1, 1, 1});
  glow->lit = false;
  glow->setFloat("_EdgeGlow", 0);
  Object& cam = engine.createObject("Camera");
  Camera& c = cam.add<Camera>();
  c.clearColor = {0, 0, 0, 1};
  c.fogDistance = 0;
  c.fieldOfView = 60;
  // Rows (top-down) from about 1000 to below the bottom edge, and from 1250 down, at the left.
  Object& across = engine.createObject("Across");
  across.setLocalPosition({0, -3, 6});
  across.setLocalScale({2, 2, 0.2f});
  across.add<MeshRenderer>(Mesh::cube(), glow);
  Object& below = engine.createObject("Below");
  below.setLocalPosition({-2, -3.4f, 6});
  below.setLocalScale({1.5f, 0.2f, 0.2f});
  below.add<MeshRenderer>(Mesh::cube(), glow);
  Object& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  Object& banner = engine.createObject("Banner", &canvas);
  UiRect& r = banner.add<UiRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.size = {0, 112};
  Image& strip = banner.add<Image>();
  constexpr int kTop = kH - 112;  // the banner's first row, top-down

  banner.setActive(false);
  across.setActive(false);
  engine.runFrame(1.0 / 60);
  const PixelImage open = shot_->capture();
  ASSERT_GT(open.at(60, 1265).r, 0.9f) << "the lower box is not drawn";
  below.setActive(false);
  across.setActive(true);
  banner.setActive(true);
  strip.color = {0.1f, 0.1f, 0.3f, 1};
  engine.runFrame(1.0 / 60);
  const PixelImage covered = shot_->capture();
  strip.color.a = 0.999f;  // not opaque: everything is drawn again
  const PixelImage drawn = shot_->capture();
  int differ = 0;
  for (int y = 0; y < kTop; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color a = covered.at(x, y), b = drawn.at(x, y);
      differ += std::abs(a.r - b.r) > 0.002f || std::abs(a.g - b.g) > 0.002f || std::abs(a.b - b.b) > 0.002f;
    }
  EXPECT_EQ(differ, 0) << "pixels above the banner changed";
  EXPECT_GT(covered.at(360, kTop - 2).r, 0.9f) << "the box stops short of the banner";
  EXPECT_NEAR(covered.at(360, kTop + 40).b, 0.3f, 0.01f) << "the banner is not drawn over the box";
  strip.color.a = 0.5f;
  EXPECT_GT(shot_->capture().at(360, kTop + 40).r, 0.4f) << "a half-clear banner hides the world";
  // Grown to a full-screen page, with a box on it: no 3D image at all, the UI as ever.
  strip.color.a = 1;
  r.size = {0, 1280};
  Object& card = engine.createObject("Card", &banner);
  card.add<UiRect>().place({0.5f, 0.5f}, {0, 0}, {200, 200});
  card.add<Image>().color = {0, 1, 0, 1};
  const PixelImage page = shot_->capture();
  EXPECT_NEAR(page.at(360, 1100).r, 0.1f, 0.01f) << "the world shows through the page";
  EXPECT_NEAR(page.at(360, 40).b, 0.3f, 0.01f);
  EXPECT_GT(page.at(360, 640).g, 0.9f) << "the UI on the page is not drawn";
}

}  // namespace
}  // namespace kelvora
