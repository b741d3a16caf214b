/*
 * Turns samples and notes into the bytes of complete song files, built up in memory as strings.
 * sineFrames makes interleaved samples that wavBytes and oggVorbisBytes can encode, while
 * midiBytes sorts a sketch's events by tick and writes them as one track; writeBytes puts a result
 * on disk. WAV and MIDI chunks store their size ahead of their content, so the samples and the
 * track are built first and the headers once the length is known. WAV numbers go through put, low
 * byte first, and MIDI numbers through putBig, high byte first.
 */
#include "support/song_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace kelvora::testing {

namespace {

constexpr int kTicksPerBeat = 480;

void put(std::string& out, uint64_t v, int bytes) {  // little-endian
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void putBig(std::string& out, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void putNumber(std::string& out, uint32_t v) {  // a MIDI variable-length quantity
  // Seven bits a byte, high group first, with the top bit set on all but the last: 480 is 3 * 128
  // + 96 and becomes 83 60.
  std::string bytes(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  out += bytes;
}

}  // namespace

std::vector<float> sineFrames(double hz, double seconds, int rate, int channels, float amplitude) {
  const auto frames = static_cast<size_t>(std::llround(seconds * rate));
  std::vector<float> out(frames * channels);
  for (size_t f = 0; f < frames; ++f) {
    const float s = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * f / rate));
    for (int c = 0; c < channels; ++c) out[f * channels + c] = c % 2 ? -s : s;
  }
  return out;
}

std::string wavBytes(const std::vector<float>& samples, int rate, int channels, int bits, bool isFloat) {
  std::string data;
  for (float s : samples) {
    const double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
    if (isFloat && bits == 32) {
      uint32_t u;
      const float f = static_cast<float>(v);
      std::memcpy(&u, &f, 4);
      put(data, u, 4);
    } else if (isFloat) {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      put(data, u, 8);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
      put(data, static_cast<uint8_t>(std::lround(v * 127) + 128), 1);
    } else {
      // At 16 bits full scale is 32767. The cast keeps a negative value's two's complement, of
      // which put takes the low bytes: -1 becomes -32767, stored as 01 80.
      const double full = std::ldexp(1.0, bits - 1) - 1;
      put(data, static_cast<uint64_t>(static_cast<int64_t>(std::llround(v * full))), bits / 8);
    }
  }
  std::string out = "RIFF";
  // The size counts what follows this field: 4 for WAVE, 24 for the format chunk and 8 for the
  // data chunk's header, then the samples.
  put(out, 36 + data.size(), 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, isFloat ? 3 : 1, 2);
  put(out, channels, 2);
  put(out, rate, 4);
  put(out, rate * channels * bits / 8, 4);
  put(out, channels * bits / 8, 2);
  put(out, bits, 2);
  out += "data";
  put(out, data.size(), 4);
  return out + data;
}

std::string oggVorbisBytes(const std::vector<float>& samples, int rate, int channels) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  std::string out;
  ogg_page page;
  const auto flush = [&](bool all) {
    while (all ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
      out.append(reinterpret_cast<char*>(page.header), page.header_len);
      out.append(reinterpret_cast<char*>(page.body), page.body_len);
    }
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Audio has to start on a page of its own, so the header pages are forced out even if not full.
  flush(true);

  const size_t frames = samples.size() / channels;
  constexpr size_t kBlock = 1024;
  for (size_t at = 0;; at += kBlock) {
    // The inner min stops the unsigned subtraction from wrapping once `at` passes the end: 1500
    // frames give blocks of 1024, 476 and 0.
    const size_t n = std::min(kBlock, frames - std::min(at, frames));
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t f = 0; f < n; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(at + f) * channels + c];
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));  // 0 frames: the end of the stream
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        flush(false);
      }
    }
    if (n == 0) break;
  }
  flush(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::string midiBytes(const MidiSketch& sketch) {
  // Events by tick; at one tick, tempo and program first, note-offs before note-ons.
  std::multimap<std::pair<uint64_t, int>, std::string> events;
  const auto tick = [](double beat) { return static_cast<uint64_t>(std::llround(beat * kTicksPerBeat)); };
  for (const auto& [beat, bpm] : sketch.tempos) {
    const auto micro = static_cast<uint32_t>(std::llround(60e6 / bpm));
    std::string e = "\xFF\x51\x03";
    putBig(e, micro, 3);
    events.insert({{tick(beat), 0}, e});
  }
  events.insert({{0, 1}, std::string("\xC0", 1) + static_cast<char>(sketch.program)});
  double end = sketch.endBeat;
  for (const auto& n : sketch.notes) {
    // With note-offs ranked first, a key struck again on the tick where its last note ends is not
    // cut off at once.
    events.insert({{tick(n.beat), 3}, std::string("\x90", 1) + static_cast<char>(n.key) + static_cast<char>(n.velocity)});
    events.insert({{tick(n.beat + n.beats), 2}, std::string("\x80", 1) + static_cast<char>(n.key) + '\0'});
    if (sketch.endBeat < 0) end = std::max(end, n.beat + n.beats);
  }
  std::string track;
  uint64_t at = 0;
  for (const auto& [key, bytes] : events) {
    putNumber(track, static_cast<uint32_t>(key.first - at));
    track += bytes;
    at = key.first;
  }
  // The track never ends before its last event, which would wrap the unsigned difference below.
  // Without notes `end` can still be -1, so it is raised to 0 first.
  const uint64_t endTick = std::max(tick(std::max(end, 0.0)), at);
  putNumber(track, static_cast<uint32_t>(endTick - at));
  // The explicit length keeps the zero byte, at which a plain literal would stop.
  track += std::string("\xFF\x2F\x00", 3);

  std::string out = "MThd";
  putBig(out, 6, 4);
  putBig(out, 0, 2);  // format 0
  putBig(out, 1, 2);  // one track
  putBig(out, kTicksPerBeat, 2);
  out += "MTrk";
  putBig(out, track.size(), 4);
  return out + track;
}

std::filesystem::path writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

}  // namespace kelvora::testing
