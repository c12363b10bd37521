// Doublet equations: a circular inhomogeneity in uniform flow against its closed form, a zone of
// equal properties, head and normal discharge continuous across a zone side, the accuracy check's
// line, the rows of the family and the block limit of the assembly.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace doubletequations_test {

using Cd = std::complex<double>;
using testing_support::RunScript;
constexpr double kPi = std::numbers::pi;

// Confined layer k0 = 10, H = 10, base 0; uniform flow Q0 = 1 along x (gradient G = Q0/(k0 H) =
// 0.01); reference head 100 on the y axis, where the inhomogeneity changes nothing (its field is
// odd in x). A zone of conductivity k1 on a polygon of `sides` sides about the origin whose area is
// that of the circle of radius kR.
constexpr double kK0 = 10.0, kG = 0.01, kH0 = 100.0, kR = 10.0;

std::vector<std::string> CircleModel(double k1, int sides, const std::string& order = "6") {
  const double rp = kR * std::sqrt(2.0 * kPi / (sides * std::sin(2.0 * kPi / sides)));
  std::vector<std::string> s = {"aquifer", "perm 10", "thick 10", "base 0", "order " + order, "poly", "input CIRC"};
  for (int i = 0; i < sides; ++i) {
    const double a = 2.0 * kPi * i / sides;
    s.push_back(std::to_string(rp * std::cos(a)) + " " + std::to_string(rp * std::sin(a)));
  }
  s.insert(s.end(), {"retu", "perm 0 0 " + std::to_string(k1), "retu", "give", "unif 1 0", "retu", "refe", "0 200 100",
                     "retu", "solv"});
  return s;
}

double InsideHead(double k1, Cd z) { return kH0 - kG * z.real() * 2.0 * kK0 / (kK0 + k1); }
double OutsideHead(double k1, Cd z) {
  const double r2 = std::norm(z);
  return kH0 - kG * z.real() * (1.0 + (kK0 - k1) / (kK0 + k1) * kR * kR / r2);
}

std::vector<std::string> Matching(const std::vector<std::string>& out, const std::string& prefix) {
  std::vector<std::string> m;
  for (const auto& l : out)
    if (l.rfind(prefix, 0) == 0) m.push_back(l);
  return m;
}

// [SECTION] Closed forms

// One model per process (the engine's tables live for the process): a zone more and a zone less
// conductive than the layer.
class CircularInhomogeneity : public testing::TestWithParam<double> {};

TEST_P(CircularInhomogeneity, HeadsMatchTheClosedFormInsideAndOutside) {
  const double k1 = GetParam();
  RunScript(CircleModel(k1, 64));
  ASSERT_EQ(DbCount(), 64);
  const double tol = 1e-3 * kG * kR;
  for (const Cd z : {Cd(0.0, 0.0), Cd(5.0, 0.0), Cd(-4.0, 3.0), Cd(2.0, -6.0), Cd(0.0, 7.0)})
    EXPECT_NEAR(HeadAtD(1, z), InsideHead(k1, z), tol) << "inside " << z;
  for (const Cd z : {Cd(15.0, 0.0), Cd(-12.0, 8.0), Cd(30.0, 20.0), Cd(0.0, -14.0), Cd(-60.0, 0.0)})
    EXPECT_NEAR(HeadAtD(1, z), OutsideHead(k1, z), tol) << "outside " << z;
}

INSTANTIATE_TEST_SUITE_P(Conductivities, CircularInhomogeneity, testing::Values(40.0, 2.0));

TEST(DoubletSolve, ZoneOfEqualPropertiesLeavesTheFieldAlone) {
  RunScript(CircleModel(kK0, 40));
  ASSERT_EQ(DbCount(), 40);
  for (std::int32_t n = 1; n <= DbCount(); ++n)
    for (std::int32_t h = 1; h <= DoubletData.dbOrder(n); ++h) EXPECT_NEAR(DoubletData.dbStrength(n)(h), 0.0, 1e-6);
  for (const Cd z : {Cd(0.0, 0.0), Cd(5.0, 1.0), Cd(25.0, -3.0)})
    EXPECT_NEAR(HeadAtD(1, z), kH0 - kG * z.real(), 1e-5) << z;
}

