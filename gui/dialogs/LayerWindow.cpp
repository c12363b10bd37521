/*
 * Holds the rules behind the layer and boundary buttons. A frame starts with BeginFrame, which
 * copies the active pair from the value cache; clicks then go to ClickBoundary or ClickLayer, and
 * an accepted choice is written to the cache before OnLayerChanged is called. Boundary k is the
 * top of layer k and k + 1 its bottom, so only these two go with an active layer k. Adding a layer
 * takes two steps: ClickLayer asks, and TakeAddLayerAnswer acts once the answer is there.
 */
#include "gui/dialogs/LayerWindow.hpp"

#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaValues.hpp"

namespace aem {

void LayerWindow::SetNumLayersToShow(std::int32_t n) {
  // More rows than the engine can have layers would offer a layer it cannot add.
  n = ClampLayersToShow(n);
  if (n == m_numLayersToShow) return;
  // Only growth can push the window past the edge of the display, so fewer rows need no relayout.
  if (n > m_numLayersToShow) m_relayout = true;
  m_numLayersToShow = n;
}

void LayerWindow::SetShowBottomBoundary(bool flag) {
  if (flag == m_showBottomBoundary) return;
  m_showBottomBoundary = flag;
  if (flag) {
    m_relayout = true;
  } else if (m_values.Boundary() == m_numLayersToShow + 1) {
    m_values.PutBoundary(m_values.Layer());
    m_host.OnLayerChanged();
  }
}

std::int32_t LayerWindow::BeginFrame() {
  m_shownLayer = m_values.Layer();
  m_shownBoundary = m_values.Boundary();
  const std::int32_t count = ENGlayercount();
  if (count > m_numLayersToShow) {
    m_numLayersToShow = count;
    m_relayout = true;
  }
  // Tested after the rows were raised, because the number of the bottom boundary depends on them.
  if (!m_showBottomBoundary && m_shownBoundary == m_numLayersToShow + 1) {
    m_showBottomBoundary = true;
    m_relayout = true;
  }
  return m_numLayersToShow;
}

void LayerWindow::ClickBoundary(std::int32_t i, bool nowOn) {
  const std::int32_t layer = m_shownLayer;
  // With layer 2 active, boundaries 2 and 3 are accepted, and turning on 1 or 4 brings the
  // message. Turning off the active top changes nothing, and turning off the active bottom just
  // sets it again, so one boundary stays chosen.
  if ((nowOn && i == layer) || i == layer + 1) {
    m_shownBoundary = i;
    m_values.PutBoundary(i);
    m_host.OnLayerChanged();
  } else if (nowOn) {
    m_host.ShowDialogMessage(dialog_msg::kBoundaryError, dialog_msg::kBoundaryErrorTitle);
  }
}

void LayerWindow::ClickLayer(std::int32_t i, bool nowOn) {
  if (!nowOn) return;
  const std::int32_t count = m_values.INumOfLayers();
  // With 2 layers in the model, row 3 asks whether to add it, row 4 reports that Layer 3 must come
  // first, and rows 1 and 2 are selected directly.
  if (i == count + 1) {
    m_layerToAdd = i;
    m_host.AskQuestion(dialog_msg::kAddLayerTitle,
                       "This will add Layer " + std::to_string(i) + " to the model.\n\nAre you sure?");
  } else if (i > count + 1) {
    m_host.ShowDialogMessage("Layer " + std::to_string(count + 1) + " must be added before adding Layer " +
                                 std::to_string(i) + ".",
                             dialog_msg::kLayerErrorTitle);
  } else {
    SelectLayer(i);
  }
}

void LayerWindow::SelectLayer(std::int32_t k) {
  m_values.PutILayer(k);
  m_shownLayer = k;
  // Going from layer 1 to layer 2 keeps boundary 2, which touches both. A boundary that does not
  // touch layer k is replaced by the cache's value, read after PutILayer.
  if (m_shownBoundary != k && m_shownBoundary != k + 1) m_shownBoundary = m_values.Boundary();
  m_values.PutBoundary(m_shownBoundary);
  m_host.OnLayerChanged();
}

void LayerWindow::TakeAddLayerAnswer() {
  if (m_host.TakeAnswer(dialog_msg::kAddLayerTitle) != kAnswerYes) return;
  const std::int32_t k = m_layerToAdd;
  // The layer count may have changed while the question was open, so the number is checked again
  // before it is used.
  if (k < 1 || k > ENGmaxlayers() || k > m_values.INumOfLayers() + 1) return;
  SelectLayer(k);
  const std::string layer = "Layer " + std::to_string(k);
  m_host.ShowDialogMessage(layer + " has been added to the model.\n\nPlease set the aquifer properties and "
                               "reference point for " + layer + " with the +AQ and +RF tools.",
                           dialog_msg::kLayerInformationTitle);
}

std::string LayerWindow::BoundaryTooltip(std::int32_t i, std::int32_t rows) const {
  const std::int32_t layer = m_shownLayer;
  std::string text;
  if (i == m_shownBoundary) {
    text = "Current aquifer boundary is " + std::string(i == layer ? "top" : "bottom") + " of layer " +
           std::to_string(layer);
  } else if (i == layer) {
    text = "Set aquifer boundary to top of layer " + std::to_string(layer);
  } else if (i == layer + 1) {
    text = "Set aquifer boundary to bottom of layer " + std::to_string(layer);
  } else {
    const std::string prefix = "Set this boundary by switching to layer ";
    if (i == 1) return prefix + "1";
    if (i == rows + 1) return prefix + std::to_string(rows);
    // An inner boundary touches two layers: with layer 1 active and 3 rows, boundary 3 names
    // layers 2 and 3, while boundary 4 names layer 3 alone.
    return prefix + std::to_string(i - 1) + " or " + std::to_string(i);
  }
  if (i > 1) text += "\n(separating bed " + std::to_string(i - 1) + ")";
  return text;
}

std::string LayerWindow::LayerTooltip(std::int32_t i) const {
  if (i == m_shownLayer) return "Current aquifer layer is " + std::to_string(m_shownLayer);
  return "Set aquifer layer to " + std::to_string(i);
}

}  // namespace aem
