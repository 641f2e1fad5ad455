// Orderings of library items.
#include "trelliq/screens/library/library_sort.h"

#include "trelliq/screens/library/library_records.h"
#include "trelliq/screens/library/library_source.h"

namespace {

// Ties each sort mode to a stored name and a selector label, and decides which of two items goes
// first in a mode. The three lookups walk one table, so a new mode needs a row there and a case in
// sortsBefore.
struct ModeName
{
    ScreenLibrarySortMode mode;
    const char* name;
    const char* label;
};

constexpr ModeName kModes[] = {
    { ScreenLibrarySortMode::None, "None", "None" },
    { ScreenLibrarySortMode::NameAsc, "NameAsc", "Screen Name (A-Z)" },
    { ScreenLibrarySortMode::NameDesc, "NameDesc", "Screen Name (Z-A)" },
    { ScreenLibrarySortMode::DateAsc, "DateAsc", "Modified Date (Least Recent)" },
    { ScreenLibrarySortMode::DateDesc, "DateDesc", "Modified Date (Most Recent)" },
    { ScreenLibrarySortMode::FileNameAsc, "FileNameAsc", "File Name (A-Z)" },
    { ScreenLibrarySortMode::FileNameDesc, "FileNameDesc", "File Name (Z-A)" },
};

} // namespace

vork::String sortModeName(ScreenLibrarySortMode mode)
{
    for (const ModeName& m : kModes)
        if (m.mode == mode)
            return vork::String(m.name);
    return vork::String();
}

ScreenLibrarySortMode sortModeFromName(const vork::String& name)
{
    // Folded comparison lets "namedesc" find NameDesc.
    for (const ModeName& m : kModes)
        if (compareFolded(name, vork::String(m.name)) == 0)
            return m.mode;
    return ScreenLibrarySortMode::None;
}

const char* sortModeLabel(ScreenLibrarySortMode mode)
{
    for (const ModeName& m : kModes)
        if (m.mode == mode)
            return m.label;
    return "";
}

bool sortsBefore(ScreenLibrarySortMode mode, const ScreenLibraryItem& a, const ScreenLibraryItem& b)
{
    switch (mode) {
    case ScreenLibrarySortMode::NameAsc:
        return compareFolded(a.name(), b.name()) < 0;
    case ScreenLibrarySortMode::NameDesc:
        // Swaps the test instead of negating it: a negated "less" would be true for equal names
        // and break the strict weak ordering. Items with equal names stay equivalent, so their
        // order is up to the sort used.
        return compareFolded(a.name(), b.name()) > 0;
    case ScreenLibrarySortMode::DateAsc:
    case ScreenLibrarySortMode::DateDesc:
        // Files with the same time fall back to ascending page id, whichever direction was chosen.
        if (a.modified() == b.modified())
            return a.pageId() < b.pageId();
        return mode == ScreenLibrarySortMode::DateAsc ? a.modified() < b.modified() : a.modified() > b.modified();
    case ScreenLibrarySortMode::FileNameAsc:
    case ScreenLibrarySortMode::FileNameDesc: {
        int c = compareFolded(a.path(), b.path());
        // Paths that differ in case alone would otherwise tie and let the pages of two files mix.
        if (c == 0)
            c = a.path().compare(b.path());
        if (c == 0)
            return a.pageId() < b.pageId();
        return mode == ScreenLibrarySortMode::FileNameAsc ? c < 0 : c > 0;
    }
    case ScreenLibrarySortMode::None:
        break;
    }
    return false;
}
