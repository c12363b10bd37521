// Variable density: the VARDENS menu.
//
// Index:
//   [SECTION] Menu state
//   [SECTION] Points and manual terms
//   [SECTION] Files
//   [SECTION] Keyword actions
//   [SECTION] VardensMenu
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/model/blocked.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

// [SECTION] Menu state
namespace {

// What the VARDENS menu keeps between lines and visits besides VdMenuState; lives for the process.
struct VardensMenuValuesData {
  std::int32_t layer = 1;        // layer of every command; the active layer at each entry
  std::int32_t notedLayers = 0;  // LayerCount at the previous entry
  double defaultDensity = 0.0;   // DENSITY
  bool defaultGiven = false;     // DENSITY given once; never cleared
  std::int32_t outputUnit = 0;   // text file of the convected points (WRITE ON); 0 none
};
// Menu state; lives for the process.
VardensMenuValuesData VardensMenuValues;

}  // namespace

void VdResetMenuValues() { VardensMenuValues = VardensMenuValuesData{}; }

namespace {

// The work arrays of the main menu, handed on to the fit.
struct FitArrays {
  double* matrix;
  std::int32_t* maxEquations;
  double* work;
  std::int32_t* workLength;
  std::int32_t* equations;
};

enum Keyword : std::int32_t {
  kLaye = 1, kHelp, kRetu, kRese, kDens, kInpu, kHsca, kDelt, kReseAgain, kManu, kCman, kSave, kRead, kAccu,
  kMaxi, kTime, kConv, kCvpl, kSusp, kDble, kWrit, kCubi, kLine, kSolv, kFarc
};
constexpr std::int32_t kTable1Count = 18;
constexpr std::string_view kLaterKeywords[] = {vardens_msg::kKeywords2};

void CloseOutputUnit() {
  std::int32_t& unit = VardensMenuValues.outputUnit;
  if (unit == 0) return;
  std::int32_t status = 0;
  FreeTempUnit(unit, 1, status);
  unit = 0;
  if (status > 0) SayFileError(vardens_msg::kWriteError, status);
}

constexpr std::string_view kBothTables[] = {vardens_msg::kKeywords1, vardens_msg::kKeywords2};
constexpr std::string_view kBanners[] = {vardens_msg::kBanner2, vardens_msg::kBanner3, vardens_msg::kBanner4};

// Word 1 against the first table, then the second (its indices follow the first's).
std::int32_t MatchVardens() {
  const std::int32_t index = MatchMenuKeyword(vardens_msg::kKeywords1);
  if (!IsTrue(ParserState.illegal) || IsTrue(ParserState.empty)) return index;
  const std::int32_t second = MatchMenuKeyword(vardens_msg::kKeywords2);
  return IsTrue(ParserState.illegal) ? 0 : second + kTable1Count;
}

// [SECTION] Points and manual terms
// The lines of measured points until a line that begins with a letter (left for the menu to match)
// or a line whose first word cannot be read.
MenuNext InputPoints() {
  using namespace vardens_msg;
  VardensMenuValuesData& v = VardensMenuValues;
  for (;;) {
    SyncDensity();
    VdSetChanged(kTrue);
    MessageLines(1).set(std::string(kBanner1) + FmtI(v.layer, 4) + kInputBanner1Tail);
    MessageLines(2).set(v.defaultGiven ? kInputWithDefault : kInputFull);
    TermIo(2, 2);
    ReadRowLine();
    char first = ' ';
    FirstChar(first, 1);
    if (IsTrue(ParserState.illegal)) return MenuNext::kPass;
    ParserState.missing = kFalse;
    if (IsTrue(ParserState.empty) || WordCount() == 0) {
      if (IsTrue(ExitRequested())) return MenuNext::kPass;
      continue;
    }
    if (IsLetter(first) && DataLineRefused(MenuWords{kBothTables, kBanners})) continue;
    if (IsLetter(first)) return MenuNext::kMatchLine;
    std::complex<double> point;
    GetPositionRealD(point, 1);
    const double x = point.real(), y = point.imag(), z = GetRealD(3);
    double density = v.defaultDensity;
    bool haveDensity = v.defaultGiven;
    if (WordCount() >= 4) {
      density = GetRealD(4);
      haveDensity = true;
    }
    if (DataLineSlips(4)) {
      ClearFlags();
      continue;
    }
    if (!haveDensity || Failed()) {
      Say(3, kIllegalParameters);
      ClearFlags();
      continue;
    }
    if (IsTrue(VdDuplicate(v.layer, x, y, z))) {
      Say(3, kDuplicate);
      continue;
    }
    VdAppendPoint(v.layer, x, y, z, density, kFalse);
  }
}

// The five numbers c x y z a of MANUAL and CMANUAL (x, y a position, in the model's frame); false
// when one cannot be read.
bool ManualValues(double (&c)[5]) {
  for (std::int32_t i = 0; i < 5; ++i) OptRealD(c[i], i + 2);
  if (DataLineSlips(6)) {
    ClearFlags();
    return false;
  }
  if (Failed()) return false;
  const std::complex<double> z = ModelPosition(c[1], c[2]);
  c[1] = z.real();
  c[2] = z.imag();
  return true;
}

void SetManualPoint(std::int32_t p, const double (&c)[5]) {
  DensityDataData& d = DensityData;
  d.x(p) = c[1];
  d.y(p) = c[2];
  d.z(p) = c[3];
  d.coefficient(p) = c[4];
  d.suspended(p) = kFalse;
}

// MANUAL c x y z a: the layer's function becomes C + a f(new point); its earlier points leave the
// list.
void Manual() {
  DensityDataData& d = DensityData;
  const std::int32_t L = VardensMenuValues.layer;
  double c[5] = {};
  if (!ManualValues(c)) return;
  if (d.n >= kVdMaxPoints) {
    Say(3, std::string(vardens_msg::kMaxPoints1) + FmtI(kVdMaxPoints, 4) + vardens_msg::kMaxPoints2);
    return;
  }
  d.constant(L) = c[0];
  const std::int32_t p = ++d.n;
  SetManualPoint(p, c);
  d.list(1, L) = p;
  d.count(L) = 1;
  d.active(L) = kTrue;
  VdSetChanged(kTrue);
}

// CMANUAL c x y z a: changes the manual term of the layer; a layer without a listed point gets one
// as by MANUAL.
void ChangeManual() {
  DensityDataData& d = DensityData;
  const std::int32_t L = VardensMenuValues.layer;
  if (d.count(L) == 0) {
    Manual();
    return;
  }
  double c[5] = {};
  if (!ManualValues(c)) return;
  d.constant(L) = c[0];
  d.count(L) = 1;
  d.active(L) = kTrue;
  SetManualPoint(d.list(1, L), c);
  VdSetChanged(kTrue);
}

// [SECTION] Files
// SAVE (write TRUE) or READ of the density data file; true when the menu returns: after a READ,
// taken or refused, unless the name question was given up (R), so that the lines after it are
// those of one menu whatever the file held.
bool DensityFile(bool write) {
  std::int32_t status = 0;
  std::int32_t unit = GetTempUnit(0, status);
  if (status != 0 || unit == 0) return !write;
  if (write) {
    CRFILE(unit, 1, status);
  } else {
    OPFILU(unit, 1, status);
  }
  if (status != 0) {
    std::int32_t ignored = 0;
    FreeTempUnit(unit, 1, ignored);
    return !write && status != kFileAborted;
  }
  char mode = write ? ')' : 'I';
  status = 0;
  BlkFill(mode, unit, status);
  if (status == 0) VardensIO(mode, unit, status);
  if (status == 0) BlkFlush(mode, unit, status);
  const std::string fileName = UnitFileName(unit);
  std::int32_t ignored = 0;
  if (write && status == 0) {
    // Closing puts the whole new file in place of the old one, or reports why it could not.
    FreeTempUnit(unit, 1, status);
  } else {
    FreeTempUnit(unit, write ? 2 : 1, ignored);
  }
  if (status != 0) {
    if (write) {
      SayFileError(vardens_msg::kWriteError, status);
    } else {
      Say(3, vardens_msg::kReadError);
      SayNothingTaken(fileName);
    }
  } else if (!write) {
    VdSetChanged(kTrue);
  }
  return !write;
}

// WRITE ON/OFF: false when no temporary unit is free (the menu then returns).
bool WriteSwitch() {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Failed()) return true;
  CloseOutputUnit();
  if (!on) {
    ParserState.illegal = kFalse;
    return true;
  }
  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (status != 0 || unit == 0) return false;
  CRFILE(unit, 2, status);
  if (status != 0) {
    std::int32_t ignored = 0;
    FreeTempUnit(unit, 1, ignored);
    return true;
  }
  VardensMenuValues.outputUnit = unit;
  return true;
}

