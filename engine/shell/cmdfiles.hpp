// Command files: switching the input to a file and back to the console, CALL with its nesting
// levels, BACK, END, the end of a command file and the start-up command file.
//
// Level 1 is where the user types (or a file that replaced the console by INPUT); levels 2..5 are
// files entered by CALL, each on its own unit (IoChannels.levelUnit). While a file is the input the
// command lines read are echoed to the console (unless an input echo file is open) and the message
// channel is off when it goes to the console.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// Switches the input to the named command file when it exists, then reads SWITCH commands from it
// until one leaves the module; nothing at all when there is no such file. A line that is no SWITCH
// command and that handBack takes (asked with the line parsed) leaves the module too: it waits in
// CommandLine for the caller, and the result is true.
bool SwitchFile(std::string_view name, const std::function<bool()>& handBack = {});
// Called by the switchboard when a read on the input meets the end of the file: the input goes back
// to the enclosing command file (whose following lines are read as SWITCH commands until one leaves
// the module, unless a question awaits its answer there) or, at the lowest level, to the console.
void SwitchToKeyboard();

// The SWITCH commands of the input half. Each returns true when the module is to return to its
// caller, false when the SWITCH menu prompts again.
// Switches the input to the file in CommandLine.stringParameter (INPUT, SWITCH with a file name).
// fromFrontEnd: the name is the front end's path and takes no prefix.
bool SwitchInput(bool fromFrontEnd);
bool CallCommand();   // CALL (FN)
void BackCommand();   // BACK
bool EndCommand();    // END

}  // namespace engine
