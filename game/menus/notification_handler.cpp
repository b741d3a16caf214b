/*
 * Runs a timed gift: each physics step compares the period's start with the wall clock and unlocks
 * the gift box once kPeriodSeconds have passed. GetReward pays at once and starts the icon burst;
 * DeAct, called kDeActSeconds later, begins the next period. Until then the old start still counts
 * as completed, so giving_ keeps the box locked. The burst sequence creates the icons and then
 * sets collectBool, which lets onFrame fly them to the target.
 */
#include "game/menus/notification_handler.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/state/keys.h"
#include "game/state/scene_calls.h"

namespace kelvora {

namespace {

constexpr const char* kTitle = "Get Reward";
constexpr const char* kMessage = "Hurry Up! Your reward is waiting for you.";
constexpr const char* kSmallIcon = "bell";
constexpr Color kIconColor{1.0f, 0.3f, 0.15f, 1.0f};
constexpr double kIconWait = 0.03;  // game seconds between burst icons
// Units per second of the burst icons, children 1 to 10 in order.
constexpr std::array<float, 10> kIconSpeeds = {6000, 5500, 5000, 3500, 3000, 2500, 2000, 2200, 4000, 4500};

// Where an object stands: a UI element by its rect's centre, anything else by its position.
glm::vec2 placeOf(const Object& o) {
  if (const UiRect* r = o.get<UiRect>()) return r->layoutRect().center();
  return glm::vec2(o.position());
}

void moveTo(Object& o, glm::vec2 p) {
  if (UiRect* r = o.get<UiRect>()) {
    // Adding the difference between the centres moves the rect whatever its anchors are: from
    // (100, 50) to (130, 40) adds (30, -10).
    r->offset += p - r->layoutRect().center();
  } else {
    o.setPosition({p.x, p.y, o.position().z});
  }
}

}  // namespace

void NotificationHandler::bindOperations(Bindings<NotificationHandler>& b) {
  b.op("GetReward", &NotificationHandler::GetReward)
      .op("PrivacyPolicy", &NotificationHandler::PrivacyPolicy)
      .op("DeAct", &NotificationHandler::DeAct);
}

// Counts down from 24 hours. A gap of 3725 seconds is 1 h 2 m 5 s and gives "22H:57M:54S"; a gap
// of 0 gives "23H:59M:59S". The parts are not padded with zeros.
std::string NotificationHandler::countdownText(LocalTime gap) {
  const long long secs = gap / kMicrosPerSecond;
  const long long h = secs / 3600 % 24, m = secs / 60 % 60, s = secs % 60;
  return std::to_string(23 - h) + "H:" + std::to_string(59 - m) + "M:" + std::to_string(59 - s) + "S";
}

void NotificationHandler::setPressable(bool on) {
  if (Button* b = gift_Box ? gift_Box->get<Button>() : nullptr) b->interactable = on;
}

void NotificationHandler::storeNow() {
  // The member and the stored text come from one clock reading, so a restart resumes the same
  // period.
  oldDate = engine().wallClock().now();
  prefsOf(engine()).setText(keys::timeSet, WallClock::encode(oldDate));
}

// Does not cancel an earlier notification; callers that may have one pending do so first.
void NotificationHandler::startNewPeriod() {
  setPressable(false);
  storeNow();
  timeGap = 0;
  SendNotification();
}

void NotificationHandler::onFirstFrame() {
  // The burst waits in game seconds, so a time scale left at 0 would stall it.
  engine().time().setTimeScale(1);
  PrefsStore& prefs = prefsOf(engine());
  if (!prefs.hasKey(keys::timeSet)) {
    startNewPeriod();
    return;
  }
  const std::optional<LocalTime> start = WallClock::decode(prefs.getText(keys::timeSet));
  // A start in the future would make the wait longer than one period.
  if (!start || *start > engine().wallClock().now()) {
    Log::warning("the gift period's start \"" + prefs.getText(keys::timeSet) +
                 "\" is unreadable or in the future: a new period starts now");
    if (DeviceServices* device = engine().service<DeviceServices>()) device->cancelAllNotifications();
    startNewPeriod();
    return;
  }
  oldDate = *start;
  const bool ready = IsTimeCompleted();
  setPressable(ready);
  setShown(Coins_TEXT_1, ready);
}

// Also refreshes timeGap, so it has to run before timeGap is read.
bool NotificationHandler::IsTimeCompleted() {
  timeGap = engine().wallClock().now() - oldDate;
  return timeGap >= static_cast<LocalTime>(kPeriodSeconds) * kMicrosPerSecond;
}

void NotificationHandler::onPhysicsStep() {
  bool ready = IsTimeCompleted();
  if (timeGap < 0) {  // the clock went back past the period's start
    if (DeviceServices* device = engine().service<DeviceServices>()) device->cancelAllNotifications();
    startNewPeriod();
    ready = false;
  }
  setPressable(ready && !giving_);
  if (ready) {
    if (box_Timer_Text) box_Timer_Text->text = "Click To Get Reward";
  } else if (box_Timer_Text) {
    // Brings back the timer text that GiveRewardHere hid, once DeAct has started a new period.
    box_Timer_Text->object().setActive(true);
    box_Timer_Text->text = countdownText(timeGap);
  }
}

// The delay counts from this call, so it belongs at the moment a period starts.
void NotificationHandler::SendNotification() {
  if (DeviceServices* device = engine().service<DeviceServices>())
    device->scheduleNotification(kTitle, kMessage, kPeriodSeconds, {kSmallIcon, kIconColor});
}

void NotificationHandler::GetReward() {
  if (DeviceServices* device = engine().service<DeviceServices>()) device->cancelAllNotifications();
  callLater("DeAct", kDeActSeconds);
  GiveRewardHere();
  startSequence(InstantiateCoinsCouroutine(), "InstantiateCoinsCouroutine");
  // Locks the box at once; giving_ keeps the following physics steps from unlocking it.
  setPressable(false);
  giving_ = true;
}

void NotificationHandler::GiveRewardHere() {
  if (coins_Text) coins_Text->object().setActive(true);
  PrefsStore& prefs = prefsOf(engine());
  prefs.addInt(keys::InGameDiamonds, kGiftDiamonds);
  // The amount is written out in the text, so it has to change together with kGiftDiamonds.
  if (coins_Text) coins_Text->text = "You Win 60 Diamonds";
  if (box_Timer_Text) box_Timer_Text->object().setActive(false);
}

void NotificationHandler::DeAct() {
  setShown(reward_Panel, false);
  if (coins_Text) coins_Text->object().setActive(false);
  SendNotification();
  // The new period counts from here, not from the press.
  storeNow();
  giving_ = false;
}

Sequence NotificationHandler::InstantiateCoinsCouroutine() {
  // The icons of an earlier gift go first, so this burst's icons are children 1 to 10 again.
  collectBool = false;
  // Runs from the last child down to index 1, so a removal cannot shift a child still to be
  // visited. Child 0 stays because its child 4 marks where the burst starts.
  for (size_t i = object().childCount(); i-- > 1;) engine().destroy(*object().child(i));
  Object* first = object().child(0);
  Object* origin = first ? first->child(4) : nullptr;
  for (int n = 0; n < kBurstIcons; ++n) {
    co_await waitSeconds(kIconWait);
    if (!diamondTemplate || !origin) continue;
    Object& icon = engine().instantiate(diamondTemplate, &object());
    const glm::vec2 offset{static_cast<float>(engine().random().range(-120, 120)),
                           static_cast<float>(engine().random().range(-60, 60))};
    moveTo(icon, placeOf(*origin) + offset);
  }
  collectBool = true;
}

void NotificationHandler::onFrame() {
  if (!collectBool || !targetGO) return;
  const glm::vec2 target = placeOf(*targetGO);
  const double dt = engine().time().deltaTime();
  // Bounded by both the speed table and the children present, since a missing template leaves
  // fewer icons.
  for (size_t i = 1; i <= kIconSpeeds.size() && i < object().childCount(); ++i) {
    Object& icon = *object().child(i);
    const glm::vec2 at = placeOf(icon);
    const glm::vec2 to = target - at;
    const float step = static_cast<float>(dt) * kIconSpeeds[i - 1];
    const float distance = glm::length(to);
    // At 6000 units per second a 0.02 second frame steps 120, so an icon 100 away lands on the
    // target instead of passing it. The same test catches a distance of 0 before the division.
    moveTo(icon, distance <= step ? target : at + to / distance * step);
  }
}

void NotificationHandler::PrivacyPolicy() {
  if (DeviceServices* device = engine().service<DeviceServices>()) device->openUrl(privacyPolicyAddress);
}

}  // namespace kelvora
