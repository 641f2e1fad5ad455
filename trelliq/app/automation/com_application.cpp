/*
 * Serves the program to scripts as one shared, reference-counted application object. Late-bound
 * calls find their row in a dispatch table, whose handlers unpack the arguments and call typed
 * members; those work on the main window or the main device controller and turn the outcome into
 * an HRESULT. Members that use the window run inside an exception guard and a call scope, and a
 * refusal usually leaves a text that LastErrorString reads back. The class factory hands out the
 * live object or makes a new one, and a registration object keeps the factory published by its
 * cookie. When the last reference goes, the object is deleted, the factory is withdrawn and the
 * program is asked to end, in that order.
 */
#include "trelliq/app/automation/com_application.h"

#include "platform/com/activation.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/automation/com_call.h"
#include "trelliq/app/automation/com_devices.h"
#include "trelliq/app/automation/com_options_map.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/common/product.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/display/display_model.h"
#include "trelliq/settings/shell_messages.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/message_box.h"
#include "vork/gui/ui_action.h"

#include <wx/app.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace trelliq::automation {

namespace com = platform::com;

namespace {

// A function-local static, so it exists at first use whichever of setQuitHandler and endProgram
// comes first. While it is empty, the default ending applies.
std::function<void()>& quitSlot()
{
    static std::function<void()> quit;
    return quit;
}

void endProgram()
{
    // An installed handler replaces the default ending entirely, even when it does nothing: the
    // runtime's shutDown installs an empty lambda so that a final release during shutdown queues
    // no second close.
    if (const std::function<void()>& quit = quitSlot()) {
        quit();
        return;
    }
    // once the call that released the object has returned: the main window closes as the
    // automation's Exit closes it (after the modal dialogs that run then, whose own loops would keep
    // the process going), so that its place and the pages' layout are kept
    if (wxTheApp)
        wxTheApp->CallAfter([] {
            // The window is looked up when the queued call runs, not when it is queued, because it
            // may be gone by then. Without a window there is nothing to close, and leaving the
            // main loop is what ends the program.
            if (AppMainFrame* frame = AppMainFrame::instance())
                frame->endForLastClient();
            else if (wxTheApp)
                wxTheApp->ExitMainLoop();
        });
}

// By COM convention the string handed out belongs to the caller, who frees it. A null from bstrOf
// is taken as a failed allocation.
HRESULT textResult(BSTR* out, const vork::String& text)
{
    if (!out)
        return com::E_POINTER;
    *out = bstrOf(text);
    return *out ? com::S_OK : com::E_OUTOFMEMORY;
}

// The member is a template argument, so each instantiation is a plain function whose address fits
// a table row. The result is typed and nulled before the call: if the getter fails, the VARIANT
// holds a null BSTR, which COM treats as an empty string and which can be cleared as usual.
template <HRESULT (ComApplication::*Member)(BSTR*)> HRESULT appTextCall(ComApplication& self, VARIANT*, VARIANT* result)
{
    result->vt = com::VT_BSTR;
    result->bstrVal = nullptr;
    return (self.*Member)(&result->bstrVal);
}

// The result is filled whatever the getter returns, so a failure leaves a VT_I4 of 0 next to the
// failing HRESULT.
template <HRESULT (ComApplication::*Member)(std::int32_t*)>
HRESULT appFlagGetCall(ComApplication& self, VARIANT*, VARIANT* result)
{
    std::int32_t value = 0;
    const HRESULT hr = (self.*Member)(&value);
    result->vt = com::VT_I4;
    result->lVal = value;
    return hr;
}

// The result is touched only on success, so it never claims to hold an object after a failure. On
// success the getter's reference passes to the result, hence no Release here.
template <HRESULT (ComApplication::*Member)(IDispatch**)>
HRESULT appObjectGetCall(ComApplication& self, VARIANT*, VARIANT* result)
{
    IDispatch* value = nullptr;
    const HRESULT hr = (self.*Member)(&value);
    if (SUCCEEDED(hr)) {
        result->vt = com::VT_DISPATCH;
        result->pdispVal = value;
    }
    return hr;
}

// A property that can be read and written has two rows with the same id, told apart by the kind of
// call: Visible is 3 for both get and put. Clients may keep the ids, so an existing one must not
// be given another meaning. The handlers index args by position without checking type or count, so
// a row's type list and its handler have to change together.
const com::DispatchEntry<ComApplication> kApplicationMembers[] = {
    { 1, u"Version", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, appTextCall<&ComApplication::get_Version> },
    { 2, u"ModulePath", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, appTextCall<&ComApplication::get_ModulePath> },
    { 3, u"Visible", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, appFlagGetCall<&ComApplication::get_Visible> },
    { 3, u"Visible", com::DISPATCH_PROPERTYPUT, { com::VT_I4 }, 1, 1,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.put_Visible(args[0].lVal); } },
    { 4, u"FullScreen", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, appFlagGetCall<&ComApplication::get_FullScreen> },
    { 4, u"FullScreen", com::DISPATCH_PROPERTYPUT, { com::VT_I4 }, 1, 1,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.put_FullScreen(args[0].lVal); } },
    { 5, u"LastErrorString", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0,
        appTextCall<&ComApplication::get_LastErrorString> },
    { 6, u"CreateOptionsMap", com::DISPATCH_METHOD, { com::VT_EMPTY }, 0, 0,
        [](ComApplication& self, VARIANT*, VARIANT* result) {
            // The typed interface pointer is stored as the IDispatch it derives from, and its
            // reference moves into the result.
            ITrelOptionsMap* options = nullptr;
            const HRESULT hr = self.CreateOptionsMap(&options);
            if (SUCCEEDED(hr)) {
                result->vt = com::VT_DISPATCH;
                result->pdispVal = options;
            }
            return hr;
        } },
    { 7, u"InvokeAction", com::DISPATCH_METHOD, { com::VT_BSTR, com::VT_VARIANT }, 2, 1,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.InvokeAction(args[0].bstrVal, args[1]); } },
    { 8, u"OpenSetup", com::DISPATCH_METHOD, { com::VT_TEXT_ONLY, com::VT_VARIANT }, 2, 1,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.OpenSetup(args[0].bstrVal, args[1]); } },
    { 9, u"SaveSetup", com::DISPATCH_METHOD, { com::VT_VARIANT }, 1, 0,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.SaveSetup(args[0]); } },
    { 10, u"SaveSetupAs", com::DISPATCH_METHOD, { com::VT_TEXT_ONLY, com::VT_VARIANT }, 2, 1,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.SaveSetupAs(args[0].bstrVal, args[1]); } },
    { 11, u"NewSetup", com::DISPATCH_METHOD, { com::VT_VARIANT }, 1, 0,
        [](ComApplication& self, VARIANT* args, VARIANT*) { return self.NewSetup(args[0]); } },
    { 12, u"Setup", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, appObjectGetCall<&ComApplication::get_Setup> },
    { 13, u"Tabs", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0, appObjectGetCall<&ComApplication::get_Tabs> },
    { 14, u"CreateDeviceList", com::DISPATCH_METHOD, { com::VT_EMPTY }, 0, 0,
        [](ComApplication& self, VARIANT*, VARIANT* result) {
            ITrelDeviceList* list = nullptr;
            const HRESULT hr = self.CreateDeviceList(&list);
            if (SUCCEEDED(hr)) {
                result->vt = com::VT_DISPATCH;
                result->pdispVal = list;
            }
            return hr;
        } },
    { 15, u"SelectedDevice", com::DISPATCH_PROPERTYGET, { com::VT_EMPTY }, 0, 0,
        [](ComApplication& self, VARIANT*, VARIANT* result) {
            ITrelDevice* device = nullptr;
            const HRESULT hr = self.get_SelectedDevice(&device);
            if (SUCCEEDED(hr)) {
                result->vt = com::VT_DISPATCH;
                result->pdispVal = device;
            }
            return hr;
        } },
    { 15, u"SelectedDevice", com::DISPATCH_PROPERTYPUT, { com::VT_DISPATCH }, 1, 1,
        [](ComApplication& self, VARIANT* args, VARIANT*) {
            // The argument is only known to be some object, so it is asked for the device
            // interface. A null argument, or an object that does not offer that interface, reaches
            // put_SelectedDevice as null. The smart pointer drops the reference from
            // QueryInterface when the handler returns.
            com::ComPtr<ITrelDevice> device;
            if (args[0].pdispVal)
                args[0].pdispVal->QueryInterface(ITrelDevice::iid, device.putVoid());
            return self.put_SelectedDevice(device.get());
        } },
};

