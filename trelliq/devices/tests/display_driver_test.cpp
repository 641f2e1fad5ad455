/*
 * Checks the parts that the display driver is built on, without a display: error texts, file
 * streams, the firmware text, log runs and versions. The stream tests work on real files, each in
 * a scratch folder of its own. Firmware text is split into a name and a version, and the version
 * rules are then tested alone with parse and less. A driver with a fixed answer stands in for
 * hardware where the base class derives its result from a concrete driver. The tests share no
 * state and can run in any order.
 */
#include "trelliq/devices/display_driver.h"

#include "trelliq/devices/driver_info.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/stream/tstream.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Gives the same file in two forms: file() returns the path as the streams take it, write() puts
// bytes there through the native path.
class TempFolder
{
public:
    TempFolder()
        : path_(qor::testing::scratchFolder())
    {
    }
    vork::String file(const char* name) const { return vork::fromNativePath(path_ / name); }
    void write(const char* name, const std::string& bytes) const { qor::testing::writeFile(path_ / name, bytes); }

private:
    std::filesystem::path path_;
};

TEST(DisplayError, TextsOfCodes)
{
    EXPECT_EQ(Display::errorText(0), vork::String("Succeeded"));
    EXPECT_EQ(Display::errorText(8), vork::String("No data to download"));
    EXPECT_EQ(Display::errorText(9), vork::String("Not supported"));
    // 9 is the last code with a text; numbers on either side of the range get the general one and
    // do not read outside the table.
    EXPECT_EQ(Display::errorText(10), vork::String("Unknown error"));
    EXPECT_EQ(Display::errorText(-1), vork::String("Unknown error"));
    // Compares addresses: asking twice for a code gives the same string object, not a new copy.
    EXPECT_EQ(&Display::errorText(3), &Display::errorText(3));
    // A message of its own wins over the text of the code; an empty one falls back to it, as the
    // next line shows.
    EXPECT_EQ((Display::Error { Display::Failed, "Boom" }).text(), vork::String("Boom"));
    EXPECT_EQ((Display::Error { Display::Failed, {} }).text(), vork::String("Failed"));
}

TEST(DisplayStream, ReadingPastTheEndIsAFileReadError)
{
    TempFolder folder;
    folder.write("six", "abcdef");
    // The name is separate from the path and can be any text for display.
    auto stream = std::make_shared<Display::FileReadStream>(folder.file("six"), "my name");
    EXPECT_EQ(stream->name(), vork::String("my name"));
    EXPECT_EQ(stream->size(), 6);
    EXPECT_EQ(stream->remaining(), 6);
    char buffer[10];
    // The buffer has room for ten bytes but the file has six. A short read is not reported as a
    // partial success: the whole call is an error.
    const Display::Error error = stream->read(buffer, 10);
    EXPECT_EQ(error.code, Display::FileReadError);
    EXPECT_EQ(error.message, vork::String("Failed to read from stream: End of stream"));
}

TEST(DisplayStream, ClosedStreamsAbort)
{
    TempFolder folder;
    folder.write("six", "abcdef");
    Display::FileReadStream stream(folder.file("six"), folder.file("six"));
    char buffer[2];
    ASSERT_TRUE(stream.read(buffer, 2).ok());
    EXPECT_EQ(stream.position(), 2);
    EXPECT_EQ(stream.remaining(), 4);
    stream.close();
    // After close() the answer is Aborted, not an end of stream, although four bytes were left.
    // Position and remaining drop to 0 while the size stays at 6, and a second close() changes
    // nothing.
    EXPECT_EQ(stream.read(buffer, 1).code, Display::Aborted);
    EXPECT_EQ(stream.write(buffer, 1).code, Display::Aborted);
    EXPECT_EQ(stream.position(), 0);
    EXPECT_EQ(stream.remaining(), 0);
    EXPECT_EQ(stream.size(), 6);
    stream.close();
    EXPECT_FALSE(stream.isOpen());
}

