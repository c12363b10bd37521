#include "gui/core/NurvaConsole.hpp"

#include <cstdio>

#include "gui/core/Assert.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/MessageQueue.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/UiSink.hpp"

namespace aem {

namespace {

// A line as the console shows it: control characters dropped.
std::string Shown(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 32) s.push_back(ch);
  }
  return s;
}

std::string TrimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The I-string capacity of a file path handed to the engine.
constexpr std::int32_t kFilePathCapacity = 256;

}  // namespace

NurvaConsole::NurvaConsole(EventPump& pump, UiSink& ui) : m_pump(pump), m_ui(ui) {}

// [SECTION] Operations of the view
void NurvaConsole::SetUpEngine() {
  GoTo(NurvaEntry::User);
  m_settingUp = true;
  ENGguisetup(true, false);
  m_settingUp = false;
  ENGsetgridincrements();
  PromptIfDue();
}

void NurvaConsole::InitializeEngine() {
  AEM_ASSERT(!m_insideEngine);
  GoTo(NurvaEntry::User);
  m_insideEngine = true;
  m_initializing = true;
  ENGguisetup(false, true);
  m_insideEngine = false;
  ++m_engineRuns;
  m_initializing = false;
  PromptIfDue();
  m_focusInput = true;
}

void NurvaConsole::Update() {
  if (!m_insideEngine && m_hasQueuedTraceCommand) {
    m_hasQueuedTraceCommand = false;
    const std::string text = m_queuedTraceCommand;
    RunTraceCommand(text);
  }
  if (!m_runSubmittedLine || m_insideEngine) return;
  m_insideEngine = true;
  m_runSubmittedLine = false;
  if (m_ui.IsInputMode()) m_ui.CheckModelBeforeCommand();
  if (m_sectionInput || InTrace() || m_legacyMode) {
    GoTo(NurvaEntry::User);
    if (m_sectionInput) {
      ENGtracesection();
    } else if (InTrace()) {
      ENGtraceresults();
    } else {
      ENGemptyentry();
    }
    if (!m_sectionInput && !InTrace() && !m_legacyMode) m_promptDue = true;
  } else {
    GoTo(NurvaEntry::Path);
    ENGguisetup(false, false);
  }
  m_ui.RefreshGridInfo();
  m_insideEngine = false;
  ++m_engineRuns;
  PromptIfDue();
}

// The error lines written since the last look (a cleared list starts afresh), as paragraphs: kept
// when they name a place.
bool NurvaConsole::TakeNamedPlaces() {
  if (m_placesFrom > m_errorLines.size()) m_placesFrom = 0;
  if (m_placesFrom == m_errorLines.size()) return false;
  const std::vector<std::string> lines(m_errorLines.begin() + static_cast<std::ptrdiff_t>(m_placesFrom),
                                       m_errorLines.end());
  m_placesFrom = m_errorLines.size();
  if (m_errorDisplayOff) return false;
  std::string text;
  for (const std::string& paragraph : EngineMessageParagraphs(lines)) {
    if (!text.empty()) text += "\n\n";
    text += paragraph;
  }
  if (PlacesInText(text).empty()) return false;
  m_namedPlacesText = std::move(text);
  return true;
}

void NurvaConsole::RunCommand(const std::string& text) {
  AEM_ASSERT(!m_insideEngine);
  if (m_sectionMode) {
    m_ui.ShowMessage(std::string(console_msg::kSectionModeRefusal1) + text + console_msg::kSectionModeRefusal2,
                     console_msg::kErrorTitle, false, true);
    return;
  }
  const bool leftTrace = ExitTrace();
  SetPending(text);
  GoTo(NurvaEntry::User);
  m_runningCommand = true;
  m_insideEngine = true;
  ENGguisetup(false, false);
  m_runningCommand = false;
  m_insideEngine = false;
  ++m_engineRuns;
  PromptIfDue();
  m_ui.RefreshGridInfo();
  if (leftTrace) EnterTrace();
}

