// Whole player paths through the binary, each from a launch to the screen it ends on: the
// first launch to the next song, the three ends of a fall, unlocking and a runner of one's own,
// favourites, the daily gift, settings across a restart, and offline play.
//
// A journey is a table row: what the store held before (nothing on a first launch), one or
// more launches on that store with their flags and their path of steps, and what the dumps
// along the way must show. Start reading at the table, journeys().
//
// Falls: the autoplayer never falls, so a path takes the finger over (a script's finger wins
// over the autoplayer's) and keeps the runner at the left edge until a hurdle or a narrow
// stretch ends the run; with the seed fixed, that comes within a few seconds.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

using Dump = nlohmann::json;
using Seen = std::map<std::string, Dump>;  // each dump of a journey by its label

// A script, written the way a player goes.
class Path {
 public:
  Path& frames(int n) { return add("frames", n); }
  Path& seconds(double s) { return add("seconds", s); }
  Path& dump(const std::string& label) { return add("dump", label); }
  // The two frames let the game handle the click before the next step, so a dump can follow at
  // once.
  Path& click(const std::string& button) { return add("click", button).frames(2); }
  Path& ad(const std::string& outcome) { return add("ad", outcome).frames(5); }
  // Mouse-wheel notches over the song list (dy < 0 scrolls down), and a moment to settle.
  Path& scroll(double dy) { return add("wheel", {{"x", 360}, {"y", 640}, {"dy", dy}}).frames(20); }
  // Hours may be fractional: the gift journey steps 23.5 and then 0.6.
  Path& clock(double hours) { return add("clock", nlohmann::json::object({{"advance_hours", hours}})).frames(2); }
  // Through the loading screen (it counts to 100 in about 3 s) to the main menu.
  Path& launch() { return frames(210); }
  // A rewarded video from a button: the mediator waits a second, then the ad plays to its end.
  Path& watch(const std::string& button) { return click(button).seconds(1.2).ad("complete").frames(25); }
  // Lets the runner fall: the finger drags it to the left edge of the track, then holds still
  // there, so nobody steers it round the next hurdle or off the next narrow stretch. The revive
  // offer opens 2.5 s after the fall.
  Path& fall() {
    const double y = 300;
    // Every touch step is followed by one frame, so the game gets the drag as a sequence of frames
    // and not as one jump.
    add("touch", {{"phase", "Began"}, {"x", 600}, {"y", y}}).frames(1);
    // Sixty moves of 8 to the left take the finger from x = 600 to 600 - 480 = 120, in about a
    // second at 60 frames a second.
    for (int n = 1; n <= 60; ++n) add("touch", {{"phase", "Moved"}, {"x", 600 - 8 * n}, {"y", y}}).frames(1);
    // Four seconds of frames at x = 120. The touch has to be repeated for each frame to keep the
    // script's finger down; a gap would let the autoplayer steer again.
    for (int n = 0; n < 4 * 60; ++n) add("touch", {{"phase", "Stationary"}, {"x", 120}, {"y", y}}).frames(1);
    // Lifting the finger hands the runner back to the autoplayer, which matters after a revive or
    // a retry, when the run must go on without another fall.
    return add("touch", {{"phase", "Ended"}, {"x", 120}, {"y", y}}).frames(1).seconds(1);
  }

  const nlohmann::json& steps() const { return steps_; }

 private:
  // Appends a step as an object with a single key, so frames(2) becomes {"frames": 2}. Returning
  // the path itself is what lets the calls be chained in playing order.
  Path& add(const std::string& kind, nlohmann::json value) {
    nlohmann::json step = nlohmann::json::object();
    step[kind] = std::move(value);
    steps_.push_back(std::move(step));
    return *this;
  }
  // Starts as an array so that a path without steps is written as [] and not as null.
  nlohmann::json steps_ = nlohmann::json::array();
};

// One start of the game. The flags are added after those that every launch shares, and the
// launches of a journey run in order on the same store.
struct Launch {
  std::vector<std::string> flags;
  Path path;
};

// The dumps of all launches go to check in one map, so a label may be used once in a journey, even
// across a restart.
struct Journey {
  std::string name;
  std::function<void(PrefsStore&)> before;  // what the store held; empty for a first launch
  std::vector<Launch> launches;
  std::function<void(const Seen&)> check;
};

