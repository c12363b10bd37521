// The file actions that need the file browser, until it exists: each refuses with a short message.
#include "gui/NurvaView.hpp"

namespace aem {

namespace {

constexpr const char* kNoBrowser = "The file browser is not available in this build.";

}  // namespace

void NurvaView::OpenModelWithBrowser() { ShowMessage(kNoBrowser, console_msg::kErrorTitle, false, true); }

void NurvaView::SaveModelWithBrowser(const std::string& /*title*/, bool /*selectionOnly*/) {
  ShowMessage(kNoBrowser, console_msg::kErrorTitle, false, true);
}

void NurvaView::LoadBasemapWithBrowser() { ShowMessage(kNoBrowser, console_msg::kErrorTitle, false, true); }

// Without a basemap loader there is never a basemap: the flag alone flips.
void NurvaView::ToggleBasemap() {
  m_showBasemap = !m_showBasemap;
  m_renderer.SetAppUpdated(true);
}

}  // namespace aem
