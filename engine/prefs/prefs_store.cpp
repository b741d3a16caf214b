// Reading and writing the store: each write one committed statement (waiting a little for a
// lock, then once more), and the session's changes held in memory once the file refuses them.
#include "engine/prefs/prefs_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store_impl.h"
#include "engine/prefs/utf8_repair.h"

namespace kelvora {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";

// SQLite keeps the primary code in the low byte of an extended one: SQLITE_CORRUPT_VTAB, 267,
// masks to SQLITE_CORRUPT, 11.
bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

bool isBusy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// SQLITE_STATIC means SQLite keeps the pointer without copying, so the text must outlive the step,
// until rewind clears the binding.
int bindText(sqlite3_stmt* st, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty text must stay a text.
  return sqlite3_bind_text64(st, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// A column's bytes as stored, whatever they are (not necessarily UTF-8).
std::string columnBytes(sqlite3_stmt* st, int col) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, col));
  // SQLite gives a null pointer for NULL and for an empty value; both become an empty string.
  return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(st, col)))
               : std::string();
}

// A row's value: any number in int_value is the integer (SQLite saturates a real at the 64-bit
// range); otherwise the bytes of text_value.
prefs_detail::Value rowValue(sqlite3_stmt* st, int intCol) {
  // The type is read first, as it is undefined once a column has been converted. The text column
  // must directly follow the integer one in the SELECT.
  const int type = sqlite3_column_type(st, intCol);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_int64(st, intCol);
  return columnBytes(st, intCol + 1);
}

// Resetting matters after reads too: a SELECT left on a row keeps its read transaction open.
// Clearing drops the pointers bindText left to the caller's text.
void rewind(sqlite3_stmt* st) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

// Clamps instead of wrapping: a stored 3000000000 reads as 2147483647.
int saturate(long long n) { return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX)); }

}  // namespace

// Collects the whole result as text, with success reported as SQLITE_OK rather than SQLITE_DONE.
// On an error, rows keeps what was read before it.
int PrefsStore::Impl::query(const char* sql, Rows& rows) {
  rows.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(st); ++c) row.push_back(columnBytes(st, c));
    // The loop condition tests for SQLITE_OK before stepping again, so SQLITE_ROW must not stay in
    // rc.
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefsStore::Impl::onCommit(void* self, sqlite3*, const char*, int frames) {
  if (auto* impl = static_cast<Impl*>(self); impl->folder) impl->folder->committed(frames);
  // Any other result would make the statement that committed report an error, although its commit
  // stands.
  return SQLITE_OK;
}

// Damage replaces the store unless it is in use elsewhere. Other failures are logged once; the
// flag stays up until a lookup succeeds, so reads repeated every frame do not flood the log.
void PrefsStore::Impl::readFailed(const char* action, std::string_view key, int rc) {
  if (isDamage(rc) && !elsewhere) {
    replaceDamaged(sqlite3_errstr(rc));
    return;
  }
  if (failing) return;
  failing = true;
  std::string line = std::string("prefs: ") + action;
  if (!key.empty()) line.append(" \"").append(repairUtf8(key)).append("\"");
  Log::error(line + " failed on " + repairUtf8(path.string()) + " (" + sqlite3_errstr(rc) + ")");
}

std::optional<PrefsStore::Impl::Value> PrefsStore::Impl::lookup(std::string_view key) {
  // Pending changes win over the file. A pending deletion is an empty Change, so returning it
  // reads as a missing key.
  if (const PendingChanges::Change* change = pending.find(key)) return *change;
  if (pending.cleared()) return std::nullopt;
  sqlite3_stmt* st = stmts[kGet];
  if (!st) return std::nullopt;
  int rc = bindText(st, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  std::optional<Value> out;
  if (rc == SQLITE_ROW) out = rowValue(st, 0);
  // Comes after rowValue has copied the bytes and before readFailed, which may replace the store.
  rewind(st);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    failing = false;
  } else {
    readFailed("reading", key, rc);
  }
  return out;
}

// A missing key or a text reads as 0, and so does a negative number under a key in nonNegative.
int PrefsStore::Impl::intOf(std::string_view key) {
  const auto value = lookup(key);
  const long long* n = value ? std::get_if<long long>(&*value) : nullptr;
  const int out = n ? saturate(*n) : 0;
  return out < 0 && nonNegative.contains(key) ? 0 : out;
}

