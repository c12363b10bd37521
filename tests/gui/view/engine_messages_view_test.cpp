// What the engine says in the window: its multi-line messages read in the Error popup as they read
// in the console, as sentences; a place that a message names is marked on the canvas and the
// popup offers to centre the view on it; and the window changed during the engine's work is drawn
// at once (hidden window, events pushed a frame at a time).
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <glm/glm.hpp>

#include <complex>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/MessageQueue.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/widgets/NurvaPopups.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/images.hpp"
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
            "BE TAKEN AS ONE SIDE (UP TO 0.001) AND TOO CLOSE FOR THEIR DOUBLETS (0.04 OR MORE) AT "
            "451800.503,5712000.250; DRAW THEM AS ONE SIDE OR FARTHER APART; NOT SOLVED+++\n\n+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION PROCESS "
            "ABORTED.+++");
}

// [SECTION] Places named by the engine
// Zones ZA and ZB of 10 m sides at map coordinates (o), ZB's west side 0.5 mm off ZA's east side:
// too far to be taken as one side and too close for their doublets, the solve refuses the layout
// naming where the sides run apart ("AT x,y"), at their northern ends (o.x, o.y + 5).
constexpr double kOx = 5e5, kOy = 6e6;

std::string At(double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f %.4f", kOx + x, kOy + y);
  return text;
}

std::string SkewedZones(double wx1, double wy1, double wx2, double wy2) {
  return "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nPOLY\nINPUT ZA\n" + At(-10, -5) + "\n" + At(0, -5) + "\n" + At(0, 5) +
         "\n" + At(-10, 5) + "\nRETU\nPERM " + At(-5, 0) + " 20\nPOLY\nINPUT ZB\n" + At(0.0005, -5) + "\n" + At(10, -5) +
         "\n" + At(10, 5) + "\n" + At(0.0005, 5) + "\nRETU\nPERM " + At(5, 0) + " 5\nRETU\nGIVE\nUNIF 20 0\nRETU\nREFE\n" +
         At(-30, 0) + " 30\nRETU\nWELL\nGIVE\n" + At(-5, 0) + " 300 0.3\nRETU\nWIND " + At(wx1, wy1) + " " +
         At(wx2, wy2) + "\n";
}

class NamedPlaces : public EngineMessages {
 protected:
  // The mark's colour.
  static bool Magenta(const gui_test::Rgba& c) { return c.r > 200 && c.g < 80 && c.b > 200; }
  static int MagentaNear(const gui_test::Image& image, int x, int y, int radius) {
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (image.contains(x + dx, y + dy) && Magenta(image.at(x + dx, y + dy))) ++n;
      }
    }
    return n;
  }
  // The solve, its Error popup, and the place it names (the popup stays open).
  void SolveUntilTheError() {
    Do([this] { view->StoreNURVACommand("SOLV"); });
    WaitUntil([this] { return !Errors().empty(); }, 200);
    Wait(3);
  }
  void CloseTheError() {
    ClickOk([] { return std::string("Error"); });
    Wait(3);
  }
  // A click on the item labelled *label when the script comes to it (the label is known by then).
  void ClickItem(const std::string& label, const char* what) {
    ClickAt(
        [&label](float& x, float& y) {
          ImVec2 c;
          if (!aem::FindItem(label, c)) return false;
          x = c.x;
          y = c.y;
          return true;
        },
        what);
  }
  std::pair<int, int> placePixel{-1, -1};
};

// The place the refusal names is marked on the canvas where the message says; a solve that
// then changes (a well added) takes the mark away.
class PlaceInView : public NamedPlaces {
 protected:
  std::string Startup() const override { return SkewedZones(-40, -25, 40, 35); }
};

TEST_F(PlaceInView, TheMessageMarksThePlaceOnTheCanvasUntilTheModelChanges) {
  std::vector<std::complex<double>> places;
  std::vector<std::complex<double>> afterChange;
  SolveUntilTheError();
  Do([this, &places] { places = view->NamedPlaces(); });
  CloseTheError();
  CanvasOnly();
  Do([this] { placePixel = Pixel({kOx, kOy + 5}); });
  Capture([this](const gui_test::Image& image) {
    EXPECT_GT(MagentaNear(image, placePixel.first, placePixel.second, 12), 20) << "no mark at the place";
    EXPECT_EQ(MagentaNear(image, placePixel.first + 120, placePixel.second + 80, 12), 0);
  });
  // The model changes (a well added through the engine): the mark goes.
  Do([this] { Drive(view).ShowConsole(true); });
  Type({"WELL", "GIVE", At(20, 20) + " 10 0.3", "RETU"}, true);
  Wait(10);
  Do([this, &afterChange] { afterChange = view->NamedPlaces(); });
  CanvasOnly();
  Capture([this](const gui_test::Image& image) {
    EXPECT_EQ(MagentaNear(image, placePixel.first, placePixel.second, 12), 0) << "the mark stayed";
  });
  RunScript();
  CheckCaptures();
  ASSERT_EQ(places.size(), 1u);
  for (const std::complex<double>& place : places) {
    EXPECT_NEAR(place.real(), kOx, 2e-3);
    EXPECT_NEAR(place.imag(), kOy + 5, 0.01);
  }
  EXPECT_TRUE(afterChange.empty());
}

