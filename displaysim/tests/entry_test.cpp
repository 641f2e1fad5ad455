// The plug-in's outer surface: attach and detach, the pin list, pin requests, and the library's
// exports.
#include "firmware_fixture.h"

#include "displaysim/lap_timer.h"
#include "displaysim/plugin.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"
#include "testing/testsupport.h"

#include <dlfcn.h>

#include <set>

namespace {

using dstest::FirmwareTest;
using dstest::TestHost;
using simrunner::PinRequest;

PinRequest ask(simrunner::SimPlugin* plugin, std::uint32_t op, std::uint32_t id, std::uint64_t value = 0,
    std::uint64_t extra = 0, bool* answered = nullptr)
{
    PinRequest request { op, id, value, extra };
    const bool answer = plugin->pinRequest(&request);
    if (answered)
        *answered = answer;
    return request;
}

TEST(Entry, InitTwiceGivesTheObjectThenNullAndAgainAfterClose)
{
    TestHost first, second;
    simrunner::SimPlugin* plugin = displaysim::simulatorInit(&first);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(displaysim::simulatorInit(&second), nullptr);
    displaysim::simulatorClose();
    EXPECT_EQ(displaysim::simulatorInit(&second), plugin);
    displaysim::simulatorClose();
}

TEST(Entry, IdentityTexts)
{
    TestHost host;
    simrunner::SimPlugin* plugin = displaysim::simulatorInit(&host);
    ASSERT_NE(plugin, nullptr);
    EXPECT_STREQ(plugin->displayFamily(), "Qor Vx");
    EXPECT_STREQ(plugin->firmwareVersion(), "15x10");
    EXPECT_STREQ(plugin->shellLibraryName(), "Qor_Vx.shell");
    EXPECT_EQ(plugin->interfaceVersion(), 1);
    EXPECT_EQ(plugin->extension(7), 0);
    displaysim::simulatorClose();
}

TEST_F(FirmwareTest, PinMapHas23IdsBeforeItsZero)
{
    const std::uint32_t* map = plugin->pinMap();
    EXPECT_EQ(plugin->pinMap(), map);
    std::vector<std::uint32_t> ids;
    for (const std::uint32_t* id = map; *id; ++id)
        ids.push_back(*id);
    const std::vector<std::uint32_t> expected = { 1, 8, 9, 10, 11, 12, 13, 10000, 10001, 10002, 10003, 10004, 10005,
        10006, 9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008 };
    EXPECT_EQ(ids, expected);
}

TEST_F(FirmwareTest, FlashPartitions)
{
    const struct {
        std::uint32_t id;
        std::uint64_t offset;
        std::uint64_t size;
    } rows[] = {
        { 10000, 0, 0x10000000 },
        { 10001, 0, 0x20000 },
        { 10002, 0x20000, 0x80000 },
        { 10003, 0x140000, 0x1A00000 },
        { 10004, 0x1BE0000, 0x1A00000 },
        { 10005, 0x3680000, 0x100000 },
        { 10006, 0x3820000, 0xC7E0000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        bool answered = false;
        const PinRequest got = ask(plugin, simrunner::PinGet, row.id, 5, 5, &answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ(got.value, row.offset);
        EXPECT_EQ(got.extra, row.size);
        const PinRequest described = ask(plugin, simrunner::PinDescribe, row.id, 5, 5, &answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ(described.value, 0u);
        EXPECT_EQ(described.extra, 0u);
    }
}

TEST_F(FirmwareTest, SimulatedIntegerInputsAnswerFalseWithZerosEvenAfterASet)
{
    bool answered = true;
    ask(plugin, simrunner::PinSet, 9003, 1234, 0, &answered);
    EXPECT_FALSE(answered);
    EXPECT_EQ(displaysim::simulatedInputs().integers[3], 1234u);
    const PinRequest got = ask(plugin, simrunner::PinGet, 9003, 77, 88, &answered);
    EXPECT_FALSE(answered);
    EXPECT_EQ(got.value, 0u);
    EXPECT_EQ(got.extra, 0u);
}

// Nine integer inputs, nine real inputs and seven partitions: the pin after each range is no pin.
TEST_F(FirmwareTest, EachPinRangeEndsAtItsLastPin)
{
    const struct
    {
        std::uint32_t id;
        bool inRange;
    } rows[] = {
        { 9008, true }, { 9009, false }, { 9508, true }, { 9509, false }, { 10006, true }, { 10007, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        bool answered = true;
        const PinRequest got = ask(plugin, simrunner::PinGet, row.id, 77, 88, &answered);
        EXPECT_EQ(answered, row.inRange && row.id >= 10000) << "partitions answer, inputs do not";
        EXPECT_EQ(got.value != 77, row.inRange) << "a pin of a range fills the value in";
    }
}

TEST_F(FirmwareTest, SimulatedRealInputsAreStampedWithTheSystemTime)
{
    boot();
    run(25);
    bool answered = true;
    ask(plugin, simrunner::PinSet, 9502, 300, 0, &answered);
    EXPECT_FALSE(answered);
    std::uint32_t stamp = 0;
    EXPECT_EQ(displaysim::SimInputSource().real(2, &stamp), 300.0);
    EXPECT_EQ(stamp, 25u);
}

// The simulated inputs by index: nine integers and nine reals, nothing outside them.
TEST_F(FirmwareTest, SimulatedInputsByIndexAreTheNineOfEachKind)
{
    boot();
    bool answered = true;
    ask(plugin, simrunner::PinSet, 9000, 11, 0, &answered);
    ask(plugin, simrunner::PinSet, 9008, 19, 0, &answered);
    ask(plugin, simrunner::PinSet, 9500, 5, 0, &answered);
    ask(plugin, simrunner::PinSet, 9508, 6, 0, &answered);
    displaysim::simulatedInputs().loggingSupported = 1; // the word before the integers
    const struct
    {
        int index;
        std::uint32_t integer;
        double real;
    } rows[] = { { -1, 0, 0.0 }, { 0, 11, 5.0 }, { 8, 19, 6.0 }, { 9, 0, 0.0 } };
    const displaysim::SimInputSource source;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(source.integer(row.index), row.integer);
        EXPECT_EQ(source.real(row.index, nullptr), row.real);
    }
}

TEST_F(FirmwareTest, SwitchInputsByIdWithTheirLevels)
{
    const struct {
        std::uint32_t id;
        int port;
        int bit;
        bool activeLow;
    } rows[] = {
        { 1, 0, 24, false },
        { 2, 4, 19, false },
        { 3, 4, 20, true },
        { 10, 4, 20, true },
        { 4, 4, 21, false },
        { 9, 4, 21, false },
        { 5, 4, 22, true },
        { 11, 4, 22, true },
        { 6, 4, 23, true },
        { 12, 4, 23, true },
        { 7, 4, 24, true },
        { 13, 4, 24, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        displaysim::resetInputPorts();
        auto& ports = displaysim::simulatedInputs().ports;
        const std::uint32_t mask = 1u << row.bit;
        bool answered = false;
        const PinRequest described = ask(plugin, simrunner::PinDescribe, row.id, 0, 0, &answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ(described.value, (std::uint64_t(mask) << 32) | (2u | (std::uint32_t(row.bit) << 16)));
        // At boot every input is inactive.
        EXPECT_EQ(ask(plugin, simrunner::PinGet, row.id).value, 0u);
        const PinRequest set = ask(plugin, simrunner::PinSet, row.id, 1, 0, &answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ((ports[static_cast<std::size_t>(row.port)] & mask) != 0, !row.activeLow);
        EXPECT_EQ(ask(plugin, simrunner::PinGet, row.id).value, 1u);
        if (row.activeLow) {
            EXPECT_EQ(set.value, 0u) << "an active-low set answers the bit level";
        }
        const PinRequest cleared = ask(plugin, simrunner::PinSet, row.id, 0);
        EXPECT_EQ(ask(plugin, simrunner::PinGet, row.id).value, 0u);
        if (row.activeLow) {
            EXPECT_EQ(cleared.value, 1u) << "an active-low clear answers the bit level";
        }
        EXPECT_FALSE(ask(plugin, 9, row.id, 0, 0, &answered).value);
        EXPECT_FALSE(answered);
    }
}

TEST_F(FirmwareTest, TwoIdsOfOneBitReadTheSame)
{
    ask(plugin, simrunner::PinSet, 3, 1);
    EXPECT_EQ(displaysim::simulatedInputs().ports[4] & (1u << 20), 0u);
    EXPECT_EQ(ask(plugin, simrunner::PinGet, 3).value, 1u);
    EXPECT_EQ(ask(plugin, simrunner::PinGet, 10).value, 1u);
}

TEST_F(FirmwareTest, ButtonPinIsASetOfTheButtonsSwitch)
{
    bool answered = false;
    const auto before = displaysim::simulatedInputs().ports;
    ask(plugin, simrunner::PinGet, 20001, 2, 1, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(displaysim::simulatedInputs().ports, before);

    ask(plugin, simrunner::PinDescribe, 20001, 0, 1, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(ask(plugin, simrunner::PinGet, 11).value, 1u) << "button 0 is switch 11";
    ask(plugin, simrunner::PinSet, 20001, 1, 0x101, &answered);
    EXPECT_EQ(ask(plugin, simrunner::PinGet, 10).value, 1u) << "button 1 is switch 10, state in the low byte";
    ask(plugin, simrunner::PinSet, 20001, 0, 0);
    EXPECT_EQ(ask(plugin, simrunner::PinGet, 11).value, 0u);
}

// The lap switch is bit 24 of a port: driving it to level 0 (id 1 released, id 7 or 13 pressed, as
// they are active low) ends a lap; other bits and level 1 do not.
TEST_F(FirmwareTest, DrivingABit24SwitchLowTriggersTheLapTimer)
{
    boot();
    ASSERT_NE(displaysim::fw().lapTimer, nullptr);
    const displaysim::LapTimer& laps = *displaysim::fw().lapTimer;
    displaysim::fw().clock->nowMs = 4000;
    displaysim::fw().lapTimer->trigger(); // the first lap starts here
    ASSERT_EQ(laps.lapStartMs, 4000);
    ASSERT_EQ(laps.lapCount, 0);
    const struct
    {
        const char* name;
        std::uint32_t id;
        std::uint64_t value;
        bool lap;
    } rows[] = {
        { "id 1 set", 1, 1, false },
        { "id 1 released", 1, 0, true },
        { "id 1 with only a high byte", 1, 0x100, true },
        { "id 7 pressed", 7, 1, true },
        { "id 7 released", 7, 0, false },
        { "id 13 with only a high byte", 13, 0x100, true },
        { "id 2 released (bit 19)", 2, 0, false },
        { "id 6 pressed (bit 23)", 6, 1, false },
        { "id 12 pressed (bit 23)", 12, 1, false },
    };
    std::uint32_t now = 4000;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        now += 10000; // well past the 3 s a lap lasts at least
        displaysim::fw().clock->nowMs = now;
        const int before = laps.lapCount;
        ask(plugin, simrunner::PinSet, row.id, row.value);
        EXPECT_EQ(laps.lapCount, before + (row.lap ? 1 : 0));
    }
}

TEST_F(FirmwareTest, FixedAnswers)
{
    bool answered = false;
    PinRequest got = ask(plugin, simrunner::PinGet, 20002, 9, 9, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(got.value, 800u | (480u << 16));
    EXPECT_EQ(got.extra, 0u);
    got = ask(plugin, simrunner::PinGet, 8000, 9, 9, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(got.value, 2048u);
    got = ask(plugin, simrunner::PinDescribe, 8000, 9, 9, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(got.value, 0u);
    ask(plugin, simrunner::PinSet, 8000, 9, 9, &answered);
    EXPECT_FALSE(answered);
    for (std::uint32_t id : { 8001u, 8002u }) {
        got = ask(plugin, simrunner::PinGet, id, 9, 9, &answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ(got.value, 0u);
        EXPECT_EQ(got.extra, 0u);
    }
    got = ask(plugin, simrunner::PinGet, 4242, 9, 9, &answered);
    EXPECT_FALSE(answered);
    EXPECT_EQ(got.value, 9u) << "an unknown id leaves the record untouched";
}

TEST_F(FirmwareTest, LoggingFlagSelectsTheModelText)
{
    bool answered = false;
    EXPECT_EQ(ask(plugin, simrunner::PinDescribe, 8, 0, 0, &answered).value, 0xFFFFFFFF00000002u);
    ask(plugin, simrunner::PinSet, 8, 1, 0, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(ask(plugin, simrunner::PinGet, 8).value, 1u);
    boot();
    ASSERT_EQ(host.framesPresented, 1);
    EXPECT_EQ(compareWithGolden(frame(), "boot_logger"), "");
}

// The built library: loaded as the host loads it, exporting the two entries and nothing else.
TEST(PluginLibrary, ExportsTheTwoEntriesOnly)
{
    void* library = dlopen(PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto init = reinterpret_cast<simrunner::SimulatorInitFunction>(dlsym(library, simrunner::kSimulatorInitExport));
    auto close = reinterpret_cast<simrunner::SimulatorCloseFunction>(dlsym(library, simrunner::kSimulatorCloseExport));
    ASSERT_NE(init, nullptr);
    ASSERT_NE(close, nullptr);
    TestHost host, other;
    simrunner::SimPlugin* plugin = init(&host);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(init(&other), nullptr);
    EXPECT_STREQ(plugin->displayFamily(), "Qor Vx");
    close();
    EXPECT_EQ(init(&other), plugin);
    close();
    dlclose(library);

    const std::set<std::string> exported = qor::testing::exportedSymbols(PLUGIN_LIBRARY);
    EXPECT_EQ(exported, (std::set<std::string> { "SIM_simulator_close", "SIM_simulator_init" }));
}

} // namespace
