// The CAN receive page: deferred refreshes, port modes, the address mask, cell editors across
// refreshes, the commands with their undo steps, the imports it opens and showing an item.
#include "trelliq/can/gui/can_receive_tab.h"

#include <gtest/gtest.h>

#include <set>

#include <wx/dialog.h>
#include <wx/filedlg.h>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/can_message_view.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_signals_model.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "vork/model/sort_proxy.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/m800_data_sets.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/help.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/ui_action.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using cangui_test::String;
using cangui_test::utf8;
using vork::gui::wx::testing::DialogAnswerer;

// The tab is a child of the host's frame and is deleted with it. Changes to the setup reach the
// tab's rows in a refresh, so most tests change the setup, call pass() and then look.
struct ReceiveFixture : ::testing::Test
{
    cangui_test::Host host;
    CanReceiveTab* tab = nullptr;

    void SetUp() override
    {
        tab = new CanReceiveTab(host.frame);
        host.frame->Layout();
        tab->setSetup(host.setup());
    }
    void TearDown() override
    {
        // The chooser is static and outlives the tab. Left in place, it would serve the next test
        // with references to locals of this one.
        CanReceiveTab::setFileChooser({});
        // Detaches the tab while the setup still exists, because the host is destroyed after
        // TearDown.
        tab->setSetup(nullptr);
    }
    vork::gui::wx::AbstractModelGrid* grid() { return tab->signalsGrid(); }
    // Does by hand what an idle update does in the running program. The queued node events have to
    // be delivered first, since the refresh works from what they have reported.
    void pass()
    {
        host.model().flushNodeEvents();
        tab->refresh();
    }
    // The mark is made in an undo scope of its own, so a test that counts steps has to read the
    // count after this call.
    void setObdii(int port)
    {
        SetupUndoScope scope(host.model(), String("obd"));
        host.port(port)->insertValueT<std::uint8_t>(VID_OBDII_PID, 1);
    }
    // Row and column are those of the model the grid shows, which may be sorted. They match the
    // rows of signalsModel() only while both have the same order.
    void select(int row, int column)
    {
        cangui::selectCell(*grid(), grid()->model()->index(row, column));
    }
};

TEST_F(ReceiveFixture, ValueChangesRefreshTextsAndKeepTheRows)
{
    CanSetupSignal a = host.signal(0, "Alpha", 0x100);
    host.signal(0, "Beta", 0x100, 8);
    host.signal(1, "Other port", 0x200);
    pass();
    ASSERT_EQ(tab->signalsModel().rowCount(), 2);
    select(0, 0);
    ASSERT_EQ(tab->layoutSignal().channel.get(), a.channel.get());
    EXPECT_EQ(tab->layoutSignals().size(), 2u);
    // A rebuild removes the old rows and tells of it, so a count that stays 0 shows that a value
    // change kept the rows, and with them the current cell.
    int removed = 0;
    vork::Connection counting = tab->signalsModel().rowsRemoved.connect(nullptr, [&] { ++removed; });
    a.setMultiplier(2.5);
    pass();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(tab->layoutSignal().channel.get(), a.channel.get());
    EXPECT_EQ(utf8(tab->signalsModel().text(tab->signalsModel().index(0, 7), vork::RoleDisplay)), "2.5");
    // a new signal is a change of the tree: the rows are rebuilt on the next pass
    host.signal(0, "Gamma", 0x300);
    // The change is noted at once, but the rows wait for the pass. The rebuild then gives one
    // removal notice, although no signal left the port.
    EXPECT_TRUE(tab->reloadPending());
    pass();
    EXPECT_EQ(tab->signalsModel().rowCount(), 3);
    EXPECT_EQ(removed, 1);
    counting.disconnect();
}

TEST_F(ReceiveFixture, AValueChangeTellsOfItsOwnRowOnly)
{
    struct Case
    {
        const char* name;
        int row;
        double multiplier;
        bool throughObdiiPort; // the rows' items are looked up again on the way back
    };
    const Case cases[] = { { "the first row", 0, 2.5, false }, { "the last row", 1, 3.5, false },
        { "back from an OBDII port", 0, 4.5, true } };
    // The signals are listed in the order of their rows, so a case's row number also picks the
    // signal to change.
    std::vector<CanSetupSignal> signals = { host.signal(0, "Alpha", 0x100), host.signal(0, "Beta", 0x100, 8) };
    host.signal(1, "Engine_RPM", 0x7E8);
    setObdii(1);
    pass();
    ASSERT_EQ(tab->signalsModel().rowCount(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throughObdiiPort) {
            // Port 1 is in OBD-II mode, so going there and back swaps the grid page and makes the
            // tab load the rows of port 0 again.
            tab->portPanel()->selectPort(1);
            ASSERT_EQ(tab->obdiiModel().rowCount(), 1);
            tab->portPanel()->selectPort(0);
            ASSERT_FALSE(tab->showsObdiiPage());
            // the reload repaints everything at the next change; the one after it is measured
            signals[1].setMultiplier(9.5);
            pass();
        }
        std::vector<std::set<int>> told; // the rows of each notice
        vork::Connection listening = tab->signalsModel().dataChanged.connect(
            nullptr, [&](const vork::ModelSelection& cells, const vork::Model*) {
                // The selection can name a row once per cell; the set folds those into one entry,
                // while the vector keeps one entry per notice. The size check below catches cells
                // told twice.
                const std::vector<int> rows = cells.rows();
                told.emplace_back(rows.begin(), rows.end());
                EXPECT_EQ(cells.size(), tab->signalsModel().columnCount()) << "each cell of the row once";
            });
        // The multiplier differs from case to case (2.5, 3.5, 4.5), so each assignment is a real
        // change. One notice with one row is expected, even when the other signal was changed just
        // before.
        signals[static_cast<std::size_t>(c.row)].setMultiplier(c.multiplier);
        pass();
        listening.disconnect();
        EXPECT_EQ(told, (std::vector<std::set<int>> { { c.row } }));
    }
}

