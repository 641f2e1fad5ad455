// Firmware core: boot order of the singletons, the millisecond tick with its five phases, the
// main-loop pass and the clean-up list.
#include "displaysim/firmware.h"

#include "displaysim/can_bus.h"
#include "displaysim/control_gauges.h"
#include "displaysim/data_mgr.h"
#include "displaysim/event_mgr.h"
#include "displaysim/graphics.h"
#include "displaysim/host.h"
#include "displaysim/leds.h"
#include "displaysim/log_recorder.h"
#include "displaysim/output_mgr.h"
#include "displaysim/plugin.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"
#include "displaysim/system_clock.h"
#include "displaysim/zurur.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace displaysim {

namespace {

constexpr std::uint32_t kSetupRamSize = 0x1000000;
constexpr std::uint32_t kWorkSize = 0x80000;
constexpr int kSplashRow = 32;
constexpr std::int32_t kFrameInterval = 32;

// Shared by the tick, which advances the phase, and the main-loop pass, which keeps the time of
// the last frame here. It outlives a Firmware instance, so firmwareStart resets it.
struct TickState
{
    std::uint8_t phase = 0;
    std::uint16_t subSecond = 0;
    std::uint32_t lastFrameMs = 0;
};

TickState ticks;

// Stores the object in its slot and registers a handler that empties the slot. The handlers run
// last to first, so objects go in the reverse order of their keep() calls. The handler holds a
// reference to the slot, which must therefore still exist when the clean-up list runs.
template <class T>
void keep(std::unique_ptr<T>& slot, std::unique_ptr<T> object)
{
    slot = std::move(object);
    fw().cleanup.push_back([&slot] { slot.reset(); });
}

} // namespace

Firmware::Firmware() = default;

Firmware::~Firmware() = default;

namespace {

// Made on first use and freed by firmwareShutdown, so that unloading the library after a shutdown
// leaves nothing behind; never destroyed at exit, where nothing may reach a half-destroyed firmware.
Firmware* firmwareInstance = nullptr;

} // namespace

// Never returns null, and creates a new instance after a shutdown. A reference obtained before a
// shutdown must not be used afterwards.
Firmware& fw()
{
    if (!firmwareInstance)
        firmwareInstance = new Firmware();
    return *firmwareInstance;
}

void firmwareStart()
{
    // A second start boots afresh from a clean state.
    firmwareShutdown();
    // Fetched only after the shutdown above, which frees the earlier instance.
    Firmware& f = fw();
    ticks = TickState {};
    resetLoggerStopLatch();

    hostMemoryAllocate(RegionSetupRam, kSetupRamSize);
    hostMemoryAllocate(RegionWork, kWorkSize);
    resetInputPorts();
    persistentMemoryStartup();
    keep(f.nand, std::make_unique<NandMgr>(0));
    // Registered after the NAND manager, so these two are released before it, with index 1 going
    // first.
    f.cleanup.push_back([] {
        fw().zurur[1].reset();
        fw().zurur[0].reset();
    });
    gfxInitSurface();
    keep(f.leds, std::make_unique<LedBank>());
    gfxFillScreen(0x000000);

    char model[40];
    std::snprintf(model, sizeof model, simulatedInputs().loggingSupported ? "Vx-7L Display Logger %s" : "Vx-7 Display %s",
        kFirmwareVersion);
    gfxTextCentred8x14(model, kSplashRow, 0xFFFFFF);
    // Puts the model line on the screen before the remaining managers are built.
    gfxComposeFrame();

    keep(f.backlight, std::make_unique<Backlight>());

    char identity[14];
    // Pads the two texts to 8 and 5 characters, 13 in all plus the terminator. The loop stores
    // only the 13 characters, and longer texts are cut to fit.
    std::snprintf(identity, sizeof identity, "%-8s%-5s", kDisplayFamily, kFirmwareVersion);
    for (int i = 0; i < 13; ++i)
        framWriteByte(FramIdentity + i, static_cast<std::uint8_t>(identity[i]));
    const std::uint32_t resets = framReadU32(FramResetCount);
    // A count with its top bit set, such as 0xFFFFFFFF, restarts at 1. So 0x7FFFFFFF is followed
    // by 0x80000000, and the next start writes 1.
    framWriteU32(FramResetCount, static_cast<std::int32_t>(resets) < 0 ? 1 : resets + 1);

    keep(f.dataMgr, std::make_unique<DataMgr>());
    keep(f.fontCache, std::make_unique<BitmapCache>());
    keep(f.outputMgr, std::make_unique<OutputMgr>());
    keep(f.simInputs, std::make_unique<SimInputSource>());
    keep(f.logRecorder, std::make_unique<LogRecorder>());
    // Made last and so destroyed first, while the managers created above still exist.
    keep(f.screenMgr, std::make_unique<ScreenMgr>());
}

