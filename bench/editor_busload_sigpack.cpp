// The timing analysis and the signal packer against the editor's open of the same DBC file.
//
//   editor_busload_bench              Google Benchmark, warm (SimulateSmall: the simulation alone)
//   editor_busload_bench --compare N  in N fresh processes and N warm runs per side: median processor
//                                     time (one clock) and peak memory
//   editor_busload_bench --checksum   hashes of the estimation's full simulation result (every record,
//                                     station time, counter and list) and of what the estimation reports
//
// Estimation: the network of gen_dbc.py OUT 500 at 10 Mbit/s (the cycle times of the file would
// overload slower buses), worst case and evaluation, against opening that file. Packing: the 64,000
// signals of the standard file as packing signals (sender, receivers, period of their message),
// packed by transmission group, against opening that file.
#include "bench/editor_open.h"
#include "bench/fresh_process.h"
#include "bench/generated_input.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/busload/busload_computation.h"
#include "editor/bussim/bus_sim.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/sigmap/sig_pack.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace {

const std::string& smallDbcFile()
{
    // The path is made on the first call and kept, so later calls in this process only return it.
    static const std::string path
        = bench::generatedFile(std::filesystem::temp_directory_path() / "qor_bench" / "gen_dbc_500_16.dbc",
            std::string(QOR_SHARED_DIR) + "/bench/gen_dbc.py", "500");
    return path;
}

/// The file's cycle times are GenMsgCycleTime values, which the editor reads from the message rows
/// unless its profile asks for attributes: copied into the rows before anything is measured.
void TakeCycleTimesFromAttributes(editor::VSgbDatabase& database)
{
    // Without such an attribute definition the pointer is null, and every message row gets a cycle
    // time of 0.
    editor::VAttrDefAd* cycle = database.FindAttrDefsByName(8, "GenMsgCycleTime");
    // Has to run before Prepare or PackingSignals, because both work from the cycle times in the
    // rows.
    for (editor::VMessageAd* message : database.GetMessageList())
        message->GetRow().cycletime.Set(
            cycle ? static_cast<int>(editor::AttributeNumberOf(*message, *cycle)) : 0, editor::DBSTATUS_S_OK);
}

/// Worst-case preparation and the simulation; the number of results, 0 when the run fails.
std::size_t Estimate(editor::VSgbDatabase& database)
{
    // Takes the first network of the list, so the database must have at least one.
    editor::VNetworkAd* network = *database.GetNetworkList().begin();
    editor::VBusloadComputation computation(network, nullptr);
    editor::VBusloadOptions options;
    options.mBaudRate = 10000000;
    std::string status;
    std::vector<editor::VBusloadMessageResult> results;
    editor::VBusloadSimInput input;
    // Prepare fills results and input, which Evaluate then works on, so the order is fixed. A
    // non-zero code means failure: the status text goes to standard error and the caller sees 0
    // results.
    if (computation.Prepare(database, options, true, status, results, input, nullptr) != 0) {
        std::fprintf(stderr, "%s", status.c_str());
        return 0;
    }
    computation.Evaluate(options, status, results, input);
    return results.size();
}

