// Allocation helpers for records that have no creator of their own.
#pragma once

#include "zorov/core/records.h"

#include <cstddef>

namespace zorov_core {

/// A zero-filled attribute value of the definition, or null (error 24 recorded).
attr* createAttr(attr_def* def);
/// A filter category reference, or null (error 24 recorded).
c* createCategoryRef(cat* category);
/// Zero-filled blocks of the sizes (at most 64 of them) taken from the heap at once, each to be
/// released with sig_db_mfree; false, and none taken, when memory is exhausted.
bool allocateBlocks(const std::size_t* sizes, std::size_t count, void** blocks);
/// Records error 24 as the last error detail.
void recordOutOfMemory();

} // namespace zorov_core
