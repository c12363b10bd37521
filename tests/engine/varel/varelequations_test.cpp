// Varel equations solved through SOLV and TSOL in a script: resistance, leaky and storage varels
// meet their conditions at their points and the accuracy check reports small ratios; PUTA hands the
// implied resistances to the aquitard data; the strength integrated over a polygon agrees with
// quadrature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/aquifer/conversions.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/solver/solver.hpp"
#include "engine/model/state.hpp"
#include "engine/varel/varelinternal.hpp"
#include "host/host.hpp"
#include "tests/engine/varel/support.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace varelequations_test {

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
      r.push_back(std::stod(l.substr(t.size())));
    }
  return r;
}

class VarelEquations : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(aem::CreateMlStorage());
    VarelMenuState = VarelMenuStateData{};  // as loaded: no reset touches it
  }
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
    const double F2 = VarelTables.storageFlux(3, o), F1 = VarelTables.storageFlux(2, o);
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

// Two storage varels at one place make the storage system singular: each pass is given up with the
// message instead of ending the program, and the model stays.
TEST_F(VarelEquations, StorageVarelsAtOnePlaceFailThePass) {
  const auto out = RunScript(With(With(kPolygons, kOneLayer),
                                  {"nste 2", "tste 5", "varel", "poly SQ", "stor", "0 0", "0.2 0", "0.2 0.001",
                                   "0.2 0.002", "0 0", "0.2 0", "0.2 0.001", "0.2 0.002", "20 25", "0.2 0",
                                   "0.2 0.001", "0.2 0", "retu", "solv", "tsol", "1e-4 5"}));
  const auto count = [&out](const char* text) { return std::count(out.begin(), out.end(), std::string(text)); };
  EXPECT_EQ(count(varel_msg::kFitFailed), 3);  // SOLV and the two steps
  EXPECT_EQ(count(solver_msg::kAborted1), 3);
  EXPECT_EQ(SolPassCount(), 0);
  EXPECT_EQ(MlStorageCount(1), 3);
}

// A conversion factor that is not positive (head and given head below the base: no transmissivity)
// fails the pass with the message alone (no second message of the solver) instead of ending the
// program; the strengths stay.
TEST_F(VarelEquations, ZeroTransmissivityFailsThePass) {
  const auto out = RunScript(With(With(kPolygons, {"aquifer", "perm 10", "thick 20", "base 0", "retu", "refe",
                                                   "1000 0 -5", "retu"}),
                                  {"varel", "poly SQ", "resi", "0 0 100 -10", "30 20 100 -10", "retu", "solv"}));
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string(varel_msg::kRhoZero)), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string(solver_msg::kKnownVector)), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), std::string(solver_msg::kAborted1)), 1);
  EXPECT_EQ(EMLGETSTRENGTH(1), 0.0);
  EXPECT_EQ(EMLGETCONTOURSTRENGTH(1), 0.0);
  EXPECT_EQ(SolPassCount(), 0);
}

// A model without solved varels: no unknowns, the check prints nothing and is met.
TEST_F(VarelEquations, NoSolvedVarelsNoEquations) {
  RunScript(With(kOneLayer, {"solv"}));
  EXPECT_EQ(MlTotalEquations(), 0);
  Lf converged = kFalse;
  VaCheckAccuracy(converged, 1e-9);
  EXPECT_TRUE(IsTrue(converged));
}

// A parameter-estimation contour: its rows are the observed heads, solved with the other varels; PUTA
// hands one resistance per varel to the aquitard data, and a later PUTA replaces them.
TEST_F(VarelEquations, ParameterEstimationAndPuta) {
  const auto out = RunScript(With(With(kPolygons, kOneLayer),
                                  {"varel", "pare on", "poly SQ", "resi", "0 0 100 25", "30 20 100 25", "extr on",
                                   "10 10 29.5", "-20 30 29.6", "20 -30 29.4", "retu", "solv"}));
  ASSERT_EQ(MlCount(), 2);
  ASSERT_EQ(MlContourParEstCount(1), 3);
  EXPECT_EQ(MlTotalEquations(), 3);
  // Three observed heads for two cone strengths: the sum row forces them to cancel.
  EXPECT_NEAR(EMLGETSTRENGTH(1) + EMLGETSTRENGTH(2), 0.0, 1e-12);
  EXPECT_TRUE(std::isfinite(EMLGETCONTOURSTRENGTH(1)));
  EXPECT_NE(EMLGETCONTOURSTRENGTH(1), 0.0);
  // Least squares over the observed heads: the potential misfits are orthogonal to each cone's
  // influence at the points.
  const struct {
    Cd z;
    double h;
  } obs[] = {{Cd(10, 10), 29.5}, {Cd(-20, 30), 29.6}, {Cd(20, -30), 29.4}};
  for (std::int32_t e = 1; e <= 2; ++e) {
    double dot = 0.0, scale = 0.0;
    for (const auto& o : obs) {
      Cd omega, unit;
      PotentialAtD(omega, 1, o.z);
      MlElementPotentialD(unit, o.z, e);
      const double r = HeadToPotentialD(1, o.h, o.z) - omega.real();
      dot += r * unit.real();
      scale += std::abs(HeadToPotentialD(1, o.h, o.z) - HeadToPotentialD(1, 30.0, o.z)) * std::abs(unit.real());
    }
    EXPECT_LT(std::abs(dot), 1e-6 * scale) << e;
  }
  EXPECT_TRUE(Ratios(out, varel_msg::kCheckRatio[0]).empty());  // the check skips the contour
  const std::int32_t before = AquitardPoints.pointCount;
  RunScript({"varel", "puta", "retu"});
  EXPECT_EQ(AquitardPoints.pointCount, before + 2);
  RunScript({"varel", "puta", "retu"});
  EXPECT_EQ(AquitardPoints.pointCount, before + 2);
}

