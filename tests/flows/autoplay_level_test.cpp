// Autoplay through the binary: a whole level of the shortest song played by the autoplay
// finger at full skill (no fall, the level-complete screen, its 50 diamonds), the skill knob,
// and the flags' errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/music/song_catalogue.h"
#include "engine/prefs/prefs_store.h"
#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

bool hasObject(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return true;
  return false;
}

// A store holding only "LEVEL_NUMBER".
std::filesystem::path storeWithSong(const TempDir& dir, int song) {
  const auto file = dir.file("prefs.sqlite3");
  PrefsStore(file).setInt("LEVEL_NUMBER", song);
  return file;
}

// A script that dumps every `every` seconds of real time, `count` times.
std::filesystem::path dumpingScript(const TempDir& dir, int every, int count) {
  nlohmann::json steps = nlohmann::json::array();
  for (int i = 1; i <= count; ++i) {
    steps.push_back({{"seconds", every}});
    steps.push_back({{"dump", "t" + std::to_string(i * every)}});
  }
  return dir.write("script.json", steps.dump());
}

struct Counts {
  int hits, misses;
};
Counts counts(const nlohmann::json& dump) {
  return {dump["statics"]["PlayerController.HitCounter"].get<int>(),
          dump["statics"]["PlayerController.MissedCounter"].get<int>()};
}

SongInfo shortestSong() {
  const auto songs = loadSongCatalogue(defaultSongCataloguePath());
  if (songs.empty()) return {};
  return *std::min_element(songs.begin(), songs.end(), [](auto& a, auto& b) { return a.lengthSeconds < b.lengthSeconds; });
}

TEST(AutoplayLevel, ShortestSongIsPlayedToTheEndWithoutAFall) {
  const SongInfo shortest = shortestSong();
  // The clock is the song plus 3 s; the level-complete screen comes 10 s after it runs out.
  // The run goes at a time scale of at least 1, so that much real time is enough.
  const int every = 5;
  const int count = static_cast<int>(std::ceil((shortest.lengthSeconds + 3 + 10 + 2) / every));

  TempDir dir;
  const auto prefs = storeWithSong(dir, shortest.index);
  auto r = runKelvora({"--headless", "--autoplay", "--scene", "3", "--prefs", prefs.string(), "--script",
                       dumpingScript(dir, every, count).string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), static_cast<size_t>(count));

  for (const auto& dump : d) {
    SCOPED_TRACE(dump["label"].get<std::string>());
    EXPECT_EQ(dump["statics"]["PlayerController.GameisEnded"], false);
    EXPECT_EQ(dump["statics"]["PlayerController.thisisENd"], false);
  }
  EXPECT_EQ(d.front()["statics"]["PlayerManager.isGameStarted"], true);  // it tapped to start
  const auto& last = d.back();
  EXPECT_TRUE(hasObject(last, "Canvas/LevelComplete"));
  EXPECT_EQ(last["prefs"]["InGameDiamonds"], 50);
  EXPECT_EQ(last["audio"]["LevelAd"]["clip"], shortest.index);
  // It goes for the cubes and meets nearly every one: a pass counts once, a hit or a miss.
  const Counts c = counts(last);
  EXPECT_GT(c.hits, 60);
  EXPECT_GT(c.hits, 20 * c.misses) << c.hits << " hits, " << c.misses << " misses";
}

TEST(AutoplayLevel, LowSkillIgnoresCubesButStillAvoidsEveryFall) {
  Counts at[2];
  for (int skill : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "skill " << skill);
    TempDir dir;
    const auto prefs = storeWithSong(dir, shortestSong().index);
    auto r = runKelvora({"--headless", "--autoplay", "--autoplay-skill", std::to_string(skill), "--seed", "3",
                         "--scene", "3", "--prefs", prefs.string(), "--script", dumpingScript(dir, 20, 1).string()},
                        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["statics"]["PlayerController.GameisEnded"], false);
    at[skill] = counts(d[0]);
  }
  EXPECT_GT(at[0].misses, 2 * at[1].misses + 5) << at[0].misses << " vs " << at[1].misses;
  EXPECT_LT(at[0].hits, at[1].hits);
}

TEST(AutoplayLevel, SkillOutOfRangeOrWithoutAutoplayIsABadFlag) {
  const std::vector<std::vector<std::string>> bad = {
      {"--headless", "--autoplay", "--autoplay-skill", "1.5"},
      {"--headless", "--autoplay", "--autoplay-skill", "-0.1"},
      {"--headless", "--autoplay-skill", "0.5"},
  };
  for (const auto& args : bad) {
    TempDir dir;
    auto r = runKelvora(args, dir);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_NE(r.err.find("autoplay"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kelvora::testing
