// The well tools in the running view (hidden window): "+WL" switched to given wells in its options
// window places a well by a click at a computed screen point, its panel's OK pushes it and its
// marker shows; "WL" drags it with the mouse and the engine's well follows. The surface resistance
// panel of an aquitard point takes a new value typed into its field.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <complex>
#include <numbers>
#include <cmath>
#include <map>
#include <iterator>
#include <fstream>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/origin.hpp"
#include "gui/core/External.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Settings.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/tools/WellTools.hpp"
#include "gui/model/Wells.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/images.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/played_session.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

class WellToolsInView : public gui_test::ViewScript {
 protected:
  void SetUp() override {
    ViewScript::SetUp();
    aem::SetItemLocator(true);
  }
  void TearDown() override {
    aem::SetItemLocator(false);
    ViewScript::TearDown();
  }
  // Press at one window point, move through to another and release there, a frame between events.
  void Drag(gui_test::Px from, gui_test::Px to) {
    MouseDrag(from, to, 2);
    Wait(1);
  }
  void Click(gui_test::Px at) { Drag(at, at); }
  // The engine's first given well.
  static std::complex<double> EngineWell() {
    std::int32_t layer = 1, index = 1, label[aem::kEngineLabelLength] = {}, count = 0;
    double x = 0, y = 0, radius = 0, discharge = 0;
    aem::ENGwlgetgiven(layer, index, x, y, radius, discharge, label, count);
    return {x, y};
  }
};

TEST_F(WellToolsInView, AddAWellByAClickThenDragIt) {
  static constexpr int sx = 330, sy = 250, tx = 150, ty = 120;
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    Drive(view).ShowToolDialog(aem::ToolDialog::kAddWell, true);
    Drive(view).ShowConsole(false);  // it would cover the canvas under the clicks
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
  });
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen("Select Well Type")); });
  ClickItem("Given-Strength Wells");
  ClickItem("Select Well Type Close");
  Do([this] {
    EXPECT_FALSE(WindowOpen("Select Well Type"));
    auto* tool = dynamic_cast<aem::AddWellTool_c*>(view->CurrentToolkit()->CurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->WellType(), 1);
  });
  Click({sx, sy});
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::well_msg::kGivenTitle)); });
  ClickItem(std::string(aem::well_msg::kGivenTitle) + " OK");
  Wait(5);
  Do([this] {
    EXPECT_FALSE(WindowOpen(aem::well_msg::kGivenTitle));
    aem::FixedKindLists& given = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells);
    ASSERT_EQ(given.all.Count(), 1);
    auto* well = static_cast<aem::GivenWell_c*>(given.all[0]);
    EXPECT_STREQ(well->LabelText(), "[#1]");
    EXPECT_EQ(well->GetDischarge(), 1.0);
    EXPECT_LT(std::abs(well->GetPosition() - World(sx, sy)), 6.0);
    EXPECT_EQ(aem::ENGwlcountgiven(), 1);
    EXPECT_LT(std::abs(EngineWell() - World(sx, sy)), 6.0) << "pushed after the OK";
  });
  CaptureAsShown([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, sx, sy, 1)) << "no well marker at " << sx << "," << sy;
    EXPECT_FALSE(Drawn(image, tx, ty, 3)) << "nothing at the drop point yet";
  });

  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("WL")); });
  Wait(3);
  Drag({sx, sy}, {tx, ty});
  Wait(5);
  Do([this] {
    auto* well = static_cast<aem::GivenWell_c*>(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all[0]);
    EXPECT_LT(std::abs(well->GetPosition() - World(tx, ty)), 6.0);
    EXPECT_FALSE(Drive(view).Lists().IsHighlighted(well));
    EXPECT_LT(std::abs(EngineWell() - World(tx, ty)), 6.0) << "the engine's well moved";
  });
  CaptureAsShown([](const gui_test::Image& image) {
    EXPECT_TRUE(Drawn(image, tx, ty, 1)) << "no well marker at the drop point";
    EXPECT_FALSE(Drawn(image, sx, sy, 3)) << "the marker left its old place";
  });
  RunScript();
  CheckCaptures();
}

// The same session at the origin and at map coordinates: a view 4 m high (a pixel is 11 mm)
// centred on the model's place, "+WL" places a well by a click and "WL" drags it 3 pixels right
// and 2 down. The well lands under the cursor within 1 mm and moves by the drag at every place, and
// its marker is drawn as near the origin.
struct MapPlace {
  const char* name;
  double x, y;
};

