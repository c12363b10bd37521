// BESSEL-WELL check: listings of the Bessel wells on the current side of the current layer and
// diagnostics of their kernels at a typed point.
//
// Index:
//   [SECTION] State
//   [SECTION] Kernels of the diagnostics
//   [SECTION] Summary and listings
//   [SECTION] Point diagnostics
//   [SECTION] Sub-menu
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// [SECTION] State
namespace {

using Cd = std::complex<double>;

// Kept for the process (the layer is taken at every entry).
struct BwCheckStateData {
  // Side 1 is the top and 2 the bottom; the same numbers index the second dimension of
  // perLayerSide.
  std::int32_t side = 1;
  CheckRange range{1, 1, 1, kFalse};  // NR1 = NR2 = 1, not set
  // The step word of TEST is optional, so the last step is reused. It starts at zero, which TEST
  // refuses, so the first TEST of a process has to give one.
  float delta = 0.0f;  // the step of TEST
};
// Menu state; lives for the process; the model reset forgets the range.
BwCheckStateData BwCheckState;

const char* SideWord() { return BwCheckState.side == 1 ? "Top" : "Bot"; }

// Elements on the current side of the layer.
std::int32_t SideCount(std::int32_t layer) {
  const BesselWellDataData& d = BesselWellData;
  std::int32_t k = 0;
  // Element numbers start at 1. The layer bound is tested before the per-layer tables are read, so
  // a layer outside 1 to 6 counts as having no elements.
  for (std::int32_t n = 1; n <= d.count; ++n)
    if (layer >= 1 && layer <= 6 && IsTrue(d.onLayer(layer, n)) && d.side(layer, n) == BwCheckState.side) ++k;
  return k;
}

// Runs f(n) for the elements of the current side of the layer at positions NR1..NR2.
template <class F>
void ForSelected(std::int32_t layer, F f) {
  const BesselWellDataData& d = BesselWellData;
  const CheckRange& r = BwCheckState.range;
  // k counts the matching elements, so NR1 and NR2 are positions in the listing and not element
  // numbers. If elements 2, 5 and 7 lie on this side, range 2 to 3 runs f for 5 and 7.
  std::int32_t k = 0;
  for (std::int32_t n = 1; n <= d.count; ++n) {
    if (layer < 1 || layer > 6 || !IsTrue(d.onLayer(layer, n)) || d.side(layer, n) != BwCheckState.side) continue;
    ++k;
    if (k > r.last) return;
    if (k >= r.first) f(n);
  }
}

// The element of the point commands: NR1 when the range is set, else 1; 0 when there is none.
std::int32_t PointElement() {
  // NR1 serves here directly as an element number, without the filter by layer and side that the
  // listings apply.
  const std::int32_t n = IsTrue(BwCheckState.range.set) ? BwCheckState.range.first : 1;
  return (n >= 1 && n <= BesselWellData.count) ? n : 0;
}

std::string LabelOf(std::int32_t n) {
  Label label;
  UnpackLabelAt(n, label, BesselWellData.label.data);
  // The label is cut to 16 characters at most, which bounds the length of the report lines that
  // end with it.
  return LabelWord(label.view()).substr(0, 16);
}

// [SECTION] Kernels of the diagnostics
// PHII of element n (also called BwPhiII): its mode value, 0 while the jump switch is on.
double PhiII(Cd z, std::int32_t n) { return IsTrue(BesselWellData.jump) ? 0.0 : BwModeValue(z, n); }

// The x-derivative of the mode value (also called BwPhiIIDx).
double PhiIIDx(Cd z, std::int32_t n) {
  Cd w;
  BwModeGradient(w, z, n);
  return w.real();
}

// [SECTION] Summary and listings
void Listing(std::int32_t index, std::int32_t layer);

}  // namespace

void BesselWellSummary() {
  using namespace besselwellcheck_msg;
  PutLine(1, kSummary1);
  PutLine(2, std::string(kSummary2a) + FmtI(kBwMaxWells, 5) + kSummary2b + FmtI(kBwMaxCorners, 5) + kSummary2c);
  // PutLine only fills the numbered message lines; TermIo sends them, and its second argument must
  // equal the number of lines filled.
  TermIo(4, 2);
  const BesselWellDataData& d = BesselWellData;
  // The cap of 6 is the same layer limit that SideCount and ForSelected apply before they read the
  // per-layer tables.
  for (std::int32_t L = 1; L <= std::min(LayerCount(), 6); ++L) {
    for (std::int32_t s = 1; s <= 2; ++s) {
      if (d.perLayerSide(L, s) <= 0) continue;
      PutLine(1, s == 1 ? kUpper : kLower);
      PutLine(2, std::string(kLayerIs1) + FmtI(L, 4) + kLayerIs2 + FmtI(d.perLayerSide(L, s), 5));
      TermIo(4, 2);
    }
  }
}