void NurvaConsole::LoadFileIntoNURVA(const std::filesystem::path& path, const std::function<std::string()>& report) {
  AEM_ASSERT(!m_insideEngine);
  const bool leftTrace = ExitTrace();
  m_errorCount = 0;
  const std::string narrow = path.string();
  const std::string fileName = path.filename().string();
  // Appended piece by piece: GCC 12 misjudges the bounds of joined temporaries.
  std::string command = "switch ";
  if (narrow.size() > kSwitchPathLimit) {
    command += console_msg::kLongPathPlaceholder;
    command += fileName;
  } else {
    command += narrow;
  }
  SetPending(command);
  GoTo(NurvaEntry::User);
  m_loadFilePath = path;
  m_loadingFile = true;
  m_ui.ShowCalculatingDialog();
  m_insideEngine = true;
  ENGguisetup(false, false);
  m_insideEngine = false;
  ++m_engineRuns;
  m_ui.EndFileLoad();
  m_loadingFile = false;
  const std::string said = report ? report() : std::string();
  if (m_errorCount > 0) {
    std::string text = std::to_string(m_errorCount);
    for (const std::string_view piece : {std::string_view(console_msg::kFileErrors), std::string_view("\n\n"),
                                         std::string_view(fileName), std::string_view("\n\n"),
                                         std::string_view(console_msg::kSeeConsole)})
      text += piece;
    if (!said.empty()) {
      text += "\n\n";
      text += said;
    }
    m_ui.ShowMessage(text, console_msg::kErrorTitle, false, true);
  } else if (!said.empty()) {
    std::string text = fileName;
    text += "\n\n";
    text += said;
    m_ui.ShowMessage(text, console_msg::kOpenedTitle, false, true);
  }
  PromptIfDue();
  if (leftTrace) EnterTrace();
}

void NurvaConsole::EnterTrace() {
  if (InTrace()) return;
  AEM_ASSERT(!m_insideEngine);
  m_runSubmittedLine = false;
  AddLine("trace");
  SetPending("start");
  GoTo(NurvaEntry::User);
  m_insideEngine = true;
  ENGtrace();
  m_insideEngine = false;
  ++m_engineRuns;
  // TRACE may be left already: a RETURN typed while the engine waited for the next line.
  PromptIfDue();
}

bool NurvaConsole::ExitTrace() {
  if (!InTrace()) return false;
  // Asked from inside an engine run (a model push during a command typed in TRACE): TRACE stays.
  if (m_insideEngine) return false;
  m_runSubmittedLine = false;
  SetPending("return");
  GoTo(NurvaEntry::User);
  m_insideEngine = true;
  ENGtraceresults();
  m_insideEngine = false;
  ++m_engineRuns;
  m_promptDue = true;
  PromptIfDue();
  AEM_ASSERT(!InTrace());
  return true;
}

void NurvaConsole::RunTraceCommand(const std::string& text) {
  if (m_insideEngine) {
    EndNestedLoop();
    m_queuedTraceCommand = text;
    m_hasQueuedTraceCommand = true;
    return;
  }
  EnterTrace();
  SetPending(text);
  GoTo(NurvaEntry::User);
  m_insideEngine = true;
  ENGtraceresults();
  m_insideEngine = false;
  ++m_engineRuns;
  PromptIfDue();
}

void NurvaConsole::RepeatTraceCommand() {
  if (m_hasRepeatableTraceCommand) {
    const std::string text = m_repeatableTraceCommand;
    RunTraceCommand(text);
    return;
  }
  m_ui.ShowMessage(console_msg::kNoRepeatableTraceCommand, console_msg::kErrorTitle, false, true);
}

void NurvaConsole::AddLine(const std::string& text) {
  EndCharLine();
  m_lines.push_back(Shown(text));
  m_transcript.Line(text);
  m_scrollToBottom = true;
}

void NurvaConsole::SetEntry(NurvaEntry entry) { GoTo(entry); }

void NurvaConsole::PromptIfDue() {
  if (m_promptDue && !m_inNestedLoop && !m_insideEngine) DisplayCommandPrompt();
  m_promptDue = false;
  UpdateGuiEntry();
  m_scrollToBottom = true;
}

void NurvaConsole::DisplayCommandPrompt() {
  if (m_inNestedLoop || m_insideEngine) return;
  // In TRACE, section input or legacy mode the engine shows its prompt with the next line; no
  // empty line is left pending for it.
  if (m_sectionInput || InTrace() || m_legacyMode) return;
  // A line typed during the last run is run next, with its prompt.
  if (m_lastCommandValid) return;
  SetPending("");
  GoTo(NurvaEntry::Path);
  m_promptRun = true;
  m_insideEngine = true;
  ENGguisetup(false, false);
  m_promptRun = false;
  m_insideEngine = false;
  ++m_engineRuns;
}

