// SD/CUREL-CHECK and the curvilinear reports: the control report of given-discharge strings meets
// their discharges; the probe's potential and discharge agree with the field and with each other;
// RANG and LAYE with their messages and range rules; the strength edits and their refusals; the
// summary; the control report's modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/check/check.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/readers.hpp"
#include "tests/engine/check/support.hpp"
#include "tests/engine/curvilinear/support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace curvilinearcheck_test {

using check_testing::Transcript;
using Cd = std::complex<double>;

// Layer 1 with a reference point; an open string with a curved element and a tip, a closed string
// of two curved elements; given discharges on both (order 0), a multi-resistance string on the
// open one. Then the lines.
std::vector<std::string> Session(const std::vector<std::string>& lines) {
  std::vector<std::string> all = {
      "aquifer", "perm 10", "thick 20", "base 0",  "retu", "refe",  "200 300 30", "retu", "string", "inpu river",
      "cu",      "0 0",     "10 2",     "20 0",    "t",    "30 0",  "ret",        "clos", "inpu lake", "cu",
      "100 0",   "0 50",    "-100 0",   "cu",      "0 -50", "100 0", "ret",   "retu", "cure",  "dof 0",
      "over 1",  "stri river", "give",  "boun",    "0 0 0.4 1", "30 0 0.8 1", "ret", "mres", "boun",
      "5 0 5 6 9 11 3", "ret", "stri lake", "give", "boun", "100 0 0.2 2", "ret", "retu"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.push_back("stop");
  host::Host().console.clear();
  return testing_support::RunScript(all);
}

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// The lines after each line equal to title up to the next line that does not start with a number.
std::vector<std::vector<double>> Rows(const std::vector<std::string>& out, const std::string& title) {
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] != title) continue;
    for (std::size_t j = i + 3; j < out.size(); ++j) {
      const auto v = Numbers(out[j]);
      if (v.empty() || out[j].substr(0, 4).find_first_not_of(' ') == std::string::npos) break;
      rows.push_back(v);
    }
  }
  return rows;
}

TEST(CurelControl, GivenDischargesAreMetAtEveryControlPoint) {
  const auto out = Session({"chec", "cont", "retu"});
  const auto rows = Rows(out, curvilinearcheck_msg::kControlTitle[kCuGiven - 1]);
  // River (a curved element and a tip): the middles and the joined node; lake (two arcs, closed):
  // its two nodes and two middles. The offset points see a sharp change of direction at a node.
  ASSERT_EQ(rows.size(), 7u);
  int middles = 0;
  for (const auto& v : rows) {
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[3], v[4], 0.25 * std::fabs(v[3])) << v[1] << " " << v[2];
    middles += std::fabs(v[3] - v[4]) < 3e-3 * std::fabs(v[3]) ? 1 : 0;
  }
  EXPECT_EQ(middles, 4);
  // The multi-resistance string is reported under its own title, one line per control point.
  EXPECT_EQ(testing_support::CountLines(out, curvilinearcheck_msg::kControlTitle[kCuMultiResistance - 1]), 1);
}

// The probe at z: its potential and discharge are those of the layer's strings (rounded to single
// precision), its discharge is minus the derivative of its potential, and each string writes a tip
// block for each tip and an element block for each other element.
TEST(CurelProbe, ValuesAgreeWithTheFieldAndEachOther) {
  const Cd z(25.0, 1.5);
  const auto out = Session({"chec", "cure", "rang give 1 2", "func 25 1.5", "retu", "retu"});
  Cd omega, w;
  CuPotential(omega, 1, z);
  CuDischarge(w, 1, z);
  std::vector<Cd> potentials, discharges;
  int tips = 0, elements = 0;
  for (const std::string& line : out) {
    auto pair = [&](std::size_t at) {
      const auto v = Numbers(line.substr(at));
      return Cd(v.at(0), v.at(1));
    };
    if (line.rfind(curvilinearcheck_msg::kPotential, 0) == 0) potentials.push_back(pair(20));
    if (line.rfind(curvilinearcheck_msg::kDischarge, 0) == 0) discharges.push_back(pair(20));
    if (line.rfind(curvilinearcheck_msg::kChi, 0) == 0) ++tips;
    if (line.rfind(curvilinearcheck_msg::kBigGProbe, 0) == 0) ++elements;
  }
  EXPECT_EQ(tips, 1);
  EXPECT_EQ(elements, 3);
  ASSERT_EQ(potentials.size(), 2u);
  ASSERT_EQ(discharges.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(potentials[i].real(), omega.real(), 1e-4 * std::abs(omega));
    EXPECT_NEAR(potentials[i].imag(), omega.imag(), 1e-4 * std::abs(omega));
    EXPECT_NEAR(std::abs(discharges[i] - w), 0.0, 1e-4 * std::abs(w));
  }
  // W = -dOmega/dz by central differences.
  const double h = 1e-4;
  Cd a, b;
  CuPotential(a, 1, z + h);
  CuPotential(b, 1, z - h);
  EXPECT_NEAR(std::abs(w + (a - b) / (2.0 * h)), 0.0, 1e-5 * (1.0 + std::abs(w)));
}

