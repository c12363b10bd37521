// A model gives the same results wherever it lies on the map: every model below, with elements of
// every family that a menu places, runs at its own coordinates and shifted to map coordinates, and
// its heads near and far from each element, the fluxes across boxes around the head-given elements
// and across open lines (NDIS), CHECK's control listing and its pathline ends and times agree with
// the model at its own coordinates within fixed tolerances (or twice the difference the same model
// shows shifted by (1000, 1000), where that is larger).
//
// The models and the machinery that runs and compares them are in shift_models.hpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/draw.hpp"
#include "engine/model/field.hpp"
#include "engine/model/superblock.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "host/host.hpp"
#include "tests/support/enginereset.hpp"
#include "tests/support/mapmarks.hpp"
#include "tests/support/script.hpp"
#include "tests/engine/main/shift_models.hpp"

namespace engine {
namespace shift_differential_test {

using namespace shift_models;

class ShiftDifferential : public ::testing::TestWithParam<ShiftModel> {};

TEST_P(ShiftDifferential, MapCoordinatesGiveTheResultsOfTheModelAtItsOrigin) {
  const ShiftModel& m = GetParam();
  const Results at = RunModel(m, {0.0, 0.0});
  // The model itself is sound: every line was taken, nothing not finite (a solve may end at its
  // pass limit), and every value below was found.
  // The well area element's polygon is smaller than its cut-off circle on purpose: said at each solve;
  // so are layers found dry, aquitard data no element reads, and NDIS passes that end above its tolerance.
  bool circle = false;
  for (const std::string& line : at.transcript) {
    circle = (circle && line.rfind("    ", 0) == 0) ||
             (line.rfind("+++THE WELL", 0) == 0 && line.find("CUT-OFF") != std::string::npos) ||
             line.rfind(solver_msg::kDryLayer1, 0) == 0 || line.rfind(solver_msg::kUnread1, 0) == 0 ||
             line.find("PASSES ENDED WITH THE ERROR") != std::string::npos;
    ASSERT_TRUE(circle || line.find("+++") == std::string::npos || line.find("MAXIMUM ITERATIONS") != std::string::npos)
        << m.name << ": " << line;
  }
  ASSERT_FALSE(at.heads.empty());
  ASSERT_EQ(at.fluxes.size(), 4 * m.boxes.size() + MarkedPositions(m).size());
  ASSERT_FALSE(at.controls.empty());
  ASSERT_EQ(at.ends.size(), m.starts.size());
  const Results floor = RunModel(m, kFloor);
  for (const Shift& s : kMapShifts) Compare(m, at, floor, RunModel(m, s), s);
}

// The model with its reference point (every layer's) moved by (0, d): typed first, before any other
// position of the model, or in its place.
ShiftModel WithFarReference(const ShiftModel& m, double d, bool first) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  const auto begin = std::find(lines.begin(), lines.end(), "REFE");
  const auto end = std::find(begin, lines.end(), "RETU") + 1;
  std::vector<std::string> block(begin, end);
  for (std::string& line : block) {
    std::istringstream in(line);
    std::string x, y, head;
    if (line[0] == '@' && (in >> x >> y >> head)) line = x + " " + Number(std::atof(y.c_str()) + d) + " " + head;
  }
  // The lines after it, wherever it is typed, take the first layer.
  if (std::find(block.begin(), block.end(), "LAYE 2") != block.end()) block.insert(block.end() - 1, "LAYE 1");
  auto at = lines.erase(begin, end);
  if (first) at = std::find(lines.begin(), lines.end(), "RETU") + 1;
  lines.insert(at, block.begin(), block.end());
  return out;
}

// A reference point far from the model (the usual one of a regional model) does not decide where
// the model is held: typed first, the model gives the results of the same lines with it typed in
// its place, at map coordinates and near (0, 0).
TEST_P(ShiftDifferential, AFarReferencePointTypedFirstGivesTheResultsOfItTypedInItsPlace) {
  const struct {
    double d;
    Shift s;
  } kFar[] = {{5e4, kMapShifts[1]}, {1.2e5, {0.0, 0.0}}};
  for (const auto& far : kFar) {
    SCOPED_TRACE("reference point " + Number(far.d) + " m off, shifted by " + Number(far.s.x) + ", " + Number(far.s.y));
    const ShiftModel last = WithFarReference(GetParam(), far.d, false);
    const Results inPlace = RunModel(last, far.s);
    const Results typedFirst = RunModel(WithFarReference(GetParam(), far.d, true), far.s);
    EXPECT_TRUE(typedFirst.origin == inPlace.origin);
    Compare(last, inPlace, inPlace, typedFirst, {0.0, 0.0});
  }
}

// The model with one far element of no strength, (0, d) off its (0, 0): typed before any other
// position of the model, or last, before SOLV.
ShiftModel WithFarElement(const ShiftModel& m, const std::vector<std::string>& element, bool first) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  const auto at = first ? std::find(lines.begin(), lines.end(), "RETU") + 1 : lines.end() - 1;
  lines.insert(at, element.begin(), element.end());
  return out;
}

