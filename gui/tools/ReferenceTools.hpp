// The reference-point tools: "+RF" adds the reference point, "RF" moves it.
#pragma once

#include "gui/model/ReferencePoints.hpp"
#include "gui/tools/Tools.hpp"

namespace aem {

// [SECTION] Tools
class AddRFTool_c : public Tool_c {
 public:
  explicit AddRFTool_c(Toolkit_c* toolkit);
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double, double, bool) override { return true; }
  bool MouseUp(double, double) override { return true; }
};

class MoveRFTool_c : public Tool_c {
 public:
  explicit MoveRFTool_c(Toolkit_c* toolkit);
  bool MouseDown(double x, double y) override;
  bool MouseMoved(double x, double y, bool leftHeld) override;
  bool MouseUp(double x, double y) override;
  ReferencePoint* Held() const { return m_held; }

 private:
  ReferencePoint* m_held = nullptr;
};

}  // namespace aem
