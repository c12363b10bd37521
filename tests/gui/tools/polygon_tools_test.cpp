// The polygon tools driven directly, over the real engine: "+P" draws a polygon click by click with
// its snapping stages and its limit; "P" grabs nodes and sides in their order of preference, drags
// them with the refusals of a polygon that would cross itself or lose an element, turns a dragged
// side into a node, removes a node dropped onto its neighbour, and runs the checks afterwards. No
// canvas: the pick distance of 10 pixels is 10 model units.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Doublets.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/tools/PolygonTools.hpp"
#include "gui/tools/Tools.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/objects_fakes.hpp"

namespace {

using C = std::complex<double>;
using aem::Polygon_c;
using objects_testing::TestElement;

// Side i runs from node i to the next one, so side 1 is the right side at x = 100 and side 3
// closes the square at x = 0. The expected grabs below rest on this numbering.
const std::vector<C> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

std::vector<C> Nodes(const Polygon_c* p) {
  std::vector<C> nodes;
  for (std::int32_t i = 0; i < p->GetNodeCount(); ++i) nodes.push_back(p->GetNode(i));
  return nodes;
}

std::vector<C> Shifted(const std::vector<C>& nodes, C by) {
  std::vector<C> out;
  for (C z : nodes) out.push_back(z + by);
  return out;
}

// Runs both polygon tools on one toolkit over the same lists, so a polygon started with one can be
// changed with the other. The hooks for the checks after a drag are replaced by notes in checks,
// each with the argument it was given.
class PolygonTools : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseDoublets(l);
    // Kept before the replacement: the hooks live outside the fixture, and the new ones hold its
    // address, so TearDown has to put these back.
    saved = aem::PolygonHooksOf();
    aem::PolygonHooksOf().checkVarelDefaults = [this](std::int32_t r) { checks.push_back("varels " + std::to_string(r)); };
    aem::PolygonHooksOf().checkDoubletOrphans = [this](std::int32_t r) {
      checks.push_back("doublets " + std::to_string(r));
    };
    aem::PolygonHooksOf().checkWellWarels = [this](std::int32_t r) { checks.push_back("warels " + std::to_string(r)); };
  }
  void TearDown() override {
    aem::PolygonHooksOf() = saved;
    // A polygon under construction stands outside the list, so an unfinished one is deleted here.
    // The pointer is cleared before the base tears down, so that nothing there meets a deleted
    // object.
    delete static_cast<Polygon_c*>(lists->PolygonUnderConstruction());
    lists->SetPolygonUnderConstruction(nullptr);
    EngineListsTest::TearDown();
  }
  Polygon_c* Add(const std::vector<C>& nodes, const char* key) {
    return aem::AddPolygon(*lists, nodes.data(), static_cast<std::int32_t>(nodes.size()), key);
  }
  Polygon_c* At(std::int32_t i) { return static_cast<Polygon_c*>(lists->Polygons()[i]); }
  void Select(Polygon_c* p) {
    p->ToggleSelected();
    lists->SelectedPolygons().Append(p);
  }
  void Click(aem::Tool_c& tool, C at) {
    tool.MouseDown(at.real(), at.imag());
    tool.MouseUp(at.real(), at.imag());
  }
  // A press, moves along the way (in steps), and the release.
  void Drag(aem::Tool_c& tool, C from, C to, int steps = 4) {
    tool.MouseDown(from.real(), from.imag());
    for (int i = 1; i <= steps; ++i) {
      // With the default 4 steps the moves fall at a quarter, half, three quarters and the full
      // way, and the release repeats the last place. The test of refused drags expects exactly
      // these places.
      const C at = from + (to - from) * (static_cast<double>(i) / steps);
      tool.MouseMoved(at.real(), at.imag(), true);
    }
    tool.MouseUp(to.real(), to.imag());
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : messages.messages) texts.push_back(m.text);
    return texts;
  }

  aem::Toolkit_c toolkit{"Input"};
  aem::NewPolygonTool_c newPolygon{&toolkit};
  aem::PolygonJointTool_c joint{&toolkit};
  std::vector<std::string> checks;
  aem::PolygonHooks saved;
};

