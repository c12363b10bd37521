// Wells and reference points in the running view (hidden window, frames without sleeping): a well
// typed at the console appears as its marker, the "+RF" tool places the reference point at a
// computed screen point and its panel's OK sets it, a second "+RF" on the layer is refused with its
// popup, and the well's panel takes a new discharge typed into its field, which the engine's CHECK
// then reports. The polygon tools draw and edit a polygon by mouse events, and a "TR" click starts
// a pathline.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "engine/shell/callbacks.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Settings.hpp"
#include "gui/model/Aquifers.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"
#include "gui/panels/ObjectPanels.hpp"
#include "gui/tools/AquitardTools.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "gui/tools/PolygonTools.hpp"
#include "gui/tools/VarelTools.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using gui_test::Px;

class ToolsInView : public gui_test::ViewScript {};

TEST_F(ToolsInView, WellMarkerReferencePointToolAndWellPanel) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    ASSERT_TRUE(view->IsInputMode());
    ASSERT_NE(view->CurrentToolkit(), nullptr);
  });

  // A well typed at the console: rebuilt into the lists and drawn as its marker.
  Type({"WELL", "GIVE", "200 300 100 0.3 [W1]", "RETU"});
  aem::GivenWell_c* well = nullptr;
  Do([this, &well] {
    aem::FixedKindLists& given = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells);
    ASSERT_EQ(given.all.Count(), 1) << testing::PrintToString(view->Console().Lines());
    well = static_cast<aem::GivenWell_c*>(given.all[0]);
    EXPECT_EQ(well->GetDischarge(), 100.0);
  });
  Capture([this](const gui_test::Image& image) {
    const auto [wx, wy] = Pixel({200, 300});
    EXPECT_TRUE(Drawn(image, wx, wy, 1)) << "no well marker at " << wx << "," << wy;
    const auto [ex, ey] = Pixel({-600, 300});
    EXPECT_FALSE(Drawn(image, ex, ey, 3)) << "nothing drawn away from the well";
  });

  // "+RF" by a click at a screen point away from the windows; its panel's OK sets the point.
  static constexpr int sx = 330, sy = 250;
  std::complex<double> at;
  Do([this, &at] {
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+RF"));
    at = World(sx, sy);
    EXPECT_TRUE(view->ToolMouseDown(at.real(), at.imag(), 1));
    view->ToolMouseUp(at.real(), at.imag(), 1);
  });
  Wait(5);
  Do([this] {
    EXPECT_TRUE(WindowOpen(aem::reference_msg::kTitle));
    EXPECT_FALSE(aem::ENGlfrfset(1)) << "only OK sets the engine's reference flag";
  });
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::reference_msg::kTitle, x, y); },
          "the reference point panel's OK");
  Wait(5);
  Do([this, &at] {
    EXPECT_FALSE(WindowOpen(aem::reference_msg::kTitle));
    EXPECT_TRUE(aem::ENGlfrfset(1));
    ASSERT_EQ(Drive(view).Lists().ReferencePoints().size(), 1u);
    auto* point = static_cast<aem::ReferencePoint*>(Drive(view).Lists().ReferencePoints()[0]);
    EXPECT_EQ(point->GetPosition(), aem::MousePoint(at.real(), at.imag()));
    double head = 0;
    std::complex<double> engineAt;
    std::int32_t set = 0;
    aem::ENGrfgetpoint(1, head, engineAt, set);
    EXPECT_NEAR(std::abs(engineAt - at), 0.0, 0.01) << "pushed on a frame after the OK";
  });
  Capture([](const gui_test::Image& image) {
    // The marker's right stroke runs from 2.5 to 12.5 pixels right of the point.
    EXPECT_TRUE(Drawn(image, sx + 8, sy, 1)) << "no reference marker at " << sx << "," << sy;
  });

  // A second "+RF" on the layer: the refusal popup, nothing else.
  Do([this] { EXPECT_TRUE(view->ToolMouseDown(0, 0, 1)); });
  Wait(5);
  Do([this] {
    const auto& names = view->Messages().MessageNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("Error", 0), 0u);
    EXPECT_EQ(view->Messages().MessageTexts()[0], aem::reference_msg::kOnlyOne);
    EXPECT_EQ(Drive(view).Lists().ReferencePoints().size(), 1u);
  });
  ClickAt(
      [this](float& x, float& y) {
        return !view->Messages().MessageNames().empty() &&
               ButtonAt(view->Messages().MessageNames()[0], x, y);
      },
      "the popup's OK");
  Wait(5);
  Do([this] { EXPECT_TRUE(view->Messages().MessageNames().empty()); });

  // The well's panel: tab to "Strength" (which selects its text), type, OK.
  Do([this, &well] { view->OpenPropertyDialog(well); });
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::well_msg::kGivenTitle)); });
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Text("250");
  Wait(3);
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::well_msg::kGivenTitle, x, y); },
          "the well panel's OK");
  Wait(5);
  Do([this, &well] {
    EXPECT_FALSE(WindowOpen(aem::well_msg::kGivenTitle));
    EXPECT_EQ(well->GetDischarge(), 250.0);
  });
  Type({"SOLV"}, true);
  Wait(20);
  Type({"CHEC", "WELL", "RANG GIVE 1", "DISC", "RETU", "RETU"}, true);
  Do([this] {
    // The solve switched to results mode: the input toolkit's tool lost its focus.
    EXPECT_TRUE(view->IsResultsMode());
    EXPECT_EQ(Drive(view).InputToolkit()->CurrentTool(), nullptr);
    EXPECT_TRUE(ConsoleHas("1  0.250000E+03 [W1]"))
        << "the engine's well has the new discharge";
    if (HasFailure()) {
      for (const auto& l : view->Console().Lines()) std::fprintf(stderr, "%s\n", l.c_str());
    }
  });
  RunScript();
  CheckCaptures();
}

