// Discharge across a line segment by the trapezoid rule with interval halving.
#include "engine/field/linedischarge.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/aquifer/linesink.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/field/superposition.hpp"
#include "engine/model/field.hpp"
#include "engine/numerics/precision.hpp"
#include "engine/shell/editform.hpp"

namespace engine {

namespace {

using Cf = std::complex<float>;
using Cd = std::complex<double>;

// Wells taken as peaks at most: the nearest to the segment.
constexpr std::size_t kMaxPeaks = 64;
// A well's peak is narrow, and its foot cuts the segment, when its distance is below this share of
// the segment's length; a wider one the even samples resolve as they are.
constexpr double kNarrow = 0.25;
// How far inside its piece an end on a screen is sampled, as a share of the piece.
constexpr double kJumpInset = 1e-3;

// The discharge at a point, rounded to single precision, times d: the integrand is -Im of it.
Cd DischargeTimes(std::int32_t layer, Cf point, Cd d) {
  Cd w;
  DischargeAtD(w, layer, Widen(point));
  return Widen(Narrow(w)) * d;
}
double Integrand(std::int32_t layer, Cf point, Cd d) { return -DischargeTimes(layer, point, d).imag(); }
// The water the layer gains per unit area at a point (recharge, leakage in): the divergence of its
// discharge, what enters through the bottom less what leaves through the top.
double Divergence(std::int32_t layer, Cf point) {
  const Cd z = Widen(point);
  return LeakageAtD(layer, layer + 1, z, 0.0) - LeakageAtD(layer, layer, z, 0.0);
}

// A stretch t in [ta, tb] of the segment (t from 0 at z1 to 1 at z2), sampled evenly in u where
// t = foot + width sinh u (width 0: evenly in t).
struct Piece {
  double ta = 0.0, tb = 1.0;
  double foot = 0.0, width = 0.0;
  double ua = 0.0, ub = 1.0;
  // An end on a well's screen circle, where the flow jumps: sampled just inside the piece.
  bool jumpA = false, jumpB = false;
  // Sampled on the segment itself, not on the shifted path (about a screen the strip between them
  // meets: the well's flow leaves the strip through the screen's circle).
  bool onSegment = false;
  double T(double u) const { return width > 0.0 ? foot + width * std::sinh(u) : u; }
  double dTdu(double u) const { return width > 0.0 ? width * std::cosh(u) : 1.0; }
};

struct Peak {
  double foot = 0.0, width = 0.0;  // in units of the segment's length
  // About a screen that the segment or the path crosses: the stretch sampled on the segment, over
  // the longer of their chords, and where the segment itself enters and leaves the screen.
  double nearA = 0.0, nearB = 0.0;
  double enter = 0.0, leave = 0.0;
  bool crosses = false, segmentCrosses = false;
};

// Wells and line-sink ends nearer the sampled path than a quarter of the segment's length, nearer the
// segment than its length, and off the path by more than a well's radius.
std::vector<Peak> Peaks(Cd a, Cd d, double offset) {
  const double length = std::abs(d);
  std::vector<Peak> peaks;
  if (!(length > 0.0) || !std::isfinite(length)) return peaks;
  auto take = [&](Cd z, double radius) {
    // In the frame of the path: z1 + offset i d at 0, z2 + offset i d at 1.
    const Cd rel = (z - a) / d - Cd(0.0, offset);
    const double foot = rel.real(), width = std::abs(rel.imag());
    const double nearest = std::abs(rel - Cd(std::clamp(foot, 0.0, 1.0), 0.0));
    if (!(nearest < 1.0) || !std::isfinite(foot)) return;
    // Inside a well's screen the well has no flow: the flow jumps where a line enters and leaves it.
    // About a screen that the segment or the path crosses, the segment itself is sampled, cut where
    // it enters and leaves the screen; outside, the well's flow varies over the screen's radius.
    const double r = radius / length;
    const double onSegment = std::abs(rel.imag() + offset);
    const double nearer = std::min(width, onSegment);
    if (r > 0.0 && nearer < r) {
      Peak peak{foot, r};
      const double half = std::sqrt((r - nearer) * (r + nearer));
      peak.nearA = foot - half;
      peak.nearB = foot + half;
      peak.crosses = true;
      if (onSegment < r) {
        const double chord = std::sqrt((r - onSegment) * (r + onSegment));
        peak.enter = foot - chord;
        peak.leave = foot + chord;
        peak.segmentCrosses = true;
      }
      if (peak.nearB > 0.0 && peak.nearA < 1.0) peaks.push_back(peak);
      return;
    }
    if (!(width < kNarrow) || !(width > 1e-3 * offset) || !(width > r)) return;
    peaks.push_back({foot, width});
  };
  const WellArraysData& wa = WellArrays;
  for (std::int32_t w = 1; w <= wa.wlCount; ++w)
    take(Widen(wa.wlPosition(w)), std::abs(static_cast<double>(wa.wlRadius(w))));
  // A line sink's flow across a line beside it steps up and down within the line's distance of its ends.
  const LinesinkArraysData& ls = LinesinkArrays;
  for (std::int32_t i = 1; i <= ls.lsCount; ++i) {
    take(Widen(ls.lsStart(i)), 0.0);
    take(Widen(ls.lsEnd(i)), 0.0);
  }
  if (peaks.size() > kMaxPeaks) {
    auto distance = [](const Peak& p) { return std::abs(Cd(p.foot - std::clamp(p.foot, 0.0, 1.0), p.width)); };
    std::nth_element(peaks.begin(), peaks.begin() + kMaxPeaks, peaks.end(),
                     [&](const Peak& x, const Peak& y) { return distance(x) < distance(y); });
    peaks.resize(kMaxPeaks);
  }
  std::sort(peaks.begin(), peaks.end(), [](const Peak& x, const Peak& y) { return x.foot < y.foot; });
  return peaks;
}

// The segment cut into stretches, each about the peak nearest along it, cut again at that peak's foot.
std::vector<Piece> Pieces(const std::vector<Peak>& peaks) {
  std::vector<Piece> pieces;
  if (peaks.empty()) {
    pieces.push_back(Piece{});
    return pieces;
  }
  const std::size_t n = peaks.size();
  for (std::size_t k = 0; k < n; ++k) {
    const double lo = k == 0 ? 0.0 : std::clamp(0.5 * (peaks[k - 1].foot + peaks[k].foot), 0.0, 1.0);
    const double hi = k + 1 == n ? 1.0 : std::clamp(0.5 * (peaks[k].foot + peaks[k + 1].foot), 0.0, 1.0);
    if (!(hi > lo)) continue;
    const double f = peaks[k].foot, h = peaks[k].width;
    // The stretch is cut at the foot and where a path enters or leaves a screen within it.
    std::vector<std::pair<double, bool>> cuts{{lo, false}};
    if (f > lo && f < hi) cuts.push_back({f, false});
    for (const Peak& q : peaks) {
      if (!q.crosses) continue;
      for (const double t : {q.nearA, q.nearB})
        if (t > lo && t < hi) cuts.push_back({t, true});
      if (!q.segmentCrosses) continue;
      for (const double t : {q.enter, q.leave})
        if (t > lo && t < hi) cuts.push_back({t, true});
    }
    cuts.push_back({hi, false});
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
      const double ta = cuts[c].first, tb = cuts[c + 1].first;
      if (!(tb > ta)) continue;
      Piece p{ta, tb, f, h, std::asinh((ta - f) / h), std::asinh((tb - f) / h)};
      p.jumpA = cuts[c].second;
      p.jumpB = cuts[c + 1].second;
      const double mid = 0.5 * (ta + tb);
      for (const Peak& q : peaks) p.onSegment = p.onSegment || (q.crosses && mid > q.nearA && mid < q.nearB);
      pieces.push_back(p);
    }
  }
  return pieces;
}

}  // namespace

