// The objects' property panels: where they open and close (PanelHost, the view's modal dialog
// stack) and how each kind's panel is drawn (PanelDrawer, the window's panels).
#pragma once

namespace aem {

class AEMObject_c;
class ATSingle_c;
class CU_c;
class CurviString_c;
class InfAquifer_c;
class ML_c;
class PolyAquifer_c;
class Polygon_c;
class ReferencePoint;
class Well_c;

// The view sets itself into its lists' services (ListServices::panels) for its life; tests set
// fakes. Defaults do nothing.
class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // The object's panel opens: drawn from the next frame on while it is the newest modal dialog.
  virtual void OpenPanel(AEMObject_c* /*object*/) {}
  // The object goes away: its open panel leaves the dialog stack.
  virtual void ClosePanel(AEMObject_c* /*object*/) {}
};

// As the objects' PopupModal reaches the panels: the window's panels implement it (gui/panels) and
// the view passes it to the object of the newest modal dialog. Defaults draw nothing.
class PanelDrawer {
 public:
  virtual ~PanelDrawer() = default;
  virtual void DrawPanel(InfAquifer_c& /*aquifer*/) {}
  virtual void DrawPanel(PolyAquifer_c& /*aquifer*/) {}
  virtual void DrawPanel(Polygon_c& /*polygon*/) {}
  virtual void DrawPanel(ReferencePoint& /*point*/) {}
  virtual void DrawPanel(Well_c& /*well*/) {}
  virtual void DrawPanel(ML_c& /*varel*/) {}
  virtual void DrawPanel(ATSingle_c& /*point*/) {}
  virtual void DrawPanel(CU_c& /*point*/) {}
  virtual void DrawPanel(CurviString_c& /*string*/) {}
};

}  // namespace aem
