// Tests of the simulation clock, the message handling of the host object and its run loop, with the
// test plug-in in this process and a clock the test moves by hand.
#include "simrunner/orpin_host.h"

#include "simrunner/message_channel.h"

#include "vork/base/exception.h"

#include "sim_test_support.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <thread>
#include <time.h>

using namespace simrunner;
using simtest::pluginCounter;

namespace {

enum : std::uint32_t { Starts = 7000, Ticks = 7001, Steps = 7002, LastButton = 7006 };

// A host in standalone mode whose millisecond counter is `now`.
struct HandDrivenHost
{
    explicit HandDrivenHost(const std::string& setupName = "unused")
        : host(HostOptions { folder.plugin().string(), "", setupName }, [this] { return now; })
    {
    }

    // Hands a message written by hand to the host's handler.
    void receive(std::uint16_t type, const std::string& body)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
        Message::Record record { type, static_cast<std::uint32_t>(body.size()),
            body.empty() ? nullptr : bytes, body.empty() ? nullptr : bytes + body.size() };
        host.handleMessage(record);
    }

    std::string receiveError(std::uint16_t type, const std::string& body)
    {
        try {
            receive(type, body);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    std::uint32_t counter(std::uint32_t pin) { return pluginCounter(host.host(), pin); }

    std::vector<std::uint8_t> flash(std::uint32_t offset, std::uint32_t length)
    {
        std::vector<std::uint8_t> bytes(length);
        host.host().region(1).read(offset, bytes.data(), length);
        return bytes;
    }

    std::uint32_t now = 1000;
    simtest::PluginFolder folder;
    OrpinHost host;
};

std::string fileData(std::uint16_t area, std::uint64_t offset, const std::string& bytes, int missing = 0)
{
    std::string body;
    simtest::put16(body, area);
    simtest::put64(body, offset);
    simtest::put16(body, static_cast<std::uint16_t>(bytes.size()));
    return body + bytes.substr(0, bytes.size() - missing);
}

} // namespace

TEST(SimulationClock, PassesTickOncePerElapsedMillisecondUpTo20)
{
    struct Case
    {
        const char* name;
        std::uint32_t start;
        std::uint32_t next;
        std::uint32_t ticks;
        std::uint64_t advanced;
    };
    const Case cases[] = {
        { "7 ms apart", 1000, 1007, 7, 7 },
        { "35 ms apart", 1000, 1035, 20, 35 },
        { "the same millisecond", 1000, 1000, 0, 0 },
        { "across the counter's wrap", 0xFFFFFFFA, 0x00000003, 9, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t counter = c.start;
        SimulationClock clock([&] { return counter; });
        const std::uint64_t before = clock.now();
        counter = c.next;
        EXPECT_EQ(clock.nextPass(), c.ticks);
        EXPECT_EQ(clock.now() - before, c.advanced);
    }

    // The clock keeps counting across several wraps when advanced often enough.
    std::uint32_t counter = 0;
    SimulationClock clock([&] { return counter; });
    for (int step = 0; step < 10; ++step) {
        counter += 0x80000000u;
        clock.advance();
    }
    EXPECT_EQ(clock.now(), 5ull << 32);
}

// The millisecond counter is the system's monotonic clock in whole milliseconds: each reading lies
// between the clock read just before and just after it, and readings never go back.
TEST(SimulationClock, TheMillisecondCounterFollowsTheMonotonicClock)
{
    auto systemMs = [] {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::uint32_t(std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec / 1000000));
    };
    std::uint32_t previous = monotonicMilliseconds();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t before = systemMs();
        const std::uint32_t reading = monotonicMilliseconds();
        const std::uint32_t after = systemMs();
        EXPECT_LE(reading - before, after - before);
        EXPECT_LT(reading - previous, 0x80000000u) << "went back";
        previous = reading;
        std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
}

TEST(RunLoop, StartRunsOneTickAndOneStepThenPassesFollowTheClock)
{
    HandDrivenHost h;
    h.host.start();
    EXPECT_EQ(h.counter(Starts), 1u);
    EXPECT_EQ(h.counter(Ticks), 1u);
    EXPECT_EQ(h.counter(Steps), 1u);
    EXPECT_TRUE(h.host.tickArmed());

    struct Pass
    {
        std::uint32_t advance;
        std::uint32_t ticks;
    };
    const Pass passes[] = { { 7, 7 }, { 35, 20 }, { 0, 0 }, { 1, 1 }, { 20, 20 }, { 21, 20 } };
    std::uint32_t ticks = 1;
    std::uint32_t steps = 1;
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.advance);
        h.now += p.advance;
        h.host.runPass();
        ticks += p.ticks;
        ++steps;
        EXPECT_EQ(h.counter(Ticks), ticks);
        EXPECT_EQ(h.counter(Steps), steps);
    }

    // A second start boots again and counts from then on.
    h.now += 500;
    h.host.start();
    EXPECT_EQ(h.counter(Starts), 2u);
    EXPECT_EQ(h.counter(Ticks), ticks + 1);
    h.now += 3;
    h.host.runPass();
    EXPECT_EQ(h.counter(Ticks), ticks + 4);
}

