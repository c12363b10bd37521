// The plot device as the element families and the check use it: the plot window and its
// transforms, pens, colours and markers, the drawing primitives and the picture and page control,
// with the section-view settings the layer section draws with. It includes no family, so every
// family may draw; the DRAWSET, PLOT and MAP menus are in engine/output/output.hpp.
//
// Every drawing is made in world coordinates on the front end's canvas; the engine keeps the pen
// state and the window. Pen and page events also go to the plot recording (RecordCode).
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Window
//   [SECTION] Device coordinates and constants
//   [SECTION] Front-end accessors
//   [SECTION] Pens and drawing primitives
//   [SECTION] Pictures and pages
//   [SECTION] Plot recording
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/numerics/precision.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxSectionPoints = 5000;
// Extent of the device coordinates (0 .. kDeviceExtent in x and y).
inline constexpr std::int32_t kDeviceExtent = 32767;
// Codes of the colour, line-type, marker and size tables (1 .. kPlotCodes).
inline constexpr std::int32_t kPlotCodes = 10;
// Palettes of three RGB triples each.
inline constexpr std::int32_t kPalettes = 4;
// Marker heights that DRAWSET PMHI offers.
inline constexpr std::int32_t kMarkerHeights = 5;
// Lines of the text area.
inline constexpr std::int32_t kMaxTextLines = 7;
// Grid quantity codes (1 head .. 19 aquitard multi-head).
inline constexpr std::int32_t kGridQuantities = 19;
// Words of GridSpec that travel with grid files.
inline constexpr std::int32_t kGridSpecWords = 65;

namespace draw_msg {
inline constexpr const char* kZeroBase = "+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++";
inline constexpr const char* kZeroHeight = "+++ WINDOW OF ZERO HEIGHT, PLEASE RE-ENTER+++";
inline constexpr const char* kNegativeBase = "+++ WINDOW OF NEGATIVE BASE, PLEASE RE-ENTER+++";
inline constexpr const char* kNegativeHeight = "+++ WINDOW OF NEGATIVE HEIGHT, PLEASE RE-ENTER+++";
// A width or height beyond the single-precision range.
inline constexpr const char* kBaseTooLarge = "+++ WINDOW BASE TOO LARGE, PLEASE RE-ENTER+++";
inline constexpr const char* kHeightTooLarge = "+++ WINDOW HEIGHT TOO LARGE, PLEASE RE-ENTER+++";
inline constexpr const char* kWindowIs = "WINDOW X1 Y1 X2 Y2 =";  // + 4 x 1PE13.5
inline constexpr const char* kProject = "PROJECT:  ";           // + 16 title characters
inline constexpr const char* kChangePen1 = "CHANGE PEN (COLOR TYPE= ";  // + I2
inline constexpr const char* kChangePen2 = "), THEN PRESS ENTER";
inline constexpr const char* kFitCanvas = "NURVA WINDOW WILL BE SYNCRONIZED TO FIT GUI CANVAS";
inline constexpr const char* kFixedWindow = "NURVA WINDOW WILL REMAIN FIXED (IT WILL NOT BE FIT TO GUI CANVAS)";
}  // namespace draw_msg

// [SECTION] Tables
// The plot window record. Its first thirteen words (title to Scale) are, in this order, part of
// the grid, window and plot-recording file formats.
struct PlotWindowData {
  Table1<std::int32_t, 4> ProjectTitle{{32, 32, 32, 32}};  // 16 characters, 4 a word, first in the lowest byte
  float X1 = -200.0f;  // window left
  float Y1 = -200.0f;  // window bottom
  float X2 = 200.0f;   // window right
  float Y2 = 200.0f;   // window top
  float GridMax = 0.0f;  // largest value of the current grid
  float GridMin = 0.0f;  // smallest value of the current grid
  std::int32_t NX = 20;  // grid columns
  std::int32_t NY = 0;   // grid rows
  float Scale = 8191.75f;  // world-to-device scale; 1.0 once a window was applied
};
// Lives for the process; changed by the window operations, DRAWIN and the grid and file transfers.
extern PlotWindowData PlotWindow;

