// Polygons against the real engine: geometry and node-editing tables, the key rules, storages on
// nodes, the multiples table, the push into and rebuild from the polygon store (keys the front end
// refuses repaired in place, engine numbers that skip AREL polygons) and the model file round trip
// through a fresh engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/External.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/PolygonNodes.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Storages.hpp"
#include "tests/gui/core/engine_setup.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/objects_fakes.hpp"
#include "tests/gui/support/console_fakes.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using C = std::complex<double>;
using aem::Polygon_c;
using objects_testing::TestElement;
using testing_support::ReadFile;

using objects_testing::kTwoLayers;

// The vector ends with this call, so the tests rely on the polygon holding its own nodes. The
// caller owns the result, which is in no list; polygons that need lists come from aem::AddPolygon.
std::unique_ptr<Polygon_c> Make(std::vector<C> points, const char* key = "P") {
  return std::make_unique<Polygon_c>(points.data(), static_cast<std::int32_t>(points.size()), key);
}
// Counter-clockwise from the origin, which fixes the numbers used in the tables below: side 0 runs
// from (0, 0) to (10, 0), side 1 up x = 10, and side 3 from node 3 back to node 0.
const std::vector<C> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// A point element that keeps a phreatic storage, for the storage bookkeeping.
class StorageElement : public TestElement {
 public:
  explicit StorageElement(std::int32_t layer) : TestElement(aem::type_name::kPhreaticVA, layer) {}
  // Each call gives a new heap object that keeps a pointer to this element, so the element has to
  // outlive the storages made for it.
  aem::AEMStorage_c* NewStorage() override { return new aem::MLPhreaticStorageStorage_c(this); }
};

// Push sends the lists to the engine and Rebuild fills them from it; Dump and EnginePolygons show
// the two ends of that path as text, so a transfer is checked by comparing string lists. The
// fixture's name is also part of the --gtest_filter in ModelFileRoundTrip, so the two change
// together.
class Polygons : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
  }
  void Push() { PushCategory(aem::kChangePolygons); }
  // The lists own the returned polygon. The default key matters: KeyRulesEachWithItsText adds a
  // polygon without naming a key and then expects "taken" to be refused.
  Polygon_c* AddPolygonToLists(const std::string& key = "TAKEN") {
    return aem::AddPolygon(*lists, kSquare.data(), 4, key);
  }
  // The index counts from 0 in list order, AREL polygons included, so it is not the engine's
  // number, which starts at 1 and skips them.
  Polygon_c* At(std::int32_t i) { return static_cast<Polygon_c*>(lists->Polygons()[i]); }
  // Every polygon of the lists: key and nodes.
  std::vector<std::string> Dump() {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < lists->Polygons().Count(); ++i) {
      std::string line = At(i)->Key();
      for (std::int32_t k = 0; k < At(i)->GetNodeCount(); ++k) {
        // A %.17g number takes at most 24 characters, so two of them with the blanks, the brackets
        // and the end mark need 53 of the 80.
        char b[80];
        // Seventeen significant digits tell any two doubles apart, so equal lines mean exactly
        // equal coordinates, while a whole number such as 50 still prints as "50".
        std::snprintf(b, sizeof b, " (%.17g %.17g)", At(i)->GetNode(k).real(), At(i)->GetNode(k).imag());
        line += b;
      }
      lines.push_back(line);
    }
    return lines;
  }

};

// What the engine's store holds: key and vertex count of each polygon.
std::vector<std::string> EnginePolygons() {
  std::vector<std::string> lines;
  // The engine numbers its polygons from 1, so the last one is the count itself.
  for (std::int32_t k = 1; k <= aem::ENGbnpolygoncount(); ++k) {
    std::vector<C> v(aem::ENGbnmaxvertices() + 1);
    // The key comes back as one character code per integer, with its length beside it; the loop
    // below goes by that length and needs no end mark.
    std::int32_t count = 0, length = 0, key[33] = {};
    aem::ENGbnfetchpolygon(v.data(), count, key, length, k);
    std::string text;
    for (std::int32_t i = 0; i < length; ++i) text += static_cast<char>(key[i]);
    lines.push_back(text + " " + std::to_string(count));
  }
  return lines;
}

