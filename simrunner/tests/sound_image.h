// A sound setup image of a given size, for the host's tests and benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace simtest {

/// A sound setup image of exactly `size` bytes (61 or more): the magic, its length field, a
/// connection record and an item record whose data block takes the rest. Bytes 10-13 hold " fil".
/// Throws std::invalid_argument for a smaller size.
std::string soundImage(std::size_t size);

} // namespace simtest
