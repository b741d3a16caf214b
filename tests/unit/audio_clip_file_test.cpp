// Clips whose samples live in a file (render cache entries): they play exactly what a clip in
// the heap plays, keep in memory only the frames around the play head, and the cache's new
// entries are committed, abandoned and cleaned up after a killed render.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mapped_file.h"
#include "engine/audio/mixer.h"
#include "engine/audio/render_cache.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
// A clip backed by a mapped file is run beside one in the heap, and the tests compare what plays,
// what stays in RAM and what is left on disk. Each fixture test works in its own directory,
// emptied before it and removed after it. Playback goes through a real Mixer in frame-sized
// blocks, while resident memory is read from the kernel by an address inside the mapping. Clips
// are stereo 16-bit, so a frame is 4 bytes in byte counts but two entries in sample indexes.
constexpr int kRate = 44100;

// Resident kilobytes of the mapping that holds `address` (from /proc/self/smaps).
long residentKb(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    char perms[5] = {};
    // Only a mapping's first line yields all three fields. A detail line may begin with a hex
    // letter, as "AnonHugePages:" does, but then lacks the dash, so it falls through to the Rss
    // check.
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3) {
      inside = at >= from && at < to;
      continue;
    }
    long kb = 0;
    if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) return kb;
  }
  // No mapping held the address, or the file could not be read.
  return -1;
}

// A few seconds of stereo noise-like samples that differ frame to frame.
std::vector<float> testSamples(int64_t frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  uint32_t x = 12345;
  for (float& s : out) {
    // Unsigned arithmetic wraps by definition, and the fixed seed gives the same samples on each
    // run.
    x = x * 1664525u + 1013904223u;
    // The top 24 bits, 0 to 2^24 - 1, are centred on zero and scaled to [-1, 1), then to 0.9 so
    // that nothing clips. For example, x >> 8 = 2^22 gives -0.5, then -0.45.
    s = static_cast<float>(static_cast<int32_t>(x >> 8) - (1 << 23)) / static_cast<float>(1 << 23) * 0.9f;
  }
  return out;
}

class AudioClipFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and other tests out of this directory.
    dir = fs::temp_directory_path() /
          ("kelvora-clipfile-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The whole clip as the mixer plays it, with the mixer's once-a-frame update in between.
  static std::vector<float> played(const std::shared_ptr<AudioClip>& clip) {
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clip);
    source->play();
    std::vector<float> out(static_cast<size_t>(clip->frameCount()) * 2);
    // 735 frames are 44100 / 60, one frame at 60 Hz; the last block may be shorter.
    for (int64_t at = 0; at < clip->frameCount(); at += 735) {
      const int n = static_cast<int>(std::min<int64_t>(735, clip->frameCount() - at));
      mixer.mix(out.data() + at * 2, n);
      mixer.update();
    }
    return out;
  }

  fs::path dir;
};