// [SECTION] Geometry
TEST_F(Polygons, InsideNearAndCrossingTests) {
  auto square = Make(kSquare);
  struct Inside {
    C point;
    bool inside;
  };
  // The corner (10, 10) counts as inside, while (-0.1, 5), a tenth beyond side 3, does not: nodes
  // belong to the polygon, and no tolerance widens it.
  for (const Inside c : {Inside{{5, 5}, 1}, Inside{{10, 10}, 1}, Inside{{20, 20}, 0}, Inside{{-0.1, 5}, 0}}) {
    EXPECT_EQ(square->IsPointInside(c.point), c.inside) << c.point;
  }
  // An index past the last node answers (0, 0). Wrapping round would have given node 3, (0, 10).
  EXPECT_EQ(square->GetNode(7), C(0, 0));
  EXPECT_FALSE(Polygon_c().IsPointInside({0, 0})) << "no nodes, nothing inside";

  struct Side {
    C point;
    std::int32_t found, side;
    C nearest;
  };
  // The distance allowed is 1.0. (10.5, 4) lies 0.5 from side 1, and its nearest point is the foot
  // (10, 4); (5, 5) is 5 away from all four sides and finds none.
  for (const Side c : {Side{{-0.5, 5}, 1, 3, {0, 5}}, Side{{5, -0.5}, 1, 0, {5, 0}}, Side{{10.5, 4}, 1, 1, {10, 4}},
                       Side{{5, 5}, 0, -1, {}}}) {
    C nearest{};
    std::int32_t side = -1;
    EXPECT_EQ(square->FindSideNear(c.point, nearest, 1.0, side), c.found) << c.point;
    // Without a side found, the outputs are not compared, so the -1 and the empty point in the
    // last row only fill the table.
    if (c.found == 0) continue;
    EXPECT_EQ(side, c.side) << c.point;
    EXPECT_NEAR(std::abs(nearest - c.nearest), 0.0, 1e-12) << c.point;
  }
  // The point is replaced in place by the node it snaps to: (0.4, 9.7) is 0.5 from (0, 10), within
  // the distance of 1.0.
  C snapped{0.4, 9.7};
  EXPECT_TRUE(square->SnapToNode(snapped, 1.0, -1));
  EXPECT_EQ(snapped, C(0, 10));
  EXPECT_TRUE(square->IsNearNode({9.5, 0.5}, 1.0));
  EXPECT_FALSE(square->IsNearNode({5, 5}, 1.0));

  struct Shape {
    std::vector<C> nodes;
    bool crossing;
  };
  // In the first shape the sides (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5). The
  // triangles show that neighbouring sides meeting at their common node are no crossing.
  for (const Shape& c : {Shape{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 1}, Shape{kSquare, 0},
                         Shape{{{0, 0}, {10, 0}, {5, 5}}, 0}, Shape{{{0, 0}, {10, 10}, {0, 10}}, 0}}) {
    EXPECT_EQ(Make(c.nodes)->IsSelfIntersecting(), c.crossing) << c.nodes.size();
  }

  // An open polyline: the segment from its last node crosses side 0-1, never the last side.
  Polygon_c open;
  // No point comes within 1.0 of an earlier one, so the outline stays open, with three sides and
  // no side from node 3 back to node 0.
  for (C z : kSquare) open.AddPoint(z, 1.0);
  ASSERT_FALSE(open.IsClosed());
  C crossing{};
  std::int32_t index = -1;
  // From (0, 10) to (5, -5) the segment falls 15 and reaches y = 0 after two thirds of its length,
  // at x = 10/3. The index names the node that ends the crossed side, here 1, whereas FindSideNear
  // numbers the same side 0.
  EXPECT_TRUE(open.SegmentCrossesEdges({0, 10}, {5, -5}, crossing, index));
  EXPECT_EQ(index, 1);
  EXPECT_NEAR(std::abs(crossing - C(10.0 / 3.0, 0)), 0.0, 1e-12);
  // This segment meets the outline only at its own start, node 3, and that touch does not count as
  // a crossing.
  EXPECT_FALSE(open.SegmentCrossesEdges({0, 10}, {5, 11}, crossing, index));
}