TEST_F(ReceiveFixture, ARenameReordersRowsSortedByTheSignalColumn)
{
    CanSetupSignal bravo = host.signal(0, "Bravo", 0x100);
    host.signal(0, "Charlie", 0x101);
    pass();
    vork::ModelProxySort* proxy = tab->signalsEditor().sortProxy();
    ASSERT_NE(proxy, nullptr);
    proxy->setSort(0, vork::ModelSortMode::Descending);
    pass();
    // Reads the names through the grid's model, which is the sorted one; the rows of
    // signalsModel() would not show the effect of the sort.
    auto shownNames = [this] {
        std::vector<std::string> names;
        vork::Model* shown = grid()->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            names.push_back(utf8(shown->text(shown->index(row, 0), vork::RoleDisplay)));
        return names;
    };
    ASSERT_EQ(shownNames(), (std::vector<std::string> { "Charlie", "Bravo" }));
    // In descending order Zulu goes before Charlie, so the renamed signal has to move from row 1
    // to row 0.
    bravo.setName(String("Zulu"));
    pass();
    EXPECT_EQ(shownNames(), (std::vector<std::string> { "Zulu", "Charlie" })) << "sorted again after the change";
}

TEST_F(ReceiveFixture, TheIdColumnStandsRightAlignedBesideTheLeftAlignedOthers)
{
    host.signal(0, "Engine_Speed", 0x100);
    pass();
    const int right = 2;
    EXPECT_EQ(grid()->columnAlignment(1), right) << "the ids";
    // Makes sure the loop below really meets other columns; with the id column alone it would
    // check nothing and still pass.
    ASSERT_GT(grid()->model()->columnCount(), 4);
    for (int column = 0; column < grid()->model()->columnCount(); ++column) {
        if (column == 1)
            continue;
        SCOPED_TRACE(column);
        EXPECT_EQ(grid()->columnAlignment(column), 0);
    }
}

TEST_F(ReceiveFixture, AnObdiiPortShowsTheObdiiGrid)
{
    host.signal(1, "Engine_RPM", 0x7E8);
    setObdii(1);
    pass();
    // Choosing the port is enough to change the page, with no further pass. The data sets and the
    // address mask do not apply in this mode, so their controls are disabled.
    tab->portPanel()->selectPort(1);
    EXPECT_TRUE(tab->showsObdiiPage());
    EXPECT_EQ(utf8(tab->modeLabel()->GetLabel()), "OBDII Mode");
    EXPECT_EQ(tab->obdiiModel().rowCount(), 1);
    EXPECT_FALSE(tab->dataSetButton(1)->IsEnabled());
    EXPECT_FALSE(tab->maskEnabledBox()->IsEnabled());
    EXPECT_FALSE(tab->maskEdit()->IsEnabled());
    vork::gui::wx::testing::saveScreenshot(host.frame, "can_receive_obdii");
    tab->portPanel()->selectPort(0);
    EXPECT_FALSE(tab->showsObdiiPage());
    EXPECT_EQ(utf8(tab->modeLabel()->GetLabel()), "Normal Mode");
    EXPECT_TRUE(tab->maskEnabledBox()->IsEnabled());
}

// The mask's S/E button shows its letter whole: as wide and tall as the toolkit draws the button
// around it once shown, whichever letter it shows.
TEST_F(ReceiveFixture, TheMasksFormatButtonShowsItsLetterWhole)
{
    pass();
    vork::gui::wx::Button* mode = tab->maskEdit()->modeButton();
    ASSERT_NE(mode, nullptr);
    // Port 1 gives the extended format and port 0 the standard one, so the loop also covers the
    // change back from E to S.
    for (bool extended : { true, false }) {
        SCOPED_TRACE(extended ? "E" : "S");
        tab->portPanel()->selectPort(extended ? 1 : 0);
        pass();
        qor::testing::pumpFor(50);
        ASSERT_TRUE(mode->IsShownOnScreen());
        const wxSize shown = mode->GetSize();
        // wxWidgets caches a window's best size. Dropping the cached value makes GetBestSize
        // measure the button with the letter it shows now, not with an earlier one.
        mode->InvalidateBestSize();
        const wxSize needed = mode->GetBestSize();
        EXPECT_GE(shown.x, needed.x) << mode->GetLabel().utf8_string() << " is squeezed";
        EXPECT_GE(shown.y, needed.y) << mode->GetLabel().utf8_string() << " is squeezed";
        EXPECT_GE(shown.x, shown.y) << mode->GetLabel().utf8_string() << " is narrower than tall";
    }
    vork::gui::wx::testing::saveScreenshot(host.frame, "can_receive_mask_button");
}

TEST_F(ReceiveFixture, TheStoredAddressMaskIsShown)
{
    {
        SetupUndoScope scope(host.model(), String("mask"));
        host.port(0)->insertValueT<std::uint16_t>(VID_ADDRESS_MASK_16, 0xFFE0);
    }
    pass();
    // The 16-bit mask is stored shifted left by five: 0xFFE0 >> 5 is 0x7FF.
    EXPECT_EQ(tab->maskEdit()->canId(), 0x7FFu);
    EXPECT_TRUE(tab->maskEnabledBox()->GetValue());
    EXPECT_TRUE(tab->maskEdit()->IsEnabled());
    // A stored mask and an M800 data set exclude each other, so the data set buttons are disabled
    // while the mask is on.
    EXPECT_FALSE(tab->dataSetButton(1)->IsEnabled());
    tab->portPanel()->selectPort(1);
    // Nothing is stored on port 1, so this is the default offered while the box is unticked. Bit
    // 29 (0x20000000) marks an extended id, and the mask itself is 0x1FFFF800.
    EXPECT_EQ(tab->maskEdit()->canId(), 0x3FFFF800u);
    EXPECT_FALSE(tab->maskEnabledBox()->GetValue());
    {
        SetupUndoScope scope(host.model(), String("mask"));
        host.port(1)->insertValueT<std::uint32_t>(VID_ADDRESS_MASK_32, 0xFFFFFFF8u);
    }
    pass();
    // The 32-bit mask is stored shifted left by three: 0xFFFFFFF8 >> 3 is 0x1FFFFFFF, and the
    // extended mark makes it 0x3FFFFFFF.
    EXPECT_EQ(tab->maskEdit()->canId(), 0x3FFFFFFFu);
}

