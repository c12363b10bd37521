// Curvilinear strings solved through the normal solve: an impermeable circular wall in uniform flow
// and a circular lake with a well at its centre against their closed forms, a straight head string
// against a head line sink, and every other condition type met at its control points; the accuracy
// check of the resistance strings, a zero width and a zero resistance that reach the solve, and a
// string of one piece entered as a tip.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/solver/solver.hpp"
#include "engine/model/state.hpp"
#include "tests/engine/solver/support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace curvilinearequations_test {

using Cd = std::complex<double>;
using Lines = std::vector<std::string>;

// Confined layer: k = 10, H = 10, base 0, so T = 100 and Phi = 100 h - 500.
constexpr double kT = 100.0;
const Lines kAquifer = {"aqui", "perm 10", "thic 10", "base 0", "retu"};

std::string Pair(double x, double y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10f %.10f", x, y);
  return buf;
}

// STRING lines of a closed geometry string RING: n curved segments on the circle of radius r about
// the origin, each with the anchor where the circle's tangents at its ends meet.
Lines Ring(int n, double r) {
  Lines out = {"string", "clos", "inpu RING"};
  const double step = 2.0 * std::numbers::pi / n;
  const double d = r / std::cos(step / 2.0);
  for (int k = 0; k < n; ++k) {
    out.push_back("cu");
    if (k == 0) out.push_back(Pair(r, 0.0));
    out.push_back(Pair(d * std::cos((k + 0.5) * step), d * std::sin((k + 0.5) * step)));
    out.push_back(k + 1 == n ? Pair(r, 0.0) : Pair(r * std::cos((k + 1) * step), r * std::sin((k + 1) * step)));
  }
  out.insert(out.end(), {"r", "retu"});
  return out;
}

