// Interim bodies of the area-element and aquitard routines until they are built.
#include <complex>
#include "engine/arel/arel.hpp"
#include "engine/shell/menuframe.hpp"

namespace engine {

void ArelMenu() { InterimModuleMenu(); }
void AquitardMenu(double*, std::int32_t&, double*, std::int32_t&) { InterimModuleMenu(); }
void AtSolveEntry(double*, std::int32_t&, double*, std::int32_t&, Lf&) {}
void ArReset() {}
void ArDraw(std::int32_t) {}
void AtReset() {}
void AtDraw(std::int32_t) {}
void AtSetChanged(Lf) {}

void ArPotentialGiven(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void ArPotential(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void ArPotentialBox(std::complex<float>& omega, std::int32_t, std::int32_t, std::complex<float>) { omega = 0.0f; }
void ArDischargeGiven(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void ArDischarge(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void ArDischargeBox(std::complex<float>& w, std::int32_t, std::int32_t, std::complex<float>) { w = 0.0f; }
float ArLeakageGiven(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }
float ArLeakage(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }
double AtResistanceD(std::int32_t, std::int32_t, std::complex<double>) { return 0.0; }
double AtHeadD(std::int32_t, std::int32_t, std::complex<double>) { return 0.0; }
double AtLeakageD(std::int32_t, std::int32_t, std::complex<double>) { return 0.0; }
float AtResistance(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }
float AtHead(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }
float AtLeakage(std::int32_t, std::int32_t, std::complex<float>) { return 0.0f; }
double AtMResistance(std::int32_t, std::int32_t, std::complex<double>) { return 0.0; }
double AtMHead(std::int32_t, std::int32_t, std::complex<double>) { return 0.0; }

std::int32_t ArNumEquations() { return 0; }
void AtSolveMRes(std::int32_t, std::int32_t, std::int32_t, double*, double*, double*, double*, std::int32_t*,
                 std::int32_t&, std::int32_t&) {}
void AtSolveMHead(std::int32_t, std::int32_t, std::int32_t, double*, double*, double*, double*, std::int32_t*,
                  std::int32_t&, std::int32_t&) {}

// Series of a logarithm (the area-element module's routines; interim bodies by their formulas).
void LogNearCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                 std::complex<double> s, std::complex<double>* out, double R) {
  if (n < 1) return;
  out[0] = c0 + q * std::log(r - s);
  const std::complex<double> rho = R / (s - r);
  std::complex<double> p(1.0, 0.0);
  for (std::int32_t i = 1; i < n; ++i) {
    p *= rho;
    out[i] = -q * p / static_cast<double>(i);
  }
}
void LogFarCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                std::complex<double> s, std::complex<double>* out, double R) {
  if (n < 1) return;
  out[0] = q;
  out[1] = c0;
  std::complex<double> p(1.0, 0.0);
  for (std::int32_t i = 1; i < n; ++i) {
    p = p * (s - r) / R;
    out[i + 1] = -q * p / static_cast<double>(i);
  }
}

float ArLeakyLeakage(std::int32_t, std::complex<double>) { return 0.0f; }

}  // namespace engine
