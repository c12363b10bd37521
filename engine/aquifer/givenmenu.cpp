// Given elements: the GIVEN menu and the input of ponds, uniform flow and rain.
//
// Index:
//   [SECTION] Input
//   [SECTION] GivenMenu
#include "engine/aquifer/given.hpp"

#include <cmath>
#include <string>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

namespace {
using Cf = std::complex<float>;
}  // namespace

// [SECTION] Input
void PondStore() {
  GivenDataData& g = GivenData;
  Cf centre;
  std::complex<double> typed;
  GetPosition(centre, typed, 1);
  const float radius = GetReal(3);
  const float rate = GetReal(4);
  if (DataLineSlips(4)) {
    ClearFlags();
    return;
  }
  if (Failed()) {
    Say(3, given_msg::kIllegalPond);
    return;
  }
  if (g.gvPondCount >= kGvMaxPonds) {
    Say(3, std::string(given_msg::kTooManyPonds1) + FmtI(kGvMaxPonds, 4) + given_msg::kTooManyPonds2);
    return;
  }
  const std::int32_t p = ++g.gvPondCount;
  g.gvPondCentre(p) = centre;
  KeepTypedPlace(g.gvPondCentre(p), typed);
  g.gvPondRadius(p) = radius;
  g.gvPondRate(p) = rate;
}

namespace {

enum Keyword { kPond = 1, kUnif, kRain, kHelp, kLaye, kRetu, kRese };

struct MenuStateData {
  std::int32_t layer = 1;  // the menu's layer: the active layer at entry, changed by LAYE
};
// Menu state; lives for the process, set afresh at each entry.
MenuStateData MenuState;

// UNIF Q0 [ANG].
void Uniflow() {
  GivenDataData& g = GivenData;
  const float q0 = GetReal(2);
  const float theta = WordCount() >= 3 ? GetReal(3) : 0.0f;
  if (DataLineSlips(3)) {
    ClearFlags();
    return;
  }
  if (Failed()) return;
  const float a = theta * kGvDegree;
  g.gvUniformQ0(MenuState.layer) = q0;
  g.gvUniformAngle(MenuState.layer) = theta;
  g.gvUniformDirection(MenuState.layer) = Cf(std::cos(a), -std::sin(a));
}

// RAIN N XC YC A B [ANG].
void Rain() {
  GivenDataData& g = GivenData;
  const float n = GetReal(2);
  Cf centre;
  std::complex<double> typed;
  GetPosition(centre, typed, 3);
  const float a = GetReal(5);
  const float b = GetReal(6);
  const float angle = WordCount() >= 7 ? GetReal(7) : 0.0f;
  if (DataLineSlips(7)) {
    ClearFlags();
    return;
  }
  if (Failed()) return;
  // The squares of the axes are kept in single precision as well: one beyond it is unreadable.
  if (!SingleFits(static_cast<double>(a) * a) || !SingleFits(static_cast<double>(b) * b)) {
    ParserState.illegal = kTrue;
    return;
  }
  g.gvRainN = n;
  g.gvRainCentre = centre;
  KeepTypedPlace(g.gvRainCentre, typed);
  g.gvRainA2 = a * a;
  g.gvRainB2 = b * b;
  g.gvRainAngle = angle * kGvDegree;
}

void Layer() {
  const std::int32_t n = GetInt(2);
  if (Failed()) return;
  MenuState.layer = CheckLayerNumber(n);
  ChangeLayer(MenuState.layer);
}

// Pond lines until a line whose first word begins with a letter (left for the menu to match; true)
// or a bad pond line (false: the menu reports the flags).
bool PondLoop() {
  for (;;) {
    MessageLines(1).set(given_msg::kPondBanner1);
    MessageLines(2).set(given_msg::kPondBanner2);
    TermIo(2, 2);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) return false;
    if (IsLetter(FirstCharOfWord1()) && DataLineRefused(given_msg::kKeywords, {given_msg::kBanner2, given_msg::kBanner3})) continue;
    if (IsLetter(FirstCharOfWord1())) return true;
    PondStore();
    if (Failed()) return false;
  }
}

}  // namespace

// [SECTION] GivenMenu
void GivenMenu() {
  using namespace given_msg;
  MenuState.layer = ModelSwitches.activeLayer;
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(kBanner1, MenuState.layer, kBanner1Tail, {kBanner2, kBanner3});
                        },
                        .rowWords = [](std::int32_t index) { return index == kPond ? 1 : 0; },
                        // UNIF Q0 [ANG], RAIN N XC YC A B [ANG]: the angle may be left out.
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kUnif: return NumbersUpTo(3, 2);
                            case kRain: return NumbersUpTo(7, 6);
                            case kLaye: return NumbersUpTo(2);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [](std::int32_t index) {
    switch (index) {
      case kPond: return PondLoop() ? MenuNext::kMatchLine : MenuNext::kPass;
      case kUnif: Uniflow(); break;
      case kRain: Rain(); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kLaye: Layer(); break;
      case kRetu: return MenuNext::kLeave;
      case kRese:
        if (Confirm()) GvReset();
        break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
