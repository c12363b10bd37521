/*
 * Has the engine draw contours of its current grid and remembers the levels and the contour set
 * for each grid identity. Plot runs PlotContours and then reports to the console; SetContourResult
 * takes in levels that the engine reports. Both ways end in StorePlot. SetGridData has to come
 * before LoadStoredPlot, because storing and loading both search by the grid held in the current
 * plot.
 */
#include "gui/dialogs/PlotDialog.hpp"

#include <cstdio>

#include "gui/core/EngineRoutines.hpp"

namespace aem {

PlotArguments MakePlotArguments(const PlotData& plot) {
  PlotArguments a;
  a.useDefault = plot.m_levelMode == 0 ? 1 : 0;
  a.levels = plot.m_numContours;
  a.start = plot.m_start;
  a.step = plot.m_increment;
  a.end = plot.m_end;
  // A start value alone gives 1, an added increment 2, and an end value on top of that 3. An end
  // value without an increment still gives 1.
  if (plot.m_levelMode != 0) a.levelMode = !plot.m_hasIncrement ? 1 : (plot.m_hasEnd ? 3 : 2);
  return a;
}

std::vector<std::string> PlotReportLines(const PlotResult& result) {
  char line[200];
  std::vector<std::string> lines;
  std::snprintf(line, sizeof line, "Lowest level plotted was %.5le", result.lowest);
  lines.emplace_back(line);
  std::snprintf(line, sizeof line, "Highest level plotted was %.5le", result.highest);
  lines.emplace_back(line);
  std::snprintf(line, sizeof line, "Number of contours plotted was %d", result.count);
  lines.emplace_back(line);
  return lines;
}

bool PlotDialog::PlotContours() {
  if (m_host.SectionMode()) {
    m_host.ShowDialogMessage(dialog_msg::kPlotInSectionMode, dialog_msg::kErrorTitle);
    return false;
  }
  PlotArguments a = MakePlotArguments(m_plot);
  if (a.useDefault == 1 && a.levels < 1) {
    m_host.ShowDialogMessage(dialog_msg::kContoursBelowOne, dialog_msg::kErrorTitle);
    return false;
  }
  if (a.useDefault == 1 && a.levels > kMaxNumContours) {
    m_host.ShowDialogMessage(dialog_msg::kContoursAboveMax, dialog_msg::kErrorTitle);
    return false;
  }
  ENGdrawin();
  ENGplotcontours(a.useDefault, a.levels, a.start, a.step, a.end, a.failed, a.levelMode);
  // Comes before the test for failure, so that ENGdrawin is matched also when the engine had no
  // grid.
  ENGendpage();
  // The engine returns its results in the arguments: after the call they hold the number of
  // contours and the lowest and highest level, no longer the user's input.
  m_result = {a.levels, a.start, a.end};
  if (a.failed != 0) {
    m_host.ShowDialogMessage(dialog_msg::kMissingGrid, dialog_msg::kErrorTitle);
    return false;
  }
  // Fetched before StorePlot, so that the stored copy refers to the lines just drawn.
  m_plot.m_contours = m_host.NewestContourSet();
  StorePlot();
  return true;
}

bool PlotDialog::Plot() {
  if (!PlotContours()) return false;
  for (const std::string& line : PlotReportLines(m_result)) m_host.AddConsoleLine(line);
  m_host.ScrollConsoleToEnd();
  return true;
}

void PlotDialog::StorePlot() {
  const GridData& g = m_plot.m_grid;
  for (PlotData& entry : m_store) {
    if (entry.m_grid.m_type == g.m_type && entry.m_grid.Matches(g.m_layer, g.m_boundary)) {
      entry = m_plot;
      return;
    }
  }
  m_store.push_back(m_plot);
}

void PlotDialog::SetContourResult(bool automatic, std::int32_t count, float start, float increment, float end) {
  if (automatic) {
    m_plot.m_levelMode = 0;
    m_plot.m_numContours = count;
  } else {
    m_plot.m_levelMode = 1;
    m_plot.m_numContours = m_result.count;
  }
  // The report carries no flags, so both are derived from the increment: 0 clears them, while 0.5
  // sets both.
  m_plot.m_hasIncrement = m_plot.m_hasEnd = increment != 0.0f;
  m_plot.m_start = start;
  m_plot.m_increment = increment;
  m_plot.m_end = end;
  m_plot.m_contours = m_host.NewestContourSet();
  StorePlot();
}

void PlotDialog::LoadStoredPlot() {
  const GridData kept = m_plot.m_grid;
  for (const PlotData& entry : m_store) {
    if (entry.m_grid.m_type == kept.m_type && entry.m_grid.Matches(kept.m_layer, kept.m_boundary)) {
      m_plot = entry;
      // The entry matches by identity only; its size, file identifier or ignored boundary may be
      // older than those of the current grid.
      m_plot.m_grid = kept;
      m_host.AddContourSet(entry.m_contours);
      return;
    }
  }
  m_plot = PlotData{};
  m_plot.m_grid = kept;
  m_host.AddContourSet(nullptr);
}

void PlotDialog::SetGridData(const GridData& data) {
  m_plot.m_grid = data;
  RefreshGridInfo();
}

void PlotDialog::RefreshGridInfo() {
  // The range is asked for only when a grid exists; without one both limits show as 0.
  if (!ENGgridundefined()) {
    double lo = 0.0, hi = 0.0;
    ENGgridminmax(lo, hi);
    m_gridMin = static_cast<float>(lo);
    m_gridMax = static_cast<float>(hi);
  } else {
    m_gridMin = m_gridMax = 0.0f;
  }
  m_gridDescription = ENGgetgridstring();
}

void PlotDialog::Reset() {
  // This also puts the plot's grid back to Head at layer 1 and boundary 1 until SetGridData is
  // called again.
  m_plot = PlotData{};
  m_store.clear();
  m_host.AddContourSet(nullptr);
}

}  // namespace aem
