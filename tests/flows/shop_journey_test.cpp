// The shop, the favourites and the gift through the binary: a day passes on the clock step and
// the gift pays, videos top the diamonds up, a runner is bought and chosen and runs the next
// level, a song marked in the menu shows its heart on the result screen, and the gift's next
// notification is still waiting at the next launch.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

const nlohmann::json& notifications(const nlohmann::json& dump) { return dump["device"]["notifications"]["scheduled"]; }

TEST(ShopJourney, AGiftABoughtRunnerInALevelAndAFavouriteOnTheResultScreen) {
  TempDir dir;
  nlohmann::json steps = nlohmann::json::parse(R"([
    {"frames": 210}, {"dump": "menu"},
    {"clock": {"advance_hours": 24}}, {"frames": 2}, {"dump": "a day later"},
    {"click": "Canvas/Main/GiftBox/Box/Button"}, {"frames": 2}, {"dump": "gift"},
    {"seconds": 1.5}, {"dump": "next period"}
  ])");
  for (int video = 0; video < 3; ++video)
    for (auto step : nlohmann::json::parse(R"([{"click": "Canvas/Main/BottomBar/FreeDiamonds"},
                                               {"seconds": 1.2}, {"ad": "complete"}, {"frames": 30}])"))
      steps.push_back(step);
  for (auto step : nlohmann::json::parse(R"([
    {"dump": "topped up"},
    {"click": "Canvas/Main/BottomBar/Characters"}, {"frames": 2},
    {"click": "Canvas/ShopPanel/Card/Preview/Next"},
    {"click": "Canvas/ShopPanel/Card/Offer1/Buy/Diamonds"},
    {"click": "Canvas/ShopPanel/Card/Offer1/Select"}, {"dump": "bought"},
    {"click": "Canvas/ShopPanel/Card/Header/Close"},
    {"click": "Canvas/Main/SongList/Content/Song1/Heart"}, {"dump": "favourite"},
    {"click": "Canvas/Main/SongList/Content/Song0/Play"}, {"seconds": 3}, {"dump": "running"},
    {"seconds": 1}, {"dump": "still running"},
    {"call": "TileManager.NotRevived"}, {"frames": 5}, {"dump": "results"}
  ])"))
    steps.push_back(step);
  auto script = dir.write("s.json", steps.dump());
  const std::string prefs = dir.file("p.sqlite3").string();
  auto r = runKelvora({"--headless", "--autoplay", "--prefs", prefs, "--script", script.string()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::map<std::string, nlohmann::json> d;
  for (auto& dump : r.dumps()) d[dump["label"].get<std::string>()] = dump;
  ASSERT_EQ(d.size(), 10u) << r.out;

  // The first launch: a period starts, one notification for its end.
  const nlohmann::json& menu = d["menu"];
  EXPECT_EQ(textAt(menu, "Canvas/Main/GiftBox/Box/Timer").substr(0, 4), "23H:");
  ASSERT_EQ(notifications(menu).size(), 1u);
  EXPECT_EQ(notifications(menu)[0]["title"], "Get Reward");
  EXPECT_TRUE(menu["prefs"].contains("timeSet"));

  // A day on the clock step: ready, and the notification was shown when due.
  const nlohmann::json& day = d["a day later"];
  EXPECT_EQ(textAt(day, "Canvas/Main/GiftBox/Box/Timer"), "Click To Get Reward");
  EXPECT_FALSE(has(day, "Canvas/Main/GiftBox/Box/Ready")) << "the ready mark is set when the menu opens";
  EXPECT_EQ(notifications(day)[0]["shown"], true);

  const nlohmann::json& gift = d["gift"];
  EXPECT_EQ(gift["prefs"]["InGameDiamonds"], 60);
  EXPECT_TRUE(has(gift, "Canvas/Main/RewardPanel"));
  EXPECT_EQ(gift["device"]["notifications"]["cancelled"], 1);
  const nlohmann::json& after = d["next period"];
  EXPECT_FALSE(has(after, "Canvas/Main/RewardPanel"));
  EXPECT_EQ(textAt(after, "Canvas/Main/GiftBox/Box/Timer").substr(0, 4), "23H:");
  EXPECT_NE(after["prefs"]["timeSet"], menu["prefs"]["timeSet"]) << "the new period's start";
  EXPECT_EQ(notifications(after).back()["cancelled"], false);
  EXPECT_TRUE(has(after, "Canvas/Main/GiftBox/BurstDiamond")) << "the burst's icons stay at the counter";

  // Bought with exactly what the gift and three videos paid, and chosen.
  EXPECT_EQ(d["topped up"]["prefs"]["InGameDiamonds"], 105);
  const nlohmann::json& bought = d["bought"];
  EXPECT_EQ(bought["prefs"]["InGameDiamonds"], 5);
  EXPECT_EQ(bought["prefs"]["PurchasedCharacter1"], 1);
  EXPECT_EQ(bought["prefs"]["characterPurchased1"], 1);
  EXPECT_EQ(bought["prefs"]["SelectedPlayer"], 1);
  EXPECT_TRUE(has(bought, "Canvas/ShopPanel/Card/Offer1/Selected"));
  EXPECT_EQ(d["favourite"]["prefs"]["fav2"], 2) << "song index 1 is list position 2";

  // The chosen runner is the one that runs.
  const nlohmann::json& running = d["running"];
  EXPECT_EQ(running["statics"]["PlayerManager.isGameStarted"], true);
  EXPECT_TRUE(has(running, "Player/Rook"));
  EXPECT_FALSE(has(running, "Player/Nova"));
  const auto* was = objectAt(running, "Player/Rook");
  const auto* now = objectAt(d["still running"], "Player/Rook");
  ASSERT_TRUE(was && now);
  EXPECT_GT((*now)["position"][2].get<double>(), (*was)["position"][2].get<double>() + 1) << "it runs on";

  // The result screen numbers by level number: song 1's heart is red.
  const nlohmann::json& results = d["results"];
  EXPECT_TRUE(has(results, "Canvas/NextSongPanel/Cell1/Favourite"));
  EXPECT_FALSE(has(results, "Canvas/NextSongPanel/Cell2/Favourite"));

  // The next launch, a day later as that run's clock goes: the gift's notification is still
  // waiting, kept beside the saved progress, and the period goes on.
  auto again = dir.write("again.json", R"([{"clock": {"advance_hours": 24}}, {"frames": 210}, {"dump": "again"}])");
  auto r2 = runKelvora({"--headless", "--prefs", prefs, "--script", again.string()}, dir);
  ASSERT_EQ(r2.exitCode, 0) << r2.err;
  const auto dumps = r2.dumps();
  ASSERT_EQ(dumps.size(), 1u);
  ASSERT_EQ(notifications(dumps[0]).size(), 1u);
  EXPECT_EQ(notifications(dumps[0])[0]["shown"], false);
  EXPECT_EQ(notifications(dumps[0])[0]["due"], notifications(after).back()["due"]);
  EXPECT_EQ(textAt(dumps[0], "Canvas/Main/GiftBox/Box/Timer").substr(0, 4), "23H:");
}

}  // namespace
}  // namespace kelvora::testing