// A frame member under the call scope, with the call's options when given.
template <class Work> HRESULT frameCall(const VARIANT* options, Work&& work)
{
    // The scope is a local of the guarded lambda, so it is closed again before guardComCall
    // returns, also when the work throws. The window is checked before the options are installed:
    // without one the call ends with E_POINTER and its options are never looked at. Property
    // members pass null because they have no options argument.
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        AppMainFrame* frame = AppMainFrame::instance();
        if (!frame)
            return com::E_POINTER;
        if (options)
            scope.installOptions(*options);
        return work(*frame);
    });
}

} // namespace

std::span<const com::DispatchEntry<ComApplication>> ComApplication::dispatchTable()
{
    return kApplicationMembers;
}

// Replaces the earlier handler, with no chaining. Passing an empty function brings the default
// ending back.
void ComApplication::setQuitHandler(std::function<void()> quit)
{
    quitSlot() = std::move(quit);
}

ULONG ComApplication::Release()
{
    // The decremented value is kept in a local because the member must not be read again once the
    // object may be gone.
    const long left = --refCount_;
    if (left > 0)
        return static_cast<ULONG>(left);
    // From here on only free functions and other objects are used, since this object no longer
    // exists. Deleting it also empties the factory's guarded pointer, so the factory cannot hand
    // out the dead object in the steps that follow.
    delete this;
    ClassObjectRegistration::instance().revoke();
    vork::logging::logInfo("Quitting application");
    endProgram();
    return 0;
}

