#include "platform/oledb/provider/schema_rows.h"

#include <algorithm>
#include <cstddef>

namespace platform::oledb {

namespace {

constexpr DBCOLUMNFLAGS kFixed = DBCOLUMNFLAGS_ISFIXEDLENGTH;
constexpr DBCOLUMNFLAGS kNullable = DBCOLUMNFLAGS_ISNULLABLE;

constexpr ProviderColumn text(const char16_t* name, ULONG ordinal, std::size_t offset)
{
    return { name, ordinal, kNullable, kSchemaTextSize - 1, DBTYPE_WSTR, 255, 255, offset };
}
constexpr ProviderColumn fixed(
    const char16_t* name, ULONG ordinal, DBTYPE type, ULONG size, std::size_t offset)
{
    return { name, ordinal, kFixed | kNullable, size, type, 255, 255, offset };
}

#define SCHEMA_TEXT(Row, member, name, ordinal) text(u##name, ordinal, offsetof(Row, member))
#define SCHEMA_FIXED(Row, member, name, ordinal, type)                                                       \
    fixed(u##name, ordinal, type, sizeof(Row::member), offsetof(Row, member))

constexpr ProviderColumn tablesColumns[] = {
    SCHEMA_TEXT(TablesRow, tableCatalog, "TABLE_CATALOG", 1),
    SCHEMA_TEXT(TablesRow, tableSchema, "TABLE_SCHEMA", 2),
    SCHEMA_TEXT(TablesRow, tableName, "TABLE_NAME", 3),
    SCHEMA_TEXT(TablesRow, tableType, "TABLE_TYPE", 4),
    SCHEMA_FIXED(TablesRow, tableGuid, "TABLE_GUID", 5, DBTYPE_GUID),
    SCHEMA_TEXT(TablesRow, description, "DESCRIPTION", 6),
    SCHEMA_FIXED(TablesRow, tablePropid, "TABLE_PROPID", 7, DBTYPE_UI4),
    SCHEMA_FIXED(TablesRow, dateCreated, "DATE_CREATED", 8, DBTYPE_DATE),
    SCHEMA_FIXED(TablesRow, dateModified, "DATE_MODIFIED", 9, DBTYPE_DATE),
};

constexpr ProviderColumn columnsColumns[] = {
    SCHEMA_TEXT(ColumnsRow, tableCatalog, "TABLE_CATALOG", 1),
    SCHEMA_TEXT(ColumnsRow, tableSchema, "TABLE_SCHEMA", 2),
    SCHEMA_TEXT(ColumnsRow, tableName, "TABLE_NAME", 3),
    SCHEMA_TEXT(ColumnsRow, columnName, "COLUMN_NAME", 4),
    SCHEMA_FIXED(ColumnsRow, columnGuid, "COLUMN_GUID", 5, DBTYPE_GUID),
    SCHEMA_FIXED(ColumnsRow, columnPropid, "COLUMN_PROPID", 6, DBTYPE_UI4),
    SCHEMA_FIXED(ColumnsRow, ordinalPosition, "ORDINAL_POSITION", 7, DBTYPE_UI4),
    SCHEMA_FIXED(ColumnsRow, columnHasDefault, "COLUMN_HASDEFAULT", 8, DBTYPE_BOOL),
    SCHEMA_TEXT(ColumnsRow, columnDefault, "COLUMN_DEFAULT", 9),
    SCHEMA_FIXED(ColumnsRow, columnFlags, "COLUMN_FLAGS", 10, DBTYPE_UI4),
    SCHEMA_FIXED(ColumnsRow, isNullable, "IS_NULLABLE", 11, DBTYPE_BOOL),
    SCHEMA_FIXED(ColumnsRow, dataType, "DATA_TYPE", 12, DBTYPE_UI2),
    SCHEMA_FIXED(ColumnsRow, typeGuid, "TYPE_GUID", 13, DBTYPE_GUID),
    SCHEMA_FIXED(ColumnsRow, characterMaximumLength, "CHARACTER_MAXIMUM_LENGTH", 14, DBTYPE_UI4),
    SCHEMA_FIXED(ColumnsRow, characterOctetLength, "CHARACTER_OCTET_LENGTH", 15, DBTYPE_UI4),
    SCHEMA_FIXED(ColumnsRow, numericPrecision, "NUMERIC_PRECISION", 16, DBTYPE_UI2),
    SCHEMA_FIXED(ColumnsRow, numericScale, "NUMERIC_SCALE", 17, DBTYPE_I2),
    SCHEMA_FIXED(ColumnsRow, datetimePrecision, "DATETIME_PRECISION", 18, DBTYPE_UI4),
    SCHEMA_TEXT(ColumnsRow, characterSetCatalog, "CHARACTER_SET_CATALOG", 19),
    SCHEMA_TEXT(ColumnsRow, characterSetSchema, "CHARACTER_SET_SCHEMA", 20),
    SCHEMA_TEXT(ColumnsRow, characterSetName, "CHARACTER_SET_NAME", 21),
    SCHEMA_TEXT(ColumnsRow, collationCatalog, "COLLATION_CATALOG", 22),
    SCHEMA_TEXT(ColumnsRow, collationSchema, "COLLATION_SCHEMA", 23),
    SCHEMA_TEXT(ColumnsRow, collationName, "COLLATION_NAME", 24),
    SCHEMA_TEXT(ColumnsRow, domainCatalog, "DOMAIN_CATALOG", 25),
    SCHEMA_TEXT(ColumnsRow, domainSchema, "DOMAIN_SCHEMA", 26),
    SCHEMA_TEXT(ColumnsRow, domainName, "DOMAIN_NAME", 27),
    SCHEMA_TEXT(ColumnsRow, description, "DESCRIPTION", 28),
};

constexpr ProviderColumn providerTypesColumns[] = {
    SCHEMA_TEXT(ProviderTypesRow, typeName, "TYPE_NAME", 1),
    SCHEMA_FIXED(ProviderTypesRow, dataType, "DATA_TYPE", 2, DBTYPE_UI2),
    SCHEMA_FIXED(ProviderTypesRow, columnSize, "COLUMN_SIZE", 3, DBTYPE_UI4),
    SCHEMA_TEXT(ProviderTypesRow, literalPrefix, "LITERAL_PREFIX", 4),
    SCHEMA_TEXT(ProviderTypesRow, literalSuffix, "LITERAL_SUFFIX", 5),
    SCHEMA_TEXT(ProviderTypesRow, createParams, "CREATE_PARAMS", 6),
    SCHEMA_FIXED(ProviderTypesRow, isNullable, "IS_NULLABLE", 7, DBTYPE_BOOL),
    SCHEMA_FIXED(ProviderTypesRow, caseSensitive, "CASE_SENSITIVE", 8, DBTYPE_BOOL),
    SCHEMA_FIXED(ProviderTypesRow, searchable, "SEARCHABLE", 9, DBTYPE_UI4),
    SCHEMA_FIXED(ProviderTypesRow, unsignedAttribute, "UNSIGNED_ATTRIBUTE", 10, DBTYPE_BOOL),
    SCHEMA_FIXED(ProviderTypesRow, fixedPrecScale, "FIXED_PREC_SCALE", 11, DBTYPE_BOOL),
    SCHEMA_FIXED(ProviderTypesRow, autoUniqueValue, "AUTO_UNIQUE_VALUE", 12, DBTYPE_BOOL),
    SCHEMA_TEXT(ProviderTypesRow, localTypeName, "LOCAL_TYPE_NAME", 13),
    SCHEMA_FIXED(ProviderTypesRow, minimumScale, "MINIMUM_SCALE", 14, DBTYPE_I2),
    SCHEMA_FIXED(ProviderTypesRow, maximumScale, "MAXIMUM_SCALE", 15, DBTYPE_I2),
    SCHEMA_FIXED(ProviderTypesRow, guid, "GUID", 16, DBTYPE_GUID),
    SCHEMA_TEXT(ProviderTypesRow, typelib, "TYPELIB", 17),
    SCHEMA_TEXT(ProviderTypesRow, version, "VERSION", 18),
    SCHEMA_FIXED(ProviderTypesRow, isLong, "IS_LONG", 19, DBTYPE_BOOL),
    SCHEMA_FIXED(ProviderTypesRow, bestMatch, "BEST_MATCH", 20, DBTYPE_BOOL),
    SCHEMA_FIXED(ProviderTypesRow, isFixedLength, "IS_FIXEDLENGTH", 21, DBTYPE_BOOL),
};

#undef SCHEMA_TEXT
#undef SCHEMA_FIXED

} // namespace

std::span<const ProviderColumn> TablesColumns()
{
    return tablesColumns;
}

std::span<const ProviderColumn> ColumnsColumns()
{
    return columnsColumns;
}

std::span<const ProviderColumn> ProviderTypesColumns()
{
    return providerTypesColumns;
}

void SetSchemaText(char16_t (&field)[kSchemaTextSize], std::u16string_view text)
{
    const std::size_t n = std::min(text.size(), kSchemaTextSize - 1);
    std::copy_n(text.data(), n, field);
    field[n] = u'\0';
}

} // namespace platform::oledb
