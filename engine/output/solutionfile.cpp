// The solution file (RestartIo: the time header, then one record routine per element family in a
// fixed order) and the IO menu that writes and reads it, the grid file and the grid difference.
//
// A save is written under a staging name beside the file asked for and renamed over it only when
// the whole body is written, so a failed save leaves an existing file and the model as they were.
// A read first keeps the current model in a private file of its own (no name, nothing another
// program or the user can reach); when it cannot, the read is refused before anything changes. When
// the read fails the model is put back from it. A file read whole is read again from what the model
// reset (ClearModel) leaves, so the model read is the one a new program reads: the file gives every
// table its records carry, the plot window and grid description (and, for BOTH, the grid; a file
// without a grid leaves none), the model origin; the rest is the reset's (layer 1 active, no map, a
// new solver state, no check ranges) and the settings the reset keeps. Only a regular file is read:
// the read passes over it twice, which a pipe or a device cannot give.
//
// After the last record (window or grid) the origin record (output.hpp) carries the model origin.
//
// Index:
//   [SECTION] Solution records
//   [SECTION] Model snapshot
//   [SECTION] IO menu
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/given.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/field/headleak.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/model/workspace.hpp"
#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/callbacks.hpp"
#include "engine/shell/devices.hpp"
#include "engine/shell/files.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/model/superblock.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varel.hpp"
#include "engine/warel/besselwell.hpp"
#include "engine/warel/warel.hpp"

