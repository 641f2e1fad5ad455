// Opening a large DBC file into the editor's database: the provider created through COM, its session,
// every table read into adapter lists. Compare with provider_read_bench's BM_ProviderReadAllTables,
// which reads the same rows through the provider alone.
#include "bench/generated_input.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/adapters/message_ad.h"
#include "provider/module.h"
#include "provider/sigbase_ids.h"

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_EditorDatabaseOpen(benchmark::State& state)
{
    platform::com::CoRegisterBuiltinClass(provider::CLSID_Sigbase, provider::ProviderGetClassObject);
    const std::string& path = bench::standardDbcFile();
    editor::VSgbDataSourceDesc desc;
    desc.clsid = provider::CLSID_Sigbase;
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
    std::size_t messages = 0;
    for (auto _ : state) {
        editor::VSgbDatabase database;
        if (database.Open(desc, false).Type() != 0)
            state.SkipWithError("open failed");
        messages = database.GetMessageList().size();
    }
    state.counters["messages"] = static_cast<double>(messages);
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_EditorDatabaseOpen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
