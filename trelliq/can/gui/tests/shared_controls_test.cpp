// The controls the CAN pages share: the CAN id edit that follows the hexadecimal preference, the
// multiplex spin box and the port panel.
#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/can_multiplex_spin_box.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_request_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/can_signals_model.h"
#include "trelliq/can/gui/can_transmit_tab.h"
#include "trelliq/can/gui/internal/can_gui_support.h"
#include "trelliq/can/gui/internal/cell_editors.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "trelliq/settings/settings_event.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/thread/app.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"
#include "testing/toolkit_complaints.h"

namespace {

using cangui_test::String;
using cangui_test::utf8;
using vork::gui::wx::testing::DialogAnswerer;

/// A main window, which the preference setter needs, with the windows of a test in it.
struct MainWindow
{
    // The frame is a raw pointer because a wx top-level window is deleted through Destroy, which
    // the destructor below calls.
    AppMainFrame* frame = nullptr;
    explicit MainWindow(bool hex)
    {
        // The preference is stored before the frame is built, so the windows made afterwards start
        // in the mode asked for, whatever an earlier test left behind.
        UserSettings::instance().setValue("app/hex_can_ids", vork::Variant(hex));
        UserSettings::instance().saveAll();
        frame = new AppMainFrame();
        wxTheApp->SetTopWindow(frame);
        frame->Show();
    }
    ~MainWindow()
    {
        // Destroy on a top-level window only queues the deletion. Pumping events afterwards lets
        // the frame and its children go before the next test builds its own main window.
        frame->Destroy();
        qor::testing::pumpFor(50);
    }
};

// --- the CAN id edit

TEST(AppCanIdEdit, FollowsThePreferenceWithoutBeingMadeAgain)
{
    // Starting in decimal, 0x1A reads "26". The switch to hexadecimal must reach the field that
    // already exists, and its id must come through unchanged.
    MainWindow main(false);
    auto* edit = new AppCanIdEdit(main.frame, 0x1A);
    EXPECT_EQ(utf8(edit->edit()->getValue()), "26");
    AppMainFrame::setHexCanIds(true);
    EXPECT_EQ(utf8(edit->edit()->getValue()), "0x01A");
    EXPECT_EQ(edit->canId(), 0x1Au);
    // Looking the window up by its id and getting the same pointer shows that the edit was updated
    // in place, not replaced by a new one.
    EXPECT_EQ(dynamic_cast<AppCanIdEdit*>(main.frame->FindWindow(edit->GetId())), edit);
    // An 11-bit id is written with three hexadecimal digits. This one has bit 29 set, above the 29
    // bits of an extended CAN id; the field widens to eight digits and leaves the bit out, so
    // 0x20000100 reads 0x00000100, or 256 in decimal.
    edit->setCanId(0x20000100);
    EXPECT_EQ(utf8(edit->edit()->getValue()), "0x00000100");
    AppMainFrame::setHexCanIds(false);
    EXPECT_EQ(utf8(edit->edit()->getValue()), "256");
}

TEST(AppCanIdEdit, TheSamePreferenceAgainSendsNoEvent)
{
    // The preference starts as true, so the first setter call below changes nothing and must stay
    // silent, while the second is a real change and sends one event.
    MainWindow main(true);
    auto* edit = new AppCanIdEdit(main.frame, 0x64);
    int events = 0;
    edit->Bind(EVT_SETTINGS_CHANGED, [&](SettingsChangedEvent& e) {
        ++events;
        // Skip passes the event on, so this counter does not keep it from the other handlers that
        // wait for it.
        e.Skip();
    });
    AppMainFrame::setHexCanIds(true);
    EXPECT_EQ(events, 0);
    AppMainFrame::setHexCanIds(false);
    EXPECT_EQ(events, 1);
}

TEST(AppCanIdEdit, TickingOneTabsBoxTicksTheOthers)
{
    MainWindow main(true);
    cantest::CanDocument doc;
    // the CAN page in a window of the main window at a working size, as the configuration shows it
    auto* window = new wxFrame(main.frame, wxID_ANY, "Configure", wxDefaultPosition, wxSize(1300, 800));
    // The page and the edit are children of this window, which is itself a child of the main
    // frame, so destroying the main frame takes all of them along and the test needs no clean-up
    // of its own.
    auto* page = new CanTab(window);
    auto* edit = new AppCanIdEdit(window, 0x7FF);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    sizer->Add(edit, 0, wxEXPAND);
    window->SetSizer(sizer);
    window->Show();
    window->Layout();
    CanReceiveTab* receive = page->receivePage();
    CanRequestTab* request = page->requestPage();
    CanTransmitTab* transmit = page->transmitPage();
    // The pointers are used without further checks below, so a missing page has to stop the test
    // here.
    ASSERT_TRUE(receive && request && transmit);
    for (vork::gui::wx::CheckBox* box : { receive->hexBox(), request->hexBox(), transmit->hexBox() })
        EXPECT_TRUE(box->GetValue());
    // In wxWidgets SetValue changes a check box without sending a click event, so the signal is
    // emitted by hand to imitate the user. It has to reach the preference first and, through that,
    // the boxes on the other two tabs.
    request->hexBox()->SetValue(false);
    request->hexBox()->toggled.emit(false);
    EXPECT_FALSE(AppMainFrame::hexCanIds());
    for (vork::gui::wx::CheckBox* box : { receive->hexBox(), request->hexBox(), transmit->hexBox() })
        EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(utf8(edit->edit()->getValue()), "2047");
    // Format 2 is the decimal one. The grid's model must switch along with the boxes, as must the
    // separate edit, where 0x7FF now reads 2047.
    EXPECT_EQ(receive->signalsModel().traits().idFormat, 2);
    vork::gui::wx::testing::saveScreenshot(window, "can_tabs_in_main_window");
}

// --- the multiplex spin box

struct SpinFixture : ::testing::Test
{
    // The box is a child of the frame, so TearDown destroys just the frame.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "multiplex");
    CanMultiplexSpinBox* box = new CanMultiplexSpinBox(frame);
    std::vector<CanMultiplexor> emitted;
    void SetUp() override
    {
        // The handler writes to a member of the fixture. That holds because TearDown destroys the
        // frame, and the box with it, while the fixture still exists.
        box->multiplexorChanged.connect(nullptr, [this](const CanMultiplexor& m) { emitted.push_back(m); });
    }
    void TearDown() override
    {
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // Puts the text into the field and applies it by a direct call, so a case depends on neither
    // key events nor keyboard focus.
    void type(const char* text)
    {
        box->edit()->setValue(String(text));
        box->applyText();
    }
};

/// A box whose menu, instead of popping up, records where it would show and what it offers, then
/// picks one entry (none when pick is -1).
class MenuRecordingBox : public CanMultiplexSpinBox
{
public:
    using CanMultiplexSpinBox::CanMultiplexSpinBox;
    int pick = -1;
    wxPoint shownAt = wxDefaultPosition;
    std::vector<std::string> entries;

protected:
    // wxWindow::PopupMenu ends in this virtual function, so overriding it catches the menu before
    // a real one opens and waits for the user.
    bool DoPopupMenu(wxMenu* menu, int x, int y) override
    {
        shownAt = wxPoint(x, y);
        entries.clear();
        // GetItemLabelText strips mnemonics and accelerators, so the entries compare as plain
        // words.
        for (const wxMenuItem* item : menu->GetMenuItems())
            entries.push_back(item->GetItemLabelText().ToStdString());
        if (pick >= 0) {
            // The event carries the id of the item at the picked position and is processed by the
            // menu at once, so the box has already taken the choice when showMenu returns.
            wxCommandEvent chosen(wxEVT_MENU, menu->FindItemByPosition(static_cast<std::size_t>(pick))->GetId());
            chosen.SetEventObject(menu);
            menu->ProcessEvent(chosen);
        }
        return true;
    }
};

// The menu pops up under the box's left edge with every entry; a pick changes the box once, and
// a closed menu changes nothing.
TEST_F(SpinFixture, TheMenuShowsUnderTheBoxAndAPickTellsOnce)
{
    // This is a second box beside the fixture's own. Its signals go to the local list, since the
    // fixture's list hears the other box alone.
    auto* recording = new MenuRecordingBox(frame);
    recording->SetSize(0, 0, 120, 30);
    std::vector<CanMultiplexor> told;
    recording->multiplexorChanged.connect(nullptr, [&told](const CanMultiplexor& m) { told.push_back(m); });
    // Starting at m=3 makes the later pick of m=1 a real change.
    recording->setMultiplexor({ kMultiplexed, 3 });
    recording->showMenu();
    // The menu's top edge is expected on the last pixel row of the client area, hence the height
    // minus one.
    EXPECT_EQ(recording->shownAt, wxPoint(0, recording->GetClientSize().y - 1));
    // Off and Multiplexor take entries 0 and 1 and the indices follow, so entry n + 2 stands for
    // m=n and the last entry, 17, is m=15.
    ASSERT_EQ(recording->entries.size(), static_cast<std::size_t>(CanMultiplexSpinBox::kMenuEntries));
    EXPECT_EQ(recording->entries.front(), "Off");
    EXPECT_EQ(recording->entries[1], "Multiplexor");
    EXPECT_EQ(recording->entries.back(), "m=15");
    EXPECT_TRUE(told.empty()) << "closed without a pick";
    // Entry 3 is m=1, because the two entries before the indices are counted too.
    recording->pick = 3;
    recording->showMenu();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].mode, kMultiplexed);
    EXPECT_EQ(told[0].index, 1u);
    EXPECT_EQ(utf8(recording->edit()->getValue()), "1");
    recording->showMenu();
    EXPECT_EQ(told.size(), 1u) << "the same entry again changes nothing";
}

