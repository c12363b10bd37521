// The property panels of the model objects drawn with Dear ImGui: installed into the objects'
// panel hooks once, by the window program.
#pragma once

namespace aem {

void InstallObjectPanels();

}  // namespace aem
