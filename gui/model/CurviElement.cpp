// CurviElement_c: the curve, its hit tests, drawing and data points, and the reshaping moves.
#include <algorithm>
#include <cmath>
#include <complex>

#include "gui/core/CanvasSink.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/Markers.hpp"
#include "gui/core/Misc.hpp"
#include "gui/core/NurvaValues.hpp"
#include "gui/model/CurrentLists.hpp"
#include "gui/model/Curvilinear.hpp"
#include "gui/model/Polygons.hpp"
#include "gui/model/ReferencePoints.hpp"

namespace aem {

namespace {

using C = std::complex<double>;

using namespace current_lists;  // the lists' canvas, pen, values and layer

// foot(p; a, b): the foot of the perpendicular from p on the line through a and b.
C Foot(C p, C a, C b) {
  // The point comes in by value and the call moves that copy, so the caller's own point stays
  // where it was.
  NearestPointOnLine(p, a, b);
  return p;
}

}  // namespace

// World units, so lengths derived from it follow the zoom; without a graphics window it is 1.
double CurviHalfDiagonal() { return HalfDiagonal(); }
// The "same place" distance of the reshaping code. With a half diagonal of 2000 it is 0.02;
// without a graphics window it is 1e-5.
double CurviEpsilon() { return 1e-5 * CurviHalfDiagonal(); }

// [SECTION] Construction and state
CurviElement_c::CurviElement_c(C start) : m_start(start) {
  if (const Values_c* values = ListValues()) {
    m_order = values->CurviOrder();
    m_overspecification = values->CurviOverspec();
  }
}

// The element owns its data points and destroys them. It first takes itself and them off the
// highlight list and clears the edited-element pointer, so the lists keep no pointer to freed
// objects.
CurviElement_c::~CurviElement_c() {
  if (arrays != nullptr) {
    if (arrays->IsHighlighted(this)) arrays->Unhighlight(this);
    for (CU_c* dp : m_dataPoints) {
      if (arrays->IsHighlighted(dp)) arrays->Unhighlight(dp);
    }
    if (arrays->EditedCurviElement() == this) arrays->SetEditedCurviElement(nullptr);
  }
  MarkObjectChanged(this);
  std::vector<CU_c*> points;
  // The list is emptied before the first delete, so a data point that reaches back into this
  // element while it is destroyed finds no list that is being walked.
  points.swap(m_dataPoints);
  for (CU_c* dp : points) {
    dp->DetachFromElement();
    delete dp;
  }
}

// Writes the control point and the end only. The start must come from whoever writes the lines
// before these.
void CurviElement_c::Write(std::FILE* file) {
  PutModelLine(file, "    ", {DoubleWord(m_anchor.real()), DoubleWord(m_anchor.imag())});
  PutModelLine(file, "    ", {DoubleWord(m_end.real()), DoubleWord(m_end.imag())});
}

// Stages as the code uses them: 1 has a start, 2 also a control point, 3 is complete. The stage is
// raised here but never lowered, so a complete element stays complete.
void CurviElement_c::SetAnchorPoint(C p) {
  m_anchor = p;
  if (m_stage < 2) m_stage = 2;
}

bool CurviElement_c::IsStraight() const { return ENGlfnearsegment(m_start, m_anchor, m_end); }

// Gives a straight element one fixed form, with the control point halfway along the chord, and
// answers 1 when it did so. It runs before UpdateArc, which reads the control point.
std::int32_t CurviElement_c::NormaliseAnchor() {
  const bool straight = IsStraight();
  if (straight) m_anchor = 0.5 * (m_start + m_end);
  return straight;
}

// Renews the coefficient and bulge from the three points. PointAt reads these two and not the
// control point, so every lasting change of a point has to end here. The two angles are not used.
void CurviElement_c::UpdateArc(double /*tol*/) {
  double angle1 = 0.0, angle2 = 0.0;
  ENGcuarcthroughpoint(m_start, m_anchor, m_end, m_coefficient, m_bulge, angle1, angle2);
  m_changed = true;
}

// Swapping the ends turns the direction of the parameter, so the arc is computed again. The data
// points' fractions, measured from the start, are not renewed here.
void CurviElement_c::Reverse() {
  std::swap(m_start, m_end);
  NormaliseAnchor();
  UpdateArc(CurviEpsilon());
}

bool CurviElement_c::IsNearlyStraight(double tol) const {
  // Equal ends leave no chord to measure against, so this is settled before the local coordinates
  // are taken.
  if (m_start == m_end) return true;
  const double y = ENGzlocalvalue(m_anchor, m_start, m_end).imag();
  const double length = std::abs(m_start - m_end);
  // Local coordinates put the start at -1 and the end at +1, so half the length turns y into a
  // world distance. With length 100 and y 0.01 the offset is 0.5, which counts as straight for a
  // tol of 2 (0.8 > 0.5).
  if (0.4 * tol > length * std::abs(y) / 2.0) return true;
  return IsStraight();
}

// The values are listed in the order of State's fields. Data points are not part of the state, so
// a trial move must not touch them.
CurviElement_c::State CurviElement_c::Save() const {
  return {m_shapeDefined, m_stage, m_bulge, m_coefficient, m_start, m_anchor, m_end, m_string, m_changed};
}

void CurviElement_c::PlaceStartAt(C q) {
  m_start = q;
  NormaliseAnchor();
  UpdateArc(CurviEpsilon());
}

// Completes the element: from here on it is at stage 3 and its shape can be drawn.
void CurviElement_c::PlaceEndAt(C q) {
  m_end = q;
  m_stage = 3;
  m_shapeDefined = 1;
  NormaliseAnchor();
  UpdateArc(CurviEpsilon());
}

// Puts back the changed flag too, so a trial move leaves no sign that the element was altered.
void CurviElement_c::Restore(const State& s) {
  m_shapeDefined = s.shapeDefined;
  m_stage = s.stage;
  m_bulge = s.bulge;
  m_coefficient = s.coefficient;
  m_start = s.start;
  m_anchor = s.anchor;
  m_end = s.end;
  m_string = s.string;
  m_changed = s.changed;
}

// [SECTION] Curve geometry
C CurviElement_c::PointAt(double t) const { return ENGcuarcpointvalue(t, m_coefficient, m_bulge, m_start, m_end); }

// Turns a world point into the curve's own parameter. The added term is zero at z = -1 and z = +1,
// so both ends keep their values whatever the coefficient is. DrawHalf uses the real part as the
// parameter for PointAt.
C CurviElement_c::CurveCoordinate(C p) const {
  const C z = ENGzlocalvalue(p, m_start, m_end);
  if (IsStraight()) return z;
  return z + m_coefficient * (z * z - 1.0);
}

C CurviElement_c::LocalMidPoint() const {
  if (IsStraight()) return ENGzlocalvalue(m_anchor, m_start, m_end);
  const double c2 = std::norm(m_coefficient);
  // For an imaginary coefficient this is the root of z + c(z * z - 1) = 0, the point with curve
  // coordinate 0. With c = 0.3i the root term is 0.4 and the result i/3. The max keeps the square
  // root real when |c| exceeds 0.5, and the straight case has returned before the division.
  return (-0.5 + std::sqrt(std::max(0.25 - c2, 0.0))) / m_coefficient;
}

C CurviElement_c::MidPoint() const {
  if (IsStraight()) return m_anchor;
  return ENGzglobalvalue(LocalMidPoint(), m_start, m_end);
}

// Finds the control point for a curve through p: one direction is computed at each end, and the
// control point is where the two lines cross. For p at local 0.5i both angles have the tangent 1 /
// 1.25 = 0.8, so the lines meet at 0.8i. If no crossing is reported the result is (0, 0).
C CurviElement_c::ControlPointThrough(C p) const {
  const C z = ENGzlocalvalue(p, m_start, m_end);
  const double x = z.real(), y = z.imag(), n2 = std::norm(z);
  const double theta1 = std::atan(2.0 * y / (n2 + 2.0 * x + 1.0));
  const double theta2 = std::atan(2.0 * y / (n2 - 2.0 * x + 1.0));
  const C a = ENGzglobalvalue(-1.0 + std::polar(1.0, theta1), m_start, m_end);
  const C b = ENGzglobalvalue(1.0 + std::polar(1.0, M_PI - theta2), m_start, m_end);
  C out{0.0, 0.0};
  if (!IntersectLines(m_start, a, m_end, b, out)) return {0.0, 0.0};
  return out;
}

// Length along the curve from the start to p, as a sum of short chords; a step of 0.01 gives 200
// of them. p is expected on the curve. If no chord reaches it, the whole length is returned.
double CurviElement_c::LengthTo(C p, double step) const {
  if (IsStraight()) return std::abs(m_start - Foot(p, m_start, m_end));
  double total = 0.0;
  C previous = m_start;
  const int steps = static_cast<int>(std::lround(2.0 / step));
  for (int k = 1; k <= steps; ++k) {
    const C next = PointAt(-1.0 + k * step);
    const double g = std::abs(next - previous);
    const double rest = std::abs(p - previous);
    // p is no farther away than the end of this chord, so it is taken to lie on it and only the
    // distance to p is added.
    if (g >= rest) return total + rest;
    total += g;
    previous = next;
  }
  return total;
}

// Walks the signed length s along the curve from parameter t, and moves t as it goes. Callers that
// measure from the start must pass t = -1 each time.
C CurviElement_c::PointAtLength(double& t, double s, double step) const {
  if (IsStraight()) {
    const double length = std::abs(m_end - m_start);
    // The parameter covers 2 over the whole length. With length 100, t = -1 and s = 25 it becomes
    // -0.5, a quarter of the way along.
    if (length > 0.0) t += s / (length / 2.0);
    return ENGzglobalvalue(C(t, 0.0), m_start, m_end);
  }
  const double dir = s >= 0.0 ? 1.0 : -1.0;
  const double target = std::abs(s);
  C previous = PointAt(t);
  double sum = 0.0;
  while (dir > 0.0 ? t < 1.0 : t > -1.0) {
    t += dir * step;
    const C next = PointAt(t);
    const double g = std::abs(next - previous);
    // The sum here is the length up to the previous point, so the answer is the first step point
    // at or past the target, not an interpolated one. A target of 0 gives the starting point at
    // once.
    if (target <= sum) return previous;
    sum += g;
    previous = next;
  }
  return previous;
}

// [SECTION] Hit tests
bool CurviElement_c::IsNearPoint(C p, C& nearest, double tol) const {
  // Only a clearly bent element is measured against the arc; a nearly straight one is measured
  // against its chord.
  if (!IsNearlyStraight(tol)) {
    double distance = 0.0;
    ENGcuarcnearpoint(p, m_start, m_end, m_coefficient, m_bulge, nearest, distance, tol);
    return distance < tol;
  }
  double x = m_start == m_end ? -1.0 : ENGzlocalvalue(p, m_start, m_end).real();
  // Holds the nearest point between the ends, so a point beyond an end is measured to that end.
  // The nearest point is set even when the answer is false.
  x = std::clamp(x, -1.0, 1.0);
  nearest = m_start == m_end ? m_start : ENGzglobalvalue(C(x, 0.0), m_start, m_end);
  return std::abs(p - nearest) < tol;
}

bool CurviElement_c::IsNearMidPoint(C p, double tol) const { return std::abs(p - MidPoint()) <= tol; }

// While an element waits for its end, holds p on the line from the neighbour's control point
// through the joint, so that the two curves meet without a corner.
C CurviElement_c::ConstrainToTangent(C p, C neighbourAnchor, double tol) const {
  if (m_stage != 2) return p;
  C foot;
  if (ENGlfpastsegmentend(p, neighbourAnchor, m_start, foot)) return foot;
  const double d = std::abs(m_start - neighbourAnchor);
  if (d == 0.0) return p;
  // p does not lie past the joint, so the result is put tol beyond it. With the neighbour's
  // control point at (0, 0), the joint at (10, 0) and tol 2, that is (12, 0).
  return m_start + tol * (m_start - neighbourAnchor) / d;
}

// [SECTION] Drawing
void CurviElement_c::DrawHalf(C mid, bool first) {
  CanvasSink* c = Canvas();
  if (c == nullptr) return;
  // The aimed length of one drawn segment, a hundredth of the half diagonal, so smoothness follows
  // the zoom.
  const double u = CurviHalfDiagonal() / 100.0;
  const double t0 = CurveCoordinate(mid).real();
  const C from = PointAt(t0);
  const C target = first ? m_start : m_end;
  double h = std::abs(target - from);
  // Raises the segment count when the middle lies close to the end being drawn to: at t0 = -0.9
  // the factor is about 3.2. The test on t0 also keeps the logarithm's argument positive.
  if (first && t0 < -0.7) h *= -1.0 / (3.0 * std::log(-t0));
  if (!first && t0 > 0.7) h *= -1.0 / (3.0 * std::log(t0));
  // Clamped before the conversion: at t0 = +-1 the logarithm is 0 and the ratio not finite.
  const double segments = u > 0.0 ? h / u : 1.0;
  // With h = 50 and a half diagonal of 1000 there are 5 segments. The count stays between 1 and
  // 300, and a ratio that is not finite takes 300.
  const int n = std::isfinite(segments) ? static_cast<int>(std::clamp(segments, 1.0, 300.0)) : 300;
  const double step = ((first ? -1.0 : 1.0) - t0) / n;
  c->MoveTo(from);
  for (int k = 1; k < n; ++k) c->DrawTo(PointAt(t0 + k * step));
  // The last segment goes to the stored end point instead of a computed one, so the curve meets
  // its node exactly.
  c->DrawTo(target);
}

void CurviElement_c::DrawFirstHalf(C mid) { DrawHalf(mid, true); }
void CurviElement_c::DrawSecondHalf(C mid) { DrawHalf(mid, false); }

void CurviElement_c::DrawShape() {
  if (m_visible == 0) return;
  CanvasSink* c = Canvas();
  // Under construction there is no arc yet, only the line from the start to the control point.
  if (m_stage == 2) {
    if (c != nullptr) DrawLine(*c, m_start, m_anchor);
    return;
  }
  if (m_shapeDefined == 1) {
    if (IsStraight()) {
      if (c != nullptr) {
        DrawLine(*c, m_start, m_anchor);
        DrawLine(*c, m_anchor, m_end);
      }
    } else {
      const C mid = MidPoint();
      DrawFirstHalf(mid);
      DrawSecondHalf(mid);
    }
  }
  const Values_c* values = ListValues();
  if (values != nullptr && values->CurviToolActive() != 0) DrawMidMarker();
}

void CurviElement_c::Draw() {
  SetStatePen();
  DrawShape();
  DrawNodes();
}

void CurviElement_c::DrawNodes() {
  if (m_visible == 0) return;
  CanvasSink* c = Canvas();
  if (c == nullptr) return;
  if (m_stage >= 1) DrawDiscMarker(*c, m_start, 6);
  if (m_stage == 3) DrawDiscMarker(*c, m_end, 6);
}

void CurviElement_c::SetStatePen() const {
  // Selection takes precedence over highlighting, and a highlighted string colours its elements as
  // well.
  if (IsSelected()) {
    SetPen(kSelectedPen);
  } else if (IsObjectHighlighted(this) || (m_string != nullptr && IsObjectHighlighted(m_string))) {
    SetPen(kHighlightedPen);
  } else {
    SetPen(0);
  }
}

void CurviElement_c::DrawNodesByState() {
  SetStatePen();
  DrawNodes();
}

void CurviElement_c::DrawShapeHighlighted() {
  SetPen(kHighlightedPen);
  DrawShape();
}

void CurviElement_c::DrawMidMarker() {
  if (m_visible == 0 || m_stage != 3) return;
  if (CanvasSink* c = Canvas()) DrawPlusMarker(*c, MidPoint(), 9);
}

void CurviElement_c::DrawDataPointShapes() {
  const std::int32_t layer = ActiveLayer();
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetLayer() == layer) dp->DrawShape();
  }
}

