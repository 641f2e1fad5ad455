// The data store against the SQLite anchor (sqlite_store_anchor): 100,000 items with 10 values each
// (1,000,000 values) built and saved to one file, then the file reopened and every value read.
// Usage: calbrin_store_bench [--benchmark_...]   (repeated runs in one process)
//        calbrin_store_bench --once [FILE]        (one run in a fresh process, printed like the anchor)
#include "calbrin/calbrin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kValues = 10;

std::string benchFile()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/calbrin_bench.cbs";
}

// Value v of item i has 4, 8, 12 or 16 stored bytes, like the anchor's blobs.
uint32_t vidFor(int v)
{
    switch (v % 4) {
    case 0:
        return 10000 + v; // 4-byte number
    case 1:
        return 12000 + v; // 8-byte real
    default:
        return 2000 + v; // text: 1 length byte + 11 or 15 bytes
    }
}

void buildAndSave(const std::string& path)
{
    StoreSession* s = CBX_newSession();
    CBX_addRefCount(s);
    std::vector<StoreItem*> items(kItems);
    StoreItem* root = CBX_getRoot(s);
    char buf[16];
    for (int i = 0; i < kItems; ++i) {
        StoreItem* parent = i == 0 ? root : items[i / 10];
        uint32_t tid = 100 + i % 50;
        CBX_appendItems(parent, tid, 1);
        StoreItem* item = CBX_getItem(parent, tid, 0xFFFFFFFF);
        items[i] = item;
        for (int v = 0; v < kValues; ++v) {
            std::memcpy(buf, &i, 4);
            std::memcpy(buf + 4, &v, 4);
            std::memset(buf + 8, v, 8);
            uint32_t length = 4 + 4 * (v % 4);
            CBX_setValue(item, vidFor(v), buf, length - (v % 4 >= 2 ? 1 : 0));
        }
    }
    StoreOpenParams p {};
    p.flags = 1;
    p.target = const_cast<char*>(path.c_str());
    if (CBX_save(s, &p) != 0)
        std::abort();
    CBX_remRefCount(s);
}

struct Totals
{
    long values = 0;
    long bytes = 0;
};

void readAll(StoreItem* item, Totals& t)
{
    char buf[64];
    uint16_t vids[64];
    uint32_t n = CBX_getValueList(item, vids, 64);
    for (uint32_t k = 0; k < n; ++k) {
        t.bytes += CBX_getValue(item, vids[k], buf, sizeof buf);
        ++t.values;
    }
    uint16_t tids[64];
    uint32_t groups = CBX_getTypeList(item, tids, 64);
    for (uint32_t g = 0; g < groups; ++g) {
        uint32_t count = CBX_getItemCount(item, tids[g]);
        for (uint32_t i = 0; i < count; ++i)
            readAll(CBX_getItem(item, tids[g], i), t);
    }
}

Totals reopenAndRead(const std::string& path)
{
    StoreSession* s = CBX_newSession();
    CBX_addRefCount(s);
    StoreOpenParams p {};
    p.flags = 1;
    p.target = const_cast<char*>(path.c_str());
    if (CBX_open(s, &p) != 0)
        std::abort();
    Totals t;
    readAll(CBX_getRoot(s), t);
    CBX_remRefCount(s);
    return t;
}

void BM_BuildAndSave(benchmark::State& state)
{
    std::string path = benchFile();
    for (auto _ : state)
        buildAndSave(path);
    FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    state.counters["file_bytes"] = static_cast<double>(std::ftell(f));
    std::fclose(f);
}

void BM_ReopenAndReadAll(benchmark::State& state)
{
    std::string path = benchFile();
    buildAndSave(path);
    Totals t;
    for (auto _ : state)
        t = reopenAndRead(path);
    if (t.values != long(kItems) * kValues)
        state.SkipWithError("wrong value count");
    state.counters["values"] = static_cast<double>(t.values);
    state.counters["payload_bytes"] = static_cast<double>(t.bytes);
}

} // namespace

BENCHMARK(BM_BuildAndSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReopenAndReadAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
        std::string path = argc > 2 ? argv[2] : benchFile();
        auto now = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
        double t0 = now();
        buildAndSave(path);
        double t1 = now();
        Totals t = reopenAndRead(path);
        double t2 = now();
        FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        std::fclose(f);
        std::printf("build+save %.3f s, reopen+read %ld values (%ld bytes) %.3f s, file %ld bytes\n", t1 - t0,
            t.values, t.bytes, t2 - t1, size);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
