// Aquitard data points: the surfaces through the points, the fits against independent solutions,
// the AQUITARD menu's input and refusals, the limits of the store, and the multi tables' words of a
// solution file.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/aquifer/layers.hpp"
#include "engine/aquifer/polygon.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/arel/arel.hpp"
#include "engine/numerics/gausselim.hpp"
#include "engine/shell/origin.hpp"
#include "host/host.hpp"
#include "tests/engine/aquifer/polygon_support.hpp"
#include "tests/support/script.hpp"

namespace engine {
namespace aquitard_test {

using Cd = std::complex<double>;
using polytest_support::Store;

// An empty model of two layers, no polygons, no aquitard points.
void Fresh() {
  testing_support::OpenConsoleUnits();
  BnReset();
  AtReset();
  testing_support::SetLayer(1, 5.0, 10.0, 0.0, testing_support::LayerMark::kCounted);
  testing_support::SetLayer(2, 5.0, 10.0, -20.0, testing_support::LayerMark::kCounted);
}

std::int32_t Square(double x0, double y0, double size, std::string_view key = "") {
  return Store({Cd(x0, y0), Cd(x0 + size, y0), Cd(x0 + size, y0 + size), Cd(x0, y0 + size)}, key);
}

void Put(std::int32_t kind, std::int32_t layer, std::int32_t side, Cd z, double v) {
  AquitardPointsData& a = AquitardPoints;
  const std::int32_t i = ++a.pointCount;
  AtPoint& p = a.points(i);
  p = AtPoint{};
  p.kind = kind;
  p.layer = layer;
  p.side = side;
  p.polygon = a.polygonCount;
  p.z = z;
  (kind == kAtHead ? p.head : p.value) = v;
  ++a.kindCount(kind);
  const std::int32_t list = AtListIndex(kind, layer, side);
  a.lists(list)(++a.listLength(list)) = i;
}

void FitAll() { AtFit(1); }

// Dense Gaussian elimination with partial pivoting, independent of the row-wise elimination.
std::vector<double> DenseSolve(std::vector<std::vector<double>> A, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t piv = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::abs(A[i][k]) > std::abs(A[piv][k])) piv = i;
    std::swap(A[k], A[piv]);
    std::swap(b[k], b[piv]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = A[i][k] / A[k][k];
      for (std::size_t j = k; j < n; ++j) A[i][j] -= f * A[k][j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= A[k][j] * x[j];
    x[k] = s / A[k][k];
  }
  return x;
}

TEST(AquitardSurface, ReproducesConstantAndLinearFields) {
  Fresh();
  Square(-50, -50, 100);
  AtOpenPolygon(1, 1);
  // A constant field through scattered points: zero strengths, the constant everywhere inside.
  const std::vector<Cd> scattered = {Cd(0, 0), Cd(10, 3), Cd(-7, 12), Cd(20, -15)};
  for (const Cd z : scattered) Put(kAtResistance, 1, 1, z, 250.0);
  // A linear field along a line (v = 2x + 1 at y = 5): the radial part is piecewise linear in x
  // with zero total strength, so it is exact between the outermost points.
  for (const double x : {-10.0, 4.0, 10.0, 30.0}) Put(kAtHead, 1, 2, Cd(x, 5.0), 2.0 * x + 1.0);
  FitAll();
  for (const Cd z : {Cd(1, 1), Cd(-40, 40), Cd(33, -2), Cd(10, 3)}) EXPECT_NEAR(AtResistanceD(1, 1, z), 250.0, 1e-9);
  for (std::int32_t i = 1; i <= 4; ++i) EXPECT_NEAR(AquitardPoints.points(i).strength, 0.0, 1e-12);
  for (const double x : {-10.0, -3.5, 4.0, 7.25, 29.0, 30.0}) {
    EXPECT_NEAR(AtHeadD(1, 2, Cd(x, 5.0)), 2.0 * x + 1.0, 1e-9) << x;
  }
  // The top of layer 1 holds no head points; outside the polygon nothing holds.
  EXPECT_EQ(AtHeadD(1, 1, Cd(0, 5)), 0.0);
  EXPECT_EQ(AtResistanceD(1, 1, Cd(60, 0)), 0.0);
  // Single precision: the 64-bit value rounded.
  EXPECT_EQ(AtHead(1, 2, std::complex<float>(7.25f, 5.0f)), static_cast<float>(AtHeadD(1, 2, Cd(7.25, 5.0))));
}

TEST(AquitardFit, MatchesIndependentSolutions) {
  Fresh();
  Square(-50, -50, 100);
  AtOpenPolygon(1, 1);
  // Two points: strengths +-(w - u)/(2d), constant (u + w)/2.
  const double u = 40.0, w = 100.0, d = 30.0;
  Put(kAtResistance, 1, 1, Cd(0, 0), u);
  Put(kAtResistance, 1, 1, Cd(0, d), w);
  // Four scattered points of another list in the same polygon.
  const std::vector<Cd> z = {Cd(-20, -10), Cd(15, 5), Cd(3, 30), Cd(-8, 22)};
  const std::vector<double> v = {3.0, 7.5, -2.0, 11.0};
  for (std::size_t i = 0; i < z.size(); ++i) Put(kAtHead, 1, 1, z[i], v[i]);
  FitAll();
  const AquitardPointsData& a = AquitardPoints;
  EXPECT_NEAR(a.points(1).strength, (w - u) / (2 * d), 1e-12);
  EXPECT_NEAR(a.points(2).strength, -(w - u) / (2 * d), 1e-12);
  EXPECT_NEAR(AtResistanceD(1, 1, Cd(0, d / 2)), (u + w) / 2, 1e-9);

  const std::size_t m = z.size();
  std::vector<std::vector<double>> A(m + 1, std::vector<double>(m + 1, 0.0));
  std::vector<double> b(m + 1, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < m; ++j) A[i][j] = std::abs(z[i] - z[j]);
    A[i][m] = 1.0;
    A[m][i] = 1.0;
    b[i] = v[i];
  }
  const std::vector<double> x = DenseSolve(A, b);
  for (std::size_t j = 0; j < m; ++j) EXPECT_NEAR(a.points(3 + static_cast<std::int32_t>(j)).strength, x[j], 1e-10);
  for (std::size_t i = 0; i < m; ++i) EXPECT_NEAR(AtHeadD(1, 1, z[i]), v[i], 1e-9);
  // The polygon record holds the constant fitted last (the head list's).
  EXPECT_NEAR(a.polygons(1).constant, x[m], 1e-10);
}

TEST(AquitardFit, EachListKeepsItsOwnConstant) {
  // One polygon with a resistance point of 100 and a head point of 5 (one POLY, then RRES and FHEA).
  Fresh();
  Square(0, 0, 10, "AREA");
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  testing_support::RunMenu({"poly AREA", "rres", "5 5 100", "fhea", "2 2 5", "retu"}, [&] {
    std::int32_t eq = 20, wl = 0;
    AquitardMenu(matrix.data(), eq, nullptr, wl);
  });
  EXPECT_TRUE(host::Host().errorLines.empty());
  ASSERT_EQ(AquitardPoints.pointCount, 2);
  EXPECT_EQ(AtResistanceD(1, 1, Cd(3, 7)), 100.0);
  EXPECT_EQ(AtHeadD(1, 1, Cd(3, 7)), 5.0);
  EXPECT_EQ(AtResistance(1, 1, std::complex<float>(5, 5)), 100.0f);
  EXPECT_EQ(AquitardPoints.polygons(1).constant, 5.0);
}

TEST(AquitardFit, CoincidentPointsKeepThePreviousSurface) {
  Fresh();
  Square(0, 0, 100);
  AtOpenPolygon(1, 1);
  Put(kAtResistance, 1, 1, Cd(10, 10), 50.0);
  Put(kAtResistance, 1, 1, Cd(40, 10), 80.0);
  FitAll();
  const double before = AtResistanceD(1, 1, Cd(20, 30));
  host::Host().errorLines.clear();
  Put(kAtResistance, 1, 1, Cd(10, 10), 60.0);
  FitAll();
  EXPECT_EQ(host::Host().errorLines, (std::vector<std::string>{aquitard_msg::kSingular}));
  EXPECT_EQ(AtResistanceD(1, 1, Cd(20, 30)), before);
  EXPECT_EQ(AquitardPoints.points(3).strength, 0.0);
}

TEST(AquitardFit, ConstantsRestoredAfterARead) {
  Fresh();
  Square(0, 0, 100);
  AtOpenPolygon(1, 1);
  Put(kAtResistance, 1, 1, Cd(10, 10), 50.0);
  Put(kAtResistance, 1, 1, Cd(40, 10), 80.0);
  FitAll();
  const double at = AtResistanceD(1, 1, Cd(20, 30));
  AquitardPoints.listConstant.fill(0.0);  // what a read of the tables leaves
  AtRestoreConstants();
  EXPECT_EQ(AtResistanceD(1, 1, Cd(20, 30)), at);
}

TEST(AquitardSurface, SmallestContainingPolygonAndBoundaries) {
  Fresh();
  Square(0, 0, 100);  // store 1, large
  Square(10, 10, 20); // store 2, inside it
  Square(200, 0, 20); // store 3, no points of the list
  AtOpenPolygon(1, 1);
  Put(kAtLeakage, 1, 1, Cd(50, 50), 300.0);
  AtOpenPolygon(2, 1);
  Put(kAtLeakage, 1, 1, Cd(20, 20), 40.0);
  AtOpenPolygon(3, 1);
  Put(kAtResistance, 1, 1, Cd(210, 10), 9.0);
  FitAll();
  EXPECT_NEAR(AtLeakageD(1, 2, Cd(15, 15)), 40.0, 1e-12);
  EXPECT_NEAR(AtLeakageD(1, 2, Cd(80, 80)), 300.0, 1e-12);
  EXPECT_EQ(AtLeakageD(1, 2, Cd(210, 10)), 0.0);
  // Boundary 1 is the top of layer 1; boundary 3 lies below the only separating layer.
  EXPECT_EQ(AtLeakageD(1, 1, Cd(15, 15)), 0.0);
  EXPECT_EQ(AtLeakageD(2, 3, Cd(15, 15)), 0.0);
}

TEST(AquitardTable, ValueBelowBetweenAndAboveTheRows) {
  Fresh();
  AquitardPointsData& a = AquitardPoints;
  a.rows(1)(1) = Cd(100.0, 2.0);
  a.rows(1)(2) = Cd(200.0, 4.0);
  a.rows(1)(3) = Cd(50.0, 8.0);
  a.points(1).firstRow = 1;
  a.points(1).rowCount = 3;
  const struct {
    double h, expected;
  } cases[] = {{0.0, 100.0}, {2.0, 100.0}, {3.0, 150.0}, {4.0, 200.0}, {6.0, 125.0}, {8.0, 50.0}, {99.0, 50.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(AtTableValue(1, c.h), c.expected) << c.h;
  a.points(2).rowCount = 0;
  EXPECT_EQ(AtTableValue(2, 1.0), 0.0);
}

TEST(AquitardMenu, PointsTablesAndRefusals) {
  Fresh();
  Square(0, 0, 50, "ZONE");
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  auto run = [&](std::vector<std::string> lines) {
    testing_support::RunMenu(lines, [&] {
      std::int32_t eq = 20, wl = 0;
      AquitardMenu(matrix.data(), eq, nullptr, wl);
    });
    return host::Host().errorLines;
  };
  // Points before any polygon, a bad key, then points with a label, a refused unreadable value,
  // DELT inside point entry, a leakage point and two table points.
  const auto errors =
      run({"rres", "poly NOPE", "poly ZONE", "rres", "1 2 30 [lbl]", "10 20 abc", "10 20", "delt 0.5", "3 4 60", "bott",
           "lres", "5 5 7", "mres", "6 6", "5.0", "9 3", "retu", "mfhe", "7 7", "7.0 12.0", "7.5", "x", "retu",
           "mres", "8 8", "retu", "retu"});
  const std::string paramsPoint = aquitard_msg::kPointParameters;
  ASSERT_EQ(errors.size(), 6u);
  EXPECT_EQ(errors[0], aquitard_msg::kNoPolygon);
  EXPECT_EQ(errors[1], std::string(contour_msg::kKeyNotFound1) + "NOPE" + std::string(28, ' ') +
                           contour_msg::kKeyNotFound2);
  EXPECT_EQ(errors[2], "+++THIS LINE CANNOT TAKE WORD 3 AS A NUMBER (abc); NOT TAKEN+++");
  EXPECT_EQ(errors[3], "+++THIS LINE HOLDS 2 NUMBER(S) WHERE 3 ARE DUE; NOT TAKEN+++");
  EXPECT_EQ(errors[4], "+++THIS LINE CANNOT TAKE WORD 1 AS A NUMBER (x); NOT TAKEN+++");
  EXPECT_EQ(errors[5], aquitard_msg::kNoRows);

  const AquitardPointsData& a = AquitardPoints;
  ASSERT_EQ(a.pointCount, 5);
  EXPECT_EQ(a.polygonCount, 1);
  EXPECT_EQ(a.points(1).value, 30.0);
  EXPECT_EQ(std::string(a.points(1).label.view()), "[lbl]           ");
  EXPECT_EQ(a.points(1).delta, 0.0);
  EXPECT_EQ(a.points(2).delta, 0.5);
  EXPECT_EQ(a.points(3).kind, kAtLeakage);
  EXPECT_EQ(a.points(3).side, 1);  // lower boundary of layer 1
  EXPECT_EQ(a.points(4).kind, kAtMultiResistance);
  EXPECT_EQ(a.points(4).side, 2);
  ASSERT_EQ(a.points(4).rowCount, 2);
  EXPECT_EQ(a.rows(1)(a.points(4).firstRow), Cd(5.0, 0.0));
  ASSERT_EQ(a.points(5).rowCount, 2);
  EXPECT_EQ(a.rows(2)(a.points(5).firstRow + 1), Cd(7.5, 12.0));
  // RETU fitted the new points.
  EXPECT_NEAR(AtResistanceD(1, 1, Cd(1, 2)), 30.0, 1e-9);
  EXPECT_NEAR(AtResistanceD(1, 1, Cd(3, 4)), 60.0, 1e-9);
  EXPECT_NEAR(AtLeakageD(1, 2, Cd(40, 40)), 7.0, 1e-12);
}

// A resistivity divides the head difference across its boundary: a resistance or leakage point, or
// a multi-resistance row, whose resistivity is not above 0 is refused with the menu's message and
// stores nothing; heads of any sign are taken.
TEST(AquitardMenu, ResistivitiesNotAbove0AreRefused) {
  struct Case {
    std::vector<std::string> lines;  // after POLY ZONE
    const char* error;               // nullptr: taken
  };
  const std::string point = aquitard_msg::kPointParameters, row = aquitard_msg::kIllegalOrMissing;
  const Case cases[] = {
      {{"rres", "1 2 0"}, point.c_str()},
      {{"rres", "1 2 -30"}, point.c_str()},
      {{"lres", "1 2 0"}, point.c_str()},
      {{"lres", "1 2 -7"}, point.c_str()},
      {{"mres", "6 6", "0 10", "retu"}, row.c_str()},
      {{"mres", "6 6", "-5 10", "retu"}, row.c_str()},
      {{"rres", "1 2 1E-9"}, nullptr},
      {{"fhea", "1 2 -40"}, nullptr},
      {{"mfhe", "6 6", "-5 10", "retu"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " " + c.lines[1] + (c.lines.size() > 2 ? " " + c.lines[2] : ""));
    Fresh();
    Square(0, 0, 50, "ZONE");
    std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
    std::vector<std::string> lines = {"poly ZONE"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("retu");
    testing_support::RunMenu(lines, [&] {
      std::int32_t eq = 20, wl = 0;
      AquitardMenu(matrix.data(), eq, nullptr, wl);
    });
    const auto& errors = host::Host().errorLines;
    const AquitardPointsData& a = AquitardPoints;
    if (c.error == nullptr) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(a.pointCount, 1);
      continue;
    }
    // A multi-resistance point left without rows is void as well.
    std::vector<std::string> expected = {c.error};
    if (c.lines[0] == "mres") expected.push_back(aquitard_msg::kNoRows);
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(a.pointCount, 0);
    EXPECT_EQ(a.nextRow(1), 1);
  }
}

TEST(AquitardMenu, WhichListsAreFitted) {
  Fresh();
  Square(0, 0, 50, "ZONE");
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  auto run = [&](std::vector<std::string> lines) {
    testing_support::RunMenu(lines, [&] {
      std::int32_t eq = 20, wl = 0;
      AquitardMenu(matrix.data(), eq, nullptr, wl);
    });
  };
  run({"supp off", "poly ZONE", "rres", "10 10 100", "20 10 200", "retu"});
  const AquitardPointsData& a = AquitardPoints;
  const double s1 = a.points(1).strength;
  EXPECT_NE(s1, 0.0);
  // New head points only: RETU refits the head list; the resistance list keeps its strengths even
  // after they were disturbed.
  AquitardPoints.points(1).strength = 7.0;
  run({"fhea", "10 10 1", "20 10 3", "retu"});
  EXPECT_EQ(a.points(1).strength, 7.0);
  EXPECT_NE(a.points(3).strength, 0.0);
  // Suppressed: RETU after new points fits nothing; SOLV fits every list.
  run({"supp on", "bott", "rres", "5 5 9", "retu"});
  EXPECT_EQ(AtResistanceD(1, 2, Cd(5, 5)), 0.0);
  run({"solv"});
  EXPECT_EQ(a.points(1).strength, s1);
  EXPECT_NEAR(AtResistanceD(1, 2, Cd(30, 30)), 9.0, 1e-12);
  run({"supp off", "retu"});
}

// Points removed with RESE and typed again in the same visit, as many as before: RETU fits them as
// it fits the points of a fresh model.
TEST(AquitardMenu, PointsTypedAgainAfterResetInOneVisitAreFitted) {
  Fresh();
  // At map coordinates: the store's polygon and the places evaluated relative to the model origin.
  const Cd o = ToModel(Cd(4.5e6, 5.7e6));
  Square(o.real() - 50, o.imag() - 50, 100, "ZONE");
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  auto run = [&](std::vector<std::string> lines) {
    testing_support::RunMenu(lines, [&] {
      std::int32_t eq = 20, wl = 0;
      AquitardMenu(matrix.data(), eq, nullptr, wl);
    });
    EXPECT_TRUE(host::Host().errorLines.empty());
  };
  const Cd z = o + Cd(10, 10);
  run({"poly ZONE", "rres", "4500000 5700000 1000", "4500020 5700000 1500", "fhea", "4500000 5700000 52",
       "retu"});
  EXPECT_NEAR(AtResistanceD(1, 1, z), 1250.0, 300.0);
  run({"rese", "yes", "poly ZONE", "rres", "4500000 5700000 300", "4500020 5700000 450", "fhea",
       "4500000 5700000 55", "retu"});
  ASSERT_EQ(AquitardPoints.pointCount, 3);
  EXPECT_NEAR(AtResistanceD(1, 1, o), 300.0, 1e-6);
  EXPECT_NEAR(AtResistanceD(1, 1, o + Cd(20, 0)), 450.0, 1e-6);
  EXPECT_NEAR(AtHeadD(1, 1, z), 55.0, 1e-9);
}

// RESE in a later visit: RETU fits the points typed after it, as many as the visit found or not.
TEST(AquitardMenu, AResetInALaterVisitFitsThePointsTypedAfterIt) {
  const Cd at[3] = {{10, 10}, {20, 10}, {30, 20}};
  const double value[3] = {300, 400, 500};
  for (const std::size_t retyped : {1u, 2u, 3u}) {
    SCOPED_TRACE(retyped);
    Fresh();
    Square(0, 0, 50, "ZONE");
    std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
    auto run = [&](std::vector<std::string> lines) {
      testing_support::RunMenu(lines, [&] {
        std::int32_t eq = 20, wl = 0;
        AquitardMenu(matrix.data(), eq, nullptr, wl);
      });
    };
    run({"supp off", "poly ZONE", "rres", "10 10 100", "20 10 200", "retu"});
    std::vector<std::string> again = {"rese", "yes", "poly ZONE", "rres"};
    for (std::size_t k = 0; k < retyped; ++k)
      again.push_back(std::to_string(at[k].real()) + " " + std::to_string(at[k].imag()) + " " +
                      std::to_string(value[k]));
    again.push_back("retu");
    run(again);
    ASSERT_EQ(AquitardPoints.pointCount, static_cast<std::int32_t>(retyped));
    for (std::size_t k = 0; k < retyped; ++k) EXPECT_NEAR(AtResistanceD(1, 1, at[k]), value[k], 1e-9) << k;
  }
}

TEST(AquitardMenu, LimitsOfTheStore) {
  Fresh();
  Square(0, 0, 50, "ZONE");
  std::vector<double> matrix(static_cast<std::size_t>(GaussElimStoreSize(20)));
  auto run = [&](std::vector<std::string> lines) {
    testing_support::RunMenu(lines, [&] {
      std::int32_t eq = 20, wl = 0;
      AquitardMenu(matrix.data(), eq, nullptr, wl);
    });
    return host::Host().errorLines;
  };
  AquitardPointsData& a = AquitardPoints;
  // Rows: the 5001st row is refused, the point keeps the rows it has.
  a.nextRow(1) = kAtMaxRows;
  auto errors = run({"supp on", "poly ZONE", "mres", "1 1", "4 1", "5 2", "retu", "retu"});
  EXPECT_EQ(errors, (std::vector<std::string>{aquitard_msg::kTooManyRows}));
  ASSERT_EQ(a.pointCount, 1);
  EXPECT_EQ(a.points(1).rowCount, 1);
  EXPECT_EQ(a.nextRow(1), kAtMaxRows + 1);
  // Points: the 1001st is refused and nothing changes.
  a.pointCount = kAtMaxPoints;
  errors = run({"rres", "1 1 1", "retu"});
  EXPECT_EQ(errors, (std::vector<std::string>{aquitard_msg::kTooManyPoints}));
  EXPECT_EQ(a.pointCount, kAtMaxPoints);
  // Polygons: a new one is refused (ZONE, which holds polygon 1, is taken up again).
  Square(60, 0, 10, "OTHER");
  a.polygonCount = kAtMaxPolygons;
  errors = run({"poly OTHER", "retu"});
  EXPECT_EQ(errors, (std::vector<std::string>{std::string(contour_msg::kContours1) + " 300" +
                                              contour_msg::kContours2}));
  EXPECT_EQ(a.polygonCount, kAtMaxPolygons);
  // Deposits check the limits too.
  AtPutPoint(1, 1, 5, 1, 1, 1, 2, kTrue, kFalse);
  EXPECT_EQ(a.polygonCount, kAtMaxPolygons);
  EXPECT_EQ(a.pointCount, kAtMaxPoints);
  AtReset();
}

TEST(AquitardDeposit, TakeBackRestoresCounts) {
  Fresh();
  Square(0, 0, 50);
  AtPutPoint(10, 10, 80, 1, 1, 1, 2, kTrue, kFalse);
  AtPutPoint(20, 20, 40, 1, 1, 1, 2, kFalse, kFalse);
  AtPutPoint(0, 0, 0, 0, 0, 0, 2, kFalse, kTrue);
  const AquitardPointsData& a = AquitardPoints;
  EXPECT_EQ(a.pointCount, 2);
  EXPECT_NEAR(AtResistanceD(1, 1, Cd(20, 20)), 40.0, 1e-9);
  AtPutPoint(10, 10, 0, 1, 1, 1, -2, kTrue, kFalse);
  AtPutPoint(20, 20, 0, 1, 1, 1, -2, kFalse, kFalse);
  EXPECT_EQ(a.pointCount, 0);
  EXPECT_EQ(a.polygonCount, 0);
  EXPECT_EQ(a.kindCount(kAtResistance), 0);
  EXPECT_EQ(a.listLength(AtListIndex(kAtResistance, 1, 1)), 0);
}

// The multi-table words of a solution file (the next free row of a table, a point's first row and
// row count) as any 32-bit value, the most negative and the largest included: the read is refused
// with the count message, without arithmetic that overflows on the way, and the model is kept.
TEST(AquitardRecords, RowWordsOfAnyValueAreRefusedAndTheModelKept) {
  auto session = [](std::vector<std::string> lines) {
    lines.push_back("STOP");
    host::Host().console.clear();
    return testing_support::RunScript(lines);
  };
  // SUPP OFF: RETU fits the strengths (the menu keeps the switch through the model reset).
  session({"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "ATAR", "SUPP OFF", "POLY", "INPUT AREA", "-100 -100",
           "100 -100", "100 100", "-100 100", "RETU", "RRES", "0 0 100", "50 0 300", "MRES", "20 20", "4000 10",
           "1000 30", "RETU", "RETU", "REFE", "0 0 30", "RETU"});
  const AquitardPointsData& a = AquitardPoints;
  ASSERT_EQ(a.pointCount, 3);
  ASSERT_EQ(a.points(3).kind, kAtMultiResistance);
  ASSERT_EQ(a.nextRow(1), 3);
  const double before = AtResistanceD(1, 1, Cd(20, 30));
  const auto saved = session({"SAVE", "S", "aq.sol"});
  ASSERT_EQ(testing_support::CountLines(saved, "SOLUTION FILE HAS BEEN WRITTEN"), 1);
  const std::string good = testing_support::ReadFile("aq.sol");
  // The real parts of the first table's rows follow the two next-row words; the point columns (first
  // rows, then row counts, one word per point) follow the three rows of table 1 and the one of table 2.
  const double rows[2] = {4000.0, 1000.0};
  const std::size_t at = good.find(std::string(reinterpret_cast<const char*>(rows), sizeof rows));
  ASSERT_NE(at, std::string::npos);
  auto word = [&](std::size_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, &good[offset], 4);
    return v;
  };
  const std::size_t nextRow = at - 8, columns = at + 3 * 16 + 16;
  const std::size_t firstRow = columns + 4 * 2, rowCount = columns + 4 * (2 * 3 + 2);
  ASSERT_EQ(word(nextRow), 3);
  ASSERT_EQ(word(firstRow), 1);
  ASSERT_EQ(word(rowCount), 2);
  struct Patch {
    std::size_t offset;
    std::int32_t value;
    const char* line1;
    const char* line2;
  };
  const char* kRow = "AND EXCEEDS THE ROW THAT HOLDS IT (  5000); I/O ABORTED+++";
  const char* kPoints = "AND EXCEEDS THE ROW THAT HOLDS IT (  1000); I/O ABORTED+++";
  const Patch patches[] = {
      {nextRow, INT32_MIN, "+++A COUNT READ FROM THE SOLUTION FILE IS ******", kRow},
      {nextRow, 0, "+++A COUNT READ FROM THE SOLUTION FILE IS     -1", kRow},
      {nextRow, 5002, "+++A COUNT READ FROM THE SOLUTION FILE IS   5001", kRow},
      {nextRow, INT32_MAX, "+++A COUNT READ FROM THE SOLUTION FILE IS ******", kRow},
      {firstRow, INT32_MAX, "+++A COUNT READ FROM THE SOLUTION FILE IS   1001", kPoints},
      {rowCount, INT32_MAX, "+++A COUNT READ FROM THE SOLUTION FILE IS   1001", kPoints},
  };
  for (const Patch& p : patches) {
    std::string bytes = good;
    std::memcpy(&bytes[p.offset], &p.value, 4);
    testing_support::WriteFile("bad.sol", bytes);
    const auto out = session({"READ", "S", "bad.sol", "R"});
    EXPECT_EQ(testing_support::CountLines(out, p.line1), 1) << p.value;
    EXPECT_EQ(testing_support::CountLines(out, p.line2), 1) << p.value;
    EXPECT_EQ(a.pointCount, 3);
    EXPECT_EQ(a.nextRow(1), 3);
    EXPECT_EQ(a.points(3).firstRow, 1);
    EXPECT_EQ(a.points(3).rowCount, 2);
    EXPECT_EQ(AtResistanceD(1, 1, Cd(20, 30)), before);
  }
  // The file as written reads back.
  const auto out = session({"READ", "S", "aq.sol"});
  EXPECT_EQ(testing_support::CountLines(out, "SOLUTION FILE HAS BEEN READ"), 1);
  EXPECT_EQ(a.pointCount, 3);
}

}  // namespace aquitard_test
}  // namespace engine