// [SECTION] "+P"
TEST_F(PolygonTools, ClicksBuildAPolygonThatJoinsTheListClosedUnderANewKey) {
  Add(Shifted(kSquare, {1000, 0}), "FIRST");
  values.ClearChanged(aem::kChangePolygons);
  for (C z : kSquare) {
    ASSERT_TRUE(newPolygon.MouseDown(z.real(), z.imag()));
    newPolygon.MouseUp(z.real(), z.imag());
  }
  // Under construction: in the slot past the list, highlighted, the rubber band from its last node.
  auto* slot = aem::PolygonSlot(*lists, 1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(lists->Polygons().Count(), 1);
  EXPECT_TRUE(aem::IsObjectHighlighted(slot));
  EXPECT_EQ(Nodes(slot), kSquare);
  EXPECT_TRUE(newPolygon.Drawing());
  EXPECT_EQ(newPolygon.LastPoint(), kSquare.back());
  EXPECT_FALSE(values.IsChanged(aem::kChangePolygons));

  // A click within the pick distance of the first node closes it.
  ASSERT_TRUE(newPolygon.MouseDown(4, -3));
  ASSERT_EQ(lists->Polygons().Count(), 2);
  Polygon_c* p = At(1);
  EXPECT_EQ(p, slot);
  EXPECT_EQ(lists->PolygonUnderConstruction(), nullptr);
  EXPECT_TRUE(p->IsClosed());
  EXPECT_EQ(Nodes(p), kSquare);
  EXPECT_STREQ(p->Key(), "POLYGON_#2");
  EXPECT_FALSE(aem::IsObjectHighlighted(p));
  EXPECT_FALSE(newPolygon.Drawing());
  EXPECT_TRUE(values.IsChanged(aem::kChangePolygons));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PolygonTools, ClicksSnapStageByStage) {
  // Selected polygon S and unselected U; each case clicks once on a fresh polygon under construction.
  struct Case {
    const char* name;
    C click;
    C first;  // the node the new polygon starts with
  };
  Polygon_c* s = Add(kSquare, "S");
  Add(Shifted(kSquare, {105, 0}), "U");
  Select(s);
  // The click at (103, 1) is 2.2 units from U's node and 3.2 from S's node (100, 0), and S wins
  // because it is selected. (101, 60) goes straight across to S's side at x = 100. (150, 108) is 8
  // units above U's upper side and lands on y = 100.
  const std::vector<Case> cases = {
      // U's node (105, 0) is nearer, but the selected polygon's node comes first.
      {"selected node before a nearer node", {103, 1}, {100, 0}},
      // A selected side before an unselected node.
      {"selected side before a node", {101, 60}, {100, 60}},
      {"a node of any polygon", {204, 103}, {205, 100}},
      {"a side of any polygon", {150, 108}, {150, 100}},
      {"nothing near: the click itself", {300, 300}, {300, 300}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(newPolygon.MouseDown(c.click.real(), c.click.imag())) << c.name;
    Polygon_c* slot = aem::PolygonSlot(*lists, 2);
    ASSERT_NE(slot, nullptr) << c.name;
    ASSERT_EQ(slot->GetNodeCount(), 1) << c.name;
    EXPECT_EQ(slot->GetNode(0), c.first) << c.name;
    // Empties the polygon being drawn, so that the next row's click gives a first node again.
    slot->ForgetNodes();
  }
}

TEST_F(PolygonTools, ClicksSnapOntoDoubletEndsOfTheActiveLayer) {
  auto doublet = [&](std::int32_t layer, C z1, C z2) {
    auto* d = new aem::Doublet_c();
    d->SetLayer(layer);
    d->SetEnds(z1, z2);
    lists->Doublets().push_back(d);
  };
  doublet(1, {300, 0}, {400, 0});
  doublet(2, {300, 50}, {400, 50});
  ASSERT_TRUE(newPolygon.MouseDown(395, 4));
  EXPECT_EQ(aem::PolygonSlot(*lists, 0)->GetNode(0), C(400, 0));
  // Only 5 units from the end at (400, 50), so it is the layer and not the distance that rules it
  // out.
  ASSERT_TRUE(newPolygon.MouseDown(396, 47));
  EXPECT_EQ(aem::PolygonSlot(*lists, 0)->GetNode(1), C(396, 47)) << "a doublet of layer 2 is no target";
}

TEST_F(PolygonTools, TheListLimitRefusesTheFirstClick) {
  for (int i = 0; i < 2499; ++i) Add(Shifted(kSquare, {200.0 * i, 0}), ("K" + std::to_string(i)).c_str());
  EXPECT_FALSE(newPolygon.MouseDown(-500, -500));
  EXPECT_EQ(Texts(), std::vector<std::string>{"The maximum number of polygons (2499) has been exceeded."});
  EXPECT_EQ(lists->PolygonUnderConstruction(), nullptr);
}

// [SECTION] "P"
TEST_F(PolygonTools, PressesGrabByOrderOfPreference) {
  // A selected square S; an unselected square U beside it whose node (103, 0) is nearer some clicks.
  struct Case {
    const char* name;
    bool selectS;
    C click;
    std::vector<aem::PolygonJointTool_c::Grab> nodes, sides;
  };
  // S ends at x = 100 and U starts at x = 103. (107, 8) is 10.6 units from S's node, out of reach,
  // and 8.9 from U's, within reach, yet S's side 7 units away wins since S is selected. Without a
  // selection each polygon in reach gives its nearest node, and sides count only where no node is
  // in reach: (101.5, 50) is 1.5 from both.
  const std::vector<Case> cases = {
      {"node of the selected polygon before a nearer one", true, {102, 1}, {{0, 1}}, {}},
      {"side of the selected polygon before a node", true, {107, 8}, {}, {{0, 1}}},
      {"nodes of any polygon: the nearest of each", false, {102, 1}, {{0, 1}, {1, 0}}, {}},
      {"sides of any polygon", false, {101.5, 50}, {}, {{0, 1}, {1, 3}}},
      {"nothing near", false, {50, 50}, {}, {}},
  };
  for (const Case& c : cases) {
    // From the end down, so the indexes still to be deleted stay valid. S and U are then 0 and 1
    // again in each row, as the expected grabs need.
    for (std::int32_t i = lists->Polygons().Count() - 1; i >= 0; --i) aem::DeletePolygon(*lists, At(i));
    Polygon_c* s = Add(kSquare, "S");
    Add(Shifted(kSquare, {103, 0}), "U");
    if (c.selectS) Select(s);
    ASSERT_TRUE(joint.MouseDown(c.click.real(), c.click.imag())) << c.name;
    EXPECT_TRUE(joint.Dragging()) << c.name;
    auto same = [](const std::vector<aem::PolygonJointTool_c::Grab>& a,
                   const std::vector<aem::PolygonJointTool_c::Grab>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].polygon != b[i].polygon || a[i].index != b[i].index) return false;
      }
      return true;
    };
    EXPECT_TRUE(same(joint.GrabbedNodes(), c.nodes)) << c.name;
    EXPECT_TRUE(same(joint.GrabbedSides(), c.sides)) << c.name;
    joint.GainCurToolFocus();
  }
}