namespace {

// The frame hands over the position of the matched word in kKeywords, so this order must follow
// that table. DISC, for instance, has to be word 21 and RETU word 24; a word inserted in one place
// only would shift all the later commands.
enum Keyword : std::int32_t {
  kSumm = 1, kWell, kBoun, kBval, kRang, kLayo, kPage, kHelp, kLaye, kDens, kPhii, kAlph, kBeta, kLi2p, kFar,
  kSing, kTest, kTop, kBott, kD2ph, kDisc, kJump, kAppr, kRetu
};

// Prints one listing for the elements that ForSelected picks. It tests only the index, so whether
// a range must be set first is decided by the caller.
void Listing(std::int32_t index, std::int32_t layer) {
  const BesselWellDataData& d = BesselWellData;
  switch (index) {
    case kWell:
      ForSelected(layer, [&](std::int32_t n) {
        PutLine(1, "LAYER NR= " + FmtI(layer, 4) + " ELEMENT AT " + std::string(3, ' ') + SideWord() +
                       " ELEMENT NR. " + FmtI(n, 4) + " " + LabelOf(n));
        PutLine(2, "XWELL,YWELL,Q,RADIUS " + PositionXY(d.position(n)) + FmtE13(d.Q(n)) + FmtE13(d.radius(n)));
        TermIo(4, 2);
      });
      break;
    case kBoun:
      ForSelected(layer, [&](std::int32_t n) {
        Say(4, "ELEMENT NUMBER " + FmtI(n, 4) + "  " + LabelOf(n));
        // The stored corner count is capped at the table size, so a larger count cannot index past
        // corners and sides.
        for (std::int32_t j = 1; j <= std::min(d.cornerCount(n), kBwMaxCorners); ++j) {
          const BwSideData& s = d.sides(j, n);
          Say(4, "NODE NR. " + FmtI(j, 4) + " X= " + PositionX(d.corners(j, n).real()) +
                     " Y= " + PositionY(d.corners(j, n).imag()));
          PutLine(1, "XS,xs,ys " + FmtE13(s.startParameter) + PositionXY(s.startPoint));
          PutLine(2, "XE,xe,ye " + FmtE13(s.endParameter) + PositionXY(s.endPoint));
          TermIo(4, 2);
        }
      });
      break;
    case kBval:
      ForSelected(layer, [&](std::int32_t n) {
        // The element holds omega, and LAMBDA is its reciprocal: omega 0.01 is printed as 100.
        Say(4, "ELEMENT NUMBER " + FmtI(n, 4) + " LAMBDA= " + FmtE13(1.0 / d.omega(n)) + " " + LabelOf(n));
      });
      break;
    case kDisc:
      ForSelected(layer, [&](std::int32_t n) {
        // The discharge is the total jump with its sign reversed, so a total jump of -50 is listed
        // as 50.
        Say(4, "LAYER " + FmtI(layer, 4) + " " + SideWord() + " EL " + FmtI(n, 4) + " DISCHARGE " +
                   FmtE13(-d.totalJump(n)) + " " + LabelOf(n));
      });
      break;
    case kFar:
    case kSing: {
      const bool far = index == kFar;
      // The term counts are clamped to the sizes of the coefficient tables; a negative count
      // becomes 0 and lists no coefficients.
      const std::int32_t terms = far ? std::clamp(d.farTerms, 0, kBwMaxFarTerms) : std::clamp(d.expansionTerms, 0, kBwSeriesTerms);
      if (far)
        Say(4, "RADIUS/L, NR. TERMS:  " + FmtE13(d.farRadius) + "  " + FmtI(terms, 4));
      else
        Say(4, "RADIUS/L, NR. TERMS:  " + FmtE13(d.singularityRadius) + "  " + FmtI(terms, 4));
      ForSelected(layer, [&](std::int32_t n) {
        for (std::int32_t j = 1; j <= std::min(d.cornerCount(n), kBwMaxCorners); ++j) {
          Say(4, "SIDE NR , EL. NUMBER: " + FmtI(j, 4) + FmtI(n, 4));
          const BwSideData& s = d.sides(j, n);
          for (std::int32_t i = 1; i <= terms; ++i) {
            if (far)
              Say(4, "TERM NR , COEFFICIENT " + FmtI(i, 4) + "  " + FmtE13(s.F(i).real()) + FmtE13(s.F(i).imag()));
            else
              Say(4, "TERM NR,COEFFS 1&2" + FmtI(i, 4) + "  " + FmtE13(s.A(i).real()) + FmtE13(s.A(i).imag()) +
                         FmtE13(s.B(i).real()) + FmtE13(s.B(i).imag()));
          }
        }
      });
      break;
    }
    default: break;
  }
}

// [SECTION] Point diagnostics
bool ReadPoint(Cd& z) {
  double xy[2] = {0.0, 0.0};
  // The pair starts at word 2, so x and y take words 2 and 3, and the commands that read a point
  // look for their further words from word 4 on.
  GetPositionPairD(xy, 2);
  // On failure z is left as it was and the parser flags stay raised; the frame turns them into a
  // message before its next prompt.
  if (Failed()) return false;
  z = Cd(xy[0], xy[1]);
  return true;
}

// Reads an optional side number, 1 when the word is absent. Returns 0 when the word is unreadable
// or no such side exists: with four corners, 1 to 4 are accepted and 5 gives 0. Callers must stop
// on 0, as sides are numbered from 1.
std::int32_t SideWordAt(std::int32_t word, std::int32_t n) {
  std::int32_t j = 1;
  if (WordCount() >= word) OptInt(j, word);
  if (Failed()) return 0;
  if (j < 1 || j > std::min(BesselWellData.cornerCount(n), kBwMaxCorners)) {
    // The frame looks at the missing flag first, so raising both gives the text about illegal
    // parameters; illegal alone would give the one about an illegal command.
    ParserState.illegal = kTrue;
    ParserState.missing = kTrue;
    return 0;
  }
  return j;
}

void PointCommand(std::int32_t index) {
  // This may be 0. Each case tests it for itself, because LI2P needs no element and must still
  // work in a model without Bessel wells.
  const std::int32_t n = PointElement();
  Cd z;
  switch (index) {
    case kDens: {
      // The point is read before the element is tested, so a mistyped point is reported even when
      // there is no element.
      if (!ReadPoint(z) || n == 0) return;
      const std::int32_t j = SideWordAt(4, n);
      if (j == 0) return;
      Cd mu;
      BwPieceJumpAt(mu, z, j, n);
      PutLine(1, "EL NR = " + FmtI(n, 4) + " SIDE NR= " + FmtI(j, 4) + " X= " + PositionX(z.real()) +
                     " Y= " + PositionY(z.imag()));
      PutLine(2, "LAMBDA= " + FmtE13(mu.real()) + " MU= " + FmtE13(mu.imag()));
      TermIo(4, 2);
      return;
    }
    case kPhii: {
      if (!ReadPoint(z) || n == 0) return;
      // LEAK is the Laplacian of the mode divided by omega squared, while D2PH prints it
      // undivided. With omega 0.1, a Laplacian of 0.02 gives LEAK 2.
      const double om = BesselWellData.omega(n);
      Say(4, "NR " + FmtI(n, 4) + " X " + PositionX(z.real()) + " Y " + PositionY(z.imag()) + " PHII " +
                 FmtE13(PhiII(z, n)) + " LEAK " + FmtE13(BwModeLaplacian(z, n) / (om * om)));
      return;
    }
    case kD2ph:
      if (!ReadPoint(z) || n == 0) return;
      Say(4, "EL. NR.= " + FmtI(n, 4) + " X= " + PositionX(z.real()) + " Y= " + PositionY(z.imag()) +
                 " D2PHII= " + FmtE13(BwModeLaplacian(z, n)));
      return;
    case kLi2p: {
      // The typed point is used as the plain complex argument of the dilogarithm, with no mapping
      // to a side.
      if (!ReadPoint(z)) return;
      Cd li2;
      BwDilog(li2, z);
      PutLine(1, "X,Y,N  " + FmtE13(z.real()) + FmtE13(z.imag()) + FmtI(BesselWellData.termFactor, 4));
      PutLine(2, "LI2  S " + FmtE13(li2.real()) + FmtE13(li2.imag()));
      TermIo(4, 2);
      return;
    }
    case kAlph:
    case kBeta: {
      if (n == 0) return;
      // The words are side, first term and an optional last term. As the first term is read from
      // word 3, the side has to be typed here even when it is 1.
      const std::int32_t j = SideWordAt(2, n);
      std::int32_t first = GetInt(3);
      if (j == 0 || Failed()) return;
      std::int32_t last = first;
      if (WordCount() >= 4) OptInt(last, 4);
      if (Failed()) return;
      // A last term below the first lists the first term alone. The loop then clips to the table,
      // so terms -2 to 3 print 1 to 3.
      if (last < first) last = first;
      const BwSideData& s = BesselWellData.sides(j, n);
      const std::int32_t size = index == kAlph ? kBwSeriesTerms : kBwRegularTerms;
      Say(4, "ELEMENT NR. = " + FmtI(n, 4) + " SIDE NR = " + FmtI(j, 4));
      for (std::int32_t i = std::max(first, 1); i <= std::min(last, size); ++i) {
        if (index == kAlph)
          Say(4, "I,ALFA1,ALFA2 " + FmtI(i, 4) + FmtE13(s.G(i).real()) + FmtE13(s.G(i).imag()) + FmtE13(s.H(i).real()) +
                     FmtE13(s.H(i).imag()));
        else
          Say(4, "I, BETA(I) " + FmtI(i, 4) + "  " + FmtE13(s.U(i).real()) + FmtE13(s.U(i).imag()));
      }
      return;
    }
    default: return;
  }
}

// TEST x y delta [side]: analytic derivatives against forward differences for element 1.
void DerivativeTest() {
  BwCheckStateData& st = BwCheckState;
  Cd z;
  if (!ReadPoint(z)) return;
  // A step given here replaces the kept one even if the test is then refused for its side number.
  if (WordCount() >= 4) OptReal(st.delta, 4);
  if (Failed()) return;
  const BesselWellDataData& d = BesselWellData;
  // Without a step (or an element) the difference quotient has no meaning.
  if (st.delta == 0.0f || d.count < 1) {
    ParserState.illegal = kTrue;
    ParserState.missing = kTrue;
    return;
  }
  const std::int32_t j = SideWordAt(5, 1);
  if (j == 0) return;
  const double h = st.delta;
  // The step runs along x only. That suffices for the complex derivative of an analytic function,
  // and for PHII it gives the x-derivative directly.
  const Cd z2 = z + h;
  const BwSideData& s = d.sides(j, 1);
  // Prints the analytic derivative, then the quotient. A forward difference is off by an amount of
  // order h even when both are right: for z squared at 3 with h 0.01 the quotient is 6.01 against
  // 6.
  auto pair = [&](const Cd& derivative, const Cd& f1, const Cd& f2) {
    const Cd q = (f2 - f1) / h;
    Say(4, "CW,CDER " + FmtE13(derivative.real()) + FmtE13(derivative.imag()) + FmtE13(q.real()) + FmtE13(q.imag()));
  };
  auto local = [&](const Cd& p) { return ZLocalD(p, s.startPoint, s.endPoint); };
  // Chain rule factor from the local coordinate Z, which runs from -1 to 1 along the side, back to
  // z. For a side from 0 to 4 it is 0.5, and z = 1 has Z = -0.5. Derivatives taken by Z need this
  // factor before they are compared.
  const Cd scale = 2.0 / (s.endPoint - s.startPoint);
  // 1. The start expansion of the side about Z = -1.
  {
    Cd a1, a2, da;
    // Adding 1 moves the origin of Z to the start of the side, the point about which the A
    // coefficients expand.
    HornerCD(a1, kBwSeriesTerms, s.A.begin(), local(z) + 1.0);
    HornerCD(a2, kBwSeriesTerms, s.A.begin(), local(z2) + 1.0);
    HornerCDeriv(da, kBwSeriesTerms, s.A.begin(), local(z) + 1.0);
    pair(da * scale, a1, a2);
  }
  // 2. The side term and its derivative.
  {
    Cd f1, f2, df;
    BwSidePotential(f1, z, j, 1);
    BwSidePotential(f2, z2, j, 1);
    BwSideDischarge(df, z, j, 1);
    // No scale here: the potential and the discharge are both evaluated at z itself, not at the
    // local coordinate.
    pair(df, f1, f2);
  }
  // 3. The regular series U.
  {
    Cd u1, u2, du;
    HornerCD(u1, kBwRegularTerms, s.U.begin(), local(z));
    HornerCD(u2, kBwRegularTerms, s.U.begin(), local(z2));
    HornerCDeriv(du, kBwRegularTerms, s.U.begin(), local(z));
    pair(du * scale, u1, u2);
  }
  // 4. The segment integral of the pole logarithm.
  {
    Cd g1, g2, dg;
    BwDilogSide(g1, 1, local(z), j, 1);
    BwDilogSide(g2, 1, local(z2), j, 1);
    BwDilogSideDeriv(dg, 1, local(z), j, 1);
    // BwDilogSideDeriv is evaluated in the local coordinate, so its result takes the factor that
    // the two series take.
    pair(dg * scale, g1, g2);
  }
  // 5. PHII and its x-derivative.
  Say(4, "DD,DDER " + FmtE13(PhiIIDx(z, 1)) + FmtE13((PhiII(z2, 1) - PhiII(z, 1)) / h));
}

}  // namespace

