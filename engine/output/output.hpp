// Plots, grids and files: the one face of the output module (the IO, GRID, PLOT, MAP, PSET and
// FIPLOT menus, the grid store and files, the solution-file records and the project title). The
// plot device (window, pens, drawing primitives) is in engine/model/draw.hpp, which this includes.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Draw and records
#pragma once

#include <cmath>
#include <cstddef>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model/blocked.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Tables
// Columns and rows a grid can have; the node count is bounded by the grid side squared as well.
inline constexpr std::int32_t kMaxGridLines = 10000;
// Nodes of a grid laid out over a store of gridSide^2 values: that budget rounded up to whole columns
// of the tallest grid (a very tall window takes 313 columns of 10000 rows; the engine's store holds
// them).
constexpr std::int64_t GridNodeBound(std::int32_t gridSide) {
  const std::int64_t budget = static_cast<std::int64_t>(gridSide) * gridSide;
  return (budget + kMaxGridLines - 1) / kMaxGridLines * kMaxGridLines;
}

// Positions of the grid columns and rows: x of column i = GridX1 + (i - 1) GridDX, y of row j
// likewise (the first NX and NY entries are used).
struct GridLinesData {
  Table1<float, kMaxGridLines> GridLineX{};
  Table1<float, kMaxGridLines> GridLineY{};
};
// Tables and settings of output/grid.cpp; lives for the process; written by the grid layout and by
// grid-file reads.
extern GridLinesData GridLines;