// [SECTION] The recorded session
// tests/gui/recordings/wells-session.actions: "+RF" places the reference point by a click (head 30
// in its panel), the well's panel takes the discharge 250, Solve, Project > Save, and the head at
// (100, 0) asked for at the console.
TEST(WellsSession, PlacesAReferencePointEditsAWellSolvesAndSaves) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("wells-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  // The recording's "panel well 1" (an action, not an event): the well's panel opens once the
  // reference point's panel has closed, as it did while recording.
  {
    sre::SDLRenderer& r = session.view->Renderer();
    const auto update = r.frameUpdate;
    r.frameUpdate = [&session, update, seen = false, opened = false](float dt) mutable {
      update(dt);
      const ImGuiWindow* panel = ImGui::FindWindowByName(aem::reference_msg::kTitle);
      const bool open = panel != nullptr && panel->Active;
      if (seen && !open && !opened) {
        aem::FixedKindLists& given = Drive(session.view).Lists().Fixed(aem::FixedKind::kGivenWells);
        if (given.all.Count() == 1) session.view->OpenPropertyDialog(given.all[0]);
        opened = true;
      }
      seen = seen || open;
    };
  }
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";

  // The engine's reference point where the click put it, and the well's new discharge.
  ASSERT_TRUE(aem::ENGlfrfset(1));
  double head = 0.0;
  std::complex<double> at;
  std::int32_t set = 0;
  aem::ENGrfgetpoint(1, head, at, set);
  EXPECT_EQ(head, 30.0);
  EXPECT_EQ(Drive(view).Lists().ReferencePoints().size(), 1u);
  std::int32_t layer = 1, label[aem::kEngineLabelLength] = {}, count = 0;
  double x = 0, y = 0, radius = 0, discharge = 0;
  std::int32_t index = 1;
  aem::ENGwlgetgiven(layer, index, x, y, radius, discharge, label, count);
  EXPECT_EQ(discharge, 250.0);
  const std::string saved = session.dir->read("wells.dat");
  EXPECT_NE(saved.find("reference"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" 250 "), std::string::npos) << saved;

  // CHECK's head at (100, 0): confined flow (k 10, H 20) to the well of 250 at (200, 300),
  // 30 at the reference point.
  const auto& lines = view.Console().Lines();
  const auto asked = std::find(lines.begin(), lines.end(), "head 100 0");
  ASSERT_NE(asked, lines.end());
  double reported = 0.0;
  for (auto l = asked + 1; l != lines.end() && reported == 0.0; ++l) {
    std::istringstream fields(*l);
    double layerNumber = 0, px = 0, py = 0, h = 0;
    if (fields >> layerNumber >> px >> py >> h && px == 100.0) reported = h;
  }
  const std::complex<double> well(200.0, 300.0), point(100.0, 0.0);
  const double expected = 30.0 + 250.0 / (2.0 * std::numbers::pi * 200.0) * std::log(std::abs(point - well) / std::abs(at - well));
  EXPECT_NEAR(reported, expected, 5e-4 * std::abs(expected)) << "the head line after \"head 100 0\"";

  Drive(view).ShowConsole(false);
  session.view.reset();
  EXPECT_TRUE(gui_test::MatchesNamedReference(session.dir->file("capture1.png"), "wells-session.png"));
}

