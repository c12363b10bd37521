// GIVEN CHECK: the given elements' summary and listings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/given.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace givencheck_test {

using check_testing::ThreeReferenceLayers;
using check_testing::Transcript;

// Each command is echoed into the transcript and followed by its answer, so one expected list
// checks both the order of the listings and their text.
TEST(GivenCheck, SummaryAndListings) {
  ThreeReferenceLayers();
  GivenDataData& g = GivenData;
  g.gvUniformQ0(2) = 1.5f;
  g.gvUniformAngle(2) = 45.0f;
  g.gvRainN = 0.001f;
  g.gvRainCentre = {10.0f, 20.0f};
  // The two axis fields hold squares: 10000 and 2500 are listed as A = 100 and B = 50.
  g.gvRainA2 = 10000.0f;
  g.gvRainB2 = 2500.0f;
  // The rain angle is stored scaled by kGvDegree and listed as 30, while the uniform flow angle
  // above is stored and listed as plain degrees.
  g.gvRainAngle = 30.0f * kGvDegree;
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
  const auto out = Transcript({"RETU"}, [] { GivenSummary(); });
  // The summary prints its heading, then one line per aquifer, then the rain line. Index 2 is
  // therefore the rain line only while the model has a single layer; with three layers it would be
  // index 4.
  EXPECT_EQ(out[2], givencheck_msg::kRainNo);
}

}  // namespace givencheck_test
}  // namespace engine
