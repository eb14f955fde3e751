/*
 * Creates GL buffers and vertex arrays on first use, and again when the context generation has
 * changed, since ids from an old context mean nothing in a new one. Destructors delete only ids of
 * the current generation.
 */
#include "engine/render/gl_buffer.hpp"

#include <cstdint>

namespace engine::gl {

Buffer::~Buffer() {
  if (_id && HasContext() && _generation == ContextGeneration()) glDeleteBuffers(1, &_id);
}

void Buffer::Create() {
  if (_id && _generation == ContextGeneration()) return;
  glGenBuffers(1, &_id);
  _generation = ContextGeneration();
  _size = 0;
}

void Buffer::Upload(const void* data, size_t bytes, GLenum usage) {
  if (!HasContext()) return;
  Create();
  glBindBuffer(_target, _id);
  // Static data gets storage of exactly its size. Otherwise the larger storage is kept: after 100
  // bytes, a streamed 40 re-specifies 100 and fills the first 40, leaving the rest undefined.
  if (bytes > _size || usage == GL_STATIC_DRAW) {
    glBufferData(_target, static_cast<GLsizeiptr>(bytes), data, usage);
    _size = bytes;
  } else {
    // Orphan the old storage, then fill the fresh one.
    glBufferData(_target, static_cast<GLsizeiptr>(_size), nullptr, usage);
    if (bytes) glBufferSubData(_target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
}

void Buffer::Bind() const { glBindBuffer(_target, _id); }

VertexArray::~VertexArray() {
  if (_id && HasContext() && _generation == ContextGeneration()) glDeleteVertexArrays(1, &_id);
}

void VertexArray::Bind() {
  if (!HasContext()) return;
  if (!_id || _generation != ContextGeneration()) {
    // A new array holds no attributes; the caller has to describe them again.
    glGenVertexArrays(1, &_id);
    _generation = ContextGeneration();
  }
  glBindVertexArray(_id);
}

// The settings go into the bound vertex array, together with the buffer bound at this moment, so
// bind both first.
void FloatAttribute(GLuint index, int components, size_t stride, size_t offset, GLuint divisor, bool normalized,
                    GLenum type) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
  glVertexAttribDivisor(index, divisor);
}

}  // namespace engine::gl
