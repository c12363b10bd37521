// The property panels of the model objects drawn with Dear ImGui: installed into the objects'
// panel hooks once, by the window program.
#pragma once

#include <string>

namespace aem {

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
// The "+WL" tool's options window (WellToolOptions.cpp); InstallObjectPanels calls it.
void InstallWellToolOptions();
// The aquifer panels (AquiferPanel.cpp); InstallObjectPanels calls it.
void InstallAquiferPanels();
// The settings panel of the automatic doublets: drawn every frame, open while requested.
void ShowAquiferInhomogeneitySettings();

}  // namespace aem
