// The polygon store.
//
// Index:
//   [SECTION] Module data and helpers
//   [SECTION] Storing and set-up
//   [SECTION] Keys
//   [SECTION] Queries
//   [SECTION] Clearing
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#include "engine/aquifer/polygon.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/aquifer/pointmarks.hpp"
#include "engine/aquifer/polycross.hpp"
#include "engine/aquifer/sidetable.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

// [SECTION] Module data and helpers
PolygonStoreData PolygonStore;

namespace {

using Cd = std::complex<double>;

// pi rounded to single precision, as the vertex angles use it.
constexpr double kPiSingle = static_cast<double>(3.14159265358979323846f);

bool ValidPolygon(std::int32_t n) { return n >= 1 && n <= PolygonStore.polygonCount; }

std::int32_t CountOf(std::int32_t n) { return ValidPolygon(n) ? PolygonStore.vertexCount(n) : 0; }

// Pool number of vertex i (1..m) of polygon n.
std::int32_t PoolOf(std::int32_t i, std::int32_t n) { return PolygonStore.vertexIndex(i, n); }

const Cd& VertexOf(std::int32_t i, std::int32_t n) { return PolygonStore.vertexPool(PoolOf(i, n)); }

void ErrorLine(const std::string& text) {
  MessageLines(1).set(text);
  TermIo(3, 1);
}

// Sum over the sides of the signed areas of the triangles (vertex j, vertex j+1, mean vertex):
// Im Z_j * L_j / 2 is the signed distance of the mean from side j. A side of length 0 adds nothing.
double SignedAreaOf(std::int32_t n) {
  const std::int32_t m = PolygonStore.vertexCount(n);
  if (m < 1) return 0.0;
  Cd c(0.0, 0.0);
  for (std::int32_t j = 1; j <= m; ++j) c += VertexOf(j, n);
  c /= static_cast<double>(m);
  double A = 0.0;
  for (std::int32_t j = 1; j <= m; ++j) {
    const double L = PolygonStore.sideLength(PoolOf(j, n));
    if (L == 0.0) continue;
    Cd Z;
    ZLocalD(Z, c, VertexOf(j, n), VertexOf(j == m ? 1 : j + 1, n));
    A += Z.imag() * 0.25 * L * L;
  }
  return A;
}

// Area, bounding box and longest side of polygon n from its stored vertices.
void UpdateAreaAndBox(std::int32_t n) {
  PolygonStoreData& s = PolygonStore;
  const std::int32_t m = s.vertexCount(n);
  s.area(n) = SignedAreaOf(n);
  if (m < 1) {
    s.boxXMin(n) = s.boxYMin(n) = s.boxXMax(n) = s.boxYMax(n) = 0.0;
    s.longestSide(n) = 0.0;
    return;
  }
  double xmin = VertexOf(1, n).real(), xmax = xmin;
  double ymin = VertexOf(1, n).imag(), ymax = ymin;
  double longest = 0.0;
  for (std::int32_t i = 1; i <= m; ++i) {
    const Cd& v = VertexOf(i, n);
    xmin = std::min(xmin, v.real());
    xmax = std::max(xmax, v.real());
    ymin = std::min(ymin, v.imag());
    ymax = std::max(ymax, v.imag());
    longest = std::max(longest, s.sideLength(PoolOf(i, n)));
  }
  s.boxXMin(n) = xmin;
  s.boxYMin(n) = ymin;
  s.boxXMax(n) = xmax;
  s.boxYMax(n) = ymax;
  s.longestSide(n) = longest;
}

// Side lengths, perimeter, interior angles, tolerances, area and box of polygon n (1..kMaxPolygons)
// from its vertices in the pool, in their order.
void SetUpGeometry(std::int32_t n) {
  PolygonStoreData& s = PolygonStore;
  const std::int32_t m = std::min(s.vertexCount(n), kMaxPolygonVertices);
  s.perimeter(n) = 0.0;
  for (std::int32_t k = 1; k <= m; ++k) {
    const double len = std::abs(VertexOf(BnWrap(k + 1, m), n) - VertexOf(k, n));
    s.sideLength(PoolOf(k, n)) = len;
    s.perimeter(n) += len;
  }
  // Interior angle at b = vertex k: pi - (turn from a-b to b-c).
  for (std::int32_t k = 1; k <= m; ++k) {
    const Cd& a = VertexOf(BnWrap(k - 1, m), n);
    const Cd& b = VertexOf(k, n);
    const Cd& c = VertexOf(BnWrap(k + 1, m), n);
    Cd Z;
    ZLocalD(Z, c, a, b);
    s.vertexAngle(PoolOf(k, n)) = kPiSingle - PLog(Z - 1.0).imag();
  }
  // Tolerances from the mean side length; none for a polygon without vertices.
  const double L = m >= 1 ? s.perimeter(n) / m : 0.0;
  s.nodeTolerance(n) = s.nodeFactor * L;
  s.sideTolerance(n) = s.sideFactor * L;
  // Area and box are current as soon as the polygon is set up.
  UpdateAreaAndBox(n);
  AdvanceModelGeneration();
}

// Start (1-based) and length of word k of the key text; false when there are fewer words.
bool KeyWord(std::int32_t k, std::int32_t& start, std::int32_t& length) {
  const PolygonStoreData& s = PolygonStore;
  std::int32_t p = 1;
  std::int32_t word = 0;
  while (p <= s.keyTextLength) {
    while (p <= s.keyTextLength && s.keyText(p) == ' ') ++p;
    if (p > s.keyTextLength) break;
    std::int32_t e = p;
    while (e <= s.keyTextLength && s.keyText(e) != ' ') ++e;
    if (++word == k) {
      start = p;
      length = e - p;
      return true;
    }
    p = e;
  }
  return false;
}

// Polygon n's key into key[0..cap-1] (not blanked here); its length, 0 for none.
std::int32_t CopyKey(std::int32_t n, char* key, std::int32_t cap) {
  std::int32_t start = 0, length = 0;
  if (n < 1 || !KeyWord(n, start, length)) return 0;
  if (length == 1 && PolygonStore.keyText(start) == kNoKeyWord) return 0;
  length = std::min(length, cap);
  for (std::int32_t k = 0; k < length; ++k) key[k] = PolygonStore.keyText(start + k);
  return length;
}

// Pen path through vertices 1..m of polygon n, closed when asked.
void PenPolygon(std::int32_t n, bool closed) {
  const std::int32_t m = CountOf(n);
  if (m < 1) return;
  for (std::int32_t i = 1; i <= m; ++i) {
    const Cd& v = VertexOf(i, n);
    PlotPen(std::complex<float>(static_cast<float>(v.real()), static_cast<float>(v.imag())), i == 1 ? 0 : 1);
  }
  if (closed) {
    const Cd& v = VertexOf(1, n);
    PlotPen(std::complex<float>(static_cast<float>(v.real()), static_cast<float>(v.imag())), 1);
  }
}

// Blanks the labels that the pool reaches for the first time, up to entry upTo.
void BlankNewLabels(std::int32_t upTo) {
  PolygonStoreData& s = PolygonStore;
  for (; s.labelsSet < upTo; ++s.labelsSet) s.vertexLabel(s.labelsSet + 1).blank();
}

// Empties the store (both resets): polygons, pool, labels, keys, the first six side groups.
void EmptyStore() {
  PolygonStoreData& s = PolygonStore;
  s.polygonCount = 0;
  s.vertexCount.fill(0);
  const std::int32_t used = std::clamp(s.poolCount, 0, kVertexPoolSize);
  for (std::int32_t k = 1; k <= used; ++k) s.vertexLabel(k).blank();
  s.poolCount = 0;
  s.keyTextLength = 0;
  s.lastKeyStart = 0;
  s.keyTextCapacity = kKeyTextCapacity;
  s.keyText.blank();
  BnSideZeroGroups();
  AdvanceModelGeneration();
}

}  // namespace

