/*
 * Checks how wells are stored, counted and fetched, then the complex potential of one well of unit
 * discharge. The tests work on the global WellArrays and count from an empty table with a
 * discharge factor of 1, so they depend on a fresh model state at their start. Wells go in through
 * WlAdd or WlAddTransient; the results are read both straight from the arrays and back through the
 * WlGet calls. The last part needs just one stored well, which WlInfluence evaluates at points
 * outside, on and inside its screen.
 */
#include "engine/aquifer/well.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {
namespace well_test {

using Cf = std::complex<float>;

constexpr double kPi = std::numbers::pi;

// A label as the engine takes it, one integer code per character. Shorter text is padded with
// blanks and longer text is cut at kWlLabelCodes, so the array is filled completely whatever the
// text.
struct Codes {
  std::int32_t c[kWlLabelCodes];
  explicit Codes(std::string_view text = "") {
    for (int k = 0; k < kWlLabelCodes; ++k) c[k] = k < static_cast<int>(text.size()) ? text[k] : ' ';
  }
  // The count must not exceed kWlLabelCodes, since nothing here stops a read past the array.
  std::string str(std::int32_t count) const {
    std::string s;
    for (int k = 0; k < count; ++k) s += static_cast<char>(c[k]);
    return s;
  }
};

// Stores a one-layer discharge well at y = 0 with radius 0.3, so x alone tells the wells of a test
// apart.
void AddGiven(std::int32_t layer, double x, double q, std::string_view label = "") {
  WlAdd(layer, 1, kWlGiven, x, 0.0, 0.3, q, Codes(label).c);
}

// [SECTION] Accessors

TEST(WellAccessors, MultiAquiferWellTakesOneEntryPerLayer) {
  // Starting at layer 2 with three layers gives entries 1, 2, 3 in layers 2, 3, 4. Entry and layer
  // numbers differ on purpose: mixing them up in the lists below would show.
  WlAdd(2, 3, kWlMulti, 10.0, 20.0, 0.25, 500.0, Codes("[deep_well]").c);
  const auto& a = WellArrays;
  EXPECT_EQ(a.wlCount, 3);
  EXPECT_EQ(a.wlMultiEntryTotal, 3);
  // This counts wells, whereas wlMultiEntryTotal counts entries: one well, three entries.
  EXPECT_EQ(WlCountMulti(), 1);
  for (std::int32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(a.wlMultiEntryCount(2 + j), 1);
    EXPECT_EQ(a.wlMultiEntryList(2 + j)(1), 1 + j);
    // All three entries point back to the well's first entry and repeat its layer count and total
    // discharge.
    EXPECT_EQ(a.wlFirstEntry(1 + j), 1);
    EXPECT_EQ(a.wlLayers(1 + j), 3);
    EXPECT_EQ(a.wlLayer(1 + j), 2 + j);
    EXPECT_EQ(a.wlPosition(1 + j), Cf(10.0f, 20.0f));
    EXPECT_EQ(a.wlTotalDischarge(1 + j), 500.0f);
  }
  std::int32_t layer = -1, n = 0, index = 1, count = 0;
  double x, y, r, q;
  Codes label;
  WlGetMulti(layer, n, index, x, y, r, q, label.c, count);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(r, 0.25);
  EXPECT_EQ(q, 500.0);
  ASSERT_EQ(count, 16);
  // The underscore comes back as a blank, and five blanks pad the 11 characters to 16.
  EXPECT_EQ(label.str(count), "[deep well]     ");
}

TEST(WellAccessors, DischargeFactorIsAppliedAndRemoved) {
  // The factor must be set before the wells are added, because it is applied on storing: 100
  // becomes 200 and the multi-aquifer total 40 becomes 80. The fetches below divide it out again.
  WellArrays.wlFactor = 2.0f;
  AddGiven(1, 0.0, 100.0);
  WlAdd(1, 1, kWlHead, 5.0, 5.0, 0.3, 12.5, Codes().c);
  WlAddTransient(1, 7.0, 8.0, 0.2, 100.0, 3.5, 0.25, Codes("[t]").c);
  WlAdd(1, 2, kWlMulti, 1.0, 1.0, 0.3, 40.0, Codes().c);
  const auto& a = WellArrays;
  EXPECT_EQ(a.wlDischarge(1), 200.0f);
  EXPECT_EQ(a.wlValue(2), 12.5f);  // a head is not multiplied
  EXPECT_EQ(a.wlDischarge(3), 200.0f);
  EXPECT_EQ(a.wlTotalDischarge(4), 80.0f);

  std::int32_t layer, index, count, n;
  double x, y, r, q, h, t0, s;
  Codes label;
  index = 1;
  WlGetGiven(layer, index, x, y, r, q, label.c, count);
  EXPECT_EQ(q, 100.0);
  EXPECT_EQ(label.str(count), std::string(16, ' '));
  // The index is set again before each fetch because the call may overwrite it with the well's
  // position in its layer.
  index = 1;
  WlGetHead(layer, index, x, y, r, h, label.c, count);
  EXPECT_EQ(h, 12.5);
  index = 1;
  WlGetTransient(layer, index, x, y, r, q, t0, s, label.c, count);
  EXPECT_EQ(q, 100.0);
  EXPECT_EQ(t0, 3.5);
  EXPECT_EQ(s, 0.25);
  // The radius is held in single precision, and 0.2 has no exact binary form, so the expected
  // value needs the same rounding.
  EXPECT_EQ(r, static_cast<double>(0.2f));
  EXPECT_EQ(label.str(count), "[t]             ");
  index = 1;
  WlGetMulti(layer, n, index, x, y, r, q, label.c, count);
  EXPECT_EQ(q, 40.0);
  EXPECT_EQ(WlCountGiven(), 1);
  EXPECT_EQ(WlCountHead(), 1);
  EXPECT_EQ(WlCountTransient(), 1);
  EXPECT_EQ(WlCountMulti(), 1);
}

TEST(WellAccessors, TransientWellKeepsItsTheisCoefficientAndRestoresTheTime) {
  SetCurrentTime(9.0);
  SetCurrentTime(11.0);
  // Layer 1 by default: k = 1, H = 10, so c = S / (4 k b) = 0.2 / 40.
  WlAddTransient(1, 0.0, 0.0, 0.3, 50.0, 2.0, 0.2, Codes().c);
  EXPECT_DOUBLE_EQ(WellArrays.wlTheisCoef(1), 0.2 / 40.0);
  EXPECT_EQ(CurrentTime(), 11.0);
}

TEST(WellAccessors, FetchSearchesTheLayersInOrder) {
  AddGiven(1, 1.0, 1.0);
  AddGiven(2, 3.0, 1.0, "[third]");
  AddGiven(1, 2.0, 1.0);
  for (int i = 4; i <= 6; ++i) AddGiven(2, i, 1.0);
  // Layer 1 holds x = 1 and 2, layer 2 holds x = 3 to 6. Index 3 passes the two wells of layer 1
  // and lands on the first of layer 2, so it returns as layer 2, index 1, although that well was
  // added second.
  std::int32_t layer = 0, index = 3, count = 0;
  double x, y, r, q;
  Codes label;
  WlGetGiven(layer, index, x, y, r, q, label.c, count);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(label.str(count), "[third]         ");
  EXPECT_EQ(WlCountGiven(), 6);
}

TEST(WellAccessors, AFetchPastTheCountReturnsNothing) {
  AddGiven(1, 1.0, 1.0, "[a]");
  for (std::int32_t bad : {0, 2, -1}) {
    std::int32_t layer = 9, index = bad, count = 9;
    // Nonzero starting values make sure that the zeros checked below were written by the call.
    double x = 1, y = 1, r = 1, q = 1;
    Codes label("[junk]");
    WlGetGiven(layer, index, x, y, r, q, label.c, count);
    EXPECT_EQ(layer, 0) << bad;
    EXPECT_EQ(count, 0) << bad;
    EXPECT_EQ(q, 0.0) << bad;
    EXPECT_EQ(index, bad) << bad;
  }
  std::int32_t layer = 9, n = 9, index = 1, count = 9;
  double x, y, r, q;
  Codes label;
  // No multi-aquifer well is stored, so even index 1 is past the count; the given well does not
  // count here.
  WlGetMulti(layer, n, index, x, y, r, q, label.c, count);
  EXPECT_EQ(layer, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(count, 0);
}

TEST(WellAccessors, TheTableHoldsAtMost1500Entries) {
  for (int i = 1; i <= 1499; ++i) AddGiven(1, i, 1.0);
  // A three-layer well does not fit beside 1499 entries and is refused as a whole.
  WlAdd(1, 3, kWlMulti, 0.0, 0.0, 0.3, 1.0, Codes().c);
  EXPECT_EQ(WellArrays.wlCount, 1499);
  EXPECT_EQ(WlCountMulti(), 0);
  EXPECT_EQ(WellArrays.wlMultiEntryTotal, 0);
  AddGiven(1, 1500.0, 1.0);
  EXPECT_EQ(WellArrays.wlCount, 1500);
  // The limit holds for the whole table, so neither another layer nor another kind of well finds
  // room.
  AddGiven(2, 1501.0, 1.0);
  WlAddTransient(1, 0.0, 0.0, 0.3, 1.0, 0.0, 0.1, Codes().c);
  EXPECT_EQ(WellArrays.wlCount, 1500);
  EXPECT_EQ(WlCountGiven(), 1500);
  EXPECT_EQ(WlCountTransient(), 0);
}

// The default radius is valid, so a case that leaves it out is refused for its layer, count or
// kind alone.
struct RefusedCase {
  const char* name;
  std::int32_t layer, n, kind;
  double radius = 0.3;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class WlAddRefusedTest : public testing::TestWithParam<RefusedCase> {};

// Mended: a multi-aquifer well reaching past layer 6 (or screening no layer), or an unknown kind,
// stores nothing instead of writing past the per-layer lists; a steady well of radius 0 (infinite
// potential everywhere) is refused too.
TEST_P(WlAddRefusedTest, StoresNothing) {
  const RefusedCase& c = GetParam();
  WlAdd(c.layer, c.n, c.kind, 1.0, 1.0, c.radius, 10.0, Codes("[x]").c);
  EXPECT_EQ(WellArrays.wlCount, 0) << c.name;
  EXPECT_EQ(WellArrays.wlMultiEntryTotal, 0) << c.name;
  EXPECT_EQ(WlCountGiven() + WlCountHead() + WlCountTransient() + WlCountMulti(), 0) << c.name;
}

// The first case would end at layer 5 + 3 - 1 = 7. In the second, even a start brought down from 9
// to 6 would end at 7.
INSTANTIATE_TEST_SUITE_P(Cases, WlAddRefusedTest,
                         testing::Values(RefusedCase{"past_layer_6", 5, 3, kWlMulti},
                                         RefusedCase{"clamped_layer_past_6", 9, 2, kWlMulti},
                                         RefusedCase{"no_layers", 1, 0, kWlMulti},
                                         // layer + n - 1 would wrap past the largest int32
                                         RefusedCase{"largest_count_from_layer_2", 2, 2147483647, kWlMulti},
                                         RefusedCase{"unknown_kind", 1, 1, 3},
                                         RefusedCase{"zero_radius", 1, 1, kWlGiven, 0.0},
                                         RefusedCase{"negative_radius", 1, 1, kWlHead, -0.3},
                                         RefusedCase{"multi_zero_radius", 1, 2, kWlMulti, 0.0}),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// The accepted side of the limit: 4 + 3 - 1 = 6.
TEST(WellAccessors, AMultiAquiferWellMayReachLayer6) {
  WlAdd(4, 3, kWlMulti, 1.0, 1.0, 0.3, 10.0, Codes().c);
  EXPECT_EQ(WellArrays.wlCount, 3);
  EXPECT_EQ(WellArrays.wlMultiEntryCount(6), 1);
}

TEST(WellAccessors, ChangedFlagRecordsTheEntryCount) {
  WlSetChanged(kFalse);  // the model reset marks the family changed
  WlAdd(1, 2, kWlMulti, 0.0, 0.0, 0.3, 1.0, Codes().c);
  AddGiven(1, 1.0, 1.0);
  WlSetChanged(kTrue);
  EXPECT_TRUE(IsTrue(WlChanged()));
  WlSetChanged(kFalse);
  EXPECT_FALSE(IsTrue(WlChanged()));
  // Two entries of the two-layer well plus one given well make 3. The first WlSetChanged call ran
  // on an empty table, so the count was taken by a later one.
  EXPECT_EQ(WellArrays.wlChangedCount, 3);
}

// [SECTION] Unit well

struct UnitWellCase {
  const char* name;
  Cf z;
  double phi;
  double psi;
};

void PrintTo(const UnitWellCase& c, std::ostream* os) { *os << c.name; }

class WlInfluenceTest : public testing::TestWithParam<UnitWellCase> {};

// The expected values follow (1/2 pi) log(d / rw), with d the offset from the well: phi is ln(|d|
// / rw) / (2 pi), and psi is the angle of d as a fraction of a full turn.
TEST_P(WlInfluenceTest, PotentialOfAUnitWell) {
  const UnitWellCase& c = GetParam();
  // Well 1 at (2, -3) with radius 0.5.
  WlAdd(1, 1, kWlGiven, 2.0, -3.0, 0.5, 1.0, Codes().c);
  // The start value is not 0, so the cases that expect 0 fail if WlInfluence leaves omega unset or
  // adds to it.
  Cf omega(9.0f, 9.0f);
  WlInfluence(omega, c.z, 1);
  EXPECT_NEAR(omega.real(), c.phi, 1e-5) << c.name;
  EXPECT_NEAR(omega.imag(), c.psi, 1e-5) << c.name;
}

// phi at ten radii, |d| = 5 with rw = 0.5: ln(10) / (2 pi), about 0.3665.
const double kLn10 = std::log(10.0) / (2.0 * kPi);

// psi jumps from 0.5 to -0.5 across the negative x direction, and the axis itself takes 0.5. The
// single-precision screen case has an angle of about 0.0003, which would give psi near 4.8e-5,
// above the tolerance; it passes only if the screen returns 0 for both parts. At the centre the
// logarithm itself would be infinite.
INSTANTIATE_TEST_SUITE_P(
    Points, WlInfluenceTest,
    testing::Values(UnitWellCase{"ten_radii_positive_x", Cf(7.0f, -3.0f), kLn10, 0.0},
                    UnitWellCase{"ten_radii_negative_x", Cf(-3.0f, -3.0f), kLn10, 0.5},
                    UnitWellCase{"just_above_negative_x", Cf(-3.0f, -2.9999f), kLn10, 0.5},
                    UnitWellCase{"just_below_negative_x", Cf(-3.0f, -3.0001f), kLn10, -0.5},
                    UnitWellCase{"ten_radii_positive_y", Cf(2.0f, 2.0f), kLn10, 0.25},
                    UnitWellCase{"on_the_screen", Cf(2.5f, -3.0f), 0.0, 0.0},
                    // |d| = 0.5 + 2.25e-8 is 0.5 in single precision: on the screen.
                    UnitWellCase{"on_the_screen_in_single", Cf(2.5f, -2.99985f), 0.0, 0.0},
                    UnitWellCase{"inside", Cf(2.1f, -2.9f), 0.0, 0.0},
                    UnitWellCase{"centre", Cf(2.0f, -3.0f), 0.0, 0.0}),
    [](const testing::TestParamInfo<UnitWellCase>& i) { return std::string(i.param.name); });

}  // namespace well_test
}  // namespace engine
