// kelvora_soak: many autoplayed levels in a row in one process, the way the binary wires a
// headless launch (app/session.h), with falls, revives by video, refused revives, skipped
// videos, the doubled reward, retries, the way home and the next-song panel, so every scene
// change and result path comes round again and again. Built with the sanitizers (the dev
// build) it is the soak of `make soak`: any sanitizer report ends the process with its
// report; a flow that stops moving is a failure naming the level and what was on screen.
//
// After each level it prints one line of memory: the live heap (under the sanitizers, their
// allocator's live bytes, which leave out the freed blocks the sanitizer holds back on purpose;
// otherwise the C library's bytes in use), the part of it that is rendered music (the song library keeps a
// few songs, about 22 to 64 MB each, so it rises and falls with which songs those are) and the
// rest.
// At the end it compares the rest over the last levels with that over the early ones and fails
// when it grew, and fails when the songs held ever pass their bound.
//
//   kelvora_soak [--levels N] [--seed N] [--memory-log FILE] [--max-growth-mb MB]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "engine/audio/audio_clip.h"
#include "content/music/song_catalogue.h"
#include "engine/ads/ad_driver_steps.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/platform/headless_backend.h"
#include "engine/ui/ui_pointer_system.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"
#include "game/state/game_classes.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (its header ships with clang only).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define KELVORA_SOAK_ASAN 1
#endif

// The offscreen GL library's thread-local storage confuses the leak checker at exit (see
// tests/support/test_main.cpp); the soak opens no GL, but keeps the same setting.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace kelvora::soak {
namespace {

namespace fs = std::filesystem;

class Stuck : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

double residentMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Rendered music in memory: every clip's samples (songs, and the few short effects).
double songsMb() { return static_cast<double>(AudioClip::bytesInMemory()) / (1024.0 * 1024.0); }

double heapMb() {
#ifdef KELVORA_SOAK_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
  const struct mallinfo2 m = mallinfo2();  // bytes in use: the arenas' and the mapped blocks'
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#endif
}

// How a level ends, in turn.
enum class Plan { Complete, ReviveAndDouble, Refuse, SkipTheVideo, NextSong };
const char* planName(Plan p) {
  switch (p) {
    case Plan::Complete: return "complete, no thanks, home";
    case Plan::ReviveAndDouble: return "fall, revive by video, complete, 2x, retry";
    case Plan::Refuse: return "fall, no thanks, home";
    case Plan::SkipTheVideo: return "fall, skip the video, retry";
    case Plan::NextSong: return "complete, no thanks, next song";
  }
  return "?";
}

class LevelSoak {
 public:
  LevelSoak(app::Session& session, DriverScript& driver, std::vector<SongInfo> songs)
      : s_(session), e_(session.engine()), driver_(driver), songs_(std::move(songs)) {}

  void level(int n, Plan plan) {
    level_ = n;
    plan_ = plan;
    if (e_.scenes().activeIndex() < 2) startFromTheMenu(n);
    waitUntil([] { return PlayerManager::isGameStarted; }, 30, "the run to start");
    seconds(5 + n % 7);
    switch (plan) {
      case Plan::Complete:
      case Plan::NextSong:
        completeAndLeave(plan == Plan::NextSong);
        break;
      case Plan::ReviveAndDouble:
        if (!fall()) return completeAndLeave(false);
        click("Canvas/RevivePanel/Panel/WatchVideo");
        watchAd(AdOutcome::Completed);
        completeAndDouble();
        break;
      case Plan::Refuse:
        if (!fall()) return completeAndLeave(false);
        click("Canvas/RevivePanel/Panel/NoThanks");
        waitFor("Canvas/GameOverPanel/AfterRow/Home", 30);
        step({{"pause", true}});
        frames(3);
        step({{"pause", false}});
        click("Canvas/GameOverPanel/AfterRow/Home");
        waitUntil([this] { return e_.scenes().activeIndex() == 1; }, 30, "the main menu");
        break;
      case Plan::SkipTheVideo:
        if (!fall()) return completeAndLeave(false);
        click("Canvas/RevivePanel/Panel/WatchVideo");
        watchAd(AdOutcome::Skipped);
        // No reward: the offer runs out (or is refused once the panel is back).
        waitUntil([this] { return active("Canvas/GameOverPanel/AfterRow/Retry") || active("Canvas/RevivePanel/Panel/NoThanks"); },
                  30, "the game over or the revive panel");
        if (active("Canvas/RevivePanel/Panel/NoThanks")) click("Canvas/RevivePanel/Panel/NoThanks");
        waitFor("Canvas/GameOverPanel/AfterRow/Retry", 30);
        retry("Canvas/GameOverPanel/AfterRow/Retry");
        break;
    }
  }

