// The VAREL menu and the element input of one line.
//
// Index:
//   [SECTION] Keywords and banners
//   [SECTION] Element input of one line
//   [SECTION] Commands
//   [SECTION] VarelMenu
//   [SECTION] Set-up entry
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/arel/arel.hpp"
#include "engine/model/field.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

// [SECTION] Keywords and banners
namespace {

enum Keyword {
  kGive = 1, kResi, kMres, kLeak, kHelp, kRmlt, kFter, kDraw, kRetu, kRese, kComm, kBott, kTop, kLkup, kThic,
  kPoro, kLaye, kSbfa,
  kPoly, kFar, kTerm, kRoot, kFcte, kCfar, kZmfa, kNode, kDelt, kFzmt, kAppr, kApte, kOver, kExtr, kExac, kPare,
  kPuta, kStor
};
constexpr std::int32_t kFirstTableSize = 18;
constexpr std::string_view kLaterKeywords[] = {varel_msg::kKeywords2};

// The drawing listing, in switch order.
constexpr const char* kDrawLines[9] = {
    "DRAWING OF GIVEN ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF GIVEN ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF MULTI-RESISTANCE ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF MULTI-RESISTANCE ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF LEAKY ELEMENTS ON UPPER BOUNDARY ENABLED",
    "DRAWING OF LEAKY ELEMENTS ON LOWER BOUNDARY ENABLED",
    "DRAWING OF STORAGE ELEMENTS ENABLED"};

void ShowHelpBanner(std::int32_t layer) {
  using namespace varel_msg;
  if (IsTrue(VarelSettings.approximate)) {
    ShowMenuBanner(kBannerHead, layer, kBannerApproximate,
                   {kBannerApproximate1, kBannerGiven, kBannerStorage, kBannerApproximate4, kBannerApproximate5,
                    kBannerDraw, kBannerDrawWhich});
    return;
  }
  // Ten lines: eight fill the message buffer, the last two follow.
  ShowMenuBanner(kBannerHead, layer, kBannerExact,
                 {kBannerExact1, kBannerExactGiven, kBannerStorage, kBannerExact4, kBannerExact5, kBannerDraw,
                  kBannerDrawWhich});
  MessageLines(1).set(kBannerExact9);
  MessageLines(2).set(kBannerExact10);
  TermIo(2, 2);
}

// Routine text and syntax lines (input mode 1, input mode 2) of the element-input banner.
struct InputBanner {
  const char* routine;
  const char* syntax1;
  const char* syntax2;
};

InputBanner BannerOf(std::int32_t kind, bool pare) {
  switch (kind) {
    case kMlResistance:
      if (pare) return {"VAREL RESISTANCE  ///", "(X,Y)[HEAD][LABEL]]<EXTRA><COMMAND>", "(/KEY X,Y)[HEAD][[LABEL]]<EXTRA><COMMAND>"};
      return {"VAREL RESISTANCE  ///", "(X,Y)[RESISTIVITY,HEAD][THICKNESS][[LABEL]]<EXTRA><COMMAND>",
              "(/KEY X,Y)[RESISTIVITY,HEAD][THICKNESS][[LABEL]]<EXTRA><COMMAND>"};
    case kMlMResistance:
      return {"VAREL MULTI-RESIST.///", "(X,Y)<COMMAND>",
              "(/KEY X,Y,RES1,RES2,SEP HEAD,HEAD1,HEAD2)[THICK][[LABEL]]<EXTRA><COMMAND>"};
    case kMlLeaky:
      if (pare) return {"AREL LEAKY         ///", "(X,Y)[[LABEL]]<EXTRA><COMMAND>", "(/KEY X,Y)[[LABEL]]<EXTRA><COMMAND>"};
      return {"AREL LEAKY         ///", "(X,Y)[RESISTIVITY,POROSITY/POROSITY][[LABEL]]<EXTRA><COMMAND>",
              "(/KEY X,Y)[RESISTIVITY,POROSITY/POROSITY][[LABEL]]<EXTRA><COMMAND>"};
    case kMlStorage:
      return {"VAREL STORAGE     ///", "(X,Y)[[LABEL]]<EXTRA><COMMAND>", "(/KEY X,Y)[[LABEL]]<COMMAND>"};
    default:
      return {"VAREL GIVEN       ///", "(X,Y,DISCHARGE/UNIT AREA)[[LABEL]]<COMMAND>",
              "(/KEY,X,Y,DISCHARGE/UNIT AREA)[[LABEL]]<COMMAND>"};
  }
}

// Word n read as a number when it is one; the parser's flags are left as they were.
bool NumberAt(std::int32_t n, double& value) {
  const Lf missing = ParserState.missing, illegal = ParserState.illegal;
  ParserState.missing = kFalse;
  ParserState.illegal = kFalse;
  const double v = GetRealD(n);
  const bool ok = !IsTrue(ParserState.illegal);
  ParserState.missing = missing;
  ParserState.illegal = illegal;
  if (ok) value = v;
  return ok;
}

// A default replaced by word `cursor` when that word is a number; a word that is not a number is
// accepted only on a line that holds a label.
void OptionalNumber(double& value, std::int32_t& cursor, std::int32_t words, bool label) {
  if (cursor > words) return;
  if (NumberAt(cursor, value)) {
    ++cursor;
  } else if (!label) {
    ParserState.illegal = kTrue;
  }
}

void SayLines(std::initializer_list<std::string> lines, std::int32_t channel = 3) {
  std::int32_t n = 0;
  for (const std::string& l : lines) MessageLines(++n).set(l);
  TermIo(channel, n);
}

void SayVarelSides(std::int32_t total) {
  SayLines({varel_msg::kVarelSides1, varel_msg::kVarelSides2 + FmtI(total, 8), varel_msg::kVarelSides3});
}

// A new contour of polygon p in the layer (kind and side are recorded by its first element).
std::int32_t OpenContour(std::int32_t layer, std::int32_t p) {
  VarelTablesData& t = VarelTables;
  const std::int32_t k = MlNumContours() + 1;
  MlSetNumContours(k);
  SetJmlcontlay(k, layer);
  SetJmlbnptrcont(k, p);
  std::complex<double> centroid;
  BnCentroid(centroid, p);
  EMLPUTCONTOURCENTROID(k, centroid);
  EMLPUTCONTOURSTRENGTH(k, 0.0);
  t.contourKind(k) = 0;
  t.contourSide(k) = 0;
  MlSetParEstPolygon(k, kFalse);
  SetJmladconstcont(k, 0);
  return k;
}

// The limits a new contour of polygon p must keep (message on the error channel when it does not).
bool ContourAllowed(std::int32_t p, bool keyed) {
  using namespace varel_msg;
  if (MlNumContours() >= kMlMaxPolygons) {
    if (keyed) {
      Say(3, kPolygons1 + FmtI(kMlMaxPolygons, 4) + kPolygons2);
    } else {
      Say(3, contour_msg::kContours1 + FmtI(kMlMaxPolygons, 4) + contour_msg::kContours2);
    }
    return false;
  }
  if (BnVertexCount(p) > kMlMaxNodes) {
    Say(3, contour_msg::kSides1 + FmtI(kMlMaxNodes, 4) + contour_msg::kSides2);
    return false;
  }
  if (!MlContourFits(p)) {
    Say(3, kPolygonSides1 + FmtI(kMlMaxPolygonSides, 6) + kPolygonSides2);
    return false;
  }
  return true;
}

void KeyNotFound(std::int32_t word) {
  GetStr(word);
  Say(3, contour_msg::kKeyNotFound1 + FmtA(CommandLine.stringParameter.sub(1, kMaxKeyLength), kMaxKeyLength) +
             contour_msg::kKeyNotFound2);
  ClearFlags();
}

constexpr std::string_view kBothTables[] = {varel_msg::kKeywords1, varel_msg::kKeywords2};
// A command at a storage varel's step line ended it and waits to be matched. Menu state; set and
// cleared within one element line.
bool StorageCommandWaiting = false;

}  // namespace

