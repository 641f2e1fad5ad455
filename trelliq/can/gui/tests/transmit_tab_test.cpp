// The CAN transmit page and its models: the Tx box, the Length spin, the Rate and Type editors, the
// byte-position slot, inserting signals after the selected one, the GPSi preset and Clear Port.
#include "trelliq/can/gui/can_transmit_tab.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "trelliq/can/can_items.h"
#include "trelliq/can/gui/can_message_view.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_transmit_models.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/model_grid.h"
#include "vork/model/sort_proxy.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using cangui_test::String;
using cangui_test::utf8;
using vork::gui::wx::testing::DialogAnswerer;

// The values are the column numbers of the message model and go straight into index(row, column)
// as plain ints, so a column inserted there must be matched here.
enum MessageColumn { Tx = 0, Message = 1, Rate = 2, Id = 3, Length = 4 };
// The numbers jump from 2 to 5 because these tests open no editor in the signal columns between
// them; the gap is deliberate and must stay.
enum SignalColumn { SourceChannel = 0, Type = 1, Position = 2, Units = 5 };

// Passed as the host of editors made directly from a model. It counts the requests to end an edit
// without closing anything, so a test can tell a commit that ends the edit from one that leaves it
// open.
struct EndRecorder : vork::ModelEditorHost
{
    int ends = 0;
    void endEdit(vork::CloseEditorAction) override { ++ends; }
};

// Holds a transmit page inside a test frame with a setup attached. The tab is a child window of
// the frame, hence the plain pointer and no delete. Tests change the setup through handles such as
// CanTransmitMsg, call pass(), and then read the page's models and grids.
struct TransmitFixture : ::testing::Test
{
    cangui_test::Host host;
    CanTransmitTab* tab = nullptr;
    EndRecorder recorder;

    // The capability is a static setting, so it is put in place before the tab is constructed. The
    // setup comes last, when the tab has already been laid out.
    void SetUp() override
    {
        CanTransmitTab::setGpsiCapability(true);
        tab = new CanTransmitTab(host.frame);
        host.frame->Layout();
        tab->setSetup(host.setup());
    }
    // Detaches the setup while the host that owns it is still alive, since members are destroyed
    // after TearDown. The capability and the chooser are static and would carry over into the next
    // test; a chooser may also hold references to locals of the test that has just ended.
    void TearDown() override
    {
        tab->setSetup(nullptr);
        CanTransmitTab::setGpsiCapability(std::nullopt);
        CanTransmitTab::setChannelChooser({});
    }
    // Delivers the queued node events first and refreshes the tab afterwards, so the refresh works
    // on the changed setup. Call it after a change to the setup and before reading what the page
    // shows.
    void pass()
    {
        host.model().flushNodeEvents();
        tab->refresh();
    }
    // Creates a message and runs pass() before returning, so the message already has its row in
    // the tab's model when the caller gets the handle.
    CanTransmitMsg message()
    {
        CanTransmitMsg m = CanTransmitMsg::create(host.model(), CanTransmitMsg(), 0);
        pass();
        return m;
    }
    // Asks the model itself for an editor, bypassing the grid. The row is therefore a model row,
    // whatever the grid's sorting, and the end of the edit is reported to the recorder instead of
    // a grid. The result is null where the cell has no editor.
    template <class M> wxWindow* editor(M& model, int row, int column)
    {
        return model.createEditor(host.frame, &model, model.index(row, column), vork::EditorAlignment(), &recorder);
    }
    // Lists the names in model order, which stays the order of creation even when the grid is
    // sorted.
    std::vector<std::string> messageNames()
    {
        std::vector<std::string> out;
        for (const CanTransmitMsg& m : tab->messageModel().elements())
            out.push_back(utf8(m.name()));
        return out;
    }
};

TEST_F(TransmitFixture, TheMessageIdColumnStandsRightAlignedBesideTheLeftAlignedOthers)
{
    message();
    // Alignments are compared as the grid's plain numbers: 2 is right and 0 is left.
    const int right = 2;
    vork::gui::wx::AbstractModelGrid& grid = *tab->messageGrid();
    const int columns = grid.model()->columnCount();
    // With four columns or fewer the loop could end before or at the id column and prove too
    // little, so the test stops here.
    ASSERT_GT(columns, 4);
    for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid.columnAlignment(column), column == 3 ? right : 0);
    }
}

// An outside change redraws the messages: an open editor opens again, and none opens unasked.
TEST_F(TransmitFixture, AnOutsideChangeReopensAnOpenEditorAndOpensNoneUnasked)
{
    CanTransmitMsg m = message();
    vork::gui::wx::AbstractModelGrid& grid = *tab->messageGrid();
    // Selecting the cell gives beginEdit a place to open the editor later; by itself it must not
    // open one.
    cangui::selectCell(grid, grid.model()->index(0, Length));
    ASSERT_EQ(grid.editor(), nullptr);
    m.setLength(6);
    pass();
    EXPECT_EQ(grid.editor(), nullptr) << "no editor was open";
    grid.beginEdit(false);
    wxWindow* open = grid.editor();
    ASSERT_TRUE(open);
    // The value has to differ from the 6 written above, so that there is a real change to redraw
    // while the editor is open.
    m.setLength(5);
    pass();
    // Asks just that an editor is open after the redraw. It need not be the same window as before,
    // so the old pointer is not compared.
    EXPECT_NE(grid.editor(), nullptr) << "the open editor opens again";
    // Closes the editor without committing, so no edit is left running when the fixture detaches
    // the setup.
    grid.endEdit(vork::CloseEditorAction::Cancel);
}

