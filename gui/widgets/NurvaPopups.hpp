// The modal popups that every dialog shares: message popups with or without an "OK" button, help
// texts, yes/no questions; the drawer through which the view shows its message and question
// queues; and the stack of open modal property dialogs, of which only the newest is drawn. Texts
// are always drawn as text, never as formats.
#pragma once

#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/MessageQueue.hpp"

namespace aem {

// [SECTION] Popup widgets
// A modal popup of the widget library is open.
bool IsModalPopupOpen();
// A modal popup was drawn on screen in the last frame (open, and past the frame that sizes it).
bool ModalPopupOnScreen();
// " (the popup "NAME" is open)" for the topmost open modal popup; empty with none.
std::string OpenPopupNote();
void OpenNamedPopup(const std::string& name);
// What a popup's place button does with the place (map coordinates).
using PlaceAction = std::function<void(std::complex<double>)>;
// The label of the button that centres the view on a place a message names, before the place.
inline constexpr const char* kCentreOnPlace = "Centre on ";
// The popup of that name, centred, sized to its text (wrapped at 54 characters). With showOk an
// "OK" button closes it; without, it closes once *closeFlag is false. True when it closed. With
// centreOn, a popup with OK has a button "Centre on x,y" for each place its text names
// (PlacesInText), which gives the place to centreOn.
bool ShowOkPopup(const std::string& name, const std::string& text, bool showOk, bool* closeFlag,
                 const PlaceAction& centreOn = nullptr);
// A help text (wrapped at 80 characters) with an "OK" button; true when it closed.
bool ShowHelpPopup(const std::string& name, const std::string& text);
// "Yes" gives kAnswerYes, "No" kAnswerNo, both closing the popup; otherwise kAnswerNone.
int AskYesNo(const std::string& name, const std::string& text);

// The view's queues drawn with the widgets above.
// Whether the popup opened under the name is open at the level drawn now.
bool IsNamedPopupOpen(const std::string& name);

class WidgetPopupDrawer : public PopupDrawer {
 public:
  WidgetPopupDrawer() = default;
  explicit WidgetPopupDrawer(PlaceAction centreOn) : m_centreOn(std::move(centreOn)) {}
  void Open(const std::string& name) override { OpenNamedPopup(name); }
  bool ShowOk(const std::string& name, const std::string& text, bool showOk, bool* closeFlag) override {
    return ShowOkPopup(name, text, showOk, closeFlag, m_centreOn);
  }
  int AskYesNo(const std::string& name, const std::string& text) override { return aem::AskYesNo(name, text); }
  bool IsOpen(const std::string& name) override { return IsNamedPopupOpen(name); }

 private:
  PlaceAction m_centreOn;
};

// [SECTION] Modal dialog stack
// An object with a modal property dialog: PopupModal opens its popup on the open request and
// closes (CloseDialog) when the dialog closes.
class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  virtual void PopupModal() = 0;
  bool DialogOpen() const { return m_dialogOpen; }
  // Open, and asked to open its popup on the next PopupModal.
  void OpenDialog() {
    m_dialogOpen = true;
    m_openRequest = true;
  }
  void CloseDialog() { m_dialogOpen = false; }

 protected:
  bool m_dialogOpen = false;
  bool m_openRequest = false;
};

class DialogManager {
 public:
  // Pushes the object's dialog (open, and asked to open its popup).
  void SetupStandardModalDialog(ModalDialog* object);
  // The newest dialog draws itself; it leaves the stack once closed, and the one below comes back.
  void DrawModalDialogs();
  bool Empty() const { return m_dialogs.empty(); }
  // An object that goes away leaves the stack.
  void Remove(const ModalDialog* object);

 private:
  std::vector<ModalDialog*> m_dialogs;  // newest last
};

}  // namespace aem
