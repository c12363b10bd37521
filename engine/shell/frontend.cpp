// The forwarders to the front end's callbacks: each converts its arguments and calls one callback.
#include "engine/shell/frontend.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/shell/callbacks.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

namespace {

// Characters of a command line from the front end.
constexpr std::int32_t kLineLength = 80;
// Characters of the messages of the length checks.
constexpr std::size_t kCheckMessageLength = 200;

// Text as an I-string of at most kIStringCapacity codes, cut at the end of a collected text.
struct IString {
  std::int32_t codes[kIStringCapacity];
  std::int32_t count = 0;

  explicit IString(std::string_view text) {
    count = kIStringCapacity;
    CONVERTASTRINGTOISTRING(text, codes, count, static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 0x7FFFFFFF)));
  }
};

constexpr std::int32_t Flag(Lf v) { return ToFrontEnd(v); }

// The canvas's frame as the engine last set it: false for the plan (points relative to the model
// origin, which the canvas callbacks add), true for a section view (distance along the section,
// exaggerated elevation: passed as they are). A setting for the process, changed only by
// SetSectionMode and, for its life, a SectionFrameScope.
bool SectionFrame = false;

}  // namespace

std::complex<double> ToCanvas(std::complex<double> point) { return SectionFrame ? point : FromModel(point); }
std::complex<double> FromCanvas(std::complex<double> point) { return SectionFrame ? point : ToView(point); }
bool PlanFrame() { return !SectionFrame; }
SectionFrameScope::SectionFrameScope() : saved_(SectionFrame) { SectionFrame = true; }
SectionFrameScope::~SectionFrameScope() { SectionFrame = saved_; }

// [SECTION] Console and command input
Lf ConsoleMode() {
  std::int32_t mode = 0;
  ECONSOLEMODE(mode);
  return mode;
}

void READGUIALINE(Text<80>& line, std::int32_t& length, bool& cut, std::int32_t& textEnd, std::int64_t& number) {
  if (length != kLineLength) {
    const std::string text = std::string(frontend_msg::kReadLineLength1) + frontend_msg::kReadLineLength2 +
                             FmtI(length, 3) + frontend_msg::kReadLineLength3;
    FatalStop(std::string_view(text).substr(0, kCheckMessageLength));
  }
  // The columns past 80 are asked for too, so that text there is seen (and where it ends).
  static thread_local std::int32_t codes[kHandedLineLength];
  std::int32_t count = kHandedLineLength;
  EGETCOMMAND(codes, count);
  count = std::clamp<std::int32_t>(count, 0, kHandedLineLength);
  textEnd = count;
  const auto blank = [](std::int32_t code) { return code == ' ' || code == '\r' || code == '\t'; };
  while (textEnd > kLineLength && blank(codes[textEnd - 1])) --textEnd;
  std::int64_t placeEnd = 0;
  number = 0;
  ECOMMANDPLACE(number, placeEnd);
  number = std::max<std::int64_t>(number, 0);
  // A line longer than the codes handed ends where the front end says.
  if (textEnd >= kHandedLineLength && placeEnd > textEnd)
    textEnd = static_cast<std::int32_t>(std::min<std::int64_t>(placeEnd, std::numeric_limits<std::int32_t>::max()));
  cut = textEnd > kLineLength;
  count = std::min(count, kLineLength);
  line.blank();
  IStringToText(codes, line.c, count);
  length = count;
}

void READGUIALINE(Text<80>& line, std::int32_t& length) {
  bool cut = false;
  std::int32_t textEnd = 0;
  std::int64_t number = 0;
  READGUIALINE(line, length, cut, textEnd, number);
}

void ShowPrompt(std::string_view text) {
  std::vector<std::int32_t> codes(text.size());
  const auto count = static_cast<std::int32_t>(text.size());
  TextToIString(text, codes.data(), count);
  ESHOWPROMPT(codes.data(), count);
}

void WriteConsoleLine(const std::int32_t* codes, std::int32_t count) { EWRITELINE(codes, count); }
void WriteConsoleError(const std::int32_t* codes, std::int32_t count) { EWRITEERRORLINE(codes, count); }
void WriteConsoleChar(std::int32_t code) { EWRITECHAR(code); }
void ClearConsole() { ECLEARCONSOLE(); }
void CountError() { ECOUNTERROR(); }
Lf GetViewState() { return EGETVIEWSTATE(); }

void ShowErrorText(std::string_view text) {
  const IString s(text);
  EERRORMESSAGE(s.codes, s.count);
}

void FatalStop(std::string_view text) {
  const IString s(text);
  EERRORSTOP(s.codes, s.count);
}

Lf ExitRequested() { return FromFrontEnd(EEXITREQUESTED()); }
void StopRequest() { ESTOP(); }
Lf StoredCommandRunning() { return FromFrontEnd(ESTOREDCOMMANDRUNNING()); }
Lf FileFromFrontEnd() { return FromFrontEnd(EFILEFROMFRONTEND()); }
void SendFilePath() { ESENDFILEPATH(); }

