#include "trelliq/app/automation/com_devices.h"

#include "trelliq/app/automation/com_call.h"
#include "trelliq/app/devices/display_commands.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/devices/device_tasks.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/devices/driver_info.h"

namespace trelliq::automation {

namespace com = platform::com;

namespace {

HRESULT putText(BSTR* out, const vork::String& text)
{
    if (!out)
        return com::E_POINTER;
    *out = bstrOf(text);
    return *out ? com::S_OK : com::E_OUTOFMEMORY;
}

int usbVendorOf(const Display::DriverFactoryPtr& device)
{
    const Display::DriverInfoRef info = device ? device->driverInfo() : Display::DriverInfoRef();
    return info ? static_cast<int>(info->vendorId()) : 0;
}

int usbProductOf(const Display::DriverFactoryPtr& device)
{
    const Display::DriverInfoRef info = device ? device->driverInfo() : Display::DriverInfoRef();
    return info ? static_cast<int>(info->productId()) : 0;
}

// Starts a task the controller made and hands out its job; E_FAIL when it made none.
HRESULT startJob(const std::shared_ptr<Display::Task>& task, ITrelJob** job)
{
    if (!task)
        return com::E_FAIL;
    auto* made = new ComJob(task); // connected before the start, so it sees every message
    task->run();
    *job = made;
    return com::S_OK;
}

// The three task members: the frame's controller makes the task for the selected display.
template <class Make> HRESULT deviceTaskCall(ITrelJob** job, Make&& make)
{
    if (!job)
        return com::E_POINTER;
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        Display::DriverController* controller = mainDeviceController();
        if (!controller)
            return com::E_POINTER;
        // the list's placeholder row when nothing is connected is no display to make a task for
        const Display::DriverFactoryPtr device = controller->currentDevice();
        if (!device || !device->isDevice())
            return com::E_FAIL;
        return startJob(make(*controller), job);
    });
}

// Device list members.
template <HRESULT (ComDeviceListImpl::*Member)(int, BSTR*)>
HRESULT listTextCall(ComDeviceListImpl& self, VARIANT* args, VARIANT* result)
{
    result->vt = com::VT_BSTR;
    result->bstrVal = nullptr;
    const HRESULT hr = (self.*Member)(args[0].lVal, &result->bstrVal);
    if (FAILED(hr))
        result->vt = com::VT_EMPTY;
    return hr;
}

template <HRESULT (ComDeviceListImpl::*Member)(int, int*)>
HRESULT listNumberCall(ComDeviceListImpl& self, VARIANT* args, VARIANT* result)
{
    int value = 0;
    const HRESULT hr = (self.*Member)(args[0].lVal, &value);
    if (SUCCEEDED(hr)) {
        result->vt = com::VT_I4;
        result->lVal = value;
    }
    return hr;
}

const com::DispatchEntry<ComDeviceListImpl> kDeviceListMembers[] = {
    { 1, u"Count", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0,
        [](ComDeviceListImpl& self, VARIANT*, VARIANT* result) {
            result->vt = com::VT_I4;
            int count = 0;
            const HRESULT hr = self.get_Count(&count);
            result->lVal = count;
            return hr;
        } },
    { 2, u"NameAt", com::DISPATCH_METHOD, { com::VT_I4 }, 1, 1, listTextCall<&ComDeviceListImpl::NameAt> },
    { 3, u"SerialNumberAt", com::DISPATCH_METHOD, { com::VT_I4 }, 1, 1, listTextCall<&ComDeviceListImpl::SerialNumberAt> },
    { 4, u"DescriptionAt", com::DISPATCH_METHOD, { com::VT_I4 }, 1, 1, listTextCall<&ComDeviceListImpl::DescriptionAt> },
    { 5, u"UsbVidAt", com::DISPATCH_METHOD, { com::VT_I4 }, 1, 1, listNumberCall<&ComDeviceListImpl::UsbVidAt> },
    { 6, u"UsbPidAt", com::DISPATCH_METHOD, { com::VT_I4 }, 1, 1, listNumberCall<&ComDeviceListImpl::UsbPidAt> },
    { 7, u"Get", com::DISPATCH_METHOD, { com::VT_I4 }, 1, 1,
        [](ComDeviceListImpl& self, VARIANT* args, VARIANT* result) {
            ITrelDevice* device = nullptr;
            const HRESULT hr = self.Get(args[0].lVal, &device);
            if (SUCCEEDED(hr)) {
                result->vt = com::VT_DISPATCH;
                result->pdispVal = device;
            }
            return hr;
        } },
    { 8, u"Refresh", com::DISPATCH_METHOD, { com::VT_EMPTY }, 0, 0,
        [](ComDeviceListImpl& self, VARIANT*, VARIANT*) { return self.Refresh(); } },
};

