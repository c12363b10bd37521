// The density function, its vertical integrals against quadrature, head and potential with density
// against the hydrostatic relation, the discharge against the head's gradient, the fit, the record
// rows and the front-end accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/numerics/gausselim.hpp"
#include "engine/vardens/vardens.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace {

// Composite Simpson rule of f over [a, b].
double Simpson(const std::function<double(double)>& f, double a, double b, int n = 4000) {
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
  return s * h / 3.0;
}

// Layer 1 settings: LINEAR or CUBIC with horizontal scale h and delta w.
void Settings(bool linear, double h, double w) {
  DensityDataData& d = DensityData;
  d.linear = ToLf(linear);
  d.hscale(1) = h;
  d.scale(1) = h * h;
  d.deltaEntered(1) = w;
  d.delta(1) = w * w;
}

// A point of layer 1 with coefficient a (density at the reference density).
void Point(double x, double y, double z, double a, std::int32_t layer = 1) {
  VdPut(layer, x, y, 1000.0, z, kFalse);
  DensityData.coefficient(DensityData.n) = a;
}

// Work arrays of the fit as the main menu hands them on.
struct FitWork {
  std::vector<double> matrix = std::vector<double>(GaussElimStoreSize(1002));
  std::vector<double> work = std::vector<double>(17503);
  std::vector<std::int32_t> iwork = std::vector<std::int32_t>(2501);
  std::int32_t limit = 2500;
  std::int32_t length = 17503;
  std::int32_t Fit() {
    testing_support::OpenConsoleUnits();
    std::int32_t status = 0;
    VdFitLayers(status, matrix.data(), limit, work.data(), length, iwork.data());
    return status;
  }
};

// [SECTION] Density function
TEST(VdBasis, FloorCubicBranchAndLinearDelta) {
  struct Case {
    bool linear;
    double w, delta;     // entered delta and delta as stored (deliberately apart in one case)
    double dx, dz;
    double expected;
  };
  const double floorCubic = 1e-5 / 1.0 - std::pow(1e-5, 1.5) / 3.0 + 1.0 / 3.0;
  const std::vector<Case> cases = {
      {true, 1.0, 1.0, 0.0, 0.0, 1.0},                  // LINEAR: delta before the floor
      {false, 1.0, 1.0, 0.0, 0.0, floorCubic},          // CUBIC: the horizontal term floored at 1e-5
      {false, 2.0, 1.0, 1.0, 0.0, 0.5 - 1.0 / 3.0 + 2.0 / 3.0},  // s = delta: the cubic branch
      {false, 2.0, 1.0, 1.0, 0.5, std::sqrt(1.25)},     // s > delta: the root
      {true, 0.5, 0.25, 3.0, 4.0, std::sqrt(25.25)},
  };
  for (const Case& c : cases) {
    DensityData.linear = ToLf(c.linear);
    DensityData.deltaEntered(1) = c.w;
    DensityData.delta(1) = c.delta;
    EXPECT_DOUBLE_EQ(VdBasis(1, c.dx, 0.0, c.dz, 0.0, 0.0, 0.0), c.expected) << c.dx << " " << c.dz;
  }
}

TEST(VdRelDensity, SumOverUnsuspendedPointsPlusConstant) {
  Settings(true, 1.0, 1.0);
  Point(0, 0, 0, 0.5);
  Point(3, 4, 0, -0.5);
  Point(9, 9, 9, 100.0);
  DensityData.suspended(3) = kTrue;
  DensityData.constant(1) = 0.01;
  const double expected = 0.01 + 0.5 * std::sqrt(1.0 + 1.0 + 1.0) - 0.5 * std::sqrt(20.0 + 1.0 + 1.0);
  EXPECT_DOUBLE_EQ(VdRelDensity(1, 1.0, 0.0, 1.0), expected);
  EXPECT_DOUBLE_EQ(VdDensity(1, 1.0, 0.0, 1.0), (1.0 + expected) * 1000.0);
  EXPECT_EQ(VdActiveCount(1), 2);
  // All suspended: the constant alone.
  DensityData.suspended(1) = DensityData.suspended(2) = kTrue;
  EXPECT_DOUBLE_EQ(VdRelDensity(1, 1.0, 0.0, 1.0), 0.01);
}