std::int32_t VarelKeyword() {
  std::int32_t index = MatchMenuKeyword(varel_msg::kKeywords1);
  if (IsTrue(ParserState.illegal) && !IsTrue(ParserState.missing) && !IsTrue(ParserState.empty)) {
    ParserState.illegal = kFalse;
    std::int32_t second = 0;
    MatchKeyword(varel_msg::kKeywords2, 1, second);
    index = second + kFirstTableSize;
  }
  return index;
}

// [SECTION] Element input of one line
namespace {

// One element-input line on its way into the tables: its place, its contour and its values.
struct VarelLine {
  std::int32_t layer, side, leakyBoundary, kind;
  double& defaultThickness;
  double& defaultPorosity;
  Lf& done;
  std::int32_t inputMode;
  std::int32_t& polygon;
  Lf extra, pare;
  std::int32_t parEstLayer;
  std::int32_t code = 0, lineSide = 0, lastKeyedBefore = 0;
  bool opened = false;
  std::int32_t k = 0, store = 0, cursor = 0;
  std::complex<double> z{};
  double q = 0.0, res = 0.0, head = 0.0, thick = 0.0, poro = 0.0;
  bool given = false, found = false;
  Label text{};
  std::int32_t labelWords[4] = {kMlBlankWord, kMlBlankWord, kMlBlankWord, kMlBlankWord};