// Out of view, the place is brought to the canvas's centre by the popup's button, the view's
// extent kept; the mark is there.
class PlaceOutOfView : public NamedPlaces {
 protected:
  std::string Startup() const override { return SkewedZones(200, 200, 280, 260); }
};

TEST_F(PlaceOutOfView, ThePopupsButtonCentresTheViewOnThePlace) {
  std::string label;
  double before[4] = {}, after[4] = {};
  SolveUntilTheError();
  Do([this, &label, &before] {
    const std::vector<std::string> texts = aem::PlaceTextsInText(Errors().at(0));
    ASSERT_EQ(texts.size(), 1u);
    label = std::string(aem::kCentreOnPlace) + texts[0];
    view->Canvas().Coordinates().GetStoredWindow(before[0], before[1], before[2], before[3]);
  });
  ClickItem(label, "the popup's Centre button");
  Wait(3);
  Do([this, &after] { view->Canvas().Coordinates().GetStoredWindow(after[0], after[1], after[2], after[3]); });
  CloseTheError();
  CanvasOnly();
  Capture([](const gui_test::Image& image) {
    EXPECT_GT(MagentaNear(image, kWidth / 2, kHeight / 2, 12), 20) << "no mark at the centre";
  });
  RunScript();
  CheckCaptures();
  EXPECT_NEAR((after[0] + after[2]) / 2, kOx, 0.05);  // the first place named
  EXPECT_NEAR((after[1] + after[3]) / 2, kOy + 5, 0.05);
  EXPECT_NEAR(after[2] - after[0], before[2] - before[0], 1e-6 * (before[2] - before[0]));
  EXPECT_NEAR(after[3] - after[1], before[3] - before[1], 1e-6 * (before[3] - before[1]));
}

// A SOLV typed in the console says its refusal there alone (no popup): the place is marked the
// same, and a row under the console's lines centres the view on each; a click there gives the keys
// back to the console's line.
class PlaceNamedInTheConsole : public PlaceOutOfView {};

TEST_F(PlaceNamedInTheConsole, IsMarkedAndTheConsoleCentresTheViewOnIt) {
  std::string label;
  std::vector<std::complex<double>> places;
  double before[4] = {}, after[4] = {};
  bool popup = true;
  Do([this] { Drive(view).ShowConsole(true); });
  Do([this, &before] { view->Canvas().Coordinates().GetStoredWindow(before[0], before[1], before[2], before[3]); });
  Type({"SOLV"}, true);
  WaitUntil([this] { return !view->NamedPlaces().empty(); }, 200);
  Wait(3);
  Do([this, &label, &places, &popup] {
    places = view->NamedPlaces();
    popup = !Errors().empty();
    const std::vector<std::string> texts = aem::PlaceTextsInText(view->Console().NamedPlacesText());
    ASSERT_EQ(texts.size(), 1u);
    label = std::string(aem::kCentreOnPlace) + texts[0];
  });
  ClickItem(label, "the console's Centre button");
  Wait(3);
  Do([this, &after] { view->Canvas().Coordinates().GetStoredWindow(after[0], after[1], after[2], after[3]); });
  CanvasOnly();
  Capture([](const gui_test::Image& image) {
    EXPECT_GT(MagentaNear(image, kWidth / 2, kHeight / 2, 12), 20) << "no mark at the centre";
  });
  RunScript();
  CheckCaptures();
  EXPECT_FALSE(popup);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_NEAR(places[0].real(), kOx, 2e-3);
  EXPECT_NEAR(places[0].imag(), kOy + 5, 0.01);
  EXPECT_NEAR((after[0] + after[2]) / 2, kOx, 0.05);
  EXPECT_NEAR((after[1] + after[3]) / 2, kOy + 5, 0.05);
  EXPECT_NEAR(after[2] - after[0], before[2] - before[0], 1e-6 * (before[2] - before[0]));
}

// [SECTION] The window changed during the work

enum class Change { kResize, kExpose, kMove };

