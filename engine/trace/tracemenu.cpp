// The TRACE module: start-up, the input level (picture, pathline files, tolerance, starting time),
// START processing, the Closing and Leaving sequences, and the cursor level (values at a point,
// pathlines from a point or around a well, discharge along a polyline, a section along a stored
// pathline).
//
// Index:
//   [SECTION] State and window slots
//   [SECTION] Start-up, Closing and Leaving
//   [SECTION] Input level
//   [SECTION] Cursor level: point commands
//   [SECTION] Cursor level: pathlines and discharge
//   [SECTION] Cursor level: loop
//   [SECTION] Entries
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <utility>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/arel/arel.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/linedischarge.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/model/workspace.hpp"
#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/viewplaces.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

TraceSessionData TraceSession;

void TrResetSession() {
  using T = TraceSessionData;
  ResetToLoadedKeeping(TraceSession, &T::sectionFile, &T::sectionUnit, &T::sectionRead, &T::firstStart,
                       &T::showMenu, &T::planWindow, &T::sectionWindow, &T::cornerX1Y1);
}

namespace trace_msg {
inline constexpr const char* kPrompt = "trace#";
inline constexpr const char* kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++";
inline constexpr const char* kIllegal = "+++ ILLEGAL COMMAND IN TRACE +++";
inline constexpr const char* kInputBanner1 = "\\\\\\  Module=TRACE; Layer=";  // + I4
inline constexpr const char* kInputBanner1b = "   Level=1    Routine=INPUT             ///";
inline constexpr const char* kInputBanner2 = "<START><LAYER><SWITCH><SET><CURSOR>(<ON>/<OFF>)<PSET><TOL>[TOLERANCE]";
inline constexpr const char* kInputBanner3 = "<TIME>[TIME]<TRANSPORT><READ><SREAD>[VFAC]<SAVE><SSAVE><RESET>";
inline constexpr const char* kInputBanner4 = "<WINDOW>(X1,Y1,X2,Y2)<VIEWPORT>(FACTOR)[X1,Y1]<RETURN><HELP>";
inline constexpr const char* kHelp = "MlTrIn.hlp";
inline constexpr const char* kOnOff = "ON OFF $";
inline constexpr const char* kTolIs = "THE CURRENT VALUE OF THE TOLERANCE IS : ";  // + 1PE14.6
inline constexpr const char* kTimeIs = "STARTING TIME FOR ALL PATHLINES SET TO ";   // + 1PE14.6
inline constexpr const char* kPathFile = "MLDFLT.PTH";
inline constexpr const char* kStorage1 = "+++THERE IS NOT ENOUGH STORAGE AVAILBLE FOR PATHLINES FOR THIS PROBLEM;";
inline constexpr const char* kStorage2 = "A LARGER VERSION OF THE PROGRAM MUST BE USED+++";
inline constexpr const char* kGoodbye = "ret#";

// Cursor level
inline constexpr const char* kCursorOnBanner1 = "\\\\\\  Module=TRACE; Layer=";  // + I4
inline constexpr const char* kCursorOnBanner1b = "   Level=1    Routine=CURSOR INPUT      ///";
inline constexpr const char* kCursorOffBanner1 = "\\\\\\  Module=TRACE (CURSOR OFF);   Layer=";  // + I4
inline constexpr const char* kCursorOffBanner1b = "    Routine=INPUT        ///";
inline constexpr const char* kSectionBanner1 = "\\\\\\  Module=TRACE (SECTION)     Level=1    Routine=INPUT";
inline constexpr const char* kSectionOffBanner1 = "\\\\\\  Module=TRACE (SECTION - CURSOR OFF)   Level=1   Routine=INPUT   ///";
inline constexpr const char* kSectionBanner2 = "\\\\\\  <COOR><TRACE><MENU><COMMAND><RETURN>{TO BACKSPACE, PRESS < }";
inline constexpr const char* kNeedPoint1 = "+++ THIS COMMAND REQUIRES A VALID POINT. PLEASE SELECT";
inline constexpr const char* kNeedPoint2 = "A RESULTS TOOL AND USE IT TO CLICK ON A POINT +++";
inline constexpr const char* kInWindow1 = "+++ THE POINT MUST BE INSIDE THE WINDOW. PLEASE USE";
inline constexpr const char* kInWindow2 = "A RESULTS TOOL TO SELECT A NEW POINT +++";
inline constexpr const char* kBase = "X, Y, BASE    ";
inline constexpr const char* kConfined = "CONFINED:   X,Y, TOP ELEVATION   ";
inline constexpr const char* kUnconfined = "UNCONFINED: X,Y, PHREATIC SURFACE";
inline constexpr const char* kCoor = "CURSOR POSITION (X,Y): ";
inline constexpr const char* kDisabled = "THIS COMMAND HAS BEEN DISABLED FOR THIS VERSION OF THE PROGRAM";
inline constexpr const char* kRtol = "RTOL=";
inline constexpr const char* kPhiPsi = "X, Y, PHI,PSI ";
inline constexpr const char* kLayerSet = "LAYER NUMBER SET TO ";
inline constexpr const char* kPerm = "LAYER,X,Y,HYDR.COND.:";
inline constexpr const char* kThick = "LAYER,X,Y,THICKNESS  :";
inline constexpr const char* kPoro = "LAYER,X,Y,POROSITY   :";
inline constexpr const char* kHead = "LAYER,X,Y,HEAD:      :";
inline constexpr const char* kDisc = "LAYER,X,Y,QX,QY:";
inline constexpr const char* kLeak = "LAYER,X,Y,LEAKAGE    :";
inline constexpr const char* kTop = "(TOP)   ";
inline constexpr const char* kBottom = "(BOTTOM)";
inline constexpr const char* kMarkersOn = "TRACE MARKERS TURNED ON";
inline constexpr const char* kMarkersOff = "TRACE MARKERS TURNED OFF";
inline constexpr const char* kErleHeader = "  LAYER           X           Y           LEAK     TRUE-EXP LEAK:";
inline constexpr const char* kErhe = "LAYER,X,Y,TRUE-EXP HEAD:";
inline constexpr const char* kMhea = "LAYER,X,Y,MEASURED HEAD:";
inline constexpr const char* kRres = "LAYER,X,Y,RESIST. FOR HEAD:";
inline constexpr const char* kLres = "LAYER,X,Y,RESIST. FOR LEAK:";
inline constexpr const char* kMres = "LAYER,X,Y,RESIST. FOR MRES:";
inline constexpr const char* kMfhe = "LAYER,X,Y,HEAD FOR MRES   :";
inline constexpr const char* kCursorOn = "CURSOR HAS BEEN TURNED ON";
inline constexpr const char* kCursorOffMsg = "CURSOR HAS BEEN TURNED OFF";
inline constexpr const char* kCleared = "RESULTS ACTIVITY HAS BEEN CLEARED FROM SCREEN";
inline constexpr const char* kStartForward = "STARTING POINT OF PATHLINE:";
inline constexpr const char* kStartBackward = "STARTING POINT OF PATHLINE (TRACING BACKWARD IN TIME):";
inline constexpr const char* kXYZ = " X,Y,Z               :";
inline constexpr const char* kStartValues = " S0,S0(3D),TIME,CONC.:";
inline constexpr const char* kEndPoint = "ENDPOINT OF PATHLINE (TIME=TIME ELAPSED, LENGTH=LENGTH ALONG PATH):";
inline constexpr const char* kEndValues = " LENGTH,S3D,TIME,CONC:";
inline constexpr const char* kWgenSection = "+++PATHLINE NOT GENERATED FROM WELL: WINDOW IS IN SECTION VIEW+++";
inline constexpr const char* kWgenCount = "+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS NOT SPECIFIED+++";
// + I6 (kTrMaxWellPaths)
inline constexpr const char* kWgenTooMany = "+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS 1 TO";
inline constexpr const char* kWgenNoWell = "+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT AT ANY WELL+++";
inline constexpr const char* kWgenForward = "+++YOU MUST SET BACKWARD TRACING TO ON PRIOR TO ISSUING THIS' COMMAND+++";
inline constexpr const char* kNdisStart = "INITIAL POINT (X1,Y1): ";
inline constexpr const char* kNdisStartB = " SET FOR NDISCHARGE";
inline constexpr const char* kNdis1 = "DISCHARGE COMPUTED BETWEEN (X1,Y1)= ";
inline constexpr const char* kNdis2 = "AND                        (X2,Y2)= ";
inline constexpr const char* kNdis3 = "DISCHARGE= ";
inline constexpr const char* kNdis3b = " ACCURACY= ";
inline constexpr const char* kNdis4 = "CUMULATIVE DISCHARGE = ";
// NDIS or ENDD with an accuracy of 0 or below, or a count below 1 (after the line's name):
// kNdisBadAcc + ACC (1PE9.2) + kNdisBadWord + its word + kNdisBadAccEnd, or kNdisBadMax + MAX +
// kNdisBadWord + its word + kNdisBadMaxEnd; nothing is done.
inline constexpr const char* kNdisBadAcc = " GIVES NDIS AN ACCURACY OF ";
inline constexpr const char* kNdisBadMax = " GIVES NDIS A MAXIMUM OF ";
inline constexpr const char* kNdisBadWord = " (WORD ";
inline constexpr const char* kNdisBadAccEnd = "): IT MUST BE ABOVE 0; NOT TAKEN+++";
inline constexpr const char* kNdisBadMaxEnd = "): IT MUST BE 1 OR MORE; NOT TAKEN+++";
// How NDIS and ENDD ask for more passes, named where they ended above the accuracy.
inline constexpr const char* kNdisMore = "NDIS ACC MAX";
inline constexpr const char* kNdisMoreEnd = "ENDD ACC MAX";
inline constexpr const char* kNoSection = "+++ THERE IS NO STREAMLINE TO BE PLOTTED IN SECTION +++";
inline constexpr const char* kNoPathline = "+++YOU MUST CONSTRUCT A PATHLINE PRIOR TO THIS COMMAND+++";
inline constexpr const char* kNotFound = "+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++";
}  // namespace trace_msg