std::vector<PrefsStore::Entry> PrefsStore::Impl::list() {
  std::map<std::string, Value> all;  // by the stored bytes of the keys
  if (sqlite3_stmt* st = pending.cleared() ? nullptr : stmts[kList]) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) all.emplace(columnBytes(st, 0), rowValue(st, 1));
    rewind(st);
    if (rc != SQLITE_DONE) {
      // A failed read drops the rows already collected, so the file's part of the listing is whole
      // or absent; pending changes still go on top.
      all.clear();
      readFailed("listing", {}, rc);
    }
  }
  for (const auto& [key, change] : pending.changes()) {
    if (change) {
      all.insert_or_assign(key, *change);
    } else {
      all.erase(key);
    }
  }
  std::vector<Entry> out;
  out.reserve(all.size());
  for (auto& [key, value] : all) {
    // Repair waits until the merge is done, because pending changes match keys by their raw bytes.
    // Two keys that repair to the same text both stay listed.
    if (auto* text = std::get_if<std::string>(&value)) *text = repairUtf8(*text);
    out.push_back({repairUtf8(key), std::move(value)});
  }
  return out;
}

// Runs one statement without retrying; success is SQLITE_DONE. The value's type picks the integer
// or the text statement, and value is read only for Op::Set.
int PrefsStore::Impl::writeOnce(Op op, std::string_view key, const Value* value) {
  const long long* n = value ? std::get_if<long long>(value) : nullptr;
  const Stmt which = op == Op::DeleteAll ? kDeleteAll
                     : op == Op::Delete  ? kDelete
                     : n                 ? kSetInt
                                         : kSetText;
  sqlite3_stmt* st = stmts[which];
  if (!st) return SQLITE_MISUSE;
  int rc = op == Op::DeleteAll ? SQLITE_OK : bindText(st, 1, key);
  if (rc == SQLITE_OK && op == Op::Set) {
    rc = n ? sqlite3_bind_int64(st, 2, *n) : bindText(st, 2, std::get<std::string>(*value));
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  rewind(st);
  return rc;
}

// Writes to the file, or to memory once the file refuses. If problem is already set the loop is
// skipped, so later changes join the earlier ones in pending and keep their order.
void PrefsStore::Impl::apply(Op op, std::string_view key, const Value* value) {
  // Two attempts: a lock still held after the busy wait gets one more, and a file found damaged
  // is replaced by a new store that gets the write.
  for (int attempt = 0; attempt < 2 && !problem; ++attempt) {
    const int rc = writeOnce(op, key, value);
    if (rc == SQLITE_DONE) return;
    if (isDamage(rc) && attempt == 0) {
      // No problem is set here unless the replacement itself fails, so the second attempt writes
      // to the new store. A busy first attempt also just loops.
      replaceDamaged(sqlite3_errstr(rc));
    } else if (!isBusy(rc) || attempt == 1) {
      cannotSave(reasonFor(rc));  // read-only, disk full, I/O error: waiting will not help
    }
  }
  // Reached only when the write did not get into the file.
  switch (op) {
    case Op::Set:
      pending.set(key, *value);
      break;
    case Op::Delete:
      pending.erase(key);
      break;
    case Op::DeleteAll:
      pending.clearAll();
      break;
  }
}

int PrefsStore::Impl::flushPending() {
  if (pending.empty()) return SQLITE_DONE;
  if (!db || readOnly) return SQLITE_READONLY;
  // IMMEDIATE takes the write lock at the start, so a busy file shows before any change is
  // written.
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Delete-all goes first, since the entries in pending were made after it and must survive it.
  if (rc == SQLITE_OK && pending.cleared()) rc = writeOnce(Op::DeleteAll, {}, nullptr);
  for (const auto& [key, change] : pending.changes()) {
    // Both codes mean success: BEGIN gives SQLITE_OK, a completed write SQLITE_DONE.
    if (rc != SQLITE_OK && rc != SQLITE_DONE) break;
    rc = writeOnce(change ? Op::Set : Op::Delete, key, change ? &*change : nullptr);
  }
  if (rc == SQLITE_OK || rc == SQLITE_DONE)
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  // Forgotten only after the commit; a failed flush rolls back and keeps every change for the next
  // try.
  pending.reset();
  return SQLITE_DONE;
}

void PrefsStore::Impl::cannotSave(const std::string& reason) {
  const bool first = !problem;
  // The newest reason is kept for saveProblem even when nothing is logged.
  problem = reason;
  if (!first) return;  // said once per stretch of not saving
  const std::string where = repairUtf8(path.string());
  Log::error("prefs: progress cannot be saved to " + where + " (" + reason +
             "); this session's changes are kept in memory and saving is retried at the next "
             "pause, scene load or quit");
  std::fprintf(stderr, "kelvora: Progress cannot be saved: %s (%s)\n", reason.c_str(),
               where.c_str());
}

int PrefsStore::Impl::foldAndRestartLog() {
  sqlite3_stmt* st = stmts[kCheckpoint];
  if (!st) return SQLITE_DONE;
  // Held until return: the worker's pinned snapshots would stop the log from restarting, and it
  // must not pin again before the write below.
  const auto noFold = folder ? folder->holdFolds() : std::unique_lock<std::mutex>();
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  rewind(st);
  if (rc == SQLITE_DONE) {
    Rows rows;
    // Makes the first commit after the fold here, at the safe point. SQLite syncs the log's header
    // in that commit, which would otherwise fall inside a frame.
    query(("PRAGMA user_version = " + std::to_string(storeId)).c_str(), rows);
  }
  return rc;
}

void PrefsStore::Impl::checkpoint() {
  // Changes held in memory must reach the file first; while they cannot, there is no fold.
  if (problem && !retrySaving()) return;
  if (const int rc = foldAndRestartLog(); rc != SQLITE_DONE) readFailed("checkpoint", {}, rc);
}

PrefsStore::PrefsStore(fs::path file, PrefsOptions options)
    : impl_(std::make_unique<Impl>(std::move(file), options)) {
  impl_->settle(impl_->openStore());
}

PrefsStore::~PrefsStore() = default;
// A moved-from store has a null impl_, which is why the members below test it and fall back to
// empty results.
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;

bool PrefsStore::hasKey(std::string_view key) const {
  return impl_ && impl_->lookup(key).has_value();
}

int PrefsStore::getInt(std::string_view key) const { return impl_ ? impl_->intOf(key) : 0; }

void PrefsStore::setInt(std::string_view key, int value) {
  if (!impl_) return;
  const Impl::Value v = static_cast<long long>(value);
  impl_->apply(Impl::Op::Set, key, &v);
}

// Adds in 64 bits and clamps, so 2147483647 plus 1 stays put, and 3 minus 5 gives 0 for a
// non-negative key. A missing key counts as 0.
int PrefsStore::addInt(std::string_view key, int delta) {
  if (!impl_) return 0;
  const long long floor = impl_->nonNegative.contains(key) ? 0 : INT_MIN;
  const int sum = static_cast<int>(
      std::clamp<long long>(static_cast<long long>(impl_->intOf(key)) + delta, floor, INT_MAX));
  setInt(key, sum);
  return sum;
}

// A number also gives an empty string; it is not converted to text.
std::string PrefsStore::getText(std::string_view key) const {
  if (!impl_) return {};
  const auto value = impl_->lookup(key);
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? repairUtf8(*text) : std::string();
}

void PrefsStore::setText(std::string_view key, std::string_view value) {
  if (!impl_) return;
  const Impl::Value v = std::string(value);
  impl_->apply(Impl::Op::Set, key, &v);
}

void PrefsStore::deleteKey(std::string_view key) {
  if (impl_) impl_->apply(Impl::Op::Delete, key, nullptr);
}

void PrefsStore::deleteAll() {
  if (impl_) impl_->apply(Impl::Op::DeleteAll, {}, nullptr);
}

// Does not touch the stored value: intOf and addInt apply the floor, while setInt still stores a
// negative number as given.
void PrefsStore::keepNonNegative(std::string_view key) {
  if (impl_) impl_->nonNegative.emplace(key);
}

void PrefsStore::checkpoint() {
  if (impl_) impl_->checkpoint();
}

std::optional<std::string> PrefsStore::saveProblem() const {
  if (!impl_ || !impl_->problem) return std::nullopt;
  return "Progress cannot be saved: " + *impl_->problem;
}

bool PrefsStore::inUseElsewhere() const { return impl_ && impl_->elsewhere; }

std::vector<PrefsStore::Entry> PrefsStore::entries() const {
  return impl_ ? impl_->list() : std::vector<Entry>{};
}

const fs::path& PrefsStore::path() const {
  static const fs::path none;
  return impl_ ? impl_->path : none;
}

fs::path PrefsStore::defaultPath(const std::string& appName) {
  // SDL creates the folder if needed and hands over the string, which must go back through
  // SDL_free.
  if (char* folder = SDL_GetPrefPath(appName.c_str(), appName.c_str())) {
    fs::path out = fs::path(folder) / kFileName;
    SDL_free(folder);
    return out;
  }
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the current directory.
  return fs::path(home && *home ? home : ".") / ".local" / "share" / appName / kFileName;
}

}  // namespace kelvora