class WellsAtMapCoordinates : public WellToolsInView, public testing::WithParamInterface<MapPlace> {
 protected:
  // The point under a window pixel of the canvas window (as the camera maps it: pixel corners).
  std::complex<double> UnderPixel(int px, int py) const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view->Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    return {x1 + static_cast<double>(px) / kWidth * (x2 - x1), y2 - static_cast<double>(py) / kHeight * (y2 - y1)};
  }
  // Pixels of the marker colour in a box round a window point.
  static int MarkerPixels(const gui_test::Image& image, int x, int y) {
    int n = 0;
    for (int dy = -10; dy <= 10; ++dy) {
      for (int dx = -10; dx <= 10; ++dx) {
        if (!image.contains(x + dx, y + dy)) continue;
        const gui_test::Rgba c = image.at(x + dx, y + dy);
        if (c.g > c.r + 40 && c.g > c.b + 40) ++n;
      }
    }
    return n;
  }
};

TEST_P(WellsAtMapCoordinates, AClickPlacesTheWellUnderTheCursorAndADragMovesIt) {
  static constexpr int sx = 330, sy = 250, tx = 333, ty = 252;
  const std::complex<double> place(GetParam().x, GetParam().y);
  std::complex<double> clicked, dropped;
  Wait(20);
  Do([this, place] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
    // The model's origin, as a model entered there fixes it.
    engine::SetModelOrigin(place.real(), place.imag());
    ASSERT_TRUE(view->ZoomToCanvasWindow(place.real() - 2.0 * kWidth / kHeight, place.imag() - 2.0,
                                         place.real() + 2.0 * kWidth / kHeight, place.imag() + 2.0));
    Drive(view).ShowToolDialog(aem::ToolDialog::kAddWell, true);
    Drive(view).ShowConsole(false);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("+WL"));
  });
  Wait(5);
  ClickItem("Given-Strength Wells");
  ClickItem("Select Well Type Close");
  Do([this, &clicked] { clicked = UnderPixel(sx, sy); });
  Click({sx, sy});
  Wait(5);
  ClickItem(std::string(aem::well_msg::kGivenTitle) + " OK");
  Wait(5);
  Do([this, &clicked] {
    aem::FixedKindLists& given = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells);
    ASSERT_EQ(given.all.Count(), 1);
    const auto* well = static_cast<aem::GivenWell_c*>(given.all[0]);
    EXPECT_LT(std::abs(well->GetPosition() - clicked), 1e-3) << well->GetPosition() - clicked;
    EXPECT_LT(std::abs(EngineWell() - clicked), 1e-3) << EngineWell() - clicked;
  });
  CaptureAsShown([](const gui_test::Image& image) {
    EXPECT_GE(MarkerPixels(image, sx, sy), 12) << "the well's marker at the click";
  });
  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("WL")); });
  Wait(3);
  Do([this, &dropped] { dropped = UnderPixel(tx, ty); });
  Drag({sx, sy}, {tx, ty});
  Wait(5);
  Do([this, &clicked, &dropped] {
    const auto* well = static_cast<aem::GivenWell_c*>(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all[0]);
    EXPECT_LT(std::abs(well->GetPosition() - dropped), 1e-3) << well->GetPosition() - dropped;
    EXPECT_LT(std::abs(EngineWell() - dropped), 1e-3) << EngineWell() - dropped;
    EXPECT_GT(std::abs(dropped - clicked), 0.03) << "a drag of a few pixels moves the well";
  });
  CaptureAsShown([](const gui_test::Image& image) {
    EXPECT_GE(MarkerPixels(image, tx, ty), 12) << "the well's marker at the drop";
  });
  RunScript();
  CheckCaptures();
}

INSTANTIATE_TEST_SUITE_P(Places, WellsAtMapCoordinates,
                         testing::Values(MapPlace{"Origin", 0.0, 0.0}, MapPlace{"Utm", 450000.0, 5700000.0},
                                         MapPlace{"NationalGrid", 4500000.0, 5700000.0}),
                         [](const testing::TestParamInfo<MapPlace>& info) { return std::string(info.param.name); });

