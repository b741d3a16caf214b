// Preferences store: values and types, keys, text that is not UTF-8, integers that saturate, the
// file on disk and how its log is folded, bad stores (damaged, a foreign log, extra schema,
// read-only, locked, in use by another game), changes held in memory until a safe point saves
// them, and a writer killed mid-burst.
#include "engine/prefs/prefs_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/utf8_repair.h"
#include "support/run_binary.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;
using Value = std::variant<long long, std::string>;
using Listing = std::vector<std::pair<std::string, Value>>;

// A plain SQLite connection for looking at (and tampering with) the file behind the store.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Every column of every row as text; NULL reads as "<null>".
  Rows rows(const std::string& sql) {
    Rows out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto& row = out.emplace_back();
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        row.push_back(t ? t : "<null>");
      }
    }
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return out;
  }
  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }

 private:
  sqlite3* db_ = nullptr;
};

// Another program holding the store's write lock for as long as it lives.
struct HeldWriteLock {
  explicit HeldWriteLock(const fs::path& file) : db(file) { db.exec("BEGIN IMMEDIATE"); }
  ~HeldWriteLock() { db.exec("ROLLBACK"); }
  RawDb db;
};

// Everything written to standard error while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = dup(2);
    file_ = std::tmpfile();
    dup2(fileno(file_), 2);
  }
  ~StderrCapture() { text(); }
  // Stops capturing (on the first call) and returns what was written.
  const std::string& text() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
      std::rewind(file_);
      for (int c; (c = std::fgetc(file_)) != EOF;) text_ += static_cast<char>(c);
      std::fclose(file_);
    }
    return text_;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
  std::string text_;
};

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Overwrites bytes in place, at a byte offset into an existing file.
void patchFile(const fs::path& file, std::streamoff at, const std::string& bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(gen());
  return out;
}

fs::path plus(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

Listing listing(const PrefsStore& store) {
  Listing out;
  for (const auto& e : store.entries()) out.emplace_back(e.key, e.value);
  return out;
}

std::vector<LogLine> errorLines() {
  std::vector<LogLine> out;
  for (auto& line : Log::takeLines()) {
    if (line.level == LogLevel::Error) out.push_back(std::move(line));
  }
  return out;
}

// Runs body in a child process, as an ordinary user when this one is root (root ignores file
// permissions); its failures are reported there and fail the test here.
void asOrdinaryUser(const std::function<void()>& body) {
  std::fflush(stdout);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      ADD_FAILURE() << "cannot drop to an ordinary user";
    } else {
      body();
    }
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child failed, status " << status;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::takeLines(); }
  testing::TempDir tmp;
  fs::path file = tmp.file("prefs.sqlite3");
};

using PrefsStoreValues = PrefsTest;
using PrefsStoreFile = PrefsTest;
using PrefsStoreDamage = PrefsTest;
using PrefsStoreUnsaved = PrefsTest;
using PrefsStoreCrash = PrefsTest;

TEST_F(PrefsStoreValues, MissingKeysReadAsDefaults) {
  PrefsStore store(file);
  EXPECT_FALSE(store.hasKey("Volume"));
  EXPECT_EQ(store.getInt("Volume"), 0);
  EXPECT_EQ(store.getText("Volume"), "");
  store.deleteKey("Volume");
  EXPECT_TRUE(store.entries().empty());
  EXPECT_TRUE(errorLines().empty());
  EXPECT_EQ(store.saveProblem(), std::nullopt);
  EXPECT_FALSE(store.inUseElsewhere());
}

TEST_F(PrefsStoreValues, IntegersAndTextsRoundTrip) {
  PrefsStore store(file);
  const std::vector<std::pair<std::string, int>> ints = {
      {"Zero", 0}, {"Minus", -1}, {"Max", INT_MAX}, {"Min", INT_MIN}, {"Score", 987654}};
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"Empty", ""},
      {"Name", "Ada"},
      {"Unicode", "Kélvörä ✓ 音"},
      {"Quotes", "it's \"x\"; DROP TABLE prefs; --"},
      {"Long", std::string(20000, 'z')}};
  for (const auto& [k, v] : ints) store.setInt(k, v);
  for (const auto& [k, v] : texts) store.setText(k, v);
  for (const auto& [k, v] : ints) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(store.hasKey(k));
    EXPECT_EQ(store.getInt(k), v);
    EXPECT_EQ(store.getText(k), "");
  }
  for (const auto& [k, v] : texts) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(store.hasKey(k));
    EXPECT_EQ(store.getText(k), v);
    EXPECT_EQ(store.getInt(k), 0);
  }
  EXPECT_EQ(store.entries().size(), ints.size() + texts.size());
}

