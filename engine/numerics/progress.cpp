// Progress display and output buffer (see progress.hpp).
#include "engine/numerics/progress.hpp"

#include "engine/numerics/messages.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/units.hpp"

namespace engine {

// Kept between calls, so labels run on from the previous run unless ProgressStart comes first.
ProgressStateData ProgressState;
BufStrData bufstr;

namespace {

// The step number and a blank at the console's current position.
void WriteNumber() {
  const auto& p = ProgressState;
  for (std::size_t k = 1; k <= 4; ++k) WriteChar(p.number.sub(k, k));
  WriteChar(" ");
}

}  // namespace

void ProgressStart(Lf& flag) {
  auto& p = ProgressState;
  flag = ProgressQuery();
  p.steps = 0;
  p.dots = 0;
  p.number.blank();
  EndConsoleLine();
}

void ProgressStep(int m) {
  auto& p = ProgressState;
  if (p.steps == 0) EndConsoleLine();
  YieldToGui();
  // Taken before steps is raised, so the label counts the steps already done: with m = 2 the third
  // call raises dots to 3, opens a new line and labels it 2.
  p.number.set(FmtI(p.steps, 4));
  if (p.dots == 0) WriteNumber();
  p.dots = p.dots + 1;
  p.steps = p.steps + 1;
  if (p.dots > m) {
    p.dots = 1;
    EndConsoleLine();
    WriteNumber();
  }
  WriteChar(".");
}

void BufStrAppend(std::int32_t /*unit*/, std::string_view text, int n) {
  auto& b = bufstr;
  if (n < 0) n = 0;
  if (b.length + n > kBufStrCapacity) FatalStop(numtext::kBufStrOverflow);
  for (int k = 1; k <= n; ++k) {
    const std::size_t from = static_cast<std::size_t>(k - 1);
    // Positions in b.text count from 1, those in text from 0; when text is shorter than n, blanks
    // fill the rest.
    b.text(static_cast<std::size_t>(b.length + k)) = from < text.size() ? text[from] : ' ';
  }
  b.length += n;
}

void BufStrWrite(std::int32_t unit, std::string_view text, int n) {
  BufStrAppend(unit, text, n);
  WriteChars(unit, bufstr.text.view(), 1, bufstr.length);
  // Only the length is reset; old characters stay until later appends overwrite them.
  bufstr.length = 0;
}

}  // namespace engine