TEST_F(ReceiveFixture, WritingTheMaskKeepsOneWidth)
{
    tab->onAddressMaskEnabled(true);
    EXPECT_EQ(host.doc.lastUndo(), "Change CAN Address Mask on Port 1");
    const int steps = host.doc.steps();
    // A standard mask goes to the 16-bit value: 0x7FF << 5 is 0xFFE0. The write is one undo step.
    tab->writeAddressMask(0x7FF);
    EXPECT_EQ(host.doc.steps(), steps + 1);
    EXPECT_EQ(host.port(0)->getValueT<std::uint16_t>(VID_ADDRESS_MASK_16, 0), 0xFFE0);
    EXPECT_FALSE(host.port(0)->hasValue(VID_ADDRESS_MASK_32));
    // The mark in bit 29 sends this one to the 32-bit value, as 0x1FFFFFFF << 3. The 16-bit value
    // must go in the same write, since a port holds one width at a time.
    tab->writeAddressMask(0x20000000u | 0x1FFFFFFFu);
    EXPECT_EQ(host.port(0)->getValueT<std::uint32_t>(VID_ADDRESS_MASK_32, 0), 0xFFFFFFF8u);
    EXPECT_FALSE(host.port(0)->hasValue(VID_ADDRESS_MASK_16));
    // Unticking removes the mask whichever width it has, so neither value may be left.
    tab->onAddressMaskEnabled(false);
    EXPECT_FALSE(host.port(0)->hasValue(VID_ADDRESS_MASK_16));
    EXPECT_FALSE(host.port(0)->hasValue(VID_ADDRESS_MASK_32));
    // while unticked nothing is written
    tab->writeAddressMask(0x100);
    EXPECT_FALSE(host.port(0)->hasValue(VID_ADDRESS_MASK_16));
}

TEST_F(ReceiveFixture, WithNoPortChosenTheMaskChangesNothing)
{
    // Index -1 stands for no port. Both commands must return before they look one up, and neither
    // may add an undo step or write to port 0 or 1.
    tab->portPanel()->selectPort(-1);
    ASSERT_EQ(tab->portPanel()->portIndex(), -1);
    const int steps = host.doc.steps();
    for (bool ticked : { true, false }) {
        SCOPED_TRACE(ticked);
        tab->onAddressMaskEnabled(ticked);
        tab->writeAddressMask(0x100);
    }
    EXPECT_EQ(host.doc.steps(), steps);
    for (int port : { 0, 1 }) {
        EXPECT_FALSE(host.port(port)->hasValue(VID_ADDRESS_MASK_16));
        EXPECT_FALSE(host.port(port)->hasValue(VID_ADDRESS_MASK_32));
    }
}

TEST_F(ReceiveFixture, MaskOverAnM800DataSetAsksAndTakesTwoSteps)
{
    ASSERT_TRUE(tab->m800());
    tab->onM800DataSet(1);
    pass();
    // Counted after the data set is chosen, so the two steps expected further down belong to the
    // mask command.
    const int steps = host.doc.steps();
    {
        DialogAnswerer no("mask-over-m800-no", [](wxDialog* d) { d->EndModal(wxID_NO); });
        tab->onAddressMaskEnabled(true);
        EXPECT_EQ(no.count(), 1);
    }
    // After No the tick has to be taken back, or the box would show a mask that the setup does not
    // hold.
    EXPECT_FALSE(tab->maskEnabledBox()->GetValue());
    EXPECT_EQ(host.doc.steps(), steps);
    {
        DialogAnswerer yes("mask-over-m800-yes", [](wxDialog* d) { d->EndModal(wxID_YES); });
        tab->onAddressMaskEnabled(true);
    }
    // Switching the data set off and setting the mask are separate steps, in that order, so the
    // latest undo entry is the mask's.
    EXPECT_EQ(host.doc.steps(), steps + 2);
    EXPECT_EQ(host.doc.lastUndo(), "Change CAN Address Mask on Port 1");
    EXPECT_EQ(tab->m800()->dataSet(), 0);
    EXPECT_TRUE(tab->dataSetButton(0)->GetValue());
}

