#pragma once
// RenderCache: rendered songs and sounds kept on disk between launches, so a song renders
// once per machine. An entry is named by a hash (FNV-1a, 64 bits) of everything that
// shapes the sound: every note of the arrangement, the levels, the length, the sample
// rate and the SoundFont's path, size and modification time. Entries hold 16-bit
// samples after a small header and are written under a temporary name, then renamed,
// so a render killed half-way never leaves a broken entry behind (its temporary file is
// removed by the next render once its process is gone).
// A clip loaded from an entry, or rendered straight into a new one, keeps its samples in the
// entry's file (mapped) rather than the heap: see AudioClip::keepResident.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/arrangement.h"
#include "engine/audio/audio_clip.h"

namespace kelvora {

class RenderCache {
 public:
  // An empty folder keeps nothing: every load misses and every store fails.
  explicit RenderCache(std::filesystem::path folder);

  // The per-user cache folder of an application called `name`: the folder in the environment
  // variable `overrideVariable` when set, else $XDG_CACHE_HOME/name, else ~/.cache/name.
  static std::filesystem::path userFolder(std::string_view name, const char* overrideVariable);
  static uint64_t keyFor(const Arrangement& arrangement, const std::filesystem::path& soundFont,
                         int sampleRate);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path fileFor(uint64_t key) const;
  // An entry for `key` with the clip's frame count and channels is on disk.
  bool has(uint64_t key, const AudioClip& clip) const;
  // Streams the entry into `clip`, publishing as it reads. A clip with no samples yet keeps
  // them in the entry's file; one that has a buffer gets a copy. False (nothing published)
  // when there is no entry of the clip's size; a read that fails later finishes the
  // clip with silence and returns false.
  bool load(uint64_t key, AudioClip& clip, const std::atomic<bool>* cancel = nullptr) const;
  // Writes the clip's ready frames under `key`.
  bool store(uint64_t key, const AudioClip& clip, std::string& error) const;

  // A render written straight into the cache: begin() gives `clip` (no samples yet) a new
  // temporary entry file to hold its samples; once the render is complete, commit() gives the
  // entry its header and its name; a render that stops abandons it (the file goes, the clip
  // keeps reading what was written). begin() is false (`error` set, the clip unchanged) when
  // the folder cannot take the entry.
  struct NewEntry {
    uint64_t key = 0;
    std::filesystem::path temp;
  };
  bool begin(uint64_t key, AudioClip& clip, NewEntry& entry, std::string& error) const;
  bool commit(const NewEntry& entry, const AudioClip& clip, std::string& error) const;
  void abandon(const NewEntry& entry) const;

 private:
  // Makes the cache folder if it is not there; false with `error` set when there is none to make.
  bool makeFolder(std::string& error) const;
  std::filesystem::path tempFor(uint64_t key) const;
  // Temporary entries whose process has gone (killed mid-render): removed once per cache.
  void removeLeftovers() const;

  std::filesystem::path folder_;
  mutable std::atomic<bool> swept_{false};
};

}  // namespace kelvora
