#include "engine/prefs/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kelvora {

InstanceLock::~InstanceLock() { release(); }

InstanceLock::State InstanceLock::take(const std::filesystem::path& file) {
  if (state_ == State::Held) return state_;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock needs no write access: an existing lock file still works in a read-only folder.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return state_ = State::Unavailable;
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) {
    fd_ = fd;
    return state_ = State::Held;
  }
  const bool busy = errno == EWOULDBLOCK;
  ::close(fd);
  return state_ = busy ? State::Elsewhere : State::Unavailable;
}

void InstanceLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  fd_ = -1;
  state_ = State::Unavailable;
}

}  // namespace kelvora
