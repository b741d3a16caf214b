#include "content/scenes/shop_panel.h"

#include <string>

#include "content/characters/character_builder.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/active_links.h"
#include "engine/ui/button.h"
#include "engine/ui/camera_view.h"
#include "engine/ui/focus_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/rotate.h"
#include "game/menus/events.h"
#include "game/player/model_selection.h"
#include "game/player/select_player.h"
#include "game/player/shop.h"

namespace kelvora::content {

namespace {

constexpr glm::vec3 kStage{500, 0, 0};  // world units: well out of the menu camera's view
// The card ends above the toasts' line (1000 px down the screen), so a message never covers
// the buy buttons.
constexpr glm::vec2 kCardCentre{360, 695};
constexpr glm::vec2 kCardSize{640, 890};  // y up 250..1140
constexpr float kPreviewTop = 196;        // pixels below the card's top
constexpr glm::vec2 kPreviewSize{560, 400};
constexpr float kOfferTop = 580;

// The six runners on a turntable; the turntable's children are the models, one per index.
Object& turntable(Engine& e) {
  Object& table = e.createObject("ShopTurntable");
  table.setLocalPosition(kStage);
  table.add<rotate>().speed = 0.35f;  // 35 degrees per second
  for (int i = 0; i < characterCount(); ++i) buildCharacter(e, i, &table);
  return table;
}

Object& previewCamera(Engine& e) {
  Object& o = e.createObject("ShopCamera");
  o.setLocalPosition(kStage + glm::vec3(0, 1.0f, 4.6f));
  o.setLocalEulerDegrees({3, 180, 0});
  auto& cam = o.add<Camera>();
  cam.fieldOfView = 36;
  cam.onlyInViews = true;
  cam.clear = CameraClear::DepthOnly;
  cam.fogDistance = 0;
  cam.farPlane = 20;
  return o;
}

// The arrow buttons of the carousel: play triangles, the previous one pointing back.
Button& arrow(Engine& e, Object& preview, const char* name, float x, bool back) {
  Button& b = iconButton(e, &preview, name, {0.5f, 0.5f}, {x, 0}, {kTouch, kTouch}, "play", palette::kMuted,
                         palette::kWhite);
  b.object().find("Icon")->get<Image>()->mirrored = back;
  return b;
}

struct Offer {
  Object* root;
  Object* buy;
  Object* select;
  Object* selected;
  Text* price;
};

// One character's offer: name, then the buy button (price and diamond) with the video badge
// beside it, or the select button; the mark of the chosen runner.
Offer offer(Engine& e, Object& card, int i, Events& events, Shop& shop, ModelSelection& carousel) {
  Object& root = uiNode(e, &card, "Offer" + std::to_string(i), {0.5f, 1.0f}, {0, -kOfferTop - 150}, {560, 300});
  uiText(e, &root, "Name", {0.5f, 1.0f}, {0, -56}, {400, 64}, std::string(characterName(i)), type::kHeading,
         palette::kWhite)
      .bold = true;

  Object& buy = uiNode(e, &root, "Buy", {0.5f, 0.5f}, {0, 0}, {560, kTouch});
  Button& diamonds = textButton(e, &buy, "Diamonds", {0.5f, 0.5f}, {-140, 0}, {264, kTouch}, "", palette::kOrange,
                                palette::kPanel);
  // The price ends 10 px before the diamond; a three-digit price and the diamond sit about the middle.
  Text& price = uiText(e, &diamonds.object(), "Price", {0.5f, 0.5f}, {-44, 0}, {140, 56}, "0", type::kHeading,
                       palette::kPanel);
  price.align = TextAlign::Right;
  price.bold = true;
  icon(e, &diamonds.object(), "Diamond", {0.5f, 0.5f}, {56, 0}, 40, "diamond", palette::kPanel);
  clicks(diamonds, events).addAction(shop, "CharacterPurchased");
  diamonds.addAction(carousel, "ChangeModel", 0);  // the carousel shows the new ownership
  Button& video = textButton(e, &buy, "Video", {0.5f, 0.5f}, {140, 0}, {264, kTouch}, "Free", palette::kPurple,
                             palette::kWhite);
  video.object().find("Label")->get<UiRect>()->offset.x = 30;
  icon(e, &video.object(), "Icon", {0.5f, 0.5f}, {-60, 0}, 48, "video", palette::kWhite);
  clicks(video, events).addAction(shop, "UNLOCK_CHARACTER_ON_VIDEO");

  Button& select = textButton(e, &root, "Select", {0.5f, 0.5f}, {0, 0}, {360, kTouch}, "Select", palette::kYellow,
                              palette::kPanel);
  clicks(select, events).addAction(shop, "StartLevel");
  select.addAction(carousel, "ChangeModel", 0);

  Object& selected = uiNode(e, &root, "Selected", {0.5f, 0.5f}, {0, -96}, {360, 56});
  icon(e, &selected, "Check", {0.5f, 0.5f}, {-96, 0}, 40, "check", palette::kCyan);
  uiText(e, &selected, "Label", {0.5f, 0.5f}, {20, 0}, {200, 48}, "Selected", type::kBody, palette::kCyan);
  selected.setActive(false);
  return {&root, &buy, &select.object(), &selected, &price};
}

}  // namespace

Object& buildShopPanel(Engine& e, Object& canvas, Events& events) {
  Object& table = turntable(e);
  Object& camera = previewCamera(e);

  Object& panel = scrim(e, &canvas, "ShopPanel");
  Object& card = panelCard(e, &panel, "Card", kCardCentre, kCardSize, "Characters");
  Button& close = iconButton(e, card.find("Header"), "Close", {1, 0.5f}, {-56, 0}, {kTouch, kTouch}, "cross",
                             palette::kTrack, palette::kWhite);
  Object* panelObject = &panel;
  clicks(close, events).addListener([panelObject] { panelObject->setActive(false); });
  panel.add<FocusLayer>().back = &close.object();

  // The shop's components live on an object that stays active while the panel is closed, so the
  // shop is set up with the menu and a video's reward finds it.
  Object& keeper = e.createObject("Shop");
  auto& shop = keeper.add<Shop>();
  auto& carousel = table.add<ModelSelection>();
  auto& chosen = keeper.add<SelectPlayer>();

  // A tip the carousel can put away; its cross has the full 96 px touch area about it.
  Image& tip = uiImage(e, &card, "Tip", {0.5f, 1.0f}, {0, -144}, {560, 64}, palette::kTrack, "rounded");
  tip.cornerRadius = 32;
  uiText(e, &tip.object(), "Text", {0.5f, 0.5f}, {-30, 0}, {460, 48}, "Meet every runner with the arrows",
         type::kSmall, palette::kWhite)
      .singleLine = true;
  Object& tipCross = uiNode(e, &tip.object(), "Close", {1, 0.5f}, {-36, 0}, {kTouch, kTouch});
  icon(e, &tipCross, "Icon", {0.5f, 0.5f}, {0, 0}, 28, "cross", palette::kWhite);
  Button& tipClose = tipCross.add<Button>();
  clicks(tipClose, events).addAction(carousel, "Shop_1");
  carousel.select_1 = &tip.object();

  // The preview: the camera's view of the turntable, the arrows, the ownership marks.
  Image& window = uiImage(e, &card, "Preview", {0.5f, 1.0f}, {0, -kPreviewTop - kPreviewSize.y / 2}, kPreviewSize,
                          {0.13f, 0.11f, 0.32f, 1}, "rounded");
  window.cornerRadius = kButtonRadius;
  Object& preview = window.object();
  Object& view = uiFill(e, &preview, "View");
  view.add<CameraView>().camera = &camera;
  Button& choose = view.add<Button>();  // tapping an owned runner chooses it
  Button& previous = arrow(e, preview, "Previous", -kPreviewSize.x / 2 + 64, true);
  Button& next = arrow(e, preview, "Next", kPreviewSize.x / 2 - 64, false);
  Object& owned = uiImage(e, &preview, "Owned", {0, 1}, {110, -40}, {196, 56}, palette::kCyan, "rounded").object();
  icon(e, &owned, "Check", {0, 0.5f}, {30, 0}, 32, "check", palette::kPanel);
  Text& purchased = uiText(e, &owned, "Price", {0, 0.5f}, {116, 0}, {136, 40}, "Purchased", type::kSmall,
                           palette::kPanel);
  Object& locked = uiImage(e, &preview, "Locked", {0, 1}, {110, -40}, {196, 56}, palette::kOrange, "rounded").object();
  icon(e, &locked, "Lock", {0, 0.5f}, {30, 0}, 30, "lock", palette::kPanel);
  uiText(e, &locked, "Label", {0, 0.5f}, {116, 0}, {136, 40}, "Locked", type::kSmall, palette::kPanel);
  Object& lack = icon(e, &preview, "Lack", {1, 0}, {-60, 60}, 64, "lock", palette::kOrange).object();

  carousel.previous = &previous;
  carousel.next = &next;
  carousel.select = &choose;
  carousel.modelPrice = &purchased;
  carousel.playButton = &owned;
  carousel.shopButton = &locked;
  carousel.lack = &lack;

  // The offers: the one on display follows the model on display.
  auto& links = keeper.add<ActiveLinks>();
  std::vector<Object*> marks;
  for (int i = 0; i < characterCount(); ++i) {
    const Offer o = offer(e, card, i, events, shop, carousel);
    Object* model = table.child(static_cast<size_t>(i));
    shop.Characters.push_back(model);
    shop._Diamondbtn.push_back(o.buy);
    shop._selectBtn.push_back(o.select);
    shop.CharacterPrice.push_back(kCharacterPrices[i]);
    shop.Price.push_back(o.price);
    links.link(*o.root, *model);
    o.root->setActive(i == 0);
    marks.push_back(o.selected);
  }
  chosen.Characters = marks;

  // Choosing moves the mark; the arrows keep the shop's character in step with the carousel.
  auto markChosen = [marks, &shop] {
    for (size_t i = 0; i < marks.size(); ++i) marks[i]->setActive(static_cast<int>(i) == shop.currentModel);
  };
  for (Object* s : shop._selectBtn) s->get<Button>()->addListener(markChosen);
  clicks(choose, events).addAction(shop, "StartLevel");
  choose.addListener(markChosen);
  Shop* shopPtr = &shop;
  auto follow = [shopPtr] { shopPtr->SelectCharacter(ModelSelection::modelNumber); };
  clicks(previous, events).addAction(carousel, "ChangeModel", -1);
  previous.addListener(follow);
  clicks(next, events).addAction(carousel, "ChangeModel", 1);
  next.addListener(follow);

  shop.Not_Enoughtext = &toast(e, &panel, "NotEnough", "Not enough diamonds", palette::kPink);

  events.characterstorepanel = &panel;
  panel.setActive(false);
  return panel;
}

void addShopButton(Engine& e, Object& bottomBar, Events& events, Object& panel) {
  Button& open = iconButton(e, &bottomBar, "Characters", {0, 0.5f}, {kTouch / 2, 0}, {kTouch, kTouch}, "silhouette",
                            palette::kCyan, palette::kPanel);
  Object* panelObject = &panel;
  clicks(open, events).addListener([panelObject] { panelObject->setActive(true); });
}

}  // namespace kelvora::content
