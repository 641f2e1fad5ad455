// The CAN request page and its model: the When texts and choices, the byte editor, lengths, the
// transmit delay that follows start-up requests, and Remove and Add in a sorted grid.
#include "trelliq/can/gui/can_request_tab.h"

#include <gtest/gtest.h>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/can_port_panel.h"
#include "trelliq/can/gui/can_request_model.h"
#include "trelliq/can/gui/internal/grid_setup.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/grid/model_grid.h"
#include "vork/model/sort_proxy.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <wx/sizer.h>
#include <wx/weakref.h>

#include <array>

namespace {

using cangui_test::String;
using cangui_test::utf8;

// Column numbers of the request model. The eight data bytes run on from Byte0, so byte n is column
// Byte0 + n: the third byte is Byte0 + 2, column 6.
enum Column { Name = 0, When = 1, Id = 2, Length = 3, Byte0 = 4 };

struct RequestFixture : ::testing::Test
{
    cangui_test::Host host;
    // A plain pointer: the tab is built on host.frame, and the fixture never deletes it itself.
    CanRequestTab* tab = nullptr;

    void SetUp() override
    {
        tab = new CanRequestTab(host.frame);
        host.frame->Layout();
        tab->setSetup(host.setup());
    }
    // Runs before the members are destroyed, so the tab lets go of the setup while host still
    // holds it.
    void TearDown() override { tab->setSetup(nullptr); }
    // Creates a request on the given port and names its channel if it has one. It flushes the
    // model's events but does not refresh the tab, so a test calls pass() before it reads rows.
    CanRequestItem add(const char* name, std::uint16_t rate, int port = 0)
    {
        CanRequestItem item = CanRequestItem::create(host.model(), CanRequestItem(), port);
        item.setRate(rate);
        if (Channel* c = item.channel.get())
            c->setName(String(name));
        host.model().flushNodeEvents();
        return item;
    }
    /// Charlie, Alpha and Bravo added in that order, the grid sorted by name.
    std::array<CanRequestItem, 3> addThreeSortedByName()
    {
        // A braced list is evaluated left to right, so the requests really are created in this
        // order, which is not the order of their names.
        std::array<CanRequestItem, 3> items { add("Charlie", 100), add("Alpha", 100), add("Bravo", 100) };
        pass();
        vork::ModelProxySort* proxy = tab->editor().sortProxy();
        // An ASSERT needs a function returning void, so a missing proxy is just recorded here and
        // the block below is skipped. Callers assert the proxy again before they rely on the sort.
        EXPECT_TRUE(proxy);
        if (proxy) {
            proxy->setSort(Name, vork::ModelSortMode::Ascending);
            // Has the sort done now, so that callers can read grid rows at once.
            proxy->ensureSorted();
        }
        return items;
    }
    // Brings the tab up to date after a change to the setup. Pending events go first, so that the
    // refresh works on what they changed.
    void pass()
    {
        host.model().flushNodeEvents();
        tab->refresh();
    }
    // The row in the model, not in the grid; the two can differ once the grid is sorted.
    int row(const CanRequestItem& item) { return tab->model().indexOf(item); }
    std::string text(int row, int column)
    {
        return utf8(tab->model().text(tab->model().index(row, column), vork::RoleDisplay));
    }
    // Builds a cell's editor straight from the model, with the frame as parent and no grid
    // involved. The caller has to end it. Where a test casts the result, one check covers both no
    // editor and one of the wrong type, since a dynamic_cast of null is null.
    wxWindow* editor(int row, int column)
    {
        return tab->model().createEditor(
            host.frame, &tab->model(), tab->model().index(row, column), vork::EditorAlignment(), nullptr);
    }
    // The names in model order, whatever the grid's sort.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (const CanRequestItem& item : tab->model().elements())
            out.push_back(utf8(item.name()));
        return out;
    }
};

