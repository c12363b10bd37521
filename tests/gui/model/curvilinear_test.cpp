// Curvilinear elements, strings and string data points over the real engine's curve routines:
// the curve and its hit tests, drawing, data points, reshaping trials that must leave the element
// exactly as it was, joining, splitting and merging strings, keys, limits, the model-file blocks
// read back by a fresh engine, and a closed impermeable string solved in uniform flow.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/model/field.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/ArrayContainer.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/PanelHost.hpp"
#include "gui/model/ReferencePoints.hpp"
#include "gui/model/StringDataPoints.hpp"
#include "gui/tools/CurviTools.hpp"
#include "gui/tools/GeneralTools.hpp"
#include "tests/gui/model/engine_lists.hpp"
#include "tests/support/fixtures.hpp"

namespace {

namespace fs = std::filesystem;
using C = std::complex<double>;
using aem::CU_c;
using aem::CurviElement_c;
using aem::CurviString_c;
using objects_testing::kTwoLayers;
using testing_support::ReadFile;

constexpr double kTol = 0.5;

// Two layers; the STRING menu entered once, which makes the engine's straight tolerance positive
// again after the reset (until then no segment counts as straight).
std::vector<std::string> TwoLayers() {
  std::vector<std::string> lines = kTwoLayers;
  lines.insert(lines.end(), {"STRI", "RETU"});
  return lines;
}

// Counts the canvas's strokes.
class StrokeCounter : public aem::CanvasSink {
 public:
  void MoveTo(const C&) override { ++moves; }
  void DrawTo(const C&) override { ++draws; }
  int moves = 0, draws = 0;
};

// Sets the element's anchor and end as they are, nothing recomputed.
void PlaceEnds(CurviElement_c* e, C anchor, C end) {
  CurviElement_c::State s = e->Save();
  s.anchor = anchor;
  s.end = end;
  e->Restore(s);
}

bool SameState(const CurviElement_c::State& a, const CurviElement_c::State& b) {
  return a.shapeDefined == b.shapeDefined && a.stage == b.stage && std::memcmp(&a.bulge, &b.bulge, sizeof a.bulge) == 0 &&
         std::memcmp(&a.coefficient, &b.coefficient, sizeof a.coefficient) == 0 && a.start == b.start &&
         a.anchor == b.anchor && a.end == b.end && a.string == b.string && a.changed == b.changed;
}

class Curvilinear : public objects_testing::EngineListsTest {
 protected:
  void UseKinds(aem::ArrayContainer_c& l) override { aem::UseCurviStrings(l); }
  void SetUp() override {
    EngineListsTest::SetUp();
    aem::CUDefaultsOf() = aem::CUDefaults();
  }
  void TearDown() override {
    if (HasFailure()) for (const auto& l : console.Lines()) std::fprintf(stderr, "L| %s\n", l.c_str());
    for (CurviElement_c* e : loose) delete e;
    while (!lists->CurviStrings().empty()) {
      delete lists->CurviStrings().back();
      lists->CurviStrings().pop_back();
    }
    EngineListsTest::TearDown();
  }
  // A complete element, not in a string (destroyed at the end unless a string took it).
  CurviElement_c* Element(C start, C anchor, C end) {
    auto* e = new CurviElement_c(start);
    e->SetPoints(start, anchor, end, kTol);
    return e;
  }
  CurviString_c* StringOf(std::initializer_list<CurviElement_c*> elements) {
    CurviString_c* s = aem::NewCurviString(*lists);
    for (CurviElement_c* e : elements) s->AppendElement(e);
    return s;
  }
  CU_c* Point(CurviElement_c* e, std::int32_t type, C at, std::int32_t layer = 1) {
    CU_c* dp = aem::CreateCUObject(type);
    dp->SetLayer(layer);
    dp->SetPosition(at);
    e->AddDataPoint(dp);
    return dp;
  }
  // The elements of every string: "KEY[open|closed]: (x,y)-(x,y) ..." with the points rounded.
  std::vector<std::string> Dump() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lists->CurviStrings().size(); ++i) {
      const CurviString_c* s = aem::CurviStringAt(*lists, i);
      std::string line = std::string(s->Key()) + (s->IsClosed() ? "[closed]:" : "[open]:");
      for (const CurviElement_c* e : s->Elements()) {
        char b[96];
        std::snprintf(b, sizeof b, " (%g,%g)-(%g,%g)", e->Start().real(), e->Start().imag(), e->End().real(),
                      e->End().imag());
        line += b;
      }
      out.push_back(line);
    }
    return out;
  }
  std::vector<CurviElement_c*> loose;
};

// [SECTION] Curve
TEST_F(Curvilinear, CurveThroughTheEngineArcRoutines) {
  CurviElement_c* straight = Element({0, 0}, {5, 0}, {10, 0});
  loose.push_back(straight);
  EXPECT_TRUE(straight->IsStraight());
  EXPECT_EQ(straight->MidPoint(), C(5, 0));
  EXPECT_NEAR(straight->LengthTo({4, 3}, 0.01), 4.0, 1e-12);
  double t = -1.0;
  EXPECT_NEAR(std::abs(straight->PointAtLength(t, 2.5, 0.01) - C(2.5, 0)), 0.0, 1e-12);
  // An anchor a little off the chord is put back on its midpoint.
  CurviElement_c* nearly = Element({0, 0}, {3, 1e-6}, {10, 0});
  loose.push_back(nearly);
  EXPECT_EQ(nearly->Anchor(), C(5, 0));

  struct Hit {
    C p;
    bool near;
    C nearest;
  };
  for (const Hit& h : {Hit{{3, 0.2}, 1, {3, 0}}, Hit{{12, 0}, 0, {10, 0}}, Hit{{-0.3, 0}, 1, {0, 0}},
                       Hit{{5, -0.6}, 0, {5, 0}}}) {
    C nearest;
    EXPECT_EQ(straight->IsNearPoint(h.p, nearest, kTol), h.near) << h.p;
    EXPECT_NEAR(std::abs(nearest - h.nearest), 0.0, 1e-9) << h.p;
  }

  // A symmetric bow whose end tangents meet at (5, 3).
  CurviElement_c* bow = Element({0, 0}, {5, 3}, {10, 0});
  loose.push_back(bow);
  EXPECT_FALSE(bow->IsStraight());
  const C mid = bow->MidPoint();
  EXPECT_NEAR(mid.real(), 5.0, 1e-9);
  EXPECT_GT(mid.imag(), 1.0);
  EXPECT_LT(mid.imag(), 3.0);
  C nearest;
  EXPECT_TRUE(bow->IsNearPoint(mid, nearest, 1e-3));
  EXPECT_NEAR(std::abs(bow->ControlPointThrough(mid) - C(5, 3)), 0.0, 1e-6);
  const double length = bow->LengthTo(bow->End(), 0.01);
  EXPECT_GT(length, 10.0);
  EXPECT_LT(length, 2.0 * std::sqrt(34.0));
  // Points at lengths and lengths to points agree along the curve.
  for (double s : {1.0, 3.0, 0.5 * length, length - 1.0}) {
    t = -1.0;
    const C p = bow->PointAtLength(t, s, 0.01);
    EXPECT_TRUE(bow->IsNearPoint(p, nearest, 1e-3)) << s;
    EXPECT_NEAR(bow->LengthTo(p, 0.01), s, 0.1) << s;
  }
  t = -1.0;
  EXPECT_NEAR(std::abs(bow->PointAtLength(t, 0.5 * length, 0.01) - mid), 0.0, 0.1);
  // Walking back from the end.
  t = 1.0;
  const C back = bow->PointAtLength(t, -1.0, 0.01);
  EXPECT_NEAR(bow->LengthTo(back, 0.01), length - 1.0, 0.1);
  // Beyond the end: the whole length.
  EXPECT_NEAR(bow->LengthTo({20, -5}, 0.01), length, 1e-9);

  // Reversed, the same curve.
  bow->Reverse();
  EXPECT_EQ(bow->Start(), C(10, 0));
  EXPECT_TRUE(bow->IsNearPoint(mid, nearest, 1e-3));
  EXPECT_NEAR(std::abs(bow->MidPoint() - mid), 0.0, 1e-6);
}

TEST_F(Curvilinear, DrawingStagesHalvesAndMidMarker) {
  StrokeCounter canvas;
  lists->Services().canvas = &canvas;
  auto* e = new CurviElement_c({0, 0});
  loose.push_back(e);
  e->DrawShape();
  EXPECT_EQ(canvas.draws, 0);  // nothing before the anchor
  e->SetAnchorPoint({5, 3});
  e->DrawShape();
  EXPECT_EQ(canvas.draws, 1);  // the rubber band
  C end{10, 0};
  ASSERT_TRUE(e->CanMoveEndTo(end, kTol));
  e->MoveEndTo(end, kTol);
  canvas = StrokeCounter();
  e->DrawShape();
  EXPECT_GT(canvas.draws, 10);
  EXPECT_LE(canvas.draws, 600);
  EXPECT_EQ(canvas.moves, 2);  // two halves
  const int plain = canvas.draws;
  values.SetCurviToolActive(1);
  canvas = StrokeCounter();
  e->DrawShape();
  EXPECT_GT(canvas.draws, plain);  // the mid "+"
  values.SetCurviToolActive(0);
  lists->Services().canvas = nullptr;
}

