#pragma once
// Preferences store: the player's settings and progress (options, unlocks, best scores) as a
// persistent map from text keys to integers or texts, kept in one SQLite file.
//
// Every write is committed before the call returns, so a killed process keeps every write whose
// call had returned. A damaged file is moved aside (<file>.corrupt-<time>) and replaced by an
// empty store; a failing write is logged and dropped. No call throws.
//
// Not thread-safe: use from the main thread only. A moved-from store reads as empty and ignores
// writes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvora {

class PrefsStore {
 public:
  struct Entry {
    std::string key;
    std::variant<long long, std::string> value;
  };

  // Opens or creates the store at file, creating its parent folders.
  explicit PrefsStore(std::filesystem::path file);
  ~PrefsStore();
  PrefsStore(PrefsStore&&) noexcept;
  PrefsStore& operator=(PrefsStore&&) noexcept;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  bool hasKey(std::string_view key) const;
  // 0 when the key is missing or holds a text.
  int getInt(std::string_view key) const;
  void setInt(std::string_view key, int value);
  // Empty when the key is missing or holds an integer.
  std::string getText(std::string_view key) const;
  void setText(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();
  // Counts the writes and deletions asked of this store: a value read earlier is still what
  // the store holds while this stays the same (lets a per-frame reader skip the query).
  uint64_t changes() const { return changes_; }

  // Folds the write-ahead log into the main file and syncs it to disk. Costs milliseconds:
  // call it on pause, focus loss, scene load and quit, not per frame. Without it, SQLite folds
  // the log itself once it reaches 1000 pages (about 4 MB), inside whichever write crosses
  // that: that one write then takes milliseconds too.
  void checkpoint();

  // Every key with its value, in byte order of the keys; for the debug dump.
  std::vector<Entry> entries() const;
  const std::filesystem::path& path() const;

  // prefs.sqlite3 in the per-user data folder of the application called `appName`.
  static std::filesystem::path defaultPath(const std::string& appName);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  uint64_t changes_ = 0;
};

}  // namespace kelvora
