// The state every engine test starts from: the engine's model reset (what RESE does) and the
// headless host as at the start of the process.
#pragma once

#include "engine/aquifer/aquifermenu.hpp"
#include "engine/aquifer/doublet.hpp"
#include "engine/aquifer/well.hpp"
#include "engine/arel/aquitard.hpp"
#include "engine/check/checkmenu.hpp"
#include "engine/curvilinear/curvilinearinternal.hpp"
#include "engine/curvilinear/droot.hpp"
#include "engine/model/draw.hpp"
#include "engine/model/modelwide.hpp"
#include "engine/model/tracestep.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "engine/trace/trace.hpp"
#include "engine/vardens/vardens.hpp"
#include "engine/varel/varelinternal.hpp"
#include "engine/warel/besselwell.hpp"
#include "host/host.hpp"

namespace testing_support {

// The table as the program loads it.
template <class T>
void AsLoaded(T& table) {
  static const T loaded{};
  table = loaded;
}

// The session of the previous test ends as a process end ends it: its plot recording ended, its
// files closed, and the session tables (command line, parser, channels, prefixes, switches, time
// control, pathline files) as at start. The model reset keeps these by design: a RESE in a command
// file goes on reading it, with the user's switches. Then the model reset; quiet: without its
// messages (a window's program has no console between its tests). (The callbacks' side is the
// host's or the window's: see ResetEngine.)
inline void ResetEngineSession(bool quiet = false) {
  engine::CloseRecording();
  engine::CloseAllUnits();
  AsLoaded(engine::PathlineFiles);
  AsLoaded(engine::IoChannels);
  AsLoaded(engine::IoPrefixes);
  AsLoaded(engine::SwitchState);
  AsLoaded(engine::CommandLine);
  AsLoaded(engine::ParserState);
  AsLoaded(engine::ModelSwitches);
  AsLoaded(engine::TimeControl);
  AsLoaded(engine::KeptTriple);
  AsLoaded(engine::MessageLines);
  AsLoaded(engine::Switchboard);
  AsLoaded(engine::StoredLines);
  AsLoaded(engine::LineRead);
  engine::ClearModel(quiet);
}

// The engine as a process starts it, as the window's tests need it (some compare with a fresh
// headless run): the session and model reset, then what the model reset keeps of the session (the
// trace's cursor flag and step lengths) and what it leaves alone.
inline void ResetEngineAsStarted() {
  ResetEngineSession(true);
  AsLoaded(engine::TraceFactors);
  // The menus' own state (the settings a menu keeps between its visits and across the model reset:
  // the DOUB menu's order, DROO's CONT) and the process's drawing settings (the saved window, FITW),
  // as a new process has them.
  AsLoaded(engine::AquiferMenuState);
  AsLoaded(engine::AquitardMenuState);
  AsLoaded(engine::CheckMenuState);
  AsLoaded(engine::CurelSettings);
  AsLoaded(engine::DbMenu);
  AsLoaded(engine::VarelMenuState);
  AsLoaded(engine::VdMenuState);
  AsLoaded(engine::WellMenuState);
  // Settings no reset of the engine touches: new curvilinear and double-root elements' settings,
  // the Bessel wells' taper, the check sub-menus' selections.
  AsLoaded(engine::CurelSettings);
  AsLoaded(engine::DrootMenuState);
  AsLoaded(engine::BwTableSet);
  AsLoaded(engine::AquitardCheckState);
  AsLoaded(engine::DrControlSelection);
  AsLoaded(engine::VarelControlSelection);
  engine::BwResetMenuSettings();
  engine::DrResetMenuSettings();
  engine::VdResetMenuValues();
  {
    // The density interpolation's switches, which the model reset keeps.
    static const engine::DensityDataData loaded{};
    engine::DensityData.linear = loaded.linear;
    engine::DensityData.farCorrection = loaded.farCorrection;
  }
  engine::ResetDrawProcessSettings();
}

// The engine's session and model reset, and a fresh headless host.
inline void ResetEngine() {
  ResetEngineSession();
  host::ResetHost();
}

}  // namespace testing_support
