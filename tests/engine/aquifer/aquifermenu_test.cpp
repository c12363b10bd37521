// AQUIFER and POLYGON menus driven with typed lines; the tables and accessors checked afterwards.
#include "engine/aquifer/aquifermenu.hpp"

#include <gtest/gtest.h>

#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/main/entry.hpp"
#include "engine/model/workspace.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace aquifermenu_test {

using Cd = std::complex<double>;

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenConsoleUnits();
    host::Host().autoDoublets = false;
    AquiferMenuState = AquiferMenuStateData{};  // as loaded: the model reset keeps the menu's state
  }

  // Types the lines into the AQUIFER menu (they must end it).
  static void Aquifer(std::vector<std::string> lines) {
    host::Host().queued.assign(lines.begin(), lines.end());
    std::int32_t dimension = kMatrixDimension;
    std::int32_t workLength = kSolveWorkspaceLength;
    AquiferMenu(EngineWorkspace.systemMatrix.d, dimension, EngineWorkspace.solveWorkspace, workLength);
    EXPECT_TRUE(host::Host().queued.empty()) << "lines left: " << host::Host().queued.size();
  }

  // The POLYGON menu at the level; returns noPolygon and selected.
  static std::pair<Lf, std::int32_t> Polygon(std::vector<std::string> lines, std::int32_t level = 1,
                                             std::int32_t maxSides = 0) {
    host::Host().queued.assign(lines.begin(), lines.end());
    std::int32_t noPolygon = 0, selected = 0;
    PolygonMenu(level, 0, noPolygon, selected, maxSides);
    EXPECT_TRUE(host::Host().queued.empty());
    return {noPolygon, selected};
  }

  static void Square(const std::string& key, double x0, double y0, double side) {
    const Cd v[] = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    std::vector<std::int32_t> codes(key.begin(), key.end());
    BnStorePolygon(v, 4, codes.data(), static_cast<std::int32_t>(codes.size()));
  }

  static const std::vector<std::string>& Errors() { return host::Host().errorLines; }
  static bool HasError(const std::string& text) {
    for (const std::string& e : Errors())
      if (e == text) return true;
    return false;
  }
};

