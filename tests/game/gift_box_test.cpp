// The daily gift box in the main menu, with the engine's wall clock simulated from a fixed
// moment: the first launch, the countdown, readiness after 24 hours and for days after, one
// payout per press, the burst, and a "timeSet" that cannot be trusted.
#include <gtest/gtest.h>

#include "engine/core/wall_clock.h"
#include "game/menus/notification_handler.h"
#include "tests/game/menus_fixture.h"

namespace kelvora::testing {
namespace {

constexpr const char* kBox = "Canvas/Main/GiftBox/Box/";

// Drives the gift box through a simulated clock and checks the stored period start, the button,
// the timer text and the device's notifications together. The start in "timeSet" decides the rest:
// the gift is ready once 24 hours have passed since it, and a payout writes a new one.
class GiftBox : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    // Must come before a scene opens, because the menu's first frames already read the clock and
    // store a start.
    engine.wallClock().simulateFrom(kStart);
  }
  void openMenu() {
    if (engine.scenes().activeIndex() < 0) open(1);
    else engine.scenes().load(1), frames(2);
    frames(1);
    gift = engine.findFirst<NotificationHandler>();
    ASSERT_NE(gift, nullptr);
  }
  // The frame after the jump lets the menu see the new time before a test reads the timer or the
  // button.
  void hours(double h) {
    engine.wallClock().advance(h * 3600);
    frames(1);
  }
  bool pressable() const { return engine.find(std::string(kBox) + "Button")->get<Button>()->interactable; }
  std::string timer() const { return text(std::string(kBox) + "Timer"); }
  // Text that cannot be decoded gives -1, which is far from the simulated times, so the
  // comparisons fail instead of passing by chance.
  LocalTime stored() const { return WallClock::decode(prefs.getText(keys::timeSet)).value_or(-1); }
  const std::vector<LocalNotification>& notes() const { return device.notifications(); }

  static constexpr LocalTime kStart = 1'718'000'000LL * kMicrosPerSecond;  // a June afternoon
  NotificationHandler* gift = nullptr;
};

TEST_F(GiftBox, TheFirstLaunchStartsAPeriodWithTheFullCountdownAndOneNotification) {
  openMenu();
  EXPECT_FALSE(pressable());
  EXPECT_EQ(timer(), "23H:59M:59S");
  EXPECT_FALSE(shown(std::string(kBox) + "Ready"));
  ASSERT_TRUE(prefs.hasKey(keys::timeSet));
  EXPECT_NEAR(static_cast<double>(stored() - kStart), 0, 0.05 * kMicrosPerSecond) << "the launch's local time";
  ASSERT_EQ(notes().size(), 1u);
  EXPECT_EQ(notes()[0].title, "Get Reward");
  EXPECT_EQ(notes()[0].message, "Hurry Up! Your reward is waiting for you.");
  EXPECT_DOUBLE_EQ(notes()[0].delaySeconds, 24 * 3600.0);
  // An exact comparison: the due time must be worked out from the very moment that was stored, not
  // from a second reading of the clock.
  EXPECT_EQ(notes()[0].due, stored() + 24 * 3600 * kMicrosPerSecond);
  EXPECT_EQ(notes()[0].icon.smallIcon, "bell");
  EXPECT_EQ(notes()[0].icon.color, (Color{1.0f, 0.3f, 0.15f, 1.0f}));
}

TEST_F(GiftBox, TheCountdownFollowsTheClockAndTheGiftStaysReadyForDays) {
  openMenu();
  hours(5 + 20.0 / 60);
  // The countdown starts from 23:59:59 and takes off the time passed: 23:59:59 less 5:20:00 is
  // 18:39:59.
  EXPECT_EQ(timer(), "18H:39M:59S");
  // The argument is the time passed, not the time left. One second before the gift is ready the
  // text is down to zeros, written without padding.
  EXPECT_EQ(NotificationHandler::countdownText(23 * 3600LL * kMicrosPerSecond + 59 * 60LL * kMicrosPerSecond +
                                               59 * kMicrosPerSecond),
            "0H:0M:0S");
  // 5:20 and 19 hours make 24:20, just past the 24 hours needed.
  hours(19);
  EXPECT_TRUE(pressable());
  EXPECT_EQ(timer(), "Click To Get Reward");
  EXPECT_TRUE(notes()[0].shown) << "the notification was shown when its time came";

  hours(24 * 3);
  openMenu();  // a later visit, days on
  EXPECT_TRUE(pressable());
  EXPECT_TRUE(shown(std::string(kBox) + "Ready"));
  EXPECT_EQ(timer(), "Click To Get Reward");
}

