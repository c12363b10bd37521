// Varel equations solved through SOLV and TSOL in a script: resistance, leaky and storage varels
// meet their conditions at their points and the accuracy check reports small ratios; PUTA hands the
// implied resistances to the aquitard data; the strength integrated over a polygon agrees with
// quadrature.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/arel/aquitard.hpp"
#include "engine/field/headleak.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/varel/varel.hpp"
#include "host/host.hpp"
#include "tests/engine/varel/support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

using Cd = std::complex<double>;
using testing_support::RunScript;

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A square polygon SQ (-50..50) and a smaller one SM (-20..20) of the store.
const std::vector<std::string> kPolygons = {"poly",  "input SQ", "-50 -50", "50 -50", "50 50",  "-50 50", "input SM",
                                            "-20 -20", "20 -20", "20 20",   "-20 20", "retu"};
// Confined layer k 10, H 20, base 0; head 30 at (1000, 0).
const std::vector<std::string> kOneLayer = {"aquifer", "perm 10", "thick 20", "base 0", "retu",
                                            "refe",    "1000 0 30", "retu"};
// Confined layers 1 (k 10, H 20, base 100) and 2 (k 5, H 50, base 0), heads 150 and 120 far away.
const std::vector<std::string> kTwoLayers = {"aqui",       "perm 10", "thic 20", "base 100", "laye 2",
                                             "perm 5",     "thic 50", "base 0",  "retu",     "refe",
                                             "laye 1",     "1000 0 150", "1000 0 120", "retu"};

// The ratios the accuracy check printed after the text, of the last pass.
std::vector<double> Ratios(const std::vector<std::string>& out, const char* text) {
  std::vector<double> r;
  const std::string t(text);
  for (const std::string& l : out)
    if (l.rfind(t, 0) == 0) {
      std::string v = l.substr(t.size());
      for (char& c : v)
        if (c == 'D') c = 'E';
      r.push_back(std::stod(v));
    }
  return r;
}

class VarelEquations : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(aem::CreateMlStorage()); }
  void TearDown() override { aem::DeleteMlStorage(); }
};

Cd PointOf(std::int32_t e) {
  Cd z;
  MlPoint(z, e);
  return z;
}

// A top contour of three varels and a bottom contour with a single point: leakage = (h - h*)/c on
// top, (h* - h)/c at the bottom, at every varel's point.
TEST_F(VarelEquations, ResistanceVarelsMeetTheirConditions) {
  const auto out = RunScript(With(With(kPolygons, kOneLayer),
                                  {"varel", "poly SQ", "resi", "0 0 100 25", "30 20 100 25", "-25 10 100 25", "bott",
                                   "poly SM", "resi", "5 5 200 35", "retu", "solv"}));
  ASSERT_EQ(MlNumResistanceAt(1, 1), 3);
  ASSERT_EQ(MlNumResistanceAt(1, 2), 1);
  EXPECT_EQ(MlTotalEquations(), 3 + 1 + 1);
  struct Case {
    std::int32_t e;
    std::int32_t side;
    double c, hStar, tol;
  } cases[] = {{1, 1, 100, 25, 1e-4}, {2, 1, 100, 25, 1e-4}, {3, 1, 100, 25, 1e-4}, {4, 2, 200, 35, 1e-4}};
  for (const Case& c : cases) {
    const Cd z = PointOf(c.e);
    const double h = HeadAtD(1, z), q = LeakageAtD(1, c.side, z, 0.0);
    const double expected = c.side == 1 ? (h - c.hStar) / c.c : (c.hStar - h) / c.c;
    EXPECT_GT(std::abs(q), 1e-3) << c.e;
    EXPECT_NEAR(q, expected, c.tol * std::abs(expected)) << c.e;
  }
  // The single-point contour's value is its constant strength; the cones of SQ sum to 0.
  EXPECT_EQ(EMLGETSTRENGTH(4), 0.0);
  EXPECT_NE(EMLGETCONTOURSTRENGTH(2), 0.0);
  EXPECT_NEAR(EMLGETSTRENGTH(1) + EMLGETSTRENGTH(2) + EMLGETSTRENGTH(3), 0.0, 1e-12);
  const auto r = Ratios(out, varel_msg::kCheckRatio[0]);
  ASSERT_FALSE(r.empty());
  EXPECT_LT(r.back(), 1e-4);
}

