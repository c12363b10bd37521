// The headless host's callbacks: every E... function that the engine may call.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/shell/callbacks.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/units.hpp"
#include "host/host.hpp"

namespace host {

// The engine calls back into these C-linkage functions, and they work on one HostState that Host()
// creates on first use. Console text goes from integer codes through AddLine, or through the open
// character line, to the transcript and, while record is set, to lists in memory. Input goes the
// other way: EGETCOMMAND hands over what NextLine picks, a script line, an empty line or the
// return word, depending on entry. Many drawing and synchronising callbacks only log themselves
// through Call. A character line left open has to be ended by EndCharLine before other console
// text is written.
HostState& Host() {
  static HostState state;
  return state;
}

// Assigns into the same static object, so references already taken from Host() stay valid while
// the fields go back to their defaults.
void ResetHost() { Host() = HostState{}; }

namespace {

std::string FromIString(const std::int32_t* codes, std::int32_t count) { return aem::ConsoleText(codes, count); }

// A call of the call log, recorded and written to the protocol's call log file.
template <typename... Args>
void Call(std::string_view name, const Args&... args) {
  HostState& h = Host();
  const std::string line = aem::CallLine(name, args...);
  // Only the copy in memory depends on record; the line goes to WriteCallLine either way.
  if (h.record) h.calls.push_back(line);
  aem::WriteCallLine(line);
}

// The transcript goes to standard output when the host prints.
aem::ConsoleTranscript& Transcript() {
  HostState& h = Host();
  // The file is chosen again at each use, so a change of printToStdout takes effect with the next
  // output.
  h.transcript.SetFile(h.printToStdout ? stdout : nullptr);
  return h.transcript;
}

// Standard output closed by its reader (a pipe into "head"): the run ends as a filter's does,
// quietly, by the signal, its console files removed first.
[[noreturn]] void EndAsFilter() {
  // Has to come before the raise: the signal's default action ends the process without running
  // exit handlers or destructors.
  engine::CloseRunFiles();
  // With SIGPIPE ignored or handled, the raise would not end the process, so the default action is
  // restored first.
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
  // Reached only if the raise returns, for example with the signal blocked. 128 plus the signal
  // number is the status a shell reports for a process that a signal ended, 141 where SIGPIPE is
  // 13.
  std::_Exit(128 + SIGPIPE);
}

// The two destinations are independent: shown decides about the transcript, record about the
// console list. A hidden line is still recorded, with shown false.
void AddLine(LineKind kind, std::string text, bool shown) {
  HostState& h = Host();
  // Ends a pending character line first, so that its text stands before this line in both the
  // transcript and the console list.
  EndCharLine();
  if (shown) {
    Transcript().Line(text);
    CheckTranscript();
  }
  // The text is moved away here, so the transcript must have been written before this point.
  if (h.record) h.console.push_back({kind, std::move(text), shown});
}

// Standard error gets the text without trailing spaces, while popups keeps it whole: "Bad value  "
// prints as "Error: Bad value". The list grows even when record is off.
void Popup(std::string text) {
  HostState& h = Host();
  if (h.printPopupsToStderr) {
    std::string_view shown(text);
    while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
    // The trimmed view has no terminator at its new end, so a string is built from it for the %s.
    std::fprintf(stderr, "Error: %s\n", std::string(shown).c_str());
  }
  h.popups.push_back(std::move(text));
}

// The next line for the engine's console reader.
std::string NextLine() {
  HostState& h = Host();
  // Cleared before any branch, so a return word or the empty line of a stored command does not
  // carry the place of an earlier script line.
  h.handedPlace = {};
  // A read during initialisation turns into a return at once, so no script line is used up before
  // the engine is ready.
  if (h.entry == Entry::kUser && h.initialising) {
    h.entry = Entry::kReturn;
    h.returnWords = 0;
  }
  if (h.entry != Entry::kUser) {
    // Counted before the comparison: exactly kMaxReturnWords words are handed out in one climb,
    // and the read after that ends the process. This stops an engine that never returns from
    // looping for ever.
    if (++h.returnWords > aem::kMaxReturnWords) HostFailure("the engine keeps reading after it was asked to return");
    return std::string(aem::kReturnWord);
  }
  // Queued lines are still served first. With none left, this read gives an empty line and the
  // next one, now in kReturn, gives the first return word.
  if (h.queued.empty() && h.runningStoredCommand) {
    // A stored command does not wait for typed input: an empty line, then the climb out.
    h.entry = Entry::kReturn;
    h.returnWords = 0;
    return std::string();
  }
  std::string line;
  // The two failure cases need no break, because HostFailure ends the process.
  switch (h.TakeLine(line)) {
    case aem::ScriptInput::Next::kReadError: HostFailure("cannot read the script");
    case aem::ScriptInput::Next::kTooManyStops: HostFailure("the engine keeps reading after the end of the input");
    default:
      h.handedPlace = h.place;
      // A typed line has no script line number, so 0 is reported for it; textEnd is kept.
      if (h.inputTyped) h.handedPlace.number = 0;
      return line;
  }
}

}  // namespace

void CheckTranscript() {
  // Saved before anything else can overwrite errno, so this function has to be called directly
  // after the write it checks.
  const int error = errno;
  HostState& h = Host();
  // The stream's error flag stays set after a failure, so the test of transcriptError is what
  // limits the message to the first one.
  if (!h.printToStdout || h.transcriptError != 0 || std::ferror(stdout) == 0) return;
  if (error == EPIPE) EndAsFilter();
  // EIO stands in when errno is 0, which keeps transcriptError non-zero and so marks the failure
  // as already reported.
  h.transcriptError = error != 0 ? error : EIO;
  std::fprintf(stderr, "nurva-headless: cannot write the transcript to standard output: %s\n",
               std::strerror(h.transcriptError));
  std::fflush(stderr);
}

// Does nothing when no line is open, so writers can call it unconditionally. The buffer is emptied
// whether or not the line is recorded, so the next character starts a fresh line.
void EndCharLine() {
  HostState& h = Host();
  if (!h.charLineOpen) return;
  h.charLineOpen = false;
  Transcript().EndCharLine();
  CheckTranscript();
  if (h.record) h.console.push_back({LineKind::kOutput, h.charLine, true});
  h.charLine.clear();
}

// Ends the run with exit code 2, which tells a host failure from the engine's own fatal stop with
// code 1. A pending character line is finished first so that its text is not lost.
void HostFailure(std::string_view text) {
  EndCharLine();
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "nurva-headless: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  std::exit(2);
}

}  // namespace host

