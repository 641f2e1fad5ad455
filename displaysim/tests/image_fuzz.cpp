// Arbitrary bytes as the setup image in flash: the copy into RAM, the header check, every finder and
// list walk, the load of every screen with its gauges, outputs and events, values, texts and pictures
// handed to every gauge a screen made, and a few milliseconds of running firmware.
#include "fuzz_host.h"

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

using dsfuzz::FuzzHost;
using dsfuzz::kSetupOffset;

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