// Polygons typed at the console: rebuilt into the lists and drawn (edges and node discs); the key
// panel refuses "A,B" with the rule's text and stays open, then takes a good key.
TEST_F(ToolsInView, TypedPolygonsAreDrawnAndTheKeyPanelRefusesACommaKey) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
  });
  Type({"POLY", "INPUT SQ", "-500 -500", "500 -500", "500 500", "-500 500", "INPUT TRI", "-800 -800", "-600 -800",
        "-700 -600", "RETU"});
  aem::Polygon_c* square = nullptr;
  Do([this, &square] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 2) << testing::PrintToString(view->Console().Lines());
    square = static_cast<aem::Polygon_c*>(Drive(view).Lists().Polygons()[0]);
    EXPECT_STREQ(square->Key(), "SQ");
  });
  Capture([this](const gui_test::Image& image) {
    const auto [ex, ey] = Pixel({0, -500});
    EXPECT_TRUE(Drawn(image, ex, ey, 1)) << "no edge at " << ex << "," << ey;
    const auto [nx, ny] = Pixel({500, 500});
    EXPECT_TRUE(Drawn(image, nx + 2, ny, 0)) << "no node disc at " << nx << "," << ny;
    const auto [cx, cy] = Pixel({0, 0});
    EXPECT_FALSE(Drawn(image, cx, cy, 3)) << "nothing drawn inside";
    const auto [tx, ty] = Pixel({-700, -800});
    EXPECT_TRUE(Drawn(image, tx, ty, 1)) << "no edge of the triangle";
  });

  Do([this, &square] { view->OpenPropertyDialog(square); });
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::polygon_msg::kKeyTitle)); });
  for (int i = 0; i < 4; ++i) Key(SDLK_BACKSPACE);
  Text("A,B");
  Wait(3);
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::polygon_msg::kKeyTitle, x, y); }, "the key panel's OK");
  Wait(5);
  Do([this, &square] {
    EXPECT_TRUE(WindowOpen(aem::polygon_msg::kKeyErrorTitle));
    EXPECT_TRUE(WindowOpen(aem::polygon_msg::kKeyTitle)) << "the panel stays open";
    EXPECT_EQ(aem::PolygonPanelReason(), aem::polygon_msg::kCharacters);
    EXPECT_STREQ(square->Key(), "SQ");
  });
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::polygon_msg::kKeyErrorTitle, x, y); },
          "the error popup's OK");
  Wait(5);
  Do([this] { EXPECT_FALSE(WindowOpen(aem::polygon_msg::kKeyErrorTitle)); });
  for (int i = 0; i < 5; ++i) Key(SDLK_BACKSPACE);
  Text("north");
  Wait(3);
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::polygon_msg::kKeyTitle, x, y); }, "the key panel's OK");
  Wait(5);
  Do([this, &square] {
    EXPECT_FALSE(WindowOpen(aem::polygon_msg::kKeyTitle));
    EXPECT_STREQ(square->Key(), "NORTH");
  });
  Wait(5);
  Do([] {
    std::vector<std::complex<double>> v(aem::ENGbnmaxvertices() + 1);
    std::int32_t count = 0, length = 0, key[33] = {};
    aem::ENGbnfetchpolygon(v.data(), count, key, length, 1);
    EXPECT_EQ(std::string(key, key + length), "NORTH") << "the new key pushed into the engine";
  });
  RunScript();
  CheckCaptures();
  EXPECT_TRUE(gui_test::MatchesNamedReference(dir->file("capture1.png"), "typed-polygons.png"));
}