// [SECTION] Vertical integrals
// Offsets at horizontal distance r from the point: zeta in every case of the piecewise forms.
struct Offset {
  double r, zeta;
};
const std::vector<Offset> kOffsets = {{0.0, 0.3},  {0.0, -0.8}, {0.0, 2.5},  {0.3, 0.5},  {0.3, -2.0},
                                      {0.5, 0.6},  {1.5, 0.7},  {1.5, -3.0}, {4.0, 10.0}, {0.2, 0.05}};

TEST(VdIntegrals, FirstIntegralIsTheBasisIntegrated) {
  for (bool linear : {true, false}) {
    Settings(linear, 1.3, 0.9);
    for (const Offset& o : kOffsets) {
      const double x = o.r, zj = 2.0;
      const double quad = Simpson([&](double t) { return VdBasis(1, x, 0.0, zj + t, 0.0, 0.0, zj); }, 0.0, o.zeta);
      EXPECT_NEAR(VdFirstIntegral(1, x, 0.0, zj + o.zeta, 0.0, 0.0, zj), quad, 1e-9 * (1.0 + std::fabs(quad)))
          << linear << " r " << o.r << " zeta " << o.zeta;
    }
  }
}

// The second integral is the first integrated; inside the cubic core its zeta^2 term carries
// delta/4 where the integral has delta/6, an offset of delta zc^2 / (12 w) (zc: zeta inside the
// core, the crossing point zeta0 when the core is left, 0 outside).
TEST(VdIntegrals, SecondIntegralIsTheFirstIntegrated) {
  for (bool linear : {true, false}) {
    const double h = 1.3, w = 0.9, delta = w * w;
    Settings(linear, h, w);
    for (const Offset& o : kOffsets) {
      const double x = o.r, zj = -1.0;
      const double quad =
          Simpson([&](double t) { return VdFirstIntegral(1, x, 0.0, zj + t, 0.0, 0.0, zj); }, 0.0, o.zeta, 2000);
      double offset = 0.0;
      const double m = std::max(h * h * x * x, 1e-5);
      if (!linear && delta >= m) {
        const double zc = m + o.zeta * o.zeta <= delta ? o.zeta : std::sqrt(delta - m);
        offset = delta * zc * zc / (12.0 * w);
      }
      EXPECT_NEAR(VdSecondIntegral(1, x, 0.0, zj + o.zeta, 0.0, 0.0, zj) - offset, quad,
                  1e-9 * (1.0 + std::fabs(quad)))
          << linear << " r " << o.r << " zeta " << o.zeta;
    }
  }
}

// The term is the Laplacian of the exact second integral: where the core is left, the delta/4 of the
// second integral adds delta (delta - m) / (12 w), whose Laplacian -S delta / (3 w) the term lacks.
TEST(VdIntegrals, VertFluxTermIsTheHorizontalLaplacianOfTheSecondIntegral) {
  for (bool linear : {true, false}) {
    const double h = 0.7, w = 1.1, delta = w * w;
    Settings(linear, h, w);
    for (const Offset& o : kOffsets) {
      if (o.r == 0.0) continue;  // the floor of the horizontal term has no smooth Laplacian there
      const double x = o.r * 0.6, y = o.r * 0.8, z = o.zeta, e = 1e-3;
      auto g = [&](double px, double py) { return VdSecondIntegral(1, px, py, z, 0.0, 0.0, 0.0); };
      const double lap = (g(x + e, y) + g(x - e, y) + g(x, y + e) + g(x, y - e) - 4.0 * g(x, y)) / (e * e);
      const double m = h * h * o.r * o.r;
      const bool crossed = !linear && delta >= m && delta < m + z * z;
      const double exact = lap + (crossed ? h * h * delta / (3.0 * w) : 0.0);
      EXPECT_NEAR(VdVertFluxTerm(1, x, y, z, 0.0, 0.0, 0.0), exact, 1e-5 * (1.0 + std::fabs(lap)))
          << linear << " r " << o.r << " zeta " << o.zeta;
    }
  }
}

