// A player's road through the binary: the loading screen, the main menu's preview, the first
// song (the one open on a fresh install) picked from the list, the level's run with its song.
#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

nlohmann::json objectAt(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return o;
  return nullptr;
}

TEST(Journey, FromTheLoadingScreenToARun) {
  TempDir dir;
  auto script = dir.write("s.json", R"([
    {"frames": 100}, {"dump": "loading"},
    {"frames": 102}, {"dump": "menu"},
    {"click": "Canvas/Main/SongList/Content/Song0/Play"}, {"frames": 2}, {"dump": "level"},
    {"tap": [360, 640]}, {"seconds": 2}, {"dump": "running"}
  ])");
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--script", script.string()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto d = r.dumps();
  ASSERT_EQ(d.size(), 4u);

  EXPECT_EQ(d[0]["scene"]["name"], "Loading");
  EXPECT_EQ(objectAt(d[0], "Canvas/Percent")["text"], "50%");

  EXPECT_EQ(d[1]["scene"]["name"], "MainMenu");  // took over when the count reached 100
  EXPECT_EQ(d[1]["audio"]["songs"]["clip"], 0);  // an empty store previews song 0
  EXPECT_EQ(d[1]["audio"]["songs"]["playing"], true);
  EXPECT_GT(d[1]["audio"]["songs"]["position"].get<double>(), 0.0);

  EXPECT_EQ(d[2]["prefs"]["LEVEL_NUMBER"], 0);
  const int scene = d[2]["scene"]["index"];
  EXPECT_GE(scene, 2);
  EXPECT_LE(scene, 7);
  EXPECT_EQ(d[2]["audio"]["songs"]["playing"], false);  // the level stops the menu preview

  const auto& running = d[3];
  EXPECT_EQ(running["statics"]["PlayerManager.isGameStarted"], true);
  EXPECT_EQ(running["audio"]["LevelAd"]["clip"], 0);
  EXPECT_EQ(running["audio"]["LevelAd"]["playing"], true);
  EXPECT_GT(objectAt(running, "Player")["position"][2].get<double>(), 40.0);
  const auto slider = objectAt(running, "Canvas/GamePanel/Progress")["slider"];
  EXPECT_LT(slider["value"].get<double>(), slider["max"].get<double>());
}

}  // namespace
}  // namespace kelvora::testing
