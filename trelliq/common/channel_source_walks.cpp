#include "trelliq/common/channel_source_walks.h"

#include <functional>

namespace {

using Action = std::function<void(SetupItem&)>;

constexpr std::uint16_t kComputedBy = 65;

bool walk(const SetupItemPtr& item, const Action& action)
{
    if (!item)
        return false;
    if (isPhysicalSource(item->tid())) {
        action(*item);
        return true;
    }
    SetupItemPtr target = item->getReference(kComputedBy);
    if (!target)
        return false;
    switch (target->tid()) {
    case TID_SCALAR:
    case TID_FUNCTION:
    case TID_BIT_STRING:
    case TID_BITMASK:
        return walk(item->getReference(1), action);
    case TID_MATHS: {
        bool any = false;
        for (std::uint16_t key = 1; key != 0; ++key) {
            SetupItemPtr input = item->getReference(key);
            if (!input)
                return any;
            if (!walk(input, action))
                return false;
            any = true;
        }
        return any;
    }
    default:
        return false;
    }
}

} // namespace

bool isPhysicalSource(std::uint16_t tid)
{
    return tid == TID_SOURCE || tid == TID_A2D || tid == TID_SPEED_SSR || tid == TID_ZURUR_CAN_SOURCE
        || tid == TID_UBLOX_GPS_SOURCE;
}

bool hasPhysicalSource(const SetupItemPtr& channel)
{
    return walk(channel, [](SetupItem&) { });
}

bool setSourceLogRate(const SetupItemPtr& channel, std::uint8_t rate)
{
    return walk(channel, [rate](SetupItem& source) {
        if (rate == 255) {
            source.deleteValue(VID_ABS_RATE);
            source.deleteValue(VID_LOG_INDEX);
        } else {
            source.insertValueT<std::uint8_t>(VID_ABS_RATE, rate);
        }
    });
}

bool maxSourceLogRate(const SetupItemPtr& channel, std::int32_t& accumulator)
{
    return walk(channel, [&accumulator](SetupItem& source) {
        const std::int32_t rate = source.getValueT<std::uint8_t>(VID_ABS_RATE, 255);
        if (rate > accumulator)
            accumulator = rate;
    });
}