vork::String ComApplication::errorText()
{
    return comLastError();
}

HRESULT ComApplication::get_Version(BSTR* value)
{
    return textResult(value, vork::String(product::kFullNameWithVersion));
}

HRESULT ComApplication::get_ModulePath(BSTR* value)
{
    return textResult(value, vork::moduleFileName(nullptr));
}

HRESULT ComApplication::get_Visible(std::int32_t* value)
{
    // The window is checked before the out pointer, so with neither present the answer is
    // E_POINTER, not E_INVALIDARG. True is reported as 1, not as the -1 of a VARIANT_BOOL.
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        AppMainFrame* frame = AppMainFrame::instance();
        if (!frame)
            return com::E_POINTER;
        if (!value)
            return com::E_INVALIDARG;
        *value = frame->IsShown() ? 1 : 0;
        return com::S_OK;
    });
}

HRESULT ComApplication::put_Visible(std::int32_t value)
{
    return frameCall(nullptr, [&](AppMainFrame& frame) {
        // Any nonzero value shows the window, so both 1 and COM's own true, -1, work.
        frame.Show(value != 0);
        return com::S_OK;
    });
}

HRESULT ComApplication::get_FullScreen(std::int32_t* value)
{
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        AppMainFrame* frame = AppMainFrame::instance();
        if (!frame)
            return com::E_POINTER;
        if (!value)
            return com::E_INVALIDARG;
        *value = frame->IsFullScreen() ? 1 : 0;
        return com::S_OK;
    });
}

HRESULT ComApplication::put_FullScreen(std::int32_t value)
{
    return frameCall(nullptr, [&](AppMainFrame& frame) {
        frame.setFullScreen(value != 0);
        return com::S_OK;
    });
}

HRESULT ComApplication::get_LastErrorString(BSTR* value)
{
    return textResult(value, comLastError());
}

HRESULT ComApplication::CreateOptionsMap(ITrelOptionsMap** options)
{
    // Needs no main window, unlike the members that go through frameCall. The non-throwing new
    // turns a failed allocation into a null that can be reported as E_OUTOFMEMORY.
    ComCallScope scope;
    if (!options)
        return com::E_INVALIDARG;
    *options = new (std::nothrow) ComOptionsMap();
    return *options ? com::S_OK : com::E_OUTOFMEMORY;
}

