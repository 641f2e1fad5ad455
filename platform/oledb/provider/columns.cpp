#include "platform/oledb/provider/columns.h"

#include "platform/com/activation.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace platform::oledb {

HRESULT GetColumnInfoOf(
    std::span<const ProviderColumn> columns, DBORDINAL* count, DBCOLUMNINFO** info, OLECHAR** names)
{
    if (count)
        *count = 0;
    if (info)
        *info = nullptr;
    if (names)
        *names = nullptr;
    if (!count || !info || !names)
        return com::E_INVALIDARG;
    if (columns.empty())
        return com::S_OK;

    std::u16string text;
    std::vector<std::size_t> offsets;
    for (const ProviderColumn& c : columns) {
        offsets.push_back(text.size());
        text += c.name;
        text.push_back(u'\0');
    }
    auto* block = static_cast<OLECHAR*>(com::CoTaskMemAlloc(text.size() * sizeof(OLECHAR)));
    auto* result = static_cast<DBCOLUMNINFO*>(com::CoTaskMemAlloc(columns.size() * sizeof(DBCOLUMNINFO)));
    if (!block || !result) {
        com::CoTaskMemFree(block);
        com::CoTaskMemFree(result);
        return com::E_OUTOFMEMORY;
    }
    std::memcpy(block, text.data(), text.size() * sizeof(OLECHAR));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ProviderColumn& c = columns[i];
        DBCOLUMNINFO& out = *new (&result[i]) DBCOLUMNINFO();
        out.pwszName = block + offsets[i];
        out.iOrdinal = c.ordinal;
        out.dwFlags = c.flags;
        out.ulColumnSize = c.size;
        out.wType = c.type;
        out.bPrecision = c.precision;
        out.bScale = c.scale;
        out.columnid.eKind = DBKIND_NAME;
        out.columnid.uName.pwszName = block + offsets[i];
    }
    *count = columns.size();
    *info = result;
    *names = block;
    return com::S_OK;
}

HRESULT MapColumnIDsOf(
    std::span<const ProviderColumn> columns, DBORDINAL count, const DBID ids[], DBORDINAL ordinals[])
{
    if (count == 0)
        return com::S_OK;
    if (!ids || !ordinals)
        return com::E_INVALIDARG;
    DBORDINAL failed = 0;
    for (DBORDINAL i = 0; i < count; ++i) {
        ordinals[i] = DB_INVALIDCOLUMN;
        const DBID& id = ids[i];
        const bool named
            = id.eKind == DBKIND_NAME || id.eKind == DBKIND_GUID_NAME || id.eKind == DBKIND_PGUID_NAME;
        if (named && id.uName.pwszName) {
            const std::u16string_view wanted(id.uName.pwszName);
            for (const ProviderColumn& c : columns) {
                if (wanted == c.name) {
                    ordinals[i] = c.ordinal;
                    break;
                }
            }
        }
        if (ordinals[i] == DB_INVALIDCOLUMN)
            ++failed;
    }
    if (failed == 0)
        return com::S_OK;
    return failed == count ? DB_E_ERRORSOCCURRED : DB_S_ERRORSOCCURRED;
}

DBLENGTH ColumnValueLength(const ProviderColumn& column, const void* field)
{
    if (column.type == DBTYPE_STR) {
        const void* end = std::memchr(field, 0, column.size);
        return end ? static_cast<const char*>(end) - static_cast<const char*>(field) : column.size;
    }
    if (column.type == DBTYPE_WSTR) {
        const auto* text = static_cast<const char16_t*>(field);
        DBLENGTH n = 0;
        while (n <= column.size && text[n] != u'\0')
            ++n;
        return n * sizeof(char16_t);
    }
    return column.size;
}

} // namespace platform::oledb
