#pragma once
// The look shared by the menu screens (loading, main menu, settings, pause, results): the
// palette, type sizes and the pieces every screen is made of. All lengths are reference pixels
// of the 720x1280 layout, y up. Icons are Image objects of their own named by `sprite`
// ("play", "pause", "heart", "lock", "video", "gear", ...).
#include <string>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace kelvora {
class Engine;
class Object;
class Button;
class Image;
class Text;
class Events;
}

namespace kelvora::content {

namespace palette {
inline constexpr Color kBackground{0.027f, 0.024f, 0.102f, 1};  // #07061A
inline constexpr Color kTrack{0.118f, 0.102f, 0.290f, 1};       // #1E1A4A
inline constexpr Color kCyan{0.184f, 0.902f, 1.0f, 1};          // #2FE6FF
inline constexpr Color kMagenta{1.0f, 0.247f, 0.816f, 1};       // #FF3FD0
inline constexpr Color kYellow{1.0f, 0.824f, 0.247f, 1};        // #FFD23F
inline constexpr Color kOrange{1.0f, 0.478f, 0.184f, 1};        // #FF7A2F
inline constexpr Color kWhite{0.957f, 0.957f, 1.0f, 1};         // #F4F4FF
inline constexpr Color kPanel{0.078f, 0.071f, 0.165f, 1};       // #14122A, also dark text
inline constexpr Color kPurple{0.42f, 0.24f, 0.86f, 1};
// A deeper magenta that carries white text at 4.5 : 1 (white on kMagenta reads at under 3 : 1).
inline constexpr Color kPink{0.769f, 0.110f, 0.588f, 1};       // #C41C96
inline constexpr Color kLit{0.204f, 0.125f, 0.431f, 1};        // #34206E, the card of the song previewing: a
                                                                 // deep violet the purple buttons stand out on
inline constexpr Color kMuted{0.27f, 0.25f, 0.45f, 1};           // secondary buttons
inline constexpr Color kScrim{0, 0, 0, 0.65f};
}  // namespace palette

namespace type {
inline constexpr float kTitle = 64;
inline constexpr float kHeading = 44;
inline constexpr float kBody = 32;
inline constexpr float kSmall = 24;
}  // namespace type

inline constexpr float kSafeTop = 80;       // nothing readable above 1280 - 80
inline constexpr float kSideMargin = 24;
inline constexpr float kBannerHeight = 112;  // the bottom strip while the banner shows
inline constexpr float kTouch = 96;          // smallest touch area

// An icon: an Image of its own with the icon's sprite name.
Image& icon(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, float size,
            std::string sprite, Color color);
// A rounded button (radius 24) with a centred bold one-line label in `labelColor`, shortened
// with an ellipsis when it does not fit.
Button& textButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   std::string label, Color fill, Color labelColor, float fontSize = type::kBody);
// A rounded button showing one icon.
Button& iconButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   std::string sprite, Color fill, Color iconColor);
// A button whose touch area is at least 96x96 around a smaller visible face (`faceSize`),
// for rows too tight for a full-size face; the face is the child "Face".
Button& touchButton(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 faceSize,
                    Color fill);
// Every button plays the click: bound first, so it sounds before the button's own actions.
Button& clicks(Button& button, Events& events);
// A full-screen black scrim that takes every press that reaches it.
Object& scrim(Engine& e, Object* parent, std::string name);
// An opaque panel (radius 32) with a header band holding its bold title; children are placed on
// the card. It opens from 0.9 of its size with a fade over 0.25 s of real time whenever it
// is switched on.
Object& panelCard(Engine& e, Object* parent, std::string name, glm::vec2 centre, glm::vec2 size,
                  const std::string& title);
// A toast: a rounded pill with one line of text 1000 px down from the top of the screen (for a
// parent filling the screen). When its animation is restarted it slides in, stays 1.5 s and
// fades out, then puts itself away, hiding any other toast beside it; starts hidden.
Object& toast(Engine& e, Object* parent, std::string name, std::string message, Color fill = palette::kPanel,
              Color textColor = palette::kWhite);
// The game's name as its logo: bold cyan letters with a magenta edge over a soft magenta glow,
// centred in `box` on `parent` (children "Glow0".."Glow2" and "Name"). Returns the letters.
Text& glowingName(Engine& e, Object& parent, std::string text, float size, glm::vec2 box);
// The balance pill: diamond icon and the bold number; returns the number's text.
Text& diamondPill(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Object** pill);
// A toggle switch: two faces on one spot, "On" (knob right, coloured) and "Off" (knob left).
// Returns both faces through `on` and `off`; their buttons are bound by the caller.
void toggleSwitch(Engine& e, Object* parent, std::string name, glm::vec2 anchor, glm::vec2 offset, Object** on,
                  Object** off);

}  // namespace kelvora::content