void CurviElement_c::DrawDataPoints() {
  const std::int32_t layer = ActiveLayer();
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetLayer() == layer) dp->Draw();
  }
}

// Unlike the two methods above, this draws selected data points of every layer.
void CurviElement_c::DrawSelectedDataPointShapes() {
  for (CU_c* dp : m_dataPoints) {
    if (dp->IsSelected()) dp->DrawShape();
  }
}

void CurviElement_c::WriteDataPoints(std::FILE* file, std::int32_t layer) {
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetLayer() == layer) dp->Write(file);
  }
}

// The data points follow the element onto the highlight list, and Unhighlight takes them off
// again.
void CurviElement_c::Highlight() {
  AEMObject_c::Highlight();
  if (arrays == nullptr) return;
  for (CU_c* dp : m_dataPoints) arrays->Highlight(dp);
}

void CurviElement_c::Unhighlight() {
  AEMObject_c::Unhighlight();
  if (arrays == nullptr) return;
  for (CU_c* dp : m_dataPoints) arrays->Unhighlight(dp);
}

// [SECTION] Data points
void CurviElement_c::AddDataPoint(CU_c* dp) {
  // A null pointer or a data point already on this element is ignored, so none is listed twice.
  if (dp == nullptr || std::find(m_dataPoints.begin(), m_dataPoints.end(), dp) != m_dataPoints.end()) return;
  m_changed = true;
  C nearest = dp->GetPosition();
  // Called only for the nearest point: with a tolerance of 0 the answer is always false and is
  // dropped.
  IsNearPoint(dp->GetPosition(), nearest, 0.0);
  dp->SetPosition(nearest);
  const double length = LengthTo(m_end, 0.01);
  // The place is kept as a share of the curve's length, 0 at the start. It must be set before the
  // sort, which orders by it. An element without length gives 0.
  dp->SetFraction(length > 0.0 ? LengthTo(dp->GetPosition(), 0.01) / length : 0.0);
  m_dataPoints.push_back(dp);
  SortDataPoints();
  dp->SetElement(this);
  // A new type 5 point on a layer where the string is of type 5 passes its total discharge to the
  // string and to all its elements, so they agree on one value.
  if (dp->GetTypeId() == 5 && m_string != nullptr && m_string->TypeOnLayer(dp->GetLayer()) == 5) {
    const double q = dp->GetTotalDischarge();
    m_string->m_totalDischarge[dp->GetLayer()] = q;
    for (CurviElement_c* e : m_string->m_elements) e->SetTotalDischarge(q, dp->GetLayer());
  }
}

