// Area elements: the AREL menu and the input of one element.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] ArPut
//   [SECTION] Keyword actions
//   [SECTION] ArelMenu
#include <cctype>
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/varel/varel.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using namespace arel_msg;

// [SECTION] Menu state
// One visit of the menu: its layer, the first element entered, the leaky warnings given.
struct ArelMenuStateData {
  std::int32_t layer = 1;
  std::int32_t firstNew = 1;
  bool warnedTop = false;
  bool warnedBottom = false;
};
// Menu state; lives for the process.
ArelMenuStateData ArelMenuState;

// Side of kinds 1..3, and the boundary index of THIC, PORO and LEAK at the menu's layer.
std::int32_t Side() { return IsTrue(ArelData.lartop) ? 1 : 2; }
std::int32_t BoundaryIndex() {
  const std::int32_t l = ArelMenuState.layer;
  if (IsTrue(ArelData.larlkup)) return l == 1 ? 1 : l - 1;
  return l == kMaxLayers ? kMaxLayers - 1 : l;
}

void Refuse(const char* message) {
  Say(3, message);
  ClearFlags();
}

}  // namespace

// [SECTION] ArPut
// The values an element of the kind must have after its corners.
std::int32_t Required(std::int32_t kind) {
  return kind == kArGiven ? 1 : kind == kArResistance ? 2 : kind == kArMultiResistance ? 5 : 1;
}

bool ArPut(std::int32_t layer, std::int32_t side, std::int32_t boundary, std::int32_t kind, float& thickdef,
           float& porodef) {
  ArelDataData& a = ArelData;
  if (IsTrue(ParserState.empty)) return false;
  if (a.narel >= kArMax) {
    Say(3, kTooMany);
    return false;
  }
  Cf z[4];
  std::complex<double> typedCorners[4];  // the corners as read, kept with the slots they are stored in
  std::int32_t w = 9;  // the word of the first value
  if (WordCount() == 2) {
    // A command at a further line ends the element; a refused line there is passed over. A corner
    // takes two numbers, the values line the kind's and its optional one.
    const auto further = [kind](int corners) {
      const std::string typed = kUnfinishedCorners1 + std::to_string(corners) + kUnfinishedCorners2;
      const std::int32_t taken = corners < 4 ? 2
                                 : kind == kArGiven ? 1
                                 : kind == kArResistance ? 3
                                 : kind == kArMultiResistance ? 6
                                                              : 2;
      return ReadFurtherLine(kKeywords, {kBanner2, kBanner3, kBanner4}, kUnfinished, typed, taken, {},
                             corners < 4 ? 2 : Required(kind)) == FurtherLine::kCommand;
    };
    GetPosition(z[0], typedCorners[0], 1);
    for (int k = 1; k < 4 && !Failed(); ++k) {
      if (DataLineSlips(2)) {
        ClearFlags();
        return false;
      }
      if (further(k)) return true;
      GetPosition(z[k], typedCorners[k], 1);
    }
    if (DataLineSlips(2)) {
      ClearFlags();
      return false;
    }
    if (!Failed() && further(4)) return true;
    w = 1;
  } else {
    for (int k = 0; k < 4; ++k) GetPosition(z[k], typedCorners[k], 2 * k + 1);
  }
  const std::int32_t required = Required(kind);
  float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (std::int32_t k = 0; k < required; ++k) v[k] = GetReal(w + k);
  if (Failed() && (DataLineEmptyField() || DataLineShort(w - 1 + required))) {
    ClearFlags();
    return false;
  }
  if (Failed()) {
    Refuse(kIllegalEntry);
    return false;
  }
  // The optional value (thickness or porosity) when the next word is a number; another word is
  // the label's, and without a "[" on the line it is an error.
  const std::int32_t next = w + required;
  float optional = kind == kArLeaky ? porodef : thickdef;
  bool typed = false;
  if (WordCount() >= next) {
    const float o = GetReal(next);
    if (!Failed()) {
      if (kind != kArGiven) {
        optional = o;
        typed = true;
      }
    } else {
      ClearFlags();
      const bool bracket = CommandLine.line.view().find('[') != std::string_view::npos;
      if (kind != kArGiven && !bracket) {
        // A word in the optional value's place: refused naming it.
        if (!DataLineSlips(next)) Refuse(kIllegalEntry);
        ClearFlags();
        return false;
      }
    }
  }
  // An empty field between commas, or a number after the values the kind keeps (a given element
  // keeps no optional value), is a slip.
  if (DataLineSlips(kind == kArGiven ? next - 1 : next)) {
    ClearFlags();
    return false;
  }
  Label label;
  if (WordCount() >= next) {
    bool found = false;
    std::int32_t packed[4];
    ReadLabel(found, label, packed);
    if (!found) label.blank();
  }
  // The solve divides the head difference by the resistance; an element needs an area.
  bool positive = true;
  if (kind == kArResistance || kind == kArLeaky) positive = SinglePositive(v[0]);
  if (kind == kArMultiResistance) positive = SinglePositive(v[0]) && SinglePositive(v[1]);
  if (!positive) {
    Refuse(kNotPositive);
    return false;
  }
  double twiceArea = 0.0;
  for (int k = 0; k < 4; ++k) {
    const Cf p = z[k], q = z[(k + 1) % 4];
    twiceArea += static_cast<double>(p.real()) * q.imag() - static_cast<double>(q.real()) * p.imag();
  }
  if (twiceArea == 0.0) {
    Refuse(kNoArea);
    return false;
  }
  int order[4];
  ArCornerOrder(z, order);
  const Cf read[4] = {z[0], z[1], z[2], z[3]};
  for (int k = 0; k < 4; ++k) z[k] = read[order[k]];
  const Lf convex = ArIsConvex(z[0], z[1], z[2], z[3]);
  if (!IsTrue(convex) && kind != kArGiven) {
    const Cf mid = (z[0] + z[1] + z[2] + z[3]) * 0.25f;
    if (!IsTrue(PointInVertexList(mid, 4, z))) {
      MessageLines(1).set(kOutside1);
      MessageLines(2).set(kOutside2);
      TermIo(3, 2);
      return false;
    }
  }
  ArValues values;
  values.thick = 1.0f;
  switch (kind) {
    case kArGiven: values.sigma = v[0]; break;
    case kArResistance:
      values.res = v[0];
      values.head = values.head2 = v[1];
      values.thick = optional;
      if (typed) thickdef = optional;
      break;
    case kArMultiResistance:
      values.res = v[0];
      values.res2 = v[1];
      values.swhead = v[2];
      values.head = v[3];
      values.head2 = v[4];
      values.thick = optional;
      if (typed) thickdef = optional;
      break;
    default:
      values.res = v[0];
      values.poro = optional;
      break;
  }
  const std::int32_t i = ArAppend(kind, layer, kind == kArLeaky ? boundary : side, convex, z, values, label);
  if (i > 0)
    for (int k = 1; k <= 4; ++k) KeepTypedPlace(ArelData.arcorner(k, i), typedCorners[order[k - 1]]);
  if (kind == kArLeaky && boundary == layer && LayerCount() < layer + 1) CheckLayerNumber(layer + 1);
  return false;
}

