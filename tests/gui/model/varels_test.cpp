// Variable-strength area elements and area elements against the real engine: the push and rebuild
// of every kind (an AREL polygon before an ordinary one), the limits in their order, the
// aquitard-data checks, the model-file lines and blocks, the panels' OK and the model file round
// trip of georeferenced area elements through a fresh engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/External.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/Varels.hpp"
#include "gui/tools/Tools.hpp"
#include "gui/tools/VarelTools.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/gui/model/objects_fakes.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using C = std::complex<double>;
using aem::FixedKind;
using aem::ML_c;
using aem::Polygon_c;
using objects_testing::kTwoLayers;
using objects_testing::TestElement;
using testing_support::ReadFile;

// Corners run counterclockwise from the lower left. The expected dumps and model-file blocks list
// them in this order, so changing it would break those texts.
std::vector<C> Square(double x0, double y0, double size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// A regular polygon of n nodes around a centre.
std::vector<C> Regular(C centre, double radius, int n) {
  std::vector<C> nodes;
  // Node i stands at the angle 2 pi i / n, starting to the right of the centre. The first node is
  // not repeated at the end, so n is also the number of sides that the limit tests count.
  for (int i = 0; i < n; ++i) nodes.push_back(centre + std::polar(radius, 2.0 * 3.14159265358979 * i / n));
  return nodes;
}

class Varels : public objects_testing::EngineListsTest {
 protected:
  // Only polygons and varels are set up as real kinds. Aquitard data, which the varels look for on
  // their polygon, is stood in for by the test elements that AddAquitard hangs there.
  void UseKinds(aem::ArrayContainer_c& l) override {
    aem::UsePolygons(l);
    aem::UseVarels(l);
  }
  // The test aquitards are members of the fixture and outlive the base class's tear-down, so their
  // polygon pointers are dropped first.
  void TearDown() override {
    for (auto& e : aquitards) e->SetPolygon(nullptr);
    EngineListsTest::TearDown();
  }
  Polygon_c* AddPolygon(const std::vector<C>& nodes, const char* key) {
    return aem::AddPolygon(*lists, nodes.data(), static_cast<std::int32_t>(nodes.size()), key);
  }
  // A varel of the kind at the end of its kind list, on the polygon.
  template <class V>
  V* Add(FixedKind kind, Polygon_c* polygon, std::int32_t layer, std::int32_t top, C at, const char* label = nullptr) {
    // The count is the index of the next free place, so the range n to n asks for exactly one new
    // varel. The cast to V is unchecked: the caller has to name the class that belongs to the
    // kind.
    const std::int32_t n = lists->Fixed(kind).all.Count();
    EXPECT_TRUE(aem::NewVarels(*lists, kind, n, n));
    auto* v = static_cast<V*>(lists->Fixed(kind).all[n]);
    v->PutPolygon(polygon);
    v->SetLayer(layer);
    // For a leaky varel the layer argument is the number of its bed and top is ignored. The other
    // kinds need the side as well, since the top and the bottom of a layer are different
    // boundaries.
    if (kind != FixedKind::kLeakyVarels) v->SetBoundary(top);
    v->Move(at);
    if (label != nullptr) v->SetLabel(label);
    return v;
  }
  // Two unlabelled given-strength varels of layer 1 (boundary 0) at (3, 23) and (7, 27) in the
  // polygon, the second with its extra flag.
  void AddUnlabelledGivenPair(Polygon_c* q) {
    Add<aem::MLGiven_c>(FixedKind::kGivenVarels, q, 1, 0, {3, 23})->SetStrength(0.001);
    auto* extra = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, q, 1, 0, {7, 27});
    extra->SetStrength(0.003);
    extra->SetExtra(true);
  }
  // An aquitard data point of the type on the polygon (only its type, layer, side and polygon count).
  void AddAquitard(Polygon_c* polygon, const char* type, std::int32_t layer, std::int32_t top) {
    // Each element is held through its own pointer, so its address stays the same when the vector
    // grows; the polygon keeps that raw address.
    aquitards.push_back(std::make_unique<TestElement>(type, layer, top));
    aquitards.back()->SetPolygon(polygon);
    polygon->AddElement(aquitards.back().get());
  }
  // Polygons go first because the varels pushed after them refer to them.
  void Push() {
    PushCategory(aem::kChangePolygons);
    PushCategory(aem::kChangeVarels);
  }
  // Every varel of the four kind lists: type, layer, side, point, values, polygon and label.
  std::vector<std::string> Dump() {
    std::vector<std::string> lines;
    for (FixedKind kind : {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels, FixedKind::kGivenVarels,
                           FixedKind::kMResistanceVarels}) {
      // Walks the lists kind by kind and, inside a kind, in list order, so the result also shows
      // the order of the objects. A typical line reads "Resistance VA L1 T1 (5 25) x0 r500 h12 t3
      // a0 Q [R1]"; without a label the line ends in a blank, which the expected texts must keep.
      for (aem::AEMObject_c* o : lists->Fixed(kind).all) {
        auto* v = static_cast<ML_c*>(o);
        char b[400];
        std::string values;
        if (auto* r = dynamic_cast<aem::MLRes_c*>(v)) {
          std::snprintf(b, sizeof b, " r%g h%g t%g a%d", r->GetResistance(), r->GetHead(), r->GetThickness(), r->GetUseAquitardData());
          values = b;
        } else if (auto* l = dynamic_cast<aem::MLLeaky_c*>(v)) {
          std::snprintf(b, sizeof b, " r%g p%g a%d", l->GetResistance(), l->GetPorosity(), l->GetUseAquitardData());
          values = b;
        } else if (auto* g = dynamic_cast<aem::MLGiven_c*>(v)) {
          std::snprintf(b, sizeof b, " s%g", g->GetStrength());
          values = b;
        } else if (auto* m = dynamic_cast<aem::MLMRes_c*>(v)) {
          std::snprintf(b, sizeof b, " t%g", m->GetThickness());
          values = b;
        }
        std::string corners;
        // Corners are added only for area elements. Their polygons all carry the key AREL, so the
        // key alone would not tell which one the element stands on.
        if (v->IsOnArel()) {
          for (int i = 0; i < 4; ++i) {
            std::snprintf(b, sizeof b, " (%g %g)", v->GetPolygon()->GetNode(i).real(), v->GetPolygon()->GetNode(i).imag());
            corners += b;
          }
        }
        std::snprintf(b, sizeof b, "%s L%d T%d (%g %g) x%d%s %s%s %s", v->GetTypeName(), v->GetLayer(), v->IsTop(),
                      v->GetPosition().real(), v->GetPosition().imag(), v->IsExtra(), values.c_str(),
                      v->GetPolygon() != nullptr ? static_cast<const Polygon_c*>(v->GetPolygon())->Key() : "-",
                      corners.c_str(), v->LabelText());
        lines.push_back(b);
      }
    }
    return lines;
  }
  // Reading the popups also empties them, so each call covers just the time since the one before.
  // A call whose result is ignored discards popups that the test does not care about.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& m : messages.messages) texts.push_back(m.title + ": " + m.text);
    messages.messages.clear();
    return texts;
  }

  std::vector<std::unique_ptr<TestElement>> aquitards;
};

