#include "engine/prefs/log_folder.h"

#include <sqlite3.h>

namespace kelvora {

LogFolder::LogFolder(std::string file) : file_(std::move(file)), worker_([this] { run(); }) {}

LogFolder::~LogFolder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void LogFolder::request() {
  {
    std::lock_guard lock(mutex_);
    if (requested_) return;
    requested_ = true;
  }
  wake_.notify_one();
}

std::unique_lock<std::mutex> LogFolder::holdFolds() { return std::unique_lock(folding_); }

void LogFolder::run() {
  sqlite3* db = nullptr;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) break;
      requested_ = false;
    }
    std::lock_guard fold(folding_);
    if (!db) {
      if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        continue;  // the store reports its own trouble; the next request tries again
      }
      // This connection only folds: closing it must not fold or delete the log as well.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_wal_autocheckpoint(db, 0);
    }
    // A connection opens the log at its first read; until then a checkpoint does nothing.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    // Passive: copies what no reader still needs and syncs; a busy store just gets a partial
    // fold, and the next request continues it.
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

}  // namespace kelvora
