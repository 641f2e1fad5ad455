// The preview store beside the same statements on a bare SQLite table: 10,000 value rows and 1,000
// small objects stored, then every key looked up (a look-up reads the row and sets its clock).
// Usage: vork_cache_bench [--benchmark_...]     repeated look-up runs (Google Benchmark)
//        vork_cache_bench --compare [N] [DIR]   both sides in N fresh processes each (alternating) and
//                                               N warm runs each: median processor time of each phase
//                                               and the fresh processes' peak memory
#include "vork/cache/disk_cache.h"
#include "vork/files/paths.h"

#include "bench/fresh_process.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Both sides store these counts, and every stored row is looked up once per pass, so a full pass
// finds 10,000 + 1,000 = 11,000.
constexpr int kValues = 10000;
constexpr int kObjects = 1000;

// The keys share one long prefix and differ only in the decimal tail, so each is unique and lookUp
// can rebuild it from i alone without keeping a list.
std::string keyOf(int i)
{
    return "setup.qorvx7|screen|" + std::to_string(i);
}

std::string valueOf(int i)
{
    // Forty hex digits and the terminator need 41 bytes, which fit in 48. The product is unsigned
    // and wraps at 32 bits; since the multiplier is odd, distinct i still give distinct text. For
    // i = 1 the text is 32 zeros followed by 9e3779b1.
    char text[48];
    std::snprintf(text, sizeof text, "%040x", i * 2654435761u);
    return text;
}

