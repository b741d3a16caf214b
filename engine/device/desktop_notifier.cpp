#include "engine/device/desktop_notifier.h"

#include <cstdlib>
#include <filesystem>

#include <libnotify/notify.h>

#include "engine/core/log.h"

namespace kelvora {

namespace {

// A session bus to talk to: named in the environment, or the user's runtime socket. Checked
// first so that no bus is ever started on the game's behalf.
bool sessionBusPresent() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

DesktopNotifier::~DesktopNotifier() {
  if (ready_) notify_uninit();
}

bool DesktopNotifier::show(const std::string& applicationName, const std::string& title, const std::string& message,
                           const std::string& icon) {
  if (!tried_) {
    tried_ = true;
    if (!sessionBusPresent()) {
      Log::info("desktop notifications are off: no session bus");
      return false;
    }
    ready_ = notify_init(applicationName.c_str()) != 0;
    if (!ready_) {
      Log::info("desktop notifications are off: the notification service cannot be reached");
      return false;
    }
  }
  if (!ready_) return false;
  NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), icon.c_str());
  GError* error = nullptr;
  const bool ok = notify_notification_show(n, &error) != 0;
  if (!ok) {
    Log::info(std::string("desktop notifications are off: ") + (error ? error->message : "the service refused one"));
    ready_ = false;
    notify_uninit();
  }
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(n));
  return ok;
}

}  // namespace kelvora
