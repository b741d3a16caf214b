/*
 * Holds the latest change per key, an empty Change marking a deletion, while a flag records that
 * everything before the present entries was deleted.
 */
#include "engine/prefs/pending_changes.h"

namespace kelvora {

const PendingChanges::Change* PendingChanges::find(std::string_view key) const {
  const auto it = changes_.find(key);
  return it == changes_.end() ? nullptr : &it->second;
}

void PendingChanges::set(std::string_view key, Value value) {
  changes_.insert_or_assign(std::string(key), Change(std::move(value)));
}

void PendingChanges::erase(std::string_view key) {
  // After clearAll a missing key already reads as deleted.
  if (cleared_) {
    if (auto it = changes_.find(key); it != changes_.end()) changes_.erase(it);
    return;
  }
  changes_.insert_or_assign(std::string(key), Change());
}

void PendingChanges::clearAll() {
  // Earlier changes are covered by the flag; later ones are added on top of it.
  changes_.clear();
  cleared_ = true;
}

void PendingChanges::reset() {
  changes_.clear();
  cleared_ = false;
}

}  // namespace kelvora
