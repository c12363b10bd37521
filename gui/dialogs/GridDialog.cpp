/*
 * Turns a choice of quantity, size, layer or boundary into an engine grid and keeps a record of
 * the grids already made. CreateGrid selects the kind and queues the command; SetGridType and
 * StoreGrid take in what the engine then reports. A change of type, layer or boundary goes through
 * LoadDataFromStore, which reads the matching file back or drops the engine's grid, and then hands
 * the result to the plot dialog.
 */
#include "gui/dialogs/GridDialog.hpp"

#include "gui/core/EngineRoutines.hpp"
#include "gui/dialogs/PlotDialog.hpp"

namespace aem {

std::string GridCommand(std::int32_t size) { return "grid " + std::to_string(size); }

GridDialog::GridDialog(DialogHost& host, PlotDialog& plotDialog, std::int32_t layer, std::int32_t boundary)
    : m_host(host), m_plotDialog(plotDialog) {
  m_data.m_layer = layer;
  m_data.m_boundary = boundary;
  m_plotDialog.SetGridData(m_data);
}

bool GridDialog::CreateGrid() {
  if (m_host.SectionMode()) {
    m_host.ShowDialogMessage(dialog_msg::kGridInSectionMode, dialog_msg::kErrorTitle);
    return false;
  }
  if (m_data.m_size < 1) {
    m_host.ShowDialogMessage(dialog_msg::kGridSizeBelowOne, dialog_msg::kErrorTitle);
    return false;
  }
  const bool leftTrace = m_host.ExitTrace();
  // The engine hands the code back through SetGridType.
  ENGsetgridkind(GetICode(m_data.m_type));
  m_host.QueueCommand(GridCommand(m_data.m_size));
  // Trace mode is entered again only if ExitTrace reported leaving it, so a user who was not
  // tracing is not put into it.
  if (leftTrace) m_host.EnterTrace();
  return true;
}

void GridDialog::SetGridType(std::int32_t code) {
  const std::optional<GridType> type = GridTypeFromCode(code);
  if (!type) {
    m_tabRequest = m_data.m_type;
    return;
  }
  const bool changed = *type != m_data.m_type;
  m_data.m_type = *type;
  m_tabRequest = *type;
  // Skipped when the code matches the current type, as when CreateGrid's own choice comes back:
  // loading would replace the size just entered by the stored one or by 100.
  if (changed) LoadDataFromStore("");
}

void GridDialog::StoreGrid(std::int32_t size) {
  m_data.m_size = size;
  // Must come before the store is updated, because it sets the file identifier that the stored
  // copy needs for reading the grid back.
  SaveGridFile("");
  bool stored = false;
  for (GridData& entry : m_store) {
    if (entry.SameIdentity(m_data)) {
      entry = m_data;
      stored = true;
      break;
    }
  }
  if (!stored) m_store.push_back(m_data);
  m_plotDialog.SetGridData(m_data);
}

// Every grid is written, whatever the engine's description of it says, so that reading it back
// later finds its file.
void GridDialog::SaveGridFile(const std::string& prefix) {
  m_data.m_fileIdentifier = GridFileIdentifier(m_data);
  ENGwritegrid(GetFileName(m_data, prefix));
}

void GridDialog::LoadDataFromStore(const std::string& prefix) {
  const GridData kept = m_data;
  bool found = false;
  for (const GridData& entry : m_store) {
    if (entry.m_type == kept.m_type && entry.Matches(kept.m_layer, kept.m_boundary)) {
      m_data = entry;
      // The entry may differ in the part its type ignores: a Head grid made at layer 2, boundary 2
      // also serves layer 2, boundary 3. The current pair is kept, while the file name still
      // follows from the entry's own identifier.
      m_data.m_layer = kept.m_layer;
      m_data.m_boundary = kept.m_boundary;
      ENGreadgrid(GetFileName(m_data, prefix));
      found = true;
      break;
    }
  }
  if (!found) {
    m_data = GridData{};
    m_data.m_type = kept.m_type;
    m_data.m_layer = kept.m_layer;
    m_data.m_boundary = kept.m_boundary;
    if (m_host.EngineInitialised()) ENGcleargridsize();
  }
  // The grid goes first, since LoadStoredPlot searches by the identity that SetGridData puts into
  // the current plot.
  m_plotDialog.SetGridData(m_data);
  m_plotDialog.LoadStoredPlot();
}

void GridDialog::SetLayerAndBoundary(std::int32_t layer, std::int32_t boundary) {
  bool changed = false;
  switch (GridTypeData(m_data.m_type).identity) {
    case GridIdentity::Layer: changed = layer != m_data.m_layer; break;
    case GridIdentity::Boundary: changed = boundary != m_data.m_boundary; break;
    case GridIdentity::LayerAndBoundary: changed = layer != m_data.m_layer || boundary != m_data.m_boundary; break;
  }
  m_data.m_layer = layer;
  m_data.m_boundary = boundary;
  if (changed) LoadDataFromStore("");
}

// Layer and boundary survive a reset. The grid files stay on disk; only the records of them are
// dropped.
void GridDialog::Reset() {
  m_data.m_type = GridType::Head;
  m_data.m_size = kDefaultGridSize;
  m_data.m_fileIdentifier.clear();
  m_tabRequest = m_data.m_type;
  m_plotDialog.SetGridData(m_data);
  m_store.clear();
}

}  // namespace aem
