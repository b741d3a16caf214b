// Playing a song of one's own through the binary (kelvora --song FILE): a WAV, an Ogg Vorbis
// and a MIDI file each play on the song stage with a clock of their length; a whole run pays no
// diamonds, offers no other songs and keeps its best score under the file's own key; going back
// to the menus gives the catalogue's songs again; a file that cannot be played stops the launch
// with one line before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/song_file.h"
#include "engine/prefs/prefs_store.h"
#include "support/run_binary.h"
#include "support/song_fixtures.h"

namespace kelvora::testing {
namespace {

const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

double clockLength(const nlohmann::json& dump) {
  const nlohmann::json* slider = object(dump, "Canvas/GamePanel/Progress");
  return slider ? (*slider)["slider"]["max"].get<double>() : -1;
}

// Three seconds of music in each format; the clock is the clip's length plus 3 s (a MIDI file's
// clip holds 2 s more for its last notes to ring out).
TEST(OwnSong, EachFormatPlaysOnTheSongStage) {
  MidiSketch tune;
  tune.notes = {{0, 2, 60}, {2, 2, 64}, {4, 2, 67}};  // six beats at 120 a minute
  struct Case {
    const char* file;
    std::string bytes;
    double clock;
  } cases[] = {
      {"tune.wav", wavBytes(sineFrames(330, 3.0, 44100, 2), 44100, 2), 6},
      {"tune.ogg", oggVorbisBytes(sineFrames(330, 3.0, 44100, 2), 44100, 2), 6},
      {"tune.mid", midiBytes(tune), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    const auto song = writeBytes(dir.file(c.file), c.bytes);
    const auto script =
        dir.write("s.json", R"([{"frames": 5}, {"dump": "waiting"}, {"tap": [360, 640]}, {"frames": 60}, {"dump": "playing"}])");
    auto r = runKelvora({"--headless", "--song", song.string(), "--prefs", dir.file("p.sqlite3").string(), "--script",
                         script.string()},
                        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["scene"], (nlohmann::json{{"index", 2}, {"name", "Song Stage"}}));
    EXPECT_NEAR(clockLength(d[0]), c.clock, 1e-3);
    EXPECT_EQ(d[0]["audio"]["LevelAd"]["playing"], false) << "the song waits for the tap";
    const auto& level = d[1]["audio"]["LevelAd"];
    EXPECT_EQ(level["clip"], c.file);
    EXPECT_EQ(level["playing"], true);
    EXPECT_NEAR(level["position"].get<double>(), 1.0, 0.1) << "a second of the song after 60 frames";
  }
}

// A whole run with the autoplayer: the level-complete screen comes, with retry and home and no
// video to double a reward, no next songs; the balance and "HighScore" stay as they were and
// the run's score is kept under "OwnSongHighScore:" and the file's hash.
TEST(OwnSong, ARunPaysNothingAndKeepsItsBestScoreUnderTheFilesKey) {
  TempDir dir;
  const auto song = writeBytes(dir.file("ten.wav"), wavBytes(sineFrames(220, 10.0, 8000, 1), 8000, 1, 8));
  const auto prefs = dir.file("p.sqlite3");
  {
    PrefsStore store(prefs);
    store.setInt("InGameDiamonds", 7);
    store.setInt("HighScore", 1000);
  }
  // Clock 13 s, the level-complete screen 10 s after it; autoplay runs at a time scale of 1 or more.
  const auto script = dir.write("s.json", R"([{"seconds": 26}, {"dump": "end"}])");
  auto r = runKelvora({"--headless", "--autoplay", "--song", song.string(), "--prefs", prefs.string(), "--script",
                       script.string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 1u);
  const auto& end = d[0];
  EXPECT_NE(object(end, "Canvas/LevelComplete"), nullptr);
  EXPECT_NE(object(end, "Canvas/LevelComplete/AfterRow/Retry"), nullptr);
  EXPECT_NE(object(end, "Canvas/LevelComplete/AfterRow/Home"), nullptr);
  EXPECT_EQ(object(end, "Canvas/LevelComplete/Get2x"), nullptr);
  EXPECT_EQ(object(end, "Canvas/NextSongPanel"), nullptr);
  EXPECT_EQ(end["prefs"]["InGameDiamonds"], 7);
  EXPECT_EQ(end["prefs"]["HighScore"], 1000);
  const int score = end["statics"]["PlayerController._Score"].get<int>();
  EXPECT_GT(score, 0) << "the autoplayer breaks cubes";
  const std::string key = "OwnSongHighScore:" + SongFile::open(song)->contentHash();
  EXPECT_EQ(end["prefs"][key], score);
}

// Retry plays the own song again; home leads to the menus, and a song picked there is the
// catalogue's.
TEST(OwnSong, ReturningToTheMenusEndsTheOwnSong) {
  TempDir dir;
  const auto song = writeBytes(dir.file("tune.wav"), wavBytes(sineFrames(330, 20.0, 8000, 1), 8000, 1, 8));
  const auto script = dir.write("s.json", R"([
    {"frames": 5}, {"tap": [360, 640]}, {"frames": 30},
    {"click": "Canvas/GamePanel/Pause"}, {"click": "Canvas/PauseMenu/PausePanel/Card/Retry"},
    {"frames": 5}, {"tap": [360, 640]}, {"frames": 30}, {"dump": "retried"},
    {"click": "Canvas/GamePanel/Pause"}, {"click": "Canvas/PauseMenu/PausePanel/Card/Home"},
    {"seconds": 6}, {"dump": "menu"},
    {"call": "Events.Level_Number", "arg": 0}, {"call": "Events.LoadCurrentSongsScene"},
    {"frames": 5}, {"tap": [360, 640]}, {"frames": 30}, {"dump": "catalogue"}])");
  auto r = runKelvora({"--headless", "--song", song.string(), "--prefs", dir.file("p.sqlite3").string(), "--script",
                       script.string()},
                      dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["scene"]["index"], 2);
  EXPECT_EQ(d[0]["audio"]["LevelAd"]["clip"], "tune.wav");
  EXPECT_NEAR(clockLength(d[0]), 23.0, 1e-3);
  EXPECT_EQ(d[1]["scene"]["name"], "MainMenu");
  EXPECT_EQ(d[2]["audio"]["LevelAd"]["clip"], 0);
  EXPECT_EQ(d[2]["audio"]["LevelAd"]["playing"], true);
  EXPECT_GT(clockLength(d[2]), 23.5) << "the catalogue song's own clock";
}

TEST(OwnSong, AFileThatCannotBePlayedStopsTheLaunchWithOneLine) {
  const std::string wav = wavBytes(sineFrames(330, 2.0, 44100, 2), 44100, 2);
  const std::string ogg = oggVorbisBytes(sineFrames(330, 2.0, 44100, 2), 44100, 2);
  MidiSketch tune;
  tune.notes = {{0, 1, 60}, {1, 1, 64}};
  const std::string midi = midiBytes(tune);
  MidiSketch long_;
  long_.notes = {{1920, 1, 60}};
  struct Case {
    const char* file;
    std::string bytes;
    std::string line;  // after "kelvora: cannot play <file>: ", or the whole line for a flag
    std::vector<std::string> extra;
  } cases[] = {
      {"notes.txt", "la la la\n", "it is not a MIDI, WAV or Ogg Vorbis file", {}},
      {"cut.wav", wav.substr(0, wav.size() / 2), "it is truncated: the audio data stop after 1.00 s of 2.00 s", {}},
      {"cut.ogg", ogg.substr(0, ogg.size() / 2), "it is truncated", {}},
      {"cut.mid", midi.substr(0, midi.size() - 5), "it is truncated: track 1 is cut short", {}},
      {"empty.mid", "", "the file is empty (zero length)", {}},
      {"silence.wav", wavBytes({}, 44100, 2), "it holds no audio (zero length)", {}},
      {"long.mid", midiBytes(long_), "it lasts 16:01, longer than the 15:00 a song may last", {}},
      {"tune.mid", midi, "kelvora: --song plays on a level scene (--scene 2 or more), not on scene 1", {"--scene", "1"}},
      {"tune.mid", midi, "kelvora: --export-song excludes --song", {"--export-song", "0", "x.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.extra.empty() ? "" : " " + c.extra[0]));
    TempDir dir;
    const auto song = writeBytes(dir.file(c.file), c.bytes);
    std::vector<std::string> args = {"--headless", "--song", song.string(), "--prefs", dir.file("p.sqlite3").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = runKelvora(args, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    const std::string expected = c.line.starts_with("kelvora: ") ? c.line : "kelvora: cannot play " + song.string() + ": " + c.line;
    EXPECT_EQ(r.err.rfind(expected, 0), 0u) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.sqlite3"))) << "nothing ran";
    EXPECT_TRUE(r.dumps().empty());
  }
  TempDir dir;
  auto missing = runKelvora({"--headless", "--song", dir.file("nothere.ogg").string()}, dir);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "kelvora: cannot play " + dir.file("nothere.ogg").string() + ": No such file or directory\n");
}

}  // namespace
}  // namespace kelvora::testing
