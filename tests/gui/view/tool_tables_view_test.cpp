// Two tools as tables, driven through the running view (hidden window, frames without sleeping) by
// SDL events at computed window pixels: the drags "P" refuses, each leaving the polygons, their area
// elements and the engine's polygon store as they were, with the refusal's popups; and which panels
// one "E" click opens among objects of several kinds typed at the console.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/Settings.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Wells.hpp"
#include "gui/tools/PolygonTools.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/widgets/Widgets.hpp"
#include "tests/gui/support/display.hpp"
#include "tests/gui/support/workdir.hpp"
#include "tests/gui/view/view_script.hpp"
#include "tests/gui/support/view_driver.hpp"

namespace {

using gui_test::Drive;

using Cd = std::complex<double>;

using gui_test::Px;

// The start-up command file begins in the SWITCH menu. About one model unit a pixel.
constexpr const char* kAquifer =
    "RETU\nAQUI\nPERM 10\nTHIC 20\nBASE 20\nLAYE 2\nPERM 5\nTHIC 10\nBASE 0\nLAYE 1\nRETU\nWIND -240 -180 240 180\n";

class ToolTables : public gui_test::ViewScript {
 protected:
  std::string Startup() const override { return std::string(kAquifer) + MoreStartup(); }
  // Lines of the start-up command file after the aquifer (back in the main menu).
  virtual std::string MoreStartup() const { return {}; }

  // The pixel's point typed at the console: the engine reads it back exactly.
  std::string Typed(Px p) const {
    char text[80];
    const Cd z = ToolPoint(p);
    std::snprintf(text, sizeof text, "%.17g %.17g", z.real(), z.imag());
    return text;
  }
  std::string Typed(std::initializer_list<Px> pixels) const {
    std::string text;
    for (const Px& p : pixels) text += (text.empty() ? "" : " ") + Typed(p);
    return text;
  }
  // The popups the message queue shows, their texts.
  std::vector<std::string> Popups() const { return view->Messages().MessageTexts(); }

  // Notes the top panel's title and clicks its OK; again, until no panel is open.
  void CloseNextPanel(int left);

  std::vector<std::string> opened, titles;

