#include "trelliq/devices/driver_media.h"

#include "testing/testsupport.h"
#include "trelliq/devices/command_block.h"
#include "trelliq/devices/driver_info.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A file whose reads are recorded, behind a stream of a given size.
class RecordingFile final : public vork::TFileStream
{
public:
    using vork::TFileStream::TFileStream;
    std::vector<std::uint64_t> reads;
    void read(void* destination, std::uint64_t count) override
    {
        reads.push_back(count);
        vork::TFileStream::read(destination, count);
    }
};

class RecordingStream final : public Display::Stream
{
public:
    explicit RecordingStream(const vork::String& path)
        : file(path, vork::FileOpenRead)
    {
        file_ = &file;
        size_ = file.size();
    }
    RecordingFile file;
};

class DriverMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qor::testing::scratchFolder();
        Display::MediaInfo info;
        info.model = "Qor Vx-7";
        info.boot = "2X100";
        model = Display::findDriverInfoByName(info);
        auto [error, made] = Display::DriverMedia::create(info, vork::fromNativePath(root), model);
        driver = made;
    }
    void write(const char* name, const std::string& bytes) { qor::testing::writeFile(root / name, bytes); }
    std::string read(const char* name) { return qor::testing::readFile(root / name); }
    vork::String path(const char* name) { return vork::fromNativePath(root / name); }

    fs::path root;
    Display::DriverInfoRef model;
    Display::DriverPtr driver;
};

TEST_F(DriverMediaTest, DisplayInfoFileKeys)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* version;
        const char* serial;
        std::uint32_t pageSize;
        double odometer;
    };
    const Case cases[] = {
        { "capital keys", "Qor Vx-7\nVersion:1X200\nSERIAL:42\n", "1X200", "42", 0, 0 },
        { "leading blanks go", "Qor Vx-7\nversion:  1X200 \n", "1X200 ", "", 0, 0 },
        { "blank before colon", "Qor Vx-7\npage_size :512\n", "", "", 0, 0 },
        { "no colon and other keys", "Qor Vx-7\nversion 1X200\ncolour:red\n", "", "", 0, 0 },
        { "later line wins", "Qor Vx-7\npage_size:512\npage_size:1024\nodometer: 12.5\n", "", "", 1024, 12.5 },
        { "CR LF", "Qor Vx-7\r\nserial:7\r\n", "", "7", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("qel.nfo", c.text);
        const Display::MediaInfo info = Display::readMediaInfo(path("qel.nfo"));
        EXPECT_EQ(info.model, vork::String("Qor Vx-7"));
        EXPECT_EQ(info.version, vork::String(c.version));
        EXPECT_EQ(info.serial, vork::String(c.serial));
        EXPECT_EQ(info.pageSize, c.pageSize);
        EXPECT_EQ(info.odometer, c.odometer);
    }
    const Display::MediaInfo missing = Display::readMediaInfo(path("nothing.nfo"));
    EXPECT_TRUE(missing.model.empty());
}

TEST_F(DriverMediaTest, UploadsGoInPiecesOf4096)
{
    const std::string bytes(10000, 'x');
    write("source", bytes);
    auto stream = std::make_shared<RecordingStream>(path("source"));
    ASSERT_TRUE(driver->uploadSetup(stream).ok());
    EXPECT_EQ(stream->file.reads, (std::vector<std::uint64_t> { 4096, 4096, 1808 }));
    EXPECT_EQ(read("qelsetup.bin"), bytes);

    struct Target
    {
        Display::Error (Display::Driver::*upload)(const Display::StreamPtr&);
        const char* file;
    };
    const Target targets[] = { { &Display::Driver::uploadFirmware, "qelfirm.bin" },
        { &Display::Driver::uploadOriginalSetup, "orgsetup.qel" },
        { &Display::Driver::uploadLoggerSetup, "logsetup.bin" } };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.file);
        write(t.file, "old contents that are longer");
        auto source = std::make_shared<Display::FileReadStream>(path("source"), path("source"));
        ASSERT_TRUE(((*driver).*t.upload)(source).ok());
        EXPECT_EQ(read(t.file), bytes);
    }
}

TEST_F(DriverMediaTest, StreamFailuresKeepTheirCodes)
{
    write("source", "abc");
    auto stream = std::make_shared<Display::FileReadStream>(path("source"), path("source"));
    stream->close();
    EXPECT_EQ(driver->uploadSetup(stream).code, Display::Aborted);
    auto shortStream = std::make_shared<Display::FileReadStream>(path("source"), path("source"));
    shortStream->setSize(10);
    EXPECT_EQ(driver->uploadSetup(shortStream).code, Display::FileReadError);
}

TEST_F(DriverMediaTest, UploadIntoAFolderThatIsNotThereFails)
{
    write("source", "abc");
    auto [error0, lost] = Display::DriverMedia::create({}, vork::fromNativePath(root / "gone"), model);
    auto stream = std::make_shared<Display::FileReadStream>(path("source"), path("source"));
    const Display::Error error = lost->uploadSetup(stream);
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_FALSE(error.message.empty());
}

