// The engine's operations that reach the front end (console, progress, canvas, modes, numbers).
// Each forwards to one E... callback that the linked host defines.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"

namespace engine {

// Ends the process with the message shown; never returns.
[[noreturn]] void FatalStop(std::string_view text);

// Parses text as one number with the C locale: true and the value, or false and 0.0.
Lf ReadNumber(std::string_view text, double& value);

void StopRequest();
void KeyRedraw();
void KeyInputMode();
void KeyResultsMode();
void KeyLayerDialog();
void KeyConsole();
void KeyShortcuts();
void KeySTools();
void KeySdTools();
void KeyBasemap();
void KeyHideDialogs();
void KeyHideAll();

// Gathers error text for the front end's "Error" popup.
void ShowErrorText(std::string_view text);

}  // namespace engine
