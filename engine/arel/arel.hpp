// Area elements and aquitards: the one face of the area-element module, everything other code may
// call.
//
// Index:
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/solver/protocol.hpp"

namespace engine {

// [SECTION] Reset
void ArReset();
void AtReset();
void AtSetChanged(Lf changed);

// [SECTION] Input and menu
void ArelMenu();
void AquitardMenu(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength);

// [SECTION] Field
// Field and leakage terms of the area elements with known (Given) and solved strengths, and of the
// area elements' superblock series (Box); single precision.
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
// The value of the last leaky area element of separating layer -m (m <= 0) holding z, which the
// porosity of separating layers reads; 0 when none.
float ArLeakyLeakage(std::int32_t m, std::complex<double> z);
// Series coefficients of c0 + q log(z - s) about centre r, from which the wells build their
// superblock series (engine/arel/arelseries.cpp).
// LogNearCoef (s outside the circle): n Taylor coefficients in (z - r)/R.
// LogFarCoef (s inside): n + 1 values: q, c0, then n - 1 Laurent coefficients in R/(z - r).
void LogNearCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                 std::complex<double> s, std::complex<double>* out, double R);
void LogFarCoef(std::int32_t n, std::complex<double> q, std::complex<double> c0, std::complex<double> r,
                std::complex<double> s, std::complex<double>* out, double R);

// [SECTION] Equations
// The area elements' share of the solver protocol (engine/solver/protocol.hpp) and their unknowns.
void ArSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                      std::int32_t& blockTop);
void ArKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter, const ControlPointArrays& cp);
void ArMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                 RowArrays& row);
void ArStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);
void ArCheckAccuracy(Lf& converged, double accuracy);
std::int32_t ArNumEquations();
// The aquitard refits after each pass (layer, side, equation limit, system matrix, solve workspace,
// row buffer, work array, pivots, two statuses).
void AtSolveMRes(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double* workspace,
                 double* rowBuffer, double* work1, std::int32_t* pivotIndex, std::int32_t& status1,
                 std::int32_t& status2);
void AtSolveMHead(std::int32_t layer, std::int32_t side, std::int32_t maxEquations, double* matrix, double* workspace,
                  double* rowBuffer, double* work1, std::int32_t* pivotIndex, std::int32_t& status1,
                  std::int32_t& status2);

// [SECTION] Draw and records
void ArDraw(std::int32_t layer);
void AtDraw(std::int32_t layer);
// The aquitard points of the layer whose drawing switches are on, as layout records to the unit.
void AtWriteLayout(std::int32_t layer, std::int32_t unit);

// [SECTION] Front-end accessors
// The aquitard solve that the front end's entry runs.
// The last argument is the start number of the fit (1: every list).
void AtSolveEntry(double* matrix, std::int32_t& maxEquations, double* work, std::int32_t& workLength, Lf& flag);
// Aquitard points per kind, in the order of their lists (layer 1..6, side 1 then 2; separating
// layers 1..5 for leakage points).
std::int32_t AtCountRes();
std::int32_t AtCountLeak();
std::int32_t AtCountHead();
std::int32_t AtCountMRes();
std::int32_t AtCountMHead();
// Table rows of the n-th multi-resistance / multi-head point.
std::int32_t AtMResistanceCount(std::int32_t n);
std::int32_t AtMHeadCount(std::int32_t n);
// The n-th point of a kind (n becomes its position in its list); top 1 for side 1, 0 for side 2,
// layer and top both the separating layer for leakage points; rows into column1/column2; the label
// as 16 character codes. Outside the kind's count the outputs are left alone.
void AtGetElement(std::int32_t kind, std::int32_t& layer, std::int32_t& top, std::int32_t& n, double* position,
                  double& delta, double& value, double* column1, double* column2, std::int32_t& rowCount,
                  std::int32_t& storePolygon, std::int32_t* label, std::int32_t& labelLength);
// The front end's push: a polygon, then its points (position: x, y; label: 16 character codes).
void AtAddPolygon(std::int32_t layer, std::int32_t storePolygon);
void AtAddElement(std::int32_t kind, std::int32_t layer, std::int32_t side, std::int32_t bed, std::int32_t polygon,
                  const double* position, double delta, double value, const double* column1, const double* column2,
                  std::int32_t rowCount, const std::int32_t* label);

}  // namespace engine