  // Notes each panel the tools open, then opens it on the view's dialog stack (the view takes it
  // out of its lists' services before it goes).
  struct NotingPanels : aem::PanelHost {
    NotingPanels(std::vector<std::string>& into, aem::PanelHost& viewPanels) : opened(into), view(viewPanels) {}
    void OpenPanel(aem::AEMObject_c* o) override {
      const auto* e = dynamic_cast<const aem::Element_c*>(o);
      opened.push_back(std::string(o->GetTypeName()) + (e != nullptr ? " L" + std::to_string(e->GetLayer()) : ""));
      view.OpenPanel(o);
    }
    void ClosePanel(aem::AEMObject_c* o) override { view.ClosePanel(o); }
    std::vector<std::string>& opened;
    aem::PanelHost& view;
  };
  std::optional<NotingPanels> notingPanels;
};

// [SECTION] "P" refusals
// The nodes of every polygon of the lists, and what the engine holds: its polygon store and the
// given area element's control point and corners.
struct PolygonState {
  std::vector<std::vector<Cd>> nodes, elements, engine;
  std::vector<double> arel;
  bool operator==(const PolygonState&) const = default;
};

PolygonState StateOf(aem::ArrayContainer_c& lists) {
  PolygonState s;
  for (std::int32_t i = 0; i < lists.Polygons().Count(); ++i) {
    const auto* q = static_cast<const aem::Polygon_c*>(lists.Polygons()[i]);
    std::vector<Cd> nodes;
    for (std::int32_t k = 0; k < q->GetNodeCount(); ++k) nodes.push_back(q->GetNode(k));
    s.nodes.push_back(nodes);
    std::vector<Cd> elements;
    for (const aem::PolyElement_c* e : q->AreaElements()) elements.push_back(e->GetPosition());
    s.elements.push_back(elements);
  }
  for (std::int32_t p = 1; p <= aem::ENGbnpolygoncount(); ++p) {
    std::vector<Cd> v(aem::ENGbnmaxvertices() + 1);
    std::int32_t count = 0, length = 0, key[33] = {};
    aem::ENGbnfetchpolygon(v.data(), count, key, length, p);
    v.resize(count);
    s.engine.push_back(v);
  }
  for (std::int32_t n = 1; n <= aem::ENGarcountgiven(); ++n) {
    std::int32_t layer = 0, top = 0, bed = 0, k = n, label[aem::kEngineLabelLength] = {}, length = 0;
    double point[2] = {}, z[4][2] = {}, porosity = 0, thickness = 0, c1 = 0, c2 = 0, hs = 0, h1 = 0, h2 = 0, q = 0;
    aem::ENGargetelement(1, layer, top, bed, k, point, z[0], z[1], z[2], z[3], porosity, thickness, c1, c2, hs, h1, h2,
                         q, label, length);
    s.arel.insert(s.arel.end(), {point[0], point[1]});
    for (const auto& corner : z) s.arel.insert(s.arel.end(), {corner[0], corner[1]});
  }
  return s;
}

// The index of the polygon's node at the point (-1 when none).
int NodeIndex(const aem::Polygon_c* q, Cd at) {
  for (int k = 0; k < q->GetNodeCount(); ++k) {
    if (q->GetNode(k) == at) return k;
  }
  return -1;
}

std::string Show(const PolygonState& s) {
  std::ostringstream out;
  out.precision(17);
  for (const auto* list : {&s.nodes, &s.elements, &s.engine}) {
    out << (list == &s.nodes ? "lists:" : list == &s.elements ? " elements:" : " engine:");
    for (const auto& q : *list) {
      out << " [";
      for (const Cd& z : q) out << " " << z.real() << "," << z.imag();
      out << " ]";
    }
  }
  out << " arel:";
  for (double v : s.arel) out << " " << v;
  return out.str();
}

// With a polygon of the most nodes, read from the start-up file (its nodes need not be at pixels):
// a long bottom side, the others a zigzag along the top.
class PolygonDrags : public ToolTables {
 protected:
  std::string MoreStartup() const override {
    std::string text = "POLY\nINPUT MOST\n10 -160\n230 -160\n";
    for (int k = 0; k < aem::kPolygonMaxNodes - 2; ++k) {
      text += std::to_string(228 - 2 * k) + " " + std::to_string(-20 - 6 * (k % 2)) + "\n";
    }
    return text + "RETU\n";
  }
};

// A square with a resistance varel near its second corner, a triangle and an AREL polygon (a given
// area element), typed at the console at pixel points; then "P" drags by mouse events. Each refused
// drag shows its popup (or none), ends the drag and leaves every polygon, the engine's polygon store
// and the area element as they were; the accepted drag at the end moves the node in both.
TEST_F(PolygonDrags, PolygonJointToolRefusesTheseDrags) {
  static constexpr Px kSquare[] = {{60, 60}, {200, 60}, {200, 160}, {60, 160}};
  static constexpr Px kVarel{185, 75};
  static constexpr Px kTriangle[] = {{280, 60}, {400, 60}, {340, 150}};
  static constexpr Px kArel[] = {{60, 220}, {180, 220}, {180, 320}, {60, 320}};
  Wait(20);
  Do([this] { ASSERT_TRUE(Drive(view).EngineInitialised()); });
  TypeWhenRun([this] {
    return std::vector<std::string>{"POLY", "INPUT SQ", Typed(kSquare[0]), Typed(kSquare[1]), Typed(kSquare[2]),
                                    Typed(kSquare[3]), "INPUT TRI", Typed(kTriangle[0]), Typed(kTriangle[1]),
                                    Typed(kTriangle[2]), "RETU", "VARE", "POLY SQ", "RESI",
                                    Typed(kVarel) + " 100 25", "RETU", "AREL", "GIVE",
                                    Typed({kArel[0], kArel[1], kArel[2], kArel[3]}) + " -1e-4 [inf]", "RETU"};
  });
  CanvasOnly();
  Do([this] {
    ASSERT_EQ(Drive(view).Lists().Polygons().Count(), 4) << testing::PrintToString(view->Console().Lines());
    // Typed at the pixels' points: a press on a node's pixel leaves the node where it is.
    const aem::Polygon_c* square = nullptr;
    for (const aem::AEMObject_c* o : Drive(view).Lists().Polygons()) {
      const auto* q = static_cast<const aem::Polygon_c*>(o);
      if (std::string(q->Key()) == "MOST") {
        EXPECT_EQ(q->GetNodeCount(), aem::kPolygonMaxNodes);
      }
      if (std::string(q->Key()) == "SQ") square = q;
    }
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->GetNodeCount(), 4);
    for (const Px& corner : kSquare) ASSERT_GE(NodeIndex(square, ToolPoint(corner)), 0) << corner.x << "," << corner.y;
    ASSERT_EQ(aem::ENGbnpolygoncount(), 3);
    ASSERT_EQ(aem::ENGarcountgiven(), 1);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("P"));
  });

  struct Case {
    const char* name;
    Px from, to;
    int moves;
    std::vector<std::string> popups;
  };
  namespace msg = aem::polygon_msg;
  static const Case kCases[] = {
      {"a square's corner dragged across its opposite side", kSquare[3], {240, 110}, 1, {}},
      {"a square's corner dragged past its varel", kSquare[1], {150, 110}, 1, {msg::kElementOutside}},
      {"a triangle's corner onto its neighbour", kTriangle[0], {394, 64}, 1, {msg::kRemoveThree}},
      {"the side of an AREL polygon", {120, 220}, {120, 190}, 2, {msg::kInsertArel}},
      {"an AREL corner onto its neighbour", kArel[0], {172, 224}, 1, {msg::kRemoveArel}},
      {"an AREL corner that leaves the control point outside", kArel[0], {165, 305}, 1, {msg::kArelOutside}},
      // The node limit's own popup comes first.
      {"a side of a polygon with the most nodes", {360, 340}, {360, 310}, 2,
       {"The maximum number of sides for a polygon is 100.", msg::kInsertMax}},
  };
  // Shared between the steps of the script (which run after this function has queued them).
  static PolygonState before;
  for (const Case& c : kCases) {
    Do([this] { before = StateOf(Drive(view).Lists()); });
    MouseDrag(c.from, c.to, c.moves);
    Wait(5);
    Do([this, &c] {
      SCOPED_TRACE(c.name);
      const auto* tool = dynamic_cast<const aem::PolygonJointTool_c*>(view->CurrentToolkit()->CurrentTool());
      ASSERT_NE(tool, nullptr);
      EXPECT_FALSE(tool->Dragging());
      EXPECT_TRUE(tool->GrabbedNodes().empty());
      EXPECT_EQ(Popups(), c.popups);
      const PolygonState after = StateOf(Drive(view).Lists());
      EXPECT_EQ(after, before) << "before: " << Show(before) << "\nafter:  " << Show(after);
    });
    for (std::size_t k = 0; k < c.popups.size(); ++k) {
      ClickOk([this] {
        return view->Messages().MessageNames().empty() ? std::string() : view->Messages().MessageNames()[0];
      });
      Wait(3);
    }
    Do([this, &c] { EXPECT_TRUE(Popups().empty()) << c.name << ": each popup's OK closes it"; });
  }

  // A crossing reached in steps: the node stays at the last step that was accepted, in the lists
  // and in the engine. Then an accepted drag of the third corner outwards; the engine follows.
  struct Moved {
    Px from, to, at;
  };
  static constexpr Moved kMoves[] = {{kSquare[3], {240, 110}, {180, 127}}, {kSquare[2], {230, 190}, {230, 190}}};
  for (const Moved& m : kMoves) {
    Do([this] { before = StateOf(Drive(view).Lists()); });
    MouseDrag(m.from, m.to, 3);
    Wait(5);
    Do([this, &m] {
      EXPECT_TRUE(Popups().empty());
      PolygonState expected = before;
      for (auto* list : {&expected.nodes, &expected.engine}) {
        for (auto& q : *list) std::replace(q.begin(), q.end(), ToolPoint(m.from), ToolPoint(m.at));
      }
      const PolygonState after = StateOf(Drive(view).Lists());
      EXPECT_EQ(after, expected) << "expected: " << Show(expected) << "\nafter:    " << Show(after);
    });
  }
  RunScript();
}

