// Area elements: the tables, the resets, corner order and convexity, the geometry set-up, the
// drawing and layout records, and the front-end accessors.
//
// Index:
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Corners
//   [SECTION] Geometry set-up
//   [SECTION] Store
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#include <cmath>
#include <string>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polytest.hpp"
#include "engine/arel/arelinternal.hpp"
#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/records.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/origin.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/state.hpp"
#include "engine/varel/varel.hpp"
#include "engine/shell/posform.hpp"

namespace engine {

using Cf = std::complex<float>;

// [SECTION] Tables
ArelDataData ArelData;

// [SECTION] Reset
void ArClear() {
  ArelDataData& a = ArelData;
  a.larsolved = kFalse;
  a.larlkup = kFalse;
  a.lartop = kTrue;
  a.narel = 0;
  ++a.archanges;
  a.narg.fill(0);
  a.narr.fill(0);
  a.narmr.fill(0);
  a.narl.fill(0);
  a.arcphead.fill(0.0f);
  a.arcphead2.fill(0.0f);
  for (Label& l : a.arlabel) l.blank();
  // Ratios of an earlier model would otherwise decide the next model's accuracy check.
  a.arratio.fill(0.0f);
}

void ArReset() {
  ArelDataData& a = ArelData;
  // Every slot back to its start (elements, lists, strengths, geometry, superblock terms and
  // entries), so that a save of the next model carries nothing of this one. Kept: the settings
  // (SBFA factor, default thicknesses and porosities, drawing switches), the check's control
  // selection, and the change count, which only grows (series formed at an old count stay stale).
  using T = ArelDataData;
  ResetToLoadedKeeping(a, &T::arsbfar, &T::arthicdef, &T::arporodef, &T::ardraw, &T::archanges, &T::ctlLayer,
                       &T::ctlKind, &T::ctlFirst, &T::ctlLast, &T::ctlSide, &T::ctlRestricted);
  ++a.archanges;
  SolInvalidate();
  MlSetChanged(kTrue);
}

// [SECTION] Corners
void ArCornerOrder(const Cf* corners, int* order) {
  // Orientation by the sign of the signed (shoelace) area, formed in double: a counter-clockwise
  // quadrilateral keeps its order whether or not the mean of its corners lies inside it.
  double twiceArea = 0.0;
  for (int k = 0; k < 4; ++k) {
    const Cf p = corners[k], q = corners[(k + 1) % 4];
    twiceArea += static_cast<double>(p.real()) * q.imag() - static_cast<double>(q.real()) * p.imag();
  }
  int turn[4] = {0, 1, 2, 3};
  if (twiceArea < 0.0) {
    turn[0] = 1;
    turn[1] = 0;
    turn[2] = 3;
    turn[3] = 2;
  }
  float len[4];
  for (int k = 0; k < 4; ++k) len[k] = AbsF(corners[turn[(k + 1) % 4]] - corners[turn[k]]);
  int first = 0;
  if (len[0] >= len[1] && len[0] >= len[2] && len[0] >= len[3]) first = 0;
  else if (len[1] >= len[2] && len[1] >= len[3]) first = 1;
  else if (len[2] >= len[3]) first = 2;
  else first = 3;
  for (int k = 0; k < 4; ++k) order[k] = turn[(first + k) % 4];
}

void ArOrderCorners(Cf& z1, Cf& z2, Cf& z3, Cf& z4) {
  const Cf c[4] = {z1, z2, z3, z4};
  int order[4];
  ArCornerOrder(c, order);
  z1 = c[order[0]];
  z2 = c[order[1]];
  z3 = c[order[2]];
  z4 = c[order[3]];
}

Lf ArIsConvex(Cf z1, Cf z2, Cf z3, Cf z4) {
  const float tol = -ArelData.artol;
  const Cf c[4] = {z1, z2, z3, z4};
  for (int k = 0; k < 4; ++k) {
    Cf Z;
    ZLocal(Z, c[(k + 2) % 4], c[k], c[(k + 1) % 4]);
    if (!(Z.imag() >= tol)) return kFalse;
  }
  return kTrue;
}

// [SECTION] Geometry set-up
namespace {

// A real over a complex, formed in double and rounded.
Cf RealOver(float r, Cf w) { return DivQ(Cf(r, 0.0f), w); }

// g_m = (-1)^(m+1) 2/(m (m+1) (m+2)) as single-precision constants.
constexpr float kFarFactor[kArFarTerms] = {0.33333334f,  -0.08333331f, 0.033333346f, -0.016666666f,
                                           0.009523809f, -0.005952373f, 0.003968261f, -0.0027777776f,
                                           0.0020202026f, -0.00151515f};

}  // namespace

void ArSetup(std::int32_t first) {
  ArelDataData& a = ArelData;
  if (first < 1) first = 1;
  for (std::int32_t i = first; i <= a.narel; ++i) {
    const Cf c1 = a.arcorner(1, i), c2 = a.arcorner(2, i), c3 = a.arcorner(3, i), c4 = a.arcorner(4, i);
    const Cf d = c2 - c1;
    const Cf rd = DivQ(Cf(1.0f, 0.0f), d);
    const Cf A = MulF(c3 - c1, rd);
    const Cf B = MulF(c4 - c1, rd);
    a.ara(i) = A;
    a.arb(i) = B;
    const float L = Narrow(AbsD(d));
    a.arscale(i) = (0.5f * kArInvTwoPi) * L * L;
    const Cf Zc = Cf((1.0f + A.real() + B.real()) * 0.25f, (A.imag() + B.imag()) * 0.25f);
    a.arzcloc(i) = Zc;

    const Cf w2 = A - Cf(1.0f, 0.0f), w3 = A - B, w4 = B;
    a.are2(i) = RealOver(w2.real(), w2);
    a.are3(i) = RealOver(w3.real(), w3);
    a.are4(i) = RealOver(w4.real(), w4);
    a.arpart1(i) = (1.0f - A.real()) * A.imag();
    a.arpart2(i) = (A.real() - B.real()) * (A.imag() + B.imag()) + B.real() * B.imag();

    const Cf F2 = RealOver(w2.imag(), w2), F3 = RealOver(w3.imag(), w3), F4 = RealOver(w4.imag(), w4);
    const Cf D[4] = {F4, -F2, F2 - F3, F3 - F4};
    const Cf r[4] = {Zc, Zc - Cf(1.0f, 0.0f), Zc - A, Zc - B};
    Cf pw[4];
    for (int k = 0; k < 4; ++k) pw[k] = MulF(r[k], r[k]);
    for (std::int32_t m = 1; m <= kArFarTerms; ++m) {
      Cf sum(0.0f, 0.0f);
      for (int k = 0; k < 4; ++k) {
        pw[k] = MulF(pw[k], r[k]);  // r^(m+2)
        sum += MulF(D[k], pw[k]);
      }
      a.arfar(m, i) = kFarFactor[m - 1] * sum;
    }
    a.arzcp(i) = (c1 + c2 + c3 + c4) * 0.25f;
  }
}

void ArMoveOrigin(const OriginMove& move) {
  ArelDataData& a = ArelData;
  if (a.narel < 1) return;
  for (std::int32_t i = 1; i <= a.narel; ++i) {
    // Ordered and tested as the input orders and tests the corners it takes.
    Cf moved[4];
    for (int k = 0; k < 4; ++k) moved[k] = move.Single(a.arcorner(k + 1, i));
    int order[4];
    ArCornerOrder(moved, order);
    const Cf c[4] = {moved[order[0]], moved[order[1]], moved[order[2]], moved[order[3]]};
    const void* slots[4] = {&a.arcorner(1, i), &a.arcorner(2, i), &a.arcorner(3, i), &a.arcorner(4, i)};
    ReorderTypedPlaces(slots, order, 4);
    a.larconvex(i) = ArIsConvex(c[0], c[1], c[2], c[3]);
    for (int k = 1; k <= 4; ++k) {
      a.arcorner(k, i) = c[k - 1];
      a.arsidelen(k, i) = AbsF(c[k % 4] - c[k - 1]);
    }
  }
  ArSetup(1);
  // Superblock series formed about the old corners are stale.
  ++a.archanges;
}

// [SECTION] Store
std::int32_t ArAppend(std::int32_t kind, std::int32_t layer, std::int32_t side, Lf convex, const Cf* corners,
                      const ArValues& v, const Label& label) {
  ArelDataData& a = ArelData;
  if (a.narel >= kArMax) return 0;
  const std::int32_t i = ++a.narel;
  ++a.archanges;
  a.larconvex(i) = convex;
  a.jarlayer(i) = layer;
  a.jarkind(i) = kind;
  a.jarside(i) = side;
  for (int k = 1; k <= 4; ++k) {
    a.arcorner(k, i) = corners[k - 1];
    a.arsidelen(k, i) = AbsF(corners[k % 4] - corners[k - 1]);
  }
  a.arsigma(i) = v.sigma;
  a.arres(i) = v.res;
  a.arres2(i) = v.res2;
  a.arswhead(i) = v.swhead;
  a.arhead(i) = v.head;
  a.arhead2(i) = v.head2;
  a.arthick(i) = v.thick;
  a.arporo(i) = v.poro;
  a.arlabel(i) = label;
  switch (kind) {
    case kArGiven: a.jarptrg(layer, side)(++a.narg(layer, side)) = i; break;
    case kArResistance: a.jarptrr(layer, side)(++a.narr(layer, side)) = i; break;
    case kArMultiResistance: a.jarptrmr(layer, side)(++a.narmr(layer, side)) = i; break;
    default: a.jarptrl(side)(++a.narl(side)) = i; break;
  }
  if (kind != kArGiven) CpCheckReset();
  return i;
}

// [SECTION] Draw and records
namespace {

// Calls fn(kind, element) for the elements of the layer whose drawing switches are on: kinds 1..4,
// top before bottom; leaky ones of the separating layer above (top) and below (bottom).
template <class Fn>
void ForDrawn(std::int32_t layer, Fn&& fn) {
  const ArelDataData& a = ArelData;
  if (layer < 1 || layer > kMaxLayers) return;
  for (std::int32_t kind = 1; kind <= 4; ++kind) {
    for (std::int32_t side = 1; side <= 2; ++side) {
      if (!IsTrue(a.ardraw((kind - 1) * 2 + side))) continue;
      if (kind == kArLeaky) {
        const std::int32_t b = side == 1 ? layer - 1 : layer;
        if (b <= 0 || b >= kMaxLayers) continue;
        for (std::int32_t j = 1; j <= a.narl(b); ++j) fn(kind, a.jarptrl(b)(j));
        continue;
      }
      const auto& list = kind == kArGiven ? a.jarptrg(layer, side)
                         : kind == kArResistance ? a.jarptrr(layer, side)
                                                 : a.jarptrmr(layer, side);
      const std::int32_t n = kind == kArGiven ? a.narg(layer, side)
                             : kind == kArResistance ? a.narr(layer, side)
                                                     : a.narmr(layer, side);
      for (std::int32_t j = 1; j <= n; ++j) fn(kind, list(j));
    }
  }
}

}  // namespace

void ArDraw(std::int32_t layer) {
  ForDrawn(layer, [](std::int32_t, std::int32_t i) {
    PlotPen(ArelData.arcorner(1, i), 0);
    for (int k = 2; k <= 4; ++k) PlotPen(ArelData.arcorner(k, i), 1);
    PlotPen(ArelData.arcorner(1, i), 1);
  });
}

void ArWriteLayout(std::int32_t layer, std::int32_t unit) {
  ForDrawn(layer, [unit](std::int32_t kind, std::int32_t i) {
    WriteUnitRecord(unit, arel_msg::kLayoutHeader[kind - 1]);
    for (int k = 0; k <= 4; ++k) {
      const Cf z = ArelData.arcorner(k % 4 + 1, i);
      WriteUnitRecord(unit, PositionXY(z));
    }
  });
}

void ArelLayout(std::int32_t unit, std::int32_t& status, std::int32_t activeLayer) {
  ForDrawn(activeLayer, [unit, &status](std::int32_t, std::int32_t i) {
    RecPenPoint(0, ArelData.arcorner(1, i), unit, status);
    for (int k = 2; k <= 4; ++k) RecPenPoint(1, ArelData.arcorner(k, i), unit, status);
    RecPenPoint(1, ArelData.arcorner(1, i), unit, status);
  });
}

// [SECTION] Front-end accessors
std::int32_t ArMaxElements() { return kArMax; }

namespace {

std::int32_t SumOf(const Table2<std::int32_t, kMaxLayers, 2>& counts) {
  std::int32_t n = 0;
  for (std::int32_t l = 1; l <= kMaxLayers; ++l) n += counts(l, 1) + counts(l, 2);
  return n;
}

// A point of the front end (map coordinates) as held (relative to the model origin), and back.
Cf ModelPointOf(const double* p) { return Narrow(ToModel({p[0], p[1]})); }
void PutMapPoint(double* p, const Cf& slot) {
  const std::complex<double> at = MapPlaceOf(slot);
  p[0] = at.real();
  p[1] = at.imag();
}

}  // namespace

std::int32_t ArCountGiven() { return SumOf(ArelData.narg); }
std::int32_t ArCountRes() { return SumOf(ArelData.narr); }
std::int32_t ArCountMRes() { return SumOf(ArelData.narmr); }
std::int32_t ArCountLeak() {
  std::int32_t n = 0;
  for (std::int32_t b = 1; b <= kArBoundaries; ++b) n += ArelData.narl(b);
  return n;
}

// Pure geometry on the caller's points: the corners are taken in the frame the model holds them in
// (its origin, or the one the first corner would fix), so the centre is the one the engine forms
// from the stored corners; it goes back in the caller's coordinates. Nothing is fixed.
Lf ArQuadCentre(const double* z1, const double* z2, const double* z3, const double* z4, double* centre) {
  const std::complex<double> frame = OriginFor({z1[0], z1[1]});
  const auto local = [frame](const double* p) {
    return Narrow(std::complex<double>(p[0] - frame.real(), p[1] - frame.imag()));
  };
  Cf c[4] = {local(z1), local(z2), local(z3), local(z4)};
  ArOrderCorners(c[0], c[1], c[2], c[3]);
  const bool convex = IsTrue(ArIsConvex(c[0], c[1], c[2], c[3]));
  const Cf mid = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  const bool inside = IsTrue(PointInVertexList(mid, 4, c));
  if (!convex && !inside) return kFalse;
  centre[0] = frame.real() + static_cast<double>(mid.real());
  centre[1] = frame.imag() + static_cast<double>(mid.imag());
  return kTrue;
}

void ArAddElement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t boundary,
                  const double* controlPoint, const double* z1, const double* z2, const double* z3,
                  const double* z4, double porosity, double thickness, double resistance, double resistance2,
                  double switchHead, double head, double head2, double strength, const std::int32_t* label) {
  if (ArelData.narel >= kArMax) {
    Say(3, arel_msg::kTooMany);
    return;
  }
  const bool leaky = kind == kArLeaky;
  const bool indexOk = kind >= 1 && kind <= 4 && layer >= 1 && layer <= kMaxLayers &&
                       (leaky ? boundary >= 1 && boundary <= kArBoundaries : side >= 1 && side <= 2);
  if (!indexOk) {
    Say(3, arel_msg::kIllegalEntry);
    return;
  }
  char text[kLabelLength];
  for (int k = 0; k < kLabelLength; ++k) text[k] = static_cast<char>(label[k] & 0xff);
  bool found = false;
  Label packed;
  std::int32_t packed4[4];
  PackLabel(std::string_view(text, kLabelLength), found, packed, packed4);
  const std::complex<double> typed[4] = {ToModel({z1[0], z1[1]}), ToModel({z2[0], z2[1]}), ToModel({z3[0], z3[1]}),
                                          ToModel({z4[0], z4[1]})};
  const Cf held[4] = {Narrow(typed[0]), Narrow(typed[1]), Narrow(typed[2]), Narrow(typed[3])};
  int order[4];
  ArCornerOrder(held, order);
  Cf c[4] = {held[order[0]], held[order[1]], held[order[2]], held[order[3]]};
  const Lf convex = ArIsConvex(c[0], c[1], c[2], c[3]);
  ArValues v;
  switch (kind) {
    case kArGiven: v.sigma = Narrow(strength); break;
    case kArResistance:
      v.res = Narrow(resistance);
      v.head = v.head2 = Narrow(head);
      v.thick = Narrow(thickness);
      break;
    case kArMultiResistance:
      v.res = Narrow(resistance);
      v.res2 = Narrow(resistance2);
      v.swhead = Narrow(switchHead);
      v.head = Narrow(head);
      v.head2 = Narrow(head2);
      v.thick = Narrow(thickness);
      break;
    default:
      v.res = Narrow(resistance);
      v.poro = Narrow(porosity);
      break;
  }
  const std::int32_t i = ArAppend(kind, layer, leaky ? boundary : side, convex, c, v, packed);
  if (i > 0) {
    for (int k = 1; k <= 4; ++k) KeepTypedPlace(ArelData.arcorner(k, i), typed[order[k - 1]]);
    ArelData.arzcp(i) = ModelPointOf(controlPoint);
  }
}