// Gives an empty folder whose name carries the process id, so processes running side by side don't
// share one. Within one process the same name gives the same path, and a second call deletes what
// the first one holds; a side must therefore be closed before its name is used again.
std::filesystem::path freshFolder(const std::filesystem::path& base, const char* name)
{
    const auto folder = base / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void writeSmall(const vork::String& path, int i)
{
    // The stream is closed when the function returns, so the bytes are written out before the
    // caller hands the path to storeFile.
    std::ofstream out(vork::nativePath(path), std::ios::binary);
    // The number makes each object's content different. The length is 7 + digits + 200: 208 bytes
    // for i = 0 and 210 for i = 999.
    const std::string bytes = "object " + std::to_string(i) + std::string(200, char('a' + i % 26));
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

struct DiskSide
{
    // Held by pointer so that a caller can destroy the cache, and only then remove its folder,
    // while the side itself is still in scope.
    std::unique_ptr<vork::DiskCache> cache;
    // Filled by fill() with what storeFile returns; lookUp() can ask for objects only through
    // these, so fill() has to run first.
    std::vector<std::string> hashes;

    explicit DiskSide(const std::filesystem::path& folder)
        : cache(std::make_unique<vork::DiskCache>(vork::fromNativePath(folder / "cache")))
    {
    }
    void fill()
    {
        for (int i = 0; i < kValues; ++i)
            cache->setValue(keyOf(i), valueOf(i));
        bool purge = true;
        for (int i = 0; i < kObjects; ++i) {
            const vork::String temp = cache->newTempPath(purge);
            writeSmall(temp, i);
            hashes.push_back(cache->storeFile(temp));
        }
    }
    std::size_t lookUp()
    {
        // Counts the non-empty answers. Returning the count gives the caller something to check
        // and keeps the look-ups from being optimised away.
        std::size_t found = 0;
        for (int i = 0; i < kValues; ++i)
            found += !cache->getValue(keyOf(i)).empty();
        for (const std::string& hash : hashes)
            found += !cache->objectPath(hash).empty();
        return found;
    }
};

// The same table and statements, prepared once, reset and rebound at each use.
struct BareSide
{
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* selectSize = nullptr;
    sqlite3_stmt* touch = nullptr;
    std::vector<std::string> hashes;

    explicit BareSide(const std::filesystem::path& folder)
    {
        // The order matters from here on: the table has to exist before the statements are
        // prepared, because SQLite resolves table and column names at that point.
        sqlite3_open_v2((folder / "index.db").string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT, size INTEGER, clock INTEGER DEFAULT 0)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS kv_index ON kv(value)", nullptr, nullptr, nullptr);
        // With this index SQLite can take MAX(clock) from the end of the index; without it, every
        // insert and every touch would scan the table.
        sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS kv_clock ON kv(clock)", nullptr, nullptr, nullptr);
        // A new row's clock is one above the highest so far. In an empty table COALESCE supplies
        // 1, so the first row gets 2, the second 3, and the 11,000th 11,001; the first touch after
        // that writes 11,002.
        sqlite3_prepare_v2(db,
            "INSERT OR REPLACE INTO kv(key, value, size, clock) VALUES (?1, ?2, ?3, (1 + (SELECT COALESCE(MAX(clock), 1) FROM kv)))",
            -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key=?1", -1, &selectValue, nullptr);
        sqlite3_prepare_v2(db, "SELECT size FROM kv WHERE key=?1", -1, &selectSize, nullptr);
        sqlite3_prepare_v2(
            db, "UPDATE kv SET clock=(1 + COALESCE((SELECT MAX(clock) FROM kv), 1)) WHERE key = ?1", -1, &touch, nullptr);
    }
    ~BareSide()
    {
        // Statements go before the connection, since sqlite3_close refuses to close while any are
        // unfinalized. Finalizing a null statement does nothing.
        for (sqlite3_stmt* s : { insert, selectValue, selectSize, touch })
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void put(const std::string& key, const std::string& value, sqlite3_int64 size)
    {
        // A statement must be reset before it can be bound again. The reset after the step ends
        // the statement at once, rather than leaving it open until the next call.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, size);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    // Moves the row's clock past every other one, as a look-up that hits must do. With no explicit
    // transaction open, each call commits on its own.
    void touchKey(const std::string& key)
    {
        sqlite3_reset(touch);
        sqlite3_bind_text(touch, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(touch);
        sqlite3_reset(touch);
    }
    void fill()
    {
        for (int i = 0; i < kValues; ++i)
            put(keyOf(i), valueOf(i), sqlite3_int64(valueOf(i).size()));
        for (int i = 0; i < kObjects; ++i) {
            char hash[48];
            // Stands in for a content hash: 40 hex digits, distinct for each i because the largest
            // product stays below 32 bits. For i = 1 it ends in 9e3e. It contains no separator, so
            // it cannot collide with a key from keyOf.
            std::snprintf(hash, sizeof hash, "%040x", i * 40503u + 7);
            hashes.push_back(hash);
            put(hash, std::string(), 210);
        }
    }
    std::size_t lookUp()
    {
        std::size_t found = 0;
        for (int i = 0; i < kValues; ++i) {
            const std::string key = keyOf(i);
            sqlite3_reset(selectValue);
            sqlite3_bind_text(selectValue, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(selectValue) == SQLITE_ROW) {
                // The column has to be read before the reset, after which the row is gone. The
                // reset then ends the read before touchKey updates the same table.
                found += sqlite3_column_bytes(selectValue, 0) > 0;
                sqlite3_reset(selectValue);
                touchKey(key);
            }
            sqlite3_reset(selectValue);
        }
        for (const std::string& hash : hashes) {
            sqlite3_reset(selectSize);
            sqlite3_bind_text(selectSize, 1, hash.data(), int(hash.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(selectSize) == SQLITE_ROW) {
                // Objects are judged by the size column, not by the value as above; put stored 210
                // there.
                found += sqlite3_column_int64(selectSize, 0) > 0;
                sqlite3_reset(selectSize);
                touchKey(hash);
            }
            sqlite3_reset(selectSize);
        }
        return found;
    }
};

// An unset and an empty TMPDIR both lead to /tmp.
std::filesystem::path benchBase()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

void BM_DiskCacheLookUp(benchmark::State& state)
{
    const auto folder = freshFolder(benchBase(), "preview-cache-bench");
    DiskSide side(folder);
    // Filling happens before the timed loop, so only the look-ups are measured. The iterations
    // share one store, whose clocks keep rising from pass to pass.
    side.fill();
    for (auto _ : state)
        benchmark::DoNotOptimize(side.lookUp());
    side.cache.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DiskCacheLookUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareSqliteLookUp(benchmark::State& state)
{
    // The inner scope closes the database before its folder is removed.
    const auto folder = freshFolder(benchBase(), "preview-cache-bare");
    {
        BareSide side(folder);
        side.fill();
        for (auto _ : state)
            benchmark::DoNotOptimize(side.lookUp());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareSqliteLookUp)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Processor seconds of the fill and of the look-ups of one side in this process; exits when a
/// look-up finds less than was stored.
struct SidePhases
{
    double fill = 0;
    double lookUp = 0;
};

SidePhases runSide(bool store, const std::filesystem::path& base)
{
    const auto folder = freshFolder(base, store ? "preview-cache-bench" : "preview-cache-bare");
    SidePhases phases;
    std::size_t found = 0;
    if (store) {
        // The fill time includes opening the store and, on the other side, creating the table and
        // preparing the statements. Closing falls outside both times.
        double t0 = bench::processCpuSeconds();
        DiskSide side(folder);
        side.fill();
        phases.fill = bench::processCpuSeconds() - t0;
        t0 = bench::processCpuSeconds();
        found = side.lookUp();
        phases.lookUp = bench::processCpuSeconds() - t0;
        side.cache.reset();
    } else {
        double t0 = bench::processCpuSeconds();
        BareSide side(folder);
        side.fill();
        phases.fill = bench::processCpuSeconds() - t0;
        t0 = bench::processCpuSeconds();
        found = side.lookUp();
        phases.lookUp = bench::processCpuSeconds() - t0;
    }
    // Removed before the check below, because std::exit does not unwind this function and would
    // leave the folder behind.
    std::filesystem::remove_all(folder);
    if (found < std::size_t(kValues)) {
        std::fprintf(stderr, "%s side found %zu\n", store ? "store" : "bare", found);
        std::exit(1);
    }
    return phases;
}

int compare(const char* self, int runs, const std::filesystem::path& base)
{
    // Index 0 is the store and index 1 the bare table throughout.
    std::vector<double> freshFill[2], freshLookUp[2], warmFill[2], warmLookUp[2], peak[2];
    // The sides alternate within each round, so a slow drift of the machine touches both alike.
    // All fresh processes finish before the warm runs begin in this process.
    for (int i = 0; i < runs; ++i)
        for (int side = 0; side < 2; ++side) {
            const bench::FreshRun run
                = bench::runFresh(self, { "--phase", side == 0 ? "store" : "bare", base.string() });
            SidePhases p;
            long ownPeak = 0;
            // The child prints fill seconds, look-up seconds and peak KiB in this order; main's
            // --phase branch writes the line, and the two formats must change together.
            if (std::sscanf(run.output.c_str(), "%lf %lf %ld", &p.fill, &p.lookUp, &ownPeak) != 3) {
                std::fprintf(stderr, "bad phase output\n");
                return 1;
            }
            freshFill[side].push_back(p.fill);
            freshLookUp[side].push_back(p.lookUp);
            // The peak the child reports for itself is preferred; the one measured from outside is
            // used when that is zero or negative.
            peak[side].push_back(static_cast<double>(ownPeak > 0 ? ownPeak : run.peakKiB));
        }
    for (int i = 0; i < runs; ++i)
        for (int side = 0; side < 2; ++side) {
            // Warm refers to the process only: runSide still starts each run with an empty folder.
            const SidePhases p = runSide(side == 0, base);
            warmFill[side].push_back(p.fill);
            warmLookUp[side].push_back(p.lookUp);
        }
    using bench::median;
    std::printf("%d runs; processor time, medians         store     bare SQLite\n", runs);
    std::printf("fill, fresh process (ms)              %9.1f  %12.1f\n", median(freshFill[0]) * 1e3, median(freshFill[1]) * 1e3);
    std::printf("fill, warm (ms)                       %9.1f  %12.1f\n", median(warmFill[0]) * 1e3, median(warmFill[1]) * 1e3);
    std::printf("look-ups, fresh process (ms)          %9.1f  %12.1f\n", median(freshLookUp[0]) * 1e3, median(freshLookUp[1]) * 1e3);
    std::printf("look-ups, warm (ms)                   %9.1f  %12.1f\n", median(warmLookUp[0]) * 1e3, median(warmLookUp[1]) * 1e3);
    std::printf("peak of a fresh process (KiB)         %9.0f  %12.0f\n", median(peak[0]), median(peak[1]));
    // Store over bare, so 30 ms against 20 ms prints 1.50x. The target is only printed and does
    // not affect the exit status.
    const double freshRatio = median(freshLookUp[0]) / median(freshLookUp[1]);
    const double warmRatio = median(warmLookUp[0]) / median(warmLookUp[1]);
    std::printf("look-up ratio: fresh %.2fx, warm %.2fx (target at most 1.5); peak ratio %.2fx\n", freshRatio, warmRatio,
        median(peak[0]) / median(peak[1]));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Handled before Google Benchmark sees the arguments. Any side name other than "store" runs
    // the bare table.
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0) {
        const SidePhases p = runSide(std::strcmp(argv[2], "store") == 0, argv[3]);
        std::printf("%.6f %.6f %ld\n", p.fill, p.lookUp, bench::ownPeakKiB());
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        // Text that is not a number, zero and negative counts all become one run, so the medians
        // always have a value. A folder can be given only after a count.
        const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5;
        return compare("/proc/self/exe", runs, argc >= 4 ? std::filesystem::path(argv[3]) : benchBase());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