// [SECTION] Kinds
// The lists hold no storage varels: a push of the window's varels keeps the engine's, their time
// rows and the heads as typed.
TEST_F(Varels, APushKeepsTheStorageVarels) {
  Type(kTwoLayers);
  // The two given varels and the two storage varels share one polygon. NSTE 2 is typed before
  // them, and each storage varel then takes three rows, for time steps 0, 1 and 2.
  Type({"REFE", "448000 5700000 40", "LAYE 2", "448000 5700000 40", "LAYE 1", "RETU", "POLY", "INPU /SQ",
        "450000 5700000", "450100 5700000", "450100 5700100", "450000 5700100", "RETU", "NSTE 2", "VARE", "GIVE POLY",
        "/SQ 450020 5700020 0.001 [g1]", "/SQ 450080 5700030 0.002", "STOR POLY", "/SQ 450050 5700050 [s1]", "0.1 0.002", "0.2 0.003", "0.3 0.004", "/SQ 450070 5700060",
        "0.15 0.001", "0.25 0.001", "0.35 0.001", "RETU"});
  ASSERT_TRUE(console.ErrorLines().empty()) << testing::PrintToString(console.ErrorLines());
  ASSERT_EQ(aem::ENGmlnumstorage(), 2);
  auto heads = [&] {
    // Remembers where the console output stood, so that the second call collects only its own
    // three head lines and not those of the first.
    const std::size_t from = console.Lines().size();
    Type({"SOLV", "CHEC", "HEAD 450050 5700050", "HEAD 450030 5700080", "HEAD 450300 5700100", "RETU"});
    std::vector<std::string> shown;
    for (std::size_t i = from; i < console.Lines().size(); ++i) {
      if (console.Lines()[i].rfind("  1 ", 0) == 0) shown.push_back(console.Lines()[i]);
    }
    return shown;
  };
  // Each storage varel: layer, point, polygon, label and its rows of time steps 0 to 2.
  auto storage = [] {
    std::vector<std::string> rows;
    std::int32_t layer = 0, polygon = 0, label[16] = {}, length = 0;
    C z;
    std::vector<double> yield, rate;
    // Numbering starts at 1, and the engine ends the loop by returning false past its last storage
    // varel. Counting therefore needs no separate call.
    for (std::int32_t i = 1; aem::ENGmlgetstorage(i, layer, z, polygon, label, length, yield, rate); ++i) {
      char b[200];
      // Seventeen significant digits identify a double uniquely, so comparing the texts later is
      // an exact comparison of the values and not one to a few places.
      std::snprintf(b, sizeof b, "L%d (%.17g %.17g) P%d ", layer, z.real(), z.imag(), polygon);
      std::string row = b;
      // The engine hands the label over as one character code per integer, and the buffer has 16
      // places; the second condition keeps the loop inside it whatever length comes back.
      for (std::int32_t k = 0; k < length && k < 16; ++k) row += static_cast<char>(label[k]);
      for (std::size_t t = 0; t < yield.size(); ++t) {
        std::snprintf(b, sizeof b, " %.17g/%.17g", yield[t], rate[t]);
        row += b;
      }
      rows.push_back(row);
    }
    return rows;
  };
  const std::vector<std::string> typed = storage();
  ASSERT_EQ(typed.size(), 2u);
  const std::vector<std::string> before = heads();
  ASSERT_EQ(before.size(), 3u);
  Rebuild();
  // The rebuild brings in the two given varels alone. The push that follows therefore knows
  // nothing of the storage varels and could not restore them if it emptied the engine's whole
  // varel store.
  ASSERT_EQ(lists->Fixed(FixedKind::kGivenVarels).all.Count(), 2);
  Push();
  EXPECT_EQ(storage(), typed);
  EXPECT_EQ(heads(), before);
}

TEST_F(Varels, KindConstantsFollowThePolygon) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  Polygon_c* arel = AddPolygon(Square(20, 0, 10), "AREL");
  // A given varel alone on its polygon, layer and side is a constant zone. The type name, the id
  // and the keyword all derive from that, so they can change without a call on the varel itself,
  // as the next step shows.
  auto* first = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, {2, 2});
  EXPECT_STREQ(first->GetTypeName(), "Given Const VA");
  EXPECT_EQ(first->GetTypeId(), 16);
  EXPECT_EQ(first->GetSubKind(), -1);
  EXPECT_EQ(first->GetKeyword(), "given const");
  // A second given varel of the same layer and side turns both into ordinary given varels; one of
  // another side keeps its own constant zone.
  auto* second = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, {3, 3});
  auto* bottom = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 0, {4, 4});
  EXPECT_STREQ(first->GetTypeName(), "Given VA");
  EXPECT_STREQ(second->GetTypeName(), "Given VA");
  EXPECT_EQ(first->GetKeyword(), "given");
  EXPECT_STREQ(bottom->GetTypeName(), "Given Const VA");
  // Being alone does not make a constant zone here: on an AREL polygon the element stays an
  // ordinary given one.
  auto* onArel = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {25, 5});
  EXPECT_STREQ(onArel->GetTypeName(), "Given VA");
  EXPECT_TRUE(aem::IsOnArelPolygon(onArel));

  auto* leaky = Add<aem::MLLeaky_c>(FixedKind::kLeakyVarels, p, 1, 0, {5, 5});
  EXPECT_EQ(leaky->GetLayer(), 1);
  EXPECT_FALSE(leaky->IsTop());
  EXPECT_EQ(leaky->GetSideKeyword(0), "lkup off");
  struct OnLayer {
    std::int32_t bed, layer, top;
    bool on;
  };
  // Bed b lies below layer b and above layer b + 1. Bed 1 is thus on the top of layer 2 and on the
  // bottom of layer 1, but not on the bottom of layer 2, where bed 2 is.
  for (const OnLayer c : {OnLayer{1, 2, 1, 1}, OnLayer{1, 1, 0, 1}, OnLayer{1, 2, 0, 0}, OnLayer{2, 2, 0, 1},
                          OnLayer{2, 2, 1, 0}}) {
    leaky->SetBoundary(c.bed);
    EXPECT_EQ(leaky->IsOnLayer(c.layer, c.top), c.on) << c.bed << " " << c.layer << " " << c.top;
  }
  auto* res = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 2, 0, {6, 6});
  // Boundaries are numbered downwards: the top of layer n is n and its bottom n + 1, which gives 2
  // + 1 = 3.
  EXPECT_EQ(res->GetBoundary(), 3) << "bottom of layer 2";
  EXPECT_TRUE(res->IsOnLayer(2, 0));
  EXPECT_FALSE(res->IsOnLayer(2, 1));
}

// [SECTION] Push and rebuild
TEST_F(Varels, PushAndRebuildEveryKindWithAnArelPolygonFirst) {
  Type(kTwoLayers);
  // Created first, so that it stands ahead of P and Q in the polygon list. The varels on P and Q
  // must still reach the engine on the right polygons with an AREL polygon in front of them.
  Polygon_c* arel = AddPolygon(Square(20, 0, 10), "AREL");
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  Polygon_c* q = AddPolygon(Square(0, 20, 10), "Q");
  auto* res = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, q, 1, 1, {5, 25}, "R1");
  res->SetResistance(500);
  res->SetHead(12);
  res->SetThickness(3);
  auto* leaky = Add<aem::MLLeaky_c>(FixedKind::kLeakyVarels, p, 1, 0, {4, 4}, "L1");
  leaky->SetResistance(200);
  leaky->SetPorosity(0.25);
  auto* constant = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 2, 1, {5, 5}, "C");
  constant->SetStrength(0.002);
  AddUnlabelledGivenPair(q);
  auto* area = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {25, 5}, "A");
  area->SetStrength(0.0005);
  auto* areaRes = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, arel, 1, 1, {25, 5});
  areaRes->SetResistance(100);
  areaRes->SetHead(18);
  areaRes->SetThickness(2);
  const std::vector<std::string> before = Dump();
  Push();
  EXPECT_TRUE(Texts().empty());
  // Seven elements are split up: five ordinary varels, as one resistance, one leaky, two given and
  // one constant, and two area elements that the engine counts apart. C counts as constant because
  // it is alone on the top of layer 2 of P.
  EXPECT_EQ(aem::ENGmlnumresistance(), 1);
  EXPECT_EQ(aem::ENGmlnumleaky(), 1);
  EXPECT_EQ(aem::ENGmlnumgiven(), 2);
  EXPECT_EQ(aem::ENGmlnumconst(), 1);
  EXPECT_EQ(aem::ENGarcountgiven(), 1);
  EXPECT_EQ(aem::ENGarcountres(), 1);
  // A push must not leave the engine's changed flag set, or the lists would be rebuilt from data
  // they had just delivered.
  EXPECT_FALSE(aem::ENGmlchanged());
  EXPECT_FALSE(values.IsChanged(aem::kChangeVarels));

  // The flag is raised by hand, because the rebuild takes over only what the engine reports as
  // changed and the push has left it clear.
  aem::ENGmlsetchanged(1);
  Rebuild();
  // The engine's order: resistance by layer and side, the given ones before the constant ones; the
  // area elements behind the varels of their kind, on new AREL polygons.
  const std::vector<std::string> expected = {
      "Resistance VA L1 T1 (5 25) x0 r500 h12 t3 a0 Q [R1]",
      "Resistance VA L1 T1 (25 5) x0 r100 h18 t2 a0 AREL (20 0) (30 0) (30 10) (20 10) ",
      "Leaky VA L1 T0 (4 4) x0 r200 p0.25 a0 P [L1]",
      "Given VA L1 T0 (3 23) x0 s0.001 Q ",
      "Given VA L1 T0 (7 27) x1 s0.003 Q ",
      "Given Const VA L2 T1 (5 5) x0 s0.002 P [C]",
      "Given VA L1 T1 (25 5) x0 s0.0005 AREL (20 0) (30 0) (30 10) (20 10) [A]",
  };
  EXPECT_EQ(Dump(), expected);
  EXPECT_EQ(before.size(), expected.size());
  // The label counter follows the five ordinary varels; the two area elements are not in it.
  EXPECT_EQ(aem::VarelLabelCounter(*lists), 5);
  // The area elements' old polygon went with them: one AREL polygon per area element.
  EXPECT_EQ(aem::CountArelPolygons(*lists), 2);
  // P and Q plus one new polygon for each of the two area elements, although both elements shared
  // a single AREL polygon before the push.
  EXPECT_EQ(lists->Polygons().Count(), 4);
  // Pushed again, the engine holds the same.
  values.MarkChanged(aem::kChangeVarels);
  Push();
  EXPECT_EQ(aem::ENGmlnumresistance() + aem::ENGmlnumleaky() + aem::ENGmlnumgiven() + aem::ENGmlnumconst(), 5);
  EXPECT_EQ(aem::ENGarcountgiven() + aem::ENGarcountres(), 2);
  aem::ENGmlsetchanged(1);
  Rebuild();
  // Objects are reused in engine order, so two varels of one polygon may trade places.
  std::vector<std::string> again = Dump(), sorted = expected;
  std::sort(again.begin(), again.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(again, sorted);
  // Still two after a second round trip: the AREL polygons of the previous rebuild are replaced
  // and do not pile up.
  EXPECT_EQ(aem::CountArelPolygons(*lists), 2);
}

