// Bad input through the binary, as a hostile tester types it: each bad command line and each
// bad script exits 2 with one line on standard error before anything runs, and leaves the
// saved progress as it was. Scripts that fail only while they run (no such button, no ad on
// screen, no live component) exit 2 too, after the game may have saved: the store is put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/prefs_store.h"
#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, the same as an empty file, so callers cannot
// tell the two apart.
std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Progress a player has: diamonds, an unlocked song, a text.
fs::path seededStore(const TempDir& dir) {
  // The store object is local and is destroyed on return, so the test has no store of its own open
  // when it takes its snapshot and starts the binary.
  const fs::path file = dir.file("p.sqlite3");
  PrefsStore store(file);
  store.setInt("InGameDiamonds", 500);
  store.setInt("LevelUnlocked5", 5);
  store.setText("timeSet", "2024-01-01 10:00:00");
  return file;
}

// The store's files, name by name, with their bytes.
std::map<std::string, std::string> filesOf(const TempDir& dir) {
  // The prefix also takes in the companion files SQLite may put beside a database, such as a
  // journal. A file that appears or vanishes changes the map just as altered bytes do.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("p.sqlite3")) out[e.path().filename().string()] = bytesOf(e.path());
  return out;
}

// Reads the store by key instead of by file, for runs that write to it and then put it back, where
// the bytes may differ although the contents agree. Values become JSON text, which keeps types
// apart: the number 5 gives 5, while the text 5 gives "5" with its quotes.
std::map<std::string, std::string> valuesOf(const fs::path& store) {
  std::map<std::string, std::string> out;
  for (const auto& e : PrefsStore(store).entries())
    out[e.key] = std::visit([](const auto& v) { return nlohmann::json(v).dump(); }, e.value);
  return out;
}

// Counts line ends, so a message that lacks its final newline counts as 0 lines and fails a check
// for 1.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// One command line and what it must be refused with. The arguments follow --headless and the path
// of the seeded store, so a case lists only what is particular to it.
struct Case {
  const char* name;
  std::vector<std::string> args;  // "@x" is the file x in the run's folder
  std::string expect;             // a part of the line
};

// Only a leading @ is special: "@song.wav" becomes song.wav in the run's folder, while
// "/etc/passwd" and "--seed" stay as they are.
std::vector<std::string> resolved(const std::vector<std::string>& args, const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& a : args) out.push_back(a.starts_with("@") ? dir.file(a.substr(1)).string() : a);
  return out;
}