namespace grid_msg {
inline constexpr const char* kPrompt = "grid#";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN GRID+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN GRID+++";
inline constexpr const char* kKeywords1 =
    "TITL HEAD POTE PSI SURF BOTT WIND GRID HELP WRIT SWRI LEAK RRES LRES FHEA DENS FWHE ELEV ERLE $";
inline constexpr const char* kKeywords2 = "MHEA ERHE SXDI SYDI SZDI MRES MFHE AWRI RETU $";
inline constexpr const char* kBanner1 = "\\\\\\  Module=GRID                Level=1    Routine=INPUT      " "       ///";
inline constexpr const char* kBanner2 = "<HEAD><POTENTIAL><PSI><LEAKAGE><SURFACE><ERLEAK><RRESISTIVITY><LRESISTIVITY>";
inline constexpr const char* kBanner3 = "<FHEAD><FWHEAD><DENSITY><GRID>(NX)<ELEVATION>(Z)<MHEAD><ERHEAD>";
inline constexpr const char* kBanner4 = "<MRES><MFHEAD><SXDISCHARGE><SYDISCHARGE><SZDISCHARGE>";
inline constexpr const char* kBanner5 = "<TITLE><WINDOW>[X1,Y1,X2,Y2]<HELP><WRITE><SWRITE><AWRITE><RETURN>";
inline constexpr const char* kHelpFile = "GridCn.hlp";
inline constexpr const char* kMissingWindow = "+++MISSING WINDOW PARAMETERS+++";
inline constexpr const char* kIncrements1 = "NUMBER OF INCREMENTS IS SET TO ";  // + I6 NX
inline constexpr const char* kIncrements2 = " IN X-DIRECTION AND TO";
inline constexpr const char* kIncrements3 = " IN Y-DIRECTION";  // after 31 blanks and I6 NY
inline constexpr const char* kElevationNotSet = "ELEVATION FOR GRID IS NOT SET";
inline constexpr const char* kElevationSet = "ELEVATION FOR GRID IS SET TO:";  // + 1PE13.5
inline constexpr const char* kElevationTop = "ELEVATION FOR GRID IS SET TO THE TOP OF THE LAYER";
inline constexpr const char* kElevationBase = "ELEVATION FOR GRID IS SET TO THE BASE OF THE LAYER";
inline constexpr const char* kElevationKeywords = "TOP BASE $";
inline constexpr const char* kSurferBanner = "\\\\\\  Module=GRID         Level=2  Routine=SURFER INPUT        " "       ///";
inline constexpr const char* kSurferOptions = "<LAYOUT><GRID><RETURN>";
inline constexpr const char* kArcBanner = "\\\\\\  Module=GRID         Level=2  Routine=ARCINFO INPUT       " "       ///";
inline constexpr const char* kArcOptions = "<GRID><RETURN>";
inline constexpr const char* kExportKeywords = "LAYO GRID RETU $";
inline constexpr const char* kOneColumn = "+++ERROR - ONLY ONE GRID COLUMN+++";
inline constexpr const char* kNoGrid = "No Grid";
// A grid whose values are not all finite: at GRID (the grid is kept) and at an export (refused).
inline constexpr const char* kValuesNotFinite1 = "+++GRID VALUES NOT FINITE AT ";  // + I8 (nodes)
inline constexpr const char* kValuesNotFinite2 = " NODES: UNDEFINED THERE+++";
inline constexpr const char* kNotFiniteNotWritten = "+++GRID VALUES NOT FINITE: NO FILE WRITTEN+++";
// A grid export without a grid (none computed or read, or the last one refused).
inline constexpr const char* kNoGridToWrite = "+++THERE IS NO GRID: NO FILE WRITTEN+++";
// Grid files.
inline constexpr const char* kTooLargeProgram = "+++GRID TOO LARGE TO BE READ BY THIS PROGRAM";
inline constexpr const char* kTooLargeVersion = "+++GRID TOO LARGE TO BE READ BY THIS VERSION";
inline constexpr const char* kSizeRead = "SIZE READ = ";       // + I5
inline constexpr const char* kMaximumSize = " MAXIMUM SIZE = ";  // + I5
inline constexpr const char* kErrorOpening1 = "+++ERROR ";        // + I5 status
inline constexpr const char* kErrorOpening2 = " IN OPENING FILE ";
inline constexpr const char* kErrorClosing2 = " IN CLOSING FILE ";
inline constexpr const char* kSavingAborted = "+++ERROR IN SAVING, PROCESS ABORTED+++";
inline constexpr const char* kNotAGrid = "+++FILE IS NOT A GRID FILE OF THIS PROGRAM; GRID NOT CHANGED+++";
// Grid subtraction.
inline constexpr const char* kOriginDamaged = "+++THE FILE'S MODEL ORIGIN IS DAMAGED; GRID NOT CHANGED+++";
inline constexpr const char* kNotCorresponding = "GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:";
inline constexpr const char* kWindowCurrent = "WINDOW CURRENT GRID   : ";
inline constexpr const char* kWindowRead = "WINDOW GRID TO BE READ: ";
inline constexpr const char* kNodesCurrent = "NR OF GRIDPOINTS NX,NY CURRENT GRID   : ";
inline constexpr const char* kNodesRead = "NR OF GRIDPOINTS NX,NY GRID TO BE READ: ";
}  // namespace grid_msg

// Contour levels (engine/output/contour.cpp). A step of 0 means a single level, a negative step
// descending levels.
struct ContourSettingsData {
  float ContourStart = 0.0f;
  float ContourStep = 0.0f;
  float ContourEnd = 0.0f;
  Lf DefaultLevels = kFalse;           // the settings came from the default rule
  std::int32_t DefaultLevelCount = 10;  // the count asked for with it
  Lf ContourAborted = kTrue;           // the last level entry was abandoned: nothing is drawn
};
// Tables and settings of output/contour.cpp; lives for the process; set by the PLOT dialogue and the
// front end's plot dialog.
extern ContourSettingsData ContourSettings;

