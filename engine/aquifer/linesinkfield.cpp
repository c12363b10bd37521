// Line sinks: the unit-strength kernels, the layer and box sums of the superposition, and the box
// lists and far-field series of the superblocks.
//
// Index:
//   [SECTION] Single-precision complex steps
//   [SECTION] Field functions
//   [SECTION] Real parts
//   [SECTION] Box lists and series
#include "engine/aquifer/linesink.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "engine/numerics/complexseries.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/numerics/reallog.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/model/superblock.hpp"

namespace engine {


// [SECTION] Single-precision complex steps
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

inline Cf ScaleF(float s, Cf a) { return Cf(s * a.real(), s * a.imag()); }
// Quotient of two single complexes in double (conjugate product over the squared modulus), rounded.
inline Cf DivD(Cf num, Cf den) {
  const double dx = den.real();
  const double dy = den.imag();
  const double q = dx * dx + dy * dy;
  const double nx = num.real();
  const double ny = num.imag();
  return Cf(static_cast<float>((nx * dx + ny * dy) / q), static_cast<float>((ny * dx - nx * dy) / q));
}
// Numerator 2z - z1 - z2 of the local coordinate, single.
inline Cf LocalNumerator(Cf z, Cf z1, Cf z2) {
  return Cf(2.0f * z.real() - z1.real() - z2.real(), 2.0f * z.imag() - z1.imag() - z2.imag());
}

constexpr float kEndLimit = 1e-4f;    // |Z +- 1| at or below: the end product is dropped
constexpr float kShiftLimit = 1e-5f;  // distance to the start point below which z is moved
constexpr float kShift = 1e-5f;

// (f) [(Z+1)log(Z+1) - 2 + 2 log((z2-z1)/2) - (Z-1)log(Z-1)] for a factor f already formed.
Cf PotentialTerm(float f, Cf z, Cf z1, Cf z2) {
  Cf Z;
  ZLocal(Z, z, z1, z2);
  const Cf zp(Z.real() + 1.0f, Z.imag());
  const Cf zm(Z.real() - 1.0f, Z.imag());
  const Cf P = AbsD(zp) > static_cast<double>(kEndLimit) ? MulF(zp, std::log(zp)) : Cf(0.0f, 0.0f);
  const Cf M = AbsD(zm) > static_cast<double>(kEndLimit) ? MulF(zm, std::log(zm)) : Cf(0.0f, 0.0f);
  const Cf half = z2 - z1;
  const Cf G = std::log(Cf(half.real() * 0.5f, half.imag() * 0.5f));
  Cf t(P.real() - 2.0f, P.imag());
  t = Cf(t.real() + 2.0f * G.real(), t.imag() + 2.0f * G.imag());
  t = Cf(t.real() - M.real(), t.imag() - M.imag());
  return ScaleF(f, t);
}

// Moves z by 1e-5 in x while it lies closer than 1e-5 to z1, at most twice.
inline void ShiftOffStart(Cf& z, Cf z1) {
  for (int k = 0; k < 2; ++k) {
    const float dist = static_cast<float>(AbsD(z - z1));
    if (!(dist < kShiftLimit)) return;
    z = Cf(z.real() + kShift, z.imag());
  }
}

// Discharge of line sink z1..z2 with strength s at z (z moved off the start point first).
Cf DischargeTerm(float s, Cf& z, Cf z1, Cf z2) {
  ShiftOffStart(z, z1);
  // No strength, no discharge: also where z rounds onto an end point and the logarithm is infinite.
  if (s == 0.0f) return Cf(0.0f, 0.0f);
  const Cf d = z2 - z1;
  const Cf r = DivD(Cf(1.0f, 0.0f), d);
  const Cf Z = MulF(LocalNumerator(z, z1, z2), r);
  const float f = static_cast<float>(static_cast<double>(kLsInvTwoPi) * AbsD(d));
  const Cf scale = ScaleF(s * f, r);
  const Cf lm = std::log(Cf(Z.real() - 1.0f, Z.imag()));
  const Cf lp = std::log(Cf(Z.real() + 1.0f, Z.imag()));
  return MulF(scale, lm - lp);
}

// Potential of line sink i with its strength.
inline Cf PotentialOf(std::int32_t i, Cf z) {
  const LinesinkArraysData& a = LinesinkArrays;
  const Cf z1 = a.lsStart(i);
  const Cf z2 = a.lsEnd(i);
  const double len = AbsD(z2 - z1);
  const float f = static_cast<float>(static_cast<double>(a.lsStrength(i)) *
                                     (static_cast<double>(kLsInvTwoPi) * 0.5 * len));
  return PotentialTerm(f, z, z1, z2);
}

inline bool LayerInRange(std::int32_t layer) { return layer >= 1 && layer <= kMaxLayers; }

}  // namespace

