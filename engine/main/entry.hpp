// The engine's entry for the front end, the thin entries that hand the work arrays to single
// engine functions, the entries that return a complex value, and the routines of other subsystems
// that the front end calls.
//
// Together with the callbacks (engine/shell/callbacks.hpp) and the families' faces, this header is
// the front end's only door into the engine. It includes no engine header beyond the house types:
// the services of the other subsystems are declared here (their definitions and first declarations
// stay in their own headers; entry.cpp includes those, so that a declaration here that drifts from
// its definition fails to build).
//
// Index:
//   [SECTION] Modes
//   [SECTION] Entries
//   [SECTION] Services
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "engine/shell/core.hpp"  // the truth word

namespace engine {

// [SECTION] Modes
inline constexpr std::int32_t kModeRun = 0;         // one command of the front end
inline constexpr std::int32_t kModeSetup = 1;       // once, after the window is created
inline constexpr std::int32_t kModeInitialise = 2;  // once, on the first frame

// [SECTION] Entries
// The front end's one entry: mode 1 set-up, 2 initialise, 0 run (one command).
void guisetup(std::int32_t mode);
// Storage dimension of the system matrix (1251).
std::int32_t MaxEquations();
void EmptyEntry();

// Thin entries.
void Trace();
void TraceResults();
void TraceSection();
// The plot dialog's contour plot: (use default, count of levels, start, step, end, failed, values given).
void PlotContours(Lf& useDefault, std::int32_t& levels, float& start, float& step, float& end, Lf& failed,
                  std::int32_t& valuesGiven);
// The file name comes from the front end as an I-string (one character code per integer).
void ReadGrid(const std::int32_t* name, std::int32_t length);
void WriteGrid(const std::int32_t* name, std::int32_t length);
void ReadGridRaster();
void SetGridIncrements();
void SetupWarels();
void SetupDensity();
void SolveAtardPoints(Lf& flag);

// Complex-value entries: the forwarded routine's result as the function result.
std::complex<double> ZLocalValue(const std::complex<double>& z, const std::complex<double>& z1,
                                 const std::complex<double>& z2);
std::complex<double> ZGlobalValue(const std::complex<double>& Z, const std::complex<double>& z1,
                                  const std::complex<double>& z2);
std::complex<double> CuArcPointValue(double t, const std::complex<double>& G, double dymima,
                                     const std::complex<double>& z1, const std::complex<double>& z2);
std::complex<double> HornerCDValue(int n, const std::complex<double>* a, const std::complex<double>& z);
std::complex<double> LaurentCDerivValue(int n, const std::complex<double>* a, const std::complex<double>& z);
std::complex<double> DilogValue(const std::complex<double>& z, int f);

// [SECTION] Services
// Shell: console units, the string parameter, file prefixes and overwriting, file replacement, the
// active layer and the leakage boundary.
void CloseConsoleUnits();
// A recording that is on ended and kept, then the console units closed: at the run's end.
void CloseRunFiles();
// Truth value: the engine waits for the answer to a question (a line the user must give).
Lf AnswerAwaited();
void PutStringParameter(const std::int32_t* codes, std::int32_t length);
void FilePrefix(std::int32_t* codes, std::int32_t category, std::int32_t& length);
Lf OverwriteFiles();
void SetOverwriteFiles(Lf flag);
int ReplaceFileContents(std::string_view name, const std::function<bool(std::FILE*)>& write, bool* opened);
std::int32_t ActiveLayer();
std::int32_t LeakageBoundary();
Lf LfUpperBoundary();
void SetLeakageBoundary(Lf upper, Lf notify);
// Main menu: RESE once confirmed (the front end asked its own question).
void ResetModel();
// Shell: the map position that a model position at `absolute` is held as, in single from the
// present model origin (fixes nothing): what the families give back for an element put there.
std::complex<double> HeldMapPosition(std::complex<double> absolute);

// Numerics: far-field series of a line, series of a logarithm and of a power, the dilogarithm.
void LineFarFieldCoefs(int N, int M, const std::complex<double>* s, const std::complex<double>& x,
                       const std::complex<double>& F, const std::complex<double>& zc, const std::complex<double>& z1,
                       const std::complex<double>& z2, std::complex<double>* out, double R,
                       std::complex<double>* work);
void SeriesLog(int n, const double* a, double* c);
void SeriesPower(double beta, int n, int m, const double* a, double* c);
void DilogInit();

// Model floor: the solution's start, the model-wide checks and drawing, and the plot device (window,
// pens, line style, page, beep).
void SolInit();
void SetupVarels();  // also declared in engine/model/workspace.hpp for the layers below
Lf CheckLayersInitialized(Lf report);
std::int32_t LayersInitialized();
void DrawAllElements(std::int32_t layer);
void SetWindow(float x1, float y1, float x2, float y2);
void GetWindow(float& x1, float& y1, float& x2, float& y2);
void GridMinMax(float& min, float& max);
Lf WindowFitsCanvas();
Lf AutoClearPlot();
void SetAutoClearPlot(Lf flag);
void SetLineStyle(std::int32_t value);
void Beep();
void SavePens();
void RestorePens();
void PlotPen(std::complex<float> z, std::int32_t code);
// The front end's forms: map coordinates in the plan view (engine/model/draw.hpp).
void SetMapWindow(double x1, double y1, double x2, double y2);
void GetMapWindow(double& x1, double& y1, double& x2, double& y2);
void PlotMapPen(std::complex<double> point, std::int32_t code);
void DRAWIN();
void EndPage();

// Aquifer geometry and zones: point in polygon, point near a segment, the zone properties at a point.
Lf PointInVertexListD(std::complex<double> z, std::int32_t m, const std::complex<double>* vertices);
Lf PointNearSegment(std::complex<double> z, std::complex<double> z1, std::complex<double> z2,
                    std::complex<double>& zNear, double& dist, double maxDist);
void ZonePropsAt(std::int32_t layer, std::complex<double> z, double& k, double& H, double& b, double& n);

// The clock: the current time, the length of a time step and the number of steps (TIME, TSTE, NSTE).
void TimeSettings(double& time, double& stepLength, std::int32_t& steps);

// Output and tracing: the grid's size, kind, label and state, the map, the trace cursor.
void ClearGridSize();
void SetGridKind(std::int32_t code);
void getgridstring(std::int32_t* text, std::int32_t& length, std::int32_t capacity);
Lf GridUndefined();
void DrawMap();
Lf TrCursorOn();

}  // namespace engine
