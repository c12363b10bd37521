// The view's dialogs: the solve, grid and plot dialogs and the layer window with whether each is
// shown, the automatic plot after a grid, the engine's grid, plot and layer reports passed on to
// them, and the model objects' property panels on the dialog stack. The dialogs reach the view
// through this object (their DialogHost); what it needs of the rest of the view comes through
// DialogsHost. Implemented in ViewDialogs.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/DialogHost.hpp"
#include "gui/widgets/NurvaPopups.hpp"

namespace aem {

class AEMObject_c;
class GraphicsWindow;
class GridDialog;
class LayerWindow;
class PlotDialog;
class SolveDialog;
class Values_c;
struct Settings;

class DialogsHost {
 public:
  virtual ~DialogsHost() = default;
  virtual void RequestFrame() = 0;
  virtual void QueueCommand(const std::string& command) = 0;
  virtual void ShowDialogMessage(const std::string& text, const std::string& title) = 0;
  // A yes/no question: the answer at once where it could wait, else kAnswerNone and the answer
  // comes once through TakeAnswer(title).
  virtual int AskQuestion(const std::string& title, const std::string& text) = 0;
  virtual int TakeAnswer(const std::string& title) = 0;
  virtual bool SectionMode() const = 0;
  virtual bool ExitTrace() = 0;
  virtual void EnterTrace() = 0;
  virtual bool EngineInitialised() const = 0;
  virtual bool InsideEngine() const = 0;
  virtual void SwitchToResultsMode() = 0;
  virtual void AddConsoleLine(const std::string& text) = 0;
  virtual void ScrollConsoleToEnd() = 0;
  // A new active layer or leakage boundary.
  virtual void OnLayerChanged() = 0;
  // The canvas, once made.
  virtual GraphicsWindow* Canvas() = 0;
};

// The windows of the dialogs that the menus, the keys and the shortcuts show and hide.
enum class DialogWindow { kSolve, kGrid, kPlot };

class ViewDialogs {
 public:
  // The host outlives the dialogs.
  explicit ViewDialogs(DialogsHost& host);
  ~ViewDialogs();
  ViewDialogs(const ViewDialogs&) = delete;
  ViewDialogs& operator=(const ViewDialogs&) = delete;

  // [SECTION] Making and ending
  // After the engine's set-up: the dialogs that start from the engine's layer state.
  void CreateEngineDialogs(const Settings& settings, Values_c& values);
  void DestroyEngineDialogs();
  SolveDialog* Solve() { return m_solveDialog.get(); }
  GridDialog* Grid() { return m_gridDialog.get(); }
  PlotDialog* Plot() { return m_plotDialog.get(); }
  LayerWindow* Layers() { return m_layerWindow.get(); }

  // [SECTION] Windows
  bool Shown(DialogWindow w) const { return this->*ShownFlag(w); }
  void SetShown(DialogWindow w, bool on) { this->*ShownFlag(w) = on; }
  // Shown, with a frame due.
  void Open(DialogWindow w);
  // F12: the solve, grid and plot windows go.
  void HideWindows();
  // Each window places itself again on its next draw.
  void PlaceAgain();
  // The frame render's part: the automatic plot after a grid, then each shown window below top.
  void DrawDialogs(bool& escapePressed, float top, bool consoleFocused);

  // [SECTION] Reports of the engine
  void ResetPlots();
  // The layer window and the grid follow a new active layer or boundary.
  void LayerChanged();
  // The main menu came back: the plots go, and with "Auto-Toggle Results Mode" results mode.
  void MainMenuEntered(bool inputMode);
  void SetGridChanged(bool on) { m_gridChanged = on; }
  bool GridChanged() const { return m_gridChanged; }
  void ContoursPlotted(bool useDefault, std::int32_t count, float first, float step, float last);
  void StoreGrid(std::int32_t increments);
  void SetGridType(std::int32_t kind);
  void RefreshGridInfo();

  // [SECTION] Property panels
  // The object's property panel, drawn from the next frame on while it is the newest modal dialog.
  void OpenPropertyDialog(AEMObject_c* object);
  // The object goes away: its panels leave the stack.
  void ClosePropertyDialogs(AEMObject_c* object);
  void ClearPropertyDialogs() { m_objectDialogs.clear(); }
  // Pushed, and drawn newest only while no popup is queued.
  void SetupStandardModalDialog(ModalDialog* object) { m_dialogManager.SetupStandardModalDialog(object); }
  void DrawModalDialogs() { m_dialogManager.DrawModalDialogs(); }

 private:
  // The member that says whether w is shown.
  static bool ViewDialogs::*ShownFlag(DialogWindow w);
  // What the dialogs ask of the view.
  class Bridge : public DialogHost {
   public:
    explicit Bridge(DialogsHost& host) : m_host(host) {}
    void QueueCommand(const std::string& command) override { m_host.QueueCommand(command); }
    void ShowDialogMessage(const std::string& text, const std::string& title) override {
      m_host.ShowDialogMessage(text, title);
    }
    void AskQuestion(const std::string& title, const std::string& text) override;
    int TakeAnswer(const std::string& title) override;
    bool SectionMode() const override { return m_host.SectionMode(); }
    bool ExitTrace() override { return m_host.ExitTrace(); }
    void EnterTrace() override { m_host.EnterTrace(); }
    bool EngineInitialised() const override { return m_host.EngineInitialised(); }
    void SwitchToResultsMode() override { m_host.SwitchToResultsMode(); }
    void AddConsoleLine(const std::string& text) override { m_host.AddConsoleLine(text); }
    void ScrollConsoleToEnd() override { m_host.ScrollConsoleToEnd(); }
    void OnLayerChanged() override { m_host.OnLayerChanged(); }
    ContourSetRef NewestContourSet() override;
    void AddContourSet(const ContourSetRef& set) override;
    void ClearContours(bool force) override;

   private:
    DialogsHost& m_host;
    // An answer given at once, when the question could wait in a nested loop.
    std::string m_answeredTitle;
    int m_answered = kAnswerNone;
  };

  DialogsHost& m_host;
  Bridge m_bridge;
  Values_c* m_values = nullptr;  // the layer value cache, from CreateEngineDialogs on
  std::unique_ptr<PlotDialog> m_plotDialog;
  std::unique_ptr<GridDialog> m_gridDialog;
  std::unique_ptr<SolveDialog> m_solveDialog;
  std::unique_ptr<LayerWindow> m_layerWindow;
  bool m_showSolveDialog = false;
  bool m_showGridDialog = false;
  bool m_showPlotDialog = false;
  bool m_gridChanged = false;  // the engine made or read a grid; plotted on the next render
  // The model objects' panels on the dialog stack.
  std::vector<std::unique_ptr<ModalDialog>> m_objectDialogs;
  DialogManager m_dialogManager;
};

}  // namespace aem
