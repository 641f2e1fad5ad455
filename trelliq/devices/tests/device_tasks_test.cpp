// The device tasks against simulated displays: upload and download of setups, firmware, clock and
// log erasing.
#include "trelliq/devices/device_tasks.h"
#include "trelliq/devices/driver_service.h"
#include "trelliq/devices/internal/main_thread_fonts.h"

#include "task_fixture.h"
#include "testing/testsupport.h"
#include "trelliq/devices/setup_export.h"
#include "trelliq/document/setup_model.h"
#include "vork/base/exception.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/undo/command_history.h"

#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace {

using namespace devicetest;

// Adds a scratch folder, an undo history and a setup model to the simulated displays of
// DeviceFixture. A test plugs in a display, opens a setup if its task needs one, gets a task from
// the controller and runs it, then compares the task's log lines with what the simulated display
// holds.
class DeviceTasks : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        folder = qor::testing::scratchFolder();
    }
    void TearDown() override
    {
        // The exporter belongs to the class and not to one task, so a fake left in place would
        // also serve the uploads of later tests.
        Display::UploadSetupTask::setExporter(nullptr);
        // Tests that never call openSetup have no model. Where there is one, its handler points at
        // the history member, so it is detached first: the reset below drops only this reference
        // and does not end a model that is still held elsewhere.
        if (setup)
            setup->setUndoHandler(nullptr);
        setup.reset();
        DeviceFixture::TearDown();
    }
    /// A new setup saved as a file and handed to the controller.
    void openSetup()
    {
        setup = SetupModel::createNew(8);
        setup->setUndoHandler(&history);
        setupPath = vork::fromNativePath(folder / "car.qorvx7");
        // Saved before the controller gets the model, so that setupPath names a real file which
        // the checks can compare with what arrived in the display.
        ASSERT_TRUE(setup->saveAs(setupPath));
        controller->setSetup(setup);
    }
    // The returned task has not been started; callers attach their recording first and then run
    // it.
    std::shared_ptr<Display::UploadSetupTask> upload(bool original)
    {
        Display::UploadSetupOptions options;
        options.uploadOriginal = original;
        return controller->uploadSetup(options);
    }
    /// Exports report an image and font tables of the given sizes (the file itself is small).
    void fakeExport(std::uint64_t imageSize, std::uint64_t fontTableBytes = 0)
    {
        // The file has 300 bytes whatever size is reported, so a case can claim 17000000 bytes
        // without writing them. The lambda below copies its values because it is called after this
        // function has returned.
        const vork::String image = vork::fromNativePath(folder / "image.bin");
        qor::testing::writeFile(folder / "image.bin", std::string(300, 'i'));
        Display::UploadSetupTask::setExporter(
            [image, imageSize, fontTableBytes](const Display::ExportSetupParams&) {
                Display::ExportedSetupInfo info;
                info.imageFile = image;
                info.imageSize = imageSize;
                info.fontTableBytes = fontTableBytes;
                // A default Error means success.
                return std::make_pair(Display::Error {}, info);
            });
    }
    // Finds the first info line at or after the given index that equals the whole text, or npos if
    // there is none. A start of npos gives npos again, so in a chain of lookups one missing line
    // makes the later ones miss too.
    std::size_t indexOf(const std::string& line, std::size_t from = 0) const
    {
        const std::vector<std::string> info = infoLines();
        for (std::size_t i = from; i < info.size(); ++i)
            if (info[i] == line)
                return i;
        return std::string::npos;
    }

    std::filesystem::path folder;
    // Declared before setup and therefore destroyed after it, because the model is given a pointer
    // to it.
    vork::CommandHistory history;
    std::shared_ptr<SetupModel> setup;
    vork::String setupPath;
};

