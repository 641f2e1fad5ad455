// The block codec of CBX_compress and CBX_decompress.
#pragma once

#include <cstdint>

namespace calbrin {

/// Both return UINT32_MAX for a malformed block.
uint32_t compressBlock(const uint8_t* in, uint8_t* out, uint32_t n);
uint32_t decompressBlock(const uint8_t* in, uint32_t m, uint8_t* out, uint64_t capacity);

} // namespace calbrin
