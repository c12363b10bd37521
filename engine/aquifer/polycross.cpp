// Segment crossings, polygon nesting, shared sides and the intersection polygon.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Crossings
//   [SECTION] Relations
//   [SECTION] Intersection polygon
#include "engine/aquifer/polycross.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

IntersectionTableData IntersectionTable;

// [SECTION] Helpers
namespace {

using Cd = std::complex<double>;

constexpr double kTinyDble = 1e-50;
constexpr double kHugeDble = 1e50;

inline Cd Local(const Cd& z, const Cd& z1, const Cd& z2) {
  Cd Z;
  ZLocalD(Z, z, z1, z2);
  return Z;
}

inline Cd Global(double X, const Cd& z1, const Cd& z2) {
  Cd z;
  ZGlobal(z, Cd(X, 0.0), z1, z2);
  return z;
}

// Vertex i of polygon n, any i (wrapped cyclically as often as needed).
inline Cd V(std::int32_t i, std::int32_t n) {
  const std::int32_t m = BnVertexCount(n);
  Cd z(0.0, 0.0);
  if (m < 1) return z;
  BnVertexD(z, ((i - 1) % m + m) % m + 1, n);
  return z;
}

inline std::int32_t Wrap(std::int32_t i, std::int32_t m) { return ((i - 1) % m + m) % m + 1; }

inline double Tol() { return PolygonStore.tolDouble; }

// Steps 1 to 4 shared by both rules: local coordinates of a and b for c-d, the rejections, the
// crossing X on the line of c-d and its point. False when rejected.
struct Crossing {
  Cd Za, Zb;
  double X = 0.0;
  Cd P;
};

bool LineCrossing(const Cd& a, const Cd& b, const Cd& c, const Cd& d, double parallelTol, Crossing& k) {
  const double tol = Tol();
  k.Za = Local(a, c, d);
  k.Zb = Local(b, c, d);
  const double ya = k.Za.imag(), yb = k.Zb.imag();
  if (std::abs(ya) < tol && std::abs(yb) < tol) return false;
  if ((k.Za.real() < -1.0 && k.Zb.real() < -1.0) || (k.Za.real() > 1.0 && k.Zb.real() > 1.0) ||
      (ya > 0.0 && yb > 0.0) || (ya < 0.0 && yb < 0.0)) {
    return false;
  }
  if (std::abs(yb - ya) < parallelTol) return false;
  k.X = k.Za.real() - ya * (k.Zb.real() - k.Za.real()) / (yb - ya);
  k.P = Global(k.X, c, d);
  return true;
}

// Is the point with local coordinate W (for a-b) within tol of a (-1) or of b (+1)?
inline bool NearA(const Cd& W, double tol) { return std::abs(W.imag()) <= tol && std::abs(W.real() + 1.0) <= tol; }
inline bool NearB(const Cd& W, double tol) { return std::abs(W.imag()) <= tol && std::abs(W.real() - 1.0) <= tol; }

// Touch-resolution crossing of a-b (path neighbours aPrev, bNext) with the side c-d whose start
// vertex c has cPrev before it.
bool TouchCrossing(const Cd& a, const Cd& b, const Cd& aPrev, const Cd& bNext, const Cd& c, const Cd& d,
                   const Cd& cPrev, Cd& p) {
  const double tol = Tol();
  p = 0.0;
  const Cd Za = Local(a, c, d);
  const Cd Zb = Local(b, c, d);
  if (std::abs(Za.imag()) < tol && std::abs(Zb.imag()) < tol) return false;
  // The segment ends on the side: a crossing at b when the path goes on to the other side.
  if (std::abs(Zb.imag()) < tol && std::abs(Zb.real()) < 1.0) {
    const Cd Zn = Local(bNext, c, d);
    if (Za.imag() * Zn.imag() < 0.0) {
      p = b;
      return true;
    }
    return false;
  }
  Crossing k;
  if (!LineCrossing(a, b, c, d, tol, k)) return false;
  // At the end vertex of the side: the next side counts it.
  if (std::abs(k.X - 1.0) <= tol) return false;
  bool atStart = false;
  if (std::abs(k.X + 1.0) <= tol) {
    const double yPrev = Local(cPrev, a, b).imag();
    const double yEnd = Local(d, a, b).imag();
    if (yPrev * yEnd > 0.0) return false;  // the boundary only touches the line a-b
    if (!(yEnd >= 0.0)) return false;
    atStart = true;
  }
  const Cd W = Local(k.P, a, b);
  if (NearA(W, tol) && Local(aPrev, c, d).imag() * k.Zb.imag() > 0.0) return false;
  if (NearB(W, tol) && Local(bNext, c, d).imag() * k.Za.imag() > 0.0) return false;
  if (!atStart && !(std::abs(k.X) <= 1.0)) return false;
  p = k.P;
  return true;
}

}  // namespace

