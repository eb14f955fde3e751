#pragma once
// A linked GLSL ES 3.00 program with cached uniform locations. Reusable by every pass that draws
// (3D batches, lines, 2D quads of the user interface).
//
//   gl::Program p;
//   if (!p.Build(kVertexSource, kFragmentSource, "sprites")) ... // the error is logged
//   p.Use(); glUniform2f(p.Uniform("uScreenSize"), w, h);
#include <string>
#include <unordered_map>

#include "engine/render/gl.hpp"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; on failure logs the compiler's message with the label and returns false.
  bool Build(const char* vertexSource, const char* fragmentSource, const std::string& label);
  bool IsValid() const { return _id != 0; }
  void Use() const;
  // -1 when the program has no such active uniform (GL ignores writes to -1).
  GLint Uniform(const char* name);
  GLuint Id() const { return _id; }

 private:
  GLuint _id = 0;
  uint32_t _generation = 0;
  std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace engine::gl
