// The "Command Console" window: the console's lines in a scrolling region and its input line. It
// draws the console's state and ends the console's nested loop when the window is hidden or loses
// keyboard focus. Needs a current Dear ImGui context and frame; no window system or OpenGL.
#pragma once

namespace aem {

class NurvaConsole;

// Set by the view after the fonts were rebuilt: the next draw places the window again.
extern bool g_replaceConsole;

class NurvaConsoleWindow {
 public:
  // The console is not owned and outlives the window.
  explicit NurvaConsoleWindow(NurvaConsole& console) : m_console(console) {}

  // visible: the view's "show console" flag (the close box clears it); escapePressed: the view
  // recorded the Escape key; initializing: the engine's initialisation is under way.
  void Draw(const char* title, bool& visible, bool& escapePressed, bool initializing);

 private:
  NurvaConsole& m_console;
};

}  // namespace aem