// Every message column but the Tx box has an editor; the box, a column past the last and a row
// past the last have none, and asking for one is harmless.
TEST_F(TransmitFixture, EachMessageColumnButTheTxBoxHasAnEditor)
{
    message();
    CanTransmitModel& model = tab->messageModel();
    // Pins the count that the table relies on: with five columns, 5 is the first column past the
    // last, and with one message, 1 is the first row past the last.
    ASSERT_EQ(model.columnCount(), 5);
    const struct
    {
        int row;
        int column;
        bool editor;
    } cases[] = {
        { 0, Tx, false },
        { 0, Message, true },
        { 0, Rate, true },
        { 0, Id, true },
        { 0, Length, true },
        { 0, 5, false },
        { 0, 40, false },
        { 0, -1, false },
        { 1, Message, false },
    };
    // The index is built by hand instead of through model.index(), so that the out-of-range rows
    // and columns reach createEditor exactly as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        wxWindow* made = nullptr;
        // The assignment sits inside the macro so the result can be used below. If the call
        // throws, made stays null and the loop can still go on to the next case.
        EXPECT_NO_THROW(made = model.createEditor(host.frame, &model, vork::ModelIndex(c.row, c.column),
                            vork::EditorAlignment(), &recorder));
        EXPECT_EQ(made != nullptr, c.editor);
        if (made)
            made->Destroy();
    }
}

// The message id editor is hidden when its edit ends and serves the next row; any other editor
// is destroyed.
TEST_F(TransmitFixture, TheIdEditorIsKeptForTheNextMessageAndTheOthersAreDestroyed)
{
    message();
    // A second message is needed to show the id editor moving from row 0 to row 1.
    message();
    CanTransmitModel& model = tab->messageModel();
    ASSERT_EQ(model.rowCount(), 2);
    wxWindow* first = editor(model, 0, Id);
    ASSERT_TRUE(first);
    // Ending the edit hides the id editor but keeps the window, so the pointer stays valid and can
    // be compared with the editor handed out for the next row.
    model.destroyEditor(first, &model, model.index(0, Id), vork::EditorAlignment(), &recorder);
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(editor(model, 1, Id), first);
    EXPECT_TRUE(first->IsShown());
    for (const int column : { Rate, Length }) {
        SCOPED_TRACE(column);
        // The weak reference turns null when the window is destroyed, which lets the test see the
        // destruction without touching a dead pointer.
        wxWeakRef<wxWindow> other(editor(model, 0, column));
        ASSERT_TRUE(other);
        ASSERT_NE(other.get(), first);
        model.destroyEditor(other.get(), &model, model.index(0, column), vork::EditorAlignment(), &recorder);
        // Runs the event loop briefly, so that a destruction put off until pending events are
        // handled has taken place before the check.
        qor::testing::pumpFor(10);
        EXPECT_FALSE(other);
    }
}

TEST_F(TransmitFixture, TheTxBoxIsOneStepPerToggle)
{
    CanTransmitMsg m = message();
    CanTransmitModel& model = tab->messageModel();
    // A message whose enabled state was never stored must read as enabled, so the box shows 1
    // before anything is written.
    EXPECT_EQ(model.data(model.index(0, Tx), vork::RoleCheckState).toInt64(), 1) << "never written shows ticked";
    // Masks out the checkable flag alone; other flags on the cell do not matter here.
    EXPECT_EQ(model.flags(model.index(0, Tx)) & vork::ItemCheckable, vork::ItemCheckable);
    // Taken after the message was created, so the differences below count the toggles and nothing
    // else.
    const int steps = host.doc.steps();
    // Unticking is one undo step with its own label, and ticking again is a second step under the
    // opposite label, so the count goes from steps to steps + 1 to steps + 2.
    EXPECT_TRUE(model.setData(model.index(0, Tx), vork::RoleCheckState, vork::Variant(false)));
    EXPECT_EQ(host.doc.steps(), steps + 1);
    EXPECT_EQ(host.doc.lastUndo(), "Disable CAN Transmit message");
    EXPECT_FALSE(m.isEnabled());
    EXPECT_TRUE(model.setData(model.index(0, Tx), vork::RoleCheckState, vork::Variant(true)));
    EXPECT_EQ(host.doc.steps(), steps + 2);
    EXPECT_EQ(host.doc.lastUndo(), "Enable CAN Transmit message");
}

TEST_F(TransmitFixture, SpinningTheLengthWritesEachValue)
{
    CanTransmitMsg m = message();
    // A new message has length 8, which is also the top of the spin's range, so the steps below go
    // downwards.
    auto* spin = dynamic_cast<vork::gui::wx::SpinBox*>(editor(tab->messageModel(), 0, Length));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->value(), 8);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 8);
    const int steps = host.doc.steps();
    std::vector<int> lengths;
    for (int i = 0; i < 3; ++i) {
        // Stepping writes to the message at once, without waiting for the edit to end: 8 becomes
        // 7, 6 and 5, and each value is an undo step of its own.
        spin->stepBy(-1);
        lengths.push_back(m.length());
    }
    EXPECT_EQ(lengths, (std::vector<int> { 7, 6, 5 }));
    EXPECT_EQ(host.doc.steps(), steps + 3);
    // Stepping must leave the editor open, or the user could not click the arrows twice. Entering
    // a value is what ends the edit, and it does so once.
    EXPECT_EQ(recorder.ends, 0);
    spin->valueEntered.emit(5);
    EXPECT_EQ(recorder.ends, 1);
}

TEST_F(TransmitFixture, TheRateEditorOffersTheUsualRates)
{
    CanTransmitMsg m = message();
    // Rate 10 shows as 2s, which is not among the seven entries of the editor. It stands for a
    // stored value that the list cannot represent.
    m.setRate(10);
    pass();
    CanTransmitModel& model = tab->messageModel();
    EXPECT_EQ(utf8(model.text(model.index(0, Rate), vork::RoleDisplay)), "2s");
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<std::uint8_t>*>(editor(model, 0, Rate));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->GetCount(), 7u);
    EXPECT_EQ(utf8(String(box->GetString(0))), "100Hz");
    EXPECT_EQ(utf8(String(box->GetString(6))), "1Hz");
    // With no matching entry the box selects nothing, shown by -1, instead of falling back to the
    // first entry.
    EXPECT_EQ(box->GetSelection(), -1);
    // Merely opening the editor must not overwrite a rate that it does not offer; the cell still
    // reads 2s.
    EXPECT_EQ(utf8(model.text(model.index(0, Rate), vork::RoleDisplay)), "2s");
    // Acts as the user picking the third entry. The choice is written straight away: the stored
    // rate becomes 5 and the cell reads 20Hz.
    box->notifySelection(2);
    EXPECT_EQ(m.rate(), 5);
    EXPECT_EQ(utf8(model.text(model.index(0, Rate), vork::RoleDisplay)), "20Hz");
}