// Both rounds upload the same kind of setup to a model with a logger. They differ in what must
// happen to the copy of the setup file that the display keeps: replaced in the first round, erased
// in the second.
TEST_F(DeviceTasks, UploadSetupSendsTheImageAndTheSetupFileOrErasesTheStoredCopy)
{
    for (bool original : { true, false }) {
        SCOPED_TRACE(original ? "with the setup file" : "without it");
        // The checks at the end count log lines, so lines of the round before must not be left
        // over.
        lines.clear();
        auto display = plug(kVx7L, original ? "A" : "B");
        use(original ? "A" : "B");
        // Ten old bytes make both outcomes visible. With an empty start, the check for erasing
        // would pass even if nothing had been erased.
        display->originalSetup = Bytes(10, 0xEE);
        openSetup();
        // Captures the application log, which is separate from the task's own log in lines; the
        // hash is expected in the first and must be absent from the second.
        vork::gui::wx::testing::LogCapture log;
        auto task = upload(original);
        ASSERT_TRUE(task);
        record(task);
        task->run();
        // Looked at straight after run(), before any events are pumped: the progress has not moved
        // yet.
        EXPECT_DOUBLE_EQ(task->progress(), 0.0);
        // The wait also ends when the task fails, because JobFailed does not rank below
        // JobCompleted. The state is therefore asserted separately, with the error text as the
        // message.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return task->state() >= JobCompleted; }, 60000));
        ASSERT_EQ(task->state(), JobCompleted) << vork::toUtf8(task->errorText());
        // The display's memory is read under its lock, since the task's work may reach it from
        // another thread.
        auto hold = display->lock();
        // the driver writes the length into the image's header
        const Bytes image = readBytes(task->imageFile());
        // The sizes must match before the contents are compared: std::equal gets no end for the
        // second range and would read past a shorter one. The comparison starts at byte 14, behind
        // the header part that differs.
        ASSERT_EQ(display->setup.size(), image.size());
        EXPECT_TRUE(std::equal(image.begin() + 14, image.end(), display->setup.begin() + 14));
        EXPECT_FALSE(display->loggerSetup.empty());
        EXPECT_TRUE(logged("Info:Checking for log data"));
        const Bytes file = readBytes(setupPath);
        if (original) {
            ASSERT_EQ(display->originalSetup.size(), file.size());
            // The display keeps the file's length in place of the first four bytes, so only the
            // bytes from 4 on can be equal.
            EXPECT_TRUE(std::equal(file.begin() + 4, file.end(), display->originalSetup.begin() + 4));
            EXPECT_FALSE(logged("Info:Erasing original setup"));
        } else {
            EXPECT_TRUE(display->originalSetup.empty());
            EXPECT_TRUE(logged("Info:Erasing original setup"));
        }
        // Exactly one line may carry the hash. It must be 40 lower-case hex digits, and those last
        // 40 characters have to be the hash that the task itself reports.
        const std::vector<std::string> hashes = log.matching("Uploading setup with hash: ");
        ASSERT_EQ(hashes.size(), 1u);
        EXPECT_TRUE(std::regex_match(hashes[0], std::regex("Info: Uploading setup with hash: [0-9a-f]{40}")))
            << hashes[0];
        EXPECT_EQ(hashes[0].substr(hashes[0].size() - 40), task->setupHash());
        // the task's own log does not carry the hash
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("hash"), std::string::npos);
        // In the count below, the lines about the device information may come twice, because it is
        // read again before the export. Position 5 is where the text starts behind the prefix
        // "Info:".
        EXPECT_DOUBLE_EQ(task->progress(), 1.0);
        // every step once
        for (const std::string& line : lines)
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), line.find("Reading device information") != std::string::npos || line.find("Firmware: ") == 5 || line.find("Serial: ") == 5 ? 2 : 1) << line;
        unplug(display);
    }
}

// The counterpart to the upload above: kVx7 has no logger, so the task neither looks for log data
// nor makes or sends a logger setup, yet the setup itself arrives.
TEST_F(DeviceTasks, AModelWithoutALoggerSkipsTheLogAndTheLoggerSetup)
{
    auto display = plug(kVx7);
    openSetup();
    auto task = upload(false);
    ASSERT_TRUE(runToEnd(task));
    ASSERT_EQ(task->state(), JobCompleted) << vork::toUtf8(task->errorText());
    EXPECT_FALSE(logged("Info:Checking for log data"));
    EXPECT_TRUE(task->loggerSetupFile().empty());
    auto hold = display->lock();
    EXPECT_FALSE(display->setup.empty());
    EXPECT_TRUE(display->loggerSetup.empty());
    const std::vector<std::string> info = infoLines();
    // Guards the four index accesses below. They fix the order of the start: the setup is saved to
    // a temporary file before the driver is opened.
    ASSERT_GE(info.size(), 4u);
    EXPECT_EQ(info[0], "Starting task: Upload setup");
    EXPECT_EQ(info[1], "Saving setup to temporary file");
    EXPECT_EQ(info[2], "Opening display driver");
    EXPECT_EQ(info[3], "Reading bootloader version");
}