TEST(RunLoop, AfterCloseNoPassRunsAndNothingIsArmedAgain)
{
    HandDrivenHost h;
    h.host.start();
    h.receive(0, "");
    EXPECT_TRUE(h.host.stopped());
    EXPECT_TRUE(h.host.channel().closing());
    // A wait that had already completed when Close was handled.
    h.now += 5;
    h.host.onTick({});
    EXPECT_EQ(h.counter(Ticks), 1u);
    EXPECT_EQ(h.counter(Steps), 1u);
    h.host.scheduleTick();
    EXPECT_EQ(h.counter(Ticks), 1u);
}

TEST(RunLoop, StandaloneSetupFiles)
{
    const auto folder = qor::testing::scratchFolder();
    const std::string sound = simtest::soundImage(64);
    qor::testing::writeFile(folder / "sound.img", sound);
    {
        HandDrivenHost h((folder / "sound.img").string());
        ASSERT_TRUE(h.host.loadSetupFile());
        const auto flash = h.flash(0x140000, 65);
        EXPECT_EQ(std::string(flash.begin(), flash.begin() + 10), "Vx99 v3.00");
        EXPECT_EQ(std::vector<std::uint8_t>(flash.begin() + 10, flash.begin() + 14), (std::vector<std::uint8_t> { 64, 0, 0, 0 }))
            << "bytes 10-13 hold the file's length";
        EXPECT_EQ(std::string(flash.begin() + 14, flash.begin() + 64), sound.substr(14)) << "the rest as the file has it";
        EXPECT_EQ(flash[64], 0xFF);
    }
    // a file cut inside its header or before its records end: an error naming the file, nothing
    // stored and nothing started
    const struct
    {
        const char* name;
        std::size_t length;
        std::string problem;
    } cuts[] = {
        { "fourteen", 14, "cut short: 14 bytes, a setup image has more than 14" },
        { "fifteen", 15, "cut short: its 15 bytes end before its length field (bytes 16 to 19)" },
        { "sixty-three", 63, "cut short: its length field says its records end at byte 64, but it holds only 63 bytes" },
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        const auto path = folder / (std::string(c.name) + ".img");
        qor::testing::writeFile(path, sound.substr(0, c.length));
        HandDrivenHost h(path.string());
        try {
            h.host.loadSetupFile();
            ADD_FAILURE() << "no error";
        } catch (const vork::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "The setup file " + path.string() + " is " + c.problem + "; nothing was started");
        }
        EXPECT_EQ(h.host.host().region(1).size(), 0u);
        EXPECT_THROW(h.host.run(), vork::Exception);
        EXPECT_EQ(h.counter(Starts), 0u);
    }
    {
        HandDrivenHost h((folder / "missing.img").string());
        EXPECT_THROW(h.host.loadSetupFile(), vork::Exception);
    }
}

// Pipe mode: an image the front end sent is checked at Start, as long as its bytes 10-13 say; a
// damaged one ends the run before the firmware starts, a Start without an image starts it as before.
TEST(RunLoop, AnImageSentOverThePipeIsCheckedAtStart)
{
    std::string sound = simtest::soundImage(100);
    const auto withTotal = [](std::string image, std::uint32_t total) {
        std::string length;
        simtest::put32(length, total);
        return image.replace(10, 4, length);
    };
    const struct
    {
        const char* name;
        std::string image;
        std::string problem; // empty: the firmware starts
    } cases[] = {
        { "sound", withTotal(sound, 100), "" },
        { "cut", withTotal(sound.substr(0, 60), 60), "cut short: its length field says its records end at byte 100, but it holds only 60 bytes" },
        // the 20 erased bytes after it (0xFF each) read as a font table's head
        { "a total past the bytes sent", withTotal(sound, 120),
            "cut short: its font table 1 (at byte 100) runs to byte 4294967403, but it holds only 120 bytes" },
        // the setup partition holds 0x1A00000 bytes
        { "a total as long as the setup partition", withTotal(sound, 0x1A00000),
            "cut short: its font table 1 (at byte 100) runs to byte 4294967403, but it holds only 27262976 bytes" },
        { "a total past the setup partition", withTotal(sound, 0x2000000),
            "too big: 33554432 bytes, the display's setup partition holds 27262976" },
    };
    for (const bool partition : { true, false }) {
        SCOPED_TRACE(partition ? "the plug-in gives its setup partition" : "the plug-in gives no setup partition");
        std::optional<simtest::ScopedEnv> none;
        if (!partition)
            none.emplace("SIMTEST_NO_SETUP_PARTITION", "1");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            HandDrivenHost h;
            h.receive(6, fileData(0, 0, c.image));
            // without a partition of its own the image goes to the flash's start, which holds more
            if (c.problem.empty()) {
                h.receive(5, "");
                EXPECT_EQ(h.counter(Starts), 1u);
            } else {
                const std::string error = h.receiveError(5, "");
                if (partition)
                    EXPECT_EQ(error, "The setup image from the front end is " + c.problem + "; nothing was started");
                else
                    EXPECT_EQ(error.rfind("The setup image from the front end is ", 0), 0u) << error;
                EXPECT_EQ(h.counter(Starts), 0u);
            }
        }
    }
    HandDrivenHost without;
    without.receive(5, "");
    EXPECT_EQ(without.counter(Starts), 1u) << "no image sent: the firmware starts on what the flash holds";
}

