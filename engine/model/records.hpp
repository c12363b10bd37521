// Helpers of the solution-file record routines: one mover for any item of 2 to 16 bytes, labels as
// four packed 4-character words, and the two-line count messages that stop a transfer.
//
// Every record routine takes (mode, unit, status); mode 'I' reads, ')' writes. A count read from a
// file is tested with RecordCountFits before anything is indexed with it; a count that does not fit
// prints its message, sets the status and the routine returns.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>

#include "engine/model/blocked.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

// Moves n items of the type T (whole 16-bit words).
template <class T>
inline void RecMove(T* items, std::int32_t n, std::int32_t unit, char mode, std::int32_t& status) {
  BlkIoItems(items, n, unit, mode, status);
}
template <class T>
inline void RecMove1(T& item, std::int32_t unit, char mode, std::int32_t& status) {
  BlkIoItems(&item, 1, unit, mode, status);
}
// A label or key of N characters as N/4 x A4: four characters to a 32-bit word in memory order.
template <std::size_t N>
inline void RecLabel(Text<N>& label, std::int32_t unit, char mode, std::int32_t& status) {
  static_assert(N % 4 == 0 && sizeof(label.c) == N);
  BlkMoveWords(label.c, static_cast<std::int64_t>(N / 2), unit, mode, status);
}

// One entry of the layout file (written only): a pen code and its point (C8 or C16), or a circle's
// centre and radius. A point is written as held: relative to the model origin of the file's origin
// record, in the precision of its item.
template <class Point>
inline void RecPenPoint(std::int32_t pen, Point point, std::int32_t unit, std::int32_t& status) {
  RecMove1(pen, unit, kWriteMode, status);
  RecMove1(point, unit, kWriteMode, status);
}
inline void RecCircle(std::complex<float> centre, float radius, std::int32_t unit, std::int32_t& status) {
  RecPenPoint(-2, centre, unit, status);
  RecMove1(radius, unit, kWriteMode, status);
}

// True when 0 <= count <= limit; otherwise the two lines go to the errors channel and the status
// takes failStatus (a status already nonzero is kept and nothing is printed).
inline bool RecordCountFits(std::int32_t count, std::int32_t limit, std::int32_t& status,
                            std::int32_t failStatus, const std::string& line1, const std::string& line2) {
  if (status != 0) return false;
  if (count >= 0 && count <= limit) return true;
  MessageLines(1).set(line1);
  MessageLines(2).set(line2);
  TermIo(3, 2);
  status = failStatus;
  return false;
}

// A value read from the file that the model cannot take (a property out of its range): the two lines
// on the errors channel and status -2, as for a count.
inline bool RecordValueFits(bool fits, std::int32_t& status, const std::string& line1, const std::string& line2) {
  return RecordCountFits(fits ? 0 : -1, 0, status, -2, line1, line2);
}

// [SECTION] Values kept in single precision
// A value read from the file that a menu takes typed only by the single-precision input rule
// (shell/readers.hpp) is refused as typed: "+++" name, I5 (index above 0: the element), " IS" 1PE13.5,
// then kInFile + the reason + kAborted, and status -2.
namespace record_msg {
inline constexpr const char* kIs = " IS";
inline constexpr const char* kInFile = "IN THE SOLUTION FILE AND ";
inline constexpr const char* kPositive = "MUST BE ABOVE 0";
inline constexpr const char* kFinite = "MUST BE A FINITE NUMBER";
// A value above 0 that single precision keeps only as 0 or a subnormal number.
inline constexpr const char* kTooSmall = "IS TOO SMALL FOR SINGLE PRECISION";
inline constexpr const char* kBeyond = "IS BEYOND SINGLE PRECISION";
inline constexpr const char* kAborted = "; I/O ABORTED+++";
}  // namespace record_msg
// positive: the menu takes only a normal single above 0 (SinglePositive); otherwise a finite single.
inline bool RecordSingleFits(double value, bool positive, const char* name, std::int32_t index,
                             std::int32_t& status) {
  using namespace record_msg;
  if (status != 0) return false;
  if (positive ? SinglePositive(value) : SingleFits(value)) return true;
  const char* reason = !std::isfinite(value) ? kFinite
                       : !SingleFits(value)  ? kBeyond
                       : !(value > 0.0)      ? kPositive
                                             : kTooSmall;
  return RecordValueFits(false, status, std::string("+++") + name + (index > 0 ? FmtI(index, 5) : "") + kIs + FmtE(value, 13, 5, 1),
                         std::string(kInFile) + reason + kAborted);
}

// A count formed from words just read (a difference, a sum), worked out in 64 bits and brought into
// the 32-bit range for the checks: a value beyond that range fails them as it stands.
inline std::int32_t RecordCountOf(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A count that must lie within a row (a per-element count inside a record); framed message.
inline constexpr const char* kRecRowCount1 = "+++A COUNT READ FROM THE SOLUTION FILE IS ";
inline constexpr const char* kRecRowCount2 = "AND EXCEEDS THE ROW THAT HOLDS IT (";
inline constexpr const char* kRecRowCount3 = "); I/O ABORTED+++";
inline bool RecordRowFits(std::int32_t count, std::int32_t limit, std::int32_t& status) {
  return RecordCountFits(count, limit, status, -2, std::string(kRecRowCount1) + FmtI(count, 6),
                         std::string(kRecRowCount2) + FmtI(limit, 6) + kRecRowCount3);
}

// An index read from the file (a list entry, a layer, a zone) must lie in lo..hi of the model read;
// otherwise the framed message and status -2, as for a count.
inline constexpr const char* kRecIndex1 = "+++AN INDEX READ FROM THE SOLUTION FILE IS ";
inline constexpr const char* kRecIndex2 = "AND LIES OUTSIDE ITS TABLE (";
inline constexpr const char* kRecIndex3 = "); I/O ABORTED+++";
inline bool RecordIndexFits(std::int32_t index, std::int32_t lo, std::int32_t hi, std::int32_t& status) {
  if (status != 0) return false;
  if (index >= lo && index <= hi) return true;
  return RecordCountFits(-1, 0, status, -2, std::string(kRecIndex1) + FmtI(index, 11),
                         std::string(kRecIndex2) + FmtI(lo, 6) + " TO " + FmtI(hi, 6) + kRecIndex3);
}

// The superblock box lists of a family read from the file: in each of the nB boxes (the last one the
// outer region) every entry total(b) names an element 1..count (entry(k, b)), and the per-layer entry
// counts layerEntries(L, b) of layers 1..nL add up within the box's total.
template <class Total, class Entry, class LayerEntries>
bool BoxListsFit(std::int32_t nL, std::int32_t nB, std::int32_t count, Total total, Entry entry,
                 LayerEntries layerEntries, std::int32_t& status) {
  for (std::int32_t b = 1; b <= nB; ++b) {
    for (std::int32_t k = 1; k <= total(b); ++k)
      if (!RecordIndexFits(entry(k, b), 1, count, status)) return false;
    std::int32_t listed = 0;
    for (std::int32_t L = 1; L <= nL; ++L) {
      if (!RecordIndexFits(layerEntries(L, b), 0, total(b) - listed, status)) return false;
      listed += layerEntries(L, b);
    }
  }
  return true;
}

}  // namespace engine
