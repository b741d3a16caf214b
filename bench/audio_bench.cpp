// Audio costs: how fast songs render (as a multiple of real time; budget 20x), what one
// 10 ms mixer block costs with four sources and two one-shots playing, and how long a
// player waits from asking for a song to its first audible block (budget 50 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "content/music/composer.h"
#include "content/music/song_catalogue.h"
#include "content/music/game_music.h"
#include "engine/audio/synth_renderer.h"
#include "engine/audio/mixer.h"

namespace kelvora {
namespace {

using Clock = std::chrono::steady_clock;

const std::vector<SongInfo>& catalogue() {
  static const auto songs = loadSongCatalogue(defaultSongCataloguePath());
  return songs;
}

std::filesystem::path scratchFolder(const char* what) {
  auto dir = std::filesystem::temp_directory_path() / ("kelvora-bench-" + std::to_string(getpid()) + "-" + what);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// One whole song per iteration; argument: catalogue index.
void SongRender(benchmark::State& state) {
  const SongInfo& song = catalogue().at(state.range(0));
  SynthRenderer renderer(SynthRenderer::defaultSoundFont());
  if (!renderer.ok()) return state.SkipWithError(renderer.error().c_str());
  const Arrangement arrangement = Composer::compose(song);
  double audio = 0, wall = 0;
  for (auto _ : state) {
    AudioClip clip(song.title, SynthRenderer::framesFor(arrangement, 44100));
    const auto start = Clock::now();
    renderer.render(arrangement, clip);
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    audio += clip.lengthSeconds();
    benchmark::DoNotOptimize(clip.samples());
  }
  state.SetLabel(song.tag + " '" + song.title + "'");
  state.counters["x_realtime"] = audio / wall;
}
BENCHMARK(SongRender)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One 441-frame (10 ms) block with four looping sources and two one-shots sounding.
void MixerBlock(benchmark::State& state) {
  Mixer mixer;
  std::vector<float> noise(44100 * 2 * 4);
  uint32_t x = 12345;
  for (float& s : noise) s = ((x = x * 1664525u + 1013904223u) >> 8) / 16777216.0f * 0.2f - 0.1f;
  auto clip = AudioClip::fromSamples("noise", noise);
  auto shot = AudioClip::fromSamples("shot", std::vector<float>(noise.begin(), noise.begin() + 44100 * 2));
  std::vector<std::shared_ptr<AudioSource>> sources;
  for (int i = 0; i < 4; ++i) {
    auto source = mixer.createSource();
    source->setClip(clip);
    source->setLoop(true);
    source->setVolume(0.6f);
    source->play();
    sources.push_back(source);
  }
  std::vector<float> out(441 * 2);
  for (auto _ : state) {
    state.PauseTiming();
    while (sources[0]->activeOneShots() < 2) sources[0]->playOneShot(shot, 0.5f);
    state.ResumeTiming();
    mixer.mix(out.data(), 441);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(MixerBlock)->Unit(benchmark::kMicrosecond);

bool audible(const AudioClip& clip) {
  const int64_t ready = clip.framesReady();
  if (ready < 512) return false;
  for (int64_t i = 0; i < ready * 2; ++i)
    if (std::fabs(clip.sampleAt(i)) > 1e-3f) return true;
  return false;
}

double waitAudible(const AudioClip& clip, Clock::time_point start) {
  while (!audible(clip)) {
    if (Clock::now() - start > std::chrono::seconds(10)) return -1;
    std::this_thread::yield();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A warm library (SoundFonts loaded) renders a song nobody has cached. Each iteration asks
// for a song, waits for its first audible block, and cancels the rest.
void FirstAudibleBlock(benchmark::State& state) {
  SongLibraryOptions options;
  options.useCache = false;
  GameMusic libraryMusic(catalogue(), options);
  SongLibrary& library = libraryMusic.library();
  if (!library.waitUntilWarm(std::chrono::seconds(30))) return state.SkipWithError("no SoundFont");
  double worst = 0, total = 0;
  int index = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto clip = library.songClip(index);
    const double ms = waitAudible(*clip, start);
    if (ms < 0) return state.SkipWithError("no sound within 10 s");
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
    total += ms;
    library.cancelRender(index);
    library.waitUntilComplete(clip, std::chrono::seconds(10));
    index = (index + 1) % library.songCount();
  }
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = total / state.iterations();
}
BENCHMARK(FirstAudibleBlock)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same from a cold start: the library is made at the moment of asking, so the
// wait includes loading the SoundFont.
void FirstAudibleBlockCold(benchmark::State& state) {
  SongLibraryOptions options;
  options.useCache = false;
  for (auto _ : state) {
    const auto start = Clock::now();
    GameMusic libraryMusic(catalogue(), options);
    SongLibrary& library = libraryMusic.library();
    auto clip = library.songClip(0);
    const double ms = waitAudible(*clip, start);
    if (ms < 0) return state.SkipWithError("no sound within 10 s");
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(FirstAudibleBlockCold)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A song already in the render cache: a fresh library streams it back from disk.
void FirstAudibleBlockCached(benchmark::State& state) {
  SongLibraryOptions options;
  options.cacheFolder = scratchFolder("cache");
  {
    GameMusic warmUpMusic(catalogue(), options);
    SongLibrary& warmUp = warmUpMusic.library();
    auto clip = warmUp.songClip(2);
    warmUp.waitUntilComplete(clip, std::chrono::seconds(120));
  }
  for (auto _ : state) {
    state.PauseTiming();
    GameMusic libraryMusic(catalogue(), options);
    SongLibrary& library = libraryMusic.library();
    library.waitUntilWarm(std::chrono::seconds(30));
    state.ResumeTiming();
    const auto start = Clock::now();
    auto clip = library.songClip(2);
    const double ms = waitAudible(*clip, start);
    if (ms < 0) return state.SkipWithError("no sound within 10 s");
    state.SetIterationTime(ms / 1000);
    state.PauseTiming();
    library.waitUntilComplete(clip, std::chrono::seconds(30));
    state.ResumeTiming();
  }
  std::filesystem::remove_all(options.cacheFolder);
}
BENCHMARK(FirstAudibleBlockCached)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