TEST_F(ReceiveFixture, M800DataSetsAreOneStepEach)
{
    ASSERT_TRUE(tab->m800());
    // The argument is the number of the data set: 0 for off, 1 or 3. The base id edit shows the
    // set's own default at once, 0x5F0 for set 1 and 0xE8 for set 3.
    tab->onM800DataSet(1);
    EXPECT_EQ(host.doc.lastUndo(), "Change to M800 Data Set 1 on Port 1");
    EXPECT_EQ(tab->baseIdEdit()->canId(), 0x5F0u);
    pass();
    int steps = host.doc.steps();
    tab->onM800DataSet(3);
    EXPECT_EQ(host.doc.steps(), steps + 1);
    EXPECT_EQ(host.doc.lastUndo(), "Change to M800 Data Set 3 on Port 1");
    EXPECT_EQ(tab->baseIdEdit()->canId(), 0xE8u);
    pass();
    // Buttons count by position, not by data set number: 0 is Off, 1 is Set 1 and 2 is Set 3.
    EXPECT_TRUE(tab->dataSetButton(2)->GetValue());
    EXPECT_TRUE(tab->baseIdEdit()->IsShown());
    steps = host.doc.steps();
    // Choosing the set that is already active must not add an empty undo step.
    tab->onM800DataSet(3);
    EXPECT_EQ(host.doc.steps(), steps);
    // 0x900 is beyond the 11 bits of a standard id and is cut to the largest one, 0x7FF. Both the
    // stored id and the edit take the cut value.
    tab->onM800CanId(0x900);
    EXPECT_EQ(host.doc.lastUndo(), "Change M800 CAN ID on Port 1");
    EXPECT_EQ(tab->m800()->baseId(), 0x7FFu);
    EXPECT_EQ(tab->baseIdEdit()->canId(), 0x7FFu);
    // The step's text names the set being removed, so it has to be read before the set is gone.
    tab->onM800DataSet(0);
    EXPECT_EQ(host.doc.lastUndo(), "Remove M800 Data Set 3 from Port 1");
    pass();
    EXPECT_FALSE(tab->baseIdEdit()->IsShown());
}

// Clearing a port deletes that port's signals only, the first port as any other.
TEST_F(ReceiveFixture, ClearingAPortDeletesItsOwnSignalsOnly)
{
    // First1 survives the first round and is still on port 1 in the second, where clearing must
    // take it together with Second1. The names differ per round so that each lookup below means
    // one signal.
    for (const int port : { 0, 1 }) {
        SCOPED_TRACE(port);
        host.signal(0, port == 0 ? "First0" : "Second0", 0x100);
        host.signal(1, port == 0 ? "First1" : "Second1", 0x200);
        pass();
        tab->portPanel()->selectPort(port);
        const int steps = host.doc.steps();
        tab->clearPort();
        EXPECT_EQ(host.doc.steps(), steps + 1);
        EXPECT_EQ(host.doc.lastUndo(), port == 0 ? "Delete Can Port 1" : "Delete Can Port 2");
        pass();
        EXPECT_EQ(tab->signalsModel().rowCount(), 0);
        const std::string other = port == 0 ? "First1" : "Second0";
        const std::string own = port == 0 ? "First0" : "Second1";
        EXPECT_TRUE(host.doc.setup().channelByName(String(other.c_str())));
        EXPECT_FALSE(host.doc.setup().channelByName(String(own.c_str())));
    }
    // without a setup there is nothing to clear, whichever port was chosen
    host.signal(1, "Kept", 0x300);
    pass();
    tab->portPanel()->selectPort(1);
    const int steps = host.doc.steps();
    // The port panel still has port 1 chosen here, so the command has to test for the setup and
    // not for the port alone.
    tab->setSetup(nullptr);
    tab->clearPort();
    EXPECT_EQ(host.doc.steps(), steps);
    EXPECT_TRUE(host.doc.setup().channelByName(String("Kept")));
    tab->setSetup(host.setup());
}

TEST_F(ReceiveFixture, ClearOnAnObdiiPortIsOneStep)
{
    host.signal(1, "Engine_RPM", 0x7E8);
    host.signal(1, "Vehicle_Speed", 0x7E8);
    host.signal(0, "Stays", 0x100);
    setObdii(1);
    pass();
    tab->portPanel()->selectPort(1);
    const int steps = host.doc.steps();
    // Two signals and the port's OBD-II mark go in a single step, which is why one undo below
    // brings the mark back.
    tab->clearPort();
    EXPECT_EQ(host.doc.steps(), steps + 1);
    EXPECT_EQ(host.doc.lastUndo(), "Delete Can Port 2");
    EXPECT_FALSE(host.port(1)->hasValue(VID_OBDII_PID));
    pass();
    EXPECT_FALSE(tab->showsObdiiPage());
    EXPECT_EQ(tab->signalsModel().rowCount(), 0);
    EXPECT_TRUE(host.doc.setup().channelByName(String("Stays")));
    host.doc.undo();
    EXPECT_TRUE(host.port(1)->hasValue(VID_OBDII_PID));
}

TEST_F(ReceiveFixture, AnOutsideChangeReopensTheEditorItsOwnEditKeepsIt)
{
    CanSetupSignal a = host.signal(0, "Alpha", 0x100);
    pass();
    // Column 7 is the multiplier, while the changes below are to the offset: a change elsewhere in
    // the signal also counts as an outside change.
    select(0, 7);
    a.setOffset(2);
    pass();
    EXPECT_EQ(grid()->editor(), nullptr) << "no editor was open: none opens";
    grid()->beginEdit(false);
    wxWindow* editor = grid()->editor();
    ASSERT_TRUE(editor);
    // Made straight on the signal and not through the open editor, so the tab must treat it as
    // coming from outside.
    a.setOffset(3);
    pass();
    ASSERT_TRUE(grid()->editor());
    EXPECT_NE(grid()->editor(), editor) << "an outside change closes the editor and opens it again";
    // the editor's own change leaves it open
    select(0, 2);
    // Column 2 holds the start bit, edited in a spin box.
    grid()->beginEdit(false);
    auto* spin = dynamic_cast<vork::gui::wx::SpinBox*>(grid()->editor());
    ASSERT_TRUE(spin);
    spin->setValue(9);
    // The spin box writes its value to the signal at once. The pass then meets that change and has
    // to recognise it as the editor's own, or the user would lose the editor after each step of
    // the value.
    EXPECT_EQ(a.startBit(), 9);
    pass();
    EXPECT_EQ(grid()->editor(), spin);
}

