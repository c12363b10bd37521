#include "engine/shell/origin.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/shell/editform.hpp"
#include "engine/shell/posform.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/viewplaces.hpp"

namespace engine {

ModelOriginData ModelOrigin;

namespace {

int ViewDepth = 0;  // menu state: live ViewPositions scopes

// Moves the origin to o (fixed or placed), re-expressing the views held relative to a placed one.
void MoveOrigin(std::complex<double> o, bool fixed) {
  const double dx = ModelOrigin.x - o.real(), dy = ModelOrigin.y - o.imag();
  const bool views = ModelOrigin.placed;
  ModelOrigin.x = o.real();
  ModelOrigin.y = o.imag();
  ModelOrigin.fixed = fixed;
  ModelOrigin.placed = !fixed;
  if (views && (dx != 0.0 || dy != 0.0)) ReexpressViews(dx, dy);
}

// Half the spacing of singles at the larger of |x| and |y|: what a single holds of the position.
double SingleAccuracy(double x, double y) {
  const double m = std::max(std::fabs(x), std::fabs(y));
  int e = 0;
  std::frexp(m, &e);
  return std::ldexp(1.0, e - 25);
}

}  // namespace

void WarnIfFarFromOrigin(std::complex<double> relative) {
  const double x = relative.real(), y = relative.imag();
  if (ModelOrigin.warned || !std::isfinite(x) || !std::isfinite(y)) return;
  if (std::max(std::fabs(x), std::fabs(y)) <= kOriginHoldLimit) return;
  ModelOrigin.warned = true;
  Say(3, std::string(kFarFromOrigin1) + PositionField(ModelOrigin.x, 13, 5) + PositionField(ModelOrigin.y, 13, 5));
  Say(3, std::string(kFarFromOrigin2) + FmtE(SingleAccuracy(x, y), 10, 2, 1) + kFarFromOrigin3);
}

ViewPositions::ViewPositions() { ++ViewDepth; }
ViewPositions::~ViewPositions() { --ViewDepth; }

void ResetModelOrigin() { ModelOrigin = ModelOriginData{}; }

void SetModelOrigin(double x, double y) {
  ModelOrigin.x = x;
  ModelOrigin.y = y;
  ModelOrigin.fixed = true;
  ModelOrigin.placed = false;
}

void PlaceModelOrigin(double x, double y) {
  ModelOrigin.x = x;
  ModelOrigin.y = y;
  ModelOrigin.fixed = false;
  ModelOrigin.placed = true;
}

std::complex<double> OriginFor(std::complex<double> absolute) {
  if (ModelOrigin.fixed) return {ModelOrigin.x, ModelOrigin.y};
  return RuleOrigin(absolute);
}

std::complex<double> RuleOrigin(std::complex<double> absolute) {
  const double x = absolute.real();
  const double y = absolute.imag();
  if (std::isfinite(x) && std::isfinite(y) && std::hypot(x, y) > kOriginFreeRadius) {
    return {std::round(x / kOriginUnit) * kOriginUnit, std::round(y / kOriginUnit) * kOriginUnit};
  }
  return {0.0, 0.0};
}

void FixModelOrigin(std::complex<double> absolute) {
  if (!ModelOrigin.fixed) MoveOrigin(OriginFor(absolute), true);
}

bool ModelOriginIsZero() { return ModelOrigin.x == 0.0 && ModelOrigin.y == 0.0; }

std::complex<double> ToModel(std::complex<double> absolute) {
  if (ViewDepth > 0) return ToView(absolute);
  const bool wasFixed = ModelOrigin.fixed;
  FixModelOrigin(absolute);
  const std::complex<double> relative(absolute.real() - ModelOrigin.x, absolute.imag() - ModelOrigin.y);
  if (wasFixed) WarnIfFarFromOrigin(relative);
  return relative;
}

std::complex<double> ToView(std::complex<double> absolute) {
  if (!ModelOrigin.fixed && !ModelOrigin.placed) MoveOrigin(OriginFor(absolute), false);
  KeepViewPlace(ViewAxis::kX, absolute.real(), ModelOrigin.x);
  KeepViewPlace(ViewAxis::kY, absolute.imag(), ModelOrigin.y);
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