TEST(DisplayStream, WriteStreamReplacesTheFile)
{
    TempFolder folder;
    folder.write("out", "old contents");
    {
        Display::FileWriteStream stream(folder.file("out"));
        // The old contents do not count: the stream starts at 0 and the file is replaced, not
        // appended to.
        EXPECT_EQ(stream.size(), 0);
        EXPECT_EQ(stream.name(), folder.file("out"));
        // Announces how much is expected and does not lengthen the file: after three bytes 997
        // remain, yet the file ends up with just "new".
        stream.setSize(1000);
        EXPECT_EQ(stream.remaining(), 1000);
        EXPECT_TRUE(stream.write("new", 3).ok());
        EXPECT_EQ(stream.remaining(), 997);
    }
    // Read only after the block above has destroyed the stream, so that everything written is in
    // the file.
    std::ifstream in(vork::nativePath(folder.file("out")));
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "new");
}

TEST(DisplayStream, MissingFileThrows)
{
    TempFolder folder;
    // A constructor has no Error to return, so a file that cannot be opened is reported by an
    // exception.
    EXPECT_THROW(Display::FileReadStream(folder.file("missing"), "x"), vork::Exception);
}

TEST(DeviceInfo, FirmwareTextParts)
{
    struct Case
    {
        const char* firmware;
        const char* name;
        int first;
        char letter;
        int second;
        bool unknown;
    };
    // The first eight characters are the name, trimmed at both ends only, and the version starts
    // at the ninth. "ABCDEFGH1.23" gives ABCDEFGH and 1, '.', 23; eight spaces before 1.23 give an
    // empty name but still the version. In "VX7 FIRMN1" the rest "N1" is no version and marks the
    // firmware as unknown, while a lone "N" does not.
    const Case cases[] = {
        { "ABCDEFGH1.23", "ABCDEFGH", 1, '.', 23, false },
        { "ABCDEFGH", "ABCDEFGH", -1, 0, -1, false },
        { "AB", "AB", -1, 0, -1, false },
        { "  AB  ", "AB", -1, 0, -1, false },
        { " A\tB \r\n", "A\tB", -1, 0, -1, false },
        { "", "", -1, 0, -1, false },
        { "        ", "", -1, 0, -1, false },
        { "        1.23", "", 1, '.', 23, false },
        { "VX7 FIRMN1", "VX7 FIRM", -1, 0, -1, true },
        { "VX7 FIRMN", "VX7 FIRM", -1, 0, -1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Display::DeviceInfo info;
        info.firmware = c.firmware;
        EXPECT_EQ(info.firmwareName(), c.name);
        const DisplayVariant v = info.firmwareVersion();
        EXPECT_EQ(v.first, c.first);
        EXPECT_EQ(v.separator, c.letter);
        EXPECT_EQ(v.second, c.second);
        EXPECT_EQ(info.hasUnknownFirmware(), c.unknown);
    }
    // emptied after a long name: nothing to trim, and nothing read outside the text
    Display::DeviceInfo emptied;
    emptied.firmware.assign(40, 'X');
    emptied.firmware.clear();
    EXPECT_EQ(emptied.firmwareName(), "");
    Display::DeviceInfo none;
    // The type comes from the driver information; without one it is 0.
    EXPECT_EQ(none.displayType(), 0);
    none.driverInfo = Display::findDriverInfoByVidPid(Display::DisplayUsbVendorId, 0x0015);
    EXPECT_EQ(none.displayType(), 5);
}

// A driver whose log-run count is scripted.
class CountingDriver final : public Display::Driver
{
public:
    // The base class gets a null pointer, as no call in these tests reaches a device.
    CountingDriver(Display::Error error, std::uint32_t count)
        : Driver(nullptr)
        , error_(error)
        , count_(count)
    {
    }
    // Fillers that report success with empty results. Only logRunCount() gives back what the
    // constructor was told.
    Display::Error programLocalTime() override { return {}; }
    Display::Error eraseLog() override { return {}; }
    Display::Error eraseOriginalSetup() override { return {}; }
    Display::Error uploadSetup(const Display::StreamPtr&) override { return {}; }
    Display::Error uploadFirmware(const Display::StreamPtr&) override { return {}; }
    Display::Error uploadOriginalSetup(const Display::StreamPtr&) override { return {}; }
    Display::Error uploadLoggerSetup(const Display::StreamPtr&) override { return {}; }
    Display::Error downloadOriginalSetup(const Display::StreamPtr&) override { return {}; }
    Display::Error downloadAppletLog(const Display::StreamPtr&, Display::AppletLogDownload) override { return {}; }
    std::tuple<Display::Error, Display::DeviceInfo> readDeviceInfo() override { return {}; }
    std::tuple<Display::Error, std::uint32_t> logRunCount() override { return { error_, count_ }; }
    std::tuple<Display::Error, std::shared_ptr<Display::LogRunList>> logRuns() override { return {}; }
    std::tuple<Display::Error, std::string> bootloaderVersion() override { return {}; }

private:
    Display::Error error_;
    std::uint32_t count_;
};

TEST(DisplayDriver, IsLogEmptyAsksTheConcreteDriver)
{
    auto [error, empty] = std::make_shared<CountingDriver>(Display::Error {}, 0)->isLogEmpty();
    EXPECT_TRUE(error.ok());
    EXPECT_TRUE(empty);
    auto [error2, empty2] = std::make_shared<CountingDriver>(Display::Error {}, 3)->isLogEmpty();
    EXPECT_FALSE(empty2);
    // A count of 0 that comes with an error does not mean an empty log. The error is handed on
    // unchanged, and a caller has to look at it before the flag.
    auto [error3, empty3] = std::make_shared<CountingDriver>(Display::Error { Display::DeviceReadError, "x" }, 0)->isLogEmpty();
    EXPECT_EQ(error3.code, Display::DeviceReadError);
    EXPECT_EQ(error3.message, vork::String("x"));
}

TEST(LogRun, TwelveLittleEndianBytes)
{
    // Thirteen bytes, of which twelve belong to the run; the last must have no effect. Bytes 6 to
    // 9 are the offset, lowest first: 78 56 34 92 becomes 0x92345678. Its top bit is set, as is
    // that of the length 0xABCD, so a mistake with signs would show.
    const std::uint8_t bytes[] = { 1, 2, 3, 4, 5, 6, 0x78, 0x56, 0x34, 0x92, 0xCD, 0xAB, 0xEE };
    const Display::LogRun run = Display::LogRun::fromBytes(bytes);
    EXPECT_EQ(run.stamp, (std::array<std::uint8_t, 6> { 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(run.offset, 0x92345678u);
    EXPECT_EQ(run.length, 0xABCDu);
}

TEST(DisplayVariant, ParseAndOrder)
{
    struct Case
    {
        const char* text;
        bool ok;
        int first;
        char letter;
        int second;
    };
    // Both numbers are needed and must fit an int: 2147483647 is taken, one more is refused and
    // does not wrap. A leading "v" is allowed and stays in the text. After a failure the numbers
    // are -1, and the separator and text are empty.
    const Case cases[] = {
        { "1X200", true, 1, 'X', 200 },
        { "v1.23", true, 1, '.', 23 },
        { "12X00", true, 12, 'X', 0 },
        { "9X9", true, 9, 'X', 9 },
        { "2147483647X1", true, 2147483647, 'X', 1 },
        { "2147483648X1", false, -1, 0, -1 },
        { "1X2147483648", false, -1, 0, -1 },
        { "1X", false, -1, 0, -1 },
        { "1X2a", false, -1, 0, -1 },
        { "abc", false, -1, 0, -1 },
        { "", false, -1, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DisplayVariant v;
        EXPECT_EQ(v.parse(c.text), c.ok);
        EXPECT_EQ(v.first, c.first);
        EXPECT_EQ(v.second, c.second);
        EXPECT_EQ(v.separator, c.letter);
        EXPECT_EQ(v.text, c.ok ? c.text : "");
    }
    DisplayVariant a, b, bad;
    a.parse("1X200");
    b.parse("2X100");
    bad.parse("x");
    // The first number decides before the second, so 1X200 is older than 2X100. A failed parse
    // leaves -1 there and sorts before each valid version.
    EXPECT_TRUE(DisplayVariant::less(a, b));
    EXPECT_FALSE(DisplayVariant::less(b, a));
    EXPECT_TRUE(DisplayVariant::less(bad, a));
    EXPECT_FALSE(DisplayVariant::less(a, bad));
    // a strict order: nothing sorts before itself, the separator decides last
    DisplayVariant bad2, dotted;
    // Two failed parses hold the same values whatever their input was, so neither is less than the
    // other. 1.200 and 1X200 have equal numbers and differ only in the separator.
    bad2.parse("y");
    dotted.parse("1.200");
    EXPECT_FALSE(DisplayVariant::less(a, a));
    EXPECT_FALSE(DisplayVariant::less(bad, bad2));
    EXPECT_TRUE(DisplayVariant::less(dotted, a)) << "'.' before 'X'";
    EXPECT_FALSE(DisplayVariant::less(a, dotted));
}

} // namespace
