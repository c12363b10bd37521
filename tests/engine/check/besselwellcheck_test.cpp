// The BESSEL-WELL check: summary, listings over the range, the point diagnostics and JUMP.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"
#include "tests/engine/warel/bessel_support.hpp"

namespace engine {
namespace besselwellcheck_test {

using Cd = std::complex<double>;


bool Has(const std::vector<std::string>& out, const std::string& text) {
  for (const auto& l : out)
    if (l == text) return true;
  return false;
}

TEST(BesselWellCheckTest, ReportsTheWellAndItsKernels) {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 8.0, 10.0, 0.0);
  testing_support::SetLayer(2, 20.0, 10.0, -20.0);
  const std::int32_t poly =
      polytest_support::Store({Cd(-300, -200), Cd(400, -250), Cd(350, 300), Cd(-250, 350)});
  // A well in layer 2 under a resistance layer of 1000: one Bessel well on the top of layer 2.
  bessel_support::ResistanceLayerOnTopOf(2, 1000.0, 100.0);
  WarelData.exact = kTrue;
  WaPut(kTrue, 2, poly, 1000.0);
  Lf confined = kFalse;
  const std::vector<std::int32_t> label(16, ' ');
  WaSetupWell(2, 2, confined, Cd(20.0, 10.0), 1000.0, 0.3, label.data());
  ASSERT_EQ(BesselWellData.count, 1);

  const Cd z(100.0, 50.0);
  Cd before, wBefore;
  BwPotentialD(before, 2, z);
  BwDischargeD(wBefore, 2, z);
  // Through the main menu (CHEC WARE EXAC), as after the aquitard's session.
  const auto out = testing_support::RunScript({"chec", "ware", "exac", "laye 2", "summ", "well", "top", "rang 1", "well",
                                               "disc", "bval", "li2p 1 0", "test 10 10 0", "test 10 10 0.01",
                                               "rang 2", "jump on", "retu", "retu", "retu"});
  EXPECT_TRUE(Has(out, "WELL-AREA ELEMENT SUMMARY:"));
  EXPECT_TRUE(Has(out, "TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE UPPER BOUNDARY OF"));
  EXPECT_TRUE(Has(out, "LAYER    2 IS     1"));
  EXPECT_TRUE(Has(out, "+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"));
  EXPECT_TRUE(Has(out, "LAYER NR=    2 ELEMENT AT    Top ELEMENT NR.    1"));
  EXPECT_TRUE(Has(out, "X,Y,N    1.00000E+00  0.00000E+00 100"));
  EXPECT_TRUE(Has(out, "LI2  S   1.64493E+00  0.00000E+00"));
  EXPECT_TRUE(Has(out, "+++ILLEGAL OR MISSING PARAMETERS IN BESSEL-WELL-CHECK+++"));  // TEST without a step
  EXPECT_TRUE(Has(out, "+++START ADDRESS OUT OF RANGE, THERE ARE      1 SUCH WARELS+++"));
  int pairs = 0;
  for (const auto& l : out) pairs += l.rfind("CW,CDER ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(pairs, 4);
  // The element's discharge is the stream function carried round its active sides.
  bool discharge = false;
  for (const auto& l : out) discharge = discharge || l.rfind("LAYER    2 Top EL    1 DISCHARGE ", 0) == 0;
  EXPECT_TRUE(discharge);
  // JUMP takes the tapered Bessel term out of the potential only.
  EXPECT_TRUE(IsTrue(BesselWellData.jump));
  Cd after, wAfter;
  BwPotentialD(after, 2, z);
  BwDischargeD(wAfter, 2, z);
  const double x = BesselWellData.omega(1) * std::abs(z - BesselWellData.position(1));
  EXPECT_NEAR(before.real() - after.real(), BesselWellData.strength(1) * BwBessK0(x), 1e-9);
  EXPECT_EQ(wAfter, wBefore);
  BesselWellData.jump = kFalse;
}

}  // namespace besselwellcheck_test
}  // namespace engine