TEST_F(SpinFixture, TypedTexts)
{
    struct Case
    {
        const char* name;
        CanMultiplexor start;
        const char* text;
        std::int32_t mode;
        std::uint32_t index;
        bool emits;
    };
    // A plain number switches an unmultiplexed box to multiplexed mode, and 0x10 is read as 16.
    // Text that is no number keeps the old value and emits nothing, whereas 99999999999 is limited
    // to 4294967295, the largest 32-bit value. An emptied field means Off.
    const Case cases[] = {
        { "off in lower case", { kMultiplexed, 4 }, "off", kMultiplexNone, 0, true },
        { "multiplexor in upper case", {}, "MULTIPLEXOR", kMultiplexor, 0, true },
        { "an emptied field", { kMultiplexor, 0 }, "", kMultiplexNone, 0, true },
        { "an index", {}, "300", kMultiplexed, 300, true },
        { "a hexadecimal index", {}, "0x10", kMultiplexed, 16, true },
        { "not a number", { kMultiplexed, 7 }, "seven", kMultiplexed, 7, false },
        { "above the range", {}, "99999999999", kMultiplexed, 4294967295u, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->setMultiplexor(c.start);
        // The cases share one box and one list, so the signals of the case before, and whatever
        // setting the start value might send, are dropped before the text is typed.
        emitted.clear();
        type(c.text);
        EXPECT_EQ(box->multiplexor().mode, c.mode);
        EXPECT_EQ(box->multiplexor().index, c.index);
        ASSERT_EQ(emitted.size(), c.emits ? 1u : 0u);
    }
    // The field shows the bare index, without the "m=" that the menu entries carry.
    box->setMultiplexor({ kMultiplexed, 300 });
    EXPECT_EQ(utf8(box->edit()->getValue()), "300");
}

TEST_F(SpinFixture, SteppingDownFromIndexZeroStopsAtMultiplexor)
{
    // Going upwards the steps run Multiplexor, Off, 0, 1 and so on. Index 0 therefore steps down
    // to Off and then to Multiplexor, which is the lower end. Setting the value from code emits
    // nothing.
    box->setMultiplexor({ kMultiplexed, 0 });
    EXPECT_TRUE(emitted.empty());
    box->stepBy(-1);
    EXPECT_EQ(utf8(box->edit()->getValue()), "Off");
    box->stepBy(-1);
    EXPECT_EQ(utf8(box->edit()->getValue()), "Multiplexor");
    // A step at the lower end changes nothing, so the list still holds two signals afterwards.
    box->stepBy(-1);
    EXPECT_EQ(utf8(box->edit()->getValue()), "Multiplexor");
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted[0].mode, kMultiplexNone);
    EXPECT_EQ(emitted[1].mode, kMultiplexor);
    // Three steps up from Multiplexor pass Off and index 0 and end at index 1.
    box->stepBy(3);
    EXPECT_EQ(box->multiplexor().index, 1u);
}