// Only unlists the data point. It is neither destroyed nor detached, so the caller has to take
// care of it.
bool CurviElement_c::RemoveDataPoint(CU_c* dp) {
  const auto it = std::find(m_dataPoints.begin(), m_dataPoints.end(), dp);
  if (it == m_dataPoints.end()) return false;
  m_dataPoints.erase(it);
  m_changed = true;
  return true;
}

void CurviElement_c::SortDataPoints() {
  std::vector<CU_c*> sorted;
  sorted.reserve(m_dataPoints.size());
  for (CU_c* dp : m_dataPoints) {
    // Inserts before the first larger fraction, so data points with equal fractions keep their
    // order.
    const auto at = std::find_if(sorted.begin(), sorted.end(),
                                 [dp](const CU_c* o) { return o->GetFraction() > dp->GetFraction(); });
    sorted.insert(at, dp);
  }
  m_dataPoints.swap(sorted);
}

// Run after a reshape: the fractions stay and the positions are derived from them. A fraction of
// 0.25 on a curve of length 80 lands about 20 from the start.
void CurviElement_c::PlaceDataPoints() {
  m_changed = true;
  if (m_dataPoints.empty()) return;
  const double length = LengthTo(m_end, 0.01);
  for (CU_c* dp : m_dataPoints) {
    // Starts afresh for each data point, because PointAtLength moves the parameter it is given.
    double t = -1.0;
    dp->SetPosition(PointAtLength(t, dp->GetFraction() * length, 0.01));
  }
}