void NurvaConsole::SubmitInput(LinePlace place) {
  const std::string line = TrimRight(m_input);
  if (m_lastCommandValid) {
    // The engine has not taken the line before it yet (it works without waiting for a line).
    m_typedAhead.emplace_back(line, place);
  } else {
    m_pendingCommand = line;
    m_lastCommandValid = true;
    m_pendingPlace = place;
  }
  if (InTrace()) {
    m_repeatableTraceCommand = line;
    m_hasRepeatableTraceCommand = true;
  } else {
    m_repeatableTraceCommand.clear();
    m_hasRepeatableTraceCommand = false;
  }
  m_input.clear();
  m_focusInput = true;
  if (m_insideEngine) StopNestedLoop();
  // A line that the engine's current run does not take runs after it.
  m_runSubmittedLine = true;
}

void NurvaConsole::EndNestedLoop() {
  if (m_awaitingAnswer) return;
  StopNestedLoop();
}

void NurvaConsole::StopNestedLoop() {
  m_runSubmittedLine = false;
  if (m_inNestedLoop) {
    m_pump.StopSubLoop();
    m_inNestedLoop = false;
  }
}

// [SECTION] Operations of the engine's callbacks
std::string NurvaConsole::PullAndPrepareCommand() {
  // A question of the engine is the user's to answer wherever the user can type: no path or return
  // word and no empty line is made up for it, also in a file load, a start-up or a stored command.
  const bool question = ENGanswerawaited() && UserCanAnswer();
  const bool automatic = m_entry != NurvaEntry::User || m_loadingFile || m_runningCommand || m_initializing || m_promptRun;
  if (question && automatic && !m_awaitingAnswer) {
    m_awaitingAnswer = true;
    GoTo(NurvaEntry::User);
  }
  UpdateGuiEntry();
  m_handedPlace = {};
  if (m_entry != NurvaEntry::User) {
    std::string word;
    if (!PullNextEntryCommand(word))
      AssertionFailed("PullNextEntryCommand should not have failed", __func__, __FILE__, __LINE__);
    return word;
  }
  m_scrollToBottom = true;
  auto takePending = [this](std::string& line) {
    if (!m_lastCommandValid) return false;
    m_handedPlace = m_pendingPlace;
    if (m_handedPlace.textEnd == 0) m_handedPlace.textEnd = LineTextEnd(m_pendingCommand);
    m_pendingPlace = {};
    line = std::move(m_pendingCommand);
    m_pendingCommand.clear();
    m_lastCommandValid = false;
    m_awaitingAnswer = false;
    // The next line typed ahead is the next one pending.
    if (!m_typedAhead.empty()) {
      SetPending(m_typedAhead.front().first);
      m_pendingPlace = m_typedAhead.front().second;
      m_typedAhead.pop_front();
    }
    m_runSubmittedLine = m_runSubmittedLine && m_lastCommandValid;
    return true;
  };
  std::string line;
  if (takePending(line)) return line;
  // A question handed to the user waits even in a file load or a stored command.
  const bool mayWait = m_awaitingAnswer || (!m_loadingFile && !m_runningCommand);
  if (mayWait && !m_inNestedLoop && m_pump.MayNest()) {
    for (;;) {
      if (m_awaitingAnswer) {
        m_ui.WaitForAnswer();
        m_focusInput = true;
      }
      m_inNestedLoop = true;
      m_pump.StartSubLoop();
      m_inNestedLoop = false;
      if (takePending(line)) return line;
      // A question left without an answer (the console lost focus) is not answered for the user:
      // it waits again, until a line comes or the program ends.
      if (!question || !UserCanAnswer()) break;
      m_awaitingAnswer = true;
    }
  }
  if (takePending(line)) return line;
  // No line (the program is ending, or the wait could not start): a question is handed over anew.
  m_awaitingAnswer = false;
  GoTo(NurvaEntry::Return);
  return std::string();
}

