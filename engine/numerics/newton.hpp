// Newton-Raphson root finder with a forward (or, at the upper bound, backward) difference slope.
#pragma once

#include "engine/shell/core.hpp"

namespace engine {

using NewtonFunction = double (*)(double x);

// A root of f in [xMin, xMax]. eps is the relative difference step (h = eps (xMax - xMin)); an eps
// larger than the interval returns xMin at once. mode, with its bit of value 2 cleared, chooses the
// start: 0 xStart, 1 0.5, other values the start kept from the previous call. After maxIt
// iterations, or maxIt restarts from outside the interval, failed := TRUE and the last iterate
// returns; with mode >= 2 a table of 20 function values goes to the output channel first.
double NewtonRaphson(NewtonFunction f, double xMin, double xMax, double eps, double xStart, int mode,
                     int maxIt, Lf& failed);

}  // namespace engine
