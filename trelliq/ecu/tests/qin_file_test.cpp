// Description files: versions of the header, a written description read back, bad files, and the
// loader over the installed descriptions.
#include "trelliq/ecu/qin_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/ecu_install_handler.h"
#include "trelliq/ecu/tests/ecu_fixtures.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/stream/archive.h"

namespace {

using namespace vorkcom;
namespace fs = std::filesystem;

// Brings a header to the 64 bytes it takes up in a file. A longer text would be cut.
std::string padded(std::string text)
{
    text.resize(64, ' ');
    return text;
}

TEST(QinFile, HeaderVersions)
{
    const struct
    {
        std::string header;
        int format;
    } cases[] = {
        { padded("VORK INI File V2.00"), 0 },
        { padded("VORK INI File V3.00"), 1 },
        { padded("VORK INI File V3.13"), 14 },
        { padded("VORK INI File V3.15"), 16 },
        { padded("VORK INI File V3.32"), 33 },
        { padded("VORK INI File V4.00"), 34 },
        { "VORK INI File V3.22", 23 }, // blanks are not needed
        { padded("VORK INI File V3.14"), -1 }, // never written
        { padded("VORK INI File V3.33"), -1 },
        { padded("VORK INI File V3.2x"), -1 },
        { padded("VORK INI File V3./5"), -1 }, // a sign below the digits
        { padded("VORK INI File V3.5"), -1 },
        { padded("VORK INI File V5.00"), -1 },
        { padded("vork ini file V4.00"), -1 },
        { padded(" VORK INI File V4.00"), -1 },
        { "", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(qinFormatOfHeader(c.header), c.format);
    }
}

// The fields of each region are filled with mostly different values, so that a field read in the
// wrong place or order shows up. For the second region, for example, the size is 17, the element
// size 3 and the checksum width 1.
vork::RefCountedGuardedPtr<Qin> sampleQin(const char* name, const char* version)
{
    vork::RefCountedGuardedPtr<Qin> qin(new Qin);
    qin->name = vork::String(name);
    qin->identity = defaultIdentity(vork::String(name), vork::String(version));
    // Differs from the order 1 that the older files below are written with, so the two tests check
    // two values.
    qin->defaultByteOrder = 2;
    for (std::uint32_t i = 0; i < 2; ++i) {
        Region& region = qin->addRegion(std::make_unique<Region>(nullptr, vork::String(i ? "Fuel" : "Main")));
        region.startAddress = 0x1000 * (i + 1);
        region.size = 16 + i;
        region.elementSize = 2 + i;
        region.page = 3 + i;
        region.checksumAddress = 0x100E + i;
        region.checksumWidth = 2 - i;
        region.checksumPage = 5 + i;
        region.writeMode = 5 - i;
        region.checksumType = 1 + i;
        region.byteOrder = 1 + i;
    }
    auto boost = std::make_unique<Parameter>(nullptr, "Boost");
    boost->dataRef().address = 0x1004;
    boost->dataRef().byteCount = 2;
    boost->unitsPair() = { "kPa", "abs" };
    boost->setGain(ecutest::d(0.5));
    qin->addChannel(std::move(boost));
    auto lambda = std::make_unique<Parameter>(nullptr, "Lambda");
    lambda->dataRef().address = 0x2008;
    lambda->dataRef().byteCount = 1;
    qin->addChannel(std::move(lambda));
    return qin;
}

// The file as a string, which the tests can compare, cut short or alter before reading it back.
std::string written(Qin& qin)
{
    std::ostringstream out;
    writeQin(out, qin);
    return out.str();
}

TEST(QinFile, WrittenDescriptionReadsBack)
{
    auto source = sampleQin("M1", "2.1");
    const std::string bytes = written(*source);
    EXPECT_EQ(bytes.substr(0, 64), padded("VORK INI File V4.00"));
    std::istringstream in(bytes);
    auto read = readQin(in);
    ASSERT_TRUE(read);
    // The reader must use up exactly what the writer produced; bytes left over would mean that the
    // two disagree on the layout.
    EXPECT_EQ(in.peek(), EOF) << "every byte is read";
    EXPECT_TRUE(read->matchesIdentity(source->identity));
    // The version belongs to the identity: the same name with another version is not a match.
    EXPECT_FALSE(read->matchesIdentity(defaultIdentity("M1", "2.2")));
    EXPECT_EQ(read->name, vork::String("M1"));
    EXPECT_EQ(read->defaultByteOrder, 2u);
    ASSERT_EQ(read->regionCount(), 2u);
    for (std::int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Region& a = *source->regionAt(i);
        Region& b = *read->regionAt(i);
        EXPECT_EQ(b.storedName(), source->regionAt(i)->storedName());
        EXPECT_EQ(b.startAddress, a.startAddress);
        EXPECT_EQ(b.size, a.size);
        EXPECT_EQ(b.elementSize, a.elementSize);
        EXPECT_EQ(b.page, a.page);
        EXPECT_EQ(b.checksumAddress, a.checksumAddress);
        EXPECT_EQ(b.checksumWidth, a.checksumWidth);
        EXPECT_EQ(b.checksumPage, a.checksumPage);
        EXPECT_EQ(b.writeMode, a.writeMode);
        EXPECT_EQ(b.checksumType, a.checksumType);
        EXPECT_EQ(b.byteOrder, a.byteOrder);
    }
    ASSERT_EQ(read->channelCount(), 2u);
    Parameter* boost = read->findChannel("Boost");
    // Stops here if the channel was not found, since the lines below use the pointer.
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->dataRef().address, 0x1004u);
    EXPECT_EQ(boost->dataRef().byteCount, 2u);
    EXPECT_EQ(boost->unitsPair().second, vork::String("abs"));
    EXPECT_EQ(boost->gain().toDouble(), 0.5);
    EXPECT_EQ(read->channelAt(1)->dataRef().address, 0x2008u);
    // Channels belong to the description they were read into, which they need for finding their
    // neighbours.
    EXPECT_EQ(read->channelAt(1)->qin(), read.get());
}

TEST(QinFile, BadFilesAreRefused)
{
    const std::string good = written(*sampleQin("M1", "1"));
    std::string hugeCount = padded("VORK INI File V4.00");
    {
        // Written by hand in the order of the file: identity, name, byte order and then the count
        // of regions. The file ends there, so the count is all the reader has to go by.
        std::ostringstream out;
        vork::Archive archive(&out, 0);
        archive.writeUtf8(R"({"Name":"M1"})");
        vork::String name("M1");
        archive.exchange(name);
        std::uint32_t order = 1, count = 0xFFFFFFFFu;
        archive.exchange(order);
        archive.exchange(count);
        hugeCount += out.str();
    }
    std::string badIdentity = good;
    // The first brace opens the identity. Exchanging one character keeps all lengths right, so
    // only the content of the identity is wrong.
    badIdentity.replace(badIdentity.find('{'), 1, "[");
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "empty", "" },
        { "short header", "VORK INI File V4.00" },
        { "unknown version", padded("VORK INI File V9.00") + good.substr(64) },
        { "identity not an object", badIdentity },
        { "cut in the channels", good.substr(0, good.size() - 3) },
        { "cut after the header", good.substr(0, 64) },
        { "count beyond any description", hugeCount },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        // The kind of exception depends on where reading fails, so only the common base is asked
        // for.
        EXPECT_THROW(readQin(in), std::exception);
    }
    // A file that cannot be opened is also reported by an exception, not by an empty pointer.
    EXPECT_THROW(readQinFile(vork::String("/nowhere/missing.qin")), vork::Exception);
}

