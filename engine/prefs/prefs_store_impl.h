#pragma once
// Inside the preferences store: one SQLite connection to the file, the session's changes held in
// memory while the file cannot take them, and the state that says which of the two is in use.
// prefs_store_open.cpp opens, checks and falls back; prefs_store.cpp reads and writes.
//
// States: writable (problem empty: every change goes to the file); read-only (db opened for
// reading, changes held in `pending`); unusable (no db, everything in `pending`). A safe point
// tries to get back to writable and write `pending` in one transaction.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/instance_lock.h"
#include "engine/prefs/log_folder.h"
#include "engine/prefs/pending_changes.h"
#include "engine/prefs/prefs_store.h"
#include "engine/prefs/store_files.h"

namespace kelvora {

namespace prefs_detail {
using Value = std::variant<long long, std::string>;
using Rows = std::vector<std::vector<std::string>>;  // every column of every row as bytes
}  // namespace prefs_detail

struct PrefsStore::Impl {
  using Value = prefs_detail::Value;
  using Rows = prefs_detail::Rows;

  // The reads come first: a store opened for reading prepares only those.
  enum Stmt { kGet, kList, kSetInt, kSetText, kDelete, kDeleteAll, kCheckpoint, kStmtCount };
  static constexpr int kFirstWrite = kSetInt;
  static const std::array<const char*, kStmtCount> kSql;

  enum class Outcome { Ok, Damaged, Failed };  // Failed: could not be read; the file may be fine
  struct Checked {
    Outcome outcome;
    int rc = SQLITE_OK;    // why it failed
    std::string reason{};  // for the log
    bool empty = false;    // Ok and holds no table at all: a new store
  };

  // How long a write waits for a lock another connection holds, before its one retry (ms).
  static constexpr int kBusyTimeoutMs = 200;

  Impl(std::filesystem::path file, PrefsOptions options);
  ~Impl();

  // Opening (prefs_store_open.cpp). Each returns why the store cannot be written, or empty.
  std::string openStore();
  Checked openAndCheck(bool forReading, bool mainFileOnly);
  void openForReading(bool mainFileOnly);
  std::string writableOrWhy(bool empty);
  std::string configureForWriting(bool empty);
  std::string moveDamagedAside(const std::string& reason);
  // Applies the outcome of an open: say that saving stopped, or write what was held.
  void settle(const std::string& whyNotWritable);
  void replaceDamaged(const std::string& reason);
  bool retrySaving();
  void close();
  // Why the folder or the file refuses writes, judged by their permissions; empty when they
  // allow them.
  std::optional<std::string> permissionProblem() const;
  std::string readOnlyReason() const;
  std::string reasonFor(int rc) const;

  // Reading and writing (prefs_store.cpp).
  int query(const char* sql, Rows& rows);
  std::optional<Value> lookup(std::string_view key);
  int intOf(std::string_view key);
  std::vector<Entry> list();
  enum class Op { Set, Delete, DeleteAll };
  void apply(Op op, std::string_view key, const Value* value);
  int writeOnce(Op op, std::string_view key, const Value* value);
  int flushPending();
  void cannotSave(const std::string& reason);
  void readFailed(const char* action, std::string_view key, int rc);
  void checkpoint();
  // Folds the whole log into the main file with a sync, then writes the header page again so
  // that the log restarts (and SQLite syncs its header) here rather than in the next write.
  int foldAndRestartLog();
  static int onCommit(void* self, sqlite3* db, const char* name, int frames);

  std::filesystem::path path;
  StoreFiles files;
  PrefsOptions options;
  InstanceLock lock;
  bool elsewhere = false;  // another running game holds the lock; this one only reads
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, kStmtCount> stmts{};
  bool readOnly = false;  // db is open for reading only (or its table could not be prepared)
  int32_t storeId = 0;    // the random identity in the file's header (user_version)
  std::unique_ptr<LogFolder> folder;
  PendingChanges pending;
  std::optional<std::string> problem;  // why changes are held in memory; empty while saving
  bool failing = false;  // a read failure was logged; further ones stay quiet until one works
  std::set<std::string, std::less<>> nonNegative;
};

}  // namespace kelvora
