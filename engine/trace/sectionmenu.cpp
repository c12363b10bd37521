// The SECTION module: a vertical cross-section along a straight line in the plane. For each layer of
// a range one quantity is sampled at equally spaced points along the line and drawn over the layer
// geometry, at VFAC times its value; the front end shows it in its section mode until RETU.
//
// Index:
//   [SECTION] Messages and settings
//   [SECTION] Computation
//   [SECTION] Commands
//   [SECTION] Menu
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/field/headleak.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/menuframe.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

// [SECTION] Messages and settings
namespace section_msg {
inline constexpr const char* kPrompt = "section#";
inline constexpr const char* kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN SECTION+++";
inline constexpr const char* kIllegal = "+++ILLEGAL COMMAND IN SECTION+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=SECTION             Level=1    Routine=INPUT             ///";
inline constexpr const char* kBanner2 = "<SECTION>[RX1,RY1,RX2,RY2]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]";
inline constexpr const char* kBanner3 = "<LAYER>(NR.START,NR.END)<COMPUTE>(NR. OF POINTS)<HEAD><POTENTIAL><PSI><LEAK>";
inline constexpr const char* kBanner4 =
    "<LOWBOUN>(<ON>/<OFF>)<BASE>(<ON>/<OFF>)<TOP>(<ON>/<OFF>)'<SURFACE>(<ON>/<OFF>)";
inline constexpr const char* kBanner5 = "<LKUP>(<ON>/<OFF>)<PLOT><VIEWPORT>(FACTOR)[X1,Y1]<HELP><PAGE><RETURN>";
inline constexpr const char* kHelp = "SecIn.hlp";
inline constexpr const char* kLineIs = "RX1S,RY1S,RX2S,RY2S=";  // + 4 x E14.6
inline constexpr const char* kMaxPoints = "+++MAX NR. OF POINTS EXCEEDED; IT IS SET TO";  // + I4
inline constexpr const char* kMinPoints = "NR OF POINTS SHOULD BE GREATER THAN OR EQUAL TO TWO";
inline constexpr const char* kIncrements = "NUMBER OF INCREMENTS IS SET TO";  // + I6
inline constexpr const char* kMinMax = "MIN VAL AND MAX VAL : ";          // + 2 x E14.6
inline constexpr const char* kBeforePlot = "YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING";
inline constexpr const char* kZeroLine = "+++SECTION LINE OF ZERO LENGTH; THE LINE IS NOT CHANGED+++";
inline constexpr const char* kLongLine = "+++SECTION LINE TOO LONG; THE LINE IS NOT CHANGED+++";
inline constexpr const char* kLayerRange = "+++LAYER NUMBERS MUST LIE BETWEEN 1 AND THE NUMBER OF LAYERS+++";
}  // namespace section_msg

