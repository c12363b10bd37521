// Side table of the well area elements.
#include "engine/aquifer/sidetable.hpp"

#include <string>

#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

// Keeps the sides of all groups in shared coordinate arrays, reached in two steps: sideNumber
// turns an index within a group into a global number, and that number selects the end points.
// BnAddSide fills the table; fetching, drawing and writing go through BnSideIndex, where 0 means
// no such side. Groups must be filled in rising order, since a new number counts only the groups
// up to its own.
BnSideTableData BnSideTable;

namespace {

// Clamps to 1..kMaxSideGroups, so 0 lands in group 1 and 9 in group 6.
std::int32_t GroupOf(std::int32_t g) { return g < 1 ? 1 : (g > kMaxSideGroups ? kMaxSideGroups : g); }

std::string PointLine(const std::complex<double>& z) {
  return LayoutPositionXY(z);
}

}  // namespace

void BnSideReset(std::int32_t groups) {
  BnSideTableData& t = BnSideTable;
  t.sideGroupCount = groups < 0 ? 0 : (groups > kMaxSideGroups ? kMaxSideGroups : groups);
  for (std::int32_t g = 1; g <= t.sideGroupCount; ++g) t.groupSideCount(g) = 0;
}

void BnAddSide(std::complex<double> z1, std::complex<double> z2, Lf& added, std::int32_t& i, std::int32_t g) {
  BnSideTableData& t = BnSideTable;
  g = GroupOf(g);
  // The output i is the loop counter itself, so a match returns with i already at the side found.
  for (i = 1; i <= t.groupSideCount(g); ++i) {
    const std::int32_t k = t.sideNumber(i, g);
    if (t.sideStart(k) == z1 && t.sideEnd(k) == z2) {
      added = kFalse;
      return;
    }
  }
  added = kTrue;
  // With counts 3 and 2, a new side of group 2 gets global number 6. The limit is tested before
  // the table changes, and side 5000 still fits.
  std::int32_t total = 0;
  for (std::int32_t h = 1; h <= g; ++h) total += t.groupSideCount(h);
  if (total + 1 > kMaxSides) {
    FatalStop(sidetable_msg::kTooManySides1 + FmtI(kMaxSides, 6) + sidetable_msg::kTooManySides2);
  }
  t.groupSideCount(g) += 1;
  t.sideTotal = total + 1;
  i = t.groupSideCount(g);
  t.sideNumber(i, g) = t.sideTotal;
  t.sideStart(t.sideTotal) = z1;
  t.sideEnd(t.sideTotal) = z2;
}

void BnSideStart(std::complex<double>& z, std::int32_t i, std::int32_t g) {
  const std::int32_t k = BnSideIndex(i, g);
  z = k >= 1 ? BnSideTable.sideStart(k) : std::complex<double>(0.0, 0.0);
}

void BnSideEnd(std::complex<double>& z, std::int32_t i, std::int32_t g) {
  const std::int32_t k = BnSideIndex(i, g);
  z = k >= 1 ? BnSideTable.sideEnd(k) : std::complex<double>(0.0, 0.0);
}

std::int32_t BnSideIndex(std::int32_t i, std::int32_t g) {
  g = GroupOf(g);
  return i >= 1 && i <= BnSideTable.groupSideCount(g) ? BnSideTable.sideNumber(i, g) : 0;
}

std::int32_t BnSideTotal() {
  std::int32_t total = 0;
  // Counts afresh, because sideTotal covers only the groups up to the one last added to.
  for (std::int32_t g = 1; g <= BnSideTable.sideGroupCount; ++g) total += BnSideTable.groupSideCount(g);
  return total;
}

void DrawBnSide(std::int32_t i, std::int32_t g) {
  const std::int32_t k = BnSideIndex(i, g);
  if (k < 1) return;
  PlotPen(Narrow(BnSideTable.sideStart(k)), 0);
  PlotPen(Narrow(BnSideTable.sideEnd(k)), 1);
}

void WriteBnSide(std::int32_t i, std::int32_t g, std::int32_t unit) {
  const std::int32_t k = BnSideIndex(i, g);
  if (k < 1) return;
  WriteUnitRecord(unit, "\"side\" \"\" " + FmtI(2, 8));
  WriteUnitRecord(unit, PointLine(BnSideTable.sideStart(k)));
  WriteUnitRecord(unit, PointLine(BnSideTable.sideEnd(k)));
}

void BnSideZeroGroups() {
  // Runs over the fixed number of groups, not sideGroupCount, since BnAddSide can fill a group
  // above that count.
  for (std::int32_t g = 1; g <= kResetSideGroups; ++g) BnSideTable.groupSideCount(g) = 0;
  // No group is left, nor a side: a save after the reset carries none of the old sides.
  BnSideTable.sideGroupCount = 0;
  BnSideTable.sideTotal = 0;
}

}  // namespace engine