// Replaces the exporter by one that notes the parameters it is called with, to see what the task
// asks for on each model.
TEST_F(DeviceTasks, TheExportWritesTheLoggerPartsTheModelHas)
{
    const struct
    {
        const char* name;
        std::uint16_t product;
        bool logger;
    } cases[] = {
        { "no logger", kVx7, false },
        { "a logger", kVx7L, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        const std::string serial = c.logger ? "L" : "N";
        auto display = plug(c.product, serial);
        use(serial);
        openSetup();
        const vork::String image = vork::fromNativePath(folder / "image.bin");
        qor::testing::writeFile(folder / "image.bin", std::string(300, 'i'));
        // Starts at -1, which is neither false nor true, so the checks also fail if the exporter
        // is not called. The values are atomic because the exporter may run on another thread.
        std::atomic<int> withLogger { -1 }, newFormat { -1 };
        Display::UploadSetupTask::setExporter([&, image](const Display::ExportSetupParams& params) {
            withLogger = params.withLoggerSetup;
            newFormat = params.newLoggerFormat;
            Display::ExportedSetupInfo info;
            info.imageFile = image;
            info.imageSize = 300;
            return std::make_pair(Display::Error {}, info);
        });
        auto task = upload(false);
        ASSERT_TRUE(runToEnd(task));
        EXPECT_EQ(withLogger, c.logger ? 1 : 0);
        // a model without a logger has no log format to choose
        if (!c.logger) {
            EXPECT_EQ(newFormat, 0);
        }
        // The exporter holds references to locals of this round and has to go before they do.
        Display::UploadSetupTask::setExporter(nullptr);
        unplug(display);
    }
}

// The task compares a total with the display's memory and asks only when the total is larger. In
// these cases the total is image plus font tables plus 8241152: 17000000 gives 25241152, above
// 25165824, while 16924672 gives exactly 25165824 and passes without a question.
TEST_F(DeviceTasks, ASetupThatMayNotFitAsksFirst)
{
    struct Case
    {
        const char* name;
        std::uint64_t imageSize;
        std::uint64_t fontTableBytes;
        int answer;
        // Null where no question may be asked. Those cases have "stop" as their answer, so an
        // unexpected question would also show as an aborted task.
        const char* question;
        std::int32_t state;
    };
    const Case cases[] = {
        { "too large, go on", 17000000, 0, UserTaskGoOn, "confirmSetupSize 25241152 25165824", JobCompleted },
        { "too large, stop", 17000000, 0, UserTaskStop, "confirmSetupSize 25241152 25165824", JobAborted },
        { "exactly the memory", 16924672, 0, UserTaskStop, nullptr, JobCompleted },
        // the font tables go into the same memory
        { "fonts make it too large", 16000000, 1000000, UserTaskStop, "confirmSetupSize 25241152 25165824",
            JobAborted },
        { "image and fonts fill it", 15924672, 1000000, UserTaskStop, nullptr, JobCompleted },
    };
    // One display and one setup serve all cases; only the reported sizes and the prepared answer
    // change.
    auto display = plug(kVx7);
    openSetup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.asked.clear();
        // Answers are looked up by the name of the question, without the numbers that follow it in
        // the record.
        delegate.answers["confirmSetupSize"] = c.answer;
        fakeExport(c.imageSize, c.fontTableBytes);
        auto task = upload(false);
        ASSERT_TRUE(runToEnd(task));
        EXPECT_EQ(task->state(), c.state);
        if (c.question) {
            EXPECT_EQ(delegate.asked, std::vector<std::string> { c.question });
        } else {
            EXPECT_TRUE(delegate.asked.empty());
        }
    }
}

