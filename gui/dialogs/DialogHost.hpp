// What the solve, grid and plot dialogs and the layer window need of the application view: the
// stored-command queue, popups and questions, the console's state, the canvas's contour sets and
// the view's layer-changed handling. The view implements it; tests implement it with fakes. Every
// operation has a default that does nothing (and answers false), so a fake overrides what it
// watches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/core/MessageQueue.hpp"

namespace aem {

// A canvas contour set, held by the canvas and by stored plots; the dialogs only keep references.
using ContourSetRef = std::shared_ptr<void>;

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // [SECTION] Commands and messages
  // Appends a command to the view's stored-command queue; the view runs it on a later frame.
  virtual void QueueCommand(const std::string& /*command*/) {}
  // A modal message popup with an OK button; the caller does not wait.
  virtual void ShowDialogMessage(const std::string& /*text*/, const std::string& /*title*/) {}
  // Queues a yes/no question; the answer is read later with TakeAnswer.
  virtual void AskQuestion(const std::string& /*title*/, const std::string& /*text*/) {}
  // The answer to the last question when it had this title (then forgotten), else kAnswerNone.
  virtual int TakeAnswer(const std::string& /*title*/) { return kAnswerNone; }

  // [SECTION] Console and view state
  virtual bool SectionMode() const { return false; }
  // True when the engine's TRACE menu was left.
  virtual bool ExitTrace() { return false; }
  virtual void EnterTrace() {}
  virtual bool EngineInitialised() const { return true; }
  virtual void SwitchToResultsMode() {}
  virtual void AddConsoleLine(const std::string& /*text*/) {}
  virtual void ScrollConsoleToEnd() {}
  // The view's handling of a new active layer or leakage boundary.
  virtual void OnLayerChanged() {}

  // [SECTION] Canvas contour sets
  // The set the engine drew into last; null without one.
  virtual ContourSetRef NewestContourSet() { return nullptr; }
  // Shows the set (a new empty one for null); with the engine's auto-clear flag on, the canvas first
  // drops its other sets.
  virtual void AddContourSet(const ContourSetRef& /*set*/) {}
  virtual void ClearContours(bool /*force*/) {}
};

// Texts of the dialogs.
namespace dialog_msg {
inline constexpr const char* kErrorTitle = "Error";
inline constexpr const char* kLayersNotSet1 = "Global Aquifer properties and/or reference point for layer ";
inline constexpr const char* kLayersNotSet2 =
    " are not set.\n\nUse the +AQ and/or +RF and/or Layer tools to set before solving.";
inline constexpr const char* kIterationsBelowOne = "The maximum number of iterations may not be less than 1.";
inline constexpr const char* kGridInSectionMode = "Cannot create a grid while in section mode.";
inline constexpr const char* kGridSizeBelowOne = "The grid size may not be less than 1.";
inline constexpr const char* kPlotInSectionMode = "Contour plots cannot be generated while in section mode.";
inline constexpr const char* kContoursBelowOne = "The number of contours may not be less than 1.";
inline constexpr const char* kContoursAboveMax = "The number of contours may not be more than 1000.";
inline constexpr const char* kMissingGrid = "Missing grid parameters for attempted plot.";
inline constexpr const char* kEndWithoutIncrement = "End value cannot be specified without an increment.";
inline constexpr const char* kAddLayerTitle = "Add New Layer?";
inline constexpr const char* kBoundaryErrorTitle = "Boundary Error";
inline constexpr const char* kLayerErrorTitle = "Layer Error";
inline constexpr const char* kLayerInformationTitle = "Layer Information";
inline constexpr const char* kBoundaryError =
    "The selected aquifer boundary must be in contact with the current aquifer layer.\n\n"
    "Please select the desired layer first, then select the boundary.";
}  // namespace dialog_msg

}  // namespace aem
