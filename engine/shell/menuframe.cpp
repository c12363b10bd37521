// The module-menu frame.
//
// Index:
//   [SECTION] Command loop
//   [SECTION] Shared commands
#include "engine/shell/menuframe.hpp"

#include <algorithm>
#include <string>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"

namespace engine {

namespace {
// Menu state: a command line whose row waits for its reader (HoldCommandRow); lives for the
// process, cleared when read or dropped.
struct HeldRow {
  bool waiting = false;
  std::int32_t keep = 0;
  CommandLineData line;
  ParserStateData state;
};
HeldRow Held;

// Menu state: the setup of each frame running, the outermost first; lives while they run.
std::vector<const MenuSetup*> RunningSetups;

// Menu state: the running menu's match is asked what the line's command takes (RunningOwnLine).
bool probing = false;

OwnLineWords RunningOwnLine() {
  OwnLineWords own;
  if (probing || RunningSetups.empty()) return own;
  // A menu that hands back what it does not match (to the menu that called it, which runs it) takes
  // that menu's commands among its lines as that menu takes them.
  const MenuSetup* setup = RunningSetups.back();
  const ParserStateData kept = ParserState;
  if (setup->handBackUnmatched && RunningSetups.size() >= 2) {
    MatchMenuKeyword(setup->keywords);
    const bool its = !Failed();
    ParserState = kept;
    if (!its) setup = RunningSetups[RunningSetups.size() - 2];
  }
  if (!setup->rowWords && !setup->lineAnswers) return own;
  probing = true;
  const std::int32_t index = setup->match ? setup->match() : MatchMenuKeyword(setup->keywords);
  if (!Failed() && !IsTrue(ParserState.empty)) {
    if (setup->rowWords) own.rowWords = setup->rowWords(index);
    const LineAnswerWords answers = setup->lineAnswers ? setup->lineAnswers(index) : LineAnswerWords{};
    if (answers.first > 0 && answers.most > 0) own.lastAnswer = answers.first + answers.most - 1;
    if (answers.first > 0) own.lastWord = answers.first + std::max(answers.most, 0) - 1;
  }
  ParserState = kept;
  probing = false;
  return own;
}

// Menu state: the commands with a file name or a row on their line of the menus run so far
// (MenuOwnLineCommandsSeen), and word 1 of the line that opened each frame running now, the
// outermost first.
std::vector<MenuOwnLineCommand> OwnLineCommandsSeen;
std::vector<std::string> FrameTrail;
// Keyword indices looked at for the commands of a menu without a keyword table.
constexpr std::int32_t kIndicesLookedAt = 100;

// The keywords of the menu's tables, in the order of their indices.
std::vector<std::string> MenuKeywords(const MenuSetup& setup) {
  std::vector<std::string> keywords;
  auto add = [&keywords](std::string_view table) {
    for (std::size_t at = 0; at < table.size();) {
      const std::size_t end = std::min(table.find(' ', at), table.size());
      if (end > at && table.substr(at, end - at) != "$") keywords.emplace_back(table.substr(at, end - at));
      at = end + 1;
    }
  };
  add(setup.keywords);
  for (std::string_view table : setup.laterKeywords) add(table);
  return keywords;
}

// The keyword of an index (empty past the tables).
std::string KeywordAt(const MenuSetup& setup, std::int32_t index) {
  const std::vector<std::string> keywords = MenuKeywords(setup);
  return index >= 1 && index <= static_cast<std::int32_t>(keywords.size()) ? keywords[static_cast<std::size_t>(index - 1)]
                                                                           : std::string();
}

void RecordOwnLineCommands(const MenuSetup& setup) {
  if (!setup.lineAnswers && !setup.rowWords) return;
  const std::vector<std::string> keywords = MenuKeywords(setup);
  // Indices past the tables name no command.
  const std::int32_t last = keywords.empty() ? kIndicesLookedAt : static_cast<std::int32_t>(keywords.size());
  for (std::int32_t index = 1; index <= last; ++index) {
    LineAnswerWords words = setup.lineAnswers ? setup.lineAnswers(index) : LineAnswerWords{};
    if (words.first <= 0) words.most = 0;
    const std::int32_t rowWords = setup.rowWords ? setup.rowWords(index) : 0;
    if (words.first <= 0 && rowWords <= 0) continue;
    const std::string menu(setup.illegalCommand);
    bool seen = false;
    for (const MenuOwnLineCommand& c : OwnLineCommandsSeen) seen = seen || (c.menu == menu && c.index == index);
    if (seen) continue;
    const std::size_t k = static_cast<std::size_t>(index - 1);
    const std::vector<std::string> path(FrameTrail.begin() + (FrameTrail.empty() ? 0 : 1), FrameTrail.end());
    OwnLineCommandsSeen.push_back(
        {menu, k < keywords.size() ? keywords[k] : std::string(), path, index, words, std::max(rowWords, 0)});
  }
}
// Word 1 of the line that opens a frame, onto the trail.
void PushTrail() {
  std::string word;
  if (WordCount() >= 1) word = CommandLine.line.sub(ParserState.wordStart(1), ParserState.wordStart(2) - 1);
  while (!word.empty() && (word.back() == ' ' || word.back() == ',' || word.back() == '\t')) word.pop_back();
  for (char& ch : word) ToUpperChar(ch, ch);
  FrameTrail.push_back(word);
}
}  // namespace

bool RunningMenusCommandWord() {
  for (const MenuSetup* setup : RunningSetups)
    if (IsCommandWord(MenuKeywords(*setup))) return true;
  return false;
}

const std::vector<MenuOwnLineCommand>& MenuOwnLineCommandsSeen() { return OwnLineCommandsSeen; }

OtherFrame::OtherFrame(std::string_view illegalCommand, std::span<const std::string_view> tables,
                       const std::function<LineAnswerWords(std::int32_t)>& lineAnswers) {
  PushTrail();
  if (!lineAnswers || tables.empty()) return;
  MenuSetup setup;
  setup.illegalCommand = illegalCommand;
  setup.keywords = tables.front();
  setup.laterKeywords = tables.subspan(1);
  setup.lineAnswers = lineAnswers;
  RecordOwnLineCommands(setup);
}

OtherFrame::~OtherFrame() { FrameTrail.pop_back(); }

bool OwnLineProbing() { return probing; }

// [SECTION] Command loop
bool HoldCommandRow(std::int32_t keep) {
  Held.waiting = keep >= 1 && WordCount() > keep;
  if (!Held.waiting) return false;
  Held.keep = keep;
  Held.line = CommandLine;
  Held.state = ParserState;
  return true;
}

void DropCommandRow() { Held.waiting = false; }

void ReadRowLine() {
  if (Held.waiting) {
    Held.waiting = false;
    CommandLine = Held.line;
    ParserState = Held.state;
    ParserState.missing = kFalse;
    ParserState.illegal = kFalse;
    if (CommandRow(Held.keep)) return;
  }
  TermIo(1, 1);
  ParseLine();
}

std::int32_t MatchMenuKeyword(std::string_view table) {
  ClearFlags(FlagReset::kWithEmpty);
  std::int32_t index = 0;
  MatchKeyword(table, 1, index);
  return index;
}

bool RunMenuFrame(const MenuSetup& setup, const MenuAction& action) {
  struct LineEnd {
    ~LineEnd() {
      RunningSetups.pop_back();
      EndModelLine();
    }
  } lineEnd;
  RunningSetups.push_back(&setup);
  RunningMenuOwnLine = RunningOwnLine;
  struct Trail {
    Trail() { PushTrail(); }
    ~Trail() { FrameTrail.pop_back(); }
  } trail;
  RecordOwnLineCommands(setup);
  ParserStateData& ps = ParserState;
  if (!setup.keepEntryFlags) ClearFlags();
  bool lineWaiting = setup.lineWaiting;
  for (;;) {
    if (!lineWaiting) {
      if (!IsTrue(ConsoleMode())) ShowPrompt(setup.prompt);
      ReportMenuFlags(setup.illegalParameters, setup.illegalCommand);
      setup.banner();
      if (setup.read) {
        if (setup.read()) return false;
      } else {
        TermIo(1, 1);
      }
      ParseLine();
      if (setup.emptyLine == EmptyLine::kSkipComment && IsTrue(ps.empty)) continue;
      if (setup.dataLine && !IsLetter(FirstCharOfWord1())) {
        setup.dataLine();
        EndModelLine();
        continue;
      }
    }
    lineWaiting = false;
    const std::int32_t index = setup.match ? setup.match() : MatchMenuKeyword(setup.keywords);
    if (setup.admit && !setup.admit(index)) continue;
    if (IsTrue(ps.empty)) {
      // An empty or comment line, or a line the front end took (STOP, function keys).
      if (setup.emptyLine != EmptyLine::kNextPass && IsTrue(ExitRequested())) return false;
      continue;
    }
    if (Failed()) {
      if (!setup.handBackUnmatched) continue;
      ps.illegal = kFalse;
      return true;
    }
    const std::int32_t keep = setup.rowWords ? setup.rowWords(index) : 0;
    if (keep > 0) HoldCommandRow(keep);
    // The numbers of a line that holds no row (its rows' reader judges those) nor a comment's text.
    if (keep <= 0 && KeywordAt(setup, index) != "COMM" && OwnLineDecimalComma(kMaxWords)) {
      EndModelLine();
      if (setup.lineAnswers && setup.lineAnswers(index).leaves) return false;
      continue;
    }
    if (setup.lineAnswers) {
      const LineAnswerWords words = setup.lineAnswers(index);
      if (words.first > 0 && !TakeLineAnswers(words.first, words.most, words.due)) {
        EndModelLine();
        if (words.leaves) return false;
        if (setup.answersRefused && setup.answersRefused(index) == MenuNext::kMatchLine) lineWaiting = true;
        continue;
      }
    }
    const MenuNext next = action(index);
    DropCommandRow();
    DropLineAnswers();
    EndModelLine();
    switch (next) {
      case MenuNext::kPass: break;
      case MenuNext::kMatchLine: lineWaiting = true; break;
      case MenuNext::kLeave: return false;
    }
  }
}

FurtherLine ReadFurtherLine(const MenuWords& menu, std::string_view element, std::string_view typed,
                            std::int32_t taken, const std::function<void()>& prompt, std::int32_t due) {
  for (;;) {
    if (prompt) prompt();
    TermIo(1, 1);
    ParseLine();
    // An empty or comment line is passed over as the element's first line is.
    if (IsTrue(ParserState.empty) || FirstCharOfWord1() == ' ' || CommentCommand(menu)) continue;
    const FurtherLine line = FurtherLineOf(menu, element, typed, taken, due);
    if (line != FurtherLine::kRefused) return line;
  }
}

FurtherLine ReadFurtherLine(std::string_view table, std::initializer_list<std::string_view> banner,
                            std::string_view element, std::string_view typed, std::int32_t taken,
                            const std::function<void()>& prompt, std::int32_t due) {
  return ReadFurtherLine(MenuWords{std::span<const std::string_view>(&table, 1),
                                   std::span<const std::string_view>(banner.begin(), banner.size())},
                         element, typed, taken, prompt, due);
}

std::int32_t MenuBannerLines(std::string_view head, std::int32_t number, std::string_view tail,
                             std::initializer_list<std::string_view> further) {
  std::int32_t n = 1;
  MessageLines(n).set(std::string(head) + FmtI(number, 4) + std::string(tail));
  for (const std::string_view line : further) MessageLines(++n).set(line);
  return n;
}

void ShowMenuBanner(std::string_view head, std::int32_t number, std::string_view tail,
                    std::initializer_list<std::string_view> further) {
  TermIo(2, MenuBannerLines(head, number, tail, further));
}

// [SECTION] Shared commands
void ShowHelpFile(std::string_view file) {
  CommandLine.stringParameter.blank();
  CommandLine.stringParameter.set(file);
  ShowFile(1);
}

}  // namespace engine