// The opposite of PlaceDataPoints: the position stays and the fraction follows. The list is not
// sorted again here.
void CurviElement_c::UpdateDataPointFraction(CU_c* dp) {
  const double length = LengthTo(m_end, 0.01);
  dp->SetFraction(length > 0.0 ? LengthTo(dp->GetPosition(), 0.01) / length : 0.0);
}

CU_c* CurviElement_c::FindDataPointAt(C p, double tol) const {
  const std::int32_t layer = ActiveLayer();
  for (CU_c* dp : m_dataPoints) {
    // Selected data points are tried first, so where several lie together the selected one is
    // found.
    if (dp->GetLayer() == layer && dp->IsSelected() && dp->IsNear(p, tol)) return dp;
  }
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetLayer() == layer && dp->IsNear(p, tol)) return dp;
  }
  return nullptr;
}

std::vector<CU_c*> CurviElement_c::DataPointsAt(C p, double tol) const {
  std::vector<CU_c*> found;
  const std::int32_t layer = ActiveLayer();
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetLayer() == layer && dp->IsNear(p, tol)) found.push_back(dp);
  }
  return found;
}

std::vector<CU_c*> CurviElement_c::SelectedDataPointsAt(C p, double tol) const {
  std::vector<CU_c*> found = DataPointsAt(p, tol);
  std::erase_if(found, [](const CU_c* dp) { return !dp->IsSelected(); });
  return found;
}

