// Tests of the host interface with the test plug-in loaded in this process.
#include "simrunner/host_impl.h"

#include "platform/shm/shm.h"
#include "sim_test_support.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>

using namespace simrunner;
using simtest::pluginCounter;
using simtest::ScopedEnv;

namespace {

// Numbers passed to pluginCounter to read a count kept by the plug-in. Reading CanFrames after one
// delivery of 2049 frames gives 2049, and StreamBytes gives 3 after streams of two bytes and one
// byte.
enum : std::uint32_t {
    Starts = 7000,
    Ticks = 7001,
    Steps = 7002,
    Frames = 7003,
    CanFrames = 7004,
    StreamBytes = 7005
};

// Hands over pointer and length, so the path's bytes are read as UTF-8 unchanged and no
// terminating zero is relied on.
vork::String pathText(const std::filesystem::path& path)
{
    return vork::String::fromUtf8(path.native().data(), path.native().size());
}

// Builds a host and drops it again, turning the outcome into text: the exception's message on
// failure, an empty string on success. An empty result therefore also means that the host was
// destroyed before the call returned, which lets the tests use it to ask whether a plug-in can be
// attached. An exception not derived from std::exception passes through to the test.
std::string constructionError(HostOwner* owner, const vork::String& path)
{
    try {
        HostImpl host(owner, path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Makes a frame whose eight data bytes all hold the fill, whatever the length says. A length below
// 8 thus leaves non-zero bytes behind it, which show whether a sender clears them, and a length
// above 8, such as 12, still has eight bytes of data.
CanFrameRecord frameOf(std::uint8_t bus, std::uint32_t id, std::uint8_t length, std::uint8_t fill)
{
    CanFrameRecord frame;
    frame.bus = bus;
    frame.id = id;
    frame.length = length;
    std::fill(frame.data, frame.data + 8, fill);
    return frame;
}

// Keeps the plug-in library loaded (and its state) for the life of the object.
struct HeldLibrary
{
    // dlopen counts its users, so a host that loads the same file shares this copy, and the host's
    // own dlclose does not unload it. A failed load leaves the handle null, which the user of this
    // object has to check.
    explicit HeldLibrary(const std::filesystem::path& path)
        : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~HeldLibrary()
    {
        // The handle is null when dlopen failed, and there is then no reference to give back.
        if (handle)
            dlclose(handle);
    }
    void* handle;
};

} // namespace

// Takes the three stages of loading in turn: the system loader refuses the file, the library loads
// but lacks the entry function, and the entry function is there but reports failure. The messages
// share a beginning with the full path and differ in their ending.
TEST(HostImpl, LoadFailuresNameTheirCause)
{
    simtest::RecordingOwner owner;
    const std::string notALibrary = std::string(QOR_TEST_DATA) + "/not_a_library.so";
    EXPECT_EQ(constructionError(&owner, pathText(notALibrary)),
        "Failed to load library " + notALibrary + ": not a shared library (no ELF header)");
    EXPECT_EQ(constructionError(&owner, pathText(NOINIT_PLUGIN)),
        "Failed to load library " + std::string(NOINIT_PLUGIN) + ": SIM_simulator_init not found.");
    // Set after the first two cases, this makes the plug-in refuse its own initialization. It
    // stays in force until the test ends.
    ScopedEnv refuse("SIMTEST_REFUSE_INIT", "1");
    EXPECT_EQ(constructionError(&owner, pathText(TEST_PLUGIN)),
        "Failed to load library " + std::string(TEST_PLUGIN) + ": Simulator plugin initialization failed.");
}

TEST(HostImpl, OnlyOneHostAttachesToAPluginAtATime)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    {
        // This host must stay alive during the next check, because it is its hold on the plug-in
        // that makes the second attachment fail. The inner block ends its life before the last
        // check.
        HostImpl first(&owner, pathText(folder.plugin()));
        EXPECT_EQ(constructionError(&owner, pathText(folder.plugin())),
            "Failed to load library " + folder.plugin().string() + ": Simulator plugin initialization failed.");
    }
    // The first host closed the plug-in, so a new one attaches.
    EXPECT_EQ(constructionError(&owner, pathText(folder.plugin())), "");
}

// The failures here come after the plug-in was attached: one from an empty shell layout, one from
// a missing display size. If a failing constructor left the plug-in attached, the last
// construction would be refused like a second host.
TEST(HostImpl, APluginAttachedBeforeAFailureIsClosedAgain)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    folder.addShell("EmptyShell", "");
    // Without this hold the library could be unloaded after each failed host and start afresh on
    // the next load. The last check would then pass even if the plug-in had never been closed.
    HeldLibrary held(folder.plugin());
    ASSERT_NE(held.handle, nullptr);
    {
        // The block limits the setting to this case. Were the shell still selected below, its
        // empty layout would be in play there too, instead of the default layout that needs the
        // display size.
        ScopedEnv shell("SIMTEST_SHELL", "EmptyShell");
        EXPECT_EQ(constructionError(&owner, pathText(folder.plugin())), "Display Shell DLL: Empty layout");
    }
    {
        ScopedEnv size("SIMTEST_SIZE", "none");
        EXPECT_EQ(
            constructionError(&owner, pathText(folder.plugin())), "Could not get display size from firmware");
    }
    // Still loaded (held here) and attachable: each failed host ran the plug-in's close.
    EXPECT_EQ(constructionError(&owner, pathText(folder.plugin())), "");
}

TEST(HostImpl, FramesAreDeliveredInOrderAndEachReadsItsOwnData)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    host.queueCanFrame(frameOf(0, 0x100, 8, 0x11));
    // The length of 2 leaves six bytes holding 0x22 behind the valid ones, and the length of 12 in
    // the next frame exceeds the eight data bytes. Together they cover both sides of the size of
    // data.
    host.queueCanFrame(frameOf(1, 0x101, 2, 0x22));
    host.queueCanFrame(frameOf(0, 0x102, 12, 0x33));
    // One call hands over the whole queue, across both buses, in the order of queueing.
    host.deliverInputs();
    EXPECT_EQ(host.queuedCanFrames(), 0u);
    // The plug-in reads each frame with canReadData on its bus and sends it back.
    ASSERT_EQ(owner.frames.size(), 3u);
    const std::uint32_t ids[3] = { 0x100, 0x101, 0x102 };
    const std::uint8_t lengths[3] = { 8, 2, 12 };
    const std::uint8_t fills[3] = { 0x11, 0x22, 0x33 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(owner.frames[i].id, ids[i]);
        EXPECT_EQ(owner.frames[i].length, lengths[i]);
        EXPECT_EQ(owner.frames[i].data[0], fills[i]);
        // Bytes beyond the length are sent as zero.
        EXPECT_EQ(owner.frames[i].data[7], lengths[i] >= 8 ? fills[i] : 0);
    }

