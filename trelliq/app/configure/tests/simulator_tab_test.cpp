// The Simulator page and its CAN port binding: the port list without adapters, the port made per
// kind, the bit rate of each connection code, the start refusals (no firmware, a failed export),
// the hidden context menu, the start-up delay dialog and the settings kept across pages.
#include "trelliq/app/configure/simulator_tab.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/app/configure/can_port_ids.h"
#include "trelliq/app/tests/splitter_panes.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/simulator/gui/plugin_selector.h"
#include "trelliq/simulator/simulator.h"
#include "vork/gui/menu.h"
#include "trelliq/screens/gui/zoom_controls.h"
#include "platform/dynlib/dynlib.h"
#include "vork/port/can_adapters.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/port/can_adapters.h"
#include "vork/port/can_port_udp.h"
#include "vork/port/kantrel_port.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;
using vork::gui::wx::testing::DialogAnswerer;

// Gives an empty string for a dialog of another kind, so an unexpected dialog shows up as an empty
// entry in the list of texts.
std::string simMessageOf(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
    return box ? std::string(box->GetMessage().utf8_str()) : std::string();
}

/// Answers every message box, keeping its text.
struct SimMessages
{
    // The callback writes to texts through this. texts is therefore declared before the answerer,
    // so that it exists first and is destroyed last.
    SimMessages()
        : answerer("messages", [this](wxDialog* d) {
            texts.push_back(simMessageOf(d));
            d->EndModal(wxID_OK);
        })
    {
    }
    std::vector<std::string> texts;
    DialogAnswerer answerer;
};