// [SECTION] Data points
TEST_F(Curvilinear, DataPointKindsDefaultsAndLines) {
  EXPECT_EQ(aem::CreateCUObject(0), nullptr);
  EXPECT_EQ(aem::CreateCUObject(11), nullptr);
  struct Row {
    int type;
    const char* name;
    const char* line;
  };
  const Row rows[] = {
      {1, "Leaky CU", "    1 2 1000 1 0.3\n"},
      {2, "imperm CU", "    1 2 1\n"},
      {3, "crack CU", "    1 2 100 1 0.3\n"},
      {4, "drain CU", "    1 2 1\n"},
      {5, "qdrain CU", "    1 2 1\n"},
      {6, "Head CU", "    1 2 20 1\n"},
      {7, "given CU", "    1 2 1 1\n"},
      {8, "ldis CU", "    1 2 1 1\n"},
      {9, "res CU", "    1 2 1000 20 1\n"},
      {10, "mres CU", "1 2 1000 2000 10 20 1\n"},
  };
  for (const Row& row : rows) {
    std::unique_ptr<CU_c> dp(aem::CreateCUObject(row.type));
    ASSERT_NE(dp, nullptr);
    EXPECT_STREQ(dp->GetTypeName(), row.name);
    EXPECT_EQ(dp->GetTypeId(), row.type);
    dp->SetPosition({1, 2});
    char buffer[256] = {};
    std::FILE* f = fmemopen(buffer, sizeof buffer, "w");
    dp->Write(f);
    std::fclose(f);
    EXPECT_STREQ(buffer, row.line) << row.name;
  }
  std::unique_ptr<CU_c> leaky(aem::CreateCUObject(1));
  EXPECT_EQ(leaky->Value(aem::kCUPorosity), static_cast<double>(0.3f));
}

TEST_F(Curvilinear, DataPointsOnTheElementOrderedByFraction) {
  CurviElement_c* e = Element({0, 0}, {5, 0}, {10, 0});
  CurviString_c* s = StringOf({e});
  CU_c* far = Point(e, 6, {6, 3});  // moved onto the element
  EXPECT_EQ(far->GetPosition(), C(6, 0));
  EXPECT_NEAR(far->GetFraction(), 0.6, 1e-12);
  CU_c* first = Point(e, 6, {2, 0});
  CU_c* twinA = Point(e, 6, {8, 0});
  CU_c* twinB = Point(e, 6, {8, 0.1});
  e->AddDataPoint(first);  // twice: stands once
  EXPECT_EQ(e->DataPoints(), (std::vector<CU_c*>{first, far, twinA, twinB}));
  // The end moves: every point keeps its fraction.
  C end{20, 0};
  e->MoveEndTo(end, kTol);
  e->PlaceDataPoints();
  EXPECT_NEAR(std::abs(far->GetPosition() - C(12, 0)), 0.0, 1e-9);
  EXPECT_NEAR(std::abs(first->GetPosition() - C(4, 0)), 0.0, 1e-9);
  EXPECT_EQ(s->TypeOnLayer(1), 6);
  EXPECT_EQ(s->TypeOnLayer(2), 0);
  EXPECT_STREQ(s->TypeNameOnLayer(2), "none");
  EXPECT_EQ(s->CountDataPoints(6, 1), 4);
}

TEST_F(Curvilinear, QdrainDischargeSpreadsOverTheStringAndLayer) {
  CurviElement_c* a = Element({0, 0}, {5, 0}, {10, 0});
  CurviElement_c* b = Element({10, 0}, {15, 0}, {20, 0});
  CurviString_c* s = StringOf({a, b});
  CU_c* p1 = Point(a, 5, {2, 0});
  CU_c* p2 = Point(b, 5, {12, 0});
  CU_c* other = Point(b, 5, {14, 0}, 2);
  EXPECT_DOUBLE_EQ(s->TotalDischarge(1), 10.0);
  p2->SetTotalDischarge(35.0);
  EXPECT_DOUBLE_EQ(p1->GetTotalDischarge(), 35.0);
  EXPECT_DOUBLE_EQ(s->TotalDischarge(1), 35.0);
  EXPECT_DOUBLE_EQ(other->GetTotalDischarge(), 10.0);
  // The panel's OK does the same.
  aem::CUEdits edits = aem::EditsOf(*p1);
  edits.totalDischarge = 7.0f;
  aem::ApplyDataPointEdits(*p1, edits, p1->GetPosition());
  EXPECT_DOUBLE_EQ(p2->GetTotalDischarge(), 7.0);
}

TEST_F(Curvilinear, PanelOkWithoutEditsKeepsValuesAndChangedFlag) {
  for (int type = 1; type <= 10; ++type) {
    CurviElement_c* e = Element({0, 0}, {5, 0}, {10, 0});
    StringOf({e});
    aem::CUDefaultsOf().width = 0.1f;
    CU_c* dp = Point(e, type, {1.0 + type * 0.5, 0});
    dp->SetValue(aem::kCUWidth, 0.1);  // a value single precision cannot hold
    dp->SetChanged(false);
    const std::array<double, aem::kCUSlots> before = dp->Values();
    aem::ApplyDataPointEdits(*dp, aem::EditsOf(*dp), dp->GetPosition());
    EXPECT_FALSE(dp->IsChanged()) << dp->GetTypeName();
    EXPECT_EQ(dp->Value(aem::kCUWidth), 0.1) << dp->GetTypeName();
    EXPECT_EQ(dp->Values(), before) << dp->GetTypeName();
    aem::CUEdits edits = aem::EditsOf(*dp);
    edits.values[aem::kCUWidth] = 2.5f;
    aem::ApplyDataPointEdits(*dp, edits, dp->GetPosition());
    EXPECT_TRUE(dp->IsChanged()) << dp->GetTypeName();
    EXPECT_EQ(dp->Value(aem::kCUWidth), 2.5);
  }
}

TEST_F(Curvilinear, DeletingAnyDataPointMarksTheStringsChanged) {
  CurviElement_c* e = Element({0, 0}, {5, 0}, {10, 0});
  StringOf({e});
  for (int type = 1; type <= 10; ++type) {
    CU_c* dp = Point(e, type, {5, 0});
    values.ClearChanged(aem::kChangeCurvilinear);
    e->RemoveDataPoint(dp);
    delete dp;
    EXPECT_TRUE(values.IsChanged(aem::kChangeCurvilinear)) << type;
  }
}

// [SECTION] Reshaping
TEST_F(Curvilinear, TrialMovesRefuseAndRestoreExactly) {
  CurviElement_c* e = Element({0, 0}, {5, 0}, {10, 0});
  CurviElement_c* bow = Element({10, 0}, {15, 3}, {20, 0});
  loose.push_back(e);
  loose.push_back(bow);
  struct Case {
    const char* name;
    std::function<int()> trial;
    int expected;
  };
  C p;
  const Case cases[] = {
      {"end onto own start", [&] { p = {0, 0}; return e->CanMoveEndTo(p, kTol); }, 0},
      {"end bent past the anchor angle", [&] { p = {1, 3}; return e->CanMoveEndTo(p, kTol); }, 0},
      {"start onto the anchor", [&] { p = {4.9, 0}; return e->CanMoveStartTo(p, kTol); }, 0},
      {"start onto own end", [&] { p = {10, 0}; return e->CanMoveStartTo(p, kTol); }, 0},
      {"valid end", [&] { p = {12, 1}; return e->CanMoveEndTo(p, kTol); }, 1},
      {"bent shape", [&] { return bow->IsValidWith({10, 0}, {15, 3}, {11, 1}, kTol); }, 0},
      {"right angle at the anchor", [&] { return bow->IsValidWith({10, 0}, {15, 5}, {20, 0}, kTol); }, 0},
      {"anchor too close", [&] { return bow->IsValidWith({10, 0}, {10.2, 0.3}, {20, 0}, kTol); }, 0},
      {"slide along, kept on the line",
       [&] { return bow->CanSlideStart({10, 0}, {10.5, 0.3}, {5, -3}, true, kTol); }, 1},
      {"slide too close to the anchor",
       [&] { return bow->CanSlideStart({10, 0}, {14.9, 2.94}, {5, -3}, true, kTol); }, 0},
      {"mid point dragged onto the start", [&] {
         C s, a, n;
         return bow->DragMidPoint({10.1, 0.05}, {}, {}, 0, s, a, n, {}, 0, {}, kTol);
       }, -1},
      {"mid point dragged near", [&] {
         C s, a, n;
         return bow->DragMidPoint({15, 3}, {}, {}, 0, s, a, n, {}, 0, {}, kTol);
       }, 1},
  };
  for (const Case& c : cases) {
    const auto keptE = e->Save();
    const auto keptBow = bow->Save();
    const int result = c.trial();
    if (c.expected >= 0) {
      EXPECT_EQ(result, c.expected) << c.name;
    }
    EXPECT_TRUE(SameState(e->Save(), keptE)) << c.name;
    EXPECT_TRUE(SameState(bow->Save(), keptBow)) << c.name;
  }
  // A straight element whose end moves sideways by less than 0.44 tol stays straight.
  p = {10, 0.1};
  EXPECT_TRUE(e->CanMoveEndTo(p, kTol));
  EXPECT_NEAR(std::abs(p - C(10, 0)), 0.0, 1e-12);
  p = {10, 0.1};
  e->MoveEndTo(p, kTol);
  EXPECT_TRUE(e->IsStraight());
  EXPECT_NEAR(std::abs(e->End() - C(10, 0)), 0.0, 1e-12);
  // An incomplete element passes the shape test; an unfinished one cannot move its start.
  CurviElement_c fresh({0, 0});
  EXPECT_TRUE(fresh.IsValidShape(kTol));
  p = {1, 1};
  EXPECT_FALSE(fresh.CanMoveStartTo(p, kTol));
  EXPECT_EQ(fresh.Stage(), 1);
}

