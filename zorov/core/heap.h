// The library heap: every record and text of a database is allocated and released here.
#pragma once

#include <cstddef>

// Declarations below are the shared library's interface.
#pragma GCC visibility push(default)

/// A zero-filled block of size bytes, or null when memory is exhausted. Release with sig_db_mfree.
void* sig_db_malloc(std::size_t size);
/// Returns a block of sig_db_malloc to the heap; null does nothing.
void sig_db_mfree(void* block);
/// Same as sig_db_malloc (the allocator the record creators use).
void* zero_alloc(std::size_t size);

/// A heap copy of text (null for a null text or when memory is exhausted). Owned by the caller.
char* sig_db_strdup(const char* text);
/// A heap copy of the first length bytes of text, terminated. Null when memory is exhausted.
char* sig_db_strndup(const char* text, std::size_t length);

/// A zero-filled block for a record the library keeps while it is loaded (its placeholders, the
/// last error's text), or null when memory is exhausted. It lies apart from the blocks of the
/// databases, so that these are cut again in order once every database is released. Release with
/// sig_db_mfree.
void* sig_db_malloc_lasting(std::size_t size);
/// A copy of text in a lasting block (null for a null text or when memory is exhausted).
char* sig_db_strdup_lasting(const char* text);
/// The heap's small blocks handed out and not released; lasting blocks do not count (always 0 where
/// the heap is plain malloc).
std::size_t sig_db_blocks_in_use();

#pragma GCC visibility pop

/// Replaces the heap text in *allocName by a copy of source, reusing the old buffer when the copy
/// fits into it. A null source frees the old text and leaves null; the result is true after a copy.
/// A failed allocation is reported as an assertion and leaves null.
bool AssignName(const char* source, char** allocName);