// [SECTION] Sub-menu
void BesselWellCheck() {
  using namespace besselwellcheck_msg;
  BwCheckStateData& st = BwCheckState;
  CheckFrameSetup setup = SubMenuSetup(kPrompt, kIllegalCommand, kIllegalParameters, kKeywords);
  setup.rangeFirst = check_msg::kRangeFirstForCommand;
  RunCheckSubMenu(
      setup,
      [](const CheckFrame& f) {
        PutLine(1, std::string(kBanner1a) + FmtI(f.layer, 4) + ",  " + SideWord() + kBanner1b);
        PutLine(2, kBanner2);
        PutLine(3, kBanner3);
        PutLine(4, kBanner4);
        PutLine(5, kBanner5);
        // The frame sends as many banner lines as are returned here, so this must change together
        // with the lines put above.
        return 5;
      },
      [&](CheckFrame& f) {
        switch (f.index) {
          case kSumm: BesselWellSummary(); break;
          case kWell:
          case kBoun:
          case kBval:
          case kFar:
          case kSing:
            if (!IsTrue(st.range.set)) {
              // The frame prints the rangeFirst text before the next prompt and then clears this
              // flag; the parser flags are not involved.
              f.rangeNeeded = true;
              break;
            }
            Listing(f.index, f.layer);
            break;
          // DISC does not ask for a set range. Before any RANG it uses the initial 1 to 1 and
          // lists the first element on the side.
          case kDisc: Listing(f.index, f.layer); break;
          case kRang:
            // With the clearing rule a range past the end is clipped but left unset. With three
            // elements, RANG 2 5 stores 2 to 3 and prints a message; WELL then still asks for a
            // range, while DISC lists positions 2 and 3.
            RangeCommand(st.range, RangeSetup{.kinds = "", .rule = RangeRule::kClearing, .ending = kRangeEnding},
                         [&](std::int32_t) { return SideCount(f.layer); });
            break;
          case kLayo: CheckLayout(BesselWellData.count > 0, [&] { BwDraw(f.layer); }); break;
          case kPage: CheckPage(); break;
          case kHelp: ShowHelpFile(kHelpFile); break;
          case kLaye: CheckLayerCommand(f); break;
          case kDens:
          case kPhii:
          case kAlph:
          case kBeta:
          case kLi2p:
          case kD2ph: PointCommand(f.index); break;
          case kTest: DerivativeTest(); break;
          // Changing the side keeps the range, whose positions then count along the other side; a
          // range longer than that side ends with its last element.
          case kTop: st.side = 1; break;
          case kBott: st.side = 2; break;
          case kJump: {
            std::int32_t k = 0;
            // The switch is written to the shared element data and not to the menu state, so it
            // stays in force after RETU. PhiII returns 0 while it is on.
            BesselWellData.jump = ToLf(GetOnOff(k, 2));
            break;
          }
          case kAppr: WarelCheck(); break;
          // Returning true ends the frame's loop; every other command falls through to false and
          // the menu prompts again.
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

// Only the range is put back to its initial, unset state; the chosen side and the TEST step
// remain.
void BwCheckForgetRange() {
  BwCheckState.range = CheckRange{1, 1, 1, kFalse};
}

}  // namespace engine