// [SECTION] Storing and set-up
Lf BnAppendKey(std::string_view key) {
  PolygonStoreData& s = PolygonStore;
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  if (key.size() > static_cast<std::size_t>(kMaxKeyLength)) {
    ErrorLine(polygon_msg::kKeyTooLong1 + FmtI(kMaxKeyLength, 5) + polygon_msg::kKeyTooLong2);
    return kFalse;
  }
  if (key.find(' ') != std::string_view::npos || (!key.empty() && key.front() == '$')) {
    ErrorLine(polygon_msg::kKeyUnusable);
    return kFalse;
  }
  const std::int32_t length = key.empty() ? 1 : static_cast<std::int32_t>(key.size());
  if (s.keyTextLength + length + 1 > s.keyTextCapacity) {
    ErrorLine(polygon_msg::kKeyTextFull);
    return kFalse;
  }
  s.lastKeyStart = s.keyTextLength;
  if (key.empty()) {
    s.keyText(s.keyTextLength + 1) = kNoKeyWord;
  } else {
    s.keyText.put(static_cast<std::size_t>(s.keyTextLength) + 1, key);
  }
  s.keyTextLength += length + 1;
  s.keyText(s.keyTextLength) = ' ';
  return kTrue;
}

void BnStorePolygon(const std::complex<double>* vertices, std::int32_t count, const std::int32_t* keyChars,
                    std::int32_t keyLength) {
  PolygonStoreData& s = PolygonStore;
  // Check first: a refused polygon leaves the store as it was.
  if (s.polygonCount >= kMaxPolygons) {
    ErrorLine(polygon_msg::kTooManyPolygons1 + FmtI(kMaxPolygons, 4) + polygon_msg::kTooManyPolygons2);
    return;
  }
  if (count < 1 || count > kMaxPolygonVertices) {
    ErrorLine(polygon_msg::kVertexCount1 + FmtI(count, 6) + polygon_msg::kVertexCount2 +
              FmtI(kMaxPolygonVertices, 4) + polygon_msg::kVertexCount3);
    return;
  }
  if (count > kVertexPoolSize - s.poolCount) {
    ErrorLine(polygon_msg::kPoolFull1 + FmtI(kVertexPoolSize, 6) + polygon_msg::kPoolFull2);
    return;
  }
  std::string key;
  for (std::int32_t k = 0; k < std::max(keyLength, 0); ++k) key.push_back(static_cast<char>(keyChars[k] & 0xFF));
  if (!IsTrue(BnAppendKey(key))) return;

  const std::int32_t n = ++s.polygonCount;
  s.vertexCount(n) = count;
  for (std::int32_t i = 1; i <= count; ++i) {
    s.workList(i) = vertices[i - 1];
    s.vertexPool(s.poolCount + i) = vertices[i - 1];
    s.vertexIndex(i, n) = s.poolCount + i;
  }
  s.poolCount += count;
  BlankNewLabels(s.poolCount);
  BnSetup(n);
}