TEST_F(SpinFixture, MenuEntries)
{
    EXPECT_EQ(utf8(CanMultiplexSpinBox::menuEntryText(0)), "Off");
    EXPECT_EQ(utf8(CanMultiplexSpinBox::menuEntryText(1)), "Multiplexor");
    EXPECT_EQ(utf8(CanMultiplexSpinBox::menuEntryText(5)), "m=3");
    EXPECT_EQ(utf8(CanMultiplexSpinBox::menuEntryText(17)), "m=15");
    box->setMultiplexor({ kMultiplexed, 3 });
    // Entry 5 is m=3, the value the box already has, so choosing it emits nothing.
    box->chooseMenuEntry(5);
    EXPECT_TRUE(emitted.empty());
    box->chooseMenuEntry(1);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].mode, kMultiplexor);
    box->chooseMenuEntry(0);
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted[1].mode, kMultiplexNone);
    // Coming from Off, index 0 is still a change: the mode differs although the index is 0 both
    // times.
    box->chooseMenuEntry(2);
    ASSERT_EQ(emitted.size(), 3u);
    EXPECT_EQ(emitted[2].mode, kMultiplexed);
    EXPECT_EQ(emitted[2].index, 0u) << "the first index entry is m=0";
}

// Laid out a grid row high, the box keeps each step arrow at least ten pixels high (the theme's
// button padding), centred on the box; where there is room the arrows fill the box as before. The
// toolkit lays it out without a complaint.
TEST_F(SpinFixture, TheStepArrowsKeepTheirLeastHeightInAGridRow)
{
    frame->SetClientSize(wxSize(300, 120));
    frame->Show();
    std::string complaints;
    // From here on the toolkit's complaints are gathered in the local string. The call with
    // nullptr further down ends this before the string goes out of scope.
    qor::testing::collectToolkitComplaints(&complaints);
    // The heights lie at, below and above the twenty pixels that two arrows of ten need. In a box
    // 18 high the arrows have to be taller than the box itself.
    const int heights[] = { 20, 18, 26, 40 };
    for (int height : heights) {
        SCOPED_TRACE(height);
        box->SetSize(wxRect(10, 10, 124, height));
        // Events are pumped so that the new size is laid out before it is measured.
        qor::testing::pumpFor(40);
        wxWindow* arrows = box->spinButton();
        const wxRect inside(box->GetClientSize());
        const wxRect at = arrows->GetRect();
        EXPECT_GE(at.height, std::max(20, inside.height));
        // One pixel of tolerance covers the halves lost in integer division when a height is odd.
        // Arrows 20 high in an area 18 high are centred at y = -1, since -1 + 10 equals 9.
        EXPECT_LE(std::abs(at.y + at.height / 2 - inside.height / 2), 1) << "centred";
        for (wxWindow* arrow : arrows->GetChildren())
            EXPECT_GE(arrow->GetSize().y, 10);
        if (height == 20)
            vork::gui::wx::testing::saveScreenshot(frame, "can_multiplex_box_a_row_high");
    }
    qor::testing::collectToolkitComplaints(nullptr);
    EXPECT_EQ(complaints, "");
}