LineDischargeResult DischargeAcrossLine(std::int32_t layer, Cf z1, Cf z2, float offset, float tol,
                                  std::int32_t maxHalvings) {
  const Cd a = Widen(z1);
  const Cd d = Widen(z2) - a;
  const Cd shift = static_cast<double>(offset) * Cd(0.0, 1.0) * d;
  const std::vector<Piece> pieces = Pieces(Peaks(a, d, offset));
  // Every piece halves alike: a well's two pieces halve as far as one segment, more pieces less far.
  std::int32_t cut = 0;
  while ((std::size_t{2} << cut) < pieces.size()) ++cut;
  const std::int32_t limit = std::min(maxHalvings, kMaxLineHalvings - cut);
  const double tolerance = tol;

  // The integrand at parameter t of the segment times dt/du; the segment's ends unshifted. Beside it
  // the divergence at the same point times dt/du: the strip between the segment and the shifted
  // path, offset |d| wide, gains that water, which crosses the path but not the segment.
  auto point = [&](const Piece& p, double u, bool end) {
    const double t = end ? (u == p.ua ? p.ta : p.tb) : p.T(u);
    if (end && t == 0.0) return z1;
    if (end && t == 1.0) return z2;
    return Narrow(a + (p.onSegment ? Cd(0.0) : shift) + t * d);
  };
  struct Sample {
    double flow = 0.0, gain = 0.0;
  };
  auto sample = [&](const Piece& p, double u, bool end) {
    // An end on a screen is sampled a little inside its piece, on the piece's side of the jump: the
    // trapezoid sums still tend to the piece's integral.
    if (end && (u == p.ua ? p.jumpA : p.jumpB)) {
      u += (u == p.ua ? 1.0 : -1.0) * kJumpInset * (p.ub - p.ua);
      end = false;
    }
    const Cf at = point(p, u, end);
    const double w = p.dTdu(u);
    return Sample{Integrand(layer, at, d) * w, p.onSegment ? 0.0 : Divergence(layer, at) * w};
  };
  // The path leaves z1 and comes back to z2 across two short caps, offset d long, each taken at its
  // segment end: -Im(W i offset d) = -offset Re(W d) there, and the opposite at z2. Where the
  // samples step from the path to the segment about a screen and back, the same caps, each taken
  // halfway up its step just outside the stretch on the segment.
  double caps = 0.0;
  for (std::size_t i = 0; i <= pieces.size(); ++i) {
    const bool before = i > 0 && !pieces[i - 1].onSegment;
    const bool after = i < pieces.size() && !pieces[i].onSegment;
    if (before == after) continue;
    const double sign = before ? 1.0 : -1.0;
    if (i == 0 || i == pieces.size()) {
      caps += sign * DischargeTimes(layer, i == 0 ? z1 : z2, d).real();
      continue;
    }
    // The step by Simpson's rule, just outside the stretch (one of its ends lies on the screen).
    const double room = kJumpInset * std::min(pieces[i - 1].tb - pieces[i - 1].ta, pieces[i].tb - pieces[i].ta);
    const double t = before ? pieces[i].ta - room : pieces[i].ta + room;
    auto across = [&](double up) { return DischargeTimes(layer, Narrow(a + up * shift + t * d), d).real(); };
    caps += sign * (across(0.0) + 4.0 * across(0.5) + across(1.0)) / 6.0;
  }
  caps *= static_cast<double>(offset);
  const double strip = static_cast<double>(offset) * std::norm(d);
  std::vector<Sample> sums(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const Sample s1 = sample(p, p.ua, true), s2 = sample(p, p.ub, true);
    sums[i] = Sample{(s1.flow + s2.flow) / 2.0, (s1.gain + s2.gain) / 2.0};
  }
  auto total = [&](std::int64_t n) {
    double flow = caps, gain = 0.0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const double h = (pieces[i].ub - pieces[i].ua) / static_cast<double>(n);
      flow += sums[i].flow * h;
      gain += sums[i].gain * h;
    }
    return flow - strip * gain;
  };
  double estimate = total(1);
  // The error said is the larger of the last two differences: two passes that agree by chance (a
  // flow that jumps at element edges, sampled coarsely) do not pass for the limit.
  double err = 0.0, before = 0.0;
  LineDischargeResult r;
  std::int64_t n = 2;
  for (std::int32_t k = 1;; ++k) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      for (std::int64_t j = 1; j <= n / 2; ++j) {
        const double u = p.ua + (static_cast<double>(2 * j - 1) / static_cast<double>(n)) * (p.ub - p.ua);
        const Sample s = sample(p, u, false);
        sums[i].flow += s.flow;
        sums[i].gain += s.gain;
      }
    }
    const double next = total(n);
    const double step = std::abs(next - estimate);
    err = std::max(step, before);
    before = step;
    estimate = next;
    r.passes = k;
    r.relative = false;
    if (std::abs(estimate) <= TinyDble()) {
      r.met = true;
      break;
    }
    if (std::abs(estimate) > tolerance) {
      err /= std::abs(estimate);
      r.relative = true;
    }
    if (err < tolerance && k >= 2) {
      r.met = true;
      break;
    }
    if (k >= limit) {
      // The passes allowed are made: met when their error lies within tol all the same.
      r.met = err < tolerance;
      break;
    }
    n *= 2;
  }
  r.q = static_cast<float>(estimate);
  r.error = static_cast<float>(err);
  return r;
}

float DischargeAcrossLine(std::int32_t layer, Cf z1, Cf z2, float offset, float tol, float& error,
                          std::int32_t maxHalvings) {
  const LineDischargeResult r = DischargeAcrossLine(layer, z1, z2, offset, tol, maxHalvings);
  error = r.error;
  return r.q;
}

std::string LineDischargeShortfall(const LineDischargeResult& r, float tol, const std::string& howMore) {
  using namespace linedischarge_msg;
  if (r.met) return "";
  auto trim = [](std::string s) { return s.erase(0, s.find_first_not_of(' ')); };
  return kShort1 + std::to_string(r.passes) + kShort2 + trim(FmtE(r.error, 9, 2, 1)) + kShort3 +
         trim(FmtE(tol, 9, 2, 1)) + kShort4 + howMore + kShort5 + std::to_string(kMaxLineHalvings) + kShort6;
}

}  // namespace engine
