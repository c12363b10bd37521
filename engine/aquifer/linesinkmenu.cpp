// Line sinks: the LINESINK menu, the store of one line sink, the script text and the tracer's
// geometry rows.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] LinesinkStore
//   [SECTION] Keyword actions
//   [SECTION] LinesinkMenu
//   [SECTION] Script text and tracer geometry
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"

namespace engine {

// [SECTION] Helpers
namespace {

using Cf = std::complex<float>;

struct MenuStateData {
  std::int32_t layer = 1;  // the menu's layer: the active layer at entry, changed by LAYE
};
// Menu state; lives for the process, set afresh at each entry.
MenuStateData MenuState;

// Distance of the end points, formed in double (a line sink of length 0 has no local coordinate).
double LengthOf(Cf z1, Cf z2) {
  const double dx = static_cast<double>(z2.real()) - z1.real();
  const double dy = static_cast<double>(z2.imag()) - z1.imag();
  return std::sqrt(dx * dx + dy * dy);
}

// An end as typed (relative, double) and as held (single).
struct TypedEnd {
  std::complex<double> typed;
  Cf held;
};
TypedEnd ReadEnd(std::int32_t n) {
  TypedEnd e;
  GetPositionRealD(e.typed, n);
  e.held = Cf(static_cast<float>(e.typed.real()), static_cast<float>(e.typed.imag()));
  return e;
}

// Ends of no length: the same place typed, or, once the origin is settled, the same single (until
// then the settle holds them again from where they were typed).
bool ZeroLength(const TypedEnd& e1, const TypedEnd& e2) {
  return e1.typed == e2.typed || (ModelOrigin.settled && LengthOf(e1.held, e2.held) == 0.0);
}

// [SECTION] Short pieces
// A river digitised with a doubled vertex has a piece a hair long between two long ones: its
// strength per unit length grows as one over its length, beyond what the single-precision kernels
// hold near the long pieces' ends. A piece shorter than kPieceRatio of a line sink of its layer it
// meets (or than single precision holds where it lies) is merged: left out, its neighbours meeting
// at one point. A lone piece too short for single precision is refused. Lengths and meetings are
// taken from the ends as typed (relative, double), so the verdict is the same wherever the model
// lies.
constexpr double kPieceRatio = 1e-3;
// A length a single holds where it lies: a millionth of its distance from the origin (16 spacings
// of a single), at least as far out as an origin that is not moved (kOriginFreeRadius). Until the
// origin settles a position is held again from where it was typed, near the origin the settle
// gives it, so only the least counts.
double HeldLength(std::complex<double> a, std::complex<double> b) {
  if (!ModelOrigin.settled) return 1e-6 * kOriginFreeRadius;
  return 1e-6 * std::max({std::abs(a), std::abs(b), kOriginFreeRadius});
}
// Ends this close meet (a tenth of the length held: a hair a tool leaves, or the rounding of a
// single once the origin is settled and the typed places are gone).
double MeetDistance(std::complex<double> z) { return 0.1 * HeldLength(z, z); }

std::complex<double> StartOf(std::int32_t n) { return HeldExactly(LinesinkArrays.lsStart(n)); }
std::complex<double> EndOf(std::int32_t n) { return HeldExactly(LinesinkArrays.lsEnd(n)); }

// Whether line sink n of the layer has an end at z: 1 its start, 2 its end, 0 none.
int EndAt(std::int32_t n, std::complex<double> z) {
  const double meet = MeetDistance(z);
  if (std::abs(StartOf(n) - z) <= meet) return 1;
  if (std::abs(EndOf(n) - z) <= meet) return 2;
  return 0;
}

// A typed end drawn to the joint of a piece merged before, when it lies where that piece ended.
std::complex<double> Joined(std::int32_t layer, std::complex<double> z) {
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t k = 1; k <= kLsJoints; ++k) {
    const LsJoint& j = a.lsJoints(k);
    if (j.layer != layer || std::abs(z - j.from) > MeetDistance(z)) continue;
    for (std::int32_t n = 1; n <= a.lsCount; ++n)
      if (a.lsLayer(n) == layer && EndAt(n, j.to) != 0) return j.to;
  }
  return z;
}

// Kept with the line sinks (LsReset empties them); a joint no line sink of its layer ends at any
// more is passed over.
void KeepJoint(std::int32_t layer, std::complex<double> from, std::complex<double> to) {
  LinesinkArraysData& a = LinesinkArrays;
  a.lsJoints(a.lsJointNext + 1) = {layer, from, to};
  a.lsJointNext = (a.lsJointNext + 1) % kLsJoints;
}

// The longest line sink of the layer (but `skip`) with an end at z1 or z2, and its length; 0 for none.
std::int32_t LongestMeeting(std::int32_t layer, std::complex<double> z1, std::complex<double> z2, std::int32_t skip,
                            double& length) {
  const LinesinkArraysData& a = LinesinkArrays;
  std::int32_t best = 0;
  length = 0.0;
  for (std::int32_t n = 1; n <= a.lsCount; ++n) {
    if (n == skip || a.lsLayer(n) != layer || (EndAt(n, z1) == 0 && EndAt(n, z2) == 0)) continue;
    const double l = std::abs(EndOf(n) - StartOf(n));
    if (best == 0 || l > length) best = n, length = l;
  }
  return best;
}

// The words of the message on a short piece up to its verdict.
std::string ShortPiece(std::int32_t number, const Label& label, std::complex<double> z1, std::complex<double> z2,
                       double least, std::int32_t beside) {
  using namespace lsmenu_msg;
  std::string text = kShort1;
  if (number > 0) text += " " + std::to_string(number);
  std::string name(label.view());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (!name.empty()) text += " " + name;
  text += kShort2 + PositionInText(z1) + kShort3 + FigureText(std::abs(z2 - z1), 3) + kShort4 + FigureText(least, 3);
  if (beside > 0) return text + kShortBeside + std::to_string(beside) + kShortBesideEnd;
  return text + kShortHeld;
}

// Shorter than the least length taken, beyond the rounding of the coordinates it was measured
// from (a millionth of it), so that a piece at the limit is taken alike wherever it lies.
bool TooShort(double length, double least) { return length < least * (1.0 - 1e-6); }

// Merges piece z1-z2 of the layer, beside line sink `beside` (the longest it meets): the other line
// sinks with an end at either of its ends are drawn to where it meets `beside`, and so are the ends
// typed there later. Gives that point.
std::complex<double> MergePiece(std::int32_t layer, std::complex<double> z1, std::complex<double> z2,
                                std::int32_t beside, std::int32_t skip) {
  const LinesinkArraysData& a = LinesinkArrays;
  const std::complex<double> joint = EndAt(beside, z1) != 0 ? z1 : z2;
  const std::complex<double> to = EndAt(beside, joint) == 1 ? StartOf(beside) : EndOf(beside);
  for (std::int32_t n = 1; n <= a.lsCount; ++n) {
    if (n == beside || n == skip || a.lsLayer(n) != layer) continue;
    for (const bool start : {true, false}) {
      const std::complex<double> end = start ? StartOf(n) : EndOf(n);
      if (end == to) continue;
      if (std::abs(end - z1) <= MeetDistance(z1) || std::abs(end - z2) <= MeetDistance(z2)) LsMoveEnd(n, start, to);
    }
  }
  KeepJoint(layer, z1, to);
  KeepJoint(layer, z2, to);
  return to;
}

void Banner(std::int32_t kind) {
  using namespace lsmenu_msg;
  MessageLines(1).set(std::string(kBanner1) + FmtI(MenuState.layer, 4) + kKindLevel + kKindTail[kind - 1]);
  MessageLines(2).set(kKindLine[kind - 1]);
  TermIo(2, 2);
}

}  // namespace

