// Plots, grids and files: the one face of the output module (the IO, GRID, PLOT, MAP, PSET and
// FIPLOT menus, the grid store and files, the solution-file records and the project title). The
// plot device (window, pens, drawing primitives) is in engine/output/draw.hpp, which this includes.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Draw and records
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/output/blocked.hpp"
#include "engine/output/draw.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Tables
// Columns and rows a grid can have; the node count is bounded by the grid side squared as well.
inline constexpr std::int32_t kMaxGridLines = 10000;

// Positions of the grid columns and rows: x of column i = GridX1 + (i - 1) GridDX, y of row j
// likewise (the first NX and NY entries are used).
struct GridLinesData {
  Table1<float, kMaxGridLines> GridLineX{};
  Table1<float, kMaxGridLines> GridLineY{};
};
// Lives for the process; written by the grid layout and by grid-file reads.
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
inline constexpr const char* kFitCanvas = "NURVA WINDOW WILL BE SYNCRONIZED TO FIT GUI CANVAS";
inline constexpr const char* kFixedWindow = "NURVA WINDOW WILL REMAIN FIXED (IT WILL NOT BE FIT TO GUI CANVAS)";
inline constexpr const char* kNoGrid = "No Grid";
// Grid files.
inline constexpr const char* kTooLargeProgram = "+++GRID TOO LARGE TO BE READ BY THIS PROGRAM";
inline constexpr const char* kTooLargeVersion = "+++GRID TOO LARGE TO BE READ BY THIS VERSION";
inline constexpr const char* kSizeRead = "SIZE READ = ";       // + I5
inline constexpr const char* kMaximumSize = " MAXIMUM SIZE = ";  // + I5
inline constexpr const char* kErrorOpening1 = "+++ERROR ";        // + I5 status
inline constexpr const char* kErrorOpening2 = " IN OPENING FILE ";
inline constexpr const char* kErrorClosing2 = " IN CLOSING FILE ";
inline constexpr const char* kSavingAborted = "+++ERROR IN SAVING, PROCESS ABORTED+++";
// Grid subtraction.
inline constexpr const char* kNotCorresponding = "GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:";
inline constexpr const char* kWindowCurrent = "WINDOW CURRENT GRID   : ";
inline constexpr const char* kWindowRead = "WINDOW GRID TO BE READ: ";
inline constexpr const char* kNodesCurrent = "NR OF GRIDPOINTS NX,NY CURRENT GRID   : ";
inline constexpr const char* kNodesRead = "NR OF GRIDPOINTS NX,NY GRID TO BE READ: ";
}  // namespace grid_msg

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
void ClearGridSize();

// [SECTION] Input and menu
void IoMenu(float* grid, std::int32_t& gridSide, char mode);  // mode 'I' read, ')' write
// The GRID menu; entered with a count in word 2 (GRID n of the main or trace menu) it computes a
// grid at once and returns. leadingDimension receives NX. The point functions are the grid
// callbacks of engine/field/gridcb.hpp.
void GridMenu(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide);
// Selects the gridded quantity (codes 1..19; any other code selects 1, head), after telling the
// front end's grid dialog.
void SetGridKind(std::int32_t code);
// The label of the gridded quantity, one character per integer ("No Grid" when no grid exists);
// unchanged when no quantity flag is set. capacity bounds the characters written.
void getgridstring(std::int32_t* text, std::int32_t& length, std::int32_t capacity = 64);
// GridMax and GridMin: the largest and smallest of the NX * NY values.
void GridValueRange(const float* grid, std::int32_t leadingDimension);
void PlotMenu(float* grid, double* bitmap);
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
void FiplotMenu();
void ShowProjectTitle(std::int32_t mode);


// [SECTION] Draw and records
// Contours, the map and the plot recording.
void DrawContours(float* grid, double* bitmap);
void ContourPlot(float* grid, double* bitmap, Lf& useDefault, std::int32_t& levels, float& start, float& step,
                 float& end, Lf& failed, std::int32_t& valuesGiven);
void DrawMap();
void CloseRecording();


// Grid store and grid files. The grid values are NX * NY floats, column index fastest: value (i, j)
// at grid[(i - 1) + (j - 1) * NX]; the store holds gridSide * gridSide values.
Lf GridUndefined();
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
// The window words, the grid lines, the GridSpec words and the values. A read replaces the tables
// only when the whole grid was read (status 0); status -2 for a grid that does not fit.
void GridRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// A whole grid file (fill, records, flush); a read applies the window read.
void GridFileRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// The values alone (the grid raster file); a reader takes NX and NY from the current window.
void GridValues(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
// The layout file's body (write mode only): the elements of the active layer as pen codes with
// their points, family after family; stops at the first failed write.
void LayoutIo(char& mode, std::int32_t& unit, std::int32_t& status);
// The 13 window words and the 65 GridSpec words.
void WindowRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// DIFGRID: reads the grid file open on unit and subtracts its values from the current grid.
// status 0; -1 the grids do not correspond; -2 the file's grid does not fit; else the read's status.
// The current grid changes only when every value was read.
void SubtractGrid(float* grid, std::int32_t& gridSide, std::int32_t& unit, std::int32_t& status);

// The solution records (mode ')' write, 'I' read).
void RestartIo(char& mode, std::int32_t& unit, std::int32_t& status);

}  // namespace engine
