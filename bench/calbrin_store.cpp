// The data store beside SQLite: 100,000 items with 10 values each (1,000,000 values) built and saved to
// one file, then the file reopened and every value read.
// Usage: calbrin_store_bench [--benchmark_...]   repeated runs in one process (Google Benchmark)
//        calbrin_store_bench --once [FILE]        one store run in this process, printed like the anchor
//        calbrin_store_bench --compare [DIR] [N]  both sides side by side, each phase in a fresh process,
//                                                 N pairs (default 11), page cache warm and cold; times
//                                                 and peak memory of each
// Both sides write durably: the store's save syncs its file, SQLite runs with synchronous=FULL.
#include "bench/fresh_process.h"
#include "calbrin/calbrin.h"

#include <benchmark/benchmark.h>

#if defined(CALBRIN_BENCH_SQLITE)
#include <sqlite3.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Times a store of items and values against SQLite, both holding the same tree and the same value
// lengths. main takes one of four routes: a single phase, the side-by-side comparison, one plain
// run, or Google Benchmark. The comparison starts this same program again through spawnPhase; the
// child goes to runPhase, does one build or read, and prints one line that the parent parses.
// Builds and reads share nothing but the file on disk, so a build has to come before the reads of
// its path. The reads count what they find, and compare and BM_ReopenAndReadAll check that count
// against kItems * kValues.
constexpr int kItems = 100000;
constexpr int kValues = 10;

