// The layer window "Layer": a column of toggle buttons, from the top down the boundary at the top
// of layer 1, layer 1, the boundary below it, layer 2, and so on, with which the user picks the
// active layer and the leakage boundary and adds a layer below the last one. Choices go to the
// engine through the layer value cache and then to the view's layer-changed handling. The drawing
// (Show) is in LayerWindowDraw.cpp; the rules and texts need no display.
#pragma once

#include <cstdint>
#include <string>

#include "gui/dialogs/DialogHost.hpp"

namespace aem {

class Values_c;

class LayerWindow {
 public:
  LayerWindow(DialogHost& host, Values_c& values) : m_host(host), m_values(values) {}

  // Rows of layers, within 1..the engine's maximum; a larger number asks for a relayout.
  void SetNumLayersToShow(std::int32_t n);
  void SetShowBottomBoundary(bool flag);

  // Start of a frame: the active layer and boundary from the cache, the rows (raised to the
  // engine's layer count). Returns the number of layer rows.
  std::int32_t BeginFrame();
  // A click on boundary i that left its button on (nowOn) or off.
  void ClickBoundary(std::int32_t i, bool nowOn);
  // A click on layer i that left its button on (nowOn) or off.
  void ClickLayer(std::int32_t i, bool nowOn);
  void SelectLayer(std::int32_t k);
  // The answer to "Add New Layer?", once given.
  void TakeAddLayerAnswer();

  std::string BoundaryTooltip(std::int32_t i, std::int32_t rows) const;
  std::string LayerTooltip(std::int32_t i) const;

  // The window for one frame.
  void Show(bool& open, bool& escapePressed, bool consoleFocused);

  std::int32_t NumLayersToShow() const { return m_numLayersToShow; }
  bool ShowBottomBoundary() const { return m_showBottomBoundary; }
  // The active layer and boundary as the buttons show them; BeginFrame takes them from the cache.
  std::int32_t ShownLayer() const { return m_shownLayer; }
  std::int32_t ShownBoundary() const { return m_shownBoundary; }
  void SetShown(std::int32_t layer, std::int32_t boundary) {
    m_shownLayer = layer;
    m_shownBoundary = boundary;
  }
  // Places the window again on its next draw.
  void Recentre() { m_recentre = true; }

 private:
  DialogHost& m_host;
  Values_c& m_values;
  std::int32_t m_numLayersToShow = 3;
  bool m_showBottomBoundary = true;
  std::int32_t m_shownLayer = 1;
  std::int32_t m_shownBoundary = 1;
  std::int32_t m_layerToAdd = 0;
  bool m_relayout = false;
  bool m_reposition = false;
  float m_repositionPos[2] = {0.0f, 0.0f};
  bool m_recentre = false;  // place the window again on its next draw
};

}  // namespace aem
