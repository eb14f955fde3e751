/*
 * Builds a GLSL program from two sources and caches its uniform locations. Build compiles both
 * stages, links them and only then replaces the program held so far, so a failed rebuild leaves
 * the old one in use. Build must succeed before Use and Uniform are of use.
 */
#include "engine/render/gl_shader.hpp"

#include <vector>

#include "engine/core/log.hpp"

namespace engine::gl {
namespace {
GLuint CompileStage(GLenum stage, const char* source, const std::string& label) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the final zero; at least one zero byte keeps an empty log a
    // valid string.
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, text.data());
    Log::Error("Shader " + label + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Program::~Program() {
  if (_id && HasContext() && _generation == ContextGeneration()) glDeleteProgram(_id);
}

bool Program::Build(const char* vertexSource, const char* fragmentSource, const std::string& label) {
  if (!HasContext()) return false;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, label);
  // Skipped when the vertex stage failed, so only the first error is logged.
  GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource, label) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, text.data());
    Log::Error("Shader " + label + " does not link: " + text.data());
    glDeleteProgram(p);
    return false;
  }
  if (_id && _generation == ContextGeneration()) glDeleteProgram(_id);
  _id = p;
  _generation = ContextGeneration();
  // Locations belong to one program, so the old ones must go.
  _uniforms.clear();
  return true;
}

void Program::Use() const { glUseProgram(_id); }

GLint Program::Uniform(const char* name) {
  auto it = _uniforms.find(name);
  if (it != _uniforms.end()) return it->second;
  GLint loc = _id ? glGetUniformLocation(_id, name) : -1;
  // A -1 is cached too, so an absent name is asked for once.
  _uniforms.emplace(name, loc);
  return loc;
}

}  // namespace engine::gl
