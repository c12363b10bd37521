// Measured-head surface: fits through one, two and three points reproduce the heads (two points in
// closed form), the surface outside its zone, a zone too large for the equations, a zone with
// points at one place, and zones whose points are interleaved in the layer's list.
#include "engine/aquifer/mhead.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/numerics/gausselim.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"

namespace engine {
namespace mhead_test {

using Cd = std::complex<double>;

std::int32_t AddSet(std::int32_t layer, std::int32_t polygon) {
  MheadDataData& m = MheadData;
  const std::int32_t l = ++m.mhSetCount;
  m.mhSetPolygon(l) = polygon;
  m.mhSetLayer(l) = layer;
  m.mhSetConstant(l) = 0.0;  // unfitted, as the menu stores a set
  LayerTable.layerCount = std::max(LayerTable.layerCount, layer);
  return l;
}

void AddHead(std::int32_t set, std::int32_t layer, Cd at, double head) {
  MheadDataData& m = MheadData;
  const std::int32_t i = ++m.mhCount;
  m.mhSet(i) = set;
  m.mhPosition(i) = at;
  m.mhHead(i) = head;
  m.mhCoefficient(i) = 0.0;
  m.mhLayerList(layer)(++m.mhLayerCount(layer)) = i;
}

std::int32_t Square(double x0, double y0, double side) {
  return polytest_support::Store({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

// The elimination's arrays for systems of up to maximum equations.
struct FitWork {
  explicit FitWork(std::int32_t maximum)
      : maximum(maximum), A(GaussElimStoreSize(maximum)), row(maximum + 1), work(maximum + 1),
        order(maximum + 1), position(maximum + 1) {}
  std::int32_t Fit() {
    std::int32_t error = -1;
    MheadFit(A.data(), maximum, row.data(), order.data(), work.data(), position.data(), error);
    return error;
  }
  std::int32_t maximum;
  std::vector<double> A, row, work;
  std::vector<std::int32_t> order, position;
};

struct FitCase {
  const char* name;
  std::vector<std::pair<Cd, double>> points;
};

class MheadFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(MheadFitTest, SurfaceReproducesTheHeadsAndCoefficientsSumToZero) {
  const auto& points = GetParam().points;
  AddSet(1, Square(0, 0, 10));
  for (const auto& [z, h] : points) AddHead(1, 1, z, h);
  FitWork fit(50);
  EXPECT_EQ(fit.Fit(), 0);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= MheadData.mhCount; ++i) {
    EXPECT_NEAR(MheadSurfaceAt(1, MheadData.mhPosition(i)), MheadData.mhHead(i), 1e-12) << "point " << i;
    sum += MheadData.mhCoefficient(i);
  }
  EXPECT_NEAR(sum, 0.0, 1e-12);
  EXPECT_EQ(MheadSurfaceAt(1, {20, 20}), 0.0);  // outside the zone
  EXPECT_EQ(MheadSurfaceAt(2, {5, 5}), 0.0);    // a layer without measured heads
}

INSTANTIATE_TEST_SUITE_P(
    Points, MheadFitTest,
    testing::Values(FitCase{"one", {{{5, 5}, 7.5}}}, FitCase{"two", {{{1, 1}, 10.0}, {{5, 4}, 20.0}}},
                    FitCase{"three", {{{1, 1}, 10.0}, {{5, 4}, 20.0}, {{8, 2}, 12.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two points 5 apart: 5 a(2) + C = 10, 5 a(1) + C = 20 and a(1) + a(2) = 0 give a = (1, -1) and
// C = 15; one point: a = 0 and C = h (a flat surface).
TEST(MheadFit, ClosedForms) {
  AddSet(1, Square(0, 0, 10));
  AddHead(1, 1, {1, 1}, 10.0);
  AddHead(1, 1, {5, 4}, 20.0);
  AddSet(2, Square(0, 0, 10));
  AddHead(2, 2, {5, 5}, 7.5);
  FitWork fit(50);
  EXPECT_EQ(fit.Fit(), 0);
  EXPECT_NEAR(MheadData.mhCoefficient(1), 1.0, 1e-14);
  EXPECT_NEAR(MheadData.mhCoefficient(2), -1.0, 1e-14);
  EXPECT_NEAR(MheadData.mhSetConstant(1), 15.0, 1e-14);
  EXPECT_EQ(MheadData.mhCoefficient(3), 0.0);
  EXPECT_EQ(MheadData.mhSetConstant(2), 7.5);
  EXPECT_EQ(MheadSurfaceAt(2, {9, 1}), 7.5);
}

TEST(MheadFit, ZoneBeyondTheMaximumIsReportedAndTheNextLayerFitted) {
  polytest_support::OpenConsole();
  const std::int32_t square = Square(0, 0, 10);
  AddSet(1, square);
  AddHead(1, 1, {1, 1}, 10.0);
  AddHead(1, 1, {5, 4}, 20.0);
  AddSet(1, square);  // skipped with the rest of layer 1
  AddHead(2, 1, {2, 2}, 3.0);
  AddSet(2, square);
  AddHead(3, 2, {5, 5}, 7.5);
  FitWork fit(2);
  EXPECT_EQ(fit.Fit(), 1);
  EXPECT_EQ(polytest_support::Errors(),
            std::vector<std::string>{"+++maximum number of measured-head eqs,      2 exceeded+++"});
  EXPECT_EQ(MheadData.mhSetConstant(2), 0.0);
  EXPECT_EQ(MheadData.mhSetConstant(3), 7.5);
  bool announced = false;
  for (const auto& line : host::Host().console)
    announced |= line.text == "solving for measured head data points;      2 equations";
  EXPECT_TRUE(announced);
}

// Points at one place make a zone's system singular: the zone is reported (error 2) and keeps the
// surface of its last fit, the zone of the next layer is fitted, and nothing stops the program.
struct CoincidentCase {
  const char* name;
  std::vector<std::pair<Cd, double>> added;  // to the fitted pair (1, 1) 10 and (5, 4) 20
};

class MheadCoincidentTest : public testing::TestWithParam<CoincidentCase> {};

TEST_P(MheadCoincidentTest, TheZoneKeepsItsSurface) {
  polytest_support::OpenConsole();
  const std::int32_t square = Square(0, 0, 10);
  AddSet(1, square);
  AddHead(1, 1, {1, 1}, 10.0);
  AddHead(1, 1, {5, 4}, 20.0);
  FitWork fit(50);
  ASSERT_EQ(fit.Fit(), 0);
  const Cd probe(3, 7);
  const double before = MheadSurfaceAt(1, probe);
  for (const auto& [z, h] : GetParam().added) AddHead(1, 1, z, h);
  AddSet(2, square);
  AddHead(2, 2, {5, 5}, 7.5);
  EXPECT_EQ(fit.Fit(), 2);
  EXPECT_EQ(polytest_support::Errors(),
            (std::vector<std::string>{"SINGULAR SYSTEM OF EQUATIONS!", mhead_msg::kFitFailed}));
  EXPECT_EQ(MheadSurfaceAt(1, probe), before);
  EXPECT_NEAR(MheadData.mhSetConstant(1), 15.0, 1e-14);
  EXPECT_EQ(MheadData.mhSetConstant(2), 7.5);
}

INSTANTIATE_TEST_SUITE_P(
    Points, MheadCoincidentTest,
    testing::Values(CoincidentCase{"repeated", {{{5, 4}, 20.0}}},
                    CoincidentCase{"repeated_with_another_head", {{{1, 1}, 12.0}}},
                    CoincidentCase{"three_at_one_place", {{{8, 2}, 5.0}, {{8, 2}, 5.0}, {{8, 2}, 5.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two zones on one polygon with their points interleaved in the layer's list: each zone's surface
// is counted once, its constant included.
TEST(MheadSurface, InterleavedZonesAddEachConstantOnce) {
  const std::int32_t square = Square(0, 0, 10);
  AddSet(1, square);
  AddSet(1, square);
  AddHead(1, 1, {1, 1}, 10.0);
  AddHead(2, 1, {6, 6}, 4.0);
  AddHead(1, 1, {5, 4}, 20.0);
  FitWork fit(50);
  ASSERT_EQ(fit.Fit(), 0);
  const MheadDataData& m = MheadData;
  EXPECT_NEAR(m.mhSetConstant(1), 15.0, 1e-14);
  EXPECT_EQ(m.mhSetConstant(2), 4.0);
  const Cd z(3, 7);
  const double first = m.mhSetConstant(1) + m.mhCoefficient(1) * std::abs(z - m.mhPosition(1)) +
                       m.mhCoefficient(3) * std::abs(z - m.mhPosition(3));
  EXPECT_NEAR(MheadSurfaceAt(1, z), first + 4.0, 1e-12);
}

}  // namespace mhead_test
}  // namespace engine
