// Doublets: the family's share of the assembly pass and the accuracy check.
//
// Index:
//   [SECTION] Family order
//   [SECTION] Phase 1: control points
//   [SECTION] Phase 2: known values
//   [SECTION] Phase 3: matrix row
//   [SECTION] Phase 4: solution
//   [SECTION] Accuracy check
//   [SECTION] Sides between the control points
//
// Condition at a control point z of doublet n, Phio the potential of all other elements without
// zone constants, so that PhiL = Phio + CL + mu/2 and PhiR = Phio + CR - mu/2: equal heads on both
// sides. Linearised about the current state (PhiL0 the current left potential, TL and TR the
// transmissivities of the sides at the current left head, PhiR* the right potential of that head):
//   (TR - TL) Phio + (TL + TR)/2 mu = TL f + (TR - TL)(PhiL0 - CL),   f = PhiL0 - PhiR* - dC.
// Phio's unknown part is the row scaled by cpFactor = TR - TL; mu's coefficients (TL + TR)/2
// T_(h-1)(X) are prescaled. A dry side (potential 0) gives T = 0 on that side, so the row asks the
// other side's potential to meet zero. PhiL0 and PhiR* may be taken at any one head: where both
// sides are confined at the current left head the row is taken at the higher top instead, which
// gives the same (linear) condition independent of the current state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/aquifer/zones.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

using Cd = std::complex<double>;

// [SECTION] Family order
// fn(layer, n) for the doublets of layers first..last, per layer in table order.
template <class Fn>
void ForDoublets(std::int32_t first, std::int32_t last, Fn&& fn) {
  const DoubletDataData& d = DoubletData;
  for (std::int32_t l = first; l <= last; ++l)
    for (std::int32_t n = 1; n <= d.dbCount; ++n)
      if (d.dbLayer(n) == l) fn(l, n);
}

// Potentials on both sides of doublet n at z (not raised to 0) and the heads of them.
struct Sides {
  double phiL, phiR, hL, hR;
};

Sides SidesAt(std::int32_t L, std::int32_t n, Cd z, bool clampDry) {
  const DoubletDataData& d = DoubletData;
  const double phis = DbSidePotential(L, n, z);
  const double mu = DbJump(n, z);
  Sides s{};
  s.phiL = phis + (d.dbConstJump(n) + mu) / 2.0;
  s.phiR = phis - (d.dbConstJump(n) + mu) / 2.0;
  if (clampDry) {
    if (s.phiL < 0.0) s.phiL = 0.0;
    if (s.phiR < 0.0) s.phiR = 0.0;
  }
  const double kL = d.dbKLeft(n), HL = d.dbHLeft(n), bL = d.dbBLeft(n);
  const double kR = d.dbKRight(n), HR = d.dbHRight(n), bR = d.dbBRight(n);
  s.hL = DbSideHead(L, z, s.phiL, kL, HL, bL);
  s.hR = DbSideHead(L, z, s.phiR, kR, HR, bR);
  return s;
}

// How far the heads of a side's two sides miss its condition (bases bL, bR; headless: a side
// without conductivity or thickness).
double SideError(const Sides& s, double bL, double bR, bool headless) {
  const bool dryL = s.phiL <= 0.01, dryR = s.phiR < 0.01;
  if (s.hL > bL + 0.1 && s.hR > bR + 0.1 && s.hL > bR + 0.1 && s.hR > bL + 0.1) return std::abs(s.hL - s.hR);
  // Dry on both sides: neither side has a head to meet.
  if (dryL && dryR) return 0.0;
  // The wet side's head is to come down to the dry side's base; below it, it is met.
  if (dryL) return s.hR > bL ? std::abs(s.hR - bL) : 0.0;
  if (dryR) return s.hL > bR ? std::abs(s.hL - bR) : 0.0;
  // Wet on both sides within 0.1 of a base.
  return headless ? 0.0 : std::abs(s.hL - s.hR);
}

}  // namespace

