/*
 * Maps each completion state to a fixed lower-case word, or "?" for a value outside the enum.
 */
#include "engine/ads/vantis_network.h"

namespace kelvora {

const char* completionStateName(VantisCompletionState state) {
  switch (state) {
    case VantisCompletionState::Completed: return "completed";
    case VantisCompletionState::Skipped: return "skipped";
    case VantisCompletionState::Unknown: return "unknown";
  }
  return "?";
}

}  // namespace kelvora
