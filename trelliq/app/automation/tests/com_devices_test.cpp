// The device list, device and job objects, and the status bar's attached-display indicator over
// the frame's device model.
#include "automation_fixture.h"

#include "testing/testsupport.h"
#include "trelliq/app/attached_display_panel.h"
#include "trelliq/app/automation/com_devices.h"
#include "trelliq/app/devices/display_commands.h"
#include "trelliq/app/status_bar.h"
#include "trelliq/devices/device_model.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/devices/task.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/settings/shell_messages.h"
#include "vork/files/paths.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/app.h>

namespace {

using namespace automationtest;
using namespace trelliq::automation;
namespace com = platform::com;

// Product numbers handed to plug(). A listed device reports its number through get_UsbPid, which
// is how a test tells the two models apart.
constexpr std::uint16_t kVx7L = 0x001E;
constexpr std::uint16_t kVx35 = 0x0015;

// A task whose end the test decides.
class SteeredTask final : public Display::Task
{
public:
    using Task::Task;
    using Task::finish;
};

// The tests get their objects in two ways. Some plug simulated displays into the bus, take a list
// from the application object and work through the devices and jobs it hands out. Others build the
// COM object directly, a device over no display or a job over a SteeredTask, where nothing happens
// unless the test makes it happen.
class DevicesTest : public AutomationFixture
{
protected:
    // This is the frame's own controller, so it shows what calls through the application object
    // have changed.
    Display::DriverController& controller() { return Display::displayCommandsOf(frame)->controller(); }
    std::shared_ptr<SteeredTask> steeredTask()
    {
        // The task is only created and not started; its messages and its end come from the test.
        // Its context holds plain pointers to the frame's controller and service, so it is meant
        // for use while the frame exists.
        return std::make_shared<SteeredTask>(
            Display::TaskContext { &controller().service(), &controller(), UserTask(frame, "Erase log", nullptr) });
    }
    ComPtr<ITrelDeviceList> list()
    {
        ComPtr<ITrelDeviceList> made;
        // A helper that returns a value cannot use the ASSERT macros, which return without one. A
        // failure is recorded and the caller gets whatever pointer there is.
        EXPECT_EQ(app->CreateDeviceList(made.put()), com::S_OK);
        return made;
    }
};

TEST_F(DevicesTest, TheListsMembersKeepTheirIds)
{
    // scripts bound early call by these numbers, not by name
    ComPtr<ITrelDeviceList> devices = list();
    // The numbers are fixed for early-bound callers, so a new member is given a new number and
    // these stay.
    const struct
    {
        const char16_t* name;
        com::DISPID id;
    } cases[] = {
        { u"Count", 1 }, { u"NameAt", 2 }, { u"SerialNumberAt", 3 }, { u"DescriptionAt", 4 }, { u"UsbVidAt", 5 },
        { u"UsbPidAt", 6 }, { u"Get", 7 }, { u"Refresh", 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(com::Utf8FromUtf16(c.name));
        std::u16string member(c.name);
        com::OLECHAR* names[] = { member.data() };
        com::DISPID id = 0;
        EXPECT_EQ(devices->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id), com::S_OK);
        EXPECT_EQ(id, c.id);
    }
}

// The list's members that take an index take exactly that one argument; Count takes none.
TEST_F(DevicesTest, TheListsIndexedMembersTakeOneArgument)
{
    ComPtr<ITrelDeviceList> devices = list();
    // Without a display the three calls separate the two checks: 0 and 2 arguments are refused for
    // their number in hr, while 1 argument passes the count, the member runs, and its own
    // E_INVALIDARG arrives in scode.
    for (const char16_t* name : { u"NameAt", u"SerialNumberAt", u"DescriptionAt", u"UsbVidAt", u"UsbPidAt", u"Get" }) {
        SCOPED_TRACE(com::Utf8FromUtf16(name));
        EXPECT_EQ(call(devices.get(), name, com::DISPATCH_METHOD, {}).hr, com::DISP_E_BADPARAMCOUNT);
        EXPECT_EQ(call(devices.get(), name, com::DISPATCH_METHOD, { Variant(0) }).scode, com::E_INVALIDARG)
            << "no display: index 0 is out of range";
        EXPECT_EQ(call(devices.get(), name, com::DISPATCH_METHOD, { Variant(0), Variant(1) }).hr,
            com::DISP_E_BADPARAMCOUNT);
    }
    EXPECT_EQ(call(devices.get(), u"Count", com::DISPATCH_PROPERTYGET, { Variant(0) }).hr, com::DISP_E_BADPARAMCOUNT);
}

TEST_F(DevicesTest, TheDeviceAndJobMembersKeepTheirIds)
{
    struct Member
    {
        const char16_t* name;
        com::DISPID id;
    };
    // Takes the plain IDispatch, so the same check serves both the device and the job.
    const auto check = [](com::IDispatch* object, std::initializer_list<Member> members) {
        for (const Member& m : members) {
            SCOPED_TRACE(com::Utf8FromUtf16(m.name));
            std::u16string member(m.name);
            com::OLECHAR* names[] = { member.data() };
            com::DISPID id = 0;
            EXPECT_EQ(object->GetIDsOfNames(com::IID_NULL, names, 1, com::LOCALE_SYSTEM_DEFAULT, &id), com::S_OK);
            EXPECT_EQ(id, m.id);
        }
    };
    // A device over no display is enough, since looking up ids does not need one.
    ComPtr<ITrelDevice> device = ComPtr<ITrelDevice>::attach(new ComDeviceImpl(nullptr));
    check(device.get(), { { u"name", 1 }, { u"SerialNumber", 2 }, { u"Description", 3 }, { u"UsbVid", 4 }, { u"UsbPid", 5 },
                            { u"DownloadSetup", 6 }, { u"UploadSetup", 7 }, { u"UploadFirmware", 8 }, { u"EraseLog", 9 } });
    ComPtr<ITrelJob> job = ComPtr<ITrelJob>::attach(new ComJob(steeredTask()));
    check(job.get(), { { u"Cancel", 1 }, { u"Progress", 2 }, { u"Completed", 3 }, { u"Failed", 4 }, { u"Error", 5 },
                         { u"AllMessages", 6 }, { u"Wait", 7 } });
}

// A script may leave out the options of the device's tasks; the file it may not, and a further
// argument is refused. Without a display every task that starts fails as such.
TEST_F(DevicesTest, TheDeviceTasksTakeTheirOptionsAsAnOptionalLastArgument)
{
    ComPtr<ITrelDevice> device = ComPtr<ITrelDevice>::attach(new ComDeviceImpl(nullptr));
    struct Case
    {
        const char16_t* name;
        std::vector<Variant> required; // the options follow these
    };
    // UploadFirmware, for example, runs with 1 or 2 arguments and is refused with 0 or 3;
    // EraseLog, which needs no file, runs with 0 or 1 and is refused with 2.
    const Case cases[] = {
        { u"DownloadSetup", { Variant(u"setup.qorvx7") } },
        { u"UploadSetup", { Variant(u"setup.qorvx7") } },
        { u"UploadFirmware", { Variant(u"firmware.bin") } },
        { u"EraseLog", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(com::Utf8FromUtf16(c.name));
        const CallResult bare = call(device.get(), c.name, com::DISPATCH_METHOD, c.required);
        EXPECT_NE(bare.hr, com::DISP_E_BADPARAMCOUNT) << "the options may be left out";
        // E_FAIL in scode means that the call got past the argument check and the member itself
        // failed, here for want of a display.
        EXPECT_EQ(bare.scode, com::E_FAIL);
        std::vector<Variant> withOptions = c.required;
        // An empty variant in the options' place counts as no options, so the result is the same
        // as when it is left out.
        withOptions.push_back(Variant());
        EXPECT_EQ(call(device.get(), c.name, com::DISPATCH_METHOD, withOptions).scode, com::E_FAIL);
        std::vector<Variant> tooMany = withOptions;
        tooMany.push_back(Variant(1));
        EXPECT_EQ(call(device.get(), c.name, com::DISPATCH_METHOD, tooMany).hr, com::DISP_E_BADPARAMCOUNT);
        // EraseLog is left out because a call without arguments is its valid short form, tested
        // above.
        if (!c.required.empty())
            EXPECT_EQ(call(device.get(), c.name, com::DISPATCH_METHOD, {}).hr, com::DISP_E_BADPARAMCOUNT)
                << "the file is needed";
    }
}

TEST_F(DevicesTest, WithoutADisplayTheListIsEmptyAndRefusesEveryIndex)
{
    ComPtr<ITrelDeviceList> devices = list();
    int count = -1;
    EXPECT_EQ(devices->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 0);
    // With a count of 0 even index 0 is outside the list; 1 and -1 cover both sides of it.
    for (int index : { 0, 1, -1 }) {
        SCOPED_TRACE(index);
        // A raw BSTR that starts as null shows that a refused call hands out no string the caller
        // would have to free.
        com::BSTR text = nullptr;
        EXPECT_EQ(devices->NameAt(index, &text), com::E_INVALIDARG);
        EXPECT_EQ(devices->SerialNumberAt(index, &text), com::E_INVALIDARG);
        EXPECT_EQ(devices->DescriptionAt(index, &text), com::E_INVALIDARG);
        EXPECT_EQ(text, nullptr);
        // The 7 is a marker: a refused call must leave the caller's number alone and not set it to
        // 0.
        int number = 7;
        EXPECT_EQ(devices->UsbVidAt(index, &number), com::E_INVALIDARG);
        EXPECT_EQ(devices->UsbPidAt(index, &number), com::E_INVALIDARG);
        EXPECT_EQ(number, 7);
        ITrelDevice* device = nullptr;
        EXPECT_EQ(devices->Get(index, &device), com::E_INVALIDARG);
        EXPECT_EQ(device, nullptr);
    }
    // a list that never refreshed has no snapshot
    ComPtr<ITrelDeviceList> bare = ComPtr<ITrelDeviceList>::attach(new ComDeviceListImpl());
    EXPECT_EQ(bare->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(call(bare.get(), u"NameAt", com::DISPATCH_METHOD, { Variant(0) }).scode, com::E_INVALIDARG);

    // no display: no task, no job
    ComPtr<ITrelDevice> device = ComPtr<ITrelDevice>::attach(new ComDeviceImpl(nullptr));
    ITrelJob* job = nullptr;
    com::Bstr file(u"firmware.bin");
    EXPECT_EQ(device->UploadFirmware(file.get(), Variant().v, &job), com::E_FAIL);
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(device->EraseLog(Variant().v, &job), com::E_FAIL);
    EXPECT_EQ(device->DownloadSetup(file.get(), Variant().v, &job), com::E_FAIL);
    EXPECT_EQ(job, nullptr);
    // The pointer starts as a non-null marker that is not used as an object. Having no display
    // selected is no failure: the member answers S_OK and stores null.
    ITrelDevice* selected = reinterpret_cast<ITrelDevice*>(1);
    EXPECT_EQ(app->get_SelectedDevice(&selected), com::S_OK);
    EXPECT_EQ(selected, nullptr);
}

TEST_F(DevicesTest, ListedDisplaysAndTheSelectedOne)
{
    plug(kVx7L, "11");
    plug(kVx35, "22");
    ComPtr<ITrelDeviceList> devices = list();
    int count = 0;
    devices->get_Count(&count);
    ASSERT_EQ(count, 2);
    std::vector<std::u16string> serials;
    for (int i = 0; i < count; ++i) {
        com::Bstr serial;
        ASSERT_EQ(devices->SerialNumberAt(i, serial.put()), com::S_OK);
        serials.emplace_back(serial.view());
        int vid = 0;
        devices->UsbVidAt(i, &vid);
        EXPECT_EQ(vid, 0x2F4B);
    }
    EXPECT_EQ(call(devices.get(), u"Count", com::DISPATCH_PROPERTYGET).value.v.lVal, 2);
    // The order of the list is not taken for granted. If the serial numbers come as "11", "22" the
    // wanted index is 1, and the other way round it is 0.
    const int second = serials[0] == u"22" ? 0 : 1;
    ComPtr<ITrelDevice> device;
    ASSERT_EQ(devices->Get(second, device.put()), com::S_OK);
    int pid = 0;
    device->get_UsbPid(&pid);
    // The device handed out must belong to the same entry as the serial number, so the product
    // number is checked against the display that was plugged in as "22".
    EXPECT_EQ(pid, kVx35);

    EXPECT_EQ(call(app.get(), u"SelectedDevice", com::DISPATCH_PROPERTYPUT, { objectVariant(device.get()) }).hr, com::S_OK);
    CallResult selected = call(app.get(), u"SelectedDevice", com::DISPATCH_PROPERTYGET);
    ASSERT_EQ(selected.value.v.vt, com::VT_DISPATCH);
    ASSERT_NE(selected.value.v.pdispVal, nullptr);
    EXPECT_EQ(textOf(call(selected.value.v.pdispVal, u"SerialNumber", com::DISPATCH_PROPERTYGET).value), u"22");
    // an object that is no device of ours changes nothing
    ComPtr<ITrelOptionsMap> other = options({});
    // The put of a foreign object answers S_OK but is ignored, so the display with the serial
    // number 22 must still be the chosen one.
    EXPECT_EQ(call(app.get(), u"SelectedDevice", com::DISPATCH_PROPERTYPUT, { objectVariant(other.get()) }).hr, com::S_OK);
    EXPECT_EQ(controller().chosenDevice()->serialNumber(), vork::String("22"));
}

// With two displays listed, index 2 is one past the last: refused like any other outside index.
TEST_F(DevicesTest, TheIndexAfterTheLastDisplayIsRefused)
{
    plug(kVx7L, "11");
    plug(kVx35, "22");
    ComPtr<ITrelDeviceList> devices = list();
    int count = 0;
    devices->get_Count(&count);
    ASSERT_EQ(count, 2);
    com::BSTR text = nullptr;
    EXPECT_EQ(devices->NameAt(count, &text), com::E_INVALIDARG);
    EXPECT_EQ(devices->SerialNumberAt(count, &text), com::E_INVALIDARG);
    EXPECT_EQ(devices->DescriptionAt(count, &text), com::E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
    int number = 7;
    EXPECT_EQ(devices->UsbVidAt(count, &number), com::E_INVALIDARG);
    EXPECT_EQ(devices->UsbPidAt(count, &number), com::E_INVALIDARG);
    EXPECT_EQ(number, 7);
    ITrelDevice* device = nullptr;
    EXPECT_EQ(devices->Get(count, &device), com::E_INVALIDARG);
    EXPECT_EQ(device, nullptr);
    // the last one itself is listed
    com::Bstr serial;
    // With a count of 2, index 2 was refused above and index 1 is valid, so the limit lies exactly
    // at the count.
    EXPECT_EQ(devices->SerialNumberAt(count - 1, serial.put()), com::S_OK);
}

TEST_F(DevicesTest, AJobFollowsItsTask)
{
    std::shared_ptr<SteeredTask> task = steeredTask();
    ComPtr<ITrelJob> job = ComPtr<ITrelJob>::attach(new ComJob(task));
    // Starting at -1 tells a 0 that was written from a variable that was not touched.
    std::int32_t completed = -1, failed = -1;
    EXPECT_EQ(job->get_Completed(&completed), com::S_OK);
    EXPECT_EQ(job->get_Failed(&failed), com::S_OK);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(job->get_Completed(nullptr), com::E_INVALIDARG);

    task->log(vork::logging::Level::Error, "No display");
    task->log(vork::logging::Level::Info, "Opening display driver");
    com::Bstr all;
    ASSERT_EQ(job->get_AllMessages(all.put()), com::S_OK);
    // Messages keep the order in which they were logged. Each has its level word and a colon in
    // front, and a line break stands between two messages but not after the last.
    EXPECT_EQ(all.view(), u"Error: No display\nInfo: Opening display driver");

    task->finish(Display::Error::failed("Erasing failed"));
    EXPECT_EQ(job->get_Completed(&completed), com::S_OK);
    EXPECT_EQ(job->get_Failed(&failed), com::S_OK);
    // Completed means that the task has ended, not that it succeeded, so a failed task reports
    // both flags as 1.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    com::Bstr error;
    ASSERT_EQ(job->get_Error(error.put()), com::S_OK);
    EXPECT_EQ(error.view(), u"Erasing failed");
    double progress = 0;
    EXPECT_EQ(job->get_Progress(&progress), com::S_OK);
    // Progress is full once the task has ended, even when it ended with an error.
    EXPECT_EQ(progress, 1.0);
    // a finished task: Wait answers at once, its error as the last error text
    EXPECT_EQ(job->Wait(), com::E_FAIL);
    EXPECT_EQ(comLastError(), vork::String("Erasing failed"));
    CallResult waited = call(job.get(), u"Wait", com::DISPATCH_METHOD);
    EXPECT_EQ(waited.scode, com::E_FAIL);

    std::shared_ptr<SteeredTask> good = steeredTask();
    ComPtr<ITrelJob> done = ComPtr<ITrelJob>::attach(new ComJob(good));
    // An Error made without arguments stands for success, so Wait answers S_OK and Failed stays 0.
    good->finish(Display::Error {});
    EXPECT_EQ(done->Wait(), com::S_OK);
    done->get_Failed(&failed);
    EXPECT_EQ(failed, 0);
}

TEST_F(DevicesTest, CallsArrivingDuringWaitRunNestedAndKeepTheOuterScope)
{
    std::shared_ptr<SteeredTask> task = steeredTask();
    ComPtr<ITrelJob> job = ComPtr<ITrelJob>::attach(new ComJob(task));
    HRESULT nested = com::S_OK;
    int depthInside = 0;
    // what the transport delivers while the GUI thread waits: another script's call, then the task's end
    wxTheApp->CallAfter([&] {
        // A full path, so that the call fails because the file is missing and not because the path
        // is relative.
        com::Bstr missing(u"/nowhere/nested.vxs");
        nested = app->OpenSetup(missing.get(), Variant().v);
        // Read after the nested OpenSetup has returned, so the 1 counts the outer Wait alone. It
        // shows that the inner call left the outer one's scope in place.
        depthInside = comCallDepth();
        task->finish(Display::Error::failed("Display went away"));
    });
    // This is the result of the task, which ended with "Display went away"; the last error text
    // below nevertheless stays that of the nested call.
    EXPECT_EQ(job->Wait(), com::E_FAIL);
    EXPECT_EQ(nested, com::E_FAIL);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(comCallDepth(), 0);
    // the nested call's text came first in the outer call, so it stays
    EXPECT_EQ(comLastError(), vork::String("Selected file does not exist: /nowhere/nested.vxs"));
}

TEST_F(DevicesTest, MessageLevelWords)
{
    EXPECT_EQ(messageLevelWord(1), vork::String("Error"));
    EXPECT_EQ(messageLevelWord(2), vork::String("Warning"));
    EXPECT_EQ(messageLevelWord(3), vork::String("Info"));
    EXPECT_EQ(messageLevelWord(4), vork::String("Debug"));
    // The numbers just outside 1 to 4 give an empty word.
    EXPECT_EQ(messageLevelWord(0), vork::String());
    EXPECT_EQ(messageLevelWord(5), vork::String());
}

TEST_F(DevicesTest, EraseLogOfTheSelectedDisplayRunsAsAJob)
{
    plug(kVx7L, "11");
    ComPtr<ITrelDeviceList> devices = list();
    ComPtr<ITrelDevice> device;
    ASSERT_EQ(devices->Get(0, device.put()), com::S_OK);
    CallResult started = call(device.get(), u"EraseLog", com::DISPATCH_METHOD);
    ASSERT_EQ(started.hr, com::S_OK);
    ASSERT_EQ(started.value.v.vt, com::VT_DISPATCH);
    // The pointer is borrowed from started.value, so started has to stay in scope for as long as
    // job is used.
    com::IDispatch* job = started.value.v.pdispVal;
    // Whether the erasing succeeds is not checked. The test asks only that the job ends and that
    // its messages begin with the start of the task.
    CallResult waited = call(job, u"Wait", com::DISPATCH_METHOD);
    EXPECT_EQ(call(job, u"Completed", com::DISPATCH_PROPERTYGET).value.v.lVal, 1);
    const std::u16string messages = textOf(call(job, u"AllMessages", com::DISPATCH_PROPERTYGET).value);
    // rfind with position 0 tries only the beginning of the text, so 0 means that the messages
    // start with these words.
    EXPECT_EQ(messages.rfind(u"Info: Starting task: Erase log", 0), 0u) << com::Utf8FromUtf16(messages);
    (void)waited;
}

// A late-bound UploadSetup reads its options from its last argument: enableSetupDownload sends the
// original setup after the image, without it the original on the display is erased.
TEST_F(DevicesTest, ALateBoundUploadTakesItsOptionsFromTheLastArgument)
{
    plug(kVx7L, "11");
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    const vork::String path = vork::joinPath(folder, "upload.qorvx7");
    // The setup is saved and then opened in the frame, so that a known setup with a file behind it
    // is open when the upload starts.
    ASSERT_TRUE(SetupModel::createNew(AppMainFrame::defaultModel())->saveAs(path));
    ASSERT_TRUE(frame->openSetupFile(path));
    ComPtr<ITrelDeviceList> devices = list();
    ComPtr<ITrelDevice> device;
    ASSERT_EQ(devices->Get(0, device.put()), com::S_OK);
    // Each round checks both messages. With the option true, "Programming original setup" must
    // appear and "Erasing original setup" must not; with false it is the other way round.
    for (const bool original : { true, false }) {
        SCOPED_TRACE(original);
        ComPtr<ITrelOptionsMap> map = options({ { u"enableSetupDownload", original } });
        CallResult started = call(device.get(), u"UploadSetup", com::DISPATCH_METHOD,
            { Variant(u"ignored"), objectVariant(map.get()) });
        ASSERT_EQ(started.hr, com::S_OK) << com::Utf8FromUtf16(started.description);
        ASSERT_EQ(started.value.v.vt, com::VT_DISPATCH);
        com::IDispatch* job = started.value.v.pdispVal;
        // The messages are read only after Wait, when the task has logged everything it is going
        // to log.
        call(job, u"Wait", com::DISPATCH_METHOD);
        const std::string messages
            = com::Utf8FromUtf16(textOf(call(job, u"AllMessages", com::DISPATCH_PROPERTYGET).value));
        EXPECT_EQ(messages.find("Programming original setup") != std::string::npos, original) << messages;
        EXPECT_EQ(messages.find("Erasing original setup") != std::string::npos, !original) << messages;
    }
}

TEST_F(DevicesTest, TheIndicatorFollowsTheCurrentModelOnly)
{
    AttachedDisplayPanel* panel = frame->statusBar()->attachedDisplayPanel();
    ASSERT_TRUE(panel);
    Display::DeviceModel& model = controller().deviceModel();
    // The frame has already connected its panel to the controller's model, so the panel follows
    // the displays without any help from the test.
    EXPECT_EQ(panel->deviceModel(), &model);
    EXPECT_EQ(panel->label()->GetLabel(), "Disconnected");
    EXPECT_EQ(panel->iconName(), vork::String("disconnect.png"));

    plug(kVx7L, "11");
    // plug() returns once the frame's list shows the display, so the panel can be checked right
    // away.
    EXPECT_EQ(panel->iconName(), vork::String("connect.png"));
    EXPECT_EQ(panel->label()->GetLabel(), model.currentDevice()->name());
    vork::gui::wx::testing::saveScreenshot(frame, "automation-attached-display");

    // a fresh panel shows nothing attached until it gets a model; then it follows that model alone
    auto* fresh = new AttachedDisplayPanel(frame);
    EXPECT_EQ(fresh->label()->GetLabel(), "Disconnected");
    EXPECT_EQ(fresh->iconName(), vork::String("disconnect.png"));
    // Setting a model updates the panel at once, without waiting for the model's next signal: the
    // display is already attached.
    fresh->setDeviceModel(&model);
    EXPECT_EQ(fresh->iconName(), vork::String("connect.png"));
    // A second model over its own service, with no display current in it. The service is declared
    // first because the model is built on it and must be destroyed before it.
    Display::DriverService otherService;
    Display::DeviceModel other(otherService);
    fresh->setDeviceModel(&other);
    EXPECT_EQ(fresh->iconName(), vork::String("disconnect.png"));
    // The first model's signal is sent by hand while it still has a display. A panel that was
    // still connected to that model would go back to connect.png.
    model.currentDeviceChanged.emit(model.currentDevice());
    EXPECT_EQ(fresh->iconName(), vork::String("disconnect.png"));
    // Besides checking the empty state, this takes the panel off the local model before that model
    // goes out of scope.
    fresh->setDeviceModel(nullptr);
    EXPECT_EQ(fresh->label()->GetLabel(), "Disconnected");
    fresh->Destroy();
}

} // namespace