TEST_F(ReceiveFixture, InsertAndDeleteSignals)
{
    host.signal(0, "First", 0x100);
    pass();
    select(0, 0);
    // Inserting and deleting bring the rows up to date themselves, so no pass() is needed before
    // the rows are checked.
    tab->insertSignal();
    ASSERT_EQ(tab->signalsModel().rowCount(), 2);
    // currentBaseIndex gives the row in signalsModel(), whatever the sort, while currentGridIndex
    // gives the row as the grid shows it. The signal is looked up in the model, so the base row is
    // needed.
    const int current = cangui::currentBaseIndex(*grid()).row();
    EXPECT_GE(current, 0);
    EXPECT_EQ(tab->signalsModel().at(current).canId(), 0x100u) << "laid out like the current signal";
    EXPECT_EQ(host.doc.lastUndo(), "Create CAN signal");
    select(0, 0);
    tab->deleteSignals();
    EXPECT_EQ(host.doc.lastUndo(), "Delete CAN signals");
    EXPECT_EQ(tab->signalsModel().rowCount(), 1);
    // The new current cell is row 0 again, now holding the signal that is left.
    EXPECT_EQ(cangui::currentGridIndex(*grid()).row(), 0);
    select(0, 0);
    tab->deleteSignals();
    EXPECT_EQ(tab->signalsModel().rowCount(), 0);
    EXPECT_FALSE(cangui::currentGridIndex(*grid()).isValid());
}

// Deleting signals keeps the current cell's row and column where a row is left there, else none.
TEST_F(ReceiveFixture, DeletingKeepsTheCurrentCellWhereARowIsLeft)
{
    host.signal(0, "A", 0x100);
    host.signal(0, "B", 0x101);
    host.signal(0, "C", 0x102);
    pass();
    // With B in the middle deleted, C moves up from row 2 to row 1, so the current cell can keep
    // both its row and its column.
    select(1, 2);
    tab->deleteSignals();
    ASSERT_EQ(tab->signalsModel().rowCount(), 2);
    EXPECT_EQ(cangui::currentGridIndex(*grid()).row(), 1) << "the row after takes its place";
    EXPECT_EQ(cangui::currentGridIndex(*grid()).column(), 2);
    // C is now the last row. After its deletion row 1 does not exist, and the current cell is
    // dropped instead of moving up to row 0.
    select(1, 2);
    tab->deleteSignals();
    ASSERT_EQ(tab->signalsModel().rowCount(), 1);
    EXPECT_FALSE(cangui::currentGridIndex(*grid()).isValid()) << "the last row went: no current cell";
}

TEST_F(ReceiveFixture, TheLayoutFollowsTheCurrentSignalAndItsMultiplexValue)
{
    CanSetupSignal mux = host.signal(0, "Mux", 0x400, 0, 8);
    CanSetupSignal m1 = host.signal(0, "Page1", 0x400, 8, 8);
    CanSetupSignal m2 = host.signal(0, "Page2", 0x400, 8, 8);
    host.signal(0, "Elsewhere", 0x401, 0, 8);
    // another message's multiplexed signal: its value is not offered here
    host.signal(0, "OtherMux", 0x401, 8, 8).setMultiplexor(kMultiplexor, 0);
    host.signal(0, "OtherPage", 0x401, 16, 8).setMultiplexor(kMultiplexed, 5);
    mux.setMultiplexor(kMultiplexor, 0);
    m1.setMultiplexor(kMultiplexed, 1);
    m2.setMultiplexor(kMultiplexed, 2);
    pass();
    // The row is asked from the model, not written as a number, so the test does not depend on how
    // the rows are ordered.
    select(tab->signalsModel().indexOf(m2), 0);
    pass();
    EXPECT_EQ(tab->multiplexorSelector()->GetCount(), 2u);
    EXPECT_EQ(tab->signalsModel().multiplexIndexes(0x400), (std::vector<std::uint32_t> { 1, 2 }));
    EXPECT_EQ(tab->signalsModel().multiplexIndexes(0x401), (std::vector<std::uint32_t> { 5 }));
    EXPECT_EQ(utf8(tab->multiplexorSelector()->GetStringSelection()), "m=2");
    // The multiplexor is drawn together with the signals of one multiplex value. Page1 and Page2
    // share bits 8 to 15, so showing both would make them overlap.
    ASSERT_EQ(tab->layoutSignals().size(), 2u);
    EXPECT_EQ(tab->layoutSignals()[1].channel.get(), m2.channel.get());
    // Entry 0 is m=1. The layout changes at once with the selection, without a pass and without
    // moving the current row.
    tab->multiplexorSelector()->setSelection(0);
    ASSERT_EQ(tab->layoutSignals().size(), 2u);
    EXPECT_EQ(tab->layoutSignals()[1].channel.get(), m1.channel.get());
    // a click on the drawn signal makes its row current
    tab->messageView()->signalClicked.emit(0);
    // The emitted index counts within the drawn signals, where 0 is the multiplexor, and has to be
    // translated to a row of the model.
    EXPECT_EQ(cangui::currentBaseIndex(*grid()).row(), tab->signalsModel().indexOf(mux));
}

TEST_F(ReceiveFixture, ImportCanWhileItsDialogIsOpenBringsItForward)
{
    int chooserCalls = 0;
    // Stands in for the file dialog and checks the request. The counter shows whether the user
    // would have been asked for a file.
    CanReceiveTab::setFileChooser([&](const CanFileRequest& request) {
        ++chooserCalls;
        EXPECT_EQ(utf8(request.title), "Import CAN");
        EXPECT_EQ(utf8(request.wildcard), "Signal Database Files (*.dbc;*.qorcan)|*.dbc;*.qorcan");
        return String(cangui_test::dbcFile().c_str());
    });
    tab->importCan();
    EXPECT_EQ(chooserCalls, 1);
    ImportDbcDialog* dialog = tab->dbcDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShown());
    vork::gui::wx::testing::saveScreenshot(dialog, "import_dbc_dialog");
    // With the dialog still open the second call must not ask for a file again or create a second
    // dialog; the same pointer has to come back.
    tab->importCan();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(tab->dbcDialog(), dialog);
    // Closing leads to a deferred deletion. After the pump the tab must hold no dialog, so the
    // next import can start with a new file.
    dialog->Close();
    qor::testing::pumpFor(20);
    EXPECT_FALSE(tab->dbcDialog());
}

