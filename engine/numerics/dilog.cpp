// Dilogarithm and segment kernels (see dilog.hpp).
#include "engine/numerics/dilog.hpp"

#include <cmath>

namespace engine {

namespace {
// The 1/m^2 table is a constant: filled before any model is entered or read.
SeriesScratchData FilledSeriesScratch() {
  SeriesScratchData s;
  s.dilog(0) = 0.0;
  for (int m = 1; m < kDilogTableSize; ++m) {
    const double r = 1.0 / m;
    s.dilog(m) = r * r;
  }
  return s;
}
}  // namespace

SeriesScratchData SeriesScratch = FilledSeriesScratch();

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kLogSeriesTerms = 20;

// |w| in extended precision.
long double ExtAbs(const Complex& w) {
  const long double x = w.real();
  const long double y = w.imag();
  return std::sqrt(x * x + y * y);
}

// Li2 with the sign of the inversion branch's i pi chosen by the caller's rule.
void DilogBranch(Complex& L, const Complex& z, int f, bool upper) {
  const long double tiny = static_cast<long double>(kDilogTiny);
  if (ExtAbs(z) < tiny) {
    L = Complex(0.0, 0.0);  // Li2(0)
    return;
  }
  const Complex oneMinusZ = Complex(1.0, 0.0) - z;
  Complex S;
  if (ExtAbs(oneMinusZ) < tiny) {
    DilogSeries(S, oneMinusZ, f);
    L = Complex(kPiSquaredOver6, 0.0) - S;
  } else if (ExtAbs(z) <= 1.0L) {
    DilogSeries(L, z, f);
  } else {
    const Complex s(0.0, upper ? kPi : -kPi);
    const Complex lz = PLog(z);
    DilogSeries(S, Complex(1.0, 0.0) / z, f);
    L = Complex(kPiSquaredOver3, 0.0) - S + CMul(lz, s - lz / 2.0);
  }
}

Complex TwoPiILog(const Complex& t) { return CMul(Complex(0.0, kDilogTwoPi), PLog(t)); }

// Step 1 of the segment kernels: both end points, the first one's flag seen by the second.
void SegmentEnds(Complex& S1, Complex& S2, const Complex& z, const Complex& zc, double x1, double x2,
                 int f, Lf& flag, double tolI) {
  DilogEnd(S1, z, x1, zc, f, flag, tolI);
  DilogEnd(S2, z, x2, zc, f, flag, tolI);
}

Complex HalfSquare(const Complex& c) { return CMul(c, c) / 2.0; }

}  // namespace

void DilogInit() { SeriesScratch = FilledSeriesScratch(); }

int DilogTermCount(const Complex& w, int f) {
  const double w2 = w.real() * w.real() + w.imag() * w.imag();
  const double w4 = w2 * w2;
  const double extra = (w4 * w4) * f;
  // The table bounds the series; the callers' factors keep within it.
  if (!(extra < static_cast<double>(kDilogTableSize - 10))) return kDilogTableSize;
  return static_cast<int>(extra) + 10;
}

void DilogSeries(Complex& S, const Complex& w, int f) {
  HornerZD(S, DilogTermCount(w, f), SeriesScratch.dilog.begin(), w);
}

void Dilog(Complex& L, const Complex& z, int f) { DilogBranch(L, z, f, z.imag() >= 0.0); }

// Only the cut z > 1 is taken from below: a real z < -1 (no cut there) keeps the +i pi that
// matches the principal logarithm of z, so that the value is Li2(z) and not a value of another
// sheet.
void DilogBelow(Complex& L, const Complex& z, int f) {
  DilogBranch(L, z, f, z.imag() > 0.0 || (z.imag() == 0.0 && z.real() < 0.0));
}

