// The driver controller: the device the commands address, the checks before a task is made, and the
// firmware files it finds and offers.
#include "trelliq/devices/driver_controller.h"

#include "task_fixture.h"
#include "testing/testsupport.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/firmware_files.h"
#include "trelliq/document/setup_model.h"
#include "vork/files/paths.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/undo/command_history.h"

namespace {

using namespace devicetest;

class Controller : public DeviceFixture
{
protected:
    Display::DeviceInfo displayWith(const std::string& firmware, std::uint16_t product = kVx7L)
    {
        Display::DeviceInfo info;
        info.firmware = firmware;
        info.driverInfo = Display::findDriverInfoByVidPid(Display::DisplayUsbVendorId, product);
        return info;
    }
    std::vector<std::string> names(const std::vector<Display::FirmwareFile>& files)
    {
        std::vector<std::string> out;
        for (const auto& f : files)
            out.push_back(vork::toUtf8(vork::fileNameOf(f.path)));
        return out;
    }
};

TEST_F(Controller, BeforeTheFirstRefreshNothingIsMade)
{
    Display::DriverController fresh(frame, &delegate);
    ASSERT_EQ(fresh.deviceModel().size(), 0);
    EXPECT_FALSE(fresh.uploadSetup({}));
    EXPECT_FALSE(fresh.downloadSetup("x"));
    EXPECT_FALSE(fresh.uploadFirmware("x"));
    EXPECT_FALSE(fresh.programClock());
    EXPECT_FALSE(fresh.eraseLog());
    EXPECT_FALSE(fresh.scanVehicleObdii());
    EXPECT_FALSE(fresh.chosenDevice());
    EXPECT_TRUE(fresh.createTask("Refresh device list"));
    EXPECT_TRUE(delegate.asked.empty());
}

TEST_F(Controller, RefreshesRunAsPlainTasks)
{
    vork::gui::wx::testing::LogCapture log;
    refreshList();
    EXPECT_EQ(log.matching("UserTask: Refresh device list").size(), 1u);
}

TEST_F(Controller, TheFirstRowIsAddressedUntilAnotherIsChosen)
{
    plug(kVx7L, "1");
    plug(kVx35, "2");
    Display::DeviceModel& model = controller->deviceModel();
    ASSERT_EQ(model.size(), 2);
    auto clock = controller->programClock();
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->device(), model.at(0));
    EXPECT_EQ(controller->chosenDevice(), model.at(0));
    EXPECT_EQ(controller->eraseLog()->device(), model.at(0));
    controller->setCurrentDevice(model.at(1));
    EXPECT_EQ(controller->programClock()->device(), model.at(1));
    EXPECT_EQ(clock->device(), model.at(1)); // tasks ask at each open
}

TEST_F(Controller, OnlyThePlaceholderGivesATaskThatFailsToOpen)
{
    ASSERT_EQ(controller->deviceModel().size(), 1);
    auto clock = controller->programClock();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(runToEnd(clock));
    EXPECT_EQ(clock->state(), JobFailed);
}

// A task made while no display was listed asks for none in particular: any display that is listed by
// then ends the wait before the user is asked, and with none the user is asked.
TEST_F(Controller, ATaskWithoutADisplayOfItsOwnTakesAnyListedDisplay)
{
    auto clock = controller->programClock();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(clock->device());
    ASSERT_FALSE(clock->device()->isDevice());
    plug(kVx7L, "W");
    EXPECT_EQ(controller->awaitDisplayConnection(*clock), UserTaskGoOn);
    EXPECT_TRUE(delegate.asked.empty());

    // before the first refresh there is no device at all
    Display::DriverController fresh(frame, &delegate);
    ASSERT_EQ(fresh.deviceModel().size(), 0);
    Display::TaskPtr task = fresh.createTask("Refresh device list");
    ASSERT_FALSE(task->device());
    delegate.answers["awaitDisplayConnection"] = UserTaskStop;
    EXPECT_EQ(fresh.awaitDisplayConnection(*task), UserTaskStop);
    EXPECT_EQ(delegate.asked, std::vector<std::string> { "awaitDisplayConnection Refresh device list" });
    delegate.answers.erase("awaitDisplayConnection");
}