// [SECTION] Keyword actions
namespace {

enum Keyword {
  kGive = 1, kResi, kMres, kLeak, kHelp, kRart, kRarf, kDraw, kRetu, kRese, kComm, kBott, kTop, kLkup, kThic,
  kPoro, kLaye, kSbfa
};

// Sets the parameter flags so that the next pass reports the illegal parameters.
void MarkIllegal() {
  ParserState.missing = kTrue;
  ParserState.illegal = kTrue;
}

// A setting from word 2 when it is a number that passes the test; otherwise the value stays.
template <class Test>
void Setting(float& value, Test&& acceptable) {
  float v = value;
  OptReal(v, 2);
  if (Failed() || !acceptable(v)) {
    MarkIllegal();
    return;
  }
  value = v;
}

void LeakyWarnings() {
  ArelMenuStateData& m = ArelMenuState;
  if (m.layer == 1 && IsTrue(ArelData.larlkup) && !m.warnedTop) {
    m.warnedTop = true;
    MessageLines(1).set(kLayerOne);
    MessageLines(2).set(kLayerOne2);
    TermIo(3, 2);
  }
  if (m.layer == kMaxLayers && !IsTrue(ArelData.larlkup) && !m.warnedBottom) {
    m.warnedBottom = true;
    MessageLines(1).set(std::string(kLayerLast1) + FmtI(m.layer, 4) + kLayerLast2);
    MessageLines(2).set(kLayerLast3);
    TermIo(3, 2);
  }
}

// Element lines of a kind until a line beginning with a letter (left for the menu to match).
MenuNext ElementLoop(std::int32_t kind) {
  ArelDataData& a = ArelData;
  ArelMenuStateData& m = ArelMenuState;
  for (;;) {
    SyncVarels();
    MlSetChanged(kTrue);
    const bool top = kind == kArLeaky ? IsTrue(a.larlkup) : IsTrue(a.lartop);
    MessageLines(1).set(Joined({kEntry, top ? "Top" : "Bot", kEntryLayer, FmtI(m.layer, 2), kEntryLevel,
                                kRoutine[kind - 1]}));
    MessageLines(2).set(kSyntax[kind - 1]);
    TermIo(2, 2);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
    if (IsTrue(ParserState.empty)) {
      if (IsTrue(ExitRequested())) return MenuNext::kLeave;
      continue;
    }
    if (CommentCommand(kKeywords, {kBanner2, kBanner3, kBanner4}) ||
        DataLineRefused(kKeywords, {kBanner2, kBanner3, kBanner4}))
      continue;
    if (IsLetter(FirstCharOfWord1())) return MenuNext::kMatchLine;
    const std::int32_t b = BoundaryIndex();
    if (kind == kArLeaky) LeakyWarnings();
    if (ArPut(m.layer, Side(), b, kind, a.arthicdef(b), a.arporodef(b))) return MenuNext::kMatchLine;
  }
}

void ReportDraw() {
  bool any = false;
  for (std::int32_t k = 1; k <= 8; ++k) {
    if (!IsTrue(ArelData.ardraw(k))) continue;
    Say(2, kDrawOn[k - 1]);
    any = true;
  }
  if (!any) Say(2, kDrawOff);
}

void Draw() {
  auto& draw = ArelData.ardraw;
  if (WordCount() >= 2) {
    std::int32_t what = 0;
    MatchKeyword("GIVE RESI MRES LEAK OFF ON $", 2, what);
    if (IsTrue(ParserState.illegal)) return;
    if (what == 5 || what == 6) {
      draw.fill(ToLf(what == 6));
    } else {
      std::int32_t where = 0, state = 0;
      MatchKeyword("TOP BOTT ALL $", 3, where);
      if (IsTrue(ParserState.illegal)) return;
      if (WordCount() >= 4) {
        MatchKeyword("ON OFF $", 4, state);
        if (IsTrue(ParserState.illegal)) {
          ClearFlags();
          state = 0;
        }
      }
      if (state == 1 || state == 2) {
        const Lf on = ToLf(state == 1);
        if (where != 2) draw((what - 1) * 2 + 1) = on;
        if (where != 1) draw((what - 1) * 2 + 2) = on;
      }
    }
  }
  ReportDraw();
}

void Lkup() {
  if (WordCount() >= 2) {
    GetStr(2);
    const std::int32_t n = ParserState.stringLength;
    std::string word(CommandLine.stringParameter.sub(1, static_cast<std::size_t>(n > 0 ? n : 1)));
    for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    ArelData.larlkup = ToLf(word == "ON");
  }
  Say(2, IsTrue(ArelData.larlkup) ? kLkupUpper : kLkupLower);
}

void Layer() {
  ArelMenuStateData& m = ArelMenuState;
  std::int32_t n = m.layer;
  OptInt(n, 2);
  if (IsTrue(ParserState.illegal)) return;
  m.layer = CheckLayerNumber(n);
  ChangeLayer(m.layer);
}

}  // namespace

