// The POLYGON module.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] INPUT and its node loop
//   [SECTION] SELECT, AREA, XYAVERAGE, tolerances
//   [SECTION] Menu loop
#include "engine/aquifer/polygonmenu.hpp"

#include <algorithm>
#include <cctype>
#include <complex>
#include <string>
#include <string_view>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

namespace {

using namespace polygonmenu_msg;
using Cd = std::complex<double>;

// [SECTION] Helpers
void Say2(std::int32_t channel, const std::string& line1, const std::string& line2) {
  MessageLines(1).set(line1);
  MessageLines(2).set(line2);
  TermIo(channel, 2);
}

bool SameKeyIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k]))) return false;
  }
  return true;
}

// Number of the stored polygon whose key is key (any case); 0 for none.
std::int32_t StoredPolygonWithKey(std::string_view key) {
  char buffer[kMaxKeyLength];
  for (std::int32_t n = 1; n <= BnPolygonCount(); ++n) {
    std::int32_t length = 0;
    BnKey(kMaxKeyLength, length, buffer, n);
    if (length > 0 && SameKeyIgnoringCase(std::string_view(buffer, static_cast<std::size_t>(length)), key)) return n;
  }
  return 0;
}

// The nodes of the polygon being entered, with their labels.
struct NodeList {
  std::int32_t count = 0;
  Table1<Cd, kMaxPolygonVertices> z{};
  Table1<Label, kMaxPolygonVertices> label;
};
// Scratch of one INPUT; no state survives the command.
NodeList Nodes;

// One visit of the menu.
struct Visit {
  std::int32_t level = 1;
  std::int32_t maxSides = 0;
  bool lastWasInput = false;  // the last INPUT or SELECT was a successful INPUT
  std::int32_t newPolygon = 0;
};

// [SECTION] INPUT and its node loop
enum class NodeEnd { kLetterLine, kVoid };

// Reads node lines into Nodes until a line whose first word begins with a letter (kLetterLine, the
// line is left parsed) or until the polygon has too many nodes (kVoid, reported).
NodeEnd ReadNodes(const Visit& v) {
  ParserStateData& ps = ParserState;
  Nodes.count = 0;
  const std::int32_t limit = (v.maxSides > 0 && v.maxSides < kMaxPolygonVertices) ? v.maxSides : kMaxPolygonVertices;
  for (;;) {
    ReportMenuFlags(kIllegalOrMissing, kIllegalCommand);
    Say(2, kNodePrompt);
    for (;;) {
      ReadRowLine();
      if (IsTrue(ps.empty)) continue;
      if (IsTrue(ps.illegal)) {
        ReportMenuFlags(kIllegalOrMissing, kIllegalCommand);
        continue;
      }
      break;
    }
    if (CommentCommand(kKeywords, {kBanner2, kBanner3}) || DataLineRefused(kKeywords, {kBanner2, kBanner3})) continue;
    if (IsLetter(FirstCharOfWord1())) return NodeEnd::kLetterLine;
    Cd z;
    GetPositionRealD(z, 1);
    if (DataLineSlips(2)) {
      ClearFlags();
      continue;
    }
    if (Failed()) continue;
    if (Nodes.count >= limit) {
      Say2(3, kTooManySides1 + FmtI(limit, 4), kTooManySides2);
      return NodeEnd::kVoid;
    }
    // A node on top of the last one, of the one before (a back-and-forth entry) or of the first
    // (the polygon closes by itself) would give a side of length zero.
    std::int32_t same = 0;
    if (Nodes.count >= 1 && z == Nodes.z(Nodes.count)) {
      same = Nodes.count;
    } else if (Nodes.count >= 2 && z == Nodes.z(Nodes.count - 1)) {
      same = Nodes.count - 1;
    } else if (Nodes.count >= 1 && z == Nodes.z(1)) {
      same = 1;
    }
    if (same > 0) {
      Say2(3, kCoincides1 + PositionXY(z) + kCoincides2,
           kCoincides3 + FmtI(same, 6) + kCoincides4);
      continue;
    }
    const std::int32_t k = ++Nodes.count;
    Nodes.z(k) = z;
    bool found = false;
    std::int32_t packed[4];
    ReadLabel(found, Nodes.label(k), packed);
    if (!found) Nodes.label(k).blank();
  }
}

