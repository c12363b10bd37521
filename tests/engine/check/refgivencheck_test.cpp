// REFERENCE CHECK and GIVEN CHECK: the reference control and constants of every layer, and the
// given elements' summary and listings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/given.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/check/check.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace {

using check_testing::SetLayer;
using check_testing::Transcript;

void ThreeLayers() {
  for (std::int32_t L = 1; L <= 3; ++L) {
    // The bases are 0, -25 and -50 under layers 20 thick, so each layer lies 25 below the one
    // above.
    SetLayer(L, 10.0, 20.0, -25.0 * (L - 1));
    // An equal constant gives each layer the same head above its own base, 30. Measured from the
    // common datum, the heads are 30, 30 - 25 = 5 and 30 - 50 = -20, as the control listing
    // expects.
    RefPoints.constant(L) = 4000.0f;
  }
}

TEST(ReferenceCheck, ControlAndConstantsForEveryLayer) {
  ThreeLayers();
  // Only layer 1 gets a reference point, whose head 30 agrees with the head from the constant
  // restored below. The other rows keep zeros for position and specified head.
  RfPutPoint(1, 30.0, {100.0, 50.0}, kTrue);
  RefPoints.constant(1) = 4000.0f;  // RfPutPoint clears the constant
  const auto out = Transcript({"CONT", "CONS", "XYZ", "RETU"}, [] { ReferenceCheck(); });
  const std::vector<std::string> expected = {
      "CONT",
      refcheck_msg::kControl1,
      refcheck_msg::kControl2,
      "   1    1.00000E+02  5.00000E+01  3.00000E+01  3.00000E+01",
      "   2    0.00000E+00  0.00000E+00  5.00000E+00  0.00000E+00",
      "   3    0.00000E+00  0.00000E+00 -2.00000E+01  0.00000E+00",
      "CONS",
      "LAYER   1      CONSTANT  4.000000E+03",
      "LAYER   2      CONSTANT  4.000000E+03",
      "LAYER   3      CONSTANT  4.000000E+03",
      "XYZ",
      "E:" + std::string(refcheck_msg::kIllegalCommand),
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(GivenCheck, SummaryAndListings) {
  ThreeLayers();
  GivenDataData& g = GivenData;
  // Flow is set in layer 2 alone, so the summary must answer YES for that aquifer only, while UNIF
  // still lists a zero row for layers 1 and 3.
  g.gvUniformQ0(2) = 1.5f;
  g.gvUniformAngle(2) = 45.0f;
  g.gvRainN = 0.001f;
  g.gvRainCentre = {10.0f, 20.0f};
  // Listed as the square roots, 100 and 50.
  g.gvRainA2 = 10000.0f;
  g.gvRainB2 = 2500.0f;
  g.gvRainAngle = 30.0f * kGvDegree;
  // No pond is stored, so POND prints a count of 0 and its column heading without rows.
  const auto out = Transcript({"SUMM", "UNIF", "RAIN", "POND", "RETU"}, [] { GivenCheck(); });
  const std::vector<std::string> expected = {
      "SUMM",
      "GIVEN SUMMARY",
      "UNIFORM FLOW ADDED IN AQUIFER     1      :  NO",
      "UNIFORM FLOW ADDED IN AQUIFER     2      : YES",
      "UNIFORM FLOW ADDED IN AQUIFER     3      :  NO",
      "RAINFALL ADDED                             : YES",
      "TOTAL NUMBER OF CIRCULAR PONDS           :   0",
      "MAXIMUM NUMBER OF CIRCULAR PONDS         :  20",
      "UNIF",
      givencheck_msg::kUniflow,
      "  1     0.00000E+00  0.00000E+00",
      "  2     1.50000E+00  4.50000E+01",
      "  3     0.00000E+00  0.00000E+00",
      "RAIN",
      "INFILTRATION  1.00000E-03    XC,YC  1.00000E+01  2.00000E+01",
      " A,B,ANG  1.00000E+02  5.00000E+01  3.00000E+01",
      "POND",
      "NUMBER OF PONDS   0",
      givencheck_msg::kPondColumns,
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(GivenCheck, NoRainLine) {
  GivenData.gvRainN = 0.0f;
  // GivenSummary() is called without its menu, so no echoed command comes before the heading, and
  // the rain line follows the single aquifer line.
  const auto out = Transcript({"RETU"}, [] { GivenSummary(); });
  EXPECT_EQ(out[2], givencheck_msg::kRainNo);
}

}  // namespace
}  // namespace engine
