// Arbitrary CAN frames and stream bytes for a running firmware with two CAN ports: OBD-II requests
// whose answers go through the multi-frame reassembly, a data identifier request, plain and extended
// receive outputs, ZuRuR data streams of both kinds, and the GPS receiver on stream 0 (through the
// stream and straight into its parser).
//
// The input is a list of commands; the first byte of each picks one:
//   0: a CAN frame: bus/identifier selector, length, 8 data bytes
//   1: stream bytes: count, bytes (then the host's stream-ready call)
//   2: run the firmware for 1-64 ms (400 ms in all at most)
//   3: bytes straight into the GPS parser: count, bytes
#include "fuzz_host.h"
#include "image_writer.h"

#include "displaysim/can_outputs.h"
#include "displaysim/gps.h"
#include "displaysim/plugin.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"

#include "setupvocab/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace displaysim;

constexpr std::uint16_t stdReg(std::uint32_t id)
{
    return static_cast<std::uint16_t>(((id >> 3) & 0xFF) | ((id & 7) << 13));
}

constexpr std::uint32_t kExtended = 1u << 29;

// The register word of a 29-bit identifier (the controller's layout).
constexpr std::uint32_t extReg(std::uint32_t id)
{
    return ((id >> 5) & 0xFF) | (((id & 0x1F) << 3) << 8) | (((id >> 21) & 0xFF) << 16) | (((id >> 13) & 0xFF) << 24);
}

// Identifiers frames are sent on: the answers the requests wait for, the ZuRuR streams, the plain
// and extended receivers, and one nobody listens to.
constexpr std::uint32_t kIds[] = { 0x7E8, 0x7E9, 0x7EF, 0x100, 0x200, 0x123, kExtended | 0x18FEF100, 0x555 };

std::string setupImage()
{
    auto connection = [](std::uint8_t type) { return dstest::record(dstest::TagList().u8(VID_CONNECTION, type)); };
    dstest::TagList top;
    top.count(143, 2).count(105, 1).count(107, 0);
    std::string image = dstest::setupImage(top, { connection(2) + connection(4), dstest::screenRecord(0, 0, {}) });
    // Bytes 10-13: the image's length, as the design program writes it.
    const auto length = static_cast<std::uint32_t>(image.size());
    for (int i = 0; i < 4; ++i)
        image[10 + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
    return image;
}

template <class V>
void set(Output& out, std::uint16_t tag, V value)
{
    std::uint8_t bytes[16] = {};
    std::memcpy(bytes, &value, sizeof value);
    out.loadValue(tag, bytes);
}

// The outputs that register with the bus manager.
std::vector<std::unique_ptr<Output>> makeOutputs()
{
    std::vector<std::unique_ptr<Output>> outputs;
    std::uint16_t index = 1;
    auto signal = [](Output& out, std::uint8_t start, std::uint8_t length) {
        set<std::uint8_t>(out, VID_CAN_DBC_START_BIT, start);
        set<std::uint8_t>(out, VID_CAN_DBC_LENGTH, length);
        set<std::uint8_t>(out, VID_CAN_DBC_DATA_TYPE, 1);
    };
    for (std::uint8_t pid : { 0x00, 0x0C, 0x0D, 0x05, 0x20, 0x0F, 0x11 }) {
        auto out = std::make_unique<CanOutput>("pid", index++);
        set<std::uint16_t>(*out, VID_CANCODE, stdReg(0x7E0));
        set<std::uint8_t>(*out, VID_OBDII_PID, pid);
        set<std::uint8_t>(*out, VID_REL_RATE, 0);
        signal(*out, pid == 0x0C ? 32 : 24, pid == 0x0C ? 16 : 8);
        outputs.push_back(std::move(out));
    }
    auto did = std::make_unique<CanOutput>("did", index++);
    set<std::uint16_t>(*did, VID_CANCODE, stdReg(0x7E1));
    set<std::uint16_t>(*did, VID_EXTENDED_OBDII_PID, 0x1234);
    set<std::uint8_t>(*did, VID_EXTENDED_OBDII_SIZE, 2);
    set<std::uint8_t>(*did, VID_REL_RATE, 0);
    signal(*did, 32, 16);
    outputs.push_back(std::move(did));

    auto plain = std::make_unique<CanOutput>("plain", index++);
    set<std::uint16_t>(*plain, VID_CANCODE, stdReg(0x123));
    set<std::uint8_t>(*plain, VID_CAN_PORT, 1);
    signal(*plain, 4, 12);
    outputs.push_back(std::move(plain));

    auto extended = std::make_unique<CanOutput>("ext", index++);
    set<std::uint32_t>(*extended, VID_EXT_CAN_CODE, extReg(0x18FEF100));
    signal(*extended, 8, 16);
    outputs.push_back(std::move(extended));

    for (std::uint8_t port : { 0, 1 }) {
        auto zurur = std::make_unique<ZururCANOutput>("zurur", index++);
        set<std::uint16_t>(*zurur, VID_CANCODE, stdReg(port == 0 ? 0x100 : 0x200));
        set<std::uint8_t>(*zurur, VID_CAN_PORT, port);
        set<std::uint8_t>(*zurur, VID_DATA_TYPE, port == 0 ? 1 : 3);
        set<std::uint16_t>(*zurur, VID_IDNUM, port);
        outputs.push_back(std::move(zurur));
    }
    for (auto& out : outputs)
        out->start();
    return outputs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0x10000)
        return 0;
    static const std::string image = setupImage();
    static dsfuzz::FuzzHost host;
    host.reset();
    resetSetupImage();
    simrunner::SimPlugin* plugin = simulatorInit(&host);
    if (!plugin)
        __builtin_trap();
    host.memoryAllocate(1, 0x10000000);
    host.memoryWrite(1, dsfuzz::kSetupOffset, reinterpret_cast<const std::uint8_t*>(image.data()),
        static_cast<std::uint32_t>(image.size()));
    plugin->start();
    if (!fw().canBus)
        __builtin_trap();
    auto outputs = makeOutputs();

    std::size_t at = 0;
    int ran = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        switch (next() % 4) {
        case 0: {
            const std::uint8_t selector = next();
            const std::uint8_t length = next() % 9;
            std::uint8_t bytes[8];
            for (std::uint8_t& b : bytes)
                b = next();
            host.deliverCan(*plugin, selector >> 7, kIds[selector % std::size(kIds)], bytes, length);
            break;
        }
        case 1: {
            const std::size_t n = std::min<std::size_t>(next(), size - at);
            host.feedStream(0, data + at, n);
            at += n;
            plugin->streamReady(0);
            break;
        }
        case 2:
            // At most 400 ms of firmware time per input: the display is composed every 32 ms.
            for (int ms = 1 + next() % 64; ms > 0 && ran < 400; --ms, ++ran) {
                plugin->tick();
                plugin->step();
            }
            break;
        default: {
            const std::size_t n = std::min<std::size_t>(next(), size - at);
            if (GpsReceiver* gps = fw().gps)
                gps->parse(data + at, static_cast<int>(n));
            at += n;
            break;
        }
        }
    }
    for (auto& out : outputs)
        out->update();
    outputs.clear();
    simulatorClose();
    return 0;
}