// "+P" draws a polygon by clicks at window points, "P" drags one of its nodes; both reach the
// engine's polygon store and the canvas. After a solve in uniform flow, a "TR" click starts a
// pathline at its point, which the canvas shows running downstream.
TEST_F(ToolsInView, PolygonToolsByMouseAndAPathlineFromTheTraceTool) {
  Wait(20);
  // Only the canvas under the pointer: no console, toolbar, layer window or Shortcuts window.
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    Drive(view).ShowShortcuts(false);
    Drive(view).ShowInputTools(false);
    Drive(view).ShowConsole(false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+P"));
  });
  Wait(3);
  static constexpr Px kCorners[] = {{120, 100}, {360, 100}, {360, 280}, {120, 280}};
  for (const Px& c : kCorners) MouseClick(c);
  // The rubber band from the last node to the pointer, over the unfinished outline.
  static constexpr Px kPointer{250, 200};
  Push(MouseEvent(SDL_MOUSEMOTION, kPointer.x, kPointer.y));
  Capture([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, (kCorners[3].x + kPointer.x) / 2, (kCorners[3].y + kPointer.y) / 2, 1)) << "rubber band";
    EXPECT_TRUE(Drawn(image, (kCorners[1].x + kCorners[2].x) / 2, 190, 1)) << "a side of the unfinished outline";
    EXPECT_FALSE(Drawn(image, kCorners[0].x, 190, 3)) << "not closed yet";
  });
  Do([this] { Drive(view).ShowConsole(false); });
  Do([this] {
    auto* drawing = dynamic_cast<aem::NewPolygonTool_c*>(view->CurrentToolkit()->CurrentTool());
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->Drawing());
    EXPECT_EQ(Drive(view).Lists().Polygons().Count(), 0);
  });
  MouseClick({kCorners[0].x + 4, kCorners[0].y - 3});  // within 10 pixels of the first node: closed
  Wait(5);
  aem::Polygon_c* polygon = nullptr;
  Do([this, &polygon] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 1);
    polygon = static_cast<aem::Polygon_c*>(Drive(view).Lists().Polygons()[0]);
    EXPECT_STREQ(polygon->Key(), "POLYGON_#1");
    ASSERT_EQ(polygon->GetNodeCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(polygon->GetNode(i), ToolPoint(kCorners[i])) << i;
    EXPECT_FALSE(aem::IsObjectHighlighted(polygon));
    EXPECT_EQ(aem::ENGbnpolygoncount(), 1) << "pushed on a frame after the closing click";
  });

  // "P": the third corner dragged to a new place, in steps.
  static constexpr Px kMoved{300, 230};
  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("P")); });
  MouseDrag(kCorners[2], kMoved, 6);
  Wait(5);
  Do([this, &polygon] {
    ASSERT_EQ(polygon->GetNodeCount(), 4);
    EXPECT_EQ(polygon->GetNode(2), ToolPoint(kMoved));
    std::vector<std::complex<double>> v(aem::ENGbnmaxvertices() + 1);
    std::int32_t count = 0, length = 0, key[33] = {};
    aem::ENGbnfetchpolygon(v.data(), count, key, length, 1);
    ASSERT_EQ(count, 4);
    EXPECT_NEAR(std::abs(v[2] - ToolPoint(kMoved)), 0.0, 1e-3) << "the engine's polygon follows";
    EXPECT_EQ(std::string(key, key + length), "POLYGON_#1");
  });
  Capture([](const gui_test::Image& image) {
    // The moved sides through their midpoints; the old corner and the old right side are empty.
    EXPECT_TRUE(Drawn(image, (kCorners[1].x + kMoved.x) / 2, (kCorners[1].y + kMoved.y) / 2, 1));
    EXPECT_TRUE(Drawn(image, (kCorners[3].x + kMoved.x) / 2, (kCorners[3].y + kMoved.y) / 2, 1));
    EXPECT_FALSE(Drawn(image, kCorners[2].x, kCorners[2].y, 3));
    EXPECT_FALSE(Drawn(image, kCorners[1].x, 250, 3));
    EXPECT_TRUE(Drawn(image, kCorners[0].x, 190, 1)) << "the left side stays";
  });

  // "E" on the polygon's left side: its key panel; OK keeps the key.
  Do([this] {
    Drive(view).ShowConsole(false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("E"));
  });
  MouseClick({kCorners[0].x + 2, 190});
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::polygon_msg::kKeyTitle)); });
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::polygon_msg::kKeyTitle, x, y); }, "the key panel's OK");
  Wait(5);
  Do([this, &polygon] {
    EXPECT_FALSE(WindowOpen(aem::polygon_msg::kKeyTitle));
    EXPECT_STREQ(polygon->Key(), "POLYGON_#1");
    Drive(view).ShowConsole(true);
  });

  // Uniform flow along x and a reference point; the solve switches to results mode.
  Type({"GIVE", "UNIF 1 0", "RETU", "REFE", "1000 0 30", "RETU", "SOLV"}, true);
  Wait(20);
  static constexpr Px kStart{110, 320};  // inside the engine's window
  Do([this] {
    ASSERT_TRUE(view->IsResultsMode()) << testing::PrintToString(view->Console().Lines());
    Drive(view).ShowResultsTools(false);
    Drive(view).ShowConsole(false);
    Drive(view).ShowShortcuts(false);
    ASSERT_TRUE(aem::ENGtrcursoron());
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("TR"));
    auto* trace = dynamic_cast<aem::TraceTool_c*>(view->CurrentToolkit()->CurrentTool());
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->OptionsOpen());
    trace->SetElevation(10.0f);
  });
  Wait(3);
  Do([this] { EXPECT_TRUE(WindowOpen("Trace Elevation")); });
  MouseClick(kStart);
  Wait(10);
  Do([this] {
    auto* trace = dynamic_cast<aem::TraceTool_c*>(view->CurrentToolkit()->CurrentTool());
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->HasCursor());
    EXPECT_EQ(trace->GetCoordinate(), ToolPoint(kStart));
    EXPECT_TRUE(view->Console().InTrace());
    EXPECT_TRUE(ConsoleHas("trace 10")) << testing::PrintToString(view->Console().Lines());
    trace->SetOptionsOpen(false);
    // In uniform flow along x the pathline keeps its start's y and elevation up to the window's edge.
    const auto& lines = view->Console().Lines();
    const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("ENDPOINT OF PATHLINE") != std::string::npos;
    });
    ASSERT_NE(end, lines.end()) << testing::PrintToString(lines);
    ASSERT_NE(end + 1, lines.end());
    std::istringstream fields((end + 1)->substr((end + 1)->find(':') + 1));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(fields >> x >> y >> z) << *(end + 1);
    const std::complex<double> start = ToolPoint(kStart);
    EXPECT_NEAR(x, 1000.0, 10.0);
    EXPECT_NEAR(y, start.imag(), 1e-3);
    EXPECT_EQ(z, 10.0);
  });
  // The engine switches the cursor off: the mark goes.
  Do([this] {
    ECURSOROFF();
    EXPECT_EQ(EHASCURSOR(), 0);
    EXPECT_FALSE(view->CurrentToolkit()->CurrentTool()->HasCursor());
  });
  Capture([](const gui_test::Image& image) {
    // Downstream of the start (flow along +x), the pathline's pixels on the start's row; nothing
    // upstream of it.
    const gui_test::Rgba background = image.at(5, kHeight - 5);
    auto differs = [&](int x, int y) {
      const gui_test::Rgba c = image.at(x, y);
      return std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 30;
    };
    int drawn = 0;
    for (int x = kStart.x + 20; x < kStart.x + 220; ++x) {
      bool any = false;
      for (int dy = -1; dy <= 1; ++dy) any = any || differs(x, kStart.y + dy);
      drawn += any ? 1 : 0;
    }
    EXPECT_GT(drawn, 190) << "a pathline along the row of the start";
    bool upstream = false;
    for (int x = kStart.x - 40; x < kStart.x - 12; ++x) upstream = upstream || differs(x, kStart.y);
    EXPECT_FALSE(upstream);
  });

  // "Z": holding "-" in its window zooms out, holding "+" zooms in.
  float halfHeight = 0.0f;
  Do([this, &halfHeight] {
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("Z"));
    aem::SetItemLocator(true);
    halfHeight = Drive(view).Camera().worldHalfHeight;
  });
  Wait(3);
  for (const char* button : {"Zoom -", "Zoom +"}) {
    Do([this, button] {
      ImVec2 at;
      ASSERT_TRUE(aem::FindItem(button, at)) << button;
      const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
      std::vector<std::function<void()>> frames = {[x, y] { PushNow(MouseEvent(SDL_MOUSEMOTION, x, y)); }, nullptr,
                                                   [x, y] { PushNow(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y)); }};
      frames.insert(frames.end(), 8, nullptr);
      frames.push_back([x, y] { PushNow(MouseEvent(SDL_MOUSEBUTTONUP, x, y)); });
      frames.insert(frames.end(), 3, nullptr);
      steps.insert(steps.begin(), frames.begin(), frames.end());
    });
    Wait(2);
    Do([this, button, &halfHeight] {
      const float now = Drive(view).Camera().worldHalfHeight;
      if (std::string(button) == "Zoom -") {
        EXPECT_GT(now, halfHeight * 1.05f) << "zoomed out";
      } else {
        EXPECT_LT(now, halfHeight * 0.95f) << "zoomed in";
      }
      halfHeight = now;
    });
  }
  Do([] { aem::SetItemLocator(false); });
  // A drag with "Z" on the canvas pans: the world point under the press follows the pointer.
  static constexpr Px kFrom{60, 320}, kTo{140, 300};
  glm::dvec2 grabbed(0.0);
  Do([this, &grabbed] {
    Drive(view).ShowConsole(false);
    grabbed = view->WorldPoint(glm::vec2(kFrom.x, kFrom.y));
  });
  Wait(2);
  MouseDrag(kFrom, kTo, 4);
  Do([this, &grabbed] {
    const glm::dvec2 now = view->WorldPoint(glm::vec2(kTo.x, kTo.y));
    const float pixel = 2.0f * Drive(view).Camera().worldHalfHeight / kHeight;
    EXPECT_NEAR(now.x, grabbed.x, 2.0f * pixel);
    EXPECT_NEAR(now.y, grabbed.y, 2.0f * pixel);
  });
  RunScript();
  CheckCaptures();
}