TEST_F(PolygonTools, ASharedNodeMovesInEveryPolygonAndTheChecksRunInOrder) {
  Polygon_c* a = Add(kSquare, "A");
  Polygon_c* b = Add({{100, 0}, {200, 0}, {200, 100}, {100, 100}}, "B");
  values.ClearChanged(aem::kChangePolygons);
  // The corner (100, 100) is node 2 of A and node 3 of B; both are grabbed and move as one.
  Drag(joint, {100, 50 + 50}, {130, 130});
  EXPECT_EQ(a->GetNode(2), C(130, 130));
  EXPECT_EQ(b->GetNode(3), C(130, 130));
  EXPECT_TRUE(values.IsChanged(aem::kChangePolygons));
  EXPECT_FALSE(joint.Dragging());
  // The hooks run once each, in this order, however many moves and polygons the drag had.
  EXPECT_EQ(checks, (std::vector<std::string>{"varels 1", "doublets 0", "warels 1"}));
}

TEST_F(PolygonTools, TheGrabListGrowsPastTenPolygons) {
  // Twelve triangles around the origin share their first node.
  constexpr int kFan = 12;
  for (int i = 0; i < kFan; ++i) {
    const double a0 = 2 * 3.14159265358979 * i / kFan, a1 = 2 * 3.14159265358979 * (i + 1) / kFan;
    Add({{0, 0}, {100 * std::cos(a0), 100 * std::sin(a0)}, {100 * std::cos(a1), 100 * std::sin(a1)}},
        ("T" + std::to_string(i)).c_str());
  }
  ASSERT_TRUE(joint.MouseDown(1, 1));
  EXPECT_EQ(joint.GrabbedNodes().size(), static_cast<std::size_t>(kFan));
  joint.MouseMoved(5, 3, true);
  joint.MouseUp(5, 3);
  for (int i = 0; i < kFan; ++i) EXPECT_EQ(At(i)->GetNode(0), C(5, 3)) << i;
}

