// Opening a native log and reading every channel's samples to doubles, streamed and in memory,
// beside two anchors over the same samples: a plain sequential read of the log file (the physical
// limit) and SQLite reading the raw samples stored as one blob per channel and 64 KiB block.
// The log (100 channels of 2-byte samples at 1000 Hz for 40 minutes, about 480 MB) is written once
// through the log file writer and kept with its SQLite copy under the temporary folder's qor_bench.
// Usage: stf_log_read_bench [--benchmark_...]    repeated runs in one warm process (Google Benchmark),
//                                                 with each phase's peak memory
//        stf_log_read_bench --compare [N] [--fragment] [--cache written|read|both]   every phase in a
//                                                 fresh process and warm (the second read in one
//                                                 process), N rounds (default 11), warm file cache;
//                                                 times, peak memory and the in-memory read against the
//                                                 streamed one round by round. With --fragment a child
//                                                 process holds most of the free memory in small pieces
//                                                 meanwhile (MemoryFragmenter). --cache: the log's pages
//                                                 as a fresh copy of the file leaves them in the file
//                                                 cache (written), as reading it back from the disk
//                                                 does (read), or each in turn (both, the default)
#include "bench/fresh_process.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/stf_data_source.h"
#include "trelliq/logdata/stf_file.h"
#include "setupvocab/vocabulary.h"
#include "vork/files/paths.h"

#include <benchmark/benchmark.h>

#if defined(STF_BENCH_SQLITE)
#include <sqlite3.h>
#endif

#include <fcntl.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <signal.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kChannels = 100;
constexpr std::int64_t kSamples = 1000LL * 60 * 40; // per channel: 1000 Hz for 40 minutes
constexpr std::size_t kChannelBytes = static_cast<std::size_t>(kSamples) * 2;
constexpr std::size_t kBlockBytes = 65536;
constexpr std::uint64_t kReadBlock = 65536; // samples per read of the data source

std::filesystem::path folder()
{
    return std::filesystem::temp_directory_path() / "qor_bench";
}

std::string logPath()
{
    return (folder() / "stf_100ch_1000hz_40min.stf").string();
}