// A shown Simulator page with its own alarm document, whose display type can be chosen. Scopes
// that change what a page finds, such as the program folder, have to be made before it.
struct SimulatorFrame
{
    explicit SimulatorFrame(std::int16_t type = 8)
        : doc(type)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "simulator page", wxPoint(30, 30), wxSize(900, 600));
        page = new SimulatorTab(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(page, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        frame->Layout();
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
        page->setSetup(doc.shared());
    }
    ~SimulatorFrame()
    {
        // Takes the setup away before the document goes. The frame is deleted later by the event
        // loop, and the pump lets that happen while doc is still there.
        page->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    SimulatorFrame(const SimulatorFrame&) = delete;
    SimulatorFrame& operator=(const SimulatorFrame&) = delete;

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    SimulatorTab* page = nullptr;
};

/// Pages made in its life find a plug-in file (not loadable) and no host program.
struct FakeFirmwareScope
{
    FakeFirmwareScope()
        : folder(qor::testing::scratchFolder() / "program")
    {
        // The page needs only the file and its name to offer the firmware, so plain text is enough
        // as content. It lets a test pass the firmware check of the start without a host to run.
        std::filesystem::create_directories(folder / "sim");
        qor::testing::writeFile(folder / "sim" / "Qor_Vx.15x10.so", "not a plug-in");
        SimulatorTab::programFolder() = vork::String(folder.string().c_str());
    }
    ~FakeFirmwareScope() { SimulatorTab::programFolder() = vork::String(); }
    std::filesystem::path folder;
};

// Replaces the function with which the pages export a setup. The function is static and shared, so
// the earlier one is kept and put back even when a test returns early on a failed ASSERT.
struct ExporterScope
{
    explicit ExporterScope(SimulatorTab::Exporter replacement)
        : saved(SimulatorTab::exporter())
    {
        SimulatorTab::exporter() = std::move(replacement);
    }
    ~ExporterScope() { SimulatorTab::exporter() = saved; }
    SimulatorTab::Exporter saved;
};

// Lets a test decide whether the Home key counts as held, without a real key press. The earlier
// function comes back at the end of the scope.
struct HomeKeyScope
{
    explicit HomeKeyScope(bool down)
        : saved(SimulatorTab::homeKeyDown())
    {
        SimulatorTab::homeKeyDown() = [down] { return down; };
    }
    ~HomeKeyScope() { SimulatorTab::homeKeyDown() = saved; }
    std::function<bool()> saved;
};

// --- the CAN port list and the ports

TEST(SimulatorCanPorts, WithoutAdaptersTheListIsCanOverUdpAlone)
{
    // The constructor already fills the list, as the row is there before populate() is called.
    vork::CanPortIDModel ports;
    ASSERT_EQ(ports.size(), 1);
    EXPECT_EQ(vork::toUtf8(ports.at(0).name), "CAN over UDP");
    // Kind 12 is the UDP port, as the test of the port classes further down also shows.
    EXPECT_EQ(ports.at(0).kind, 12);
    EXPECT_EQ(ports.at(0).channel, 0);
    EXPECT_EQ(vork::toUtf8(ports.text(ports.index(0, 0), vork::RoleDisplay)), "CAN over UDP");
    ports.populate();
    EXPECT_EQ(ports.size(), 1) << "a second fill replaces the rows";
    // The two defaults differ: PCAN channels without plug and play are left out, virtual Kvaser
    // channels are listed.
    EXPECT_TRUE(ports.hideNonPnpPcanChannels);
    EXPECT_FALSE(ports.hideVirtualKvaserChannels);
}

#ifdef CAN_ADAPTER_FOLDER
// The Kvaser library loads once a process: every test here sees the simulated one, without channels
// unless a test adds them.
[[maybe_unused]] const bool kvaserFolderSet = [] {
    // Runs while the program's static objects are set up, before main and so before the first test
    // could load the library. The bool only gives the lambda a place to run from.
    vork::KvaserCanPort::setLibraryFolder(CAN_ADAPTER_FOLDER);
    return true;
}();

// Three simulated channels, the second of them virtual. Hiding drops just that row, and the others
// keep their own channel number and name: the third stays "Kvaser CAN Port 3" with channel 2.
TEST(SimulatorCanPorts, VirtualKvaserChannelsAreListedUnlessHidden)
{
    // Loading the same file again gives the module already in the process and not a second copy.
    // Calls made through this handle therefore change what KvaserCanPort sees.
    platform::dynlib::Library sim;
    ASSERT_TRUE(sim.load(std::filesystem::path(CAN_ADAPTER_FOLDER) / vork::KvaserCanPort::libraryName)) << sim.error();
    auto call = [&sim](const char* name) { return sim.symbol(name); };
    // The simulated library keeps its state for the whole process, so it is cleared before use as
    // well as afterwards.
    reinterpret_cast<void (*)()>(call("simReset"))();
    // A shared_ptr made with a deleter calls it at the end even for a null pointer, so the reset
    // also happens when an ASSERT leaves the test early. It is declared after sim and call and so
    // runs while both still exist.
    std::shared_ptr<void> reset(nullptr, [&call](void*) { reinterpret_cast<void (*)()>(call("simReset"))(); });
    reinterpret_cast<void (*)(int)>(call("simKvChannels"))(3);
    // Channels count from zero here: this makes channel 1, shown as "Kvaser CAN Port 2", a virtual
    // one.
    reinterpret_cast<void (*)(int, std::uint32_t)>(call("simKvCardType"))(1, 1);
    ASSERT_TRUE(vork::KvaserCanPort::initializeLibrary());
    struct Case
    {
        bool hide;
        std::vector<std::string> names;
        std::vector<std::int32_t> channels;
    };
    const Case cases[] = {
        { false, { "Kvaser CAN Port 1", "Kvaser CAN Port 2", "Kvaser CAN Port 3", "CAN over UDP" }, { 0, 1, 2, 0 } },
        { true, { "Kvaser CAN Port 1", "Kvaser CAN Port 3", "CAN over UDP" }, { 0, 2, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hide ? "hidden" : "listed");
        vork::CanPortIDModel ports;
        // The flag is read by populate(), so changing it needs a new fill of the list.
        ports.hideVirtualKvaserChannels = c.hide;
        ports.populate();
        std::vector<std::string> names;
        std::vector<std::int32_t> channels;
        for (int r = 0; r < ports.size(); ++r) {
            names.push_back(vork::toUtf8(ports.at(r).name));
            channels.push_back(ports.at(r).channel);
            // The UDP entry is the last row in both cases, and the rows before it are Kvaser
            // channels.
            EXPECT_EQ(ports.at(r).kind, r + 1 < ports.size() ? 11 : 12);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(channels, c.channels);
    }
}

// Two ISA channels, a dongle and a USB channel are offered. With the default setting only the USB
// one remains beside CAN over UDP.
TEST(SimulatorCanPorts, PcanIsaAndDongleChannelsAreLeftOutUnlessShown)
{
    platform::dynlib::Library sim;
    ASSERT_TRUE(sim.load(std::filesystem::path(CAN_ADAPTER_FOLDER) / vork::PCanPort::libraryName)) << sim.error();
    auto call = [&sim](const char* name) { return sim.symbol(name); };
    reinterpret_cast<void (*)()>(call("simReset"))();
    // Unlike the Kvaser folder, this one is set for this test alone and emptied again by the
    // deleter below.
    vork::PCanPort::setLibraryFolder(CAN_ADAPTER_FOLDER);
    std::shared_ptr<void> reset(nullptr, [&call](void*) {
        reinterpret_cast<void (*)()>(call("simReset"))();
        vork::PCanPort::setLibraryFolder({});
    });
    // The first argument is the channel handle, which comes back as the channel of the list entry.
    // PCAN numbers its ISA channels 0x21 to 0x28, so both ends of that range are tried.
    auto add = reinterpret_cast<void (*)(std::uint16_t, std::uint32_t, const char*)>(call("simPcanChannel"));
    add(0x21, 1, "ISA one");
    add(0x28, 1, "ISA eight");
    add(0x31, 1, "Dongle");
    add(0x51, 1, "USB one");
    struct Case
    {
        bool hide;
        std::vector<std::string> names;
        std::vector<std::int32_t> channels;
    };
    const Case cases[] = {
        { true, { "USB one", "CAN over UDP" }, { 0x51, 0 } },
        { false, { "ISA one", "ISA eight", "Dongle", "USB one", "CAN over UDP" }, { 0x21, 0x28, 0x31, 0x51, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hide ? "hidden" : "shown");
        vork::CanPortIDModel ports;
        ports.hideNonPnpPcanChannels = c.hide;
        ports.populate();
        std::vector<std::string> names;
        std::vector<std::int32_t> channels;
        for (int r = 0; r < ports.size(); ++r) {
            names.push_back(vork::toUtf8(ports.at(r).name));
            channels.push_back(ports.at(r).channel);
            // Adapter channels come first and UDP stands last, whether or not rows were left out.
            EXPECT_EQ(ports.at(r).kind, r + 1 < ports.size() ? vork::CanPortID::PCan : vork::CanPortID::Udp);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(channels, c.channels);
    }
}
#endif

TEST(SimulatorCanPorts, EachKindMakesItsPortClass)
{
    struct Case
    {
        const char* name;
        std::int32_t kind;
        // Tells whether a port is of the expected class. Null marks a kind for which no port may
        // be made.
        bool (*isRightClass)(vork::CanPort*);
    };
    const Case cases[] = {
        { "Kvaser", 11, [](vork::CanPort* p) { return dynamic_cast<vork::KvaserCanPort*>(p) != nullptr; } },
        { "PCAN", 6, [](vork::CanPort* p) { return dynamic_cast<vork::PCanPort*>(p) != nullptr; } },
        { "Kantrel", 8, [](vork::CanPort* p) { return dynamic_cast<vork::KantrelCanPort*>(p) != nullptr; } },
        { "UDP", 12, [](vork::CanPort* p) { return dynamic_cast<vork::CanPortUDP*>(p) != nullptr; } },
        { "unknown", 7, nullptr },
        { "none", 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the making of the port is tested; it is not opened, so no adapter is needed. An
        // unknown kind gives an empty pointer, which callers have to check.
        vork::RefCountedGuardedPtr<vork::CanPort> port = PortFactory::createCanPort(vork::CanPortID { vork::String("p"), c.kind, 1 });
        if (c.isRightClass)
            EXPECT_TRUE(c.isRightClass(port.get()));
        else
            EXPECT_EQ(port.get(), nullptr);
    }
}

// Each code stands for one bit rate. A missing value quietly means 1 Mbit/s; codes 3 and 5 give
// the same rate but with a message.
TEST(SimulatorCanPorts, TheBitRateOfTheBusConnection)
{
    struct Case
    {
        const char* name;
        int bus;
        std::optional<std::uint8_t> code; // none: the value is removed
        std::uint64_t rate;
        bool message;
    };
    const Case cases[] = {
        { "absent", 0, std::nullopt, 1000000, false },
        { "160k", 0, 1, 160000, false },
        { "1M", 1, 2, 1000000, false },
        { "500k", 1, 4, 500000, false },
        { "250k", 0, 6, 250000, false },
        { "100k", 0, 7, 100000, false },
        { "125k", 1, 8, 125000, false },
        { "code 3", 0, 3, 1000000, true },
        { "code 5", 1, 5, 1000000, true },
    };
    SimulatorFrame f;
    SetupItemPtr top = f.doc.setup().setupItem();
    ASSERT_TRUE(top->childItem(TID_CONNECTION, 1)) << "the display has two CAN connections";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes to both connections go into one edit. The page is kept for the whole table,
        // so each round has to set both buses, whatever the round before left behind.
        alarmtest::edit(f.doc.setup(), [&] {
            // the other bus gets a code of its own, so that reading the wrong one shows
            top->childItem(TID_CONNECTION, 1 - c.bus)->insertValueT<std::uint8_t>(VID_CONNECTION, 7);
            SetupItemPtr connection = top->childItem(TID_CONNECTION, c.bus);
            if (c.code)
                connection->insertValueT<std::uint8_t>(VID_CONNECTION, *c.code);
            else
                connection->deleteValue(VID_CONNECTION);
        });
        // Made anew in each round, so the list holds only the messages of this case.
        SimMessages messages;
        EXPECT_EQ(f.page->canBitRate(c.bus), c.rate);
        const std::vector<std::string> expected = c.message
            ? std::vector<std::string> { "CAN rate not supported, using 1Mbit/sec" }
            : std::vector<std::string> {};
        EXPECT_EQ(messages.texts, expected);
    }
}

TEST(SimulatorCanPorts, BindingWithoutASimulatorSaysSoWithoutADialog)
{
    SimulatorFrame f;
    SimMessages messages;
    f.page->selectCanPort(0);
    EXPECT_EQ(messages.texts, std::vector<std::string> { "Simulator is not running - start it first" });
    // Exactly one dialog, the message itself. The port choice must not come up when there is
    // nothing to bind the port to.
    EXPECT_EQ(messages.answerer.count(), 1);
}

// --- the page

TEST(SimulatorPage, WithoutFirmwareStartOnlySaysSo)
{
    // Made without a firmware scope, so the page has no plug-in to select.
    SimulatorFrame f;
    EXPECT_TRUE(f.page->startButton()->IsEnabled());
    EXPECT_FALSE(f.page->stopButton()->IsEnabled());
    SimMessages messages;
    f.page->startSimulator();
    EXPECT_EQ(messages.texts, std::vector<std::string> { "No simulator firmware found" });
    // The refusal comes before a simulator object is made, so the pointer stays null. A failed
    // export, tested next, does leave an object behind.
    EXPECT_EQ(f.page->simulator(), nullptr);
    EXPECT_TRUE(f.page->startButton()->IsEnabled());
    EXPECT_FALSE(f.page->stopButton()->IsEnabled());
    vork::gui::wx::testing::saveScreenshot(f.frame, "simulator_page");
}

// The start goes through its steps in order: find the firmware, save the setup, export it, launch
// the host. Here the exporter reports an error, so the last step must not happen.
TEST(SimulatorPage, AFailedExportStopsTheStartWithTheExportsError)
{
    FakeFirmwareScope firmware;
    int exports = 0;
    // Called in place of the real export. It counts its calls and checks that the setup file named
    // in the parameters already exists, as an export reads it from there.
    ExporterScope exporter([&exports](const Display::ExportSetupParams& params) {
        ++exports;
        EXPECT_TRUE(std::filesystem::exists(vork::toUtf8(params.setupPath))) << "the setup is saved first";
        // The pair holds the error first and the details of the export second. The error text is
        // what the page has to show word for word.
        return std::make_pair(Display::Error::failed(vork::String("No room for the font tables")), Display::ExportedSetupInfo {});
    });
    SimulatorFrame f;
    ASSERT_TRUE(f.page->firmwareSelector()->selectedPlugin());
    SimMessages messages;
    f.page->startSimulator();
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(messages.texts, std::vector<std::string> { "No room for the font tables" });
    // The simulator object is made before the export and stays after the failure. Its empty
    // command line shows that no host program was launched.
    ASSERT_NE(f.page->simulator(), nullptr);
    EXPECT_TRUE(f.page->simulator()->commandLine().empty()) << "the host is not started";
    EXPECT_FALSE(f.page->running());
    EXPECT_TRUE(f.page->startButton()->IsEnabled());
    EXPECT_FALSE(f.page->stopButton()->IsEnabled());
}

TEST(SimulatorPage, AFailedTelemetryConnectionClearsTheBox)
{
    SimulatorFrame f;
    // Closes a dialog if one comes up. The test does not ask for one, but an open dialog would
    // block it.
    DialogAnswerer any("telemetry", [](wxDialog* d) { d->EndModal(wxID_OK); });
    vork::gui::wx::CheckBox* box = f.page->connectBox();
    EXPECT_FALSE(box->GetValue());
    box->SetValue(true); // as the user's click does
    // The signal is sent by hand because no click takes place. The page tries to connect while it
    // is handled, so the box is already cleared when emit returns.
    box->toggled.emit(true);
    EXPECT_FALSE(box->GetValue()) << "nothing serves the telemetry pipe here";
}

TEST(SimulatorPage, TheContextMenuIsOfferedOnlyWhileHomeIsHeld)
{
    SimulatorFrame f;
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held);
        // The replaced key function lasts for one round, so both states of the key are tried on
        // the same page.
        HomeKeyScope home(held);
        vork::gui::wx::MenuPopup menu;
        f.page->fillContextMenu(menu, 0, nullptr);
        std::vector<std::string> items;
        for (wxMenuItem* item : menu.GetMenuItems())
            items.push_back(std::string(item->GetItemLabelText().utf8_str()));
        // One item for each of the two buses and then the delay. Without the key the menu stays
        // empty, so nothing of it is offered to the user.
        const std::vector<std::string> expected = held
            ? std::vector<std::string> { "Bind CAN1", "Bind CAN2", "Startup delay..." }
            : std::vector<std::string> {};
        EXPECT_EQ(items, expected);
    }
}

// The cases run in order on one shared setting, so each expected delay builds on the case before:
// "abc" leaves the 250 of the first row standing. An empty answer changes nothing either, but
// gives no error.
TEST(SimulatorPage, TheStartupDelayDialogKeepsTheDelayOnBadAnswers)
{
    struct Case
    {
        const char* answer;
        bool error;
        std::uint16_t delay;
    };
    const Case cases[] = {
        { "250", false, 250 },
        { "abc", true, 250 },
        { "", false, 250 },
        { "65535", false, 65535 },
        { "70000", true, 65535 }, // more than the host's 16 bits
        { "1200 ms", false, 1200 },
        { " \t30", false, 30 }, // blanks before the number
        { "90", false, 90 },
        { "05", false, 5 },
    };
    SimulatorFrame f;
    // The delay is static and outlives the page, so the test puts the first value back at its end.
    const std::uint16_t before = Simulator::startupDelay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<std::string> offered;
        std::vector<std::string> errors;
        DialogAnswerer answer("delay", [&](wxDialog* d) {
            // The entry dialog comes first and, after a bad answer, a message box. The type of the
            // dialog decides which answer is given.
            if (auto* entry = dynamic_cast<wxTextEntryDialog*>(d)) {
                offered.push_back(std::string(entry->GetValue().utf8_str()));
                entry->SetValue(wxString::FromUTF8(c.answer));
                entry->EndModal(wxID_OK);
            } else {
                errors.push_back(simMessageOf(d));
                d->EndModal(wxID_OK);
            }
        });
        f.page->configureStartupDelay();
        // The dialog opens with 4000 in each round, whatever delay the case before has set. A
        // single entry also shows that it is not opened again after a bad answer.
        EXPECT_EQ(offered, std::vector<std::string> { "4000" });
        const std::vector<std::string> expected
            = c.error ? std::vector<std::string> { "Invalid value, expected an integer" } : std::vector<std::string> {};
        EXPECT_EQ(errors, expected);
        EXPECT_EQ(Simulator::startupDelay(), c.delay);
    }
    Simulator::setStartupDelay(before);
}

TEST(SimulatorPage, TheFirmwareChoiceAndTheZoomControlsStandCentredUnderTheChannels)
{
    {
        // The page has a block of its own so that it is gone, with all it stores about its sash,
        // before the setting is cleared below.
        SimulatorFrame f;
        // a sash dragged to the right leaves room beside both
        f.page->splitter()->setSizes(420, -1);
        f.page->splitter()->updateLayout();
        f.frame->Layout();
        // The selector and the zoom controls share this parent, and their rectangles below are
        // relative to it.
        wxWindow* controls = f.page->firmwareSelector()->GetParent();
        ASSERT_TRUE(controls);
        wxWindow* zoom = nullptr;
        // The page is asked for no pointer to the zoom controls, so they are found by type among
        // the children.
        for (wxWindow* child : controls->GetChildren())
            if (dynamic_cast<ZoomControls*>(child))
                zoom = child;
        ASSERT_TRUE(zoom);
        const int width = controls->GetClientSize().x;
        for (wxWindow* centred : { static_cast<wxWindow*>(f.page->firmwareSelector()), zoom }) {
            const wxRect r = centred->GetRect();
            SCOPED_TRACE(r.width);
            // Without spare room a control would fill the width and pass as centred whatever the
            // layout does. The margin asks for more than 40 pixels in all.
            ASSERT_LT(r.width + 40, width) << "room on both sides";
            // GetRight is the last pixel inside the rectangle, hence the extra 1. A control at x
            // 100 with width 200 in a parent of 400 has its right edge at 299 and leaves 400 - 299
            // - 1 = 100. An odd remainder may differ by one pixel.
            EXPECT_NEAR(r.x, width - r.GetRight() - 1, 1) << "as much room on the left as on the right";
        }
        EXPECT_LT(f.page->firmwareSelector()->GetRect().GetBottom(), zoom->GetRect().y);
    }
    // the next page starts with the first-run sash
    UserSettings::instance().setValue("SimulatorTab/splitter", vork::String());
}

// The firmware choice measured as the page comes up is narrower than once the toolkit has drawn it:
// after the first drawing the page has it at its settled width, as a page laid out later would.
TEST(SimulatorPage, TheFirmwareChoiceHasItsSettledWidthOnceThePageIsDrawn)
{
    // Needed so that the choice has an entry; its width depends on the text it shows.
    FakeFirmwareScope firmware;
    SimulatorFrame f;
    SimPluginSelector* selector = f.page->firmwareSelector();
    ASSERT_GT(selector->GetCount(), 0u);
    const auto settled = [selector] {
        // wxWidgets keeps the best size once it is computed, so it is dropped first and measured
        // anew. Otherwise the early, narrower value could be compared with itself.
        selector->InvalidateBestSize();
        return selector->GetBestSize().x;
    };
    // The drawing and the correction of the width come through the event loop, so the test waits
    // for them, for 3 seconds at the longest.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return selector->GetSize().x == settled(); }, 3000))
        << selector->GetSize().x << " against " << settled();
    // and it stays so through the page's later layouts
    qor::testing::pumpFor(200);
    // A further layout must not go back to the width measured before the first drawing.
    f.page->Layout();
    EXPECT_EQ(selector->GetSize().x, settled());
}

// the page at its first-run sash over a new setup without firmware
TEST(SimulatorPage, LayoutTable)
{
    // An earlier test may have left a sash position in the settings, and the table is measured at
    // the first-run position. The setting must be cleared before the page is made, which reads it.
    UserSettings::instance().setValue("SimulatorTab/splitter", vork::String());
    SimulatorFrame f;
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/simulator_tab.txt"));
}

// The first page changes both filters and the sash and is then destroyed. The second must come up
// with all three as they were left.
TEST(SimulatorPage, FiltersAndSashSurviveANewPage)
{
    vork::String defaultLayout;
    {
        SimulatorFrame f;
        EXPECT_FALSE(f.page->showPredefinedBox()->GetValue());
        EXPECT_TRUE(f.page->showUsedOnlyBox()->GetValue()) << "set on the first run";
        // Kept to prove further down that the stored state really differs from the first-run one.
        defaultLayout = f.page->splitter()->saveState();
        f.page->showPredefinedBox()->SetValue(true);
        f.page->showUsedOnlyBox()->SetValue(false);
        // Off the middle by 17 pixels, so that the new position is not simply an even split.
        f.page->splitter()->setSizes(f.page->splitter()->GetSize().x / 2 + 17, -1);
        f.frame->Layout();
        qor::testing::pumpFor(20);
    }
    // Read after the first page has gone, so it is the state that the page left behind.
    const vork::String saved = UserSettings::instance().getValue("SimulatorTab/splitter").toString();
    // Without this difference the comparison with the second page could hold even if nothing had
    // been restored.
    EXPECT_NE(saved, defaultLayout);
    SimulatorFrame again;
    EXPECT_TRUE(again.page->showPredefinedBox()->GetValue());
    EXPECT_FALSE(again.page->showUsedOnlyBox()->GetValue());
    EXPECT_EQ(again.page->splitter()->saveState(), saved);
    // Brings the panes to the restored state before their positions are checked.
    again.page->splitter()->updateLayout();
    splittertest::expectSideBySide(*again.page->splitter());
    // leave the first-run state to the other tests
    again.page->showPredefinedBox()->SetValue(false);
    // The filters live in the settings and not in the page, so they are set back through the
    // second page.
    again.page->showUsedOnlyBox()->SetValue(true);
}

// The counterpart to the test before: here the sash is moved as the user moves it and not by a
// call to setSizes, so the storing after a drag is covered.
TEST(SimulatorPage, ASashTheUserDraggedComesBack)
{
    UserSettings::instance().setValue("SimulatorTab/splitter", vork::String());
    int dragged = 0;
    {
        SimulatorFrame f;
        // The position reached is taken from the return value, as the comparison with the next
        // page needs the actual one and not the one asked for. The 23 pixels move the sash away
        // from its first-run place.
        dragged = splittertest::dragSash(*f.page->splitter(), f.page->splitter()->firstSize() + 23);
        ASSERT_EQ(f.page->splitter()->firstSize(), dragged);
    }
    SimulatorFrame again;
    EXPECT_EQ(again.page->splitter()->firstSize(), dragged);
}

} // namespace
