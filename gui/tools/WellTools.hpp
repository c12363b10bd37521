// The well tools of the "Input" toolkit: "+WL" makes a head-specified or a given-discharge well
// where the user clicks and opens its panel; "WL" drags a well of the active layer and then checks
// the well area elements. Both select wells (or the polygon under the point) with the right button.
#pragma once

#include <functional>

#include "gui/tools/Tools.hpp"

namespace aem {

class Well_c;

// Defaults of new wells, edited in the "+WL" options window.
struct WellDefaults {
  float radius = 0.03f;
  float head = 10.0f;
  float strength = 1.0f;
};

class AddWellTool_c : public Tool_c {
 public:
  // showOptions: the setting that opens the options window whenever the tool becomes current
  // (nullptr: never).
  explicit AddWellTool_c(Toolkit_c* toolkit, const bool* showOptions = nullptr);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
  bool RightMouseDown(double x, double y) override;
  void ShowOptions(ToolOptionWindows& windows) override;

  // 0: head-specified wells, 1: given-discharge wells.
  std::int32_t WellType() const { return m_wellType; }
  void SetWellType(std::int32_t type) { m_wellType = type; }
  // The well the last press made.
  Well_c* LastWell() const { return m_lastWell; }
  // The defaults of the wells it makes (its options window edits them).
  WellDefaults& Defaults() { return m_defaults; }

 private:
  const bool* m_showOptions;
  std::int32_t m_wellType = 0;
  Well_c* m_lastWell = nullptr;
  WellDefaults m_defaults;
};

class MoveWellTool_c : public Tool_c {
 public:
  explicit MoveWellTool_c(Toolkit_c* toolkit);
  bool GainCurToolFocus() override;
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  bool RightMouseDown(double x, double y) override;
  Well_c* Held() const { return m_held; }

 private:
  Well_c* m_held = nullptr;
  std::int32_t m_buttonDown = 0;
  std::int32_t m_holding = 0;
};

}  // namespace aem
