// The MAIN menu and its command loop.
//
// Index:
//   [SECTION] Keyword indices
//   [SECTION] Helpers
//   [SECTION] Set-up and initialise
//   [SECTION] Commands run by the menu itself
//   [SECTION] Solve commands
//   [SECTION] The command loop
#include "engine/main/mainmenu.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygonmenu.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/check/check.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/callbacks.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/main/dispatch.hpp"
#include "engine/shell/editform.hpp"
#include "engine/main/entry.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/model/state.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"
#include "engine/solver/solver.hpp"
#include "engine/model/superblock.hpp"
#include "engine/model/workspace.hpp"
#include "engine/trace/trace.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/warel.hpp"

namespace engine {

namespace {
// Module data of the main menu.
struct MainMenuStateData {
  std::int32_t gridSide = 0;    // 1769 after set-up
  std::int32_t lastIndex = 0;   // MAIN index of the last command
  Lf solveFlag = kFalse;        // TRUE for SOLV while the solver runs
  Lf savedBoxes = kFalse;       // superblock state kept during a solve
  std::int32_t timeStep = 0;    // current step of TSOL
  Lf matrFlag = kFalse;         // MATR toggles it; nothing reads it
};
// Menu state; lives for the process, set by the entry's set-up (grid side) and the commands.
MainMenuStateData MainMenuState;
}  // namespace

// [SECTION] Keyword indices
namespace {
// The four tables word 1 is matched against, in turn; each table's indices follow the last's.
constexpr std::string_view kMainTables[4] = {main_msg::kTable1, main_msg::kTable2, main_msg::kTable3,
                                             main_msg::kTable4};
enum MainIndex : std::int32_t {
  kAqui = 1, kGive, kHelp, kWell, kArel, kSave, kWind, kGrid, kPlot, kRead, kSolv, kView, kLayo, kChec, kRefe,
  kTitl, kSwit, kIter,
  kLine = 19, kPaus, kPage, kFipl, kZsol, kCurs, kMap, kLaye, kDroo, kTrac, kDoub, kPset, kSec, kComm, kMatr,
  kRetu, kCoin, kReit,
  kRese = 37, kFile, kCure, kWare, kLkup, kSupe, kBoxs, kMlar, kPoly, kUppe, kAtar, kDele, kFont, kStop, kVare,
  kStri, kResu, kLogs,
  kVden = 55, kUsa, kTime, kTste, kNste, kTsol, kTsav, kFitw, kSd, kDump,
};

// The MAIN work arrays as the menu received them.
struct MainArgs {
  double* systemMatrix;                 // arg 1
  float* gridStore;                     // arg 2: the same store as singles
  std::int32_t* dimension;              // arg 3
  double* solveWorkspace;               // arg 4
  double* bitmap;                       // arg 5
  std::int32_t* workLength;             // arg 6
  std::complex<double>* cpPosition;     // arg 7
  std::int32_t* cpLayer;                // arg 8
  double* cpFactor;                     // arg 9
  double* cpVarelFactor;                // arg 10
  double* rowCoef;                      // arg 11
  std::int32_t* cpElement;              // arg 12
  std::complex<double>* cpSecondPoint;  // arg 13
  std::int32_t* cpSecondLayer;          // arg 14
  double* cpSecondFactor;               // arg 15
  double* cpVarelFactor2;               // arg 16
  double* rowCoef2;                     // arg 17
  std::int32_t* cpType;                 // arg 18
  std::int32_t* pivotIndex;             // arg 19
  std::int32_t* maxEquations;           // arg 20
  std::int32_t* maxControlPoints;       // arg 21
  std::int32_t* blockFirstCp;           // arg 22
  std::int32_t* blockFirstEq;           // arg 23
  double* overspecRows;                 // arg 24
  std::int32_t* overspecRowLimit;       // arg 25
  std::int32_t* cpOwnScaling;           // arg 26
  std::int32_t* colPrescaled;           // arg 27
  double* traceWorkspace;               // arg 29
  float* traceSolveCopy;                // arg 30
};

// [SECTION] Helpers
bool HasWord(std::int32_t n) { return WordCount() >= n; }

char FirstCharOfWord(std::int32_t n) {
  const std::int32_t start = ParserState.wordStart(n);
  return CommandLine.line(static_cast<std::size_t>(start));
}

bool Illegal() { return IsTrue(ParserState.illegal); }
bool Missing() { return IsTrue(ParserState.missing); }
bool DrivenByFrontEnd() { return ConsoleMode() != 0; }

// Only these pass while the view asks for a bounding polygon that the model lacks.
bool PassesWithoutBoundingPolygon(std::int32_t index) {
  switch (index) {
    case kHelp: case kTitl: case kSwit: case kPset: case kRetu: case kPoly: case kLogs:
      return true;
    default:
      return false;
  }
}

// [SECTION] Set-up and initialise
void SetUp(const MainArgs& a) {
  Table1<std::int32_t, 5> units;
  for (long i = 1; i <= 4; ++i) units(i) = IoChannels.channelUnit(i);
  units(5) = -1;
  SETLU(std::span<const std::int32_t>(units.data, 5));
  CommandLine.stringParameter.blank();
  CommandLine.stringParameter.set(main_msg::kUnnamed);
  SetProjectTitle(CommandLine.stringParameter.sub(1, 16));
  MainMenuState.gridSide = static_cast<std::int32_t>(static_cast<double>(*a.dimension) * 1.4142135623730951);
  StackLayerBases();
  StrTolAbs();
  const long long side = MainMenuState.gridSide;
  Say(2, std::string(main_msg::kMaxEquations) + FmtI(*a.maxEquations, 6) + main_msg::kMaxGrid + FmtI(side * side, 10));
  ModelSwitches.activeLayer = 1;
  SetGridKind(1);
  MainMenuState.matrFlag = kFalse;
}

// True when the start-up file's SWITCH menu handed back a main-menu command, which waits in
// CommandLine: a file that begins with its model (as a script does) loses none of it.
bool Initialise() {
  Text<256> name;
  name.blank();
  ApplyCanvasWindow();
  return SwitchFile(main_msg::kStartupFile, [] {
    MainKeyword();
    return !Illegal();
  });
}

// [SECTION] Commands run by the menu itself
void Title() { AskProjectTitle(2, 3); }

void Coincidence(const MainArgs& a) {
  if (!HasWord(2)) {
    if (IsTrue(CoinCheckOn())) {
      if (SolverState.coinDistance < 0.0) {
        MessageLines(1).set(main_msg::kCoinComputed1);
        MessageLines(2).set(std::string(main_msg::kCoinComputed2) + FmtE13(SolverState.coinFactor) +
                            main_msg::kCoinComputed3);
        TermIo(2, 2);
      } else {
        Say(2, std::string(main_msg::kCoinDistance) + FmtE(std::fabs(SolverState.coinDistance), 13, 5, 1));
      }
    } else {
      Say(2, main_msg::kCoinDisabled);
    }
    return;
  }
  if (IsLetter(FirstCharOfWord(2))) {
    std::int32_t index = 0;
    MatchKeyword("ON OFF $", 2, index);
    if (Illegal()) return;
    if (index == 1) CoinOn();
    if (index == 2) CoinOff();
    return;
  }
  OptDble(SolverState.coinDistance, 2);
  if (Illegal() || !HasWord(3)) return;
  std::int32_t index = 0;
  MatchKeyword("CHEC $", 3, index);
  if (Illegal() || Missing()) return;
  CpCheckReset();
  // Collecting the control points may solve the given varel strengths: a calculation, bracketed as
  // SOLV brackets its passes.
  ShowCalculating();
  CheckCoincidentCp(a.cpPosition, a.cpLayer, a.cpFactor, a.cpVarelFactor, a.cpSecondPoint, a.cpSecondLayer,
                    a.cpSecondFactor, a.cpVarelFactor2, a.cpType, a.cpElement, a.blockFirstCp, a.blockFirstEq);
  EndCalculating();
}

void Stop() {
  CloseRecording();
  ReportIncompleteFiles();
  CloseRunFiles();
  StopRequest();
}

void ReportTime(const char* head, double t) {
  Say(4, std::string(head) + FmtE(t, 13, 5) + main_msg::kUnits);
}

void Time() {
  double t = CurrentTime();
  if (HasWord(2)) {
    OptDble(t, 2);
    if (Illegal()) return;
    SetCurrentTime(t);
  }
  ReportTime(main_msg::kCurrentTime, t);
}

void TimeStep() {
  double dt = StepLength();
  if (HasWord(2)) {
    OptDble(dt, 2);
    if (Illegal()) return;
    SetStepLength(dt);
  }
  ReportTime(main_msg::kCurrentStep, dt);
}

void StepNumber() {
  std::int32_t n = StepCount();
  if (HasWord(2)) {
    OptInt(n, 2);
    if (Illegal()) return;
    if (n < 0) {
      Say(3, main_msg::kNegativeSteps);
      return;
    }
    if (n > kMlMaxStep) {
      Say(3, std::string(main_msg::kTooManySteps1) + FmtI(kMlMaxStep, 6) + main_msg::kTooManySteps2);
      return;
    }
    SetStepCount(n);
  }
  Say(4, std::string(main_msg::kStepCount) + FmtI(n, 6));
}

void TimeFile() {
  GetStr(2);
  if (Missing()) return;
  SetTimeFileName(std::max(ParserState.stringLength, 0), CommandLine.stringParameter.view());
}

void FitWindow() {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Missing() || Illegal()) {
    ClearFlags();
    ApplyCanvasWindow();
    ShowWindow();
    return;
  }
  ToggleFitWindow(ToLf(on));
}

// [SECTION] Solve commands
void SolvePair(const MainArgs& a) {
  Lf& flag = MainMenuState.solveFlag;
  RunSolut(a.systemMatrix, *a.maxEquations, *a.maxControlPoints, a.solveWorkspace, *a.workLength, a.pivotIndex,
           a.cpPosition, a.cpLayer, a.cpFactor, a.cpVarelFactor, a.rowCoef, a.cpElement, a.cpSecondPoint,
           a.cpSecondLayer, a.cpSecondFactor, a.cpVarelFactor2, a.rowCoef2, a.cpType, flag, a.blockFirstCp,
           a.blockFirstEq, a.overspecRows, *a.overspecRowLimit, a.cpOwnScaling, a.colPrescaled);
  ITERATE(a.systemMatrix, *a.maxEquations, *a.maxControlPoints, a.solveWorkspace, *a.workLength, a.pivotIndex,
          a.cpPosition, a.cpLayer, a.cpFactor, a.cpVarelFactor, a.rowCoef, a.cpElement, a.cpSecondPoint,
          a.cpSecondLayer, a.cpSecondFactor, a.cpVarelFactor2, a.rowCoef2, a.cpType, flag, a.blockFirstCp,
          a.blockFirstEq, a.overspecRows, *a.overspecRowLimit, a.cpOwnScaling, a.colPrescaled);
}

// True when a line read where the accuracy was asked waits to be run as a command.
bool Solve(std::int32_t index, const MainArgs& a) {
  if (!IsTrue(CheckLayersInitialized(kTrue))) {
    SolMarkSolve(false);
    return false;
  }
  if (index == kTsol && StepCount() == 0) {
    Say(3, main_msg::kNoTimeSteps);
    return false;
  }
  switch (index) {
    case kSolv: MainMenuState.solveFlag = kTrue; break;
    case kReit: SolverState.passCount = -1; MainMenuState.solveFlag = kFalse; break;
    case kZsol:
      SolverState.passCount = 0;
      SolInit();
      MainMenuState.solveFlag = kFalse;
      ZeroSolvedState();
      break;
    default: MainMenuState.solveFlag = kFalse; break;  // ITER, TSOL
  }
  SolveHook();
  SyncFromGui();
  TakeAquiferInForce();
  ShowCalculating();
  MainMenuState.savedBoxes = LfSbOn();
  if (index == kTsol) {
    for (std::int32_t step = 1; step <= StepCount(); ++step) {
      MainMenuState.timeStep = step;
      AdvanceTime(step);
      SbOff();
      SolvePair(a);
    }
  } else {
    if (index != kZsol) SetCurrentStep(0);
    SbOff();
    SolvePair(a);
  }
  if (index == kSolv) MainMenuState.solveFlag = kFalse;
  SbSet(MainMenuState.savedBoxes);
  if (IsTrue(LfSbOn())) SbInit();
  Beep();
  EMAINMENUENTERED();
  ClearGridSize();
  EndCalculating();
  GuiRedraw();
  return TakeHandedBackLine();
}

// [SECTION] The command loop
void RunTrace(const MainArgs& a) {
  std::int32_t words = kTraceCopyWords;
  if (IsTrue(InTraceMode())) {
    TraceCursorMenu(a.traceWorkspace, MainMenuState.gridSide, a.traceSolveCopy, a.traceSolveCopy + kTraceCopySplit,
                    words);
  } else {
    TraceMenu(a.traceWorkspace, MainMenuState.gridSide, a.traceSolveCopy, a.traceSolveCopy + kTraceCopySplit, words);
  }
}

// Commands that use the model (solve it, evaluate it, save it): the first settles its origin.
bool UsesModel(std::int32_t index) {
  switch (index) {
    case kSolv: case kIter: case kReit: case kZsol: case kTsol: case kGrid: case kPlot: case kChec:
    case kSave: case kCurs: case kTrac: case kResu: case kSec: case kFipl: case kSupe: case kCoin:
    case kBoxs: case kDump:
      return true;
    default:
      return false;
  }
}

// Commands that answer with heads, discharges or strengths: after a solve that ended without a
// solution they say so first.
bool AnswersFromTheSolution(std::int32_t index) {
  switch (index) {
    case kGrid: case kPlot: case kChec: case kSave: case kTrac: case kSec: case kCurs: case kResu:
      return true;
    default:
      return false;
  }
}

// Runs one matched command. Returns true when the loop must return (STOP).
bool RunCommand(std::int32_t index, const MainArgs& a, bool& rematch) {
  rematch = false;
  if (UsesModel(index)) SettleModelOrigin();
  if (AnswersFromTheSolution(index) && IsTrue(SolEndedWithoutSolution())) Say(3, main_msg::kNoSolution);
  if (index == kChec && !IsTrue(SolEndedWithoutSolution()) && IsTrue(SolChangedSinceSolve()))
    SayWrapped(3, main_msg::kNotSolved);
  switch (index) {
    case kAqui: AquiferMenu(a.systemMatrix, *a.dimension, a.solveWorkspace, *a.workLength); break;
    case kGive: GivenMenu(); break;
    case kWell: WellMenu(); break;
    case kArel: ArelMenu(); break;
    case kSave: IoMenu(a.gridStore, MainMenuState.gridSide, ')'); break;
    case kRead: IoMenu(a.gridStore, MainMenuState.gridSide, 'I'); break;
    case kWind: ReadWindow(); break;
    case kGrid: {
      std::int32_t work = 0;
      GridMenu(a.gridStore, work, MainMenuState.gridSide);
      break;
    }
    case kPlot:
      PlotMenu(a.gridStore, a.bitmap);
      DRAWIN();
      DrawContours(a.gridStore, a.bitmap);
      EndPage();
      break;
    case kView: ReadView(); break;
    case kLayo:
      DRAWIN();
      DrawMap();
      DrawAllElements(ModelSwitches.activeLayer);
      GetCommand();
      EndPage();
      break;
    case kChec: CheckMenu(); break;
    case kRefe: {
      Lf handBack = kFalse;
      constexpr std::string_view kTakers[] = {main_msg::kWordTakers};
      ReferenceMenu(handBack, MenuWords{kMainTables, kTakers});
      rematch = IsTrue(handBack);
      break;
    }
    case kSwit: SWITCH(); break;
    case kLine: LinesinkMenu(); break;
    case kPage: NewPicture(); break;
    case kFipl: FiplotMenu(); break;
    case kCurs: case kTrac: case kResu: RunTrace(a); break;
    case kMap: MapMenu(); break;
    case kLaye: {
      std::int32_t layer = ModelSwitches.activeLayer;
      OptInt(layer, 2);
      if (!Illegal()) ChangeLayer(layer);
      break;
    }
    case kDroo: DrootMenu(); break;
    case kDoub: DoubletMenu(); break;
    case kPset: DRAWSET(); break;
    case kSec: SectionMenu(HeadAt, PotentialRealAt, StreamFunctionAt, HeadTopLimited, BaseAt, BaseAt2); break;
    case kCure: case kSd: CurelMenu(); break;
    case kWare: WarelMenu(a.systemMatrix, *a.maxEquations, a.solveWorkspace, *a.workLength); break;
    case kLkup: case kUppe: {
      std::int32_t on = 0;
      const bool upper = GetOnOff(on, 2);
      SelectLeakageBoundary(ToLf(upper));
      break;
    }
    case kSupe: SuperblockMenu(); break;
    case kMlar: case kVare: VarelMenu(a.systemMatrix, *a.maxEquations, a.solveWorkspace, *a.workLength); break;
    case kPoly: {
      std::int32_t w1 = 0, w2 = 0;
      PolygonMenu(1, 0, w1, w2, 0);
      break;
    }
    case kAtar: AquitardMenu(a.systemMatrix, *a.maxEquations, a.solveWorkspace, *a.workLength); break;
    case kStri: StringMenu(); break;
    case kVden: VardensMenu(a.systemMatrix, *a.maxEquations, a.solveWorkspace, *a.workLength, a.pivotIndex); break;

    case kHelp: ShowHelpFile(main_msg::kHelpFile); break;
    case kComm: ShowHelpFile(main_msg::kCommandFile); break;
    case kFile:
      GetStr(2);
      if (!Illegal() && !Missing()) ShowFile(0);
      break;
    case kTitl: Title(); break;
    case kPaus: ShowErrorText(main_msg::kPauseDisabled); break;
    case kMatr: MainMenuState.matrFlag = ToLf(!IsTrue(MainMenuState.matrFlag)); break;
    case kRetu: break;
    case kCoin: Coincidence(a); break;
    case kRese:
      if (Confirm()) ResetModel();
      break;
    case kBoxs:
      if (IsTrue(LfSbOn())) {
        ShowCalculating();
        SbInit();
        EndCalculating();
      } else {
        Say(3, main_msg::kNoBoxes);
      }
      break;
    case kDele: ClearConsole(); break;
    case kFont: FontRetired(); break;
    case kLogs: {
      // Retired: whatever follows it (a size, ON, nothing), it only says so.
      std::int32_t n = 0;
      OptIntPresent(n, 2);
      ClearFlags();
      LogSizeRetired(n);
      break;
    }
    case kStop: Stop(); return true;
    case kUsa: {
      std::int32_t on = 0;
      const bool comma = GetOnOff(on, 2);
      if (!Illegal()) ModelSwitches.commaSwitch = ToLf(comma);
      break;
    }
    case kTime: Time(); break;
    case kTste: TimeStep(); break;
    case kNste: StepNumber(); break;
    case kTsav: TimeFile(); break;
    case kFitw: FitWindow(); break;
    case kDump:
      CloseRunFiles();
      FatalStop(main_msg::kDumpTest);

    case kSolv: case kIter: case kReit: case kZsol: case kTsol: rematch = Solve(index, a); break;
    default: break;
  }
  return false;
}

void CommandLoop(const MainArgs& a, bool lineWaiting) {
  bool firstPass = true;
  const MenuSetup setup{
      .illegalParameters = main_msg::kIllegalOrMissing,
      .illegalCommand = main_msg::kIllegalCommand,
      .keywords = kMainTables[0],
      .laterKeywords = std::span<const std::string_view>(kMainTables).subspan(1),
      .emptyLine = EmptyLine::kNextPass,
      .lineWaiting = lineWaiting,
      .banner =
          [&firstPass] {
            if (!DrivenByFrontEnd() && !firstPass) {
              Say(2, std::string(main_msg::kBanner1) + FmtI(ModelSwitches.activeLayer, 4) + main_msg::kBanner2);
            }
          },
      // Lines of a command file all run; the one-command return is for the front end's own lines.
      .read =
          [&firstPass] {
            const bool fromFile = !IsConsoleUnit(IoChannels.channelUnit(1));
            TermIo(1, 1);
            if (DrivenByFrontEnd() && !firstPass && !fromFile) return true;
            firstPass = false;
            return false;
          },
      .match =
          [] {
            const std::int32_t index = MainKeyword();
            MainMenuState.lastIndex = index;
            return index;
          },
      // While the view asks for a bounding polygon that the model lacks, only a few commands pass.
      .admit =
          [](std::int32_t index) {
            if (GetViewSetting() == 0 || HasBoundingPolygon() != 0 || PassesWithoutBoundingPolygon(index)) return true;
            Say(3, main_msg::kNoBoundingPolygon);
            return false;
          },
      // SAVE SOLU model.sol: the choice and the file name on the line; FILE takes its name; the
      // settings (LAYE n, WIND x1 y1 x2 y2, ITER acc n...) take no word past their numbers.
      .lineAnswers = [](std::int32_t index) {
        switch (index) {
          case kLaye: case kGrid: case kTime: case kTste: case kNste: case kLkup: case kUppe: case kUsa:
            return NumbersUpTo(2);
          // The accuracy and the most iterations may both be left out: "ITER 0,001" reads two ways.
          case kIter: case kReit: case kZsol: case kTsol: return NumbersUpTo(3, 1);
          case kWind: return NumbersUpTo(5);
          default: break;
        }
        if (index == kFile) return LineAnswerWords{2, 1};
        return index == kSave || index == kRead ? LineAnswerWords{2, 2} : LineAnswerWords{};
      }};
  RunMenuFrame(setup, [&a](std::int32_t index) {
    bool rematch = false;
    if (RunCommand(index, a, rematch)) return MenuNext::kLeave;
    return rematch ? MenuNext::kMatchLine : MenuNext::kPass;
  });
}
}  // namespace