namespace {
using Cf = std::complex<float>;
// Starting value for the running minimum and maximum. They begin crossed (min = 1e25, max =
// -1e25), so min > max afterwards means that nothing was sampled.
constexpr float kHuge = 1e25f;
// Points of a section computed by the first PLOT without COMP.
constexpr std::int32_t kPlotPoints = 500;

// The SECTION module's settings; they persist between visits.
struct SectionFlagsData {
  // Layer range, numbered from 1. LAYE stores it with first <= last and both within the layer
  // count.
  std::int32_t first = 1, last = 1;
  Lf top = kTrue, base = kTrue, lowb = kFalse, surf = kFalse, lkup = kFalse;
  // Set by COMP or by the first PLOT and cleared by Leave. While it is set, PLOT draws the stored
  // profiles without sampling again.
  Lf computed = kFalse;
  // The plan view's window, copied at entry and put back by Leave, because the section uses the
  // same PlotWindow for its own axes.
  float planX1 = 0.0f, planY1 = 0.0f, planX2 = 0.0f, planY2 = 0.0f;
  std::int32_t planNX = 0;
  Lf copyNeeded = kTrue;
  SectionVfacMemory vfacKept;
  // Vertical range of the last computation, before VFAC is applied.
  float min = 0.0f, max = 0.0f;
};
// Menu state; lives for the process.
SectionFlagsData SectionFlags;

std::string PlainE14(double v) { return FmtE(v, 14, 6, 0); }

// The three counts are set together, so that code reading any one of them sees the same number of
// points.
void SetPointCount(std::int32_t n) {
  GridSpec.SectionPointCount = GridSpec.SectionValueCount = GridSpec.SectionIntegerCount = n;
}

// The count held to the table: above kMaxSectionPoints it is set to the limit with its line.
std::int32_t LimitIncrements(std::int32_t n) {
  if (n <= kMaxSectionPoints) return n;
  Say(2, std::string(section_msg::kIncrements) + FmtI(kMaxSectionPoints, 6));
  return kMaxSectionPoints;
}

// Unit vector and length of the line; false (nothing changed) for a line of zero length or one whose
// length is beyond the single range (the section's window is its length).
bool SetLineGeometry(float x1, float y1, float x2, float y2) {
  // The squares leave the single range before the length itself does: dx = 1e20 gives an infinite
  // L and is refused as too long, while dx = 1e-23 squares to zero and is refused as zero length.
  const float dx = x2 - x1, dy = y2 - y1;
  const float L = std::sqrt(dx * dx + dy * dy);
  // Written as a negated comparison so that a NaN length is refused here too, before it can reach
  // the divisions below.
  if (!(L > 0.0f)) {
    Say(3, section_msg::kZeroLine);
    return false;
  }
  if (!std::isfinite(L)) {
    Say(3, section_msg::kLongLine);
    return false;
  }
  GridSpecData& g = GridSpec;
  // Stored only after both tests, so a refused line leaves the old ends, length and direction
  // together. From (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8).
  g.RX1S = x1, g.RY1S = y1, g.RX2S = x2, g.RY2S = y2;
  g.SectionLength = L;
  g.SectionDirX = dx / L;
  g.SectionDirY = dy / L;
  return true;
}

// The grid quantity selected among codes 1 to 6; 0 for any other.
std::int32_t SelectedQuantity() {
  // The lowest code wins when more than one quantity is switched on.
  for (std::int32_t code = 1; code <= 6; ++code) {
    if (IsTrue(GridSpec.quantity(code))) return code;
  }
  return 0;
}

// The point evaluators given to SectionMenu, held here so that COMP and PLOT can both reach them
// through Compute. The quantity drawn for code 5 comes from base2; base only widens the vertical
// range.
struct SectionFunctionsData {
  SectionPointFunction head, potential, stream, surface, base, base2;
};
// Menu state: set at each entry of the section level.
SectionFunctionsData SectionFunctions;

}  // namespace

// [SECTION] Computation
void ComputeSection(std::int32_t first, std::int32_t last, SectionPointFunction fHead, SectionPointFunction fPotential,
                    SectionPointFunction fStreamFunction, SectionPointFunction fSurface, SectionPointFunction fBase,
                    SectionPointFunction fBase2, float& max, float& min, Lf surf, Lf top, Lf base, Lf lkup) {
  GridSpecData& g = GridSpec;
  max = -kHuge;
  min = kHuge;
  // Length and direction are derived again from the stored ends, so a computation does not depend
  // on SECT having been given first. A refused line returns with max and min still crossed and the
  // window untouched.
  if (!SetLineGeometry(g.RX1S, g.RY1S, g.RX2S, g.RY2S)) return;
  const float L = g.SectionLength;
  // A square window of side L to start with. Its vertical part survives only when the layer range
  // turns out empty; otherwise the end of this function replaces it.
  PlotWindow.X1 = PlotWindow.Y1 = 0.0f;
  PlotWindow.X2 = PlotWindow.Y2 = L;
  std::int32_t n = LimitIncrements(g.SectionPointCount);
  // At least two points, since the spacing divides by n - 1. The count is written back so that
  // PLOT walks exactly the points computed here.
  n = std::max(n, 2);
  SetPointCount(n);
  // Distances along the line, from 0 to L: with L = 100 and n = 5 they are 0, 25, 50, 75 and 100.
  for (std::int32_t k = 1; k <= n; ++k) SectionPositions(k) = static_cast<float>(k - 1) * L / static_cast<float>(n - 1);
  const std::int32_t quantity = SelectedQuantity();
  // The range is held to the rows of the profile table. If it is empty after that, no layer is
  // sampled.
  const std::int32_t lo = std::max(first, 1), hi = std::min(last, kTrLayers);
  for (std::int32_t layer = hi; layer >= lo; --layer) {
    for (std::int32_t k = 1; k <= n; ++k) {
      const float s = SectionPositions(k);
      const Cf p(g.RX1S + g.SectionDirX * s, g.RY1S + g.SectionDirY * s);
      // A reference into the table: the sample is stored in place, and when no quantity is
      // selected the old entry still takes part in the range below.
      float& value = SectionProfiles.top(k, layer);
      switch (quantity) {
        case 1: value = fHead(layer, p); break;
        case 2: value = fPotential(layer, p); break;
        case 3: value = fStreamFunction(layer, p); break;
        case 4: value = fSurface(layer, p); break;
        case 5: value = fBase2(layer, p); break;
        // For layer 2 this asks for index 2 with LKUP on and for index 3 with it off.
        case 6: value = LeakageAt(layer, IsTrue(lkup) ? layer : layer + 1, p, 0.0f); break;
        default: break;  // the row keeps what it held
      }
      // The vertical range always holds 0.
      min = std::min({min, value, 0.0f});
      // The layer geometry counts in the range only when it is switched on. TOP takes precedence
      // over SURFACE, so the surface widens the range only while TOP is off.
      if (IsTrue(base)) min = std::min(min, fBase(layer, p));
      max = std::max({max, value, 0.0f});
      if (IsTrue(top)) {
        max = std::max(max, TopAt(layer, p));
      } else if (IsTrue(surf)) {
        max = std::max(max, fSurface(layer, p));
      }
    }
  }
  PlotWindow.X1 = 0.0f;
  PlotWindow.X2 = SectionPositions(n);
  // False when no layer was sampled. Otherwise the range is scaled as the curves are: min = -2 and
  // max = 10 with VFAC = 5 give a window from -10 to 50.
  if (min <= max) {
    PlotWindow.Y1 = g.VFAC * min;
    PlotWindow.Y2 = g.VFAC * max;
  }
}