// A resistance varel added by a click of "+VA" inside a polygon typed at the console: its panel's OK
// pushes it and its star marker is drawn where the click was.
TEST_F(ToolsInView, VarelAddedByAClickShowsItsMarker) {
  static constexpr int sx = 300, sy = 230;
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = false;
  });
  Type({"POLY", "INPUT SQ", "-500 -500", "500 -500", "500 500", "-500 500", "RETU"});
  Capture([](const gui_test::Image& image) { EXPECT_FALSE(Drawn(image, sx, sy, 4)) << "nothing there yet"; });
  Do([this] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 1);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+VA"));
    aem::Tool_c* tool = view->CurrentToolkit()->CurrentTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->OptionsOpen());
  });
  Wait(3);
  Do([this] {
    EXPECT_TRUE(WindowOpen(aem::varel_msg::kOptionsTitle));
    view->CurrentToolkit()->CurrentTool()->SetOptionsOpen(false);  // out of the way of the marker
    const std::complex<double> at = World(sx, sy);
    EXPECT_TRUE(view->ToolMouseDown(at.real(), at.imag(), 1));
    view->ToolMouseUp(at.real(), at.imag(), 1);
  });
  Wait(5);
  Do([this] {
    EXPECT_TRUE(WindowOpen(aem::varel_msg::kResistanceTitle))
        << testing::PrintToString(view->Messages().MessageTexts()) << testing::PrintToString(view->Console().Lines());
  });
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::varel_msg::kResistanceTitle, x, y); },
          "the varel panel's OK");
  Wait(10);
  Do([this] {
    EXPECT_FALSE(WindowOpen(aem::varel_msg::kResistanceTitle));
    const aem::FixedKindLists& res = Drive(view).Lists().Fixed(aem::FixedKind::kResistanceVarels);
    ASSERT_EQ(res.all.Count(), 1);
    EXPECT_FALSE(aem::IsObjectHighlighted(res.all[0]));
    EXPECT_EQ(aem::ENGmlnumresistance(), 1) << "pushed on a frame after the OK";
    aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = true;
  });
  Capture([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, sx, sy, 1)) << "no varel marker at " << sx << "," << sy;
    EXPECT_TRUE(Drawn(image, sx + 2, sy + 2, 0)) << "no diagonal stroke of the star";
  });
  RunScript();
  CheckCaptures();
}


