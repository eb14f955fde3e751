// SDL is opened only when something of it is first asked for: a headless engine never loads it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"
#include "tests/support/loaded_library.hpp"

namespace {

bool SdlLoaded() { return testing_support::LibraryLoaded("libSDL2-2.0.so.0"); }

}  // namespace

class SdlOnDemand : public testing_support::EngineTest {};

TEST_F(SdlOnDemand, AHeadlessEngineNeverOpensTheLibraryAndTheFirstCallDoes) {
  StepFrames(10);  // input asks every frame whether SDL's video is up
  EXPECT_FALSE(SdlLoaded());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_FALSE(SdlLoaded());

  // A call that needs nothing initialised (and so leaves nothing behind for the leak checker).
  EXPECT_EQ(SDL_GetWindowFromID(1), nullptr);
  EXPECT_TRUE(SdlLoaded());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
