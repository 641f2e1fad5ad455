// Heap allocation counts for tests: a test program that links qor_alloc_counter has the global
// operator new and delete (all forms without alignment) replaced by counting ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor::testing {

/// operator new calls so far, on all threads.
std::int64_t allocationCount();
/// Allocations not yet freed, on all threads.
std::int64_t liveAllocations();
/// The largest single request since the last resetLargestAllocation (or the start).
std::size_t largestAllocation();
void resetLargestAllocation();

} // namespace qor::testing
