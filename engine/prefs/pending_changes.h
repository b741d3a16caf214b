#pragma once
// The session's changes that the store file has not taken yet (it is read-only, locked or
// unusable). Reads look here first; the next safe point writes them all in one transaction.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kelvora {

class PendingChanges {
 public:
  using Value = std::variant<long long, std::string>;
  // A key's latest change: its new value, or nullopt when it was deleted.
  using Change = std::optional<Value>;

  // The change of key, or null when the session left it alone (read the file then, unless
  // cleared()).
  const Change* find(std::string_view key) const;
  // Every key was deleted this session: keys not changed since are gone, whatever the file holds.
  bool cleared() const { return cleared_; }
  bool empty() const { return !cleared_ && changes_.empty(); }
  const std::map<std::string, Change, std::less<>>& changes() const { return changes_; }

  void set(std::string_view key, Value value);
  void erase(std::string_view key);
  void clearAll();
  // Forgets everything: the file now holds these changes.
  void reset();

 private:
  std::map<std::string, Change, std::less<>> changes_;
  bool cleared_ = false;
};

}  // namespace kelvora
