/*
 * Records each request in a bounded list and, where allowed, also passes it to SDL or the desktop.
 * A notification gets an absolute due time when scheduled, waits in the list, and is marked shown
 * by the per-frame delivery or cancelled before that. waiting_ must match the entries that are
 * neither, because delivery returns at once when it is zero. Scheduling, cancelling and delivering
 * rewrite the file of waiting notifications once one has been named.
 */
#include "engine/device/device_services.h"

#include <fstream>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kelvora {

namespace {

template <class T>
void record(std::vector<T>& list, T value) {
  // Entries stay oldest first, so the one dropped is at the front; scheduleNotification relies on
  // this. With 4096 entries the first goes and the count stays 4096.
  if (list.size() >= DeviceServices::kMaxRecords) list.erase(list.begin());
  list.push_back(std::move(value));
}

}  // namespace

DeviceServices::DeviceServices(Engine* engine) : engine_(engine) {
  // Registration is what gets afterInput called each frame; without an engine, someone else has to
  // call deliverDueNotifications.
  if (engine_) engine_->addSystem(this);
}

// Calls into the engine, so the engine must still be alive here. The service is cleared only if it
// is this object, which leaves a replacement provided later in place. The haptic device is closed
// before its subsystem quits.
DeviceServices::~DeviceServices() {
  if (engine_) engine_->removeSystem(this);
  if (engine_ && engine_->service<DeviceServices>() == this) engine_->provide<DeviceServices>(nullptr);
  if (haptic_) SDL_HapticClose(haptic_);
  if (hapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DeviceServices::vibrate(int milliseconds) {
  record(vibrations_, milliseconds);
  // rumble casts the length to unsigned, so a negative one must not reach it: -1 would become
  // 4294967295.
  if (platformActions_ && milliseconds > 0) rumble(milliseconds);
}

void DeviceServices::rumble(int milliseconds) {
  if (!hapticTried_) {
    // Set before the attempt, so a failed one is not repeated at each vibration.
    hapticTried_ = true;
    hapticSubsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (hapticSubsystem_ && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      // Playing a rumble needs both support and a successful init. A device lacking either is
      // closed and set to null, so the test before playing covers every failure.
      if (haptic_ && (SDL_HapticRumbleSupported(haptic_) != SDL_TRUE || SDL_HapticRumbleInit(haptic_) != 0)) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
      }
    }
  }
  if (haptic_) SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(milliseconds));
}

void DeviceServices::share(std::string title, std::string link) {
  // Desktop has no share sheet: the link goes to the clipboard, where the player can paste it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(link.c_str());
  // Moved only now, because the clipboard call above still reads the link.
  record(shares_, ShareRequest{std::move(title), std::move(link)});
}

void DeviceServices::openUrl(std::string url) {
  if (platformActions_) SDL_OpenURL(url.c_str());
  record(openedUrls_, std::move(url));
}

LocalTime DeviceServices::now() const { return engine_ ? engine_->wallClock().now() : WallClock::systemNow(); }

void DeviceServices::scheduleNotification(std::string title, std::string message, double delaySeconds,
                                          NotificationIcon icon) {
  LocalNotification n{std::move(title), std::move(message), delaySeconds, false, 0, std::move(icon), false};
  // A delay of 90 adds 90,000,000 microseconds. With a zero or negative delay the notification is
  // due at the next delivery.
  n.due = now() + static_cast<LocalTime>(delaySeconds * kMicrosPerSecond);
  // Must come before record, which drops the front entry of a full list: if that one was still
  // waiting, it leaves the count too.
  if (notifications_.size() >= kMaxRecords && !notifications_.front().cancelled && !notifications_.front().shown)
    --waiting_;
  record(notifications_, std::move(n));
  ++waiting_;
  saveNotifications();
}

void DeviceServices::cancelAllNotifications() {
  ++cancelRequests_;
  // Those already shown keep their state, so the records tell them apart from the cancelled ones.
  for (auto& n : notifications_)
    if (!n.shown) n.cancelled = true;
  waiting_ = 0;
  saveNotifications();
}

void DeviceServices::deliverDueNotifications() {
  if (waiting_ == 0) return;
  // One reading serves the whole pass, so all entries are judged against the same moment; one due
  // exactly then is shown.
  const LocalTime t = now();
  bool changed = false;
  for (auto& n : notifications_) {
    if (n.cancelled || n.shown || n.due > t) continue;
    // Marked whatever the desktop answers, so each notification is tried once.
    n.shown = true;
    --waiting_;
    changed = true;
    if (platformActions_) desktop_.show(applicationIdentifier_, n.title, n.message, n.icon.smallIcon);
  }
  if (changed) saveNotifications();
}

