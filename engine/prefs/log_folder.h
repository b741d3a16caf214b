#pragma once
// Folds a store's write-ahead log into its main file on a worker thread with its own SQLite
// connections, so no frame waits for a checkpoint's copying and syncing.
//
// Two rules keep every sync off the store's writes:
// - The fold is passive: it never blocks the store's writes or reads.
// - The log is never restarted by a write. SQLite syncs the log's header in the first commit after
//   the log was fully folded, and that commit would be a write inside a frame. The worker keeps a
//   read snapshot pinned on the log (a reader on the log forbids the restart), so the log only
//   grows between safe points; the safe point lets go of the pin (holdFolds) and restarts the log
//   itself.
// - The fold waits for a quiet moment (no commit for kQuiet), so its syncs do not overlap writes
//   that come in bursts: a sync holds pages of the log that the next commit appends to. Past
//   four times the bound it folds at once.
// A fold in progress when the process is killed loses nothing: the log still holds every
// committed write and is replayed on the next open.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace kelvora {

class LogFolder {
 public:
  // How long the store must go without a commit before a fold starts (steady clock).
  static constexpr std::chrono::milliseconds kQuiet{30};

  // file: the store's main file, opened by the worker at its first fold. foldFrames: how many
  // log frames not yet folded make a fold worth it.
  LogFolder(std::string file, int foldFrames);
  // Waits for a fold in progress, lets go of the pins, closes the worker's connections.
  ~LogFolder();
  LogFolder(const LogFolder&) = delete;
  LogFolder& operator=(const LogFolder&) = delete;

  // Called after each commit of the store with the log's length in frames; wakes the worker
  // once the part not yet folded passes the bound. Never waits for a fold.
  void committed(int frames);
  // Waits for a fold in progress, keeps the next from starting and lets go of the pinned
  // snapshot while the lock lives, so the caller can fold and restart the log on its own
  // connection (SQLite refuses a second checkpoint at the same time instead of waiting).
  std::unique_lock<std::mutex> holdFolds();

 private:
  struct Pin {
    sqlite3* db = nullptr;
    bool held = false;  // a read transaction is open on it
  };

  void run();
  // Waits until no commit came for kQuiet, the fold is urgent, or the folder stops; with mutex_.
  void waitForQuiet(std::unique_lock<std::mutex>& lock);
  // One fold; false when it could not run (tried again a little later).
  bool fold();
  bool open(sqlite3*& db);
  static bool take(Pin& pin);
  static void release(Pin& pin);

  std::string file_;
  int foldFrames_;
  std::atomic<int> folded_{0};  // frames at the start of the log already in the main file
  std::atomic<std::chrono::steady_clock::rep> lastCommit_{0};  // steady clock ticks
  std::atomic<bool> urgent_{false};  // the part not yet folded passed four times the bound
  std::mutex mutex_;            // guards the two flags
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::mutex folding_;  // held for a fold and by holdFolds; guards the connections below
  sqlite3* folder_ = nullptr;
  Pin older_;  // the snapshot that keeps the log from restarting
  Pin newer_;  // taken at the head before a fold; replaces older_ when the fold stops short
  std::thread worker_;  // last: starts once the fields above exist
};

}  // namespace kelvora
