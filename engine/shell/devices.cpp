/*
 * Every answer comes from one lookup in a small table of spellings, so a row added there reaches
 * both yes/no questions as well.
 */
#include "engine/shell/devices.hpp"

#include <cctype>
#include <cstddef>

namespace engine {

namespace {

// Each spelling of a device name (upper case) and the device it stands for.
struct DeviceSpelling {
  std::string_view name;
  std::string_view device;
};
constexpr DeviceSpelling kDevices[] = {{"NUL", kNulDevice}, {"PRN", "PRN"}, {"PR1", "PRN"}, {"LPT1", "LPT1"}};

// Only name is folded to upper case, so upper must already be in capitals.
bool SameLetters(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != upper[i]) return false;
  return true;
}

}  // namespace

std::string_view NamedDevice(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (const DeviceSpelling& d : kDevices)
    if (SameLetters(name, d.name)) return d.device;
  // An empty or all-blank name ends here too, as a file.
  return {};
}

bool IsDeviceName(std::string_view name) { return !NamedDevice(name).empty(); }

bool IsPrinterName(std::string_view name) {
  const std::string_view device = NamedDevice(name);
  // PR1 passes because the lookup has already turned it into PRN.
  return !device.empty() && device != kNulDevice;
}

}  // namespace engine
