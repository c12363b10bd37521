// The frame that every check sub-menu (and the CHECK menu itself) runs: the command loop with its
// deferred messages, the range of list positions with its three rules, the shared commands LAYER,
// LAYOUT and PAGE (HELP is the menus' ShowHelpFile), the guarded head of a report line, and the
// report fields.
//
// Index:
//   [SECTION] Report fields
//   [SECTION] Command loop
//   [SECTION] Shared commands
//   [SECTION] Range
//   [SECTION] Guarded head
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/check/check.hpp"
#include "engine/shell/core.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

// [SECTION] Report fields
// Real fields of the check reports. Scaled: one non-zero digit before the point (1.23456E+02), as
// after a 1P and as the CHECK menu's own En.d; plain: 0.123456E+03. The check reports print their
// reals scaled; plain only in the few fields that are unscaled on purpose: the curvilinear element
// listing (slope, BIG G, DYMIMA) and function probe, the double-root PVAR coefficients, and the
// fields written without 1P in the well and area-element checks (WELL-CHECK's factor and DISC,
// AREL-CHECK's DISC and CORN).
inline std::string EScaled(double v, int w, int d) { return FmtE(v, w, d, 1); }
inline std::string EPlain(double v, int w, int d) { return FmtE(v, w, d, 0); }
inline std::string Blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }
// Line i (1..8) of the message buffer.
void PutLine(std::int32_t i, const std::string& text);

// [SECTION] Command loop
// What distinguishes one sub-menu's loop.
struct CheckFrameSetup {
  std::string_view prompt;              // empty: no prompt
  std::string_view illegalCommand;      // ILLEGAL without MISSING at the previous turn
  std::string_view illegalParameters;   // MISSING at the previous turn
  std::string_view rangeFirst = check_msg::kRangeFirst;  // the deferred range notice
  std::int32_t bannerChannel = 2;
  // Keyword tables tried in turn (a table only when word 1 matched none before it); the index
  // continues over the tables. Unused entries are empty.
  std::array<std::string_view, 3> tables{};
  // Keyword indices of point queries that only evaluate the field (0: none). Their lines keep the
  // model generation, so evaluation caches stay filled from query to query; every other line
  // advances it before and after its action, and so does entering the menu.
  std::array<std::int32_t, 4> fieldQueries{};
  // Optional: for a keyword index, the words its line takes (NumbersUpTo): a word past them, or a
  // comma that makes one or reads two ways, refuses the line naming it and the command does not run.
  std::function<LineAnswerWords(std::int32_t)> lineAnswers{};
};

// The settings of a sub-menu with one keyword table.
CheckFrameSetup SubMenuSetup(std::string_view prompt, std::string_view illegalCommand,
                             std::string_view illegalParameters, std::string_view keywords,
                             std::function<LineAnswerWords(std::int32_t)> lineAnswers = {});

// State of one visit of a sub-menu.
struct CheckFrame {
  std::int32_t layer = 1;      // the sub-menu's own current layer
  std::int32_t index = 0;      // keyword index of the line just read; 1 for an empty line, 0 for no match
  std::int32_t previous = 0;   // index of the line before it (0 at entry)
  bool rangeNeeded = false;    // a listing lacked its range: the notice opens the next turn
};

// Writes the banner into MessageLines and returns its number of lines.
using CheckBanner = std::function<std::int32_t(const CheckFrame&)>;
// Runs the command of frame.index; true leaves the sub-menu.
using CheckAction = std::function<bool(CheckFrame&)>;

// The loop: prompt (unless ConsoleMode), the previous turn's messages, banner, one command line,
// its keyword, the command; until an action returns true. An empty or comment line only starts the
// next turn; a line the front end took as STOP leaves.
void RunCheckFrame(const CheckFrameSetup& setup, CheckFrame& frame, const CheckBanner& banner,
                   const CheckAction& action);
// The entry into a check sub-menu: a frame at the active layer, run until the sub-menu returns.
void RunCheckSubMenu(const CheckFrameSetup& setup, const CheckBanner& banner, const CheckAction& action);
// Word 1 against the tables in turn, the flags cleared before each; the continued index (index of
// the last table tried when none matched).
std::int32_t MatchCheckKeyword(const std::array<std::string_view, 3>& tables);
// Keywords of a table ("KEY1 KEY2 ... $").
std::int32_t KeywordCount(std::string_view table);

