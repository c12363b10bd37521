// The engine console: the one object through which the engine's command loop is driven. The engine
// is not kept running between commands; for every action the console re-enters the engine's main
// menu (or a TRACE entry) and answers each request for a line itself: first the words of the
// module path that leads to the module where the user last stood (entry mode Path), then the
// user's line (User), then "ret" until the engine has climbed out and returned (Return). While the
// engine waits for a line that has not been typed yet, the console runs the one nested event loop
// of an event pump, so that the window stays alive.
//
// No display is needed: the window that shows the lines and the input line draws this state, and
// the program's view supplies the event pump and the UI sink.
//
// Index:
//   [SECTION] Entry modes and the event pump
//   [SECTION] NurvaConsole
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/core/ConsoleProtocol.hpp"
#include "gui/core/ConsoleState.hpp"

namespace aem {

class UiSink;

// [SECTION] Entry modes and the event pump
enum class NurvaEntry : std::int32_t { Path = 0, Return = 1, User = 2 };

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Runs frames until StopSubLoop is called; only then returns. There is one such loop at a time.
  virtual void StartSubLoop() = 0;
  virtual void StopSubLoop() = 0;
  // False while a nested loop must not start: the canvas is drawing a frame or the view runs a
  // nested loop of its own.
  virtual bool MayNest() const = 0;
};

// Texts of the console.
namespace console_msg {
inline constexpr const char* kSectionModeRefusal1 = "Cannot run command '";
inline constexpr const char* kSectionModeRefusal2 = "' while in section mode.";
inline constexpr const char* kNoRepeatableTraceCommand =
    "No command in the TRACE module has been stored recently that can be repeated. Please enter a "
    "repeatable command in the TRACE module.";
inline constexpr const char* kFileErrors = " error(s) occured while opening file:";
inline constexpr const char* kSeeConsole = "See Command Console for details.";
inline constexpr const char* kLongPathPlaceholder = "[long path placeholder] ";
inline constexpr const char* kCalculating = "        Calculating...        ";
inline constexpr const char* kErrorTitle = "Error";
inline constexpr const char* kOpenedTitle = "Opened";
}  // namespace console_msg

// The return path (kReturnPath): an engine that still reads after its kMaxReturnWords words in one
// run asks a question that no "ret" answers (a file or a start-up file ended inside it, or the wait
// for its answer ended): the question is handed to the user, as if the line that asked it had been
// typed.

// A file path longer than this (narrow characters) is handed to SWITCH by its file name alone; the
// engine then takes the whole path from the front end.
inline constexpr std::size_t kSwitchPathLimit = 72;

// [SECTION] NurvaConsole
class NurvaConsole : public EngineBusy, public CommandPrompt {
 public:
  // Neither is owned; both outlive the console.
  NurvaConsole(EventPump& pump, UiSink& ui);

  // Operations of the view.
  // Once, in the view's set-up: the engine's set-up run (not marked busy), grid increments.
  void SetUpEngine();
  // Once, on the first frame: the engine's initialise run, which climbs out at once.
  void InitializeEngine();
  // Every frame: runs the engine for a submitted line or a queued TRACE command.
  void Update();
  // One stored command; refused in section mode.
  void RunCommand(const std::string& text);
  // Feeds a model or command file to the engine (SWITCH); counts its error lines. The popup after
  // it gives the count and what `report` says of the load (called once the engine is done): an
  // "Error" popup with errors, else one titled "Opened" when the report says something.
  void LoadFileIntoNURVA(const std::filesystem::path& path, const std::function<std::string()>& report = {});
  void EnterTrace();
  // True when TRACE was left. Does nothing while the engine runs.
  bool ExitTrace();
  void RunTraceCommand(const std::string& text);
  void RepeatTraceCommand();
  void AddLine(const std::string& text);
  void ScrollToBottom() { m_scrollToBottom = true; }
  void SetEntry(NurvaEntry entry);
  void ClearErrorLines() {
    m_errorLines.clear();
    m_placesFrom = 0;
  }
  void SetErrorDisplayOff(bool off) { m_errorDisplayOff = off; }
  void DisplayCommandPrompt() override;
  void PromptIfDue();

