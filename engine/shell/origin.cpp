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

std::complex<double> OriginFor(std::complex<double> absolute) {
  if (ModelOrigin.fixed) return {ModelOrigin.x, ModelOrigin.y};
  const double x = absolute.real();
  const double y = absolute.imag();
  if (std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) > kOriginFreeRadius) {
    return {std::round(x / kOriginUnit) * kOriginUnit, std::round(y / kOriginUnit) * kOriginUnit};
  }
  return {0.0, 0.0};
}

void FixModelOrigin(std::complex<double> absolute) {
  if (ModelOrigin.fixed) return;
  const std::complex<double> o = OriginFor(absolute);
  SetModelOrigin(o.real(), o.imag());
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