std::int32_t CurviElement_c::OpenDataPointPanelsAt(C p, double tol) {
  std::int32_t opened = 0;
  for (CU_c* dp : DataPointsAt(p, tol)) {
    OpenPropertyDialog(dp);
    opened = 1;
  }
  return opened;
}

void CurviElement_c::ClearDataPointSelection() {
  for (CU_c* dp : m_dataPoints) {
    // The call is a toggle, so it must be limited to selected points; on the others it would
    // select them.
    if (dp->IsSelected()) dp->ToggleSelected();
  }
}

std::int32_t CurviElement_c::CountDataPoints(std::int32_t type, std::int32_t layer) const {
  return static_cast<std::int32_t>(std::count_if(m_dataPoints.begin(), m_dataPoints.end(), [&](const CU_c* dp) {
    return dp->GetTypeId() == type && dp->GetLayer() == layer;
  }));
}

// The first data point found on the layer decides for the element; 0 means it has none there.
std::int32_t CurviElement_c::TypeOnLayer(std::int32_t layer) const {
  for (const CU_c* dp : m_dataPoints) {
    if (dp->GetLayer() == layer) return dp->GetTypeId();
  }
  return 0;
}

void CurviElement_c::PutDataPoints(std::int32_t type, std::int32_t layer) {
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetTypeId() == type && dp->GetLayer() == layer) dp->Put();
  }
}