    // Read on another bus than the one being delivered, or with nothing queued: untouched.
    host.queueCanFrame(frameOf(0, 0x200, 8, 0x44));
    // The starting values 1 and 99 differ from what the queued frame holds, so a read that wrongly
    // wrote something would show.
    std::uint8_t data[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
    std::uint8_t length = 99;
    host.canReadData(1, data, &length);
    EXPECT_EQ(length, 99);
    EXPECT_EQ(data[0], 1);
    // Before any delivery, a read on the right bus sees the waiting frame.
    host.canReadData(0, data, &length);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(data[0], 0x44);
    host.deliverInputs();
    // The queue is empty now, so data and length keep what the previous read put there.
    host.canReadData(0, data, &length);
    EXPECT_EQ(data[0], 0x44);
    EXPECT_EQ(length, 8);
}

TEST(HostImpl, AFullQueueKeepsTheNewest2049Frames)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    // Queues 51 frames more than are kept. The oldest give way, ids 0 to 50, so the first one
    // delivered is 2100 - 2049 = 51 and the last is 2099. The fill byte wraps at 256, which does
    // no harm because the frames are told apart by id.
    for (std::uint32_t i = 0; i < 2100; ++i)
        host.queueCanFrame(frameOf(0, i, 1, static_cast<std::uint8_t>(i)));
    EXPECT_EQ(host.queuedCanFrames(), 2049u);
    host.deliverInputs();
    EXPECT_EQ(pluginCounter(host, CanFrames), 2049u);
    ASSERT_EQ(owner.frames.size(), 2049u);
    EXPECT_EQ(owner.frames.front().id, 2100u - 2049u);
    EXPECT_EQ(owner.frames.back().id, 2099u);
}

