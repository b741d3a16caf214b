#pragma once
// MappedFile: a whole file mapped into memory (shared with the file, so what is written
// through it lands in the file), for clips whose samples live in the render cache instead of
// the heap. Pages are read in from the file when first touched and count as the process's
// memory only while mapped in: keepOnly() gives back every page outside a byte range (written
// pages stay in the file), so a long song costs a few seconds of samples around the play head.
//
// Warning: a mapped file that shrinks under the mapping, or a disk that fails to read a page,
// kills the process with SIGBUS on the next touch; files are only ever replaced by rename.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace kelvora {

class MappedFile {
 public:
  // The existing file `path`, read-only. Null with `error` set when it cannot be mapped.
  static std::unique_ptr<MappedFile> openForReading(const std::filesystem::path& path, std::string& error);
  // A new file `path` (it must not exist) of `bytes` bytes, all zero, its disk space taken
  // now so that writing through the mapping cannot run out of room later. Null with `error`
  // set (and no file left behind) when that fails.
  static std::unique_ptr<MappedFile> create(const std::filesystem::path& path, size_t bytes, std::string& error);

  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  char* bytes() const { return base_; }
  size_t size() const { return size_; }
  bool writable() const { return writable_; }

  // Gives back the pages wholly outside [from, to) (bytes into the file), and asks the
  // system to read ahead the pages inside it. Any thread; no allocation.
  void keepOnly(size_t from, size_t to) const;

 private:
  MappedFile(char* base, size_t size, bool writable) : base_(base), size_(size), writable_(writable) {}

  char* base_;
  size_t size_;
  bool writable_;
};

}  // namespace kelvora
