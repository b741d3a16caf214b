#pragma once
// DeviceServices: what the game asks of the phone around it: internet reachability, vibration,
// the share sheet, opening a web page, local notifications, the application identifier and
// quitting. One object per process, handed to the engine with provide<DeviceServices>.
//
// Every request is recorded (the headless dump's "device" section shows the records). Actions
// that reach outside the process (SDL haptics, SDL_OpenURL, the desktop's notification
// service) run only after setPlatformActions(true), which the windowed backend calls; headless
// runs and tests record and do nothing else. Share also puts the link on the clipboard
// whenever SDL's video subsystem is up (the clipboard needs it).
//
// Local notifications are due at a local date and time of the engine's wall clock. With
// keepNotificationsIn the ones still waiting are kept in a file (the data folder), so those of
// an earlier launch come back; each frame (as an engine system) the due ones are shown: on the
// desktop through its notification service, headless only marked "shown" in the records.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/engine_system.h"
#include "engine/core/wall_clock.h"
#include "engine/device/desktop_notifier.h"

struct _SDL_Haptic;

namespace kelvora {

class Engine;

struct ShareRequest {
  std::string title;
  std::string link;
};

// How a notification looks beside its text: the small icon's name and its colour.
struct NotificationIcon {
  std::string smallIcon;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct LocalNotification {
  std::string title;
  std::string message;
  double delaySeconds = 0;  // real seconds from the request to the notification
  bool cancelled = false;   // a later cancelAllNotifications removed it
  LocalTime due = 0;        // the local date and time it is shown at
  NotificationIcon icon;
  bool shown = false;       // it has been shown (headless: marked only)
};

class DeviceServices : public EngineSystem {
 public:
  // Oldest records are dropped beyond this many per list, so a long session stays bounded.
  static constexpr size_t kMaxRecords = 4096;

  // `engine` receives quit requests and runs the delivery of due notifications each frame; its
  // wall clock says when they are due (may be null: quit is then only recorded and the
  // system's clock is used); if it was given this object as its DeviceServices, destruction
  // takes it back.
  explicit DeviceServices(Engine* engine = nullptr);
  ~DeviceServices() override;
  DeviceServices(const DeviceServices&) = delete;
  DeviceServices& operator=(const DeviceServices&) = delete;

  // --- reachability (a setting on desktop; online by default) ---
  bool internetReachable() const { return online_; }
  void setOnline(bool online) { online_ = online; }

  // --- requests ---
  // Vibrates for `milliseconds` (0 or less asks for nothing, but is still recorded).
  void vibrate(int milliseconds);
  void share(std::string title, std::string link);
  void openUrl(std::string url);
  // One notification `delaySeconds` of real time from now.
  void scheduleNotification(std::string title, std::string message, double delaySeconds, NotificationIcon icon = {});
  void cancelAllNotifications();
  // Keeps the waiting notifications in `file`: reads the ones it holds now (a file that is
  // missing or does not parse holds none) and rewrites it whenever the waiting ones change.
  void keepNotificationsIn(std::filesystem::path file);
  // Shows every waiting notification whose time has come; the engine's frame calls it.
  void deliverDueNotifications();
  void afterInput(Engine&) override { deliverDueNotifications(); }
  void requestQuit();

  // --- settings ---
  const std::string& applicationIdentifier() const { return applicationIdentifier_; }
  void setApplicationIdentifier(std::string id) { applicationIdentifier_ = std::move(id); }
  // On: vibrate through SDL haptics and open URLs with SDL. Off (default): record only.
  void setPlatformActions(bool on) { platformActions_ = on; }
  bool platformActions() const { return platformActions_; }

  // --- records ---
  const std::vector<int>& vibrations() const { return vibrations_; }
  const std::vector<ShareRequest>& shares() const { return shares_; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  const std::vector<LocalNotification>& notifications() const { return notifications_; }
  int cancelRequests() const { return cancelRequests_; }
  bool quitRequested() const { return quitRequested_; }

  // The dump's "device" section.
  nlohmann::json dumpState() const;

 private:
  void rumble(int milliseconds);
  LocalTime now() const;
  void saveNotifications() const;

  Engine* engine_ = nullptr;
  bool online_ = true;
  bool platformActions_ = false;
  std::string applicationIdentifier_;  // the app sets it
  std::vector<int> vibrations_;
  std::vector<ShareRequest> shares_;
  std::vector<std::string> openedUrls_;
  std::vector<LocalNotification> notifications_;
  int cancelRequests_ = 0;
  bool quitRequested_ = false;
  std::filesystem::path notificationFile_;  // empty: not kept
  size_t waiting_ = 0;                      // notifications neither shown nor cancelled
  DesktopNotifier desktop_;

  bool hapticTried_ = false;  // opening is attempted once; no device means no rumble
  bool hapticSubsystem_ = false;
  _SDL_Haptic* haptic_ = nullptr;
};

}  // namespace kelvora