// --- reading a dump ---

bool shows(const Dump& d, const std::string& path) { return has(d, path); }
std::string text(const Dump& d, const std::string& path) { return textAt(d, path); }
// A stored integer; -1 when the key is not in the store.
int pref(const Dump& d, const std::string& key) { return d["prefs"].contains(key) ? d["prefs"][key].get<int>() : -1; }
// The name must be present among the dumped statics: indexing a const JSON object with a missing
// key is not allowed, unlike pref(), which looks first.
bool flag(const Dump& d, const std::string& name) { return d["statics"][name].get<bool>(); }
std::string scene(const Dump& d) { return d["scene"]["name"]; }
// Reads the third coordinate, the one that grows as the runner moves along the track; -1 stands
// for a dump without a player.
double runnerZ(const Dump& d) {
  const Dump* p = objectAt(d, "Player");
  return p ? (*p)["position"][2].get<double>() : -1;
}
// Songs count from 0 here as in LevelUnlocked keys, while the favourite keys count from 1: the
// card of song 2 goes with "fav3".
std::string card(int song, const std::string& child) {
  return "Canvas/Main/SongList/Content/Song" + std::to_string(song) + "/" + child;
}
// Cells carry the same song number as the menu cards, so cell(1, ...) and card(1, ...) are one
// song.
std::string cell(int song, const std::string& child) {
  return "Canvas/NextSongPanel/Cell" + std::to_string(song) + "/" + child;
}

constexpr int kShortestSong = 28;  // 62 s, unlocked by a video
constexpr double kToShortestSong = -45;  // wheel notches that bring its card into view
// An unlocked song is stored as its own number under a key ending in that number. The 28 in the
// key is written out, so it has to change together with kShortestSong.
void shortestSongOpen(PrefsStore& s) { s.setInt("LevelUnlocked28", kShortestSong); }

// --- the journeys ---

Journey firstLaunchToTheNextSong() {
  Path p;
  // 100 and 110 frames add up to the 210 of launch(), split to get a dump while the loading screen
  // is still up.
  p.frames(100).dump("loading").frames(110).dump("menu");
  p.click(card(0, "Play")).seconds(3).dump("running");
  // With the 3 seconds before "running" this makes 163 seconds from the click, just over the 161
  // that song, clock and dance add up to.
  p.seconds(160).dump("complete");  // 148 s of song, 3 s more on the clock, the 10 s dance
  p.watch("Canvas/LevelComplete/Get2x").seconds(2).dump("doubled");
  p.watch(cell(1, "Unlock")).dump("next unlocked");
  // Three frames after the click the loading screen is still showing; six seconds more take the
  // path through it and into the level.
  p.click(cell(1, "Play")).frames(3).dump("loading next").seconds(6).dump("next song");
  return {"FirstLaunchToTheNextSong", {}, {{{"--autoplay"}, p}}, [](const Seen& d) {
            EXPECT_EQ(scene(d.at("loading")), "Loading");
            const Dump& menu = d.at("menu");
            EXPECT_EQ(scene(menu), "MainMenu");
            EXPECT_TRUE(shows(menu, card(0, "Play"))) << "the first song is open on a fresh install";
            EXPECT_TRUE(shows(menu, card(1, "Unlock")));
            EXPECT_EQ(text(menu, "Canvas/Main/DiamondPanel/TotalDiamonds"), "0");

            const Dump& running = d.at("running");
            EXPECT_EQ(pref(running, "LEVEL_NUMBER"), 0);
            EXPECT_TRUE(flag(running, "PlayerManager.isGameStarted"));
            EXPECT_EQ(running["audio"]["LevelAd"]["clip"], 0);

            const Dump& complete = d.at("complete");
            EXPECT_TRUE(shows(complete, "Canvas/LevelComplete")) << "the song was played to its end";
            EXPECT_FALSE(flag(complete, "PlayerController.GameisEnded")) << "no fall on the way";
            EXPECT_EQ(pref(complete, "InGameDiamonds"), 50);
            EXPECT_EQ(text(complete, "Canvas/DiamondPanel/TotalDiamonds"), "50");
            EXPECT_GT(pref(complete, "HighScore"), 0);
            EXPECT_TRUE(shows(complete, "Canvas/LevelComplete/Get2x"));
            EXPECT_FALSE(shows(complete, "Canvas/NextSongPanel")) << "the next songs wait for the choice";

            const Dump& doubled = d.at("doubled");
            // The 50 diamonds for finishing the song are paid a second time by the video.
            EXPECT_EQ(pref(doubled, "InGameDiamonds"), 100);
            EXPECT_EQ(text(doubled, "Canvas/CommonPanel/DiamondsShown"), "100");
            for (const char* star : {"CompleteStarL", "CompleteStarC", "CompleteStarR"})
              EXPECT_TRUE(shows(doubled, std::string("Canvas/LevelComplete/") + star)) << star;
            EXPECT_FALSE(shows(doubled, "Canvas/LevelComplete/Get2x"));
            EXPECT_TRUE(shows(doubled, "Canvas/LevelComplete/AfterRow/Retry"));
            EXPECT_TRUE(shows(doubled, cell(1, "Unlock")));
            EXPECT_TRUE(shows(doubled, cell(2, "Unlock")));

            const Dump& unlocked = d.at("next unlocked");
            EXPECT_EQ(pref(unlocked, "LevelUnlocked1"), 1);
            EXPECT_EQ(pref(unlocked, "InGameDiamonds"), 100) << "a video song costs nothing";
            EXPECT_TRUE(shows(unlocked, cell(1, "Play")));

            EXPECT_EQ(scene(d.at("loading next")), "Loading");
            const Dump& next = d.at("next song");
            // Only the start of the scene's name is compared, because which level scene is used is
            // read from the store below.
            EXPECT_EQ(scene(next).substr(0, 6), "Level ");
            EXPECT_EQ(pref(next, "LEVEL_NUMBER"), 1);
            // Scene and song are chosen separately: Level_Select gives the scene's index,
            // LEVEL_NUMBER the song, which is why the clip is checked on its own.
            EXPECT_EQ(next["scene"]["index"], pref(next, "Level_Select"));
            EXPECT_EQ(next["audio"]["LevelAd"]["clip"], 1);
            EXPECT_FALSE(shows(next, "Canvas/LevelComplete"));
          }};
}

