/*
 * Lays out the settings card from a table of switch rows and binds every control to its action as
 * it is created. Each table entry supplies the operation its two faces call and the Events fields
 * that receive those faces, so later code can reach them through Events. The divider, buttons and
 * card height are derived from the table's length. Opening and closing are done by click listeners
 * that hold raw object pointers, so the panels must live as long as their buttons.
 */
#include "content/scenes/settings_panel.h"

#include <string>

#include "content/music/song_catalogue.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/ui_build.h"
#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_layer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/events.h"
#include "game/menus/flash_switch.h"
#include "game/menus/main_menu.h"
#include "game/state/keys.h"

namespace kelvora::content {

namespace {

// The card grows with the switch rows (kRows, then "Reduce flashing"): they stand from kFirstRow
// down, kRowPitch apart, then a divider, the privacy policy and reset buttons, and a margin.
constexpr float kCardWidth = 624;
constexpr glm::vec2 kCardCentre{360, 640};
constexpr float kFirstRow = 160;  // pixels below the card's top (under the 96 px header band)
// With kTouch at 96 px, a pitch of 100 leaves 4 px between the touch areas of neighbouring rows.
constexpr float kRowPitch = 100;

// The faces are pointers to members, so the table can be constexpr and serve whichever Events
// instance the builder is given.
struct SwitchRow {
  const char* name;
  const char* label;
  const char* operation;
  Object* Events::*on;
  Object* Events::*off;
};

// The order here is the order down the card. A new entry also needs a case in storedOn, which
// reads the sound key for every row that is neither vibration nor music.
constexpr SwitchRow kRows[] = {
    {"Vibration", "Vibration", "VibrationSetting", &Events::VibOn, &Events::VibOff},
    {"Music", "Music", "SettingMusic", &Events::MusicOn, &Events::MusicOff},
    {"Sound", "Sound", "SettingSound", &Events::SoundOn, &Events::SoundOff},
};

// Whether the stored switch is on: vibration stores 2/1 (a missing key leaves the run's
// setting), music and sound 0/1.
bool storedOn(Engine& e, const SwitchRow& row) {
  // Without a store, every row starts lit.
  PrefsStore* prefs = e.service<PrefsStore>();
  if (!prefs) return true;
  // Rows are told apart by their member pointer, so renaming a label or an object doesn't affect
  // which key is read.
  if (row.on == &Events::VibOn) {
    const int v = prefs->getInt(keys::VibBool);
    return v == 2 || (v != 1 && Events::VibStrength);
  }
  // Only a stored 1 means off for music and sound; any other value reads as on.
  return prefs->getInt(row.on == &Events::MusicOn ? keys::MusicBool : keys::SoundBool) != 1;
}

}  // namespace

const char* privacyPolicyUrl() {
  // Being static, the string is built on the first call and keeps the returned pointer valid
  // afterwards. The page is looked for beside the song catalogue, and lexically_normal tidies the
  // path without touching the disk.
  static const std::string url =
      "file://" + (defaultSongCataloguePath().parent_path() / "privacy_policy.html").lexically_normal().string();
  return url.c_str();
}

// The card must already have a UiRect, since its width is read without a check.
void buildSwitchRows(Engine& e, Object& card, Events& events, float top, bool facesFromStore) {
  const float width = card.get<UiRect>()->size.x;
  for (size_t r = 0; r < std::size(kRows); ++r) {
    const SwitchRow& row = kRows[r];
    // Rows hang from the card's top edge with y pointing up, hence the negative values: with `top`
    // 160 the second row (r = 1) lies at -260.
    const float y = -top - kRowPitch * static_cast<float>(r);
    Object& line = uiNode(e, &card, row.name, {0.5f, 1.0f}, {0, y}, {width - 2 * 40, kTouch});
    // The offset is the box's centre, so 16 + 150 puts the left edge of the 300 px label 16 px
    // inside the row.
    Text& label = uiText(e, &line, "Label", {0, 0.5f}, {16 + 150, 0}, {300, 60}, row.label, type::kBody,
                         palette::kWhite);
    label.align = TextAlign::Left;
    Object* on = nullptr;
    Object* off = nullptr;
    toggleSwitch(e, &line, "Switch", {1, 0.5f}, {-64, 0}, &on, &off);
    // The lit face turns the setting off, the dark one turns it on.
    clicks(*on->get<Button>(), events).addAction(events, row.operation, 0);
    // The argument is the wanted state, not the stored value: music is turned on with 1 here,
    // while storedOn reads a stored 1 as off.
    clicks(*off->get<Button>(), events).addAction(events, row.operation, 1);
    // Writes the face into the Events field that this row's table entry points at.
    events.*row.on = on;
    events.*row.off = off;
    if (facesFromStore) {
      const bool lit = storedOn(e, row);
      on->setActive(lit);
      off->setActive(!lit);
    }
  }

  // The next slot after the table's rows: with three rows and `top` 160 this is -460, which
  // buildSettingsPanel computes as `lastRow`.
  const float y = -top - kRowPitch * static_cast<float>(std::size(kRows));
  Object& line = uiNode(e, &card, "ReduceFlashing", {0.5f, 1.0f}, {0, y}, {width - 2 * 40, kTouch});
  Text& label = uiText(e, &line, "Label", {0, 0.5f}, {16 + 150, 0}, {300, 60}, "Reduce flashing", type::kBody,
                       palette::kWhite);
  label.align = TextAlign::Left;
  Object* on = nullptr;
  Object* off = nullptr;
  toggleSwitch(e, &line, "Switch", {1, 0.5f}, {-64, 0}, &on, &off);
  // This row stays out of the table because its faces and clicks belong to a FlashSwitch on the
  // row itself, not to Events; `facesFromStore` has no effect on it.
  auto& flashing = line.add<FlashSwitch>();
  flashing.on = on;
  flashing.off = off;
  clicks(*on->get<Button>(), events).addAction(flashing, "SetReduceFlashing", 0);
  clicks(*off->get<Button>(), events).addAction(flashing, "SetReduceFlashing", 1);
}

// Positions run downward from the card's top, each derived from the one above. With three table
// rows the flashing row is at 460, the divider at 524, privacy at 590 and reset at 706; half a 96
// px button and a 40 px margin then give a height of 794.
Object& buildSettingsPanel(Engine& e, Object& canvas, Events& events, MainMenu& menu) {
  const float lastRow = kFirstRow + kRowPitch * static_cast<float>(std::size(kRows));  // the flashing row
  const float divider = lastRow + 64;
  const float privacyY = divider + 66;
  const float resetY = privacyY + 116;
  const float height = resetY + kTouch / 2 + 40;
  Object& panel = scrim(e, &canvas, "SettingsPanel");
  Object& card = panelCard(e, &panel, "Card", kCardCentre, {kCardWidth, height}, "Settings");
  Object* header = card.find("Header");
  Button& close = iconButton(e, header, "Close", {1, 0.5f}, {-56, 0}, {kTouch, kTouch}, "cross", palette::kTrack,
                             palette::kWhite);
  // The listener runs long after this function returns, so it copies a pointer to the panel rather
  // than referring to a local.
  Object* panelObject = &panel;
  clicks(close, events).addListener([panelObject] { panelObject->setActive(false); });
  panel.add<FocusLayer>().back = &close.object();

  buildSwitchRows(e, card, events, kFirstRow, false);
  uiImage(e, &card, "Divider", {0.5f, 1.0f}, {0, -divider}, {kCardWidth - 80, 2}, palette::kTrack);

  Button& privacy = textButton(e, &card, "PrivacyPolicy", {0.5f, 1.0f}, {0, -privacyY}, {480, kTouch},
                               "Privacy Policy", palette::kMuted, palette::kWhite);
  // The device service is looked up at the click, so without one the button does nothing.
  Engine* engine = &e;
  clicks(privacy, events).addListener([engine] {
    if (DeviceServices* device = engine->service<DeviceServices>()) device->openUrl(privacyPolicyUrl());
  });
  Button& reset = textButton(e, &card, "ResetProgress", {0.5f, 1.0f}, {0, -resetY}, {480, kTouch}, "Reset Progress",
                             palette::kPink, palette::kWhite);

  // Resetting asks first.
  Object& confirm = scrim(e, &panel, "Confirm");
  // The question's two 224 px buttons sit at -128 and 128 from the middle, which leaves 32 px
  // between them and 40 px to each side of the 560 px card.
  Object& ask = panelCard(e, &confirm, "Card", {360, 640}, {560, 420}, "Reset Progress?");
  uiText(e, &ask, "Question", {0.5f, 1.0f}, {0, -148}, {500, 48}, "Are you sure?", type::kBody, palette::kWhite)
      .bold = true;
  uiText(e, &ask, "Detail", {0.5f, 1.0f}, {0, -210}, {500, 64},
         "Your diamonds, unlocked songs\nand settings will be lost.", type::kSmall, palette::kWhite);
  Button& cancel = textButton(e, &ask, "Cancel", {0.5f, 0}, {-128, 88}, {224, kTouch}, "Cancel", palette::kMuted,
                              palette::kWhite);
  Button& yes = textButton(e, &ask, "Reset", {0.5f, 0}, {128, 88}, {224, kTouch}, "Reset", palette::kPink,
                           palette::kWhite);
  Object* confirmObject = &confirm;
  // The reset button only opens the question; progress is removed by the "Reset" answer below.
  clicks(reset, events).addListener([confirmObject] { confirmObject->setActive(true); });
  clicks(cancel, events).addListener([confirmObject] { confirmObject->setActive(false); });
  clicks(yes, events).addAction(menu, "RemoveAllPrefs");
  auto& asking = confirm.add<FocusLayer>();
  asking.initial = asking.back = &cancel.object();  // the safe answer first
  confirm.setActive(false);

  // Events keeps a raw pointer to the panel, which must therefore outlive its use there.
  events.settingpannel = &panel;
  panel.setActive(false);
  return panel;
}

}  // namespace kelvora::content
