#include "engine/shell/termio.hpp"
#include "engine/shell/modelstate.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/lostoutput.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/shell/units.hpp"

namespace engine {

MessageLinesData MessageLines;
SwitchboardData Switchboard;
StoredLinesData StoredLines;
LineReadData LineRead;

namespace {

// The last lines written on channel 2, also while the channel is off (a command file is the input):
// the question that an answer read follows. awaited is set while ReadAnswer waits for its line.
// Lives for the process; rewritten by every channel-2 write.
struct QuestionData {
  MessageLinesData lines;
  std::int32_t count = 0;
  Lf awaited = kFalse;
};
QuestionData Question;

void BlankMessageLines() {
  for (auto& line : MessageLines) line.blank();
}

std::int32_t LineCount(std::int32_t nlines) { return std::clamp<std::int32_t>(nlines, 0, kMessageLineCount); }

// Writes message lines 1..n to the log when logging is on.
void WriteLog(std::int32_t channel, std::int32_t n) {
  if (!IsTrue(IoChannels.logOn)) return;
  for (std::int32_t i = 1; i <= n; ++i) WriteLine(channel, IoChannels.logUnit(), MessageLines(i).view(), kWrittenWidth);
}

// Reads the next command line into CommandLine.line from the INPUT unit (the console or a file);
// false when the command file ended (the line is then "RET" and the keyboard the input).
bool ReadCommandLine() {
  // A new command may change the model: one-entry caches must not answer across it (unless the
  // menu reading it keeps the generation for a query).
  if (!TakeGenerationKeep()) AdvanceModelGeneration();
  if (LineRead.again) {
    LineRead.again = false;
    CommandLine.line = LineRead.line;
    CommandLine.number = LineRead.number;
    CommandLine.file = LineRead.file;
    CommandLine.refused = false;
    return true;
  }
  IoChannelsData& io = IoChannels;
  const std::int32_t in = io.channelUnit(1);
  const Text<256> name(UnitFileName(in));
  const bool console = IsConsoleFile(name.view(), static_cast<std::int32_t>(name.length()));

  int rc = 0;
  bool cut = false;           // the line's text went on past column 80
  std::int32_t textEnd = 0;   // the last column of its text
  std::int64_t number = 0;    // its number in its file (0 at the console)
  if (console) {
    std::int32_t length = kCommandLineLength;
    READGUIALINE(CommandLine.line, length, cut, textEnd, number);
  } else {
    // Any failed read (end of file, or a unit that cannot be read) ends the command file.
    std::size_t end = 0;
    rc = ReadUnitRecord(in, CommandLine.line, &cut, &end);
    textEnd = static_cast<std::int32_t>(std::min<std::size_t>(end, 0x7FFFFFFF));
    number = UnitRecordsRead(in);
  }
  CommandLine.number = number;
  CommandLine.file.blank();
  if (!console) CommandLine.file.set(name.trimmed());
  CommandLine.refused = false;

  if (rc != 0) {
    const bool unopened = !UnitIsOpen(in);
    BlankMessageLines();
    CommandLine.line.set(termio_msg::kReturnLine);
    if (!IsTrue(ExitRequested())) {
      std::printf("%s\n\n%s\n\n", termio_msg::kEndOfFile, termio_msg::kReadIncompletely);
      std::fflush(stdout);
    }
    SwitchToKeyboard();
    // At the lowest level a unit that is not open stands for the keyboard. When the way back cannot
    // open it either (its pseudo-file cannot be made in the working folder), no line will ever come,
    // and reading on would only repeat the notice: the run ends.
    if (unopened && io.level == 1 && !IsConsoleUnit(io.channelUnit(1))) {
      FatalStop(std::string(termio_msg::kNoKeyboard) + FileErrorText(io.consoleError) + "+++");
    }
    return false;
  }

  // The echo shows every column read.
  MessageLines(1) = CommandLine.line;
  if (!IsTrue(ConsoleMode())) {
    if (console) WriteLine(1, io.channelUnit(2), MessageLines(1).view(), kCommandLineLength);
    if (IsTrue(io.echoOn(1))) WriteLine(1, io.echoUnit(1), MessageLines(1).view(), kCommandLineLength);
    if (IsTrue(io.logOn)) WriteLine(1, io.logUnit(), MessageLines(1).view(), kCommandLineLength);
  }
  BlankMessageLines();
  ReportLostOutput();
  // A line is read in its 80 columns: one whose text goes on past them is not run (it stands as an
  // empty line), unless a comment began within them.
  if (cut && !ReachesComment(CommandLine.line)) {
    SayLineRefusal(termio_msg::kLineTooLong1 + std::to_string(textEnd) + termio_msg::kLineTooLong2);
    CommandLine.line.blank();
    CommandLine.refused = true;
  } else if (CommentReadsAsRow(CommandLine.line)) {
    SayAboutLine(cmdline_msg::kNumberComment);
  }
  LineRead.line = CommandLine.line;
  LineRead.number = CommandLine.number;
  LineRead.file = CommandLine.file;
  return true;
}

void WriteMessages(std::int32_t n) {
  IoChannelsData& io = IoChannels;
  for (std::int32_t i = 1; i <= n; ++i) Question.lines(i) = MessageLines(i);
  Question.count = n;
  const bool driven = IsTrue(ConsoleMode());
  if (IsTrue(io.channelOn(2)) && !driven) {
    for (std::int32_t i = 1; i <= n; ++i) {
      WriteLine(2, io.channelUnit(2), MessageLines(i).view(), kWrittenWidth);
      if (IsTrue(io.echoOn(2))) WriteLine(2, io.echoUnit(2), MessageLines(i).view(), kWrittenWidth);
    }
  }
  if (!driven) WriteLog(2, n);
  BlankMessageLines();
  ReportLostOutput();
}

void WriteErrors(std::int32_t n) {
  IoChannelsData& io = IoChannels;
  if (IsTrue(io.channelOn(3))) {
    CountError();
    const bool gather = IsTrue(GetViewState());
    if (gather) Switchboard.errorText.blank();
    for (std::int32_t i = 1; i <= n; ++i) {
      WriteLine(3, io.channelUnit(3), MessageLines(i).view(), kWrittenWidth);
      if (IsTrue(io.echoOn(3))) WriteLine(3, io.echoUnit(3), MessageLines(i).view(), kWrittenWidth);
      // A line that no longer fits is left out of the popup.
      if (gather) AppendText(Switchboard.errorText.c, MessageLines(i).view(), kErrorTextLength, kMessageLineWidth);
    }
    if (gather) ShowErrorText(Switchboard.errorText.view());
  }
  WriteLog(3, n);
  BlankMessageLines();
  ReportLostOutput();
}

// Writes a report about a file that lost lines on the error channel and, when the error lines do
// not reach the console (the channel is off or goes to a file, maybe the failing one), on the
// console too.
void ReportFile(std::string_view head, const LostFile& f) {
  IoChannelsData& io = IoChannels;
  const std::string reason = std::string(switch_msg::kReason) + FileErrorText(f.error) + switch_msg::kFrame;
  const std::int32_t n =
      NameLines(head, Text<kNameLength>(f.name), kOpenCloseNameField, switch_msg::kFrame, switch_msg::kFrame, reason);
  std::vector<std::string> lines;
  for (std::int32_t i = 1; i <= n; ++i) lines.emplace_back(MessageLines(i).view());
  TermIo(3, n);
  const bool seen = IsTrue(io.channelOn(3)) && IsConsoleUnit(io.channelUnit(3));
  if (seen || !IsConsoleUnit(io.consoleOutUnit)) return;
  for (const std::string& line : lines) WriteLine(3, io.consoleOutUnit, line, kWrittenWidth);
}

// A report is being written: the lines it loses itself are only noted. Lives for the process.
bool ReportingLostOutput = false;

}  // namespace

// [SECTION] Lost output
void ReportLostOutput() {
  if (ReportingLostOutput) return;
  ReportingLostOutput = true;
  // A file that loses lines while the report is written is reported in the same call.
  for (std::vector<LostFile> files = TakeNewLostFiles(); !files.empty(); files = TakeNewLostFiles())
    for (const LostFile& f : files) ReportFile(switch_msg::kWriting, f);
  ReportingLostOutput = false;
}

void ReportIncompleteFiles() {
  ReportLostOutput();
  ReportingLostOutput = true;
  for (const LostFile& f : TakeLostFiles()) ReportFile(switch_msg::kIncomplete, f);
  ReportingLostOutput = false;
}

namespace {

// The edit forms' count of values that are not finite at the last TermIo call (engine thread).
thread_local std::uint64_t NonFiniteSeen = 0;

// Whether lines 1..n show a value that is not finite: the edit forms wrote one since the last call,
// and a line holds its text ("Inf", "-Inf", "Infinity", "NaN"), so that a title or label that reads
// so, or such a value written to a file meanwhile, is not taken for one.
bool ShowsNonFinite(std::int32_t n) {
  const std::uint64_t count = NonFiniteFieldCount();
  const bool written = count != NonFiniteSeen;
  NonFiniteSeen = count;
  if (!written) return false;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::string_view line = MessageLines(i).view();
    if (line.find("Inf") != std::string_view::npos || line.find("NaN") != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

void TermIo(std::int32_t channel, std::int32_t nlines) {
  const bool notFinite = ShowsNonFinite(channel == 2 || channel == 4 ? LineCount(nlines) : 0);
  switch (channel) {
    case 2: WriteMessages(LineCount(nlines)); break;
    case 3: WriteErrors(LineCount(nlines)); break;
    case 4: PutOutput(4, nlines); break;
    default: ReadCommandLine(); break;
  }
  if (!notFinite) return;
  MessageLines(1).set(termio_msg::kValueNotFinite);
  WriteErrors(1);
}

void GetCommand() { ReadCommandLine(); }

void ReadLineAgain() { LineRead.again = true; }

void ReadAnswer() {
  // The question is taken before the read: the way back to the keyboard may write messages.
  const QuestionData asked = Question;
  // The way back to the keyboard runs the SWITCH steps on the string parameter and the SWITCH
  // menu's command fields: the command that asks keeps its own. The other fields are left as the
  // way back leaves them: autoEcho and echoUnitBefore follow the input now in force (back at the
  // console the files' input echo is undone), returnAfter and callFile steer only a switch of the
  // input, which asks nothing and sets them afresh (so does each SWITCH prompt), and overwriteFiles
  // and defaultLogName are the user's settings, which no end of a file changes.
  const auto name = CommandLine.stringParameter;
  const SwitchStateData command = SwitchState;
  Question.awaited = kTrue;
  // Each end of a file goes down one input level, whose next line (the calling file's, or a typed
  // one) is the answer; the console does not end.
  for (std::int32_t level = 1; !ReadCommandLine() && level <= kInputLevels; ++level) {
    CommandLine.stringParameter = name;
    SwitchStateData& s = SwitchState;
    s.workName = command.workName;
    s.unitGiven = command.unitGiven;
    s.oldUnit = command.oldUnit;
    s.newUnit = command.newUnit;
    s.savedUnit = command.savedUnit;
    s.appendMode = command.appendMode;
    s.slotHome = command.slotHome;
    s.nameWord = command.nameWord;
    for (std::int32_t i = 1; i <= asked.count; ++i) MessageLines(i) = asked.lines(i);
    WriteMessages(asked.count);
  }
  Question.awaited = kFalse;
}

Lf AnswerAwaited() { return Question.awaited; }

void PutOutput(std::int32_t channel, std::int32_t nlines) {
  IoChannelsData& io = IoChannels;
  const std::int32_t n = LineCount(nlines);
  if (IsTrue(io.channelOn(4))) {
    for (std::int32_t i = 1; i <= n; ++i) {
      WriteLine(channel, io.channelUnit(4), MessageLines(i).view(), kWrittenWidth);
      if (IsTrue(io.echoOn(4))) WriteLine(channel, io.echoUnit(4), MessageLines(i).view(), kWrittenWidth);
    }
  }
  WriteLog(channel, n);
  BlankMessageLines();
  ReportLostOutput();
}

void PausePage() {}

void ShowStoredLine() {
  const std::int32_t k = StoredLines.current;
  if (k < 1 || k > kStoredLineCount) return;
  BlankMessageLines();
  MessageLines(3) = StoredLines.line(k);
  PutOutput(4, 5);
}

void Say(std::int32_t channel, std::string_view text) {
  MessageLines(1).set(text);
  TermIo(channel, 1);
}

}  // namespace engine
