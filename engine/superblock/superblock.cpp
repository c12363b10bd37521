// Superblocks: the box table, the point location, the box and outer series, the distance tests
// that the families' box routines use, the forming of the series and the drawing of the boxes.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset and switch
//   [SECTION] Series
//   [SECTION] Distance tests
//   [SECTION] Forming the series
//   [SECTION] Draw
#include "engine/model/superblock.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/arel.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/numerics/progress.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// [SECTION] Tables
SuperblockDataData SuperblockData;

// [SECTION] Reset and switch
void SbReset() {
  // Everything as at load: no boxes, the defaults, and neither the box window nor the series of the
  // cleared model (a save writes the window, the centres and the outer series even without boxes).
  // The menu takes the plot window again at its next entry.
  ResetToLoaded(SuperblockData);
  SbMenuReset();
}

void SbMoveOrigin(const OriginMove&) {
  SuperblockDataData& s = SuperblockData;
  // Series and box lists were formed about the old centres from the old positions.
  s.formed = false;
  s.keptAsRead = false;
}

Lf LfSbOn() { return SuperblockData.active; }
bool SbInUse() {
  const SuperblockDataData& s = SuperblockData;
  return IsTrue(s.active) && s.formed && s.formedWells == WellArrays.wlCount && s.formedLinesinks == LsCount() &&
         s.formedArels == ArelData.archanges && s.formedLayers == LayerCount();
}
void SbOff() { SuperblockData.active = kFalse; }
void SbSet(Lf on) { SuperblockData.active = on; }
std::int32_t SbBoxCount() { return SuperblockData.boxes; }
std::int32_t SbExpansionCount() { return SuperblockData.boxes + 1; }

// [SECTION] Series
// The widened half side in double precision: a tolerance below the single-precision spacing of the
// coordinates still widens the boxes (points on the window's edge stay in its boxes).
std::int32_t SbBoxOfPoint(Cf z) {
  const SuperblockDataData& s = SuperblockData;
  const double h = static_cast<double>(s.halfSide) + s.tolerance;
  const double x = z.real(), y = z.imag();
  std::int32_t column = 0;
  for (std::int32_t i = 1; i <= s.nx && i <= kSbMaxLines; ++i) {
    const double c = s.columnCentre(i);
    if (c - h < x && x < c + h) {
      column = i;
      break;
    }
  }
  std::int32_t row = 0;
  for (std::int32_t j = 1; j <= s.ny && j <= kSbMaxLines; ++j) {
    const double c = s.rowCentre(j);
    if (c - h < y && y < c + h) {
      row = j;
      break;
    }
  }
  if (column == 0 || row == 0) return s.boxes + 1;
  return (row - 1) * s.nx + column;
}

namespace {

bool SeriesIndex(std::int32_t e, std::int32_t layer) {
  return e >= 1 && e <= SuperblockData.boxes + 1 && layer >= 1 && layer <= kSbMaxLayers;
}

}  // namespace

// Box: sum_k c(k) w^(k-1), w = (z - z0)/S. Outer: c(1) log(z - z0) + sum_{k>=2} c(k) w^(k-2),
// w = R/(z - z0). Double-precision arithmetic, single-precision result.
void SbPotential(Cf& omega, std::int32_t e, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!SeriesIndex(e, layer)) return;
  SuperblockDataData& s = SuperblockData;
  const Cd* c = s.Coefficients(e, layer);
  const Cd dz = Widen(z) - Widen(s.centre(e));
  const std::int32_t n = s.terms;
  Cd out;
  if (e <= s.boxes) {
    HornerCD(out, n, c, dz / static_cast<double>(s.scale));
  } else {
    HornerCD(out, n - 1, c + 1, static_cast<double>(s.outerRadius) / dz);
    out += c[0] * std::log(dz);
  }
  omega = Narrow(out);
}

// W = -dOmega/dz of the same series: box -p'(w)/S; outer -c(1)/(z - z0) minus the derivative of
// the inverse powers in u = (z - z0)/R, divided by R.
void SbDischarge(Cf& w, std::int32_t e, std::int32_t layer, Cf z) {
  w = Cf(0.0f, 0.0f);
  if (!SeriesIndex(e, layer)) return;
  SuperblockDataData& s = SuperblockData;
  const Cd* c = s.Coefficients(e, layer);
  const Cd dz = Widen(z) - Widen(s.centre(e));
  const std::int32_t n = s.terms;
  Cd out;
  if (e <= s.boxes) {
    const double S = s.scale;
    HornerCDeriv(out, n, c, dz / S);
    out = -out / S;
  } else {
    const double R = s.outerRadius;
    Cd d(0.0, 0.0);
    if (n > 2) LaurentCDeriv(d, n - 2, c + 2, dz / R);
    out = -c[0] / dz - d / R;
  }
  w = Narrow(out);
}

