/*
 * Copies the store's entries into a map, then on restore compares a fresh copy with it and touches
 * only the keys that differ.
 */
#include "app/store_snapshot.h"

#include <algorithm>
#include <climits>

#include "engine/prefs/prefs_store.h"

namespace kelvora::app {

StoreSnapshot::~StoreSnapshot() {
  if (restoreAtClose_) restore();
}

void StoreSnapshot::take() {
  // Since emplace never overwrites, a second take() without this clear would keep the old values.
  values_.clear();
  for (auto& e : store_.entries()) values_.emplace(std::move(e.key), std::move(e.value));
  taken_ = true;
}

int StoreSnapshot::restore() {
  if (!taken_) return 0;
  int changed = 0;
  std::map<std::string, std::variant<long long, std::string>> now;
  for (auto& e : store_.entries()) now.emplace(std::move(e.key), std::move(e.value));
  for (const auto& [key, value] : now) {
    if (values_.count(key)) continue;
    store_.deleteKey(key);
    ++changed;
  }
  for (const auto& [key, value] : values_) {
    const auto it = now.find(key);
    // Variants compare type as well as value, so a 5 that became the text "5" is written back.
    if (it != now.end() && it->second == value) continue;
    if (const auto* n = std::get_if<long long>(&value))
      store_.setInt(key, static_cast<int>(std::clamp<long long>(*n, INT_MIN, INT_MAX)));
    else
      store_.setText(key, std::get<std::string>(value));
    ++changed;
  }
  return changed;
}

}  // namespace kelvora::app
