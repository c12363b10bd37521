// The engine's entry for the front end, the thin entries that hand the work arrays to single
// engine functions, and the entries that return a complex value. The work arrays, their dimensions
// and the entries that lower layers call are declared in engine/model/workspace.hpp, included here
// so that this header offers every entry.
//
// Together with the callbacks (engine/shell/callbacks.hpp) and the families' faces, this header is
// the front end's only door into the engine: the services of the other subsystems that the front
// end calls are reached through the headers included under "Services" below.
//
// Index:
//   [SECTION] Services
//   [SECTION] Modes
//   [SECTION] Entries
#pragma once

#include <complex>
#include <cstdint>

// [SECTION] Services
// The front end calls, of each header, only the routines named beside it.
#include "engine/aquifer/polytest.hpp"       // PointInVertexListD, PointNearSegment
#include "engine/aquifer/zones.hpp"          // ZonePropsAt
#include "engine/main/dispatch.hpp"          // CheckLayersInitialized, LayersInitialized, DrawAllElements
#include "engine/model/draw.hpp"             // the plot device: window, pens, line style, page, beep, SavePens
#include "engine/model/state.hpp"            // SolInit
#include "engine/model/workspace.hpp"        // the work arrays and the entries lower layers call
#include "engine/numerics/complexseries.hpp" // LineFarFieldCoefs, SeriesLog, SeriesPower
#include "engine/numerics/dilog.hpp"         // DilogInit
#include "engine/output/output.hpp"          // ClearGridSize, DrawMap, getgridstring, GridUndefined, SetGridKind
#include "engine/shell/core.hpp"
#include "engine/shell/fileunits.hpp"        // ReplaceFileContents
#include "engine/shell/modelstate.hpp"       // ActiveLayer, LeakageBoundary, LfUpperBoundary, SetLeakageBoundary
#include "engine/shell/readers.hpp"          // PutStringParameter
#include "engine/shell/switchmenu.hpp"       // FilePrefix, OverwriteFiles, SetOverwriteFiles
#include "engine/shell/units.hpp"            // CloseConsoleUnits
#include "engine/trace/trace.hpp"            // TrCursorOn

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

}  // namespace engine
