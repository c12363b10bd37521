// Property zones: the smallest-zone rule and the per-kind lookups at points inside, between and
// outside two nested zones; nesting and inheritance; crossing zones; caches that follow the model;
// the layer at an elevation; separating layers; zone constants and the sides of a boundary segment;
// layout records of the property and measured-head points.
#include "engine/aquifer/zones.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/zonedraw.hpp"
#include "engine/shell/fileunits.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"

namespace engine {
namespace zones_test {

using Cd = std::complex<double>;
using polytest_support::Store;
using testing_support::ReadLines;

std::int32_t AddZone(std::int32_t layer, std::int32_t polygon) {
  const std::int32_t zone = ++LayerTable.zoneCount;
  PropertyZones.aqZonePolygon(zone) = polygon;
  PropertyZones.aqZoneLayer(zone) = layer;
  LayerTable.layerCount = std::max(LayerTable.layerCount, layer);
  return zone;
}

void AddPoint(std::int32_t kind, std::int32_t layer, std::int32_t zone, double value, Cd at) {
  const std::int32_t p = ++LayerTable.pointCount;
  PropertyZones.aqPointKind(p) = kind;
  PropertyZones.aqPointLayer(p) = layer;
  PropertyZones.aqPointValue(p) = value;
  PropertyZones.aqPointPosition(p) = at;
  AquiferZones.pointZone(p) = zone;
  ++LayerTable.kindCount(kind);
  const std::int32_t n = ++LayerTable.kindLayerCount(kind, layer);
  PropertyZones.aqKindList(kind, layer)(n) = p;
}

std::int32_t Square(double x0, double y0, double side) {
  return Store({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

// Layer 1 (k 1, H 10, b 0, n 0.3): zone 1 = square 0..10 with k 5 and H 20; zone 2 = square 2..4
// inside it with k 2 only.
void NestedZones() {
  AqReset();
  AddZone(1, Square(0, 0, 10));
  AddZone(1, Square(2, 2, 2));
  AddPoint(kKindConductivity, 1, 1, 5.0, {1, 1});
  AddPoint(kKindThickness, 1, 1, 20.0, {1, 2});
  AddPoint(kKindConductivity, 1, 2, 2.0, {3, 3});
  AqBuildZones();
}

struct LookupCase {
  const char* name;
  Cd z;
  double k, H, b, n;
};

class NestedLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(NestedLookup, SmallestZoneDecidesAndPerKindLookupsAgree) {
  const LookupCase& c = GetParam();
  NestedZones();
  double k, H, b, n;
  ZonePropsAt(1, c.z, k, H, b, n);
  EXPECT_EQ(k, c.k);
  EXPECT_EQ(H, c.H);
  EXPECT_EQ(b, c.b);
  EXPECT_EQ(n, c.n);
  EXPECT_EQ(CondAtD(1, c.z), c.k);
  EXPECT_EQ(ThicknessAtD(1, c.z), c.H);
  EXPECT_EQ(ThicknessAnyAtD(1, c.z), c.H);
  EXPECT_EQ(BaseAtD(1, c.z), c.b);
  EXPECT_EQ(PorosityAtD(1, c.z), c.n);
  const std::complex<float> zs(static_cast<float>(c.z.real()), static_cast<float>(c.z.imag()));
  EXPECT_EQ(CondAt(1, zs), static_cast<float>(c.k));
  EXPECT_EQ(ThicknessAt(1, zs), static_cast<float>(c.H));
  EXPECT_EQ(BaseAt2(1, zs), static_cast<float>(c.b));
  EXPECT_EQ(PorosityAt(1, zs), static_cast<float>(c.n));
}

INSTANTIATE_TEST_SUITE_P(Points, NestedLookup,
                         testing::Values(LookupCase{"inside_inner", {3, 3}, 2.0, 20.0, 0.0, 0.3},
                                         LookupCase{"between", {8, 8}, 5.0, 20.0, 0.0, 0.3},
                                         LookupCase{"outside", {20, 20}, 1.0, 10.0, 0.0, 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneBuild, NestingDepthsPositionsAndInheritance) {
  NestedZones();
  const PropertyZonesData& pz = PropertyZones;
  EXPECT_EQ(pz.zoneParent(1), 0);
  EXPECT_EQ(pz.zoneDepth(1), 1);
  EXPECT_EQ(pz.zoneParent(2), 1);
  EXPECT_EQ(pz.zoneDepth(2), 2);
  EXPECT_EQ(pz.greatestDepth, 2);
  EXPECT_EQ(LayerTable.zoneVertexTotal, 8);
  // Own k, the parent's H, the layer's b and n.
  EXPECT_EQ(pz.zoneK(2), 2.0);
  EXPECT_EQ(pz.zoneH(2), 20.0);
  EXPECT_EQ(pz.zoneB(2), 0.0);
  EXPECT_EQ(pz.zoneN(2), 0.3);
  EXPECT_EQ(pz.zonePosition(1), Cd(1, 2));  // the last point applied
  EXPECT_EQ(AqZoneOfPolygon(2), 2);
  EXPECT_EQ(AqZoneOfPolygon(3), 0);
  EXPECT_TRUE(IsTrue(AqNoContours()));
}

TEST(ZoneBuild, CrossingZonesTakeLayerValuesAndEqualAreasKeepTheFirst) {
  AqReset();
  AddZone(1, Square(0, 0, 4));
  AddZone(1, Square(2, 2, 4));  // same area, crossing the first
  AddPoint(kKindConductivity, 1, 1, 3.0, {1, 1});
  AddPoint(kKindConductivity, 1, 2, 7.0, {5, 5});
  AddPoint(kKindThickness, 1, 2, 30.0, {5, 4});
  AqBuildZones();
  EXPECT_EQ(PropertyZones.zoneParent(1), -1);
  EXPECT_EQ(PropertyZones.zoneParent(2), -1);
  double k, H, b, n;
  ZonePropsAt(1, {3, 3}, k, H, b, n);  // in both: the zone entered first
  EXPECT_EQ(k, 3.0);
  EXPECT_EQ(H, 10.0);  // zone 1 sets no thickness: the layer's
  EXPECT_EQ(CondAtD(1, {3, 3}), 3.0);
  EXPECT_EQ(ThicknessAtD(1, {3, 3}), 30.0);  // the only thickness point whose zone holds the point
  ZonePropsAt(1, {5, 5}, k, H, b, n);
  EXPECT_EQ(k, 7.0);
  EXPECT_EQ(H, 30.0);
}

// The inside cache must not answer for polygons that have changed since it was filled.
TEST(ZoneCaches, InsideCacheFollowsThePolygonStore) {
  NestedZones();
  EXPECT_EQ(CondAtD(1, {3, 3}), 2.0);
  double k, H, b, n;
  ZonePropsAt(1, {3, 3}, k, H, b, n);
  EXPECT_EQ(k, 2.0);
  // The same polygon numbers, now far away.
  BnReset();
  Square(100, 100, 10);
  Square(102, 102, 2);
  ZonePropsAt(1, {3, 3}, k, H, b, n);
  EXPECT_EQ(k, 1.0);
  EXPECT_EQ(CondAtD(1, {3, 3}), 1.0);
}

// Three layers with the reset values: layer 1 0..10, separating -1..0, layer 2 -11..-1, separating
// -12..-11, layer 3 -22..-12.
struct ElevationCase {
  const char* name;
  float e;
  std::int32_t layer;
};

class LayerAtElevationTest : public testing::TestWithParam<ElevationCase> {};

TEST_P(LayerAtElevationTest, EveryKindOfAnswer) {
  AqReset();
  LayerTable.layerCount = 3;
  EXPECT_EQ(LayerAtElevation(50.0f, 50.0f, GetParam().e), GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(Elevations, LayerAtElevationTest,
                         testing::Values(ElevationCase{"inside_layer_1", 5.0f, 1},
                                         ElevationCase{"top_of_layer_1", 10.0f, 1},
                                         ElevationCase{"above_the_model", 10.5f, 0},
                                         ElevationCase{"base_of_layer_1", 0.0f, 1},
                                         ElevationCase{"under_layer_1", -0.5f, -1},
                                         ElevationCase{"top_of_layer_2", -1.0f, 2},
                                         ElevationCase{"base_of_layer_2", -11.0f, 2},
                                         ElevationCase{"under_layer_2", -11.5f, -2},
                                         ElevationCase{"base_of_layer_3", -22.0f, 3},
                                         ElevationCase{"below_the_model", -23.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayerAtElevation, FollowsZonesAndTheLayerCount) {
  AqReset();
  LayerTable.layerCount = 3;
  AddZone(1, Square(0, 0, 10));
  AddPoint(kKindBase, 1, 1, 5.0, {1, 1});
  AqBuildZones();
  EXPECT_EQ(LayerAtElevation(5.0f, 5.0f, 2.0f), -1);  // below the zone's base of layer 1
  EXPECT_EQ(LayerAtElevation(20.0f, 20.0f, 2.0f), 1);
  EXPECT_EQ(LayerAtElevation(20.0f, 20.0f, -23.0f), 0);
  CheckLayerNumber(4);  // layer 4 reaches from -33 to -23
  EXPECT_EQ(LayerAtElevation(20.0f, 20.0f, -23.0f), 4);
}

TEST(SeparatingLayers, ThicknessAndPorosity) {
  AqReset();
  LayerTable.layerCount = 3;
  const std::complex<float> in(5.0f, 5.0f), out(20.0f, 20.0f);
  EXPECT_EQ(ThicknessAt(-1, in), 1.0f);  // no separating layer above layer 1
  EXPECT_EQ(ThicknessAt(-2, in), 1.0f);  // base of layer 1 at 0, top of layer 2 at -1
  EXPECT_EQ(PorosityAt(0, in), 0.3f);
  EXPECT_EQ(PorosityAt(-2, in), 0.3f);
  AddZone(1, Square(0, 0, 10));
  AddPoint(kKindBase, 1, 1, 5.0, {1, 1});
  AqBuildZones();
  EXPECT_EQ(ThicknessAt(-2, in), 6.0f);
  EXPECT_EQ(ThicknessAt(-2, out), 1.0f);
  EXPECT_EQ(ThicknessAnyAtD(-3, {5, 5}), 1.0);
}

// [SECTION] Zone constants
// Reference head 5 on base 0: layer (k 1, H 10) 12.5; outer zone (k 5, H 20) 62.5; inner zone (k 2,
// H 20) 25. The constants are 50 and -37.5, so the sum inside the inner zone is 25 - 12.5.
void NestedZonesWithConstants() {
  NestedZones();
  RefPoints.head(1) = 5.0f;
  ComputeZoneConstants();
}

TEST(ZoneConstants, NestedConstantsAddUpToInnermostMinusLayer) {
  NestedZonesWithConstants();
  EXPECT_EQ(PropertyZones.zoneConstant(1), 50.0);
  EXPECT_EQ(PropertyZones.zoneConstant(2), -37.5);
  const std::pair<Cd, double> cases[] = {{{3, 3}, 12.5}, {{8, 8}, 50.0}, {{20, 20}, 0.0}};
  for (const auto& [z, sum] : cases) {
    Cd omega;
    ZonePotential(omega, 1, z);
    EXPECT_EQ(omega, Cd(sum, 0.0)) << z;
    ZonePotential(omega, 2, z);
    EXPECT_EQ(omega, Cd(0.0, 0.0)) << z;
  }
  PropertyZones.aqZoneConstantsOn = kFalse;
  Cd omega;
  ZonePotential(omega, 1, {3, 3});
  EXPECT_EQ(omega, Cd(0.0, 0.0));
  PropertyZones.aqZoneConstantsOn = kTrue;
  ZoneConstReset();
  ZonePotential(omega, 1, {3, 3});
  EXPECT_EQ(omega, Cd(0.0, 0.0));
}

struct SideCase {
  const char* name;
  Cd z1, z2;
  double kL, HL, kR, HR, cLeft, jump;
};

class ZoneSides : public testing::TestWithParam<SideCase> {};

TEST_P(ZoneSides, PropertiesAndConstantsOnBothSides) {
  const SideCase& c = GetParam();
  NestedZonesWithConstants();
  Lf none = kTrue;
  double kL, HL, bL, kR, HR, bR, cLeft, jump;
  ZoneSidesOfSegment(1, c.z1, c.z2, none, kL, HL, bL, kR, HR, bR, cLeft, jump);
  ASSERT_FALSE(IsTrue(none));
  EXPECT_EQ(kL, c.kL);
  EXPECT_EQ(HL, c.HL);
  EXPECT_EQ(kR, c.kR);
  EXPECT_EQ(HR, c.HR);
  EXPECT_EQ(bL, 0.0);
  EXPECT_EQ(bR, 0.0);
  EXPECT_EQ(cLeft, c.cLeft);
  EXPECT_EQ(jump, c.jump);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ZoneSides,
    testing::Values(SideCase{"outer_side", {0, 0}, {10, 0}, 5, 20, 1, 10, 50, 50},
                    SideCase{"outer_side_reversed", {10, 0}, {0, 0}, 1, 10, 5, 20, 0, -50},
                    SideCase{"inner_side", {4, 4}, {2, 4}, 2, 20, 5, 20, 12.5, -37.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneSidesOfSegment, SegmentOnNoSideAndSwitchOff) {
  NestedZonesWithConstants();
  Lf none = kFalse;
  double kL, HL, bL, kR, HR, bR, cLeft = 1, jump = 1;
  ZoneSidesOfSegment(1, {5, 5}, {6, 6}, none, kL, HL, bL, kR, HR, bR, cLeft, jump);
  EXPECT_TRUE(IsTrue(none));
  EXPECT_EQ(cLeft, 0.0);
  PropertyZones.aqZoneConstantsOn = kFalse;
  ZoneSidesOfSegment(1, {0, 0}, {10, 0}, none, kL, HL, bL, kR, HR, bR, cLeft, jump);
  EXPECT_FALSE(IsTrue(none));
  EXPECT_EQ(kL, 5.0);
  EXPECT_EQ(cLeft, 0.0);
  EXPECT_EQ(jump, 0.0);
}

// [SECTION] Layout records
TEST(AquiferLayout, PolygonOncePerRunThenPointsThenMeasuredHeads) {
  NestedZones();
  AddPoint(kKindConductivity, 1, 1, 6.0, {4.5, 1});  // back in zone 1 after zone 2
  MheadDataData& m = MheadData;
  m.mhSetCount = 1;
  m.mhSetPolygon(1) = 2;
  m.mhSetLayer(1) = 1;
  m.mhCount = 2;
  m.mhSet(1) = 0;
  m.mhPosition(1) = {-1, 0.5};
  m.mhSet(2) = 1;
  m.mhPosition(2) = {3, 2.5};
  m.mhLayerCount(1) = 2;
  m.mhLayerList(1)(1) = 1;
  m.mhLayerList(1)(2) = 2;
  ASSERT_EQ(OpenUnit(21, "aquifer.lay", FileStatus::kUnknown), 0);
  WriteAquiferLayout(1, 21);
  WriteAquiferLayout(2, 21);  // nothing in layer 2
  ASSERT_EQ(CloseUnit(21), 0);
  const auto lines = ReadLines("aquifer.lay");
  // Both zone polygons have four vertices and no key.
  const std::string outer = "\"polygon\" \"\"        5", inner = outer;
  const std::string k = "\"aquifer point, hydr.cond.\" \"\" 1", H = "\"aquifer point, thickness \" \"\" 1";
  const std::string mh = "\"measured head point      \" \"\" 1";
  // Headers in order (vertex lines between them are the polygon records' own).
  std::vector<std::string> headers;
  for (const auto& line : lines)
    if (line.front() == '"') headers.push_back(line);
  const std::vector<std::string> expected = {outer, k, inner, k, outer, k, outer, H, mh, inner, mh};
  EXPECT_EQ(headers, expected);
  ASSERT_EQ(lines.size(), 5u * 6u + 6u * 2u);  // five polygon records, six points
  EXPECT_EQ(lines[6], "\"aquifer point, hydr.cond.\" \"\" 1");
  EXPECT_EQ(lines[7], "  1.000000000000000D+00  1.000000000000000D+00");
  EXPECT_EQ(lines[32], mh);
  EXPECT_EQ(lines[33], " -1.000000000000000D+00  5.000000000000000D-01");
  EXPECT_EQ(lines[1], "  0.000000000000000D+00  0.000000000000000D+00");
}

}  // namespace zones_test
}  // namespace engine
