// The server's shared parts: one application object for every creation, the options object and
// its late-bound names, the file options read from options, and failures as exceptions.
#include "automation_fixture.h"

#include "trelliq/app/app.h"
#include "trelliq/app/automation/automation_runtime.h"
#include "platform/com/activation.h"
#include "platform/files/atomic_save.h"
#include "platform/registry/registry.h"
#include "trelliq/app/automation/com_application.h"
#include "trelliq/app/automation/com_call.h"
#include "trelliq/app/automation/com_options_map.h"
#include "trelliq/settings/shell_messages.h"
#include "vork/gui/message_box.h"

#include <filesystem>
#include <sstream>

namespace {

using namespace automationtest;
using namespace trelliq::automation;
namespace com = platform::com;

using ObjectsTest = AutomationFixture;

TEST_F(ObjectsTest, EveryCreationSharesTheApplicationAndOnlyTheLastReleaseQuits)
{
    ComApplicationFactory& factory = ComApplicationFactory::instance();
    ComPtr<ITrelApplication> second;
    ASSERT_EQ(factory.CreateInstance(nullptr, ITrelApplication::iid, second.putVoid()), com::S_OK);
    EXPECT_EQ(second.get(), app.get());
    ComPtr<com::IDispatch> third;
    ASSERT_EQ(factory.CreateInstance(nullptr, com::IDispatch::iid, third.putVoid()), com::S_OK);
    EXPECT_EQ(static_cast<com::IDispatch*>(app.get()), third.get());

    com::IUnknown* outer = app.get();
    void* aggregated = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory.CreateInstance(outer, com::IID_IUnknown, &aggregated), com::CLASS_E_NOAGGREGATION);
    EXPECT_EQ(aggregated, nullptr);
    ComPtr<ITrelDevice> wrong;
    EXPECT_EQ(app.as(wrong), com::E_NOINTERFACE);

    second.reset();
    third.reset();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(factory.application(), static_cast<ComApplication*>(app.get()));
    app.reset();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(factory.application(), nullptr);
    // the next creation makes a new object
    ASSERT_EQ(factory.CreateInstance(nullptr, ITrelApplication::iid, app.putVoid()), com::S_OK);
    EXPECT_NE(factory.application(), nullptr);
}

TEST_F(ObjectsTest, TheFactoryCountsLocksAndIsNeverDestroyed)
{
    ComApplicationFactory& factory = ComApplicationFactory::instance();
    const long references = factory.referenceCount();
    EXPECT_GE(references, 1);
    factory.AddRef();
    factory.Release();
    EXPECT_EQ(factory.referenceCount(), references);
    const long locks = factory.lockCount();
    EXPECT_EQ(factory.LockServer(TRUE), com::S_OK);
    EXPECT_EQ(factory.LockServer(FALSE), com::S_OK);
    if (locks == 0) {
        EXPECT_EQ(factory.LockServer(FALSE), com::E_FAIL);
    }
    EXPECT_EQ(factory.lockCount(), locks);
}