std::int32_t DbNumEquations() {
  std::int32_t n = 0;
  ForDoublets(1, LayerCount(), [&](std::int32_t, std::int32_t i) { n += DoubletData.dbOrder(i); });
  return n;
}

// [SECTION] Phase 1: control points
void DbSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop) {
  DoubletDataData& d = DoubletData;
  if (d.dbCount <= 0) return;
  d.dbFirstRow = count + 1;
  std::int32_t slot = 0;
  ForDoublets(firstLayer, lastLayer, [&](std::int32_t L, std::int32_t n) {
    d.dbFirstEq(n) = count + 1;
    const double kL = d.dbKLeft(n), HL = d.dbHLeft(n), bL = d.dbBLeft(n);
    const double kR = d.dbKRight(n), HR = d.dbHRight(n), bR = d.dbBRight(n);
    const double dC = d.dbConstJump(n);
    for (std::int32_t m = 1; m <= d.dbControlCount(n); ++m) {
      ++count;
      ++slot;
      // Beyond the arrays the points are only counted (the pass reports the limit).
      if (count > cp.cpPosition.n || slot > kDbWorkSlots) continue;
      const Cd z = d.dbControlPoint(n)(m);
      const Sides s = SidesAt(L, n, z, true);
      double TL = 0.0, TR = 0.0, f = 0.0;
      double phiL = s.phiL;  // the left potential the row is linearised about
      const double top = std::max(bL + HL, bR + HR);
      if (s.phiL > 0.0 && s.phiR > 0.0 && s.hL >= top && !IsTrue(LfVdLayer(L))) {
        // Confined on both sides: the condition is linear, and any head above both tops gives it
        // exactly. Taken at the higher top, the row is the same whatever the present state.
        phiL = HeadToPotentialF(top, kL, HL, bL);
        TL = TransmissivityF(top, kL, HL, bL);
        TR = TransmissivityF(top, kR, HR, bR);
        f = phiL - HeadToPotentialF(top, kR, HR, bR) - dC;
      } else if (s.phiL > 0.0 && s.phiR > 0.0) {
        TL = TransmissivityF(s.hL, kL, HL, bL);
        TR = TransmissivityF(s.hL, kR, HR, bR);
        const double phiRStar = VdHeadToPotential(L, z.real(), z.imag(), HR + bR, s.hL, kR, HR, bR);
        f = s.phiL - phiRStar - dC;
      } else if (s.phiL > 0.0 || s.phiR > 0.0) {
        // One side dry: both sides are taken at the wet side's head. Taken at the dry side's base,
        // that side would have no transmissivity and the row would only hold it at the edge of
        // dryness, pass after pass, however high the heads beside it.
        const double h0 = s.phiL > 0.0 ? s.hL : s.hR;
        phiL = HeadToPotentialF(h0, kL, HL, bL);
        TL = TransmissivityF(h0, kL, HL, bL);
        TR = TransmissivityF(h0, kR, HR, bR);
        f = phiL - HeadToPotentialF(h0, kR, HR, bR) - dC;
      } else {
        // Dry on both sides: no head to meet; the potential is asked to run on across the side
        // (no jump), so that a zone changes nothing where the aquifer is dry. The row is scaled as
        // the side's rows at the higher top.
        TL = TR = 0.5 * (TransmissivityF(top, kL, HL, bL) + TransmissivityF(top, kR, HR, bR));
        phiL = 0.0;
        f = -dC;
      }
      d.dbWorkPhiLeft(slot) = phiL;
      d.dbWorkJump(slot) = f;
      d.dbWorkTLeft(slot) = TL;
      cp.cpPosition(count) = z;
      cp.cpLayer(count) = L;
      cp.cpFactor(count) = TR - TL;
      if (cp.cpVarelFactor.p != nullptr) cp.cpVarelFactor(count) = 1.0;
      if (cp.cpVarelFactor2.p != nullptr) cp.cpVarelFactor2(count) = 1.0;
      if (cp.cpElement.p != nullptr) cp.cpElement(count) = 0;
      cp.cpSecondPoint(count) = z;
      cp.cpSecondLayer(count) = L;
      cp.cpSecondFactor(count) = (TL + TR) / 2.0;
      cp.cpType(count) = 1;
    }
    d.dbLastEq(n) = count;
    // One block per doublet; blocks beyond the tables are only counted (the pass reports them).
    ++blockTop;
    if (blockTop <= cp.blockFirstCp.n && blockTop <= cp.blockFirstEq.n) {
      cp.blockFirstCp(blockTop) = count + 1;
      cp.blockFirstEq(blockTop) = cp.blockFirstEq(blockTop - 1) + d.dbOrder(n);
    }
  });
  d.dbLastRow = count;
}

