// The store file format: open, save and save size, plain item blocks for snapshots, legacy import.
#pragma once

#include "calbrin/internal/session.h"

#include <cstdint>
#include <vector>

namespace calbrin {

/// CBX_open: reads a file into the session, replacing its tree only when the whole file is sound.
int32_t openSession(StoreSession* s, const StoreOpenParams& p);
/// CBX_save.
int32_t saveSession(StoreSession* s, const StoreOpenParams& p);
/// CBX_saveSize: never less than what CBX_save writes with the same parameters.
uint64_t saveSize(StoreSession* s, const StoreOpenParams& p);

/// Reads a plain item block (size field and content) into a new unlisted item of the session's
/// current store. Throws StoreError for a malformed block.
StoreItem* readBlock(StoreSession* s, const uint8_t* data, size_t size);
/// Writes item's block (size field and content) into out, as a plain block.
void writeBlock(StoreSession* s, StoreItem* item, std::vector<uint8_t>& out);

/// Builds the imported document below root (an unlisted new root item). Throws on failure.
void legacyImport(StoreSession* s, StoreItem* root, TStream& stream);

} // namespace calbrin
