#pragma once
// Folds a store's write-ahead log into its main file on a worker thread with its own SQLite
// connection, so no frame waits for a checkpoint's copying and syncing. The fold is passive:
// it never blocks the store's writes or reads, and stops early rather than wait for them.
// A fold in progress when the process is killed loses nothing: the log still holds every
// committed write and is replayed on the next open.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kelvora {

class LogFolder {
 public:
  // file: the store's main file; the worker opens it at its first fold.
  explicit LogFolder(std::string file);
  // Waits for a fold in progress, closes the worker's connection, joins the worker.
  ~LogFolder();
  LogFolder(const LogFolder&) = delete;
  LogFolder& operator=(const LogFolder&) = delete;

  // Asks for a fold and returns at once (takes an uncontended lock, never waits for a fold).
  // Asking again while one is pending folds once.
  void request();
  // Waits for a fold in progress and keeps the next from starting while the lock lives: SQLite
  // refuses a second checkpoint at the same time instead of waiting for it.
  std::unique_lock<std::mutex> holdFolds();

 private:
  void run();

  std::string file_;
  std::mutex mutex_;  // guards the two flags
  std::condition_variable wake_;
  std::mutex folding_;  // held by the worker for the length of a fold
  bool requested_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once the fields above exist
};

}  // namespace kelvora
