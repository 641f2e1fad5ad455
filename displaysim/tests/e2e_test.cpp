// End to end: the real Simrunner runs the plug-in alone on a setup image written by hand, inside the
// plug-in's display shell, and the frames it publishes in shared memory must show the boot text, the
// splash screen and then the first page, each as its golden picture. Over the control pipe, CAN frames
// and GPS bytes sent to the host reach the plug-in's outputs, and its OBD-II requests come back.
#include "gauge_fixture.h"
#include "png_io.h"
#include "sample_setup.h"

#include "displaysim/graphics.h"

#include "platform/pipe/pipe.h"
#include "platform/process/process.h"
#include "platform/shm/shm.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace pp = platform::process;
using namespace std::chrono_literals;

constexpr auto kPatience = 60s;

// The shared frame memory a process has mapped, found among its mappings.
std::string frameMemoryOf(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto at = line.find("/dev/shm/");
        if (at == std::string::npos)
            continue;
        std::string name = line.substr(at + 9);
        if (const auto space = name.find(' '); space != std::string::npos)
            name.resize(space);
        if (name.size() == 32)
            return name;
    }
    return {};
}

std::uint32_t le32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Reads the latest frame as the front end does: under the block's spin lock.
struct FrameReader
{
    explicit FrameReader(const std::string& name)
        : memory(platform::shm::SharedMemory::open(name, true))
    {
    }

    bool next(std::uint32_t& counter, dstest::Picture& picture)
    {
        std::uint8_t* block = memory.data();
        std::atomic_ref<std::uint32_t> lock(*reinterpret_cast<std::uint32_t*>(block + 4));
        for (std::uint32_t expected = 0; !lock.compare_exchange_weak(expected, 1); expected = 0)
            std::this_thread::yield();
        const std::uint32_t now = le32(block + 8);
        const bool fresh = now != counter;
        if (fresh) {
            counter = now;
            const std::uint8_t* field = block + 16 + 8 * block[12];
            std::int64_t position;
            std::memcpy(&position, field, 8);
            const std::uint8_t* buffer = field + position;
            std::uint16_t width, height, stride;
            std::memcpy(&width, buffer, 2);
            std::memcpy(&height, buffer + 2, 2);
            std::memcpy(&stride, buffer + 4, 2);
            picture.width = width;
            picture.height = height;
            picture.pixels.resize(std::size_t(width) * height);
            for (std::uint32_t row = 0; row < height; ++row)
                std::memcpy(picture.pixels.data() + std::size_t(row) * width, buffer + 12 + std::size_t(row) * stride,
                    std::size_t(width) * 4);
        }
        lock.store(0);
        return fresh;
    }

    platform::shm::SharedMemory memory;
};

