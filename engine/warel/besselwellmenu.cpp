// The BESSELWELL menu ("WELL-AREL/Manual"): Bessel wells entered one by one with their boundary,
// leakage factor and the settings of the Bessel-well solution.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] Settings
//   [SECTION] Well input
//   [SECTION] Boundary input
//   [SECTION] BesselWellMenu
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/state.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

// [SECTION] Menu state
// Kept for the process: the side and the last values read; the layer is taken at every entry.
struct BwMenuStateData {
  std::int32_t layer = 1;
  std::int32_t side = 1;       // 1 top, 2 bottom
  float r0 = 4.0f;
  float singularity = 0.1f;
  float far = 2.5f;
  float lambda = 0.0f;
};
// Menu state; lives for the process.
BwMenuStateData BwMenuState;

}  // namespace

void BwResetMenuSettings() { BwMenuState = BwMenuStateData{}; }

namespace {

enum Keyword {
  kGive = 1, kR0, kPowe, kBoun, kTerm, kFar, kSing, kLaye, kComm, kDraw, kRetu, kRese, kTop, kBott, kLamb, kHelp,
  kAuto
};

const char* SideName() { return BwMenuState.side == 1 ? "Top" : "Bot"; }

// A refused value: the parameter message at the next pass, the old value kept.
void Refuse() {
  ParserState.illegal = kTrue;
  ParserState.missing = kTrue;
}

// [SECTION] Settings
void SetR0() {
  BwMenuStateData& s = BwMenuState;
  float r = s.r0;
  OptReal(r, 2);
  if (Failed()) return;
  if (!SinglePositive(r)) return Refuse();
  s.r0 = r;
  BwTableSet.r0 = s.r0;
}

// POWERHALF m n: powers of the seven-entry tables, distinct (the taper divides by n - m).
void SetPowers() {
  const std::int32_t m = GetInt(2);
  const std::int32_t n = GetInt(3);
  if (Failed()) return;
  if (m < 1 || m > 6 || n < 1 || n > 6 || m == n) return Refuse();
  BwTableSet.m = m;
  BwTableSet.n = n;
}

void SetTerms() {
  BesselWellDataData& d = BesselWellData;
  std::int32_t n = d.termFactor;
  OptInt(n, 2);
  if (Failed()) return;
  if (n < 1) return Refuse();
  d.termFactor = n;
  if (WordCount() >= 3) {
    float dist = static_cast<float>(d.reflectionDistance);
    OptReal(dist, 3);
    if (!Failed()) d.reflectionDistance = dist;
  }
}

void SetFar() {
  using namespace bw_msg;
  BwMenuStateData& s = BwMenuState;
  BesselWellDataData& d = BesselWellData;
  OptReal(s.far, 2);
  d.farRadius = s.far;
  std::int32_t n = d.farTerms;
  OptInt(n, 3);
  if (Failed()) return;
  if (n < 1) return Refuse();
  if (n > kBwMaxFarTerms) {
    MessageLines(1).set(std::string(kFarTerms1) + FmtI(n, 4));
    MessageLines(2).set(std::string(kFarTerms2) + FmtI(kBwMaxFarTerms, 4) + kFarTerms3);
    MessageLines(3).set(std::string(kFarTerms4) + FmtI(kBwMaxFarTerms, 4) + kFarTerms5);
    TermIo(3, 3);
    n = kBwMaxFarTerms;
  }
  d.farTerms = n;
}

// LAMB: omega = 1/Lambda; a Lambda that is not positive is refused (it would make omega infinite or
// negative and every coefficient of the build not a number).
void SetLambda() {
  BwMenuStateData& s = BwMenuState;
  float lambda = s.lambda;
  OptReal(lambda, 2);
  if (Failed()) return;
  if (!SinglePositive(lambda)) return Refuse();
  s.lambda = lambda;
  BesselWellData.currentOmega = 1.0f / s.lambda;
}

// [SECTION] Well input
void ShowInputBanner(const char* tail, const char* line2) {
  using namespace bw_msg;
  ShowMenuBanner(Joined({kInputHead, SideName(), kInputLayer}), BwMenuState.layer, tail, {line2});
}

void StoreWell(Cd z, Cd typed, float Q, float radius, const std::int32_t* label) {
  BesselWellDataData& d = BesselWellData;
  const BwMenuStateData& s = BwMenuState;
  const std::int32_t c = ++d.count;
  d.ownBoundary(c) = ToLf(c == d.boundaryOwner);
  d.cornerCount(c) = d.boundaryCount;
  d.omega(c) = d.currentOmega;
  for (std::int32_t v = 1; v <= d.boundaryCount; ++v) {
    d.corners(v, c) = Widen(d.boundary(v));
    CopyTypedPlace(d.corners(v, c), d.boundary(v));
  }
  if (d.boundaryCount >= 1) d.corners(d.boundaryCount + 1, c) = d.corners(1, c);
  CpCheckReset();
  d.perLayerSide(s.layer, s.side) += 1;
  d.side(s.layer, c) = s.side;
  d.onLayer(s.layer, c) = kTrue;
  if (label != nullptr)
    for (std::int32_t w = 1; w <= 4; ++w) d.label(4 * (c - 1) + w) = label[w - 1];
  d.position(c) = z;
  KeepTypedPlace(d.position(c), typed);
  d.Q(c) = Q;
  d.radius(c) = radius;
}

MenuNext WellInput() {
  using namespace bw_msg;
  BesselWellDataData& d = BesselWellData;
  for (;;) {
    ShowInputBanner(kWellTail, kWellBanner2);
    ReadRowLine();
    if (IsTrue(ExitRequested())) return MenuNext::kLeave;
    if (WordCount() >= 1 && IsLetter(FirstCharOfWord1()) && DataLineRefused(kKeywords, {kBanner2, kBanner3, kBanner4})) continue;
    if (WordCount() >= 1 && IsLetter(FirstCharOfWord1())) return MenuNext::kMatchLine;
    if (!IsTrue(d.boundarySet)) {
      Say(3, kNoBoundary);
      return MenuNext::kPass;
    }
    if (IsTrue(ParserState.empty)) {
      ClearFlags(FlagReset::kWithEmpty);
      continue;
    }
    std::int32_t n = 1;
    std::complex<float> z;
    Cd typed;
    NextPosition(z, typed, n);
    const float Q = NextReal(n);
    // A short row, or one an empty field shifted, is refused naming its line.
    if (Failed() && (DataLineEmptyField() || DataLineShort(3))) {
      ClearFlags();
      continue;
    }
    bool error = Failed();
    ClearFlags();
    float radius = WindowTolerance(0.001f);
    bool radiusRead = false;
    if (WordCount() >= 4) {
      float r = radius;
      OptReal(r, 4);
      if (Failed()) {
        ClearFlags();
      } else {
        radius = r;
        radiusRead = true;
      }
    }
    bool labelled = false;
    Label label;
    std::int32_t packed[4] = {0x20202020, 0x20202020, 0x20202020, 0x20202020};
    if (WordCount() >= (radiusRead ? 5 : 4)) ReadLabel(labelled, label, packed);
    if (WordCount() >= 4 && !radiusRead && !labelled) error = true;
    if (DataLineSlips(radiusRead ? 4 : 3)) continue;
    // A radius that is not positive has no well face for the strength.
    if (!SinglePositive(radius)) error = true;
    if (error) Say(3, kIllegalWell);
    if (d.count >= kBwMaxWells) {
      Say(3, std::string(kMaxWells1) + FmtI(kBwMaxWells, 4) + kMaxWells2);
      continue;
    }
    if (error) continue;
    StoreWell(Widen(z), typed, Q, radius, labelled ? packed : nullptr);
  }
}

// [SECTION] Boundary input
MenuNext BoundaryInput() {
  using namespace bw_msg;
  BesselWellDataData& d = BesselWellData;
  if (d.currentOmega == 0.0) {
    Say(3, kNoLambda);
    return MenuNext::kPass;
  }
  if (d.boundaryLines == 0) d.boundaryCount = 0;
  for (;;) {
    ShowInputBanner(kBoundaryTail, kBoundaryBanner2);
    ReadRowLine();
    if (IsTrue(ExitRequested())) return MenuNext::kLeave;
    if (WordCount() >= 1 && IsLetter(FirstCharOfWord1()) && DataLineRefused(kKeywords, {kBanner2, kBanner3, kBanner4})) continue;
    if (WordCount() >= 1 && IsLetter(FirstCharOfWord1())) {
      BwOrientBoundary();
      d.boundaryLines = 0;
      d.boundaryOwner = d.count + 1;
      return MenuNext::kMatchLine;
    }
    d.boundaryLines += 1;
    d.boundarySet = kTrue;
    if (IsTrue(ParserState.empty)) {
      ClearFlags(FlagReset::kWithEmpty);
      continue;
    }
    std::complex<float> corner;
    Cd typed;
    GetPosition(corner, typed, 1);
    if (DataLineSlips(2)) {
      ClearFlags();
    } else if (Failed() || WordCount() < 2) {
      ClearFlags();
      Say(3, kIllegalWell);
    } else if (d.boundaryCount >= kBwMaxManualCorners) {
      Say(3, std::string(kMaxCorners1) + FmtI(kBwMaxManualCorners, 4) + kMaxCorners2);
    } else {
      d.boundaryCount += 1;
      d.boundary(d.boundaryCount) = corner;
      KeepTypedPlace(d.boundary(d.boundaryCount), typed);
    }
  }
}

}  // namespace

