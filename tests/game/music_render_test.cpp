// Rendering through the SoundFont: a short test song streams into its clip, lands in the
// render cache and comes back from it; the effect clips; cancelling; a missing SoundFont;
// the WAV export. Only one short song is rendered in full, to keep the suite quick.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "content/music/composer.h"
#include "content/music/game_music.h"
#include "content/music/song_export.h"
#include "engine/audio/synth_renderer.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace kelvora {
namespace {

using namespace std::chrono_literals;

// Renders a three-second song and the game's effect clips through the real synthesizer, and checks
// where the sound comes from and what it costs. Each test builds a GameMusic, asks its library for
// clips and waits, because rendering runs on other threads. The library's counters for renders,
// cache loads and SoundFont loads show which path was taken. Every test has a folder of its own
// for cache, catalogue and exports, so no render can come from another test's cache.
const SongInfo kShortSong{0, "Test Tune", "Pop", 120.0, 3.0, 42u, 0, ""};

// Measures loudness over the frames delivered so far, so it also works on a clip still streaming.
// A clip without samples or ready frames gives 0 instead of a division by zero.
double rms(const AudioClip& clip) {
  if (!clip.samples()) return 0.0;
  double sum = 0;
  const int64_t n = clip.framesReady() * clip.channels();
  for (int64_t i = 0; i < n; ++i) sum += double(clip.sampleAt(i)) * clip.sampleAt(i);
  return n ? std::sqrt(sum / n) : 0.0;
}

class MusicRenderTest : public ::testing::Test {
 protected:
  // The process id and test name keep runs in parallel apart, and whatever an earlier run left
  // under the same name is removed first. The cache folder itself is not created here.
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("kelvora-render-" + std::to_string(getpid()) + "-" + test->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    options.cacheFolder = dir / "cache";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // A cache folder that was never created counts as empty, so tests can also use this to show that
  // nothing was written.
  std::vector<std::filesystem::path> cacheFiles() const {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(options.cacheFolder))
      for (const auto& e : std::filesystem::directory_iterator(options.cacheFolder)) files.push_back(e.path());
    return files;
  }
  // The title goes in unescaped, so it must not contain quotes. Price and carol are left out, so
  // this suits neither a Popular song, which needs a price, nor a christmas one.
  std::filesystem::path writeCatalogue(const SongInfo& song) const {
    const auto file = dir / "songs.json";
    std::ofstream(file) << R"({"songs": [{"index": 0, "title": ")" << song.title << R"(", "tag": ")" << song.tag
                        << R"(", "bpm": )" << song.bpm << R"(, "seconds": )" << song.lengthSeconds
                        << R"(, "seed": )" << song.seed << "}]}";
    return file;
  }

  std::filesystem::path dir;
  SongLibraryOptions options;
};