std::string sqlitePath()
{
    return (folder() / "stf_100ch_1000hz_40min.sqlite").string();
}

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuNow()
{
    timespec t {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// The raw samples of a channel: a slow wave with a little per-channel noise.
std::vector<std::uint8_t> channelBytes(int channel)
{
    std::vector<std::uint8_t> bytes(kChannelBytes);
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(channel);
    for (std::int64_t i = 0; i < kSamples; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double wave = std::sin(double(i) * 0.0005 + channel) * 20000.0 + 32768.0;
        const auto v = static_cast<std::uint16_t>(wave + double((noise >> 16) & 0xFF));
        bytes[std::size_t(i) * 2] = static_cast<std::uint8_t>(v);
        bytes[std::size_t(i) * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    return bytes;
}

StoreItem* appendChild(StoreItem* parent, std::uint32_t tid)
{
    CBX_appendItems(parent, tid, 1);
    return CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
}

/// Writes the log through the log file writer unless it exists.
bool ensureLog()
{
    if (std::filesystem::exists(logPath()))
        return true;
    std::filesystem::create_directories(folder());
    zdm::stf::File file;
    file.createEmptyLog();
    file.runTime = static_cast<std::int32_t>(kSamples); // milliseconds
    file.rateUnit = { 1, 1000 };
    StoreItem* log = file.logItem;
    for (int c = 0; c < kChannels; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "Ch%03d", c);
        StoreItem* source = appendChild(log, TID_SOURCE);
        CBX_setUtf8(source, VID_NAME, name);
        const std::uint8_t type = 7; // unsigned 16-bit, little-endian
        CBX_setValue(source, VID_DATA_TYPE, &type, 1);
        StoreItem* table = appendChild(log, TID_QZ99RECTAB);
        CBX_setUtf8(table, VID_NAME, name);
        const std::int64_t period = 1; // one rate unit: 1 ms
        CBX_setValue(table, VID_RATE_64, &period, 8);
        StoreItem* output = appendChild(log, TID_OUTPUT);
        CBX_setUtf8(output, VID_NAME, name);
        CBX_createReference(output, 1, VID_NAME, source);
        StoreItem* data = appendChild(log, TID_DATA);
        CBX_setUtf8(data, VID_NAME, name);
        const std::vector<std::uint8_t> bytes = channelBytes(c);
        StoreDataDescriptor descriptor {};
        descriptor.flags = 8;
        descriptor.size = bytes.size();
        descriptor.data = bytes.data();
        if (CBX_insertData(data, &descriptor, 0) != 0)
            return false;
    }
    const std::string temporary = logPath() + ".part";
    if (!file.saveAs(vork::fromNativePath(temporary))) {
        std::fprintf(stderr, "writing the log failed: %s\n", file.lastError.utf8_str().data());
        return false;
    }
    std::filesystem::rename(temporary, logPath());
    return true;
}

#if defined(STF_BENCH_SQLITE)
bool ensureSqlite()
{
    if (std::filesystem::exists(sqlitePath()))
        return true;
    const std::string temporary = sqlitePath() + ".part";
    std::filesystem::remove(temporary);
    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.c_str(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db,
        "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
        "CREATE TABLE samples(channel INTEGER, block INTEGER, data BLOB, PRIMARY KEY(channel, block));"
        "BEGIN;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO samples VALUES(?, ?, ?)", -1, &insert, nullptr);
    for (int c = 0; c < kChannels; ++c) {
        const std::vector<std::uint8_t> bytes = channelBytes(c);
        for (std::size_t first = 0, block = 0; first < bytes.size(); first += kBlockBytes, ++block) {
            const std::size_t n = std::min(kBlockBytes, bytes.size() - first);
            sqlite3_bind_int(insert, 1, c);
            sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(block));
            sqlite3_bind_blob(insert, 3, bytes.data() + first, static_cast<int>(n), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::filesystem::rename(temporary, sqlitePath());
    return true;
}
#endif

/// What a phase read: samples converted and a checksum of their values.
struct Totals
{
    std::int64_t samples = 0;
    double sum = 0.0;
};

#if defined(__x86_64__)
// The conversion and the running sums of toDoubles in one pass, eight or sixteen samples a step.
// The samples are whole numbers and their sums stay far below 2^53, so any order of additions
// gives the same checksum. Each returns how many samples it took. Each asks for the bytes kAhead
// ahead of the step, so that samples read straight from memory (lent by the source) arrive in the
// cache before they are needed; for samples in a buffer that the cache holds already it costs next
// to nothing.
constexpr std::size_t kAhead = 16384;

__attribute__((target("avx2"))) std::size_t toDoublesAvx2(
    const std::uint8_t* raw, std::size_t count, double* values, double* sums)
{
    __m256d low = _mm256_loadu_pd(sums), high = _mm256_loadu_pd(sums + 4);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        _mm_prefetch(reinterpret_cast<const char*>(raw + i * 2 + kAhead), _MM_HINT_T0);
        const __m256i words = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + i * 2)));
        const __m256d first = _mm256_cvtepi32_pd(_mm256_castsi256_si128(words));
        const __m256d second = _mm256_cvtepi32_pd(_mm256_extracti128_si256(words, 1));
        _mm256_storeu_pd(values + i, first);
        _mm256_storeu_pd(values + i + 4, second);
        low = _mm256_add_pd(low, first);
        high = _mm256_add_pd(high, second);
    }
    _mm256_storeu_pd(sums, low);
    _mm256_storeu_pd(sums + 4, high);
    return i;
}

__attribute__((target("avx512f"))) std::size_t toDoublesAvx512(
    const std::uint8_t* raw, std::size_t count, double* values, double* sums)
{
    __m512d low = _mm512_loadu_pd(sums), high = _mm512_setzero_pd();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(raw + i * 2 + kAhead), _MM_HINT_T0);
        const __m512i words
            = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(raw + i * 2)));
        const __m512d first = _mm512_cvtepi32_pd(_mm512_castsi512_si256(words));
        const __m512d second = _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(words, 1));
        _mm512_storeu_pd(values + i, first);
        _mm512_storeu_pd(values + i + 8, second);
        low = _mm512_add_pd(low, first);
        high = _mm512_add_pd(high, second);
    }
    _mm512_storeu_pd(sums, _mm512_add_pd(low, high));
    return i;
}

