// Complex potential and complex discharge of one layer at a point: the sum of every element
// family's term, in a fixed order and precision, by the direct branch or the superblock boxes.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

// Potential evaluations since start, read through EvaluationCount. Written while the field is
// evaluated, by the engine's thread only (workers count through EvaluationCountScope); never reset.
extern std::int64_t EvaluationCounter;

// While it lives, the potential evaluations of the constructing thread count into `count` instead
// of EvaluationCounter (a worker thread of a multi-point evaluation; its owner adds the count after
// the worker ends). One scope per thread at a time.
class EvaluationCountScope {
 public:
  explicit EvaluationCountScope(std::int64_t& count);
  ~EvaluationCountScope();
  EvaluationCountScope(const EvaluationCountScope&) = delete;
  EvaluationCountScope& operator=(const EvaluationCountScope&) = delete;
};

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

}  // namespace engine
