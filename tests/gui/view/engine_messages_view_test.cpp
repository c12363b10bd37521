// What the engine says in the window: its multi-line messages read in the Error popup as they read
// in the console, as sentences; a place that a message names is marked on the canvas and the
// popup offers to centre the view on it (hidden window, events pushed a frame at a time).
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "gui/view/NurvaView.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/view_driver.hpp"
#include "tests/gui/view/view_script.hpp"

namespace {

using gui_test::Drive;

// A 400 m zone ZN at map coordinates with a 100 m zone ZS 5 mm inside its west side: the solve
// refuses the layout in a message of four lines, naming where the sides run apart.
constexpr const char* kZones =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\n"
    "POLY\nINPUT ZN\n451800.5 5711800.25\n452200.5 5711800.25\n452200.5 5712200.25\n451800.5 5712200.25\n"
    "INPUT ZS\n451800.505 5711900.25\n451900.505 5711900.25\n451900.505 5712000.25\n451800.505 5712000.25\nRETU\n"
    "AQUI\nPOLY ZS\nPERM 451850 5711950 5\nRETU\nAQUI\nPOLY ZN\nPERM 452000 5712000 30\nRETU\n"
    "REFE\n449000.5 5712000.5 32\nRETU\nWIND 451000 5711250 453000 5712750\n";

class EngineMessages : public gui_test::ViewScript {
 protected:
  std::string Startup() const override { return kZones; }
  void SetUp() override {
    ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    aem::SetItemLocator(true);
  }
  void TearDown() override {
    aem::SetItemLocator(false);
    ViewScript::TearDown();
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    const aem::MessageQueue& q = view->Messages();
    for (std::size_t i = 0; i < q.MessageTexts().size(); ++i) {
      if (q.MessageNames()[i].rfind("Error", 0) == 0) texts.push_back(q.MessageTexts()[i]);
    }
    return texts;
  }
};

TEST_F(EngineMessages, AZoneRefusalReadsAsOneParagraphInTheErrorPopup) {
  std::vector<std::string> errors;
  Do([this] { view->StoreNURVACommand("SOLV"); });  // as the Shortcuts window's Solve does
  WaitUntil([this] { return !Errors().empty(); }, 200);
  Wait(3);
  Do([this, &errors] { errors = Errors(); });
  RunScript();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "+++A SIDE OF ZONE POLYGON 2 (ZS) AND A SIDE OF ZONE POLYGON 1 (ZN) OF LAYER 1 RUN 0.005 APART: TOO FAR TO "
            "BE TAKEN AS ONE SIDE (UP TO 0.001) AND TOO CLOSE FOR THEIR DOUBLETS (0.04 OR MORE); DRAW THEM AS ONE "
            "SIDE OR FARTHER APART; NOT SOLVED+++\n\n+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION PROCESS "
            "ABORTED.+++");
}

}  // namespace