TEST_F(TransmitFixture, TheTypeEditorOrder)
{
    CanTransmitMsg m = message();
    m.addSignal(-1);
    pass();
    // The signal model holds the signals of the current message, so a message has to be selected
    // before reloadSignals() can fill it.
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    ASSERT_EQ(tab->signalModel().rowCount(), 1);
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<std::uint16_t>*>(editor(tab->signalModel(), 0, Type));
    ASSERT_TRUE(box);
    // Checked before the entries are read, because the last one is addressed as 33.
    ASSERT_EQ(box->GetCount(), 34u);
    EXPECT_EQ(utf8(String(box->GetString(0))), "Boolean (8 bit)");
    EXPECT_EQ(utf8(String(box->GetString(33))), "Setup Version (64 bit)");
}

TEST_F(TransmitFixture, ThePositionSlot)
{
    CanTransmitMsg m = message();
    m.addSignal(-1);
    pass();
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    CanTransmitSignalsModel& model = tab->signalModel();
    // Records the model's committing flag at the moment a node event arrives. That is the one time
    // the flag can be seen from outside, since it is put back by the time the emit returns.
    struct Watch : SetupNodeListener
    {
        CanTransmitSignalsModel* model;
        std::vector<bool> seen;
        void onNodeEvent(const SetupNodeEvent&) override { seen.push_back(model->traits().committing); }
    } watch;
    watch.model = &model;
    // Runs once with the flag clear and once with it already set. A commit has to restore the
    // earlier value; simply clearing the flag at the end would pass the first round and fail the
    // second.
    for (const bool earlier : { false, true }) {
        SCOPED_TRACE(earlier ? "flag set before" : "flag clear before");
        model.traits().committing = earlier;
        recorder.ends = 0;
        auto* edit = dynamic_cast<vork::gui::wx::UIntEdit*>(editor(model, 0, Position));
        ASSERT_TRUE(edit);
        // The listener is attached just around the emit, so it sees the events of this write and
        // not those of making the editor.
        host.setup()->rootItem()->addListener(&watch);
        // The two rounds write different positions, 3 and then 4, so the second round is a real
        // change too and produces events to watch.
        edit->valueChanged.emit(earlier ? 4ull : 3ull);
        host.setup()->rootItem()->removeListener(&watch);
        EXPECT_EQ(model.at(0).bytePosition(), earlier ? 4 : 3);
        EXPECT_EQ(host.doc.lastUndo(), earlier ? "Set CAN transmit signal byte position to 4"
                                               : "Set CAN transmit signal byte position to 3");
        // Without at least one event the loop below would check nothing and still pass.
        ASSERT_FALSE(watch.seen.empty());
        for (bool b : watch.seen)
            EXPECT_TRUE(b);
        // The watcher serves both rounds, so its record is emptied before the next one.
        watch.seen.clear();
        EXPECT_EQ(model.traits().committing, earlier);
        EXPECT_EQ(recorder.ends, 1);
    }
    // Whether a commit also closes the editor is an option of the model's traits. It is switched
    // off for one commit and put back at the end.
    model.traits().closeAfterCommit = false;
    recorder.ends = 0;
    auto* edit = dynamic_cast<vork::gui::wx::UIntEdit*>(editor(model, 0, Position));
    edit->valueChanged.emit(2ull);
    EXPECT_EQ(recorder.ends, 0) << "with the option off the editor stays open";
    model.traits().closeAfterCommit = true;
}

TEST_F(TransmitFixture, TheUnitsEditorOffersTheSourceChannelsUnits)
{
    CanTransmitMsg m = message();
    m.addSignal(-1);
    pass();
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    CanTransmitSignalsModel& model = tab->signalModel();
    ASSERT_EQ(model.rowCount(), 1);

    // without a source channel there is nothing to offer: any text clears the units
    auto* selector = dynamic_cast<UnitSelector*>(editor(model, 0, Units));
    ASSERT_TRUE(selector);
    // With no source channel the selector has neither a catalogue nor rows, yet an editor is still
    // made for the cell.
    EXPECT_EQ(selector->catalogue(), nullptr);
    EXPECT_EQ(selector->unitsModel().rowCount(), 0);
    selector->Destroy();

    CanSetupSignal source = host.signal(0, "Boost", 0x100);
    {
        // The signal is a handle on the item in the setup, so setting the source through this
        // local copy changes the signal that the model shows.
        CanTransmitSignal s = model.at(0);
        s.setSourceChannel(source.channel);
    }
    pass();
    recorder.ends = 0;
    // A new selector is made because what it offers depends on the source channel, which has
    // changed since the first one was opened.
    selector = dynamic_cast<UnitSelector*>(editor(model, 0, Units));
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->catalogue(), host.setup()->unitQuantityModel().get());
    EXPECT_GT(selector->unitsModel().rowCount(), 0);
    const int before = host.doc.steps();
    // Known text is written as a single undo step and ends the edit once.
    selector->commitText(String(L"pressure:kPa"));
    EXPECT_EQ(utf8(model.at(0).units().text()), "pressure:kPa");
    EXPECT_EQ(host.doc.steps(), before + 1);
    EXPECT_EQ(recorder.ends, 1) << "a chosen unit commits and closes the editor";
    selector->Destroy();

    selector = dynamic_cast<UnitSelector*>(editor(model, 0, Units));
    ASSERT_TRUE(selector);
    // Once there is a catalogue, text it does not know is refused: the units stay at pressure:kPa,
    // no undo step is added and the edit is not ended, so both counts keep their earlier values.
    selector->commitText(String(L"no such unit"));
    EXPECT_EQ(utf8(model.at(0).units().text()), "pressure:kPa");
    EXPECT_EQ(host.doc.steps(), before + 1);
    EXPECT_EQ(recorder.ends, 1);
    selector->Destroy();
}

