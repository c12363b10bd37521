// The auto-growing array: growth in whole steps, defaults in new slots, insertion, removal,
// copying, nested arrays and the handle.
#include "engine/curvilinear/infarray.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <complex>
#include <vector>

namespace infarray_test {

using aem::InfArray;
using aem::InfArrayPtr;

std::vector<int> Values(InfArray<int>& a) {
  std::vector<int> v;
  for (std::int32_t i = 0; i < a.m_count; ++i) v.push_back(a.At(i));
  return v;
}

InfArray<int> Make(const std::vector<int>& values) {
  InfArray<int> a(10, -1);
  for (int v : values) a.Add(v);
  return a;
}

TEST(InfArray, AccessGrowsInWholeStepsAndFillsDefaults) {
  InfArray<double> a;
  EXPECT_EQ(a.m_count, 0);
  EXPECT_EQ(a.At(0), 0.0);
  EXPECT_EQ(a.m_count, 1);
  EXPECT_EQ(a.m_capacity, 10);

  InfArray<double> b(10, 2.5);
  b.At(25);
  EXPECT_EQ(b.m_count, 26);
  EXPECT_EQ(b.m_capacity, 30);
  for (std::int32_t i = 0; i < 30; ++i) EXPECT_EQ(b.m_data[i], 2.5) << i;

  // A read enlarges as a write does; a read below the count changes nothing.
  InfArray<int> c = Make({1, 2, 3});
  c.At(2);
  EXPECT_EQ(c.m_count, 3);
  EXPECT_EQ(c.At(5), -1);
  EXPECT_EQ(c.m_count, 6);
}

TEST(InfArray, GrowingNeverLosesValues) {
  InfArray<std::complex<double>> a;
  for (std::int32_t i = 0; i < 5000; ++i) a.At(i) = {double(i), -double(i)};
  EXPECT_EQ(a.m_count, 5000);
  EXPECT_EQ(a.m_capacity, 5000);
  EXPECT_GE(a.BlockSize(), a.m_capacity);
  for (std::int32_t i = 0; i < 5000; ++i) ASSERT_EQ(a.At(i), std::complex<double>(i, -i)) << i;
  // Writing far beyond the end keeps the values before it and fills the gap with defaults.
  a.At(12345) = 7.0;
  EXPECT_EQ(a.m_capacity, 12350);
  EXPECT_EQ(a.At(4999), std::complex<double>(4999, -4999));
  EXPECT_EQ(a.At(6000), std::complex<double>(0, 0));
  EXPECT_EQ(a.At(12345), std::complex<double>(7, 0));
}

TEST(InfArray, AddOnAFullArrayGrowsByOneStep) {
  InfArray<int> a(4, 0);
  for (int i = 0; i < 4; ++i) a.Add(i);
  EXPECT_EQ(a.m_capacity, 4);
  a.Add(9);
  EXPECT_EQ(a.m_capacity, 8);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2, 3, 9}));
}

TEST(InfArray, InsertAndRemoveAt) {
  struct Case {
    std::vector<int> before;
    int index;
    std::vector<int> after;
  };
  const Case inserts[] = {
      {{1, 2}, 0, {7, 1, 2}},
      {{1}, 1, {1, 7}},
      {{1, 2}, 5, {1, 2, -1, -1, -1, 7}},
      {{}, 0, {7}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, {1, 2, 3, 7, 4, 5, 6, 7, 8, 9, 10}},  // full: grows first
  };
  for (const auto& c : inserts) {
    InfArray<int> a = Make(c.before);
    a.Insert(7, c.index);
    EXPECT_EQ(Values(a), c.after) << "insert at " << c.index;
  }
  const Case removals[] = {{{1, 2, 3}, 1, {1, 3}}, {{1, 2, 3}, 3, {1, 2, 3}}, {{1, 2, 3}, -1, {1, 2, 3}}};
  for (const auto& c : removals) {
    InfArray<int> a = Make(c.before);
    a.RemoveAt(c.index);
    EXPECT_EQ(Values(a), c.after) << "remove at " << c.index;
    EXPECT_EQ(a.m_data[a.m_count], -1);  // the vacated slot holds the default
  }
}

TEST(InfArray, AssignmentCopiesEveryAllocatedSlot) {
  InfArray<int> source(10, 4);
  for (int i = 0; i < 13; ++i) source.At(i) = 100 + i;
  InfArray<int> target;
  target = source;
  EXPECT_EQ(target.m_capacity, 20);
  EXPECT_EQ(target.m_count, 13);
  EXPECT_EQ(target.m_growBy, 10);
  EXPECT_EQ(target.m_default, 4);
  for (std::int32_t i = 0; i < 20; ++i) EXPECT_EQ(target.m_data[i], source.m_data[i]) << i;
  // The copy is independent of its source.
  target.At(0) = -5;
  EXPECT_EQ(source.At(0), 100);

  // A larger target keeps its block; its next enlargement still fills defaults.
  InfArray<int> big(10, 4);
  big.At(55) = 9;
  big = source;
  EXPECT_EQ(big.m_capacity, 20);
  EXPECT_EQ(big.m_count, 13);
  EXPECT_EQ(big.At(25), 4);
}

TEST(InfArray, NestedArraysAreIndependentCopies) {
  InfArray<InfArray<double>> a(10, InfArray<double>(10, 0.0));
  a.At(3).At(5) = 1.5;
  EXPECT_EQ(a.m_count, 4);
  EXPECT_EQ(a.At(3).At(5), 1.5);
  EXPECT_EQ(a.At(4).At(5), 0.0);
  EXPECT_EQ(a.m_default.m_count, 0);
  // Growing the outer array moves the inner ones without losing their values.
  a.At(47).At(2) = 2.0;
  EXPECT_EQ(a.At(3).At(5), 1.5);
  EXPECT_EQ(a.At(47).At(2), 2.0);
  InfArray<InfArray<double>> b;
  b = a;
  b.At(3).At(5) = 9.0;
  EXPECT_EQ(a.At(3).At(5), 1.5);
}

TEST(InfArray, HandleMakesItsArrayOnFirstAccess) {
  InfArray<InfArrayPtr<std::complex<double>>> a;
  EXPECT_TRUE(a.At(2).Empty());
  a.At(2).At(4) = {1, 2};
  EXPECT_FALSE(a.At(2).Empty());
  a.At(30);  // grows the outer array: the handle's array moves with it
  EXPECT_EQ(a.At(2).At(4), std::complex<double>(1, 2));
  EXPECT_EQ(a.At(2).Get().m_growBy, 10);
}

TEST(InfArray, NegativeIndexTouchesNothing) {
  InfArray<int> a = Make({1, 2});
  a.At(-1) = 99;
  EXPECT_EQ(a.m_default, -1);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2}));
  EXPECT_EQ(a.EnsureIndex(-3), 0);
}

TEST(InfArray, AnEnlargementThatCannotBeHadEndsInTheFatalStop) {
  struct Huge {
    char bytes[1 << 20];
  };
  EXPECT_EXIT(
      {
        dup2(2, 1);
        InfArray<Huge> a(1 << 30, Huge{});
        a.At(0);
      },
      testing::ExitedWithCode(1), "No memory available to complete action.");
}

}  // namespace infarray_test