// [SECTION] "E" hit priority
// The name of the top modal window, empty when none is open.
std::string TopModal() {
  const ImGuiContext* g = ImGui::GetCurrentContext();
  if (g == nullptr) return {};
  for (int i = g->OpenPopupStack.Size - 1; i >= 0; --i) {
    const ImGuiWindow* w = g->OpenPopupStack[i].Window;
    if (w != nullptr && (w->Flags & ImGuiWindowFlags_Modal) != 0) return w->Name;
  }
  return {};
}

void ToolTables::CloseNextPanel(int left) {
  const std::string title = TopModal();
  if (title.empty()) return;
  titles.push_back(title);
  if (left == 0) {
    ADD_FAILURE() << "panels keep opening";
    return;
  }
  ImVec2 at;
  float x = 0, y = 0;
  if (aem::FindItem(title + " OK", at)) {
    x = at.x;
    y = at.y;
  } else if (!ButtonAt(title, x, y)) {
    ADD_FAILURE() << "no OK in " << title;
    return;
  }
  std::vector<std::function<void()>> frames = Dragging({static_cast<int>(x), static_cast<int>(y)},
                                                       {static_cast<int>(x), static_cast<int>(y)}, 0);
  frames.insert(frames.end(), 3, nullptr);
  frames.push_back([this, left] { CloseNextPanel(left - 1); });
  DoNow(frames);
}

