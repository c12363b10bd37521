// Solution checking.
#pragma once

namespace engine {

void CheckMenu();

}  // namespace engine
