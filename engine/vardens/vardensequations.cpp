// Variable density: the collocation fit of the density function of a layer.
//
// The unknowns are a_j of the layer's unsuspended points (list order) and the constant C; row i
// makes the function reproduce the relative density of point i, the last row makes the a_j sum to
// zero. The rows go one at a time to the row-wise elimination.
//
// Index:
//   [SECTION] VardensFit
//   [SECTION] VdFitLayers
#include <cstdint>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

// Largest number of unsuspended points one fit takes (the table's size).
constexpr std::int32_t kFitPoints = kVdMaxPoints;

// The layer's unsuspended points in list order; their number.
std::int32_t Unsuspended(std::int32_t layer, std::int32_t (&points)[kFitPoints]) {
  const DensityDataData& d = DensityData;
  std::int32_t m = 0;
  for (std::int32_t s = 1; s <= d.count(layer); ++s) {
    const std::int32_t p = d.list(s, layer);
    if (!IsTrue(d.suspended(p))) points[m++] = p;
  }
  return m;
}

// Two of the points at one position make the system singular.
bool Coincident(const std::int32_t* points, std::int32_t m) {
  const DensityDataData& d = DensityData;
  for (std::int32_t i = 0; i < m; ++i) {
    for (std::int32_t j = i + 1; j < m; ++j) {
      const std::int32_t p = points[i], q = points[j];
      if (d.x(p) == d.x(q) && d.y(p) == d.y(q) && d.z(p) == d.z(q)) return true;
    }
  }
  return false;
}

void RefuseFit(const char* message, std::int32_t layer) {
  Say(3, std::string(message) + FmtI(layer, 4) + vardens_msg::kFitTail);
}

}  // namespace

// [SECTION] VardensFit
void VardensFit(std::int32_t layer, std::int32_t maxEquations, double* matrix, double* row, double* work2,
                double* work3, std::int32_t* iwork, std::int32_t& status) {
  DensityDataData& d = DensityData;
  const std::int32_t n = d.count(layer);
  if (n + 1 >= maxEquations) {
    status = 1;
    return;
  }
  status = 0;
  Say(4, std::string(vardens_msg::kSolving1) + FmtI(n + 1, 4) + vardens_msg::kSolving2);

  static std::int32_t points[kFitPoints];
  const std::int32_t m = Unsuspended(layer, points);
  // Nothing to fit: the layer keeps its function.
  if (m == 0) return;
  if (Coincident(points, m)) {
    RefuseFit(vardens_msg::kCoincident, layer);
    return;
  }

  // row(1..m) coefficients, row(m + 1) the constant, row(m + 2) the right-hand side.
  const int size = m + 1;
  std::int32_t* position = reinterpret_cast<std::int32_t*>(work3);
  std::int32_t outcome = kGaussElimOk;
  for (std::int32_t i = 0; i < m && outcome == kGaussElimOk; ++i) {
    const std::int32_t p = points[i];
    for (std::int32_t j = 0; j < m; ++j) {
      const std::int32_t q = points[j];
      row[j] = VdBasis(layer, d.x(p), d.y(p), d.z(p), d.x(q), d.y(q), d.z(q));
    }
    row[m] = 1.0;
    row[m + 1] = d.relative(p);
    outcome = GaussElimStatus(matrix, size, row, i + 1, iwork, work2, position);
    ProgressStep(10);
  }
  if (outcome == kGaussElimOk) {
    for (std::int32_t j = 0; j < m; ++j) row[j] = 1.0;
    row[m] = 0.0;
    row[m + 1] = 0.0;
    outcome = GaussElimStatus(matrix, size, row, size, iwork, work2, position);
  }
  Lf stop = kFalse;
  ProgressStart(stop);
  if (outcome != kGaussElimOk) {
    RefuseFit(vardens_msg::kSingularFit, layer);
    return;
  }
  for (std::int32_t j = 0; j < m; ++j) d.coefficient(points[j]) = row[j];
  d.constant(layer) = row[m];
}

// [SECTION] VdFitLayers
void VdFitLayers(std::int32_t& status, double* matrix, std::int32_t& maxEquations, double* work,
                 std::int32_t& workLength, std::int32_t* equations) {
  using namespace vardens_msg;
  DensityDataData& d = DensityData;
  ShowCalculating();
  bool defaults = false;
  const std::int32_t slice = workLength / 3;
  for (std::int32_t L = 1; L <= LayerCount(); ++L) {
    if (d.hscale(L) == -1.0) {
      Say(2, std::string(kLayer) + FmtI(L, 3) + kDefaultScale);
      d.hscale(L) = 1.0;
      defaults = true;
    }
    if (d.deltaEntered(L) == -1.0) {
      Say(2, std::string(kLayer) + FmtI(L, 3) + kDefaultDelta);
      d.deltaEntered(L) = 1.0;
      d.delta(L) = 1.0;
      defaults = true;
    }
    if (IsTrue(VdMenuState.refit(L)) && !IsTrue(VdMenuState.suspend)) {
      VardensFit(L, maxEquations, matrix, work, work + slice, work + 2 * slice, equations, status);
    }
  }
  EndCalculating();
  if (defaults) {
    MessageLines(1).set(kDefaults1);
    MessageLines(2).set(kDefaults2);
    MessageLines(3).set(kDefaults3);
    TermIo(2, 3);
  }
}

}  // namespace engine