// A far element typed first (a lone well or line sink of a regional model, 50 km off at map
// coordinates, 120 km near (0, 0)) does not decide where the model is held: the model gives the
// results of the same lines with it typed last, and is held from the same origin.
TEST_P(ShiftDifferential, AFarElementTypedFirstGivesTheResultsOfItTypedLast) {
  const struct {
    const char* kind;
    std::vector<std::string> lines;
    Shift s;
  } kFar[] = {{"well", {"WELL", "GIVE", "@0 50000 0 0.3", "RETU"}, kMapShifts[1]},
              {"line sink", {"LINE", "GIVE", "@-300 120000 @300 120000 0", "RETU"}, {0.0, 0.0}}};
  for (const auto& far : kFar) {
    SCOPED_TRACE(std::string("far ") + far.kind + ", shifted by " + Number(far.s.x) + ", " + Number(far.s.y));
    const ShiftModel last = WithFarElement(GetParam(), far.lines, false);
    const Results typedLast = RunModel(last, far.s);
    Results typedFirst = RunModel(WithFarElement(GetParam(), far.lines, true), far.s);
    // Typed first, the far element takes number 1 of its family: CHECK CONT numbers the others of
    // the family one higher.
    for (std::size_t i = 0; i < std::min(typedFirst.controls.size(), typedLast.controls.size()); ++i) {
      double& n = typedFirst.controls[i];
      if (n == std::floor(n) && n == typedLast.controls[i] + 1.0) n = typedLast.controls[i];
    }
    EXPECT_TRUE(typedFirst.origin == typedLast.origin);
    EXPECT_LE(std::abs(typedFirst.origin - Cd(far.s.x, far.s.y)), 2000.0);
    Compare(last, typedLast, typedLast, typedFirst, {0.0, 0.0});
  }
}

// The model typed in two or three parts, each part solved and used (a grid, a check or a save)
// before the next is typed, gives the results of the whole typed before one solve: every solve
// starts from the model as it stands, whatever an earlier solve worked out for the model before.
TEST_P(ShiftDifferential, TypedInPartsWithUsesBetweenGivesTheResultsOfTheWholeTypedOnce) {
  const ShiftModel& m = GetParam();
  const Shift s = kMapShifts[0];
  const Cd probe = MarkedPositions(m).front() + Cd(0.437, 0.291);
  const std::vector<std::vector<std::string>> uses = {
      {"GRID", "HEAD", "GRID 10"},
      {"CHEC", "HEAD " + Number(probe.real() + s.x) + " " + Number(probe.imag() + s.y), "RETU"},
      {"SAVE", "S", "parts.sol"}};
  std::size_t kind = 0;
  while (kind + 1 < Models().size() && std::string(Models()[kind].name) != m.name) ++kind;
  const std::vector<std::vector<std::string>> parts = Parts(m);
  ASSERT_GE(parts.size(), 2u);
  ShiftModel whole = m, typedInParts = m;
  whole.lines.clear();
  typedInParts.lines.clear();
  for (std::size_t k = 0; k < parts.size(); ++k) {
    whole.lines.insert(whole.lines.end(), parts[k].begin(), parts[k].end());
    typedInParts.lines.insert(typedInParts.lines.end(), parts[k].begin(), parts[k].end());
    if (k + 1 == parts.size()) break;
    typedInParts.lines.push_back("SOLV");
    const std::vector<std::string>& use = uses[(kind + k) % uses.size()];
    typedInParts.lines.insert(typedInParts.lines.end(), use.begin(), use.end());
  }
  // Both solved to a close accuracy: the results of an iterative model are its converged ones.
  for (ShiftModel* run : {&whole, &typedInParts}) run->lines.insert(run->lines.end(), {"SOLV", "ITER 0.00001 30"});
  std::filesystem::remove("parts.sol");
  Results once = RunModel(whole, s);
  Results inParts = RunModel(typedInParts, s);
  std::filesystem::remove("parts.sol");
  once.transcript = FromTheLastSolve(once.transcript);
  inParts.transcript = FromTheLastSolve(inParts.transcript);
  ASSERT_FALSE(once.heads.empty());
  Compare(whole, once, once, inParts, {0.0, 0.0});
}

