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

// Gives the one handle that every lookup in Find goes through. The forwarders below reach it only
// through their first call, so a process that never calls GL never gets here. It returns a usable
// handle or does not return at all, which is why Find does not test the result.
void* Library() {
  // A function-local static is initialised once, even if several threads arrive together: the
  // others wait for the lambda to finish. Later calls only read the stored handle, so the library
  // is not opened again for each function looked up.
  static void* const library = [] {
    // RTLD_NOW resolves the library's undefined functions before dlopen returns, so an unusable
    // library fails here, with a message, and not in the middle of some later GL call. RTLD_LOCAL
    // keeps its symbols from being used to resolve libraries loaded afterwards. If the process has
    // this library loaded already, dlopen returns a handle to that same copy, so the calls act on
    // the context made through it.
    void* handle = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // dlerror returns the text of the latest failure and clears it, so it is read once and kept.
      // It can return null, and printing null with %s is undefined, hence the fallback text.
      const char* why = dlerror();
      std::fprintf(stderr, "pawtrail: OpenGL ES could not be opened: %s\n", why ? why : "unknown reason");
      // Stops here because a forwarder has no way to report failure: most of them return void, and
      // their callers expect the GL call to have happened.
      std::abort();
    }
    // The handle is never closed. Each forwarder keeps a pointer into the library for the rest of
    // the run, and closing it could leave those pointers aimed at unloaded code.
    return handle;
  }();
  return library;
}

// Looks up one GL function and returns it as a pointer of type F. The macro below passes
// decltype(&name), the type under which gl3.h declares the function, so the pointer's signature
// and calling convention follow the header and are not written out a second time. The name comes
// from the same macro argument turned into a string, so the type and the symbol looked up cannot
// drift apart.
template <class F>
F Find(const char* name) {
  // Searching through the library's own handle matters: the program defines functions with these
  // very names, and a search of the global scope could find the forwarder itself, which would then
  // call itself without end. With a handle, dlsym looks only in that library and the libraries it
  // depends on.
  void* function = dlsym(Library(), name);
  // A missing function is noticed at its first call, not when the library opens, so a rarely used
  // one can stop the run late. The message names it; going on would mean a call through a null
  // pointer.
  if (!function) {
    std::fprintf(stderr, "pawtrail: OpenGL ES has no %s\n", name);
    std::abort();
  }
  // dlsym returns every symbol as void*. Turning that into a function pointer is only
  // conditionally supported in C++, but POSIX systems, where dlsym comes from, require it to work.
  return reinterpret_cast<F>(function);
}

}  // namespace

// The real function of this name, looked up once.
#define PAWTRAIL_GL_REAL(name) static const auto real = Find<decltype(&name)>(#name)
// The GL function `name`, returning R and taking `params`, as a call of the real one with `args`.
#define PAWTRAIL_GL_FORWARD(R, name, params, args) \
  R GL_APIENTRY name params {                     \
    PAWTRAIL_GL_REAL(name);                       \
    return real args;                             \
  }

