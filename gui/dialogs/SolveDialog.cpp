/*
 * Turns the solve dialog's settings into one text command for the host's queue. Two checks come
 * first; each shows a message and leaves the queue untouched when it fails.
 */
#include "gui/dialogs/SolveDialog.hpp"

#include <sstream>

#include "gui/core/EngineRoutines.hpp"
#include "gui/dialogs/GridDialog.hpp"

namespace aem {

std::string ShortestFloat(float value) {
  std::ostringstream out;
  // The classic locale keeps the decimal separator a point whatever the global locale is.
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

std::string SolveCommand(float accuracy, std::int32_t maxIterations, bool resetMatrix) {
  return std::string(resetMatrix ? "zsolve " : "iterate ") + ShortestFloat(accuracy) + " " +
         std::to_string(maxIterations);
}

bool SolveDialog::Solve() {
  if (m_maxIterations < 1) {
    m_host.ShowDialogMessage(dialog_msg::kIterationsBelowOne, dialog_msg::kErrorTitle);
    return false;
  }
  if (!ENGchecklayersinitialized(false)) {
    const std::int32_t layer = ENGlayersinitialized();
    m_host.ShowDialogMessage(dialog_msg::kLayersNotSet1 + std::to_string(layer) + dialog_msg::kLayersNotSet2,
                             dialog_msg::kErrorTitle);
    return false;
  }
  m_host.QueueCommand(SolveCommand(m_accuracy, m_maxIterations, m_resetMatrix));
  // Reached only once the solve is queued, so a refusal leaves grid and mode alone.
  if (m_autoGridAfterSolve) m_gridDialog.CreateGrid();
  if (m_autoToggleResults) m_host.SwitchToResultsMode();
  return true;
}

}  // namespace aem
