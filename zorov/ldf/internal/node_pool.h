// Storage of the parse-tree nodes: blocks of a few sizes, reused from run to run, so that a large
// file does not cost one heap allocation per token. One run at a time, like the converter.
#pragma once

#include <cstddef>

namespace zorov_ldf {

void* allocateNode(std::size_t size);
void releaseNode(void* block, std::size_t size) noexcept;

} // namespace zorov_ldf
