#include "trelliq/devices/driver_v1.h"

#include "platform/usb/tests/sim_usb.h"
#include "testing/testsupport.h"
#include "trelliq/devices/command_block.h"
#include "trelliq/devices/driver_info.h"
#include "vork/files/paths.h"
#include "vork/port/libusb_port.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace {

using platform::usb::sim::Bytes;
using platform::usb::sim::SimBus;
using platform::usb::sim::SimDisplay;

constexpr std::uint16_t kVx7L = 0x001E; // answers device information, setup length field
constexpr std::uint16_t kVx7 = 0x001D;  // does not answer device information

Bytes le32(std::uint32_t v)
{
    return { std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24) };
}

std::uint32_t le32At(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::string pattern(std::size_t size)
{
    std::string bytes(size, 0);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

class DriverV1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_shared<SimBus>();
        platform::usb::installBackend(bus);
        folder = qor::testing::scratchFolder();
    }
    void TearDown() override
    {
        driver.reset();
        platform::usb::installBackend(nullptr);
    }

    void plug(std::uint16_t product = kVx7L)
    {
        driver.reset();
        if (display)
            bus->unplug(display);
        display = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, product, "1-1");
        bus->plug(display);
        const auto devices = vork::LibUsbPort::enumerate(Display::DisplayUsbVendorId);
        ASSERT_EQ(devices.size(), 1u);
        auto [error, made] = Display::DriverV1::create(devices[0], Display::findDriverInfoByVidPid(
                                                                      Display::DisplayUsbVendorId, product));
        ASSERT_TRUE(error.ok());
        driver = made;
        display->commands.clear();
        display->transfers = 0;
    }

    Display::StreamPtr readStream(const std::string& bytes, const char* name = "source.bin")
    {
        qor::testing::writeFile(folder / name, bytes);
        const vork::String path = vork::fromNativePath(folder / name);
        return std::make_shared<Display::FileReadStream>(path, path);
    }
    Display::StreamPtr writeStream(const char* name = "received")
    {
        return std::make_shared<Display::FileWriteStream>(vork::fromNativePath(folder / name));
    }
    std::string received(const char* name = "received") { return qor::testing::readFile(folder / name); }

    std::shared_ptr<SimBus> bus;
    std::shared_ptr<SimDisplay> display;
    Display::DriverPtr driver;
    std::filesystem::path folder;
};

TEST_F(DriverV1Test, UploadAnnouncesOneMoreByteForMultiplesOf64)
{
    struct Case
    {
        std::size_t size;
        std::uint32_t announced;
        std::size_t dataTransfers;
    };
    const Case cases[] = { { 4096, 4097, 3 }, { 4095, 4095, 2 }, { 100, 100, 1 }, { 2048, 2049, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        plug();
        const std::string bytes = pattern(c.size);
        ASSERT_TRUE(driver->uploadSetup(readStream(bytes)).ok());
        ASSERT_EQ(display->commands.size(), 1u);
        EXPECT_EQ(display->commands[0].block[0], 2);
        EXPECT_EQ(le32At(display->commands[0].block.data() + 16), c.announced);
        EXPECT_EQ(std::size_t(display->transfers), 1 + c.dataTransfers);
        ASSERT_EQ(display->setup.size(), c.announced);
        // The model has a length field: bytes 10-13 of the first block carry the size.
        EXPECT_EQ(le32At(display->setup.data() + 10), c.size);
        EXPECT_EQ(std::string(display->setup.begin() + 14, display->setup.begin() + long(c.size)), bytes.substr(14));
        if (c.announced != c.size) {
            EXPECT_EQ(display->setup.back(), 0);
        }
    }
}

TEST_F(DriverV1Test, FirmwareBlockCarriesNameAndVersion)
{
    plug();
    ASSERT_TRUE(driver->uploadFirmware(readStream(pattern(300), "Vx7-Application_1X200.bin")).ok());
    const auto& block = display->commands.at(0).block;
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 9), "Vx7-Appl");
    EXPECT_EQ(std::string(block.begin() + 9, block.begin() + 14), "1X200");
    EXPECT_EQ(block[14], 0);
    const std::string bytes = pattern(300);
    EXPECT_EQ(display->firmware, Bytes(bytes.begin(), bytes.end()));
}

TEST_F(DriverV1Test, ClockIsPackedDecimal)
{
    Display::LocalClock clock { 42, 5, 9, 7, 3, 2026 };
    std::vector<std::uint8_t> block;
    Display::makeClockCommand(clock, block);
    EXPECT_EQ(block, (std::vector<std::uint8_t> { 3, 0x42, 0x05, 0x09, 0x07, 0x03, 0x26, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0 }));
    plug();
    ASSERT_TRUE(driver->programLocalTime().ok());
    ASSERT_EQ(display->commands.size(), 1u);
    EXPECT_EQ(display->commands[0].block[0], 3);
    const auto now = Display::toBcdClock(Display::localClockNow());
    EXPECT_EQ(display->clock[4], now[4]); // the month, which a test run does not outlast
}

