// Free ends of walls: straight and curved walls of one and of four segments in uniform flow,
// impermeable and leaky, solved through the normal solve and compared with an independent
// reference of the same geometry: a double-precision collocation whose potential jump along the
// wall's parameter q (-1..1, each segment an equal part) is sqrt(1 - q^2) sum a_n U_n(q), the
// square-root behaviour at both free ends, with the wall a streamline (impermeable) or its normal
// flux the jump over c k (leaky, in integrated form). The reference itself is pinned to the closed
// forms of a flat plate across the flow and of a circular arc (circle theorem under Joukowski's
// map). Heads and discharges half a metre from the walls, ends included, and the condition at every
// control point measured from the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/state.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace curvilinearequations_ends_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;
constexpr double kPi = std::numbers::pi;

// k = 10, H = 10 (T = 100); uniform flow Q0 = 1 along x; head 100 at (-200, 30).
constexpr double kT = 100.0, kK = 10.0, kHeadRef = 100.0;
const Cd kRef(-200.0, 30.0), kQ(1.0, 0.0);
const Lines kField = {"aqui", "perm 10", "thic 10", "base 0", "retu", "give", "unif 1 0",
                      "retu", "refe", "-200 30 100", "retu"};

// [SECTION] Geometry: segments as the engine's elements define them
// A segment from z1 to z2 whose tangents at the ends meet at the anchor; straight when G = 0. Its
// curve is where Z + G (Z^2 - 1) is real, Z = (2z - z1 - z2)/(z2 - z1).
struct Segment {
  Cd z1, z2, anchor;
  bool straight;
  Cd G() const {
    if (straight) return 0.0;
    const Cd Za = (2.0 * anchor - z1 - z2) / (z2 - z1);
    const double a = Za.imag() / (Za.real() + 1.0), b = -Za.imag() / (Za.real() - 1.0);
    return {(a - b) * 0.5 / (a + b), a * b / (a + b)};
  }
  // The point at parameter t (-1..1) of the curve and dz/dt.
  Cd At(double t, Cd& dzdt) const {
    const Cd g = G(), h = 0.5 * (z2 - z1);
    Cd Z = t;
    if (g != 0.0) {
      const Cd r = std::sqrt(1.0 + 4.0 * g * (t + g));
      const Cd a = (-1.0 + r) / (2.0 * g), b = (-1.0 - r) / (2.0 * g);
      Z = std::abs(a - t) <= std::abs(b - t) ? a : b;
    }
    dzdt = h / (1.0 + 2.0 * g * Z);
    return 0.5 * (z1 + z2) + h * Z;
  }
};

using Curve = std::function<Cd(double q, Cd& dzdq)>;

// The wall's parameter q: segment k takes the k-th of n equal parts.
Curve Chain(const std::vector<Segment>& segments) {
  return [segments](double q, Cd& dzdq) {
    const int n = static_cast<int>(segments.size());
    const int k = std::clamp(static_cast<int>(std::floor((q + 1.0) * 0.5 * n)), 0, n - 1);
    Cd dzdt;
    const Cd z = segments[static_cast<std::size_t>(k)].At(n * (q + 1.0) - (2 * k + 1), dzdt);
    dzdq = static_cast<double>(n) * dzdt;
    return z;
  };
}

