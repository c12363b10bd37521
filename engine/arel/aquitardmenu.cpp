// The AQUITARD menu: polygons, data points of the five kinds, drawing switches and the fits.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] Commands
//   [SECTION] Point entry
//   [SECTION] AquitardMenu
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

// [SECTION] Menu state
AquitardMenuStateData AquitardMenuState;

// Resets only the side, the leakage boundary and the chosen polygon; the drawing switches, DELT
// and SUPP keep their settings.
void AtResetMenuSwitches() {
  AquitardMenuState.side = 1;
  AquitardMenuState.leakUp = kFalse;
  AquitardMenuState.polygon = 0;
}

namespace {

// The values are the positions of the words in kKeywords, counted from 1. A word added or moved
// there must be added or moved here at the same place, or the menu runs the wrong command.
enum Keyword {
  kRres = 1, kLres, kPoly, kDelt, kHelp, kRetu, kRese, kLaye, kComm, kFhea, kDraw, kTop, kBott, kLkup, kMres,
  kMfhe, kSupp, kSolv
};

// The separating layer of a leakage point at the menu's layer.
std::int32_t Bed() {
  // Bed k separates layers k and k + 1, so layer 3 takes bed 2 with LKUP on and bed 3 with it off.
  // The outermost layers have a bed on one side only: layer 1 always gives bed 1, layer 6 always
  // bed 5.
  const AquitardMenuStateData& m = AquitardMenuState;
  const std::int32_t l = m.layer;
  if (IsTrue(m.leakUp)) return l > 1 ? l - 1 : l;
  return l < kAtLayers ? l : l - 1;
}

// Bundles the work arrays handed to AquitardMenu. Two members are references to its arguments, so
// a Solver must not outlive that call.
struct Solver {
  double* matrix;
  std::int32_t& maxEquations;
  double* work;
  std::int32_t& workLength;
};

// start is a point number, not a switch: SOLV passes 1, RETU the lowest point entered or replaced.
void Solve(const Solver& s, std::int32_t start) {
  Lf first = start;
  AtSolveEntry(s.matrix, s.maxEquations, s.work, s.workLength, first);
}

// [SECTION] Commands
void Delt() {
  if (WordCount() >= 2) OptReal(AquitardMenuState.delta, 2);
}

// LAYE [n]: without a number the menu's layer is checked and made active as it stands.
void Layer() {
  AquitardMenuStateData& m = AquitardMenuState;
  // The number is read into a copy, so an illegal one leaves the menu's layer as it was.
  std::int32_t layer = m.layer;
  if (WordCount() >= 2) OptInt(layer, 2);
  if (IsTrue(ParserState.illegal)) return;
  // The answer of CheckLayerNumber, not the typed number, becomes both the menu's layer and the
  // active layer.
  m.layer = CheckLayerNumber(layer);
  ChangeLayer(m.layer);
}

void Lkup() {
  AquitardMenuStateData& m = AquitardMenuState;
  // LKUP without a word changes nothing and only reports the present setting.
  if (WordCount() >= 2) {
    std::int32_t index = 0;
    m.leakUp = ToLf(GetOnOff(index, 2));
    ClearFlags();
  }
  Say(2, IsTrue(m.leakUp) ? aquitard_msg::kLkupOn : aquitard_msg::kLkupOff);
}

void Supp() {
  std::int32_t index = 0;
  // The switch is looked at by RETU alone; SOLV fits whatever it says.
  AquitardMenuState.suppress = ToLf(GetOnOff(index, 2));
}

// POLY [key]: the polygon of the points typed next. A polygon that an aquitard polygon stands on
// takes the points that follow into that one (said), so that one surface holds them all.
void Poly() {
  using namespace aquitard_msg;
  AquitardPointsData& a = AquitardPoints;
  AquitardMenuStateData& m = AquitardMenuState;
  SyncAtards();
  AtSetChanged(kTrue);
  std::int32_t polygon = 0;
  if (WordCount() >= 2) {
    m.level = 4;
    BnFindKey(2, polygon);
    if (polygon < 1) {
      // Loads the typed key into stringParameter, from which the message below takes it.
      GetStr(2);
      Say(3, contour_msg::kKeyNotFound1 + std::string(CommandLine.stringParameter.sub(1, kMaxKeyLength)) +
                 contour_msg::kKeyNotFound2);
      ClearFlags();
      return;
    }
    ClearFlags();
  } else {
    m.level = 2;
    // Starting from true, a polygon menu that never sets the flag counts as cancelled.
    Lf cancelled = kTrue;
    PolygonMenu(2, kTrue, cancelled, polygon, kAtMaxPolygonNodes);
    if (IsTrue(cancelled) || polygon < 1) return;
  }
  // Applies to a polygon found by key as well as to one just drawn up; 100 nodes are still
  // accepted.
  if (BnVertexCount(polygon) > kAtMaxPolygonNodes) {
    Say(3, contour_msg::kSides1 + FmtI(kAtMaxPolygonNodes, 4) + contour_msg::kSides2);
    return;
  }
  // This test stands before the one on the number of polygons, so a polygon already in use can be
  // chosen again even when all 300 are taken.
  if (const std::int32_t held = AtPolygonOn(polygon); held != 0) {
    m.polygon = held;
    std::int32_t points = 0;
    // Counts the points of every kind, layer and side that belong to the polygon, not just those
    // of the menu's layer.
    for (std::int32_t i = 1; i <= a.pointCount; ++i) points += a.points(i).polygon == held ? 1 : 0;
    SayWrapped(2, kNamedAgain1 + BnName(polygon) + kNamedAgain2 + std::to_string(points) + kNamedAgain3);
    return;
  }
  if (a.polygonCount >= kAtMaxPolygons) {
    m.level = 4;
    Say(3, contour_msg::kContours1 + FmtI(kAtMaxPolygons, 4) + contour_msg::kContours2);
    return;
  }
  // A new polygon is opened at count + 1, so after success polygonCount is its number.
  if (AtOpenPolygon(polygon, m.layer)) m.polygon = a.polygonCount;
}

void ListDraw() {
  // The rows follow the order of kKinds below and the columns the sides, top first; the texts and
  // the kinds must be reordered together.
  static constexpr const char* kLines[5][2] = {
      {"DRAWING OF RRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
       "DRAWING OF RRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"},
      {"DRAWING OF LRESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
       "DRAWING OF LRESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"},
      {"DRAWING OF MULTI-RESISTIVITY POLYGONS ON UPPER BOUNDARY ENABLED",
       "DRAWING OF MULTI-RESISTIVITY POLYGONS ON LOWER BOUNDARY ENABLED"},
      {"DRAWING OF FIXED-HEAD POLYGONS ON UPPER BOUNDARY ENABLED",
       "DRAWING OF FIXED-HEAD POLYGONS ON LOWER BOUNDARY ENABLED"},
      {"DRAWING OF MULTI-RESISTIVITY POLYGONS FOR HEAD ON TOP ENABLED",
       "DRAWING OF MULTI-RESISTIVITY POLYGONS FOR HEAD ON BOTTOM ENABLED"}};
  // Listing order RRES, LRES, MRES, FHEA, MFHE; switches by kind code.
  static constexpr std::int32_t kKinds[5] = {kAtResistance, kAtLeakage, kAtMultiResistance, kAtHead, kAtMultiHead};
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    for (int s = 1; s <= 2; ++s) {
      if (IsTrue(AquitardMenuState.draw(kKinds[k], s))) {
        Say(2, kLines[k][s - 1]);
        any = true;
      }
    }
  }
  if (!any) Say(2, aquitard_msg::kDrawDisabled);
}

