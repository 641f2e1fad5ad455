// The program's five dual automation interfaces, in vtable order (a property's get before its put).
// Scripts reach them late-bound by the DISPIDs of each class's table; the ids are this project's own.
#pragma once

#include "platform/com/dispatch.h"

#include <cstdint>

namespace trelliq::automation {

using platform::com::BSTR;
using platform::com::HRESULT;
using platform::com::IDispatch;
using platform::com::VARIANT;

// Implemented by ComOptionsMap, whose dispatch table repeats these two methods by name for
// late-bound callers.
struct ITrelOptionsMap : IDispatch
{
    // Callers ask for the interface by this id and then rely on the method order below, so neither
    // can change without breaking callers built against them.
    static constexpr platform::com::IID iid = platform::com::guid("{119E7CC6-B2EB-408B-8D4A-A91A6A049923}");
    virtual HRESULT GetProperty(BSTR name, VARIANT* value) = 0;
    virtual HRESULT SetProperty(BSTR name, VARIANT value) = 0;

protected:
    // Protected, so nobody can delete an object through the interface pointer: its life ends
    // through Release. It is not virtual, which keeps destructor entries out of the vtable. The
    // other interfaces here do the same.
    ~ITrelOptionsMap() = default;
};

// Handed out through the job parameter of the four ITrelDevice calls that transfer data or erase
// the log.
struct ITrelJob : IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{E9FF6A6F-5FCB-4756-ACB1-7FD88EA59505}");
    virtual HRESULT Cancel() = 0;
    virtual HRESULT get_Progress(double* value) = 0;
    virtual HRESULT get_Completed(std::int32_t* value) = 0;
    virtual HRESULT get_Failed(std::int32_t* value) = 0;
    virtual HRESULT get_Error(BSTR* value) = 0;
    virtual HRESULT get_AllMessages(BSTR* value) = 0;
    virtual HRESULT Wait() = 0;

protected:
    ~ITrelJob() = default;
};

struct ITrelDevice : IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{D6B1A7B1-27C8-473D-A8AC-EA285CC2433D}");
    virtual HRESULT get_name(BSTR* value) = 0;
    virtual HRESULT get_SerialNumber(BSTR* value) = 0;
    virtual HRESULT get_Description(BSTR* value) = 0;
    virtual HRESULT get_UsbVid(int* value) = 0;
    virtual HRESULT get_UsbPid(int* value) = 0;
    // As with any COM out parameter, the job comes with a reference that the caller must release.
    virtual HRESULT DownloadSetup(BSTR filename, VARIANT options, ITrelJob** job) = 0;
    virtual HRESULT UploadSetup(BSTR filename, VARIANT options, ITrelJob** job) = 0;
    virtual HRESULT UploadFirmware(BSTR filename, VARIANT options, ITrelJob** job) = 0;
    virtual HRESULT EraseLog(VARIANT options, ITrelJob** job) = 0;

protected:
    ~ITrelDevice() = default;
};

// Gives device details by index without a device object; Get hands out the ITrelDevice itself.
struct ITrelDeviceList : IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{3B6A5129-3460-49CA-A83D-B6EF25A1EF4C}");
    virtual HRESULT get_Count(int* value) = 0;
    virtual HRESULT NameAt(int index, BSTR* value) = 0;
    virtual HRESULT SerialNumberAt(int index, BSTR* value) = 0;
    virtual HRESULT DescriptionAt(int index, BSTR* value) = 0;
    virtual HRESULT UsbVidAt(int index, int* value) = 0;
    virtual HRESULT UsbPidAt(int index, int* value) = 0;
    virtual HRESULT Get(int index, ITrelDevice** device) = 0;
    virtual HRESULT Refresh() = 0;

protected:
    ~ITrelDeviceList() = default;
};

// The root object: scripts create it by class name and reach options maps, device lists and the
// selected device from it, and jobs through a device.
struct ITrelApplication : IDispatch
{
    static constexpr platform::com::IID iid = platform::com::guid("{32169F09-2A6A-4978-A025-A4CAB0763260}");
    virtual HRESULT get_Version(BSTR* value) = 0;
    virtual HRESULT get_ModulePath(BSTR* value) = 0;
    // Late-bound callers use the name "Visible" for both this and the put; the invoke flags choose
    // between them.
    virtual HRESULT get_Visible(std::int32_t* value) = 0;
    virtual HRESULT put_Visible(std::int32_t value) = 0;
    virtual HRESULT get_FullScreen(std::int32_t* value) = 0;
    virtual HRESULT put_FullScreen(std::int32_t value) = 0;
    // Holds the text of a failed call, such as OpenSetup on a missing file. Clients share the
    // application object, so one can read the error another caused.
    virtual HRESULT get_LastErrorString(BSTR* value) = 0;
    virtual HRESULT CreateOptionsMap(ITrelOptionsMap** options) = 0;
    // An action id that is not known gives E_INVALIDARG.
    virtual HRESULT InvokeAction(BSTR actionId, VARIANT options) = 0;
    virtual HRESULT OpenSetup(BSTR path, VARIANT options) = 0;
    virtual HRESULT SaveSetup(VARIANT options) = 0;
    // An existing file is refused with E_FAIL unless the options allow it; the end-to-end test
    // passes allowFileOverwrite and silentFileOverwrite.
    virtual HRESULT SaveSetupAs(BSTR path, VARIANT options) = 0;
    // A vtable caller has to pass a VARIANT, but a late-bound one may leave options out: the
    // member takes 0 to 1 arguments.
    virtual HRESULT NewSetup(VARIANT options) = 0;
    // Typed as plain IDispatch, so its members can be reached by name only.
    virtual HRESULT get_Setup(IDispatch** value) = 0;
    virtual HRESULT get_Tabs(IDispatch** value) = 0;
    virtual HRESULT CreateDeviceList(ITrelDeviceList** list) = 0;
    virtual HRESULT get_SelectedDevice(ITrelDevice** device) = 0;
    virtual HRESULT put_SelectedDevice(ITrelDevice* device) = 0;

protected:
    ~ITrelApplication() = default;
};

} // namespace trelliq::automation
