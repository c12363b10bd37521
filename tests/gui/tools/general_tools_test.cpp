// The general tools driven directly over the real engine: which panels "E" opens by its phases,
// the transient highlight of a well area element, the global aquifer as the fallback; the
// refusals of "CR" and "TR" and the command "TR" builds; the zoom steps of "Z" and its view hooks.
// No canvas: the edit tool's 8 pixels are 8 model units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/objects_fakes.hpp"

namespace {

using C = std::complex<double>;
using aem::FixedKind;
using objects_testing::TestElement;
namespace tn = aem::type_name;

// Fills the real lists with fake elements that the test owns. The lists hold bare pointers, so Put
// and Global keep each element in elements and TearDown takes them out of the lists again.
class GeneralTools : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override { aem::UsePolygons(l); }
  void SetUp() override {
    EngineListsTest::SetUp();
    NotePanels();
  }
  void TearDown() override {
    // The elements leave the lists before they are destroyed, and the base tears down last, so it
    // meets no dangling pointers. A test that puts elements in another fixed kind has to add that
    // kind to the loop.
    for (aem::AEMObject_c* o : owned) {
      for (FixedKind k : {FixedKind::kHeadWells, FixedKind::kGivenWells, FixedKind::kResistanceAquitards}) {
        lists->Fixed(k).all.Remove(o);
        lists->Fixed(k).layer.Remove(o);
        lists->Fixed(k).selected.Remove(o);
      }
    }
    lists->GlobalAquifers().clear();
    lists->ReferencePoints().clear();
    owned.clear();
    elements.clear();
    EngineListsTest::TearDown();
  }
  // An element at the point in a fixed kind's lists: all, the layer's when on the active layer
  // (layer 1), and the selection when selected.
  TestElement* Put(const char* type, FixedKind kind, C at, std::int32_t layer, bool selected) {
    auto e = std::make_unique<TestElement>(type, layer);
    e->Move(at);
    lists->Fixed(kind).all.Append(e.get());
    if (layer == 1) lists->Fixed(kind).layer.Append(e.get());
    if (selected) {
      // Selection is kept in two places, the element's own flag and the list of its kind, and both
      // have to agree.
      e->ToggleSelected();
      lists->Fixed(kind).selected.Append(e.get());
    }
    owned.push_back(e.get());
    elements.push_back(std::move(e));
    return static_cast<TestElement*>(owned.back());
  }
  TestElement* Global(std::int32_t layer) {
    elements.push_back(std::make_unique<TestElement>(tn::kGlobalAquifer, layer));
    lists->GlobalAquifers().push_back(elements.back().get());
    return static_cast<TestElement*>(elements.back().get());
  }
  // Gives the messages first and the popups after them, and clears neither, so the texts add up
  // over a test.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : messages.messages) texts.push_back(m.text);
    for (const auto& p : view.popups) texts.push_back(p.text);
    return texts;
  }

  aem::Toolkit_c toolkit{"Result"};
  std::vector<aem::AEMObject_c*> owned;
  std::vector<std::unique_ptr<aem::AEMObject_c>> elements;
};