// --- the port panel

TEST(CellEditors, TakeTheCellsAlignmentAndSelectTheirWholeText)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "cells");
    struct Case
    {
        int horizontal;
        long expected; // the alignment bits of the field's style
    };
    // Code 3 names no alignment of its own here and falls back to left, like 0.
    const Case cases[] = { { 0, 0 }, { 1, wxTE_CENTRE }, { 2, wxTE_RIGHT }, { 3, 0 } };
    // Left alignment has no style bit in wxWidgets, so a left-aligned field shows up as zero under
    // this mask.
    const long alignmentBits = wxTE_CENTRE | wxTE_RIGHT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        const vork::EditorAlignment alignment { c.horizontal, 1 };
        std::vector<std::pair<const char*, wxTextCtrl*>> fields = {
            { "text", cangui::textEditor(frame, String("abc"), alignment) },
            { "number", cangui::doubleEditor(frame, 2.5, alignment) },
            { "unsigned", cangui::uintEditor(frame, 0x1F, 0xFF, 2, 16, alignment) },
        };
        for (const auto& [name, field] : fields) {
            SCOPED_TRACE(name);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetWindowStyleFlag() & alignmentBits, c.expected);
            // Values of -1 make sure that the comparisons below fail if GetSelection leaves them
            // untouched.
            long from = -1, to = -1;
            field->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, field->GetLastPosition()) << "the whole text is selected";
            // An empty field would pass the two checks above with a selection from 0 to 0, so the
            // text must have some length.
            EXPECT_GT(to, 0);
            field->Destroy();
        }
        // a new id field is centred in a centred cell and left-aligned otherwise
        vork::GuardedPtr<AppCanIdEdit> kept;
        std::vector<wxWeakRef<wxWindow>> created;
        AppCanIdEdit* id = cangui::idCellEditor(kept, created, frame, 0x123, alignment, nullptr);
        ASSERT_NE(id, nullptr);
        // Unlike the fields above, a right-aligned cell, code 2, gives the id field no alignment
        // bit.
        EXPECT_EQ(id->edit()->GetWindowStyleFlag() & alignmentBits, c.horizontal == 1 ? wxTE_CENTRE : 0);
        EXPECT_EQ(kept.get(), id);
        id->Destroy();
    }
    frame->Destroy();
}

