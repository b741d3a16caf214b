#pragma once
// One running game per store: an exclusive advisory lock (flock) on a small file next to it,
// taken without waiting. The kernel drops it when the process ends, killed or not.
#include <filesystem>

namespace kelvora {

class InstanceLock {
 public:
  enum class State {
    Held,         // this object holds the lock
    Elsewhere,    // another process (or another store object on the same file) holds it
    Unavailable,  // no lock file could be opened (read-only folder) or locking is unsupported
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Tries to take the lock on file (created when missing, never deleted); a lock already held
  // is kept.
  State take(const std::filesystem::path& file);
  void release();
  State state() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace kelvora
