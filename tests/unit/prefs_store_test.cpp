// Preferences store: values and types, keys, the file on disk, damaged files, failing writes,
// and a writer killed mid-burst.
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "support/run_binary.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;
using Value = std::variant<long long, std::string>;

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

std::vector<std::pair<std::string, Value>> listing(const PrefsStore& store) {
  std::vector<std::pair<std::string, Value>> out;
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

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::takeLines(); }
  testing::TempDir tmp;
  fs::path file = tmp.file("prefs.sqlite3");
};

using PrefsStoreValues = PrefsTest;
using PrefsStoreFile = PrefsTest;
using PrefsStoreDamage = PrefsTest;
using PrefsStoreFailure = PrefsTest;
using PrefsStoreCrash = PrefsTest;

TEST_F(PrefsStoreValues, MissingKeysReadAsDefaults) {
  PrefsStore store(file);
  EXPECT_FALSE(store.hasKey("Volume"));
  EXPECT_EQ(store.getInt("Volume"), 0);
  EXPECT_EQ(store.getText("Volume"), "");
  store.deleteKey("Volume");
  EXPECT_TRUE(store.entries().empty());
  EXPECT_TRUE(errorLines().empty());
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
  store.setText("Skin", std::string_view{});  // empty (null data) is still a text, not a missing value
  EXPECT_EQ(raw.rows(sql), (Rows{{"null", "text", "", ""}}));
  EXPECT_TRUE(store.hasKey("Skin"));
  store.setInt("Skin", 7);
  EXPECT_EQ(raw.rows(sql), (Rows{{"integer", "null", "7", ""}}));
  EXPECT_EQ(store.getText("Skin"), "");
  EXPECT_EQ(store.getInt("Skin"), 7);
}