Journey aFallRevivedByVideoThenFinished() {
  Path p;
  // The shortest song keeps the run brief, but its card lies far down the list and has to be
  // scrolled into view before the click.
  p.launch().scroll(kToShortestSong).click(card(kShortestSong, "Play")).seconds(2).fall().dump("offer");
  p.watch("Canvas/RevivePanel/Panel/WatchVideo").dump("revived");
  p.seconds(2).dump("running again");
  // By the same sum as for the first song, 62 s of song, 3 s on the clock and 10 s of dance make
  // 75 s, so 80 is enough even if none of it had been played yet.
  p.seconds(80).dump("complete");
  return {"AFallRevivedByVideoThenFinished", shortestSongOpen, {{{"--autoplay", "--scene", "1"}, p}},
          [](const Seen& d) {
            const Dump& offer = d.at("offer");
            EXPECT_TRUE(shows(offer, "Canvas/RevivePanel/Panel/WatchVideo"));
            EXPECT_EQ(offer["timeScale"], 0) << "the offer freezes the game";
            EXPECT_TRUE(flag(offer, "PlayerController.GameisEnded"));

            const Dump& revived = d.at("revived");
            EXPECT_FALSE(shows(revived, "Canvas/RevivePanel"));
            EXPECT_TRUE(shows(revived, "Canvas/GamePanel"));
            EXPECT_EQ(revived["timeScale"], 1);
            EXPECT_FALSE(flag(revived, "PlayerController.GameisEnded"));

            const Dump& again = d.at("running again");
            EXPECT_TRUE(flag(again, "PlayerManager.isGameStarted")) << "the restart tap";
            // The comparison is with the position at the revive, so a run restarted from the
            // beginning of the track would not pass unless it had already got further than that.
            EXPECT_GT(runnerZ(again), runnerZ(revived) + 5) << "it runs on from where it fell";

            const Dump& complete = d.at("complete");
            EXPECT_TRUE(shows(complete, "Canvas/LevelComplete"));
            EXPECT_FALSE(shows(complete, "Canvas/GameOverPanel"));
            EXPECT_EQ(pref(complete, "InGameDiamonds"), 50);
            EXPECT_EQ(complete["audio"]["LevelAd"]["clip"], kShortestSong);
          }};
}