TEST_F(ObjectsTest, FileOptionsComeFromTheOptionsObject)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char16_t*, bool>> values;
        int flags;
    };
    const Case cases[] = {
        { "no keys", {}, 6 },
        { "overwrite allowed", { { u"allowFileOverwrite", true } }, 7 },
        { "nothing silent", { { u"silentFileOverwrite", false } }, 4 },
        { "keep modified files", { { u"discardModifiedFiles", false } }, 2 },
        { "everything", { { u"allowFileOverwrite", true }, { u"promptSaveModified", true }, { u"updateRecentFiles", true } }, 31 },
        { "names are case sensitive", { { u"AllowFileOverwrite", true } }, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<ITrelOptionsMap> map = options(c.values);
        EXPECT_EQ(readComOptions(objectVariant(map.get()).v), c.flags);
    }
    // no object, or a value that is none: the default
    EXPECT_EQ(readComOptions(Variant().v), 6);
    EXPECT_EQ(readComOptions(Variant(7).v), 6);
    // an object passed by reference
    ComPtr<ITrelOptionsMap> map = options({ { u"allowFileOverwrite", true } });
    com::IDispatch* pointer = map.get();
    com::VARIANT byReference {};
    byReference.vt = com::VT_DISPATCH | com::VT_BYREF;
    byReference.byref = &pointer;
    EXPECT_EQ(readComOptions(byReference), 7);
    // or inside a variant passed by reference; a variant holding no object is none
    com::VARIANT inner = objectVariant(map.get()).v;
    com::VARIANT byVariant {};
    byVariant.vt = com::VT_VARIANT | com::VT_BYREF;
    byVariant.pvarVal = &inner;
    EXPECT_EQ(readComOptions(byVariant), 7);
    com::VARIANT number = Variant(3).v;
    byVariant.pvarVal = &number;
    EXPECT_EQ(readComOptions(byVariant), 6);
    // a text or a number converts to a boolean
    com::Bstr key(u"promptSaveModified");
    map->SetProperty(key.get(), Variant(u"true").v);
    bool value = false;
    EXPECT_TRUE(readComBoolOption(u"promptSaveModified", map.get(), value));
    EXPECT_TRUE(value);
    map->SetProperty(key.get(), Variant(u"perhaps").v);
    EXPECT_FALSE(readComBoolOption(u"promptSaveModified", map.get(), value));
    // no object or no name: nothing to read
    value = true;
    EXPECT_FALSE(readComBoolOption(u"promptSaveModified", nullptr, value));
    EXPECT_FALSE(readComBoolOption(nullptr, map.get(), value));
    EXPECT_TRUE(value);
}

TEST_F(ObjectsTest, TheOptionsObjectsMethodsTakeTheirArgumentsLateBound)
{
    ComPtr<ITrelOptionsMap> map = options({});
    struct Case
    {
        const char* name;
        const char16_t* member;
        std::vector<Variant> args;
        HRESULT hr;
    };
    const Case cases[] = {
        { "set", u"SetProperty", { Variant(u"retries"), Variant(5) }, com::S_OK },
        { "set with three", u"SetProperty", { Variant(u"retries"), Variant(6), Variant(7) }, com::DISP_E_BADPARAMCOUNT },
        { "set with one", u"SetProperty", { Variant(u"retries") }, com::DISP_E_BADPARAMCOUNT },
        { "get with two", u"GetProperty", { Variant(u"retries"), Variant(1) }, com::DISP_E_BADPARAMCOUNT },
        { "get with none", u"GetProperty", {}, com::DISP_E_BADPARAMCOUNT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call(map.get(), c.member, com::DISPATCH_METHOD, c.args).hr, c.hr);
    }
    CallResult read = call(map.get(), u"GetProperty", com::DISPATCH_METHOD, { Variant(u"retries") });
    EXPECT_EQ(read.hr, com::S_OK);
    EXPECT_EQ(read.value.v.vt, com::VT_I4);
    EXPECT_EQ(read.value.v.lVal, 5) << "the refused calls changed nothing";
}

