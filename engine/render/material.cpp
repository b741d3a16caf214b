/*
 * Stores and reads material values by property name. Two colour names go to public fields and the
 * rest to the float and vector maps, which are separate, so one name can hold a value in both.
 */
#include "engine/render/material.h"

namespace kelvora {

void Material::setColor(std::string_view property, Color c) {
  if (property == "_Color") color = c;
  else if (property == "_EmissionColor") emission = c;
  else setVector(property, {c.r, c.g, c.b, c.a});
}

Color Material::getColor(std::string_view property) const {
  if (property == "_Color") return color;
  if (property == "_EmissionColor") return emission;
  // An unset name gives all zeros, alpha included; hasProperty() tells that apart from a stored
  // zero.
  const glm::vec4 v = getVector(property);
  return {v.x, v.y, v.z, v.w};
}

void Material::setFloat(std::string_view property, float value) {
  // The lookup compares the view directly, so a string is built just when a new name is inserted.
  auto it = floats_.find(property);
  if (it != floats_.end()) it->second = value;
  else floats_.emplace(std::string(property), value);
}

float Material::getFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::setVector(std::string_view property, glm::vec4 value) {
  auto it = vectors_.find(property);
  if (it != vectors_.end()) it->second = value;
  else vectors_.emplace(std::string(property), value);
}

glm::vec4 Material::getVector(std::string_view property, glm::vec4 fallback) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? fallback : it->second;
}

// The two colour names count as present even if never set, as their fields exist in each material.
bool Material::hasProperty(std::string_view property) const {
  return property == "_Color" || property == "_EmissionColor" || floats_.count(property) || vectors_.count(property);
}

}  // namespace kelvora