TEST(LocalClock, IsTheCalendarTimeOfThePcNow)
{
    // read between two calendar times; it matches one of them (a second may pass meanwhile)
    const std::time_t before = std::time(nullptr);
    const Display::LocalClock clock = Display::localClockNow();
    const std::time_t after = std::time(nullptr);
    bool matched = false;
    for (std::time_t t : { before, after }) {
        std::tm local {};
        ASSERT_TRUE(localtime_r(&t, &local));
        matched = matched
            || (clock.year == local.tm_year + 1900 && clock.month == local.tm_mon + 1 && clock.day == local.tm_mday
                && clock.hours == local.tm_hour && clock.minutes == local.tm_min && clock.seconds == local.tm_sec);
    }
    EXPECT_TRUE(matched) << clock.year << "-" << clock.month << "-" << clock.day << " " << clock.hours << ":"
                         << clock.minutes << ":" << clock.seconds;
    EXPECT_GE(clock.year, 2024);
}

TEST_F(DriverV1Test, DownloadWithoutBlocksHasNoData)
{
    plug();
    auto stream = writeStream();
    const Display::Error error = driver->downloadOriginalSetup(stream);
    EXPECT_EQ(error.code, Display::NoData);
    EXPECT_EQ(error.message, vork::String("Nothing to download"));
    stream->close();
    EXPECT_EQ(received(), "");
}

TEST_F(DriverV1Test, DownloadedOriginalSetupStartsWithTheStoreMagic)
{
    plug();
    Bytes stored = le32(3000);
    const std::string rest = pattern(2996);
    stored.insert(stored.end(), rest.begin(), rest.end());
    display->originalSetup = stored;
    auto stream = writeStream();
    ASSERT_TRUE(driver->downloadOriginalSetup(stream).ok());
    EXPECT_EQ(stream->size(), 3000);
    stream->close();
    EXPECT_EQ(received(), "CALB" + rest);
}

TEST_F(DriverV1Test, EachUploadGoesOutUnderItsOwnCommand)
{
    plug();
    ASSERT_TRUE(driver->uploadSetup(readStream(pattern(300))).ok());
    ASSERT_TRUE(driver->uploadOriginalSetup(readStream(pattern(400))).ok());
    ASSERT_TRUE(driver->uploadLoggerSetup(readStream(pattern(500))).ok());
    auto hold = display->lock();
    std::vector<int> codes;
    for (const auto& command : display->commands)
        codes.push_back(command.block[0]);
    EXPECT_EQ(codes, (std::vector<int> { 2, 15, 18 }));
    EXPECT_FALSE(display->setup.empty());
    EXPECT_FALSE(display->originalSetup.empty());
    EXPECT_FALSE(display->loggerSetup.empty()) << "the logger setup is stored as one";
}

TEST_F(DriverV1Test, OriginalSetupRoundTrip)
{
    plug();
    const std::string file = "CALBRIN v1.00 file\x1A" + pattern(5000);
    ASSERT_TRUE(driver->uploadOriginalSetup(readStream(file)).ok());
    EXPECT_EQ(le32At(display->originalSetup.data()), file.size());
    auto stream = writeStream();
    ASSERT_TRUE(driver->downloadOriginalSetup(stream).ok());
    stream->close();
    EXPECT_EQ(received(), file);
}

TEST_F(DriverV1Test, AppletLogDownloads)
{
    plug();
    Bytes log(3 * 2048);
    for (std::size_t i = 0; i < log.size(); ++i)
        log[i] = std::uint8_t(i);
    display->appletLog = log;
    auto blocks = writeStream("blocks");
    ASSERT_TRUE(driver->downloadAppletLog(blocks, Display::AppletLogBlocks).ok());
    blocks->close();
    EXPECT_EQ(received("blocks").size(), 6144u);
    EXPECT_EQ(le32At(display->commands.back().block.data() + 16), 0u);

    const Bytes total = le32(3000);
    std::copy(total.begin(), total.end(), display->appletLog.begin() + 40);
    auto sized = writeStream("sized");
    ASSERT_TRUE(driver->downloadAppletLog(sized, Display::AppletLogSized).ok());
    sized->close();
    EXPECT_EQ(received("sized").size(), 3000u);
    EXPECT_EQ(le32At(display->commands.back().block.data() + 16), 0xFFFFu);
}

