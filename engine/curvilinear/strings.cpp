// Geometry strings: appending strings and segments, reading them back for the front end, the key
// search, the resets and the drawing.
//
// Index:
//   [SECTION] Appending
//   [SECTION] Reading back
//   [SECTION] Reset
//   [SECTION] Drawing
#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"

namespace engine {

namespace {
using Cd = std::complex<double>;
constexpr std::int32_t kKeyLength = 32;
constexpr std::int32_t kStringMarker = 5;
}  // namespace

// [SECTION] Appending
Lf StrAddString(const std::int32_t* keyText, std::int32_t keyLength, Lf open) {
  // The new string takes the next index. The room check comes before any write, so a refusal
  // leaves the table as it was.
  const std::int32_t s = StrGetNumStrings() + 1;
  if (!IsTrue(StrHasRoom(StrLimit::kStrings, s))) return kFalse;
  Text<kKeyLength> key;
  // A length outside 0 to 32 is cut to that range: 40 reads 32 codes, -3 reads none.
  const std::int32_t length = std::clamp(keyLength, 0, kKeyLength);
  for (std::int32_t i = 1; i <= length; ++i) key(i) = static_cast<char>(keyText[i - 1]);
  StrPutNumStrings(s);
  StrPutKey(s, key);
  StrPutOpen(s, open);
  StrPutNumEndNodes(s, 0);
  StrPutNumElements(s, 0);
  // Elements and nodes share one numbering. A string of n segments holds n + 1 nodes, so the next
  // string starts after the previous one's nodes, not after its elements: a string starting at 1
  // with 3 segments fills nodes 1 to 4, and the next starts at 5. Only the last string can grow,
  // because the start of its successor is fixed here.
  StrPutFirstElement(s, s == 1 ? 1 : StrGetFirstElement(s - 1) + StrGetNumEndNodes(s - 1));
  return kTrue;
}

Lf StringReadMap(Lf tip, Cd& start, const Cd& end, Cd& anchor) {
  Cd heldStart = ToModel(start);
  const Cd heldEnd = ToModel(end);
  Cd heldAnchor = ToModel(anchor);
  const Lf stored = StringRead(tip, heldStart, heldEnd, heldAnchor);
  // Both points are written back even on a refusal. StringRead has not touched them then, so the
  // caller gets its own values after a round trip through model coordinates.
  start = FromModel(heldStart);
  anchor = FromModel(heldAnchor);
  return stored;
}

Lf StringRead(Lf tip, Cd& start, const Cd& end, Cd& anchor) {
  const std::int32_t s = StrGetNumStrings();
  if (s < 1) return kFalse;
  // The segment is appended to the last string as element e, between nodes e and e + 1. With first
  // element 5 and 2 elements stored, e is 7 and the end goes to node 8, which is why room is asked
  // for e + 1.
  const std::int32_t e = StrGetFirstElement(s) + StrGetNumElements(s);
  if (!IsTrue(StrHasRoom(StrLimit::kNodes, e + 1))) return kFalse;
  const bool firstSegment = StrGetNumEndNodes(s) == 0;
  Cd z1 = start;
  // A later segment begins at the last stored node, whatever start the caller passed, so the
  // string has no gaps.
  if (!firstSegment) StrGetNode(z1, e);

  // The segment's kind and shape, decided before anything is stored.
  Cd a = anchor, G = 0.0;
  double dymima = 0.0;
  bool straight = true;
  if (IsTrue(tip)) {
    // A tip takes no anchor from the caller: the midpoint of its chord is stored and handed back.
    a = 0.5 * (z1 + end);
  } else if (IsTrue(LfNearSegment(z1, anchor, end))) {
    // An anchor close enough to the chord is moved onto it by dropping its imaginary part in the
    // chord's local coordinates. The segment then counts as straight, with G and dymima left at 0.
    ZGlobal(a, Cd(ZLocalD(anchor, z1, end).real(), 0.0), z1, end);
  } else {
    double alpha = 0.0, beta = 0.0;
    CuAnchorAngles(ZLocalD(anchor, z1, end), alpha, beta);
    G = CuBigGFromAngles(alpha, beta);
    // An anchor outside the circle on the chord (or a chord of no length) makes no curve.
    if (!(std::abs(G) <= 0.5)) {
      // Nothing has been stored at this point, so a refused segment leaves the string unchanged.
      // The negated comparison also sends a G that is not a number here.
      Say(3, string_msg::kBadInput);
      return kFalse;
    }
    // An anchor on the chord's line itself (possible while the tolerance is negative) is straight.
    straight = G == 0.0;
    if (!straight) dymima = CuDymimaFromBigG(G);
  }

  // The first segment stores both of its ends and later ones only their end, which keeps the node
  // count one above the element count.
  if (firstSegment) {
    StrPutNode(e, start);
    StrPutNumEndNodes(s, 1);
  } else {
    // The start really used goes back to the caller.
    start = z1;
  }
  StrPutNode(e + 1, end);
  StrPutNumEndNodes(s, StrGetNumEndNodes(s) + 1);
  StrPutAnchor(e, a);
  anchor = a;
  StrPutStraight(e, ToLf(straight));
  StrPutNumElements(s, StrGetNumElements(s) + 1);
  if (IsTrue(tip)) {
    // BigG and dymima are not written for a tip, so the tip flag must be tested before they are
    // read, as StrDrawString does.
    StrPutTip(e, kTrue);
    return kTrue;
  }
  StrPutTip(e, kFalse);
  StrPutBigG(e, G);
  StrPutDymima(e, dymima);
  return kTrue;
}

// [SECTION] Reading back
Lf StrFindKey(const Text<32>& key, std::int32_t& s) {
  // Keys are not checked for duplicates when a string is added. Of equal keys the lowest index is
  // found, and s keeps its value when there is no match.
  const std::int32_t count = StrGetNumStrings();
  for (std::int32_t i = 1; i <= count; ++i) {
    Text<32> stored;
    StrGetKey(i, stored);
    if (stored.view() == key.view()) {
      s = i;
      return kTrue;
    }
  }
  return kFalse;
}

std::int32_t StrCount(std::int32_t& count) {
  count = StrGetNumStrings();
  return count;
}

std::int32_t StrGetInfo(std::int32_t s, std::int32_t* keyText, std::int32_t& keyLength, Lf& open, double& tolerance,
                        std::int32_t& segments) {
  Text<32> key;
  StrGetKey(s, key);
  const std::size_t blank = key.view().find(' ');
  // The key ends at its first blank, so a key with a blank inside is reported only up to there. A
  // key without blanks has the full 32 characters.
  keyLength = blank == std::string_view::npos ? kKeyLength : static_cast<std::int32_t>(blank);
  // One code past the length is copied as well, the blank itself, where the key has one: length 5
  // copies 6 codes, length 32 copies 32. The caller's array needs room for that extra code.
  const std::int32_t codes = std::min(keyLength + 1, kKeyLength);
  for (std::int32_t i = 1; i <= codes; ++i) keyText[i - 1] = static_cast<unsigned char>(key(i));
  open = StrGetOpen(s);
  tolerance = StringTable.tolerance;
  segments = StrGetNumElements(s);
  return segments;
}

void StrGetHeldSegment(std::int32_t s, std::int32_t q, Lf& tip, Cd& start, Cd& end, Cd& anchor) {
  // Segments count from 1 within their string: with first element 5, segment 2 is element 6,
  // between nodes 6 and 7. Neither s nor q is checked here.
  const std::int32_t e = StrGetFirstElement(s) + q - 1;
  tip = StrGetTip(e);
  StrGetNode(start, e);
  StrGetNode(end, e + 1);
  StrGetAnchor(anchor, e);
}

void StrGetSegment(std::int32_t s, std::int32_t q, Lf& tip, Cd& start, Cd& end, Cd& anchor) {
  StrGetHeldSegment(s, q, tip, start, end, anchor);
  start = FromModel(start);
  end = FromModel(end);
  anchor = FromModel(anchor);
}

// [SECTION] Reset
namespace {

// No strings and their tables as at load (the check range too); the settings and the changed flag
// stay.
void EmptyStrings() {
  using T = StringTableData;
  ResetToLoadedKeeping(StringTable, &T::tolerance, &T::draw, &T::openSetting, &T::changed, &T::changedCount);
}

}  // namespace

void StringReset() {
  EmptyStrings();
  StringRecordsForget();
  // EmptyStrings keeps the tolerance, so the full reset has to set it itself. The value is
  // negative until StrTolAbs or a new setting replaces it.
  StringTable.tolerance = -0.0001;
  StrSetChanged(kTrue);
  SolInvalidate();
}

// Unlike StringReset, this leaves the tolerance and the changed flag alone and does not call
// StringRecordsForget.
void StringClear() {
  EmptyStrings();
  SolInvalidate();
}

// Only nodes and anchors are positions and move. BigG and dymima follow from where the anchor lies
// relative to its chord, so they stay as stored.
void StrMoveOrigin(const OriginMove& move) {
  StringTableData& t = StringTable;
  for (std::int32_t s = 1; s <= t.numStrings; ++s) {
    const std::int32_t first = t.firstElement(s);
    for (std::int32_t n = first; n < first + t.numEndNodes(s); ++n) t.node(n) = move.Double(t.node(n));
    for (std::int32_t e = first; e < first + t.numElements(s); ++e) t.anchor(e) = move.Double(t.anchor(e));
  }
}

// The stored tolerance itself changes sign here, not just the returned value, so later readers see
// it positive too.
double StrTolAbs() {
  StringTable.tolerance = std::abs(StringTable.tolerance);
  return StringTable.tolerance;
}

// [SECTION] Drawing
void StrDrawString(std::int32_t s) {
  SetMarker(kStringMarker);
  const auto pen = [](const Cd& z, std::int32_t code) {
    PlotPen(std::complex<float>(static_cast<float>(z.real()), static_cast<float>(z.imag())), code);
  };
  const std::int32_t first = StrGetFirstElement(s);
  for (std::int32_t e = first; e < first + StrGetNumElements(s); ++e) {
    Cd z1, z2;
    StrGetNode(z1, e);
    StrGetNode(z2, e + 1);
    // This test must come first: a tip has no BigG or dymima of its own and is drawn as its chord.
    if (IsTrue(StrGetStraight(e)) || IsTrue(StrGetTip(e))) {
      pen(z1, 0);
      pen(z2, 1);
      continue;
    }
    Cd G;
    StrGetBigG(G, e);
    const double dymima = StrGetDymima(e);
    for (std::int32_t i = 0; i < kCuCurvePoints; ++i) {
      Cd z;
      // The curve parameter starts at -1 and grows by 0.01 a point, so point 50 lies at -0.5. The
      // first point gets pen code 0 and the rest code 1, as for the two ends of a straight
      // segment.
      CuArcPoint(z, -1.0 + 0.01 * i, G, dymima, z1, z2);
      pen(z, i == 0 ? 0 : 1);
    }
  }
}

void StrDrawAll() {
  if (!IsTrue(StringTable.draw)) return;
  for (std::int32_t s = 1; s <= StrGetNumStrings(); ++s) StrDrawString(s);
}

}  // namespace engine