// An area element typed at the console has no control point in the engine before its set-up: the
// rebuilt element stands at the centre of its corners.
TEST_F(Varels, TypedAreaElementStandsAtItsCentre) {
  Type(kTwoLayers);
  Type({"AREL", "GIVE", "-300 200 100 200 100 600 -300 600 -0.0001 [infil]", "RETU"});
  aem::ENGmlsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->Fixed(FixedKind::kGivenVarels).all.Count(), 1);
  auto* area = static_cast<aem::MLGiven_c*>(lists->Fixed(FixedKind::kGivenVarels).all[0]);
  ASSERT_TRUE(area->IsOnArel());
  // The corners span -300 to 100 in x and 200 to 600 in y, so the centre is (-100, 400).
  EXPECT_EQ(area->GetPosition(), C(-100, 400));
  // The strength comes back in single precision, so the expected value is rounded the same way
  // before it is widened; comparing with the double -0.0001 would fail.
  EXPECT_EQ(area->GetStrength(), static_cast<double>(-0.0001f));
  EXPECT_STREQ(area->LabelText(), "[infil]");
}

TEST_F(Varels, HighlightedVarelsStayOutButAreaElementsArePushed) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  Polygon_c* arel = AddPolygon(Square(20, 0, 10), "AREL");
  // Given varels: the check before the push does not touch their highlighting.
  auto* varel = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, {5, 5});
  auto* area = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {25, 5});
  lists->Highlight(varel);
  lists->Highlight(area);
  Push();
  // The two counts are added because a lone given varel is stored as a constant one. Checking the
  // given count alone would read 0 even if the varel had been pushed.
  EXPECT_EQ(aem::ENGmlnumgiven() + aem::ENGmlnumconst(), 0);
  EXPECT_EQ(aem::ENGarcountgiven(), 1);
  // Without pending varels nothing reaches the engine.
  lists->Unhighlight(varel);
  testing::internal::CaptureStdout();
  // The varel is no longer highlighted, but that alone marks nothing as changed. Only the category
  // set in the following step brings it into the engine.
  lists->ToNURVA();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(aem::ENGmlnumgiven() + aem::ENGmlnumconst(), 0);
  PushCategory(aem::kChangeVarels);
  EXPECT_EQ(aem::ENGmlnumgiven() + aem::ENGmlnumconst(), 1);
}

TEST_F(Varels, RebuildWithoutVarelsEmptiesTheLists) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  auto* v = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {5, 5});
  // The varel is entered in the selection as well as in the full list, so the test also covers
  // that a rebuild leaves no pointer to a removed varel in the selection.
  lists->Fixed(FixedKind::kResistanceVarels).selected.Append(v);
  v->ToggleSelected();
  // Empties the engine and then reports a change, so the rebuild has to take "no varels" as the
  // new state and not as nothing to do.
  aem::ENGmlclear();
  aem::ENGmlsetchanged(1);
  Rebuild();
  EXPECT_EQ(lists->Fixed(FixedKind::kResistanceVarels).all.Count(), 0);
  EXPECT_EQ(lists->Fixed(FixedKind::kResistanceVarels).selected.Count(), 0);
  // The rebuild replaces the polygons with the engine's: none holds an element.
  for (aem::AEMObject_c* o : lists->Polygons()) EXPECT_TRUE(static_cast<Polygon_c*>(o)->Elements().empty());
}


// [SECTION] Solved models
// The numbers of the console lines that begin with a text (after it, blank separated).
std::vector<std::vector<double>> NumbersAfter(const std::vector<std::string>& lines, const std::string& start) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : lines) {
    // A search for the start that is allowed to match at position 0 only, which makes it a prefix
    // test; the same text further along a line does not count.
    if (line.rfind(start, 0) != 0) continue;
    std::vector<double> row;
    const char* p = line.c_str() + start.size();
    for (char* end = nullptr;; p = end) {
      const double v = std::strtod(p, &end);
      // strtod leaves end at p when no number follows. The row thus ends at the first text that is
      // not a number, and anything after it on the line is ignored. A matching line without
      // numbers still gives an empty row, so rows and lines correspond.
      if (end == p) break;
      row.push_back(v);
    }
    rows.push_back(row);
  }
  return rows;
}

// A given area element of infiltration N on a 40 x 40 square: the discharge out across a closed
// square around it is N times the element's area.
TEST_F(Varels, InfiltrationOfAGivenAreaElementLeavesAcrossASquareAroundIt) {
  Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "500 0 30", "RETU"});
  Polygon_c* arel = AddPolygon(Square(-20, -20, 40), "AREL");
  const double infiltration = 1e-4;
  auto* area = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {0, 0}, "N");
  area->SetStrength(-infiltration);  // a negative strength puts water in
  Push();
  ASSERT_EQ(aem::ENGarcountgiven(), 1);
  // Drops the output so far, so that only the four discharges typed next can match "FLUX=".
  console.ClearHistory();
  // Clockwise: the outside lies to the left, where the engine counts the discharge positive.
  Type({"SOLV", "CHEC", "NDIS -25 -25 -25 25", "NDIS -25 25 25 25", "NDIS 25 25 25 -25", "NDIS 25 -25 -25 -25",
        "RETU"});
  const auto fluxes = NumbersAfter(console.Lines(), "FLUX=");
  ASSERT_EQ(fluxes.size(), 4u) << testing::PrintToString(console.Lines());
  double out = 0.0;
  for (const auto& row : fluxes) out += row.at(0);
  // The expected discharge is 0.0001 times 40 x 40 = 1600, that is 0.16, and the allowed
  // difference is 0.2 percent of it, 0.00032. The four segments join end to start, so no gap in
  // the path can lose any flow.
  EXPECT_NEAR(out, infiltration * 1600.0, 2e-3 * infiltration * 1600.0);
}

