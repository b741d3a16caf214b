// Opening the store: the instance lock, the log's header, the integrity check, and what is done
// when any of them fails. Every check only reads, and a connection that fails them is closed
// without folding its log, so whatever is moved aside is exactly what was found.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store_impl.h"
#include "engine/prefs/utf8_repair.h"

namespace kelvora {
namespace fs = std::filesystem;

namespace {

// Exactly one of int_value and text_value is non-NULL in every row; the writes keep it so.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

// PRAGMA table_info: cid, name, type, notnull, default, pk.
const prefs_detail::Rows kOurColumns = {{"0", "key", "TEXT", "1", "", "1"},
                                        {"1", "int_value", "INTEGER", "0", "", "0"},
                                        {"2", "text_value", "TEXT", "0", "", "0"}};

}  // namespace

const std::array<const char*, PrefsStore::Impl::kStmtCount> PrefsStore::Impl::kSql = {
    "SELECT int_value, text_value FROM prefs WHERE key = ?1",
    "SELECT key, int_value, text_value FROM prefs ORDER BY key",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "PRAGMA wal_checkpoint(TRUNCATE)",
};

namespace {

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// A URI naming the main file alone: immutable, so SQLite neither locks it nor looks for a log.
std::string mainFileOnlyUri(const fs::path& file) {
  std::string out = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out + "?immutable=1";
}

// The first finding of an integrity report, short enough for one log line.
std::string firstFinding(const prefs_detail::Rows& rows) {
  if (rows.empty() || rows[0].empty()) return "integrity check: no answer";
  constexpr std::string_view kHeading = "*** in database main ***\n";
  std::string text = rows[0][0];
  if (text.starts_with(kHeading)) text.erase(0, kHeading.size());
  return "integrity check: " + repairUtf8(text.substr(0, std::min<size_t>(text.find('\n'), 160)));
}

}  // namespace

PrefsStore::Impl::Impl(fs::path file, PrefsOptions opts)
    : path(std::move(file)), files(path), options(opts) {}

PrefsStore::Impl::~Impl() {
  if (!pending.empty()) retrySaving();
  close();
}

void PrefsStore::Impl::close() {
  folder.reset();  // before the connection, so no fold runs on a file being moved aside
  for (auto& st : stmts) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  sqlite3_close_v2(db);
  db = nullptr;
  readOnly = false;
}

PrefsStore::Impl::Checked PrefsStore::Impl::openAndCheck(bool forReading, bool mainFileOnly) {
  close();
  const auto refused = [](int rc) {
    return Checked{isDamage(rc) ? Outcome::Damaged : Outcome::Failed, rc, sqlite3_errstr(rc)};
  };
  int flags = forReading ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  flags |= SQLITE_OPEN_NOMUTEX | (mainFileOnly ? SQLITE_OPEN_URI : 0);
  const std::string name = mainFileOnly ? mainFileOnlyUri(path) : path.string();
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  // Until the checks pass, closing must not fold a log that may not belong to this file.
  if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (rc != SQLITE_OK) return refused(rc);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  readOnly = forReading;

  Rows rows;
  // A log of another store can read as a sound database of its own; its header page, if it
  // holds one, tells: it carries that store's identity.
  if (const uint32_t id = files.storeId(); !mainFileOnly && id != 0 && files.hasLog()) {
    if ((rc = query("PRAGMA user_version", rows)) != SQLITE_OK) return refused(rc);
    if (rows != Rows{{std::to_string(static_cast<int32_t>(id))}}) {
      return {Outcome::Damaged, SQLITE_CORRUPT, "the log holds another store's header"};
    }
  }
  // The full check, not the quick one: it also compares every index with its table.
  if ((rc = query("PRAGMA integrity_check", rows)) != SQLITE_OK) return refused(rc);
  if (rows != Rows{{"ok"}}) return {Outcome::Damaged, SQLITE_CORRUPT, firstFinding(rows)};
  if ((rc = query("SELECT count(*) FROM sqlite_schema", rows)) != SQLITE_OK) return refused(rc);
  if (rows == Rows{{"0"}}) return {Outcome::Ok, SQLITE_OK, {}, true};
  // Other tables, indexes, triggers and views may be there; the prefs table must be ours.
  if ((rc = query("PRAGMA table_info(prefs)", rows)) != SQLITE_OK) return refused(rc);
  if (rows.empty()) return {Outcome::Damaged, SQLITE_CORRUPT, "holds no prefs table"};
  if (rows != kOurColumns) {
    return {Outcome::Damaged, SQLITE_CORRUPT, "its prefs table has other columns"};
  }
  for (int i = 0; i < kFirstWrite; ++i) {
    rc = sqlite3_prepare_v3(db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
    if (rc != SQLITE_OK) return refused(rc);
  }
  return {Outcome::Ok};
}

void PrefsStore::Impl::openForReading(bool mainFileOnly) {
  if (openAndCheck(true, mainFileOnly).outcome != Outcome::Ok) close();
  readOnly = true;
}

std::string PrefsStore::Impl::writableOrWhy(bool empty) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    readOnly = true;
    return readOnlyReason();
  }
  return configureForWriting(empty);
}

