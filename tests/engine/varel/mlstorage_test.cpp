// The varel storage object, the tables' range test and derived counts, and the unit coefficient
// arrays.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <vector>

#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/varel/varelinternal.hpp"
#include "tests/engine/varel/support.hpp"

namespace engine {
namespace mlstorage_test {

using varel_testing::Cd;
using varel_testing::VarelTest;

using MlStorage = VarelTest;

// A read past the end also grows the array: reading index 7 leaves a count of 8 and a capacity of
// 10. Writing index 25 then needs 26 entries and takes the capacity to 30. Indices start at 0, and
// entries never written read as zero.
TEST_F(MlStorage, ReadsGrowInWholeStepsAndGiveZero) {
  EXPECT_EQ(EMLGETGIVENSTRENGTH(7), 0.0);
  EXPECT_EQ(aem::g_mlStorage->m_givenStrength.m_count, 8);
  EXPECT_EQ(aem::g_mlStorage->m_givenStrength.m_capacity, 10);
  EXPECT_EQ(EMLPUT14(25, 3.5), 1);
  EXPECT_EQ(aem::g_mlStorage->m_14.m_capacity, 30);
  for (std::int32_t i = 0; i < 25; ++i) EXPECT_EQ(EMLGET14(i), 0.0) << i;
  EXPECT_EQ(EMLGET14(25), 3.5);
}

// The write with selector 5 lands on the value selector 2 stored, so 20 becomes 50, while selector
// 1 keeps its own 10. The accessor MlResistance must follow the same rule, here with selector 0.
TEST_F(MlStorage, PairMembersSelectTheFirstArrayOnlyForOne) {
  EMLPUTRESISTANCE(3, 1, 10.0);
  EMLPUTRESISTANCE(3, 2, 20.0);
  EMLPUTRESISTANCE(3, 5, 50.0);  // any selector but 1 is the second array
  EXPECT_EQ(EMLGETRESISTANCE(3, 1), 10.0);
  EXPECT_EQ(EMLGETRESISTANCE(3, 2), 50.0);
  EXPECT_EQ(MlResistance(3, 0), 50.0);
}

TEST_F(MlStorage, NestedMembersKeepOneSeriesPerSide) {
  Cd v(1.0, 1.0);
  // v starts nonzero so that the zero is seen to come from the read, which also creates the series
  // of side 9.
  EMLGET30(v, 4, 9);  // a side never set up
  EXPECT_EQ(v, Cd(0.0, 0.0));
  EXPECT_FALSE(aem::g_mlStorage->m_30.m_data[9].Empty());
  // The same term number on neighbouring sides must not share storage.
  EMLPUT30(2, 9, Cd(2.0, -1.0));
  EMLPUT30(2, 10, Cd(7.0, 0.0));
  EMLGET30(v, 2, 9);
  EXPECT_EQ(v, Cd(2.0, -1.0));
  EMLGET30(v, 2, 10);
  EXPECT_EQ(v, Cd(7.0, 0.0));
}

TEST_F(MlStorage, SeriesEvaluatorsMatchTheKernelsOnTheStoredTerms) {
  const std::vector<Cd> c = {Cd(1, 0), Cd(0.5, -0.25), Cd(-2, 1), Cd(0.125, 0.5)};
  for (std::int32_t t = 1; t <= 4; ++t) {
    // Stored from term 3 on, so the evaluator has to honour its start term; series 45 below starts
    // at term 1.
    EMLPUT30(t + 2, 6, c[t - 1]);  // terms 3..6
    EMLPUT45(t, 2, c[t - 1]);
  }
  const Cd z(0.3, 0.7);
  Cd got, want;
  EMLEVAL30B(got, 4, 3, 6, z);
  HornerCD(want, 4, c.data(), z);
  // Exact equality: the evaluator must do the same arithmetic as the kernel, not merely come
  // close.
  EXPECT_EQ(got, want);
  EXPECT_NEAR(std::abs(want - (c[0] + z * (c[1] + z * (c[2] + z * c[3])))), 0.0, 1e-14);
  EMLEVAL45A(got, 4, 1, 2, z);
  LaurentCDeriv(want, 4, c.data(), z);
  EXPECT_EQ(got, want);
  // Derivative of sum c_k z^-k against a central difference.
  const auto laurent = [&](Cd x) {
    Cd s = 0.0;
    for (int k = 1; k <= 4; ++k) s += c[k - 1] / std::pow(x, k);
    return s;
  };
  const double h = 1e-6;
  EXPECT_NEAR(std::abs(got - (laurent(z + h) - laurent(z - h)) / (2 * h)), 0.0, 1e-6);
  // Terms beyond those stored read as zero: a longer run gives the same value.
  EMLEVAL30B(got, 6, 3, 6, z);
  HornerCD(want, 4, c.data(), z);
  EXPECT_EQ(got, want);
}

// Stored terms count from 1, so term t holds the coefficient of x^(t-1), while c[k] holds that of
// x^k. The logarithm is x/2 - x^2/8 + x^3/24, read back from terms 2 to 4 of member 37.
TEST_F(MlStorage, PowerAndLogSeriesRunOnTheScratchMembers) {
  // (1 + x)^(1/2) and log(1 + x/2).
  EMLPUT35(1, 1.0);
  EMLPUT35(2, 1.0);
  std::vector<double> c(4);
  EMLEVAL35C(0.5, 4, 2, c.data());
  EXPECT_NEAR(c[0], 1.0, 1e-15);
  EXPECT_NEAR(c[1], 0.5, 1e-15);
  EXPECT_NEAR(c[2], -0.125, 1e-15);
  EXPECT_NEAR(c[3], 0.0625, 1e-15);
  EMLPUT36(1, 1.0);
  EMLPUT36(2, 0.5);
  EMLEVAL36D(4);
  EXPECT_NEAR(EMLGET37(2), 0.5, 1e-15);
  EXPECT_NEAR(EMLGET37(3), -0.125, 1e-15);
  EXPECT_NEAR(EMLGET37(4), 0.125 / 3.0, 1e-15);
}

// The three terms stored for side 4 in member 44 become eight coefficients in member 45 of the
// same side, equal to those the kernel gives when called directly.
TEST_F(MlStorage, FarFieldCoefficientsGoToTheSidesSeries) {
  const std::vector<Cd> s = {Cd(1, 0), Cd(0.5, 0), Cd(0.25, 0)};
  for (std::int32_t t = 1; t <= 3; ++t) EMLPUT44(t, 4, s[t - 1]);
  std::vector<Cd> work(8), want(8), work2(8);
  const Cd x(0, 0), f(1, 0), zc(0, 0), z1(-1, 0), z2(1, 0);
  EMLEVALPHREATIC(1, 4, 8, 3, x, f, zc, z1, z2, 1.0, work.data());
  LineFarFieldCoefs(8, 3, s.data(), x, f, zc, z1, z2, want.data(), 1.0, work2.data());
  for (std::int32_t t = 1; t <= 8; ++t) {
    Cd v;
    EMLGET45(v, t, 4);
    EXPECT_EQ(v, want[t - 1]) << t;
  }
}

using VarelTables = VarelTest;

TEST_F(VarelTables, RangeTestStoresUpTo32767) {
  EXPECT_EQ(SetJmlcont(1, 32767), kTrue);
  EXPECT_EQ(GetJmlcont(1), 32767);
  // Each fatal stop runs in a child process, so the failing call leaves the tables of this test as
  // they were.
  EXPECT_FATAL_STOP(SetJmlcont(1, 32768), "Maximum size for variable \"jmlcont\" exceeded");
  EXPECT_FATAL_STOP(SetJmlpaptr(1, 40000, 1), "Maximum size for variable \"jmlpaptr\" exceeded");
  EXPECT_FATAL_STOP(CheckJmllayer(1, 99999), "\"jmllayer\"");
}

TEST_F(VarelTables, ParametersOfAContour) {
  struct Case {
    std::int32_t points, extra;
    Lf pare;
    std::int32_t want;
  };
  // One point gives one equation whatever the other settings. Three points without an extra give
  // 4; four points with one extra give 4, or 5 once the flag is set.
  for (const Case c : {Case{1, 0, kFalse, 1}, Case{1, 1, kTrue, 1}, Case{4, 1, kFalse, 4}, Case{4, 1, kTrue, 5},
                       Case{3, 0, kFalse, 4}}) {
    MlSetContourPointCount(2, c.points);
    MlSetContourExtraCount(2, c.extra);
    MlSetParEstPolygon(2, c.pare);
    EXPECT_EQ(MlNumEquations(2), c.want) << c.points << " " << c.extra;
  }
}

// Two contours of 4 and 5 sides holding 2 and 1 varels, numbered as the set-up numbers them.
void TwoContours() {
  // The contours point to polygons 1 and 2, so the store must be empty on entry, as the fixture's
  // reset leaves it.
  varel_testing::Square(0, 0, 10);
  polytest_support::Store({Cd(20, 0), Cd(30, 0), Cd(32, 5), Cd(25, 10), Cd(20, 5)});
  MlSetNumContours(2);
  SetJmlbnptrcont(1, 1);
  SetJmlbnptrcont(2, 2);
  MlSetContourPointCount(1, 2);
  MlSetContourPointCount(2, 1);
  MlSetContourSideCount(1, 4);
  MlSetContourSideCount(2, 5);
  // Running totals over the contours: 2 varels times 4 sides is 8, plus 1 times 5 is 13.
  MlSetSumOfVarelSides(1, 8);
  MlSetSumOfVarelSides(2, 13);
}

TEST_F(VarelTables, VarelSidesOfTheSecondElement) {
  TwoContours();
  // Sides run varel by varel within a contour: (2 - 1) * 4 + 1 = 5. Contour 2 starts after the 8
  // of contour 1, so its side 5 is 13.
  EXPECT_EQ(MlVarelSideIndex(2, 1, 1), 5);
  EXPECT_EQ(MlVarelSideIndex(2, 4, 1), 8);
  EXPECT_EQ(MlVarelSideIndex(1, 5, 2), 13);
}

using UnitArrays = VarelTest;

TEST_F(UnitArrays, SizedForTheVarelSidesOfAllContours) {
  TwoContours();
  std::int32_t status = -1;
  MlApproxAllocate(status);
  EXPECT_EQ(status, 0);
  // The 13 varel sides take 11, 10 and 50 coefficients each in the three arrays.
  EXPECT_EQ(VarelApproxArrays.unit1.size(), 143u);
  EXPECT_EQ(VarelApproxArrays.unit2.size(), 130u);
  EXPECT_EQ(VarelApproxArrays.unit3.size(), 650u);
  EXPECT_TRUE(IsTrue(VarelApproxArrays.allocated));
  // Again: released and made anew.
  MlApproxAllocate(status);
  EXPECT_EQ(VarelApproxArrays.unit1.size(), 143u);
}

TEST_F(UnitArrays, StoreSetsRealPartsThenAddsImaginaryParts) {
  TwoContours();
  std::int32_t status = 0;
  MlApproxAllocate(status);
  const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // Varel 2, side 3 of contour 1 is 4 + 3 = 7, so its block starts at offset 6 * 11 = 66 and ends
  // at 77, the count in use. The real pass comes first because it sets the values the imaginary
  // pass adds to.
  MlApproxStoreBlock(1, 2, 3, 1, v.data(), 11, 1);  // varel side 7
  MlApproxStoreBlock(1, 2, 3, 1, v.data(), 11, 2);
  for (std::int32_t t = 1; t <= 11; ++t) EXPECT_EQ(VarelApproxArrays.unit1[6 * 11 + t - 1], Cd(t, t));
  EXPECT_EQ(VarelApproxArrays.inUse(1), 77);
  MlApproxStoreBlock(3, 1, 5, 2, v.data(), 0, 1);  // side 13: nothing written
  // With no coefficients the count in use is just the 12 blocks of 50 before side 13.
  EXPECT_EQ(VarelApproxArrays.inUse(3), 600);
  // The gather copies every side of varel 2 of contour 1 side after side.
  MlApproxGather(2, 1);
  // The copy counts from 1 and starts at the varel's own first side, so side 3 begins at 23; side
  // 1 was never stored and stays zero.
  EXPECT_EQ(VarelApproxArrays.copy1(2 * 11 + 1), Cd(1, 1));
  EXPECT_EQ(VarelApproxArrays.copy1(2 * 11 + 11), Cd(11, 11));
  EXPECT_EQ(VarelApproxArrays.copy1(1), Cd(0, 0));
}

}  // namespace mlstorage_test
}  // namespace engine
