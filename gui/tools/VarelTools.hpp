// The varel tools: "+VA" adds a variable-strength area element, "VA" moves or picks one.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/model/Varels.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Tools
// New resistance / leaky varels take their values from aquitard data (both on at start). Owned by
// the varel tools (VarelTools.cpp); one for the process, never reset.
struct VarelToolSettings {
  bool useSurfaceLeakageAquitardData = true;
  bool useLayerLeakageAquitardData = true;
};
VarelToolSettings& VarelToolSettingsOf();

class AddMLTool_c : public Tool_c {
 public:
  explicit AddMLTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
  bool RightMouseDown(double x, double y) override;
  void ShowOptions(ToolOptionWindows& windows) override;
  // The varel added by the last press (null when none was).
  ML_c* Added() const { return m_added; }
  // The kind a click adds: 13 resistance, 14 leaky, 15 given.
  std::int32_t Kind() const { return m_type; }
  void SetKind(std::int32_t kind) { m_type = kind; }

 private:
  ML_c* m_added = nullptr;
  std::int32_t m_type = 13;
};

class MoveMLTool_c : public Tool_c {
 public:
  explicit MoveMLTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  bool RightMouseDown(double x, double y) override;

 private:
  std::int32_t m_buttonDown = 0;
  std::int32_t m_picked = 0;
  ML_c* m_pickedElement = nullptr;
};

}  // namespace aem
