#include "engine/field/headleak.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/gridcb.hpp"
#include "engine/field/settings.hpp"
#include "engine/field/superposition.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/modelstate.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace headleak_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

constexpr double kPi = std::numbers::pi;

// Layer: k = 10, H = 10, base 5, so Phi_c = k H^2 / 2 = 500 and the top lies at 15.
constexpr double kK = 10.0, kH = 10.0, kBase = 5.0;
constexpr double kPhiC = 0.5 * kK * kH * kH;

// One given line sink of strength 1000 from -1 to 1: Phi = (sigma L / 4 pi) Re[(Z+1) log(Z+1) -
// (Z-1) log(Z-1) - 2], so the aquifer is unconfined near it and confined far from it.
constexpr float kSigma = 1000.0f;

double ExactPhi(Cd z) {
  const Cd Z = z;  // z1 = -1, z2 = 1
  return (kSigma * 2.0 / (4.0 * kPi) * ((Z + 1.0) * std::log(Z + 1.0) - (Z - 1.0) * std::log(Z - 1.0) - 2.0))
      .real();
}

double ExactHead(double phi) {
  if (phi <= kPhiC) return kBase + std::sqrt(2.0 * phi / kK);
  return kBase + (phi + kPhiC) / (kK * kH);
}

void BuildModel(std::int32_t layer = 1) {
  testing_support::SetLayer(layer, kK, kH, kBase, testing_support::LayerMark::kValuesOnly);
  const float rate[1] = {kSigma};
  ASSERT_GT(LsAppend(layer, kLsGiven, Cf(-1.0f, 0.0f), Cf(1.0f, 0.0f), rate, Text<16>()), 0);
}

// [SECTION] Head

struct HeadCase {
  Cf z;
  bool confined;
};

class HeadFromPotential : public testing::TestWithParam<HeadCase> {
 protected:
  void SetUp() override { BuildModel(); }
};

TEST_P(HeadFromPotential, MatchesTheClosedForm) {
  const Cf zs = GetParam().z;
  const Cd z(zs.real(), zs.imag());
  const double phi = ExactPhi(z);
  ASSERT_EQ(phi > kPhiC, GetParam().confined) << "case does not probe the intended branch";
  const std::int64_t before = FieldCounts.evaluations;
  const double h = HeadAtD(1, z);
  EXPECT_EQ(FieldCounts.evaluations - before, 1);
  EXPECT_NEAR(h, ExactHead(phi), 1e-5 * h);
  EXPECT_EQ(HeadAt(1, zs), static_cast<float>(h));
  EXPECT_EQ(HeadAtD(1, z), PotentialToHeadD(1, CfPotentialD(1, z).real(), z));
  // Without variable density the head at any elevation is the same head.
  EXPECT_EQ(HeadAtDens(1, z, 7.5), h);
  // Limited by the top (15): confined points give the top.
  const double top = kBase + kH;
  EXPECT_EQ(HeadTopLimitedD(1, z), h > top ? top : h);
  EXPECT_EQ(HeadTopLimited(1, zs), std::min(static_cast<float>(h), static_cast<float>(top)));
  EXPECT_EQ(HeadMinusMhead(1, z), h - MheadAt(1, z));
}

INSTANTIATE_TEST_SUITE_P(Points, HeadFromPotential,
                         testing::Values(HeadCase{Cf(0.0f, 1.0f), false}, HeadCase{Cf(3.0f, -2.0f), false},
                                         HeadCase{Cf(40.0f, 30.0f), true}, HeadCase{Cf(-300.0f, 10.0f), true}));

// [SECTION] Leakage

// Rain of 0.002 crosses the top of layer 1 as a leakage of -0.002. Without aquitard data the
// boundary leakage keeps it (and needs no head).
TEST(Leakage, WithoutAquitardDataBoundaryLeakageIsTheFamiliesLeakage) {
  BuildModel();
  GivenData.gvRainN = 0.002f;
  GivenData.gvRainA2 = 1e6f;
  GivenData.gvRainB2 = 1e6f;
  const Cd z(0.5, 3.0);
  const Cf zs(0.5f, 3.0f);
  struct Case {
    std::int32_t boundary;
    double leakage;
  };
  for (const Case& c : {Case{1, -static_cast<double>(0.002f)}, Case{2, 0.0}}) {
    EXPECT_EQ(LeakageAtD(1, c.boundary, z, 2.0), c.leakage) << c.boundary;
    EXPECT_EQ(GivenLeakageAtD(1, c.boundary, z, 2.0), c.leakage) << c.boundary;
    const std::int64_t before = FieldCounts.evaluations;
    EXPECT_EQ(BoundaryLeakage(1, c.boundary, z, 2.0), c.leakage) << c.boundary;
    EXPECT_EQ(FieldCounts.evaluations, before) << "no head is needed without aquitard data";
    EXPECT_EQ(LeakageAt(1, c.boundary, zs, 2.0f), static_cast<float>(c.leakage));
    EXPECT_EQ(GivenLeakageAt(1, c.boundary, zs, 2.0f), static_cast<float>(c.leakage));
  }
  ModelSwitches.activeLayer = 1;
  ModelSwitches.upperBoundary = kTrue;
  EXPECT_EQ(GridLeakage(zs), -0.002f);
  EXPECT_EQ(GridBoundaryLeakage(zs), -0.002f);
  EXPECT_EQ(NullValueAtD(1, z), 0.0);
  EXPECT_EQ(NullValueAt(1, zs), 0.0f);
}