  // The input line: Enter submits m_input (trailing blanks dropped) as the next line; place, where
  // it stands in a script that a driver types (none for a line the user typed). Lines submitted
  // before the engine took the one pending wait behind it, in order; one the engine's run leaves
  // runs after that run.
  void SubmitInput(LinePlace place = {});
  // Ends the nested loop without a line (the window lost focus or was hidden); not while the engine
  // waits for the answer to a question, which nothing but a typed line ends.
  void EndNestedLoop();

  // Operations of the engine's callbacks.
  // The next line for the engine.
  std::string PullAndPrepareCommand();
  // Where the line handed last stands (ECOMMANDPLACE).
  LinePlace HandedPlace() const { return m_handedPlace; }
  void AddOutputLine(const std::string& text);
  void AddErrorLine(const std::string& text);
  // A line feed ends the line that characters are building; other characters below 32 are dropped.
  void AddOutputChar(char ch);
  void SetPrompt(const std::string& text);
  void SendFilePathToEngine();
  void ClearHistory();
  void SetSectionInput(bool on);
  void CountError() { ++m_errorCount; }

  // State.
  bool InsideEngine() const override { return m_insideEngine; }
  // The engine runs one of the console's runs (the set-up run too, which is not marked busy).
  bool InEngineRun() const { return m_insideEngine || m_settingUp; }
  // Engine runs ended so far (commands, files, set-up, TRACE entries and exits).
  std::uint64_t EngineRuns() const { return m_engineRuns; }
  NurvaEntry Entry() const { return m_entry; }
  bool InTrace() const { return m_traceMode; }
  void SetTraceMode(bool on) { m_traceMode = on; }
  bool InNestedLoop() const { return m_inNestedLoop; }
  // The engine waits for the user's answer to a question that a climb out could not end.
  bool AwaitingAnswer() const { return m_awaitingAnswer; }
  const std::string& ModulePath() const { return m_modulePath; }

  // What the callbacks and the engine's modes set and read.
  bool SectionMode() const { return m_sectionMode; }
  void SetSectionMode(bool on) { m_sectionMode = on; }
  bool SectionInput() const { return m_sectionInput; }
  bool LegacyMode() const { return m_legacyMode; }
  void SetLegacyMode(bool on) { m_legacyMode = on; }
  // A file is being fed to the engine (LoadFileIntoNURVA).
  bool LoadingFile() const { return m_loadingFile; }
  bool Initializing() const { return m_initializing; }
  // Marks an engine run that a caller drives itself (the busy flag without a run of the console).
  void SetInsideEngine(bool on) { m_insideEngine = on; }

  // Errors since the last clearing: the error lines and the errors counted.
  const std::vector<std::string>& ErrorLines() const { return m_errorLines; }
  std::int32_t ErrorCount() const { return m_errorCount; }
  void ResetErrorCount() { m_errorCount = 0; }
  bool ErrorDisplayOff() const { return m_errorDisplayOff; }
  // The error lines written since the last call, as paragraphs (EngineMessageParagraphs), become
  // NamedPlacesText when they name places (PlacesInText): true then. Cleared by
  // ClearNamedPlaces.
  bool TakeNamedPlaces();
  const std::string& NamedPlacesText() const { return m_namedPlacesText; }
  void ClearNamedPlaces() { m_namedPlacesText.clear(); }

  // The line submitted for the engine and not yet taken; none when there is none.
  std::optional<std::string> PendingLine() const {
    return m_lastCommandValid ? std::optional<std::string>(m_pendingCommand) : std::nullopt;
  }
  // A line submitted while idle waits for the next Update to run it.
  bool SubmittedLineWaits() const { return m_runSubmittedLine; }
  std::optional<std::string> RepeatableTraceCommand() const {
    return m_hasRepeatableTraceCommand ? std::optional<std::string>(m_repeatableTraceCommand) : std::nullopt;
  }
  // A TRACE command that came while the engine ran; Update runs it.
  std::optional<std::string> QueuedTraceCommand() const {
    return m_hasQueuedTraceCommand ? std::optional<std::string>(m_queuedTraceCommand) : std::nullopt;
  }
  // The shown lines as text (none in the window's normal run; tests compare it with the headless
  // host's).
  ConsoleTranscript& Transcript() { return m_transcript; }

