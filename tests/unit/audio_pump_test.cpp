// AudioPump: a headless frame mixes its own share of audio, and waits for the clips of the
// sources it watches so a source never stalls on a clip that is still being written.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace kelvora {
namespace {

// A clip of one second whose samples a writer thread publishes 200 ms after it starts.
struct LateClip {
  std::shared_ptr<AudioClip> clip = AudioClip::withLength("late", 1.0);
  std::thread writer{[c = clip] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    c->writableSamples();
    c->publish(c->frameCount());
  }};
  ~LateClip() { writer.join(); }
};

TEST(AudioPump, AWatchedSourceGetsItsFramesAndAnUnwatchedOneWaitsSilent) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "not watched");
    Mixer mixer;
    Engine engine;
    AudioPump pump(mixer, /*offline=*/true);
    engine.addSystem(&pump);
    auto source = mixer.createSource();
    if (watched) pump.watch([&](std::vector<const AudioSource*>& out) { out.push_back(source.get()); });
    LateClip late;
    source->setClip(late.clip);
    source->play();
    engine.runFrame(1.0 / 60);
    if (watched) EXPECT_NEAR(source->position(), 1.0 / 60, 1.0 / 44100);
    else EXPECT_EQ(source->position(), 0.0) << "the clip was not ready when the frame mixed";
  }
}

// A frame's share of a clip still being rendered arrives whole, to the frame: the play head is
// exactly 735 frames (1/60 s) further each frame. The writer stops one frame short of each
// frame's share for a few milliseconds, so a pump that asked for one frame too few (positions
// such as 11/60 s, which come back from seconds a hair under their frame) would mix it short.
TEST(AudioPump, AFrameWaitsForItsWholeShareOfAClipStillRendering) {
  constexpr int kFrames = 25;
  Mixer mixer;
  Engine engine;
  AudioPump pump(mixer, /*offline=*/true);
  engine.addSystem(&pump);
  auto source = mixer.createSource();
  pump.watch([&](std::vector<const AudioSource*>& out) { out.push_back(source.get()); });
  auto clip = AudioClip::withLength("slow", 1.0);
  clip->writableSamples();
  std::thread writer([&] {
    for (int k = 1; k <= kFrames; ++k) {
      clip->publish(735 * k - 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      clip->publish(735 * k);
    }
    clip->publish(clip->frameCount());
  });
  source->setClip(clip);
  source->play();
  for (int k = 1; k <= kFrames; ++k) {
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(source->playFrame(), 735 * k) << "frame " << k;
  }
  writer.join();
}

TEST(AudioPump, WithASoundCardTheFrameMixesNothingItself) {
  Mixer mixer;
  Engine engine;
  AudioPump pump(mixer, /*offline=*/false);
  engine.addSystem(&pump);
  auto source = mixer.createSource();
  source->setClip(AudioClip::fromSamples("tone", std::vector<float>(44100 * 2, 0.5f)));
  source->play();
  for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60);
  EXPECT_EQ(source->position(), 0.0);
  pump.setOffline(true);
  for (int i = 0; i < 6; ++i) engine.runFrame(1.0 / 60);
  EXPECT_NEAR(source->position(), 0.1, 1.0 / 44100);
}

}  // namespace
}  // namespace kelvora