TEST_F(MusicRenderTest, ASongStreamsIntoItsClipAndComesBackFromTheCache) {
  // A copy of the samples that outlives the first library, to compare with what the second one
  // loads.
  std::vector<int16_t> first;
  {
    // The block ends this library before the next opens the same folder, so the second can get the
    // song only from disk.
    GameMusic music({kShortSong}, options);
    SongLibrary& library = music.library();
    auto clip = library.songClip(0);
    EXPECT_EQ(clip->frameCount(), 3 * 44100) << "length known before rendering";
    ASSERT_TRUE(library.waitUntilComplete(clip, 60s));
    EXPECT_GT(rms(*clip), 0.01);
    EXPECT_NEAR(clip->lengthSeconds(), kShortSong.lengthSeconds, 1e-9);
    const auto stats = library.stats();
    EXPECT_EQ(stats.renders, 1);
    EXPECT_EQ(stats.cacheLoads, 0);
    EXPECT_TRUE(clip->inFile()) << "rendered straight into its cache entry";
    // Two samples per frame, left and right, make 264,600 in all.
    first.assign(clip->samples(), clip->samples() + clip->frameCount() * 2);
    EXPECT_EQ(library.songClip(0), clip) << "a rendered clip is handed out again";
  }
  const auto files = cacheFiles();
  ASSERT_EQ(files.size(), 1u) << "one entry, no temporary files left";
  EXPECT_EQ(files[0].extension(), ".pcm");

  GameMusic nextMusic({kShortSong}, options);
  SongLibrary& next = nextMusic.library();
  auto clip = next.songClip(0);
  ASSERT_TRUE(next.waitUntilComplete(clip, 60s));
  EXPECT_EQ(next.stats().renders, 0);
  EXPECT_EQ(next.stats().cacheLoads, 1);
  EXPECT_EQ(next.stats().soundFontLoads, 0) << "a cached song needs no synthesizer";
  EXPECT_TRUE(clip->inFile());
  ASSERT_EQ(clip->frameCount() * 2, static_cast<int64_t>(first.size()));
  size_t differ = 0;
  // Differences are counted and checked once, which avoids a separate failure message for each of
  // the samples.
  for (size_t i = 0; i < first.size(); ++i) differ += first[i] != clip->samples()[i];
  EXPECT_EQ(differ, 0u) << "a cache entry holds the clip's own 16-bit samples";

  // The export takes the cached render and writes it out.
  SongExportOptions exportOptions;
  exportOptions.catalogue = writeCatalogue(kShortSong);
  exportOptions.cacheFolder = options.cacheFolder;
  std::string error;
  ASSERT_TRUE(exportSongWav(0, dir / "song.wav", error, exportOptions)) << error;
  // A 44-byte header, then 132,300 frames of two 16-bit channels at 4 bytes each: 529,244 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir / "song.wav"), 44u + 3 * 44100 * 4);
}

TEST_F(MusicRenderTest, ADifferentSongOrSoundFontIsADifferentCacheEntry) {
  const Arrangement a = Composer::compose(kShortSong);
  SongInfo other = kShortSong;
  other.seed = 43;
  // An empty option stands for the default font, but the key needs the actual path.
  const auto font = options.soundFont.empty() ? SynthRenderer::defaultSoundFont() : options.soundFont;
  const uint64_t key = RenderCache::keyFor(a, font, 44100);
  // Composing again gives a new object with the same notes, so the key must depend on content and
  // not on identity.
  EXPECT_EQ(key, RenderCache::keyFor(Composer::compose(kShortSong), font, 44100));
  EXPECT_NE(key, RenderCache::keyFor(Composer::compose(other), font, 44100));
  // No file of this name is created, so the key has to change for a path that does not exist too.
  EXPECT_NE(key, RenderCache::keyFor(a, dir / "other.sf2", 44100));
  EXPECT_NE(key, RenderCache::keyFor(a, font, 48000));
}

TEST_F(MusicRenderTest, BeatAndClickClipsAreShortDistinctAndAudible) {
  options.useCache = false;
  GameMusic music({kShortSong}, options);
  SongLibrary& library = music.library();
  library.prepareEffects();
  std::vector<std::shared_ptr<AudioClip>> clips = {music.beatClip(0), music.beatClip(1), music.beatClip(2),
                                                   music.clickClip()};
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->name());
    ASSERT_TRUE(library.waitUntilComplete(clip, 30s));
    EXPECT_LE(clip->lengthSeconds(), 1.5);
    EXPECT_GT(rms(*clip), 0.005);
  }
  EXPECT_LT(clips[3]->lengthSeconds(), 0.25) << "a click is short";
  for (size_t i = 0; i < clips.size(); ++i) {
    for (size_t j = i + 1; j < clips.size(); ++j) {
      // Clips differ in length, so only the part both have is compared, at two samples per frame.
      const int64_t n = std::min(clips[i]->frameCount(), clips[j]->frameCount()) * 2;
      double diff = 0;
      for (int64_t k = 0; k < n; ++k) diff += std::fabs(clips[i]->sampleAt(k) - clips[j]->sampleAt(k));
      // The mean difference per sample must pass a threshold, so that tiny deviations do not count
      // as a distinct sound.
      EXPECT_GT(diff / n, 0.002) << clips[i]->name() << " vs " << clips[j]->name();
    }
  }
  // Four renders for four clips: asking for a clip after prepareEffects does not render it again.
  EXPECT_EQ(library.stats().renders, 4);
  // peekSongClip returns the clip without starting a render, unlike songClip.
  EXPECT_EQ(library.peekSongClip(0)->framesReady(), 0) << "songs wait until asked for";
  // Valid beats are 0 to 2, and the library holds song 0 alone, so both calls are one past the
  // end.
  EXPECT_THROW(music.beatClip(3), std::out_of_range);
  EXPECT_THROW(library.songClip(1), std::out_of_range);
}

