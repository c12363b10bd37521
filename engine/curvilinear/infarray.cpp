// The front end's fatal stop, as the auto-growing array and the storage objects call it.
#include "engine/curvilinear/infarray.hpp"

#include "engine/shell/frontend.hpp"

namespace aem {

void eDumpModelAndStop(std::string_view message) { engine::FatalStop(message); }

}  // namespace aem
