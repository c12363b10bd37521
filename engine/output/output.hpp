// Plots, grids and files: the IO, GRID, PLOT, MAP, PSET and FIPLOT menus, the window, the plot
// device's pens and the project title.
#pragma once

#include <complex>
#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// Menus.
void IoMenu(float* grid, std::int32_t& gridSide, char mode);  // mode 'I' read, ')' write
// The GRID menu (its grid callbacks are bound when the grid module is built).
void GridMenu(float* grid, std::int32_t& work, std::int32_t& gridSide);
void PlotMenu(float* grid, double* bitmap);
void MapMenu();
void DRAWSET();
void FiplotMenu();

// Pictures and contours.
void DrawContours(float* grid, double* bitmap);
void ContourPlot(float* grid, double* bitmap, Lf& useDefault, std::int32_t& levels, float& start, float& step,
                 float& end, Lf& failed, std::int32_t& valuesGiven);
void DRAWIN();
void EndPage();
void NewPicture();
void DrawMap();
void CloseRecording();

// Window.
void ApplyWindow();
void ReadWindow();
void ReadView();
void ShowWindow();
void SaveWindow();
void RestoreWindow();
void ToggleFitWindow(Lf follow);

// Grid store and grid files.
Lf GridUndefined();
void ComputeGridIncrements(float* grid, std::int32_t& leadingDimension, std::int32_t& gridSide);
void ClearGridSize();
// A transfer routine of a grid file: (grid, grid side, mode, unit, status).
using GridTransfer = void (*)(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit,
                              std::int32_t& status);
void GridFileIo(GridTransfer transfer, float* grid, std::int32_t& gridSide, char mode, std::int32_t& work,
                std::int32_t kind);
void GridRecords(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
void GridValues(float* grid, std::int32_t& gridSide, char mode, std::int32_t& unit, std::int32_t& status);
void SetGridKind(std::int32_t code);

// Title.
void ShowProjectTitle(std::int32_t mode);
void SetProjectTitle(std::string_view text);  // the first 16 characters
// Added for the CHECK menu: the project title, 16 characters.
Text<16> ProjectTitle();

// Plot device and pens.
void Beep();
void SetColor(std::int32_t i);
void SetLineType(std::int32_t i);
void SetTextSize(std::int32_t i);
void SetMarker(std::int32_t i);
void SetPen(std::int32_t mode);
void ResetPlotWindow();
void ClearMap();

// Added for the polygon store's drawing: pen move (code 0), draw (1) or marker (-1) at a point,
// through the window transform.
void PlotPen(std::complex<float> z, std::int32_t code);

// Added for the grid callbacks: the fields of the grid settings that the density and
// variable-density head grids write.
struct GridSpecData {
  float densityElevation = 0.0f;  // elevation used by the latest density-grid evaluation
  Lf topLimit = kFalse;           // a fixed grid elevation was moved down to the top of the layer
  Lf baseLimit = kFalse;          // a fixed grid elevation was moved up to the base of the layer
  // Added for the layer section: section-view words (values of the plot-window reset).
  std::int32_t SectionPointCount = 20;  // sample points along the section line
  float VFAC = 1.0f;                    // vertical factor of the section view
};
// Lives for the process.
extern GridSpecData GridSpec;
inline constexpr std::int32_t kMaxSectionPoints = 5000;
// Distance of each section sample point from the start of the section line.
extern Table1<float, kMaxSectionPoints> SectionPositions;
// 1e-50: magnitudes at or below it count as zero.
double TinyDble();

// Added for the solver: the window diagonal (coincidence distance) and the solution-file transfer of
// a transient step (mode ')' write, 'I' read; status 101/102 end of file).
float WindowDiagonal();
void BlkFill(char& mode, std::int32_t& unit, std::int32_t& status);
void RestartIo(char& mode, std::int32_t& unit, std::int32_t& status);
void WindowRecords(char& mode, std::int32_t& unit, std::int32_t& status);
void BlkFlush(char& mode, std::int32_t& unit, std::int32_t& status);

// Added for the given elements: a circle of the given size about a world point on the canvas; the
// point becomes the current pen position.
void DrawCircleAt(std::complex<float> z, float size);

}  // namespace engine
