#include "content/tiles/tile_template.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/data_folder.h"
#include "content/tiles/json_lines.h"
#include "content/tiles/tile_parts.h"

namespace kelvora::content {

namespace {

constexpr float kFloorThickness = 0.5f;
constexpr float kCubeSize = 0.9f;
constexpr float kStripDepth = 0.3f;     // depth (z) of hurdles and cue strips
constexpr float kStripHeight = 1.2f;
// A cube's miss strip: a full-width band behind the cube, a child of it, so breaking the cube
// switches it off. It starts this far behind the cube's far face (a runner width and a little),
// so the runner has left the cube before it can touch the strip, and is deep enough that a
// runner at the top speed (53 units/s, 1.06 per physics step) cannot step over it.
constexpr float kMissGap = 2 * kRunnerRadius + 0.1f;
constexpr float kMissDepth = 0.6f;

struct Narrow {
  float from, to, left, right;
};

using Pointer = nlohmann::json::json_pointer;

// Where a file's faults are reported: "file:line: what".
struct Source {
  std::string file;
  JsonLines lines;
  [[noreturn]] void fail(const Pointer& at, const std::string& what) const {
    throw TileTemplateError(file + ":" + std::to_string(lines.lineOf(at)) + ": " + what);
  }
  // The number under `key` of the object at `at` (one a float can hold: world units are small).
  float number(const nlohmann::json& j, const Pointer& at, const char* key) const {
    if (!j.contains(key)) fail(at, std::string("needs a number \"") + key + "\"");
    if (!j[key].is_number()) fail(at / key, std::string("needs a number \"") + key + "\"");
    const double v = j[key].get<double>();
    if (!(std::fabs(v) <= 1e6)) fail(at / key, std::string("\"") + key + "\" is beyond 1000000");
    return static_cast<float>(v);
  }
};

// The message of a JSON parse error without the library's prefix and position.
std::string parseReason(const nlohmann::json::parse_error& e) {
  const std::string what = e.what();
  const size_t column = what.find("column ");
  const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

TileBox box(std::string name, std::string tag, glm::vec3 center, glm::vec3 size, bool trigger, bool visible,
            std::string material = {}, int parent = -1) {
  return {std::move(name), std::move(tag), center, size, trigger, visible, std::move(material), parent};
}

// Floor pieces along z: full width, except the narrow stretches.
void addFloor(TileTemplateData& t, std::vector<Narrow> narrows) {
  std::sort(narrows.begin(), narrows.end(), [](const Narrow& a, const Narrow& b) { return a.from < b.from; });
  float z = 0;
  int piece = 0;
  auto full = [&](float z0, float z1) {
    if (z1 - z0 <= 1e-3f) return;
    const float mid = (z0 + z1) / 2, len = z1 - z0;
    t.boxes.push_back(box("Floor" + std::to_string(piece), "Tile", {0, -kFloorThickness / 2, mid},
                          {2 * kTrackHalfWidth, kFloorThickness, len}, false, true, "Track"));
    for (float side : {-1.0f, 1.0f})
      t.boxes.push_back(box("Edge" + std::to_string(piece) + (side < 0 ? "L" : "R"), "Untagged",
                            {side * (kTrackHalfWidth + 0.05f), 0.05f, mid}, {0.1f, 0.1f, len}, false, true, "Edge"));
    ++piece;
  };
  for (const Narrow& n : narrows) {
    full(z, n.from);
    const float mid = (n.from + n.to) / 2, len = n.to - n.from;
    t.boxes.push_back(box("Bridge" + std::to_string(piece), "Tile", {(n.left + n.right) / 2, -kFloorThickness / 2, mid},
                          {n.right - n.left, kFloorThickness, len}, false, true, "Track"));
    for (float x : {n.left, n.right})
      t.boxes.push_back(box("BridgeEdge" + std::to_string(piece) + (x == n.left ? "L" : "R"), "Untagged",
                            {x, 0.05f, mid}, {0.1f, 0.1f, len}, false, true, "Edge"));
    // The runner falls once its centre leaves the bridge.
    const float outer = kTrackHalfWidth + 1.0f;
    const float leftEdge = n.left - kRunnerRadius, rightEdge = n.right + kRunnerRadius;
    t.boxes.push_back(box("FallLeft" + std::to_string(piece), "FallingSide", {(leftEdge - outer) / 2, 0.5f, mid},
                          {leftEdge + outer, 1.0f, len}, true, false));
    t.boxes.push_back(box("FallRight" + std::to_string(piece), "FallingSideRight",
                          {(rightEdge + outer) / 2, 0.5f, mid}, {outer - rightEdge, 1.0f, len}, true, false));
    ++piece;
    z = n.to;
  }
  full(z, t.length);
}

}  // namespace

TileTemplateData loadTileTemplate(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw TileTemplateError("cannot read tile template " + file.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(source);
  } catch (const nlohmann::json::parse_error& e) {
    throw TileTemplateError(file.string() + ":" + std::to_string(lineAt(source, e.byte == 0 ? 0 : e.byte - 1)) +
                            ": not valid JSON: " + parseReason(e));
  } catch (const nlohmann::json::exception& e) {  // a number beyond a double: no position is kept
    throw TileTemplateError(file.string() + ":1: not valid JSON: " + e.what());
  }
  const Source src{file.string(), JsonLines(source)};
  const Pointer root;
  if (!j.is_object()) src.fail(root, "not a JSON object");

  TileTemplateData t;
  auto text = [&](const char* key, std::string fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_string()) src.fail(root / key, std::string("\"") + key + "\" must be text");
    return j[key].get<std::string>();
  };
  t.name = text("name", file.stem().string());
  t.about = text("about", "");
  t.length = j.contains("length") ? src.number(j, root, "length") : 30.0f;
  if (t.length <= 0) src.fail(root / "length", "length must be positive");
  auto list = [&](const char* key) {
    if (!j.contains(key)) return nlohmann::json::array();
    if (!j[key].is_array()) src.fail(root / key, std::string("\"") + key + "\" must be a list");
    return j[key];
  };
  auto inTrack = [&](float z, const Pointer& at, const std::string& what) {
    if (z < 0 || z > t.length) src.fail(at, what + " z " + std::to_string(z) + " is off the tile");
  };

