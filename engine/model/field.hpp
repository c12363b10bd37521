// The field at a point of a layer, as the element families ask for it: complex potential and
// discharge (the sum of every family's term, in a fixed order and precision, by the direct branch
// or the superblock boxes), head, saturated thickness and leakage. Declared here so that every
// family may call them; defined by the field evaluation (engine/field: superposition.cpp,
// headleak.cpp), which calls the families in turn.
//
// Boundary q of layer p: q = p is the upper boundary, any other value the lower one. Time t is passed
// to the families that depend on it. The D routines work in double precision; their twins widen
// their arguments, run the same computation and round the result.
//
// Index:
//   [SECTION] Potential and discharge
//   [SECTION] Head
//   [SECTION] Saturated thickness
//   [SECTION] Leakage
//   [SECTION] Zero field terms
//   [SECTION] Aquitard forwarders
#pragma once

#include <complex>
#include <cstdint>

namespace engine {

// [SECTION] Potential and discharge
void PotentialAtD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void PotentialAt(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
std::complex<double> CfPotentialD(std::int32_t layer, std::complex<double> z);
std::complex<float> CfPotential(std::int32_t layer, std::complex<float> z);
// Phi = Re CfPotentialD and its single twin, bit for bit, by the families' real-part kernels where
// they have them (wells and line sinks of the direct branch); one evaluation each.
double PotentialRealAtD(std::int32_t layer, std::complex<double> z);
float PotentialRealAt(std::int32_t layer, std::complex<float> z);
float StreamFunctionAt(std::int32_t layer, std::complex<float> z);
void GivenPotentialAtD(std::complex<double>& omega, std::int32_t layer, std::complex<double> z);
void GivenPotentialAt(std::complex<float>& omega, std::int32_t layer, std::complex<float> z);
void DischargeAtD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);
void DischargeAt(std::complex<float>& w, std::int32_t layer, std::complex<float> z);
void GivenDischargeAtD(std::complex<double>& w, std::int32_t layer, std::complex<double> z);

// [SECTION] Head
double HeadAtD(std::int32_t layer, std::complex<double> z);
float HeadAt(std::int32_t layer, std::complex<float> z);
// Variable-density head at an elevation (the conversion falls back to the ordinary one).
double HeadAtDens(std::int32_t layer, std::complex<double> z, double elevation);
float HeadTopLimited(std::int32_t layer, std::complex<float> z);
double HeadTopLimitedD(std::int32_t layer, std::complex<double> z);
double HeadMinusMhead(std::int32_t layer, std::complex<double> z);
double MheadAt(std::int32_t layer, std::complex<double> z);

// [SECTION] Saturated thickness
// Saturated thickness min(head - b, H) of the current solution (kDryThickness where it is below
// 1e-10 or the conductivity is not positive), and b plus it; each keeps its last answer for the
// same layer and point within one model generation.
float SatThicknessAt(std::int32_t layer, std::complex<float> z);
float SatTopAt(std::int32_t layer, std::complex<float> z);

// [SECTION] Leakage
double LeakageAtD(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
float LeakageAt(std::int32_t layer, std::int32_t boundary, std::complex<float> z, float t);
double GivenLeakageAtD(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);
float GivenLeakageAt(std::int32_t layer, std::int32_t boundary, std::complex<float> z, float t);
// The families' leakage plus the flux (positive downward) that the aquitard data on the boundary
// imply: (hA - h)/c above or (h - hA)/c below for a resistance c with a far-side head hA, else the
// head difference to the neighbouring layer over the resistance r between the two layers.
double BoundaryLeakage(std::int32_t layer, std::int32_t boundary, std::complex<double> z, double t);

// [SECTION] Zero field terms
double NullValueAtD(std::int32_t layer, std::complex<double> z);
float NullValueAt(std::int32_t layer, std::complex<float> z);

// [SECTION] Aquitard forwarders
double AtHeadDFwd(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtLeakageDFwd(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
double AtResistanceDFwd(std::int32_t layer, std::int32_t boundary, std::complex<double> z);
float AtResistanceFwd(std::int32_t layer, std::int32_t boundary, std::complex<float> z);
float AtLeakageFwd(std::int32_t layer, std::int32_t boundary, std::complex<float> z);

}  // namespace engine