TEST_F(DriverV1Test, DeviceInformation)
{
    plug();
    Bytes record(100, 0);
    record[0] = 7;                          // logging version
    record[2] = 0x34, record[3] = 0x12;     // serial
    const std::uint32_t words[] = { 0x00020000, 0x40, 0x01020304 }; // page size, ECC size, life timer
    for (std::size_t w = 0; w < 3; ++w)
        for (std::size_t b = 0; b < 4; ++b)
            record[4 + 4 * w + b] = static_cast<std::uint8_t>(words[w] >> (8 * b));
    const double odometer = 1234.5;
    std::memcpy(record.data() + 16, &odometer, 8);
    const char version[] = "1X042";
    std::copy(version, version + 5, record.begin() + 24);
    const char firmware[] = "VX7-APPL1X200";
    std::copy(firmware, firmware + 13, record.begin() + 29);
    display->deviceInfo = record;
    auto [error, info] = driver->readDeviceInfo();
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(display->pendingReply(), 58u); // 42 of the 100 bytes were read
    EXPECT_EQ(info.loggingVersion, 7u);
    EXPECT_EQ(info.serialNumber, 0x1234u);
    EXPECT_EQ(info.pageSize, 0x00020000u);
    EXPECT_EQ(info.eccSize, 0x40u);
    EXPECT_EQ(info.lifeTimer, 0x01020304u);
    EXPECT_EQ(info.odometer, 1234.5);
    EXPECT_EQ(info.version, "1X042");
    EXPECT_EQ(info.firmware, "VX7-APPL1X200");
    EXPECT_EQ(info.firmwareName(), "VX7-APPL");
    EXPECT_EQ(info.firmwareVersion().second, 200);
    EXPECT_EQ(info.driverInfo, driver->driverInfo);
}

TEST_F(DriverV1Test, DeviceInformationOfSilentDisplays)
{
    plug();
    display->deviceInfo.clear();
    auto [error, info] = driver->readDeviceInfo();
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(info.firmware.size(), 13u);
    EXPECT_EQ(info.firmware[8], 'N');

    plug(kVx7);
    auto [error2, info2] = driver->readDeviceInfo();
    EXPECT_TRUE(error2.ok());
    EXPECT_EQ(display->transfers, 0);
    EXPECT_EQ(info2.firmware[8], 'N');
}

TEST_F(DriverV1Test, LogListCutShortKeepsTheEntriesThatCame)
{
    plug();
    for (std::uint8_t i = 0; i < 5; ++i)
        display->logRuns.push_back({ i, 1, 2, 3, 4, 5, 0x10, 0, 0, 0, 0x20, 0 });
    auto [ok, all] = driver->logRuns();
    ASSERT_TRUE(ok.ok());
    ASSERT_EQ(all->size(), 5u);
    EXPECT_EQ((*all)[4].stamp[0], 4);
    EXPECT_EQ((*all)[4].offset, 0x10u);
    EXPECT_EQ((*all)[4].length, 0x20);

    display->replyLimit = 2 + 2 * 12 + 5;
    auto [error, two] = driver->logRuns();
    EXPECT_EQ(error.code, Display::DeviceReadError);
    EXPECT_EQ(two->size(), 2u);
    auto [countError, count] = driver->logRunCount();
    EXPECT_EQ(countError.code, Display::DeviceReadError);
    EXPECT_EQ(count, 2u);

    display->replyLimit.reset();
    ASSERT_TRUE(driver->eraseLog().ok());
    auto [emptyError, empty] = driver->isLogEmpty();
    EXPECT_TRUE(emptyError.ok());
    EXPECT_TRUE(empty);
}

TEST_F(DriverV1Test, AFailingFirstReadStopsTheUpload)
{
    plug();
    auto stream = readStream(pattern(100));
    stream->setSize(5000); // the file holds less than announced
    const Display::Error error = driver->uploadSetup(stream);
    EXPECT_EQ(error.code, Display::FileReadError);
    EXPECT_EQ(display->transfers, 1); // the command block only

    auto closed = readStream(pattern(100));
    closed->close();
    EXPECT_EQ(driver->uploadLoggerSetup(closed).code, Display::Aborted);
}

TEST_F(DriverV1Test, TransferFailuresAreDeviceErrors)
{
    plug();
    display->failTransfer = 2; // the first data block
    EXPECT_EQ(driver->uploadSetup(readStream(pattern(3000))).code, Display::DeviceWriteError);
    EXPECT_EQ(display->transfers, 2);

    plug(); // the display still waits for the rest of that upload
    display->failTransfer = 1;
    EXPECT_EQ(driver->eraseOriginalSetup().code, Display::DeviceWriteError);

    plug();
    display->failTransfer = 2; // the reply
    auto [error, text] = driver->bootloaderVersion();
    EXPECT_EQ(error.code, Display::DeviceReadError);
    EXPECT_TRUE(text.empty());

    plug();
    auto [ok, version] = driver->bootloaderVersion();
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(version, "1X200");
}

TEST_F(DriverV1Test, CreateFailsWhenThePortCannotOpen)
{
    display = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, kVx7L, "1-1");
    bus->plug(display);
    const auto devices = vork::LibUsbPort::enumerate(Display::DisplayUsbVendorId);
    ASSERT_EQ(devices.size(), 1u);
    display->claimFails = true;
    auto [error, made] = Display::DriverV1::create(devices[0], nullptr);
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_EQ(error.message, vork::String("Failed to open libusb port"));
    EXPECT_FALSE(made);
}

} // namespace
