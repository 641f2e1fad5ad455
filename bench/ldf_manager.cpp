// Opening LDF files of about 1.2, 2.5 and 5 MB as LIN databases through the manager, to set beside
// dbc_manager_bench's open of the 5 MB DBC file. The files come from bench/gen_ldf.py at scales
// 0.25, 0.5 and 1 (the same files as ldf_convert_bench).
//   ldf_manager_bench                 Google Benchmark (warm: every open after the first)
//   ldf_manager_bench --compare [N]   the first open of the 5 MB LDF and of the 5 MB DBC file, each in a
//                                     fresh process, alternately, N rounds (default 5): processor time
//                                     per megabyte, peak memory against the file size; then the same
//                                     warm (an open after a first one in the process), and the LDF's
//                                     conversion to DBC text alone, in memory and to a file, fresh and
//                                     warm, against the DBC open
//   ldf_manager_bench --phase KIND [warm]   one open, KIND one of ldf, dbc, text, textfile, parse,
//                                     scan, floor, floordbc, names, passes, textfill, filefill (text: the LDF
//                                     parsed and written as DBC text in memory; textfile: the same written to
//                                     a new DBC file, as the converter program does; parse: the LDF's parse
//                                     alone, the step every LDF open starts with; scan: the tokens of that
//                                     parse alone, each with its value, made and freed; floor: the LDF read
//                                     and its tokens only counted, floordbc the same over the DBC file;
//                                     names: the LDF's tokens as the scanner forms them, without values, each
//                                     name entered in the run's name table, the least any reader of these
//                                     tokens does; passes: the parse and every pass with a database writer
//                                     that keeps nothing, the open without the LIN objects; textfill: the
//                                     memory alone of the LDF's DBC text, one text of its size filled,
//                                     its peak the conversion's, made in a child process to learn the
//                                     size; filefill: a new file of that size saved as the converter
//                                     saves, nothing formatted) in this process,
//                                     the first or, with warm, the one after a first (for --compare)
//                                     with a FILE after it (and after warm): that LDF file instead of
//                                     the generated one (to time a file with sections left out)
//   ldf_manager_bench --phase none    a process that opens nothing (the peak of the program alone)
//   ldf_manager_bench --phase record ldf|dbc FILE   one open with its allocations traced (run with
//                                     LD_PRELOAD=libc_malloc_debug.so.0 and MALLOC_TRACE, as --compare
//                                     does): the sizes of the blocks still held once it is open go to
//                                     FILE in the order made; prints the blocks made, held, their bytes
//   ldf_manager_bench --phase allocldf|allocdbc [warm]   the floor of a build: the blocks recorded for
//                                     that open made again (each filled), nothing else (for --compare)
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "bench/ldf_discarding_writer.h"
#include "bench/ldf_text_sink.h"
#include "platform/files/atomic_save.h"
#include "zorov/core/heap.h"
#include "zorov/db/manager.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/ldf_scanner.h"
#include "zorov/ldf/internal/node_pool.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/write_interface.h"
#include "zorov/ldf/text_source.h"

#include "ldf_syntax_tokens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <mcheck.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void BM_OpenLdfThroughManager(benchmark::State& state)
{
    const std::string& path = bench::ldfFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
            state.SkipWithError("open failed");
        manager.CloseDatabase(false);
    }
    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
    state.counters["file_kb"] = static_cast<double>(fs::file_size(path)) / 1024;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_OpenLdfThroughManager)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Resident bytes of this process once the heap has handed its free pages back: what is in use.
