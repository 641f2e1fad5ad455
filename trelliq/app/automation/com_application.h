// The automation application object, its class factory and class object registration, and the
// server's registration below HKEY_CLASSES_ROOT. Every creation in the process shares one
// application object; its last release ends the program.
#pragma once

#include "trelliq/app/automation/com_object.h"
#include "trelliq/app/automation/interfaces.h"
#include "vork/signals/guarded.h"

#include <functional>
#include <iosfwd>

namespace trelliq::automation {

class ComApplication final : public ComDispatchObject<ITrelApplication, ComApplication>, public vork::GuardedObject
{
public:
    /// The last release also revokes the class object, logs "Quitting application" and ends the
    /// program (quitHandler).
    ULONG Release() override;

    HRESULT get_Version(BSTR* value) override;
    HRESULT get_ModulePath(BSTR* value) override;
    HRESULT get_Visible(std::int32_t* value) override;
    HRESULT put_Visible(std::int32_t value) override;
    HRESULT get_FullScreen(std::int32_t* value) override;
    HRESULT put_FullScreen(std::int32_t value) override;
    HRESULT get_LastErrorString(BSTR* value) override;
    HRESULT CreateOptionsMap(ITrelOptionsMap** options) override;
    HRESULT InvokeAction(BSTR actionId, VARIANT options) override;
    HRESULT OpenSetup(BSTR path, VARIANT options) override;
    HRESULT SaveSetup(VARIANT options) override;
    HRESULT SaveSetupAs(BSTR path, VARIANT options) override;
    HRESULT NewSetup(VARIANT options) override;
    HRESULT get_Setup(IDispatch** value) override;
    HRESULT get_Tabs(IDispatch** value) override;
    HRESULT CreateDeviceList(ITrelDeviceList** list) override;
    HRESULT get_SelectedDevice(ITrelDevice** device) override;
    HRESULT put_SelectedDevice(ITrelDevice* device) override;

    /// The last error text.
    vork::String errorText() override;

    static std::span<const platform::com::DispatchEntry<ComApplication>> dispatchTable();
    /// What the final release does to end the program (by default: leave the main loop).
    static void setQuitHandler(std::function<void()> quit);
};

/// The process's one class factory of the application object (holds a reference of its own).
class ComApplicationFactory final : public vork::ComClassFactoryBase
{
public:
    static ComApplicationFactory& instance();

    /// CLASS_E_NOAGGREGATION for an outer object; the live application object asked for iid, or a new
    /// one.
    HRESULT CreateInstance(platform::com::IUnknown* outer, const platform::com::IID& iid, void** object) override;
    /// The application object while one lives, else null.
    ComApplication* application() const { return application_.get(); }

private:
    ComApplicationFactory();
    vork::GuardedPtr<ComApplication> application_;
};

/// The class object's registration with the automation runtime.
class ClassObjectRegistration
{
public:
    static ClassObjectRegistration& instance();
    /// Registers the factory for the application's class id (CLSCTX_SERVER, REGCLS_MULTIPLEUSE).
    HRESULT registerClassObject();
    /// When registered: revokes, logging "Revoked COM class object" (or the failure); else nothing.
    void revoke();
    bool registered() const { return registered_; }

private:
    platform::com::DWORD cookie_ = 0;
    bool registered_ = false;
};

/// "-regserver": removes, then writes the registration, reporting each step on out and err.
HRESULT registerComServer(std::ostream& out, std::ostream& err);
/// "-unregister": removes the registration, reporting on out and err.
HRESULT unregisterComServer(std::ostream& out, std::ostream& err);
/// The system's message text for an HRESULT.
vork::String hresultText(HRESULT hr);

} // namespace trelliq::automation