// Without a chooser the import asks the toolkit's file dialog: a confirmed file is imported, a
// cancelled dialog imports nothing.
TEST_F(ReceiveFixture, ImportCanThroughTheFileDialog)
{
    const std::string chosen = cangui_test::dbcFile();
    for (const bool confirmed : { false, true }) {
        SCOPED_TRACE(confirmed);
        std::vector<std::string> titles;
        DialogAnswerer answerer("import-can-file", [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            // Ending the unexpected dialog keeps importCan from waiting for ever; the failure is
            // recorded first.
            if (!files) {
                ADD_FAILURE() << "not the file dialog";
                shown->EndModal(wxID_CANCEL);
                return;
            }
            titles.push_back(files->GetMessage().utf8_string());
            if (confirmed) {
                // the native dialog takes the path a little later
                files->SetPath(wxString::FromUTF8(chosen));
                // Confirming before the path has arrived would return another file or none, so the
                // answerer waits up to 5000 ms for it.
                qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == chosen; }, 5000);
            }
            shown->EndModal(confirmed ? wxID_OK : wxID_CANCEL);
        });
        tab->importCan();
        EXPECT_EQ(titles, std::vector<std::string> { "Import CAN" });
        ImportDbcDialog* dialog = tab->dbcDialog();
        EXPECT_EQ(dialog != nullptr, confirmed);
        if (dialog) {
            // Closed here so that the dialog does not outlive the answerer and the loop's round.
            dialog->Close();
            qor::testing::pumpFor(20);
        }
    }
}

TEST_F(ReceiveFixture, AFileThatDoesNotLoadOpensNoDialog)
{
    DialogAnswerer error("dbc-error", [](wxDialog* d) { d->EndModal(wxID_OK); });
    // The file is empty, so loading reports one error. No import dialog may be left behind, hidden
    // or not.
    tab->importCanFile(String(cangui_test::writeScratch("broken.dbc", "").c_str()));
    EXPECT_EQ(error.count(), 1);
    qor::testing::pumpFor(20);
    EXPECT_FALSE(tab->dbcDialog());
}

TEST_F(ReceiveFixture, ADroppedScanLogOpensOnThePortItNamesOrPortZero)
{
    cangui_test::installObdiiDefinitions();
    // The log gives 500 for the second port and 0 for the first, so it opens on port index 1, and
    // the port panel follows.
    tab->importObdiiScanFile(String(cangui_test::scanLogFile("second.obdiilog", { 0, 500 }, 0x7E8).c_str()));
    ASSERT_TRUE(tab->obdiiDialog());
    EXPECT_EQ(tab->obdiiDialog()->port(), 1);
    EXPECT_EQ(tab->portPanel()->portIndex(), 1);
    EXPECT_EQ(utf8(String(tab->obdiiDialog()->GetTitle())), "Import OBDII on Port 2");
    // The value now stands in third place, which is no port of this setup, so the import falls
    // back to port 0. The dialog for port 1 was still open and has to give way to the new one.
    tab->importObdiiScanFile(String(cangui_test::scanLogFile("third.obdiilog", { 0, 0, 250 }, 0x7E8).c_str()));
    ASSERT_TRUE(tab->obdiiDialog());
    EXPECT_EQ(tab->obdiiDialog()->port(), 0);
    EXPECT_EQ(tab->portPanel()->portIndex(), 0);
    tab->obdiiDialog()->Destroy();
    qor::testing::pumpFor(20);
}

TEST_F(ReceiveFixture, ShowSetupItemSelectsThePortAndTheRow)
{
    host.signal(0, "Here", 0x100);
    CanSetupSignal there = host.signal(1, "There", 0x200);
    pass();
    // The signal is on the port that is not chosen, so the tab first has to change ports and load
    // the rows before it can find the row.
    EXPECT_TRUE(tab->showSetupItem(there.setupChannel->item().get()));
    EXPECT_EQ(tab->portPanel()->portIndex(), 1);
    EXPECT_EQ(cangui::currentBaseIndex(*grid()).row(), 0);
    // The setup's own root item is no receive signal; it is refused in the same way as a null
    // item.
    EXPECT_FALSE(tab->showSetupItem(host.setup()->setupItem().get()));
    EXPECT_FALSE(tab->showSetupItem(nullptr));
    tab->setSetup(nullptr);
    EXPECT_FALSE(tab->showSetupItem(there.setupChannel->item().get())) << "without a setup nothing is shown";
}

// In a grid sorted by name, showing a signal makes that signal's row current, wherever the sort
// puts it.
TEST_F(ReceiveFixture, ShowSetupItemFindsTheRowThroughTheSort)
{
    const CanSetupSignal signals[] = { host.signal(0, "Charlie", 0x100), host.signal(0, "Alpha", 0x101),
        host.signal(0, "Bravo", 0x102) };
    pass();
    vork::ModelProxySort* proxy = tab->signalsEditor().sortProxy();
    ASSERT_NE(proxy, nullptr);
    // Sorted by name the grid shows Alpha, Bravo, Charlie, while the signals were made as Charlie,
    // Alpha, Bravo. A row number used without passing through the proxy would select the wrong
    // signal.
    proxy->setSort(0, vork::ModelSortMode::Ascending);
    pass();
    for (const CanSetupSignal& s : signals) {
        SCOPED_TRACE(utf8(s.name()));
        EXPECT_TRUE(tab->showSetupItem(s.setupChannel->item().get()));
        // The base row is taken so that the name can be read from signalsModel(), independent of
        // the sort.
        const int current = cangui::currentBaseIndex(*grid()).row();
        ASSERT_GE(current, 0);
        EXPECT_EQ(utf8(tab->signalsModel().at(current).name()), utf8(s.name()));
    }
}

