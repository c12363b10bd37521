// Head and leakage of a layer at a point: the superposed potential turned into head (with the
// variable-density conversion where the layer has it), the head limited by the aquifer top, the
// leakage of the element families through a layer boundary and its sum with the aquitard flux.
// Declared in engine/model/field.hpp, where the families see them; defined in headleak.cpp.
#pragma once

#include "engine/model/field.hpp"
