// Interim bodies of evaluation settings whose real versions come with the grid callbacks.
#include "engine/numerics/settings.hpp"
#include "engine/shell/modelstate.hpp"

namespace engine {

// Reads the switch on every call, so a change to it shows at the next call.
Lf LfUsa() { return ModelSwitches.commaSwitch; }

}  // namespace engine

// Interim superposition: no family contributes yet.
#include "engine/numerics/superposition.hpp"

namespace engine {

// Counts the calls of PotentialAtD and PotentialAt together, including those made through
// CfPotentialD, CfPotential and StreamFunctionAt.
std::int64_t EvaluationCounter = 0;

// Assigns zero rather than adding, so whatever the caller had in omega is lost; layer and point
// are ignored.
void PotentialAtD(std::complex<double>& omega, std::int32_t, std::complex<double>) {
  ++EvaluationCounter;
  omega = 0.0;
}
void PotentialAt(std::complex<float>& omega, std::int32_t, std::complex<float>) {
  ++EvaluationCounter;
  omega = 0.0f;
}
std::complex<double> CfPotentialD(std::int32_t layer, std::complex<double> z) {
  std::complex<double> o;
  PotentialAtD(o, layer, z);
  return o;
}
std::complex<float> CfPotential(std::int32_t layer, std::complex<float> z) {
  std::complex<float> o;
  PotentialAt(o, layer, z);
  return o;
}
// Goes through PotentialAt, so each call also raises EvaluationCounter by one.
float StreamFunctionAt(std::int32_t layer, std::complex<float> z) { return CfPotential(layer, z).imag(); }
// Unlike the potentials above, the given potentials and the discharges set their result to zero
// without touching EvaluationCounter.
void GivenPotentialAtD(std::complex<double>& omega, std::int32_t, std::complex<double>) { omega = 0.0; }
void GivenPotentialAt(std::complex<float>& omega, std::int32_t, std::complex<float>) { omega = 0.0f; }
void DischargeAtD(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }
void DischargeAt(std::complex<float>& w, std::int32_t, std::complex<float>) { w = 0.0f; }
void GivenDischargeAtD(std::complex<double>& w, std::int32_t, std::complex<double>) { w = 0.0; }

}  // namespace engine
