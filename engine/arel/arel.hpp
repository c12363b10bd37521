// Area elements and aquitards.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

void ArelMenu();
void AquitardMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);
void AtSolveEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength, Lf& flag);
void ArReset();
void ArDraw(std::int32_t layer);
void AtReset();
void AtDraw(std::int32_t layer);
void AtSetChanged(Lf changed);

// Added for the superposition: field and leakage terms of the area elements (single precision).
void ArPotentialGiven(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void ArPotential(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void ArPotentialBox(std::complex<float>& omega, std::int32_t box, std::int32_t layer, std::complex<float> z);
void ArDischargeGiven(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void ArDischarge(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void ArDischargeBox(std::complex<float>& w, std::int32_t box, std::int32_t layer, std::complex<float> z);
float ArLeakageGiven(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float ArLeakage(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
// Aquitard values on a boundary of a layer at z (upper boundary when boundary = layer): resistance
// with a head on its far side, that head, and the resistance between two modelled layers; 0 without data.
double AtResistanceD(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtHeadD(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtLeakageD(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
float AtResistance(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float AtHead(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float AtLeakage(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
double AtMResistance(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtMHead(std::int32_t layer, std::int32_t boundary, std::complex<double> z);

// Added for the solver: area-element unknowns, and the aquitard refits after each pass (layer,
// side, equation limit, system matrix, solve workspace, row buffer, work array, pivots, two statuses).
std::int32_t ArNumEquations();
void AtSolveMRes(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double* workspace,
                 double* rowBuffer, double* work1, std::int32_t* pivotIndex, std::int32_t& status1,
                 std::int32_t& status2);
void AtSolveMHead(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double* workspace,
                  double* rowBuffer, double* work1, std::int32_t* pivotIndex, std::int32_t& status1,
                  std::int32_t& status2);

// Added for the wells' superblock series: series coefficients of c0 + q log(z - s) about centre r.
// LogNearCoef (s outside the circle): n Taylor coefficients in (z - r)/R.
// LogFarCoef (s inside): n + 1 values: q, c0, then n - 1 Laurent coefficients in R/(z - r).
void LogNearCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                 std::complex<double> s, std::complex<double>* out, double R);
void LogFarCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                std::complex<double> s, std::complex<double>* out, double R);

// Added for the porosity of separating layers: the value of the last leaky area element of
// separating layer -m (m <= 0) holding z; 0 when none.
float ArLeakyLeakage(std::int32_t m, std::complex<double> z);

}  // namespace engine