void BnSetup(std::int32_t n) {
  PolygonStoreData& s = PolygonStore;
  if (n < 1 || n > kMaxPolygons) return;
  const std::int32_t m = std::min(s.vertexCount(n), kMaxPolygonVertices);
  auto& W = s.workList;
  if (m >= 1) {
    W(m + 1) = W(1);
    for (std::int32_t k = 1; k <= m; ++k) s.sideLength(PoolOf(k, n)) = std::abs(W(k + 1) - W(k));
    // Clockwise: reverse, keeping vertex 1 (A B C D becomes A D C B). Labels stay with the pool.
    if (SignedAreaOf(n) < 0.0) {
      for (std::int32_t k = 1; k <= m; ++k) s.reverseList(k) = W(k);
      for (std::int32_t k = 2; k <= m; ++k) W(k) = s.reverseList(m + 2 - k);
    }
    for (std::int32_t k = 1; k <= m; ++k) s.vertexPool(PoolOf(k, n)) = W(k);
  }
  SetUpGeometry(n);
}

void BnDropLast() {
  PolygonStoreData& s = PolygonStore;
  if (s.polygonCount < 1) return;
  const std::int32_t n = s.polygonCount;
  const std::int32_t m = s.vertexCount(n);
  // Give the pool entries back when they are the last ones of the pool, as storing leaves them.
  if (m >= 1) {
    std::int32_t lo = PoolOf(1, n), hi = lo;
    for (std::int32_t i = 2; i <= m; ++i) {
      lo = std::min(lo, PoolOf(i, n));
      hi = std::max(hi, PoolOf(i, n));
    }
    if (hi == s.poolCount && hi - lo + 1 == m) {
      for (std::int32_t k = lo; k <= hi; ++k) s.vertexLabel(k).blank();
      s.poolCount = lo - 1;
    }
  }
  s.vertexCount(n) = 0;
  s.area(n) = 0.0;
  s.polygonCount = n - 1;
  AdvanceModelGeneration();
  // Remove the last key; the one before becomes the last, so a further drop removes it as well.
  s.keyTextLength = std::max(s.lastKeyStart, 0);
  for (std::int32_t k = s.keyTextLength + 1; k <= kKeyTextCapacity; ++k) s.keyText(k) = ' ';
  std::int32_t start = s.keyTextLength;  // the separator after the new last key
  while (start > 1 && s.keyText(start - 1) != ' ') --start;
  s.lastKeyStart = s.keyTextLength > 0 ? start - 1 : 0;
}