void Draw() {
  // Lists the kinds in the order of the first five keywords matched below, so that what - 1 picks
  // the kind.
  static constexpr std::int32_t kKinds[5] = {kAtResistance, kAtLeakage, kAtMultiResistance, kAtHead, kAtMultiHead};
  auto& draw = AquitardMenuState.draw;
  if (WordCount() >= 2) {
    std::int32_t what = 0;
    MatchKeyword("RRES LRES MRES FHEA MFHE OFF ON $", 2, what);
    if (IsTrue(ParserState.illegal)) return;
    // Words 6 and 7 are OFF and ON without a kind, and they set all ten switches at once.
    if (what == 6 || what == 7) {
      draw.fill(ToLf(what == 7));
    } else {
      std::int32_t where = 0, state = 0;
      MatchKeyword("TOP BOTT ALL $", 3, where);
      if (IsTrue(ParserState.illegal)) return;
      const std::int32_t kind = kKinds[what - 1];
      if (WordCount() >= 4) {
        MatchKeyword("ON OFF $", 4, state);
        // An unknown fourth word is dropped rather than reported: state goes back to 0, no switch
        // changes, and the listing below shows what still holds.
        if (IsTrue(ParserState.illegal)) {
          ClearFlags();
          state = 0;
        }
      }
      if (state == 1 || state == 2) {
        const Lf on = ToLf(state == 1);
        // where is 1 for TOP, 2 for BOTT and 3 for ALL. Each test excludes only the opposite side,
        // so ALL passes both and sets the two switches.
        if (where != 2) draw(kind, 1) = on;
        if (where != 1) draw(kind, 2) = on;
      }
    }
  }
  // Runs after every legal DRAW, so DRAW alone serves to show the switches.
  ListDraw();
}

