// Anonymous memory on huge-page boundaries, for allocators that carve many small objects.
#pragma once

#include <cstddef>

namespace platform::files {

/// Size and alignment of one huge page.
inline constexpr std::size_t kHugePage = std::size_t(2) * 1024 * 1024;

/// Maps `bytes` of zeroed private memory starting on a huge-page boundary and asks the kernel to back
/// it with huge pages where it can (a hint: small pages still work). `bytes` is a multiple of
/// kHugePage. Throws std::bad_alloc when the mapping fails. Give it back with munmap.
void* mapHugePageAligned(std::size_t bytes);

} // namespace platform::files
