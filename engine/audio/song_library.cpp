#include "engine/audio/song_library.h"

#include <malloc.h>

#include <algorithm>
#include <stdexcept>

#include "engine/audio/synth_renderer.h"
#include "engine/core/log.h"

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
  const int threads = std::clamp(options_.renderThreads, 1, 2);
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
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
    if (it != queue_.end() && it != queue_.begin()) {
      Job job = std::move(*it);
      queue_.erase(it);
      queue_.push_front(std::move(job));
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
  Job job{slotIndex, slot.clip, slot.cancel};
  if (urgent) {
    // The latest playback request goes first: it is what the player waits for.
    queue_.push_front(std::move(job));
  } else {
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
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
  for (int effect = effectCount() - 1; effect >= 0; --effect) request(effectSlot(effect), true);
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
  progress_.wait_for(lock, timeout, [&] {
    return warmThreads_ == static_cast<int>(threads_.size()) || synthBroken_.load();
  });
  warmWanted_ = false;
  return warmThreads_ == static_cast<int>(threads_.size());
}

SongLibrary::Stats SongLibrary::stats() const {
  std::lock_guard lock(mutex_);
  return {renders_.load(), cacheLoads_.load(), failures_.load(), cancelled_.load(), soundFontLoads_.load(), warmThreads_};
}

namespace {
// Gives the heap's free pages back to the system (a synthesizer let go leaves megabytes of
// them in its thread's arena).
void giveBackFreeHeap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}
}  // namespace

bool SongLibrary::ensureSynth(std::unique_ptr<SynthRenderer>& renderer) {
  if (renderer) return renderer->ok();
  if (synthBroken_.load()) return false;
  renderer = std::make_unique<SynthRenderer>(soundFont_);
  ++soundFontLoads_;
  const bool ok = renderer->ok();
  {
    std::lock_guard lock(mutex_);
    if (ok) ++warmThreads_;
    else synthBroken_ = true;  // logged by the renderer; the failed one stays, its error names the fault
  }
  progress_.notify_all();
  return ok;
}

void SongLibrary::work() {
  std::unique_ptr<SynthRenderer> renderer;  // loaded for the first render, let go when idle
  const auto letGo = [&] {
    const bool loaded = renderer && renderer->ok();
    renderer.reset();
    giveBackFreeHeap();
    if (!loaded) return;
    std::lock_guard lock(mutex_);
    --warmThreads_;
  };
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      const auto due = [&] { return stopping_ || !queue_.empty() || (warmWanted_ && !renderer); };
      if (renderer && renderer->ok() && !wake_.wait_for(lock, options_.releaseSynthAfter, due)) {
        lock.unlock();
        letGo();
        progress_.notify_all();
        continue;
      }
      wake_.wait(lock, due);
      if (stopping_) break;
      if (queue_.empty()) {
        lock.unlock();
        ensureSynth(renderer);  // warming up
        continue;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
      if (slots_[job.slot].clip == job.clip) slots_[job.slot].state = SlotState::Working;
    }
    runJob(renderer, job);
    {
      std::lock_guard lock(mutex_);
      Slot& slot = slots_[job.slot];
      if (slot.clip == job.clip) slot.state = SlotState::Done;
    }
    progress_.notify_all();
  }
  letGo();
}

void SongLibrary::runJob(std::unique_ptr<SynthRenderer>& renderer, const Job& job) {
  AudioClip& clip = *job.clip;
  if (job.cancel->load()) {
    ++cancelled_;
    clip.finish();
    return;
  }
  const Arrangement arrangement = piece(job.slot).arrange();
  const uint64_t key = RenderCache::keyFor(arrangement, soundFont_, clip.sampleRate());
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
  if (!ensureSynth(renderer)) {
    ++failures_;
    Log::error("audio: rendering '" + clip.name() + "' failed: " +
               (renderer ? renderer->error() : std::string("the SoundFont did not load")));
    clip.finish();
    return;
  }
  render(*renderer, arrangement, key, job);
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
