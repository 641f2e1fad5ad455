// The Simulator page with the real simulator host and its test plug-in: a start sends the exported
// setup image, an edit of the setup and closing it stop the run, and a host that ends by itself
// gives the start button back.
#include "trelliq/app/configure/simulator_tab.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>

#include "testing/testsupport.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/simulator/gui/plugin_selector.h"
#include "trelliq/simulator/gui/simulator_screen.h"
#include "trelliq/setup/setup.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/simulator/sim_inputs.h"
#include "trelliq/simulator/simulator.h"
#include "vork/grid/model_grid.h"
#include "vork/port/can_port_udp.h"
#include "vork/gui/menu.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/bitmap_button.h"

namespace {

namespace fs = std::filesystem;
using alarmtest::AlarmDocument;

// Sets an environment variable for as long as it lives and then puts the earlier state back. The
// simulator host is a separate program and inherits the environment when it starts, so the scope
// has to exist before the start.
class EnvScope
{
public:
    EnvScope(const char* name, const char* value)
        : name_(name)
    {
        // The old value is copied before setenv, which may make the pointer from getenv invalid. A
        // null pointer means that the variable was not set.
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~EnvScope()
    {
        // The flag tells a variable that was empty from one that was not set: the first is set to
        // empty again, the second is removed.
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

/// A program folder whose "sim" holds the host and the test plug-in under a display plug-in's name;
/// pages made in its life use it.
struct HostFolder
{
    // The folder must be complete and programFolder() set before a page is made, so tests create a
    // HostFolder ahead of their RunFrame. The folder is shared static state, which the destructor
    // empties again.
    HostFolder()
        : folder(qor::testing::scratchFolder() / "program")
        , report(qor::testing::scratchFolder() / "report.txt")
        , size("SIMTEST_SIZE", "64x48")
        , still("SIMTEST_STILL", "1")
        , reportTo("SIMTEST_REPORT", report.c_str())
    {
        fs::create_directories(folder / "sim");
        fs::create_symlink(SIMRUNNER_PROGRAM, folder / "sim" / "Simrunner");
        fs::copy_file(TEST_PLUGIN, folder / "sim" / "Qor_Vx.15x10.so");
        SimulatorTab::programFolder() = vork::String(folder.string().c_str());
    }
    ~HostFolder() { SimulatorTab::programFolder() = vork::String(); }

    /// The setup image bytes the plug-in read, in hexadecimal; empty before its report.
    std::string setupHead() const
    {
        // The plug-in writes its report from another process at some later time, so callers poll
        // this until it is no longer empty. A report without the entry also gives an empty string.
        if (!fs::exists(report))
            return {};
        const std::string text = qor::testing::readFile(report);
        const std::size_t at = text.find("setup=");
        // Skips the six characters of "setup=" and takes the rest of the line: "setup=0A1B" and a
        // line end give "0A1B". Without a line end the count is very large, and substr cuts it at
        // the end of the text.
        return at == std::string::npos ? std::string() : text.substr(at + 6, text.find('\n', at) - at - 6);
    }

    // The order of the members matters: report must be initialised before reportTo, which takes
    // its path.
    fs::path folder;
    fs::path report;
    EnvScope size;
    EnvScope still;
    EnvScope reportTo;
};

// A Simulator page alone in a frame, shown and given an alarm document as its setup. The setup is
// set only after the page is on the screen.
struct RunFrame
{
    RunFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "simulator run", wxPoint(30, 30), wxSize(900, 600));
        page = new SimulatorTab(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(page, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        frame->Layout();
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
        page->setSetup(doc.shared());
    }
    ~RunFrame()
    {
        // The page lets go of the setup first, as doc is destroyed together with this struct.
        // Destroy on a frame is carried out later by the event loop, so the pump lets the windows
        // go while doc still exists.
        page->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    RunFrame(const RunFrame&) = delete;
    RunFrame& operator=(const RunFrame&) = delete;

    // Both buttons are checked in each state, so a page with both enabled or both disabled counts
    // as neither running nor idle.
    bool buttonsShowRunning() const { return !page->startButton()->IsEnabled() && page->stopButton()->IsEnabled(); }
    bool buttonsShowIdle() const { return page->startButton()->IsEnabled() && !page->stopButton()->IsEnabled(); }

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    SimulatorTab* page = nullptr;
};

// One page goes through two runs. The first is ended by an edit of the setup, the second by taking
// the setup away; in both cases the simulator object is gone at once, without pumping.
TEST(SimulatorRun, AStartSendsTheImageAndAnEditOrClosingStopsIt)
{
    HostFolder host;
    RunFrame f;
    ASSERT_TRUE(f.page->firmwareSelector()->selectedPlugin());
    std::vector<std::string> messages;
    // Closes each dialog as it comes, since an unexpected message box would otherwise block the
    // test. The titles are kept so that the test can show there were none.
    vork::gui::wx::testing::DialogAnswerer answer("messages", [&messages](wxDialog* d) {
        messages.push_back(std::string(d->GetTitle().utf8_str()));
        d->EndModal(wxID_OK);
    });
    // Three different bytes, so that swapped colour channels would show: red 0x12, green 0x34 and
    // blue 0x56 must arrive as 0x123456.
    f.page->screenView()->SetBackgroundColour(wxColour(0x12, 0x34, 0x56));
    f.page->startSimulator();
    EXPECT_EQ(messages, std::vector<std::string> {});
    ASSERT_NE(f.page->simulator(), nullptr);
    EXPECT_EQ(f.page->simulator()->backgroundColour(), 0x123456u)
        << "the screen's background goes to the host";
    EXPECT_TRUE(f.buttonsShowRunning());
    // The host has to start, load the plug-in and read the image, which takes place in another
    // process. The wait is therefore long, and it ends as soon as the report is there.
    EXPECT_TRUE(qor::testing::pumpUntil([&host] { return !host.setupHead().empty(); }, 60000))
        << "the plug-in reads the exported image; " << vork::toUtf8(f.page->simulator()->errorText());

    f.doc.output("Wheel speed"); // one undo step with item changes
    EXPECT_EQ(f.page->simulator(), nullptr);
    EXPECT_TRUE(f.buttonsShowIdle());

    f.page->startSimulator();
    EXPECT_TRUE(f.buttonsShowRunning());
    f.page->setSetup(nullptr);
    EXPECT_EQ(f.page->simulator(), nullptr);
    EXPECT_TRUE(f.buttonsShowIdle());
}

// Looks only at the direct children of the dialog. A null result tells the tests that the dialog
// is a message box and not the port choice.
vork::gui::wx::ModelGridAuto* portGridOf(wxDialog* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* grid = dynamic_cast<vork::gui::wx::ModelGridAuto*>(child))
            return grid;
    return nullptr;
}

TEST(SimulatorRun, BindingACanPortToABus)
{
    HostFolder host;
    RunFrame f;
    SetupItemPtr top = f.doc.setup().setupItem();
    // The connection codes are set before the start, because an edit of the setup would stop the
    // run.
    alarmtest::edit(f.doc.setup(), [&] {
        top->childItem(TID_CONNECTION, 0)->insertValueT<std::uint8_t>(VID_CONNECTION, 2);
        top->childItem(TID_CONNECTION, 1)->insertValueT<std::uint8_t>(VID_CONNECTION, 3); // no bit rate
    });
    f.page->startSimulator();
    ASSERT_TRUE(f.page->running());
    // Looks the port up anew at each call, since binding replaces it. The simulator must exist,
    // and at() throws for a bus that is not there.
    const auto boundPort = [&f](int bus) { return f.page->simulator()->inputs().can.connections.at(bus).port.get(); };

    enum class Answer { Cancel, OkWithoutRow, OkFirstRow };
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    Answer next = Answer::Cancel;
    // One answerer serves both kinds of dialog: port choices are answered as next says, and
    // message boxes are noted and closed. It works through references, so next can be changed
    // between the calls.
    vork::gui::wx::testing::DialogAnswerer answer("ports", [&](wxDialog* d) {
        vork::gui::wx::ModelGridAuto* grid = portGridOf(d);
        if (!grid) {
            auto* box = dynamic_cast<wxGenericMessageDialog*>(d);
            messages.push_back(box ? std::string(box->GetMessage().utf8_str()) : std::string(d->GetTitle().utf8_str()));
            d->EndModal(wxID_OK);
            return;
        }
        titles.push_back(std::string(d->GetTitle().utf8_str()));
        EXPECT_EQ(grid->model()->rowCount(), 1) << "CAN over UDP alone";
        if (next == Answer::OkFirstRow)
            grid->selectSource(vork::ModelSelection(grid->model()->index(0, 0)));
        else
            grid->clearSelection();
        d->EndModal(next == Answer::Cancel ? wxID_CANCEL : wxID_OK);
    });

    // Cancel and an OK without a selected row must both leave the bus unbound, and neither may
    // give a message.
    for (const Answer a : { Answer::Cancel, Answer::OkWithoutRow }) {
        next = a;
        f.page->selectCanPort(0);
        EXPECT_EQ(boundPort(0), nullptr);
    }
    EXPECT_EQ(titles, (std::vector<std::string> { "Select CAN Port", "Select CAN Port" }));
    EXPECT_EQ(messages, std::vector<std::string> {}) << "nothing bound, nothing said";

    next = Answer::OkFirstRow;
    f.page->selectCanPort(0);
    // A guarded pointer does not keep the port alive but turns null when the port is deleted. That
    // is how the release is seen below.
    vork::GuardedPtr<vork::CanPort> first(boundPort(0));
    ASSERT_TRUE(first);
    EXPECT_TRUE(dynamic_cast<vork::CanPortUDP*>(first.get()));
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(messages, std::vector<std::string> {});
    // next still asks for the first row, so the same list entry is chosen again and a new port
    // object is made for it.
    f.page->selectCanPort(0);
    ASSERT_TRUE(boundPort(0));
    EXPECT_NE(boundPort(0), first.get()) << "a second port replaces the first";
    EXPECT_FALSE(first) << "the first is released";

    // An unsupported bit rate gives one message, and the port is bound all the same.
    f.page->selectCanPort(1); // the second connection's code has no bit rate
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("CAN rate not supported, using 1Mbit/sec"), std::string::npos) << messages[0];
    EXPECT_TRUE(boundPort(1));
}

// With Home held the page's menu binds the chosen port to the bus its item names, and to no other.
TEST(SimulatorRun, TheMenuBindsAPortToTheBusItsItemNames)
{
    HostFolder host;
    RunFrame f;
    SetupItemPtr top = f.doc.setup().setupItem();
    alarmtest::edit(f.doc.setup(), [&] {
        // Both buses get a code with a known bit rate, so that the choice of a port brings up no
        // message.
        for (int bus : { 0, 1 })
            top->childItem(TID_CONNECTION, bus)->insertValueT<std::uint8_t>(VID_CONNECTION, 2);
    });
    f.page->startSimulator();
    ASSERT_TRUE(f.page->running());
    const auto boundPort = [&f](int bus) { return f.page->simulator()->inputs().can.connections.at(bus).port.get(); };
    std::vector<std::string> others;
    vork::gui::wx::testing::DialogAnswerer answer("ports", [&](wxDialog* d) {
        vork::gui::wx::ModelGridAuto* grid = portGridOf(d);
        if (!grid) {
            others.push_back(std::string(d->GetTitle().utf8_str()));
            d->EndModal(wxID_OK);
            return;
        }
        grid->selectSource(vork::ModelSelection(grid->model()->index(0, 0)));
        d->EndModal(wxID_OK);
    });
    const std::function<bool()> home = SimulatorTab::homeKeyDown();
    // Stands in for the held key. The key is asked for while the menu is filled, so the earlier
    // function can be put back before the items are used.
    SimulatorTab::homeKeyDown() = [] { return true; };
    vork::gui::wx::MenuPopup menu;
    f.page->fillContextMenu(menu, 0, nullptr);
    SimulatorTab::homeKeyDown() = home;
    // Finds the item by its label and runs its action directly, without opening the menu on the
    // screen. False means that no item has that label.
    const auto choose = [&menu](const char* label) {
        for (wxMenuItem* item : menu.GetMenuItems())
            if (auto* own = dynamic_cast<vork::gui::wx::MenuItem*>(item); own && item->GetItemLabelText() == label) {
                own->action();
                return true;
            }
        return false;
    };
    // The second bus goes first. The labels count from one and the buses from zero, so "Bind CAN2"
    // must fill bus 1 and leave bus 0 empty.
    ASSERT_TRUE(choose("Bind CAN2"));
    EXPECT_EQ(boundPort(0), nullptr);
    EXPECT_NE(boundPort(1), nullptr);
    const vork::CanPort* second = boundPort(1);
    ASSERT_TRUE(choose("Bind CAN1"));
    EXPECT_NE(boundPort(0), nullptr);
    // The same pointer as before shows that the second bus was not bound again.
    EXPECT_EQ(boundPort(1), second);
    // One port choice for each menu item, and no other dialog.
    EXPECT_EQ(answer.count(), 2);
    EXPECT_EQ(others, std::vector<std::string> {});
}

TEST(SimulatorRun, AHostThatEndsByItselfGivesStartBack)
{
    HostFolder host;
    // Must be in the environment before the host is started, as the plug-in gets it by
    // inheritance.
    EnvScope refuse("SIMTEST_REFUSE_INIT", "1");
    RunFrame f;
    vork::gui::wx::testing::DialogAnswerer answer("messages", [](wxDialog* d) { d->EndModal(wxID_OK); });
    f.page->startSimulator();
    // The start itself succeeds. The refusal comes from the other process later, so the page shows
    // a running simulator first and goes back to idle when the host has ended.
    ASSERT_NE(f.page->simulator(), nullptr);
    EXPECT_TRUE(f.buttonsShowRunning());
    EXPECT_TRUE(qor::testing::pumpUntil([&f] { return f.buttonsShowIdle(); }, 60000));
    EXPECT_NE(f.page->simulator(), nullptr) << "the ended run stays until the next start";
    // The object outlives its run, so running() and not a null check on simulator() tells whether
    // the host is at work.
    EXPECT_FALSE(f.page->running());
}

} // namespace