Journey aFallRefusedThenRetried() {
  Path p;
  // The extra second after the fall is for the refusal button, which comes in later than the panel
  // itself.
  p.launch().click(card(0, "Play")).seconds(2).fall().seconds(1).dump("offer");
  p.click("Canvas/RevivePanel/Panel/NoThanks").dump("refused");
  // The refusal leads to an interstitial after a short wait. Half a second in, the loading message
  // is up; at one and a half seconds the ad itself must be on screen.
  p.seconds(0.5).dump("loading ad").seconds(1).dump("interstitial");
  p.ad("complete").dump("game over");
  p.click("Canvas/GameOverPanel/AfterRow/Retry").dump("retried").seconds(3).dump("running again");
  return {"AFallRefusedThenRetried", {}, {{{"--autoplay"}, p}}, [](const Seen& d) {
            ASSERT_TRUE(shows(d.at("offer"), "Canvas/RevivePanel/Panel/NoThanks")) << "it has come in";

            const Dump& refused = d.at("refused");
            EXPECT_FALSE(shows(refused, "Canvas/RevivePanel"));
            EXPECT_TRUE(shows(refused, "Canvas/GameOverPanel"));
            EXPECT_EQ(refused["timeScale"], 1);
            EXPECT_EQ(text(d.at("loading ad"), "AdsManager/MsgPanel/loadingAd/Text"), "Loading ad...");
            const Dump& ad = d.at("interstitial");
            // Stops here if no ad is up, because the next line looks inside the entry, which is
            // null in that case.
            ASSERT_FALSE(ad["ads"]["onScreen"].is_null());
            EXPECT_EQ(ad["ads"]["onScreen"]["format"], "interstitial");

            const Dump& over = d.at("game over");
            EXPECT_TRUE(over["ads"]["onScreen"].is_null());
            EXPECT_TRUE(shows(over, "Canvas/GameOverPanel/AfterRow/Retry"));
            EXPECT_EQ(text(over, "Canvas/CommonPanel/DiamondsValue"), "0") << "less than 30 % was played";
            EXPECT_EQ(pref(over, "InGameDiamonds"), 0);
            EXPECT_FALSE(shows(over, "Canvas/GameOverPanel/StarLeft"));

            const Dump& retried = d.at("retried");
            EXPECT_EQ(pref(retried, "LEVEL_NUMBER"), 0);
            EXPECT_FALSE(shows(retried, "Canvas/GameOverPanel"));
            EXPECT_FALSE(flag(retried, "PlayerController.GameisEnded"));
            EXPECT_LT(runnerZ(retried), 5) << "back at the start of the track";
            const Dump& again = d.at("running again");
            EXPECT_TRUE(flag(again, "PlayerManager.isGameStarted"));
            EXPECT_EQ(again["audio"]["LevelAd"]["clip"], 0);
          }};
}

Journey aFallLeftToRunOutThenHome() {
  Path p;
  p.launch().click(card(0, "Play")).seconds(2).fall().dump("offer");
  // The offer counts down from 10, so 11 seconds without a click let it run out.
  p.seconds(11).dump("game over");
  // Going home passes through the loading screen again; 220 frames leave a little more than the
  // 210 a launch needs.
  p.click("Canvas/GameOverPanel/AfterRow/Home").frames(220).dump("home");
  return {"AFallLeftToRunOutThenHome", {}, {{{"--autoplay"}, p}}, [](const Seen& d) {
            const Dump& offer = d.at("offer");
            EXPECT_TRUE(shows(offer, "Canvas/RevivePanel/Panel/Ring/Timer"));
            // A number below 10 means the countdown has already moved, although the offer holds
            // the game's time scale at 0.
            EXPECT_LT(std::stoi(text(offer, "Canvas/RevivePanel/Panel/Ring/Timer")), 10) << "it counts down";

            const Dump& over = d.at("game over");
            EXPECT_FALSE(shows(over, "Canvas/RevivePanel"));
            EXPECT_TRUE(shows(over, "Canvas/GameOverPanel"));
            EXPECT_EQ(over["timeScale"], 1);
            EXPECT_TRUE(over["ads"]["onScreen"].is_null()) << "running out shows no interstitial";
            EXPECT_EQ(pref(over, "InGameDiamonds"), 0);

            const Dump& home = d.at("home");
            EXPECT_EQ(scene(home), "MainMenu");
            EXPECT_TRUE(shows(home, card(0, "Play")));
            EXPECT_EQ(text(home, "Canvas/Main/DiamondPanel/TotalDiamonds"), "0");
          }};
}