// [SECTION] BesselWellMenu
void BesselWellMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength) {
  using namespace bw_msg;
  BwMenuStateData& s = BwMenuState;
  const std::int32_t countAtEntry = BesselWellData.count;
  s.layer = ActiveLayer();
  const MenuSetup setup{.prompt = kPrompt,
                        .illegalParameters = kIllegalParameters,
                        .illegalCommand = kIllegalCommand,
                        .keywords = kKeywords,
                        .banner = [] {
                          ShowMenuBanner(Joined({kBannerHead, SideName(), kBannerLayer}), BwMenuState.layer,
                                         kBannerTail, {kBanner2, kBanner3, kBanner4});
                        },
                        .rowWords = [](std::int32_t index) { return index == kGive || index == kBoun ? 1 : 0; }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    BesselWellDataData& d = BesselWellData;
    switch (index) {
      case kGive: return WellInput();
      case kR0: SetR0(); break;
      case kPowe: SetPowers(); break;
      case kBoun: return BoundaryInput();
      case kTerm: SetTerms(); break;
      case kFar: SetFar(); break;
      case kSing: {
        OptReal(s.singularity, 2);
        if (!Failed()) d.singularityRadius = s.singularity;
        break;
      }
      case kLaye: {
        std::int32_t n = s.layer;
        OptInt(n, 2);
        if (Failed()) break;
        s.layer = CheckLayerNumber(n);
        ChangeLayer(s.layer);
        break;
      }
      case kComm: break;
      case kDraw: {
        std::int32_t k = 0;
        const bool on = GetOnOff(k, 2);
        if (!Failed()) d.drawCircles = ToLf(on);
        break;
      }
      case kRetu:
        // Built again whenever wells stand: a well removed and another typed in the visit, or a
        // setting changed, leaves the count as it was.
        if (d.count >= 1 || d.count != countAtEntry) BwBuild();
        return MenuNext::kLeave;
      case kRese:
        if (Confirm()) BwReset();
        break;
      case kTop: s.side = 1; break;
      case kBott: s.side = 2; break;
      case kLamb: SetLambda(); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kAuto: WarelMenu(matrix, maxEquations, work, workLength); break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