// The same varel model pushed from the lists and typed as a command file for the headless program:
// CHECK reports the same heads.
TEST_F(Varels, PushedModelHasTheHeadsOfTheTypedModel) {
  // Preamble and checks are used for both models. The two runs can then differ only in how
  // polygons and varels reach the engine.
  const std::vector<std::string> preamble = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU",
                                             "REFE", "100 100 20", "RETU"};
  const std::vector<std::string> checks = {"SOLV", "CHEC", "HEAD -10 -10", "HEAD 5 5", "HEAD 25 3", "HEAD 24 2",
                                           "HEAD 45 5", "HEAD 50 20", "RETU"};
  Type({"RESE", "Y"});
  Type(preamble);
  Polygon_c* sq = AddPolygon(Square(0, 0, 10), "/SQ");
  Polygon_c* tri = AddPolygon({{20, 0}, {30, 0}, {25, 10}}, "/TRI");
  Polygon_c* cst = AddPolygon(Square(40, 0, 10), "/CST");
  // Two varels on each of these polygons make them ordinary given ones, matching GIVE POLY in the
  // typed file. The single varel on /CST becomes a constant zone and matches GIVE CONS POLY.
  for (C at : {C(2, 2), C(3, 3)}) Add<aem::MLGiven_c>(FixedKind::kGivenVarels, sq, 1, 1, at)->SetStrength(0.001);
  for (C at : {C(25, 3), C(26, 3)}) Add<aem::MLGiven_c>(FixedKind::kGivenVarels, tri, 1, 1, at)->SetStrength(0.002);
  Add<aem::MLGiven_c>(FixedKind::kGivenVarels, cst, 1, 1, {45, 2})->SetStrength(0.005);
  auto* res = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, tri, 1, 1, {24, 2});
  res->SetResistance(100);
  res->SetHead(12);
  res->SetThickness(3);
  Push();
  ASSERT_TRUE(Texts().empty());
  console.ClearHistory();
  Type(checks);
  const auto pushed = NumbersAfter(console.Lines(), "  1 ");

  std::string typed;
  for (const std::string& line : preamble) typed += line + "\n";
  for (const char* line : {"POLY", "INPUT /SQ", "0 0", "10 0", "10 10", "0 10", "INPUT /TRI", "20 0", "30 0", "25 10",
                           "INPUT /CST", "40 0", "50 0", "50 10", "40 10", "RETU", "VARE", "GIVE POLY",
                           "/SQ 2 2 0.001", "/SQ 3 3 0.001", "/TRI 25 3 0.002", "/TRI 26 3 0.002", "GIVE CONS POLY",
                           "/CST 45 2 0.005", "RESI POLY", "/TRI 24 2 100 12 3", "RETU"}) {
    typed += std::string(line) + "\n";
  }
  for (const std::string& line : checks) typed += line + "\n";
  typed += "STOP\n";
  {
    // The inner block closes the file before the headless program is started, so everything
    // written is on disk by then.
    std::ofstream file("varels-typed.cmd");
    file << typed;
  }
  // The quotes keep a program path with blanks together. Error output goes into the same file, so
  // a failed run shows its own messages in the test report.
  ASSERT_EQ(std::system("'" NURVA_HEADLESS_PATH "' varels-typed.cmd > varels-typed.out 2>&1"), 0)
      << ReadFile("varels-typed.out");
  std::vector<std::string> lines;
  {
    std::ifstream out("varels-typed.out");
    for (std::string line; std::getline(out, line);) lines.push_back(line);
  }
  const auto headless = NumbersAfter(lines, "  1 ");
  // One row for each of the six HEAD commands. The size is asserted because the lines below index
  // into the rows.
  ASSERT_EQ(pushed.size(), 6u) << testing::PrintToString(console.Lines());
  ASSERT_EQ(headless.size(), pushed.size()) << ReadFile("varels-typed.out");
  // Row 1 is the point (5, 5) and column 2 its head. If the varels had no effect, both models
  // would show the reference head of 20 and their agreement would prove nothing.
  EXPECT_GT(std::abs(pushed[1][2] - 20.0), 1e-2) << "the varels draw the head at (5, 5) away from the reference's";
  for (std::size_t i = 0; i < pushed.size(); ++i) {
    ASSERT_EQ(pushed[i].size(), 3u);
    ASSERT_EQ(headless[i].size(), 3u);
    EXPECT_EQ(pushed[i][0], headless[i][0]);
    // The tolerance is relative: for a head of 20 it allows a difference of 0.0004.
    EXPECT_NEAR(pushed[i][2], headless[i][2], 2e-5 * std::abs(headless[i][2])) << "head at " << pushed[i][0] << " "
                                                                               << pushed[i][1];
  }
}

// [SECTION] Limits
// A model of n resistance varels on one zone of the polygon.
struct LimitCase {
  const char* name;
  // Takes the base fixture because the class with the helpers is declared further down; the
  // functions stored here cast back to it. They are only ever called with a VarelLimits object.
  std::function<void(Varels&)> build;
  std::function<std::int32_t(Varels&)> check;
  std::int32_t result;
  std::string text;  // the "Error" popup, empty for none
};

// The helpers are public, and so is the inherited container, because the build and check functions
// of the cases are free lambdas outside the class.
class VarelLimits : public Varels {
 public:
  using objects_testing::EngineListsTest::lists;
  // Gives every case empty lists within one test. The loops always ask for the current count,
  // since each deletion shortens the list, and varels are taken from the end. The names are
  // dropped too, because they point at deleted polygons.
  void Reset() {
    while (lists->Polygons().Count() > 0) aem::DeletePolygon(*lists, static_cast<Polygon_c*>(lists->Polygons()[0]));
    for (FixedKind k : {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels, FixedKind::kGivenVarels,
                        FixedKind::kMResistanceVarels, FixedKind::kPhreaticVarels}) {
      auto& all = lists->Fixed(k).all;
      while (all.Count() > 0) aem::DeleteVarel(*lists, static_cast<ML_c*>(all[all.Count() - 1]));
    }
    named.clear();
    messages.messages.clear();
  }
  Polygon_c* Named(const std::string& key, const std::vector<C>& nodes) {
    Polygon_c* p = AddPolygon(nodes, key == "AREL" ? "AREL" : key.c_str());
    named[key] = p;
    return p;
  }
  void Many(Polygon_c* p, int n, std::int32_t layer = 1, std::int32_t top = 1) {
    // All varels of one call share polygon, layer and side and so form a single zone. Their point
    // is arbitrary and need not lie inside the polygon, as the limits only count.
    for (int i = 0; i < n; ++i) Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, layer, top, p->GetNode(0) * 0.5);
  }
  std::map<std::string, Polygon_c*> named;
};

std::function<std::int32_t(Varels&)> Check(const char* type, const char* polygon, std::int32_t adding) {
  // The polygon is looked up when the check runs, not when the table is built: at that time no
  // case has created its polygons yet. A name that was never created makes at() throw.
  return [=](Varels& t) {
    auto& self = static_cast<VarelLimits&>(t);
    Polygon_c* p = polygon != nullptr ? self.named.at(polygon) : nullptr;
    return aem::CheckVarelLimits(*self.lists, type, p, adding);
  };
}

TEST_F(VarelLimits, EightTestsInTheirOrderWithTheirTexts) {
  Type(kTwoLayers);
  // The varels all go on P, and the empty AREL polygon beside it lets the same model be tested for
  // a new area element.
  auto many = [](int n) {
    return [n](Varels& t) {
      auto& self = static_cast<VarelLimits&>(t);
      self.Many(self.Named("P", Square(0, 0, 10)), n);
      self.Named("AREL", Square(20, 0, 10));
    };
  };
  // Puts all n elements on one AREL polygon. The add tool would refuse the second, but the limit
  // counts elements and not polygons, so one polygon is enough.
  auto arels = [](int n) {
    return [n](Varels& t) {
      auto& self = static_cast<VarelLimits&>(t);
      self.Many(self.Named("AREL", Square(20, 0, 10)), n);
      self.Named("P", Square(0, 0, 10));
    };
  };
  // 300 zones: 25 triangles with a resistance varel on each of twelve layer sides, and a fresh one.
  auto zones = [](Varels& t) {
    auto& self = static_cast<VarelLimits&>(t);
    for (int k = 0; k < 25; ++k) {
      Polygon_c* p = self.Named("Z" + std::to_string(k), {{100.0 * k, 0}, {100.0 * k + 10, 0}, {100.0 * k, 10}});
      // Goes up to layer 6 although the model has two layers. These varels are never pushed; they
      // only have to differ in layer and side to count as separate zones, and 25 x 6 x 2 gives
      // 300.
      for (std::int32_t layer = 1; layer <= 6; ++layer) {
        for (std::int32_t top = 0; top <= 1; ++top) self.Many(p, 1, layer, top);
      }
    }
    self.Named("FRESH", {{0, 50}, {10, 50}, {0, 60}});
  };
  // 45 zones of 100 sides each, and a fresh polygon of 100 sides.
  auto zoneSides = [](Varels& t) {
    auto& self = static_cast<VarelLimits&>(t);
    // 45 zones of 100 sides use up the 4500 allowed, while the number of zones stays far below
    // 300. One more zone on the fresh polygon would need 4600.
    for (int k = 0; k < 45; ++k) self.Many(self.Named("S" + std::to_string(k), Regular({50.0 * k, 0}, 10, 100)), 1);
    self.Named("FRESH", Regular({0, 500}, 10, 100));
  };
  // 450 varels on one polygon of 100 sides: 45000 varel sides in one zone.
  auto sides = [](Varels& t) {
    auto& self = static_cast<VarelLimits&>(t);
    self.Many(self.Named("BIG", Regular({0, 0}, 10, 100)), 450);
  };
  auto nodes = [](Varels& t) { static_cast<VarelLimits&>(t).Named("N101", Regular({0, 0}, 10, 101)); };
  // Many cases sit exactly on a limit and differ in the last argument of Check, the number of
  // varels about to be added. With 450 varels of 100 sides there are 45000 varel sides: allowed as
  // they are, refused with one more. Others fix the order of the tests: 4001 varels exceed the
  // engine's 2000 too, but while adding, the message about the full lists comes first.
  const std::vector<LimitCase> cases = {
      {"AREL polygon full", arels(3000), Check("Resistance VA", "AREL", 1), 0, "The maximum number of ARELs is 3000"},
      {"AREL polygon: the rest without the new element", many(2000), Check("Resistance VA", "AREL", 1), 1, ""},
      {"ordinary polygon beside it", many(2000), Check("Resistance VA", "P", 1), 0, "The maximum number of varels is 2000."},
      {"too many area elements", arels(3001), Check("Resistance VA", "P", 0), 0, "The maximum number of ARELs is 3000"},
      {"given: new zone", zones, Check("Given VA", "FRESH", 1), 0, "The maximum number of given varels is 300."},
      {"given: no polygon", zones, Check("Given VA", nullptr, 1), 0, "The maximum number given varel polygons is 300."},
      {"lists full", many(4001), Check("Resistance VA", "P", 1), 0, "The maximum number of varels is 4001."},
      {"lists full, not adding", many(4001), Check("Resistance VA", "P", 0), 0, "The maximum number of varels is 2000."},
      {"engine full", many(2000), Check("Leaky VA", "P", 1), 0, "The maximum number of varels is 2000."},
      {"nodes, not adding", nodes, Check("Resistance VA", "N101", 0), 0,
       "The maximum number of nodes for polygons associated with varels is 100."},
      {"zones", zones, Check("Resistance VA", "FRESH", 1), 0,
       "The maximum number of polygons that can be associated with varels is 300."},
      {"zones: an existing zone", zones, Check("Resistance VA", "Z0", 1), 1, ""},
      {"zone sides", zoneSides, Check("Resistance VA", "FRESH", 1), 0, "The maximum total number of varel polygon sides is 4500."},
      {"varel sides", sides, Check("Resistance VA", "BIG", 1), 0, "The maximum number of varel sides is 45000."},
      {"varel sides, not adding", sides, Check("Resistance VA", "BIG", 0), 1, ""},
  };
  for (const LimitCase& c : cases) {
    // Needed before every build, since varels of an earlier case would count against the limits of
    // this one.
    Reset();
    c.build(*this);
    EXPECT_EQ(c.check(*this), c.result) << c.name;
    const std::vector<std::string> texts = Texts();
    if (c.text.empty()) {
      EXPECT_TRUE(texts.empty()) << c.name << ": " << (texts.empty() ? "" : texts[0]);
    } else {
      // Compares the whole list, so a refusal must give exactly one popup even where a model
      // exceeds several limits at once.
      EXPECT_EQ(texts, std::vector<std::string>{"Error: " + c.text}) << c.name;
    }
  }
  Reset();
}