TEST_F(ReceiveFixture, ShowSetupItemSelectsTheFirstRowOfAnObdiiPort)
{
    host.signal(0, "Here", 0x100);
    host.signal(1, "Engine_RPM", 0x7E8);
    host.signal(1, "Vehicle_Speed", 0x7E8);
    setObdii(1);
    pass();
    tab->portPanel()->selectPort(1);
    ASSERT_EQ(tab->obdiiModel().rowCount(), 2);
    // The model decides which signal comes first, so the item is taken from row 0 instead of being
    // assumed from the order of creation.
    const CanSetupSignal first = tab->obdiiModel().at(0);
    ASSERT_TRUE(first.setupChannel);
    // Going back to port 0 makes showSetupItem change both the port and the page by itself.
    tab->portPanel()->selectPort(0);
    EXPECT_TRUE(tab->showSetupItem(first.setupChannel->item().get()));
    EXPECT_EQ(tab->portPanel()->portIndex(), 1);
    EXPECT_TRUE(tab->showsObdiiPage());
    EXPECT_EQ(cangui::currentBaseIndex(*tab->obdiiGrid()).row(), 0);
}

TEST_F(ReceiveFixture, RemoveDeletesEverySelectedRowInOneStep)
{
    host.signal(0, "One", 0x100);
    host.signal(0, "Two", 0x101);
    host.signal(0, "Three", 0x102);
    pass();
    vork::Model* shown = grid()->model();
    // Two corner cells span the selection: column 0 of rows 0 and 1. One selected cell is enough
    // for its row to be deleted.
    vork::ModelSelection rows(shown->index(0, 0), shown->index(1, 0));
    grid()->setSelection(rows);
    const int steps = host.doc.steps();
    tab->deleteSignals();
    EXPECT_EQ(host.doc.steps(), steps + 1);
    ASSERT_EQ(tab->signalsModel().rowCount(), 1);
    EXPECT_EQ(utf8(tab->signalsModel().at(0).name()), "Three");
}