bool SetaFileInMatchCmn(const std::int32_t* codes, std::int32_t count) {
  if (count > kFileNameLength) {
    // A name the string parameter cannot hold fails this file operation; the program goes on.
    const std::string text = Joined({frontend_msg::kFileNameLength1, frontend_msg::kFileNameLength2,
                                     frontend_msg::kFileNameLength3, FmtI(count, 3), frontend_msg::kFileNameLength4});
    ShowErrorText(std::string_view(text).substr(0, kCheckMessageLength));
    return false;
  }
  CommandLine.stringParameter.blank();
  if (count > 0) IStringToText(codes, CommandLine.stringParameter.c, count);
  return true;
}

void FontRetired() { EFONTRETIRED(); }
void LogSizeRetired(std::int32_t size) { ELOGSIZERETIRED(size); }

Lf UseBackslash() {
  std::int32_t flag = 0;
  EUSEBACKSLASH(flag);
  return flag;
}

Lf GuiBuild() { return kTrue; }

// [SECTION] Progress and long work
void ShowCalculating() { ECALCULATING(); }
void EndCalculating() { EENDCALCULATING(); }
void YieldToGui() { EYIELDTONOTIFIER(); }
void GuiRedraw() { EREDRAW(); }
void SolveHook() {}

// [SECTION] Model synchronisation and notices
void PushModel() { EPUSHMODEL(); }
void SyncAtards() { ESYNCATARDS(); }
void SyncVarels() { ESYNCVARELS(); }
void SyncStrings() { ESYNCSTRINGS(); }
void SyncDensity() { ESYNCDENSITY(); }
void SyncWarels() { ESYNCWARELS(); }
void ModelCleared() { EMODELCLEARED(); }
void LayerChanged() { ELAYERCHANGED(); }

void PutBoundingPolygon(const std::complex<double>* points, std::int32_t count, const std::int32_t* words,
                        std::int32_t wordCount, std::int32_t flag) {
  EPUTBOUNDINGPOLYGON(points, count, words, wordCount, flag);
}

void GuiBoundingPolygon(std::complex<double>* points, std::int32_t& count, std::int32_t* words,
                        std::int32_t& wordCount, std::int32_t& flag) {
  EGETBOUNDINGPOLYGON(points, count, words, wordCount, flag);
}

Lf HasBoundingPolygon() { return EHASBOUNDINGPOLYGON(); }
std::int32_t GetViewSetting() { return EGETVIEWSETTING(); }
Lf AutoDoublets() { return FromFrontEnd(EGETAUTODOUBLETS()); }
void SetAutoDoublets(Lf flag) { ESETAUTODOUBLETS(Flag(flag)); }
std::int32_t DoubletOrder() { return EGETDOUBLETORDER(); }
void SetDoubletOrder(std::int32_t order) { ESETDOUBLETORDER(order); }
std::int32_t DoubletOverspec() { return EGETDOUBLETOVERSPEC(); }
void SetDoubletOverspec(std::int32_t factor) { ESETDOUBLETOVERSPEC(factor); }

void WriteSaveLine(std::string_view text) {
  IString s(text);
  EWRITESAVELINE(s.codes, s.count);
}

// [SECTION] Canvas drawing
void SetPenColor(std::int32_t colour) { ESETPENCOLOR(colour); }
void GuiMoveTo(std::complex<double> point) { EMOVETO(ToCanvas(point)); }
void GuiDrawTo(std::complex<double> point) { EDRAWTO(ToCanvas(point)); }
void DrawSymbol(std::complex<double> point, std::int32_t size, char symbol) {
  EDRAWSYMBOL(ToCanvas(point), size, symbol);
}
void DrawCircle(std::complex<float> point, float size) {
  const double radius = size;
  EDRAWCIRCLE(ToCanvas(std::complex<double>(point.real(), point.imag())), radius);
}
void GetTextCaps(std::int32_t& a, std::int32_t& b) { EGETTEXTCAPS(a, b); }
float MarkerSize() { return EGETMARKERSIZE(); }
float FixedMarkerSize() { return EGETFIXEDMARKERSIZE(); }
void BeginPlot() { EBEGINPLOT(); }
void SetContourColor(std::int32_t code) { ESETCONTOURCOLOR(code); }
void ClearContourColor() { ECLEARCONTOURCOLOR(); }
void SetTraceColor(std::int32_t code) { ESETTRACECOLOR(code); }
void ClearTraceColor() { ECLEARTRACECOLOR(); }
void GuiClearTraceLines() { ECLEARTRACELINES(); }
void SetMarkColor(std::int32_t code) { ESETMARKCOLOR(code); }
void ClearMarkColor() { ECLEARMARKCOLOR(); }
void GuiClearMarks() { ECLEARMARKS(); }
void GuiPlotOverlay(Lf flag) { ESETPLOTOVERLAY(Flag(flag)); }
void GuiTraceOverlay(Lf flag) { ESETTRACEOVERLAY(Flag(flag)); }
void SetCanvasWindow(float x1, float y1, float x2, float y2) {
  const std::complex<double> a = ToCanvas({x1, y1});
  const std::complex<double> b = ToCanvas({x2, y2});
  ESETCANVASWINDOW(a.real(), a.imag(), b.real(), b.imag());
}
void ApplyCanvasWindow() { EAPPLYCANVASWINDOW(); }
void GuiSavePlotWindow() { ESAVEPLOTWINDOW(); }
void GuiRestorePlotWindow() { ERESTOREPLOTWINDOW(); }
void GuiSaveWindow() { ESAVECANVASWINDOW(); }
void GuiRestoreWindow() { ERESTORECANVASWINDOW(); }
void SetCanvasOption(Lf flag) { ESETCANVASOPTION(flag); }
void DrawGroupHook(std::int32_t group) { ENOOPARRAYS(group); }