TEST_F(PrefsStoreValues, SwitchingTypeKeepsExactlyOneValueColumn) {
  PrefsStore store(file);
  RawDb raw(file);
  const std::string sql =
      "SELECT typeof(int_value), typeof(text_value), ifnull(int_value, ''), "
      "ifnull(text_value, '') FROM prefs WHERE key = 'Skin'";
  store.setInt("Skin", 5);
  EXPECT_EQ(raw.rows(sql), (Rows{{"integer", "null", "5", ""}}));
  store.setText("Skin", "neon");
  EXPECT_EQ(raw.rows(sql), (Rows{{"null", "text", "", "neon"}}));
  EXPECT_EQ(store.getInt("Skin"), 0);
  // Empty (null data) is still a text, not a missing value.
  store.setText("Skin", std::string_view{});
  EXPECT_EQ(raw.rows(sql), (Rows{{"null", "text", "", ""}}));
  EXPECT_TRUE(store.hasKey("Skin"));
  store.setInt("Skin", 7);
  EXPECT_EQ(raw.rows(sql), (Rows{{"integer", "null", "7", ""}}));
  EXPECT_EQ(store.getText("Skin"), "");
  EXPECT_EQ(store.getInt("Skin"), 7);
}

TEST_F(PrefsStoreValues, PrefixedAndIndexedKeysAreIndependent) {
  PrefsStore store(file);
  const std::vector<std::string> keys = {"LevelUnlocked",   "LevelUnlocked1", "LevelUnlocked3",
                                         "LevelUnlocked13", "levelunlocked3", "LevelUnlocked%",
                                         "LevelUnlocked_",  "LevelUnlocked3 "};
  for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 1);
  store.setInt("LevelUnlocked3", 100);
  store.deleteKey("LevelUnlocked1");
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    const int expected = keys[i] == "LevelUnlocked3"   ? 100
                         : keys[i] == "LevelUnlocked1" ? 0
                                                       : static_cast<int>(i) + 1;
    EXPECT_EQ(store.getInt(keys[i]), expected);
    EXPECT_EQ(store.hasKey(keys[i]), keys[i] != "LevelUnlocked1");
  }
}

TEST_F(PrefsStoreValues, DeleteKeyAndDeleteAll) {
  PrefsStore store(file);
  store.setInt("A", 1);
  store.setText("B", "b");
  store.setInt("C", 3);
  store.deleteKey("B");
  EXPECT_EQ(listing(store), (Listing{{"A", 1LL}, {"C", 3LL}}));
  store.deleteAll();
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(store.hasKey("A"));
  store.setText("A", "again");
  EXPECT_EQ(store.getText("A"), "again");
}

TEST_F(PrefsStoreValues, EntriesAreSortedByKeyBytesWithTheirTypes) {
  PrefsStore store(file);
  store.setText("b", "text");
  store.setInt("a", -5);
  store.setInt("B", 2);
  store.setText("a1", "");
  EXPECT_EQ(listing(store),
            (Listing{{"B", 2LL}, {"a", -5LL}, {"a1", std::string()}, {"b", "text"}}));
}

