// The automation view of connected displays: a list object over a snapshot of the enumerated
// displays, a device object over one of them, and a job object that follows one device task.
#pragma once

#include "trelliq/app/automation/com_object.h"
#include "trelliq/app/automation/interfaces.h"
#include "trelliq/devices/driver_factory.h"
#include "vork/signals/guarded.h"

#include <memory>
#include <vector>

namespace Display {
class DriverController;
class Task;
} // namespace Display

namespace trelliq::automation {

/// The device controller of the main frame; null while there is no frame (or it has no display
/// commands).
Display::DriverController* mainDeviceController();

class ComDeviceListImpl final : public ComDispatchObject<ITrelDeviceList, ComDeviceListImpl>
{
public:
    /// Why the last failing call failed (a missing device); read once.
    vork::String errorText() override;
    HRESULT get_Count(int* value) override;
    HRESULT NameAt(int index, BSTR* value) override;
    HRESULT SerialNumberAt(int index, BSTR* value) override;
    HRESULT DescriptionAt(int index, BSTR* value) override;
    HRESULT UsbVidAt(int index, int* value) override;
    HRESULT UsbPidAt(int index, int* value) override;
    HRESULT Get(int index, ITrelDevice** device) override;
    /// Takes a new snapshot from the process-wide enumerator.
    HRESULT Refresh() override;

    static std::span<const platform::com::DispatchEntry<ComDeviceListImpl>> dispatchTable();

private:
    /// The display at index; null (E_INVALIDARG) without a snapshot or past its end, also for a
    /// negative index.
    /// The device at index; null (with the reason kept for errorText) when there is none.
    const Display::DriverFactoryPtr* at(int index);
    std::shared_ptr<Display::DriverFactoryList> snapshot_;
    vork::String failure_;
};

class ComDeviceImpl final : public ComDispatchObject<ITrelDevice, ComDeviceImpl>
{
public:
    explicit ComDeviceImpl(Display::DriverFactoryPtr device);

    HRESULT get_name(BSTR* value) override;
    HRESULT get_SerialNumber(BSTR* value) override;
    HRESULT get_Description(BSTR* value) override;
    HRESULT get_UsbVid(int* value) override;
    HRESULT get_UsbPid(int* value) override;
    /// Always E_FAIL: the download is not offered to scripts.
    HRESULT DownloadSetup(BSTR filename, VARIANT options, ITrelJob** job) override;
    /// Uploads the setup open in the main frame; the file name is not read.
    HRESULT UploadSetup(BSTR filename, VARIANT options, ITrelJob** job) override;
    HRESULT UploadFirmware(BSTR filename, VARIANT options, ITrelJob** job) override;
    HRESULT EraseLog(VARIANT options, ITrelJob** job) override;

    const Display::DriverFactoryPtr& device() const { return device_; }
    /// The object behind a device interface when it is one of ours, else null.
    static ComDeviceImpl* fromInterface(ITrelDevice* device);

    static std::span<const platform::com::DispatchEntry<ComDeviceImpl>> dispatchTable();

private:
    Display::DriverFactoryPtr device_;
};

class ComJob final : public ComDispatchObject<ITrelJob, ComJob>, public vork::GuardedObject
{
public:
    /// Keeps the task and collects its messages from now on.
    explicit ComJob(std::shared_ptr<Display::Task> task);

    HRESULT Cancel() override;
    HRESULT get_Progress(double* value) override;
    HRESULT get_Completed(std::int32_t* value) override;
    HRESULT get_Failed(std::int32_t* value) override;
    HRESULT get_Error(BSTR* value) override;
    HRESULT get_AllMessages(BSTR* value) override;
    /// Returns once the task ended, keeping the program's events flowing; E_FAIL unless it succeeded.
    HRESULT Wait() override;

    const std::shared_ptr<Display::Task>& task() const { return task_; }
    static std::span<const platform::com::DispatchEntry<ComJob>> dispatchTable();

private:
    std::shared_ptr<Display::Task> task_;
    std::vector<vork::String> messages_;
};

/// "Error", "Warning", "Info", "Debug" for the levels 1 to 4; empty for any other.
vork::String messageLevelWord(int level);

} // namespace trelliq::automation