TEST_F(VarelLimits, NewVarelsRefusesPastTheListCapacity) {
  Type(kTwoLayers);
  Many(Named("P", Square(0, 0, 10)), 4000);
  // The range 0 to 1 asks for two varels, and 4000 + 2 is more than the lists' 4001 places, which
  // all kinds share. The single varel of the range 0 to 0 further down just fits.
  EXPECT_FALSE(aem::NewVarels(*lists, FixedKind::kGivenVarels, 0, 1));
  EXPECT_TRUE(Texts().empty()) << "given: no popup";
  EXPECT_FALSE(aem::NewVarels(*lists, FixedKind::kMResistanceVarels, 0, 1));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error: The maximum number of varels has been exceeded."});
  EXPECT_TRUE(aem::NewVarels(*lists, FixedKind::kGivenVarels, 0, 0));
  EXPECT_TRUE(aem::NewVarels(*lists, FixedKind::kGivenVarels, 3, 2)) << "an empty range";
  Reset();
}

// [SECTION] Aquitard data
TEST_F(Varels, AquitardChecksNameWhatIsMissing) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  struct Case {
    std::vector<const char*> present;
    std::int32_t result;
    const char* text;
  };
  // With one of the two data missing the message names that one; with both missing there is a
  // message of its own. Multi-resistance data beside a complete pair makes no difference.
  const std::vector<Case> cases = {
      {{"Resistance AT", "Head AT"}, 1, nullptr},
      {{"Head AT"}, 0, aem::varel_msg::kNoResistivity},
      {{"Resistance AT"}, 0, aem::varel_msg::kNoHead},
      {{}, 0, aem::varel_msg::kNoSurfaceData},
      {{"Resistance AT", "Head AT", "Multi-Resistance AT"}, 1, nullptr},
  };
  for (const Case& c : cases) {
    // Iterates over a copy, because RemoveElement changes the very list that is being walked.
    for (aem::PolyElement_c* e : std::vector(p->Elements())) p->RemoveElement(e);
    for (const char* type : c.present) AddAquitard(p, type, 1, 1);
    AddAquitard(p, "Resistance AT", 1, 0);  // the other side does not count
    // The last argument says whether to report. The same question is repeated below with 0 and
    // must give the same answer without a popup.
    EXPECT_EQ(aem::CheckResistanceAquitardData({5, 5}, 1, 1, 1), c.result);
    EXPECT_EQ(Texts(), c.text == nullptr ? std::vector<std::string>{}
                                         : std::vector<std::string>{std::string("Information: ") + c.text});
    EXPECT_EQ(aem::CheckResistanceAquitardData({5, 5}, 1, 1, 0), c.result);
    EXPECT_TRUE(Texts().empty()) << "no popup without report";
    EXPECT_FALSE(aem::CheckResistanceAquitardData({15, 5}, 1, 1, 0)) << "outside the polygon";
  }
  for (aem::PolyElement_c* e : std::vector(p->Elements())) p->RemoveElement(e);
  AddAquitard(p, "Leaky AT", 1, 0);
  EXPECT_TRUE(aem::CheckLeakyAquitardData({5, 5}, 1, 1));
  EXPECT_FALSE(aem::CheckLeakyAquitardData({5, 5}, 2, 1));
  // Only the second question, about layer 2, has led to a message; the data found in layer 1
  // causes none.
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string("Information: ") + aem::varel_msg::kNoLeakyData});
  AddAquitard(p, "Multi-Resistance AT", 2, 0);
  // Resistance alone is not enough for a multi-resistance varel. The answer turns to 1 only when
  // the head data of the same layer and side is there as well.
  EXPECT_EQ(aem::CheckMResAquitardData({5, 5}, 2, 0), 0);
  AddAquitard(p, "Multi-Head AT", 2, 0);
  EXPECT_EQ(aem::CheckMResAquitardData({5, 5}, 2, 0), 1);
}

TEST_F(Varels, VarelsWithoutTheirAquitardDataAreHighlightedAndStayOut) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  Polygon_c* arel = AddPolygon(Square(20, 0, 10), "AREL");
  auto* uses = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {5, 5});
  uses->SetUseAquitardData(1);
  auto* plain = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {6, 6});
  auto* onArel = Add<aem::MLLeaky_c>(FixedKind::kLeakyVarels, arel, 1, 0, {25, 5});
  onArel->SetUseAquitardData(1);
  auto* mres = Add<aem::MLMRes_c>(FixedKind::kMResistanceVarels, p, 1, 1, {4, 4});
  auto* mresArel = Add<aem::MLMRes_c>(FixedKind::kMResistanceVarels, AddPolygon(Square(40, 0, 10), "AREL"), 1, 1,
                                      {45, 5});
  // The check works both ways: it highlights varels whose data is missing and takes the
  // highlighting off those that are in order, as this one is.
  lists->Highlight(plain);
  // The three are the resistance varel that asks for data P does not have, the leaky area element
  // that asks for aquitard data at all, and the multi-resistance varel on P. The multi-resistance
  // element on an AREL polygon is not counted.
  EXPECT_EQ(aem::CheckVarelDefaults(*lists, 1), 3);
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "Error: The aquitard defaults for 3 VAREL(s) are wrong.\n\nIncorrect varels are shown in red on "
                         "their respective aquifer boundaries. Use the layer and edit tools to review."});
  EXPECT_TRUE(aem::IsObjectHighlighted(uses));
  EXPECT_FALSE(aem::IsObjectHighlighted(plain));
  EXPECT_TRUE(aem::IsObjectHighlighted(onArel));
  EXPECT_TRUE(aem::IsObjectHighlighted(mres));
  EXPECT_FALSE(aem::IsObjectHighlighted(mresArel));
  // The full push leaves them out.
  PushCategory(aem::kChangePolygons);
  PushCategory(aem::kChangeVarels);
  // Discards the popups of the check that belongs to the push, so that they do not count against
  // the later expectation of silence.
  Texts();
  // Of the two resistance varels only the plain one gets in; the highlighted one stays behind.
  EXPECT_EQ(aem::ENGmlnumresistance(), 1);
  // With its data on the polygon the varel takes part, its resistance interpolated by the engine.
  AddAquitard(p, "Resistance AT", 1, 1);
  AddAquitard(p, "Head AT", 1, 1);
  // The new data settles the resistance varel. The leaky area element and the multi-resistance
  // varel, which needs data of its own types, remain wrong.
  EXPECT_EQ(aem::CheckVarelDefaults(*lists, 0), 2);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(aem::IsObjectHighlighted(uses));
}