void BnUpdateAreas() {
  for (std::int32_t n = 1; n <= PolygonStore.polygonCount; ++n) UpdateAreaAndBox(n);
}

// [SECTION] Keys
void BnFindKey(std::int32_t wordNumber, std::int32_t& n) {
  const PolygonStoreData& s = PolygonStore;
  std::int32_t index = 0;
  MatchKeywordExact(kMaxKeyLength, s.keyTextLength, s.keyText.view(), wordNumber, index);
  if (!IsTrue(ParserState.illegal) && !IsTrue(ParserState.empty)) {
    n = index;
    return;
  }
  // No key: the infinite-aquifer words. illegal stays set.
  GetStr(wordNumber);
  const Text<kMaxKeyLength> word(CommandLine.stringParameter.sub(1, kMaxKeyLength));
  const bool infTail = word(2) == 'i' && word(3) == 'n' && word(4) == 'f';
  n = (infTail || word.trimmed() == "inf") ? 0 : -1;
}

void BnKey(std::int32_t maxLength, std::int32_t& keyLength, char* key, std::int32_t n) {
  const std::int32_t cap = std::min(maxLength, kMaxKeyLength);
  for (std::int32_t k = 0; k < cap; ++k) key[k] = ' ';
  keyLength = cap > 0 ? CopyKey(n, key, cap) : 0;
}

std::string BnName(std::int32_t n) {
  if (n == 0) return "INF";
  char key[kMaxKeyLength];
  std::int32_t length = 0;
  BnKey(kMaxKeyLength, length, key, n);
  std::string name = std::to_string(n);
  if (length > 0) name += " (" + std::string(key, static_cast<std::size_t>(length)) + ")";
  return name;
}

// [SECTION] Queries
std::int32_t BnPolygonCount() { return PolygonStore.polygonCount; }
std::int32_t BnMaxPolygons() { return kMaxPolygons; }
std::int32_t BnMaxVertices() { return kMaxPolygonVertices; }
std::int32_t BnVertexCount(std::int32_t n) { return CountOf(n); }

void BnVertexD(std::complex<double>& z, std::int32_t i, std::int32_t n) {
  const std::int32_t m = CountOf(n);
  if (m < 1) {
    z = 0.0;
    return;
  }
  i = BnWrap(i, m);
  z = (i >= 1 && i <= m) ? VertexOf(i, n) : Cd(0.0, 0.0);
}

void BnVertex(std::complex<float>& z, std::int32_t i, std::int32_t n) {
  const std::int32_t m = CountOf(n);
  if (m < 1) {
    z = 0.0f;
    return;
  }
  if (i > m) i = 1;
  if (i < 1) i = BnWrap(i, m);
  const Cd v = (i >= 1 && i <= m) ? VertexOf(i, n) : Cd(0.0, 0.0);
  z = std::complex<float>(static_cast<float>(v.real()), static_cast<float>(v.imag()));
}

void BnVertexLabel(Text<kVertexLabelLength>& label, std::int32_t i, std::int32_t n) {
  if (i >= 1 && i <= CountOf(n)) {
    label = PolygonStore.vertexLabel(PoolOf(i, n));
  } else {
    label.blank();
  }
}