// [SECTION] LinesinkStore
bool LinesinkStore(std::int32_t layer, std::int32_t kind) {
  using namespace lsmenu_msg;
  LinesinkArraysData& a = LinesinkArrays;
  if (IsTrue(ParserState.empty)) return false;
  if (a.lsCount >= kLsMax) {
    Say(3, std::string(kTooMany1) + FmtI(kLsMax, 4) + kTooMany2);
    return false;
  }
  TypedEnd e1, e2;
  float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  std::int32_t labelWord = 0;
  bool slips = false;  // a line said to hold an empty field or a number too many
  if (WordCount() >= 3) {
    // One line: x1 y1 x2 y2, the kind's values, an optional label.
    e1 = ReadEnd(1);
    e2 = ReadEnd(3);
    const std::int32_t values = kind == kLsResistance ? 3 : kind == kLsMultiResistance ? 5 : 1;
    for (std::int32_t k = 0; k < values; ++k) v[k] = GetReal(5 + k);
    labelWord = 5 + values;
    slips = DataLineSlips(4 + values);
  } else {
    // Line by line: x1 y1 / x2 y2 / the values, two to a line; the label after the last value.
    // A command at a further line ends the line sink; a refused line there is passed over.
    const auto further = [](const char* typed, std::int32_t taken) {
      return ReadFurtherLine(kKeywords, {kBanner2, kBanner3}, kUnfinished, typed, taken) == FurtherLine::kCommand;
    };
    e1 = ReadEnd(1);
    slips = DataLineSlips(2);
    if (!Failed() && !slips) {
      if (further(kUnfinishedEnd, 2)) return true;
      e2 = ReadEnd(1);
      slips = DataLineSlips(2);
    }
    const std::int32_t values = kind == kLsResistance ? 3 : kind == kLsMultiResistance ? 5 : 1;
    for (std::int32_t k = 0; k < values && !Failed() && !slips; k += 2) {
      if (further(k == 0 ? kUnfinishedEnds : kUnfinishedValues, k + 1 < values ? 2 : 1)) return true;
      v[k] = GetReal(1);
      if (k + 1 < values) v[k + 1] = GetReal(2);
      slips = DataLineSlips(k + 1 < values ? 2 : 1);
    }
    labelWord = 2;
  }
  if (slips) {
    ClearFlags();
    return false;
  }
  if (Failed()) {
    Say(3, kIllegalParameters);
    ClearFlags();
    return false;
  }
  // The solve divides by the resistances and the width, and the field needs a line of some length.
  bool positive = true;
  if (kind == kLsResistance) positive = SinglePositive(v[0]) && SinglePositive(v[2]);
  if (kind == kLsMultiResistance) positive = SinglePositive(v[0]) && SinglePositive(v[1]) && SinglePositive(v[4]);
  if (!positive) {
    Say(3, kNotPositive);
    return false;
  }
  Label label;
  if (WordCount() >= labelWord) {
    bool found = false;
    std::int32_t packed[4];
    ReadLabel(found, label, packed);
    if (!found) label.blank();
  }
  // Ends where a piece merged before ended are drawn to where it was merged.
  e1.typed = Joined(layer, e1.typed);
  e2.typed = Joined(layer, e2.typed);
  e1.held = Cf(static_cast<float>(e1.typed.real()), static_cast<float>(e1.typed.imag()));
  e2.held = Cf(static_cast<float>(e2.typed.real()), static_cast<float>(e2.typed.imag()));
  const double length = std::abs(e2.typed - e1.typed), held = HeldLength(e1.typed, e2.typed);
  double besideLength = 0.0;
  const std::int32_t beside = LongestMeeting(layer, e1.typed, e2.typed, 0, besideLength);
  if (beside > 0 && TooShort(length, std::max(kPieceRatio * besideLength, held))) {
    const bool ratio = kPieceRatio * besideLength >= held;
    const std::string text = ShortPiece(0, label, e1.typed, e2.typed, ratio ? kPieceRatio * besideLength : held,
                                        ratio ? beside : 0);
    const std::complex<double> joint = MergePiece(layer, e1.typed, e2.typed, beside, 0);
    SayWrapped(3, text + kMerged + PositionInText(joint) + kShortEnd);
    return false;
  }
  if (ZeroLength(e1, e2)) {
    Say(3, kZeroLength);
    return false;
  }
  if (TooShort(length, held)) {
    // Pieces typed later that end where it ended meet where it began.
    SayWrapped(3, ShortPiece(0, label, e1.typed, e2.typed, held, 0) + kVoid);
    KeepJoint(layer, e2.typed, e1.typed);
    return false;
  }
  const std::int32_t n = LsAppend(layer, kind, e1.held, e2.held, v, label);
  if (n == 0) return false;
  KeepTypedPlace(a.lsStart(n), e1.typed);
  KeepTypedPlace(a.lsEnd(n), e2.typed);
  // A piece stored before, too short beside this one, is merged now (the first such).
  for (std::int32_t s = 1; s < n; ++s) {
    if (a.lsLayer(s) != layer) continue;
    const std::complex<double> s1 = StartOf(s), s2 = EndOf(s);
    if (EndAt(n, s1) == 0 && EndAt(n, s2) == 0) continue;
    const double sLength = std::abs(s2 - s1), sHeld = HeldLength(s1, s2);
    double longest = 0.0;
    if (LongestMeeting(layer, s1, s2, s, longest) != n || !TooShort(sLength, std::max(kPieceRatio * longest, sHeld)))
      continue;
    const bool ratio = kPieceRatio * longest >= sHeld;
    const std::string text = ShortPiece(s, a.lsLabel(s), s1, s2, ratio ? kPieceRatio * longest : sHeld,
                                        ratio ? n - 1 : 0);
    const std::complex<double> joint = MergePiece(layer, s1, s2, n, s);
    LsRemove(s);
    SayWrapped(3, text + kMerged + PositionInText(joint) + kRenumbered + kShortEnd);
    break;
  }
  return false;
}