// An aquitard point typed at the console: its panel takes a new resistance, which the next push
// hands to the engine.
TEST_F(WellToolsInView, TheSurfaceResistancePanelTakesANewValue) {
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::ExternalSettingsOf().showLayerDialog = false;
  });
  Type({"POLY", "INPU BIG", "-500 -500", "500 -500", "500 500", "-500 500", "RETU", "ATAR", "POLY BIG", "TOP", "RRES",
        "0 0 500 [r1]", "100 100 600", "RETU"},
       true);
  Do([this] {
    ASSERT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kResistanceAquitards).all.Count(), 2)
        << testing::PrintToString(view->Console().Lines());
    view->OpenPropertyDialog(Drive(view).Lists().Fixed(aem::FixedKind::kResistanceAquitards).all[0]);
  });
  Wait(5);
  Do([this] { EXPECT_TRUE(WindowOpen(aem::aquitard_msg::kResistanceTitle)); });
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  Text("750");
  Wait(3);
  ClickItem(std::string(aem::aquitard_msg::kResistanceTitle) + " OK");
  Wait(5);
  Do([this] {
    EXPECT_FALSE(WindowOpen(aem::aquitard_msg::kResistanceTitle));
    auto* point =
        static_cast<aem::ATSingle_c*>(Drive(view).Lists().Fixed(aem::FixedKind::kResistanceAquitards).all[0]);
    EXPECT_EQ(point->GetValue(), 750.0);
    EXPECT_STREQ(point->LabelText(), "[r1]");
    EXPECT_FALSE(Drive(view).Lists().IsHighlighted(point));
    std::int32_t layer = 0, top = 0, n = 1, rows = 0, polygon = 0, length = 0, label[16] = {};
    double position[2] = {}, delta = 0, value = 0, first[1] = {}, second[1] = {};
    aem::ENGatgetelement(aem::kAtKindResistance, layer, top, n, position, delta, value, first, second, rows, polygon,
                         label, length);
    EXPECT_EQ(value, 750.0) << "pushed on a frame after the OK";
  });
  RunScript();
}

}  // namespace