// [SECTION] Head and potential
// A density field of three points in layer 1 (active), base b = -10, thickness H = 30, k = 4.
constexpr double kK = 4.0, kH = 30.0, kB = -10.0;
void ThreePointField(bool linear) {
  Settings(linear, 0.05, 3.0);
  Point(0.0, 0.0, 5.0, 0.004);
  Point(20.0, 5.0, -5.0, -0.003);
  Point(-10.0, 15.0, 12.0, -0.001);
  DensityData.constant(1) = 0.02;
}

TEST(VdConversion, InverseFallbackAndLayerWithoutPoints) {
  // Not active: the ordinary conversion.
  EXPECT_DOUBLE_EQ(VdPotentialToHead(1, 0, 0, 0, 5000.0, kK, kH, kB), (5000.0 + 1800.0) / (kK * kH) + kB);
  EXPECT_DOUBLE_EQ(VdPotentialToHead(1, 0, 0, 0, 200.0, kK, kH, kB), kB + 10.0);
  EXPECT_DOUBLE_EQ(VdHeadToPotential(1, 0, 0, 0, 3.0, kK, kH, kB), 0.5 * kK * 13.0 * 13.0);
  // Active without points: phi0 + C (t + b) / 2 - C z.
  DensityData.active(1) = kTrue;
  DensityData.constant(1) = 0.1;
  EXPECT_NEAR(VdPotentialToHead(1, 0, 0, 4.0, 600.0, kK, kH, kB), 5.0 + 0.1 * 10.0 / 2.0 - 0.4, 1e-13);
  // With points, both modes: back and forth returns the potential; phi = 0 gives the density part.
  for (bool linear : {true, false}) {
    ThreePointField(linear);
    for (double z : {-10.0, -3.0, 0.0, 7.5, 20.0}) {
      const double h = VdPotentialToHead(1, 3.0, 2.0, z, 1234.5, kK, kH, kB);
      EXPECT_NEAR(VdHeadToPotential(1, 3.0, 2.0, z, h, kK, kH, kB), 1234.5, 1e-9);
      const double h0 = VdPotentialToHead(1, 3.0, 2.0, z, 0.0, kK, kH, kB);
      EXPECT_NEAR(h - h0, 1234.5 / (kK * kH), 1e-12);
    }
  }
}

// A point-water head measured at z1 (fluid of the local density standing in a screen at z1) gives
// the freshwater head there; from the potential of that head, the freshwater head at any other
// elevation must follow the pressure that the weight of the fluid column between them adds.
TEST(VdConversion, FreshwaterHeadFollowsTheHydrostaticRelation) {
  for (bool linear : {true, false}) {
    ThreePointField(linear);
    const double x = 4.0, y = -2.0, ref = VdRefDensity(1);
    const double z1 = -6.0, pointWater = 31.0;
    const double fresh1 = z1 + (pointWater - z1) * VdDensity(1, x, y, z1) / ref;
    const double phi = VdHeadToPotential(1, x, y, z1, fresh1, kK, kH, kB);
    for (double z2 : {-9.0, 0.0, 8.0, 19.5}) {
      // Pressure head in freshwater metres: p(z2) = p(z1) - integral of rho / rhoRef from z1 to z2.
      const double column = Simpson([&](double z) { return VdDensity(1, x, y, z) / ref; }, z1, z2, 2000);
      const double expected = z2 + (fresh1 - z1) - column;
      EXPECT_NEAR(VdPotentialToHead(1, x, y, z2, phi, kK, kH, kB), expected, 1e-9) << linear << " " << z2;
    }
    // The potential is k H times the depth-averaged freshwater head (the second integral holds the
    // average; in CUBIC its core term differs, so LINEAR only).
    if (linear) {
      const double mean = Simpson([&](double z) { return VdPotentialToHead(1, x, y, z, phi, kK, kH, kB); }, kB,
                                  kB + kH, 2000) / kH;
      EXPECT_NEAR(mean * kK * kH, phi, 1e-8 * std::fabs(phi));
    }
  }
}

