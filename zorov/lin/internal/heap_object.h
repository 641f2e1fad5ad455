// Blocks of the library heap for the LIN objects a read makes by the ten thousand (schedule slots,
// signal subscribers): cut in order from a size class, without the header and the search of a
// general allocation, their pages brought in a chunk at a time.
#pragma once

#include "zorov/core/heap.h"

#include <cstddef>
#include <new>

namespace zorov_lin {

/// A zero-filled block of size bytes for an object; throws std::bad_alloc when memory is exhausted.
/// Release with sig_db_mfree.
inline void* heapObjectBlock(std::size_t size)
{
    if (void* block = sig_db_malloc(size))
        return block;
    throw std::bad_alloc();
}

} // namespace zorov_lin
