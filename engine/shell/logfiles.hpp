// Opening a named file for a channel, an echo slot or the log: the checks before a file is used, the
// release of the slot's previous unit, the question before an existing file is replaced, and
// appending after a file's old lines. Lines these files lose are recorded in lostoutput.hpp.
//
// An existing file is replaced as the file layer's FRESH status does it: a symbolic link leads to the
// file replaced and stays a link, a named pipe or a device is written in place and never removed, and
// a file that cannot be replaced stays as it was. Every record reaches the file as it is written.
//
// Slots are named by their home code (IoChannels.homeUnit): 2, 3, 4 the channels MESSAGES, ERRORS,
// OUTPUT; 11..14 the echo of channels 1..4; 17 the log.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/shell/core.hpp"
#include "engine/shell/fileunits.hpp"
#include "engine/shell/switchmenu.hpp"

namespace engine {

// Opens path on unit for a slot with the status given and makes it write every record at once. A
// failure writes "+++ERROR IN OPENING FILE " with name and, on the next line, the reason (saying
// that an existing file was not replaced, when replacing); false then.
bool OpenSlotFile(std::int32_t unit, const Text<kNameLength>& name, std::string_view path, FileStatus status,
                  bool replacing);
// Opens the file named by word nameWord - 1 on newUnit for the slot slotHome. True when the slot
// may now use newUnit (the file is open on it, or it is the console); false when nothing was opened
// (the caller then restores the slot's previous unit). appendMode: new lines follow the old ones of
// an existing file, which keeps every old byte; otherwise an existing file is replaced only when the
// user agrees (kReplace), and a refusal is said (kNotOpened). category: the directory prefix (1 or 2).
bool OpenChannelFile(Lf appendMode, std::int32_t nameWord, std::int32_t slotHome, std::int32_t oldUnit,
                     std::int32_t newUnit, std::int32_t category);
// True when a slot other than slotHome uses unit: never for a console unit; always for the input
// unit; a channel's unit; an echo or the log unit while that echo or log is on; a taken temporary unit.
bool UnitInUse(std::int32_t slotHome, std::int32_t unit);
// oldUnit takes the slot's unit; the slot takes newUnit when a unit was given, else newUnit takes
// the slot's unit.
void AssignUnit(Lf unitGiven, std::int32_t& oldUnit, std::int32_t& newUnit, std::int32_t& slotUnit);
// As AssignUnit; a slot on a console unit for which no unit was given moves to its home unit.
void AssignChannelUnit(Lf& unitGiven, std::int32_t slotHome, std::int32_t& oldUnit, std::int32_t& newUnit,
                       std::int32_t& slotUnit);
// A console name makes newUnit the default console output unit (and counts as a given unit).
void UseConsoleUnit(std::string_view name);
// The same file: equal canonical absolute paths (devices by the device they stand for, NamedDevice).
bool SameFile(std::string_view a, std::string_view b);

}  // namespace engine