namespace {
using namespace trace_msg;
using Cf = std::complex<float>;
using Cd = std::complex<double>;

// The work arrays of the current entry.
struct ArraysData {
  float* store = nullptr;  // grid and pathline store
  std::int32_t* dim = nullptr;
  float* xs = nullptr;
  float* ys = nullptr;
  std::int32_t capacity = 0;
  bool gridComputed = false;  // the store holds a grid computed in TRACE (until the kept grid returns)
};
// Menu state: set at each entry of TRACE from its arguments.
ArraysData Arrays;

// How the cursor level ended.
enum class CursorExit { kInput, kLeave, kReturnToCaller };

std::string E14(double v) { return FmtE(v, 14, 6, 1); }

void SetFileName(std::string_view name) {
  CommandLine.stringParameter.blank();
  CommandLine.stringParameter.set(name);
}

// Gives a file's unit back (mode 1 keeps the file, 2 drops it). A file written here takes its name
// at the close, whole; a failed close is reported.
void ReleaseUnit(std::int32_t& unit, std::int32_t mode = 1) {
  if (unit == 0) return;
  std::int32_t closed = 0;
  FreeTempUnit(unit, mode, closed);
  unit = 0;
  if (mode == 1 && closed > 0) SayFileError(trace_msg::kWriteError, closed);
}

// The pathline recording's unit: a stream whose writing failed (reported then) is dropped, so that
// the file it was to replace stays as it was.
void ReleaseRecordUnit() { ReleaseUnit(PathlineFiles.recordUnit, PathlineFiles.error != 0 ? 2 : 1); }

// The section file's unit (a file asked for by SSAV takes its name here even when nothing was written).
void ReleaseSectionUnit() {
  ReleaseUnit(TraceSession.sectionUnit);
  TraceSession.sectionFile = kFalse;
}

void Tolerance() {
  TraceSession.tolerance = 10.0f * TraceSession.tolFactor * (PlotWindow.X2 - PlotWindow.X1);
}
}  // namespace

// [SECTION] State and window slots
Lf TrCursorOn() { return TraceFactors.cursorOn; }

namespace {
void CopyWindowTo(Table1<float, 4>& slot) {
  slot(1) = PlotWindow.X1;
  slot(2) = PlotWindow.Y1;
  slot(3) = PlotWindow.X2;
  slot(4) = PlotWindow.Y2;
  CopyViewPlace(slot(1), PlotWindow.X1);
  CopyViewPlace(slot(2), PlotWindow.Y1);
  CopyViewPlace(slot(3), PlotWindow.X2);
  CopyViewPlace(slot(4), PlotWindow.Y2);
}
void CopyWindowFrom(const Table1<float, 4>& slot) {
  PlotWindow.X1 = slot(1);
  PlotWindow.Y1 = slot(2);
  PlotWindow.X2 = slot(3);
  PlotWindow.Y2 = slot(4);
  CopyViewPlace(PlotWindow.X1, slot(1));
  CopyViewPlace(PlotWindow.Y1, slot(2));
  CopyViewPlace(PlotWindow.X2, slot(3));
  CopyViewPlace(PlotWindow.Y2, slot(4));
}
}  // namespace

void SavePlanWindow() { CopyWindowTo(TraceSession.planWindow); }
void RestorePlanWindow() { CopyWindowFrom(TraceSession.planWindow); }
void SaveSectionWindow() { CopyWindowTo(TraceSession.sectionWindow); }
void RestoreSectionWindow() { CopyWindowFrom(TraceSession.sectionWindow); }

