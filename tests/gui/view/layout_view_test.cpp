// The window's layout in the running view (hidden window, frames without sleeping): the display
// scale reaches the canvas (line widths, units per pixel), every window takes its place again when
// the application window is resized, and no window or dialog reaches past the application window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gui/view/NurvaView.hpp"
#include "gui/dialogs/LayerWindow.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using gui_test::Px;

// [SECTION] Display scale
// The one-layer model with a line sink from (300, -500) to (300, 500), drawn two pixels wide at
// scale 1.
class ScaledView : public gui_test::ViewScript, public testing::WithParamInterface<float> {
 protected:
  static constexpr int kLineSinkPixelsAtScaleOne = 2;
  std::string Startup() const override {
    return "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 0\nRETU\nLINE\nHEAD\n300 -500 300 500 30\nRETU\n"
           "WIND -1000 -1000 1000 1000\n";
  }
  // Scale 1 is the default (no key); any other is the setting.
  std::string SettingsJson() const override {
    return GetParam() == 1.0f ? "{}" : "{\"display scale\": " + std::to_string(GetParam()) + "}";
  }
};

TEST_P(ScaledView, LinesAndUnitsPerPixelFollowTheDisplayScale) {
  const float scale = GetParam();
  Wait(20);
  Do([this, scale] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    EXPECT_EQ(view->Canvas().GetDisplayScale(), scale);
    EXPECT_EQ(ImGui::GetFontSize(), std::round(13.0f * scale));
    // The canvas window is 2000 units high in a window of kHeight pixels.
    EXPECT_NEAR(view->Canvas().GetUnitsPerPixel(), scale * 2000.0 / kHeight, 1e-3);
  });
  CanvasOnly();
  // Across the line sink, halfway along it: one run of drawn pixels as wide as the scaled pen.
  std::pair<int, int> across;
  Do([this, &across] { across = Pixel({300.0, 250.0}); });
  Capture([&across, scale](const gui_test::Image& image) {
    const auto [x, y] = across;
    int first = -1, last = -1;
    for (int px = x - 12; px <= x + 12; ++px) {
      if (!Drawn(image, px, y, 0)) continue;
      if (first < 0) first = px;
      last = px;
    }
    ASSERT_GE(first, 0) << "no line sink near column " << x;
    for (int px = first; px <= last; ++px) EXPECT_TRUE(Drawn(image, px, y, 0)) << "a gap at column " << px;
    EXPECT_EQ(last - first + 1, static_cast<int>(kLineSinkPixelsAtScaleOne * scale));
  });
  RunScript();
  CheckCaptures();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledView, testing::Values(1.0f, 2.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           return "Scale" + std::to_string(static_cast<int>(info.param));
                         });

// [SECTION] Placement
class LayoutView : public gui_test::ViewScript {
 protected:
  // Where a window places itself in a display of that size, given its own size: its corner or
  // centre.
  struct Placement {
    const char* window;
    std::function<ImVec2(ImVec2 display, ImVec2 size, float menuBar)> place;
  };
  static std::vector<Placement> Placements() {
    const auto belowMenu = [](float chars) {
      return [chars](ImVec2, ImVec2, float menuBar) { return ImVec2(aem::CharWidth(chars), menuBar); };
    };
    return {
        {aem::kConsoleTitle, [](ImVec2 d, ImVec2 s, float) { return ImVec2(d.x - s.x, d.y - s.y); }},
        {"Shortcuts", [](ImVec2 d, ImVec2 s, float menuBar) { return ImVec2(d.x - s.x, menuBar); }},
        {"Layer", [](ImVec2 d, ImVec2 s, float) { return ImVec2(0.0f, d.y - s.y); }},
        {"Solve Equations", belowMenu(12.0f)},
        {"Grid Size and Type", belowMenu(53.5f)},
        {"Plot Contours", belowMenu(106.8f)},
        {"Transform Basemap", [](ImVec2 d, ImVec2 s, float) { return ImVec2((d.x - s.x) / 2, (d.y - s.y) / 2); }},
        {"Input", belowMenu(0.0f)},
        {"Result", belowMenu(0.0f)},
    };
  }

