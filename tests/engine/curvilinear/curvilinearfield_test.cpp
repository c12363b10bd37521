// Field of curvilinear strings against independent numbers: discharge against minus the gradient
// of the potential, near and far forms where they meet, straight elements against the closed form
// of a linear strength, continuity across the chord and the prescribed jump across the element,
// the strength functions against the jump they produce, the box branch against the direct one.
// Kernel values at the nodes, tips and cuts; memos that follow a reshaped element.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/polynomial.hpp"
#include "host/host.hpp"
#include "tests/engine/curvilinear/support.hpp"

namespace curvilinearfield_test {

using namespace engine;
using Cd = std::complex<double>;

constexpr double kPi = std::numbers::pi;

class CuField : public cu_testing::CurvilinearTest {};

// One element of a string under construction.
enum class Kind { kStraight, kCurved, kTip };
struct Segment {
  Kind kind;
  Cd anchor = 0.0;  // curved: where the end tangents meet
  std::int32_t order = 0;
};

struct StringSpec {
  std::int32_t type = kCuHead;
  bool open = true;
  std::vector<Cd> nodes;  // a closed string repeats its first node last
  std::vector<Segment> segments;
  double totalDischarge = 0.0;
  std::int32_t layer = 1;
};

// Builds the string as the string set-up does (nodes, neighbours, geometry, order tables), gives
// every node and coefficient a strength, and forms its totals. Returns its number.
std::int32_t Build(const StringSpec& spec, double scale = 1.0) {
  cu_testing::StringShape shape;
  shape.layer = spec.layer;
  shape.type = spec.type;
  shape.nodes = static_cast<std::int32_t>(spec.nodes.size());
  shape.open = spec.open;
  shape.real = 0;
  shape.complex = 0;
  shape.bc = 0;
  shape.cp = 0;
  const std::int32_t s = cu_testing::AppendString(shape);
  const std::int32_t first = CuGetFirstElement(s);
  const std::int32_t elements = shape.nodes - 1;
  const std::int32_t last = first + elements - 1;
  CuPutStrengthType(s, 1, ToLf(spec.type == kCuLeaky || spec.type == kCuImpermeable));
  CuPutStrengthType(s, 2, ToLf(spec.type >= kCuDischargeDrain));
  for (std::int32_t i = 0; i < shape.nodes; ++i) {
    const std::int32_t n = first + i;
    CuPutNode(n, spec.nodes[i]);
    CuPutEltPrev(n, i == 0 ? (spec.open ? 0 : last) : n - 1);
    CuPutEltNext(n, i == shape.nodes - 1 ? (spec.open ? 0 : first) : n);
  }
  for (std::int32_t i = 0; i < elements; ++i) {
    const std::int32_t e = first + i;
    const Segment& seg = spec.segments[i];
    CuPutEltString(e, s);
    std::int32_t order = seg.order;
    if (seg.kind == Kind::kTip) {
      CuPutStraight(e, kTrue);
      CuTipGeometry(e);
      EXPECT_TRUE(IsTrue(CuSetOrderTip(e, order)));
    } else {
      CuPutStraight(e, ToLf(seg.kind == Kind::kStraight));
      CuPutAnchor(e, seg.anchor);
      EXPECT_TRUE(IsTrue(CuElementGeometry(e)));
      EXPECT_TRUE(IsTrue(CuSetOrder(e, order)));
    }
    for (std::int32_t k = 1; k <= order; ++k) CuPutCoef(k, e, scale * 0.3 / k * (k % 2 == 0 ? -1.0 : 1.0));
  }
  CuPutQElement(s, IsTrue(CuGetTip(first)) && elements > 1 ? first + 1 : first);
  for (std::int32_t i = 0; i < shape.nodes; ++i) {
    // The closing node of a closed string is its first node.
    const std::int32_t j = !spec.open && i == shape.nodes - 1 ? 0 : i;
    CuPutStrength(1, first + i, scale * (1.0 + 0.5 * j));
    CuPutStrength(2, first + i, scale * (0.2 - 0.15 * j));
  }
  CuPutTotalDischarge(s, spec.totalDischarge);
  CuFarField(s);
  return s;
}

Cd PotentialAt(const Cd& z, std::int32_t layer = 1) {
  Cd a, b;
  CuPotentialGiven(a, layer, z);
  CuPotential(b, layer, z);
  return a + b;
}
Cd DischargeAt(const Cd& z, std::int32_t layer = 1) {
  Cd a, b;
  CuDischargeGiven(a, layer, z);
  CuDischarge(b, layer, z);
  return a + b;
}

// The strings of the tables below, each alone in layer 1.
struct Model {
  const char* name;
  StringSpec spec;
};
std::vector<Model> Models() {
  std::vector<Model> m;
  m.push_back({"straight head string with total discharge",
               {kCuHead, true, {{0, 0}, {4, 1}, {7, 0}}, {{Kind::kStraight}, {Kind::kStraight, 0.0, 2}}, 1.7}});
  m.push_back({"curved elements bulging both ways",
               {kCuResistance,
                true,
                {{0, 0}, {4, 0}, {7, 3}},
                {{Kind::kCurved, {2, 1.2}, 2}, {Kind::kCurved, {6.5, 1.0}, 3}},
                -0.8}});
  m.push_back({"tips at both ends",
               {kCuLeftDischarge,
                true,
                {{0, 0}, {2, 1}, {5, 1.5}, {7, 0.5}},
                {{Kind::kTip, 0.0, 1}, {Kind::kCurved, {3.5, 2.2}, 1}, {Kind::kTip, 0.0, 2}},
                0.6}});
  m.push_back({"closed impermeable doublet string",
               {kCuImpermeable,
                false,
                {{0, 0}, {5, 0}, {3, 4}, {0, 0}},
                {{Kind::kStraight, 0.0, 1}, {Kind::kCurved, {5, 3}, 2}, {Kind::kStraight}}}});
  m.push_back({"one-element tip crack", {kCuCrack, true, {{1, 1}, {4, 3}}, {{Kind::kTip, 0.0, 1}}}});
  m.push_back({"given-discharge string", {kCuGiven, true, {{0, 0}, {3, -1}, {6, 0}}, {{Kind::kStraight, 0.0, 1}, {Kind::kCurved, {4.5, -1.5}}}, 2.0}});
  return m;
}

// Points around a string: on both sides near each element, near every node, just off the free
// ends of tips, and far away.
std::vector<Cd> PointsAround(std::int32_t s) {
  std::vector<Cd> points;
  const std::int32_t first = CuGetFirstElement(s);
  for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
    Cd z1, z2, t;
    CuGetNode(z1, e);
    CuGetNode(z2, e + 1);
    const double L = std::abs(z2 - z1);
    for (double u : {-0.6, 0.1, 0.7}) {
      Cd p, par = u;
      if (IsTrue(CuGetTip(e))) {
        p = z1 + (z2 - z1) * (0.5 * (u + 1.0));
        t = (z2 - z1) / L;
      } else {
        CuPointAt(p, par, e);
        CuTangent(t, p, e);
      }
      const Cd left = Cd(0.0, 1.0) * t;
      for (double d : {0.02, 0.3}) {
        points.push_back(p + d * L * left);
        points.push_back(p - d * L * left);
      }
    }
    for (double a : {0.4, 2.2, 4.0}) points.push_back(z1 + 0.01 * L * std::polar(1.0, a));
    points.push_back(z2 + 0.005 * L * std::polar(1.0, 1.0));
  }
  points.push_back({-30.0, 12.0});
  points.push_back({45.0, -20.0});
  points.push_back({3.0, 9.0});
  return points;
}