TEST_F(Curvilinear, JointsStaySmooth) {
  // Two bows meeting at (10, 0) with a common tangent: the anchors (5, 3) and (15, -3).
  CurviElement_c* a = Element({0, 0}, {5, 3}, {10, 0});
  CurviElement_c* b = Element({10, 0}, {15, -3}, {20, 0});
  loose.push_back(a);
  loose.push_back(b);
  // Along the tangent: the joint stays on the line between the anchors.
  const C to{11, -0.62};
  const C bAnchor = b->Anchor(), aAnchor = a->Anchor();
  ASSERT_TRUE(a->CanSlideEnd({10, 0}, to, bAnchor, true, kTol));
  ASSERT_TRUE(b->CanSlideStart({10, 0}, to, aAnchor, true, kTol));
  a->SlideEnd({10, 0}, to, bAnchor, true, kTol);
  b->SlideStart({10, 0}, to, aAnchor, true, kTol);
  EXPECT_NEAR(std::abs(a->End() - b->Start()), 0.0, 1e-9);
  const C line = b->Anchor() - a->Anchor();
  EXPECT_NEAR(std::imag(std::conj(line) * (a->End() - a->Anchor())), 0.0, 1e-9);
  // A common joint for both.
  C p{11.2, -0.7};
  EXPECT_TRUE(a->FindJointWith(b, p, kTol));
  // The mid point of a bow between straight neighbours: the joints stay on their lines.
  CurviElement_c* left = Element({-10, 0}, {-5, 0}, {0, 0});
  CurviElement_c* mid = Element({0, 0}, {5, 0}, {10, 0});
  CurviElement_c* right = Element({10, 0}, {15, 0}, {20, 0});
  loose.insert(loose.end(), {left, mid, right});
  C s, an, en;
  ASSERT_EQ(mid->DragMidPoint({5, 0.3}, left->Start(), left->Anchor(), 1, s, an, en, right->Anchor(), 1, right->End(), kTol),
            1);
  EXPECT_NEAR(s.imag(), 0.0, 1e-9);
  EXPECT_NEAR(en.imag(), 0.0, 1e-9);
}

// [SECTION] Joining and splitting
TEST_F(Curvilinear, AddElementJoinCases) {
  struct Case {
    const char* name;
    C start, anchor, end;
    int result;
    std::vector<std::string> after;
  };
  // The string: (0,0)-(10,0)-(20,0).
  const Case cases[] = {
      {"start on the last end", {20, 0}, {25, 0}, {30, 0}, 1,
       {"STRING_#1[open]: (0,0)-(10,0) (10,0)-(20,0) (20,0)-(30,0)"}},
      {"end on the last end: reversed", {30, 0}, {25, 0}, {20.1, 0.1}, 1,
       {"STRING_#1[open]: (0,0)-(10,0) (10,0)-(20,0) (20,0)-(30,0)"}},
      {"end on the first start", {-10, 0}, {-5, 0}, {0.1, 0}, 1,
       {"STRING_#1[open]: (-10,0)-(0,0) (0,0)-(10,0) (10,0)-(20,0)"}},
      {"start on the first start: reversed", {0, 0.1}, {-5, 0}, {-10, 0}, 1,
       {"STRING_#1[open]: (-10,0)-(0,0) (0,0)-(10,0) (10,0)-(20,0)"}},
      {"start on an inner joint: snapped, not joined", {10.2, 0.2}, {10, 5}, {10, 10}, 0,
       {"STRING_#1[open]: (0,0)-(10,0) (10,0)-(20,0)"}},
      {"far away", {50, 50}, {55, 50}, {60, 50}, 0, {"STRING_#1[open]: (0,0)-(10,0) (10,0)-(20,0)"}},
  };
  for (const Case& c : cases) {
    CurviString_c* s = StringOf({Element({0, 0}, {5, 0}, {10, 0}), Element({10, 0}, {15, 0}, {20, 0})});
    CurviElement_c* e = Element(c.start, c.anchor, c.end);
    const int result = s->AddElement(e, kTol);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(Dump(), c.after) << c.name;
    if (result == 0) {
      loose.push_back(e);
      if (std::string(c.name).starts_with("start on an inner")) {
        EXPECT_EQ(e->Start(), C(10, 0));
      }
    }
    aem::DeleteCurviString(*lists, s);
  }
}

TEST_F(Curvilinear, ClosingSplittingOpeningAndMerging) {
  // A ring of four closes with its last element; it writes "closed".
  CurviString_c* ring = StringOf({Element({0, 0}, {5, 0}, {10, 0}), Element({10, 0}, {10, 5}, {10, 10}),
                                  Element({10, 10}, {5, 10}, {0, 10})});
  EXPECT_EQ(ring->AddElement(Element({0, 10}, {0, 5}, {0, 0.1}), kTol), 1);
  EXPECT_TRUE(ring->IsClosed());
  char buffer[1024] = {};
  std::FILE* f = fmemopen(buffer, sizeof buffer, "w");
  ring->Write(f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer).substr(0, 9), "  closed\n");
  // Removing the second element of the ring opens it at that element.
  CurviElement_c* second = ring->Elements()[1];
  EXPECT_EQ(ring->RemoveElement(second), ring);
  delete second;
  EXPECT_EQ(Dump(), (std::vector<std::string>{"STRING_#1[open]: (10,10)-(0,10) (0,10)-(0,0) (0,0)-(10,0)"}));
  aem::DeleteCurviString(*lists, ring);

  // The middle of five: two strings of two, the second under a new key.
  std::vector<CurviElement_c*> five;
  for (int k = 0; k < 5; ++k) five.push_back(Element({10.0 * k, 0}, {10.0 * k + 5, 0}, {10.0 * k + 10, 0}));
  CurviString_c* line = StringOf({five[0], five[1], five[2], five[3], five[4]});
  CurviString_c* split = line->RemoveElement(five[2]);
  delete five[2];
  ASSERT_NE(split, line);
  EXPECT_EQ(Dump(), (std::vector<std::string>{"STRING_#1[open]: (0,0)-(10,0) (10,0)-(20,0)",
                                              "STRING_#2[open]: (30,0)-(40,0) (40,0)-(50,0)"}));
  // Merged again (through the gap's ends they do not meet): refused, nothing changes.
  EXPECT_EQ(CurviString_c::MergeCurviStrings(line, split, kTol), 0);
  EXPECT_EQ(Dump().size(), 2u);
  // A bridge element joins the first; the merge takes the second string's elements.
  EXPECT_EQ(line->AddElement(Element({20, 0}, {25, 0}, {30, 0}), kTol), 1);
  EXPECT_EQ(CurviString_c::MergeCurviStrings(line, split, kTol), 1);
  EXPECT_EQ(Dump(), (std::vector<std::string>{
                        "MERGED_STRING_#1_&_STRING_#2[open]: (0,0)-(10,0) (10,0)-(20,0) (20,0)-(30,0) (30,0)-(40,0) "
                        "(40,0)-(50,0)"}));
  aem::DeleteCurviString(*lists, line);

  // A string merged into itself closes when its ends meet.
  CurviString_c* u = StringOf({Element({0, 0}, {5, 0}, {10, 0}), Element({10, 0}, {10, 5}, {10, 10}),
                               Element({10, 10}, {5, 10}, {0, 10}), Element({0, 10}, {0, 5}, {0, 0.05})});
  PlaceEnds(u->Elements().back(), u->Elements().back()->Anchor(), {0, 0.05});
  EXPECT_EQ(CurviString_c::MergeCurviStrings(u, u, kTol), 1);
  EXPECT_TRUE(u->IsClosed());
  EXPECT_EQ(u->Elements().back()->End(), C(0, 0));
}

