// The model-wide dispatch's message texts. Its routines (draw, clear, mark, sync, the layers-ready
// checks and the tracer's counts) are declared in engine/model/modelwide.hpp, so that the layers
// below the top may call them; dispatch.cpp defines them.
#pragma once

#include "engine/model/modelwide.hpp"

namespace engine {

namespace dispatch_msg {
inline constexpr const char* kNotInitialized1 = "+++LAYER ";  // + I2
inline constexpr const char* kNotInitialized2 = " HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++";
inline constexpr const char* kNotInitialized3 =
    "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER ";  // + I2 + "+++"
inline constexpr const char* kNotInitialized4 = "+++";
}  // namespace dispatch_msg

}  // namespace engine
