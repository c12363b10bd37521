// The view's menus and windows: the main menu bar, the right-click "View context menu" over the
// canvas, the "Shortcuts" window, and which of the view's own windows are shown (console,
// Shortcuts, demo, menu bar), with the tool tips and the line width. What it needs of the rest of
// the view comes through MenusHost; the modes and the dialogs it reaches through their own
// interfaces. Implemented in ViewMenus.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace aem {

class ArrayContainer_c;
class FilesAndBasemap;
class GraphicsWindow;
class ModesAndTools;
class NurvaConsoleWindow;
class ViewDialogs;

class MenusHost {
 public:
  virtual ~MenusHost() = default;
  virtual void RequestFrame() = 0;
  // An "Error" or "Information" popup with OK; wait: returns once it is acknowledged.
  virtual void ShowMessage(const std::string& text, const std::string& title, bool wait) = 0;
  // A question whose answer TakeAnswer(title) gives on a later frame.
  virtual void QueueQuestion(const std::string& text, const std::string& title) = 0;
  virtual int TakeAnswer(const std::string& title) = 0;
  // Made by the view's set-up, before any menu is drawn.
  virtual FilesAndBasemap& Files() = 0;
  virtual GraphicsWindow& Canvas() = 0;
  virtual ArrayContainer_c& Lists() = 0;
  virtual bool ConsoleFocused() const = 0;
  // The "Save" item.
  virtual void SaveModel() = 0;
  // "Stop Recording Events" while events are recorded or played.
  virtual bool EventsRunning() const = 0;
  virtual void StopRecordingEvents() = 0;
  // "Exit": the program asks, as for the window's close.
  virtual void ExitFromMenu() = 0;
  virtual void TestDumpModel() = 0;
  virtual bool SmoothLines() const = 0;
  virtual void SetSmoothLines(bool on) = 0;
};

// The view's own windows that the keys and the menus show and hide.
enum class MenuWindow { kConsole, kShortcuts, kDemo, kMainMenuBar };

class ViewMenus {
 public:
  // The host, the modes and the dialogs outlive the menus.
  ViewMenus(MenusHost& host, ModesAndTools& modes, ViewDialogs& dialogs)
      : m_host(host), m_modes(modes), m_dialogs(dialogs) {}
  ViewMenus(const ViewMenus&) = delete;
  ViewMenus& operator=(const ViewMenus&) = delete;

  // [SECTION] Windows shown
  bool Shown(MenuWindow w) const { return this->*ShownFlag(w); }
  void SetShown(MenuWindow w, bool on) { this->*ShownFlag(w) = on; }
  void Toggle(MenuWindow w) { SetShown(w, !Shown(w)); }
  // F12: the console, demo and Shortcuts windows go; with menuBar also the menu bar.
  void HideWindows(bool menuBar);
  // The top of the windows below the menu bar (0 without it).
  float Top() const;
  // The Shortcuts window goes back to its corner on its next draw.
  void PlaceAgain() { m_shortcutsMoveBack = 1; }
  // The right-click menu opens only while no tool or pan takes the mouse.
  bool ContextMenuEnabled() const { return m_contextMenuEnabled; }
  void EnableContextMenu(bool on) { m_contextMenuEnabled = on; }

  // [SECTION] Frame
  // The main menu bar; the Testing menu with testing.
  void ShowMainMenuBar(bool testing);
  void ShowViewContextMenu();
  void ShowShortcuts(bool& escapePressed);
  // The widget library's demo window (Shift+F6), with testing.
  void ShowDemo(bool testing);
  // The console window, while shown (and once made).
  void DrawConsole(NurvaConsoleWindow* window, bool& escapePressed, bool initializing);
  // The follow-ups that run every frame: the "Delete Selected" answer and the inside-loop test
  // question's answer.
  void TakeMenuAnswers();
  // The "Test Yes/No Question outside render loop" item was chosen (once).
  bool TakeYesNoOutside();

  // [SECTION] Settings
  // The line-width choice (0 Thin, 1 Medium, 2 Thick) to the canvas pen (modifier 2, 3, 4).
  int LineWidthIndex() const { return m_lineWidthIndex; }
  void SetLineWidthIndex(int index) { m_lineWidthIndex = index; }
  void ApplyLineWidth();
  bool ShowToolTips() const { return m_showToolTips; }
  void SetShowToolTips(bool on);
  void SetAutoPlotAfterGrid(bool on);
  // Refused, with the message, without a basemap.
  void SetTransformBasemapShown(bool on);
  // "Number of Layers to Show": clamped to 1 .. the engine's maximum and to at least the model's
  // layers, with the messages; handed to the layer window. Returns the value taken.
  std::int32_t SetNumLayersToShow(std::int32_t n);

 private:
  // The member that says whether w is shown.
  static bool ViewMenus::*ShownFlag(MenuWindow w);
  // The menus of the main menu bar; the View items also make the context menu.
  void ShowProjectMenu();
  void ShowEditMenu();
  void ShowViewItems();
  void ShowViewMenu();
  void ShowSettingsMenu();
  void ShowUtilitiesMenu();
  void ShowHelpMenu();
  void ShowTestingMenu();

  MenusHost& m_host;
  ModesAndTools& m_modes;
  ViewDialogs& m_dialogs;
  bool m_showConsole = false;
  bool m_showImGuiDemo = false;
  bool m_showMainMenuBar = true;
  bool m_showShortcuts = true;
  bool m_showToolTips = true;
  bool m_contextMenuEnabled = true;
  int m_lineWidthIndex = 0;     // 0 Thin, 1 Medium, 2 Thick
  int m_shortcutsMoveBack = 0;  // frames until the Shortcuts window goes back to its corner
  bool m_testYesNoOutside = false;
};

}  // namespace aem
