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

#include "engine/output/draw.hpp"
#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Tables

// The project title, packed into the plot window record (engine/output/title.cpp).
void SetProjectTitle(std::string_view text);  // the first 16 characters
// The project title, 16 characters (the CHECK menu shows it; also called GetProjectTitle).
Text<16> ProjectTitle();

// [SECTION] Reset
void ClearMap();
void ClearGridSize();

// [SECTION] Input and menu
void IoMenu(float* grid, std::int32_t& gridSide, char mode);  // mode 'I' read, ')' write
// The GRID menu (its grid callbacks are bound when the grid module is built).
void GridMenu(float* grid, std::int32_t& work, std::int32_t& gridSide);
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


// Grid store and grid files.
Lf GridUndefined();
void ComputeGridIncrements(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide);
// A transfer routine of a grid file: (grid, grid side, mode, unit, status).
using GridTransfer = void (*)(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit,
                              std::int32_t& status);
void GridFileIo(GridTransfer transfer, float* grid, std::int32_t& gridSide, char mode, std::int32_t& work,
                std::int32_t kind);
void GridRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
void GridValues(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
void SetGridKind(std::int32_t code);

// Solution-file transfer of a transient step (mode ')' write, 'I' read; status 101/102 end of file).
void BlkFill(char& mode, std::int32_t& unit, std::int32_t& status);
// Movers of the blocked record stream: n 4-byte or 8-byte items between memory and the stream, in
// stream order (n <= 0 moves nothing; with a non-zero status nothing moves).
void BlkIo4b(std::int32_t* items, std::int32_t n, std::int32_t& unit, char& mode, std::int32_t& status);
void BlkIo8b(double* items, std::int32_t n, std::int32_t& unit, char& mode, std::int32_t& status);
void RestartIo(char& mode, std::int32_t& unit, std::int32_t& status);
void WindowRecords(char& mode, std::int32_t& unit, std::int32_t& status);
void BlkFlush(char& mode, std::int32_t& unit, std::int32_t& status);

}  // namespace engine