TEST_F(MusicRenderTest, ASynthesizerGoesWhenIdleAndLoadsAgainForTheNextRender) {
  options.useCache = false;
  // One thread and no idle time make the load count predictable: each render below must load the
  // SoundFont anew.
  options.renderThreads = 1;
  options.releaseSynthAfter = 0ms;
  GameMusic music({kShortSong}, options);
  SongLibrary& library = music.library();
  EXPECT_EQ(library.stats().soundFontLoads, 0) << "nothing loads before a render is asked for";
  auto beat = music.beatClip(0);
  ASSERT_TRUE(library.waitUntilComplete(beat, 30s));
  // The release may come after the clip is complete, so it is polled for; the deadline turns a
  // synthesizer that never goes into a failure, not a hang.
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (library.stats().synthsLoaded > 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(library.stats().synthsLoaded, 0) << "let go once idle";

  auto click = music.clickClip();
  ASSERT_TRUE(library.waitUntilComplete(click, 30s));
  EXPECT_GT(rms(*click), 0.005) << "the reloaded synthesizer plays";
  EXPECT_GT(rms(*beat), 0.005);
  // The counters are copied before waitUntilWarm, which loads the synthesizer again and could
  // raise soundFontLoads.
  const auto stats = library.stats();
  EXPECT_EQ(stats.soundFontLoads, 2);
  EXPECT_EQ(stats.renders, 2);
  EXPECT_EQ(stats.failures, 0);
  EXPECT_TRUE(library.waitUntilWarm(30s)) << "warming loads it again on request";
}

TEST_F(MusicRenderTest, OneSynthesizerTakesTheEffectsThenTheSongAndASecondOnlyBesideALongRender) {
  options.useCache = false;
  // Long enough that no synthesizer is released between renders, which would add loads and spoil
  // the counts.
  options.releaseSynthAfter = 60s;
  SongInfo longSong = kShortSong;
  longSong.index = 1;
  // Forty times the short song's length, so that it is still rendering when the other one is done.
  longSong.lengthSeconds = 120.0;
  SongInfo otherSong = kShortSong;
  otherSong.index = 2;
  otherSong.seed = 43;
  GameMusic music({kShortSong, longSong, otherSong}, options);
  SongLibrary& library = music.library();
  library.prepareEffects();
  auto song = library.songClip(0);
  for (const auto& clip : {music.beatClip(0), music.beatClip(1), music.beatClip(2), music.clickClip(), song})
    ASSERT_TRUE(library.waitUntilComplete(clip, 60s)) << clip->name();
  EXPECT_EQ(library.stats().soundFontLoads, 1) << "the effects render first, on the song's synthesizer";
  EXPECT_EQ(library.stats().synthsLoaded, 1);

  // A long song holds that one; a piece wanted meanwhile gets a second rather than waiting.
  auto longClip = library.songClip(1);
  // Waits for the first frames, so that the long render already holds the synthesizer when song 2
  // is requested.
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (longClip->framesReady() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  auto other = library.songClip(2);
  ASSERT_TRUE(library.waitUntilComplete(other, 60s));
  EXPECT_FALSE(longClip->complete()) << "rendered beside the long song, not after it";
  EXPECT_EQ(library.stats().soundFontLoads, 2);
  // Four effects and songs 0 and 2; the long song is unfinished and not yet counted.
  EXPECT_EQ(library.stats().renders, 6);
}

TEST_F(MusicRenderTest, CancellingStopsARenderAndTheNextRequestStartsOver) {
  options.useCache = false;
  SongInfo longSong = kShortSong;
  longSong.lengthSeconds = 120.0;
  // Declared outside the block so that the clip can still be examined after its library is
  // destroyed.
  std::shared_ptr<AudioClip> abandoned;
  {
    GameMusic music({longSong}, options);
    SongLibrary& library = music.library();
    auto clip = library.songClip(0);
    // Cancelling must hit a render in progress, so the test waits until frames have arrived.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (clip->framesReady() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_GT(clip->framesReady(), 0);
    library.cancelRender(0);
    // Completion does not mean the song was rendered: a cancelled clip also reports complete, so
    // anything waiting on it is let go.
    ASSERT_TRUE(library.waitUntilComplete(clip, 30s)) << "a cancelled clip finishes (silent from the cut)";
    EXPECT_EQ(library.stats().cancelled, 1);
    EXPECT_EQ(library.stats().renders, 0);
    // Cancelling puts a new, empty clip in the library, so a later request renders from the start
    // instead of getting the cut one.
    auto fresh = library.peekSongClip(0);
    EXPECT_NE(fresh, clip);
    EXPECT_EQ(fresh->framesReady(), 0);

    // Going away mid-render: threads join and the handed-out clip still ends.
    abandoned = library.songClip(0);
  }
  EXPECT_TRUE(abandoned->complete());
  EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(MusicRenderTest, AMissingSoundFontIsLoggedAndClipsPlaySilentToTheirEnd) {
  options.soundFont = dir / "missing.sf2";
  // Discards lines logged earlier, so that the single one expected below comes from building the
  // library.
  Log::takeLines();
  GameMusic music({kShortSong}, options);
  SongLibrary& library = music.library();
  auto lines = Log::takeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("missing.sf2"), std::string::npos);

  auto clip = library.songClip(0);
  // No wait is needed: without a font the clip is complete at once, at full length and silent, so
  // game code that runs by the song's length still works.
  EXPECT_TRUE(clip->complete());
  EXPECT_EQ(clip->frameCount(), 3 * 44100);
  EXPECT_EQ(rms(*clip), 0.0);
  EXPECT_TRUE(music.beatClip(0)->complete());

  Mixer mixer;
  auto source = mixer.createSource();
  source->setClip(clip);
  source->play();
  // 735 frames are a sixtieth of a second at 44,100 Hz. The 182 steps make 133,770 frames, just
  // past the clip's 132,300.
  for (int i = 0; i < 3 * 60 + 2; ++i) mixer.advance(735);
  EXPECT_FALSE(source->isPlaying()) << "the silent song ran out like a real one";

  SongExportOptions exportOptions;
  exportOptions.catalogue = writeCatalogue(kShortSong);
  exportOptions.soundFont = options.soundFont;
  exportOptions.useCache = false;
  std::string error;
  // The export reports an error where playback falls back to silence, and leaves no file behind.
  EXPECT_FALSE(exportSongWav(0, dir / "x.wav", error, exportOptions));
  EXPECT_NE(error.find("SoundFont"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.wav"));
}

TEST_F(MusicRenderTest, ExportRefusesBadRequestsWithoutRendering) {
  SongExportOptions exportOptions;
  exportOptions.catalogue = writeCatalogue(kShortSong);
  // The export shares the folder that cacheFiles reads, so the last check shows that no refused
  // request left a render there.
  exportOptions.cacheFolder = options.cacheFolder;
  std::string error;
  EXPECT_FALSE(exportSongWav(5, dir / "a.wav", error, exportOptions));
  EXPECT_NE(error.find("no song 5"), std::string::npos) << error;
  // The song exists this time, but the folder "nowhere" was never created, so the output cannot be
  // written.
  EXPECT_FALSE(exportSongWav(0, dir / "nowhere" / "a.wav", error, exportOptions));
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
  exportOptions.catalogue = dir / "absent.json";
  EXPECT_FALSE(exportSongWav(0, dir / "a.wav", error, exportOptions));
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
  EXPECT_TRUE(cacheFiles().empty());
}

}  // namespace
}  // namespace kelvora
