// Area-element equations: resistance elements on the top and the bottom of a confined layer and a
// leaky element between two confined layers, solved to their conditions at the control point; the
// control report agrees; the unknowns counted.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/arel/arelinternal.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/superblock.hpp"
#include "host/host.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace arelequations_test {

using testing_support::RunScript;
using Cd = std::complex<double>;

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Confined layer k 10, H 20, base 0; reference head 30 at the origin.
const std::vector<std::string> kOneLayer = {"aquifer", "perm 10", "thick 20", "base 0", "retu",
                                            "refe",    "0 0 30",  "retu"};
// Confined layers: 1 (k 10, H 20, base 100) with head 150 and 2 (k 5, H 50, base 0) with head 120
// at (1000, 0).
const std::vector<std::string> kTwoLayers = {"aqui",      "perm 10",   "thic 20", "base 100", "laye 2", "perm 5",
                                             "thic 50",   "base 0",    "retu",    "refe",     "laye 1", "1000 0 150",
                                             "1000 0 120", "retu"};

// The control report's rows as (FIDIF, LEAK*RESIS, LEAK).
std::vector<std::vector<double>> ControlRows() {
  std::vector<std::vector<double>> rows;
  for (const host::ConsoleLine& l : testing_support::RunMenu({}, [] { ArelControl(0); })) {
    if (l.text.size() < 63 || l.text.find("CONTROL") != std::string::npos || l.text.find("XCONTROL") != std::string::npos)
      continue;
    if (l.text.find("LAYER=") != std::string::npos) continue;
    rows.push_back({std::stod(l.text.substr(24, 13)), std::stod(l.text.substr(37, 13)), std::stod(l.text.substr(50, 13))});
  }
  return rows;
}

TEST(ArelEquations, ResistanceElementsMeetTheirConditionOnTopAndBottom) {
  const std::vector<std::string> out = RunScript(With(
      kOneLayer, {"arel", "resi", "90 -10 110 -10 110 10 90 10 10 25", "bott",
                  "resi", "-10 90 10 90 10 110 -10 110 20 35", "retu", "solv"}));
  const ArelDataData& a = ArelData;
  ASSERT_EQ(a.narel, 2);
  ASSERT_EQ(ArNumEquations(), 2);
  // Top: (h - h*)/c = sigma; bottom: (h* - h)/c = sigma.
  const double h1 = HeadAtD(1, Cd(100, 0)), h2 = HeadAtD(1, Cd(0, 100));
  EXPECT_GT(a.arsigma(1), 0.0f);
  EXPECT_GT(a.arsigma(2), 0.0f);
  EXPECT_NEAR(a.arsigma(1), (h1 - 25.0) / 10.0, 1e-4 * std::abs(a.arsigma(1)));
  EXPECT_NEAR(a.arsigma(2), (35.0 - h2) / 20.0, 1e-4 * std::abs(a.arsigma(2)));
  int checks = 0;
  for (const std::string& l : out)
    if (l.rfind(arel_msg::kRatio, 0) == 0) {
      ++checks;
      EXPECT_LT(std::stod(l.substr(std::string(arel_msg::kRatio).size())), 1e-3) << l;
    }
  EXPECT_GE(checks, 1);
  for (const auto& r : ControlRows()) EXPECT_NEAR(r[0], r[1], 1e-4 * std::abs(r[0]) + 1e-6);
}

TEST(ArelEquations, LeakyElementMeetsItsConditionBetweenTwoLayers) {
  RunScript(With(kTwoLayers, {"arel", "laye 1", "leak", "-10 -10 10 -10 10 10 -10 10 100 [seep]", "retu", "solv"}));
  const ArelDataData& a = ArelData;
  ASSERT_EQ(a.narl(1), 1);
  ASSERT_EQ(ArNumEquations(), 1);
  const double hu = HeadAtD(1, Cd(0, 0)), hl = HeadAtD(2, Cd(0, 0));
  const double sigma = a.arsigma(1);
  EXPECT_LT(sigma, 0.0);  // downward: the upper head is higher
  EXPECT_NEAR(sigma, (hl - hu) / 100.0, 1e-4 * std::abs(sigma));
  // The leaky element removes water from layer 1 and feeds layer 2.
  EXPECT_NEAR(LeakageAtD(1, 2, Cd(0, 0), 0.0), sigma, 1e-6);
  EXPECT_NEAR(LeakageAtD(2, 2, Cd(0, 0), 0.0), sigma, 1e-6);
  const auto rows = ControlRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0][0], hl - hu, 1e-3 * std::abs(hl - hu));
  EXPECT_NEAR(rows[0][0], rows[0][1], 1e-4 * std::abs(rows[0][0]));
  EXPECT_NEAR(rows[0][2], sigma, 1e-4 * std::abs(sigma));
}

// A given head below the aquifer's base: the first pass linearises about the full thickness.
TEST(ArelEquations, AGivenHeadBelowTheBaseStillSolves) {
  RunScript(With(kOneLayer, {"arel", "resi", "90 -10 110 -10 110 10 90 10 100 -5", "retu", "solv"}));
  const double h = HeadAtD(1, Cd(100, 0));
  const float sigma = ArelData.arsigma(1);
  ASSERT_TRUE(std::isfinite(sigma));
  EXPECT_NEAR(sigma, (h + 5.0) / 100.0, 1e-4 * std::abs(sigma));
}

// With superblock boxes in use the area elements are still evaluated in full at every point.
TEST(ArelEquations, BoxesInUseGiveTheDirectField) {
  RunScript(With(kOneLayer, {"arel", "give", "10 10 30 10 30 30 10 30 -0.001", "resi",
                             "60 60 80 60 80 80 60 80 10 25", "retu", "supe", "bwin 0 0 100 100", "xbox 5", "retu",
                             "solv"}));
  ASSERT_TRUE(SbInUse());
  for (const Cd z : {Cd(20, 20), Cd(70, 65), Cd(45, 5), Cd(150, -40)}) {
    Cd pd, pb, wd, wb;
    SbOff();
    PotentialAtD(pd, 1, z);
    DischargeAtD(wd, 1, z);
    SbSet(kTrue);
    PotentialAtD(pb, 1, z);
    DischargeAtD(wb, 1, z);
    EXPECT_NEAR(pb.real(), pd.real(), 1e-4 * std::abs(pd.real())) << z;
    EXPECT_NEAR(std::abs(wb - wd), 0.0, 1e-3 * std::abs(wd) + 1e-6) << z;
  }
}

TEST(ArelEquations, LeakyElementsBeyondTheLayerCountAreNotUnknowns) {
  const double c[2] = {0, 0}, z1[2] = {-1, -1}, z2[2] = {1, -1}, z3[2] = {1, 1}, z4[2] = {-1, 1};
  std::int32_t label[16];
  for (std::int32_t& l : label) l = ' ';
  ArAddElement(kArLeaky, 1, 0, 1, c, z1, z2, z3, z4, 0.3, 0, 5.0, 0, 0, 0, 0, 0, label);
  ArAddElement(kArResistance, 1, 1, 0, c, z1, z2, z3, z4, 0, 1, 5.0, 0, 0, 2.0, 0, 0, label);
  ASSERT_EQ(LayerCount(), 1);
  EXPECT_EQ(ArNumEquations(), 1);
  EXPECT_EQ(ArCountLeak(), 1);
}

}  // namespace arelequations_test
}  // namespace engine