// [SECTION] Field functions
void LsInfluence(Cf& omega, Cf z, Cf z1, Cf z2) {
  const float f = static_cast<float>(static_cast<double>(kLsInvTwoPi) * 0.5 * AbsD(z2 - z1));
  omega = PotentialTerm(f, z, z1, z2);
}

void LsInfluenceDis(Cf& w, Cf& z, Cf z1, Cf z2) { w = DischargeTerm(1.0f, z, z1, z2); }

namespace {

Cf PotentialOfKind(std::int32_t kind, std::int32_t layer, Cf z) {
  const LinesinkArraysData& a = LinesinkArrays;
  Cf sum(0.0f, 0.0f);
  const std::int32_t n = a.lsKindCount(kind, layer);
  const auto& list = a.lsKindList(kind, layer);
  for (std::int32_t j = 1; j <= n; ++j) sum += PotentialOf(list(j), z);
  return sum;
}

Cf DischargeOfKind(std::int32_t kind, std::int32_t layer, Cf& z) {
  const LinesinkArraysData& a = LinesinkArrays;
  Cf sum(0.0f, 0.0f);
  const std::int32_t n = a.lsKindCount(kind, layer);
  const auto& list = a.lsKindList(kind, layer);
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t i = list(j);
    sum += DischargeTerm(a.lsStrength(i), z, a.lsStart(i), a.lsEnd(i));
  }
  return sum;
}

// The line sinks of a layer listed for a box: entries first..last of the box's (or the outer) list.
struct BoxRange {
  const std::int32_t* list = nullptr;  // 1-based view: list[k] for k = first..last
  std::int32_t first = 1;
  std::int32_t last = 0;
};

BoxRange BoxEntries(std::int32_t box, std::int32_t layer) {
  LinesinkArraysData& a = LinesinkArrays;
  BoxRange r;
  if (box < 1 || box > kLsMaxBoxes + 1 || !LayerInRange(layer)) return r;
  const std::int32_t n = a.lsBoxEntries(layer, box);
  if (n < 1) return r;
  std::int32_t offset = 0;
  for (std::int32_t l = 1; l < layer; ++l) offset += a.lsBoxEntries(l, box);
  if (offset + n > a.lsBoxTotal(box)) return r;
  if (box == SbBoxCount() + 1) {
    r.list = a.lsOuterList.at(1) - 1;
  } else {
    if (box > kLsMaxBoxes) return r;
    r.list = a.lsBoxList.data + (box - 1) * kLsBoxNear - 1;
    if (offset + n > kLsBoxNear) return BoxRange{};
  }
  r.first = offset + 1;
  r.last = offset + n;
  return r;
}

}  // namespace

void LsPotentialGiven(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  omega = PotentialOfKind(kLsGiven, layer, z);
}

void LsPotential(Cf& omega, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  omega += PotentialOfKind(kLsHead, layer, z);
  omega += PotentialOfKind(kLsResistance, layer, z);
  omega += PotentialOfKind(kLsMultiResistance, layer, z);
}

void LsPotentialBox(Cf& omega, std::int32_t box, std::int32_t layer, Cf z) {
  omega = Cf(0.0f, 0.0f);
  const BoxRange r = BoxEntries(box, layer);
  for (std::int32_t k = r.first; k <= r.last; ++k) omega += PotentialOf(r.list[k], z);
}

