// The plot device: the plot window and its transforms, pens and colours, the drawing primitives
// and picture and page control. Drawing goes to the front end's canvas in world coordinates.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Window
//   [SECTION] Reset
//   [SECTION] Device coordinates
//   [SECTION] Front-end accessors
//   [SECTION] Device pen state
//   [SECTION] Pens
//   [SECTION] Drawing primitives
//   [SECTION] Pictures and pages
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/model/draw.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"

namespace engine {

// [SECTION] Tables
PlotWindowData PlotWindow;
ViewsGivenData ViewsGiven;
PlotSettingsData PlotSettings;
DevicePenStateData DevicePenState;
DeviceRecordData DeviceRecord{};

namespace {

// The saved window (one slot).
struct SavedWindowData {
  float x1 = -200.0f, y1 = -200.0f, x2 = 200.0f, y2 = 200.0f;
  bool given = false;  // the window saved was given (ViewsGiven)
};
// Lives for the process; written by the window save; no model reset touches it
// (ResetDrawProcessSettings does).
SavedWindowData SavedWindow;

// The engine window follows the front-end canvas (FITW toggles it). A setting for the process; no
// model reset touches it (ResetDrawProcessSettings does).
Lf FitsCanvas = kTrue;

// Device extents computed when the device is opened.
struct DeviceExtentData {
  std::int32_t x = kDeviceExtent;
  std::int32_t y = kDeviceExtent;
};
// Lives for the process; set when the device is opened.
DeviceExtentData DeviceExtent;

bool CodeInRange(std::int32_t i) { return i >= 1 && i <= kPlotCodes; }

}  // namespace

// [SECTION] Window
namespace {

// A width or height below the smallest normal single counts as zero: its reciprocal overflows, and
// every count and spacing taken from it is undefined.
bool ZeroSpan(float span) { return std::fabs(span) < std::numeric_limits<float>::min(); }

// Every failed condition of a window's width and height, one error line each; a width or height
// beyond the single range that is not negative is too large.
void ReportWindow(float base, float height) {
  if (ZeroSpan(base)) Say(3, draw_msg::kZeroBase);
  if (ZeroSpan(height)) Say(3, draw_msg::kZeroHeight);
  if (base < 0.0f && !ZeroSpan(base)) Say(3, draw_msg::kNegativeBase);
  if (height < 0.0f && !ZeroSpan(height)) Say(3, draw_msg::kNegativeHeight);
  if (!std::isfinite(base) && !(base < 0.0f)) Say(3, draw_msg::kBaseTooLarge);
  if (!std::isfinite(height) && !(height < 0.0f)) Say(3, draw_msg::kHeightTooLarge);
}

// Check and apply the stored window; true when it went to the canvas.
bool CheckAndApply() {
  PlotWindowData& w = PlotWindow;
  const float base = w.X2 - w.X1;
  const float height = w.Y2 - w.Y1;
  if (base > 0.0f && height > 0.0f && !ZeroSpan(base) && !ZeroSpan(height) && std::isfinite(base) &&
      std::isfinite(height)) {
    SetCanvasWindow(w.X1, w.Y1, w.X2, w.Y2);
    w.Scale = 1.0f;
    RecordWindow(103);
    return true;
  }
  ReportWindow(base, height);
  return false;
}

// The stored window: corners absolute in the plan frame, as they are in a section view's.
std::string WindowLine(WindowFrame frame) {
  const PlotWindowData& w = PlotWindow;
  if (frame == WindowFrame::kSection) {
    return std::string(draw_msg::kWindowIs) + FmtE(w.X1, 13, 5, 1) + FmtE(w.Y1, 13, 5, 1) + FmtE(w.X2, 13, 5, 1) +
           FmtE(w.Y2, 13, 5, 1);
  }
  return std::string(draw_msg::kWindowIs) + PositionX(ViewX(w.X1)) + PositionY(ViewY(w.Y1)) + PositionX(ViewX(w.X2)) +
         PositionY(ViewY(w.Y2));
}

// The plot window's corners, stored from the relative places a and b, keep those places.
void KeepWindowPlaces(std::complex<double> a, std::complex<double> b) {
  PlotWindowData& w = PlotWindow;
  if (w.X1 != Narrow(a.real()) || w.Y1 != Narrow(a.imag()) || w.X2 != Narrow(b.real()) || w.Y2 != Narrow(b.imag())) return;
  KeepViewPlace(w.X1, ViewAxis::kX, a.real());
  KeepViewPlace(w.Y1, ViewAxis::kY, a.imag());
  KeepViewPlace(w.X2, ViewAxis::kX, b.real());
  KeepViewPlace(w.Y2, ViewAxis::kY, b.imag());
}

// The corners of a plan window are positions: in the model's frame (the first corner of a model
// fixes its origin); a section view's are taken as typed.
void ReadCorners(WindowFrame frame, float& x1, float& y1, float& x2, float& y2, std::complex<double>* typed) {
  std::complex<float> z1, z2;
  if (frame == WindowFrame::kPlan) {
    const ViewPositions window;
    GetPosition(z1, typed[0], 2);
    GetPosition(z2, typed[1], 4);
  } else {
    GetPoint(z1, 2);
    GetPoint(z2, 4);
  }
  x1 = z1.real();
  y1 = z1.imag();
  x2 = z2.real();
  y2 = z2.imag();
}

}  // namespace

void ApplyWindow() { CheckAndApply(); }

bool WindowSpansFinite(float x1, float y1, float x2, float y2) {
  return std::isfinite(x2 - x1) && std::isfinite(y2 - y1);
}

// A rejected window is stored (the later checks report it again), unless its width or height is not a
// finite single: every length and count taken from the window would then be infinite or undefined.
void SetWindow(float x1, float y1, float x2, float y2) {
  if (!WindowSpansFinite(x1, y1, x2, y2)) {
    ReportWindow(x2 - x1, y2 - y1);
    return;
  }
  PlotWindowData& w = PlotWindow;
  w.X1 = x1;
  w.Y1 = y1;
  w.X2 = x2;
  w.Y2 = y2;
  ViewsGiven.window = true;
  CheckAndApply();
}

void GetWindow(float& x1, float& y1, float& x2, float& y2) {
  const PlotWindowData& w = PlotWindow;
  x1 = w.X1;
  y1 = w.Y1;
  x2 = w.X2;
  y2 = w.Y2;
}

// The front end's window: corners in map coordinates in the plan frame; setting it does not fix
// the model origin (the canvas sends its window before any model is entered).
void SetMapWindow(double x1, double y1, double x2, double y2) {
  const std::complex<double> a = FromCanvas({x1, y1});
  const std::complex<double> b = FromCanvas({x2, y2});
  SetWindow(Narrow(a.real()), Narrow(a.imag()), Narrow(b.real()), Narrow(b.imag()));
  if (PlanFrame()) KeepWindowPlaces(a, b);
}
void GetMapWindow(double& x1, double& y1, double& x2, double& y2) {
  float w[4] = {};
  GetWindow(w[0], w[1], w[2], w[3]);
  const std::complex<double> a = ToCanvas(Widen(std::complex<float>(w[0], w[1])));
  const std::complex<double> b = ToCanvas(Widen(std::complex<float>(w[2], w[3])));
  x1 = a.real();
  y1 = a.imag();
  x2 = b.real();
  y2 = b.imag();
}
void PlotMapPen(std::complex<double> point, std::int32_t code) { PlotPen(Narrow(FromCanvas(point)), code); }

// WIND [x1 y1 x2 y2]. A window of zero width or height (below the smallest normal single) asks again
// for the whole line; a line with missing or unreadable numbers, a reversed window, or one whose width
// or height is beyond the single range, is refused and the window stays as it was.
void ReadWindow(WindowFrame frame) {
  if (WordCount() <= 1) {
    Say(2, WindowLine(frame));
    CheckAndApply();
    return;
  }
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  std::complex<double> typed[2];
  ReadCorners(frame, x1, y1, x2, y2, typed);
  if (Failed()) return;
  while (ZeroSpan(x2 - x1) || ZeroSpan(y2 - y1)) {
    if (ZeroSpan(x2 - x1)) Say(3, draw_msg::kZeroBase);
    if (ZeroSpan(y2 - y1)) Say(3, draw_msg::kZeroHeight);
    TermIo(1, 1);
    ParseLine();
    ReadCorners(frame, x1, y1, x2, y2, typed);
    if (Failed()) return;
  }
  if (x2 < x1 || y2 < y1) {
    if (x2 < x1) Say(3, draw_msg::kNegativeBase);
    if (y2 < y1) Say(3, draw_msg::kNegativeHeight);
    return;
  }
  SetWindow(x1, y1, x2, y2);
  if (frame == WindowFrame::kPlan) KeepWindowPlaces(typed[0], typed[1]);
}

void ReadWindow() { ReadWindow(WindowFrame::kPlan); }

void ShowWindow() { Say(2, WindowLine(PlanFrame() ? WindowFrame::kPlan : WindowFrame::kSection)); }

// VIEW [size [fx fy]]: the figure size, and the device offsets as fractions of the device extents.
void ReadView() {
  const std::int32_t words = WordCount();
  float size = GridSpec.FigureSize;
  float fx = 0.0f, fy = 0.0f;
  if (words >= 2) size = GetReal(2);
  if (words >= 4) {
    fx = GetReal(3);
    fy = GetReal(4);
  }
  if (Failed()) return;
  GridSpec.FigureSize = size;
  GridSpec.DeviceOffsetX = RoundToInt(static_cast<float>(GridSpec.DeviceWidth) * fx);
  GridSpec.DeviceOffsetY = RoundToInt(static_cast<float>(GridSpec.DeviceHeight) * fy);
  CheckAndApply();
}

void SaveWindow() {
  const PlotWindowData& w = PlotWindow;
  SavedWindow = {w.X1, w.Y1, w.X2, w.Y2, ViewsGiven.window};
  CopyViewPlace(SavedWindow.x1, w.X1);
  CopyViewPlace(SavedWindow.y1, w.Y1);
  CopyViewPlace(SavedWindow.x2, w.X2);
  CopyViewPlace(SavedWindow.y2, w.Y2);
}

void RestoreWindow() {
  PlotWindowData& w = PlotWindow;
  w.X1 = SavedWindow.x1;
  w.Y1 = SavedWindow.y1;
  w.X2 = SavedWindow.x2;
  w.Y2 = SavedWindow.y2;
  ViewsGiven.window = SavedWindow.given;
  CopyViewPlace(w.X1, SavedWindow.x1);
  CopyViewPlace(w.Y1, SavedWindow.y1);
  CopyViewPlace(w.X2, SavedWindow.x2);
  CopyViewPlace(w.Y2, SavedWindow.y2);
}

float WindowDiagonal() {
  const PlotWindowData& w = PlotWindow;
  const float dx = w.X2 - w.X1;
  const float dy = w.Y2 - w.Y1;
  return std::sqrt(dx * dx + dy * dy);
}

float WindowTolerance(float f) { return WindowDiagonal() * f; }

// f over the diagonal: the reciprocal square root, refined by one Newton step (single precision).
float WindowFraction(float f) {
  const PlotWindowData& w = PlotWindow;
  const float dx = w.X2 - w.X1;
  const float dy = w.Y2 - w.Y1;
  const float d2 = dx * dx + dy * dy;
  if (!(d2 > 0.0f)) return HugeReal();
  float r = 1.0f / std::sqrt(d2);
  r = r * (1.5f - 0.5f * d2 * r * r);
  return f * r;
}

Lf InWindow(std::complex<float> z) {
  const PlotWindowData& w = PlotWindow;
  return ToLf(w.X1 <= z.real() && z.real() <= w.X2 && w.Y1 <= z.imag() && z.imag() <= w.Y2);
}

// [SECTION] Reset
void ResetPlotWindow() {
  // Every slot that the window records write back to its start: title blank, window -200..200,
  // grid size, the last grid's extremes, window, spacing and evaluation words, the device words and
  // the unused file words; the section view too. Kept: the word that travels with the section points.
  ResetToLoaded(PlotWindow);
  ResetToLoadedKeeping(GridSpec, &GridSpecData::SectionSpareWord);
  ViewsGiven = ViewsGivenData{};
  PlotWindow.ProjectTitle.fill(0x20202020);  // sixteen blanks
  PlotWindow.Scale = 0.0f;
  SetGridKind(1);
  CheckAndApply();
}

// [SECTION] Device coordinates
std::int32_t RoundToInt(float r) {
  // Values beyond the integer range have no meaning here; they are held at its ends.
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  const float a = std::fabs(r) + 0.5f;
  const std::int32_t n = a >= kLimit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(a);
  return r < 0.0f ? -n : n;
}

void WorldToDevice(float x, float y, std::int32_t& ix, std::int32_t& iy) {
  const PlotWindowData& w = PlotWindow;
  ix = RoundToInt((x - w.X1) * w.Scale) + GridSpec.DeviceOffsetX;
  iy = RoundToInt((y - w.Y1) * w.Scale) + GridSpec.DeviceOffsetY;
}

void DeviceToWorld(std::int32_t ix, std::int32_t iy, float& x, float& y) {
  const PlotWindowData& w = PlotWindow;
  x = static_cast<float>(ix - GridSpec.DeviceOffsetX) / w.Scale + w.X1;
  y = static_cast<float>(iy - GridSpec.DeviceOffsetY) / w.Scale + w.Y1;
}

// [SECTION] Front-end accessors
Lf GridUndefined() { return ToLf(PlotWindow.NX <= 0 || PlotWindow.NY <= 0); }

void ClearGridSize() {
  PlotWindow.NX = 0;
  PlotWindow.NY = 0;
}

void SetGridKind(std::int32_t code) {
  GridDialogComputed(code);
  if (code < 2 || code > kGridQuantities) code = 1;
  GridSpec.quantity.fill(kFalse);
  GridSpec.quantity(code) = kTrue;
}

void GridMinMax(float& min, float& max) {
  min = PlotWindow.GridMin;
  max = PlotWindow.GridMax;
}

Lf WindowFitsCanvas() { return FitsCanvas; }

void ResetDrawProcessSettings() {
  SavedWindow = SavedWindowData{};
  FitsCanvas = kTrue;
}

void ToggleFitWindow(Lf follow) {
  FitsCanvas = ToLf(IsTrue(follow));
  if (IsTrue(follow)) ApplyCanvasWindow();
  Say(4, IsTrue(follow) ? draw_msg::kFitCanvas : draw_msg::kFixedWindow);
}
Lf AutoClearPlot() { return PlotSettings.AutoClear; }
void SetAutoClearPlot(Lf flag) { PlotSettings.AutoClear = flag; }
void SetLineStyle(std::int32_t) {}

// [SECTION] Device pen state
void SetDeviceLineColour(std::int32_t c) {
  if (CodeInRange(c)) DevicePenState.lineColour = DevicePenState.ColourMap(c);
}

namespace {
struct SavedPensData {
  PlotPenData defaultPen, currentPen;
  Lf colourOneShot = kTrue, lineTypeOneShot = kTrue;
  std::int32_t lastPenAsked = 1;
  DevicePenStateData device;
};
SavedPensData SavedPens;
}  // namespace

void SavePens() {
  const PlotSettingsData& s = PlotSettings;
  SavedPens = {s.DefaultPen, s.CurrentPen, s.colourOneShot, s.lineTypeOneShot, s.LastPenAsked, DevicePenState};
}

void RestorePens() {
  PlotSettingsData& s = PlotSettings;
  const SavedPensData& p = SavedPens;
  s.DefaultPen = p.defaultPen;
  s.CurrentPen = p.currentPen;
  s.colourOneShot = p.colourOneShot;
  s.lineTypeOneShot = p.lineTypeOneShot;
  s.LastPenAsked = p.lastPenAsked;
  DevicePenState = p.device;
}

void SetDeviceMarkerColour(std::int32_t c) {
  if (CodeInRange(c)) DevicePenState.markerColour = DevicePenState.ColourMap(c);
}

void SetTextColour(std::int32_t c) {
  if (CodeInRange(c)) DevicePenState.textColour = DevicePenState.ColourMap(c);
}

// Line types reach the pens and the recording only: the canvas draws every line alike.
void SetDeviceLineType(std::int32_t) {}

void SetDeviceMarker(std::int32_t m) { DevicePenState.markerType = m; }

void SetDeviceSize(std::int32_t v) {
  switch (v) {
    case 1: DevicePenState.symbolSize = 12; break;
    case 2: DevicePenState.symbolSize = 17; break;
    case 3: DevicePenState.symbolSize = 10; break;
    default: DevicePenState.symbolSize = 14; break;
  }
}

void ResetDevice() {
  DevicePenStateData& p = DevicePenState;
  p.lineColour = -1;
  p.markerType = -1;
  p.markerColour = -1;
  p.textColour = -1;
}

namespace {

// Intensity 0..1000 to level 1..4.
std::int32_t ColourLevel(std::int32_t v) {
  if (v <= 333) return 1;
  if (v <= 500) return 2;
  if (v <= 750) return 3;
  return 4;
}

// Opens the device of record 1: symbol size, colour map, extents (a square canvas: the canvas
// reports no size) and the record's colours and marker.
void OpenDevice() {
  DevicePenStateData& p = DevicePenState;
  const DeviceRecordEntry& d = DeviceRecord(1);
  p.symbolSize = 14;
  constexpr std::int32_t kStartMap[kPlotCodes] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10};
  for (std::int32_t k = 1; k <= kPlotCodes; ++k) p.ColourMap(k) = kStartMap[k - 1];
  DeviceExtent.x = kDeviceExtent;
  DeviceExtent.y = kDeviceExtent;
  p.lineColour = d.lineColour;
  p.markerType = d.markerType;
  p.markerColour = d.markerColour;
  p.textColour = d.textColour;
  SetPenColor(p.textColour);
}

}  // namespace

