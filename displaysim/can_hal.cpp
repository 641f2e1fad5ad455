// Identifier layout, the receive handler, CAN port configuration, the analogue converter and the
// time helper.
#include "displaysim/can_hal.h"

#include "displaysim/data_mgr.h"
#include "displaysim/plugin.h"
#include "displaysim/setup_reader.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

#include "setupvocab/vocabulary.h"

namespace displaysim {

namespace {

CanReceiveHandler handler = nullptr;
bool readingTaken = false;

} // namespace

std::uint32_t canStdIdFromReg(std::uint16_t r)
{
    return ((std::uint32_t(r) << 3) & 0x7FF) | ((std::uint32_t(r) >> 13) & 0x7);
}

std::uint32_t canExtIdFromReg(std::uint32_t a)
{
    return ((a << 5) & 0x1FFF) | ((a >> 11) & 0x1F) | (((a >> 24) << 13) & 0x1FFFFF)
        | (((a >> 16) << 21) & 0x1FFFFFFF) | kExtendedMark;
}

void setReceiveHandler(CanReceiveHandler h) { handler = h; }

CanReceiveHandler receiveHandler() { return handler; }

CanHAL::CanHAL() { handler = nullptr; }

CanHAL::~CanHAL() = default;

bool isCanConnection(std::uint8_t type)
{
    return type == 1 || type == 2 || type == 4 || type == 6 || type == 7 || type == 8;
}

std::uint8_t readCanPortConfig(int port, CanPortConfig& config)
{
    SetupReader reader;
    if (!reader.checkHeader())
        return 0;
    std::uint32_t spacing = 0;
    std::uint8_t single = 0;
    int canRecords = 0;
    TagValue value;
    for (std::int32_t index = 0; reader.findCanPort(index); ++index) {
        std::uint8_t type = 0, load = 0;
        std::uint16_t mask16 = 0;
        std::uint32_t mask32 = 0;
        while (reader.next(value)) {
            switch (value.tag) {
            case VID_MILLISECS:
                spacing = value.u16();
                break;
            case VID_CONNECTION:
                type = value.u8() == 255 ? 7 : value.u8();
                break;
            case VID_CAN_LOAD_ENABLED:
                load = value.u8();
                break;
            case VID_SINGLE_OBDII_ECU:
                single = value.u8();
                break;
            case VID_ADDRESS_MASK_16:
                mask16 = value.u16();
                break;
            case VID_ADDRESS_MASK_32:
                mask32 = value.u32();
                break;
            default:
                break;
            }
        }
        config.spacingMs = spacing;
        config.singleObdEcu = single;
        if (!isCanConnection(type))
            continue;
        if (canRecords++ == port) {
            config.loadEnabled = load;
            config.addressMask16 = mask16;
            config.addressMask32 = mask32;
            return type;
        }
    }
    return 0;
}

std::uint32_t receiveMaskOf(const CanPortConfig& config)
{
    if (config.addressMask32 == 0 || config.addressMask16 != 0)
        return 0;
    const std::uint32_t v = config.addressMask32;
    return canExtIdFromReg(((v & 0x00FF00FFu) << 8) | ((v >> 8) & 0x00FF00FFu));
}

A2D_MCP3021::A2D_MCP3021() { readingTaken = false; }

void A2D_MCP3021::sample()
{
    const std::uint32_t raw = simulatedInputs().integers[0];
    ring_[count_ % kRing] = static_cast<std::uint16_t>((raw - raw % 10) & 0xFFFF);
    ++count_;
    const std::uint32_t n = count_ < kRing ? count_ : kRing;
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        sum += ring_[i];
    Firmware& f = fw();
    if (f.dataMgr) {
        f.dataMgr->analogue.values[0] = static_cast<std::uint16_t>(sum / n);
        if (f.clock)
            f.dataMgr->analogue.time = f.clock->nowMs;
    }
    readingTaken = true;
}

bool analogueReadingTaken() { return readingTaken; }

std::uint32_t timeValueToMs(const TimeValue& t)
{
    return std::uint32_t(t.hours & 0x7F) * 3600000u + std::uint32_t(t.minutes) * 60000u
        + std::uint32_t(t.seconds) * 1000u + std::uint32_t(t.hundredths) * 10u + t.thousandths;
}

} // namespace displaysim
