// Potential and head conversions: exact values below the base, unconfined, at the top and confined,
// through the given properties and through the zone lookup in both precisions; no head where
// k H^2 is 0; the passes refused in a layer or zone without heads; the saturated thickness of dry
// and wet points and its cache.
#include "engine/aquifer/conversions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <cstdio>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/modelstate.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace conversions_test {

using Cd = std::complex<double>;
using Cf = std::complex<float>;

// k 2, H 10, b 5: the critical potential k H^2 / 2 is 100 at the top, head 15.
constexpr double kK = 2.0, kH = 10.0, kB = 5.0;

struct HeadCase {
  const char* name;
  double head, phi, transmissivity;
  double headBack;  // head of phi (the base for a head below it)
};

class Conversion : public testing::TestWithParam<HeadCase> {};

TEST_P(Conversion, ExactValuesWithGivenProperties) {
  const HeadCase& c = GetParam();
  EXPECT_EQ(HeadToPotentialF(c.head, kK, kH, kB), c.phi);
  EXPECT_EQ(PotentialToHeadF(c.phi, kK, kH, kB), c.headBack);
  EXPECT_EQ(TransmissivityF(c.head, kK, kH, kB), c.transmissivity);
}

// The same through the layer-wide values and through a zone with those values, in both precisions.
TEST_P(Conversion, ThroughTheZoneLookupInBothPrecisions) {
  const HeadCase& c = GetParam();
  AqReset();
  testing_support::SetLayer(1, kK, kH, kB, testing_support::LayerMark::kValuesOnly);
  // Layer 2: layer-wide values elsewhere, the same values inside a zone.
  LayerTable.zoneCount = 1;
  LayerTable.layerCount = 2;
  PropertyZones.aqZonePolygon(1) =
      polytest_support::Store({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  PropertyZones.aqZoneLayer(1) = 2;
  const double values[] = {kK, kH, kB};
  for (std::int32_t kind = 1; kind <= 3; ++kind) {
    const std::int32_t p = ++LayerTable.pointCount;
    PropertyZones.aqPointKind(p) = kind;
    PropertyZones.aqPointValue(p) = values[kind - 1];
    AquiferZones.pointZone(p) = 1;
  }
  AqBuildZones();
  for (const auto& [layer, z] : {std::pair{1, Cd(50, 50)}, std::pair{2, Cd(5, 5)}}) {
    SCOPED_TRACE(layer);
    const Cf zs(static_cast<float>(z.real()), static_cast<float>(z.imag()));
    EXPECT_EQ(HeadToPotentialD(layer, c.head, z), c.phi);
    EXPECT_EQ(PotentialToHeadD(layer, c.phi, z), c.headBack);
    EXPECT_EQ(TransmissivityAtD(layer, c.head, z), c.transmissivity);
    EXPECT_EQ(HeadToPotential(layer, static_cast<float>(c.head), zs), static_cast<float>(c.phi));
    EXPECT_EQ(PotentialToHead(layer, static_cast<float>(c.phi), zs), static_cast<float>(c.headBack));
    EXPECT_EQ(TransmissivityAt(layer, static_cast<float>(c.head), zs), static_cast<float>(c.transmissivity));
    EXPECT_EQ(TopAtD(layer, z), kB + kH);
    EXPECT_EQ(TopAt(layer, zs), static_cast<float>(kB + kH));
  }
}

INSTANTIATE_TEST_SUITE_P(Heads, Conversion,
                         testing::Values(HeadCase{"below_base", 3.0, 0.0, 0.0, 5.0},
                                         HeadCase{"at_base", 5.0, 0.0, 0.0, 5.0},
                                         HeadCase{"unconfined", 9.0, 16.0, 8.0, 9.0},
                                         HeadCase{"at_top", 15.0, 100.0, 20.0, 15.0},
                                         HeadCase{"confined", 20.0, 200.0, 20.0, 20.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, NegativePotentialGivesTheBaseWithoutZeroTest) {
  EXPECT_EQ(PotentialToHeadF(-3.0, kK, kH, kB), kB);
  EXPECT_EQ(PotentialToHeadF(0.0, 0.0, 0.0, kB), kB);
  EXPECT_EQ(BaseOffsetD(), 0.0);
  EXPECT_EQ(BaseOffset(), 0.0f);
}

// A positive potential where k H^2 / 2 is zero (k or H zero, or their product below the smallest
// double) has no head: NaN, and the program goes on; no potential gives the base as before.
TEST(Conversion, NoHeadWhereTheCriticalPotentialIsZero) {
  const double props[][2] = {{0.0, 10.0}, {2.0, 0.0}, {1e-200, 1e-100}, {2.0, 1e-320}};
  for (const auto& [k, H] : props) {
    SCOPED_TRACE(testing::Message() << k << " " << H);
    EXPECT_TRUE(std::isnan(PotentialToHeadF(1.0, k, H, kB)));
    EXPECT_EQ(PotentialToHeadF(0.0, k, H, kB), kB);
  }
  AqReset();
  AquiferZones.k(1) = 0.0;
  EXPECT_TRUE(std::isnan(PotentialToHeadD(1, 5.0, Cd(0, 0))));
}

// A layer whose conductivity or thickness is zero has no heads: SOLV, GRID, TRACE pathlines,
// TRACE's head queries and CHECK's tracing functions refuse with the layer's message instead of
// ending the program, and the session goes on. A grid or a query of the potential needs no heads and is answered.
struct NoHeadsCase {
  const char* name;
  std::vector<std::string> slip;    // typed after a model that solved
  std::vector<std::string> pass;
  const char* message;              // empty: the pass runs
  // Puts values into the tables after the slip, as a solution file may bring them past the menus.
  std::function<void()> poke = nullptr;
};

void PrintTo(const NoHeadsCase& c, std::ostream* os) { *os << c.name; }

class LayerWithoutHeads : public testing::TestWithParam<NoHeadsCase> {};

TEST_P(LayerWithoutHeads, ThePassIsRefusedAndTheSessionGoesOn) {
  const NoHeadsCase& c = GetParam();
  // Two layers, a well and uniform flow; solved, then a grid of 11 x 11 nodes.
  std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 20", "BASE 100", "LAYE 2", "PERM 5", "THIC 50",
                                    "BASE 0", "LAYE 1", "RETU", "GIVE", "UNIF 1 0", "RETU", "REFE", "1000 0 150",
                                    "1000 0 120", "RETU", "WELL", "GIVE", "10 10 100 0.3", "RETU", "SOLV",
                                    "WIND -50 -50 50 50", "GRID", "GRID 10", "RETU"};
  lines.insert(lines.end(), c.slip.begin(), c.slip.end());
  if (c.poke) {
    lines.emplace_back("STOP");
    testing_support::RunScript(lines);
    c.poke();
    lines.clear();
  }
  lines.insert(lines.end(), c.pass.begin(), c.pass.end());
  lines.emplace_back("STOP");
  const auto out = testing_support::RunScript(lines);
  const std::string message = c.message;
  EXPECT_EQ(std::count(out.begin(), out.end(), message), message.empty() ? 0 : 1) << c.name;
  EXPECT_EQ(out.back(), "STOP") << c.name;  // the session reached its end
  if (c.pass.front() == "GRID") {
    EXPECT_EQ(PlotWindow.NX, message.empty() ? 21 : 11) << c.name;  // a refused grid keeps the last one
  }
  if (c.pass.back() == "SOLV") {
    EXPECT_EQ(std::count(out.begin(), out.end(), std::string("+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION")),
              1);
  }
}

const std::vector<std::string> kGrid = {"GRID", "GRID 20", "RETU"};
const std::vector<std::string> kTrace = {"TRAC", "CURS OFF", "STAR", "-20 0 TRAC", "RETU"};
// An area element with resistance: its accuracy check asks for heads after the pass.
const std::vector<std::string> kSolve = {"AREL", "RESI", "-300 200 -200 200 -200 300 -300 300 0.5 2.0 3.0",
                                         "RETU", "SOLV"};

INSTANTIATE_TEST_SUITE_P(
    Passes, LayerWithoutHeads,
    testing::Values(
        NoHeadsCase{"solve_k0", {"AQUI", "PERM 0", "RETU"}, kSolve,
                    "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS ZERO: NO HEADS+++"},
        NoHeadsCase{"grid_k0", {"AQUI", "PERM 0", "RETU"}, kGrid,
                    "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS ZERO: NO HEADS+++"},
        NoHeadsCase{"grid_thickness0_layer2", {"AQUI", "LAYE 2", "THIC 0", "LAYE 1", "RETU"}, kGrid,
                    "+++THICKNESS OF LAYER  2 IS ZERO: NO HEADS+++"},
        NoHeadsCase{"grid_potential_k0", {"AQUI", "PERM 0", "RETU"}, {"GRID", "POTE", "GRID 20", "RETU"}, ""},
        NoHeadsCase{"trace_k0", {"AQUI", "PERM 0", "RETU"}, kTrace,
                    "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS ZERO: NO HEADS+++"},
        NoHeadsCase{"trace_thickness0", {"AQUI", "THIC 0", "RETU"}, kTrace,
                    "+++THICKNESS OF LAYER  1 IS ZERO: NO HEADS+++"},
        NoHeadsCase{"trace_head_query_k0", {"AQUI", "PERM 0", "RETU"},
                    {"TRAC", "CURS OFF", "STAR", "-20 0 HEAD", "RETU"},
                    "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS ZERO: NO HEADS+++"},
        NoHeadsCase{"trace_potential_query_k0", {"AQUI", "PERM 0", "RETU"},
                    {"TRAC", "CURS OFF", "STAR", "-20 0 POTE", "RETU"}, ""},
        NoHeadsCase{"check_trace_functions_k0", {"AQUI", "PERM 0", "RETU"},
                    {"CHEC", "TRAC", "FUNC -20 0 5", "RETU", "RETU"},
                    "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS ZERO: NO HEADS+++"}),
    [](const auto& info) { return std::string(info.param.name); });

// A zone of layer 1 with its own thickness (point 1) and conductivity (point 2).
const std::vector<std::string> kZone = {"POLY", "INPUT ZQ", "300 300", "400 300", "400 400", "300 400", "RETU",
                                        "AQUI", "POLY ZQ", "THIC 350 350 5", "PERM 350 350 8", "RETU"};

// Point values as a solution file brings them, then the zones' full sets formed again.
std::function<void()> ZonePoints(double thickness, double conductivity) {
  return [=] {
    PropertyZones.aqPointValue(1) = thickness;
    PropertyZones.aqPointValue(2) = conductivity;
    AqBuildZones();
  };
}

// Values that single precision, in which the model keeps them, turns to 0 or past its range: a
// zone's or layer's conductivity, thickness, transmissivity k H or base. The pass is refused with
// the message of the first layer or zone (a zone numbered as CHECK AQUIFER lists it) instead of
// ending the program in the head conversion, or of giving infinite heads.
INSTANTIATE_TEST_SUITE_P(
    SinglePrecision, LayerWithoutHeads,
    testing::Values(
        NoHeadsCase{"solve_zone_thickness_1e_320", kZone, kSolve,
                    "+++THICKNESS IN ZONE   1 OF LAYER  1 IS ZERO: NO HEADS+++", ZonePoints(1e-320, 8.0)},
        NoHeadsCase{"solve_zone_conductivity_1e_46", kZone, kSolve,
                    "+++HYDRAULIC CONDUCTIVITY IN ZONE   1 OF LAYER  1 IS ZERO: NO HEADS+++",
                    ZonePoints(5.0, 1e-46)},
        NoHeadsCase{"grid_zone_transmissivity_below_single", kZone, kGrid,
                    "+++TRANSMISSIVITY IN ZONE   1 OF LAYER  1 IS ZERO: NO HEADS+++", ZonePoints(1e-20, 1e-30)},
        NoHeadsCase{"trace_zone_set_conductivity_0", kZone, kTrace,
                    "+++HYDRAULIC CONDUCTIVITY IN ZONE   1 OF LAYER  1 IS ZERO: NO HEADS+++",
                    [] { PropertyZones.zoneK(1) = 0.0; }},
        NoHeadsCase{"check_trace_functions_zone_base_past_single", kZone, {"CHEC", "TRAC", "FUNC -20 0 5", "RETU", "RETU"},
                    "+++BASE ELEVATION IN ZONE   1 OF LAYER  1 IS OUT OF RANGE: NO HEADS+++",
                    [] { PropertyZones.zoneB(1) = -1e40; }},
        NoHeadsCase{"solve_conductivity_1e_320", {}, kSolve,
                    "+++HYDRAULIC CONDUCTIVITY OF LAYER  1 IS ZERO: NO HEADS+++", [] { AquiferZones.k(1) = 1e-320; }},
        // Both normal singles, their product 1e-38 a subnormal one.
        NoHeadsCase{"solve_transmissivity_subnormal", {}, kSolve,
                    "+++TRANSMISSIVITY OF LAYER  1 IS ZERO: NO HEADS+++",
                    [] {
                      AquiferZones.k(1) = 1e-20;
                      AquiferZones.H(1) = 1e-18;
                    }},
        NoHeadsCase{"grid_zone_transmissivity_subnormal", kZone, kGrid,
                    "+++TRANSMISSIVITY IN ZONE   1 OF LAYER  1 IS ZERO: NO HEADS+++", ZonePoints(1e-19, 1e-20)},
        NoHeadsCase{"solve_conductivity_1e40", {}, kSolve,
                    "+++TRANSMISSIVITY OF LAYER  1 IS OUT OF RANGE: NO HEADS+++", [] { AquiferZones.k(1) = 1e40; }},
        NoHeadsCase{"grid_layer2_transmissivity_overflows", {}, kGrid,
                    "+++TRANSMISSIVITY OF LAYER  2 IS OUT OF RANGE: NO HEADS+++",
                    [] {
                      AquiferZones.k(2) = 1e30;
                      AquiferZones.H(2) = 1e10;
                    }},
        NoHeadsCase{"trace_base_1e40", {}, kTrace, "+++BASE ELEVATION OF LAYER  1 IS OUT OF RANGE: NO HEADS+++",
                    [] { AquiferZones.b(1) = 1e40; }},
        // k H is finite, the potential at the reference point, k H (40 - H/2) = 8e38, is not.
        NoHeadsCase{"solve_reference_potential_past_single", {}, kSolve,
                    "+++THE SOLUTION IS INFINITE: HEADS AND DISCHARGES ARE UNDEFINED+++",
                    [] { AquiferZones.k(1) = 1e36; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerWithoutHeadsReport, NamesTheFirstLayerAndSkipsVariableDensity) {
  AqReset();
  LayerTable.layerCount = 3;
  AquiferZones.H(2) = 0.0;
  AquiferZones.k(3) = 0.0;
  EXPECT_EQ(ReportLayerWithoutHeads(1), 0);
  EXPECT_EQ(ReportLayerWithoutHeads(3), 2);
  AquiferZones.H(2) = 10.0;
  EXPECT_EQ(ReportLayerWithoutHeads(3), 3);
}

struct SatCase {
  const char* name;
  float phi, k, H, b, thickness;
};

class SaturatedThickness : public testing::TestWithParam<SatCase> {};

TEST_P(SaturatedThickness, OfPotential) {
  const SatCase& c = GetParam();
  EXPECT_EQ(detail::SatThicknessOf(c.phi, c.k, c.H, c.b), c.thickness);
}

INSTANTIATE_TEST_SUITE_P(Points, SaturatedThickness,
                         testing::Values(SatCase{"dry", 0.0f, 2.0f, 10.0f, 5.0f, 0.01f},
                                         SatCase{"negative", -4.0f, 2.0f, 10.0f, 5.0f, 0.01f},
                                         SatCase{"unconfined", 16.0f, 2.0f, 10.0f, 5.0f, 4.0f},
                                         SatCase{"confined", 200.0f, 2.0f, 10.0f, 5.0f, 10.0f},
                                         SatCase{"zero_conductivity", 16.0f, 0.0f, 10.0f, 5.0f, 0.01f},
                                         SatCase{"negative_conductivity", 16.0f, -1.0f, 10.0f, 5.0f, 0.01f},
                                         SatCase{"zero_thickness", 16.0f, 2.0f, 0.0f, 5.0f, 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace conversions_test
}  // namespace engine
