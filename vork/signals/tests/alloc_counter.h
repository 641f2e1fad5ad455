// Counts heap allocations of the test program (global operator new replaced).
#pragma once

#include <cstdint>

namespace vork::testing {

/// Number of operator new calls so far, on all threads.
std::int64_t allocationCount();
/// Allocations not yet freed, on all threads.
std::int64_t liveAllocations();

} // namespace vork::testing