// [SECTION] Keyword actions
// The fit of the marked layers with the main menu's arrays.
void Fit(const FitArrays& a) {
  std::int32_t status = 0;
  VdFitLayers(status, a.matrix, *a.maxEquations, a.work, *a.workLength, a.equations);
  if (status == 1) Say(3, std::string(vardens_msg::kTooManyEquations) + FmtI(*a.maxEquations, 4) + "+++");
}

void MenuLayer() {
  std::int32_t n = 0;
  OptInt(n, 2);
  if (Failed()) return;
  VardensMenuValues.layer = CheckLayerNumber(n);
  ChangeLayer(VardensMenuValues.layer);
}

// HSCALE h and DELTA d: the setting of the current layer, refitted when it has points.
void SetScale(bool horizontal) {
  DensityDataData& d = DensityData;
  const std::int32_t L = VardensMenuValues.layer;
  double value = 0.0;
  OptRealD(value, 2);
  if (Failed()) return;
  if (horizontal) {
    d.hscale(L) = value;
    d.scale(L) = value * value;
  } else {
    d.deltaEntered(L) = value;
    d.delta(L) = value * value;
  }
  if (d.count(L) > 0) VdMenuState.refit(L) = kTrue;
}

// CUBI and LINE: the basis of every layer. A change marks each layer fitted through two points or
// more for a refit, so that its function passes through its points again; a layer of one point
// keeps its constant, or its MANUAL term, whichever the basis.
void SetInterpolation(Lf linear) {
  DensityDataData& d = DensityData;
  if (IsTrue(d.linear) == IsTrue(linear)) return;
  d.linear = linear;
  for (std::int32_t L = 1; L <= kVdLayers; ++L)
    if (VdActiveCount(L) >= 2) VdMenuState.refit(L) = kTrue;
}