// The display reports version 1X200 and a file with 1X300 is on offer, so each upload asks once.
// The answer decides between programming first, uploading without the update, and stopping.
TEST_F(DeviceTasks, AnOfferedFirmwareUpdate)
{
    struct Case
    {
        const char* name;
        int answer;
        bool programmed;
        std::int32_t state;
    };
    const Case cases[] = {
        { "answered 2: programmed", UserTaskGoOn, true, JobCompleted },
        { "answered 3: goes on without", UserTaskGoOnWithoutUpdate, false, JobCompleted },
        { "answered 1: stops", UserTaskStop, false, JobAborted },
    };
    const vork::String newer = firmwareFile("Vx7-1X300.bin", 5000);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        delegate.asked.clear();
        delegate.answers["offerFirmwareUpdate"] = c.answer;
        // A small export keeps the question about the setup size out of this test.
        fakeExport(1000);
        // Each case has a display with a serial number of its own, so no programmed firmware is
        // carried over. The counter is raised here and only read in the next line.
        auto display = plug(kVx7L, "F" + std::to_string(++n));
        use("F" + std::to_string(n));
        openSetup();
        auto task = upload(false);
        ASSERT_TRUE(runToEnd(task));
        EXPECT_EQ(task->state(), c.state);
        EXPECT_EQ(delegate.asked, std::vector<std::string> { "offerFirmwareUpdate VX7-APPL1X200 1X300" });
        {
            auto hold = display->lock();
            // The simulated firmware memory starts empty and is filled only by programming, so
            // after the other two answers it must still be empty.
            EXPECT_EQ(display->firmware.empty(), !c.programmed);
            if (c.programmed) {
                EXPECT_EQ(display->firmware, readBytes(newer));
            }
        }
        if (c.programmed) {
            // Each search starts where the last one ended, which checks the order: programmed,
            // driver opened again, device information read again, setup exported. The first steps
            // also occur before the update, so a search from the start would find the wrong lines.
            const std::size_t done = indexOf("Successfully programmed firmware.");
            ASSERT_NE(done, std::string::npos);
            const std::size_t reopened = indexOf("Opening display driver", done);
            const std::size_t read = indexOf("Reading device information", reopened);
            const std::size_t exported = indexOf("Exporting setup", read);
            EXPECT_NE(reopened, std::string::npos);
            EXPECT_NE(read, std::string::npos);
            EXPECT_NE(exported, std::string::npos);
            // The size is that of the 5000-byte file: 5000 / 1024 is 4.88. Nothing may be logged
            // between this line and the success line.
            EXPECT_EQ(indexOf("Programming firmware (4.88 KiB)"), done - 1);
        } else if (c.state == JobCompleted) {
            // the device information is read a second time before the export
            const std::size_t first = indexOf("Reading device information");
            // If the first line is missing, npos + 1 wraps to 0 and this search fails as well.
            EXPECT_NE(indexOf("Reading device information", first + 1), std::string::npos);
        }
        unplug(display);
    }
}

TEST_F(DeviceTasks, DownloadSetup)
{
    auto display = plug(kVx7L);
    openSetup();
    const Bytes original = readBytes(setupPath);
    {
        // as the display keeps it: the length in place of the first four bytes
        auto hold = display->lock();
        display->originalSetup = original;
        // Lowest byte first: a length of 5000, which is 0x1388, would be stored as 0x88, 0x13, 0,
        // 0.
        for (int i = 0; i < 4; ++i)
            display->originalSetup[std::size_t(i)] = std::uint8_t(original.size() >> (8 * i));
    }
    const vork::String target = vork::fromNativePath(folder / "download.tmp");
    // The stored copy no longer has the file's first four bytes, so the comparison with the
    // original below also shows that the download puts them back.
    auto task = controller->downloadSetup(target);
    ASSERT_TRUE(task);
    ASSERT_TRUE(runToEnd(task));
    ASSERT_EQ(task->state(), JobCompleted) << vork::toUtf8(task->errorText());
    EXPECT_DOUBLE_EQ(task->progress(), 1.0);
    // closed: the whole file is there and can be replaced at once
    EXPECT_EQ(readBytes(target), original);
    EXPECT_TRUE(vork::deleteFile(target));

    // a display that keeps no setup: the driver's error
    {
        auto hold = display->lock();
        display->originalSetup.clear();
    }
    lines.clear();
    auto empty = controller->downloadSetup(target);
    ASSERT_TRUE(runToEnd(empty));
    EXPECT_EQ(empty->state(), JobFailed);
    // The message that came with the error reaches the user, not the general text of a code.
    EXPECT_EQ(empty->errorText(), vork::String("Nothing to download"));
    EXPECT_EQ(lines.back(), "Error:Nothing to download");
}

