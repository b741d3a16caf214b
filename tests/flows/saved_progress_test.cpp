// Saved progress through the binary when the store is not what the game would like: another
// game holding it, another program locking it, a balance at or beyond the int range or below
// zero, texts and paths that are not UTF-8. The game never crashes, never hides progress and
// never races another game on one file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/prefs/prefs_store.h"
#include "support/run_binary.h"

namespace kelvora::testing {
namespace {

namespace fs = std::filesystem;

// Runs SQL on a store file directly, as another program would.
class RawStore {
 public:
  explicit RawStore(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  // Closing frees the file and rolls back a transaction still open. A temporary RawStore therefore
  // lets go of the store at the end of its statement, before the game is launched on it.
  ~RawStore() { sqlite3_close_v2(db_); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    // A failed ASSERT leaves only exec(), not the test that called it; the error text and the SQL
    // are added to the report.
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << ": " << sql;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Indexes the dumps by label. Two dumps with one label would collapse into one entry, which the
// tests notice by comparing the size with the number of dump steps in their script.
std::map<std::string, nlohmann::json> byLabel(const RunResult& r) {
  std::map<std::string, nlohmann::json> out;
  for (auto& d : r.dumps()) out[d["label"]] = d;
  return out;
}

// Counts matches by searching again one character after each hit, so overlapping matches count
// too: "aa" occurs twice in "aaa".
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Whether some process holds the store's lock file (the running game's).
bool lockHeld(const fs::path& store) {
  // Without O_CREAT a missing lock file reads as "not held", and the probe doesn't create one
  // itself. O_CLOEXEC keeps this descriptor out of a game that another thread starts meanwhile; an
  // inherited copy would share the lock.
  const int fd = ::open((store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB makes the call return at once instead of waiting for the owner. When it succeeds, the
  // probe itself has the lock and must give it back.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) ::flock(fd, LOCK_UN);
  ::close(fd);
  return held;
}

TEST(SavedProgress, ASecondGameOnTheSameStoreIsRefusedAndTheFirstKeepsEveryWrite) {
  TempDir first, second;
  const fs::path store = first.file("p.sqlite3");
  // The two writes stand on either side of a 40-second step, meant to keep this game running while
  // the second one is launched. The later write shows that the first game can still save after the
  // other was refused.
  auto longScript = first.write("s.json", R"([{"frames": 5}, {"call": "Events.Level_Number", "arg": 9},
                                              {"seconds": 40}, {"call": "Events.VibrationSetting", "arg": 0}])");
  RunResult a;
  std::thread running([&] { a = runKelvora({"--headless", "--scene", "1", "--prefs", store.string(), "--script", longScript.string()}, first); });
  // The wait is bounded in real time, so a game that never takes its lock fails the test instead
  // of hanging it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!lockHeld(store) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(lockHeld(store)) << "the first game never held its store";

  auto b = runKelvora({"--headless", "--scene", "1", "--prefs", store.string(), "--script",
                       second.write("s.json", R"([{"call": "Events.Level_Number", "arg": 2}])").string()},
                      second);
  // The thread fills in a, so nothing may read it before this join. The join also means the first
  // game has ended before the store is opened again below.
  running.join();
  EXPECT_EQ(b.exitCode, 2);
  EXPECT_EQ(std::count(b.err.begin(), b.err.end(), '\n'), 1) << b.err;
  EXPECT_NE(b.err.find("kelvora: another running game is using the saved progress in " + store.string()), std::string::npos) << b.err;
  EXPECT_TRUE(b.out.empty()) << "the second game ran nothing";

  ASSERT_EQ(a.exitCode, 0) << a.err;
  PrefsStore after(store);
  EXPECT_EQ(after.getInt("LEVEL_NUMBER"), 9) << "the refused game wrote nothing";
  EXPECT_EQ(after.getInt("VibBool"), 1) << "the first game's last write";
}

TEST(SavedProgress, AStoreLockedByAnotherProgramIsReadKeepsChangesAndSaysSoOnceOnEachSide) {
  TempDir dir;
  const fs::path store = dir.file("p.sqlite3");
  {
    // The block closes this store before the raw connection takes its lock. VibBool starts at 2 so
    // that the later change to 1 can be told from the saved value.
    PrefsStore seed(store);
    seed.setInt("InGameDiamonds", 500);
    seed.setInt("VibBool", 2);
  }
  RawStore other(store);
  other.exec("BEGIN IMMEDIATE");  // holds the write lock for the whole run
  // Writes the value back unchanged, so the open transaction has a real write in it while the data
  // stay as seeded.
  other.exec("UPDATE prefs SET int_value = int_value WHERE key = 'VibBool'");
  auto script = dir.write("s.json", R"([
    {"frames": 5}, {"dump": "start"},
    {"call": "Events.VibrationSetting", "arg": 0}, {"frames": 2}, {"dump": "changed"},
    {"seconds": 7}, {"dump": "later"},
    {"call": "Events.Level_Number", "arg": 4}, {"pause": true}, {"pause": false}, {"frames": 2}, {"dump": "again"}
  ])");
  auto r = runKelvora({"--headless", "--scene", "1", "--prefs", store.string(), "--script", script.string()}, dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The script changes two settings and pauses while the store is locked, yet the message may be
  // printed once only.
  EXPECT_EQ(count(r.err, "Progress cannot be saved"), 1) << r.err;
  auto d = byLabel(r);
  ASSERT_EQ(d.size(), 4u) << r.out.substr(0, 500);

  EXPECT_EQ(d["start"]["prefs"]["InGameDiamonds"], 500) << "the saved progress is read";
  const auto* total = objectAt(d["start"], "Canvas/Main/DiamondPanel/TotalDiamonds");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ((*total)["text"], "500");

  EXPECT_EQ(d["changed"]["prefs"]["VibBool"], 1) << "the change is kept in memory";
  // The notice may be up in either of the first two dumps, so finding it in one of them is enough.
  bool shown = false;
  for (const char* label : {"start", "changed"})
    if (const auto* notice = objectAt(d[label], "SaveNoticeCanvas/Notice/Text"))
      shown = shown || (*notice)["text"].get<std::string>().starts_with("Progress cannot be saved: ");
  EXPECT_TRUE(shown) << "on screen";
  EXPECT_EQ(objectAt(d["later"], "SaveNoticeCanvas/Notice/Text"), nullptr) << "it goes away";
  EXPECT_EQ(objectAt(d["again"], "SaveNoticeCanvas/Notice/Text"), nullptr) << "and is not shown twice";
  EXPECT_EQ(d["again"]["prefs"]["LEVEL_NUMBER"], 4);

  // Gives up the write lock before the store is opened again; the self-assignment above leaves
  // nothing to undo.
  other.exec("ROLLBACK");
  PrefsStore after(store);
  EXPECT_EQ(after.getInt("InGameDiamonds"), 500) << "nothing lost while locked";
}

// A rewarded video pays 15 diamonds whatever the stored balance.
TEST(SavedProgress, TheBalanceStopsAtTheIntBoundAndNeverReadsBelowZero) {
  struct Case {
    const char* stored;  // SQL literal
    std::string shownBefore;
    long long after;
  };
  // Each row is one payment of 15. 2147483640 + 15 would be 2147483655, so it stops at 2147483647;
  // -500 counts as 0 and ends at 15, not at -485.
  const std::vector<Case> cases = {
      {"2147483640", "2147483640", 2147483647},
      {"2147483647", "2147483647", 2147483647},
      {"1099511627776", "2147483647", 2147483647},  // 2^40, beyond what the game writes
      {"-500", "0", 15},
      {"-1099511627776", "0", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir;
    const fs::path store = dir.file("p.sqlite3");
    // Creates the table and the row, since the UPDATE below would change nothing without them. Raw
    // SQL then puts in values that setInt cannot take, such as 2^40.
    PrefsStore(store).setInt("InGameDiamonds", 0);
    RawStore(store).exec(std::string("UPDATE prefs SET int_value = ") + c.stored + " WHERE key = 'InGameDiamonds'");
    auto script = dir.write("s.json", R"([
      {"ads": {"loadDelay": 0.2, "adLength": 3}}, {"seconds": 1}, {"dump": "before"},
      {"call": "AdsManager.WatchVideoToGetCoinsOnMain"}, {"seconds": 1.2}, {"ad": "complete"}, {"frames": 2},
      {"dump": "paid"}
    ])");
    auto r = runKelvora({"--headless", "--scene", "1", "--prefs", store.string(), "--script", script.string()}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = byLabel(r);
    const auto* total = objectAt(d["before"], "Canvas/Main/DiamondPanel/TotalDiamonds");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ((*total)["text"], c.shownBefore);
    EXPECT_EQ(d["paid"]["prefs"]["InGameDiamonds"], c.after);
    // The dump shows the balance inside the game; this reads the file after the game has ended, so
    // the bounded value must have been saved as well.
    EXPECT_EQ(PrefsStore(store).getInt("InGameDiamonds"), c.after);
  }
}

TEST(SavedProgress, TextsAndPathsThatAreNotUtf8DumpAsValidJson) {
  TempDir dir;
  // A key and a value with bytes that are not UTF-8.
  const fs::path store = dir.file("p.sqlite3");
  PrefsStore(store).setInt("InGameDiamonds", 7);
  // The INSERT names no columns, so it depends on the table having three of them, the key first
  // and the text last. The cast stores the bytes as they are: k and FF for the key, A, FF and B
  // for the value.
  RawStore(store).exec("INSERT INTO prefs VALUES(CAST(X'6BFF' AS TEXT), NULL, CAST(X'41FF42' AS TEXT))");
  // A store whose path holds such a byte, damaged, so its path is logged.
  const fs::path odd = dir.file("odd\xff.sqlite3");
  // The text lacks the header of an SQLite file, so it cannot be opened as a database. The
  // temporary stream is flushed and closed at the end of the statement.
  std::ofstream(odd) << "this is not a database file, and it is long enough to be read as one page";
  auto script = dir.write("s.json", R"([{"frames": 2}, {"dump": "a"}])");
  for (const fs::path& p : {store, odd}) {
    SCOPED_TRACE(p.filename().string());
    auto r = runKelvora({"--headless", "--prefs", p.string(), "--script", script.string()}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    int parsed = 0;
    for (std::string line; std::getline(lines, line);) {
      // With exceptions off, a parse error gives a discarded value, so the offending line can be
      // reported. The parser also rejects text that is not valid UTF-8.
      EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line.substr(0, 200);
      ++parsed;
    }
    // Without this count, a run that printed nothing would pass the loop above.
    EXPECT_EQ(parsed, 1);
  }
  auto d = runKelvora({"--headless", "--prefs", store.string(), "--script", script.string()}, dir).dumps();
  ASSERT_EQ(d.size(), 1u);
  // Each FF byte comes out as EF BF BD, the UTF-8 form of the replacement character U+FFFD. The
  // literal is split before B because B is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(d[0]["prefs"]["k\xef\xbf\xbd"], "A\xef\xbf\xbd" "B");
  EXPECT_EQ(d[0]["prefs"]["InGameDiamonds"], 7);
}

}  // namespace
}  // namespace kelvora::testing