// [SECTION] Layers
TEST_F(MenuTest, OneAndTwoLayersAreStoredAndMarkedSet) {
  Aquifer({"PERM 5", "THIC 20", "BASE -10", "PORO 0.25", "RETU"});
  double b = 0, k = 0, H = 0, n = 0;
  Lf set = kFalse;
  AqGetLayer(1, b, k, H, n, set);
  EXPECT_EQ(b, -10.0);
  EXPECT_EQ(k, 5.0);
  EXPECT_EQ(H, 20.0);
  EXPECT_EQ(n, 0.25);
  EXPECT_TRUE(IsTrue(set));
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_TRUE(IsTrue(AqChanged()));

  Aquifer({"LAYE 2", "PERM 2.5", "THIC 8", "BASE -30", "RETU"});
  AqGetLayer(2, b, k, H, n, set);
  EXPECT_EQ(LayerCount(), 2);
  EXPECT_EQ(k, 2.5);
  EXPECT_EQ(b, -30.0);
  EXPECT_TRUE(IsTrue(set));
  EXPECT_EQ(AquiferZones.s(1), -10.0 + 30.0 - 8.0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MenuTest, NegativeSeparatingLayerKeepsTheMenuUntilCorrected) {
  Aquifer({"LAYE 2", "THIC 8", "BASE -5", "RETU", "BASE -30", "RETU"});
  ASSERT_EQ(Errors().size(), 3u);
  EXPECT_EQ(Errors()[0], aquifer_msg::kNegativeSeparation);
  EXPECT_EQ(Errors()[1], "AQUIFER  1 WITH BASE AT   0.00000E+00 AND");
  EXPECT_EQ(Errors()[2], "AQUIFER  2 WITH BASE AT  -5.00000E+00 AND THICKNESS   8.00000E+00");
  EXPECT_TRUE(IsTrue(LfAqSet(2)));
  EXPECT_EQ(AquiferZones.s(1), 22.0);
  EXPECT_EQ(AquiferZones.b(2), -30.0);
}

TEST_F(MenuTest, LowerCaseCheckEndsWithAPointAndSetsNoFlag) {
  CheckLayerNumber(2);
  AquiferZones.b(2) = 5.0;
  EXPECT_FALSE(IsTrue(LayerBaseCheck(kFalse, kTrue)));
  ASSERT_EQ(Errors().size(), 3u);
  EXPECT_EQ(Errors()[2], "aquifer  2 with base at   5.00000E+00 and thickness   1.00000E+01.");
  EXPECT_EQ(AquiferZones.s(1), 1.0);
  EXPECT_FALSE(IsTrue(LfAqSet(1)));
}

TEST_F(MenuTest, SystemBaseShiftsEveryBaseAtReturn) {
  Aquifer({"BASE 10", "LAYE 2", "BASE 5", "THIC 4", "SYSB 0", "RETU"});
  EXPECT_EQ(AquiferZones.b(1), 5.0);
  EXPECT_EQ(AquiferZones.b(2), 0.0);
  // Every later RETU applies it again.
  Aquifer({"BASE -1", "RETU"});
  EXPECT_EQ(AquiferZones.b(2), 0.0);
  EXPECT_EQ(AquiferZones.b(1), 6.0);
}

struct LayerCase {
  const char* name;
  std::string line;
  std::int32_t menuLayer;
  std::int32_t layerCount;
  std::size_t errorLines;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }
class LayerCommandTest : public MenuTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(LayerCommandTest, LayerNumberIsBroughtIntoRange) {
  const LayerCase& c = GetParam();
  Aquifer({c.line, "PERM 7", "RETU"});
  EXPECT_EQ(AquiferMenuState.menuLayer, c.menuLayer);
  EXPECT_EQ(LayerCount(), c.layerCount);
  EXPECT_EQ(AquiferZones.k(c.menuLayer), 7.0);
  EXPECT_EQ(Errors().size(), c.errorLines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerCommandTest,
                         testing::Values(LayerCase{"zero", "LAYE 0", 1, 1, 1}, LayerCase{"three", "LAYE 3", 3, 3, 0},
                                         LayerCase{"nine", "LAYE 9", 6, 6, 2}),
                         [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ANonNumericValueKeepsThePreviousValue) {
  Aquifer({"PERM 7", "PERM abc", "ORDE 3", "ORDE x", "DELT 0.5", "DELT ?", "RETU"});
  EXPECT_EQ(AquiferZones.k(1), 7.0);
  EXPECT_EQ(host::Host().doubletOrder, 3);
  EXPECT_EQ(AquiferMenuState.delta, 0.5);
  EXPECT_EQ(Errors(), std::vector<std::string>(3, aquifer_msg::kIllegalCommand));
}

// A property point typed while no polygon is current (its POLY forgotten) is no layer-wide value:
// a line with more words than the value is refused and changes nothing; GLOB ends a zone alike.
struct PointWithoutPolyCase {
  const char* line;
  std::int32_t kind;
};

void PrintTo(const PointWithoutPolyCase& c, std::ostream* os) { *os << c.line; }

class PointWithoutPolyTest : public MenuTest, public testing::WithParamInterface<PointWithoutPolyCase> {};

TEST_P(PointWithoutPolyTest, IsRefusedAndKeepsTheLayerValue) {
  const PointWithoutPolyCase& c = GetParam();
  Aquifer({"PERM 10", "THIC 20", "BASE 1", "PORO 0.3", c.line, "POLY", "INPUT Z", "0 0", "1 0", "1 1", "RETU", "GLOB",
           c.line, "RETU"});
  double b = 0, k = 0, H = 0, n = 0;
  Lf set = kFalse;
  AqGetLayer(1, b, k, H, n, set);
  EXPECT_EQ(k, 10.0);
  EXPECT_EQ(H, 20.0);
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(n, 0.3);
  EXPECT_EQ(LayerTable.pointCount, 0);
  const std::string said = std::string(cmdline_msg::kSlipThisLine) + aquifer_msg::kLayerValueOneWord;
  EXPECT_EQ(Errors(), std::vector<std::string>(2, said)) << c.kind;
}

INSTANTIATE_TEST_SUITE_P(Lines, PointWithoutPolyTest,
                         testing::Values(PointWithoutPolyCase{"PERM 350 350 20", kKindConductivity},
                                         PointWithoutPolyCase{"THIC 350 350 20", kKindThickness},
                                         PointWithoutPolyCase{"BASE 350 350 -5", kKindBase},
                                         PointWithoutPolyCase{"PORO 0.25 350 0.1", kKindPorosity},
                                         PointWithoutPolyCase{"PERM 5 note", kKindConductivity}));

// A conductivity or thickness below 0, or a porosity not above 0 or above 1, layer-wide or at a
// property point (there also a conductivity or thickness of 0, whose zone would have no heads), is
// refused with the menu's parameter message and changes nothing; the values at the ends of the
// ranges and any base are taken.
struct ValueCase {
  const char* line;
  bool inZone;
  bool taken;
  const char* error = aquifer_msg::kIllegalOrMissing;  // of a refused value
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.line; }

class PropertyValueTest : public MenuTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(PropertyValueTest, OutOfRangeValuesAreRefused) {
  const ValueCase& c = GetParam();
  AqReset();
  BnReset();
  host::Host().errorLines.clear();
  Square("A", 0, 0, 10);
  std::vector<std::string> lines = {"PERM 7", "THIC 20", "BASE 5", "PORO 0.25"};
  if (c.inZone) lines.push_back("POLY A");
  lines.insert(lines.end(), {c.line, "RETU"});
  Aquifer(lines);
  double b = 0, k = 0, H = 0, n = 0;
  Lf set = kFalse;
  AqGetLayer(1, b, k, H, n, set);
  if (c.taken) {
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(LayerTable.pointCount, c.inZone ? 1 : 0);
    return;
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
  EXPECT_EQ(b, 5.0);
  EXPECT_EQ(k, 7.0);
  EXPECT_EQ(H, 20.0);
  EXPECT_EQ(n, 0.25);
  EXPECT_EQ(LayerTable.pointCount, 0);
  EXPECT_EQ(LayerTable.zoneCount, 0);
}

// The values are kept in single precision: one beyond its range is refused as 1e400 is (the
// menu's command message); a conductivity, thickness or porosity that single precision turns into 0
// or a subnormal is refused as 0 is (the parameter message), layer-wide as well (there 0 itself
// is taken); and so is a conductivity or thickness whose transmissivity with the layer's other
// value would be beyond single precision.
constexpr const char* kRange = aquifer_msg::kIllegalCommand;

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyValueTest,
    testing::Values(ValueCase{"PERM -10", false, false}, ValueCase{"THIC -10", false, false},
                    ValueCase{"PORO -0.3", false, false}, ValueCase{"PORO 0", false, false},
                    ValueCase{"PORO 1.01", false, false}, ValueCase{"PERM 5 5 -10", true, false},
                    ValueCase{"PERM 5 5 0", true, false}, ValueCase{"THIC 5 5 -1", true, false},
                    ValueCase{"THIC 5 5 0", true, false}, ValueCase{"PORO 5 5 -0.2", true, false},
                    ValueCase{"PORO 5 5 0", true, false}, ValueCase{"PORO 5 5 2", true, false},
                    ValueCase{"PERM 0", false, true}, ValueCase{"THIC 0", false, true}, ValueCase{"PORO 1", false, true},
                    ValueCase{"BASE -1E3", false, true}, ValueCase{"PERM 5 5 1E-6", true, true},
                    ValueCase{"PORO 5 5 1", true, true}, ValueCase{"BASE 5 5 -40", true, true},
                    ValueCase{"PERM 1e400", false, false, kRange}, ValueCase{"PERM 3.5e38", false, false, kRange},
                    ValueCase{"BASE -3.5e38", false, false, kRange}, ValueCase{"BASE 1e300", false, false, kRange},
                    // A zone's point is a data line: the word it cannot take is named.
                    ValueCase{"THIC 5 5 1e300", true, false, "+++THIS LINE CANNOT TAKE WORD 4 AS A NUMBER (1e300); NOT TAKEN+++"},
                    ValueCase{"BASE 5 5 -1e39", true, false, "+++THIS LINE CANNOT TAKE WORD 4 AS A NUMBER (-1e39); NOT TAKEN+++"},
                    ValueCase{"PERM 1e39 5 3", true, false, "+++THIS LINE CANNOT TAKE WORD 2 AS A NUMBER (1e39); NOT TAKEN+++"}, ValueCase{"THIC 5 5 1e-320", true, false},
                    ValueCase{"THIC 5 5 4.9e-324", true, false}, ValueCase{"PERM 5 5 1e-46", true, false},
                    ValueCase{"PORO 5 5 1.1e-38", true, false}, ValueCase{"PORO 1e-40", false, false},
                    ValueCase{"THIC 1e-320", false, false}, ValueCase{"PERM 1e-40", false, false},
                    ValueCase{"PERM 1e38", false, false}, ValueCase{"THIC 5 5 1e38", true, false},
                    ValueCase{"THIC 5 5 1.2e-38", true, true}, ValueCase{"PERM 1.2e-38", false, true},
                    ValueCase{"THIC 1e37", false, true}, ValueCase{"BASE 1e-320", false, true},
                    ValueCase{"BASE 5 5 -3.4e38", true, true}),
    [](const testing::TestParamInfo<ValueCase>& info) { return "Case" + std::to_string(info.index); });

// The transmissivity is judged with the largest value of the other kind anywhere in the layer,
// whichever came first: a zone's conductivity against a later layer-wide thickness, and the reverse.
TEST_F(MenuTest, ATransmissivityBeyondSinglePrecisionIsRefusedInEitherOrder) {
  Square("A", 0, 0, 10);
  Aquifer({"PERM 7", "THIC 20", "POLY A", "PERM 5 5 1e30", "GLOB", "THIC 1e10", "THIC 1e8", "POLY A",
           "THIC 5 5 1e9", "THIC 5 5 1e8", "RETU"});
  EXPECT_EQ(Errors(), std::vector<std::string>(2, aquifer_msg::kIllegalOrMissing));
  EXPECT_EQ(AquiferZones.H(1), 1e8);
  EXPECT_EQ(LayerTable.pointCount, 2);
  EXPECT_EQ(PropertyZones.aqPointValue(2), 1e8);
}

// A transmissivity that single precision holds only as a subnormal (or as 0) gives no heads: the
// conductivity or thickness that makes it is refused as a zero one is, judged with the smallest
// value above 0 of the other kind anywhere in the layer, whichever came first.
TEST_F(MenuTest, ATransmissivityBelowTheNormalSinglesIsRefusedInEitherOrder) {
  Square("A", 0, 0, 10);
  Aquifer({"PERM 1e-20", "THIC 1e-18", "THIC 1e-10", "POLY A", "PERM 5 5 1e-30", "PERM 5 5 1e-25", "GLOB",
           "THIC 1e-20", "THIC 1e-12", "THIC 0", "PERM 0", "RETU"});
  EXPECT_EQ(Errors(), std::vector<std::string>(3, aquifer_msg::kIllegalOrMissing));
  EXPECT_EQ(AquiferZones.H(1), 0.0);  // 0 itself is taken layer-wide
  EXPECT_EQ(AquiferZones.k(1), 0.0);
  EXPECT_EQ(LayerTable.pointCount, 1);
  EXPECT_EQ(PropertyZones.aqPointValue(1), 1e-25);
}

// [SECTION] Zones
TEST_F(MenuTest, ZonesChangeThePropertiesInsideTheirPolygons) {
  Aquifer({"PERM 1", "THIC 10", "POLY", "INPUT BIG", "0 0", "100 0", "100 100", "0 100", "RETU",
           "PERM 50 50 4", "THIC 50 50 30", "POLY", "INPUT SMALL", "40 40", "60 40", "60 60", "40 60", "RETU",
           "PERM 50 50 9", "GLOB", "PORO 0.1", "RETU"});
  EXPECT_EQ(LayerTable.zoneCount, 2);  // points after one POLY share one zone
  EXPECT_EQ(LayerTable.pointCount, 3);
  EXPECT_EQ(AquiferZones.n(1), 0.1);  // GLOB: layer-wide again
  struct Probe {
    Cd z;
    double k, H;
  };
  for (const Probe& p : {Probe{{50, 50}, 9, 30}, Probe{{10, 10}, 4, 30}, Probe{{150, 50}, 1, 10}}) {
    double k = 0, H = 0, b = 0, n = 0;
    ZonePropsAt(1, p.z, k, H, b, n);
    EXPECT_EQ(k, p.k) << p.z;
    EXPECT_EQ(H, p.H) << p.z;
    EXPECT_EQ(CondAtD(1, p.z), p.k) << p.z;
  }
  std::int32_t kind = 0, layer = 0, polygon = 0;
  double value = 0;
  Cd where;
  AqGetProperty(kind, layer, polygon, 3, value, where);
  EXPECT_EQ(kind, kKindConductivity);
  EXPECT_EQ(polygon, 2);
  EXPECT_EQ(value, 9.0);
  EXPECT_EQ(where, Cd(50, 50));
}

TEST_F(MenuTest, APointNeverMovesAnEarlierZone) {
  Square("A", 0, 0, 10);
  Aquifer({"POLY A", "PERM 5 5 2", "RETU"});
  // A later visit with another layer, then another polygon without a new zone count.
  Aquifer({"LAYE 2", "PERM 5 5 3", "RETU"});
  ASSERT_EQ(LayerTable.zoneCount, 2);
  EXPECT_EQ(PropertyZones.aqZoneLayer(1), 1);
  EXPECT_EQ(PropertyZones.aqZoneLayer(2), 2);
  EXPECT_EQ(PropertyZones.aqZonePolygon(2), 1);
}

TEST_F(MenuTest, PolyRefusals) {
  Square("A", 0, 0, 10);
  Aquifer({"POLY NOPE", "POLY", "RETU", "RETU"});
  EXPECT_EQ(LayerTable.contourCount, 0);  // both undone
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "+++POLYGON WITH KEY NOPE" + std::string(28, ' ') + " NOT FOUND+++");
  EXPECT_EQ(Errors()[1], aquifer_msg::kIllegalOrMissing);
}

TEST_F(MenuTest, The4001stPropertyPointIsRefused) {
  Square("A", 0, 0, 10);
  LayerTable.pointCount = kMaxPropertyPoints;
  Aquifer({"POLY A", "PERM 1 1 5", "RETU"});
  EXPECT_EQ(LayerTable.pointCount, kMaxPropertyPoints);
  EXPECT_EQ(LayerTable.zoneCount, 0);
  EXPECT_TRUE(HasError(std::string(aquifer_msg::kTooManyPoints1) + "4000" + aquifer_msg::kTooManyPoints2));
}

TEST_F(MenuTest, TheContourCountStartsAgainWithANewModel) {
  Square("A", 0, 0, 10);
  LayerTable.contourCount = kMaxContours;
  Aquifer({"POLY A", "RETU"});
  EXPECT_TRUE(HasError("+++MAXIMUM NUMBER OF CONTOURS  300 EXCEEDED+++"));
  AqReset();
  Aquifer({"POLY A", "RETU"});
  EXPECT_EQ(LayerTable.contourCount, 1);
  EXPECT_EQ(AquiferMenuState.aqCurrentPolygon, 1);
}

TEST_F(MenuTest, AccessorsRespectTheTableLimits) {
  LayerTable.zoneCount = kMaxZones;
  EXPECT_EQ(AqAddZone(1, 1), 0);
  EXPECT_EQ(LayerTable.zoneCount, kMaxZones);
  LayerTable.zoneCount = 0;
  EXPECT_EQ(AqAddZone(2, 7), 1);
  AqAddProperty(kKindBase, 2, 1, -4.0, {1, 2});
  AqAddProperty(9, 2, 1, 1.0, {1, 2});  // stored, in no list
  EXPECT_EQ(AqNumProperties(), 2);
  EXPECT_EQ(LayerTable.kindLayerCount(kKindBase, 2), 1);
  EXPECT_EQ(AqPropertyPolygon(2), 7);
  EXPECT_EQ(AqPropertyLayer(1), 2);
  LayerTable.pointCount = kMaxPropertyPoints;
  AqAddProperty(kKindBase, 2, 1, -4.0, {1, 2});
  EXPECT_EQ(LayerTable.pointCount, kMaxPropertyPoints);
  AqPutLayer(9, -1.0, 2.0, 3.0, 0.4, kTrue);
  EXPECT_EQ(LayerCount(), 6);
  EXPECT_EQ(AquiferZones.k(6), 2.0);
}

// [SECTION] Measured heads
TEST_F(MenuTest, MeasuredHeadsAreStoredPerSet) {
  Square("A", 0, 0, 10);
  Aquifer({"MHEA", "POLY A", "MHEA", "1 1 5 [P1]", "2 2 x", "DELT 0.5", "3 3 6", "GLOB", "MHEA", "RETU"});
  const MheadDataData& m = MheadData;
  EXPECT_TRUE(HasError(aquifer_msg::kPolygonFirst));
  EXPECT_TRUE(HasError("+++THIS LINE CANNOT TAKE WORD 3 AS A NUMBER (x); NOT TAKEN+++"));
  EXPECT_TRUE(HasError(aquifer_msg::kNoPointsEntered));
  ASSERT_EQ(m.mhCount, 2);
  EXPECT_EQ(m.mhSetCount, 1);
  EXPECT_EQ(m.mhSetPolygon(1), 1);
  EXPECT_EQ(m.mhLabel(1).trimmed(), "[P1]");
  EXPECT_EQ(m.mhDelta(1), 0.0);
  EXPECT_EQ(m.mhDelta(2), 0.5);
  EXPECT_EQ(m.mhHead(2), 6.0);
  EXPECT_EQ(m.mhLayerCount(1), 2);
}

// [SECTION] POLYGON menu
TEST_F(MenuTest, PolygonInputKeepsLabelsAndSelectsTheNewPolygon) {
  const auto [noPolygon, selected] = Polygon({"INPUT Q", "0 0 [a]", "0 4", "4 4 [c]", "4 0", "RETU"});
  EXPECT_FALSE(IsTrue(noPolygon));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(BnLastMenuCount(), 1);
  EXPECT_GT(BnSignedArea(1), 0.0);  // entered clockwise, stored counter-clockwise
  EXPECT_EQ(PolygonStore.vertexLabel(1).trimmed(), "[a]");
  EXPECT_EQ(PolygonStore.vertexLabel(3).trimmed(), "[c]");
  EXPECT_TRUE(IsTrue(BnChanged()));
}

TEST_F(MenuTest, ARefusedLastInputLeavesNoPolygonForTheCaller) {
  const auto [noPolygon, selected] = Polygon({"INPUT Q", "0 0", "4 0", "4 4", "INPUT Q", "RETU"});
  EXPECT_TRUE(IsTrue(noPolygon));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(BnPolygonCount(), 1);
}

TEST_F(MenuTest, TheMaximumSidesOfTheCallerVoidThePolygon) {
  const auto [noPolygon, selected] = Polygon({"INPUT Q", "0 0", "4 0", "4 4", "0 4", "RETU"}, 2, 3);
  EXPECT_TRUE(IsTrue(noPolygon));
  EXPECT_EQ(BnPolygonCount(), 0);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF    3");
}

TEST_F(MenuTest, TheBoundingPolygonGoesToTheFrontEndOnly) {
  Square("A", 0, 0, 10);
  const auto [noPolygon, selected] =
      Polygon({"INPUT $Bounding", "0 0", "0 50", "50 50", "50 0", "RETU"});
  EXPECT_TRUE(IsTrue(noPolygon));
  EXPECT_EQ(BnPolygonCount(), 1);
  EXPECT_EQ(PolygonStore.poolCount, 4);
  const host::HostState& h = host::Host();
  ASSERT_TRUE(h.hasBoundingPolygon);
  ASSERT_EQ(h.boundingPoints.size(), 4u);
  EXPECT_EQ(h.boundingPoints[0], Cd(0, 0));
  EXPECT_EQ(h.boundingPoints[1], Cd(50, 0));  // counter-clockwise
}

TEST_F(MenuTest, NodesOnTopOfEarlierNodesAreRefused) {
  Polygon({"INPUT T", "0 0", "5 0", "5 0", "0 5", "5 0", "0 0", "RETU"});
  EXPECT_EQ(BnVertexCount(1), 3);
  EXPECT_EQ(Errors().size(), 6u);
  EXPECT_EQ(Errors()[5], "   WITH NODE NUMBER      1; PLEASE RE-ENTER+++");
}

}  // namespace aquifermenu_test
}  // namespace engine