// [SECTION] Start-up, Closing and Leaving
namespace {

// The grid is kept (in memory, the program's own) while TRACE uses the grid store, and put back when
// TRACE ends.
void GridToFile(char mode) {
  if (mode == kReadMode) {
    Arrays.gridComputed = false;
    SaveWindow();
    RestoreWholeGrid(Arrays.store, *Arrays.dim);
    RestoreWindow();
  } else {
    KeepWholeGrid(Arrays.store, *Arrays.dim);
  }
}

void StartUp() {
  TraceSessionData& ts = TraceSession;
  PathlineFilesData& pf = PathlineFiles;
  ts.startTime = CurrentTimeReal();
  ts.layer = ActiveLayer();
  TrScaleSteps();
  Arrays.gridComputed = false;
  pf.pathlineMade = kFalse;
  pf.recording = pf.reading = kFalse;
  ts.sectionFile = ts.sectionRead = kFalse;
  ts.firstStart = kTrue;
  DRAWIN();
  EndPage();
  ts.vfacRead = -1.0f;
  GridToFile(kWriteMode);
}

// Ends the recording stream and releases the pathline files.
void ReleaseFiles() {
  PathlineFilesData& pf = PathlineFiles;
  ReleaseUnit(pf.readUnit);
  ReleaseRecordUnit();
  pf.reading = pf.recording = pf.headerWritten = kFalse;
}

void Closing() {
  PathlineFilesData& pf = PathlineFiles;
  SetTraceMode(kFalse);
  EndPage();
  if (IsTrue(pf.recording) && (!IsTrue(pf.sectionView) || IsTrue(TraceSession.sectionFile))) {
    WritePathlineItem(kPathlineStreamEnd);
  }
  GridToFile(kReadMode);
  ReleaseFiles();
  TraceSession.sectionFile = kFalse;
  TraceSession.firstStart = kTrue;
}

// Leaving TRACE; fromCursor: RETU of the cursor level (the Closing first).
void Leaving(bool fromCursor) {
  const bool console = IsTrue(ConsoleMode());
  if (fromCursor && !console) {
    SetTraceMode(kFalse);
    EndPage();
    if (IsTrue(PathlineFiles.recording) && (!IsTrue(PathlineFiles.sectionView) || IsTrue(TraceSession.sectionFile))) {
      WritePathlineItem(kPathlineStreamEnd);
    }
    GridToFile(kReadMode);
    GuiClearMarks();
  }
  if (console) return;
  SetTraceMode(kFalse);
  // A recording still open is ended, so that what it holds is not lost with its unit.
  if (IsTrue(PathlineFiles.recording)) WritePathlineItem(kPathlineStreamEnd);
  ReleaseFiles();
  ReleaseSectionUnit();
  TraceSession.sectionRead = kFalse;
  if (IsTrue(InSectionMode())) {
    CursorOff();
    SetSectionMode(kFalse);
    GuiClearTraceLines();
    GuiPlotOverlay(kTrue);
    GuiClearMarks();
    GuiTraceOverlay(kTrue);
    RestorePlanWindow();
    if (IsTrue(GuiBuild())) {
      ApplyWindow();
      GuiRestoreWindow();
    }
  }
  SwapTimeReal(TraceSession.startTime);
  ShowPrompt(kGoodbye);
}

}  // namespace