Journey unlocksAndARunnerOfOurOwn() {
  Path p;
  p.launch().dump("menu");
  p.click(card(5, "Unlock")).dump("bought song");
  p.watch(card(4, "Unlock")).dump("video song");
  // Next moves the preview from runner 0 to runner 1, whose buttons are the ones under Offer1.
  p.click("Canvas/Main/BottomBar/Characters").click("Canvas/ShopPanel/Card/Preview/Next");
  p.click("Canvas/ShopPanel/Card/Offer1/Buy/Diamonds").click("Canvas/ShopPanel/Card/Offer1/Select").dump("runner");
  p.click("Canvas/ShopPanel/Card/Header/Close");
  p.click(card(5, "Play")).seconds(3).dump("running").seconds(2).dump("later");
  // 190 covers both purchases with a visible rest: 190 - 80 = 110 after the song, still 110 after
  // the video song, and 110 - 100 = 10 after the runner.
  return {"UnlocksAndARunnerOfOurOwn", [](PrefsStore& s) { s.setInt("InGameDiamonds", 190); },
          {{{"--autoplay", "--scene", "1"}, p}}, [](const Seen& d) {
            const Dump& menu = d.at("menu");
            EXPECT_TRUE(shows(menu, card(5, "Unlock")));
            EXPECT_EQ(text(menu, "Canvas/Main/DiamondPanel/TotalDiamonds"), "190");

            const Dump& song = d.at("bought song");
            EXPECT_EQ(pref(song, "LevelUnlocked5"), 5);
            EXPECT_EQ(pref(song, "InGameDiamonds"), 110) << "song 5 costs 80";
            EXPECT_TRUE(shows(song, card(5, "Play")));
            const Dump& video = d.at("video song");
            EXPECT_EQ(pref(video, "LevelUnlocked4"), 4);
            EXPECT_EQ(pref(video, "InGameDiamonds"), 110);
            EXPECT_TRUE(shows(video, card(4, "Play")));

            const Dump& runner = d.at("runner");
            EXPECT_EQ(pref(runner, "PurchasedCharacter1"), 1);
            EXPECT_EQ(pref(runner, "SelectedPlayer"), 1);
            EXPECT_EQ(pref(runner, "InGameDiamonds"), 10) << "runner 1 costs 100";
            EXPECT_TRUE(shows(runner, "Canvas/ShopPanel/Card/Offer1/Selected"));

            const Dump& running = d.at("running");
            EXPECT_EQ(pref(running, "LEVEL_NUMBER"), 5);
            EXPECT_EQ(running["audio"]["LevelAd"]["clip"], 5);
            EXPECT_TRUE(shows(running, "Player/Rook")) << "the chosen runner runs";
            EXPECT_FALSE(shows(running, "Player/Nova"));
            const Dump* was = objectAt(running, "Player/Rook");
            const Dump* now = objectAt(d.at("later"), "Player/Rook");
            ASSERT_TRUE(was && now);
            EXPECT_GT((*now)["position"][2].get<double>(), (*was)["position"][2].get<double>() + 10);
          }};
}