  // What the console window shows and reports back on each draw.
  const std::vector<std::string>& Lines() const { return m_lines; }
  std::string& InputLine() { return m_input; }  // the window's input field edits it in place
  bool AutoScroll() const { return m_autoScroll; }
  // A scroll to the last line (or the input line's focus) asked for since the last draw; cleared.
  bool TakeScrollRequest() { return std::exchange(m_scrollToBottom, false); }
  bool ScrollRequested() const { return m_scrollToBottom; }
  bool TakeFocusRequest() { return std::exchange(m_focusInput, false); }
  bool WindowFocused() const { return m_windowFocused; }
  void SetWindowFocused(bool focused) { m_windowFocused = focused; }

 private:
  bool PullNextEntryCommand(std::string& word);
  void UpdateGuiEntry();
  void StopNestedLoop();
  // The user can type an answer: the view is set up, a nested loop may run, no exit is under way.
  bool UserCanAnswer() const;
  // The pending command becomes text.
  void SetPending(const std::string& text);
  // Entry mode and path index 0; a new climb out counts its "ret" words afresh.
  void GoTo(NurvaEntry entry);
  // The line that characters are building is ended.
  void EndCharLine() {
    m_charLineOpen = false;
    m_transcript.EndCharLine();
  }

  EventPump& m_pump;
  UiSink& m_ui;
  std::string m_input;
  std::vector<std::string> m_lines;       // shown, oldest first; only ClearHistory shortens it
  std::vector<std::string> m_errorLines;  // every error line since the last clearing
  std::string m_pendingCommand;
  bool m_lastCommandValid = false;
  LinePlace m_pendingPlace;  // where the pending line stands in a typed script
  // Lines submitted while a line was still pending, oldest first: each becomes pending in turn.
  std::deque<std::pair<std::string, LinePlace>> m_typedAhead;
  LinePlace m_handedPlace;
  std::string m_repeatableTraceCommand;
  bool m_hasRepeatableTraceCommand = false;
  bool m_autoScroll = true;
  bool m_scrollToBottom = false;
  bool m_windowFocused = false;  // the window had keyboard focus on its last draw
  bool m_focusInput = false;     // give the input line keyboard focus on the next draw
  bool m_insideEngine = false;  // the front end's busy flag
  std::uint64_t m_engineRuns = 0;
  bool m_runSubmittedLine = false;
  bool m_initializing = false;
  bool m_inNestedLoop = false;
  bool m_runningCommand = false;
  bool m_hasQueuedTraceCommand = false;
  bool m_awaitingAnswer = false;  // a question handed to the user; cleared by the next typed line
  std::string m_queuedTraceCommand;
  // Set and read only through the engine's callbacks.
  bool m_legacyMode = false;
  bool m_traceMode = false;
  bool m_sectionInput = false;
  bool m_sectionMode = false;
  bool m_promptDue = false;
  bool m_promptRun = false;
  NurvaEntry m_entry = NurvaEntry::User;
  std::int32_t m_pathIndex = 0;
  std::string m_modulePath;  // menu keywords, each followed by '#'
  std::int32_t m_modulePathLength = 0;
  std::int32_t m_returnPathLength = static_cast<std::int32_t>(kReturnPath.size());
  bool m_returnWarned = false;  // the warning for a menu deeper than the return path was written
  bool m_loadingFile = false;
  std::filesystem::path m_loadFilePath;
  std::int32_t m_errorCount = 0;
  bool m_errorDisplayOff = false;
  std::string m_namedPlacesText;
  std::size_t m_placesFrom = 0;  // the first error line TakeNamedPlaces has not seen
  ConsoleTranscript m_transcript;

  bool m_settingUp = false;     // the engine's set-up run
  bool m_charLineOpen = false;  // the last shown line is being built by characters
  int m_returnWords = 0;        // "ret" answers in the current run
  bool m_exitAnswered = false;  // the program is ending and a question was answered "n"
};

}  // namespace aem