namespace plot_msg {
inline constexpr const char* kMissingGrid = "+++ MISSING GRID PARAMETERS +++";
inline constexpr const char* kMissingWindow = "+++ MISSING WINDOW PARAMETERS IN CONTOUR PLOT +++";
inline constexpr const char* kPrompt1 = "<D>EFAULT [NUMBER OF LEVELS] <C>LEAR PLOT";
inline constexpr const char* kPrompt2 = "(MIN LEVEL [INCREMENT {>0}][MAX LEVEL]";
inline constexpr const char* kPrompt3 = "(MAX LEVEL [DECREMENT {<0}][MIN LEVEL]";
inline constexpr const char* kMinLevel = "MIN. LEVEL= ";   // + E14.6 GridMin
inline constexpr const char* kMaxLevel = " MAX. LEVEL= ";  // + E14.6 GridMax
inline constexpr const char* kIllegalParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++";
inline constexpr const char* kAborted = "+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++";
inline constexpr const char* kSingleLevelAt = "PLOTTED A SINGLE LEVEL AT ";  // + E14.6
inline constexpr const char* kStartLevel = "PLOTTED START LEVEL ";       // + E14.6
inline constexpr const char* kWithIncrement = " WITH INCREMENT ";         // + E14.6
inline constexpr const char* kRaised = "NOTE: MIN. LEVEL RAISED TO ";    // + E14.6
inline constexpr const char* kLowered = "NOTE: MAX. LEVEL LOWERED TO ";  // + E14.6
inline constexpr const char* kSingleLevel = "PLOTTED A SINGLE LEVEL";
inline constexpr const char* kPlotted = "PLOTTED ";  // + I6 + kLevels
inline constexpr const char* kLevels = " LEVELS";
inline constexpr const char* kConfirm = "IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER";
inline constexpr const char* kRangeNotFinite = "+++ GRID VALUES NOT FINITE: NO DEFAULT LEVELS; GIVE THE LEVELS +++";
}  // namespace plot_msg

// The background map (engine/output/map.cpp).
inline constexpr std::int32_t kMapPoints = 10000;  // points of all curves and point series
inline constexpr std::int32_t kMapItems = 5000;    // curves plus point series
struct BackgroundMapData {
  Table1<float, 4> MapWindow{};  // X1, Y1, X2, Y2 of the plot window when MAP was entered or WIND given
  Lf MapPlotOn = kFalse;         // the map is drawn
  std::int32_t MapCoordCount = 0;   // coordinate words in use, two per point
  std::int32_t MapCurveCount = 0;
  std::int32_t MapSeriesCount = 0;
  std::int32_t MapItemCount = 0;    // curves plus point series
  Table1<float, 2 * kMapPoints> MapCoords{};  // x1, y1, x2, y2, ... in entry order, from MapOrigin
  // The map's own origin (absolute = it + point): the model's, or the nearest whole kilometre of the
  // first point where the model's cannot hold it to a centimetre; a read takes the file's.
  double MapOriginX = 0.0, MapOriginY = 0.0;
  // Per item its point count: n for a curve, -n for a point series. The absolute values of the
  // first MapItemCount entries add up to MapCoordCount / 2.
  Table1<std::int32_t, kMapItems> MapItems{};
};
// Tables and settings of output/map.cpp; lives for the process; emptied by ClearMap (model reset,
// RESE) and replaced by READ.
extern BackgroundMapData BackgroundMap;

