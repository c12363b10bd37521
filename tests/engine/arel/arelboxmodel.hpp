// A model of 300 area elements of every kind in two layers with superblock boxes laid out over
// [0, 1000]^2 (5 x 5 boxes of side 200, 30 series terms, SBFA 4), strengths set as after a solve. One
// element of side 10000 encloses the whole window, so every box lies wholly inside it. Each box holds
// six small elements (side 8, within 20 of its centre): two given on the top and one
// multi-resistance on the top of layer 1, one resistance on the bottom of layer 1, one leaky between
// layers 1 and 2, one resistance on the top of layer 2, so that a box has 8 entries over both layers;
// 149 more lie on a ring 1000 to 1400 from the window centre.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>

#include "engine/arel/arel.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/model/superblock.hpp"
#include "tests/support/fixtures.hpp"

namespace testing_arel {

inline std::int32_t AddSquare(std::int32_t kind, std::int32_t layer, std::int32_t side, std::complex<double> c,
                              double half, double angle, float sigma) {
  std::complex<float> z[4];
  for (int k = 0; k < 4; ++k) {
    const double a = angle + 1.5707963267948966 * k + 0.7853981633974483;
    z[k] = std::complex<float>(c + half * std::sqrt(2.0) * std::complex<double>(std::cos(a), std::sin(a)));
  }
  engine::ArOrderCorners(z[0], z[1], z[2], z[3]);
  engine::ArValues v;
  v.sigma = sigma;
  v.res = 10.0f;
  v.thick = 1.0f;
  engine::Label label;
  label.blank();
  const std::int32_t n =
      engine::ArAppend(kind, layer, side, engine::ArIsConvex(z[0], z[1], z[2], z[3]), z, v, label);
  engine::ArSetup(n);
  return n;
}

// Builds the model and forms the boxes (true when they are in use).
inline bool BuildArelBoxModel() {
  testing_support::OpenConsoleUnits();
  testing_support::SetLayer(1, 10.0, 20.0, 100.0);
  testing_support::SetLayer(2, 5.0, 50.0, 0.0);
  engine::RfPutPoint(1, 150.0, std::complex<double>(-20000.0, 5000.0), engine::kTrue);
  engine::RefPoints.constant(1) = 30000.0f;  // as after a solve: heads in the layers' range
  engine::RefPoints.constant(2) = 30000.0f;
  std::mt19937 rng(20261212u);
  std::uniform_real_distribution<double> offset(-20.0, 20.0), unit(0.0, 1.0), strength(-1e-3, 1e-3);
  auto sigma = [&] { return static_cast<float>(strength(rng)); };
  using engine::kArGiven;
  using engine::kArLeaky;
  using engine::kArMultiResistance;
  using engine::kArResistance;
  AddSquare(kArGiven, 1, 1, {500.0, 500.0}, 5000.0, 0.1, 1e-4f);
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) {
      const std::complex<double> c(100.0 + 200.0 * i, 100.0 + 200.0 * j);
      auto at = [&] { return c + std::complex<double>(offset(rng), offset(rng)); };
      AddSquare(kArGiven, 1, 1, at(), 4.0, unit(rng), sigma());
      AddSquare(kArGiven, 1, 1, at(), 4.0, unit(rng), sigma());
      AddSquare(kArMultiResistance, 1, 1, at(), 4.0, unit(rng), sigma());
      AddSquare(kArResistance, 1, 2, at(), 4.0, unit(rng), sigma());
      AddSquare(kArLeaky, 1, 1, at(), 4.0, unit(rng), sigma());
      AddSquare(kArResistance, 2, 1, at(), 4.0, unit(rng), sigma());
    }
  }
  const std::int32_t kinds[4] = {kArGiven, kArResistance, kArMultiResistance, kArLeaky};
  for (int k = 0; k < 149; ++k) {
    const double r = 1000.0 + 400.0 * unit(rng), a = 6.283185307179586 * unit(rng);
    const std::complex<double> c(500.0 + r * std::cos(a), 500.0 + r * std::sin(a));
    const std::int32_t kind = kinds[k % 4];
    AddSquare(kind, kind == kArLeaky ? 1 : 1 + k % 2, kind == kArLeaky ? 1 : 1 + (k / 2) % 2, c,
              5.0 + 10.0 * unit(rng), unit(rng), sigma());
  }
  engine::ArelData.arsbfar = 2.0f;  // SBFA 4
  engine::SuperblockDataData& s = engine::SuperblockData;
  s.x1 = 0.0f, s.y1 = 0.0f, s.x2 = 1000.0f, s.y2 = 1000.0f, s.nx = 5;
  std::int32_t failed = 0;
  engine::SbLayout(failed);
  s.terms = 30;
  engine::SbInit();
  return engine::SbInUse();
}

}  // namespace testing_arel
