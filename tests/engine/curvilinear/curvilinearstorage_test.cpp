// The curvilinear storage object: every accessor stores and reads back, generated from the member
// tables; defaults, growth and the pair selectors.
#include "engine/curvilinear/curvilinearstorage.hpp"

#include <gtest/gtest.h>

#include <complex>
#include <string>

namespace curvilinearstorage_test {

using Cd = std::complex<double>;

// Checks the global curvilinear storage object through its ECUPUT and ECUGET functions, with a
// fresh object built around each test. The first test writes one macro per accessor signature and
// lets the member tables expand it for each member, with a running seed giving each a different
// value, so an accessor wired to another member's array shows up. The second test looks behind the
// accessors at counts, capacities and the chosen array.
class CuStorageTest : public testing::Test {
 protected:
  // A storage object of its own: the one of the session keeps what earlier tests stored.
  void SetUp() override {
    // After an earlier test's TearDown there is no object left, so this delete must also work when
    // nothing exists.
    aem::DeleteCuStorage();
    // A fatal failure here makes gtest skip the test body, which would otherwise dereference a
    // missing object.
    ASSERT_TRUE(aem::CreateCuStorage());
  }
  void TearDown() override { aem::DeleteCuStorage(); }
};

TEST_F(CuStorageTest, EveryAccessorRoundTripsAndNeverStoredReadsZero) {
  // The neighbours i + 1 = 8, k - 1 = 2 and k + 1 = 4 stay valid indices; five is a selector
  // outside the pair 1 and 2.
  const std::int32_t i = 7, k = 3, one = 1, two = 2, five = 5;
  // Starts at 1 so that no stored value can pass for the default 0.
  double seed = 1.0;
  // Each member: a value stored under its indices reads back; other indices (another element,
  // the other selector) still read 0.
#define ROUND_REAL(m, N, n, l)                          \
  {                                                     \
    const double v = seed++;                            \
    EXPECT_EQ(ECUPUT##N(i, v), 1) << #N;                \
    EXPECT_EQ(ECUGET##N(i), v) << #N;                   \
    EXPECT_EQ(ECUGET##N(i + 1), 0.0) << #N;             \
  }
// Starting out at (9, 9) exposes a getter that writes nothing, and the opposite signs expose
// swapped parts.
#define ROUND_COMPLEX(m, N, n, l)                       \
  {                                                     \
    const Cd v(seed, -seed);                            \
    ++seed;                          \
    Cd out(9, 9);                                       \
    EXPECT_EQ(ECUPUT##N(i, v), 1) << #N;                \
    ECUGET##N(out, i);                                  \
    EXPECT_EQ(out, v) << #N;                            \
    ECUGET##N(out, i + 1);                              \
    EXPECT_EQ(out, Cd(0, 0)) << #N;                     \
  }
// The order matters: selector 2 must read 0 before the store through 5, which lands in the same
// second array and is then read back through 2.
#define ROUND_K_FIRST(m, N, n, l)                       \
  {                                                     \
    const double v = seed++;                            \
    EXPECT_EQ(ECUPUT##N(one, i, v), 1) << #N;           \
    EXPECT_EQ(ECUGET##N(one, i), v) << #N;              \
    EXPECT_EQ(ECUGET##N(two, i), 0.0) << #N;            \
    EXPECT_EQ(ECUPUT##N(five, i, v + 0.5), 1) << #N;    \
    EXPECT_EQ(ECUGET##N(two, i), v + 0.5) << #N;        \
  }
#define ROUND_K_SECOND(m, N, n, l)                      \
  {                                                     \
    const double v = seed++;                            \
    EXPECT_EQ(ECUPUT##N(i, one, v), 1) << #N;           \
    EXPECT_EQ(ECUGET##N(i, one), v) << #N;              \
    EXPECT_EQ(ECUGET##N(i, two), 0.0) << #N;            \
    EXPECT_EQ(ECUPUT##N(i, five, v + 0.5), 1) << #N;    \
    EXPECT_EQ(ECUGET##N(i, two), v + 0.5) << #N;        \
  }
// Storing in row 3 must leave row 2, which was passed over, reading as zeros.
#define ROUND_NESTED(m, N, n, l)                        \
  {                                                     \
    const double v = seed++;                            \
    EXPECT_EQ(ECUPUT##N(k, i, v), 1) << #N;             \
    EXPECT_EQ(ECUGET##N(k, i), v) << #N;                \
    EXPECT_EQ(ECUGET##N(k - 1, i), 0.0) << #N;          \
  }
#define ROUND_NESTED_PAIR_REAL(m, N, n, l)              \
  {                                                     \
    const double v = seed++;                            \
    EXPECT_EQ(ECUPUT##N(k, one, i, v), 1) << #N;        \
    EXPECT_EQ(ECUGET##N(k, one, i), v) << #N;           \
    EXPECT_EQ(ECUGET##N(k, two, i), 0.0) << #N;         \
    EXPECT_EQ(ECUGET##N(k + 1, one, i), 0.0) << #N;     \
    EXPECT_EQ(ECUPUT##N(k, five, i, v + 0.5), 1) << #N; \
    EXPECT_EQ(ECUGET##N(k, two, i), v + 0.5) << #N;     \
  }
#define ROUND_NESTED_PAIR_COMPLEX(m, N, n, l)           \
  {                                                     \
    const Cd v(seed, seed + 0.5);                      \
    ++seed;                           \
    Cd out;                                             \
    EXPECT_EQ(ECUPUT##N(k, one, i, v), 1) << #N;        \
    ECUGET##N(out, k, one, i);                          \
    EXPECT_EQ(out, v) << #N;                            \
    ECUGET##N(out, k, two, i);                          \
    EXPECT_EQ(out, Cd(0, 0)) << #N;                     \
  }
  // Each expansion advances seed once, so 37 members take it from 1 to 38; a member added to a
  // table changes that expected total.
  NURVA_CU_FLAT_REAL(ROUND_REAL)
  NURVA_CU_FLAT_COMPLEX(ROUND_COMPLEX)
  NURVA_CU_PAIR_K_FIRST(ROUND_K_FIRST)
  NURVA_CU_PAIR_K_SECOND(ROUND_K_SECOND)
  NURVA_CU_NESTED(ROUND_NESTED)
  NURVA_CU_NESTED_PAIR_REAL(ROUND_NESTED_PAIR_REAL)
  NURVA_CU_NESTED_PAIR_COMPLEX(ROUND_NESTED_PAIR_COMPLEX)
  // 21 + 6 + 1 + 2 + 1 + 2 + 4 members.
  EXPECT_EQ(seed, 38.0);
}

TEST_F(CuStorageTest, ReadsGrowTheArraysAsStoresDo) {
  aem::CUStorage_c& s = *aem::g_cuStorage;
  const std::int32_t seven = 7, twelve = 12;
  // Indices start at 0, so a store at 7 makes the count 8.
  ECUPUTNODE(seven, Cd(1, 2));
  EXPECT_EQ(s.m_node.m_count, 8);
  EXPECT_EQ(s.m_node.m_capacity, 10);
  Cd z;
  // Reading index 12 extends the count to 13, past the capacity of 10; the value at 7 must survive
  // that growth.
  ECUGETNODE(z, twelve);
  EXPECT_EQ(s.m_node.m_count, 13);
  EXPECT_EQ(s.m_node.m_capacity, 20);
  EXPECT_EQ(s.m_node.At(7), Cd(1, 2));

  const std::int32_t three = 3, two = 2, five = 5;
  ECUPUTCOEF(three, five, 4.5);
  EXPECT_EQ(ECUGETCOEF(three, five), 4.5);
  EXPECT_EQ(ECUGETCOEF(two, five), 0.0);
  // Counts rows, not entries: highest row 3 plus one.
  EXPECT_EQ(s.m_coef.m_count, 4);
  // Strength: k = 1 and k = 2 (and 3, the second array like 2) are 0 on a fresh object.
  for (std::int32_t kk : {1, 2, 3}) EXPECT_EQ(ECUGETSTRENGTH(kk, twelve), 0.0);
  // Geometry series: set 0 or 5 addresses the second array.
  const std::int32_t one = 1, zero = 0;
  ECUPUTGEOMREAL1(two, one, five, 1.0);
  // Same row and element as the store above, so the 1.0 in the first array must remain untouched.
  ECUPUTGEOMREAL1(two, zero, five, 2.0);
  EXPECT_EQ(ECUGETGEOMREAL1(two, one, five), 1.0);
  EXPECT_EQ(ECUGETGEOMREAL1(two, five, five), 2.0);
  EXPECT_EQ(s.m_geomReal1.second.At(2).At(5), 2.0);
}

#undef ROUND_REAL
#undef ROUND_COMPLEX
#undef ROUND_K_FIRST
#undef ROUND_K_SECOND
#undef ROUND_NESTED
#undef ROUND_NESTED_PAIR_REAL
#undef ROUND_NESTED_PAIR_COMPLEX

}  // namespace curvilinearstorage_test
