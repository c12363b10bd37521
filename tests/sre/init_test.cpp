// Making the window without a display: the builder answers with the reason and leaves nothing
// behind, so that its caller can report it and end (the process itself goes on).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sre/Renderer.hpp"
#include "sre/SDLRenderer.hpp"

namespace {

TEST(InitBuilder, NoDisplayIsReportedToTheCaller) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  sre::SDLRenderer r;
  sre::SDLRenderer::InitError error;
  EXPECT_FALSE(r.init().build(&error));
  EXPECT_EQ(error.message, sre::kNoOpenGl);
  EXPECT_EQ(error.detail.rfind("No display could be opened (video driver: ", 0), 0u) << error.detail;
  EXPECT_EQ(r.getRenderer(), nullptr);
  EXPECT_EQ(r.getSDLWindow(), nullptr);
  EXPECT_EQ(sre::Renderer::instance, nullptr);
  // A second attempt meets the same refusal; the error is optional.
  EXPECT_FALSE(r.init().build());
}

}  // namespace