TEST(DoubletSolve, HeadAndNormalDischargeAreContinuousAcrossASide) {
  const std::vector<std::string> out = RunScript(CircleModel(40.0, 48));
  // The accuracy check's line of every pass, its mean error within the default accuracy.
  const auto lines = Matching(out, "DOUBLET ITER:MAX ER,AV ER,ACC ");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().size(), std::string("DOUBLET ITER:MAX ER,AV ER,ACC ").size() + 39);
  EXPECT_TRUE(IsTrue([] {
    Lf ok = kFalse;
    DbCheckAccuracy(ok, 1e-5);
    return ok;
  }()));
  const DoubletDataData& d = DoubletData;
  for (const std::int32_t n : {1, 17, 40}) {
    const Cd t = (d.dbEnd(n) - d.dbStart(n)) / std::abs(d.dbEnd(n) - d.dbStart(n));
    const Cd normal = Cd(0.0, 1.0) * t;  // into the zone
    for (std::int32_t m = 1; m <= d.dbControlCount(n); m += 5) {
      const Cd z = d.dbControlPoint(n)(m);
      const Cd in = z + 1e-7 * normal, out2 = z - 1e-7 * normal;
      EXPECT_NEAR(HeadAtD(1, in), HeadAtD(1, out2), 1e-5) << n << " " << m;
      Cd wi, wo;
      DischargeAtD(wi, 1, in);
      DischargeAtD(wo, 1, out2);
      // Qn = Re((Qx - iQy) * normal) = Qx nx + Qy ny.
      EXPECT_NEAR((wi * normal).real(), (wo * normal).real(), 1e-5) << n << " " << m;
    }
  }
}

// [SECTION] Rows and limits
TEST(DoubletSolve, ADoubletOnNoZoneSideTakesTheLayerProperties) {
  RunScript({"aquifer", "perm 10", "thick 10", "base 0", "retu", "doublet", "elem", "0 -5", "0 5", "retu", "give",
             "unif 1 0", "retu", "refe", "0 200 100", "retu", "solv"});
  ASSERT_EQ(DbCount(), 1);
  const DoubletDataData& d = DoubletData;
  EXPECT_EQ(d.dbKLeft(1), 10.0);
  EXPECT_EQ(d.dbKRight(1), 10.0);
  EXPECT_EQ(d.dbHLeft(1), 10.0);
  for (std::int32_t h = 1; h <= d.dbOrder(1); ++h) EXPECT_NEAR(d.dbStrength(1)(h), 0.0, 1e-6);
  EXPECT_NEAR(HeadAtD(1, Cd(3.0, 1.0)), kH0 - kG * 3.0, 1e-5);
}

// Work arrays of phase 1 for up to `points` control points and `blocks` block entries.
struct PassArrays {
  explicit PassArrays(int points, int blocks)
      : pos(points),
        pos2(points),
        layer(points),
        type(points),
        elem(points),
        second(points),
        own(points),
        firstCp(blocks),
        firstEq(blocks),
        f1(points),
        f2(points),
        f3(points),
        f4(points) {
    cp = ControlPointArrays{{pos.data(), points},    {layer.data(), points}, {f1.data(), points},
                            {f2.data(), points},     {elem.data(), points},  {pos2.data(), points},
                            {second.data(), points}, {f3.data(), points},    {f4.data(), points},
                            {type.data(), points},   {own.data(), points},   {firstCp.data(), blocks},
                            {firstEq.data(), blocks}};
    cp.blockFirstCp(1) = 1;
    cp.blockFirstEq(1) = 1;
  }
  std::vector<std::complex<double>> pos, pos2;
  std::vector<std::int32_t> layer, type, elem, second, own, firstCp, firstEq;
  std::vector<double> f1, f2, f3, f4;
  ControlPointArrays cp;
};

// One control point of one doublet (k 10, H 20, base 0 on both sides, or kR on the right) in a layer
// whose potential is the constant c, with CL = 0 and the zone-constant jump dC: PhiL = c, PhiR = c - dC
// (raised to 0).
struct WetDryCase {
  double c, dC;
  double factor, secondFactor;  // TR - TL and (TL + TR)/2
  double kR = 10.0;
};

class DoubletWetDry : public testing::TestWithParam<WetDryCase> {};

TEST_P(DoubletWetDry, PhaseOneScalesTheRowByTheSides) {
  const WetDryCase& w = GetParam();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  RefPoints.constant(1) = static_cast<float>(w.c);
  DbReset();
  DbAddSide(Cd(0, 0), Cd(4, 0), 1, 1, 1, 1);
  DbPrepare();
  DoubletData.dbConstJump(1) = w.dC;
  DoubletData.dbKRight(1) = w.kR;
  PassArrays a(4, 4);
  std::int32_t count = 0, blockTop = 1;
  DbSetupEquations(1, 1, count, a.cp, blockTop);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(a.cp.cpFactor(1), w.factor, 1e-9);
  EXPECT_NEAR(a.cp.cpSecondFactor(1), w.secondFactor, 1e-9);
  EXPECT_EQ(a.cp.cpType(1), 1);
  EXPECT_EQ(blockTop, 2);
  EXPECT_EQ(a.cp.blockFirstEq(2), 2);
}