// "+AT": typing into "Default R-Resistance" of its options window switches the tool to resistance
// points; a click inside a polygon typed at the console then adds one with that value, its panel's
// OK sends it to the engine and its marker shows.
TEST_F(ToolsInView, AquitardPointAddedByAClickShowsItsMarkerAndReachesTheEngine) {
  static constexpr int sx = 300, sy = 230;
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
  });
  Type({"POLY", "INPUT SQ", "-500 -500", "500 -500", "500 500", "-500 500", "RETU"});
  Capture([](const gui_test::Image& image) { EXPECT_FALSE(Drawn(image, sx, sy, 4)) << "nothing there yet"; });
  Do([this] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 1);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+AT"));
    auto* tool = dynamic_cast<aem::AddATTool_c*>(view->CurrentToolkit()->CurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->OptionsOpen());
    EXPECT_EQ(tool->Kind(), 21);
    aem::SetItemLocator(true);
  });
  Wait(3);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::aquitard_msg::kOptionsTitle)); });
  ClickAt(
      [](float& x, float& y) {
        ImVec2 at;
        if (!aem::FindItem("Default R-Resistance", at)) return false;
        x = at.x;
        y = at.y;
        return true;
      },
      "the \"Default R-Resistance\" field");
  Wait(3);
  Do([] { aem::SetItemLocator(false); });
  Text("5");
  Key(SDLK_RETURN);
  Wait(3);
  auto typed = std::make_shared<float>(0.0f);
  Do([this, typed] {
    auto* tool = static_cast<aem::AddATTool_c*>(view->CurrentToolkit()->CurrentTool());
    EXPECT_EQ(tool->Kind(), 19) << "an edit of the default chooses its kind";
    EXPECT_NE(aem::AquitardDefaultsOf().rResistance, 1000.0f);
    *typed = aem::AquitardDefaultsOf().rResistance;
    tool->SetOptionsOpen(false);  // out of the way of the marker
    const std::complex<double> at = World(sx, sy);
    EXPECT_TRUE(view->ToolMouseDown(at.real(), at.imag(), 1));
    view->ToolMouseUp(at.real(), at.imag(), 1);
  });
  Wait(5);
  Do([this] {
    EXPECT_TRUE(WindowOpen(aem::aquitard_msg::kResistanceTitle))
        << testing::PrintToString(view->Messages().MessageTexts()) << testing::PrintToString(view->Console().Lines());
    EXPECT_EQ(aem::ENGatcountres(), 0) << "not in the engine while its panel is open";
  });
  ClickAt([this](float& x, float& y) { return ButtonAt(aem::aquitard_msg::kResistanceTitle, x, y); },
          "the aquitard panel's OK");
  Wait(10);
  Do([this, typed] {
    EXPECT_FALSE(WindowOpen(aem::aquitard_msg::kResistanceTitle));
    const aem::FixedKindLists& res = Drive(view).Lists().Fixed(aem::FixedKind::kResistanceAquitards);
    ASSERT_EQ(res.all.Count(), 1);
    auto* point = static_cast<aem::ATRes_c*>(res.all[0]);
    EXPECT_FALSE(aem::IsObjectHighlighted(point));
    EXPECT_STREQ(point->LabelText(), "[#1]");
    EXPECT_EQ(point->GetValue(), static_cast<double>(*typed));
    EXPECT_EQ(aem::ENGatcountres(), 1) << "pushed on a frame after the OK";
    aem::AquitardDefaultsOf().rResistance = 1000.0f;
  });
  Capture([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, sx, sy, 3)) << "no aquitard marker at " << sx << "," << sy;
  });
  RunScript();
  CheckCaptures();
}