TEST_F(ObjectsTest, TheOptionsObjectGivesSetNamesLastingIds)
{
    ComPtr<ITrelOptionsMap> map = options({});
    std::u16string name = u"retries";
    com::OLECHAR* names[] = { name.data() };
    com::DISPID id = 0;
    EXPECT_EQ(map->GetIDsOfNames(com::IID_NULL, names, 1, 0x800, &id), com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, -1);
    com::Bstr key(u"retries");
    EXPECT_EQ(map->SetProperty(key.get(), Variant(5).v), com::S_OK);
    ASSERT_EQ(map->GetIDsOfNames(com::IID_NULL, names, 1, 0x800, &id), com::S_OK);
    EXPECT_EQ(static_cast<std::uint32_t>(id), 0x80000000u);
    CallResult read = call(map.get(), u"retries", com::DISPATCH_PROPERTYGET);
    EXPECT_EQ(read.hr, com::S_OK);
    EXPECT_EQ(read.value.v.vt, com::VT_I4);
    EXPECT_EQ(read.value.v.lVal, 5);
    EXPECT_EQ(map->SetProperty(key.get(), Variant(6).v), com::S_OK);
    com::DISPID again = 0;
    ASSERT_EQ(map->GetIDsOfNames(com::IID_NULL, names, 1, 0x800, &again), com::S_OK);
    EXPECT_EQ(again, id);
    // a second name comes next; a late-bound put changes the value
    com::Bstr other(u"name");
    map->SetProperty(other.get(), Variant(u"x").v);
    EXPECT_EQ(call(map.get(), u"retries", com::DISPATCH_PROPERTYPUT, { Variant(9) }).hr, com::S_OK);
    Variant value;
    ASSERT_EQ(map->GetProperty(key.get(), value.get()), com::S_OK);
    EXPECT_EQ(value.v.lVal, 9);
    // the members keep their ids; another interface id is refused
    std::u16string member = u"SetProperty";
    names[0] = member.data();
    ASSERT_EQ(map->GetIDsOfNames(com::IID_NULL, names, 1, 0x800, &id), com::S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(map->GetIDsOfNames(ITrelJob::iid, names, 1, 0x800, &id), com::DISP_E_UNKNOWNINTERFACE);
    com::Bstr missing(u"missing");
    EXPECT_EQ(map->GetProperty(missing.get(), value.get()), com::DISP_E_MEMBERNOTFOUND);

    // ids outside the set ones, and call kinds a value has not
    Variant result;
    com::DISPPARAMS none;
    EXPECT_EQ(map->Invoke(static_cast<com::DISPID>(0x80000005u), com::IID_NULL, 0, com::DISPATCH_PROPERTYGET, &none,
                  result.get(), nullptr, nullptr),
        com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(map->Invoke(static_cast<com::DISPID>(0x80000000u), com::IID_NULL, 0, com::DISPATCH_METHOD, &none,
                  result.get(), nullptr, nullptr),
        com::DISP_E_MEMBERNOTFOUND);
    com::VARIANT one = Variant(1).v;
    com::DISPPARAMS positional { &one, nullptr, 1, 0 };
    EXPECT_EQ(map->Invoke(static_cast<com::DISPID>(0x80000000u), com::IID_NULL, 0, com::DISPATCH_PROPERTYPUT,
                  &positional, nullptr, nullptr, nullptr),
        com::DISP_E_PARAMNOTOPTIONAL);
}

TEST_F(ObjectsTest, TheOptionsObjectsSecondNameHasTheNextIdAndReadsBack)
{
    ComPtr<ITrelOptionsMap> map = options({});
    com::Bstr first(u"retries");
    com::Bstr second(u"name");
    ASSERT_EQ(map->SetProperty(first.get(), Variant(5).v), com::S_OK);
    ASSERT_EQ(map->SetProperty(second.get(), Variant(u"x").v), com::S_OK);
    std::u16string text = u"name";
    com::OLECHAR* names[] = { text.data() };
    com::DISPID id = 0;
    ASSERT_EQ(map->GetIDsOfNames(com::IID_NULL, names, 1, 0x800, &id), com::S_OK);
    EXPECT_EQ(static_cast<std::uint32_t>(id), 0x80000001u);
    CallResult read = call(map.get(), u"name", com::DISPATCH_PROPERTYGET);
    EXPECT_EQ(read.hr, com::S_OK);
    EXPECT_EQ(textOf(read.value), u"x");

    // a get takes no argument; without a result place it only answers
    com::VARIANT one = Variant(1).v;
    com::DISPPARAMS withArgument { &one, nullptr, 1, 0 };
    Variant result;
    EXPECT_EQ(map->Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYGET, &withArgument, result.get(),
                  nullptr, nullptr),
        com::E_INVALIDARG);
    com::DISPPARAMS none;
    EXPECT_EQ(map->Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
        com::S_OK);
    EXPECT_EQ(
        map->Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYGET, nullptr, result.get(), nullptr, nullptr),
        com::S_OK);
    EXPECT_EQ(textOf(result), u"x");

    // several names at once; no name list or no id list is refused
    std::u16string member = u"GetProperty";
    com::OLECHAR* both[] = { text.data(), member.data() };
    com::DISPID ids[2] = { 0, 0 };
    ASSERT_EQ(map->GetIDsOfNames(com::IID_NULL, both, 2, 0x800, ids), com::S_OK);
    EXPECT_EQ(static_cast<std::uint32_t>(ids[0]), 0x80000001u);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(map->GetIDsOfNames(com::IID_NULL, nullptr, 1, 0x800, &id), com::E_POINTER);
    EXPECT_EQ(map->GetIDsOfNames(com::IID_NULL, names, 1, 0x800, nullptr), com::E_POINTER);
    EXPECT_EQ(map->GetIDsOfNames(com::IID_NULL, nullptr, 0, 0x800, nullptr), com::S_OK);
}

