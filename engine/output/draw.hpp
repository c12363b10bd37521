// The plot device as the element families and the check use it: the plot window and its
// transforms, pens, colours and markers, the drawing primitives and the picture and page control,
// with the section-view settings the layer section draws with. It includes no family, so every
// family may draw; the DRAWSET, PLOT and MAP menus are in engine/output/output.hpp.
//
// Index:
//   [SECTION] Limits
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Window
//   [SECTION] Pens and drawing primitives
//   [SECTION] Pictures and pages
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] Limits
inline constexpr std::int32_t kMaxSectionPoints = 5000;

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

// [SECTION] Reset
void ResetPlotWindow();

// [SECTION] Window
void ApplyWindow();
void ReadWindow();
void ReadView();
void ShowWindow();
void SaveWindow();
void RestoreWindow();
void ToggleFitWindow(Lf follow);
// The window diagonal, from which the solver takes its coincidence distance.
float WindowDiagonal();

// [SECTION] Pens and drawing primitives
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

// [SECTION] Pictures and pages
void DRAWIN();
void EndPage();
void NewPicture();

}  // namespace engine