TEST_F(Curvilinear, TypesDecideWhoJoins) {
  CurviElement_c* headElement = Element({20, 0}, {25, 0}, {30, 0});
  CurviString_c* own = StringOf({headElement});
  Point(headElement, 6, {25, 0});
  CurviElement_c* resElement = Element({0, 0}, {5, 0}, {10, 0});
  CurviString_c* resistance = StringOf({resElement});
  Point(resElement, 9, {5, 0}, 1);
  CurviElement_c* plainElement = Element({40, 0}, {35, 0}, {30, 0});
  CurviString_c* plain = StringOf({plainElement});
  Point(plainElement, 9, {35, 0}, 2);
  PlaceEnds(headElement, {15, 0}, {10, 0});  // the head element now touches the resistance string
  headElement->UpdateArc(kTol);
  EXPECT_EQ(resistance->AddElement(headElement, kTol), 0);
  EXPECT_EQ(resistance->Elements().size(), 1u);
  PlaceEnds(headElement, {25, 0}, {30, 0});
  EXPECT_EQ(plain->AddElement(headElement, kTol), 1);
  EXPECT_EQ(plain->Elements().size(), 2u);
  own->RestoreElements({}, own->IsClosed());  // the element went to plain
  aem::RemoveEmptyCurviStrings(*lists);
}

TEST_F(Curvilinear, MergeThatCannotPlaceEveryElementChangesNothing) {
  // S: (0,0)-(10,0), no data points. O: (30,0)-(20,0)-(10,0); its first element carries resistance
  // points on layer 1, its last head points: the last joins S, after which S is a head string and
  // the resistance element no longer fits.
  CurviString_c* s = StringOf({Element({0, 0}, {5, 0}, {10, 0})});
  CurviElement_c* o1 = Element({30, 0}, {25, 0}, {20, 0});
  CurviElement_c* o2 = Element({20, 0}, {15, 0}, {10, 0});
  CurviString_c* o = StringOf({o1, o2});
  Point(o1, 9, {25, 0});
  Point(o2, 6, {15, 0});
  const std::vector<std::string> before = Dump();
  const auto o1State = o1->Save();
  const auto o2State = o2->Save();
  EXPECT_EQ(CurviString_c::MergeCurviStrings(s, o, kTol), 0);
  EXPECT_EQ(Dump(), before);
  EXPECT_TRUE(SameState(o1->Save(), o1State));
  EXPECT_TRUE(SameState(o2->Save(), o2State));
  EXPECT_EQ(o->Elements(), (std::vector<CurviElement_c*>{o1, o2}));
  EXPECT_EQ(s->Elements().size(), 1u);
}

TEST_F(Curvilinear, DeleteSelectedElementsSplitsAndOpens) {
  std::vector<CurviElement_c*> five;
  for (int k = 0; k < 5; ++k) five.push_back(Element({10.0 * k, 0}, {10.0 * k + 5, 0}, {10.0 * k + 10, 0}));
  StringOf({five[0], five[1], five[2], five[3], five[4]});
  five[1]->SetSelected(true);
  five[3]->SetSelected(true);
  aem::DeleteSelectedCurviElements(*lists);
  // The last selected element goes first: its split makes STRING_#2.
  EXPECT_EQ(Dump(), (std::vector<std::string>{"STRING_#1[open]: (0,0)-(10,0)", "STRING_#2[open]: (40,0)-(50,0)",
                                              "STRING_#3[open]: (20,0)-(30,0)"}));
}

// [SECTION] Keys and limits
TEST_F(Curvilinear, KeysNewMergedAndValidated) {
  CurviString_c* a = aem::NewCurviString(*lists);
  aem::NewCurviString(*lists);
  aem::NewCurviString(*lists);
  EXPECT_STREQ(a->Key(), "STRING_#1");
  aem::DeleteCurviString(*lists, a);
  EXPECT_STREQ(aem::NewCurviString(*lists)->Key(), "STRING_#3-1");
  CurviString_c* named = aem::CurviStringAt(*lists, 0);
  named->SetKey("A");
  EXPECT_EQ(aem::MergedStringKey(*lists, "B", "MERGED_C_&_D"), "MERGED_B_&_C_&_D");
  struct KeyCase {
    const char* key;
    bool accepted;
    const char* text;
  };
  for (const KeyCase& k : {KeyCase{"s1", true, ""}, KeyCase{"A", true, ""}, KeyCase{"", false, aem::curvi_msg::kNoKey},
                           KeyCase{"1S", false, aem::curvi_msg::kNumeric}, KeyCase{".S", false, aem::curvi_msg::kNumeric},
                           KeyCase{"S 1", false, aem::curvi_msg::kSpaces},
                           KeyCase{"S=1", false, aem::curvi_msg::kCharacters},
                           KeyCase{"S,1", false, aem::curvi_msg::kCharacters},
                           KeyCase{"string_#3", false, aem::curvi_msg::kUsed}}) {
    std::string key = k.key, message;
    EXPECT_EQ(aem::ValidateStringKey(*lists, key, named, 0, &message), k.accepted) << k.key;
    EXPECT_EQ(message, k.text) << k.key;
  }
  std::string reason;
  EXPECT_TRUE(aem::ApplyStringKey(*lists, *named, "s1", reason));
  EXPECT_STREQ(named->Key(), "S1");
  EXPECT_FALSE(aem::ApplyStringKey(*lists, *named, "A,B", reason));
  EXPECT_EQ(reason, aem::curvi_msg::kCharacters);
  EXPECT_STREQ(named->Key(), "S1");
  messages.messages.clear();
  std::string bad = "9";
  EXPECT_FALSE(aem::ValidateStringKey(*lists, bad, nullptr, 1, nullptr));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Error");
}

TEST_F(Curvilinear, LimitsHighlightTheStringsBeyondThem) {
  // 251 one-element strings: the last is beyond the engine's 250 geometry strings.
  for (int k = 0; k < 251; ++k) StringOf({Element({0, 10.0 * k}, {5, 10.0 * k}, {10, 10.0 * k})});
  EXPECT_EQ(aem::CheckStringGeometries(*lists, 1), 0);
  ASSERT_FALSE(messages.messages.empty());
  EXPECT_EQ(messages.messages.back().text, aem::curvi_msg::kMaxStrings);
  EXPECT_TRUE(lists->IsHighlighted(aem::CurviStringAt(*lists, 250)));
  EXPECT_FALSE(lists->IsHighlighted(aem::CurviStringAt(*lists, 249)));
  aem::DeleteCurviString(*lists, aem::CurviStringAt(*lists, 250));
  // 5001 data points: the string whose points cross 5000 and the later ones with points.
  for (int k = 0; k < 5; ++k) {
    CurviElement_c* e = aem::CurviStringAt(*lists, k)->Elements()[0];
    for (int j = 0; j < (k < 4 ? 1200 : 201); ++j) Point(e, 2, {0.001 * (j + 1), 10.0 * k});
  }
  messages.messages.clear();
  EXPECT_EQ(aem::CheckStringGeometries(*lists, 1), 0);
  ASSERT_FALSE(messages.messages.empty());
  EXPECT_EQ(messages.messages.back().text, aem::curvi_msg::kMaxDataPoints);
  EXPECT_FALSE(lists->IsHighlighted(aem::CurviStringAt(*lists, 3)));
  EXPECT_TRUE(lists->IsHighlighted(aem::CurviStringAt(*lists, 4)));
  EXPECT_FALSE(lists->IsHighlighted(aem::CurviStringAt(*lists, 5)));  // no data points
  // The push leaves the highlighted string out.
  values.MarkChanged(aem::kChangeCurvilinear);
  testing::internal::CaptureStdout();
  aem::PutCurviStrings(*lists);
  testing::internal::GetCapturedStdout();
  std::int32_t count = 0;
  aem::ENGstrcount(count);
  EXPECT_EQ(count, 249);
}

