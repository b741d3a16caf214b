#pragma once
// DesktopNotifier: shows a notification through the desktop's notification service (the
// freedesktop service on the session bus). Without a session bus, or when the service does not
// answer, it logs one line and shows nothing from then on; it never stops the game.
#include <string>

namespace kelvora {

class DesktopNotifier {
 public:
  DesktopNotifier() = default;
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // `applicationName` is what the desktop shows as the sender; `icon` an icon name of the
  // desktop's theme. Returns whether the service took it.
  bool show(const std::string& applicationName, const std::string& title, const std::string& message,
            const std::string& icon);

 private:
  bool tried_ = false;
  bool ready_ = false;
};

}  // namespace kelvora
