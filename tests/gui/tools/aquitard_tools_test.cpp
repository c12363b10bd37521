// The aquitard tools driven directly over the real engine: "+AT" adds the chosen kind with the
// running label and opens its panel, refuses AREL polygons, leaky points on the top of layer 1 and
// points past the engine's limit; "AT" drags a point of the active boundary; the right button of
// both selects a point, or else a polygon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/tools/AquitardTools.hpp"
#include "gui/model/Aquitards.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/Varels.hpp"
#include "gui/model/Warels.hpp"
#include "gui/model/Wells.hpp"
#include "tests/gui/model/engine_lists.hpp"

namespace {

using aem::FixedKind;
using C = std::complex<double>;
using objects_testing::kTwoLayers;

// Runs both tools on one toolkit over a two-layer engine model. The base notes the panels opened
// and the messages shown, so a test can check the model, the panels and the texts after one press.
class AquitardTools : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseWells(l);
    aem::UseAquitards(l);
    aem::UseWarels(l);
    aem::UseVarels(l);
  }
  void SetUp() override {
    EngineListsTest::SetUp();
    NotePanels();
    Type(kTwoLayers);
  }
  // Makes one boundary of a layer active. Boundaries are numbered from the top, so the bottom of
  // layer 1 and the top of layer 2 are both number 2. The layer lists are rebuilt last so that
  // they follow the values just put.
  void OnBoundary(std::int32_t layer, bool top) {
    values.PutILayer(layer);
    values.PutBoundary(top ? layer : layer + 1);
    lists->BuildLayerLists();
  }
  aem::Polygon_c* Square(double x, double y, double side, const char* key) {
    const C nodes[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    return aem::AddPolygon(*lists, nodes, 4, key);
  }
  // Empties the messages as it reads them, so in a loop each row sees its own texts and not those
  // of earlier rows.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : messages.messages) texts.push_back(m.title + ": " + m.text);
    messages.messages.clear();
    return texts;
  }
  std::int32_t Points() { return aem::AquitardCount(*lists); }

  aem::Toolkit_c toolkit{"Input"};
  // The tools take the address of the toolkit, so it has to be declared before them: members are
  // constructed in this order and destroyed in the reverse one.
  aem::AddATTool_c add{&toolkit};
  aem::MoveATTool_c move{&toolkit};
};

