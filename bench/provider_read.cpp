// Opening a large DBC file through the provider (data source, session, Sgb_Signal rowset) and reading
// every signal row with GetData; compare with opening it through the library alone (dbc_manager).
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

// Opens the file through a new data source and session and reads every Sgb_Signal row; the row count.
std::size_t readSignals(const std::string& path, benchmark::State& state)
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

    std::u16string name = u"Sgb_Signal";
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    ComPtr<IRowset> rowset;
    if (FAILED(open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr,
            reinterpret_cast<IUnknown**>(rowset.put())))) {
        state.SkipWithError("open failed");
        return 0;
    }

    // Every column by its own type, with its status.
    const auto columns = provider::SigbaseTable(provider::VSigbaseTableId::Signal).columns;
    std::vector<DBBINDING> bindings;
    std::size_t offset = 0;
    for (const auto& c : columns) {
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
            if (rowset->GetData(handles[i], handle, buffer.data()) != S_OK)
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

} // namespace

BENCHMARK_MAIN();