HRESULT ComApplication::InvokeAction(BSTR actionId, VARIANT options)
{
    // The checks run from the general to the particular: unknown id, running dialog, disabled
    // action, and only then the action itself. An unknown id gives E_INVALIDARG, while an action
    // that exists but cannot run or did not succeed gives E_FAIL, so a client can tell a wrong
    // name from a wrong moment.
    return frameCall(&options, [&](AppMainFrame& frame) -> HRESULT {
        const std::string id = com::AnsiFromUtf16(com::bstrView(actionId));
        vork::gui::wx::UiAction* action = frame.actions() ? frame.actions()->find(id) : nullptr;
        const vork::String name = vork::String::fromUtf8(id.data(), id.size());
        if (!action) {
            // the ids are "actions/" and a name: the same name with that prefix is named
            const std::string prefixed = "actions/" + id;
            // The rfind at position 0 is a "starts with" test, so an id that already has the
            // prefix is not given a second one. For "audit" the lookup tries "actions/audit" and,
            // if that exists, the message suggests it; for "actions/nosuch" it goes straight to
            // the general text.
            const bool known = id.rfind("actions/", 0) != 0 && frame.actions() && frame.actions()->find(prefixed);
            recordComErrorAsIs(known ? vork::FormatArgs(vork::translate("There is no action \"%0\". The action ids begin with "
                                                                        "\"actions/\": did you mean \"%1\"?"))
                                           .arg(name)
                                           .arg(vork::String::fromUtf8(prefixed.data(), prefixed.size()))
                                           .str()
                                     : vork::FormatArgs(vork::translate("There is no action \"%0\". The action ids begin with "
                                                                        "\"actions/\"; Trelliq's README lists them."))
                                           .arg(name)
                                           .str());
            return com::E_INVALIDARG;
        }
        // a dialog the program shows holds its window: an action waits for nobody's answer (an
        // exit ends the dialogs first)
        if (frame.modalDialogRunning() && id != "actions/exit") {
            recordComErrorAsIs(vork::FormatArgs(vork::translate("The action \"%0\" cannot run now: the program shows a "
                                                                "dialog; call again once it has ended."))
                                   .arg(name)
                                   .str());
            return com::E_FAIL;
        }
        // what the menus offer now is what can run
        frame.updateActionStates();
        // Relies on the update just before: without it the enabled flag could still describe an
        // earlier state of the program.
        if (!action->isEnabled()) {
            recordComErrorAsIs(vork::FormatArgs(vork::translate("The action \"%0\" cannot run now.")).arg(name).str());
            return com::E_FAIL;
        }
        bool toggle = false;
        IDispatch* dispatch = dispatchOf(options);
        // With a "toggle" option the state is set to the value given instead of being flipped, so
        // repeating the call with true leaves the action checked. This path returns without
        // triggering, so the held and handled checks below do not apply to it. An action that is
        // not checkable, or options without "toggle", fall through to the ordinary trigger.
        if (action->isCheckable() && dispatch && readComBoolOption(u"toggle", dispatch, toggle)) {
            action->setChecked(toggle);
            return com::S_OK;
        }
        vork::gui::wx::ActionEventArgs args(action);
        args.handled = true; // a command that finds nothing to work on clears it
        action->trigger(args);
        // Tested before handled, because a held action never ran: its handled flag may still be
        // the true set above and would pass for success.
        if (args.held) {
            recordComErrorAsIs(vork::FormatArgs(vork::translate(
                                   "The action \"%0\" did not run: the value being typed in the program was refused."))
                                   .arg(name)
                                   .str());
            return com::E_FAIL;
        }
        if (!args.handled) {
            recordComErrorAsIs(
                vork::FormatArgs(vork::translate("The action \"%0\" has nothing to work on.")).arg(name).str());
            return com::E_FAIL;
        }
        // a box the action would have shown a user (refused, or failed) is its answer
        if (vork::gui::wx::automationErrorSet())
            return com::E_FAIL;
        return com::S_OK;
    });
}

