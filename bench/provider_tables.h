// Reading the provider's tables the way a consumer does: a data source and session on a file, then
// every row of a table with GetData, each column by its own type with its status.
#pragma once
#include "provider/data_source.h"
#include "provider/table_rows.h"

#include "platform/com/activation.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// A new data source and session on the file; null when either fails.
inline platform::com::ComPtr<platform::oledb::IOpenRowset> openProviderSession(const std::string& path)
{
    using namespace platform::com;
    using namespace platform::oledb;
    ComPtr<IDBInitialize> init;
    Object<provider::VSigbaseSource>::CreateInstance(nullptr, IDBInitialize::iid, init.putVoid());
    ComPtr<IDBProperties> properties;
    init.as(properties);
    DBPROP prop {};
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    Variant value(Utf16FromUtf8(path));
    prop.vValue = value.v;
    DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
    ComPtr<IOpenRowset> open;
    if (FAILED(properties->SetProperties(1, &set)) || FAILED(init->Initialize()))
        return open;
    ComPtr<IDBCreateSession> create;
    init.as(create);
    if (FAILED(create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(open.put()))))
        return nullptr;
    return open;
}

/// Every row of one table, read in batches of 256; the row count, or nothing when the table does not
/// open or a row does not read.
inline std::optional<std::size_t> readProviderTable(
    platform::oledb::IOpenRowset* open, const provider::VSigbaseTableInfo& info)
{
    using namespace platform::com;
    using namespace platform::oledb;
    std::u16string name = info.name;
    DBID table {};
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    ComPtr<IRowset> rowset;
    if (FAILED(open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr,
            reinterpret_cast<IUnknown**>(rowset.put()))))
        return std::nullopt;

    std::vector<DBBINDING> bindings;
    std::size_t offset = 0;
    for (const auto& c : info.columns) {
        DBBINDING b {};
        b.iOrdinal = c.ordinal;
        b.dwPart = DBPART_VALUE | DBPART_STATUS;
        b.wType = c.type;
        b.cbMaxLen = c.size;
        b.obStatus = offset;
        b.obValue = offset + 8;
        offset += 8 + ((c.size + 7) & ~std::size_t(7));
        bindings.push_back(b);
    }
    std::vector<unsigned char> buffer(offset);
    ComPtr<IAccessor> accessor;
    rowset.as(accessor);
    HACCESSOR handle = 0;
    accessor->CreateAccessor(
        DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), buffer.size(), &handle, nullptr);

    bool ok = true;
    std::size_t rows = 0;
    HROW handles[256];
    for (;;) {
        DBCOUNTITEM obtained = 0;
        HROW* out = handles;
        const HRESULT hr = rowset->GetNextRows(0, 0, 256, &obtained, &out);
        for (DBCOUNTITEM i = 0; i < obtained; ++i)
            if (FAILED(rowset->GetData(handles[i], handle, buffer.data())))
                ok = false;
        benchmark::DoNotOptimize(buffer.data());
        rowset->ReleaseRows(obtained, handles, nullptr, nullptr, nullptr);
        rows += obtained;
        if (hr != S_OK)
            break;
    }
    accessor->ReleaseAccessor(handle, nullptr);
    if (!ok)
        return std::nullopt;
    return rows;
}

/// The rows of every table the provider serves, through one new session; nothing when any fails.
inline std::optional<std::size_t> readAllProviderTables(const std::string& path)
{
    auto open = openProviderSession(path);
    if (!open)
        return std::nullopt;
    std::size_t rows = 0;
    for (const provider::VSigbaseTableInfo& info : provider::SigbaseTables()) {
        auto n = readProviderTable(open.get(), info);
        if (!n)
            return std::nullopt;
        rows += *n;
    }
    return rows;
}

} // namespace bench