TEST(EndToEnd, SimrunnerShowsTheSplashThenTheFirstPage)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path setup = folder / "race.qorvx7.bin";
    qor::testing::writeFile(setup, dstest::splashAndPageImage(1500));

    pp::SpawnOptions options;
    const pid_t pid = pp::spawn(
        { SIMRUNNER_PROGRAM, "--setup-name=" + setup.string(), "--plugin-name=" PLUGIN_LIBRARY }, options);
    ASSERT_GT(pid, 0);
    struct Reaper
    {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0 && !pp::hasExited(pid))
                pp::sendSignal(pid, SIGKILL);
            if (pid > 0)
                pp::reap(pid);
        }
    } reaper { pid };

    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string name;
    while (name.empty() && std::chrono::steady_clock::now() < deadline && !pp::hasExited(pid)) {
        name = frameMemoryOf(pid);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(name.empty()) << "the host published no frame memory";
    FrameReader reader(name);

    // Which screen a frame shows, by the colour at the panel's centre (the panel sits at 100, 80).
    const auto screenOf = [](const dstest::Picture& frame) {
        const std::uint32_t centre = frame.pixels[(80 + 240) * std::size_t(frame.width) + 100 + 400];
        if (centre == displaysim::presentPixel(dstest::kRedScreen))
            return std::string("e2e_splash");
        if (centre == displaysim::presentPixel(dstest::kBlueScreen))
            return std::string("e2e_page1");
        if (centre == 0xFF000000u)
            return std::string("e2e_boot");
        return std::string("unexpected");
    };
    std::uint32_t counter = 0;
    dstest::Picture frame;
    std::vector<std::string> seen;
    while (std::chrono::steady_clock::now() < deadline && (seen.empty() || seen.back() != "e2e_page1")) {
        if (!reader.next(counter, frame)) {
            std::this_thread::sleep_for(2ms);
            continue;
        }
        ASSERT_EQ(frame.width, 1000u);
        ASSERT_EQ(frame.height, 640u);
        const std::string screen = screenOf(frame);
        if (seen.empty() || seen.back() != screen) {
            seen.push_back(screen);
            ASSERT_NE(screen, "unexpected") << dstest::compareWithGolden(frame, "e2e_page1");
            EXPECT_EQ(dstest::compareWithGolden(frame, screen), "") << screen;
        }
    }
    // The boot frame may come and go before the memory is found; the splash and the page may not.
    if (!seen.empty() && seen.front() == "e2e_boot")
        seen.erase(seen.begin());
    EXPECT_EQ(seen, (std::vector<std::string> { "e2e_splash", "e2e_page1" }));

    pp::sendSignal(pid, SIGTERM);
    while (!pp::hasExited(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const int status = pp::reap(pid);
    reaper.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(platform::shm::SharedMemory::exists(name)) << "the host removed its frame memory";
    // A clean run without a front end logs no error (the plug-in's CAN frames have nowhere to go).
    const fs::path logs = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "OrpinHost" / "log";
    int logFiles = 0;
    for (const auto& entry : fs::directory_iterator(logs)) {
        ++logFiles;
        const std::string log = qor::testing::readFile(entry.path());
        EXPECT_EQ(log.find("<Error>"), std::string::npos) << log;
    }
    EXPECT_GT(logFiles, 0);
}

// The front end's end of the control pipe: framed messages of u16 type, u32 length and a body.
class FrontEnd
{
public:
    FrontEnd()
        : name_("dse2e-" + std::to_string(getpid()))
        , server_("\\\\.\\pipe\\" + name_)
    {
    }
    const std::string& name() const { return name_; }
    void accept() { stream_ = server_.accept(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience)); }
    void send(std::uint16_t type, const std::string& body)
    {
        std::string message;
        put(message, type, 2);
        put(message, static_cast<std::uint32_t>(body.size()), 4);
        stream_.write(message + body);
    }
    /// The next message (type 0xFFFF when the host closed or the time ran out).
    std::pair<std::uint16_t, std::string> read(std::chrono::steady_clock::time_point deadline)
    {
        const std::string header = exactly(6, deadline);
        if (header.size() < 6)
            return { 0xFFFF, {} };
        const auto* h = reinterpret_cast<const std::uint8_t*>(header.data());
        return { static_cast<std::uint16_t>(h[0] | h[1] << 8), exactly(le32(h + 2), deadline) };
    }
    static void put(std::string& out, std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(value >> (8 * i));
    }

private:
    std::string exactly(std::size_t count, std::chrono::steady_clock::time_point deadline)
    {
        std::string out(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !stream_.waitReadable(left))
                break;
            const std::size_t n = stream_.read(out.data() + got, count - got);
            if (n == 0)
                break;
            got += n;
        }
        out.resize(got);
        return out;
    }

    std::string name_;
    platform::pipe::PipeServer server_;
    platform::pipe::PipeStream stream_;
};

constexpr std::uint16_t stdReg(std::uint32_t id) { return static_cast<std::uint16_t>(((id >> 3) & 0xFF) | ((id & 7) << 13)); }

constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kRed = 0xF800;

// A value gauge at (10, y), white, red at 100 and above (20 for the year).
std::string valueGauge(int y, std::uint32_t font, double warning)
{
    return dstest::gauge(6,
        dstest::TagList()
            .u16(VID_POSX, 10)
            .u16(VID_POSY, static_cast<std::uint16_t>(y))
            .u16(VID_TEXT_COLOUR, kWhite)
            .u16(VID_WARNING_COLOUR, kRed)
            .u8(1107, 0)
            .text(1016, "#")
            .u32(VID_FONT_ADDR, font)
            .f64(1045, warning),
        { { static_cast<std::uint16_t>(y / 40) } });
}

