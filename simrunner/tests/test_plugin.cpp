// A small plug-in for the host's tests. It implements the plug-in interface without simulating any
// firmware: it counts its calls, draws a known pattern every 33 ticks, echoes CAN frames and stream
// bytes back to the host, keeps values of pins 5000-5099, and answers the pins the host asks for.
//
// Settings, read from the environment when the host attaches:
//   SIMTEST_SHELL        shell folder name (none when unset)
//   SIMTEST_SIZE         display size "WxH" (default 800x480); "none" refuses the display size pin
//   SIMTEST_INFO         JSON text given for the extra information pin
//   SIMTEST_REFUSE_INIT  any value: SIM_simulator_init returns null
//   SIMTEST_REPORT       file that receives the counters, the setup image's first bytes and the last
//                        built-in button on start and on shutdown
//   SIMTEST_STILL        any value: only the first frame is drawn
//   SIMTEST_NO_SETUP_PARTITION  any value: the setup partition pin is not answered
// Pattern of frame n (counted from 1) at panel pixel (x, y): red x & 255, green y & 255, blue n & 255.
#include "simrunner/sim_plugin.h"

#include "platform/files/atomic_save.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace simrunner;

namespace {

// Test-only pins: counters, read with get.
enum TestPin : std::uint32_t {
    // The ids from here to 7006 go through answerCounter and can only be read; the ids from
    // PinStoreFirst to PinStoreLast also take values, at the end of pinRequest.
    PinStarts = 7000,
    PinTicks = 7001,
    PinSteps = 7002,
    PinFrames = 7003,
    PinCanFrames = 7004,
    PinStreamBytes = 7005,
    PinLastButton = 7006,
    PinStoreFirst = 5000,
    PinStoreLast = 5099,
};

constexpr std::uint32_t kFlashSize = 0x10000000;
// The setup partition must lie inside the flash: it ends at 0x140000 + 0x1A00000 = 0x1B40000,
// below kFlashSize.
constexpr std::uint32_t kSetupOffset = 0x140000;
constexpr std::uint32_t kSetupSize = 0x1A00000;
constexpr std::uint32_t kFrameInterval = 32;

struct Settings
{
    // Kept apart from the name, so that a variable set to empty text gives an empty name and an
    // unset one gives null.
    bool hasShell = false;
    std::string shell;
    std::uint16_t width = 800;
    std::uint16_t height = 480;
    bool answersSize = true;
    bool answersSetupPartition = true;
    std::string info;
    std::string report;
    bool still = false;
};

// Everything a test can observe. It is replaced as a whole at each successful attach, so counters
// and stored pins do not carry over, while they stay readable after a shutdown.
struct State
{
    std::uint32_t starts = 0;
    std::uint32_t ticks = 0;
    std::uint32_t steps = 0;
    std::uint32_t frames = 0;
    std::uint32_t canFrames = 0;
    std::uint32_t streamBytes = 0;
    std::uint64_t lastButton = 0;
    std::uint32_t ticksAtFrame = 0;
    std::vector<std::uint8_t> setupHead;
    std::map<std::uint32_t, std::pair<std::uint64_t, std::uint64_t>> stored;
};

// Null means that no host is attached. SIM_simulator_init refuses while it is set, and the
// callbacks that use it rely on it being set.
Simrunner* host = nullptr;
Settings settings;
State state;

Settings readSettings()
{
    Settings s;
    if (const char* shell = std::getenv("SIMTEST_SHELL")) {
        s.hasShell = true;
        s.shell = shell;
    }
    if (const char* size = std::getenv("SIMTEST_SIZE")) {
        unsigned w = 0, h = 0;
        // "none" only makes the pin refuse; frames are still drawn at 800x480. Other text must
        // give both numbers to count: "320x240" is taken, "320" matches one number and leaves the
        // default.
        if (std::strcmp(size, "none") == 0)
            s.answersSize = false;
        else if (std::sscanf(size, "%ux%u", &w, &h) == 2)
            s.width = static_cast<std::uint16_t>(w), s.height = static_cast<std::uint16_t>(h);
    }
    if (const char* info = std::getenv("SIMTEST_INFO"))
        s.info = info;
    if (const char* report = std::getenv("SIMTEST_REPORT"))
        s.report = report;
    // Only the presence of the variable counts, so even an empty value switches this on.
    s.still = std::getenv("SIMTEST_STILL") != nullptr;
    s.answersSetupPartition = std::getenv("SIMTEST_NO_SETUP_PARTITION") == nullptr;
    return s;
}

void writeReport()
{
    if (settings.report.empty())
        return;
    std::string text = "starts=" + std::to_string(state.starts) + "\nticks=" + std::to_string(state.ticks)
        + "\nsteps=" + std::to_string(state.steps) + "\nframes=" + std::to_string(state.frames) + "\nsetup=";
    char hex[3];
    for (std::uint8_t byte : state.setupHead) {
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += hex;
    }
    text += "\nbutton=" + std::to_string(state.lastButton) + "\n";
    platform::files::saveFileAtomically(settings.report, text);
}

void drawFrame()
{
    // Counted before drawing, so the first frame has blue 1. Pixel (300, 2) of that frame is
    // 0x002C0201, as 300 & 255 is 44.
    ++state.frames;
    std::uint32_t pitch = 0;
    std::uint32_t* pixels = host->frameBuffer(&pitch);
    for (std::uint32_t y = 0; y < settings.height; ++y) {
        // The pitch is in pixels, not bytes, because it is added to a 32-bit pointer; it may be
        // larger than the width.
        std::uint32_t* row = pixels + std::size_t(y) * pitch;
        for (std::uint32_t x = 0; x < settings.width; ++x)
            row[x] = ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | (state.frames & 0xFF);
    }
    host->presentFrame();
    // Restarts the interval that step() measures.
    state.ticksAtFrame = state.ticks;
}

// Reads the setup image's first bytes (up to its stored length, at most 64) from the flash.
void readSetupHead()
{
    std::uint8_t head[16];
    host->memoryRead(1, kSetupOffset, head, sizeof head);
    std::uint32_t length = 0;
    // Copied with memcpy because offset 10 is not aligned for a 32-bit read. An image from
    // soundImage() has " fil" there, which reads as 0x6C696620 on a little-endian machine, so the
    // limit below gives 64 bytes.
    std::memcpy(&length, head + 10, 4);
    // All ones is how erased flash reads; it is taken as no image and leaves setupHead empty.
    if (length == 0xFFFFFFFF)
        length = 0;
    state.setupHead.assign(std::min<std::uint32_t>(length, 64), 0);
    if (!state.setupHead.empty())
        host->memoryRead(
            1, kSetupOffset, state.setupHead.data(), static_cast<std::uint32_t>(state.setupHead.size()));
}

// Refuses every operation but get, so a test cannot change a counter through its pin.
bool answerCounter(PinRequest* r, std::uint32_t value)
{
    if (r->op != PinGet)
        return false;
    r->value = value;
    r->extra = 0;
    return true;
}

class TestPlugin final : public SimPlugin
{
public:
    std::int32_t interfaceVersion() override { return 1; }
    std::int32_t extension(std::uint32_t) override { return 0; }
    const char* displayFamily() override { return "Test Panel"; }
    const char* firmwareVersion() override { return "0.1"; }
    // The pointer leads into settings and holds until the next attach replaces them.
    const char* shellLibraryName() override { return settings.hasShell ? settings.shell.c_str() : nullptr; }
    void lapTrigger() override { }

