// The "Command Console" window: the console's lines in a scrolling region and its input line. It
// draws what the console's methods give and ends the console's nested loop when the window is hidden or loses
// keyboard focus. Needs a current Dear ImGui context and frame; no window system or OpenGL.
#pragma once

#include <complex>
#include <functional>
#include <utility>

namespace aem {

class NurvaConsole;

class NurvaConsoleWindow {
 public:
  // The console is not owned and outlives the window.
  explicit NurvaConsoleWindow(NurvaConsole& console) : m_console(console) {}

  // visible: the view's "show console" flag (the close box clears it); escapePressed: the view
  // recorded the Escape key; initializing: the engine's initialisation is under way.
  void Draw(const char* title, bool& visible, bool& escapePressed, bool initializing);
  // The next draw places the window again (the view calls it after the fonts were rebuilt).
  void PlaceAgain() { m_placeAgain = true; }
  // With it, a row under the lines offers "Centre on x,y" for each place the last typed line's
  // messages named (NamedPlacesText), until the marks go.
  void SetCentreOn(std::function<void(std::complex<double>)> centreOn) { m_centreOn = std::move(centreOn); }

 private:
  NurvaConsole& m_console;
  bool m_mouseWasDown = false;  // the left mouse button on the last draw
  bool m_placeAgain = false;
  std::function<void(std::complex<double>)> m_centreOn;
};

}  // namespace aem