/// FNV-1a over numbers, each as its 64-bit value.
class BenchHash
{
public:
    void Add(std::uint64_t value)
    {
        // Feeds the lowest byte first by shifting, so the hash does not depend on the machine's
        // byte order: 0x0102 goes in as 02, 01 and six zero bytes.
        for (int i = 0; i < 8; ++i) {
            mHash ^= (value >> (8 * i)) & 0xFF;
            mHash *= 0x100000001B3ull;
        }
    }
    void Add(double value)
    {
        std::uint64_t bits = 0;
        // Hashes the exact bit pattern without rounding, so a difference in the last bit changes
        // the result, and 0.0 and -0.0 count as different.
        std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(const std::string& text)
    {
        // The length goes in first, so that "ab" followed by "c" does not feed the same numbers as
        // "a" followed by "bc".
        Add(static_cast<std::uint64_t>(text.size()));
        // The step through unsigned char keeps a byte such as 0xE4 at 228; where char is signed it
        // would otherwise be widened as a negative number.
        for (char c : text)
            Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
    }
    std::uint64_t Value() const { return mHash; }

private:
    // The 64-bit FNV start value, which is also what Value() returns when nothing was added.
    std::uint64_t mHash = 0xCBF29CE484222325ull;
};

// The hash depends on the order of the values as well as on the values. Moving, adding or leaving
// out a field here changes the printed number even when the simulation is the same, so hashes
// compare only between programs that share this sequence.
std::uint64_t SimulationHash(const editor::BusSimResult& r)
{
    BenchHash h;
    // The braces accept only conversions that cannot lose bits, so a field changed to a signed or
    // floating type stops compiling here instead of being hashed differently.
    for (std::uint64_t v : { std::uint64_t { r.instanceCount }, std::uint64_t { r.messageCount },
             std::uint64_t { r.nodeCount }, std::uint64_t { r.endTime } })
        h.Add(v);
    // Every instance of every message in the order k x M + m, those without a record as untouched.
    for (std::uint32_t k = 0; k < r.instanceCount; ++k)
        for (std::uint32_t m = 0; m < r.messageCount; ++m) {
            const editor::BusSimInstance& i = r.Instance(k, m);
            for (std::uint64_t v : { std::uint64_t { i.release }, std::uint64_t { i.bufferRequest },
                     std::uint64_t { i.bufferEntry }, std::uint64_t { i.transmissionEnd },
                     std::uint64_t { i.blockingStart }, std::uint64_t { i.blockingEnd },
                     std::uint64_t { i.blocked } })
                h.Add(v);
        }
    // Each list is preceded by its size, so a value moving from the end of one list to the start
    // of the next changes the hash.
    for (const std::vector<std::uint32_t>* times : { &r.receptionTimes, &r.processingEnds }) {
        h.Add(static_cast<std::uint64_t>(times->size()));
        for (std::uint32_t t : *times)
            h.Add(std::uint64_t { t });
    }
    for (const std::vector<editor::BusSimCounter>* counters : { &r.preparation, &r.transmission, &r.reception })
        for (const editor::BusSimCounter& c : *counters) {
            // Goes through a signed 64-bit value first, so a negative number keeps its sign when
            // widened: -1 is hashed as 64 one bits.
            h.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(c.next)));
            h.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(c.last)));
        }
    h.Add(static_cast<std::uint64_t>(r.busyTimeline.size()));
    for (std::uint32_t t : r.busyTimeline)
        h.Add(std::uint64_t { t });
    h.Add(static_cast<std::uint64_t>(r.lostFrames.size()));
    // Lost frames are hashed in list order, so the same frames reported in another order give
    // another hash.
    for (const editor::BusSimLostFrame& f : r.lostFrames)
        for (std::int64_t v : { std::int64_t { f.time }, std::int64_t { f.node }, std::int64_t { f.message },
                 std::int64_t { f.instance } })
            h.Add(static_cast<std::uint64_t>(v));
    h.Add(static_cast<std::uint64_t>(r.lateFrames.size()));
    for (const editor::BusSimLateFrame& f : r.lateFrames)
        for (std::int64_t v : { std::int64_t { f.time }, std::int64_t { f.limit }, std::int64_t { f.node },
                 std::int64_t { f.message }, std::int64_t { f.instance } })
            h.Add(static_cast<std::uint64_t>(v));
    return h.Value();
}

// Turns a chart into the text its WriteTo produces, so the hash covers what the chart writes out
// and not its inner state.
std::string ChartText(editor::VHistogramChart& chart)
{
    std::ostringstream out;
    chart.WriteTo(out);
    return out.str();
}

/// The small file's network at 10 Mbit/s, prepared for its simulation as the estimation prepares it.
struct PreparedSmall
{
    // Declared before the computation, which is built on one of its networks, so that the
    // computation is destroyed first.
    std::unique_ptr<editor::VSgbDatabase> database;
    std::unique_ptr<editor::VBusloadComputation> computation;
    editor::VBusloadOptions options;
    // Prepare fills these results and the input below; Checksum hands both on to Evaluate, while
    // BM_SimulateSmall needs only the input.
    std::vector<editor::VBusloadMessageResult> results;
    editor::VBusloadSimInput input;
    /// Empty when prepared.
    std::string failure;
};

