// Tracing, transport and sections: the one face of the trace module, everything other code may call.
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Front-end accessors
#pragma once

#include <cstdint>

namespace engine {

// [SECTION] Reset
void TrResetFactors();

// [SECTION] Input and menu
// The TRACE entries: (pathline work area, grid side, pathline copy of the solve workspace, the same
// copy from word 17504 on, its length in words 35006).
void TraceMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords);
void TraceCursorMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords);
void TraceSectionMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail,
                      std::int32_t& copyWords);
// The SECTION menu (its point functions are bound when the section module is built).
void SectionMenu();

// [SECTION] Front-end accessors
// The counts behind the front end's trace line and curve counts: double-root elements, sides of
// the zone polygons (engine/trace/trace.cpp), and the curvilinear sum.
std::int32_t TrDrootCount();
std::int32_t TrZoneSideCount();
std::int32_t TrCurveSum();

}  // namespace engine