// Discharge = minus k times the gradient of the freshwater head at a fixed potential (no elements:
// the potential is uniform), and zeros in a separating layer.
TEST(VdDischarge, HorizontalIsMinusKGradientOfTheHead) {
  testing_support::SetLayer(1, kK, kH, kB);
  for (bool linear : {true, false}) {
    ThreePointField(linear);
    const double phi = 800.0, e = 1e-4;
    for (double z : {-8.0, 2.0, 15.0}) {
      const double x = 6.0, y = 3.0;
      auto head = [&](double px, double py) { return VdPotentialToHead(1, px, py, z, phi, kK, kH, kB); };
      double qx = 0, qy = 0, qz = 0;
      VdDischarge3D(1, x, y, z, qx, qy, qz);
      EXPECT_NEAR(qx, -kK * (head(x + e, y) - head(x - e, y)) / (2 * e), 1e-8) << linear << " " << z;
      EXPECT_NEAR(qy, -kK * (head(x, y + e) - head(x, y - e)) / (2 * e), 1e-8) << linear << " " << z;
    }
  }
  double qx = 1, qy = 1, qz = 1;
  VdDischarge3D(-1, 0, 0, 0, qx, qy, qz);
  EXPECT_EQ(qx, 0.0);
  EXPECT_EQ(qy, 0.0);
  EXPECT_EQ(qz, 0.0);
}

