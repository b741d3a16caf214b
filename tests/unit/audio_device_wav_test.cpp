// The sound device when there is none to be had, and the WAV writer's bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/log.h"

namespace kelvora {
namespace {

// The device test forces SDL drivers that give no audible output and checks the refusal, the log
// and the disk; the WAV tests write small clips, read the files back and decode them by byte
// offset. ScopedEnv sets the driver for one pass of the loop and puts the old value back when it
// goes out of scope. The log is shared by the whole process, so it is drained before the device is
// opened and collected once the device is gone.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again rather than left empty, which a reader could tell
    // apart.
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

int errorLines(const std::vector<LogLine>& lines) {
  int n = 0;
  for (const auto& line : lines) n += line.level == LogLevel::Error;
  return n;
}

TEST(AudioDevice, WithoutRealOutputItLogsOnceAndStaysClosed) {
  for (const char* driver : {"dummy", "disk"}) {
    SCOPED_TRACE(driver);
    ScopedEnv env("SDL_AUDIODRIVER", driver);
    const auto cwd = std::filesystem::current_path();
    const auto scratch = std::filesystem::temp_directory_path() / ("kelvora-device-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);  // the disk driver would write here
    // Drops lines logged earlier, so that the count below covers this device alone.
    Log::takeLines();
    Mixer mixer;
    {
      // The inner scope destroys the device before the log is collected, so lines from its
      // destructor count too, and before the mixer it refers to.
      AudioDevice device(mixer);
      EXPECT_FALSE(device.open());
      EXPECT_FALSE(device.isOpen());
      device.close();  // closing what never opened is fine
    }
    const auto lines = Log::takeLines();
    // Goes back before the checks: a failing ASSERT returns at once and would leave later tests in
    // the scratch directory, which is also about to be deleted.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
    std::filesystem::remove_all(scratch);
    ASSERT_EQ(errorLines(lines), 1);
    // The single error counted above guarantees that back() has a line to return.
    EXPECT_NE(lines.back().text.find("silent"), std::string::npos) << lines.back().text;
  }
}

class AudioWavWriterTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::vector<uint8_t> read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    // WAV fields are little-endian: bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100. The top byte
    // is widened first because shifting 128 or more by 24 overflows an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  }
  static int16_t s16(const std::vector<uint8_t>& b, size_t at) {
    // The cast restores the sign: bytes 1 and 128 make 32769, which becomes -32767.
    return static_cast<int16_t>(b[at] | b[at + 1] << 8);
  }
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kelvora-wav-" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
};

TEST_F(AudioWavWriterTest, WritesA16BitPcmHeaderAndClampedSamples) {
  auto clip = AudioClip::fromSamples("t", {0.0f, 1.0f, -1.0f, 2.0f, 0.25f, -3.0f}, 44100, 2);
  std::string error;
  ASSERT_TRUE(writeWav(dir / "t.wav", *clip, error)) << error;
  const auto b = read(dir / "t.wav");
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 56 - 8 = 48.
  EXPECT_EQ(u32(b, 4), 36u + 12u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(b[20], 1);   // PCM
  EXPECT_EQ(b[22], 2);   // channels
  EXPECT_EQ(u32(b, 24), 44100u);
  // Bytes per second: 44100 frames of two 2-byte samples.
  EXPECT_EQ(u32(b, 28), 44100u * 4);
  EXPECT_EQ(b[32], 4);   // block align
  EXPECT_EQ(b[34], 16);  // bits
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(u32(b, 40), 12u);
  // Samples are scaled by 32767 and rounded, so 0.25 gives 8191.75 and then 8192; 2 and -3 are
  // clamped to full scale.
  const int16_t expected[] = {0, 32767, -32767, 32767, 8192, -32767};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s16(b, 44 + 2 * i), expected[i]) << i;
}

TEST_F(AudioWavWriterTest, WritesOnlyReadyFramesAndReportsBadTargets) {
  AudioClip partial("p", 100, 44100, 1);
  // Fills 10 of the 100 mono frames, 20 bytes, and publishes just those.
  std::fill_n(partial.writableSamples(), 10, AudioClip::toSample(0.5f));
  partial.publish(10);
  std::string error;
  ASSERT_TRUE(writeWav(dir / "p.wav", partial, error));
  EXPECT_EQ(read(dir / "p.wav").size(), 44u + 20u);

  // Finished early, the frames never written are exported as silence, not as the buffer's
  // stale contents.
  std::fill_n(partial.writableSamples() + 10, 90, AudioClip::toSample(0.9f));
  partial.finish();
  ASSERT_TRUE(writeWav(dir / "f.wav", partial, error));
  const auto finished = read(dir / "f.wav");
  ASSERT_EQ(finished.size(), 44u + 200u);
  // Frame 9 is the last one published: 0.5 * 32767 = 16383.5, rounded to 16384.
  EXPECT_EQ(s16(finished, 44 + 2 * 9), 16384);
  for (int i = 10; i < 100; ++i) EXPECT_EQ(s16(finished, 44 + 2 * i), 0) << i;

  // The writer does not create missing directories, and its error names the path.
  EXPECT_FALSE(writeWav(dir / "missing" / "x.wav", partial, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(writeWav(dir / "bad.wav", nullptr, 1, 3, 44100, error));
}

}  // namespace
}  // namespace kelvora