namespace map_msg {
inline constexpr const char* kPrompt = "map#";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN MAP+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN MAP+++";
inline constexpr const char* kKeywords = "CURV POIN HELP SWIT SAVE READ PLOT WIND MAPW RETU RESE MAXI $";
inline constexpr const char* kBanner1 = "\\\\\\  Module=MAP                 Level=1    Routine=INPUT      " "       ///";
inline constexpr const char* kBanner2 = "<CURVE><POINT><WINDOW>(X1,Y1,X2,Y2)<PLOT>(ON/OFF)<HELP>" "<SWITCH><MAXIMUM>";
inline constexpr const char* kBanner3 = "<MAPWINDOW><READ><SAVE><RESET><RETURN>";
inline constexpr const char* kCurveBanner = "\\\\\\  Module=MAP                 Level=1    Routine=INPUT CURVE" "       ///";
inline constexpr const char* kPointBanner = "\\\\\\  Module=MAP                 Level=1    Routine=INPUT POINT" "S      ///";
inline constexpr const char* kPointLine = "(X,Y)";
inline constexpr const char* kHelpFile = "Map.hlp";
inline constexpr const char* kMapWindow = "X1,Y1,X2,Y2=";  // + 4 values in the plain E form, 14 columns
inline constexpr const char* kMaxCoordinates = "MAXIMUM NUMBER OF COORDINATES: ";  // + I8
inline constexpr const char* kMaxItems = "MAXIMUM NUMBER OF ITEMS      : ";  // + I8
inline constexpr const char* kItemsExceeded1 = "+++MAXIMUM NUMBER OF ITEMS (=CURVES + POINT SERIES) EXCEEDED;";
inline constexpr const char* kItemsExceeded2 = "THE MAXIMUM IS ";  // + I6 + "+++"
inline constexpr const char* kPointsExceeded1 = "+++MAXIMUM NUMBER OF COORDINATE PAIRS EXCEEDED, THE MAXIMUM IS";
inline constexpr const char* kExceededTail = "+++";  // after I6 of the maximum
inline constexpr const char* kSaveError = "+++I/O ERROR IN SAVING MAP+++";
inline constexpr const char* kReadError = "+++I/O ERROR IN READING MAP+++";
inline constexpr const char* kNotAMap = "+++FILE IS NOT A MAP FILE OF THIS PROGRAM; MAP NOT CHANGED+++";
inline constexpr const char* kMissingWindow = "+++MISSING WINDOW PARAMETERS IN MAP PLOT+++";
}  // namespace map_msg

namespace fiplot_msg {
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN FIPLOT+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN FIPLOT+++";
inline constexpr const char* kKeywords = "RECO HELP RETU $";
inline constexpr const char* kBanner1 = "\\\\\\  Module=FIPLOT              Level=1    Routine=INPUT      " "       ///";
inline constexpr const char* kBanner2 = "<RECORDING>(<ON>/<OFF>)<HELP><RETURN>";
inline constexpr const char* kHelpFile = "FiPlot.hlp";
inline constexpr const char* kSaveError = "+++I/O ERROR IN SAVING PLOT+++";
inline constexpr const char* kRecordError = "+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++";
}  // namespace fiplot_msg
// Code that ends a plot recording.
inline constexpr std::int32_t kRecordingEnd = -1000;

// The project title, packed into the plot window record (engine/output/title.cpp).
void SetProjectTitle(std::string_view text);  // the first 16 characters
// TITLE of the main and GRID menus: the next line, as typed, becomes the title (16 characters at most,
// longer ones cut with a message); an empty line only shows the title. The prompt goes to
// promptChannel, the cut message to cutChannel.
void AskProjectTitle(std::int32_t promptChannel, std::int32_t cutChannel);
// The project title, 16 characters (the CHECK menu shows it; also called GetProjectTitle).
Text<16> ProjectTitle();

// [SECTION] Reset
void ClearMap();

// [SECTION] Input and menu
void IoMenu(float* grid, std::int32_t& gridSide, char mode);  // mode 'I' read, ')' write
// The GRID menu; entered with a count in word 2 (GRID n of the main or trace menu) it computes a
// grid at once and returns. leadingDimension receives NX. The point functions are the grid
// callbacks of engine/field/gridcb.hpp.
void GridMenu(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide);
// The label of the gridded quantity, one character per integer ("No Grid" when no grid exists);
// unchanged when no quantity flag is set. capacity bounds the characters written.
void getgridstring(std::int32_t* text, std::int32_t& length, std::int32_t capacity = 64);
// Nodes of the NX * NY whose value is not finite (a value beyond single precision, a singular point).
std::size_t NonFiniteGridNodes(const float* grid);
// GridMax and GridMin: the largest and smallest of the NX * NY values.
void GridValueRange(const float* grid, std::int32_t leadingDimension);
// PLOT of the main menu: the contour-level dialogue; leaves ContourAborted set or clear. The
// bit map is not used: the marks of the contour tracer are kept in a store sized to the grid.
void PlotMenu(float* grid, double* bitmap);
// The same dialogue for the TRACE menu; aborted receives ContourAborted.
void TracePlotMenu(Lf& aborted);
// The MAP menu; runs until RETU.
void MapMenu();