  // Whether contour c takes this line's layer, side (or boundary) and kind.
  bool Fits(std::int32_t c) const;
  // Takes back a contour this line opened, the last keyed polygon and the parser flags.
  void Undo();
  // Marks contour k with the line's kind, side and parameter-estimation switch.
  void CommitContour();
  // A keyed line: finds its polygon and opens a contour where it needs one (false: line ends).
  bool OpenKeyedContour();
  // The element table, the running side total and the point inside its contour (false: refused).
  bool CheckRoomAndPoint();
  // Reads the kind's values after the point (false: refused).
  bool ReadValues();
  // Stores a given constant.
  void StoreConstant();
  // Stores a varel, a parameter-estimation point or a storage varel.
  void StoreElement();
  // Stores a parameter-estimation point of contour k.
  void StoreParEstPoint();
  // Takes resistance and head from the aquitard where the line gives none (false: refused).
  bool TakeAquitardDefaults(Lf& aquitardDefault);
  // Reads the yield and rate of every time step for storage varel s (false: refused).
  bool ReadStorageSeries(std::int32_t s);
  // Stores element MlCount() + 1 and enters it in its kind's list.
  void PutElement(std::int32_t vertices, Lf aquitardDefault, std::int32_t s);
};

// A contour holds varels of one layer, side (or boundary) and kind.
// A contour carries given constants or varels, never both: the set-up gives the varels of a
// contour with a given constant no place.
bool VarelLine::Fits(std::int32_t c) const {
  return GetJmlcontlay(c) == layer &&
         (MlContourKind(c) == 0 || (MlContourKind(c) == code && MlContourSide(c) == lineSide)) &&
         (kind == kMlGivenConst ? !MlContourHoldsVarels(c) : GetJmladconstcont(c) == 0);
}

// A refused line leaves the contours, the counts and the running total as they were.
void VarelLine::Undo() {
  if (opened) MlSetNumContours(MlNumContours() - 1);
  VarelInputState.lastKeyed = lastKeyedBefore;
  ClearFlags();
}

void VarelLine::CommitContour() {
  VarelTables.contourKind(k) = code;
  VarelTables.contourSide(k) = lineSide;
  MlSetParEstPolygon(k, pare);
}

bool VarelLine::OpenKeyedContour() {
  VarelInputStateData& in = VarelInputState;
  if (inputMode != 2) return true;
  std::int32_t p = -1;
  BnFindKey(1, p);
  if (p < 1) {  // the infinite aquifer is no polygon either
    KeyNotFound(1);
    done = kFalse;
    return false;
  }
  polygon = p;
  // A keyed line opens a new contour for a new polygon, or for one whose last contour holds
  // varels of another layer, side or kind.
  if (p != in.lastKeyed || MlNumContours() < 1 || !Fits(MlNumContours())) {
    if (!ContourAllowed(p, true)) {
      done = kTrue;
      return false;
    }
    OpenContour(layer, p);
    opened = true;
    in.lastKeyed = p;
  }
  return true;
}

bool VarelLine::CheckRoomAndPoint() {
  using namespace varel_msg;
  VarelInputStateData& in = VarelInputState;
  if (MlCount() >= kMlMaxElements) {
    Say(3, kElements1 + FmtI(kMlMaxElements, 6) + kElements2);
    Undo();
    return false;
  }
  if (in.firstCall) {
    for (std::int32_t c = 1; c <= MlNumContours(); ++c) in.sideTotal += MlContourPointCount(c) * MlContourSideCount(c);
    in.firstCall = false;
  }
  if (in.sideTotal > kMlMaxSides) {
    SayVarelSides(in.sideTotal);
    Undo();
    return false;
  }
  k = MlNumContours();
  store = GetJmlbnptrcont(k);
  cursor = inputMode;
  NextPositionRealD(z, cursor);
  // A line refused by name (an empty field, a decimal comma, a word that is no number, short of its
  // point) stores nothing and says no more; its point is not tried against the polygon.
  if (DataLineEmptyField() || (Failed() && DataLineShort(cursor - 1))) {
    Undo();
    return false;
  }
  if (Failed()) {
    Say(3, kIllegalOrMissing);
    Undo();
    return false;
  }
  if (!IsTrue(PointInPolygon(z, store, VarelSettings.rmlt))) {
    SayLines({kOutside1, kOutside2});
    Undo();
    return false;
  }
  return true;
}

bool VarelLine::ReadValues() {
  using namespace varel_msg;
  const std::int32_t words = WordCount();
  const bool label = HasLabelWord(words);
  const std::int32_t m = inputMode;
  thick = defaultThickness;
  poro = defaultPorosity;
  auto readLabel = [&] {
    if (label) ReadLabel(found, text, labelWords);
  };
  std::int32_t taken = 0;  // words the line takes when more than those read (ignored values)
  switch (code) {
    case kMlGiven:
      q = NextRealD(cursor);
      if (cursor <= words) readLabel();
      break;
    case kMlResistance:
      readLabel();
      if (!IsTrue(pare)) {
        if (words > m + (label ? 3 : 2)) {
          res = NextRealD(cursor);
          head = NextRealD(cursor);
          given = true;
        }
      } else if (words > m + (label ? 2 : 1)) {
        head = NextRealD(cursor);
        given = true;
      }
      OptionalNumber(thick, cursor, words, label);
      break;
    case kMlMResistance:
      OptionalNumber(thick, cursor, words, label);
      if (cursor <= words) readLabel();
      break;
    case kMlLeaky: {
      readLabel();
      bool porosityStep = true;
      if (!IsTrue(pare)) {
        if (words > m + (label ? 3 : 2)) {
          res = NextRealD(cursor);
          poro = NextRealD(cursor);
          given = true;
          porosityStep = false;
        }
      } else if (words > m + (label ? 2 : 1)) {
        if (IsTrue(extra)) {
          head = NextRealD(cursor);
          given = true;
        } else {
          taken = words;  // the values of a leaky line are ignored here, not refused
        }
        porosityStep = false;
      }
      if (porosityStep) OptionalNumber(poro, cursor, words, label);
      break;
    }
    default:  // storage
      if (cursor <= words) readLabel();
      break;
  }
  if (IsTrue(ParserState.illegal)) {
    if (!DataLineEmptyField() && !DataLineShort(std::max(taken, cursor - 1))) Say(3, kIllegalOrMissing);
    Undo();
    return false;
  }
  if (DataLineSlips(std::max(taken, cursor - 1))) {
    Undo();
    return false;
  }
  return true;
}

void VarelLine::StoreConstant() {
  using namespace varel_msg;
  if (MlConstCount() >= kMlMaxConst || MlNumConstAt(layer, side) >= kMlMaxConst) {
    Say(3, kConstFull1 + FmtI(kMlMaxConst, 6) + kElements2);
    Undo();
    return;
  }
  const std::int32_t c = MlConstCount() + 1;
  const std::int32_t n = MlNumConstAt(layer, side) + 1;
  MlSetConstCount(c);
  MlSetNumConstAt(layer, side, n);
  EMLPUTCONSTSTRENGTH(c, q);
  EMLPUTCONSTPOINT(c, z);
  SetJmlptrsc(n, layer, side, c);
  SetJmlcontc(c, k);
  SetJmladconstcont(k, c);
  for (std::int32_t w = 1; w <= 4; ++w) MlSetConstLabelWord(w, c, labelWords[w - 1]);
  CommitContour();
}

void VarelLine::StoreElement() {
  const std::int32_t vertices = BnVertexCount(store);
  if (VarelInputState.sideTotal + vertices > kMlMaxSides) {
    SayVarelSides(VarelInputState.sideTotal + vertices);
    Undo();
    return;
  }
  // Refusals that depend on the kind's data come before anything is stored.
  if (IsTrue(pare) && IsTrue(extra) && (code == kMlResistance || code == kMlLeaky)) {
    StoreParEstPoint();
    return;
  }
  Lf aquitardDefault = kFalse;
  if (!TakeAquitardDefaults(aquitardDefault)) return;
  const std::int32_t s = VarelTables.storageCount + 1;
  if (code == kMlStorage && !ReadStorageSeries(s)) return;
  PutElement(vertices, aquitardDefault, s);
}

void VarelLine::StoreParEstPoint() {
  using namespace varel_msg;
  VarelTablesData& t = VarelTables;
  if (t.parEstCount >= kMlMaxParEst) {
    SayLines({kParEstPoints1 + FmtI(kMlMaxParEst, 4), kParEstPoints2});
    Undo();
    return;
  }
  const std::int32_t p = ++t.parEstCount;
  t.numParEstAt(layer, side) += 1;
  MlSetParEstPoint(z, p);
  MlSetParEstLayer(parEstLayer, p);
  SetJmlpacont(p, k);
  MlSetParEstHead(given ? head : MheadAt(parEstLayer, z), p);
  t.parEstHeadFromMheads(p) = ToLf(!given);
  CpCheckReset();
  CommitContour();
}

bool VarelLine::TakeAquitardDefaults(Lf& aquitardDefault) {
  using namespace varel_msg;
  const std::int32_t b = layer - 1 + side;  // the aquitard boundary of (layer, side)
  const std::complex<float> zs(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  if (code == kMlResistance && !IsTrue(pare)) {
    if (!given) {
      aquitardDefault = kTrue;
      res = AtResistanceD(layer, b, z);
      head = AtHeadD(layer, b, z);
    }
  } else if (code == kMlResistance) {
    if (!given) head = AtHeadD(layer, b, z);
  } else if (code == kMlLeaky && !IsTrue(pare) && !given) {
    aquitardDefault = kTrue;
    res = AtLeakage(layer, leakyBoundary + 1, zs);
  }
  if ((code == kMlResistance || code == kMlLeaky) && !IsTrue(pare) && !SinglePositive(std::fabs(res))) {
    SayLines({kResistivities1, kResistivities2});
    done = kTrue;
    Undo();
    return false;
  }
  return true;
}

bool VarelLine::ReadStorageSeries(std::int32_t s) {
  using namespace varel_msg;
  VarelTablesData& t = VarelTables;
  if (t.storageCount >= kMlMaxStorage) {
    Say(3, kStorageFull1 + FmtI(kMlMaxStorage, 6) + kElements2);
    Undo();
    return false;
  }
  if (StepCount() == 0) {
    Say(3, kNoSteps);
    Undo();
    return false;
  }
  if (StepCount() > kMlMaxStep) {
    Say(3, kStepsFull1 + FmtI(kMlMaxStep, 6) + kElements2);
    Undo();
    return false;
  }
  // One line per time step 0..StepCount: specific yield and extraction rate.
  for (std::int32_t step = 0; step <= StepCount(); ++step) {
    // A command here ends the element; a refused line is passed over.
    const std::string typed = kUnfinishedLines1 + std::to_string(step + 1) + kUnfinishedLines2;
    if (ReadFurtherLine(MenuWords{kBothTables, varel_msg::kBannerNames}, kUnfinished, typed, 2,
                        [step] { Say(2, kStepLine1 + FmtI(step, 6) + kStepLine2); }) == FurtherLine::kCommand) {
      Undo();
      StorageCommandWaiting = true;
      return false;
    }
    const bool numbers = !IsTrue(ParserState.empty) && !IsLetter(FirstCharOfWord1());
    if (numbers && DataLineSlips(2)) {
      Undo();
      return false;
    }
    // A further word that is no number is passed over, as on every data line.
    bool ok = numbers && WordCount() >= 2;
    double yield = 0.0, rate = 0.0;
    if (ok) {
      ClearFlags();
      yield = GetRealD(1);
      rate = GetRealD(2);
      ok = !Failed();
    }
    if (!ok) {
      SayLines({kStorageData1,
                PositionXY(z) + kStorageData2 +
                    FmtI(StepCount() + 1 - step, 6) + kStorageData3,
                kStorageData4});
      Undo();
      return false;
    }
    t.storageYield(step + 1, s) = yield;
    t.storageRate(step + 1, s) = rate;
  }
  return true;
}

void VarelLine::PutElement(std::int32_t vertices, Lf aquitardDefault, std::int32_t s) {
  VarelTablesData& t = VarelTables;
  const std::int32_t e = MlCount() + 1;
  VarelInputState.sideTotal += vertices;
  SetJmlcont(e, k);
  SetJmltype(e, code);
  MlSetExtra(e, extra);
  CheckJmllayer(e, layer);
  CheckJmlblsep(e, lineSide);
  MlSetAquitardDefault(e, aquitardDefault);
  t.headFromAquitard(e) = ToLf(code == kMlResistance && IsTrue(pare) && !given);
  PutNewElementPoint(e, z);
  MlSetCount(e);
  switch (code) {
    case kMlGiven: {
      MlSetGivenCount(MlGivenCount() + 1);
      const std::int32_t n = MlNumGivenAt(layer, side) + 1;
      MlSetNumGivenAt(layer, side, n);
      SetJmlptrs(n, layer, side, e);
      EMLPUTGIVENSTRENGTH(e, q);
      break;
    }
    case kMlResistance: {
      MlSetNumSolved(MlNumSolved() + 1);
      const std::int32_t n = MlNumResistanceAt(layer, side) + 1;
      MlSetNumResistanceAt(layer, side, n);
      SetJmlptrr(n, layer, side, e);
      EMLPUTHEAD(e, 1, head);
      if (!IsTrue(pare)) {
        EMLPUTRESISTANCE(e, 1, res);
        EMLPUTTHICKNESS(e, thick);
        defaultThickness = thick;
      }
      break;
    }
    case kMlMResistance: {
      MlSetNumSolved(MlNumSolved() + 1);
      const std::int32_t n = MlNumMResistanceAt(layer, side) + 1;
      MlSetNumMResistanceAt(layer, side, n);
      SetJmlptrmr(n, layer, side, e);
      EMLPUTTHICKNESS(e, thick);
      defaultThickness = thick;
      break;
    }
    case kMlLeaky: {
      MlSetNumSolved(MlNumSolved() + 1);
      const std::int32_t n = MlNumLeakyAt(leakyBoundary) + 1;
      MlSetNumLeakyAt(leakyBoundary, n);
      SetJmlptrl(n, leakyBoundary, e);
      if (!IsTrue(pare)) {
        EMLPUTRESISTANCE(e, 1, res);
        EMLPUTPOROSITY(e, poro);
      }
      if (leakyBoundary == layer && LayerCount() < layer + 1) CheckLayerNumber(layer + 1);
      break;
    }
    default: {  // storage
      MlSetNumSolved(MlNumSolved() + 1);
      t.storageCount = s;
      const std::int32_t n = ++t.storageCountAt(layer);
      t.storageList(n, layer) = e;
      t.storageIndex(n, layer) = s;
      break;
    }
  }
  if (code != kMlGiven) CpCheckReset();
  if (found) {
    for (std::int32_t w = 1; w <= 4; ++w) MlSetLabelWord(w, e, labelWords[w - 1]);
  } else {
    for (std::int32_t w = 1; w <= 4; ++w) MlSetLabelWord(w, e, kMlBlankWord);
  }
  CommitContour();
}

}  // namespace

void VarelInput(std::int32_t layer, std::int32_t side, std::int32_t leakyBoundary, std::int32_t kind,
                double& defaultThickness, double& defaultPorosity, Lf& done, std::int32_t inputMode,
                std::int32_t& polygon, Lf extra, Lf pare, std::int32_t parEstLayer) {
  if (IsTrue(ParserState.empty)) {
    done = kFalse;
    return;
  }
  VarelLine line{layer, side, leakyBoundary, kind, defaultThickness, defaultPorosity, done, inputMode, polygon,
                 extra, pare, parEstLayer};
  line.code = kind < 0 ? -kind : kind;
  line.lineSide = line.code == kMlLeaky ? leakyBoundary : side;
  line.lastKeyedBefore = VarelInputState.lastKeyed;
  if (!line.OpenKeyedContour()) return;
  done = kFalse;
  if (!line.CheckRoomAndPoint() || !line.ReadValues()) return;
  // The line's layer, side and kind must be its contour's.
  if (!line.Fits(line.k)) {
    Say(3, varel_msg::kMismatch);
    line.Undo();
    return;
  }
  if (kind == kMlGivenConst) {
    line.StoreConstant();
    return;
  }
  line.StoreElement();
}


// [SECTION] Commands
namespace {

// State of one call of the menu.
struct MenuCall {
  std::int32_t entrySum = 0;  // MlConstCount + MlCount on entry
  bool setupDue = false;  // a set-up setting changed, or elements were typed or removed
  bool warnedTop = false;
  bool warnedBottom = false;
  std::string sideText = "top";
  std::string leakySideText = "bot";
};

// Leaky boundary, side and their texts for the next prompt.
void PlaceSides(MenuCall& call) {
  VarelMenuStateData& m = VarelMenuState;
  if (IsTrue(VarelSettings.leakyUp)) {
    call.leakySideText = "top";
    m.leakyBoundary = m.layer == 1 ? 1 : m.layer - 1;
  } else {
    call.leakySideText = "bot";
    m.leakyBoundary = m.layer == kMlLayers ? kMlBoundaries : m.layer;
  }
  m.side = IsTrue(VarelSettings.top) ? 1 : 2;
  call.sideText = m.side == 1 ? "top" : "bot";
}

void ListDraw() {
  bool any = false;
  for (std::int32_t i = 1; i <= 9; ++i) {
    if (!IsTrue(VarelMenuState.draw(i))) continue;
    Say(2, kDrawLines[i - 1]);
    any = true;
  }
  if (!any) Say(2, varel_msg::kDrawDisabled);
}

void Draw() {
  Table1<Lf, 9>& draw = VarelMenuState.draw;
  if (WordCount() >= 2) {
    std::int32_t what = 0;
    MatchKeyword("GIVE RESI MRES LEAK STOR OFF ON $", 2, what);
    if (IsTrue(ParserState.illegal)) return;
    if (what == 6 || what == 7) {
      draw.fill(ToLf(what == 7));
    } else {
      std::int32_t where = 0, index = 0;
      MatchKeyword("TOP BOTT ALL $", 3, where);
      if (IsTrue(ParserState.illegal)) return;
      if (what == 5 && where != 1) Say(3, varel_msg::kStorageTop);
      if (what == 5 && where == 2) return;
      const bool on = GetOnOff(index, 4);
      if (IsTrue(ParserState.missing)) return;  // an unrecognised word counts as OFF and stays reported
      if (what == 5) {
        draw(9) = ToLf(on);
      } else {
        if (where != 2) draw(2 * what - 1) = ToLf(on);
        if (where != 1) draw(2 * what) = ToLf(on);
      }
    }
  }
  ListDraw();
}

void Lkup() {
  if (WordCount() >= 2) {
    std::int32_t index = 0;
    VarelSettings.leakyUp = ToLf(GetOnOff(index, 2));
  }
  Say(2, IsTrue(VarelSettings.leakyUp) ? varel_msg::kLkupOn : varel_msg::kLkupOff);
}

// An ON/OFF word 2 into the flag; a missing word changes nothing, another word counts as OFF.
void OnOff(Lf& flag) {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (!IsTrue(ParserState.missing)) flag = ToLf(on);
}

void Layer() {
  VarelMenuStateData& m = VarelMenuState;
  std::int32_t n = m.layer;
  OptInt(n, 2);
  if (IsTrue(ParserState.illegal)) return;
  std::int32_t layer = CheckLayerNumber(n);
  ChangeLayer(layer);
  m.layer = layer;
  m.parEstLayer = layer;
}

void Poly() {
  using namespace varel_msg;
  VarelMenuStateData& m = VarelMenuState;
  SyncVarels();
  MlSetChanged(kTrue);
  if (MlNumContours() >= kMlMaxPolygons) {
    Say(3, contour_msg::kContours1 + FmtI(kMlMaxPolygons, 4) + contour_msg::kContours2);
    return;
  }
  std::int32_t p = -1;
  if (WordCount() >= 2) {
    BnFindKey(2, p);
    if (p < 1) {  // the infinite aquifer is no polygon either
      KeyNotFound(2);
      return;
    }
  } else {
    Lf cancelled = kTrue;
    PolygonMenu(2, kTrue, cancelled, p, kMlMaxNodes);
    if (IsTrue(cancelled) || p < 1) return;
  }
  VarelSettings.polygon = p;
  if (!ContourAllowed(p, false)) return;
  OpenContour(m.layer, p);
  // A keyed line after this one opens its own contour rather than adding to this one.
  VarelInputState.lastKeyed = 0;
}

// Setting commands: a number into a setting; true when it was read.
bool ReadInto(std::int32_t& target) {
  OptInt(target, 2);
  return !IsTrue(ParserState.illegal);
}
bool ReadInto(double& target) {
  OptDble(target, 2);
  return !IsTrue(ParserState.illegal);
}

void Parameters() { ParserState.missing = kTrue, ParserState.illegal = kTrue; }

// A number of terms: a negative one is refused with its message and the setting kept.
bool ReadCount(std::int32_t& target) {
  std::int32_t n = target;
  if (!ReadInto(n)) return false;
  if (n < 0) {
    Say(3, varel_msg::kNegativeTerms);
    return false;
  }
  target = n;
  return true;
}

// The words of an element command's line before its first row: the command, then the words its
// banner lists after it (GIVE [CONS] [POLY], RESI [POLY]); 0 for other commands.
namespace {
// True when word n of the parsed line is a keyword of the table; the parser's state is left as it was.
bool ChoiceWord(std::string_view table, std::int32_t n) {
  const ParserStateData kept = ParserState;
  std::int32_t index = 0;
  MatchKeyword(table, n, index);
  const bool match = !IsTrue(ParserState.illegal) && !IsTrue(ParserState.empty);
  ParserState = kept;
  return match;
}
}  // namespace

// The command's own words are its choices (CONS, POLY); any other word begins its row ("GIVE x y q").
std::int32_t ElementRowWords(std::int32_t index) {
  if (index != kGive && index != kResi && index != kMres && index != kLeak && index != kStor) return 0;
  if (index != kGive) return ChoiceWord("POLY $", 2) ? 2 : 1;
  if (!ChoiceWord("CONS POLY $", 2)) return 1;
  const bool constant = FirstCharOfWord(2) == 'C' || FirstCharOfWord(2) == 'c';
  return constant && ChoiceWord("POLY $", 3) ? 3 : 2;
}

// Element input of a kind: lines until one begins with a letter. The line that ends the input is
// matched by the menu without a new banner.
MenuNext ElementInput(std::int32_t keyword, MenuCall& call) {
  using namespace varel_msg;
  VarelMenuStateData& m = VarelMenuState;
  const bool pare = IsTrue(m.pare);
  if (pare && (keyword == kGive || keyword == kMres)) {
    Say(3, kParEstKind);
    return MenuNext::kPass;
  }
  SyncVarels();
  MlSetChanged(kTrue);
  std::int32_t inputMode = 1;
  std::int32_t kind = keyword == kGive ? kMlGiven
                      : keyword == kResi ? kMlResistance
                      : keyword == kMres ? kMlMResistance
                      : keyword == kLeak ? kMlLeaky
                                         : kMlStorage;
  // The command's own words; a row on its line waits for the input below (ReadRowLine).
  const std::int32_t words = ElementRowWords(keyword);
  if (words >= 2) {
    std::int32_t index = 0;
    if (keyword == kGive) {
      MatchKeyword("CONS POLY $", 2, index);
      if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
      if (index == 1) {
        kind = kMlGivenConst;
        if (words >= 3) {
          MatchKeyword("POLY $", 3, index);
          if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
          inputMode = 2;
        }
      } else {
        inputMode = 2;
      }
    } else {
      MatchKeyword("POLY $", 2, index);
      if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
      inputMode = 2;
    }
  }
  if (inputMode == 1 && MlNumContours() <= 0) {
    Say(3, kNoPolygon);
    return MenuNext::kPass;
  }
  const std::int32_t side = kind == kMlStorage ? 1 : m.side;
  const std::int32_t countBefore = MlCount();
  const InputBanner banner = BannerOf(kind, pare);
  const std::string sideText = kind == kMlLeaky ? call.leakySideText : call.sideText;
  // Lines that stored an element, a given constant or an estimation point: RETU sets them up even
  // when the counts end as they were on entry (after RESE).
  std::int32_t stored = 0;
  auto storedCounts = [] {
    return std::array<std::int32_t, 3>{MlCount(), MlConstCount(), VarelTables.parEstCount};
  };
  // GIVE without CONS: a lone control point stored by this input is taken back.
  auto endInput = [&] {
    // Again once the elements are in: the front end may have read the varels while the input
    // waited for its lines.
    MlSetChanged(kTrue);
    const bool lone = kind == kMlGiven && MlCount() - countBefore == 1;
    if (stored - (lone ? 1 : 0) > 0) call.setupDue = true;
    if (!lone) return;
    SayLines({kLoneGiven1, kLoneGiven2});
    const std::int32_t e = MlCount();
    VarelInputState.sideTotal -= BnVertexCount(GetJmlbnptrcont(GetJmlcont(e)));
    MlSetCount(e - 1);
    MlSetGivenCount(MlGivenCount() - 1);
    MlSetNumGivenAt(m.layer, side, MlNumGivenAt(m.layer, side) - 1);
  };
  for (;;) {
    MessageLines(1).set(std::string(pare ? "\\\\\\Module=VAREL PAR.EST;" : "\\\\\\Module=VAREL ELEMENT;") +
                        FmtA(sideText, 3) + " Layer=" + FmtI(m.layer, 2) + " Level=1 Routine:" +
                        (kind == kMlMResistance ? "" : " ") + banner.routine);
    MessageLines(2).set(inputMode == 1 ? banner.syntax1 : banner.syntax2);
    TermIo(2, 2);
    ReadRowLine();
    if (IsTrue(ParserState.empty) && IsTrue(ExitRequested())) {
      endInput();
      return MenuNext::kLeave;
    }
    if (IsTrue(ParserState.empty)) continue;
    // A comment, a header row or a mistyped word among the nodes: the input goes on.
    if (CommentCommand(MenuWords{kBothTables, varel_msg::kBannerNames}) ||
        DataLineRefused(MenuWords{kBothTables, varel_msg::kBannerNames}))
      continue;
    if (IsLetter(FirstCharOfWord1())) {
      const std::int32_t index = VarelKeyword();
      const bool continues =
          (index == kDelt && keyword != kMres) ||
          (index == kExtr && keyword != kGive) ||
          (index == kLaye && pare && IsTrue(m.extra) && (keyword == kResi || keyword == kLeak));
      if (!continues) {
        endInput();
        return MenuNext::kMatchLine;
      }
      if (index == kExtr) OnOff(m.extra);
      if (index == kLaye) OptInt(m.parEstLayer, 2);
      ReportMenuFlags(kIllegalOrMissing, kIllegalCommand);
      continue;
    }
    if (kind == kMlLeaky) {
      if (m.layer == 1 && IsTrue(VarelSettings.leakyUp) && !call.warnedTop) {
        SayLines({kLeakyTop1, kLeakyTop2});
        call.warnedTop = true;
      } else if (m.layer == MaxLayers() && !IsTrue(VarelSettings.leakyUp) && !call.warnedBottom) {
        SayLines({kLeakyBottom1a + FmtI(m.layer, 4) + kLeakyBottom1b, kLeakyBottom2});
        call.warnedBottom = true;
      }
    }
    Lf done = kFalse;
    const auto countsBefore = storedCounts();
    VarelInput(m.layer, side, m.leakyBoundary, kind, m.thickness(m.leakyBoundary), m.porosity(m.leakyBoundary), done,
               inputMode, VarelSettings.polygon, m.extra, m.pare, m.parEstLayer);
    if (storedCounts() != countsBefore) ++stored;
    if (StorageCommandWaiting) {
      StorageCommandWaiting = false;
      endInput();
      return MenuNext::kMatchLine;
    }
    if (IsTrue(done)) {
      endInput();
      return MenuNext::kPass;
    }
  }
}

}  // namespace

// [SECTION] VarelMenu
void VarelMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength) {
  using namespace varel_msg;
  VarelMenuStateData& m = VarelMenuState;
  VarelSettingsData& v = VarelSettings;
  MenuCall call;
  call.entrySum = MlConstCount() + MlCount();
  m.layer = ActiveLayer();
  if (m.parEstLayer == 0) m.parEstLayer = m.layer;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalOrMissing,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords1,
                        .laterKeywords = kLaterKeywords,
                        .banner =
                            [&call] {
                              PlaceSides(call);
                              ShowHelpBanner(VarelMenuState.layer);
                            },
                        .match = [] { return VarelKeyword(); },
                        // GIVE x y q, RESI POLY x y c h, GIVE CONS POLY ...: the row follows the
                        // command's words (CONS, POLY).
                        .rowWords = [](std::int32_t index) { return ElementRowWords(index); },
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kRmlt: case kFter: case kThic: case kPoro: case kLaye: case kSbfa: case kFar:
                            case kTerm: case kFcte: case kCfar: case kZmfa: case kNode: case kFzmt: case kApte:
                            case kOver:
                              return NumbersUpTo(2);
                            case kRoot: return NumbersUpTo(3);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    m.extra = kFalse;
    switch (index) {
      case kGive:
      case kResi:
      case kMres:
      case kLeak:
      case kStor: return ElementInput(index, call);
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kRmlt: ReadInto(v.rmlt); break;
      case kFter:
        if (ReadCount(v.fter)) call.setupDue = true;
        if (v.fter > kMlMaxFarTerms) {
          Say(3, kFterLimit + FmtI(kMlMaxFarTerms, 6) + "+++");
          v.fter = kMlMaxFarTerms;
        }
        break;
      case kDraw: Draw(); break;
      case kRetu:
        // Elements typed or removed in this call are set up whatever the count (RESE and as many
        // elements retyped leave it as it was).
        if (MlConstCount() + MlCount() != call.entrySum || call.setupDue)
          VarelSetupRun(matrix, maxEquations, work, workLength);
        return MenuNext::kLeave;
      case kRese:
        if (Confirm()) {
          MlReset();
          call.setupDue = true;
        }
        break;
      case kComm: break;
      case kBott: v.top = kFalse, m.side = 2; break;
      case kTop: v.top = kTrue, m.side = 1; break;
      case kLkup: Lkup(); break;
      case kThic: OptRealD(m.thickness(m.leakyBoundary), 2); break;
      case kPoro: OptRealD(m.porosity(m.leakyBoundary), 2); break;
      case kLaye: Layer(); break;
      case kSbfa: {
        double f = 0.0;
        ReadInto(f);
        break;
      }
      case kPoly: Poly(); break;
      case kFar: ReadInto(v.far); break;
      case kTerm: ReadCount(v.term); break;
      case kRoot:
        OptDble(v.root1, 2);
        OptDble(v.root2, 3);
        if (!IsTrue(ParserState.illegal)) call.setupDue = true;
        break;
      case kFcte:
        if (ReadCount(v.fcte) && v.fcte <= kMlMaxFarTerms) call.setupDue = true;
        if (v.fcte > kMlMaxFarTerms) {
          SayLines({kFcteLimit1, kFcteLimit2 + FmtI(kMlMaxFarTerms, 6)});
          v.fcte = kMlMaxFarTerms;
        }
        break;
      case kCfar: ReadInto(v.cfar); break;
      case kZmfa:
        if (ReadInto(v.zmfa)) call.setupDue = true;
        break;
      case kNode:
        if (WordCount() >= 2) {
          ReadInto(v.node);
        } else {
          Say(4, kNodeTolerance + FmtE(v.node, 13, 5, 1));
        }
        break;
      case kDelt: break;
      case kFzmt:
        if (ReadCount(v.fzmt)) call.setupDue = true;
        break;
      case kAppr:
        v.approximate = kTrue;
        call.setupDue = true;
        break;
      case kApte: {
        // Orders 2 to 10 only: the fits and the work copies of the approximate tables are sized for them.
        std::int32_t n = v.order + 1;
        if (!ReadInto(n)) break;
        if (n - 1 < kMlMinOrder || n - 1 > kMlMaxOrder) {
          Parameters();
          break;
        }
        v.order = n - 1;
        call.setupDue = true;
        break;
      }
      case kOver: {
        std::int32_t n = 0;
        if (ReadInto(n)) call.setupDue = true;
        break;
      }
      case kExtr: OnOff(m.extra); break;
      case kExac:
        v.approximate = kFalse;
        call.setupDue = true;
        break;
      case kPare: {
        std::int32_t which = 0;
        const bool on = GetOnOff(which, 2);
        if (IsTrue(ParserState.missing)) break;
        if (on && IsTrue(LfVdLayer(m.layer))) {
          Say(3, kParEstDensity);
          m.pare = kFalse;
        } else {
          m.pare = ToLf(on);
        }
        break;
      }
      case kPuta: MlPutAquitardPoints(); break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

// [SECTION] Set-up entry
void VarelSetupRun(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength) {
  Lf skip = kFalse;
  std::int32_t status = 0;
  const std::int32_t quarter = workLength / 4;
  ShowCalculating();
  VarelSetup(matrix, maxEquations, work, work + quarter, work + 2 * quarter, work + 3 * quarter, status, skip);
  EndCalculating();
}

}  // namespace engine
