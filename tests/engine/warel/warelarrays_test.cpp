// Warel side coefficient arrays: layout, accumulation, the current element, and the transfer to
// and from the solution file through in-memory block movers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/aquifer/sidetable.hpp"
#include "engine/warel/warel.hpp"
#include "host/host.hpp"
#include "tests/support/fixtures.hpp"

namespace warelarrays_test {

using engine::WarelArrays;
using engine::WarelElement;
using C = std::complex<double>;

// A byte stream standing in for the record layer.
std::vector<unsigned char> gStream;
std::size_t gRead = 0;

void Move(void* items, std::int32_t n, std::int32_t size, std::int32_t mode, std::int32_t& status) {
  if (status != 0 || n <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(n) * size;
  if (mode == 41) {
    const auto* p = static_cast<const unsigned char*>(items);
    gStream.insert(gStream.end(), p, p + bytes);
  } else {
    if (gRead + bytes > gStream.size()) {
      status = -1;
      return;
    }
    std::memcpy(items, gStream.data() + gRead, bytes);
    gRead += bytes;
  }
}
void Move16(void* a, std::int32_t n, std::int32_t, std::int32_t mode, std::int32_t& st) { Move(a, n, 16, mode, st); }
void Move8(void* a, std::int32_t n, std::int32_t, std::int32_t mode, std::int32_t& st) { Move(a, n, 8, mode, st); }
void Move4(void* a, std::int32_t n, std::int32_t, std::int32_t mode, std::int32_t& st) { Move(a, n, 4, mode, st); }

// The side table with the given number of sides, all in group 1.
void SetSides(std::int32_t sides) {
  engine::BnSideTable.sideGroupCount = 1;
  engine::BnSideTable.groupSideCount(1) = sides;
}

void Sized(std::int32_t sides, std::int32_t p = 10, std::int32_t f = 15) {
  testing_support::OpenConsoleUnits();
  SetSides(sides);
  engine::WarelData.order = p;
  engine::WarelData.farTerms = f;
  engine::WarelRecordMovers = {Move16, Move8, Move4};
  gStream.clear();
  gRead = 0;
}

TEST(WarelArraysTest, LayoutAccumulationAndTheCurrentElement) {
  Sized(4);
  std::int32_t status = -5;
  engine::WarelAlloc(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(WarelArrays.nearSeries.size(), 44u);
  EXPECT_EQ(WarelArrays.near2Series.size(), 40u);
  EXPECT_EQ(WarelArrays.farSeries.size(), 60u);
  // Side 3 occupies entries 23..33, 21..30 and 31..45.
  EXPECT_EQ(engine::WaOffsetA(3), 23);
  EXPECT_EQ(engine::WaOffsetB(3), 21);
  EXPECT_EQ(engine::WaFarIndex(3), 31);
  std::vector<double> v(15);
  for (int j = 0; j < 15; ++j) v[j] = j + 1.0;
  engine::WarelAccumulate(1, 3, v.data(), 11, 1, engine::kTrue);
  engine::WarelAccumulate(1, 3, v.data(), 11, 0, engine::kFalse);
  engine::WarelAccumulate(3, 3, v.data(), 15, 0, engine::kTrue);
  EXPECT_EQ(WarelArrays.nearSeries[22], C(1, -1));
  EXPECT_EQ(WarelArrays.nearSeries[32], C(11, -11));
  EXPECT_EQ(WarelArrays.nearSeries[33], C(0, 0));
  EXPECT_EQ(WarelArrays.farSeries[44], C(0, 15));
  engine::WarelGetElement(3);
  EXPECT_EQ(WarelElement.currentNear(1), C(1, -1));
  EXPECT_EQ(WarelElement.currentNear(11), C(11, -11));
  EXPECT_EQ(WarelElement.currentFar(15), C(0, 15));
  // Adding and then subtracting the same values leaves the entries unchanged.
  engine::WarelAccumulate(3, 3, v.data(), 15, 0, engine::kFalse);
  EXPECT_EQ(WarelArrays.farSeries[44], C(0, 0));
  // A side beyond the arrays reads as zero and accumulates nothing.
  engine::WarelAccumulate(1, 9, v.data(), 11, 1, engine::kTrue);
  engine::WarelGetElement(9);
  EXPECT_EQ(WarelElement.currentNear(1), C(0, 0));
  EXPECT_EQ(WarelElement.currentStartFlag, engine::kFalse);
}

TEST(WarelArraysTest, PieceEndsSetTheFlags) {
  Sized(2);
  std::int32_t status = 0;
  engine::WarelAlloc(status);
  engine::WarelData.pieceCount = 2;
  engine::WarelData.currentPiece = 2;
  engine::WarelData.pieceStart(2) = -1.0;
  engine::WarelData.pieceEnd(2) = 1.0;
  // The last piece always marks the end; a piece from -1 marks no start.
  engine::WarelAccumulate(4, 1, nullptr, 0, 1, engine::kTrue);
  EXPECT_EQ(WarelArrays.endFlag[0], engine::kTrue);
  EXPECT_EQ(WarelArrays.startFlag[0], engine::kFalse);
  engine::WarelData.currentPiece = 1;
  engine::WarelData.pieceStart(1) = -0.5;
  engine::WarelData.pieceEnd(1) = 1.0;
  engine::WarelAccumulate(4, 2, nullptr, 0, 1, engine::kTrue);
  EXPECT_EQ(WarelArrays.startFlag[1], engine::kTrue);
  EXPECT_EQ(WarelArrays.endFlag[1], engine::kFalse);
}

TEST(WarelArraysTest, SolutionFileRoundTrip) {
  Sized(3, 4, 6);
  std::int32_t status = 0;
  engine::WarelAlloc(status);
  for (std::size_t e = 0; e < WarelArrays.nearSeries.size(); ++e) WarelArrays.nearSeries[e] = C(e, -2.0 * e);
  for (std::size_t e = 0; e < WarelArrays.farSeries.size(); ++e) WarelArrays.farSeries[e] = C(0.5 * e, 1);
  WarelArrays.startValue[2] = 7.5;
  WarelArrays.endFlag[1] = engine::kTrue;
  const auto nearSaved = WarelArrays.nearSeries;
  const auto farSaved = WarelArrays.farSeries;
  engine::WarelArraysIO(12, 41, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(gStream.size(), (15u + 12u + 18u) * 16u + 2u * 3u * 8u + 2u * 3u * 4u);
  engine::WarelFree(status);
  engine::WarelArraysIO(12, 73, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(gRead, gStream.size());
  EXPECT_EQ(WarelArrays.nearSeries, nearSaved);
  EXPECT_EQ(WarelArrays.farSeries, farSaved);
  EXPECT_EQ(WarelArrays.startValue[2], 7.5);
  EXPECT_EQ(WarelArrays.endFlag[1], engine::kTrue);
}

TEST(WarelArraysTest, WritingReleasedOrStaleArraysKeepsTheFileInStep) {
  // Released arrays, or arrays of an earlier side count or order, write zeros of the current
  // lengths, so the reader's lengths match and the records after them stay in place.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    Sized(5, 10, 15);
    std::int32_t status = 0;
    engine::WarelAlloc(status);
    WarelArrays.nearSeries[0] = C(3, 3);
    if (variant == 0) engine::WarelFree(status);
    if (variant == 1) SetSides(7);
    if (variant == 2) engine::WarelData.order = 12;
    const std::int32_t n = engine::BnSideTotal();
    const std::int32_t p = engine::WarelData.order;
    engine::WarelArraysIO(12, 41, status);
    ASSERT_EQ(status, 0);
    const std::size_t expected = static_cast<std::size_t>(n * (p + 1) + n * p + n * 15) * 16u + n * 2u * 8u + n * 2u * 4u;
    EXPECT_EQ(gStream.size(), expected);
    for (unsigned char b : gStream) ASSERT_EQ(b, 0);
    engine::WarelArraysIO(12, 73, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gRead, expected);
  }
}

TEST(WarelArraysTest, EmptyAndRefusedSizes) {
  Sized(0);
  std::int32_t status = 0;
  engine::WarelAlloc(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(WarelArrays.allocated, engine::kTrue);
  EXPECT_TRUE(WarelArrays.nearSeries.empty());
  engine::WarelArraysIO(12, 41, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(gStream.empty());
  // An order beyond the current element's room allocates nothing and says why.
  host::Host().errorLines.clear();
  Sized(3, 26, 15);
  engine::WarelAlloc(status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(WarelArrays.allocated, engine::kFalse);
  ASSERT_FALSE(host::Host().errorLines.empty());
  EXPECT_NE(host::Host().errorLines.back().find("WAREL ORDER ABOVE 25"), std::string::npos);
  // Without record movers nothing is transferred and the failure is reported.
  Sized(3);
  engine::WarelRecordMovers = {};
  status = 0;
  engine::WarelArraysIO(12, 41, status);
  EXPECT_NE(status, 0);
}

}  // namespace warelarrays_test
