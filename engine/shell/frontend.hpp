// The engine's operations that reach the front end (console, progress, canvas, modes, numbers).
// Each forwards to one E... callback (engine/shell/callbacks.hpp) that the linked host defines.
//
// Truth values go to the front end as 1/0. Answers marked "truth value" come back as -1/0 (kTrue,
// kFalse); answers marked "unchanged" are the callback's integer as it is (1/0; test with IsTrue).
// Text goes as an I-string: "cut" texts are cut at the end of a collected text (the first blank
// followed by 10 more) into a buffer of 1000 codes.
//
// Index:
//   [SECTION] Console and command input
//   [SECTION] Progress and long work
//   [SECTION] Model synchronisation and notices
//   [SECTION] Canvas drawing
//   [SECTION] Modes, tools and dialogs
//   [SECTION] Numbers
//   [SECTION] Empty hooks and constants
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// Capacity of the I-string buffer of the forwarders that send text.
inline constexpr std::int32_t kIStringCapacity = 1000;
// Longest file name that SetaFileInMatchCmn accepts (the string parameter's length).
inline constexpr std::int32_t kFileNameLength = 256;

namespace frontend_msg {
inline constexpr const char* kReadLineLength1 = "ALINE length not consistent with ILINE in READGUIALINE:";
inline constexpr const char* kReadLineLength2 = " ILINE length = ";  // + I3
inline constexpr const char* kReadLineLength3 = " and ALINE length = ";
inline constexpr const char* kFileNameLength1 = "AFILE length is less than IFILE length in ";
inline constexpr const char* kFileNameLength2 = "SetaFileInMatchCmn: ";
inline constexpr const char* kFileNameLength3 = "AFILE length = ";  // + I3
inline constexpr const char* kFileNameLength4 = ", and IFILE length = ";
}  // namespace frontend_msg

// [SECTION] Console and command input
Lf ConsoleMode();  // unchanged: 1 while the front end drives the engine (no prompts or messages)
// Columns of a console line the front end hands over at most (the engine keeps 80 of them).
inline constexpr std::int32_t kHandedLineLength = 1024;
// The next command line from the front end, blank-padded to 80; length must be 80 on entry (else
// the fatal stop) and holds the line's length afterwards. cut tells that the line went on past
// column 80 with something other than blanks, tabs and carriage returns, which the line does not
// hold; textEnd then receives the last column that holds such a character (also past
// kHandedLineLength, as the front end tells it), else the line's length. number receives the line's
// number in the script the front end reads, 0 for a typed line.
void READGUIALINE(Text<80>& line, std::int32_t& length, bool& cut, std::int32_t& textEnd, std::int64_t& number);
void READGUIALINE(Text<80>& line, std::int32_t& length);
void ShowPrompt(std::string_view text);  // not cut
void WriteConsoleLine(const std::int32_t* codes, std::int32_t count);
void WriteConsoleError(const std::int32_t* codes, std::int32_t count);
void WriteConsoleChar(std::int32_t code);
void ClearConsole();
void CountError();
Lf GetViewState();  // unchanged: the view runs a stored command (error text is gathered)
// The "Error" popup with the text (cut).
void ShowErrorText(std::string_view text);
// Shows the text (cut) and ends the process with exit code 1.
[[noreturn]] void FatalStop(std::string_view text);
Lf ExitRequested();           // truth value
void StopRequest();
Lf StoredCommandRunning();    // truth value
Lf FileFromFrontEnd();        // truth value
void SendFilePath();
// The front end's file name into CommandLine.stringParameter, blank-padded. A name longer than
// the string parameter is refused: the error popup, the string parameter left as it was, false.
bool SetaFileInMatchCmn(const std::int32_t* codes, std::int32_t count);
void FontRetired();
void LogSizeRetired(std::int32_t size);
Lf UseBackslash();  // unchanged
Lf GuiBuild();      // always kTrue

// [SECTION] Progress and long work
void ShowCalculating();
void EndCalculating();
void YieldToGui();
void GuiRedraw();
void SolveHook();

// [SECTION] Model synchronisation and notices
void PushModel();
void SyncAtards();
void SyncVarels();
void SyncStrings();
void SyncDensity();
void SyncWarels();
void ModelCleared();
void LayerChanged();
void PutBoundingPolygon(const std::complex<double>* points, std::int32_t count, const std::int32_t* words,
                        std::int32_t wordCount, std::int32_t flag);