TEST_F(TransmitFixture, InsertingAfterTheSelectedSignal)
{
    CanTransmitMsg m = message();
    m.addSignal(-1);
    m.addSignal(0);
    m.addSignal(1);
    pass();
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    ASSERT_EQ(tab->signalModel().rowCount(), 3);
    UnifiedChannel* source = host.doc.setup().channelModel().addChannelNamed(4, String("Oil Pressure"));
    ASSERT_TRUE(source);
    // The chooser takes the place of the channel dialog, so addSignal() gets its channel at once
    // and no modal window opens. TearDown takes the chooser away again.
    CanTransmitTab::setChannelChooser([&](ChannelFilterModel*) { return vork::GuardedPtr<Channel>(source); });
    // Kept to prove identity: after the insertion the same item must still be in row 1, with the
    // new signal behind it and not in its place.
    const SetupItemPtr second = tab->signalModel().at(1).item;
    cangui::selectCell(*tab->signalGrid(), tab->signalGrid()->model()->index(1, 0));
    tab->addSignal();
    EXPECT_EQ(host.doc.lastUndo(), "Add CAN transmit signal on Port 1");
    ASSERT_EQ(tab->signalModel().rowCount(), 4);
    EXPECT_EQ(tab->signalModel().at(1).item.get(), second.get());
    // The new signal becomes the current row. With row 1 selected it lands in row 2, and the
    // former row 2 moves down to 3. The row is read as a model row, not a grid row.
    EXPECT_EQ(cangui::currentBaseIndex(*tab->signalGrid()).row(), 2);
    EXPECT_EQ(tab->signalModel().at(2).sourceChannel().get(), static_cast<Channel*>(source));
    // no row selected: appended and selected
    tab->signalGrid()->clearSelection();
    // With the selection cleared, the new signal goes behind the existing rows 0 to 3 and becomes
    // row 4.
    tab->addSignal();
    EXPECT_EQ(cangui::currentBaseIndex(*tab->signalGrid()).row(), 4);
    // the layout frame follows the message
    ASSERT_TRUE(tab->layoutFrame());
    // Three signals at the start and two added make five; the frame must have been rebuilt by
    // addSignal() itself, as nothing here asks for it.
    EXPECT_EQ(tab->layoutFrame()->signals.size(), 5u);
    vork::gui::wx::testing::saveScreenshot(host.frame, "can_transmit_tab");
}

// Without a chooser of its own, Add asks in the channel dialog: OK adds a signal of the chosen
// channel, Cancel adds none even with a channel chosen.
TEST_F(TransmitFixture, AddAsksInTheChannelDialogAndOnlyOkAddsASignal)
{
    message();
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    ASSERT_EQ(tab->signalModel().rowCount(), 0);
    // Cancel comes first so that the signal list is still empty when its result is checked; OK
    // then brings the count to one.
    for (int answer : { wxID_CANCEL, wxID_OK }) {
        SCOPED_TRACE(answer == wxID_OK ? "OK" : "Cancel");
        vork::GuardedPtr<Channel> offered;
        // The handler runs while addSignal() is waiting in the modal dialog, so it has to be
        // installed before the call and has to end the dialog itself.
        DialogAnswerer answerer("transmit-add-signal", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<ChannelSelectionDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            ASSERT_GT(dialog->grid()->model()->rowCount(), 0);
            // A row is selected for both answers. That makes the Cancel round meaningful: a
            // channel was on offer and still must not be used.
            dialog->grid()->setSelection(vork::ModelSelection(dialog->grid()->model()->index(0, 0)));
            offered = dialog->chosenChannel();
            d->EndModal(answer);
        });
        tab->addSignal();
        // One call opens one dialog, neither none nor a second one after Cancel.
        EXPECT_EQ(answerer.count(), 1);
        ASSERT_TRUE(offered);
        if (answer == wxID_OK) {
            ASSERT_EQ(tab->signalModel().rowCount(), 1);
            EXPECT_EQ(tab->signalModel().at(0).sourceChannel().get(), offered.get());
        } else {
            EXPECT_EQ(tab->signalModel().rowCount(), 0);
        }
    }
}

// Choosing a message in its grid shows its signals and its layout; another cell of the same message
// keeps what is shown.
TEST_F(TransmitFixture, ChoosingAMessageShowsItsSignalsAndItsLayout)
{
    // The messages have two signals and one, so the row count alone tells which of them is shown.
    CanTransmitMsg first = message();
    first.addSignal(-1);
    first.addSignal(0);
    CanTransmitMsg second = message();
    second.addSignal(-1);
    pass();
    vork::gui::wx::AbstractModelGrid& grid = *tab->messageGrid();
    const struct
    {
        const char* name;
        int row;
        int column;
        int signals;
    } cases[] = { { "the first", 0, Message, 2 }, { "the second", 1, Message, 1 }, { "the second's other cell", 1, Id, 1 },
        { "the first again", 0, Rate, 2 } };
    // Remembers the frame of the previous case. It is compared by address, because a frame rebuilt
    // with equal contents would look the same by value.
    const CanLayoutFrame* shown = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No reloadSignals() follows here: the selection alone must bring the signals and the
        // layout up to date.
        cangui::selectCell(grid, grid.model()->index(c.row, c.column));
        EXPECT_EQ(tab->signalModel().rowCount(), c.signals);
        ASSERT_TRUE(tab->layoutFrame());
        EXPECT_EQ(tab->layoutFrame()->signals.size(), static_cast<std::size_t>(c.signals));
        if (std::string(c.name) == "the second's other cell")
            EXPECT_EQ(tab->layoutFrame(), shown) << "the same message's frame was made again";
        shown = tab->layoutFrame();
    }
}

