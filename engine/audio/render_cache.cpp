/*
 * Keeps rendered 16-bit audio in files named by a hash of the render's inputs, and fills clips
 * from them. An entry is written in one of two ways: store() copies a finished clip out, while
 * begin() maps a temporary file into the clip, the renderer fills it, and commit() or abandon()
 * ends it. Both ways end with a rename, so a file under its final name has had its header written.
 * Reading goes through has(), which compares size and header with the clip before load() touches
 * the samples.
 */
#include "engine/audio/render_cache.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace kelvora {

namespace {

// Bump when the renderer's sound changes, so old entries are not reused.
constexpr uint64_t kRenderVersion = 3;
constexpr char kMagic[8] = {'K', 'V', 'R', 'E', 'N', 'D', '0', '1'};
// Magic 8, key 8, frames 8, channels 4 and sample rate 4 bytes make 32. putHeader() and
// readHeader() must agree on these offsets, and the samples start right after them.
constexpr size_t kHeaderBytes = 32;
// load() counts this in frames and store() in single samples, so for a stereo clip they move
// 131072 and 65536 bytes at a time.
constexpr int64_t kChunkFrames = 32768;

// The result depends on the order of the bytes fed in, so reordering the calls in keyFor() changes
// every key and orphans the entries on disk.
struct Fnv1a {
  uint64_t hash = 0xCBF29CE484222325ull;
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash ^= p[i];
      hash *= 0x100000001B3ull;
    }
  }
  // Widening to 64 bits gives each value the same 8 bytes, whatever type the caller had.
  void number(int64_t v) { bytes(&v, sizeof v); }
};

struct Header {
  uint64_t key = 0;
  uint64_t frames = 0;
  uint32_t channels = 0;
  uint32_t sampleRate = 0;
};

// Fields are copied one by one in the machine's own byte order, so padding in Header never reaches
// the file.
void putHeader(char* out, const Header& h) {
  std::memcpy(out, kMagic, 8);
  std::memcpy(out + 8, &h.key, 8);
  std::memcpy(out + 16, &h.frames, 8);
  std::memcpy(out + 24, &h.channels, 4);
  std::memcpy(out + 28, &h.sampleRate, 4);
}

bool readHeader(std::ifstream& in, Header& h) {
  char raw[kHeaderBytes];
  if (!in.read(raw, kHeaderBytes) || std::memcmp(raw, kMagic, 8) != 0) return false;
  std::memcpy(&h.key, raw + 8, 8);
  std::memcpy(&h.frames, raw + 16, 8);
  std::memcpy(&h.channels, raw + 24, 4);
  std::memcpy(&h.sampleRate, raw + 28, 4);
  return true;
}

}  // namespace