double Scale(const Cd& a) { return 1.0 + std::abs(a); }

// W = -dOmega/dz, by central differences of the potential along x and along y, at points near and
// far, both sides, near the nodes and tips, for every kind of string.
TEST_F(CuField, DischargeIsMinusTheGradientOfThePotential) {
  for (const Model& model : Models()) {
    CuReset();
    const std::int32_t s = Build(model.spec);
    for (const Cd& z : PointsAround(s)) {
      const double h = 1e-5;
      const Cd dx = (PotentialAt(z + h) - PotentialAt(z - h)) / (2.0 * h);
      const Cd dy = (PotentialAt(z + Cd(0, h)) - PotentialAt(z - Cd(0, h))) / (2.0 * h);
      const Cd w = DischargeAt(z);
      const double tol = 2e-6 * Scale(w);
      EXPECT_NEAR(w.real(), -dx.real(), tol) << model.name << " at " << z;
      EXPECT_NEAR(w.imag(), -dx.imag(), tol) << model.name << " at " << z;
      // The same derivative along y: dOmega/dz = -i dOmega/dy.
      const Cd fromY = Cd(0.0, 1.0) * dy;
      EXPECT_NEAR(w.real(), fromY.real(), tol) << model.name << " at " << z;
      EXPECT_NEAR(w.imag(), fromY.imag(), tol) << model.name << " at " << z;
    }
  }
}

// Each element's near form (|Z| <= 1.3, |2 chi - 1| <= 3.5) and far expansion agree on the circle
// where they meet, within the expansion's truncation.
TEST_F(CuField, NearAndFarFormsAgreeWhereTheyMeet) {
  for (const Model& model : Models()) {
    CuReset();
    const std::int32_t s = Build(model.spec);
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      Cd z1, z2;
      CuGetNode(z1, e);
      CuGetNode(z2, e + 1);
      const bool tip = IsTrue(CuGetTip(e));
      Cd zt = z1, zj = z2;
      if (tip && CuGetEltPrev(e) != 0) std::swap(zt, zj);
      for (double phi = 0.1; phi < 2.0 * kPi; phi += 0.7) {
        Cd nearOmega, nearW;
        for (double f : {1.0, 1.0 + 1e-9}) {
          Cd z;
          if (tip) {
            const Cd chi = 0.5 * (1.0 + kCuTipFarRadius * f * std::polar(1.0, phi));
            z = zt + chi * (zj - zt);
          } else {
            ZGlobal(z, kCuFarRadius * f * std::polar(1.0, phi), z1, z2);
          }
          Cd omega, w;
          if (tip) {
            CuTipPotential(omega, z, e);
            CuTipDischarge(w, z, e);
          } else {
            CuElementPotential(omega, z, e);
            CuElementDischarge(w, z, e);
          }
          if (f == 1.0) {
            nearOmega = omega;
            nearW = w;
          } else {
            const double tolOmega = (tip ? 2e-3 : 2e-4) * Scale(nearOmega);
            EXPECT_NEAR(omega.real(), nearOmega.real(), tolOmega) << model.name << " element " << e << " phi " << phi;
            EXPECT_NEAR(omega.imag(), nearOmega.imag(), tolOmega) << model.name << " element " << e << " phi " << phi;
            const double tolW = (tip ? 5e-3 : 1e-3) * Scale(nearW);
            EXPECT_NEAR(w.real(), nearW.real(), tolW) << model.name << " element " << e << " phi " << phi;
            EXPECT_NEAR(w.imag(), nearW.imag(), tolW) << model.name << " element " << e << " phi " << phi;
          }
        }
      }
    }
  }
}