// The model with every AQUI block (the aquifer, its zones and its measured heads) moved, in order,
// to just before SOLV; the polygons its zones name stay where they were typed. The menus share the
// layer typed last: each block is typed in layer 1, as listed, and the last leaves the layer that
// the listed model leaves to the commands after SOLV.
ShiftModel WithAquiferLast(const ShiftModel& m) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  std::vector<std::string> moved;
  for (auto at = std::find(lines.begin(), lines.end(), "AQUI"); at != lines.end();
       at = std::find(at, lines.end(), "AQUI")) {
    // The block's RETU: the MHEA input inside it ends in a RETU of its own.
    auto end = at + 1;
    for (int depth = 1; end != lines.end() && depth > 0; ++end) {
      if (*end == "MHEA") ++depth;
      if (*end == "RETU") --depth;
    }
    moved.insert(moved.end(), {"AQUI", "LAYE 1"});
    moved.insert(moved.end(), at + 1, end);
    at = lines.erase(at, end);
  }
  const auto layer = std::find_if(m.lines.rbegin(), m.lines.rend(),
                                   [](const std::string& line) { return line.rfind("LAYE ", 0) == 0; });
  if (!moved.empty() && layer != m.lines.rend()) moved.insert(moved.end() - 1, *layer);
  lines.insert(lines.end() - 1, moved.begin(), moved.end());
  return out;
}

// Every element takes the aquifer in force when the model is solved: the same lines with the
// aquifer typed last, after every element, give the results of the model as listed.
TEST_P(ShiftDifferential, TheAquiferTypedLastGivesTheResultsOfItTypedFirst) {
  const ShiftModel& m = GetParam();
  const ShiftModel last = WithAquiferLast(m);
  ASSERT_NE(last.lines, m.lines);
  const Results listed = RunModel(m, kMapShifts[0]);
  const Results typedLast = RunModel(last, kMapShifts[0]);
  Compare(m, listed, listed, typedLast, {0.0, 0.0});
}

// The model with a superblock block (its own, or boxes over a window around its positions whose
// lower left corner lies in another kilometre than they do) typed first, right after the first RETU
// and before any position, or last, before SOLV.
ShiftModel WithSuperblockBlock(const ShiftModel& m, bool first) {
  ShiftModel out = m;
  std::vector<std::string>& lines = out.lines;
  std::vector<std::string> block;
  const auto begin = std::find(lines.begin(), lines.end(), "SUPE");
  if (begin != lines.end()) {
    const auto end = std::find(begin, lines.end(), "RETU") + 1;
    block.assign(begin, end);
    lines.erase(begin, end);
  } else {
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const Cd& p : MarkedPositions(m)) {
      x1 = std::min(x1, p.real() - 1437.3), y1 = std::min(y1, p.imag() - 1441.9);
      x2 = std::max(x2, p.real() + 53.1), y2 = std::max(y2, p.imag() + 29.7);
    }
    const std::string window = "@" + Number(x1) + " " + Number(y1) + " @" + Number(x2) + " " + Number(y2);
    block = {"SUPE", "BWIN " + window, "XBOX 4", "RETU"};
  }
  const auto at = first ? std::find(lines.begin(), lines.end(), "RETU") + 1 : lines.end() - 1;
  lines.insert(at, block.begin(), block.end());
  return out;
}

// Superblock boxes typed before the model at map coordinates (their window places the origin
// before the elements fix and settle it) are those of the same window typed last: the model gives
// the same results, pathlines and fluxes between the elements among them.
TEST_P(ShiftDifferential, ASuperblockWindowTypedFirstGivesTheResultsOfItTypedLast) {
  const Shift s = kMapShifts[1];
  const ShiftModel last = WithSuperblockBlock(GetParam(), false);
  const Results typedLast = RunModel(last, s);
  const Results typedFirst = RunModel(WithSuperblockBlock(GetParam(), true), s);
  EXPECT_TRUE(typedFirst.origin == typedLast.origin);
  Compare(last, typedLast, typedLast, typedFirst, {0.0, 0.0});
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ShiftDifferential, ::testing::ValuesIn(Models()),
                         [](const ::testing::TestParamInfo<ShiftModel>& info) { return std::string(info.param.name); });