// [SECTION] Crossings
Lf BnSegmentsCross(std::complex<double> a, std::complex<double> b, std::complex<double> c, std::complex<double> d,
                   std::complex<double>& p) {
  const double tol = Tol();
  p = 0.0;
  Crossing k;
  if (!LineCrossing(a, b, c, d, kTinyDble, k)) return kFalse;
  if (std::abs(k.X + 1.0) <= tol || std::abs(k.X - 1.0) <= tol) return kFalse;
  const Cd W = Local(k.P, a, b);
  if (NearA(W, tol) || NearB(W, tol)) return kFalse;
  if (!(std::abs(k.X) <= 1.0)) return kFalse;
  p = k.P;
  return kTrue;
}

Lf BnSideCrossing(std::complex<double> a, std::complex<double> b, std::complex<double> aPrev,
                  std::complex<double> bNext, std::int32_t i, std::int32_t q, std::complex<double>& p) {
  if (BnVertexCount(q) < 1) {
    p = 0.0;
    return kFalse;
  }
  return ToLf(TouchCrossing(a, b, aPrev, bNext, V(i, q), V(i + 1, q), V(i - 1, q), p));
}

Lf BnSegmentCrossesSide(std::complex<double> a, std::complex<double> b, std::complex<double> aPrev,
                        std::complex<double> bNext, std::int32_t i, std::int32_t q, std::complex<double>& p) {
  return BnSideCrossing(a, b, aPrev, bNext, i, q, p);
}

Lf BnFirstCrossing(std::complex<double> a, std::complex<double> b, std::complex<double> aPrev,
                   std::complex<double> bNext, std::complex<double>& p, std::int32_t& j, std::int32_t q) {
  const std::int32_t m = BnVertexCount(q);
  double best = kHugeDble;
  bool found = false;
  for (std::int32_t i = 1; i <= m; ++i) {
    Cd P;
    if (!TouchCrossing(a, b, aPrev, bNext, V(i, q), V(i + 1, q), V(i - 1, q), P)) continue;
    const double dist = std::abs(P - a);
    if (dist < best) {
      best = dist;
      p = P;
      j = i;
      found = true;
    }
  }
  return ToLf(found);
}

Lf BnSegmentCrossesPolygon(std::complex<double> a, std::complex<double> b, std::int32_t n) {
  const std::int32_t m = BnVertexCount(n);
  for (std::int32_t i = 1; i <= m; ++i) {
    Cd p;
    if (IsTrue(BnSegmentsCross(a, b, V(i, n), V(i + 1, n), p))) return kTrue;
  }
  return kFalse;
}

Lf BnIndexNear(std::int32_t i, std::int32_t m, std::int32_t lo, std::int32_t hi) {
  auto in = [&](std::int32_t k) { return k >= lo - 1 && k <= hi + 1; };
  return ToLf(in(i) || in(i - m) || in(i + m));
}

Lf BnSameVertices(std::int32_t p, std::int32_t q) {
  const std::int32_t mp = BnVertexCount(p), mq = BnVertexCount(q);
  if (mp < 1 || mq < 1) return kFalse;
  for (std::int32_t i = 1; i <= mp; ++i) {
    for (std::int32_t j = 1; j <= mq; ++j) {
      if (V(i, p) != V(j, q)) return kFalse;
    }
  }
  return kTrue;
}

// [SECTION] Relations
Lf BnPolygonsCross(std::int32_t p, std::int32_t q, Lf& crosses) {
  crosses = kFalse;
  if (p == q) return kFalse;
  const std::int32_t mp = BnVertexCount(p), mq = BnVertexCount(q);
  const double tol = PolygonStore.nodeFactor;
  if (IsTrue(PointInPolygon(V(1, p), q, tol))) {
    if (mp < 1) return kTrue;
    for (std::int32_t i = 1; i <= mp; ++i) {
      const Cd a = V(i, p), b = V(i + 1, p), aPrev = V(i - 1, p), bNext = V(i + 2, p);
      if (IsTrue(PointOutsidePolygon(a, q, tol))) return kFalse;
      for (std::int32_t j = 1; j <= mq; ++j) {
        Cd P;
        if (TouchCrossing(a, b, aPrev, bNext, V(j, q), V(j + 1, q), V(j - 1, q), P)) {
          crosses = kTrue;
          return kFalse;
        }
      }
    }
    return kTrue;
  }
  for (std::int32_t i = 1; i <= mp && !IsTrue(crosses); ++i) {
    for (std::int32_t j = 1; j <= mq; ++j) {
      Cd P;
      if (IsTrue(BnSegmentsCross(V(i, p), V(i + 1, p), V(j, q), V(j + 1, q), P))) {
        crosses = kTrue;
        break;
      }
    }
  }
  return kFalse;
}