TEST_F(PolygonTools, ASideBecomesANodeOnlyBeyondThePickDistance) {
  Polygon_c* p = Add(kSquare, "A");
  // Dragged less than the pick distance: no node, and the release selects the polygon under it.
  Drag(joint, {50, 0}, {50, 8});
  EXPECT_EQ(Nodes(p), kSquare);
  EXPECT_TRUE(p->IsSelected());
  // Farther: one node at the point, which then follows the pointer.
  joint.MouseDown(50, 0);
  // 15 units away is beyond the pick distance, so the side between nodes 0 and 1 splits: the new
  // node gets index 1 and the old nodes from 1 on move up.
  joint.MouseMoved(50, -15, true);
  ASSERT_EQ(p->GetNodeCount(), 5);
  EXPECT_EQ(p->GetNode(1), C(50, -15));
  joint.MouseMoved(60, -30, true);
  joint.MouseUp(60, -30);
  EXPECT_EQ(Nodes(p), (std::vector<C>{{0, 0}, {60, -30}, {100, 0}, {100, 100}, {0, 100}}));
}

TEST_F(PolygonTools, DragRefusalsPutTheNodesBackAtTheLastAcceptedPoint) {
  struct Case {
    const char* name;
    std::vector<C> nodes;
    const char* key;
    C from, to;
    std::vector<C> after;
    std::vector<std::string> texts;
  };
  // Each result follows from the steps of Drag. First row: (62.5, 87.5) and (25, 75) are accepted,
  // but (-12.5, 62.5) lies beyond the side at x = 0, so the node stays at (25, 75). Second row:
  // the third step (14, 26.5) holds, while (2, 2) is within reach of the node at (0, 0), and
  // joining them would leave a triangle with two nodes. Third row: 28.75 is the last height before
  // 5, which is in reach of (100, 0).
  const std::vector<Case> cases = {
      {"crossing its own side", kSquare, "A", {100, 100}, {-50, 50}, {{0, 0}, {100, 0}, {25, 75}, {0, 100}}, {}},
      {"a node of a triangle onto its neighbour",
       {{0, 0}, {100, 0}, {50, 100}},
       "A",
       {50, 100},
       {2, 2},
       {{0, 0}, {100, 0}, {14, 26.5}},
       {"Nodes cannot be removed from polygons with 3 sides."}},
      {"an AREL corner onto its neighbour", kSquare, "AREL", {100, 100}, {100, 5}, {{0, 0}, {100, 0}, {100, 28.75}, {0, 100}},
       {"Nodes cannot be removed from AREL polygons."}},
  };
  for (const Case& c : cases) {
    messages.messages.clear();
    checks.clear();
    Polygon_c* p = Add(c.nodes, c.key);
    Drag(joint, c.from, c.to);
    EXPECT_EQ(Nodes(p), c.after) << c.name;
    EXPECT_EQ(Texts(), c.texts) << c.name;
    EXPECT_FALSE(joint.Dragging()) << c.name;
    // The checks run after a refused drag as well.
    EXPECT_EQ(checks, (std::vector<std::string>{"varels 1", "doublets 0", "warels 1"})) << c.name;
    aem::DeletePolygon(*lists, p);
  }
}

TEST_F(PolygonTools, AnArelCornerMayNotPutItsElementOutside) {
  Polygon_c* p = Add(kSquare, "AREL");
  TestElement element(aem::type_name::kResistanceVA);
  element.Move({50, 50});
  p->AddAreaElement(&element);
  // Pulled in past the far corner, the quadrilateral's centre leaves it.
  Drag(joint, {100, 100}, {5, 5}, 20);
  // The 20 steps move the corner 4.75 per axis, so it stops somewhere on the way. No exact place
  // is asked for, just that the element is still inside and that (5, 5) was not reached.
  EXPECT_TRUE(p->IsPointInside(element.GetPosition()));
  EXPECT_NE(p->GetNode(2), C(5, 5));
  EXPECT_FALSE(Texts().empty());
  EXPECT_EQ(Texts().front(), aem::polygon_msg::kArelOutside);
  // The element is a local and the polygon outlives it, so it has to be taken off before the test
  // ends.
  p->RemoveAreaElement(&element);
}