// [SECTION] ArelMenu
void ArelMenu() {
  ArelMenuStateData& m = ArelMenuState;
  ArelDataData& a = ArelData;
  m = ArelMenuStateData{};
  m.layer = ModelSwitches.activeLayer;
  m.firstNew = a.narel + 1;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(kBanner1, ArelMenuState.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4});
                        },
                        .rowWords = [](std::int32_t index) { return index >= kGive && index <= kLeak ? 1 : 0; },
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kRart: case kRarf: case kThic: case kPoro: case kLaye: case kSbfa: case kLkup:
                              return NumbersUpTo(2);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      case kGive:
      case kResi:
      case kMres:
      case kLeak: return ElementLoop(index);  // the keywords stand in kind order
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kRart: Setting(a.artol, [](float v) { return SinglePositive(v); }); break;
      case kRarf: Setting(a.arfarfac, [](float v) { return SinglePositive(v); }); break;
      case kDraw: Draw(); break;
      case kRetu:
        if (m.firstNew <= a.narel) ArSetup(m.firstNew);
        return MenuNext::kLeave;
      case kRese:
        if (Confirm()) {
          ArReset();
          m.firstNew = 1;
        }
        break;
      case kComm: break;
      case kBott: a.lartop = kFalse; break;
      case kTop: a.lartop = kTrue; break;
      case kLkup: Lkup(); break;
      case kThic: Setting(a.arthicdef(BoundaryIndex()), [](float v) { return SinglePositive(v); }); break;
      case kPoro: Setting(a.arporodef(BoundaryIndex()), [](float v) { return SinglePositive(v) && v <= 1.0f; }); break;
      case kLaye: Layer(); break;
      case kSbfa: {
        float typed = a.arsbfar * 2.0f;
        Setting(typed, [](float v) { return SinglePositive(v); });
        a.arsbfar = 0.5f * typed;
        break;
      }
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
