// The frame every module menu runs (the check sub-menus run RunCheckFrame beside it): prompt, the
// previous pass's flag message, banner, one command line, its keyword, the action. A menu is its
// setup and its actions. Also the menus' help-file listing.
//
// Index:
//   [SECTION] Setup
//   [SECTION] Command loop
//   [SECTION] Shared commands
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/shell/cmdline.hpp"

namespace engine {

// [SECTION] Setup
// What a menu does with a line that holds no command: an empty line, a comment line, or a line
// the front end took (STOP, function keys).
enum class EmptyLine {
  kLeaveOnExit,  // the next pass; the menu is left when the front end asks to exit
  kSkipComment,  // as kLeaveOnExit, but a comment line is passed over before it is looked at
  kNextPass,     // the next pass; an exit request does not leave the menu
};

// What follows an action.
enum class MenuNext {
  kPass,       // a new pass: prompt, flag message, banner, a new line
  kMatchLine,  // the action read a line that begins a command: it is matched without a new pass
  kLeave,      // the menu returns
};

// Where a command's line holds the answers to the questions it asks (a choice, a file name: see
// TakeLineAnswers): from word `first`, at most `most`; first 0 for a command that asks none.
// A command that takes numbers up to word n and no word past them: {n + 1, 0} (NumbersUpTo).
struct LineAnswerWords {
  std::int32_t first = 0;
  std::int32_t most = 0;
  // The command leaves the menu when done: a line refused for a word past its answers leaves it too,
  // so that the lines after it are read by one menu.
  bool leaves = false;
  // The last word the command needs (the words after it optional); kMaxWords: all it takes. A comma
  // alone between two digits reads two ways where the line still reaches it with the comma read as a
  // decimal point (TakeLineAnswers).
  std::int32_t due = kMaxWords;
};

// A command whose line takes words up to word last (its numbers) and none past them, and needs those
// up to word due (the keyword is word 1: due 1 for a command whose numbers are all optional).
constexpr LineAnswerWords NumbersUpTo(std::int32_t last, std::int32_t due = kMaxWords) {
  return LineAnswerWords{last + 1, 0, false, due};
}

struct MenuSetup {
  std::string_view prompt{};            // shown before each pass unless ConsoleMode (an empty one too)
  std::string_view illegalParameters{}; // the message for `missing` at the previous pass
  std::string_view illegalCommand{};    // the message for `illegal` without `missing`
  std::string_view keywords{};          // the table word 1 is matched against ("KEY1 KEY2 ... $")
  // Optional: where `match` tries further tables after it, those tables in turn (each one's indices
  // following the last's); read only to name commands by index (MenuOwnLineCommandsSeen).
  std::span<const std::string_view> laterKeywords{};
  EmptyLine emptyLine = EmptyLine::kLeaveOnExit;
  // The flags are cleared at entry, unless the menu reports the flags it was entered with.
  bool keepEntryFlags = false;
  // An unmatched command leaves the menu (`illegal` cleared) for its caller to match the line.
  bool handBackUnmatched = false;
  // The line in CommandLine, parsed (one an inner menu handed back), is matched before the first read.
  bool lineWaiting = false;
  // Writes the banner; runs before each new line is read.
  std::function<void()> banner{};
  // Optional: reads the line in place of TermIo(1, 1); true leaves the menu before the line is parsed.
  std::function<bool()> read{};
  // Optional: takes a new line whose first word does not begin with a letter, in place of the match.
  std::function<void()> dataLine{};
  // Optional: matches word 1 in place of the keyword table; the keyword index.
  std::function<std::int32_t()> match{};
  // Optional: right after the match; false refuses the line (its message written) and a new pass
  // begins with the flags as they stand.
  std::function<bool(std::int32_t)> admit{};
  // Optional: for a keyword index, the words of its command before the row its line may hold ("GIVE
  // x y Q r", "MULT n x y Q r"); 0 for a command that opens no rows. The row waits for the rows'
  // reader (ReadRowLine); one that no reader took goes with the command.
  std::function<std::int32_t(std::int32_t)> rowWords{};
  // Optional: for a keyword index, the answers its line may hold; a line with a word past them is
  // refused naming it and the command does not run.
  std::function<LineAnswerWords(std::int32_t)> lineAnswers{};
  // Optional: after a command's line is refused for a word past its answers, for its keyword index
  // (the lines that belong to it read and said); kMatchLine where a line waits to be matched.
  std::function<MenuNext(std::int32_t)> answersRefused{};
};

// The commands whose own line may hold something past the keyword: a file name (lineAnswers with
// most >= 1), numbers up to a word and none past it (lineAnswers with most 0) or a first row
// (rowWords > 0), of every menu run so far, as the menus' own setups give
// them (the commands of their keyword tables): what tests generate their own-line cases from. Menu
// state; lives for the process, each command recorded once, never cleared.
struct MenuOwnLineCommand {
  std::string menu;     // the menu's illegal-command message, which names it
  std::string keyword;  // its keyword (by index in the menu's tables)
  std::vector<std::string> path;  // word 1 of the lines that opened the menu, from the main menu's on
  std::int32_t index = 0;
  LineAnswerWords words;     // its file name's words (most 0: none)
  std::int32_t rowWords = 0; // the words before its first row (0: it takes none)
};
const std::vector<MenuOwnLineCommand>& MenuOwnLineCommandsSeen();
// A menu loop other than RunMenuFrame (the check sub-menus), while it runs: its commands are recorded
// among MenuOwnLineCommandsSeen from its tables (those after the first following on in index) and
// lineAnswers, and word 1 of the line that opened it stands in their paths as a frame's does.
class OtherFrame {
 public:
  OtherFrame(std::string_view illegalCommand, std::span<const std::string_view> tables,
             const std::function<LineAnswerWords(std::int32_t)>& lineAnswers);
  ~OtherFrame();
  OtherFrame(const OtherFrame&) = delete;
  OtherFrame& operator=(const OtherFrame&) = delete;
};

// True while the frame asks the running menu's match which command a data line names, to learn
// what its own line takes: a match that judges data lines (and says their refusals) only names
// the keyword then.
bool OwnLineProbing();

// True when word 1 of the parsed line is a command word (IsCommandWord) of a menu running: the menu
// in force or one it was entered from.
bool RunningMenusCommandWord();

// Runs the command of a keyword index.
using MenuAction = std::function<MenuNext(std::int32_t index)>;

// [SECTION] Command loop
// The loop: until an action leaves, an exit request leaves (by setup.emptyLine) or an unmatched
// command is handed back. True only in the last case.
bool RunMenuFrame(const MenuSetup& setup, const MenuAction& action);
// Word 1 against a table with all three flags cleared first; the keyword index (0 for a line the
// front end took before the match).
std::int32_t MatchMenuKeyword(std::string_view table);

// The command's own line holds its first row after its first `keep` words: kept for the next
// ReadRowLine, which takes it as if read. False when the line holds no word after them.
bool HoldCommandRow(std::int32_t keep);
// A line of rows, parsed: the command's row that waits (CommandRow: a first word that is no number
// is said and a line read in its place), else a line read.
void ReadRowLine();
// Drops a row that waits (its command did not open its rows).
void DropCommandRow();

// A banner: head, the number in four columns and tail as line 1 of MessageLines, the further lines
// after it; the number of lines.
std::int32_t MenuBannerLines(std::string_view head, std::int32_t number, std::string_view tail,
                             std::initializer_list<std::string_view> further);
// The same banner written on the message channel.
void ShowMenuBanner(std::string_view head, std::int32_t number, std::string_view tail,
                    std::initializer_list<std::string_view> further);

// Reads a further line of an element of several lines (a doublet's second point, an area element's
// corners and values, a transient well's second line), which takes up to taken numbers and holds
// at least due of them (0: taken; a row short of them is refused), prompt written before each read: an empty or comment line is passed over, and the menu's COMM; a refused line (a header row, a word that is no number, an empty
// field: FurtherLineOf) is said naming it and the next line read in its place, the element going
// on; a command of the menu (see MenuWords; STOP and the front end's words included) ends the
// element, said naming what of it is dropped (element, typed: FurtherLineOf), and waits in
// CommandLine for the menu to match it. Else the line is data for the element's readers.
FurtherLine ReadFurtherLine(const MenuWords& menu, std::string_view element, std::string_view typed,
                            std::int32_t taken, const std::function<void()>& prompt = {}, std::int32_t due = 0);
// The same for a menu of one keyword table.
FurtherLine ReadFurtherLine(std::string_view table, std::initializer_list<std::string_view> banner,
                            std::string_view element, std::string_view typed, std::int32_t taken,
                            const std::function<void()>& prompt = {}, std::int32_t due = 0);

// [SECTION] Shared commands
// HELP: the help file listed on the message channel.
void ShowHelpFile(std::string_view file);

}  // namespace engine