// [SECTION] Commands
namespace {

void Compute() {
  SectionFlagsData& f = SectionFlags;
  const SectionFunctionsData& fn = SectionFunctions;
  ComputeSection(f.first, f.last, fn.head, fn.potential, fn.stream, fn.surface, fn.base, fn.base2, f.max, f.min,
                 f.surf, f.top, f.base, f.lkup);
  // ComputeSection has just set the window anew, so the memory passed to SectionVfacCommand starts
  // again from a count of zero.
  f.vfacKept.count = 0;
}

// A count outside the limits is corrected with a message and the computation goes on (1 becomes
// 2); a count that cannot be read ends the command with nothing computed. Without a count the
// current one is used.
void CompCommand() {
  SectionFlagsData& f = SectionFlags;
  if (WordCount() >= 2) {
    std::int32_t n = GridSpec.SectionPointCount;
    OptInt(n, 2);
    if (Failed()) return;
    if (n > kMaxSectionPoints) {
      Say(3, std::string(section_msg::kMaxPoints) + FmtI(kMaxSectionPoints, 4));
      n = kMaxSectionPoints;
    } else if (n < 2) {
      Say(3, section_msg::kMinPoints);
      n = 2;
    }
    SetPointCount(n);
  }
  Compute();
  // This is the range of the picture, not of the quantity alone: values from 12 to 18 over a base
  // at -5 and under a top at 20 are reported as -5 and 20 when BASE and TOP are on.
  MessageLines(1).set(std::string(section_msg::kMinMax) + PlainE14(f.min) + PlainE14(f.max));
  MessageLines(2).set(section_msg::kBeforePlot);
  TermIo(2, 2);
  f.computed = kTrue;
}

void SectCommand() {
  GridSpecData& g = GridSpec;
  if (WordCount() < 2) {
    Say(2, std::string(section_msg::kLineIs) + PositionX(ViewX(g.RX1S), 14, 6, 0) + PositionY(ViewY(g.RY1S), 14, 6, 0) +
               PositionX(ViewX(g.RX2S), 14, 6, 0) + PositionY(ViewY(g.RY2S), 14, 6, 0));
    if (!SetLineGeometry(g.RX1S, g.RY1S, g.RX2S, g.RY2S)) return;
  } else {
    // The section's ends are positions, in the model's frame.
    std::complex<double> typed[2];
    const ViewPositions line;
    // Both ends are read before anything is stored, so an error in the second one leaves the old
    // line whole.
    GetPositionRealD(typed[0], 2);
    if (Failed()) return;
    GetPositionRealD(typed[1], 4);
    if (Failed()) return;
    const float v[4] = {static_cast<float>(typed[0].real()), static_cast<float>(typed[0].imag()),
                        static_cast<float>(typed[1].real()), static_cast<float>(typed[1].imag())};
    if (!SetLineGeometry(v[0], v[1], v[2], v[3])) return;
    ViewsGiven.sectionLine = true;
    // The fields hold singles, so the double coordinates are handed over beside them. This has to
    // follow SetLineGeometry, which writes the fields.
    KeepViewPlace(g.RX1S, ViewAxis::kX, typed[0].real());
    KeepViewPlace(g.RY1S, ViewAxis::kY, typed[0].imag());
    KeepViewPlace(g.RX2S, ViewAxis::kX, typed[1].real());
    KeepViewPlace(g.RY2S, ViewAxis::kY, typed[1].imag());
    SetTraceColor(0);
    SetColor(7);
    SetLineType(7);
    // Pen code 0 moves to the first end and 1 draws to the second, which shows the new line in the
    // current picture.
    PlotPen(Cf(v[0], v[1]), 0);
    PlotPen(Cf(v[2], v[3]), 1);
    ClearTraceColor();
  }
  // Both forms of the command set the window back to a square of the line's length; the vertical
  // range is known only after a computation.
  PlotWindow.X1 = PlotWindow.Y1 = 0.0f;
  PlotWindow.X2 = PlotWindow.Y2 = g.SectionLength;
}

void PlotCommand() {
  SectionFlagsData& f = SectionFlags;
  const GridSpecData& g = GridSpec;
  // Computing here only when needed preserves a window entered between COMP and PLOT, because
  // ComputeSection rewrites PlotWindow. It also preserves the point count chosen with COMP.
  if (!IsTrue(f.computed)) {
    SetPointCount(kPlotPoints);
    Compute();
    f.computed = kTrue;
  }
  GuiPlotOverlay(kFalse);
  GuiTraceOverlay(kFalse);
  CursorOff();
  GuiClearTraceLines();
  SetSectionMode(kTrue);
  GuiSaveWindow();
  ApplyWindow();
  SetTraceColor(0);
  DrawSection(f.first, f.last, g.RX1S, g.RY1S, g.RX2S, g.RY2S, f.base, f.lowb, f.top, f.surf, kFalse);
  const std::int32_t n = std::min(g.SectionPointCount, kMaxSectionPoints);
  for (std::int32_t layer = std::min(f.last, kTrLayers); layer >= std::max(f.first, 1); --layer) {
    for (std::int32_t k = 1; k <= n; ++k) {
      // VFAC is applied while drawing and the table keeps the plain values, so a new factor needs
      // no new samples: 12 is drawn at 60 with VFAC = 5. Lifting the pen at the first point keeps
      // the layers' curves apart.
      PlotPen(Cf(SectionPositions(k), g.VFAC * SectionProfiles.top(k, layer)), k == 1 ? 0 : 1);
    }
  }
  ClearTraceColor();
}

// One number selects a single layer and two select a range, so 5 2 gives layers 2 to 5. The flags
// change only after both numbers have been read and checked.
void LayeCommand() {
  SectionFlagsData& f = SectionFlags;
  std::int32_t first = f.first;
  OptInt(first, 2);
  if (Failed()) return;
  std::int32_t last = first;
  if (WordCount() >= 3) {
    OptInt(last, 3);
    if (Failed()) return;
  }
  const std::int32_t layers = LayerCount();
  if (first < 1 || last < 1 || first > layers || last > layers) {
    Say(3, section_msg::kLayerRange);
    return;
  }
  // A range given high to low is taken from the lower number up.
  f.first = std::min(first, last);
  f.last = std::max(first, last);
}

// ON/OFF of word 2 into a flag; nothing changes when the word is missing or unreadable.
void OnOff(Lf& flag) {
  std::int32_t index = 0;
  const bool on = GetOnOff(index, 2);
  if (Failed()) return;
  flag = ToLf(on);
}

// Returns from the section to the plan view. In console mode nothing is restored, and the copied
// window and the computed flag stay as they are.
void Leave() {
  SectionFlagsData& f = SectionFlags;
  if (IsTrue(ConsoleMode())) return;
  PlotWindow.X1 = f.planX1;
  PlotWindow.Y1 = f.planY1;
  PlotWindow.X2 = f.planX2;
  PlotWindow.Y2 = f.planY2;
  PlotWindow.NX = f.planNX;
  ApplyWindow();
  const std::int32_t n = LimitIncrements(GridSpec.SectionPointCount);
  SetPointCount(n);
  // The position table is spread over the plan window's x range instead of the section line: from
  // 100 to 300 with n = 5 it holds 100, 150, 200, 250 and 300. Fewer than two points would divide
  // by zero.
  if (n >= 2) {
    for (std::int32_t k = 1; k <= n; ++k) {
      SectionPositions(k) = PlotWindow.X1 + static_cast<float>(k - 1) * (PlotWindow.X2 - PlotWindow.X1) /
                                                static_cast<float>(n - 1);
    }
  }
  GuiRestoreWindow();
  GuiPlotOverlay(kTrue);
  GuiTraceOverlay(kTrue);
  GuiClearTraceLines();
  CursorOff();
  SetSectionMode(kFalse);
  // The next entry copies the plan window afresh. The computed flag must be cleared as well,
  // because the distances PLOT relies on have just been overwritten.
  f.copyNeeded = kTrue;
  f.computed = kFalse;
}

}  // namespace

