// Implementation of the operations every row type shares (included by table_rows.h).
#pragma once

#include "provider/diagnostics.h"
#include "provider/error_records.h"
#include "provider/row_transfer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

namespace provider {

template <class Row, ULONG N>
DBSTATUS VSigbaseTableRowBase<Row, N>::SetColStatus(ULONG colId, DBSTATUS status)
{
    if (colId == 0 || colId > N) {
        TraceCallError(__FILE__, __LINE__, "DBSTATUS_E_BADACCESSOR", platform::oledb::DBSTATUS_E_BADACCESSOR);
        return platform::oledb::DBSTATUS_E_BADACCESSOR;
    }
    statuses()[colId - 1] = status;
    return platform::oledb::DBSTATUS_S_OK;
}

template <class Row, ULONG N> DBSTATUS VSigbaseTableRowBase<Row, N>::GetColStatus(ULONG colId) const
{
    if (colId == 0 || colId > N) {
        TraceCallError(__FILE__, __LINE__, "DBSTATUS_E_BADACCESSOR", platform::oledb::DBSTATUS_E_BADACCESSOR);
        return platform::oledb::DBSTATUS_E_BADACCESSOR;
    }
    return statuses()[colId - 1];
}

template <class Row, ULONG N> DBSTATUS VSigbaseTableRowBase<Row, N>::SetAllColStatus(DBSTATUS status)
{
    for (ULONG colId = 1; colId <= N; ++colId) {
        if (SetColStatus(colId, status) != platform::oledb::DBSTATUS_S_OK) {
            TraceCallError(__FILE__, __LINE__, "SetColStatus( lColId, aStatus )", 1);
            return 1;
        }
    }
    return 0;
}

template <class Row, ULONG N> DBSTATUS VSigbaseTableRowBase<Row, N>::GetColStatusSummary() const
{
    for (ULONG i = 0; i < N; ++i) {
        const DBSTATUS s = statuses()[i];
        if (s != platform::oledb::DBSTATUS_S_OK && s != platform::oledb::DBSTATUS_S_ISNULL)
            return s;
    }
    return 0;
}

template <class Row, ULONG N>
bool VSigbaseTableRowBase<Row, N>::GetSigbaseString(
    char* destination, const char* source, std::size_t length, ULONG colId, int mode)
{
    if (!source || !*source) {
        destination[0] = '\0';
        return true;
    }
    // Room that must stay free after a character is written.
    std::size_t reserve = 0;
    switch (mode) {
    case kTextPlain:
        reserve = 0;
        break;
    case kTextCrLf:
        reserve = 3;
        break;
    case kTextLf:
        reserve = 2;
        break;
    default:
        ReportAssertion("0", __FILE__, __LINE__);
    }
    auto fits = [&](std::size_t pos) { return mode == kTextPlain ? pos < length : pos + reserve <= length; };
    // A text without line ends whose last character fits is copied as it is.
    const std::size_t n = strnlen(source, length + 1);
    if (fits(n - 1)
        && (mode == kTextPlain || (!std::memchr(source, '\n', n) && !std::memchr(source, '\r', n)))) {
        std::memcpy(destination, source, n);
        destination[n] = '\0';
        return true;
    }
    std::size_t pos = 0;
    const char* in = source;
    while (fits(pos)) {
        const char c = *in;
        if (c == '\0') {
            destination[pos] = '\0';
            return true;
        }
        ++in;
        if (mode == kTextCrLf && c == '\n') {
            destination[pos++] = '\r';
            destination[pos++] = '\n';
        } else if (mode != kTextPlain && c == '\r') {
            // dropped
        } else {
            destination[pos++] = c;
        }
    }
    if (*in == '\0') {
        destination[pos] = '\0';
        return true;
    }
    destination[pos] = '\0';
    SetColStatus(colId, platform::oledb::DBSTATUS_S_TRUNCATED);
    const auto left = static_cast<std::int32_t>(std::strlen(in));
    AddProviderErrorRecord(__FILE__, __LINE__, "GetSigbaseString", platform::com::IID_NULL,
        platform::oledb::DB_S_STOPLIMITREACHED, 14,
        { ErrorParameter(static_cast<std::int32_t>(colId)),
            ErrorParameter(static_cast<std::int32_t>(length - 1)), ErrorParameter(left) });
    return false;
}

template <class Row, ULONG N> const char16_t* VSigbaseTableRowBase<Row, N>::GetColumnName(ULONG ordinal)
{
    const auto columns = SigbaseTable(Row::kTable).columns;
    if (ordinal == 0)
        return u"Column number not null!";
    if (ordinal > columns.size())
        return u"Column not exists!";
    return columns[ordinal - 1].name;
}

template <class Row, ULONG N>
HRESULT VSigbaseTableRowBase<Row, N>::TransferData(ULONG colIdx, DBTYPE sourceType, const void* source,
    DBTYPE columnType, ULONG columnSize, void* destination, DBSTATUS& status)
{
    return TransferColumnValue(SigbaseTable(Row::kTable).name, GetColumnName(colIdx + 1), sourceType, source,
        columnType, columnSize, destination, status);
}

template <class Row, ULONG N>
HRESULT VSigbaseTableRowBase<Row, N>::SetData(
    DBACCESSORFLAGS, DBCOUNTITEM bindingCount, const DBBINDING* bindings, const void* data)
{
    using namespace platform::oledb;
    const VSigbaseTableInfo& table = SigbaseTable(Row::kTable);
    const auto columns = table.columns;
    if (bindingCount != columns.size()) {
        std::u16string names;
        for (const VSigbaseColumn& column : columns) {
            if (!names.empty())
                names += u", ";
            names += column.name;
        }
        if (names.size() > 255)
            names.resize(255);
        AddProviderErrorRecord(__FILE__, __LINE__, "SetData", platform::com::IID_NULL, DB_E_ERRORSOCCURRED,
            27,
            { ErrorParameter(static_cast<std::int32_t>(columns.size())),
                ErrorParameter(platform::com::Utf8FromUtf16(names)),
                ErrorParameter(platform::com::Utf8FromUtf16(table.name)),
                ErrorParameter(static_cast<std::int32_t>(bindingCount)) });
        return DB_E_ERRORSOCCURRED;
    }
    if (!bindings || !data)
        return platform::com::E_INVALIDARG;

    auto* row = reinterpret_cast<unsigned char*>(static_cast<Row*>(this));
    const auto* buffer = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const DBBINDING& binding = bindings[i];
        DBSTATUS status = DBSTATUS_S_OK;
        if (binding.dwPart & DBPART_STATUS) {
            std::memcpy(&status, buffer + binding.obStatus, sizeof status);
            if (status == DBSTATUS_S_IGNORE)
                continue;
            if (status == DBSTATUS_S_ISNULL)
                SetColStatus(static_cast<ULONG>(i + 1), DBSTATUS_S_ISNULL);
        }
        // A value the binding does not carry is never read: the column is left alone.
        if (status == DBSTATUS_S_OK && !(binding.dwPart & DBPART_VALUE))
            continue;
        const VSigbaseColumn& column = columns[i];
        const HRESULT hr = TransferData(static_cast<ULONG>(i), binding.wType, buffer + binding.obValue,
            column.type, column.size, row + column.offset, status);
        if (hr != platform::com::S_OK) {
            TraceCallError(__FILE__, __LINE__, "TransferData(...)", hr);
            return hr;
        }
        SetColStatus(static_cast<ULONG>(i + 1), status);
    }
    return platform::com::S_OK;
}