void ClassifyColour(std::int32_t k, std::int32_t red, std::int32_t green, std::int32_t blue) {
  struct Entry {
    std::int32_t r, g, b, colour;
  };
  static constexpr Entry kMap[] = {{3, 3, 1, 6},  {4, 4, 2, 14}, {3, 3, 3, 8},  {4, 4, 4, 15}, {3, 1, 1, 12},
                                   {4, 2, 2, 4},  {3, 1, 3, 5},  {4, 2, 4, 13}, {1, 3, 1, 2},  {2, 4, 2, 10},
                                   {1, 3, 3, 3},  {2, 4, 4, 11}};
  if (!CodeInRange(k)) return;
  const std::int32_t r = ColourLevel(red), g = ColourLevel(green), b = ColourLevel(blue);
  std::int32_t colour = 1;
  for (const Entry& e : kMap) {
    if (e.r == r && e.g == g && e.b == b) {
      colour = e.colour;
      break;
    }
  }
  DevicePenState.ColourMap(k) = colour;
}

// [SECTION] Pens
namespace {

// The colour action for device colour c: a manual pen asks the user to change it; otherwise the
// line and marker colours become c's.
void ColourAction(std::int32_t c) {
  PlotSettingsData& s = PlotSettings;
  if (IsTrue(s.ManualColour) || IsTrue(s.ManualPenDevice)) {
    if (c != s.LastPenAsked) {
      Say(2, std::string(draw_msg::kChangePen1) + FmtI(c, 2) + draw_msg::kChangePen2);
      TermIo(1, 1);
      s.LastPenAsked = c;
    }
    return;
  }
  SetDeviceLineColour(c);
  SetDeviceMarkerColour(c);
}

// The first code whose table entry is v; 1 when none.
std::int32_t CodeOf(const PlotCodeTable& table, std::int32_t v) {
  for (std::int32_t i = 1; i <= kPlotCodes; ++i) {
    if (table.entry(i) == v) return i;
  }
  return 1;
}

}  // namespace

