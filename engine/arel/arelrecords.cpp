// The area elements as solution-file records: list counts and lists, corners, settings, values,
// labels, drawing switches, the superblock terms and the box entries. A read fills a staged copy
// and replaces the tables only when every count and element number in it fits its table; the
// geometry is then set up again from the corners.
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/model/records.hpp"
#include "engine/model/superblock.hpp"
#include "engine/varel/varel.hpp"

namespace engine {

namespace arel_msg {
inline constexpr const char* kRecCount1 = "+++NUMBER OF AREA-ELEMENTS READ FROM RESTART FILE IS ";  // + I4
inline constexpr const char* kRecLimit1 = "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (";                   // + I4
inline constexpr const char* kRecLimit2 = "); I/O ABORTED+++";
// Resistances that the AREA menu takes only above 0 (record_msg frames them).
inline constexpr const char* kRecResistance = "RESISTANCE OF AREA ELEMENT ";
inline constexpr const char* kRecResistance2 = "SECOND RESISTANCE OF AREA ELEMENT ";
}  // namespace arel_msg

namespace {

// Staging copy: what a read fills before it commits; lives for the process.
ArelDataData Staged;

// Every element number, kind, layer, side and term code of the staged tables lies within its table.
bool ElementsFit(const ArelDataData& a, std::int32_t nL, std::int32_t nB) {
  const std::int32_t nA = a.narel;
  auto element = [nA](std::int32_t n) { return n >= 1 && n <= nA; };
  // A box entry is an element number with a sign; the most negative integer has no magnitude.
  auto signedElement = [&element](std::int32_t n) { return n != INT32_MIN && element(n < 0 ? -n : n); };
  auto terms = [](std::int32_t count, const Table1<std::int32_t, kArTerms>& codes) {
    for (std::int32_t t = 1; t <= count; ++t)
      if (codes(t) < 1 || codes(t) > kArTerms) return false;
    return true;
  };
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) {
      for (std::int32_t j = 1; j <= a.narg(L, s); ++j)
        if (!element(a.jarptrg(L, s)(j))) return false;
      for (std::int32_t j = 1; j <= a.narr(L, s); ++j)
        if (!element(a.jarptrr(L, s)(j))) return false;
      for (std::int32_t j = 1; j <= a.narmr(L, s); ++j)
        if (!element(a.jarptrmr(L, s)(j))) return false;
    }
  for (std::int32_t b = 1; b < nL; ++b)
    for (std::int32_t j = 1; j <= a.narl(b); ++j)
      if (!element(a.jarptrl(b)(j))) return false;
  for (std::int32_t n = 1; n <= nA; ++n) {
    const std::int32_t kind = a.jarkind(n);
    if (kind < kArGiven || kind > kArLeaky || a.jarlayer(n) < 1 || a.jarlayer(n) > kMaxLayers) return false;
    if (a.jarside(n) < 1 || a.jarside(n) > (kind == kArLeaky ? kArBoundaries : 2)) return false;
  }
  for (std::int32_t b = 1; b < nB; ++b)
    for (std::int32_t j = 1; j <= a.narbox(1, b); ++j) {
      const std::int32_t e = a.jarbox(j, b);
      if (!signedElement(e) || !terms(a.narboxterm(j, b), a.jarboxterm(j, b))) return false;
    }
  for (std::int32_t j = 1; nB >= 1 && j <= a.narbox(1, nB); ++j) {
    const std::int32_t e = a.jarout(j);
    if (!signedElement(e) || !terms(a.naroutterm(j), a.jaroutterm(j))) return false;
  }
  return true;
}

}  // namespace

void ArelRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace arel_msg;
  const bool reading = mode == kReadMode;
  if (reading) Staged = ArelData;
  ArelDataData& a = reading ? Staged : ArelData;
  const std::int32_t u = unit;
  const char m = mode;
  const std::int32_t nL = LayerCount(), nSep = nL - 1, nB = SbExpansionCount();

  RecMove1(a.narel, u, m, status);
  if (!RecordCountFits(a.narel, kArMax, status, -2, std::string(kRecCount1) + FmtI(a.narel, 4),
                       std::string(kRecLimit1) + FmtI(kArMax, 4) + kRecLimit2))
    return;
  const std::int32_t nA = a.narel;
  for (std::int32_t L = 1; L <= nL; ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      std::int32_t counts[3] = {a.narg(L, s), a.narr(L, s), a.narmr(L, s)};
      RecMove(counts, 3, u, m, status);
      for (std::int32_t c : counts)
        if (!RecordRowFits(c, nA, status)) return;
      a.narg(L, s) = counts[0];
      a.narr(L, s) = counts[1];
      a.narmr(L, s) = counts[2];
    }
  }
  for (std::int32_t b = 1; b <= nSep; ++b) {
    RecMove1(a.narl(b), u, m, status);
    if (!RecordRowFits(a.narl(b), nA, status)) return;
  }
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t L = 1; L <= nL; ++L) RecMove(a.jarptrg(L, s).begin(), a.narg(L, s), u, m, status);
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t L = 1; L <= nL; ++L) RecMove(a.jarptrr(L, s).begin(), a.narr(L, s), u, m, status);
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t L = 1; L <= nL; ++L) RecMove(a.jarptrmr(L, s).begin(), a.narmr(L, s), u, m, status);
  for (std::int32_t b = 1; b <= nSep; ++b) RecMove(a.jarptrl(b).begin(), a.narl(b), u, m, status);
  for (std::int32_t k = 1; k <= 4; ++k)
    for (std::int32_t n = 1; n <= nA; ++n) RecMove1(a.arcorner(k, n), u, m, status);
  RecMove1(a.artol, u, m, status);
  RecMove1(a.arfarfac, u, m, status);
  RecMove1(a.arfarfac, u, m, status);
  RecMove1(a.arsigma(1), u, m, status);
  RecMove(a.arsigma.begin(), nA, u, m, status);
  RecMove(a.arcphead.begin(), nA, u, m, status);
  RecMove(a.arcphead2.begin(), nA, u, m, status);
  for (Table1<float, kArMax>* row : {&a.arres, &a.arres2, &a.arswhead, &a.arhead, &a.arhead2, &a.arthick, &a.arporo})
    RecMove(row->begin(), nA, u, m, status);
  RecMove1(a.larsolved, u, m, status);
  for (std::int32_t n = 1; n <= nA; ++n) RecLabel(a.arlabel(n), u, m, status);
  RecMove1(a.larlkup, u, m, status);
  RecMove1(a.lartop, u, m, status);
  RecMove(a.ardraw.begin(), 8, u, m, status);

  // Superblock terms: per element and edge the record, the far series and the edge's length.
  RecMove1(a.naredgefar, u, m, status);
  if (!RecordRowFits(a.naredgefar, kArEdgeFarMax, status)) return;
  for (std::int32_t n = 1; n <= nA; ++n)
    for (std::int32_t k = 1; k <= 4; ++k) {
      RecMove(a.aredgecoef(k, n).begin(), 5, u, m, status);
      RecMove(a.aredgefar(k, n).begin(), a.naredgefar, u, m, status);
      RecMove1(a.arsidelen(k, n), u, m, status);
    }
  RecMove(a.jarsign.begin(), nA, u, m, status);
  RecMove1(a.arsbfar, u, m, status);
  RecMove(a.larouttest.begin(), nA, u, m, status);

  // Box entries: the running totals, then the boxes' entries (the outer expansion's come below).
  // Entries of series that are not formed for this layout and these elements are not written; those
  // a read kept with its series are, while the elements stay as read.
  const SuperblockDataData& sb = SuperblockData;
  const bool entries = reading || ((sb.formed || sb.keptAsRead) && sb.formedArels == ArelData.archanges);
  auto total = [&a, entries](std::int32_t b) { return entries ? a.narbox(1, b) : 0; };
  for (std::int32_t b = 1; b <= nB; ++b) {
    std::int32_t n = total(b);
    RecMove1(n, u, m, status);
    if (!RecordRowFits(n, b < nB ? kArBoxEntries : kArOuterEntries, status)) return;
    if (reading) a.narbox(1, b) = n;
  }
  for (std::int32_t b = 1; b < nB; ++b) {
    const std::int32_t n = total(b);
    RecMove(&a.jarbox(1, b), n, u, m, status);
    RecMove(&a.narboxterm(1, b), n, u, m, status);
    for (std::int32_t j = 1; j <= n; ++j)
      if (!RecordRowFits(a.narboxterm(j, b), kArTerms, status)) return;
    RecMove(&a.larboxtest(1, b), n, u, m, status);
    RecMove(&a.larboxin(1, b), n, u, m, status);
  }
  RecMove(a.larconvex.begin(), nA, u, m, status);
  for (std::int32_t b = 1; b < nB; ++b)
    for (std::int32_t j = 1; j <= total(b); ++j)
      RecMove(a.jarboxterm(j, b).begin(), a.narboxterm(j, b), u, m, status);
  for (std::int32_t L = 1; L <= nL; ++L)
    for (std::int32_t b = 1; b <= nB; ++b) {
      std::int32_t n = entries ? a.narbox(L + 1, b) : 0;
      RecMove1(n, u, m, status);
      if (reading) a.narbox(L + 1, b) = n;
    }
  // The entries of the layers must add up to the entries stored: the box sums find a layer's
  // entries after those of the layers above.
  for (std::int32_t b = 1; reading && b <= nB; ++b) {
    std::int32_t sum = 0;
    for (std::int32_t L = 1; L <= nL; ++L) {
      if (!RecordRowFits(a.narbox(L + 1, b), a.narbox(1, b), status)) return;
      sum += a.narbox(L + 1, b);
    }
    if (!RecordRowFits(sum, a.narbox(1, b), status)) return;
  }
  const std::int32_t nOut = nB >= 1 ? total(nB) : 0;
  RecMove(a.jarout.begin(), nOut, u, m, status);
  RecMove(a.naroutterm.begin(), nOut, u, m, status);
  for (std::int32_t j = 1; j <= nOut; ++j)
    if (!RecordRowFits(a.naroutterm(j), kArTerms, status)) return;
  for (std::int32_t j = 1; j <= nOut; ++j) RecMove(a.jaroutterm(j).begin(), a.naroutterm(j), u, m, status);
  RecMove(a.jarlayer.begin(), nA, u, m, status);
  RecMove(a.jarkind.begin(), nA, u, m, status);
  RecMove(a.jarside.begin(), nA, u, m, status);
  RecMove(a.arradin.begin(), nA, u, m, status);
  RecMove(a.arradout.begin(), nA, u, m, status);

  if (!reading || status != 0) return;
  if (!ElementsFit(a, nL, nB)) {
    RecordRowFits(kArMax + 1, kArMax, status);
    return;
  }
  // As typed: the resistance of a resistance, multi-resistance or leaky element, and the second one
  // of a multi-resistance element, are normal singles above 0.
  for (std::int32_t n = 1; n <= nA; ++n) {
    const std::int32_t kind = a.jarkind(n);
    if (kind != kArGiven && !RecordSingleFits(a.arres(n), true, kRecResistance, n, status)) return;
    if (kind == kArMultiResistance && !RecordSingleFits(a.arres2(n), true, kRecResistance2, n, status)) return;
  }
  // Counts beyond the layers of this model stay empty.
  for (std::int32_t L = nL + 1; L <= kMaxLayers; ++L)
    for (std::int32_t s = 1; s <= 2; ++s) a.narg(L, s) = a.narr(L, s) = a.narmr(L, s) = 0;
  for (std::int32_t b = nSep < 0 ? 1 : nSep + 1; b <= kArBoundaries; ++b) a.narl(b) = 0;
  for (std::int32_t b = 1; b <= kArExpansions; ++b)
    for (std::int32_t row = b <= nB ? nL + 2 : 1; row <= kMaxLayers + 1; ++row) a.narbox(row, b) = 0;
  ArelData = Staged;
  ++ArelData.archanges;
  if (nA >= 1) ArSetup(1);
  MlSetChanged(kTrue);
}

}  // namespace engine
