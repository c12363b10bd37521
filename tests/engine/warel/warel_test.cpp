// Well area elements: a well in the lower of two aquifers against the closed form of the leaky
// pair, the jump functions of the pieces, the warel sides (continuity of the potential across a
// cut polygon, discharge = minus the gradient), the wells as the front end reads them, reset, and
// the check's report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/field/headleak.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/origin.hpp"
#include "engine/warel/warelinternal.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace warel_test {

using Cd = std::complex<double>;
using polytest_support::Store;
using testing_support::RunScript;

constexpr double kPi = 3.14159265358979323846;
// The leaky pair: T1 = k1 H1 = 80 above, T2 = k2 H2 = 200 below, c = 1000 between them.
constexpr double kT1 = 80.0, kT2 = 200.0, kC = 1000.0, kQ = 1000.0, kRw = 0.3;
const double kLambda = std::sqrt(kC * kT1 * kT2 / (kT1 + kT2));  // length of the leakage, about 239

// True K0 by its integral K0(x) = int_0^inf exp(-x cosh t) dt (midpoint rule).
double TrueK0(double x) {
  const int n = 40000;
  const double top = 14.0;
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += std::exp(-x * std::cosh((i + 0.5) * top / n));
  return s * top / n;
}

std::vector<std::int32_t> BlankLabel() { return std::vector<std::int32_t>(16, ' '); }

// The well of the closed form at the origin, in layer 2, confined above boundary 2, bounded by
// polygon `poly` on boundary 2.
void PushWell(std::int32_t poly, Cd z = Cd(0.0, 0.0)) {
  WaPut(kTrue, 1, poly, 1.0);
  WaPut(kFalse, 2, poly, kC);
  Lf confined = kTrue;
  const auto label = BlankLabel();
  WaSetupWell(2, 2, confined, z, kQ, kRw, label.data());
  EXPECT_EQ(confined, kTrue);
}

void TwoLayers() {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 8.0, 10.0, 0.0);
  testing_support::SetLayer(2, 20.0, 10.0, -20.0);
}

// [SECTION] The leaky pair solved
// h1 and h2 of the closed form for a reference head h0 at R in both layers, with the mode function
// f (K0 or the tapered F): Phi = T1 h1 + T2 h2 = Q/(2 pi) ln(r/R) + (T1 + T2) h0 and
// h2 - h1 = -Q/(2 pi T2) f(r/lambda).
void ClosedForm(double r, double R, double h0, double f, double& h1, double& h2) {
  const double phi = kQ / (2.0 * kPi) * std::log(r / R) + (kT1 + kT2) * h0;
  const double d = -kQ / (2.0 * kPi * kT2) * f;
  h1 = (phi - kT2 * d) / (kT1 + kT2);
  h2 = h1 + d;
}

TEST(WarelLeakyPairTest, HeadsOfBothAquifersFollowTheClosedForm) {
  const double R = 20000.0, h0 = 100.0;
  // The elements set up below are placed in the model's frame: the origin stays at (0, 0), though
  // the reference point lies 20 km away.
  SetModelOrigin(0.0, 0.0);
  RunScript({"aquifer", "perm 8", "thick 10", "base 0", "laye 2", "perm 20", "thick 10", "base -20", "retu",
             "refe", "laye 1", "20000 0 100", "laye 2", "20000 0 100", "retu", "well", "laye 2", "give", "0 0 1000 0.3",
             "retu"});
  ASSERT_EQ(LayerCount(), 2);
  const std::int32_t poly = Store({Cd(-5e4, -5e4), Cd(5e4, -5e4), Cd(5e4, 5e4), Cd(-5e4, 5e4)}, "big");
  PushWell(poly);
  ASSERT_EQ(WarelData.count, 1);
  EXPECT_NEAR(1.0 / WarelData.lambda(1), kLambda, 1e-9 * kLambda);
  const double keptR0 = WarelData.bessel.r0;  // the model reset keeps it: put back at the end
  // The heads against the closed form with the tapered function (what the elements represent) and
  // with K0 itself (the taper's own difference), for several cut-offs.
  for (const char* r0 : {"4", "3", "3.5", "5"}) {
    SCOPED_TRACE(r0);
    RunScript({"ware", std::string("r0 ") + r0, "retu", "solv"});
    const double cut = WarelData.bessel.r0;
    double worstTapered = 0.0, worstK0 = 0.0;
    for (double r : {10.0, 100.0, 1000.0}) {
      for (double angle : {0.3, 2.0}) {
        SCOPED_TRACE(r);
        const Cd z = std::polar(r, angle);
        const double x = r / kLambda;
        double h1, h2, k1, k2;
        ClosedForm(r, R, h0, x < cut ? WaBessK0(x) : 0.0, h1, h2);
        ClosedForm(r, R, h0, TrueK0(x), k1, k2);
        const double g1 = HeadAtD(1, z), g2 = HeadAtD(2, z);
        EXPECT_NEAR(g1, h1, 1e-3);
        EXPECT_NEAR(g2, h2, 1e-3);
        worstTapered = std::max({worstTapered, std::fabs(g1 - h1), std::fabs(g2 - h2)});
        worstK0 = std::max({worstK0, std::fabs(g1 - k1), std::fabs(g2 - k2)});
      }
    }
    std::cout << "leaky pair, R0 = " << r0 << ": largest head difference " << worstTapered
              << " from the tapered form, " << worstK0 << " from the K0 form\n";
  }
  WarelData.bessel.r0 = keptR0;
}

