/*
 * Holds one row of colours, props and settings for each level scene and hands rows out by scene
 * name or by index. The row is the shared input for a scene's build: the backdrop code reads it
 * for sky, fog, light, ground, horizon, start arch, snow and stars, and the material code reads it
 * for the track, cubes, hurdles and lamps. Both lookups return a reference into one constant
 * table, so callers share the same row and copy nothing. A name or index that matches nothing
 * gives the first row, so callers never need a null check. The table is not changed at run time,
 * and no call has to come before another.
 */
#include "content/scenes/level_palettes.h"

#include <array>
#include <cstdint>

namespace kelvora::content {

namespace {

// 0xRRGGBB as a colour.
constexpr Color hex(uint32_t rgb) {
  // Each channel is shifted down to the low byte, masked and divided by 255, so 0x00 gives 0.0 and
  // 0xFF gives exactly 1.0. For 0xFF7A2F the bytes are 255, 122 and 47, which become 1.0, about
  // 0.478 and about 0.184. The mask on red drops anything above 24 bits, so an alpha byte put in
  // front would be ignored: alpha is fixed at 1 here.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// The game's night-neon colours, shared by several rows.
constexpr Color kInk = hex(0x14122A);
// The HUD writes the same 0x2FE6FF itself, for the progress bar's outline and the start hint's
// line, so a change here does not reach those. In the rows it plays different parts: cubes in the
// song stage and in levels 10 and 15, rails in level 3, the rim light in level 1.
constexpr Color kCyan = hex(0x2FE6FF);
// Its role changes from row to row: it paints the hurdles in the song stage and level 15 but the
// cubes in level 14, and the rails in levels 4 and 10. Check cube against hurdle in those rows
// after changing it, since the player has to tell the two apart.
constexpr Color kMagenta = hex(0xFF3FD0);
// This paints hurdles in levels 3 and 10, cubes in level 12, and rails in the song stage and
// levels 6 and 14. In several rows it is also the track's line colour, where only red, green and
// blue count, because the material code puts its own pattern strength in the fourth component.
constexpr Color kYellow = hex(0xFFD23F);
// Level 14 uses it for the hurdles, the rotating light, the prop glow and the horizon together, so
// a change here shifts that scene the most. Levels 5 and 13 take it for their rails.
constexpr Color kOrange = hex(0xFF7A2F);
// Slightly blue, with red and green at 244 of 255 (about 0.957), and used only for the track lines
// of level 4. Rows that want pure white write 0xFFFFFF, so changing this leaves them alone.
constexpr Color kWhite = hex(0xF4F4FF);
// What the colour themes of levels 1 and 4 to 7 paint over (ChangeColor's scene values).
constexpr Color kThemePink = {1.0f, 0.2f, 0.6f, 1};
// The hurdle colour of levels 1, 4, 5 and 6; level 7 has a hurdle colour of its own.
constexpr Color kThemeRed = {1.0f, 0.0f, 0.0f, 1};
// The side lamps of levels 1, 3 and 4 start from this colour. Their material is unlit with a glow
// of 1, so scene light does not shade it.
constexpr Color kThemePurple = {0.55f, 0.2f, 1.0f, 1};

// Order matters: row 0 is the song stage, which both lookups fall back to, and row N is "Level N",
// so index 9 is "Level 9". Insert a row in the middle and every later index moves. Keep the size
// in step with the rows: too many do not compile, while too few leave blank rows at the end that
// still count. Designated initialisers must follow the struct's field order, and a field left out
// takes its default, as `stars` does everywhere but level 9. The backdrop caches horizon meshes by
// row address, so rows must stay in place for the whole run.
const std::array<LevelLook, 16> kLooks = {{
    {.scene = "Song Stage", .title = "concert arena",
     .horizon = hex(0x8A1E4E), .skyTop = hex(0x12041A), .skyBelow = hex(0x1A0610), .fog = 190,
     .light = hex(0xFFE6D8), .ambient = hex(0x4A2438), .rim = kYellow,
     .track = hex(0x2A1020), .trackLines = kYellow, .lineSpacing = 3,
     .edge = kYellow, .cube = kCyan, .hurdle = kMagenta, .stripe = kInk,
     .sideLamp = hex(0x8A3CFF), .background = kCyan, .rotating = kMagenta, .topLight = hex(0xFFF2C0),
     .ground = Ground::Plain, .groundColor = hex(0x1A0A14),
     .body = hex(0x2A1822), .trim = hex(0x4A2A3A), .glow = kMagenta,
     .nearA = Prop::Speaker, .nearB = Prop::Pylon, .far = Prop::Equalizer, .gate = true,
     .horizonKind = Horizon::Stage, .horizonColor = kMagenta, .sparkle = kYellow, .snow = false},
    {.scene = "Level 1", .title = "neon city",
     .horizon = hex(0x2A3A9A), .skyTop = hex(0x050A1E), .skyBelow = hex(0x03060F), .fog = 180,
     .light = hex(0xDDE8FF), .ambient = hex(0x24304F), .rim = kCyan,
     .track = hex(0x161C33), .trackLines = kCyan, .lineSpacing = 3,
     .edge = hex(0x3BFF8F), .cube = kThemePink, .hurdle = kThemeRed, .stripe = kInk,
     .sideLamp = kThemePurple, .background = kCyan, .rotating = kThemePink, .topLight = hex(0xFFF6D0),
     .ground = Ground::Plain, .groundColor = hex(0x070B18),
     .body = hex(0x1A2340), .trim = hex(0x2B3A66), .glow = kYellow,
     .nearA = Prop::LampPost, .nearB = Prop::Pylon, .far = Prop::Tower, .gate = false,
     .horizonKind = Horizon::Skyline, .horizonColor = kCyan, .sparkle = kCyan, .snow = false},
    {.scene = "Level 2", .title = "desert sunset",
     .horizon = hex(0xFF8A3D), .skyTop = hex(0x3B1B5E), .skyBelow = hex(0x5A2A22), .fog = 200,
     .light = hex(0xFFD9A8), .ambient = hex(0x6A3A4A), .rim = hex(0xFFB36B),
     .track = hex(0x5C3A2A), .trackLines = kYellow, .lineSpacing = 4,
     .edge = hex(0xFFB02E), .cube = hex(0x2FE6C8), .hurdle = hex(0xE8308A), .stripe = hex(0x2A1410),
     .sideLamp = hex(0xB04CFF), .background = kYellow, .rotating = kOrange, .topLight = hex(0xFFF0C8),
     .ground = Ground::Plain, .groundColor = hex(0xB86A3A),
     .body = hex(0x3F8F4A), .trim = hex(0xA8563A), .glow = hex(0xFFB02E),
     .nearA = Prop::Cactus, .nearB = Prop::Rock, .far = Prop::Mesa, .gate = false,
     .horizonKind = Horizon::Sun, .horizonColor = hex(0xFFD25A), .sparkle = hex(0xFFB02E), .snow = false},
    {.scene = "Level 3", .title = "moonlit lagoon",
     .horizon = hex(0x3FC7C9), .skyTop = hex(0x0D2A5C), .skyBelow = hex(0x06304A), .fog = 190,
     .light = hex(0xE8FFF8), .ambient = hex(0x2A5C6A), .rim = hex(0x8FFFF0),
     .track = hex(0x8A5E3C), .trackLines = hex(0xD9B98A), .lineSpacing = 1.5f,
     .edge = kCyan, .cube = hex(0xFF6A3D), .hurdle = kYellow, .stripe = kInk,
     .sideLamp = kThemePurple, .background = kCyan, .rotating = kCyan, .topLight = hex(0xFFF2D0),
     .ground = Ground::Water, .groundColor = hex(0x0B6E8C),
     .body = hex(0x3A8F5A), .trim = hex(0x8A5A3A), .glow = kYellow,
     .nearA = Prop::Buoy, .nearB = Prop::Palm, .far = Prop::Palm, .gate = false,
     .horizonKind = Horizon::Moon, .horizonColor = hex(0xFFF4D8), .sparkle = hex(0x8FFFF0), .snow = false},
    {.scene = "Level 4", .title = "disco club",
     .horizon = hex(0x3A0A4A), .skyTop = hex(0x05000A), .skyBelow = hex(0x000000), .fog = 160,
     .light = hex(0xFFFFFF), .ambient = hex(0x402040), .rim = kMagenta,
     .track = hex(0x0A0A12), .trackLines = kWhite, .lineSpacing = 1.6667f,
     .edge = kMagenta, .cube = kThemePink, .hurdle = kThemeRed, .stripe = hex(0x000000),
     .sideLamp = kThemePurple, .background = kCyan, .rotating = kYellow, .topLight = hex(0xFFFFFF),
     .ground = Ground::Grid, .groundColor = hex(0x12001C),
     .body = hex(0x1A1A22), .trim = hex(0xC0C0D0), .glow = kMagenta,
     .nearA = Prop::DiscoBall, .nearB = Prop::Speaker, .far = Prop::Equalizer, .gate = true,
     .horizonKind = Horizon::DiscoBall, .horizonColor = hex(0xE0E0FF), .sparkle = kMagenta, .snow = false},
    {.scene = "Level 5", .title = "volcano",
     .horizon = hex(0x8C1E0A), .skyTop = hex(0x14050A), .skyBelow = hex(0x2A0804), .fog = 170,
     .light = hex(0xFFB080), .ambient = hex(0x4A2020), .rim = kOrange,
     .track = hex(0x1E1616), .trackLines = hex(0xFF5A1E), .lineSpacing = 3,
     .edge = kOrange, .cube = kThemePink, .hurdle = kThemeRed, .stripe = hex(0x140A0A),
     .sideLamp = hex(0xFF4CB0), .background = hex(0xFFB02E), .rotating = hex(0xFF5A1E), .topLight = hex(0xFFD0A0),
     .ground = Ground::Lava, .groundColor = hex(0xFF4A10),
     .body = hex(0x2A2222), .trim = hex(0x3A2A2A), .glow = hex(0xFF6A1E),
     .nearA = Prop::Rock, .nearB = Prop::LavaCrystal, .far = Prop::Rock, .gate = false,
     .horizonKind = Horizon::Volcanoes, .horizonColor = hex(0xFF5A1E), .sparkle = hex(0xFF9A3C), .snow = false},
    {.scene = "Level 6", .title = "christmas village",
     .horizon = hex(0x4A78B8), .skyTop = hex(0x0A1638), .skyBelow = hex(0xD8E4F2), .fog = 170,
     .light = hex(0xFFF4E0), .ambient = hex(0x405070), .rim = hex(0xFFE2A0),
     .track = hex(0x6E7FA0), .trackLines = hex(0xFFE9A0), .lineSpacing = 3,
     .edge = kYellow, .cube = kThemePink, .hurdle = kThemeRed, .stripe = hex(0xFFFFFF),
     .sideLamp = hex(0xFF4040), .background = hex(0x3BFF8F), .rotating = hex(0xFF3040), .topLight = hex(0xFFF0B0),
     .ground = Ground::Snow, .groundColor = hex(0xA8B8D0),
     .body = hex(0x1E5A3A), .trim = hex(0xC8202A), .glow = kYellow,
     .nearA = Prop::Gift, .nearB = Prop::CandyCane, .far = Prop::Pine, .gate = false,
     .horizonKind = Horizon::ChristmasTree, .horizonColor = kYellow, .sparkle = hex(0xFFFFFF), .snow = true},
    {.scene = "Level 7", .title = "frozen north",
     .horizon = hex(0x2FBF9F), .skyTop = hex(0x061028), .skyBelow = hex(0xBFE6F2), .fog = 180,
     .light = hex(0xD8F4FF), .ambient = hex(0x305068), .rim = hex(0x9FF0FF),
     .track = hex(0x24506E), .trackLines = hex(0xBFEFFF), .lineSpacing = 2.5f,
     .edge = hex(0x9FF0FF), .cube = {0.3f, 0.6f, 1.0f, 1}, .hurdle = hex(0xFF4F9F), .stripe = hex(0xFFFFFF),
     .sideLamp = hex(0x7F4CFF), .background = kCyan, .rotating = hex(0x9FF0FF), .topLight = hex(0xE0FFFF),
     .ground = Ground::Snow, .groundColor = hex(0x9AB4C8),
     .body = hex(0x9FB8CC), .trim = hex(0x2A6A8A), .glow = hex(0x9FF0FF),
     .nearA = Prop::Snowman, .nearB = Prop::IceCrystal, .far = Prop::Pine, .gate = false,
     .horizonKind = Horizon::Mountains, .horizonColor = hex(0xCFEFFF), .sparkle = hex(0xCFFFFF), .snow = true},
    {.scene = "Level 8", .title = "jungle at dusk",
     .horizon = hex(0x9FCF4A), .skyTop = hex(0x0A2A22), .skyBelow = hex(0x06180F), .fog = 150,
     .light = hex(0xF0FFD0), .ambient = hex(0x2A4A2A), .rim = hex(0xCFFF6A),
     .track = hex(0x3A4A2A), .trackLines = hex(0xCFFF6A), .lineSpacing = 3,
     .edge = hex(0x8FFF3A), .cube = hex(0xFF8A1E), .hurdle = hex(0xB04CFF), .stripe = hex(0x1A1A10),
     .sideLamp = hex(0xFF4CB0), .background = hex(0x8FFF3A), .rotating = kYellow, .topLight = hex(0xF0FFD0),
     .ground = Ground::Plain, .groundColor = hex(0x0F2A14),
     .body = hex(0x1E6A2A), .trim = hex(0x5A3A1E), .glow = hex(0x6AFFE0),
     .nearA = Prop::Mushroom, .nearB = Prop::JungleTree, .far = Prop::JungleTree, .gate = false,
     .horizonKind = Horizon::Mountains, .horizonColor = hex(0x2A5A32), .sparkle = hex(0xCFFF6A), .snow = false},
    {.scene = "Level 9", .title = "deep space",
     .horizon = hex(0x3A1A6A), .skyTop = hex(0x000005), .skyBelow = hex(0x14305A), .fog = 260,
     .light = hex(0xFFFFFF), .ambient = hex(0x202040), .rim = hex(0x8FA8FF),
     .track = hex(0x1A2238), .trackLines = hex(0x8FA8FF), .lineSpacing = 2,
     .edge = hex(0xA0C8FF), .cube = hex(0xFFC83A), .hurdle = hex(0xFF3A3A), .stripe = kInk,
     .sideLamp = hex(0x8C4CFF), .background = kCyan, .rotating = hex(0xFFC83A), .topLight = hex(0xFFFFFF),
     .ground = Ground::None, .groundColor = hex(0x000000),
     .body = hex(0x6A6A7A), .trim = hex(0xC0C8D8), .glow = kCyan,
     .nearA = Prop::Satellite, .nearB = Prop::Asteroid, .far = Prop::Asteroid, .gate = false,
     .horizonKind = Horizon::Planet, .horizonColor = hex(0xFF8A5A), .sparkle = hex(0xFFFFFF), .snow = false,
     .stars = true},
    {.scene = "Level 10", .title = "synthwave grid",
     .horizon = hex(0xFF3FA0), .skyTop = hex(0x1A0638), .skyBelow = hex(0x1A0030), .fog = 200,
     .light = hex(0xFFD0F0), .ambient = hex(0x4A2060), .rim = kMagenta,
     .track = hex(0x0A0614), .trackLines = kMagenta, .lineSpacing = 2,
     .edge = kMagenta, .cube = kCyan, .hurdle = kYellow, .stripe = kInk,
     .sideLamp = hex(0x8C4CFF), .background = kCyan, .rotating = kMagenta, .topLight = hex(0xFFE0F8),
     .ground = Ground::Grid, .groundColor = hex(0x14002A),
     .body = hex(0x1A0A2A), .trim = hex(0x2A0A40), .glow = kMagenta,
     .nearA = Prop::Palm, .nearB = Prop::Pylon, .far = Prop::Palm, .gate = false,
     .horizonKind = Horizon::StripedSun, .horizonColor = hex(0xFFB03A), .sparkle = kMagenta, .snow = false},
    {.scene = "Level 11", .title = "blossom garden",
     .horizon = hex(0xFFC8B0), .skyTop = hex(0x7FB8FF), .skyBelow = hex(0x6A8A5A), .fog = 170,
     .light = hex(0xFFF8F0), .ambient = hex(0x8A7A9A), .rim = hex(0xFFD0E8),
     .track = hex(0x7A5A4A), .trackLines = hex(0xFFE0D0), .lineSpacing = 2,
     .edge = hex(0xFF8AC8), .cube = hex(0x7A4CFF), .hurdle = hex(0xE8203A), .stripe = hex(0xFFFFFF),
     .sideLamp = hex(0xC04CFF), .background = hex(0xFF8AC8), .rotating = hex(0xFF8AC8), .topLight = hex(0xFFF0E0),
     .ground = Ground::Plain, .groundColor = hex(0x6A9A5A),
     .body = hex(0xFF9AC8), .trim = hex(0x5A3A3A), .glow = hex(0xFFB03A),
     .nearA = Prop::Lantern, .nearB = Prop::BlossomTree, .far = Prop::BlossomTree, .gate = true,
     .horizonKind = Horizon::Mountains, .horizonColor = hex(0xB0A0D0), .sparkle = hex(0xFFD0E8), .snow = false},
    {.scene = "Level 12", .title = "candy land",
     .horizon = hex(0xFFB0E0), .skyTop = hex(0x8F6AF0), .skyBelow = hex(0xC0508F), .fog = 230,
     .light = hex(0xFFFFFF), .ambient = hex(0x9A7AB0), .rim = hex(0xFFFFFF),
     .track = hex(0x3A9A86), .trackLines = hex(0xFFFFFF), .lineSpacing = 2,
     .edge = hex(0xFF5AB0), .cube = kYellow, .hurdle = hex(0xFF3A5A), .stripe = hex(0xFFFFFF),
     .sideLamp = hex(0xC04CFF), .background = hex(0x7FE8C8), .rotating = hex(0xFF5AB0), .topLight = hex(0xFFFFFF),
     .ground = Ground::Plain, .groundColor = hex(0x9A3C78),
     .body = hex(0xFF5AB0), .trim = hex(0xFFFFFF), .glow = kYellow,
     .nearA = Prop::Lollipop, .nearB = Prop::Gumdrop, .far = Prop::CandyCane, .gate = false,
     .horizonKind = Horizon::Rainbow, .horizonColor = hex(0xFFFFFF), .sparkle = hex(0xFFFFFF), .snow = false},
    {.scene = "Level 13", .title = "autumn forest",
     .horizon = hex(0xFF9A4A), .skyTop = hex(0x2A2A5A), .skyBelow = hex(0x2A1A10), .fog = 160,
     .light = hex(0xFFD8A0), .ambient = hex(0x5A4040), .rim = hex(0xFFB060),
     .track = hex(0x3A2A22), .trackLines = hex(0xFFB060), .lineSpacing = 3,
     .edge = kOrange, .cube = hex(0x3BE86A), .hurdle = hex(0xC81E3A), .stripe = hex(0x1A1010),
     .sideLamp = hex(0xA04CFF), .background = hex(0xFFB02E), .rotating = kOrange, .topLight = hex(0xFFE0B0),
     .ground = Ground::Plain, .groundColor = hex(0x4A3A1A),
     .body = hex(0xE8581E), .trim = hex(0x4A2A1A), .glow = hex(0xFFA02E),
     .nearA = Prop::Pumpkin, .nearB = Prop::RoundTree, .far = Prop::RoundTree, .gate = false,
     .horizonKind = Horizon::Sun, .horizonColor = hex(0xFFC85A), .sparkle = hex(0xFFB060), .snow = false},
    {.scene = "Level 14", .title = "night works",
     .horizon = hex(0x4A6A5A), .skyTop = hex(0x0A0F14), .skyBelow = hex(0x0A0A0A), .fog = 150,
     .light = hex(0xE0F0FF), .ambient = hex(0x304040), .rim = kYellow,
     .track = hex(0x2A2E34), .trackLines = kYellow, .lineSpacing = 4,
     .edge = kYellow, .cube = kMagenta, .hurdle = kOrange, .stripe = kInk,
     .sideLamp = hex(0x8C4CFF), .background = kYellow, .rotating = kOrange, .topLight = hex(0xFFF0D0),
     .ground = Ground::Plain, .groundColor = hex(0x101418),
     .body = hex(0x4A5058), .trim = hex(0x6A7078), .glow = kOrange,
     .nearA = Prop::Tank, .nearB = Prop::LampPost, .far = Prop::Chimney, .gate = true,
     .horizonKind = Horizon::Smokestacks, .horizonColor = kOrange, .sparkle = kYellow, .snow = false},
    {.scene = "Level 15", .title = "crystal cavern",
     .horizon = hex(0x4A1A8A), .skyTop = hex(0x0A0420), .skyBelow = hex(0x0A0418), .fog = 150,
     .light = hex(0xE0D0FF), .ambient = hex(0x302050), .rim = hex(0xB08CFF),
     .track = hex(0x1E1830), .trackLines = hex(0xB08CFF), .lineSpacing = 3,
     .edge = hex(0xB08CFF), .cube = kCyan, .hurdle = kMagenta, .stripe = kInk,
     .sideLamp = hex(0xFF4CB0), .background = kCyan, .rotating = hex(0xB08CFF), .topLight = hex(0xF0E0FF),
     .ground = Ground::Plain, .groundColor = hex(0x100A1E),
     .body = hex(0x2A2240), .trim = hex(0x3A2A5A), .glow = kCyan,
     .nearA = Prop::Crystal, .nearB = Prop::Rock, .far = Prop::Crystal, .gate = false,
     .horizonKind = Horizon::Crystal, .horizonColor = hex(0xB08CFF), .sparkle = kCyan, .snow = false},
}};

}  // namespace

// Walks the rows in order and compares the whole name, case included, so "Level 1" does not stop
// at "Level 10" and "level 1" matches nothing. "Level 9" is found on the tenth comparison. The
// backdrop passes the name of the scene being built, so a renamed scene needs its `scene` field
// renamed too.
const LevelLook& levelLook(std::string_view scene) {
  // The loop variable must stay a reference: the function returns it, and a copy would be gone
  // once the function ended. The row's address is also the key of the backdrop's horizon cache.
  for (const LevelLook& look : kLooks)
    if (scene == look.scene) return look;
  // An unknown or empty name ends here and gets the song stage's look without any error, so a
  // scene that unexpectedly appears as the concert arena points to a name that differs from its
  // row.
  return kLooks[0];
}

// Taken from the array's size, so it follows the table when rows are added. It is an int so that
// the range check below compares signed values; against an unsigned size, an index of -1 would
// turn into a huge number.
int levelLookCount() { return static_cast<int>(kLooks.size()); }

// Valid indices run from 0 to levelLookCount() - 1. The material setup that is given no look asks
// for index 0.
const LevelLook& levelLookAt(int index) {
  // An index out of range goes to row 0 rather than to the nearest row: with 16 rows, 15 gives
  // "Level 15", while 16 and -1 both give the song stage. The check runs on the signed value
  // before the cast, and it is needed because the array's operator[] is not required to check its
  // index.
  return kLooks[static_cast<size_t>(index >= 0 && index < levelLookCount() ? index : 0)];
}

}  // namespace kelvora::content