// A straight element whose strength is linear along it (order 0: value A - B and A + B at the
// nodes, slope 2B/L at both) against the closed form (1/(2 pi)) (2B + (A + B Z) ln((Z - 1)/(Z + 1)))
// of a sink string, times -i for a doublet string; its discharge against a line source of density
// 2B/L with a point sink A + B at the end node and a point source A - B at the start node.
TEST_F(CuField, StraightOrderZeroElementEqualsTheClosedForm) {
  struct Case {
    std::int32_t type;
    Cd z1, z2;
  };
  const Case cases[] = {{kCuHead, {1, 2}, {5, 4}}, {kCuImpermeable, {1, 2}, {5, 4}}, {kCuCrack, {0, 0}, {-3, 0.5}}};
  const double A = 0.7, B = 0.4;
  for (const Case& c : cases) {
    CuReset();
    StringSpec spec{c.type, true, {c.z1, c.z2, c.z2 + Cd(3, 0)}, {{Kind::kStraight}, {Kind::kStraight}}};
    const std::int32_t s = Build(spec);
    const std::int32_t e = CuGetFirstElement(s);
    const double L = std::abs(c.z2 - c.z1);
    CuPutStrength(1, e, A - B);
    CuPutStrength(1, e + 1, A + B);
    CuPutStrength(2, e, 2.0 * B / L);
    CuPutStrength(2, e + 1, 2.0 * B / L);
    CuFarField(s);
    const bool doublet = c.type == kCuImpermeable;
    const double theta = std::arg(c.z2 - c.z1);
    for (const Cd& Z : {Cd(0.3, 0.2), Cd(-0.9, -0.05), Cd(1.1, 0.4), Cd(0.0, 1.29), Cd(2.5, 1.0), Cd(-6.0, -3.0)}) {
      Cd z;
      ZGlobal(z, Z, c.z1, c.z2);
      const Cd v = 2.0 * B + (A + B * Z) * std::log((Z - 1.0) / (Z + 1.0));
      const Cd expected = (doublet ? Cd(0, -1) : Cd(1, 0)) * v / (2.0 * kPi);
      Cd omega, w;
      CuElementPotential(omega, z, e);
      CuElementDischarge(w, z, e);
      const double tol = std::abs(Z) > 1.3 ? 1e-9 : 1e-12;
      EXPECT_NEAR(omega.real(), expected.real(), tol) << "type " << c.type << " Z " << Z;
      EXPECT_NEAR(omega.imag(), expected.imag(), tol) << "type " << c.type << " Z " << Z;
      if (!doublet) {
        const double sigma = 2.0 * B / L;
        const Cd source = sigma / (2.0 * kPi) * std::polar(1.0, -theta) * std::log((z - c.z1) / (z - c.z2));
        const Cd ends = -(A + B) / (2.0 * kPi * (z - c.z2)) + (A - B) / (2.0 * kPi * (z - c.z1));
        const Cd expectedW = source + ends;
        EXPECT_NEAR(w.real(), expectedW.real(), tol * 10) << "type " << c.type << " Z " << Z;
        EXPECT_NEAR(w.imag(), expectedW.imag(), tol * 10) << "type " << c.type << " Z " << Z;
      }
    }
  }
}

// Across an element the stream function (sink strings) or the potential (doublet strings) jumps by
// the strength J that the strength functions give there, left minus right, and the other part is
// continuous; between a curved element and its chord, and across the chord, both are continuous.
TEST_F(CuField, JumpAcrossTheElementAndContinuityAcrossTheChord) {
  for (const Model& model : Models()) {
    CuReset();
    const std::int32_t s = Build(model.spec);
    const bool doublet = IsTrue(CuGetStrengthType(s, 1));
    const std::int32_t first = CuGetFirstElement(s);
    for (std::int32_t e = first; e < first + CuGetNumElements(s); ++e) {
      Cd z1, z2;
      CuGetNode(z1, e);
      CuGetNode(z2, e + 1);
      const double L = std::abs(z2 - z1);
      for (double u : {-0.7, -0.2, 0.35, 0.8}) {
        Cd p, t, par = u;
        if (IsTrue(CuGetTip(e))) {
          p = z1 + (z2 - z1) * (0.5 * (u + 1.0));
          t = (z2 - z1) / L;
        } else {
          CuPointAt(p, par, e);
          CuTangent(t, p, e);
        }
        const Cd n = Cd(0.0, 1.0) * t * (1e-8 * L);
        const Cd jump = PotentialAt(p + n) - PotentialAt(p - n);
        // J of the element's unknowns at p.
        // J of the element's unknowns at p; a tip's free end carries its slope parameter only.
        const std::int32_t freeEnd = !IsTrue(CuGetTip(e)) ? 0 : CuGetEltPrev(e) == 0 ? e : e + 1;
        double J = 0.0;
        for (std::int32_t node : {e, e + 1}) {
          for (std::int32_t set = 1; set <= 2; ++set) {
            if (node == freeEnd && set == 1) continue;
            J += CuGetStrength(set, node) * CuNodeShape(p, e, node, set);
          }
        }
        for (std::int32_t k = 1; k <= CuGetOrder(e); ++k) J += CuGetCoef(k, e) * CuCoefShape(p, e, e, k);
        // The total discharge: the start-node value function of its element, and the cut of its
        // point sink, which runs back along the element before.
        const std::int32_t iq = CuGetQElement(s);
        const double Q = CuGetTotalDischarge(s);
        if (e == iq) J += Q * CuNodeShape(p, e, iq, 1);
        if (e == CuGetEltPrev(iq) && model.spec.open) J += Q;
        const double tol = 1e-6 * Scale(PotentialAt(p + n));
        if (doublet) {
          EXPECT_NEAR(jump.real(), J, tol) << model.name << " element " << e << " u " << u;
          EXPECT_NEAR(jump.imag(), 0.0, tol) << model.name << " element " << e << " u " << u;
        } else {
          EXPECT_NEAR(jump.imag(), J, tol) << model.name << " element " << e << " u " << u;
          EXPECT_NEAR(jump.real(), 0.0, tol) << model.name << " element " << e << " u " << u;
        }
      }
      // Across the chord of a curved element, away from the element itself.
      if (!IsTrue(CuGetStraight(e)) && !IsTrue(CuGetTip(e))) {
        for (double x : {-0.5, 0.0, 0.45}) {
          Cd a, b;
          ZGlobal(a, Cd(x, 1e-9), z1, z2);
          ZGlobal(b, Cd(x, -1e-9), z1, z2);
          const Cd diff = PotentialAt(a) - PotentialAt(b);
          EXPECT_NEAR(std::abs(diff), 0.0, 1e-6 * Scale(PotentialAt(a))) << model.name << " chord of " << e;
        }
      }
    }
  }
}

