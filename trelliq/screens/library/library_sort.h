// The sort modes of the screen library with their stored names and their orderings of items.
#pragma once

#include <cstdint>

#include "vork/base/string.h"

class ScreenLibraryItem;

enum class ScreenLibrarySortMode : std::int32_t {
    None = 0,
    NameAsc = 1,
    NameDesc = 2,
    DateAsc = 3,
    DateDesc = 4,
    FileNameAsc = 5,
    FileNameDesc = 6,
};

/// "None", "NameAsc", ...; empty for a value without a name.
vork::String sortModeName(ScreenLibrarySortMode mode);
/// Case ignored; an unknown name gives None.
ScreenLibrarySortMode sortModeFromName(const vork::String& name);
/// The selector's text before translation ("Screen Name (A-Z)", ...).
const char* sortModeLabel(ScreenLibrarySortMode mode);

/// Whether a goes before b. A strict weak ordering for every mode: names and paths compare with
/// letters folded; paths that are equal that way then compare exactly, and pages of one file go by
/// page id in both directions. None orders nothing.
bool sortsBefore(ScreenLibrarySortMode mode, const ScreenLibraryItem& a, const ScreenLibraryItem& b);