// [SECTION] Reference collocation
// Omega = -conj(Q) z + (1/(2 pi i)) integral of mu dz'/(z' - z): mu = Phi left - Phi right of the
// direction of increasing q. With q = cos(theta), mu = sum a_n sin((n + 1) theta).
class Reference {
 public:
  // g = 1/(c k) of a leaky wall, 0 for an impermeable one.
  Reference(const Curve& curve, double g, std::size_t terms = 64) : n_(terms) {
    for (std::size_t j = 0; j < kNodes; ++j) {
      Node p;
      p.theta = kPi * (j + 0.5) / kNodes;
      p.q = std::cos(p.theta);
      p.z = curve(p.q, p.dz);
      p.weight = kPi / kNodes * std::sin(p.theta);
      for (std::size_t k = 0; k < n_; ++k) p.sines.push_back(std::sin((k + 1) * p.theta));
      nodes_.push_back(p);
    }
    // Collocation at m points: sum a_n (Psi_n(z_i) + g M_n(z_i)) - C = -Psi_uniform(z_i), M_n the
    // integral of mu_n ds from q = -1 (the right-normal flux -dPsi/ds is g mu); Psi_n on the wall
    // from the principal value, its pole taken out and integrated in closed form.
    const std::size_t m = n_ + 1;
    std::vector<std::vector<double>> A(m, std::vector<double>(m + 1));
    std::vector<Cd> sums(n_);
    std::vector<double> flux(n_), si(n_);
    for (std::size_t i = 0; i < m; ++i) {
      const double ti = kPi * (i + 0.5) / m, qi = std::cos(ti);
      Cd dzi;
      const Cd zi = curve(qi, dzi);
      const double lg = std::log((1.0 - qi) / (1.0 + qi));
      for (std::size_t k = 0; k < n_; ++k) {
        si[k] = std::sin((k + 1) * ti);
        sums[k] = si[k] * lg;
      }
      for (const Node& p : nodes_) {
        const Cd kernel = p.weight * p.dz / (p.z - zi);
        const double pole = p.weight / (p.q - qi);
        for (std::size_t k = 0; k < n_; ++k) sums[k] += p.sines[k] * kernel - si[k] * pole;
      }
      std::fill(flux.begin(), flux.end(), 0.0);
      if (g != 0.0) {  // midpoint rule on theta in [ti, pi]
        constexpr int kSteps = 1500;
        const double h = (kPi - ti) / kSteps;
        for (int s = 0; s < kSteps; ++s) {
          const double t = ti + (s + 0.5) * h;
          Cd dz;
          curve(std::cos(t), dz);
          const double f = std::abs(dz) * std::sin(t) * h;
          for (std::size_t k = 0; k < n_; ++k) flux[k] += std::sin((k + 1) * t) * f;
        }
      }
      std::vector<double>& row = A[i];
      for (std::size_t k = 0; k < n_; ++k) row[k] = -sums[k].real() / (2.0 * kPi) + g * flux[k];
      row[n_] = -1.0;
      row[m] = -(-std::conj(kQ) * zi).imag();
    }
    // Gaussian elimination with partial pivoting.
    for (std::size_t c = 0; c < m; ++c) {
      std::size_t p = c;
      for (std::size_t r = c + 1; r < m; ++r) {
        if (std::abs(A[r][c]) > std::abs(A[p][c])) p = r;
      }
      std::swap(A[c], A[p]);
      for (std::size_t r = c + 1; r < m; ++r) {
        const double f = A[r][c] / A[c][c];
        for (std::size_t k = c; k <= m; ++k) A[r][k] -= f * A[c][k];
      }
    }
    a_.assign(m, 0.0);
    for (std::size_t r = m; r-- > 0;) {
      double v = A[r][m];
      for (std::size_t k = r + 1; k < m; ++k) v -= A[r][k] * a_[k];
      a_[r] = v / A[r][r];
    }
    for (Node& p : nodes_) {
      p.mu = 0.0;
      for (std::size_t k = 0; k < n_; ++k) p.mu += a_[k] * p.sines[k];
    }
  }

  // Omega (without a constant) and W off the wall.
  Cd Omega(const Cd& z) const {
    Cd sum = 0.0;
    for (const Node& p : nodes_) sum += p.mu * p.weight * p.dz / (p.z - z);
    return -std::conj(kQ) * z + sum / Cd(0.0, 2.0 * kPi);
  }
  Cd W(const Cd& z) const {
    Cd sum = 0.0;
    for (const Node& p : nodes_) sum += p.mu * p.weight * p.dz / ((p.z - z) * (p.z - z));
    return std::conj(kQ) - sum / Cd(0.0, 2.0 * kPi);
  }
  double Head(const Cd& z) const { return kHeadRef + (Omega(z).real() - Omega(kRef).real()) / kT; }