template <class Row, ULONG N> void VSigbaseTableRowBase<Row, N>::InitBytes(unsigned char* base)
{
    const DBSTATUS initial = platform::oledb::DBSTATUS_S_DEFAULT;
    for (ULONG i = 0; i < N; ++i)
        std::memcpy(base + offsetof(Row, mStatus) + i * sizeof(DBSTATUS), &initial, sizeof initial);
    for (const VSigbaseColumn& column : SigbaseTable(Row::kTable).columns) {
        unsigned char* field = base + column.offset;
        switch (column.type) {
        case platform::oledb::DBTYPE_I4: {
            const std::int32_t v = -1;
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case platform::oledb::DBTYPE_I2: {
            const std::int16_t v = -1;
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case platform::oledb::DBTYPE_UI4: {
            const std::uint32_t v = 0;
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case platform::oledb::DBTYPE_R8: {
            const double v = InvalidNumberMark();
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case platform::oledb::DBTYPE_STR:
            std::memcpy(field, kInvalidText, sizeof kInvalidText);
            break;
        default:
            break;
        }
    }
}

template <class Row, ULONG N> void VSigbaseTableRowBase<Row, N>::InitRow()
{
    auto* base = reinterpret_cast<unsigned char*>(static_cast<Row*>(this));
    if constexpr (sizeof(Row) <= kPrototypeRowSize) {
        // Small rows are made on the stack and copied whole anyway: copy a ready-made one. The
        // members that no column covers keep their initial values (zero in every row type).
        static const auto prototype = [] {
            std::array<unsigned char, sizeof(Row)> bytes {};
            InitBytes(bytes.data());
            return bytes;
        }();
        std::memcpy(static_cast<void*>(base), prototype.data(), sizeof(Row));
    } else {
        // Large rows are written only where a column starts.
        InitBytes(base);
    }
}

} // namespace provider
