// The property panels of the model objects drawn with Dear ImGui: the view hands them to the object
// of the newest modal dialog. Their recentre flags are registered once, by the window program.
#pragma once

#include <string>

#include "gui/model/PanelHost.hpp"

namespace aem {

// Each kind's panel is defined in the file of its panel state.
class ObjectPanelDrawer final : public PanelDrawer {
 public:
  void DrawPanel(InfAquifer_c& aquifer) override;     // AquiferPanel.cpp
  void DrawPanel(PolyAquifer_c& aquifer) override;    // AquiferPanel.cpp
  void DrawPanel(Polygon_c& polygon) override;        // PolygonPanel.cpp
  void DrawPanel(ReferencePoint& point) override;     // WellPanel.cpp
  void DrawPanel(Well_c& well) override;              // WellPanel.cpp
  void DrawPanel(ML_c& varel) override;               // VarelPanel.cpp
  void DrawPanel(ATSingle_c& point) override;         // AquitardPanel.cpp
  void DrawPanel(CU_c& point) override;               // CurvilinearPanel.cpp
  void DrawPanel(CurviString_c& string) override;     // CurvilinearPanel.cpp
};
// The panels; they hold no state of their own (one for the process).
PanelDrawer& ObjectPanels();

// The Install functions register the re-centre flags of the panels and the options windows
// (RegisterPanelRecentreFlag), once, by the window program.
void InstallObjectPanels();
// The polygon key panel (PolygonPanel.cpp); InstallObjectPanels calls it.
void InstallPolygonPanel();
// The refusal text the polygon key panel shows last (empty after an accepted key).
const std::string& PolygonPanelReason();
// The string data point panels and the string key panel (CurvilinearPanel.cpp).
void InstallCurvilinearPanels();
// The varel panels and the "+VA" options window (VarelPanel.cpp).
void InstallVarelPanels();
// The aquitard point panels (AquitardPanel.cpp); InstallObjectPanels calls it.
void InstallAquitardPanels();
// The aquifer panels (AquiferPanel.cpp); InstallObjectPanels calls it.
void InstallAquiferPanels();
// The settings panel of the automatic doublets: drawn every frame, open while requested.
void ShowAquiferInhomogeneitySettings();
// Asked by the menus: the settings panel opens on its next frame.
void OpenAquiferInhomogeneitySettings();

}  // namespace aem
