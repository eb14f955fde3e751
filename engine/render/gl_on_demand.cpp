// OpenGL ES opened on first use. The desktop build does not link it: these definitions of the GL
// functions the engine calls look each one up in libGLESv2 the first time it is called, and the
// library is opened then, once a window has a context to draw in. A headless run never opens it
// (loading and linking it and the dispatch library it brings took about a quarter of a
// millisecond of every start-up). The browser build links its own and compiles none of this.
//
// Only functions the engine calls are here; calling another is a link error, the sign to add it.
// Nothing calls GL without a context, and SDL made that context through the same library, so a
// library that cannot be opened here is a broken installation: the run stops and says why.
#if !defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* Library() {
  static void* const library = [] {
    void* handle = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      std::fprintf(stderr, "pawtrail: OpenGL ES could not be opened: %s\n", why ? why : "unknown reason");
      std::abort();
    }
    return handle;
  }();
  return library;
}

template <class F>
F Find(const char* name) {
  void* function = dlsym(Library(), name);
  if (!function) {
    std::fprintf(stderr, "pawtrail: OpenGL ES has no %s\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(function);
}

}  // namespace

// The real function of this name, looked up once.
#define PAWTRAIL_GL_REAL(name) static const auto real = Find<decltype(&name)>(#name)

extern "C" {

void GL_APIENTRY glActiveTexture(GLenum texture) {
  PAWTRAIL_GL_REAL(glActiveTexture);
  return real(texture);
}

void GL_APIENTRY glAttachShader(GLuint program, GLuint shader) {
  PAWTRAIL_GL_REAL(glAttachShader);
  return real(program, shader);
}

void GL_APIENTRY glBindBuffer(GLenum target, GLuint buffer) {
  PAWTRAIL_GL_REAL(glBindBuffer);
  return real(target, buffer);
}

void GL_APIENTRY glBindFramebuffer(GLenum target, GLuint framebuffer) {
  PAWTRAIL_GL_REAL(glBindFramebuffer);
  return real(target, framebuffer);
}

void GL_APIENTRY glBindRenderbuffer(GLenum target, GLuint renderbuffer) {
  PAWTRAIL_GL_REAL(glBindRenderbuffer);
  return real(target, renderbuffer);
}

void GL_APIENTRY glBindTexture(GLenum target, GLuint texture) {
  PAWTRAIL_GL_REAL(glBindTexture);
  return real(target, texture);
}

void GL_APIENTRY glBindVertexArray(GLuint array) {
  PAWTRAIL_GL_REAL(glBindVertexArray);
  return real(array);
}

void GL_APIENTRY glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) {
  PAWTRAIL_GL_REAL(glBlendFuncSeparate);
  return real(sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha);
}

void GL_APIENTRY glBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) {
  PAWTRAIL_GL_REAL(glBlitFramebuffer);
  return real(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

void GL_APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  PAWTRAIL_GL_REAL(glBufferData);
  return real(target, size, data, usage);
}

void GL_APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  PAWTRAIL_GL_REAL(glBufferSubData);
  return real(target, offset, size, data);
}

GLenum GL_APIENTRY glCheckFramebufferStatus(GLenum target) {
  PAWTRAIL_GL_REAL(glCheckFramebufferStatus);
  return real(target);
}

void GL_APIENTRY glClear(GLbitfield mask) {
  PAWTRAIL_GL_REAL(glClear);
  return real(mask);
}

void GL_APIENTRY glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  PAWTRAIL_GL_REAL(glClearColor);
  return real(red, green, blue, alpha);
}

void GL_APIENTRY glCompileShader(GLuint shader) {
  PAWTRAIL_GL_REAL(glCompileShader);
  return real(shader);
}

GLuint GL_APIENTRY glCreateProgram() {
  PAWTRAIL_GL_REAL(glCreateProgram);
  return real();
}

GLuint GL_APIENTRY glCreateShader(GLenum type) {
  PAWTRAIL_GL_REAL(glCreateShader);
  return real(type);
}

void GL_APIENTRY glCullFace(GLenum mode) {
  PAWTRAIL_GL_REAL(glCullFace);
  return real(mode);
}