void SetColor(std::int32_t i) {
  PlotSettingsData& s = PlotSettings;
  const std::int32_t a = std::abs(i);
  if (!IsTrue(s.ColourMode) || !CodeInRange(a)) return;
  if (i > 0) {
    s.CurrentPen.colour = s.ColourTable.entry(i);
    if (IsTrue(s.colourOneShot)) s.DefaultPen.colour = s.CurrentPen.colour;
  }
  RecordCode(200 + a);
  RecordCode(280 + a);
  ColourAction(s.ColourTable.entry(a));
  s.colourOneShot = kFalse;
}

void SetLineType(std::int32_t i) {
  PlotSettingsData& s = PlotSettings;
  const std::int32_t a = std::abs(i);
  if (!CodeInRange(a)) return;
  if (i > 0) {
    s.CurrentPen.lineType = s.LineTypeTable.entry(i);
    if (IsTrue(s.lineTypeOneShot)) s.DefaultPen.lineType = s.CurrentPen.lineType;
  }
  RecordCode(220 + a);
  SetDeviceLineType(s.LineTypeTable.entry(a));
  s.lineTypeOneShot = kFalse;
}

void SetPen(std::int32_t mode) {
  const PlotSettingsData& s = PlotSettings;
  const PlotPenData& pen = mode >= 0 ? s.DefaultPen : s.CurrentPen;
  const std::int32_t i = CodeOf(s.ColourTable, pen.colour);
  const std::int32_t j = CodeOf(s.LineTypeTable, pen.lineType);
  switch (std::abs(mode)) {
    case 12:
      RecordCode(200 + i);
      RecordCode(280 + i);
      RecordCode(220 + j);
      ColourAction(pen.colour);
      SetDeviceLineType(pen.lineType);
      break;
    case 1:
      RecordCode(200 + i);
      RecordCode(280 + i);
      ColourAction(pen.colour);
      break;
    case 2:
      RecordCode(220 + j);
      SetDeviceLineType(pen.lineType);
      break;
    default: break;
  }
}

