#include "content/tiles/tile_template.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/tiles/tile_parts.h"

namespace kelvora::content {

namespace {

constexpr float kFloorThickness = 0.5f;
constexpr float kCubeSize = 0.9f;
constexpr float kHitHalfWidth = 0.6f;   // a cube counts as met within this of its centre
constexpr float kStripDepth = 0.3f;     // depth (z) of hit, miss and cue strips
constexpr float kStripHeight = 1.2f;

struct Narrow {
  float from, to, left, right;
};

float number(const nlohmann::json& j, const char* key, const std::string& where) {
  if (!j.contains(key) || !j[key].is_number()) throw TileTemplateError(where + ": needs a number \"" + key + "\"");
  return j[key].get<float>();
}

TileBox box(std::string name, std::string tag, glm::vec3 center, glm::vec3 size, bool trigger, bool visible,
            std::string material = {}) {
  return {std::move(name), std::move(tag), center, size, trigger, visible, std::move(material)};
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
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) throw TileTemplateError("cannot read tile template " + where);
  std::stringstream text;
  text << in.rdbuf();
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw TileTemplateError(where + ": not a JSON object");

  TileTemplateData t;
  t.name = j.value("name", file.stem().string());
  t.about = j.value("about", "");
  t.length = j.contains("length") ? number(j, "length", where) : 30.0f;
  if (t.length <= 0) throw TileTemplateError(where + ": length must be positive");
  auto list = [&](const char* key) {
    if (!j.contains(key)) return nlohmann::json::array();
    if (!j[key].is_array()) throw TileTemplateError(where + ": \"" + key + "\" must be a list");
    return j[key];
  };
  auto inTrack = [&](float z, const std::string& what) {
    if (z < 0 || z > t.length) throw TileTemplateError(where + ": " + what + " z " + std::to_string(z) + " is off the tile");
  };

  std::vector<Narrow> narrows;
  for (auto& n : list("narrow")) {
    Narrow s{number(n, "from", where), number(n, "to", where), number(n, "left", where), number(n, "right", where)};
    if (!(s.from < s.to) || !(s.left < s.right) || s.left < -kTrackHalfWidth || s.right > kTrackHalfWidth)
      throw TileTemplateError(where + ": a narrow stretch needs from < to and -2.5 <= left < right <= 2.5");
    inTrack(s.from, "narrow");
    inTrack(s.to, "narrow");
    narrows.push_back(s);
  }
  addFloor(t, narrows);

  int i = 0;
  for (auto& h : list("hurdles")) {
    const float a = number(h, "from", where), b = number(h, "to", where), z = number(h, "z", where);
    inTrack(z, "hurdle");
    if (!(a < b)) throw TileTemplateError(where + ": a hurdle needs from < to");
    t.boxes.push_back(box("Hurdle" + std::to_string(i++), "Stop", {(a + b) / 2, 0.5f, z}, {b - a, 1.0f, kStripDepth},
                          true, true, "Hurdle"));
  }
  i = 0;
  for (auto& c : list("cubes")) {
    const float x = number(c, "x", where), z = number(c, "z", where);
    inTrack(z, "cube");
    if (std::abs(x) > kTrackHalfWidth - kCubeSize / 2) throw TileTemplateError(where + ": a cube stands off the track");
    const std::string n = std::to_string(i++);
    t.boxes.push_back(box("Cube" + n, "Obstacle", {x, kCubeSize / 2, z}, glm::vec3(kCubeSize), true, true, "Cube"));
    const float stripZ = z - kCubeSize / 2 - kStripDepth / 2;
    const float lo = x - kHitHalfWidth, hi = x + kHitHalfWidth;
    t.boxes.push_back(box("Hit" + n, "Combo_1", {x, kStripHeight / 2, stripZ}, {hi - lo, kStripHeight, kStripDepth}, true,
                          false));
    if (lo > -kTrackHalfWidth)
      t.boxes.push_back(box("MissL" + n, "Missed", {(lo - kTrackHalfWidth) / 2, kStripHeight / 2, stripZ},
                            {lo + kTrackHalfWidth, kStripHeight, kStripDepth}, true, false));
    if (hi < kTrackHalfWidth)
      t.boxes.push_back(box("MissR" + n, "Missed", {(hi + kTrackHalfWidth) / 2, kStripHeight / 2, stripZ},
                            {kTrackHalfWidth - hi, kStripHeight, kStripDepth}, true, false));
  }
  i = 0;
  static const std::vector<std::string> kCues = {"Anim_Kick", "Anim_Kick2", "Anim_Kick3", "Anim_Kick4", "Punch_1"};
  for (auto& c : list("cues")) {
    const std::string tag = c.value("tag", "");
    if (std::find(kCues.begin(), kCues.end(), tag) == kCues.end())
      throw TileTemplateError(where + ": unknown cue \"" + tag + "\"");
    const float z = number(c, "z", where);
    inTrack(z, "cue");
    t.boxes.push_back(box("Cue" + std::to_string(i++), tag, {0, kStripHeight / 2, z},
                          {2 * kTrackHalfWidth, kStripHeight, kStripDepth}, true, false));
  }
  return t;
}

std::vector<TileTemplateData> loadTileTemplates(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(KELVORA_SOURCE_DIR) / "content/tiles" : folder;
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
    for (const TileBox& b : data.boxes) {
      Object& part = engine.createObject(b.name, &root);
      part.setTag(b.tag);
      part.setLocalPosition(b.center);
      addTilePart(engine, part, b);
    }
    return root;
  };
}

}  // namespace kelvora::content
