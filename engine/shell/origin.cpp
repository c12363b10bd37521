#include "engine/shell/origin.hpp"

#include <cmath>

namespace engine {

ModelOriginData ModelOrigin;

void ResetModelOrigin() { ModelOrigin = ModelOriginData{}; }

void SetModelOrigin(double x, double y) {
  ModelOrigin.x = x;
  ModelOrigin.y = y;
  ModelOrigin.fixed = true;
}

void FixModelOrigin(std::complex<double> absolute) {
  if (ModelOrigin.fixed) return;
  const double x = absolute.real();
  const double y = absolute.imag();
  if (std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) > kOriginFreeRadius) {
    SetModelOrigin(std::round(x / kOriginUnit) * kOriginUnit, std::round(y / kOriginUnit) * kOriginUnit);
  } else {
    SetModelOrigin(0.0, 0.0);
  }
}

bool ModelOriginIsZero() { return ModelOrigin.x == 0.0 && ModelOrigin.y == 0.0; }

std::complex<double> ToModel(std::complex<double> absolute) {
  FixModelOrigin(absolute);
  return {absolute.real() - ModelOrigin.x, absolute.imag() - ModelOrigin.y};
}

double ToModelX(double x) { return x - ModelOrigin.x; }
double ToModelY(double y) { return y - ModelOrigin.y; }

std::complex<double> FromModel(std::complex<double> relative) {
  return {relative.real() + ModelOrigin.x, relative.imag() + ModelOrigin.y};
}

double FromModelX(double x) { return x + ModelOrigin.x; }
double FromModelY(double y) { return y + ModelOrigin.y; }

}  // namespace engine