TEST_F(Curvilinear, NodeAndCurvilinearLimitsWithTheirTexts) {
  Type(TwoLayers());
  struct Case {
    const char* name;
    int strings, elements, layersWithPoints;
    const char* text;
  };
  // 2500 geometry nodes, 250 curvilinear strings, 2500 curvilinear nodes.
  const Case cases[] = {
      {"geometry nodes", 100, 25, 0, aem::curvi_msg::kMaxNodes},
      {"curvilinear strings", 130, 1, 2, aem::curvi_msg::kMaxCurviStrings},
      {"curvilinear nodes", 100, 12, 2, aem::curvi_msg::kMaxCurviNodes},
      {"within every limit", 100, 11, 2, nullptr},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < c.strings; ++k) {
      CurviString_c* s = aem::NewCurviString(*lists);
      for (int j = 0; j < c.elements; ++j) {
        s->AppendElement(Element({10.0 * j, 10.0 * k}, {10.0 * j + 5, 10.0 * k}, {10.0 * j + 10, 10.0 * k}));
      }
      for (int layer = 1; layer <= c.layersWithPoints; ++layer) Point(s->Elements()[0], 2, {5, 10.0 * k}, layer);
    }
    messages.messages.clear();
    EXPECT_EQ(aem::CheckStringGeometries(*lists, 1), c.text == nullptr ? 1 : 0) << c.name;
    if (c.text != nullptr) {
      ASSERT_EQ(messages.messages.size(), 1u) << c.name;
      EXPECT_EQ(messages.messages[0].text, c.text) << c.name;
      EXPECT_EQ(messages.messages[0].title, "Error");
      // The last string crosses the limit; the first does not.
      EXPECT_TRUE(lists->IsHighlighted(aem::CurviStringAt(*lists, c.strings - 1))) << c.name;
      EXPECT_FALSE(lists->IsHighlighted(aem::CurviStringAt(*lists, 0))) << c.name;
    } else {
      EXPECT_TRUE(messages.messages.empty());
      EXPECT_TRUE(lists->HighlightList().empty());
    }
    while (!lists->CurviStrings().empty()) aem::DeleteCurviString(*lists, aem::CurviStringAt(*lists, 0));
  }
}

// [SECTION] Transfer and the model file
// Two strings: a straight one with leaky walls on layer 1 and a bow under a merged key with head
// points on layer 1 and a total-discharge drain on layer 2.
void BuildTwoStrings(aem::ArrayContainer_c& lists) {
  auto element = [](C s, C a, C e) {
    auto* el = new CurviElement_c(s);
    el->SetPoints(s, a, e, kTol);
    return el;
  };
  auto point = [](CurviElement_c* e, int type, C at, int layer) {
    CU_c* dp = aem::CreateCUObject(type);
    dp->SetLayer(layer);
    dp->SetPosition(at);
    e->AddDataPoint(dp);
    return dp;
  };
  CurviString_c* first = aem::NewCurviString(lists);
  first->AppendElement(element({0, 0}, {5, 0}, {10, 0}));
  first->AppendElement(element({10, 0}, {15, 0}, {20, 0}));
  point(first->Elements()[0], 1, {2, 0}, 1);
  point(first->Elements()[1], 1, {18, 0}, 1)->SetValue(aem::kCUResistance1, 250.0);
  CurviString_c* second = aem::NewCurviString(lists);
  second->SetKeyAndRefresh(aem::MergedStringKey(lists, "EAST", "WEST"));
  second->AppendElement(element({0, 20}, {10, 26}, {20, 20}));
  second->AppendElement(element({20, 20}, {30, 14}, {40, 20}));
  second->AppendElement(element({40, 20}, {45, 23}, {50, 26}));
  // On the straight element: points whose places print exactly.
  point(second->Elements()[2], 6, {42.5, 21.5}, 1);
  point(second->Elements()[2], 6, {47.5, 24.5}, 1)->SetValue(aem::kCUHead, 12.5);
  point(second->Elements()[2], 5, {45, 23}, 2);
  point(second->Elements()[2], 5, {50, 26}, 2)->SetTotalDischarge(42.0);
}

TEST_F(Curvilinear, PushAndRebuildKeepStringsAndDataPoints) {
  Type(TwoLayers());
  BuildTwoStrings(*lists);
  PushCategory(aem::kChangeCurvilinear);
  std::int32_t strings = 0, curvilinear = 0;
  aem::ENGstrcount(strings);
  aem::ENGcusendnumstr(curvilinear);
  EXPECT_EQ(strings, 2);
  EXPECT_EQ(curvilinear, 3);  // leaky on 1; head on 1 and qdrain on 2
  const std::vector<std::string> before = Dump();
  aem::ENGstrsetchanged(1);
  Rebuild();
  EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
  EXPECT_EQ(Dump(), before);
  const CurviString_c* second = aem::CurviStringAt(*lists, 1);
  EXPECT_STREQ(second->Key(), "MERGED_EAST_&_WEST");
  EXPECT_EQ(second->TypeOnLayer(1), 6);
  EXPECT_EQ(second->TypeOnLayer(2), 5);
  EXPECT_DOUBLE_EQ(second->TotalDischarge(2), 42.0);
  EXPECT_EQ(second->CountDataPoints(5, 2), 2);
  EXPECT_DOUBLE_EQ(second->Elements()[2]->DataPoints().back()->GetTotalDischarge(), 42.0);
  const CurviString_c* first = aem::CurviStringAt(*lists, 0);
  ASSERT_EQ(first->Elements()[1]->DataPoints().size(), 1u);
  EXPECT_DOUBLE_EQ(first->Elements()[1]->DataPoints()[0]->Value(aem::kCUResistance1), 250.0);
  EXPECT_NEAR(std::abs(first->Elements()[1]->DataPoints()[0]->GetPosition() - C(18, 0)), 0.0, 1e-9);
}

TEST_F(Curvilinear, RereadByAFreshEngine) {
  const char* in = std::getenv("NURVA_MODEL_IN");
  const char* out = std::getenv("NURVA_MODEL_OUT");
  if (in == nullptr || out == nullptr) GTEST_SKIP() << "run by Curvilinear.ModelFileRoundTrip";
  console.LoadFileIntoNURVA(in);
  for (const std::string& line : console.ErrorLines()) ADD_FAILURE() << line;
  Rebuild();
  for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
  ASSERT_TRUE(lists->WriteModelFile(out));
}

