// Active layer, leakage boundary and time control.
#include "engine/shell/modelstate.hpp"

#include <algorithm>
#include <string>

#include "engine/shell/cmdline.hpp"
#include "engine/shell/editform.hpp"
#include "engine/shell/frontend.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/termio.hpp"

namespace engine {

ModelSwitchesData ModelSwitches;
TimeControlData TimeControl;

Lf LfUsa() { return ModelSwitches.commaSwitch; }

// [SECTION] Active layer and leakage boundary
std::int32_t ActiveLayer() { return ModelSwitches.activeLayer; }

std::int32_t LeakageBoundary() {
  // With active layer 3 this gives 3 while leakage goes through the top and 4 while it goes
  // through the bottom.
  return IsTrue(ModelSwitches.upperBoundary) ? ModelSwitches.activeLayer : ModelSwitches.activeLayer + 1;
}

Lf LfUpperBoundary() { return ModelSwitches.upperBoundary; }

namespace {
void Say(std::int32_t nlines) { TermIo(2, nlines); }

// The three public setters differ only in the flags they pass here. A line already marked illegal
// changes nothing and says nothing, so the boundary stays as it was.
void MoveBoundary(Lf upper, bool notify, bool say = true) {
  if (IsTrue(ParserState.illegal)) return;
  // Both sides are compared as truth values, so a repeated request is found whatever form the flag
  // has. It leaves before LayerChanged, even when notify is set.
  if (IsTrue(upper) == IsTrue(ModelSwitches.upperBoundary)) {
    MessageLines(1).set(IsTrue(ModelSwitches.upperBoundary) ? modelstate_msg::kUpperAlready
                                                            : modelstate_msg::kLowerAlready);
    if (say) Say(1);
    return;
  }
  ModelSwitches.upperBoundary = ToLf(IsTrue(upper));
  MessageLines(1).set(IsTrue(upper) ? modelstate_msg::kUpperSet : modelstate_msg::kLowerSet);
  if (say) Say(1);
  // Runs last, so the new boundary is already stored when LayerChanged is called.
  if (notify) LayerChanged();
}
}  // namespace

void SelectLeakageBoundary(Lf upper) { MoveBoundary(upper, true); }

void SelectLeakageBoundaryQuietly(Lf upper) { MoveBoundary(upper, true, false); }

void SetLeakageBoundary(Lf upper, Lf notify) { MoveBoundary(upper, IsTrue(notify)); }

// [SECTION] Time
void SetCurrentTime(double t) {
  // Saved before the overwrite. After times 5 and then 8 are set, RestoreTime gives 5, and a
  // second RestoreTime gives 5 again.
  TimeControl.previousTime = TimeControl.currentTime;
  TimeControl.currentTime = t;
}
void RestoreTime() { TimeControl.currentTime = TimeControl.previousTime; }
double CurrentTime() { return TimeControl.currentTime; }
float CurrentTimeReal() { return static_cast<float>(TimeControl.currentTime); }
float HeaderTime() { return static_cast<float>(TimeControl.headerTime); }
void SetTimeReal(float t) {
  TimeControl.previousTime = TimeControl.currentTime;
  TimeControl.currentTime = static_cast<double>(t);
}
void SwapTimeReal(float t) { SetTimeReal(t); }
// The time grows by one stepLength per call, whatever number step holds; step is only recorded.
// previousTime is left alone, so RestoreTime goes back past the advances to the time held before
// the last set.
double AdvanceTime(std::int32_t step) {
  TimeControl.currentStep = step;
  TimeControl.timeAdvanced = kTrue;
  TimeControl.currentTime = TimeControl.currentTime + TimeControl.stepLength;
  return TimeControl.currentTime;
}
Lf TimeAdvanced() { return TimeControl.timeAdvanced; }
double StepLength() { return TimeControl.stepLength; }
void SetStepLength(double dt) { TimeControl.stepLength = dt; }
std::int32_t StepCount() { return TimeControl.stepCount; }
void SetStepCount(std::int32_t n) { TimeControl.stepCount = n; }
std::int32_t CurrentStep() { return TimeControl.currentStep; }
void SetCurrentStep(std::int32_t k) { TimeControl.currentStep = k; }

void SetTimeFileName(std::int32_t length, std::string_view name) {
  TimeControl.defaultName = kFalse;
  const std::int32_t n = std::min(length, kTimeFileNameLength);
  // The test on n comes first because a negative n would turn into a huge unsigned count. With n
  // zero or less the old characters stay, but the length stored below makes TimeFileName return a
  // blank name.
  if (n > 0) TimeControl.fileName.set(name.substr(0, std::min<std::size_t>(name.size(), n)));
  TimeControl.fileNameLength = n;
}

void TimeFileName(std::int32_t& length, Text<kTimeFileNameLength>& name) {
  length = TimeControl.fileNameLength;
  // The default is filled in on request; its 8 characters match the initial fileNameLength of 8.
  if (IsTrue(TimeControl.defaultName)) TimeControl.fileName.set(modelstate_msg::kDefaultTimeFile);
  name.blank();
  if (length > 0) name.set(TimeControl.fileName.sub(1, static_cast<std::size_t>(length)));
}

float RealIdentity(float x) { return x; }

}  // namespace engine