TEST_F(DeviceTasks, ProgramClockAndEraseLog)
{
    auto plain = plug(kVx7, "P");
    auto logger = plug(kVx7L, "L");
    Display::DeviceModel& model = controller->deviceModel();
    // Finds a display by serial number, because the order of the rows is not something the test
    // should depend on. Gives a null pointer if no row matches.
    auto rowOf = [&](const char* serial) {
        for (int row = 0; row < model.size(); ++row)
            if (model.at(row)->serialNumber() == vork::String(serial))
                return model.at(row);
        return Display::DriverFactoryPtr();
    };

    controller->setCurrentDevice(rowOf("L"));
    auto clock = controller->programClock();
    record(clock);
    clock->run();
    EXPECT_DOUBLE_EQ(clock->progress(), 0.0);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return clock->state() >= JobCompleted; }, 30000));
    EXPECT_EQ(clock->state(), JobCompleted);
    EXPECT_DOUBLE_EQ(clock->progress(), 1.0);
    EXPECT_EQ(infoLines().back(), "Programming local time");
    {
        auto hold = logger->lock();
        // Only shows that the clock was written; the time itself changes with each run and is not
        // compared.
        EXPECT_NE(logger->clock, (std::array<std::uint8_t, 6> {}));
    }

    struct Case
    {
        const char* name;
        const char* serial;
        int runs;
        // The complete list of info lines, so an extra step fails the case just like a missing
        // one.
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        { "no logger", "P", 0, { "Starting task: Erase log", "Opening display driver" } },
        { "empty log", "L", 0, { "Starting task: Erase log", "Opening display driver", "Checking for log data" } },
        { "log with runs", "L", 2,
            { "Starting task: Erase log", "Opening display driver", "Checking for log data", "Erasing log" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Building a std::string makes this compare the characters and not the two pointers.
        auto display = c.serial == std::string("P") ? plain : logger;
        std::size_t commandsBefore = 0;
        {
            auto hold = display->lock();
            display->logRuns.assign(std::size_t(c.runs), std::array<std::uint8_t, 12> {});
            // Remembered to show that a display without a logger receives no command at all: the
            // task ends after opening the driver.
            commandsBefore = display->commands.size();
        }
        controller->setCurrentDevice(rowOf(c.serial));
        auto erase = controller->eraseLog();
        record(erase);
        erase->run();
        EXPECT_DOUBLE_EQ(erase->progress(), 0.0);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return erase->state() >= JobCompleted; }, 30000));
        EXPECT_EQ(erase->state(), JobCompleted);
        EXPECT_DOUBLE_EQ(erase->progress(), 1.0);
        EXPECT_EQ(infoLines(), c.texts);
        auto hold = display->lock();
        // Holds in all cases: the first two start with an empty log, the last one has its two runs
        // erased.
        EXPECT_TRUE(display->logRuns.empty());
        if (c.serial == std::string("P")) {
            EXPECT_EQ(display->commands.size(), commandsBefore);
        }
    }

    // a failed short task still jumps from 0 to 1
    unplug(logger);
    // The last case left the logger as the current device, so this task is aimed at a display that
    // has just gone.
    auto failing = controller->programClock();
    failing->run();
    EXPECT_DOUBLE_EQ(failing->progress(), 0.0);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return failing->state() >= JobCompleted; }, 30000));
    EXPECT_EQ(failing->state(), JobFailed);
    EXPECT_DOUBLE_EQ(failing->progress(), 1.0);
}

// --- font sheets drawn on the GUI thread for the service thread

std::array<std::uint32_t, kSheetCodes> latinCodes()
{
    // Consecutive codes from the space on: index 0 is 32, index 33 is 65, the letter A.
    std::array<std::uint32_t, kSheetCodes> codes {};
    for (int i = 0; i < kSheetCodes; ++i)
        codes[std::size_t(i)] = std::uint32_t(32 + i);
    return codes;
}

TEST(MainThreadFontSheets, AWorkerWaitsForTheSheetWhileTheServiceRuns)
{
    Display::DriverService service;
    auto thread = std::make_unique<Display::DriverServiceThread>(service);
    thread->start();
    Display::MainThreadFontSheets sheets(&service);
    // a large face: drawing it takes the GUI thread a while, so the worker waits more than once
    const FontDescriptor font { L"DejaVu Sans", 200, 0 };
    ASSERT_TRUE(service.isRunning());
    // These two are plain variables: the test reads them only after join(), which makes the
    // worker's writes visible. Only done is read while the worker runs, hence the atomic.
    std::vector<std::uint8_t> fromWorker;
    std::string failure;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the whole program, so it is turned
        // into text for the check.
        try {
            fromWorker = sheets.render(font, latinCodes());
        } catch (const std::exception& e) {
            failure = e.what();
        }
        done = true;
    });
    // The events have to be pumped here. The sheet is drawn on this thread, and a bare join()
    // would block the drawing that the worker waits for.
    const bool finished = qor::testing::pumpUntil([&done] { return done.load(); }, 30000);
    // Joined before the assertion, because leaving the test with a joinable std::thread would
    // terminate the program.
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fromWorker.empty());
    EXPECT_EQ(fromWorker, sheets.render(font, latinCodes())) << "the same sheet as drawn on the GUI thread";
    // Ends the service thread while the service and the sheets still exist.
    thread.reset();
}

