#include "trelliq/devices/driver_factory.h"

#include "platform/usb/tests/sim_usb.h"
#include "testing/testsupport.h"
#include "trelliq/devices/driver_info.h"
#include "vork/base/exception.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"

#include <gtest/gtest.h>

namespace {

using Display::DisplayUsbVendorId;
namespace fs = std::filesystem;

class LinesPolicy final : public vork::logging::LoggerPolicy
{
public:
    explicit LinesPolicy(std::vector<std::string>& lines)
        : lines_(lines)
    {
    }
    void write(const std::string& line) override { lines_.push_back(line); }
    void flush() override { }

private:
    std::vector<std::string>& lines_;
};

class DriverFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bus = std::make_shared<platform::usb::sim::SimBus>();
        platform::usb::installBackend(bus);
        drives = qor::testing::scratchFolder();
    }
    void TearDown() override
    {
        vork::logging::setLogStream(nullptr);
        platform::usb::installBackend(nullptr);
    }

    vork::String drive(const char* name, const std::string& info)
    {
        fs::create_directories(drives / name);
        if (!info.empty())
            qor::testing::writeFile(drives / name / "qel.nfo", info);
        return vork::fromNativePath(drives / name);
    }
    std::shared_ptr<Display::DriverFactoryList> enumerate(std::vector<vork::String> roots)
    {
        Display::DefaultDriverEnumerator enumerator([roots] { return roots; });
        return enumerator.enumerate();
    }

    std::shared_ptr<platform::usb::sim::SimBus> bus;
    fs::path drives;
};

TEST_F(DriverFactoryTest, NothingConnectedGivesAnEmptyList)
{
    EXPECT_TRUE(enumerate({ drive("empty", "") })->empty());
}

TEST_F(DriverFactoryTest, UsbDisplaysComeFirstThenDrives)
{
    auto display = std::make_shared<platform::usb::sim::SimDisplay>(DisplayUsbVendorId, 0x001D, "1-1");
    display->setSerial("77");
    auto unknown = std::make_shared<platform::usb::sim::SimDisplay>(DisplayUsbVendorId, 0x7777, "1-2");
    bus->plug(display);
    bus->plug(unknown);
    const vork::String root = drive("d", "Vx35\nserial:1234\nversion:1X0\n");
    const auto list = enumerate({ root, drive("blank", "\nserial:1\n") });
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->name(), vork::String("Qor Vx-7"));
    EXPECT_EQ((*list)[0]->description(), vork::String("Display, serial: 77"));
    EXPECT_EQ((*list)[1]->name(), vork::String("Vx35"));
    EXPECT_EQ((*list)[1]->description(), vork::String("Display Logger, serial: 1234"));
    EXPECT_EQ((*list)[1]->icon(), vork::String("display.48x48.png"));
    EXPECT_TRUE((*list)[1]->isDevice());

    // Both open a working driver.
    auto [usbError, usbDriver] = (*list)[0]->open();
    ASSERT_TRUE(usbError.ok());
    EXPECT_TRUE(usbDriver->eraseLog().ok());
    auto [mediaError, mediaDriver] = (*list)[1]->open();
    ASSERT_TRUE(mediaError.ok());
    auto [infoError, info] = mediaDriver->readDeviceInfo();
    EXPECT_EQ(info.serialNumber, 1234u);
}

TEST_F(DriverFactoryTest, AnUnknownModelLineIsLoggedWithThePath)
{
    std::vector<std::string> lines;
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<LinesPolicy>(lines)));
    const vork::String root = drive("odd", "Mystery Display\n");
    EXPECT_TRUE(enumerate({ root })->empty());
    ASSERT_EQ(lines.size(), 1u);
    const std::string expected = "Did not find driver for display info file: " + vork::toUtf8(vork::joinPath(root, "qel.nfo"));
    EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
}

TEST_F(DriverFactoryTest, SameDevice)
{
    const vork::String root = drive("d", "Vx35\nserial:1234\nversion:1X0\n");
    const auto first = enumerate({ root });
    const auto second = enumerate({ root });
    EXPECT_TRUE((*first)[0]->isSameDevice(*(*second)[0]));
    drive("d", "Vx35\nserial:1235\nversion:1X0\n");
    const auto changed = enumerate({ root });
    EXPECT_FALSE((*first)[0]->isSameDevice(*(*changed)[0]));

    auto display = std::make_shared<platform::usb::sim::SimDisplay>(DisplayUsbVendorId, 0x0015, "1-1");
    display->setSerial("1234");
    bus->plug(display);
    const auto both = enumerate({ root });
    ASSERT_EQ(both->size(), 2u);
    EXPECT_FALSE((*both)[0]->isSameDevice(*(*both)[1]));
    EXPECT_FALSE((*both)[1]->isSameDevice(*(*both)[0]));
    const auto again = enumerate({});
    EXPECT_TRUE((*both)[0]->isSameDevice(*(*again)[0]));

    Display::NoDriverFactory none;
    EXPECT_TRUE(none.isSameDevice(Display::NoDriverFactory("other")));
    EXPECT_FALSE(none.isSameDevice(*(*both)[0]));
}

