/*
 * Tests drive device tasks here from one thread that pumps events until a state changes. SetUp
 * installs the simulated bus and the driver enumerator before it builds the controller, and
 * TearDown undoes this in reverse order. A test plugs a display, which refreshes the device list,
 * picks it with use, and passes a task to runToEnd, which collects log lines in `lines`. Questions
 * that reach the delegate during the run go through its record method, which stores them in
 * `asked` and looks up the reply in `answers`.
 */
#include "task_fixture.h"

#include "testing/testsupport.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/devices/firmware_files.h"
#include "trelliq/setup/setup.h"
#include "vork/files/paths.h"

#include <fstream>
#include <iterator>

namespace devicetest {

namespace {

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

} // namespace

// A question without an entry gets UserTaskGoOn, so a test enters only the replies that differ.
// The lookup uses find and adds nothing to the table.
int ScriptedDelegate::answer(const std::string& question) const
{
    auto it = answers.find(question);
    return it == answers.end() ? UserTaskGoOn : it->second;
}

// The entry carries the arguments, the question is the bare key. For sizes 300 and 200,
// "confirmSetupSize 300 200" is stored while the reply is looked up under "confirmSetupSize".
int ScriptedDelegate::record(const std::string& entry, const std::string& question)
{
    asked.push_back(entry);
    return answer(question);
}

int ScriptedDelegate::ensureSetupSaved(UserTask& task)
{
    if (!task.setup)
        throw std::domain_error("Invalid setup pointer");
    // An unmodified setup goes on without an entry in `asked`, and a scripted answer has no effect
    // then.
    return task.setup->isModified() ? record("ensureSetupSaved", "ensureSetupSaved") : UserTaskGoOn;
}

int ScriptedDelegate::awaitDisplayConnection(UserTask& task, vork::Signal<>& connected)
{
    // The answer is fixed before whileWaiting runs, so a change to `answers` made in there counts
    // only for later questions.
    const int result = record("awaitDisplayConnection " + text(task.title), "awaitDisplayConnection");
    connectedFired = false;
    const vork::Connection watch = connected.connect(nullptr, [this] { connectedFired = true; });
    // The listener is already connected, so a signal fired inside whileWaiting itself is counted
    // too.
    if (whileWaiting)
        whileWaiting();
    // A timeout after 30 seconds leaves the result as it is; only connectedFired tells the two
    // outcomes apart.
    if (result == UserTaskGoOn && whileWaiting)
        qor::testing::pumpUntil([this] { return connectedFired; }, 30000);
    connected.disconnect(watch);
    return result;
}

int ScriptedDelegate::confirmLogErase(UserTask& task)
{
    return record("confirmLogErase " + text(task.title), "confirmLogErase");
}

int ScriptedDelegate::offerFirmwareUpdate(UserTask&, const std::string& firmware, const std::string& offered)
{
    return record("offerFirmwareUpdate " + firmware + " " + offered, "offerFirmwareUpdate");
}

int ScriptedDelegate::confirmFirmwareUpdate(UserTask&, const std::string& firmware, const std::string& version)
{
    return record("confirmFirmwareUpdate " + firmware + " " + version, "confirmFirmwareUpdate");
}

int ScriptedDelegate::confirmSetupSize(UserTask&, std::uint64_t needed, std::uint64_t available)
{
    return record("confirmSetupSize " + std::to_string(needed) + " " + std::to_string(available), "confirmSetupSize");
}

int ScriptedDelegate::openObdiiScanLog(UserTask&, const vork::String& path)
{
    scanLogs.push_back(path);
    return record("openObdiiScanLog", "openObdiiScanLog");
}

void ScriptedDelegate::reportSetupNotOpen(UserTask& task)
{
    asked.push_back("reportSetupNotOpen " + text(task.title));
}

void ScriptedDelegate::reportError(UserTask& task, const vork::String& message)
{
    asked.push_back("reportError " + text(task.title) + " " + text(message));
}

Bytes deviceInfoRecord(std::uint16_t serial, const std::string& firmware)
{
    Bytes record(42, 0);
    record[0] = 12;
    // Low byte first: serial 0x1234 is stored as 0x34, 0x12.
    record[2] = std::uint8_t(serial);
    record[3] = std::uint8_t(serial >> 8);
    // The text fills bytes 29 to 41, the end of the record. Longer text is cut at 13 characters,
    // shorter text leaves zeros behind it.
    for (std::size_t i = 0; i < firmware.size() && i < 13; ++i)
        record[29 + i] = std::uint8_t(firmware[i]);
    return record;
}

void DeviceFixture::SetUp()
{
    bus = std::make_shared<platform::usb::sim::SimBus>();
    platform::usb::installBackend(bus);
    Display::installDriverEnumerator(
        std::make_shared<Display::DefaultDriverEnumerator>([] { return std::vector<vork::String>(); }));
    frame = new wxFrame(nullptr, wxID_ANY, "Devices");
    controller = std::make_unique<Display::DriverController>(frame, &delegate);
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return !controller->deviceModel().isRefreshing(); }));
}