TEST_F(Polygons, DrawingAnOutlineNodeByNode) {
  struct Case {
    const char* name;
    std::vector<C> clicks;
    bool closed;
    std::vector<C> nodes;
  };
  // In the fourth case the last click is near node 0, but a side from (10, 10) to it would cross
  // the side (10, 0)-(0, 10) at (5, 5). That crossing becomes the first node, and the two nodes
  // before it, (0, 0) and (10, 0), are dropped. The second case works the same way: (10/3, 0)
  // takes the place of node 0.
  const std::vector<Case> cases = {
      {"closes on node 0", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.5, 0.5}}, 1, kSquare},
      {"closes at a crossing", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, -5}}, 1, {{10.0 / 3.0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"near the last node adds nothing", {{0, 0}, {10, 0}, {10.5, 0.2}}, 0, {{0, 0}, {10, 0}}},
      {"a closing that would cross itself closes at the crossing instead",
       {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0.2, 0.2}},
       1,
       {{5, 5}, {0, 10}, {10, 10}}},
      {"closes on node 1, dropping node 0",
       {{-5, -5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.2, 0.2}},
       1,
       kSquare},
  };
  for (const Case& c : cases) {
    Polygon_c p;
    // True means that the outline goes on or has closed, not that a node was added: the click at
    // (10.5, 0.2) also answers true and leaves two nodes.
    for (C z : c.clicks) EXPECT_TRUE(p.AddPoint(z, 1.0)) << c.name;
    EXPECT_EQ(p.IsClosed(), c.closed) << c.name;
    if (c.closed != 0) {
      EXPECT_FALSE(p.IsSelfIntersecting()) << c.name;
    }
    ASSERT_EQ(p.GetNodeCount(), static_cast<std::int32_t>(c.nodes.size())) << c.name;
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
      EXPECT_NEAR(std::abs(p.GetNode(static_cast<std::int32_t>(i)) - c.nodes[i]), 0.0, 1e-12) << c.name << " " << i;
    }
  }
  // The 101st point discards the outline.
  Polygon_c p;
  // The zigzag keeps each point at least 10 from the others, far more than the distance of 1.0, so
  // no click closes the outline or is taken for the last node. The hundredth point is still
  // accepted without a message.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p.AddPoint({i * 10.0, (i % 2) * 3.0}, 1.0), 1);
  EXPECT_TRUE(messages.messages.empty());
  // After false the polygon is empty, so a caller has to start the outline again and cannot retry
  // the last point.
  EXPECT_FALSE(p.AddPoint({1000, 50}, 1.0));
  EXPECT_EQ(p.GetNodeCount(), 0);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "The maximum number of sides for a polygon is 100.");
}

