/*
 * Reads the format of an Ogg Vorbis file and turns its audio into interleaved float blocks.
 * readOggVorbisInfo() walks the page structure before libvorbisfile opens the file, and reports
 * what it finds wrong by throwing. decodeOggVorbis() opens the file afresh without that walk and
 * turns an AudioFileError into false, so a caller that wants truncation noticed calls the info
 * function first.
 */
#include "engine/audio/ogg_vorbis_reader.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace kelvora {

namespace {

constexpr int kEndOfStream = 0x04;  // header-type flag of a stream's last page
constexpr int kBlockFrames = 4096;

// Walks the pages: each header is 27 bytes and a segment table, then the body they size.
void checkPages(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const uint64_t size = std::filesystem::file_size(file);
  uint64_t at = 0;
  int lastFlags = 0;
  while (at < size) {
    uint8_t head[27];
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(head), 27);
    if (in.gcount() < 27) throw AudioFileError("it is truncated: the last Ogg page is cut short");
    if (std::memcmp(head, "OggS", 4) != 0)
      throw AudioFileError("its Ogg stream is damaged at byte " + std::to_string(at));
    uint8_t table[255];
    in.read(reinterpret_cast<char*>(table), head[26]);
    if (in.gcount() < head[26]) throw AudioFileError("it is truncated: the last Ogg page is cut short");
    uint64_t body = 0;
    for (int i = 0; i < head[26]; ++i) body += table[i];
    // A page with 3 segments of 255, 255 and 10 bytes has a 520-byte body, so the next header is
    // expected 27 + 3 + 520 = 550 bytes further on.
    at += 27 + head[26] + body;
    if (at > size) throw AudioFileError("it is truncated: the last Ogg page is cut short");
    lastFlags = head[5];
  }
  if (!(lastFlags & kEndOfStream)) throw AudioFileError("it is truncated: its Ogg stream has no end");
}

// Owns the decoder state, so ov_clear() runs however the caller leaves, exceptions included.
// Copying is deleted because two copies would clear the same state.
class VorbisFile {
 public:
  explicit VorbisFile(const std::filesystem::path& file) {
    const int result = ov_fopen(file.c_str(), &vf_);
    open_ = result == 0;
    if (result == OV_ENOTVORBIS) throw AudioFileError("it is an Ogg file, but not Ogg Vorbis");
    if (!open_) throw AudioFileError("its Ogg Vorbis headers are damaged");
  }
  ~VorbisFile() {
    if (open_) ov_clear(&vf_);
  }
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  OggVorbis_File* get() { return &vf_; }

 private:
  OggVorbis_File vf_{};
  bool open_ = false;
};

}  // namespace

AudioFileInfo readOggVorbisInfo(const std::filesystem::path& file) {
  checkPages(file);
  VorbisFile vf(file);
  const vorbis_info* vi = ov_info(vf.get(), -1);
  AudioFileInfo out;
  out.sampleRate = static_cast<int>(vi->rate);
  out.channels = vi->channels;
  const ogg_int64_t total = ov_pcm_total(vf.get(), -1);
  // The total covers all chained streams; a negative value is an error code and counts as no
  // audio.
  out.frames = total > 0 ? total : 0;
  if (out.frames == 0) throw AudioFileError("it holds no audio (zero length)");
  return out;
}

bool decodeOggVorbis(const std::filesystem::path& file, const FrameSink& sink) {
  try {
    VorbisFile vf(file);
    const int channels = ov_info(vf.get(), -1)->channels;
    std::vector<float> block(static_cast<size_t>(kBlockFrames) * channels);
    int section = 0;
    while (true) {
      float** pcm = nullptr;
      // The library decides how many frames it returns, up to kBlockFrames, and points pcm at one
      // array per channel in its own memory.
      const long n = ov_read_float(vf.get(), &pcm, kBlockFrames, &section);
      if (n == 0) return true;
      if (n < 0) {
        if (n == OV_HOLE) continue;  // a gap in the data: decoding carries on after it
        return false;
      }
      // A chained stream may change its channel count; the first one's shape is kept.
      const int have = ov_info(vf.get(), section)->channels;
      // Interleaves the channels: in stereo, frame 2 of channel 1 lands at block[5]. If a later
      // stream is mono, channel 1 gets zeros, because pcm[1] does not exist there.
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) block[i * channels + c] = c < have ? pcm[c][i] : 0.0f;
      if (!sink(block.data(), n, channels)) return false;
    }
  } catch (const AudioFileError&) {
    return false;
  }
}

}  // namespace kelvora