void DilogEnd(Complex& L, const Complex& z, double x, const Complex& zc, int f, Lf& flag, double tolI) {
  const Complex t = (z - zc) / (x - zc);
  if (x > 0.0)
    Dilog(L, t, f);
  else
    DilogBelow(L, t, f);
  double y = z.imag();
  if (std::abs(y) < tolI && IsTrue(flag)) y = 0.0;
  if (y == 0.0) flag = kTrue;
  const double s = t.imag();
  if (zc.imag() < 0.0) {
    if (y >= 0.0 && s >= 0.0) L = L - TwoPiILog(t);
  } else if (x <= 0.0) {
    if (y < 0.0 && s < 0.0) L = L + TwoPiILog(t);
  } else {
    if (y <= 0.0 && s <= 0.0) L = L + TwoPiILog(t);
  }
}

void DilogSegment(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                  const Complex& A, const Complex& B, const Complex& C, const Complex& D, double tolR,
                  int f, Lf& flag, double tolI) {
  Complex S1, S2;
  SegmentEnds(S1, S2, z, zc, x1, x2, f, flag, tolI);
  const Complex d1 = z - x1;
  const Complex d2 = z - x2;
  Complex l1 = -HalfSquare(C);
  Complex l2 = -HalfSquare(D);
  if (std::abs(d1) < tolR) {
    l2 = CMul(B, PLog(d2)) - HalfSquare(D);
  } else if (std::abs(d2) < tolR) {
    l1 = CMul(A, PLog(d1)) - HalfSquare(C);
  } else {
    l1 = CMul(A, PLog(d1)) - HalfSquare(C);
    l2 = CMul(B, PLog(d2)) - HalfSquare(D);
  }
  G = -(l1 - S1 + S2 - l2);
}

void DilogSegmentOnAxis1(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                         const Complex& A, const Complex& B, const Complex& C, const Complex& D, int f,
                         Lf& flag, double tolI, double r, double phi) {
  Complex S1, S2;
  SegmentEnds(S1, S2, z, zc, x1, x2, f, flag, tolI);
  const Complex l1 = CMul(A, Complex(std::log(r), phi / 2.0)) - HalfSquare(C);
  const Complex l2 = CMul(B, Complex(std::log(std::abs(z - x2)), kDilogPiSingle)) - HalfSquare(D);
  G = -(l1 - S1 + S2 - l2);
}

void DilogSegmentOnAxis2(Complex& G, const Complex& z, const Complex& zc, double x1, double x2,
                         const Complex& A, const Complex& B, const Complex& C, const Complex& D, int f,
                         Lf& flag, double tolI, double r, double phi) {
  Complex S1, S2;
  SegmentEnds(S1, S2, z, zc, x1, x2, f, flag, tolI);
  const Complex l1 = A * std::log(std::abs(z - x1)) - HalfSquare(C);
  const Complex l2 = CMul(B, Complex(std::log(r), kDilogPiSingle - phi / 2.0)) - HalfSquare(D);
  G = -(l1 - S1 + S2 - l2);
}

void DilogSegmentDis(Complex& W, const Complex& z, const Complex& zc, double x1, double x2,
                     const Complex& A, const Complex& B) {
  const Complex dz = z - zc;
  Complex H;
  if (std::abs(dz) >= 0.01) {
    H = (PLog((z - x1) / (z - x2)) - A + B) / dz;
  } else {
    Complex G1, G2;
    LogRatioSeries(G1, z, x1, zc);
    LogRatioSeries(G2, z, x2, zc);
    H = -G1 + G2;
  }
  W = -(A / (z - x1) - B / (z - x2) + H);
}

void LogRatioSeries(Complex& G, const Complex& z, double x, const Complex& zc) {
  Table1<double, kLogSeriesTerms> c;
  for (int k = 1; k <= kLogSeriesTerms; ++k) c(k) = 1.0 / k;
  const Complex t = (z - zc) / (x - zc);
  Complex s;
  HornerZD(s, kLogSeriesTerms, c.data, t);
  G = s / (x - zc);
}

}  // namespace engine