// One line typed before the model, near (0, 0): a view (a window, a query point, a trace window, a
// map curve, a section line, a superblock window) or a reference point (later replaced) adds no
// element to the model and leaves its origin to the model, which then gives its results at map
// coordinates; an element's position there (an aquifer polygon) is held from the origin the model
// settles at, and the program says, once, to what it is held.
struct FirstLine {
  const char* name;
  std::vector<std::string> lines;
  bool said;  // the model position far from the origin is said
};

void PrintTo(const FirstLine& c, std::ostream* os) { *os << c.name; }

const std::vector<FirstLine>& FirstLines() {
  static const std::vector<FirstLine> cases = {
      {"window", {"WIND -100 -100 100 100"}, false},
      {"check_point", {"CHEC", "PERM 0 0", "RETU"}, false},
      {"trace_window", {"TRAC", "WIND -100 -100 100 100", "RETU"}, false},
      {"map_curve", {"MAP", "CURV", "0 0", "10 0", "RETU"}, false},
      {"section_line", {"SEC", "SECT -100 0 100 0", "RETU"}, false},
      {"superblock_window", {"SUPE", "BWIN 0 0 100 100", "XBOX 5", "RETU"}, false},
      {"reference_point", {"REFE", "0 0 32", "RETU"}, false},
      {"aquifer_polygon", {"POLY", "INPUT P0", "0 0", "10 0", "10 10", "RETU"}, true},
  };
  return cases;
}

class FirstLineTyped : public ::testing::TestWithParam<FirstLine> {};

TEST_P(FirstLineTyped, LeavesTheModelItsResultsOrSaysWhy) {
  const FirstLine& c = GetParam();
  const ShiftModel& m = Models().front();
  const Shift s = kMapShifts[1];  // the farthest from whole singles: 6.5 % on a discharge
  const Results at = RunModel(m, {0.0, 0.0}, c.lines);
  const Results floor = RunModel(m, kFloor, c.lines);
  const Results shifted = RunModel(m, s, c.lines);
  const auto said = [](const Results& r) {
    std::int32_t n = 0;
    for (const std::string& line : r.transcript) n += line.rfind(kFarFromOrigin1, 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(said(at), 0);
  EXPECT_EQ(said(shifted), c.said ? 1 : 0);
  EXPECT_LE(std::abs(shifted.origin - Cd(s.x, s.y)), 2000.0);
  if (c.said) return;
  Compare(m, at, floor, shifted, s);
}

INSTANTIATE_TEST_SUITE_P(Triggers, FirstLineTyped, ::testing::ValuesIn(FirstLines()),
                         [](const ::testing::TestParamInfo<FirstLine>& info) { return std::string(info.param.name); });

// Views typed before the model keep their places when the model fixes the origin far from them.
TEST(FirstLineTypedViews, KeepTheirPlacesWhenTheModelFixesTheOrigin) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const std::vector<std::string> out = testing_support::RunScript(
      {"WIND -100.5 -100 100 100.25", "MAP", "CURV", "2.5 -3.25", "10 0", "RETU", "SUPE", "BWIN -50 -60 70 80", "XBOX 5", "RETU",
       "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE", "4500100.5 5700200.25 100 0.3", "RETU",
       "WIND", "STOP"});
  EXPECT_EQ(ModelOrigin.x, 4500000.0);
  EXPECT_EQ(ModelOrigin.y, 5700000.0);
  const auto shown = std::find_if(out.rbegin(), out.rend(),
                                  [](const std::string& l) { return l.rfind(draw_msg::kWindowIs, 0) == 0; });
  ASSERT_NE(shown, out.rend());
  const std::vector<double> window = NumbersOf(shown->substr(std::string(draw_msg::kWindowIs).size()));
  const std::vector<double> typed = {-100.5, -100.0, 100.0, 100.25};
  ASSERT_EQ(window.size(), typed.size());
  for (std::size_t k = 0; k < typed.size(); ++k) EXPECT_NEAR(window[k], typed[k], 0.5) << k;
  EXPECT_EQ(BackgroundMap.MapOriginX + BackgroundMap.MapCoords(1), 2.5);
  EXPECT_EQ(BackgroundMap.MapOriginY + BackgroundMap.MapCoords(2), -3.25);
  EXPECT_NEAR(ModelOrigin.x + SuperblockData.x1, -50.0, 0.5);
  EXPECT_NEAR(ModelOrigin.y + SuperblockData.y1, -60.0, 0.5);
}

// Views keep their places to a centimetre wherever they and the model lie: a window and a section
// line typed at map coordinates after a view near (0, 0), a window typed or read with a grid file
// before a model near (0, 0) that fixes the origin millions of metres away, the reverse, and a
// solution file saved with such a window and read back.
struct ViewCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<double> window;   // as WIND shows it last
  std::vector<double> section;  // as SECT shows it last (none: not asked)
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewsKeepTheirPlaces : public testing::TestWithParam<ViewCase> {};

const std::vector<std::string> kUtmWell = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE",
                                           "UNIF 0.5 0", "RETU", "WELL", "GIVE", "4500000.37 5700000.61 200 0.3",
                                           "RETU", "REFE", "4498000 5700000 32", "RETU", "SOLV"};