namespace {

/// Why a client's path cannot be used: empty, or relative (the client's working folder is not the
/// program's); empty text when it can.
vork::String clientPathRefusal(const char* member, const char* what, const vork::String& path)
{
    // Trimming serves only this test: a path of nothing but spaces counts as empty, while any
    // other path goes on unchanged. The member name appears as scripts write it; the description
    // of the path is translated here, so callers pass the untranslated text.
    if (path.trimmed().empty())
        return vork::FormatArgs(vork::translate("%0 needs the path of %1; the path given is empty.")).arg(vork::String(member)).arg(vork::translate(what)).str();
    if (!vork::hasRoot(path))
        return vork::FormatArgs(vork::translate("%0 needs the full path of %1; \"%2\" is relative, and the program would "
                                                "take it from its own working folder, %3."))
            .arg(vork::String(member))
            .arg(vork::translate(what))
            .arg(path)
            .arg(vork::fromNativePath(std::filesystem::current_path()))
            .str();
    return vork::String();
}

} // namespace

HRESULT ComApplication::OpenSetup(BSTR path, VARIANT options)
{
    return frameCall(&options, [&](AppMainFrame& frame) -> HRESULT {
        // The path is refused before the window is asked to open anything, so a bad argument
        // leaves the current setup alone.
        if (const vork::String refusal = clientPathRefusal("OpenSetup", "the setup file to open", stringOf(path)); !refusal.empty()) {
            recordComErrorAsIs(refusal);
            return com::E_INVALIDARG;
        }
        if (frame.openSetupFile(stringOf(path))) {
            vork::logging::logInfo("ComApplication::OpenSetup OK");
            return com::S_OK;
        }
        recordComError("Failed to open setup.");
        vork::logging::logInfo("ComApplication::OpenSetup FAIL");
        return com::E_FAIL;
    });
}

HRESULT ComApplication::SaveSetup(VARIANT options)
{
    return frameCall(&options, [&](AppMainFrame& frame) -> HRESULT {
        if (frame.saveSetup())
            return com::S_OK;
        recordComError("Failed to save setup.");
        return com::E_FAIL;
    });
}

HRESULT ComApplication::SaveSetupAs(BSTR path, VARIANT options)
{
    return frameCall(&options, [&](AppMainFrame& frame) -> HRESULT {
        // The steps on this copy depend on their order. The extension is added first, so the
        // folder check and the overwrite decision concern the name that will really be written: if
        // "show" becomes "show" plus the extension, an existing file called plain "show" does not
        // matter.
        vork::String target = stringOf(path);
        if (const vork::String refusal = clientPathRefusal("SaveSetupAs", "the file to save the setup to", target); !refusal.empty()) {
            recordComErrorAsIs(refusal);
            return com::E_INVALIDARG;
        }
        // as the Save dialog does: a new file's name that does not end in the setups' extension gets it,
        // so that the Open dialog's type filter lists it
        target = FileBrowserPanel::withListedExtension(target, vork::String(".") + DisplayModelTable::defaultExtension());
        // a folder is no file to replace, whatever the overwrite options
        std::error_code error;
        // The error_code overload does not throw: a path that does not exist yet, the normal case
        // for a new file, simply answers false and the save goes on.
        if (std::filesystem::is_directory(vork::nativePath(target), error)) {
            recordComErrorAsIs(vork::FormatArgs(vork::translate("SaveSetupAs needs the path of a file to save the setup to; "
                                                                "\"%0\" is a folder."))
                                   .arg(target)
                                   .str());
            return com::E_INVALIDARG;
        }
        // Decided before the save starts, so a refused overwrite leaves the existing file as it
        // was.
        if (!vork::gui::wx::confirmAutomationOverwrite(target, comFileOptions()))
            return com::E_FAIL;
        if (frame.saveSetup(target))
            return com::S_OK;
        recordComError("Failed to save setup.");
        return com::E_FAIL;
    });
}

HRESULT ComApplication::NewSetup(VARIANT options)
{
    return frameCall(&options, [&](AppMainFrame& frame) -> HRESULT {
        if (frame.newSetupOfCurrentModel())
            return com::S_OK;
        recordComError("Could not create new setup.");
        return com::E_FAIL;
    });
}

namespace {

// Properties the program lists but does not serve to scripts.
HRESULT notServed(IDispatch** value, const char* text)
{
    // The out pointer is cleared because COM callers may look at it even after a failure.
    // E_NOTIMPL tells a client that the member exists but is not served, and the recorded text
    // names what to use instead.
    if (value)
        *value = nullptr;
    recordComError(text);
    return com::E_NOTIMPL;
}

} // namespace

