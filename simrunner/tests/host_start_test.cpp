// The start-up delay's text: a decimal number of milliseconds up to an hour, nothing else.
#include "simrunner/host_start.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(StartupDelay, TextsAndTheirDelays)
{
    const struct
    {
        const char* text;
        std::optional<std::uint32_t> delay;
    } cases[] = {
        { "", 0u },
        { "0", 0u },
        { "250", 250u },
        { "3600000", 3600000u },
        { "3600001", std::nullopt },
        { "0000003600", 3600u }, // ten digits, leading zeros
        { "00000003600", std::nullopt }, // eleven
        { "4294967296", std::nullopt },
        { "99999999999", std::nullopt },
        { "-5", std::nullopt },
        { "+5", std::nullopt },
        { "5 ", std::nullopt },
        { "abc", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(simrunner::parseStartupDelay(c.text), c.delay);
    }
}

} // namespace