namespace engine {


namespace io_msg {
inline constexpr const char* kPromptRead = "<SOLUTION><GRID><BOTH><DIFGRID><RETURN>";
inline constexpr const char* kPromptWrite = "<SOLUTION><GRID><BOTH><RETURN>";
inline constexpr const char* kIllegal = "+++ ILLEGAL COMMAND IN IO +++";
inline constexpr const char* kDifgridWrite = "+++DIFGRID ALLOWED ONLY IN READ+++";
inline constexpr const char* kLayoutRead = "+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++";
inline constexpr const char* kIoError = "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++";
// The same where nothing is asked again (the answers stood on the command's line or came from a script).
inline constexpr const char* kIoErrorRead = "+++I/O ERROR OCCURRED: NOTHING READ; THE NEXT LINE RUNS AS A COMMAND+++";
inline constexpr const char* kIoErrorWrite = "+++I/O ERROR OCCURRED: NOTHING WRITTEN; THE NEXT LINE RUNS AS A COMMAND+++";
inline constexpr const char* kSubtractAbandoned = "SUBTRACTION OF GRIDFILES ABANDONED";
inline constexpr const char* kSolutionWritten = "SOLUTION FILE HAS BEEN WRITTEN";
inline constexpr const char* kSolutionRead = "SOLUTION FILE HAS BEEN READ";
inline constexpr const char* kBothWritten = "BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE";
inline constexpr const char* kBothRead = "BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE";
inline constexpr const char* kGridWritten = "GRIDFILE HAS BEEN WRITTEN";
inline constexpr const char* kGridRead = "GRIDFILE HAS BEEN READ";
inline constexpr const char* kLayoutWritten = "LAYOUT HAS BEEN WRITTEN TO FILE";
inline constexpr const char* kLayoutGridWritten = "LAYOUT AND GRID HAVE BEEN WRITTEN TO FILE";
inline constexpr const char* kSubtracted = "GRIDFILE HAS BEEN SUBTRACTED FROM CURRENT GRID";
inline constexpr const char* kRestored = "THE MODEL IN MEMORY BEFORE THE READ HAS BEEN RESTORED";
// A solution that is not finite has no heads: it is not written, and a file that holds one is not
// taken.
inline constexpr const char* kSaveNotFinite = "+++THE SOLUTION IS NOT FINITE: SOLUTION FILE NOT WRITTEN+++";
inline constexpr const char* kReadNotFinite = "+++THE SOLUTION IN THE FILE IS NOT FINITE; I/O ABORTED+++";
// A read whose model before it cannot be kept (the private file cannot be written) is not begun.
inline constexpr const char* kCannotKeep = "+++THE MODEL IN MEMORY CANNOT BE KEPT DURING A READ; FILE NOT READ+++";
inline constexpr const char* kCannotKeep2 = "+++THE MODEL IN MEMORY IS UNCHANGED+++";
// A pipe or a device cannot be read twice (a check, then the read from the reset).
inline constexpr const char* kNotRegular = "+++ONLY A REGULAR FILE CAN BE READ (NOT A PIPE OR A DEVICE); NOTHING READ+++";
// A file written before the origin record holds its positions as map coordinates in singles: read,
// they keep what a single holds there (the far-position lines between these two).
inline constexpr const char* kSingleFile = "+++THE FILE HAS NO MODEL ORIGIN: ITS POSITIONS ARE SINGLE PRECISION+++";
inline constexpr const char* kEnterAgain = "+++ENTER THE MODEL AGAIN TO HOLD THEM TO A CENTIMETRE+++";
}  // namespace io_msg

// [SECTION] Solution records
namespace {
// Status of a read whose records were whole but whose solution is not finite.
constexpr std::int32_t kNotFiniteStatus = -3;

struct SolutionFileStateData {
  // True while the IO menu holds the model in the scratch file: a failed read then leaves the rest
  // of the model (the families without records, the map, the trace settings) to be kept, and the
  // menu puts the kept families back.
  bool keepingModel = false;
  // True during the first of the two reads of a kept-model read: it checks the file; the set-up
  // that follows a read (the superblock series) is left to the second.
  bool checkingFile = false;
};
// Menu state; lives for the process; the IO menu sets and clears it around each kept-model read.
SolutionFileStateData SolutionFileState;
}  // namespace

void RestartIo(char& mode, std::int32_t& unit, std::int32_t& status) {
  using Family = void (*)(char&, std::int32_t&, std::int32_t&);
  static constexpr Family kFamilies[] = {AquiferRecords, AtardRecords,   PolygonRecords, SuperblockRecords,
                                         RefRecords,     PondRecords,    WellRecords,    LsRecords,
                                         ArelRecords,    BesselRecords,  DrootRecords,   DbRecords,
                                         CuRecords,      StringRecords,  VarelRecords,   WarelRecords,
                                         VardensIO};
  if (status == 0) {
    TimeControlData& t = TimeControl;
    BlkIo8a(&t.currentTime, 1, unit, mode, status);
    BlkIo8a(&t.headerTime, 1, unit, mode, status);
    BlkIoInt(&t.stepCount, 1, unit, mode, status);
    BlkIoInt(&t.currentStep, 1, unit, mode, status);
    BlkIo8a(&t.stepLength, 1, unit, mode, status);
    for (Family family : kFamilies) {
      if (status != 0) break;
      family(mode, unit, status);
    }
  }
  // A failed read leaves no half-loaded model; a failed write leaves the model alone.
  if (status != 0 && mode == kReadMode && !SolutionFileState.keepingModel) ClearModel();
  if (status == 0 && mode == kReadMode && !SolutionFileState.checkingFile) SbAfterRead();
}

// [SECTION] Model snapshot
namespace {

// The private unit that keeps the model during a read; 0 when none.
std::int32_t KeptModelUnit = 0;

// Writes the model (solution, window and origin records) to a private unit; true when it is
// complete. The unit stays open (KeptModelUnit) until DropKeptModel.
bool KeepModel() {
  std::int32_t status = 0;
  const std::int32_t unit = GetTempUnit(0, status);
  if (unit == 0 || status != 0) return false;
  std::int32_t ignored = 0;
  if (OpenPrivateUnit(unit, FileForm::kUnformatted) != 0) {
    FreeTempUnit(unit, 1, ignored);
    return false;
  }
  char mode = kWriteMode;
  std::int32_t u = unit;
  BlkFill(mode, u, status);
  if (status == 0) RestartIo(mode, u, status);
  if (status == 0) WindowRecords(mode, u, status);
  WriteOriginRecord(u, status, OriginRecord::kAlways);
  if (status == 0) BlkFlush(mode, u, status);
  if (status != 0) {
    FreeTempUnit(unit, 1, ignored);
    return false;
  }
  KeptModelUnit = unit;
  return true;
}

// The families whose records the solution file carries, back to a new model.
void ResetRecordedFamilies() {
  AqReset();
  AtReset();
  BnReset();
  SbReset();
  RfReset();
  GvReset();
  WlReset();
  LsReset();
  ArReset();
  DrReset();
  DbReset();
  CuReset();
  StringReset();
  BwReset();
  WaReset();
  MlReset();
  VdClear();
}

// Puts the kept model back (after a failed read), with what it was solved from (changed: the
// model was typed or changed after its last solve); when the private file cannot be read either,
// the model is cleared.
void RestoreModel(Lf changed) {
  ResetRecordedFamilies();
  std::int32_t status = KeptModelUnit == 0 ? kUnitNotOpen : RewindUnit(KeptModelUnit);
  char mode = kReadMode;
  std::int32_t u = KeptModelUnit;
  if (status == 0) BlkFill(mode, u, status);
  if (status == 0) RestartIo(mode, u, status);
  if (status == 0) WindowRecords(mode, u, status);
  const FileOriginData origin = ReadOriginRecord(u, status);
  std::int32_t ignored = 0;
  if (u != 0) BlkFlush(mode, u, ignored);
  if (status == 0) {
    TakeModelFileOrigin(origin);
    Say(2, io_msg::kRestored);
  } else {
    ClearModel();
  }
  MarkElementCounts(kTrue);
  // The strengths restored are the model's solution only when they were before the read.
  SolKeepChanged(status == 0 ? changed : kTrue);
}

// The solution records (S, B) or the layout records (L, P) and, after them, the window records
// (S, L) or the grid records (B, P).
void TransferFile(char answer, float* grid, std::int32_t& gridSide, char& mode, std::int32_t& unit,
                  std::int32_t& status) {
  BlkFill(mode, unit, status);
  if (status == 0) {
    if (answer == 'L' || answer == 'P') {
      LayoutIo(mode, unit, status);
    } else {
      RestartIo(mode, unit, status);
    }
  }
  if (status == 0) {
    if (answer == 'S' || answer == 'L') {
      WindowRecords(mode, unit, status);
    } else {
      GridRecords(grid, gridSide, mode, unit, status);
    }
  }
  if (mode == kReadMode) {
    const FileOriginData origin = ReadOriginRecord(unit, status);
    // A solution read starts from the reset: the file's origin is the model's, fixed or free.
    if (status == 0) TakeModelFileOrigin(origin);
  } else {
    WriteOriginRecord(unit, status, OriginRecord::kWithModel);
  }
  if (status == 0) BlkFlush(mode, unit, status);
}

// After a read: a model held at the fixed origin (0, 0) (a file without the origin record: no file
// of another model carries that origin) whose positions lie farther from it than a single holds to
// a centimetre says so, once for the model (a solve does not say it again).
void SayPositionsInSingle() {
  if (!ModelOrigin.fixed || !ModelOriginIsZero() || ModelOrigin.warned) return;
  const ModelPositionReach held = ModelPositionsHeld();
  if (held.reach <= kOriginHoldLimit) return;
  Say(3, io_msg::kSingleFile);
  WarnIfFarFromOrigin({held.reach, 0.0});
  Say(3, io_msg::kEnterAgain);
}

// The choice that the answer line's word 1 (beginning with first) makes: the letter of the choice
// word it begins (SOLUTION, GRID, BOTH, DIFGRID, LAYOUT, RETURN; P alone), or a blank when it begins
// none: "SOLV", "STOP" and "GIVE" are commands, not choices.
char ChoiceOf(char first) {
  static constexpr std::string_view kChoices[] = {"SOLUTION", "GRID", "BOTH", "DIFGRID", "LAYOUT", "RETURN", "P"};
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
  for (const std::string_view choice : kChoices)
    if (choice[0] == letter && Word1Begins(choice)) return letter;
  return ' ';
}

// Gives the private unit of the kept model back: its file goes with it.
void DropKeptModel() {
  if (KeptModelUnit == 0) return;
  std::int32_t ignored = 0;
  FreeTempUnit(KeptModelUnit, 1, ignored);
  KeptModelUnit = 0;
}

}  // namespace

// [SECTION] IO menu
void IoMenu(float* grid, std::int32_t& gridSide, char mode) {
  using namespace io_msg;
  const bool reading = mode == kReadMode;
  for (;;) {
    const bool onLine = LineAnswerWaits();
    // After a refusal the questions are asked again only of a user typing them: answers on the
    // command's line or from a script are not followed by more, and the script's next line is a command.
    const auto askAgain = [&] { return !onLine && !LineFromScript(); };
    if (!onLine) Say(2, reading ? kPromptRead : kPromptWrite);
    const char answer = ChoiceOf(AnswerChar());
    if (answer == 'R') return;
    if (answer == ' ') {
      // A script's line that is no choice is none of the question's: it runs as a command.
      if (!onLine && LineFromScript()) {
        SayAboutLine(readers_msg::kNoAnswer);
        ReadLineAgain();
        return;
      }
      Say(3, kIllegal);
      if (!askAgain()) {
        DropLineAnswers();
        return;
      }
      continue;
    }
    if (answer == 'D' && !reading) {
      Say(3, kDifgridWrite);
      return;
    }
    std::int32_t status = 0, ignored = 0;
    const std::int32_t unit = GetTempUnit(0, status);
    if (unit == 0 || status != 0) return;
    if (reading) {
      OPFILU(unit, 1, status, 3);
    } else {
      CRFILE(unit, 1, status, 4);
    }
    if (status != 0) {
      FreeTempUnit(unit, 1, ignored);
      return;
    }
    const std::string fileName = UnitFileName(unit);
    // A save to a device keeps nothing (CRFILE said so): it is never reported as written.
    const bool device = !reading && IsDeviceName(UnitFileName(unit));
    // A pipe or a device would make a read wait, or end the second pass: refused before anything.
    if (reading && answer != 'L' && answer != 'P' && !UnitIsRegularFile(unit)) {
      Say(3, kNotRegular);
      SayNothingTaken(fileName);
      FreeTempUnit(unit, 1, ignored);
      if (!askAgain()) return;
      continue;
    }
    if ((answer == 'L' || answer == 'P') && reading) {
      Say(3, kLayoutRead);
      FreeTempUnit(unit, 1, ignored);
      if (!askAgain()) return;
      continue;
    }

    char m = mode;
    std::int32_t u = unit;
    if (answer == 'D') {
      if (IsTrue(AutoClearPlot())) BeginPlot();
      SubtractGrid(grid, gridSide, u, status);
      FreeTempUnit(unit, 1, ignored);
      if (status != 0) {
        Say(3, kSubtractAbandoned);
        SayNothingTaken(fileName);
        return;
      }
      Say(2, kSubtracted);
      WriteGridRaster();
      EGRIDCHANGED();
      return;
    }

    const bool solution = answer == 'S' || answer == 'B';
    // A model restored after a refused read is the one whose last solve may have failed.
    const Lf unsolved = SolEndedWithoutSolution();
    const Lf changed = SolChangedSinceSolve();
    bool kept = false;
    if (solution && reading) {
      kept = KeepModel();
      if (!kept) {
        // Nothing is read: the model stays as it is.
        MessageLines(1).set(kCannotKeep);
        MessageLines(2).set(kCannotKeep2);
        TermIo(3, 2);
        FreeTempUnit(unit, 1, ignored);
        if (!askAgain()) return;
        continue;
      }
    }
    SolutionFileState.keepingModel = kept;
    if (!reading) SyncFromGui();
    if (solution && !reading && !SolutionIsFinite()) {
      // Nothing is written: an existing file of the name stays as it was. Another try would meet
      // the same solution, so the menu is left.
      Say(3, kSaveNotFinite);
      FreeTempUnit(unit, 2, ignored);
      return;
    }
    if (!reading && (answer == 'G' || answer == 'P' || answer == 'B') && GridValuesMissing()) {
      // No grid values of this model (a solution file read holds none): nothing is written.
      Say(3, grid_msg::kNoGridToWrite);
      FreeTempUnit(unit, 2, ignored);
      return;
    }
    if (!reading && (answer == 'G' || answer == 'P' || answer == 'B') && NonFiniteGridNodes(grid) > 0) {
      // A grid with values that are not finite is not saved either.
      Say(3, grid_msg::kNotFiniteNotWritten);
      FreeTempUnit(unit, 2, ignored);
      return;
    }
    if (answer == 'G') {
      GridFileRecords(grid, gridSide, m, u, status);
    } else {
      SolutionFileState.checkingFile = kept;
      TransferFile(answer, grid, gridSide, m, u, status);
      SolutionFileState.checkingFile = false;
      // The file read whole over the model held is read again from what the model reset leaves,
      // so that nothing of the held model (its tables, active layer, solver state, ranges) stays.
      if (kept && status == 0 && SolutionIsFinite()) {
        ClearModel(true);
        status = RewindUnit(unit);
        if (status == 0) TransferFile(answer, grid, gridSide, m, u, status);
      }
    }
    SolutionFileState.keepingModel = false;
    if (status == 0 && solution && reading && !SolutionIsFinite()) {
      Say(3, kReadNotFinite);
      status = kNotFiniteStatus;
    }
    if (status == 0 && !reading) {
      // The whole body is written: closing puts it in place of the file asked for.
      FreeTempUnit(unit, 1, status);
    } else {
      FreeTempUnit(unit, reading ? 1 : 2, ignored);
    }
    if (status != 0) {
      // A grid file refused for its size or kind has said so: that is no I/O error to try again.
      const bool reasonSaid = answer == 'G' && (status == kGridTooLargeStatus || status == kNotAGridStatus);
      const char* said = askAgain() ? kIoError : reading ? kIoErrorRead : kIoErrorWrite;
      if (!reasonSaid) SayFileError(said, reading ? 0 : status);
      if (reading) SayNothingTaken(fileName);
      if (solution && reading) {
        if (kept) RestoreModel(changed);
        if (kept && IsTrue(unsolved)) SolMarkSolve(false);
      }
      DropKeptModel();
      if (!askAgain()) return;
      continue;
    }
    DropKeptModel();
    if (device) return;
    // A model saved after a failed solve reads back as one: its heads are not the model's.
    if (solution && reading && NoSolutionRead()) SolMarkSolve(false);
    if (solution && reading) SolMarkRead();  // the strengths read are the file's solution
    if (solution && reading) DbSayZoneDoubletsRead();
    switch (answer) {
      case 'S':
        Say(2, reading ? kSolutionRead : kSolutionWritten);
        // The file holds the grid's description but no values: the model read has no grid values.
        if (reading) MarkGridValuesMissing();
        if (reading) SayPositionsInSingle();
        ShowProjectTitle(0);
        if (reading) MarkElementCounts(kTrue);
        break;
      case 'B':
        Say(2, reading ? kBothRead : kBothWritten);
        if (reading) {
          SayPositionsInSingle();
          WriteGridRaster();
          EGRIDCHANGED();
        }
        ShowProjectTitle(0);
        if (reading) MarkElementCounts(kTrue);
        break;
      case 'L':
      case 'P':
        Say(2, answer == 'L' ? kLayoutWritten : kLayoutGridWritten);
        ShowProjectTitle(0);
        break;
      default:  // 'G'
        Say(2, reading ? kGridRead : kGridWritten);
        if (reading) {
          WriteGridRaster();
          if (IsTrue(AutoClearPlot())) BeginPlot();
          EGRIDCHANGED();
        }
        ShowProjectTitle(0);
        break;
    }
    return;
  }
}

}  // namespace engine