 private:
  // Song n % 30 (every song is unlocked), through the operations its Play button calls.
  void startFromTheMenu(int n) {
    waitUntil([this] { return e_.scenes().activeIndex() == 1 && e_.findFirstByClass("Events"); }, 30, "the main menu");
    frames(5);
    const SongInfo& song = songs_[static_cast<size_t>(n) % songs_.size()];
    step({{"call", "Events.Level_Number"}, {"arg", song.index}});
    step({{"call", song.tag == "christmas" ? "Events.LoadChristmasScene" : "Events.LoadCurrentSongsScene"}});
    waitUntil([this] { return e_.scenes().activeIndex() >= 2; }, 30, "the level scene");
  }

  void completeAndLeave(bool nextSong) {
    waitFor("Canvas/LevelComplete/NoThanks", songSeconds() + 60);
    frames(30);
    click("Canvas/LevelComplete/NoThanks");
    if (nextSong) {
      waitFor("Canvas/NextSongPanel", 30);
      frames(10);
      for (int cell = 0; cell < 30; ++cell) {
        const std::string play = "Canvas/NextSongPanel/Cell" + std::to_string(cell) + "/Play";
        if (!active(play)) continue;
        // From a song stage (not a "Level k" scene) the loader goes back to the menu.
        retry(play, true);
        return;
      }
    }
    waitFor("Canvas/LevelComplete/AfterRow/Home", 30);
    click("Canvas/LevelComplete/AfterRow/Home");
    waitUntil([this] { return e_.scenes().activeIndex() == 1; }, 30, "the main menu");
  }

  void completeAndDouble() {
    waitFor("Canvas/LevelComplete/Get2x", songSeconds() + 60);
    frames(30);
    click("Canvas/LevelComplete/Get2x");
    watchAd(AdOutcome::Completed);
    waitFor("Canvas/LevelComplete/AfterRow/Retry", 30);
    retry("Canvas/LevelComplete/AfterRow/Retry");
  }

  // Clicks a button that loads a level and waits for the new level's runner.
  void retry(const std::string& button, bool orTheMenu = false) {
    const Object* player = e_.find("Player");
    const uint64_t before = player ? player->id() : 0;
    frames(60);  // the result screens' next songs fade in over the buttons first
    click(button);
    waitUntil([&] {
      const Object* now = e_.find("Player");
      return (now && now->id() != before) || (orTheMenu && e_.scenes().activeIndex() == 1);
    }, 30, "a new level after " + button);
  }

  // Drags the finger far to one side, again and again until the runner leaves the track (where
  // the track runs between walls it cannot). False when it never fell.
  bool fall() {
    for (int attempt = 0; attempt < 16 && !active("Canvas/RevivePanel"); ++attempt) {
      const float dir = attempt % 2 == 0 ? -1.0f : 1.0f;
      float x = 360;
      step({{"touch", {{"phase", "Began"}, {"x", x}, {"y", 400}}}});
      for (int i = 0; i < 30; ++i) {
        x += dir * 40;
        step({{"touch", {{"phase", "Moved"}, {"x", x}, {"y", 400}}}});
      }
      step({{"touch", {{"phase", "Ended"}, {"x", x}, {"y", 400}}}});
      for (int i = 0; i < 120 && !active("Canvas/RevivePanel"); ++i) frames(1);
      if (active("Canvas/LevelComplete")) return false;
    }
    if (!active("Canvas/RevivePanel")) return false;
    waitFor("Canvas/RevivePanel/Panel/WatchVideo", 10);
    frames(20);
    ++falls_;
    return true;
  }