// The box branch adds every string once, a one-element tip string included.
TEST_F(CuField, BoxBranchEqualsTheDirectBranch) {
  CuReset();
  for (const Model& model : Models()) {
    StringSpec spec = model.spec;
    const Cd shift(0.0, 20.0 * CuGetNumStrings());
    for (Cd& z : spec.nodes) z += shift;
    for (Segment& g : spec.segments) g.anchor += shift;
    Build(spec);
  }
  for (const Cd& z : {Cd(2.0, 0.5), Cd(2.5, 21.7), Cd(-10, 50), Cd(3.3, 81.9), Cd(100, 3)}) {
    Cd box, wbox;
    CuPotentialBox(box, 7, 1, z);
    CuDischargeBox(wbox, 7, 1, z);
    const Cd direct = PotentialAt(z), wdirect = DischargeAt(z);
    EXPECT_NEAR(box.real(), direct.real(), 1e-12 * Scale(direct)) << z;
    EXPECT_NEAR(box.imag(), direct.imag(), 1e-12 * Scale(direct)) << z;
    EXPECT_NEAR(wbox.real(), wdirect.real(), 1e-12 * Scale(wdirect)) << z;
    EXPECT_NEAR(wbox.imag(), wdirect.imag(), 1e-12 * Scale(wdirect)) << z;
  }
}

// The known group holds the given-discharge strings and the given total discharges; the solved
// group the rest; other layers see nothing.
TEST_F(CuField, GroupsAndLayers) {
  CuReset();
  const Cd z(2.0, 3.0);
  Cd a, b;
  CuPotentialGiven(a, 1, z);
  CuDischarge(b, 1, z);
  EXPECT_EQ(a, Cd(0.0));
  EXPECT_EQ(b, Cd(0.0));
  StringSpec drain{kCuDischargeDrain, true, {{0, 0}, {4, 1}}, {{Kind::kStraight}}, 1.5};
  const std::int32_t s = Build(drain);
  Cd q;
  CuNodePotential(q, z, CuGetQElement(s), 1, kTrue);
  CuPotentialGiven(a, 1, z);
  EXPECT_NEAR(std::abs(a - 1.5 * q), 0.0, 1e-13);
  Cd elementOnly;
  CuElementPotential(elementOnly, z, CuGetFirstElement(s));
  CuPotential(b, 1, z);
  EXPECT_NEAR(std::abs(b - elementOnly), 0.0, 1e-13);
  CuPotential(b, 2, z);
  CuPotentialGiven(a, 2, z);
  EXPECT_EQ(a + b, Cd(0.0));
}

// The totals equal the sum of the unit node functions and unit coefficients they fold together.
TEST_F(CuField, TotalsEqualTheSumOfTheUnitFunctions) {
  for (const Model& model : Models()) {
    CuReset();
    const std::int32_t s = Build(model.spec);
    const std::int32_t first = CuGetFirstElement(s), elements = CuGetNumElements(s);
    for (const Cd& z : {Cd(2.1, -1.3), Cd(3.0, 0.8), Cd(30.0, 2.0)}) {
      Cd sum = 0.0, part;
      for (std::int32_t node = first; node <= first + elements; ++node) {
        if (!model.spec.open && node == first + elements) continue;
        const bool oneTip = elements == 1 && IsTrue(CuGetTip(first));
        const bool tipNode = (node == first && model.spec.open && IsTrue(CuGetTip(first))) ||
                             (!oneTip && node == first + elements && IsTrue(CuGetTip(first + elements - 1)));
        for (std::int32_t k = 1; k <= 2; ++k) {
          if (tipNode && k == 1) continue;
          if (oneTip) {
            // One tip: the tip node at its start, the joined node at its end.
            if (node == first) {
              PFTPBF(part, z, first, k);
            } else {
              PFTPBG(part, z, first, k);
            }
          } else {
            CuNodePotential(part, z, node, k, kFalse);
          }
          sum += CuGetStrength(k, node) * part;
        }
      }
      for (std::int32_t e = first; e < first + elements; ++e) {
        for (std::int32_t k = 1; k <= CuGetOrder(e); ++k) {
          CuCoefPotential(part, z, e, k);
          sum += CuGetCoef(k, e) * part;
        }
      }
      Cd totals = 0.0;
      for (std::int32_t e = first; e < first + elements; ++e) {
        IsTrue(CuGetTip(e)) ? CuTipPotential(part, z, e) : CuElementPotential(part, z, e);
        totals += part;
      }
      EXPECT_NEAR(totals.real(), sum.real(), 1e-11 * Scale(sum)) << model.name << " at " << z;
      EXPECT_NEAR(totals.imag(), sum.imag(), 1e-11 * Scale(sum)) << model.name << " at " << z;
    }
  }
}

