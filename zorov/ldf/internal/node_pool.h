// Storage of the parse-tree nodes: 64 KiB chunks of small blocks, so that a large file does not
// cost one heap allocation per token. While the tree is built, freed blocks are reused; once it
// only shrinks (the write pass and the end of a run), each chunk goes back to the heap as soon as
// its last node is freed. One run at a time, like the converter.
#pragma once

#include <cstddef>

namespace zorov_ldf {

void* allocateNode(std::size_t size);
void releaseNode(void* block, std::size_t size) noexcept;

/// Freed blocks are kept for new nodes (the mode while a tree is built).
void startNodeReuse() noexcept;
/// Freed blocks are no longer reused: every chunk without a live node, and each chunk whose last
/// node is freed later, goes back to the heap.
void startNodeRelease() noexcept;
/// The bytes of a chunk of records (parse_tree.h's RecordChunks).
inline constexpr std::size_t kRecordChunkBytes = 64 * 1024 - 256;
/// A chunk of kRecordChunkBytes from the heap as a node chunk comes, its pages present; throws
/// std::bad_alloc when refused.
void* allocateRecordChunk();
void freeRecordChunk(void* chunk) noexcept;
/// Chunks held (for tests).
std::size_t nodeChunkCount() noexcept;

} // namespace zorov_ldf