// The grid settings that the grid callbacks and the layer section share, with the device words of
// the plot window (engine/output/output.cpp).
struct GridSpecData {
  // Device words.
  std::int32_t DeviceOffsetX = 0;  // device x of the window's left edge (VIEW)
  std::int32_t DeviceOffsetY = 0;  // device y of the window's bottom edge (VIEW)
  std::int32_t DeviceMaxX = kDeviceExtent;
  std::int32_t DeviceMaxY = kDeviceExtent;
  float FigureSize = 1.0f;  // the figure size given to VIEW; kept only
  std::int32_t DeviceWidth = kDeviceExtent;   // device extent in x (DRAWIN)
  std::int32_t DeviceHeight = kDeviceExtent;  // device extent in y (DRAWIN)
  float densityElevation = 0.0f;  // elevation used by the latest density-grid evaluation
  Lf topLimit = kFalse;           // a fixed grid elevation was moved down to the top of the layer
  Lf baseLimit = kFalse;          // a fixed grid elevation was moved up to the base of the layer
  // Flag of each grid quantity code: exactly one true (SetGridKind).
  Table1<Lf, kGridQuantities> quantity{{kTrue}};
  // The window the grid was laid out in (south-west and north-east nodes) and the node spacing.
  float GridX1 = 0.0f, GridY1 = 0.0f, GridX2 = 0.0f, GridY2 = 0.0f;
  float GridDX = 0.0f, GridDY = 0.0f;
  // File words that no operation uses, by word number; kept as a grid file brings them.
  Table1<std::int32_t, kGridSpecWords> reservedWords{};
  // Section view of the layer section (values of the plot-window reset).
  std::int32_t SectionPointCount = 20;  // sample points along the section line
  std::int32_t SectionValueCount = 20;    // copies of the point count, set with it
  std::int32_t SectionIntegerCount = 20;
  float VFAC = 1.0f;                    // vertical factor of the section view
  float RX1S = -1.0f, RY1S = 0.0f;      // start of the section line
  float RX2S = 1.0f, RY2S = 0.0f;       // end of the section line
  float SectionLength = 2.0f;           // length of the section line
  float SectionDirX = 1.0f, SectionDirY = 0.0f;  // unit vector from start to end
  float SectionSpareWord = 0.0f;        // travels with the section points; used by no operation
};
// Lives for the process; set by the grid, section and window commands; back to its start at the
// model reset (ResetPlotWindow), which keeps only the section's spare word.
extern GridSpecData GridSpec;
// Whether the plot window and the section line hold a place that was given (typed, read from a file,
// set by the front end) rather than their starting ones. A view nobody gave stays about the origin
// when the origin moves, so that it lies about the model as it stands when it is used.
struct ViewsGivenData {
  bool window = false;
  bool sectionLine = false;
};
// Lives for the process; set where a window or section line is given; cleared by ResetPlotWindow.
extern ViewsGivenData ViewsGiven;

// Distance of each section sample point from the start of the section line.
using SectionPositionsData = Table1<float, kMaxSectionPoints>;
// Lives for the process; refilled with each section; no model reset touches it.
extern SectionPositionsData SectionPositions;

// A code table: the number of codes the DRAWSET editing commands accept, and the entries of codes
// 1..10.
struct PlotCodeTable {
  std::int32_t count = 0;
  Table1<std::int32_t, kPlotCodes> entry{};
};

// A pen: a device colour and a device line type.
struct PlotPenData {
  std::int32_t colour = 1;
  std::int32_t lineType = 1;
};