using WideConversion = std::size_t (*)(const std::uint8_t*, std::size_t, double*, double*);

WideConversion pickWideConversion()
{
    if (__builtin_cpu_supports("avx512f"))
        return toDoublesAvx512;
    if (__builtin_cpu_supports("avx2"))
        return toDoublesAvx2;
    return nullptr;
}

const WideConversion kWideConversion = pickWideConversion();
#endif

/// Little-endian unsigned 16-bit samples to doubles, added to the totals (eight running sums, so
/// that the checksum does not wait on one chain of additions). The same code for every side; the
/// doubles are made a piece at a time into a buffer that stays in the first-level cache, as a
/// consumer that draws or computes block by block would use them.
void toDoubles(const std::uint8_t* raw, std::size_t count, std::vector<double>& out, Totals& totals)
{
    constexpr std::size_t kPiece = 4096; // a multiple of 8
    out.resize(std::min(count, kPiece));
    double* values = out.data();
    double sums[8] = {};
    for (std::size_t first = 0; first < count; first += kPiece) {
        const std::size_t n = std::min(kPiece, count - first);
        const std::uint8_t* bytes = raw + first * 2;
        std::size_t i = 0;
#if defined(__x86_64__)
        if (kWideConversion)
            i = kWideConversion(bytes, n, values, sums);
#endif
        const std::size_t summed = i;
        for (std::size_t j = i; j < n; ++j) {
            std::uint16_t v;
            std::memcpy(&v, bytes + j * 2, 2);
            values[j] = double(v);
        }
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; ++k)
                sums[k] += values[i + std::size_t(k)];
        for (i = std::max(i, summed); i < n; ++i)
            sums[0] += values[i];
    }
    for (double s : sums)
        totals.sum += s;
    totals.samples += static_cast<std::int64_t>(count);
}

/// The log file read in 1 MiB pieces; with toDoubles every 2 bytes also become a double, the same
/// work as the other sides without the store's layout.
Totals plainRead(bool toDouble)
{
    Totals totals;
    const int fd = ::open(logPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return totals;
    std::vector<std::uint8_t> buffer(1 << 20);
    std::vector<double> values;
    std::int64_t bytes = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
        bytes += n;
        if (toDouble)
            toDoubles(buffer.data(), static_cast<std::size_t>(n) / 2, values, totals);
    }
    ::close(fd);
    totals.samples = bytes / 2;
    return totals;
}

/// The whole log file read into one buffer of its size (the least that opening in memory costs).
Totals plainReadWhole()
{
    Totals totals;
    const int fd = ::open(logPath().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return totals;
    // Not zeroed first: the read is the first write.
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
    std::size_t done = 0;
    for (ssize_t n; done < size && (n = ::read(fd, buffer.get() + done, size - done)) > 0;)
        done += static_cast<std::size_t>(n);
    ::close(fd);
    totals.samples = static_cast<std::int64_t>(done / 2);
    return totals;
}

Totals stfRead(bool streamed)
{
    Totals totals;
    vork::RCPtr<zdm::LogDataSourceStf> source(new zdm::LogDataSourceStf);
    source->setStreamedMode(streamed);
    vork::String error;
    if (!source->open(vork::fromNativePath(logPath()), &error)) {
        std::fprintf(stderr, "open failed: %s\n", error.utf8_str().data());
        return totals;
    }
    zdm::LogDataSourceInfo info;
    source->getInfo(info);
    zdm::SampleBlock block;
    zdm::SampleFormat format;
    format.typeCode = 2;
    block.setFormat(format);
    // Each block's samples are used before the next read: a source may lend them.
    block.acceptsLentBytes = true;
    std::vector<double> values;
    for (std::uint64_t channel = 0; channel < info.channelDefinitions; ++channel) {
        std::uint64_t next = 0;
        for (;;) {
            block.startIndex = next;
            block.count = kReadBlock;
            const std::uint64_t got = source->readSamples(channel, block, next);
            if (got == 0)
                break;
            toDoubles(std::as_const(block.rawBytes).data(), static_cast<std::size_t>(got), values, totals);
        }
    }
    return totals;
}

#if defined(STF_BENCH_SQLITE)
Totals sqliteRead()
{
    Totals totals;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(sqlitePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return totals;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM samples ORDER BY channel, block", -1, &select, nullptr);
    std::vector<double> values;
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto* raw = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 0));
        const int bytes = sqlite3_column_bytes(select, 0);
        toDoubles(raw, static_cast<std::size_t>(bytes) / 2, values, totals);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return totals;
}
#endif

