// The view's keyboard and mouse: the function keys, Escape, the stop combination, keyboard and
// mouse panning and zooming of the camera, the mouse for the current tool, and the window's close
// and size events.
#include <cstdio>

#include "gui/view/CameraNavigation.hpp"
#include "gui/core/External.hpp"
#include "gui/widgets/NurvaPopups.hpp"
#include "gui/view/NurvaView.hpp"
#include "gui/core/EngineRoutines.hpp"
#include "gui/core/NurvaConsole.hpp"

namespace aem {

namespace {

// Asks the renderer for the keys held instead of the event's modifiers, so it serves mouse events
// as well.
bool CtrlHeld(const sre::SDLRenderer& r) { return r.isKeyPressed(SDLK_LCTRL) || r.isKeyPressed(SDLK_RCTRL); }
bool ShiftHeld(const sre::SDLRenderer& r) { return r.isKeyPressed(SDLK_LSHIFT) || r.isKeyPressed(SDLK_RSHIFT); }

}  // namespace

// The one key that OnKey still obeys while a modal popup is open.
bool NurvaView::ActsUnderPopup(SDL_Keycode key) { return key == SDLK_F8; }

bool NurvaView::TypesLine(const SDL_Event& e) const {
  if (e.type == SDL_TEXTINPUT || e.type == SDL_TEXTEDITING) return true;
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
  const sre::SDLRenderer& r = m_renderer;
  const auto down = [&r](SDL_Keycode a, SDL_Keycode b) { return r.isKeyDownNow(a) || r.isKeyDownNow(b); };
  // The modifiers are taken both from the event and from the keys down now; either one is enough
  // to make the key a shortcut instead of typing.
  if ((e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0 || down(SDLK_LCTRL, SDLK_RCTRL) ||
      down(SDLK_LALT, SDLK_RALT) || down(SDLK_LGUI, SDLK_RGUI)) {
    return false;
  }
  switch (const SDL_Keycode key = e.key.keysym.sym) {
    case SDLK_BACKSPACE: return !down(SDLK_LSHIFT, SDLK_RSHIFT);  // Shift+Backspace is the stop key
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_DELETE: case SDLK_LEFT: case SDLK_RIGHT: case SDLK_HOME:
    case SDLK_END:
      return true;
    // From 32 to 126: 'a' is 97 and counts, Tab (9) and Escape (27) lie below. Function keys lie
    // far above, as SDL sets a high bit in keycodes that have no character.
    default: return key >= SDLK_SPACE && key < SDLK_DELETE;  // the printable keys
  }
}

void NurvaView::OnKey(const SDL_Event& e) {
  const SDL_Keycode key = e.key.keysym.sym;
  // The key is dropped with a beep, Escape included, so m_escapePressed is not set from here under
  // a modal popup.
  if (IsModalPopupOpen() && !ActsUnderPopup(key)) {
    ENGbeep();
    return;
  }
  const bool ctrl = CtrlHeld(m_renderer);
  const bool shift = ShiftHeld(m_renderer);
  // Only presses act; a release also asks for no frame.
  if (e.type != SDL_KEYDOWN) return;
  switch (key) {
    case SDLK_F1: ToggleInputMode(); break;
    case SDLK_F2: ToggleResultsMode(); break;
    // The same setting is the layer window's open flag when it is drawn, so the key and the
    // window's own closing stay in step.
    case SDLK_F3: ExternalSettingsOf().showLayerDialog = !ExternalSettingsOf().showLayerDialog; break;
    case SDLK_F5: ToggleConsole(); break;
    case SDLK_F6:
      if (shift) {
        ToggleDemoWindow();
      } else {
        ToggleShortcuts();
      }
      break;
    case SDLK_F7:
      if (shift) {
        ToggleMainMenuBar();
      } else {
        ToggleBasemap();
      }
      break;
    case SDLK_F8: m_frame.RequestCapture(); break;
    case SDLK_F12:
      if (shift) {
        HideAllDialogs();
      } else {
        HideDialogs();
      }
      break;
    // Only noted here: the windows drawn in the frame render get the flag and decide which of them
    // closes.
    case SDLK_ESCAPE: m_escapePressed = true; break;
    case SDLK_BACKSPACE:
      if (!shift) break;
      // Stopping by key works only with a hidden window or while events are recorded; otherwise a
      // message goes to the output and the console and the program runs on.
      if (m_hidden || m_recordEvents) {
        m_console->AddLine(view_msg::kStopWithShift);
        std::printf("%s\n", view_msg::kStopWithShift);
        std::fflush(stdout);
        DrawFrames(2);
        m_console->SetEntry(NurvaEntry::Return);
        // Confirmation is switched off before the exit is requested, so that the stop does not
        // wait for an answer.
        m_confirmExit = false;
        m_exitRequested = true;
      } else {
        std::printf("%s\n", view_msg::kStopBlocked);
        std::fflush(stdout);
        m_console->AddLine(view_msg::kStopBlocked);
      }
      break;
    default:
      if (!ctrl) break;
      // The result is not needed: a key that does not navigate changes nothing.
      m_camera->NavigateByKey(key);
      break;
  }
  m_renderer.SetAppUpdated(true);
}

glm::dvec2 NurvaView::WorldPoint(const glm::vec2& pixel) {
  return m_camera->WorldPoint(pixel);
}

void NurvaView::OnMouse(const SDL_Event& e) {
  const bool pointer = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
  glm::vec2 pixel(0.0f);
  // SDL_Event is a union, so the position must be read from the member that belongs to the event's
  // type. A wheel event gives none here; its pixel stays zero and is not used.
  if (e.type == SDL_MOUSEMOTION) {
    pixel = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
  } else if (pointer) {
    pixel = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
  }
  const glm::dvec2 p = pointer ? WorldPoint(pixel) : glm::dvec2(0.0);
  const bool leftHeld = e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK) != 0;

  if (pointer && CtrlHeld(m_renderer)) {
    m_menus.EnableContextMenu(false);
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) m_renderer.Begin(sre::Cursor::SizeAll);
    if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) m_renderer.End(sre::Cursor::SizeAll);
    // The camera moves by anchor minus pointer: with the anchor at x = 100 and the pointer now
    // over 103 it moves by -3, which brings 100 back under the pointer. The anchor is therefore
    // read again after the pan; keeping 103 would spoil the next step by 3.
    if (leftHeld) m_camera->DragFromLastPoint(p);
  } else if (pointer) {
    if (m_modes.HasCurrentTool()) {
      // A tool gets the right button itself, so the context menu is off while there is one.
      m_menus.EnableContextMenu(false);
      if (e.type == SDL_MOUSEMOTION) {
        ForwardMouseToTool(ToolMouse::kMoved, p, leftHeld);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        ForwardMouseToTool(e.type == SDL_MOUSEBUTTONDOWN ? ToolMouse::kLeftDown : ToolMouse::kLeftUp, p, false);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        ForwardMouseToTool(e.type == SDL_MOUSEBUTTONDOWN ? ToolMouse::kRightDown : ToolMouse::kRightUp, p, false);
      }
    } else {
      m_menus.EnableContextMenu(true);
    }
  }

  if (e.type == SDL_MOUSEWHEEL) {
    float amount = static_cast<float>(e.wheel.y);
    // SDL marks a wheel whose values are reversed; negating them makes the same turn zoom the same
    // way on either setting.
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
    // A purely sideways turn has y = 0 and does not zoom.
    if (amount != 0.0f) ZoomCamera(amount);
  }

  // The anchor of the next drag step: the pointer's place in the world after this event's pan.
  if (pointer) m_camera->SetLastMouseWorld(WorldPoint(pixel));
  m_renderer.SetAppUpdated(true);
}

