/*
 * Maps a whole file into memory, either an existing one read-only or a new one at its full size,
 * and tells the system which pages to hold. Both factories close the descriptor once the mapping
 * exists, so the object owns just the mapping and unmaps it on destruction. A failure gives null
 * and a message from why(), built on an error code taken before cleanup can change it.
 */
#include "engine/audio/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelvora {

namespace {

std::string why(const std::string& what, const std::filesystem::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

size_t pageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::openForReading(const std::filesystem::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = why("cannot open", path, errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    error = st.st_size <= 0 ? "empty file " + path.string() : why("cannot read", path, errno);
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<size_t>(st.st_size);
  void* base = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  // Saved now because close() may overwrite errno.
  const int err = errno;
  ::close(fd);  // the mapping keeps the file
  if (base == MAP_FAILED) {
    error = why("cannot map", path, err);
    return nullptr;
  }
  return std::unique_ptr<MappedFile>(new MappedFile(static_cast<char*>(base), size, false));
}

std::unique_ptr<MappedFile> MappedFile::create(const std::filesystem::path& path, size_t bytes, std::string& error) {
  if (bytes == 0) {
    error = "no bytes to map for " + path.string();
    return nullptr;
  }
  // O_EXCL refuses an existing path, so the unlink in fail() removes just a file this call
  // created.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = why("cannot create", path, errno);
    return nullptr;
  }
  // The code is a parameter because posix_fallocate() returns its error while mmap() leaves it in
  // errno.
  const auto fail = [&](const char* what, int err) {
    error = why(what, path, err);
    ::close(fd);
    ::unlink(path.c_str());
    return nullptr;
  };
  // Space taken up front: a full disk shows here, not as SIGBUS in the middle of a render.
  if (const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes)); err != 0) return fail("no room for", err);
  void* base = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) return fail("cannot map", errno);
  ::close(fd);
  return std::unique_ptr<MappedFile>(new MappedFile(static_cast<char*>(base), bytes, true));
}

MappedFile::~MappedFile() { ::munmap(base_, size_); }

void MappedFile::keepOnly(size_t from, size_t to) const {
  const size_t page = pageSize();
  // `to` is clamped first and then bounds `from`, so a reversed or out-of-file range shrinks to an
  // empty one.
  to = std::min(to, size_);
  from = std::min(from, to);
  // Whole pages only: a page partly inside the range stays.
  const size_t keepFrom = from / page * page;
  // With 4096-byte pages, a 10000-byte file and the range 5000 to 6000, bytes 4096 to 8192 stay
  // and the pages on both sides are given back.
  const size_t keepTo = std::min(size_, (to + page - 1) / page * page);
  // Shared mappings give written pages back to the file, so nothing written is lost.
  if (keepFrom > 0) ::madvise(base_, keepFrom, MADV_DONTNEED);
  if (keepTo < size_) ::madvise(base_ + keepTo, size_ - keepTo, MADV_DONTNEED);
  if (keepTo > keepFrom) ::madvise(base_ + keepFrom, keepTo - keepFrom, MADV_WILLNEED);
}

}  // namespace kelvora