// [SECTION] "E"
TEST_F(GeneralTools, EditOpensByPhases) {
  aem::EditTool_c edit(&toolkit);
  TestElement* global1 = Global(1);
  Global(2);
  struct Case {
    const char* name;
    // Run when its row comes up, so a row meets the elements of earlier rows but not of later
    // ones. The places are much farther apart than the 8 units of the pick distance, which keeps
    // earlier elements out of reach.
    std::function<std::vector<aem::AEMObject_c*>()> setUp;  // the panels expected
    C click;
  };
  const std::vector<Case> cases = {
      {"a selected head well before an unselected aquitard point",
       [&] {
         // One unit from the click, the aquitard point two: both are in reach, but the selected
         // element ends the search before the unselected ones.
         auto* w = Put(tn::kHeadWell, FixedKind::kHeadWells, {100, 100}, 1, true);
         Put(tn::kResistanceAT, FixedKind::kResistanceAquitards, {103, 100}, 1, false);
         return std::vector<aem::AEMObject_c*>{w};
       },
       {101, 100}},
      {"two unselected wells of the active layer both",
       [&] {
         // Both wells are 2 units from the click at (202, 200). The one on layer 2 is 1 unit away,
         // nearer than either, and still stays shut.
         auto* a = Put(tn::kGivenWell, FixedKind::kGivenWells, {200, 200}, 1, false);
         auto* b = Put(tn::kHeadWell, FixedKind::kHeadWells, {204, 200}, 1, false);
         Put(tn::kHeadWell, FixedKind::kHeadWells, {202, 201}, 2, false);  // another layer
         return std::vector<aem::AEMObject_c*>{a, b};
       },
       {202, 200}},
      {"an unselected well and a polygon's side both",
       [&] {
         // The click at (298, 300) is 2 units from this well and 3 from the polygon's side at x =
         // 295, so both panels open, the well's first.
         auto* w = Put(tn::kHeadWell, FixedKind::kHeadWells, {300, 300}, 1, false);
         const C square[] = {{295, 250}, {400, 250}, {400, 400}, {295, 400}};
         auto* p = aem::AddPolygon(*lists, square, 4, "SQ");
         return std::vector<aem::AEMObject_c*>{w, p};
       },
       {298, 300}},
      {"nothing near: the global aquifer of the active layer", [&] { return std::vector<aem::AEMObject_c*>{global1}; },
       {900, 900}},
  };
  for (const Case& c : cases) {
    const auto expected = c.setUp();
    opened.clear();
    EXPECT_TRUE(edit.MouseDown(c.click.real(), c.click.imag())) << c.name;
    edit.MouseUp(c.click.real(), c.click.imag());
    EXPECT_EQ(opened, expected) << c.name;
    EXPECT_DOUBLE_EQ(edit.PickDistance(), 8.0);
  }
}

TEST_F(GeneralTools, EditAsksTheStringsByStepAndStopsWhereThePhaseEnds) {
  aem::EditTool_c edit(&toolkit);
  Global(1);
  TestElement part(tn::kResistanceAT), whole(tn::kResistanceAT);
  std::vector<aem::EditStep> asked;
  std::vector<aem::EditStep> answering;
  // Takes the place of the strings' own search: it notes each step the tool asks for and answers
  // just the steps of the current row, with whole for the two whole-string steps and part for the
  // others.
  lists->Handlers(aem::ModelKind::kCurviStrings).editHits = [&](aem::ArrayContainer_c&, aem::EditStep step, C,
                                                                 double d) {
    EXPECT_DOUBLE_EQ(d, 8.0);
    asked.push_back(step);
    if (std::find(answering.begin(), answering.end(), step) == answering.end()) return std::vector<aem::AEMObject_c*>{};
    return std::vector<aem::AEMObject_c*>{step == aem::EditStep::kLayerWhole || step == aem::EditStep::kSelectedWhole
                                              ? static_cast<aem::AEMObject_c*>(&whole)
                                              : &part};
  };
  using S = aem::EditStep;
  struct Case {
    std::vector<S> answering, asked;
    std::vector<aem::AEMObject_c*> opened;
  };
  // An answered kSelectedPartFirst or kSelectedPartPanels ends the search at once. An answered
  // kLayerParts means kLayerWhole is not asked, even though the third row would answer it. The
  // global aquifer is there as the fallback but opens in no row, since each row finds something.
  const std::vector<Case> cases = {
      {{S::kSelectedPartFirst}, {S::kSelectedPartFirst}, {&part}},
      {{S::kSelectedPartPanels}, {S::kSelectedPartFirst, S::kSelectedPartPanels}, {&part}},
      // A selected string opens and the search goes on; parts of the layer then keep the strings shut.
      {{S::kSelectedWhole, S::kLayerParts, S::kLayerWhole},
       {S::kSelectedPartFirst, S::kSelectedPartPanels, S::kSelectedWhole, S::kLayerParts},
       {&whole, &part}},
      {{S::kLayerWhole},
       {S::kSelectedPartFirst, S::kSelectedPartPanels, S::kSelectedWhole, S::kLayerParts, S::kLayerWhole},
       {&whole}},
  };
  for (const Case& c : cases) {
    answering = c.answering;
    asked.clear();
    opened.clear();
    edit.MouseDown(5, 5);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(opened, c.opened);
  }
}

