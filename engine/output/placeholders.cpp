// Interim bodies of the file records until they are built.
#include "engine/output/output.hpp"

namespace engine {

// Interim: the records of the families not built yet move nothing, in their place in the order.
void ArelRecords(char&, std::int32_t&, std::int32_t&) {}
void DrootRecords(char&, std::int32_t&, std::int32_t&) {}
void CuRecords(char&, std::int32_t&, std::int32_t&) {}

}  // namespace engine