void GL_APIENTRY glDeleteBuffers(GLsizei n, const GLuint* buffers) {
  PAWTRAIL_GL_REAL(glDeleteBuffers);
  return real(n, buffers);
}

void GL_APIENTRY glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) {
  PAWTRAIL_GL_REAL(glDeleteFramebuffers);
  return real(n, framebuffers);
}

void GL_APIENTRY glDeleteProgram(GLuint program) {
  PAWTRAIL_GL_REAL(glDeleteProgram);
  return real(program);
}

void GL_APIENTRY glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) {
  PAWTRAIL_GL_REAL(glDeleteRenderbuffers);
  return real(n, renderbuffers);
}

void GL_APIENTRY glDeleteShader(GLuint shader) {
  PAWTRAIL_GL_REAL(glDeleteShader);
  return real(shader);
}

void GL_APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
  PAWTRAIL_GL_REAL(glDeleteTextures);
  return real(n, textures);
}

void GL_APIENTRY glDeleteVertexArrays(GLsizei n, const GLuint* arrays) {
  PAWTRAIL_GL_REAL(glDeleteVertexArrays);
  return real(n, arrays);
}

void GL_APIENTRY glDepthFunc(GLenum func) {
  PAWTRAIL_GL_REAL(glDepthFunc);
  return real(func);
}

void GL_APIENTRY glDepthMask(GLboolean flag) {
  PAWTRAIL_GL_REAL(glDepthMask);
  return real(flag);
}

void GL_APIENTRY glDisable(GLenum cap) {
  PAWTRAIL_GL_REAL(glDisable);
  return real(cap);
}

void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  PAWTRAIL_GL_REAL(glDrawArrays);
  return real(mode, first, count);
}

void GL_APIENTRY glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instancecount) {
  PAWTRAIL_GL_REAL(glDrawArraysInstanced);
  return real(mode, first, count, instancecount);
}

void GL_APIENTRY glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount) {
  PAWTRAIL_GL_REAL(glDrawElementsInstanced);
  return real(mode, count, type, indices, instancecount);
}

void GL_APIENTRY glEnable(GLenum cap) {
  PAWTRAIL_GL_REAL(glEnable);
  return real(cap);
}

void GL_APIENTRY glEnableVertexAttribArray(GLuint index) {
  PAWTRAIL_GL_REAL(glEnableVertexAttribArray);
  return real(index);
}

void GL_APIENTRY glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer) {
  PAWTRAIL_GL_REAL(glFramebufferRenderbuffer);
  return real(target, attachment, renderbuffertarget, renderbuffer);
}

void GL_APIENTRY glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
  PAWTRAIL_GL_REAL(glFramebufferTexture2D);
  return real(target, attachment, textarget, texture, level);
}

void GL_APIENTRY glFrontFace(GLenum mode) {
  PAWTRAIL_GL_REAL(glFrontFace);
  return real(mode);
}

void GL_APIENTRY glGenBuffers(GLsizei n, GLuint* buffers) {
  PAWTRAIL_GL_REAL(glGenBuffers);
  return real(n, buffers);
}

void GL_APIENTRY glGenFramebuffers(GLsizei n, GLuint* framebuffers) {
  PAWTRAIL_GL_REAL(glGenFramebuffers);
  return real(n, framebuffers);
}

void GL_APIENTRY glGenRenderbuffers(GLsizei n, GLuint* renderbuffers) {
  PAWTRAIL_GL_REAL(glGenRenderbuffers);
  return real(n, renderbuffers);
}

void GL_APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
  PAWTRAIL_GL_REAL(glGenTextures);
  return real(n, textures);
}

void GL_APIENTRY glGenVertexArrays(GLsizei n, GLuint* arrays) {
  PAWTRAIL_GL_REAL(glGenVertexArrays);
  return real(n, arrays);
}

GLenum GL_APIENTRY glGetError() {
  PAWTRAIL_GL_REAL(glGetError);
  return real();
}

