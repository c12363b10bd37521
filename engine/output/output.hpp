// Plots, grids and files: the one face of the output module (the IO, GRID, PLOT, MAP, PSET and
// FIPLOT menus, the window, the plot device's pens, the grid store and files, the solution-file
// records and the project title), everything other code may call.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Draw and records
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits and messages
inline constexpr std::int32_t kMaxSectionPoints = 5000;
// 1e-50: magnitudes at or below it count as zero.
double TinyDble();

// [SECTION] Tables
// The grid settings that the grid callbacks and the layer section share (engine/output/output.cpp).
struct GridSpecData {
  float densityElevation = 0.0f;  // elevation used by the latest density-grid evaluation
  Lf topLimit = kFalse;           // a fixed grid elevation was moved down to the top of the layer
  Lf baseLimit = kFalse;          // a fixed grid elevation was moved up to the base of the layer
  // Section view of the layer section (values of the plot-window reset).
  std::int32_t SectionPointCount = 20;  // sample points along the section line
  float VFAC = 1.0f;                    // vertical factor of the section view
};
// Lives for the process.
extern GridSpecData GridSpec;
// Distance of each section sample point from the start of the section line.
extern Table1<float, kMaxSectionPoints> SectionPositions;

// The project title store (engine/output/title.cpp).
void SetProjectTitle(std::string_view text);  // the first 16 characters
// The project title, 16 characters (the CHECK menu shows it).
Text<16> ProjectTitle();

// [SECTION] Reset
void ResetPlotWindow();
void ClearMap();
void ClearGridSize();

// [SECTION] Input and menu
void IoMenu(float* grid, std::int32_t& gridSide, char mode);  // mode 'I' read, ')' write
// The GRID menu (its grid callbacks are bound when the grid module is built).
void GridMenu(float* grid, std::int32_t& work, std::int32_t& gridSide);
void PlotMenu(float* grid, double* bitmap);
void MapMenu();
void DRAWSET();
void FiplotMenu();
void ShowProjectTitle(std::int32_t mode);

// Window.
void ApplyWindow();
void ReadWindow();
void ReadView();
void ShowWindow();
void SaveWindow();
void RestoreWindow();
void ToggleFitWindow(Lf follow);
// The window diagonal, from which the solver takes its coincidence distance.
float WindowDiagonal();

// [SECTION] Draw and records
// Pictures and contours.
void DrawContours(float* grid, double* bitmap);
void ContourPlot(float* grid, double* bitmap, Lf& useDefault, std::int32_t& levels, float& start, float& step,
                 float& end, Lf& failed, std::int32_t& valuesGiven);
void DRAWIN();
void EndPage();
void NewPicture();
void DrawMap();
void CloseRecording();

// Plot device and pens.
void Beep();
void SetColor(std::int32_t i);
void SetLineType(std::int32_t i);
void SetTextSize(std::int32_t i);
void SetMarker(std::int32_t i);
void SetPen(std::int32_t mode);
// Pen move (code 0), draw (1) or marker (-1) at a point, through the window transform.
void PlotPen(std::complex<float> z, std::int32_t code);
// A circle of the given size about a world point on the canvas; the point becomes the current pen
// position.
void DrawCircleAt(std::complex<float> z, float size);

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
void RestartIo(char& mode, std::int32_t& unit, std::int32_t& status);
void WindowRecords(char& mode, std::int32_t& unit, std::int32_t& status);
void BlkFlush(char& mode, std::int32_t& unit, std::int32_t& status);

}  // namespace engine