// [SECTION] Panels
// A label past its 14th place is refused in words and the label held kept.
TEST_F(Varels, PanelRefusesALabelPastTheFourteenthPlace) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  auto* given = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, {5, 5});
  given->SetLabel("V1");
  aem::VarelPanelFields fields = aem::VarelPanelFieldsOf(*given);
  // This label has 19 characters. The shortened one below has exactly 14 and is the longest that
  // is accepted.
  fields.label = "Brunnen Nord Ost 12";
  std::string error;
  EXPECT_FALSE(aem::ApplyVarelPanel(*given, fields, given->GetPosition(), error));
  EXPECT_EQ(error, aem::label_msg::kTooLong);
  EXPECT_EQ(given->GetLabel(), "V1");
  fields.label = "Brunnen Nord O";
  EXPECT_TRUE(aem::ApplyVarelPanel(*given, fields, given->GetPosition(), error)) << error;
  EXPECT_EQ(given->GetLabel(), "Brunnen Nord O");
}

TEST_F(Varels, PanelOkStoresOnlyWhatChanged) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  auto* given = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, {5, 5});
  given->SetStrength(0.1);
  // Building the varel has already set its flags. They are cleared here so that the checks below
  // see only what the panel does.
  given->SetChanged(false);
  given->ClearMoved();
  aem::VarelPanelFields fields = aem::VarelPanelFieldsOf(*given);
  std::string error;
  EXPECT_TRUE(aem::ApplyVarelPanel(*given, fields, given->GetPosition(), error)) << error;
  // The panel holds the strength in single precision. Storing it back without need would turn 0.1
  // into the slightly different widened float and mark the varel as changed, so OK must recognise
  // an untouched value.
  EXPECT_EQ(given->GetStrength(), 0.1) << "the single-precision copy prints alike";
  EXPECT_FALSE(given->IsChanged());
  EXPECT_FALSE(given->IsMoved());
  fields.strength = 0.2f;
  fields.label = "well field";
  EXPECT_TRUE(aem::ApplyVarelPanel(*given, fields, given->GetPosition(), error)) << error;
  EXPECT_EQ(given->GetStrength(), static_cast<double>(0.2f));
  // An edited value is taken from the panel as it is, in single precision, and therefore differs
  // from the double 0.2.
  EXPECT_NE(given->GetStrength(), 0.2);
  EXPECT_TRUE(given->IsChanged());
  EXPECT_STREQ(given->LabelText(), "[well field]");
  EXPECT_TRUE(values.IsChanged(aem::kChangeVarels));
  EXPECT_STREQ(aem::VarelPanelTitle(*given), "Given-Strength VAREL");

  auto* res = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {6, 6});
  fields = aem::VarelPanelFieldsOf(*res);
  fields.useAquitardData = true;
  fields.position = {7, 7};
  // Missing data does not make OK fail. The tick is stored and the varel highlighted, which keeps
  // it out of a push until the data is there.
  EXPECT_TRUE(aem::ApplyVarelPanel(*res, fields, res->GetPosition(), error)) << error;
  EXPECT_EQ(res->GetUseAquitardData(), 1);
  EXPECT_TRUE(aem::IsObjectHighlighted(res)) << "ticked without data: stays highlighted";
  EXPECT_EQ(res->GetPosition(), C(7, 7));
  EXPECT_TRUE(res->IsMoved());
  AddAquitard(p, "Resistance AT", 1, 1);
  AddAquitard(p, "Head AT", 1, 1);
  // The fields are the same as before, yet the data is looked up again, so a second OK is enough
  // to remove the highlighting.
  EXPECT_TRUE(aem::ApplyVarelPanel(*res, fields, res->GetPosition(), error)) << error;
  EXPECT_FALSE(aem::IsObjectHighlighted(res));

  auto* arelLeaky = Add<aem::MLLeaky_c>(FixedKind::kLeakyVarels, AddPolygon(Square(20, 0, 10), "AREL"), 1, 0, {25, 5});
  EXPECT_STREQ(aem::VarelPanelTitle(*arelLeaky), "Leakage AREL");
  fields = aem::VarelPanelFieldsOf(*arelLeaky);
  fields.useAquitardData = true;
  EXPECT_TRUE(aem::ApplyVarelPanel(*arelLeaky, fields, arelLeaky->GetPosition(), error)) << error;
  EXPECT_EQ(arelLeaky->GetUseAquitardData(), 0) << "area elements never use aquitard data";
}

// [SECTION] Model file
TEST_F(Varels, ModelFileBlocks) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  Polygon_c* q = AddPolygon(Square(0, 20, 10), "Q");
  Polygon_c* arel = AddPolygon(Square(20, 0, 10), "AREL");
  Polygon_c* arel2 = AddPolygon(Square(40, 0, 10), "AREL");
  auto* res = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {5, 5}, "R1");
  res->SetResistance(500);
  res->SetHead(12);
  res->SetThickness(3);
  auto* withData = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, q, 1, 1, {5, 25});
  // With aquitard data in use the file carries only the thickness after the point, here "5 25 4";
  // resistance and head are left out, since they come from the aquitards.
  withData->SetUseAquitardData(1);
  withData->SetThickness(4);
  AddAquitard(q, "Resistance AT", 1, 1);
  AddAquitard(q, "Head AT", 1, 1);
  auto* constant = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 0, {4, 4}, "C");
  constant->SetStrength(0.002);
  AddUnlabelledGivenPair(q);
  auto* a1 = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {25, 5}, "A");
  // A very small strength, which must appear as 3e-09 and not be rounded to zero by a fixed number
  // of places.
  a1->SetStrength(3e-9);
  // A second given area element on the same layer side. It shares the "arel" block with the first
  // but repeats the word "given" before its own corners.
  Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel2, 1, 1, {45, 5})->SetStrength(0.004);
  auto* leakyArel = Add<aem::MLLeaky_c>(FixedKind::kLeakyVarels, AddPolygon(Square(60, 0, 10), "AREL"), 1, 0, {65, 5});
  leakyArel->SetResistance(10);
  leakyArel->SetPorosity(0.2);
  Push();
  Texts();
  const std::string path = fs::absolute("varels-blocks.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(path)) << (Texts().empty() ? "" : "popup");
  const std::string written = ReadFile(path);
  // Each text is searched as one piece, so keywords, blanks and line breaks all matter. "extra"
  // stands on its own line directly before the varel it applies to, and the area elements write
  // their four corners where a varel would name its polygon.
  for (const char* block : {
           "varel\n  layer 1\n  top\n  polygon P\n  resistance\n"
           "  5 5 500 12 3 [R1]\n"
           "  polygon Q\n  resistance\n  5 25 4\n  return\n",
           "varel\n  layer 1\n  bottom\n  polygon P\n  given const\n   4 4 0.002 [C]\n"
           "  polygon Q\n  given\n   3 23 0.001\n  extra\n"
           "   7 27 0.003\n  return\n",
           "arel\n  layer 1\n  lkup off\n  leaky\n"
           "  60 0\n  70 0\n"
           "  70 10\n  60 10\n"
           "  10 0.2\n  return\n",
           "arel\n  layer 1\n  top\n  given\n"
           "  20 0\n  30 0\n"
           "  30 10\n  20 10\n"
           "  3e-09 [A]\n  given\n  40 0\n",
       }) {
    EXPECT_NE(written.find(block), std::string::npos) << block << "\n--- in ---\n" << written;
  }
  // A layer side without varels must not leave a block behind; layer 2 has none here.
  EXPECT_EQ(written.find("layer 2\n  top\n  polygon"), std::string::npos) << written;
  EXPECT_LT(written.find("varel\n"), written.find("arel\n")) << "the varel blocks of all layers come first";
}