void DeviceServices::keepNotificationsIn(std::filesystem::path file) {
  // Set before reading, so later changes are saved there even if the file is missing or unreadable
  // now. Entries read are added to the list without clearing it, so call this once per file.
  notificationFile_ = std::move(file);
  std::ifstream in(notificationFile_);
  if (!in) return;
  // With exceptions off, malformed text yields a discarded value, which is not an array and so
  // takes the warning branch below.
  const nlohmann::json kept = nlohmann::json::parse(in, nullptr, false);
  if (!kept.is_array()) {
    Log::warning("the scheduled notifications in " + notificationFile_.string() + " cannot be read; none are kept");
    return;
  }
  for (const auto& k : kept) {
    // contains has to come before [], which on a const object requires the key to exist.
    if (!k.is_object() || !k.value("title", nlohmann::json()).is_string() || !k.contains("due") || !k["due"].is_string())
      continue;
    const std::optional<LocalTime> due = WallClock::decode(k["due"].get<std::string>());
    if (!due) continue;
    LocalNotification n;
    n.title = k["title"].get<std::string>();
    n.message = k.value("message", std::string());
    n.delaySeconds = k.value("delaySeconds", 0.0);
    // The stored moment is absolute, so one that passed while the game was closed is shown at the
    // first delivery.
    n.due = *due;
    n.icon.smallIcon = k.value("smallIcon", std::string());
    if (k.contains("color") && k["color"].is_array() && k["color"].size() == 4)
      n.icon.color = {k["color"][0].get<float>(), k["color"][1].get<float>(), k["color"][2].get<float>(),
                      k["color"][3].get<float>()};
    record(notifications_, std::move(n));
    ++waiting_;
  }
}

// Writes the waiting notifications; the due time as the wall clock's decimal text.
void DeviceServices::saveNotifications() const {
  if (notificationFile_.empty()) return;
  nlohmann::json kept = nlohmann::json::array();
  for (const auto& n : notifications_) {
    if (n.cancelled || n.shown) continue;
    kept.push_back({{"title", n.title},
                    {"message", n.message},
                    {"delaySeconds", n.delaySeconds},
                    {"due", WallClock::encode(n.due)},
                    {"smallIcon", n.icon.smallIcon},
                    {"color", {n.icon.color.r, n.icon.color.g, n.icon.color.b, n.icon.color.a}}});
  }
  // Errors are not thrown: a folder that could not be made shows up when the stream below fails to
  // open.
  std::error_code ec;
  std::filesystem::create_directories(notificationFile_.parent_path(), ec);
  // Written beside the target and renamed over it, so the previous file stays in place while the
  // new text is being written.
  const std::filesystem::path temp = notificationFile_.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) {
      Log::warning("cannot keep the scheduled notifications in " + notificationFile_.string());
      return;
    }
    out << kept.dump(1) << '\n';
  }
  // The block above has ended, so the stream is closed and its buffer written out before the
  // rename.
  std::filesystem::rename(temp, notificationFile_, ec);
}

void DeviceServices::requestQuit() {
  quitRequested_ = true;
  if (engine_) engine_->requestQuit();
}

nlohmann::json DeviceServices::dumpState() const {
  nlohmann::json shares = nlohmann::json::array();
  for (const auto& s : shares_) shares.push_back({{"title", s.title}, {"link", s.link}});
  nlohmann::json scheduled = nlohmann::json::array();
  // Lists shown and cancelled entries too, unlike the saved file, and gives the due time as a
  // readable date. Each entry's "cancelled" is a flag, while the outer one counts requests.
  for (const auto& n : notifications_)
    scheduled.push_back({{"title", n.title},
                         {"message", n.message},
                         {"delaySeconds", n.delaySeconds},
                         {"cancelled", n.cancelled},
                         {"due", WallClock::format(n.due)},
                         {"smallIcon", n.icon.smallIcon},
                         {"iconColor", {n.icon.color.r, n.icon.color.g, n.icon.color.b, n.icon.color.a}},
                         {"shown", n.shown}});
  return {{"vibrations", vibrations_},
          {"shares", std::move(shares)},
          {"openedUrls", openedUrls_},
          {"notifications", {{"scheduled", std::move(scheduled)}, {"cancelled", cancelRequests_}}},
          {"online", online_},
          {"applicationIdentifier", applicationIdentifier_},
          {"quitRequested", quitRequested_}};
}

}  // namespace kelvora
