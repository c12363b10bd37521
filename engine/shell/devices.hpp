// The names that stand for devices rather than files, one rule for every layer that opens, lists or
// writes a named file: NUL, the null device, and the printers PRN (also named PR1) and LPT1. A name
// is a device name only as a whole (any case, trailing blanks ignored): "nul.txt" and "PRNotes" are
// files, and so are AUX, COM1, LPT2 and the like. There is no printer: every device keeps nothing
// of what is written to it and reads as empty; a record written to the printer starts with a blank.
#pragma once

#include <string_view>

namespace engine {

inline constexpr const char* kNulDevice = "NUL";  // the null device

// The device that name stands for, as it is listed: "NUL", "PRN" (for PRN and PR1) or "LPT1";
// empty for any other name, which is a file.
std::string_view NamedDevice(std::string_view name);
// True when name stands for a device (NamedDevice is not empty).
bool IsDeviceName(std::string_view name);
// True when name stands for the printer (PRN, PR1 or LPT1), whose records start with a blank.
bool IsPrinterName(std::string_view name);

}  // namespace engine