void DeviceFixture::TearDown()
{
    // The controller was built with the frame and over the bus, so it goes before either of them.
    controller.reset();
    frame->Destroy();
    // wxWidgets puts off deleting a destroyed top-level window until events are handled, so the
    // loop gets a moment to do it.
    qor::testing::pumpFor(20);
    Display::installDriverEnumerator(nullptr);
    platform::usb::installBackend(nullptr);
    std::error_code ignored;
    for (const auto& path : made)
        std::filesystem::remove(path, ignored);
}

std::shared_ptr<SimDisplay> DeviceFixture::plug(
    std::uint16_t product, const std::string& usbSerial, const std::string& firmware, std::uint16_t serial)
{
    auto display = std::make_shared<SimDisplay>(Display::DisplayUsbVendorId, product, "1-" + std::to_string(++displays));
    display->setSerial(usbSerial);
    display->deviceInfo = deviceInfoRecord(serial, firmware);
    bus->plug(display);
    refreshList();
    return display;
}

void DeviceFixture::unplug(const std::shared_ptr<SimDisplay>& display)
{
    bus->unplug(display);
    refreshList();
}

void DeviceFixture::use(const std::string& usbSerial)
{
    Display::DeviceModel& model = controller->deviceModel();
    // The loop does not stop at a match: with equal serial numbers the last one listed ends up
    // current, and without a match the current device stays.
    for (int row = 0; row < model.size(); ++row)
        if (model.at(row)->serialNumber() == vork::String(usbSerial.c_str()))
            controller->setCurrentDevice(model.at(row));
}

void DeviceFixture::refreshList()
{
    Display::DeviceModel& model = controller->deviceModel();
    // A refresh already under way may have looked at the bus before the change, so it is left to
    // finish before a new one starts.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !model.isRefreshing(); }));
    model.refresh();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !model.isRefreshing(); }));
}

void DeviceFixture::record(const std::shared_ptr<Display::Task>& task)
{
    task->logged.connect(nullptr, [this](vork::logging::Level level, const vork::String& line) {
        lines.push_back(std::string(vork::logging::levelWord(level)) + ":" + vork::toUtf8(line));
    });
}

bool DeviceFixture::runToEnd(const std::shared_ptr<Display::Task>& task)
{
    // Connected before run so that early lines are kept. A test that also calls record on this
    // task would get each line twice.
    record(task);
    task->run();
    return qor::testing::pumpUntil([&] { return task->state() >= JobCompleted; }, 60000);
}

bool DeviceFixture::logged(const std::string& line) const
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> DeviceFixture::infoLines() const
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind("Info:", 0) == 0)
            out.push_back(line.substr(5));
    return out;
}

vork::String DeviceFixture::firmwareFile(const std::string& name, std::size_t size)
{
    const std::filesystem::path folder = vork::nativePath(Display::firmwareFolder());
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    qor::testing::writeFile(path, std::string(size, '\x5A'));
    made.push_back(path);
    return vork::fromNativePath(path);
}

Bytes readBytes(const vork::String& path)
{
    std::ifstream in(vork::nativePath(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace devicetest