    void canReceive(std::uint32_t bus, std::uint32_t id) override
    {
        std::uint8_t data[8] = {};
        std::uint8_t length = 0;
        // The callback brings only bus and id; the data bytes and their length are fetched from
        // the host, then sent back under the same id.
        host->canReadData(static_cast<std::uint16_t>(bus), data, &length);
        ++state.canFrames;
        host->canTransmit(static_cast<std::uint8_t>(bus), id, data, length);
    }

    void streamReady(std::uint32_t stream) override
    {
        const auto number = static_cast<std::uint16_t>(stream);
        // Takes all that is waiting in one go, so the echo has the same bytes in the same order.
        const std::uint16_t available = host->streamAvailable(number);
        std::vector<std::uint8_t> bytes(available);
        host->streamRead(number, bytes.data(), available);
        state.streamBytes += available;
        host->streamWrite(number, bytes.data(), available);
    }

    void tick() override { ++state.ticks; }

    void start() override
    {
        ++state.starts;
        // The flash must exist before readSetupHead() reads from it. The report comes last, so
        // that it already holds the setup bytes and the first frame.
        host->memoryAllocate(1, kFlashSize);
        readSetupHead();
        host->setLedColour(0, 0x00FF00);
        host->setLedLevel(0, 1.0);
        drawFrame();
        writeReport();
    }