TEST_F(RequestFixture, RespondToTextAndChoosingAPeriod)
{
    CanRequestItem item = add("Wake", 500);
    // The request now has both a rate of 500 and an id to respond to; the When text shows the id
    // and not the period.
    item.setRespondTo(0x123);
    pass();
    ASSERT_EQ(tab->model().rowCount(), 1);
    EXPECT_EQ(text(0, When), "Rsp: 0x123");
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<int>*>(editor(0, When));
    ASSERT_TRUE(box);
    // A responding request opens with no choice selected, not even "Respond To...", which stands
    // last at index 6.
    EXPECT_EQ(box->GetSelection(), -1);
    EXPECT_EQ(box->GetCount(), 7u);
    EXPECT_EQ(utf8(String(box->GetString(0))), "Startup Only");
    EXPECT_EQ(utf8(String(box->GetString(6))), "Respond To...");
    // Index 3 is the 100 ms choice. Picking a period has to drop the respond-to id as well, or the
    // text would go on showing "Rsp:".
    box->notifySelection(3);
    EXPECT_FALSE(item.hasRespondTo());
    EXPECT_EQ(item.rate(), 100);
    EXPECT_EQ(text(0, When), "Every 100ms");
    // "Respond To..." asks; the answer is the new id
    tab->model().traits().askRespondTo = [](wxWindow*, std::uint32_t id) {
        EXPECT_EQ(id, 0u);
        return std::make_pair(true, std::uint32_t(0x20000200));
    };
    box->notifySelection(6);
    // The item keeps the whole answer, while the text leaves out the 0x20000000 bit and pads the
    // remaining 0x200 to eight digits, where 0x123 above had three.
    EXPECT_EQ(item.respondToId(), 0x20000200u);
    EXPECT_EQ(text(0, When), "Rsp: 0x00000200");
    // The format is read when the text is made, so the change shows without a pass: 0x200 is 512.
    tab->model().traits().idFormat = 2;
    EXPECT_EQ(text(0, When), "Rsp: 512");
}

// The id editor is hidden when its edit ends and serves the next row; any other editor is destroyed.
TEST_F(RequestFixture, TheIdEditorIsKeptForTheNextRowAndTheOthersAreDestroyed)
{
    add("One", 100);
    add("Two", 200);
    pass();
    wxWindow* first = editor(0, Id);
    ASSERT_TRUE(first);
    tab->model().destroyEditor(first, &tab->model(), tab->model().index(0, Id), vork::EditorAlignment(), nullptr);
    EXPECT_FALSE(first->IsShown());
    // The same window comes back for another row, so the pointers are equal.
    EXPECT_EQ(editor(1, Id), first);
    EXPECT_TRUE(first->IsShown());
    for (const int column : { When, Length }) {
        SCOPED_TRACE(column);
        // A weak reference turns null when its window is destroyed, so the check below never
        // touches a deleted object.
        wxWeakRef<wxWindow> other(editor(0, column));
        ASSERT_TRUE(other);
        ASSERT_NE(other.get(), first);
        tab->model().destroyEditor(other.get(), &tab->model(), tab->model().index(0, column), vork::EditorAlignment(), nullptr);
        // Lets the event loop run, so that a destruction put off until then has happened before
        // the check.
        qor::testing::pumpFor(10);
        EXPECT_FALSE(other);
    }
    EXPECT_TRUE(first->IsShown()) << "the kept one stays as it was";
}

// The id editor opens with its text chosen whole, made or kept from the row before: a key typed on
// the chosen cell replaces the id (0x100 and a typed 5 made 0x1005, an extended id).
TEST_F(RequestFixture, TheIdEditorOpensWithItsTextChosenSoATypedIdReplacesIt)
{
    add("One", 100);
    add("Two", 200);
    pass();
    // The order matters: row 0 makes the editor, and row 1 gets the one that the end of the first
    // turn put away.
    for (const int row : { 0, 1 }) {
        SCOPED_TRACE(row == 0 ? "made" : "kept");
        auto* edit = dynamic_cast<AppCanIdEdit*>(editor(row, Id));
        ASSERT_TRUE(edit);
        long from = -1, to = -1;
        edit->edit()->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, edit->edit()->GetLastPosition());
        // Without this an empty editor would pass too, since its start and end are both 0.
        EXPECT_GT(to, 0);
        // Ends the edit so that the editor is free to be kept for the next row.
        tab->model().destroyEditor(edit, &tab->model(), tab->model().index(row, Id), vork::EditorAlignment(), nullptr);
    }
}

