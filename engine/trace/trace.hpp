// Tracing, transport and sections.
#pragma once

#include <cstdint>

namespace engine {

// The TRACE entries: (pathline work area, grid side, pathline copy of the solve workspace, the same
// copy from word 17504 on, its length in words 35006).
void TraceMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords);
void TraceCursorMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail, std::int32_t& copyWords);
void TraceSectionMenu(double* work, std::int32_t& gridSide, float* copy, float* copyTail,
                      std::int32_t& copyWords);
// The SECTION menu (its point functions are bound when the section module is built).
void SectionMenu();
void TrResetFactors();
std::int32_t TrDrootCount();
std::int32_t TrZoneSideCount();
std::int32_t TrCurveSum();

}  // namespace engine
