// Model-wide switches (active layer, leakage boundary, comma switch, grid elevation) and the time
// control of time-stepped runs, with the operations that change them.
//
// Index:
//   [SECTION] ModelSwitches
//   [SECTION] TimeControl
//   [SECTION] Active layer and leakage boundary
//   [SECTION] Time
//   [SECTION] Model generation
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// [SECTION] ModelSwitches
struct ModelSwitchesData {
  std::int32_t activeLayer = 1;       // the layer commands, evaluation and drawing work on
  Lf gridElevationFixed = kFalse;     // grid elevation rule (evaluation settings)
  float gridElevation = 0.0f;
  Lf upperBoundary = kTrue;           // TRUE: leakage through the upper boundary of the active layer
  Lf commaSwitch = kTrue;             // MAIN USA: "," separates words
};
// Tables and settings of shell/modelstate.cpp; lives for the process; ClearModel returns it to layer
// 1 and the upper boundary.
extern ModelSwitchesData ModelSwitches;

// The comma switch: TRUE when "," separates the words of a command line (read by the tokenizer).
Lf LfUsa();

// [SECTION] TimeControl
inline constexpr std::int32_t kTimeFileNameLength = 256;  // characters of the time-file name

struct TimeControlData {
  double currentTime = 0.0;
  double headerTime = 1.0;       // second time of the solution file's header
  double previousTime = 0.0;     // restored by RestoreTime (one level only)
  Lf timeAdvanced = kFalse;      // set by the first AdvanceTime, never cleared
  std::int32_t fileNameLength = 8;
  Text<kTimeFileNameLength> fileName;
  Lf defaultName = kTrue;        // TRUE until SetTimeFileName
  std::int32_t stepCount = 0;
  std::int32_t currentStep = 0;
  double stepLength = 0.0;
};
// Tables and settings of shell/modelstate.cpp; lives for the process; not touched by ClearModel; the
// solution file reads and writes five values.
extern TimeControlData TimeControl;

namespace modelstate_msg {
inline constexpr const char* kUpperAlready = "UPPER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION";
inline constexpr const char* kLowerAlready = "LOWER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION";
inline constexpr const char* kUpperSet = "UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION";
inline constexpr const char* kLowerSet = "LOWER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION";
inline constexpr const char* kDefaultTimeFile = "dflttmfn";
}  // namespace modelstate_msg

// [SECTION] Active layer and leakage boundary
// The layer commands, evaluation and drawing work on.
std::int32_t ActiveLayer();
// The active layer while leakage is taken through its top, else the active layer + 1 (not limited).
std::int32_t LeakageBoundary();
Lf LfUpperBoundary();
void SelectLeakageBoundary(Lf upper);
// As SelectLeakageBoundary, without its message.
void SelectLeakageBoundaryQuietly(Lf upper);
void SetLeakageBoundary(Lf upper, Lf notify);

// [SECTION] Time
void SetCurrentTime(double t);
void RestoreTime();
double CurrentTime();
float CurrentTimeReal();
float HeaderTime();
void SetTimeReal(float t);
void SwapTimeReal(float t);
double AdvanceTime(std::int32_t step);
Lf TimeAdvanced();
double StepLength();
void SetStepLength(double dt);
std::int32_t StepCount();
void SetStepCount(std::int32_t n);
std::int32_t CurrentStep();
void SetCurrentStep(std::int32_t k);
void SetTimeFileName(std::int32_t length, std::string_view name);
void TimeFileName(std::int32_t& length, Text<kTimeFileNameLength>& name);
float RealIdentity(float x);

// [SECTION] Model generation
// Advanced by every change of the model or of its solution (polygons, zones, properties, layers,
// strengths); one-entry caches keep the generation they were filled in and answer only within it.
namespace detail {
inline std::uint64_t modelGeneration = 1;
inline bool keepGenerationOnce = false;
}  // namespace detail
inline std::uint64_t ModelGeneration() { return detail::modelGeneration; }
inline void AdvanceModelGeneration() { ++detail::modelGeneration; }
// Every command line read advances the generation, except the one line after this request: a menu
// whose next line may be a field query that changes nothing asks for it, and advances the
// generation itself when the line is anything else.
inline void KeepGenerationForNextLine() { detail::keepGenerationOnce = true; }
// The line reader's test: true once after the request, which it clears.
inline bool TakeGenerationKeep() {
  const bool keep = detail::keepGenerationOnce;
  detail::keepGenerationOnce = false;
  return keep;
}

}  // namespace engine
