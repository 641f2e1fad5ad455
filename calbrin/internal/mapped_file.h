// Private mappings of files as session images: the pages of the file cache are used in place instead
// of being copied into fresh memory. A part of a mapping that its file loses later (the file cut short
// behind the session's back) reads as zero bytes instead of ending the process.
#pragma once

#include <cstdint>

namespace calbrin {

/// The first n bytes of the file mapped privately (a write changes only this copy), every page read
/// in; null when the file cannot be mapped. Undo with unmapFile.
uint8_t* mapFile(int fd, uint64_t n);
/// Undoes mapFile(.., n) that gave p.
void unmapFile(uint8_t* p, uint64_t n);
/// True once a part of the mapping at p read as zero bytes because its file was cut short.
bool mappingCut(const uint8_t* p);

} // namespace calbrin