TEST_F(PrefsStoreValues, IntegersSaturateAndNonNegativeKeysNeverReadBelowZero) {
  struct Case {
    const char* stored;  // SQL for int_value; null: no row
    bool nonNegative;
    int delta;
    int reads;  // getInt before the addInt
    int sum;    // what addInt returns and stores
  };
  const std::vector<Case> cases = {
      {"2147483647", false, 50, INT_MAX, INT_MAX},  // at the top: stays there, never wraps
      {"2147483600", false, 100, 2147483600, INT_MAX},
      {"5000000000", false, 50, INT_MAX, INT_MAX},  // written by something else, out of range
      {"-5000000000", false, -1, INT_MIN, INT_MIN},
      {"1e300", false, 1, INT_MAX, INT_MAX},  // a real where an integer should be
      {"-2147483634", false, 50, -2147483634, -2147483584},
      {"-2147483634", true, 50, 0, 50},  // a wrapped balance is mended by the next reward
      {"10", true, -25, 10, 0},          // spending more than there is stops at 0
      {"10", false, -25, 10, -15},
      {nullptr, true, 5, 0, 5},
  };
  PrefsStore store(file);
  store.keepNonNegative("Balance");
  RawDb raw(file);
  for (const auto& c : cases) {
    const std::string key = c.nonNegative ? "Balance" : "Plain";
    SCOPED_TRACE(key + " " + (c.stored ? c.stored : "missing") + " + " + std::to_string(c.delta));
    raw.exec("DELETE FROM prefs");
    if (c.stored) raw.exec("INSERT INTO prefs VALUES('" + key + "', " + c.stored + ", NULL)");
    EXPECT_EQ(store.getInt(key), c.reads);
    EXPECT_EQ(store.addInt(key, c.delta), c.sum);
    EXPECT_EQ(raw.rows("SELECT int_value FROM prefs WHERE key = '" + key + "'"),
              (Rows{{std::to_string(c.sum)}}));
  }
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreValues, TextThatIsNotUtf8IsRepairedOnTheWayOut) {
  PrefsStore store(file);
  {
    RawDb raw(file);
    raw.exec("INSERT INTO prefs VALUES(CAST(X'4BFF' AS TEXT), NULL, CAST(X'61FF62' AS TEXT))");
    raw.exec("INSERT INTO prefs VALUES('Name', NULL, CAST(X'FF' AS TEXT))");
    raw.exec("INSERT INTO prefs VALUES(CAST(X'C0' AS TEXT), 7, NULL)");
  }
  EXPECT_EQ(listing(store),
            (Listing{{"K\uFFFD", "a\uFFFDb"}, {"Name", "\uFFFD"}, {"\uFFFD", 7LL}}));
  EXPECT_EQ(store.getText("K\xFF"), "a\uFFFDb");  // looked up by the stored bytes
  EXPECT_EQ(store.getText("Name"), "\uFFFD");
  // The debug dump builds its prefs section like this; dumping must not throw.
  nlohmann::json section = nlohmann::json::object();
  for (const auto& e : store.entries())
    std::visit([&](const auto& v) { section[e.key] = v; }, e.value);
  EXPECT_NO_THROW((void)section.dump());

  // A store path with such a byte, in a log line that goes into the dump.
  const fs::path folder = tmp.path() / "saves\xFF";
  fs::create_directory(folder);
  writeFile(folder / "prefs.sqlite3", randomBytes(4096, 9));
  Log::takeLines();
  PrefsStore damaged(folder / "prefs.sqlite3");
  const auto lines = errorLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("saves\uFFFD/prefs.sqlite3"), std::string::npos) << lines[0].text;
  EXPECT_NO_THROW((void)nlohmann::json(lines[0].text).dump());
}

TEST(Utf8Repair, InvalidSequencesBecomeOneReplacementEach) {
  const std::string r = "\uFFFD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain", "plain"},
      {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
      {"é ✓ 音 😀", "é ✓ 音 😀"},
      {"\xFF", r},
      {"a\xC3", "a" + r},                   // cut after the lead byte
      {"\xE2\x82z", r + "z"},               // cut three-byte sequence: one replacement
      {"\xF0\x9F\x98", r},                  // cut four-byte sequence
      {"\xC0\xAF", r + r},                  // overlong lead, then a stray continuation
      {"\xE0\x80\xAF", r + r + r},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\x80\x80", r + r},
      {"ok\xFE\xFFok", "ok" + r + r + "ok"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(nlohmann::json(repairUtf8(in)).dump());
    EXPECT_EQ(repairUtf8(in), out);
    EXPECT_NO_THROW((void)nlohmann::json(repairUtf8(in)).dump());
  }
}

TEST_F(PrefsStoreFile, ValuesSurviveReopeningAndMoves) {
  const fs::path nested = tmp.path() / "user" / "data" / "prefs.sqlite3";
  {
    PrefsStore store(nested);
    EXPECT_EQ(store.path(), nested);
    store.setInt("BestScore", 4200);
    store.setText("Player", "Ada");
    store.setInt("Gone", 1);
    store.deleteKey("Gone");
    PrefsStore moved = std::move(store);
    moved.setInt("AfterMove", 9);
    PrefsStore assigned(tmp.file("other.sqlite3"));
    assigned = std::move(moved);
    assigned.setText("AfterAssign", "yes");
    EXPECT_EQ(assigned.path(), nested);
  }
  PrefsStore reopened(nested);
  EXPECT_EQ(listing(reopened), (Listing{{"AfterAssign", "yes"},
                                        {"AfterMove", 9LL},
                                        {"BestScore", 4200LL},
                                        {"Player", "Ada"}}));
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreFile, FileIsWalWithOnlyTheOneTable) {
  { PrefsStore(file).setInt("x", 1); }
  RawDb raw(file);
  EXPECT_EQ(raw.rows("PRAGMA journal_mode"), (Rows{{"wal"}}));
  EXPECT_EQ(raw.rows("SELECT type, name, ifnull(sql, '') FROM sqlite_schema ORDER BY name"),
            (Rows{{"table", "prefs",
                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                   "text_value TEXT)"},
                  {"index", "sqlite_autoindex_prefs_1", ""}}));
  EXPECT_EQ(raw.rows("PRAGMA table_info(prefs)"),
            (Rows{{"0", "key", "TEXT", "1", "<null>", "1"},
                  {"1", "int_value", "INTEGER", "0", "<null>", "0"},
                  {"2", "text_value", "TEXT", "0", "<null>", "0"}}));
}

