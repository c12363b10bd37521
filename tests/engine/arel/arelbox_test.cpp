// Area elements in superblock boxes: the term decomposition against the element kernels, the
// series of each term against the term itself, and the box branch of the field against the direct
// evaluation for a model of 300 area elements (boxes wholly inside an element among them); box
// entries, signs, the full-box message and stale series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/arel/arel.hpp"
#include "engine/field/superposition.hpp"
#include "engine/numerics/polynomial.hpp"
#include "engine/model/superblock.hpp"
#include "host/host.hpp"
#include "tests/engine/arel/arelboxmodel.hpp"
#include "tests/support/fixtures.hpp"

namespace engine {
namespace arelbox_test {

using Cf = std::complex<float>;
using Cd = std::complex<double>;
using testing_arel::AddSquare;

// A convex quadrilateral and one with a reflex corner, given counter-clockwise.
std::int32_t AddQuad(std::initializer_list<Cf> corners, float sigma = 1.0f) {
  Cf z[4];
  std::copy(corners.begin(), corners.end(), z);
  ArOrderCorners(z[0], z[1], z[2], z[3]);
  ArValues v;
  v.sigma = sigma;
  Label label;
  label.blank();
  const std::int32_t n = ArAppend(kArGiven, 1, 1, ArIsConvex(z[0], z[1], z[2], z[3]), z, v, label);
  ArSetup(n);
  return n;
}

void SetUpTwoElements() {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  AddQuad({{0, 0}, {12, 1}, {10, 8}, {1, 6}});
  AddQuad({{0, 0}, {12, 0}, {4, 3}, {0, 10}});  // reflex corner at (4, 3)
  ArTermSetup();
}

Cf TermSum(Cf z, std::int32_t n, bool& corner) {
  Cf sum;
  Lf c = kFalse;
  for (std::int32_t code = 1; code <= 5; ++code) {
    Cf o;
    ArTermPotential(o, code, z, n, c);
    sum += o;
  }
  corner = IsTrue(c);
  return sum;
}

// Near formulas everywhere (no edge far series): the terms add up to the kernel, inside (real part,
// with the interior term) and outside (real and imaginary part, away from the kernel's far form).
TEST(ArelTerms, TermsAddUpToTheElementKernel) {
  SetUpTwoElements();
  ArelData.arsbfar = 1e6f;
  const Cf points[] = {{5, 4}, {2, 2}, {9, 6}, {6, -2}, {14, 4}, {-3, 3}, {5, 10}, {11, 9}, {3, 1.5f}, {1, 7}};
  for (std::int32_t n = 1; n <= 2; ++n) {
    for (const Cf z : points) {
      bool corner = false;
      Cf terms = TermSum(z, n, corner);
      ASSERT_FALSE(corner);
      Cf direct;
      ArElementPotential(direct, z, n);
      const bool inside = ArPointInElement(z, n);
      if (inside) terms += ArInteriorPotential(z, n);
      EXPECT_NEAR(terms.real(), direct.real(), 2e-5f * (1.0f + std::abs(direct))) << n << " " << z;
      const Cf Z = (z - ArelData.arcorner(1, n)) / (ArelData.arcorner(2, n) - ArelData.arcorner(1, n));
      if (!inside && std::abs(Z - ArelData.arzcloc(n)) < ArelData.arfarfac) {
        EXPECT_NEAR(terms.imag(), direct.imag(), 2e-5f * (1.0f + std::abs(direct))) << n << " " << z;
      }
      // Discharge: the terms' discharges against the element's, the interior one inside.
      Cf w, wd;
      for (std::int32_t code = 1; code <= 5; ++code) {
        Cf d;
        ArTermDischarge(d, code, z, n);
        w += d;
      }
      if (inside) {
        Cf d;
        ArInteriorDischarge(d, z, n);
        w += d;
      }
      ArElementDischarge(wd, z, n);
      EXPECT_NEAR(std::abs(w - wd), 0.0f, 2e-5f * (1.0f + std::abs(wd))) << n << " " << z;
    }
  }
}

// Each term's discharge is minus the z-derivative of its potential (central differences), near and
// far (default SBFA: the edges use their far series beyond |Z| = 2).
TEST(ArelTerms, TermDischargeIsMinusTheDerivativeOfItsPotential) {
  SetUpTwoElements();
  const Cf points[] = {{5, 4}, {6, -2}, {-9, 3}, {30, 25}, {-20, -15}};
  const float h = 0.01f;
  for (std::int32_t code = 1; code <= 5; ++code) {
    for (const Cf z : points) {
      Lf c = kFalse;
      Cf p1, p2, w;
      ArTermPotential(p1, code, z + h, 1, c);
      ArTermPotential(p2, code, z - h, 1, c);
      ArTermDischarge(w, code, z, 1);
      const Cf derivative = (p1 - p2) / (2.0f * h);
      // Along x: d Phi/dx = Re(dOmega/dz) = -Re W; on a branch cut only the real part counts.
      EXPECT_NEAR(derivative.real(), -w.real(), 2e-3f * (1.0f + std::abs(w))) << code << " " << z;
    }
  }
}

// At a corner: the corner flag asks for the interior term, the real part matches the kernel (corner
// 2 and the reflex corner 3 of the second element), and the discharge terms stay finite.
TEST(ArelTerms, CornerValues) {
  SetUpTwoElements();
  ArelData.arsbfar = 1e6f;
  for (std::int32_t n = 1; n <= 2; ++n) {
    for (std::int32_t k : {2, 3, 4}) {
      const Cf z = ArelData.arcorner(k, n);
      bool corner = false;
      const Cf terms = TermSum(z, n, corner);
      EXPECT_TRUE(corner);
      Cf direct;
      ArElementPotential(direct, z, n);
      EXPECT_NEAR(terms.real() + ArInteriorPotential(z, n), direct.real(), 1e-4f * (1.0f + std::abs(direct)))
          << n << " corner " << k;
    }
    for (std::int32_t k = 1; k <= 4; ++k) {
      for (std::int32_t code = 1; code <= 5; ++code) {
        Cf w;
        ArTermDischarge(w, code, ArelData.arcorner(k, n), n);
        EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag())) << n << " " << k << " " << code;
      }
    }
  }
}

