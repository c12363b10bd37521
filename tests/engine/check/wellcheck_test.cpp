// WELL-CHECK on wells stored directly (no solve): summary, control selection, discharge listing
// with a discharge factor, the range after a change of layer, and listings of a shrunken family.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkstate.hpp"
#include "engine/shell/modelstate.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace wellcheck_test {

using check_testing::SetLayer;
using check_testing::Transcript;

// Three confined layers (k 10, H 20) with a constant potential in each; in layer 1 two given wells,
// one head well and a multi-aquifer well over layers 1 to 3; one head well in layer 2.
void Model(float factor = 1.0f) {
  for (std::int32_t L = 1; L <= 3; ++L) {
    SetLayer(L, 10.0, 20.0, -25.0 * (L - 1));
    RefPoints.constant(L) = 4000.0f;
  }
  WellArrays.wlFactor = factor;
  WlAdd(1, 1, kWlGiven, 10.0, 0.0, 0.5, 10.0, nullptr);
  WlAdd(1, 1, kWlGiven, 20.0, 0.0, 0.5, 20.0, nullptr);
  WlAdd(1, 1, kWlHead, 30.0, 0.0, 0.5, 28.0, nullptr);
  WlAdd(1, 3, kWlMulti, 40.0, 0.0, 0.25, 30.0, nullptr);
  WlAdd(2, 1, kWlHead, 50.0, 0.0, 0.5, 27.0, nullptr);
}

std::vector<std::string> RunWell(std::vector<std::string> lines) {
  lines.push_back("RETU");
  return Transcript(lines, [] { WellCheck(); });
}

std::int64_t CountStarting(const std::vector<std::string>& lines, const std::string& head) {
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& s) { return s.rfind(head, 0) == 0; });
}

TEST(WellCheck, SummaryCountsAMultiAquiferWellOnce) {
  Model();
  const auto out = RunWell({"SUMM"});
  const std::vector<std::string> expected = {
      "SUMM",
      "MAXIMUM NUMBER OF WELLS              :  1500",
      "FACTOR FOR GIVEN DISCHARGE =   0.100000E+01",
      " WELL SUMMARY - AQUIFER NR    1",
      " TOTAL NUMBER OF WELLS               :     4",
      " WITH GIVEN STRENGTH                 :     2",
      " WITH HEAD SPECIFIED                 :     1",
      " TIME DEPENDENT                      :     0",
      " MULTI-AQUIFER                       :     1",
      " WELL SUMMARY - AQUIFER NR    2",
      " TOTAL NUMBER OF WELLS               :     1",
      " WITH GIVEN STRENGTH                 :     0",
      " WITH HEAD SPECIFIED                 :     1",
      " TIME DEPENDENT                      :     0",
      " MULTI-AQUIFER                       :     0",
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

TEST(WellCheck, ControlFollowsTheRangeKind) {
  Model();
  WellArrays.wlDischarge(1) = WellArrays.wlDischarge(2) = 0.0f;  // heads stay those of the constants
  const auto out = RunWell({"CONT", "RANG HEAD 1 2", "CONT", "RANG MULT 1", "CONT"});
  // Kind GIVE at first: the message at once.
  EXPECT_EQ(out[1], "E:" + std::string(check_msg::kRangeFirstForCommand));
  // HEAD 1 to 2 in layer 1 (one head well there): the end message, then layer 1's head well only.
  EXPECT_EQ(out[3], "E:+++END ADDRESS OUT OF RANGE, THERE ARE      1 SUCH WELLS+++");
  EXPECT_EQ(out[5], "CONTROL: WELL - LAYER NUMBER    1");
  EXPECT_EQ(out[6], "WELL NR, CONTROL POINT,LABEL       3  3.05000E+01  0.00000E+00");
  EXPECT_EQ(out[7], "COMPUTED HEAD,SPECIFIED HEAD,|ER|  3.00000E+01  2.80000E+01  2.00000E+00");
  EXPECT_EQ(out[8], "RANG MULT 1");
  // The multi-aquifer well: one pair of groups per screened layer, each against layer 3's head.
  EXPECT_EQ(CountStarting(out, "CONTROL: WELL - LAYER NUMBER"), 2);
  EXPECT_EQ(CountStarting(out, "LAYER,WELL NR,COORDINATES(X,Y)"), 3);
  EXPECT_EQ(CountStarting(out, "HEAD,HEADBOTTOM,ABS DIFF"), 3);
  EXPECT_EQ(out[11], "LAYER,WELL NR,COORDINATES(X,Y)   1    4  4.02500E+01  0.00000E+00");
  EXPECT_EQ(out.back(), "RETU");
  // CHECK's CONT reports everything again: both head wells.
  const auto all = Transcript({}, [] { WellControl(0); });
  EXPECT_EQ(CountStarting(all, "COMPUTED HEAD,SPECIFIED HEAD"), 2);
  EXPECT_EQ(CountStarting(all, "CONTROL: WELL - LAYER NUMBER"), 3);
}

// A range of wells of given discharge, just set, has no control points: CONT says so, never that
// the range is still to be set.
TEST(WellCheck, ControlOverGivenWellsSaysTheyHaveNoControlPoints) {
  Model();
  const auto out = RunWell({"RANG GIVE 1 2", "DISC", "CONT"});
  EXPECT_EQ(std::count(out.begin(), out.end(), "E:" + std::string(check_msg::kRangeFirstForCommand)), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), "E:" + std::string(wellcheck_msg::kNoControlPoints)), 1);
  EXPECT_EQ(CountStarting(out, "CONTROL: WELL - LAYER NUMBER"), 0);
}