  // The application window gets a new size, as a user drags its frame.
  void Resize(int width, int height) {
    Do([width, height] { SDL_SetWindowSize(aem::view->Renderer().getSDLWindow(), width, height); });
    Wait(12);
    Do([this, width, height] {
      ASSERT_EQ(Drive(view).WindowSize(), glm::ivec2(width, height));
      ASSERT_EQ(ImGui::GetIO().DisplaySize.x, static_cast<float>(width));
    });
  }

  static void ExpectInside(const ImGuiWindow* w, const std::string& when) {
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    EXPECT_TRUE(w->Pos.x >= 0.0f && w->Pos.y >= 0.0f && w->Pos.x + w->Size.x <= d.x + 0.5f &&
                w->Pos.y + w->Size.y <= d.y + 0.5f)
        << w->Name << " " << when << ": at (" << w->Pos.x << ", " << w->Pos.y << ") size (" << w->Size.x << ", "
        << w->Size.y << ") in " << d.x << " x " << d.y;
  }

  // Each window is shown where it places itself, moved just as far as it takes to lie inside
  // the application window; the console is no larger than its character size nor the window.
  void ExpectPlaced(const std::string& when) {
    Do([when] {
      const ImVec2 d = ImGui::GetIO().DisplaySize;
      const float menuBar = aem::MenuBarHeight(true);
      for (const Placement& p : Placements()) {
        SCOPED_TRACE(std::string(p.window) + " " + when);
        const ImGuiWindow* w = ImGui::FindWindowByName(p.window);
        ASSERT_TRUE(w != nullptr && w->Active) << "not shown";
        const ImVec2 want = p.place(d, w->Size, menuBar);
        // A window whose contents outgrow the display along an axis fills it there, and is only
        // held inside along that axis.
        const ImVec2 pad = ImGui::GetStyle().DisplaySafeAreaPadding;
        const ImVec2 fill(d.x - 2.0f * pad.x, d.y - 2.0f * pad.y);
        if (w->Size.x < fill.x) {
          EXPECT_NEAR(w->Pos.x, std::clamp(want.x, 0.0f, d.x - w->Size.x), 1.0f);
        }
        if (w->Size.y < fill.y) {
          EXPECT_NEAR(w->Pos.y, std::clamp(want.y, 0.0f, d.y - w->Size.y), 1.0f);
        }
        ExpectInside(w, when);
      }
      const ImGuiWindow* console = ImGui::FindWindowByName(aem::kConsoleTitle);
      const ImVec2 full = aem::CharSize(83.1f, 25.32f);
      EXPECT_NEAR(console->Size.x, std::min(full.x, d.x), 1.0f) << when;
      EXPECT_NEAR(console->Size.y, std::min(full.y, d.y), 1.0f) << when;
    });
  }

  // A user's moves: each window somewhere else, the same for all (where it fits).
  void MoveWindowsAway() {
    Do([] {
      for (const Placement& p : Placements()) ImGui::SetWindowPos(p.window, ImVec2(37.0f, 61.0f));
    });
    Wait(3);
    Do([] {
      const ImVec2 d = ImGui::GetIO().DisplaySize;
      for (const Placement& p : Placements()) {
        const ImGuiWindow* w = ImGui::FindWindowByName(p.window);
        if (37.0f + w->Size.x > d.x || 61.0f + w->Size.y > d.y) continue;
        EXPECT_EQ(w->Pos.x, 37.0f) << p.window << " was not moved away";
      }
    });
  }
};