void ArGetElement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& boundary, std::int32_t& n,
                  double* controlPoint, double* z1, double* z2, double* z3, double* z4, double& porosity,
                  double& thickness, double& resistance, double& resistance2, double& switchHead, double& head,
                  double& head2, double& strength, std::int32_t* label, std::int32_t& labelLength) {
  const ArelDataData& a = ArelData;
  if (kind < 1 || kind > 4 || n < 1) return;
  std::int32_t m = n;
  std::int32_t i = 0;
  if (kind == kArLeaky) {
    for (std::int32_t b = 1; b <= kArBoundaries && i == 0; ++b) {
      if (m <= a.narl(b)) i = a.jarptrl(b)(m);
      else m -= a.narl(b);
    }
  } else {
    for (std::int32_t l = 1; l <= kMaxLayers && i == 0; ++l) {
      for (std::int32_t s = 1; s <= 2 && i == 0; ++s) {
        const std::int32_t count = kind == kArGiven ? a.narg(l, s) : kind == kArResistance ? a.narr(l, s) : a.narmr(l, s);
        if (m > count) {
          m -= count;
          continue;
        }
        i = kind == kArGiven ? a.jarptrg(l, s)(m) : kind == kArResistance ? a.jarptrr(l, s)(m) : a.jarptrmr(l, s)(m);
      }
    }
  }
  if (i == 0) return;
  n = m;
  layer = a.jarlayer(i);
  if (kind == kArLeaky) boundary = a.jarside(i);
  else top = a.jarside(i) == 1 ? 1 : 0;
  PutMapPoint(controlPoint, a.arzcp(i));
  PutMapPoint(z1, a.arcorner(1, i));
  PutMapPoint(z2, a.arcorner(2, i));
  PutMapPoint(z3, a.arcorner(3, i));
  PutMapPoint(z4, a.arcorner(4, i));
  switch (kind) {
    case kArGiven: strength = a.arsigma(i); break;
    case kArResistance:
      resistance = a.arres(i);
      head = a.arhead(i);
      thickness = a.arthick(i);
      break;
    case kArMultiResistance:
      resistance = a.arres(i);
      resistance2 = a.arres2(i);
      switchHead = a.arswhead(i);
      head = a.arhead(i);
      head2 = a.arhead2(i);
      thickness = a.arthick(i);
      break;
    default:
      resistance = a.arres(i);
      porosity = a.arporo(i);
      break;
  }
  for (int k = 0; k < kLabelLength; ++k) label[k] = static_cast<unsigned char>(a.arlabel(i).c[k]);
  labelLength = kLabelLength;
}

}  // namespace engine
