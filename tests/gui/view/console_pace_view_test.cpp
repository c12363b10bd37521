// Lines typed into the console at a steady pace reach the engine whole and in order, also while
// the engine works under "Please Wait" (hidden window: frames are counted, and the pace goes on in
// the frames that the wait draws, so lines come during the work as a user's typing does).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/main/mainmenu.hpp"
#include "tests/gui/support/child.hpp"
#include "tests/gui/support/view_driver.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/view_script.hpp"

namespace {

using gui_test::Drive;

// One layer, a well, a reference point and the window.
constexpr const char* kModel =
    "AQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nWELL\nGIVE\n0 0 100 0.3 [w1]\nRETU\nREFE\n-1000 0 20\nRETU\n"
    "WIND -500 -500 500 500\n";

std::vector<std::string> Words(const std::string& table) {
  std::istringstream in(table);
  std::vector<std::string> words;
  for (std::string w; in >> w && w != "$";) words.push_back(w);
  return words;
}

// The menus of the main menu: every word of its command tables that, typed after the model in the
// headless host, shows a menu's banner and then leaves it on RETU, so that the title asked next
// takes the line after it, with nothing refused.
std::vector<std::string> MainMenus() {
  std::vector<std::string> menus;
  gui_test::WorkDir dir(std::nullopt, std::nullopt, "nurva-menus");
  for (const char* table : {engine::main_msg::kTable1, engine::main_msg::kTable2, engine::main_msg::kTable3,
                            engine::main_msg::kTable4}) {
    for (const std::string& word : Words(table)) {
      dir.write("menu.cmd", std::string(kModel) + word + "\nRETU\nTITL\nAFTER " + word + "\nSTOP\n");
      gui_test::ChildOptions options;
      options.argv = {NURVA_HEADLESS_PATH, "menu.cmd"};
      options.workDir = dir.path();
      const gui_test::ChildResult r = gui_test::RunChild(options);
      if (!r.exitedWith(0)) continue;
      const std::string out = r.out.substr(r.out.find("\nWIND "));
      std::istringstream lines(out);
      bool banner = false, refused = false;
      for (std::string line; std::getline(lines, line);) {
        banner = banner || (line.rfind("\\\\\\", 0) == 0 && line.find("Main Menu") == std::string::npos);
        refused = refused || line.find("+++") != std::string::npos;
      }
      if (banner && !refused) menus.push_back(word);
    }
  }
  return menus;
}

class ConsolePace : public gui_test::ViewScript {
 protected:
  // The engine logs every line it reads; the title marks the end of the start-up file.
  std::string Startup() const override {
    return "LOG ON typed.log\nRETU\n" + Model() + "TITL\n" + kStartupDone + "\n";
  }
  static constexpr const char* kStartupDone = "STARTUP DONE";
  virtual std::string Model() const { return kModel; }

  void SetUp() override {
    gui_test::ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    auto inner = view->Renderer().frameUpdate;
    view->Renderer().frameUpdate = [this, inner](float dt) {
      if (Drive(view).ProcessDialogShown()) ++workFrames;
      if (!pace.empty()) {
        auto frame = std::move(pace.front());
        pace.pop_front();
        if (frame) frame();
      }
      inner(dt);
    };
  }

  // The lines typed into the console, a line every `period` frames (its characters, Return down,
  // Return up, then frames without input), whatever the engine does meanwhile; from the start, or
  // once the start-up file has run.
  void TypeAtPace(const std::vector<std::string>& lines, int period, bool fromStart = false) {
    if (!fromStart) {
      WaitUntil([this] { return Drive(view).EngineInitialised() && !view->Console().InsideEngine(); }, 1000);
    }
    Do([] { ImGui::SetWindowFocus(aem::kConsoleTitle); });
    Wait(3);
    Do([this, lines, period] {
      for (const std::string& line : lines) {
        pace.push_back([line] { TextNow(line); });
        for (bool down : {true, false}) pace.push_back([down] { PushNow(ReturnKey(down)); });
        pace.insert(pace.end(), static_cast<std::size_t>(std::max(0, period - 3)), nullptr);
      }
    });
    WaitUntil([this] { return pace.empty(); }, 100000);
    Wait(20);
  }

