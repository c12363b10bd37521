// Doublets: the DOUBLET menu, the reconciliation of order, overspecification and control points,
// and the element input.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] Reconciliation
//   [SECTION] Element input
//   [SECTION] Settings
//   [SECTION] DoubletMenu
#include <algorithm>
#include <limits>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"

namespace engine {

// [SECTION] Menu state
DbMenuData DbMenu;

namespace {

using Cd = std::complex<double>;

constexpr std::int32_t kDefaultOrder = kDbDefaultOrder;
constexpr std::int32_t kDefaultOverspec = kDbDefaultOverspec;

// The values start at 1 and are the indices the menu frame passes to the handlers of DoubletMenu,
// so their order has to follow that of the words in kKeywords.
enum Keyword { kOrde = 1, kOver, kLaye, kElem, kHelp, kTole, kFar, kTerm, kMint, kCont, kRetu, kRese };

// A count read from word 2 (OptInt) that must lie in lo..hi; outside, the message and false, and
// the setting is kept.
bool ReadCount(std::int32_t& target, std::int32_t lo, std::int32_t hi) {
  using namespace doublet_msg;
  std::int32_t n = target;
  OptInt(n, 2);
  if (!Failed() && (n < lo || n > hi)) {
    // The largest integer as upper bound stands for no upper bound, as CONT passes it; the message
    // then names the lower bound alone.
    const bool open = hi == std::numeric_limits<std::int32_t>::max();
    MessageLines(1).set(open ? std::string(kAtLeast) + FmtI(lo, 4) + kRange3
                             : std::string(kRange1) + FmtI(lo, 4) + kRange2 + FmtI(hi, 4) + kRange3);
    TermIo(3, 1);
    return false;
  }
  target = n;
  return true;
}

// [SECTION] Reconciliation
// c / a in integer division, at least 1.
std::int32_t K(std::int32_t c, std::int32_t a) {
  // The guard keeps a zero divisor out of the division. K(10, 4) is 2, and K(3, 4), which would be
  // 0, becomes 1, so no rule settles on an order or overspecification of zero.
  const std::int32_t k = a > 0 ? c / a : c;
  return k < 1 ? 1 : k;
}

// The first three arguments are what was asked for: control points, order, overspecification. The
// last three are what is used instead: order, overspecification, control points. The points come
// first in one group and last in the other, so take care at the calls. Ten points with order 4 and
// overspecification 3 are passed as 10, 4, 3, 4, 2, 8.
void MessageP(std::int32_t c, std::int32_t a, std::int32_t b, std::int32_t a2, std::int32_t b2, std::int32_t c2) {
  using namespace doublet_msg;
  MessageLines(1).set(kP1);
  MessageLines(2).set(std::string(kP2a) + FmtI(c, 2) + kP2b + FmtI(a, 2) + kP2c + FmtI(b, 2) + kP2d);
  MessageLines(3).set(std::string(kP3a) + FmtI(a2, 2) + kP3b);
  MessageLines(4).set(std::string(kP4a) + FmtI(b2, 2) + kP4b);
  MessageLines(5).set(std::string(kP5a) + FmtI(c2, 2) + kP5b);
  TermIo(3, 5);
}

// Said where fewer control points were typed than the order asks for; the callers then set the
// points to the order passed here and the overspecification to 1.
void MessageQ(std::int32_t a) {
  using namespace doublet_msg;
  MessageLines(1).set(kQ1);
  MessageLines(2).set(std::string(kQ2a) + FmtI(a, 2) + kQ2b);
  TermIo(3, 2);
}

// After ORDE.
void RuleA() {
  DbMenuData& s = DbMenu;
  // The rules start from the count as typed, not from s.points, which an earlier pass may have
  // rounded down or raised. The typed count itself is left alone, so a later ORDE or OVER is
  // judged against it again.
  const std::int32_t N = s.order, C = s.typedPoints;
  if (!IsTrue(s.pointsGiven)) {
    s.points = N * s.overspec;
  } else if (C < N) {
    // A doublet needs at least as many control points as its order, so a typed count of 3 with
    // order 5 becomes 5 points.
    MessageQ(N);
    s.overspec = 1;
    s.points = N;
  } else if (!IsTrue(s.overspecGiven)) {
    // The order stands and the overspecification gives way: 10 points typed with order 4 give 2
    // and 8 points. The message is left out only when the default overspecification comes out and
    // no typed point is lost.
    const std::int32_t k = K(C, N);
    s.overspec = kDefaultOverspec;
    if (k != kDefaultOverspec || N * k != C) MessageP(C, N, kDefaultOverspec, N, k, N * k);
    s.overspec = k;
    s.points = N * k;
  } else if (s.typedOverspec * N == C) {
    // The typed value is restored here because s.overspec may still hold a smaller one from an
    // earlier reconciliation.
    s.overspec = s.typedOverspec;
    s.points = C;
  } else {
    // Order and overspecification were both typed but their product is not the typed count. The
    // order is kept: order 4, overspecification 3 and 10 points settle on overspecification 2 and
    // 8 points.
    const std::int32_t k = K(C, N);
    MessageP(C, N, s.typedOverspec, N, k, N * k);
    s.overspec = k;
    s.points = N * k;
  }
}

// After OVER.
void RuleB() {
  DbMenuData& s = DbMenu;
  const std::int32_t m = s.overspec, C = s.typedPoints;
  if (!IsTrue(s.pointsGiven)) {
    s.points = s.order * m;
  } else if (!IsTrue(s.orderGiven)) {
    // With no order typed, the overspecification just read is kept and the order is derived from
    // it: 10 points at overspecification 3 give order 3 and 9 points.
    const std::int32_t k = K(C, m);
    s.order = kDefaultOrder;
    if (k != kDefaultOrder || m * k != C) MessageP(C, kDefaultOrder, m, k, m, m * k);
    s.order = k;
    s.points = m * k;
  } else if (C < s.order) {
    // The typed order outranks the overspecification just read, which falls back to 1.
    MessageQ(s.order);
    s.points = s.order;
    s.overspec = 1;
  } else if (m * s.order == C) {
    s.points = C;
  } else {
    // As in RuleA, the typed order wins over the overspecification. s.typedOverspec keeps the
    // value asked for, so with order 4 and overspecification 3 a later CONT of 12 finds an exact
    // fit and takes 3 again.
    const std::int32_t N = s.order, k = K(C, N);
    MessageP(C, N, m, N, k, N * k);
    s.overspec = k;
    s.points = N * k;
  }
}

}  // namespace

// Reconciliation after CONT. Order, overspecification and points are read and written in place; a
// value the user typed is preferred to a default, and the order to the overspecification. Apart
// from the case of too few points for a typed order, which raises them, the settled count is at
// most the typed one.
void DbCheckControlPoints(std::int32_t& order, std::int32_t& overspec, std::int32_t& points, std::int32_t defaultOrder,
                          std::int32_t defaultOverspec, std::int32_t typedOverspec, std::int32_t typedPoints,
                          Lf orderGiven, Lf overspecGiven, Lf) {
  const std::int32_t C = typedPoints;
  const bool ordered = IsTrue(orderGiven), overspecified = IsTrue(overspecGiven);
  if (ordered && C < order) {
    MessageQ(order);
    points = order;
    overspec = 1;
  } else if (ordered && overspecified) {
    overspec = typedOverspec;
    points = C;
    if (typedOverspec * order != C) {
      const std::int32_t k = K(C, order);
      MessageP(C, order, typedOverspec, order, k, order * k);
      overspec = k;
      points = order * k;
    }
  } else if (ordered) {
    const std::int32_t k = K(C, order);
    if (k != defaultOverspec || order * k != C) MessageP(C, order, defaultOverspec, order, k, order * k);
    overspec = k;
    points = order * k;
  } else if (overspecified) {
    // Only the overspecification was typed, so the order is the quotient; fewer points than the
    // overspecification give order 1 and as many points as the overspecification.
    const std::int32_t k = K(C, overspec);
    if (k != defaultOrder || overspec * k != C) MessageP(C, defaultOrder, overspec, k, overspec, overspec * k);
    order = k;
    points = overspec * k;
  } else {
    // Nothing but the points was typed. The order is cut to the points when they are fewer than
    // the default order; the quotient is then 1 and the points come out as typed.
    const std::int32_t n = std::min(defaultOrder, C);
    const std::int32_t k = K(C, defaultOrder);
    if (k != defaultOverspec || n * k != C) MessageP(C, defaultOrder, defaultOverspec, n, k, n * k);
    order = n;
    overspec = k;
    points = n * k;
  }
}

namespace {

// [SECTION] Element input
void ElementBanner(const char* second) {
  using namespace doublet_msg;
  ShowMenuBanner(kBanner1, DbMenu.layer, kBanner1Tail, {second});
}

// The element loop of ELEM (dbinput): pairs of points until a line that begins with a letter.
MenuNext ElementLoop() {
  using namespace doublet_msg;
  for (;;) {
    ElementBanner(kFirstPoint);
    ReadRowLine();
    if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
    char first = ' ';
    FirstChar(first, 1);
    // An empty line only brings the prompt back; its flag is cleared first so that it does not
    // carry over to the next line.
    if (IsTrue(ParserState.empty)) {
      ClearFlags(FlagReset::kWithEmpty);
      continue;
    }
    if (CommentCommand(kKeywords, {kBanner2, kBanner3}) || DataLineRefused(kKeywords, {kBanner2, kBanner3})) continue;
    if (IsLetter(first)) return MenuNext::kMatchLine;
    // Tested after the letter test, so that a command still ends the loop when the table is full,
    // and before the points are read, so that no second point is asked for in vain.
    if (DoubletData.dbCount >= kDbMax) {
      Say(3, std::string(kFull1) + FmtI(kDbMax, 6) + kFull2);
      continue;
    }
    Cd z1, z2;
    GetPositionRealD(z1, 1);
    if (DataLineSlips(2)) {
      ClearFlags();
      continue;
    }
    // The failure flags are cleared before the message and the next prompt; the loop then starts
    // over with a first point.
    if (Failed()) {
      ClearFlags();
      Say(3, kBadPoint);
      continue;
    }
    // A command here ends the doublet; a refused line is passed over.
    if (ReadFurtherLine(kKeywords, {kBanner2, kBanner3}, kUnfinished, kUnfinishedTyped, 2,
                        [] { ElementBanner(kSecondPoint); }) == FurtherLine::kCommand)
      return MenuNext::kMatchLine;
    GetPositionRealD(z2, 1);
    if (DataLineSlips(2)) {
      ClearFlags();
      continue;
    }
    if (Failed() || z1 == z2) {  // a doublet of no length has no local coordinate
      ClearFlags();
      Say(3, kBadPoint);
      continue;
    }
    // Two doublets along one line over a common stretch ask for two jumps there.
    if (const std::int32_t along = DbAlong(z1, z2, DbMenu.layer); along != 0) {
      AqSayDoubletAlong(false, DbMenu.layer, along);
      continue;
    }
    // The doublet is given the settings as they stand now, already reconciled, so ORDE, OVER or
    // CONT have to come before the points they are meant for.
    DbAddSide(z1, z2, DbMenu.layer, DbMenu.order, DbMenu.overspec, DbMenu.points);
    CpCheckReset();
  }
}

// [SECTION] Settings
// TOLE, FAR, TERM, MINT: with a second word the setting is read (kept when unreadable), else shown.
void ShowReal(const char* text, double v) { Say(4, std::string(text) + FmtE(v, 23, 15, 1)); }
void ShowInt(const char* text, std::int32_t v) { Say(4, std::string(text) + FmtI(v, 8)); }

void FarRadius() {
  DoubletDataData& d = DoubletData;
  if (WordCount() < 2) {
    ShowReal(doublet_msg::kShowFar, d.dbFarRadius);
    return;
  }
  // Read into a copy, so that an unreadable or refused radius does not reach the field routines.
  double r = d.dbFarRadius;
  OptDble(r, 2);
  if (Failed()) return;
  // The far field needs R > 1 (the series converges outside the unit circle of the line).
  if (!(r > 1.0)) {
    // The negated test refuses NaN as well as 1 itself. With R above 1 the factor (1 - R^2) / (1 -
    // |Z|^2) of DbFarTermCount lies between 0 and 1 outside the radius, and its divisor cannot be
    // zero.
    ParserState.missing = kTrue;
    return;
  }
  d.dbFarRadius = r;
  DbMenu.settingsTyped = kTrue;
}

// RESE: every doublet goes. Those along the aquifer zones stand on their zones, which hold a jump
// of properties that only they carry, so they are made again, said.
void ResetCommand() {
  // The reset comes first, so the count reported below is that of the doublets made again along
  // the zones.
  DbReset();
  if (LayerTable.zoneCount == 0 || !IsTrue(AutoDoublets())) return;
  AqZoneDoublets(DoubletOrder(), DoubletOverspec());
  Say(2, std::string(doublet_msg::kZonesKept1) + FmtI(DoubletData.dbCount, 6) + doublet_msg::kZonesKept2);
}

}  // namespace

// [SECTION] DoubletMenu
void DoubletMenu() {
  using namespace doublet_msg;
  DbMenuData& s = DbMenu;
  DoubletDataData& d = DoubletData;
  // Taken anew at each entry, since the active layer may have changed outside this menu.
  s.layer = ActiveLayer();
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(kBanner1, DbMenu.layer, kBanner1Tail, {kBanner2, kBanner3});
                        },
                        .rowWords = [](std::int32_t index) { return index == kElem ? 1 : 0; },
                        .lineAnswers = [](std::int32_t index) {
                          // These commands take one number after the keyword, hence up to word 2.
                          switch (index) {
                            case kOrde: case kOver: case kLaye: case kTole: case kFar: case kTerm: case kMint:
                            case kCont:
                              return NumbersUpTo(2);
                            default: return LineAnswerWords{};
                          }
                        }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      // Order, overspecification and control points beyond one doublet's control points are refused:
      // their products stay small.
      case kOrde:
        if (!ReadCount(s.order, 1, kDbMaxControlPoints)) break;
        s.orderGiven = kTrue;
        RuleA();
        break;
      case kOver:
        if (!ReadCount(s.overspec, 1, kDbMaxControlPoints)) break;
        // Kept apart from s.overspec, which RuleB and the later rules may overwrite.
        s.typedOverspec = s.overspec;
        s.overspecGiven = kTrue;
        RuleB();
        break;
      case kLaye: {
        std::int32_t n = s.layer;
        OptInt(n, 2);
        if (Failed()) break;
        // The checked number goes both to the menu and to the active layer, so the two agree.
        s.layer = CheckLayerNumber(n);
        ChangeLayer(s.layer);
        break;
      }
      case kElem: return ElementLoop();
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kTole:
        if (WordCount() < 2) {
          ShowReal(kShowTolerance, d.dbTolerance);
        } else {
          OptDble(d.dbTolerance, 2);
          s.settingsTyped = kTrue;
        }
        break;
      case kFar: FarRadius(); break;
      // TERM is the part of the term count that fades with distance, MINT the part that stays.
      // With MINT 5, TERM 20 and radius 2, a point at |Z| = 3 gets 5 + 20 * 3/8 = 12.5, cut to 12
      // terms.
      case kTerm:
        if (WordCount() < 2)
          ShowInt(kShowTerms, d.dbFarTerms);
        else if (ReadCount(d.dbFarTerms, 0, kDbFarCoefficients))
          s.settingsTyped = kTrue;
        break;
      case kMint:
        if (WordCount() < 2)
          ShowInt(kShowMinTerms, d.dbMinFarTerms);
        else
          ReadCount(d.dbMinFarTerms, 0, kDbFarCoefficients);
        break;
      case kCont:
        if (!ReadCount(s.points, 1, std::numeric_limits<std::int32_t>::max())) break;
        // Saved before the reconciliation, which writes the settled count into s.points.
        s.typedPoints = s.points;
        s.pointsGiven = kTrue;
        DbCheckControlPoints(s.order, s.overspec, s.points, kDefaultOrder, kDefaultOverspec, s.typedOverspec,
                             s.typedPoints, s.orderGiven, s.overspecGiven, s.pointsGiven);
        break;
      case kRetu: DbCountPerLayer(); return MenuNext::kLeave;
      case kRese:
        if (Confirm()) ResetCommand();
        break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