TEST(RunLoop, FileDataGoesToTheSetupPartitionOfTheFlash)
{
    HandDrivenHost h;
    h.receive(6, fileData(1, 0, "area one"));
    EXPECT_EQ(h.host.host().region(1).size(), 0u) << "area 1 is consumed and writes nothing";

    h.receive(6, fileData(0, 0, "0123456789abcdef"));
    EXPECT_EQ(h.host.host().region(1).size(), 0x10000000u);
    const auto first = h.flash(0x140000, 17);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 16), "0123456789abcdef");
    EXPECT_EQ(first[16], 0xFF);

    // Only the low 32 bits of the offset count.
    h.receive(6, fileData(0, 0x500000000ull + 0x10, "xy"));
    EXPECT_EQ(h.flash(0x140010, 2), (std::vector<std::uint8_t> { 'x', 'y' }));

    EXPECT_EQ(h.receiveError(6, fileData(0, 0x20, "missing", 1)), "Message Read Error");
    EXPECT_EQ(h.flash(0x140020, 1), (std::vector<std::uint8_t> { 0xFF }));
    EXPECT_EQ(h.receiveError(6, fileData(0, 0x10000000 - 0x140000 - 1, "ab")), "SimMemory::write overrun");
    EXPECT_EQ(h.receiveError(6, fileData(0, 0xFFFFFFF0, "ab")), "SimMemory::write overrun");
    // 0x140000 + 0xFFFFFFF0 wrapped to 32 bits would land at 0x13FFF0.
    EXPECT_EQ(h.flash(0x13FFF0, 2), (std::vector<std::uint8_t> { 0xFF, 0xFF }));
}

TEST(RunLoop, PinMessagesReachThePlugin)
{
    HandDrivenHost h;
    h.receive(11, std::string("\x01\x00", 2));
    EXPECT_EQ(h.counter(LastButton), 1u);

    std::string pin;
    simtest::put32(pin, 5001);
    simtest::put64(pin, 0xABCDEF);
    simtest::put64(pin, 42);
    h.receive(9, pin);
    PinRequest request { PinGet, 5001, 0, 0 };
    ASSERT_TRUE(h.host.host().pluginRequest(&request));
    EXPECT_EQ(request.value, 0xABCDEFu);
    EXPECT_EQ(request.extra, 42u);

    // Queries are answered through the channel: only for pins the plug-in answers.
    std::string known;
    simtest::put32(known, 5001);
    std::string unknown;
    simtest::put32(unknown, 4999);
    h.receive(10, unknown);
    EXPECT_TRUE(h.host.channel().pending().empty());
    EXPECT_TRUE(h.host.channel().inFlight().buffers.empty());
    h.receive(10, known);
    ASSERT_EQ(h.host.channel().inFlight().buffers.size(), 2u);
    const auto& body = h.host.channel().inFlight().buffers.back();
    std::string expected;
    simtest::put32(expected, 5001);
    simtest::put64(expected, 0xABCDEF);
    simtest::put64(expected, 42);
    EXPECT_EQ(std::string(body.begin(), body.end()), expected);
}

TEST(RunLoop, OtherMessages)
{
    HandDrivenHost h;
    EXPECT_EQ(h.receiveError(12, "xyz"), "Unknown message ID");
    EXPECT_EQ(h.receiveError(2, "no terminator"), "Message Read Error");
    EXPECT_EQ(h.receiveError(2, std::string("name\0", 5)), "");
    EXPECT_EQ(h.receiveError(3, std::string("{}\0", 3)), "");
    EXPECT_EQ(h.receiveError(5, "ignored bytes"), "");
    EXPECT_EQ(h.counter(Starts), 1u);

    simtest::CapturedLog log;
    std::string alert;
    simtest::put32(alert, 7);
    alert += std::string("check engine\0", 13);
    ::testing::internal::CaptureStdout();
    h.receive(1, alert);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Alert: \ncheck engine\n");
    EXPECT_TRUE(log.contains("<Warning> :Received Alert:7check engine"));
    EXPECT_EQ(h.receiveError(1, ""), "Message Read Error");
}
