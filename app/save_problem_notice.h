#pragma once
// SaveProblemNotice: puts the store's "Progress cannot be saved: <reason>" on screen once per
// launch, the first time the store reports it (PrefsStore::saveProblem; the store itself says it
// once on standard error). The notice is a strip near the top of the screen on a canvas of its
// own, kept across scenes and drawn above the game's canvases (below an ad on screen):
//   "SaveNoticeCanvas/Notice/Text"
// It stays shownSeconds of real time (the game may be frozen meanwhile) and then goes away.
// It takes no presses. Built only when needed; a session adds it as an engine system.
#include <string>

#include "engine/core/engine_system.h"
#include "engine/core/object_ref.h"

namespace kelvora {
class PrefsStore;
}

namespace kelvora::app {

class SaveProblemNotice : public EngineSystem {
 public:
  static constexpr int kSortOrder = 29000;  // above the game's canvases, below the ad overlay
  double shownSeconds = 6.0;                // real time

  explicit SaveProblemNotice(const PrefsStore& prefs) : prefs_(prefs) {}
  void afterInput(Engine& engine) override;

 private:
  void show(Engine& engine, const std::string& message);

  const PrefsStore& prefs_;
  bool shown_ = false;
  double hideAt_ = 0;  // real time
  ObjectRef canvas_;
};

}  // namespace kelvora::app
