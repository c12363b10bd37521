// The CHECK menu: point queries on the solved model, the discharge across a line, the summaries
// and control reports of all families, and the way into every check sub-menu.
//
// Index:
//   [SECTION] Module data
//   [SECTION] Helpers
//   [SECTION] Point queries
//   [SECTION] Discharge and the discharge across a line
//   [SECTION] Summaries and control reports
//   [SECTION] CheckMenu
#include "engine/check/checkmenu.hpp"

#include <complex>
#include <string>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/check/check.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/linedischarge.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/superblock.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/trace/trace.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

// [SECTION] Module data
CheckMenuStateData CheckMenuState;

namespace {

using namespace checkmenu_msg;
using Cf = std::complex<float>;
using Cd = std::complex<double>;

// Keyword indices over the three tables (18 + 18 + 7).
enum Keyword : std::int32_t {
  kSumm = 1, kCont, kOmeg, kDisc, kHead, kAqui, kGive, kRefe, kWell, kLine, kArel, kDroo, kDoub, kCure,
  kLeak, kLowe, kLaye, kTrac,
  kWare, kTopKey, kBott, kHelp, kNdis, kPermKey, kBaseKey, kThic, kSupe, kMlar, kRres, kLres, kPoly, kAtar,
  kVden, kRetu, kVare, kStri,
  kDens, kFwhe, kSdat, kMres, kTim, kTste, kSdis,
};

// [SECTION] Helpers
std::string E(double v) { return EScaled(v, 13, 5); }

// Boundary number of the selected side of the layer: its top is boundary `layer`, its bottom
// boundary `layer + 1`.
std::int32_t Boundary(std::int32_t layer) { return layer + CheckMenuState.side - 1; }

// The position x y of words 2 and 3, in the model's frame in single precision; false when either
// cannot be read.
bool ReadPoint(Cf& z) {
  float xy[2] = {0.0f, 0.0f};
  GetPositionPair(xy, 2);
  if (Failed()) return false;
  z = Cf(xy[0], xy[1]);
  return true;
}

// The optional measured value of word n (read only when the line has it).
bool ReadMeasured(std::int32_t n, bool& present, float& value) {
  present = WordCount() >= n;
  if (present) value = GetReal(n);
  return !Failed();
}

bool NewSeries(const CheckFrame& f) { return f.previous != f.index; }

void Banner8(std::int32_t layer) {
  PutLine(1, std::string(kBanner1) + FmtI(layer, 4) + "," + std::string(CheckMenuState.sideText.view()) +
                 kBanner1Tail);
  for (std::int32_t i = 0; i < 7; ++i) PutLine(i + 2, kBanner[i]);
}

void ProjectTitleLines() {
  const Text<16> title = ProjectTitle();
  if (title.view().substr(0, 7) == kUnnamed) return;
  const std::size_t n = title.length() > 0 ? title.length() : 1;
  PutLine(3, std::string(kProject) + std::string(title.view().substr(0, n)));
  TermIo(4, 5);
}

// [SECTION] Point queries
void Omega(const CheckFrame& f) {
  Cf z;
  if (!ReadPoint(z)) return;
  Cf omega;
  PotentialAt(omega, f.layer, z);
  if (NewSeries(f)) Say(4, kOmegaHeader);
  Say(4, FmtI(f.layer, 4) + PositionXY(z) + E(omega.real()) + E(omega.imag()));
}

void Head(const CheckFrame& f) {
  Cf z;
  bool measured = false;
  float m = 0.0f;
  if (!ReadPoint(z) || !ReadMeasured(4, measured, m)) return;
  float h = 0.0f;
  if (!CheckHeadAt(f.layer, z, h)) return;
  if (NewSeries(f)) Say(4, measured ? Joined({kHeadHeader, kHeadMeasuredTail}) : std::string(kHeadHeader));
  std::string line = FmtI(f.layer, 3) + PositionXY(z) + E(h);
  if (measured) line += E(m) + E(h - m);
  Say(4, line);
}

void Leakage(const CheckFrame& f) {
  Cf z;
  bool measured = false;
  float m = 0.0f;
  if (!ReadPoint(z) || !ReadMeasured(4, measured, m)) return;
  const float q = LeakageAt(f.layer, Boundary(f.layer), z, 0.0f);
  if (NewSeries(f)) {
    std::string header = std::string(kLeakHeader1) + std::string(CheckMenuState.sideText.view()) + kLeakHeader2;
    if (measured) header += kLeakMeasuredTail;
    Say(4, header);
  }
  std::string line = FmtI(f.layer, 3) + Blanks(6) + PositionXY(z) + E(q);
  if (measured) line += E(m) + E(q - m);
  Say(4, line);
}

// RRES (resistance) and LRES (leakage value) of the aquitard data on the selected boundary.
void Resistance(const CheckFrame& f, bool leakageValue) {
  Cf z;
  bool measured = false;
  float m = 0.0f;
  if (!ReadPoint(z) || !ReadMeasured(4, measured, m)) return;
  const std::int32_t boundary = Boundary(f.layer);
  const float r = leakageValue ? AtLeakage(f.layer, boundary, z) : AtResistance(f.layer, boundary, z);
  if (NewSeries(f)) {
    Say(4, std::string(kLeakHeader1) + std::string(CheckMenuState.sideText.view()) +
                   (measured ? kResMeasuredHeader2 : kResHeader2));
  }
  std::string line = FmtI(f.layer, 3) + Blanks(6) + PositionXY(z) + E(r);
  if (measured) line += E(m) + E(m - r);
  Say(4, line);
}

void LowerBoundary(const CheckFrame& f) {
  Cf z;
  if (!ReadPoint(z)) return;
  Say(4, FmtI(f.layer, 3) + PositionXY(z) + E(BaseAt(f.layer, z)));
}

// PERM, BASE, THIC: a text and x, y, the value.
void Property(const CheckFrame& f, std::int32_t keyword) {
  Cf z;
  if (!ReadPoint(z)) return;
  float v = 0.0f;
  const char* text = kPerm;
  switch (keyword) {
    case kPermKey: v = CondAt(f.layer, z); break;
    case kBaseKey: v = BaseAt(f.layer, z); text = kBase; break;
    default: v = ThicknessAt(f.layer, z); text = kThickness; break;
  }
  Say(4, std::string(text) + PositionXY(z) + E(v));
}

void MultiResistance(const CheckFrame& f) {
  double xy[2] = {0.0, 0.0};
  GetPositionPairD(xy, 2);
  if (Failed()) return;
  const std::int32_t boundary = Boundary(f.layer);
  const double c = AtMResistance(f.layer, boundary, Cd(xy[0], xy[1]));
  PutLine(1, std::string(kMres1) + FmtI(f.layer, 6) + FmtI(boundary, 6) + Blanks(2) +
                 PositionXY(Cd(xy[0], xy[1])));
  PutLine(2, std::string(kMres2) + Blanks(14) + E(c));
  TermIo(4, 2);
}

bool ReadPointD3(double* p) {
  p[0] = p[1] = p[2] = 0.0;
  GetPositionTripleD(p, 2);
  return !Failed();
}

void FreshwaterHead(const CheckFrame& f) {
  double p[3];
  if (!ReadPointD3(p)) return;
  const bool measured = WordCount() >= 5;
  double m = 0.0;
  if (measured) m = GetDble(5);
  if (Failed()) return;
  const Cd z(p[0], p[1]);
  if (!HeadDefinedFor(f.layer, z, PotentialRealAtD(f.layer, z))) return;
  double h = HeadAtDens(f.layer, z, p[2]);
  if (IsTrue(LfVdLayer(f.layer))) {
    // Where the aquifer is dry the base, as HEAD answers there.
    double k, H, b, n;
    ZonePropsAt(f.layer, DbPointOffLines(f.layer, z), k, H, b, n);
    if (HeadAtD(f.layer, z) <= b) h = b;
  }
  PutLine(1, std::string(kFwhead1) + FmtI(f.layer, 6) + PositionXY(Cd(p[0], p[1])) + E(p[2]));
  if (measured) {
    PutLine(2, std::string(kFwheadMeasured2) + E(h) + E(m) + E(m - h));
  } else {
    PutLine(2, std::string(kFwhead2) + E(h));
  }
  TermIo(4, 2);
}

void Density(const CheckFrame& f) {
  double p[3];
  if (!ReadPointD3(p)) return;
  const double rho = VdDensity(f.layer, p[0], p[1], p[2]);
  PutLine(1, std::string(kDensity1) + PositionXY(Cd(p[0], p[1])) + E(p[2]));
  PutLine(2, std::string(kDensity2) + E(rho));
  TermIo(4, 2);
}

void SpecificDischarge(const CheckFrame& f) {
  double p[3];
  if (!ReadPointD3(p)) return;
  double qx = 0.0, qy = 0.0, qz = 0.0;
  VdDischarge3D(f.layer, p[0], p[1], p[2], qx, qy, qz);
  PutLine(1, std::string(kSdis1) + FmtI(f.layer, 4) + Blanks(2) + PositionXY(Cd(p[0], p[1])) + E(p[2]));
  PutLine(2, std::string(kSdis2) + Blanks(6) + E(qx) + E(qy) + E(qz));
  TermIo(4, 2);
}

// [SECTION] Discharge and the discharge across a line
// The numerical derivative of the potential over DELTA: single-precision potentials, their
// difference and the quotient in double precision.
void CheckDischarge(std::int32_t layer, Cf z) {
  const float delta = CheckMenuState.delta;
  const float h = delta / 2.0f;
  const double px1 = CfPotential(layer, z + Cf(h, 0.0f)).real();
  const double px2 = CfPotential(layer, z - Cf(h, 0.0f)).real();
  const double py1 = CfPotential(layer, z + Cf(0.0f, h)).real();
  const double py2 = CfPotential(layer, z - Cf(0.0f, h)).real();
  const double qx = (px1 - px2) / (-static_cast<double>(delta));
  const double qy = (py1 - py2) / (-static_cast<double>(delta));
  Say(4, std::string(kDiscApprox) + E(qx) + E(qy) + kDiscDelta + E(delta));
}

void Discharge(const CheckFrame& f) {
  Cf z;
  if (!ReadPoint(z)) return;
  const bool haveDelta = WordCount() >= 4;
  float delta = 0.0f;
  if (haveDelta) delta = GetReal(4);
  if (Failed()) return;
  if (haveDelta) {
    if (delta == 0.0f) {
      Say(3, kDeltaZero);
      return;
    }
    CheckMenuState.delta = delta;
    CheckMenuState.derivative = kTrue;
  }
  Cf w;
  DischargeAt(w, f.layer, z);
  Say(4, std::string(kDisc1) + FmtI(f.layer, 3) + PositionXY(z));
  Say(4, std::string(kDisc2) + E(w.real()) + E(-w.imag()));
  if (IsTrue(CheckMenuState.derivative)) CheckDischarge(f.layer, z);
}

// NDIS x1 y1 x2 y2 [EPS] [NMAX]. NMAX above the line integral's own limit of halvings is cut to it
// there, so a large NMAX cannot hang the menu.
void LineDischarge(const CheckFrame& f) {
  float p[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  GetPositionPair(p, 2);
  GetPositionPair(p + 2, 4);
  float eps = kNdisEps;
  std::int32_t nmax = kNdisMax;
  if (WordCount() >= 6) eps = GetReal(6);
  if (WordCount() >= 7) nmax = GetInt(7);
  if (Failed()) return;
  if (!(eps > 0.0f)) {
    auto trim = [](std::string t) { return t.erase(0, t.find_first_not_of(' ')); };
    SayLineRefusal(std::string(kNdisBadEps) + trim(FmtE(eps, 9, 2, 1)) + kNdisBadEpsEnd);
    return;
  }
  if (nmax < 1) {
    SayLineRefusal(std::string(kNdisBadNmax) + std::to_string(nmax) + kNdisBadNmaxEnd);
    return;
  }
  const Cf z1(p[0], p[1]), z2(p[2], p[3]);
  const LineDischargeResult r = DischargeAcrossLine(f.layer, z1, z2, kNdisOffset, eps, nmax);
  PutLine(1, std::string(kFlux) + E(r.q) + (r.relative ? kFluxError : kFluxErrorAbsolute) + E(r.error));
  PutLine(2, std::string(kLineFrom) + PositionXY(z1) + kLineTo + PositionXY(z2));
  TermIo(4, 2);
  const std::string shortfall = LineDischargeShortfall(r, eps, kFluxMore);
  if (!shortfall.empty()) SayWrapped(3, shortfall);
}

// [SECTION] Summaries and control reports
void SummaryAll() {
  // Positions are listed absolute; the origin they are held from is named once.
  if (!ModelOriginIsZero()) {
    Say(4, std::string(kModelOrigin) + PositionField(ModelOrigin.x, 13, 5) + PositionField(ModelOrigin.y, 13, 5));
  }
  AquitardSummary();
  GivenSummary();
  WellSummary();
  LinesinkSummary();
  ArelSummary();
  DrootSummary();
  DoubletSummary();
  SdSummary();
  WarelSummary();
  AquitardSummary();
  VarelSummary();
}

// [SECTION] CheckMenu
bool Command(CheckFrame& f) {
  CheckMenuStateData& st = CheckMenuState;
  switch (f.index) {
    case kSumm: SummaryAll(); break;
    case kCont: CheckControlAll(); break;
    case kOmeg: Omega(f); break;
    case kDisc: Discharge(f); break;
    case kHead: Head(f); break;
    case kAqui: AquiferCheck(); break;
    case kGive: GivenCheck(); break;
    case kRefe: ReferenceCheck(); break;
    case kWell: WellCheck(); break;
    case kLine: LinesinkCheck(); break;
    case kArel: ArelCheck(); break;
    case kDroo: DRCHECK(); break;
    case kDoub: DBCHECK(); break;
    case kCure: case kSdat: SdCheck(); break;
    case kLeak: Leakage(f); break;
    case kLowe: LowerBoundary(f); break;
    // A layer refused leaves the layer as it was; the active layer never changes.
    case kLaye: CheckLayerWord(f.layer, false); break;
    case kTrac: TraceCheck(); break;
    case kWare: WarelCheck(); break;
    case kTopKey:
      st.side = 1;
      st.sideText.set(kTop);
      break;
    case kBott:
      st.side = 2;
      st.sideText.set(kBottom);
      break;
    case kHelp: ShowHelpFile(kHelpFile); break;
    case kNdis: LineDischarge(f); break;
    case kPermKey: case kBaseKey: case kThic: Property(f, f.index); break;
    case kSupe: SuperblockCheck(); break;
    case kMlar: case kVare: VarelCheck(); break;
    case kRres: Resistance(f, false); break;
    case kLres: Resistance(f, true); break;
    case kPoly: PolygonCheck(2); break;
    case kAtar: AquitardCheck(); break;
    case kVden: VardensCheck(); break;
    case kRetu: return true;
    case kStri: StringCheck(); break;
    case kDens: Density(f); break;
    case kFwhe: FreshwaterHead(f); break;
    case kMres: MultiResistance(f); break;
    case kTim: Say(4, std::string(kTime) + E(CurrentTime())); break;
    case kTste: Say(4, std::string(kStep) + FmtI(CurrentStep(), 8)); break;
    case kSdis: SpecificDischarge(f); break;
    default: break;
  }
  return false;
}

}  // namespace

void CheckControlAll() {
  ReferenceControl();
  WellControl(0);
  LinesinkControl(0);
  ArelControl(0);
  DRCNTRL(0);
  DoubletControl(0);
  SdControl(0);
  MlControlReport(0, 0, 0.0f);
  AquitardControl(0);
}

void CheckMenu() {
  const ViewPositions queries;  // query points add nothing to the model
  ClearFlags();
  ProjectTitleLines();
  CheckFrameSetup setup;
  setup.prompt = kPrompt;
  setup.illegalCommand = kIllegalCommand;
  setup.illegalParameters = kIllegalParameters;
  setup.tables = {kTable1, kTable2, kTable3};
  setup.fieldQueries = {kOmeg, kDisc, kHead, kLeak};
  // A point's x y, and the value or settings that may follow it.
  setup.lineAnswers = [](std::int32_t index) {
    switch (index) {
      case kOmeg: case kLowe: case kPermKey: case kBaseKey: case kThic: case kMres: return NumbersUpTo(3);
      case kDisc: case kHead: case kLeak: case kRres: case kLres: return NumbersUpTo(4, 3);
      case kDens: case kSdis: return NumbersUpTo(4);
      case kFwhe: return NumbersUpTo(5, 4);
      case kNdis: return NumbersUpTo(7, 5);
      case kLaye: return NumbersUpTo(2);
      default: return LineAnswerWords{};
    }
  };
  RunCheckSubMenu(
      setup,
      [](const CheckFrame& f) {
        Banner8(f.layer);
        return 8;
      },
      Command);
}

void ForgetCheckRanges() {
  AtCheckForgetRange();
  ArelCheckForgetRange();
  BwCheckForgetRange();
  CurelCheckForgetRange();
  DoubletCheckForgetRange();
  DrootCheckForgetRange();
  LinesinkCheckForgetRange();
  SbCheckForgetRange();
  VdCheckForgetRange();
  VarelCheckForgetRange();
  WellCheckForgetRange();
}

}  // namespace engine
