// The grid dialog "Grid Size and Type": which quantity the engine grids, for which layer or
// boundary, at what size; it queues "grid " + size for the view to run. Every grid the engine makes
// is written to its ".grd" file and kept in the grid store, one entry per grid identity, so that
// switching quantity, layer or boundary brings the matching grid back into the engine (or clears
// the engine's grid). The window (Show) is in GridDialogWindow.cpp; everything else needs no
// display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/dialogs/DialogHost.hpp"
#include "gui/dialogs/GridData.hpp"

namespace aem {

class PlotDialog;

// "grid " and the size in decimal.
std::string GridCommand(std::int32_t size);

class GridDialog {
 public:
  // The active layer and leakage boundary; hands the current grid to the plot dialog.
  GridDialog(DialogHost& host, PlotDialog& plotDialog, std::int32_t layer, std::int32_t boundary);

  // Selects the quantity in the engine and queues the grid command; false when refused (section
  // mode, a size below 1).
  bool CreateGrid();
  // The engine selected a grid kind.
  void SetGridType(std::int32_t code);
  // The engine made a grid of this size: written to its file and stored.
  void StoreGrid(std::int32_t size);
  void SetLayerAndBoundary(std::int32_t layer, std::int32_t boundary);
  void Reset();
  void LoadDataFromStore(const std::string& prefix);
  void SaveGridFile(const std::string& prefix);

  // The window; open is cleared to close it.
  void Show(bool& open, bool& escapePressed, float top);

  // The grid the window edits and the commands use; the window's fields edit it in place.
  const GridData& Data() const { return m_data; }
  GridData& EditData() { return m_data; }
  // The grids made, at most one per grid identity, in order of making.
  const std::vector<GridData>& Store() const { return m_store; }
  // The tab that the next draw selects (None: the user's choice stays); the draw clears it.
  GridType TabRequest() const { return m_tabRequest; }
  void ClearTabRequest() { m_tabRequest = GridType::None; }
  // Places the window again on its next draw.
  void Recentre() { m_recentre = true; }

 private:
  DialogHost& m_host;
  PlotDialog& m_plotDialog;
  GridData m_data;               // the grid the window edits and the commands use
  std::vector<GridData> m_store;  // at most one per grid identity, in order of making
  GridType m_tabRequest = GridType::None;
  bool m_recentre = false;        // place the window again on its next draw
  float m_generalTabEnd[2] = {0.0f, 0.0f};  // cursor after the "General" tab's buttons
};

}  // namespace aem
