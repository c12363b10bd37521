// The trace check: what the pathline tracer sees at a point, its geometry of a curvilinear element
// near a point, and its element tables as last filled.
#include <cmath>
#include <complex>
#include <string>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/check/checkframe.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"
#include "engine/trace/traceinternal.hpp"

namespace engine {

namespace {
using namespace tracecheck_msg;
using Cf = std::complex<float>;

std::string E(double v) { return EScaled(v, 13, 5); }
// Five columns: four blanks and the letter, for a plain bool rather than an Lf flag.
std::string L5(bool v) { return std::string(4, ' ') + (v ? "T" : "F"); }
void Line4(const std::string& text) { Say(4, text); }

// x, y, z from words 2..4, all required; x, y a position in the model's frame.
bool ReadPoint(float& x, float& y, float& z) {
  // All the words are read before Failed is asked, so one test covers the three numbers. The
  // outputs are written even then, and a caller must not use them when the result is false.
  std::complex<float> p;
  GetPosition(p, 2);
  x = p.real();
  y = p.imag();
  z = GetReal(4);
  return !Failed();
}

// Follows one point through the tracer's functions: layer, discharge, velocity and the quantities
// behind them, then nearness to wells, lines and curves, and last whether a pathline may start
// there. A later part is still reported when the point lies outside the aquifer.
void Functions() {
  float x = 0, y = 0, z = 0;
  if (!ReadPoint(x, y, z)) return;
  // The tracer's discharge and starting-point test take heads of every layer.
  if (ReportLayerWithoutHeads(LayerCount()) != 0 || ReportSolutionNotFinite()) return;
  const Cf z8(x, y);
  const TraceFactorsData& f = TraceFactors;
  Line4(std::string(kFunctions) + PositionX(x) + PositionY(y) + E(z));
  // The sign of L selects the report: 0 is outside, a positive L is an aquifer layer, and a
  // negative one is the separating layer -L. So L = -2 is the layer between aquifer layers 2 and
  // 3.
  const std::int32_t L = LayerAtElevation(x, y, z);
  Line4(std::string(kLayer) + FmtI(L, 4));
  float qx = 0, qy = 0, qz = 0;
  TrDischarge3D(x, y, z, qx, qy, qz);
  Line4(std::string(kRq) + E(qx) + E(qy) + E(qz));
  if (L == 0) {
    Line4(kOutside);
  } else {
    float vx = 0, vy = 0, vz = 0;
    TrDischargeToVelocity(x, y, z, qx, qy, qz, vx, vy, vz);
    Line4(std::string(kRv) + E(vx) + E(vy) + E(vz));
    if (L >= 1) {
      Line4(std::string(kLayer) + FmtI(L, 4));
      float h = 0.0f;
      // Where no head exists (zero conductivity or thickness) the report goes on as above the water table.
      const bool known = CheckHeadAt(L, z8, h);
      if (known) Line4(std::string(kHead) + E(h));
      // The aquifer quantities are listed only where a head exists and reaches the point; with h =
      // 12 a point at z = 13 gets the head line and no more.
      if (known && h >= z) {
        Cf w;
        DischargeAt(w, L, z8);
        // The y component is the negative of the imaginary part, as w holds Qx - iQy.
        Line4(std::string(kDisch) + E(w.real()) + E(-w.imag()));
        Line4(std::string(kRx3) + E(z - BaseAt(L, z8)) + E(SatThicknessAt(L, z8)));
        Line4(std::string(kRk) + E(CondAt(L, z8)));
        // Boundary L is the top of layer L and L + 1 its bottom. The last possible layer has no
        // boundary L + 1 to ask for, so 0 is shown. The sign of the leakage is reversed for both.
        const float bottom = L == MaxLayers() ? 0.0f : -LeakageAt(L, L + 1, z8, z);
        Line4(std::string(kRn) + E(-LeakageAt(L, L, z8, z)) + E(bottom));
        if (IsTrue(f.retardationOn)) Line4(std::string(kRetardation) + E(f.layerRetardation(L)));
        Line4(std::string(kPorosity) + E(PorosityAt(L, z8)));
      }
    } else {
      const std::int32_t k = -L;
      Line4(std::string(kSeparating) + FmtI(k, 4));
      // Both numbers belong to boundary k + 1, first as seen from aquifer layer k above it and
      // then from layer k + 1 below it.
      Line4(std::string(kRn) + E(-LeakageAt(k, k + 1, z8, z)) + E(-LeakageAt(k + 1, k + 1, z8, z)));
      // The table of boundary retardations ends at kTrBoundaries, so a higher k must not be looked
      // up.
      if (IsTrue(f.retardationOn) && k <= kTrBoundaries) {
        Line4(std::string(kRetardation) + E(f.boundaryRetardation(k)));
      }
      // Here L is still negative, which makes PorosityAt answer for the separating layer instead
      // of an aquifer layer.
      Line4(std::string(kPorosity) + E(PorosityAt(L, z8)));
    }
  }
  std::int32_t i = 0;
  if (TrNearWell(x, y, z, i)) {
    // The well's termination flag shows T for a kind other than 1.
    Line4(std::string(kAtPoint) + FmtI(i, 4) + kTerm + L5(TraceElementTables.points.kind(i) != 1));
  } else {
    Line4(kNotPoint);
  }
  Lf stop = kFalse;
  // The point is passed twice because the check has a single point where the call takes two. On
  // success i holds the element and stop tells whether it ends the pathline.
  if (TrNearLine(kTrue, x, y, z, x, y, z, i, stop)) {
    Line4(std::string(kAtLine) + FmtI(i, 4) + kTerm + L5(IsTrue(stop)));
  } else {
    Line4(kNotLine);
  }
  if (TrNearCurve(kTrue, x, y, z, x, y, z, i, stop)) {
    Line4(std::string(kAtCurve) + FmtI(i, 4) + kTerm + L5(IsTrue(stop)));
  } else {
    Line4(kNotCurve);
  }
  std::int32_t code = 0;
  // A true result means the start is refused, and code then carries the reason that TrReportEnd
  // writes out.
  if (IsTrue(TrCheckStart(x, y, z, 0.0f, 0.0f, CurrentTimeReal(), code))) {
    Line4(kMayNot);
    TrReportEnd(code);
  } else {
    Line4(kMay);
  }
  Line4(std::string(kWidthTolerance) + E(TrStepFraction()));
}

void Curvilinear() {
  float x = 0, y = 0, z = 0;
  if (!ReadPoint(x, y, z)) return;
  const TraceCurveTable& cu = TraceElementTables.curves;
  const Cf z8(x, y);
  Line4(std::string(kCuFunctions) + PositionX(x) + PositionY(y) + E(z));
  std::int32_t c = 0;
  Lf stop = kFalse;
  if (TrNearCurve(kTrue, x, y, z, x, y, z, c, stop)) {
    Line4(std::string(kAtCu) + FmtI(c, 3) + kTermFlag + L5(IsTrue(stop)));
    const Cf z1(cu.x1(c), cu.y1(c)), z2(cu.x2(c), cu.y2(c));
    // Local coordinate (2z - z1 - z2) / (z2 - z1), which puts the chord's ends at -1 and 1. With
    // z1 = 0, z2 = 10 and z = 7.5 it is 5 / 10 = 0.5. Coinciding ends would divide by zero and
    // give 0 instead.
    const std::complex<double> num(2.0f * z8 - z1 - z2), den(z2 - z1);
    const Cf cbxy(den != 0.0 ? num / den : std::complex<double>{});
    // Dropping the imaginary part moves the point onto the element itself, at the same position
    // along it.
    Cf local(TrCurveLocal(c, x, y).real(), 0.0f);
    const float half = cu.chord(c) / 2.0f;
    // The local chord has length 2, so a model length is divided by half the chord: a minimum step
    // of 1 on a chord of 20 becomes 0.1. A chord of zero length gives 0.
    const float d = half != 0.0f ? TraceFactors.minStep / half : 0.0f;
    Cf on, plus, minus;
    TrCurveLocalInverse(c, local, d, on, plus, minus);
    PutLine(1, "CBXY    :" + E(cbxy.real()) + E(cbxy.imag()));
    // This distance is in local units; half the chord times it gives the model length.
    PutLine(2, "CBXYON  :" + E(on.real()) + E(on.imag()) + " DISTANCE BETWEEN:" + E(std::abs(cbxy - on)));
    TermIo(4, 2);
    PutLine(1, "CBXYP   :" + E(plus.real()) + E(plus.imag()));
    PutLine(2, "CBXYM   :" + E(minus.real()) + E(minus.imag()));
    TermIo(4, 2);
  } else {
    Line4(kNotCu);
  }
  // Runs over all curves, whether or not the point was found near one, so the distances can be
  // compared with the widths.
  for (std::int32_t j = 1; j <= cu.count; ++j) {
    float distance = 0.0f;
    if (IsTrue(TrCurveDistance(j, x, y, z, distance))) {
      const float w = TrCurveWidth(j, x, y);
      const float half = cu.chord(j) / 2.0f;
      // The last number is the width measured in half chords, the scale of the local coordinate.
      Line4(std::string(kCuElement) + FmtI(j, 3) + kCuDistance + E(distance) + E(w) + E(half != 0.0f ? w / half : 0.0f));
    } else {
      Line4(std::string(kCuElement) + FmtI(j, 3) + kCuOther);
    }
  }
}

// Nine blanks and four columns make 13, the width E asks for, so whole numbers line up with the
// reals.
std::string Nine(std::int32_t v) { return Blanks(9) + FmtI(v, 4); }

void Elements() {
  const TraceElementTablesData& t = TraceElementTables;
  // Empty tables are reported as unfilled only if the model does hold wells, lines or curves. In a
  // model without any, the listing goes on and gives the three lines for empty tables.
  if (t.points.count == 0 && t.lines.count == 0 && t.curves.count == 0 &&
      (TrWellCount() > 0 || TrLineCount() > 0 || TrCurveCount() > 0)) {
    Line4(kFillFirst);
    return;
  }
  const TracePointTable& p = t.points;
  for (std::int32_t i = 1; i <= p.count; ++i) {
    Line4("POINT #" + FmtI(i, 4) + " X,Y,Z:       " + PositionX(p.x(i)) + PositionY(p.y(i)) + E(p.top(i)));
    Line4("POINT #" + FmtI(i, 4) + " TYP,LAY,RAD: " + Nine(p.kind(i)) + Nine(p.layer(i)) + E(p.radius(i)));
  }
  if (p.count == 0) Line4(kNoPoints);
  const TraceLineTable& l = t.lines;
  for (std::int32_t i = 1; i <= l.count; ++i) {
    const std::string head = "LINE #" + FmtI(i, 4);
    Line4(head + " X1,Y1,Z:     " + PositionX(l.x1(i)) + PositionY(l.y1(i)) + E(l.top(i)));
    // The line table has one elevation per line, so both end rows show the same top.
    Line4(head + " X2,Y2,Z:     " + PositionX(l.x2(i)) + PositionY(l.y2(i)) + E(l.top(i)));
    Line4(head + " TYP,LAY:     " + Nine(l.kind(i)) + Nine(l.layer(i)));
    Line4(head + " LEN,ARG:     " + E(l.length(i)) + E(l.angle(i)));
    Line4(head + " WIDTH,PORO:  " + E(l.width(i)) + E(l.porosity(i)));
  }
  if (l.count == 0) Line4(kNoLines);
  const TraceCurveTable& c = t.curves;
  for (std::int32_t i = 1; i <= c.count; ++i) {
    // Curves carry the same LINE # heading as straight lines; their numbers start again from 1.
    const std::string head = "LINE #" + FmtI(i, 4);
    Line4(head + " X1,Y1:       " + PositionX(c.x1(i)) + PositionY(c.y1(i)));
    Line4(head + " X2,Y2:       " + PositionX(c.x2(i)) + PositionY(c.y2(i)));
    Line4(head + " TYP,LAY,ETYP " + Nine(c.kind(i)) + Nine(c.layer(i)) + Nine(c.straight(i)));
    Line4(head + " CBIGG,MAXY:  " + E(c.curvature(i).real()) + E(c.curvature(i).imag()) + E(c.bulge(i)));
    Line4(head + " LEN,ARG:     " + E(c.chord(i)) + E(c.angle(i)));
    Line4(head + " SLOPE1/2:    " + E(c.startAngle(i)) + E(c.endAngle(i)));
    // A curve has three pairs of width and porosity, where a line has one.
    for (std::int32_t k = 1; k <= 3; ++k) Line4(head + " WIDTH,PORO:  " + E(c.width(k, i)) + E(c.porosity(k, i)));
  }
  if (c.count == 0) Line4(kNoCurves);
}

}  // namespace

void TraceCheck() {
  enum Keyword : std::int32_t { kFunc = 1, kElem, kCurv, kRetu };
  // Runs before the menu, so the commands below see scaled steps in TraceFactors.minStep and
  // TrStepFraction.
  TrScaleSteps();
  RunCheckSubMenu(
      SubMenuSetup("", kIllegalCommand, kIllegalParameters, kKeywords),
      [](const CheckFrame&) {
        PutLine(1, std::string(kBanner1) + FmtI(ActiveLayer(), 4) + kBanner1Tail);
        PutLine(2, kBanner2);
        return 2;
      },
      [](CheckFrame& f) {
        switch (f.index) {
          case kFunc: Functions(); break;
          case kElem: Elements(); break;
          case kCurv: Curvilinear(); break;
          case kRetu: return true;
          default: break;
        }
        return false;
      });
}

}  // namespace engine
