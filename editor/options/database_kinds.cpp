/*
 * Sorts databases into two kinds by whether their provider can save, and decides from kind,
 * content and settings whether extended multiplexing is in use.
 */
#include "editor/options/database_kinds.h"

#include "editor/data/database.h"
#include "editor/settings/accessors.h"

namespace editor {

bool IsDbcDatabase(const VSgbDatabase& database)
{
    return database.ProviderCanSave();
}

bool IsZodDatabase(const VSgbDatabase& database)
{
    return !IsDbcDatabase(database);
}

bool ContainsExtMultiplexRows(const VSgbDatabase& database)
{
    return database.HasExtendedMultiplexing();
}

bool AllowsExtMultiplexRows(const VSgbDatabase& database)
{
    return IsZodDatabase(database) && database.UsesMultiplexExtTable();
}

bool UsesExtMultiplexing(const VSgbDatabase& database)
{
    // Content outranks the settings: rows already held count even with both options switched off.
    if (ContainsExtMultiplexRows(database))
        return true;
    if (IsDbcDatabase(database))
        return GetEnableExtMultiplexing() || database.IsSpecialProtocol();
    return GetEnableExtMultiplexingZOD() && AllowsExtMultiplexRows(database);
}

} // namespace editor