HRESULT ComApplication::get_Setup(IDispatch** value)
{
    // Goes through frameCall although the window is not used: the error text is then recorded
    // inside a call scope, and a program without a main window answers E_POINTER before E_NOTIMPL.
    return frameCall(nullptr, [&](AppMainFrame&) -> HRESULT {
        return notServed(value, "The setup cannot be reached through automation; use OpenSetup, SaveSetup and InvokeAction.");
    });
}

HRESULT ComApplication::get_Tabs(IDispatch** value)
{
    return frameCall(nullptr, [&](AppMainFrame&) -> HRESULT {
        return notServed(value, "The tabs cannot be reached through automation; use InvokeAction.");
    });
}

HRESULT ComApplication::CreateDeviceList(ITrelDeviceList** list)
{
    if (!list)
        return com::E_POINTER;
    return guardComCall([&]() -> HRESULT {
        ComCallScope scope;
        // The list is filled before it is handed out, so the client needs no Refresh of its own to
        // see the devices.
        auto* made = new ComDeviceListImpl();
        made->Refresh();
        *list = made;
        return com::S_OK;
    });
}

HRESULT ComApplication::get_SelectedDevice(ITrelDevice** device)
{
    if (!device)
        return com::E_POINTER;
    *device = nullptr;
    return guardComCall([&]() -> HRESULT {
        // Nothing selected, or a selection that is not a device, is no error: the call returns
        // S_OK with a null pointer, so callers have to test the pointer as well as the HRESULT.
        // Only a missing controller fails.
        Display::DriverController* controller = mainDeviceController();
        if (!controller)
            return com::E_POINTER;
        Display::DriverFactoryPtr selected = controller->currentDevice();
        if (selected && selected->isDevice())
            *device = new ComDeviceImpl(std::move(selected));
        return com::S_OK;
    });
}

HRESULT ComApplication::put_SelectedDevice(ITrelDevice* device)
{
    return guardComCall([&]() -> HRESULT {
        Display::DriverController* controller = mainDeviceController();
        if (!controller)
            return com::E_POINTER;
        // Only this program's own device objects can be unwrapped to the driver behind them. For
        // anything fromInterface does not recognise, the selection stays as it is and the call
        // still returns S_OK.
        if (ComDeviceImpl* own = ComDeviceImpl::fromInterface(device))
            controller->setCurrentDevice(own->device());
        return com::S_OK;
    });
}

// --- the factory and the class object

ComApplicationFactory::ComApplicationFactory()
{
    AddRef(); // its own reference: the system's balanced calls never bring it to 0
}

ComApplicationFactory& ComApplicationFactory::instance()
{
    // Allocated once and never destroyed, so the revocation that runs at process exit cannot meet
    // a factory that is already gone.
    static ComApplicationFactory* factory = new ComApplicationFactory();
    return *factory;
}

HRESULT ComApplicationFactory::CreateInstance(com::IUnknown* outer, const com::IID& iid, void** object)
{
    if (!object)
        return com::E_POINTER;
    *object = nullptr;
    if (outer)
        return com::CLASS_E_NOAGGREGATION;
    // The guarded pointer becomes null when the object dies and holds no reference; if it held
    // one, the count could never reach 0 and the program would not end with its last client.
    // QueryInterface adds the new client's reference.
    if (ComApplication* live = application_.get())
        return live->QueryInterface(iid, object);
    auto* made = new (std::nothrow) ComApplication();
    if (!made)
        return com::E_OUTOFMEMORY;
    application_ = made;
    // On success the count goes from 1 at creation to 2 here and back to 1 with the release below,
    // so the client ends up with the only reference.
    const HRESULT hr = made->QueryInterface(iid, object);
    // the creation reference: without an interface the object goes at once (and with it the program)
    made->ComDispatchObject::Release();
    return hr;
}

ClassObjectRegistration& ClassObjectRegistration::instance()
{
    static ClassObjectRegistration registration;
    return registration;
}