// [SECTION] Point entry
// Point lines of one kind until a line beginning with a letter; DELT is taken here, any other
// word is left for the menu to match.
// firstNew: the first point RETU fits from, lowered to a point replaced.
MenuNext PointEntry(std::int32_t kind, std::int32_t& firstNew) {
  using namespace aquitard_msg;
  AquitardMenuStateData& m = AquitardMenuState;
  // One value serves the whole loop, because LAYE and LKUP, which could change the bed, both end
  // the point entry first.
  const std::int32_t bed = Bed();
  std::string word = m.side == 1 ? "top" : "bot";
  // Leakage points take their boundary from LKUP and not from TOP or BOTT, so the banner must do
  // the same.
  if (kind == kAtLeakage) word = IsTrue(m.leakUp) ? "top" : "bot";
  const char* routine = "RESIST. FOR RESIS. ELMTS.///";
  const char* syntax = "(X,Y,RESISTIVITY)[[LABEL]]<COMMAND>";
  switch (kind) {
    case kAtLeakage: routine = "RESIST. FOR LEAKY ELMTS. ///"; break;
    case kAtHead:
      routine = "HEAD FOR RESIST. ELMTS.  ///";
      syntax = "(X,Y,HEAD)[[LABEL]]<COMMAND>";
      break;
    case kAtMultiResistance:
      routine = "RES.FOR MULTI-RES. ELMTS.///";
      syntax = "(X,Y)[[LABEL]]<COMMAND>";
      break;
    case kAtMultiHead:
      routine = "HEAD FOR MULTI-RES.ELMTS.///";
      syntax = "(X,Y)[[LABEL]]<COMMAND>";
      break;
    default: break;
  }
  for (;;) {
    // Repeated for each line, so the store is brought up to date and marked as changed before
    // every point and not just on entry.
    SyncAtards();
    AtSetChanged(kTrue);
    // Each point must belong to an aquitard polygon, so without one the entry ends before a line
    // is read.
    if (IsTrue(AtNoPolygons())) {
      Say(3, kNoPolygon);
      return MenuNext::kPass;
    }
    MessageLines(1).set(std::string(kEntryBanner) + word + kLayerWord + FmtI(m.layer, 2) + kLevelWord +
                        FmtI(m.level, 2) + kRoutineWord + routine);
    MessageLines(2).set(syntax);
    TermIo(2, 2);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
    if (IsTrue(ParserState.empty)) {
      // An empty line asks again, unless an exit has been requested; then the whole menu is left.
      if (IsTrue(ExitRequested())) return MenuNext::kLeave;
      continue;
    }
    if (IsLetter(FirstCharOfWord1()) && DataLineRefused(kKeywords, {kBanner2, kBanner3, kBanner4, kBanner5})) continue;
    if (IsLetter(FirstCharOfWord1())) {
      // Taking DELT here lets the user change it between two points without naming the kind again;
      // the points that follow carry the new value.
      if (MatchMenuKeyword(kKeywords) == kDelt) {
        Delt();
        ClearFlags();
        continue;
      }
      ClearFlags();
      return MenuNext::kMatchLine;
    }
    const std::int32_t stored = AtInputPoint(kind, m.layer, m.side, bed, m.delta, m.polygon);
    // A new point has a number of firstNew or above and changes nothing here. Replacing point 8
    // when firstNew is 21 lowers it to 8, so that RETU also refits from the replaced point on.
    if (stored != 0 && stored < firstNew) firstNew = stored;
  }
}

}  // namespace

