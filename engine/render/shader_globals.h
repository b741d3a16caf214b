#pragma once
// ShaderGlobals: global shader parameters by name, a service (engine.service<ShaderGlobals>()).
// The game sets floats and vectors; the renderer hands each one, every frame, to the world and
// particle shaders' uniform of the same name (GlobalUniforms), so shader code the game
// supplies (WorldShader) reads them. Names can be turned into ids once (propertyId) so
// per-frame writes skip the string lookup. The dump's "shaderGlobals" section lists every
// value set.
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

  // Calls f(id, value) for every parameter set, in id order; a float comes as (f, 0, 0, 0).
  template <class F>
  void forEachSet(F&& f) const {
    for (size_t id = 0; id < values_.size(); ++id) {
      if (const float* x = std::get_if<float>(&values_[id])) f(static_cast<int>(id), glm::vec4(*x, 0, 0, 0));
      else if (const glm::vec4* v = std::get_if<glm::vec4>(&values_[id])) f(static_cast<int>(id), *v);
    }
  }

  // {"name": [x, y, z, w] for a vector, "name": f for a float, ...}
  nlohmann::json dump() const;

 private:
  using Value = std::variant<std::monostate, float, glm::vec4>;
  const Value* value(std::string_view name) const;
  std::vector<Value> values_;  // by property id
};

}  // namespace kelvora
