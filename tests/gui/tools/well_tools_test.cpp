// The well tools driven directly: "+WL" makes head or given wells with the defaults and the running
// label and opens the panel; "WL" drags wells of the active layer only and checks the well area
// elements on release; the right button selects a well or else the polygon under the point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Warels.hpp"
#include "gui/tools/WellTools.hpp"
#include "gui/model/Wells.hpp"
#include "tests/gui/model/engine_lists.hpp"

namespace {

using aem::FixedKind;
using C = std::complex<double>;
using objects_testing::kTwoLayers;

// The fixture feeds typed commands to the engine, mirrors the result into model lists and lets the
// tools act on those lists with plain world coordinates, without a window. Each test types its
// model, calls Rebuild so that the lists hold the typed elements, and only then presses buttons.
// The tools and the checks meet in state inherited from the base fixture: the lists, the current
// values with their change flags, the opened panels and the queued messages.
class WellTools : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseWells(l);
    aem::UseAquitards(l);
    aem::UseWarels(l);
  }
  void SetUp() override {
    EngineListsTest::SetUp();
    NotePanels();
  }
  // The index is zero-based within the list of that kind. The cast is unchecked, so the kind must
  // be one that holds wells.
  aem::Well_c* WellOf(FixedKind kind, std::int32_t i) {
    return static_cast<aem::Well_c*>(lists->Fixed(kind).all[i]);
  }
  aem::Toolkit_c kit{"Input"};
};

TEST_F(WellTools, AddMakesWellsWithTheDefaultsAndTheRunningLabel) {
  Type(kTwoLayers);
  Type({"WELL", "LAYE 1", "GIVE", "500 0 100 0.2 [a]", "HEAD", "600 0 40 0.2 [b]", "RETU"});
  Rebuild();
  ASSERT_EQ(aem::WellTotal(*lists), 2);
  values.PutILayer(2);
  bool show = true;
  aem::AddWellTool_c add(&kit, &show);
  EXPECT_TRUE(add.GainCurToolFocus());
  EXPECT_TRUE(add.OptionsOpen());
  struct Case {
    std::int32_t type;
    C at;
    FixedKind kind;
    const char* label;
    double value;
  };
  // The order of the cases matters: with two typed wells the first click gives [#3], and its well
  // must exist for the second to give [#4], although that one is of the other kind.
  const Case cases[] = {{0, {10.1, 20.2}, FixedKind::kHeadWells, "[#3]", 10.0},
                        {1, {-30, 40}, FixedKind::kGivenWells, "[#4]", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    add.SetWellType(c.type);
    EXPECT_TRUE(add.MouseDown(c.at.real(), c.at.imag()));
    aem::Well_c* well = add.LastWell();
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(lists->Fixed(c.kind).all[lists->Fixed(c.kind).all.Count() - 1], well);
    EXPECT_TRUE(lists->Fixed(c.kind).layer.Contains(well));
    EXPECT_STREQ(well->LabelText(), c.label);
    EXPECT_EQ(well->GetLayer(), 2);
    // The expected point goes through MousePoint too, so exact equality holds even if that
    // conversion alters a value such as 10.1.
    EXPECT_EQ(well->GetPosition(), aem::MousePoint(c.at.real(), c.at.imag())) << well->GetPosition().real() - c.at.real();
    // 0.03f widened to double is not the double 0.03, so the exact comparison needs the float
    // literal.
    EXPECT_EQ(well->GetRadius(), static_cast<double>(0.03f));
    if (auto* head = dynamic_cast<aem::HeadWell_c*>(well)) {
      EXPECT_EQ(head->GetHead(), c.value);
    }
    if (auto* given = dynamic_cast<aem::GivenWell_c*>(well)) {
      EXPECT_EQ(given->GetDischarge(), c.value);
    }
    EXPECT_TRUE(well->IsChanged());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), well);
  }
  // The setting off: the options stay closed.
  show = false;
  // The tool was given the address of the flag, so regaining focus is enough for it to see the new
  // value.
  add.GainCurToolFocus();
  EXPECT_FALSE(add.OptionsOpen());
}

