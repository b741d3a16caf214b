#include "engine/prefs/log_folder.h"

#include <sqlite3.h>

#include <utility>

namespace kelvora {

LogFolder::LogFolder(std::string file, int foldFrames)
    : file_(std::move(file)), foldFrames_(foldFrames), worker_([this] { run(); }) {}

LogFolder::~LogFolder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void LogFolder::committed(int frames) {
  lastCommit_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                    std::memory_order_relaxed);
  const int unfolded = frames - folded_.load(std::memory_order_relaxed);
  if (unfolded < foldFrames_) return;
  if (unfolded >= 4 * foldFrames_) urgent_.store(true, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    if (requested_) return;
    requested_ = true;
  }
  wake_.notify_one();
}

std::unique_lock<std::mutex> LogFolder::holdFolds() {
  std::unique_lock lock(folding_);
  release(newer_);
  release(older_);
  folded_.store(0, std::memory_order_relaxed);  // the caller restarts the log
  return lock;
}

bool LogFolder::open(sqlite3*& db) {
  if (db) return true;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close_v2(db);
    db = nullptr;
    return false;  // the store reports its own trouble
  }
  // These connections only read and fold: closing one must not fold or delete the log as well.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_wal_autocheckpoint(db, 0);
  // A read can find the log's index busy for a moment while the store commits; this thread may
  // wait for that (the store never waits for it).
  sqlite3_busy_timeout(db, 100);
  return true;
}

bool LogFolder::take(Pin& pin) {
  // The first read of a transaction fixes its snapshot at the log's current end.
  pin.held = sqlite3_exec(pin.db, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr,
                          nullptr) == SQLITE_OK;
  if (!pin.held) sqlite3_exec(pin.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return pin.held;
}

void LogFolder::release(Pin& pin) {
  if (pin.held) sqlite3_exec(pin.db, "ROLLBACK", nullptr, nullptr, nullptr);
  pin.held = false;
}

bool LogFolder::fold() {
  if (!open(folder_) || !open(older_.db) || !open(newer_.db)) return false;
  // Right after a safe point nothing pins the log: pin it at its end (the fold may then take all
  // of it; the pin alone keeps the log from restarting). Then pin the end again with the newer
  // pin, and fold what the older one allows.
  if (!older_.held && !take(older_)) return false;
  if (!take(newer_)) return false;
  // A connection opens the log at its first read; until then a checkpoint does nothing.
  sqlite3_exec(folder_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  // Passive: copies the frames no pinned snapshot still needs, then syncs the log; it stops at
  // the older pin, so it folds what was written up to the previous fold.
  int logFrames = 0, foldedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(folder_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                           &foldedFrames);
  if (rc == SQLITE_OK) folded_.store(foldedFrames, std::memory_order_relaxed);
  if (rc == SQLITE_OK && foldedFrames < logFrames) {
    // The newer pin now keeps the log from restarting, and lets the next fold go further. Ask
    // for that fold now: a burst that has ended would otherwise leave its tail unfolded until
    // the next safe point, however long the log has grown.
    release(older_);
    std::swap(older_, newer_);
    std::lock_guard lock(mutex_);
    requested_ = true;
  } else {
    // Nothing was written since the older pin (everything is folded) or the fold failed: keep
    // the older pin, which is known to hold a read mark on the log.
    release(newer_);
  }
  return rc == SQLITE_OK;
}

void LogFolder::waitForQuiet(std::unique_lock<std::mutex>& lock) {
  using Clock = std::chrono::steady_clock;
  while (!stopping_ && !urgent_.load(std::memory_order_relaxed)) {
    const Clock::time_point last{Clock::duration(lastCommit_.load(std::memory_order_relaxed))};
    const auto quietFor = Clock::now() - last;
    if (quietFor >= kQuiet) return;
    wake_.wait_for(lock, kQuiet - quietFor);
  }
}

void LogFolder::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      waitForQuiet(lock);
      if (stopping_) break;
      requested_ = false;
      urgent_.store(false, std::memory_order_relaxed);
    }
    std::unique_lock busy(folding_);
    if (fold()) continue;
    busy.unlock();
    // Try again a little later: the store may be busy, or its file gone for good.
    std::unique_lock again(mutex_);
    wake_.wait_for(again, std::chrono::milliseconds(100), [this] { return stopping_; });
    requested_ = true;
  }
  std::lock_guard lock(folding_);
  release(newer_);
  release(older_);
  for (sqlite3* db : {folder_, older_.db, newer_.db}) sqlite3_close_v2(db);
}

}  // namespace kelvora
