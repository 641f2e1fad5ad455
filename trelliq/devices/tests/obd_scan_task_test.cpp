// The OBD-II scan task against simulated displays that are unplugged and plugged back in.
#include "trelliq/devices/device_tasks.h"

#include "task_fixture.h"
#include "testing/testsupport.h"
#include "trelliq/devices/driver_info.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace {

using namespace devicetest;
using Display::ObdScanTask;

Bytes pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 13 + 5);
    return bytes;
}

class ObdScan : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        application = firmwareFile("Vx7-1X200.bin", 3000);
        applet = firmwareFile("Vx7-OBDII_Applet-1X100.bin", 2000);
    }
    void TearDown() override
    {
        task.reset();
        std::error_code ignored;
        for (const vork::String& log : delegate.scanLogs)
            std::filesystem::remove(vork::nativePath(log), ignored);
        DeviceFixture::TearDown();
    }
    std::shared_ptr<SimDisplay> display(const std::string& serial, const Bytes& log)
    {
        auto d = plug(kVx7L, serial);
        auto hold = d->lock();
        d->appletLog = log;
        d->logRuns.assign(1, std::array<std::uint8_t, 12> {});
        return d;
    }
    void start()
    {
        task = controller->scanVehicleObdii();
        ASSERT_TRUE(task);
        task->instruction.connect(nullptr, [this](const vork::String& text) { instructions.push_back(vork::toUtf8(text)); });
        task->logged.connect(nullptr, [this](vork::logging::Level, const vork::String& text) {
            const std::string line = vork::toUtf8(text);
            if (line == "Reading device information" || line == "Uploading ODBII scan applet..."
                || line == "Downloading scan...")
                progressAt.emplace_back(line, task->progress());
        });
        record(task);
        task->run();
    }
    bool reaches(std::int32_t step)
    {
        return qor::testing::pumpUntil([&] { return task->scanStep() == step || task->state() >= JobCompleted; }, 30000)
            && task->scanStep() == step;
    }
    bool ends() { return qor::testing::pumpUntil([&] { return task->state() >= JobCompleted; }, 30000); }

    vork::String application;
    vork::String applet;
    std::shared_ptr<ObdScanTask> task;
    std::vector<std::string> instructions;
    std::vector<std::pair<std::string, double>> progressAt;
};

TEST_F(ObdScan, AScanFromUnplugToImport)
{
    const Bytes scan = pattern(5000);
    auto first = display("S1", {});
    start();
    ASSERT_TRUE(reaches(ObdScanTask::WaitingForUnplug));
    EXPECT_DOUBLE_EQ(task->progress(), -1.0);
    EXPECT_EQ(instructions, std::vector<std::string> { "Turn key on and unplug USB cable to begin scan..." });
    {
        auto hold = first->lock();
        EXPECT_EQ(first->firmware, readBytes(applet));
    }

    bus->unplug(first);
    ASSERT_TRUE(reaches(ObdScanTask::WaitingForReturn));
    EXPECT_DOUBLE_EQ(task->progress(), -1.0);
    EXPECT_EQ(instructions, (std::vector<std::string> { "Turn key on and unplug USB cable to begin scan...", "",
                                "When scan is complete, reconnect USB cable to download scan..." }));

    // the same model with another serial number is not the display coming back
    display("S2", scan);
    qor::testing::pumpFor(100);
    EXPECT_EQ(task->scanStep(), ObdScanTask::WaitingForReturn);

    auto back = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, kVx7L, "9-9");
    back->setSerial("S1");
    back->deviceInfo = deviceInfoRecord(77, "VX7-APPL1X200");
    back->appletLog = scan;
    back->logRuns.assign(3, std::array<std::uint8_t, 12> {});
    bus->plug(back);
    ASSERT_TRUE(ends());
    ASSERT_EQ(task->state(), JobCompleted) << vork::toUtf8(task->errorText());
    EXPECT_DOUBLE_EQ(task->progress(), 1.0);
    EXPECT_EQ(task->scanStep(), ObdScanTask::Done);
    EXPECT_EQ(instructions.size(), 4u);

    // the log: in the "OBDII" folder, named by the time, the whole download
    const vork::String log = task->scanLogPath();
    EXPECT_EQ(vork::folderOf(log), vork::getSpecialFolderFile("OBDII", false));
    EXPECT_TRUE(std::regex_match(vork::toUtf8(vork::fileNameOf(log)), std::regex("[0-9]{8}T[0-9]{6}\\.obdiilog")));
    Bytes expected = scan;
    expected.resize(3 * 2048, 0);
    EXPECT_EQ(readBytes(log), expected);
    EXPECT_EQ(delegate.scanLogs, std::vector<vork::String> { log });
    {
        auto hold = back->lock();
        EXPECT_EQ(back->firmware, readBytes(application));
        EXPECT_TRUE(back->logRuns.empty());
    }
    EXPECT_TRUE(logged("Info:Connecting..."));
    EXPECT_TRUE(logged("Info:" + vork::toUtf8(log)));
    EXPECT_TRUE(logged("Info:OBDII Scan applet: Vx7-OBDII_Applet 1X100"));
    const std::vector<std::pair<std::string, double>> progress = {
        { "Reading device information", 1.0 / 11 },
        { "Uploading ODBII scan applet...", 4.0 / 11 },
        { "Downloading scan...", 8.0 / 11 },
    };
    ASSERT_EQ(progressAt.size(), progress.size());
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progressAt[i].first, progress[i].first);
        EXPECT_DOUBLE_EQ(progressAt[i].second, progress[i].second);
    }
}