// Whether the main file alone, copied while the store is open, holds the key: what survives
// losing the log. A main file that does not read alone (a fold in progress) counts as no.
bool mainFileHolds(const fs::path& file, const fs::path& copy, const std::string& key) {
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  fs::remove(plus(copy, "-wal"));
  fs::remove(plus(copy, "-shm"));
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  bool holds = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = ?1", -1, &st,
                                  nullptr) == SQLITE_OK &&
               sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
               sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return holds;
}

TEST_F(PrefsStoreFile, CheckpointFoldsTheLogIntoTheMainFile) {
  PrefsStore store(file);
  store.setInt("Coins", 250);
  store.setText("Track", "intro");
  const fs::path copy = tmp.file("copy.sqlite3");
  ASSERT_GT(fs::file_size(plus(file, "-wal")), 0u);
  EXPECT_FALSE(mainFileHolds(file, copy, "Coins"));
  store.checkpoint();
  // The log starts again with the header page alone (written there so that no later write
  // has to restart the log).
  EXPECT_LE(fs::file_size(plus(file, "-wal")), 32u + 24u + 4096u);
  EXPECT_TRUE(mainFileHolds(file, copy, "Coins"));
  EXPECT_TRUE(mainFileHolds(file, copy, "Track"));
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreFile, WritesNeverFoldTheLogThemselves) {
  // Far past the 1000 pages at which SQLite would fold the log inside a commit by default.
  PrefsStore store(file, {.foldLogBytes = size_t{1} << 40});
  const auto mainSize = fs::file_size(file);
  for (int i = 0; i < 1200; ++i) store.setText("Key" + std::to_string(i), std::string(3000, 'v'));
  EXPECT_GT(fs::file_size(plus(file, "-wal")), 1000u * 4096u);
  EXPECT_EQ(fs::file_size(file), mainSize);
  EXPECT_EQ(store.getText("Key0"), std::string(3000, 'v'));
}