namespace {

// The world point at the centre of a window pixel, in the canvas window the view shows.
struct PixelWorld {
  explicit PixelWorld(aem::NurvaView& view) {
    SDL_GetWindowSize(view.Renderer().getSDLWindow(), &width, &height);
    view.Canvas().Coordinates().GetStoredWindow(x1, y1, x2, y2);
    pixel = (x2 - x1) / width;
  }
  std::complex<double> operator()(int px, int py) const {
    return std::complex<double>(x1 + (px + 0.5) / width * (x2 - x1), y2 - (py + 0.5) / height * (y2 - y1));
  }
  int width = 0, height = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double pixel = 0;
};

// [SECTION] The recorded session
// tests/gui/recordings/well-tools-session.actions: "+WL" places a given well and, switched back to
// head wells in its options window, a head well by clicks; "WL" drags the given well down; Solve,
// Project > Save and the head at (300, 0) at the console.
TEST(WellToolsSession, PlacesAndDragsWellsSolvesAndSaves) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("well-tools-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";

  // The window points of the clicks and the drop in world coordinates.
  const PixelWorld world(view);
  const double pixel = world.pixel;
  aem::FixedKindLists& given = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells);
  aem::FixedKindLists& head = Drive(view).Lists().Fixed(aem::FixedKind::kHeadWells);
  ASSERT_EQ(given.all.Count(), 1);
  ASSERT_EQ(head.all.Count(), 1);
  auto* g = static_cast<aem::GivenWell_c*>(given.all[0]);
  auto* h = static_cast<aem::HeadWell_c*>(head.all[0]);
  EXPECT_STREQ(g->LabelText(), "[#1]");
  EXPECT_STREQ(h->LabelText(), "[#2]");
  EXPECT_LT(std::abs(g->GetPosition() - world(300, 320)), 3 * pixel);
  EXPECT_LT(std::abs(h->GetPosition() - world(420, 200)), 3 * pixel);
  EXPECT_EQ(h->GetHead(), 10.0);
  // The engine's given well where the drag left it.
  std::int32_t layer = 1, index = 1, label[aem::kEngineLabelLength] = {}, count = 0;
  double x = 0, y = 0, radius = 0, discharge = 0;
  aem::ENGwlgetgiven(layer, index, x, y, radius, discharge, label, count);
  EXPECT_EQ(std::complex<double>(x, y), g->GetPosition());
  EXPECT_EQ(discharge, 1.0);
  EXPECT_EQ(radius, static_cast<double>(0.03f));
  const std::string saved = session.dir->read("wells.dat");
  EXPECT_NE(saved.find("  given\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" 1 0.03 [#1]\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find(" 10 0.03 [#2]\n"), std::string::npos) << saved;
  // CHECK's head line after "head 300 0".
  const auto& lines = view.Console().Lines();
  const auto asked = std::find(lines.begin(), lines.end(), "head 300 0");
  ASSERT_NE(asked, lines.end());
  bool answered = false;
  for (auto l = asked + 1; l != lines.end() && !answered; ++l) {
    std::istringstream fields(*l);
    double n = 0, px = 0, py = 0, value = 0;
    answered = static_cast<bool>(fields >> n >> px >> py >> value) && px == 300.0;
  }
  EXPECT_TRUE(answered) << "the head line after \"head 300 0\"";

  Drive(view).ShowConsole(false);
  session.view.reset();
  EXPECT_TRUE(gui_test::MatchesNamedReference(session.dir->file("capture1.png"), "well-tools-session.png"));
}

}  // namespace

namespace {

// [SECTION] A recorded session shifted to map coordinates
// tests/gui/recordings/map-shift-session.actions: wells placed by "+WL" clicks, one dragged by a few
// pixels, a curved element drawn by "+S", a zoom in to a view about 4 m high and a drag there, the
// view captured and the model saved. Replayed on its model near (0, 0) and on the same model
// shifted to map coordinates, the saved files hold the same model shifted (each position within
// 1 mm of its place near the origin plus the shift, every other word the same) and the captures
// are alike.
struct Shift {
  const char* name;
  double x, y;
};

// The start-up file with every position moved by the shift: the lines of positions and how many
// (x, y) pairs each begins with (after its command word for WIND).
std::string ShiftedStartUp(const std::string& text, const Shift& shift) {
  const std::map<std::string, int> pairs = {
      {"-300 0 30", 1}, {"6 -4 100 0.3 [w0]", 1}, {"-15 -10 -5 -12.5 25 [river]", 2}, {"WIND -20 -20 20 20", 2}};
  auto word = [](double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
  };
  std::istringstream in(text);
  std::ostringstream out;
  int shifted = 0;
  for (std::string line; std::getline(in, line);) {
    const auto found = pairs.find(line);
    if (found == pairs.end()) {
      out << line << '\n';
      continue;
    }
    ++shifted;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    const std::size_t first = line.rfind("WIND", 0) == 0 ? 1 : 0;
    for (int k = 0; k < 2 * found->second; ++k) {
      w[first + k] = word(std::stod(w[first + k]) + (k % 2 == 0 ? shift.x : shift.y));
    }
    for (std::size_t k = 0; k < w.size(); ++k) out << (k > 0 ? " " : "") << w[k];
    out << '\n';
  }
  EXPECT_EQ(shifted, static_cast<int>(pairs.size())) << "the start-up file's position lines";
  return out.str();
}

// The differences between a model file written near the origin and one written shifted: a word
// that differs must be a number that is the same plus the shift's x or y within 1 mm.
std::vector<std::string> ShiftDifferences(const std::string& near, const std::string& far, const Shift& shift) {
  std::vector<std::string> found;
  std::istringstream a(near), b(far);
  std::string la, lb;
  int line = 0;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, la)), moreB = static_cast<bool>(std::getline(b, lb));
    ++line;
    if (!moreA && !moreB) break;
    if (moreA != moreB) {
      found.push_back("line " + std::to_string(line) + ": one file ends: '" + la + "' / '" + lb + "'");
      break;
    }
    std::istringstream wa(la), wb(lb);
    std::vector<std::string> va, vb;
    for (std::string w; wa >> w;) va.push_back(w);
    for (std::string w; wb >> w;) vb.push_back(w);
    bool same = va.size() == vb.size();
    for (std::size_t k = 0; same && k < va.size(); ++k) {
      if (va[k] == vb[k]) continue;
      double x = 0, y = 0;
      const auto ra = std::from_chars(va[k].data(), va[k].data() + va[k].size(), x);
      const auto rb = std::from_chars(vb[k].data(), vb[k].data() + vb[k].size(), y);
      same = ra.ec == std::errc() && rb.ec == std::errc() && ra.ptr == va[k].data() + va[k].size() &&
             rb.ptr == vb[k].data() + vb[k].size() &&
             (std::abs(y - x - shift.x) <= 1e-3 || std::abs(y - x - shift.y) <= 1e-3);
    }
    if (!same) found.push_back("line " + std::to_string(line) + ": '" + la + "' / '" + lb + "'");
  }
  return found;
}

