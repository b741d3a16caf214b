#include "engine/audio/midi_file.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace kelvora {

namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds a quarter note (120 bpm)

uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

struct CutShort {};  // a track's events run past its chunk
struct Garbled {};   // a track's bytes are not events

class TrackReader {
 public:
  TrackReader(const uint8_t* at, size_t size) : p_(at), end_(at + size) {}
  bool done() const { return p_ >= end_; }
  uint8_t byte() {
    if (p_ >= end_) throw CutShort{};
    return *p_++;
  }
  uint32_t number() {  // a variable-length quantity: 7 bits a byte, at most 4 bytes
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = byte();
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    throw CutShort{};
  }
  const uint8_t* skip(uint32_t n) {
    if (static_cast<size_t>(end_ - p_) < n) throw CutShort{};
    const uint8_t* at = p_;
    p_ += n;
    return at;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

struct Track {
  uint64_t endTick = 0;
  int notes = 0;
};

// Walks one track's events; tempo changes go into `tempos` (tick -> microseconds a quarter).
Track readTrack(TrackReader r, std::map<uint64_t, uint32_t>& tempos) {
  Track t;
  uint64_t tick = 0;
  uint8_t status = 0;  // for running status
  while (!r.done()) {
    tick += r.number();
    uint8_t b = r.byte();
    if (b == 0xFF) {
      const uint8_t type = r.byte();
      const uint32_t length = r.number();
      const uint8_t* data = r.skip(length);
      if (type == 0x51 && length == 3) tempos[tick] = static_cast<uint32_t>(data[0] << 16 | data[1] << 8 | data[2]);
      if (type == 0x2F) break;  // end of track
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      r.skip(r.number());
      continue;
    }
    if (b & 0x80) {
      status = b;
      r.byte();  // the first data byte (a key, a controller, a program)
    } else if (!status) {
      throw Garbled{};  // data with no status before it
    }
    const uint8_t kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0) {
      const uint8_t second = r.byte();
      if (kind == 0x90 && second > 0) ++t.notes;
    }
  }
  t.endTick = tick;
  return t;
}

}  // namespace

MidiSummary readMidiFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) throw AudioFileError("it is not a MIDI file");
  if (bytes.size() < 14) throw AudioFileError("it is truncated: it ends inside its MIDI header");
  const uint32_t headerLength = be32(&bytes[4]);
  MidiSummary out;
  out.format = be16(&bytes[8]);
  const int declared = be16(&bytes[10]);
  const uint16_t division = be16(&bytes[12]);
  if (headerLength < 6 || out.format > 2 || declared == 0 || division == 0)
    throw AudioFileError("its MIDI header is damaged");

  std::map<uint64_t, uint32_t> tempos;
  uint64_t endTick = 0;
  size_t at = 8 + static_cast<size_t>(headerLength);
  while (out.tracks < declared) {
    if (at + 8 > bytes.size())
      throw AudioFileError("it is truncated: it holds " + std::to_string(out.tracks) + " of its " +
                           std::to_string(declared) + " tracks");
    const uint32_t length = be32(&bytes[at + 4]);
    const size_t body = at + 8;
    if (length > bytes.size() - body)
      throw AudioFileError("it is truncated: track " + std::to_string(out.tracks + 1) + " is cut short");
    if (std::memcmp(&bytes[at], "MTrk", 4) == 0) {
      try {
        const Track t = readTrack(TrackReader(&bytes[body], length), tempos);
        endTick = std::max(endTick, t.endTick);
        out.notes += t.notes;
      } catch (const CutShort&) {
        throw AudioFileError("it is truncated: track " + std::to_string(out.tracks + 1) + " is cut short");
      } catch (const Garbled&) {
        throw AudioFileError("its track " + std::to_string(out.tracks + 1) + " is damaged");
      }
      ++out.tracks;
    }
    at = body + length;  // chunks of other kinds are skipped
  }
  if (out.notes == 0) throw AudioFileError("it holds no notes (zero length)");

  if (division & 0x8000) {  // frames a second and ticks a frame; tempo does not apply
    const int fps = -static_cast<int8_t>(division >> 8);
    const double perSecond = (fps == 29 ? 29.97 : fps) * (division & 0xFF);
    out.lengthSeconds = perSecond > 0 ? endTick / perSecond : 0;
    return out;
  }
  // Seconds of each stretch between tempo changes, up to the last tick.
  double seconds = 0;
  uint64_t from = 0;
  uint32_t tempo = kDefaultTempo;
  for (const auto& [tick, next] : tempos) {
    if (tick >= endTick) break;
    seconds += static_cast<double>(tick - from) * tempo / 1e6 / division;
    from = tick;
    tempo = next;
  }
  seconds += static_cast<double>(endTick - from) * tempo / 1e6 / division;
  out.lengthSeconds = seconds;
  return out;
}

}  // namespace kelvora
