#pragma once
// SongLibrary: rendered music and sound clips. It is given pieces — a name, a length and a
// function that writes the arrangement — as songs (rendered only when first asked for) and
// effects (short sounds, started ahead of the songs), and owns one clip per piece, made at
// once with the piece's length. Renders run on at most two background threads and stream
// into their clips, so playback can start as soon as a clip is handed out. Synthesizers (each
// with its loaded SoundFont, about 9 MB) are shared by the threads: one is loaded for the first
// piece that must be rendered, a second only while the first is held by a long render, and
// each goes once it has had no work for a while. Effects render ahead of songs.
// With a RenderCache folder, a song renders straight into its cache entry and a cached song
// plays from its entry, so a song costs memory only for the pages around what is being played;
// effects, and everything without a cache folder, hold their samples in the heap.
// The library cancels what is still rendering and joins its threads when it goes.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/arrangement.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/render_cache.h"

namespace kelvora {

// One piece the library renders: its clip's name and exact length, and its notes.
struct LibraryPiece {
  std::string name;
  double lengthSeconds = 0;
  // Writes the whole arrangement (lasting lengthSeconds); called on a render thread, once
  // per render, so it must not touch the game's state.
  std::function<Arrangement()> arrange;
};

struct SongLibraryOptions {
  std::filesystem::path soundFont;    // empty: SynthRenderer::defaultSoundFont()
  std::filesystem::path cacheFolder;  // where renders are kept; empty: no render cache
  bool useCache = true;              // off, or no folder: every piece renders
  int renderThreads = 2;              // 1 or 2; also the most synthesizers loaded at once
  int residentSongs = 4;              // rendered songs kept while nothing plays them (heap clips: up to 32 MB each)
  // How long an idle synthesizer (with its SoundFont) is kept after its last render.
  std::chrono::milliseconds releaseSynthAfter{2000};
};

class SongLibrary {
 public:
  struct Stats {
    int renders = 0;     // finished synth renders
    int cacheLoads = 0;  // clips filled from the cache
    int failures = 0;
    int cancelled = 0;
    int soundFontLoads = 0;  // synthesizers made (each loads the SoundFont)
    int synthsLoaded = 0;    // synthesizers alive now
  };

  SongLibrary(std::vector<LibraryPiece> songs, std::vector<LibraryPiece> effects, SongLibraryOptions options = {});
  ~SongLibrary();
  SongLibrary(const SongLibrary&) = delete;
  SongLibrary& operator=(const SongLibrary&) = delete;

  int songCount() const { return static_cast<int>(songs_.size()); }
  double songLength(int index) const { return song(index).lengthSeconds; }  // throws std::out_of_range

  // The clip of song `index`, for playback: starts its render (ahead of any prepareSong)
  // unless it is rendered or on its way. Playing it at once is fine: a source waits,
  // silent, at frames not yet rendered.
  std::shared_ptr<AudioClip> songClip(int index);
  // The song's clip (its length is known) without starting anything.
  std::shared_ptr<AudioClip> peekSongClip(int index) const;
  // Renders a song in the background, behind playback requests.
  void prepareSong(int index);
  // Stops a song's render. A clip already handed out ends silent from where the render
  // stopped; the next songClip() starts over with a new clip.
  void cancelRender(int index);

  int effectCount() const { return static_cast<int>(effects_.size()); }
  // The clip of effect `index`, rendered on first use. Throws std::out_of_range.
  std::shared_ptr<AudioClip> effectClip(int index);
  // Starts every effect, ahead of any song.
  void prepareEffects();

  // Waits until `clip` is complete; false on time-out.
  bool waitUntilComplete(const std::shared_ptr<AudioClip>& clip, std::chrono::milliseconds timeout) const;
  // Has every render thread load its SoundFont (so a render timed next leaves the load out)
  // and waits until they have; false on time-out or when the SoundFont is missing or broken.
  // Threads still let it go after releaseSynthAfter without work.
  bool waitUntilWarm(std::chrono::milliseconds timeout);

  Stats stats() const;
  const std::filesystem::path& soundFont() const { return soundFont_; }
  const RenderCache& cache() const { return cache_; }

 private:
  enum class SlotState { Idle, Queued, Working, Done };
  struct Slot {
    std::shared_ptr<AudioClip> clip;
    SlotState state = SlotState::Idle;
    std::shared_ptr<std::atomic<bool>> cancel;
    uint64_t lastUse = 0;
  };
  struct Job {
    int slot;
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<std::atomic<bool>> cancel;
  };

  const LibraryPiece& song(int index) const;  // throws std::out_of_range
  const LibraryPiece& piece(int slot) const;
  bool cached() const { return options_.useCache && !options_.cacheFolder.empty(); }
  int effectSlot(int effect) const { return songCount() + effect; }
  std::shared_ptr<AudioClip> freshClip(int slot) const;
  // Queues slot's render (locked). Urgent jobs go to the front.
  void request(int slot, bool urgent);
  void trimResident();  // locked
  void work();
  void enqueue(Job job, bool urgent);  // locked
  // An idle synthesizer, or a new one (see the header comment), waiting for one when needed;
  // `fresh`: always a new one, unless there is one per thread already. Null when the SoundFont
  // does not load or the library stops.
  std::unique_ptr<class SynthRenderer> acquireSynth(bool shortJob, bool fresh = false);
  void returnSynth(std::unique_ptr<class SynthRenderer> synth, bool shortJob);
  void runJob(const Job& job);
  void render(class SynthRenderer& renderer, const Arrangement& arrangement, uint64_t key, const Job& job);

  std::vector<LibraryPiece> songs_;
  std::vector<LibraryPiece> effects_;
  SongLibraryOptions options_;
  std::filesystem::path soundFont_;
  bool soundFontFound_ = false;
  RenderCache cache_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable progress_;
  std::vector<Slot> slots_;
  std::deque<Job> queue_;
  uint64_t useCounter_ = 0;
  bool stopping_ = false;
  struct IdleSynth {
    std::unique_ptr<class SynthRenderer> synth;
    std::chrono::steady_clock::time_point since;
  };
  std::vector<IdleSynth> idleSynths_;
  int synthsMade_ = 0;          // loading, rendering or idle
  int busyShort_ = 0;           // of those, loading or rendering for an effect
  int busyLong_ = 0;            // loading or rendering for a song
  uint64_t nextTicket_ = 0;     // threads asking for a synthesizer are served in turn
  uint64_t servedTicket_ = 0;
  bool warmWanted_ = false;     // waitUntilWarm asks for one synthesizer per thread
  bool synthBroken_ = false;    // the SoundFont failed to load once: not tried again
  std::string synthError_;      // why
  std::vector<std::thread> threads_;
  int threadCount_ = 0;  // set before the threads start (they read it, not threads_)

  std::atomic<int> renders_{0}, cacheLoads_{0}, failures_{0}, cancelled_{0}, soundFontLoads_{0};
};

}  // namespace kelvora