// The length is passed on as given, even when it is 12, while the data is cut to eight bytes or
// padded with zeros up to eight. A receiver must therefore not take the length as the number of
// bytes present in data.
TEST(HostImpl, TransmittedFramesCarryTheirLengthAndAtMostEightBytes)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    const std::uint8_t twelve[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    Simrunner& interface = host;
    interface.canTransmit(1, 0x7DF, twelve, 12);
    interface.canTransmit(0, 0x123, twelve, 3);
    ASSERT_EQ(owner.frames.size(), 2u);
    EXPECT_EQ(owner.frames[0].length, 12);
    EXPECT_EQ(std::vector<std::uint8_t>(owner.frames[0].data, owner.frames[0].data + 8),
        (std::vector<std::uint8_t> { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(owner.frames[1].length, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(owner.frames[1].data, owner.frames[1].data + 8),
        (std::vector<std::uint8_t> { 1, 2, 3, 0, 0, 0, 0, 0 }));
}

TEST(HostImpl, StreamRingsKeepTheLast1024Bytes)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    // The values i * 7 modulo 256 repeat after 256 bytes. The ring drops the first 1500 - 1024 =
    // 476 bytes, which is no multiple of 256, so keeping the wrong end of the input would give
    // different contents.
    std::vector<std::uint8_t> big(1500);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 7);
    host.receiveStreamBytes(4, 1500, big.data());
    EXPECT_EQ(host.streamAvailable(4), 1024);
    std::vector<std::uint8_t> read(1024);
    // Asks for 2000 bytes although 1024 are waiting and the buffer holds 1024. The read has to
    // stop at what is available, or it would write past the end of the vector.
    host.streamRead(4, read.data(), 2000);
    EXPECT_EQ(read, std::vector<std::uint8_t>(big.end() - 1024, big.end()));
    EXPECT_EQ(host.streamAvailable(4), 0);

    std::vector<std::uint8_t> first(700, 0xA1);
    std::vector<std::uint8_t> second(700, 0xB2);
    // Marks the last byte of the first block, so the exact place where the two blocks meet is
    // checked as well.
    first[699] = 0x01;
    host.receiveStreamBytes(6, 700, first.data());
    host.receiveStreamBytes(6, 700, second.data());
    EXPECT_EQ(host.streamAvailable(6), 1024);
    std::vector<std::uint8_t> expected;
    expected.reserve(1024);
    // 1400 bytes arrive in two parts and 1024 stay. The second block is kept whole with its 700
    // bytes, which leaves room for the last 1024 - 700 = 324 bytes of the first.
    expected.insert(expected.end(), first.end() - 324, first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    std::vector<std::uint8_t> both(1024);
    host.streamRead(6, both.data(), 1024);
    EXPECT_EQ(both, expected);

    // A length of zero is accepted with a null pointer and leaves the stream empty.
    host.receiveStreamBytes(6, 0, nullptr);
    EXPECT_EQ(host.streamAvailable(6), 0);
    std::uint8_t partial[2] = {};
    const std::uint8_t three[3] = { 7, 8, 9 };
    host.receiveStreamBytes(6, 3, three);
    // A read shorter than the contents takes the oldest bytes, here 7 and 8, and leaves the rest
    // for later.
    host.streamRead(6, partial, 2);
    EXPECT_EQ(partial[0], 7);
    EXPECT_EQ(host.streamAvailable(6), 1);
}

TEST(HostImpl, StreamsWithBytesAreSignalledInNumberOrder)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    const std::uint8_t a[2] = { 1, 2 };
    const std::uint8_t b[1] = { 3 };
    // Stream 3 receives its byte before stream 0 does, so the order seen below comes from the
    // stream numbers and not from the time of arrival.
    host.receiveStreamBytes(3, 1, b);
    host.receiveStreamBytes(0, 2, a);
    host.streamAvailable(1); // known, but empty
    host.deliverInputs();
    // The plug-in echoes what it is signalled for.
    ASSERT_EQ(owner.streams.size(), 2u);
    EXPECT_EQ(owner.streams[0].stream, 0);
    EXPECT_EQ(owner.streams[0].bytes, (std::vector<std::uint8_t> { 1, 2 }));
    EXPECT_EQ(owner.streams[1].stream, 3);
    EXPECT_EQ(owner.streams[1].bytes, (std::vector<std::uint8_t> { 3 }));
    EXPECT_EQ(pluginCounter(host, StreamBytes), 3u);
}

TEST(HostImpl, LedTableGrowsToTheLedNumber)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    // Numbers count from zero, so LED 5 needs a table of six entries. The five created on the way
    // have colour 0 and level 0.
    host.setLedColour(5, 0xFF0000);
    ASSERT_EQ(host.ledStates().size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(host.ledStates()[i].colour, 0u);
        EXPECT_EQ(host.ledStates()[i].level, 0.0);
    }
    EXPECT_EQ(host.ledStates()[5].colour, 0xFF0000u);
    // The LED number is cut to its low 16 bits: 0x10002 becomes 2. The table therefore stays at
    // six entries and the level goes to entry 2.
    host.setLedLevel(0x10002, 0.25);
    EXPECT_EQ(host.ledStates().size(), 6u);
    EXPECT_EQ(host.ledStates()[2].level, 0.25);
}