Totals runNamed(const std::string& phase)
{
    if (phase == "plain")
        return plainRead(false);
    if (phase == "plain+doubles")
        return plainRead(true);
    if (phase == "plain-whole")
        return plainReadWhole();
    if (phase == "streamed")
        return stfRead(true);
    if (phase == "memory")
        return stfRead(false);
#if defined(STF_BENCH_SQLITE)
    if (phase == "sqlite")
        return sqliteRead();
#endif
    return Totals();
}

/// One phase in this process: wall and processor seconds, samples, checksum and the peak. Warm: the
/// phase once untimed, then timed again.
int runPhase(const std::string& phase, bool warm)
{
    if (warm)
        runNamed(phase);
    const double t0 = now(), c0 = cpuNow();
    const Totals totals = runNamed(phase);
    const double t1 = now(), c1 = cpuNow();
    std::printf("%.6f %.6f %lld %.1f %ld\n", t1 - t0, c1 - c0, static_cast<long long>(totals.samples), totals.sum,
        bench::ownPeakKiB());
    return 0;
}

struct PhaseResult
{
    double seconds = 0;
    double cpuSeconds = 0;
    long long samples = 0;
    double sum = 0;
    long peakKiB = 0;
};

PhaseResult spawnPhase(const std::string& phase, bool warm)
{
    std::vector<std::string> args = { "--phase", phase };
    if (warm)
        args.push_back("warm");
    const bench::FreshRun run = bench::runFresh("/proc/self/exe", args);
    PhaseResult r;
    // The phase's own peak: the kernel's figure also holds this process's peak (the log written).
    std::sscanf(run.output.c_str(), "%lf %lf %lld %lf %ld", &r.seconds, &r.cpuSeconds, &r.samples, &r.sum, &r.peakKiB);
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// Free memory by block size: the kernel's counts of free blocks of 2 MiB and more (what a huge page
/// needs) and of all free pages, in MiB.
struct FreeMemory
{
    double hugeBlocksMiB = 0;
    double freeMiB = 0;
};

FreeMemory freeMemory()
{
    FreeMemory m;
    std::FILE* f = std::fopen("/proc/buddyinfo", "r");
    if (!f)
        return m;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        const char* p = std::strstr(line, "zone");
        if (!p)
            continue;
        p += 4;
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p; // the zone's name
        int order = 0;
        for (char* end = nullptr;; ++order) {
            const double count = std::strtod(p, &end);
            if (end == p)
                break;
            p = end;
            const double mib = count * double(4096ull << order) / 1048576.0;
            m.freeMiB += mib;
            if (order >= 9)
                m.hugeBlocksMiB += mib;
        }
    }
    std::fclose(f);
    return m;
}

