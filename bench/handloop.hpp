// The hand-written loop that the field benchmarks measure the engine against: what one would write
// for a one-layer model of given or solved wells and constant-strength line sinks alone. Flat
// arrays, ln r from the squared distance, the real part of the line-sink closed form,
// single-precision terms added in double, on one thread. A yardstick for time, not a reference
// for the engine's digits.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "engine/aquifer/conversions.hpp"
#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/reference.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/aquifer/zones.hpp"

namespace bench_support {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

struct HandModel {
  std::vector<float> wx, wy, wrw2, wq;            // wells: position, rw^2, Q/(4 pi)
  std::vector<float> cx, cy, bx, by, bq, lf, lg;  // line sinks: centre, 2/(z2-z1), |.|^2, factor, 2 ln(L/2)
  double constant = 0.0;
  double k = 0.0, H = 0.0, b = 0.0;
};

inline HandModel ReadModel() {
  HandModel m;
  const auto& w = engine::WellArrays;
  constexpr float kInv4Pi = static_cast<float>(1.0 / (4.0 * 3.14159265358979323846));
  for (std::int32_t e = 1; e <= w.wlCount; ++e) {
    m.wx.push_back(w.wlPosition(e).real());
    m.wy.push_back(w.wlPosition(e).imag());
    m.wrw2.push_back(w.wlRadius(e) * w.wlRadius(e));
    m.wq.push_back(w.wlDischarge(e) * kInv4Pi);
  }
  const auto& l = engine::LinesinkArrays;
  for (std::int32_t i = 1; i <= l.lsCount; ++i) {
    const Cf z1 = l.lsStart(i), z2 = l.lsEnd(i);
    const Cf c = 0.5f * (z1 + z2);
    const Cf inv = 2.0f / (z2 - z1);
    const float len = std::abs(z2 - z1);
    m.cx.push_back(c.real());
    m.cy.push_back(c.imag());
    m.bx.push_back(inv.real());
    m.by.push_back(inv.imag());
    m.lf.push_back(l.lsStrength(i) * len * static_cast<float>(0.25 / 3.14159265358979323846));
    m.lg.push_back(2.0f * std::log(0.5f * len));
  }
  m.constant = engine::RefPoints.constant(1);
  double n;
  engine::ZonePropsAt(1, Cd(0.0, 0.0), m.k, m.H, m.b, n);
  return m;
}

// Re[(Z + 1) ln(Z + 1)] for Z = X + iY.
inline float EndTerm(float x, float y) {
  const float r2 = x * x + y * y;
  if (r2 <= 1e-8f) return 0.0f;
  return 0.5f * x * std::log(r2) - y * std::atan2(y, x);
}

inline float HandWells(const HandModel& m, float x, float y) {
  float wells = 0.0f;
  for (std::size_t i = 0; i < m.wx.size(); ++i) {
    const float dx = x - m.wx[i], dy = y - m.wy[i];
    const float r2 = dx * dx + dy * dy;
    if (r2 > m.wrw2[i]) wells += m.wq[i] * std::log(r2 / m.wrw2[i]);
  }
  return wells;
}

inline float HandSinks(const HandModel& m, float x, float y) {
  float sinks = 0.0f;
  for (std::size_t i = 0; i < m.cx.size(); ++i) {
    const float dx = x - m.cx[i], dy = y - m.cy[i];
    const float X = dx * m.bx[i] - dy * m.by[i], Y = dx * m.by[i] + dy * m.bx[i];
    sinks += m.lf[i] * (EndTerm(X + 1.0f, Y) - EndTerm(X - 1.0f, Y) + m.lg[i] - 2.0f);
  }
  return sinks;
}

inline double HandHead(const HandModel& m, Cd zd) {
  const float x = static_cast<float>(zd.real()), y = static_cast<float>(zd.imag());
  const double phi = m.constant + static_cast<double>(HandWells(m, x, y)) + static_cast<double>(HandSinks(m, x, y));
  return engine::PotentialToHeadF(phi, m.k, m.H, m.b);
}

}  // namespace bench_support