// Unconfined Phi = k h^2/2 below the top: a head h has T = k h = sqrt(2 k Phi). With one side dry
// both sides are taken at the wet side's head (T = k h on each; a dry side taken at its base would
// have none, and the row would hold that side at the edge of dryness pass after pass); dry on both
// sides, the row asks for no jump, scaled as at the top (T = k H).
const double kHeadAt100 = std::sqrt(2.0 * 100.0 / 10.0), kHeadAt300 = std::sqrt(2.0 * 300.0 / 10.0);
INSTANTIATE_TEST_SUITE_P(
    Sides, DoubletWetDry,
    testing::Values(WetDryCase{4000.0, 0.0, 0.0, 200.0},                                 // both confined
                    WetDryCase{500.0, 0.0, 0.0, 100.0},                                  // both unconfined
                    WetDryCase{100.0, 400.0, 0.0, 10.0 * kHeadAt100},                    // right dry
                    WetDryCase{-100.0, -400.0, 0.0, 10.0 * kHeadAt300},                  // left dry
                    WetDryCase{100.0, 400.0, -8.0 * kHeadAt100, 6.0 * kHeadAt100, 2.0},  // right dry, k 2
                    WetDryCase{-100.0, 0.0, 0.0, 200.0},                                 // both dry
                    WetDryCase{-100.0, 0.0, 0.0, 120.0, 2.0}));                          // both dry, k 2

TEST(DoubletSolve, UnconfinedSidesIterateToEqualHeads) {
  // Heads near 8: unconfined outside (thickness 20), confined inside (thickness 5), so that equal
  // heads are a non-linear condition on the potentials.
  std::vector<std::string> s = CircleModel(40.0, 40, "4");
  s.back() = "iter 0.0001 10";
  for (auto& l : s) {
    if (l == "0 200 100") l = "0 200 8";
    if (l == "unif 1 0") l = "unif 5 0";
  }
  s[2] = "thick 20";
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].rfind("perm 0 0 ", 0) == 0) s.insert(s.begin() + static_cast<long>(i) + 1, "thick 0 0 5");
  const auto out = RunScript(s);
  const auto lines = Matching(out, "DOUBLET ITER:MAX ER,AV ER,ACC ");
  // The first pass (linearised about the heads without doublets) misses; the next ones meet it.
  ASSERT_GE(lines.size(), 2u);
  const std::string mean = lines.front().substr(43, 13);
  EXPECT_GT(std::stod(mean), 1e-4) << lines.front();
  Lf ok = kFalse;
  DbCheckAccuracy(ok, 1e-4);
  EXPECT_TRUE(IsTrue(ok)) << lines.back();
  const DoubletDataData& d = DoubletData;
  const Cd normal = Cd(0.0, 1.0) * (d.dbEnd(5) - d.dbStart(5)) / std::abs(d.dbEnd(5) - d.dbStart(5));
  const Cd z = d.dbControlPoint(5)(3);
  EXPECT_LT(HeadAtD(1, z + 1e-7 * normal), 20.0);
  EXPECT_NEAR(HeadAtD(1, z + 1e-7 * normal), HeadAtD(1, z - 1e-7 * normal), 1e-4);
}

TEST(DoubletSolve, PhaseOneRefusesToWritePastTheBlockTables) {
  RunScript(CircleModel(40.0, 40, "2"));
  // Room for the entry block and 5 more: the 40 doublet blocks are counted, not written.
  std::vector<std::complex<double>> pos(2000);
  std::vector<std::int32_t> layer(2000), type(2000), elem(2000), second(2000), own(2000), firstCp(6), firstEq(6);
  std::vector<double> f1(2000), f2(2000), f3(2000), f4(2000);
  std::vector<std::complex<double>> pos2(2000);
  ControlPointArrays cp{{pos.data(), 2000},  {layer.data(), 2000}, {f1.data(), 2000},     {f2.data(), 2000},
                        {elem.data(), 2000}, {pos2.data(), 2000},  {second.data(), 2000}, {f3.data(), 2000},
                        {f4.data(), 2000},   {type.data(), 2000},  {own.data(), 2000},    {firstCp.data(), 6},
                        {firstEq.data(), 6}};
  cp.blockFirstCp(1) = 1;
  cp.blockFirstEq(1) = 1;
  std::int32_t count = 0, blockTop = 1;
  DbSetupEquations(1, 1, count, cp, blockTop);
  EXPECT_EQ(blockTop, 41);
  EXPECT_EQ(count, 40 * 8);
  EXPECT_EQ(firstEq[5], 1 + 5 * 2);
}

}  // namespace doubletequations_test
}  // namespace engine