std::size_t residentInUse()
{
    malloc_trim(0);
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The LDF parsed and written as DBC text into memory; false when either step fails.
bool convertToText(const std::string& path)
{
    if (zorov_ldf::ParseFile(path.c_str()) != 0)
        return false;
    bench::TextSink sink;
    return zorov_ldf::PrintDBToSink(&sink, "Korvid") == 0 && !sink.text().empty();
}

// The DBC file a conversion to a file writes, in the temporary folder.
std::string convertedFile()
{
    return (fs::temp_directory_path() / ("ldf_manager_bench_" + std::to_string(getpid()) + ".dbc")).string();
}

// The LDF converted to a new DBC file, as the converter program writes it (whole, through an atomic
// save); false when either step fails. The caller removes the file, outside the time.
bool convertToFile(const std::string& path)
{
    if (zorov_ldf::ParseFile(path.c_str()) != 0)
        return false;
    if (zorov_ldf::PrintDB(convertedFile().c_str(), "Korvid") != 0)
        return false;
    std::error_code error;
    const auto size = fs::file_size(convertedFile(), error);
    return !error && size > 0;
}

// The size of the LDF's DBC text, from a conversion in a child process, so that this one stays as
// it was; 0 when that conversion fails.
std::size_t dbcTextSize(const std::string& path)
{
    int ends[2];
    if (pipe(ends) != 0)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::size_t size = 0;
        if (zorov_ldf::ParseFile(path.c_str()) == 0) {
            bench::TextSink sink;
            if (zorov_ldf::PrintDBToSink(&sink, "Korvid") == 0)
                size = sink.text().size();
        }
        _exit(write(ends[1], &size, sizeof size) == static_cast<ssize_t>(sizeof size) ? 0 : 1);
    }
    close(ends[1]);
    std::size_t size = 0;
    if (child <= 0 || read(ends[0], &size, sizeof size) != static_cast<ssize_t>(sizeof size))
        size = 0;
    close(ends[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return size;
}

// The memory alone of a text of this size, filled and freed, nothing formatted: the least any
// writer that keeps the whole text in memory costs. False for no text.
bool fillText(std::size_t size)
{
    if (size == 0)
        return false;
    std::string whole(size, 'x');
    benchmark::DoNotOptimize(whole.data());
    return true;
}

// A new file of this size saved as the converter saves its text (1 MB blocks through an atomic save),
// nothing formatted: the least a conversion to a file costs beyond its passes. False when the save
// fails or for no text; the caller removes the file.
bool fillFile(std::size_t size)
{
    if (size == 0)
        return false;
    constexpr std::size_t kBlock = std::size_t { 1 } << 20;
    const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
    std::memset(block.get(), 'x', kBlock);
    try {
        platform::files::AtomicSave save(convertedFile());
        for (std::size_t done = 0; done < size; done += kBlock)
            save.write(block.get(), std::min(kBlock, size - done));
        save.commit();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The LDF parsed into its tree, and the run ended; false when the parse fails.
bool parseOnly(const std::string& path)
{
    const bool parsed = zorov_ldf::ParseFile(path.c_str()) == 0;
    zorov_ldf::cleanupRun();
    return parsed;
}

// Every token of the LDF read with its value (names entered, nodes made and freed at once), as the
// parse reads them; false when the file cannot be read.
bool scanOnly(const std::string& path)
{
    zorov_ldf::RunState& run = zorov_ldf::runState();
    zorov_ldf::cleanupRun();
    zorov_ldf::startNodeReuse();
    if (!run.source.loadFile(path))
        return false;
    zorov_ldf::LdfScanner scanner;
    scanner.restart(run.source.text());
    for (;;) {
        zorov_ldf::VGNode* value = nullptr;
        const int token = scanner.LDFScan(&value);
        delete value;
        if (token == 0)
            break;
    }
    run.source.clear();
    zorov_ldf::cleanupRun();
    return true;
}

// The file's tokens as the parse's scanner forms them, without values, and every name entered in the
// run's name table as a reader of the tokens must; returns the token count (0 when the file cannot be
// read).
std::size_t namesOnly(const std::string& path)
{
    zorov_ldf::RunState& run = zorov_ldf::runState();
    zorov_ldf::cleanupRun();
    if (!run.source.loadFile(path))
        return 0;
    zorov_ldf::LdfScanner scanner;
    scanner.restart(run.source.text());
    scanner.makeValues(false);
    std::size_t tokens = 0;
    for (int token; (token = scanner.nextToken()) != 0; ++tokens) {
        if (token == LDF_TOKEN_identifier)
            benchmark::DoNotOptimize(&run.names.enter(run.tokenText));
    }
    run.source.clear();
    zorov_ldf::cleanupRun();
    return tokens;
}

// The LDF parsed and every pass run with a database writer that keeps nothing: an open without the
// LIN objects; false when the parse or the passes fail.
bool passesOnly(const std::string& path)
{
    zorov_ldf::SetDatabaseWriterFactory(
        [](const zorov_ldf::WriterSetup&) { return std::make_unique<bench::DiscardingWriter>(); });
    const bool parsed = zorov_ldf::ParseFile(path.c_str()) == 0;
    const bool passed = parsed && zorov_ldf::PrintDB("Zurividid", "Korvid") == 0;
    zorov_ldf::SetDatabaseWriterFactory(nullptr);
    if (!parsed)
        zorov_ldf::cleanupRun();
    return passed;
}

// The least a scan of the text can cost: the file read as the parse reads it, and its tokens counted
// as the scanner forms them (words and numbers, quoted texts, punctuation; blanks, line ends and
// comments skipped), with nothing kept, no value made and no name entered. Returns the token count
// (0 when the file cannot be read).
std::size_t countTokensOnly(const std::string& path)
{
    zorov_ldf::TextSource source;
    if (!source.loadFile(path))
        return 0;
    enum : unsigned char { kBlank, kLine, kWord, kQuote, kSlash, kOther };
    static const std::array<unsigned char, 256> kinds = [] {
        std::array<unsigned char, 256> table {};
        for (int c = 0; c < 256; ++c) {
            const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                || c == '_' || c == '.' || c == '+' || c == '-';
            table[c] = c == '\n'                               ? kLine
                : word                                         ? kWord
                : c == '"'                                     ? kQuote
                : c == '/'                                     ? kSlash
                : c == ' ' || c == '\t' || c == '\r' || c < 32 ? kBlank
                                                               : kOther;
        }
        return table;
    }();
    const std::string_view text = source.text();
    const char* at = text.data();
    const char* const end = at + text.size();
    std::size_t tokens = 0;
    std::size_t lines = 0;
    while (at < end) {
        switch (kinds[static_cast<unsigned char>(*at)]) {
        case kBlank:
            ++at;
            break;
        case kLine:
            ++lines;
            ++at;
            break;
        case kWord:
            ++tokens;
            while (at < end && kinds[static_cast<unsigned char>(*at)] == kWord)
                ++at;
            break;
        case kQuote: {
            ++tokens;
            const void* close = std::memchr(at + 1, '"', static_cast<std::size_t>(end - at - 1));
            at = close ? static_cast<const char*>(close) + 1 : end;
            break;
        }
        case kSlash:
            if (at + 1 < end && at[1] == '/') {
                const void* feed = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
                at = feed ? static_cast<const char*>(feed) : end;
            } else if (at + 1 < end && at[1] == '*') {
                const std::string_view rest(at + 2, static_cast<std::size_t>(end - at - 2));
                const std::size_t close = rest.find("*/");
                at = close == std::string_view::npos ? end : at + 2 + close + 2;
            } else {
                ++tokens;
                ++at;
            }
            break;
        default:
            ++tokens;
            ++at;
            break;
        }
    }
    benchmark::DoNotOptimize(lines);
    return tokens;
}

std::string allocationFile(bool ldf)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp")
        + (ldf ? "/ldf_manager_bench_held_ldf.bin" : "/ldf_manager_bench_held_dbc.bin");
}

// One open of the file through the manager with its allocations traced by the C library (the process
// runs with its malloc debugging library preloaded and MALLOC_TRACE naming the trace); the sizes of the
// blocks still held once it is open are written to out in the order made, after the number of the
// library heap's blocks held. Prints the blocks made, held, their bytes, and the library heap's blocks.
int record(const std::string& path, const std::string& out)
{
    const char* tracePath = std::getenv("MALLOC_TRACE");
    if (!tracePath || !*tracePath)
        return 1;
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    const std::size_t pooled = sig_db_blocks_in_use();
    mtrace();
    const int opened = manager.OpenDatabase(path.c_str(), &name, 0);
    muntrace();
    const std::size_t pooledOpen = sig_db_blocks_in_use();
    if (opened != kSigbaseOk)
        return 1;
    // Lines "@ caller + 0xblock 0xsize", "@ caller - 0xblock", and for a reallocation "< 0xold" then
    // "> 0xnew 0xsize".
    std::FILE* trace = std::fopen(tracePath, "r");
    if (!trace)
        return 1;
    std::map<unsigned long long, std::pair<std::size_t, std::size_t>> live; // block -> order, size
    std::size_t made = 0;
    char line[512];
    while (std::fgets(line, sizeof line, trace)) {
        const char* at = std::strchr(line, ' ');
        if (line[0] != '@' || !at)
            continue;
        // The caller is one word, or a name with an offset in brackets.
        const char* op = std::strpbrk(at + 1, "]");
        op = op ? op + 1 : std::strchr(at + 1, ' ');
        if (!op)
            continue;
        while (*op == ' ')
            ++op;
        unsigned long long block = 0, size = 0;
        if ((*op == '+' || *op == '>') && std::sscanf(op + 1, " %llx %llx", &block, &size) == 2) {
            live[block] = { made++, static_cast<std::size_t>(size) };
        } else if ((*op == '-' || *op == '<') && std::sscanf(op + 1, " %llx", &block) == 1) {
            live.erase(block);
        }
    }
    std::fclose(trace);
    std::vector<std::pair<std::size_t, std::size_t>> held;
    held.reserve(live.size());
    for (const auto& [block, entry] : live)
        held.push_back(entry);
    std::sort(held.begin(), held.end());
    std::vector<std::uint32_t> sizes { static_cast<std::uint32_t>(
        pooledOpen > pooled ? pooledOpen - pooled : 0) };
    std::size_t bytes = 0;
    for (const auto& [order, size] : held) {
        sizes.push_back(static_cast<std::uint32_t>(size ? size : 1));
        bytes += size;
    }
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (!file)
        return 1;
    const bool written = std::fwrite(sizes.data(), sizeof sizes[0], sizes.size(), file) == sizes.size();
    if (std::fclose(file) != 0 || !written)
        return 1;
    std::printf("%zu %zu %zu %u\n", made, sizes.size() - 1, bytes, sizes[0]);
    return 0;
}

// The recorded sizes and room for their blocks, outside the heap, so that reading them disturbs it not.
constexpr std::size_t kMaxBlocks = std::size_t(1) << 22;
std::uint32_t gSizes[kMaxBlocks];
void* gBlocks[kMaxBlocks];

// The blocks of the record made again, each filled as a constructor would write it, and kept; the
// library heap's blocks (their sizes are not recorded) at 32 bytes each.
void makeBlocks(std::size_t count, std::size_t pooled)
{
    for (std::size_t i = 0; i < count; ++i) {
        void* block = std::malloc(gSizes[i + 1]);
        std::memset(block, 0, gSizes[i + 1]);
        gBlocks[i] = block;
    }
    for (std::size_t i = 0; i < pooled; ++i)
        gBlocks[count + i] = sig_db_malloc(32);
    benchmark::DoNotOptimize(gBlocks[0]);
}

// The floor of an open's build: the blocks it holds once open made in this process (with warm, after
// the same blocks were made and freed once). Prints the seconds, the size of the file opened and the blocks.
int allocationFloor(bool ldf, bool warm)
{
    const int fd = ::open(allocationFile(ldf).c_str(), O_RDONLY);
    if (fd < 0)
        return 1;
    std::size_t got = 0;
    for (ssize_t n; (n = ::read(fd, reinterpret_cast<char*>(gSizes) + got, sizeof gSizes - got)) > 0;)
        got += static_cast<std::size_t>(n);
    ::close(fd);
    if (got < sizeof gSizes[0] || got == sizeof gSizes)
        return 1;
    const std::size_t count = got / sizeof gSizes[0] - 1;
    const std::size_t pooled = gSizes[0];
    if (count + pooled > kMaxBlocks)
        return 1;
    std::memset(gBlocks, 0, (count + pooled) * sizeof gBlocks[0]);
    if (warm) {
        makeBlocks(count, pooled);
        for (std::size_t i = 0; i < count; ++i)
            std::free(gBlocks[i]);
        for (std::size_t i = 0; i < pooled; ++i)
            sig_db_mfree(gBlocks[count + i]);
    }
    const double t0 = bench::processCpuSeconds();
    makeBlocks(count, pooled);
    const double t1 = bench::processCpuSeconds();
    const std::string& path = ldf ? bench::ldfFile(4) : bench::standardDbcFile();
    std::printf(
        "%.6f %llu %zu\n", t1 - t0, static_cast<unsigned long long>(fs::file_size(path)), count + pooled);
    return 0;
}

// One open in this process (with warm, the one after a first open and close); prints the processor
// seconds of the open, the file's size and the memory the open left in use (the database with what it
// keeps of the file; for text, nothing is kept).
int phase(const std::string& kind, bool warm, const char* file)
{
    if (kind == "none") {
        std::printf("0 0 0\n");
        return 0;
    }
    const std::string path = file ? std::string(file)
        : kind == "dbc"           ? bench::standardDbcFile()
                                  : bench::ldfFile(4);
    if (path.empty())
        return 1;
    if (kind == "allocldf" || kind == "allocdbc")
        return allocationFloor(kind == "allocldf", warm);
    if (kind == "floor" || kind == "floordbc" || kind == "names") {
        const std::string& input = kind == "floordbc" ? bench::standardDbcFile() : path;
        std::size_t (*const count)(const std::string&) = kind == "names" ? namesOnly : countTokensOnly;
        if (warm && count(input) == 0)
            return 1;
        const double t0 = bench::processCpuSeconds();
        const std::size_t tokens = count(input);
        const double t1 = bench::processCpuSeconds();
        if (tokens == 0)
            return 1;
        std::printf(
            "%.6f %llu %zu\n", t1 - t0, static_cast<unsigned long long>(fs::file_size(input)), tokens);
        return 0;
    }
    // A step timed in this process, after an untimed one when warm; tidy, untimed, after each.
    const auto timed = [warm, &path](const auto& step, const auto& tidy) {
        if (warm) {
            const bool done = step();
            tidy();
            if (!done)
                return 1;
        }
        const double t0 = bench::processCpuSeconds();
        const bool done = step();
        const double t1 = bench::processCpuSeconds();
        tidy();
        if (!done)
            return 1;
        std::printf("%.6f %llu 0\n", t1 - t0, static_cast<unsigned long long>(fs::file_size(path)));
        return 0;
    };
    const auto nothing = [] {};
    // Each save makes a new file, as the first conversion to that name does.
    const auto removeFile = [] { std::remove(convertedFile().c_str()); };
    if (kind == "textfile")
        return timed([&path] { return convertToFile(path); }, removeFile);
    if (kind == "filefill") {
        const std::size_t size = dbcTextSize(path);
        return timed([size] { return fillFile(size); }, removeFile);
    }
    if (kind == "textfill") {
        const std::size_t size = dbcTextSize(path);
        return timed([size] { return fillText(size); }, nothing);
    }
    if (kind == "text" || kind == "parse" || kind == "scan" || kind == "passes") {
        bool (*const step)(const std::string&) = kind == "text" ? convertToText
            : kind == "parse"                                   ? parseOnly
            : kind == "passes"                                  ? passesOnly
                                                                : scanOnly;
        return timed([step, &path] { return step(path); }, nothing);
    }
    // Taken before the first open: the trim it makes hands the heap's free pages back, so after a
    // first open a warm one would find none of them.
    const std::size_t resident0 = residentInUse();
    if (warm) {
        SigbaseManager manager(static_cast<void*>(nullptr));
        const char* name = nullptr;
        if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
            return 1;
        manager.CloseDatabase(false);
    }
    const double t0 = bench::processCpuSeconds();
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    if (manager.OpenDatabase(path.c_str(), &name, 0) != kSigbaseOk)
        return 1;
    const double t1 = bench::processCpuSeconds();
    const std::size_t resident1 = residentInUse();
    const std::size_t held = resident1 > resident0 ? resident1 - resident0 : 0;
    std::printf("%.6f %llu %zu\n", t1 - t0, static_cast<unsigned long long>(fs::file_size(path)), held);
    return 0;
}

// Each kind of phase, fresh and warm, in fresh processes in turn: the rounds' ratios per byte against
// the DBC open of the same round and kind, and each side's peak; then the floor of any reader of the
// LDF's tokens: its names entered, and the LIN objects built as the open builds them (the open less
// the open without them).
void warmAndText(const char* self, int rounds, double ldfBytes, double dbcBytes)
{
    constexpr int kKinds = 14;
    const char* kinds[kKinds] = { "ldf", "dbc", "text", "parse", "scan", "floor", "floordbc", "allocldf",
        "allocdbc", "names", "passes", "textfill", "textfile", "filefill" };
    const double bytes[kKinds] = { ldfBytes, dbcBytes, ldfBytes, ldfBytes, ldfBytes, ldfBytes, dbcBytes,
        ldfBytes, dbcBytes, ldfBytes, ldfBytes, ldfBytes, ldfBytes, ldfBytes };
    // What each open holds once open, recorded in a process of its own with the allocations traced.
    std::string held[2];
    for (int side = 0; side < 2; ++side) {
        const std::string trace = allocationFile(side == 0) + ".trace";
        setenv("LD_PRELOAD", "libc_malloc_debug.so.0", 1);
        setenv("MALLOC_TRACE", trace.c_str(), 1);
        held[side] = bench::runFresh(
            self, { "--phase", "record", side == 0 ? "ldf" : "dbc", allocationFile(side == 0) })
                         .output;
        unsetenv("LD_PRELOAD");
        unsetenv("MALLOC_TRACE");
        std::remove(trace.c_str());
    }
    std::vector<double> times[kKinds][2];
    long peak[kKinds][2] = {};
    unsigned long long tokens[kKinds] = {};
    for (int r = 0; r < rounds; ++r)
        for (int w = 0; w < 2; ++w)
            for (int k = 0; k < kKinds; ++k) {
                std::vector<std::string> args { "--phase", kinds[k] };
                if (w)
                    args.push_back("warm");
                const bench::FreshRun run = bench::runFresh(self, args);
                double seconds = 0;
                unsigned long long size = 0;
                std::sscanf(run.output.c_str(), "%lf %llu %llu", &seconds, &size, &tokens[k]);
                times[k][w].push_back(seconds);
                peak[k][w] = std::max(peak[k][w], run.peakKiB);
            }
    std::printf("fresh and warm (the open after a first one in the process), %d rounds, load %.1f\n", rounds,
        bench::loadAverage());
    std::printf("%-4s %10s %10s %10s %10s %10s %10s\n", "", "fresh ms", "per MB", "peak MiB", "warm ms",
        "per MB", "peak MiB");
    for (int k = 0; k < kKinds; ++k) {
        const double mb = bytes[k] / 1e6;
        std::printf("%-4s %10.1f %10.2f %10.1f %10.1f %10.2f %10.1f\n", kinds[k],
            bench::median(times[k][0]) * 1e3, bench::median(times[k][0]) * 1e3 / mb, peak[k][0] / 1024.0,
            bench::median(times[k][1]) * 1e3, bench::median(times[k][1]) * 1e3 / mb, peak[k][1] / 1024.0);
    }
    for (int k : { 0, 2, 12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13 }) {
        std::vector<double> ratios[2];
        for (int w = 0; w < 2; ++w) {
            for (std::size_t r = 0; r < times[k][w].size(); ++r)
                ratios[w].push_back((times[k][w][r] / bytes[k]) / (times[1][w][r] / bytes[1]));
            std::sort(ratios[w].begin(), ratios[w].end());
        }
        std::printf("%s / dbc per byte, median of the rounds [min-max]: fresh %.2fx [%.2f-%.2f], warm %.2fx "
                    "[%.2f-%.2f]; peak %.2fx fresh, %.2fx warm\n",
            kinds[k], bench::median(ratios[0]), ratios[0].front(), ratios[0].back(), bench::median(ratios[1]),
            ratios[1].front(), ratios[1].back(),
            static_cast<double>(peak[k][0]) / static_cast<double>(peak[1][0]),
            static_cast<double>(peak[k][1]) / static_cast<double>(peak[1][1]));
    }
    {
        // names + (ldf - passes) per round: what no reader of these tokens gets below.
        std::vector<double> ratios[2];
        std::vector<double> lin[2];
        for (int w = 0; w < 2; ++w) {
            for (std::size_t r = 0; r < times[0][w].size(); ++r) {
                const double objects = std::max(0.0, times[0][w][r] - times[10][w][r]);
                lin[w].push_back(objects);
                ratios[w].push_back(((times[9][w][r] + objects) / ldfBytes) / (times[1][w][r] / dbcBytes));
            }
            std::sort(ratios[w].begin(), ratios[w].end());
        }
        std::printf(
            "LIN objects (ldf - passes): fresh %.1f ms, warm %.1f ms; floor of any reader (names + LIN "
            "objects) / dbc per byte: fresh %.2fx [%.2f-%.2f], warm %.2fx [%.2f-%.2f]\n",
            bench::median(lin[0]) * 1e3, bench::median(lin[1]) * 1e3, bench::median(ratios[0]),
            ratios[0].front(), ratios[0].back(), bench::median(ratios[1]), ratios[1].front(),
            ratios[1].back());
    }
    // passes + the text's memory, or its file, per round: the text with its lines formatted for free.
    for (const auto& [fill, what] : { std::pair { 11, "keeps the text whole in memory (passes + textfill)" },
             std::pair { 13, "saves the text to a file (passes + filefill)" } }) {
        std::vector<double> ratios[2];
        for (int w = 0; w < 2; ++w) {
            for (std::size_t r = 0; r < times[10][w].size(); ++r)
                ratios[w].push_back(
                    ((times[10][w][r] + times[fill][w][r]) / ldfBytes) / (times[1][w][r] / dbcBytes));
            std::sort(ratios[w].begin(), ratios[w].end());
        }
        std::printf(
            "floor of a writer that %s / dbc per byte: fresh %.2fx [%.2f-%.2f], warm %.2fx [%.2f-%.2f]\n",
            what, bench::median(ratios[0]), ratios[0].front(), ratios[0].back(), bench::median(ratios[1]),
            ratios[1].front(), ratios[1].back());
    }
    std::printf("tokens per MB (floor: counted, nothing kept): ldf %.0f, dbc %.0f (%.2fx)\n",
        tokens[5] / (bytes[5] / 1e6), tokens[6] / (bytes[6] / 1e6),
        (tokens[5] / bytes[5]) / (tokens[6] / bytes[6]));
    for (int side = 0; side < 2; ++side) {
        unsigned long long made = 0, kept = 0, keptBytes = 0, pooled = 0;
        std::sscanf(held[side].c_str(), "%llu %llu %llu %llu", &made, &kept, &keptBytes, &pooled);
        const double mb = (side == 0 ? ldfBytes : dbcBytes) / 1e6;
        std::printf(
            "%s open: %llu heap blocks made (%.0f per MB), %llu held once open (%.0f per MB, %.1f MiB), "
            "alloc%s makes those again; and %llu blocks of the library's own heap held (%.0f per MB)\n",
            side == 0 ? "ldf" : "dbc", made, made / mb, kept, kept / mb, keptBytes / 1048576.0,
            side == 0 ? "ldf" : "dbc", pooled, pooled / mb);
    }
}

int compare(const char* self, int rounds)
{
    bench::ldfFile(4);
    bench::standardDbcFile();
    const char* kinds[2] = { "ldf", "dbc" };
    std::vector<double> times[2], whole[2];
    long peak[2] = { 0, 0 };
    double bytes[2] = { 1, 1 };
    double held[2] = { 0, 0 };
    long empty = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", kinds[k] });
            double seconds = 0;
            unsigned long long size = 0;
            unsigned long long heap = 0;
            std::sscanf(run.output.c_str(), "%lf %llu %llu", &seconds, &size, &heap);
            times[k].push_back(seconds);
            whole[k].push_back(run.cpuSeconds);
            bytes[k] = static_cast<double>(size);
            held[k] = static_cast<double>(heap);
            peak[k] = std::max(peak[k], run.peakKiB);
        }
        empty = std::max(empty, bench::runFresh(self, { "--phase", "none" }).peakKiB);
    }
    std::printf("first open, processor time, median of %d fresh processes each, run alternately\n", rounds);
    std::printf("%-4s %8s %10s %10s %14s %10s %12s\n", "", "MB", "open ms", "ms per MB", "process ms",
        "peak MiB", "peak / file");
    double perMb[2];
    for (int k = 0; k < 2; ++k) {
        const double mb = bytes[k] / 1e6;
        perMb[k] = bench::median(times[k]) * 1e3 / mb;
        std::printf("%-4s %8.2f %10.1f %10.1f %14.1f %10.1f %12.2f\n", kinds[k], mb,
            bench::median(times[k]) * 1e3, perMb[k], bench::median(whole[k]) * 1e3, peak[k] / 1024.0,
            peak[k] * 1024.0 / bytes[k]);
    }
    std::printf(
        "peak above a process that opens nothing (%.1f MiB): ldf %.1f MiB = %.2fx the file, dbc %.1f MiB = "
        "%.2fx\n",
        empty / 1024.0, (peak[0] - empty) / 1024.0, (peak[0] - empty) * 1024.0 / bytes[0],
        (peak[1] - empty) / 1024.0, (peak[1] - empty) * 1024.0 / bytes[1]);
    std::printf(
        "memory held once open (the database and what it keeps): ldf %.1f MiB = %.2fx the file, dbc %.1f "
        "MiB = %.2fx\n",
        held[0] / 1048576.0, held[0] / bytes[0], held[1] / 1048576.0, held[1] / bytes[1]);
    std::vector<double> ratios;
    for (std::size_t r = 0; r < times[0].size(); ++r)
        ratios.push_back((times[0][r] / bytes[0]) / (times[1][r] / bytes[1]));
    std::printf("LDF / DBC time per byte: %.2fx (median of the rounds' ratios %.2fx)\n", perMb[0] / perMb[1],
        bench::median(ratios));
    warmAndText(self, rounds, bytes[0], bytes[1]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--phase") == 0 && std::strcmp(argv[2], "record") == 0)
        return record(
            std::strcmp(argv[3], "dbc") == 0 ? bench::standardDbcFile() : bench::ldfFile(4), argv[4]);
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        const bool warm = argc >= 4 && std::strcmp(argv[3], "warm") == 0;
        const int fileAt = warm ? 4 : 3;
        return phase(argv[2], warm, argc > fileAt ? argv[fileAt] : nullptr);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
