// The trace settings: their reset, the scaling of length factors, the SET FACTORS and TRANSPORT
// levels of TRACE.
//
// Index:
//   [SECTION] Settings
//   [SECTION] SET FACTORS
//   [SECTION] TRANSPORT
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

// Holds the tracing settings and the two keyword menus that edit them. Each pass of a menu hands a
// keyword index to a lambda, which runs a command; commands read numbers into locals, return on
// Failed() before storing, and then mostly echo the result. Four lengths are kept both as a length
// and as a factor of the window's measure: TrScaleSteps derives a length from its factor until a
// typed value sets its Given flag. TrStep reads the same TraceFactors, so what is stored here
// steers the next step. TraceMenuMemory carries typed values from one command or call to the next.
TraceFactorsData TraceFactors;
TraceSectionViewData TraceSectionView;

namespace {
using namespace trace_msg;

// Values the two settings levels keep between calls.
struct TraceMenuMemoryData {
  Lf layerMode = kTrue;       // TRANSPORT: RETA applies to the current layer (else the boundary)
  std::int32_t boundary = 1;  // TRANSPORT: selected separating boundary
  float decayConcentration = 0.0f, decayCoefficient = 0.0f;  // last typed with DECA
  float markInterval = 0.0f;  // SET FACTORS: last interval typed with MARK
};
// Menu state; lives for the process; TrResetFactors restores it as loaded.
TraceMenuMemoryData TraceMenuMemory;
std::string E14(double v) { return FmtE(v, 14, 6, 1); }
void SayValue(std::string_view text, const std::string& value) { Say(2, std::string(text) + value); }
// A line whose argument was missing starts the next pass without a message.
void DropMissing() {
  if (IsTrue(ParserState.missing)) ClearFlags();
}
}  // namespace

// [SECTION] Settings
void TrResetFactors() {
  // The settings as the program loads them, but for the lengths and the cursor flag: a reset leaves
  // tracing as a new program has it (the lengths follow their factors at the next TrScaleSteps).
  using T = TraceFactorsData;
  // The Given flags are not among the kept members, so they return to their loaded state while the
  // four lengths still hold their old numbers.
  ResetToLoadedKeeping(TraceFactors, &T::maxStep, &T::minStep, &T::neighbourhood, &T::loopDistance, &T::cursorOn);
  TraceMenuMemory = TraceMenuMemoryData{};
}

// A length whose Given flag is set is absolute and stays through a change of window; the others
// are worked out afresh from their factors. The order of maximum and minimum step is not looked at
// here but in LeaveWithStepsInOrder.
void TrScaleSteps() {
  TraceFactorsData& f = TraceFactors;
  if (!IsTrue(f.maxStepGiven)) f.maxStep = WindowTolerance(f.maxStepFactor);
  if (!IsTrue(f.minStepGiven)) f.minStep = WindowTolerance(f.minStepFactor);
  if (!IsTrue(f.neighbourhoodGiven)) f.neighbourhood = WindowTolerance(f.neighbourhoodFactor);
  if (!IsTrue(f.loopGiven)) f.loopDistance = WindowTolerance(f.loopFactor);
}

// True means tracing with the flow. TrStep turns this into the sign +1 or -1 that multiplies both
// its moves and its times.
Lf TrMode() { return TraceFactors.forward; }

// One hundredth of the minimum step, capped: the cap takes over once the minimum step exceeds 100
// times kTrMaxStepFraction.
float TrStepFraction() {
  const float f = 0.01f * TraceFactors.minStep;
  return f > kTrMaxStepFraction ? kTrMaxStepFraction : f;
}