// The series of every term about a box (Taylor) and about the outer expansion (logarithm and
// Laurent) against the term at points of that region.
TEST(ArelTerms, SeriesOfEachTermMatchTheTerm) {
  SetUpTwoElements();
  testing_support::OpenConsoleUnits();
  SuperblockDataData& s = SuperblockData;
  const std::int32_t N = 30;
  // Boxes away from the element; then one box over it, for the outer expansion.
  struct Layout {
    float x1, y1, x2, y2;
    std::int32_t nx;
    bool outer;
  };
  for (const Layout l : {Layout{40, 40, 80, 80, 2, false}, Layout{-50, -50, 50, 50, 1, true}}) {
    s.x1 = l.x1, s.y1 = l.y1, s.x2 = l.x2, s.y2 = l.y2, s.nx = l.nx;
    std::int32_t failed = 0;
    SbLayout(failed);
    ASSERT_EQ(failed, 0);
    for (std::int32_t code = 1; code <= 5; ++code) {
      for (std::int32_t e = 1; e <= SbExpansionCount(); ++e) {
        const bool outer = e == SbExpansionCount();
        if (outer != l.outer) continue;
        const Cd z0 = Cd(s.centre(e).real(), s.centre(e).imag());
        Cd c[kSbMaxTerms + 2];
        ArTermSeries(2, code, e, z0, s.scale, s.outerRadius, c, N);
        for (const Cd o : {Cd(0.3, 0.2), Cd(-0.5, 0.4), Cd(0.1, -0.6)}) {
          Cd z, value;
          if (outer) {
            z = z0 + 3.0 * static_cast<double>(s.outerRadius) * o / std::abs(o);
            HornerCD(value, N - 1, c + 1, static_cast<double>(s.outerRadius) / (z - z0));
            value += c[0] * std::log(z - z0);
          } else {
            z = z0 + static_cast<double>(s.scale) * o;
            HornerCD(value, N, c, (z - z0) / static_cast<double>(s.scale));
          }
          Cf term;
          Lf corner = kFalse;
          ArTermPotential(term, code, Cf(z), 2, corner);
          // Real parts: the imaginary parts of a logarithm may differ by its branch.
          EXPECT_NEAR(value.real(), term.real(), 2e-4 * (1.0 + std::abs(term))) << code << " e " << e << " " << z;
        }
      }
    }
  }
}