TEST(MapShiftSession, ReplayedShiftedToMapCoordinatesSavesTheModelShiftedAndDrawsItAlike) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const Shift places[] = {{"origin", 0.0, 0.0}, {"UTM", 450000.0, 5700000.0}, {"national grid", 4500000.0, 5700000.0}};
  std::string startUp;
  {
    std::ifstream in(std::filesystem::path(NURVA_GUI_RECORDINGS_DIR) / "map-shift-session.initaem");
    ASSERT_TRUE(in);
    startUp.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> saved;
  std::vector<gui_test::Image> captures;
  for (const Shift& place : places) {
    SCOPED_TRACE(place.name);
    // Each replay starts from the engine's reset, as a fresh program does.
    engine::ClearModel(true);
    gui_test::PlayedSession session("map-shift-session", "\"testing\": true, \"auto-toggle results mode\": false",
                                    ShiftedStartUp(startUp, place));
    ASSERT_TRUE(session.view);
    ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
    aem::NurvaView& view = *session.view;
    // The view was zoomed in round the model's place.
    const PixelWorld world(view);
    EXPECT_LT(world.y2 - world.y1, 5.0);
    EXPECT_LT(std::abs(0.5 * (world.y1 + world.y2) - place.y), 1.0);
    EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all.Count(), 3);
    saved.push_back(session.dir->read("shifted.dat"));
    session.view.reset();
    const auto image = gui_test::LoadPng(session.dir->file("capture1.png"));
    ASSERT_TRUE(image);
    captures.push_back(*image);
  }
  const std::string& near = saved[0];
  for (const char* held : {"[#2]\n", "[#3]\n", "[w0]\n", "string\n"}) {
    EXPECT_NE(near.find(held), std::string::npos) << held << "\n--- in ---\n" << near;
  }
  for (std::size_t i = 1; i < saved.size(); ++i) {
    SCOPED_TRACE(places[i].name);
    const std::vector<std::string> differences = ShiftDifferences(near, saved[i], places[i]);
    EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences) << "\n--- near (0, 0) ---\n" << near
                                     << "--- shifted ---\n" << saved[i];
    // A well marker is some 30 pixels: at most a few pixels may differ.
    const gui_test::ImageComparison alike = gui_test::CompareImages(captures[i], captures[0], {8, 1e-5});
    EXPECT_TRUE(alike.matches) << alike.differing << " of " << alike.total << " pixels differ, the first at "
                               << alike.firstX << "," << alike.firstY;
  }
  // The markers of the two wells placed are drawn in the zoomed view (at their places near the
  // origin, which the shifted captures match): green pixels in the capture.
  long green = 0;
  for (int y = 0; y < captures[0].height; ++y) {
    for (int x = 0; x < captures[0].width; ++x) {
      const gui_test::Rgba c = captures[0].at(x, y);
      if (c.g > c.r + 40 && c.g > c.b + 40) ++green;
    }
  }
  EXPECT_GE(green, 20) << "well markers in the zoomed view";
}

}  // namespace