// [SECTION] Input level
namespace {

CursorExit CursorLevel();

// Opens a named file of a request on a temporary unit; false (unit released) on failure.
bool OpenRequest(std::int32_t& unit, bool create, std::int32_t category) {
  std::int32_t status = 0;
  unit = GetTempUnit(0, status);
  if (unit == 0 || status != 0) {
    unit = 0;
    return false;
  }
  if (create) {
    CRFILE(unit, 1, status, category);
  } else {
    OPFILU(unit, 1, status, category);
  }
  if (status != 0) {
    ReleaseUnit(unit);
    return false;
  }
  return true;
}

// START processing; true when TRACE is left from the cursor level.
CursorExit StartProcessing() {
  TraceSessionData& ts = TraceSession;
  PathlineFilesData& pf = PathlineFiles;
  if (IsTrue(ts.sectionRead)) {
    // The section file is drawn by the section view; the kept grid comes back and one line pauses.
    std::int32_t error = 0;
    ReadSectionFile(Arrays.store, *Arrays.dim, ts.sectionUnit, error, ts.vfacRead);
    ts.sectionRead = kFalse;
    ReleaseUnit(ts.sectionUnit);
    GuiSaveWindow();
    GridToFile(kReadMode);
    GetCommand();
    EndPage();
    return CursorExit::kInput;
  }
  if (IsTrue(pf.reading)) {
    ts.tolerance = MarkerSize();
    std::int32_t count = 0;
    Lf found = kFalse;
    RewindUnit(pf.readUnit);
    DrawPathlineFile(Arrays.store, *Arrays.dim, count, Arrays.xs, Arrays.ys, Arrays.capacity, pf.readUnit,
                     ts.cursorPoint, ts.tolerance, found);
    // Pathlines traced while a READ file is shown are not recorded; an open recording ends here.
    if (IsTrue(pf.recording)) WritePathlineItem(kPathlineStreamEnd);
    ReleaseRecordUnit();
    pf.recording = kFalse;
    ts.firstStart = kFalse;
  } else {
    if (pf.recordUnit == 0 && IsTrue(ts.firstStart)) {
      SetFileName(kPathFile);
      std::int32_t status = 0;
      pf.recordUnit = GetTempUnit(0, status);
      if (pf.recordUnit == 0 || status != 0) {
        pf.recordUnit = 0;
        return CursorExit::kInput;
      }
      CrFileQuiet(pf.recordUnit, 1, status);
      if (status != 0) {
        ReleaseRecordUnit();
        return CursorExit::kInput;
      }
      pf.recording = kTrue;
      pf.headerWritten = kFalse;
    }
    if (pf.recordUnit != 0 && IsTrue(pf.recording) && !IsTrue(pf.headerWritten)) {
      pf.mode = kWriteMode;
      ts.firstStart = kFalse;
      pf.error = 0;
      BlkFill(pf.mode, pf.recordUnit, pf.error);
      WindowRecords(pf.mode, pf.recordUnit, pf.error);
      if (pf.error != 0) {
        std::int32_t ignored = 0;
        BlkFlush(pf.mode, pf.recordUnit, ignored);
        SayFileError(trace_msg::kWriteError, pf.error);
        ReleaseRecordUnit();
        pf.recording = kFalse;
        return CursorExit::kInput;
      }
      pf.headerWritten = kTrue;
    }
  }
  ts.cornerX1Y1 = Cf(PlotWindow.X1, PlotWindow.Y1);
  std::int32_t ierr = 0;
  TRFILL(ierr);
  if (ierr != 0) {
    MessageLines(1).set(kStorage1);
    MessageLines(2).set(kStorage2);
    TermIo(3, 2);
    if (!IsTrue(ConsoleMode())) Closing();
    return CursorExit::kInput;
  }
  SetColor(2);
  SetLineType(2);
  ts.cursorPoint = Cf((PlotWindow.X1 + PlotWindow.X2) / 2.0f, (PlotWindow.Y1 + PlotWindow.Y2) / 2.0f);
  Tolerance();
  ts.showMenu = ToLf(!IsTrue(ConsoleMode()));
  return CursorLevel();
}

// Matches word 1 against the first table, then the second (+20).
constexpr std::string_view kInputLaterKeywords[] = {kInputKeywords2};

std::int32_t MatchTwoTables(std::string_view first, std::string_view second) {
  const std::int32_t index = MatchMenuKeyword(first);
  if (IsTrue(ParserState.empty) || !Failed()) return index;
  const std::int32_t later = MatchMenuKeyword(second);
  return Failed() ? later : later + 20;
}

void TolCommand() {
  TraceSessionData& ts = TraceSession;
  if (WordCount() < 2) {
    Say(2, std::string(kTolIs) + E14(ts.tolerance));
    return;
  }
  float v = ts.tolerance;
  OptReal(v, 2);
  if (Failed()) return;
  ts.tolerance = v;
  const float width = PlotWindow.X2 - PlotWindow.X1;
  if (width != 0.0f) ts.tolFactor = v / (10.0f * width);
}

void TimeCommand() {
  if (WordCount() < 2) {
    Say(2, std::string(kTimeIs) + E14(CurrentTimeReal()));
    return;
  }
  const float t = GetReal(2);
  if (Failed()) return;
  SetTimeReal(t);
  TraceSession.startTime = CurrentTimeReal();
}

// The input level; true when TRACE is left.
// A line of the input level's commands that the cursor level handed back; set when it leaves for
// the input level to run it.
bool CursorHandedBack = false;

void InputLevel() {
  enum Keyword : std::int32_t {
    kSwit = 1, kHelpKey, kLayo, kPlot, kPage, kCurs, kTran, kSet, kWind, kRead, kSave, kSsav, kSrea, kPset,
    kView, kTol, kTime, kGrid, kStar, kLaye, kRese, kLkup, kRetu
  };
  const bool handedBack = std::exchange(CursorHandedBack, false);
  const MenuSetup frame{.prompt = kPrompt,
                        .illegalParameters = kMissing,
                        .illegalCommand = kIllegal,
                        .keywords = kInputKeywords,
                        .laterKeywords = kInputLaterKeywords,
                        .lineWaiting = handedBack,
                        .banner =
                            [] {
                              Tolerance();
                              SavePlanWindow();
                              PathlineFiles.sectionView = PathlineFiles.sectionPath = kFalse;
                              TraceSectionView.active = kFalse;
                              if (IsTrue(PathlineFiles.reading)) RewindUnit(PathlineFiles.readUnit);
                              ShowMenuBanner(kInputBanner1, TraceSession.layer, kInputBanner1b,
                                             {kInputBanner2, kInputBanner3, kInputBanner4});
                            },
                        .match = [] { return MatchTwoTables(kInputKeywords, kInputKeywords2); },
                        // SAVE paths.pth, SREA [vfac] name: the file name on the line.
                        .lineAnswers = [](std::int32_t index) {
                          if (index == kRead || index == kSave || index == kSsav) return LineAnswerWords{2, 1};
                          // STAR: the starts follow at the cursor level, a line each.
                          if (index == kStar) return LineAnswerWords{2, 0};
                          return index == kSrea ? LineAnswerWords{3, 1} : LineAnswerWords{};
                        }};
  RunMenuFrame(frame, [](std::int32_t index) {
    TraceSessionData& ts = TraceSession;
    PathlineFilesData& pf = PathlineFiles;
    CursorExit exit = CursorExit::kInput;
    switch (index) {
      case kSwit: SWITCH(); break;
      case kHelpKey: ShowHelpFile(kHelp); break;
      case kLayo:
        DRAWIN();
        DrawMap();
        DrawAllElements(ts.layer);
        exit = StartProcessing();
        break;
      case kPlot: {
        // A grid computed here is plotted as it stands; otherwise the main grid is copied in.
        if (!Arrays.gridComputed) CopyTraceWorkspace();
        Lf aborted = kFalse;
        TracePlotMenu(aborted);
        if (IsTrue(aborted)) break;
        DRAWIN();
        DrawMap();
        DrawAllElements(ts.layer);
        DrawContours(Arrays.store, nullptr);
        exit = StartProcessing();
        break;
      }
      case kPage: NewPicture(); break;
      case kCurs: {
        std::int32_t which = 0;
        MatchKeyword(kOnOff, 2, which);
        if (Failed()) break;
        TraceFactors.cursorOn = ToLf(which == 1);
        break;
      }
      case kTran: TraceTransportMenu(ts.layer); break;
      case kSet: TraceFactorsMenu(); break;
      case kWind:
        ReadWindow(IsTrue(PathlineFiles.sectionView) ? WindowFrame::kSection : WindowFrame::kPlan);
        Tolerance();
        break;
      case kRead:
        ReleaseUnit(pf.readUnit);
        pf.reading = ToLf(OpenRequest(pf.readUnit, false, 3));
        // A file of another kind is refused naming it, as one that is not there.
        if (IsTrue(pf.reading) && !IsPathlineFile(pf.readUnit)) {
          const std::string name = UnitFileName(pf.readUnit);
          Say(3, kNotPathlineFile);
          SayNothingTaken(name);
          ReleaseUnit(pf.readUnit);
          pf.reading = kFalse;
        }
        if (IsTrue(pf.reading)) pf.pathlineMade = kTrue;
        break;
      case kSave:
        // A recording under way ends before the new file takes its place.
        if (IsTrue(pf.recording)) WritePathlineItem(kPathlineStreamEnd);
        ReleaseRecordUnit();
        pf.recording = ToLf(OpenRequest(pf.recordUnit, true, 4));
        pf.headerWritten = kFalse;
        pf.error = 0;
        break;
      case kSsav:
        ReleaseSectionUnit();
        ts.sectionRead = kFalse;
        ts.sectionFile = ToLf(OpenRequest(ts.sectionUnit, true, 0));
        break;
      case kSrea: {
        float vfac = -1.0f;
        if (WordCount() >= 2) {
          vfac = GetReal(2);
          if (Failed()) break;
        }
        ts.vfacRead = vfac;
        ReleaseSectionUnit();
        ts.sectionRead = ToLf(OpenRequest(ts.sectionUnit, false, 0));
        break;
      }
      case kPset: DRAWSET(); break;
      case kView: ReadView(); break;
      case kTol: TolCommand(); break;
      case kTime: TimeCommand(); break;
      case kGrid: {
        std::int32_t leading = 0;
        GridMenu(Arrays.store, leading, *Arrays.dim);
        Arrays.gridComputed = true;
        break;
      }
      case kStar:
        DRAWIN();
        exit = StartProcessing();
        break;
      case kLaye: {
        std::int32_t n = ts.layer;
        OptInt(n, 2);
        if (Failed()) break;
        ts.layer = CheckLayerNumber(n);
        ChangeLayer(ts.layer);
        break;
      }
      case kRese:
        if (Confirm()) {
          TrResetFactors();
          // An open discharge line ends unmeasured.
          ts.ndisOn = kFalse;
          ts.ndisSum = 0.0f;
        }
        break;
      case kLkup: {
        std::int32_t which = 0;
        const bool on = GetOnOff(which, 2);
        if (Failed()) break;
        SelectLeakageBoundary(ToLf(on));
        break;
      }
      case kRetu:
        Leaving(false);
        return MenuNext::kLeave;
      default: break;
    }
    if (exit == CursorExit::kLeave || exit == CursorExit::kReturnToCaller) return MenuNext::kLeave;
    return std::exchange(CursorHandedBack, false) ? MenuNext::kMatchLine : MenuNext::kPass;
  });
}

}  // namespace

