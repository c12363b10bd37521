// The tool framework without a display (current tool, focus, label selection, event forwarding,
// coordinate requests), the canvas markers as segments for a known units per pixel, the engine's
// plot symbols, the geometry keys and the plane-geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/Markers.hpp"
#include "gui/model/ModelObjects.hpp"
#include "gui/tools/Tools.hpp"
#include "tests/gui/model/objects_fakes.hpp"

namespace {

using aem::Toolkit_c;
using aem::Tool_c;
using C = std::complex<double>;

// A tool that logs what reaches it.
class LogTool : public Tool_c {
 public:
  // The base constructor gets the toolkit, and the tools end up in Tools() in the order they are
  // constructed. A null toolkit is accepted for a tool that belongs to none. The log is kept by
  // reference, so it has to outlive the tool.
  LogTool(const char* label, Toolkit_c* kit, std::vector<std::string>& log, bool accepts = true)
      : Tool_c(label, "icon", kit), m_log(log), m_accepts(accepts) {}
  // The attempt is logged before the answer is given, so a refusal leaves a "gain" entry too.
  // Answering false makes the toolkit end up with no current tool.
  bool GainCurToolFocus() override {
    m_log.push_back(std::string("gain ") + m_label);
    return m_accepts;
  }
  bool LoseCurToolFocus() override {
    m_log.push_back(std::string("lose ") + m_label);
    return true;
  }
  // The mouse handlers answer true through Log, which the toolkit passes on to its caller as
  // "consumed".
  bool MouseDown(double x, double y) override { return Log("down", x, y); }
  bool MouseMoved(double x, double y, bool held) override { return Log(held ? "drag" : "move", x, y); }
  bool MouseUp(double x, double y) override { return Log("up", x, y); }
  void ShowOptions(aem::ToolOptionWindows&) override { m_log.push_back(std::string("options ") + m_label); }