const std::vector<std::string> kNearWell = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "PORO 0.25", "RETU", "GIVE",
                                            "UNIF 0.5 0", "RETU", "WELL", "GIVE", "0.37 0.61 200 0.3", "RETU",
                                            "REFE", "-2000 0 32", "RETU", "SOLV"};
const std::vector<std::string> kAfterNearView = {
    "WIND -100 -100 100 100", "WIND 450000.3 5700000.7 450200.3 5700200.7", "SEC",
    "SECT 450010.3 5700100.7 450190.3 5700100.7", "RETU", "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3",
    "RETU", "REFE", "451000 5701000 50", "RETU", "WELL", "GIVE", "450050.3 5700050.7 100 0.2", "RETU", "SOLV"};
const std::vector<std::string> kModelAtMapCoordinates = {
    "AQUI", "PERM 10", "THIC 10", "BASE 0", "PORO 0.3", "RETU", "REFE", "451000 5701000 50", "RETU",
    "WELL", "GIVE", "450050.3 5700050.7 100 0.2", "RETU", "SOLV"};
const std::vector<double> kUtmWindow = {4499500.3, 5699500.7, 4500500.3, 5700500.7};

const std::vector<ViewCase>& ViewCases() {
  static const std::vector<ViewCase> cases = {
      {"typed_after_a_view_near_zero", Join({kAfterNearView, {"WIND", "SEC", "SECT", "RETU"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7},
       {450010.3, 5700100.7, 450190.3, 5700100.7}},
      {"saved_and_read_back", Join({kAfterNearView, {"SAVE", "S", "v.sol", "RESE", "YES", "READ", "S", "v.sol", "WIND"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7}, {}},
      {"typed_before_a_model_near_zero",
       Join({{"WIND 4499500.3 5699500.7 4500500.3 5700500.7"}, kNearWell, {"WIND"}}), kUtmWindow, {}},
      {"read_before_a_model_near_zero",
       Join({kUtmWell, {"WIND 4499500.3 5699500.7 4500500.3 5700500.7", "GRID 10", "SAVE", "G", "utm.grd",
                        "RESE", "YES", "READ", "G", "utm.grd"},
             kNearWell, {"WIND"}}),
       kUtmWindow, {}},
      {"typed_near_zero_before_a_model_at_map_coordinates",
       Join({{"WIND -500.3 -500.7 500.3 500.7"}, kUtmWell, {"WIND"}}), {-500.3, -500.7, 500.3, 500.7}, {}},
      // Held from (0, 0), the window's lower edge and the section line 0.1 m from it give one single.
      {"window_then_section_line_sharing_a_single",
       Join({{"WIND -100 -100 100 100", "WIND 450000.3 5700000.7 450200.3 5700200.7", "SEC",
              "SECT 450010.3 5700000.6 450190.3 5700000.6", "RETU"},
             kModelAtMapCoordinates, {"WIND", "SEC", "SECT", "RETU"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7},
       {450010.3, 5700000.6, 450190.3, 5700000.6}},
      {"section_line_then_window_sharing_a_single",
       Join({{"WIND -100 -100 100 100", "SEC", "SECT 450010.3 5700000.6 450190.3 5700000.6", "RETU",
              "WIND 450000.3 5700000.7 450200.3 5700200.7"},
             kModelAtMapCoordinates, {"WIND", "SEC", "SECT", "RETU"}}),
       {450000.3, 5700000.7, 450200.3, 5700200.7},
       {450010.3, 5700000.6, 450190.3, 5700000.6}},
  };
  return cases;
}

TEST_P(ViewsKeepTheirPlaces, ToACentimetre) {
  const ViewCase& c = GetParam();
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const std::vector<std::string> out = testing_support::RunScript(Join({c.lines, {"STOP"}}));
  const auto last = [&out](const std::string& head) {
    const auto it = std::find_if(out.rbegin(), out.rend(), [&head](const std::string& l) { return l.starts_with(head); });
    return it == out.rend() ? std::vector<double>{} : NumbersOf(it->substr(head.size()));
  };
  const std::vector<double> window = last(draw_msg::kWindowIs);
  ASSERT_EQ(window.size(), c.window.size());
  for (std::size_t k = 0; k < window.size(); ++k) EXPECT_NEAR(window[k], c.window[k], 0.01) << k;
  if (c.section.empty()) return;
  const std::vector<double> section = last("RX1S,RY1S,RX2S,RY2S=");
  ASSERT_EQ(section.size(), c.section.size());
  for (std::size_t k = 0; k < section.size(); ++k) EXPECT_NEAR(section[k], c.section[k], 0.01) << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewsKeepTheirPlaces, ::testing::ValuesIn(ViewCases()),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// The window's canvas window, sent before the model through the door the window uses, is a view too:
// the model typed after it fixes the origin and the window comes back where the canvas put it.
TEST(FirstLineTypedViews, TheCanvasWindowKeepsItsPlace) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  const double sent[4] = {449000.25, 5699000.5, 451000.75, 5701000.25};
  SetMapWindow(sent[0], sent[1], sent[2], sent[3]);
  EXPECT_FALSE(ModelOrigin.fixed);
  testing_support::RunScript({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "WELL", "GIVE",
                              "450100.5 5700200.25 100 0.3", "RETU", "STOP"});
  EXPECT_EQ(ModelOrigin.x, 450000.0);
  EXPECT_EQ(ModelOrigin.y, 5700000.0);
  double back[4] = {};
  GetMapWindow(back[0], back[1], back[2], back[3]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(back[k], sent[k]) << k;
}

// Every reply that carries a position gives it absolute: each command below, on a model at its own
// coordinates and shifted off whole kilometres (so that the held positions differ from the model's
// by the part of the shift the origin does not take), prints the same numbers, positions moved by
// exactly the shift. A position printed relative to the origin moves by the shift less the origin.
struct ReplyCase {
  const char* name;
  std::vector<std::string> lines;  // "@x y" marks a position, as in the models above
  std::int32_t positions;          // reply numbers (at least) that are positions
  const char* file = nullptr;      // a text file the commands write: its lines are replies too
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kOneLayer = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU"};

const std::vector<ReplyCase>& ReplyCases() {
  static const std::vector<ReplyCase> cases = {
      {"window_echo", Join({kOneLayer, {"WIND @-1000.5 -999.75 @1000.25 1001", "WIND", "FIT"}}), 8},
      {"map_window",
       Join({kOneLayer,
             {"WIND @-1000.5 -999.75 @1000.25 1001", "MAP", "MAPW", "WIND @-500.5 -400.25 @600 700.5", "MAPW",
              "RETU"}}),
       8},
      {"coinciding_control_points",
       Join({kOneLayer,
             {"WIND @-1000 -1000 @1000 1000", "REFE", "@500 0 30", "RETU", "WELL", "HEAD", "@100.25 100.5 18 0.3",
              "@100.25 100.5 18 0.3", "RETU", "SOLV"}}),
       4},
      {"coinciding_polygon_node",
       Join({kOneLayer, {"POLY", "INPUT SQ", "@0.5 0.25", "@0.5 0.25", "@10 0", "@10 10", "RETU"}}), 2},
      {"superblock_window",
       Join({kOneLayer,
             {"WIND @-1000 -1000 @1000 1000", "REFE", "@500 0 30", "RETU", "WELL", "GIVE", "@100.25 100.5 100 0.3",
              "RETU", "SUPE", "BWIN @-500.5 -500.25 @500 500", "XBOX 5", "RETU", "SOLV", "CHEC", "SUPE", "SUMM", "RETU",
              "RETU"}}),
       6},
      {"layout_export",
       Join({kOneLayer,
             {"WIND @-1000 -1000 @1000 1000", "REFE", "@500 0 30", "RETU", "WELL", "GIVE", "@100.25 100.5 100 0.3",
              "RETU", "LINE", "GIVE", "@-200.5 300.25 @-100 320 0.5", "RETU", "POLY", "INPUT SQ", "@0.5 0.25", "@10 0",
              "@10 10", "RETU", "SOLV", "GRID", "HEAD", "GRID 20", "GRID", "SWRI", "LAYO", "layout.bln", "RETU",
              "RETU"}}),
       6, "layout.bln"},
  };
  return cases;
}

struct Replies {
  std::vector<double> numbers;
  std::vector<std::string> lines;
};

// The numbers of the replies: every line of the transcript that is not a command line, then the
// file's lines.
Replies RunReplies(const ReplyCase& c, Shift s) {
  CloseConsoleUnits();
  testing_support::ResetEngine();
  std::filesystem::remove("layout.bln");
  std::vector<std::string> script;
  for (const std::string& line : c.lines) script.push_back(Shifted(line, s));
  script.push_back("STOP");
  host::Host().console.clear();
  Replies r;
  for (const std::string& line : testing_support::RunScript(script)) {
    if (std::find(script.begin(), script.end(), line) == script.end()) r.lines.push_back(line);
  }
  if (c.file != nullptr) {
    std::ifstream in(c.file);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  }
  for (const std::string& line : r.lines) {
    std::string spaced = line;
    for (char& ch : spaced) {
      if (ch == '=' || ch == '(' || ch == ')' || ch == ',') ch = ' ';
    }
    for (double v : NumbersOf(spaced)) r.numbers.push_back(v);
  }
  return r;
}

class ReplyPositions : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyPositions, PrintedPositionsMoveByExactlyTheShift) {
  const ReplyCase& c = GetParam();
  const Replies at = RunReplies(c, {0.0, 0.0});
  for (const Shift& base : kMapShifts) {
    const Shift s = {base.x + 123.25, base.y + 456.5};
    SCOPED_TRACE(std::string(c.name) + " shifted by " + Number(s.x) + ", " + Number(s.y));
    const Replies shifted = RunReplies(c, s);
    ASSERT_EQ(shifted.numbers.size(), at.numbers.size())
        << testing::PrintToString(at.lines) << "\n" << testing::PrintToString(shifted.lines);
    std::int32_t positions = 0;
    for (std::size_t i = 0; i < at.numbers.size(); ++i) {
      const double a = at.numbers[i], b = shifted.numbers[i];
      // The listing at the origin shows a position with as few as four digits.
      const double position = 0.01 + 1e-3 * std::fabs(a);
      const bool moved = std::fabs(b - a - s.x) <= position || std::fabs(b - a - s.y) <= position;
      positions += moved ? 1 : 0;
      EXPECT_TRUE(moved || a == b || std::fabs(b - a) <= 1e-3 + 1e-4 * std::fabs(a))
          << "number " << i << ": " << b << " against " << a;
    }
    EXPECT_GE(positions, c.positions);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ReplyPositions, ::testing::ValuesIn(ReplyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// A section view's window is (distance along the section, exaggerated elevation): WIND in the
// section menu takes it as typed at map coordinates too, while the section's ends are positions.
TEST(ShiftDifferentialSection, TheSectionWindowIsNotAPosition) {
  for (const Shift& s : kMapShifts) {
    SCOPED_TRACE(Number(s.x) + ", " + Number(s.y));
    CloseConsoleUnits();
    testing_support::ResetEngine();
    const std::vector<std::string> out = testing_support::RunScript(
        {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", Shifted("@300 0 30", s),
         "RETU", "SOLV", "SEC", Shifted("SECT @-100 0 @100 0", s), "WIND -10 -10 10 10", "WIND", "RETU", "STOP"});
    const auto shown = std::find_if(out.rbegin(), out.rend(),
                                    [](const std::string& l) { return l.rfind(draw_msg::kWindowIs, 0) == 0; });
    ASSERT_NE(shown, out.rend());
    EXPECT_EQ(NumbersOf(shown->substr(std::string(draw_msg::kWindowIs).size())),
              (std::vector<double>{-10.0, -10.0, 10.0, 10.0}));
  }
}

}  // namespace shift_differential_test
}  // namespace engine
