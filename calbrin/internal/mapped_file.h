// Read-only private mappings of files as session images: the pages of the file cache are used in place
// instead of being copied into fresh memory. Each mapped file is held under a read lease: before
// anyone, in this process or another, opens it for writing or cuts it short, the image is copied into
// memory of its own, so a session keeps the bytes it read.
#pragma once

#include <cstdint>

namespace calbrin {

/// The first n bytes of the regular file open on fd, mapped read-only with every page in memory (read
/// in now unless the whole file is in the file cache); null
/// when the file cannot be mapped and watched (it is open for writing somewhere, the file system
/// grants no lease, a writer would not wait long enough for the copy, it is shorter than n, a page
/// cannot be read), and the caller reads it instead.
/// The mapping's address stays the same when it is copied out. Undo with unmapFile.
uint8_t* mapFile(int fd, uint64_t n);
/// Undoes mapFile(.., n) that gave p.
void unmapFile(uint8_t* p, uint64_t n);

} // namespace calbrin