// [SECTION] Menu
void SectionMenu(SectionPointFunction fHead, SectionPointFunction fPotential, SectionPointFunction fStreamFunction,
                 SectionPointFunction fSurface, SectionPointFunction fBase, SectionPointFunction fBase2) {
  using namespace section_msg;
  SectionFunctions = {fHead, fPotential, fStreamFunction, fSurface, fBase, fBase2};
  SectionFlagsData& f = SectionFlags;
  // After a console-mode RETU the flag is still off, so a later entry keeps the first copy and
  // does not replace it with a window the section has set.
  if (IsTrue(f.copyNeeded)) {
    GuiSaveWindow();
    f.planX1 = PlotWindow.X1;
    f.planY1 = PlotWindow.Y1;
    f.planX2 = PlotWindow.X2;
    f.planY2 = PlotWindow.Y2;
    f.planNX = PlotWindow.NX;
    f.copyNeeded = kFalse;
  }
  // The values stand for positions in kKeywords, counted from 1, so a keyword added or moved there
  // needs the same change here.
  enum Keyword : std::int32_t {
    kWind = 1, kVfac, kPlot, kComp, kSect, kBase, kHead, kPote, kPsi, kSurf, kHelpKey, kView, kPage, kLowb, kLaye,
    kTop, kLeak, kLkup, kRetu
  };
  const MenuSetup frame{.prompt = kPrompt,
                        .illegalParameters = kMissing,
                        .illegalCommand = kIllegal,
                        .keywords = kKeywords,
                        .banner = [] {
                          MessageLines(1).set(kBanner1);
                          MessageLines(2).set(kBanner2);
                          MessageLines(3).set(kBanner3);
                          MessageLines(4).set(kBanner4);
                          MessageLines(5).set(kBanner5);
                          TermIo(2, 5);
                        }};
  RunMenuFrame(frame, [&f](std::int32_t index) {
    switch (index) {
      case kWind: ReadWindow(WindowFrame::kSection); break;
      case kVfac: SectionVfacCommand(true, f.vfacKept); break;
      case kPlot: PlotCommand(); break;
      case kComp: CompCommand(); break;
      case kSect: SectCommand(); break;
      case kBase: OnOff(f.base); break;
      // The codes are the cases of the switch in ComputeSection. Code 5 has no keyword in this
      // menu, as BASE only switches the drawing of the base.
      case kHead: SetGridKind(1); break;
      case kPote: SetGridKind(2); break;
      case kPsi: SetGridKind(3); break;
      case kLeak: SetGridKind(6); break;
      case kSurf:
        // SURF alone selects the surface as the quantity to sample; with ON or OFF it switches the
        // surface line instead.
        if (WordCount() < 2) {
          SetGridKind(4);
        } else {
          OnOff(f.surf);
        }
        break;
      case kHelpKey: ShowHelpFile(kHelp); break;
      case kView: ReadView(); break;
      case kPage: NewPicture(); break;
      case kLowb: OnOff(f.lowb); break;
      case kLaye: LayeCommand(); break;
      case kTop: OnOff(f.top); break;
      // The word is read here and not through OnOff, which does not report a failure:
      // SelectLeakageBoundary may be called only when a new setting was really read.
      case kLkup: {
        std::int32_t index2 = 0;
        const bool on = GetOnOff(index2, 2);
        if (Failed()) break;
        f.lkup = ToLf(on);
        SelectLeakageBoundary(f.lkup);
        break;
      }
      case kRetu:
        Leave();
        return MenuNext::kLeave;
      default: break;
    }
    return MenuNext::kPass;
  });
}

}  // namespace engine