namespace {

// tests/gui/recordings/well-delete-session.actions: a given well placed with "+WL", selected by a
// right click with the same tool, then Edit > Delete Selected Objects and Project > Save.
TEST(WellToolsSession, RightClickSelectsAWellThatDeleteSelectedRemoves) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("well-delete-session", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";
  EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).all.Count(), 0);
  EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells).selected.Count(), 0);
  EXPECT_EQ(aem::ENGwlcountgiven(), 0) << "the deletion reached the engine";
  const std::string saved = session.dir->read("wells.dat");
  EXPECT_EQ(saved.find("well\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("reference\n"), std::string::npos) << saved;
  session.view.reset();

  // The marker at the click point: in the selection colour after the right click, gone after
  // the deletion.
  constexpr gui_test::Rgba kSelected{255, 0, 255, 255}, kBackground{150, 150, 150, 255};
  const auto selected = gui_test::LoadPng(session.dir->file("capture1.png"));
  const auto deleted = gui_test::LoadPng(session.dir->file("capture2.png"));
  ASSERT_TRUE(selected && deleted);
  EXPECT_TRUE(gui_test::ProbePixels(*selected, {{300, 200, kSelected, 2, "selected well"},
                                                {301, 201, kSelected, 2, "selected well"}}));
  EXPECT_TRUE(gui_test::ProbePixels(*deleted, {{300, 200, kBackground, 2, "deleted well"},
                                               {301, 201, kBackground, 2, "deleted well"}}));
}

// tests/gui/recordings/canvas-click-after-line.actions: with "+WL" on, "wind -1200 -1200 1200 1200"
// typed at the console, then Return and a click on the canvas within one frame: the console's
// window comes first and the head well lands under the pointer in it.
TEST(WellToolsSession, ACanvasClickActsAfterTheLineEnteredBeforeIt) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  gui_test::PlayedSession session("canvas-click-after-line", "\"testing\": true, \"auto-toggle results mode\": false");
  ASSERT_TRUE(session.view);
  const bool ended = session.PlayToTheEnd();
  aem::NurvaView& view = *session.view;
  ASSERT_TRUE(ended) << "the recording ends with the close request";
  const PixelWorld world(view);
  EXPECT_NEAR(world.y1, -1200.0f, 0.5f) << "the console's window";
  EXPECT_NEAR(world.y2, 1200.0f, 0.5f);
  aem::FixedKindLists& head = Drive(view).Lists().Fixed(aem::FixedKind::kHeadWells);
  ASSERT_EQ(head.all.Count(), 1);
  const auto* well = static_cast<aem::HeadWell_c*>(head.all[0]);
  EXPECT_LT(std::abs(well->GetPosition() - world(300, 150)), 3 * world.pixel)
      << well->GetPosition() << " clicked at " << world(300, 150);
}

// A recorded session that types labels into the panel of the start-up model's one given well, has
// one refused (captured with F8) and the next taken, and saves the model as labels.dat: the labels
// the well held, in turn, the saved file, and the capture's pixels of the refusal's words under
// the fields (the error colour, pink where the text is smoothed; the highlighted well's marker is
// pure red). An empty result when the session could not be played (the failure is reported).
struct LabelSession {
  std::vector<std::string> held;
  std::string saved;
  long refusalPixels = 0;
};
LabelSession PlayLabelSession(const std::string& name) {
  LabelSession result;
  gui_test::PlayedSession session(name, "\"testing\": true, \"auto-toggle results mode\": false");
  if (!session.view) return result;
  std::unique_ptr<aem::NurvaView>& view = session.view;
  sre::SDLRenderer& r = view->Renderer();
  const auto update = r.frameUpdate;
  r.frameUpdate = [&](float dt) {
    update(dt);
    aem::FixedKindLists& wells = Drive(view).Lists().Fixed(aem::FixedKind::kGivenWells);
    if (wells.all.Count() == 1) {
      const std::string label = static_cast<aem::Well_c*>(wells.all[0])->GetLabel();
      if (result.held.empty() || result.held.back() != label) result.held.push_back(label);
    }
  };
  EXPECT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
  result.saved = session.dir->read("labels.dat");
  view.reset();
  const auto image = gui_test::LoadPng(session.dir->file("capture1.png"));
  EXPECT_TRUE(image) << "the capture of the refusal";
  if (image) {
    result.refusalPixels = gui_test::CountPixels(
        *image, [](gui_test::Rgba p) { return p.r > 180 && p.r > p.g + 60 && p.g > 100 && std::abs(p.g - p.b) < 12; });
  }
  return result;
}

// tests/gui/recordings/panel-label-refused.actions: "x]y" typed as the well's label and OK is
// refused under the fields in words, the label W1 kept (captured); "x y" is then taken and saved.
TEST(WellToolsSession, APanelLabelTheFileCannotCarryIsRefusedInWordsAndTheNextTaken) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const LabelSession played = PlayLabelSession("panel-label-refused");
  EXPECT_EQ(played.held, (std::vector<std::string>{"W1", "x y"})) << "never x]y";
  EXPECT_NE(played.saved.find("-300 150 100 0.3 [x_y]\n"), std::string::npos) << played.saved;
  EXPECT_GT(played.refusalPixels, 50) << "the refusal in the panel";
}