TEST_F(GeneralTools, AGivenWellOfAnotherLayerShowsItsWellAreaElementWhileHeld) {
  aem::EditTool_c edit(&toolkit);
  Global(1);
  auto* other = Put(tn::kGivenWell, FixedKind::kGivenWells, {50, 50}, 2, false);
  auto* own = Put(tn::kGivenWell, FixedKind::kGivenWells, {500, 50}, 1, false);
  TestElement warel(tn::kResistanceVA), polygon(tn::kResistanceVA);
  lists->Highlight(&polygon);  // already highlighted: stays so after the release
  // Both wells get the same answer, so the different outcome of the two presses comes from their
  // layers alone.
  lists->Handlers(aem::ModelKind::kWarels).editHighlights = [&](aem::ArrayContainer_c&, aem::AEMObject_c* well) {
    return well == other || well == own ? std::vector<aem::AEMObject_c*>{&warel, &polygon}
                                        : std::vector<aem::AEMObject_c*>{};
  };
  edit.MouseDown(51, 50);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(lists->IsHighlighted(&warel));
  // Only what the press itself highlighted is noted; polygon was highlighted before, so the
  // release must leave it so.
  EXPECT_EQ(edit.PressHighlights(), std::vector<aem::AEMObject_c*>{&warel});
  edit.MouseUp(51, 50);
  EXPECT_FALSE(lists->IsHighlighted(&warel));
  EXPECT_TRUE(lists->IsHighlighted(&polygon));
  EXPECT_TRUE(edit.PressHighlights().empty());
  // A given well of the active layer opens its panel instead.
  edit.MouseDown(501, 50);
  EXPECT_EQ(opened, std::vector<aem::AEMObject_c*>{own});
  EXPECT_FALSE(lists->IsHighlighted(&warel));
  edit.MouseUp(501, 50);
  // Taken back by hand because polygon is a local and the lists outlive it.
  lists->Unhighlight(&polygon);
}

TEST_F(GeneralTools, EditOpensNoPanelTwice) {
  aem::EditTool_c edit(&toolkit);
  auto* w = Put(tn::kHeadWell, FixedKind::kHeadWells, {100, 100}, 1, false);
  // Opened on the element itself, without an entry in opened, so an entry after the press could
  // come only from the tool.
  w->OpenPanel();
  edit.MouseDown(100, 100);
  EXPECT_TRUE(opened.empty());
  w->ClosePanel();
}

// [SECTION] "CR" and "TR"
TEST_F(GeneralTools, CrossAndTraceRefuseWhileSectionInputIsInProgress) {
  aem::CrossTool_c cross(&toolkit);
  aem::TraceTool_c trace(&toolkit);
  console.SetSectionInput(true);
  // Either form of refusal passes: a false result, or a true one that leaves no tool current.
  EXPECT_FALSE(toolkit.SelectToolByLabel("CR") && toolkit.CurrentTool() != nullptr);
  EXPECT_FALSE(cross.MouseDown(10, 20));
  EXPECT_FALSE(trace.MouseDown(10, 20));
  EXPECT_FALSE(trace.HasCursor());
  // Three texts from three attempts: selecting CR, pressing with CR and pressing with TR. Texts
  // does not clear, so all of them are still here.
  EXPECT_EQ(Texts(), (std::vector<std::string>{aem::general_tool_msg::kSectionInputCross,
                                               aem::general_tool_msg::kSectionInputCross,
                                               aem::general_tool_msg::kSectionInputTrace}));
  console.SetSectionInput(false);
}

TEST_F(GeneralTools, CrossTakesThePointAndRepeatsOnTheRightButton) {
  aem::CrossTool_c cross(&toolkit);
  ASSERT_TRUE(aem::ENGtrcursoron());
  ASSERT_TRUE(toolkit.SelectToolByLabel("CR"));
  EXPECT_EQ(toolkit.CurrentTool(), &cross);
  EXPECT_TRUE(cross.MouseDown(10.1, 20));
  EXPECT_TRUE(cross.HasCursor());
  EXPECT_EQ(toolkit.GetCoordinate(), C(10.1, 20));  // as the view gives it
  // Nothing stored to repeat yet: the console says so; the point is taken all the same.
  EXPECT_TRUE(cross.RightMouseDown(30, 40));
  EXPECT_EQ(cross.GetCoordinate(), C(30, 40));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].find("No command in the TRACE module has been stored recently"), std::string::npos);
  // The mark goes when the tool stops being current.
  toolkit.ClearCurTool();
  EXPECT_FALSE(cross.HasCursor());
}