// A task made while only the placeholder was listed, for a display listed before it opens: the wait
// ends at once and the task opens that display.
TEST_F(Controller, ATaskMadeOnThePlaceholderOpensTheDisplayListedSince)
{
    auto clock = controller->programClock();
    ASSERT_TRUE(clock);
    auto display = plug(kVx7L, "W");
    ASSERT_TRUE(runToEnd(clock));
    EXPECT_EQ(clock->state(), JobCompleted) << vork::toUtf8(clock->errorText());
    EXPECT_TRUE(delegate.asked.empty());
    auto hold = display->lock();
    EXPECT_NE(display->clock, (std::array<std::uint8_t, 6> {}));
}

TEST_F(Controller, UploadSetupNeedsASavedSetup)
{
    plug(kVx7L);
    EXPECT_FALSE(controller->uploadSetup({}));
    EXPECT_EQ(delegate.asked, std::vector<std::string> { "reportSetupNotOpen Upload setup" });

    vork::CommandHistory history;
    auto setup = SetupModel::createNew(8);
    setup->setUndoHandler(&history);
    setup->setNotes("changed");
    ASSERT_TRUE(setup->isModified());
    controller->setSetup(setup);
    struct Case
    {
        const char* name;
        int answer;
        bool made;
    };
    for (const Case& c : { Case { "cancelled", UserTaskStop, false }, Case { "saved", UserTaskGoOn, true } }) {
        SCOPED_TRACE(c.name);
        delegate.asked.clear();
        delegate.answers["ensureSetupSaved"] = c.answer;
        EXPECT_EQ(bool(controller->uploadSetup({})), c.made);
        EXPECT_EQ(delegate.asked, std::vector<std::string> { "ensureSetupSaved" });
    }
    // the download asks too, and without a setup it asks nothing
    delegate.asked.clear();
    delegate.answers["ensureSetupSaved"] = UserTaskStop;
    EXPECT_FALSE(controller->downloadSetup("x"));
    controller->setSetup(std::weak_ptr<::Setup>());
    auto download = controller->downloadSetup("x");
    ASSERT_TRUE(download);
    EXPECT_EQ(download->targetPath(), vork::String("x"));
    EXPECT_EQ(delegate.asked, std::vector<std::string> { "ensureSetupSaved" });
    setup->setUndoHandler(nullptr);
}