TEST_F(Polygons, NodeEditingRefusalsLeaveThePolygonAsItWas) {
  struct Case {
    const char* name;
    std::vector<C> nodes;
    const char* key;
    bool join;  // else insert
    std::int32_t index;
    C point;
    std::int32_t answer;
    std::vector<std::string> texts;
  };
  // For an insertion the index is the side to split, for a join the node that was moved. Putting
  // (5, 20) into side 0 gives two sides that cut the top side at x = 2.5 and x = 7.5, so it is
  // refused, without a message.
  const std::vector<Case> cases = {
      {"insert into AREL", kSquare, "AREL", false, 0, {5, -1}, 0, {"Nodes cannot be inserted into AREL polygons."}},
      {"insert crossing", kSquare, "P", false, 0, {5, 20}, 0, {}},
      {"remove from triangle", {{0, 0}, {10, 0}, {5, 5}}, "P", true, 1, {0.2, 0.2}, 0,
       {"Nodes cannot be removed from polygons with 3 sides."}},
      {"remove from AREL", kSquare, "AREL", true, 2, {0.2, 9.8}, 0, {"Nodes cannot be removed from AREL polygons."}},
      {"trial insert passes", kSquare, "P", false, 0, {5, -1}, 1, {}},
      {"trial join passes", kSquare, "P", true, 2, {0.2, 9.8}, 1, {}},
  };
  for (const Case& c : cases) {
    messages.messages.clear();
    auto p = Make(c.nodes, c.key);
    const std::vector<std::string> before = {std::to_string(p->GetNodeCount())};
    // Both calls are trials: the loop after them expects the nodes exactly as before, also where
    // the answer is 1. Their arguments come in a different order.
    const std::int32_t answer = c.join ? p->CanJoinNode(1.0, c.index, c.point) : p->CanInsertNode(c.point, c.index);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(p->GetNodeCount(), static_cast<std::int32_t>(c.nodes.size())) << c.name;
    for (std::size_t i = 0; i < c.nodes.size(); ++i) EXPECT_EQ(p->GetNode(static_cast<std::int32_t>(i)), c.nodes[i]) << c.name;
    std::vector<std::string> texts;
    for (const auto& m : messages.messages) texts.push_back(m.text);
    EXPECT_EQ(texts, c.texts) << c.name;
  }
  // Insert for real, then drop node 2 of a square onto node 3.
  auto p = Make(kSquare);
  // Cleared first, so that the check on IsChanged below passes only if the insertion itself sets
  // the flag.
  p->SetChanged(false);
  // The new node follows the first node of the split side: inserted into side 0 it becomes node 1,
  // and the later ones move up by one.
  EXPECT_TRUE(p->InsertNode({5, -1}, 0));
  EXPECT_EQ(p->GetNodeCount(), 5);
  EXPECT_EQ(p->GetNode(1), C(5, -1));
  EXPECT_TRUE(p->IsChanged());
  auto q = Make(kSquare);
  std::int32_t index = 2;
  C point{0.2, 9.8};
  // Index and point are changed by the call. Node 2 dropped at (0.2, 9.8) is 0.28 from node 3 and
  // disappears; the index steps back to 1 and the point becomes node 1, (10, 0), so a caller must
  // go on with the new values.
  EXPECT_TRUE(q->JoinNode(1.0, index, point));
  EXPECT_EQ(q->GetNodeCount(), 3);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(point, C(10, 0));
  // A varel whose point a new node would leave outside refuses the insertion.
  auto triangle = Make({{0, 0}, {10, 0}, {5, 10}});
  TestElement varel(aem::type_name::kResistanceVA);
  varel.Move({5, 1});
  triangle->AddAreaElement(&varel);
  // With (5, 2) between the first two nodes the base is dented upwards, and the varel at (5, 1)
  // would lie below the dent, outside the polygon.
  EXPECT_FALSE(triangle->InsertNode({5, 2}, 0));
  EXPECT_EQ(triangle->GetNodeCount(), 3);
  // The varel is a local declared after the triangle and so is destroyed before it; taking it off
  // leaves the triangle no pointer to a dead element.
  triangle->RemoveAreaElement(&varel);
}