TEST_F(ObdScan, AFailedDownloadStillRestoresTheFirmware)
{
    auto first = display("S1", {});
    start();
    ASSERT_TRUE(reaches(ObdScanTask::WaitingForUnplug));
    bus->unplug(first);
    ASSERT_TRUE(reaches(ObdScanTask::WaitingForReturn));
    auto back = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, kVx7L, "9-9");
    back->setSerial("S1");
    back->deviceInfo = deviceInfoRecord(77, "VX7-APPL1X200");
    bus->plug(back);
    ASSERT_TRUE(ends());
    EXPECT_EQ(task->state(), JobFailed);
    EXPECT_EQ(task->errorText(), vork::String("Nothing to download"));
    EXPECT_TRUE(logged("Error:Applet log download failed."));
    EXPECT_TRUE(delegate.scanLogs.empty());
    auto hold = back->lock();
    EXPECT_EQ(back->firmware, readBytes(application));
}

TEST_F(ObdScan, CancellingWhileWaitingEndsAtOnce)
{
    struct Case
    {
        const char* name;
        std::int32_t step;
        std::size_t instructions;
    };
    const Case cases[] = {
        { "waiting for the unplugging", ObdScanTask::WaitingForUnplug, 1 },
        { "waiting for the display to come back", ObdScanTask::WaitingForReturn, 3 },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instructions.clear();
        const std::string serial = "S" + std::to_string(++n);
        auto first = display(serial, {});
        use(serial);
        start();
        ASSERT_TRUE(reaches(ObdScanTask::WaitingForUnplug));
        if (c.step == ObdScanTask::WaitingForReturn) {
            bus->unplug(first);
            ASSERT_TRUE(reaches(ObdScanTask::WaitingForReturn));
        }
        task->cancel();
        EXPECT_EQ(task->state(), JobAborted);
        std::shared_ptr<SimDisplay> back;
        if (c.step == ObdScanTask::WaitingForUnplug) {
            bus->unplug(first);
        } else {
            back = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, kVx7L, "9-" + serial);
            back->setSerial(serial);
            back->deviceInfo = deviceInfoRecord(77, "VX7-APPL1X200");
            back->appletLog = pattern(100);
            back->logRuns.assign(1, std::array<std::uint8_t, 12> {});
            bus->plug(back);
        }
        qor::testing::pumpFor(100);
        EXPECT_EQ(task->scanStep(), c.step);
        EXPECT_EQ(instructions.size(), c.instructions);
        EXPECT_TRUE(delegate.scanLogs.empty());
        if (back) {
            auto hold = back->lock();
            EXPECT_EQ(back->logRuns.size(), 1u); // nothing downloaded
        }
        if (back)
            unplug(back);
        else
            refreshList();
    }
}

