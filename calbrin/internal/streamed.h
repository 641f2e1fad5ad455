// Stream handles and partial reads and writes of values that may still be in the attached file.
#pragma once

#include "calbrin/internal/session.h"

#include <cstdint>

namespace calbrin {

/// A new stream handle on the session's attached file; null when none is attached.
StoreStreamHandle* createStream(StoreSession* s);
void destroyStream(StoreStreamHandle* h);
/// Reads count stored bytes from offset through file: 0, 12 (outside the value) or 1.
int32_t readPart(StoreSession* s, StoreFile& file, StoreValue* v, uint64_t offset, void* out, uint32_t count);
/// Overwrites count stored bytes at offset: 0, 21 (outside the value), 23 (an external block, a size or
/// a text length changed) or 1.
int32_t writePart(StoreSession* s, StoreValue* v, uint32_t offset, const void* data, uint32_t count);
/// Loads every value and detaches the attached file.
int32_t moveToRam(StoreSession* s);

} // namespace calbrin
