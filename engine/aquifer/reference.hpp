// Reference points: one per layer, the head that fixes the constant of the layer's discharge
// potential; the REFERENCE menu; the accessors of the engine and the front end. The family's
// share of the solve (RefSetupEquations ... RefStoreSolution) is declared in
// engine/solver/solver.hpp with the other families.
#pragma once

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"

namespace engine {

inline constexpr std::int32_t nRfMxL = 6;  // reference-point slots, one per layer

namespace reference_msg {
inline constexpr const char* kPrompt = "reference#";
inline constexpr const char* kKeywords = "LAYE RETU $";
inline constexpr const char* kIllegalOrMissing = "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE+++";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN REFERENCE+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=REFERENCE;      Layer=  ";  // + I4
inline constexpr const char* kBanner2 = "  Level=1    Routine=INPUT        ///";
inline constexpr const char* kBanner3 = "(XREF,YREF,HEADREF)<HELP><LAYER>(I)";
inline constexpr const char* kLayerTooLargeGet = "iLayer.gt.nRfMxL in LfRfSet";
inline constexpr const char* kLayerTooLargePut = "iLayer.gt.nRfMxL in PutRfSet";
}  // namespace reference_msg

struct RefPointsData {
  Table1<float, nRfMxL> head{};                   // prescribed head
  Table1<std::complex<float>, nRfMxL> position{};  // x, y of the reference point
  Table1<float, nRfMxL> constant{};               // layer constant; 0 until solved
  Table1<Lf, nRfMxL> set{};                       // the layer has a reference point
  Lf changed = kFalse;                            // REFERENCE changed flag (polled by the front end)
};
// Lives for the process; cleared by RfReset (whole-model reset).
extern RefPointsData RefPoints;

// Front end: store a slot (rounded to single precision; constant 0); marks the coincidence check due.
void RfPutPoint(std::int32_t layer, double head, std::complex<double> position, Lf set);
void RfGetPoint(std::int32_t layer, double& head, std::complex<double>& position, Lf& set);
Lf RfChanged();
void RfSetChanged(Lf changed);
// (layer constant, 0): the layer's term of the complex potential.
void RfConstant(std::complex<float>& omega, std::int32_t layer);
// Reference unknowns: one per layer of the model.
std::int32_t RfNumEquations();
float RfHead(std::int32_t layer);
double RfHeadD(std::int32_t layer);
// Layers above 6 end in the fatal stop.
Lf LfRfSet(std::int32_t layer);
void PutRfSet(std::int32_t layer, Lf flag);
void RfReset();
// The REFERENCE menu. handBack TRUE: the line in CommandLine is not its own; the main menu matches it.
void ReferenceMenu(Lf& handBack);

}  // namespace engine
