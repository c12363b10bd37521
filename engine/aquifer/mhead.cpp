// Measured-head surface: evaluation and fit.
#include "engine/aquifer/mhead.hpp"

#include <cmath>
#include <string>

#include "engine/aquifer/polytest.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/numerics/messages.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

// Points are known by their index, which the layer lists and the zone lists both store; whatever
// renumbers points must renew both.
MheadDataData MheadData;

namespace {

using Cd = std::complex<double>;

// Basis sqrt(|z - zi|^2 + c); with c = 0 the distance.
double Basis(Cd z, Cd zi, double c) {
  const Cd d = z - zi;
  return std::sqrt(d.real() * d.real() + d.imag() * d.imag() + c);
}

bool InSet(Cd z, std::int32_t set) {
  return IsTrue(PointInPolygon(z, MheadData.mhSetPolygon(set), LayerTable.zoneTolerance));
}

// Marks of the zones whose constant has been added in the current evaluation.
struct SetMarksData {
  // A zone counts as marked when its stamp equals current, so raising current unmarks all zones
  // without clearing the table. The initial 0 never matches, because current is raised before use.
  Table1<std::uint64_t, kMaxMheadZones> stamp{};
  std::uint64_t current = 0;
};
// Evaluation cache, thread_local: each MheadSurfaceAt call takes a new stamp on its thread.
thread_local SetMarksData SetMarks;

// Points of every zone in point order.
void RebuildSetPointLists() {
  // A counting sort: count per zone, turn the counts into offsets, then place the points. Zones of
  // 2, 0 and 3 points get starts 0, 2 and 2. Points without a valid zone enter no list.
  MheadDataData& m = MheadData;
  for (std::int32_t l = 1; l <= m.mhSetCount; ++l) m.mhSetPointCount(l) = 0;
  for (std::int32_t i = 1; i <= m.mhCount; ++i) {
    const std::int32_t l = m.mhSet(i);
    if (l >= 1 && l <= m.mhSetCount) ++m.mhSetPointCount(l);
  }
  std::int32_t start = 0;
  for (std::int32_t l = 1; l <= m.mhSetCount; ++l) {
    m.mhSetPointStart(l) = start;
    start += m.mhSetPointCount(l);
    // Back to zero because the last loop uses the count as its fill position and so restores it.
    m.mhSetPointCount(l) = 0;
  }
  for (std::int32_t i = 1; i <= m.mhCount; ++i) {
    const std::int32_t l = m.mhSet(i);
    if (l >= 1 && l <= m.mhSetCount) m.mhSetPointList(m.mhSetPointStart(l) + ++m.mhSetPointCount(l)) = i;
  }
}

}  // namespace

// Closes the gaps in place, zones first and then points. Polygons 5, 0, 7, 0 give renumber 0, 1,
// 0, 2, where 0 marks a dropped zone. A new index is never above the old one, so no row is
// overwritten before it is read.
std::int32_t MheadDropPolygonSets() {
  MheadDataData& m = MheadData;
  Table1<std::int32_t, kMaxMheadZones> renumber{};
  std::int32_t sets = 0;
  for (std::int32_t l = 1; l <= m.mhSetCount; ++l) {
    if (m.mhSetPolygon(l) >= 1) continue;
    renumber(l) = ++sets;
    m.mhSetPolygon(sets) = m.mhSetPolygon(l);
    m.mhSetLayer(sets) = m.mhSetLayer(l);
    m.mhSetConstant(sets) = m.mhSetConstant(l);
  }
  const std::int32_t dropped = m.mhSetCount - sets;
  if (dropped == 0) return 0;
  for (std::int32_t l = sets + 1; l <= m.mhSetCount; ++l) {
    m.mhSetPolygon(l) = 0;
    m.mhSetLayer(l) = 0;
    m.mhSetConstant(l) = 0.0;
  }
  // Each point's layer, from the layer lists that are built again.
  Table1<std::int32_t, kMaxMheadPoints> pointLayer{};
  // Must run before the layer counts are cleared, since the layer of a point is held only in these
  // lists.
  for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer)
    for (std::int32_t j = 1; j <= m.mhLayerCount(layer); ++j) pointLayer(m.mhLayerList(layer)(j)) = layer;
  m.mhLayerCount.fill(0);
  std::int32_t points = 0;
  for (std::int32_t i = 1; i <= m.mhCount; ++i) {
    // The point still carries its old zone number, so it is tested against the old mhSetCount,
    // which is therefore lowered only after this loop. Points without a zone are kept.
    const std::int32_t l = m.mhSet(i);
    const bool inSet = l >= 1 && l <= m.mhSetCount;
    if (inSet && renumber(l) == 0) continue;
    const std::int32_t j = ++points;
    m.mhSet(j) = inSet ? renumber(l) : l;
    m.mhPosition(j) = m.mhPosition(i);
    m.mhHead(j) = m.mhHead(i);
    m.mhCoefficient(j) = m.mhCoefficient(i);
    m.mhDelta(j) = m.mhDelta(i);
    m.mhLabel(j) = m.mhLabel(i);
    // pointLayer goes by the old index i, while the list receives the new index j.
    const std::int32_t layer = pointLayer(i);
    if (layer >= 1) m.mhLayerList(layer)(++m.mhLayerCount(layer)) = j;
  }
  for (std::int32_t i = points + 1; i <= m.mhCount; ++i) {
    m.mhSet(i) = 0;
    m.mhPosition(i) = {};
    m.mhHead(i) = 0.0;
    m.mhCoefficient(i) = 0.0;
    m.mhDelta(i) = 0.0;
    m.mhLabel(i).blank();
  }
  m.mhCount = points;
  m.mhSetCount = sets;
  RebuildSetPointLists();
  return dropped;
}

