// The aquifer check: the global properties of the layers, the count of property zones, the property
// points of the zone of a polygon, and how two polygons lie to each other.
//
// Index:
//   [SECTION] Summary and global properties
//   [SECTION] Polygons
//   [SECTION] Sub-menu
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polycross.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

namespace {

using namespace aquifercheck_msg;


// [SECTION] Summary and global properties
// Per layer: base, thickness, conductivity, porosity (D exponents); then the zone counts.
void Summary() {
  const AquiferZonesData& a = AquiferZones;
  const LayerTableData& lt = LayerTable;
  for (std::int32_t i = 1; i <= 3; ++i) PutLine(i, kSummary[i - 1]);
  TermIo(4, 3);
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    Say(4, FmtI(L, 4) + FmtE13(a.b(L)) + FmtE13(a.H(L)) + FmtE13(a.k(L)) + FmtE13(a.n(L)));
  }
  const std::int32_t counts[5] = {lt.zoneCount, lt.kindCount(kKindConductivity), lt.kindCount(kKindThickness),
                                  lt.kindCount(kKindBase), lt.kindCount(kKindPorosity)};
  for (std::int32_t i = 1; i <= 5; ++i) PutLine(i, std::string(kCounts[i - 1]) + FmtI(counts[i - 1], 6));
  TermIo(4, 5);
}

// Layer L: conductivity, thickness, base, porosity (E exponents).
void Global(std::int32_t L) {
  const AquiferZonesData& a = AquiferZones;
  PutLine(1, std::string(kGlobal1) + FmtI(L, 4));
  PutLine(2, kGlobal2);
  PutLine(3, FmtE13(a.k(L)) + FmtE13(a.H(L)) + FmtE13(a.b(L)) + FmtE13(a.n(L)));
  TermIo(4, 3);
}

// [SECTION] Polygons
// The first 32 characters of word n as typed.
std::string TypedKey(std::int32_t n) {
  GetStr(n);
  return std::string(CommandLine.stringParameter.sub(1, kMaxKeyLength));
}

std::string KeyOf(std::int32_t p) {
  char key[kMaxKeyLength];
  std::int32_t keyLength = 0;
  BnKey(kMaxKeyLength, keyLength, key, p);
  return std::string(key, kMaxKeyLength);
}

// The polygon of the key in word n: its number, 0 for "inf", -1 (with the not-found message) for
// a key that names no polygon.
std::int32_t PolygonOfWord(std::int32_t n) {
  std::int32_t p = -1;
  BnFindKey(n, p);
  if (p < 0) Say(3, kNotFound1 + TypedKey(n) + kNotFound2);
  return p;
}

// POLYGON key: the property points of the polygon's zone, in entry order; "inf" or a polygon
// without a zone shows the global properties of the layer.
void PolygonCommand(std::int32_t layer) {
  ParserStateData& ps = ParserState;
  if (WordCount() < 2) {
    ps.missing = ps.illegal = kTrue;
    return;
  }
  const std::int32_t p = PolygonOfWord(2);
  if (p < 0) {
    ps.missing = kTrue;
    return;
  }
  ps.illegal = kFalse;
  const std::int32_t zone = AqZoneOfPolygon(p);
  if (p == 0 || zone == 0) {
    Global(layer);
    return;
  }
  const std::string key = KeyOf(p);
  const PropertyZonesData& pz = PropertyZones;
  for (std::int32_t i = 1; i <= LayerTable.pointCount; ++i) {
    if (AquiferZones.pointZone(i) != zone) continue;
    const std::int32_t kind = pz.aqPointKind(i);
    if (kind < 1 || kind > kPropertyKinds) continue;
    Say(4, std::string(kPolyNr) + FmtI(zone, 4) + kKindText[kind - 1] + FmtE13(pz.aqPointValue(i)) + Blanks(1) + key);
  }
}

// TEST key1 key2: whether the first vertex of polygon 1 lies inside polygon 2, else whether their
// sides cross. A key that names no polygon (or "inf", no polygon to test) is reported and nothing
// is tested; the command message follows at the next turn.
void TestCommand() {
  ParserStateData& ps = ParserState;
  if (WordCount() < 3) {
    ps.missing = ps.illegal = kTrue;
    return;
  }
  std::int32_t p = -1, q = -1;
  BnFindKey(2, p);
  BnFindKey(3, q);
  if (p < 1 || q < 1) {
    if (p < 1) Say(3, kNotFound1 + TypedKey(2) + kNotFound2);
    if (q < 1) Say(3, kNotFound1 + TypedKey(3) + kNotFound2);
    ps.missing = kFalse;
    ps.illegal = kTrue;
    return;
  }
  Lf crosses = kFalse;
  const bool inside = IsTrue(BnPolygonsCross(p, q, crosses));
  if (inside) {
    Say(4, kPolygon + FmtI(p, 6) + kInside + FmtI(q, 6));
  } else if (IsTrue(crosses)) {
    Say(4, kPolygon + FmtI(p, 6) + kIntersects + FmtI(q, 6));
  } else {
    Say(4, kPolygons + FmtI(p, 6) + kAnd + FmtI(q, 6) + kNoCommon);
  }
}

}  // namespace

// [SECTION] Sub-menu
void AquiferCheck() {
  enum Keyword : std::int32_t { kSumm = 1, kPoly, kLaye, kGlob, kTest, kRetu };
  CheckFrame frame;
  frame.layer = LayerCount();
  RunCheckFrame(
      SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords), frame,
      [](const CheckFrame& f) {
        PutLine(1, std::string(kBanner1) + FmtI(f.layer, 4) + kBanner1Tail);
        PutLine(2, kBanner2);
        return 2;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kSumm: Summary(); break;
          case kPoly: PolygonCommand(f.layer); break;
          case kLaye: CheckLayerCommand(f); break;
          case kGlob: Global(f.layer); break;
          case kTest: TestCommand(); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