extern "C" {

// Each entry defines the GL function itself, so engine code calls it as usual. The first
// glActiveTexture(unit) runs Find, which opens the library if need be, stores the pointer in
// `real` and calls real(unit); later calls go straight to the stored pointer. To add an entry,
// copy the signature from gl3.h, since a definition that differs from the declaration does not
// compile, and list the arguments in parameter order: two swapped arguments of the same type would
// compile unnoticed. The parentheses around both lists keep their commas inside one macro
// argument. Returning a void call from a void function is valid C++.
PAWTRAIL_GL_FORWARD(void, glActiveTexture, (GLenum texture), (texture))
PAWTRAIL_GL_FORWARD(void, glAttachShader, (GLuint program, GLuint shader), (program, shader))
PAWTRAIL_GL_FORWARD(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
PAWTRAIL_GL_FORWARD(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
PAWTRAIL_GL_FORWARD(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
PAWTRAIL_GL_FORWARD(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
PAWTRAIL_GL_FORWARD(void, glBindVertexArray, (GLuint array), (array))
PAWTRAIL_GL_FORWARD(void, glBlendFuncSeparate,
                    (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha),
                    (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha))
PAWTRAIL_GL_FORWARD(void, glBlitFramebuffer,
                    (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0,
                     GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter),
                    (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter))
PAWTRAIL_GL_FORWARD(void, glBufferData,
                    (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                    (target, size, data, usage))
PAWTRAIL_GL_FORWARD(void, glBufferSubData,
                    (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
                    (target, offset, size, data))
PAWTRAIL_GL_FORWARD(GLenum, glCheckFramebufferStatus, (GLenum target), (target))
PAWTRAIL_GL_FORWARD(void, glClear, (GLbitfield mask), (mask))
PAWTRAIL_GL_FORWARD(void, glClearColor,
                    (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),
                    (red, green, blue, alpha))
PAWTRAIL_GL_FORWARD(void, glCompileShader, (GLuint shader), (shader))
PAWTRAIL_GL_FORWARD(GLuint, glCreateProgram, (), ())
PAWTRAIL_GL_FORWARD(GLuint, glCreateShader, (GLenum type), (type))
PAWTRAIL_GL_FORWARD(void, glCullFace, (GLenum mode), (mode))
PAWTRAIL_GL_FORWARD(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
PAWTRAIL_GL_FORWARD(void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
PAWTRAIL_GL_FORWARD(void, glDeleteProgram, (GLuint program), (program))
PAWTRAIL_GL_FORWARD(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
PAWTRAIL_GL_FORWARD(void, glDeleteShader, (GLuint shader), (shader))
PAWTRAIL_GL_FORWARD(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
PAWTRAIL_GL_FORWARD(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
PAWTRAIL_GL_FORWARD(void, glDepthFunc, (GLenum func), (func))
PAWTRAIL_GL_FORWARD(void, glDepthMask, (GLboolean flag), (flag))
PAWTRAIL_GL_FORWARD(void, glDisable, (GLenum cap), (cap))
PAWTRAIL_GL_FORWARD(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
PAWTRAIL_GL_FORWARD(void, glDrawArraysInstanced,
                    (GLenum mode, GLint first, GLsizei count, GLsizei instancecount),
                    (mode, first, count, instancecount))
PAWTRAIL_GL_FORWARD(void, glDrawElementsInstanced,
                    (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount),
                    (mode, count, type, indices, instancecount))
PAWTRAIL_GL_FORWARD(void, glEnable, (GLenum cap), (cap))
PAWTRAIL_GL_FORWARD(void, glEnableVertexAttribArray, (GLuint index), (index))
PAWTRAIL_GL_FORWARD(void, glFramebufferRenderbuffer,
                    (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
                    (target, attachment, renderbuffertarget, renderbuffer))
PAWTRAIL_GL_FORWARD(void, glFramebufferTexture2D,
                    (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
                    (target, attachment, textarget, texture, level))
PAWTRAIL_GL_FORWARD(void, glFrontFace, (GLenum mode), (mode))
PAWTRAIL_GL_FORWARD(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
PAWTRAIL_GL_FORWARD(void, glGenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
PAWTRAIL_GL_FORWARD(void, glGenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
PAWTRAIL_GL_FORWARD(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
PAWTRAIL_GL_FORWARD(void, glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
PAWTRAIL_GL_FORWARD(GLenum, glGetError, (), ())
PAWTRAIL_GL_FORWARD(void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
PAWTRAIL_GL_FORWARD(void, glGetProgramInfoLog,
                    (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
                    (program, bufSize, length, infoLog))
PAWTRAIL_GL_FORWARD(void, glGetProgramiv,
                    (GLuint program, GLenum pname, GLint* params),
                    (program, pname, params))
PAWTRAIL_GL_FORWARD(void, glGetShaderInfoLog,
                    (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
                    (shader, bufSize, length, infoLog))
PAWTRAIL_GL_FORWARD(void, glGetShaderiv,
                    (GLuint shader, GLenum pname, GLint* params),
                    (shader, pname, params))
PAWTRAIL_GL_FORWARD(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name))
PAWTRAIL_GL_FORWARD(void, glLinkProgram, (GLuint program), (program))
PAWTRAIL_GL_FORWARD(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
PAWTRAIL_GL_FORWARD(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
PAWTRAIL_GL_FORWARD(void, glReadPixels,
                    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                     void* pixels),
                    (x, y, width, height, format, type, pixels))
PAWTRAIL_GL_FORWARD(void, glRenderbufferStorage,
                    (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
                    (target, internalformat, width, height))
PAWTRAIL_GL_FORWARD(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
PAWTRAIL_GL_FORWARD(void, glShaderSource,
                    (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
                    (shader, count, string, length))
PAWTRAIL_GL_FORWARD(void, glTexImage2D,
                    (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                     GLint border, GLenum format, GLenum type, const void* pixels),
                    (target, level, internalformat, width, height, border, format, type, pixels))
PAWTRAIL_GL_FORWARD(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
PAWTRAIL_GL_FORWARD(void, glUniform1f, (GLint location, GLfloat v0), (location, v0))
PAWTRAIL_GL_FORWARD(void, glUniform1i, (GLint location, GLint v0), (location, v0))
PAWTRAIL_GL_FORWARD(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
PAWTRAIL_GL_FORWARD(void, glUniform3f,
                    (GLint location, GLfloat v0, GLfloat v1, GLfloat v2),
                    (location, v0, v1, v2))
PAWTRAIL_GL_FORWARD(void, glUniform4f,
                    (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3),
                    (location, v0, v1, v2, v3))
PAWTRAIL_GL_FORWARD(void, glUniformMatrix4fv,
                    (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
                    (location, count, transpose, value))
PAWTRAIL_GL_FORWARD(void, glUseProgram, (GLuint program), (program))
PAWTRAIL_GL_FORWARD(void, glVertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor))
PAWTRAIL_GL_FORWARD(void, glVertexAttribPointer,
                    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                     const void* pointer),
                    (index, size, type, normalized, stride, pointer))
PAWTRAIL_GL_FORWARD(void, glViewport,
                    (GLint x, GLint y, GLsizei width, GLsizei height),
                    (x, y, width, height))

}  // extern "C"

#endif