TEST_F(LayoutView, EveryWindowTakesItsPlaceAgainWhenTheWindowIsResized) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    Drive(view).ShowSolveGridPlot(true);
    Drive(view).ShowTransformBasemap(true);
    Drive(view).ShowResultsTools(true);
    ASSERT_TRUE(Drive(view).ConsoleShown() && Drive(view).ShortcutsShown() &&
                aem::ExternalSettingsOf().showLayerDialog && Drive(view).InputToolsShown());
  });
  Wait(6);
  ExpectPlaced("at start");

  MoveWindowsAway();
  Resize(400, 300);
  ExpectPlaced("after the window got smaller");

  MoveWindowsAway();
  Resize(960, 660);
  ExpectPlaced("after the window got larger");

  // A maximise or restore that keeps the size re-places them too.
  MoveWindowsAway();
  Do([] {
    SDL_Event e = Blank(SDL_WINDOWEVENT);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    PushNow(e);
  });
  Wait(6);
  ExpectPlaced("after a restore");

  // On screen: the console's lower-right corner is the window's, drawn in the console's colours.
  CaptureAsShown([](const gui_test::Image& image) {
    ASSERT_EQ(image.width, 960);
    const gui_test::Rgba corner = image.at(image.width - 3, image.height - 3);
    const gui_test::Rgba canvas{150, 150, 150, 255};
    EXPECT_FALSE(corner.r == canvas.r && corner.g == canvas.g && corner.b == canvas.b)
        << "the canvas shows in the window's corner: the console is not there";
  });
  RunScript();
  CheckCaptures();
}

// [SECTION] Inside the window
TEST_F(LayoutView, NoDialogReachesPastTheWindow) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    Drive(view).ShowConsole(false);  // it would cover the window
    Drive(view).ShowDialog(aem::DialogWindow::kSolve, true);
  });
  Wait(4);

  // A user drags the solve dialog by its title bar far past the right and lower edges.
  Do([this] {
    const ImGuiWindow* w = ImGui::FindWindowByName("Solve Equations");
    ASSERT_TRUE(w != nullptr && w->Active);
    const Px grab{static_cast<int>(w->Pos.x + 30), static_cast<int>(w->Pos.y + ImGui::GetFrameHeight() / 2)};
    // A spare frame after each step, as a user's hand is slower than the frames.
    Frames frames;
    for (auto& step : Dragging(grab, Px{grab.x + 700, grab.y + 500}, 6)) {
      frames.push_back(step);
      frames.push_back(nullptr);
    }
    DoNow(frames);
  });
  Wait(4);
  Do([] {
    const ImGuiWindow* w = ImGui::FindWindowByName("Solve Equations");
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    ExpectInside(w, "dragged past the edges");
    EXPECT_NEAR(w->Pos.x + w->Size.x, d.x, 1.0f) << "stops at the right edge";
    EXPECT_NEAR(w->Pos.y + w->Size.y, d.y, 1.0f) << "stops at the lower edge";
  });

  // The Reference Point dialog, opened by a "+RF" click, stays inside while it takes its width.
  Do([this] {
    Drive(view).ShowDialog(aem::DialogWindow::kSolve, false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+RF"));
    const auto at = World(330, 250);
    EXPECT_TRUE(view->ToolMouseDown(at.real(), at.imag(), 1));
    view->ToolMouseUp(at.real(), at.imag(), 1);
  });
  Wait(40);
  ImRect shown;
  Do([&shown] {
    const ImGuiWindow* w = ImGui::FindWindowByName(aem::reference_msg::kTitle);
    ASSERT_TRUE(w != nullptr && w->Active);
    ExpectInside(w, "opened");
    shown = w->Rect();
  });
  // On screen: its title bar, one colour from its left to its right end, lies within the frame.
  CaptureAsShown([&shown](const gui_test::Image& image) {
    const int y = static_cast<int>(shown.Min.y) + 4;
    const int left = static_cast<int>(shown.Min.x) + 3;
    const int right = static_cast<int>(shown.Max.x) - 4;
    ASSERT_TRUE(image.contains(left, y) && image.contains(right, y));
    const gui_test::Rgba a = image.at(left, y), b = image.at(right, y);
    EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "the title bar is cut at column " << right;
  });
  Do([this] { Drive(view).ShowConsole(true); });
  Resize(300, 240);
  Wait(30);
  Do([] {
    const ImGuiWindow* w = ImGui::FindWindowByName(aem::reference_msg::kTitle);
    ASSERT_TRUE(w != nullptr && w->Active);
    ExpectInside(w, "in a smaller window");
    for (const char* name : {aem::kConsoleTitle, "Shortcuts", "Layer", "Input"}) {
      ExpectInside(ImGui::FindWindowByName(name), "in a smaller window");
    }
  });
  RunScript();
  CheckCaptures();
}

}  // namespace