TEST_F(ObjectsTest, TheOptionsObjectRefusesAPutOfAnyOtherShape)
{
    ComPtr<ITrelOptionsMap> map = options({});
    com::Bstr key(u"retries");
    ASSERT_EQ(map->SetProperty(key.get(), Variant(5).v), com::S_OK);
    const auto id = static_cast<com::DISPID>(0x80000000u);
    com::VARIANT values[2] = { Variant(9).v, Variant(10).v };
    com::DISPID put[1] = { com::DISPID_PROPERTYPUT };
    com::DISPID other[1] = { 0 };
    struct Case
    {
        const char* name;
        bool noParameters;
        com::DISPPARAMS params;
        HRESULT hr;
    };
    const Case cases[] = {
        { "no parameters", true, {}, com::DISP_E_PARAMNOTOPTIONAL },
        { "two values", false, { values, put, 2, 1 }, com::DISP_E_PARAMNOTOPTIONAL },
        { "a put id not counted", false, { values, put, 1, 0 }, com::DISP_E_PARAMNOTOPTIONAL },
        { "a named count without its list", false, { values, nullptr, 1, 1 }, com::DISP_E_PARAMNOTOPTIONAL },
        { "a named argument other than the put", false, { values, other, 1, 1 },
            com::DISP_E_PARAMNOTOPTIONAL },
        { "no values", false, { nullptr, put, 1, 1 }, com::DISP_E_PARAMNOTOPTIONAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        com::DISPPARAMS params = c.params;
        EXPECT_EQ(map->Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYPUT,
                      c.noParameters ? nullptr : &params, nullptr, nullptr, nullptr),
            c.hr);
        Variant value;
        ASSERT_EQ(map->GetProperty(key.get(), value.get()), com::S_OK);
        EXPECT_EQ(value.v.lVal, 5) << "a refused put changes nothing";
    }
    com::DISPPARAMS good { values, put, 1, 1 };
    EXPECT_EQ(
        map->Invoke(id, com::IID_NULL, 0, com::DISPATCH_PROPERTYPUTREF, &good, nullptr, nullptr, nullptr),
        com::S_OK);
    Variant value;
    ASSERT_EQ(map->GetProperty(key.get(), value.get()), com::S_OK);
    EXPECT_EQ(value.v.lVal, 9);
}

TEST_F(ObjectsTest, AFailingCallCarriesTheLastErrorTextAsItsDescription)
{
    CallResult open = call(app.get(), u"OpenSetup", com::DISPATCH_METHOD, { Variant(u"/no/such/folder/setup.vxs") });
    EXPECT_EQ(open.hr, com::DISP_E_EXCEPTION);
    EXPECT_EQ(open.scode, com::E_FAIL);
    EXPECT_EQ(open.description, u"Selected file does not exist: /no/such/folder/setup.vxs");
    // the call scope is over: depth back to 0, file options back to the interactive ones
    EXPECT_EQ(comCallDepth(), 0);
    EXPECT_EQ(comFileOptions(), kInteractiveFileOptions);
}