void LsDischargeGiven(Cf& w, std::int32_t layer, Cf& z) {
  w = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  w = DischargeOfKind(kLsGiven, layer, z);
}

void LsDischarge(Cf& w, std::int32_t layer, Cf& z) {
  w = Cf(0.0f, 0.0f);
  if (!LayerInRange(layer)) return;
  w += DischargeOfKind(kLsHead, layer, z);
  w += DischargeOfKind(kLsResistance, layer, z);
  w += DischargeOfKind(kLsMultiResistance, layer, z);
}

void LsDischargeBox(Cf& w, std::int32_t box, std::int32_t layer, Cf& z) {
  w = Cf(0.0f, 0.0f);
  const BoxRange r = BoxEntries(box, layer);
  const LinesinkArraysData& a = LinesinkArrays;
  for (std::int32_t k = r.first; k <= r.last; ++k) {
    const std::int32_t i = r.list[k];
    w += DischargeTerm(a.lsStrength(i), z, a.lsStart(i), a.lsEnd(i));
  }
}

// [SECTION] Real parts
namespace {

// The line sinks of one kind in one layer, in list order.
struct LinesinkTerms {
  std::vector<float> x1, y1, x2, y2;  // end points
  std::vector<double> dx, dy, d2;     // z2 - z1 widened, and its squared modulus
  std::vector<float> f;               // strength x (1/(2 pi)) x |z2 - z1| / 2, rounded to single
  std::vector<float> g2;              // 2 Re log((z2 - z1)/2)

  void Clear() {
    for (auto* v : {&x1, &y1, &x2, &y2, &f, &g2}) v->clear();
    for (auto* v : {&dx, &dy, &d2}) v->clear();
  }
  void Add(std::int32_t i) {
    const LinesinkArraysData& a = LinesinkArrays;
    const Cf z1 = a.lsStart(i);
    const Cf z2 = a.lsEnd(i);
    const Cf d = z2 - z1;
    const double len = AbsD(d);
    x1.push_back(z1.real());
    y1.push_back(z1.imag());
    x2.push_back(z2.real());
    y2.push_back(z2.imag());
    dx.push_back(d.real());
    dy.push_back(d.imag());
    d2.push_back(static_cast<double>(d.real()) * d.real() + static_cast<double>(d.imag()) * d.imag());
    f.push_back(static_cast<float>(static_cast<double>(a.lsStrength(i)) *
                                   (static_cast<double>(kLsInvTwoPi) * 0.5 * len)));
    g2.push_back(2.0f * std::log(Cf(d.real() * 0.5f, d.imag() * 0.5f)).real());
  }
};

struct LinesinkFieldCacheData {
  std::uint64_t generation = 0;  // 0: empty
  std::int32_t count = -1;       // lsCount when filled
  LinesinkTerms terms[kLsKinds][kMaxLayers];
};
// Evaluation cache, thread_local: each thread evaluating the field fills its own on its first
// real-part evaluation after a change of the model generation or of the line-sink count.
thread_local LinesinkFieldCacheData LinesinkFieldCache;

const LinesinkFieldCacheData& FreshLinesinkCache() {
  LinesinkFieldCacheData& c = LinesinkFieldCache;
  const LinesinkArraysData& a = LinesinkArrays;
  if (c.generation == ModelGeneration() && c.count == a.lsCount) return c;
  for (std::int32_t kind = 1; kind <= kLsKinds; ++kind) {
    for (std::int32_t layer = 1; layer <= kMaxLayers; ++layer) {
      LinesinkTerms& t = c.terms[kind - 1][layer - 1];
      t.Clear();
      const auto& list = a.lsKindList(kind, layer);
      for (std::int32_t j = 1; j <= a.lsKindCount(kind, layer); ++j) t.Add(list(j));
    }
  }
  c.generation = ModelGeneration();
  c.count = a.lsCount;
  return c;
}

// Re[(W) log W] for an end term W = x + iy, 0 where |W| <= 1e-4 (as the complex kernel).
inline float EndTermReal(float x, float y) {
  const double r = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
  if (!(r > static_cast<double>(kEndLimit))) return 0.0f;
  return x * LogAbsF(x, y) - y * std::atan2(y, x);
}

// Real part of the bracket (Z+1)log(Z+1) - 2 + 2 log((z2-z1)/2) - (Z-1)log(Z-1) at 2z = (zx2, zy2).
inline float BracketReal(float zx2, float zy2, float x1, float y1, float x2, float y2, double dx, double dy,
                         double d2, float g2) {
  // Local coordinate Z = (2z - z1 - z2)/(z2 - z1): numerator single, quotient in double, rounded.
  const double nx = (zx2 - x1) - x2;
  const double ny = (zy2 - y1) - y2;
  const float X = static_cast<float>((nx * dx + ny * dy) / d2);
  const float Y = static_cast<float>((ny * dx - nx * dy) / d2);
  const float P = EndTermReal(X + 1.0f, Y);
  const float M = EndTermReal(X - 1.0f, Y);
  float s = P - 2.0f;
  s = s + g2;
  s = s - M;
  return s;
}

// Real part of the single-precision sum of the kind's potentials, from 0.
float KindReal(const LinesinkTerms& t, Cf z) {
  float sum = 0.0f;
  const std::size_t n = t.x1.size();
  const float zx2 = 2.0f * z.real();
  const float zy2 = 2.0f * z.imag();
  for (std::size_t i = 0; i < n; ++i) {
    const float s = BracketReal(zx2, zy2, t.x1[i], t.y1[i], t.x2[i], t.y2[i], t.dx[i], t.dy[i], t.d2[i], t.g2[i]);
    sum += t.f[i] * s;
  }
  return sum;
}

}  // namespace