// Bookkeeping-only strings for the range rules: leaky walls in layers 1 and 2, drains in layer 1.
class CurelRange : public cu_testing::CurvilinearTest {
 protected:
  void SetUp() override {
    CurvilinearTest::SetUp();
    CuReset();
    check_testing::SetLayer(1, 10.0, 20.0, 0.0);
    check_testing::SetLayer(2, 10.0, 20.0, -30.0);
    check_testing::SetLayer(3, 10.0, 20.0, -60.0);
  }
  static void Strings(std::int32_t layer, std::int32_t type, int count) {
    cu_testing::StringShape shape;
    shape.layer = layer;
    shape.type = type;
    shape.bc = 0;
    shape.cp = 0;  // the control report writes the headers alone
    for (int i = 0; i < count; ++i) cu_testing::AppendString(shape);
  }
};

std::string Count6(const char* head, int n) { return std::string("E:") + head + FmtI(n, 6) + " SUCH STRINGS+++"; }

TEST_F(CurelRange, RangeMessagesAndSelection) {
  Strings(1, kCuDrain, 3);
  Strings(1, kCuHead, 4);
  struct Case {
    std::string line;
    std::vector<std::string> messages;  // error lines, in order
    Lf set;
    std::int32_t type, first, last;
  };
  const std::string order = "E:+++START ADDRESS    1 MUST BE LESS OR EQUAL TO END ADDRESS    0+++";
  const Case cases[] = {
      {"rang head 2", {}, kTrue, kCuHead, 2, 2},
      {"rang head 2 4", {}, kTrue, kCuHead, 2, 4},
      {"rang head 0", {order}, kFalse, kCuHead, 1, 0},
      {"rang drai 5",
       {Count6(check_msg::kStartAddress, 3), Count6(check_msg::kEndAddress, 3)},
       kFalse, kCuDrain, 5, 5},
      {"rang drai 2 7", {Count6(check_msg::kEndAddress, 3)}, kFalse, kCuDrain, 2, 7},
      {"rang xyz 1", {std::string("E:") + curvilinearcheck_msg::kIllegalCommand}, kTrue, kCuHead, 2, 3},
      {"rang head", {std::string("E:") + curvilinearcheck_msg::kIllegalParameters}, kTrue, kCuHead, 2, 3},
      {"rang head 1 x", {std::string("E:") + curvilinearcheck_msg::kIllegalCommand}, kTrue, kCuHead, 2, 3},
  };
  for (const Case& c : cases) {
    // Each case starts from a valid range HEAD 2..3; the failed ones leave it.
    const auto out = Transcript({"rang head 2 3", c.line, "retu"}, SdCheck);
    std::vector<std::string> errors;
    for (const auto& l : out) {
      if (l.rfind("E:", 0) == 0) errors.push_back(l);
    }
    EXPECT_EQ(errors, c.messages) << c.line;
    EXPECT_EQ(SdCheckSelection.type, c.type) << c.line;
    EXPECT_EQ(SdCheckSelection.firstString, c.first) << c.line;
    EXPECT_EQ(SdCheckSelection.lastString, c.last) << c.line;
    // The set value shows in CONT: unset, its message at once.
    const auto cont = Transcript({"cont", "retu"}, SdCheck);
    const bool refused = testing_support::CountLines(
                             cont, std::string("E:") + check_msg::kRangeFirstForCommand) == 1;
    EXPECT_EQ(refused, !IsTrue(c.set)) << c.line;
  }
}