TEST_F(GiftBox, TwoQuickPressesPayOnceAndTheNextPeriodStartsAfterDeAct) {
  prefs.setInt(keys::InGameDiamonds, 5);
  // A start 25 hours back makes the gift ready as soon as the menu opens.
  prefs.setText(keys::timeSet, WallClock::encode(kStart - 25 * 3600 * kMicrosPerSecond));
  openMenu();
  ASSERT_TRUE(pressable());
  click(std::string(kBox) + "Button");
  EXPECT_EQ(balance(), 65) << "paid at the press, before the burst is done";
  // The balance is already 5 + 60 = 65 while the burst has not begun, so the payment does not
  // depend on the animation.
  EXPECT_FALSE(gift->collectBool);
  EXPECT_TRUE(shown("Canvas/Main/RewardPanel"));
  EXPECT_EQ(text("Canvas/Main/RewardPanel/Card/YouWin"), "You Win 60 Diamonds");
  EXPECT_FALSE(shown(std::string(kBox) + "Timer"));
  EXPECT_EQ(device.cancelRequests(), 1);
  EXPECT_FALSE(pressable());
  click(std::string(kBox) + "Button");
  EXPECT_EQ(balance(), 65) << "the second press finds the box closed";

  seconds(0.75);
  EXPECT_FALSE(shown("Canvas/Main/RewardPanel"));
  EXPECT_FALSE(pressable());
  // The new start may fall anywhere in the 0.75 seconds just run, hence the tolerance. The old one
  // would be about 25 hours off.
  EXPECT_NEAR(static_cast<double>(stored() - engine.wallClock().now()), 0, 0.8 * kMicrosPerSecond);
  EXPECT_EQ(timer(), "23H:59M:59S");
  ASSERT_GE(notes().size(), 1u);
  EXPECT_FALSE(notes().back().cancelled) << "the next period's notification";
  EXPECT_EQ(notes().back().due, stored() + 24 * 3600 * kMicrosPerSecond);
}

TEST_F(GiftBox, TheBurstFliesTenDiamondsToTheCounter) {
  prefs.setText(keys::timeSet, WallClock::encode(kStart - 30 * 3600 * kMicrosPerSecond));
  openMenu();
  Object& node = gift->object();
  ASSERT_EQ(node.childCount(), 1u);
  click(std::string(kBox) + "Button");
  frames(30);
  ASSERT_TRUE(gift->collectBool);
  ASSERT_EQ(node.childCount(), 11u) << "the box and ten icons";
  seconds(1.5);
  const glm::vec2 target = gift->targetGO->get<UiRect>()->layoutRect().center();
  // Child 0 is the box itself, so the icons are children 1 to 10.
  for (size_t i = 1; i <= 10; ++i) {
    const glm::vec2 at = node.child(i)->get<UiRect>()->layoutRect().center();
    EXPECT_NEAR(glm::distance(at, target), 0, 0.5f) << i;
  }
  // The next gift's burst replaces these icons rather than adding ten more that never fly.
  hours(25);
  click(std::string(kBox) + "Button");
  frames(30);
  EXPECT_EQ(node.childCount(), 11u);
}

TEST_F(GiftBox, AStartThatCannotBeTrustedStartsANewPeriod) {
  const LocalTime future = kStart + 5 * 3600 * kMicrosPerSecond;
  // The first three are not valid times. The last decodes well but lies 5 hours ahead, and
  // counting from it would hold the gift back for 29 hours.
  for (const std::string& bad : {std::string("not a time"), std::string("12abc"), std::string(""),
                                WallClock::encode(future)}) {
    SCOPED_TRACE(bad);
    prefs.deleteAll();
    prefs.setText(keys::timeSet, bad);
    // The device keeps its notifications from one round to the next, so the check is for one more
    // than before.
    const size_t before = notes().size();
    openMenu();
    // Compared with the current time rather than kStart, since the clock may have moved on during
    // earlier rounds.
    EXPECT_LT(std::abs(static_cast<double>(stored() - engine.wallClock().now())), 0.1 * kMicrosPerSecond);
    EXPECT_FALSE(pressable());
    EXPECT_EQ(timer(), "23H:59M:59S");
    EXPECT_EQ(notes().size(), before + 1) << "a notification for the new period";
  }
}

TEST_F(GiftBox, PrivacyPolicyOpensTheAddressSetting) {
  openMenu();
  click("Canvas/Main/Settings");
  click("Canvas/SettingsPanel/Card/PrivacyPolicy");
  ASSERT_EQ(device.openedUrls().size(), 1u);
  EXPECT_EQ(device.openedUrls()[0], gift->privacyPolicyAddress);
  EXPECT_NE(gift->privacyPolicyAddress.find("privacy_policy.html"), std::string::npos);
}

}  // namespace
}  // namespace kelvora::testing