// The model of 300 area elements: heads and discharges with boxes on agree with the direct
// evaluation, in both layers, in the boxes (all inside the large element) and outside the window
// beyond the circle that holds the sources of the outer series.
TEST(ArelBoxes, BoxFieldAgreesWithTheDirectFieldForThreeHundredElements) {
  ASSERT_TRUE(testing_arel::BuildArelBoxModel());
  ASSERT_EQ(ArelData.narel, 300);
  std::vector<Cd> points;
  for (int i = 0; i <= 40; ++i)
    for (int j = 0; j <= 40; ++j) points.emplace_back(1.0 + 24.9 * i, 1.0 + 24.95 * j);
  for (int k = 0; k < 200; ++k)
    points.push_back(Cd(500.0, 500.0) + (1100.0 + 2.0 * k) * std::polar(1.0, 0.0314 * k));
  double largestPhi = 0.0, largestW = 0.0, scalePhi = 0.0, scaleW = 0.0;
  for (std::int32_t layer = 1; layer <= 2; ++layer) {
    for (const Cd z : points) {
      {
        Cd pd, pb, wd, wb;
        SbOff();
        PotentialAtD(pd, layer, z);
        DischargeAtD(wd, layer, z);
        SbSet(kTrue);
        ASSERT_TRUE(SbInUse());
        PotentialAtD(pb, layer, z);
        DischargeAtD(wb, layer, z);
        largestPhi = std::max(largestPhi, std::abs(pb.real() - pd.real()));
        largestW = std::max(largestW, std::abs(wb - wd));
        scalePhi = std::max(scalePhi, std::abs(pd.real() - RefPoints.constant(layer)));  // the elements' share
        scaleW = std::max(scaleW, std::abs(wd));
      }
    }
  }
  std::printf("largest differences: potential %g of %g, discharge %g of %g\n", largestPhi, scalePhi, largestW, scaleW);
  EXPECT_LT(largestPhi, 2e-6 * scalePhi) << largestPhi << " of " << scalePhi;
  EXPECT_LT(largestW, 1e-4 * scaleW) << largestW << " of " << scaleW;
}

// Every box lies wholly inside the large element: its entry carries the inside flag. The leaky
// elements are listed in both layers with opposite signs.
TEST(ArelBoxes, EntriesOfBoxesInsideALargeElementAndOfLeakyElements) {
  ASSERT_TRUE(testing_arel::BuildArelBoxModel());
  const ArelDataData& a = ArelData;
  for (std::int32_t b = 1; b <= SbBoxCount(); ++b) {
    ASSERT_GE(a.narbox(2, b), 1) << b;
    EXPECT_EQ(a.jarbox(1, b), 1) << b;
    EXPECT_TRUE(IsTrue(a.larboxin(1, b))) << b;
    EXPECT_EQ(a.narbox(1, b), a.narbox(2, b) + a.narbox(3, b)) << b;
    EXPECT_EQ(a.narbox(1, b), 8) << b;
    std::vector<std::int32_t> leaky1, leaky2;
    for (std::int32_t j = 1; j <= a.narbox(1, b); ++j) {
      const std::int32_t e = a.jarbox(j, b), n = std::abs(e);
      if (a.jarkind(n) != kArLeaky) continue;
      (j <= a.narbox(2, b) ? leaky1 : leaky2).push_back(e);
    }
    ASSERT_EQ(leaky1.size(), 1u) << b;
    ASSERT_EQ(leaky2.size(), 1u) << b;
    EXPECT_EQ(leaky1[0], -leaky2[0]);
    EXPECT_LT(leaky1[0], 0);  // subtracts in the layer above
  }
}