// [SECTION] Jump functions of the pieces
TEST(WarelPieceTest, JumpCarriesTheCutBesselFunction) {
  TwoLayers();
  WaTaper();
  // A square whose east side the cut-off circle (radius 4 lambda = 956) meets in part.
  const std::int32_t poly = Store({Cd(-600, -1500), Cd(900, -1500), Cd(900, 1500), Cd(-600, 1500)});
  PushWell(poly, Cd(0.0, 0.0));
  ASSERT_EQ(WarelData.count, 1);
  WaPieceSetup(1);
  ASSERT_TRUE(IsTrue(WarelData.circleMeets(1)));
  WaPieceSeries(1);
  const double lambda = WarelData.lambda(1);
  int active = 0;
  for (std::int32_t i = 1; i <= WarelData.pieceCount; ++i) {
    if (!IsTrue(WarelData.pieceActive(i))) continue;
    ++active;
    const Cd za = WarelData.pieceStartPoint(i), zb = WarelData.pieceEndPoint(i);
    // The piece ends on the circle where it does not end at a vertex.
    if (WarelData.pieceStart(i) > -1.0) {
      EXPECT_NEAR(std::abs(za) * lambda, 4.0, 1e-9);
    }
    if (WarelData.pieceEnd(i) < 1.0) {
      EXPECT_NEAR(std::abs(zb) * lambda, 4.0, 1e-9);
    }
    Cd J;
    WaPieceJump(J, Cd(-1.0, 0.0), i);
    EXPECT_NEAR(J.imag(), 0.0, 1e-9);
    for (double X : {-0.9, -0.3, 0.2, 0.8}) {
      SCOPED_TRACE(X);
      const Cd z = ((zb - za) * X + za + zb) / 2.0;
      WaPieceJump(J, Cd(X, 0.0), i);
      EXPECT_NEAR(J.real(), -WaBessK0(lambda * std::abs(z)), 1e-6);
      Cd Jz;
      WaPieceJumpAt(Jz, z, i);
      EXPECT_NEAR(std::abs(Jz - J), 0.0, 1e-9);
    }
  }
  // The east side (x = 900) and the west side (x = -600) within the circle of radius 956; the
  // south and north sides (|y| = 1500) beyond it.
  EXPECT_EQ(active, 2);
  Cd m[27];
  PowerMoments(m, 0.7, 0.7);
  for (const Cd& v : m) EXPECT_EQ(v, Cd(0.0, 0.0));
  PowerMoments(m, 1.0, 0.0);
  EXPECT_DOUBLE_EQ(m[4].real(), 1.0 / 5.0);
}

// [SECTION] Warel sides
// A polygon smaller than the cut-off circle: the sides carry the cut of the Bessel part, so the
// potential of both layers is continuous across the polygon and W = -dOmega/dz everywhere.
class WarelSidesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TwoLayers();
    poly_ = Store({Cd(-300, -200), Cd(400, -250), Cd(350, 300), Cd(-250, 350)});
    PushWell(poly_, Cd(20.0, 10.0));
    work_.assign(1251L * 1251L + 2L, 0.0);
    std::int32_t n = 2500, length = 17503;
    std::vector<double> w2(length, 0.0);
    WaBuildEntry(work_.data(), n, w2.data(), length);
  }
  double Phi(std::int32_t layer, Cd z) {
    Cd omega;
    WaPotential(omega, layer, z);
    return omega.real();
  }
  std::int32_t poly_ = 0;
  std::vector<double> work_;
};