 private:
  static constexpr std::size_t kNodes = 6000;
  struct Node {
    double theta, q, weight, mu = 0.0;
    Cd z, dz;
    std::vector<double> sines;  // sin((n + 1) theta), n = 0..terms - 1
  };
  std::size_t n_;
  std::vector<Node> nodes_;
  std::vector<double> a_;
};

// [SECTION] Closed forms for the reference
TEST(WallEndsReference, FlatPlateAndCircularArcClosedForms) {
  // Flat plate across the flow from -10i to 10i: Omega = -Q0 z sqrt(1 + a^2/z^2).
  const Segment plate{Cd(0, -10), Cd(0, 10), Cd(0, 0), true};
  const Reference flat(Chain({plate}), 0.0);
  auto plateOmega = [](const Cd& z) { return -z * std::sqrt(1.0 + 100.0 / (z * z)); };
  // Circular arc from -10i to 10i through -10 m (m = tan 15 degrees): z = 10 i (s + 1/s)/2 maps
  // the circle |s - i m| = sqrt(1 + m^2) onto it; the circle theorem gives the flow.
  const double m = std::tan(kPi / 12.0), R2 = 1.0 + m * m;
  const double R = 20.0, d = std::sqrt(R * R - 100.0);
  const Curve arc = [&](double q, Cd& dz) {
    const double phi = kPi + q * kPi / 6.0;  // 150 to 210 degrees about (d, 0)
    dz = Cd(0, 1) * R * std::exp(Cd(0, phi)) * (kPi / 6.0);
    return Cd(d, 0) + R * std::exp(Cd(0, phi));
  };
  const Reference round(arc, 0.0);
  auto arcOmega = [&](const Cd& z) {
    const Cd zn = z / Cd(0, 10), r = std::sqrt(zn * zn - 1.0), c = std::conj(kQ) * Cd(0, 1);
    Cd s = zn + r;
    if (std::abs(s - Cd(0, m)) < std::sqrt(R2)) s = zn - r;
    const Cd sp = s - Cd(0, m);
    return 10.0 * (-c * sp / 2.0 - std::conj(c) * R2 / (2.0 * sp));
  };
  auto head = [](const std::function<Cd(const Cd&)>& omega, const Cd& z) {
    return kHeadRef + (omega(z).real() - omega(kRef).real()) / kT;
  };
  for (const Cd z : {Cd(0.5, 0), Cd(-0.5, 9.9), Cd(0.5, -9.5), Cd(0, 10.5), Cd(3, -12), Cd(-20, 5), Cd(0.3, 2)}) {
    EXPECT_NEAR(flat.Head(z), head(plateOmega, z), 1e-7) << z;
  }
  for (const Cd z : {Cd(0.5, 0), Cd(-3.2, 0), Cd(-0.5, 9.5), Cd(0.5, -9.9), Cd(0, 10.5), Cd(5, -12), Cd(-20, 5)}) {
    EXPECT_NEAR(round.Head(z), head(arcOmega, z), 1e-7) << z;
    const Cd w = round.W(z), h = 1e-6;
    const Cd we = -(arcOmega(z + h) - arcOmega(z - h)) / (2.0 * h);
    EXPECT_NEAR(std::abs(w - we), 0.0, 1e-5) << z;
  }
}

// [SECTION] Walls through the engine
std::string Pair(Cd z) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f %.10f", z.real(), z.imag());
  return buf;
}

// STRING lines of an open geometry string WALL of the segments.
Lines StringLines(const std::vector<Segment>& segments) {
  Lines out = {"string", "open", "inpu WALL"};
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const Segment& s = segments[k];
    out.push_back("cu");
    if (k == 0) out.push_back(Pair(s.z1));
    out.push_back(Pair(s.straight ? 0.5 * (s.z1 + s.z2) : s.anchor));
    out.push_back(Pair(s.z2));
  }
  out.insert(out.end(), {"r", "retu"});
  return out;
}