// [SECTION] Settings

struct BoundaryCase {
  std::int32_t layer;
  Lf upper;
  std::int32_t expected;
};

TEST(Settings, LeakageBoundaryFollowsTheUpperBoundarySwitch) {
  for (const BoundaryCase& c : {BoundaryCase{3, kFalse, 4}, BoundaryCase{3, kTrue, 3}, BoundaryCase{6, kFalse, 7},
                                BoundaryCase{1, kTrue, 1}}) {
    ModelSwitches.activeLayer = c.layer;
    ModelSwitches.upperBoundary = c.upper;
    EXPECT_EQ(ActiveLayer(), c.layer);
    EXPECT_EQ(LfUpperBoundary(), c.upper);
    EXPECT_EQ(LeakageBoundary(), c.expected) << c.layer << " " << c.upper;
  }
}

TEST(Settings, GridElevationReportsTheDefaultTopUntilFixed) {
  AquiferZones.b(2) = -20.0;
  AquiferZones.H(2) = 8.0;
  ModelSwitches.activeLayer = 2;
  float e = 0.0f;
  Lf top = kFalse, base = kTrue;
  EXPECT_EQ(GridElevation(e, top, base), kFalse);
  EXPECT_EQ(e, -12.0f);
  EXPECT_EQ(top, kTrue);
  EXPECT_EQ(base, kFalse);

  SetGridElevation(-15.5f);
  EXPECT_EQ(GridElevation(e, top, base), kTrue);
  EXPECT_EQ(e, -15.5f);
  EXPECT_EQ(top, kFalse);
  EXPECT_EQ(base, kFalse);

  SetGridElevation(0.0f, kFalse, kTrue);
  EXPECT_EQ(GridElevation(e, top, base), kTrue);
  EXPECT_EQ(top, kFalse);
  EXPECT_EQ(base, kTrue);
}

// [SECTION] Grid callbacks

TEST(GridCallbacks, EvaluateTheActiveLayer) {
  BuildModel(2);
  ModelSwitches.activeLayer = 2;
  const Cf z(0.25f, 2.0f);
  const float phi = CfPotential(2, z).real();
  EXPECT_EQ(GridPotential(z), phi);
  EXPECT_EQ(GridStreamFunction(z), CfPotential(2, z).imag());
  EXPECT_EQ(GridHead(z), PotentialToHead(2, phi, z));
  EXPECT_NEAR(GridHead(z), ExactHead(ExactPhi(Cd(0.25, 2.0))), 1e-4);
  EXPECT_EQ(GridSurface(z), HeadTopLimited(2, z));
  EXPECT_EQ(GridBase(z), static_cast<float>(kBase));
  EXPECT_EQ(GridLeakage(z), LeakageAt(2, LeakageBoundary(), z, 0.0f));
  EXPECT_EQ(GridHeadError(z), static_cast<float>(HeadMinusMhead(2, Cd(0.25, 2.0))));
  // Layer 1 is empty: its potential is zero.
  ModelSwitches.activeLayer = 1;
  EXPECT_EQ(GridPotential(z), 0.0f);
}

struct ElevationCase {
  float elevation;
  bool topLimit;
  bool baseLimit;
};

// A fixed elevation outside the aquifer (base 5, top 15) is moved to the top or the base and the
// move is recorded.
TEST(GridCallbacks, HeadAtElevationRecordsMovesToTopAndBase) {
  BuildModel();
  const Cf z(0.25f, 2.0f);
  for (const ElevationCase& c : {ElevationCase{10.0f, false, false}, ElevationCase{20.0f, true, false},
                                 ElevationCase{-3.0f, false, true}}) {
    GridSpec.topLimit = kFalse;
    GridSpec.baseLimit = kFalse;
    SetGridElevation(c.elevation);
    EXPECT_NEAR(GridHeadAtElevation(z), HeadAt(1, z), 1e-5f) << c.elevation;
    EXPECT_EQ(IsTrue(GridSpec.topLimit), c.topLimit) << c.elevation;
    EXPECT_EQ(IsTrue(GridSpec.baseLimit), c.baseLimit) << c.elevation;
  }
}

// Without elements the potential is 0: a dry point. Its cached answers follow a changed model.
TEST(SaturatedThickness, DryPointAndCacheFollowsTheModel) {
  AqReset();
  const Cf z(1.0f, 2.0f);
  EXPECT_EQ(SatThicknessAt(1, z), 0.01f);
  EXPECT_EQ(SatTopAt(1, z), 0.01f);
  AquiferZones.b(1) = 3.0;
  AdvanceModelGeneration();  // what every setter of the model does
  EXPECT_EQ(SatTopAt(1, z), 3.0f + 0.01f);
  EXPECT_EQ(SatThicknessAt(1, z), 0.01f);
}

}  // namespace headleak_test
}  // namespace engine
