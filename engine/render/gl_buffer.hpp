#pragma once
// Owning wrappers for GL buffers and vertex arrays. A Buffer grows to the largest size asked of
// it and re-specifies its storage on each upload, so the driver never stalls on a buffer the GPU
// still reads (streamed instance data, line strips, user-interface quads).
#include <cstddef>

#include "engine/render/gl.hpp"

namespace engine::gl {

class Buffer {
 public:
  explicit Buffer(GLenum target = GL_ARRAY_BUFFER) : _target(target) {}
  ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // Binds and replaces the contents. `usage`: GL_STATIC_DRAW for meshes, GL_STREAM_DRAW per frame.
  void Upload(const void* data, size_t bytes, GLenum usage = GL_STREAM_DRAW);
  void Bind() const;
  GLuint Id() const { return _id; }
  size_t Size() const { return _size; }

 private:
  void Create();
  GLenum _target;
  GLuint _id = 0;
  uint32_t _generation = 0;
  size_t _size = 0;
};

class VertexArray {
 public:
  VertexArray() = default;
  ~VertexArray();
  VertexArray(const VertexArray&) = delete;
  VertexArray& operator=(const VertexArray&) = delete;
  // Creates on first use.
  void Bind();
  GLuint Id() const { return _id; }

 private:
  GLuint _id = 0;
  uint32_t _generation = 0;
};

// Float attribute `index` read from the bound GL_ARRAY_BUFFER; `divisor` 1 for per-instance data.
void FloatAttribute(GLuint index, int components, size_t stride, size_t offset, GLuint divisor = 0,
                    bool normalized = false, GLenum type = GL_FLOAT);

}  // namespace engine::gl