RenderCache::RenderCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path RenderCache::userFolder(std::string_view name, const char* overrideVariable) {
  // A variable that is set but empty counts as unset, here and in the two steps below.
  if (const char* dir = overrideVariable ? std::getenv(overrideVariable) : nullptr; dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / name;
  return std::filesystem::temp_directory_path() / (std::string(name) + "-cache");
}

uint64_t RenderCache::keyFor(const Arrangement& arrangement, const std::filesystem::path& soundFont,
                             int sampleRate) {
  Fnv1a h;
  h.number(static_cast<int64_t>(kRenderVersion));
  h.number(sampleRate);
  // Times are hashed as frames: 1.5 s at 44100 Hz gives 66150. Gain is hashed in millionths, so
  // 0.8 gives 800000.
  h.number(std::llround(arrangement.lengthSeconds * sampleRate));
  h.number(std::llround(arrangement.fadeOutSeconds * sampleRate));
  h.number(std::llround(arrangement.gain * 1e6));
  for (int c = 0; c < 16; ++c) {
    h.number(arrangement.channelVolume[c]);
    h.number(arrangement.channelPan[c]);
  }
  // Notes as the renderer sees them: whole frames, so rounding noise cannot split entries.
  for (const NoteEvent& n : arrangement.notes) {
    // The end is rounded from time plus duration, not the duration alone: a note at 0.5 s lasting
    // 0.25 s gives 22050 and 33075 at 44100 Hz. The array is all int64_t, so it has no padding
    // bytes to upset the hash.
    const int64_t fields[] = {n.channel, n.program, std::llround(n.time * sampleRate),
                              std::llround((n.time + n.duration) * sampleRate), n.key, n.velocity};
    h.bytes(fields, sizeof fields);
  }
  const std::string path = soundFont.string();
  h.bytes(path.data(), path.size());
  std::error_code ec;
  const auto size = std::filesystem::file_size(soundFont, ec);
  // A SoundFont that cannot be examined still yields a key, with -1 in place of its size or time.
  h.number(ec ? -1 : static_cast<int64_t>(size));
  const auto stamp = std::filesystem::last_write_time(soundFont, ec);
  h.number(ec ? -1 : static_cast<int64_t>(stamp.time_since_epoch().count()));
  return h.hash;
}

std::filesystem::path RenderCache::fileFor(uint64_t key) const {
  if (folder_.empty()) return {};
  char name[40];
  // Key 0x2a becomes render-000000000000002a.pcm; the fixed 16 digits keep the names equally long.
  std::snprintf(name, sizeof name, "render-%016llx.pcm", static_cast<unsigned long long>(key));
  return folder_ / name;
}

bool RenderCache::has(uint64_t key, const AudioClip& clip) const {
  if (folder_.empty()) return false;
  const auto file = fileFor(key);
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The cheap size test comes first and catches a cut or foreign file without opening it. One
  // second of stereo at 44100 Hz must be exactly 32 + 44100 * 2 * 2 = 176432 bytes.
  if (ec || size != kHeaderBytes + static_cast<uint64_t>(clip.frameCount()) * clip.channels() * 2) return false;
  std::ifstream in(file, std::ios::binary);
  Header h;
  return readHeader(in, h) && h.key == key && h.frames == static_cast<uint64_t>(clip.frameCount()) &&
         h.channels == static_cast<uint32_t>(clip.channels()) &&
         h.sampleRate == static_cast<uint32_t>(clip.sampleRate());
}

bool RenderCache::load(uint64_t key, AudioClip& clip, const std::atomic<bool>* cancel) const {
  if (!has(key, clip)) return false;
  const auto file = fileFor(key);
  std::ifstream in(file, std::ios::binary);
  Header h;
  // Reading the header also leaves the stream at byte 32, where the samples begin, so the loop
  // below needs no seek.
  if (!readHeader(in, h)) return false;
  // Entries hold the clip's own 16-bit samples: a clip with no buffer plays them from the file
  // itself, and the reads below only bring them into the system's file cache (and show a file
  // that cannot be read now rather than mid-song); a clip with a buffer reads into it.
  std::string ignored;
  if (!clip.samples()) clip.useFile(MappedFile::openForReading(file, ignored), kHeaderBytes);
  const int channels = clip.channels();
  std::vector<int16_t> scratch;
  if (clip.inFile()) scratch.resize(static_cast<size_t>(kChunkFrames) * channels);
  int16_t* out = clip.inFile() ? nullptr : clip.writableSamples();
  for (int64_t pos = 0; pos < clip.frameCount();) {
    // A cancelled load leaves the clip unfinished; SongLibrary::runJob() sees the cancel flag and
    // finishes it.
    if (cancel && cancel->load(std::memory_order_relaxed)) return false;
    const int64_t n = std::min(kChunkFrames, clip.frameCount() - pos);
    char* to = reinterpret_cast<char*>(out ? out + pos * channels : scratch.data());
    if (!in.read(to, static_cast<std::streamsize>(n * channels * 2))) {
      Log::error("audio: cache entry " + file.string() + " could not be read");
      // Finishing lets a source that already plays the clip reach its end. The caller then tells
      // this from a plain miss by framesReady() being above zero.
      clip.finish();
      return false;
    }
    pos += n;
    // Publishing only after the read has succeeded keeps readers away from frames that are not
    // there yet.
    clip.publish(pos);
  }
  return true;
}

bool RenderCache::store(uint64_t key, const AudioClip& clip, std::string& error) const {
  if (!makeFolder(error)) return false;
  std::error_code ec;
  const auto final = fileFor(key);
  const auto temp = tempFor(key).string();
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
    const int64_t frames = clip.framesReady();
    char header[kHeaderBytes];
    putHeader(header, {key, static_cast<uint64_t>(frames), static_cast<uint32_t>(clip.channels()),
                       static_cast<uint32_t>(clip.sampleRate())});
    out.write(header, kHeaderBytes);
    const int16_t* samples = clip.samples();
    const int64_t total = frames * clip.channels();
    const int64_t written = clip.framesWritten() * clip.channels();  // past it: silence
    std::vector<int16_t> chunk;
    // pos and end count single samples, not frames, and the last chunk may be shorter.
    for (int64_t pos = 0; pos < total; pos += kChunkFrames) {
      const int64_t end = std::min(total, pos + kChunkFrames);
      chunk.clear();
      for (int64_t i = pos; i < end; ++i) chunk.push_back(samples && i < written ? samples[i] : int16_t{0});
      out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size() * 2));
    }
    // Flushing brings out a full disk or another write error now, before the rename could give a
    // short file its final name.
    out.flush();
    if (!out) {
      error = "writing " + temp + " failed";
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // On POSIX a rename within one folder replaces an existing entry in a single step, so readers
  // see the old file or the new one.
  std::filesystem::rename(temp, final, ec);
  if (ec) {
    error = "cannot rename " + temp + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool RenderCache::makeFolder(std::string& error) const {
  if (folder_.empty()) {
    error = "no render cache folder";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    error = "cannot make the cache folder " + folder_.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Gives a new name on each call, such as render-000000000000002a.pcm.tmp-1234-0, so callers must
// keep the result. The process id separates programs sharing the folder, the counter separates
// threads; removeLeftovers() parses the id back out.
std::filesystem::path RenderCache::tempFor(uint64_t key) const {
  static std::atomic<unsigned> counter{0};
  return fileFor(key).string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

void RenderCache::removeLeftovers() const {
  // The exchange lets the first caller alone do the sweep, even when two renders begin together.
  if (swept_.exchange(true)) return;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    const auto at = name.find(".tmp-");
    if (name.rfind("render-", 0) != 0 || at == std::string::npos) continue;
    // Skips the 5 characters of ".tmp-" and stops at the next dash, so "1234-0" gives 1234. Only
    // ESRCH below proves the process gone; a refusal for lack of permission means it still runs.
    const long pid = std::strtol(name.c_str() + at + 5, nullptr, 10);
    // kill(pid, 0) asks whether the process is there without touching it.
    if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      std::filesystem::remove(e.path(), ec);
  }
}

bool RenderCache::begin(uint64_t key, AudioClip& clip, NewEntry& entry, std::string& error) const {
  if (!makeFolder(error)) return false;
  if (clip.samples()) {
    error = "the clip already has samples";
    return false;
  }
  std::error_code ec;
  removeLeftovers();
  const auto temp = tempFor(key);
  // The file gets its full size up front, as the clip's mapping covers every frame before any is
  // rendered.
  const size_t bytes = kHeaderBytes + static_cast<size_t>(clip.frameCount()) * clip.channels() * 2;
  auto file = MappedFile::create(temp, bytes, error);
  if (!file) return false;
  if (!clip.useFile(std::move(file), kHeaderBytes)) {
    error = "the clip cannot take " + temp.string();
    std::filesystem::remove(temp, ec);
    return false;
  }
  entry = {key, temp};
  return true;
}

bool RenderCache::commit(const NewEntry& entry, const AudioClip& clip, std::string& error) const {
  char header[kHeaderBytes];
  // Records the full frameCount(), matching the size begin() gave the file, so call this only
  // after a complete render.
  putHeader(header, {entry.key, static_cast<uint64_t>(clip.frameCount()), static_cast<uint32_t>(clip.channels()),
                     static_cast<uint32_t>(clip.sampleRate())});
  // The header goes last, through the file (the same pages the clip maps), then the name.
  const int fd = ::open(entry.temp.c_str(), O_WRONLY | O_CLOEXEC);
  const bool written = fd >= 0 && ::pwrite(fd, header, kHeaderBytes, 0) == static_cast<ssize_t>(kHeaderBytes);
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  if (!written) {
    error = "writing " + entry.temp.string() + " failed";
    std::filesystem::remove(entry.temp, ec);
    return false;
  }
  // The rename changes the name and not the file behind it, so the clip's mapping stays valid.
  std::filesystem::rename(entry.temp, fileFor(entry.key), ec);
  if (ec) {
    error = "cannot rename " + entry.temp.string() + ": " + ec.message();
    std::filesystem::remove(entry.temp, ec);
    return false;
  }
  return true;
}

void RenderCache::abandon(const NewEntry& entry) const {
  std::error_code ec;
  // On POSIX the mapped pages outlive the name, so the clip can go on reading. A failed removal is
  // ignored.
  std::filesystem::remove(entry.temp, ec);
}

}  // namespace kelvora