bool SbSeriesHolds(std::int32_t box, std::int32_t layer, Cf z) {
  const SuperblockDataData& s = SuperblockData;
  if (box != s.boxes + 1 || layer < 1 || layer > kSbMaxLayers) return true;
  const Cd d = Widen(z) - Widen(s.centre(box));
  const double r = s.outerDirectRadius(layer);
  return d.real() * d.real() + d.imag() * d.imag() > r * r;
}

void SbOuterSource(std::int32_t layer, Cf z) {
  SuperblockDataData& s = SuperblockData;
  if (layer < 1 || layer > kSbMaxLayers || s.boxes < 1) return;
  const double d = std::abs(Widen(z) - Widen(s.centre(s.boxes + 1)));
  if (d > s.outerReach(layer)) s.outerReach(layer) = d;
}

// [SECTION] Distance tests
Lf LfSbFarPoint(std::int32_t e, Cf z, float factor, float radius) {
  const SuperblockDataData& s = SuperblockData;
  const float m = factor * radius;
  if (e >= 1 && e <= s.boxes) {
    const Cf d = z - s.centre(e);
    const float r = s.scale + m;
    return ToLf(d.real() * d.real() + d.imag() * d.imag() > r * r);
  }
  if (e != s.boxes + 1) return kFalse;
  return ToLf(s.x1 + m < z.real() && z.real() < s.x2 - m && s.y1 + m < z.imag() && z.imag() < s.y2 - m);
}

Lf LfSbFarLine(std::int32_t e, Cf z1, Cf z2, float factor, float scale) {
  const SuperblockDataData& s = SuperblockData;
  const float m = factor * scale;
  const Cf zm = (z1 + z2) * 0.5f;
  if (e >= 1 && e <= s.boxes) {
    const Cf d = zm - s.centre(e);
    const float r = s.scale + m;
    return ToLf(d.real() * d.real() + d.imag() * d.imag() > r * r);
  }
  if (e != s.boxes + 1) return kFalse;
  // The central square: the shorter dimension, centred across the longer one.
  const float width = s.x2 - s.x1;
  const float height = s.y2 - s.y1;
  float a1 = s.x1, a2 = s.x2, b1 = s.y1, b2 = s.y2;
  if (width > height) {
    const float cx = (s.x1 + s.x2) * 0.5f;
    a1 = cx - height * 0.5f;
    a2 = cx + height * 0.5f;
  } else {
    const float cy = (s.y1 + s.y2) * 0.5f;
    b1 = cy - width * 0.5f;
    b2 = cy + width * 0.5f;
  }
  const float m2 = 2.0f * m;
  return ToLf(a1 + m2 < zm.real() && zm.real() < a2 - m2 && b1 + m2 < zm.imag() && zm.imag() < b2 - m2);
}

// Box e: the square of the box side about its centre. Outer expansion: the box window, whose
// outside is the region the outer expansion serves.
Lf SbPolygonClass(std::int32_t e, std::int32_t n, const Cf* vertices, Cf z, float r, float margin, Lf& inside,
                  Lf& encloses) {
  const SuperblockDataData& s = SuperblockData;
  inside = kFalse;
  encloses = kFalse;
  const bool outer = e == s.boxes + 1;
  Cf corner[4];  // counter-clockwise from the lower left
  if (outer) {
    // Wholly inside the window: no point outside it lies in the element.
    if (s.x1 + margin < z.real() && z.real() < s.x2 - margin && s.y1 + margin < z.imag() &&
        z.imag() < s.y2 - margin)
      return kFalse;
    const Cf c((s.x1 + s.x2) * 0.5f, (s.y1 + s.y2) * 0.5f);
    const float cornerDistance = std::abs(Cf(s.x2, s.y2) - c);
    if (cornerDistance + margin < std::abs(z - c)) {
      inside = kTrue;
      return kFalse;
    }
    corner[0] = Cf(s.x1, s.y1);
    corner[1] = Cf(s.x2, s.y1);
    corner[2] = Cf(s.x2, s.y2);
    corner[3] = Cf(s.x1, s.y2);
  } else {
    const Cf c = s.centre(e);
    const float d = std::abs(z - c);
    const float h = s.halfSide;
    const bool far = margin + s.scale <= d;
    const bool in = d <= h - margin;
    const bool enc = d < r - s.scale;
    if (far) return kFalse;
    if (in || enc) {
      inside = ToLf(in);
      encloses = ToLf(enc);
      return kFalse;
    }
    corner[0] = c + Cf(-h, -h);
    corner[1] = c + Cf(h, -h);
    corner[2] = c + Cf(h, h);
    corner[3] = c + Cf(-h, h);
  }
  // Every side of the square against every side of the polygon.
  for (std::int32_t k = 0; k < 4; ++k) {
    const Cf a = corner[k];
    const Cf b = corner[(k + 1) % 4];
    for (std::int32_t v = 0; v < n; ++v) {
      const Cf p1 = vertices[v];
      const Cf p2 = vertices[(v + 1) % n];
      Cf Z1, Z2;
      ZLocal(Z1, p1, a, b);
      ZLocal(Z2, p2, a, b);
      if ((Z1.real() + Z2.real()) * 0.5f <= 1.0f && Z1.imag() * Z2.imag() <= 0.0f) return kTrue;
    }
  }
  bool firstInside = false;
  if (n > 0) {
    const Cf p = vertices[0];
    firstInside = corner[0].real() < p.real() && p.real() < corner[2].real() && corner[0].imag() < p.imag() &&
                  p.imag() < corner[2].imag();
  }
  if (outer) {
    // Without a crossing the element lies in the window, or beside it or around it; in the last
    // two cases points outside the window lie in it.
    inside = ToLf(!firstInside);
    return kFalse;
  }
  if (firstInside) {
    inside = kTrue;
  } else {
    encloses = ToLf(IsTrue(PointInVertexList(corner[0], n, vertices)));
  }
  return kFalse;
}

