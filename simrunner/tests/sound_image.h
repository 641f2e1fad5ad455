// Bytes of the host's formats for its tests and benchmark: little-endian writers and a sound setup
// image of a given size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace simtest {

void put16(std::string& out, std::uint16_t value);
void put32(std::string& out, std::uint32_t value);
void put64(std::string& out, std::uint64_t value);

/// A sound setup image of exactly `size` bytes (61 or more): the magic, its length field, a
/// connection record and an item record whose data block takes the rest. Bytes 10-13 hold " fil".
/// Throws std::invalid_argument for a smaller size.
std::string soundImage(std::size_t size);

} // namespace simtest
