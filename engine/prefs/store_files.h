#pragma once
// The files of one store on disk: the main file, its write-ahead log (-wal), the log's shared
// index (-shm) and the instance lock. Reads headers without SQLite, so a log that cannot be the
// main file's is found before SQLite could replay it, and moves damaged files aside untouched.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kelvora {

class StoreFiles {
 public:
  explicit StoreFiles(std::filesystem::path main) : main_(std::move(main)) {}

  const std::filesystem::path& main() const { return main_; }
  std::filesystem::path log() const { return withSuffix("-wal"); }
  std::filesystem::path lock() const { return withSuffix(".lock"); }

  // A log file with something in it.
  bool hasLog() const;
  // Why the log cannot belong to the main file: not a log, another page size, or a main file
  // that is missing or empty. Empty when it may belong (or there is no log); a main file that is
  // not a database at all is left to the integrity check.
  std::string foreignLogReason() const;

  // The identity the main file's header holds (SQLite's user_version field, which the store
  // sets to a random number when it creates the file); 0 when it has none or does not read.
  uint32_t storeId() const;

  // A name for moving the store aside, <main>.corrupt-<local time>[-n], that neither a main file
  // nor a log uses yet.
  std::filesystem::path asideName() const;
  // Renames the log to <aside>-wal and drops the shared index (rebuilt from the log on open).
  // Empty on success, else why not.
  std::string moveLogAside(const std::filesystem::path& aside) const;
  // Renames the main file to aside, and a log or rollback journal with something in it to
  // <aside>-wal and <aside>-journal; drops the rest. Empty on success, else why not.
  std::string moveStoreAside(const std::filesystem::path& aside) const;

 private:
  std::filesystem::path withSuffix(std::string_view suffix) const;

  std::filesystem::path main_;
};

}  // namespace kelvora