template <HRESULT (ComDeviceImpl::*Member)(BSTR*)> HRESULT deviceTextCall(ComDeviceImpl& self, VARIANT*, VARIANT* result)
{
    result->vt = com::VT_BSTR;
    result->bstrVal = nullptr;
    return (self.*Member)(&result->bstrVal);
}

template <HRESULT (ComDeviceImpl::*Member)(int*)> HRESULT deviceNumberCall(ComDeviceImpl& self, VARIANT*, VARIANT* result)
{
    result->vt = com::VT_I4;
    int value = 0;
    const HRESULT hr = (self.*Member)(&value);
    result->lVal = value;
    return hr;
}

HRESULT jobResult(HRESULT hr, ITrelJob* job, VARIANT* result)
{
    if (SUCCEEDED(hr)) {
        result->vt = com::VT_DISPATCH;
        result->pdispVal = job;
    }
    return hr;
}

const com::DispatchEntry<ComDeviceImpl> kDeviceMembers[] = {
    { 1, u"name", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, deviceTextCall<&ComDeviceImpl::get_name> },
    { 2, u"SerialNumber", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, deviceTextCall<&ComDeviceImpl::get_SerialNumber> },
    { 3, u"Description", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, deviceTextCall<&ComDeviceImpl::get_Description> },
    { 4, u"UsbVid", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, deviceNumberCall<&ComDeviceImpl::get_UsbVid> },
    { 5, u"UsbPid", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, deviceNumberCall<&ComDeviceImpl::get_UsbPid> },
    { 6, u"DownloadSetup", com::DISPATCH_METHOD, { com::VT_BSTR, com::VT_VARIANT }, 2, 1,
        [](ComDeviceImpl& self, VARIANT* args, VARIANT* result) {
            ITrelJob* job = nullptr;
            const HRESULT hr = self.DownloadSetup(args[0].bstrVal, args[1], &job);
            return jobResult(hr, job, result);
        } },
    { 7, u"UploadSetup", com::DISPATCH_METHOD, { com::VT_BSTR, com::VT_VARIANT }, 2, 1,
        [](ComDeviceImpl& self, VARIANT* args, VARIANT* result) {
            ITrelJob* job = nullptr;
            const HRESULT hr = self.UploadSetup(args[0].bstrVal, args[1], &job);
            return jobResult(hr, job, result);
        } },
    { 8, u"UploadFirmware", com::DISPATCH_METHOD, { com::VT_BSTR, com::VT_VARIANT }, 2, 1,
        [](ComDeviceImpl& self, VARIANT* args, VARIANT* result) {
            ITrelJob* job = nullptr;
            const HRESULT hr = self.UploadFirmware(args[0].bstrVal, args[1], &job);
            return jobResult(hr, job, result);
        } },
    { 9, u"EraseLog", com::DISPATCH_METHOD, { com::VT_VARIANT }, 1, 0,
        [](ComDeviceImpl& self, VARIANT* args, VARIANT* result) {
            ITrelJob* job = nullptr;
            const HRESULT hr = self.EraseLog(args[0], &job);
            return jobResult(hr, job, result);
        } },
};

template <class Value, HRESULT (ComJob::*Member)(Value*)> HRESULT jobValueCall(ComJob& self, VARIANT*, VARIANT* result)
{
    Value value {};
    const HRESULT hr = (self.*Member)(&value);
    if (FAILED(hr))
        return hr;
    if constexpr (std::is_same_v<Value, double>) {
        result->vt = com::VT_R8;
        result->dblVal = value;
    } else if constexpr (std::is_same_v<Value, BSTR>) {
        result->vt = com::VT_BSTR;
        result->bstrVal = value;
    } else {
        result->vt = com::VT_I4;
        result->lVal = value;
    }
    return hr;
}

const com::DispatchEntry<ComJob> kJobMembers[] = {
    { 1, u"Cancel", com::DISPATCH_METHOD, { com::VT_EMPTY }, 0, 0, [](ComJob& self, VARIANT*, VARIANT*) { return self.Cancel(); } },
    { 2, u"Progress", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, jobValueCall<double, &ComJob::get_Progress> },
    { 3, u"Completed", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, jobValueCall<std::int32_t, &ComJob::get_Completed> },
    { 4, u"Failed", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, jobValueCall<std::int32_t, &ComJob::get_Failed> },
    { 5, u"Error", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, jobValueCall<BSTR, &ComJob::get_Error> },
    { 6, u"AllMessages", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, jobValueCall<BSTR, &ComJob::get_AllMessages> },
    { 7, u"Wait", com::DISPATCH_METHOD, { com::VT_EMPTY }, 0, 0, [](ComJob& self, VARIANT*, VARIANT*) { return self.Wait(); } },
};

} // namespace

