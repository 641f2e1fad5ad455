// Arbitrary bytes as the setup image in flash: the copy into RAM, the header check, every finder and
// list walk, the load of every screen with its gauges, outputs and events, values, texts and pictures
// handed to every gauge a screen made, and a few milliseconds of running firmware.
#include "displaysim/gauge.h"
#include "displaysim/plugin.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint32_t kSetupOffset = 0x140000;
constexpr std::uint32_t kBlock = 0x20000;

// A host with the regions the firmware uses; regions above 16 MiB are held in 128 KiB blocks.
class FuzzHost final : public simrunner::Simrunner
{
public:
    std::int32_t interfaceVersion() override { return 1; }
    std::int32_t reserved1(std::uint32_t) override { return 0; }
    bool reserved2(std::uint32_t) override { return false; }
    void requestReboot() override { }
    std::int32_t reserved4(std::uint32_t) override { return 0; }
    bool reserved5(std::uint32_t) override { return false; }
    void reserved6(std::uint32_t, std::uint32_t) override { }
    std::uint16_t streamAvailable(std::uint16_t) override { return 0; }
    void streamRead(std::uint16_t, std::uint8_t*, std::uint16_t) override { }
    void streamWrite(std::uint16_t, const std::uint8_t*, std::uint16_t) override { }
    void canConfigure(std::uint16_t, const std::uint32_t*) override { }
    void canTransmit(std::uint8_t, std::uint32_t, const std::uint8_t*, std::uint8_t) override { }
    void canReadData(std::uint16_t, std::uint8_t*, std::uint8_t*) override { }
    bool canReady(std::uint16_t) override { return true; }
    std::uint8_t canStatus(std::uint16_t) override { return 0; }
    void setLedLevel(std::uint32_t, double) override { }
    void reserved16(std::uint32_t) override { }
    void reserved17() override { }
    void reserved18() override { }
    void setLedColour(std::uint32_t, std::uint32_t) override { }
    std::uint32_t* frameBuffer(std::uint32_t* pitch) override
    {
        *pitch = 800;
        return frame_.data();
    }
    void presentFrame() override { }
    void setBrightness(double) override { }
    void endDisplaySetup() override { }
    void beginDisplaySetup() override { }
    void memoryAllocate(std::uint32_t region, std::uint32_t size) override
    {
        Region& r = regions_[region];
        if (r.size >= size)
            return;
        r = Region {};
        r.size = size;
        r.erased = region == 2 || region == 3 ? 0 : 0xFF;
        if (size <= 0x1000000)
            r.bytes.assign(size, r.erased);
    }
    void memoryWrite(std::uint32_t region, std::uint32_t offset, const std::uint8_t* source,
        std::uint32_t length) override
    {
        each(region, offset, length, [source](std::uint8_t* at, std::uint32_t done, std::uint32_t n) {
            std::memcpy(at, source + done, n);
        });
    }
    void memoryRead(std::uint32_t region, std::uint32_t offset, std::uint8_t* destination,
        std::uint32_t length) override
    {
        each(region, offset, length, [destination](std::uint8_t* at, std::uint32_t done, std::uint32_t n) {
            std::memcpy(destination + done, at, n);
        });
    }
    void memorySet(std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length) override
    {
        each(region, offset, length, [value](std::uint8_t* at, std::uint32_t, std::uint32_t n) {
            std::memset(at, static_cast<int>(value & 0xFF), n);
        });
    }
    std::uint8_t* memoryPointer(std::uint32_t region) override
    {
        Region& r = regions_[region];
        if (r.bytes.empty())
            throw std::runtime_error("File based NAND simulation does not allow pointer access");
        return r.bytes.data();
    }
    void nandInfo(std::uint32_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override { }

private:
    struct Region
    {
        std::uint64_t size = 0;
        std::uint8_t erased = 0xFF;
        std::vector<std::uint8_t> bytes;
        std::map<std::uint32_t, std::vector<std::uint8_t>> blocks;
    };
    // Calls chunk(address, bytes done, n) over the chunks of the range, block by block.
    template <class F>
    void each(std::uint32_t region, std::uint32_t offset, std::uint32_t length, F chunk)
    {
        Region& r = regions_[region];
        // The real host refuses an access past the region; the firmware must never ask for one.
        if (std::uint64_t(offset) + length > r.size)
            __builtin_trap();
        if (!r.bytes.empty()) {
            if (length)
                chunk(r.bytes.data() + offset, 0, length);
            return;
        }
        std::uint32_t done = 0;
        while (done < length) {
            const std::uint32_t a = offset + done;
            const std::uint32_t n = std::min(length - done, kBlock - a % kBlock);
            auto block = r.blocks.find(a / kBlock);
            if (block == r.blocks.end())
                block = r.blocks.emplace(a / kBlock, std::vector<std::uint8_t>(kBlock, r.erased)).first;
            chunk(block->second.data() + a % kBlock, done, n);
            done += n;
        }
    }

public:
    /// Back to a fresh unit, keeping the RAM copy's memory (it is read only as far as an image reaches).
    void reset()
    {
        for (auto it = regions_.begin(); it != regions_.end();) {
            if (it->first == 0)
                ++it;
            else
                it = regions_.erase(it);
        }
    }

private:
    std::map<std::uint32_t, Region> regions_;
    std::vector<std::uint32_t> frame_ = std::vector<std::uint32_t>(800 * 480);
};

// Values for the gauges, read from the input's bytes: whole numbers, fractions and the values that
// arithmetic gets wrong (infinities, not a number, the largest doubles).
double valueAt(const std::uint8_t* data, std::size_t size, std::size_t i)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[(i * 7) % size];
    const std::size_t at = (i * 13) % size;
    const auto raw = static_cast<std::int16_t>(data[at] | data[(at + 1) % size] << 8);
    switch (selector % 16) {
    case 0:
        return std::numeric_limits<double>::infinity();
    case 1:
        return -std::numeric_limits<double>::infinity();
    case 2:
        return std::nan("");
    case 3:
        return std::numeric_limits<double>::max();
    case 4:
        return raw * 1.0e6;
    case 5:
        return raw / 64.0;
    default:
        return raw;
    }
}