// tests/gui/recordings/panel-label-too-long.actions: "Brunnen Nord Ost 12" (19 places) typed as the
// well's label and OK is refused under the fields in words, not cut to 14 places, and the label W1
// kept (captured); shortened in the field to "Brunnen Nord", it is taken and saved.
TEST(WellToolsSession, APanelLabelPastTheFourteenthPlaceIsRefusedInWordsNotCut) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  const LabelSession played = PlayLabelSession("panel-label-too-long");
  EXPECT_EQ(played.held, (std::vector<std::string>{"W1", "Brunnen Nord"})) << "never cut to 14 places";
  EXPECT_NE(played.saved.find("-300 150 100 0.3 [Brunnen_Nord]\n"), std::string::npos) << played.saved;
  EXPECT_GT(played.refusalPixels, 50) << "the refusal in the panel";
}

// tests/gui/recordings/map-coordinates-project.actions: a project begun at the default view near
// (0, 0) and built at map coordinates (typed into the panels, and a click after the console's zoom
// to them), saved with that view in its first lines. Reopened as a fresh program's start-up file
// and solved, its origin follows the model's elements, not the window line, and its heads are those
// of the same model near (0, 0): wells and a reference point in a confined aquifer (k 10, H 20),
// h(P) = h(R) + sum Q / (2 pi k H) ln(|P - w| / |R - w|).
TEST(MapCoordinatesProject, ReopenedGivesTheResultsOfTheModelNearTheOrigin) {
  gui_test::RequireDisplay();
  if (testing::Test::IsSkipped() || testing::Test::HasFailure()) return;
  struct Well {
    std::complex<double> at;
    double discharge;
  };
  std::vector<Well> wells;
  std::string project;
  {
    engine::ClearModel(true);
    gui_test::PlayedSession session("map-coordinates-project", "\"testing\": true, \"auto-toggle results mode\": false");
    ASSERT_TRUE(session.view);
    ASSERT_TRUE(session.PlayToTheEnd()) << "the recording ends with the close request";
    for (aem::AEMObject_c* o : Drive(session.view).Lists().Fixed(aem::FixedKind::kGivenWells).all) {
      const auto* well = static_cast<aem::GivenWell_c*>(o);
      wells.push_back({well->GetPosition(), well->GetDischarge()});
    }
    project = session.dir->read("project.dat");
  }
  ASSERT_EQ(wells.size(), 2u);
  for (const Well& w : wells) EXPECT_GT(std::abs(w.at), 5.0e6) << "placed at map coordinates";
  double window[4] = {0, 0, 0, 0};
  ASSERT_EQ(std::sscanf(project.c_str(), "  return\nwindow %lf %lf %lf %lf", &window[0], &window[1], &window[2],
                        &window[3]),
            4)
      << project;
  for (double v : window) EXPECT_LE(std::abs(v), 1000.0) << "the first lines hold the view near (0, 0)";
  std::complex<double> reference;
  double referenceHead = 0.0;
  const std::size_t block = project.find("reference\n  layer 1\n");
  ASSERT_NE(block, std::string::npos) << project;
  double rx = 0.0, ry = 0.0;
  ASSERT_EQ(std::sscanf(project.c_str() + block, "reference\n  layer 1\n %lf %lf %lf", &rx, &ry, &referenceHead), 3);
  reference = {rx, ry};

  // Reopened: the file as the start-up file of a fresh program, solved at its end.
  const std::string ending = "switch\n  end\n";
  ASSERT_TRUE(project.ends_with(ending)) << project;
  const std::string startUp = project.substr(0, project.size() - ending.size()) + "SOLV\n";
  engine::ClearModel(true);
  gui_test::PlayedSession reopened("capture-and-close", "\"testing\": true, \"auto-toggle results mode\": false",
                                   startUp);
  ASSERT_TRUE(reopened.view);
  ASSERT_TRUE(reopened.PlayToTheEnd());
  EXPECT_FALSE(engine::ModelOriginIsZero()) << "the window line near (0, 0) fixed the model's origin";
  const double kH = 10.0 * 20.0;
  const auto closedForm = [&](std::complex<double> p) {
    double h = referenceHead;
    for (const Well& w : wells) {
      h += w.discharge / (2.0 * std::numbers::pi * kH) * std::log(std::abs(p - w.at) / std::abs(reference - w.at));
    }
    return h;
  };
  for (const Well& w : wells) {
    for (const std::complex<double> offset : {std::complex<double>(1.0, 0.0), {0.0, -2.0}, {5.0, 5.0}}) {
      const std::complex<double> p = w.at + offset;
      EXPECT_NEAR(engine::HeadAtD(1, engine::ToModel(p)), closedForm(p), 1e-3) << p;
    }
  }
}

}  // namespace
