// Opening a large DBC file through the provider (data source, session, table rowsets) and reading rows
// with GetData: the Sgb_Signal rowset alone, and every row of every table (the anchor of the editor's
// opening, editor_database_bench); compare with opening it through the library alone (dbc_manager).
#include "bench/generated_input.h"
#include "provider/data_source.h"
#include "provider/table_rows.h"

#include "platform/com/activation.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::com;
using namespace platform::oledb;

namespace {

// A new data source and session on the file.
ComPtr<IOpenRowset> openSession(const std::string& path)
{
    ComPtr<IDBInitialize> init;
    Object<provider::VSigbaseSource>::CreateInstance(nullptr, IDBInitialize::iid, init.putVoid());
    ComPtr<IDBProperties> properties;
    init.as(properties);
    DBPROP prop;
    prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
    Variant value(Utf16FromUtf8(path));
    prop.vValue = value.v;
    DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
    properties->SetProperties(1, &set);
    init->Initialize();
    ComPtr<IDBCreateSession> create;
    init.as(create);
    ComPtr<IOpenRowset> open;
    create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(open.put()));
    return open;
}

// Reads every row of one table with GetData, every column by its own type with its status; the row
// count.
std::size_t readTable(IOpenRowset* open, const provider::VSigbaseTableInfo& info, benchmark::State& state)
{
    std::u16string name = info.name;
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    ComPtr<IRowset> rowset;
    if (FAILED(open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr,
            reinterpret_cast<IUnknown**>(rowset.put())))) {
        state.SkipWithError("open failed");
        return 0;
    }

    std::vector<DBBINDING> bindings;
    std::size_t offset = 0;
    for (const auto& c : info.columns) {
        DBBINDING b;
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

    std::size_t rows = 0;
    HROW handles[256];
    for (;;) {
        DBCOUNTITEM obtained = 0;
        HROW* out = handles;
        const HRESULT hr = rowset->GetNextRows(0, 0, 256, &obtained, &out);
        for (DBCOUNTITEM i = 0; i < obtained; ++i) {
            if (FAILED(rowset->GetData(handles[i], handle, buffer.data())))
                state.SkipWithError("GetData failed");
        }
        benchmark::DoNotOptimize(buffer.data());
        rowset->ReleaseRows(obtained, handles, nullptr, nullptr, nullptr);
        rows += obtained;
        if (hr != S_OK)
            break;
    }
    accessor->ReleaseAccessor(handle, nullptr);
    return rows;
}

// Opens the file through a new data source and session and reads every Sgb_Signal row; the row count.
std::size_t readSignals(const std::string& path, benchmark::State& state)
{
    ComPtr<IOpenRowset> open = openSession(path);
    return readTable(open.get(), provider::SigbaseTable(provider::VSigbaseTableId::Signal), state);
}

// The same for every table the provider serves; the rows of all tables.
std::size_t readAllTables(const std::string& path, benchmark::State& state)
{
    ComPtr<IOpenRowset> open = openSession(path);
    std::size_t rows = 0;
    for (const provider::VSigbaseTableInfo& info : provider::SigbaseTables())
        rows += readTable(open.get(), info, state);
    return rows;
}

void BM_ProviderReadSignals(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = readSignals(path, state);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ProviderReadSignals)->Unit(benchmark::kMillisecond);

void BM_ProviderReadAllTables(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = readAllTables(path, state);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ProviderReadAllTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