TEST(CanPortPanel, OnePortHidesTheChooserAndStillNamesThePort)
{
    cangui_test::Host host;
    std::shared_ptr<SetupModel> single = SetupModel::createNew(1);
    vork::CommandHistory history;
    // The setup keeps a handler that points at the local history. The history is destroyed before
    // the setup, so the handler is cleared again at the end of the test.
    single->setUndoHandler(&history);
    auto* panel = new CanPortPanel(host.frame);
    std::vector<int> ports;
    vork::Connection watching = panel->portChanged.connect(nullptr, [&](int p) { ports.push_back(p); });
    panel->setSetup(single);
    EXPECT_FALSE(panel->portSelector()->IsShown());
    EXPECT_FALSE(panel->portLabel()->IsShown());
    EXPECT_EQ(panel->portIndex(), 0);
    EXPECT_EQ(utf8(panel->portName()), "Port 1");
    // Loading a setup announces its first port, even though the chooser stays hidden.
    EXPECT_EQ(ports, (std::vector<int> { 0 }));
    panel->onBitRateSelected(1);
    // The row numbered by the command count holds the text of the latest command, so this reads
    // what was just recorded.
    EXPECT_EQ(utf8(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)),
        "Set baud rate to 500 kbit/s on Port 1");
    // Entries outside the list (none chosen, or past its end) write nothing.
    const int steps = history.commandCount();
    // The list has six entries, 0 to 5, so 6 is the first one past its end.
    for (int entry : { -1, 6, 1000 }) {
        SCOPED_TRACE(entry);
        panel->onBitRateSelected(entry);
        EXPECT_EQ(history.commandCount(), steps);
    }
    panel->onBitRateSelected(5);
    EXPECT_EQ(history.commandCount(), steps + 1);
    EXPECT_EQ(utf8(history.text(vork::ModelIndex(history.commandCount(), 0), vork::RoleDisplay)),
        "Set baud rate to 100 kbit/s on Port 1") << "the last entry is in the list";
    panel->setSetup(host.setup());
    EXPECT_TRUE(panel->portSelector()->IsShown());
    EXPECT_EQ(panel->portCount(), 2);
    // Changing the setup announces -1 before the new port. Both setups sit at index 0, and without
    // the -1 in between a listener could not tell that the port behind the index is another one.
    EXPECT_EQ(ports, (std::vector<int> { 0, -1, 0 }));
    // The connection ends first, so letting go of the setup is no longer recorded.
    watching.disconnect();
    panel->setSetup(nullptr);
    single->setUndoHandler(nullptr);
}

TEST(CanPortPanel, TerminationOnAnObdiiPortAsksFirst)
{
    cangui_test::Host host;
    auto* panel = new CanPortPanel(host.frame);
    panel->setSetup(host.setup());
    panel->selectPort(1);
    {
        SetupUndoScope scope(host.model(), String("obd"));
        // This value makes the second port an OBDII port, which is what brings up the question
        // about the resistor.
        host.port(1)->insertValueT<std::uint8_t>(VID_OBDII_PID, 1);
    }
    // The count is taken after the scope above has closed, so that write is not mistaken for a
    // step made by the panel.
    const int steps = host.doc.steps();
    {
        // The answerer has to exist before the toggle, because a modal dialog would otherwise wait
        // for a user. It also counts the dialogs it answered.
        DialogAnswerer no("termination-no", [](wxDialog* d) { d->EndModal(wxID_NO); });
        panel->terminationBox()->SetValue(true);
        panel->onTerminationToggled(true);
        EXPECT_EQ(no.count(), 1);
    }
    // After a No the box goes back to unticked and neither a value nor an undo step is written.
    EXPECT_FALSE(panel->terminationBox()->GetValue());
    EXPECT_EQ(host.doc.steps(), steps);
    {
        DialogAnswerer yes("termination-yes", [](wxDialog* d) { d->EndModal(wxID_YES); });
        panel->onTerminationToggled(true);
        EXPECT_EQ(yes.count(), 1);
    }
    // The fallback is 0, so reading 1 proves a stored value. The check after switching off uses
    // the fallback 1 for the same reason: a missing value would fail there.
    EXPECT_EQ(host.port(1)->getValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 0), 1);
    EXPECT_EQ(host.doc.lastUndo(), "Set termination resistor = true on Port 2");
    {
        DialogAnswerer never("termination-off", [](wxDialog* d) { d->EndModal(wxID_NO); });
        panel->onTerminationToggled(false);
        // Switching the resistor off asks nothing, so the answerer, though ready, must have met no
        // dialog.
        EXPECT_EQ(never.count(), 0);
    }
    EXPECT_EQ(host.port(1)->getValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 1), 0);
    panel->setSetup(nullptr);
}