TEST_F(Varels, SelectedVarelsAreWrittenAndDeleted) {
  Type(kTwoLayers);
  Polygon_c* p = AddPolygon(Square(0, 0, 10), "P");
  Polygon_c* arel = AddPolygon(Square(20, 0, 10), "AREL");
  auto* chosen = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {5, 5}, "IN");
  Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {6, 6}, "OUT");
  Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {25, 5}, "AIN");
  // Selecting by point works on what the current layer shows, so the layer lists have to be built
  // after the varels are added.
  lists->BuildLayerLists();
  // The first varel is 0.5 away from the point and the second about 1.12, so a radius of 0.6
  // reaches only the first.
  EXPECT_TRUE(aem::SelectVarelAt(*lists, FixedKind::kResistanceVarels, {5.5, 5}, 0.6));
  EXPECT_TRUE(aem::SelectVarelAt(*lists, FixedKind::kGivenVarels, {25, 5}, 1));
  EXPECT_TRUE(chosen->IsSelected());
  const std::string path = fs::absolute("varels-selected.dat").string();
  ASSERT_TRUE(lists->WriteSelectedModelFile(path));
  const std::string written = ReadFile(path);
  EXPECT_NE(written.find("[IN]"), std::string::npos) << written;
  EXPECT_NE(written.find("[AIN]"), std::string::npos) << written;
  EXPECT_EQ(written.find("[OUT]"), std::string::npos) << written;
  lists->DeleteSelected();
  EXPECT_EQ(lists->Fixed(FixedKind::kResistanceVarels).all.Count(), 1);
  EXPECT_EQ(lists->Fixed(FixedKind::kGivenVarels).all.Count(), 0);
  // P keeps the varel that was not selected. The AREL polygon survives the deletion of its element
  // and is merely empty.
  EXPECT_EQ(p->Elements().size(), 1u);
  EXPECT_TRUE(arel->Elements().empty());
  EXPECT_TRUE(values.IsChanged(aem::kChangeVarels));
}

// Area elements at georeferenced coordinates: the file keeps their corners to fifteen digits; read
// back by the engine (single precision) and rebuilt they stay within its rounding.
TEST_F(Varels, GeoreferencedModelFileRoundTrip) {
  Type(kTwoLayers);
  // Coordinates of several million with a decimal place: six significant digits would lose whole
  // metres, and single precision can no longer hold the fraction exactly.
  const C origin{4123456.7, 5234567.3};
  const std::vector<C> quad = {origin, origin + C(100.25, 0), origin + C(100.25, 80.5), origin + C(0, 80.5)};
  Polygon_c* arel = AddPolygon(quad, "AREL");
  Polygon_c* p = AddPolygon(Square(origin.real() + 200, origin.imag(), 50), "P");
  auto* area = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, arel, 1, 1, origin + C(50.125, 40.25), "A");
  area->SetResistance(250);
  area->SetHead(30);
  area->SetThickness(2);
  const C areaPosition = area->GetPosition();  // the rebuild below replaces the object
  auto* varel = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, origin + C(225.5, 25.5), "G");
  varel->SetStrength(0.001);
  Push();
  const std::string path = fs::absolute("varels-georeferenced.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(path));
  const std::string written = ReadFile(path);
  // The corners as written.
  std::size_t at = written.find("arel\n");
  ASSERT_NE(at, std::string::npos) << written;
  // The area element is the only resistance varel of the model, so the next "resistance" line
  // heads its corners.
  at = written.find("  resistance\n", at);
  ASSERT_NE(at, std::string::npos) << written;
  const char* text = written.c_str() + at + std::string("  resistance\n").size();
  // strtod skips blanks and line breaks, so the eight numbers are read one after another across
  // the lines, each call starting where the last one stopped.
  for (const C& corner : quad) {
    char* end = nullptr;
    const double x = std::strtod(text, &end);
    const double y = std::strtod(end, &end);
    text = end;
    // Allows about 0.004 at this x, tight enough to show that the file did not round the corners
    // to single precision.
    EXPECT_NEAR(x, corner.real(), 1e-9 * std::abs(corner.real()));
    EXPECT_NEAR(y, corner.imag(), 1e-9 * std::abs(corner.imag()));
  }
  // Read by a fresh engine and rebuilt.
  Type({"RESE", "Y"});
  console.LoadFileIntoNURVA(path);
  EXPECT_EQ(console.ErrorCount(), 0);
  aem::ENGmlsetchanged(1);
  Rebuild();
  ASSERT_EQ(lists->Fixed(FixedKind::kResistanceVarels).all.Count(), 1);
  ASSERT_EQ(lists->Fixed(FixedKind::kGivenVarels).all.Count(), 1);
  auto* back = static_cast<aem::MLRes_c*>(lists->Fixed(FixedKind::kResistanceVarels).all[0]);
  ASSERT_TRUE(back->IsOnArel());
  EXPECT_STREQ(back->LabelText(), "[A]");
  EXPECT_EQ(back->GetResistance(), 250);
  // A relative tolerance: at a distance of about 6.7 million from the origin it allows roughly
  // 0.67. Neighbouring single-precision numbers are up to 0.5 apart in this range.
  const double single = 1e-7;  // the engine keeps area elements in single precision
  for (int i = 0; i < 4; ++i) {
    bool found = false;
    // Each rebuilt corner may match any of the original ones, so the test does not depend on which
    // corner the engine starts with.
    for (const C& corner : quad) found = found || std::abs(back->GetPolygon()->GetNode(i) - corner) <= single * std::abs(corner);
    EXPECT_TRUE(found) << i << " " << back->GetPolygon()->GetNode(i);
  }
  EXPECT_LE(std::abs(back->GetPosition() - areaPosition), single * std::abs(origin));
  auto* given = static_cast<aem::MLGiven_c*>(lists->Fixed(FixedKind::kGivenVarels).all[0]);
  // The type is not taken over from the object that was written: the varel is alone on its zone
  // and so is a constant one again.
  EXPECT_STREQ(given->GetTypeName(), "Given Const VA");
  EXPECT_STREQ(static_cast<const Polygon_c*>(given->GetPolygon())->Key(), "P");
  EXPECT_LE(std::abs(given->GetPosition() - (origin + C(225.5, 25.5))), single * std::abs(origin));
}


// [SECTION] Tools
class VarelTools : public Varels {
 protected:
  // The tool settings are shared and outlive the fixture. They are set here and once more in
  // TearDown, since several tests switch one of them off.
  void SetUp() override {
    Varels::SetUp();
    Type(kTwoLayers);
    aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = true;
    aem::VarelToolSettingsOf().useLayerLeakageAquitardData = true;
  }
  void TearDown() override {
    aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = true;
    aem::VarelToolSettingsOf().useLayerLeakageAquitardData = true;
    Varels::TearDown();
  }
  void OnBoundary(std::int32_t layer, bool top) {
    values.PutILayer(layer);
    // Top of layer n is boundary n and its bottom n + 1. Layer and boundary must be set together,
    // because the tools read the current side from them and the layer lists are built for it.
    values.PutBoundary(top ? layer : layer + 1);
    lists->BuildLayerLists();
  }
  // Declared before the tools, which are given its address and are destroyed ahead of it.
  aem::Toolkit_c toolkit{"Input"};
  aem::AddMLTool_c add{&toolkit};
  aem::MoveMLTool_c move{&toolkit};
};

TEST_F(VarelTools, AddResistanceVarelWithDefaultsAndItsAquitardCheck) {
  Polygon_c* p = AddPolygon(Square(0, 0, 100), "P");
  aem::VarelLabelCounter(*lists) = 7;  // as after a rebuild of seven varels
  EXPECT_TRUE(toolkit.SelectToolByLabel("+VA"));
  EXPECT_TRUE(add.OptionsOpen()) << "the options window opens with the tool";
  EXPECT_TRUE(add.MouseDown(25, 50));
  auto* v = dynamic_cast<aem::MLRes_c*>(add.Added());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetPolygon(), p);
  EXPECT_EQ(v->GetPosition(), C(25, 50));
  EXPECT_EQ(v->GetLayer(), 1);
  EXPECT_TRUE(v->IsTop());
  EXPECT_STREQ(v->LabelText(), "[#8]");
  EXPECT_EQ(v->GetThickness(), 5.0);
  EXPECT_EQ(v->GetResistance(), 1000.0);
  EXPECT_EQ(v->GetHead(), 20.0);
  // The setting asks for aquitard data, but P has none. The varel is still added, with the use of
  // the data switched off, highlighted and with a message saying what is missing.
  EXPECT_EQ(v->GetUseAquitardData(), 0);
  EXPECT_TRUE(aem::IsObjectHighlighted(v));
  EXPECT_TRUE(lists->Fixed(FixedKind::kResistanceVarels).layer.Contains(v));
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string("Information: ") + aem::varel_msg::kNoSurfaceData});
  // Deleting does not lower the counter.
  aem::DeleteVarel(*lists, v);
  AddAquitard(p, "Resistance AT", 1, 1);
  AddAquitard(p, "Head AT", 1, 1);
  EXPECT_TRUE(add.MouseDown(30, 50));
  v = dynamic_cast<aem::MLRes_c*>(add.Added());
  ASSERT_NE(v, nullptr);
  // Numbered 9 although only one varel exists at this point: the counter moves on with each
  // addition, so the label of a deleted varel is not given out again.
  EXPECT_STREQ(v->LabelText(), "[#9]");
  EXPECT_EQ(v->GetUseAquitardData(), 1);
  EXPECT_TRUE(Texts().empty());
  aem::VarelToolSettingsOf().useSurfaceLeakageAquitardData = false;
  EXPECT_TRUE(add.MouseDown(35, 50));
  // With the setting off the data is not used even though it is there, and no message appears.
  EXPECT_EQ(static_cast<aem::MLRes_c*>(add.Added())->GetUseAquitardData(), 0);
  EXPECT_EQ(lists->Fixed(FixedKind::kResistanceVarels).all.Count(), 2);
}