void SetMarker(std::int32_t i) {
  if (!CodeInRange(i)) return;
  RecordCode(240 + i);
  SetDeviceMarker(PlotSettings.MarkerTable.entry(i));
}

void SetTextSize(std::int32_t i) {
  if (!CodeInRange(i)) return;
  RecordCode(260 + i);
  SetDeviceSize(PlotSettings.SizeTable.entry(i));
}

// [SECTION] Drawing primitives
namespace {

void DrawMarker(std::complex<double> point) {
  static constexpr char kSymbols[] = "o+x#*DTQ";
  const std::int32_t type = DevicePenState.markerType;
  const char symbol = type >= 1 && type <= 8 ? kSymbols[type - 1] : '?';
  SetPenColor(DevicePenState.markerColour);
  DrawSymbol(point, DevicePenState.symbolSize, symbol);
}

}  // namespace

// Out of line: GCC 12 drops a single's round trip into a std::complex<double> built where the
// narrowing was inlined (PlotMapPen), and the point must reach the canvas as the single it is.
[[gnu::noinline]] void PlotPen(std::complex<float> z, std::int32_t code) {
  PlotPenD(std::complex<double>(static_cast<double>(z.real()), static_cast<double>(z.imag())), code);
}

void PlotPenD(std::complex<double> point, std::int32_t code) {
  switch (code) {
    case 0: GuiMoveTo(point); break;
    case 1:
      SetPenColor(DevicePenState.lineColour);
      GuiDrawTo(point);
      break;
    case -1: DrawMarker(point); break;
    default: break;
  }
}