// One call is one millisecond. Log sampling and queued CAN sending run on each call; the other
// work is spread over five phases, so each phase comes round every 5 ms. Does nothing until a
// clock exists.
void firmwareTick()
{
    Firmware& f = fw();
    SystemClock* clock = f.clock;
    if (!clock)
        return;
    // Advances before use, so the first tick after a start runs phase 1 and phase 0 comes on the
    // fifth.
    ticks.phase = static_cast<std::uint8_t>((ticks.phase + 1) % 5);
    ++clock->nowMs;
    ++ticks.subSecond;
    clock->tickTime(ticks.subSecond);
    const std::uint32_t now = clock->nowMs;
    LogRecorder* recorder = f.logRecorder.get();
    CanBusMgr* can = f.canBus;
    if (recorder)
        recorder->sample(now);
    if (can)
        can->sendQueued(now);
    switch (ticks.phase) {
    case 0:
        if (recorder)
            recorder->writePages();
        break;
    case 1:
        clock->runTimed();
        if (can)
            can->queuePeriodic(now);
        break;
    case 2:
        clock->pageHandOver();
        break;
    case 3:
        // Digital and analogue data get the same stamp. The button sampling in EventMgr waits for
        // this time to become non-zero.
        if (DataMgr* data = f.dataMgr.get()) {
            data->digital.words = simulatedInputs().ports;
            data->digital.time = clock->nowMs;
            data->analogue.time = clock->nowMs;
            data->newData = true;
        }
        break;
    case 4:
        if (can) {
            can->pollStatus();
            can->pollRequests(now, false);
        }
        break;
    default:
        break;
    }
}

// Clock and outputs are updated before the screen request and the gauges, so a frame composed
// below shows the results of this pass.
void firmwareStep()
{
    Firmware& f = fw();
    SystemClock* clock = f.clock;
    if (!clock)
        return;
    clock->update();
    if (f.outputMgr)
        f.outputMgr->update();
    if (f.canBus)
        f.canBus->checkActivity();
    if (f.screenMgr) {
        f.screenMgr->pollScreenRequest();
        f.screenMgr->gauges().tickAll(clock->nowMs);
    }
    // The signed difference composes a frame once more than 32 ms have passed. It also does so
    // when the clock has gone back: 10 after 500 gives -490, and the frame time is set anew
    // instead of waiting for the clock to catch up.
    const auto sinceFrame = static_cast<std::int32_t>(clock->nowMs - ticks.lastFrameMs);
    if (sinceFrame < 0 || sinceFrame > kFrameInterval) {
        ticks.lastFrameMs = clock->nowMs;
        gfxComposeFrame();
    }
    if (LogRecorder* recorder = f.logRecorder.get()) {
        recorder->savePosition();
        recorder->eraseAhead();
    }
    if (f.leds)
        f.leds->updateBlink(clock->nowMs);
}

void firmwareShutdown()
{
    if (!firmwareInstance)
        return;
    Firmware& f = *firmwareInstance;
    while (!f.cleanup.empty()) {
        // Taken off the list before it runs, so a handler that touches the list cannot disturb
        // itself or be run twice.
        auto handler = std::move(f.cleanup.back());
        f.cleanup.pop_back();
        handler();
    }
    // The surface goes after the handlers, since the objects they destroy may still draw on it.
    gfxRelease();
    // Detached first: whatever its members' destructors ask of fw() gets a fresh firmware.
    std::unique_ptr<Firmware> released(std::exchange(firmwareInstance, nullptr));
}

// Phase of the latest tick, 0 to 4; also 0 between a start and its first tick.
std::uint8_t tickPhase() { return ticks.phase; }

std::uint32_t lastFrameTime() { return ticks.lastFrameMs; }

} // namespace displaysim
