// Making the window without a display: the builder answers with the reason and leaves nothing
// behind, so that its caller can report it and end (the process itself goes on).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sre/Renderer.hpp"
#include "sre/SDLRenderer.hpp"

namespace {

// The display asked for (none, or one that no server holds) is named with SDL's reason.
TEST(InitBuilder, NoDisplayIsReportedToTheCaller) {
  struct Row {
    const char* display;  // nullptr: not set
    std::string message;  // the start of the line
  };
  const Row rows[] = {{nullptr, "Cannot open a display (DISPLAY is not set): "},
                      {":987", "Cannot open the display :987: "}};
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    if (row.display != nullptr) {
      setenv("DISPLAY", row.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    sre::SDLRenderer r;
    sre::SDLRenderer::InitError error;
    EXPECT_FALSE(r.init().build(&error));
    ASSERT_EQ(error.message.rfind(row.message, 0), 0u) << error.message;
    EXPECT_GT(error.message.size(), row.message.size()) << "no reason";
    EXPECT_EQ(error.message.find(sre::kNoOpenGl), std::string::npos);
    EXPECT_EQ(r.getRenderer(), nullptr);
    EXPECT_EQ(r.getSDLWindow(), nullptr);
    EXPECT_EQ(sre::Renderer::instance, nullptr);
    // A second attempt meets the same refusal; the error is optional.
    EXPECT_FALSE(r.init().build());
  }
}

}  // namespace
