// End to end: the real Simrunner runs the plug-in alone on a setup image written by hand, inside the
// plug-in's display shell, and the frames it publishes in shared memory must show the boot text, the
// splash screen and then the first page, each as its golden picture.
#include "png_io.h"
#include "sample_setup.h"

#include "displaysim/graphics.h"

#include "platform/process/process.h"
#include "platform/shm/shm.h"
#include "testing/testsupport.h"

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
}

} // namespace
