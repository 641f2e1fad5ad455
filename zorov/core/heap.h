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

#pragma GCC visibility pop

/// Replaces the heap text in *allocName by a copy of source, reusing the old buffer when the copy
/// fits into it. A null source frees the old text and leaves null; the result is true after a copy.
/// A failed allocation is reported as an assertion and leaves null.
bool AssignName(const char* source, char** allocName);