// Every case ends in an exception, because no region follows the count. Only the message tells
// whether the count itself was refused, so the test looks for it there.
TEST(QinFile, RegionCountsUpToTheLimitAreRead)
{
    // A count at the limit is taken (the file then ends); one beyond it is refused at once.
    const auto withRegionCount = [](std::uint32_t count) {
        std::ostringstream out;
        vork::Archive archive(&out, 0);
        archive.writeUtf8(R"({"Name":"M1"})");
        vork::String name("M1");
        archive.exchange(name);
        std::uint32_t order = 1;
        archive.exchange(order);
        archive.exchange(count);
        return padded("VORK INI File V4.00") + out.str();
    };
    const struct
    {
        std::uint32_t count;
        bool tooMany;
    } cases[] = { { 1u << 20, false }, { (1u << 20) + 1, true }, { 0xFFFFFFFFu, true } };
    // The limit is 1 << 20 = 1048576 regions, and the count one above it is the first to be
    // refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::istringstream in(withRegionCount(c.count));
        std::string message;
        try {
            readQin(in);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message.find("too many items") != std::string::npos, c.tooMany) << message;
    }
}

TEST(QinFile, OlderHeadersAreRead)
{
    // The oldest version reads as format 0, which is still a known format.
    for (const char* version : { "2.00", "3.05", "3.32" }) {
        SCOPED_TRACE(version);
        const std::string header = padded(std::string("VORK INI File V") + version);
        std::ostringstream out;
        vork::Archive archive(&out, 0);
        // Must be set before anything is written, so that the archive writes in the format its
        // header announces. The three versions give the formats 0, 6 and 33.
        archive.setFormatNumber(qinFormatOfHeader(header));
        archive.writeUtf8(R"({"Name":"Old"})");
        vork::String name("Old");
        archive.exchange(name);
        // No regions and no channels follow, which leaves just the fields of the description
        // itself to be read.
        std::uint32_t order = 1, regions = 0, channels = 0;
        archive.exchange(order);
        archive.exchange(regions);
        archive.exchange(channels);
        std::istringstream in(header + out.str());
        vork::RefCountedGuardedPtr<Qin> read;
        ASSERT_NO_THROW(read = readQin(in));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, vork::String("Old"));
        EXPECT_EQ(read->defaultByteOrder, 1u);
    }
}