namespace {
// Twice the signed area of the triangle o, a, b.
inline double Cross(const Cd& o, const Cd& a, const Cd& b) {
  return (a.real() - o.real()) * (b.imag() - o.imag()) - (a.imag() - o.imag()) * (b.real() - o.real());
}

// Distance of z from segment a-b.
double SegmentDistance(const Cd& z, const Cd& a, const Cd& b) {
  const Cd d = b - a;
  const double l2 = std::norm(d);
  const double t = l2 > 0.0 ? std::clamp(((z - a) * std::conj(d)).real() / l2, 0.0, 1.0) : 0.0;
  return std::abs(z - (a + t * d));
}

// z lies inside polygon q farther than eps from each of its sides.
bool StrictlyInside(const Cd& z, std::int32_t q, double eps) {
  const std::int32_t m = BnVertexCount(q);
  bool inside = false;
  for (std::int32_t j = 1; j <= m; ++j) {
    const Cd c = V(j, q), d = V(j + 1, q);
    if (SegmentDistance(z, c, d) <= eps) return false;
    if ((c.imag() > z.imag()) != (d.imag() > z.imag()) &&
        z.real() < c.real() + (z.imag() - c.imag()) / (d.imag() - c.imag()) * (d.real() - c.real()))
      inside = !inside;
  }
  return inside;
}

// A side of p runs through the inside of q: each side of p is cut where it meets a side of q (a
// crossing, a touch, or the ends of a common stretch), and each piece lies wholly inside q, outside
// it or along its boundary, which the piece's midpoint tells.
bool SideRunsInside(std::int32_t p, std::int32_t q, double eps) {
  const std::int32_t mp = BnVertexCount(p), mq = BnVertexCount(q);
  std::vector<double> cuts;
  for (std::int32_t i = 1; i <= mp; ++i) {
    const Cd a = V(i, p), b = V(i + 1, p), ab = b - a;
    const double len = std::abs(ab);
    if (!(len > eps)) continue;
    cuts.assign({0.0, 1.0});
    for (std::int32_t j = 1; j <= mq; ++j) {
      const Cd c = V(j, q), d = V(j + 1, q);
      const double dc = Cross(a, b, c) / len, dd = Cross(a, b, d) / len;  // distances from the line of a-b
      auto along = [&](const Cd& z) { return ((z - a) * std::conj(ab)).real() / (len * len); };
      if (std::abs(dc) <= eps) cuts.push_back(along(c));
      if (std::abs(dd) <= eps) cuts.push_back(along(d));
      if ((dc > eps && dd < -eps) || (dc < -eps && dd > eps)) cuts.push_back(along(c + (d - c) * (dc / (dc - dd))));
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t k = 1; k < cuts.size(); ++k) {
      const double t0 = std::max(cuts[k - 1], 0.0), t1 = std::min(cuts[k], 1.0);
      if ((t1 - t0) * len <= 2.0 * eps) continue;
      if (StrictlyInside(a + ab * (0.5 * (t0 + t1)), q, eps)) return true;
    }
  }
  return false;
}
}  // namespace

Lf BnPolygonsOverlap(std::int32_t p, std::int32_t q, double slack) {
  if (p == q || BnVertexCount(p) < 3 || BnVertexCount(q) < 3) return kFalse;
  struct Box {
    Cd lo{kHugeDble, kHugeDble}, hi{-kHugeDble, -kHugeDble};
  } box[2];
  double reach = 0.0;  // the tolerance is relative to the largest coordinate
  for (int k = 0; k < 2; ++k) {
    const std::int32_t n = k == 0 ? p : q;
    for (std::int32_t i = 1; i <= BnVertexCount(n); ++i) {
      const Cd z = V(i, n);
      box[k].lo = {std::min(box[k].lo.real(), z.real()), std::min(box[k].lo.imag(), z.imag())};
      box[k].hi = {std::max(box[k].hi.real(), z.real()), std::max(box[k].hi.imag(), z.imag())};
      reach = std::max({reach, std::abs(z.real()), std::abs(z.imag())});
    }
  }
  const double eps = std::max(1e-9 * reach, slack);
  // Boxes that do not overlap by more than the tolerance: polygons apart or side by side.
  if (std::min(box[0].hi.real(), box[1].hi.real()) - std::max(box[0].lo.real(), box[1].lo.real()) <= eps ||
      std::min(box[0].hi.imag(), box[1].hi.imag()) - std::max(box[0].lo.imag(), box[1].lo.imag()) <= eps)
    return kFalse;
  return ToLf(SideRunsInside(p, q, eps) && SideRunsInside(q, p, eps));
}