// A straight wall across the flow from -10i to 10i, and an arc of 60 degrees of the circle of
// radius 20 about (17.32, 0) between the same points, in n segments (anchors where the circle's
// tangents meet).
std::vector<Segment> StraightWall(int n) {
  std::vector<Segment> out;
  for (int k = 0; k < n; ++k) {
    out.push_back({Cd(0, -10 + 20.0 * k / n), Cd(0, -10 + 20.0 * (k + 1) / n), Cd(0, 0), true});
  }
  return out;
}
std::vector<Segment> CurvedWall(int n) {
  const double R = 20.0, d = std::sqrt(R * R - 100.0), step = (kPi / 3.0) / n;
  std::vector<Segment> out;
  for (int k = 0; k < n; ++k) {
    const double a = 7.0 * kPi / 6.0 - k * step, b = a - step;  // 210 down to 150 degrees: -10i to 10i
    const Cd c(d, 0);
    out.push_back({c + R * std::exp(Cd(0, a)), c + R * std::exp(Cd(0, b)),
                   c + R / std::cos(step / 2.0) * std::exp(Cd(0, 0.5 * (a + b))), false});
  }
  return out;
}

struct WallCase {
  std::string name;
  std::vector<Segment> segments;
  bool leaky;
};

std::vector<WallCase> Cases() {
  std::vector<WallCase> out;
  for (const bool leaky : {false, true}) {
    const std::string kind = leaky ? "leaky " : "";
    for (const int n : {1, 4}) {
      const std::string segments = n == 1 ? " wall, one segment" : " wall, four segments";
      out.push_back({kind + "straight" + segments, StraightWall(n), leaky});
      out.push_back({kind + "curved" + segments, CurvedWall(n), leaky});
    }
  }
  return out;
}

constexpr double kResistance = 5.0;  // leaky walls: c = 5, so g = 1/(c k) = 0.02

void SolveWall(const WallCase& c) {
  CuReset();
  StringReset();
  Lines lines = kField;
  const Lines geometry = StringLines(c.segments);
  lines.insert(lines.end(), geometry.begin(), geometry.end());
  const Cd a = c.segments.front().z1;
  lines.insert(lines.end(), {"cure", "dof 8", "stri WALL"});
  if (c.leaky) {
    lines.insert(lines.end(), {"leak", "boun", Pair(a) + " 5 1 0.2", "ret"});
  } else {
    lines.insert(lines.end(), {"impe", "boun", Pair(a) + " 1", "ret"});
  }
  lines.insert(lines.end(), {"retu", "solv", "stop"});
  testing_support::RunScript(lines);
}

// Points half a metre off the wall on both sides, from next to its ends to its middle, and half a
// metre beyond each end along the wall.
std::vector<Cd> NearPoints(const Curve& curve) {
  std::vector<Cd> out;
  for (const double q : {-0.999, -0.99, -0.95, -0.8, -0.5, 0.0, 0.5, 0.8, 0.95, 0.99, 0.999}) {
    Cd dz;
    const Cd z = curve(q, dz), n = Cd(0, 1) * dz / std::abs(dz);
    out.push_back(z + 0.5 * n);
    out.push_back(z - 0.5 * n);
  }
  for (const double q : {-1.0, 1.0}) {
    Cd dz;
    const Cd z = curve(q, dz), t = dz / std::abs(dz);
    out.push_back(z + q * 0.5 * t);
  }
  return out;
}

TEST(WallEndsReference, HeadsAndDischargesNearTheWallsAgreeWithTheReference) {
  for (const WallCase& c : Cases()) {
    const Curve curve = Chain(c.segments);
    const Reference ref(curve, c.leaky ? 1.0 / (kResistance * kK) : 0.0);
    SolveWall(c);
    ASSERT_EQ(CuGetNumStrings(), 1) << c.name;
    ASSERT_GT(SolPassCount(), 0) << c.name;
    for (const Cd z : NearPoints(curve)) {
      Cd w;
      DischargeAtD(w, 1, z);
      EXPECT_NEAR(HeadAtD(1, z), ref.Head(z), 5e-5) << c.name << " at " << z;
      EXPECT_NEAR(std::abs(w - ref.W(z)), 0.0, 2e-3) << c.name << " at " << z;
    }
  }
}