TEST_F(TransmitFixture, TheLayoutFramePlacesEachSignalAtItsByteInItsOrder)
{
    CanTransmitMsg m = message();
    m.addSignal(-1);
    m.addSignal(0);
    m.addSignal(1);
    struct Case
    {
        std::uint16_t type;
        std::uint16_t byte;
        std::uint16_t startBit; ///< the first bit the view marks: bit 7 of the byte for big endian
        std::uint16_t bits;
        bool bigEndian;
    };
    // The start bits follow from the byte. Little endian starts at the byte's lowest bit, so byte
    // 1 gives 1 * 8 = 8. Big endian starts at its bit 7, so byte 4 gives 4 * 8 + 7 = 39 and byte 7
    // gives 7 * 8 + 7 = 63.
    const Case cases[] = {
        { 7, 1, 8, 16, false }, // unsigned 16 bit, little endian
        { 6, 4, 39, 16, true }, // unsigned 16 bit, big endian
        { 12, 7, 63, 8, true }, // 8 bit
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CanTransmitSignal signal = m.signalAt(static_cast<int>(i));
        signal.setType(cases[i].type);
        signal.setBytePosition(cases[i].byte);
    }
    pass();
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    // The frame is rebuilt after the signals have been reloaded, so it is made from the types and
    // positions written above.
    tab->rebuildLayoutFrame();
    ASSERT_TRUE(tab->layoutFrame());
    ASSERT_EQ(tab->layoutFrame()->signals.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Frame signals are matched to message signals by index, so a frame that sorted them by
        // byte or start bit would fail here: the middle signal lies at byte 4 and the last at byte
        // 7.
        const CanLayoutSignal& shown = *tab->layoutFrame()->signals[i];
        EXPECT_EQ(m.signalAt(static_cast<int>(i)).bytePosition(), cases[i].byte);
        EXPECT_EQ(shown.startBit, cases[i].startBit);
        EXPECT_EQ(shown.bitLength, cases[i].bits);
        EXPECT_EQ(shown.bigEndian, cases[i].bigEndian);
    }
}

TEST_F(TransmitFixture, ShiftAndAnArrowKeyWidenTheSelectionOfMessagesAndOfSignals)
{
    for (int i = 0; i < 3; ++i)
        message();
    CanTransmitMsg first = tab->messageModel().at(0);
    first.addSignal(-1);
    first.addSignal(0);
    pass();
    vork::gui::wx::AbstractModelGrid* messages = tab->messageGrid();
    cangui::selectCell(*messages, messages->model()->index(0, 0));
    tab->reloadSignals();
    vork::gui::wx::AbstractModelGrid* signals = tab->signalGrid();
    ASSERT_EQ(signals->model()->rowCount(), 2);
    cangui::selectCell(*signals, signals->model()->index(0, 0));
    // shiftDown gives back the selected rows after the key press, so the range runs from the
    // starting row to the new one.
    EXPECT_EQ(cangui_test::shiftDown(*signals), (std::vector<int> { 0, 1 }));
    cangui::selectCell(*messages, messages->model()->index(0, 0));
    EXPECT_EQ(cangui_test::shiftDown(*messages), (std::vector<int> { 0, 1 }));
    // A second press continues from the same starting row: rows 0 and 1 grow to 0, 1 and 2 instead
    // of moving along as a pair.
    EXPECT_EQ(cangui_test::shiftDown(*messages), (std::vector<int> { 0, 1, 2 }));
}

TEST_F(TransmitFixture, RemoveDeletesTheSelectedMessagesOrSignalsAndKeepsTheRowCurrent)
{
    for (int i = 0; i < 4; ++i)
        message();
    // Rows shift with each deletion, so the messages are followed by their items. The names
    // items[0] to items[3] keep their meaning throughout the test.
    std::vector<SetupItemPtr> items;
    for (const CanTransmitMsg& m : tab->messageModel().elements())
        items.push_back(m.item);
    ASSERT_EQ(items.size(), 4u);
    const auto shownItems = [&] {
        std::vector<SetupItemPtr> out;
        for (const CanTransmitMsg& m : tab->messageModel().elements())
            out.push_back(m.item);
        return out;
    };
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->deleteMessages();
    EXPECT_EQ(host.doc.lastUndo(), "Delete CAN transmit messages");
    EXPECT_EQ(shownItems(), (std::vector<SetupItemPtr> { items[1], items[2], items[3] }));
    EXPECT_EQ(cangui::currentBaseIndex(*tab->messageGrid()).row(), 0) << "the next message takes the first row";
    // Row 1 now holds items[2], because items[0] is gone. Deleting it leaves items[1] and
    // items[3], and items[3] moves up into row 1.
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(1, 0));
    tab->deleteMessages();
    EXPECT_EQ(shownItems(), (std::vector<SetupItemPtr> { items[1], items[3] }));
    EXPECT_EQ(cangui::currentBaseIndex(*tab->messageGrid()).row(), 1) << "the next message takes the row";
    // the last row goes: no row there to make current
    tab->deleteMessages();
    EXPECT_EQ(shownItems(), (std::vector<SetupItemPtr> { items[1] }));

    CanTransmitMsg kept = tab->messageModel().at(0);
    kept.addSignal(-1);
    kept.addSignal(0);
    pass();
    cangui::selectCell(*tab->messageGrid(), tab->messageGrid()->model()->index(0, 0));
    tab->reloadSignals();
    ASSERT_EQ(tab->signalModel().rowCount(), 2);
    // Taken before the deletion, to show that the first signal went and the second moved up into
    // its place.
    const SetupItemPtr second = tab->signalModel().at(1).item;
    cangui::selectCell(*tab->signalGrid(), tab->signalGrid()->model()->index(0, 0));
    tab->deleteSignals();
    EXPECT_EQ(host.doc.lastUndo(), "Delete CAN transmit signals");
    ASSERT_EQ(tab->signalModel().rowCount(), 1);
    EXPECT_EQ(tab->signalModel().at(0).item.get(), second.get());
    // Deleting signals must leave the messages alone: the message is still current and still the
    // one row in its model.
    EXPECT_EQ(cangui::currentBaseIndex(*tab->messageGrid()).row(), 0) << "the message stays current";
    EXPECT_EQ(tab->messageModel().rowCount(), 1);
}

