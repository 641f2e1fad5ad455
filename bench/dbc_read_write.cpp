// Reading and writing a large DBC file with the record-level reader and writer, and the read of 1 to 16
// times the common file in fresh processes: processor time per MB (user + system of the read) and the
// process's peak memory, beside the same figures of another build's program.
// Usage: zorov_dbc_read_write_bench [--benchmark_...]   warm, repeated in one process (Google Benchmark)
//        zorov_dbc_read_write_bench --compare [N] [OTHER]   every size in N rounds of fresh processes
//            (default 11), fresh and warm; with OTHER (this benchmark built from another tree) both
//            programs in turn, each round on one processor
//        zorov_dbc_read_write_bench --phase read|warm|none|records SCALE   one read, a warm series,
//            nothing, or the bytes of the records read
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "zorov/core/dbc_writer.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Resident memory in bytes.
double residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

// False, with the reason on standard error, when the input cannot be made or read.
bool inputReadable(const std::string& path)
{
    if (path.empty()) {
        std::fprintf(stderr, "zorov_dbc_read_write_bench: the input file could not be generated\n");
        return false;
    }
    std::error_code error;
    [[maybe_unused]] const auto size = fs::file_size(path, error);
    if (!error) {
        std::ifstream probe(path, std::ios::binary);
        if (!probe)
            error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        std::fprintf(stderr, "zorov_dbc_read_write_bench: cannot read %s: %s\n", path.c_str(),
            error.message().c_str());
        return false;
    }
    return true;
}

// False, with the reader's error on standard error, when the DBC reader refuses the input.
bool inputReads(const std::string& path)
{
    if (!inputReadable(path))
        return false;
    zorov_test::Db db;
    const int code = db.read(path);
    if (code != 0) {
        std::fprintf(stderr, "zorov_dbc_read_write_bench: cannot read %s: %s\n", path.c_str(),
            zorov_test::lastError(code).c_str());
        return false;
    }
    return true;
}

// Set by a benchmark whose input fails, so that the run ends with a non-zero status.
bool gFailed = false;

void fail(benchmark::State& state, const char* what)
{
    gFailed = true;
    state.SkipWithError(what);
}

