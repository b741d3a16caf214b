/*
 * Copies the set shader globals into one program's uniforms. upload() walks the globals and asks
 * slot() for each one's location and type, which are queried on first sight and then kept by id,
 * so repeated uploads skip the name lookups.
 */
#include "engine/render/global_uniforms.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_globals.h"

namespace kelvora {

// The returned reference lasts until a later call grows slots_, so upload() uses it before asking
// for the next.
const GlobalUniforms::Slot& GlobalUniforms::slot(int id) {
  if (static_cast<size_t>(id) >= slots_.size()) slots_.resize(static_cast<size_t>(id) + 1);
  Slot& s = slots_[static_cast<size_t>(id)];
  if (s.resolved) return s;
  // Set before the lookup, so a name the program lacks is remembered with location -1 and not
  // searched again.
  s.resolved = true;
  const std::string& name = ShaderGlobals::propertyName(id);
  s.location = glGetUniformLocation(program_, name.c_str());
  if (s.location < 0) return s;
  // The declared type, from the program's list of active uniforms.
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  for (GLuint i = 0; i < static_cast<GLuint>(count); ++i) {
    char found[128];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_, i, sizeof found, nullptr, &size, &type, found);
    if (name == found) {
      s.type = type;
      break;
    }
  }
  return s;
}

void GlobalUniforms::upload(const ShaderGlobals& globals) {
  globals.forEachSet([this](int id, const glm::vec4& v) {
    const Slot& s = slot(id);
    if (s.location < 0) return;
    switch (s.type) {
      case GL_FLOAT: glUniform1f(s.location, v.x); break;
      case GL_FLOAT_VEC2: glUniform2f(s.location, v.x, v.y); break;
      case GL_FLOAT_VEC3: glUniform3f(s.location, v.x, v.y, v.z); break;
      case GL_FLOAT_VEC4: glUniform4fv(s.location, 1, glm::value_ptr(v)); break;
      default: break;  // not a float type: globals hold floats and vectors only
    }
  });
}

}  // namespace kelvora