Journey favouritesAcrossTheMenuAndAResult() {
  Path p;
  p.launch().click(card(2, "Heart")).click("Canvas/Main/Tabs/Favourites").dump("favourites tab");
  // The list has to go back to All first: song 0 is not a favourite, so its card is missing from
  // the favourites tab.
  p.click("Canvas/Main/Tabs/All").click(card(0, "Play")).seconds(2).fall().seconds(1);
  p.click("Canvas/RevivePanel/Panel/NoThanks").seconds(1.5).ad("complete").dump("result");
  // The child's name tells its state: Heart is there to be clicked on an unmarked song, Favourite
  // on a marked one. So this marks song 1 and unmarks song 2.
  p.click(cell(1, "Heart")).click(cell(2, "Favourite")).dump("changed on the result");
  p.click("Canvas/GameOverPanel/AfterRow/Home").frames(220).dump("menu again");
  p.click("Canvas/Main/Tabs/Favourites").dump("favourites again");
  return {"FavouritesAcrossTheMenuAndAResult", {}, {{{"--autoplay"}, p}}, [](const Seen& d) {
            const Dump& tab = d.at("favourites tab");
            EXPECT_EQ(pref(tab, "fav3"), 3) << "song 2 is level 3";
            EXPECT_TRUE(shows(tab, card(2, "Favourite")));
            EXPECT_FALSE(shows(tab, card(0, "Title"))) << "the favourites tab shows only favourites";

            const Dump& result = d.at("result");
            EXPECT_TRUE(shows(result, "Canvas/GameOverPanel"));
            EXPECT_TRUE(shows(result, cell(2, "Favourite"))) << "marked in the menu";
            EXPECT_FALSE(shows(result, cell(1, "Favourite")));

            const Dump& changed = d.at("changed on the result");
            EXPECT_EQ(pref(changed, "fav2"), 2);
            // Unmarking removes the key from the store, which pref() reports as -1.
            EXPECT_EQ(pref(changed, "fav3"), -1);
            EXPECT_TRUE(shows(changed, cell(1, "Favourite")));
            EXPECT_FALSE(shows(changed, cell(2, "Favourite")));

            const Dump& menu = d.at("menu again");
            EXPECT_EQ(scene(menu), "MainMenu");
            // The menu was left with song 2 marked and song 1 not; both have to be the other way
            // round now, so the changes made on the result screen reached the menu.
            EXPECT_TRUE(shows(menu, card(1, "Favourite")));
            EXPECT_FALSE(shows(menu, card(2, "Favourite")));
            const Dump& again = d.at("favourites again");
            EXPECT_TRUE(shows(again, card(1, "Title")));
            EXPECT_FALSE(shows(again, card(2, "Title")));
          }};
}

Journey theDailyGiftAcrossADay() {
  const std::string box = "Canvas/Main/GiftBox/Box/";
  Path p;
  p.launch().dump("first").click(box + "Button").dump("too early");
  // 23.5 hours leave a little under 30 minutes of the 24, because some seconds have gone by since
  // the period began; hence "0H:29M:" and not 30.
  p.clock(23.5).dump("half an hour to go").click(box + "Button").dump("still too early");
  // 23.5 + 0.6 = 24.1 hours, just past the end of the period, so the same button that gave nothing
  // twice now pays.
  p.clock(0.6).dump("a day on").click(box + "Button").dump("opened").seconds(1.5).dump("next day's wait");
  // The path prefix is captured by copy because the check runs long after this function has
  // returned.
  return {"TheDailyGiftAcrossADay", {}, {{{}, p}}, [box](const Seen& d) {
            const Dump& first = d.at("first");
            EXPECT_EQ(text(first, box + "Timer").substr(0, 4), "23H:");
            EXPECT_EQ(pref(d.at("too early"), "InGameDiamonds"), 0);
            EXPECT_EQ(text(d.at("half an hour to go"), box + "Timer").substr(0, 7), "0H:29M:");
            EXPECT_EQ(pref(d.at("still too early"), "InGameDiamonds"), 0);

            EXPECT_EQ(text(d.at("a day on"), box + "Timer"), "Click To Get Reward");
            const Dump& opened = d.at("opened");
            EXPECT_EQ(pref(opened, "InGameDiamonds"), 60);
            EXPECT_TRUE(shows(opened, "Canvas/Main/RewardPanel"));
            const Dump& next = d.at("next day's wait");
            EXPECT_EQ(text(next, box + "Timer").substr(0, 4), "23H:");
            EXPECT_EQ(text(next, "Canvas/Main/DiamondPanel/TotalDiamonds"), "60");
            EXPECT_NE(next["prefs"]["timeSet"], first["prefs"]["timeSet"]) << "a new period starts";
          }};
}