bool NurvaConsole::PullNextEntryCommand(std::string& word) {
  AEM_ASSERT(Entry() != NurvaEntry::User);
  if (m_entry == NurvaEntry::Return) {
    if (++m_returnWords > kMaxReturnWords) {
      // A question that no "ret" answers. Where the user can type, it is theirs: the empty line makes
      // the engine ask it again in User mode, where it is shown, and the next read waits for the
      // answer. A program that is ending answers "n" (no action), so that the engine can return.
      if (m_ui.SetupDone() && m_pump.MayNest()) {
        m_awaitingAnswer = true;
        GoTo(NurvaEntry::User);
        word.clear();
        return true;
      }
      if (m_ui.ExitRequested() && !m_exitAnswered) {
        m_exitAnswered = true;
        GoTo(NurvaEntry::Return);
        word = "n";
        return true;
      }
      AssertionFailed("the engine keeps reading after it was asked to return", __func__, __FILE__, __LINE__);
    }
    if (m_pathIndex >= m_returnPathLength) {
      // A menu deeper than the return path: go on climbing.
      if (!m_returnWarned) {
        std::fprintf(stderr, "Warning: the engine asked for more than five \"ret\" words\n");
        std::fflush(stderr);
        m_returnWarned = true;
      }
      word = std::string(kReturnWord);
      return true;
    }
  }
  const std::string_view path =
      m_entry == NurvaEntry::Path ? std::string_view(m_modulePath).substr(0, static_cast<std::size_t>(m_modulePathLength))
                                  : kReturnPath.substr(0, static_cast<std::size_t>(m_returnPathLength));
  AEM_ASSERT(m_pathIndex < static_cast<std::int32_t>(path.size()));
  const std::size_t from = static_cast<std::size_t>(m_pathIndex);
  const std::size_t hash = path.find('#', from);
  const std::size_t to = hash == std::string_view::npos ? path.size() : hash;
  word.assign(path.substr(from, to - from));
  m_pathIndex = static_cast<std::int32_t>(hash == std::string_view::npos ? path.size() : hash + 1);
  return true;
}

void NurvaConsole::UpdateGuiEntry() {
  switch (m_entry) {
    case NurvaEntry::Path:
      if (m_pathIndex >= m_modulePathLength) GoTo(NurvaEntry::User);
      break;
    case NurvaEntry::Return:
      if (!m_insideEngine) GoTo(NurvaEntry::User);
      break;
    case NurvaEntry::User:
      if ((m_initializing || m_promptRun) && !m_awaitingAnswer) GoTo(NurvaEntry::Return);
      break;
  }
}

void NurvaConsole::AddOutputLine(const std::string& text) {
  // A line ends the line that characters are building, also when it is not shown.
  EndCharLine();
  if (m_entry != NurvaEntry::User) return;
  m_lines.push_back(Shown(text));
  m_transcript.Line(text);
  m_promptDue = false;
}

void NurvaConsole::AddErrorLine(const std::string& text) {
  if (!m_errorDisplayOff) {
    EndCharLine();
    m_lines.push_back(Shown(text));
    m_transcript.Line(text);
    m_promptDue = true;
  }
  m_errorLines.push_back(text);
}

void NurvaConsole::AddOutputChar(char ch) {
  if (ch == '\n') {
    EndCharLine();
    return;
  }
  m_transcript.Char(ch);
  if (static_cast<unsigned char>(ch) < 32) return;
  if (!m_charLineOpen || m_lines.empty()) {
    m_lines.emplace_back();
    m_charLineOpen = true;
  }
  m_lines.back().push_back(ch);
  m_scrollToBottom = true;
}

void NurvaConsole::SetPrompt(const std::string& text) {
  m_modulePath = text;
  m_modulePathLength = static_cast<std::int32_t>(text.size());
}

void NurvaConsole::SendFilePathToEngine() {
  std::int32_t codes[kFilePathCapacity];
  std::int32_t count = kFilePathCapacity;
  ToIString(m_loadFilePath.string(), codes, count);
  ENGputstringparameter(codes, count);
}

void NurvaConsole::ClearHistory() {
  m_lines.clear();
  m_errorLines.clear();
  m_placesFrom = 0;
  EndCharLine();
}

void NurvaConsole::SetSectionInput(bool on) {
  m_sectionInput = on;
  m_repeatableTraceCommand.clear();
  m_hasRepeatableTraceCommand = false;
}

// [SECTION] Helpers
bool NurvaConsole::UserCanAnswer() const { return m_ui.SetupDone() && m_pump.MayNest() && !m_ui.ExitRequested(); }

void NurvaConsole::SetPending(const std::string& text) {
  m_pendingCommand = text;
  m_lastCommandValid = true;
  m_pendingPlace = {};
}

void NurvaConsole::GoTo(NurvaEntry entry) {
  m_entry = entry;
  m_pathIndex = 0;
  if (entry == NurvaEntry::Return) m_returnWords = 0;
}

}  // namespace aem