TEST(HostImpl, MemoryOperationsByRegionNumber)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    Simrunner& interface = host;
    // Fresh contents depend on the region: 0 and 4 start as 0xFF, 2 and 3 as zero. The reads below
    // take a byte inside region 0, the last byte of regions 2 and 3, and the first of region 4.
    interface.memoryAllocate(0, 0x1000000);
    interface.memoryAllocate(2, 0x8000);
    interface.memoryAllocate(3, 256);
    interface.memoryAllocate(4, 0x80000);
    EXPECT_EQ(interface.memoryPointer(0)[0x123456], 0xFF);
    EXPECT_EQ(interface.memoryPointer(2)[0x7FFF], 0x00);
    EXPECT_EQ(interface.memoryPointer(3)[255], 0x00);
    EXPECT_EQ(interface.memoryPointer(4)[0], 0xFF);

    // Of the value 0x1234 the low byte is used, and it is repeated for the given count. Reading
    // from offset 9 gives the untouched zero before the range, then 0x34 twice.
    interface.memorySet(2, 10, 0x1234, 2);
    std::uint8_t back[3] = {};
    interface.memoryRead(2, 9, back, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3), (std::vector<std::uint8_t> { 0x00, 0x34, 0x34 }));

    interface.memoryAllocate(1, 0x10000000);
    EXPECT_EQ(host.region(1).size(), 0x10000000u);
    // The message is compared as well as the type, which EXPECT_THROW would not do. FAIL ends the
    // test if no exception comes.
    try {
        interface.memoryPointer(1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "File based NAND simulation does not allow pointer access");
    }
    std::vector<std::uint8_t> page(2048, 0);
    // 0x0FFFF800 + 2048 is exactly 0x10000000, so this reads the last page up to the region's end.
    // It has never been written and reads as 0xFF.
    interface.memoryRead(1, 0x0FFFF800, page.data(), 2048);
    EXPECT_EQ(page, std::vector<std::uint8_t>(2048, 0xFF));
    try {
        const std::uint8_t five[5] = {};
        // Four bytes would fit and the fifth lies past the end. The write is refused as a whole,
        // which the check after it confirms: the first byte of the range is still 0xFF.
        interface.memoryWrite(4, 0x80000 - 4, five, 5);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SimMemory::write overrun");
    }
    EXPECT_EQ(interface.memoryPointer(4)[0x80000 - 4], 0xFF);
    std::uint8_t none = 0;
    EXPECT_THROW(interface.memoryRead(9, 0, &none, 1), std::runtime_error);
}