// [SECTION] Keys
TEST_F(Polygons, KeyRulesEachWithItsText) {
  AddPolygonToLists();
  struct Case {
    const char* key;
    std::int32_t accepted;
    const char* text;
  };
  const char* characters =
      "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')' or ','.";
  // A minus sign or a point is refused only in first place, as "A-1" passes. The row "taken"
  // against the key TAKEN shows that the comparison ignores case. Each refusal both fills the
  // reason and shows one message.
  for (const Case c : {Case{"", 0, "No polygon key has been entered."},
                       Case{"1AB", 0, "The first character in the polygon key cannot be numeric."},
                       Case{"-AB", 0, "The first character in the polygon key cannot be numeric."},
                       Case{".AB", 0, "The first character in the polygon key cannot be numeric."},
                       Case{"A B", 0, "No spaces may be included in polygon keys."},
                       Case{"A=B", 0, characters}, Case{"A(B", 0, characters}, Case{"A*B", 0, characters},
                       Case{"A)B", 0, characters}, Case{"A,B", 0, characters},
                       Case{"taken", 0, "The key entered has already been used."},
                       Case{"_AB", 1, ""}, Case{"#AB", 1, ""}, Case{"A-1", 1, ""}}) {
    std::string reason;
    messages.messages.clear();
    EXPECT_EQ(aem::ValidatePolygonKey(*lists, c.key, nullptr, 1, &reason), c.accepted) << c.key;
    EXPECT_EQ(reason, c.text) << c.key;
    EXPECT_EQ(messages.messages.size(), c.accepted != 0 ? 0u : 1u) << c.key;
  }
  // AREL: a square without elements may take it, twice; a pentagon may not.
  auto* square = aem::AddPolygon(*lists, kSquare.data(), 4, "Q1");
  std::string reason;
  // Lower case works here too: this polygon is one of the two that CountArelPolygons finds at the
  // end.
  EXPECT_EQ(aem::ApplyPolygonKey(*lists, *square, "arel", reason), true);
  auto* second = aem::AddPolygon(*lists, kSquare.data(), 4, "Q2");
  EXPECT_EQ(aem::ApplyPolygonKey(*lists, *second, "AREL", reason), true);
  const std::vector<C> five = {{0, 0}, {10, 0}, {12, 5}, {10, 10}, {0, 10}};
  auto* pentagon = aem::AddPolygon(*lists, five.data(), 5, "Q3");
  EXPECT_EQ(aem::ApplyPolygonKey(*lists, *pentagon, "AREL", reason), false);
  EXPECT_EQ(reason, "Polygon may not have the key 'AREL'. Polygon does not have 4 sides.");
  // A refused key leaves the polygon with the one it had.
  EXPECT_STREQ(pentagon->Key(), "Q3");
  EXPECT_EQ(aem::CountArelPolygons(*lists), 2);
}

TEST_F(Polygons, NewKeysAndTheListLimit) {
  for (int i = 0; i < 7; ++i) AddPolygonToLists("K" + std::to_string(i));
  // The number is the count of polygons held: seven give "polygon_#7". With POLYGON_#8 added the
  // count is 8, that name is taken whatever its case, and "-1" is appended.
  EXPECT_EQ(aem::NewPolygonKey(*lists), "polygon_#7");
  AddPolygonToLists("POLYGON_#8");
  EXPECT_EQ(aem::NewPolygonKey(*lists), "polygon_#8-1");
  while (lists->Polygons().Count() < 3500) AddPolygonToLists("AREL");
  messages.messages.clear();
  // The list was filled up with AREL, the key that may repeat. With exactly 3500 polygons held,
  // one more is refused.
  EXPECT_FALSE(aem::CanAddPolygon(*lists, true));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "The maximum number of polygons (3500) has been exceeded.");
}

TEST_F(Polygons, RightClicksStepThroughOverlappingPolygons) {
  AddPolygonToLists("A");
  const std::vector<C> b = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  aem::AddPolygon(*lists, b.data(), 4, "B");
  std::vector<std::string> steps;
  for (int i = 0; i < 3; ++i) {
    // (7, 7) lies in both squares, A from 0 to 10 and B from 5 to 15. Each click moves the
    // selection to the next polygon under the point, and after the last one to none.
    aem::SelectPolygonAt(*lists, {7, 7});
    std::string s;
    for (auto* o : lists->SelectedPolygons()) s += static_cast<Polygon_c*>(o)->Key();
    steps.push_back(s);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"A", "B", ""}));
  Polygon_c* found = nullptr;
  // The third click left nothing selected, so two polygons qualify and neither is taken.
  EXPECT_EQ(aem::FindPolygonAt(*lists, found, {7, 7}, 1, 1), 0);
  EXPECT_EQ(messages.messages.back().text,
            "More than one polygon was found. Please select (highlight) a single polygon (click with the right mouse "
            "button).");
  aem::SelectPolygonAt(*lists, {7, 7});
  EXPECT_EQ(aem::FindPolygonAt(*lists, found, {7, 7}, 1, 1), 1);
  EXPECT_STREQ(found->Key(), "A");
  // A is still the selected polygon, yet B is found: the selection decides only where polygons
  // overlap.
  EXPECT_EQ(aem::FindPolygonAt(*lists, found, {14, 14}, 1, 1), 1) << "inside one polygon only";
  EXPECT_STREQ(found->Key(), "B");
  EXPECT_EQ(aem::FindPolygonAt(*lists, found, {50, 50}, 1, 1), 0);
  EXPECT_EQ(messages.messages.back().text, "Element must be added inside the selected (highlighted) polygon.");
}