std::string PrefsStore::Impl::configureForWriting(bool empty) {
  Rows rows;
  int rc = query("PRAGMA journal_mode=WAL", rows);
  // NORMAL: commits reach the OS before returning (safe against a killed process);
  // only checkpoints wait for the disk.
  if (rc == SQLITE_OK) rc = query("PRAGMA synchronous=NORMAL", rows);
  if (rc == SQLITE_OK && empty) rc = query(kCreateTable, rows);
  // The store's identity; a store without one gets a random one with the first restart of the
  // log below.
  if (rc == SQLITE_OK) rc = query("PRAGMA user_version", rows);
  if (rc == SQLITE_OK) {
    storeId = rows.empty() ? 0 : std::atol(rows[0][0].c_str());
    if (storeId <= 0) {
      std::random_device seed;
      storeId = std::uniform_int_distribution<int32_t>(1, INT32_MAX)(seed);
    }
  }
  for (int i = empty ? 0 : kFirstWrite; rc == SQLITE_OK && i < kStmtCount; ++i) {
    rc = sqlite3_prepare_v3(db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr);
  }
  if (rc == SQLITE_OK) rc = query("PRAGMA page_size", rows);
  if (rc != SQLITE_OK) {
    readOnly = true;
    return reasonFor(rc);
  }
  const long pageSize = rows.empty() ? 4096 : std::max(512L, std::atol(rows[0][0].c_str()));
  const int foldFrames =
      static_cast<int>(std::max<long>(1, static_cast<long>(options.foldLogBytes) / pageSize));
  // The log is folded at the safe points and by the folder, never inside a commit.
  sqlite3_wal_autocheckpoint(db, 0);
  sqlite3_wal_hook(db, &Impl::onCommit, this);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);  // quit folds the log
  folder = std::make_unique<LogFolder>(path.string(), foldFrames);
  readOnly = false;
  foldAndRestartLog();  // so that the first write of the session starts no new log either
  return {};
}

std::string PrefsStore::Impl::openStore() {
  close();
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  elsewhere = lock.take(files.lock()) == InstanceLock::State::Elsewhere;
  if (elsewhere) {
    // The other game owns the files: read them, never move or write anything.
    openForReading(false);
    return "another copy of the game is using it";
  }
  const std::string where = repairUtf8(path.string());
  if (const std::string why = files.foreignLogReason(); !why.empty()) {
    const fs::path aside = files.asideName();
    const std::string logName = repairUtf8(files.log().string());
    if (const std::string error = files.moveLogAside(aside); !error.empty()) {
      Log::error("prefs: " + logName + " does not belong to " + where + " (" + why +
                 ") and cannot be moved aside (" + error + "); reading the store without it");
      openForReading(true);
      return "its log file does not belong to it";
    }
    Log::error("prefs: " + logName + " does not belong to " + where + " (" + why +
               "); moved it to " + repairUtf8(aside.string()) + "-wal untouched");
  }
  const Checked checked = openAndCheck(false, false);
  if (checked.outcome == Outcome::Damaged) return moveDamagedAside(checked.reason);
  if (checked.outcome == Outcome::Failed) {
    close();
    // A read-only folder: the log's index cannot be made there, but the main file reads.
    if ((checked.rc & 0xff) == SQLITE_READONLY) openForReading(true);
    return reasonFor(checked.rc);
  }
  return writableOrWhy(checked.empty);
}

