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
  // Looked up by the caller's text without making a string of it (a frame allocates nothing).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace kelvora
