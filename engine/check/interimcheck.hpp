// The check sub-menu that every family without a check of its own runs.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Runs the check frame with the sub-menu's name (in the banner and both error messages), prompt and
// help file (none when empty) at the given banner level; returns at RETURN. SUMMARY, CONTROL and
// RANGE write nothing, LAYOUT starts a new picture, PAGE, HELP and LAYER act as in every sub-menu.
void InterimCheck(const std::string& name, const char* prompt, const char* help, std::int32_t level = 2);

}  // namespace engine