void NurvaView::ForwardMouseToTool(ToolMouse kind, const glm::dvec2& world, bool leftHeld) {
  const double x = world.x, y = world.y;
  switch (kind) {
    case ToolMouse::kMoved: ToolMouseMove(x, y, leftHeld); break;
    // 1 and 3 are SDL's numbers for the left and right buttons.
    case ToolMouse::kLeftDown: ToolMouseDown(x, y, 1); break;
    case ToolMouse::kLeftUp: ToolMouseUp(x, y, 1); break;
    case ToolMouse::kRightDown: ToolMouseDown(x, y, 3); break;
    case ToolMouse::kRightUp: ToolMouseUp(x, y, 3); break;
  }
}

void NurvaView::OnQuit() {
  if (IsModalPopupOpen()) {
    ENGbeep();
    return;
  }
  // Unlike the stop key, this leaves m_confirmExit as it is.
  m_exitRequested = true;
  m_renderer.SetAppUpdated(true);
}

void NurvaView::OnWindowChanged() { UpdateDisplayScale(m_canvas->GetDisplayScale()); }

void NurvaView::HideDialogs() {
  m_modes.ShowToolbar(false, false);
  m_modes.ShowToolbar(true, false);
  m_menus.HideWindows(false);
  // This flag lives in the external settings, outside the three that m_dialogs.HideWindows clears,
  // so it is cleared here.
  ExternalSettingsOf().showLayerDialog = false;
  m_dialogs.HideWindows();
  m_renderer.SetAppUpdated(true);
}

void NurvaView::HideAllDialogs() {
  HideDialogs();
  m_menus.HideWindows(true);
}

}  // namespace aem