Display::DriverController* mainDeviceController()
{
    Display::DisplayCommands* commands = Display::displayCommandsOf(AppMainFrame::instance());
    return commands ? &commands->controller() : nullptr;
}

// --- the list

std::span<const com::DispatchEntry<ComDeviceListImpl>> ComDeviceListImpl::dispatchTable()
{
    return kDeviceListMembers;
}

const Display::DriverFactoryPtr* ComDeviceListImpl::at(int index)
{
    const std::size_t count = snapshot_ ? snapshot_->size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        failure_ = count == 0
            ? vork::FormatArgs(vork::translate("There is no device %0: the device list is empty.")).argNumber(static_cast<long>(index)).str()
            : vork::FormatArgs(vork::translate("There is no device %0: the device list holds devices 0 to %1."))
                  .argNumber(static_cast<long>(index))
                  .argNumber(static_cast<long>(count) - 1)
                  .str();
        return nullptr;
    }
    return &(*snapshot_)[static_cast<unsigned>(index)];
}

vork::String ComDeviceListImpl::errorText()
{
    return std::exchange(failure_, vork::String());
}

HRESULT ComDeviceListImpl::get_Count(int* value)
{
    if (!value)
        return com::E_POINTER;
    *value = snapshot_ ? static_cast<int>(snapshot_->size()) : 0;
    return com::S_OK;
}

HRESULT ComDeviceListImpl::NameAt(int index, BSTR* value)
{
    const Display::DriverFactoryPtr* device = at(index);
    if (!device)
        return com::E_INVALIDARG;
    return putText(value, (*device)->name());
}

HRESULT ComDeviceListImpl::SerialNumberAt(int index, BSTR* value)
{
    const Display::DriverFactoryPtr* device = at(index);
    if (!device)
        return com::E_INVALIDARG;
    return putText(value, (*device)->serialNumber());
}

HRESULT ComDeviceListImpl::DescriptionAt(int index, BSTR* value)
{
    const Display::DriverFactoryPtr* device = at(index);
    if (!device)
        return com::E_INVALIDARG;
    return putText(value, (*device)->description());
}

HRESULT ComDeviceListImpl::UsbVidAt(int index, int* value)
{
    const Display::DriverFactoryPtr* device = at(index);
    if (!device)
        return com::E_INVALIDARG;
    if (!value)
        return com::E_POINTER;
    *value = usbVendorOf(*device);
    return com::S_OK;
}

HRESULT ComDeviceListImpl::UsbPidAt(int index, int* value)
{
    const Display::DriverFactoryPtr* device = at(index);
    if (!device)
        return com::E_INVALIDARG;
    if (!value)
        return com::E_POINTER;
    *value = usbProductOf(*device);
    return com::S_OK;
}

HRESULT ComDeviceListImpl::Get(int index, ITrelDevice** result)
{
    const Display::DriverFactoryPtr* device = at(index);
    if (!device)
        return com::E_INVALIDARG;
    if (!result)
        return com::E_POINTER;
    auto* made = new (std::nothrow) ComDeviceImpl(*device);
    if (!made)
        return com::E_OUTOFMEMORY;
    *result = made;
    return com::S_OK;
}

HRESULT ComDeviceListImpl::Refresh()
{
    return guardComCall([&]() -> HRESULT {
        std::shared_ptr<Display::DriverEnumerator> enumerator = Display::driverEnumerator();
        snapshot_ = enumerator ? enumerator->enumerate() : std::make_shared<Display::DriverFactoryList>();
        return com::S_OK;
    });
}

// --- one device

ComDeviceImpl::ComDeviceImpl(Display::DriverFactoryPtr device)
    : device_(std::move(device))
{
}

std::span<const com::DispatchEntry<ComDeviceImpl>> ComDeviceImpl::dispatchTable()
{
    return kDeviceMembers;
}

ComDeviceImpl* ComDeviceImpl::fromInterface(ITrelDevice* device)
{
    return dynamic_cast<ComDeviceImpl*>(device);
}

HRESULT ComDeviceImpl::get_name(BSTR* value)
{
    return putText(value, device_ ? device_->name() : vork::String());
}