// The point sink of the total discharge: W = -1/(2 pi (z - z0)) plus the start-node function
// outside its radius, 0 inside; its potential's cut runs back along the string.
TEST_F(CuField, TotalDischargeTerm) {
  CuReset();
  StringSpec spec{kCuHead, true, {{0, 0}, {2, 1}, {5, 1}}, {{Kind::kTip}, {Kind::kStraight}}, 1.0};
  const std::int32_t s = Build(spec);
  const std::int32_t iq = CuGetQElement(s);
  ASSERT_EQ(iq, CuGetFirstElement(s) + 1);
  const Cd z0(2, 1);
  const double rho = 1e-4 * (std::abs(Cd(2, 1)) + 3.0);
  Cd w, f;
  CuQDischarge(w, z0 + Cd(0.5 * rho, 0), iq, 1);
  EXPECT_EQ(w, Cd(0.0));
  const Cd z = z0 + Cd(2.0 * rho, 0.0);
  CuQDischarge(w, z, iq, 1);
  PWCUBF(f, z, iq, 1);
  EXPECT_NEAR(std::abs(w - (-1.0 / (2.0 * kPi * (z - z0)) + f)), 0.0, 1e-9 * std::abs(w));
  // Across the extension of the first element beyond z0 (away from the string) the stream function
  // of the sink is continuous; across the tip (the string behind z0) it jumps.
  Cd above, below;
  const Cd ahead = z0 + 0.5 * (z0 - Cd(0, 0)) / std::abs(z0);
  const Cd normal = Cd(0, 1e-9) * z0 / std::abs(z0);
  CuNodePotential(above, ahead + normal, iq, 1, kTrue);
  CuNodePotential(below, ahead - normal, iq, 1, kTrue);
  EXPECT_NEAR(std::abs(above - below), 0.0, 1e-6);
}

// Kernel values at the nodes, tips and cuts.
TEST_F(CuField, KernelValues) {
  CuReset();
  StringSpec spec{kCuHead, true, {{0, 0}, {2, 0}, {5, 2}, {6, 4}}, {{Kind::kTip}, {Kind::kCurved, {4.5, 0.5}}, {Kind::kTip}}};
  const std::int32_t s = Build(spec);
  const std::int32_t tip1 = CuGetFirstElement(s), curved = tip1 + 1, tip2 = tip1 + 2;
  Cd v;
  CuLambda(v, Cd(-1, 0), curved);
  EXPECT_NEAR(std::abs(v - Cd(-1, 0)), 0.0, 1e-15);
  CuLambda(v, Cd(1, 0), curved);
  EXPECT_NEAR(std::abs(v - Cd(1, 0)), 0.0, 1e-15);
  // Tip coordinates: 0 at the free end, 1 at the joined node, for a start and an end tip.
  CuChi(v, Cd(0, 0), tip1);
  EXPECT_NEAR(std::abs(v), 0.0, 1e-15);
  CuChi(v, Cd(2, 0), tip1);
  EXPECT_NEAR(std::abs(v - 1.0), 0.0, 1e-15);
  CuChi(v, Cd(6, 4), tip2);
  EXPECT_NEAR(std::abs(v), 0.0, 1e-15);
  CuChi(v, Cd(5, 2), tip2);
  EXPECT_NEAR(std::abs(v - 1.0), 0.0, 1e-15);
  // Square root just below the tip (principal) and further below (positive imaginary part).
  CuChiRoot(v, Cd(0.5, -0.00005), tip1);
  EXPECT_NEAR(v.real(), std::sqrt(0.5), 1e-4);
  CuChiRoot(v, Cd(0.5, -0.001), tip1);
  EXPECT_NEAR(v.real(), -std::sqrt(0.5), 1e-3);
  EXPECT_GT(v.imag(), 0.0);
  Lf a, b;
  CuLnChi(v, Cd(1, 0), tip1, a, b);
  EXPECT_TRUE(IsTrue(b));
  EXPECT_FALSE(IsTrue(a));
  EXPECT_NEAR(std::abs(v - (-0.5 * Cd(std::log(8.0), 0.0))), 0.0, 1e-15);
  CuDLnChi(v, Cd(1, 0), tip1, a, b);
  EXPECT_EQ(v, Cd(-0.25, 0.0));
  EXPECT_TRUE(IsTrue(b));
  CuDLnChi(v, Cd(0, 0), tip1, a, b);
  EXPECT_NEAR(v.real(), 1.0 / (0.01 * 0.9999), 1e-9);
  EXPECT_FALSE(IsTrue(b));
  // Logarithm on the tip's line at its free end: ln(-1) = i pi.
  CuLnChi(v, Cd(0, 0), tip1, a, b);
  EXPECT_NEAR(std::abs(v - Cd(0, kPi)), 0.0, 1e-15);
  // Derivative of the element logarithm: the tip before the start node.
  CuDLn(v, curved, Cd(-1, 0), a, b);
  EXPECT_TRUE(IsTrue(a));
  EXPECT_NEAR(v.real(), -0.5 - 0.25 / 2.0, 1e-15);
  CuDLn(v, curved, Cd(0, 0), a, b);
  EXPECT_EQ(v, Cd(-2.0, 0.0));
  // A straight element's tangent is its chord's, a curved element's turns with the curve.
  Cd t;
  CuTangent(t, Cd(1, 3), tip1);
  EXPECT_NEAR(std::abs(t - Cd(1, 0)), 0.0, 1e-15);
  // The logarithm on the chord of a straight element is taken from the left: +i pi.
  CuReset();
  StringSpec straight{kCuHead, true, {{0, 0}, {4, 0}, {6, 0}}, {{Kind::kStraight}, {Kind::kStraight}}};
  const std::int32_t s2 = Build(straight);
  Lf st, en;
  CuLnTerm(v, CuGetFirstElement(s2), Cd(0.25, -0.0), Cd(0.25, -0.0), st, en);
  EXPECT_NEAR(v.imag(), kPi, 1e-15);
}