// [SECTION] Cursor level: point commands
namespace {

struct CursorLineData {
  std::int32_t argument = 2;  // word of the first argument
};
// Menu state of the cursor level: reset for each command line.
CursorLineData CursorLine;

Cd Wide(Cf z) { return {static_cast<double>(z.real()), static_cast<double>(z.imag())}; }

std::int32_t BoundaryOf(std::int32_t layer) { return IsTrue(LfUpperBoundary()) ? layer : layer + 1; }
const char* SideText() { return IsTrue(LfUpperBoundary()) ? kTop : kBottom; }

// The cursor point in the fields Ew.d: a plan position absolute; a section view's point (distance,
// elevation) as it is.
std::string CursorXY(Cf z, int w, int d) {
  if (IsTrue(PathlineFiles.sectionView)) return FmtE(z.real(), w, d, 1) + FmtE(z.imag(), w, d, 1);
  return PositionXY(z, w, d);
}
std::string CursorXY14(Cf z) { return CursorXY(z, 14, 6); }

// "LAYER,X,Y,..." lines: the text, the layer as I4, 2X, the point and the values as 1PE13.5 (E, not
// D, so that other programs read them).
void LayerLine(std::string_view text, std::int32_t layer, Cf z, std::initializer_list<double> values) {
  std::string line = std::string(text) + FmtI(layer, 4) + "  " + CursorXY(z, 13, 5);
  for (double v : values) line += FmtE13(v);
  SayWrapped(4, line);
}

void DrawTraceMarker(std::int32_t code, Cf point) {
  SetMarker(code);
  SetTextSize(code);
  PlotPen(point, -1);
}

void DrawDischargeLine(std::int32_t code, Cf z1, Cf z2) {
  SetColor(code);
  SetLineType(code);
  PlotPen(z1, 0);
  PlotPen(z2, 1);
}

// An elevation word at the argument position, clamped to the aquifer's base and limited head.
bool ReadElevation(Cf z, std::int32_t layer, float& elevation) {
  if (WordCount() < CursorLine.argument) return false;
  float e = TraceSession.elevation;
  OptReal(e, CursorLine.argument);
  if (Failed()) return false;
  const float base = BaseAt(layer, z), top = HeadTopLimited(layer, z);
  elevation = std::max(base, std::min(e, top));
  return true;
}

}  // namespace

// [SECTION] Cursor level: pathlines and discharge
namespace {

void TracCommand(Cf z) {
  TraceSessionData& ts = TraceSession;
  PathlineFilesData& pf = PathlineFiles;
  GuiRedraw();
  SetColor(2);
  SetLineType(2);
  SetTimeReal(ts.startTime);
  float length0 = 0.0f;
  float x = z.real(), y = z.imag(), elevation = 0.0f;
  if (!IsTrue(pf.sectionView)) {
    float given = 0.0f;
    if (ReadElevation(z, ts.layer, given)) {
      elevation = given;
      ts.elevation = given;
      ts.elevationGiven = kTrue;
    } else {
      if (Failed()) return;
      elevation = SatTopAt(ts.layer, z);
    }
  } else {
    const float distance = IsTrue(TrMode()) ? z.real() : PlotWindow.X2 - z.real();
    Cf start;
    Lf error = kFalse;
    SectionStartPoint(start, Arrays.xs, Arrays.ys, Arrays.capacity, distance, length0, error);
    if (IsTrue(error)) return;
    x = start.real();
    y = start.imag();
    elevation = z.imag();
    RestorePlanWindow();
  }
  float s = length0, d = 0.0f, t = ts.startTime, c = TraceFactors.initialConcentration;
  ts.startX = x, ts.startY = y, ts.startZ = elevation, ts.startT = t, ts.startS = s, ts.startD = d, ts.startC = c;
  MessageLines(1).set(IsTrue(TrMode()) ? kStartForward : kStartBackward);
  MessageLines(2).set(std::string(kXYZ) + PositionX(x, 14, 6) + PositionY(y, 14, 6) + E14(elevation));
  MessageLines(3).set(std::string(kStartValues) + E14(s) + E14(d) + E14(RealIdentity(t)) + E14(c));
  TermIo(4, 3);
  ts.markPen = 2;
  const bool sectionMode = IsTrue(InSectionMode());
  if (sectionMode) SetTraceColor(ts.markPen); else SetMarkColor(ts.markPen);
  TrPath(x, y, elevation, s, d, t, c);
  if (sectionMode) ClearTraceColor(); else ClearMarkColor();
  // A path that ends on a sink where it starts (on its line or at its end) says so too.
  const std::int32_t end = TrLastEndCode();
  const bool onSink = TrLastStepCount() > 0 && (end == kTrAtLine || end == kTrAtCurve);
  if (d != 0.0f || onSink) {
    MessageLines(1).set(kEndPoint);
    MessageLines(2).set(std::string(kXYZ) + PositionX(x, 14, 6) + PositionY(y, 14, 6) + E14(elevation));
    MessageLines(3).set(std::string(kEndValues) + E14(s - length0) + E14(d) + E14(static_cast<float>(TrLastElapsedTime())) +
                        E14(c));
    TermIo(4, 3);
  }
  if (IsTrue(pf.sectionView)) RestoreSectionWindow();
  WritePathlineItem(kPathlineEnd);
  SolveHook();
}

void WgenCommand(Cf z) {
  TraceSessionData& ts = TraceSession;
  if (IsTrue(PathlineFiles.sectionView)) {
    Say(3, kWgenSection);
    return;
  }
  const float fixed = FixedMarkerSize();
  const float tolerance = fixed > 0.0f ? fixed : MarkerSize();
  if (WordCount() < CursorLine.argument) {
    Say(3, kWgenCount);
    return;
  }
  std::int32_t n = 0;
  OptInt(n, CursorLine.argument);
  if (Failed()) return;
  if (n < 1 || n > kTrMaxWellPaths) {
    Say(3, kWgenTooMany + FmtI(kTrMaxWellPaths, 6) + "+++");
    return;
  }
  float elevation = 0.0f;
  ++CursorLine.argument;
  float given = 0.0f;
  if (ReadElevation(z, ts.layer, given)) {
    elevation = given;
    ts.elevation = given;
    ts.elevationGiven = kTrue;
  } else if (Failed()) {
    return;
  } else if (IsTrue(ts.elevationGiven)) {
    elevation = std::max(BaseAt(ts.layer, z), std::min(ts.elevation, HeadTopLimited(ts.layer, z)));
  } else {
    elevation = BaseAt(ts.layer, z);
  }
  // The first tracing well of the layer whose centre lies within the tolerance.
  const TracePointTable& wells = TraceElementTables.points;
  std::int32_t well = 0;
  for (std::int32_t i = 1; i <= wells.count; ++i) {
    if (wells.layer(i) != ts.layer) continue;
    if (std::hypot(wells.x(i) - z.real(), wells.y(i) - z.imag()) <= tolerance) {
      well = i;
      break;
    }
  }
  if (well == 0) {
    Say(3, kWgenNoWell);
  } else if (IsTrue(TrMode())) {
    Say(3, kWgenForward);
  } else {
    ts.markPen = 2;
    SetMarkColor(ts.markPen);
    TrPaths(wells.x(well), wells.y(well), elevation, ts.startTime, wells.radius(well), n);
    ClearMarkColor();
  }
  SolveHook();
}

// NDIS and ENDD: end true for ENDD.
void DischargeCommand(Cf z, bool end) {
  TraceSessionData& ts = TraceSession;
  // ACC and MAX after the point: an accuracy of 0 or below, or a count below 1, refuses the line,
  // said naming the word, and nothing is done.
  {
    const std::int32_t at = CursorLine.argument;
    float acc = ts.ndisAccuracy;
    std::int32_t m = ts.ndisMaxPoints;
    if (WordCount() >= at) OptReal(acc, at);
    if (WordCount() >= at + 1) OptInt(m, at + 1);
    auto trim = [](std::string t) { return t.erase(0, t.find_first_not_of(' ')); };
    if (!(acc > 0.0f)) {
      SayLineRefusal(std::string(kNdisBadAcc) + trim(FmtE(acc, 9, 2, 1)) + kNdisBadWord + std::to_string(at) +
                     kNdisBadAccEnd);
      return;
    }
    if (m < 1) {
      SayLineRefusal(std::string(kNdisBadMax) + std::to_string(m) + kNdisBadWord + std::to_string(at + 1) +
                     kNdisBadMaxEnd);
      return;
    }
    ts.ndisAccuracy = acc;
    ts.ndisMaxPoints = m;
  }
  if (!end && !IsTrue(ts.ndisOn)) {
    ts.ndisOn = kTrue;
    ts.ndisFrom = ts.ndisTo = z;
    ts.ndisSum = 0.0f;
    Say(4, std::string(kNdisStart) + CursorXY14(z) + kNdisStartB);
    return;
  }
  ts.ndisTo = z;
  if (end) {
    ts.ndisOn = kFalse;
  } else {
    SetColor(2);
    SetLineType(2);
  }
  // The halvings are capped inside DischargeAcrossLine, whatever count the command gives.
  const LineDischargeResult r =
      DischargeAcrossLine(ts.layer, ts.ndisFrom, ts.ndisTo, 1e-5f, ts.ndisAccuracy, ts.ndisMaxPoints);
  const float q = r.q, achieved = r.error;
  ts.ndisSum += q;
  ts.markPen = 3;
  SetMarkColor(ts.markPen);
  DrawDischargeLine(ts.lineCode, ts.ndisFrom, ts.ndisTo);
  ClearMarkColor();
  MessageLines(1).set(std::string(kNdis1) + CursorXY(ts.ndisFrom, 13, 5));
  MessageLines(2).set(std::string(kNdis2) + CursorXY(ts.ndisTo, 13, 5));
  MessageLines(3).set(std::string(kNdis3) + FmtE13(q) + kNdis3b + FmtE13(achieved));
  MessageLines(4).set(std::string(kNdis4) + FmtE13(ts.ndisSum));
  TermIo(4, 4);
  const std::string shortfall = LineDischargeShortfall(r, ts.ndisAccuracy, end ? kNdisMoreEnd : kNdisMore);
  if (!shortfall.empty()) SayWrapped(3, shortfall);
  ts.ndisFrom = ts.ndisTo;
  if (end) ts.ndisSum = 0.0f;
}

// SECT: the stored pathline through the point; the section view itself follows when found. What
// follows at the cursor level (kSectionCursor when no section was shown).
std::int32_t SectCommand(Cf z) {
  TraceSessionData& ts = TraceSession;
  PathlineFilesData& pf = PathlineFiles;
  if (IsTrue(InSectionMode())) {
    Say(3, kNoSection);
    return kSectionCursor;
  }
  if (!IsTrue(pf.pathlineMade)) {
    Say(3, kNoPathline);
    return kSectionCursor;
  }
  GuiRedraw();
  if (IsTrue(pf.recording)) WritePathlineItem(kPathlineStreamEnd);
  pf.sectionView = pf.sectionPath = kTrue;
  Lf found = kFalse;
  std::int32_t count = 0;
  const bool searched = IsTrue(pf.reading) || pf.recordUnit != 0;
  if (IsTrue(pf.reading)) {
    RewindUnit(pf.readUnit);
    ts.tolerance = MarkerSize();
    ts.markPen = 3;
    SetMarkColor(ts.markPen);
    FindPathlineInFile(Arrays.store, *Arrays.dim, count, Arrays.xs, Arrays.ys, Arrays.capacity, pf.readUnit, z,
                       ts.tolerance, found);
    ClearMarkColor();
    if (IsTrue(found)) {
      ReleaseUnit(pf.readUnit);
      pf.reading = kFalse;
    }
  } else if (pf.recordUnit != 0) {
    RewindUnit(pf.recordUnit);
    ts.tolerance = MarkerSize();
    ts.markPen = 3;
    SetTraceColor(ts.markPen);
    FindPathlineInFile(Arrays.store, *Arrays.dim, count, Arrays.xs, Arrays.ys, Arrays.capacity, pf.recordUnit, z,
                       ts.tolerance, found);
    ClearTraceColor();
    // The ended recording file is not written further: the next START after a Closing records anew.
    ReleaseRecordUnit();
    pf.recording = kFalse;
  } else {
    Say(3, kNoSection);
  }
  if (IsTrue(found)) {
    Arrays.gridComputed = false;  // the store holds the pathline now
    return TraceSectionStart(Arrays.store, *Arrays.dim, Arrays.xs, Arrays.ys, Arrays.capacity);
  }
  if (searched) Say(3, kNotFound);
  pf.sectionView = pf.sectionPath = kFalse;
  SetColor(2);
  SetLineType(2);
  SolveHook();
  return kSectionCursor;
}

}  // namespace

