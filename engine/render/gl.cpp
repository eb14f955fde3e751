/*
 * Holds the process-wide GL state: whether a context is current, its generation and the draw-call
 * count.
 */
#include "engine/render/gl.hpp"

#include <cstdio>
#include <string>

#include "engine/core/log.hpp"

namespace engine::gl {
namespace {
bool g_hasContext = false;
uint32_t g_generation = 0;
int g_drawCalls = 0;
}  // namespace

void NoteDrawCall() { ++g_drawCalls; }
int DrawCalls() { return g_drawCalls; }
void ResetDrawCalls() { g_drawCalls = 0; }

bool HasContext() { return g_hasContext; }

void SetHasContext(bool has) {
  // Only a change from false to true counts as a new context, so the first is generation 1 and an
  // object's initial 0 matches none.
  if (has && !g_hasContext) ++g_generation;
  g_hasContext = has;
}

uint32_t ContextGeneration() { return g_generation; }

void CheckErrors(const char* where) {
  if (!g_hasContext) return;
  // Each call returns one recorded error and clears it, hence the loop.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    Log::Error(std::string("GL error ") + code + " at " + where);
  }
}

}  // namespace engine::gl