  // What the engine read of the typed lines, in order: the log's lines after the start-up file's
  // that are one of them; and the log's refusals there.
  void ExpectReadInOrder(const std::vector<std::string>& typed) {
    std::ifstream in(dir->file("typed.log"));
    ASSERT_TRUE(in) << "no engine log";
    std::vector<std::string> read, refusals;
    bool started = false;
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      const bool isTyped = std::find(typed.begin(), typed.end(), line) != typed.end();
      if (!started) {
        started = line == kStartupDone;
        continue;
      }
      if (isTyped) read.push_back(line);
      if (line.find("+++") != std::string::npos) refusals.push_back(line);
    }
    EXPECT_EQ(read, typed);
    EXPECT_TRUE(refusals.empty()) << refusals.front();
  }

  std::deque<std::function<void()>> pace;
  int workFrames = 0;
};

// After every menu of the main menu: the menu, RETU, TITL and the title typed a line every five
// frames. The aquifer's RETU holds input while it works, and is over before "Please Wait" would
// show: no frame is drawn for it.
TEST_F(ConsolePace, EveryLineAfterEachMenusReturnReachesTheEngine) {
  const std::vector<std::string> menus = MainMenus();
  ASSERT_GE(menus.size(), 20u);
  for (const char* menu : {"AQUI", "GIVE", "WELL", "LINE", "REFE"}) {
    EXPECT_NE(std::find(menus.begin(), menus.end(), menu), menus.end()) << menu << " not found as a menu";
  }
  std::vector<std::string> typed;
  for (const std::string& menu : menus) {
    for (const std::string& line : {menu, std::string("RETU"), std::string("TITL"), "AFTER " + menu}) {
      typed.push_back(line);
    }
  }
  TypeAtPace(typed, 5);
  RunScript();
  EXPECT_EQ(workFrames, 0) << "frames drawn for work shorter than the delay of \"Please Wait\"";
  ExpectReadInOrder(typed);
}

// Forty measured heads in a zone of the aquifer: its RETU fits them, a row at a time.
class ConsolePaceMeasuredHeads : public ConsolePace {
 protected:
  std::string Model() const override {
    std::string model = std::string(kModel) + "AQUI\nPOLY\nINPUT MH\n-450 -450\n450 -450\n450 450\n-450 450\nRETU\n"
                        "POLY MH\nMHEA\n";
    for (int i = 0; i < 40; ++i) {
      model += std::to_string(-400 + 20 * i) + " " + std::to_string(300 - 7 * i) + " " + std::to_string(21 + i % 3) +
               (i == 0 ? " [MH1]\n" : "\n");
    }
    return model + "RETU\nRETU\n";
  }
};

// The aquifer's RETU with measured heads: the fit yields to the window after each row, so that the
// lines typed come in while the work still runs (not only once it ended).
TEST_F(ConsolePaceMeasuredHeads, LinesTypedWhileTheFitYieldsComeAfterIt) {  const std::vector<std::string> typed = {"AQUI", "RETU", "TITL", "AFTER AQUI", "WELL", "RETU"};
  TypeAtPace(typed, 3);
  RunScript();
  EXPECT_GT(workFrames, 12) << "the fit drew no frames of its own";
  ExpectReadInOrder(typed);
}

// The start-up file's fit yields too, under "Please Wait" as any work: lines typed from the first
// frame on run once the file has run, in order.
TEST_F(ConsolePaceMeasuredHeads, LinesTypedWhileTheStartUpFileRunsComeAfterIt) {
  const std::vector<std::string> typed = {"TITL", "EARLY", "WELL", "RETU", "TITL", "AFTER WELL"};
  TypeAtPace(typed, 3, true);
  RunScript();
  EXPECT_GT(workFrames, 12) << "the start-up file's fit drew no frames under \"Please Wait\"";
  ExpectReadInOrder(typed);
}

}  // namespace