double BnSideLength(std::int32_t i, std::int32_t n) {
  const std::int32_t m = CountOf(n);
  if (m < 1) return 0.0;
  i = BnWrap(i, m);
  return (i >= 1 && i <= m) ? PolygonStore.sideLength(PoolOf(i, n)) : 0.0;
}

double BnVertexAngle(std::int32_t i, std::int32_t n) {
  const std::int32_t m = CountOf(n);
  if (m < 1) return 0.0;
  i = BnWrap(i, m);
  return (i >= 1 && i <= m) ? PolygonStore.vertexAngle(PoolOf(i, n)) : 0.0;
}

double BnPerimeter(std::int32_t n) { return ValidPolygon(n) ? PolygonStore.perimeter(n) : 0.0; }
double BnArea(std::int32_t n) { return ValidPolygon(n) ? PolygonStore.area(n) : 0.0; }

double BnSignedArea(std::int32_t n) { return ValidPolygon(n) ? SignedAreaOf(n) : 0.0; }

void BnCentroid(std::complex<double>& z, std::int32_t n) {
  const std::int32_t m = CountOf(n);
  z = 0.0;
  if (m < 1) return;
  for (std::int32_t j = 1; j <= m; ++j) z += VertexOf(j, n);
  z /= static_cast<double>(m);
}

void BnBisectorPoint(std::complex<double>& z, std::int32_t i, std::int32_t n, double d) {
  Cd v, prev, next;
  BnVertexD(v, i, n);
  BnVertexD(prev, i - 1, n);
  BnVertexD(next, i + 1, n);
  const Cd u1 = (prev - v) / BnSideLength(i - 1, n);
  const Cd u2 = (next - v) / BnSideLength(i, n);
  const Cd sum = u1 + u2;
  const double a = std::abs(sum);
  // At a straight vertex the two unit vectors cancel: the bisector is the inward normal.
  const Cd s = a > 0.0 ? sum / a : Cd(0.0, 1.0) * u2;
  z = v + d * s;
}

std::int32_t BnWrapIndex(std::int32_t i, std::int32_t n) { return i == CountOf(n) + 1 ? 1 : i; }
std::int32_t BnLastMenuCount() { return PolygonStore.menuCount; }
Lf BnChanged() { return PolygonStore.changed; }

void BnSetChanged(Lf flag) {
  PolygonStore.changed = flag;
  PolygonStore.changedCount = PolygonStore.polygonCount;
}

// [SECTION] Clearing
void BnReset() {
  PolygonStoreData& s = PolygonStore;
  // Every slot of the store and of the side table back to its start (tolerances 0.001 and 1e-8);
  // kept: the settings (DRAW switch, vertex and side factors) and the menu's count at RETURN.
  using T = PolygonStoreData;
  ResetToLoadedKeeping(s, &T::drawPolygons, &T::nodeFactor, &T::sideFactor, &T::menuCount);
  ResetToLoaded(BnSideTable);
  EmptyStore();
  s.changed = kTrue;
  SolInvalidate();
}

void BnResetFactors() {
  PolygonStore.nodeFactor = kBnNodeFactorAtStart;
  PolygonStore.sideFactor = kBnSideFactorAtStart;
}

void BnClear() {
  EmptyStore();
  SolInvalidate();
}

void BnMoveOrigin(const OriginMove& move) {
  PolygonStoreData& s = PolygonStore;
  for (std::int32_t k = 1; k <= s.poolCount; ++k) s.vertexPool(k) = move.Double(s.vertexPool(k));
  for (std::int32_t n = 1; n <= s.polygonCount; ++n) SetUpGeometry(n);
  // The side table: each side in use once (a side shared by groups carries one number).
  BnSideTableData& t = BnSideTable;
  std::vector<bool> moved(static_cast<std::size_t>(kMaxSides) + 1, false);
  for (std::int32_t g = 1; g <= t.sideGroupCount; ++g) {
    for (std::int32_t i = 1; i <= t.groupSideCount(g); ++i) {
      const std::int32_t k = t.sideNumber(i, g);
      if (k < 1 || k > kMaxSides || moved[static_cast<std::size_t>(k)]) continue;
      moved[static_cast<std::size_t>(k)] = true;
      t.sideStart(k) = move.Double(t.sideStart(k));
      t.sideEnd(k) = move.Double(t.sideEnd(k));
    }
  }
  IntersectionTableData& x = IntersectionTable;
  const std::int32_t traced = std::min(x.isectCount, kMaxIsectVertices);
  for (std::int32_t i = 1; i <= traced; ++i) x.isectVertex(i) = move.Double(x.isectVertex(i));
  // The marks and point caches of this thread hold points from the old origin.
  BnMarksClear();
}