TEST_F(VarelTools, AddRefusalsChangeNothing) {
  AddPolygon(Square(0, 0, 100), "P");
  Polygon_c* big = AddPolygon(Regular({500, 0}, 50, 101), "BIG");
  (void)big;
  struct Case {
    std::int32_t type;
    C at;
    std::int32_t layer;
    bool top;
    std::string text;
  };
  // The types are 13 for resistance, 14 for leaky and 15 for given. The point (500, 0) is inside
  // the polygon of 101 nodes, one more than allowed. A leaky varel needs a bed, and there is none
  // above the top of layer 1.
  const std::vector<Case> cases = {
      {13, {250, 250}, 1, true, "Error: Element must be added inside a polygon."},
      {13, {500, 0}, 1, true, "Error: The maximum number of nodes for polygons associated with varels is 100."},
      {15, {500, 0}, 1, true, "Error: The maximum number of nodes for polygons associated with varels is 100."},
      {14, {50, 50}, 1, true, "Error: Leaky elements cannot be added to the current aquifer boundary."},
  };
  for (const Case& c : cases) {
    OnBoundary(c.layer, c.top);
    add.SetKind(c.type);
    add.MouseDown(c.at.real(), c.at.imag());
    // After a refused press Added must be null and not still point at an earlier element.
    EXPECT_EQ(add.Added(), nullptr) << c.text;
    EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
  }
  for (FixedKind k : {FixedKind::kResistanceVarels, FixedKind::kLeakyVarels, FixedKind::kGivenVarels}) {
    EXPECT_EQ(lists->Fixed(k).all.Count(), 0);
  }
}

TEST_F(VarelTools, LeakyVarelsGoOnTheBedOfTheBoundary) {
  AddPolygon(Square(0, 0, 100), "P");
  add.SetKind(14);
  aem::VarelToolSettingsOf().useLayerLeakageAquitardData = false;
  struct Case {
    std::int32_t layer;
    bool top;
    std::int32_t bed;
  };
  // The bottom of layer n belongs to bed n and its top to bed n - 1. The bottom of layer 1 and the
  // top of layer 2 therefore both lead to bed 1.
  for (const Case c : {Case{1, false, 1}, Case{2, true, 1}, Case{2, false, 2}}) {
    OnBoundary(c.layer, c.top);
    ASSERT_TRUE(add.MouseDown(50, 50));
    auto* v = dynamic_cast<aem::MLLeaky_c*>(add.Added());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetLayer(), c.bed) << c.layer << c.top;
    EXPECT_EQ(v->GetPorosity(), 0.3);
    EXPECT_EQ(v->GetResistance(), 1000.0);
    EXPECT_EQ(v->GetUseAquitardData(), 0);
  }
  EXPECT_TRUE(Texts().empty());
}

TEST_F(VarelTools, GivenVarelAndAreaElementAtTheCentre) {
  AddPolygon(Square(0, 0, 100), "P");
  // A shape with sides of unequal height, so that its centre cannot be confused with the point
  // pressed near the lower left corner.
  AddPolygon({{200, 0}, {300, 0}, {300, 60}, {200, 100}}, "AREL");
  add.SetKind(15);
  ASSERT_TRUE(add.MouseDown(50, 50));
  auto* given = dynamic_cast<aem::MLGiven_c*>(add.Added());
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->GetStrength(), 0.001);
  EXPECT_STREQ(given->GetTypeName(), "Given Const VA");
  EXPECT_FALSE(aem::IsObjectHighlighted(given));
  // On an AREL polygon the element goes to the centre of the corners; no aquitard data.
  add.SetKind(13);
  ASSERT_TRUE(add.MouseDown(210, 10));
  auto* area = dynamic_cast<aem::MLRes_c*>(add.Added());
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->IsOnArel());
  EXPECT_NE(area->GetPosition(), C(210, 10));
  EXPECT_TRUE(area->GetPolygon()->IsPointInside(area->GetPosition()));
  // The setting for aquitard data is on, but an area element never takes it; the message tells the
  // user so.
  EXPECT_EQ(area->GetUseAquitardData(), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{std::string("Information: ") + aem::varel_msg::kArelNoAquitard});
  // One element to an AREL polygon.
  add.MouseDown(250, 40);
  // The press is inside the same AREL polygon, which already holds its element.
  EXPECT_EQ(add.Added(), nullptr);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error: Multiple elements cannot be added to AREL polygons."});
}

TEST_F(VarelTools, RightPressSelectsResistanceFirstThenAPolygon) {
  Polygon_c* p = AddPolygon(Square(0, 0, 100), "P");
  auto* given = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, p, 1, 1, {52, 50});
  auto* res = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {50, 50});
  lists->BuildLayerLists();
  // The point is exactly 1 away from both varels, so the distance does not decide and the
  // resistance varel wins by its kind.
  add.RightMouseDown(51, 50);
  EXPECT_TRUE(res->IsSelected());
  EXPECT_FALSE(given->IsSelected());
  add.RightMouseDown(51, 50);
  EXPECT_FALSE(res->IsSelected()) << "a second press toggles it off";
  // No varel is within reach here, more than 50 units away, so the press goes to the polygon
  // around the point.
  move.RightMouseDown(10, 90);
  EXPECT_TRUE(p->IsSelected()) << "no varel near: the polygon";
}

TEST_F(VarelTools, DragStaysInsideThePolygon) {
  Polygon_c* p = AddPolygon(Square(0, 0, 100), "P");
  auto* v = Add<aem::MLRes_c>(FixedKind::kResistanceVarels, p, 1, 1, {50, 50});
  v->SetChanged(false);
  lists->BuildLayerLists();
  EXPECT_TRUE(toolkit.SelectToolByLabel("VA"));
  // A press beside every varel moves nothing.
  EXPECT_TRUE(move.MouseDown(20, 20));
  EXPECT_TRUE(move.MouseMoved(30, 30, true));
  EXPECT_TRUE(move.MouseUp(30, 30));
  EXPECT_EQ(v->GetPosition(), C(50, 50));
  EXPECT_FALSE(move.MouseMoved(30, 30, false)) << "no button down";

  // Two units beside the varel is close enough to take hold of it. The highlighting marks it as
  // held and goes away when the button is released.
  EXPECT_TRUE(move.MouseDown(52, 50));
  EXPECT_TRUE(aem::IsObjectHighlighted(v));
  EXPECT_TRUE(move.MouseMoved(90, 60, true));
  // The varel jumps to the pointer itself; the offset of 2 from the press is not kept.
  EXPECT_EQ(v->GetPosition(), C(90, 60));
  EXPECT_TRUE(move.MouseMoved(130, 60, true));
  EXPECT_EQ(v->GetPosition(), C(90, 60)) << "the last inside position";
  // Releasing outside the polygon does not bring the varel along either, so it stays at the last
  // position that was inside.
  EXPECT_TRUE(move.MouseUp(140, 60));
  EXPECT_EQ(v->GetPosition(), C(90, 60));
  EXPECT_FALSE(aem::IsObjectHighlighted(v));
  EXPECT_TRUE(values.IsChanged(aem::kChangeVarels));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(VarelTools, AreaElementsCannotBeDragged) {
  Polygon_c* arel = AddPolygon(Square(200, 0, 100), "AREL");
  auto* v = Add<aem::MLGiven_c>(FixedKind::kGivenVarels, arel, 1, 1, {250, 50});
  lists->BuildLayerLists();
  EXPECT_TRUE(move.MouseDown(250, 50));
  // The first move is refused with a message, and it also lets go of the element, as the missing
  // highlighting shows.
  EXPECT_FALSE(move.MouseMoved(260, 50, true));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Error: The control points of ARELs cannot be moved."});
  EXPECT_EQ(v->GetPosition(), C(250, 50));
  EXPECT_FALSE(aem::IsObjectHighlighted(v));
  EXPECT_FALSE(move.MouseMoved(270, 50, true));
  EXPECT_TRUE(move.MouseUp(270, 50));
  EXPECT_EQ(v->GetPosition(), C(250, 50));
  // The second move was refused without another popup, so dragging on with the button held does
  // not repeat the message at every step.
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