TEST_F(CurelRange, LayerFitsTheRangeAndListingsNeedIt) {
  Strings(1, kCuLeaky, 3);
  Strings(2, kCuLeaky, 1);
  auto out = Transcript({"rang leak 1 3", "laye 2", "retu"}, SdCheck);
  EXPECT_EQ(SdCheckSelection.layer, 2);
  EXPECT_EQ(SdCheckSelection.firstString, 1);
  EXPECT_EQ(SdCheckSelection.lastString, 1);
  out = Transcript({"cont", "retu"}, SdCheck);  // the next visit starts at the active layer, range set
  EXPECT_EQ(testing_support::CountLines(out, std::string("E:") + check_msg::kRangeFirstForCommand), 0);
  EXPECT_EQ(SdCheckSelection.layer, 1);

  // No leaky wall in layer 3: the range is no longer set; a listing's notice opens the next turn.
  out = Transcript({"rang leak 2 3", "laye 3", "node", "lamb", "cont", "retu"}, SdCheck);
  EXPECT_EQ(SdCheckSelection.firstString, 0);
  EXPECT_EQ(SdCheckSelection.lastString, 0);
  EXPECT_EQ(testing_support::CountLines(out, std::string("E:") + check_msg::kRangeFirst), 2);
  EXPECT_EQ(testing_support::CountLines(out, std::string("E:") + check_msg::kRangeFirstForCommand), 1);

  // The module's reset leaves the range set but selecting nothing: COEF writes its total line only.
  Transcript({"rang leak 1", "retu"}, SdCheck);
  CuReset();
  out = Transcript({"node", "coef", "retu"}, SdCheck);
  std::vector<std::string> listed;
  for (const auto& l : out) {
    if (l != "node" && l != "coef" && l != "retu" && l.find('<') == std::string::npos) listed.push_back(l);
  }
  EXPECT_EQ(listed, std::vector<std::string>{std::string(curvilinearcheck_msg::kCoefTotals) + FmtI(0, 6) + FmtI(0, 6)});
}

// The strength edits on the first string of the range: the field follows an edit by the unit
// functions of what changed; bad numbers are refused and change nothing.
TEST(CurelStrengths, EditsChangeTheFieldAndBadNumbersAreRefused) {
  const Cd z(15.0, 6.0);
  const auto out = Session({"chec", "cure", "rang give 1", "stre", "stre ente 2 5.0", "stre ente 9 1",
                            "stre ente 0 1", "stre ente", "stre tcoe 1 1 0.5", "stre ente 2 x", "stre qent y",
                            "stre xyz", "retu", "retu"});
  EXPECT_EQ(testing_support::CountLines(out, curvilinearcheck_msg::kIllegalParameters), 6);
  EXPECT_EQ(testing_support::CountLines(out, curvilinearcheck_msg::kIllegalCommand), 1);
  EXPECT_EQ(testing_support::CountLines(out, curvilinearcheck_msg::kStrengthColumns), 2);  // STRE and the edit

  // The strengths of node 2 before the edit, as listed.
  const std::string node2 = curvilinearcheck_msg::kStrengthNode + FmtI(2, 4);
  std::vector<double> old;
  for (const auto& l : out) {
    if (l.rfind(node2, 0) == 0 && old.empty()) old = Numbers(l.substr(node2.size()));
  }
  ASSERT_EQ(old.size(), 2u);
  const std::int32_t s = CuGetTypeString(1, 1, kCuGiven), p = CuGetFirstElement(s) + 1;
  EXPECT_EQ(CuGetStrength(1, p), 5.0);
  EXPECT_EQ(CuGetStrength(2, p), 5.0);
  Cd after, before, unit1, unit2;
  CuPotentialGiven(after, 1, z);
  CuPutStrength(1, p, old[0]);
  CuPutStrength(2, p, old[1]);
  CuFarField(s);
  CuPotentialGiven(before, 1, z);
  CuNodePotential(unit1, z, p, 1, kFalse);
  CuNodePotential(unit2, z, p, 2, kFalse);
  const Cd expected = (5.0 - old[0]) * unit1 + (5.0 - old[1]) * unit2;
  EXPECT_GT(std::abs(expected), 1e-3);
  EXPECT_NEAR(std::abs(after - before - expected), 0.0, 1e-6 * (1.0 + std::abs(after)));
}

TEST(CurelStrengths, ValueVariableAndListing) {
  const auto out = Session({"chec", "cure", "rang give 1", "stre ente 2 1.5 2.5", "stre ente 3",
                            "stre qent 7", "stre qent", "retu", "retu"});
  const std::int32_t s = CuGetTypeString(1, 1, kCuGiven), f = CuGetFirstElement(s);
  EXPECT_EQ(CuGetStrength(1, f + 1), 1.5);
  EXPECT_EQ(CuGetStrength(2, f + 1), 2.5);
  // ENTE without values takes the value read last for both strengths.
  EXPECT_EQ(CuGetStrength(1, f + 2), 2.5);
  EXPECT_EQ(CuGetStrength(2, f + 2), 2.5);
  EXPECT_EQ(CuGetTotalDischarge(s), 7.0);
  // Each edit lists the range: the open string's tips show the sink strength alone.
  EXPECT_EQ(testing_support::CountLines(out, curvilinearcheck_msg::kStrengthColumns), 4);
  int tipLines = 0;
  for (const auto& l : out) {
    if ((l.rfind(curvilinearcheck_msg::kStrengthStart, 0) == 0 || l.rfind(curvilinearcheck_msg::kStrengthEnd, 0) == 0) &&
        l.substr(12, 23).find_first_not_of(' ') == std::string::npos) {
      ++tipLines;
    }
  }
  EXPECT_EQ(tipLines, 4);  // the start node is no tip; the end node of the tip is, in each of 4 listings
}

TEST(CurelSummary, CountsPerLayerInUse) {
  // No strings: the total line only.
  auto out = Transcript({"summ", "retu"}, [] { CuReset(); SdCheck(); });
  EXPECT_EQ(testing_support::CountLines(out, std::string(curvilinearcheck_msg::kTotal) + FmtI(0, 3)), 1);
  EXPECT_EQ(testing_support::CountLines(out, std::string(curvilinearcheck_msg::kLayer) + FmtI(1, 4)), 0);

  out = Session({"chec", "summ", "retu"});
  const std::string total = std::string(curvilinearcheck_msg::kTotal) + FmtI(3, 3);
  ASSERT_EQ(testing_support::CountLines(out, total), 1);
  std::size_t at = 0;
  while (out[at] != total) ++at;
  EXPECT_EQ(out[at + 1], std::string(curvilinearcheck_msg::kLayer) + FmtI(1, 4));
  for (int T = 1; T <= kCuTypes; ++T) {
    const int n = T == kCuGiven ? 2 : T == kCuMultiResistance ? 1 : 0;
    EXPECT_EQ(out[at + 1 + T], std::string(curvilinearcheck_msg::kTypeCount[T - 1]) + FmtI(n, 3));
  }
}

TEST(CurelControl, ModesSelectAndRepeat) {
  const std::string title = curvilinearcheck_msg::kControlTitle[kCuGiven - 1];
  const std::string mres = curvilinearcheck_msg::kControlTitle[kCuMultiResistance - 1];
  auto out = Session({"chec", "cure", "rang give 2", "cont", "retu", "retu"});
  EXPECT_EQ(testing_support::CountLines(out, title), 1);
  EXPECT_EQ(testing_support::CountLines(out, mres), 0);
  host::Host().exitRequested = false;
  host::Host().inputExhausted = false;
  host::Host().console.clear();
  SdControl(5);  // repeats the range
  auto again = testing_support::ConsoleTexts();
  EXPECT_EQ(testing_support::CountLines(again, title), 1);
  EXPECT_EQ(testing_support::CountLines(again, "LAYER  1 STRING #   2 KEY lake"), 1);
  host::Host().console.clear();
  SdControl(0);
  again = testing_support::ConsoleTexts();
  EXPECT_EQ(testing_support::CountLines(again, title), 2);
  EXPECT_EQ(testing_support::CountLines(again, mres), 1);
}

}  // namespace curvilinearcheck_test
}  // namespace engine

namespace engine {
namespace curvilinearcheck_test {

// Solved models in uniform flow with a reference head of 30: the control report shows each
// condition met at every control point. The strings are open (the STRING menu keeps OPEN/CLOS).
std::vector<std::string> Solved(const std::vector<std::string>& strings, const std::vector<std::string>& data) {
  std::vector<std::string> all = {"aquifer", "perm 10", "thick 20", "base 0", "retu", "give", "unif 1 0",
                                  "retu",    "refe",    "0 300 30", "retu",   "string", "open"};
  all.insert(all.end(), strings.begin(), strings.end());
  all.insert(all.end(), {"retu", "cure"});
  all.insert(all.end(), data.begin(), data.end());
  all.insert(all.end(), {"retu", "solv", "chec", "cont", "retu", "stop"});
  host::Host().console.clear();
  return testing_support::RunScript(all);
}

TEST(CurelControl, SolvedHeadStringMeetsItsHeads) {
  const auto out = Solved({"inpu creek", "cu", "0 0", "25 5", "50 0", "cu", "75 -5", "100 0", "ret"},
                          {"dof 5", "over 2", "stri creek", "head", "boun", "0 0 25 1", "100 0 24 1", "ret"});
  const auto rows = Rows(out, curvilinearcheck_msg::kControlTitle[kCuHead - 1]);
  ASSERT_EQ(rows.size(), 30u);  // the control points of both elements
  for (const auto& v : rows) {
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[3], 25.0 - v[1] / 100.0, 0.02);  // interpolated along the string
    EXPECT_NEAR(v[4], v[3], 0.01) << v[1];
  }
}

TEST(CurelControl, SolvedResistanceStringsMeetTheirLeakage) {
  const auto out = Solved({"inpu ditch", "cu", "0 0", "25 5", "50 0", "ret", "inpu canal", "cu", "0 -40", "50 -45",
                           "100 -40", "ret"},
                          {"dof 4", "over 2", "stri ditch", "resi", "boun", "0 0 2 24 2", "50 0 2 23 2", "ret",
                           "stri canal", "mres", "boun", "0 -40 2 50 24.5 24 2", "100 -40 2 50 24.5 23 2", "ret"});
  for (const std::int32_t type : {kCuResistance, kCuMultiResistance}) {
    const auto rows = Rows(out, curvilinearcheck_msg::kControlTitle[type - 1]);
    ASSERT_EQ(rows.size(), 14u) << type;
    for (const auto& v : rows) {
      ASSERT_EQ(v.size(), 6u);
      // The leakage the condition asks for, (head - specified head)/c, is the string's own.
      EXPECT_GT(v[4], 0.0);
      EXPECT_NEAR(v[3], v[4], 1e-4 * v[4]) << type << " " << v[1];
      EXPECT_NEAR(v[5], v[4], 1e-3 * v[4]) << type << " " << v[1];
    }
  }
  // The canal's computed heads lie above its separating head: resistance 2 (50) holds, so its
  // leakage is about (29 - 24)/50, not (29 - 24)/2.
  const auto canal = Rows(out, curvilinearcheck_msg::kControlTitle[kCuMultiResistance - 1]);
  EXPECT_LT(canal.front()[4], 0.2);
}

// A width of 0 at a resistance string's control point (a solution file may hold one; the menu
// refuses it) has no leakage: the control report says so for that point and goes on.
TEST(CurelControl, AZeroWidthIsReportedNotEndingTheProgram) {
  Solved({"inpu ditch", "cu", "0 0", "25 5", "50 0", "ret"},
         {"dof 4", "over 2", "stri ditch", "resi", "boun", "0 0 2 24 2", "50 0 2 23 2", "ret"});
  ASSERT_EQ(CuGetNumStrings(), 1);
  CuPutCpWidth(CuGetFirstCp(1) + 2, 0.0);
  host::Host().console.clear();
  const auto out = testing_support::RunScript({"chec", "cont", "retu", "stop"});
  ASSERT_EQ(testing_support::CountLines(out, curvilinear_msg::kWidth), 1);
  // The two points before it are reported, then the rest after the message.
  EXPECT_EQ(Rows(out, curvilinearcheck_msg::kControlTitle[kCuResistance - 1]).size(), 2u);
  const auto at = std::find(out.begin(), out.end(), curvilinear_msg::kWidth);
  ASSERT_LT(at + 1, out.end());
  EXPECT_EQ(Numbers(*(at + 1)).size(), 6u);
  EXPECT_EQ(out.back(), "stop");
}

}  // namespace curvilinearcheck_test
}  // namespace engine
