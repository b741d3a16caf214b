/*
 * Keeps one shared material per name in creation order. get() and add() both search through find()
 * before creating, so a name used again yields the same pointer and holders see its changes.
 */
#include "engine/render/material_library.h"

#include <nlohmann/json.hpp>

namespace kelvora {

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  for (const auto& m : materials_)
    if (m->name() == name) return m;
  return nullptr;
}

std::shared_ptr<Material> MaterialLibrary::get(std::string_view name) {
  if (auto m = find(name)) return m;
  materials_.push_back(std::make_shared<Material>(std::string(name)));
  return materials_.back();
}

// On an existing material just the two colours change; its flags and other properties stay as they
// were. Leaving out emission resets the glow to black.
std::shared_ptr<Material> MaterialLibrary::add(std::string name, Color color, Color emission) {
  if (auto m = find(name)) {
    m->color = color;
    m->emission = emission;
    return m;
  }
  materials_.push_back(std::make_shared<Material>(std::move(name), color, emission));
  return materials_.back();
}

nlohmann::json MaterialLibrary::dump() const {
  auto rgba = [](const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); };
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : materials_)
    out.push_back({{"name", m->name()}, {"color", rgba(m->color)}, {"emission", rgba(m->emission)}});
  return out;
}

}  // namespace kelvora
