#pragma once
// Preferences store: the player's settings and progress (options, unlocks, best scores) as a
// persistent map from text keys to integers or texts, kept in one SQLite file in WAL mode.
//
// Map of engine/prefs: this class (start here), then
//   prefs_store_impl.h   the connection, the checks at open and the fallbacks, in one place
//   store_files.h        the files on disk: log header checks, moving damaged files aside
//   instance_lock.h      one running game per store (flock on <file>.lock)
//   pending_changes.h    changes kept in memory while the file cannot take them
//   log_folder.h         the background connections that fold the log past its bound
//   utf8_repair.h        any bytes read from the file made safe for the dump and the screen
//
// Every write is committed before the call returns, so a killed process keeps every write whose
// call had returned. No write folds the log or waits for the disk: the log is folded at the safe
// points (checkpoint()) and, once the part not yet folded passes PrefsOptions::foldLogBytes, on
// a background connection; it is restarted only at the safe points (log_folder.h says why).
//
// At open the file gets a full integrity check. A store whose prefs table cannot be read is
// moved aside (<file>.corrupt-<time>, its log beside it, both untouched) and an empty store
// starts; a log that does not belong to the file is moved aside alone before anything reads it.
// Extra tables, indexes, triggers and views are left alone.
//
// A store that cannot be written (read-only file or folder, locked by another program, in use
// by another running game, disk full) is still read; the session's changes are kept in memory,
// saveProblem() says why (once on standard error too), and each safe point tries again.
// No call throws; texts and keys read back are valid UTF-8.
//
// Not thread-safe: use from the main thread only. A moved-from store reads as empty and ignores
// writes.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvora {

struct PrefsOptions {
  // How much of the log not yet folded makes a write ask the background connection to fold it
  // (bytes; default 1 MiB, about 256 writes).
  size_t foldLogBytes = size_t{1} << 20;
};

class PrefsStore {
 public:
  struct Entry {
    std::string key;
    std::variant<long long, std::string> value;
  };

  // Opens or creates the store at file, creating its parent folders.
  explicit PrefsStore(std::filesystem::path file, PrefsOptions options = {});
  // Saves changes still held in memory if the file takes them now, then closes.
  ~PrefsStore();
  PrefsStore(PrefsStore&&) noexcept;
  PrefsStore& operator=(PrefsStore&&) noexcept;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool hasKey(std::string_view key) const;
  // 0 when the key is missing or holds a text; a stored integer outside the int range reads as
  // the nearest end of it, and below 0 as 0 for a key marked keepNonNegative.
  int getInt(std::string_view key) const;
  void setInt(std::string_view key, int value);
  // Adds delta to getInt(key) without wrapping: the sum stops at the int range (and at 0 for a
  // key marked keepNonNegative). Stores and returns the sum.
  int addInt(std::string_view key, int delta);
  // Empty when the key is missing or holds an integer.
  std::string getText(std::string_view key) const;
  void setText(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // The integer key (a balance) reads as 0 while it holds a negative value, and addInt never
  // takes it below 0. For this session; call once after opening.
  void keepNonNegative(std::string_view key);

  // Safe point (pause, focus loss, scene load, quit): first retries saving changes held in
  // memory, then folds the log into the main file and syncs it to disk. Costs milliseconds;
  // never call it per frame.
  void checkpoint();

  // "Progress cannot be saved: <reason>" while the session's changes are held in memory, for the
  // screen; empty while every write reaches the file.
  std::optional<std::string> saveProblem() const;
  // Another running game holds this store: this one only reads it and keeps its changes in
  // memory. The app should refuse to start.
  bool inUseElsewhere() const;

  // Every key with its value, in byte order of the keys; for the debug dump. Stored values as
  // they are (no keepNonNegative floor), texts and keys repaired to valid UTF-8.
  std::vector<Entry> entries() const;
  const std::filesystem::path& path() const;

  // prefs.sqlite3 in the per-user data folder of the application called `appName`.
  static std::filesystem::path defaultPath(const std::string& appName);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvora
