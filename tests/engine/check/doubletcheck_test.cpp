// DBCHECK on doublets stored directly: the entry layer, ordinals within the layer, the range rules,
// CONT without a range, TEST within and beyond the coefficients, the DRY lines without the fatal
// conversion, and CHECK CONTROL after a restricted CONT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/reference.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace doubletcheck_test {

using check_testing::SetLayer;
using check_testing::Transcript;
using Cd = std::complex<double>;

// Two layers (k 10, H 20, base 0 and -25; constant 4000: head 30 in layer 1); doublets 1 and 3 in
// layer 1, 2 in layer 2, each of order 2 with 2 control points, equal sides of the layer.
void Model() {
  SetLayer(1, 10.0, 20.0, 0.0);
  SetLayer(2, 10.0, 20.0, -25.0);
  RefPoints.constant(1) = 4000.0f;
  RefPoints.constant(2) = 4000.0f;
  DbReset();
  DbAddSide(Cd(0, 0), Cd(4, 0), 1, 2, 1, 2);
  DbAddSide(Cd(0, 10), Cd(4, 10), 2, 2, 1, 2);
  DbAddSide(Cd(10, 0), Cd(10, 6), 1, 2, 1, 2);
  DbPrepare();
  DbCountPerLayer();
}

std::vector<std::string> RunDb(std::vector<std::string> lines) {
  lines.push_back("RETU");
  return Transcript(lines, [] { DBCHECK(); });
}

TEST(DoubletCheck, OrdinalsCountTheDoubletsOfTheLayerFromTheLowestLayer) {
  Model();
  const auto out = RunDb({"NODE", "CONT", "LAYE 1", "RANG 2", "NODE", "PROP", "RANG 0 9", "RANG 5 2", "NODE", "SUMM"});
  const std::vector<std::string> expected = {
      "NODE",
      "E:+++YOU MUST SET THE RANGE FIRST+++",
      "CONT",
      "E:+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++",
      "LAYE 1",
      "RANG 2",
      "NODE",
      "start node:  1.00000E+01  0.00000E+00 end node:  1.00000E+01  6.00000E+00",
      "PROP",
      "k+,h+,b+:   1.00000E+01  2.00000E+01  0.00000E+00",
      "k-,h-,b-:   1.00000E+01  2.00000E+01  0.00000E+00",
      "aq-jump :   0.00000E+00",
      "RANG 0 9",
      "E:+++END ADDRESS OUT OF RANGE, THERE ARE      2 SUCH DOMAINS+++",
      "RANG 5 2",
      "E:+++START ADDRESS OUT OF RANGE, THERE ARE      2 SUCH DOMAINS+++",
      "NODE",
      "SUMM",
      "DOUBLET SUMMARY:",
      "TOTAL NUMBER OF ELEMENTS :      3",
      "NUMBER OF ELEMENTS IN LAYER    1 EQUALS      2",
      "NUMBER OF ELEMENTS IN LAYER    2 EQUALS      1",
      "RETU"};
  EXPECT_EQ(out, expected);
}

TEST(DoubletCheck, TestSetsACoefficientThroughAllDoubletsAndRefusesOthers) {
  Model();
  // TEST 2 without a value repeats the last one (the missing word is reported at the next turn).
  const auto out = RunDb({"TEST 1 2.5", "TEST 2", "TEST 19 1", "TEST 0 1"});
  EXPECT_EQ(DoubletData.dbStrength(1)(1), 2.5);
  EXPECT_EQ(DoubletData.dbStrength(1)(2), 2.5);
  EXPECT_EQ(DoubletData.dbStrength(3)(1), 0.0);
  // mu = 2.5 T0 + 2.5 T1 along doublet 1, and the field follows (its series are renewed).
  EXPECT_DOUBLE_EQ(DbJump(1, Cd(4, 0)), 5.0);
  EXPECT_NEAR(DbOmegaOne(1, Cd(3, 1e-9)).real(), 3.75 / 2.0, 1e-6);
  int refused = 0;
  for (const auto& l : out) refused += l == "E:+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++" ? 1 : 0;
  EXPECT_EQ(refused, 3);
}

TEST(DoubletCheck, DryControlPointsAreListedWithoutTheirConversion) {
  // No reference constant: potential 0 on both sides; the plus side without conductivity, whose
  // head conversion would otherwise stop the program.
  SetLayer(1, 10.0, 20.0, 0.0);
  DbReset();
  DbAddSide(Cd(0, 0), Cd(4, 0), 1, 1, 1, 1);
  DbPrepare();
  DoubletData.dbKLeft(1) = 0.0;
  const auto out = RunDb({"RANG 1", "CONT"});
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[2], "DRY:X,Y,HEAD+,BASE+  2.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00");
  EXPECT_EQ(out[3], "        POT+ ,HEAD-  0.00000E+00  0.00000E+00");
  // With water on both sides the side without conductivity takes its base as head: no line, and
  // neither the report nor the equations' check stop the program.
  RefPoints.constant(1) = 4000.0f;
  EXPECT_EQ(RunDb({"CONT"}), (std::vector<std::string>{"CONT", "RETU"}));
  // Wet on both sides, one without conductivity: no head there to meet, no error.
  Lf ok = kFalse;
  DbCheckAccuracy(ok, 0.05);
  EXPECT_TRUE(IsTrue(ok));
}

TEST(DoubletCheck, CheckControlReportsEveryDoubletAfterARestrictedCont) {
  Model();
  const auto restricted = RunDb({"LAYE 1", "RANG 2", "CONT"});
  int heads = 0;
  for (const auto& l : restricted) heads += l.rfind("X,Y,HEAD+,HEAD-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(heads, 2);
  const auto all = Transcript({}, [] { DoubletControl(0); });
  EXPECT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0], "X,Y,HEAD+,HEAD-     5.85786E-01  0.00000E+00  3.00000E+01  3.00000E+01");
  // Any other mode repeats the previous choice.
  EXPECT_EQ(Transcript({}, [] { DoubletControl(1); }).size(), 6u);
}

}  // namespace doubletcheck_test
}  // namespace engine
