#pragma once
// StoreSnapshot: the preferences store's keys and values at one moment, and the writes that
// bring the store back to them. A headless script is checked whole before the store opens;
// what only the running game can tell (no live component for a call, no such button, no ad on
// screen) fails while it runs, after the game may have saved. The run then restores the
// snapshot taken before its first frame, so a failed script leaves the progress as it found it.
//
// Only keys whose value differs are written (and keys the run added deleted), so values the
// run did not touch stay byte for byte as they were. Each write is its own commit: a process
// killed during the restore keeps the keys restored so far. The store writes ints, so a stored
// integer beyond the int range that the run changed comes back as the nearest end of it.
#include <map>
#include <string>
#include <variant>

namespace kelvora {
class PrefsStore;
}

namespace kelvora::app {

class StoreSnapshot {
 public:
  explicit StoreSnapshot(PrefsStore& store) : store_(store) {}
  // Restores now if restoreAtClose was asked for.
  ~StoreSnapshot();
  StoreSnapshot(const StoreSnapshot&) = delete;
  StoreSnapshot& operator=(const StoreSnapshot&) = delete;

  // Records every key and value as they are now.
  void take();
  // Asks for the restore when this is destroyed: a session declares it after its store and
  // before the game, so the game's teardown (which may still save) comes first.
  void restoreAtClose() { restoreAtClose_ = taken_; }
  // Writes back every key that differs from the snapshot; returns how many keys it changed.
  int restore();

 private:
  PrefsStore& store_;
  bool taken_ = false;
  bool restoreAtClose_ = false;
  std::map<std::string, std::variant<long long, std::string>> values_;
};

}  // namespace kelvora::app