// [SECTION] Modes, tools and dialogs
void SetSectionMode(Lf flag) {
  SectionFrame = IsTrue(flag);
  ESETSECTIONMODE(Flag(flag));
}
Lf InSectionMode() { return FromFrontEnd(EGETSECTIONMODE()); }
void GuiSectionInput(Lf flag) { ESETSECTIONINPUT(Flag(flag)); }
void SetTraceMode(Lf flag) { ESETTRACEMODE(Flag(flag)); }
Lf InTraceMode() { return FromFrontEnd(EGETTRACEMODE()); }
Lf ConsoleFlag() { return FromFrontEnd(ECONSOLEFLAG()); }
Lf GuiHasCursor() { return FromFrontEnd(EHASCURSOR()); }

void GuiCoordinate(std::complex<float>& point) {
  double x = 0.0;
  double y = 0.0;
  EGETCOORDINATE(x, y);
  const std::complex<double> held = FromCanvas({x, y});
  point = {static_cast<float>(held.real()), static_cast<float>(held.imag())};
}

void CursorOff() { ECURSOROFF(); }
void GridDialogComputed(std::int32_t kind) { ESETGRIDTYPE(kind); }
void GridDialogSetup(std::int32_t increments) { ESTOREGRID(increments); }
void KeyRedraw() { EREDRAWSCREEN(); }
void KeyInputMode() { EINPUTMODE(); }
void KeyResultsMode() { ERESULTSMODE(); }
void KeyLayerDialog() { ETOGGLELAYERDIALOG(); }
void KeyConsole() { ETOGGLECONSOLE(); }
void KeyShortcuts() { ETOGGLESHORTCUTS(); }
void KeySTools() { ETOGGLESTOOLS(); }
void KeySdTools() { ETOGGLESDTOOLS(); }
void KeyBasemap() { ETOGGLEBASEMAP(); }
void KeyHideDialogs() { EHIDEDIALOGS(); }
void KeyHideAll() { EHIDEALLDIALOGS(); }

// [SECTION] Numbers
Lf ReadNumber(std::string_view text, double& value) {
  value = 0.0;
  // The whole text goes over, however long: a number is never read from a part of it.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return kFalse;
  const auto count = static_cast<std::int32_t>(text.size());
  std::int32_t shortCodes[kLineLength];
  std::vector<std::int32_t> longCodes;
  std::int32_t* codes = shortCodes;
  if (count > kLineLength) {
    longCodes.resize(text.size());
    codes = longCodes.data();
  }
  TextToIString(text, codes, count);
  double v = 0.0;
  if (FromFrontEnd(EREADNUMBER(codes, count, v)) == kTrue) {
    value = v;
    return kTrue;
  }
  value = 0.0;
  return kFalse;
}

Lf SameReal(float a, float b) { return ESAMEREAL(a, b); }
Lf SameDble(double a, double b) { return ESAMEDOUBLE(a, b); }
Lf SameComplex(std::complex<double> a, std::complex<double> b) {
  // Values apart by more than a ten-trillionth of the larger never print alike in 16 digits: told
  // apart here without printing them.
  auto apart = [](double x, double y) { return std::abs(x - y) > 1e-13 * std::max(std::abs(x), std::abs(y)); };
  if (apart(a.real(), b.real()) || apart(a.imag(), b.imag())) return kFalse;
  return ESAMECOMPLEX(a, b);
}

// [SECTION] Empty hooks and constants
void GuiOpenDevice() {}
void GuiDeviceSize(std::int32_t, std::int32_t) {}
void GuiDeviceOption(std::int32_t) {}
void GuiCloseDevice() {}
void GuiSyncBefore() {}
void GuiSyncAfter() {}
void GuiRetiredDraw() { ENOOPDRAW(); }
Lf ProgressQuery() { return kFalse; }

}  // namespace engine