TEST_F(PrefsStoreFile, LogPastItsBoundIsFoldedInTheBackground) {
  PrefsStore store(file, {.foldLogBytes = 64 << 10});
  const auto mainSize = fs::file_size(file);
  for (int i = 0; i < 300; ++i) store.setText("Key" + std::to_string(i), std::string(300, 'v'));
  // The pages reach the main file with no checkpoint called (the main file alone reads only
  // once a safe point has folded the rest).
  bool folded = false;
  for (int wait = 0; wait < 500 && !folded; ++wait) {
    folded = fs::file_size(file) > mainSize + 32 * 1024;
    if (!folded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(folded) << "no fold within 5 s";
  EXPECT_EQ(store.entries().size(), 300u);
  store.checkpoint();
  EXPECT_TRUE(mainFileHolds(file, tmp.file("copy.sqlite3"), "Key299"));
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreFile, OnlySafePointsRestartTheLog) {
  // A restarted log gets new salts in its header, and SQLite syncs that header inside the commit
  // that restarts it: no write may be that commit. The log can restart once a fold has taken all
  // of it, as a fold in a quiet moment after a few writes does.
  PrefsStore store(file, {.foldLogBytes = 8 << 10});
  const auto salts = [&] {
    const std::string log = readBytes(plus(file, "-wal"));
    return log.size() >= 32 ? log.substr(16, 8) : std::string();
  };
  const std::string atOpen = salts();
  ASSERT_EQ(atOpen.size(), 8u);  // opening restarted the log already
  const std::string mainBefore = readBytes(file);
  for (int i = 0; i < 5; ++i) store.setInt("Key" + std::to_string(i), i);
  bool folded = false;
  for (int wait = 0; wait < 500 && !folded; ++wait) {
    folded = readBytes(file) != mainBefore;
    if (!folded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(folded) << "no fold within 5 s";
  store.setInt("After", 1);
  EXPECT_EQ(salts(), atOpen);
  store.checkpoint();  // restarts the log, header included, so the next write need not
  EXPECT_NE(salts(), atOpen);
  EXPECT_EQ(salts().size(), 8u);
  EXPECT_EQ(store.getInt("After"), 1);
}

TEST_F(PrefsStoreFile, EmptyFileIsANewStore) {
  writeFile(file, "");
  PrefsStore store(file);
  store.setInt("x", 3);
  EXPECT_EQ(store.getInt("x"), 3);
  EXPECT_TRUE(errorLines().empty());
  // The file, its log, the log's index and the instance lock.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), {}), 4);
}

TEST_F(PrefsStoreFile, DefaultPathIsInThePerUserDataFolder) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto restore = [](const char* name, const std::optional<std::string>& v) {
    v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  setenv("HOME", tmp.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
  const fs::path fromSdl = PrefsStore::defaultPath("Kelvora");
  // A data folder that cannot be created (its parent is a file) falls back to HOME.
  writeFile(tmp.file("blocker"), "x");
  setenv("XDG_DATA_HOME", (tmp.path() / "blocker" / "data").c_str(), 1);
  const fs::path fallback = PrefsStore::defaultPath("Kelvora");
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
  EXPECT_EQ(fromSdl, tmp.path() / "data" / "Kelvora" / "Kelvora" / "prefs.sqlite3");
  EXPECT_TRUE(fs::is_directory(fromSdl.parent_path()));
  EXPECT_EQ(fallback, tmp.path() / ".local" / "share" / "Kelvora" / "prefs.sqlite3");
}

// A real store file of several pages holding a balance of 500, closed cleanly.
constexpr size_t kProgressKeys = 201;
void makeStoreFile(const fs::path& file) {
  PrefsStore store(file);
  for (int i = 0; i < 200; ++i) store.setText("Key" + std::to_string(i), std::string(300, 'v'));
  store.setInt("InGameDiamonds", 500);
}

// Another store's log, copied while that store is open. A new store's first log holds its
// whole database, which reads as sound on its own; after a checkpoint the log holds only the
// pages changed since, laid over pages of the wrong file.
std::string logOfAnotherStore(const fs::path& folder, bool checkpointFirst) {
  fs::create_directory(folder);
  PrefsStore other(folder / "prefs.sqlite3");
  for (int i = 0; i < 200; ++i) other.setText("Other" + std::to_string(i), std::string(200, 'o'));
  if (checkpointFirst) {
    other.checkpoint();
    for (int i = 0; i < 50; ++i) other.setInt("New" + std::to_string(i), i);
  }
  return readBytes(folder / "prefs.sqlite3-wal");
}

// Changes one byte of the key "InGameDiamonds" where the key index holds it (not the table):
// the index stays in order, so only a check that compares it with the table sees it.
void changeIndexedKey(const fs::path& file) {
  long page = 0;
  {
    RawDb raw(file);
    page =
        std::stol(raw.rows("SELECT rootpage FROM sqlite_schema WHERE name = "
                           "'sqlite_autoindex_prefs_1'")[0][0]);
  }
  const std::string bytes = readBytes(file);
  const size_t start = static_cast<size_t>(page - 1) * 4096;
  const size_t at = bytes.substr(start, 4096).find("InGameDiamonds");
  ASSERT_NE(at, std::string::npos);
  patchFile(file, static_cast<std::streamoff>(start + at + 13), "r");  // ...Diamondr
}

enum class Aside { Nothing, Log, Store };  // Store: the main file, and its log if it had one

struct BadStoreCase {
  const char* name;
  // Spoils the store; returns what must stay alive while the store under test is open.
  std::function<std::shared_ptr<void>(const fs::path& file)> spoil;
  bool ordinaryUser;    // file permissions only bind a process that is not root
  const char* logSays;  // the one error line of the session; null: none
  bool keepsProgress;   // the saved progress reads back (else the store starts empty)
  Aside aside;
  const char* cannotSave;  // the reason shown once a write was refused; null: saving works
  const char* stillThere;  // a schema object the store must leave alone; null: none
};

TEST_F(PrefsStoreDamage, EachBadStoreOpensKeepsWhatReadsAndMovesAsideOnlyWhatDoesNot) {
  const auto none = [](auto&& change) {
    return [change](const fs::path& f) -> std::shared_ptr<void> {
      change(f);
      return nullptr;
    };
  };
  const auto sql = [&](std::string statements) {
    return none([statements](const fs::path& f) { RawDb(f).exec(statements); });
  };
  const std::vector<BadStoreCase> cases = {
      {"not a database", none([](const fs::path& f) { writeFile(f, randomBytes(8192, 1)); }), false,
       "is damaged", false, Aside::Store, nullptr, nullptr},
      {"truncated", none([](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }),
       false, "is damaged", false, Aside::Store, nullptr, nullptr},
      {"a byte of the key index changed", none(changeIndexedKey), false,
       "is damaged (integrity check: ", false, Aside::Store, nullptr, nullptr},
      {"tables of another program, still in its log", none([](const fs::path& f) {
         const fs::path src = f.parent_path() / "src.db";
         RawDb raw(src);
         raw.exec(
             "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
             "CREATE TABLE scores(name TEXT, points INTEGER);"
             "INSERT INTO scores VALUES('ada', 10);");
         fs::copy_file(src, f, fs::copy_options::overwrite_existing);
         fs::copy_file(plus(src, "-wal"), plus(f, "-wal"));
       }),
       false, "is damaged (holds no prefs table)", false, Aside::Store, nullptr, nullptr},
      {"the log of another store, sound on its own", none([](const fs::path& f) {
         writeFile(plus(f, "-wal"), logOfAnotherStore(f.parent_path() / "other", false));
       }),
       false, "does not read with its log (the log holds another store's header)", true, Aside::Log,
       nullptr, nullptr},
      {"the log of another store, over pages of this one", none([](const fs::path& f) {
         writeFile(plus(f, "-wal"), logOfAnotherStore(f.parent_path() / "other", true));
       }),
       false, "does not read with its log", true, Aside::Log, nullptr, nullptr},
      {"a log with another page size", none([](const fs::path& f) {
         const fs::path src = f.parent_path() / "small.db";
         RawDb raw(src);
         raw.exec(
             "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
             "text_value TEXT); INSERT INTO prefs VALUES('InGameDiamonds', 9, NULL);");
         fs::copy_file(plus(src, "-wal"), plus(f, "-wal"));
       }),
       false, "does not belong to", true, Aside::Log, nullptr, nullptr},
      {"a log of random bytes",
       none([](const fs::path& f) { writeFile(plus(f, "-wal"), randomBytes(5000, 4)); }), false,
       "does not belong to", true, Aside::Log, nullptr, nullptr},
      {"an extra index", sql("CREATE INDEX prefs_by_int ON prefs(int_value)"), false, nullptr, true,
       Aside::Nothing, nullptr, "prefs_by_int"},
      {"an extra trigger",
       sql("CREATE TABLE audit(k); CREATE TRIGGER prefs_audit AFTER UPDATE ON prefs "
           "BEGIN INSERT INTO audit VALUES(new.key); END"),
       false, nullptr, true, Aside::Nothing, nullptr, "prefs_audit"},
      {"an extra view", sql("CREATE VIEW prefs_ints AS SELECT key, int_value FROM prefs"), false,
       nullptr, true, Aside::Nothing, nullptr, "prefs_ints"},
      {"an extra table", sql("CREATE TABLE extra(x); INSERT INTO extra VALUES(1)"), false, nullptr,
       true, Aside::Nothing, nullptr, "extra"},
      {"a read-only file", none([](const fs::path& f) {
         fs::permissions(f.parent_path(), fs::perms::all);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       }),
       true, "progress cannot be saved", true, Aside::Nothing, "the file is read-only", nullptr},
      {"a read-only folder", none([](const fs::path& f) {
         fs::permissions(f, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                               fs::perms::others_exec));
         fs::permissions(f.parent_path(),
                         fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write |
                                            fs::perms::owner_write));
       }),
       true, "progress cannot be saved", true, Aside::Nothing, "the folder is read-only", nullptr},
      {"locked by another program",
       [](const fs::path& f) { return std::make_shared<HeldWriteLock>(f); }, false,
       "progress cannot be saved", true, Aside::Nothing, "the file is locked by another program",
       nullptr},
      {"in use by another running game",
       [](const fs::path& f) { return std::make_shared<PrefsStore>(f); }, false,
       "progress cannot be saved", true, Aside::Nothing, "another copy of the game is using it",
       nullptr},
  };
  fs::permissions(tmp.path(), fs::perms::all);  // lets the ordinary user reach the case folders
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = tmp.path() / std::to_string(&c - cases.data());
    fs::create_directory(dir);
    const fs::path target = dir / "prefs.sqlite3";
    makeStoreFile(target);
    std::shared_ptr<void> hold = c.spoil(target);
    const std::string original = readBytes(target);
    const std::string originalLog = readBytes(plus(target, "-wal"));
    Log::takeLines();

    const auto session = [&] {
      StderrCapture err;
      {
        PrefsStore store(target);
        if (c.aside != Aside::Store) {
          EXPECT_EQ(readBytes(target), original) << "changed at open";
        }
        if (c.keepsProgress) {
          EXPECT_EQ(store.getInt("InGameDiamonds"), 500);
          EXPECT_EQ(store.entries().size(), kProgressKeys);
        } else {
          EXPECT_TRUE(store.entries().empty());
        }
        const int balance = c.keepsProgress ? 550 : 50;
        EXPECT_EQ(store.addInt("InGameDiamonds", 50), balance);
        EXPECT_EQ(store.getInt("InGameDiamonds"), balance);  // kept, in memory at least
        if (c.cannotSave) {
          EXPECT_EQ(store.saveProblem(), "Progress cannot be saved: " + std::string(c.cannotSave));
        } else {
          EXPECT_EQ(store.saveProblem(), std::nullopt);
        }
        EXPECT_EQ(store.inUseElsewhere(), std::string(c.cannotSave ? c.cannotSave : "") ==
                                              "another copy of the game is using it");
        const auto lines = errorLines();
        ASSERT_EQ(lines.size(), c.logSays ? 1u : 0u);
        if (c.logSays) {
          EXPECT_NE(lines[0].text.find(c.logSays), std::string::npos) << lines[0].text;
        }
      }
      EXPECT_EQ(occurrences(err.text(), "kelvora: Progress cannot be saved: "),
                c.cannotSave ? 1u : 0u)
          << err.text();
    };
    if (c.ordinaryUser) {
      asOrdinaryUser(session);
      fs::permissions(dir, fs::perms::all);
    } else {
      session();
    }
    hold.reset();

    std::vector<fs::path> asides;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-"))
        asides.push_back(e.path());
    }
    std::sort(asides.begin(), asides.end());
    switch (c.aside) {
      case Aside::Nothing:
        EXPECT_TRUE(asides.empty());
        break;
      case Aside::Log:
        ASSERT_EQ(asides.size(), 1u);
        EXPECT_TRUE(asides[0].string().ends_with("-wal"));
        EXPECT_EQ(readBytes(asides[0]), originalLog) << "the log was not moved aside untouched";
        break;
      case Aside::Store:
        ASSERT_EQ(asides.size(), originalLog.empty() ? 1u : 2u);
        EXPECT_EQ(readBytes(asides[0]), original);
        if (!originalLog.empty()) {
          EXPECT_EQ(readBytes(asides[1]), originalLog);
        }
        break;
    }
    // What the file holds now: the session's reward when it could be saved, else the old
    // balance, untouched by a session that could not write.
    PrefsStore reopened(target);
    EXPECT_EQ(reopened.getInt("InGameDiamonds"), c.cannotSave ? 500 : c.keepsProgress ? 550 : 50);
    EXPECT_EQ(reopened.saveProblem(), std::nullopt);
    if (c.stillThere) {
      RawDb raw(target);
      EXPECT_EQ(raw.rows(std::string("SELECT count(*) FROM sqlite_schema WHERE name = '") +
                         c.stillThere + "'"),
                (Rows{{"1"}}));
    }
    EXPECT_TRUE(errorLines().empty());
  }
}

TEST_F(PrefsStoreDamage, DamagedFilesNeverOverwriteEachOther) {
  std::vector<std::string> bytes;
  for (unsigned seed = 1; seed <= 2; ++seed) {
    bytes.push_back(randomBytes(4096, seed));
    writeFile(file, bytes.back());
    PrefsStore store(file);
  }
  std::vector<std::string> asideBytes;
  for (const auto& e : fs::directory_iterator(tmp.path())) {
    if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
      asideBytes.push_back(readBytes(e.path()));
    }
  }
  std::sort(asideBytes.begin(), asideBytes.end());
  std::sort(bytes.begin(), bytes.end());
  EXPECT_EQ(asideBytes, bytes);
}

