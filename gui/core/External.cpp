// The engine's callbacks as the window implements them, grouped as callbacks.hpp groups them.
//
// Index:
//   [SECTION] Targets and helpers
//   [SECTION] Console text and prompts
//   [SECTION] Modes and tools
//   [SECTION] Drawing on the canvas
//   [SECTION] Progress and yielding
//   [SECTION] Keeping the model in step
//   [SECTION] Bounding polygon and doublet settings
//   [SECTION] Comparing values as printed
//   [SECTION] Key words
//   [SECTION] Fatal stop
#include "gui/core/External.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/shell/callbacks.hpp"
#include "gui/core/Assert.hpp"
#include "gui/core/CanvasSink.hpp"
#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/ModelLists.hpp"
#include "gui/core/NurvaConsole.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/core/UiSink.hpp"

namespace aem {

// [SECTION] Targets and helpers
namespace {

// The targets the program set, and defaults that do nothing for those it did not. Live for the
// process; ResetExternal gives them as at its start.
struct ExternalData {
  ExternalTargets targets;
  UiSink defaultView;
  CanvasSink defaultCanvas;
  ModelLists defaultModel;
  ProgressBrackets progress;
  bool yieldWarned = false;
  ExternalSettings settings;
};
ExternalData& External() {
  static ExternalData data;
  return data;
}

NurvaConsole& Console() {
  NurvaConsole* console = External().targets.console;
  AEM_ASSERT(console != nullptr);
  return *console;
}
UiSink& View() {
  ExternalData& e = External();
  return e.targets.view != nullptr ? *e.targets.view : e.defaultView;
}
CanvasSink& Canvas() {
  ExternalData& e = External();
  return e.targets.canvas != nullptr ? *e.targets.canvas : e.defaultCanvas;
}
ModelLists& Model() {
  ExternalData& e = External();
  return e.targets.model != nullptr ? *e.targets.model : e.defaultModel;
}
bool SetupDone() { return View().SetupDone(); }
// One call to the call log: those of the console's engine runs, as the headless host logs them (not
// the calls of the window's own accessor calls, such as its grid increments at set-up).
template <typename... Args>
void LogRunCall(std::string_view name, const Args&... args) {
  const NurvaConsole* console = External().targets.console;
  if (console != nullptr && console->InEngineRun()) LogCall(name, args...);
}

// The console's transcript; without a console (a test of single callbacks) one that writes nothing.
ConsoleTranscript& Transcript() {
  static ConsoleTranscript none;
  NurvaConsole* console = External().targets.console;
  return console != nullptr ? console->Transcript() : none;
}

void ErrorPopup(const std::string& text) { View().ShowMessage(text, console_msg::kErrorTitle, false, true); }

// A change of a doublet setting marks the aquifer category (ignored while the engine runs).
void MarkDoubletSettingChanged() {
  if (Values_c* values = External().targets.values) values->MarkChanged(kChangeAquifers);
}

}  // namespace

ExternalSettings& ExternalSettingsOf() { return External().settings; }

void SetExternalTargets(const ExternalTargets& targets) { External().targets = targets; }
void ResetExternal() {
  ExternalData& e = External();
  e.targets = ExternalTargets{};
  e.defaultModel.ModelCleared();
  e.progress = ProgressBrackets{};
  e.yieldWarned = false;
  e.settings = ExternalSettings{};
}
const ProgressBrackets& CurrentProgressBrackets() { return External().progress; }

// [SECTION] Fatal stop
void DumpModelAndStop(const std::string& message) {
  PrintFatalMessage(Transcript(), message);
  UiSink& view = View();
  if (!view.Hidden() || view.TestDumpModel()) {
    view.ShowMessage(message + "\n\nStopping program.", console_msg::kErrorTitle, true, true);
  }
  view.SetExitCode(1);
  if (NurvaConsole* console = External().targets.console) console->SetEntry(NurvaEntry::Return);
  view.RequestExit();
  view.OnAssertion();
  // The report goes through the assertion path; whatever its handler does, the process ends here
  // with exit code 1 (nothing up the engine's stack may catch and carry on).
  try {
    AssertionFailed("Called DumpModelAndStop", "eDumpModelAndStop", "External", __LINE__);
  } catch (...) {
  }
  std::fflush(stdout);
  std::fflush(stderr);
  ENGcloseconsoleunits();  // _Exit runs no exit handlers
  std::_Exit(1);
}

}  // namespace aem