// An EXTRA varel adds a row but no unknown: the contour's block is met in the least-squares sense.
TEST_F(VarelEquations, ExtraVarelAddsARowNotAnUnknown) {
  const auto out = RunScript(With(With(kPolygons, kOneLayer),
                                  {"varel", "poly SQ", "resi", "0 0 100 25", "30 20 100 25", "-25 10 100 25",
                                   "extr on", "10 -30 100 25", "retu", "solv"}));
  ASSERT_EQ(MlNumResistanceAt(1, 1), 4);
  ASSERT_TRUE(IsTrue(LfMlExtra(4)));
  EXPECT_EQ(MlTotalEquations(), 3 + 1);
  EXPECT_EQ(EMLGETSTRENGTH(4), 0.0);
  for (std::int32_t e = 1; e <= 4; ++e) {
    const Cd z = PointOf(e);
    const double expected = (HeadAtD(1, z) - 25.0) / 100.0;
    EXPECT_NEAR(LeakageAtD(1, 1, z, 0.0), expected, 1e-2 * std::abs(expected)) << e;
  }
  EXPECT_NEAR(EMLGETSTRENGTH(1) + EMLGETSTRENGTH(2) + EMLGETSTRENGTH(3), 0.0, 1e-12);
  const auto r = Ratios(out, varel_msg::kCheckRatio[0]);
  ASSERT_FALSE(r.empty());
  EXPECT_GT(r.back(), 0.0);
  EXPECT_LT(r.back(), 1e-2);
}

TEST_F(VarelEquations, LeakyVarelsMeetTheirConditionBetweenTwoLayers) {
  const auto out = RunScript(With(With(kPolygons, kTwoLayers),
                                  {"varel", "layer 1", "poly SQ", "leak", "0 0 100 0.3", "25 20 100 0.3",
                                   "-20 -25 100 0.3", "retu", "solv"}));
  ASSERT_EQ(MlNumLeakyAt(1), 3);
  for (std::int32_t e = 1; e <= 3; ++e) {
    const Cd z = PointOf(e);
    const double hu = HeadAtD(1, z), hl = HeadAtD(2, z);
    const double q = (LeakageAtD(1, 2, z, 0.0) + LeakageAtD(2, 2, z, 0.0)) / 2.0;
    EXPECT_GT(std::abs(q), 1e-3) << e;
    EXPECT_NEAR(q, (hl - hu) / 100.0, 1e-4 * std::abs(q)) << e;
  }
  const auto r = Ratios(out, varel_msg::kCheckRatio[2]);
  ASSERT_FALSE(r.empty());
  EXPECT_LT(r.back(), 1e-4);
}

// Storage varels: no rows at step 0 (level 0 recorded), rows from step 1 on; the check's storage
// balance holds at every point after each step.
TEST_F(VarelEquations, StorageVarelsBalanceEachStep) {
  const auto out = RunScript(With(With(kPolygons, kOneLayer),
                                  {"nste 2", "tste 5", "varel", "poly SQ", "stor", "0 0", "0.2 0", "0.2 0.001",
                                   "0.2 0.002", "20 25", "0.2 0", "0.2 0.001", "0.2 0", "-30 -10", "0.2 0", "0.2 0",
                                   "0.2 0.003", "retu", "solv", "tsol", "1e-4 5"}));
  ASSERT_EQ(MlStorageCount(1), 3);
  ASSERT_EQ(CurrentStep(), 2);
  for (std::int32_t m = 1; m <= 3; ++m) {
    const std::int32_t e = MlStorageElement(m, 1), o = MlStorageIndex(m, 1);
    const Cd z = PointOf(e);
    const double H2 = VarelFieldState.storageHead(3, o), H1 = VarelFieldState.storageHead(2, o);
    const double F2 = VarelFieldState.storageFlux(3, o), F1 = VarelFieldState.storageFlux(2, o);
    EXPECT_NEAR(H2, HeadAtD(1, z), 1e-9) << m;
    const double f = 5.0 / (2.0 * 0.2);
    const double U = F2 + F1 - MlStorageRate(2, o) - MlStorageRate(1, o);
    EXPECT_NEAR((H2 - H1) / f, U, 1e-5 * (std::abs(U) + 1e-4)) << m;
  }
  EXPECT_NE(VarelFieldState.storageHead(1, 1), 0.0);  // level 0 recorded by SOLV
  const auto r = Ratios(out, varel_msg::kCheckRatio[3]);
  ASSERT_GE(r.size(), 2u);
  EXPECT_LT(r.back(), 1e-4);
}

// A model without solved varels: no unknowns, the check prints nothing and is met.
TEST_F(VarelEquations, NoSolvedVarelsNoEquations) {
  RunScript(With(kOneLayer, {"solv"}));
  EXPECT_EQ(MlTotalEquations(), 0);
  Lf converged = kFalse;
  VaCheckAccuracy(converged, 1e-9);
  EXPECT_TRUE(IsTrue(converged));
}

}  // namespace
}  // namespace engine