TEST_F(WarelSidesTest, PotentialIsContinuousAcrossThePolygon) {
  ASSERT_TRUE(IsTrue(WarelData.circleMeets(1)));
  ASSERT_EQ(WarelData.sideCount(2), 4);  // the four sides, in layer 2 (top) and layer 1 (bottom)
  ASSERT_EQ(WarelData.sideCount(1), 4);
  const std::vector<Cd> v = polytest_support::Vertices(poly_);
  const double s = WarelData.strength(1);
  for (std::size_t k = 0; k < v.size(); ++k) {
    const Cd za = v[k], zb = v[(k + 1) % v.size()];
    const Cd n = Cd(0.0, -1.0) * (zb - za) / std::abs(zb - za);  // outward for a counter-clockwise polygon
    for (double t : {0.25, 0.6}) {
      const Cd z = za + t * (zb - za);
      const double jump = s * WaBessK0(WarelData.lambda(1) * std::abs(z - WarelData.position(1)));
      for (std::int32_t layer : {1, 2}) {
        SCOPED_TRACE(layer);
        const double in = Phi(layer, z - 1e-3 * n), out = Phi(layer, z + 1e-3 * n);
        EXPECT_GT(std::fabs(jump), 1.0);
        EXPECT_NEAR(in, out, 2e-3 * std::fabs(jump));
      }
    }
  }
}

TEST_F(WarelSidesTest, DischargeIsMinusTheGradient) {
  for (Cd z : {Cd(100, 50), Cd(-200, 300), Cd(500, 10), Cd(2000, -900), Cd(30, 10.5)}) {
    for (std::int32_t layer : {1, 2}) {
      SCOPED_TRACE(z);
      const double h = 1e-3;
      const double dx = (Phi(layer, z + h) - Phi(layer, z - h)) / (2 * h);
      const double dy = (Phi(layer, z + Cd(0, h)) - Phi(layer, z - Cd(0, h))) / (2 * h);
      Cd w;
      WaDischarge(w, layer, z);
      const double scale = 1e-5 * (std::abs(w) + 1.0);
      EXPECT_NEAR(w.real(), -dx, scale);
      EXPECT_NEAR(w.imag(), dy, scale);
    }
  }
  // The leakage through boundary 2 is the Laplacian of the layer's potential; no boundary 3 warel.
  const Cd z(80.0, -40.0);
  const double h = 0.5;
  const double lap = (Phi(2, z + h) + Phi(2, z - h) + Phi(2, z + Cd(0, h)) + Phi(2, z - Cd(0, h)) - 4 * Phi(2, z)) /
                     (h * h);
  EXPECT_NEAR(WaLeakage(2, 2, z, 0.0), lap, 1e-4 * std::fabs(lap) + 1e-9);
  EXPECT_EQ(WaLeakage(2, 3, z, 0.0), 0.0);
  EXPECT_EQ(WaLeakage(2, 4, z, 0.0), 0.0);
}

TEST_F(WarelSidesTest, LayoutFollowsTheDrawingChoice) {
  int calls = 0;
  auto layout = [&calls](std::int32_t layer) {
    const std::string name = "walayout" + std::to_string(++calls) + ".txt";
    EXPECT_EQ(OpenUnit(31, name, FileStatus::kUnknown), 0);
    WaWriteLayout(layer, 31);
    CloseUnit(31);
    return testing_support::ReadLines(name);
  };
  EXPECT_TRUE(layout(2).empty());  // drawing off
  WarelData.drawBottom = kTrue;
  WarelData.drawingOn = kTrue;
  EXPECT_TRUE(layout(2).empty());  // the upper boundary is shown, only the bottom is drawn
  WarelData.drawTop = kTrue;
  const auto lines = layout(2);
  // The four sides of layer 2's list (three lines each) and the well on boundary 2, once.
  ASSERT_EQ(lines.size(), 4u * 3u + 2u);
  EXPECT_EQ(lines[12], "\"Warel point\" \"given\" 1");
  EXPECT_EQ(lines[13], "  2.000000000000000D+01  1.000000000000000D+01");
  // Layer 1's list holds the sides of the warel on its bottom too; the well, on boundary 2, is not
  // a point of boundary 1.
  EXPECT_EQ(layout(1).size(), 4u * 3u);
}

// A layer's side list holds 1000 sides: eleven wells in polygons of 100 sides inside their circles
// would need 1100, and the build stops with its message rather than write past the list.
void BuildElevenWells() {
  dup2(2, 1);  // the fatal stop's message on the stream the death test reads
  TwoLayers();
  for (int w = 0; w < 11; ++w) {
    std::vector<Cd> v;
    const Cd centre(3000.0 * w, 0.0);
    for (int k = 0; k < 100; ++k) v.push_back(centre + std::polar(200.0, 2.0 * kPi * k / 100.0));
    BnStorePolygon(v.data(), 100, nullptr, 0);
    PushWell(BnPolygonCount(), centre);
  }
  std::vector<double> work(1251L * 1251L + 2L), w2(17503);
  std::int32_t n = 2500, length = 17503;
  WaBuildEntry(work.data(), n, w2.data(), length);
}