// The strength integrated over a polygon: a given-constant contour gives strength times the area of
// overlap; a contour with cones and a constant agrees with a midpoint-rule quadrature.
TEST_F(VarelEquations, StrengthOverAPolygon) {
  polytest_support::OpenConsole();
  BnReset();
  MlReset();
  varel_testing::Square(0, 0, 10, "/sq");
  const std::int32_t inside = varel_testing::Square(2, 2, 4);
  const std::int32_t across = varel_testing::Square(7, -3, 6);  // overlap 3 x 3
  const std::int32_t apart = varel_testing::Square(20, 20, 5);
  EXPECT_TRUE(varel_testing::Varel({"give cons poly", "/sq 5 5 0.2"}).empty());
  ASSERT_EQ(MlNumConst(), 1);
  EXPECT_NEAR(MlPolygonFlux(inside), 0.2 * 16.0, 1e-12);
  EXPECT_NEAR(MlPolygonFlux(across), 0.2 * 9.0, 1e-12);
  EXPECT_EQ(MlPolygonFlux(apart), 0.0);

  MlReset();
  const std::int32_t q = polytest_support::Store({Cd(30, 0), Cd(40, 0), Cd(42, 8), Cd(31, 6)}, "/q");
  EXPECT_TRUE(varel_testing::Varel({"poly /q", "resi", "33 2 100 5", "38 4 100 5", "36 6 100 5"}).empty());
  ASSERT_EQ(MlNumContours(), 1);
  const double s[] = {0.3, -0.1, 0.05};
  for (std::int32_t e = 1; e <= 3; ++e) EMLPUTSTRENGTH(e, s[e - 1]);
  EMLPUTCONTOURSTRENGTH(1, 0.02);
  const double L = BnPerimeter(q);
  auto sigma = [&](Cd z) {
    double v = 0.02;
    for (std::int32_t e = 1; e <= 3; ++e) v += s[e - 1] * std::abs(z - PointOf(e)) / L;
    return v;
  };
  // Polygon p: 35..45 x -2..10 cuts the contour; quadrature over the cut region.
  const std::int32_t p = varel_testing::Square(35, -2, 12);
  double quad = 0.0;
  const int n = 1200;
  const double dx = 12.0 / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const Cd z(35 + (i + 0.5) * dx, -2 + (j + 0.5) * dx);
      if (IsTrue(LfMlInsideContour(z, 1))) quad += sigma(z) * dx * dx;
    }
  EXPECT_NEAR(MlPolygonFlux(p), quad, 2e-3 * std::abs(quad));
  EXPECT_NEAR(MlPolygonFlux(q), [&] {
    double whole = 0.0;
    const double d = 12.0 / n;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const Cd z(30 + (i + 0.5) * d, -2 + (j + 0.5) * d);
        if (IsTrue(LfMlInsideContour(z, 1))) whole += sigma(z) * d * d;
      }
    return whole;
  }(), 2e-3 * std::abs(quad));
  // A point on the line of a side contributes nothing for that side.
  EXPECT_EQ(MlSideRadialTerm(1.0, Cd(0.3, 0.0), 2.0), 0.0);
}

// A solved model with resistance varels on both sides, saved and read back: the same heads bit for
// bit and the same file when saved again.
TEST_F(VarelEquations, SolvedModelRoundTripsThroughTheSolutionFile) {
  RunScript(With(With(kPolygons, kOneLayer), {"varel", "poly SQ", "resi", "0 0 100 25", "30 20 100 25",
                                              "-25 10 100 25", "bott", "poly SM", "resi", "5 5 200 35", "retu",
                                              "solv", "save", "s", "a.sol", "stop"}));
  const Cd points[] = {{0, 0}, {10, -10}, {45, 45}, {-100, 30}, {300, 0}};
  std::vector<double> heads;
  for (Cd z : points) heads.push_back(HeadAtD(1, z));
  ClearModel();
  EXPECT_EQ(MlTotalEquations(), 0);
  RunScript({"read", "s", "a.sol", "save", "s", "b.sol", "stop"});
  std::vector<double> again;
  for (Cd z : points) again.push_back(HeadAtD(1, z));
  EXPECT_EQ(again, heads);
  EXPECT_TRUE(testing_support::ReadFile("a.sol") == testing_support::ReadFile("b.sol"));
  EXPECT_GT(testing_support::ReadFile("a.sol").size(), 0u);
}

// The multiples table of the front end's storage objects: n entries filled, the rest untouched,
// s twice the real part also when n is not positive.
TEST(FillMultiplesTest, FillsMultiplesAndTwiceTheRealPart) {
  const Cd a(1.5, -2.0);
  struct Case {
    std::int32_t n;
    std::int32_t filled;
  };
  for (const Case c : {Case{6, 6}, Case{1, 1}, Case{0, 0}, Case{-3, 0}}) {
    std::vector<Cd> w(8, Cd(-7.0, -7.0));
    double s = 0.0;
    FillMultiples(a, s, w.data(), c.n);
    EXPECT_EQ(s, 3.0) << c.n;
    for (std::int32_t m = 1; m <= 8; ++m) {
      const Cd expected = m <= c.filled ? static_cast<double>(m) * a : Cd(-7.0, -7.0);
      EXPECT_EQ(w[m - 1], expected) << "n " << c.n << " entry " << m;
    }
  }
}

}  // namespace varelequations_test
}  // namespace engine
