#include "engine/prefs/prefs_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace kelvora {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";

// Exactly one of int_value and text_value is non-NULL in every row; the writes keep it so.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

enum Stmt { kGet, kSetInt, kSetText, kDelete, kDeleteAll, kList, kCheckpoint, kStmtCount };

constexpr std::array<const char*, kStmtCount> kSql = {
    "SELECT int_value, text_value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, int_value, text_value FROM prefs ORDER BY key",
    "PRAGMA wal_checkpoint(TRUNCATE)",
};

using Rows = std::vector<std::vector<std::string>>;

const Rows kOurObjects = {{"table", "prefs"}, {"index", "sqlite_autoindex_prefs_1"}};
// PRAGMA table_info: cid, name, type, notnull, default, pk.
const Rows kOurColumns = {{"0", "key", "TEXT", "1", "", "1"},
                          {"1", "int_value", "INTEGER", "0", "", "0"},
                          {"2", "text_value", "TEXT", "0", "", "0"}};

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

int bindText(sqlite3_stmt* st, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty text must stay a text.
  return sqlite3_bind_text64(st, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, col)))
              : std::string();
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

std::string localTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

struct PrefsStore::Impl {
  using Value = std::variant<long long, std::string>;
  enum class Outcome { Ok, Damaged, Failed };  // Failed: could not open; the file may be fine
  struct Opened {
    Outcome outcome;
    std::string reason;
  };

  fs::path path;
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, kStmtCount> stmts{};
  bool inMemory = false;  // the file was unusable; this session's settings are not saved
  bool failing = false;   // a failure was logged; further ones stay quiet until a write succeeds

  explicit Impl(fs::path file) : path(std::move(file)) {}
  ~Impl() { close(); }

  void close() {
    for (auto& st : stmts) {
      sqlite3_finalize(st);
      st = nullptr;
    }
    sqlite3_close_v2(db);
    db = nullptr;
  }

  // Runs a one-off statement to the end; every column of every row as text.
  int query(const char* sql, Rows& rows) {
    rows.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto& row = rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(st); ++c) row.push_back(columnText(st, c));
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  Opened refused(int rc) {
    return {isDamage(rc) ? Outcome::Damaged : Outcome::Failed, sqlite3_errstr(rc)};
  }

  // The checks only read, so a damaged file is left exactly as it was found.
  Opened open(const std::string& target) {
    close();
    int rc = sqlite3_open_v2(target.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return refused(rc);
    Rows rows;
    if ((rc = query("PRAGMA quick_check", rows)) != SQLITE_OK) return refused(rc);
    if (rows.size() != 1 || rows[0].empty() || rows[0][0] != "ok") {
      return {Outcome::Damaged,
              "integrity check: " + (rows.empty() || rows[0].empty() ? "no answer" : rows[0][0])};
    }
    if ((rc = query("SELECT type, name FROM sqlite_schema ORDER BY name", rows)) != SQLITE_OK) {
      return refused(rc);
    }
    const bool empty = rows.empty();
    if (!empty) {
      if (rows != kOurObjects) return {Outcome::Damaged, "holds tables that are not ours"};
      if ((rc = query("PRAGMA table_info(prefs)", rows)) != SQLITE_OK) return refused(rc);
      if (rows != kOurColumns) return {Outcome::Damaged, "holds tables that are not ours"};
    }
    if ((rc = query("PRAGMA journal_mode=WAL", rows)) != SQLITE_OK) return refused(rc);
    // NORMAL: commits reach the OS before returning (safe against a killed process);
    // only checkpoints wait for the disk.
    if ((rc = query("PRAGMA synchronous=NORMAL", rows)) != SQLITE_OK) return refused(rc);
    if (empty && (rc = query(kCreateTable, rows)) != SQLITE_OK) return refused(rc);
    for (int i = 0; i < kStmtCount; ++i) {
      rc = sqlite3_prepare_v3(db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
      if (rc != SQLITE_OK) return refused(rc);
    }
    return {Outcome::Ok, {}};
  }

  void start() {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const Opened opened = open(path.string());
    if (opened.outcome == Outcome::Damaged) {
      replaceDamaged(opened.reason);
    } else if (opened.outcome == Outcome::Failed) {
      Log::error("prefs: cannot open " + path.string() + " (" + opened.reason +
                 "); settings are kept for this session only");
      openInMemory();
    }
  }

  void openInMemory() {
    inMemory = true;
    if (open(":memory:").outcome != Outcome::Ok) close();  // every call then does nothing
  }

  // Moves the file (and its log) aside, starts an empty store in its place; logs one line.
  void replaceDamaged(const std::string& reason) {
    // Closing would otherwise fold the log into the damaged file.
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    const std::string what = "prefs: " + path.string() + " is damaged (" + reason + ")";
    fs::path aside;
    if (const std::string error = moveAside(aside); !error.empty()) {
      Log::error(what + " and could not be moved aside (" + error +
                 "); settings are kept for this session only");
      openInMemory();
      return;
    }
    const Opened fresh = open(path.string());
    if (fresh.outcome == Outcome::Ok) {
      Log::error(what + "; moved it to " + aside.string() + " and started an empty store");
      return;
    }
    Log::error(what + "; moved it to " + aside.string() + " but cannot start a new store (" +
               fresh.reason + "); settings are kept for this session only");
    openInMemory();
  }

  std::string moveAside(fs::path& aside) {
    std::error_code ec;
    const std::string base = path.string() + ".corrupt-" + localTimestamp();
    aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n) {
      aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) return ec.message();
    // A leftover log would be replayed into the new store.
    for (const char* suffix : {"-wal", "-journal"}) {
      const fs::path from = withSuffix(path, suffix);
      if (!fs::exists(from, ec)) continue;
      if (fs::file_size(from, ec) > 0) fs::rename(from, withSuffix(aside, suffix), ec);
      if (fs::exists(from, ec)) fs::remove(from, ec);
    }
    fs::remove(withSuffix(path, "-shm"), ec);
    return {};
  }

  void report(const char* action, std::string_view key, int rc) {
    if (failing) return;
    failing = true;
    std::string line = std::string("prefs: ") + action;
    if (!key.empty()) line.append(" \"").append(key).append("\"");
    Log::error(line + " failed on " + path.string() + " (" + sqlite3_errstr(rc) + ")");
  }

  void fail(const char* action, std::string_view key, int rc) {
    if (isDamage(rc) && !inMemory) {
      replaceDamaged(sqlite3_errstr(rc));
    } else {
      report(action, key, rc);
    }
  }

  static void rewind(sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }

  // bind(stmt) returns an SQLite result code. A write that finds the file damaged is
  // retried once on the new store.
  template <class Bind>
  void write(Stmt which, const char* action, std::string_view key, Bind bind) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      sqlite3_stmt* st = stmts[which];
      if (!st) return;
      int rc = bind(st);
      if (rc == SQLITE_OK) rc = sqlite3_step(st);
      rewind(st);
      if (rc == SQLITE_DONE) {
        failing = false;
        return;
      }
      if (attempt == 0 && isDamage(rc) && !inMemory) {
        replaceDamaged(sqlite3_errstr(rc));
        continue;
      }
      report(action, key, rc);
      return;
    }
  }

  std::optional<Value> lookup(std::string_view key) {
    sqlite3_stmt* st = stmts[kGet];
    if (!st) return std::nullopt;
    int rc = bindText(st, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    std::optional<Value> out;
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
        out = sqlite3_column_int64(st, 0);
      } else {
        out = columnText(st, 1);
      }
    }
    rewind(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail("reading", key, rc);
    return out;
  }

  std::vector<Entry> list() {
    std::vector<Entry> out;
    sqlite3_stmt* st = stmts[kList];
    if (!st) return out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      Entry e{columnText(st, 0), {}};
      if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
        e.value = sqlite3_column_int64(st, 1);
      } else {
        e.value = columnText(st, 2);
      }
      out.push_back(std::move(e));
    }
    rewind(st);
    if (rc != SQLITE_DONE) {
      fail("listing", {}, rc);
      out.clear();
    }
    return out;
  }

  void checkpoint() {
    sqlite3_stmt* st = stmts[kCheckpoint];
    if (!st) return;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    rewind(st);
    if (rc != SQLITE_DONE) fail("checkpoint", {}, rc);
  }
};