TEST(WarelSidesLimitDeathTest, FullLayerSideListStops) {
  EXPECT_EXIT(BuildElevenWells(), ::testing::ExitedWithCode(1), "MAXIMUM NUMBER OF WAREL SIDES IN A LAYER");
}

// [SECTION] Wells read back, reset
TEST(WarelWellsTest, WellsStoredOneAfterTheOtherStayApart) {
  TwoLayers();
  const std::int32_t poly = Store({Cd(-5e4, -5e4), Cd(5e4, -5e4), Cd(5e4, 5e4), Cd(-5e4, 5e4)});
  PushWell(poly);
  PushWell(poly);
  ASSERT_EQ(WarelData.count, 2);
  EXPECT_EQ(WaCount(), 2);
  EXPECT_EQ(WaFirstWell(2), 2);
  EXPECT_EQ(WaFirstWell(3), 3);
  EXPECT_EQ(WaFirstWell(0), 2);
  std::int32_t b = 0, layer = 0, p = 0;
  Cd z;
  double Q = 0, rw = 0;
  EXPECT_TRUE(IsTrue(WaGet(2, 1, b, layer, z, Q, rw, p)));
  EXPECT_EQ(b, 2);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(Q, kQ);
  EXPECT_EQ(p, poly);
  EXPECT_FALSE(IsTrue(WaGet(1, 2, b, layer, z, Q, rw, p)));
  EXPECT_FALSE(IsTrue(WaGet(3, 1, b, layer, z, Q, rw, p)));
}

TEST(WarelWellsTest, RefusedWellsStoreNothing) {
  TwoLayers();
  const std::int32_t poly = Store({Cd(-5e4, -5e4), Cd(5e4, -5e4), Cd(5e4, 5e4), Cd(-5e4, 5e4)});
  const auto label = BlankLabel();
  struct Case {
    const char* what;
    std::int32_t layer, b1;
    Lf confined;
    std::int32_t rowPolygon;
    const char* message;
  } cases[] = {
      {"confined on the top boundary", 1, 1, kTrue, poly, warel_msg::kNoLayerAbove},
      {"layer outside the system", 1, 2, kFalse, poly, warel_msg::kLayerOutside},
      {"boundary beyond the rows", 2, 7, kFalse, poly, warel_msg::kBoundaryRange},
      {"no polygon for the boundary", 2, 2, kTrue, -1, warel_msg::kNoPolygon},
      {"system below the last layer", 2, 2, kFalse, poly, warel_msg::kNoTransmissivity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Host().errorLines.clear();
    WaPut(kTrue, 1, c.rowPolygon, 1.0);
    WaPut(kFalse, 2, c.rowPolygon, kC);
    if (std::string(c.what) == "system below the last layer") WaPut(kFalse, 3, poly, kC);
    Lf confined = c.confined;
    WaSetupWell(c.layer, c.b1, confined, Cd(0, 0), kQ, kRw, label.data());
    EXPECT_EQ(WarelData.count, 0);
    ASSERT_FALSE(host::Host().errorLines.empty());
    // The message's first line (a message naming the well wraps).
    bool said = false;
    for (const std::string& l : host::Host().errorLines) said = said || l.rfind(c.message, 0) == 0;
    EXPECT_TRUE(said) << host::Host().errorLines.back();
  }
}

TEST(WarelWellsTest, ResetEmptiesTheSideListsOfEveryLayer) {
  TwoLayers();
  // What the reset keeps goes back as it was at the end, for the tests after this one.
  const double keptR0 = WarelData.bessel.r0;
  const Lf keptDraw = WarelData.drawTop;
  for (std::int32_t v = 1; v <= 6; ++v) WarelData.sideCount(v) = 3;
  WarelData.order = 20;
  WarelData.bessel.r0 = 5.0;
  WarelData.drawTop = kTrue;
  LayerTable.layerCount = 1;
  WaReset();
  for (std::int32_t v = 1; v <= 6; ++v) EXPECT_EQ(WarelData.sideCount(v), 0);
  EXPECT_EQ(WarelData.order, 10);
  EXPECT_EQ(WarelData.bessel.r0, 5.0);
  EXPECT_EQ(WarelData.drawTop, kTrue);
  EXPECT_TRUE(IsTrue(WaChanged()));
  EXPECT_EQ(WaCount(), 0);
  WarelData.bessel.r0 = keptR0;
  WarelData.drawTop = keptDraw;
}

}  // namespace warel_test
}  // namespace engine