// [SECTION] Phase 2: known values
void DbKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp) {
  const DoubletDataData& d = DoubletData;
  if (d.dbCount <= 0) return;
  std::int32_t slot = 0;
  ForDoublets(1, layers, [&](std::int32_t L, std::int32_t n) {
    for (std::int32_t m = 1; m <= d.dbControlCount(n); ++m) {
      const std::int32_t i = ++counter;
      ++slot;
      if (i > knownValues.n || slot > kDbWorkSlots) continue;
      const Cd z = cp.cpPosition(i);
      knownValues(i) =
          d.dbWorkTLeft(slot) * d.dbWorkJump(slot) +
          (d.dbWorkPhiLeft(slot) - DbKnownSidePotential(L, n, z) - d.dbConstJump(n) / 2.0) * cp.cpFactor(i);
    }
  });
}

// [SECTION] Phase 3: matrix row
void DbMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp, RowArrays& row) {
  const DoubletDataData& d = DoubletData;
  if (d.dbCount <= 0) return;
  cp.cpOwnScaling(i) = ToLf(d.dbFirstRow <= i && i <= d.dbLastRow);
  const Cd z = cp.cpPosition(i);
  const std::int32_t type = cp.cpType(i);
  const std::int32_t kind = type < 0 ? -type : type;
  const std::int32_t layer1 = cp.cpLayer(i);
  const std::int32_t layer2 = cp.cpSecondLayer(i);
  ForDoublets(1, layers, [&](std::int32_t L, std::int32_t n) {
    const bool own = d.dbFirstEq(n) <= i && i <= d.dbLastEq(n) && IsTrue(cp.cpOwnScaling(i));
    for (std::int32_t h = 1; h <= d.dbOrder(n); ++h) {
      const std::int32_t c = ++rowLength;
      row.rowCoef(c) = 0.0;
      row.rowCoef2(c) = 0.0;
      row.colPrescaled(c) = kFalse;
      Cd v;
      switch (kind) {
        case 1:
          if (own) {
            if (layer1 == L) {
              row.rowCoef(c) = cp.cpSecondFactor(i) * DbUnitJump(n, h, z);
              row.colPrescaled(c) = kTrue;
            }
          } else {
            if (layer1 == L) {
              DbUnitPotential(v, n, h, z);
              row.rowCoef(c) = v.real();
            }
            if (type < 0 && layer2 == L) {
              DbUnitPotential(v, n, h, cp.cpSecondPoint(i));
              row.rowCoef2(c) = v.real();
            }
          }
          break;
        case 2:
          if (layer1 == L) {
            DbUnitPotential(v, n, h, z);
            row.rowCoef(c) = v.imag();
          }
          break;
        case 3:
        case 4:
          if (layer1 == L) {
            DbUnitDischarge(v, n, h, z);
            const Cd dir = cp.cpSecondPoint(i);
            row.rowCoef(c) = kind == 3 ? dir.real() * v.imag() + dir.imag() * v.real()
                                       : dir.real() * v.real() - dir.imag() * v.imag();
          }
          break;
        default: break;
      }
    }
  });
}

