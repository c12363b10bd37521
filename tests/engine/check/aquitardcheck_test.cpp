// The aquitard summary and control report of a small model; every real printed scaled, as in the
// other check reports (5.00000E+01, not 0.50000E+02).
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace aquitardcheck_test {

using Cd = std::complex<double>;

// Two layers; polygon 1 (0..10 square) with resistance points 100 at (2,2) and 300 at (8,2) on the
// top of layer 1; polygon 2 (20..30) with a
// leakage point 40 at (25,25) on separating layer 1.
void SmallModel() {
  // Opens the console units and empties polygons and aquitard points before anything is stored, so
  // polygon numbers start at 1 again and points of an earlier test cannot enter the counts.
  testing_support::OpenConsoleUnits();
  BnReset();
  AtReset();
  testing_support::SetLayer(1, 5.0, 10.0, 0.0, testing_support::LayerMark::kCounted);
  testing_support::SetLayer(2, 5.0, 10.0, -20.0, testing_support::LayerMark::kCounted);
  polytest_support::Store({Cd(0, 0), Cd(10, 0), Cd(10, 10), Cd(0, 10)});
  polytest_support::Store({Cd(20, 20), Cd(30, 20), Cd(30, 30), Cd(20, 30)});
  // The arguments are x, y and the value, with the polygon number sixth and the data kind seventh:
  // 2 for the resistance points, 4 for the leakage point. The eighth flag is set on the first
  // point of the batch only.
  AtPutPoint(2, 2, 100, 1, 1, 1, 2, kTrue, kFalse);
  AtPutPoint(8, 2, 300, 1, 1, 1, 2, kFalse, kFalse);
  AtPutPoint(25, 25, 40, 1, 1, 2, 4, kFalse, kFalse);
  // Closes the batch through the last flag. Its zeros are not stored as a point, for the summary
  // below still counts 3.
  AtPutPoint(0, 0, 0, 0, 0, 0, 2, kFalse, kTrue);
  // Drops whatever the setup wrote, so that a test compares only the lines of the report it calls.
  host::Host().console.clear();
}

// The console lines written (trailing blanks are not kept).
std::vector<std::string> Written() {
  // Copies the lines before clearing the console, so each call returns just what was written since
  // the one before.
  std::vector<std::string> out = testing_support::ConsoleTexts();
  host::Host().console.clear();
  return out;
}

TEST(AquitardControl, GivenAgainstFittedValues) {
  SmallModel();
  // Mode 0 reports every group that holds points and takes no notice of the selection fields. The
  // fit gives back 100 and 300 at their own places although both points share polygon 1, so the
  // last two columns agree.
  AquitardControl(0);
  const std::vector<std::string> expected = {
      "CONTROL POINTS FOR AQUITARD DATA POINTS",
      "RESISTIVITY FOR RESISTANCE ELEMENTS  LAYER=    1 BOUNDARY= TOP",
      "   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.",
      "  2.00000E+00  2.00000E+00  1.00000E+02  1.00000E+02",
      "  8.00000E+00  2.00000E+00  3.00000E+02  3.00000E+02",
      "RESISTIVITY FOR LEAKY ELEMENTS  LAYER=    1 BOUNDARY= BOTTOM",
      "   XCONTROL     YCONTROL    GIVEN RES.  COMPUTED RES.",
      "  2.50000E+01  2.50000E+01  4.00000E+01  4.00000E+01"};
  EXPECT_EQ(Written(), expected);

  // The selection: the resistance points of the top of layer 1 from position 2 on.
  AquitardCheckState.layer = 1;
  // Side 1 is the top, as the group title expected below shows.
  AquitardCheckState.side = 1;
  AquitardCheckState.kind = kAtResistance;
  // The range counts within the selected group, not over all points. Position 2 is the 300 at
  // (8,2), so expected[3], the 100, drops out. The end 5 lies past the group's 2 points and is cut
  // without a message.
  AquitardCheckState.first = 2;
  AquitardCheckState.last = 5;
  AquitardControl(2);
  const std::vector<std::string> selected = {expected[0], expected[1], expected[2], expected[4]};
  EXPECT_EQ(Written(), selected);
  // Another mode repeats the previous one.
  AquitardControl(7);
  EXPECT_EQ(Written(), selected);
  // AquitardCheckState is global and outlives the test, so the mode is left at 2 for whatever runs
  // next.
  AquitardCheckState.mode = 2;

  // No data: nothing at all.
  AtReset();
  // With the points gone even the title line is left out, hence the test for an empty list and not
  // for a lone heading.
  AquitardControl(0);
  EXPECT_TRUE(Written().empty());
}

TEST(AquitardSummary, CapacitiesTotalsAndGroups) {
  SmallModel();
  AquitardSummary();
  // The group lines count data points, not polygons: both resistance points lie in polygon 1, yet
  // the top of layer 1 shows 2. The groups add up to the total, 2 + 1 = 3, and layer 2, which has
  // no points, gets no line. Blanks count in the comparison, and the field of 5000 is one column
  // narrower than the three above it.
  const std::vector<std::string> expected = {
      "MAXIMUM NUMBER OF AQUITARD POINTS          :     1000",
      "MAXIMUM NUMBER OF AQUITARD POLYGONS        :      300",
      "MAXIMUM NUMBER OF SIDES PER POLYGON        :      100",
      "MAXIMUM NUMBER OF THE SUM OF POINTS*VALUES :    5000",
      "AQUITARD SUMMARY",
      "TOTAL NUMBER OF AQUITARD DATA POINTS                         :   3",
      "TOTAL NUMBER OF POLYGONS                                     :   2",
      "  IN LAYER    1 WITH RESISTIVITY FOR RES.ELEMENTS AT TOP     :   2",
      "  IN LAYER    1 WITH RESISTIVITY FOR LEAKY ELEMENTS AT BOTTOM:   1"};
  EXPECT_EQ(Written(), expected);
}

TEST(AquitardCheckMenu, RangeListingsAndSettings) {
  SmallModel();
  // A second batch, opened and closed like the first, adds to the stored points: the top of layer
  // 1 now holds 3.
  AtPutPoint(5, 8, 200, 1, 1, 1, 2, kTrue, kFalse);
  AtPutPoint(0, 0, 0, 0, 0, 0, 2, kFalse, kTrue);
  host::Host().console.clear();
  // The order matters. "cont" comes before a range is set and is refused; "rang rres 1" then fails
  // on the empty bottom. After "top", "rang rres 5 9" gives the range that "stre" and "poly" list.
  const auto& console = testing_support::RunMenu(
      {"cont", "bott", "rang rres 1", "top", "rang rres 5 9", "stre", "poly", "outs", "lkup on", "lkup off", "retu"},
      [] { AquitardCheck(); });
  std::vector<std::string> lines;
  for (const auto& l : console) lines.push_back(l.text);
  using testing_support::CountLines;
  // The bottom holds no resistance point.
  EXPECT_EQ(CountLines(lines, "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"), 1);
  EXPECT_EQ(CountLines(lines, "+++START ADDRESS OUT OF RANGE, THERE ARE      0 SUCH DATA POINTS+++"), 1);
  // Both 5 and 9 lie past the 3 points, so each end is reported and brought back to 3. The
  // listings therefore show the third point, (5,8).
  EXPECT_EQ(CountLines(lines, "+++START ADDRESS OUT OF RANGE, THERE ARE      3 SUCH DATA POINTS+++"), 1);
  EXPECT_EQ(CountLines(lines, "+++END ADDRESS OUT OF RANGE, THERE ARE      3 SUCH DATA POINTS+++"), 1);
  EXPECT_EQ(CountLines(lines, "R-RESISTIVITY DATA POINTS ON UPPER BOUNDARY OF LAYER    1"), 1);
  EXPECT_EQ(CountLines(lines, "  NR      X            Y        STRENGTH     DELTA       LABEL"), 1);
  EXPECT_EQ(CountLines(lines, "   3  5.00000E+00  8.00000E+00  0.00000E+00  0.00000E+00"), 1);
  // The number printed is the point's position in the list, not that of a stored polygon, of which
  // there are just two. The nodes that follow are those of polygon 1, the square the point belongs
  // to.
  EXPECT_EQ(CountLines(lines, "POLYGON NUMBER     3; NUMBER OF SIDES     4 RESISTIVITY   2.00000E+02"), 1);
  EXPECT_EQ(CountLines(lines, "NODE NR     1 X   0.00000E+00 Y   0.00000E+00"), 1);
  EXPECT_EQ(CountLines(lines, "NODE NR     3 X   1.00000E+01 Y   1.00000E+01"), 1);
  // Comes from "outs" without on or off. The refused command leaves the option as it was, which
  // the check of outside below confirms.
  EXPECT_EQ(CountLines(lines, "+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD-CHECK+++"), 1);
  EXPECT_EQ(CountLines(lines, "DATA POINTS FOR LEAKAGE SET TO THE UPPER BOUNDARY OF THE AQUIFER"), 1);
  EXPECT_EQ(CountLines(lines, "DATA POINTS FOR LEAKAGE SET TO THE LOWER BOUNDARY OF THE AQUIFER"), 1);
  EXPECT_FALSE(IsTrue(AquitardCheckState.outside));
  // "lkup off" came last, so the shared menu state ends on the lower boundary.
  EXPECT_FALSE(IsTrue(AquitardMenuState.leakUp));
}

TEST(AquitardControl, OutsideOptionUsesThePointsOwnPolygon) {
  // Polygon 1 (0..10) holds a point at (15, 5) outside it; polygon 2 (12..20) contains that place.
  testing_support::OpenConsoleUnits();
  BnReset();
  AtReset();
  testing_support::SetLayer(1, 5.0, 10.0, 0.0, testing_support::LayerMark::kCounted);
  polytest_support::Store({Cd(0, 0), Cd(10, 0), Cd(10, 10), Cd(0, 10)});
  polytest_support::Store({Cd(12, 0), Cd(20, 0), Cd(20, 10), Cd(12, 10)});
  // Belongs to polygon 1 by its sixth argument though it lies inside polygon 2, so the two ways of
  // choosing a polygon give different values.
  AtPutPoint(15, 5, 70, 1, 1, 1, 2, kTrue, kFalse);
  AtPutPoint(5, 5, 30, 1, 1, 1, 2, kFalse, kFalse);
  // The one point of polygon 2, so the value computed at (15,5) from that polygon is its 9.
  AtPutPoint(18, 5, 9, 1, 1, 2, 2, kFalse, kFalse);
  AtPutPoint(0, 0, 0, 0, 0, 0, 2, kFalse, kTrue);
  host::Host().console.clear();
  AquitardControl(0);
  // With the option off the polygon is found from the place: (15,5) falls in polygon 2 and 9 is
  // computed against the given 70. With it on, the point's own polygon 1 is used and the 70 comes
  // back.
  const std::string outsideOff = "  1.50000E+01  5.00000E+00  7.00000E+01  9.00000E+00";
  const std::string outsideOn = "  1.50000E+01  5.00000E+00  7.00000E+01  7.00000E+01";
  auto lines = Written();
  EXPECT_EQ(testing_support::CountLines(lines, outsideOff), 1);
  AquitardCheckState.outside = kTrue;
  AquitardControl(0);
  lines = Written();
  // Puts the shared option and mode back, since later tests in this program would otherwise start
  // with them changed.
  AquitardCheckState.outside = kFalse;
  AquitardCheckState.mode = 2;
  EXPECT_EQ(testing_support::CountLines(lines, outsideOn), 1);
}

}  // namespace aquitardcheck_test
}  // namespace engine
