// Interim bodies of shell operations whose real versions come with later parts of the shell.
#include "engine/shell/core.hpp"

namespace engine {}  // namespace engine
