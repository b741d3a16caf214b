/*
 * Turns a pair of GLSL sources into a linked program and owns its GL name. The constructor
 * compiles both stages, links them and throws with the driver's log on failure, releasing the GL
 * objects made so far. Moving hands over the name together with the cached locations, which are
 * valid for that program alone.
 */
#include "engine/render/gl_program.h"

#include <string>
#include <utility>

namespace kelvora {

namespace {

GLuint compile(std::string_view label, GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw RenderError(std::string(label) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(std::string_view label, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(label, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  // No object owns the vertex shader yet, so it must be deleted by hand if the fragment stage
  // throws.
  try {
    fs = compile(label, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL keeps an attached shader alive until its program goes, so deleting here just gives up our
  // hold on it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    glDeleteProgram(program_);
    program_ = 0;
    throw RenderError(std::string(label) + " program does not link: " + log);
  }
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    // Leaves 0 in the source, so its destructor does not delete the program now held here.
    program_ = std::exchange(other.program_, 0);
    uniforms_ = std::move(other.uniforms_);
  }
  return *this;
}

// A result of -1 is cached too, so an absent name is asked of the driver once.
GLint GlProgram::uniform(const char* name) {
  auto it = uniforms_.find(std::string_view(name));
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace kelvora