TEST_F(AudioClipFileTest, AClipWrittenIntoAFilePlaysTheSameAsOneInTheHeapAndKeepsLittleInMemory) {
  const int64_t frames = 6 * kRate;  // 1 MB of samples
  const auto samples = testSamples(frames);
  const auto heap = AudioClip::fromSamples("heap", samples, kRate, 2);

  auto clip = std::make_shared<AudioClip>("file", frames, kRate, 2);
  std::string error;
  const size_t offset = 32;  // like a cache entry's header
  auto file = MappedFile::create(dir / "clip.pcm", offset + frames * 4, error);
  ASSERT_TRUE(file) << error;
  // Taken before the move below leaves `file` empty; the address is still needed to find the
  // mapping in smaps.
  const char* base = file->bytes();
  ASSERT_TRUE(clip->useFile(std::move(file), offset));
  EXPECT_TRUE(clip->inFile());
  for (int64_t at = 0; at < frames; at += 512) {
    const int64_t n = std::min<int64_t>(512, frames - at);
    clip->writeFrames(at, samples.data() + at * 2, n);
    // publish takes the total ready so far, not the block's size: 512, then 1024. It follows the
    // write because readers may use frames as soon as they are published.
    clip->publish(at + n);
  }
  EXPECT_EQ(AudioClip::bytesInMemory(), heap->frameCount() * 4) << "only the heap clip counts";
  const long afterWriting = residentKb(base);
  // Rules out the -1 of a failed lookup, which would pass the upper bound below.
  EXPECT_GE(afterWriting, 0);
  // The whole clip is 264600 * 4 bytes, about 1034 kB, so staying under 400 shows that pages were
  // dropped during writing.
  EXPECT_LT(afterWriting, 400) << "the writer lets written pages go as it moves on";

  EXPECT_EQ(played(clip), played(heap)) << "pages let go come back from the file unchanged";
  EXPECT_LT(residentKb(base), 1200) << "the mixer keeps only the frames around the play head";
  int64_t differ = 0;
  // A step of 1024 samples is 2048 bytes, so the loop touches each 4 kB page and brings the whole
  // file back into memory for the next check.
  for (int64_t i = 0; i < frames * 2; i += 1024) differ += clip->samples()[i] != heap->samples()[i];
  EXPECT_EQ(differ, 0);
  EXPECT_GT(residentKb(base), 1000) << "every page read in";
  clip->keepResident(kRate, 2 * kRate);
  // Frames from second one to second two take 4 * 44100 / 1024 = 172 kB; the extra 8 allow for a
  // partly covered page at either end.
  EXPECT_LT(residentKb(base), 8 + 4 * kRate / 1024) << "one second of frames, give or take a page";

  // The file holds the samples after the header, as written.
  std::ifstream in(dir / "clip.pcm", std::ios::binary);
  // Frame 1000 starts 4000 bytes past the header and matches samples 2000 and 2001, its left and
  // right.
  in.seekg(static_cast<std::streamoff>(offset + 1000 * 4));
  int16_t first[2];
  in.read(reinterpret_cast<char*>(first), sizeof first);
  EXPECT_EQ(first[0], AudioClip::toSample(samples[2000]));
  EXPECT_EQ(first[1], AudioClip::toSample(samples[2001]));
}

TEST_F(AudioClipFileTest, AFileIsTakenOnlyByAClipWithNoSamplesAndRoomForThem) {
  std::string error;
  auto withBuffer = AudioClip::fromSamples("buffer", std::vector<float>(200, 0.5f), kRate, 2);
  // 100 frames need exactly these 400 bytes, so the size fits and the existing buffer is what
  // causes the refusal.
  EXPECT_FALSE(withBuffer->useFile(MappedFile::create(dir / "a.pcm", 400, error), 0));
  EXPECT_FALSE(withBuffer->inFile());
  EXPECT_FLOAT_EQ(withBuffer->sampleAt(7), AudioClip::toSample(0.5f) / AudioClip::kFullScale);

  // 101 frames need 404 bytes, one frame more than the file holds.
  AudioClip tooLong("long", 101, kRate, 2);
  EXPECT_FALSE(tooLong.useFile(MappedFile::create(dir / "b.pcm", 400, error), 0));
  EXPECT_FALSE(tooLong.useFile(nullptr, 0));
  EXPECT_EQ(tooLong.samples(), nullptr);

  // The refused clip above still left a.pcm on disk, so this second create meets an existing file.
  EXPECT_FALSE(MappedFile::create(dir / "a.pcm", 400, error)) << "an existing file is never overwritten";
  EXPECT_NE(error.find("a.pcm"), std::string::npos) << error;
  EXPECT_FALSE(MappedFile::openForReading(dir / "absent.pcm", error));
  EXPECT_NE(error.find("absent.pcm"), std::string::npos) << error;
}