void MheadMoveOrigin(const OriginMove& move) {
  MheadDataData& m = MheadData;
  for (std::int32_t i = 1; i <= m.mhCount; ++i) m.mhPosition(i) = move.Double(m.mhPosition(i));
}

double MheadSurfaceAt(std::int32_t layer, Cd z) {
  const MheadDataData& m = MheadData;
  if (m.mhCount == 0 || layer < 1 || layer > kMaxLayers || m.mhLayerCount(layer) == 0) return 0.0;
  // Each zone holding z adds its constant once, however its points lie in the layer's list.
  const std::uint64_t stamp = ++SetMarks.current;
  const auto& list = m.mhLayerList(layer);
  double sum = 0.0;
  for (std::int32_t j = 1; j <= m.mhLayerCount(layer); ++j) {
    const std::int32_t i = list(j);
    const std::int32_t l = m.mhSet(i);
    // Tested per point, so points of zones that do not hold z add neither a term nor a constant.
    if (l < 1 || l > m.mhSetCount || !InSet(z, l)) continue;
    if (SetMarks.stamp(l) != stamp) {
      SetMarks.stamp(l) = stamp;
      sum += m.mhSetConstant(l);
    }
    sum += m.mhCoefficient(i) * Basis(z, m.mhPosition(i), m.basisParameter);
  }
  return sum;
}

void MheadFit(double* A, std::int32_t maximum, double* row, std::int32_t* order, double* work,
              std::int32_t* position, std::int32_t& error) {
  MheadDataData& m = MheadData;
  error = 0;
  RebuildSetPointLists();
  ShowCalculating();
  Lf stopFlag = kFalse;
  for (std::int32_t layer = 1; layer <= LayerTable.layerCount; ++layer) {
    const std::int32_t inLayer = m.mhLayerCount(layer);
    if (inLayer == 0) continue;
    const auto& list = m.mhLayerList(layer);
    for (std::int32_t l = 1; l <= m.mhSetCount; ++l) {
      if (m.mhSetLayer(l) != layer || m.mhSetPointCount(l) == 0) continue;
      // The zone's unknowns: a of its points in the layer's list order, then C.
      std::int32_t n = 0;
      // Counted from the layer list, as the matrix columns follow that list; the count and the
      // columns must agree.
      for (std::int32_t j = 1; j <= inLayer; ++j)
        if (m.mhSet(list(j)) == l) ++n;
      if (n == 0) continue;
      // The right-hand side sits at row[n + 1]. With maximum = 50 a zone may have 49 points, and
      // row then uses indices 0..50, its full 51 doubles.
      if (maximum < n + 1) {
        MessageLines(1).set(std::string(mhead_msg::kTooManyEqs1) + FmtI(maximum, 6) + mhead_msg::kTooManyEqs2);
        TermIo(3, 1);
        error = 1;
        break;
      }
      MessageLines(1).set(std::string(mhead_msg::kSolving1) + FmtI(n + 1, 6) + mhead_msg::kSolving2);
      TermIo(4, 1);
      const int unknowns = n + 1;
      int r = 0;
      std::int32_t status = kGaussElimOk;
      for (std::int32_t j = 1; j <= inLayer && status == kGaussElimOk; ++j) {
        const std::int32_t i = list(j);
        if (m.mhSet(i) != l) continue;
        int col = 0;
        for (std::int32_t q = 1; q <= inLayer; ++q) {
          const std::int32_t p = list(q);
          if (m.mhSet(p) == l) row[col++] = Basis(m.mhPosition(i), m.mhPosition(p), m.basisParameter);
        }
        // The factor of C. Each row states that the surface at point i equals its measured head.
        row[n] = 1.0;
        row[n + 1] = m.mhHead(i);
        status = GaussElimStatus(A, unknowns, row, ++r, order, work, position);
        ProgressStep(10);
      }
      // The coefficients sum to zero.
      if (status == kGaussElimOk) {
        // The n points give n equations for n + 1 unknowns; this one closes the system. Two points
        // 10 apart with heads 20 and 24 and c = 0 give a = 0.2 and -0.2, C = 22.
        for (int col = 0; col < n; ++col) row[col] = 1.0;
        row[n] = 0.0;
        row[n + 1] = 0.0;
        status = GaussElimStatus(A, unknowns, row, unknowns, order, work, position);
      }
      if (status != kGaussElimOk) {
        ProgressStart(stopFlag);
        Say(3, status == kGaussElimSingular ? numtext::kSingularSystem : numtext::kIllConditioned);
        Say(3, mhead_msg::kFitFailed);
        error = 2;
        // Nothing has been written to the zone's coefficients or constant yet, which is what keeps
        // its previous surface.
        continue;
      }
      // After the last equation row holds the solution, read back in the same list order that set
      // the columns, with C last.
      int col = 0;
      for (std::int32_t q = 1; q <= inLayer; ++q) {
        const std::int32_t p = list(q);
        if (m.mhSet(p) == l) m.mhCoefficient(p) = row[col++];
      }
      m.mhSetConstant(l) = row[n];
      ProgressStart(stopFlag);
    }
  }
  EndCalculating();
}

}  // namespace engine