void CloseRunFiles() {
  CloseRecording();
  CloseConsoleUnits();
}

void ResetModel() {
  SetCanvasOption(kFalse);
  ClearModel();
  ApplyWindow();
  SetCanvasOption(kTrue);
}

std::int32_t MainKeyword() {
  std::int32_t index = 0;
  for (int t = 0; t < 4; ++t) {
    index = MatchMenuKeyword(kMainTables[t]);
    if (!Illegal()) return index + 18 * t;
  }
  return index + 54;
}

void MainMenu(double* systemMatrix, float* gridStore, std::int32_t& dimension, double* solveWorkspace, double* bitmap,
              std::int32_t& workLength, std::complex<double>* cpPosition, std::int32_t* cpLayer, double* cpFactor,
              double* cpVarelFactor, double* rowCoef, std::int32_t* cpElement, std::complex<double>* cpSecondPoint,
              std::int32_t* cpSecondLayer, double* cpSecondFactor, double* cpVarelFactor2, double* rowCoef2,
              std::int32_t* cpType, std::int32_t* pivotIndex, std::int32_t& maxEquations,
              std::int32_t& maxControlPoints, std::int32_t* blockFirstCp, std::int32_t* blockFirstEq,
              double* overspecRows, std::int32_t& overspecRowLimit, std::int32_t* cpOwnScaling,
              std::int32_t* colPrescaled, std::int32_t& mode, double* traceWorkspace, float* traceSolveCopy) {
  const MainArgs a{systemMatrix,      gridStore,     &dimension,        solveWorkspace, bitmap,        &workLength,
                   cpPosition,        cpLayer,       cpFactor,          cpVarelFactor,  rowCoef,       cpElement,
                   cpSecondPoint,     cpSecondLayer, cpSecondFactor,    cpVarelFactor2, rowCoef2,      cpType,
                   pivotIndex,        &maxEquations, &maxControlPoints, blockFirstCp,   blockFirstEq,  overspecRows,
                   &overspecRowLimit, cpOwnScaling,  colPrescaled,      traceWorkspace, traceSolveCopy};
  if (mode == 1) {
    SetUp(a);
    return;
  }
  const bool lineWaiting = mode == 2 && Initialise();
  CommandLoop(a, lineWaiting);
}

}  // namespace engine