namespace drawset_msg {
inline constexpr const char* kPrompt = "pset#";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN DRAWSET+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN DRAWSET+++";
inline constexpr const char* kKeywords1 =
    "COLO BW PRIN SCRE SING DUAL HELP PALE PMHI PMTY PLOT PAGE LDTY LCTY META LONG TEXT MANC DRIV MOUS $";
inline constexpr const char* kKeywords2 = "AUTO RETU $";
inline constexpr const char* kBannerHead = "\\\\\\  ROUTINE SET PLOT MODE";  // padded to 62, then kBannerTail
inline constexpr const char* kBannerTail = "       ///";
inline constexpr const char* kBanner2 = "<COLOR><BW><SINGLE><TEXT>(<ON>/<OFF>)[N]<DUAL><PRINTER><PLOTTER><SCREEN>";
inline constexpr const char* kBanner3 = "<PALETTE>(CODE)<PMHI>(CODE,TYPE)<PMTYPE>(CODE,TYPE)<HELP><PAGE>(<ON>/<OFF>)";
inline constexpr const char* kBanner4 = "<LONG>(<ON>/<OFF>)<META><RETURN><LDTYPE>(CODE,TYPE)<LCTYPE>(CODE,TYPE)";
inline constexpr const char* kBanner5 =
    "<MANCOLOR>(<ON>/<OFF>)<MOUSE>(<ON>/<OFF>)<DRIVER><AUTOCLEARPLOT>(<ON>/<OFF>)";
inline constexpr const char* kHelpFile = "DrawIBM.hlp";
inline constexpr const char* kNoLongerSupported = "+++THIS COMMAND IS NO LONGER SUPPORTED+++";
inline constexpr const char* kOnlyCodes1 = "+++ONLY ";  // + I4 (the table's count)
inline constexpr const char* kOnlyCodes2 = " CODES SUPPORTED+++";
inline constexpr const char* kOnlySizes = "+++ONLY 5 SIZES SUPPORTED+++";
inline constexpr const char* kMaxMarkerTypes = "+++MAX NUMBER OF TYPES (=6) EXCEEDED+++";
inline constexpr const char* kMaxLineTypes = "+++MAX NUMBER OF TYPES (=7) EXCEEDED+++";
inline constexpr const char* kMaxLines1 = "+++MAX NUMBER OF LINES (= ";  // + I2
inline constexpr const char* kMaxLines2 = ") EXCEEDED; RESET TO MAX+++";
}  // namespace drawset_msg

// The DRAWSET menu (PSET): the colour, line-type, marker and size tables and the plot settings.
void DRAWSET();
// The FIPLOT menu: RECO ON / OFF starts and ends the plot recording.
void FiplotMenu();
void ShowProjectTitle(std::int32_t mode);


// [SECTION] Draw and records
// Contours, the map and the plot recording.
// Draws every level of the contour settings into the canvas's contour set unless ContourAborted.
void DrawContours(float* grid, double* bitmap);
// The front end's plot dialog: levels from the arguments (default rule with `levels` levels, or
// valuesGiven of start, step, end), drawn; returns the count, the first and last level drawn and
// the step. The settings are left one step past the last level.
void ContourPlot(float* grid, double* bitmap, Lf& useDefault, std::int32_t& levels, float& start, float& step,
                 float& end, Lf& failed, std::int32_t& valuesGiven);
// Draws every contour line of one level through the pen. Node (i, j) is at (x0 + (i - 1) dx,
// y0 + (j - 1) dy) with value grid[(i - 1) + (j - 1) * leading]; a node is high when its value is
// above the level. marks: scratch of at least (nx * ny - 1) / 31 + 1 words. Closed lines end on
// their first point, open lines on the grid's edge.
void TraceContour(const float* grid, std::int32_t leading, std::int32_t nx, std::int32_t ny, float x0, float y0,
                  float dx, float dy, float level, std::int32_t* marks);
