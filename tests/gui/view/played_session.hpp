// A recorded events file (tests/gui/recordings/NAME.events) played in a hidden view over a fresh
// working directory, with NAME.initaem as the start-up command file when there is one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "gui/view/NurvaView.hpp"
#include "gui/core/Settings.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace gui_test {

class PlayedSession {
 public:
  // moreKeys: further settings.json keys, e.g. "\"testing\": true" (empty for none). The
  // directory is entered; the view is set up without the exit question (null when the settings
  // do not play the file, or when the window cannot be made: the test then fails with the reason).
  // startUp: the start-up command file's text in place of NAME.initaem's.
  PlayedSession(const std::string& name, const std::string& moreKeys = "",
                const std::optional<std::string>& startUp = std::nullopt) {
    const std::filesystem::path recordings(NURVA_GUI_RECORDINGS_DIR);
    std::optional<std::string> initaem = startUp;
    if (std::ifstream in(recordings / (name + ".initaem")); in && !startUp) {
      initaem = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string events = (recordings / (name + ".events")).string();
    dir = std::make_unique<WorkDir>("{\"play events file\": \"" + events + "\", \"hidden\": true" +
                                        (moreKeys.empty() ? "" : ", " + moreKeys) + "}",
                                    initaem);
    dir->enter();
    std::ostringstream out, err;
    const aem::Settings settings = aem::ReadSettings("settings.json", out, err).settings;
    if (!settings.playEvents) return;
    view = std::make_unique<aem::NurvaView>();
    aem::view = view.get();
    if (const testing::AssertionResult made = SetUpView(*view, settings); !made) {
      ADD_FAILURE() << made.message();
      view.reset();
      return;
    }
    Drive(view).ConfirmExit(false);
    // A frame drawn on every pass, as the recorder draws them.
    view->Renderer().SetMinimalRendering(false);
  }
  ~PlayedSession() {
    view.reset();
    dir->leave();
  }
  PlayedSession(const PlayedSession&) = delete;
  PlayedSession& operator=(const PlayedSession&) = delete;

  // Runs frames until the recording's close request (at most maxPasses); true when it came.
  bool PlayToTheEnd(int maxPasses = 5000) {
    sre::SDLRenderer& r = view->Renderer();
    for (int pass = 0; pass < maxPasses && !Drive(view).ExitWhenIdle(); ++pass) r.runEventLoopPasses(1);
    return Drive(view).ExitWhenIdle() && !r.playingEventsAborted();
  }

  std::unique_ptr<WorkDir> dir;
  std::unique_ptr<aem::NurvaView> view;
};

}  // namespace gui_test