// Frames during the work are dear here (each costs 40 clock seconds, a row one): they come every
// eighty rows or so. A resize, an expose or a move in a frame of the work is drawn at the next
// yield all the same, the resize at the window's new size, and the pace goes on as before.
class WindowChangeInTheWork : public gui_test::ViewScript, public testing::WithParamInterface<Change> {
 protected:
  std::string Startup() const override { return gui_test::HeadWells(15); }
  void SetUp() override {
    ViewScript::SetUp();
    if (IsSkipped() || HasFailure()) return;
    workClock->perFrame = 40.0;
    auto inner = view->Renderer().frameUpdate;
    view->Renderer().frameUpdate = [this, inner](float dt) {
      if (Drive(view).ProcessDialogShown() && view->Console().InsideEngine()) {
        // "Please Wait" as the last frame drew it: its centre against the display's.
        glm::vec2 offCentre(-1.0f);
        if (const ImGuiWindow* w = ImGui::FindWindowByName("Please Wait"); w != nullptr && w->Active) {
          const ImVec2 d = ImGui::GetIO().DisplaySize;
          offCentre = glm::abs(glm::vec2(w->Pos.x + w->Size.x / 2 - d.x / 2, w->Pos.y + w->Size.y / 2 - d.y / 2));
        }
        if (!frames.empty()) frames.back().popupOffCentre = offCentre;
        frames.push_back({workClock->now, view->Renderer().getDrawableSize()});
        if (++workFrames == 2) Change();
      }
      inner(dt);
    };
  }
  void Change() {
    SDL_Window* window = view->Renderer().getSDLWindow();
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    std::vector<Uint8> kinds;
    switch (GetParam()) {
      case Change::kResize:
        SDL_SetWindowSize(window, width + 40, height + 20);
        newSize = {width + 40, height + 20};
        kinds = {SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED};
        break;
      case Change::kExpose: kinds = {SDL_WINDOWEVENT_EXPOSED}; break;
      case Change::kMove: kinds = {SDL_WINDOWEVENT_MOVED}; break;
    }
    for (const Uint8 kind : kinds) {
      SDL_Event e = Blank(SDL_WINDOWEVENT);
      e.window.windowID = SDL_GetWindowID(window);
      e.window.event = kind;
      e.window.data1 = kind == SDL_WINDOWEVENT_MOVED ? 12 : newSize.x;
      e.window.data2 = kind == SDL_WINDOWEVENT_MOVED ? 14 : newSize.y;
      SDL_PushEvent(&e);
    }
    changedAt = workClock->now;
  }
  struct Frame {
    double clock;
    glm::ivec2 drawable;
    glm::vec2 popupOffCentre{-1.0f};  // how far "Please Wait" was drawn off the display's centre
  };
  std::vector<Frame> frames;
  int workFrames = 0;
  double changedAt = -1.0;
  glm::ivec2 newSize{0, 0};
};

TEST_P(WindowChangeInTheWork, IsDrawnAtTheNextYield) {
  Do([this] { view->StoreNURVACommand("SOLV"); });
  WaitUntil([this] { return ConsoleHas("SOLVING") && !view->Console().InsideEngine(); }, 2000);
  Wait(5);
  RunScript();
  ASSERT_GE(frames.size(), 4u) << "the work drew too few frames to tell";
  ASSERT_GE(changedAt, 0.0);
  // The frame after the change: the frame in which it came ends at changedAt + 40; the next one
  // begins at the next yield (the clock's few readings between), not eighty rows later.
  std::size_t next = 0;
  while (next < frames.size() && frames[next].clock <= changedAt) ++next;
  ASSERT_LT(next, frames.size());
  EXPECT_LE(frames[next].clock - changedAt, 40.0 + 5.0) << "drawn " << frames[next].clock - changedAt
                                                          << " clock seconds after the change";
  if (GetParam() == Change::kResize) {
    EXPECT_EQ(frames[next].drawable, newSize);
    // "Please Wait" at the new centre in that frame (its size measured in the frame before).
    if (next + 1 < frames.size()) {
      EXPECT_LE(frames[next].popupOffCentre.x, 1.0f);
      EXPECT_LE(frames[next].popupOffCentre.y, 1.0f);
      EXPECT_GE(frames[next].popupOffCentre.x, 0.0f) << "no \"Please Wait\" drawn";
    }
  }
  // The pace goes on: the frame after that one waits as the frames before the change did.
  if (next + 1 < frames.size()) {
    EXPECT_GE(frames[next + 1].clock - frames[next].clock, 40.0 + 60.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowChangeInTheWork,
                         testing::Values(Change::kResize, Change::kExpose, Change::kMove),
                         [](const testing::TestParamInfo<Change>& info) {
                           return info.param == Change::kResize   ? std::string("Resize")
                                  : info.param == Change::kExpose ? std::string("Expose")
                                                                  : std::string("Move");
                         });

}  // namespace