// The default-step rule: step = d cut to two significant digits, start = GridMin + d / 2 cut at the
// same decimal place (single precision).
void DefaultLevelStep(float d, float gridMin, float& start, float& step);
// Draws the map when it is switched on and holds an item (pen 4: curves as lines, series as markers).
void DrawMap();
// Ends a plot recording that is on (the end code, the last record, the unit released).
void CloseRecording();


// Grid store and grid files. The grid values are NX * NY floats, column index fastest: value (i, j)
// at grid[(i - 1) + (j - 1) * NX]; the store holds gridSide * gridSide values (GridUndefined and
// ClearGridSize are in engine/model/draw.hpp).
// Lays the nodes out again over the current window keeping NX; the values are zeroed.
void ComputeGridIncrements(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide);
// A transfer routine of a grid file: (grid, grid side, mode, unit, status).
using GridTransfer = void (*)(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit,
                              std::int32_t& status);
// Opens the file named in the string parameter (with the directory prefix of category), runs the
// transfer over it and closes it; failures are reported on the error channel. status: the
// transfer's status, or the close's when the transfer succeeded. Reading needs an existing file.
void GridFileIo(GridTransfer transfer, float* grid, std::int32_t& gridSide, char mode, std::int32_t& status,
                std::int32_t category);