LsUnitTerms LsUnitTermsOf(Cf z1, Cf z2) {
  const Cf d = z2 - z1;
  LsUnitTerms t;
  t.x1 = z1.real();
  t.y1 = z1.imag();
  t.x2 = z2.real();
  t.y2 = z2.imag();
  t.dx = d.real();
  t.dy = d.imag();
  t.d2 = static_cast<double>(d.real()) * d.real() + static_cast<double>(d.imag()) * d.imag();
  t.f = static_cast<float>(static_cast<double>(kLsInvTwoPi) * 0.5 * AbsD(d));
  t.g2 = 2.0f * std::log(Cf(d.real() * 0.5f, d.imag() * 0.5f)).real();
  return t;
}

float LsInfluenceReal(const LsUnitTerms& t, Cf z) {
  return t.f * BracketReal(2.0f * z.real(), 2.0f * z.imag(), t.x1, t.y1, t.x2, t.y2, t.dx, t.dy, t.d2, t.g2);
}

float LsPotentialGivenReal(std::int32_t layer, Cf z) {
  if (!LayerInRange(layer)) return 0.0f;
  return KindReal(FreshLinesinkCache().terms[kLsGiven - 1][layer - 1], z);
}

float LsPotentialReal(std::int32_t layer, Cf z) {
  if (!LayerInRange(layer)) return 0.0f;
  const LinesinkFieldCacheData& c = FreshLinesinkCache();
  float phi = 0.0f;
  phi += KindReal(c.terms[kLsHead - 1][layer - 1], z);
  phi += KindReal(c.terms[kLsResistance - 1][layer - 1], z);
  phi += KindReal(c.terms[kLsMultiResistance - 1][layer - 1], z);
  return phi;
}

// [SECTION] Box lists and series
namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

inline Cd Recip(Cd a) {
  const double q = a.real() * a.real() + a.imag() * a.imag();
  return Cd(a.real() / q, -a.imag() / q);
}

}  // namespace