TEST(CanPortPanel, WithNoPortChosenNothingIsWritten)
{
    cangui_test::Host host;
    auto* panel = new CanPortPanel(host.frame);
    panel->setSetup(host.setup());
    // With index -1 there is no port to write to, so both handlers have to return without a step
    // and without touching either port.
    panel->selectPort(-1);
    ASSERT_EQ(panel->portIndex(), -1);
    const int steps = host.doc.steps();
    panel->onTerminationToggled(true);
    panel->onBitRateSelected(1);
    EXPECT_EQ(host.doc.steps(), steps);
    EXPECT_EQ(host.port(0)->getValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 0), 0);
    EXPECT_EQ(host.port(1)->getValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 0), 0);
    panel->setSetup(nullptr);
}

TEST(CanPortPanel, FollowsStoredValuesAtTheNextPass)
{
    cangui_test::Host host;
    auto* panel = new CanPortPanel(host.frame);
    panel->setSetup(host.setup());
    const int steps = host.doc.steps();
    {
        // Both writes share one scope and count as a single undo step, made without going through
        // the panel.
        SetupUndoScope scope(host.model(), String("outside"));
        host.port(0)->insertValueT<std::uint8_t>(VID_CONNECTION, kRate125k);
        host.port(0)->insertValueT<std::uint8_t>(VID_CAN_LOAD_ENABLED, 1);
    }
    // The change merely marks the panel as out of date. The controls take the new values when the
    // user interface update runs.
    EXPECT_TRUE(panel->refreshPending());
    panel->UpdateWindowUI();
    EXPECT_FALSE(panel->refreshPending());
    EXPECT_EQ(utf8(panel->bitRateSelector()->GetStringSelection()), "125 kbit/s");
    EXPECT_TRUE(panel->terminationBox()->GetValue());
    // One step, the outside one, shows that refreshing the controls does not write their values
    // back into the setup.
    EXPECT_EQ(host.doc.steps(), steps + 1);
    // a code no entry carries leaves the selector where it was
    {
        SetupUndoScope scope(host.model(), String("outside"));
        host.port(0)->insertValueT<std::uint8_t>(VID_CONNECTION, 3);
    }
    panel->refreshIfPending();
    EXPECT_EQ(utf8(panel->bitRateSelector()->GetStringSelection()), "125 kbit/s");
    panel->setSetup(nullptr);
}

// The pages' picture buttons keep the best size taken when they were made, however long the page
// takes to be laid out: a twin measured at once, and one measured afresh once the toolkit's easing
// of the restyled button has ended, tell the two apart.
TEST(PictureButtons, KeepTheBestSizeTakenWhenTheyWereMade)
{
    cangui_test::Host host;
    // Sizes are measured once the window is really on screen.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return host.frame->IsShownOnScreen(); }));
    auto* panel = new wxPanel(host.frame);
    // Each call makes another button with the same icon and text, so differences in size come from
    // the moment of measuring.
    const auto make = [&] { return new vork::gui::wx::Button(panel, vork::gui::wx::App::findThemedIcon("cross.png"), String("Clear Qwil")); };
    vork::gui::wx::Button* kept = make();
    cangui::keepBestSizeNow(kept);
    const wxSize atOnce = make()->GetBestSize();
    vork::gui::wx::Button* probe = make();
    ASSERT_TRUE(qor::testing::pumpUntilSteady([&] {
        // wxWidgets caches the best size, so the cache is dropped on each pass. Otherwise the
        // width would look steady from the start and the wait would end too early.
        probe->InvalidateBestSize();
        return std::to_string(probe->GetBestSize().x);
    }));
    // The kept button must still match the twin measured at once, even though the toolkit has had
    // time to settle on another size.
    EXPECT_EQ(kept->GetBestSize().x, atOnce.x);
    EXPECT_EQ(kept->GetBestSize().y, atOnce.y);
}

} // namespace
