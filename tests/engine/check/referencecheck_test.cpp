// REFERENCE CHECK: the reference control and constants of every layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/reference.hpp"
#include "tests/engine/check/support.hpp"

namespace engine {
namespace referencecheck_test {

using check_testing::ThreeReferenceLayers;
using check_testing::Transcript;

// The control rows show the point, the computed head and then the specified head. In layer 1 both
// heads are 30. Layers 2 and 3 have no point put in, so their computed heads 5 and -20 stand
// beside zeros.
TEST(ReferenceCheck, ControlAndConstantsForEveryLayer) {
  ThreeReferenceLayers();
  RfPutPoint(1, 30.0, {100.0, 50.0}, kTrue);
  RefPoints.constant(1) = 4000.0f;  // RfPutPoint clears the constant
  // The unknown command XYZ is answered with an error and the menu stays open, so the RETU after
  // it is still read and echoed.
  const auto out = Transcript({"CONT", "CONS", "XYZ", "RETU"}, [] { ReferenceCheck(); });
  const std::vector<std::string> expected = {
      "CONT",
      referencecheck_msg::kControl1,
      referencecheck_msg::kControl2,
      "   1    1.00000E+02  5.00000E+01  3.00000E+01  3.00000E+01",
      "   2    0.00000E+00  0.00000E+00  5.00000E+00  0.00000E+00",
      "   3    0.00000E+00  0.00000E+00 -2.00000E+01  0.00000E+00",
      "CONS",
      "LAYER   1      CONSTANT  4.000000E+03",
      "LAYER   2      CONSTANT  4.000000E+03",
      "LAYER   3      CONSTANT  4.000000E+03",
      "XYZ",
      "E:" + std::string(referencecheck_msg::kIllegalCommand),
      "RETU",
  };
  EXPECT_EQ(out, expected);
}

}  // namespace referencecheck_test
}  // namespace engine
