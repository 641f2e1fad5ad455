// One input tick of the simulator with 500 plain CAN messages over both display CAN ports (250
// each, one 16-bit signal each): the channels' values packed into their frames, then the frames
// queued on the control pipe to the host. Arguments: 0 nothing changed since the last tick (only
// the packing runs), 1 every value changed (every frame goes out), 2 a full refresh mark (every
// frame goes out again). Processor time of the process, warm; --fresh prints the median of fresh
// processes and the peak memory.
#include "bench/fresh_process.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/simulator/host_io.h"
#include "trelliq/simulator/sim_inputs.h"
#include "trelliq/simulator/simulator_layout.h"
#include "vork/undo/command_history.h"

#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Scene
{
    Scene()
        : setup(SetupModel::createNew(8))
    {
        setup->setUndoHandler(&history);
        for (int i = 0; i < 500; ++i)
            add(i);
        std::vector<vork::GuardedPtr<Channel>> list;
        for (SetupChannel* c : channels)
            list.emplace_back(c);
        inputs.rebuild(*setup, {}, list);
        if (inputs.can.connections[0].messages.size() != 250 || inputs.can.connections[1].messages.size() != 250) {
            std::fprintf(stderr, "the setup does not give 250 messages per port\n");
            std::exit(1);
        }
        int fd[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd);
        peer = fd[1];
        HostIO::Socket socket(io);
        socket.assign(boost::asio::local::stream_protocol(), fd[0]);
        host = std::make_unique<HostIO>(std::move(socket), handler);
        layout.onLayout("{}");
        tick(); // the first tick sends every frame
        flush();
    }
    ~Scene()
    {
        host.reset();
        ::close(peer);
    }
    void add(int i)
    {
        const std::string name = "Signal " + std::to_string(i);
        SetupItemPtr item = setup->addChannelUndoable(2, vork::String(name.c_str()));
        SetupUndoScope scope(*setup, vork::String("can"));
        item->deleteValue(VID_EXT_CAN_OUTPUT);
        item->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, static_cast<std::uint16_t>((0x100 + i / 2) << 5));
        item->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 0);
        item->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 16);
        item->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 1);
        item->insertValueT<std::uint8_t>(VID_BOOL, 1);
        item->insertValueT<std::uint8_t>(VID_CAN_PORT, static_cast<std::uint8_t>(i % 2));
        SetupChannel* channel = item->associatedChannel();
        if (!channel) {
            owned.push_back(std::make_unique<SetupChannel>(item, 1));
            channel = owned.back().get();
        }
        channel->setValue(vork::Variant(std::uint64_t(i)));
        channels.push_back(channel);
    }
    void tick()
    {
        inputs.refresh();
        inputs.send(layout, *host);
    }
    /// Writes what was queued and drops it at the far end (not part of a tick).
    void flush()
    {
        std::uint8_t scratch[65536];
        for (int i = 0; i < 1000 && (host->writing() || host->queuedCount() > 0); ++i) {
            io.restart();
            io.poll();
            while (::recv(peer, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
            }
        }
    }
    void prepare(int mode)
    {
        if (mode == 1)
            for (SetupChannel* c : channels)
                c->setValue(vork::Variant(c->value().toUInt64() + 1));
        if (mode == 2)
            inputs.markFullRefresh();
    }

    struct Quiet : simrunner::Message::Handler
    {
        void handleMessage(simrunner::Message::Record&) override {}
    } handler;
    vork::CommandHistory history;
    std::shared_ptr<SetupModel> setup;
    std::vector<std::unique_ptr<SetupChannel>> owned;
    std::vector<SetupChannel*> channels;
    SimInputs inputs;
    SimulatorLayout layout;
    boost::asio::io_context io;
    std::unique_ptr<HostIO> host;
    int peer = -1;
};

void BM_InputTick(benchmark::State& state)
{
    Scene scene;
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        scene.flush();
        scene.prepare(mode);
        state.ResumeTiming();
        scene.tick();
    }
}
BENCHMARK(BM_InputTick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(1.0);

int phase(int mode)
{
    Scene scene;
    double spent = 0;
    for (int i = 0; i < 100; ++i) {
        scene.flush();
        scene.prepare(mode);
        const double t0 = bench::processCpuSeconds();
        scene.tick();
        spent += bench::processCpuSeconds() - t0;
    }
    std::printf("%.6f\n", spent / 100);
    return 0;
}

int fresh(const char* self)
{
    for (int mode = 0; mode < 3; ++mode) {
        std::vector<double> perTick;
        long peak = 0;
        for (int i = 0; i < 5; ++i) {
            const bench::FreshRun run = bench::runFresh(self, { "--phase", std::to_string(mode) });
            perTick.push_back(std::atof(run.output.c_str()));
            peak = std::max(peak, run.peakKiB);
        }
        std::printf("fresh processes, mode %d: %.3f ms per tick (median of 5, processor time), peak %ld KiB\n", mode,
            bench::median(perTick) * 1000, peak);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--phase") == 0)
        return phase(std::atoi(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--fresh") == 0)
        return fresh("/proc/self/exe");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