// Appends the nodes as a polygon with the key; false (reported by the store) when refused.
bool StoreNodes(std::string_view key) {
  std::int32_t codes[kMaxKeyLength];
  const std::int32_t keyLength = static_cast<std::int32_t>(std::min<std::size_t>(key.size(), kMaxKeyLength));
  for (std::int32_t k = 0; k < keyLength; ++k) codes[k] = static_cast<unsigned char>(key[k]);
  const std::int32_t before = BnPolygonCount();
  const std::int32_t firstPool = PolygonStore.poolCount;
  BnStorePolygon(Nodes.z.begin(), Nodes.count, codes, keyLength);
  if (BnPolygonCount() != before + 1) return false;
  // The store keeps the labels with the vertex pool, in the order the nodes were given.
  for (std::int32_t i = 1; i <= Nodes.count; ++i) PolygonStore.vertexLabel(firstPool + i) = Nodes.label(i);
  return true;
}

// The key checks of INPUT; false when the command ends here (reported).
bool KeyAccepted(std::string& key) {
  GetStr(2);
  if (IsTrue(ParserState.missing)) return false;
  key.assign(CommandLine.stringParameter.view().substr(
      0, static_cast<std::size_t>(LastNonBlank(256, CommandLine.stringParameter.view()))));
  bool truncated = false;
  if (key.size() > static_cast<std::size_t>(kMaxKeyLength)) {
    Say(3, kKeyTruncated1 + FmtI(kMaxKeyLength, 5) + kKeyTruncated2);
    key.resize(kMaxKeyLength);
    truncated = true;
  }
  if (IsNumChar(key.front())) {
    SayLineRefusal(Joined({kKeyNumeric1, key, kKeyNumeric2}));
    return false;
  }
  if (SameKeyIgnoringCase(key, "AREL")) {
    Say(3, kKeyArel);
    return false;
  }
  std::int32_t n = 0;
  if (truncated) {
    n = StoredPolygonWithKey(key);
  } else {
    BnFindKey(2, n);
    ClearFlags();
  }
  if (n > 0) {
    Say2(3, kDuplicate1 + key + kDuplicate2, kDuplicate3 + FmtI(n, 8) + kDuplicate4);
    return false;
  }
  if (BnPolygonCount() >= kMaxPolygons) {
    Say2(3, kTooManyPolygons1 + FmtI(kMaxPolygons, 4) + kTooManyPolygons2, kTooManyPolygons3);
    return false;
  }
  if (PolygonStore.poolCount >= kVertexPoolSize) {
    Say2(3, kPoolFull1, kPoolFull2);
    return false;
  }
  return true;
}

// INPUT key. True when the node loop ended with a command line, which is left for matching.
// Every INPUT that stores nothing leaves the visit without a polygon for its caller.
bool InputPolygon(Visit& v, Lf& noPolygon) {
  v.lastWasInput = false;
  noPolygon = kTrue;
  std::string key;
  if (!KeyAccepted(key)) return false;
  if (ReadNodes(v) == NodeEnd::kVoid) return false;
  if (Nodes.count < 3) {
    Say(3, kTooFewNodes);
    return true;
  }
  if (SameKeyIgnoringCase(key, kBoundingKey)) {
    // Set up as a keyless last polygon (counter-clockwise), handed over, dropped again.
    if (StoreNodes("")) {
      std::int32_t flag = 1;
      BnSendBoundingPolygon(BnPolygonCount(), flag);
      BnDropLast();
    }
    return true;
  }
  if (StoreNodes(key)) {
    noPolygon = kFalse;
    v.lastWasInput = true;
    v.newPolygon = BnPolygonCount();
    BnSetChanged(kTrue);
  }
  return true;
}

// [SECTION] SELECT, AREA, XYAVERAGE, tolerances
void SelectPolygon(Visit& v, Lf& noPolygon, std::int32_t& selected) {
  const std::int32_t count = BnPolygonCount();
  std::int32_t n = count;
  if (WordCount() >= 2) {
    OptInt(selected, 2);
    if (Failed()) return;  // a word that is no number: the selection stays as it was
    n = selected;
  }
  if (count == 0) {
    Say(3, kNothingToSelect);
    return;
  }
  if (n > count) {
    Say2(3, kSelectTooHigh1, kSelectTooHigh2 + FmtI(count, 6) + kSelectTooHigh3);
    n = count;
  }
  noPolygon = kFalse;
  v.lastWasInput = false;
  if (n == 0) {
    n = count;
  } else if (n < 0) {
    if (n > -count) {  // not -n < count: -n overflows for the most negative int32
      n = count + n;
    } else {
      Say2(3, kSelectTooLow1 + FmtI(count, 4), kSelectTooLow2);
      n = 1;
    }
  }
  selected = n;
}