Journey settingsSurviveARestart() {
  // This local name hides the function card(), so the song's button in the second path is spelled
  // out in full.
  const std::string card = "Canvas/SettingsPanel/Card/";
  Path first;
  first.launch().click("Canvas/Main/Settings");
  // The switch shows a child called On while the setting is on, and clicking it turns the setting
  // off. The store keeps 1 for off, as the checks on "set" show.
  for (const char* row : {"Music", "Sound", "Vibration"}) first.click(card + row + "/Switch/On");
  first.dump("set").click(card + "Header/Close");
  Path second;
  second.launch().dump("restarted").click("Canvas/Main/Settings").dump("settings again");
  second.click("Canvas/SettingsPanel/Card/Header/Close").click("Canvas/Main/SongList/Content/Song0/Play").seconds(2);
  second.dump("level");
  return {"SettingsSurviveARestart", {}, {{{}, first}, {{"--autoplay"}, second}}, [card](const Seen& d) {
            const Dump& set = d.at("set");
            EXPECT_EQ(pref(set, "MusicBool"), 1);
            EXPECT_EQ(pref(set, "SoundBool"), 1);
            EXPECT_EQ(pref(set, "VibBool"), 1);
            EXPECT_EQ(set["audio"]["songs"]["muted"], true);

            const Dump& restarted = d.at("restarted");
            // Frames count from the start of each launch: 210 is exactly launch(), so this dump
            // cannot come from the first run.
            EXPECT_EQ(restarted["frame"], 210) << "a new launch";
            EXPECT_EQ(restarted["audio"]["songs"]["muted"], true);
            EXPECT_FALSE(flag(restarted, "Events.VibStrength"));
            const Dump& settings = d.at("settings again");
            for (const char* row : {"Music", "Sound", "Vibration"}) {
              EXPECT_TRUE(shows(settings, card + row + "/Switch/Off")) << row;
              EXPECT_FALSE(shows(settings, card + row + "/Switch/On")) << row;
            }
            const Dump& level = d.at("level");
            EXPECT_TRUE(flag(level, "PlayerManager.isGameStarted"));
            EXPECT_EQ(level["audio"]["LevelAd"]["muted"], true) << "the level's song stays silent";
            EXPECT_TRUE(level["device"]["vibrations"].empty()) << "no vibration while it is off";
          }};
}

Journey offlineEveryAdPathAnswers() {
  const std::string noNet = "AdsManager/MsgPanel/noNet";
  Path p;
  p.launch().click("Canvas/Main/BottomBar/FreeDiamonds").frames(5).dump("free diamonds");
  // The pause of 3 seconds lets the previous message go away, so each dump shows the answer to its
  // own click and not a leftover.
  p.seconds(3).click(card(1, "Unlock")).frames(5).dump("video song");
  p.seconds(3).click("Canvas/Main/BottomBar/Characters").click("Canvas/ShopPanel/Card/Preview/Next");
  p.click("Canvas/ShopPanel/Card/Offer1/Buy/Video").frames(5).dump("video runner");
  p.click("Canvas/ShopPanel/Card/Header/Close").scroll(kToShortestSong).click(card(kShortestSong, "Play")).seconds(80).dump("complete");
  p.click("Canvas/LevelComplete/Get2x").frames(5).dump("double");
  p.click("Canvas/LevelComplete/NoThanks").seconds(1.5).dump("results");
  p.click("Canvas/LevelComplete/AfterRow/Retry").seconds(2).fall().dump("offer");
  p.click("Canvas/RevivePanel/Panel/WatchVideo").frames(5).dump("revive");
  // The offer is still open after the failed video and has to be refused. Two seconds are more
  // than the online journey needs to reach its interstitial, so an ad would be seen here if one
  // came.
  p.seconds(1).click("Canvas/RevivePanel/Panel/NoThanks").seconds(2).dump("game over");
  return {"OfflineEveryAdPathAnswers", shortestSongOpen, {{{"--autoplay", "--ads-offline", "--scene", "1"}, p}},
          [noNet](const Seen& d) {
            for (const char* label : {"free diamonds", "video song", "video runner"}) {
              SCOPED_TRACE(label);
              EXPECT_TRUE(shows(d.at(label), noNet));
              EXPECT_TRUE(d.at(label)["ads"]["onScreen"].is_null());
            }
            EXPECT_EQ(pref(d.at("free diamonds"), "InGameDiamonds"), 0);
            EXPECT_EQ(pref(d.at("video song"), "LevelUnlocked1"), -1);
            EXPECT_EQ(pref(d.at("video runner"), "PurchasedCharacter1"), -1);

            const Dump& complete = d.at("complete");
            EXPECT_TRUE(shows(complete, "Canvas/LevelComplete")) << "offline play goes on to the end";
            EXPECT_EQ(pref(complete, "InGameDiamonds"), 50);
            EXPECT_EQ(complete["ads"]["banner"], false);
            const Dump& doubled = d.at("double");
            // The message may come from the ads panel or from the level's own toast; either one is
            // an answer to the player.
            EXPECT_TRUE(shows(doubled, noNet) || shows(doubled, "Canvas/Toasts/NoNet"));
            EXPECT_EQ(pref(doubled, "InGameDiamonds"), 50);
            EXPECT_TRUE(shows(d.at("results"), "Canvas/LevelComplete/AfterRow/Retry"));

            ASSERT_TRUE(shows(d.at("offer"), "Canvas/RevivePanel/Panel/WatchVideo"));
            const Dump& revive = d.at("revive");
            EXPECT_TRUE(shows(revive, noNet) || shows(revive, "Canvas/Toasts/NoNet"));
            // A video that cannot be shown must neither revive the runner nor close the offer.
            EXPECT_TRUE(shows(revive, "Canvas/RevivePanel")) << "the countdown goes on";
            const Dump& over = d.at("game over");
            EXPECT_TRUE(shows(over, "Canvas/GameOverPanel")) << "the refusal is not held up by the missing ad";
            EXPECT_TRUE(over["ads"]["onScreen"].is_null());
            EXPECT_TRUE(shows(over, "Canvas/GameOverPanel/AfterRow/Home"));
          }};
}

