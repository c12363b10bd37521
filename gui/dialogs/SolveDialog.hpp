// The solve dialog "Solve Equations": the solve's accuracy, maximum number of passes and the
// reset-matrix box; it checks that every layer can be solved, queues "iterate" or "zsolve" with
// the accuracy and the maximum, then the grid after the solve and the switch to results mode when
// their settings are on. The window (Show) is in SolveDialogWindow.cpp; everything else needs no
// display.
#pragma once

#include <cstdint>
#include <string>

#include "gui/dialogs/DialogHost.hpp"

namespace aem {

class GridDialog;

// The accuracy as an output stream writes a float by default: six significant digits, shortest
// form (0.05, 0.0001, 1e-05).
std::string ShortestFloat(float value);
// "iterate " or, resetting the matrix, "zsolve ", then the accuracy, a blank and the maximum.
std::string SolveCommand(float accuracy, std::int32_t maxIterations, bool resetMatrix);

class SolveDialog {
 public:
  SolveDialog(DialogHost& host, GridDialog& gridDialog) : m_host(host), m_gridDialog(gridDialog) {}

  // True when the solve command was queued; false when refused.
  bool Solve();

  // The window; open is cleared to close it.
  void Show(bool& open, bool& escapePressed, float top);

  // The window's fields.
  float Accuracy() const { return m_accuracy; }
  void SetAccuracy(float accuracy) { m_accuracy = accuracy; }
  std::int32_t MaxIterations() const { return m_maxIterations; }
  void SetMaxIterations(std::int32_t n) { m_maxIterations = n; }
  bool ResetMatrix() const { return m_resetMatrix; }
  void SetResetMatrix(bool on) { m_resetMatrix = on; }
  // Settings, set by the view's set-up and settings menu. The view reads AutoPlotAfterGrid.
  bool AutoGridAfterSolve() const { return m_autoGridAfterSolve; }
  void SetAutoGridAfterSolve(bool on) { m_autoGridAfterSolve = on; }
  bool AutoToggleResults() const { return m_autoToggleResults; }
  void SetAutoToggleResults(bool on) { m_autoToggleResults = on; }
  bool AutoPlotAfterGrid() const { return m_autoPlotAfterGrid; }
  void SetAutoPlotAfterGrid(bool on) { m_autoPlotAfterGrid = on; }
  // Places the window again on its next draw.
  void Recentre() { m_recentre = true; }

 private:
  DialogHost& m_host;
  GridDialog& m_gridDialog;
  float m_accuracy = 0.05f;
  std::int32_t m_maxIterations = 3;  // at least 1
  bool m_resetMatrix = false;
  // Settings, set by the view's set-up and settings menu.
  bool m_autoGridAfterSolve = true;
  bool m_autoToggleResults = true;
  bool m_autoPlotAfterGrid = true;  // read by the view, not by the dialog
  bool m_recentre = false;          // place the window again on its next draw
};

}  // namespace aem
