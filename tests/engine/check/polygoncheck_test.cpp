// POLYGON-CHECK: counts, the polygon listing and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace polygoncheck_test {

using check_testing::Transcript;
using polytest_support::Store;

constexpr double kPi = 3.14159265358979323846;

// A 30-40-50 right triangle, an L of six vertices (one reflex corner) and a square without a key.
void ThreePolygons() {
  // Polygons are numbered in the order stored, and the tests address them as 1, 2 and 3. All three
  // run anticlockwise, which keeps the shoelace sum positive. Their 3 + 6 + 4 vertices give the 13
  // sides of the summary.
  Store({{0, 0}, {40, 0}, {0, 30}}, "TRI");
  // The reflex corner is the fourth vertex, (1, 1), with an interior angle of 270 degrees. The
  // area is 10 * 1 + 1 * 9 = 19, and the perimeter is 40, the same as that of a 10 by 10 square.
  Store({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, "ell");
  Store({{100, 100}, {110, 100}, {110, 110}, {100, 110}});
}

// One listed vertex, gathered from two lines: the position from the first, the interior angle in
// radians (alpha) and in degrees from the second.
struct Vertex {
  double x = 0, y = 0, alpha = 0, degrees = 0;
};

// The vertices of the one polygon listed in out (after its heading line).
std::vector<Vertex> ListedVertices(const std::vector<std::string>& out) {
  std::vector<Vertex> v;
  for (const std::string& line : out) {
    int i = 0;
    double a = 0, b = 0;
    // A blank in the format matches any run of blanks, so the column widths do not matter. On an
    // angle line this scan stops after the node number and returns 1, which lets the second
    // pattern try it.
    if (std::sscanf(line.c_str(), "NODE %d X= %lf Y= %lf", &i, &a, &b) == 3) {
      v.push_back({a, b, 0, 0});
    } else if (std::sscanf(line.c_str(), "NODE %d ALPHA %lf IN DEGREES %lf", &i, &a, &b) == 3) {
      // The angle line must follow the position line of its vertex, since that line creates the
      // entry; otherwise at() throws. Node numbers restart at 1 for each polygon, so a listing of
      // several polygons would overwrite the angles of the first.
      v.at(static_cast<std::size_t>(i - 1)).alpha = a;
      v.at(static_cast<std::size_t>(i - 1)).degrees = b;
    }
  }
  return v;
}

// Area (shoelace) and perimeter recomputed from the listed vertices match the closed forms and
// the store; the listed angles are the interior angles, summing to (m - 2) 180 degrees.
TEST(PolygonCheck, ListingGivesTheGeometry) {
  ThreePolygons();
  struct Case {
    std::int32_t polygon;
    double area, perimeter;
    std::vector<double> degrees;  // interior angles, vertex order
  };
  // The angle at (40, 0), about 36.87 degrees. The right angle is at the first vertex, so the
  // third gets the remaining 53.13.
  const double a = std::atan2(30.0, 40.0) * 180.0 / kPi;
  const std::vector<Case> cases = {
      {1, 600.0, 120.0, {90.0, a, 90.0 - a}},
      {2, 19.0, 40.0, {90.0, 90.0, 90.0, 270.0, 90.0, 90.0}},
      {3, 100.0, 40.0, {90.0, 90.0, 90.0, 90.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polygon);
    const auto out = Transcript({"POLY " + std::to_string(c.polygon), "RETU"}, [] { PolygonCheck(2); });
    const std::vector<Vertex> v = ListedVertices(out);
    // Fatal on a mismatch, because the loop below indexes the expected angles by listed vertex.
    ASSERT_EQ(v.size(), c.degrees.size());
    double area = 0, perimeter = 0, sum = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Vertex& p = v[i];
      // The modulo joins the last vertex to the first, so the closing side counts in both area and
      // perimeter.
      const Vertex& q = v[(i + 1) % v.size()];
      area += 0.5 * (p.x * q.y - q.x * p.y);
      perimeter += std::hypot(q.x - p.x, q.y - p.y);
      sum += p.degrees;
      // Angles are printed with six significant digits, so the tolerances allow for that rounding.
      // The coordinates are small whole numbers that print exactly, which is why area and
      // perimeter can be held to 1e-9.
      EXPECT_NEAR(p.degrees, c.degrees[i], 1e-3);
      EXPECT_NEAR(p.alpha, c.degrees[i] * kPi / 180.0, 1e-5);
    }
    EXPECT_NEAR(area, c.area, 1e-9);
    EXPECT_NEAR(perimeter, c.perimeter, 1e-9);
    EXPECT_NEAR(BnArea(c.polygon), c.area, 1e-9);
    EXPECT_NEAR(BnPerimeter(c.polygon), c.perimeter, 1e-9);
    // For the L this is 180 * (6 - 2) = 720, which equals 5 * 90 + 270. An exterior angle listed
    // at the reflex corner would break the sum.
    EXPECT_NEAR(sum, 180.0 * (static_cast<double>(v.size()) - 2.0), 2e-3);
  }
}

TEST(PolygonCheck, HeadingKeyAndLabels) {
  ThreePolygons();
  // The label goes to vertex 2 of polygon 1, and the listing shows it on the position line of that
  // node, not on the angle line.
  PolygonStore.vertexLabel(PolygonStore.vertexIndex(2, 1)).set("[EAST]");
  const auto out = Transcript({"POLY 1", "POLY 3", "RETU"}, [] { PolygonCheck(2); });
  const std::vector<std::string> expected = {
      "POLY 1",
      "POLYGON NUMBER:      1 WITH      3 NODES, KEY TRI",
      "NODE      1 X=   0.00000E+00 Y=   0.00000E+00",
      "NODE      1 ALPHA   1.57080E+00 IN DEGREES   9.00000E+01",
      "NODE      2 X=   4.00000E+01 Y=   0.00000E+00  [EAST]",
      "NODE      2 ALPHA   6.43501E-01 IN DEGREES   3.68699E+01",
      "NODE      3 X=   0.00000E+00 Y=   3.00000E+01",
      "NODE      3 ALPHA   9.27295E-01 IN DEGREES   5.31301E+01",
      "POLY 3",
      "POLYGON NUMBER:      3 WITH      4 NODES, KEY",
      "NODE      1 X=   1.00000E+02 Y=   1.00000E+02",
  };
  // Only the start of the transcript is compared, up to the first vertex of polygon 3. The size
  // check must be fatal, as the iterator below would otherwise run past the end.
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
}

TEST(PolygonCheck, RangesAreRefused) {
  struct Case {
    std::int32_t polygons;
    std::string command;
    std::vector<std::string> expected;  // the lines after the echoed command, up to the next command
  };
  const std::string start = "E:+++START NUMBER OUT OF RANGE; THERE ARE ONLY";  // the line's last blank is dropped
  const std::string end = "E:+++END NUMBER OUT OF RANGE, THERE ARE ONLY";  // the line's last blank is dropped
  // The cases fix the order of the tests. POLY 9 2 is both out of range and reversed but reports
  // the start number; POLY 3 2 has both numbers in range, so only then is the reversal named. A
  // refused command lists no polygon.
  const std::vector<Case> cases = {
      {0, "POLY 1", {start, "E:        0 POLYGONS+++"}},
      {3, "POLY 4", {start, "E:        3 POLYGONS+++"}},
      {3, "POLY 2 9", {end, "E:        3 POLYGONS+++"}},
      {3, "POLY 9 2", {start, "E:        3 POLYGONS+++"}},
      {3, "POLY 3 2", {"E:" + std::string(polygoncheck_msg::kNegativeRange)}},
      {3, "POLY", {"E:" + std::string(polygoncheck_msg::kIllegalParameters)}},
      {3, "POLY 1 x", {"E:" + std::string(polygoncheck_msg::kIllegalCommand)}},
      {3, "PLOT", {"E:" + std::string(polygoncheck_msg::kIllegalCommand)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The cases share one test body, so without this reset the polygons would pile up and the
    // counts in the messages would be wrong.
    BnReset();
    if (c.polygons > 0) ThreePolygons();
    const auto out = Transcript({c.command, "RETU"}, [] { PolygonCheck(2); });
    std::vector<std::string> expected = {c.command};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    expected.push_back("RETU");
    EXPECT_EQ(out, expected);
  }
}

// Numbers below 1 are taken as 1; one number lists that polygon alone.
TEST(PolygonCheck, NumbersBelowOneAndSingleNumbers) {
  ThreePolygons();
  struct Case {
    std::string command;
    std::vector<int> listed;
  };
  // In POLY -4 0 both numbers become 1, so it lists polygon 1 instead of being refused; POLY 0 2
  // becomes 1 to 2.
  const std::vector<Case> cases = {{"POLY 0", {1}}, {"POLY -4 0", {1}}, {"POLY 3", {3}}, {"POLY 0 2", {1, 2}},
                                   {"POLY 1 3", {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto out = Transcript({c.command, "RETU"}, [] { PolygonCheck(2); });
    std::vector<int> listed;
    for (const std::string& line : out) {
      int p = 0;
      if (std::sscanf(line.c_str(), "POLYGON NUMBER: %d", &p) == 1) listed.push_back(p);
    }
    EXPECT_EQ(listed, c.listed);
  }
}

TEST(PolygonCheck, SummaryAndBannerLevel) {
  ThreePolygons();
  // The console lines are read directly here because the banner and the prompt are part of what is
  // checked; the transcripts in the other tests begin with the echoed command. The argument 7
  // reappears as the level in the banner.
  const auto& lines = testing_support::RunMenu({"SUMM", "RETU"}, [] { PolygonCheck(7); });
  std::vector<std::string> out;
  for (const host::ConsoleLine& l : lines) out.push_back(l.text);
  const std::vector<std::string> expected = {
      "\\\\\\  Module=CHECK; Layer=   1  Level=    7 Routine=POLYGGON CHECK   ///",
      "<SUMMARY><POLYGON>(NR1)[NR2]<HELP><RETURN>",
      "SUMM",
      "NUMBER OF POLYGONS ENTERED             :      3",
      "TOTAL NUMBER OF SIDES ENTERED          :     13",
      "MAXIMUM NUMBER OF POLYGONS SUPPORTED   :   2500",
      "MAXIMUM NUMBER OF SIDES SUPPORTED      : 250000",
      "MAXIMUM NUMBER OF SIDES PER POLYGON    :    100",
  };
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
}

}  // namespace polygoncheck_test
}  // namespace engine
