#pragma once
// GlProgram: a linked GLSL program with its uniform locations looked up once by name.
// Needs a current GL context for its whole life.
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace kelvora {

// A shader that does not compile or link, or GL state the renderer cannot work with.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GlProgram {
 public:
  GlProgram() = default;
  // Compiles and links; throws RenderError with the driver's log, naming `label`.
  GlProgram(std::string_view label, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return program_; }
  void use() const { glUseProgram(program_); }
  // -1 when the program has no such active uniform (setting it is then a no-op).
  GLint uniform(const char* name);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace kelvora