HRESULT ClassObjectRegistration::registerClassObject()
{
    // The cookie written here is the sole handle for taking the registration back.
    // REGCLS_MULTIPLEUSE lets one registration serve any number of creations.
    const HRESULT hr = com::CoRegisterClassObject(vork::comApplicationClassId,
        static_cast<com::IClassFactory*>(&ComApplicationFactory::instance()), com::CLSCTX_SERVER,
        com::REGCLS_MULTIPLEUSE, &cookie_);
    registered_ = SUCCEEDED(hr);
    // The static's initialiser runs once, so the exit handler is added once however often the
    // class object is registered. The comma expression merely gives it a value to store.
    static const bool revokedAtExit = (std::atexit([] { ClassObjectRegistration::instance().revoke(); }), true);
    (void)revokedAtExit;
    return hr;
}

void ClassObjectRegistration::revoke()
{
    // Revocation is requested by the last release, by the runtime's shutDown and at process exit;
    // the flag makes all but the first successful one do nothing.
    if (!registered_)
        return;
    if (SUCCEEDED(com::CoRevokeClassObject(cookie_))) {
        // Cleared only on success: after a failure the flag stays set, and the next call tries
        // again.
        registered_ = false;
        vork::logging::logInfo("Revoked COM class object");
    } else {
        vork::logging::logWarning("Failed to revoke COM class object");
    }
}

// --- registration commands

vork::String hresultText(HRESULT hr)
{
    // The unsigned copy keeps a failing, hence negative, HRESULT from being sign-extended when it
    // is widened for printing. Codes of the form 0x8007xxxx wrap a Win32 error in their low 16
    // bits: 0x80070005 gives 5, access denied, and its system text. Others, such as 0x80004005,
    // are shown as eight hex digits.
    const auto value = static_cast<std::uint32_t>(hr);
    if ((value & 0xFFFF0000u) == 0x80070000u)
        return vork::winErrorText(value & 0xFFFFu);
    return vork::FormatArgs(vork::translate("WinApi Error: %0")).argNumber(static_cast<unsigned long>(value), 8, 16, L'0').str();
}

HRESULT registerComServer(std::ostream& out, std::ostream& err)
{
    // Old entries are removed first so that none survive beside the new ones. The report and the
    // result are dropped because on a first registration there may be nothing to remove, which is
    // no failure of this command.
    std::ostringstream ignored;
    unregisterComServer(ignored, ignored);
    out << "Registering COM server..." << std::endl;
    const HRESULT hr = vork::comRegisterServer(nullptr, vork::String(vork::comDescription), vork::String(vork::comProgId),
        vork::String(vork::comProgIdVersioned));
    // Without the server entries a type library is of no use, so the command stops here with that
    // error.
    if (FAILED(hr)) {
        err << "ComRegisterServer failed!" << vork::toUtf8(hresultText(hr)) << std::endl;
        return hr;
    }
    out << "ComRegisterServer succeeded" << std::endl;
    const HRESULT typeLib = vork::comRegisterTypeLib(nullptr);
    if (SUCCEEDED(typeLib))
        out << "ComRegisterTypeLib succeeded" << std::endl;
    else
        err << "ComRegisterTypeLib failed!" << vork::toUtf8(hresultText(typeLib)) << std::endl;
    // The type library's result is the command's result, even though the server is registered by
    // now. The caller decides which of these failures matter; commandStatus in the runtime lets a
    // missing library pass.
    return typeLib;
}

HRESULT unregisterComServer(std::ostream& out, std::ostream& err)
{
    out << "Unregistering COM server..." << std::endl;
    const HRESULT hr = vork::comUnregisterServer(vork::String(vork::comProgId), vork::String(vork::comProgIdVersioned));
    // If the server entries cannot be removed, the type library is left registered too and its
    // step is not reported.
    if (FAILED(hr)) {
        err << "ComUnregisterServer failed!" << std::endl;
        return hr;
    }
    out << "ComUnregisterServer succeeded" << std::endl;
    const HRESULT typeLib = vork::comUnregisterTypeLib(nullptr);
    if (SUCCEEDED(typeLib))
        out << "ComUnRegisterTypeLib succeeded" << std::endl;
    else
        err << "ComUnRegisterTypeLib failed!" << std::endl;
    return typeLib;
}

} // namespace trelliq::automation