TEST_F(Curvilinear, ModelFileRoundTrip) {
  Type(TwoLayers());
  BuildTwoStrings(*lists);
  const std::string first = fs::absolute("curvilinear-first.dat").string();
  ASSERT_TRUE(lists->WriteModelFile(first)) << (messages.messages.empty() ? "" : messages.messages[0].text);
  const std::string written = ReadFile(first);
  EXPECT_NE(written.find("string\n  open\n  input STRING_#1\n  cu\n    0 0\n"
                         "    5 0\n    10 0\n  cu\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("curel\n  layer 1\n  string STRING_#1\n  leaky\n  element 1 6 4\n"
                         "  element 2 6 4\n  boundary condition\n"
                         "    2 0 1000 1 0.3\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("  layer 2\n  string MERGED_EAST_&_WEST\n  qdrain 42\n"), std::string::npos)
      << written;
  const std::string second = fs::absolute("curvilinear-second.dat").string();
  const std::string command = "NURVA_MODEL_IN='" + first + "' NURVA_MODEL_OUT='" + second + "' '" +
                              fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=Curvilinear.RereadByAFreshEngine > curvilinear-child.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << written << ReadFile("curvilinear-child.log");
  EXPECT_EQ(ReadFile(second), written);
}

// "E" over typed strings: a press at a data point of the active layer opens the data point's panel,
// a press on a string without data points nearby opens the string's.
TEST_F(Curvilinear, EditOpensADataPointOrAString) {
  Type(TwoLayers());
  Type({"string", "open", "inpu LINE", "cu", "0 0", "5 0", "10 0", "cu", "15 5", "20 0", "r", "clos", "inpu LOOP", "cu",
        "0 -20", "5 -18", "10 -20", "cu", "7.5 -24", "5 -28", "cu", "2.5 -24", "0 -20", "r", "retu"});
  Rebuild();
  Type({"sd", "stri LINE", "head", "boun", "1 0 30 1", "12 1 31 1", "ret", "retu"});
  Rebuild();
  lists->BuildLayerLists();
  std::vector<aem::AEMObject_c*> opened;
  struct PanelNotes : aem::PanelHost {
    explicit PanelNotes(std::vector<aem::AEMObject_c*>& into) : opened(into) {}
    void OpenPanel(aem::AEMObject_c* o) override { opened.push_back(o); }
    std::vector<aem::AEMObject_c*>& opened;
  } notes{opened};
  aem::PanelHost* const saved = lists->Services().panels;
  lists->Services().panels = &notes;
  aem::Toolkit_c toolkit{"Input"};
  aem::EditTool_c edit(&toolkit);
  struct Case {
    const char* name;
    C press;
    bool dataPoint;
    const char* key;  // the string's or the data point's string
  };
  for (const Case& c : {Case{"a data point", {1, 0.5}, true, "LINE"}, Case{"a string", {5, -18}, false, "LOOP"}}) {
    SCOPED_TRACE(c.name);
    opened.clear();
    ASSERT_TRUE(edit.MouseDown(c.press.real(), c.press.imag()));
    edit.MouseUp(c.press.real(), c.press.imag());
    ASSERT_EQ(opened.size(), 1u);
    if (c.dataPoint) {
      auto* point = dynamic_cast<aem::CU_c*>(opened[0]);
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(point->GetTypeId(), 6);
      EXPECT_LT(std::abs(point->GetPosition() - C(1, 0)), 1e-6);
    } else {
      auto* string = dynamic_cast<CurviString_c*>(opened[0]);
      ASSERT_NE(string, nullptr);
      EXPECT_STREQ(string->Key(), c.key);
    }
  }
  lists->Services().panels = saved;
}

// Strings typed at the console come back as objects and go back to the engine unchanged.
TEST_F(Curvilinear, TypedStringsRebuiltAndPushedBackUnchanged) {
  Type(TwoLayers());
  Type({"string", "open", "inpu LINE", "cu", "0 0", "5 0", "10 0", "cu", "15 5", "20 0", "r", "clos", "inpu LOOP", "cu",
        "0 -20", "5 -18", "10 -20", "cu", "7.5 -24", "5 -28", "cu", "2.5 -24", "0 -20", "r", "retu"});
  Rebuild();  // as the window does after every command
  Type({"sd", "stri LINE", "head", "boun", "1 0 30 1", "12 1 31 1", "ret", "retu"});
  Rebuild();
  ASSERT_EQ(lists->CurviStrings().size(), 2u);
  const CurviString_c* loop = aem::CurviStringAt(*lists, 1);
  EXPECT_TRUE(loop->IsClosed());
  EXPECT_STREQ(loop->Key(), "LOOP");
  const CurviString_c* line = aem::CurviStringAt(*lists, 0);
  EXPECT_EQ(line->TypeOnLayer(1), 6);
  EXPECT_EQ(line->CountDataPoints(6, 1), 2);
  auto engineState = [] {
    std::vector<std::string> out;
    std::int32_t n = 0;
    aem::ENGstrcount(n);
    for (std::int32_t p = 1; p <= n; ++p) {
      std::int32_t key[32], length = 0, open = 0, count = 0;
      double tolerance = 0;
      aem::ENGstrgetinfo(p, key, length, open, tolerance, count);
      for (std::int32_t q = 1; q <= count; ++q) {
        std::int32_t tip = 0;
        C a, b, c;
        aem::ENGstrgetsegment(p, q, tip, a, b, c);
        char buf[160];
        std::snprintf(buf, sizeof buf, "%d %d %d %.12g %.12g %.12g %.12g %.12g %.12g", p, open, q, a.real(), a.imag(),
                      b.real(), b.imag(), c.real(), c.imag());
        out.push_back(buf);
      }
    }
    std::int32_t m = 0;
    aem::ENGcusendnumstr(m);
    for (std::int32_t s = 1; s <= m; ++s) {
      std::int32_t g = 0, type = 0, layer = 0, points = 0, controls = 0;
      double q = 0;
      aem::ENGcusendstr(s, g, type, layer, q, points, controls);
      for (std::int32_t j = 1; j <= points; ++j) {
        C z;
        double v[8];
        aem::ENGcusendbc(s, j, z, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        char buf[200];
        std::snprintf(buf, sizeof buf, "cu %d g%d t%d l%d c%d %.12g %.12g %g %g", s, g, type, layer, controls,
                      z.real(), z.imag(), v[2], v[6]);
        out.push_back(buf);
      }
    }
    return out;
  };
  const std::vector<std::string> typed = engineState();
  PushCategory(aem::kChangeCurvilinear);
  EXPECT_EQ(engineState(), typed);
}

// Ten strings of one to three elements typed in one STRING session, with the window's transfers run
// on every frame as the window does, the nested frames that wait for the next line included: every
// string reaches the lists whole, each element is found at its midpoint for a data point of its
// string's type, and a push gives the engine back all ten.
TEST_F(Curvilinear, StringsTypedWhileTheWindowRebuildsEveryFrame) {
  pump.frame = [this] {
    testing::internal::CaptureStdout();
    if (values.AnyChanged()) lists->ToNURVA();
    if (lists->AnyEngineChanged() != 0) lists->FromNURVA();
    testing::internal::GetCapturedStdout();
  };
  Type(TwoLayers());
  constexpr int kStrings = 10;
  std::vector<std::string> lines = {"STRI", "OPEN"};
  for (int i = 0; i < kStrings; ++i) {
    const std::string y = std::to_string(20 * i), bulge = std::to_string(20 * i + 1);
    lines.insert(lines.end(), {"INPU S" + std::to_string(i + 1), "CU", "0 " + y, "5 " + bulge, "10 " + y});
    if (i % 3 >= 1) lines.insert(lines.end(), {"CU", "15 " + y, "20 " + y});
    if (i % 3 >= 2) lines.insert(lines.end(), {"CU", "25 " + bulge, "30 " + y});
    lines.push_back("R");
  }
  lines.push_back("RETU");
  Type(lines);

  ASSERT_EQ(lists->CurviStrings().size(), static_cast<std::size_t>(kStrings));
  for (int i = 0; i < kStrings; ++i) {
    SCOPED_TRACE("string " + std::to_string(i + 1));
    CurviString_c* s = aem::CurviStringAt(*lists, static_cast<std::size_t>(i));
    EXPECT_EQ(s->Key(), "S" + std::to_string(i + 1));
    EXPECT_EQ(s->Elements().size(), static_cast<std::size_t>(1 + i % 3));
    for (CurviElement_c* e : s->Elements()) {
      CurviElement_c* found = nullptr;
      EXPECT_TRUE(aem::FindElementForDataPoint(*lists, found, e->MidPoint(), kTol, i + 1, 1, 0));
      EXPECT_EQ(found, e);
    }
  }

  values.MarkChanged(aem::kChangeCurvilinear);
  pump.frame();
  std::int32_t n = 0;
  aem::ENGstrcount(n);
  ASSERT_EQ(n, kStrings);
  for (std::int32_t p = 1; p <= n; ++p) {
    std::int32_t key[32], length = 0, open = 0, count = 0;
    double tolerance = 0;
    aem::ENGstrgetinfo(p, key, length, open, tolerance, count);
    EXPECT_EQ(count, 1 + (p - 1) % 3) << "engine string " << p;
  }
}

// [SECTION] Tools
// The tools as the toolkit drives them; without a canvas a pick distance of 10 pixels is 10 units.
class CurvilinearTools : public Curvilinear {
 protected:
  struct Answers : public console_testing::FakeView {
    bool AskQuestion(const std::string& title, const std::string& text) override {
      questions.push_back(title + "|" + text);
      return yes;
    }
    std::vector<std::string> questions;
    bool yes = false;
  };
  void SetUp() override {
    Curvilinear::SetUp();
    aem::CurviToolSettingsOf() = aem::CurviToolSettings();
    answers.setupDone = true;
    lists->Services().view = &answers;
  }
  void TearDown() override {
    lists->Services().view = &view;
    Curvilinear::TearDown();
  }
  // Clicks of "+S": start, anchor, end of each element.
  void Draw(aem::NewCurviTool_c& tool, std::initializer_list<C> clicks) {
    for (C c : clicks) {
      tool.MouseMoved(c.real(), c.imag(), false);
      tool.MouseDown(c.real(), c.imag());
    }
  }
  void Drag(aem::Tool_c& tool, C from, std::initializer_list<C> path) {
    tool.MouseDown(from.real(), from.imag());
    C last = from;
    for (C c : path) {
      tool.MouseMoved(c.real(), c.imag(), true);
      last = c;
    }
    tool.MouseUp(last.real(), last.imag());
  }
  Answers answers;
  aem::Toolkit_c toolkit{"Input"};
};

TEST_F(CurvilinearTools, NewStringOfThreeElementsWithSmoothJoints) {
  aem::NewCurviTool_c tool(&toolkit);
  ASSERT_TRUE(tool.GainCurToolFocus());
  EXPECT_EQ(values.CurviToolActive(), 1);
  Draw(tool, {{0, 0}, {50, 0}, {100, 0}});
  ASSERT_EQ(lists->CurviStrings().size(), 1u);
  // The second element starts on the open end; its anchor keeps to the tangent there.
  Draw(tool, {{100.5, 0.5}, {150, 5}});
  ASSERT_NE(tool.NewElement(), nullptr);
  EXPECT_EQ(tool.NewElement()->Start(), C(100, 0));
  EXPECT_NEAR(tool.NewElement()->Anchor().imag(), 0.0, 1e-9);
  Draw(tool, {{200, 30}});
  // A second click within the pick distance of the start does nothing.
  Draw(tool, {{200, 30}});
  EXPECT_FALSE(tool.MouseDown(203, 31));
  EXPECT_EQ(tool.ClickStage(), 1);
  Draw(tool, {{260, 60}, {300, 40}});
  ASSERT_EQ(lists->CurviStrings().size(), 1u);
  const CurviString_c* s = aem::CurviStringAt(*lists, 0);
  EXPECT_STREQ(s->Key(), "STRING_#1");
  ASSERT_EQ(s->Elements().size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    const CurviElement_c* a = s->Elements()[i - 1];
    const CurviElement_c* b = s->Elements()[i];
    EXPECT_EQ(a->End(), b->Start()) << i;
    // The joint lies on the line between the two anchors.
    EXPECT_NEAR(std::imag(std::conj(b->Anchor() - a->Anchor()) * (b->Start() - a->Anchor())), 0.0, 1e-6) << i;
  }
  EXPECT_TRUE(tool.LoseCurToolFocus());
  EXPECT_EQ(values.CurviToolActive(), 0);
}

// Waits for work done on another thread; false once this process has used the given processor time
// past the start and the work is still running (a hang that spins), however slow the machine.
bool FinishesWithinProcessorTime(std::future<void>& work, std::chrono::nanoseconds limit) {
  const auto used = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  };
  const auto start = used();
  while (work.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (used() - start > limit) return false;
  }
  return true;
}

// Clicks of an element that turns by a given angle: start, corner 70 units on, end 70 units past the
// corner, drawn with a canvas, the pointer moving to the end in small steps as a hand would. The
// clicks run on a watchdog: a tool or drawing that never ends fails the test instead of stalling it.
TEST_F(CurvilinearTools, BendsAroundAQuarterCircleEndOrAreRefused) {
  struct Bend {
    double degrees;
    bool drawn;  // the angle at the corner keeps to at least 1.6 radians
  };
  StrokeCounter canvas;
  lists->Services().canvas = &canvas;
  answers.yes = false;
  for (const Bend& b : {Bend{45, true}, Bend{90, false}, Bend{120, false}, Bend{170, false}}) {
    aem::NewCurviTool_c tool(&toolkit);
    ASSERT_TRUE(tool.GainCurToolFocus());
    answers.questions.clear();
    const C start{900, 200}, corner{900, 270};
    const C end = corner + std::polar(70.0, (90.0 + b.degrees) * std::numbers::pi / 180.0);
    auto clicks = std::async(std::launch::async, [&] {
      Draw(tool, {start, corner});
      for (int k = 1; k <= 70; ++k) {
        const C p = corner + (end - corner) * (k / 70.0);
        tool.MouseMoved(p.real(), p.imag(), false);
        if (tool.NewElement() != nullptr) tool.NewElement()->DrawShape();
      }
      Draw(tool, {end});
      for (std::size_t i = 0; i < lists->CurviStrings().size(); ++i)
        for (CurviElement_c* e : aem::CurviStringAt(*lists, i)->Elements()) e->DrawShape();
    });
    if (!FinishesWithinProcessorTime(clicks, std::chrono::seconds(20))) {
      ADD_FAILURE() << b.degrees << " degrees: the third click does not end";
      std::_Exit(1);
    }
    if (b.drawn) {
      ASSERT_EQ(lists->CurviStrings().size(), 1u) << b.degrees;
      const CurviElement_c* e = aem::CurviStringAt(*lists, 0)->Elements().at(0);
      EXPECT_NEAR(std::abs(e->End() - end), 0.0, 1e-3) << b.degrees;
      EXPECT_TRUE(answers.questions.empty()) << b.degrees;
      EXPECT_EQ(tool.NewElement(), nullptr);
    } else {
      // Refused by the trial move: the element keeps its start and corner, waits for an end, and
      // the question is asked (answered No: it stays).
      EXPECT_EQ(lists->CurviStrings().size(), 0u) << b.degrees;
      ASSERT_NE(tool.NewElement(), nullptr) << b.degrees;
      EXPECT_EQ(tool.NewElement()->Stage(), 2) << b.degrees;
      EXPECT_EQ(tool.NewElement()->Start(), start);
      EXPECT_EQ(tool.NewElement()->Anchor(), corner);
      C q = end;
      EXPECT_FALSE(tool.NewElement()->CanMoveEndTo(q, 10.0)) << b.degrees;
      ASSERT_EQ(answers.questions.size(), 1u) << b.degrees;
      EXPECT_EQ(answers.questions[0], std::string("Information|") + aem::curvi_msg::kUnfinished);
    }
    EXPECT_LE(canvas.draws, 100000) << b.degrees;
    EXPECT_TRUE(tool.LoseCurToolFocus());
    while (!lists->CurviStrings().empty()) aem::DeleteCurviString(*lists, aem::CurviStringAt(*lists, 0));
  }
  lists->Services().canvas = nullptr;
}

TEST_F(CurvilinearTools, OptionsWindowsFollowTheShowSettings) {
  bool shown = false;
  aem::CurviToolSettingsOf().showAddCUDialog = &shown;
  aem::AddCUTool_c add(&toolkit);
  ASSERT_TRUE(add.GainCurToolFocus());
  EXPECT_FALSE(add.OptionsOpen());
  shown = true;
  ASSERT_TRUE(add.GainCurToolFocus());
  EXPECT_TRUE(add.OptionsOpen());
  aem::NewCurviTool_c draw(&toolkit);
  ASSERT_TRUE(draw.GainCurToolFocus());
  EXPECT_TRUE(draw.OptionsOpen());  // no setting: shown
}

TEST_F(CurvilinearTools, NewStringPerElementAndTheUnfinishedElementQuestion) {
  aem::CurviToolSettingsOf().newOption = 2;
  aem::NewCurviTool_c tool(&toolkit);
  Draw(tool, {{0, 0}, {50, 0}, {100, 0}, {100, 0}, {150, 0}, {200, 0}});
  EXPECT_EQ(Dump(), (std::vector<std::string>{"STRING_#1[open]: (0,0)-(100,0)", "STRING_#2[open]: (100,0)-(200,0)"}));
  // An end that bends the element past the valid shape: the question, and "no" keeps it.
  Draw(tool, {{0, 100}, {50, 100}});
  const auto kept = tool.NewElement()->Save();
  EXPECT_FALSE(tool.MouseDown(5, 102));
  ASSERT_EQ(answers.questions.size(), 1u);
  EXPECT_EQ(answers.questions[0], std::string("Information|") + aem::curvi_msg::kUnfinished);
  ASSERT_NE(tool.NewElement(), nullptr);
  EXPECT_EQ(tool.NewElement()->Stage(), 2);
  EXPECT_EQ(tool.NewElement()->Anchor(), kept.anchor);
  answers.yes = true;
  EXPECT_FALSE(tool.MouseDown(5, 102));
  EXPECT_EQ(tool.NewElement(), nullptr);
  EXPECT_EQ(tool.ClickStage(), 0);
  EXPECT_EQ(lists->EditedCurviElement(), nullptr);
  EXPECT_EQ(lists->CurviStrings().size(), 2u);
}

TEST_F(CurvilinearTools, MoveToolDetachesSplitsAndBends) {
  aem::NewCurviTool_c draw(&toolkit);
  Draw(draw, {{0, 0}, {50, 0}, {100, 0}, {100, 0}, {150, 0}, {200, 0}, {200, 0}, {250, 0}, {300, 0}});
  ASSERT_EQ(Dump(), (std::vector<std::string>{"STRING_#1[open]: (0,0)-(100,0) (100,0)-(200,0) (200,0)-(300,0)"}));
  CurviString_c* s = aem::CurviStringAt(*lists, 0);
  aem::MoveCurviTool_c tool(&toolkit);
  ASSERT_TRUE(tool.GainCurToolFocus());
  // The middle element's mid point dragged up: it bends, its neighbours follow at the joints.
  Drag(tool, {150, 0}, {{150, 10}, {150, 20}});
  ASSERT_EQ(s->Elements().size(), 3u);
  EXPECT_FALSE(s->Elements()[1]->IsStraight());
  EXPECT_EQ(s->Elements()[0]->End(), s->Elements()[1]->Start());
  EXPECT_EQ(s->Elements()[1]->End(), s->Elements()[2]->Start());
  EXPECT_TRUE(lists->HighlightList().empty());
  // Only the selected of two elements meeting at a node is grabbed; released elsewhere it leaves
  // its neighbour: the string splits there.
  CurviElement_c* third = s->Elements()[2];
  third->SetSelected(true);
  const C joint = third->Start();
  Drag(tool, joint, {joint + C(0, -10), joint + C(0, -20), joint + C(0, -30)});
  EXPECT_EQ(lists->CurviStrings().size(), 2u);
  EXPECT_EQ(s->Elements().size(), 2u);
  const CurviString_c* split = aem::CurviStringAt(*lists, 1);
  ASSERT_EQ(split->Elements().size(), 1u);
  EXPECT_EQ(split->Elements()[0], third);
  EXPECT_NEAR(std::abs(third->Start() - (joint + C(0, -30))), 0.0, 1e-4);  // mouse positions are single precision
  EXPECT_EQ(third->GetString(), split);
  // Dragged back onto the open end, it merges again.
  third->SetSelected(false);
  Drag(tool, third->Start(), {third->Start() + C(0, 10), third->Start() + C(0, 20), s->Elements()[1]->End()});
  ASSERT_EQ(lists->CurviStrings().size(), 1u);
  EXPECT_EQ(aem::CurviStringAt(*lists, 0)->Elements().size(), 3u);
}

TEST_F(CurvilinearTools, DataPointToolsAddAndSlide) {
  Type(TwoLayers());
  CurviString_c* s = StringOf({Element({0, 0}, {50, 0}, {100, 0}), Element({100, 0}, {150, 0}, {200, 0})});
  aem::AddCUTool_c add(&toolkit);
  ASSERT_TRUE(add.GainCurToolFocus());
  EXPECT_EQ(add.DataPointType(), 6);
  add.SetDataPointType(5);
  EXPECT_TRUE(add.MouseDown(30, 3));
  ASSERT_NE(add.NewDataPoint(), nullptr);
  CU_c* first = add.NewDataPoint();
  EXPECT_EQ(first->GetPosition(), C(30, 0));
  EXPECT_EQ(first->GetLabel(), "#1");
  EXPECT_TRUE(messages.messages.empty());
  // A second qdrain point on the string and layer: the notice, and the point highlighted.
  EXPECT_TRUE(add.MouseDown(120, -2));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].title, "Information");
  EXPECT_TRUE(lists->IsHighlighted(add.NewDataPoint()));
  lists->Unhighlight(add.NewDataPoint());
  // A head point on a qdrain string of the layer is refused; so is a click far from every element.
  messages.messages.clear();
  add.SetDataPointType(6);
  CU_c* last = add.NewDataPoint();
  EXPECT_TRUE(add.MouseDown(60, 1));
  EXPECT_TRUE(add.MouseDown(60, 90));
  ASSERT_EQ(messages.messages.size(), 2u);
  EXPECT_EQ(messages.messages[0].text, aem::curvi_msg::kWrongType);
  EXPECT_EQ(messages.messages[1].text, aem::curvi_msg::kNoElement);
  EXPECT_EQ(add.NewDataPoint(), last);
  EXPECT_EQ(s->CountAllDataPoints(), 2);

  // "SD": slid along its element; beyond the end it stays at the element's end.
  aem::MoveCUTool_c move(&toolkit);
  ASSERT_TRUE(move.GainCurToolFocus());
  Drag(move, {30, 0}, {{40, 5}, {70, 8}});
  EXPECT_NEAR(std::abs(first->GetPosition() - C(70, 0)), 0.0, 1e-9);
  EXPECT_NEAR(first->GetFraction(), 0.7, 1e-9);
  Drag(move, {70, 0}, {{95, 3}, {130, 3}});
  EXPECT_NEAR(std::abs(first->GetPosition() - C(100, 0)), 0.0, 1e-9);
  EXPECT_EQ(first->GetElement(), s->Elements()[0]);
  EXPECT_TRUE(lists->HighlightList().empty());
}

