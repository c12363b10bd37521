// File creation and opening, temporary units.
#pragma once

#include <cstdint>

namespace engine {

// One of the temporary units 21..25 (the first argument is not read); 0 and status -10 when five
// are in use.
std::int32_t GetTempUnit(std::int32_t ignored, std::int32_t& status);
// Gives a temporary unit back; mode 1 closes it keeping the file, 2 deletes the file.
void FreeTempUnit(std::int32_t unit, std::int32_t mode, std::int32_t& status);

}  // namespace engine
