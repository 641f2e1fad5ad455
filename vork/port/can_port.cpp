// The CAN port base and the nearest-rate rule.
#include "vork/port/can_port.h"

namespace vork {

CanPort::~CanPort() = default;

const CanBitRate& nearestCanBitRate(const CanBitRate* table, std::size_t count, std::uint64_t requested)
{
    if (requested >= table[0].rate)
        return table[0];
    for (std::size_t i = 1; i < count; ++i) {
        if (requested > table[i].rate) {
            // between table[i - 1] (higher) and table[i] (lower)
            const std::uint64_t up = table[i - 1].rate - requested;
            const std::uint64_t down = requested - table[i].rate;
            return up < down ? table[i - 1] : table[i];
        }
        if (requested == table[i].rate)
            return table[i];
    }
    return table[count - 1];
}

} // namespace vork