void BM_ReadDbc(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    const double fileSize = static_cast<double>(fs::file_size(path));
    // The first read in the process shows what the records take.
    static const double growth = [&] {
        const double before = residentBytes();
        zorov_test::Db db;
        db.read(path);
        return residentBytes() - before;
    }();
    for (auto _ : state) {
        zorov_test::Db db;
        if (db.read(path) != 0) {
            fail(state, "read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileSize));
    state.counters["memory_per_file_byte"] = growth / fileSize;
}
BENCHMARK(BM_ReadDbc)->Unit(benchmark::kMillisecond);

void BM_WriteDbc(benchmark::State& state)
{
    zorov_test::Db db;
    if (db.read(bench::standardDbcFile()) != 0)
        return fail(state, "read failed");
    const fs::path folder = fs::temp_directory_path() / "qor_dbc_read_write_bench";
    fs::create_directories(folder);
    const std::string out = (folder / "written.dbc").string();
    for (auto _ : state) {
        if (db.write(out) != 0) {
            fail(state, "write failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(out)));
}
BENCHMARK(BM_WriteDbc)->Unit(benchmark::kMillisecond);

void BM_WriteDbcText(benchmark::State& state)
{
    zorov_test::Db db;
    if (db.read(bench::standardDbcFile()) != 0)
        return fail(state, "read failed");
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = db.writeText();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_WriteDbcText)->Unit(benchmark::kMillisecond);

// A save after an edit (one signal's factor): the file as read with the signal's line written anew,
// read back before it is saved.
void BM_WriteDbcEdit(benchmark::State& state)
{
    const std::string& path = bench::standardDbcFile();
    zorov_test::Db db;
    if (db.read(path) != 0 || !db.messages || !db.messages->signals)
        return fail(state, "read failed");
    db.messages->signals->factor *= 2;
    DbcTextPrint sourcePrint;
    if (!sig_db_source_print(path.c_str(), sourcePrint))
        return fail(state, "read failed");
    const DbcTextPrint listsPrint = sig_db_write_print(db.nodes, db.messages, db.envVars, db.timings, db.defs,
        db.dbValues, db.categories, db.filter.categories, db.filter.nodes, db.filter.value, db.comment,
        db.userData, db.types, db.tables, 1, db.readLineEnds, &db.notes);
    const fs::path folder = fs::temp_directory_path() / "qor_dbc_read_write_bench";
    fs::create_directories(folder);
    const std::string out = (folder / "edited.dbc").string();
    for (auto _ : state) {
        DbcReadNotes notes = db.notes;
        if (sig_db_write_edit(path.c_str(), sourcePrint, out.c_str(), db.nodes, db.messages, db.envVars,
                db.timings, db.defs, db.dbValues, db.categories, db.filter.categories, db.filter.nodes,
                db.filter.value, db.comment, db.userData, db.types, db.tables, 1, db.readLineEnds, listsPrint,
                &notes)
            != 0)
            return fail(state, "edit save failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_WriteDbcEdit)->Unit(benchmark::kMillisecond);

// The fingerprint a save compares with the one taken at the read: the writer without the text.
void BM_WriteDbcPrint(benchmark::State& state)
{
    zorov_test::Db db;
    if (db.read(bench::standardDbcFile()) != 0)
        return fail(state, "read failed");
    for (auto _ : state) {
        DbcTextPrint print = sig_db_write_print(db.nodes, db.messages, db.envVars, db.timings, db.defs,
            db.dbValues, db.categories, db.filter.categories, db.filter.nodes, db.filter.value, db.comment,
            db.userData, db.types, db.tables, 1, DbcLineEnds::Lf);
        benchmark::DoNotOptimize(print);
    }
    state.SetBytesProcessed(
        state.iterations() * static_cast<std::int64_t>(fs::file_size(bench::standardDbcFile())));
}
BENCHMARK(BM_WriteDbcPrint)->Unit(benchmark::kMillisecond);

// The generated file of 4000 * scale messages with 16 signals each (scale 1: the common file).
std::string scaledDbcFile(int scale)
{
    if (scale == 1)
        return bench::standardDbcFile();
    const std::string messages = std::to_string(4000 * scale);
    return bench::generatedFile(fs::temp_directory_path() / "qor_bench" / ("gen_dbc_" + messages + "_16.dbc"),
        std::string(QOR_SHARED_DIR) + "/bench/gen_dbc.py", messages + " 16");
}

constexpr int kWarmReads = 5;

// Heap bytes of a text: its bytes and terminator in 8-byte steps.
double textBytes(const char* text)
{
    return text ? static_cast<double>((std::strlen(text) + 8) / 8 * 8) : 0.0;
}

double attrBytes(const attr* a)
{
    double bytes = 0;
    for (; a; a = a->next)
        bytes += sizeof(attr);
    return bytes;
}

/// The bytes of the records of the database's main lists, names and texts: the least memory the
/// read can leave behind.
double recordBytes(const zorov_test::Db& db)
{
    double bytes = 0;
    for (const symblk* n = db.nodes; n; n = n->next)
        bytes += sizeof(symblk) + textBytes(n->name) + textBytes(n->comment) + attrBytes(n->attrs);
    for (const msgblk* m = db.messages; m; m = m->next) {
        bytes += sizeof(msgblk) + textBytes(m->name) + textBytes(m->comment) + attrBytes(m->attrs);
        for (const rxblk* t = m->transmitters; t; t = t->next)
            bytes += sizeof(rxblk);
        for (const sigblk* s = m->signals; s; s = s->next) {
            bytes += sizeof(sigblk) + textBytes(s->name) + textBytes(s->comment) + attrBytes(s->attrs);
            for (const rxblk* r = s->receivers; r; r = r->next)
                bytes += sizeof(rxblk);
            for (const val* v = s->value_list; v; v = v->next)
                bytes += sizeof(val) + textBytes(v->text);
        }
    }
    return bytes;
}

/// read: one read in this fresh process; warm: a read, then kWarmReads more, their median; none:
/// nothing. Prints "seconds peakKiB": processor seconds of the read(s) and the process's peak.
/// records: prints the bytes of the records read instead of the seconds.
int phase(const std::string& kind, int scale)
{
    const std::string path = scaledDbcFile(scale);
    if (!inputReadable(path))
        return 1;
    double seconds = 0;
    if (kind == "none") {
        // The peak of the program alone.
    } else if (kind == "records") {
        zorov_test::Db db;
        if (db.read(path) != 0)
            return 1;
        seconds = recordBytes(db);
    } else if (kind == "read") {
        zorov_test::Db db;
        const double t0 = bench::processCpuSeconds();
        if (db.read(path) != 0)
            return 1;
        seconds = bench::processCpuSeconds() - t0;
    } else if (kind == "warm") {
        std::vector<double> times;
        for (int k = 0; k <= kWarmReads; ++k) {
            zorov_test::Db db;
            const double t0 = bench::processCpuSeconds();
            if (db.read(path) != 0)
                return 1;
            if (k > 0)
                times.push_back(bench::processCpuSeconds() - t0);
        }
        seconds = bench::median(times);
    } else {
        return 2;
    }
    std::printf("%.6f %ld\n", seconds, bench::ownPeakKiB());
    return 0;
}

struct Side
{
    const char* program;
    std::vector<double> seconds[5][2]; ///< per scale: fresh read, warm
    long peakKiB[5][2] = {};
};

constexpr int kScales[5] = { 1, 2, 4, 8, 16 };

/// Every round runs every scale and kind on both sides, on one processor (the next one each round),
/// the sides' order swapped every round.
int compare(std::vector<Side>& sides, int rounds)
{
    const char* kinds[2] = { "read", "warm" };
    double mb[5];
    for (int i = 0; i < 5; ++i) {
        const std::string path = scaledDbcFile(kScales[i]);
        if (!inputReads(path))
            return 1;
        mb[i] = static_cast<double>(fs::file_size(path)) / 1e6;
    }
    const double loadBefore = bench::loadAverage();
    const std::vector<int> cpus = bench::allowedProcessors();
    for (int r = 0; r < rounds; ++r) {
        if (!cpus.empty())
            bench::runOn({ cpus[static_cast<std::size_t>(r) % cpus.size()] });
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 2; ++k)
                for (std::size_t n = 0; n < sides.size(); ++n) {
                    Side& side = sides[r % 2 ? sides.size() - 1 - n : n];
                    const bench::FreshRun run
                        = bench::runFresh(side.program, { "--phase", kinds[k], std::to_string(kScales[i]) });
                    double t = 0;
                    long peak = 0;
                    if (std::sscanf(run.output.c_str(), "%lf %ld", &t, &peak) != 2)
                        return 1;
                    side.seconds[i][k].push_back(t);
                    side.peakKiB[i][k] = std::max(side.peakKiB[i][k], peak);
                }
    }
    bench::runOn(cpus);
    std::printf(
        "DBC read of 1 to 16 times the common file (4000 messages of 16 signals): processor time (user + "
        "system) of the read; fresh: one read in a new process, warm: median of %d reads after a first one "
        "in one process; medians of %d rounds, each round on one processor (the next of %zu) with the sides "
        "in turn; load %.1f before, %.1f after\n",
        kWarmReads, rounds, cpus.size(), loadBefore, bench::loadAverage());
    std::printf("%-5s %-5s %7s %9s %8s %9s %8s %8s %9s\n", "side", "scale", "MB", "fresh ms", "ms/MB",
        "peak MiB", "warm ms", "ms/MB", "peak MiB");
    for (int i = 0; i < 5; ++i)
        for (std::size_t s = 0; s < sides.size(); ++s) {
            const double fresh = bench::median(sides[s].seconds[i][0]) * 1e3;
            const double warm = bench::median(sides[s].seconds[i][1]) * 1e3;
            std::printf("%-5s %-5d %7.1f %9.1f %8.2f %9.1f %8.1f %8.2f %9.1f\n", s == 0 ? "this" : "other",
                kScales[i], mb[i], fresh, fresh / mb[i], sides[s].peakKiB[i][0] / 1024.0, warm, warm / mb[i],
                sides[s].peakKiB[i][1] / 1024.0);
        }
    // Processor time per MB against the 1x file's in the same round (and so on the same processor).
    for (std::size_t s = 0; s < sides.size(); ++s) {
        std::printf("%-5s fresh ms/MB against 1x, median of the rounds:", s == 0 ? "this" : "other");
        double low = 1, high = 1;
        for (int i = 1; i < 5; ++i) {
            std::vector<double> ratios;
            for (std::size_t r = 0; r < sides[s].seconds[i][0].size(); ++r)
                ratios.push_back((sides[s].seconds[i][0][r] / mb[i]) / (sides[s].seconds[0][0][r] / mb[0]));
            const double m = bench::median(ratios);
            low = std::min(low, m);
            high = std::max(high, m);
            std::printf(" %dx %.2f", kScales[i], m);
        }
        std::printf("; the largest %.1f %% above the smallest\n", (high / low - 1.0) * 100.0);
    }
    if (sides.size() == 2) {
        for (int i = 0; i < 5; ++i) {
            std::vector<double> ratios[2];
            for (int k = 0; k < 2; ++k)
                for (std::size_t r = 0; r < sides[0].seconds[i][k].size(); ++r)
                    ratios[k].push_back(sides[0].seconds[i][k][r] / sides[1].seconds[i][k][r]);
            std::printf("scale %-2d this / other, median of the rounds' ratios: fresh %.2f, warm %.2f\n",
                kScales[i], bench::median(ratios[0]), bench::median(ratios[1]));
        }
        const auto& a = sides[0].seconds[0][0];
        const auto& b = sides[1].seconds[0][0];
        std::printf("1x fresh: this %.1f ms (%.1f to %.1f), other %.1f ms (%.1f to %.1f): %.1f %% less\n",
            bench::median(a) * 1e3, *std::min_element(a.begin(), a.end()) * 1e3,
            *std::max_element(a.begin(), a.end()) * 1e3, bench::median(b) * 1e3,
            *std::min_element(b.begin(), b.end()) * 1e3, *std::max_element(b.begin(), b.end()) * 1e3,
            (1.0 - bench::median(a) / bench::median(b)) * 100.0);
    }
    // What bounds the peak: the program alone and the records the read leaves.
    for (std::size_t s = 0; s < sides.size(); ++s) {
        const bench::FreshRun none = bench::runFresh(sides[s].program, { "--phase", "none", "1" });
        const bench::FreshRun records = bench::runFresh(sides[s].program, { "--phase", "records", "1" });
        double bytes = 0;
        long alone = 0;
        std::sscanf(records.output.c_str(), "%lf", &bytes);
        std::sscanf(none.output.c_str(), "%*f %ld", &alone);
        std::printf(
            "%-5s 1x peak %.1f MiB: the program alone %.1f MiB, the records' own bytes %.1f MiB, the rest "
            "%.1f MiB\n",
            s == 0 ? "this" : "other", sides[s].peakKiB[0][0] / 1024.0, alone / 1024.0, bytes / 1048576.0,
            (sides[s].peakKiB[0][0] - alone) / 1024.0 - bytes / 1048576.0);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--phase") == 0)
        return phase(argv[2], std::max(1, std::atoi(argv[3])));
    if (!inputReads(bench::standardDbcFile()))
        return 1;
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0) {
        std::vector<Side> sides { { "/proc/self/exe" } };
        if (argc >= 4)
            sides.push_back({ argv[3] });
        return compare(sides, argc >= 3 ? std::max(1, std::atoi(argv[2])) : 11);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFailed ? 1 : 0;
}
