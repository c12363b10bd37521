// Head and leakage of a layer at a point: the superposed potential turned into head (with the
// variable-density conversion where the layer has it), the head limited by the aquifer top, the
// leakage of the element families through a layer boundary and its sum with the aquitard flux.
// Declared in engine/model/field.hpp, where the families see them; defined in headleak.cpp. Below,
// the test whether the solution in memory is finite, for the solve, the checks, the trace and files.
#pragma once

#include <cstdint>

#include "engine/model/field.hpp"

namespace engine {

namespace headleak_msg {
// A solution whose potential is not finite (error channel).
inline constexpr const char* kNotFinite = "+++THE SOLUTION IS NOT FINITE: HEADS AND DISCHARGES ARE UNDEFINED+++";
}  // namespace headleak_msg

// Whether the solution in memory is finite: the potential at the reference point of every layer
// 1..layer count that has one, rounded to single precision as the model keeps it. Every element of
// a layer adds its term there, so one strength that is infinite or not a number spoils it. The
// report form writes kNotFinite when it is not.
bool SolutionIsFinite();
bool ReportSolutionNotFinite();

}  // namespace engine