// [SECTION] Phase 4: solution
void DbStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter) {
  DoubletDataData& d = DoubletData;
  if (d.dbCount <= 0) return;
  ForDoublets(1, layers, [&](std::int32_t, std::int32_t n) {
    for (std::int32_t h = 1; h <= d.dbOrder(n); ++h) d.dbStrength(n)(h) = solution(++counter);
  });
  DbSeries();
}

// [SECTION] Accuracy check
void DbCheckAccuracy(Lf& converged, double accuracy) {
  DoubletDataData& d = DoubletData;
  converged = kTrue;
  if (d.dbCount <= 0) return;
  double largest = 0.0, sum = 0.0;
  std::int32_t count = 0;
  double& e = d.dbCheckError;
  ForDoublets(1, LayerCount(), [&](std::int32_t L, std::int32_t n) {
    const double bL = d.dbBLeft(n), bR = d.dbBRight(n);
    // A side without conductivity or thickness has no head of its own.
    const bool headless = d.dbKLeft(n) * d.dbHLeft(n) == 0.0 || d.dbKRight(n) * d.dbHRight(n) == 0.0;
    for (std::int32_t m = 1; m <= d.dbControlCount(n); ++m) {
      ++count;
      e = SideError(SidesAt(L, n, d.dbControlPoint(n)(m), false), bL, bR, headless);
      if (e > largest) largest = e;
      sum += e;
    }
  });
  const double average = count > 0 ? sum / count : 0.0;
  d.dbCheckLargest = largest;
  converged = ToLf(accuracy >= average);
  MessageLines(1).set(std::string(doublet_msg::kCheckLine) + FmtE13(largest) +
                      FmtE13(average) + FmtE13(accuracy));
  TermIo(4, 1);
}