/// A child process that leaves the free memory in small pieces for as long as it lives: it takes
/// most of the free memory page by page (each page a separate allocation of the kernel's), then gives
/// every other page back, keeping the pages between. No free block of 2 MiB remains where it took
/// its pages; a huge page must then wait for the kernel to move pages together.
class MemoryFragmenter
{
public:
    /// Takes nine tenths of the free memory, at most maxMiB.
    explicit MemoryFragmenter(double maxMiB)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(mHold) != 0)
            return;
        const double take = std::min(maxMiB, freeMemory().freeMiB * 0.9);
        mPid = ::fork();
        if (mPid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            ::close(mHold[1]);
            const std::size_t bytes = static_cast<std::size_t>(take) << 20;
            auto* p = static_cast<char*>(
                ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            if (p != MAP_FAILED) {
                ::madvise(p, bytes, MADV_NOHUGEPAGE);
                for (std::size_t at = 0; at < bytes; at += 4096)
                    p[at] = 1;
                for (std::size_t at = 0; at < bytes; at += 8192)
                    ::madvise(p + at, 4096, MADV_DONTNEED);
            }
            char done = 1;
            (void)::write(ready[1], &done, 1);
            // Holds the pages until the parent closes its end.
            (void)::read(mHold[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(mHold[0]);
        char done = 0;
        (void)::read(ready[0], &done, 1);
        ::close(ready[0]);
        mTakenMiB = take;
    }
    ~MemoryFragmenter()
    {
        if (mPid > 0) {
            ::close(mHold[1]);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    double takenMiB() const { return mTakenMiB; }

private:
    pid_t mPid = -1;
    int mHold[2] = { -1, -1 };
    double mTakenMiB = 0;
};

// How the log's pages sit in the file cache changes the in-memory side's cost: mapping a file costs
// per cache folio, and a file just written is held in folios of 4 to 64 KiB, while one read back from
// the disk comes in through read-ahead in folios of up to 2 MiB. The copy through read() costs about
// the same either way.

/// The log's pages as a fresh copy of the file leaves them in the file cache: the log copied beside
/// itself and renamed over itself. False when a step failed.
bool cacheAsWritten()
{
    const std::string temporary = logPath() + ".copy";
    const int in = ::open(logPath().c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    std::vector<std::uint8_t> buffer(1 << 20);
    for (ssize_t n; ok && (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        ok = ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
    if (in >= 0)
        ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    std::error_code error;
    if (ok)
        std::filesystem::rename(temporary, logPath(), error);
    return ok && !error;
}

/// The log's pages as reading the file back from the disk leaves them: written out, dropped from
/// the file cache, then read through once. False when a step failed.
bool cacheAsRead()
{
    const int fd = ::open(logPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    std::vector<std::uint8_t> buffer(1 << 20);
    for (ssize_t n; ok && (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
    }
    ::close(fd);
    return ok;
}

/// The share of the log's cached bytes held in folios of 64 KiB or more and of 2 MiB, from the
/// kernel's page flags; negative when the system does not show them (they need privileges).
struct FolioShares
{
    double from64KiB = -1;
    double of2MiB = -1;
};

FolioShares folioShares()
{
    FolioShares shares;
    const int fd = ::open(logPath().c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0) {
        if (fd >= 0)
            ::close(fd);
        return shares;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        return shares;
    const std::size_t pages = (size + 4095) / 4096;
    std::vector<std::uint64_t> entries(pages);
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    const int flags = ::open("/proc/kpageflags", O_RDONLY | O_CLOEXEC);
#if defined(MADV_POPULATE_READ)
    ::madvise(map, size, MADV_POPULATE_READ);
#endif
    const auto first = reinterpret_cast<std::uintptr_t>(map) / 4096;
    const bool mapped = pagemap >= 0 && flags >= 0
        && ::pread(pagemap, entries.data(), pages * 8, static_cast<off_t>(first * 8)) == ssize_t(pages * 8);
    // A folio is a head page with its tail pages after it.
    std::size_t folio = 0, present = 0, large = 0, huge = 0;
    auto close = [&] {
        present += folio;
        if (folio >= 16)
            large += folio;
        if (folio >= 512)
            huge += folio;
        folio = 0;
    };
    for (std::size_t i = 0; mapped && i < pages; ++i) {
        const std::uint64_t pfn = entries[i] & ((1ull << 55) - 1);
        std::uint64_t bits = 0;
        if (!(entries[i] >> 63) || pfn == 0
            || ::pread(flags, &bits, 8, static_cast<off_t>(pfn * 8)) != 8) {
            close();
            continue;
        }
        const bool tail = (bits >> 16) & 1;
        if (!tail)
            close();
        ++folio;
    }
    close();
    if (pagemap >= 0)
        ::close(pagemap);
    if (flags >= 0)
        ::close(flags);
    ::munmap(map, size);
    if (mapped && present > 0) {
        shares.from64KiB = double(large) / double(present);
        shares.of2MiB = double(huge) / double(present);
    }
    return shares;
}

/// Every phase fresh and warm, each round on one processor (the next one each round) in a rotated
/// order; with fragment, while a child process holds the free memory in small pieces.
int compare(int rounds, bool fragment)
{
    std::vector<std::string> phases = { "plain", "plain+doubles", "plain-whole", "streamed", "memory" };
#if defined(STF_BENCH_SQLITE)
    phases.push_back("sqlite");
#endif
    // One run of each phase first, so that every file is in the cache.
    for (const std::string& phase : phases)
        spawnPhase(phase, false);
    const FreeMemory before = freeMemory();
    std::unique_ptr<MemoryFragmenter> fragmenter;
    if (fragment)
        fragmenter = std::make_unique<MemoryFragmenter>(8192.0);
    const FreeMemory held = freeMemory();
    const double loadBefore = bench::loadAverage();
    const std::vector<int> cpus = bench::allowedProcessors();
    std::vector<std::vector<double>> times(phases.size()), cpu(phases.size()), warm(phases.size());
    std::vector<long> peaks(phases.size(), 0), warmPeaks(phases.size(), 0);
    std::vector<PhaseResult> last(phases.size());
    for (int r = 0; r < rounds; ++r) {
        if (!cpus.empty())
            bench::runOn({ cpus[static_cast<std::size_t>(r) % cpus.size()] });
        for (std::size_t k = 0; k < phases.size(); ++k) {
            // Rotate the order so that no phase always follows the same one.
            const std::size_t i = (k + std::size_t(r)) % phases.size();
            const PhaseResult p = spawnPhase(phases[i], false);
            times[i].push_back(p.seconds);
            cpu[i].push_back(p.cpuSeconds);
            peaks[i] = std::max(peaks[i], p.peakKiB);
            last[i] = p;
            const PhaseResult w = spawnPhase(phases[i], true);
            warm[i].push_back(w.cpuSeconds);
            warmPeaks[i] = std::max(warmPeaks[i], w.peakKiB);
        }
    }
    bench::runOn(cpus);
    const FreeMemory after = freeMemory();
    const double taken = fragmenter ? fragmenter->takenMiB() : 0.0;
    fragmenter.reset();
    std::printf(
        "open + read every sample to doubles, medians of %d rounds, each round on one processor (the next "
        "of %zu), warm file cache; fresh: one read in a new process, warm: the second read in one; load "
        "%.1f before, %.1f after\n",
        rounds, cpus.size(), loadBefore, bench::loadAverage());
    if (fragment)
        std::printf(
            "memory held in small pieces by a child process: %.0f MiB taken page by page, every other page "
            "given back; free memory in blocks of 2 MiB or more: %.0f of %.0f MiB free before, %.0f of "
            "%.0f MiB once held, %.0f of %.0f MiB at the end\n",
            taken, before.hugeBlocksMiB, before.freeMiB, held.hugeBlocksMiB, held.freeMiB,
            after.hugeBlocksMiB, after.freeMiB);
    std::printf("  %-13s %9s %9s %8s %8s %9s %8s %9s\n", "phase", "wall ms", "CPU ms", "x plain", "peak MiB",
        "warm CPU", "x plain", "peak MiB");
    const double plainCpu = median(cpu[0]), plainWarm = median(warm[0]);
    for (std::size_t i = 0; i < phases.size(); ++i)
        std::printf("  %-13s %9.1f %9.1f %8.2f %8.1f %9.1f %8.2f %9.1f  samples %lld  sum %.0f\n",
            phases[i].c_str(), median(times[i]) * 1e3, median(cpu[i]) * 1e3, median(cpu[i]) / plainCpu,
            peaks[i] / 1024.0, median(warm[i]) * 1e3, median(warm[i]) / plainWarm, warmPeaks[i] / 1024.0,
            last[i].samples, last[i].sum);
    // In memory against streamed in each round (the same processor): every round must stay close.
    const auto streamed = std::find(phases.begin(), phases.end(), "streamed") - phases.begin();
    const auto memory = std::find(phases.begin(), phases.end(), "memory") - phases.begin();
    for (int kind = 0; kind < 2; ++kind) {
        const auto& series = kind == 0 ? cpu : warm;
        std::printf("  memory / streamed, %s, CPU, by round:", kind == 0 ? "fresh" : "warm");
        double largest = 0;
        for (int r = 0; r < rounds; ++r) {
            const double ratio = series[memory][r] / series[streamed][r];
            largest = std::max(largest, ratio);
            std::printf(" %.2f", ratio);
        }
        std::printf("; largest %.2f\n", largest);
    }
    struct stat st {};
    if (::stat(logPath().c_str(), &st) == 0)
        std::printf("  log file %.1f MB\n", double(st.st_size) / 1e6);
    if (::stat(sqlitePath().c_str(), &st) == 0)
        std::printf("  SQLite file %.1f MB\n", double(st.st_size) / 1e6);
    return 0;
}

/// Starts a new peak of resident memory for this process (Linux: "5" to clear_refs); false when
/// the system does not offer it.
bool resetPeakMemory()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

void BM_Read(benchmark::State& state, const char* phase)
{
    const bool peakKnown = resetPeakMemory();
    Totals totals;
    for (auto _ : state)
        totals = runNamed(phase);
    state.counters["samples"] = static_cast<double>(totals.samples);
    // The peak of this phase's runs, on top of what the process held before.
    if (peakKnown)
        state.counters["peak_MiB"] = static_cast<double>(bench::ownPeakKiB()) / 1024.0;
}

BENCHMARK_CAPTURE(BM_Read, plain, "plain")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, plain_doubles, "plain+doubles")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, plain_whole, "plain-whole")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, streamed, "streamed")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, memory, "memory")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#if defined(STF_BENCH_SQLITE)
BENCHMARK_CAPTURE(BM_Read, sqlite, "sqlite")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--phase") == 0)
        return runPhase(argv[2], argc > 3 && std::strcmp(argv[3], "warm") == 0);
    if (!ensureLog())
        return 1;
#if defined(STF_BENCH_SQLITE)
    if (!ensureSqlite())
        return 1;
#endif
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        bool fragment = false;
        int rounds = 11;
        std::string cache = "both";
        for (int a = 2; a < argc; ++a) {
            if (std::strcmp(argv[a], "--fragment") == 0)
                fragment = true;
            else if (std::strcmp(argv[a], "--cache") == 0 && a + 1 < argc)
                cache = argv[++a];
            else
                rounds = std::max(1, std::atoi(argv[a]));
        }
        if (cache != "written" && cache != "read" && cache != "both") {
            std::fprintf(stderr, "--cache takes written, read or both\n");
            return 2;
        }
        for (const char* layout : { "written", "read" }) {
            if (cache != "both" && cache != layout)
                continue;
            const bool ready = std::strcmp(layout, "written") == 0 ? cacheAsWritten() : cacheAsRead();
            if (!ready) {
                std::fprintf(stderr, "could not put the log in the file cache as %s\n", layout);
                return 1;
            }
            const FolioShares shares = folioShares();
            std::printf("log in the file cache as %s", std::strcmp(layout, "written") == 0
                    ? "a fresh copy leaves it (written)"
                    : "reading it back from the disk leaves it (read)");
            if (shares.from64KiB >= 0)
                std::printf(": %.0f%% of its pages in folios of 64 KiB or more, %.0f%% in folios of 2 MiB\n",
                    shares.from64KiB * 100, shares.of2MiB * 100);
            else
                std::printf(" (folio sizes not shown to this user)\n");
            if (compare(rounds, fragment) != 0)
                return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
