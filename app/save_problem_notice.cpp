/*
 * Shows the store's save problem on screen for a limited time. Each afterInput asks for a problem
 * until one appears, show() builds the notice, and later calls remove it once hideAt_ is reached.
 * shown_ is not reset here, so a later problem brings no second notice.
 */
#include "app/save_problem_notice.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace kelvora::app {

void SaveProblemNotice::afterInput(Engine& engine) {
  if (shown_) {
    if (Object* canvas = canvas_.get(); canvas && engine.time().realTime() >= hideAt_) {
      engine.destroy(*canvas);
      canvas_ = {};
    }
    return;
  }
  // No file access: the store keeps the reason in memory.
  if (const auto problem = prefs_.saveProblem()) show(engine, *problem);
}

void SaveProblemNotice::show(Engine& engine, const std::string& message) {
  shown_ = true;
  hideAt_ = engine.time().realTime() + shownSeconds;
  Object& root = engine.createObject("SaveNoticeCanvas");
  // Keeps the notice through a scene change, so it can stay up until hideAt_.
  root.keepAcrossScenes();
  root.add<Canvas>().sortOrder = kSortOrder;
  Object& strip = engine.createObject("Notice", &root);
  strip.add<UiRect>().place({0.5f, 1.0f}, {0.0f, -150.0f}, {680.0f, 120.0f});
  Image& back = strip.add<Image>();
  back.sprite = "rounded";
  back.color = {0.55f, 0.08f, 0.16f, 1.0f};
  Object& label = engine.createObject("Text", &strip);
  label.add<UiRect>().stretch(16.0f);
  Text& text = label.add<Text>();
  text.text = message;
  text.fontSize = 28.0f;
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  canvas_ = &root;
}

}  // namespace kelvora::app