    void step() override
    {
        ++state.steps;
        // No frame is drawn before start(). With the last frame at tick 0, a step at tick 32 draws
        // nothing and one at tick 33 draws; several ticks between two steps still give one frame.
        if (state.starts > 0 && !settings.still && state.ticks - state.ticksAtFrame > kFrameInterval)
            drawFrame();
    }

    void shutdown() override { writeReport(); }

    const std::uint32_t* pinMap() override
    {
        // Static, because the caller gets a pointer to it; the 0 closes the list.
        static const std::uint32_t pins[] = { PinPageSize, PinEccSize, PinLoggingVersion, PinFlashPartition,
            PinSetupPartition, PinButton, PinDisplaySize, PinStarts, PinTicks, PinSteps, PinFrames,
            PinCanFrames, PinStreamBytes, PinLastButton, 0 };
        return pins;
    }

    bool pinRequest(PinRequest* r) override
    {
        switch (r->id) {
        case PinPageSize:
        case PinEccSize:
        case PinLoggingVersion:
            if (r->op == PinSet)
                return false;
            r->value = (r->id == PinPageSize && r->op == PinGet) ? 2048 : 0;
            r->extra = 0;
            return true;
        case PinExtraInfo:
            if (r->op != PinDescribe || settings.info.empty())
                return false;
            // The value carries the address of the text, which stays owned by settings.
            r->value = reinterpret_cast<std::uintptr_t>(settings.info.c_str());
            return true;
        case PinSetupPartition:
            if (!settings.answersSetupPartition)
                return false;
            [[fallthrough]];
        case PinFlashPartition:
            // Get answers with offset and size: 0 and kFlashSize for the flash, 0x140000 and
            // 0x1A00000 for the setup partition. Other operations succeed with zeros.
            r->value = r->op == PinGet ? (r->id == PinFlashPartition ? 0 : kSetupOffset) : 0;
            r->extra = r->op == PinGet ? (r->id == PinFlashPartition ? kFlashSize : kSetupSize) : 0;
            return true;
        case PinButton:
            state.lastButton = r->value;
            return true;
        case PinDisplaySize:
            if (!settings.answersSize)
                return false;
            // Width in the low half, height in the high half: 800x480 gives 0x01E00320.
            r->value = settings.width | (std::uint32_t(settings.height) << 16);
            r->extra = 0;
            return true;
        case PinStarts:
            return answerCounter(r, state.starts);
        case PinTicks:
            return answerCounter(r, state.ticks);
        case PinSteps:
            return answerCounter(r, state.steps);
        case PinFrames:
            return answerCounter(r, state.frames);
        case PinCanFrames:
            return answerCounter(r, state.canFrames);
        case PinStreamBytes:
            return answerCounter(r, state.streamBytes);
        case PinLastButton:
            // Only the low 32 bits of the button value are passed on.
            return answerCounter(r, static_cast<std::uint32_t>(state.lastButton));
        default:
            break;
        }
        if (r->id >= PinStoreFirst && r->id <= PinStoreLast) {
            if (r->op == PinSet) {
                state.stored[r->id] = { r->value, r->extra };
                return true;
            }
            // A pin has no value until it is set, so a get before the first set is refused rather
            // than answered with 0.
            auto it = state.stored.find(r->id);
            if (r->op != PinGet || it == state.stored.end())
                return false;
            r->value = it->second.first;
            r->extra = it->second.second;
            return true;
        }
        return false;
    }
};

TestPlugin plugin;

} // namespace

extern "C" __attribute__((visibility("default"))) SimPlugin* SIM_simulator_init(Simrunner* attaching)
{
    // Exceptions must not leave a C entry point, so a failure becomes null. host is assigned last:
    // if reading the settings throws, it stays null and a later attach can succeed.
    try {
        if (host || std::getenv("SIMTEST_REFUSE_INIT"))
            return nullptr;
        settings = readSettings();
        state = State();
        host = attaching;
        return &plugin;
    } catch (...) {
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) void SIM_simulator_close()
{
    try {
        plugin.shutdown();
    } catch (...) {
    }
    // Cleared even when the report fails, as otherwise the next SIM_simulator_init would be
    // refused.
    host = nullptr;
}
