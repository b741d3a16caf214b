// A level frame that spawns and destroys nothing makes no heap allocation: logic, physics and
// an offscreen draw alike. This executable counts every operator new of the frame's thread
// (Bullet's block pool takes its blocks from there too) while a frame runs, and on failure
// names where the allocations came from.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "content/music/song_catalogue.h"
#include "engine/core/engine.h"
#include "engine/platform/screenshot.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/renderer.h"
#include "game/player/autoplay.h"
#include "game/player/player_controller.h"
#include "game/run/player_manager.h"

// --- counting operator new ---

namespace {

constexpr int kDepth = 10;
struct Site {
  void* frames[kDepth + 2];
  int depth = 0;
};

thread_local bool tCounting = false;  // on while a counted frame runs on this thread
thread_local bool tInside = false;    // inside the counter itself (backtrace may allocate)
long gCount = 0;
std::array<Site, 256> gSites;
int gSiteCount = 0;

void noteAllocation() {
  if (!tCounting || tInside) return;
  tInside = true;
  ++gCount;
  if (gSiteCount < static_cast<int>(gSites.size())) {
    Site& s = gSites[gSiteCount++];
    s.depth = backtrace(s.frames, kDepth + 2);
  }
  tInside = false;
}

void* allocate(size_t size) {
  noteAllocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(size_t size, std::align_val_t align) {
  noteAllocation();
  const size_t a = static_cast<size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  noteAllocation();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  noteAllocation();
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

// In sanitizer builds the runtime names a code address with its function, file and line.
extern "C" void __sanitizer_symbolize_pc(void* pc, const char* fmt, char* out, size_t size) __attribute__((weak));

namespace kelvora {
namespace {

// "function file:line" where the sanitizer runtime can say, else "module+offset".
std::string describe(void* pc) {
  char text[512] = {};
  if (__sanitizer_symbolize_pc) {
    // The return address points past the call; one byte back is inside it.
    __sanitizer_symbolize_pc(static_cast<char*>(pc) - 1, "%f %s:%l", text, sizeof text);
    if (text[0]) return text;
  }
  Dl_info info{};
  if (dladdr(pc, &info) && info.dli_fname) {
    std::snprintf(text, sizeof text, "%s+0x%lx", std::filesystem::path(info.dli_fname).filename().c_str(),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pc) -
                                             reinterpret_cast<uintptr_t>(info.dli_fbase)));
    return text;
  }
  return "?";
}

// The noted call stacks, grouped and most frequent first, without the counter's own frames.
std::string describeSites(int from, int to) {
  std::map<std::vector<void*>, int> groups;
  for (int i = from; i < to; ++i) {
    const Site& s = gSites[i];
    // backtrace, noteAllocation, allocate / operator new: the call site is after them.
    std::vector<void*> key;
    for (int f = 3; f < s.depth; ++f) key.push_back(s.frames[f]);
    ++groups[key];
  }
  std::vector<std::pair<int, std::vector<void*>>> sorted;
  for (auto& [key, n] : groups) sorted.emplace_back(n, key);
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::ostringstream out;
  for (auto& [n, key] : sorted) {
    out << n << " x\n";
    for (void* pc : key) out << "    " << describe(pc) << "\n";
  }
  return out.str();
}

int longestSong() {
  const auto songs = loadSongCatalogue(defaultSongCataloguePath());
  int best = 0;
  for (const auto& s : songs)
    if (s.lengthSeconds > songs[static_cast<size_t>(best)].lengthSeconds) best = s.index;
  return best;
}

app::GameServicesOptions deviceThreadAudio() {
  app::GameServicesOptions o;
  o.offlineAudio = false;  // a sound card's thread mixes; the frame only hands sources over
  return o;
}

// "Level 1" as the game builds it, played by the autoplayer and drawn offscreen every frame.
class LevelFrames {
 public:
  LevelFrames()
      : dir_(std::filesystem::temp_directory_path() / ("kelvora-alloc-test-" + std::to_string(::getpid()))),
        prefs_(dir_ / "prefs.sqlite3"),
        runtime_(deviceThreadAudio()) {
    Engine& e = runtime_.engine;
    e.provide<PrefsStore>(&prefs_);
    prefs_.setInt("LEVEL_NUMBER", longestSong());  // a long song: the run outlasts the test
    autoplay_ = installAutoplay(e, 1);
  }
  ~LevelFrames() {
    shot_.reset();
    autoplay_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // False (with the reason) when no GL context can be made.
  bool openRenderer(std::string& why) {
    try {
      shot_ = std::make_unique<Screenshot>(runtime_.engine, 360, 640);
    } catch (const std::exception& e) {
      why = e.what();
      return false;
    }
    return true;
  }

  Engine& engine() { return runtime_.engine; }
  void frame() {
    engine().input().beginFrame();
    engine().runFrame(1.0 / 60);
    shot_->renderer().drawFrame();
  }
  // Objects created since the last call (ids are handed out in order).
  int createdObjects() {
    int created = 0, misses = 0;
    for (uint64_t id = highestId_ + 1; misses < 256; ++id) {
      if (engine().findObjectById(id)) {
        highestId_ = id;
        ++created;
        misses = 0;
      } else {
        ++misses;
      }
    }
    return created;
  }

 private:
  std::filesystem::path dir_;
  PrefsStore prefs_;
  app::GameRuntime runtime_;
  std::unique_ptr<Autoplay> autoplay_;
  std::unique_ptr<Screenshot> shot_;
  uint64_t highestId_ = 0;
};

TEST(SteadyFrames, ALevelFrameThatSpawnsNothingAllocatesNothing) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LevelFrames level;
  std::string why;
  if (!level.openRenderer(why)) GTEST_SKIP() << "no GL context: " << why;
  level.engine().startScene(3);  // "Level 1"
  // The autoplayer taps after half a second; a few seconds in, the run is under way.
  for (int i = 0; i < 60 * 4; ++i) level.frame();
  ASSERT_TRUE(PlayerManager::isGameStarted) << "the run did not start";
  level.createdObjects();

  // A frame is settled when it creates and destroys no object and the two before created
  // none (new colliders join the physics world at the next step, which a frame may not have).
  constexpr int kWanted = 600;
  int settled = 0, sinceCreation = 0, frames = 0;
  long allocations = 0;
  gSiteCount = 0;
  while (settled < kWanted && frames < 60 * 120 && !PlayerController::GameisEnded) {
    const size_t objects = level.engine().objectCount();
    const long count0 = gCount;
    const int sites0 = gSiteCount;
    tCounting = true;
    level.frame();
    tCounting = false;
    ++frames;
    const int created = level.createdObjects();
    const bool destroyed = level.engine().objectCount() < objects + static_cast<size_t>(created);
    if (created == 0 && sinceCreation >= 2 && !destroyed) {
      ++settled;
      allocations += gCount - count0;
    } else {
      gSiteCount = sites0;  // only settled frames' sites are kept
    }
    sinceCreation = created > 0 ? 0 : sinceCreation + 1;
  }
  ASSERT_GE(settled, kWanted) << "only " << settled << " settled frames in " << frames << " (the run ended?)";
  EXPECT_EQ(allocations, 0) << allocations << " heap allocations in " << settled
                            << " settled frames; where they came from:\n"
                            << describeSites(0, gSiteCount);
}

}  // namespace
}  // namespace kelvora
