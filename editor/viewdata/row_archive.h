// An adapter's row in an archive: every column in its order, numbers and keys as fixed-size blocks
// with their status, texts as a 32-bit length and their bytes.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include "mfc/archive.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace editor::row_archive {

inline void Transfer(CArchive& archive, DBSTATUS& status)
{
    std::uint32_t value = static_cast<std::uint32_t>(status);
    if (archive.IsStoring()) {
        archive.Write(&value, sizeof value);
        return;
    }
    archive.Read(&value, sizeof value);
    // A status out of range raises the status assertion before anything is stored.
    CheckColumnStatusValue(static_cast<DBSTATUS>(value));
    status = static_cast<DBSTATUS>(value);
}

inline void Transfer(CArchive& archive, VSgbKey& key)
{
    if (archive.IsStoring())
        archive.Write(&key.id, sizeof key.id);
    else
        archive.Read(&key.id, sizeof key.id);
    Transfer(archive, key.status);
}

inline void Transfer(CArchive& archive, VTextColumn& column)
{
    if (archive.IsStoring()) {
        const std::uint32_t length = static_cast<std::uint32_t>(column.value.size());
        archive.Write(&length, sizeof length);
        archive.Write(column.value.data(), column.value.size());
    } else {
        std::uint32_t length = 0;
        archive.Read(&length, sizeof length);
        if (length > archive.Remaining())
            throw CArchiveException("the archive ends inside a text");
        std::string text(length, '\0');
        archive.Read(text.data(), length);
        column.value = std::move(text);
    }
    Transfer(archive, column.status);
}

template <typename T> void Transfer(CArchive& archive, VColumn<T>& column)
{
    if (archive.IsStoring())
        archive.Write(&column.value, sizeof column.value);
    else
        archive.Read(&column.value, sizeof column.value);
    Transfer(archive, column.status);
}

/// Loading reads into a copy first: a short archive leaves the row as it was.
template <typename Row> void TransferRow(CArchive& archive, Row& row)
{
    if (archive.IsStoring()) {
        std::apply([&archive](auto&... columns) { (Transfer(archive, columns), ...); }, row.Columns());
        return;
    }
    Row loaded = row;
    std::apply([&archive](auto&... columns) { (Transfer(archive, columns), ...); }, loaded.Columns());
    row = loaded;
}

/// The row of a row adapter (named through its template, which a subclass's own GetRow may hide).
template <typename Row, int N> Row& RowOf(VDataAd<Row, N>& adapter)
{
    return adapter.VDataAd<Row, N>::GetRow();
}

} // namespace editor::row_archive