// Deleting signals makes the message's own cell in the first column current again, on the first
// row as on any other.
TEST_F(TransmitFixture, AfterDeletingSignalsTheirMessageIsCurrentAtItsFirstCell)
{
    for (int i = 0; i < 2; ++i) {
        CanTransmitMsg m = message();
        m.addSignal(-1);
        m.addSignal(0);
    }
    pass();
    vork::gui::wx::AbstractModelGrid* messages = tab->messageGrid();
    for (int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        // Starts in column 2 on purpose. Starting in column 0 would not show whether the deletion
        // moved the current cell there.
        cangui::selectCell(*messages, messages->model()->index(row, 2));
        tab->reloadSignals();
        ASSERT_GE(tab->signalModel().rowCount(), 1);
        cangui::selectCell(*tab->signalGrid(), tab->signalGrid()->model()->index(0, 0));
        tab->deleteSignals();
        const vork::ModelIndex current = cangui::currentGridIndex(*messages);
        EXPECT_EQ(current.row(), row);
        EXPECT_EQ(current.column(), 0);
        // The selection has to agree with the current cell and hold that one row, so the next
        // command acts on this message.
        EXPECT_EQ(messages->selection().rows(), (std::vector<int> { row }));
    }
}

TEST_F(TransmitFixture, GridAndModelRowsMapBothWaysAndNoRowIsMinusOne)
{
    message();
    message();
    vork::gui::wx::AbstractModelGrid* grid = tab->messageGrid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // With two rows, -2 and -1 lie below the range, 2 is the first row past the end and 7 is well
    // beyond it.
    for (int row : { -2, -1, 2, 7 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CanTransmitTab::modelRowOf(grid, row), -1) << "no such grid row";
    }
    EXPECT_EQ(CanTransmitTab::gridRowOf(grid, -1), -1) << "no model row";
    // Without a sort both directions give back the row they were given; the next test covers rows
    // that differ.
    for (int row : { 0, 1 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CanTransmitTab::modelRowOf(grid, row), row);
        EXPECT_EQ(CanTransmitTab::gridRowOf(grid, row), row);
    }
}

// Sorted by name, the messages' grid rows and model rows map through the sort both ways.
TEST_F(TransmitFixture, GridAndModelRowsMapThroughTheSort)
{
    // The names are out of order and no two grid rows may keep their model numbers by chance, so a
    // mapping that ignored the sort would be noticed.
    const char* names[] = { "Charlie", "Alpha", "Bravo" };
    for (const char* name : names)
        if (Channel* c = message().channel.get())
            c->setName(String(name));
    pass();
    ASSERT_EQ(messageNames(), (std::vector<std::string> { "Charlie", "Alpha", "Bravo" }));
    vork::gui::wx::AbstractModelGrid* grid = tab->messageGrid();
    vork::ModelProxySort* proxy = nullptr;
    // The grid may show its model through several layers, so the search follows sourceModel() down
    // from the grid's model and stops at the first sort proxy.
    for (vork::Model* m = grid->model(); m && !proxy; m = m->sourceModel())
        proxy = dynamic_cast<vork::ModelProxySort*>(m);
    ASSERT_TRUE(proxy);
    proxy->setSort(1, vork::ModelSortMode::Ascending);
    // Brings the sorted order up to date before the mapping is read.
    proxy->ensureSorted();
    // Model rows follow creation, grid rows the alphabet: Alpha was made second, so it is model
    // row 1, but it sorts first and is grid row 0.
    const struct
    {
        const char* name;
        int modelRow;
        int gridRow;
    } rows[] = { { "Alpha", 1, 0 }, { "Bravo", 2, 1 }, { "Charlie", 0, 2 } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CanTransmitTab::modelRowOf(grid, r.gridRow), r.modelRow);
        EXPECT_EQ(CanTransmitTab::gridRowOf(grid, r.modelRow), r.gridRow);
    }
    // Three messages occupy model rows 0 to 2, so 3 is the first row with no counterpart in the
    // grid.
    for (int outside : { 3, 7 }) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(CanTransmitTab::gridRowOf(grid, outside), -1);
    }
}

TEST_F(TransmitFixture, SeveralSelectedCellsBecomeWholeRows)
{
    for (int i = 0; i < 3; ++i)
        message();
    vork::gui::wx::AbstractModelGrid* grid = tab->messageGrid();
    vork::Model* shown = grid->model();
    ASSERT_EQ(shown->rowCount(), 3);
    // Two separate cells in column 1, with row 1 left out between them, show that the rows are
    // widened one by one and not joined into a range.
    vork::ModelSelection two;
    two.add(shown->index(0, 1));
    two.add(shown->index(2, 1));
    grid->setSelection(two);
    std::vector<std::pair<int, int>> cells;
    for (const vork::ModelIndex& index : grid->selection())
        cells.emplace_back(index.row(), index.column());
    // Column -1 marks an entry that covers the whole row.
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>> { { 0, -1 }, { 2, -1 } }));
    cangui::selectCell(*grid, shown->index(1, 1));
    cells.clear();
    for (const vork::ModelIndex& index : grid->selection())
        cells.emplace_back(index.row(), index.column());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>> { { 1, 1 } })) << "one cell stays a cell";
}

TEST_F(TransmitFixture, GpsiTwiceOnOnePortWarnsAndAddsNothing)
{
    EXPECT_TRUE(tab->gpsiButton()->IsShown());
    tab->addGpsiPreset();
    EXPECT_EQ(host.doc.lastUndo(), "Add GPSi to CAN transmit on Port 1");
    pass();
    EXPECT_EQ(messageNames(),
        (std::vector<std::string> { "GPSi Position Tx1", "GPSi Orientation Tx1", "GPSi Date Time Tx1" }));
    EXPECT_EQ(tab->messageModel().at(0).canId(), 0x200A0000u);
    // The date and time message is last, in row 2.
    EXPECT_EQ(tab->messageModel().at(2).rate(), 8);
    const int steps = host.doc.steps();
    {
        // The inner block limits the answerer to this one call. The calls outside it expect no
        // warning at all.
        DialogAnswerer warning("gpsi-exists", [](wxDialog* d) { d->EndModal(wxID_OK); });
        tab->addGpsiPreset();
        ASSERT_EQ(warning.count(), 1);
    }
    // Refusing the second preset must not leave an empty undo step behind.
    EXPECT_EQ(host.doc.steps(), steps);
    // The check for an existing preset goes by port: the second port, index 1, takes the messages
    // without a warning, and their names end in Tx2 instead of Tx1.
    tab->portPanel()->selectPort(1);
    tab->addGpsiPreset();
    pass();
    EXPECT_EQ(messageNames(),
        (std::vector<std::string> { "GPSi Position Tx2", "GPSi Orientation Tx2", "GPSi Date Time Tx2" }));
}