HRESULT ComDeviceImpl::get_SerialNumber(BSTR* value)
{
    return putText(value, device_ ? device_->serialNumber() : vork::String());
}

HRESULT ComDeviceImpl::get_Description(BSTR* value)
{
    return putText(value, device_ ? device_->description() : vork::String());
}

HRESULT ComDeviceImpl::get_UsbVid(int* value)
{
    if (!value)
        return com::E_POINTER;
    *value = usbVendorOf(device_);
    return com::S_OK;
}

HRESULT ComDeviceImpl::get_UsbPid(int* value)
{
    if (!value)
        return com::E_POINTER;
    *value = usbProductOf(device_);
    return com::S_OK;
}

HRESULT ComDeviceImpl::DownloadSetup(BSTR, VARIANT, ITrelJob**)
{
    return com::E_FAIL;
}

HRESULT ComDeviceImpl::UploadSetup(BSTR, VARIANT options, ITrelJob** job)
{
    return deviceTaskCall(job, [&](Display::DriverController& controller) -> std::shared_ptr<Display::Task> {
        bool keepCopy = false;
        if (IDispatch* dispatch = dispatchOf(options))
            readComBoolOption(u"enableSetupDownload", dispatch, keepCopy);
        Display::UploadSetupOptions upload;
        upload.uploadOriginal = keepCopy;
        return controller.uploadSetup(upload);
    });
}

HRESULT ComDeviceImpl::UploadFirmware(BSTR filename, VARIANT, ITrelJob** job)
{
    return deviceTaskCall(job, [&](Display::DriverController& controller) -> std::shared_ptr<Display::Task> {
        return controller.uploadFirmware(stringOf(filename));
    });
}

HRESULT ComDeviceImpl::EraseLog(VARIANT, ITrelJob** job)
{
    return deviceTaskCall(job, [&](Display::DriverController& controller) -> std::shared_ptr<Display::Task> {
        return controller.eraseLog();
    });
}

// --- jobs

vork::String messageLevelWord(int level)
{
    switch (level) {
    case 1: return "Error";
    case 2: return "Warning";
    case 3: return "Info";
    case 4: return "Debug";
    default: return vork::String();
    }
}

ComJob::ComJob(std::shared_ptr<Display::Task> task)
    : task_(std::move(task))
{
    if (task_)
        task_->logged.connect(this, [this](vork::logging::Level level, const vork::String& text) {
            messages_.push_back(messageLevelWord(static_cast<int>(level)) + ": " + text);
        });
}

std::span<const com::DispatchEntry<ComJob>> ComJob::dispatchTable()
{
    return kJobMembers;
}

HRESULT ComJob::Cancel()
{
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        if (!task_)
            return com::E_POINTER;
        task_->cancel();
        return com::S_OK;
    });
}

HRESULT ComJob::get_Progress(double* value)
{
    if (!value)
        return com::E_INVALIDARG;
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        if (!task_)
            return com::E_POINTER;
        *value = task_->progress();
        return com::S_OK;
    });
}

HRESULT ComJob::get_Completed(std::int32_t* value)
{
    if (!value)
        return com::E_INVALIDARG;
    ComCallScope scope;
    if (!task_)
        return com::E_POINTER;
    *value = task_->state() > 2 ? 1 : 0;
    return com::S_OK;
}

HRESULT ComJob::get_Failed(std::int32_t* value)
{
    if (!value)
        return com::E_INVALIDARG;
    ComCallScope scope;
    if (!task_)
        return com::E_POINTER;
    *value = task_->state() > 3 ? 1 : 0;
    return com::S_OK;
}

HRESULT ComJob::get_Error(BSTR* value)
{
    if (!value)
        return com::E_INVALIDARG;
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        if (!task_)
            return com::E_POINTER;
        return putText(value, task_->errorText());
    });
}

HRESULT ComJob::get_AllMessages(BSTR* value)
{
    if (!value)
        return com::E_INVALIDARG;
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        if (!task_)
            return com::E_POINTER;
        vork::String all;
        for (std::size_t i = 0; i < messages_.size(); ++i) {
            if (i != 0)
                all += "\n";
            all += messages_[i];
        }
        return putText(value, all);
    });
}

HRESULT ComJob::Wait()
{
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        if (!task_)
            return com::E_POINTER;
        // the events pumped meanwhile may release this job: hold it and its task until the end
        const com::ComPtr<ITrelJob> self(this);
        const std::shared_ptr<Display::Task> task = task_;
        if (task->wait())
            return com::S_OK;
        recordComErrorAsIs(task->errorText());
        return com::E_FAIL;
    });
}

} // namespace trelliq::automation
