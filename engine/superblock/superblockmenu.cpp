// The SUPERBLOCK menu: the box window, the number of columns, terms and tolerance, drawing, the
// switch, and the layout of the boxes.
//
// Index:
//   [SECTION] Layout
//   [SECTION] Commands
//   [SECTION] SuperblockMenu
#include <cmath>
#include <complex>
#include <string>

#include "engine/model/draw.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/superblock.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/viewplaces.hpp"

namespace engine {

namespace {
using namespace superblock_msg;
using Cd = std::complex<double>;

// The SUPERBLOCK menu's own state: the first-entry flag and the off-state (kept between visits).
struct SuperblockMenuStateData {
  bool firstEntry = true;
  bool off = false;
};
// Menu state; lives for the process; the model reset puts it back (SbMenuReset).
SuperblockMenuStateData SuperblockMenuState;
}  // namespace

void SbMenuReset() { SuperblockMenuState = SuperblockMenuStateData{}; }

// [SECTION] Layout
namespace {

// The boxes over the window (x1, y1)..(x2, y2) in s.nx columns: the rows, the side, the centres,
// the window's upper right corner moved to the last edges and the outer radius. Returns the number
// of boxes the window takes (0 for a window of no area or a reversed one); nothing is stored when it
// is not within 1..kSbMaxBoxes.
std::int64_t LayOutBoxes(SuperblockDataData& s, float x1, float y1, float x2, float y2) {
  const float side = (x2 - x1) / static_cast<float>(s.nx);
  const float height = y2 - y1;
  // A window of no area or a reversed one lays out nothing (the quotient would be meaningless).
  std::int64_t ny = 0;
  if (side > 0.0f && height > 0.0f) {
    const float rows = height / side;
    ny = rows < 1e9f ? static_cast<std::int64_t>(rows) : std::int64_t{1000000000};
    if (static_cast<float>(ny) * side < height) ny += 1;
  }
  const std::int64_t boxes = std::int64_t{s.nx} * ny;
  if (boxes > kSbMaxBoxes || boxes < 1) return boxes;
  s.x1 = x1;
  s.y1 = y1;
  s.ny = static_cast<std::int32_t>(ny);
  s.boxes = static_cast<std::int32_t>(boxes);
  s.side = side;
  s.scale = side / 1.4142135f;
  s.halfSide = side / 2.0f;
  for (std::int32_t i = 1; i <= s.nx; ++i) s.columnCentre(i) = s.x1 + s.halfSide + static_cast<float>(i - 1) * side;
  for (std::int32_t j = 1; j <= s.ny; ++j) s.rowCentre(j) = s.y1 + s.halfSide + static_cast<float>(j - 1) * side;
  for (std::int32_t j = 1; j <= s.ny; ++j) {
    for (std::int32_t i = 1; i <= s.nx; ++i) s.centre((j - 1) * s.nx + i) = {s.columnCentre(i), s.rowCentre(j)};
  }
  s.x2 = s.columnCentre(s.nx) + s.halfSide;
  s.y2 = s.rowCentre(s.ny) + s.halfSide;
  s.centre(s.boxes + 1) = {(s.x1 + s.x2) / 2.0f, (s.y1 + s.y2) / 2.0f};
  const double dx = static_cast<double>(s.x2) - s.x1;
  const double dy = static_cast<double>(s.y2) - s.y1;
  s.outerRadius = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 2.0);
  return boxes;
}

// The map place of a window coordinate v held from the model origin: `typed` where v is the single
// it was typed as, else the place v stands for.
double MapPlace(float v, double typed, ViewAxis axis) {
  const double origin = axis == ViewAxis::kX ? ModelOrigin.x : ModelOrigin.y;
  if (static_cast<float>(typed - origin) == v) return typed;
  return origin + (axis == ViewAxis::kX ? ViewX(v) : ViewY(v));
}

}  // namespace

void SbLayout(std::int32_t& failed) {
  SuperblockDataData& s = SuperblockData;
  s.formed = false;
  s.keptAsRead = false;
  s.laidOut = false;
  if (s.tolerance < 0.0f) s.tolerance = WindowTolerance(std::fabs(s.tolerance));
  if (s.nx < 1) {
    s.nx = 0;
    Say(3, kNotPositive);
    failed = -1;
    return;
  }
  const float x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
  const std::int64_t boxes = LayOutBoxes(s, x1, y1, x2, y2);
  if (boxes > kSbMaxBoxes || boxes < 1) {
    if (boxes > kSbMaxBoxes) {
      Say(3, std::string(kTooMany1) + FmtI(boxes, 6) + kTooMany2 + FmtI(kSbMaxBoxes, 6));
    } else {
      Say(3, kNotPositive);
    }
    s.nx = 0;
    s.ny = 0;
    s.boxes = 0;
    s.side = 1.0f;
    failed = -1;
    return;
  }
  s.laid[0] = {MapPlace(x1, s.typed[0].real(), ViewAxis::kX), MapPlace(y1, s.typed[0].imag(), ViewAxis::kY)};
  s.laid[1] = {MapPlace(x2, s.typed[1].real(), ViewAxis::kX), MapPlace(y2, s.typed[1].imag(), ViewAxis::kY)};
  s.laidOut = true;
  MessageLines(1).set(kUpperRight1);
  MessageLines(2).set(std::string(kUpperRight2) + PositionX(ViewX(s.x2)) + PositionY(ViewY(s.y2)));
  TermIo(4, 2);
  failed = 0;
  s.active = kTrue;
}