TEST_F(PrefsStoreValues, PrefixedAndIndexedKeysAreIndependent) {
  PrefsStore store(file);
  const std::vector<std::string> keys = {"LevelUnlocked",  "LevelUnlocked1", "LevelUnlocked3",
                                         "LevelUnlocked13", "levelunlocked3", "LevelUnlocked%",
                                         "LevelUnlocked_", "LevelUnlocked3 "};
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
  EXPECT_EQ(listing(store), (std::vector<std::pair<std::string, Value>>{{"A", 1LL}, {"C", 3LL}}));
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
  EXPECT_EQ(listing(store), (std::vector<std::pair<std::string, Value>>{
                                {"B", 2LL}, {"a", -5LL}, {"a1", std::string()}, {"b", "text"}}));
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
  EXPECT_EQ(listing(reopened), (std::vector<std::pair<std::string, Value>>{
                                   {"AfterAssign", "yes"},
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

TEST_F(PrefsStoreFile, CheckpointFoldsTheLogIntoTheMainFile) {
  PrefsStore store(file);
  store.setInt("Coins", 250);
  store.setText("Track", "intro");
  // The main file alone, copied while the store is open, is what survives losing the log.
  const auto mainFileHolds = [&](const char* key) {
    const fs::path copy = tmp.file("copy.sqlite3");
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    RawDb raw(copy);
    return raw.rows(std::string("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'")) ==
               Rows{{"1"}} &&
           raw.rows(std::string("SELECT count(*) FROM prefs WHERE key = '") + key + "'") ==
               Rows{{"1"}};
  };
  ASSERT_GT(fs::file_size(fs::path(file.string() + "-wal")), 0u);
  EXPECT_FALSE(mainFileHolds("Coins"));
  store.checkpoint();
  EXPECT_EQ(fs::file_size(fs::path(file.string() + "-wal")), 0u);
  EXPECT_TRUE(mainFileHolds("Coins"));
  EXPECT_TRUE(mainFileHolds("Track"));
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreFile, EmptyFileIsANewStore) {
  writeFile(file, "");
  PrefsStore store(file);
  store.setInt("x", 3);
  EXPECT_EQ(store.getInt("x"), 3);
  EXPECT_TRUE(errorLines().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), {}), 3);  // file, -wal, -shm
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

// A real store file of several pages, closed cleanly.
void makeStoreFile(const fs::path& file) {
  PrefsStore store(file);
  for (int i = 0; i < 200; ++i) store.setText("Key" + std::to_string(i), std::string(300, 'v'));
  store.checkpoint();
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool hasLog;  // the damage lives partly in a -wal file, which must go aside too
};

TEST_F(PrefsStoreDamage, DamagedFileIsMovedAsideAndReplacedByAnEmptyStore) {
  const std::vector<DamageCase> cases = {
      {"random bytes", [](const fs::path& f) { writeFile(f, randomBytes(8192, 1)); }, false},
      {"truncated",
       [](const fs::path& f) {
         makeStoreFile(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       false},
      {"scribbled pages",
       [](const fs::path& f) {
         makeStoreFile(f);
         patchFile(f, 4096, randomBytes(3 * 4096, 2));  // keeps the header page
       },
       false},
      {"our table and another",
       [](const fs::path& f) {
         makeStoreFile(f);
         RawDb(f).exec("CREATE TABLE extra(x)");
       },
       false},
      {"tables of another program, still in the log",
       [](const fs::path& f) {
         const fs::path src = f.parent_path() / "src.db";
         RawDb raw(src);
         raw.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                  "CREATE TABLE scores(name TEXT, points INTEGER);"
                  "INSERT INTO scores VALUES('ada', 10);");
         fs::copy_file(src, f);
         fs::copy_file(src.string() + "-wal", f.string() + "-wal");
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = tmp.path() / std::to_string(&c - cases.data());
    fs::create_directory(dir);
    const fs::path target = dir / "prefs.sqlite3";
    c.make(target);
    const std::string original = readBytes(target);
    const std::string originalLog = readBytes(target.string() + "-wal");
    Log::takeLines();

    PrefsStore store(target);
    const auto lines = Log::takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    fs::path aside;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal")) aside = e.path();
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(lines[0].text.find(target.string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(aside.string()), std::string::npos) << lines[0].text;
    EXPECT_EQ(readBytes(aside), original);
    if (c.hasLog) {
      EXPECT_EQ(readBytes(aside.string() + "-wal"), originalLog);
    }

    EXPECT_TRUE(store.entries().empty());
    store.setInt("Fresh", 1);
    EXPECT_EQ(store.getInt("Fresh"), 1);
    {
      RawDb raw(target);
      EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema ORDER BY name"),
                (Rows{{"prefs"}, {"sqlite_autoindex_prefs_1"}}));
    }
    PrefsStore reopened(target);
    EXPECT_EQ(reopened.getInt("Fresh"), 1);
    EXPECT_TRUE(Log::takeLines().empty());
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
  EXPECT_EQ(listing(store), (std::vector<std::pair<std::string, Value>>{{"New", 2LL}}));
  PrefsStore reopened(file);
  EXPECT_EQ(reopened.getInt("New"), 2);
  EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefsStoreFailure, FailingWritesAreLoggedOnceAndReturn) {
  PrefsStore store(file);
  store.setInt("Kept", 1);
  RawDb other(file);
  other.exec("BEGIN IMMEDIATE");  // holds the write lock: every write of the store fails
  store.setInt("Kept", 2);
  store.setText("Lost", "x");
  store.deleteKey("Kept");
  const auto lines = errorLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
  EXPECT_EQ(store.getInt("Kept"), 1);
  EXPECT_FALSE(store.hasKey("Lost"));

  other.exec("ROLLBACK");
  store.setInt("Kept", 3);
  EXPECT_EQ(store.getInt("Kept"), 3);
  EXPECT_TRUE(errorLines().empty());
  other.exec("BEGIN IMMEDIATE");
  store.setInt("Kept", 4);  // a new run of failures is reported again
  EXPECT_EQ(errorLines().size(), 1u);
  other.exec("ROLLBACK");
}

TEST_F(PrefsStoreFailure, UnusableLocationKeepsSettingsForTheSession) {
  writeFile(tmp.file("blocker"), "not a folder");
  PrefsStore store(tmp.path() / "blocker" / "prefs.sqlite3");
  EXPECT_EQ(errorLines().size(), 1u);
  store.setInt("Volume", 8);
  store.setText("Lang", "fr");
  store.checkpoint();
  EXPECT_EQ(store.getInt("Volume"), 8);
  EXPECT_EQ(store.getText("Lang"), "fr");
  EXPECT_TRUE(errorLines().empty());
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
    PrefsStore store(file);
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
