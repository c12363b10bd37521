// The check sub-menu frame.
//
// Index:
//   [SECTION] Report lines
//   [SECTION] Command loop
//   [SECTION] Shared commands
//   [SECTION] Range
//   [SECTION] Guarded head
#include "engine/check/checkframe.hpp"

#include <cmath>
#include <utility>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/field/headleak.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/textutil.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

// [SECTION] Report lines
void PutLine(std::int32_t i, const std::string& text) { MessageLines(i).set(text); }

// [SECTION] Command loop
std::int32_t KeywordCount(std::string_view table) {
  std::int32_t n = 0;
  bool inWord = false;
  for (char ch : table) {
    if (ch == '$') break;
    if (ch == ' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++n;
    }
  }
  return n;
}

std::int32_t MatchCheckKeyword(const std::array<std::string_view, 3>& tables) {
  std::int32_t offset = 0;
  for (const std::string_view table : tables) {
    if (table.empty()) break;
    const std::int32_t index = MatchMenuKeyword(table);
    if (!IsTrue(ParserState.illegal)) return index + offset;
    offset += KeywordCount(table);
  }
  return 0;
}

CheckFrameSetup SubMenuSetup(std::string_view prompt, std::string_view illegalCommand,
                             std::string_view illegalParameters, std::string_view keywords,
                             std::function<LineAnswerWords(std::int32_t)> lineAnswers) {
  CheckFrameSetup setup;
  setup.prompt = prompt;
  setup.illegalCommand = illegalCommand;
  setup.illegalParameters = illegalParameters;
  setup.tables = {keywords};
  setup.lineAnswers = std::move(lineAnswers);
  return setup;
}

void RunCheckFrame(const CheckFrameSetup& setup, CheckFrame& frame, const CheckBanner& banner,
                   const CheckAction& action) {
  ParserStateData& ps = ParserState;
  const bool queries = setup.fieldQueries[0] != 0;
  auto isQuery = [&](std::int32_t index) {
    for (std::int32_t q : setup.fieldQueries)
      if (q != 0 && q == index) return true;
    return false;
  };
  if (queries) AdvanceModelGeneration();
  // Its commands' words, as the other menus' (MenuOwnLineCommandsSeen).
  const OtherFrame other(setup.illegalCommand, setup.tables, setup.lineAnswers);
  ClearFlags();
  for (;;) {
    if (!setup.prompt.empty() && !IsTrue(ConsoleMode())) ShowPrompt(setup.prompt);
    if (IsTrue(ps.missing)) {
      Say(3, std::string(setup.illegalParameters));
    } else if (IsTrue(ps.illegal)) {
      Say(3, std::string(setup.illegalCommand));
    }
    if (frame.rangeNeeded) Say(3, std::string(setup.rangeFirst));
    ClearFlags();
    frame.rangeNeeded = false;
    const std::int32_t lines = banner(frame);
    TermIo(setup.bannerChannel, lines);
    if (queries) KeepGenerationForNextLine();
    TermIo(1, 1);
    if (queries) TakeGenerationKeep();  // a request that no read took lapses here
    ParseLine();
    frame.previous = frame.index;
    frame.index = MatchCheckKeyword(setup.tables);
    const bool query = queries && !IsTrue(ps.empty) && !Failed() && isQuery(frame.index);
    if (queries && !query) AdvanceModelGeneration();
    if (IsTrue(ps.empty)) {
      // An empty or comment line, or a line the front end took (STOP, function keys).
      frame.index = 1;
      if (IsTrue(ExitRequested())) return;
      continue;
    }
    if (Failed()) continue;
    // A decimal comma among the line's numbers refuses it, as it refuses a row.
    bool taken = !OwnLineDecimalComma(kMaxWords);
    if (taken && setup.lineAnswers) {
      const LineAnswerWords words = setup.lineAnswers(frame.index);
      taken = words.first <= 0 || TakeLineAnswers(words.first, words.most, words.due);
      DropLineAnswers();
    }
    if (!taken) {
      // A refused line ran nothing: the command before it stays the previous one (a series goes on).
      frame.index = frame.previous;
      continue;
    }
    const bool done = action(frame);
    if (queries && !query) AdvanceModelGeneration();
    if (done) return;
  }
}

void RunCheckSubMenu(const CheckFrameSetup& setup, const CheckBanner& banner, const CheckAction& action) {
  CheckFrame frame;
  frame.layer = ActiveLayer();
  RunCheckFrame(setup, frame, banner, action);
}

// [SECTION] Shared commands
bool CheckLayerInModel(std::int32_t n) {
  using namespace check_layer_msg;
  if (n < 1) {
    Say(3, kNoSuchLayer1 + std::to_string(n) + kBelowOne);
    return false;
  }
  const std::int32_t layers = LayerCount();
  if (n <= layers) return true;
  Say(3, kNoSuchLayer1 + std::to_string(n) + kNoSuchLayer2 + std::to_string(layers) + kNoSuchLayer3);
  return false;
}

