// The SWITCH menu: channels, echo, log and directory prefixes.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Puts the directory prefix of category (1 INPUT, 2 OUTPUT, 3 READ, 4 SAVE, 5 HELP) in front of
// the file name in CommandLine.stringParameter.
void AddPrefix(std::int32_t category);

// Called by the switchboard at the end of a command file: the input goes back to the enclosing
// command file or, at the lowest level, to the console.
void SwitchToKeyboard();

// The SWITCH menu; with a file name as word 2 it switches the input to that file and returns.
void SWITCH();
// Switches the input to the named command file when it exists; silently nothing otherwise.
void SwitchFile(std::string_view name);

}  // namespace engine