// [SECTION] Forming the series
void SbInit() {
  SuperblockDataData& s = SuperblockData;
  Lf failed = kFalse;
  s.formed = false;
  s.keptAsRead = false;
  // Without a layout there is no window to expand about: the field stays direct.
  if (s.boxes < 1) return;
  Say(2, superblock_msg::kInitializing);
  const std::int32_t expansions = SbExpansionCount();
  const std::int32_t n = s.terms;
  s.outerReach.fill(0.0);
  s.outerDirectRadius.fill(0.0);
  ArTermSetup();
  for (std::int32_t layer = 1; layer <= LayerCount(); ++layer) {
    Say(2, std::string(superblock_msg::kLayer) + FmtI(layer, 4) + superblock_msg::kFor + FmtI(expansions, 4) +
               superblock_msg::kBoxes);
    for (std::int32_t e = 1; e <= expansions; ++e) {
      ProgressStep(10);
      Cd* c = s.Coefficients(e, layer);
      for (std::int32_t k = 0; k < kSbMaxTerms; ++k) c[k] = Cd(0.0, 0.0);
      const Cf zc = s.centre(e);
      // Doublets and curvilinear strings have no far-field series: the box branch evaluates them
      // directly.
      WlBoxes(layer, e, zc, s.scale, s.outerRadius, n, s.scratch, c, failed);
      if (!IsTrue(failed)) LsBoxes(layer, e, zc, s.scale, s.outerRadius, n, s.scratch, c, failed);
      if (!IsTrue(failed)) ArBoxes(layer, e, zc, s.scale, s.outerRadius, n, s.scratch, c, failed);
      if (IsTrue(failed)) {
        Lf stop = kFalse;
        ProgressEnd(stop);
        // Incomplete series would give a wrong field everywhere: evaluate directly instead.
        SbOff();
        Say(3, superblock_msg::kSwitchedOff);
        return;
      }
    }
    Lf stop = kFalse;
    ProgressEnd(stop);
  }
  // The outer series leaves out inverse powers from the (n - 1)-th on, which shrink with the ratio
  // reach/distance: it serves only points far enough for them to come within kSbOuterAccuracy.
  const double ratio = n >= 2 ? std::pow(kSbOuterAccuracy, 1.0 / (n - 1)) : 0.0;
  for (std::int32_t layer = 1; layer <= kSbMaxLayers; ++layer) {
    const double reach = s.outerReach(layer);
    if (reach > 0.0) {
      s.outerDirectRadius(layer) = ratio > 0.0 ? reach / ratio : std::numeric_limits<double>::infinity();
    }
  }
  s.formed = true;
  s.formedWells = WellArrays.wlCount;
  s.formedLinesinks = LsCount();
  s.formedArels = ArelData.archanges;
  s.formedLayers = LayerCount();
}

// [SECTION] Draw
void DrawBoxes() {
  const SuperblockDataData& s = SuperblockData;
  if (!IsTrue(s.draw) || s.boxes < 1) return;
  SetColor(4);
  SetTextSize(4);
  SetLineType(1);
  SetMarker(2);
  PlotPen(Cf(s.x1, s.y1), 0);
  PlotPen(Cf(s.x1, s.y2), 1);
  for (std::int32_t i = 1; i <= s.nx && i <= kSbMaxLines; ++i) {
    const float x = s.columnCentre(i) + s.halfSide;
    PlotPen(Cf(x, s.y1), 0);
    PlotPen(Cf(x, s.y2), 1);
  }
  PlotPen(Cf(s.x1, s.y1), 0);
  PlotPen(Cf(s.x2, s.y1), 1);
  for (std::int32_t j = 1; j <= s.ny && j <= kSbMaxLines; ++j) {
    const float y = s.rowCentre(j) + s.halfSide;
    PlotPen(Cf(s.x1, y), 0);
    PlotPen(Cf(s.x2, y), 1);
  }
  for (std::int32_t e = 1; e <= s.boxes; ++e) PlotPen(s.centre(e), -1);
  SetMarker(1);
  SetTextSize(1);
  SetPen(-12);
}

}  // namespace engine