TEST_F(WellTools, MoveDragsWellsOfTheActiveLayerAndChecksOnRelease) {
  Type(kTwoLayers);
  Type({"WELL", "LAYE 1", "GIVE", "0 0 100 0.2 [g]", "HEAD", "100 0 40 0.2 [h]", "MULT 2", "200 0 50 0.2 [m]",
        "LAYE 2", "GIVE", "300 0 100 0.2 [other]", "RETU"});
  Rebuild();
  values.PutILayer(1);
  // This follows PutILayer so that the layer lists are those of layer 1 when the tool picks from
  // them.
  lists->BuildLayerLists();
  aem::MoveWellTool_c move(&kit);
  ASSERT_TRUE(move.GainCurToolFocus());
  struct Case {
    const char* name;
    C press;
    const char* held;  // label of the held well, or nullptr
  };
  const Case cases[] = {{"a given well", {3, 0}, "[g]"},
                        {"a head well", {100, 4}, "[h]"},
                        {"a multi-aquifer well is never picked", {200, 0}, nullptr},
                        {"a well of another layer", {300, 0}, nullptr},
                        {"empty canvas", {50, 50}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the flag raised by the first drag would still be set in the cases that must
    // change nothing.
    values.ClearChanged(aem::kChangeWells);
    EXPECT_TRUE(move.MouseDown(c.press.real(), c.press.imag()));
    aem::Well_c* held = move.Held();
    if (c.held == nullptr) {
      EXPECT_EQ(held, nullptr);
      EXPECT_TRUE(move.MouseMoved(c.press.real() + 5, 5, true));
      EXPECT_TRUE(move.MouseUp(c.press.real() + 5, 5));
      EXPECT_FALSE(values.IsChanged(aem::kChangeWells));
      continue;
    }
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->LabelText(), c.held);
    EXPECT_TRUE(lists->IsHighlighted(held));
    const C start = held->GetPosition();
    // The well's centre goes to the pointer itself: [g] at (0, 0), pressed at (3, 0) and moved to
    // (1, 7), ends at (1, 7), with the offset of the press dropped.
    EXPECT_TRUE(move.MouseMoved(start.real() + 1, 7, true));
    EXPECT_EQ(held->GetPosition(), C(start.real() + 1, 7));
    // The release point differs from the last move, which shows that the release places the well
    // as well.
    EXPECT_TRUE(move.MouseUp(start.real() + 2, 9));
    EXPECT_EQ(held->GetPosition(), C(start.real() + 2, 9));
    EXPECT_FALSE(lists->IsHighlighted(held));
    EXPECT_EQ(move.Held(), nullptr);
    EXPECT_TRUE(values.IsChanged(aem::kChangeWells));
  }
  // The drop checks the well area elements without a popup: a sequence without its aquitard data
  // is highlighted.
  const C big[] = {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
  aem::Polygon_c* polygon = aem::AddPolygon(*lists, big, 4, "BIG");
  auto* given = static_cast<aem::GivenWell_c*>(WellOf(FixedKind::kGivenWells, 0));
  aem::Warel_c* element = aem::CreateWarel();
  element->SetLayer(1);
  element->SetIsTop(true);
  element->PutPolygon(polygon);
  ASSERT_TRUE(aem::AddWarel(*given, element, 1));
  messages.messages.clear();
  // No well lies near this point, so the check on release is shown to run without a drag.
  move.MouseDown(-400, -400);
  move.MouseUp(-400, -400);
  EXPECT_TRUE(lists->IsHighlighted(element));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(WellTools, TheRightButtonSelectsAWellOrThePolygonUnderThePoint) {
  Type(kTwoLayers);
  Type({"WELL", "LAYE 1", "HEAD", "100 0 40 0.2 [h]", "RETU"});
  Rebuild();
  lists->BuildLayerLists();
  const C square[] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  aem::Polygon_c* polygon = aem::AddPolygon(*lists, square, 4, "SQ");
  aem::AddWellTool_c add(&kit);
  aem::MoveWellTool_c move(&kit);
  // Both tools share one model, so each pass must end with nothing selected for the next to start
  // alike.
  for (aem::Tool_c* tool : std::vector<aem::Tool_c*>{&add, &move}) {
    SCOPED_TRACE(tool->Label());
    // (101, 0) is 1 from the well and outside the square, whose edge is at x = 50; a second press
    // there deselects.
    EXPECT_TRUE(tool->RightMouseDown(101, 0));
    EXPECT_TRUE(WellOf(FixedKind::kHeadWells, 0)->IsSelected());
    EXPECT_FALSE(polygon->IsSelected());
    EXPECT_TRUE(tool->RightMouseDown(101, 0));
    EXPECT_FALSE(WellOf(FixedKind::kHeadWells, 0)->IsSelected());
    EXPECT_TRUE(tool->RightMouseDown(0, 0));
    EXPECT_TRUE(polygon->IsSelected());
    EXPECT_TRUE(tool->RightMouseDown(0, 0));
    EXPECT_FALSE(polygon->IsSelected());
  }
}

}  // namespace
