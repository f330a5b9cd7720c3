#pragma once
// The byte array in which packets travel between the network classes.

#include <cstdint>
#include <vector>

namespace Networks {

using Bytes = std::vector<std::uint8_t>;

}  // namespace Networks