void CurviElement_c::SetTotalDischarge(double q, std::int32_t layer) {
  for (CU_c* dp : m_dataPoints) {
    if (dp->GetTypeId() == 5 && dp->GetLayer() == layer) dp->SetTotalDischarge(q);
  }
}

// [SECTION] Reshaping
double CurviElement_c::Bend() const { return std::abs(m_anchor - Foot(m_anchor, m_start, m_end)); }

bool CurviElement_c::IsValidShape(double tol) const {
  // An unfinished element counts as valid, so a trial that wants a real answer sets stage 3 first.
  if (m_stage != 3) return true;
  // The control point needs more room at the start than at the end: with tol 10, more than 10 from
  // the start and more than 3 from the end.
  return std::abs(m_start - m_anchor) > tol && std::abs(m_end - m_anchor) > 0.3 * tol &&
                 ENGlfangleatend(m_end, m_start, m_anchor, 1.6)
             ? 1
             : 0;
}

// Tries the three points on the element itself and puts the old state back. The arc need not be
// renewed, since the test reads only the points.
bool CurviElement_c::IsValidWith(C start, C anchor, C end, double tol) {
  const State kept = Save();
  m_stage = 3;
  m_start = start;
  m_anchor = anchor;
  m_end = end;
  const bool valid = IsValidShape(tol);
  Restore(kept);
  return valid;
}

// Sets the shape without testing it; IsValidWith answers that question beforehand.
void CurviElement_c::SetPoints(C start, C anchor, C end, double tol) {
  m_stage = 3;
  m_shapeDefined = 1;
  m_start = start;
  m_anchor = anchor;
  m_end = end;
  NormaliseAnchor();
  UpdateArc(tol);
}

// A moved end point keeps a (nearly) straight element straight.
void CurviElement_c::MoveEndPoint(bool start, C& p, double tol) {
  const double eps = CurviEpsilon();
  // An element that is already straight gets a slightly wider limit, so it does not flicker
  // between straight and bent during a drag. With tol 10 it straightens below 4.4, a bent one
  // below 4. The bend has to be read before the point moves.
  const double limit = Bend() < eps ? 0.44 * tol : 0.4 * tol;
  // A reference to the member itself, so the assignment below already counts when the new bend is
  // measured.
  C& moved = start ? m_start : m_end;
  const C& other = start ? m_end : m_start;
  moved = p;
  const double b1 = std::abs(m_anchor - Foot(m_anchor, m_start, m_end));
  if (b1 > 0.0 && b1 < limit) {
    // Puts the moved end on the line through the control point and the other end. p is changed
    // too, so the caller can give a neighbour the same joint.
    moved = Foot(moved, m_anchor, other);
    p = moved;
  }
}

void CurviElement_c::MoveStartTo(C& p, double tol) {
  MoveEndPoint(true, p, tol);
  if (m_stage == 3) {
    NormaliseAnchor();
    UpdateArc(tol);
  }
}

// Moving the end of an element that has only a start and a control point also completes it.
void CurviElement_c::MoveEndTo(C& p, double tol) {
  MoveEndPoint(false, p, tol);
  if (m_stage == 2 || m_stage == 3) {
    m_stage = 3;
    m_shapeDefined = 1;
    NormaliseAnchor();
    UpdateArc(tol);
  }
}