// Each case gets a new folder with a seeded store, runs the binary once and compares the store's
// files byte for byte with the snapshot taken just before.
TEST(BadInput, CommandLinesExitTwoWithOneLineBeforeTheStoreIsTouched) {
  // Several values sit right at a limit. 18446744073709551615 is 2^64 - 1, so the seed ending in
  // 616 is the first one too large; 216000 frames are an hour at 60 a second. 1e400 does not fit a
  // double at all, yet must get the same range message as any other number outside the range.
  const std::vector<Case> cases = {
      {"unknown flag", {"--no-such-flag"}, "--no-such-flag"},
      {"negative seed", {"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {"seed of 2^64", {"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
      {"seed far above 2^64", {"--seed", "99999999999999999999999999"}, "--seed"},
      {"seed with trailing junk", {"--seed", "3abc"}, "not '3abc'"},
      {"seed with a blank", {"--seed", " 3"}, "--seed"},
      {"seed in hex", {"--seed", "0x10"}, "--seed"},
      {"skill nan", {"--autoplay", "--autoplay-skill", "nan"}, "--autoplay-skill needs a number from 0 to 1, not 'nan'"},
      {"skill infinite", {"--autoplay", "--autoplay-skill", "inf"}, "--autoplay-skill"},
      {"skill above 1", {"--autoplay", "--autoplay-skill", "1.5"}, "from 0 to 1"},
      {"skill with junk", {"--autoplay", "--autoplay-skill", "0.5x"}, "--autoplay-skill"},
      {"skill without autoplay", {"--autoplay-skill", "0.5"}, "--autoplay"},
      {"scene beyond the list", {"--scene", "99"}, "--scene needs a whole number from 0 to 17, not '99'"},
      {"scene overflowing a double", {"--scene", "1e400"}, "from 0 to 17"},
      {"scene negative", {"--scene", "-1"}, "--scene"},
      {"frames beyond an hour", {"--frames", "1000000000000"}, "--frames needs a whole number from 0 to 216000"},
      {"frames fractional", {"--frames", "2.5"}, "--frames"},
      {"size of zero", {"--size", "0x800"}, "--size"},
      {"size with junk", {"--size", "450x800x"}, "--size"},
      {"export index with junk", {"--export-song", "3abc", "@song.wav"}, "--export-song needs a whole number"},
      {"export index beyond the catalogue", {"--export-song", "30", "@song.wav"}, "no song 30 (the catalogue has songs 0..29)"},
      {"export to an unwritable path", {"--export-song", "3", "/nonexistent/dir/song.wav"}, "cannot write /nonexistent/dir/song.wav"},
      {"empty prefs", {"--prefs", ""}, "--prefs needs a value, not an empty text"},
      {"empty script", {"--script", ""}, "--script needs a value"},
      {"empty dump", {"--dump", ""}, "--dump needs a value"},
      {"empty soundfont", {"--soundfont", ""}, "--soundfont needs a value"},
      {"empty screenshot", {"--screenshot", ""}, "--screenshot needs a value"},
      {"empty seed", {"--seed", ""}, "--seed needs a value"},
      {"empty ads fill", {"--ads-fill", ""}, "--ads-fill needs a value"},
      {"soundfont that is no soundfont", {"--soundfont", "/etc/passwd"}, "'/etc/passwd' is not a SoundFont"},
      {"soundfont that is missing", {"--soundfont", "@none.sf2"}, "no SoundFont at"},
      {"soundfont cut short", {"--soundfont", "@short.sf2"}, "could not load the SoundFont"},
      {"screenshot to an unwritable path", {"--screenshot", "/nonexistent/dir/x.png"}, "cannot write screenshot /nonexistent/dir/x.png: No such file or directory"},
      {"screenshot to a folder", {"--screenshot", "@folder"}, "cannot write screenshot"},
      {"dump to an unwritable path", {"--dump", "/nonexistent/dir/d.jsonl"}, "cannot write dump file /nonexistent/dir/d.jsonl: No such file or directory"},
      {"ads delay nan", {"--ads-delay", "nan"}, "--ads-delay needs a number from 0 to 3600, not 'nan'"},
      {"ads length infinite", {"--ads-length", "inf"}, "--ads-length"},
      {"ads delay overflowing", {"--ads-delay", "1e400"}, "from 0 to 3600"},
      {"empty own song", {"--song", ""}, "--song needs a value"},
      {"own song that is missing", {"--song", "@none.mid"}, "cannot play"},
      {"own song that is no song", {"--song", "/etc/passwd"}, "it is not a MIDI, WAV or Ogg Vorbis file"},
      {"own song on a menu scene", {"--song", "@none.mid", "--scene", "1"}, "--song plays on a level scene"},
      {"headless and windowed", {"--windowed"}, "--windowed"},
      {"control characters in a value", {"--seed", "1\x1b[31m\r\nX"}, "not '1\\x1b[31m\\r\\nX'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    seededStore(dir);
    // Stands in the way of the "screenshot to a folder" case, whose target exists but cannot be
    // written as a file.
    fs::create_directory(dir.file("folder"));
    // The first 4096 bytes of a real SoundFont keep its header, so this case is expected to fail
    // at loading and not with the "is not a SoundFont" message. It needs that font installed at
    // this path, since bytesOf returns an empty text for a missing file.
    dir.write("short.sf2", bytesOf("/usr/share/sounds/sf2/TimGM6mb.sf2").substr(0, 4096));
    const auto before = filesOf(dir);
    std::vector<std::string> args = {"--headless"};
    // The "empty prefs" case brings its own --prefs; adding the usual one would give the flag
    // twice and blur what is tested.
    if (std::find(c.args.begin(), c.args.end(), "--prefs") == c.args.end())
      args.insert(args.end(), {"--prefs", dir.file("p.sqlite3").string()});
    for (const auto& a : resolved(c.args, dir)) args.push_back(a);
    auto r = runKelvora(args, dir);
    EXPECT_EQ(r.exitCode, 2);
    // This also guards the control characters case: its value holds a carriage return and a
    // newline, which would split the message if they were printed raw instead of escaped.
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_TRUE(r.err.starts_with("kelvora: ")) << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 200u) << "ranges in plain numbers";
    EXPECT_TRUE(r.out.empty()) << "nothing ran";
    EXPECT_EQ(filesOf(dir), before) << "the store was touched";
    // The export cases that name @song.wav must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(dir.file("song.wav")));
  }
}

// The same pattern for scripts: each is written to a file, and the dumps it asks for must not
// appear, since the check of the whole script comes before its first step.
TEST(BadInput, ScriptsExitTwoWithOneLineBeforeTheStoreIsTouched) {
  // Forty nested arrays are well-formed JSON, so only the limit of 16 levels can refuse them.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  struct ScriptCase {
    const char* name;
    std::string script;
    std::string expect;
  };
  // 24 steps of 216000 frames make exactly 5184000, the most a script may run, so the 25th is the
  // first to go over and is the step the message must name. Each step is within its own limit.
  std::string manyFrames = "[";
  for (int i = 0; i < 25; ++i) manyFrames += std::string(i ? "," : "") + "{\"frames\": 216000}";
  manyFrames += "]";
  // The two NUL cases pass a length, because building a string from a plain literal would stop at
  // the NUL. The array before the first one is 15 characters long, which puts the NUL at byte 16
  // of 31. Other numbers are picked by type: 1e300 fits a double but is too many seconds, 2e315
  // fits no double and already fails in the parser, 1e39 fits a double but no float, and
  // 2147483648 is one above the largest 32-bit int.
  const std::vector<ScriptCase> cases = {
      {"empty file", "", "is not valid JSON"},
      {"not json", "[{\"frames\": ", "is not valid JSON (at line 1, column 13: syntax error"},
      {"not an array", R"({"frames": 1})", "must be a JSON array"},
      {"a NUL byte after the array", std::string("[{\"dump\": \"a\"}]\0[{\"frames\": 1}]", 31), "NUL byte at byte 16"},
      {"a NUL byte inside", std::string("[{\"dump\": \"a\0\"}]", 16), "NUL byte at byte 13"},
      {"text after the array", R"([{"dump": "a"}] [{"frames": 1}])", "is not valid JSON"},
      {"bytes that are not UTF-8", "[{\"dump\": \"\xff\"}]", "is not valid JSON"},
      {"nested too deep", deep, "more than 16 deep"},
      {"unknown step", R"([{"jump": 1}])", "script step 1: unknown step \"jump\""},
      {"two steps in one", R"([{"frames": 1, "dump": "x"}])", "one step per object"},
      {"step that is no object", R"([3])", "a step must be an object"},
      {"arg on a frames step", R"([{"frames": 1, "arg": 2}])", "\"arg\" belongs to a \"call\""},
      {"frames negative", R"([{"frames": -1}])", "\"frames\" needs a whole number from 0 to 216000"},
      {"frames as a float", R"([{"frames": 1e12}])", "\"frames\" needs a whole number"},
      {"frames beyond an hour", R"([{"frames": 1000000000000}])", "\"frames\" needs a whole number from 0 to 216000"},
      {"frames beyond 2^64", R"([{"frames": 99999999999999999999999}])", "\"frames\""},
      {"frames as text", R"([{"frames": "10"}])", "\"frames\""},
      {"seconds overflowing frames", R"([{"seconds": 1e300}])", "\"seconds\" needs a number of seconds from 0 to 3600"},
      {"seconds negative", R"([{"seconds": -1}])", "\"seconds\""},
      {"a number beyond a double", R"([{"seconds": 2e315}])", "is not valid JSON (number overflow parsing '2e315')"},
      {"a script of more than a day", manyFrames, "script step 25: the script runs more than 5184000 frames"},
      {"touch phase unknown", R"([{"touch": {"phase": "Wiggle", "x": 1, "y": 2}}])", "\"touch\" needs"},
      {"touch beyond any screen", R"([{"touch": {"phase": "Began", "x": 1e300, "y": 2}}])", "within 100000"},
      {"touch with an extra field", R"([{"touch": {"phase": "Began", "x": 1, "y": 2, "z": 3}}])", "\"touch\" needs"},
      {"tap beyond a float", R"([{"tap": [1e39, 0]}])", "\"tap\" needs [x, y]"},
      {"tap with one number", R"([{"tap": [1]}])", "\"tap\""},
      {"mouse button unknown", R"([{"mouse": {"button": "middle", "x": 1, "y": 2}}])", "\"mouse\" needs"},
      {"key unknown", R"([{"key": "hyperjump"}])", "\"key\" needs a key name"},
      {"key in capitals", R"([{"key": "Space"}])", "not \"Space\""},
      {"click empty", R"([{"click": ""}])", "\"click\" needs a non-empty text"},
      {"click path with an empty part", R"([{"click": "Canvas//Play"}])", "\"click\" needs an object path"},
      {"click path from the root", R"([{"click": "/Canvas"}])", "\"click\" needs an object path"},
      {"call without a dot", R"([{"call": "Events"}])", "needs \"Class.Operation\""},
      {"call of an unknown class", R"([{"frames": 1}, {"call": "NoSuchClass.Go"}])", "script step 2: call NoSuchClass.Go: no class NoSuchClass"},
      {"call of an unknown operation", R"([{"call": "TileManager.NoSuchOperation"}])", "TileManager has no operation NoSuchOperation"},
      {"call arg above the int range", R"([{"call": "Events.Level_Number", "arg": 2147483648}])", "from -2147483648 to 2147483647"},
      {"call arg below the int range", R"([{"call": "Events.Level_Number", "arg": -2147483649}])", "integer \"arg\""},
      {"call arg fractional", R"([{"call": "Events.Level_Number", "arg": 1.5}])", "integer \"arg\""},
      {"pause not a switch", R"([{"pause": "yes"}])", "\"pause\" needs true or false"},
      {"ad outcome unknown", R"([{"ad": "maybe"}])", "\"ad\" needs complete, skip or fail"},
      {"wheel beyond any mouse", R"([{"wheel": {"x": 1, "y": 2, "dy": 1e300}}])", "notches within 1000"},
      {"clock a century on", R"([{"clock": {"advance_hours": 876000}}])", "hours from 0 to 87600"},
      {"pad button unknown", R"([{"pad": "turbo"}])", "\"pad\" needs a button name"},
      {"stick beyond its rim", R"([{"stick": {"x": 2, "y": 0}}])", "\"stick\" needs {\"x\": -1..1"},
      {"ads setting unknown", R"([{"frames": 1}, {"ads": {"speed": 2}}])", "script step 2: ads: unknown setting"},
      {"a key with control characters", "[{\"\\u001b[31mjump\\r\\n\": 1}]", "unknown step \"\\x1b[31mjump\\r\\n\""},
      {"a very long key", "[{\"" + std::string(5000, 'k') + "\": 1}]", "kkk...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    seededStore(dir);
    const auto before = filesOf(dir);
    // The script lies beside the store, but its name does not begin with p.sqlite3, so filesOf
    // leaves it out.
    const auto script = dir.write("s.json", c.script);
    auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--script", script.string()}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    // The case with a key of 5000 characters can stay below this only if the message cuts the key
    // short, as its expected "kkk..." ending shows.
    EXPECT_LT(r.err.size(), 300u);
    EXPECT_TRUE(r.out.empty()) << "nothing ran";
    EXPECT_EQ(filesOf(dir), before) << "the store was touched";
  }
  // A script that cannot be read is tried without a seeded store, so the last check is stronger
  // here: the store must not even be created.
  TempDir dir;
  auto r = runKelvora({"--headless", "--prefs", dir.file("p.sqlite3").string(), "--script", "/nonexistent/s.json"}, dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "kelvora: cannot read script /nonexistent/s.json\n");
  EXPECT_FALSE(fs::exists(dir.file("p.sqlite3")));
}

// Each of these saves first (the video's 15 diamonds, the song number) and then fails at a
// step only the running game can judge.
TEST(BadInput, AScriptThatFailsWhileItRunsLeavesTheStoreAsItFoundIt) {
  // Eight steps that are good in themselves, ending in a comma so that the failing step can be
  // appended as the ninth. The video is 1 s long and the script waits 1.1 s before completing it;
  // the two frames after that come before the song number is set and the dump is taken.
  const std::string saves = R"([{"ads": {"loadDelay": 0.2, "adLength": 1}}, {"seconds": 1},
    {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, {"seconds": 1.1}, {"ad": "complete"}, {"frames": 2},
    {"call": "Events.Level_Number", "arg": 7}, {"dump": "saved"}, )";
  // All three steps are well formed and pass the check before the run. TileManager.StartGame names
  // a known class and operation, unlike the unknown ones refused earlier; it fails because no such
  // component is live in the scene the run starts in.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"click": "Canvas/NoSuchButton"})", "script step 9: click Canvas/NoSuchButton: no such object"},
      {R"({"ad": "complete"})", "script step 9: ad complete: no ad is on screen"},
      {R"({"call": "TileManager.StartGame"})", "script step 9: call TileManager.StartGame: no live TileManager in the loaded scenes"},
  };
  for (const auto& [failing, expect] : cases) {
    SCOPED_TRACE(failing);
    TempDir dir;
    const auto store = seededStore(dir);
    // Read before the run and compared by value, as the binary does write to this store in
    // between.
    const auto before = valuesOf(store);
    const auto script = dir.write("s.json", saves + failing + "]");
    auto r = runKelvora({"--headless", "--scene", "1", "--prefs", store.string(), "--script", script.string()}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "kelvora: " + expect + "\n");
    // The dump made before the failing step proves that the game really had saved. Without it, a
    // run that never wrote anything would pass the comparison at the end too.
    const auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    // The 500 seeded diamonds plus the 15 for the video.
    EXPECT_EQ(dumps[0]["prefs"]["InGameDiamonds"], 515) << "the game saved before the step failed";
    EXPECT_EQ(dumps[0]["prefs"]["LEVEL_NUMBER"], 7);
    // The seeded store has no LEVEL_NUMBER, so equal maps also mean that the added key is gone
    // again, not only that the diamonds are back at 500.
    EXPECT_EQ(valuesOf(store), before);
  }
}

// A dump that cannot be written is an error, never a silent exit 0.
TEST(BadInput, ADumpOrStandardOutputThatCannotBeWrittenExitsOne) {
  // `line` is the whole of standard error, newline included, and is compared exactly, unlike the
  // partial texts of the tests above.
  struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    std::string stdoutTo;
    std::string line;
  };
  // On Linux /dev/full opens normally and fails each write with "No space left on device". The
  // error therefore arises while writing, not on opening as with the unwritable paths above, and
  // the exit code is 1 because the input itself was good.
  const std::vector<OutputCase> cases = {
      {"dump file on a full disk", {"--dump", "/dev/full"}, "", "kelvora: cannot write the dump to /dev/full: No space left on device\n"},
      {"dumps to a full standard output", {}, "/dev/full", "kelvora: cannot write the dump to standard output: No space left on device\n"},
      {"help to a full standard output", {"--help"}, "/dev/full", "kelvora: cannot write to standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Two dumps are asked for but one message is expected, so the failure must be reported once
    // and not again for the second dump.
    const auto script = dir.write("s.json", R"([{"frames": 2}, {"dump": "a"}, {"frames": 2}, {"dump": "b"}])");
    std::vector<std::string> args = {"--headless", "--prefs", dir.file("p.sqlite3").string(), "--script", script.string()};
    // The --help case carries the script as well, yet its message speaks of standard output and
    // not of a dump, so help has to take precedence over running the script.
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = runKelvora(args, dir, {}, c.stdoutTo);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.line);
  }
}

}  // namespace
}  // namespace kelvora::testing