// Returns an object even on failure and gives the reason in its failure text. After a failed open
// the database and the computation are null, so callers must look at the text before using either.
std::unique_ptr<PreparedSmall> prepareSmall()
{
    auto prepared = std::make_unique<PreparedSmall>();
    prepared->database = bench::openEditorDatabase(smallDbcFile());
    if (!prepared->database) {
        prepared->failure = "open failed";
        return prepared;
    }
    // Comes before Prepare, which would otherwise work from rows that lack the file's cycle times.
    TakeCycleTimesFromAttributes(*prepared->database);
    editor::VNetworkAd* network = *prepared->database->GetNetworkList().begin();
    prepared->computation = std::make_unique<editor::VBusloadComputation>(network, nullptr);
    prepared->options.mBaudRate = 10000000;
    std::string status;
    if (prepared->computation->Prepare(*prepared->database, prepared->options, true, status, prepared->results,
            prepared->input, nullptr)
        != 0)
        prepared->failure = "preparation failed";
    return prepared;
}

/// Both hashes of the estimation of the small file, printed.
int Checksum()
{
    const std::unique_ptr<PreparedSmall> prepared = prepareSmall();
    if (!prepared || !prepared->failure.empty())
        return 1;
    editor::VBusloadComputation& computation = *prepared->computation;
    const editor::VBusloadOptions& options = prepared->options;
    std::vector<editor::VBusloadMessageResult>& results = prepared->results;
    editor::VBusloadSimInput& input = prepared->input;
    {
        // The kernel is run directly here because its full result is needed for the first hash;
        // Evaluate runs afterwards for the second. The inner block frees the message set and this
        // result before that.
        editor::BusSimMessageSet set;
        editor::BusloadKernelInput(input, set);
        editor::BusSimResult sim;
        // A negative buffer size is raised to 0 before it becomes unsigned; -1 would otherwise
        // turn into 4294967295.
        sim.receiveBufferCapacity = static_cast<std::uint32_t>(std::max(options.mReceiverBuffer, 0));
        editor::BusSimRun(set, sim);
        std::printf("simulation %016llx\n", static_cast<unsigned long long>(SimulationHash(sim)));
    }
    std::string evaluated;
    computation.Evaluate(options, evaluated, results, input);
    BenchHash h;
    // Without the first line, the elapsed time.
    h.Add(evaluated.substr(evaluated.find('\n') + 1));
    h.Add(computation.mBusload);
    h.Add(computation.mConsideredPeriod);
    for (editor::VHistogramChart* chart : { &computation.mIdlePhases, &computation.mBusyPhases,
             &computation.mRelativeLatencies, &computation.mPriorityInversions })
        h.Add(ChartText(*chart));
    for (editor::VBusloadMessageResult& result : results) {
        // The number of sendings goes in before their times, so the border between one message's
        // sendings and the values after them counts too.
        h.Add(static_cast<std::uint64_t>(result.mSendings.size()));
        for (const editor::VBusloadSending& sending : result.mSendings)
            for (double v : { sending.queued, sending.ready, sending.start, sending.end })
                h.Add(v);
        for (double v : result.mPriorityInversionStarts)
            h.Add(v);
        for (editor::VHistogramChart* chart :
            { &result.mLatencyChart, &result.mTxDelayChart, &result.mPriorityInversionChart })
            h.Add(ChartText(*chart));
    }
    std::printf("estimation %016llx (%zu results)\n", static_cast<unsigned long long>(h.Value()), results.size());
    return 0;
}

/// Every mapped signal as a packing signal of its message's transmitter and receivers.
editor::VSigPackSignalList PackingSignals(editor::VSgbDatabase& database)
{
    // Numbers the nodes in the order in which they are first met, as senders or receivers, so the
    // numbers depend on the order of the signal list.
    std::map<const editor::VNodeAd*, std::uint16_t> indexes;
    auto indexOf = [&](const editor::VNodeAd* node) {
        // The current size is offered as the new number, but emplace ignores it for a node already
        // present: the first node gets 0, the second 1, and the first one met again still gives 0.
        return indexes.emplace(node, static_cast<std::uint16_t>(indexes.size())).first->second;
    };
    editor::VSigPackSignalList signals;
    for (editor::VMessageSignalAd* mapping : database.GetMessageSignalList()) {
        editor::VMessageAd& message = mapping->GetMessageAd();
        const auto* sender = static_cast<const editor::VNodeAd*>(message.GetTransmitterAd(database));
        editor::VSigPackSignal s;
        s.name = mapping->GetSignalAd().GetName();
        s.length = static_cast<std::uint16_t>(mapping->GetSignalAd().GetBitsize());
        s.sender = indexOf(sender);
        // The packing period is ten times the message's cycle time, so 100 becomes 1000. The
        // deadline is set equal to it.
        s.period = static_cast<std::uint32_t>(message.GetCycleTime()) * 10;
        s.deadline = s.period;
        // The remainder keeps the position inside the set: with a set of size kSize, node number
        // kSize shares position 0 with node number 0.
        for (editor::VNodeAd* receiver : database.CollectRxNodesOfMessageSignal(*mapping))
            s.receivers.Set(indexOf(receiver) % editor::VSigNodeSet::kSize);
        signals.push_back(std::move(s));
    }
    return signals;
}

