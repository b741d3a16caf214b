// Ads through the binary: a rewarded video watched from the start of the game pays its
// diamonds; the --ads-* flags and the "ads" step reach the simulation; bad ad settings exit 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

// Returns the first object with exactly this path, or null. The pointer leads into `dump`, so it
// is good only while that dump lives.
const nlohmann::json* findObject(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// Compares the whole text of each log entry; a line that merely contains `text` does not count.
bool logged(const nlohmann::json& dump, const std::string& text) {
  const auto& log = dump["log"];
  return std::any_of(log.begin(), log.end(), [&](const nlohmann::json& l) { return l["text"] == text; });
}

TEST(AdsFlow, RewardedVideoFromTheLoadingScenePaysFifteenDiamonds) {
  TempDir dir;
  // The times leave room on both sides: a load delay of 0.2 s ends well within the first second,
  // and 1.1 s of a 3 s ad means that it is still on screen at the "showing" dump.
  auto script = dir.write("s.json", R"([
    {"ads": {"loadDelay": 0.2, "adLength": 3}}, {"seconds": 1},
    {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, {"seconds": 1.1}, {"dump": "showing"},
    {"ad": "complete"}, {"frames": 2}, {"dump": "paid"}
  ])");
  // The store lies in a fresh folder, so the diamonds start from nothing and the 15 at the end can
  // only be this reward.
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--script", script.string()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u) << r.out;

  const auto& showing = dumps[0];
  EXPECT_EQ(showing["ads"]["onScreen"]["network"], "Vantis");
  EXPECT_EQ(showing["ads"]["reward_number"], 1);
  const auto* title = findObject(showing, "AdOverlayCanvas/Backdrop/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((*title)["text"], "Advertisement");
  EXPECT_NE(findObject(showing, "AdOverlayCanvas/Backdrop/Close"), nullptr);
  // The key may not be in the store before anything is paid, so a default of 0 stands for its
  // absence.
  EXPECT_EQ(showing["prefs"].value("InGameDiamonds", 0), 0);

  // Only two frames follow the completion, far less than the 0.2 s load delay, so no further
  // rewarded ad can be ready yet.
  const auto& paid = dumps[1];
  EXPECT_TRUE(paid["ads"]["onScreen"].is_null());
  EXPECT_EQ(findObject(paid, "AdOverlayCanvas/Backdrop/Title"), nullptr);
  EXPECT_EQ(paid["prefs"]["InGameDiamonds"], 15);
  EXPECT_EQ(paid["ads"]["reward_ready"], false);
  EXPECT_TRUE(logged(paid, "Vantis Ads Rewarded Ad Completed"));
  EXPECT_TRUE(paid["device"]["vibrations"].is_array());
}

TEST(AdsFlow, OfflineFlagShowsTheNoConnectionMessageAndTheStepBringsTheNetworkBack) {
  TempDir dir;
  auto script = dir.write("s.json", R"([
    {"seconds": 1}, {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, {"frames": 1}, {"dump": "offline"},
    {"ads": {"online": true}}, {"dump": "online"}
  ])");
  // Each flag is read back from the first dump below: the delay as 0.1, and the fill of vantis=0
  // as false for its rewarded ads.
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--ads-offline", "--ads-delay", "0.1",
                       "--ads-fill", "corvex=1,vantis=0", "--script", script.string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u) << r.out;
  EXPECT_NE(findObject(dumps[0], "AdsManager/MsgPanel/noNet"), nullptr);
  EXPECT_EQ(dumps[0]["device"]["online"], false);
  EXPECT_EQ(dumps[0]["ads"]["settings"]["fill"]["vantis"]["rewarded"], false);
  EXPECT_DOUBLE_EQ(dumps[0]["ads"]["settings"]["loadDelay"].get<double>(), 0.1);
  EXPECT_TRUE(logged(dumps[0], "Rewarded ad failed to load an ad with error : Network error: the device is offline."));
  // No frame runs between the step and this dump, so the switch must show at once.
  EXPECT_EQ(dumps[1]["device"]["online"], true);
}

// Each case runs in its own empty folder without a store, so a p.sqlite3 found afterwards means
// the run got as far as opening it.
TEST(AdsFlow, BadAdSettingsExitTwoBeforeTheStoreIsTouched) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"bad fill flag", {"--ads-fill", "corvex=sometimes"}},
      {"bad delay flag", {"--ads-delay", "-2"}},
      {"bad length flag", {"--ads-length", "0"}},
      {"bad ads step", {"--script", "ads.json"}},
      {"ad with none on screen", {"--script", "ad.json"}},
  };
  for (const auto& [name, extra] : cases) {
    TempDir dir;
    // The faulty step stands second, behind a good one, so the case also shows that the whole
    // script is checked before its first step runs.
    dir.write("ads.json", R"([{"frames": 1}, {"ads": {"fill": {"corvex": "yes"}}}])");
    dir.write("ad.json", R"([{"ad": "complete"}])");
    std::vector<std::string> args = {"--headless", "--prefs", dir.file("p.sqlite3").string()};
    // Names ending in .json are turned into paths in this case's folder; flags and plain values
    // pass through as they are.
    for (const auto& a : extra) args.push_back(a.ends_with(".json") ? dir.file(a).string() : a);
    auto r = runKelvora(args, dir);
    EXPECT_EQ(r.exitCode, 2) << name;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << name << ": " << r.err;
    // Whether an ad is on screen is known only once the game runs, so that case may have created
    // the store already and is left out of this check.
    if (name != "ad with none on screen") {
      EXPECT_FALSE(std::filesystem::exists(dir.file("p.sqlite3"))) << name;
    }
  }
}

}  // namespace
}  // namespace kelvora::testing