TEST_F(GeneralTools, ACursorSwitchedOffInTraceRefusesAndLeavesNoCurrentTool) {
  aem::TraceTool_c trace(&toolkit);
  ASSERT_TRUE(toolkit.SelectToolByLabel("TR"));
  EXPECT_TRUE(trace.OptionsOpen()) << "the elevation window opens";
  // The engine's switch changes while the tool is current; the tool finds out at the next press,
  // refuses and stops being current.
  Type({"trac", "curs off", "retu"});
  ASSERT_FALSE(aem::ENGtrcursoron());
  EXPECT_FALSE(trace.MouseDown(1, 2));
  EXPECT_EQ(toolkit.CurrentTool(), nullptr);
  EXPECT_FALSE(toolkit.SelectToolByLabel("TR") && toolkit.CurrentTool() != nullptr);
  const auto texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), aem::general_tool_msg::kCursorOff), 2);
  // The switch belongs to the engine, not to the fixture, so it is turned on again; the test of CR
  // starts by requiring it.
  Type({"trac", "curs on", "retu"});
  EXPECT_TRUE(aem::ENGtrcursoron());
}

TEST_F(GeneralTools, TraceCommandsCarryTheElevationOutsideSections) {
  aem::TraceTool_c trace(&toolkit);
  struct Case {
    float elevation;
    bool section;
    const char* text;
  };
  // A float 0.1 is not exactly a tenth, so that row shows that the text carries the short form and
  // not the digits of the float's error. The last row has an elevation of 25 and still gives a
  // bare command, because section mode is on.
  for (const Case c : {Case{25.0f, false, "trace 25"}, Case{12.5f, false, "trace 12.5"}, Case{-3.0f, false, "trace -3"},
                       Case{0.1f, false, "trace 0.1"}, Case{25.0f, true, "trace"}}) {
    trace.SetElevation(c.elevation);
    console.SetSectionMode(c.section);
    EXPECT_EQ(trace.CommandText(), c.text);
  }
  console.SetSectionMode(false);
}

// [SECTION] "Z"
TEST_F(GeneralTools, ZoomStepsAccumulateByThirds) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, bool>> frames;  // "-" held, "+" held
    std::vector<std::int32_t> steps;
  };
  // Each held frame counts a third, '-' upwards and '+' downwards, and the third one in a row
  // returns a whole step and starts again from zero. In the last row the sum never passes two
  // thirds, so no frame gives a step.
  const std::vector<Case> cases = {
      {"'-' held three frames: one step out", {{true, false}, {true, false}, {true, false}}, {0, 0, 1}},
      {"'+' held three frames: one step in", {{false, true}, {false, true}, {false, true}}, {0, 0, -1}},
      {"'-' held six frames", {{true, false}, {true, false}, {true, false}, {true, false}, {true, false}, {true, false}},
       {0, 0, 1, 0, 0, 1}},
      {"released between", {{true, false}, {false, false}, {true, false}, {false, true}}, {0, 0, 0, 0}},
  };
  aem::ZoomTool zoom(&toolkit);
  for (const Case& c : cases) {
    // Clears the thirds, so no remainder crosses from one row to the next.
    zoom.GainCurToolFocus();
    std::vector<std::int32_t> steps;
    for (auto [minus, plus] : c.frames) steps.push_back(zoom.AdvanceZoomSteps(minus, plus));
    EXPECT_EQ(steps, c.steps) << c.name;
  }
}

TEST_F(GeneralTools, ZoomDragsPanWithTheMoveCursor) {
  struct NotingView : aem::ToolViewHost {
    void PanCamera(double x, double y) override {
      calls.push_back("pan " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    }
    void BeginToolCursor(int k) override { calls.push_back("begin " + std::to_string(k)); }
    void EndToolCursor(int k) override { calls.push_back("end " + std::to_string(k)); }
    std::vector<std::string> calls;
  } host;
  toolkit.SetViewHost(&host);
  std::vector<std::string>& calls = host.calls;
  aem::ZoomTool zoom(&toolkit);
  zoom.AdvanceZoomSteps(true, false);  // steps held from an earlier use
  ASSERT_NE(zoom.ZoomSteps(), 0.0f);
  ASSERT_TRUE(toolkit.SelectToolByLabel("Z"));
  EXPECT_EQ(zoom.ZoomSteps(), 0.0f);
  EXPECT_TRUE(zoom.OptionsOpen());
  // Without the button held this move leaves no entry, neither a pan nor a cursor.
  zoom.MouseMoved(1, 1, false);
  zoom.MouseDown(5, 6);
  zoom.MouseMoved(7, 8, true);
  zoom.MouseUp(7, 8);
  // The pan is given the pointer's place (7, 8), not the distance (2, 2) from the press, and it
  // falls between the begin and the end of the cursor.
  EXPECT_EQ(calls, (std::vector<std::string>{"begin 3", "pan 7 8", "end 3"}));
}

}  // namespace
