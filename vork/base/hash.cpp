// Hashes of byte ranges, over libxxhash.
#include "vork/base/hash.h"

#include <xxhash.h>

namespace vork {

std::uint32_t xxh32(const void* bytes, std::size_t length, std::uint32_t seed)
{
    return XXH32(bytes, length, seed);
}

} // namespace vork