// 250 is not among the offered periods. The cell still tells the real rate, and the box selects
// nothing rather than a near value such as 100.
TEST_F(RequestFixture, AnUnofferedRateOpensWithNothingSelected)
{
    add("Odd", 250);
    pass();
    EXPECT_EQ(text(0, When), "Every 250ms");
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxBase<int>*>(editor(0, When));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetSelection(), -1);
    add("Startup", 0);
    pass();
    const int startup = tab->model().indexOf(tab->model().at(1));
    EXPECT_EQ(text(startup, When), "Startup Only");
}

TEST_F(RequestFixture, BytesAndLength)
{
    CanRequestItem item = add("Data", 100);
    // The lowest byte of the value is the first data byte: 0x01 belongs in Byte0 and 0x08 in Byte0
    // + 7.
    item.setValue(0x0807060504030201ull);
    pass();
    EXPECT_EQ(text(0, Byte0), "0x01");
    EXPECT_EQ(text(0, Byte0 + 7), "0x08");
    auto* edit = dynamic_cast<vork::gui::wx::UIntEdit*>(editor(0, Byte0 + 2));
    ASSERT_TRUE(edit);
    // The editor shows two digits without the prefix that the cell's text has.
    EXPECT_EQ(utf8(edit->getValue()), "03");
    // The qualified name calls the base class's SetValue, which changes just the text in the box;
    // commit() then hands it on.
    edit->wxTextCtrl::SetValue("FF");
    edit->commit();
    // Bits 16 to 23 alone change, from 03 to FF; the neighbouring bytes stay.
    EXPECT_EQ(item.value(), 0x0807060504FF0201ull);
    EXPECT_EQ(text(0, Byte0 + 2), "0xFF");
    {
        // The inner braces end the undo scope before pass() runs, so the refresh sees the finished
        // change.
        SetupUndoScope scope(host.model(), String("length"));
        item.item->deleteValue(VID_CAN_DLC);
    }
    pass();
    // A request with no stored length reads as eight bytes.
    EXPECT_EQ(text(0, Length), "8");
}

TEST_F(RequestFixture, AByteCellReadsHexWithOrWithoutItsPrefixAndTheLengthSpinsUpToEight)
{
    CanRequestItem item = add("Data", 100);
    item.setValue(0x0807060504030201ull);
    pass();
    struct Case
    {
        const char* typed;
        std::uint64_t value; ///< the item's value afterwards
    };
    // The cases run in order on one item. The first three are accepted and leave 07 in the third
    // byte; the rest are refused and must keep it. "100" is refused because it is read as hex:
    // 0x100 is 256, more than a byte holds, whereas a decimal 100 would have fitted.
    const Case cases[] = {
        { "0x1F", 0x08070605041F0201ull },
        { "0X2a", 0x08070605042A0201ull },
        { "7", 0x0807060504070201ull },
        { "0x", 0x0807060504070201ull },
        { "", 0x0807060504070201ull },
        { "100", 0x0807060504070201ull },
        { "0x1FF", 0x0807060504070201ull },
        { "zz", 0x0807060504070201ull },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* edit = dynamic_cast<vork::gui::wx::UIntEdit*>(editor(0, Byte0 + 2));
        ASSERT_TRUE(edit);
        // Emits the signal by hand, so the raw text reaches whatever the model connected to it
        // without passing through the edit's own handling of typed keys.
        edit->editingFinished.emit(String(c.typed));
        EXPECT_EQ(item.value(), c.value);
        edit->Destroy();
    }
    auto* spin = dynamic_cast<vork::gui::wx::SpinBox*>(editor(0, Length));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 8);
    EXPECT_EQ(spin->value(), 8);
    spin->Destroy();
}