void GL_APIENTRY glGetIntegerv(GLenum pname, GLint* data) {
  PAWTRAIL_GL_REAL(glGetIntegerv);
  return real(pname, data);
}

void GL_APIENTRY glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
  PAWTRAIL_GL_REAL(glGetProgramInfoLog);
  return real(program, bufSize, length, infoLog);
}

void GL_APIENTRY glGetProgramiv(GLuint program, GLenum pname, GLint* params) {
  PAWTRAIL_GL_REAL(glGetProgramiv);
  return real(program, pname, params);
}

void GL_APIENTRY glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
  PAWTRAIL_GL_REAL(glGetShaderInfoLog);
  return real(shader, bufSize, length, infoLog);
}

void GL_APIENTRY glGetShaderiv(GLuint shader, GLenum pname, GLint* params) {
  PAWTRAIL_GL_REAL(glGetShaderiv);
  return real(shader, pname, params);
}

GLint GL_APIENTRY glGetUniformLocation(GLuint program, const GLchar* name) {
  PAWTRAIL_GL_REAL(glGetUniformLocation);
  return real(program, name);
}

void GL_APIENTRY glLinkProgram(GLuint program) {
  PAWTRAIL_GL_REAL(glLinkProgram);
  return real(program);
}

void GL_APIENTRY glPixelStorei(GLenum pname, GLint param) {
  PAWTRAIL_GL_REAL(glPixelStorei);
  return real(pname, param);
}

void GL_APIENTRY glPolygonOffset(GLfloat factor, GLfloat units) {
  PAWTRAIL_GL_REAL(glPolygonOffset);
  return real(factor, units);
}

void GL_APIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
  PAWTRAIL_GL_REAL(glReadPixels);
  return real(x, y, width, height, format, type, pixels);
}

void GL_APIENTRY glRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) {
  PAWTRAIL_GL_REAL(glRenderbufferStorage);
  return real(target, internalformat, width, height);
}

void GL_APIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  PAWTRAIL_GL_REAL(glScissor);
  return real(x, y, width, height);
}

void GL_APIENTRY glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) {
  PAWTRAIL_GL_REAL(glShaderSource);
  return real(shader, count, string, length);
}

void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels) {
  PAWTRAIL_GL_REAL(glTexImage2D);
  return real(target, level, internalformat, width, height, border, format, type, pixels);
}

void GL_APIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) {
  PAWTRAIL_GL_REAL(glTexParameteri);
  return real(target, pname, param);
}

void GL_APIENTRY glUniform1f(GLint location, GLfloat v0) {
  PAWTRAIL_GL_REAL(glUniform1f);
  return real(location, v0);
}

void GL_APIENTRY glUniform1i(GLint location, GLint v0) {
  PAWTRAIL_GL_REAL(glUniform1i);
  return real(location, v0);
}

void GL_APIENTRY glUniform2f(GLint location, GLfloat v0, GLfloat v1) {
  PAWTRAIL_GL_REAL(glUniform2f);
  return real(location, v0, v1);
}

void GL_APIENTRY glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) {
  PAWTRAIL_GL_REAL(glUniform3f);
  return real(location, v0, v1, v2);
}

void GL_APIENTRY glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) {
  PAWTRAIL_GL_REAL(glUniform4f);
  return real(location, v0, v1, v2, v3);
}

void GL_APIENTRY glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
  PAWTRAIL_GL_REAL(glUniformMatrix4fv);
  return real(location, count, transpose, value);
}

void GL_APIENTRY glUseProgram(GLuint program) {
  PAWTRAIL_GL_REAL(glUseProgram);
  return real(program);
}

void GL_APIENTRY glVertexAttribDivisor(GLuint index, GLuint divisor) {
  PAWTRAIL_GL_REAL(glVertexAttribDivisor);
  return real(index, divisor);
}

void GL_APIENTRY glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer) {
  PAWTRAIL_GL_REAL(glVertexAttribPointer);
  return real(index, size, type, normalized, stride, pointer);
}

void GL_APIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  PAWTRAIL_GL_REAL(glViewport);
  return real(x, y, width, height);
}

}  // extern "C"

#endif