void SbMoveWindow(double fromX, double fromY) {
  SuperblockDataData& s = SuperblockData;
  MoveView(s.x1, ViewAxis::kX, fromX);
  MoveView(s.y1, ViewAxis::kY, fromY);
  MoveView(s.x2, ViewAxis::kX, fromX);
  MoveView(s.y2, ViewAxis::kY, fromY);
  if (s.boxes < 1) return;
  // The series were formed about the old centres.
  s.formed = false;
  s.keptAsRead = false;
  // Laid out again over the window as it lies now: the boxes of the window typed at this origin.
  if (s.laidOut) {
    const auto held = [](double map, double origin) { return static_cast<float>(map - origin); };
    const std::int64_t boxes =
        LayOutBoxes(s, held(s.laid[0].real(), ModelOrigin.x), held(s.laid[0].imag(), ModelOrigin.y),
                    held(s.laid[1].real(), ModelOrigin.x), held(s.laid[1].imag(), ModelOrigin.y));
    if (boxes >= 1 && boxes <= kSbMaxBoxes) return;
    s.laidOut = false;
  }
  // Boxes not laid out over this window (read from a file, the window typed since, or a layout the
  // window no longer takes here): they move with it as they are.
  const Cd by(fromX - ModelOrigin.x, fromY - ModelOrigin.y);
  const auto moved = [by](std::complex<float> z) {
    const Cd m = Cd(z.real(), z.imag()) + by;
    return std::complex<float>(static_cast<float>(m.real()), static_cast<float>(m.imag()));
  };
  for (std::int32_t i = 1; i <= s.nx && i <= kSbMaxLines; ++i) s.columnCentre(i) = moved({s.columnCentre(i), 0.0f}).real();
  for (std::int32_t j = 1; j <= s.ny && j <= kSbMaxLines; ++j) s.rowCentre(j) = moved({0.0f, s.rowCentre(j)}).imag();
  for (std::int32_t e = 1; e <= s.boxes + 1 && e <= kSbMaxExpansions; ++e) s.centre(e) = moved(s.centre(e));
}