// [SECTION] Storages
TEST_F(Polygons, StoragesOnNodes) {
  StorageElement element(3);
  aem::MLPhreaticStorageStorage_c storage(&element);
  EXPECT_EQ(storage.GetTypeId(), 37);
  // Both flags are cleared because a change in either could make the first Update fill the table.
  element.SetChanged(false);
  storage.SetChanged(false);
  storage.Update({0, 0}, {1, 0});
  EXPECT_TRUE(storage.Multiples().empty()) << "not changed, not moved: nothing";
  // The move alone gives the table its six entries, but they stay zero until the element is also
  // marked as changed.
  element.Move({2, 3});
  storage.Update({0, 0}, {1, 0});
  EXPECT_EQ(storage.Multiples(), std::vector<C>(6, C(0, 0)));
  // Cloned while the table holds zeros, so that a table shared with the original would show the
  // later values.
  std::unique_ptr<aem::AEMStorage_c> clone(storage.Clone());
  element.SetChanged(true);
  storage.Update({0, 0}, {1, 0});
  // Entry m - 1 holds m times the element's position (2, 3): the second one is (4, 6), the sixth
  // (12, 18).
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(storage.Multiples()[m - 1], static_cast<double>(m) * C(2, 3));
  EXPECT_EQ(static_cast<aem::MLPhreaticStorageStorage_c*>(clone.get())->Multiples(), std::vector<C>(6, C(0, 0)))
      << "the clone keeps its own table";
  EXPECT_EQ(clone->GetElement(), &element);
  EXPECT_TRUE(messages.messages.empty()) << "no diagnostic popup on update";

  aem::PolygonNode_c node(1, 2);
  StorageElement other(3);
  // Storages are filed by their element's layer, layer 3 at index 2, so the table grows to three
  // rows and the first stays empty. A second storage of the same element is kept beside the first.
  node.AddStorage(new aem::MLPhreaticStorageStorage_c(&element));
  node.AddStorage(new aem::MLPhreaticStorageStorage_c(&other));
  node.AddStorage(new aem::MLPhreaticStorageStorage_c(&element));
  ASSERT_EQ(node.LayerStorages().size(), 3u);
  EXPECT_TRUE(node.LayerStorages()[0].empty());
  EXPECT_EQ(node.LayerStorages()[2].size(), 3u);
  // This takes away both storages of the element, not just the first one found, and leaves the
  // other element's in the same row.
  node.RemoveStorageOf(&element);
  ASSERT_EQ(node.LayerStorages()[2].size(), 1u);
  EXPECT_EQ(node.LayerStorages()[2][0]->GetElement(), &other);
  EXPECT_FALSE(node.HasStorageOf(&element));
  // Assigning a node to itself must keep its storages; an assignment that cleared the target
  // before copying would lose them here.
  node = node;
  EXPECT_TRUE(node.HasStorageOf(&other));
  EXPECT_TRUE(node.IsChanged());
  // Updating the storages clears the changed flag on the node and on the storage it holds.
  node.UpdateStorages({5, 5});
  EXPECT_FALSE(node.IsChanged());
  EXPECT_FALSE(node.LayerStorages()[2][0]->IsChanged());
  node.DeleteStorages();

  // On a polygon: each node gets its clone; a polygon that goes takes the storages with it.
  auto* polygon = aem::AddPolygon(*lists, kSquare.data(), 4, "S");
  auto* varel = new StorageElement(2);
  varel->Move({5, 5});
  // The link has two ends: SetPolygon tells the element its polygon, and AddAreaElement enters the
  // element on the polygon and gives the nodes their storages.
  varel->SetPolygon(polygon);
  polygon->AddAreaElement(varel);
  EXPECT_EQ(polygon->Storages().size(), 1u);
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_TRUE(polygon->Node(i).HasStorageOf(varel)) << i;
  // Cleared so that the flag seen at the end can come only from the deletion.
  values.ClearChanged(aem::kChangePolygons);
  aem::DeletePolygon(*lists, polygon);
  EXPECT_EQ(lists->Polygons().Count(), 0);
  EXPECT_TRUE(values.IsChanged(aem::kChangePolygons));
}

