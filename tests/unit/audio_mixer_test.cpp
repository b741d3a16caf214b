// Mixer and AudioSource behaviour, read off the mixed samples of small synthetic clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace kelvora {
namespace {

constexpr int kRate = 44100;
constexpr float kStep = 1.0f / AudioClip::kFullScale;  // one step of a clip's 16-bit samples

std::shared_ptr<AudioClip> constantClip(float value, int frames) {
  return AudioClip::fromSamples("constant", std::vector<float>(frames * 2, value), kRate, 2);
}

// Frame i holds sample value i % 32767 + 1 on both channels, so a mixed sample tells which
// frame played (frames up to 32766 exactly).
int16_t rampValue(int64_t frame) { return static_cast<int16_t>(frame % 32767 + 1); }

std::shared_ptr<AudioClip> rampClip(int frames) {
  std::vector<float> samples(frames * 2);
  for (int i = 0; i < frames; ++i) samples[2 * i] = samples[2 * i + 1] = rampValue(i) / AudioClip::kFullScale;
  return AudioClip::fromSamples("ramp", samples, kRate, 2);
}

int frameOf(float sample) { return static_cast<int>(std::lround(sample * AudioClip::kFullScale)) - 1; }

class AudioMixerTest : public ::testing::Test {
 protected:
  std::vector<float> mix(int frames) {
    std::vector<float> out(frames * 2, -9.0f);  // mix() must overwrite, not add
    mixer.mix(out.data(), frames);
    return out;
  }
  Mixer mixer;
  std::shared_ptr<AudioSource> source = mixer.createSource();
};

TEST_F(AudioMixerTest, VolumeScalesAndMuteSilencesWithoutLosingVolume) {
  source->setClip(constantClip(0.4f, 10000));
  source->setVolume(0.5f);
  source->play();
  auto out = mix(256);
  EXPECT_NEAR(out[0], 0.2f, kStep);
  EXPECT_NEAR(out[511], 0.2f, kStep);

  source->setMuted(true);
  out = mix(256);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(source->muted());
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->position(), 512.0 / kRate, 1e-9);  // muted sources keep time

  source->setMuted(false);
  EXPECT_NEAR(mix(16)[0], 0.2f, kStep);