// [SECTION] AquitardMenu
void AquitardMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength) {
  using namespace aquitard_msg;
  AquitardMenuStateData& m = AquitardMenuState;
  // Each visit starts from the model's active layer, not from the layer the menu was last left
  // with.
  m.layer = ModelSwitches.activeLayer;
  m.polygon = 0;  // points typed before a POLY of the visit go to the last polygon opened
  // The first point typed in this visit, or since its RESE: RETU fits the lists from it on.
  std::int32_t firstNew = AquitardPoints.pointCount + 1;
  const Solver solver{matrix, maxEquations, work, workLength};
  const MenuSetup setup{
      .prompt = kPrompt,
      .illegalParameters = kIllegalOrMissing,
      .illegalCommand = kIllegalCommand,
      .keywords = kKeywords,
      .emptyLine = EmptyLine::kSkipComment,
      .banner = [] {
        const AquitardMenuStateData& s = AquitardMenuState;
        MessageLines(1).set(std::string(kBanner1) + FmtI(s.layer, 4) + kBanner1Level + FmtI(s.level, 4) +
                            kBanner1Tail);
        MessageLines(2).set(kBanner2);
        MessageLines(3).set(kBanner3);
        MessageLines(4).set(kBanner4);
        MessageLines(5).set(kBanner5);
        TermIo(2, 5);
      },
      .rowWords = [](std::int32_t index) {
        // Marks the five words that open point entry, which are followed by lines of points.
        return index == kRres || index == kLres || index == kFhea || index == kMres || index == kMfhe ? 1 : 0;
      },
      .lineAnswers = [](std::int32_t index) {
        return index == kDelt || index == kLaye || index == kSupp || index == kLkup ? NumbersUpTo(2) : LineAnswerWords{};
      }};
  // The frame calls this for each matched word. firstNew is captured by reference, so what
  // PointEntry lowers in one call is still known when RETU comes.
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      case kRres: return PointEntry(kAtResistance, firstNew);
      case kLres: return PointEntry(kAtLeakage, firstNew);
      case kFhea: return PointEntry(kAtHead, firstNew);
      case kMres: return PointEntry(kAtMultiResistance, firstNew);
      case kMfhe: return PointEntry(kAtMultiHead, firstNew);
      case kPoly: Poly(); break;
      case kDelt: Delt(); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kRetu:
        // With 20 points on entry firstNew is 21: if none is typed, 20 is below 21 and the fit is
        // skipped. One new point, or the replacement of an old one, makes the test true.
        if (!IsTrue(m.suppress) && AquitardPoints.pointCount >= firstNew) Solve(solver, firstNew);
        return MenuNext::kLeave;
      case kRese:
        if (Confirm()) {
          AtReset();
          // The store is empty now and the next point gets number 1. With the old firstNew of,
          // say, 21, five points typed after the reset would never reach it and RETU would leave
          // them without a fit.
          firstNew = 1;
        }
        break;
      case kLaye: Layer(); break;
      case kComm: break;
      case kDraw: Draw(); break;
      // TOP and BOTT stay in force for the point entries that follow and for later visits, until
      // changed or reset.
      case kTop: m.side = 1; break;
      case kBott: m.side = 2; break;
      case kLkup: Lkup(); break;
      case kSupp: Supp(); break;
      case kSolv:
        // Starting at 1 covers every list, even when no point was entered in this visit, and then
        // leaves the menu as RETU does.
        Solve(solver, 1);
        return MenuNext::kLeave;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
