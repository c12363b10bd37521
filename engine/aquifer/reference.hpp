// Reference points: one per layer, the head that fixes the constant of the layer's discharge
// potential; the REFERENCE menu; the layer constant as the family's field term; the family's
// share of the solve (one unknown per layer, its constant); the check report; the accessors of
// the engine and the front end.
//
// Index:
//   [SECTION] Limits and messages
//   [SECTION] Tables
//   [SECTION] Reset
//   [SECTION] Input and menu
//   [SECTION] Field
//   [SECTION] Equations
//   [SECTION] Check report
//   [SECTION] Draw and records
//   [SECTION] Front-end accessors
#pragma once

#include <span>
#include <string_view>

#include <complex>
#include <cstdint>

#include "engine/shell/core.hpp"
#include "engine/model/protocol.hpp"

namespace engine {

// [SECTION] Limits and messages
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

// [SECTION] Tables
struct RefPointsData {
  Table1<float, nRfMxL> head{};                   // prescribed head
  Table1<std::complex<float>, nRfMxL> position{};  // x, y of the reference point
  Table1<float, nRfMxL> constant{};               // layer constant; 0 until solved
  Table1<Lf, nRfMxL> set{};                       // the layer has a reference point
  // The position as typed (absolute), held again from the origin the elements fix (RfReexpress).
  Table1<std::complex<double>, nRfMxL> typed{};
  Table1<Lf, nRfMxL> typedKept{};
  Lf changed = kFalse;                            // REFERENCE changed flag (polled by the front end)
};
// Tables and settings of aquifer/reference.cpp; lives for the process; cleared by RfReset (whole-
// model reset).
extern RefPointsData RefPoints;

// [SECTION] Reset
void RfReset();
// Holds each reference point kept as typed from the present origin; returns the largest of them,
// relative, in x or y.
double RfReexpress();
// Keeps each reference point held but not kept as typed (read from a file) at its place on the map
// from the present origin, to be held again from there (RfReexpress).
void RfKeepHeldPlaces();

// [SECTION] Input and menu
// The REFERENCE menu. handBack TRUE: the line in CommandLine is not its own; the main menu matches it.
// caller: the tables the main menu matches a handed-back line against and the names of its commands
// that take words; a line that begins with a letter and is a command of neither menu is refused as
// a data line (DataLineRefused).
struct MenuWords;
void ReferenceMenu(Lf& handBack, const MenuWords& caller);

// [SECTION] Field
// Threads: may be evaluated on several threads; it reads its tables only.
// (layer constant, 0): the layer's term of the complex potential.
void RfConstant(std::complex<float>& omega, std::int32_t layer);

// [SECTION] Equations
// Reference unknowns: one per layer of the model.
// Threads: the rows (phase 3) may be built on several threads (they write only their own row).
std::int32_t RfNumEquations();
void RefSetupEquations(std::int32_t firstLayer, std::int32_t lastLayer, std::int32_t& count, ControlPointArrays& cp,
                       std::int32_t& blockTop);
void RefKnownVector(std::int32_t layers, Ref1<double> knownValues, std::int32_t& counter,
                    const ControlPointArrays& cp);
void RefMatrixRow(std::int32_t layers, std::int32_t i, std::int32_t& rowLength, ControlPointArrays& cp,
                  RowArrays& row);
void RefStoreSolution(std::int32_t layers, Ref1<double> solution, std::int32_t& counter);

// [SECTION] Check report (engine/check/referencecheck.cpp)
// The CHECK REFERENCE sub-menu (returns at its RETURN) and the control report.
void ReferenceCheck();
void ReferenceControl();

namespace referencecheck_msg {
inline constexpr const char* kPrompt = "check#reference#";
inline constexpr const char* kKeywords = "CONT CONS RETU $";
inline constexpr const char* kIllegalCommand = "+++ILLEGAL COMMAND IN REFERENCE CHECK+++";
inline constexpr const char* kIllegalParameters = "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE CHECK+++";
inline constexpr const char* kBanner1 = "\\\\\\  Module=CHECK               Level=2    Routine=REFERENCE CHECK   ///";
inline constexpr const char* kBanner2 = "<CONTROL><CONSTANTS><RETURN>";
inline constexpr const char* kControl1 = "REFERENCE CONTROL:";
inline constexpr const char* kControl2 = "LAYER       X           Y         CALC.HEAD    MEAS.HEAD";
inline constexpr const char* kConstant1 = "LAYER";  // + I4 + kConstant2 + 1PE14.6
inline constexpr const char* kConstant2 = "      CONSTANT";
}  // namespace referencecheck_msg

// [SECTION] Draw and records
// The solution-file records of the reference points (mode 'I' reads, ')' writes).
void RefRecords(char& mode, std::int32_t& unit, std::int32_t& status);

// [SECTION] Front-end accessors
// Store a slot (position in map coordinates, held relative to the model origin in single
// precision; constant 0); marks the coincidence check due. An unset slot does not fix the origin.
void RfPutPoint(std::int32_t layer, double head, std::complex<double> position, Lf set);
void RfGetPoint(std::int32_t layer, double& head, std::complex<double>& position, Lf& set);
// RfGetPoint for the front end: the position in map coordinates (RfPutPoint takes it so).
void RfGetMapPoint(std::int32_t layer, double& head, std::complex<double>& position, Lf& set);
Lf RfChanged();
void RfSetChanged(Lf changed);
float RfHead(std::int32_t layer);
double RfHeadD(std::int32_t layer);
// Layers above 6 end in the fatal stop.
Lf LfRfSet(std::int32_t layer);
void PutRfSet(std::int32_t layer, Lf flag);

}  // namespace engine
