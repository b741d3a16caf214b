/*
 * Keeps shader values that are set by id and read by name. One table shared by the whole process
 * turns names into small integer ids, and each ShaderGlobals stores its values in an array indexed
 * by them. The mutex guards that table alone, not the values.
 */
#include "engine/render/shader_globals.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

namespace kelvora {

namespace {

struct IdTable {
  std::mutex mutex;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};

IdTable& idTable() {
  static IdTable table;
  return table;
}

}  // namespace

int ShaderGlobals::propertyId(std::string_view name) {
  IdTable& t = idTable();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The id is the name's index in `names`: with two names registered, the next gets 2. Entries
  // must therefore never be removed or reordered.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& ShaderGlobals::propertyName(int id) {
  IdTable& t = idTable();
  std::lock_guard lock(t.mutex);
  static const std::string none;
  return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : none;
}

void ShaderGlobals::setVector(int id, glm::vec4 value) {
  if (id < 0) return;
  // Grows just far enough: id 5 with two slots makes six.
  if (static_cast<size_t>(id) >= values_.size()) values_.resize(static_cast<size_t>(id) + 1);
  values_[static_cast<size_t>(id)] = value;
}

void ShaderGlobals::setFloat(int id, float value) {
  if (id < 0) return;
  if (static_cast<size_t>(id) >= values_.size()) values_.resize(static_cast<size_t>(id) + 1);
  values_[static_cast<size_t>(id)] = value;
}

// Asking for an unknown name registers it too, then yields null. The pointer holds only until a
// setter grows values_.
const ShaderGlobals::Value* ShaderGlobals::value(std::string_view name) const {
  const size_t id = static_cast<size_t>(propertyId(name));
  if (id >= values_.size() || std::holds_alternative<std::monostate>(values_[id])) return nullptr;
  return &values_[id];
}

glm::vec4 ShaderGlobals::getVector(std::string_view name, glm::vec4 fallback) const {
  const Value* v = value(name);
  if (!v) return fallback;
  // A float 0.5 reads as (0.5, 0, 0, 0).
  if (auto* f = std::get_if<float>(v)) return {*f, 0, 0, 0};
  return std::get<glm::vec4>(*v);
}

float ShaderGlobals::getFloat(std::string_view name, float fallback) const {
  const Value* v = value(name);
  if (!v) return fallback;
  if (auto* f = std::get_if<float>(v)) return *f;
  return std::get<glm::vec4>(*v).x;
}

bool ShaderGlobals::has(std::string_view name) const { return value(name) != nullptr; }

nlohmann::json ShaderGlobals::dump() const {
  nlohmann::json out = nlohmann::json::object();
  for (size_t id = 0; id < values_.size(); ++id) {
    const Value& v = values_[id];
    const std::string& name = propertyName(static_cast<int>(id));
    // Unset slots match neither branch and are left out.
    if (auto* f = std::get_if<float>(&v)) out[name] = *f;
    else if (auto* g = std::get_if<glm::vec4>(&v)) out[name] = {g->x, g->y, g->z, g->w};
  }
  return out;
}

}  // namespace kelvora
