/*
 * Reads a WAV file in two steps. readWavLayout() walks the chunks, checks the format and finds
 * where the samples lie, throwing AudioFileError with a readable reason when the file cannot be
 * used. decodeWav() relies on that checked layout and passes the samples to a sink as interleaved
 * floats, one block at a time, so the whole file is never held in memory. Its failures come back
 * as false instead of an exception.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kelvora {

namespace {

constexpr int kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
constexpr int64_t kBlockFrames = 4096;

// WAV numbers are little-endian, and building them from bytes works at any alignment. The top byte
// is cast first because shifting it as a signed int could overflow.
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

[[noreturn]] void truncated(const std::string& where) { throw AudioFileError("it is truncated: " + where); }

bool readAt(std::istream& in, uint64_t offset, uint8_t* out, size_t bytes) {
  // An earlier read that hit the end leaves the stream failed, and further reads would then fail
  // too, so the state is cleared first. A short read returns false.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
  return static_cast<size_t>(in.gcount()) == bytes;
}

// One sample at `p` as -1..1.
float sample(const uint8_t* p, int bits, bool isFloat) {
  // Float samples keep their value, without scaling or clamping. The memcpy avoids an unaligned
  // access, since samples lie at arbitrary byte offsets.
  if (isFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    // 8-bit samples are unsigned with silence at 128, so 0 gives -1 and 255 about 0.992; the wider
    // integer formats are signed.
    case 8: return (p[0] - 128) / 128.0f;
    case 16: return static_cast<int16_t>(u16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that their sign bit becomes the sign of the
      // int32_t. Bytes 00 00 80 become 0x80000000, which is -1.0.
      const uint32_t v = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 24;
      return static_cast<float>(static_cast<int32_t>(v) / 2147483648.0);
    }
    default: return static_cast<float>(static_cast<int32_t>(u32(p)) / 2147483648.0);
  }
}

}  // namespace

WavLayout readWavLayout(std::istream& in, uint64_t fileSize) {
  uint8_t head[12];
  if (!readAt(in, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    throw AudioFileError("it is not a WAV file");
  WavLayout out;
  bool haveFormat = false;
  uint64_t at = 12;
  while (true) {
    uint8_t chunk[8];
    // This also ends the walk through a file without a data chunk: each step moves on by at least
    // 8 bytes until no chunk header fits.
    if (at + 8 > fileSize || !readAt(in, at, chunk, 8))
      truncated(haveFormat ? "it ends before its audio data" : "it ends inside its header");
    const uint32_t size = u32(chunk + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t f[40] = {};
      if (size < 16) throw AudioFileError("its format chunk is damaged");
      // At most 40 bytes are read, enough to reach the sub-format; a longer chunk is still skipped
      // by its full size. In a shorter one the rest of f stays zero.
      if (body + 16 > fileSize || !readAt(in, body, f, size < 40 ? size : 40)) truncated("it ends inside its header");
      int format = u16(f);
      out.info.channels = u16(f + 2);
      out.info.sampleRate = static_cast<int>(u32(f + 4));
      out.blockAlign = u16(f + 12);
      out.bitsPerSample = u16(f + 14);
      if (format == kFormatExtensible && size >= 40) format = u16(f + 24);  // the sub-format's first two bytes
      if (format != kFormatPcm && format != kFormatFloat) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", format);
        throw AudioFileError(std::string("it is a WAV file in a coding the game does not read (format ") + code +
                             "; it reads PCM and float)");
      }
      out.isFloat = format == kFormatFloat;
      const int bits = out.bitsPerSample;
      const bool bitsOk = out.isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!bitsOk) throw AudioFileError("it is a WAV file of " + std::to_string(bits) + "-bit samples, which the game does not read");
      // The block size must match the channels and bits exactly, such as 2 * 16 / 8 = 4 for 16-bit
      // stereo. decodeWav() steps through samples on that basis, and the frame division below can
      // count on a divisor above zero.
      if (out.info.channels < 1 || out.info.sampleRate < 1000 || out.info.sampleRate > 768000 ||
          out.blockAlign != out.info.channels * bits / 8)
        throw AudioFileError("its format chunk is damaged");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) throw AudioFileError("its audio data come before their format");
      out.dataOffset = body;
      // Cannot wrap below zero, because the chunk header was found to fit within fileSize.
      const uint64_t present = fileSize - body;
      if (size > present) {
        const double rate = static_cast<double>(out.blockAlign) * out.info.sampleRate;
        // Bytes are turned into time for the message: 16-bit stereo at 44100 Hz takes 176400 bytes
        // a second, so 176400 bytes present out of 352800 reads as 1.00 s of 2.00 s.
        truncated("the audio data stop after " + seconds(present / rate) + " of " + seconds(size / rate));
      }
      // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
      out.info.frames = size / out.blockAlign;
      if (out.info.frames == 0) throw AudioFileError("it holds no audio (zero length)");
      return out;
    }
    // A chunk at 12 with 5 bytes has its body at 20, and the next one starts at 26. The sum is
    // 64-bit, so a huge 32-bit size cannot wrap it back to an earlier chunk.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
}

bool decodeWav(std::istream& in, const WavLayout& layout, const FrameSink& sink) {
  const int channels = layout.info.channels;
  const int bytes = layout.bitsPerSample / 8;
  std::vector<uint8_t> raw(static_cast<size_t>(kBlockFrames) * layout.blockAlign);
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * channels);
  in.clear();
  in.seekg(static_cast<std::streamoff>(layout.dataOffset));
  for (int64_t done = 0; done < layout.info.frames;) {
    const int64_t n = std::min(kBlockFrames, layout.info.frames - done);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(n * layout.blockAlign));
    // The file may have changed or failed since its layout was read. Blocks already given to the
    // sink stay delivered, so on false the caller holds only part of the sound.
    if (in.gcount() != n * layout.blockAlign) return false;
    for (int64_t i = 0; i < n * channels; ++i) block[i] = sample(raw.data() + i * bytes, layout.bitsPerSample, layout.isFloat);
    // The sink can stop the decoding by returning false, and the caller gets the same result as
    // for a failed read. The block is reused, so its samples are overwritten in the next round.
    if (!sink(block.data(), n, channels)) return false;
    done += n;
  }
  return true;
}

}  // namespace kelvora