// The delay can be edited as soon as one request has rate 0; B stays at 500 throughout.
TEST_F(RequestFixture, TheDelayFollowsStartupRequests)
{
    CanRequestItem a = add("A", 100);
    add("B", 500);
    pass();
    EXPECT_FALSE(tab->delayEdit()->IsEnabled());
    EXPECT_FALSE(tab->delayLabel()->IsEnabled());
    a.setRate(0);
    // Setting the rate does not by itself enable the field; the tab takes the change up in pass().
    EXPECT_FALSE(tab->delayEdit()->IsEnabled());
    pass();
    EXPECT_TRUE(tab->delayEdit()->IsEnabled());
    EXPECT_TRUE(tab->delayLabel()->IsEnabled());
    tab->delayEdit()->setValue(250ull);
    tab->onTransmitDelayEntered();
    // The delay is stored on the port and not on a request. The fallback is 0, so reading 250
    // proves that a value was written.
    EXPECT_EQ(host.port(0)->getValueT<std::uint16_t>(VID_MILLISECS, 0), 250);
}

TEST_F(RequestFixture, RemoveInASortedGridDeletesTheSelectedItems)
{
    add("Charlie", 100);
    add("Alpha", 100);
    add("Bravo", 100);
    pass();
    vork::ModelProxySort* proxy = tab->editor().sortProxy();
    ASSERT_TRUE(proxy);
    proxy->setSort(Name, vork::ModelSortMode::Ascending);
    proxy->ensureSorted();
    vork::Model* shown = tab->grid()->model();
    EXPECT_EQ(utf8(shown->text(shown->index(0, Name), vork::RoleDisplay)), "Alpha");
    // Row 0 is a row of the sorted grid. The tab has to map it back to the model's row, or the
    // wrong request could be deleted.
    cangui::selectCell(*tab->grid(), shown->index(0, Name));
    tab->deleteSelected();
    EXPECT_EQ(host.doc.lastUndo(), "Delete CAN items");
    std::vector<std::string> left = names();
    // names() follows the model, so both sides are compared in sorted order; what counts here is
    // which requests remain.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "Bravo", "Charlie" }));
    // the row that followed moved up and is current
    EXPECT_EQ(utf8(shown->text(cangui::currentGridIndex(*tab->grid()), vork::RoleDisplay)), "Bravo");
    // the last row goes: no row takes its place
    cangui::selectCell(*tab->grid(), shown->index(1, Name));
    // Charlie was grid row 1, after Bravo. The names are checked without a pass(), so the deletion
    // has to update the model itself.
    tab->deleteSelected();
    EXPECT_EQ(names(), (std::vector<std::string> { "Bravo" }));
    const vork::ModelIndex current = cangui::currentGridIndex(*tab->grid());
    // Either no current cell or one inside the grid will do; a current row past the end would not.
    EXPECT_TRUE(!current.isValid() || current.row() < shown->rowCount()) << current.row();
}

// In a grid sorted by name the grid rows and the model rows map both ways; a row outside
// either side maps to -1.
TEST_F(RequestFixture, GridAndModelRowsMapThroughTheSortAndOutsideRowsToMinusOne)
{
    const auto [charlie, alpha, bravo] = addThreeSortedByName();
    ASSERT_TRUE(tab->editor().sortProxy());
    const struct
    {
        const char* name;
        int modelRow;
        int gridRow;
    } shown[] = { { "Alpha", row(alpha), 0 }, { "Bravo", row(bravo), 1 }, { "Charlie", row(charlie), 2 } };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.name);
        // Makes sure each request was found. An unknown row of -1 could otherwise match the -1
        // that a failed mapping gives.
        ASSERT_GE(c.modelRow, 0);
        EXPECT_EQ(tab->modelRowOf(c.gridRow), c.modelRow);
        EXPECT_EQ(tab->gridRowOf(c.modelRow), c.gridRow);
    }
    // With three rows, 3 is the first one past the end, and -1 must not be taken for a row.
    for (int outside : { -2, -1, 3, 7 }) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(tab->modelRowOf(outside), -1);
        EXPECT_EQ(tab->gridRowOf(outside), -1);
    }
}