// A polygon that goes takes every element on it, also one a kind list still names.
TEST_F(Polygons, DeletingAPolygonDeletesItsElements) {
  // Counts destructor calls in an integer of the test, which is still there when the objects are
  // gone.
  struct Counted : TestElement {
    Counted(const char* type, int& gone) : TestElement(type), gone(gone) {}
    ~Counted() override { ++gone; }
    int& gone;
  };
  int gone = 0;
  auto* polygon = AddPolygonToLists("HOLDER");
  auto* listed = new Counted(aem::type_name::kResistanceVA, gone);
  // This element is now named twice, by the kind list and, below, by the polygon, so the deletion
  // has to destroy it once and also take it out of the list.
  lists->Fixed(aem::FixedKind::kResistanceVarels).all.Append(listed);
  for (TestElement* e : {static_cast<TestElement*>(listed), static_cast<TestElement*>(new Counted(aem::type_name::kResistanceAT, gone)),
                         static_cast<TestElement*>(new Counted(aem::type_name::kHeadAT, gone))}) {
    e->Move({5, 5});
    e->SetPolygon(polygon);
    polygon->AddElement(e);
  }
  values.ClearChanged(aem::kChangePolygons);
  EXPECT_EQ(lists->DeleteObject(polygon), 1);
  // Three elements, three destructor calls: the one named twice was not destroyed twice.
  EXPECT_EQ(gone, 3);
  EXPECT_EQ(lists->Fixed(aem::FixedKind::kResistanceVarels).all.Count(), 0);
  EXPECT_EQ(lists->Polygons().Count(), 0);
  EXPECT_TRUE(values.IsChanged(aem::kChangePolygons));
}

// [SECTION] Transfer
TEST_F(Polygons, TypedPolygonsRebuiltAndPushedBackUnchanged) {
  Type(kTwoLayers);
  Type({"poly", "input SQ", "-50 -50", "50 -50", "50 50", "-50 50", "input TRI", "0 0", "30 0", "0 40", "retu"});
  const std::vector<std::string> engine = EnginePolygons();
  ASSERT_EQ(engine, (std::vector<std::string>{"SQ 4", "TRI 3"}));
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"SQ (-50 -50) (50 -50) (50 50) (-50 50)", "TRI (0 0) (30 0) (0 40)"}));
  Push();
  EXPECT_EQ(EnginePolygons(), engine);
  // The engine's store is marked as changed, so that this Rebuild fills the lists from what Push
  // has stored and the second Dump checks the way back.
  aem::ENGbnsetchanged(1);
  Rebuild();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"SQ (-50 -50) (50 -50) (50 50) (-50 50)", "TRI (0 0) (30 0) (0 40)"}));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(Polygons, AKeyTheWindowRefusesIsRepairedInItsSlot) {
  Type(kTwoLayers);
  Type({"poly", "input ONE", "0 0", "10 0", "10 10", "input A*B", "20 0", "30 0", "30 10", "input AB", "40 0", "50 0",
        "50 10", "input A_B", "60 0", "70 0", "70 10", "retu"});
  ASSERT_EQ(aem::ENGbnpolygoncount(), 4);
  Rebuild();
  ASSERT_EQ(lists->Polygons().Count(), 4) << "no polygon is dropped";
  EXPECT_STREQ(At(0)->Key(), "ONE");
  // Replacing '*' gives "A_B", which the fourth polygon already has, so another '_' is added. The
  // keys that were valid stay as they are.
  EXPECT_STREQ(At(1)->Key(), "A_B_") << "'*' replaced, then made unique";
  EXPECT_EQ(At(1)->GetNode(0), C(20, 0));
  EXPECT_STREQ(At(3)->Key(), "A_B");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text,
            "The polygon key 'A*B' holds characters that polygon keys may not contain; it was changed to 'A_B_'");
  Push();
  // The push carries the repaired key to the engine, and each polygon keeps its number, by which
  // elements are matched to it.
  EXPECT_EQ(EnginePolygons(), (std::vector<std::string>{"ONE 3", "A_B_ 3", "AB 3", "A_B 3"}));
}