TEST_F(AudioClipFileTest, ACacheEntryRenderedInPlaceIsCommittedOrAbandoned) {
  RenderCache cache(dir);
  const int64_t frames = kRate;
  const auto samples = testSamples(frames);
  auto write = [&](AudioClip& clip) {
    clip.writeFrames(0, samples.data(), frames);
    clip.publish(frames);
  };
  // Lists whatever is in the directory, so a leftover temporary file would show up as well.
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  };

  AudioClip rendered("song", frames, kRate, 2);
  RenderCache::NewEntry entry;
  std::string error;
  ASSERT_TRUE(cache.begin(7, rendered, entry, error)) << error;
  EXPECT_TRUE(rendered.inFile());
  EXPECT_FALSE(cache.has(7, rendered)) << "no entry until the render is complete";
  write(rendered);
  ASSERT_TRUE(cache.commit(entry, rendered, error)) << error;
  // Exactly one file under the final name: commit leaves no temporary one beside it.
  ASSERT_EQ(entries(), std::vector<std::string>{cache.fileFor(7).filename().string()});

  AudioClip loaded("song", frames, kRate, 2);
  ASSERT_TRUE(cache.load(7, loaded));
  EXPECT_TRUE(loaded.inFile()) << "a clip with no samples plays from the entry";
  EXPECT_TRUE(loaded.complete());
  EXPECT_EQ(std::memcmp(loaded.samples(), rendered.samples(), frames * 4), 0);
  AudioClip copied("song", frames, kRate, 2);
  // Asking for writable samples gives the clip its heap buffer, which makes load copy instead of
  // map.
  copied.writableSamples();
  ASSERT_TRUE(cache.load(7, copied));
  EXPECT_FALSE(copied.inFile()) << "a clip with a buffer gets a copy";
  EXPECT_EQ(std::memcmp(copied.samples(), rendered.samples(), frames * 4), 0);

  AudioClip cut("other", frames, kRate, 2);
  ASSERT_TRUE(cache.begin(8, cut, entry, error)) << error;
  // Only 100 of the 44100 frames are written, as in a render stopped early.
  cut.writeFrames(0, samples.data(), 100);
  cut.publish(100);
  cache.abandon(entry);
  cut.finish();
  // The one remaining file is the entry committed for key 7.
  EXPECT_EQ(entries().size(), 1u) << "an abandoned entry leaves no file";
  // Index 10 lies within the 200 values written; abandoning the entry must not take them from a
  // clip still in use.
  EXPECT_FLOAT_EQ(cut.sampleAt(10), AudioClip::toSample(samples[10]) / AudioClip::kFullScale)
      << "the clip still reads what was written";
  EXPECT_FALSE(cache.has(8, cut));

  AudioClip taken("taken", frames, kRate, 2);
  taken.writableSamples();
  EXPECT_FALSE(cache.begin(9, taken, entry, error));
  EXPECT_FALSE(RenderCache({}).begin(9, cut, entry, error));
}

TEST_F(AudioClipFileTest, TemporaryEntriesOfAKilledRenderGoWithTheNextRender) {
  const pid_t gone = fork();
  // _exit skips the exit handlers and stdio flushing that the child inherited from the test
  // runner.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Reaping matters: until then the dead child stays a zombie and its id still counts as an
  // existing process.
  waitpid(gone, nullptr, 0);
  RenderCache cache(dir);
  // A temporary name is the entry's file name, then ".tmp-", the writer's process id and a number.
  const auto stale = cache.fileFor(1).string() + ".tmp-" + std::to_string(gone) + "-0";
  // The parent is a running process other than this one, so its file stands for another render in
  // progress.
  const auto live = cache.fileFor(2).string() + ".tmp-" + std::to_string(getppid()) + "-0";
  const auto other = dir / "notes.txt";
  for (const auto& f : {fs::path(stale), fs::path(live), other}) std::ofstream(f) << "x";

  AudioClip clip("song", 100, kRate, 2);
  RenderCache::NewEntry entry;
  std::string error;
  // Beginning any entry triggers the clean-up; key 3 has nothing to do with the stale file of key
  // 1.
  ASSERT_TRUE(cache.begin(3, clip, entry, error)) << error;
  EXPECT_FALSE(fs::exists(stale)) << "its process is gone";
  EXPECT_TRUE(fs::exists(live)) << "a running process may still be rendering it";
  EXPECT_TRUE(fs::exists(other));
  cache.abandon(entry);
}

}  // namespace
}  // namespace kelvora