// A journey runs only if it is listed here; its function alone adds no test.
std::vector<Journey> journeys() {
  return {firstLaunchToTheNextSong(),   aFallRevivedByVideoThenFinished(),   aFallRefusedThenRetried(),
          aFallLeftToRunOutThenHome(),  unlocksAndARunnerOfOurOwn(),         favouritesAcrossTheMenuAndAResult(),
          theDailyGiftAcrossADay(),     settingsSurviveARestart(),           offlineEveryAdPathAnswers()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Journey. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Journey& j, std::ostream* os) { *os << j.name; }

class WholeGame : public ::testing::TestWithParam<Journey> {};

TEST_P(WholeGame, Journey) {
  const Journey& j = GetParam();
  TempDir dir;
  const std::string prefs = dir.file("prefs.sqlite3").string();
  // An empty function must not be called, and for a first launch the store file should not exist
  // yet. The block closes the store before the game opens it.
  if (j.before) {
    PrefsStore store(prefs);
    j.before(store);
  }
  Seen seen;
  for (size_t n = 0; n < j.launches.size(); ++n) {
    const Launch& l = j.launches[n];
    const auto script = dir.write("launch" + std::to_string(n) + ".json", l.path.steps().dump());
    // The fixed seed makes falls come at the same point in every run; the waits in the paths
    // depend on that.
    std::vector<std::string> args = {"--headless", "--seed", "1", "--prefs", prefs, "--script", script.string()};
    args.insert(args.end(), l.flags.begin(), l.flags.end());
    const RunResult r = runKelvora(args, dir);
    // A launch that fails ends the journey, as later launches build on what it saved.
    ASSERT_EQ(r.exitCode, 0) << "launch " << n << ": " << r.err;
    for (auto& d : r.dumps()) {
      // The label is copied out before the dump is moved into the map; read afterwards, it would
      // be gone.
      const std::string label = d["label"];
      seen[label] = std::move(d);
    }
  }
  // Counts the dump steps of all launches and compares them with the labels collected. A game that
  // stopped early and a label used twice both make the map too small, and the check, which looks
  // labels up with at(), is not run.
  size_t labels = 0;
  for (const Launch& l : j.launches)
    for (const auto& step : l.path.steps()) labels += step.contains("dump");
  ASSERT_EQ(seen.size(), labels) << "every dump of the path was written";
  j.check(seen);
}

// The journey's name becomes the end of the test's name, so it must be unique and made of letters
// and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Paths, WholeGame, ::testing::ValuesIn(journeys()),
                         [](const ::testing::TestParamInfo<Journey>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvora::testing
