// OpenGL ES is opened only when a GL function is first called: a headless engine never loads it.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"
#include "tests/support/loaded_library.hpp"

namespace {

bool GlesLoaded() { return testing_support::LibraryLoaded("libGLESv2.so.2"); }

}  // namespace

class GlOnDemand : public testing_support::EngineTest {};

TEST_F(GlOnDemand, AHeadlessEngineNeverOpensTheLibraryAndTheFirstCallDoes) {
  StepFrames(10);
  EXPECT_FALSE(GlesLoaded());
  // Without a current context the library answers from its stubs.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(GlesLoaded());
}