// The memos follow the element: the same element number and point after the element was reshaped
// give the new element's values, also after a reset.
TEST_F(CuField, MemosFollowAReshapedElement) {
  CuReset();
  StringSpec spec{kCuHead, true, {{0, 0}, {4, 0}}, {{Kind::kStraight}}};
  std::int32_t s = Build(spec);
  const std::int32_t e = CuGetFirstElement(s);
  Cd before, after, lambda(-1, 0);
  Lf st, en;
  CuLnTerm(before, e, lambda, Cd(-1, 0), st, en);
  EXPECT_NEAR(before.real(), std::log(4.0), 1e-15);
  // A new model in the same slots.
  CuReset();
  spec.nodes = {{0, 0}, {9, 0}};
  s = Build(spec);
  CuLnTerm(after, e, lambda, Cd(-1, 0), st, en);
  EXPECT_NEAR(after.real(), std::log(9.0), 1e-15);
  // The element reshaped in place.
  CuPutNode(e + 1, Cd(2, 0));
  CuElementGeometry(e);
  CuLnTerm(after, e, lambda, Cd(-1, 0), st, en);
  EXPECT_NEAR(after.real(), std::log(2.0), 1e-15);
  // A tip's logarithm at its joined node follows its new length.
  CuReset();
  StringSpec tips{kCuHead, true, {{0, 0}, {4, 0}, {6, 0}}, {{Kind::kTip}, {Kind::kStraight}}};
  s = Build(tips);
  Lf a, b;
  CuLnChi(before, Cd(1, 0), e, a, b);
  CuPutNode(e + 1, Cd(1, 0));
  CuTipGeometry(e);
  CuLnChi(after, Cd(1, 0), e, a, b);
  EXPECT_NEAR(before.real(), -0.5 * std::log(16.0), 1e-15);
  EXPECT_NEAR(after.real(), -0.5 * std::log(4.0), 1e-15);
}

// A control point at the free end of a tip gives a finite coefficient discharge (the point is taken
// at chi = 1e-4, as the summed series take it).
TEST_F(CuField, CoefficientDischargeAtAFreeEndIsFinite) {
  CuReset();
  StringSpec spec{kCuLeftDischarge, true, {{0, 0}, {2, 0}, {5, 0}}, {{Kind::kTip, 0.0, 2}, {Kind::kStraight}}};
  const std::int32_t s = Build(spec);
  const std::int32_t tip = CuGetFirstElement(s);
  for (std::int32_t k = 1; k <= 2; ++k) {
    Cd w, nearby;
    CuCoefDischarge(w, Cd(0, 0), tip, k);
    EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag())) << k;
    CuCoefDischarge(nearby, Cd(2e-4, 0), tip, k);
    EXPECT_NEAR(std::abs(w - nearby), 0.0, 1e-12 + 1e-9 * std::abs(w)) << k;
  }
}

