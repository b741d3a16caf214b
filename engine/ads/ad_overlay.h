#pragma once
// AdOverlay: what the simulated networks put on screen, built from UI objects that are kept
// across scenes and drawn above every game canvas, on a night page in the colours of the app:
//   "AdOverlayCanvas"  a full-screen ad: an opaque page (nothing beneath shows through) with the
//                      "Ad" mark and the network's name at the top ("Backdrop/Network"), a close
//                      cross at the top right ("Backdrop/Close") that takes presses only once the
//                      ad may be closed (setClosable; dimmed before), "Advertisement", a product
//                      card whose gift breathes and sparkles turn, and the countdown in a ring
//                      ("Backdrop/Countdown"). The page takes every press, so nothing beneath
//                      reacts while an ad is up.
//   "AdBannerCanvas"   the banner strip along the bottom (kBannerHeight): the "Ad" mark, the
//                      network's name ("Banner/Network") and a one-line message ("Banner/Label").
//                      It takes no presses, so a button behind it still works.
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
  // Whether the close cross takes presses; each new ad starts not closable.
  void setClosable(bool closable);
  bool closable() const;
  void hideFullScreen();
  bool fullScreenShown() const;

  // The strip with the network's name.
  void showBanner(const std::string& network);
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