Lf BnSharedSide(std::complex<double> z1, std::complex<double> z2, std::int32_t& i, std::int32_t n, Lf& along,
                Lf& against, double& length, double& area) {
  const double tol = Tol();
  const std::int32_t m = BnVertexCount(n);
  i = 0;
  for (std::int32_t k = 1; k <= m; ++k) {
    i = k;
    const Cd a = V(k, n), b = V(k + 1, n);
    const Cd Z1 = Local(z1, a, b), Z2 = Local(z2, a, b);
    along = ToLf(Z2.real() > Z1.real());
    against = ToLf(Z1.real() > Z2.real());
    if (std::abs(Z1.imag() - Z2.imag()) > tol || std::abs(Z1.imag()) > tol || std::abs(Z2.imag()) > tol) continue;
    const double lo = std::min(Z1.real(), Z2.real()), hi = std::max(Z1.real(), Z2.real());
    if (lo >= 1.0 || hi <= -1.0) continue;  // both ends at or beyond the same end of the side
    const double u = std::min(1.0, hi) - std::max(-1.0, lo);
    if (u > tol) {
      length = u * 0.5 * BnSideLength(k, n);
      area = BnSignedArea(n);
      return kTrue;
    }
    length = u;
  }
  return kFalse;
}

void BnDoubletsAlong(std::int32_t n, std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t m = BnVertexCount(n);
  for (std::int32_t i = 1; i <= m; ++i) DbAddSide(V(i, n), V(i + 1, n), a, b, c, b * c);
}

// [SECTION] Intersection polygon
namespace {

// The table becomes polygon n.
void TableFromPolygon(std::int32_t n) {
  IntersectionTableData& t = IntersectionTable;
  t.isectCount = std::min(BnVertexCount(n), kMaxIsectVertices);
  for (std::int32_t i = 1; i <= t.isectCount; ++i) t.isectVertex(i) = V(i, n);
}

// Appends P; false (with the message) when the table is full.
bool Append(const Cd& P) {
  IntersectionTableData& t = IntersectionTable;
  if (t.isectCount >= kMaxIsectVertices) {
    MessageLines(1).set(polycross_msg::kIsectFailed);
    TermIo(3, 1);
    return false;
  }
  t.isectVertex(++t.isectCount) = P;
  return true;
}

}  // namespace