void DrawCircleAt(std::complex<float> z, float size) { DrawCircle(z, size); }

void Beep() {
  if (IsTrue(StoredCommandRunning())) return;
  // A bell means nothing in a file or pipe: only a terminal gets it.
  if (isatty(fileno(stdout)) == 0) return;
  std::fputc(7, stdout);
  std::fflush(stdout);
}

// [SECTION] Pictures and pages
void DRAWIN() {
  PlotSettingsData& s = PlotSettings;
  GridSpecData& g = GridSpec;
  RecordCode(101);
  ResetDevice();
  OpenDevice();
  if (IsTrue(s.ColourMode) && IsTrue(s.PaletteSet)) {
    for (std::int32_t k = 1; k <= 3; ++k) {
      ClassifyColour(k, s.Palette(3 * k - 2), s.Palette(3 * k - 1), s.Palette(3 * k));
    }
  }
  RecordCode(241);
  SetDeviceMarker(s.MarkerTable.entry(1));
  RecordCode(261);
  SetDeviceSize(s.SizeTable.entry(1));

  const std::int32_t previousWidth = g.DeviceWidth;
  if (DeviceExtent.x >= DeviceExtent.y) {
    g.DeviceWidth = kDeviceExtent;
    g.DeviceHeight = RoundToInt(static_cast<float>(DeviceExtent.y * kDeviceExtent + kDeviceExtent) /
                                static_cast<float>(DeviceExtent.x + 1));
  } else {
    g.DeviceHeight = kDeviceExtent;
    g.DeviceWidth = RoundToInt(static_cast<float>(DeviceExtent.x * kDeviceExtent + kDeviceExtent) /
                               static_cast<float>(DeviceExtent.y + 1));
  }
  const std::int32_t k = previousWidth > 0 ? g.DeviceWidth / previousWidth : 1;
  g.DeviceOffsetX *= k;
  g.DeviceOffsetY *= k;

  GuiSavePlotWindow();
  CheckAndApply();
  GuiRestorePlotWindow();
}

// The text area (DRAWSET TEXT ON) holds no text in this program, so a page has nothing of it to end.
void EndPage() {
  SetColor(1);
  SetLineType(1);
}

void NewPicture() {
  RecordCode(100);
  DRAWIN();
  EndPage();
}

void BeginPicture() {
  RecordCode(100);
  DRAWIN();
}

}  // namespace engine
