// The headless host: the front end's callbacks (engine/shell/callbacks.hpp) for runs without a
// window. Console lines come from a queue and an input stream; console output and error lines go
// to standard output (when asked) and to a recording; every other callback is recorded in a call
// log. The protocol's rules (lines handed to the engine, "ret" and "stop" answers, transcript, call
// log) are the window's too: gui/core/ConsoleProtocol.hpp. Tests link the same host and inspect or
// steer its state.
//
// Index:
//   [SECTION] Entry modes and recorded lines
//   [SECTION] HostState
//   [SECTION] Session
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "gui/core/ConsoleProtocol.hpp"

namespace host {

// [SECTION] Entry modes and recorded lines
// How the console answers the engine's requests for a line: User hands over the next input line;
// Return answers "ret" until the engine has climbed out of its menus (after a stop, in the
// initialise run, after a stored command). The engine sees console mode 1 in every mode but User.
enum class Entry : int { kPath = 0, kReturn = 1, kUser = 2 };

enum class LineKind { kOutput, kError };

struct ConsoleLine {
  LineKind kind = LineKind::kOutput;
  std::string text;   // as the engine sent it (an empty console line is " ")
  bool shown = true;  // output lines are shown in User mode only; error lines always
  bool operator==(const ConsoleLine&) const = default;
};

// [SECTION] HostState
// Console input (the protocol's script input): the queued lines (tests), then those of the input
// stream (the program: FILE or stdin), then "stop" answers.
struct HostState : aem::ScriptInput {
  Entry entry = Entry::kUser;
  int consoleModeOverride = -1;    // 0 or 1 forces ECONSOLEMODE's answer; -1 follows the entry mode
  int returnWords = 0;  // "ret" answers in the current run, at most aem::kMaxReturnWords
  long linesHandedOut = 0;
  aem::LinePlace handedPlace;  // where the line handed last stands (ECOMMANDPLACE)
  // The input stream is a terminal: its lines are typed at the console, not a script's (they carry
  // no line number, so a line that answers no question asks it again).
  bool inputTyped = false;
  bool runningStoredCommand = false;  // a stored command runs: EGETVIEWSTATE, no waiting for input
  bool initialising = false;          // the initialise run: shown until its first read, which climbs out
  bool loadingFile = false;           // EFILEFROMFRONTEND
  std::string loadFilePath;           // the path ESENDFILEPATH hands to the engine
  bool exitRequested = false;

  // Console output.
  bool printToStdout = false;  // the program prints shown lines (the transcript); tests read the recording
  aem::ConsoleTranscript transcript;
  int transcriptError = 0;  // error number of the first write of the transcript that failed; 0 while whole
  bool record = true;
  std::vector<ConsoleLine> console;
  std::vector<std::string> errorLines;  // every error line since the last clearing
  std::string charLine;                 // characters of the line that EWRITECHAR is building
  bool charLineOpen = false;
  std::string prompt;
  std::vector<std::string> prompts;
  int errorCount = 0;
  std::vector<std::string> popups;       // texts of the "Error" popups
  bool printPopupsToStderr = false;
  std::vector<std::string> saveLines;    // EWRITESAVELINE
  std::vector<std::string> printed;      // EPRINTTEXT

  // Calls other than console text, one line each ("EMOVETO 1 2"); also to the protocol's call log
  // file when one is set.
  std::vector<std::string> calls;

  // Modes and tools.
  bool legacyMode = false, sectionMode = false, sectionInput = false, traceMode = false;
  bool resultsMode = false;
  bool hasCursor = false;
  double cursorX = 0.0, cursorY = 0.0;
  int viewSetting = 0;
  float unitsPerPixel = 1.0f;  // marker size is 7 pixels
  bool plotOverlay = true, traceOverlay = true;

  // Progress: yielding outside ECALCULATING ... EENDCALCULATING after initialisation is a fault.
  bool processDialogShown = false;
  bool engineInitialised = false;
  bool strictYield = true;
  long yields = 0;

  // Bounding polygon and doublet settings.
  bool hasBoundingPolygon = false;
  std::vector<std::complex<double>> boundingPoints;
  std::vector<std::int32_t> boundingWords;
  std::int32_t boundingFlag = 0;
  bool autoDoublets = true;
  std::int32_t doubletOrder = 6;
  std::int32_t doubletOverspec = 4;
};

// The one host of the process. Lives for the process.
HostState& Host();
// The host as at the start of the process.
void ResetHost();

// Ends an open character line (EWRITECHAR) as a console line.
void EndCharLine();
// After a write of the transcript to standard output: a reader that closed its end (a pipe into
// "head") ends the run as a filter's is ended, by SIGPIPE, quietly; any other failure is said once on
// standard error ("nurva-headless: cannot write the transcript ...") and kept in transcriptError.
void CheckTranscript();
// Host faults (bad arguments, an engine that does not return): message on standard error, exit 2.
[[noreturn]] void HostFailure(std::string_view text);
// Exit status of a session that ran to its stop but lost lines of a log, echo or channel file
// (each was reported on the console) or of its transcript (said on standard error): the host's
// failure status.
inline constexpr int kLostOutputStatus = 2;

// [SECTION] Session
// Characters of a line handed to the engine (its console line), cut as the protocol cuts them.
inline constexpr std::size_t kScriptLineKept = aem::kEngineLineHanded;
inline std::string CutScriptLine(std::string_view line) { return aem::CutEngineLine(line); }
// The next line of a script, as the protocol reads it (ends: the script's). False at the end of the
// input; a read error is a host failure.
bool ReadScriptLine(std::FILE* in, std::string& line, aem::ScriptLineEnds& ends);
// Set-up run, initialise run (as the window runs it: the start-up file's run is shown, and the first
// read for a console line climbs out with "ret"), then run calls in User mode until the engine has
// been asked to stop. Returns the process's exit code (kLostOutputStatus when output was lost).
int RunSession();
// Each input line as one stored command (one run call each, console mode 1 after the line), then
// "stop". Returns the process's exit code, as RunSession.
int RunStoredSession();
// One stored command: the line, then an empty line and "ret" answers until the engine returns.
void RunStoredCommand(std::string_view line);

}  // namespace host