void Time() {
  if (WordCount() < 2) {
    Say(2, std::string(vardens_msg::kStartingTime) + FmtE(CurrentTimeReal(), 14, 6, 1));
    return;
  }
  const double t = GetRealD(2);
  if (Failed()) return;
  SetTimeReal(static_cast<float>(t));
}

void Convect() {
  double tEnd = 0.0;
  OptRealD(tEnd, 2);
  if (Failed()) return;
  const float tNow = CurrentTimeReal();
  if (static_cast<double>(tNow) >= tEnd) {
    MessageLines(1).set(std::string(vardens_msg::kTermination1) + FmtE(tEnd, 13, 5, 1));
    MessageLines(2).set(std::string(vardens_msg::kTermination2) + FmtE(tNow, 13, 5, 1));
    TermIo(3, 2);
    return;
  }
  SyncDensity();
  VdSetChanged(kTrue);
  VardensTrace(VardensMenuValues.layer, tNow, static_cast<float>(tEnd), VardensMenuValues.outputUnit);
}

// ON/OFF into a switch; neither leaves it (the flags tell the next pass).
void Switch(Lf& target) {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Failed()) return;
  target = ToLf(on);
}

// SOLVE n: false (stay in the menu) when layer n has no points.
bool Solve() {
  std::int32_t n = 0;
  OptInt(n, 2);
  if (Failed()) return false;
  if (n < 1 || n > kVdLayers || DensityData.count(n) == 0) {
    Say(3, std::string(vardens_msg::kNoData1) + FmtI(n, 4) + vardens_msg::kNoData2);
    return false;
  }
  VdMenuState.refit(n) = kTrue;
  return true;
}

}  // namespace