// [SECTION] Fit
TEST(VdFit, ReproducesAFieldInItsFunctionSpace) {
  testing_support::SetLayer(1, kK, kH, kB, testing_support::LayerMark::kCounted);
  for (bool linear : {true, false}) {
    VdClear();
    Settings(linear, 0.2, 2.0);
    const double xs[][3] = {{0, 0, 0}, {10, 0, 2}, {0, 12, -3}, {7, 7, 5}, {-5, 3, 1}, {2, -8, -6}};
    const double a[] = {0.003, -0.001, 0.0025, -0.002, 0.0005, -0.003};  // sums to zero
    const double C = 0.025;
    // The densities that this function gives at the points.
    for (int i = 0; i < 6; ++i) Point(xs[i][0], xs[i][1], xs[i][2], a[i]);
    DensityData.constant(1) = C;
    std::vector<double> rho;
    for (int i = 0; i < 6; ++i) rho.push_back(VdDensity(1, xs[i][0], xs[i][1], xs[i][2]));
    VdClear();
    Settings(linear, 0.2, 2.0);
    for (int i = 0; i < 6; ++i) VdPut(1, xs[i][0], xs[i][1], rho[i], xs[i][2], kFalse);
    FitWork w;
    EXPECT_EQ(w.Fit(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(DensityData.coefficient(i + 1), a[i], 1e-10) << linear << " " << i;
    EXPECT_NEAR(DensityData.constant(1), C, 1e-10);
  }
}

TEST(VdFit, TwoPointsOnAVerticalAndTheEquationLimit) {
  testing_support::SetLayer(1, kK, kH, kB, testing_support::LayerMark::kCounted);
  Settings(true, 1.0, 1.0);
  VdPut(1, 5.0, 5.0, 1010.0, -5.0, kFalse);
  VdPut(1, 5.0, 5.0, 1025.0, 5.0, kFalse);
  FitWork w;
  EXPECT_EQ(w.Fit(), 0);
  EXPECT_NEAR(DensityData.coefficient(1), -DensityData.coefficient(2), 1e-14);
  EXPECT_NEAR(VdDensity(1, 5.0, 5.0, -5.0), 1010.0, 1e-9);
  EXPECT_NEAR(VdDensity(1, 5.0, 5.0, 5.0), 1025.0, 1e-9);
  // n + 1 = 3 equations are not below a limit of 3: status 1, nothing changes.
  const double a1 = DensityData.coefficient(1);
  DensityData.coefficient(1) = 7.0;
  w.limit = 3;
  EXPECT_EQ(w.Fit(), 1);
  EXPECT_EQ(DensityData.coefficient(1), 7.0);
  w.limit = 4;
  EXPECT_EQ(w.Fit(), 0);
  EXPECT_DOUBLE_EQ(DensityData.coefficient(1), a1);
}

// Points at one place, or none unsuspended, leave the layer's function as it was, with a message
// for the former and without ending the program.
TEST(VdFit, UnfittableLayerKeepsItsFunction) {
  testing_support::SetLayer(1, kK, kH, kB, testing_support::LayerMark::kCounted);
  testing_support::OpenConsoleUnits();
  Settings(true, 1.0, 1.0);
  VdPut(1, 1.0, 2.0, 1010.0, 3.0, kFalse);
  VdPut(1, 1.0, 2.0, 1020.0, 3.0, kFalse);
  DensityData.coefficient(1) = 0.5;
  DensityData.constant(1) = 0.25;
  host::Host().errorLines.clear();
  FitWork w;
  EXPECT_EQ(w.Fit(), 0);
  EXPECT_EQ(host::Host().errorLines,
            std::vector<std::string>{std::string(vardens_msg::kCoincident) + "   1" + vardens_msg::kFitTail});
  EXPECT_EQ(DensityData.coefficient(1), 0.5);
  EXPECT_EQ(DensityData.constant(1), 0.25);
  DensityData.suspended(1) = DensityData.suspended(2) = kTrue;
  host::Host().errorLines.clear();
  EXPECT_EQ(w.Fit(), 0);
  EXPECT_TRUE(host::Host().errorLines.empty());
  EXPECT_EQ(DensityData.constant(1), 0.25);
}

// [SECTION] Records
// A record stream in memory: 4- and 8-byte items appended in write mode, taken in read mode; the
// end of the bytes reads as the end of a file.
struct MemoryStream {
  static std::string bytes;
  static std::size_t at;
  static void Move(void* items, std::int32_t n, std::size_t width, char mode, std::int32_t& status) {
    if (status != 0 || n <= 0) return;
    const std::size_t len = width * static_cast<std::size_t>(n);
    if (mode == ')') {
      bytes.append(static_cast<const char*>(items), len);
      return;
    }
    if (at + len > bytes.size()) {
      status = -1;
      return;
    }
    std::memcpy(items, bytes.data() + at, len);
    at += len;
  }
  static void Io4(std::int32_t* items, std::int32_t n, std::int32_t&, char& mode, std::int32_t& status) {
    Move(items, n, 4, mode, status);
  }
  static void Io8(double* items, std::int32_t n, std::int32_t&, char& mode, std::int32_t& status) {
    Move(items, n, 8, mode, status);
  }
  static std::int32_t Transfer(char mode) {
    std::int32_t unit = 30, status = 0;
    at = 0;
    if (mode == ')') bytes.clear();
    VardensTransfer(VdRecordMovers{Io4, Io8}, mode, unit, status);
    return status;
  }
};
std::string MemoryStream::bytes;
std::size_t MemoryStream::at = 0;

std::string TableBytes() {
  return std::string(reinterpret_cast<const char*>(&DensityData), sizeof(DensityData));
}

TEST(VardensIO, TheRowsRoundTripExactly) {
  DensityData.changed = kFalse;  // set by the model reset; compared below
  testing_support::SetLayer(2, kK, kH, kB, testing_support::LayerMark::kCounted);
  // N = 0: rows 1, 2, 5, 6 and 13 to 20 only.
  EXPECT_EQ(MemoryStream::Transfer(')'), 0);
  EXPECT_EQ(MemoryStream::bytes.size(), 4u + 24u + 4u + 48u + 5u * 48u + 4u + 8u + 8u);
  ThreePointField(false);
  Point(1.0, 1.0, 1.0, 0.002, 2);
  DensityData.suspended(2) = kTrue;
  DensityData.refDensity(2) = 1025.0;
  DensityData.rootIterations = 33;
  DensityData.duplicateTolerance = 0.125;
  EXPECT_EQ(MemoryStream::Transfer(')'), 0);
  EXPECT_EQ(MemoryStream::bytes.size(), 4u + 24u + 4u * 4 + 6u * 4 * 4 + 4u + 48u + 6u * 8 * 4 + 5u * 48u + 4u + 16u);
  EXPECT_EQ(std::memcmp(MemoryStream::bytes.data(), "\4\0\0\0\3\0\0\0\1\0\0\0", 12), 0);
  const std::string before = TableBytes();
  const double nu = VdRelDensity(1, 2.0, 3.0, 4.0);
  VdClear();
  EXPECT_EQ(MemoryStream::Transfer('I'), 0);
  EXPECT_EQ(MemoryStream::at, MemoryStream::bytes.size());
  DensityData.changed = kFalse;  // the one field outside the stream that VdClear changed
  EXPECT_TRUE(TableBytes() == before);
  EXPECT_EQ(VdRelDensity(1, 2.0, 3.0, 4.0), nu);
  EXPECT_TRUE(IsTrue(LfVdLayer(1)));
  EXPECT_TRUE(IsTrue(LfVdLayer(2)));
  EXPECT_FALSE(IsTrue(LfVdLayer(3)));
}

// Counts that do not fit the tables, and a stream that ends early, take nothing over.
TEST(VardensIO, ABadStreamChangesNothing) {
  ThreePointField(true);
  ASSERT_EQ(MemoryStream::Transfer(')'), 0);
  const std::string good = MemoryStream::bytes;
  const std::string before = TableBytes();
  auto put32 = [](std::string& s, std::size_t at, std::int32_t v) { std::memcpy(s.data() + at, &v, 4); };
  struct Case {
    const char* what;
    std::size_t offset;  // byte of the 32-bit item to change; npos: cut the stream short
    std::int32_t value;
    std::int32_t status;
  };
  const std::size_t listStart = 4 + 24 + 3 * 4;
  const std::vector<Case> cases = {
      {"N beyond the table", 0, 1001, kVdBadRecord},
      {"N negative", 0, -1, kVdBadRecord},
      {"count beyond N", 4, 4, kVdBadRecord},
      {"count negative", 8, -2, kVdBadRecord},
      {"list entry 0", listStart + 4, 0, kVdBadRecord},
      {"list entry beyond N", listStart, 4, kVdBadRecord},
      {"stream cut short", std::string::npos, 0, -1},
  };
  for (const Case& c : cases) {
    MemoryStream::bytes = good;
    if (c.offset == std::string::npos) {
      MemoryStream::bytes.resize(good.size() - 8);
    } else {
      put32(MemoryStream::bytes, c.offset, c.value);
    }
    EXPECT_EQ(MemoryStream::Transfer('I'), c.status) << c.what;
    EXPECT_TRUE(TableBytes() == before) << c.what;
  }
}

// [SECTION] Front-end accessors
TEST(VdAccessors, PutGetCountAndTheFullTable) {
  testing_support::OpenConsoleUnits();
  VdPut(2, 5.0, 6.0, 1020.0, -1.0, kFalse);
  VdPut(1, 1.0, 2.0, 1010.0, 3.0, kTrue);
  VdPut(2, 7.0, 8.0, 1030.0, -2.0, kFalse);
  EXPECT_EQ(VdCount(), 3);
  EXPECT_DOUBLE_EQ(DensityData.relative(1), 0.02);
  EXPECT_TRUE(IsTrue(VdMenuState.refit(2)));
  std::int32_t i = 2, layer = 0;
  double x, y, rho, z;
  Lf suspended;
  VdGet(i, layer, x, y, rho, z, suspended);  // layer 1 holds one point: layer 2's first
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(x, 5.0);
  EXPECT_EQ(rho, 1020.0);
  i = 1;
  VdGet(i, layer, x, y, rho, z, suspended);
  EXPECT_EQ(layer, 1);
  EXPECT_TRUE(IsTrue(suspended));
  // Beyond the listed points: layer 0 and zeros.
  i = 4;
  VdGet(i, layer, x, y, rho, z, suspended);
  EXPECT_EQ(layer, 0);
  EXPECT_EQ(x, 0.0);
  // The table holds 1000 points: the next is refused with the message.
  while (DensityData.n < kVdMaxPoints) VdPut(3, DensityData.n, 0.0, 1000.0, 0.0, kFalse);
  host::Host().errorLines.clear();
  VdPut(3, -1.0, 0.0, 1000.0, 0.0, kFalse);
  EXPECT_EQ(DensityData.n, kVdMaxPoints);
  EXPECT_EQ(host::Host().errorLines,
            std::vector<std::string>{"+++maximum number of density points ( 1000 )exceeded+++"});
}

TEST(VdAccessors, ResetsAndTheModelFileBlock) {
  testing_support::SetLayer(2, kK, kH, kB, testing_support::LayerMark::kCounted);
  Point(1, 1, 1, 0.5, 2);
  DensityData.constant(2) = 0.1;
  DensityData.hscale(2) = 2.5;
  DensityData.duplicateTolerance = 0.5;
  host::Host().saveLines.clear();
  VdWriteModel();
  EXPECT_EQ(host::Host().saveLines, (std::vector<std::string>{"vdens", "  dblepoint  5.00000E-01", "  layer  2",
                                                               "  hscale  2.50000E+00", "  delta -1.00000E+00",
                                                               "  return"}));
  // The front end's reset keeps the function and the tolerance; the model reset clears them.
  VdReset();
  EXPECT_EQ(DensityData.n, 0);
  EXPECT_EQ(DensityData.hscale(2), -1.0);
  EXPECT_TRUE(IsTrue(LfVdLayer(2)));
  EXPECT_EQ(DensityData.constant(2), 0.1);
  EXPECT_EQ(DensityData.duplicateTolerance, 0.5);
  VdClear();
  EXPECT_FALSE(IsTrue(LfVdLayer(2)));
  EXPECT_EQ(DensityData.constant(2), 0.0);
  EXPECT_EQ(DensityData.coefficient(1), 0.0);
  EXPECT_EQ(DensityData.duplicateTolerance, static_cast<double>(-0.0001f));
  EXPECT_TRUE(IsTrue(VdChanged()));
  host::Host().saveLines.clear();
  VdWriteModel();
  EXPECT_EQ(host::Host().saveLines,
            (std::vector<std::string>{"vdens", "  dblepoint -9.999999747378752E-05", "  return"}));
}

// The front end's reset of the points alone: each layer's reference density, scales and deltas stay.
TEST(VdAccessors, ThePointsResetKeepsTheLayersSettings) {
  testing_support::SetLayer(2, kK, kH, kB, testing_support::LayerMark::kCounted);
  Point(1, 1, 1, 0.5, 2);
  DensityDataData& d = DensityData;
  d.refDensity(2) = 1025.0;
  d.hscale(2) = 2.5;
  d.scale(2) = 6.25;
  d.deltaEntered(2) = 3.0;
  d.delta(2) = 9.0;
  VdResetPoints();
  EXPECT_EQ(d.n, 0);
  EXPECT_EQ(VdCount(), 0);
  EXPECT_EQ(d.refDensity(2), 1025.0);
  EXPECT_EQ(d.hscale(2), 2.5);
  EXPECT_EQ(d.scale(2), 6.25);
  EXPECT_EQ(d.deltaEntered(2), 3.0);
  EXPECT_EQ(d.delta(2), 9.0);
  // Layer 1 keeps the start values it had.
  EXPECT_EQ(d.refDensity(1), 1000.0);
  EXPECT_EQ(d.hscale(1), -1.0);
}

}  // namespace
}  // namespace engine