TEST_F(TransmitFixture, GpsiAddsItsThreeMessagesWithEverySignalsLayout)
{
    struct Signal
    {
        const char* source;
        std::uint16_t type, position;
        double multiplier, offset;
        const char* units; ///< "" for none
    };
    // Inside this test the name Message means this struct and hides the column of that name
    // declared at the top.
    struct Message
    {
        vork::CanId id;
        std::vector<Signal> signals;
    };
    // Listed in the order in which messages and signals must be created. Positions are byte
    // offsets: GPSi_Speed has the 16 bit type 6 at byte 0, so GPSi_Altitude starts at 2. The date
    // and time message leaves byte 4 unused between the day at 3 and the hours at 5.
    const Message expected[] = {
        { 0x200A0000, { { "GPSi_Latitude", 34, 0, 1.0, 0, "angle:deg" }, { "GPSi_Longitude", 34, 4, 1.0, 0, "angle:deg" } } },
        { 0x200A0001,
            { { "GPSi_Speed", 6, 0, 0.01, 0, "speed:mph" }, { "GPSi_Altitude", 8, 2, 1.0, 0, "distance:ft" },
                { "GPSi_Course", 6, 4, 0.01, 0, "angle:deg" }, { "GPSi_SatelliteCount", 11, 6, 1.0, 0, "" } } },
        { 0x200A0002,
            { { "GPSi_Valid", 11, 0, 1.0, 0, "" }, { "GPSi_YearUTC", 11, 1, 1.0, 2000, "" },
                { "GPSi_MonthUTC", 11, 2, 1.0, 0, "" }, { "GPSi_DayUTC", 11, 3, 1.0, 0, "time:day" },
                { "GPSi_HoursUTC", 11, 5, 1.0, 0, "time:hours" }, { "GPSi_MinutesUTC", 11, 6, 1.0, 0, "time:min" },
                { "GPSi_SecondsUTC", 11, 7, 1.0, 0, "time:s" } } },
    };
    tab->addGpsiPreset();
    pass();
    ASSERT_EQ(tab->messageModel().rowCount(), 3);
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const CanTransmitMsg message = tab->messageModel().at(m);
        const Message& want = expected[m];
        EXPECT_EQ(message.canId(), want.id);
        EXPECT_EQ(message.rate(), 8);
        EXPECT_EQ(message.length(), 8);
        // Stops on a wrong count, because the loop runs over the message's own signals and indexes
        // the expected list with the same number.
        ASSERT_EQ(message.signalCount(), static_cast<int>(want.signals.size()));
        for (int i = 0; i < message.signalCount(); ++i) {
            const Signal& w = want.signals[static_cast<std::size_t>(i)];
            SCOPED_TRACE(w.source);
            const CanTransmitSignal s = message.signalAt(i);
            EXPECT_EQ(utf8(s.sourceName()), w.source);
            EXPECT_EQ(s.type(), w.type);
            EXPECT_EQ(s.bytePosition(), w.position);
            EXPECT_DOUBLE_EQ(s.multiplier(), w.multiplier);
            EXPECT_DOUBLE_EQ(s.offset(), w.offset);
            EXPECT_EQ(utf8(s.units().text()), w.units);
        }
    }
}

TEST_F(TransmitFixture, GpsiSkipsMissingChannels)
{
    // the display's GPS channels but the year are gone
    {
        // Gathers the removals under one undo label. The scope closes at the end of the block,
        // before pass() delivers the events.
        SetupUndoScope scope(host.model(), String("remove GPS channels"));
        // The items are collected first and removed afterwards. Removing them inside the index
        // loop would shift the later items down and skip some.
        std::vector<SetupItemPtr> doomed;
        SetupGroupPtr outputs = host.doc.top().childGroup(TID_OUTPUT, false);
        for (int i = 0; outputs && i < outputs->size(); ++i)
            if (SetupItemPtr item = outputs->item(i)) {
                const std::string name = vork::toUtf8(item->name());
                // rfind with start 0 matches at the beginning of the name alone, which makes it a
                // prefix test.
                if (name.rfind("GPSi_", 0) == 0 && name != "GPSi_YearUTC")
                    doomed.push_back(item);
            }
        // The preset uses 2 + 4 + 7 = 13 channels, so 12 of them go when the year stays. The check
        // makes sure that the removal really found them.
        ASSERT_GT(doomed.size(), 10u);
        for (const SetupItemPtr& item : doomed)
            item->remove();
    }
    pass();
    // Confirms the starting point through the setup itself: the year is there and the latitude is
    // not.
    ASSERT_TRUE(host.doc.output("GPSi_YearUTC"));
    ASSERT_FALSE(host.doc.output("GPSi_Latitude"));
    tab->addGpsiPreset();
    pass();
    // A message is created even when none of its channels exist, so there are still three and the
    // date and time message keeps row 2.
    ASSERT_EQ(tab->messageModel().rowCount(), 3);
    const CanTransmitMsg dateTime = tab->messageModel().at(2);
    ASSERT_EQ(dateTime.signalCount(), 1);
    EXPECT_EQ(dateTime.signalAt(0).offset(), 2000);
    // The year keeps the byte it has in the full preset. It does not move up to byte 0 when the
    // signal before it is skipped.
    EXPECT_EQ(dateTime.signalAt(0).bytePosition(), 1);
    EXPECT_EQ(dateTime.signalAt(0).type(), 11);
    EXPECT_EQ(tab->messageModel().at(0).signalCount(), 0);
}