void GuiBoundingPolygon(std::complex<double>* points, std::int32_t& count, std::int32_t* words,
                        std::int32_t& wordCount, std::int32_t& flag);
Lf HasBoundingPolygon();  // unchanged
std::int32_t GetViewSetting();
Lf AutoDoublets();  // truth value
void SetAutoDoublets(Lf flag);
std::int32_t DoubletOrder();
void SetDoubletOrder(std::int32_t order);
std::int32_t DoubletOverspec();
void SetDoubletOverspec(std::int32_t factor);
// One line (cut, at most 256 characters reach the file) of the model file being written.
void WriteSaveLine(std::string_view text);

// [SECTION] Canvas drawing
// The canvas takes and gives map coordinates: in the plan frame these forwarders add the model
// origin to every point and window corner they send and take it off every point they receive; in
// a section view (from SetSectionMode(TRUE) to SetSectionMode(FALSE)) points pass as they are.
std::complex<double> ToCanvas(std::complex<double> point);
// The origin taken off without fixing it: a canvas point is a view (the canvas window, the cursor),
// which places a free origin that nothing placed (ToView), so that the model's fixing it later moves
// the view with it.
std::complex<double> FromCanvas(std::complex<double> point);
bool PlanFrame();
// While one lives, points pass to the canvas as section coordinates (a section drawn from a file);
// the front end's mode is not told.
class SectionFrameScope {
 public:
  SectionFrameScope();
  ~SectionFrameScope();
  SectionFrameScope(const SectionFrameScope&) = delete;
  SectionFrameScope& operator=(const SectionFrameScope&) = delete;

 private:
  bool saved_;
};
void SetPenColor(std::int32_t colour);
void GuiMoveTo(std::complex<double> point);
void GuiDrawTo(std::complex<double> point);
void DrawSymbol(std::complex<double> point, std::int32_t size, char symbol);
void DrawCircle(std::complex<float> point, float size);
void GetTextCaps(std::int32_t& a, std::int32_t& b);
float MarkerSize();
float FixedMarkerSize();
void BeginPlot();
void SetContourColor(std::int32_t code);
void ClearContourColor();
void SetTraceColor(std::int32_t code);
void ClearTraceColor();
void GuiClearTraceLines();
void SetMarkColor(std::int32_t code);
void ClearMarkColor();
void GuiClearMarks();
void GuiPlotOverlay(Lf flag);
void GuiTraceOverlay(Lf flag);
void SetCanvasWindow(float x1, float y1, float x2, float y2);
void ApplyCanvasWindow();
void GuiSavePlotWindow();
void GuiRestorePlotWindow();
void GuiSaveWindow();
void GuiRestoreWindow();
void SetCanvasOption(Lf flag);  // passed on unchanged
void DrawGroupHook(std::int32_t group);

// [SECTION] Modes, tools and dialogs
void SetSectionMode(Lf flag);
Lf InSectionMode();  // truth value
void GuiSectionInput(Lf flag);
void SetTraceMode(Lf flag);
Lf InTraceMode();    // truth value
Lf ConsoleFlag();    // truth value
Lf GuiHasCursor();   // truth value
void GuiCoordinate(std::complex<float>& point);
void CursorOff();
void GridDialogComputed(std::int32_t kind);
void GridDialogSetup(std::int32_t increments);
void KeyRedraw();
void KeyInputMode();
void KeyResultsMode();
void KeyLayerDialog();
void KeyConsole();
void KeyShortcuts();
void KeySTools();
void KeySdTools();
void KeyBasemap();
void KeyHideDialogs();
void KeyHideAll();

// [SECTION] Numbers
// Parses the whole text as one number: kTrue and the value, or kFalse and 0.0.
Lf ReadNumber(std::string_view text, double& value);
Lf SameReal(float a, float b);                                   // unchanged
Lf SameDble(double a, double b);                                 // unchanged
Lf SameComplex(std::complex<double> a, std::complex<double> b);  // unchanged

// [SECTION] Empty hooks and constants
void GuiOpenDevice();
void GuiDeviceSize(std::int32_t width, std::int32_t height);
void GuiDeviceOption(std::int32_t option);
void GuiCloseDevice();
void GuiSyncBefore();
void GuiSyncAfter();
void GuiRetiredDraw();
Lf ProgressQuery();  // always kFalse

}  // namespace engine
