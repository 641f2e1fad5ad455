// Sort proxy over large lists: the first sort, a re-sort after invalidation, a single changed row
// put in place without a full sort, and mapping a source row to its proxy row.
#include "vork/model/sort_proxy.h"
#include "vork/model/list_model.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times a sort proxy over a list of random integer keys held in a vector model. Each benchmark
// builds a Fixture, which fills the list, hooks the proxy to it and requests an ascending sort on
// column 0; ensureSorted then brings the row map up to date. The two change benchmarks differ in
// how the proxy learns of a new key: by an explicit invalidate, or by the list's own notification.
struct Entry
{
    std::int32_t key;
};

class EntryTraits : public vork::FieldTraits<Entry>
{
public:
    EntryTraits()
    {
        auto& f = addField("Key");
        f.getters[vork::RoleSortKey]
            = [](const Entry& e, const vork::ModelIndex&) { return vork::Variant(e.key); };
    }
};

class EntryList : public vork::VectorModel<Entry, EntryTraits>
{
public:
    explicit EntryList(int n)
    {
        // The fixed seed gives every list of the same size the same keys, so runs stay comparable.
        // Keys fall in 0 to 999999, so large lists hold duplicates.
        std::mt19937 rng(1);
        elements_.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            elements_.push_back(Entry { static_cast<std::int32_t>(rng() % 1000000) });
    }
    void setKey(int row, std::int32_t key)
    {
        // The key is written before the notification, so that a listener reading the row sees the
        // new value.
        at(row).key = key;
        notifyDataChanged(vork::ModelSelection(index(row, 0)));
    }
};

struct Fixture
{
    explicit Fixture(int n)
        : list(new EntryList(n))
        , proxy(new vork::ModelProxySort)
    {
        proxy->setSource(list.get());
        proxy->setSort(0, vork::ModelSortMode::Ascending);
    }
    vork::RefCountedGuardedPtr<EntryList> list;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> proxy;
};

void BM_InitialSort(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fixture f(n);
        state.ResumeTiming();
        f.proxy->ensureSorted();
        benchmark::DoNotOptimize(f.proxy->rowMap().data());
        state.PauseTiming();
        // Both are released while the clock is stopped; left to the end of the scope, their
        // destruction would be timed. The proxy goes before the list it reads from.
        f.proxy.reset();
        f.list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_InitialSort)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// What every data change would cost if it re-sorted the whole (nearly sorted) map.
void BM_ResortAfterInvalidate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    f.proxy->ensureSorted();
    std::mt19937 rng(2);
    for (auto _ : state) {
        // Writing through at() sends no notification, unlike setKey, so the invalidate call is
        // what makes the next ensureSorted work.
        f.list->at(static_cast<int>(rng() % n)).key = static_cast<std::int32_t>(rng() % 1000000);
        f.proxy->invalidate();
        f.proxy->ensureSorted();
    }
}
BENCHMARK(BM_ResortAfterInvalidate)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One changed row announced by the source: moved into place by binary search.
void BM_SingleRowChange(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    f.proxy->ensureSorted();
    std::mt19937 rng(3);
    for (auto _ : state)
        f.list->setKey(static_cast<int>(rng() % n), static_cast<std::int32_t>(rng() % 1000000));
    // A proxy left invalid means the loop did not time in-place moves, so the result is reported
    // as an error.
    if (!f.proxy->isValid())
        state.SkipWithError("the change needed a full re-sort");
}
BENCHMARK(BM_SingleRowChange)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMicrosecond);

void BM_MapFromSource(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture f(n);
    f.proxy->ensureSorted();
    std::mt19937 rng(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.proxy->mapFromSource(vork::ModelIndex(static_cast<int>(rng() % n), 0)));
}
BENCHMARK(BM_MapFromSource)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