// The strength functions: shapes at the nodes, tips and beyond the element, and the rate of a
// node parameter against central differences of its shape along the element.
TEST_F(CuField, StrengthFunctions) {
  CuReset();
  StringSpec spec{kCuResistance,
                  true,
                  {{0, 0}, {2, 0}, {5, 1}, {7, 0}},
                  {{Kind::kTip, 0.0, 2}, {Kind::kCurved, {3.5, 1.8}, 2}, {Kind::kTip, 0.0, 1}}};
  const std::int32_t s = Build(spec);
  const std::int32_t t1 = CuGetFirstElement(s), c = t1 + 1, t2 = t1 + 2;
  // Value functions: 1 at their node, 0 at the other; slope functions 0 at both.
  EXPECT_NEAR(CuNodeShape(Cd(2, 0), c, c, 1), 1.0, 1e-12);
  EXPECT_NEAR(CuNodeShape(Cd(5, 1), c, c, 1), 0.0, 1e-12);
  EXPECT_NEAR(CuNodeShape(Cd(2, 0), c, c, 2), 0.0, 1e-12);
  EXPECT_NEAR(CuNodeShape(Cd(5, 1), c, c + 1, 1), 1.0, 1e-12);
  // Beyond the far end: the value at the end.
  EXPECT_NEAR(CuNodeShape(Cd(9, 2), c, c + 1, 1), 1.0, 1e-12);
  // Not an end of the element: 0.
  EXPECT_EQ(CuNodeShape(Cd(3, 0.5), c, t1, 2), 0.0);
  EXPECT_EQ(CuCoefShape(Cd(3, 0.5), c, t1, 1), 0.0);
  // Tip joined node: value function 1, slope function 0 with rate 1, for a start and an end tip.
  EXPECT_NEAR(CuNodeShape(Cd(2, 0), t1, c, 1), 1.0, 1e-12);
  EXPECT_NEAR(CuNodeShape(Cd(2, 0), t1, c, 2), 0.0, 1e-12);
  EXPECT_NEAR(CuInfluence(Cd(2, 0), t1, c, 2), 1.0, 1e-12);
  EXPECT_NEAR(CuNodeShape(Cd(5, 1), t2, c + 1, 1), 1.0, 1e-12);
  EXPECT_NEAR(CuInfluence(Cd(5, 1), t2, c + 1, 2), 1.0, 1e-12);
  // Free end: shape 0, rate large and finite.
  EXPECT_EQ(CuNodeShape(Cd(0, 0), t1, t1, 2), 0.0);
  EXPECT_TRUE(std::isfinite(CuInfluence(Cd(0, 0), t1, t1, 2)));
  EXPECT_GT(CuInfluence(Cd(0, 0), t1, t1, 2), 10.0);
  // Rates against differences of the shapes along the string (arc length s).
  struct Probe {
    std::int32_t e, node, set;
    bool coefficient;
  };
  const Probe probes[] = {{t1, t1, 2, false}, {t1, c, 1, false}, {t1, c, 2, false}, {t1, t1, 2, true},
                          {c, c, 1, false},   {c, c, 2, false},  {c, c + 1, 1, false},
                          {t2, c + 1, 1, false}, {t2, c + 1, 2, false}, {t2, t2 + 1, 2, false}, {t2, t2, 1, true}};
  for (const Probe& p : probes) {
    for (double u : {-0.5, 0.2, 0.6}) {
      Cd z, tangent, par = u;
      Cd z1, z2;
      CuGetNode(z1, p.e);
      CuGetNode(z2, p.e + 1);
      if (IsTrue(CuGetTip(p.e))) {
        z = z1 + (z2 - z1) * (0.5 * (u + 1.0));
        tangent = (z2 - z1) / std::abs(z2 - z1);
      } else {
        CuPointAt(z, par, p.e);
        CuTangent(tangent, z, p.e);
      }
      const double h = 1e-6;
      auto shape = [&](const Cd& q) {
        return p.coefficient ? CuCoefShape(q, p.e, p.e, p.set) : CuNodeShape(q, p.e, p.node, p.set);
      };
      const double numeric = (shape(z + h * tangent) - shape(z - h * tangent)) / (2.0 * h);
      const double rate = p.coefficient ? CuCoefDensity(z, p.e, p.e, p.set) : CuInfluence(z, p.e, p.node, p.set);
      EXPECT_NEAR(rate, numeric, 1e-5 * (1.0 + std::abs(rate))) << "element " << p.e << " node " << p.node << " set "
                                                                 << p.set << " u " << u;
    }
  }
}

// Leakage: the strings' sink density over the strip width; 0 before a solve; a zero width ends
// in the fatal stop.
TEST_F(CuField, Leakage) {
  CuReset();
  StringSpec spec{kCuResistance, true, {{0, 0}, {2, 0}, {5, 1}}, {{Kind::kTip, 0.0, 1}, {Kind::kStraight, 0.0, 1}}, 0.9};
  const std::int32_t s = Build(spec);
  const std::int32_t t1 = CuGetFirstElement(s), e = t1 + 1;
  CuPutCpWidth(1, 2.0);
  const Cd z(3.5, 0.5);
  double density = 0.0;
  for (std::int32_t set = 1; set <= 2; ++set) {
    density += CuGetStrength(set, e) * CuInfluence(z, e, e, set) + CuGetStrength(set, e + 1) * CuInfluence(z, e, e + 1, set);
  }
  density += CuGetTotalDischarge(s) * CuInfluence(z, e, e, 1) + CuGetCoef(1, e) * CuCoefDensity(z, e, e, 1);
  EXPECT_NEAR(CuLeakage(z, e, 1, 1), -density / 2.0, 1e-12);
  EXPECT_EQ(CuLeakage(z, e, 2, 1), 0.0);
  CuPutCpWidth(1, 0.0);
  EXPECT_FATAL_STOP(CuLeakage(z, e, 1, 1), curvilinear_msg::kWidth);
}

TEST_F(CuField, TipNodeValueComponentIsRefused) {
  CuReset();
  StringSpec spec{kCuHead, true, {{0, 0}, {2, 0}, {5, 0}}, {{Kind::kTip}, {Kind::kStraight}}};
  const std::int32_t s = Build(spec);
  Cd w;
  EXPECT_FATAL_STOP(PWTPBF(w, Cd(1, 1), CuGetFirstElement(s), 1), "PWTPBF ERROR:  IMU = 1");
}