// A box inside an element whose five terms are all far from it (a small SBFA) still lists the
// element, without terms, so that the interior term is added there.
TEST(ArelBoxes, ABoxInsideAnElementWithAllTermsFarKeepsTheInteriorTerm) {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  AddSquare(kArGiven, 1, 1, Cd(500.0, 500.0), 5000.0, 0.1, 1e-4f);
  ArelData.arsbfar = 0.25f;  // SBFA 0.5
  SuperblockDataData& s = SuperblockData;
  s.x1 = 0.0f, s.y1 = 0.0f, s.x2 = 1000.0f, s.y2 = 1000.0f, s.nx = 5;
  std::int32_t failed = 0;
  SbLayout(failed);
  SbInit();
  ASSERT_TRUE(SbInUse());
  const ArelDataData& a = ArelData;
  for (std::int32_t b = 1; b <= SbBoxCount(); ++b) {
    ASSERT_EQ(a.narbox(2, b), 1) << b;
    EXPECT_EQ(a.jarbox(1, b), 1);
    EXPECT_EQ(a.narboxterm(1, b), 0);
    EXPECT_TRUE(IsTrue(a.larboxin(1, b)));
  }
  double largest = 0.0;
  for (const Cd z : {Cd(300, 300), Cd(20, 980), Cd(555, 123), Cd(999, 1), Cd(980, 20)}) {
    Cd pd, pb, wd, wb;
    SbOff();
    PotentialAtD(pd, 1, z);
    DischargeAtD(wd, 1, z);
    SbSet(kTrue);
    PotentialAtD(pb, 1, z);
    DischargeAtD(wb, 1, z);
    largest = std::max(largest, static_cast<double>(std::abs(a.arsigma(1) * ArInteriorPotential(Cf(z), 1))));
    EXPECT_NEAR(pb.real(), pd.real(), 2e-3) << z;
    EXPECT_NEAR(std::abs(wb - wd), 0.0, 1e-4 * std::abs(wd)) << z;
  }
  // Without the entry the potential would be off by the interior term.
  EXPECT_GT(largest, 1.0);
}

// An eleventh entry in a box: the message, the boxes switched off, the field direct; the counts keep
// the entries stored.
TEST(ArelBoxes, AFullBoxIsReportedAndTheFieldGoesDirect) {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 10.0, 20.0, 0.0);
  for (int k = 0; k < 11; ++k) AddSquare(kArGiven, 1, 1, Cd(50.0 + 3.0 * k, 50.0), 1.0, 0.0, 1e-3f);
  SuperblockDataData& s = SuperblockData;
  s.x1 = 0.0f, s.y1 = 0.0f, s.x2 = 100.0f, s.y2 = 100.0f, s.nx = 1;
  std::int32_t failed = 0;
  SbLayout(failed);
  host::Host().printToStdout = true;
  testing::internal::CaptureStdout();
  SbInit();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("+++THE NR. OF AREA-SINKS IN BOX NR    1,EXCEEDS THE MAXIMUMOF   10+++"), std::string::npos)
      << out;
  EXPECT_NE(out.find(superblock_msg::kSwitchedOff), std::string::npos) << out;
  EXPECT_FALSE(SbInUse());
  EXPECT_EQ(ArelData.narbox(1, 1), 10);
}

// An area element added after the series were formed makes them stale: the field goes direct until
// they are formed again, also when the count is restored by a reset and new elements.
TEST(ArelBoxes, ChangedElementsMakeTheSeriesStale) {
  ASSERT_TRUE(testing_arel::BuildArelBoxModel());
  AddSquare(kArGiven, 1, 1, Cd(500.0, 500.0), 8.0, 0.0, 1e-3f);
  EXPECT_FALSE(SbInUse());
  SbInit();
  EXPECT_TRUE(SbInUse());
  ArClear();
  for (int k = 0; k < 301; ++k) AddSquare(kArGiven, 1, 1, Cd(-5000.0 - 20.0 * k, 0.0), 5.0, 0.0, 1e-3f);
  EXPECT_FALSE(SbInUse());
}

}  // namespace arelbox_test
}  // namespace engine