using host::Host;
using host::HostState;

extern "C" {

// [SECTION] Console text and prompts
void EGETCOMMAND(std::int32_t* codes, std::int32_t& count) {
  aem::HandLineToEngine(host::NextLine(), codes, count);
  // Counts each line handed over, return words and empty lines included.
  ++Host().linesHandedOut;
}

// Describes the line of the latest EGETCOMMAND; the next read replaces it.
void ECOMMANDPLACE(std::int64_t& number, std::int64_t& textEnd) {
  number = Host().handedPlace.number;
  textEnd = Host().handedPlace.textEnd;
}

void EWRITELINE(const std::int32_t* codes, const std::int32_t& count) {
  // Output written while the engine is climbing out is kept off the transcript but still recorded.
  // Error lines are shown in either state.
  host::AddLine(host::LineKind::kOutput, host::FromIString(codes, count), Host().entry == host::Entry::kUser);
}

void EWRITEERRORLINE(const std::int32_t* codes, const std::int32_t& count) {
  std::string text = host::FromIString(codes, count);
  // Stored as a copy, since the next statement moves the text away.
  if (Host().record) Host().errorLines.push_back(text);
  host::AddLine(host::LineKind::kError, std::move(text), true);
}

void EWRITECHAR(const std::int32_t& code) {
  HostState& h = Host();
  // Code 13, a carriage return, ends the line and has no effect when none is open. The codes 65,
  // 66, 13 give one line "AB".
  if (code == 13) {
    host::EndCharLine();
    return;
  }
  h.charLineOpen = true;
  // Only the low eight bits count: 321 is 0x141 and becomes 0x41, "A".
  const char ch = static_cast<char>(code & 0xFF);
  h.charLine.push_back(ch);
  host::Transcript().Char(ch);
  host::CheckTranscript();
}

void ESHOWPROMPT(const std::int32_t* codes, const std::int32_t& count) {
  HostState& h = Host();
  h.prompt = host::FromIString(codes, count);
  // The current prompt is replaced in every case; the history grows only while recording. Neither
  // reaches the transcript.
  if (h.record) h.prompts.push_back(h.prompt);
}

void ECLEARCONSOLE() {
  HostState& h = Host();
  // Only the console and error lists are emptied; errorCount and the printed, popup and prompt
  // lists stay as they are.
  h.console.clear();
  h.errorLines.clear();
  host::Call("ECLEARCONSOLE");
}

void ECOUNTERROR() { ++Host().errorCount; }

void ECONSOLEMODE(std::int32_t& mode) {
  const HostState& h = Host();
  // An override of 0 or more wins. With a negative one the mode is 0 while user lines are read and
  // 1 while the engine is being made to return.
  mode = h.consoleModeOverride >= 0 ? h.consoleModeOverride : (h.entry == host::Entry::kUser ? 0 : 1);
}

void EPRINTTEXT(const std::int32_t* codes, const std::int32_t& count) {
  HostState& h = Host();
  const std::string text = host::FromIString(codes, count);
  host::EndCharLine();
  if (h.printToStdout) {
    aem::PrintToStdout(host::Transcript(), text);
    host::CheckTranscript();
  }
  if (h.record) h.printed.push_back(text);
}

void EERRORMESSAGE(const std::int32_t* codes, const std::int32_t& count) { host::Popup(host::FromIString(codes, count)); }
void EFONTRETIRED() { host::Popup("The command <FONT> is no longer supported"); }
void ELOGSIZERETIRED(const std::int32_t&) { host::Popup("It is no longer necessary to set the text log size."); }
void ENOOPTEXT(const std::int32_t*, const std::int32_t&) {}
void ENOOPTEXT2(const std::int32_t*, const std::int32_t&) {}

std::int32_t EREADNUMBER(const std::int32_t* codes, const std::int32_t& count, double& value) {
  if (aem::ReadNumberText(host::FromIString(codes, count), value)) return 1;
  // A refused text gives a defined 0.0, so the return value alone tells it from a text that reads
  // as zero.
  value = 0.0;
  return 0;
}

void EUSEBACKSLASH(std::int32_t& flag) { flag = 0; }

void ESENDFILEPATH() {
  const std::string& path = Host().loadFilePath;
  std::vector<std::int32_t> codes(path.size());
  // Through unsigned char a byte above 127 stays positive where char is signed: 0xC3 is passed as
  // 195, not -61.
  for (std::size_t i = 0; i < path.size(); ++i) codes[i] = static_cast<unsigned char>(path[i]);
  engine::SetaFileInMatchCmn(codes.data(), static_cast<std::int32_t>(codes.size()));
}

std::int32_t EFILEFROMFRONTEND() { return Host().loadingFile ? 1 : 0; }
// Loading a file counts as a stored command here, but not in EGETVIEWSTATE.
std::int32_t ESTOREDCOMMANDRUNNING() { return Host().runningStoredCommand || Host().loadingFile ? 1 : 0; }
std::int32_t EGETVIEWSTATE() { return Host().runningStoredCommand ? 1 : 0; }
std::int32_t EEXITREQUESTED() { return Host().exitRequested ? 1 : 0; }

void EWRITESAVELINE(const std::int32_t* codes, std::int32_t& count) {
  std::string line = aem::SaveLineText(codes, count);
  if (Host().record) Host().saveLines.push_back(std::move(line));
}

// [SECTION] Modes and tools
void ESETLEGACYMODE(const std::int32_t& flag) { Host().legacyMode = flag != 0; }
std::int32_t EGETLEGACYMODE() { return Host().legacyMode ? 1 : 0; }
void ESETSECTIONMODE(const std::int32_t& flag) {
  Host().sectionMode = flag != 0;
  host::Call("ESETSECTIONMODE", flag);
}
std::int32_t EGETSECTIONMODE() { return Host().sectionMode ? 1 : 0; }
void ESETSECTIONINPUT(const std::int32_t& flag) {
  Host().sectionInput = flag != 0;
  host::Call("ESETSECTIONINPUT", flag);
}
std::int32_t EGETSECTIONINPUT() { return Host().sectionInput ? 1 : 0; }
void ESETTRACEMODE(const std::int32_t& flag) {
  Host().traceMode = flag != 0;
  host::Call("ESETTRACEMODE", flag);
}
std::int32_t EGETTRACEMODE() { return Host().traceMode ? 1 : 0; }
std::int32_t ECONSOLEFLAG() { return 0; }
std::int32_t EISRESULTSMODE() { return Host().resultsMode ? 1 : 0; }
std::int32_t EHASCURSOR() { return Host().hasCursor ? 1 : 0; }
void ECURSOROFF() {
  Host().hasCursor = false;
  host::Call("ECURSOROFF");
}
void EGETCOORDINATE(double& x, double& y) {
  x = Host().cursorX;
  y = Host().cursorY;
}
std::int32_t EGETVIEWSETTING() { return Host().viewSetting; }

// Does not end the process. It switches entry to kReturn, so the following reads give return words
// until the engine has climbed out by itself.
void ESTOP() {
  HostState& h = Host();
  h.exitRequested = true;
  h.entry = host::Entry::kReturn;
  // Restarting the count gives this climb the full allowance of kMaxReturnWords.
  h.returnWords = 0;
  host::Call("ESTOP");
}

// [SECTION] Drawing on the canvas
void EBEGINPLOT() { host::Call("EBEGINPLOT"); }
void EMOVETO(const std::complex<double>& p) { host::Call("EMOVETO", p); }
void EDRAWTO(const std::complex<double>& p) { host::Call("EDRAWTO", p); }
void ESETPENCOLOR(const std::int32_t& colour) { host::Call("ESETPENCOLOR", colour); }
std::int32_t ESETCONTOURCOLOR(const std::int32_t& code) {
  host::Call("ESETCONTOURCOLOR", code);
  // The engine still needs the colour index as an answer, although the host draws nothing.
  return aem::CanvasColorIndex(code);
}
std::int32_t ESETTRACECOLOR(const std::int32_t& code) {
  host::Call("ESETTRACECOLOR", code);
  return aem::CanvasColorIndex(code);
}
std::int32_t ESETMARKCOLOR(const std::int32_t& code) {
  host::Call("ESETMARKCOLOR", code);
  return aem::CanvasColorIndex(code);
}
void ECLEARCONTOURCOLOR() { host::Call("ECLEARCONTOURCOLOR"); }
void ECLEARTRACECOLOR() { host::Call("ECLEARTRACECOLOR"); }
void ECLEARMARKCOLOR() { host::Call("ECLEARMARKCOLOR"); }
void ECLEARTRACELINES() { host::Call("ECLEARTRACELINES"); }
void ECLEARMARKS() { host::Call("ECLEARMARKS"); }
void ESETPLOTOVERLAY(const std::int32_t& flag) {
  Host().plotOverlay = flag != 0;
  host::Call("ESETPLOTOVERLAY", flag);
}
void ESETTRACEOVERLAY(const std::int32_t& flag) {
  Host().traceOverlay = flag != 0;
  host::Call("ESETTRACEOVERLAY", flag);
}
std::int32_t EGETPLOTOVERLAY() { return Host().plotOverlay ? 1 : 0; }
void EDRAWCIRCLE(const std::complex<double>& p, const double& size) {
  host::Call("EDRAWCIRCLE", p, size);
}
void EDRAWSYMBOL(const std::complex<double>& p, const std::int32_t& size, const char& symbol) {
  host::Call("EDRAWSYMBOL", p, size, symbol);
}
// Scales with unitsPerPixel: at 0.5 units per pixel the result is 3.5.
float EGETMARKERSIZE() { return 7.0f * Host().unitsPerPixel; }
float EGETFIXEDMARKERSIZE() { return 0.0f; }
std::int32_t EGETTEXTCAPS(std::int32_t& a, std::int32_t& b) {
  a = 1;
  b = 1;
  return 1;
}
void ETOPIXELS(const std::int32_t& x, const std::int32_t& y, std::int32_t& px, std::int32_t& py) {
  px = x;
  py = y;
}
void ESETCANVASWINDOW(const double& x1, const double& y1, const double& x2, const double& y2) {
  host::Call("ESETCANVASWINDOW", x1, y1, x2, y2);
}
void EAPPLYCANVASWINDOW() { host::Call("EAPPLYCANVASWINDOW"); }
void ESAVEPLOTWINDOW() { host::Call("ESAVEPLOTWINDOW"); }
void ERESTOREPLOTWINDOW() { host::Call("ERESTOREPLOTWINDOW"); }
void ESAVECANVASWINDOW() { host::Call("ESAVECANVASWINDOW"); }
void ERESTORECANVASWINDOW() { host::Call("ERESTORECANVASWINDOW"); }
void EREDRAW() { host::Call("EREDRAW"); }
void ESETCANVASOPTION(const std::int32_t& flag) { host::Call("ESETCANVASOPTION", flag); }
void ENOOPDRAW() {}
void ENOOPARRAYS(const std::int32_t&) {}
void ENOOP() {}

// [SECTION] Progress and yielding
void ECALCULATING() {
  // A flag, not a counter: the first EENDCALCULATING clears it, however many ECALCULATING calls
  // came before.
  Host().processDialogShown = true;
  host::Call("ECALCULATING");
}
void EENDCALCULATING() {
  Host().processDialogShown = false;
  host::Call("EENDCALCULATING");
}
void EYIELDTONOTIFIER() {
  HostState& h = Host();
  ++h.yields;
  // Yields are counted in every case, but the strict check starts only once the engine is
  // initialised, so yields during start-up pass without the dialog.
  if (h.strictYield && h.engineInitialised && !h.processDialogShown)
    host::HostFailure("EYIELDTONOTIFIER outside ECALCULATING ... EENDCALCULATING");
}

// [SECTION] Keeping the model in step
void ESYNCALL() { host::Call("ESYNCALL"); }
void ESYNCAQUIFERS() { host::Call("ESYNCAQUIFERS"); }
void ESYNCATARDS() { host::Call("ESYNCATARDS"); }
void ESYNCVARELS() { host::Call("ESYNCVARELS"); }
void ESYNCSTRINGS() { host::Call("ESYNCSTRINGS"); }
void ESYNCDENSITY() { host::Call("ESYNCDENSITY"); }
void ESYNCWARELS() { host::Call("ESYNCWARELS"); }
void ESYNCWELLS() { host::Call("ESYNCWELLS"); }
void EPUSHMODEL() { host::Call("EPUSHMODEL"); }
void EMODELCLEARED() {
  HostState& h = Host();
  // The flag and the stored data are dropped together, so a later EGETBOUNDINGPOLYGON reports both
  // counts as 0. The doublet settings are kept.
  h.hasBoundingPolygon = false;
  h.boundingPoints.clear();
  h.boundingWords.clear();
  h.boundingFlag = 0;
  host::Call("EMODELCLEARED");
}
void ELAYERCHANGED() { host::Call("ELAYERCHANGED"); }
void EMAINMENUENTERED() { host::Call("EMAINMENUENTERED"); }
void EGRIDCHANGED() { host::Call("EGRIDCHANGED"); }
void ECONTOURSPLOTTED(const std::int32_t& useDefault, const std::int32_t& count, const float& first, const float& step,
                      const float& last) {
  host::Call("ECONTOURSPLOTTED", useDefault, count, first, step, last);
}
void ESTOREGRID(const std::int32_t& increments) { host::Call("ESTOREGRID", increments); }
void ESETGRIDTYPE(const std::int32_t& kind) { host::Call("ESETGRIDTYPE", kind); }

// [SECTION] Bounding polygon and doublet settings
std::int32_t EHASBOUNDINGPOLYGON() { return Host().hasBoundingPolygon ? 1 : 0; }
void EPUTBOUNDINGPOLYGON(const std::complex<double>* points, const std::int32_t& count, const std::int32_t* words,
                         const std::int32_t& wordCount, const std::int32_t& flag) {
  HostState& h = Host();
  // A negative count is taken as 0; otherwise the range would end before it begins. The call log
  // below still shows the count as passed.
  h.boundingPoints.assign(points, points + std::max(count, 0));
  h.boundingWords.assign(words, words + std::max(wordCount, 0));
  h.boundingFlag = flag;
  h.hasBoundingPolygon = true;
  host::Call("EPUTBOUNDINGPOLYGON", count, wordCount, flag);
}
// Both counts are outputs only. The caller's arrays must have room for as many points and words as
// the last EPUTBOUNDINGPOLYGON stored.
void EGETBOUNDINGPOLYGON(std::complex<double>* points, std::int32_t& count, std::int32_t* words,
                         std::int32_t& wordCount, std::int32_t& flag) {
  const HostState& h = Host();
  std::copy(h.boundingPoints.begin(), h.boundingPoints.end(), points);
  std::copy(h.boundingWords.begin(), h.boundingWords.end(), words);
  count = static_cast<std::int32_t>(h.boundingPoints.size());
  wordCount = static_cast<std::int32_t>(h.boundingWords.size());
  flag = h.boundingFlag;
}
void ESETAUTODOUBLETS(const std::int32_t& flag) { Host().autoDoublets = flag != 0; }
std::int32_t EGETAUTODOUBLETS() { return Host().autoDoublets ? 1 : 0; }
void ESETDOUBLETORDER(const std::int32_t& order) { Host().doubletOrder = order; }
std::int32_t EGETDOUBLETORDER() { return Host().doubletOrder; }
void ESETDOUBLETOVERSPEC(const std::int32_t& factor) { Host().doubletOverspec = factor; }
std::int32_t EGETDOUBLETOVERSPEC() { return Host().doubletOverspec; }

// [SECTION] Comparing values as printed
std::int32_t ESAMEREAL(const float& a, const float& b) { return aem::SameRealPrinted(a, b) ? 1 : 0; }
std::int32_t ESAMEDOUBLE(const double& a, const double& b) { return aem::SameDoublePrinted(a, b) ? 1 : 0; }
std::int32_t ESAMECOMPLEX(const std::complex<double>& a, const std::complex<double>& b) {
  return aem::SameComplexPrinted(a, b) ? 1 : 0;
}

// [SECTION] Key words
void EINPUTMODE() {
  Host().resultsMode = false;
  host::Call("EINPUTMODE");
}
void ERESULTSMODE() {
  Host().resultsMode = true;
  host::Call("ERESULTSMODE");
}
void ETOGGLELAYERDIALOG() { host::Call("ETOGGLELAYERDIALOG"); }
void ETOGGLECONSOLE() { host::Call("ETOGGLECONSOLE"); }
void ETOGGLESHORTCUTS() { host::Call("ETOGGLESHORTCUTS"); }
void ETOGGLESTOOLS() { host::Call("ETOGGLESTOOLS"); }
void ETOGGLEBASEMAP() { host::Call("ETOGGLEBASEMAP"); }
void ETOGGLESDTOOLS() { host::Call("ETOGGLESDTOOLS"); }
void EREDRAWSCREEN() { host::Call("EREDRAWSCREEN"); }
void EHIDEDIALOGS() { host::Call("EHIDEDIALOGS"); }
void EHIDEALLDIALOGS() { host::Call("EHIDEALLDIALOGS"); }

// [SECTION] Fatal stop: the message on standard output, exit code 1.
void EERRORSTOP(const std::int32_t* codes, const std::int32_t& count) {
  // Ends a half-written character line so that the fatal message does not run on from it.
  host::EndCharLine();
  aem::PrintFatalMessage(host::Transcript(), host::FromIString(codes, count));
  std::exit(1);
}

}  // extern "C"