TEST_F(AquitardTools, AddMakesTheChosenKindOnTheActiveBoundary) {
  Type({"POLY", "INPU P", "0 0", "100 0", "100 100", "0 100", "RETU"});
  Type({"ATAR", "LAYE 1", "POLY P", "TOP", "FHEA", "10 10 30 [old]", "RETU"});
  Rebuild();
  ASSERT_EQ(aem::AquitardTotal(*lists), 1);
  auto* p = static_cast<aem::Polygon_c*>(lists->Polygons()[0]);
  EXPECT_TRUE(toolkit.SelectToolByLabel("+AT"));
  EXPECT_TRUE(add.OptionsOpen()) << "the options window opens with the tool";
  EXPECT_EQ(add.Kind(), 21);
  struct Case {
    std::int32_t type;
    std::int32_t layer;
    bool top;
    C at;
    FixedKind kind;
    std::int32_t getLayer, boundary;  // GetLayer (the bed for leaky points) and m_boundary
    double value;
    const char* label;
  };
  // For a leaky point GetLayer and the boundary value both give the bed: the bottom of layer 1 and
  // the top of layer 2 give 1, the bottom of layer 2 gives 2. A resistance point has 1 on the top
  // and 0 on the bottom of its own layer. The labels start at 2 because the typed point already
  // counts.
  const Case cases[] = {
      {21, 1, true, {20, 30}, FixedKind::kHeadAquitards, 1, 1, 20.0, "[#2]"},
      // A head point stays on the top boundary whatever the active one.
      {21, 2, false, {21, 30}, FixedKind::kHeadAquitards, 2, 1, 20.0, "[#3]"},
      {19, 2, false, {22, 30}, FixedKind::kResistanceAquitards, 2, 0, 1000.0, "[#4]"},
      {19, 1, true, {23, 30}, FixedKind::kResistanceAquitards, 1, 1, 1000.0, "[#5]"},
      {20, 1, false, {24, 30}, FixedKind::kLeakyAquitards, 1, 1, 1000.0, "[#6]"},
      {20, 2, true, {25, 30}, FixedKind::kLeakyAquitards, 1, 1, 1000.0, "[#7]"},
      {20, 2, false, {26, 30}, FixedKind::kLeakyAquitards, 2, 2, 1000.0, "[#8]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OnBoundary(c.layer, c.top);
    add.SetKind(c.type);
    opened.clear();
    EXPECT_TRUE(add.MouseDown(c.at.real(), c.at.imag()));
    aem::AT_c* point = add.Added();
    ASSERT_NE(point, nullptr);
    FixedKind kind{};
    ASSERT_TRUE(aem::FixedKindOf(point->GetTypeName(), kind));
    EXPECT_EQ(kind, c.kind);
    const aem::FixedKindLists& l = lists->Fixed(c.kind);
    EXPECT_EQ(l.all[l.all.Count() - 1], point);
    EXPECT_TRUE(l.layer.Contains(point));
    EXPECT_EQ(point->GetPolygon(), p);
    EXPECT_EQ(point->GetPosition(), aem::MousePoint(c.at.real(), c.at.imag()));
    EXPECT_EQ(point->GetLayer(), c.getLayer);
    EXPECT_EQ(point->GetBoundaryValue(), c.boundary);
    EXPECT_EQ(static_cast<aem::ATSingle_c*>(point)->GetValue(), c.value);
    EXPECT_STREQ(point->LabelText(), c.label);
    EXPECT_TRUE(point->IsChanged());
    EXPECT_EQ(opened, std::vector<aem::AEMObject_c*>{point});
    EXPECT_TRUE(Texts().empty());
  }
  // Deleted points keep their numbers: the next label goes on counting.
  aem::DeleteAquitard(*lists, add.Added());
  // Seven rows after the typed point took the total to 8, and deleting [#8] does not lower it, so
  // the next point is number 9.
  add.SetKind(21);
  OnBoundary(1, true);
  ASSERT_TRUE(add.MouseDown(50, 50));
  EXPECT_STREQ(add.Added()->LabelText(), "[#9]");
  // The new points reach the engine with the next push.
  PushCategory(aem::kChangeAquitards);
  // Heads: the typed one, two rows and the last press make 4. Leaky points: three rows less the
  // deleted one make 2. That is 8 points in the engine, while the total of 9 still counts the
  // deleted one.
  EXPECT_EQ(aem::ENGatcounthead(), 4);
  EXPECT_EQ(aem::ENGatcountres(), 2);
  EXPECT_EQ(aem::ENGatcountleak(), 2);
  EXPECT_EQ(aem::AquitardTotal(*lists), 9);
}

// Each press re-checks, without popups, the varels that take their values from aquitard data: a
// varel waiting for the data on its polygon leaves the highlight once the tool added them.
TEST_F(AquitardTools, APressRechecksTheVarelsThatWaitForAquitardData) {
  aem::Polygon_c* p = Square(0, 0, 100, "P");
  // The index of the new varel: NewVarels is given n as both ends of its range, so it makes one
  // object at the end of the list.
  const std::int32_t n = lists->Fixed(FixedKind::kResistanceVarels).all.Count();
  ASSERT_TRUE(aem::NewVarels(*lists, FixedKind::kResistanceVarels, n, n));
  auto* varel = static_cast<aem::MLRes_c*>(lists->Fixed(FixedKind::kResistanceVarels).all[n]);
  varel->PutPolygon(p);
  varel->SetLayer(1);
  varel->SetBoundary(1);
  varel->Move({50, 50});
  varel->SetUseAquitardData(1);
  EXPECT_EQ(aem::CheckVarelDefaults(*lists, 0), 1);
  ASSERT_TRUE(lists->IsHighlighted(varel));
  OnBoundary(1, true);
  // A resistance alone is not enough: the varel leaves the highlight only after the head point
  // below is added too. The test makes no further call to CheckVarelDefaults, so the presses
  // themselves do the checking.
  add.SetKind(19);
  ASSERT_TRUE(add.MouseDown(20, 20));
  EXPECT_TRUE(lists->IsHighlighted(varel)) << "the head is still missing";
  add.SetKind(21);
  ASSERT_TRUE(add.MouseDown(30, 20));
  EXPECT_FALSE(lists->IsHighlighted(varel));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(AquitardTools, RefusalsAddNothing) {
  Square(0, 0, 100, "P");
  const C quad[] = {{200, 0}, {300, 0}, {300, 100}, {200, 100}};
  ASSERT_NE(aem::AddPolygon(*lists, quad, 4, "AREL"), nullptr);
  struct Case {
    const char* name;
    std::int32_t type;
    std::int32_t layer;
    bool top;
    C at;
    bool result;
    std::vector<std::string> texts;
  };
  // The result of MouseDown does not tell whether a point was added: the AREL row returns false
  // and the other two return true, yet none of them adds one. The refusal shows in the text, the
  // null Added() and the unchanged counts.
  const std::vector<Case> cases = {
      {"an AREL polygon", 21, 1, true, {250, 50}, false,
       {"Error: AREL polygons may not contain aquitard (AT) points."}},
      {"leaky on the top of layer 1", 20, 1, true, {50, 50}, true,
       {"Error: Resistivity points for leaky elements cannot be added to the current aquifer boundary."}},
      {"outside every polygon", 21, 1, true, {500, 500}, true, {std::string("Error: ") + aem::polygon_msg::kNotInside}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnBoundary(c.layer, c.top);
    add.SetKind(c.type);
    opened.clear();
    EXPECT_EQ(add.MouseDown(c.at.real(), c.at.imag()), c.result);
    EXPECT_EQ(add.Added(), nullptr);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(aem::AquitardTotal(*lists), 0);
  }
}

TEST_F(AquitardTools, TheThousandAndFirstPointIsRefused) {
  aem::Polygon_c* p = Square(0, 0, 100, "P");
  for (int i = 0; i < 1000; ++i) aem::NewAquitard(*lists, FixedKind::kResistanceAquitards)->PutPolygon(p);
  // The points are made directly, not through the tool, and the counter is put to 1000 beside
  // them, so list and counter agree when the press asks for one more.
  aem::AquitardTotal(*lists) = 1000;
  add.SetKind(21);
  EXPECT_FALSE(add.MouseDown(50, 50));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error: The maximum number of Aquitard elements is 1000."});
  EXPECT_EQ(Points(), 1000);
  EXPECT_EQ(aem::AquitardTotal(*lists), 1000);
  EXPECT_EQ(lists->Fixed(FixedKind::kHeadAquitards).all.Count(), 0);
}

TEST_F(AquitardTools, ASelectedPolygonTakesAPointOutsideIt) {
  aem::Polygon_c* p = Square(0, 0, 100, "P");
  aem::SelectPolygonAt(*lists, {50, 50});
  ASSERT_EQ(lists->SelectedPolygons().Count(), 1);
  // (400, 400) lies 300 units outside the square on each axis; the selection decides the polygon,
  // and the point stays where it was clicked.
  ASSERT_TRUE(add.MouseDown(400, 400));
  ASSERT_NE(add.Added(), nullptr);
  EXPECT_EQ(add.Added()->GetPolygon(), p);
  EXPECT_EQ(add.Added()->GetPosition(), C(400, 400));
}

TEST_F(AquitardTools, MoveDragsPointsOfTheActiveBoundary) {
  Type({"POLY", "INPU BIG", "-500 -500", "500 -500", "500 500", "-500 500", "RETU"});
  Type({"ATAR", "LAYE 1", "POLY BIG", "TOP", "RRES", "0 0 500 [r]", "FHEA", "0 5 45 [h]", "BOTT", "RRES",
        "100 0 600 [bottom]", "RETU"});
  Rebuild();
  OnBoundary(1, true);
  ASSERT_TRUE(toolkit.SelectToolByLabel("AT"));
  struct Case {
    const char* name;
    C press;
    const char* grabbed;  // label of the grabbed point, or nullptr
  };
  // The rows share one model and depend on their order. The press at (0, 2) is 2 units from [r]
  // and 3 from [h]; that drag leaves [r] at (2, 90), so the press at (0, 7) finds [h] at (0, 5)
  // with [r] out of the way. The point at (100, 0) lies on the bottom of layer 1 while the top is
  // active.
  const Case cases[] = {{"resistance before head", {0, 2}, "[r]"},
                        {"a head point", {0, 7}, "[h]"},
                        {"a point of the other boundary", {100, 0}, nullptr},
                        {"empty canvas", {300, 300}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, since an earlier drag has set it and the rows that grab nothing expect
    // it to stay clear.
    values.ClearChanged(aem::kChangeAquitards);
    EXPECT_TRUE(move.MouseDown(c.press.real(), c.press.imag()));
    EXPECT_TRUE(move.ButtonDown());
    if (c.grabbed == nullptr) {
      EXPECT_FALSE(move.Grabbed());
      EXPECT_EQ(move.Held(), nullptr);
      // The positions of every kind in kAquitardKinds are compared in the same list order, to show
      // that a drag without a grabbed point moves nothing.
      std::vector<C> before;
      for (FixedKind k : aem::kAquitardKinds) {
        for (aem::AEMObject_c* o : lists->Fixed(k).all) before.push_back(static_cast<aem::AT_c*>(o)->GetPosition());
      }
      EXPECT_TRUE(move.MouseMoved(c.press.real() + 5, 5, true));
      EXPECT_TRUE(move.MouseUp(c.press.real() + 5, 5));
      std::vector<C> after;
      for (FixedKind k : aem::kAquitardKinds) {
        for (aem::AEMObject_c* o : lists->Fixed(k).all) after.push_back(static_cast<aem::AT_c*>(o)->GetPosition());
      }
      EXPECT_EQ(before, after);
      EXPECT_FALSE(values.IsChanged(aem::kChangeAquitards));
      continue;
    }
    aem::AT_c* held = move.Held();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(move.Grabbed());
    EXPECT_STREQ(held->LabelText(), c.grabbed);
    EXPECT_TRUE(lists->IsHighlighted(held));
    const C start = held->GetPosition();
    EXPECT_TRUE(move.MouseMoved(start.real() + 1, 70, true));
    EXPECT_EQ(held->GetPosition(), C(start.real() + 1, 70));
    // The release is at another place than the last move, and the point has to end there, so the
    // release sets the position too.
    EXPECT_TRUE(move.MouseUp(start.real() + 2, 90));
    EXPECT_EQ(held->GetPosition(), C(start.real() + 2, 90));
    EXPECT_FALSE(lists->IsHighlighted(held));
    EXPECT_EQ(move.Held(), nullptr);
    EXPECT_FALSE(move.Grabbed());
    EXPECT_FALSE(move.ButtonDown());
    EXPECT_TRUE(values.IsChanged(aem::kChangeAquitards));
  }
}

TEST_F(AquitardTools, RightButtonSelectsAPointOrElseAPolygon) {
  Type({"POLY", "INPU BIG", "-500 -500", "500 -500", "500 500", "-500 500", "RETU"});
  Type({"ATAR", "LAYE 1", "POLY BIG", "TOP", "FHEA", "0 0 45 [h]", "RRES", "0 1 500 [r]", "RETU"});
  Rebuild();
  OnBoundary(1, true);
  // Each right click is made twice and the second undoes the first, so the second tool meets the
  // model just as the first did.
  for (aem::Tool_c* tool : std::vector<aem::Tool_c*>{&add, &move}) {
    SCOPED_TRACE(tool->Label());
    const aem::FixedKindLists& res = lists->Fixed(FixedKind::kResistanceAquitards);
    // The resistance point comes before the head point at the same place.
    EXPECT_TRUE(tool->RightMouseDown(0, 0));
    // [r] at (0, 1) wins although the click is exactly on [h] at (0, 0): the kind decides before
    // the distance.
    ASSERT_EQ(res.selected.Count(), 1);
    EXPECT_STREQ(static_cast<aem::AT_c*>(res.selected[0])->LabelText(), "[r]");
    EXPECT_EQ(lists->Fixed(FixedKind::kHeadAquitards).selected.Count(), 0);
    // Again on the selected point: it is unselected.
    EXPECT_TRUE(tool->RightMouseDown(0, 0));
    EXPECT_EQ(res.selected.Count(), 0);
    EXPECT_FALSE(res.all[0]->IsSelected());
    // Away from every point: the polygon.
    EXPECT_TRUE(tool->RightMouseDown(300, 300));
    EXPECT_EQ(lists->SelectedPolygons().Count(), 1);
    EXPECT_TRUE(tool->RightMouseDown(300, 300));
    EXPECT_EQ(lists->SelectedPolygons().Count(), 0);
  }
}

}  // namespace