PrefsStore::PrefsStore(fs::path file) : impl_(std::make_unique<Impl>(std::move(file))) {
  impl_->start();
}

PrefsStore::~PrefsStore() = default;
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

bool PrefsStore::hasKey(std::string_view key) const {
  return impl_ && impl_->lookup(key).has_value();
}

int PrefsStore::getInt(std::string_view key) const {
  if (!impl_) return 0;
  const auto value = impl_->lookup(key);
  const long long* n = value ? std::get_if<long long>(&*value) : nullptr;
  return n ? static_cast<int>(std::clamp<long long>(*n, INT_MIN, INT_MAX)) : 0;
}

void PrefsStore::setInt(std::string_view key, int value) {
  ++changes_;
  if (!impl_) return;
  impl_->write(kSetInt, "saving", key, [&](sqlite3_stmt* st) {
    const int rc = bindText(st, 1, key);
    return rc == SQLITE_OK ? sqlite3_bind_int64(st, 2, value) : rc;
  });
}

std::string PrefsStore::getText(std::string_view key) const {
  if (!impl_) return {};
  auto value = impl_->lookup(key);
  std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string();
}

void PrefsStore::setText(std::string_view key, std::string_view value) {
  ++changes_;
  if (!impl_) return;
  impl_->write(kSetText, "saving", key, [&](sqlite3_stmt* st) {
    const int rc = bindText(st, 1, key);
    return rc == SQLITE_OK ? bindText(st, 2, value) : rc;
  });
}

void PrefsStore::deleteKey(std::string_view key) {
  ++changes_;
  if (!impl_) return;
  impl_->write(kDelete, "deleting", key, [&](sqlite3_stmt* st) { return bindText(st, 1, key); });
}

void PrefsStore::deleteAll() {
  ++changes_;
  if (!impl_) return;
  impl_->write(kDeleteAll, "deleting all keys", {}, [](sqlite3_stmt*) { return SQLITE_OK; });
}

void PrefsStore::checkpoint() {
  if (impl_) impl_->checkpoint();
}

std::vector<PrefsStore::Entry> PrefsStore::entries() const {
  return impl_ ? impl_->list() : std::vector<Entry>{};
}

const fs::path& PrefsStore::path() const {
  static const fs::path none;
  return impl_ ? impl_->path : none;
}

fs::path PrefsStore::defaultPath(const std::string& appName) {
  if (char* folder = SDL_GetPrefPath(appName.c_str(), appName.c_str())) {
    fs::path out = fs::path(folder) / kFileName;
    SDL_free(folder);
    return out;
  }
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".local" / "share" / appName / kFileName;
}

}  // namespace kelvora