// Random clicks and drags of all four tools on a small canvas: every string stays a chain whose
// elements know their string, and nothing is lost or left behind.
TEST_F(CurvilinearTools, RandomUseKeepsStringsConsistent) {
  const int seeds = std::getenv("NURVA_CURVI_SEEDS") != nullptr ? std::atoi(std::getenv("NURVA_CURVI_SEEDS")) : 3;
  int made = 0, elements = 0, points = 0, closed = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    std::srand(static_cast<unsigned>(seed));
    auto coordinate = [] { return 10.0 * (std::rand() % 21); };
    aem::NewCurviTool_c draw(&toolkit);
    aem::MoveCurviTool_c move(&toolkit);
    aem::AddCUTool_c add(&toolkit);
    aem::MoveCUTool_c slide(&toolkit);
    answers.yes = true;
    std::size_t held = 0;
    for (int step = 0; step < 400; ++step) {
      aem::CurviToolSettingsOf().newOption = std::rand() % 3;
      aem::CurviToolSettingsOf().moveOption = std::rand() % 3;
      const C p(coordinate(), coordinate()), q(coordinate(), coordinate());
      switch (std::rand() % 6) {
        case 0: draw.MouseDown(p.real(), p.imag()); break;
        case 1: {
          // A whole element: start, an anchor near the middle, end.
          const C a = 0.5 * (p + q) + C(std::rand() % 7 - 3, std::rand() % 7 - 3) * 5.0;
          Draw(draw, {p, a, q});
          break;
        }
        case 2: Drag(move, p, {0.5 * (p + q), q}); break;
        case 3: add.SetDataPointType(1 + std::rand() % 10); add.MouseDown(p.real(), p.imag()); break;
        case 4: Drag(slide, p, {q}); break;
        case 5: move.RightMouseDown(p.real(), p.imag()); break;
      }
      // No tool destroys an element that a string holds.
      std::size_t count = 0;
      for (std::size_t i = 0; i < lists->CurviStrings().size(); ++i)
        count += aem::CurviStringAt(*lists, i)->Elements().size();
      ASSERT_GE(count, held) << seed << " " << step;
      held = count;
      for (std::size_t i = 0; i < lists->CurviStrings().size(); ++i) {
        const CurviString_c* s = aem::CurviStringAt(*lists, i);
        ASSERT_FALSE(s->Elements().empty()) << seed << " " << step;
        for (std::size_t j = 0; j < s->Elements().size(); ++j) {
          const CurviElement_c* e = s->Elements()[j];
          ASSERT_EQ(e->GetString(), s) << seed << " " << step;
          ASSERT_EQ(e->Stage(), 3) << seed << " " << step;
          for (const CU_c* dp : e->DataPoints()) ASSERT_EQ(dp->GetElement(), e) << seed << " " << step;
        }
      }
    }
    // Pushed and rebuilt: every data point finds its element again.
    messages.messages.clear();
    PushCategory(aem::kChangeCurvilinear);
    aem::ENGstrsetchanged(1);
    Rebuild();
    for (const auto& m : messages.messages) EXPECT_EQ(m.text.find("Error reading"), std::string::npos) << seed << m.text;
    made += static_cast<int>(lists->CurviStrings().size());
    for (std::size_t i = 0; i < lists->CurviStrings().size(); ++i) {
      elements += static_cast<int>(aem::CurviStringAt(*lists, i)->Elements().size());
      points += aem::CurviStringAt(*lists, i)->CountAllDataPoints();
      closed += aem::CurviStringAt(*lists, i)->IsClosed();
    }
    answers.yes = true;
    if (draw.NewElement() != nullptr) draw.MouseDown(-1000, -1000);
    while (!lists->CurviStrings().empty()) aem::DeleteCurviString(*lists, aem::CurviStringAt(*lists, 0));
  }
  EXPECT_GT(made, 0);
  std::fprintf(stderr, "left at the ends: %d strings (%d closed), %d elements, %d data points\n", made, closed,
               elements, points);
}