// Objects of several kinds typed at the console, on two layers; one "E" click a row, at pixels
// around them. The objects the tool opens (as the panel opener is asked for them: type name and
// layer) and the panel titles that come up, each closed by its OK (newest first, as the panels
// stack). Objects without a panel leave the stack at once.
TEST_F(ToolTables, EditToolOpensByPhases) {
  // Pixels (one model unit each; the model's origin at the window's centre).
  static constexpr Px kSquare[] = {{40, 40}, {200, 40}, {200, 150}, {40, 150}};
  static constexpr Px kSelectedHeadWell{80, 70}, kAquitardPoint{84, 70};
  static constexpr Px kGivenWell{300, 60}, kHeadWell{305, 60}, kLayer2Well{302, 63};
  static constexpr Px kBelowSide{120, 156}, kVarel{120, 95};
  static constexpr Px kLine[] = {{260, 120}, {340, 120}, {420, 120}}, kOnLine{280, 120};
  static constexpr Px kReference{420, 300}, kDensity{300, 300}, kBesideDensity{304, 300};
  Wait(20);
  Do([this] {
    ASSERT_TRUE(Drive(view).EngineInitialised());
    aem::SetItemLocator(true);
    aem::ListServices& services = Drive(view).Lists().Services();
    ASSERT_NE(services.panels, nullptr);
    notingPanels.emplace(opened, *services.panels);
    services.panels = &*notingPanels;
  });
  TypeWhenRun([this] {
    auto at = [this](Px p, const char* rest) { return Typed(p) + rest; };
    return std::vector<std::string>{
        "POLY", "INPUT SQ", Typed(kSquare[0]), Typed(kSquare[1]), Typed(kSquare[2]), Typed(kSquare[3]), "RETU",
        "WELL", "LAYE 1", "GIVE", at(kGivenWell, " 100 0.3 [G1]"), "HEAD", at(kSelectedHeadWell, " 25 0.3 [H1]"),
        at(kHeadWell, " 25 0.3 [H2]"), at(kBelowSide, " 25 0.3 [H3]"), at(kBesideDensity, " 25 0.3 [H4]"), "LAYE 2",
        "GIVE", at(kLayer2Well, " 100 0.3 [G2]"), "LAYE 1", "RETU",
        "ATAR", "LAYE 1", "POLY SQ", "TOP", "RRES", at(kAquitardPoint, " 100"), "RETU",
        "STRI", "RETU", "STRING", "OPEN", "INPU LINE", "CU", Typed(kLine[0]), Typed(kLine[1]), Typed(kLine[2]), "R",
        "RETU",
        "REFE", at(kReference, " 30"), "RETU",
        "VDEN", "HSCA 2", "INPU", at(kDensity, " -10 1025"), "", "RETU",
        "SD", "STRI LINE", "HEAD", "BOUN", at(kOnLine, " 30 1"), "RET", "RETU",
        "VARE", "POLY SQ", "RESI", at(kVarel, " 100 25"), "RETU"};
  });
  CanvasOnly();
  Do([this] {
    aem::ArrayContainer_c& lists = Drive(view).Lists();
    ASSERT_EQ(lists.Polygons().Count(), 1);
    ASSERT_EQ(lists.Fixed(aem::FixedKind::kGivenWells).all.Count(), 2);
    ASSERT_EQ(lists.Fixed(aem::FixedKind::kHeadWells).all.Count(), 4);
    ASSERT_EQ(lists.Fixed(aem::FixedKind::kResistanceAquitards).all.Count(), 1);
    ASSERT_EQ(lists.CurviStrings().size(), 1u);
    // The data point and the varel, typed at the end: in the lists once their input is done.
    ASSERT_EQ(aem::CurviStringAt(lists, 0)->CountAllDataPoints(), 1);
    ASSERT_EQ(lists.Fixed(aem::FixedKind::kResistanceVarels).all.Count(), 1);
    ASSERT_FALSE(lists.ReferencePoints().empty());
    ASSERT_EQ(lists.DensityPoints().size(), 1u);
  });
  Do([this] { ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("WL")); });
  // The head well selected as a user does: a right click with "WL".
  RightClick(kSelectedHeadWell);
  Do([this] {
    EXPECT_EQ(Drive(view).Lists().Fixed(aem::FixedKind::kHeadWells).selected.Count(), 1);
    ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("E"));
  });

  // The pixel of the string's data point (placed by the engine along the string).
  auto dataPoint = [this] {
    const aem::CurviString_c* line = aem::CurviStringAt(Drive(view).Lists(), 0);
    for (const aem::CurviElement_c* e : line->Elements()) {
      for (const aem::CU_c* d : e->DataPoints()) {
        const Cd z = d->GetPosition();
        const Cd origin = ToolPoint({0, 0}), unit = ToolPoint({1, 1}) - origin;
        return Px{static_cast<int>(std::lround((z.real() - origin.real()) / unit.real())),
                  static_cast<int>(std::lround((z.imag() - origin.imag()) / unit.imag()))};
      }
    }
    ADD_FAILURE() << "no data point";
    return Px{0, 0};
  };
  struct Case {
    const char* name;
    std::function<std::vector<std::function<void()>>()> setUp;  // the frames of a selection made first
    std::function<Px()> click;
    std::vector<std::string> opened, titles;
  };
  auto at = [](Px p) { return [p] { return p; }; };
  const std::string head = aem::well_msg::kHeadTitle, given = aem::well_msg::kGivenTitle;
  const std::string global = "Global AQ L1";
  const std::vector<Case> cases = {
      // Phase A: the selected well ends the press.
      {"a selected head well before an unselected aquitard point", nullptr, at({82, 70}), {"Head Well L1"}, {head}},
      // Phase B: every hit of the active layer.
      {"the aquitard point without the well", nullptr, at({90, 72}), {"Resistance AT L1"},
       {aem::aquitard_msg::kResistanceTitle}},
      {"two wells of the active layer, not the other layer's", nullptr, at({302, 60}),
       {"Given Well L1", "Head Well L1"}, {head, given}},
      {"a varel", nullptr, at(kVarel), {"Resistance VA L1"}, {aem::varel_msg::kResistanceTitle}},
      {"the string's data point, not the string", nullptr, dataPoint, {"Head CU L1"}, {"Head-Specified String Data"}},
      {"the string away from its data point", nullptr, at({380, 121}), {"string"}, {aem::curvi_msg::kKeyTitle}},
      // Phases B and C together: the well, then the polygon.
      {"a well and the polygon's side", nullptr, at({120, 152}), {"Head Well L1", "polygon"},
       {aem::polygon_msg::kKeyTitle, head}},
      {"a well and a density point", nullptr, at({302, 300}), {"Head Well L1", "Density L1"}, {head}},
      // Phase C.
      {"the reference point", nullptr, at(kReference), {"Reference Point L1"}, {aem::reference_msg::kTitle}},
      // Phase A again: a selected density point or polygon ends the press before the well.
      {"a selected density point before the well",
       [this] {
         return std::vector<std::function<void()>>{
             [this] { Drive(view).Lists().DensityPoints()[0]->ToggleSelected(); }};
       },
       at({302, 300}), {"Density L1"}, {}},
      // The polygon selected by a right click inside it with "P".
      {"the selected polygon's side before the well",
       [this] {
         auto frames = RightClicking({170, 130});
         frames.insert(frames.begin(), [this] {
           Drive(view).Lists().ClearSelection();
           ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("P"));
         });
         frames.push_back([this] {
           EXPECT_EQ(Drive(view).Lists().SelectedPolygons().Count(), 1);
           ASSERT_TRUE(view->CurrentToolkit()->SelectToolByLabel("E"));
         });
         return frames;
       },
       at({120, 152}), {"polygon"}, {aem::polygon_msg::kKeyTitle}},
      // Nothing of the active layer near: the global aquifer of the active layer.
      {"only the other layer's well", nullptr, at({302, 70}), {global}, {}},
      {"empty canvas", nullptr, at({400, 200}), {global}, {}},
  };
  for (const Case& c : cases) {
    Do([this, c] {
      opened.clear();
      titles.clear();
      std::vector<std::function<void()>> frames = c.setUp ? c.setUp() : std::vector<std::function<void()>>{};
      frames.push_back([this, c] {
        const Px p = c.click();
        DoNow(Dragging(p, p, 0));
      });
      DoNow(frames);
    });
    Wait(4);
    Do([this] { CloseNextPanel(10); });
    Do([this, c] {
      EXPECT_EQ(opened, c.opened) << c.name;
      // The global aquifer opens its panel.
      std::vector<std::string> expected = c.titles;
      if (!opened.empty() && opened.back() == "Global AQ L1") expected.push_back("Global Aquifer Properties");
      EXPECT_EQ(titles, expected) << c.name;
    });
  }
  Do([] { aem::SetItemLocator(false); });
  RunScript();
}

}  // namespace