// The left-side normal discharge of every column at points on the elements of a left-discharge
// string equals the limit of the ordinary influence from the left (extrapolated from two points
// off the element); columns of other elements keep their ordinary value or 0.
TEST_F(CuField, LeftSideDischargeIsTheLimitFromTheLeft) {
  const StringSpec specs[] = {
      {kCuLeftDischarge,
       true,
       {{0, 0}, {2, 1}, {5, 1.5}, {7, 0.5}},
       {{Kind::kTip, 0.0, 1}, {Kind::kCurved, {3.5, 2.2}, 2}, {Kind::kTip, 0.0, 2}},
       0.6},
      {kCuLeftDischarge, true, {{0, 0}, {3, 0}, {5, 2}}, {{Kind::kStraight, 0.0, 1}, {Kind::kCurved, {4.6, 0.6}, 1}}, 1.0},
  };
  for (const StringSpec& spec : specs) {
    CuReset();
    const std::int32_t s = Build(spec);
    const std::int32_t first = CuGetFirstElement(s), elements = CuGetNumElements(s), iq = CuGetQElement(s);
    for (std::int32_t e = first; e < first + elements; ++e) {
      Cd z1, z2;
      CuGetNode(z1, e);
      CuGetNode(z2, e + 1);
      const double L = std::abs(z2 - z1);
      for (double u : {-0.55, 0.15, 0.6}) {
        Cd p, t, par = u;
        if (IsTrue(CuGetTip(e))) {
          p = z1 + (z2 - z1) * (0.5 * (u + 1.0));
        } else {
          CuPointAt(p, par, e);
        }
        CuTangent(t, p, e);
        const Cd left = Cd(0.0, 1.0) * t * (1e-3 * L);
        auto limit = [&](auto w) { return 2.0 * (t * w(p + left)).imag() - (t * w(p + 2.0 * left)).imag(); };
        Lf applied;
        for (std::int32_t j = first; j <= first + elements; ++j) {
          const bool freeEnd = (j == first && IsTrue(CuGetTip(first))) ||
                               (j == first + elements && IsTrue(CuGetTip(first + elements - 1)));
          for (std::int32_t set = freeEnd ? 2 : 1; set <= 2; ++set) {
            const double value = CuNodeLeftDischarge(p, e, j, set, applied);
            const double expected = limit([&](const Cd& q) {
              Cd w;
              CuNodeDischarge(w, q, j, set, kFalse);
              return w;
            });
            EXPECT_EQ(IsTrue(applied), j == e || j == e + 1) << "element " << e << " node " << j;
            EXPECT_NEAR(value, expected, 1e-4 * (1.0 + std::abs(expected)))
                << "element " << e << " u " << u << " node " << j << " set " << set;
          }
        }
        const double q = CuQLeftDischarge(p, e, iq, 1, applied);
        if (e == iq) {
          const double expected = limit([&](const Cd& z) {
            Cd w;
            CuQDischarge(w, z, iq, 1);
            return w;
          });
          EXPECT_TRUE(IsTrue(applied));
          EXPECT_NEAR(q, expected, 1e-4 * (1.0 + std::abs(expected))) << "element " << e << " u " << u;
        } else {
          EXPECT_FALSE(IsTrue(applied));
          EXPECT_EQ(q, 0.0);
        }
        for (std::int32_t ec = first; ec < first + elements; ++ec) {
          for (std::int32_t k = 1; k <= CuGetOrder(ec); ++k) {
            const double value = CuCoefLeftDischarge(p, e, ec, k, applied);
            if (ec != e) {
              EXPECT_FALSE(IsTrue(applied));
              EXPECT_EQ(value, 0.0);
              continue;
            }
            const double expected = limit([&](const Cd& z) {
              Cd w;
              CuCoefDischarge(w, z, ec, k);
              return w;
            });
            EXPECT_NEAR(value, expected, 1e-4 * (1.0 + std::abs(expected)))
                << "element " << e << " u " << u << " order " << k;
          }
        }
      }
    }
  }
}

// The superposition adds the strings' known group to the known field and both groups to the field.
TEST_F(CuField, SuperpositionTakesTheStrings) {
  CuReset();
  const Cd z(2.5, 1.7);
  Cd omega0, given0, w0;
  PotentialAtD(omega0, 1, z);
  GivenPotentialAtD(given0, 1, z);
  DischargeAtD(w0, 1, z);
  for (const Model& model : Models()) {
    StringSpec spec = model.spec;
    Build(spec);
  }
  Cd omega, given, w, cuGiven;
  PotentialAtD(omega, 1, z);
  GivenPotentialAtD(given, 1, z);
  DischargeAtD(w, 1, z);
  CuPotentialGiven(cuGiven, 1, z);
  EXPECT_NEAR(std::abs(omega - omega0 - PotentialAt(z)), 0.0, 1e-10);
  EXPECT_NEAR(std::abs(given - given0 - cuGiven), 0.0, 1e-10);
  EXPECT_NEAR(std::abs(w - w0 - DischargeAt(z)), 0.0, 1e-10);
}

// At a node between two straight elements in line the corner rule gives the element starting there
// the angle pi, and the node's columns equal the limit of the ordinary influence from the left.
TEST_F(CuField, LeftSideDischargeAtANodeInLine) {
  CuReset();
  StringSpec spec{kCuLeftDischarge, true, {{0, 0}, {3, 0}, {6, 0}, {8, 0}}, {{Kind::kStraight}, {Kind::kStraight}, {Kind::kStraight}}, 0.0};
  const std::int32_t s = Build(spec);
  const std::int32_t j = CuGetFirstElement(s) + 1;
  const Cd node(3, 0);
  for (std::int32_t set = 1; set <= 2; ++set) {
    for (std::int32_t e : {j - 1, j}) {
      Lf applied;
      const double value = CuNodeLeftDischarge(node, e, j, set, applied);
      EXPECT_TRUE(IsTrue(applied));
      auto w = [&](const Cd& q) {
        Cd r;
        CuNodeDischarge(r, q, j, set, kFalse);
        return r.imag();  // Im(t W) with t = 1
      };
      const double expected = 2.0 * w(node + Cd(0, 1e-4)) - w(node + Cd(0, 2e-4));
      EXPECT_NEAR(value, expected, 1e-3 * (1.0 + std::abs(expected))) << "set " << set << " element " << e;
    }
  }
}

}  // namespace curvilinearfield_test