TEST(HostImpl, FlashRegionTakesThePluginsFlashSize)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    EXPECT_EQ(host.setupImageOffset(), 0x140000u);
    SimMemory& flash = host.flashRegion();
    EXPECT_EQ(flash.size(), 0x10000000u);
    EXPECT_TRUE(flash.heldInFile());
    const std::uint8_t bytes[2] = { 0x12, 0x34 };
    // Writes through the host's own view of the flash before the plug-in interface allocates
    // region 1. The read through region 1 then shows that both reach the same memory and that the
    // allocation did not clear it.
    flash.write(0x140000, bytes, 2);
    // The plug-in's own allocation of the same size keeps the image.
    host.memoryAllocate(1, 0x10000000);
    std::uint8_t back[3] = {};
    host.memoryRead(1, 0x140000, back, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3), (std::vector<std::uint8_t> { 0x12, 0x34, 0xFF }));
}

TEST(HostImpl, PluginInformationWithTheDefaultLayout)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    // The layout text has bare member names, while pluginInfo below gives the same content as JSON
    // with quoted names. Both are compared as text, so the order of members counts.
    EXPECT_EQ(host.layoutText(),
        "{layout:{buttons:[],leds:[],panel_corner_size:0,panel_border:0,"
        "panel_rect:{x:0,y:0,w:800,h:480}}}");
    EXPECT_EQ(host.pluginInfo(),
        "{\"layout\":{\"buttons\":[],\"leds\":[],\"panel_corner_size\":0,\"panel_border\":0,"
        "\"panel_rect\":{\"x\":0,\"y\":0,\"w\":800,\"h\":480}},\"name\":\"Test Panel\",\"version\":\"0.1\","
        "\"logging_version\":0,\"page_size\":2048,\"ecc_size\":0}");
}

TEST(HostImpl, PluginInformationWithAShellAndExtraMembers)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    // The shell brings its own name and an extra member. The plug-in's name replaces the shell's
    // but stays in its place after skin, and ecc_size from SIMTEST_INFO replaces the usual 0 in
    // the same way, while serial goes to the end.
    folder.addShell("Shell", "{layout:{panel_rect:{w:800,h:480}},skin:\"dark\",name:\"shell name\"}");
    ScopedEnv shell("SIMTEST_SHELL", "Shell");
    ScopedEnv info("SIMTEST_INFO", "{\"ecc_size\":64,\"serial\":\"A1\"}");
    HostImpl host(&owner, pathText(folder.plugin()));
    // Members keep their first place when set again; new ones are appended.
    EXPECT_EQ(host.pluginInfo(),
        "{\"layout\":{\"panel_rect\":{\"w\":800,\"h\":480}},\"skin\":\"dark\","
        "\"name\":\"Test Panel\",\"version\":\"0.1\",\"logging_version\":0,"
        "\"page_size\":2048,\"ecc_size\":64,\"serial\":\"A1\"}");
}