// A new list of requests is announced as the old rows removed and the new ones inserted, each range
// exactly the rows there were and are.
TEST_F(RequestFixture, ANewListAnnouncesTheRowsThereWereAndAre)
{
    add("Alpha", 100);
    add("Bravo", 100);
    pass();
    ASSERT_EQ(tab->model().rowCount(), 2);
    // Each pair holds the first and last row, both included, so two rows are { 0, 1 }.
    std::vector<std::pair<int, int>> removed, inserted;
    // A null owner ties the connection to no object, so the test has to end it itself.
    const vork::GuardedObject* nobody = nullptr;
    const auto removals = tab->model().rowsRemoved.connect(nobody, [&removed](const vork::ModelIndex&, int first, int last) {
        removed.emplace_back(first, last);
    });
    const auto insertions = tab->model().rowsInserted.connect(nobody, [&inserted](const vork::ModelIndex&, int first, int last) {
        inserted.emplace_back(first, last);
    });
    add("Charlie", 100);
    pass();
    ASSERT_EQ(tab->model().rowCount(), 3);
    // The list is replaced as a whole: adding a third request to two removes rows 0 to 1 and
    // inserts rows 0 to 2, instead of announcing row 2 alone.
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 0, 1 } }));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>> { { 0, 2 } }));
    // The handlers refer to local vectors, and TearDown still changes the tab's setup, so they
    // must be disconnected before this test returns.
    tab->model().rowsRemoved.disconnect(removals);
    tab->model().rowsInserted.disconnect(insertions);
}

