#include "engine/device/device_services.h"

#include <SDL.h>

#include "engine/core/engine.h"

namespace kelvora {

namespace {

template <class T>
void record(std::vector<T>& list, T value) {
  if (list.size() >= DeviceServices::kMaxRecords) list.erase(list.begin());
  list.push_back(std::move(value));
}

}  // namespace

DeviceServices::DeviceServices(Engine* engine) : engine_(engine) {}

DeviceServices::~DeviceServices() {
  if (engine_ && engine_->service<DeviceServices>() == this) engine_->provide<DeviceServices>(nullptr);
  if (haptic_) SDL_HapticClose(haptic_);
  if (hapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DeviceServices::vibrate(int milliseconds) {
  record(vibrations_, milliseconds);
  if (platformActions_ && milliseconds > 0) rumble(milliseconds);
}

void DeviceServices::rumble(int milliseconds) {
  if (!hapticTried_) {
    hapticTried_ = true;
    hapticSubsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (hapticSubsystem_ && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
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
  record(shares_, ShareRequest{std::move(title), std::move(link)});
}

void DeviceServices::openUrl(std::string url) {
  if (platformActions_) SDL_OpenURL(url.c_str());
  record(openedUrls_, std::move(url));
}

void DeviceServices::scheduleNotification(std::string title, std::string message, double delaySeconds) {
  record(notifications_, LocalNotification{std::move(title), std::move(message), delaySeconds, false});
}

void DeviceServices::cancelAllNotifications() {
  ++cancelRequests_;
  for (auto& n : notifications_) n.cancelled = true;
}

void DeviceServices::requestQuit() {
  quitRequested_ = true;
  if (engine_) engine_->requestQuit();
}

nlohmann::json DeviceServices::dumpState() const {
  nlohmann::json shares = nlohmann::json::array();
  for (const auto& s : shares_) shares.push_back({{"title", s.title}, {"link", s.link}});
  nlohmann::json scheduled = nlohmann::json::array();
  for (const auto& n : notifications_)
    scheduled.push_back(
        {{"title", n.title}, {"message", n.message}, {"delaySeconds", n.delaySeconds}, {"cancelled", n.cancelled}});
  return {{"vibrations", vibrations_},
          {"shares", std::move(shares)},
          {"openedUrls", openedUrls_},
          {"notifications", {{"scheduled", std::move(scheduled)}, {"cancelled", cancelRequests_}}},
          {"online", online_},
          {"applicationIdentifier", applicationIdentifier_},
          {"quitRequested", quitRequested_}};
}

}  // namespace kelvora
