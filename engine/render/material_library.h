#pragma once
// MaterialLibrary: the named shared materials of the game, a service (engine.service<
// MaterialLibrary>()). Scene builders fetch a material by name and hand the same pointer to
// every renderer that should change with it; colour themes change it once for all of them.
// Materials live for the whole process, across scene loads. The dump's "materials" section
// lists every material here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/material.h"

namespace kelvora {

class MaterialLibrary {
 public:
  // The material of that name, created white (no emission) on first use.
  std::shared_ptr<Material> get(std::string_view name);
  // The material of that name, or null.
  std::shared_ptr<Material> find(std::string_view name) const;
  // Creates the material, or sets these colours on the existing one of that name (same pointer).
  std::shared_ptr<Material> add(std::string name, Color color, Color emission = {0, 0, 0, 1});
  const std::vector<std::shared_ptr<Material>>& all() const { return materials_; }

  // [{"name", "color": [r,g,b,a], "emission": [r,g,b,a]}, ...] in creation order.
  nlohmann::json dump() const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace kelvora