  source->setVolume(3.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->setVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

TEST_F(AudioMixerTest, OneShotsOverlapTheClipAndEachOtherWithoutReplacingIt) {
  auto music = constantClip(0.25f, 10000);
  auto blip = constantClip(0.1f, 100);
  source->setClip(music);
  source->setVolume(0.5f);
  source->play();
  ASSERT_TRUE(source->playOneShot(blip, 1.0f));
  ASSERT_TRUE(source->playOneShot(blip, 0.5f));
  EXPECT_EQ(source->activeOneShots(), 2);

  auto out = mix(200);
  // 0.5 * (0.25 + 0.1 + 0.05) while the shots last, then the music alone.
  EXPECT_NEAR(out[0], 0.2f, kStep);
  EXPECT_NEAR(out[2 * 99 + 1], 0.2f, kStep);
  EXPECT_NEAR(out[2 * 100], 0.125f, kStep);
  EXPECT_EQ(source->activeOneShots(), 0);
  EXPECT_EQ(source->clip(), music);
  EXPECT_TRUE(source->isPlaying());

  // Shots honour mute, and play on a source that plays nothing else.
  source->stop();
  source->setMuted(true);
  source->playOneShot(blip);
  EXPECT_EQ(mix(10)[0], 0.0f);
  source->stop();
  source->setMuted(false);
  source->playOneShot(blip);
  EXPECT_NEAR(mix(10)[0], 0.05f, kStep);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioMixerTest, OneShotPoolIsBoundedAndStopCutsShots) {
  auto blip = constantClip(0.01f, 1000);
  for (int i = 0; i < AudioSource::kOneShotVoices; ++i) ASSERT_TRUE(source->playOneShot(blip));
  EXPECT_FALSE(source->playOneShot(blip));
  EXPECT_FALSE(source->playOneShot(nullptr));
  EXPECT_NEAR(mix(1)[0], 0.01f * AudioSource::kOneShotVoices, kStep * AudioSource::kOneShotVoices);

  source->stop();
  EXPECT_EQ(source->activeOneShots(), 0);
  EXPECT_EQ(mix(1)[0], 0.0f);
  EXPECT_TRUE(source->playOneShot(blip));  // freed voices are reused
}

TEST_F(AudioMixerTest, PauseKeepsThePositionAndResumeCarriesOn) {
  source->setClip(rampClip(5000));
  source->play();
  mix(1000);
  source->pause();
  EXPECT_TRUE(source->isPaused());
  EXPECT_FALSE(source->isPlaying());
  auto out = mix(500);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(source->position(), 1000.0 / kRate, 1e-9);

  source->resume();
  EXPECT_TRUE(source->isPlaying());
  out = mix(4);
  EXPECT_EQ(frameOf(out[0]), 1000);
  EXPECT_EQ(frameOf(out[6]), 1003);
}

TEST_F(AudioMixerTest, StopRewindsAndResumeOfAStoppedSourceStartsOver) {
  source->setClip(rampClip(5000));
  source->play();
  mix(700);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
  EXPECT_EQ(source->position(), 0.0);
  EXPECT_EQ(mix(10)[0], 0.0f);

  source->pause();  // pausing a stopped source does nothing
  EXPECT_FALSE(source->isPaused());
  source->resume();
  EXPECT_EQ(frameOf(mix(1)[0]), 0);

  mix(99);
  source->play();  // play always starts from the top
  EXPECT_EQ(frameOf(mix(1)[0]), 0);
}

TEST_F(AudioMixerTest, SettingAClipStopsTheSource) {
  source->setClip(rampClip(5000));
  source->play();
  mix(300);
  auto other = constantClip(0.3f, 100);
  source->setClip(other);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->position(), 0.0);
  EXPECT_EQ(source->clip(), other);
  EXPECT_EQ(mix(10)[0], 0.0f);

  source->setClip(nullptr);
  source->play();  // nothing to play
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioMixerTest, SeekingMovesThePlayPosition) {
  source->setClip(rampClip(44100));
  source->play();
  source->setPosition(0.5);
  EXPECT_EQ(frameOf(mix(1)[0]), 22050);
  source->setPosition(99.0);  // clamped to the end, so it finishes
  mix(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioMixerTest, AClipPlaysToItsEndOrLoops) {
  source->setClip(rampClip(100));
  source->play();
  auto out = mix(150);
  EXPECT_EQ(frameOf(out[2 * 99]), 99);
  EXPECT_EQ(out[2 * 100], 0.0f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->position(), 0.0);

  source->setLoop(true);
  source->play();
  out = mix(250);
  EXPECT_EQ(frameOf(out[2 * 100]), 0);
  EXPECT_EQ(frameOf(out[2 * 249]), 49);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->position(), 50.0 / kRate, 1e-9);
}

TEST_F(AudioMixerTest, ASourceWaitsSilentlyAtFramesNotYetRendered) {
  auto clip = std::make_shared<AudioClip>("streaming", 1000, kRate, 2);
  source->setClip(clip);
  source->play();
  auto out = mix(64);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->position(), 0.0);

  int16_t* samples = clip->writableSamples();
  for (int i = 0; i < 1000; ++i) samples[2 * i] = samples[2 * i + 1] = rampValue(i);
  clip->publish(300);
  out = mix(400);
  EXPECT_EQ(frameOf(out[2 * 299]), 299);
  EXPECT_EQ(out[2 * 300], 0.0f);  // held at the first frame not ready
  EXPECT_NEAR(source->position(), 300.0 / kRate, 1e-9);

  clip->publish(1000);
  EXPECT_EQ(frameOf(mix(1)[0]), 300);  // carries on where it waited
}

TEST_F(AudioMixerTest, MonoClipsPlayOnBothChannels) {
  source->setClip(AudioClip::fromSamples("mono", {0.3f, 0.6f}, kRate, 1));
  source->play();
  auto out = mix(2);
  EXPECT_NEAR(out[0], 0.3f, kStep);
  EXPECT_NEAR(out[1], 0.3f, kStep);
  EXPECT_NEAR(out[2], 0.6f, kStep);
  EXPECT_NEAR(out[3], 0.6f, kStep);
}

