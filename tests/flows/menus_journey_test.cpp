// A new player's whole road through the binary, as "make play" would show it: the loading
// screen, the main menu with locked songs, a preview, diamonds from videos, a song bought with
// diamonds and one unlocked by a video, that song started, paused and resumed, finished by the
// autoplaying finger, and the next song chosen on the result screen.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

// Plays one long scripted session in a single process, then checks the snapshots it dumped along
// the way. The script is built first as one flat list of steps, run once, and its dumps are filed
// by label, so the checks below read like a timeline. Later steps rest on earlier ones: the
// diamonds earned pay for song 5, and the songs unlocked in the menu are the ones played and
// offered afterwards. Changing a step or a wait can therefore shift the checks after it. Song
// cards are addressed by object path, built from the song's number.
std::string card(int song, const std::string& child) {
  return "Canvas/Main/SongList/Content/Song" + std::to_string(song) + "/" + child;
}

TEST(MenusJourney, FreshInstallToTheNextSong) {
  TempDir dir;
  nlohmann::json steps = nlohmann::json::parse(R"([
    {"frames": 100}, {"dump": "loading"},
    {"frames": 110}, {"dump": "menu"},
    {"click": "Canvas/Main/SongList/Content/Song3/Preview"}, {"frames": 5}, {"dump": "preview"},
    {"click": "Canvas/Main/SongList/Content/Song5/Unlock"}, {"frames": 2}, {"dump": "too poor"}
  ])");
  // Each pass appends its four steps one by one, since the script is a flat array and not a list
  // of lists. Six videos bring the balance from 0 to the 90 checked below, 15 apiece.
  for (int video = 0; video < 6; ++video)
    for (auto step : nlohmann::json::parse(R"([{"click": "Canvas/Main/BottomBar/FreeDiamonds"},
                                               {"seconds": 1.2}, {"ad": "complete"}, {"frames": 30}])"))
      steps.push_back(step);
  for (auto step : nlohmann::json::parse(R"([
    {"dump": "rich"},
    {"click": "Canvas/Main/SongList/Content/Song5/Unlock"}, {"frames": 2}, {"dump": "bought"},
    {"click": "Canvas/Main/SongList/Content/Song4/Unlock"}, {"seconds": 1.2}, {"ad": "complete"}, {"frames": 5},
    {"dump": "unlocked by video"},
    {"click": "Canvas/Main/BottomBar/Share"}, {"frames": 2},
    {"click": "Canvas/Main/SongList/Content/Song4/Play"}, {"seconds": 3}, {"dump": "running"},
    {"click": "Canvas/GamePanel/Pause"}, {"seconds": 1}, {"dump": "paused"},
    {"click": "Canvas/PauseMenu/PausePanel/Card/Resume"}, {"seconds": 1.2}, {"dump": "counting"},
    {"seconds": 2.3}, {"dump": "resumed"},
    {"seconds": 112}, {"dump": "complete"},
    {"click": "Canvas/LevelComplete/NoThanks"}, {"frames": 5}, {"dump": "results"},
    {"click": "Canvas/NextSongPanel/Cell5/Play"}, {"frames": 5}, {"dump": "loading again"},
    {"frames": 210}, {"dump": "next song"}
  ])"))
    steps.push_back(step);
  auto script = dir.write("s.json", steps.dump());
  auto r = runKelvora({"--headless", "--autoplay", "--prefs", dir.file("p.sqlite3").string(), "--script",
                       script.string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::map<std::string, nlohmann::json> d;
  // A repeated label would overwrite the earlier dump, so the size check also catches two steps
  // with the same name. It has to come before the lookups, because indexing the map with an
  // unknown label quietly adds a null entry.
  for (auto& dump : r.dumps()) d[dump["label"]] = dump;
  ASSERT_EQ(d.size(), 15u) << r.out.substr(0, 2000);

  EXPECT_EQ(d["loading"]["scene"]["name"], "Loading");
  EXPECT_EQ(d["loading"]["ads"]["banner"], false) << "no banner before the menu";

  // References into the map stay valid while later lookups index it, as std::map does not move its
  // elements.
  const auto& menu = d["menu"];
  ASSERT_EQ(menu["scene"]["name"], "MainMenu");
  EXPECT_EQ(textAt(menu, "Canvas/Main/DiamondPanel/TotalDiamonds"), "0");
  EXPECT_EQ(menu["prefs"]["VideoUnlock"], 0);
  EXPECT_TRUE(has(menu, card(0, "Play")));
  for (int i = 1; i < 30; ++i) {
    EXPECT_FALSE(has(menu, card(i, "Play"))) << i;
    EXPECT_TRUE(has(menu, card(i, "Unlock"))) << i;
  }
  EXPECT_EQ(menu["ads"]["banner"], false);

  EXPECT_EQ(d["preview"]["audio"]["songs"]["clip"], 3);
  EXPECT_EQ(d["preview"]["audio"]["songs"]["playing"], true);
  EXPECT_TRUE(has(d["preview"], card(3, "Previewing")));
  EXPECT_FALSE(has(d["preview"], card(0, "Previewing")));
  // Previewing records its choice under Song, while starting a level records it under
  // LEVEL_NUMBER, checked in the running dump.
  EXPECT_EQ(d["preview"]["prefs"]["Song"], 3);

  // With 0 diamonds the unlock click brings up a message and stores nothing; the same click
  // succeeds once the balance is 90.
  EXPECT_TRUE(has(d["too poor"], "AdsManager/MsgPanel/nec"));
  EXPECT_FALSE(d["too poor"]["prefs"].contains("LevelUnlocked5"));

  EXPECT_EQ(d["rich"]["prefs"]["InGameDiamonds"], 90);
  EXPECT_EQ(textAt(d["rich"], "Canvas/Main/DiamondPanel/TotalDiamonds"), "90");
  // Song 5 costs 80: 90 - 80 = 10. The key's value is the song's own number, not a flag.
  EXPECT_EQ(d["bought"]["prefs"]["InGameDiamonds"], 10);
  EXPECT_EQ(d["bought"]["prefs"]["LevelUnlocked5"], 5);
  EXPECT_TRUE(has(d["bought"], card(5, "Play")));
  EXPECT_EQ(d["unlocked by video"]["prefs"]["LevelUnlocked4"], 4);
  EXPECT_EQ(d["unlocked by video"]["prefs"]["InGameDiamonds"], 10) << "a video song costs nothing";
  EXPECT_TRUE(has(d["unlocked by video"], card(4, "Play")));

  const auto& running = d["running"];
  const int stage = running["scene"]["index"];
  EXPECT_TRUE(stage == 8 || stage == 9) << "a christmas song opens the christmas pool: " << stage;
  EXPECT_EQ(running["prefs"]["LEVEL_NUMBER"], 4);
  EXPECT_EQ(running["statics"]["PlayerManager.isGameStarted"], true);
  EXPECT_EQ(running["audio"]["LevelAd"]["clip"], 4);
  EXPECT_EQ(running["ads"]["banner"], true) << "levels show the banner";
  // The share was made in the menu but is read from a dump taken in the level, so the record
  // outlives the scene change. The size is asserted first because the next line indexes the list.
  ASSERT_EQ(running["device"]["shares"].size(), 1u);
  EXPECT_EQ(running["device"]["shares"][0]["title"], "Kelvora Game");

  EXPECT_EQ(d["paused"]["timeScale"], 0);
  EXPECT_TRUE(has(d["paused"], "Canvas/PauseMenu/PausePanel"));
  EXPECT_EQ(d["paused"]["audio"]["LevelAd"]["paused"], true);
  // The script's seconds go on passing while timeScale is 0. At 1.2 s after Resume the count reads
  // 2 and the game still stands; at 1.2 + 2.3 = 3.5 s it runs again.
  EXPECT_EQ(d["counting"]["timeScale"], 0);
  EXPECT_EQ(textAt(d["counting"], "Canvas/PauseMenu/Countdown/Count"), "2");
  EXPECT_EQ(d["resumed"]["timeScale"], 1);
  EXPECT_EQ(d["resumed"]["audio"]["LevelAd"]["playing"], true);

  const auto& complete = d["complete"];
  EXPECT_TRUE(has(complete, "Canvas/LevelComplete")) << "the song was played to its end";
  EXPECT_EQ(complete["statics"]["PlayerController.GameisEnded"], false);
  // The balance was 10 when the song was unlocked, so 50 diamonds were added by the time the level
  // was complete.
  EXPECT_EQ(complete["prefs"]["InGameDiamonds"], 60);
  EXPECT_EQ(textAt(complete, "Canvas/DiamondPanel/TotalDiamonds"), "60");
  EXPECT_FALSE(has(complete, "Canvas/NextSongPanel"));

  const auto& results = d["results"];
  EXPECT_TRUE(has(results, "Canvas/NextSongPanel/Cell5/Play")) << "bought from the menu";
  EXPECT_TRUE(has(results, "Canvas/NextSongPanel/Cell6/Unlock"));
  EXPECT_TRUE(has(results, "Canvas/LevelComplete/AfterRow/Home"));

  const auto& again = d["loading again"];
  EXPECT_EQ(again["scene"]["name"], "Loading");
  EXPECT_EQ(again["statics"]["Events.lvlcheck"], true);
  // The choice is already stored while the loading screen is up, 5 frames after the click; the
  // scene that opens later must match it.
  EXPECT_EQ(again["prefs"]["LEVEL_NUMBER"], 5);
  const int chosen = again["prefs"]["Level_Select"];
  // The result depends on which stage the run drew: 8 leads to 9, and 9 leads to 10.
  EXPECT_EQ(chosen, stage + 1) << "the first slot of level n is level n + 1";
  EXPECT_EQ(d["next song"]["scene"]["index"], chosen);
}

}  // namespace
}  // namespace kelvora::testing