// [SECTION] Shared commands
// A layer past the model's layers is refused: kNoSuchLayer1 + n + kNoSuchLayer2 + the model's
// layers + kNoSuchLayer3 on the error channel, false. A number below 1: kNoSuchLayer1 + n +
// kBelowOne. Word 2 that is no whole number: the line is refused naming it (cmdline's kSlipLine ...
// kNoNumber1 + 2 + kNotALayer + the word + kSlipEnd).
namespace check_layer_msg {
inline constexpr const char* kNoSuchLayer1 = "+++LAYER ";
inline constexpr const char* kNoSuchLayer2 = " NOT TAKEN: THE MODEL HAS ";
inline constexpr const char* kNoSuchLayer3 = " LAYER(S)+++";
inline constexpr const char* kBelowOne = " NOT TAKEN: THE LAYERS ARE NUMBERED FROM 1+++";
inline constexpr const char* kNotALayer = " AS A LAYER NUMBER (";
}  // namespace check_layer_msg
bool CheckLayerInModel(std::int32_t n);
// LAYER n of the check menus: n from word 2, a layer of the model, and no word after it; else the
// line is refused, said naming the word or the layer, and false with n unchanged. Without word 2,
// an optional number keeps n (true); a number due sets the missing-parameters flags (false).
bool CheckLayerWord(std::int32_t& n, bool optional);
// LAYER n: CheckLayerWord into the frame's layer; false when nothing changed.
bool CheckLayerCommand(CheckFrame& frame);
// LAYOUT: with items, a drawing of the layer's items that one further input line ends; without,
// a new picture.
void CheckLayout(bool anyItems, const std::function<void()>& draw);
// PAGE: a new picture.
void CheckPage();

// [SECTION] Range
enum class RangeRule {
  kAdjusting,  // a start beyond the count is pulled back to it (nothing stored without items)
  kKeeping,    // stored as given (start at least 1), end cut to the count
  kClearing,   // as kKeeping, but a start or end message leaves no range set
};

// A range of list positions of one kind. Lives with its sub-menu for the process.
struct CheckRange {
  std::int32_t kind = 1;   // 1-based index into the sub-menu's kind table
  std::int32_t first = 1;  // NR1
  std::int32_t last = 0;   // NR2
  Lf set = kFalse;
};

struct RangeSetup {
  std::string_view kinds;   // kind table; empty: the numbers start at word 2
  RangeRule rule = RangeRule::kKeeping;
  std::string_view ending;  // after the count in the start and end messages
  std::int32_t countWidth = 6;
};

// RANGE [kind] NR1 [NR2] with count(kind) items in the current layer. A kind word or number that
// cannot be read leaves the range as it was (the flags tell the next turn).
void RangeCommand(CheckRange& range, const RangeSetup& setup, const std::function<std::int32_t(std::int32_t)>& count);
// After a change of layer, with count items of the range kind there: a start beyond the count
// becomes 0, the end is cut to the count, and a range with a start or end of 0 is no longer set.
void RefitRange(CheckRange& range, std::int32_t count);
// The positions a listing walks: first..last cut to 1..count (empty when last < first).
inline std::int32_t ListFirst(const CheckRange& r) { return r.first < 1 ? 1 : r.first; }
inline std::int32_t ListLast(const CheckRange& r, std::int32_t count) { return r.last < count ? r.last : count; }

// [SECTION] Guarded head
// The head of a layer at a point for a report. Where the layer's conductivity or thickness is zero
// at the point and the potential is positive no head exists: a notice on the error channel and
// false (the report goes on without the line).
bool CheckHeadAt(std::int32_t layer, std::complex<float> z, float& head);
bool CheckHeadAtD(std::int32_t layer, std::complex<double> z, double& head);
// The same test for a potential phi already in hand at z.
bool HeadDefinedFor(std::int32_t layer, std::complex<double> z, double phi);

// Each sub-menu that keeps a range of elements forgets it (for ForgetCheckRanges).
void AtCheckForgetRange();
void ArelCheckForgetRange();
void BwCheckForgetRange();
void CurelCheckForgetRange();
void DoubletCheckForgetRange();
void DrootCheckForgetRange();
void LinesinkCheckForgetRange();
void SbCheckForgetRange();
void VdCheckForgetRange();
void VarelCheckForgetRange();
void WellCheckForgetRange();

}  // namespace engine