  void watchAd(AdOutcome outcome) {
    waitUntil([this] { return s_.ads.adOnScreen(); }, 20, "the video");
    frames(20);
    s_.ads.resolve(outcome);
    frames(5);
  }

  double songSeconds() const {
    return songs_[static_cast<size_t>(level_) % songs_.size()].lengthSeconds + 30;
  }

  bool active(const std::string& path) const {
    const Object* o = e_.find(path);
    return o && o->activeInHierarchy();
  }

  void step(nlohmann::json step) { driver_.run(nlohmann::json::array({std::move(step)})); }
  void click(const std::string& path) { step({{"click", path}}); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) driver_.runFrame();
  }
  void seconds(double s) { frames(static_cast<int>(s * 60)); }

  void waitFor(const std::string& path, double maxSeconds) {
    waitUntil([&] { return active(path); }, maxSeconds, path);
  }
  // Runs frames until `done`; a full-screen ad that nobody asked for ends by itself meanwhile.
  void waitUntil(const std::function<bool()>& done, double maxSeconds, const std::string& what) {
    for (int frame = 0; !done(); ++frame) {
      if (frame > maxSeconds * 60) throw Stuck(stuckLine(what));
      driver_.runFrame();
    }
  }

  std::string stuckLine(const std::string& what) {
    std::string flags;
    const nlohmann::json statics = e_.dump("stuck")["statics"];
    for (auto it = statics.begin(); it != statics.end(); ++it)
      if (it.value() != nlohmann::json(false) && it.value() != nlohmann::json(0)) flags += " " + it.key() + "=" + it.value().dump();
    std::string line = "level " + std::to_string(level_ + 1) + " (" + planName(plan_) + "): no " + what + " in scene " +
                       std::to_string(e_.scenes().activeIndex()) + "; active panels:";
    for (const char* p : {"Canvas/RevivePanel", "Canvas/LevelComplete", "Canvas/GameOverPanel", "Canvas/NextSongPanel",
                          "Canvas/PauseMenu", "Canvas/Main"})
      if (active(p)) line += std::string(" ") + p;
    if (s_.ads.adOnScreen()) line += " (an ad is on screen)";
    line += "; time scale " + std::to_string(e_.time().timeScale());
    line += std::string("; started ") + (PlayerManager::isGameStarted ? "yes" : "no") + ", fallen " +
            (PlayerController::GameisEnded ? "yes" : "no");
    if (const Object* player = e_.find("Player"))
      line += ", runner at x " + std::to_string(player->position().x) + " z " + std::to_string(player->position().z);
    line += "; run flags set:" + flags;
    return line;
  }

  app::Session& s_;
  Engine& e_;
  DriverScript& driver_;
  std::vector<SongInfo> songs_;
  int level_ = 0;
  Plan plan_ = Plan::Complete;
  int falls_ = 0;

 public:
  int falls() const { return falls_; }
};

struct Args {
  int levels = 100;
  uint64_t seed = 1;
  std::string memoryLog;
  double maxGrowthMb = 10;
};

Args parseArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--levels") a.levels = std::atoi(argv[i + 1]);
    else if (flag == "--seed") a.seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--memory-log") a.memoryLog = argv[i + 1];
    else if (flag == "--max-growth-mb") a.maxGrowthMb = std::atof(argv[i + 1]);
    else throw std::invalid_argument("unknown flag " + flag);
  }
  return a;
}

