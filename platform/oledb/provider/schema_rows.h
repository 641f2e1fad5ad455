// The standard rows of the schema rowsets TABLES, COLUMNS and PROVIDER_TYPES, with their column maps.
// Texts are wide, at most 128 characters.
#pragma once

#include "platform/oledb/provider/columns.h"

namespace platform::oledb {

// The size counts char16_t units, so a text field takes 258 bytes, and a text of 129 characters
// loses its last one in SetSchemaText.
inline constexpr std::size_t kSchemaTextSize = 129; ///< 128 characters and the terminator

// Texts, numbers and dates start as zero, so code that builds a row sets only what it knows: the
// consumer test's session fills the name, type and description and leaves the rest empty. The
// texts lie inside the record, so a column map can reach a value by its offset from the start of
// the row.
struct TablesRow
{
    char16_t tableCatalog[kSchemaTextSize] = {};
    char16_t tableSchema[kSchemaTextSize] = {};
    char16_t tableName[kSchemaTextSize] = {};
    char16_t tableType[kSchemaTextSize] = {};
    GUID tableGuid;
    char16_t description[kSchemaTextSize] = {};
    ULONG tablePropid = 0;
    double dateCreated = 0;
    double dateModified = 0;
};

// Its 15 inline texts alone take 3870 bytes, which is worth knowing before rows are copied or held
// by value in large numbers.
struct ColumnsRow
{
    char16_t tableCatalog[kSchemaTextSize] = {};
    char16_t tableSchema[kSchemaTextSize] = {};
    char16_t tableName[kSchemaTextSize] = {};
    char16_t columnName[kSchemaTextSize] = {};
    GUID columnGuid;
    ULONG columnPropid = 0;
    ULONG ordinalPosition = 0;
    // Sixteen bits wide, as a VARIANT_BOOL is; a C++ bool here would change the size of the field
    // and shift the offsets after it.
    std::int16_t columnHasDefault = 0;
    char16_t columnDefault[kSchemaTextSize] = {};
    ULONG columnFlags = 0;
    std::int16_t isNullable = 0;
    std::uint16_t dataType = 0;
    GUID typeGuid;
    ULONG characterMaximumLength = 0;
    ULONG characterOctetLength = 0;
    std::uint16_t numericPrecision = 0;
    std::int16_t numericScale = 0;
    ULONG datetimePrecision = 0;
    char16_t characterSetCatalog[kSchemaTextSize] = {};
    char16_t characterSetSchema[kSchemaTextSize] = {};
    char16_t characterSetName[kSchemaTextSize] = {};
    char16_t collationCatalog[kSchemaTextSize] = {};
    char16_t collationSchema[kSchemaTextSize] = {};
    char16_t collationName[kSchemaTextSize] = {};
    char16_t domainCatalog[kSchemaTextSize] = {};
    char16_t domainSchema[kSchemaTextSize] = {};
    char16_t domainName[kSchemaTextSize] = {};
    char16_t description[kSchemaTextSize] = {};
};

// Field order and widths are part of the contract with ProviderTypesColumns(), whose 21 entries
// describe these 21 fields; a changed field needs its entry changed with it.
struct ProviderTypesRow
{
    char16_t typeName[kSchemaTextSize] = {};
    std::uint16_t dataType = 0;
    ULONG columnSize = 0;
    char16_t literalPrefix[kSchemaTextSize] = {};
    char16_t literalSuffix[kSchemaTextSize] = {};
    char16_t createParams[kSchemaTextSize] = {};
    std::int16_t isNullable = 0;
    std::int16_t caseSensitive = 0;
    ULONG searchable = 0;
    std::int16_t unsignedAttribute = 0;
    std::int16_t fixedPrecScale = 0;
    std::int16_t autoUniqueValue = 0;
    char16_t localTypeName[kSchemaTextSize] = {};
    std::int16_t minimumScale = 0;
    std::int16_t maximumScale = 0;
    GUID guid;
    char16_t typelib[kSchemaTextSize] = {};
    char16_t version[kSchemaTextSize] = {};
    std::int16_t isLong = 0;
    std::int16_t bestMatch = 0;
    std::int16_t isFixedLength = 0;
};

/// The 9 columns of TABLES, the 28 of COLUMNS and the 21 of PROVIDER_TYPES.
std::span<const ProviderColumn> TablesColumns();
// The result is a view and copies nothing. A rowset may keep the span for its whole life, as the
// consumer test's ListRowset does, so the column entries must outlive the rowsets made from them.
std::span<const ProviderColumn> ColumnsColumns();
std::span<const ProviderColumn> ProviderTypesColumns();

/// Copies text into a schema text field, cut to 128 characters.
void SetSchemaText(char16_t (&field)[kSchemaTextSize], std::u16string_view text);

} // namespace platform::oledb
