#pragma once
// Material: how a surface looks, shared by reference. Every renderer that holds the same
// std::shared_ptr<Material> changes together when one of its values changes.
//
// Named values follow the shader's parameter names: "_Color" is the main colour and
// "_EmissionColor" the glow added on top (emission may exceed 1 for a brighter glow); other
// names are kept as floats or vectors. The world shader reads these:
//   "_EdgeGlow"     brightness of the neon outline along face edges (default 0.35; 0 turns it off)
//   "_Shininess"    strength of the specular highlight (default 0.25)
//   "_Glow"         glow in the main colour, as a multiple of it (default 0): unlike
//                   "_EmissionColor" it follows the colour whenever the colour changes
//   "_TopGlow"      extra glow in the main colour on faces that point up (default 0)
//   "_Rim"          strength of the light's rim light on this surface (default 0.3)
//   "_Pattern"      a pattern in world space (default 0, none): 1 lines across and along the
//                   up faces (a floor), 2 diagonal stripes on the side faces (hazard), 3 lit
//                   windows on the side faces, 4 square cells of lines on the up faces (a grid)
//   "_PatternScale" world units per repeat of the pattern (default 1)
//   "_PatternColor" (vector) colour of the lines, dark stripes or windows; w its strength
//   "_Fog"          how much the camera's distance fog applies (default 1; 0 for a sun that
//                   must stay bright on the horizon)
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace kelvora {

class Material {
 public:
  explicit Material(std::string name = {}, Color mainColor = {1, 1, 1, 1}, Color emissionColor = {0, 0, 0, 1})
      : color(mainColor), emission(emissionColor), name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  Color color;     // "_Color"
  Color emission;  // "_EmissionColor"
  // Blended over what is behind (by color.a), drawn after every opaque object, far to near.
  bool transparent = false;
  // Bent like the rest of the world by the game's bend (WorldShader).
  bool curved = true;
  // Shaded by the light; unlit surfaces show their colour as it is.
  bool lit = true;

  // "_Color" and "_EmissionColor" reach the fields above; other names a vector property.
  void setColor(std::string_view property, Color c);
  Color getColor(std::string_view property) const;
  void setFloat(std::string_view property, float value);
  float getFloat(std::string_view property, float fallback = 0.0f) const;
  void setVector(std::string_view property, glm::vec4 value);
  glm::vec4 getVector(std::string_view property, glm::vec4 fallback = glm::vec4(0.0f)) const;
  bool hasProperty(std::string_view property) const;

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return vectors_; }

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> vectors_;
};

}  // namespace kelvora