TEST_F(AudioMixerTest, SourcesSumClampAndLeaveWhenDetached) {
  auto second = mixer.createSource();
  source->setClip(constantClip(0.75f, 1000));
  second->setClip(constantClip(0.5f, 1000));
  source->play();
  second->play();
  EXPECT_EQ(mixer.sourceCount(), 2);
  EXPECT_NEAR(mix(1)[0], 1.0f, kStep);

  second->setVolume(0.1f);
  EXPECT_NEAR(mix(1)[0], 0.8f, kStep);

  mixer.detach(second);
  EXPECT_EQ(mixer.sourceCount(), 1);
  EXPECT_NEAR(mix(1)[0], 0.75f, kStep);
  EXPECT_TRUE(mixer.attach(second));
  EXPECT_TRUE(mixer.attach(second));  // twice is harmless
  EXPECT_EQ(mixer.sourceCount(), 2);

  Mixer other;
  EXPECT_FALSE(other.attach(second));  // one mixer at a time
}

TEST_F(AudioMixerTest, AdvanceMovesSourcesAsIfADeviceHadPlayed) {
  source->setClip(constantClip(0.1f, kRate * 2));
  source->play();
  for (int frame = 0; frame < 60; ++frame) mixer.advance(kRate / 60);
  EXPECT_NEAR(source->position(), 1.0, 1e-9);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioMixerTest, SlotsRunOut) {
  Mixer full;
  for (int i = 0; i < Mixer::kMaxSources; ++i) ASSERT_NE(full.createSource(), nullptr);
  EXPECT_EQ(full.createSource(), nullptr);
  EXPECT_FALSE(full.attach(std::make_shared<AudioSource>()));
}

// A render cut short: finish() makes every frame ready without clearing the buffer (a song's
// is tens of megabytes), and what was never written plays as silence to the clip's end.
TEST_F(AudioMixerTest, AClipFinishedEarlyKnowsItsLengthAndPlaysSilenceWhereNothingWasWritten) {
  auto clip = AudioClip::withLength("song", 2.5, kRate, 2);
  EXPECT_EQ(clip->frameCount(), static_cast<int64_t>(2.5 * kRate));
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 2.5);
  EXPECT_EQ(clip->framesReady(), 0);
  EXPECT_EQ(clip->samples(), nullptr) << "no memory until something renders it";

  int16_t* samples = clip->writableSamples();
  const int64_t total = clip->frameCount();
  for (int64_t i = 0; i < total; ++i) samples[2 * i] = samples[2 * i + 1] = rampValue(i);  // stale left-overs
  clip->publish(100);
  clip->publish(50);  // never moves back
  EXPECT_EQ(clip->framesReady(), 100);
  clip->finish();
  EXPECT_TRUE(clip->complete());
  EXPECT_EQ(clip->framesWritten(), 100);
  EXPECT_EQ(samples[2 * total - 1], rampValue(total - 1)) << "the unwritten part is not cleared";

  source->setClip(clip);
  source->play();
  const auto out = mix(static_cast<int>(total) + 10);
  EXPECT_EQ(frameOf(out[2 * 99]), 99);
  for (int64_t i = 100; i < total; ++i)
    ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i << " was never written and must be silent";
  EXPECT_FALSE(source->isPlaying()) << "it plays to its end instead of waiting";
}

// The audio thread mixes without pause while the main thread swaps clips, fires
// one-shots and moves sources in and out. Clips the main thread lets go of must stay
// alive until the mix is done with them (AddressSanitizer reports any read after free).
TEST(AudioMixerThreads, MainThreadChangesRaceTheAudioThreadSafely) {
  Mixer mixer;
  std::atomic<bool> running{true};
  std::atomic<long> mixes{0}, badSamples{0};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (running.load()) {
      mixer.mix(out.data(), 256);
      for (float s : out) badSamples += !(s >= 0.0f && s <= 1.0f);
      mixes.fetch_add(1);
    }
  });
  std::vector<std::shared_ptr<AudioSource>> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(mixer.createSource());
  for (int round = 0; round < 3000; ++round) {
    auto& s = sources[round % sources.size()];
    s->setClip(constantClip(0.05f, 64 + round % 500));
    s->play();
    s->playOneShot(constantClip(0.02f, 32 + round % 100));
    if (round % 7 == 0) s->stop();
    if (round % 11 == 0) {
      mixer.detach(s);
      s = std::make_shared<AudioSource>();
      mixer.attach(s);
    }
    mixer.update();
  }
  while (mixes.load() < 50) std::this_thread::yield();
  running = false;
  audio.join();
  mixer.update();
  EXPECT_EQ(badSamples.load(), 0);
  EXPECT_EQ(mixer.fence()->pending(), 0u);  // nothing is mixing: all retired objects freed
}

}  // namespace
}  // namespace kelvora