bool CheckLayerWord(std::int32_t& n, bool optional) {
  if (optional && WordCount() < 2) return true;
  // A word past the number: the line is refused naming it, as the input menus refuse it.
  if (WordCount() >= 3 && !TakeLineAnswers(3, 0)) return false;
  const std::int32_t read = GetInt(2);
  if (IsTrue(ParserState.missing)) return false;
  if (Failed()) {
    GetStr(2);
    ClearFlags();
    SayLineRefusal(std::string(cmdline_msg::kNoNumber1) + std::to_string(2 + ParserState.wordShift) +
                   check_layer_msg::kNotALayer + CommandLine.stringParameter.trimmed() + cmdline_msg::kSlipEnd);
    return false;
  }
  if (!CheckLayerInModel(read)) return false;
  n = read;
  return true;
}

bool CheckLayerCommand(CheckFrame& frame) { return CheckLayerWord(frame.layer, false); }

void CheckLayout(bool anyItems, const std::function<void()>& draw) {
  if (!anyItems) {
    NewPicture();
    return;
  }
  DRAWIN();
  draw();
  GetCommand();
  EndPage();
}

void CheckPage() { NewPicture(); }

// [SECTION] Range
namespace {

void RangeMessage(const char* head, std::int32_t n, const RangeSetup& setup) {
  Say(3, std::string(head) + FmtI(n, setup.countWidth) + std::string(setup.ending));
}

}  // namespace

void RangeCommand(CheckRange& range, const RangeSetup& setup, const std::function<std::int32_t(std::int32_t)>& count) {
  ParserStateData& ps = ParserState;
  std::int32_t kind = 0;
  std::int32_t word = 2;
  if (!setup.kinds.empty()) {
    ClearFlags(FlagReset::kWithEmpty);
    MatchKeyword(setup.kinds, 2, kind);
    if (IsTrue(ps.illegal) || IsTrue(ps.empty)) {
      ps.empty = kFalse;
      if (!IsTrue(ps.illegal)) ps.illegal = kTrue;
      return;
    }
    word = 3;
  }
  std::int32_t first = GetInt(word);
  std::int32_t last = first;
  if (WordCount() > word) last = GetInt(word + 1);
  if (Failed()) return;
  const std::int32_t n = count(kind);
  switch (setup.rule) {
    case RangeRule::kAdjusting:
      if (first > n) {
        RangeMessage(check_msg::kStartAddress, n, setup);
        if (n == 0) return;
        first = n;
      }
      if (last > n) {
        RangeMessage(check_msg::kEndAddress, n, setup);
        last = n;
      }
      range = CheckRange{kind, first, last, kTrue};
      return;
    case RangeRule::kKeeping:
    case RangeRule::kClearing: {
      if (first < 1) first = 1;
      range = CheckRange{kind, first, last, kTrue};
      bool message = true;
      if (first > n) {
        RangeMessage(check_msg::kStartAddress, n, setup);
      } else if (last > n) {
        RangeMessage(check_msg::kEndAddress, n, setup);
      } else {
        message = false;
      }
      if (range.last > n) range.last = n;
      if (message && setup.rule == RangeRule::kClearing) range.set = kFalse;
      return;
    }
  }
}

void RefitRange(CheckRange& range, std::int32_t count) {
  if (range.first > count) range.first = 0;
  if (range.last > count) range.last = count;
  if (range.first == 0 || range.last == 0) range.set = kFalse;
}

// [SECTION] Guarded head
bool HeadDefinedFor(std::int32_t layer, std::complex<double> z, double phi) {
  if (phi <= 0.0 || IsTrue(LfVdLayer(layer))) return true;
  double k, H, b, n;
  ZonePropsAt(layer, z, k, H, b, n);
  if (0.5 * k * H * H != 0.0) return true;
  Say(3, k == 0.0 ? check_msg::kNoHeadCond : check_msg::kNoHeadThickness);
  return false;
}

// One evaluation of the potential's real part both decides and gives the head: HeadAtD converts the
// same Phi outside variable-density layers, which always have a head.
bool CheckHeadAtD(std::int32_t layer, std::complex<double> z, double& head) {
  z = DbPointOffLines(layer, z);  // on a doublet: the head beside it
  if (IsTrue(LfVdLayer(layer))) {
    head = HeadAtD(layer, z);
    return true;
  }
  const double phi = PotentialRealAtD(layer, z);
  if (!HeadDefinedFor(layer, z, phi)) return false;
  head = PotentialToHeadD(layer, phi, z);
  // An infinite head beside a singularity or past single precision is shown (with the terminal's
  // notice); one of a solution that is not finite is refused.
  if (!std::isfinite(static_cast<float>(head)) && ReportSolutionNotFinite()) return false;
  return true;
}

bool CheckHeadAt(std::int32_t layer, std::complex<float> z, float& head) {
  double h = 0.0;
  if (!CheckHeadAtD(layer, std::complex<double>(z.real(), z.imag()), h)) return false;
  head = static_cast<float>(h);
  return true;
}

}  // namespace engine