// Gives the tests a configuration, data and program folder of their own below the temporary
// folder, so that the descriptions installed on the machine neither help nor suffer. The folders
// are set up once for the suite, while the loader is reset after every test.
class InstalledFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The process number keeps test runs at the same time apart. Numbers are used again, so a
        // folder left by an earlier run is removed first.
        folder_ = fs::temp_directory_path() / ("qin-files-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        // The program folder is shared by the whole process, so the old one is kept and put back
        // at the end.
        savedAppFolder_ = vork::appFolder();
        vork::setAppFolder(vork::fromNativePath(folder_ / "program"));
    }
    static void TearDownTestSuite()
    {
        vork::setAppFolder(savedAppFolder_);
        fs::remove_all(folder_);
    }
    // The loader is global as well; left installed, it would go on serving later tests.
    void TearDown() override { Qin::setLoader(nullptr, nullptr); }

    static void writeFile(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so the file is closed, and its content written out, at the
        // end of this statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static inline fs::path folder_;
    static inline vork::String savedAppFolder_;
};

TEST_F(InstalledFiles, LoaderServesTheInstalledDescriptions)
{
    // This path follows from the environment set up for the suite, so it lies below the temporary
    // folder.
    const fs::path shared = vork::nativePath(EcuInstallHandler::descriptionFolder());
    const fs::path program = folder_ / "program" / "QIN";
    writeFile(shared / "listed.qin", written(*sampleQin("Listed", "1")));
    writeFile(program / "shipped.qin", written(*sampleQin("Shipped", "1")));
    // Has the file name of the shared description but describes another ECU. If the program's
    // folder were searched first, the case "Listed" would fail.
    writeFile(program / "listed.qin", written(*sampleQin("Other", "1")));
    // A valid header with a useless body: reading starts and then fails, and the loader has to
    // turn that into no description.
    writeFile(shared / "broken.qin", padded("VORK INI File V4.00") + "xx");
    writeFile(shared / "other.qin", written(*sampleQin("Other", "1")));
    writeFile(folder_ / "abs" / "absolute.qin", written(*sampleQin("Absolute", "7")));
    const std::string absolute = (folder_ / "abs" / "absolute.qin").string();
    // The list connects a name and version with a file, either relative to the description folders
    // or with an absolute path. The last three entries are bad on purpose: no such file, a damaged
    // one, and one whose content does not match its entry.
    writeFile(vork::nativePath(EcuInstallHandler::defaultListPath()),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<installations>"
        R"(<ecu name="Listed" version="1" filename="listed.qin" origpath=""/>)"
        R"(<ecu name="Shipped" version="1" filename="shipped.qin" origpath=""/>)"
        R"(<ecu name="Absolute" version="7" filename=")"
            + absolute
            + R"(" origpath=""/>)"
              R"(<ecu name="Missing" version="1" filename="missing.qin" origpath=""/>)"
              R"(<ecu name="Broken" version="1" filename="broken.qin" origpath=""/>)"
              R"(<ecu name="Mislabelled" version="1" filename="other.qin" origpath=""/>)"
              "</installations>\n");

    // Run before the loader is installed, as the result depends on this order.
    EXPECT_FALSE(loadQin(defaultIdentity("Listed", "1"))) << "nothing before the loader is installed";
    installQinFileLoader();
    const struct
    {
        const char* name;
        const char* version;
        const char* expectName; // null: no description
    } cases[] = {
        { "Listed", "1", "Listed" }, // the shared folder before the program's own
        { "Shipped", "1", "Shipped" }, // only in the program's folder
        { "Absolute", "7", "Absolute" }, { "Listed", "2", nullptr }, // not installed in that version
        { "Nobody", "1", nullptr }, { "Missing", "1", nullptr }, { "Broken", "1", nullptr },
        { "Mislabelled", "1", nullptr }, // the file describes another ECU
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.version);
        // A failure of any kind gives an empty pointer here, not an exception, although readQin
        // itself throws.
        auto qin = loadQin(defaultIdentity(c.name, c.version));
        ASSERT_EQ(static_cast<bool>(qin), c.expectName != nullptr);
        if (qin) {
            EXPECT_EQ(qin->name, vork::String(c.expectName));
            EXPECT_EQ(qin->channelCount(), 2u);
        }
    }
    // An entry in the list is not enough: with the file in neither folder, the path is empty.
    EXPECT_EQ(installedQinPath(defaultIdentity("Missing", "1")), vork::String());
    EXPECT_EQ(
        installedQinPath(defaultIdentity("Shipped", "1")), vork::fromNativePath(program / "shipped.qin"));
}

} // namespace