// Takes the list by value, so whatever the two calls change stays in the copy and each run starts
// from the same signals. The copying is therefore part of the measured time.
std::size_t Pack(editor::VSigPackSignalList signals)
{
    editor::InitNewGroupCounter(signals);
    editor::VSigPackSignalList packed;
    // The size of the returned list is the number of packed messages, which BM_PackStandard
    // reports as a counter and RunPhase checks against 0.
    return editor::PackTransmissionGroups(signals, 1, packed, nullptr, 0).size();
}

void BM_OpenSmall(benchmark::State& state)
{
    // The opened database is a temporary that is destroyed within the condition, so each iteration
    // measures the open and the release together.
    for (auto _ : state)
        if (!bench::openEditorDatabase(smallDbcFile()))
            state.SkipWithError("open failed");
}
BENCHMARK(BM_OpenSmall)->Unit(benchmark::kMillisecond);

void BM_EstimateSmall(benchmark::State& state)
{
    // Opened once ahead of the loop; the iterations estimate the same database again, each with a
    // new computation.
    auto database = bench::openEditorDatabase(smallDbcFile());
    if (database)
        TakeCycleTimesFromAttributes(*database);
    for (auto _ : state)
        if (!database || Estimate(*database) == 0)
            state.SkipWithError("estimation failed");
}
BENCHMARK(BM_EstimateSmall)->Unit(benchmark::kMillisecond);

/// The simulation alone, as the evaluation runs it: the kernel's share of the estimation.
void BM_SimulateSmall(benchmark::State& state)
{
    const std::unique_ptr<PreparedSmall> prepared = prepareSmall();
    if (!prepared->failure.empty()) {
        state.SkipWithError(prepared->failure.c_str());
        return;
    }
    const editor::VBusloadOptions& options = prepared->options;
    editor::VBusloadSimInput& input = prepared->input;
    editor::BusSimMessageSet set;
    // The kernel's input is built once, outside the timing, and reused by every run; only the
    // result object is new each time.
    editor::BusloadKernelInput(input, set);
    for (auto _ : state) {
        editor::BusSimResult sim;
        sim.receiveBufferCapacity = static_cast<std::uint32_t>(std::max(options.mReceiverBuffer, 0));
        // These three switches are turned off only here; Checksum leaves them at their defaults,
        // so its simulation and this one need not cost the same.
        sim.keepStationTimes = false;
        sim.listLostFrames = false;
        sim.keepTimelineSet = false;
        editor::BusSimRun(set, sim);
        benchmark::DoNotOptimize(sim.endTime);
    }
}
BENCHMARK(BM_SimulateSmall)->Unit(benchmark::kMillisecond);

void BM_OpenStandard(benchmark::State& state)
{
    for (auto _ : state)
        if (!bench::openEditorDatabase(bench::standardDbcFile()))
            state.SkipWithError("open failed");
}
BENCHMARK(BM_OpenStandard)->Unit(benchmark::kMillisecond);

void BM_PackStandard(benchmark::State& state)
{
    auto database = bench::openEditorDatabase(bench::standardDbcFile());
    TakeCycleTimesFromAttributes(*database);
    // Converting the database into packing signals happens before the loop, so only Pack is timed.
    const editor::VSigPackSignalList signals = PackingSignals(*database);
    std::size_t messages = 0;
    // Keeps the count of the last run. Every run packs the same signals.
    for (auto _ : state)
        messages = Pack(signals);
    state.counters["signals"] = static_cast<double>(signals.size());
    state.counters["messages"] = static_cast<double>(messages);
}
BENCHMARK(BM_PackStandard)->Unit(benchmark::kMillisecond);

