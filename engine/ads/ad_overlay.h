#pragma once
// AdOverlay: what the simulated networks put on screen, built from UI objects that are kept
// across scenes and drawn above every game canvas:
//   "AdOverlayCanvas"  a full-screen ad: "Advertisement", the network's name, a countdown and a
//                      close button ("AdOverlayCanvas/Backdrop/Close"); its backdrop takes every
//                      press, so nothing beneath reacts while an ad is up.
//   "AdBannerCanvas"   the banner strip at the bottom of the screen. It takes no presses, so a
//                      button behind it still works.
// The objects are built on first use and rebuilt if something destroyed them.
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace kelvora {

class Engine;

class AdOverlay {
 public:
  static constexpr int kSortOrder = 30000;  // above every canvas of the game
  static constexpr float kBannerHeight = 112.0f;  // reference pixels (50 points at 720 wide)

  explicit AdOverlay(Engine& engine) : engine_(engine) {}

  // `closed` runs when the player presses the close button.
  void showFullScreen(const std::string& network, const std::string& detail, std::function<void()> closed);
  // Whole seconds left, rounded up; 0 shows that the ad has finished.
  void setSecondsLeft(double seconds);
  void hideFullScreen();
  bool fullScreenShown() const;

  void showBanner(const std::string& label);
  void hideBanner();
  bool bannerShown() const;

 private:
  Object& buildFullScreen();
  Object& buildBanner();
  Object* fullScreen() const { return fullScreen_.get(); }

  Engine& engine_;
  ObjectRef fullScreen_;
  ObjectRef banner_;
  std::function<void()> closed_;
  int shownSeconds_ = -1;
};

}  // namespace kelvora