// CAN port 0 on the bus; three value gauges on screen 0: a signal of 0x123, the engine speed asked
// for over OBD-II and the GPS year; the readable font behind the image.
std::string liveImage()
{
    using dstest::TagList;
    const std::vector<std::string> outputs {
        dstest::record(TagList().u16(1040, 19).u16(VID_CANCODE, stdReg(0x123)).u8(VID_CANMASK, 3)),
        dstest::record(TagList()
                .u16(1040, 19)
                .u16(VID_CANCODE, stdReg(0x7E0))
                .u8(VID_OBDII_PID, 0x0C)
                .u8(VID_REL_RATE, 0)
                .u8(VID_CAN_DBC_START_BIT, 32)
                .u8(VID_CAN_DBC_LENGTH, 16)
                .u8(VID_CAN_DBC_DATA_TYPE, 1)),
        dstest::record(TagList().u16(1040, 239).u16(VID_IDNUM, 8)),
    };
    const auto image = [&](std::uint32_t font) {
        TagList top;
        top.count(143, 1).count(105, 1).count(107, static_cast<std::uint16_t>(outputs.size()));
        std::string outputList;
        for (const std::string& o : outputs)
            outputList += o;
        return dstest::setupImage(top,
            { dstest::record(TagList().u8(VID_CONNECTION, 2)),
                dstest::screenRecord(0, 0, { valueGauge(0, font, 100), valueGauge(40, font, 100), valueGauge(80, font, 20) }),
                outputList });
    };
    const std::string probe = image(0);
    std::string full = image(static_cast<std::uint32_t>(probe.size()));
    const std::vector<std::uint8_t> font = dstest::readableFontBytes();
    full += dstest::runLength(std::string(font.begin(), font.end()));
    const auto length = static_cast<std::uint32_t>(full.size());
    for (int i = 0; i < 4; ++i)
        full[10 + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
    return full;
}

std::string canBody(std::uint8_t bus, std::uint32_t id, std::vector<std::uint8_t> data)
{
    std::string body;
    FrontEnd::put(body, bus, 1);
    FrontEnd::put(body, data.size(), 1);
    FrontEnd::put(body, id, 4);
    data.resize(8);
    body.append(data.begin(), data.end());
    return body;
}

std::string navPvtFrame(std::uint16_t year)
{
    std::string payload(92, '\0');
    payload[4] = static_cast<char>(year & 0xFF);
    payload[5] = static_cast<char>(year >> 8);
    std::string frame { '\x01', '\x07', 92, 0 };
    frame += payload;
    std::uint8_t a = 0, b = 0;
    for (char c : frame) {
        a = static_cast<std::uint8_t>(a + static_cast<std::uint8_t>(c));
        b = static_cast<std::uint8_t>(b + a);
    }
    return std::string { '\xB5', '\x62' } + frame + static_cast<char>(a) + static_cast<char>(b);
}

TEST(EndToEnd, CanFramesAndGpsBytesOverThePipeReachTheScreen)
{
    FrontEnd front;
    pp::SpawnOptions options;
    const pid_t pid = pp::spawn({ SIMRUNNER_PROGRAM, front.name(), PLUGIN_LIBRARY }, options);
    ASSERT_GT(pid, 0);
    struct Reaper
    {
        pid_t pid;
        ~Reaper()
        {
            if (pid > 0 && !pp::hasExited(pid))
                pp::sendSignal(pid, SIGKILL);
            if (pid > 0)
                pp::reap(pid);
        }
    } reaper { pid };
    front.accept();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    const auto name = front.read(deadline);
    ASSERT_EQ(name.first, 2);
    ASSERT_EQ(name.second.size(), 33u);
    FrameReader reader(name.second.substr(0, 32));

    const std::string image = liveImage();
    for (std::size_t offset = 0; offset < image.size(); offset += 32768) {
        const std::string piece = image.substr(offset, 32768);
        std::string chunk;
        FrontEnd::put(chunk, 0, 2);
        FrontEnd::put(chunk, offset, 8);
        FrontEnd::put(chunk, piece.size(), 2);
        front.send(6, chunk + piece);
    }
    front.send(5, "");

    // Red pixels in the text row of the gauge at display row y (the panel sits at 100, 80).
    std::uint32_t counter = 0;
    dstest::Picture frame;
    const std::uint32_t red = displaysim::presentPixel(kRed);
    const auto redIn = [&](int y) {
        int n = 0;
        for (int row = 80 + y; row < 80 + y + 16; ++row)
            for (int x = 110; x < 360; ++x)
                n += frame.pixels[std::size_t(row) * frame.width + std::size_t(x)] == red;
        return n;
    };
    // Waits until the gauge at y shows red (or the time runs out); the frames seen must keep the
    // other gauges' state.
    const auto waitForRed = [&](int y) {
        while (std::chrono::steady_clock::now() < deadline) {
            if (reader.next(counter, frame) && redIn(y) > 0)
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    };
    while (counter < 3 && std::chrono::steady_clock::now() < deadline) {
        reader.next(counter, frame);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_GE(counter, 3u);
    EXPECT_EQ(redIn(0) + redIn(40) + redIn(80), 0) << "no value above its warning yet";

    // A plain frame: 0x0200 = 512.
    front.send(7, canBody(0, 0x123, { 0x02, 0x00 }));
    EXPECT_TRUE(waitForRed(0)) << "the signal of 0x123 did not reach its gauge";

    // The plug-in asks for the engine speed; a single-frame answer brings 0x1AF8.
    bool asked = false;
    while (!asked && std::chrono::steady_clock::now() < deadline) {
        const auto message = front.read(deadline);
        if (message.first == 0xFFFF)
            break;
        if (message.first == 7 && message.second.size() == 14) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(message.second.data());
            asked = le32(b + 2) == 0x7E0 && b[7] == 0x01 && b[8] == 0x0C;
        }
    }
    ASSERT_TRUE(asked) << "no OBD-II request for 0x0C";
    front.send(7, canBody(0, 0x7E8, { 0x04, 0x41, 0x0C, 0x1A, 0xF8, 0x55, 0x55, 0x55 }));
    EXPECT_TRUE(waitForRed(40)) << "the OBD-II answer did not reach its gauge";

    // NAV-PVT frames of 2024 on serial stream 0 (several: the receiver resynchronises as it reads).
    std::string gps;
    for (int i = 0; i < 6; ++i)
        gps += navPvtFrame(2024);
    std::string body;
    FrontEnd::put(body, 0, 1);
    FrontEnd::put(body, gps.size(), 2);
    front.send(8, body + gps);
    EXPECT_TRUE(waitForRed(80)) << "the GPS year did not reach its gauge";
    EXPECT_GT(redIn(0), 0);
    EXPECT_GT(redIn(40), 0);

    front.send(0, "");
    while (!pp::hasExited(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const int status = pp::reap(pid);
    reaper.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