// The element is restored, but p may come back corrected to the place that MoveStartTo would use.
// FindJointWith relies on this.
bool CurviElement_c::CanMoveStartTo(C& p, double tol) {
  if (m_stage != 3) return false;
  if (std::abs(p - m_end) <= CurviEpsilon()) return false;
  const State kept = Save();
  MoveEndPoint(true, p, tol);
  const bool valid = IsValidShape(tol);
  Restore(kept);
  return valid;
}

bool CurviElement_c::CanMoveEndTo(C& p, double tol) {
  if (m_stage < 2) return false;
  if (std::abs(p - m_start) <= CurviEpsilon()) return false;
  const State kept = Save();
  // An element still at stage 2 may be asked as well; without this, the shape test would pass it
  // unseen.
  m_stage = 3;
  MoveEndPoint(false, p, tol);
  const bool valid = IsValidShape(tol);
  Restore(kept);
  return valid;
}

// One body serves both the question and the move, so the two follow the same rules. A trial
// restores the element in every case; applying changes it only when a place for the joint was
// found.
bool CurviElement_c::TrySlide(bool start, C from, C to, C neighbourAnchor, bool keepOnLine, double tol,
                              bool apply) {
  const State kept = Save();
  C& joint = start ? m_start : m_end;
  const C other = start ? m_end : m_start;
  const C oldJoint = joint;
  const C oldAnchor = m_anchor;
  const std::int32_t sector = ENGdirectionsector(oldJoint, oldAnchor, from, to);
  bool ok = true;
  if (sector == 3 || sector == 4 || sector == 7 || sector == 8) {
    const C z = ENGzlocalvalue(to, oldJoint, oldAnchor);
    // Has the same local height as the target, so the line from the target to it runs parallel to
    // the old line from joint to control point.
    const C q = ENGzglobalvalue(C(1.0, z.imag()), oldJoint, oldAnchor);
    C anchor;
    // Both end directions are kept: the control point goes where the shifted line crosses the old
    // one from the other end. With the joint at (0, 0), control point (10, 0), other end (20, 10)
    // and target (2, 1), it becomes (11, 1).
    if (!IntersectLines(other, oldAnchor, to, q, anchor)) {
      ok = false;
    } else {
      joint = to;
      m_anchor = anchor;
    }
  } else if (keepOnLine) {
    const double d = std::abs(m_anchor - neighbourAnchor);
    const double x = ENGzlocalvalue(to, m_anchor, neighbourAnchor).real();
    // Keeps the joint at least 0.3 tol from either control point. With d = 20 and tol 2 the margin
    // is 0.06 in local units, or 0.6 in the world. If the control points coincide, 2 refuses every
    // finite x.
    const double e = d > 0.0 ? 0.6 * tol / d : 2.0;
    if (x < e - 1.0 || x > 1.0 - e) {
      ok = false;
    } else {
      joint = ENGzglobalvalue(C(x, 0.0), m_anchor, neighbourAnchor);
    }
  } else {
    // A free joint simply goes to the target, and the control point stays.
    joint = to;
  }
  if (!apply) {
    bool valid = false;
    if (ok) {
      m_stage = 3;
      valid = IsValidShape(tol);
    }
    Restore(kept);
    return valid;
  }
  if (!ok) {
    Restore(kept);
    return false;
  }
  // The shape is not tested when applying, so callers ask CanSlideStart or CanSlideEnd first.
  m_stage = 3;
  NormaliseAnchor();
  UpdateArc(tol);
  return true;
}

bool CurviElement_c::CanSlideStart(C from, C to, C neighbourAnchor, bool keepOnLine, double tol) {
  return TrySlide(true, from, to, neighbourAnchor, keepOnLine, tol, false);
}
void CurviElement_c::SlideStart(C from, C to, C neighbourAnchor, bool keepOnLine, double tol) {
  TrySlide(true, from, to, neighbourAnchor, keepOnLine, tol, true);
}
bool CurviElement_c::CanSlideEnd(C from, C to, C neighbourAnchor, bool keepOnLine, double tol) {
  return TrySlide(false, from, to, neighbourAnchor, keepOnLine, tol, false);
}
void CurviElement_c::SlideEnd(C from, C to, C neighbourAnchor, bool keepOnLine, double tol) {
  TrySlide(false, from, to, neighbourAnchor, keepOnLine, tol, true);
}

