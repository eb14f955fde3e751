// OpenGL ES is opened only when a GL function is first called: a headless engine never loads it.
#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace {

bool GlesLoaded() {
  void* handle = dlopen("libGLESv2.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

}  // namespace

class GlOnDemand : public testing_support::EngineTest {};

TEST_F(GlOnDemand, AHeadlessEngineNeverOpensTheLibraryAndTheFirstCallDoes) {
  StepFrames(10);
  EXPECT_FALSE(GlesLoaded());
  // Without a current context the library answers from its stubs.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(GlesLoaded());
}