// [SECTION] Cursor level: loop
namespace {

enum CursorKey : std::int32_t {
  cBase = 1, cSurf, cCoor, cWll, cTrac, cCont, cMenu, cSect, cTolC, cComm, cPote, cLayeC, cWgen, cPerm, cThic,
  cBase2, cPoro, cHeadC, cDisc, cLeakC, cMark, cLkupC, cNdis, cEndd, cLkup2, cErle, cErhe, cMhea, cRres, cLres,
  cCursC, cHelpC, cMres, cMfhe, cClea, cRetuC
};

bool NeedsPoint(std::int32_t index) {
  switch (index) {
    case cCont: case cMenu: case cTolC: case cComm: case cLayeC: case cMark: case cLkupC: case cCursC: case cHelpC:
    case cClea: case cRetuC:
      return false;
    default: return true;
  }
}

void CursorBanner() {
  TraceSessionData& ts = TraceSession;
  const bool console = IsTrue(ConsoleMode());
  if (!console) SetTraceMode(kTrue);
  ts.layer = ActiveLayer();
  SetColor(2);
  SetLineType(2);
  ts.markPen = 2;
  SetMarkColor(ts.markPen);
  if (IsTrue(ts.markOn)) DrawTraceMarker(ts.markCode, ts.markPoint);
  ClearMarkColor();
  if (IsTrue(ParserState.empty)) ts.showMenu = kTrue;
  if (IsTrue(ts.showMenu) && !console) {
    const bool cursor = IsTrue(TraceFactors.cursorOn);
    if (IsTrue(PathlineFiles.sectionView)) {
      MessageLines(1).set(cursor ? kSectionBanner1 : kSectionOffBanner1);
      MessageLines(2).set(kSectionBanner2);
      TermIo(2, 2);
    } else {
      ShowMenuBanner(cursor ? kCursorOnBanner1 : kCursorOffBanner1, ts.layer,
                     cursor ? kCursorOnBanner1b : kCursorOffBanner1b,
                     {kCursorBanner2, kCursorBanner3, kCursorBanner4, kCursorBanner5, kCursorBanner6});
    }
    ts.showMenu = kFalse;
  }
  CursorLine.argument = 2;
  SwapTimeReal(ts.startT);
}

// The keyword: word 1 with the cursor on; with it off the first word that matches (word 1 or 3).
std::int32_t MatchCursor() {
  if (IsTrue(TraceFactors.cursorOn)) {
    CursorLine.argument = 2;
    return MatchTwoTables(kCursorKeywords, kCursorKeywords2);
  }
  ClearFlags(FlagReset::kWithEmpty);
  if (WordCount() == 0) {
    std::int32_t index = 0;
    MatchKeyword(kCursorKeywords, 1, index);
    return index;
  }
  std::int32_t found = 0, index = 0, count = 0;
  FindKeywordWord(kCursorKeywords, found, index, count);
  if (found == 0) {
    FindKeywordWord(kCursorKeywords2, found, index, count);
    if (found != 0) index += 20;
  }
  ClearFlags(FlagReset::kWithEmpty);
  if (found == 0) {
    ParserState.illegal = kTrue;
    return 0;
  }
  if (found == 1) {
    CursorLine.argument = 2;
  } else if (found == 3) {
    CursorLine.argument = 4;
  } else {
    ParserState.missing = kTrue;
    ParserState.illegal = kTrue;
    return 0;
  }
  return index;
}

// A typed point x y from words 1 and 2: a plan position in the model's frame, or in a section view
// the section's own coordinates (distance along it, elevation), taken as typed.
void TypedPoint(Cf& p) {
  if (IsTrue(PathlineFiles.sectionView)) {
    GetPoint(p, 1);
  } else {
    const ViewPositions point;
    GetPosition(p, 1);
  }
}

// The point of a command that needs one; false refuses the line.
bool AdmitCursor(std::int32_t index) {
  TraceSessionData& ts = TraceSession;
  ParserStateData& ps = ParserState;
  if (IsTrue(ps.empty)) return true;
  const bool cursor = IsTrue(TraceFactors.cursorOn);
  if (!cursor && IsTrue(ps.illegal) && !IsTrue(ps.missing) && WordCount() == 2) {
    ClearFlags(FlagReset::kWithEmpty);
    Cf p = ts.cursorPoint;
    TypedPoint(p);
    if (Failed()) return false;
    ts.cursorPoint = p;
    return false;
  }
  if (Failed()) return false;
  if (cursor) {
    if (!NeedsPoint(index)) return true;
    if (!IsTrue(GuiHasCursor())) {
      MessageLines(1).set(kNeedPoint1);
      MessageLines(2).set(kNeedPoint2);
      TermIo(3, 2);
      return false;
    }
    Cf p;
    GuiCoordinate(p);
    if (!IsTrue(InWindow(p))) {
      MessageLines(1).set(kInWindow1);
      MessageLines(2).set(kInWindow2);
      TermIo(3, 2);
      return false;
    }
    ts.cursorPoint = p;
  } else if (CursorLine.argument == 4) {
    Cf p;
    TypedPoint(p);
    if (Failed()) return false;
    ts.cursorPoint = p;
  }
  if (IsTrue(PathlineFiles.sectionView)) {
    const float vfac = TraceSectionView.verticalScale;
    if (vfac != 0.0f) ts.cursorPoint = Cf(ts.cursorPoint.real(), ts.cursorPoint.imag() / vfac);
  }
  return true;
}

// The commands that convert potentials to heads: pathlines (which cross layers) and the head,
// surface, leakage and aquitard queries.
bool NeedsHeads(std::int32_t index) {
  switch (index) {
    case cSurf: case cTrac: case cWgen: case cHeadC: case cLeakC: case cErle: case cErhe: case cRres: case cLres:
    case cMres: case cMfhe:
      return true;
    default: return false;
  }
}

MenuNext CursorAction(std::int32_t index, CursorExit& exit) {
  TraceSessionData& ts = TraceSession;
  const Cf z = ts.cursorPoint;
  const std::int32_t L = ts.layer;
  // A layer without heads, or a solution that is not finite, gives no heads (a pathline would end
  // as looping, a head would be infinite): the command is refused with its message.
  if (NeedsHeads(index) && (ReportLayerWithoutHeads(LayerCount()) != 0 || ReportSolutionNotFinite()))
    return MenuNext::kPass;
  switch (index) {
    case cBase:
      Say(4, std::string(kBase) + CursorXY14(z) + E14(BaseAt(L, z)));
      break;
    case cSurf: {
      const float top = TopAt(L, z), head = HeadAt(L, z);
      if (top <= head) {
        Say(4, std::string(kConfined) + CursorXY14(z) + E14(top));
      } else {
        Say(4, std::string(kUnconfined) + CursorXY14(z) + E14(head));
      }
      break;
    }
    case cCoor:
      Say(4, std::string(kCoor) + CursorXY14(z));
      break;
    case cWll: Say(2, kDisabled); break;
    case cTrac: TracCommand(z); break;
    case cCont:
    case cMenu:
      if (!IsTrue(ConsoleMode())) Closing();
      exit = CursorExit::kInput;
      return MenuNext::kLeave;
    case cSect: {
      const std::int32_t next = SectCommand(z);
      if (next == kSectionLeave) {
        exit = CursorExit::kLeave;
        Leaving(true);
        return MenuNext::kLeave;
      }
      if (next == kSectionReturn) {
        exit = CursorExit::kReturnToCaller;
        return MenuNext::kLeave;
      }
      break;
    }
    case cTolC: {
      float t = 0.0f;
      if (WordCount() >= CursorLine.argument) {
        OptReal(t, CursorLine.argument);
        if (Failed()) break;
      }
      if (t > 0.0f) ts.tolerance = t;
      Say(2, std::string(kRtol) + E14(ts.tolerance));
      break;
    }
    case cComm: ts.showMenu = kTrue; break;
    case cPote: {
      Cf omega;
      PotentialAt(omega, L, z);
      Say(4, std::string(kPhiPsi) + CursorXY14(z) + E14(omega.real()) + E14(omega.imag()));
      break;
    }
    case cLayeC: {
      std::int32_t n = ts.layer;
      OptInt(n, CursorLine.argument);
      if (Failed()) break;
      ts.layer = CheckLayerNumber(n);
      ChangeLayer(ts.layer);
      Say(4, std::string(kLayerSet) + FmtI(ts.layer, 1));
      break;
    }
    case cWgen: WgenCommand(z); break;
    case cPerm: LayerLine(kPerm, L, z, {CondAtD(L, Wide(z))}); break;
    case cThic: LayerLine(kThick, L, z, {ThicknessAtD(L, Wide(z))}); break;
    case cPoro: LayerLine(kPoro, L, z, {PorosityAtD(L, Wide(z))}); break;
    case cHeadC: LayerLine(kHead, L, z, {HeadAtD(L, Wide(z))}); break;
    case cDisc: {
      Cd w;
      DischargeAtD(w, L, Wide(z));
      LayerLine(kDisc, L, z, {w.real(), -w.imag()});
      break;
    }
    case cLeakC: {
      const double leak = LeakageAtD(L, BoundaryOf(L), Wide(z), 0.0);
      SayWrapped(4, std::string(kLeak) + FmtI(L, 4) + SideText() + "  " + CursorXY(z, 13, 5) + FmtE13(leak));
      break;
    }
    case cMark: {
      std::int32_t which = 0;
      const bool on = GetOnOff(which, CursorLine.argument);
      if (Failed()) break;
      ts.markOn = ToLf(on);
      ts.markCode = 2;
      if (on) {
        ts.markPoint = z;
        DrawTraceMarker(ts.markCode, z);
        Say(4, kMarkersOn);
      } else {
        Say(4, kMarkersOff);
      }
      break;
    }
    case cLkupC: {
      std::int32_t which = 0;
      const bool on = GetOnOff(which, CursorLine.argument);
      if (Failed()) break;
      SelectLeakageBoundary(ToLf(on));
      break;
    }
    case cNdis: DischargeCommand(z, false); break;
    case cEndd: DischargeCommand(z, true); break;
    case cErle: {
      const std::int32_t b = BoundaryOf(L);
      const double leak = LeakageAtD(L, b, Wide(z), 0.0);
      const double trueExp = BoundaryLeakage(L, b, Wide(z), 0.0);
      Say(4, kErleHeader);
      Say(4, FmtI(L, 2) + SideText() + " " + CursorXY(z, 13, 5) + FmtE13(leak) + FmtE13(trueExp));
      break;
    }
    case cErhe: LayerLine(kErhe, L, z, {HeadMinusMhead(L, Wide(z))}); break;
    case cMhea: LayerLine(kMhea, L, z, {MheadAt(L, Wide(z))}); break;
    case cRres: LayerLine(kRres, L, z, {AtResistanceDFwd(L, BoundaryOf(L), Wide(z))}); break;
    case cLres: LayerLine(kLres, L, z, {AtLeakageDFwd(L, BoundaryOf(L), Wide(z))}); break;
    case cCursC: {
      std::int32_t which = 0;
      MatchKeyword(kOnOff, CursorLine.argument, which);
      if (Failed()) break;
      TraceFactors.cursorOn = ToLf(which == 1);
      Say(4, which == 1 ? kCursorOn : kCursorOffMsg);
      break;
    }
    case cHelpC: ShowHelpFile(kHelp); break;
    case cMres: LayerLine(kMres, L, z, {AtMResistance(L, BoundaryOf(L), Wide(z))}); break;
    case cMfhe: LayerLine(kMfhe, L, z, {AtMHead(L, BoundaryOf(L), Wide(z))}); break;
    case cClea:
      GuiClearMarks();
      Say(4, kCleared);
      break;
    case cRetuC:
      exit = CursorExit::kLeave;
      Leaving(true);
      return MenuNext::kLeave;
    default: break;
  }
  return MenuNext::kPass;
}

// The level's commands as its start rows meet them: a row of words that begins with one taking no
// words ("Menu,,,", "Return x y") is a header row; a start row with an empty field is refused too.
constexpr std::string_view kCursorTables[] = {kCursorKeywords, kCursorKeywords2};
// The index of a line the cursor level hands back to the input level (past both tables).
constexpr std::int32_t kHandBack = 100;

// Word 1 as a command of the input level that the cursor level does not know ("SAVE p2.pth" after
// a start row): the cursor level leaves for the input level to run the line.
bool InputLevelLine() {
  if (!IsLetter(FirstCharOfWord1()) || LineActionOf(CommandLine.line) != LineAction::kNone) return false;
  // Typed as a command is (blanks between its words, the keyword as it is written): a header row
  // ("Grid,x,y,v", "Head x y v") stays one.
  const ParserStateData& ps = ParserState;
  const std::string_view word = CommandLine.line.sub(ps.wordStart(1), ps.wordStart(2) - 1);
  if (ps.commas > 0 || ps.emptyField > 0 || word.size() > 4 ||
      std::any_of(word.begin(), word.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
    return false;
  const ParserStateData kept = ParserState;
  const auto in = [](const char* table) {
    ClearFlags(FlagReset::kWithEmpty);
    std::int32_t index = 0;
    MatchKeyword(table, 1, index);
    return !Failed();
  };
  const bool input = !in(kCursorKeywords) && !in(kCursorKeywords2) && (in(kInputKeywords) || in(kInputKeywords2));
  ParserState = kept;
  if (input) ClearFlags(FlagReset::kWithEmpty);
  return input;
}

// A start row whose y is no number ("-300 abc TRAC"), said naming the word; the line's flags kept
// otherwise.
bool StartRowRefused() {
  if (IsLetter(FirstCharOfWord1()) || WordCount() < 1) return false;
  const ParserStateData kept = ParserState;
  GetDble(1);
  if (WordCount() >= 2) GetDble(2);
  if (Failed() && DataLineEmptyField()) return true;
  // A number where the command's word stands: a number too many.
  if (!Failed() && WordCount() >= 3 && !IsLetter(FirstCharOfWord(3)) && DataLineSlips(2)) return true;
  ParserState = kept;
  return false;
}

CursorExit CursorLevel() {
  CursorExit exit = CursorExit::kInput;
  bool refused = false;  // the line read last is refused, said naming it
  const MenuSetup frame{.prompt = "",
                        .illegalParameters = kMissing,
                        .illegalCommand = kIllegal,
                        .keywords = kCursorKeywords,
                        .emptyLine = EmptyLine::kNextPass,
                        .banner = CursorBanner,
                        .read =
                            [&exit] {
                              const Lf before = ConsoleMode();
                              CommandLine.line.blank();
                              TermIo(1, 1);
                              if (IsTrue(ConsoleMode()) != IsTrue(before)) {
                                exit = CursorExit::kReturnToCaller;
                                return true;
                              }
                              return false;
                            },
                        .match =
                            [&refused] {
                              if (InputLevelLine()) return kHandBack;
                              // A word alone is a command, or an illegal one; a number alone is a
                              // start row short of its y.
                              refused = ((WordCount() > 1 || ParserState.emptyField > 0) &&
                                         (DataLineRefused(MenuWords{kCursorTables, kCursorBannerLines}) ||
                                          (!IsLetter(FirstCharOfWord1()) && DataLineEmptyField()) ||
                                          StartRowRefused())) ||
                                        (WordCount() == 1 && !IsLetter(FirstCharOfWord1()) &&
                                         (RowShortOf(2) || StartRowRefused()));
                              return refused ? 0 : MatchCursor();
                            },
                        .admit =
                            [&refused](std::int32_t index) {
                              if (index == kHandBack) return true;
                              if (!refused) return AdmitCursor(index);
                              ClearFlags(FlagReset::kWithEmpty);
                              return false;
                            }};
  RunMenuFrame(frame, [&exit](std::int32_t index) {
    if (index != kHandBack) {
      const MenuNext next = CursorAction(index, exit);
      // A word of a start row that is no number where one may stand is refused naming it.
      if (CursorLine.argument == 4 && Failed() && DataLineEmptyField()) ClearFlags();
      return next;
    }
    if (!IsTrue(ConsoleMode())) Closing();
    exit = CursorExit::kInput;
    CursorHandedBack = true;
    return MenuNext::kLeave;
  });
  return exit;
}

}  // namespace

// [SECTION] Entries
namespace {
void TakeArrays(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords) {
  Arrays.store = reinterpret_cast<float*>(work);
  Arrays.dim = &gridSide;
  Arrays.xs = copy;
  Arrays.ys = copyTail;
  Arrays.capacity = copyWords;
}
}  // namespace

void TraceMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords) {
  TakeArrays(work, gridSide, copy, copyTail, copyWords);
  StartUp();
  InputLevel();
}

void TraceCursorMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords) {
  TakeArrays(work, gridSide, copy, copyTail, copyWords);
  TraceSessionData& ts = TraceSession;
  ts.layer = ActiveLayer();
  SetColor(2);
  SetLineType(2);
  SetMarkColor(2);
  if (IsTrue(ts.markOn)) DrawTraceMarker(ts.markCode, ts.markPoint);
  ClearMarkColor();
  if (CursorLevel() == CursorExit::kInput) InputLevel();
}

void TraceSectionMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords) {
  TakeArrays(work, gridSide, copy, copyTail, copyWords);
  const std::int32_t next = TraceSectionResume(Arrays.store, *Arrays.dim, Arrays.xs, Arrays.ys, Arrays.capacity);
  if (next == kSectionLeave) {
    Leaving(true);
    return;
  }
  if (next == kSectionReturn) return;
  if (CursorLevel() == CursorExit::kInput) InputLevel();
}

}  // namespace engine