  std::vector<Narrow> narrows;
  const auto narrowList = list("narrow");
  for (size_t k = 0; k < narrowList.size(); ++k) {
    const auto& n = narrowList[k];
    const Pointer at = root / "narrow" / k;
    Narrow s{src.number(n, at, "from"), src.number(n, at, "to"), src.number(n, at, "left"), src.number(n, at, "right")};
    if (!(s.from < s.to) || !(s.left < s.right) || s.left < -kTrackHalfWidth || s.right > kTrackHalfWidth)
      src.fail(at, "a narrow stretch needs from < to and -2.5 <= left < right <= 2.5");
    inTrack(s.from, at / "from", "narrow");
    inTrack(s.to, at / "to", "narrow");
    narrows.push_back(s);
  }
  addFloor(t, narrows);

  const auto hurdles = list("hurdles");
  for (size_t k = 0; k < hurdles.size(); ++k) {
    const auto& h = hurdles[k];
    const Pointer at = root / "hurdles" / k;
    const float a = src.number(h, at, "from"), b = src.number(h, at, "to"), z = src.number(h, at, "z");
    inTrack(z, at / "z", "hurdle");
    if (!(a < b)) src.fail(at, "a hurdle needs from < to");
    t.boxes.push_back(box("Hurdle" + std::to_string(k), "Stop", {(a + b) / 2, 0.5f, z}, {b - a, 1.0f, kStripDepth},
                          true, true, "Hurdle"));
  }
  const auto cubes = list("cubes");
  for (size_t k = 0; k < cubes.size(); ++k) {
    const auto& c = cubes[k];
    const Pointer at = root / "cubes" / k;
    const float x = src.number(c, at, "x"), z = src.number(c, at, "z");
    inTrack(z, at / "z", "cube");
    if (std::abs(x) > kTrackHalfWidth - kCubeSize / 2) src.fail(at / "x", "a cube stands off the track");
    // One pass gives one outcome. The hit volume is the cube's own box, so the runner's capsule
    // meets both in the same physics steps or in none: a hit always breaks the cube. A cube
    // left whole keeps its miss strip behind it; a broken one has switched its strip off.
    const std::string n = std::to_string(k);
    const glm::vec3 centre{x, kCubeSize / 2, z};
    const int cube = static_cast<int>(t.boxes.size());
    t.boxes.push_back(box("Cube" + n, "Obstacle", centre, glm::vec3(kCubeSize), true, true, "Cube"));
    t.boxes.push_back(box("Hit" + n, "Combo_1", centre, glm::vec3(kCubeSize), true, false));
    t.boxes.push_back(box("Miss" + n, "Missed", {0, kStripHeight / 2, z + kCubeSize / 2 + kMissGap + kMissDepth / 2},
                          {2 * kTrackHalfWidth, kStripHeight, kMissDepth}, true, false, {}, cube));
  }
  static const std::vector<std::string> kCues = {"Anim_Kick", "Anim_Kick2", "Anim_Kick3", "Anim_Kick4", "Punch_1"};
  const auto cues = list("cues");
  for (size_t k = 0; k < cues.size(); ++k) {
    const auto& c = cues[k];
    const Pointer at = root / "cues" / k;
    const std::string tag = c.is_object() && c.contains("tag") && c["tag"].is_string() ? c["tag"].get<std::string>() : "";
    if (std::find(kCues.begin(), kCues.end(), tag) == kCues.end())
      src.fail(c.is_object() && c.contains("tag") ? at / "tag" : at, "unknown cue \"" + tag + "\"");
    const float z = src.number(c, at, "z");
    inTrack(z, at / "z", "cue");
    t.boxes.push_back(box("Cue" + std::to_string(k), tag, {0, kStripHeight / 2, z},
                          {2 * kTrackHalfWidth, kStripHeight, kStripDepth}, true, false));
  }
  return t;
}

std::filesystem::path defaultTileFolder() { return content::contentFolder() / "tiles"; }

std::vector<TileTemplateData> loadTileTemplates(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? defaultTileFolder() : folder;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  static const std::regex kName("tile_[0-9]+\\.json");
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (std::regex_match(e.path().filename().string(), kName)) files.push_back(e.path());
  if (ec || files.empty()) throw TileTemplateError("no tile templates in " + dir.string());
  std::sort(files.begin(), files.end());
  std::vector<TileTemplateData> out;
  for (auto& f : files) out.push_back(loadTileTemplate(f));
  return out;
}

Template makeTileTemplate(const TileTemplateData& data) {
  return [data](Engine& engine) -> Object& {
    Object& root = engine.createObject(data.name);
    root.setTag("Tile");
    std::vector<Object*> parts;
    parts.reserve(data.boxes.size());
    for (const TileBox& b : data.boxes) {
      Object* parent = b.parent >= 0 ? parts[static_cast<size_t>(b.parent)] : &root;
      Object& part = engine.createObject(b.name, parent);
      part.setTag(b.tag);
      // Boxes are laid out in tile space; a child's transform is relative to its parent box.
      const TileBox* up = b.parent >= 0 ? &data.boxes[static_cast<size_t>(b.parent)] : nullptr;
      part.setLocalPosition(up ? (b.center - up->center) / up->size : b.center);
      addTilePart(engine, part, b, up ? b.size / up->size : b.size);
      parts.push_back(&part);
    }
    return root;
  };
}

}  // namespace kelvora::content