TEST_F(DriverFactoryTest, EachFieldOfADeviceTellsItApart)
{
    auto usbWith = [this](std::uint16_t product, const char* port, const char* serial) {
        auto display = std::make_shared<platform::usb::sim::SimDisplay>(DisplayUsbVendorId, product, port);
        display->setSerial(serial);
        bus->plug(display);
        const auto list = enumerate({});
        bus->unplug(display);
        return list;
    };
    const auto usb = usbWith(0x0015, "1-1", "1234");
    ASSERT_EQ(usb->size(), 1u);
    EXPECT_TRUE((*usb)[0]->isSameDevice(*(*usbWith(0x0015, "1-1", "1234"))[0]));
    struct UsbCase
    {
        const char* name;
        std::uint16_t product;
        const char* port;
        const char* serial;
    };
    for (const UsbCase& c : { UsbCase { "another port", 0x0015, "1-2", "1234" },
             UsbCase { "another serial", 0x0015, "1-1", "1235" }, UsbCase { "another model", 0x001D, "1-1", "1234" } }) {
        SCOPED_TRACE(c.name);
        const auto other = usbWith(c.product, c.port, c.serial);
        ASSERT_EQ(other->size(), 1u);
        EXPECT_FALSE((*usb)[0]->isSameDevice(*(*other)[0]));
        EXPECT_FALSE((*other)[0]->isSameDevice(*(*usb)[0]));
    }

    const auto media = enumerate({ drive("d", "Vx35\nserial:1234\nversion:1X0\n") });
    ASSERT_EQ(media->size(), 1u);
    struct MediaCase
    {
        const char* name;
        const char* folder;
        const char* info;
    };
    for (const MediaCase& c : { MediaCase { "another drive", "e", "Vx35\nserial:1234\nversion:1X0\n" },
             MediaCase { "another version", "d", "Vx35\nserial:1234\nversion:1X1\n" },
             MediaCase { "another serial", "d", "Vx35\nserial:1235\nversion:1X0\n" } }) {
        SCOPED_TRACE(c.name);
        const auto other = enumerate({ drive(c.folder, c.info) });
        ASSERT_EQ(other->size(), 1u);
        EXPECT_FALSE((*media)[0]->isSameDevice(*(*other)[0]));
    }
}

TEST_F(DriverFactoryTest, Placeholder)
{
    Display::NoDriverFactory none;
    EXPECT_EQ(none.name(), vork::String("No Displays Connected"));
    EXPECT_EQ(none.description(), vork::String("Connect a display to the system."));
    EXPECT_EQ(none.icon(), vork::String("warning.48x48.png"));
    EXPECT_FALSE(none.isDevice());
    auto [error, driver] = none.open();
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_FALSE(driver);
}

TEST(MountedDrives, OnlyFileSystemsOfDevicesAreDrives)
{
    // the kernel's own file systems are mounted from no device
    const std::vector<vork::String> drives = Display::DefaultDriverEnumerator::mountedDrives();
    for (const char* point : { "/proc", "/sys" }) {
        SCOPED_TRACE(point);
        EXPECT_EQ(std::count(drives.begin(), drives.end(), vork::String(point)), 0);
    }
}

TEST_F(DriverFactoryTest, UsbLayerFailureEndsTheEnumeration)
{
    bus->present = false;
    EXPECT_THROW(enumerate({ drive("d", "Vx35\nserial:1\n") }), vork::LibUsbEnumException);
}

TEST_F(DriverFactoryTest, UsbOpenFailure)
{
    auto display = std::make_shared<platform::usb::sim::SimDisplay>(DisplayUsbVendorId, 0x001D, "1-1");
    bus->plug(display);
    const auto list = enumerate({});
    ASSERT_EQ(list->size(), 1u);
    display->claimFails = true;
    auto [error, driver] = (*list)[0]->open();
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_EQ(error.message, vork::String("Failed to open libusb port"));
}

} // namespace
