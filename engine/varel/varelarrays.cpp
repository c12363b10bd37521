// The unit coefficient arrays of the approximate mode: allocation, block store, the gather of one
// varel's blocks into the work copies, and the sizes in the solution file.
#include <algorithm>
#include <new>

#include "engine/aquifer/polygon.hpp"
#include "engine/model/blocked.hpp"
#include "engine/shell/termio.hpp"
#include "engine/varel/varelinternal.hpp"

namespace engine {

// Keeps three flat complex arrays with one block of coefficients per varel side, found through
// MlVarelSideIndex and the current block length. Allocation sizes them from the contours, block
// stores fill the real and imaginary parts in separate calls, and the gather packs one varel's
// sides into the shared work copies. The end position of the latest store goes to the solution
// file, and reading it back sizes the arrays again. The order and the far-term count must not
// change between allocation and gather, since they decide where a block starts.
VarelApproxArraysData VarelApproxArrays;

namespace {

using Cd = std::complex<double>;

void ReportNoStorage() {
  MessageLines(1).set(varel_msg::kNoStorage1);
  MessageLines(2).set(varel_msg::kNoStorage2);
  TermIo(3, 2);
}

std::int32_t BlockLength(std::int32_t which) {
  switch (which) {
    case 1: return VarelSettings.order + 1;
    case 2: return VarelSettings.order;
    case 3: return VarelSettings.fter;
    default: return 0;
  }
}

std::vector<Cd>& Array(std::int32_t which) {
  VarelApproxArraysData& a = VarelApproxArrays;
  return which == 1 ? a.unit1 : (which == 2 ? a.unit2 : a.unit3);
}

// Allocates the three arrays with the given sizes (negative counts as 0), zero-filled. Status 0,
// or 1 with the two-line message; arrays not reached stay empty.
void Obtain(const std::int64_t sizes[3], std::int32_t& status) {
  status = 0;
  for (std::int32_t w = 1; w <= 3; ++w) {
    try {
      Array(w).assign(static_cast<std::size_t>(std::max<std::int64_t>(sizes[w - 1], 0)), Cd(0.0, 0.0));
    } catch (const std::bad_alloc&) {
      status = 1;
      ReportNoStorage();
      return;
    }
  }
}

}  // namespace

// Leaves the allocated flag and the in-use counts alone; MlApproxAllocateInUse reads those counts
// after calling this.
void MlApproxRelease() {
  VarelApproxArraysData& a = VarelApproxArrays;
  a.unit1 = {};
  a.unit2 = {};
  a.unit3 = {};
}

void MlApproxAllocate(std::int32_t& status) {
  VarelApproxArraysData& a = VarelApproxArrays;
  if (IsTrue(a.allocated)) MlApproxRelease();
  status = 0;
  const std::int32_t k = MlNumContours();
  // No contour: the family is empty and nothing is allocated.
  const std::int64_t v =
      k < 1 ? 0 : MlVarelSideIndex(MlContourPointCount(k), BnVertexCount(GetJmlbnptrcont(k)), k);
  // v is the index of the last side of the last varel, used as the number of varel sides: 30 sides
  // at order 4 give 150 and 120 values in arrays 1 and 2.
  const std::int64_t sizes[3] = {v * BlockLength(1), v * BlockLength(2), v * BlockLength(3)};
  Obtain(sizes, status);
  a.allocated = kTrue;
}

void MlApproxStoreBlock(std::int32_t which, std::int32_t i, std::int32_t j, std::int32_t k, const double* values,
                        std::int32_t n, std::int32_t mode) {
  if (which < 1 || which > 3) return;
  std::vector<Cd>& a = Array(which);
  // Side index 3 with block length 5 starts at 1-based position 11.
  const std::int64_t start = static_cast<std::int64_t>(MlVarelSideIndex(i, j, k) - 1) * BlockLength(which) + 1;
  for (std::int32_t t = 1; t <= n; ++t) {
    const std::int64_t at = start + t - 1;
    if (at < 1 || at > static_cast<std::int64_t>(a.size())) continue;  // beyond the allocated sides
    Cd& x = a[static_cast<std::size_t>(at - 1)];
    // Mode 1 sets the real part and clears the imaginary one, so it must come before the modes
    // that add to the imaginary part.
    x = mode == 1 ? Cd(values[t - 1], 0.0) : Cd(x.real(), x.imag() + values[t - 1]);
  }
  // Holds the end of the latest block, not a maximum, so the highest block has to be stored last
  // for the saved size to cover the rest.
  VarelApproxArrays.inUse(which) = static_cast<std::int32_t>(start + std::max(n, 0) - 1);
}

// Sides are packed by the current block length, not the largest: at length 5, side 3 lands at
// offsets 10 to 14. Positions past the source array read as zero.
void MlApproxGather(std::int32_t i, std::int32_t k) {
  VarelApproxArraysData& a = VarelApproxArrays;
  const std::int32_t sides = std::min(BnVertexCount(GetJmlbnptrcont(k)), kMlMaxNodes);
  for (std::int32_t which = 1; which <= 3; ++which) {
    const std::int32_t len = BlockLength(which);
    if (len <= 0) continue;
    const std::vector<Cd>& from = Array(which);
    Cd* to = which == 1 ? a.copy1.at(1) : (which == 2 ? a.copy2.at(1) : a.copy3.at(1));
    const std::int64_t room = which == 1 ? kMlCopy1 : (which == 2 ? kMlCopy2 : kMlCopy3);
    for (std::int32_t j = 1; j <= sides; ++j) {
      const std::int64_t start = static_cast<std::int64_t>(MlVarelSideIndex(i, j, k) - 1) * len;
      const std::int64_t offset = static_cast<std::int64_t>(j - 1) * len;
      for (std::int32_t t = 0; t < len && offset + t < room; ++t) {
        const std::int64_t at = start + t;
        to[offset + t] = at < static_cast<std::int64_t>(from.size()) ? from[static_cast<std::size_t>(at)] : Cd(0.0, 0.0);
      }
    }
  }
}

void MlApproxBuildGivenEntry() {
  VarelApproxArraysData& a = VarelApproxArrays;
  MlApproxBuildGiven(a.unit1.data(), a.unit2.data(), a.unit3.data());
}

void MlApproxBuildEntry() {
  VarelApproxArraysData& a = VarelApproxArrays;
  MlApproxBuildSolved(a.unit1.data(), a.unit2.data(), a.unit3.data());
}

// Only the three sizes pass through the file here; after a read the arrays are zero-filled and
// their coefficients must be built again.
void MlApproxArraysIo(std::int32_t unit, char mode, std::int32_t& status) {
  VarelApproxArraysData& a = VarelApproxArrays;
  BlkIoInt(a.inUse.at(1), 3, unit, mode, status);
  if (mode != 'I' || status != 0) return;
  std::int32_t failed = 0;
  MlApproxAllocateInUse(failed);
}

void MlApproxAllocateInUse(std::int32_t& status) {
  VarelApproxArraysData& a = VarelApproxArrays;
  if (IsTrue(a.allocated)) MlApproxRelease();
  const std::int64_t sizes[3] = {a.inUse(1), a.inUse(2), a.inUse(3)};
  Obtain(sizes, status);
  if (status == 0) a.allocated = kTrue;
}

}  // namespace engine
