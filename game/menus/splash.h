#pragma once
// Splash: the loading screen. A bar and a percentage count from 0 to 100 (half a percent a
// frame) while the next scene loads in the background: the main menu, or the level chosen on a
// result screen once a level was chosen there (the main menu when the stored choice names no
// level scene). The next scene takes over at 100.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace kelvora {

class BackgroundLoad;
class Image;
class Text;

class Splash : public Component {
  KELVORA_COMPONENT(Splash)

 public:
  Image* LoadBar = nullptr;
  Text* timerText = nullptr;

  void onCreate() override;
  void onFirstFrame() override;
  void Loading();
  void LoadLevel();

  static void bindOperations(Bindings<Splash>& b);

 private:
  Sequence timerT();
  int levelSelectScene() const;
  float time = 0;  // percent
  std::shared_ptr<BackgroundLoad> async;
};

}  // namespace kelvora