// Several requests are chosen from the keyboard: Shift with an arrow key widens the selection.
TEST_F(RequestFixture, ShiftAndAnArrowKeyWidenTheSelection)
{
    add("Alpha", 100);
    add("Bravo", 100);
    add("Charlie", 100);
    pass();
    vork::gui::wx::AbstractModelGrid* grid = tab->grid();
    cangui::selectCell(*grid, grid->model()->index(0, Name));
    EXPECT_FALSE(grid->isCellSelected(0, Id)) << "one chosen cell stays one cell";
    // The helper returns the rows selected after the key press.
    EXPECT_EQ(cangui_test::shiftDown(*grid), (std::vector<int> { 0, 1 }));
    // More than one chosen cell selects whole rows.
    EXPECT_TRUE(grid->isCellSelected(0, Id));
    EXPECT_TRUE(grid->isCellSelected(1, Length));
    EXPECT_FALSE(grid->isCellSelected(2, Id));
    EXPECT_EQ(cangui_test::shiftDown(*grid), (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE(grid->isCellSelected(2, Byte0));
}

TEST_F(RequestFixture, AnOutsideChangeReopensAnOpenEditorAndOpensNoneOtherwise)
{
    CanRequestItem item = add("Alpha", 100);
    pass();
    cangui::selectCell(*tab->grid(), tab->grid()->model()->index(0, Name));
    ASSERT_EQ(tab->grid()->editor(), nullptr);
    // Changes the request behind the grid's back, with its cell current but not being edited.
    item.setRate(500);
    pass();
    EXPECT_EQ(tab->grid()->editor(), nullptr) << "no editor was open on the current cell";

    tab->grid()->beginEdit(false);
    wxWindow* editor = tab->grid()->editor();
    ASSERT_TRUE(editor);
    item.setRate(100);
    pass();
    // Checks just that an editor is open. It may be a new window, so the earlier pointer is not
    // used again.
    ASSERT_TRUE(tab->grid()->editor()) << "the open editor is opened again";
    // Closes the editor without storing anything, so that none is open when the tab loses its
    // setup.
    tab->grid()->endEdit(vork::CloseEditorAction::Cancel);
}

TEST_F(RequestFixture, AddCopiesTheCurrentPeriod)
{
    // With no request to copy from, the new one gets a period of 100 ms.
    tab->addItem();
    ASSERT_EQ(tab->model().rowCount(), 1);
    EXPECT_EQ(tab->model().at(0).rate(), 100);
    EXPECT_EQ(host.doc.lastUndo(), "Create CAN request item");
    tab->model().at(0).setRate(500);
    pass();
    tab->addItem();
    ASSERT_EQ(tab->model().rowCount(), 2);
    const int current = cangui::currentBaseIndex(*tab->grid()).row();
    ASSERT_GE(current, 0);
    EXPECT_EQ(tab->model().at(current).rate(), 500);
    // Both requests have a rate of 500 by now, so the rate alone would not show that the current
    // one is the new one.
    EXPECT_NE(current, 0);
}

// In a sorted grid the request that Add makes is the one that becomes current, wherever the sort
// shows it.
TEST_F(RequestFixture, AddInASortedGridMakesTheNewRequestCurrent)
{
    const auto [charlie, alpha, bravo] = addThreeSortedByName();
    ASSERT_TRUE(tab->editor().sortProxy());
    // Grid row 1 is Bravo, in the middle of the sort, so neither the first nor the last row is
    // current before the add.
    cangui::selectCell(*tab->grid(), tab->grid()->model()->index(1, Name));
    tab->addItem();
    ASSERT_EQ(tab->model().rowCount(), 4);
    const int current = cangui::currentBaseIndex(*tab->grid()).row();
    ASSERT_GE(current, 0);
    // The old requests are looked up again after the add, since their rows may have moved. Of four
    // rows they hold three, so the one that matches none is the new request.
    for (const CanRequestItem* old : { &charlie, &alpha, &bravo })
        EXPECT_NE(current, row(*old)) << utf8(old->name());
}

TEST_F(RequestFixture, ClearPortAndPorts)
{
    add("On one", 100, 0);
    add("On two", 100, 1);
    pass();
    // The tab starts on port 0 and lists that port's requests alone.
    EXPECT_EQ(names(), (std::vector<std::string> { "On one" }));
    tab->portPanel()->selectPort(1);
    EXPECT_EQ(names(), (std::vector<std::string> { "On two" }));
    tab->clearPort();
    // Ports are counted from 0 in code and from 1 in the text, so port 1 reads "Port 2".
    EXPECT_EQ(host.doc.lastUndo(), "Delete all CAN Request items on Port 2");
    pass();
    EXPECT_TRUE(names().empty());
    vork::gui::wx::testing::saveScreenshot(host.frame, "can_request_tab");
    const int steps = host.doc.steps();
    tab->clearPort();
    // Clearing a port that is already empty leaves no undo step behind.
    EXPECT_EQ(host.doc.steps(), steps);
}

TEST_F(RequestFixture, TheFirstItemsOfAnEmptyPortAreToldAsInsertedOnly)
{
    ASSERT_EQ(tab->model().rowCount(), 0);
    std::vector<std::pair<int, int>> removed, inserted;
    vork::Connection onRemoved = tab->model().rowsRemoved.connect(nullptr,
        [&removed](const vork::ModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    vork::Connection onInserted = tab->model().rowsInserted.connect(nullptr,
        [&inserted](const vork::ModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    add("First", 100);
    add("Second", 100);
    pass();
    EXPECT_TRUE(removed.empty()) << "no rows to remove";
    ASSERT_FALSE(inserted.empty());
    // add() flushes events itself, so there may be more than one announcement; the last must span
    // the whole list.
    EXPECT_EQ(inserted.back(), std::make_pair(0, tab->model().rowCount() - 1));
    onRemoved.disconnect();
    onInserted.disconnect();
}

TEST_F(RequestFixture, ClearAndTheDelayStandLeftInTheButtonRowAndAddAndRemoveRight)
{
    using vork::gui::wx::GenericModelEditor;
    wxWindow* add = tab->editor().button(GenericModelEditor::Add);
    wxWindow* remove = tab->editor().button(GenericModelEditor::Remove);
    // The row is reached through the Add button, whose sizer also holds the other controls.
    wxSizer* row = add->GetContainingSizer();
    ASSERT_TRUE(row);
    std::vector<wxWindow*> windows;
    for (wxSizerItem* item : row->GetChildren())
        if (item->IsWindow())
            windows.push_back(item->GetWindow());
    ASSERT_EQ(windows.size(), 5u);
    EXPECT_EQ(utf8(String(windows[0]->GetLabel())), "Clear Port");
    EXPECT_EQ(windows[1], tab->delayLabel());
    EXPECT_EQ(windows[2], tab->delayEdit());
    EXPECT_EQ(windows[3], add);
    EXPECT_EQ(windows[4], remove);
    // one gap between the left three; the stretch pushes Add and Remove to the row's right end
    const int gap = vork::gui::wx::defaultSpacing();
    // GetRight() is the last pixel inside the window, hence the + 1: a button at 0 with a width of
    // 80 ends at 79, and with a gap of 6 the next one starts at 86.
    EXPECT_EQ(windows[1]->GetRect().GetLeft(), windows[0]->GetRect().GetRight() + 1 + gap);
    EXPECT_EQ(windows[2]->GetRect().GetLeft(), windows[1]->GetRect().GetRight() + 1 + gap);
    EXPECT_GT(add->GetRect().GetLeft(), windows[2]->GetRect().GetRight() + 1 + gap);
    // The row's right edge is inclusive too, so it is position plus width minus 1.
    EXPECT_EQ(remove->GetRect().GetRight(), row->GetPosition().x + row->GetSize().x - 1);
}

TEST(RespondToQuestion, OkAnswersTheIdShownAndCancelAnswersNo)
{
    struct Case
    {
        const char* name;
        int button;
        bool ok;
    };
    const Case cases[] = { { "ok", wxID_OK, true }, { "cancel", wxID_CANCEL, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answerer must exist before ask() is called, because ask() returns only once the
        // dialog has been answered.
        vork::gui::wx::testing::DialogAnswerer answer(std::string("respond-to-") + c.name,
            [&c](wxDialog* d) { EXPECT_TRUE(vork::gui::wx::testing::clickButton(d, c.button)); });
        const auto [ok, id] = RespondToDialog::ask(nullptr, 0x7E8);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(ok, c.ok);
        // The id comes back on Cancel as well, so a caller has to look at the flag and not at the
        // id.
        EXPECT_EQ(id, 0x7E8u);
    }
}

// The "When" column offers sending at start-up only, every 20, 50, 100, 500 or 1000 ms, or as a
// response.
TEST(CanRequestChoices, WhenOffersStartupFivePeriodsAndResponse)
{
    std::vector<std::pair<std::string, int>> offered;
    for (const auto& c : CanRequestModelTraits::whenChoices())
        offered.emplace_back(utf8(c.text), c.value);
    // The values are milliseconds, except that 0 means start-up and -1 marks the response entry.
    // The order counts too: the tests above pick choices by index, 3 for 100 ms and 6 for the
    // response.
    EXPECT_EQ(offered,
        (std::vector<std::pair<std::string, int>> { { "Startup Only", 0 }, { "Every 20ms", 20 }, { "Every 50ms", 50 },
            { "Every 100ms", 100 }, { "Every 500ms", 500 }, { "Every 1000ms", 1000 }, { "Respond To...", -1 } }));
}

} // namespace
