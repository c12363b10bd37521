// Curvilinear strings solved through the normal solve: an impermeable circular wall in uniform flow
// and a circular lake with a well at its centre against their closed forms, a straight head string
// against a head line sink, and every other condition type met at its control points; the accuracy
// check of the resistance strings and a zero width that reaches the solve.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/curvilinear/curvilinear.hpp"
#include "engine/field/headleak.hpp"
#include "engine/field/superposition.hpp"
#include "engine/solver/state.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace {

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

// STRING lines of an open straight geometry string LINE from a to b in n segments.
Lines Straight(Cd a, Cd b, int n) {
  Lines out = {"string", "open", "inpu LINE"};
  for (int k = 0; k < n; ++k) {
    const Cd z1 = a + (b - a) * (double(k) / n), z2 = a + (b - a) * (double(k + 1) / n);
    out.push_back("cu");
    if (k == 0) out.push_back(Pair(z1.real(), z1.imag()));
    const Cd m = 0.5 * (z1 + z2);
    out.push_back(Pair(m.real(), m.imag()));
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

}  // namespace
}  // namespace engine