// Pens, code tables and plot settings (DRAWSET edits them).
struct PlotSettingsData {
  PlotCodeTable LineTypeTable{4, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  PlotCodeTable ColourTable{4, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  PlotCodeTable MarkerTable{2, {{1, 2, 3, 4, 5, 6, 7, 1, 1, 1}}};
  PlotCodeTable SizeTable{2, {{1, 2, 1, 1, 1, 1, 1, 1, 1, 1}}};
  Table1<std::int32_t, kMarkerHeights> MarkerHeights{{797, 1480, 2167, 2845, 3528}};  // device units
  // Palettes: three RGB triples each, intensities 0..1000.
  Table2<std::int32_t, 9, kPalettes> PaletteTable{{600, 600, 0, 600, 0, 0, 0, 600, 0,          //
                                                    1000, 1000, 400, 1000, 400, 400, 400, 1000, 400,  //
                                                    600, 600, 600, 600, 0, 600, 0, 600, 600,          //
                                                    1000, 1000, 1000, 1000, 400, 1000, 400, 1000, 1000}};
  Table1<std::int32_t, 9> Palette{{600, 600, 600, 600, 0, 600, 0, 600, 600}};  // the current palette
  PlotPenData DefaultPen;
  PlotPenData CurrentPen;
  Lf colourOneShot = kTrue;    // the next SetColor also sets the default pen
  Lf lineTypeOneShot = kTrue;  // the next SetLineType also sets the default pen
  Lf ColourMode = kTrue;
  Lf PaletteSet = kTrue;
  Lf ManualColour = kFalse;
  Lf ManualPenDevice = kFalse;
  Lf PageMode = kTrue;
  Lf LongMode = kTrue;
  Lf TextOff = kTrue;
  std::int32_t TextLines = 5;
  Lf AutoClear = kTrue;
  std::int32_t PaletteNumber = 0;  // the last palette PALE chose; 0 before any
  std::int32_t LastPenAsked = 1;
  Table1<Text<8>, 2> DeviceName{{Text<8>("DISPLAY2"), Text<8>("DISPLAY2")}};
};
// Lives for the process: the tables keep their values across pictures and model clears.
extern PlotSettingsData PlotSettings;

// The device pen state that DRAWIN sets up and the primitives send to the canvas.
struct DevicePenStateData {
  std::int32_t lineColour = 0;    // front-end colour number
  std::int32_t markerType = 0;
  std::int32_t markerColour = 0;  // front-end colour number
  std::int32_t textColour = 0;
  std::int32_t symbolSize = 0;
  Table1<std::int32_t, kPlotCodes> ColourMap{};  // colour index -> front-end colour number
};
// Lives for the process; rebuilt at every DRAWIN.
extern DevicePenStateData DevicePenState;

// The device parameter block: 11 words and an 8-character name.
struct DeviceRecordEntry {
  std::int32_t orientation = 1;
  std::int32_t lineType = 1;
  std::int32_t lineColour = 1;
  std::int32_t markerType = 3;
  std::int32_t markerColour = 1;
  std::int32_t word6 = 1;
  std::int32_t textColour = 1;
  Table1<std::int32_t, 4> words8to11{{0, 0, 1, 1}};
  Text<8> name{"DISPLAY "};
};
// The device that is opened and a second record that only takes its name.
using DeviceRecordData = Table1<DeviceRecordEntry, 2>;
// Lives for the process; set when a device is opened; no model reset touches it.
extern DeviceRecordData DeviceRecord;

// [SECTION] Reset
// Title blank, window -200..200, grid size, the last grid's extremes, window and spacing, the
// device words and the section view to their start, then the window applied.
void ResetPlotWindow();

// [SECTION] Window
// Check and apply the stored window: a window of positive width and height goes to the canvas
// (Scale 1.0, recorded); otherwise each failed condition is written on the error channel.
void ApplyWindow();
// Front end: stores the window, then checks and applies it. A window whose width or height is not a
// finite single is reported and not stored.
void SetWindow(float x1, float y1, float x2, float y2);
void GetWindow(float& x1, float& y1, float& x2, float& y2);
// True when x2 - x1 and y2 - y1 are finite singles (a window of any sign or size the tables can take).
bool WindowSpansFinite(float x1, float y1, float x2, float y2);
// WIND [x1 y1 x2 y2] and VIEW [size [fx fy]] from the command line. A plan window's corners are
// positions, taken to the model's frame; a section view's (distance, exaggerated elevation) are not.
enum class WindowFrame { kPlan, kSection };
void ReadWindow(WindowFrame frame);
void ReadWindow();  // a plan window
void ReadView();
// "WINDOW X1 Y1 X2 Y2 =" and the four values on the message channel.
void ShowWindow();
// One saved copy of the window; the restore neither checks nor tells the canvas.
void SaveWindow();
void RestoreWindow();
void ToggleFitWindow(Lf follow);
// The window diagonal (single precision), from which the solver takes its coincidence distance.
float WindowDiagonal();
// The diagonal times f, and f divided by the diagonal.
float WindowTolerance(float f);
float WindowFraction(float f);
// The point lies in the window (edges inside).
Lf InWindow(std::complex<float> z);

// [SECTION] Device coordinates and constants
// Nearest integer, halves away from zero.
std::int32_t RoundToInt(float r);
void WorldToDevice(float x, float y, std::int32_t& ix, std::int32_t& iy);
void DeviceToWorld(std::int32_t ix, std::int32_t iy, float& x, float& y);
// Guards for infinite and zero values (TinyDble is in engine/numerics/precision.hpp).
inline constexpr float HugeReal() { return 1e25f; }
inline constexpr float TinyReal() { return 1e-25f; }
inline constexpr double HugeDble() { return 1e50; }

// [SECTION] Front-end accessors
// SetWindow, GetWindow and PlotPen for the front end: corners and points in map coordinates in the
// plan frame (see ToCanvas), as they are in a section view.
void SetMapWindow(double x1, double y1, double x2, double y2);
void GetMapWindow(double& x1, double& y1, double& x2, double& y2);
void PlotMapPen(std::complex<double> point, std::int32_t code);
// The grid has no nodes (NX or NY not positive); the clear sets both to 0.
Lf GridUndefined();
void ClearGridSize();
// Selects the gridded quantity (codes 1..19; any other code selects 1, head), after telling the
// front end's grid dialog.
void SetGridKind(std::int32_t code);
void GridMinMax(float& min, float& max);
Lf WindowFitsCanvas();
// The process's own drawing settings (the saved window's slot, FITW) as the process starts with
// them: no model reset touches them; a new session in the same process (tests) does.
void ResetDrawProcessSettings();
// Front end's plot dialog: start a plot by clearing the previous one.
Lf AutoClearPlot();
void SetAutoClearPlot(Lf flag);
// Accepted; line styles do not change the drawing.
void SetLineStyle(std::int32_t value);
// The 16 characters of the project title (also called ProjectTitle).
void GetProjectTitle(Text<16>& text);

// [SECTION] Pens and drawing primitives
// BEL on standard output unless a stored command runs (and only when it is a terminal).
void Beep();
// Colour and line-type pen changes by code (1..10; a negative code draws with |code| and leaves
// the pens); codes outside 1..10 are ignored.
void SetColor(std::int32_t i);
void SetLineType(std::int32_t i);
void SetTextSize(std::int32_t i);
void SetMarker(std::int32_t i);
// Restores a pen: 1 colour, 2 line type, 12 both; positive mode the default pen, negative the current.
void SetPen(std::int32_t mode);
// The colour map entry of colour index k (1..3) from an RGB triple, intensities 0..1000.
void ClassifyColour(std::int32_t k, std::int32_t red, std::int32_t green, std::int32_t blue);
// Device setters: the colour map entry of c becomes the line / marker / text colour.
void SetDeviceLineColour(std::int32_t c);
void SetDeviceMarkerColour(std::int32_t c);
void SetTextColour(std::int32_t c);
void SetDeviceLineType(std::int32_t t);
void SetDeviceMarker(std::int32_t m);
void SetDeviceSize(std::int32_t v);
// Pen state unset (colours and marker -1); DRAWIN opens the device afresh.
void ResetDevice();
// The pens, the device pen state and the pen question into one slot, and back: drawing that is
// not the engine's own (a frame drawn while the engine works) leaves the engine's pens as it found
// them.
void SavePens();
void RestorePens();
// Pen move (code 0), draw (1) or marker (-1) at a world point; other codes do nothing.
void PlotPen(std::complex<float> z, std::int32_t code);
// The same for a point held in double (relative to the model origin).
void PlotPenD(std::complex<double> z, std::int32_t code);
// A circle of the given size about a world point on the canvas.
void DrawCircleAt(std::complex<float> z, float size);

// [SECTION] Pictures and pages
// Begin a drawing: the device opened, the palette classified, marker and size code 1, the device
// extents, and the window checked (the canvas keeps the window it had).
void DRAWIN();
// End the page: colour and line type code 1.
void EndPage();
void NewPicture();
void BeginPicture();

// [SECTION] Plot recording
// The plot recording's codes: page (100, 101), colour (200 + i, 280 + i), line type (220 + i),
// marker (240 + i), size (260 + i); RecordWindow adds the four device words to its code.
void RecordCode(std::int32_t code);
void RecordWindow(std::int32_t code);

}  // namespace engine
