#include "content/scenes/gift_box.h"

#include "content/scenes/menu_widgets.h"
#include "content/scenes/settings_panel.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/menus/notification_handler.h"
#include "game/state/scene_calls.h"

namespace kelvora::content {

namespace {

constexpr glm::vec2 kBoxCentre{274, 78};  // x 144..404 on the screen
constexpr glm::vec2 kBoxSize{260, kTouch};
constexpr float kIconX = 44;  // from the box's left edge

// One icon of the burst, placed by the handler.
Object& burstDiamond(Engine& e) {
  Image& img = uiImage(e, nullptr, "BurstDiamond", {0, 0}, {0, 0}, {44, 44}, palette::kCyan, "diamond");
  return img.object();
}

}  // namespace

NotificationHandler& buildGiftBox(Engine& e, Object& main, Events& events, Object& target) {
  // The panel over the menu while the gift is given, on its scrim: what was won.
  Object& panel = scrim(e, &main, "RewardPanel");
  Object& card = panelCard(e, &panel, "Card", {360, 660}, {560, 340}, "Daily Gift");
  icon(e, &card, "Gift", {0.5f, 0}, {0, 164}, 96, "gift", palette::kYellow);
  Text& won = uiText(e, &card, "YouWin", {0.5f, 0}, {0, 64}, {500, 56}, "You Win 60 Diamonds", type::kBody,
                     palette::kWhite);
  won.bold = true;
  won.singleLine = true;
  won.object().setActive(false);
  panel.setActive(false);

  Object& node = uiFill(e, &main, "GiftBox");
  auto& handler = node.add<NotificationHandler>();
  Object& box = uiNode(e, &node, "Box", {0, 0}, kBoxCentre, kBoxSize);  // child 0 of the handler's object
  Image& face = uiImage(e, &box, "Button", {0.5f, 0.5f}, {0, 0}, kBoxSize, palette::kPurple, "rounded");  // 0
  face.cornerRadius = kButtonRadius;
  Button& press = face.object().add<Button>();
  icon(e, &box, "Icon", {0, 0.5f}, {kIconX, 0}, 48, "gift", palette::kYellow);  // 1
  Text& timer = uiText(e, &box, "Timer", {0, 0.5f}, {kIconX + 32 + 88, 0}, {176, 84}, "", type::kSmall,
                       palette::kWhite);  // 2
  timer.align = TextAlign::Center;
  timer.bold = true;
  Object& ready = icon(e, &box, "Ready", {0, 0.5f}, {kIconX + 22, 26}, 20, "circle", palette::kMagenta).object();  // 3
  ready.setActive(false);
  uiNode(e, &box, "BurstOrigin", {0, 0.5f}, {kIconX, 0}, {0, 0});  // 4

  handler.gift_Box = &face.object();
  handler.reward_Panel = &panel;
  handler.coins_Text = &won;
  handler.Coins_TEXT_1 = &ready;
  handler.box_Timer_Text = &timer;
  handler.diamondTemplate = burstDiamond;
  handler.targetGO = &target;
  handler.privacyPolicyAddress = privacyPolicyUrl();

  // The press opens the panel, then the gift is given; a box that is not ready takes no press.
  Object* panelObject = &panel;
  clicks(press, events).addListener([panelObject] { panelObject->setActive(true); });
  press.addAction(handler, "GetReward");
  press.interactable = false;  // the first frame decides
  return handler;
}

}  // namespace kelvora::content