 private:
  // Coordinates are cut to integers so that an entry reads "down A 1 2"; to_string of a double
  // would give "1.000000". Tests should therefore pass whole numbers.
  bool Log(const char* what, double x, double y) {
    m_log.push_back(std::string(what) + " " + m_label + " " + std::to_string(static_cast<int>(x)) + " " +
                    std::to_string(static_cast<int>(y)));
    return true;
  }
  // One vector shared by the fixture's tools, so the order of calls across tools shows, such as
  // "lose A" before "gain B".
  std::vector<std::string>& m_log;
  bool m_accepts;
};

// Member order matters: the log and the toolkit are declared before the tools that refer to them,
// so they are constructed first and destroyed last.
class Toolkit : public testing::Test {
 protected:
  objects_testing::RecordingMessages messages;
  std::vector<std::string> log;
  Toolkit_c kit{"Input"};
  // The order gives the button indices used below: a is 0, b is 1, refuses is 2, b2 is 3. b and b2
  // share the label "B" so that a search by label has two candidates.
  LogTool a{"A", &kit, log}, b{"B", &kit, log}, refuses{"X", &kit, log, false}, b2{"B", &kit, log};
};

TEST_F(Toolkit, ToolsJoinTheirToolkitInOrderWithTheirDefaults) {
  // An ASSERT, because index 3 is read below and would be out of range in a shorter list.
  ASSERT_EQ(kit.Tools().size(), 4u);
  EXPECT_EQ(kit.Tools()[0], &a);
  EXPECT_EQ(kit.Tools()[3], &b2);
  EXPECT_EQ(kit.CurrentTool(), nullptr);
  EXPECT_EQ(a.Tooltip(), "MISSING TOOLTIP");
  EXPECT_STREQ(kit.Name(), "Input");
  const std::string longLabel(80, 'L');
  // The 80 characters are cut to 64. The null toolkit keeps this extra tool out of the fixture's
  // kit.
  LogTool cut{longLabel.c_str(), nullptr, log};
  EXPECT_EQ(std::string(cut.Label()), std::string(64, 'L'));
  // The label starting with "##" is the one reported as not shown, in contrast to the plain "A".
  aem::BlankTool_c blank{"##8", "", &kit};
  EXPECT_FALSE(blank.ShowsLabel());
  EXPECT_TRUE(a.ShowsLabel());
  EXPECT_EQ(blank.Tooltip(), "Placeholder Tool (under construction)");
}

// The steps run one after another on the same toolkit, so each starts with the tool the step
// before left selected. Moving or inserting a step changes the expected "lose" entries of the one
// after it.
TEST_F(Toolkit, SelectionFocusAndButtonClicks) {
  struct Step {
    const char* what;
    std::function<void()> act;
    Tool_c* current;
    // The exact entries of this step alone, in order; an empty list means that no tool was told
    // anything.
    std::vector<std::string> log;
  };
  // For example, "select by label" leaves a current, so selecting "B" first takes the focus from a
  // and then gives it to b2, the later of the two. When "X" refuses, b2 has already lost the focus
  // and is not given it back, which is why the next step logs only "gain A".
  const std::vector<Step> steps = {
      {"select by label", [&] { EXPECT_TRUE(kit.SelectToolByLabel("A")); }, &a, {"gain A"}},
      {"the last of two labels wins", [&] { EXPECT_TRUE(kit.SelectToolByLabel("B")); }, &b2, {"lose A", "gain B"}},
      {"an unknown label changes nothing", [&] { EXPECT_FALSE(kit.SelectToolByLabel("Q")); }, &b2, {}},
      {"a prefix is no match", [&] { EXPECT_FALSE(kit.SelectToolByLabel("")); }, &b2, {}},
      {"a refusing tool: the old one lost focus all the same",
       [&] { EXPECT_TRUE(kit.SelectToolByLabel("X")); }, nullptr, {"lose B", "gain X"}},
      {"button click selects", [&] { kit.ToolButtonClicked(0); }, &a, {"gain A"}},
      {"click on the current tool's button deselects it once", [&] { kit.ToolButtonClicked(0); }, nullptr,
       {"lose A"}},
      {"another button", [&] { kit.ToolButtonClicked(1); }, &b, {"gain B"}},
      {"a click on a refusing tool's button", [&] { kit.ToolButtonClicked(2); }, nullptr, {"lose B", "gain X"}},
      {"escape with no tool is not consumed", [&] { EXPECT_FALSE(kit.EscapeCurTool()); }, nullptr, {}},
      {"escape deselects", [&] { kit.ToolButtonClicked(1); EXPECT_TRUE(kit.EscapeCurTool()); }, nullptr,
       {"gain B", "lose B"}},
      {"clear", [&] { kit.ToolButtonClicked(0); kit.ClearCurTool(); kit.ClearCurTool(); }, nullptr,
       {"gain A", "lose A"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Without this the entries of earlier steps would pile up and the comparison below would fail.
    log.clear();
    s.act();
    EXPECT_EQ(kit.CurrentTool(), s.current);
    EXPECT_EQ(log, s.log);
  }
}

TEST_F(Toolkit, EventsReachOnlyTheCurrentTool) {
  // With no current tool the forwarding calls answer false, so the caller can tell that nobody
  // took the event.
  EXPECT_FALSE(kit.MouseDown(1, 2));
  EXPECT_FALSE(kit.MouseMoved(1, 2, true));
  EXPECT_FALSE(kit.MouseUp(1, 2));
  EXPECT_FALSE(kit.RightMouseDown(1, 2));
  EXPECT_FALSE(kit.RightMouseUp(1, 2));
  EXPECT_TRUE(log.empty());
  kit.SelectToolByLabel("A");
  // Drops the "gain A" entry of the selection, so that the list below holds mouse events only.
  log.clear();
  EXPECT_TRUE(kit.MouseDown(1, 2));
  EXPECT_TRUE(kit.MouseMoved(3, 4, true));
  EXPECT_TRUE(kit.MouseMoved(5, 6, false));
  EXPECT_TRUE(kit.MouseUp(7, 8));
  EXPECT_TRUE(kit.RightMouseDown(7, 8));  // the base answers true and does nothing
  // Four entries for five calls: LogTool does not override the right-button handlers, so that
  // press leaves no trace here.
  EXPECT_EQ(log, (std::vector<std::string>{"down A 1 2", "drag A 3 4", "move A 5 6", "up A 7 8"}));
}

TEST_F(Toolkit, OptionsOpenOnlyForTheCurrentTool) {
  aem::ToolOptionWindows windows;
  kit.OpenCurToolOptions();
  kit.ShowCurToolOptions(windows);
  EXPECT_TRUE(log.empty());
  kit.SelectToolByLabel("A");
  kit.ShowCurToolOptions(windows);
  kit.OpenCurToolOptions();
  EXPECT_TRUE(a.OptionsOpen());
  kit.ShowCurToolOptions(windows);
  // Only the last entry is compared, since the log also holds "gain A" from the selection.
  EXPECT_EQ(log.back(), "options A");
}

TEST_F(Toolkit, RecentreMarksTheToolbarAndEveryTool) {
  kit.RequestRecentre();
  EXPECT_TRUE(kit.RecentreRequested());
  // A single request on the toolkit has to reach the tools' option windows as well, not just the
  // toolbar.
  for (Tool_c* t : kit.Tools()) EXPECT_TRUE(t->RecentreOptions());
  bool panel = false;
  aem::RegisterPanelRecentreFlag(&panel);
  aem::RecentreAllPanels();
  EXPECT_TRUE(panel);
}

// Both failures give the same value, the origin, so the coordinate alone does not tell a caller
// that the request failed; the one error message does.
TEST_F(Toolkit, CoordinateRequests) {
  struct Case {
    const char* what;
    const char* select;  // nullptr: no current tool
    const char* message;
  };
  const Case cases[] = {
      {"no current tool", nullptr,
       "This command requires a coordinate. Please select a tool, for example the 'CR' (Cross) tool, and use it to "
       "select a point."},
      {"a tool without coordinates", "A",
       "NURVA requested a coordinate but current tool does not provide coordinates -- please select, for example, "
       "the 'CR' (Cross) tool."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the fixture, so each starts from no tool and, two lines down, from an empty
    // message list.
    kit.ClearCurTool();
    if (c.select != nullptr) kit.SelectToolByLabel(c.select);
    messages.messages.clear();
    EXPECT_EQ(kit.GetCoordinate(), C(0.0, 0.0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Error");
    EXPECT_EQ(messages.messages[0].text, c.message);
  }
}

// [SECTION] Markers
// Segments as drawn, in pixels from the centre (units per pixel 0.5, centre (100, 200)).
class SegmentCanvas : public aem::CanvasSink {
 public:
  // Both ends are kept in world coordinates; Pixels converts them when they are compared.
  struct Seg {
    C a, b;
  };
  void MoveTo(const C& p) override { m_at = p; }
  // Records the stroke from the pen's position and moves the pen on, so one MoveTo followed by n
  // DrawTo calls gives n connected segments.
  void DrawTo(const C& p) override {
    segments.push_back({m_at, p});
    m_at = p;
  }
  double UnitsPerPixel() const override { return u; }
  int GetPenWidth() const override { return width; }
  // Each change is also logged, which lets a test see a width that was set and then put back; the
  // final width alone would hide it.
  void SetPenWidth(int w) override {
    width = w;
    widths.push_back(w);
  }
  // Half a world unit per pixel: a stroke 2 pixels long covers 1 world unit.
  double u = 0.5;
  int width = 3;
  std::vector<int> widths;
  std::vector<Seg> segments;

 private:
  C m_at;
};

// Off the origin and with different coordinates, so a marker that ignores the centre or swaps the
// axes gives wrong pixels.
const C kCentre(100.0, 200.0);

// A segment's end points in pixels from the centre, rounded to 1e-9.
std::string Pixels(const SegmentCanvas& c, std::size_t i) {
  // Takes the offset from the centre and divides by the units per pixel: (101,200) is 1 unit to
  // the right, 1 / 0.5 = 2, printed as "(2,0)".
  auto px = [&](C p) {
    const C d = (p - kCentre) / c.u;
    char buffer[64];
    // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as "-0" and
    // fail the text comparison. %g keeps six significant digits, hence -1.73205 in the tables.
    std::snprintf(buffer, sizeof buffer, "(%g,%g)", std::round(d.real() * 1e9) / 1e9 + 0.0,
                  std::round(d.imag() * 1e9) / 1e9 + 0.0);
    return std::string(buffer);
  };
  return px(c.segments[i].a) + px(c.segments[i].b);
}

// Keeps the drawing order, so a comparison also fixes the order and direction of the strokes.
std::vector<std::string> AllPixels(const SegmentCanvas& c) {
  std::vector<std::string> all;
  for (std::size_t i = 0; i < c.segments.size(); ++i) all.push_back(Pixels(c, i));
  return all;
}

TEST(Markers, StrokeMarkersInPixels) {
  struct Case {
    const char* what;
    void (*draw)(aem::CanvasSink&, C, std::int32_t);
    std::int32_t size;
    std::vector<std::string> segments;
  };
  // The size is the full width: a plus of size 4 reaches 2 pixels each way, and a square of size 6
  // has its corners at 3. The cross reaches 2 pixels along both axes, so its arms are longer than
  // the plus's. The triangle's corners lie 2 pixels from the centre: (-1.73205,-1) is 2 times the
  // cosine and sine of 210 degrees.
  const std::vector<Case> cases = {
      {"plus", aem::DrawPlusMarker, 4, {"(0,0)(2,0)", "(0,0)(0,2)", "(0,0)(-2,0)", "(0,0)(0,-2)"}},
      {"cross", aem::DrawCrossMarker, 4, {"(0,0)(2,2)", "(0,0)(-2,2)", "(0,0)(-2,-2)", "(0,0)(2,-2)"}},
      {"star", aem::DrawStarMarker, 2,
       {"(0,0)(1,0)", "(0,0)(1,1)", "(0,0)(0,1)", "(0,0)(-1,1)", "(0,0)(-1,0)", "(0,0)(-1,-1)", "(0,0)(0,-1)",
        "(0,0)(1,-1)"}},
      {"square", aem::DrawSquareMarker, 6, {"(3,3)(-3,3)", "(-3,3)(-3,-3)", "(-3,-3)(3,-3)", "(3,-3)(3,3)"}},
      {"filled square of size 1: one square of half a pixel", aem::DrawFilledSquareMarker, 1,
       {"(0.5,0.5)(-0.5,0.5)", "(-0.5,0.5)(-0.5,-0.5)", "(-0.5,-0.5)(0.5,-0.5)", "(0.5,-0.5)(0.5,0.5)"}},
      {"filled square of size 0: nothing", aem::DrawFilledSquareMarker, 0, {}},
      {"triangle: first corner straight above", aem::DrawTriangleMarker, 4,
       {"(0,2)(-1.73205,-1)", "(-1.73205,-1)(1.73205,-1)", "(1.73205,-1)(0,2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SegmentCanvas canvas;
    c.draw(canvas, kCentre, c.size);
    EXPECT_EQ(AllPixels(canvas), c.segments);
  }
}

TEST(Markers, CirclesAndDiscsHaveTheirSegmentCounts) {
  struct Case {
    const char* what;
    std::function<void(aem::CanvasSink&)> draw;
    std::size_t segments;
  };
  // The circle counts agree with the circumference divided by two pixels, here 1 world unit,
  // integer part. Size 5 is a radius of 1.25 units, 7.85 gives 7; size 6 is 1.5 units, 9.42 gives
  // 9; radius 2 gives 12.57, so 12. Requests below 3 are raised to 3, the fewest that enclose an
  // area.
  const std::vector<Case> cases = {
      {"circle marker of size 5: 7 segments", [](aem::CanvasSink& c) { aem::DrawCircleMarker(c, kCentre, 5); }, 7},
      {"small circle: size 6, 9 segments", [](aem::CanvasSink& c) { aem::DrawSmallCircleMarker(c, kCentre); }, 9},
      // Counts where adding up the angle would give one more, degenerate, segment.
      {"requested 6", [](aem::CanvasSink& c) { aem::DrawCirclePolyline(c, kCentre, 1.0, 6); }, 6},
      {"requested 11", [](aem::CanvasSink& c) { aem::DrawCirclePolyline(c, kCentre, 1.0, 11); }, 11},
      {"requested 13", [](aem::CanvasSink& c) { aem::DrawCirclePolyline(c, kCentre, 1.0, 13); }, 13},
      {"requested 1: a triangle", [](aem::CanvasSink& c) { aem::DrawCirclePolyline(c, kCentre, 1.0, 1); }, 3},
      {"requested 2: a triangle", [](aem::CanvasSink& c) { aem::DrawCirclePolyline(c, kCentre, 1.0, 2); }, 3},
      {"radius 0: nothing", [](aem::CanvasSink& c) { aem::DrawCirclePolyline(c, kCentre, 0.0, 12); }, 0},
      {"radius 2 world: 2 pi 2 / 1 = 12", [](aem::CanvasSink& c) { aem::DrawCircleOfRadius(c, kCentre, 2.0); }, 12},
      {"disc of size 6: five diameters", [](aem::CanvasSink& c) { aem::DrawDiscMarker(c, kCentre, 6); }, 5},
      {"disc of size 4: k 3, three diameters", [](aem::CanvasSink& c) { aem::DrawDiscMarker(c, kCentre, 4); }, 3},
      {"disc of size 8: k 6, six diameters", [](aem::CanvasSink& c) { aem::DrawDiscMarker(c, kCentre, 8); }, 6},
      {"disc of size 14: k 11, eleven diameters", [](aem::CanvasSink& c) { aem::DrawDiscMarker(c, kCentre, 14); },
       11},
      {"disc of size 0: nothing", [](aem::CanvasSink& c) { aem::DrawDiscMarker(c, kCentre, 0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SegmentCanvas canvas;
    c.draw(canvas);
    EXPECT_EQ(canvas.segments.size(), c.segments);
    // The cases that draw nothing stop here, since front() and back() need at least one segment.
    if (!canvas.segments.empty()) {
      // Circles close on their first point; discs are diameters through the centre.
      const bool disc = std::string(c.what).rfind("disc", 0) == 0;
      // The kind is read from the start of the description, so the text of a new disc case has to
      // begin with "disc" and that of a circle must not.
      if (disc) {
        EXPECT_EQ(canvas.widths, (std::vector<int>{4, 3})) << "pen width 4, then restored";
        // A segment is a diameter when its midpoint is the centre.
        for (const auto& s : canvas.segments) EXPECT_NEAR(std::abs((s.a + s.b) * 0.5 - kCentre), 0.0, 1e-9);
      } else {
        EXPECT_NEAR(std::abs(canvas.segments.front().a - canvas.segments.back().b), 0.0, 1e-9);
      }
    }
  }
}

TEST(Markers, ReferenceMarkerIsCircleSquareAndAxisStrokes) {
  SegmentCanvas canvas;
  aem::DrawReferenceMarker(canvas, kCentre, 5);
  // Circle of radius 2.5 pixels (7 segments), square of half-size 4.5, strokes from 2.5 to 12.5.
  ASSERT_EQ(canvas.segments.size(), 7u + 4u + 4u);
  const std::vector<std::string> all = AllPixels(canvas);
  // Seven characters are exactly the first point: the circle starts to the right of the centre.
  // Its other points are not compared.
  EXPECT_EQ(all[0].substr(0, 7), "(2.5,0)");
  // Skips the circle's seven segments and compares the square and the strokes in full.
  EXPECT_EQ(std::vector<std::string>(all.begin() + 7, all.end()),
            (std::vector<std::string>{"(4.5,4.5)(-4.5,4.5)", "(-4.5,4.5)(-4.5,-4.5)", "(-4.5,-4.5)(4.5,-4.5)",
                                      "(4.5,-4.5)(4.5,4.5)", "(2.5,0)(12.5,0)", "(0,2.5)(0,12.5)",
                                      "(-2.5,0)(-12.5,0)", "(0,-2.5)(0,-12.5)"}));
}

TEST(Markers, EngineSymbols) {
  struct Case {
    char symbol;
    std::int32_t size;
    std::size_t segments;
    const char* first;  // the first segment, nullptr: nothing drawn
  };
  // With halving, '#' of 20 becomes 10 and its corners lie at 5; '+' of 7 becomes 3, not 3.5, and
  // reaches 1.5. 'o' and 'O' give 7 segments whatever the size. 'x' draws the same eight strokes
  // as '*', not a four-armed cross. 'D' draws nothing.
  const Case cases[] = {
      // Circles always of size 5; the others at half the size, integer part.
      {'o', 20, 7, nullptr},     {'O', 3, 7, nullptr},      {'#', 20, 4, "(5,5)(-5,5)"},
      {'+', 7, 4, "(0,0)(1.5,0)"}, {'*', 4, 8, "(0,0)(1,0)"}, {'x', 4, 8, "(0,0)(1,0)"},
      {'T', 8, 3, "(0,2)(-1.73205,-1)"}, {'Q', 4, 8, "(1,1)(-1,1)"}, {'D', 20, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.symbol) + " " + std::to_string(c.size));
    SegmentCanvas canvas;
    aem::DrawEngineSymbol(canvas, kCentre, c.size, c.symbol);
    EXPECT_EQ(canvas.segments.size(), c.segments);
    // Circles have nullptr here as well, so only their count is checked. The test for empty keeps
    // a marker that drew nothing from being indexed; the count above reports it.
    if (c.first != nullptr && !canvas.segments.empty()) {
      EXPECT_EQ(Pixels(canvas, 0), c.first);
    }
  }
}

// [SECTION] Plane geometry
TEST(PlaneGeometry, LinesSegmentsAndPerpendicularFeet) {
  struct Case {
    const char* what;
    bool segments;  // SegmentsIntersect, else IntersectLines
    C a1, a2, b1, b2;
    std::int32_t found;
    C at;
  };
  // Lines run on past their two points: y = x is given by (0,0) and (1,1) but meets x = 2 at
  // (2,2). Segments must cross inside both, so a shared end, an end resting on the other and a
  // collinear overlap all count as 0. The vertical cases matter because such a line has no finite
  // slope.
  const Case cases[] = {
      {"y = x and x = 2", false, {0, 0}, {1, 1}, {2, 0}, {2, 5}, 1, {2, 2}},
      {"x = 2 and y = x", false, {2, 0}, {2, 5}, {0, 0}, {1, 1}, 1, {2, 2}},
      {"parallel lines", false, {0, 0}, {1, 1}, {0, 1}, {1, 2}, 0, {}},
      {"two verticals", false, {0, 0}, {0, 1}, {1, 0}, {1, 1}, 0, {}},
      {"two horizontals", false, {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, {}},
      {"crossing diagonals", true, {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}},
      {"touching at an end", true, {0, 0}, {1, 1}, {1, 1}, {2, 0}, 0, {}},
      {"vertical and horizontal crossing", true, {1, 0}, {1, 2}, {0, 1}, {2, 1}, 1, {1, 1}},
      {"vertical ending on a horizontal", true, {1, 1}, {1, 2}, {0, 1}, {2, 1}, 0, {}},
      {"apart", true, {0, 0}, {1, 1}, {2, 0}, {3, 1}, 0, {}},
      {"collinear overlapping", true, {0, 0}, {2, 2}, {1, 1}, {3, 3}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A marker value that no case yields, so an output written despite a result of 0 is noticed.
    // The exact comparison below works because the value must stay untouched.
    C out(-99, -99);
    const std::int32_t found = c.segments ? aem::SegmentsIntersect(c.a1, c.a2, c.b1, c.b2, out)
                                          : aem::IntersectLines(c.a1, c.a2, c.b1, c.b2, out);
    EXPECT_EQ(found, c.found);
    if (found != 0) {
      EXPECT_NEAR(out.real(), c.at.real(), 1e-12);
      EXPECT_NEAR(out.imag(), c.at.imag(), 1e-12);
    } else {
      EXPECT_EQ(out, C(-99, -99)) << "no point stored";
    }
  }
  struct Foot {
    C point, z1, z2, foot;
  };
  // The foot is not held between z1 and z2: (5,1) lands on (5,0), beyond (2,0). When both points
  // coincide there is no direction, and the foot is that point. For (0,2) on the diagonal the
  // fraction is (0*2 + 2*2) / 8 = 0.5, giving (1,1).
  const Foot feet[] = {
      {{1, 1}, {0, 0}, {2, 0}, {1, 0}}, {{5, 1}, {0, 0}, {2, 0}, {5, 0}}, {{3, 4}, {1, 1}, {1, 1}, {1, 1}},
      {{0, 2}, {0, 0}, {2, 2}, {1, 1}},
  };
  for (const Foot& f : feet) {
    // A copy, because NearestPointOnLine replaces the point passed in with its foot.
    C p = f.point;
    aem::NearestPointOnLine(p, f.z1, f.z2);
    EXPECT_NEAR(std::abs(p - f.foot), 0.0, 1e-12) << f.point;
  }
}

// [SECTION] Geometry keys
class KeyedGeometry : public aem::Geometry_c {
 public:
  // The overrides are stubs that draw and write nothing, so that the key handling of the base can
  // run on its own.
  void Write(std::FILE*) override {}
  void DrawShape() override {}
  void RedrawShape() override {}
  void Redraw() override {}
  void Draw() override {}
  const char* GetTypeName() const override { return "polygon"; }
  std::int32_t GetTypeId() const override { return 33; }
  const char* GetGroupName() const override { return "polygon"; }
  std::int32_t GetChangeCategory() const override { return 2; }
  bool IsOnLayer(std::int32_t, std::int32_t) const override { return true; }
  void DrawNodes() override {}
};

// One integer per character, the form in which SetKeyFromEngine takes a key.
std::vector<std::int32_t> Codes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(GeometryKeys, SetKeyAndSetKeyFromEngine) {
  KeyedGeometry g;
  EXPECT_STREQ(g.Key(), "");
  // A new geometry has an empty text key, yet its length is the full 32 and its engine key is all
  // blanks. The length is thus no measure of the text until a key has been set.
  EXPECT_EQ(g.KeyLength(), 32);
  for (std::int32_t i = 0; i < aem::kGeometryKeyLength; ++i) EXPECT_EQ(g.EngineKey()[i], ' ') << i;
  EXPECT_FALSE(g.IsSelected());
  g.ToggleSelected();
  EXPECT_TRUE(g.IsSelected());

  // The flag is lowered before each check, since a flag raised earlier would hide whether the next
  // call raises it.
  g.SetChanged(false);
  g.SetKey("arel");
  EXPECT_STREQ(g.Key(), "AREL");
  EXPECT_FALSE(g.IsChanged()) << "the key AREL leaves the changed flag";
  g.SetKey("Lake");
  EXPECT_STREQ(g.Key(), "LAKE");
  EXPECT_EQ(g.KeyLength(), 4);
  // The character codes of L, A, K and E: the engine's copy is in upper case as well.
  EXPECT_EQ(std::vector<std::int32_t>(g.EngineKey(), g.EngineKey() + 4), (std::vector<std::int32_t>{76, 65, 75, 69}));
  EXPECT_TRUE(g.IsChanged());
  g.SetChanged(false);
  // The comparison is made on the upper-case form, so "lake" equals the stored "LAKE".
  g.SetKey("lake");
  EXPECT_FALSE(g.IsChanged()) << "the same key in lower case changes nothing";
  g.SetKey(std::string(40, 'k'));
  EXPECT_EQ(std::string(g.Key()), std::string(32, 'K'));
  EXPECT_EQ(g.KeyLength(), 32);

  g.SetChanged(false);
  // Matches what the 40 letters above were cut to, so the engine hands back an unchanged key.
  const std::vector<std::int32_t> same = Codes(std::string(32, 'K'));
  g.SetKeyFromEngine(same.data(), 32);
  EXPECT_FALSE(g.IsChanged()) << "the characters already stored";
  // 4 + 36 = 40 characters; cutting at 32 keeps "POND" and 28 of the 36 letters, in upper case.
  const std::vector<std::int32_t> longer = Codes("pond" + std::string(36, 'x'));
  g.SetKeyFromEngine(longer.data(), 40);
  EXPECT_EQ(g.KeyLength(), 32);
  EXPECT_EQ(std::string(g.Key()), "POND" + std::string(28, 'X'));
  EXPECT_EQ(g.EngineKey()[0], 'P');
  EXPECT_TRUE(g.IsChanged());
  g.SetChanged(false);
  const std::vector<std::int32_t> arel = Codes("AREL");
  // The key does change here, from the long one to "AREL", but this key leaves the flag alone on
  // the engine's path too.
  g.SetKeyFromEngine(arel.data(), 4);
  EXPECT_STREQ(g.Key(), "AREL");
  EXPECT_FALSE(g.IsChanged());
  g.SetKeyFromEngine(arel.data(), 0);
  EXPECT_STREQ(g.Key(), "AREL") << "a count of 0 keeps the key";
}

}  // namespace