// Polygon number of word 2 for AREA and XYAV; 0 when missing, unreadable or out of range (reported).
std::int32_t PolygonNumber() {
  const std::int32_t n = GetInt(2);
  if (Failed()) return 0;
  if (n < 1 || n > BnPolygonCount()) {
    Say(4, kOutOfRange1 + FmtI(BnPolygonCount(), 4) + kOutOfRange2);
    return 0;
  }
  return n;
}

std::string Single1P(double v) { return FmtE(static_cast<float>(v), 13, 5, 1); }

void ShowArea() {
  const std::int32_t n = PolygonNumber();
  if (n == 0) return;
  Say(4, kArea1 + FmtI(n, 4) + kArea2 + Single1P(BnSignedArea(n)));
}

void ShowAverage() {
  const std::int32_t n = PolygonNumber();
  if (n == 0) return;
  Cd z;
  BnCentroid(z, n);
  const bool inside = IsTrue(PointInPolygon(z, n, PolygonStore.tolDouble));
  Say(4, (inside ? kInside : kOutside) + FmtI(n, 4) + kAverage + Single1P(z.real()) + Single1P(z.imag()));
}

// TNOD, TSID, TOL: set the tolerance from word 2, or show it. A tolerance of 0 or below means
// nothing: refused naming the word.
void Tolerance(double& value, const char* caption) {
  if (WordCount() >= 2) {
    const double v = GetDble(2);
    if (Failed()) return;
    if (!(v > 0.0)) {
      SayAboveZero(2);
      return;
    }
    value = v;
    return;
  }
  Say(4, caption + FmtE13(value));
}


// RESE: every polygon goes, with the zones and measured-head sets on them (said); refused, naming
// it, while an element of another family is built on a polygon. True when the store was emptied.
bool ResetPolygons() {
  const PolygonUse use = FirstPolygonUser(0);
  if (!use.user.empty()) {
    SayWrapped(3, use.polygon == 0 ? std::string(kContourInUse)
                            : kInUse1 + BnName(use.polygon) + kInUse2 + use.user + kInUse3);
    return false;
  }
  if (!Confirm()) return false;
  BnReset();
  const ZonesDropped dropped = AqDropPolygonZones();
  if (AquiferMenuState.aqCurrentPolygon >= 1) AquiferMenuState.aqCurrentPolygon = 0;
  if (dropped.zones > 0 || dropped.mheadSets > 0)
    Say(2, kDropped1 + FmtI(dropped.zones, 4) + kDropped2 + FmtI(dropped.points, 5) + kDropped3 +
               FmtI(dropped.mheadSets, 4) + kDropped4);
  return true;
}
}  // namespace

// [SECTION] Menu loop
std::int32_t PolygonKeyword() { return MatchMenuKeyword(kKeywords); }

void PolygonMenu(std::int32_t level, std::int32_t /*ignored*/, std::int32_t& noPolygon, std::int32_t& selected,
                 std::int32_t maxSides) {
  Visit v;
  v.level = level;
  v.maxSides = maxSides;
  noPolygon = kTrue;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalOrMissing,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [level] { ShowMenuBanner(kBanner1, level, kBanner1Tail, {kBanner2, kBanner3}); },
                        // INPUT key x y: the first node on the line.
                        .rowWords = [](std::int32_t index) { return index == kPolyInput ? 2 : 0; },
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kPolySelect: case kPolyArea: case kPolyXyAverage: case kPolyTnode: case kPolyTside:
                            case kPolyTol: return NumbersUpTo(2);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      case kPolyInput: return InputPolygon(v, noPolygon) ? MenuNext::kMatchLine : MenuNext::kPass;
      case kPolySelect: SelectPolygon(v, noPolygon, selected); break;
      case kPolyHelp: ShowHelpFile(kHelpFile); break;
      case kPolyDraw: {
        std::int32_t on = 0;
        PolygonStore.drawPolygons = ToLf(GetOnOff(on, 2));
        break;
      }
      case kPolyComment: break;
      case kPolyArea: ShowArea(); break;
      case kPolyXyAverage: ShowAverage(); break;
      case kPolyReturn:
        if (v.lastWasInput) selected = v.newPolygon;
        PolygonStore.menuCount = selected;
        BnUpdateAreas();
        return MenuNext::kLeave;
      case kPolyReset:
        if (ResetPolygons()) {
          v.lastWasInput = false;
          noPolygon = kTrue;
        }
        break;
      case kPolyTnode: Tolerance(PolygonStore.nodeFactor, kNodeTolerance); break;
      case kPolyTside: Tolerance(PolygonStore.sideFactor, kSideTolerance); break;
      case kPolyTol: Tolerance(PolygonStore.tolDouble, kTolerance); break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
