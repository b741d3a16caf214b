#pragma once
// NotificationHandler: the daily gift box. A 24-hour period starts at the moment stored in
// "timeSet" (a LocalTime, engine/core/wall_clock.h, as decimal text); once it has passed the
// box is pressable and says "Click To Get Reward", before that it counts down ("18H:39M:59S").
// Pressing it pays 60 diamonds at once, flies a burst of ten diamond icons to the counter,
// cancels the scheduled notification, and 0.7 s later ("DeAct") starts the next period and
// schedules a notification for its end. The privacy-policy button opens the address setting.
//
// Layout the component relies on: the burst starts at child 4 of child 0 of its own object,
// and the burst icons become its children 1 to 10, so its object holds only child 0 before
// the burst. UI objects are placed by their rect centres (reference pixels).
//
// Two rules beyond the plain period arithmetic: a "timeSet" that does not parse, or lies
// after now (the clock was set back), starts a new period instead of locking the gift; and
// while a gift is being given (the press until DeAct) the box stays unpressable, so a second
// press cannot pay again before the new period starts.
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/operations.h"
#include "engine/core/wall_clock.h"

namespace kelvora {

class Text;

class NotificationHandler : public Component {
  KELVORA_COMPONENT(NotificationHandler)

 public:
  static constexpr double kPeriodSeconds = 24 * 3600.0;
  static constexpr int kGiftDiamonds = 60;
  static constexpr double kDeActSeconds = 0.7;  // game time
  static constexpr int kBurstIcons = 10;

  // --- set in the scene ---
  Object* gift_Box = nullptr;       // the box button: pressable while the gift is ready
  Object* reward_Panel = nullptr;   // shown while a gift is given; DeAct hides it
  Text* coins_Text = nullptr;       // "You Win 60 Diamonds"
  Object* Coins_TEXT_1 = nullptr;   // the ready marker, set on the first frame
  Text* box_Timer_Text = nullptr;   // the countdown or "Click To Get Reward"
  Template diamondTemplate;         // one burst icon
  Object* targetGO = nullptr;       // where the burst flies (the diamond counter)
  std::string privacyPolicyAddress;

  LocalTime oldDate = 0;            // start of the current period
  LocalTime timeGap = 0;            // now - oldDate, microseconds, from the last readiness test
  bool collectBool = false;         // the burst is complete: its icons fly every frame

  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;

  void GetReward();
  void PrivacyPolicy();
  void DeAct();
  // Internal steps, public for tests.
  bool IsTimeCompleted();
  void SendNotification();
  void GiveRewardHere();
  // "23H:59M:59S" for a gap of 0 (seconds of the gap below one day count down).
  static std::string countdownText(LocalTime gap);

  static void bindOperations(Bindings<NotificationHandler>& b);

 private:
  Sequence InstantiateCoinsCouroutine();
  void setPressable(bool on);
  void storeNow();
  void startNewPeriod();

  bool giving_ = false;  // from the press until DeAct
};

}  // namespace kelvora