int run(int argc, char** argv) {
  const Args args = parseArgs(argc, argv);
  Log::setEcho(false);
  Operations::setBindFailure(BindFailure::Exit);
  registerGameClasses();

  const fs::path folder = fs::temp_directory_path() / ("kelvora-soak-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  app::LaunchOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seed = args.seed;
  options.prefs = (folder / "prefs.sqlite3").string();
  options.ads.loadDelay = 0.2;
  options.ads.adLength = 1.5;
  const auto songs = loadSongCatalogue(defaultSongCataloguePath());
  {
    PrefsStore store(options.prefs);
    for (const auto& song : songs) store.setInt("LevelUnlocked" + std::to_string(song.index), song.index);
  }

  std::ofstream memoryLog;
  if (!args.memoryLog.empty()) memoryLog.open(args.memoryLog);
  std::vector<double> rest;
  double songsPeak = 0;
  int exit = 0;
  {
    app::Session session(options);
    std::ostringstream dumps;
    HeadlessBackend backend(session.engine(), dumps);
    installUiDriverSteps(backend.driver(), session.engine());
    installAdDriverSteps(backend.driver(), session.ads);
    session.engine().startScene(1);
    LevelSoak soak(session, backend.driver(), songs);
    const Plan plans[] = {Plan::Complete, Plan::ReviveAndDouble, Plan::Refuse, Plan::SkipTheVideo, Plan::NextSong};
    try {
      for (int n = 0; n < args.levels; ++n) {
        soak.level(n, plans[n % 5]);
        Log::takeLines();  // nobody dumps: the log would only grow
        const double heap = heapMb(), songs = songsMb();
        rest.push_back(heap - songs);
        songsPeak = std::max(songsPeak, songs);
        char line[220];
        std::snprintf(line, sizeof line,
                      "level %3d  scene %2d  heap %7.1f MB = songs %6.1f + rest %6.1f  resident %7.1f MB  objects %5zu  (%s)", n + 1,
                      session.engine().scenes().activeIndex(), heap, songs, rest.back(), residentMb(),
                      session.engine().objectCount(),
                      planName(plans[n % 5]));
        std::cout << line << std::endl;
        if (memoryLog) memoryLog << line << std::endl;
      }
      std::printf("%d levels, %d falls (the rest of the fall plans found walls and completed)\n", args.levels, soak.falls());
    } catch (const std::exception& e) {
      std::cerr << "kelvora_soak: " << e.what() << std::endl;
      exit = 1;
    }
  }
  fs::remove_all(folder);
  // Flat: the mean of the last tenth of the levels against that of the second tenth (the
  // first fills caches: rendered songs, glyphs, pools).
  if (exit == 0 && rest.size() >= 20) {
    const size_t tenth = rest.size() / 10;
    auto mean = [&](size_t from) {
      double sum = 0;
      for (size_t i = from; i < from + tenth; ++i) sum += rest[i];
      return sum / static_cast<double>(tenth);
    };
    const double early = mean(tenth), late = mean(rest.size() - tenth);
    std::printf("heap without songs: %.1f MB over levels %zu-%zu, %.1f MB over the last %zu; songs held at most %.1f MB\n",
                early, tenth + 1, 2 * tenth, late, tenth, songsPeak);
    if (late - early > args.maxGrowthMb) {
      std::fprintf(stderr, "kelvora_soak: the heap without songs grew by %.1f MB (allowed %.1f)\n", late - early,
                   args.maxGrowthMb);
      exit = 1;
    }
    // The library keeps residentSongs (4) idle renders beside the menu's and the level's song.
    if (songsPeak > 6 * 64) {
      std::fprintf(stderr, "kelvora_soak: %.1f MB of rendered songs were held at once\n", songsPeak);
      exit = 1;
    }
  }
  return exit;
}

}  // namespace
}  // namespace kelvora::soak

int main(int argc, char** argv) {
  try {
    return kelvora::soak::run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvora_soak: %s\n", e.what());
    return 2;
  }
}
