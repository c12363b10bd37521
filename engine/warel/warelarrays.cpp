// Coefficient arrays of the warel sides: allocation, the copy of one side into the current
// element, accumulation of fitted blocks and the transfer to and from the solution file.
#include <algorithm>
#include <new>

#include "engine/aquifer/sidetable.hpp"
#include "engine/shell/termio.hpp"
#include "engine/warel/warelinternal.hpp"

namespace engine {

// Holds the fitted coefficients of the sides in flat arrays, with p + 1, p and F consecutive
// complex entries per side and one start and one end value per side. A build first gathers its
// sides, then sizes and zeroes the arrays with WarelAlloc, then sums each fitted piece in through
// WarelAccumulate; sizing earlier would use the wrong side total. WarelGetElement afterwards
// unpacks one side into fixed-size buffers for evaluation. The arrays are shared by the whole
// process, while the unpacked side belongs to the calling thread.
WarelArraysData WarelArrays;
// One copy per thread: a side loaded by WarelGetElement in one thread is not seen by another, so
// each thread loads its own.
thread_local WarelElementData WarelElement;

namespace {

// WarelArraysIO treats any other mode value as writing.
constexpr std::int32_t kModeRead = 73;  // 'I'

void ReportNoStorage() {
  MessageLines(1).set(warel_msg::kNoStorage1);
  MessageLines(2).set(warel_msg::kNoStorage2);
  TermIo(3, 2);
}

// Zero is accepted for both: with p = 0 and F = 0 a side still has one near entry, and the other
// two complex arrays are empty.
bool SizesFit(std::int32_t p, std::int32_t f) { return p >= 0 && p <= kWaMaxOrder && f >= 0 && f <= kWaMaxFarTerms; }

// The recorded lengths keep their old values, so they mean something only while the allocated flag
// is true.
void Release() {
  WarelArraysData& wa = WarelArrays;
  wa.nearSeries = {};
  wa.near2Series = {};
  wa.farSeries = {};
  wa.startValue = {};
  wa.endValue = {};
  wa.startFlag = {};
  wa.endFlag = {};
  wa.allocated = kFalse;
}

// Records the lengths for the current N, p and F and allocates the seven arrays, zero-filled.
// Status 0, or 1 when the storage is not obtained (the arrays obtained so far stay).
void Obtain(std::int32_t& status) {
  WarelArraysData& wa = WarelArrays;
  const std::int32_t n = BnSideTotal();
  const std::int32_t p = WarelData.order;
  const std::int32_t f = WarelData.farTerms;
  // For example, 10 sides with p = 3 and F = 5 give lengths 40, 30 and 50.
  wa.nearLength = n * (p + 1);
  wa.near2Length = n * p;
  wa.farLength = n * f;
  wa.sideLength = n;
  // Set before the allocations, so that a partial set left by a failure is still emptied by the
  // next Release.
  wa.allocated = kTrue;
  try {
    wa.nearSeries.assign(wa.nearLength, std::complex<double>(0.0, 0.0));
    wa.near2Series.assign(wa.near2Length, std::complex<double>(0.0, 0.0));
    wa.farSeries.assign(wa.farLength, std::complex<double>(0.0, 0.0));
    wa.startValue.assign(n, 0.0);
    wa.endValue.assign(n, 0.0);
    wa.startFlag.assign(n, kFalse);
    wa.endFlag.assign(n, kFalse);
  } catch (const std::bad_alloc&) {
    // Status is written only on failure; the caller must pass it in as 0.
    status = 1;
    ReportNoStorage();
  }
}

// Entry e (1-based) of an array, or nullptr beyond it.
template <class T>
T* Entry(std::vector<T>& a, std::int64_t e) {
  // With 40 entries, e = 40 is the last one and 41 gives nullptr. Released arrays have size 0, so
  // every lookup fails; callers then read zero or skip the update.
  if (e < 1 || e > static_cast<std::int64_t>(a.size())) return nullptr;
  return &a[static_cast<std::size_t>(e - 1)];
}

void CopyBlock(std::vector<std::complex<double>>& from, std::int64_t first, std::int32_t count,
               std::complex<double>* to, std::int32_t room) {
  // Runs over the whole room, not just count, so that no coefficient of a previously loaded side
  // stays behind the current ones.
  for (std::int32_t j = 1; j <= room; ++j) {
    const std::complex<double>* e = (j <= count) ? Entry(from, first + j - 1) : nullptr;
    to[j - 1] = e ? *e : std::complex<double>(0.0, 0.0);
  }
}

void Change(double& target, double v, Lf add) { target = IsTrue(add) ? target + v : target - v; }

}  // namespace

void WarelAlloc(std::int32_t& status) {
  status = 0;
  // The old sums are dropped before the sizes are checked, so a refused call also leaves no
  // arrays.
  if (IsTrue(WarelArrays.allocated)) Release();
  if (!SizesFit(WarelData.order, WarelData.farTerms)) {
    status = 1;
    Say(3, warel_msg::kArraySizes);
    return;
  }
  Obtain(status);
}

void WarelFree(std::int32_t& status) {
  status = 0;
  if (IsTrue(WarelArrays.allocated)) Release();
}

void WarelGetElement(std::int32_t i) {
  WarelArraysData& wa = WarelArrays;
  const std::int32_t p = WarelData.order;
  const std::int32_t f = WarelData.farTerms;
  WarelElementData& c = WarelElement;
  CopyBlock(wa.nearSeries, WaOffsetA(i), p + 1, c.currentNear.begin(), kWaMaxOrder + 1);
  CopyBlock(wa.near2Series, WaOffsetB(i), p, c.currentNear2.begin(), kWaMaxOrder);
  CopyBlock(wa.farSeries, WaFarIndex(i), f, c.currentFar.begin(), kWaMaxFarTerms);
  // These arrays hold one entry per side, so the side index is used directly, without a block
  // offset.
  const double* sv = Entry(wa.startValue, i);
  const double* ev = Entry(wa.endValue, i);
  const Lf* sf = Entry(wa.startFlag, i);
  const Lf* ef = Entry(wa.endFlag, i);
  c.currentStart = sv ? *sv : 0.0;
  c.currentEnd = ev ? *ev : 0.0;
  c.currentStartFlag = sf ? *sf : kFalse;
  c.currentEndFlag = ef ? *ef : kFalse;
}

// Kinds 1 to 3 add v to or subtract it from a coefficient block. FitPieces calls them once with
// part 1 for the real components and once with part 0 for the imaginary ones. Kind 4 ignores v, m
// and part and takes the end jumps from the current piece and warel in WarelData, which must be
// set beforehand.
void WarelAccumulate(std::int32_t kind, std::int32_t i, const double* v, std::int32_t m, std::int32_t part,
                     Lf add) {
  WarelArraysData& wa = WarelArrays;
  if (kind >= 1 && kind <= 3) {
    std::vector<std::complex<double>>& a = (kind == 1) ? wa.nearSeries : (kind == 2) ? wa.near2Series : wa.farSeries;
    const std::int64_t first = (kind == 1) ? WaOffsetA(i) : (kind == 2) ? WaOffsetB(i) : WaFarIndex(i);
    for (std::int32_t j = 1; j <= m; ++j) {
      std::complex<double>* e = Entry(a, first + j - 1);
      if (!e) continue;
      double re = e->real();
      double im = e->imag();
      Change(part == 1 ? re : im, v[j - 1], add);
      *e = std::complex<double>(re, im);
    }
    return;
  }
  if (kind != 4) return;
  double* sv = Entry(wa.startValue, i);
  double* ev = Entry(wa.endValue, i);
  if (!sv || !ev) return;
  const std::int32_t k = WarelData.currentPiece;
  if (k < 1 || k > kWaMaxPieces) return;
  std::complex<double> value;
  // WaPieceSetup stores exactly -1.0 when a piece begins at the polygon vertex, so a larger value,
  // say -0.4, means that the cut-off circle cuts the side there. The jump is still evaluated at
  // -1, because Z is the piece's own coordinate.
  if (WarelData.pieceStart(k) > -1.0) {
    *Entry(wa.startFlag, i) = kTrue;
    WaPieceJumpScaled(value, std::complex<double>(-1.0, 0.0));
    Change(*sv, value.imag(), add);
  }
  // An end at a vertex is normally continued by the next piece, whose constant WaPrepareWarel
  // raises by the jump reached so far. The last polygon side has no successor, so its end is
  // recorded even at 1.0: with 4 sides, k = 4 always counts, k = 2 only if cut short.
  if (WarelData.pieceEnd(k) < 1.0 || k == WarelData.pieceCount) {
    *Entry(wa.endFlag, i) = kTrue;
    WaPieceJumpScaled(value, std::complex<double>(1.0, 0.0));
    Change(*ev, value.imag(), add);
  }
}

void WarelArraysIO(std::int32_t unit, std::int32_t mode, std::int32_t& status) {
  WarelArraysData& wa = WarelArrays;
  const WarelRecordMoversData& mv = WarelRecordMovers;
  if (!mv.move16 || !mv.move8 || !mv.move4) {
    status = 1;
    return;
  }
  // The lengths are not moved to or from the file, so the sides, order and far terms must already
  // be in place before a read.
  const std::int32_t n = BnSideTotal();
  const std::int32_t p = WarelData.order;
  const std::int32_t f = WarelData.farTerms;
  if (mode == kModeRead) {
    if (IsTrue(wa.allocated)) Release();
    if (!SizesFit(p, f)) {
      status = 1;
      Say(3, warel_msg::kArraySizes);
      return;
    }
    // A local status keeps the caller's value untouched unless the allocation fails.
    std::int32_t got = 0;
    Obtain(got);
    if (got != 0) {
      status = got;
      return;
    }
    // The order of these seven moves is the record layout; both writing branches below must keep
    // it.
    mv.move16(wa.nearSeries.data(), wa.nearLength, unit, mode, status);
    mv.move16(wa.near2Series.data(), wa.near2Length, unit, mode, status);
    mv.move16(wa.farSeries.data(), wa.farLength, unit, mode, status);
    mv.move8(wa.startValue.data(), wa.sideLength, unit, mode, status);
    mv.move8(wa.endValue.data(), wa.sideLength, unit, mode, status);
    mv.move4(wa.startFlag.data(), wa.sideLength, unit, mode, status);
    mv.move4(wa.endFlag.data(), wa.sideLength, unit, mode, status);
    return;
  }
  // Writing: the arrays as allocated when they fit the current sides and settings; otherwise zeros
  // of the current lengths, which a reader with the same sides and settings reads back in step.
  const bool inStep = IsTrue(wa.allocated) && wa.sideLength == n && wa.nearLength == n * (p + 1) &&
                      wa.near2Length == n * p && wa.farLength == n * f;
  if (inStep) {
    mv.move16(wa.nearSeries.data(), wa.nearLength, unit, mode, status);
    mv.move16(wa.near2Series.data(), wa.near2Length, unit, mode, status);
    mv.move16(wa.farSeries.data(), wa.farLength, unit, mode, status);
    mv.move8(wa.startValue.data(), wa.sideLength, unit, mode, status);
    mv.move8(wa.endValue.data(), wa.sideLength, unit, mode, status);
    mv.move4(wa.startFlag.data(), wa.sideLength, unit, mode, status);
    mv.move4(wa.endFlag.data(), wa.sideLength, unit, mode, status);
    return;
  }
  const std::int32_t nearLength = std::max(0, n * (p + 1));
  const std::int32_t near2Length = std::max(0, n * p);
  const std::int32_t farLength = std::max(0, n * f);
  std::vector<std::complex<double>> zeros16;
  std::vector<double> zeros8;
  std::vector<Lf> zeros4;
  try {
    // One buffer of the longest length serves all three complex records: lengths 40, 30 and 50
    // need 50 zeros.
    zeros16.assign(std::max({nearLength, near2Length, farLength}), std::complex<double>(0.0, 0.0));
    zeros8.assign(n, 0.0);
    zeros4.assign(n, kFalse);
  } catch (const std::bad_alloc&) {
    status = 1;
    ReportNoStorage();
    return;
  }
  mv.move16(zeros16.data(), nearLength, unit, mode, status);
  mv.move16(zeros16.data(), near2Length, unit, mode, status);
  mv.move16(zeros16.data(), farLength, unit, mode, status);
  mv.move8(zeros8.data(), n, unit, mode, status);
  mv.move8(zeros8.data(), n, unit, mode, status);
  mv.move4(zeros4.data(), n, unit, mode, status);
  mv.move4(zeros4.data(), n, unit, mode, status);
}

}  // namespace engine