// [SECTION] Closed form
// A closed impermeable string around a circle of radius R in uniform flow, drawn through the
// objects and solved: outside, h = h0 - G x (1 + R^2 / r^2).
TEST_F(Curvilinear, ImpermeableCircleInUniformFlowAgainstTheClosedForm) {
  Type({"RESE", "Y", "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "0 200 100",
        "RETU"});
  const double G = 0.01, h0 = 100.0, R = 10.0;
  const int n = 16;
  const double step = 2.0 * std::numbers::pi / n;
  const double d = R / std::cos(step / 2.0);
  CurviString_c* ring = nullptr;
  for (int k = 0; k < n; ++k) {
    const C start = std::polar(R, k * step);
    const C end = std::polar(R, (k + 1) * step);
    auto* e = new CurviElement_c(start);
    e->SetAnchorPoint(std::polar(d, (k + 0.5) * step));
    C at = end;
    ASSERT_TRUE(e->CanMoveEndTo(at, kTol)) << k;
    e->MoveEndTo(at, kTol);
    if (ring == nullptr) {
      ring = aem::NewCurviString(*lists);
    }
    ASSERT_EQ(ring->AddElement(e, kTol), 1) << k;
  }
  ASSERT_TRUE(ring->IsClosed());
  ASSERT_EQ(ring->Elements().size(), static_cast<std::size_t>(n));
  CU_c* wall = aem::CreateCUObject(2);
  wall->SetLayer(1);
  wall->SetPosition({R, 0.001});
  ring->Elements()[0]->AddDataPoint(wall);
  ASSERT_EQ(aem::CheckStringGeometries(*lists, 1), 1);
  PushCategory(aem::kChangeCurvilinear);
  Type({"SOLV"});
  for (const C z : {C(15, 0), C(0, 15), C(-12, 8), C(30, 20), C(10.5, -3), C(-7, -9)}) {
    EXPECT_NEAR(engine::HeadAtD(1, z), h0 - G * z.real() * (1.0 + R * R / std::norm(z)), 2e-4) << z;
  }
}

}  // namespace
