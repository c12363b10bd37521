// All numerical kernels in one include: polynomials and coordinates, complex series, Chebyshev
// tables and fit, dilogarithm, row-wise elimination, progress display, Newton-Raphson.
#pragma once

#include "engine/numerics/chebfit.hpp"
#include "engine/numerics/chebyshev.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/dilog.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/newton.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/progress.hpp"
