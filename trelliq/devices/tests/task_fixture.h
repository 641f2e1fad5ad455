// Device task tests: a simulated USB bus with displays, a driver controller over it with a delegate
// that answers from a script and records what it was asked, and helpers to run tasks to their end.
#pragma once

#include "platform/usb/tests/sim_usb.h"
#include "trelliq/common/user_task.h"
#include "trelliq/devices/device_model.h"
#include "trelliq/devices/device_tasks.h"
#include "trelliq/devices/driver_controller.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devicetest {

using platform::usb::sim::Bytes;
using platform::usb::sim::SimDisplay;

/// Product ids of catalogued models.
constexpr std::uint16_t kVx7 = 0x001D;  ///< no logger, does not answer device information
constexpr std::uint16_t kVx7L = 0x001E; ///< logger, answers device information
constexpr std::uint16_t kVx35 = 0x0015; ///< logger without firmware prefixes

/// Answers the delegate's questions from a table (by question name, default 2) and records each
/// question with its arguments.
class ScriptedDelegate final : public UserTaskDelegate
{
public:
    int ensureSetupSaved(UserTask& task) override;
    int saveSetup(UserTask&) override { return UserTaskGoOn; }
    int saveSetupAs(UserTask&) override { return UserTaskGoOn; }
    int saveSetupNewVersion(UserTask&) override { return UserTaskGoOn; }
    int saveSetupTo(UserTask&, const vork::String&) override { return UserTaskGoOn; }
    int saveScreenPackage(UserTask&) override { return UserTaskGoOn; }
    /// Records the question, runs whileWaiting and, when the answer is 2 and whileWaiting is set,
    /// waits until `connected` fires (false in `connectedFired` on a timeout).
    int awaitDisplayConnection(UserTask& task, vork::Signal<>& connected) override;
    int confirmLogErase(UserTask& task) override;
    int offerFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& offered) override;
    int confirmFirmwareUpdate(UserTask& task, const std::string& firmware, const std::string& version) override;
    int confirmSetupSize(UserTask& task, std::uint64_t needed, std::uint64_t available) override;
    int openObdiiScanLog(UserTask& task, const vork::String& path) override;
    void reportSetupNotOpen(UserTask& task) override;
    void reportError(UserTask& task, const vork::String& message) override;

    int answer(const std::string& question) const;
    /// "name arg arg" per question, in order.
    std::vector<std::string> asked;
    std::map<std::string, int> answers;
    std::vector<vork::String> scanLogs;
    std::function<void()> whileWaiting;
    bool connectedFired = false;

private:
    int record(const std::string& entry, const std::string& question);
};

/// A device information record: serial number and the 13-character firmware text.
Bytes deviceInfoRecord(std::uint16_t serial, const std::string& firmware);

class DeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A display on the bus with a serial number string and device information; the list is
    /// refreshed until it shows it.
    std::shared_ptr<SimDisplay> plug(std::uint16_t product, const std::string& usbSerial = "1",
        const std::string& firmware = "VX7-APPL1X200", std::uint16_t serial = 77);
    void unplug(const std::shared_ptr<SimDisplay>& display);
    /// Makes the listed display with that USB serial number the controller's device.
    void use(const std::string& usbSerial);
    /// Refreshes the list and waits for the end of the refresh.
    void refreshList();
    /// Starts the task, records its log lines and waits until it has ended (false on a timeout).
    bool runToEnd(const std::shared_ptr<Display::Task>& task);
    /// Records the task's log lines ("Level:text").
    void record(const std::shared_ptr<Display::Task>& task);
    bool logged(const std::string& line) const;
    /// The Info texts, in order.
    std::vector<std::string> infoLines() const;
    /// A file in the firmware folder of the given size.
    vork::String firmwareFile(const std::string& name, std::size_t size = 64);

    std::shared_ptr<platform::usb::sim::SimBus> bus;
    wxFrame* frame = nullptr;
    ScriptedDelegate delegate;
    std::unique_ptr<Display::DriverController> controller;
    std::vector<std::string> lines;
    std::vector<std::filesystem::path> made;
    int displays = 0;
};

/// The bytes of a file; empty when it cannot be read.
Bytes readBytes(const vork::String& path);

} // namespace devicetest