TEST_F(ReceiveFixture, ShiftAndAnArrowKeyWidenTheSelection)
{
    host.signal(0, "One", 0x100);
    host.signal(0, "Two", 0x101);
    host.signal(0, "Three", 0x102);
    pass();
    select(0, 0);
    // The first row stays the anchor, so each key press adds the next row instead of moving the
    // selection.
    EXPECT_EQ(cangui_test::shiftDown(*grid()), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(cangui_test::shiftDown(*grid()), (std::vector<int> { 0, 1, 2 }));
}

// The scan import asks for a log on every port, the first one included; choosing none changes nothing.
TEST_F(ReceiveFixture, TheObdiiScanImportAsksForALogOnEachPort)
{
    std::vector<std::string> asked;
    CanReceiveTab::setFileChooser([&](const CanFileRequest& request) {
        asked.push_back(utf8(request.title) + " | " + utf8(request.wildcard));
        // An empty path is how a chooser says that nothing was chosen; the import has to stop
        // there without an undo step or a dialog.
        return String();
    });
    const int steps = host.doc.steps();
    for (const int port : { 0, 1 }) {
        SCOPED_TRACE(port);
        tab->portPanel()->selectPort(port);
        // Cleared for each port, so the comparison below also shows that the question came exactly
        // once.
        asked.clear();
        tab->importObdiiScan();
        EXPECT_EQ(asked, (std::vector<std::string> { "Import OBDII Scan | OBDII Log Files (*.obdiilog)|*.obdiilog" }));
    }
    EXPECT_EQ(host.doc.steps(), steps);
    EXPECT_FALSE(tab->obdiiDialog());
}

TEST_F(ReceiveFixture, TheObdiiDatabaseImportAndItsQuestions)
{
    cangui_test::installObdiiDefinitions();
    int chooserCalls = 0;
    CanReceiveTab::setFileChooser([&](const CanFileRequest& request) {
        ++chooserCalls;
        EXPECT_EQ(utf8(request.title), "Import OBDII DB");
        return ImportObdiiModel::definitionsPath();
    });
    tab->importObdiiDatabase();
    ASSERT_TRUE(tab->obdiiDialog());
    EXPECT_EQ(tab->obdiiDialog()->port(), 0);
    // The dialog is open for port 0 and port 0 is still chosen, so the chooser must not be called
    // again.
    tab->importObdiiDatabase();
    EXPECT_EQ(chooserCalls, 1) << "the open dialog of the same port comes forward";
    // For another port the open dialog does not serve: a file is asked for again and the dialog
    // now belongs to port 1.
    tab->portPanel()->selectPort(1);
    tab->importObdiiDatabase();
    EXPECT_EQ(chooserCalls, 2);
    ASSERT_TRUE(tab->obdiiDialog());
    EXPECT_EQ(tab->obdiiDialog()->port(), 1);
    tab->obdiiDialog()->Destroy();
    qor::testing::pumpFor(20);
    // a DBC import on a port in OBD-II mode asks first; No stops before the file dialog
    setObdii(1);
    pass();
    // This chooser still counts its calls. The count staying at 2 shows that the answer No ended
    // the import before a file was asked for.
    CanReceiveTab::setFileChooser([&](const CanFileRequest&) {
        ++chooserCalls;
        return String();
    });
    {
        DialogAnswerer no("dbc-over-obdii-no", [](wxDialog* d) { d->EndModal(wxID_NO); });
        tab->importCan();
        EXPECT_EQ(no.count(), 1);
    }
    EXPECT_EQ(chooserCalls, 2);
}

TEST_F(ReceiveFixture, TheUpdateUiPassAppliesTheChanges)
{
    host.signal(0, "Early", 0x100);
    // Delivering the events marks the tab as out of date but does not touch its rows.
    host.model().flushNodeEvents();
    EXPECT_EQ(tab->signalsModel().rowCount(), 0) << "nothing happens before the pass";
    // UpdateWindowUI sends the update event that wxWidgets also sends in idle time, so this goes
    // through the tab's own handler and not through pass().
    tab->UpdateWindowUI();
    EXPECT_EQ(tab->signalsModel().rowCount(), 1);
    // while the setup is inside a change bracket the pass waits
    host.model().beginInsert();
    host.signal(0, "Later", 0x101);
    tab->UpdateWindowUI();
    EXPECT_EQ(tab->signalsModel().rowCount(), 1);
    // Once the bracket is closed the next pass catches up, so the signal added meanwhile is not
    // lost.
    host.model().endInsert();
    host.model().flushNodeEvents();
    tab->UpdateWindowUI();
    EXPECT_EQ(tab->signalsModel().rowCount(), 2);
}

TEST(CanReceiveTab, EachDataSetButtonAndImportEntryTakesItsOwnHelp)
{
    const char* const buttonIds[] = { "CanReceiveTab/zururM800/optionOff", "CanReceiveTab/zururM800/optionSet1",
        "CanReceiveTab/zururM800/optionSet3" };
    const char* const labels[] = { "Off", "Set 1", "Set 3" };
    // the import menu's entries 1 and 2; entry 0 keeps its built-in help
    const char* const actionIds[] = { "CanReceiveTab/menuImportObdiiScan", "CanReceiveTab/menuImportObdiiDB" };
    // The help entries are shared by the whole program, so each entry's former tip is kept here
    // together with the entry and put back at the end.
    std::vector<std::pair<vork::gui::wx::HelpEntry*, vork::String>> saved;
    auto giveTip = [&saved](const char* id) {
        vork::gui::wx::HelpEntry& entry = vork::gui::wx::helpEntryFor(id);
        saved.emplace_back(&entry, entry.tip);
        entry.tip = String((std::string("tip of ") + id).c_str());
    };
    for (const char* id : buttonIds)
        giveTip(id);
    for (const char* id : actionIds)
        giveTip(id);
    {
        // The tips are set before the tab is built, because it takes them over while it makes its
        // buttons and menu entries. The block ends the host before the old tips return.
        cangui_test::Host host;
        auto* tab = new CanReceiveTab(host.frame);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(buttonIds[i]);
            EXPECT_EQ(utf8(String(tab->dataSetButton(i)->GetLabel())), labels[i]);
            EXPECT_EQ(utf8(String(tab->dataSetButton(i)->GetToolTipText())), std::string("tip of ") + buttonIds[i]);
        }
        // The array starts with the menu's entry 1, hence i + 1.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(actionIds[i]);
            EXPECT_EQ(utf8(tab->importAction(i + 1).menuHelp()), std::string("tip of ") + actionIds[i]);
            EXPECT_EQ(utf8(tab->importAction(i + 1).helpId()), actionIds[i]);
        }
        // rfind with position 0 returns 0 only when the text begins with the prefix, so this says
        // that entry 0 took none of the test's tips.
        EXPECT_NE(utf8(tab->importAction(0).menuHelp()).rfind("tip of ", 0), 0u);
    }
    for (const auto& [entry, tip] : saved)
        entry->tip = tip;
}

TEST(CanReceiveTab, OtherDisplayFamiliesHaveNoDataSets)
{
    cangui_test::Host host;
    std::shared_ptr<SetupModel> other = SetupModel::createNew(4);
    vork::CommandHistory history;
    // This setup is not the host's, so it gets a history of its own; the count of 0 further down
    // then speaks for this setup alone.
    other->setUndoHandler(&history);
    auto* tab = new CanReceiveTab(host.frame);
    tab->setSetup(other);
    EXPECT_FALSE(tab->m800());
    EXPECT_TRUE(tab->dataSetButton(1)->IsEnabled()) << "the controls follow the port mode";
    // Without M800 support the command must do nothing, even though its button is enabled.
    tab->onM800DataSet(1);
    EXPECT_EQ(history.commandCount(), 0);
    tab->setSetup(nullptr);
    // The history is declared after the setup and so is destroyed before it; the setup must not
    // keep a pointer to it.
    other->setUndoHandler(nullptr);
}

TEST(CanReceiveTab, WithoutASetupTheImportsAreOff)
{
    cangui_test::Host host;
    auto* tab = new CanReceiveTab(host.frame);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tab->importAction(i).isEnabled());
    EXPECT_EQ(utf8(tab->importAction(1).label()), "Import OBDII PID Scan...");
    // Given a good file, this still opens no dialog, since there is no setup to import into. The
    // two commands below have to return quietly for the same reason.
    tab->importCanFile(String(cangui_test::dbcFile().c_str()));
    EXPECT_FALSE(tab->dbcDialog());
    tab->clearPort();
    tab->insertSignal();
    // The import entries follow the setup at once in both directions, without a refresh in
    // between.
    tab->setSetup(host.setup());
    EXPECT_TRUE(tab->importAction(0).isEnabled());
    tab->setSetup(nullptr);
    EXPECT_FALSE(tab->importAction(2).isEnabled());
}

} // namespace