TEST_F(DriverMediaTest, Erasing)
{
    EXPECT_TRUE(driver->eraseLog().ok()); // nothing to erase
    write("qellog.bin", "log");
    write("orgsetup.qel", "setup");
    EXPECT_TRUE(driver->eraseLog().ok());
    EXPECT_TRUE(driver->eraseOriginalSetup().ok());
    EXPECT_FALSE(fs::exists(root / "qellog.bin"));
    EXPECT_FALSE(fs::exists(root / "orgsetup.qel"));

    // A deletion the system refuses is a failure with its text.
    fs::create_directories(root / "qellog.bin" / "inside");
    const Display::Error refused = driver->eraseLog();
    EXPECT_EQ(refused.code, Display::Failed);
    EXPECT_FALSE(refused.message.empty());
}

TEST_F(DriverMediaTest, DeviceInformationFromTheInfoFile)
{
    write("qel.nfo", "Qor Vx-7\nversion: 1X200\nserial: 1234\nlogging_version:3\nlife_timer:99\n");
    auto [error, info] = driver->readDeviceInfo();
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(info.serialNumber, 1234u);
    EXPECT_EQ(info.loggingVersion, 3u);
    EXPECT_EQ(info.lifeTimer, 99u);
    EXPECT_EQ(info.version, "1X200");
    EXPECT_EQ(info.firmware, "Qor Vx-7 1X200");
    EXPECT_EQ(info.driverInfo, model);

    for (const char* text : { "Qor Vx-7\nversion: 1X200\n", "Qor Vx-7\nserial: twelve\n" }) {
        SCOPED_TRACE(text);
        write("qel.nfo", text);
        EXPECT_THROW(driver->readDeviceInfo(), vork::BadStringConversion);
    }
}

TEST_F(DriverMediaTest, ClockBootloaderAndAppletLog)
{
    ASSERT_TRUE(driver->programLocalTime().ok());
    const std::string clock = read("qeltime.bin");
    ASSERT_EQ(clock.size(), 6u);
    EXPECT_EQ(std::uint8_t(clock[4]), Display::toBcdClock(Display::localClockNow())[4]);

    auto [bootError, boot] = driver->bootloaderVersion();
    EXPECT_TRUE(bootError.ok());
    EXPECT_EQ(boot, "2X100");

    write("out", "keep");
    auto stream = std::make_shared<Display::FileReadStream>(path("out"), path("out"));
    const Display::Error error = driver->downloadAppletLog(stream, Display::AppletLogBlocks);
    EXPECT_EQ(error.code, Display::NotSupported);
    EXPECT_TRUE(error.message.empty());
    EXPECT_EQ(stream->position(), 0);
    EXPECT_EQ(read("out"), "keep");
}

TEST_F(DriverMediaTest, DownloadOriginalSetup)
{
    auto missing = std::make_shared<Display::FileWriteStream>(path("received"));
    EXPECT_EQ(driver->downloadOriginalSetup(missing).code, Display::Failed);

    const std::string bytes(9000, 'q');
    write("orgsetup.qel", bytes);
    auto stream = std::make_shared<Display::FileWriteStream>(path("received"));
    ASSERT_TRUE(driver->downloadOriginalSetup(stream).ok());
    stream->close();
    EXPECT_EQ(read("received"), bytes);
}

TEST_F(DriverMediaTest, LogRunIndex)
{
    auto [none, empty] = driver->logRuns();
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(empty->empty());

    std::string index { 2, 0 };
    index += std::string("\x01\x02\x03\x04\x05\x06\x10\x00\x00\x00\x20\x00", 12);
    index += std::string("\x07\x08\x09\x0A\x0B\x0C\x00\x01\x00\x00\x00\x01", 12);
    write(Display::MediaLogRunFile, index);
    auto [ok, runs] = driver->logRuns();
    ASSERT_TRUE(ok.ok());
    ASSERT_EQ(runs->size(), 2u);
    EXPECT_EQ((*runs)[0].offset, 0x10u);
    EXPECT_EQ((*runs)[1].length, 0x100);
    auto [countError, count] = driver->logRunCount();
    EXPECT_EQ(count, 2u);
    auto [isEmptyError, isEmpty] = driver->isLogEmpty();
    EXPECT_FALSE(isEmpty);

    write(Display::MediaLogRunFile, index.substr(0, 20));
    auto [cut, partial] = driver->logRuns();
    EXPECT_EQ(cut.code, Display::Failed);

    // the count is two bytes, low byte first: 258 runs
    std::string many { 2, 1 };
    for (int i = 0; i < 258; ++i)
        many += std::string("\x01\x02\x03\x04\x05\x06\x10\x00\x00\x00\x20\x00", 12);
    write(Display::MediaLogRunFile, many);
    auto [manyError, manyRuns] = driver->logRuns();
    ASSERT_TRUE(manyError.ok()) << vork::toUtf8(manyError.message);
    EXPECT_EQ(manyRuns->size(), 258u);
}

} // namespace