using aem::Canvas;
using aem::Console;
using aem::Model;
using aem::View;

extern "C" {

// [SECTION] Console text and prompts
void EGETCOMMAND(std::int32_t* codes, std::int32_t& count) {
  aem::HandLineToEngine(Console().PullAndPrepareCommand(), codes, count);
}

void ECOMMANDPLACE(std::int64_t& number, std::int64_t& textEnd) {
  const aem::LinePlace place = Console().HandedPlace();
  number = place.number;
  textEnd = place.textEnd;
}

void EWRITELINE(const std::int32_t* codes, const std::int32_t& count) {
  Console().AddOutputLine(aem::ConsoleText(codes, count));
}

void EWRITEERRORLINE(const std::int32_t* codes, const std::int32_t& count) {
  Console().AddErrorLine(aem::ConsoleText(codes, count));
}

void EWRITECHAR(const std::int32_t& code) {
  const char ch = code == 13 ? '\n' : static_cast<char>(code & 0xFF);
  Console().AddOutputChar(ch);
}

void ESHOWPROMPT(const std::int32_t* codes, const std::int32_t& count) {
  Console().SetPrompt(aem::ConsoleText(codes, count));
}

void ECLEARCONSOLE() { aem::LogRunCall("ECLEARCONSOLE"); Console().ClearHistory(); }
void ECOUNTERROR() { Console().CountError(); }
void ECONSOLEMODE(std::int32_t& mode) { mode = Console().Entry() != aem::NurvaEntry::User ? 1 : 0; }

void EPRINTTEXT(const std::int32_t* codes, const std::int32_t& count) {
  aem::PrintToStdout(aem::Transcript(), aem::ConsoleText(codes, count));
}

void EERRORMESSAGE(const std::int32_t* codes, const std::int32_t& count) {
  const std::string text = aem::ConsoleText(codes, count);
  if (aem::SetupDone()) aem::ErrorPopup(text);
}
void EFONTRETIRED() { aem::ErrorPopup("The command <FONT> is no longer supported"); }
void ELOGSIZERETIRED(const std::int32_t&) { aem::ErrorPopup("It is no longer necessary to set the text log size."); }
void ENOOPTEXT(const std::int32_t* codes, const std::int32_t& count) { (void)aem::ConsoleText(codes, count); }
void ENOOPTEXT2(const std::int32_t* codes, const std::int32_t& count) { (void)aem::ConsoleText(codes, count); }

std::int32_t EREADNUMBER(const std::int32_t* codes, const std::int32_t& count, double& value) {
  if (aem::ReadNumberText(aem::ConsoleText(codes, count), value)) return 1;
  value = 0.0;
  return 0;
}

void EUSEBACKSLASH(std::int32_t& flag) { flag = 0; }
void ESENDFILEPATH() { Console().SendFilePathToEngine(); }
std::int32_t EFILEFROMFRONTEND() { return Console().LoadingFile() ? 1 : 0; }
std::int32_t ESTOREDCOMMANDRUNNING() { return View().CalculatingShown() ? 1 : 0; }
std::int32_t EGETVIEWSTATE() { return View().RunningStoredCommand() ? 1 : 0; }
std::int32_t EEXITREQUESTED() { return View().ExitRequested() ? 1 : 0; }

void EWRITESAVELINE(const std::int32_t* codes, std::int32_t& count) {
  Model().WriteSaveLine(aem::SaveLineText(codes, count));
}

// [SECTION] Modes and tools
void ESETLEGACYMODE(const std::int32_t& flag) { Console().SetLegacyMode(flag != 0); }
std::int32_t EGETLEGACYMODE() { return Console().LegacyMode() ? 1 : 0; }
void ESETSECTIONMODE(const std::int32_t& flag) {
  aem::LogRunCall("ESETSECTIONMODE", flag);
  Console().SetSectionMode(flag != 0);
}
std::int32_t EGETSECTIONMODE() { return Console().SectionMode() ? 1 : 0; }
void ESETSECTIONINPUT(const std::int32_t& flag) {
  aem::LogRunCall("ESETSECTIONINPUT", flag);
  Console().SetSectionInput(flag != 0);
}
std::int32_t EGETSECTIONINPUT() { return Console().SectionInput() ? 1 : 0; }
void ESETTRACEMODE(const std::int32_t& flag) { aem::LogRunCall("ESETTRACEMODE", flag); Console().SetTraceMode(flag != 0); }
std::int32_t EGETTRACEMODE() { return Console().InTrace() ? 1 : 0; }
std::int32_t ECONSOLEFLAG() { return 0; }
std::int32_t EISRESULTSMODE() { return View().IsResultsMode() ? 1 : 0; }
std::int32_t EHASCURSOR() { return View().HasCursor() ? 1 : 0; }
void ECURSOROFF() { aem::LogRunCall("ECURSOROFF"); View().CursorOff(); }
void EGETCOORDINATE(double& x, double& y) { View().GetCoordinate(x, y); }
std::int32_t EGETVIEWSETTING() { return 0; }

void ESTOP() {
  aem::LogRunCall("ESTOP");
  Console().SetEntry(aem::NurvaEntry::Return);
  View().RequestExit();
}

// [SECTION] Drawing on the canvas
void EBEGINPLOT() { aem::LogRunCall("EBEGINPLOT"); Canvas().BeginPlot(); }
void EMOVETO(const std::complex<double>& p) { aem::LogRunCall("EMOVETO", p); Canvas().MoveTo(p); }
void EDRAWTO(const std::complex<double>& p) { aem::LogRunCall("EDRAWTO", p); Canvas().DrawTo(p); }
void ESETPENCOLOR(const std::int32_t& colour) { aem::LogRunCall("ESETPENCOLOR", colour); Canvas().SetPenColor(colour); }

std::int32_t ESETCONTOURCOLOR(const std::int32_t& code) {
  aem::LogRunCall("ESETCONTOURCOLOR", code);
  const std::int32_t level = aem::CanvasColorIndex(code);
  Canvas().Route(aem::CanvasRoute::kContours, level);
  return level;
}
std::int32_t ESETTRACECOLOR(const std::int32_t& code) {
  aem::LogRunCall("ESETTRACECOLOR", code);
  const std::int32_t level = aem::CanvasColorIndex(code);
  Canvas().Route(aem::CanvasRoute::kTraces, level);
  return level;
}
std::int32_t ESETMARKCOLOR(const std::int32_t& code) {
  aem::LogRunCall("ESETMARKCOLOR", code);
  const std::int32_t level = aem::CanvasColorIndex(code);
  Canvas().Route(aem::CanvasRoute::kMarks, level);
  return level;
}
void ECLEARCONTOURCOLOR() { aem::LogRunCall("ECLEARCONTOURCOLOR"); Canvas().StopRouting(aem::CanvasRoute::kContours); }
void ECLEARTRACECOLOR() { aem::LogRunCall("ECLEARTRACECOLOR"); Canvas().StopRouting(aem::CanvasRoute::kTraces); }
void ECLEARMARKCOLOR() { aem::LogRunCall("ECLEARMARKCOLOR"); Canvas().StopRouting(aem::CanvasRoute::kMarks); }
void ECLEARTRACELINES() { aem::LogRunCall("ECLEARTRACELINES"); Canvas().ClearTraceLines(); }
void ECLEARMARKS() { aem::LogRunCall("ECLEARMARKS"); Canvas().ClearMarks(); }
void ESETPLOTOVERLAY(const std::int32_t& flag) {
  aem::LogRunCall("ESETPLOTOVERLAY", flag);
  Canvas().SetPlotOverlay(flag != 0);
}
void ESETTRACEOVERLAY(const std::int32_t& flag) {
  aem::LogRunCall("ESETTRACEOVERLAY", flag);
  Canvas().SetTraceOverlay(flag != 0);
}
std::int32_t EGETPLOTOVERLAY() { return Canvas().PlotOverlay() ? 1 : 0; }

void EDRAWCIRCLE(const std::complex<double>& p, const double& size) {
  aem::LogRunCall("EDRAWCIRCLE", p, size);
  Canvas().DrawMarker(aem::MarkerShape::kCircle, p, size);
}

void EDRAWSYMBOL(const std::complex<double>& p, const std::int32_t& size, const char& symbol) {
  aem::LogRunCall("EDRAWSYMBOL", p, size, symbol);
  // Half the size, truncated; a circle always has size 5 (pixels).
  const double h = static_cast<double>(static_cast<std::int32_t>(size * 0.5));
  switch (symbol) {
    case 'O':
    case 'o': Canvas().DrawMarker(aem::MarkerShape::kCircleMarker, p, 5.0); break;
    case '+': Canvas().DrawMarker(aem::MarkerShape::kPlus, p, h); break;
    case 'x':
    case '*': Canvas().DrawMarker(aem::MarkerShape::kStar, p, h); break;
    case '#': Canvas().DrawMarker(aem::MarkerShape::kSquare, p, h); break;
    case 'T': Canvas().DrawMarker(aem::MarkerShape::kTriangle, p, h); break;
    case 'Q': Canvas().DrawMarker(aem::MarkerShape::kQ, p, h); break;
    default: break;
  }
}

// Seven pixels in world units.
float EGETMARKERSIZE() { return static_cast<float>(7.0 * Canvas().UnitsPerPixel()); }
float EGETFIXEDMARKERSIZE() { return 0.0f; }
std::int32_t EGETTEXTCAPS(std::int32_t& a, std::int32_t& b) {
  a = 1;
  b = 1;
  return 1;
}
void ETOPIXELS(const std::int32_t& x, const std::int32_t& y, std::int32_t& px, std::int32_t& py) {
  Canvas().ToPixels(x, y, px, py);
}
void ESETCANVASWINDOW(const double& x1, const double& y1, const double& x2, const double& y2) {
  aem::LogRunCall("ESETCANVASWINDOW", x1, y1, x2, y2);
  Canvas().SetWindowByEngine(x1, y1, x2, y2);
}
void EAPPLYCANVASWINDOW() { aem::LogRunCall("EAPPLYCANVASWINDOW"); Canvas().ApplyWindowToEngine(); }
void ESAVEPLOTWINDOW() { aem::LogRunCall("ESAVEPLOTWINDOW"); Canvas().SaveWindow(1); }
void ERESTOREPLOTWINDOW() { aem::LogRunCall("ERESTOREPLOTWINDOW"); Canvas().RestoreWindow(1); }
void ESAVECANVASWINDOW() { aem::LogRunCall("ESAVECANVASWINDOW"); Canvas().SaveWindow(2); }
void ERESTORECANVASWINDOW() { aem::LogRunCall("ERESTORECANVASWINDOW"); Canvas().RestoreWindow(2); }
void EREDRAW() { aem::LogRunCall("EREDRAW"); View().MarkViewUpdating(); }
void ESETCANVASOPTION(const std::int32_t& flag) { aem::LogRunCall("ESETCANVASOPTION", flag); }
void ENOOPDRAW() {}
void ENOOPARRAYS(const std::int32_t&) {}
void ENOOP() {}

// [SECTION] Progress and yielding
void ECALCULATING() {
  aem::LogRunCall("ECALCULATING");
  if (!aem::SetupDone()) return;
  if (++aem::External().progress.depth == 1) View().ShowProcessDialog(aem::console_msg::kCalculating);
}

void EENDCALCULATING() {
  aem::LogRunCall("EENDCALCULATING");
  if (!aem::SetupDone()) return;
  int& depth = aem::External().progress.depth;
  if (depth == 0) return;  // no bracket open
  if (--depth == 0) View().HideProcessDialog();
}

void EYIELDTONOTIFIER() {
  if (!aem::SetupDone()) return;
  aem::ExternalData& e = aem::External();
  if (e.progress.depth == 0 && View().EngineInitialised()) {
    ++e.progress.yieldsOutside;
    if (!e.yieldWarned) {
      std::fprintf(stderr, "Warning: the engine yielded outside a calculation\n");
      std::fflush(stderr);
      e.yieldWarned = true;
    }
  }
  View().PumpEventsAndDraw();
}

// [SECTION] Keeping the model in step
void ESYNCALL() {
  aem::LogRunCall("ESYNCALL");
  if (aem::SetupDone()) Model().SyncAll();
}
void ESYNCAQUIFERS() {
  aem::LogRunCall("ESYNCAQUIFERS");
  if (aem::SetupDone()) Model().SyncAquifers();
}
void ESYNCATARDS() {
  aem::LogRunCall("ESYNCATARDS");
  if (aem::SetupDone()) Model().SyncAtards();
}
void ESYNCVARELS() {
  aem::LogRunCall("ESYNCVARELS");
  if (aem::SetupDone()) Model().SyncVarels();
}
void ESYNCSTRINGS() {
  aem::LogRunCall("ESYNCSTRINGS");
  if (aem::SetupDone()) Model().SyncStrings();
}
void ESYNCDENSITY() {
  aem::LogRunCall("ESYNCDENSITY");
  if (aem::SetupDone()) Model().SyncDensity();
}
void ESYNCWARELS() {
  aem::LogRunCall("ESYNCWARELS");
  if (aem::SetupDone()) Model().SyncWarels();
}
void ESYNCWELLS() {
  aem::LogRunCall("ESYNCWELLS");
  if (aem::SetupDone()) Model().SyncWells();
}
void EPUSHMODEL() {
  aem::LogRunCall("EPUSHMODEL");
  if (aem::SetupDone()) Model().PushModel();
}
void EMODELCLEARED() {
  aem::LogRunCall("EMODELCLEARED");
  if (!aem::SetupDone()) return;
  View().ResetPlots();
  Model().ModelCleared();
}
void ELAYERCHANGED() {
  aem::LogRunCall("ELAYERCHANGED");
  if (aem::SetupDone()) View().OnLayerChanged();
}
void EMAINMENUENTERED() {
  aem::LogRunCall("EMAINMENUENTERED");
  if (aem::SetupDone()) View().MainMenuEntered();
}
void EGRIDCHANGED() {
  aem::LogRunCall("EGRIDCHANGED");
  if (aem::SetupDone()) View().SetGridChanged();
}
void ECONTOURSPLOTTED(const std::int32_t& useDefault, const std::int32_t& count, const float& first, const float& step,
                      const float& last) {
  aem::LogRunCall("ECONTOURSPLOTTED", useDefault, count, first, step, last);
  if (aem::SetupDone()) View().ContoursPlotted(useDefault != 0, count, first, step, last);
}
void ESTOREGRID(const std::int32_t& increments) {
  aem::LogRunCall("ESTOREGRID", increments);
  if (aem::SetupDone()) View().StoreGrid(increments);
}
void ESETGRIDTYPE(const std::int32_t& kind) {
  aem::LogRunCall("ESETGRIDTYPE", kind);
  if (aem::SetupDone()) View().SetGridType(kind);
}

// [SECTION] Bounding polygon and doublet settings
std::int32_t EHASBOUNDINGPOLYGON() { return Model().Bounding().present ? 1 : 0; }
void EPUTBOUNDINGPOLYGON(const std::complex<double>* points, const std::int32_t& count, const std::int32_t* words,
                         const std::int32_t& wordCount, const std::int32_t& flag) {
  aem::LogRunCall("EPUTBOUNDINGPOLYGON", count, wordCount, flag);
  Model().Bounding().Replace(points, count, words, wordCount, flag);
}
void EGETBOUNDINGPOLYGON(std::complex<double>* points, std::int32_t& count, std::int32_t* words,
                         std::int32_t& wordCount, std::int32_t& flag) {
  const aem::BoundingPolygon& b = Model().Bounding();
  std::copy(b.points.begin(), b.points.end(), points);
  std::copy(b.words.begin(), b.words.end(), words);
  count = static_cast<std::int32_t>(b.points.size());
  wordCount = static_cast<std::int32_t>(b.words.size());
  flag = b.flag;
}

void ESETAUTODOUBLETS(const std::int32_t& flag) {
  const bool on = flag != 0;
  if (on == aem::ExternalSettingsOf().autoGenerateDoublets) return;
  aem::ExternalSettingsOf().autoGenerateDoublets = on;
  aem::MarkDoubletSettingChanged();
}
std::int32_t EGETAUTODOUBLETS() { return aem::ExternalSettingsOf().autoGenerateDoublets ? 1 : 0; }
void ESETDOUBLETORDER(const std::int32_t& order) {
  if (order == aem::ExternalSettingsOf().doubletOrder) return;
  aem::ExternalSettingsOf().doubletOrder = order;
  aem::MarkDoubletSettingChanged();
}
std::int32_t EGETDOUBLETORDER() { return aem::ExternalSettingsOf().doubletOrder; }
void ESETDOUBLETOVERSPEC(const std::int32_t& factor) {
  if (factor == aem::ExternalSettingsOf().doubletOverspec) return;
  aem::ExternalSettingsOf().doubletOverspec = factor;
  aem::MarkDoubletSettingChanged();
}
std::int32_t EGETDOUBLETOVERSPEC() { return aem::ExternalSettingsOf().doubletOverspec; }

// [SECTION] Comparing values as printed
std::int32_t ESAMEREAL(const float& a, const float& b) { return aem::SameRealPrinted(a, b) ? 1 : 0; }
std::int32_t ESAMEDOUBLE(const double& a, const double& b) { return aem::SameDoublePrinted(a, b) ? 1 : 0; }
std::int32_t ESAMECOMPLEX(const std::complex<double>& a, const std::complex<double>& b) {
  return aem::SameComplexPrinted(a, b) ? 1 : 0;
}

// [SECTION] Key words
void EINPUTMODE() { aem::LogRunCall("EINPUTMODE"); View().ToggleInputMode(); }
void ERESULTSMODE() { aem::LogRunCall("ERESULTSMODE"); View().ToggleResultsMode(); }
void ETOGGLELAYERDIALOG() {
  aem::LogRunCall("ETOGGLELAYERDIALOG");
  aem::ToggleFlag(aem::ExternalSettingsOf().showLayerDialog);
}
void ETOGGLECONSOLE() { aem::LogRunCall("ETOGGLECONSOLE"); View().ToggleConsole(); }
void ETOGGLESHORTCUTS() { aem::LogRunCall("ETOGGLESHORTCUTS"); View().ToggleShortcuts(); }
void ETOGGLESTOOLS() { aem::LogRunCall("ETOGGLESTOOLS"); View().ToggleDemoWindow(); }
void ETOGGLEBASEMAP() { aem::LogRunCall("ETOGGLEBASEMAP"); View().ToggleBasemap(); }
void ETOGGLESDTOOLS() { aem::LogRunCall("ETOGGLESDTOOLS"); View().ToggleMainMenuBar(); }
void EREDRAWSCREEN() { aem::LogRunCall("EREDRAWSCREEN"); View().DrawFrames(2); }
void EHIDEDIALOGS() { aem::LogRunCall("EHIDEDIALOGS"); View().HideDialogs(); }
void EHIDEALLDIALOGS() { aem::LogRunCall("EHIDEALLDIALOGS"); View().HideAllDialogs(); }

// [SECTION] Fatal stop
void EERRORSTOP(const std::int32_t* codes, const std::int32_t& count) {
  aem::DumpModelAndStop(aem::ConsoleText(codes, count));
}

}  // extern "C"