// [SECTION] Draw and records
void DrawPolygons() {
  if (!IsTrue(PolygonStore.drawPolygons)) return;
  for (std::int32_t n = 1; n <= PolygonStore.polygonCount; ++n) PenPolygon(n, true);
}

void DrawPolygon(std::int32_t n) { PenPolygon(n, true); }
void DrawPolygonOpen(std::int32_t n) { PenPolygon(n, false); }

void DrawVertexList(std::int32_t count, const std::complex<float>* vertices) {
  if (count < 1) return;
  for (std::int32_t i = 0; i < count; ++i) PlotPen(vertices[i], i == 0 ? 0 : 1);
  PlotPen(vertices[0], 1);
}

void WritePolygonLayout(std::int32_t n, std::int32_t unit) {
  const std::int32_t m = CountOf(n);
  // A polygon without vertices (or a number outside the store) has no record.
  if (m < 1) return;
  Text<kMaxKeyLength> key;
  const std::int32_t keyLength = CopyKey(n, key.c, kMaxKeyLength);
  std::string head = "\"polygon\" ";
  head += keyLength > 0 ? "\"" + std::string(key.view()) + "\"" : std::string("\"\" ");
  head += FmtI(m + 1, 8);
  WriteUnitRecord(unit, head);
  for (std::int32_t i = 1; i <= m + 1; ++i) {
    const Cd& v = VertexOf(i > m ? 1 : i, n);
    WriteUnitRecord(unit, LayoutPositionXY(v));
  }
}

namespace polygon_msg {
inline constexpr const char* kRecPolygons = "+++NUMBER OF POLYGONS READ FROM RESTART FILE IS ";
inline constexpr const char* kRecSides1 = "+++NUMBER OF SIDES OF POLYGON NR ";
inline constexpr const char* kRecSides2 = " READ FROM RESTART FILE IS ";
inline constexpr const char* kRecNodes = "+++TOTAL NUMBER OF NODES IN MODULE POLYGON READ FROM RESTART FILE IS ";
inline constexpr const char* kRecExceeds = "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER (";
inline constexpr const char* kRecAborted = "); I/O ABORTED+++";
}  // namespace polygon_msg

namespace {

// Points and words of the front end's bounding polygon (two points per vertex, 32 key codes).
inline constexpr std::int32_t kBoundingPoints = 2 * (kMaxPolygonVertices + 1);
inline constexpr std::int32_t kBoundingWords = 256;
// Staging copies of the bounding polygon the front end hands over; live for the process.
Table1<std::complex<double>, kBoundingPoints> BoundingPoints{};
Table1<std::int32_t, kBoundingWords> BoundingWords{};
// The key text with room for the up to 3 characters that the record moves beyond the used length.
char KeyScratch[kKeyTextCapacity + 4];

bool PolyCountFits(std::int32_t count, std::int32_t limit, std::string line1, int width, std::int32_t& status) {
  using namespace polygon_msg;
  return RecordCountFits(count, limit, status, -2, line1 + FmtI(count, width),
                         std::string(kRecExceeds) + FmtI(limit, width) + kRecAborted);
}

// The tolerances and key bookkeeping that the record does not carry.
void AfterPolygonRead() {
  PolygonStoreData& s = PolygonStore;
  for (std::int32_t n = 1; n <= s.polygonCount; ++n) {
    const std::int32_t m = s.vertexCount(n);
    double longest = 0.0;
    for (std::int32_t i = 1; i <= m; ++i) longest = std::max(longest, s.sideLength(PoolOf(i, n)));
    s.longestSide(n) = longest;
    const double L = m >= 1 ? s.perimeter(n) / m : 0.0;
    s.nodeTolerance(n) = s.nodeFactor * L;
    s.sideTolerance(n) = s.sideFactor * L;
  }
  for (std::int32_t k = s.keyTextLength + 1; k <= kKeyTextCapacity; ++k) s.keyText(k) = ' ';
  std::int32_t p = s.keyTextLength - 1;
  while (p >= 1 && s.keyText(p) != ' ') --p;
  s.lastKeyStart = std::max(p, 0);
  AdvanceModelGeneration();
}

}  // namespace