void LsSeriesCoefficients(Cf z1, Cf z2, Cf zc, float rb, float ro, bool outer, std::int32_t n, Cd* w) {
  if (n < 1) return;
  const Cd d = Widen(z2) - Widen(z1);
  const Cf ds = z2 - z1;
  const double len = std::sqrt(static_cast<double>(ds.real()) * ds.real() + static_cast<double>(ds.imag()) * ds.imag());
  const double invTwoPi = kLsInvTwoPi;
  const Cd A = (len * invTwoPi) * Recip(d);  // L / (2 pi d)
  if (outer) {
    const double Ro = ro;
    const Cd a1 = (Widen(z1) - Widen(zc)) / Ro;
    const Cd a2 = (Widen(z2) - Widen(zc)) / Ro;
    w[0] = d * A;
    if (n < 2) return;
    w[1] = d * A - len * invTwoPi;
    Cd p1 = a1;
    Cd p2 = a2;
    for (std::int32_t k = 1; k + 1 < n; ++k) {
      p1 *= a1;
      p2 *= a2;
      const Cd diff = p1 - p2;
      w[k + 1] = (diff / static_cast<double>(k) - diff / static_cast<double>(k + 1)) * (Ro * A);
    }
    return;
  }
  Cf w0;
  LsInfluence(w0, zc, z1, z2);
  w[0] = Widen(w0);
  if (n < 2) return;
  const double Rb = rb;
  const Cd e1 = Widen(z1) - Widen(zc);
  const Cd e2 = Widen(z2) - Widen(zc);
  w[1] = -Rb * A * std::log(e2 / e1);
  Cd q1(1.0, 0.0);  // p1^(k-1), built by repeated division
  Cd q2(1.0, 0.0);
  double rbk = Rb;  // Rb^k
  for (std::int32_t k = 2; k < n; ++k) {
    q1 /= e1;
    q2 /= e2;
    rbk *= Rb;
    w[k] = -rbk * A * (q1 - q2) / static_cast<double>((k - 1) * k);
  }
}

void LsBoxes(std::int32_t layer, std::int32_t box, Cf zc, float rb, float ro, std::int32_t n, Cd* work, Cd* series,
             Lf& failed) {
  LinesinkArraysData& a = LinesinkArrays;
  if (layer < 1 || layer > kMaxLayers || box < 1 || box > kLsMaxBoxes + 1) return;
  // A box's lists are rebuilt from layer 1 on: no layer keeps entries of an earlier forming.
  if (layer == 1) {
    a.lsBoxTotal(box) = 0;
    for (std::int32_t l = 1; l <= kMaxLayers; ++l) a.lsBoxEntries(l, box) = 0;
  }
  a.lsBoxEntries(layer, box) = 0;
  if (a.lsCount <= 0) return;
  const std::int32_t nb = SbBoxCount();
  const bool outerList = box == nb + 1;  // near line sinks go to the outer list
  const bool laurent = box > nb;          // far line sinks enter the outer expansion
  for (std::int32_t i = 1; i <= a.lsCount; ++i) {
    if (a.lsLayer(i) != layer) continue;
    const bool far = IsTrue(LfSbFarLine(box, a.lsStart(i), a.lsEnd(i), a.lsBoxFactor, a.lsLength(i)));
    if (!far) {
      const std::int32_t total = a.lsBoxTotal(box) + 1;
      if (outerList) {
        a.lsOuterList(total) = i;
      } else if (total > kLsBoxNear || box > kLsMaxBoxes) {
        // The counts stay at the entries actually listed, so that no box sum reads past the list.
        MessageLines(1).set(std::string(linesink_msg::kBoxFull1) + FmtI(box, 4) + linesink_msg::kBoxFull2 +
                            linesink_msg::kBoxFull3 + FmtI(kLsBoxNear, 4) + linesink_msg::kBoxFull4);
        TermIo(3, 1);
        failed = kTrue;
        return;
      } else {
        a.lsBoxList(total, box) = i;
      }
      a.lsBoxTotal(box) = total;
      a.lsBoxEntries(layer, box) += 1;
      continue;
    }
    if (n > 0) {
      LsSeriesCoefficients(a.lsStart(i), a.lsEnd(i), zc, rb, ro, laurent, n, work);
      if (laurent) {
        SbOuterSource(layer, a.lsStart(i));
        SbOuterSource(layer, a.lsEnd(i));
      }
      const double s = a.lsStrength(i);
      for (std::int32_t k = 0; k < n; ++k) series[k] += s * work[k];
    }
  }
}

}  // namespace engine