// Before a typed command the model is checked again without popups: a well area element without
// its aquitard data, whose highlight was taken away, is highlighted again then, and only then.
TEST_F(ToolsInView, TypedCommandRechecksTheModelWithoutPopups) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
  });
  Type({"POLY", "INPUT SQ", "-500 -500", "500 -500", "500 500", "-500 500", "RETU", "RETU", "WELL", "GIVE",
        "0 0 100 0.2 [g]", "RETU", "RETU"});
  // The console lets go of the engine when it loses the keyboard; the next line re-enters it.
  Do([] { ImGui::SetWindowFocus(nullptr); });
  Wait(5);
  Do([this] { ASSERT_FALSE(view->Console().InsideEngine()); });
  auto element = std::make_shared<aem::Warel_c*>(nullptr);
  Do([this, element] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 1);
    const aem::FixedKindLists& given = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells);
    ASSERT_EQ(given.all.Count(), 1);
    *element = aem::CreateWarel();
    ASSERT_NE(*element, nullptr);
    (*element)->SetLayer(1);
    (*element)->SetIsTop(true);
    (*element)->PutPolygon(static_cast<aem::Polygon_c*>(Drive(view).Lists().Polygons()[0]));
    ASSERT_TRUE(aem::AddWarel(*static_cast<aem::GivenWell_c*>(given.all[0]), *element, 1));
  });
  Wait(10);
  // The push checks with its popups.
  Do([this, element] {
    EXPECT_TRUE(Drive(view).Lists().IsHighlighted(*element));
    EXPECT_FALSE(view->Messages().MessageTexts().empty());
  });
  for (int i = 0; i < 2; ++i) {
    ClickAt(
        [this](float& x, float& y) {
          return !view->Messages().MessageNames().empty() && ButtonAt(view->Messages().MessageNames()[0], x, y);
        },
        "the popup's OK");
    Wait(5);
  }
  Do([this, element] {
    ASSERT_TRUE(view->Messages().MessageTexts().empty()) << testing::PrintToString(view->Messages().MessageTexts());
    Drive(view).Lists().Unhighlight(*element);
  });
  Wait(5);
  Do([this, element] { EXPECT_FALSE(Drive(view).Lists().IsHighlighted(*element)) << "nothing checks between commands"; });
  Type({"WIND -1000 -1000 1000 1000"}, true);
  Do([this, element] {
    EXPECT_TRUE(Drive(view).Lists().IsHighlighted(*element)) << "checked again before the command";
    EXPECT_TRUE(view->Messages().MessageTexts().empty()) << testing::PrintToString(view->Messages().MessageTexts());
  });
  RunScript();
}