void PolygonRecords(char& mode, std::int32_t& unit, std::int32_t& status) {
  using namespace polygon_msg;
  PolygonStoreData& s = PolygonStore;
  BnSideTableData& t = BnSideTable;
  const bool reading = mode == 'I';

  // Counts are read into locals and stored only once they fit their tables.
  std::int32_t nB = s.polygonCount;
  RecMove1(nB, unit, mode, status);
  if (!PolyCountFits(nB, kMaxPolygons, kRecPolygons, 5, status)) return;
  s.polygonCount = nB;
  RecMove(s.vertexCount.begin(), nB, unit, mode, status);
  for (std::int32_t i = 1; i <= nB && status == 0; ++i) {
    if (!PolyCountFits(s.vertexCount(i), kMaxPolygonVertices,
                       std::string(kRecSides1) + FmtI(i, 5) + kRecSides2, 5, status))
      return;
  }
  std::int32_t nN = s.poolCount;
  RecMove1(nN, unit, mode, status);
  if (!PolyCountFits(nN, kVertexPoolSize, kRecNodes, 6, status)) return;
  s.poolCount = nN;
  BlankNewLabels(nN);
  for (std::int32_t i = 1; i <= nB; ++i) {
    for (std::int32_t k = 1; k <= s.vertexCount(i); ++k) {
      RecMove1(s.vertexIndex(k, i), unit, mode, status);
      if (status == 0 && (s.vertexIndex(k, i) < 1 || s.vertexIndex(k, i) > nN) &&
          !RecordRowFits(nN + 1, nN, status))
        return;
    }
  }
  RecMove1(s.tolSingle, unit, mode, status);
  RecMove1(s.tolDouble, unit, mode, status);
  RecMove(s.vertexPool.begin(), nN, unit, mode, status);
  RecMove(s.sideLength.begin(), nN, unit, mode, status);
  RecMove(s.vertexAngle.begin(), nN, unit, mode, status);
  RecMove(s.perimeter.begin(), nB, unit, mode, status);
  RecMove(s.area.begin(), nB, unit, mode, status);
  for (std::int32_t k = 1; k <= nN; ++k) RecLabel(s.vertexLabel(k), unit, mode, status);
  RecMove1(s.drawPolygons, unit, mode, status);
  std::int32_t capacity = s.keyTextCapacity;
  RecMove1(capacity, unit, mode, status);  // a constant of the store: the file's value is not taken
  std::int32_t K = s.keyTextLength;
  RecMove1(K, unit, mode, status);
  if (!RecordRowFits(K, kKeyTextCapacity, status)) return;
  const std::int32_t keyItems = (K + K % 4 + 3) / 4;
  std::memset(KeyScratch, ' ', sizeof KeyScratch);
  if (!reading) std::memcpy(KeyScratch, s.keyText.c, kKeyTextCapacity);
  RecMove(reinterpret_cast<std::int32_t*>(KeyScratch), keyItems, unit, mode, status);
  if (reading && status == 0) {
    std::memcpy(s.keyText.c, KeyScratch, kKeyTextCapacity);
    s.keyTextLength = K;
  }
  for (std::int32_t i = 1; i <= nB; ++i) {
    RecMove1(s.boxXMin(i), unit, mode, status);
    RecMove1(s.boxYMin(i), unit, mode, status);
    RecMove1(s.boxXMax(i), unit, mode, status);
    RecMove1(s.boxYMax(i), unit, mode, status);
  }

  // The side table of the well area elements.
  std::int32_t groups = t.sideGroupCount, sides = t.sideTotal;
  RecMove1(groups, unit, mode, status);
  RecMove1(sides, unit, mode, status);
  if (!RecordRowFits(groups, kMaxSideGroups, status)) return;
  if (!RecordRowFits(sides, kMaxSides, status)) return;
  t.sideGroupCount = groups;
  t.sideTotal = sides;
  RecMove(t.groupSideCount.begin(), t.sideGroupCount, unit, mode, status);
  for (std::int32_t g = 1; g <= t.sideGroupCount; ++g)
    if (!RecordRowFits(t.groupSideCount(g), kMaxSides, status)) return;
  RecMove(t.sideStart.begin(), t.sideTotal, unit, mode, status);
  RecMove(t.sideEnd.begin(), t.sideTotal, unit, mode, status);
  for (std::int32_t g = 1; g <= t.sideGroupCount; ++g) {
    for (std::int32_t i = 1; i <= t.groupSideCount(g); ++i) {
      RecMove1(t.sideNumber(i, g), unit, mode, status);
      // A side number names a side of the table just read.
      if (reading && !RecordIndexFits(t.sideNumber(i, g), 1, t.sideTotal, status)) return;
    }
  }

  // The front end's bounding polygon.
  std::int32_t flag = 0, nQ = 0, nW = 0;
  if (!reading) {
    GuiBoundingPolygon(BoundingPoints.begin(), nQ, BoundingWords.begin(), nW, flag);
  }
  RecMove1(flag, unit, mode, status);
  RecMove1(nQ, unit, mode, status);
  if (!RecordRowFits(nQ, kBoundingPoints, status)) return;
  RecMove(BoundingPoints.begin(), nQ, unit, mode, status);
  RecMove1(nW, unit, mode, status);
  if (!RecordRowFits(nW, kBoundingWords, status)) return;
  RecMove(BoundingWords.begin(), nW, unit, mode, status);
  if (reading && status == 0) {
    PutBoundingPolygon(BoundingPoints.begin(), nQ, BoundingWords.begin(), nW, flag);
    AfterPolygonRead();
  }
}