TEST_F(TransmitFixture, ClearPortOnAnEmptyPortChangesNothing)
{
    const int steps = host.doc.steps();
    // With nothing to delete there must be no undo step, since undoing it would appear to do
    // nothing.
    tab->clearPort();
    EXPECT_EQ(host.doc.steps(), steps);
    message();
    tab->clearPort();
    pass();
    EXPECT_EQ(tab->messageModel().rowCount(), 0);
}

TEST_F(TransmitFixture, ReplaceRowsReplacesOnlyWhenTheItemsDiffer)
{
    const std::vector<CanTransmitMsg> made = {message(), message(), message()};
    // Rows are compared by channel address at the end, so the three channels have to exist and
    // differ; otherwise a wrong row could pass for the right one.
    ASSERT_TRUE(made[0].channel && made[1].channel && made[2].channel);
    ASSERT_NE(made[0].channel.get(), made[1].channel.get());
    ASSERT_NE(made[1].channel.get(), made[2].channel.get());
    // The numbers in before and after are picks from made, so {1, 0} means the second message
    // followed by the first.
    struct Case
    {
        const char* what;
        std::vector<int> before, after;
        bool replaced;
        std::vector<std::string> events;
    };
    // A replacement is made as a whole, with no attempt to find the rows in common. Going from {0,
    // 1} to {0, 2} removes rows 0..1, inserts 0..1 and then resets, although the first row is the
    // same. An empty side sends no event of its own: {} to {0, 1} has no removal.
    const std::vector<Case> cases = {
        {"empty stays empty", {}, {}, false, {}},
        {"the same rows", {0, 1}, {0, 1}, false, {}},
        {"empty to some", {}, {0, 1}, true, {"inserted 0..1", "reset"}},
        {"some to empty", {0, 1}, {}, true, {"removed 0..1", "reset"}},
        {"one more row", {0, 1}, {0, 1, 2}, true, {"removed 0..1", "inserted 0..2", "reset"}},
        {"one fewer row", {0, 1, 2}, {0, 1}, true, {"removed 0..2", "inserted 0..1", "reset"}},
        {"one item changed", {0, 1}, {0, 2}, true, {"removed 0..1", "inserted 0..1", "reset"}},
        {"the order changed", {0, 1}, {1, 0}, true, {"removed 0..1", "inserted 0..1", "reset"}},
    };
    auto rowsOf = [&made](const std::vector<int>& picks) {
        std::vector<CanTransmitMsg> rows;
        for (int i : picks)
            rows.push_back(made[static_cast<std::size_t>(i)]);
        return rows;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh model, filled before the handlers are connected, so the appends
        // do not show up among the events.
        CanTransmitModel model;
        for (const CanTransmitMsg& m : rowsOf(c.before))
            model.append(m);
        std::vector<std::string> events;
        model.rowsInserted.connect(nullptr, [&events](const vork::ModelIndex&, int first, int last) {
            events.push_back("inserted " + std::to_string(first) + ".." + std::to_string(last));
        });
        model.rowsRemoved.connect(nullptr, [&events](const vork::ModelIndex&, int first, int last) {
            events.push_back("removed " + std::to_string(first) + ".." + std::to_string(last));
        });
        model.modelReset.connect(nullptr, [&events] { events.push_back("reset"); });

        // The return value tells whether anything was replaced. Equal lists give false and must
        // stay silent, which spares the views a needless redraw.
        EXPECT_EQ(model.replaceRows(rowsOf(c.after)), c.replaced);
        const std::vector<CanTransmitMsg> expected = rowsOf(c.replaced ? c.after : c.before);
        ASSERT_EQ(model.size(), static_cast<int>(expected.size()));
        for (int i = 0; i < model.size(); ++i)
            EXPECT_EQ(model.at(i).channel.get(), expected[static_cast<std::size_t>(i)].channel.get()) << "row " << i;
        // The order of the events counts as well: removal, insertion, then the reset.
        EXPECT_EQ(events, c.events);
    }
}

// Written without the fixture, whose SetUp turns the capability on before it builds the tab. The
// clean-up at the end is therefore done by hand, including the static setting.
TEST(CanTransmitTab, WithoutTheCapabilityThereIsNoGpsiButton)
{
    cangui_test::Host host;
    CanTransmitTab::setGpsiCapability(false); // a display without the GPS receiver
    auto* tab = new CanTransmitTab(host.frame);
    tab->setSetup(host.setup());
    EXPECT_FALSE(tab->gpsiButton()->IsShown());
    EXPECT_FALSE(tab->gpsiButton()->IsEnabled());
    const int steps = host.doc.steps();
    // Calling the command directly must do nothing either, so the missing capability is not
    // enforced by the hidden button alone.
    tab->addGpsiPreset();
    EXPECT_EQ(host.doc.steps(), steps);
    tab->setSetup(nullptr);
    CanTransmitTab::setGpsiCapability(std::nullopt);
}

// Checks the list behind the type editor without building a tab. Putting the codes, and then their
// names, into sets drops duplicates, so a set as large as the list proves that they are all
// different.
TEST(TransmitTypes, TheTypeEditorOffersEachTypeOnceUnderItsOwnName)
{
    const std::vector<std::uint16_t>& order = transmitTypeEditorOrder();
    const std::set<std::uint16_t> codes(order.begin(), order.end());
    EXPECT_EQ(codes.size(), order.size()) << "no type twice";
    std::set<std::string> names;
    for (std::uint16_t code : order)
        names.insert(vork::toUtf8(transmitTypeName(code)));
    EXPECT_EQ(names.size(), order.size()) << "each under a name of its own";
    EXPECT_EQ(names.count("Undefined"), 0u) << "only defined types";
    EXPECT_EQ(order.size(), 34u);
    // The order is one chosen for display, not numeric: 34 different codes could not fit between
    // 35 and 43 in rising order. The two ends are pinned here by code and in the type editor's
    // test by name.
    EXPECT_EQ(order.front(), 35);
    EXPECT_EQ(order.back(), 43);
}

} // namespace