TEST(HostImpl, TheSharedFrameMemoryFollowsTheShell)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    std::vector<std::uint32_t> picture(40 * 30, 0xFF203040);
    // Clears a 20 x 20 hole at (10, 5). It must agree with panel_rect in the layout and with
    // SIMTEST_SIZE, or the panel would be hidden in part by the picture.
    for (std::uint32_t y = 5; y < 25; ++y)
        for (std::uint32_t x = 10; x < 30; ++x)
            picture[y * 40 + x] = 0; // the panel shows through
    folder.addShell("Small",
        "{layout:{panel_rect:{x:10,y:5,w:20,h:20},buttons:[{x:1,y:2,w:3,h:4}],"
        "leds:[{x:0,y:0,w:2,h:2}]}}",
        simtest::pngOf(40, 30, picture));
    ScopedEnv shell("SIMTEST_SHELL", "Small");
    ScopedEnv size("SIMTEST_SIZE", "20x20");
    std::string name;
    {
        HostImpl host(&owner, pathText(folder.plugin()));
        ASSERT_TRUE(host.shellImage());
        EXPECT_EQ(host.sharedMemory().geometry().width, 40u);
        EXPECT_EQ(host.sharedMemory().geometry().height, 30u);
        name = host.sharedMemory().name();
        host.startFirmware(); // draws frame 1 and switches LED 0 on (green)
        auto view = platform::shm::SharedMemory::open(name, false);
        const std::uint8_t* block = view.data();
        EXPECT_EQ(simtest::le32(block + 8), 1u);
        // Byte 12 of the block selects one of the 64-bit offsets that start at byte 16, and an
        // offset counts from its own position. With index 1, for example, the entry is at 16 + 8 =
        // 24 and the buffer starts at 24 plus the value found there.
        const std::uint8_t* buffer = block + 16 + 8 * block[12] + simtest::le64(block + 16 + 8 * block[12]);
        auto pixel = [&](std::uint32_t x, std::uint32_t y) {
            // Pixels begin 12 bytes into the buffer. A row takes 160 bytes, 40 pixels of 4 bytes
            // each.
            const std::uint8_t* p = buffer + 12 + y * 160 + 4 * x;
            return std::vector<std::uint8_t> { p[0], p[1], p[2], p[3] };
        };
        // Panel pixel (3, 4) of frame 1: red 3, green 4, blue 1.
        EXPECT_EQ(pixel(13, 9), (std::vector<std::uint8_t> { 1, 4, 3, 0xFF }));
        EXPECT_EQ(pixel(39, 29), (std::vector<std::uint8_t> { 0x40, 0x30, 0x20, 0xFF }));
        // The LED is drawn, then the opaque picture over it wins.
        EXPECT_EQ(pixel(0, 0), (std::vector<std::uint8_t> { 0x40, 0x30, 0x20, 0xFF }));
        // The offset at byte 32 also counts from its own position. The table starts with a 32-bit
        // number of buttons, and the width is the third 16-bit value of an entry, 4 bytes in.
        const std::uint8_t* table = block + 32 + simtest::le64(block + 32);
        EXPECT_EQ(simtest::le32(table), 1u);
        EXPECT_EQ(simtest::le16(table + 4 + 4), 3) << "the button's width";
    }
    // Checked after the inner block, because the name goes away with the host.
    EXPECT_FALSE(platform::shm::SharedMemory::exists(name));
}

TEST(HostImpl, ReservedOperationsAnswerAsFixed)
{
    simtest::RecordingOwner owner;
    simtest::PluginFolder folder;
    HostImpl host(&owner, pathText(folder.plugin()));
    Simrunner& i = host;
    EXPECT_EQ(i.interfaceVersion(), 1);
    EXPECT_EQ(i.reserved1(5), 0);
    EXPECT_FALSE(i.reserved2(5));
    EXPECT_EQ(i.reserved4(5), 0);
    EXPECT_FALSE(i.reserved5(5));
    EXPECT_TRUE(i.canReady(3));
    EXPECT_EQ(i.canStatus(3), 0);
    std::uint32_t word = 11;
    std::uint8_t a = 1, b = 2, c = 3;
    // The four outputs start with known values and must come back untouched, so a caller has to
    // set them beforehand.
    i.nandInfo(&word, &a, &b, &c);
    EXPECT_EQ(word, 11u);
    EXPECT_EQ(a + b + c, 6);
}