// Every gauge of the loaded screens gets values on the inputs gauges tell apart, a text or a picture
// where it takes one, and a tick.
void driveGauges(const std::uint8_t* data, std::size_t size, std::uint32_t& now, std::size_t values)
{
    static const std::vector<std::uint16_t> picture(800 * 480, 0x1234);
    static const char text[] = "FUZZ 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnop";
    constexpr std::int16_t kInputs[] = { 1, 75, 76, 2, 8, 10 };
    displaysim::ScreenMgr* screens = displaysim::fw().screenMgr.get();
    if (!screens)
        return;
    displaysim::GaugeList& list = screens->gauges();
    std::size_t n = 0;
    for (std::size_t g = 0; g < list.count() && g < 64; ++g) {
        displaysim::Gauge* gauge = list.at(g);
        for (std::size_t k = 0; k < values && k < std::size(kInputs); ++k) {
            now += 37;
            gauge->setValue(valueAt(data, size, n++), now, kInputs[k]);
        }
        if (gauge->typeCode() == displaysim::GaugeEcuText)
            gauge->setData(text, now);
        // Pictures only where the gauge's size is known to fit one of the display's size.
        if (gauge->typeCode() == displaysim::GaugeBitmap)
            gauge->setData(picture.data(), now);
        gauge->setData(nullptr, now);
        gauge->tick(now);
        now += 700;
        gauge->tick(now);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0x40000)
        return 0;
    static FuzzHost host;
    host.reset();
    simrunner::SimPlugin* plugin = displaysim::simulatorInit(&host);
    if (!plugin)
        __builtin_trap();
    host.memoryAllocate(1, 0x10000000);
    host.memoryWrite(1, kSetupOffset, data, static_cast<std::uint32_t>(size));
    plugin->start();

    {
        displaysim::SetupReader reader;
        if (reader.checkHeader()) {
            displaysim::TagValue value;
            for (std::uint16_t screen : { 0, 1, 2, 3, 4, 5, 6, 253 }) {
                if (!reader.findScreen(screen))
                    continue;
                for (int i = 0; i < 64 && reader.next(value); ++i) { }
                reader.rewind();
                reader.pushPosition();
                if (reader.findGaugeList())
                    do
                        for (int i = 0; i < 64 && reader.next(value); ++i) { }
                    while (reader.nextGauge());
                reader.popPosition();
                if (reader.findEventList())
                    do
                        for (int i = 0; i < 64 && reader.next(value); ++i) { }
                    while (reader.nextEvent());
            }
            for (int index = 0; index < 64 && reader.findOutput(index); ++index)
                for (int i = 0; i < 64 && reader.next(value); ++i) { }
            for (int port = 0; port < 2; ++port)
                if (reader.findCanPort(port))
                    for (int i = 0; i < 64 && reader.next(value); ++i) { }
        }
    }
    std::uint32_t now = 0;
    if (displaysim::ScreenMgr* screens = displaysim::fw().screenMgr.get())
        for (std::uint16_t screen : { 1, 2, 3, 4, 5, 6, 253, 0 }) {
            screens->command(displaysim::CommandLoadScreen, static_cast<std::int16_t>(screen));
            driveGauges(data, size, now, 6);
            screens->redrawScreen();
            driveGauges(data, size, now, 3);
        }
    for (int ms = 0; ms < 15; ++ms) {
        plugin->tick();
        plugin->step();
    }
    displaysim::simulatorClose();
    return 0;
}