// [SECTION] Commands
namespace {

void ShowBoxWindow() {
  const SuperblockDataData& s = SuperblockData;
  MessageLines(1).set(kCurrentWindow);
  MessageLines(2).set(std::string(kX1Y1) + PositionX(ViewX(s.x1)) + PositionY(ViewY(s.y1)));
  MessageLines(3).set(std::string(kX2Y2) + PositionX(ViewX(s.x2)) + PositionY(ViewY(s.y2)));
  TermIo(4, 3);
}

// BWIN [x1 y1 x2 y2] or BWIN WIND. Numbers are stored only when every word present was read. The
// corners are positions: a corner not given keeps its place on the map, and both go to the model's
// frame.
void BoxWindow() {
  SuperblockDataData& s = SuperblockData;
  const std::int32_t words = WordCount();
  if (words < 2) {
    ShowBoxWindow();
    return;
  }
  double v[4] = {FromModelX(ViewX(s.x1)), FromModelY(ViewY(s.y1)), FromModelX(ViewX(s.x2)), FromModelY(ViewY(s.y2))};
  const std::int32_t last = words - 1 < 4 ? words - 1 : 4;
  for (std::int32_t k = 1; k <= last; ++k) {
    OptRealD(v[k - 1], k + 1);
    if (!IsTrue(ParserState.illegal)) continue;
    if (k == 1) {
      // Not a number: the window keyword.
      ClearFlags();
      std::int32_t index = 0;
      MatchKeyword(kWindowKeywords, 2, index);
      if (IsTrue(ParserState.illegal) || IsTrue(ParserState.missing)) return;
      GetWindow(s.x1, s.y1, s.x2, s.y2);
      s.laidOut = false;
    }
    return;
  }
  if (DataLineSlips(5)) return;
  const ViewPositions window;
  const std::complex<double> z1 = ModelPosition(v[0], v[1]);
  const std::complex<double> z2 = ModelPosition(v[2], v[3]);
  s.x1 = static_cast<float>(z1.real());
  s.y1 = static_cast<float>(z1.imag());
  s.x2 = static_cast<float>(z2.real());
  s.y2 = static_cast<float>(z2.imag());
  KeepViewPlace(s.x1, ViewAxis::kX, z1.real());
  KeepViewPlace(s.y1, ViewAxis::kY, z1.imag());
  KeepViewPlace(s.x2, ViewAxis::kX, z2.real());
  KeepViewPlace(s.y2, ViewAxis::kY, z2.imag());
  s.typed[0] = {v[0], v[1]};
  s.typed[1] = {v[2], v[3]};
  s.laidOut = false;
  if (s.x2 - s.x1 <= 0.0f || s.y2 - s.y1 <= 0.0f) Say(3, kNegativeArea);
}

void Columns() {
  std::int32_t nx = SuperblockData.nx;
  OptInt(nx, 2);
  if (Failed()) return;
  SuperblockData.nx = nx;
}

void DrawSwitch() {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (IsTrue(ParserState.illegal) || IsTrue(ParserState.missing)) return;
  SuperblockData.draw = ToLf(on);
}

void Tolerance() {
  if (WordCount() < 2) return;
  float t = SuperblockData.tolerance;
  OptReal(t, 2);
  if (IsTrue(ParserState.illegal)) return;
  SuperblockData.tolerance = t;
}

// TERM n: 1..50; more is cut to 50 with the message; less than 1 is refused (a series without
// terms would drop every far element from the field).
void Terms() {
  if (WordCount() < 2) return;
  std::int32_t n = SuperblockData.terms;
  OptInt(n, 2);
  if (IsTrue(ParserState.illegal)) return;
  if (n < 1) {
    ParserState.missing = kTrue;
    return;
  }
  if (n > kSbMaxTerms) {
    MessageLines(1).set(std::string(kTerms1) + FmtI(kSbMaxTerms + 1, 4) + ";");
    MessageLines(2).set(std::string(kTerms2) + FmtI(kSbMaxTerms, 4) + " +++");
    TermIo(3, 2);
    n = kSbMaxTerms;
  }
  SuperblockData.terms = n;
}

}  // namespace

// [SECTION] SuperblockMenu
void SuperblockMenu() {
  enum Keyword : std::int32_t { kBwin = 1, kXbox, kHelp, kDraw, kTol, kTerm, kSolv, kOn, kOff, kRetu };
  SuperblockDataData& s = SuperblockData;
  if (SuperblockMenuState.firstEntry) {
    SuperblockMenuState.firstEntry = false;
    GetWindow(s.x1, s.y1, s.x2, s.y2);
  }
  const MenuSetup frame{
      .illegalParameters = kIllegalParameters,
      .illegalCommand = kIllegalCommand,
      .keywords = kKeywords,
      .emptyLine = EmptyLine::kLeaveOnExit,
      .banner =
          [] {
            MessageLines(1).set(kBanner1);
            MessageLines(2).set(kBanner2);
            MessageLines(3).set(kBanner3);
            TermIo(2, 3);
          },
      // A blank line is BWIN without arguments: it shows the box window.
      .admit = [](std::int32_t) {
        if (IsTrue(ParserState.empty) && !IsTrue(ExitRequested()) && CommandLine.line.trimmed().empty()) {
          ShowBoxWindow();
        }
        return true;
      },
      // BWIN reads its window as a row, by the rows' rules.
      .lineAnswers = [](std::int32_t index) {
        return index == kXbox || index == kDraw || index == kTol || index == kTerm ? NumbersUpTo(2) : LineAnswerWords{};
      }};
  RunMenuFrame(frame, [&s](std::int32_t index) {
    std::int32_t failed = 0;
    switch (index) {
      case kBwin: BoxWindow(); break;
      case kXbox: Columns(); break;
      case kHelp: ShowHelpFile(kHelpFile); break;
      case kDraw: DrawSwitch(); break;
      case kTol: Tolerance(); break;
      case kTerm: Terms(); break;
      case kSolv:
        ShowCalculating();
        SbLayout(failed);
        if (failed == 0) SbInit();
        EndCalculating();
        break;
      case kOn:
        SuperblockMenuState.off = false;
        s.active = kTrue;
        break;
      case kOff:
        SuperblockMenuState.off = true;
        s.active = kFalse;
        s.draw = kFalse;
        break;
      case kRetu:
        if (SuperblockMenuState.off) return MenuNext::kLeave;
        SbLayout(failed);
        if (failed == 0) return MenuNext::kLeave;
        break;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
