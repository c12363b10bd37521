// Side table of the well area elements: per layer (group) the distinct sides of the element
// polygons, each with a global number, so that a side shared by two polygons carries one set of
// strength parameters.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] BnSideTable
//   [SECTION] Operations
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxSides = 5000;       // sides over all groups
inline constexpr std::int32_t kMaxSideGroups = 6;     // one group per layer
inline constexpr std::int32_t kResetSideGroups = 6;   // groups whose counts the polygon resets zero

namespace sidetable_msg {
inline constexpr const char* kTooManySides1 = "+++maximum number of sides ";  // + I6 (5000)
inline constexpr const char* kTooManySides2 = " exceeded in bn module+++";
}  // namespace sidetable_msg

// [SECTION] BnSideTable
struct BnSideTableData {
  std::int32_t sideGroupCount = 0;
  Table1<std::int32_t, kMaxSideGroups> groupSideCount{};
  std::int32_t sideTotal = 0;  // after an addition: the counts of groups 1..g summed
  Table1<std::complex<double>, kMaxSides> sideStart{};
  Table1<std::complex<double>, kMaxSides> sideEnd{};
  // Global number of side i of group g is sideNumber(i, g).
  Table2<std::int32_t, kMaxSides, kMaxSideGroups> sideNumber{};
};
// Tables and settings of aquifer/sidetable.cpp; lives for the process; filled by the well area
// element builder, counts zeroed by BnReset/BnClear.
extern BnSideTableData BnSideTable;

// [SECTION] Operations
// groups (at most 6) groups, all empty.
void BnSideReset(std::int32_t groups);
// Adds side z1-z2 to group g unless the group holds it already (same start and end exactly; the
// reversed side is another side): added TRUE and i its number in the group, or added FALSE and i
// the number of the side found. More than 5000 sides in all is a fatal stop.
void BnAddSide(std::complex<double> z1, std::complex<double> z2, Lf& added, std::int32_t& i, std::int32_t g);
// Side i of group g; a side the group does not hold reads as index 0, point 0, and is neither
// drawn nor written.
void BnSideStart(std::complex<double>& z, std::int32_t i, std::int32_t g);
void BnSideEnd(std::complex<double>& z, std::int32_t i, std::int32_t g);
std::int32_t BnSideIndex(std::int32_t i, std::int32_t g);
std::int32_t BnSideTotal();
void DrawBnSide(std::int32_t i, std::int32_t g);
// Layout record of side i of group g to the text file on the logical unit.
void WriteBnSide(std::int32_t i, std::int32_t g, std::int32_t unit);
// Zeroes the counts of the first six groups (the polygon store's resets).
void BnSideZeroGroups();

}  // namespace engine
