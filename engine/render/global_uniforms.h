#pragma once
// GlobalUniforms: the shader globals as uniforms of one GL program. Every global the game set
// (ShaderGlobals) is uploaded to the program's uniform of the same name, as the type the
// shader declares (float, vec2, vec3 or vec4); globals the program does not use are skipped.
// A name is looked up in the program once, the first time its global is seen; each upload
// after that walks the globals by id. Needs the program current while uploading.
#include <vector>

#include <epoxy/gl.h>

namespace kelvora {

class ShaderGlobals;

class GlobalUniforms {
 public:
  explicit GlobalUniforms(GLuint program = 0) : program_(program) {}
  void upload(const ShaderGlobals& globals);

 private:
  struct Slot {
    bool resolved = false;
    GLint location = -1;
    GLenum type = 0;
  };
  const Slot& slot(int id);

  GLuint program_;
  std::vector<Slot> slots_;  // by property id
};

}  // namespace kelvora
