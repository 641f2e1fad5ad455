// What kind of database a document holds, as the import sees it: a DBC file (opened through the
// provider that saves) or a ZOD database (any other provider), and how each stores multiplexing.
#pragma once

namespace editor {

class VSgbDatabase;

/// Opened through the provider that offers the save interface.
bool IsDbcDatabase(const VSgbDatabase& database);
bool IsZodDatabase(const VSgbDatabase& database);
/// DBC: its extended-multiplexing flag; ZOD: it holds extended-multiplexing rows.
bool ContainsExtMultiplexRows(const VSgbDatabase& database);
/// A ZOD database whose structure has the extended-multiplexing table; never a DBC database.
bool AllowsExtMultiplexRows(const VSgbDatabase& database);
/// Rows held; else, for DBC, the DBC option or the database's own flag; else, for ZOD, the ZOD
/// option with a structure that allows rows.
bool UsesExtMultiplexing(const VSgbDatabase& database);

} // namespace editor
