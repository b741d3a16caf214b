#pragma once
// ShaderGlobals: global shader parameters by name, a service (engine.service<ShaderGlobals>()).
// Every world material reads them each frame; the curved world writes "_Curvature" (a vec4)
// and "_Distance" (a float). Names can be turned into ids once (propertyId) so per-frame
// writes skip the string lookup. The dump's "shaderGlobals" section lists every value set.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace kelvora {

class ShaderGlobals {
 public:
  // The same id for the same name, for the whole process.
  static int propertyId(std::string_view name);
  static const std::string& propertyName(int id);

  void setVector(std::string_view name, glm::vec4 value) { setVector(propertyId(name), value); }
  void setFloat(std::string_view name, float value) { setFloat(propertyId(name), value); }
  void setVector(int id, glm::vec4 value);
  void setFloat(int id, float value);

  // The value set last (a float reads as (f, 0, 0, 0) and a vector's x as its float);
  // `fallback` when never set.
  glm::vec4 getVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  float getFloat(std::string_view name, float fallback = 0.0f) const;
  bool has(std::string_view name) const;

  // {"_Curvature": [x, y, z, w], "_Distance": f, ...}
  nlohmann::json dump() const;

 private:
  using Value = std::variant<std::monostate, float, glm::vec4>;
  const Value* value(std::string_view name) const;
  std::vector<Value> values_;  // by property id
};

}  // namespace kelvora
