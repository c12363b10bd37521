// The jump of a streamline's elevation across a vertical boundary between two aquifer zones with
// different base and thickness: the flow below the streamline is the same on both sides.
//
// The density terms of the jump carry factors that nothing sets; with them at zero the jump is that
// of constant density, which is what is computed here (k_in and k_out enter only those terms).
#include <cmath>
#include <complex>

#include "engine/model/field.hpp"
#include "engine/numerics/newton.hpp"
#include "engine/vardens/vardens.hpp"

namespace engine {

namespace {

// The module block of one jump, read by the residual functions.
struct JumpData {
  std::int32_t layer = 1;
  double nx = 0, ny = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double zin = 0;
  double bin = 0, tin = 0, bout = 0, tout = 0, hin = 1, hout = 1;
  double qnIn = 0, qnOut = 0;
};
// Work storage of one streamline jump; the tracer and the check call it on the engine's thread.
JumpData Jump;

double Fin(double z) { return z > Jump.bin ? Jump.qnIn * (z - Jump.bin) / Jump.hin : 0.0; }
double Fout(double z) { return z > Jump.bout ? Jump.qnOut * (z - Jump.bout) / Jump.hout : 0.0; }

double NormalDischargeD(double x, double y) {
  std::complex<double> w;
  DischargeAtD(w, Jump.layer, {x, y});
  return w.real() * Jump.nx - w.imag() * Jump.ny;
}
double NormalDischarge(double x, double y) {
  std::complex<float> w;
  DischargeAt(w, Jump.layer, {static_cast<float>(x), static_cast<float>(y)});
  return static_cast<double>(w.real()) * Jump.nx - static_cast<double>(w.imag()) * Jump.ny;
}
double Din(double) { return NormalDischargeD(Jump.x1, Jump.y1) / Jump.hin; }
double Dout(double) { return NormalDischargeD(Jump.x2, Jump.y2) / Jump.hout; }
double Rout(double z) { return Fin(Jump.zin) - Fout(z); }
double Rin(double z) { return Fin(Jump.zin) - Fin(z); }
double Sign(double v) { return v < 0.0 ? -1.0 : 1.0; }

// The jump in double precision; zout keeps its value where no step sets it.
void VdJumpSolve(double& zout, bool& turnsBack, bool& noRoot) {
  const double acc = DensityData.rootAccuracy;
  const int maxit = DensityData.rootIterations;
  JumpData& j = Jump;
  double E = Din(j.zin);
  if (E < 0.0) {
    j.nx = -j.nx;
    j.ny = -j.ny;
    E = -E;
  }
  j.qnIn = NormalDischarge(j.x1, j.y1);
  j.qnOut = NormalDischarge(j.x2, j.y2);
  auto gap = [](double z) { return Fin(z) - Fout(z); };
  double w = gap(j.zin);
  const bool small = w < 1e-4 * j.qnIn;
  if (w == 0.0) {
    if (std::fabs(j.zin - j.tin) < acc) {
      w = gap(j.zin - acc);
    } else if (std::fabs(j.zin - j.bin) < acc) {
      w = gap(j.zin + acc);
    }
  }
  const bool up = w >= 0.0;
  double lo = 0, hi = 0, guess = 0;
  if (up) {
    lo = std::max(j.zin, j.bout);
    hi = j.tout;
    guess = lo + acc;
    if (guess >= hi) {
      if (small && Sign(Dout(j.tout)) == Sign(E)) {
        zout = j.tout;
        return;
      }
      if (!small) {
        noRoot = true;
        return;
      }
    }
  } else {
    lo = j.bout;
    hi = std::min(j.zin, j.tout);
    guess = hi - acc;
    if (lo > guess && Sign(Dout(j.bout)) == Sign(E)) {
      zout = j.bout;
      return;
    }
  }
  // The flow on the out side turns within the aquifer.
  if ((j.qnOut * (guess - j.bout) / j.hout < 0.0 || (j.zin >= j.bout && Sign(Dout(j.zin)) != Sign(E)))) {
    Lf failed = kFalse;
    const double s = NewtonRaphson(Dout, j.bout, j.tout, acc, guess, 0, maxit, failed);
    if (!IsTrue(failed)) guess = up ? std::max(s + 10.0 * acc, guess) : std::min(s - 10.0 * acc, guess);
  }
  Lf failed = kFalse;
  zout = NewtonRaphson(Rout, lo, hi, acc, guess, 0, maxit, failed);
  if (!IsTrue(failed) && Sign(Dout(zout)) == Sign(E)) return;
  // The streamline turns back to the in side.
  double blo = up ? j.zin : j.bin, bhi = up ? j.tin : j.zin;
  failed = kFalse;
  const double s = NewtonRaphson(Din, blo, bhi, acc, guess, 0, maxit, failed);
  if (IsTrue(failed)) {
    noRoot = true;
    return;
  }
  guess = 2.0 * s - j.zin;
  if (up) blo = s; else bhi = s;
  failed = kFalse;
  zout = NewtonRaphson(Rin, blo, bhi, acc, guess, 0, maxit, failed);
  if (IsTrue(failed)) noRoot = true; else turnsBack = true;
}

}  // namespace

void VdStreamlineJump(std::int32_t layer, float xin, float yin, float zin, float xout, float yout, float& zout,
                      float nx, float ny, float basein, float baseout, float hin, float hout, float, float,
                      Lf& turnsBack, Lf& noRoot) {
  JumpData& j = Jump;
  j.layer = layer;
  j.nx = nx;
  j.ny = ny;
  j.x1 = xin;
  j.y1 = yin;
  j.x2 = xout;
  j.y2 = yout;
  j.zin = zin;
  j.bin = basein;
  j.bout = baseout;
  j.hin = hin;
  j.hout = hout;
  j.tin = j.bin + j.hin;
  j.tout = j.bout + j.hout;
  // A zone without thickness has no flow below any elevation: no streamline crosses into it.
  if (hin <= 0.0f || hout <= 0.0f) {
    noRoot = kTrue;
    return;
  }
  double z = zout;
  bool back = false, none = false;
  VdJumpSolve(z, back, none);
  zout = static_cast<float>(z);
  if (back) turnsBack = kTrue;
  if (none) noRoot = kTrue;
}

}  // namespace engine