// [SECTION] VardensMenu
void VardensMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength,
                 std::int32_t* equations) {
  using namespace vardens_msg;
  VardensMenuValuesData& v = VardensMenuValues;
  DensityDataData& d = DensityData;
  if (!IsTrue(VdMenuState.suspend)) {
    for (std::int32_t L = 1; L <= v.notedLayers && L <= kVdLayers; ++L) VdMenuState.refit(L) = kFalse;
  }
  VdMenuState.suspend = kFalse;
  CloseOutputUnit();
  v.layer = ActiveLayer();
  v.notedLayers = LayerCount();
  const FitArrays arrays{matrix, &maxEquations, work, &workLength, equations};

  const MenuSetup setup{
      .prompt = kPrompt,
      .illegalParameters = kIllegalParameters,
      .illegalCommand = kIllegalCommand,
      .keywords = kKeywords1,
      .laterKeywords = kLaterKeywords,
      .emptyLine = EmptyLine::kLeaveOnExit,
      .banner = [] { ShowMenuBanner(kBanner1, VardensMenuValues.layer, kBanner1Tail, {kBanner2, kBanner3, kBanner4}); },
      .match = MatchVardens,
      .rowWords = [](std::int32_t index) { return index == kInpu ? 1 : 0; },
      // SAVE name, READ name, WRIT ON name
      .lineAnswers = [](std::int32_t index) {
        if (index == kSave) return LineAnswerWords{2, 1};
        if (index == kRead) return LineAnswerWords{2, 1, true};
        switch (index) {
          case kWrit: return LineAnswerWords{3, 1};
          case kLaye: case kDens: case kHsca: case kDelt: case kAccu: case kMaxi: case kTime: case kConv:
          case kDble: case kSolv: case kFarc:
            return NumbersUpTo(2);
          default: return LineAnswerWords{};
        }
      }};
  RunMenuFrame(setup, [&](std::int32_t index) {
    switch (index) {
      case kLaye: MenuLayer(); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kRetu: Fit(arrays); return MenuNext::kLeave;
      case kRese:
      case kReseAgain:
        if (Confirm()) VdClear();
        break;
      case kDens: {
        double density = 0.0;
        OptRealD(density, 2);
        if (Failed()) break;
        v.defaultDensity = density;
        v.defaultGiven = true;
        break;
      }
      case kInpu: return InputPoints();
      case kHsca: SetScale(true); break;
      case kDelt: SetScale(false); break;
      case kManu: Manual(); break;
      case kCman: ChangeManual(); break;
      case kSave: DensityFile(true); break;
      case kRead:
        if (DensityFile(false)) return MenuNext::kLeave;
        break;
      case kAccu: {
        double e = 0.0;
        OptDble(e, 2);
        if (!Failed()) d.rootAccuracy = e;
        break;
      }
      case kMaxi: {
        std::int32_t n = 0;
        OptInt(n, 2);
        if (!Failed()) d.rootIterations = n;
        break;
      }
      case kTime: Time(); break;
      case kConv: Convect(); break;
      case kCvpl: Switch(VdMenuState.convectionPlot); break;
      case kSusp: VdMenuState.suspend = kTrue; break;
      case kDble: {
        double tol = 0.0;
        OptDble(tol, 2);
        if (!Failed()) d.duplicateTolerance = tol;
        break;
      }
      case kWrit:
        if (!WriteSwitch()) return MenuNext::kLeave;
        break;
      case kCubi: SetInterpolation(kFalse); break;
      case kLine: SetInterpolation(kTrue); break;
      case kSolv:
        if (!Solve()) break;
        Fit(arrays);
        return MenuNext::kLeave;
      case kFarc: {
        // ON sets the switch; any other word, or none, clears it (the flags tell the next pass).
        std::int32_t word = 0;
        d.farCorrection = ToLf(GetOnOff(word, 2));
        break;
      }
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
