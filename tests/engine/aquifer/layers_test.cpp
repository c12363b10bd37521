// Layer stack: clamping of layer and boundary numbers, stacking of the bases, resets.
#include "engine/aquifer/layers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aquifer/mhead.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace layers_test {

// Runs three number-clamping functions through one table of cases, then checks what AqReset,
// StackLayerBases and AqClearZones do to the global layer table and aquifer zones. Because that
// state is shared, tests call AqReset before setting their own values, except the reset test,
// which spoils the state first and then resets it. Each clamp case sets a layer count, calls its
// function and compares the returned number, the resulting count and the exact error lines.
struct ClampCase {
  const char* name;
  std::int32_t (*op)(std::int32_t);
  std::int32_t countBefore;
  std::int32_t number;
  std::int32_t expected;
  std::int32_t countAfter;
  std::vector<std::string> errors;  // lines on the error channel
};

class LayerNumberClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(LayerNumberClamp, ReturnsClampedNumberAndAdjustsCount) {
  const ClampCase& c = GetParam();
  testing_support::OpenConsoleUnits();
  AqReset();
  // Must follow AqReset, which puts the count back to 1 and would wipe out the case's starting
  // value.
  LayerTable.layerCount = c.countBefore;
  // Drops anything written during the setup, so the comparison sees only the lines of the call
  // under test.
  host::Host().errorLines.clear();
  EXPECT_EQ(c.op(c.number), c.expected);
  EXPECT_EQ(LayerCount(), c.countAfter);
  EXPECT_EQ(host::Host().errorLines, c.errors);
}

const std::vector<std::string> kLayerLow{"+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++"};
// This message takes two entries because it is written as two lines; the others are single lines.
const std::vector<std::string> kLayerHigh{"+++LAYER NUMBER MUST BE LESS THAN  7", ": IT IS SET TO  6 NOW+++"};
const std::vector<std::string> kBoundaryLow{
    "+++seperating boundary number must be greater than 1; it is set to 1 now+++"};
const std::vector<std::string> kBoundaryHigh{
    "+++seperating boundary number must be less than   6  ;it is set to   5 now+++"};
const std::vector<std::string> kClampLow{"+++layer number must be greater than 1; it is set to 1now+++"};
const std::vector<std::string> kClampHigh{"+++layer number must be less than   7; it is set to   6 now+++"};