// tests/gui/recordings/varels-session.actions: a polygon and a given area element typed at the
// console; "+VA" (surface-leakage aquitard data unticked) adds a resistance varel by a click inside
// the polygon and its panel's OK; "VA" dragging the area element's control point is refused with
// its popup.
TEST(VarelsSession, AddsAVarelByAClickAndRefusesToDragAnAreaElement) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("varels-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  bool refused = false;
  {
    sre::SDLRenderer& r = session.view->Renderer();
    const auto update = r.frameUpdate;
    r.frameUpdate = [&session, &refused, update](float dt) {
      update(dt);
      for (const std::string& m : session.view->Messages().MessageTexts()) refused = refused || m == aem::varel_msg::kArelNoMove;
    };
  }
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";
  const auto& lines = view.Console().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "-300 200 100 200 100 600 -300 600 -0.0001 [infil]"), lines.end());

  const aem::FixedKindLists& res = Drive(view).Lists().Fixed(aem::FixedKind::kResistanceVarels);
  ASSERT_EQ(res.all.Count(), 1);
  const auto* varel = static_cast<const aem::MLRes_c*>(res.all[0]);
  EXPECT_STREQ(static_cast<const aem::Polygon_c*>(varel->GetPolygon())->Key(), "SQ");
  EXPECT_EQ(varel->GetUseAquitardData(), 0);
  EXPECT_STREQ(varel->LabelText(), "[#1]");
  EXPECT_EQ(aem::ENGmlnumresistance(), 1) << "pushed after the panel's OK";

  EXPECT_TRUE(refused) << "the refusal popup";
  const aem::FixedKindLists& given = Drive(view).Lists().Fixed(aem::FixedKind::kGivenVarels);
  ASSERT_EQ(given.all.Count(), 1);
  const auto* area = static_cast<const aem::MLGiven_c*>(given.all[0]);
  EXPECT_TRUE(area->IsOnArel());
  EXPECT_EQ(area->GetPosition(), std::complex<double>(-100, 400)) << "the area element did not move";
  EXPECT_EQ(aem::ENGarcountgiven(), 1);

  Drive(view).ShowConsole(false);
  session.view.reset();
  EXPECT_TRUE(gui_test::MatchesNamedReference(session.dir->file("capture1.png"), "varels-session.png"));
}

// "Aquifer Inhomogeneity Settings": a click on "Manually Enter Doublets" keeps the panel open, and
// its OK turns the automatic doublets off.
TEST_F(ToolsInView, InhomogeneitySettingsTurnAutomaticDoubletsOff) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    aem::SetItemLocator(true);
    ASSERT_TRUE(aem::CurrentInhomogeneitySettings().autoDoublets);
    aem::OpenAquiferInhomogeneitySettings();
  });
  Wait(5);
  const std::string title = aem::aquifer_msg::kSettingsTitle;
  Do([this, title] { EXPECT_TRUE(WindowOpen(title)); });
  ClickItem(title + " Manually Enter Doublets");
  Wait(5);
  Do([this, title] { EXPECT_TRUE(WindowOpen(title)) << "the panel stays open"; });
  ClickItem(title + " OK");
  Wait(5);
  Do([this, title] {
    EXPECT_FALSE(WindowOpen(title));
    EXPECT_FALSE(aem::CurrentInhomogeneitySettings().autoDoublets);
    aem::SetItemLocator(false);
  });
  RunScript();
}

}  // namespace
