// VAREL-CHECK on varels entered by the VAREL menu: summary, range rules and their messages,
// listings, the control report's sections and selection, the checked side and polygon numbers of
// the diagnostics, and the leaky strip test against its closed form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/headleak.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/engine/check/support.hpp"
#include "tests/engine/varel/support.hpp"

namespace engine {
namespace varelcheck_test {

using check_testing::SetLayer;
using check_testing::Transcript;
using varel_testing::Square;
using varel_testing::Varel;
using Cd = std::complex<double>;

// Layer 1 (k 10, H 20, base 0, constant 4000: head 30). Square /sq: three given varels on the top;
// square /b: two resistance varels on the bottom (heads 28 and 33); square /c: one given-constant
// varel on the top.
class VarelCheckTest : public varel_testing::VarelTest {
 protected:
  // The squares are numbered in the order they are made: /sq is polygon 1, /b is 2 and /c is 3.
  // The tests use these numbers in CDIS and find them in the POLY and PLEA output, so another
  // square has to go after these. The layer's head of 30 is the confined one: 10 * 20 * 30 - 10 *
  // 20 * 20 / 2 = 4000.
  void SetUp() override {
    VarelTest::SetUp();
    SetLayer(1, 10.0, 20.0, 0.0);
    RefPoints.constant(1) = 4000.0f;
    Square(0, 0, 10, "/sq");
    Square(20, 0, 10, "/b");
    Square(40, 0, 10, "/c");
    // The words set a state for the point lines after them: kind, polygon and side hold until the
    // next word changes them. A resistance line reads x, y, resistance, head, thickness, so r1 has
    // 100, 28 and 3. The third given varel has no label, and the listings then end after its
    // numbers. A fatal failure here keeps the test body from running on a half-built model.
    ASSERT_TRUE(Varel({"poly /sq", "give", "1 1 0.1 [g1]", "2 2 0.2 [g2]", "3 3 0.3", "bott", "poly /b", "resi",
                       "21 1 100 28 3 [r1]", "22 2 50 33 3 [r2]", "top", "give cons poly", "/c 45 5 0.5 [k]"})
                    .empty());
    // The second argument is the side, 1 for the top and 2 for the bottom. Varels are counted
    // separately for each layer, side and kind, and the addresses given to RANG follow that count.
    ASSERT_EQ(MlNumGivenAt(1, 1), 3);
    ASSERT_EQ(MlNumResistanceAt(1, 2), 2);
    ASSERT_EQ(MlNumConstAt(1, 1), 1);
  }
};

// Takes the lines by value so that it can append the RETU that ends the menu loop; this is why
// each expected transcript closes with RETU. The tests compare the whole transcript, so an extra
// or missing message fails them as much as a wrong number does.
std::vector<std::string> RunCheck(std::vector<std::string> lines) {
  lines.push_back("RETU");
  return Transcript(lines, [] { VarelCheck(); });
}

// The total of 6 is the sum of the three kind lines, 1 + 3 + 2. Kinds without a varel, such as
// leaky ones, get no line.
TEST_F(VarelCheckTest, SummaryCountsPerLayerSideAndKind) {
  const auto out = RunCheck({"SUMM"});
  const std::vector<std::string> expected = {
      "SUMM",
      "VAREL SUMMARY",
      "TOTAL NUMBER OF VAREL ELEMENTS                              :   6",
      "TOTAL NUMBER OF POLYGONS                                     :   3",
      "  IN LAYER    1 WITH GIVEN CONSTANT INFILTRATION   AT TOP    :   1",
      "  IN LAYER    1 WITH GIVEN INFILTRATION SPECIFIED  AT TOP    :   3",
      "  IN LAYER    1 WITH RESISTIVITY SPECIFIED AT BOTTOM         :   2",
      "MAXIMUM NUMBER OF VAREL ELEMENTS                            :2000",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST_F(VarelCheckTest, RangeMessagesClampsAndNotices) {
  // The second layer is there so that LAYE 2 has a layer to go to; it holds no varels.
  SetLayer(2, 10.0, 20.0, -30.0);
  // The order matters, as each BASI shows the range the commands before it left behind. RANG GIVE
  // 5 gives one address, which serves as start and end: both are above 3, both are reported and
  // both are brought down to 3, so BASI then lists varel 3 alone. RANG CONS 1 is itself accepted;
  // the refusals come from CONT and BASI.
  const auto out = RunCheck({"CONT", "DISC", "BVAL", "RANG GIVE 5", "BASI", "RANG LEAK 1", "BASI", "RANG GIVE 0 2", "BASI",
                        "RANG CONS 1", "CONT", "BASI", "RANG GIVE 2 3", "LAYE 2", "BASI"});
  const std::vector<std::string> expected = {
      "CONT",
      "E:+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++",
      "DISC",
      "E:+++YOU MUST SET THE RANGE FIRST+++",
      "BVAL",
      "RANG GIVE 5",
      "E:+++START ADDRESS OUT OF RANGE, THERE ARE      3 SUCH VARELS+++",
      "E:+++END ADDRESS OUT OF RANGE, THERE ARE      3 SUCH VARELS+++",
      "BASI",
      "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1",
      "NR    3 X,Y   3.00000E+00  3.00000E+00",
      // No leaky varels: the range stays GIVE 3 3.
      "RANG LEAK 1",
      "E:+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH VARELS+++",
      "BASI",
      "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1",
      "NR    3 X,Y   3.00000E+00  3.00000E+00",
      // A start below 1 is raised to 1.
      "RANG GIVE 0 2",
      "BASI",
      "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1",
      "NR    1 X,Y   1.00000E+00  1.00000E+00 [g1]",
      "NR    2 X,Y   2.00000E+00  2.00000E+00 [g2]",
      "RANG CONS 1",
      "CONT",
      "E:+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++",
      "BASI",
      "E:+++THIS COMMAND DOES NOT APPLY TO TYPE -CONSTANT-+++",
      // Layer 2 holds no given varels: the range is dropped.
      "RANG GIVE 2 3",
      "LAYE 2",
      "BASI",
      "E:+++YOU MUST SET THE RANGE FIRST+++",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST_F(VarelCheckTest, InputValuesAndPolygons) {
  // Addresses start again at 1 for the resistance varels on the bottom, so the same 1 2 now means
  // r1 and r2. Both lie in polygon 2, which POLY lists once.
  const auto out = RunCheck({"RANG GIVE 1 2", "BVAL", "BOTT", "RANG RESI 1 2", "BVAL", "POLY", "TOP"});
  const std::vector<std::string> expected = {
      "RANG GIVE 1 2",
      "BVAL",
      "GIVEN VAREL ELEMENTS ON UPPER BOUNDARY OF LAYER    1",
      "NR,STRENGTH/UNIT AREA    1  1.00000E-01 [g1]",
      "NR,STRENGTH/UNIT AREA    2  2.00000E-01 [g2]",
      "BOTT",
      "RANG RESI 1 2",
      "BVAL",
      "RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER    1",
      "NR,RESIST,HEAD,THICK    1  1.00000E+02  2.80000E+01  3.00000E+00",
      "                         [r1]",
      "NR,RESIST,HEAD,THICK    2  5.00000E+01  3.30000E+01  3.00000E+00",
      "                         [r2]",
      "POLY",
      "POLYGON NUMBER     2; NUMBER OF SIDES     4 STRENGTH   0.00000E+00",
      "NODE NR     1 X   2.00000E+01 Y   0.00000E+00",
      "NODE NR     2 X   3.00000E+01 Y   0.00000E+00",
      "NODE NR     3 X   3.00000E+01 Y   1.00000E+01",
      "NODE NR     4 X   2.00000E+01 Y   1.00000E+01",
      "TOP",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

// On the bottom side FIDIF = given head - head at the point.
TEST_F(VarelCheckTest, ControlReportSectionsAndSelection) {
  // The expected column is computed from the live model, as the given varels shift the head by an
  // amount that is no round figure. Both heads are narrowed before they are subtracted, since
  // subtracting first could change the last printed digit. The field is 13 wide with 5 decimals.
  auto fidif = [](double given, double x, double y) {
    return EScaled(Narrow(given) - Narrow(HeadAtD(1, {x, y})), 13, 5);
  };
  // A single address selects one varel, so r1 must not appear. SetUp gives no solve command, and
  // both leakage columns are still zero.
  const auto out = RunCheck({"BOTT", "RANG RESI 2", "CONT", "TOP"});
  const std::vector<std::string> expected = {
      "BOTT",
      "RANG RESI 2",
      "CONT",
      "CONTROL POINTS FOR VAREL ELEMENTS",
      "RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    1 BOUNDARY= bottom",
      "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK",
      "  2.2000E+01  2.0000E+00" + fidif(33.0, 22, 2) + "  0.00000E+00  0.00000E+00 [r2]",
      "TOP",
      "RETU",
  };
  EXPECT_EQ(out, expected);

  // The CHECK menu's report: every block of every kind, and the transient headers of each layer.
  host::Host().console.clear();
  // Called directly, so the output does not pass through Transcript: the console is cleared
  // beforehand, and trailing blanks are cut here to match the expected strings.
  MlControlReport(0, 0, 0.0f);
  std::vector<std::string> all;
  for (const auto& l : host::Host().console) {
    std::string t = l.text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    all.push_back(t);
  }
  // One title, 2 header lines and 3 rows for the given varels, 2 and 2 for the resistance varels,
  // and two transient headers of 2 lines each: 1 + 5 + 4 + 4 = 14. The indices below rest on this
  // layout, and the given-constant varel adds no line to it.
  ASSERT_EQ(all.size(), 14u);
  EXPECT_EQ(all[1], "GIVEN ELEMENTS  LAYER=    1 BOUNDARY= top");
  EXPECT_EQ(all[2], "   XCONTROL     YCONTROL    GIVEN STR.  COMPUTED STR.");
  // The first 39 characters are three columns of 13: x, y and the given strength. The computed
  // strength after them is not compared.
  EXPECT_EQ(all[3].substr(0, 39), "  1.00000E+00  1.00000E+00  1.00000E-01");
  EXPECT_EQ(all[8], "  2.1000E+01  1.0000E+00" + fidif(28.0, 21, 1) + "  0.00000E+00  0.00000E+00 [r1]");
  // The row above takes its head from this same function, so an error in it could cancel out
  // there; this line ties the head to a figure known independently.
  EXPECT_NEAR(HeadAtD(1, {21, 1}), 30.0, 0.5);  // the reference head, moved a little by the given varels
  EXPECT_EQ(all[10], "TRANSIENT ELEMENTS:  LAYER=    1");
  EXPECT_EQ(all[12], "TRANSIENT ELEMENTS:  LAYER=    1");
  EXPECT_EQ(all[13], "   XCONTROL     YCONTROL   G.EXTR.RATE SPECIFIC YIELD");
}

TEST_F(VarelCheckTest, ContourDischargesAndPolygonNumbers) {
  // Polygon 2 holds only the unsolved resistance varels, hence its zero discharge. FAR writes its
  // heading lines before it refuses the 9, while JUMP and EXAM refuse a side above 4 with nothing
  // written first. The last EXAM is valid and leaves its switch on for the checks below.
  const auto out = RunCheck({"CDIS 4", "CDIS 1 4", "CDIS 3 2", "CDIS 2", "FAR 9 1 1", "JUMP 1 5", "EXAM 1 9 1", "EXAM 2 2 1"});
  const std::vector<std::string> expected = {
      "CDIS 4",
      "E:+++STARTING ADDRESS OUT OF RANGE; THERE ARE ONLY      3 POLYGONS+++",
      "CDIS 1 4",
      "E:+++END ADDRESS OUT OF RANGE; THERE ARE ONLY      3 POLYGONS+++",
      "CDIS 3 2",
      "E:+++END ADDRESS MUST BE LESS THAN STARTING ADDRESS+++",
      "CDIS 2",
      "  POLYGON NR.  DISCHARGE    CUMULATIVE DISCHARGE",
      "     2         0.00000E+00  0.00000E+00",
      "FAR 9 1 1",
      "FAR-FIELD DATA VARELS WITHOUT CONSTANT TERM:",
      "DIMENSIONLESS DISTANCE:   1.20000E+00",
      "NR. OF TERMS:               50",
      "MAXIMUM NUMBER OF TERMS     50",
      "ZMMAX                     1.20000E+00",
      "E:+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++",
      "JUMP 1 5",
      "E:+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++",
      "EXAM 1 9 1",
      "E:+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++",
      "EXAM 2 2 1",
      "RETU",
  };
  EXPECT_EQ(out, expected);
  // The switch outlives the menu: it still acts on potentials evaluated after RETU, until an EXAM
  // line ending in 0 turns it off.
  EXPECT_TRUE(IsTrue(MlExamine.on));
  EXPECT_EQ(MlExamine.index, 2);
  // While on, the given varels' potential is side 2 of the second given varel alone.
  const Cd z(4.0, 6.0);
  const std::int32_t e = GetJmlptrs(2, 1, 1);
  Cd omega, side;
  MlPotentialGivenD(omega, 1, z);
  MlSideKernel(side, z, e, 2, 1);
  // Compared without a tolerance, so the potential has to be exactly this one product, with no
  // other side or varel added to it.
  EXPECT_EQ(omega, EMLGETSTRENGTH(e) * side);
  RunCheck({"EXAM 2 2 0"});
  EXPECT_FALSE(IsTrue(MlExamine.on));
  Cd whole;
  MlPotentialGivenD(whole, 1, z);
  EXPECT_NE(whole, omega);
}

TEST_F(VarelCheckTest, StrengthEditsLeakageAndStrengthListing) {
  // INPU 2 sets the second given varel, while INPU 0 sets the given-constant varel. PLEA has to
  // come after the edits, because its total belongs to the strengths 0.1, 0.7 and 0.3: 31.12 over
  // the 100 of area is 0.311 on average. It is compared to 12 decimals as text, so a small change
  // in the arithmetic shows up here.
  const auto out = RunCheck({"INPU 2 0.7", "INPU 9 1", "INPU 0 0.9", "PLEA", "PLEA /none", "PLEA /sq", "BOTT",
                             "RANG RESI 2", "STRE", "TOP"});
  const std::vector<std::string> expected = {
      "INPU 2 0.7",
      "solving for given varel strengths;      4 equations",
      "   0 ...",
      "INPU 9 1",
      "E:+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++",
      "INPU 0 0.9",
      "solving for given varel strengths;      4 equations",
      "   0 ...",
      "PLEA",
      "E:+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++",
      "PLEA /none",
      "E:+++ILLEGAL COMMAND IN VAREL-CHECK++",
      "PLEA /sq",
      "POLY NR,TOT.LEAK,CUM.LEAK     1  3.112340394193E+01  3.112340394193E+01",
      "BOTT",
      "RANG RESI 2",
      "STRE",
      "RESISTANCE VAREL ELEMENTS ON LOWER BOUNDARY OF LAYER    1",
      "PT NR       2 X,Y   2.20000E+01  2.00000E+00",
      "STRENGTH   0.00000E+00 [r2]",
      "TOP",
      "RETU",
  };
  EXPECT_EQ(out, expected);
  // Exact comparison with double literals: a strength that had passed through single precision
  // would no longer equal 0.7 or 0.9.
  EXPECT_EQ(MlGivenStrength(2), 0.7);
  EXPECT_EQ(EMLGETCONSTSTRENGTH(1), 0.9);
}

// The strip between x = -50 and 50 with heads 12 and 8 at its sides and 10 beyond the resistant
// layer: AHEA gives the side heads at the sides, and with equal heads the potential and head of
// the reference state.
TEST_F(VarelCheckTest, StripTestAgainstItsClosedForm) {
  // A PARA line holds for the queries after it until the next PARA. In the first strip 12 and 8
  // lie equally far from 10, so the middle gives 10, and y = 7 does not matter. In the second
  // nothing drives flow, so leakage and discharge are zero, and the potential is the confined 5 *
  // 20 * 30 - 5 * 20 * 20 / 2 = 2000.
  const auto out = RunCheck({"PARA 100 12 8 10 20 5 4 2", "AHEA -50 0", "AHEA 50 0", "AHEA 0 7", "PARA 100 30 30 30 20 5 4 2",
                        "APOT 13 0", "ALEA 13 0", "ADIS 13 0", "AHEA 13 0"});
  const std::vector<std::string> expected = {
      "PARA 100 12 8 10 20 5 4 2",
      "AHEA -50 0",
      "RX,RY,RHEAD  -5.00000E+01  0.00000E+00  1.20000E+01",
      "AHEA 50 0",
      "RX,RY,RHEAD   5.00000E+01  0.00000E+00  8.00000E+00",
      "AHEA 0 7",
      "RX,RY,RHEAD   0.00000E+00  7.00000E+00  1.00000E+01",
      "PARA 100 30 30 30 20 5 4 2",
      "APOT 13 0",
      "RX,RY,RPOT   1.30000E+01  0.00000E+00  2.00000E+03",
      "ALEA 13 0",
      "RX,RY,RLEAK   1.30000E+01  0.00000E+00  0.00000E+00",
      "ADIS 13 0",
      "RX,RY,RDIS   1.30000E+01  0.00000E+00  0.00000E+00",
      "AHEA 13 0",
      "RX,RY,RHEAD   1.30000E+01  0.00000E+00  3.00000E+01",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

}  // namespace varelcheck_test
}  // namespace engine