/// One run of a phase in this process: the processor seconds of the measured part.
double RunPhase(const std::string& phase)
{
    if (phase == "open-small" || phase == "open-standard") {
        const double start = bench::processCpuSeconds();
        // The temporary database is destroyed before the clock is read again, so its release
        // counts as part of the open, as in the benchmarks.
        if (!bench::openEditorDatabase(phase == "open-small" ? smallDbcFile() : bench::standardDbcFile()))
            std::exit(1);
        return bench::processCpuSeconds() - start;
    }
    if (phase == "estimate") {
        auto database = bench::openEditorDatabase(smallDbcFile());
        if (database)
            TakeCycleTimesFromAttributes(*database);
        // The clock starts only after the file is open and the cycle times are copied, so the
        // figure is the estimation alone and can be set against the open.
        const double start = bench::processCpuSeconds();
        if (!database || Estimate(*database) == 0)
            std::exit(1);
        return bench::processCpuSeconds() - start;
    }
    // Reached by "pack" and by any other name not handled above.
    auto database = bench::openEditorDatabase(bench::standardDbcFile());
    TakeCycleTimesFromAttributes(*database);
    const editor::VSigPackSignalList signals = PackingSignals(*database);
    const double start = bench::processCpuSeconds();
    if (Pack(signals) == 0)
        std::exit(1);
    // The clock is read while the database and the signals still exist, so releasing them is not
    // counted.
    return bench::processCpuSeconds() - start;
}

int Compare(const char* self, int runs)
{
    // The first phase of each pair is the base and the second is what gets compared with it; the
    // ratios printed at the end divide in that direction.
    const char* pairs[2][2] = { { "open-small", "estimate" }, { "open-standard", "pack" } };
    // Every fresh run first: a child's peak never falls below this process's own, so this process
    // runs nothing itself until they are done.
    std::vector<double> fresh[2][2], peak[2][2], warm[2][2];
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < runs; ++i)
            for (int side = 0; side < 2; ++side) {
                // The child is this same program started with --phase. It prints the processor
                // seconds of the measured part, while the peak covers the whole process, including
                // the opening of the file.
                const bench::FreshRun run = bench::runFresh(self, { "--phase", pairs[p][side] });
                fresh[p][side].push_back(std::atof(run.output.c_str()));
                peak[p][side].push_back(static_cast<double>(run.peakKiB));
            }
    // Warm runs yield times only, since a peak taken in this process would cover everything it has
    // run so far.
    for (int p = 0; p < 2; ++p) {
        // One run of each side goes unrecorded, so that the recorded ones find memory and caches
        // already in use.
        RunPhase(pairs[p][0]);
        RunPhase(pairs[p][1]);
        for (int i = 0; i < runs; ++i)
            for (int side = 0; side < 2; ++side)
                warm[p][side].push_back(RunPhase(pairs[p][side]));
    }
    for (int p = 0; p < 2; ++p) {
        for (int side = 0; side < 2; ++side)
            std::printf("%-14s fresh %8.1f ms CPU, peak %7.0f KiB (whole process); warm %8.1f ms CPU\n",
                pairs[p][side], bench::median(fresh[p][side]) * 1e3, bench::median(peak[p][side]),
                bench::median(warm[p][side]) * 1e3);
        // Ratios are taken between medians: 200 ms for the open and 300 ms for the estimation
        // print as 1.50x.
        std::printf("%s / %s: fresh %.2fx time, %.2fx peak; warm %.2fx time\n\n", pairs[p][1], pairs[p][0],
            bench::median(fresh[p][1]) / bench::median(fresh[p][0]),
            bench::median(peak[p][1]) / bench::median(peak[p][0]),
            bench::median(warm[p][1]) / bench::median(warm[p][0]));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Serves the child processes started by Compare, which read the number at the start of the
    // output, so nothing else may be printed before it.
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0) {
        std::printf("%.6f\n", RunPhase(argv[2]));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--checksum") == 0)
        return Checksum();
    // The path names the running program itself, so the children run the same build. Without a
    // count there are 5 runs; a count of 0 or one that is not a number becomes 1, so the medians
    // have at least one value.
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return Compare("/proc/self/exe", argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