// "+++ERROR nnnnn<what><name>": the name up to 32 characters on the line of the message, a longer
// one on four further lines of 70, 80, 80 and 26 characters; with reason, the system's reason for
// the number on a line below (FileReasonLine).
void FileMessage(std::int32_t number, const char* what, std::string_view name, bool reason = false);
// Statuses of a grid refused with its reason said on the error channel: too large for the store,
// a file of another kind.
inline constexpr std::int32_t kGridTooLargeStatus = -2;
inline constexpr std::int32_t kNotAGridStatus = -3;
// The window words, the grid lines, the GridSpec words and the values. A read replaces the tables
// only when the whole grid was read (status 0); kGridTooLargeStatus for a grid that does not fit.
void GridRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// The same followed by the origin record (a grid file of its own); a read moves the grid to the
// model's origin.
void GridRecordsWithOrigin(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// A whole grid file (fill, records, origin record, flush); a read applies the window read.
void GridFileRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// The values alone (the grid raster file); a reader takes NX and NY from the current window.
void GridValues(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// The layout file's body (write mode only): the elements of the active layer as pen codes with
// their points, family after family; stops at the first failed write.
void LayoutIo(char& mode, std::int32_t& unit, std::int32_t& status);
// The 13 window words and the 65 GridSpec words. A read takes them only when NX and NY fit
// (WindowCountsFit); otherwise status -2 and the tables are left as they were.
void WindowRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// NX and NY of window records within the grid-line tables and, together, within the engine's grid
// store.
bool WindowCountsFit(std::int32_t nx, std::int32_t ny);
// DIFGRID: reads the grid file open on unit and subtracts its values from the current grid.
// status 0; -1 the grids do not correspond; -2 the file's grid does not fit; else the read's status.
// The current grid changes only when every value was read.
void SubtractGrid(float* grid, std::int32_t& gridSide, std::int32_t& unit, std::int32_t& status);

// The origin record: the model origin a file's plan positions are relative to, after the file's
// last record: the tag "ORGN" (a 32-bit word), a flags word (bit 0: the origin is fixed) and x and
// y as doubles. Files made before it (a zero tail or the file's end there) read as origin (0, 0).
// A free origin (bit 0 clear) is one no model position fixed yet; bit 1: it was placed by views.
struct FileOriginData {
  bool present = false;  // the record was there
  bool fixed = true;
  bool placed = false;
  double x = 0.0;
  double y = 0.0;
};
inline constexpr std::int32_t kOriginTag = 0x4E47524F;  // "ORGN" in the file's byte order
// When the record is written: kAlways; kWithModel (a file that carries a model) unless the origin is
// fixed at (0, 0), so that a file of a model at (0, 0) is the file written before the record was
// and a file of a model whose origin is still free says so; kWhenMoved only when the origin is not
// (0, 0) (grid, map and pathline files: their positions are absolute when it is).
enum class OriginRecord { kAlways, kWithModel, kWhenMoved };
void WriteOriginRecord(std::int32_t unit, std::int32_t& status, OriginRecord when);
// The record of another origin (a map's), fixed; none when it is (0, 0).
void WriteOriginRecordAt(std::int32_t unit, std::int32_t& status, double x, double y);
// No map has coordinates this far out, in metres or feet.
inline constexpr double kOriginMapLimit = 1.0e9;
// An origin a file may carry: finite and within kOriginMapLimit in x and in y.
inline bool OriginOnAMap(double x, double y) { return std::fabs(x) <= kOriginMapLimit && std::fabs(y) <= kOriginMapLimit; }
// Reads the record at the file's position; status stays 0 at a zero tail or the end of the file
// (origin (0, 0)); a tag of another kind, flags outside 0-3 or an origin no map holds (not
// OriginOnAMap) is kBadRecord.
FileOriginData ReadOriginRecord(std::int32_t unit, std::int32_t& status);
// The origin of a model read from a file (after the reset): the file's, fixed or free as the file
// says; a file without the record holds a model at origin (0, 0), fixed when the model read holds a
// position, otherwise free (placed there for the window it carries).
void TakeModelFileOrigin(const FileOriginData& file);
// Takes the positions of a grid, window or pathline file read into the model: a free origin that no
// view placed is placed at the file's (the file adds nothing to the model: it fixes nothing);
// otherwise the plot window, the grid window and the
// first nx and ny grid lines read are moved from the file's origin to the model's (in double). The
// shift, to be added to the file's relative positions, is returned.
std::complex<double> AdoptFileOrigin(const FileOriginData& file, std::int32_t nx, std::int32_t ny);
// Moves the plot and grid windows and the first nx and ny grid lines, held from the origin the
// model's plus (dx, dy), to the model's: each from its place as given (MoveView).
void ShiftWindows(double dx, double dy, std::int32_t nx, std::int32_t ny);
// The shift from a file's origin to the model's, to be added to the file's relative positions; a
// free origin that no view placed is placed at the file's.
std::complex<double> FileOriginShift(const FileOriginData& file);

// An absolute position of a file or listing: origin + relative, the relative single taken as its
// shortest decimal form, so that the sum reads back as the single held.
double AbsolutePosition(double origin, float relative);
// A value of a file (a position or a spacing) as a text field of at least width columns:
// 1PE(width).5 when that reads back as v, else the shortest decimal form that does, right-aligned,
// after a blank when it fills the width. (Listings locate positions with PositionField instead.)
std::string ExactField(double v, int width);

// The grid the program keeps for itself, in memory: the values while the grid store serves the
// solver (also called the grid raster), and the whole grid (window, lines, settings, values) while
// TRACE uses the store. Nothing of either is in a file, so no other program and no file of the
// user's meets them.
void KeepGridValues(const float* grid, std::int32_t gridSide);
// Puts the kept values back when they are of the current grid (its NX and NY); otherwise nothing.
void RestoreGridValues(float* grid, std::int32_t gridSide);
// Forgets the kept values (the model's clear, a read whose file holds no grid).
void DropGridValues();
// A solution file read gives the grid's description (window, NX, NY) without its values: the grid
// store then holds none of the model's grid until a grid is computed or read (KeepGridValues), and
// the grid writers write nothing.
void MarkGridValuesMissing();
bool GridValuesMissing();
void KeepWholeGrid(const float* grid, std::int32_t gridSide);
// False when nothing was kept.
bool RestoreWholeGrid(float* grid, std::int32_t gridSide);

// The solution records (mode ')' write, 'I' read).
void RestartIo(char& mode, std::int32_t& unit, std::int32_t& status);

}  // namespace engine
