#include "engine/audio/song_library.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/synth_renderer.h"
#include "engine/core/log.h"
#include "engine/core/system_heap.h"

namespace kelvora {

SongLibrary::SongLibrary(std::vector<LibraryPiece> songs, std::vector<LibraryPiece> effects, SongLibraryOptions options)
    : songs_(std::move(songs)), effects_(std::move(effects)), options_(std::move(options)),
      soundFont_(options_.soundFont.empty() ? SynthRenderer::defaultSoundFont() : options_.soundFont),
      cache_(options_.cacheFolder) {
  slots_.resize(songs_.size() + effects_.size());
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) slots_[i].clip = freshClip(i);

  std::error_code ec;
  soundFontFound_ = !soundFont_.empty() && std::filesystem::is_regular_file(soundFont_, ec);
  if (!soundFontFound_) {
    Log::error("audio: no SoundFont at '" + soundFont_.string() + "': music and sounds stay silent");
    return;
  }
  threadCount_ = std::clamp(options_.renderThreads, 1, 2);
  for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { work(); });
}

SongLibrary::~SongLibrary() {
  std::deque<Job> left;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Slot& slot : slots_)
      if (slot.cancel) slot.cancel->store(true);
    left.swap(queue_);
  }
  wake_.notify_all();
  progress_.notify_all();  // a thread waiting for a synthesizer
  for (std::thread& t : threads_) t.join();
  // Nobody will render what was still queued: let its holders run to the end in silence.
  for (Job& job : left) job.clip->finish();
}

const LibraryPiece& SongLibrary::song(int index) const {
  if (index < 0 || index >= songCount())
    throw std::out_of_range("song index " + std::to_string(index) + " (0.." + std::to_string(songCount() - 1) + ")");
  return songs_[index];
}

const LibraryPiece& SongLibrary::piece(int slot) const {
  return slot < songCount() ? songs_[slot] : effects_[slot - songCount()];
}

std::shared_ptr<AudioClip> SongLibrary::freshClip(int slot) const {
  const LibraryPiece& p = piece(slot);
  return AudioClip::withLength(p.name, p.lengthSeconds);
}

void SongLibrary::request(int slotIndex, bool urgent) {
  Slot& slot = slots_[slotIndex];
  slot.lastUse = ++useCounter_;
  if (slot.state == SlotState::Queued && urgent) {
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.slot == slotIndex; });
    if (it != queue_.end()) {
      Job job = std::move(*it);
      queue_.erase(it);
      enqueue(std::move(job), true);
    }
    return;
  }
  if (slot.state != SlotState::Idle) return;
  if (!soundFontFound_) {
    slot.clip->finish();  // silent, but it plays to its end
    slot.state = SlotState::Done;
    return;
  }
  slot.cancel = std::make_shared<std::atomic<bool>>(false);
  slot.state = SlotState::Queued;
  enqueue({slotIndex, slot.clip, slot.cancel}, urgent);
  wake_.notify_one();
}

void SongLibrary::enqueue(Job job, bool urgent) {
  // Effects first (a few short sounds, done in moments, so one synthesizer can take them and
  // then the song); among songs, the latest playback request first: it is what the player
  // waits for.
  const auto firstSong = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.slot < songCount(); });
  if (job.slot >= songCount() || urgent) {
    queue_.insert(firstSong, std::move(job));
  } else {
    queue_.push_back(std::move(job));
  }
}

void SongLibrary::trimResident() {
  std::vector<int> done;
  for (int i = 0; i < songCount(); ++i)
    if (slots_[i].state == SlotState::Done) done.push_back(i);
  if (static_cast<int>(done.size()) <= options_.residentSongs) return;
  std::sort(done.begin(), done.end(), [&](int a, int b) { return slots_[a].lastUse < slots_[b].lastUse; });
  int excess = static_cast<int>(done.size()) - options_.residentSongs;
  for (int i : done) {
    if (excess == 0) break;
    // Only the library holds it, so no source can be reading it: let it go.
    if (slots_[i].clip.use_count() == 1) {
      slots_[i].clip = freshClip(i);
      slots_[i].state = SlotState::Idle;
      --excess;
    }
  }
}

std::shared_ptr<AudioClip> SongLibrary::songClip(int index) {
  song(index);
  std::lock_guard lock(mutex_);
  request(index, true);
  trimResident();
  return slots_[index].clip;
}

