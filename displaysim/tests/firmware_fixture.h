// A fixture that attaches the firmware to the tests' host, with a fixed time of day, and detaches it
// again after each test.
#pragma once

#include "displaysim/plugin.h"
#include "displaysim/store.h"
#include "png_io.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dstest {

/// 12:34:56 on 17 December 2025.
void fixedLocalTime(displaysim::TimeValue& time);

class FirmwareTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Places the image (when given) in flash and boots.
    void boot(const std::string& image = {});
    /// Milliseconds of firmware time: one tick and one step each.
    void run(int ms);
    void tick(int n);
    void step();
    /// The last presented frame.
    Picture frame() const;
    /// Writes the count and the messages (kind, text; oldest first) into the message store and marks
    /// the store valid.
    static void storeMessages(const std::vector<std::pair<std::uint8_t, std::string>>& messages, std::uint32_t count);

    TestHost host;
    simrunner::SimPlugin* plugin = nullptr;
};

} // namespace dstest
