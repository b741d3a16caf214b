// The headless driver as a QA script sees it: steps, dumps and the exit-2 errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

// Runs the headless binary on small JSON scripts in a temporary directory and checks its exit
// code, its error text and the JSON dumps it leaves. The tests share no state: each makes its own
// directory and preference store, so they can run in any order. Where a run should succeed, the
// exit code is asserted before the dumps are read, so a failed run shows its error text first.
TEST(Driver, ScriptRoundTripWritesOneDumpLinePerDumpStep) {
  TempDir dir;
  // Only the frames, tap and seconds steps move the clock here. The key, touch, pause and focus
  // steps add no frames, so the second dump's frame number also fails if one of them starts to
  // take time.
  auto script = dir.write("s.json", R"([
    {"frames": 3}, {"dump": "first"},
    {"tap": [360, 640]}, {"key": "space"}, {"seconds": 0.5},
    {"touch": {"phase": "Began", "x": 10, "y": 20}}, {"frames": 1},
    {"pause": true}, {"pause": false}, {"focus": false}, {"focus": true},
    {"dump": "second"}
  ])");
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--scene", "1", "--seed", "7",
                       "--script", script.string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u) << r.out;
  EXPECT_EQ(dumps[0]["label"], "first");
  EXPECT_EQ(dumps[0]["frame"], 3);
  EXPECT_EQ(dumps[0]["scene"]["index"], 1);
  EXPECT_EQ(dumps[0]["scene"]["name"], "MainMenu");
  EXPECT_DOUBLE_EQ(dumps[0]["timeScale"].get<double>(), 1.0);
  // Time is counted in frames of 1/60 s, not by the wall clock: 3 frames give 0.05 s however slow
  // the machine is.
  EXPECT_NEAR(dumps[0]["realTime"].get<double>(), 3.0 / 60, 1e-9);
  EXPECT_TRUE(dumps[0]["prefs"].is_object());
  EXPECT_EQ(dumps[0]["statics"]["TileManager.gameOver"], false);
  EXPECT_EQ(dumps[0]["statics"]["Events.VibStrength"], true);
  EXPECT_EQ(dumps[0]["statics"].size(), 40u);
  EXPECT_TRUE(dumps[0]["objects"].is_array());
  EXPECT_EQ(dumps[0]["device"]["applicationIdentifier"], "com.kelvora.game");  // the app's name reaches the engine
  EXPECT_TRUE(dumps[0]["log"].is_array());
  // 3 + tap (2) + 0.5 s (30) + 1 frame
  EXPECT_EQ(dumps[1]["frame"], 36);
}

TEST(Driver, DumpFileOption) {
  TempDir dir;
  auto script = dir.write("s.json", R"([{"dump": "only"}])");
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--script", script.string(),
                       "--dump", dir.file("d.jsonl").string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.dumps().empty());
  std::ifstream in(dir.file("d.jsonl"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["label"], "only");
}

// Bad flags and scripts: tests/flows/bad_input_test.cpp.

// A level whose track cannot be built stops the run: exit 2, one line with the file and line.
TEST(Driver, ABrokenTileTemplateFailsTheLevelWithItsFileAndLine) {
  TempDir dir;
  const auto content = dir.path() / "content";
  std::filesystem::create_directories(content / "tiles");
  std::filesystem::copy_file(std::filesystem::path(KELVORA_SOURCE_DIR) / "content" / "songs.json", content / "songs.json");
  dir.write("content/tiles/tile_00.json", R"({"name": "plain"})");
  dir.write("content/tiles/tile_01.json", "{\n  \"cubes\": [\n    {\"x\": 0, \"z\": 5},\n    {\"x\": 2.4, \"z\": 5}\n  ]\n}\n");
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--scene", "3"}, dir,
                      {{"KELVORA_CONTENT_DIR", content.string()}});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("tile_01.json:4: a cube stands off the track"), std::string::npos) << r.err;
  EXPECT_TRUE(r.dumps().empty()) << "no level without its track";
}

}  // namespace
}  // namespace kelvora::testing