// [SECTION] Keyword actions
namespace {

enum Keyword { kGive = 1, kHead, kResi, kMres, kHelp, kFcha, kComm, kRetu, kRese, kLaye, kSbfa };

// Element lines of a kind until a line whose first word begins with a letter (left for the menu to
// match).
void ElementLoop(std::int32_t kind) {
  for (;;) {
    Banner(kind);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) return;
    if (CommentCommand(lsmenu_msg::kKeywords, {lsmenu_msg::kBanner2, lsmenu_msg::kBanner3}) ||
        DataLineRefused(lsmenu_msg::kKeywords, {lsmenu_msg::kBanner2, lsmenu_msg::kBanner3}))
      continue;
    if (IsLetter(FirstCharOfWord1())) return;
    if (LinesinkStore(MenuState.layer, kind)) return;
  }
}

// FCHA n: new end points and head of head-specified line sink n of the menu layer. True when a
// line beginning with a letter waits to be matched.
bool ChangeHeadLinesink() {
  using namespace lsmenu_msg;
  LinesinkArraysData& a = LinesinkArrays;
  std::int32_t n = 0;
  OptInt(n, 2);
  if (n <= 0 || n > a.lsKindCount(kLsHead, MenuState.layer)) {
    Say(3, kHeadOutOfRange);
    return false;
  }
  const std::int32_t m = a.lsKindList(kLsHead, MenuState.layer)(n);
  // The row is read as an element's row: empty and comment lines and a refused header row are
  // passed over; a row with a slip is refused, naming it, and nothing changes.
  for (;;) {
    Banner(kLsHead);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) return false;
    if (IsTrue(ParserState.empty) || WordCount() == 0 || CommentCommand(kKeywords, {kBanner2, kBanner3}) ||
        DataLineRefused(kKeywords, {kBanner2, kBanner3}))
      continue;
    break;
  }
  if (IsLetter(FirstCharOfWord1())) return true;
  const TypedEnd e1 = ReadEnd(1), e2 = ReadEnd(3);
  const float head = GetReal(5);
  if (DataLineSlips(5)) {
    ClearFlags();
    return false;
  }
  if (Failed()) return false;
  if (ZeroLength(e1, e2)) {
    Say(3, kZeroLength);
    return false;
  }
  if (const double held = HeldLength(e1.typed, e2.typed); TooShort(std::abs(e2.typed - e1.typed), held)) {
    SayWrapped(3, ShortPiece(m, a.lsLabel(m), e1.typed, e2.typed, held, 0) + kVoid);
    return false;
  }
  const Cf z1 = e1.held, z2 = e2.held;
  const double length = LengthOf(z1, z2);
  a.lsStart(m) = z1;
  a.lsEnd(m) = z2;
  KeepTypedPlace(a.lsStart(m), e1.typed);
  KeepTypedPlace(a.lsEnd(m), e2.typed);
  a.lsControlPoint(m) = Cf((z1.real() + z2.real()) * 0.5f, (z1.imag() + z2.imag()) * 0.5f);
  a.lsLength(m) = static_cast<float>(length);
  a.lsHead(m) = head;
  CpCheckReset();
  return false;
}