void BnIntersect(std::int32_t& pieces, std::int32_t p, std::int32_t q, Lf& found, Lf& done) {
  IntersectionTableData& t = IntersectionTable;
  const PolygonStoreData& s = PolygonStore;
  if (p == q || IsTrue(BnSameVertices(p, q))) {
    TableFromPolygon(p);
    found = kTrue;
    done = kTrue;
    return;
  }
  found = kFalse;
  done = kTrue;
  const std::int32_t mp = std::min(BnVertexCount(p), kMaxPolygonVertices);
  const std::int32_t mq = BnVertexCount(q);
  if (mp < 1 || mq < 1) return;
  const double tol = s.tolDouble;
  const double closeDist = s.nodeFactor;

  // Start of the trace, run by run of unvisited vertices of p (lo .. the vertex before the next
  // visited one): at v(lo) when the side leaving it begins inside q, else at the first crossing of
  // the run's sides with q. A later call whose run meets q nowhere lies outside q: it is marked and
  // the next run is tried, so that no piece beyond such a run is lost.
  bool onP = true;
  std::int32_t i = 0;  // side of p being traced
  std::int32_t l = 0;  // side of q being traced
  std::int32_t lo = 0, hi = 0;
  Cd c;
  for (bool started = false; !started;) {
    lo = 0;
    for (std::int32_t k = 1; k <= mp && lo == 0; ++k) {
      if (!IsTrue(t.isectVisited(k))) lo = k;
    }
    if (lo == 0) {
      if (pieces > 1) pieces = 1;
      return;
    }
    hi = mp;
    for (std::int32_t k = lo + 1; k <= mp; ++k) {
      if (IsTrue(t.isectVisited(k))) {
        hi = k - 1;
        break;
      }
    }
    const Cd S = V(lo, p) + 10.0 * tol * BnSideLength(1, p) * (V(lo + 1, p) - V(lo, p));
    if (IsTrue(PointInPolygon(S, q, s.nodeFactor))) {
      t.isectCount = 0;
      Append(V(lo, p));
      c = S;
      i = lo;
      started = true;
      break;
    }
    for (std::int32_t k = lo; k <= hi && !started; ++k) {
      Cd P;
      std::int32_t j = 0;
      if (IsTrue(BnFirstCrossing(V(k, p), V(k + 1, p), V(k - 1, p), V(k + 2, p), P, j, q))) {
        t.isectCount = 0;
        Append(P);
        c = P;
        i = k;
        started = true;
      }
    }
    if (started) break;
    if (pieces > 1) {
      for (std::int32_t k = lo; k <= hi; ++k) t.isectVisited(k) = kTrue;
      continue;
    }
    // No side of p meets q: q inside p, or the two apart.
    Cd inner;
    ZGlobal(inner, Cd(0.0, tol), V(1, q), V(2, q));
    if (IsTrue(PointInPolygon(inner, p, s.nodeFactor))) {
      TableFromPolygon(q);
      found = kTrue;
    }
    pieces = 1;
    return;
  }
  const Cd first = t.isectVertex(1);

  // Each step appends a point or skips a side; a trace that neither closes nor fills the table
  // within this many steps is abandoned like one that fills it.
  const std::int32_t stepLimit = 4 * (kMaxIsectVertices + mp + mq);
  std::int32_t qSteps = 0;
  for (std::int32_t step = 0; step < stepLimit; ++step) {
    if (onP) {
      const std::int32_t iw = Wrap(i, mp);
      if (pieces > 1 && !IsTrue(BnIndexNear(iw, mp, lo, hi))) return;
      const Cd next = V(iw + 1, p);
      if (next == c) {
        ++i;
        continue;
      }
      t.isectVisited(iw) = kTrue;
      const Cd from = c + tol * BnSideLength(iw, p) * (next - c);
      Cd P;
      std::int32_t j = 0;
      if (IsTrue(BnFirstCrossing(from, next, V(iw - 1, p), V(iw + 2, p), P, j, q))) {
        if (std::abs(P - first) < closeDist) break;
        const bool turn = P != t.isectVertex(t.isectCount);
        if (!Append(P)) return;
        c = P;
        if (turn) {
          onP = false;
          l = j;
          qSteps = 0;
        }
      } else {
        if (std::abs(next - first) < closeDist) break;
        if (!Append(next)) return;
        c = next;
        ++i;
      }
    } else {
      if (qSteps > mq) return;  // once around q without meeting p again
      const std::int32_t lw = Wrap(l, mq);
      const Cd next = V(lw + 1, q);
      if (next == c) {
        ++l;
        ++qSteps;
        continue;
      }
      const Cd from = c + tol * BnSideLength(lw, q) * (next - c);
      Cd P;
      std::int32_t k = 0;
      if (IsTrue(BnFirstCrossing(from, next, V(lw - 1, q), V(lw + 2, q), P, k, p))) {
        if (std::abs(P - first) < closeDist) break;
        const bool turn = P != t.isectVertex(t.isectCount);
        if (!Append(P)) return;
        c = P;
        if (turn) {
          onP = true;
          i = k;
        }
      } else {
        if (std::abs(next - first) < closeDist) break;
        if (!Append(next)) return;
        c = next;
        ++l;
        ++qSteps;
      }
    }
    if (step + 1 == stepLimit) {
      MessageLines(1).set(polycross_msg::kIsectFailed);
      TermIo(3, 1);
      return;
    }
  }
  found = kTrue;
  for (std::int32_t k = 1; k <= mp; ++k) {
    if (!IsTrue(t.isectVisited(k))) {
      done = kFalse;
      break;
    }
  }
}

std::int32_t BnIsectCount() { return IntersectionTable.isectCount; }

void BnIsectVertex(std::complex<double>& z, std::int32_t i) {
  const std::int32_t m = IntersectionTable.isectCount;
  z = m < 1 ? Cd(0.0, 0.0) : IntersectionTable.isectVertex(Wrap(i, m));
}

void DrawIsectPolygon() {
  const std::int32_t m = IntersectionTable.isectCount;
  if (m < 1) return;
  for (std::int32_t i = 1; i <= m; ++i) PlotPen(Narrow(IntersectionTable.isectVertex(i)), i == 1 ? 0 : 1);
  PlotPen(Narrow(IntersectionTable.isectVertex(1)), 1);
}

void BnIsectFlagsClear() { IntersectionTable.isectVisited.fill(kFalse); }

}  // namespace engine
