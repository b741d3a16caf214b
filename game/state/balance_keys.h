#pragma once
// The store's balances: keys the game only ever adds to (PrefsStore::addInt) that must never
// read or fall below 0, whatever the file holds. Whoever opens a store for the game (the app's
// session, the test fixtures) marks them once, right after opening.
#include "engine/prefs/prefs_store.h"
#include "game/state/keys.h"

namespace kelvora {

inline void markBalances(PrefsStore& prefs) { prefs.keepNonNegative(keys::InGameDiamonds); }

}  // namespace kelvora