TEST(WellCheck, DischargeDividesByTheFactorExceptTheMultiTotal) {
  Model(2.0f);
  WellArrays.wlDischarge(5) = 8.0f;  // solved part of the multi-aquifer well in layer 2
  const auto out = RunWell({"RANG GIVE 1 2", "DISC", "RANG MULT 1", "DISC"});
  EXPECT_EQ(out[2], "LAYER NUMBER    1");
  EXPECT_EQ(out[3], "NR,DISCHARGE    1  0.100000E+02");
  EXPECT_EQ(out[4], "NR,DISCHARGE    2  0.200000E+02");
  EXPECT_EQ(out[8], "NR,NR OF AQUIFERS,DISCHARGE    1   3  6.00000E+01");
  EXPECT_EQ(out[10].substr(0, 38), "LAYER,DISCHARGE,HEAD    2  4.00000E+00");
}

TEST(WellCheck, LayerClearsARangeBeyondTheNewLayersList) {
  Model();
  const auto out = RunWell({"RANG GIVE 2", "LAYE 2", "INPU", "LAYE 1", "RANG HEAD 1", "LAYE 2", "INPU"});
  EXPECT_EQ(out[2], "INPU");
  EXPECT_EQ(out[3], "E:" + std::string(check_msg::kRangeFirst));
  // A head range of position 1 is kept in layer 2, which has a head well of its own.
  EXPECT_EQ(out[8], "LAYER NUMBER =    2");
  EXPECT_EQ(out[10], "   1  5.00000E+01  0.00000E+00  2.70000E+01  5.00000E-01");
  EXPECT_EQ(ModelSwitches.activeLayer, 2);
}

TEST(WellCheck, ListingStopsAtTheWellsHeld) {
  Model();
  const auto first = RunWell({"RANG GIVE 1 2", "INPU"});
  EXPECT_EQ(CountStarting(first, "   "), 2);
  WellArrays.wlGivenCount(1) = 1;  // the family shrank since the RANGE
  const auto second = RunWell({"INPU", "DISC"});
  EXPECT_EQ(CountStarting(second, "   1  1.00000E+01"), 1);
  EXPECT_EQ(CountStarting(second, "NR,DISCHARGE"), 1);
}

}  // namespace wellcheck_test
}  // namespace engine