std::shared_ptr<AudioClip> SongLibrary::peekSongClip(int index) const {
  song(index);
  std::lock_guard lock(mutex_);
  return slots_[index].clip;
}

void SongLibrary::prepareSong(int index) {
  song(index);
  std::lock_guard lock(mutex_);
  request(index, false);
}

void SongLibrary::cancelRender(int index) {
  song(index);
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[index];
  if (slot.state != SlotState::Queued && slot.state != SlotState::Working) return;
  slot.cancel->store(true);
  slot.clip = freshClip(index);
  slot.state = SlotState::Idle;
}

std::shared_ptr<AudioClip> SongLibrary::effectClip(int index) {
  if (index < 0 || index >= effectCount())
    throw std::out_of_range("effect " + std::to_string(index) + " (0.." + std::to_string(effectCount() - 1) + ")");
  std::lock_guard lock(mutex_);
  request(effectSlot(index), true);
  return slots_[effectSlot(index)].clip;
}

void SongLibrary::prepareEffects() {
  std::lock_guard lock(mutex_);
  for (int effect = 0; effect < effectCount(); ++effect) request(effectSlot(effect), true);
}

bool SongLibrary::waitUntilComplete(const std::shared_ptr<AudioClip>& clip,
                                    std::chrono::milliseconds timeout) const {
  if (!clip) return false;
  std::unique_lock lock(mutex_);
  return progress_.wait_for(lock, timeout, [&] { return clip->complete(); });
}

bool SongLibrary::waitUntilWarm(std::chrono::milliseconds timeout) {
  if (!soundFontFound_) return false;
  std::unique_lock lock(mutex_);
  warmWanted_ = true;
  wake_.notify_all();
  const auto warm = [&] { return static_cast<int>(idleSynths_.size()) == threadCount_; };
  progress_.wait_for(lock, timeout, [&] { return warm() || synthBroken_; });
  warmWanted_ = false;
  return warm();
}

SongLibrary::Stats SongLibrary::stats() const {
  std::lock_guard lock(mutex_);
  return {renders_.load(), cacheLoads_.load(), failures_.load(), cancelled_.load(), soundFontLoads_.load(),
          synthsMade_};
}


std::unique_ptr<SynthRenderer> SongLibrary::acquireSynth(bool shortJob, bool fresh) {
  std::unique_lock lock(mutex_);
  // Threads are served in turn, so a synthesizer coming back goes to the one that waited first.
  const uint64_t ticket = fresh ? 0 : nextTicket_++;
  for (;;) {
    if (synthBroken_ || stopping_) return nullptr;
    if (fresh) {
      if (synthsMade_ >= threadCount_) return nullptr;
      break;
    }
    if (ticket == servedTicket_) {
      if (!idleSynths_.empty()) {
        auto synth = std::move(idleSynths_.back().synth);
        idleSynths_.pop_back();
        ++(shortJob ? busyShort_ : busyLong_);
        ++servedTicket_;
        lock.unlock();
        progress_.notify_all();
        return synth;
      }
      // None idle, so every synthesizer made is loading or rendering. Another is made only
      // while each of them is held by a long render: a short one gives its synthesizer back soon.
      if (synthsMade_ == 0 || (synthsMade_ < threadCount_ && busyShort_ == 0)) {
        ++servedTicket_;
        progress_.notify_all();
        break;
      }
    }
    progress_.wait(lock);
  }
  ++synthsMade_;
  ++(shortJob ? busyShort_ : busyLong_);
  lock.unlock();
  auto synth = std::make_unique<SynthRenderer>(soundFont_);
  ++soundFontLoads_;
  if (synth->ok()) return synth;
  lock.lock();
  synthBroken_ = true;  // logged by the renderer; not tried again
  --synthsMade_;
  --(shortJob ? busyShort_ : busyLong_);
  synthError_ = synth->error();
  lock.unlock();
  progress_.notify_all();
  return nullptr;
}

void SongLibrary::returnSynth(std::unique_ptr<SynthRenderer> synth, bool shortJob) {
  {
    std::lock_guard lock(mutex_);
    --(shortJob ? busyShort_ : busyLong_);
    idleSynths_.push_back({std::move(synth), std::chrono::steady_clock::now()});
  }
  progress_.notify_all();
  wake_.notify_all();  // a waiting thread may let it go later
}