// [SECTION] Sides between the control points
namespace {

// Properties and zone-constant sum of the zone holding z by the smallest-zone rule, without the
// inside tests' tolerance; the layer's values outside every zone.
struct SideZone {
  std::int32_t zone = 0;
  double k = 0.0, H = 0.0, b = 0.0, constant = 0.0;
};

SideZone SideZoneAt(std::int32_t layer, Cd z) {
  const PropertyZonesData& pz = PropertyZones;
  SideZone s;
  s.zone = ZoneAtStrict(layer, z);
  if (s.zone != 0) {
    s.k = pz.zoneK(s.zone);
    s.H = pz.zoneH(s.zone);
    s.b = pz.zoneB(s.zone);
  } else {
    s.k = AquiferZones.k(layer);
    s.H = AquiferZones.H(layer);
    s.b = AquiferZones.b(layer);
  }
  if (!IsTrue(ZoneConstantsOn())) return s;
  for (std::int32_t zone = 1; zone <= LayerTable.zoneCount; ++zone) {
    if (pz.aqZoneLayer(zone) != layer || pz.zoneConstant(zone) == 0.0) continue;
    if (IsTrue(PointInPolygon(z, pz.aqZonePolygon(zone), 0.0))) s.constant += pz.zoneConstant(zone);
  }
  return s;
}

bool Differ(double a, double b) { return std::abs(a - b) > 1e-9 * std::max({std::abs(a), std::abs(b), 1.0}); }

// Local positions checked on a doublet with M control points: midway between the first three and
// the last three (near the ends), and between the ones nearest a quarter, the middle and three
// quarters; halfway to the ends for a single control point.
std::vector<double> CheckPositions(std::int32_t M) {
  auto node = [&](std::int32_t m) { return -std::cos((2.0 * m - 1.0) * std::numbers::pi / (2.0 * M)); };
  std::vector<double> X;
  if (M < 2) return {-0.5, 0.5};
  const std::int32_t pairs[] = {1, 2, M / 4, M / 2, (3 * M) / 4, M - 2, M - 1};
  std::vector<std::int32_t> taken;
  for (const std::int32_t m : pairs) {
    if (m < 1 || m >= M || std::find(taken.begin(), taken.end(), m) != taken.end()) continue;
    taken.push_back(m);
    X.push_back(0.5 * (node(m) + node(m + 1)));
  }
  return X;
}

// Local positions on doublet n nearest the wells and line sinks of its layer that lie within its
// length of it, and half a control point's spacing either side (where the jump an element asks of
// a side peaks).
void NearElementPositions(std::int32_t n, std::vector<double>& X) {
  const DoubletDataData& d = DoubletData;
  const std::int32_t L = d.dbLayer(n);
  const double length = d.dbLength(n);
  const Cd a = d.dbStart(n), b = d.dbEnd(n);
  const double half = 0.5 * std::numbers::pi / std::max<std::int32_t>(d.dbControlCount(n), 1);
  auto offer = [&](Cd z) {
    const double t = ((z - a) * std::conj(b - a)).real() / (length * length);
    const double x = 2.0 * t - 1.0;
    if (!(x > -1.0 && x < 1.0)) return;
    for (const double dx : {0.0, -half, half})
      if (x + dx > -1.0 && x + dx < 1.0) X.push_back(x + dx);
  };
  auto distance = [&](Cd z) {
    const double t = std::clamp(((z - a) * std::conj(b - a)).real() / (length * length), 0.0, 1.0);
    return std::abs(z - (a + t * (b - a)));
  };
  const WellArraysData& w = WellArrays;
  for (std::int32_t i = 1; i <= w.wlCount; ++i) {
    if (w.wlLayer(i) != L) continue;
    const Cd z(w.wlPosition(i).real(), w.wlPosition(i).imag());
    if (distance(z) < length) offer(z);
  }
  const LinesinkArraysData& l = LinesinkArrays;
  for (std::int32_t i = 1; i <= l.lsCount; ++i) {
    if (l.lsLayer(i) != L) continue;
    const Cd c(l.lsStart(i).real(), l.lsStart(i).imag()), e(l.lsEnd(i).real(), l.lsEnd(i).imag());
    // Where it crosses the doublet, else the nearer of its ends and of the doublet's ends' feet.
    const Cd r = b - a, q = e - c;
    const double den = (std::conj(r) * q).imag();
    if (den != 0.0) {
      const double t = (std::conj(c - a) * q).imag() / den, u = (std::conj(c - a) * r).imag() / den;
      if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) {
        offer(a + t * r);
        continue;
      }
    }
    if (distance(c) < length) offer(c);
    if (distance(e) < length) offer(e);
    // A line along the doublet: the feet of the doublet's quarter points on it.
    for (const double t : {0.25, 0.5, 0.75}) {
      const Cd z = a + t * r;
      const double u = std::clamp(((z - c) * std::conj(q)).real() / std::max(std::norm(q), 1e-300), 0.0, 1.0);
      const Cd f = c + u * q;
      if (std::abs(z - f) < length / std::max<std::int32_t>(d.dbControlCount(n), 1)) offer(f);
    }
  }
}

}  // namespace