std::string PrefsStore::Impl::moveDamagedAside(const std::string& reason) {
  // Closing would otherwise fold the log into the damaged file.
  if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  close();
  const std::string where = repairUtf8(path.string());
  const fs::path aside = files.asideName();
  const std::string asideName = repairUtf8(aside.string());
  // The log may be what does not read: put it aside first and try the main file alone.
  if (files.hasLog() && files.moveLogAside(aside).empty()) {
    const Checked alone = openAndCheck(false, false);
    if (alone.outcome == Outcome::Ok && !alone.empty) {
      Log::error("prefs: " + where + " does not read with its log (" + reason +
                 "); moved the log to " + asideName +
                 "-wal untouched and kept the store as it was without it");
      return writableOrWhy(false);
    }
    close();
  }
  const std::string what = "prefs: " + where + " is damaged (" + reason + ")";
  if (const std::string error = files.moveStoreAside(aside); !error.empty()) {
    Log::error(what + " and could not be moved aside (" + repairUtf8(error) + ")");
    return "the damaged store cannot be moved aside";
  }
  const Checked fresh = openAndCheck(false, false);
  if (fresh.outcome != Outcome::Ok) {
    close();
    Log::error(what + "; moved it to " + asideName + " but cannot start a new store (" +
               fresh.reason + ")");
    return reasonFor(fresh.rc);
  }
  Log::error(what + "; moved it to " + asideName + " and started an empty store");
  return writableOrWhy(fresh.empty);
}

void PrefsStore::Impl::settle(const std::string& whyNotWritable) {
  if (!whyNotWritable.empty()) {
    cannotSave(whyNotWritable);
    return;
  }
  if (const int rc = flushPending(); rc != SQLITE_DONE) {
    cannotSave(reasonFor(rc));
    return;
  }
  if (problem) {
    problem.reset();
    Log::info("prefs: progress is saved again to " + repairUtf8(path.string()));
  }
}

void PrefsStore::Impl::replaceDamaged(const std::string& reason) {
  if (elsewhere) return;
  settle(moveDamagedAside(reason));
}

bool PrefsStore::Impl::retrySaving() {
  if (elsewhere && lock.take(files.lock()) == InstanceLock::State::Elsewhere) return false;
  if (db && !readOnly && !elsewhere) {
    settle({});  // the file was writable and refused (locked, full): try the changes again
    return !problem;
  }
  // Cheap test first: a folder or file that is still read-only is not opened again.
  if (readOnly && !elsewhere && permissionProblem()) return false;
  settle(openStore());
  return !problem;
}

std::optional<std::string> PrefsStore::Impl::permissionProblem() const {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (::access(folder.c_str(), F_OK) == 0 && ::access(folder.c_str(), W_OK) != 0) {
    return "the folder is read-only";
  }
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
    return "the file is read-only";
  }
  return std::nullopt;
}

std::string PrefsStore::Impl::readOnlyReason() const {
  return permissionProblem().value_or("the store is read-only");
}

std::string PrefsStore::Impl::reasonFor(int rc) const {
  switch (rc & 0xff) {
    case SQLITE_READONLY:
      return readOnlyReason();
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "the file is locked by another program";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_IOERR:
      return "the disk reported an error";
    case SQLITE_CANTOPEN:
      return permissionProblem().value_or("the file cannot be opened");
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "access is denied";
    default:
      return sqlite3_errstr(rc);
  }
}

}  // namespace kelvora
