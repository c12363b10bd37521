// Newton-Raphson root finder (see newton.hpp).
#include "engine/numerics/newton.hpp"

#include <cmath>
#include <string>

#include "engine/numerics/messages.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/termio.hpp"

namespace engine {
namespace {

// The start value outlives a call: start modes 0 and 1 set it and each restart moves it, so a
// later call in another mode resumes from there, not from the last iterate.
struct NewtonStateData {
  double start = 0.0;  // start value, kept for the next call
};
// Tables and settings; lives for the process.
NewtonStateData NewtonState;

void ListFunctionValues(NewtonFunction f, double xMin, double xMax) {
  MessageLines(1).set(numtext::kNewtonHeader1);
  MessageLines(2).set(numtext::kNewtonHeader2);
  TermIo(4, 2);
  for (int j = 0; j <= 19; ++j) {
    // Twenty points make 19 intervals, so both bounds are listed.
    const double x = xMin + j * (xMax - xMin) / 19.0;
    MessageLines(1).set(FmtE(x, 14, 6) + FmtE(f(x), 14, 6));
    TermIo(4, 1);
  }
}

}  // namespace

double NewtonRaphson(NewtonFunction f, double xMin, double xMax, double eps, double xStart, int mode,
                     int maxIt, Lf& failed) {
  auto& st = NewtonState;
  failed = kFalse;
  if (eps > xMax - xMin) return xMin;
  // Modes 2 and 3 start like 0 and 1; mode 4 leaves the stored start alone.
  const int startMode = mode & ~2;
  if (startMode == 0)
    st.start = xStart;
  else if (startMode == 1)
    st.start = 0.5;
  const double h = eps * (xMax - xMin);
  double x = st.start;
  double xNew = x;
  double fPrev = 0.0;
  int iterations = 0;
  int restarts = 0;
  for (;;) {
    const double f0 = f(x);
    const double slope = (x + h > xMax) ? (f0 - f(x - h)) / h : (f(x + h) - f0) / h;
    const double step = f0 / slope;
    xNew = x - step;
    // fPrev is 0 on the first pass, so the earliest return is on the second, and only when |f| has
    // fallen as well.
    if (std::abs(step) < h && std::abs(fPrev) > std::abs(f0)) return xNew;
    if (++iterations >= maxIt) break;
    if (xNew < xMin || xNew > xMax) {
      if (++restarts >= maxIt) break;
      // Halves the distance from the start to the bound that was crossed: from 0.5 with xMax = 1
      // to 0.75, then 0.875.
      st.start = (st.start + (xNew < xMin ? xMin : xMax)) / 2.0;
      x = st.start;
    } else {
      x = xNew;
    }
    fPrev = f0;
  }
  failed = kTrue;
  if (mode >= 2) ListFunctionValues(f, xMin, xMax);
  return xNew;
}

}  // namespace engine