TEST_F(PrefsStoreDamage, DamageFoundWhileRunningIsReplacedAndTheWriteKept) {
  {
    PrefsStore store(file);
    store.setInt("Old", 1);
    store.checkpoint();
    // Scribble over the table pages, then commit from another connection so the store
    // drops its cached pages and reads the damaged ones.
    patchFile(file, 4096, randomBytes(2 * 4096, 3));
    {
      RawDb raw(file);
      raw.exec("PRAGMA user_version = 1");
    }
    store.setInt("New", 2);
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("moved it to " + file.string() + ".corrupt-"), std::string::npos)
        << lines[0].text;
    EXPECT_EQ(listing(store), (Listing{{"New", 2LL}}));
  }
  PrefsStore reopened(file);
  EXPECT_EQ(reopened.getInt("New"), 2);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreUnsaved, LockedStoreHoldsChangesUntilASafePointSavesThem) {
  {
    PrefsStore seed(file);
    seed.setInt("Kept", 1);
    seed.setText("Name", "Ada");
    seed.setInt("Gone", 3);
  }
  PrefsStore store(file);
  StderrCapture err;
  const auto millisecondsOf = [](const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  {
    HeldWriteLock other(file);
    // The busy wait and its one retry, once; later writes go straight to memory.
    EXPECT_GE(millisecondsOf([&] { store.setInt("Kept", 2); }), 300.0);
    EXPECT_LT(millisecondsOf([&] {
                store.setText("Held", "x");
                store.deleteKey("Gone");
              }),
              150.0);
    EXPECT_EQ(listing(store), (Listing{{"Held", "x"}, {"Kept", 2LL}, {"Name", "Ada"}}));
    EXPECT_FALSE(store.hasKey("Gone"));
    EXPECT_EQ(store.saveProblem(),
              "Progress cannot be saved: the file is locked by another program");
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
    store.checkpoint();  // still locked: tries quietly
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(store.saveProblem().has_value());
  }
  EXPECT_EQ(RawDb(file).rows("SELECT key, ifnull(int_value, text_value) FROM prefs ORDER BY key"),
            (Rows{{"Gone", "3"}, {"Kept", "1"}, {"Name", "Ada"}}));
  store.checkpoint();  // the lock is gone: the held changes are written in one go
  EXPECT_EQ(store.saveProblem(), std::nullopt);
  EXPECT_EQ(RawDb(file).rows("SELECT key, ifnull(int_value, text_value) FROM prefs ORDER BY key"),
            (Rows{{"Held", "x"}, {"Kept", "2"}, {"Name", "Ada"}}));

  // Deleting every key while locked: what the file holds is gone for this session too.
  {
    HeldWriteLock other(file);
    store.deleteAll();
    store.setInt("After", 1);
    EXPECT_EQ(listing(store), (Listing{{"After", 1LL}}));
    EXPECT_EQ(errorLines().size(), 1u);  // a new stretch of not saving is reported again
  }
  store.checkpoint();
  EXPECT_EQ(RawDb(file).rows("SELECT key, int_value FROM prefs"), (Rows{{"After", "1"}}));
  EXPECT_EQ(occurrences(err.text(),
                        "kelvora: Progress cannot be saved: the file is locked by "
                        "another program"),
            2u)
      << err.text();
}

TEST_F(PrefsStoreUnsaved, SecondInstanceOnlyReadsUntilTheFirstIsGone) {
  auto first = std::make_unique<PrefsStore>(file);
  first->setInt("InGameDiamonds", 500);
  StderrCapture err;
  PrefsStore second(file);
  EXPECT_TRUE(second.inUseElsewhere());
  first->setInt("HighScore", 40);  // the first keeps saving; the second reads it
  EXPECT_EQ(second.getInt("HighScore"), 40);
  second.addInt("InGameDiamonds", 50);
  EXPECT_EQ(first->getInt("InGameDiamonds"), 500);
  second.checkpoint();  // the first still runs
  EXPECT_TRUE(second.inUseElsewhere());

  first.reset();
  second.checkpoint();
  EXPECT_FALSE(second.inUseElsewhere());
  EXPECT_EQ(second.saveProblem(), std::nullopt);
  EXPECT_EQ(RawDb(file).rows("SELECT key, int_value FROM prefs ORDER BY key"),
            (Rows{{"HighScore", "40"}, {"InGameDiamonds", "550"}}));
  EXPECT_EQ(occurrences(err.text(), "another copy of the game is using it"), 1u) << err.text();
}

TEST_F(PrefsStoreUnsaved, UnusableLocationKeepsSettingsForTheSession) {
  writeFile(tmp.file("blocker"), "not a folder");
  StderrCapture err;
  PrefsStore store(tmp.path() / "blocker" / "prefs.sqlite3");
  EXPECT_EQ(errorLines().size(), 1u);
  EXPECT_TRUE(store.saveProblem().has_value());
  store.setInt("Volume", 8);
  store.setText("Lang", "fr");
  store.checkpoint();
  EXPECT_EQ(store.getInt("Volume"), 8);
  EXPECT_EQ(store.getText("Lang"), "fr");
  EXPECT_EQ(listing(store), (Listing{{"Lang", "fr"}, {"Volume", 8LL}}));
  EXPECT_TRUE(errorLines().empty());
  EXPECT_EQ(occurrences(err.text(), "kelvora: Progress cannot be saved: "), 1u) << err.text();
}

std::string burstKey(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Burst%06d", i);
  return buf;
}

TEST_F(PrefsStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
  constexpr int kMaxWrites = 200000;
  constexpr int kKillAfter = 3000;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    // A small bound keeps background folds running throughout the burst.
    PrefsStore store(file, {.foldLogBytes = 32 << 10});
    for (int i = 0; i < kMaxWrites; ++i) {
      store.setInt(burstKey(i), i * 3 + 1);
      for (const auto& line : Log::takeLines()) {
        if (line.level == LogLevel::Error) _exit(2);  // a failed write must not be acknowledged
      }
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
  }
  close(fds[1]);
  int acked = 0;  // acknowledged writes are 0 .. acked-1
  int i;
  while (read(fds[0], &i, sizeof i) == sizeof i) {
    ASSERT_EQ(i, acked);
    ++acked;
    if (acked == kKillAfter) kill(pid, SIGKILL);
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  ASSERT_GE(acked, kKillAfter);
  ASSERT_LT(acked, kMaxWrites);

  PrefsStore store(file);
  int missing = 0;
  for (int k = 0; k < acked; ++k) {
    if (store.getInt(burstKey(k)) != k * 3 + 1) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << acked << " acknowledged writes";
  // At most the write in flight at the kill went through unacknowledged.
  EXPECT_LE(store.entries().size(), static_cast<size_t>(acked) + 1);
  EXPECT_TRUE(errorLines().empty());
}

}  // namespace
}  // namespace kelvora