TEST_F(PolygonTools, ANodeDroppedOnItsNeighbourGoesAndTheOthersStay) {
  // Onto the following and onto the preceding neighbour; a node shared with a second square
  // follows the drop onto the neighbour's place.
  struct Case {
    C to;
    std::vector<C> after;
  };
  // (3, 97) is 4.2 units from the node (0, 100) that follows, and (97, 3) is as far from the
  // preceding node (100, 0). Either way node 2 goes and the same three nodes are left.
  for (const Case& c : {Case{{3, 97}, {{0, 0}, {100, 0}, {0, 100}}}, Case{{97, 3}, {{0, 0}, {100, 0}, {0, 100}}}}) {
    Polygon_c* p = Add(kSquare, "A");
    Polygon_c* q = Add({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, "B");
    Drag(joint, {100, 100}, c.to);
    EXPECT_EQ(Nodes(p), c.after) << c.to;
    // B's corner was shared with the dropped node, so it goes to the exact place of the neighbour,
    // not to the drop point.
    EXPECT_EQ(q->GetNode(0), c.to.real() < 50 ? C(0, 100) : C(100, 0)) << c.to;
    EXPECT_TRUE(Texts().empty());
    aem::DeletePolygon(*lists, p);
    aem::DeletePolygon(*lists, q);
  }
}

TEST_F(PolygonTools, ADropSnapsOntoANodeOfAnotherPolygon) {
  Polygon_c* a = Add(kSquare, "A");
  Add(Shifted(kSquare, {300, 0}), "B");
  Drag(joint, {100, 100}, {296, 4});
  EXPECT_EQ(a->GetNode(2), C(300, 0));
}

TEST_F(PolygonTools, RightClicksAndPlainClicksSelect) {
  Polygon_c* p = Add(kSquare, "A");
  joint.RightMouseDown(50, 50);
  EXPECT_TRUE(p->IsSelected());
  Click(joint, {50, 50});
  EXPECT_FALSE(p->IsSelected());
  newPolygon.RightMouseDown(50, 50);
  EXPECT_TRUE(p->IsSelected());
}

TEST_F(PolygonTools, ThePolygonUnderConstructionCanBeEditedAndContinued) {
  for (C z : {C(0, 0), C(100, 0), C(100, 100)}) Click(newPolygon, z);
  // The drawn polygon is not in the list yet, but "P" can grab its nodes as well.
  Drag(joint, {100, 100}, {120, 120});
  Polygon_c* slot = aem::PolygonSlot(*lists, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetNode(2), C(120, 120));
  Click(newPolygon, {0, 100});
  Click(newPolygon, {0, 0});
  ASSERT_EQ(lists->Polygons().Count(), 1);
  EXPECT_EQ(Nodes(At(0)), (std::vector<C>{{0, 0}, {100, 0}, {120, 120}, {0, 100}}));
}

TEST_F(PolygonTools, APolygonAddedWhileOneIsDrawnLeavesItAlone) {
  // An area element's AREL polygon, or a rebuild, appends to the list while "+P" is half way.
  for (C z : {C(0, 0), C(100, 0), C(100, 100)}) Click(newPolygon, z);
  Polygon_c* drawn = aem::PolygonSlot(*lists, 0);
  ASSERT_NE(drawn, nullptr);
  Polygon_c* arel = Add(Shifted(kSquare, {500, 0}), "AREL");
  // The added polygon takes index 0 and the slot past the list becomes 1, so the drawn polygon is
  // the same object under a new index; an index kept from before would lead to the AREL polygon.
  EXPECT_EQ(aem::PolygonSlot(*lists, 0), arel);
  EXPECT_EQ(aem::PolygonSlot(*lists, 1), drawn);
  EXPECT_EQ(Nodes(drawn), (std::vector<C>{{0, 0}, {100, 0}, {100, 100}}));
  Click(newPolygon, {0, 100});
  Click(newPolygon, {0, 0});
  ASSERT_EQ(lists->Polygons().Count(), 2);
  EXPECT_EQ(At(1), drawn);
  EXPECT_TRUE(drawn->IsClosed());
  EXPECT_EQ(drawn->GetNodeCount(), 4);
}

TEST_F(PolygonTools, AllocatePolygonsFillsOnlyTheSlotPastTheList) {
  Add(kSquare, "A");
  EXPECT_EQ(aem::PolygonSlot(*lists, 1), nullptr);
  // The range includes both ends: 1 to 1 fills the slot just past the one polygon in the list,
  // with no nodes yet.
  EXPECT_TRUE(aem::AllocatePolygons(*lists, 1, 1));
  Polygon_c* slot = aem::PolygonSlot(*lists, 1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetNodeCount(), 0);
  EXPECT_TRUE(aem::AllocatePolygons(*lists, 0, 1));
  EXPECT_EQ(aem::PolygonSlot(*lists, 1), slot) << "a filled slot is kept";
  EXPECT_FALSE(aem::AllocatePolygons(*lists, 2, 2)) << "no slot beyond";
  EXPECT_TRUE(aem::AllocatePolygons(*lists, 3, 2)) << "an empty range";
}

}  // namespace