DbSideMisses DbFindSideMisses(double accuracy) {
  const DoubletDataData& d = DoubletData;
  DbSideMisses out;
  std::vector<double> positions;
  for (std::int32_t n = 1; n <= d.dbCount; ++n) {
    const std::int32_t L = d.dbLayer(n);
    if (!IsTrue(d.dbGenerated(n)) || L < 1 || L > kMaxLayers || d.dbLength(n) == 0.0) continue;
    if (d.dbKLeft(n) * d.dbHLeft(n) == 0.0 || d.dbKRight(n) * d.dbHRight(n) == 0.0) continue;
    // A point a short step off the side, beyond the hair the doublets were moved off the sides
    // drawn; the step follows the side's own length.
    const double length = d.dbLength(n);
    const double step = std::min(1e-3 * length, std::max(1e-6 * length, 4.0 * PropertyZones.zoneSideReach(L)));
    const Cd along = (d.dbEnd(n) - d.dbStart(n)) / length;
    const Cd left = Cd(0.0, 1.0) * along * step;
    positions = CheckPositions(d.dbControlCount(n));
    NearElementPositions(n, positions);
    double worst = 0.0;
    Cd worstAt;
    for (const double X : positions) {
      Cd z;
      ZGlobal(z, Cd(X, 0.0), d.dbStart(n), d.dbEnd(n));
      const SideZone sL = SideZoneAt(L, z + left), sR = SideZoneAt(L, z - left);
      if (sL.zone == sR.zone) continue;  // no zone side there to tell apart
      // The potential of all other elements without zone constants, then each side's constants.
      const double phio = DbSidePotential(L, n, z) - d.dbConstLeft(n) + d.dbConstJump(n) / 2.0;
      const double mu = DbJump(n, z);
      Sides s{};
      s.phiL = phio + sL.constant + mu / 2.0;
      s.phiR = phio + sR.constant - mu / 2.0;
      s.hL = DbSideHead(L, z, s.phiL, sL.k, sL.H, sL.b);
      s.hR = DbSideHead(L, z, s.phiR, sR.k, sR.H, sR.b);
      const double e = SideError(s, sL.b, sR.b, sL.k * sL.H == 0.0 || sR.k * sR.H == 0.0);
      if (!(e > accuracy) && !std::isnan(e)) continue;
      if (std::isnan(e) || e > worst) worst = std::isnan(e) ? std::numeric_limits<double>::infinity() : e, worstAt = z;
      const std::int32_t zone = sL.zone != 0 ? sL.zone : sR.zone;
      auto it = std::find_if(out.zones.begin(), out.zones.end(),
                             [&](const DbZoneMiss& m) { return m.zone == zone && m.layer == L; });
      if (it == out.zones.end()) it = out.zones.insert(out.zones.end(), DbZoneMiss{zone, L, -1.0, z, false, true});
      const bool beside = Differ(sL.k, d.dbKLeft(n)) || Differ(sL.H, d.dbHLeft(n)) || Differ(sL.b, d.dbBLeft(n)) ||
                          Differ(sR.k, d.dbKRight(n)) || Differ(sR.H, d.dbHRight(n)) ||
                          Differ(sR.b, d.dbBRight(n)) || Differ(sL.constant, d.dbConstLeft(n)) ||
                          Differ(sL.constant - sR.constant, d.dbConstJump(n));
      it->besideZone = it->besideZone || beside;
      it->atMost = it->atMost && d.dbOrder(n) >= kDbMaxOrder && d.dbControlCount(n) >= kDbMaxControlPoints;
      if (std::isnan(e) || e > it->miss) {
        it->miss = e;
        it->at = z;
      }
    }
    if (worst > 0.0) out.places.push_back({L, worstAt, length});
  }
  return out;
}

void DbSaySideMisses(const DbSideMisses& misses, double accuracy) {
  using namespace doublet_msg;
  for (const DbZoneMiss& m : misses.zones) {
    const char* remedy = m.besideZone ? kRemedyApart : m.atMost ? kRemedyCorners : kRemedyOrder;
    SayWrapped(3, std::string(kSideMiss1) + BnName(PropertyZones.aqZonePolygon(m.zone)) + kSideMiss2 +
                      std::to_string(m.layer) + kSideMiss3 + FigureText(m.miss, 3) + kSideMiss4 +
                      PositionInText(m.at) +
                      kSideMiss5 + FigureText(accuracy, 3) + kSideMiss6 + remedy + kSideMiss7);
  }
}

bool DbCheckSides(double accuracy) {
  const DbSideMisses misses = DbFindSideMisses(accuracy);
  DbSaySideMisses(misses, accuracy);
  return misses.zones.empty();
}

}  // namespace engine
