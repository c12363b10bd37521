// The state every engine test starts from: the engine's model reset (what RESE does) and the
// headless host as at the start of the process.
#pragma once

#include "engine/model/modelwide.hpp"
#include "engine/output/output.hpp"
#include "engine/shell/cmdline.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/modelstate.hpp"
#include "engine/shell/readers.hpp"
#include "engine/shell/switchmenu.hpp"
#include "engine/shell/termio.hpp"
#include "engine/shell/units.hpp"
#include "engine/trace/trace.hpp"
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
// file goes on reading it, with the user's switches. Then the model reset and a fresh host.
inline void ResetEngine() {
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
  engine::ClearModel();
  host::ResetHost();
}

}  // namespace testing_support
