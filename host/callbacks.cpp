// The headless host's callbacks: every E... function that the engine may call.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/shell/callbacks.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/numtext.hpp"
#include "host/host.hpp"

namespace host {

HostState& Host() {
  static HostState state;
  return state;
}

namespace {

std::string FromIString(const std::int32_t* codes, std::int32_t count) {
  std::string s;
  for (std::int32_t i = 0; i < count; ++i) s.push_back(static_cast<char>(codes[i] & 0xFF));
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void Call(const std::string& text) {
  HostState& h = Host();
  if (h.record) h.calls.push_back(text);
  if (h.callLog != nullptr) {
    std::fprintf(h.callLog, "%s\n", text.c_str());
    std::fflush(h.callLog);
  }
}

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void AddLine(LineKind kind, std::string text, bool shown) {
  HostState& h = Host();
  EndCharLine();
  if (shown && h.printToStdout) Print(TrimRight(text));
  if (h.record) h.console.push_back({kind, std::move(text), shown});
}

void Popup(std::string text) {
  HostState& h = Host();
  if (h.printPopupsToStderr) std::fprintf(stderr, "Error: %s\n", std::string(TrimRight(text)).c_str());
  h.popups.push_back(std::move(text));
}

// The next line for the engine's console reader.
std::string NextLine() {
  HostState& h = Host();
  if (h.entry != Entry::kUser) {
    if (++h.returnWords > kMaxReturnWords) HostFailure("the engine keeps reading after it was asked to return");
    return "ret";
  }
  if (!h.queued.empty()) {
    std::string line = CutScriptLine(h.queued.front());
    h.queued.pop_front();
    return line;
  }
  if (h.runningStoredCommand) {
    // A stored command does not wait for typed input: an empty line, then the climb out.
    h.entry = Entry::kReturn;
    h.returnWords = 0;
    return std::string();
  }
  if (h.input != nullptr && !h.inputExhausted) {
    std::string line;
    if (ReadScriptLine(h.input, line)) return line;
  }
  h.inputExhausted = true;
  if (++h.stopAnswers > kMaxStopAnswers) HostFailure("the engine keeps reading after the end of the input");
  return "stop";
}

// Draw level of an engine colour code: 1..7 give 3..9, -2 gives 0, -1 gives 1, others 2.
std::int32_t CanvasColorIndex(std::int32_t code) {
  if (code >= 1 && code <= 7) return code + 2;
  if (code == -2) return 0;
  if (code == -1) return 1;
  return 2;
}

bool SamePrinted(double a, double b, int digits) {
  char sa[64], sb[64];
  std::snprintf(sa, sizeof sa, "%.*e", digits, a);
  std::snprintf(sb, sizeof sb, "%.*e", digits, b);
  return std::string_view(sa) == std::string_view(sb);
}

}  // namespace

void EndCharLine() {
  HostState& h = Host();
  if (!h.charLineOpen) return;
  h.charLineOpen = false;
  if (h.printToStdout) {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (h.record) h.console.push_back({LineKind::kOutput, h.charLine, true});
  h.charLine.clear();
}

void HostFailure(std::string_view text) {
  EndCharLine();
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
  const std::string line = host::NextLine();
  const std::int32_t n = std::min<std::int32_t>(std::max(count, 0), static_cast<std::int32_t>(line.size()));
  for (std::int32_t i = 0; i < n; ++i) codes[i] = static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
  count = n;
  ++Host().linesHandedOut;
}

void EWRITELINE(const std::int32_t* codes, const std::int32_t& count) {
  host::AddLine(host::LineKind::kOutput, host::FromIString(codes, count), Host().entry == host::Entry::kUser);
}

void EWRITEERRORLINE(const std::int32_t* codes, const std::int32_t& count) {
  std::string text = host::FromIString(codes, count);
  if (Host().record) Host().errorLines.push_back(text);
  host::AddLine(host::LineKind::kError, std::move(text), true);
}

void EWRITECHAR(const std::int32_t& code) {
  HostState& h = Host();
  if (code == 13) {
    host::EndCharLine();
    return;
  }
  h.charLineOpen = true;
  const char ch = static_cast<char>(code & 0xFF);
  h.charLine.push_back(ch);
  if (h.printToStdout) {
    std::fputc(ch, stdout);
    std::fflush(stdout);
  }
}

void ESHOWPROMPT(const std::int32_t* codes, const std::int32_t& count) {
  HostState& h = Host();
  h.prompt = host::FromIString(codes, count);
  if (h.record) h.prompts.push_back(h.prompt);
}

void ECLEARCONSOLE() {
  HostState& h = Host();
  h.console.clear();
  h.errorLines.clear();
  host::Call("ECLEARCONSOLE");
}

void ECOUNTERROR() { ++Host().errorCount; }

void ECONSOLEMODE(std::int32_t& mode) {
  const HostState& h = Host();
  mode = h.consoleModeOverride >= 0 ? h.consoleModeOverride : (h.entry == host::Entry::kUser ? 0 : 1);
}

void EPRINTTEXT(const std::int32_t* codes, const std::int32_t& count) {
  HostState& h = Host();
  const std::string text = host::FromIString(codes, count);
  host::EndCharLine();
  if (h.printToStdout) host::Print(text);
  if (h.record) h.printed.push_back(text);
}

void EERRORMESSAGE(const std::int32_t* codes, const std::int32_t& count) { host::Popup(host::FromIString(codes, count)); }
void EFONTRETIRED() { host::Popup("The command <FONT> is no longer supported"); }
void ELOGSIZERETIRED(const std::int32_t&) { host::Popup("It is no longer necessary to set the text log size."); }
void ENOOPTEXT(const std::int32_t*, const std::int32_t&) {}
void ENOOPTEXT2(const std::int32_t*, const std::int32_t&) {}

std::int32_t EREADNUMBER(const std::int32_t* codes, const std::int32_t& count, double& value) {
  if (engine::ParseNumber(host::FromIString(codes, count), value)) return 1;
  value = 0.0;
  return 0;
}

void EUSEBACKSLASH(std::int32_t& flag) { flag = 0; }

void ESENDFILEPATH() {
  const std::string& path = Host().loadFilePath;
  std::vector<std::int32_t> codes(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) codes[i] = static_cast<unsigned char>(path[i]);
  engine::SetaFileInMatchCmn(codes.data(), static_cast<std::int32_t>(codes.size()));
}

std::int32_t EFILEFROMFRONTEND() { return Host().loadingFile ? 1 : 0; }
std::int32_t ESTOREDCOMMANDRUNNING() { return Host().runningStoredCommand || Host().loadingFile ? 1 : 0; }
std::int32_t EGETVIEWSTATE() { return Host().runningStoredCommand ? 1 : 0; }
std::int32_t EEXITREQUESTED() { return Host().exitRequested ? 1 : 0; }

void EWRITESAVELINE(const std::int32_t* codes, std::int32_t& count) {
  count = std::clamp<std::int32_t>(count, 0, 256);
  std::int32_t n = 0;
  while (n < count && (codes[n] & 0xFF) != 0) ++n;
  count = n;
  if (Host().record) Host().saveLines.push_back(host::FromIString(codes, n));
}

// [SECTION] Modes and tools
void ESETLEGACYMODE(const std::int32_t& flag) { Host().legacyMode = flag != 0; }
std::int32_t EGETLEGACYMODE() { return Host().legacyMode ? 1 : 0; }
void ESETSECTIONMODE(const std::int32_t& flag) {
  Host().sectionMode = flag != 0;
  host::Call("ESETSECTIONMODE " + std::to_string(flag));
}
std::int32_t EGETSECTIONMODE() { return Host().sectionMode ? 1 : 0; }
void ESETSECTIONINPUT(const std::int32_t& flag) {
  Host().sectionInput = flag != 0;
  host::Call("ESETSECTIONINPUT " + std::to_string(flag));
}
std::int32_t EGETSECTIONINPUT() { return Host().sectionInput ? 1 : 0; }
void ESETTRACEMODE(const std::int32_t& flag) {
  Host().traceMode = flag != 0;
  host::Call("ESETTRACEMODE " + std::to_string(flag));
}
std::int32_t EGETTRACEMODE() { return Host().traceMode ? 1 : 0; }
std::int32_t ECONSOLEFLAG() { return 0; }
std::int32_t EISRESULTSMODE() { return Host().resultsMode ? 1 : 0; }
std::int32_t EHASCURSOR() { return Host().hasCursor ? 1 : 0; }
void ECURSOROFF() {
  Host().hasCursor = false;
  host::Call("ECURSOROFF");
}
void EGETCOORDINATE(float& x, float& y) {
  x = Host().cursorX;
  y = Host().cursorY;
}
std::int32_t EGETVIEWSETTING() { return Host().viewSetting; }

void ESTOP() {
  HostState& h = Host();
  h.exitRequested = true;
  h.entry = host::Entry::kReturn;
  h.returnWords = 0;
  host::Call("ESTOP");
}

// [SECTION] Drawing on the canvas
void EBEGINPLOT() { host::Call("EBEGINPLOT"); }
void EMOVETO(const std::complex<double>& p) { host::Call("EMOVETO " + host::Num(p.real()) + " " + host::Num(p.imag())); }
void EDRAWTO(const std::complex<double>& p) { host::Call("EDRAWTO " + host::Num(p.real()) + " " + host::Num(p.imag())); }
void ESETPENCOLOR(const std::int32_t& colour) { host::Call("ESETPENCOLOR " + std::to_string(colour)); }
std::int32_t ESETCONTOURCOLOR(const std::int32_t& code) {
  host::Call("ESETCONTOURCOLOR " + std::to_string(code));
  return host::CanvasColorIndex(code);
}
std::int32_t ESETTRACECOLOR(const std::int32_t& code) {
  host::Call("ESETTRACECOLOR " + std::to_string(code));
  return host::CanvasColorIndex(code);
}
std::int32_t ESETMARKCOLOR(const std::int32_t& code) {
  host::Call("ESETMARKCOLOR " + std::to_string(code));
  return host::CanvasColorIndex(code);
}
void ECLEARCONTOURCOLOR() { host::Call("ECLEARCONTOURCOLOR"); }
void ECLEARTRACECOLOR() { host::Call("ECLEARTRACECOLOR"); }
void ECLEARMARKCOLOR() { host::Call("ECLEARMARKCOLOR"); }
void ECLEARTRACELINES() { host::Call("ECLEARTRACELINES"); }
void ECLEARMARKS() { host::Call("ECLEARMARKS"); }
void ESETPLOTOVERLAY(const std::int32_t& flag) {
  Host().plotOverlay = flag != 0;
  host::Call("ESETPLOTOVERLAY " + std::to_string(flag));
}
void ESETTRACEOVERLAY(const std::int32_t& flag) {
  Host().traceOverlay = flag != 0;
  host::Call("ESETTRACEOVERLAY " + std::to_string(flag));
}
std::int32_t EGETPLOTOVERLAY() { return Host().plotOverlay ? 1 : 0; }
void EDRAWCIRCLE(const std::complex<float>& p, const float& size) {
  host::Call("EDRAWCIRCLE " + host::Num(p.real()) + " " + host::Num(p.imag()) + " " + host::Num(size));
}
void EDRAWSYMBOL(const std::complex<double>& p, const std::int32_t& size, const char& symbol) {
  host::Call("EDRAWSYMBOL " + host::Num(p.real()) + " " + host::Num(p.imag()) + " " + std::to_string(size) + " " +
             std::string(1, symbol));
}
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
void ESETCANVASWINDOW(const float& x1, const float& y1, const float& x2, const float& y2) {
  host::Call("ESETCANVASWINDOW " + host::Num(x1) + " " + host::Num(y1) + " " + host::Num(x2) + " " + host::Num(y2));
}
void EAPPLYCANVASWINDOW() { host::Call("EAPPLYCANVASWINDOW"); }
void ESAVEPLOTWINDOW() { host::Call("ESAVEPLOTWINDOW"); }
void ERESTOREPLOTWINDOW() { host::Call("ERESTOREPLOTWINDOW"); }
void ESAVECANVASWINDOW() { host::Call("ESAVECANVASWINDOW"); }
void ERESTORECANVASWINDOW() { host::Call("ERESTORECANVASWINDOW"); }
void EREDRAW() { host::Call("EREDRAW"); }
void ESETCANVASOPTION(const std::int32_t& flag) { host::Call("ESETCANVASOPTION " + std::to_string(flag)); }
void ENOOPDRAW() {}
void ENOOPARRAYS(const std::int32_t&) {}
void ENOOP() {}

// [SECTION] Progress and yielding
void ECALCULATING() {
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
  host::Call("ECONTOURSPLOTTED " + std::to_string(useDefault) + " " + std::to_string(count) + " " + host::Num(first) +
             " " + host::Num(step) + " " + host::Num(last));
}
void ESTOREGRID(const std::int32_t& increments) { host::Call("ESTOREGRID " + std::to_string(increments)); }
void ESETGRIDTYPE(const std::int32_t& kind) { host::Call("ESETGRIDTYPE " + std::to_string(kind)); }

// [SECTION] Bounding polygon and doublet settings
std::int32_t EHASBOUNDINGPOLYGON() { return Host().hasBoundingPolygon ? 1 : 0; }
void EPUTBOUNDINGPOLYGON(const std::complex<double>* points, const std::int32_t& count, const std::int32_t* words,
                         const std::int32_t& wordCount, const std::int32_t& flag) {
  HostState& h = Host();
  h.boundingPoints.assign(points, points + std::max(count, 0));
  h.boundingWords.assign(words, words + std::max(wordCount, 0));
  h.boundingFlag = flag;
  h.hasBoundingPolygon = true;
  host::Call("EPUTBOUNDINGPOLYGON " + std::to_string(count) + " " + std::to_string(wordCount) + " " +
             std::to_string(flag));
}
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
std::int32_t ESAMEREAL(const float& a, const float& b) { return host::SamePrinted(a, b, 5) ? 1 : 0; }
std::int32_t ESAMEDOUBLE(const double& a, const double& b) { return host::SamePrinted(a, b, 15) ? 1 : 0; }
std::int32_t ESAMECOMPLEX(const std::complex<double>& a, const std::complex<double>& b) {
  return host::SamePrinted(a.real(), b.real(), 15) && host::SamePrinted(a.imag(), b.imag(), 15) ? 1 : 0;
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
  host::EndCharLine();
  const std::string text = host::FromIString(codes, count);
  host::Print(host::TrimRight(text));
  if (Host().callLog != nullptr) std::fflush(Host().callLog);
  std::exit(1);
}

}  // extern "C"