// STRING lines of an open straight geometry string LINE from a to b in n segments; with tips, the
// first and last of them are tips.
Lines Straight(Cd a, Cd b, int n, bool tips = false) {
  Lines out = {"string", "open", "inpu LINE"};
  for (int k = 0; k < n; ++k) {
    const Cd z1 = a + (b - a) * (double(k) / n), z2 = a + (b - a) * (double(k + 1) / n);
    const bool tip = tips && (k == 0 || k + 1 == n);
    out.push_back(tip ? "t" : "cu");
    if (k == 0) out.push_back(Pair(z1.real(), z1.imag()));
    const Cd m = 0.5 * (z1 + z2);
    if (!tip) out.push_back(Pair(m.real(), m.imag()));
    out.push_back(Pair(z2.real(), z2.imag()));
  }
  out.insert(out.end(), {"r", "retu"});
  return out;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::string> Solve(const Lines& model, const Lines& after = {"solv"}) {
  Lines lines = model;
  lines.insert(lines.end(), after.begin(), after.end());
  lines.push_back("stop");
  return testing_support::RunScript(lines);
}

Cd CpPosition(std::int32_t c) {
  Cd z;
  CuGetCpPosition(z, c);
  return z;
}

TEST(CurvilinearEquations, ImpermeableCircularWallInUniformFlow) {
  // G = Q0 / T = 0.01; h0 = 100 on the y axis; R = 10.
  const double G = 0.01, h0 = 100.0, R = 10.0;
  Solve(Join({kAquifer, {"give", "unif 1 0", "retu", "refe", "0 200 100", "retu"}, Ring(16, R),
              {"sd", "stri RING", "impe", "boun", "10 0 1", "ret", "retu"}}));
  ASSERT_EQ(CuGetNumStrings(), 1);
  ASSERT_GT(SolPassCount(), 0);
  for (const Cd z : {Cd(15, 0), Cd(0, 15), Cd(-12, 8), Cd(30, 20), Cd(10.5, -3), Cd(-7, -9)}) {
    const double r2 = std::norm(z);
    EXPECT_NEAR(HeadAtD(1, z), h0 - G * z.real() * (1.0 + R * R / r2), 2e-4) << z;
  }
  // Inside: one head, that of the wall's outside at its first node (10, 0).
  for (const Cd z : {Cd(0, 0), Cd(5, 3), Cd(-8, 1), Cd(2, -9)}) {
    EXPECT_NEAR(HeadAtD(1, z), h0 - 2.0 * G * R, 2e-4) << z;
  }
}


TEST(CurvilinearEquations, CircularLakeWithAWellAtItsCentre) {
  // Lake of head 50, R = 10; well Q = 100 at the centre.
  const double hL = 50.0, Q = 100.0, R = 10.0;
  Solve(Join({kAquifer, {"well", "give", "0 0 100 0.1", "retu", "refe", "1000 0 50", "retu"}, Ring(16, R),
              {"sd", "stri RING", "head", "boun", "10 0 50 1", "ret", "retu"}}));
  ASSERT_GT(SolPassCount(), 0);
  for (const Cd z : {Cd(0.5, 0), Cd(5, 0), Cd(0, -7), Cd(-6, 6), Cd(9, 0), Cd(2, 3)}) {
    EXPECT_NEAR(HeadAtD(1, z), hL - Q / (2.0 * std::numbers::pi * kT) * std::log(R / std::abs(z)), 1e-4) << z;
  }
}

// A straight head string in uniform flow against a chain of 40 head line sinks on the same line with
// the same head: as the string's order rises (0, 2, 4, 8), the head along it approaches the given
// head between its control points, and its inflow and the heads around it approach the chain's.
TEST(CurvilinearEquations, StraightHeadStringAgainstHeadLineSinks) {
  const Lines field = Join({kAquifer, {"give", "unif 1 0.5", "retu", "refe", "0 300 100", "retu"}});
  const Cd a(-10, 0), b(10, 0);
  constexpr int kPieces = 40;
  Lines chain = {"line", "head"};
  for (int k = 0; k < kPieces; ++k) {
    const Cd z1 = a + (b - a) * (double(k) / kPieces), z2 = a + (b - a) * (double(k + 1) / kPieces);
    chain.push_back(Pair(z1.real(), z1.imag()) + " " + Pair(z2.real(), z2.imag()) + " 99");
  }
  chain.push_back("retu");
  Solve(Join({field, chain}));
  ASSERT_GT(SolPassCount(), 0);
  double chainTotal = 0.0;
  for (int k = 1; k <= kPieces; ++k) chainTotal += LinesinkArrays.lsStrength(k) * 20.0 / kPieces;
  const std::vector<Cd> points = {Cd(0, 5), Cd(-15, -3), Cd(20, 10), Cd(0, -40), Cd(3, 1)};
  std::vector<double> chainHeads;
  for (const Cd z : points) chainHeads.push_back(HeadAtD(1, z));

  std::vector<double> alongErrors, chainErrors;
  for (const int order : {0, 2, 4, 8}) {
    CuReset();
    StringReset();
    LsReset();
    Solve(Join({field, Straight(a, b, 1),
                {"sd", "dof " + std::to_string(order), "stri LINE", "head", "boun", "-10 0 99 1", "ret", "retu"}}));
    ASSERT_GT(SolPassCount(), 0) << order;
    double along = 0.0;
    for (int k = 1; k < 80; ++k) along = std::max(along, std::abs(HeadAtD(1, a + (b - a) * (k / 80.0)) - 99.0));
    double off = std::abs(CuGetTotalDischarge(1) - chainTotal) / chainTotal;
    for (std::size_t i = 0; i < points.size(); ++i) off = std::max(off, std::abs(HeadAtD(1, points[i]) - chainHeads[i]));
    alongErrors.push_back(along);
    chainErrors.push_back(off);
  }
  EXPECT_LT(chainErrors.front(), 0.02);  // order 0: within 2 % of the chain's inflow and 0.02 in head
  for (std::size_t i = 1; i < alongErrors.size(); ++i) {
    EXPECT_LT(alongErrors[i], alongErrors[i - 1]) << i;
    EXPECT_LT(chainErrors[i], chainErrors[i - 1]) << i;
  }
  EXPECT_LT(alongErrors.back(), 0.01);
  EXPECT_LT(chainErrors.back(), 1.5e-3);
}


// Every other condition type on a straight string of two elements from (-10, 0) to (10, 0) in
// uniform flow, solved alone; measured at the control points from the field on both sides.
struct Side {
  Cd z, t;                // control point, unit tangent
  double hLeft, hRight;   // heads just left and right of the string
  double qnLeft, qnRight;  // discharge towards the right normal just left and right of it
  double qtLeft, qtRight;  // discharge along t
  double psiLeft, psiRight, phiLeft, phiRight;
};

Side Measure(std::int32_t c) {
  Side m;
  m.z = CpPosition(c);
  CuTangent(m.t, m.z, CuGetCpElement(c));
  const Cd left = m.z + 1e-5 * Cd(0, 1) * m.t, right = m.z - 1e-5 * Cd(0, 1) * m.t;
  Cd wl, wr;
  DischargeAtD(wl, 1, left);
  DischargeAtD(wr, 1, right);
  m.qnLeft = (m.t * wl).imag();
  m.qnRight = (m.t * wr).imag();
  m.qtLeft = (m.t * wl).real();
  m.qtRight = (m.t * wr).real();
  m.hLeft = HeadAtD(1, left);
  m.hRight = HeadAtD(1, right);
  const Cd ol = CfPotentialD(1, left), orr = CfPotentialD(1, right);
  m.phiLeft = ol.real();
  m.phiRight = orr.real();
  m.psiLeft = ol.imag();
  m.psiRight = orr.imag();
  return m;
}

// Net discharge out of the rectangle |x| <= 20, |y| <= 8 through its sides (midpoint rule).
double OutflowAround() {
  const Cd corners[5] = {Cd(-20, -8), Cd(20, -8), Cd(20, 8), Cd(-20, 8), Cd(-20, -8)};
  double out = 0.0;
  constexpr int kSteps = 2000;
  for (int side = 0; side < 4; ++side) {
    const Cd d = (corners[side + 1] - corners[side]) / double(kSteps);
    const Cd n = -Cd(0, 1) * d / std::abs(d);  // outward: the right of a counter-clockwise walk
    for (int k = 0; k < kSteps; ++k) {
      Cd w;
      DischargeAtD(w, 1, corners[side] + d * (k + 0.5));
      out += (w * n).real() * std::abs(d);
    }
  }
  return out;
}

TEST(CurvilinearEquations, EveryConditionIsMetAtItsControlPoints) {
  const Lines field = Join({kAquifer, {"give", "unif 1 30", "retu", "refe", "0 300 100", "retu"}});
  struct Case {
    const char* name;
    Lines curel;  // from the type command to the end of the data points
    bool tips;    // tips at both ends (the strength of a wall or crack is singular there)
    double tolerance;  // on the condition's residual
  };
  const std::vector<Case> cases = {
      {"leak", {"leak", "boun", "-10 0 5 1 0.3", "10 0 8 1 0.3", "ret"}, true, 0.015},
      {"impe", {"impe", "boun", "-10 0 1", "ret"}, true, 0.015},
      {"crac", {"crac", "boun", "-10 0 50 1 0.3", "ret"}, true, 0.03},
      {"drai", {"drai", "boun", "-10 0 1", "ret"}, false, 3e-5},
      {"qdra", {"qdra 30", "boun", "-10 0 1", "ret"}, false, 3e-5},
      {"head", {"head", "boun", "-10 0 99 1", "10 0 98 1", "ret"}, false, 2.5e-4},
      {"give", {"give", "boun", "-10 0 2 1", "10 0 2 1", "ret"}, false, 1e-4},
      {"ldis", {"ldis", "boun", "-10 0 0.4 1", "10 0 0.6 1", "ret"}, false, 1e-4},
      {"resi", {"resi", "boun", "-10 0 5 99 2", "10 0 5 99 2", "ret"}, false, 1e-4},
      {"mres", {"mres", "boun", "-10 0 5 20 98.9 99 2", "10 0 5 20 98.9 99 2", "ret"}, false, 1e-4},
  };
  for (const Case& cs : cases) {
    CuReset();
    StringReset();
    Lines sd = {"sd", "stri LINE"};
    sd.insert(sd.end(), cs.curel.begin(), cs.curel.end());
    sd.push_back("retu");
    const auto out = Solve(Join({field, Straight(Cd(-10, 0), Cd(10, 0), cs.tips ? 4 : 2, cs.tips), sd}));
    ASSERT_EQ(CuGetNumStrings(), 1) << cs.name;
    ASSERT_GT(SolPassCount(), 0) << cs.name;
    const std::int32_t first = CuGetFirstCp(1), last = first + CuGetNumCp(1) - 1;
    const double h1 = Measure(first).hLeft;
    double worst = 0.0;
    for (std::int32_t c = first; c <= last; ++c) {
      const Side m = Measure(c);
      const std::string at = std::string(cs.name) + " at x = " + std::to_string(m.z.real());
      // A wall passes the normal flow on; every other string keeps the head continuous.
      if (CuGetType(1) == kCuLeaky || CuGetType(1) == kCuImpermeable) {
        EXPECT_NEAR(m.qnLeft - m.qnRight, 0.0, 1e-6) << at;
      } else {
        EXPECT_NEAR(m.hLeft - m.hRight, 0.0, 1e-5) << at;
      }
      double residual = 0.0;
      switch (CuGetType(1)) {
        case kCuLeaky:  // Qn = (Phi left - Phi right) / (c k)
          residual = m.qnLeft - (m.phiLeft - m.phiRight) / (CuGetCpResistance(c, 1) * 10.0);
          break;
        case kCuImpermeable: residual = m.qnLeft; break;
        case kCuCrack:  // Qt + (Psi left - Psi right) k / Tc = 0
          residual = m.qtLeft + (m.psiLeft - m.psiRight) * 10.0 / CuGetCpTransmissivity(c);
          break;
        case kCuDrain:
        case kCuDischargeDrain: residual = (m.hLeft - h1) / 100.0; break;
        case kCuHead: residual = (m.hLeft - CuGetCpHead(c)) / 100.0; break;
        case kCuGiven:  // extraction rate at the middle of each element: the given discharge
          if (c % 2 == 1) residual = (m.qnLeft - m.qnRight) - CuGetCpDischarge(c);
          break;
        case kCuLeftDischarge: residual = -m.qnLeft - CuGetCpDischarge(c); break;
        default: {  // resistance: (h - h*)/c = leakage out through the strip, measured and computed
          const double r = CuGetType(1) == kCuMultiResistance && m.hLeft > CuGetCpSepHead(c) ? CuGetCpResistance(c, 2)
                                                                                           : CuGetCpResistance(c, 1);
          const double measured = (m.qnLeft - m.qnRight) / CuGetCpWidth(c);
          EXPECT_NEAR(CuLeakage(m.z, CuGetCpElement(c), 1, c), measured, 1e-5) << at;
          residual = (m.hLeft - CuGetCpHead(c)) / r - measured;
          break;
        }
      }
      worst = std::max(worst, std::abs(residual));
    }
    // Conditions in discharge per unit length (flow of order 1), heads over T; met in the least-squares
    // sense, least closely at the control points next to the free ends.
    EXPECT_LT(worst, cs.tolerance) << cs.name;
    const bool resistance = CuGetType(1) == kCuResistance || CuGetType(1) == kCuMultiResistance;
    std::string check;  // the last accuracy line of the solve
    for (const auto& l : out) {
      if (l.rfind("CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH  5.00000E-02 ", 0) == 0) check = l;
    }
    if (resistance) {
      ASSERT_FALSE(check.empty()) << cs.name;
      EXPECT_LE(std::stod(check.substr(check.size() - 13)), 0.05) << check;
    } else {
      EXPECT_TRUE(check.empty()) << cs.name;
    }
    if (CuGetType(1) == kCuDischargeDrain) {
      EXPECT_NEAR(OutflowAround(), -30.0, 1e-3);  // the given total is taken out
    }
  }
}


// A width of 0 that reaches the solve (the input refuses one; the front end's records need not)
// fails the pass with its message alone (no second message of the solver) instead of ending the
// program; the model stays.
TEST(CurvilinearEquations, ZeroWidthOnAResistanceStringFailsThePass) {
  const Lines model = Join({kAquifer, {"give", "unif 1 30", "retu", "refe", "0 300 100", "retu"},
                            Straight(Cd(-10, 0), Cd(10, 0), 2),
                            {"sd", "stri LINE", "resi", "boun", "-10 0 5 99 2", "ret", "retu"}});
  Solve(model, {});
  ASSERT_EQ(CuGetNumStrings(), 1);
  const std::int32_t c = CuGetFirstCp(1) + 2;
  CuPutCpWidth(c, 0.0);
  const auto out = testing_support::RunScript({"solv", "stop"});
  EXPECT_EQ(testing_support::CountLines(out, curvilinear_msg::kWidth), 1);
  EXPECT_EQ(testing_support::CountLines(out, solver_msg::kKnownVector), 0);
  EXPECT_EQ(testing_support::CountLines(out, "+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION"), 1);
  EXPECT_EQ(SolPassCount(), 0);
  EXPECT_EQ(CuGetNumStrings(), 1);
  EXPECT_EQ(CuGetCpWidth(c), 0.0);
  // Mended, it solves.
  CuPutCpWidth(c, 2.0);
  testing_support::RunScript({"solv", "stop"});
  EXPECT_GT(SolPassCount(), 0);
}

// A string of one straight piece entered as a tip has no neighbour for a tip to join: it solves as
// the same piece entered as a curve does (its discharge element its own), with numbers for heads at
// its ends and within millimetres of them, for every type that is not a wall or a crack.
TEST(CurvilinearEquations, OnePieceEnteredAsATipSolvesAsTheSamePieceEnteredAsACurve) {
  struct Case {
    const char* type;
    const char* data;
  };
  const Case cases[] = {{"head", "100 100 101 1"}, {"give", "100 100 -0.98 1"}, {"qdra 2", "100 100 1"},
                        {"drai", "100 100 1"}};
  const Lines field = {"aqui", "perm 1", "thic 10", "base 0", "retu", "give", "unif 0.1 0", "retu", "refe",
                       "0 1000 100", "retu"};
  const Cd a(100, 100), b(110, 100);
  const std::vector<Cd> points = {b,          b + 0.001, b + Cd(0, 0.001), b + 0.003, b + 0.01, a,
                                  a - 0.001, Cd(105, 101), Cd(120, 120)};
  for (const Case& c : cases) {
    std::vector<double> heads[2];
    for (const bool tip : {false, true}) {
      CuReset();
      StringReset();
      Solve(Join({field, Straight(a, b, 1, tip), {"sd", "stri LINE", c.type, "boun", c.data, "ret", "retu"}}));
      ASSERT_EQ(CuGetNumStrings(), 1) << c.type;
      ASSERT_GT(SolPassCount(), 0) << c.type << (tip ? " tip" : " curve");
      EXPECT_FALSE(IsTrue(CuGetTip(CuGetFirstElement(1)))) << c.type;
      for (const Cd z : points) heads[tip ? 1 : 0].push_back(HeadAtD(1, z));
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_TRUE(std::isfinite(heads[1][i])) << c.type << " at " << points[i];
      EXPECT_NEAR(heads[1][i], heads[0][i], 1e-12) << c.type << " at " << points[i];
    }
  }
}

// A resistance of 0 that reaches the solve (the input refuses one; the front end's records and
// solution files need not) divides by zero: the pass fails with its message instead of leaving
// every head of the model not a number without a word; the model stays.
TEST(CurvilinearEquations, ZeroResistanceThatReachesTheSolveFailsThePass) {
  const Lines model = Join({kAquifer, {"give", "unif 1 30", "retu", "refe", "0 300 100", "retu"},
                            Straight(Cd(-10, 0), Cd(10, 0), 2),
                            {"sd", "stri LINE", "leak", "boun", "-10 0 5 1 0.3", "ret", "retu"}});
  Solve(model, {});
  ASSERT_EQ(CuGetNumStrings(), 1);
  const std::int32_t first = CuGetFirstCp(1), count = CuGetNumCp(1);
  for (std::int32_t c = first; c < first + count; ++c) CuPutCpResistance(c, 1, 0.0);
  host::Host().console.clear();
  const auto out = testing_support::RunScript({"solv", "stop"});
  EXPECT_EQ(testing_support::CountLines(out, solver_msg::kNotANumber), 1);
  EXPECT_EQ(testing_support::CountLines(out, "+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION"), 1);
  EXPECT_EQ(SolPassCount(), 0);
  EXPECT_EQ(CuGetNumStrings(), 1);
  // Mended, it solves, and says nothing of the kind.
  for (std::int32_t c = first; c < first + count; ++c) CuPutCpResistance(c, 1, 5.0);
  host::Host().console.clear();
  const auto again = testing_support::RunScript({"solv", "stop"});
  EXPECT_EQ(testing_support::CountLines(again, solver_msg::kNotANumber), 0);
  EXPECT_GT(SolPassCount(), 0);
  EXPECT_TRUE(std::isfinite(HeadAtD(1, Cd(0, 5))));
}

// The unknowns and blocks of a pass: a closed impermeable ring holds its first node's value, a
// drain's first control point gives no row, the closing node of a closed string forms no block,
// and a given-discharge string adds nothing.
TEST(CurvilinearEquations, UnknownsAndBlocks) {
  Solve(Join({kAquifer, Ring(4, 10.0), Straight(Cd(-30, 0), Cd(-20, 0), 2),
              {"sd", "dof 1", "stri RING", "impe", "boun", "10 0 1", "ret", "stri LINE", "drai", "boun", "-30 0 1",
               "ret", "give", "boun", "-30 0 1 1", "ret", "retu"}}),
        {});
  ASSERT_EQ(CuGetNumStrings(), 3);
  // Ring: 4 nodes with value and slope, less the first value, and 4 coefficients; drain: the two
  // end slopes, the middle node's two components and 2 coefficients.
  EXPECT_EQ(CuNumEquations(), (8 - 1 + 4) + (2 + 2 + 2));
  SolverWork w = testing_solver::FirstBlockWork();
  std::int32_t count = 0, blockTop = 1;
  CuSetupEquations(1, 1, count, w.cp, blockTop);
  // Ring: 4 node blocks and 4 element blocks; drain: 3 node blocks and 2 element blocks.
  EXPECT_EQ(blockTop - 1, 8 + 5);
  EXPECT_EQ(w.cp.blockFirstEq(blockTop) - 1, CuNumEquations());
  const std::int32_t drainFirst = CuGetFirstCp(2);
  for (std::int32_t i = 1; i <= count; ++i) {
    EXPECT_NE(w.cp.cpElement(i), drainFirst) << i;
    const bool ring = w.cp.cpElement(i) < drainFirst;
    EXPECT_EQ(w.cp.cpType(i), ring ? 3 : -1) << i;
    if (!ring) {
      EXPECT_EQ(w.cp.cpSecondPoint(i), CpPosition(drainFirst)) << i;
    }
  }
  // The known values and the store take as many values as phase 1 gave points and unknowns.
  std::int32_t counter = 0;
  CuKnownVector(1, w.knownValues, counter, w.cp);
  EXPECT_EQ(counter, count);
}

}  // namespace curvilinearequations_test
}  // namespace engine
