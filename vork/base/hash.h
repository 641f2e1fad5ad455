// Hashes of byte ranges.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork {

/// The standard XXH32 hash of length bytes with a seed.
std::uint32_t xxh32(const void* bytes, std::size_t length, std::uint32_t seed);

} // namespace vork