// Looks for a joint that both elements accept unchanged. Each may correct the proposed point, and
// a correction is offered to the other in the next pass, for up to 20 passes. p is set only on
// success, and neither element is moved.
bool CurviElement_c::FindJointWith(CurviElement_c* next, C& p, double tol) {
  C c = p, a = p, b = p;
  for (int pass = 0; pass < 20; ++pass) {
    const bool nextAccepts = next->CanMoveStartTo(a, tol);
    const bool thisAccepts = CanMoveEndTo(b, tol);
    if (nextAccepts && thisAccepts) {
      if (a == c && b == c) {
        p = c;
        return true;
      }
      if (a != c && b == c) {
        c = a;
        b = a;
      } else {
        // This element's correction wins when both have made one.
        c = b;
        a = b;
      }
    }
  }
  return false;
}

// Works out where the three points go when the middle is dragged to P, while the joints stay in
// line with the neighbours' control points. It only proposes: the element is restored, and the new
// points are filled in only when the answer is 1.
std::int32_t CurviElement_c::DragMidPoint(C P, C prevStart, C prevAnchor, std::int32_t hasPrev, C& newStart,
                                          C& newAnchor, C& newEnd, C nextAnchor, std::int32_t hasNext, C nextEnd,
                                          double tol) {
  if (m_stage != 3) return 0;
  const State kept = Save();
  const double eps = CurviEpsilon();
  const double u = 0.4 * tol;
  auto bendOf = [](C anchor, C a, C b) { return std::abs(anchor - Foot(anchor, a, b)); };
  // Parts that are straight already get wider limits, so they stay straight more readily. With tol
  // 10 the plain limit is 4, a straight neighbour has 4.4 and this element 4.8.
  const double limitPrev = hasPrev != 0 && bendOf(prevAnchor, prevStart, m_start) < eps ? 1.1 * u : u;
  const double limitNext = hasNext != 0 && bendOf(nextAnchor, m_end, nextEnd) < eps ? 1.1 * u : u;
  const double limitMid = Bend() < eps ? 1.2 * u : u;
  m_anchor = ControlPointThrough(P);
  bool straightened = false, recomputed = false;
  // Each correction can upset another, so the passes repeat until one changes nothing, five at
  // most.
  for (int pass = 1;; ++pass) {
    bool again = false;
    const double bend = Bend();
    if (bend > eps && bend < limitMid) {
      m_anchor = Foot(m_anchor, m_start, m_end);
      straightened = again = true;
    }
    if (hasPrev != 0) {
      // The joint must lie on the line between the two control points, or the curves would meet at
      // a corner.
      m_start = Foot(m_start, prevAnchor, m_anchor);
      const double bp = bendOf(prevAnchor, m_start, prevStart);
      if (bp > eps && bp < limitPrev) {
        // The neighbour is nearly straight, so the original joint is put on its line. The control
        // point then follows onto that line, which keeps the joint smooth.
        m_start = Foot(kept.start, prevAnchor, prevStart);
        m_anchor = Foot(m_anchor, m_start, prevAnchor);
        again = true;
      }
    }
    if (hasNext != 0) {
      m_end = Foot(m_end, nextAnchor, m_anchor);
      const double bn = bendOf(nextAnchor, m_end, nextEnd);
      if (bn > eps && bn < limitNext) {
        m_end = Foot(kept.end, nextAnchor, nextEnd);
        m_anchor = Foot(m_anchor, m_end, nextAnchor);
        again = true;
      }
    }
    // If the corrections left the control point away from P, it is computed once more from the
    // moved ends. The flag limits this to once, and a straightened element is left straight.
    if (std::abs(m_anchor - P) > 0.3 * tol && !again && !straightened && !recomputed) {
      m_anchor = ControlPointThrough(P);
      recomputed = again = true;
    }
    if (pass == 5) {
      // The last pass ends by lining up the joints again, because corrections made after the first
      // alignment may have moved the control point.
      if (hasPrev != 0) m_start = Foot(m_start, prevAnchor, m_anchor);
      if (hasNext != 0) m_end = Foot(m_end, nextAnchor, m_anchor);
      break;
    }
    if (!again) break;
  }
  const bool valid = IsValidShape(tol);
  if (valid) {
    newStart = m_start;
    newAnchor = m_anchor;
    newEnd = m_end;
  }
  Restore(kept);
  return valid;
}

}  // namespace aem
