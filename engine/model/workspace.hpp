// The engine's work arrays and their dimensions, and those entries handing them to one engine
// routine that layers below the top call. The one instance and the entries are defined at the top
// of the engine (engine/main/entry.cpp), which passes the arrays down by reference.
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

// [SECTION] Dimensions
// Storage dimension of the system matrix: 1251*1251 + 2 doubles hold the row-wise elimination
// store of 2500 equations (0.25 n^2 + n + 3 words).
inline constexpr std::int32_t kMatrixDimension = 1251;
inline constexpr long kSystemMatrixLength = 1251L * 1251L + 2L;  // 1,565,003 doubles
// Length of the solve workspace (doubles).
inline constexpr std::int32_t kSolveWorkspaceLength = 17503;
// Maximum number of equations.
inline constexpr std::int32_t kMaxEquations = 2500;
// Maximum number of control points.
inline constexpr std::int32_t kMaxControlPoints = 10000;
// Maximum number of rows of an overspecified block.
inline constexpr std::int32_t kMaxOverspecRows = 5000;
// Length of an equation array (equations + 1).
inline constexpr std::int32_t kEquationArrayLength = 2501;
// Grid side: integer part of 1251 * sqrt(2); the grid store holds at most 1769 * 1769 singles.
inline constexpr std::int32_t kGridSide = 1769;
// The pathline copy of the solve workspace, as single-precision words (140,024 bytes).
inline constexpr std::int32_t kTraceCopyWords = 35006;
// Offset of the second half of the pathline copy, in four-byte words.
inline constexpr std::int32_t kTraceCopySplit = 17503;

// [SECTION] Work arrays
// The system matrix as doubles; the same bytes read as singles are the grid store.
union SystemMatrixStore {
  double d[kSystemMatrixLength];
  float f[2 * kSystemMatrixLength];
};

// The engine's large work arrays. One process-wide instance in static, zero-initialised storage;
// allocated once, never freed or resized. The control-point and equation arrays belong to the
// solver by meaning; the entry only owns and passes them. Every member is zero-initialised, so the
// instance is constant-initialised (constinit) and needs no code at start.
struct EngineWorkspaceData {
  SystemMatrixStore systemMatrix{};                              // args 1 and 2
  double solveWorkspace[kSolveWorkspaceLength]{};                // args 4 and 5
  std::complex<double> cpPosition[kMaxControlPoints]{};          // arg 7
  std::int32_t cpLayer[kMaxControlPoints]{};                     // arg 8
  double cpFactor[kMaxControlPoints]{};                          // arg 9
  double cpVarelFactor[kMaxControlPoints]{};                     // arg 10
  double rowCoef[kEquationArrayLength]{};                        // arg 11
  std::int32_t cpElement[kMaxControlPoints]{};                   // arg 12
  std::complex<double> cpSecondPoint[kMaxControlPoints]{};       // arg 13
  std::int32_t cpSecondLayer[kMaxControlPoints]{};               // arg 14
  double cpSecondFactor[kMaxControlPoints]{};                    // arg 15
  double cpVarelFactor2[kMaxControlPoints]{};                    // arg 16
  double rowCoef2[kEquationArrayLength]{};                       // arg 17
  std::int32_t cpType[kMaxControlPoints]{};                      // arg 18
  std::int32_t pivotIndex[kEquationArrayLength]{};               // arg 19
  std::int32_t blockFirstCp[kEquationArrayLength]{};             // arg 22
  std::int32_t blockFirstEq[kEquationArrayLength]{};             // arg 23
  double overspecRows[static_cast<long>(kMaxOverspecRows) * kEquationArrayLength]{};  // arg 24
  std::int32_t cpOwnScaling[kMaxControlPoints]{};                // arg 26
  std::int32_t colPrescaled[kMaxControlPoints]{};                // arg 27
  SystemMatrixStore traceWorkspace{};                            // arg 29: the pathline work area
  float traceSolveCopy[kTraceCopyWords]{};                       // arg 30: pathline copy of arg 4
};
// Tables and settings of main/entry.cpp; lives for the process (static storage, zero at start); owned
// by the entry.
extern EngineWorkspaceData EngineWorkspace;

// [SECTION] Entries called below the top
// Copies the system matrix and the solve workspace into the pathline work area and its copy.
void CopyTraceWorkspace();
// The varel step of the solution-file transfer (mode 'I' read, ')' write).
void VarelRecords(char& mode, std::int32_t& unit, std::int32_t& status);
// Writes the grid store to the default raster file.
void WriteGridRaster();
// Sets up the variable-strength area elements with the matrix and the solve workspace.
void SetupVarels();

}  // namespace engine