// [SECTION] SET FACTORS
namespace {

// The length that a factor of 1 stands for in the present window. Dividing a length by it gives
// the factor; it can be zero, so callers test it before they divide.
float Diagonal() { return WindowTolerance(1.0f); }

// A factor: shown without a value, stored and shown with one.
void FactorCommand(float& field, std::string_view text) {
  // The count includes the keyword itself, so 2 means that one value was typed. Any readable
  // number is stored; TrStep bounds it at use. With a decrease factor of 0.5 and a minimum step of
  // 1, a trial of 8 shrinks to 4, 2 and 1, while a factor of 1.5 would lengthen it and so sends it
  // straight to 1.
  if (WordCount() >= 2) {
    float v = field;
    OptReal(v, 2);
    if (Failed()) return;
    field = v;
  }
  SayValue(text, E14(field));
}

// The condition that RETU needs, said with the steps as they are.
void SayStepCondition() {
  const TraceFactorsData& f = TraceFactors;
  MessageLines(1).set(kRetu1);
  MessageLines(2).set(kRetu2);
  // Both callers come here before they store anything, so these are the steps still in force, not
  // the refused ones.
  MessageLines(3).set(std::string(kRetuMax) + E14(f.maxStep) + kRetuMin + E14(f.minStep));
  TermIo(3, 3);
}

// A new maximum step scales the other three lengths and their factors by one ratio, so their
// proportions hold. With a window measure of 100, a maximum step of 10 (factor 0.1) and a minimum
// step of 1, typing 5 gives the new factor 0.05 and the ratio 0.5; 5 is above 0.5, so it is
// accepted and the minimum step becomes 0.5.
void MaxStepCommand() {
  TraceFactorsData& f = TraceFactors;
  if (WordCount() < 2) {
    SayValue(kMaxStep, E14(f.maxStep));
    return;
  }
  float ds = f.maxStep;
  OptReal(ds, 2);
  if (Failed()) return;
  const float diagonal = Diagonal();
  const float newFactor = diagonal != 0.0f ? ds / diagonal : 0.0f;
  // Without an old factor (a window of no extent) there is no ratio: the other lengths stay as they are.
  const float r = f.maxStepFactor != 0.0f ? newFactor / f.maxStepFactor : 1.0f;
  // A step that the minimum step, scaled with it, does not stay below is refused: nothing changes.
  if (!(ds > f.minStep * r)) {
    SayStepCondition();
    return;
  }
  f.maxStep = ds;
  // All four turn absolute together. If only the maximum step did, the next TrScaleSteps in
  // another window would move the others and undo the proportions set here.
  f.maxStepGiven = f.minStepGiven = f.neighbourhoodGiven = f.loopGiven = kTrue;
  f.minStep *= r;
  f.minStepFactor *= r;
  f.neighbourhood *= r;
  f.neighbourhoodFactor *= r;
  f.loopDistance *= r;
  f.loopFactor *= r;
  f.maxStepFactor = newFactor;
  SayValue(kMaxStep, E14(f.maxStep));
  MessageLines(1).set(Joined({kMinReduced, kMinEquals, E14(f.minStep)}));
  TermIo(2, 1);
  MessageLines(1).set(Joined({kNeighReduced, kNeighEquals, E14(f.neighbourhood)}));
  TermIo(2, 1);
  MessageLines(1).set(Joined({kLoopReduced, kLoopEquals, E14(f.loopDistance)}));
  TermIo(2, 1);
}

// MINS and NEIG: a value makes the length absolute. A minimum step not below the maximum step is
// refused: nothing changes.
void LengthCommand(float& length, Lf& given, float& factor, std::string_view text) {
  if (WordCount() >= 2) {
    float v = length;
    OptReal(v, 2);
    if (Failed()) return;
    // The address tells MINS from NEIG, so the caller must pass the field itself and not a copy.
    // The negated comparison also refuses an equal step and a NaN.
    if (&length == &TraceFactors.minStep && !(v < TraceFactors.maxStep)) {
      SayStepCondition();
      return;
    }
    length = v;
    given = kTrue;
    const float diagonal = Diagonal();
    // The factor follows the typed length because MaxStepCommand and LeaveWithStepsInOrder go on
    // scaling length and factor side by side.
    factor = diagonal != 0.0f ? v / diagonal : 0.0f;
  }
  SayValue(text, E14(length));
}

void WriteCommand() {
  TraceFactorsData& f = TraceFactors;
  if (WordCount() < 2) {
    f.writeOn = kFalse;
    Say(2, kWritingOff);
    return;
  }
  float v = f.writeInterval;
  OptReal(v, 2);
  if (Failed()) return;
  // Switched off only after the number was read, so an unreadable one leaves writing as it was.
  // Zero or a negative number then ends here without a message, and the last positive interval is
  // kept.
  f.writeOn = kFalse;
  if (v <= 0.0f) return;
  f.writeInterval = v;
  f.writeOn = kTrue;
  SayValue(kWriting, E14(v));
}

void ShowTimeMarker() {
  Say(2, kMarkTime);
  const float v = TraceFactors.markerInterval;
  Say(2, std::string(kMarkUserTime) + E14(RealIdentity(v)) + kMarkProgramTime + E14(v));
}

void MarkCommand() {
  TraceFactorsData& f = TraceFactors;
  if (WordCount() < 2) {
    if (IsTrue(f.timeMarkers)) {
      ShowTimeMarker();
    } else if (IsTrue(f.concMarkers)) {
      SayValue(kMarkConc, E14(f.markerInterval));
    } else {
      Say(2, kMarkOff);
    }
    return;
  }
  std::int32_t which = 0;
  MatchKeyword(kMarkOnOff, 2, which);
  if (Failed()) return;
  if (which == 1) {
    // The remembered interval is left alone, so a later choice of time or concentration markers
    // without a number takes it up again.
    f.timeMarkers = f.concMarkers = kFalse;
    Say(2, kMarkOff);
    return;
  }
  if (WordCount() >= 3) {
    float v = TraceMenuMemory.markInterval;
    OptReal(v, 3);
    if (Failed()) return;
    TraceMenuMemory.markInterval = v;
  }
  // The memory keeps the number as typed and the setting takes its size: -5 is remembered as -5
  // and used as 5.
  f.markerInterval = std::fabs(TraceMenuMemory.markInterval);
  if (which == 2) {
    // The two flags are set as a pair in each branch, so at most one kind of marker is on.
    f.timeMarkers = kTrue;
    f.concMarkers = kFalse;
    ShowTimeMarker();
  } else {
    f.concMarkers = kTrue;
    f.timeMarkers = kFalse;
    SayValue(kMarkConc, E14(f.markerInterval));
  }
}

void SizeCommand() {
  TraceFactorsData& f = TraceFactors;
  if (WordCount() >= 2) {
    float v = 0.0f;
    OptReal(v, 2);
    if (Failed()) return;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetWindow(x1, y1, x2, y2);
    // The size is stored as a share of the window's width: 2 in a window from x = 0 to x = 50
    // gives 0.04. A window of no width leaves the factor unchanged.
    if (x2 - x1 != 0.0f) f.markerSizeFactor = v / (x2 - x1);
    return;
  }
  SayValue(kMarkerSize, E14(f.markerSizeFactor * Diagonal()));
}

void BackCommand() {
  TraceFactorsData& f = TraceFactors;
  if (WordCount() >= 2) {
    std::int32_t which = 0;
    MatchKeyword(kBackWords, 2, which);
    if (Failed()) return;
    // The first word of kBackWords selects forward tracing, and the other choice selects backward.
    f.forward = ToLf(which == 1);
  }
  Say(2, IsTrue(f.forward) ? kForward : kBackward);
}

void ShowCriterion(Lf on, float value, std::string_view stopText, std::string_view noStopText) {
  if (IsTrue(on)) {
    SayValue(stopText, FmtE13(value));
  } else {
    Say(2, noStopText);
  }
}
void ShowLoop() {
  const TraceFactorsData& f = TraceFactors;
  Say(2, std::string(kLoop1) + FmtI(f.loopSteps, 3) + kLoop2 + FmtE(f.loopDistance, 13, 6, 1) + kLoop3);
}
void ShowAllCriteria() {
  const TraceFactorsData& f = TraceFactors;
  ShowCriterion(f.stopDistance, f.maxDistance, kStopDistance, kNoStopDistance);
  ShowCriterion(f.stopTime, f.maxTime, kStopTime, kNoStopTime);
  ShowCriterion(f.stopHead, f.minHead, kStopHead, kNoStopHead);
  ShowCriterion(f.stopVelocity, f.minVelocity, kStopVelocity, kNoStopVelocity);
}

// A typed number, zero included, both sets the limit and switches it on; without one the present
// state is only shown. Within this menu a criterion is switched off only together with the other
// three, by the first choice of TERM.
void Criterion(Lf& on, float& value, std::string_view stopText, std::string_view noStopText) {
  if (WordCount() >= 3) {
    const float v = GetReal(3);
    if (Failed()) return;
    value = v;
    on = kTrue;
  }
  ShowCriterion(on, value, stopText, noStopText);
}

void TermCommand() {
  TraceFactorsData& f = TraceFactors;
  if (WordCount() < 2) {
    ShowAllCriteria();
    ShowLoop();
    return;
  }
  std::int32_t which = 0;
  MatchKeyword(kTermWords, 2, which);
  if (Failed()) return;
  switch (which) {
    case 1:
      // The limits are cleared along with their flags, so no old value is left behind. The loop
      // settings are not touched.
      f.stopDistance = f.stopTime = f.stopHead = kFalse;
      f.maxDistance = f.maxTime = f.minHead = 0.0f;
      Say(2, kNoStopDistance);
      Say(2, kNoStopTime);
      Say(2, kNoStopHead);
      f.stopVelocity = kFalse;
      f.minVelocity = 0.0f;
      Say(2, kNoStopVelocity);
      break;
    case 2: Criterion(f.stopDistance, f.maxDistance, kStopDistance, kNoStopDistance); break;
    case 3: Criterion(f.stopTime, f.maxTime, kStopTime, kNoStopTime); break;
    case 4: Criterion(f.stopHead, f.minHead, kStopHead, kNoStopHead); break;
    case 5: Criterion(f.stopVelocity, f.minVelocity, kStopVelocity, kNoStopVelocity); break;
    case 6:
      if (WordCount() >= 3) {
        const std::int32_t n = GetInt(3);
        const float s = GetReal(4);
        // One check covers both reads, so the step count and the distance are stored together or
        // not at all.
        if (Failed()) return;
        f.loopSteps = n;
        f.loopDistance = s;
        // From here TrScaleSteps leaves the loop distance alone when the window changes.
        f.loopGiven = kTrue;
        const float diagonal = Diagonal();
        f.loopFactor = diagonal != 0.0f ? s / diagonal : 0.0f;
      }
      ShowLoop();
      break;
    default: break;
  }
}

// RETU always leaves the level, with maxStep > minStep: MAXS and MINS keep that, but a minimum step
// given as a length stays while a window shrinks the maximum step that follows it. Then the
// minimum step is reduced to the maximum step's share that the loaded factors give, and said.
void LeaveWithStepsInOrder() {
  TraceFactorsData& f = TraceFactors;
  // A maximum step that is zero, negative or NaN is left too, since no positive minimum step could
  // be derived from it.
  if (f.maxStep > f.minStep || !(f.maxStep > 0.0f)) return;
  // A freshly constructed object supplies the loaded factors; the current ones may have been
  // changed by MAXS or MINS. If their share were 0.1, a maximum step of 4 with a minimum step of 6
  // would give a minimum step of 0.4.
  const TraceFactorsData loaded;
  const float r = loaded.minStepFactor / loaded.maxStepFactor;
  f.minStep = r * f.maxStep;
  f.minStepFactor = r * f.maxStepFactor;
  MessageLines(1).set(Joined({kMinReduced, kMinEquals, E14(f.minStep)}));
  TermIo(2, 1);
}

// The words TERM's line takes: its choice, and no number after OFF, two after LOOP, one after the others.
LineAnswerWords TermLineWords() {
  // The match is only a trial: it can raise parser flags, so the whole state is saved and put back
  // before the command itself runs.
  const ParserStateData kept = ParserState;
  std::int32_t which = 0;
  MatchKeyword(kTermWords, 2, which);
  const bool matched = !IsTrue(ParserState.illegal) && !IsTrue(ParserState.missing);
  ParserState = kept;
  if (!matched) return LineAnswerWords{};
  // The limits count the keyword and the choice as words: 2 leaves room for no number, 3 for one
  // and 4 for two.
  return NumbersUpTo(which == 1 ? 2 : which == 6 ? 4 : 3);
}

}  // namespace