std::string tempFolder()
{
    // An empty TMPDIR counts as unset, otherwise the files would land in the root folder.
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

double now()
{
    // The steady clock has an arbitrary start, so only differences of two calls mean anything; in
    // return, setting the system time cannot disturb a measurement.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of this process, user and system, so that a busy machine does not count.
double cpuNow()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long fileSize(const std::string& path)
{
    // The word struct is needed here, because the function stat hides the type of the same name.
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Value v of item i has 4, 8, 12 or 16 stored bytes, like the SQLite side's blobs.
uint32_t vidFor(int v)
{
    // The ids stay distinct over one item's values: v = 0 to 5 give 10000, 12001, 2002, 2003,
    // 10004, 12005. Remainders 2 and 3 share the text range and differ only in the length that the
    // caller passes.
    switch (v % 4) {
    case 0:
        return 10000 + v; // 4-byte number
    case 1:
        return 12000 + v; // 8-byte real
    default:
        return 2000 + v; // text: 1 length byte + 11 or 15 bytes
    }
}

void storeBuildAndSave(const std::string& path)
{
    StoreSession* s = CBX_newSession();
    CBX_addRefCount(s);
    std::vector<StoreItem*> items(kItems);
    StoreItem* root = CBX_getRoot(s);
    char buf[16];
    for (int i = 0; i < kItems; ++i) {
        // Item 0 hangs under the root, items 1 to 9 under item 0, items 10 to 19 under item 1.
        // Since i / 10 is below i from 1 on, the parent is already in the array. Item 99999 sits
        // below 9999, 999, 99, 9 and 0, which bounds the recursion of readAll to seven calls
        // including the root.
        StoreItem* parent = i == 0 ? root : items[i / 10];
        // The children of one parent have consecutive numbers, at most ten, so their types differ
        // and each type group holds a single item.
        uint32_t tid = 100 + i % 50;
        CBX_appendItems(parent, tid, 1);
        // The loop relies on getting back the item just appended: it receives the values below and
        // is the parent of later items.
        StoreItem* item = CBX_getItem(parent, tid, 0xFFFFFFFF);
        items[i] = item;
        for (int v = 0; v < kValues; ++v) {
            // Item number, value number and eight filler bytes fill the 16 bytes exactly; shorter
            // values use the front part.
            std::memcpy(buf, &i, 4);
            std::memcpy(buf + 4, &v, 4);
            std::memset(buf + 8, v, 8);
            // Gives 4, 8, 12, 16 by v % 4. Over v = 0 to 9 that is 92 bytes per item, or 9.2
            // million for all items.
            uint32_t length = 4 + 4 * (v % 4);
            // Text is passed one byte shorter to make room for its length byte: v = 7 has length
            // 16 and passes 15. Numbers and reals pass their full 4 or 8 bytes.
            CBX_setValue(item, vidFor(v), buf, length - (v % 4 >= 2 ? 1 : 0));
        }
    }
    StoreOpenParams p {};
    p.flags = CBX_TARGET_NARROW_PATH;
    // The field takes a non-const pointer, hence the cast; path stays alive for the whole call.
    p.target = const_cast<char*>(path.c_str());
    if (CBX_save(s, &p) != 0)
        std::abort();
    // Balances CBX_addRefCount above. The pointers in items belong to the session and are not used
    // after this.
    CBX_remRefCount(s);
}

// Starts at zero, so a build phase, which reads nothing, reports 0 values.
struct Totals
{
    long values = 0;
    long bytes = 0;
};

// Walks depth first: the item's own values, then its children, type by type. Both lists are capped
// at 64 entries, well above the ten values and at most ten child types that storeBuildAndSave
// creates. Raising kValues or the number of children per item past 64 would need larger arrays.
void readAll(StoreItem* item, Totals& t)
{
    char buf[64];
    uint16_t vids[64];
    uint32_t n = CBX_getValueList(item, vids, 64);
    for (uint32_t k = 0; k < n; ++k) {
        // Adds the length reported by the call; the longest value written is 16 bytes, so buf has
        // room to spare.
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

Totals storeReopenAndRead(const std::string& path)
{
    // A new session, so that the data has to come from the file and not from the session that
    // built it.
    StoreSession* s = CBX_newSession();
    CBX_addRefCount(s);
    StoreOpenParams p {};
    p.flags = CBX_TARGET_NARROW_PATH;
    p.target = const_cast<char*>(path.c_str());
    if (CBX_open(s, &p) != 0)
        std::abort();
    Totals t;
    readAll(CBX_getRoot(s), t);
    CBX_remRefCount(s);
    return t;
}

#if defined(CALBRIN_BENCH_SQLITE)
void check(int rc, sqlite3* db)
{
    // These three codes are the successes of the calls checked here: OK from open, exec and
    // prepare, DONE from a finished insert, ROW from a step with a result.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void sqliteBuildAndSave(const std::string& path)
{
    // A file left from an earlier run would make CREATE TABLE fail, since the tables would exist
    // already.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    // BEGIN opens one transaction around all 1.1 million inserts. Without it each insert would
    // commit on its own and, with synchronous=FULL, wait for the disk.
    check(sqlite3_exec(db,
              "PRAGMA synchronous=FULL;"
              "CREATE TABLE item(id INTEGER PRIMARY KEY, parent INT, tid INT);"
              "CREATE TABLE val(item INT, vid INT, data BLOB, PRIMARY KEY(item, vid)) WITHOUT ROWID;"
              "BEGIN;",
              nullptr, nullptr, nullptr),
        db);
    sqlite3_stmt* insertItem = nullptr;
    sqlite3_stmt* insertValue = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO item VALUES(?,?,?)", -1, &insertItem, nullptr), db);
    check(sqlite3_prepare_v2(db, "INSERT INTO val VALUES(?,?,?)", -1, &insertValue, nullptr), db);
    char buf[16];
    for (int i = 0; i < kItems; ++i) {
        sqlite3_bind_int(insertItem, 1, i);
        // The same tree as in the store: item 57 gets parent 5 and type 107.
        sqlite3_bind_int(insertItem, 2, i / 10);
        sqlite3_bind_int(insertItem, 3, 100 + i % 50);
        check(sqlite3_step(insertItem), db);
        // A statement must be reset before its parameters can be bound again for the next row.
        sqlite3_reset(insertItem);
        for (int v = 0; v < kValues; ++v) {
            std::memcpy(buf, &i, 4);
            std::memcpy(buf + 4, &v, 4);
            std::memset(buf + 8, v, 8);
            sqlite3_bind_int(insertValue, 1, i);
            sqlite3_bind_int(insertValue, 2, 1000 + v);
            // SQLITE_STATIC makes SQLite use buf in place without a copy, so buf must stay
            // unchanged until the step below has run.
            sqlite3_bind_blob(insertValue, 3, buf, 4 + 4 * (v % 4), SQLITE_STATIC);
            check(sqlite3_step(insertValue), db);
            sqlite3_reset(insertValue);
        }
    }
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    // Both statements have to be finalized first, as sqlite3_close refuses to close a connection
    // that still has some.
    sqlite3_finalize(insertItem);
    sqlite3_finalize(insertValue);
    sqlite3_close(db);
}

Totals sqliteReopenAndRead(const std::string& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    sqlite3_stmt* q = nullptr;
    // The order matches the primary key of a table WITHOUT ROWID, so the rows come straight from
    // the table's tree with no sort.
    check(sqlite3_prepare_v2(db, "SELECT item, vid, data FROM val ORDER BY item, vid", -1, &q, nullptr), db);
    Totals t;
    // An error ends the loop just as the last row does; the count is then short, and compare
    // rejects it.
    while (sqlite3_step(q) == SQLITE_ROW) {
        ++t.values;
        t.bytes += sqlite3_column_bytes(q, 2);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return t;
}
#endif

// One phase in this process: prints "seconds cpu-seconds values" on stdout.
int runPhase(const std::string& phase, const std::string& path)
{
    // The clocks start inside the child, so process start is left out, while opening and closing
    // the session or database count.
    double c0 = cpuNow();
    double t0 = now();
    Totals t;
    if (phase == "store-build")
        storeBuildAndSave(path);
    else if (phase == "store-read")
        t = storeReopenAndRead(path);
#if defined(CALBRIN_BENCH_SQLITE)
    else if (phase == "sqlite-build")
        sqliteBuildAndSave(path);
    else if (phase == "sqlite-read")
        t = sqliteReopenAndRead(path);
#endif
    else
        return 2;
    double t1 = now();
    double c1 = cpuNow();
    // spawnPhase reads these three fields in this order, so the two formats must change together.
    std::printf("%.6f %.6f %ld\n", t1 - t0, c1 - c0, t.values);
    return 0;
}

struct PhaseResult
{
    double seconds = 0;
    double cpuSeconds = 0;
    long values = 0;
    long peakKiB = 0;
};

// Runs one phase in a fresh process of this program; its peak memory comes from the kernel.
PhaseResult spawnPhase(const char* self, const std::string& phase, const std::string& path)
{
    const bench::FreshRun run = bench::runFresh(self, { "--phase", phase, path });
    PhaseResult r;
    // Fields that cannot be parsed keep their zeros, and a read phase with 0 values then fails the
    // count check in compare.
    std::sscanf(run.output.c_str(), "%lf %lf %ld", &r.seconds, &r.cpuSeconds, &r.values);
    r.peakKiB = run.peakKiB;
    return r;
}

// Drops the file's pages from the page cache (they are clean after the build's sync), so that the
// next open reads it from the disk.
void evict(const std::string& path)
{
    // A read-only descriptor is enough. The sync goes first because POSIX_FADV_DONTNEED leaves
    // dirty pages in the cache; a length of 0 means up to the end of the file.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The machine's load averages, "1-min 5-min 15-min", so that a figure says how busy the machine was.
std::string loadAverages()
{
    std::string text;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char buf[128] = {};
        if (std::fgets(buf, sizeof buf, f)) {
            text = buf;
            // keep the three averages
            for (int fields = 0, i = 0; i < int(text.size()); ++i)
                if (text[i] == ' ' && ++fields == 3) {
                    // Cuts at the third space: "0.52 0.58 0.59 1/389 1234" becomes "0.52 0.58
                    // 0.59".
                    text.resize(size_t(i));
                    break;
                }
        }
        std::fclose(f);
    }
    return text.empty() ? "unknown" : text;
}

// Takes a copy, so sorting leaves the caller's round order alone. An even count gives the upper
// middle value: 1, 2, 3, 4 yields 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int compare(const char* self, const std::string& dir, int rounds)
{
#if !defined(CALBRIN_BENCH_SQLITE)
    (void)self;
    (void)dir;
    (void)rounds;
    std::fprintf(stderr, "built without SQLite\n");
    return 1;
#else
    std::string storePath = dir + "/calbrin_compare.cbs";
    std::string sqlitePath = dir + "/calbrin_compare.sqlite";
    // The files are built once and reused by all rounds. The warm pass comes first, while their
    // pages may still be cached from the build.
    spawnPhase(self, "store-build", storePath);
    spawnPhase(self, "sqlite-build", sqlitePath);
    std::printf("reopen+read, median of %d pairs, each phase in a fresh process; the page cache warm, and\n"
                "cold (the file's pages dropped before each open); load average %s\n",
        rounds, loadAverages().c_str());
    for (const bool cold : { false, true }) {
        std::vector<double> storeTimes, sqliteTimes, ratios, storeCpu, sqliteCpu, cpuRatios;
        long storePeak = 0, sqlitePeak = 0;
        for (int r = 0; r < rounds; ++r) {
            // Alternate which side goes first so that neither always finds a warmer machine.
            PhaseResult a, b;
            for (int k = 0; k < 2; ++k) {
                // In round 0 the store runs first (true == true), in round 1 SQLite does (true ==
                // false).
                const bool store = (k == 0) == (r % 2 == 0);
                if (cold)
                    evict(store ? storePath : sqlitePath);
                (store ? a : b)
                    = spawnPhase(self, store ? "store-read" : "sqlite-read", store ? storePath : sqlitePath);
            }
            if (a.values != long(kItems) * kValues || b.values != long(kItems) * kValues) {
                std::fprintf(stderr, "wrong value count\n");
                return 1;
            }
            storeTimes.push_back(a.seconds);
            sqliteTimes.push_back(b.seconds);
            // Dividing within a round compares two neighbouring runs, so slow drift of the machine
            // largely cancels out. The median printed later is of these ratios, not a ratio of the
            // medians.
            ratios.push_back(a.seconds / b.seconds);
            storeCpu.push_back(a.cpuSeconds);
            sqliteCpu.push_back(b.cpuSeconds);
            cpuRatios.push_back(a.cpuSeconds / b.cpuSeconds);
            storePeak = std::max(storePeak, a.peakKiB);
            sqlitePeak = std::max(sqlitePeak, b.peakKiB);
        }
        long storeFile = fileSize(storePath);
        long sqliteFile = fileSize(sqlitePath);
        std::printf("%s page cache:\n", cold ? "cold" : "warm");
        std::printf("  store  %.1f ms (processor %.1f ms), peak %.1f MiB, file %.1f MiB (peak %.2f x file)\n",
            median(storeTimes) * 1e3, median(storeCpu) * 1e3, storePeak / 1024.0, storeFile / 1048576.0,
            storePeak * 1024.0 / static_cast<double>(storeFile));
        std::printf("  sqlite %.1f ms (processor %.1f ms), peak %.1f MiB, file %.1f MiB\n",
            median(sqliteTimes) * 1e3, median(sqliteCpu) * 1e3, sqlitePeak / 1024.0, sqliteFile / 1048576.0);
        // Needs a non-empty list, because it dereferences both iterators; main guarantees at least
        // one round.
        auto span = [](const std::vector<double>& v) {
            return std::make_pair(
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
        };
        std::printf("  store / sqlite, processor: median %.3f (%.3f to %.3f)\n", median(cpuRatios),
            span(cpuRatios).first, span(cpuRatios).second);
        std::printf("  store / sqlite, elapsed:   median %.3f (%.3f to %.3f)\n", median(ratios),
            span(ratios).first, span(ratios).second);
    }
    std::printf("load average at the end %s\n", loadAverages().c_str());
    std::remove(storePath.c_str());
    std::remove(sqlitePath.c_str());
    return 0;
#endif
}

void BM_BuildAndSave(benchmark::State& state)
{
    std::string path = tempFolder() + "/calbrin_bench.cbs";
    for (auto _ : state)
        storeBuildAndSave(path);
    state.counters["file_bytes"] = static_cast<double>(fileSize(path));
}

void BM_ReopenAndReadAll(benchmark::State& state)
{
    std::string path = tempFolder() + "/calbrin_bench.cbs";
    // Builds its own file outside the timed loop, so this benchmark also works when a filter
    // leaves out the build benchmark.
    storeBuildAndSave(path);
    Totals t;
    for (auto _ : state)
        t = storeReopenAndRead(path);
    // t holds the totals of the last iteration.
    if (t.values != long(kItems) * kValues)
        state.SkipWithError("wrong value count");
    state.counters["values"] = static_cast<double>(t.values);
    state.counters["payload_bytes"] = static_cast<double>(t.bytes);
}

} // namespace

// Elapsed time is what is reported, because waiting for the disk during the sync uses no processor
// time.
BENCHMARK(BM_BuildAndSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ReopenAndReadAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], "--phase") == 0)
        return runPhase(argv[2], argv[3]);
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        std::string dir = argc > 2 ? argv[2] : tempFolder();
        // atoi returns 0 for text that is no number, which is raised to one round here.
        int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
        // This path names the running program itself, however it was started.
        return compare("/proc/self/exe", dir, rounds);
    }
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
        std::string path = argc > 2 ? argv[2] : tempFolder() + "/calbrin_bench.cbs";
        // Both halves run in one process, so the read follows directly on the build and may find
        // the file still in the page cache.
        double t0 = now();
        storeBuildAndSave(path);
        double t1 = now();
        Totals t = storeReopenAndRead(path);
        double t2 = now();
        std::printf("build+save %.3f s, reopen+read %ld values (%ld bytes) %.3f s, file %ld bytes\n", t1 - t0,
            t.values, t.bytes, t2 - t1, fileSize(path));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
