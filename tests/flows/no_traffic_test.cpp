// No traffic: the game goes through every ad path (start-up and loads of both networks, the
// banner shown, hidden and destroyed, each interstitial, each rewarded video watched, skipped
// and broken, the revive, doubled-reward and unlock videos, offline and unfilled requests)
// with a guard preloaded that refuses and records every attempt to reach another machine, and
// in a network namespace with no interfaces where one can be made. Nothing may be recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

// Attempts recorded by the guard: every line but its own "loaded" lines.
std::string attempts(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("loaded ")) out += line + "\n";
  return out;
}

// Where the sandbox can make one (root, or unprivileged user namespaces), a namespace of its
// own with no interfaces but a loopback that is down.
std::vector<std::string> isolatedLauncher() {
  if (std::system("unshare -rn true >/dev/null 2>&1") == 0) return {"unshare", "-rn"};
  return {};
}

std::vector<std::pair<std::string, std::string>> guarded(const TempDir& dir) {
  return {{"LD_PRELOAD", KELVORA_NET_GUARD_SHIM},
          {"KELVORA_NET_LOG", dir.file("net.log").string()},
          // The guard loads ahead of the sanitizer runtime.
          {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
}

TEST(NoTraffic, TheGuardSeesAConnectionAttempt) {
  TempDir dir;
  const std::string cmd = "LD_PRELOAD=" + std::string(KELVORA_NET_GUARD_SHIM) + " KELVORA_NET_LOG=" +
                          dir.file("net.log").string() + " bash -c 'exec 3<>/dev/tcp/192.0.2.1/9' 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0) << "the attempt is refused";
  EXPECT_NE(readFile(dir.file("net.log")).find("connect 192.0.2.1:9"), std::string::npos) << readFile(dir.file("net.log"));
}

TEST(NoTraffic, EveryAdPathRunsWithoutAConnectionAttempt) {
  const std::string watch = R"({"seconds": 2.2})";  // the ad-about-to-show message, then the ad to its end
  // The finger dragged far to the left: the runner leaves the track and the revive panel opens.
  std::string fall = R"({"touch": {"phase": "Began", "x": 360, "y": 400}})";
  for (int i = 1; i <= 30; ++i) fall += R"(, {"touch": {"phase": "Moved", "x": )" + std::to_string(360 - 40 * i) + R"(, "y": 400}})";
  fall += R"(, {"touch": {"phase": "Ended", "x": -840, "y": 400}})";
  const std::vector<std::pair<int, std::string>> runs = {
      // The main menu: the mediator's rewarded and interstitial paths on both networks.
      {1, R"([{"ads": {"loadDelay": 0.1, "adLength": 1}}, {"seconds": 1.5},
        {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, )" + watch + R"(,
        {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, {"seconds": 1.2}, {"ad": "skip"}, {"seconds": 1},
        {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, {"seconds": 1.2}, {"ad": "fail"}, {"seconds": 1},
        {"call": "Events.UnlockOnVideo", "arg": 3}, )" + watch + R"(,
        {"call": "AdsManager.ShowCorvexRewarded"}, )" + watch + R"(,
        {"call": "AdsManager.ShowPriorityInterstitial"}, )" + watch + R"(,
        {"call": "AdsManager.ShowCorvexInterstitial"}, )" + watch + R"(,
        {"call": "AdsManager.ShowVantisInterstitialAd"}, )" + watch + R"(,
        {"call": "AdsManager.ShowCorvexBanner"}, {"frames": 30}, {"call": "AdsManager.HideCorvexBanner"},
        {"call": "AdsManager.DestroyBannerAd"}, {"call": "AdsManager.DestroyInterstitialAd"}, {"frames": 30},
        {"ads": {"fill": {"corvex": false, "vantis": false}}}, {"call": "AdsManager.WatchVideoToGetCoinsOnMain"},
        {"seconds": 1.5}, {"ads": {"online": false}}, {"call": "AdsManager.WatchVideoToGetCoinsOnMain"},
        {"seconds": 1.5}, {"ads": {"online": true, "fill": {"corvex": true, "vantis": true}}},
        {"call": "AdsManager.InitializeSDKandLoadAds"}, {"seconds": 1.5}, {"dump": "menu"}])"},
      // A level: the revive video, the doubled reward and the next song's unlock video.
      {3, R"([{"ads": {"loadDelay": 0.1, "adLength": 1}}, {"seconds": 4}, )" + fall + R"(, {"frames": 200},
        {"click": "Canvas/RevivePanel/Panel/WatchVideo"}, )" + watch + R"(,
        {"call": "TileManager.EndDance"}, {"frames": 5},
        {"call": "TileManager.WATCH_DOUBLE"}, )" + watch + R"(,
        {"call": "Common.VIDIO_UNLOCKED_ON_COMPLETE", "arg": 0}, )" + watch + R"(,
        {"pause": true}, {"pause": false}, {"dump": "level"}])"},
  };
  const auto launcher = isolatedLauncher();
  if (launcher.empty()) std::printf("no network namespace here: the guard alone watches\n");
  for (const auto& [scene, script] : runs) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    TempDir dir;
    auto r = runKelvora({"--headless", "--autoplay", "--scene", std::to_string(scene), "--prefs",
                         dir.file("p.sqlite3").string(), "--script", dir.write("s.json", script).string()},
                        dir, guarded(dir), {}, launcher);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    // The ads did come and go.
    std::map<std::string, int> lines;
    for (const auto& l : dumps[0]["log"]) ++lines[l["text"].get<std::string>()];
    EXPECT_GE(lines["Vantis Ads Rewarded Ad Completed"], scene == 1 ? 3 : 2);
    if (scene == 1) {
      EXPECT_EQ(lines["Rewarded ad full screen content closed."], 1);
      EXPECT_EQ(lines["Interstitial ad full screen content closed."], 1);
    }
    const std::string log = readFile(dir.file("net.log"));
    EXPECT_NE(log.find("kelvora"), std::string::npos) << "the guard was loaded into the game: " << log;
    EXPECT_EQ(attempts(log), "") << "connection attempts";
  }
}

}  // namespace
}  // namespace kelvora::testing
