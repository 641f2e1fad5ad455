// Saving a large DBC file through the provider: WriteDatabase of a session that has loaded the file
// (the rebuild of the library database from the 22 tables and the write); compare with the library
// writing the same database alone (dbc_read_write, BM_WriteDbc).
#include "provider/data_source.h"
#include "provider/manager_support.h"

#include "bench/generated_input.h"
#include "platform/com/activation.h"
#include "platform/oledb/rowset_interfaces.h"
#include "platform/oledb/session_interfaces.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace platform::com;
using namespace platform::oledb;

namespace {

// A session on a copy of the input that has loaded every table; its save interface.
struct LoadedSession
{
    ComPtr<IDBInitialize> init;
    ComPtr<IOpenRowset> open;
    ComPtr<IRowset> rowset;
    ComPtr<provider::ISigbaseManagerSupportEx> save;

    explicit LoadedSession(const fs::path& file)
    {
        Object<provider::VSigbaseSource>::CreateInstance(nullptr, IDBInitialize::iid, init.putVoid());
        ComPtr<IDBProperties> properties;
        init.as(properties);
        DBPROP prop;
        prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
        Variant value(Utf16FromUtf8(file.string()));
        prop.vValue = value.v;
        DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
        properties->SetProperties(1, &set);
        init->Initialize();
        ComPtr<IDBCreateSession> create;
        init.as(create);
        create->CreateSession(nullptr, IOpenRowset::iid, reinterpret_cast<IUnknown**>(open.put()));
        std::u16string name = u"Sgb_Network";
        DBID table;
        table.eKind = DBKIND_NAME;
        table.uName.pwszName = name.data();
        if (SUCCEEDED(open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr,
                reinterpret_cast<IUnknown**>(rowset.put()))))
            open->QueryInterface(provider::ISigbaseManagerSupportEx::iid, save.putVoid());
    }
};

fs::path savedCopy()
{
    const fs::path copy = fs::path(bench::standardDbcFile()).parent_path() / "saved.dbc";
    fs::copy_file(bench::standardDbcFile(), copy, fs::copy_options::overwrite_existing);
    return copy;
}

// Saves of one session, one after the other.
void BM_ProviderWriteDatabase(benchmark::State& state)
{
    const fs::path copy = savedCopy();
    LoadedSession session(copy);
    if (!session.save) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        if (session.save->WriteDatabase() != S_OK)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(copy)));
}
BENCHMARK(BM_ProviderWriteDatabase)->Unit(benchmark::kMillisecond);

// The first save of a session that has just loaded the file (only the save is timed).
void BM_ProviderFirstWriteDatabase(benchmark::State& state)
{
    const fs::path copy = savedCopy();
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<LoadedSession>(copy);
        if (!session->save) {
            state.SkipWithError("open failed");
            return;
        }
        state.ResumeTiming();
        if (session->save->WriteDatabase() != S_OK)
            state.SkipWithError("save failed");
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(copy)));
}
BENCHMARK(BM_ProviderFirstWriteDatabase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
