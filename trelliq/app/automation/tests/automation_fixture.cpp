#include "automation_fixture.h"

#include "testing/testsupport.h"
#include "trelliq/app/automation/com_application.h"
#include "trelliq/app/devices/display_commands.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/devices/device_model.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/devices/driver_info.h"
#include "trelliq/settings/shell_messages.h"
#include "vork/gui/message_box.h"
#include "vork/widgets/tests/gui_util.h"

namespace automationtest {

namespace com = platform::com;

// Calls a member as a late-bound script does: name to id, then Invoke. A name that does not
// resolve returns early with only hr set.
CallResult call(com::IDispatch* object, const char16_t* name, std::uint16_t kind, std::vector<Variant> args)
{
    CallResult out;
    std::u16string member(name);
    com::OLECHAR* names[] = { member.data() };
    com::DISPID id = 0;
    out.hr = object->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id);
    if (com::FAILED(out.hr))
        return out;
    std::vector<com::VARIANT> raw;
    // DISPPARAMS holds arguments last to first: for (path, options), rgvarg[0] is options and
    // rgvarg[1] is path. The copies are shallow and borrow their strings and objects from args, so
    // raw must not be cleared.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        raw.push_back(it->v);
    com::DISPID put = com::DISPID_PROPERTYPUT;
    com::DISPPARAMS params;
    params.rgvarg = raw.empty() ? nullptr : raw.data();
    params.cArgs = static_cast<com::UINT>(raw.size());
    // A put has to name its value DISPID_PROPERTYPUT; ComOptionsMap::Invoke, for one, refuses it
    // otherwise.
    if (kind == com::DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    com::EXCEPINFO exception;
    com::UINT argumentError = 0;
    out.hr = object->Invoke(id, com::IID_NULL, com::LOCALE_SYSTEM_DEFAULT, kind, &params, out.value.get(), &exception,
        &argumentError);
    out.scode = exception.scode;
    // Copied before the strings are freed. The caller owns the EXCEPINFO strings, and
    // SysFreeString accepts null, so no checks are needed.
    out.description = std::u16string(com::bstrView(exception.bstrDescription));
    com::SysFreeString(exception.bstrDescription);
    com::SysFreeString(exception.bstrSource);
    com::SysFreeString(exception.bstrHelpFile);
    return out;
}

Variant objectVariant(com::IDispatch* object)
{
    Variant v;
    v.v.vt = com::VT_DISPATCH;
    v.v.pdispVal = object;
    // The variant holds a reference of its own, so the caller keeps the one it had.
    if (object)
        object->AddRef();
    return v;
}

// An empty result can also mean that the value is no string; check the type where that matters.
std::u16string textOf(const Variant& value)
{
    return value.v.vt == com::VT_BSTR ? std::u16string(com::bstrView(value.v.bstrVal)) : std::u16string();
}

void AutomationFixture::SetUp()
{
    // The bus and the empty driver list go in before the frame is made, so that whatever the frame
    // starts finds them already in place.
    bus = std::make_shared<platform::usb::sim::SimBus>();
    platform::usb::installBackend(bus);
    Display::installDriverEnumerator(
        std::make_shared<Display::DefaultDriverEnumerator>([] { return std::vector<vork::String>(); }));
    Display::installDisplayCommands();
    // Counts quit requests so that the test process goes on. The handler captures this fixture, so
    // TearDown has to remove it.
    trelliq::automation::ComApplication::setQuitHandler([this] { ++quits; });
    comFileOptions() = kInteractiveFileOptions;
    frame = shelltest::makeFrame();
    refreshDevices();
    ASSERT_EQ(trelliq::automation::ComApplicationFactory::instance().CreateInstance(
                  nullptr, trelliq::automation::ITrelApplication::iid, app.putVoid()),
        com::S_OK);
}

void AutomationFixture::TearDown()
{
    // The application object is released while the frame still exists.
    app.reset();
    if (frame) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        vork::gui::wx::testing::saveScreenshot(frame, std::string("automation-") + test->test_suite_name() + "-" + test->name());
        frame->Destroy();
    }
    // Lets events left over from destroying the frame run while the simulated bus and the handlers
    // are still installed.
    qor::testing::pumpFor(30);
    trelliq::automation::ComApplication::setQuitHandler({});
    setDeviceCommandsFactory({});
    Display::installDriverEnumerator(nullptr);
    platform::usb::installBackend(nullptr);
    comLastError().clear();
    vork::gui::wx::automationErrorSet() = false;
    comFileOptions() = kInteractiveFileOptions;
}

// A refresh already under way may have started before the latest change to the bus, so it is
// waited out and a new one is run to its end.
void AutomationFixture::refreshDevices()
{
    Display::DisplayCommands* commands = Display::displayCommandsOf(frame);
    ASSERT_TRUE(commands);
    Display::DeviceModel& model = commands->controller().deviceModel();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !model.isRefreshing(); }));
    model.refresh();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !model.isRefreshing(); }));
}

std::shared_ptr<platform::usb::sim::SimDisplay> AutomationFixture::plug(std::uint16_t product, const std::string& usbSerial)
{
    auto display = std::make_shared<platform::usb::sim::SimDisplay>(
        Display::DisplayUsbVendorId, product, "1-" + std::to_string(++displays));
    // Set before plugging in, so the refresh that follows can already read it.
    display->setSerial(usbSerial);
    bus->plug(display);
    refreshDevices();
    return display;
}

ComPtr<trelliq::automation::ITrelOptionsMap> AutomationFixture::options(
    const std::vector<std::pair<const char16_t*, bool>>& values)
{
    ComPtr<trelliq::automation::ITrelOptionsMap> map;
    EXPECT_EQ(app->CreateOptionsMap(map.put()), com::S_OK);
    for (const auto& [name, value] : values) {
        com::Bstr key(name);
        // The temporary Variant lives until the call returns. A name given twice keeps its last
        // value, as SetProperty overwrites.
        EXPECT_EQ(map->SetProperty(key.get(), Variant::boolean(value).v), com::S_OK);
    }
    return map;
}

} // namespace automationtest