// [SECTION] Front-end accessors
void BnFetchPolygon(std::complex<double>* vertices, std::int32_t& count, std::int32_t* keyChars,
                    std::int32_t& keyLength, std::int32_t n) {
  count = CountOf(n);
  for (std::int32_t i = 1; i <= count; ++i) vertices[i - 1] = FromModel(VertexOf(i, n));
  char key[kMaxKeyLength];
  keyLength = CopyKey(n, key, kMaxKeyLength);
  for (std::int32_t k = 0; k < keyLength; ++k) keyChars[k] = static_cast<unsigned char>(key[k]);
}

void BnStoreMapPolygon(const std::complex<double>* vertices, std::int32_t count, const std::int32_t* keyChars,
                       std::int32_t keyLength) {
  static Table1<std::complex<double>, kMaxPolygonVertices> held;
  const std::int32_t m = std::clamp(count, 0, kMaxPolygonVertices);
  for (std::int32_t i = 1; i <= m; ++i) held(i) = ToModel(vertices[i - 1]);
  BnStorePolygon(held.begin(), count, keyChars, keyLength);
}

void BnSendBoundingPolygon(std::int32_t n, std::int32_t& passThrough) {
  static Table1<std::complex<double>, kMaxPolygonVertices> vertices;
  static Table1<std::int32_t, kMaxKeyLength> keyChars;
  PolygonStoreData& s = PolygonStore;
  std::int32_t count = CountOf(n);
  // The window takes map coordinates.
  for (std::int32_t i = 1; i <= count; ++i) vertices(i) = FromModel(VertexOf(i, n));
  s.keyBuffer.blank();
  std::int32_t keyLength = CopyKey(n, s.keyBuffer.c, kMaxKeyLength);
  for (std::int32_t k = 1; k <= kMaxKeyLength; ++k) keyChars(k) = static_cast<unsigned char>(s.keyBuffer(k));
  PutBoundingPolygon(vertices.begin(), count, keyChars.begin(), keyLength, passThrough);
}

}  // namespace engine
