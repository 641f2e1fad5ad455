// The baud-rate limits the network page checks before it lets a rate through: each protocol's
// highest rate passes, one above it gives that protocol's code.
#include "editor/data/checks.h"

#include <gtest/gtest.h>

#include <climits>

namespace editor {
namespace {

TEST(NetworkBaudRateTest, EachProtocolsLimitPassesAndOneAboveIsRefused)
{
    const struct
    {
        const char* name;
        int protocol;
        unsigned rate;
        int code;
    } cases[] = {
        { "LIN at its limit", 3, 20000, 0 },
        { "LIN above", 3, 20001, 92 },
        { "CAN at its limit", 0, 1000000, 0 },
        { "CAN above", 0, 1000001, 89 },
        { "CAN FD above", 10, 1000001, 89 },
        { "protocol 1 above", 1, 250001, 90 },
        { "VAN above", 2, 1000001, 91 },
        { "MOST above", 4, 25000001, 93 },
        { "FlexRay at its limit", 5, 10000000, 0 },
        { "FlexRay above", 5, 10000001, 94 },
        { "BEAN above", 6, 10001, 95 },
        { "Ethernet negative", 7, static_cast<unsigned>(-1), 96 },
        { "Ethernet large", 7, static_cast<unsigned>(INT_MAX), 0 },
        { "AFDX negative", 9, static_cast<unsigned>(-5), 97 },
        { "J1708 has no limit", 8, 4000000000u, 0 },
        { "unspecified has no limit", -1, 4000000000u, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckBaudrate(c.rate, c.protocol), c.code);
    }
}

} // namespace
} // namespace editor