TEST_F(ObdScan, ChoosingTheFirmware)
{
    struct Case
    {
        const char* name;
        const char* firmware;        ///< the display's
        std::vector<std::string> files; ///< more application files
        int answer;
        const char* question;        ///< null: none
        std::int32_t endState;       ///< 0: reaches the unplugging
        const char* programmedBack;  ///< file name, or null
        const char* text;
    };
    const Case cases[] = {
        { "same version: no question", "VX7-APPL1X200", {}, UserTaskGoOn, nullptr, 0, "Vx7-1X200.bin", nullptr },
        { "older, its version installed, keep it", "VX7-APPL1X150", { "Vx7-1X150.bin" }, UserTaskGoOnWithoutUpdate,
            "offerFirmwareUpdate VX7-APPL1X150 1X200", 0, "Vx7-1X150.bin", nullptr },
        { "older, its version installed, update", "VX7-APPL1X150", { "Vx7-1X150.bin" }, UserTaskGoOn,
            "offerFirmwareUpdate VX7-APPL1X150 1X200", 0, "Vx7-1X200.bin", nullptr },
        { "older, its version missing", "VX7-APPL1X150", {}, UserTaskGoOn, "confirmFirmwareUpdate VX7-APPL1X150 1X200", 0,
            "Vx7-1X200.bin", nullptr },
        { "declined", "VX7-APPL1X150", {}, UserTaskStop, "confirmFirmwareUpdate VX7-APPL1X150 1X200", JobAborted, nullptr,
            nullptr },
        { "newer than installed", "VX7-APPL1X300", {}, UserTaskGoOn, nullptr, JobFailed, nullptr,
            "Info:Installed display application firmware is older than the firmware in the display." },
        { "old bootloader", "VX7-APPLN    ", {}, UserTaskGoOn, "confirmFirmwareUpdate VX7-APPLN     1X200", 0,
            "Vx7-1X200.bin", "Info:Device is running old bootloader code so the firmware version can not be detected." },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        delegate.asked.clear();
        delegate.answers.clear();
        delegate.answers["offerFirmwareUpdate"] = c.answer;
        delegate.answers["confirmFirmwareUpdate"] = c.answer;
        for (const std::string& file : c.files)
            firmwareFile(file, 100);
        const std::string serial = "C" + std::to_string(++n);
        auto d = plug(kVx7L, serial, c.firmware);
        Display::DeviceModel& model = controller->deviceModel();
        for (int row = 0; row < model.size(); ++row)
            if (model.at(row)->serialNumber() == vork::String(serial))
                controller->setCurrentDevice(model.at(row));
        start();
        if (c.endState == 0) {
            ASSERT_TRUE(reaches(ObdScanTask::WaitingForUnplug));
            EXPECT_EQ(vork::fileNameOf(task->appFirmwarePath()), vork::String(c.programmedBack));
            task->cancel();
        } else {
            ASSERT_TRUE(ends());
            EXPECT_EQ(task->state(), c.endState);
        }
        if (c.question) {
            EXPECT_EQ(delegate.asked, std::vector<std::string> { c.question });
        } else {
            EXPECT_TRUE(std::none_of(delegate.asked.begin(), delegate.asked.end(),
                [](const std::string& q) { return q.rfind("confirmLogErase", 0) != 0; }));
        }
        if (c.text) {
            EXPECT_TRUE(logged(c.text));
        }
        unplug(d);
        for (const std::string& file : c.files)
            std::filesystem::remove(vork::nativePath(vork::joinPath(vork::folderOf(application), vork::String(file.c_str()))));
    }
}

TEST_F(ObdScan, WithoutAnAppletTheScanFails)
{
    std::filesystem::remove(vork::nativePath(applet));
    plug(kVx7L, "S1");
    start();
    ASSERT_TRUE(ends());
    EXPECT_EQ(task->state(), JobFailed);
    EXPECT_TRUE(logged("Info:OBDII scan applet firmware not found."));
}

TEST(ScanLogNames, ASecondScanInTheSameSecondGetsANewName)
{
    const std::filesystem::path folder = qor::testing::scratchFolder();
    const vork::String where = vork::fromNativePath(folder);
    const char* stamp = "20261219T101530";
    const char* expected[] = { "20261219T101530.obdiilog", "20261219T101530 (2).obdiilog", "20261219T101530 (3).obdiilog" };
    for (const char* name : expected) {
        SCOPED_TRACE(name);
        const vork::String path = Display::freeScanLogPath(where, stamp);
        EXPECT_EQ(vork::fileNameOf(path), vork::String(name));
        qor::testing::writeFile(vork::nativePath(path), "scan");
    }
}

} // namespace
