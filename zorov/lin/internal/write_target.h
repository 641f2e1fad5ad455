// What the LIN and NCF databases share when they write their file: choosing the target path and
// saving the text atomically.
#pragma once

#include "zorov/db/database.h"

#include <string_view>

namespace zorov_lin {

using FindDatabase = SigbaseDatabase* (*)(const char*);

/// The path checks of a write: 2 without a path (given or stored) or for an in-memory text, 10 for
/// the path of another open database (found by find), 8 for a write-protected file. On 0 a given
/// path has become the stored one, unless adopt is false.
SigbaseError selectWritePath(
    const SigbaseDatabase& self, char*& storedPath, const char* path, FindDatabase find, bool adopt = true);

/// Whether the path names a DBC file (it ends in ".dbc", in any letter case).
bool isDbcPath(const char* path);

/// Saves the text as the whole file at path through an atomic save: 0, or 9 when it cannot be
/// written (the old file is untouched then).
SigbaseError saveText(const char* path, std::string_view text);

} // namespace zorov_lin
