// Backing fresh memory with pages in one request instead of one page fault per page as it is first
// written: what a large read fills anyway costs less this way. And memory kept for reuse that the
// system may have back meanwhile.
#pragma once

#include <cstddef>

namespace zorov_ldf {

/// Makes the whole pages inside [start, start + size) present and writable now. The bytes are left
/// as they are; where the system cannot do it, nothing happens and the pages come on first use. A
/// range whose last whole page is present already is taken as memory in use and left as it is.
void prefaultForWrite(void* start, std::size_t size) noexcept;

/// Lets the system take back the whole pages inside [start, start + size) when it runs short of
/// memory: until a page is written again, its bytes may read as zeros. Pages it keeps are used again
/// without a fault. Where the system cannot, nothing happens.
void releaseForReuse(void* start, std::size_t size) noexcept;

} // namespace zorov_ldf
