// Tile templates: the shipped files load, expand into fair tagged volumes, and bad files say why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content/tiles/tile_template.h"

namespace kelvora::content {
namespace {

// Holds the shipped tile templates to their layout rules and feeds the loader broken files to see
// what it reports. The first two tests load the shipped set and walk it box by box; the last two
// write one bad file at a time into a temporary folder and read the text of the exception. The
// helper here returns pointers into the template's own boxes, so the template must outlive them.
// Subtracting the start of that array from such a pointer gives the box's index, the number its
// children hold as parent.
std::vector<const TileBox*> tagged(const TileTemplateData& t, const std::string& tag) {
  std::vector<const TileBox*> out;
  for (auto& b : t.boxes)
    if (b.tag == tag) out.push_back(&b);
  return out;
}

TEST(TileTemplates, ShippedTemplatesCoverEveryTagAndTheFirstIsPlain) {
  const auto all = loadTileTemplates();
  ASSERT_GE(all.size(), 11u);
  EXPECT_EQ(all[0].name, "plain");
  for (auto& b : all[0].boxes) EXPECT_FALSE(b.trigger) << b.name;  // nothing to hit or fall from
  // Counted over all templates together, since a tag need not be in each one. Looking up a tag
  // that no template has inserts it with 0, so the check below fails with its name.
  std::map<std::string, int> tags;
  for (auto& t : all) {
    EXPECT_FLOAT_EQ(t.length, 30.0f) << t.name;
    for (auto& b : t.boxes) ++tags[b.tag];
  }
  for (const char* tag : {"Tile", "Obstacle", "Combo_1", "Missed", "Anim_Kick", "Anim_Kick2", "Anim_Kick3",
                          "Anim_Kick4", "Punch_1", "Stop", "FallingSide", "FallingSideRight"})
    EXPECT_GT(tags[tag], 0) << tag;
}

TEST(TileTemplates, EveryCubeIsReachableAndMetByItsHitVolumeWithItsMissStripBehind) {
  for (const auto& t : loadTileTemplates()) {
    for (const TileBox* cube : tagged(t, "Obstacle")) {
      SCOPED_TRACE(t.name + "/" + cube->name);
      EXPECT_LE(std::abs(cube->center.x), 2.0f);  // within the steering half-width
      const int index = static_cast<int>(cube - t.boxes.data());
      // The hit volume is the cube's own box; the miss strip hangs under the cube (it goes
      // when the cube breaks), spans the track and lies a runner width behind the cube.
      int hitVolumes = 0, missStrips = 0;
      // Centre and size must match exactly, and the volume must not be a child of the cube, unlike
      // the strip. A doubled volume fails the count just as a missing one does.
      for (const TileBox* h : tagged(t, "Combo_1"))
        hitVolumes += h->center == cube->center && h->size == cube->size && h->parent != index;
      for (const TileBox* m : tagged(t, "Missed")) {
        if (m->parent != index) continue;
        ++missStrips;
        EXPECT_GE(m->size.x, 2 * kTrackHalfWidth);
        // Centres are compared directly although the strip is the cube's child, so both are in the
        // tile's frame. A cube 1 deep at z 5 ends at 5.5, and its strip may begin no nearer than
        // 5.5 plus a runner's width.
        EXPECT_GE(m->center.z - m->size.z / 2, cube->center.z + cube->size.z / 2 + 2 * kRunnerRadius);
      }
      EXPECT_EQ(hitVolumes, 1);
      EXPECT_EQ(missStrips, 1);
    }
    for (const TileBox& b : t.boxes) {
      // A negative parent means none. Any other must come earlier in the list, so one pass from
      // the front meets each parent before its children and no cycle can form.
      if (b.parent >= 0) {
        EXPECT_LT(b.parent, static_cast<int>(&b - t.boxes.data())) << b.name;
      }
    }
    // A hurdle always leaves a gap the runner fits through inside the steering range.
    for (const TileBox* h : tagged(t, "Stop")) {
      const float lo = h->center.x - h->size.x / 2, hi = h->center.x + h->size.x / 2;
      // The left gap counts as 0 when the hurdle reaches or passes -2. A hurdle from -1 to 2
      // leaves max(1, 0) = 1; one from -3 to 0.5 leaves max(0, 1.5) = 1.5.
      const float gap = std::max(-lo - 2.0f >= 0 ? 0.0f : lo - (-2.0f), 2.0f - hi);
      EXPECT_GT(gap, 2 * kRunnerRadius) << t.name << "/" << h->name;
    }
  }
}

TEST(TileTemplates, BadFilesAreRejectedWithTheirReason) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("kelvora-tile-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "unknown"},
      {R"({"cubes": [{"x": 0}]})", "\"z\""},
      {R"({"cubes": [{"x": 2.4, "z": 5}]})", "off the track"},
      {R"({"hurdles": [{"from": 1, "to": -1, "z": 5}]})", "from < to"},
      {R"({"cues": [{"tag": "Jump", "z": 5}]})", "unknown cue"},
      {R"({"cubes": [{"x": 0, "z": 31}]})", "off the tile"},
      {R"({"narrow": [{"from": 5, "to": 9, "left": -3, "right": 1}]})", "narrow"},
  };
  for (auto [text, reason] : cases) {
    const auto file = dir / "tile_99.json";
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the loader opens the file.
    std::ofstream(file) << text;
    try {
      loadTileTemplate(file);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const TileTemplateError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("tile_99.json"), std::string::npos) << what;
      // A reason of exactly "unknown" skips the wording check, so text that is not JSON needs only
      // the file's name in its message. "unknown cue" is a different string and is still looked
      // for.
      if (std::string(reason) != "unknown") {
        EXPECT_NE(what.find(reason), std::string::npos) << what;
      }
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(TileTemplates, AFaultNamesTheLineItIsOn) {
  const auto dir = std::filesystem::temp_directory_path() / ("kelvora-tile-line-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const struct {
    const char* text;
    const char* where;  // "file:line: " and the start of the reason
  } cases[] = {
      {"{\n  \"cubes\": [\n    {\"x\": 0, \"z\": 5},\n    {\"x\": 0}\n  ]\n}", "tile_99.json:4: needs a number \"z\""},
      {"{\n  \"cubes\": [\n    {\"x\": 0,\n     \"z\": \"far\"}\n  ]\n}", "tile_99.json:4: needs a number \"z\""},
      {"{\"hurdles\": [],\n \"cubes\": [{\"x\": 0, \"z\": 5}],\n \"cues\": [{\"tag\": \"Jump\", \"z\": 5}]}",
       "tile_99.json:3: unknown cue"},
      {"{\n  \"length\": 20,\n  \"narrow\": [\n    {\"from\": 5, \"to\": 9,\n     \"left\": -3, \"right\": 1}]}",
       "tile_99.json:4: a narrow stretch"},
      {"{\n  \"name\": \"x\",\n  \"cubes\": [\n    {\"x\": 0, \"z\": 5}\n    {\"x\": 1, \"z\": 9}\n  ]\n}",
       "tile_99.json:5: not valid JSON"},
      {"{\"name\": 3}", "tile_99.json:1: \"name\" must be text"},
  };
  for (const auto& c : cases) {
    const auto file = dir / "tile_99.json";
    std::ofstream(file) << c.text;
    try {
      loadTileTemplate(file);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const TileTemplateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvora::content