void TraceFactorsMenu() {
  enum Keyword : std::int32_t {
    // These are the indices that arrive for kSetKeywords, counted from 1, so a keyword added or
    // moved there must be added or moved here as well.
    kIncr = 1, kDecr, kMaxs, kMins, kNeig, kHelp, kWrit, kMark, kSize, kBack, kTerm, kRetu
  };
  const MenuSetup frame{.prompt = kSetPrompt,
                        .illegalParameters = "",
                        .illegalCommand = kSetIllegal,
                        .keywords = kSetKeywords,
                        .banner = [] {
                          MessageLines(1).set(kSetBanner1);
                          MessageLines(2).set(kSetBanner2);
                          MessageLines(3).set(kSetBanner3);
                          MessageLines(4).set(kSetBanner4);
                          MessageLines(5).set(kSetBanner5);
                          TermIo(2, 5);
                        },
                        .lineAnswers = [](std::int32_t index) {
                          switch (index) {
                            case kIncr: case kDecr: case kMaxs: case kMins: case kNeig: case kWrit: case kSize:
                            case kBack:
                              return NumbersUpTo(2);
                            case kMark: return NumbersUpTo(3);
                            case kTerm: return TermLineWords();
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(frame, [](std::int32_t index) {
    TraceFactorsData& f = TraceFactors;
    switch (index) {
      case kIncr: FactorCommand(f.increaseFactor, kIncrease); break;
      case kDecr: FactorCommand(f.decreaseFactor, kDecrease); break;
      case kMaxs: MaxStepCommand(); break;
      case kMins: LengthCommand(f.minStep, f.minStepGiven, f.minStepFactor, kMinStep); break;
      case kNeig: LengthCommand(f.neighbourhood, f.neighbourhoodGiven, f.neighbourhoodFactor, kNeighbourhood); break;
      case kHelp: ShowHelpFile(kSetHelp); break;
      case kWrit: WriteCommand(); break;
      case kMark: MarkCommand(); break;
      case kSize: SizeCommand(); break;
      case kBack: BackCommand(); break;
      case kTerm: TermCommand(); break;
      case kRetu:
        // Must run before the level is left, as tracing takes both steps from TraceFactors
        // afterwards.
        LeaveWithStepsInOrder();
        return MenuNext::kLeave;
      default: break;
    }
    // Reached after every command but RETU. Only a missing argument is cleared; other flags stay
    // set for the menu frame.
    DropMissing();
    return MenuNext::kPass;
  });
}

// [SECTION] TRANSPORT
namespace {

void RetardationLine(bool layer, std::int32_t n, float factor) {
  Say(2, std::string(layer ? kRetLayer : kRetBoundary) + FmtI(n, 2) + kRetFactor + FmtE13(factor));
}

void ShowDecay() {
  const TraceFactorsData& f = TraceFactors;
  if (IsTrue(f.decayOn)) {
    MessageLines(1).set(std::string(kDecayConc) + FmtE13(f.initialConcentration));
    MessageLines(2).set(std::string(kDecayCoef) + FmtE13(f.decayCoefficient));
    TermIo(2, 2);
  } else {
    Say(2, kNoDecay);
  }
}

void DecayCommand() {
  TraceFactorsData& f = TraceFactors;
  TraceMenuMemoryData& m = TraceMenuMemory;
  // Words not typed fall back on the last ones: after 100 and 0.01, typing only 50 gives 50 with
  // 0.01, and DECA alone applies the remembered pair again.
  float c = m.decayConcentration, k = m.decayCoefficient;
  if (WordCount() >= 2) c = GetReal(2);
  if (WordCount() >= 3) k = GetReal(3);
  if (Failed()) return;
  m.decayConcentration = c;
  m.decayCoefficient = k;
  // A concentration of zero is the off switch. The coefficient typed with it is still remembered
  // for the next DECA.
  if (c != 0.0f) {
    f.decayOn = kTrue;
    f.initialConcentration = c;
    f.decayCoefficient = k;
  } else {
    f.decayOn = kFalse;
    f.initialConcentration = 0.0f;
    // TrDecay uses this coefficient without looking at decayOn. Zero makes its exponent 0 and its
    // factor 1, so the concentration stays at its starting value.
    f.decayCoefficient = 0.0f;
  }
  ShowDecay();
}

void ValuesCommand() {
  TraceFactorsData& f = TraceFactors;
  // Listing the values also settles this flag: it ends true only if some layer or boundary has a
  // factor other than exactly 1.
  f.retardationOn = kFalse;
  for (std::int32_t l = 1; l <= LayerCount(); ++l) {
    if (f.layerRetardation(l) == 1.0f) continue;
    f.retardationOn = kTrue;
    RetardationLine(true, l, f.layerRetardation(l));
  }
  // Boundaries lie between layers, so there is one fewer than there are layers, and none for a
  // single layer.
  for (std::int32_t b = 1; b <= LayerCount() - 1; ++b) {
    if (f.boundaryRetardation(b) == 1.0f) continue;
    f.retardationOn = kTrue;
    RetardationLine(false, b, f.boundaryRetardation(b));
  }
  if (!IsTrue(f.retardationOn)) Say(2, kNoRetardation);
  ShowDecay();
}

}  // namespace

void TraceTransportMenu(std::int32_t traceLayer) {
  enum Keyword : std::int32_t { kRetu = 1, kHelp, kLaye, kBoun, kReta, kDeca, kValu };
  // The layer chosen with LAYE lasts for this call only. The choice between layer and boundary,
  // and the boundary number, are in TraceMenuMemory, so on the next entry RETA still addresses a
  // boundary if BOUN came last.
  std::int32_t layer = traceLayer;
  const MenuSetup frame{.prompt = kTranPrompt,
                        .illegalParameters = kTranMissing,
                        .illegalCommand = kTranIllegal,
                        .keywords = kTranKeywords,
                        .banner = [&layer] {
                          ShowMenuBanner(kTranBanner1, layer, kTranBanner1b, {kTranBanner2, kTranBanner3});
                        }};
  RunMenuFrame(frame, [&layer](std::int32_t index) {
    TraceFactorsData& f = TraceFactors;
    TraceMenuMemoryData& m = TraceMenuMemory;
    switch (index) {
      case kRetu: return MenuNext::kLeave;
      case kHelp: ShowHelpFile(kTranHelp); break;
      case kLaye: {
        std::int32_t n = layer;
        OptInt(n, 2);
        if (Failed()) break;
        // The number that CheckLayerNumber returns is the one kept, as RETA uses it to index the
        // retardation factors.
        layer = CheckLayerNumber(n);
        m.layerMode = kTrue;
        break;
      }
      case kBoun: {
        std::int32_t n = m.boundary;
        OptInt(n, 2);
        if (Failed()) break;
        m.boundary = CheckBoundaryNumber(n);
        // From now on RETA changes this boundary's factor, until LAYE turns it back to the layer.
        m.layerMode = kFalse;
        break;
      }
      case kReta: {
        const bool layerMode = IsTrue(m.layerMode);
        float v = layerMode ? f.layerRetardation(layer) : f.boundaryRetardation(m.boundary);
        OptReal(v, 2);
        if (Failed()) break;
        // Set even when the typed factor is 1; VALU works the flag out again from all the factors.
        f.retardationOn = kTrue;
        if (layerMode) {
          f.layerRetardation(layer) = v;
          RetardationLine(true, layer, v);
        } else {
          f.boundaryRetardation(m.boundary) = v;
          RetardationLine(false, m.boundary, v);
        }
        break;
      }
      case kDeca: DecayCommand(); break;
      case kValu: ValuesCommand(); break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