// The condition at every control point, from the field a hundred-thousandth of a metre to either
// side: a wall passes its normal flux on, which is 0 (impermeable) or the jump of the potential over
// c k (leaky), within 1 % of the regional flow.
TEST(WallEndsReference, EveryControlPointMeetsItsCondition) {
  for (const WallCase& c : Cases()) {
    SolveWall(c);
    ASSERT_GT(SolPassCount(), 0) << c.name;
    const std::int32_t first = CuGetFirstCp(1), last = first + CuGetNumCp(1) - 1;
    ASSERT_GT(last, first) << c.name;
    for (std::int32_t cp = first; cp <= last; ++cp) {
      Cd z, t;
      CuGetCpPosition(z, cp);
      CuTangent(t, z, CuGetCpElement(cp));
      const Cd left = z + 1e-5 * Cd(0, 1) * t, right = z - 1e-5 * Cd(0, 1) * t;
      Cd wl, wr;
      DischargeAtD(wl, 1, left);
      DischargeAtD(wr, 1, right);
      const double qLeft = (t * wl).imag(), qRight = (t * wr).imag();
      EXPECT_NEAR(qLeft, qRight, 1e-3) << c.name << " at " << z;
      double expected = 0.0;
      if (c.leaky) expected = (CfPotentialD(1, left).real() - CfPotentialD(1, right).real()) / (kResistance * kK);
      EXPECT_NEAR(qLeft, expected, 0.01 * std::abs(kQ)) << c.name << " at " << z;
    }
  }
}

// Cracks along the flow (the walls above turned a quarter turn clockwise), their ends tips of each
// kind: the condition Qt + (Psi left - Psi right) k/Tc = 0 at every control point, measured from the
// field on both sides, within 1.5 % of the regional flow (the control point next to the free end of
// a string's last tip, straight or curved, misses by 1.2 to 1.3 %, the others by 0.7 % at most; a
// one-segment crack by 0.25 %); the tangential discharge passes on.
TEST(WallEndsReference, CracksMeetTheirConditionAtEveryControlPoint) {
  constexpr double kTc = 50.0;
  for (const bool curved : {false, true}) {
    for (const int n : {1, 4}) {
      std::vector<Segment> segments = curved ? CurvedWall(n) : StraightWall(n);
      for (Segment& g : segments) {
        g.z1 *= Cd(0, -1);
        g.z2 *= Cd(0, -1);
        g.anchor *= Cd(0, -1);
      }
      const std::string name = std::string(curved ? "curved" : "straight") + " crack of " + std::to_string(n);
      CuReset();
      StringReset();
      Lines lines = kField;
      const Lines geometry = StringLines(segments);
      lines.insert(lines.end(), geometry.begin(), geometry.end());
      lines.insert(lines.end(), {"cure", "dof 8", "stri WALL", "crac", "boun", Pair(segments.front().z1) + " 50 1 0.3",
                                 "ret", "retu", "solv", "stop"});
      testing_support::RunScript(lines);
      ASSERT_GT(SolPassCount(), 0) << name;
      const std::int32_t first = CuGetFirstCp(1), last = first + CuGetNumCp(1) - 1;
      ASSERT_GT(last, first) << name;
      for (std::int32_t cp = first; cp <= last; ++cp) {
        Cd z, t;
        CuGetCpPosition(z, cp);
        CuTangent(t, z, CuGetCpElement(cp));
        const Cd left = z + 1e-5 * Cd(0, 1) * t, right = z - 1e-5 * Cd(0, 1) * t;
        Cd wl, wr;
        DischargeAtD(wl, 1, left);
        DischargeAtD(wr, 1, right);
        const double qtLeft = (t * wl).real(), qtRight = (t * wr).real();
        EXPECT_NEAR(qtLeft, qtRight, 1e-3) << name << " at " << z;
        const double jump = CfPotentialD(1, left).imag() - CfPotentialD(1, right).imag();
        EXPECT_NEAR(qtLeft + jump * kK / kTc, 0.0, 0.015 * std::abs(kQ)) << name << " at " << z;
      }
    }
  }
}

}  // namespace curvilinearequations_ends_test
}  // namespace engine