TEST_F(Controller, FirmwareFilesNewestFirstAndTheUpdateToOffer)
{
    firmwareFile("Vx7-1.002.bin");
    firmwareFile("Vx7-1.010.bin");
    firmwareFile("vx7-1.020.bin");          // another case than the prefix
    firmwareFile("Vx7-OBDII_Applet-0.009.bin");
    firmwareFile("Jz7-1.050.bin");          // another family
    firmwareFile("Vx7-1.030.txt");
    auto task = controller->createTask("Firmware");
    const Display::DeviceInfo current = displayWith("VX7-APPL1.010");
    EXPECT_EQ(names(controller->firmwareFiles(*task, current, Display::ApplicationFirmware)),
        (std::vector<std::string> { "Vx7-1.010.bin", "Vx7-1.002.bin", "Vx7-OBDII_Applet-0.009.bin" }));
    EXPECT_EQ(names(controller->firmwareFiles(*task, current, Display::ScanAppletFirmware)),
        std::vector<std::string> { "Vx7-OBDII_Applet-0.009.bin" });
    EXPECT_TRUE(controller->firmwareFiles(*task, current, 2).empty());
    EXPECT_TRUE(controller->firmwareFiles(*task, Display::DeviceInfo {}, Display::ApplicationFirmware).empty());

    struct Case
    {
        const char* name;
        const char* firmware;
        const char* offered; ///< null: nothing
    };
    const Case cases[] = {
        { "the newest already", "VX7-APPL1.010", nullptr },
        { "older", "VX7-APPL1.002", "Vx7-1.010.bin" },
        { "no readable version", "VX7-APPLabcde", "Vx7-1.010.bin" },
        { "short text", "VX7", "Vx7-1.010.bin" },
        { "newer than installed", "VX7-APPL2.001", nullptr },
        { "unknown firmware", "VX7-APPLN0000", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Display::FirmwareFile offer = controller->firmwareUpdateFor(*task, displayWith(c.firmware));
        if (c.offered) {
            EXPECT_EQ(vork::fileNameOf(offer.path), vork::String(c.offered));
            EXPECT_NE(offer.version.separator, 0);
        } else {
            EXPECT_EQ(offer.version.separator, 0);
            EXPECT_TRUE(offer.path.empty());
        }
    }
}

TEST_F(Controller, FirmwareFilesOfOneVersionKeepTheOrderOfTheirNames)
{
    firmwareFile("Vx7-c1.010.bin");
    firmwareFile("Vx7-a1.010.bin");
    firmwareFile("Vx7-d1.002.bin");
    firmwareFile("Vx7-b1.010.bin");
    auto task = controller->createTask("Firmware");
    EXPECT_EQ(names(controller->firmwareFiles(*task, displayWith("VX7-APPL1.010"), Display::ApplicationFirmware)),
        (std::vector<std::string> { "Vx7-a1.010.bin", "Vx7-b1.010.bin", "Vx7-c1.010.bin", "Vx7-d1.002.bin" }));
}

// Names that are not UTF-8 read alike in the program's text: a folder of many such files (more than
// the sort's small-range limit) is listed whole, each once, none dropped and nothing read past.
TEST_F(Controller, ManyFirmwareFilesWhoseNamesReadAlikeAreListed)
{
    for (int i = 0; i < 40; ++i)
        firmwareFile("Vx7-1.010-" + std::string(1, static_cast<char>(0x80 + i)) + ".bin");
    firmwareFile("Vx7-1.002.bin");
    auto task = controller->createTask("Firmware");
    const std::vector<std::string> listed
        = names(controller->firmwareFiles(*task, displayWith("VX7-APPL1.010"), Display::ApplicationFirmware));
    ASSERT_EQ(listed.size(), 41u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Vx7-1.010-\xEF\xBF\xBD.bin"), 40);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Vx7-1.002.bin"), 1);
}

TEST(FirmwareVersions, NewerByNumbersThenByTheXSeparator)
{
    auto v = [](const char* text) {
        DisplayVariant version;
        version.parse(text);
        return version;
    };
    struct Case
    {
        const char* a;
        const char* b;
        bool newer;
    };
    const Case cases[] = {
        { "1.010", "1.002", true },
        { "1.002", "1.010", false },
        { "2.000", "1.999", true },
        { "1x010", "1.010", true },
        { "1X010", "1.010", true },
        { "1.010", "1X010", false },
        { "1x010", "1X010", false },
        { "1.010", "1.010", false },
        { "1.010", "", true },
        { "", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Display::isNewerVersion(v(c.a), v(c.b)), c.newer);
    }
}

TEST_F(Controller, QuestionsGoToTheDelegateWithTheTaskName)
{
    plug(kVx7L);
    auto task = controller->programClock();
    delegate.answers["confirmLogErase"] = UserTaskStop;
    EXPECT_EQ(controller->confirmLogErase(*task), UserTaskStop);
    EXPECT_EQ(controller->confirmSetupMemory(*task, 30, 20), UserTaskGoOn);
    Display::FirmwareFile file = Display::FirmwareFile::fromPath("/f/Vx7-1X300.bin");
    controller->offerFirmwareUpdate(*task, displayWith("VX7-APPL1X200"), file);
    controller->requireFirmwareUpdate(*task, displayWith("VX7-APPL1X200"), file);
    EXPECT_EQ(controller->importObdScanLog(*task, "/logs/a.obdiilog"), UserTaskGoOn);
    EXPECT_EQ(delegate.asked, (std::vector<std::string> { "confirmLogErase Program clock", "confirmSetupSize 30 20",
                                  "offerFirmwareUpdate VX7-APPL1X200 1X300", "confirmFirmwareUpdate VX7-APPL1X200 1X300",
                                  "openObdiiScanLog" }));
    EXPECT_EQ(delegate.scanLogs, std::vector<vork::String> { "/logs/a.obdiilog" });
}

} // namespace