TEST(MainThreadFontSheets, AWorkerWaitingWhileTheServiceIsStoppedGivesUp)
{
    Display::DriverService service;
    // No service thread is started here; the stopped state is what the waiting worker has to
    // notice.
    service.stop();
    ASSERT_FALSE(service.isRunning());
    Display::MainThreadFontSheets sheets(&service);
    std::string failure;
    std::thread worker([&] {
        try {
            sheets.render(FontDescriptor { L"DejaVu Sans", 14, 0 }, latinCodes());
        } catch (const vork::OperationAbortedException& e) {
            failure = e.what();
        }
    });
    // Without pumped events no sheet can arrive, so this returns only because the worker gives up
    // by itself.
    worker.join(); // the GUI thread does not draw meanwhile
    EXPECT_EQ(failure, "Aborted");
    qor::testing::pumpFor(20); // the late drawing runs and goes nowhere
}

} // namespace

// A task whose display is gone waits for it through the delegate: it goes on with the display once
// it is back, and ends without opening anything when the user cancels.
TEST_F(DeviceTasks, ATaskWaitsUntilItsDisplayIsConnectedAgain)
{
    struct Case
    {
        const char* name;
        int answer;
        bool unplugFirst;
        bool otherDisplayMeanwhile;
        std::int32_t state;
    };
    const Case cases[] = {
        { "connected: no wait", UserTaskGoOn, false, false, JobCompleted },
        { "connected again", UserTaskGoOn, true, false, JobCompleted },
        { "another display does not end the wait", UserTaskGoOn, true, true, JobCompleted },
        { "cancelled", UserTaskStop, true, false, JobAborted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        delegate.asked.clear();
        delegate.answers["awaitDisplayConnection"] = c.answer;
        // Chosen while it is present and unplugged afterwards, so that the controller has a device
        // that is known but gone.
        auto display = plug(kVx7L, "W");
        use("W");
        if (c.unplugFirst)
            unplug(display);
        std::shared_ptr<SimDisplay> other;
        bool firedEarly = false;
        // The callback of the round before refers to locals that no longer exist.
        delegate.whileWaiting = nullptr;
        if (c.answer == UserTaskGoOn)
            delegate.whileWaiting = [&] {
                if (c.otherDisplayMeanwhile) {
                    other = plug(kVx7, "X");
                    // Read after the other display has appeared and before the right one is back:
                    // the wait must not have ended by then.
                    firedEarly = delegate.connectedFired;
                }
                // Puts back the same simulated display instead of making a new one, so the clock
                // checked below is that of the object from the start of the round.
                bus->plug(display);
                refreshList();
            };
        auto clock = controller->programClock();
        ASSERT_TRUE(clock);
        ASSERT_TRUE(runToEnd(clock));
        EXPECT_EQ(clock->state(), c.state) << vork::toUtf8(clock->errorText());
        const std::vector<std::string> waited = c.unplugFirst
            ? std::vector<std::string> { "awaitDisplayConnection Program clock" }
            : std::vector<std::string> {};
        EXPECT_EQ(delegate.asked, waited);
        EXPECT_FALSE(firedEarly);
        {
            auto hold = display->lock();
            if (c.state == JobCompleted)
                EXPECT_NE(display->clock, (std::array<std::uint8_t, 6> {}));
            else
                EXPECT_EQ(display->clock, (std::array<std::uint8_t, 6> {}));
        }
        if (c.state == JobCompleted) {
            EXPECT_TRUE(delegate.connectedFired || !c.unplugFirst);
            EXPECT_EQ(infoLines().back(), "Programming local time");
            ASSERT_TRUE(controller->chosenDevice());
            // The task must stay with its own display even when another one was connected during
            // the wait.
            EXPECT_EQ(controller->chosenDevice()->serialNumber(), vork::String("W"));
        } else {
            EXPECT_FALSE(logged("Info:Opening display driver"));
        }
        if (other)
            unplug(other);
        // In the cancelled case the display never came back, so there is nothing to unplug.
        if (c.state == JobCompleted || c.answer == UserTaskGoOn)
            unplug(display);
    }
    delegate.whileWaiting = nullptr;
    delegate.answers.erase("awaitDisplayConnection");
}