// Boundary n lies between layers n and n + 1, so boundary 3 raises the count to 4 and boundary 5
// raises it to 6. Clamping differs by function: layer 9 becomes 6 and raises the count to 6, while
// boundary 6 becomes 5 and leaves the count at 1. ClampLayerNumber never changes the count in
// these cases, even for a valid layer above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerNumberClamp,
    testing::Values(ClampCase{"layer_zero", CheckLayerNumber, 1, 0, 1, 1, kLayerLow},
                    ClampCase{"layer_negative", CheckLayerNumber, 2, -3, 1, 2, kLayerLow},
                    ClampCase{"layer_above_six", CheckLayerNumber, 1, 9, 6, 6, kLayerHigh},
                    ClampCase{"layer_new_raises_count", CheckLayerNumber, 2, 4, 4, 4, {}},
                    ClampCase{"layer_existing_keeps_count", CheckLayerNumber, 3, 2, 2, 3, {}},
                    ClampCase{"boundary_above_five", CheckBoundaryNumber, 1, 6, 5, 1, kBoundaryHigh},
                    ClampCase{"boundary_zero", CheckBoundaryNumber, 2, 0, 1, 2, kBoundaryLow},
                    ClampCase{"boundary_adds_layer_below", CheckBoundaryNumber, 1, 3, 3, 4, {}},
                    ClampCase{"boundary_five_gives_six_layers", CheckBoundaryNumber, 1, 5, 5, 6, {}},
                    ClampCase{"clamp_above_six_keeps_count", ClampLayerNumber, 1, 7, 6, 1, kClampHigh},
                    ClampCase{"clamp_zero_keeps_count", ClampLayerNumber, 1, 0, 1, 1, kClampLow},
                    ClampCase{"clamp_inside_keeps_count", ClampLayerNumber, 2, 5, 5, 2, {}}),
    [](const testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(LayerStack, ResetGivesDefaultsAndStackedBases) {
  // Values differing from the defaults are planted first, so the checks after the reset cannot
  // pass merely because nothing had been changed.
  LayerTable.layerCount = 4;
  LayerTable.setFlag(2) = kTrue;
  AquiferZones.k(3) = 7.0;
  // Measured heads of the old model: their zones name polygons that no longer exist after a reset.
  MheadData.mhCount = 3;
  MheadData.mhSetCount = 1;
  MheadData.mhLayerCount(1) = 3;
  // The zone-constant switch is saved with the model; the next model starts with it on.
  PropertyZones.aqZoneConstantsOn = kFalse;
  AqReset();
  EXPECT_TRUE(IsTrue(ZoneConstantsOn()));
  EXPECT_EQ(MheadData.mhCount, 0);
  EXPECT_EQ(MheadData.mhSetCount, 0);
  EXPECT_EQ(MheadData.mhLayerCount(1), 0);
  EXPECT_EQ(MheadSurfaceAt(1, {0.0, 0.0}), 0.0);
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(AquitardCount(), 0);
  EXPECT_EQ(MaxLayers(), 6);
  for (std::int32_t i = 1; i <= 6; ++i) {
    // Each step down is a layer thickness of 10 plus a separating thickness of 1, which puts layer
    // 6 at -55.
    EXPECT_EQ(LayerBase(i), static_cast<float>(-11 * (i - 1))) << "layer " << i;
    EXPECT_EQ(LayerCond(i), 1.0f);
    EXPECT_EQ(LayerThickness(i), 10.0f);
    EXPECT_EQ(LayerPorosity(i), 0.3f);
    EXPECT_FALSE(IsTrue(LfAqSet(i)));
  }
  EXPECT_EQ(LayerTable.zoneTolerance, 1e-5);
}

TEST(LayerStack, StackingFollowsThicknessesFromTheTopBase) {
  AqReset();
  // b(i+1) = b(i) - H(i+1) - s(i)
  AquiferZones.b(1) = 5.0;
  // Element 0 is a filler that lets the arrays share the numbering from 1 used by the zones.
  const double H[7] = {0, 8, 20, 4, 12, 6, 3};
  const double s[6] = {0, 2, 0.5, 1, 3, 7};
  for (int i = 1; i <= 6; ++i) AquiferZones.H(i) = H[i];
  for (int i = 1; i <= 5; ++i) AquiferZones.s(i) = s[i];
  StackLayerBases();
  double expected = 5.0;
  for (int i = 2; i <= 6; ++i) {
    // With these numbers b(2) = 5 - 20 - 2 = -17 and b(3) = -17 - 4 - 0.5 = -21.5. H(1) does not
    // enter, because b(1) is the given starting level.
    expected -= H[i] + s[i - 1];
    EXPECT_DOUBLE_EQ(AquiferZones.b(i), expected) << "layer " << i;
  }
  // The reset values satisfy the relation already: stacking them changes nothing.
  AqReset();
  StackLayerBases();
  EXPECT_EQ(LayerBase(2), -11.0f);
  EXPECT_EQ(LayerBase(6), -55.0f);
}

TEST(LayerStack, ClearZonesKeepsBasesCountAndSetFlags) {
  AqReset();
  LayerTable.layerCount = 3;
  LayerTable.setFlag(1) = kTrue;
  AquiferZones.b(2) = -40.0;
  AquiferZones.k(2) = 4.0;
  AquiferZones.s(1) = 9.0;
  LayerTable.zoneTolerance = 1e-3;
  LayerTable.zoneCount = 2;
  LayerTable.kindLayerCount(1, 2) = 5;
  // Clearing is narrower than a reset: layer properties return to defaults and zone counts to 0,
  // while the layer count, set flags, bases and tolerance survive.
  AqClearZones();
  EXPECT_EQ(LayerCount(), 3);
  EXPECT_TRUE(IsTrue(LfAqSet(1)));
  // The base stays at -40 instead of the stacked default of -11, so clearing does not restack the
  // layers.
  EXPECT_EQ(AquiferZones.b(2), -40.0);
  EXPECT_EQ(AquiferZones.k(2), 1.0);
  EXPECT_EQ(AquiferZones.s(1), 1.0);
  EXPECT_EQ(LayerTable.zoneTolerance, 1e-3);
  EXPECT_EQ(LayerTable.zoneCount, 0);
  EXPECT_EQ(LayerTable.kindLayerCount(1, 2), 0);
}

}  // namespace layers_test
}  // namespace engine
