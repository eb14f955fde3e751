#pragma once
// The one place that includes the OpenGL ES 3.0 API. Everything that talks to GL includes this,
// so a browser build (WebGL2 offers the same API) only has to change what is included here.
#include <GLES3/gl3.h>

#include <cstdint>

namespace engine::gl {

// True while a GL context made by the renderer's window is current. GL objects created without
// one are never created, and destructors skip the delete after the context has gone.
bool HasContext();
void SetHasContext(bool has);
// Changes each time a context is made, so objects from an earlier context are not deleted in a
// later one.
uint32_t ContextGeneration();

// Draw calls issued since the last reset (every pass counts its glDraw* calls here).
void NoteDrawCall();
int DrawCalls();
void ResetDrawCalls();

// Logs GL errors with the place they were noticed (debug aid; cheap when there are none).
void CheckErrors(const char* where);

}  // namespace engine::gl