// A call the program refuses says which member and what is wrong, whatever the refusal's number.
TEST_F(ObjectsTest, RefusedCallsNameTheMemberAndWhatIsWrong)
{
    ComPtr<ITrelDeviceList> devices;
    ASSERT_EQ(app->CreateDeviceList(devices.put()), com::S_OK);
    ComPtr<ITrelOptionsMap> map = options({});
    const std::u16string missing = u"/no/such/folder/gone.qorvx7";
    struct Case
    {
        const char* name;
        com::IDispatch* object;
        const char16_t* member;
        std::uint16_t kind;
        std::vector<Variant> args;
        HRESULT hr;
        std::u16string description;
    };
    const Case cases[] = {
        { "too many arguments", app.get(), u"NewSetup", com::DISPATCH_METHOD, { Variant(1), Variant(2) },
            com::DISP_E_BADPARAMCOUNT, u"\"NewSetup\" takes 0 to 1 arguments; 2 given." },
        { "too few arguments", app.get(), u"OpenSetup", com::DISPATCH_METHOD, {}, com::DISP_E_BADPARAMCOUNT,
            u"\"OpenSetup\" takes 1 to 2 arguments; 0 given." },
        { "none taken", app.get(), u"CreateOptionsMap", com::DISPATCH_METHOD, { Variant(1) }, com::DISP_E_BADPARAMCOUNT,
            u"\"CreateOptionsMap\" takes no arguments; 1 given." },
        { "a text for a number", app.get(), u"Visible", com::DISPATCH_PROPERTYPUT, { Variant(u"yes") },
            com::DISP_E_TYPEMISMATCH, u"The value of \"Visible\" must be a whole number; it is the text \"yes\"." },
        { "a read-only property set", app.get(), u"Version", com::DISPATCH_PROPERTYPUT, { Variant(u"9") },
            com::DISP_E_MEMBERNOTFOUND, u"\"Version\" cannot be set." },
        { "a method read", app.get(), u"NewSetup", com::DISPATCH_PROPERTYGET, {}, com::DISP_E_MEMBERNOTFOUND,
            u"\"NewSetup\" cannot be read: it is a method." },
        { "a number for a path", app.get(), u"OpenSetup", com::DISPATCH_METHOD, { Variant(5) }, com::DISP_E_TYPEMISMATCH,
            u"Argument 1 of \"OpenSetup\" must be the path of a file, as text; it is the number 5." },
        { "an object for a path", app.get(), u"OpenSetup", com::DISPATCH_METHOD, { objectVariant(app.get()) },
            com::DISP_E_TYPEMISMATCH, u"Argument 1 of \"OpenSetup\" must be the path of a file, as text; it is an object." },
        { "a missing setup", app.get(), u"OpenSetup", com::DISPATCH_METHOD, { Variant(missing) }, com::DISP_E_EXCEPTION,
            u"Selected file does not exist: " + missing },
        { "an empty path to save to", app.get(), u"SaveSetupAs", com::DISPATCH_METHOD, { Variant(u"") },
            com::DISP_E_EXCEPTION, u"SaveSetupAs needs the path of the file to save the setup to; the path given is empty." },
        { "a device of an empty list", devices.get(), u"NameAt", com::DISPATCH_METHOD, { Variant(0) }, com::DISP_E_EXCEPTION,
            u"There is no device 0: the device list is empty." },
        { "the device object of an empty list", devices.get(), u"Get", com::DISPATCH_METHOD, { Variant(3) },
            com::DISP_E_EXCEPTION, u"There is no device 3: the device list is empty." },
        { "an option not set", map.get(), u"GetProperty", com::DISPATCH_METHOD, { Variant(u"colour") },
            com::DISP_E_EXCEPTION, u"There is no option \"colour\" in the options map." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult result = call(c.object, c.member, c.kind, c.args);
        EXPECT_EQ(result.hr, c.hr);
        EXPECT_EQ(com::Utf8FromUtf16(result.description), com::Utf8FromUtf16(c.description));
    }
}

TEST_F(ObjectsTest, NestedCallsKeepTheOuterErrorTextAndOptions)
{
    ComCallScope outer;
    ComPtr<ITrelOptionsMap> map = options({ { u"allowFileOverwrite", true } });
    outer.installOptions(objectVariant(map.get()).v);
    EXPECT_EQ(comFileOptions(), 7);
    recordComError("outer failure");
    {
        ComCallScope inner;
        inner.installOptions(Variant().v);
        EXPECT_EQ(comFileOptions(), 6);
        recordComError("inner failure");
        EXPECT_EQ(comLastError(), vork::String("outer failure"));
    }
    EXPECT_EQ(comFileOptions(), 7);
    EXPECT_EQ(comCallDepth(), 1);
}

TEST(Registration, WritesTheKeysAndRemovesThemAgain)
{
    namespace reg = platform::registry;
    std::ostringstream out, err;
    registerComServer(out, err);
    EXPECT_NE(out.str().find("Registering COM server...\nComRegisterServer succeeded"), std::string::npos) << out.str();
    const std::wstring classKey = L"CLSID\\" + vork::comGuidText(vork::comApplicationClassId).ToStdWstring();
    reg::HKEY key {};
    ASSERT_EQ(reg::openKey(reg::HKEY_CLASSES_ROOT, classKey + L"\\LocalServer32", reg::KEY_READ, &key), reg::ERROR_SUCCESS);
    reg::closeKey(key);
    com::CLSID clsid {};
    EXPECT_EQ(com::CLSIDFromProgID(u"QorTrelliq.Application", &clsid), com::S_OK);
    EXPECT_EQ(clsid, vork::comApplicationClassId);

    std::ostringstream out2, err2;
    unregisterComServer(out2, err2);
    EXPECT_NE(out2.str().find("ComUnregisterServer succeeded"), std::string::npos);
    EXPECT_NE(reg::openKey(reg::HKEY_CLASSES_ROOT, classKey, reg::KEY_READ, &key), reg::ERROR_SUCCESS);
    EXPECT_NE(com::CLSIDFromProgID(u"QorTrelliq.Application", &clsid), com::S_OK);
}

TEST(Registration, WithoutWriteAccessItFailsWithAccessDenied)
{
    std::ostringstream out, err;
    platform::files::fault::reset();
    platform::files::fault::failAt(1);
    const HRESULT hr = registerComServer(out, err);
    platform::files::fault::reset();
    EXPECT_EQ(hr, com::E_ACCESSDENIED);
    const std::string expected = "ComRegisterServer failed!" + vork::toUtf8(vork::winErrorText(5));
    EXPECT_EQ(err.str().rfind(expected, 0), 0u) << err.str();
    EXPECT_EQ(out.str().find("ComRegisterServer succeeded"), std::string::npos);
}

TEST(Registration, FailureTextsOfResults)
{
    const struct
    {
        const char* name;
        std::uint32_t result;
        std::string text;
    } cases[] = {
        { "a system error", 0x80070005u, vork::toUtf8(vork::winErrorText(5)) },
        { "another facility", 0x80004005u, "WinApi Error: 80004005" },
        { "short, padded to eight digits", 0x0000ABCDu, "WinApi Error: 0000ABCD" },
        { "the system facility of another severity", 0x00070005u, "WinApi Error: 00070005" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vork::toUtf8(hresultText(static_cast<HRESULT>(c.result))), c.text);
    }
}

TEST(AutomationRuntime, TheSocketIsServedFromTheMainWindowsStartUntilTheEnd)
{
    const AutomationHooks saved = automationHooks();
    installAutomation();
    const AutomationHooks hooks = automationHooks();
    setAutomationHooks(saved);
    ASSERT_TRUE(hooks.mainFrameStarted);
    ASSERT_TRUE(hooks.shutDown);
    EXPECT_FALSE(isServingAutomation());
    hooks.mainFrameStarted();
    EXPECT_TRUE(isServingAutomation());
    EXPECT_TRUE(std::filesystem::exists(automationSocketPath()));
    hooks.shutDown();
    EXPECT_FALSE(isServingAutomation());
}

TEST(Registration, TheSwitchesFailOnlyWhenTheServerStepFails)
{
    const AutomationHooks saved = automationHooks();
    installAutomation();
    const AutomationHooks hooks = automationHooks();
    setAutomationHooks(saved);
    ASSERT_TRUE(hooks.registerServer);
    ASSERT_TRUE(hooks.unregisterServer);
    // there is no type library to register here: that step fails, the command does not
    EXPECT_EQ(hooks.registerServer(), 0);
    EXPECT_EQ(hooks.unregisterServer(), 0);
    platform::files::fault::reset();
    platform::files::fault::failAt(1);
    const int denied = hooks.registerServer();
    platform::files::fault::reset();
    EXPECT_EQ(denied, 1);
}

} // namespace