// LAYE n: the menu's layer, clamped and made active; nothing when n is missing or not a number.
void Layer() {
  std::int32_t n = MenuState.layer;
  OptInt(n, 2);
  if (Failed()) return;
  MenuState.layer = CheckLayerNumber(n);
  ChangeLayer(MenuState.layer);
}

// SBFA r: the box factor is half of r; nothing when r is missing or not a number.
void Sbfa() {
  float r = 0.0f;
  OptReal(r, 2);
  if (Failed()) return;
  LinesinkArrays.lsBoxFactor = r * 0.5f;
}

}  // namespace

// [SECTION] LinesinkMenu
void LinesinkMenu() {
  using namespace lsmenu_msg;
  MenuState.layer = ModelSwitches.activeLayer;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(kBanner1, MenuState.layer, kBanner1Tail, {kBanner2, kBanner3});
                        },
                        .rowWords = [](std::int32_t index) {
                          return index >= kGive && index <= kMres ? 1 : index == kFcha ? 2 : 0;
                        },
                        .lineAnswers = [](std::int32_t index) {
                          return index == kLaye || index == kSbfa ? NumbersUpTo(2) : LineAnswerWords{};
                        }};
  RunMenuFrame(setup, [](std::int32_t index) {
    switch (index) {
      case kGive:
      case kHead:
      case kResi:
      case kMres:
        ElementLoop(index);  // the keywords stand in kind order
        return Failed() ? MenuNext::kPass : MenuNext::kMatchLine;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kFcha: return ChangeHeadLinesink() ? MenuNext::kMatchLine : MenuNext::kPass;
      case kComm: break;
      case kRetu: return MenuNext::kLeave;
      case kRese:
        if (Confirm()) LsReset();
        break;
      case kLaye: Layer(); break;
      case kSbfa: Sbfa(); break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

// [SECTION] Script text and tracer geometry
void WriteLinesinkScript() {
  using namespace lsmenu_msg;
  const LinesinkArraysData& a = LinesinkArrays;
  if (a.lsCount <= 0) return;
  // Values and positions with the digits that read back as held; positions absolute.
  auto field = [](float v) { return SaveSingle(v); };
  // A point typed since the model's origin was last settled is written where it was typed.
  auto pointLine = [](const Cf& slot) {
    bool typed = false;
    const std::complex<double> at = MapPlaceOf(slot, &typed);
    if (typed) return " " + SaveDouble(at.real()) + SaveDouble(at.imag());
    return " " + SavePositionX(slot.real()) + SavePositionY(slot.imag());
  };
  // The label as one word on the line.
  auto valueLine = [&](float v, std::int32_t n) { return " " + field(v) + " " + LabelWord(a.lsLabel(n).view()); };
  WriteSaveLine("linesink");
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind) {
    for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
      const std::int32_t count = a.lsKindCount(kind, layer);
      if (count <= 0) continue;
      WriteSaveLine("  layer" + FmtI(layer, 3));
      for (std::int32_t j = 1; j <= count; ++j) {
        const std::int32_t n = a.lsKindList(kind, layer)(j);
        WriteSaveLine(kScriptKind[kind - 1]);
        WriteSaveLine(pointLine(a.lsStart(n)));
        WriteSaveLine(pointLine(a.lsEnd(n)));
        switch (kind) {
          case kLsGiven: WriteSaveLine(valueLine(a.lsStrength(n), n)); break;
          case kLsHead: WriteSaveLine(valueLine(a.lsHead(n), n)); break;
          case kLsResistance:
            WriteSaveLine(" " + field(a.lsResistance(n)) + field(a.lsHead(n)));
            WriteSaveLine(valueLine(a.lsWidth(n), n));
            break;
          default:
            WriteSaveLine(" " + field(a.lsResistance(n)) + field(a.lsResistance2(n)));
            WriteSaveLine(" " + field(a.lsSeparationHead(n)) + field(a.lsHead(n)));
            WriteSaveLine(valueLine(a.lsWidth(n), n));
            break;
        }
      }
    }
  }
  WriteSaveLine("  return");
}

void LsTraceGeometry(std::int32_t& count, float* x1, float* y1, float* x2, float* y2, float* top,
                     std::int32_t* elementKind, std::int32_t* layer, float* length, float* angle, float* width,
                     float* zero, bool* quiet) {
  const LinesinkArraysData& a = LinesinkArrays;
  if (a.lsCount <= 0) return;
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) {
    for (std::int32_t kind = 1; kind <= kLsKinds; ++kind) {
      for (std::int32_t j = 1; j <= a.lsKindCount(kind, l); ++j) {
        const std::int32_t n = a.lsKindList(kind, l)(j);
        const Cf z1 = a.lsStart(n);
        const Cf z2 = a.lsEnd(n);
        const std::size_t r = static_cast<std::size_t>(count);  // 0-based slot of row count + 1
        ++count;
        x1[r] = z1.real();
        y1[r] = z1.imag();
        x2[r] = z2.real();
        y2[r] = z2.imag();
        top[r] = TopAt(l, a.lsControlPoint(n));
        elementKind[r] = 1;
        layer[r] = l;
        length[r] = static_cast<float>(LengthOf(z1, z2));
        angle[r] = std::atan2(z2.imag() - z1.imag(), z2.real() - z1.real());
        width[r] = a.lsWidth(n);
        zero[r] = 0.0f;
        quiet[r] = a.lsStrength(n) == 0.0f;
      }
    }
  }
}

}  // namespace engine