TEST_F(Polygons, EngineNumbersSkipArelPolygons) {
  Type(kTwoLayers);
  const std::vector<C> p2 = {{100, 0}, {110, 0}, {110, 10}, {100, 10}};
  aem::AddPolygon(*lists, kSquare.data(), 4, "P1");
  auto* arel = aem::AddPolygon(*lists, p2.data(), 4, "AREL");
  auto* second = aem::AddPolygon(*lists, p2.data(), 4, "P2");
  TestElement onArel(aem::type_name::kResistanceVA);
  onArel.Move({105, 5});
  arel->AddAreaElement(&onArel);
  Push();
  EXPECT_EQ(EnginePolygons(), (std::vector<std::string>{"P1 4", "P2 4"}));
  // P2 is third in the lists but second in the engine, since the AREL polygon between is not sent;
  // 0 stands for a polygon that the engine does not have.
  EXPECT_EQ(lists->EngineNumberOf(second), 2);
  EXPECT_EQ(lists->EngineNumberOf(arel), 0);
  // The element is a local, so it comes off the polygon before Rebuild replaces the polygons.
  arel->RemoveAreaElement(&onArel);
  // An element read back on engine polygon 2 goes on P2 after the polygons were rebuilt.
  aem::ENGbnsetchanged(1);
  Rebuild();
  // Looked up again by its number, because the pointers taken before Rebuild may no longer be
  // valid.
  auto* target = static_cast<Polygon_c*>(lists->PolygonOfEngineNumber(2));
  ASSERT_NE(target, nullptr);
  EXPECT_STREQ(target->Key(), "P2");
  EXPECT_TRUE(target->IsPointInside({105, 5}));
}

// [SECTION] Model file round trip
TEST_F(Polygons, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  // In an ordinary run the two variables are not set and the test skips itself; it does its work
  // only in the child process started below.
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Polygons.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  // A failure here gives the child a nonzero exit code, which is how the parent test learns of it.
  EXPECT_EQ(console.ErrorCount(), 0);
  Rebuild();
  ASSERT_TRUE(lists->WriteModelFile(out));
}

TEST_F(Polygons, ModelFileRoundTrip) {
  Type(kTwoLayers);
  // 100.125 and 10.5 are exact in binary, so the file can hold them in a few digits and without
  // rounding.
  const std::vector<C> b = {{100.125, 0}, {110, 0}, {110, 10.5}};
  const std::vector<C> quad = {{200, 0}, {210, 0}, {210, 10}, {200, 10}};
  aem::AddPolygon(*lists, kSquare.data(), 4, "FIRST");
  aem::AddPolygon(*lists, quad.data(), 4, "AREL");
  aem::AddPolygon(*lists, b.data(), 3, "SECOND");
  Push();
  const std::string first = fs::absolute("polygons-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("polygon\n  input FIRST\n  0 0\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("  input SECOND\n  100.125 0\n"), std::string::npos)
      << written;
  // The AREL polygon was in the lists between the two others, yet the file names only those the
  // engine has.
  EXPECT_EQ(written.find("AREL"), std::string::npos) << written;
  const std::string second = fs::absolute("polygons-second.dat").string();
  // The child is this same test program, limited to the rereading test. A new process starts with
  // an empty engine, so nothing of the present model can hide something the file lacks. The
  // variables stand before the command and so are set for the child alone.
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=Polygons.RereadByAFreshEngine > polygons-child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile("polygons-child.log");
  // Equal bytes mean that reading the file and writing it again lost, added and reordered nothing.
  EXPECT_EQ(ReadFile(second), written);
}

}  // namespace