void SongLibrary::work() {
  for (;;) {
    Job job;
    std::vector<IdleSynth> expired;
    {
      std::unique_lock lock(mutex_);
      const auto due = [&] { return stopping_ || !queue_.empty() || (warmWanted_ && synthsMade_ < threadCount_); };
      if (!idleSynths_.empty()) {
        wake_.wait_for(lock, options_.releaseSynthAfter, due);
      } else {
        wake_.wait(lock, due);
      }
      // Synthesizers idle for releaseSynthAfter go (with their SoundFont and voices).
      const auto now = std::chrono::steady_clock::now();
      for (auto it = idleSynths_.begin(); it != idleSynths_.end();) {
        if (!warmWanted_ && now - it->since >= options_.releaseSynthAfter) {
          expired.push_back(std::move(*it));
          it = idleSynths_.erase(it);
          --synthsMade_;
        } else {
          ++it;
        }
      }
      if (stopping_) break;
      if (queue_.empty()) {
        if (warmWanted_ && synthsMade_ < threadCount_) {
          lock.unlock();
          expired.clear();
          if (auto synth = acquireSynth(false, true)) returnSynth(std::move(synth), false);
          continue;
        }
      } else {
        job = std::move(queue_.front());
        queue_.pop_front();
        if (slots_[job.slot].clip == job.clip) slots_[job.slot].state = SlotState::Working;
      }
    }
    if (!expired.empty()) {
      expired.clear();
      SystemHeap::giveBackFreePages();  // a synthesizer leaves megabytes free in its thread's arena
      progress_.notify_all();
    }
    if (!job.clip) continue;
    runJob(job);
    {
      std::lock_guard lock(mutex_);
      Slot& slot = slots_[job.slot];
      if (slot.clip == job.clip) slot.state = SlotState::Done;
    }
    progress_.notify_all();
  }
}

void SongLibrary::runJob(const Job& job) {
  AudioClip& clip = *job.clip;
  if (job.cancel->load()) {
    ++cancelled_;
    clip.finish();
    return;
  }
  const Arrangement arrangement = piece(job.slot).arrange();
  const uint64_t key = RenderCache::keyFor(arrangement, soundFont_, clip.sampleRate());
  // Effects (a few hundred kB in all) stay in the heap: they start at any moment on the audio
  // thread, which must never wait for a page to come back from the disk. Songs play from
  // their files, read ahead of the play head.
  if (job.slot >= songCount()) clip.writableSamples();
  if (cached() && cache_.load(key, clip, job.cancel.get())) {
    ++cacheLoads_;
    return;
  }
  if (job.cancel->load()) {
    ++cancelled_;
    clip.finish();
    return;
  }
  if (clip.framesReady() > 0) {
    // A cache entry broke half-way (already logged) and the clip finished silent.
    ++failures_;
    return;
  }
  const bool shortJob = job.slot >= songCount();
  auto synth = acquireSynth(shortJob);
  if (!synth) {
    if (job.cancel->load()) {
      ++cancelled_;
    } else {
      ++failures_;
      std::lock_guard lock(mutex_);
      Log::error("audio: rendering '" + clip.name() + "' failed: " + synthError_);
    }
    clip.finish();
    return;
  }
  render(*synth, arrangement, key, job);
  returnSynth(std::move(synth), shortJob);
}

void SongLibrary::render(SynthRenderer& renderer, const Arrangement& arrangement, uint64_t key, const Job& job) {
  AudioClip& clip = *job.clip;
  // Straight into a new cache entry when there is a cache (the clip then plays from the file);
  // else into the heap, and a cache that could not take the entry says so on the store.
  RenderCache::NewEntry entry;
  std::string error;
  const bool intoCache = cached() && !clip.samples() && cache_.begin(key, clip, entry, error);
  switch (renderer.render(arrangement, clip, job.cancel.get())) {
    case SynthRenderer::Result::Done:
      ++renders_;
      if (intoCache ? !cache_.commit(entry, clip, error) : cached() && !cache_.store(key, clip, error))
        Log::error("audio: " + error);
      return;
    case SynthRenderer::Result::Cancelled:
      ++cancelled_;
      break;
    case SynthRenderer::Result::Failed:
      ++failures_;
      Log::error("audio: rendering '" + clip.name() + "' failed: " + renderer.error());
      break;
  }
  if (intoCache) cache_.abandon(entry);
  clip.finish();
}

}  // namespace kelvora
