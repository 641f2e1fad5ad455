// The channel list panel: rebuilds and their announcements, the selection kept across rebuilds and
// mapped to the channel model, adding and removing channels with the refusal of predefined ones.
#include "trelliq/channels/channel_list_panel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/gui/icon_label.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/model/model_proxy.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using vork::String;

// Gives each test a document, a window with the panel in it, and a record of what the panel
// announces. The panel starts without a setup; a test adds its channels and then calls setSetup,
// unless the empty state is what it looks at.
struct ListFixture
{
    setuptest::Document doc;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "channel list", wxPoint(40, 40), wxSize(320, 400));
    // A child of the frame, which destroys it. The fixture therefore has no delete for either
    // window, just the Destroy call in its destructor.
    ChannelListPanel* panel = new ChannelListPanel(frame, 0);
    // One entry for each modelChanged, in order, and a null entry when the panel has no setup. The
    // pointers are kept for comparing addresses and hold no reference to the model.
    std::vector<ChannelFilterModel*> models;
    // One entry for each selectionChanged, so that a test can check the latest selection as well
    // as whether anything was announced at all.
    std::vector<vork::ModelSelection> selections;

    ListFixture()
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        // Both handlers write into this fixture through the captured pointer, so the panel has to
        // be gone before the vectors are. The destructor sees to that.
        panel->modelChanged.connect(panel, [this](vork::RefCountedGuardedPtr<ChannelFilterModel> m) { models.push_back(m.get()); });
        panel->selectionChanged.connect(panel, [this](const vork::ModelSelection& s) { selections.push_back(s); });
    }
    ~ListFixture()
    {
        // The order matters. The panel lets go of the setup while doc still exists; Destroy merely
        // schedules the deletion of a top-level window, and the short run of the event loop
        // carries it out. The members are destroyed after this body, so a last announcement still
        // finds its vectors.
        panel->setSetup({});
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    // The undo history is a model too: the row at its current position gives the title of the
    // latest step, such as "Remove Channels" after a removal.
    String lastUndo() { return doc.history.text(doc.history.index(doc.history.position(), 0), 5); }
    UnifiedChannel* add(const wchar_t* name) { return doc.setup->channelModel().addChannelNamed(4, String(name)); }
    /// Names of the grid's rows, in grid order.
    std::vector<String> shown() const
    {
        std::vector<String> names;
        vork::Model* m = panel->grid()->model();
        // Without a model on the grid the condition fails at once and the result is empty, so a
        // test may call this at any stage.
        for (int r = 0; m && r < m->rowCount(); ++r)
            names.push_back(m->text(m->index(r, 0), vork::RoleDisplay));
        return names;
    }
    // The numbers are rows as the grid shows them, after sorting, and not rows of the channel
    // model. Their order is kept: selecting beta and then Alpha gives the names back in that
    // order.
    void selectGridRows(const std::vector<int>& rows)
    {
        vork::ModelSelection selection;
        for (int r : rows)
            selection.add(vork::ModelIndex(r, 0));
        panel->grid()->setSelection(selection);
    }
    std::vector<int> gridRows() const
    {
        std::vector<int> rows;
        for (const vork::ModelIndex& i : panel->grid()->selection())
            rows.push_back(i.row());
        return rows;
    }
    // Asks the panel and not the grid, so a comparison with these names also tests the way back
    // from grid rows through the sort proxy, and an owner proxy if there is one, to the channels.
    std::vector<String> selectedNames() const
    {
        std::vector<String> names;
        for (const auto& c : panel->selectedChannels())
            names.push_back(c->getName());
        return names;
    }
};

TEST(ChannelListPanel, WithoutASetup)
{
    ListFixture f;
    f.panel->rebuild();
    // Exactly one entry: a rebuild without a setup still announces its model, and that model is
    // null. Listeners have to cope with that.
    EXPECT_EQ(f.models, std::vector<ChannelFilterModel*> { nullptr });
    EXPECT_FALSE(f.panel->addButton()->IsEnabled());
    EXPECT_FALSE(f.panel->removeButton()->IsEnabled());
    EXPECT_TRUE(f.panel->emptyNotice()->IsShown());
    // the notice is drawn in the colours of the list it stands in for
    EXPECT_EQ(f.panel->emptyNotice()->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(f.panel->emptyNotice()->GetForegroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    EXPECT_TRUE(f.panel->selectedChannels().empty());
    EXPECT_FALSE(f.panel->selectItem(nullptr));
    EXPECT_FALSE(f.panel->selectItem(f.doc.setup->setupItem().get())) << "no list to find it in";
}

// Without a setup: the notice in place of the list; with one: the sorted list, one channel chosen.
TEST(ChannelListPanel, LayoutTable)
{
    ListFixture f;
    f.frame->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.panel, QOR_TEST_DATA "/layouts/channel_list_panel_empty.txt"));
    f.add(L"beta");
    f.add(L"Alpha");
    f.panel->setSetup(f.doc.setup);
    const std::vector<String> names = f.shown();
    // The row is looked up because the list may hold other channels than the two added here. A
    // name that is not found would give the number of rows, one past the last.
    f.selectGridRows({ static_cast<int>(std::find(names.begin(), names.end(), L"beta") - names.begin()) });
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.panel, QOR_TEST_DATA "/layouts/channel_list_panel.txt"));
}

TEST(ChannelListPanel, RebuildAnnouncesTheModelAndSortsByName)
{
    ListFixture f;
    f.add(L"beta");
    f.add(L"Alpha");
    f.panel->setSetup(f.doc.setup);
    ASSERT_EQ(f.models.size(), 1u);
    // Addresses can be compared because asking the setup again for the same flags gives the same
    // model. These flags go with the unticked box for predefined channels; ticking it leaves 16
    // alone.
    EXPECT_EQ(f.models.back(), &f.doc.setup->channelFilterModel(16 | 8));
    EXPECT_EQ(f.panel->channelModel(), f.models.back());
    const std::vector<String> names = f.shown();
    ASSERT_GE(names.size(), 2u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const String& a, const String& b) { return a.CmpNoCase(b) < 0; }));
    EXPECT_TRUE(f.panel->addButton()->IsEnabled());
    // Nothing has been selected yet. The same button is checked again below once a row is chosen,
    // which is what enables it.
    EXPECT_FALSE(f.panel->removeButton()->IsEnabled());
    EXPECT_FALSE(f.panel->emptyNotice()->IsShown());
    f.frame->Show();
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(f.frame, "channel_list_panel");

    // The selection is announced in rows of the channel model; one channel or several.
    const int alpha = static_cast<int>(std::find(names.begin(), names.end(), L"Alpha") - names.begin());
    const int beta = static_cast<int>(std::find(names.begin(), names.end(), L"beta") - names.begin());
    f.selectGridRows({ beta });
    ASSERT_FALSE(f.selections.empty());
    ASSERT_EQ(f.selections.back().size(), 1);
    // The announced row goes to objectAt as it is, with no mapping. Leaving other channels aside,
    // beta is row 0 of the channel model, as it was added first, but row 1 of the sorted grid; a
    // grid row announced by mistake would name Alpha here.
    EXPECT_EQ(f.panel->channelModel()->objectAt(f.selections.back().at(0).row())->getName(), L"beta");
    EXPECT_EQ(f.panel->selectedChannel()->getName(), L"beta");
    EXPECT_TRUE(f.panel->removeButton()->IsEnabled());
    f.selectGridRows({ beta, alpha });
    // With two rows selected there is no single channel to return, so selectedChannel() is null
    // while selectedChannels() lists both.
    EXPECT_FALSE(f.panel->selectedChannel());
    EXPECT_EQ(f.selectedNames(), (std::vector<String> { L"beta", L"Alpha" }));
}

// Either way round the list sorts by name without regard to case; names equal but for case keep
// the order of the channel list.
TEST(ChannelListPanel, BothSortDirectionsKeepNamesEqualButForCaseInTheirOrder)
{
    ListFixture f;
    f.add(L"beta");
    f.add(L"alpha");
    f.add(L"Beta");
    f.panel->setSetup(f.doc.setup);
    // Keeps just the names this test added, whatever their case, so that other channels in the
    // list do not disturb the comparison.
    const auto ours = [&] {
        std::vector<String> out;
        for (const String& name : f.shown())
            if (name.CmpNoCase(L"alpha") == 0 || name.CmpNoCase(L"beta") == 0)
                out.push_back(name);
        return out;
    };
    // The three names tell the possible sorts apart. One that minds the case would put Beta first,
    // before alpha; this one puts alpha first and leaves beta before Beta, as they were added.
    EXPECT_EQ(ours(), (std::vector<String> { L"alpha", L"beta", L"Beta" }));
    f.panel->sortProxy().setSort(0, vork::ModelSortMode::Descending);
    // Descending is not the ascending list read backwards, which would be Beta, beta, alpha. The
    // two equal names stay in the order they were added.
    EXPECT_EQ(ours(), (std::vector<String> { L"beta", L"Beta", L"alpha" }));
    const std::vector<String> names = f.shown();
    // Read from the end, the whole list must ascend. The comparison takes beta and Beta as equal,
    // so their order, checked just above, does not matter here.
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend(), [](const String& a, const String& b) { return a.CmpNoCase(b) < 0; }));
    f.panel->sortProxy().setSort(0, vork::ModelSortMode::Ascending);
    EXPECT_EQ(ours(), (std::vector<String> { L"alpha", L"beta", L"Beta" }));
}

TEST(ChannelListPanel, RemovingRowsSelectsTheRowThatFollowed)
{
    ListFixture f;
    for (const wchar_t* name : { L"A1", L"A2", L"A3", L"A4", L"A5", L"A6" })
        f.add(name);
    f.panel->setSetup(f.doc.setup);
    std::vector<String> before = f.shown();
    const int first = static_cast<int>(std::find(before.begin(), before.end(), L"A1") - before.begin());
    // With A1 at row first, these are A3, A4 and A5.
    f.selectGridRows({ first + 2, first + 3, first + 4 });
    f.panel->removeChannels();
    std::vector<String> after = f.shown();
    EXPECT_EQ(after.size(), before.size() - 3);
    EXPECT_EQ(std::count(after.begin(), after.end(), L"A3"), 0);
    // A6 stood at first + 5 and moves up by the three rows removed, to first + 2. That is also the
    // row where the removed block began.
    EXPECT_EQ(f.gridRows(), std::vector<int> { first + 2 });
    EXPECT_EQ(f.panel->selectedChannel()->getName(), L"A6");
    EXPECT_EQ(f.lastUndo(), L"Remove Channels");

    // The last row: the new last row is selected.
    const int last = static_cast<int>(after.size()) - 1;
    f.selectGridRows({ last });
    f.panel->removeChannels();
    // No row followed the removed one, so the selection falls back by one, to the row that is now
    // the last.
    EXPECT_EQ(f.gridRows(), std::vector<int> { last - 1 });

    // The first row: the row that followed, now the first, is selected.
    ASSERT_EQ(f.shown().at(0), L"A1");
    f.selectGridRows({ 0 });
    f.panel->removeChannels();
    EXPECT_EQ(f.shown().at(0), L"A2");
    EXPECT_EQ(f.gridRows(), std::vector<int> { 0 });
}

// A rename sorts the rows again and the highlight goes with the channel; when the channel is gone
// before it could follow, the selection that the removal made stays.
TEST(ChannelListPanel, TheHighlightFollowsARenamedChannelWhileItLives)
{
    const struct
    {
        const char* name;
        bool removedAtOnce; ///< the renamed channel is removed before the loop runs again
        std::vector<String> selected;
    } cases[] = {
        { "renamed", false, { L"Z2" } },
        { "renamed, then removed", true, { L"A4" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        UnifiedChannel* second = nullptr;
        for (const wchar_t* name : { L"A1", L"A2", L"A3", L"A4" }) {
            UnifiedChannel* channel = f.add(name);
            // Kept so that the channel can be renamed later through its pointer, when its name and
            // its row no longer find it.
            if (String(name) == L"A2")
                second = channel;
        }
        ASSERT_NE(second, nullptr);
        f.panel->setSetup(f.doc.setup);
        // Reads the grid afresh on each call, since the rename moves the rows: A1, A2, A3, A4
        // turns into A1, A3, A4, Z2.
        const auto rowOf = [&](const wchar_t* name) {
            const std::vector<String> now = f.shown();
            return static_cast<int>(std::find(now.begin(), now.end(), String(name)) - now.begin());
        };
        f.selectGridRows({ rowOf(L"A2") });
        ASSERT_EQ(f.selectedNames(), std::vector<String> { L"A2" });
        {
            // The rename runs inside an undo scope that closes at the end of this block, before
            // the removal or the event loop has its turn.
            SetupUndoScope scope(*f.doc.setup, String("rename"));
            second->setName(String(L"Z2"));
        }
        if (c.removedAtOnce) {
            // The highlight follows a rename later, from the event loop, which has not run yet; so
            // the row of Z2 is selected by hand. Removing it, the last row, selects A4.
            f.selectGridRows({ rowOf(L"Z2") });
            f.panel->removeChannels();
        }
        // Gives the delayed follow-up its chance. In the second case it finds the channel gone and
        // must leave A4 selected.
        qor::testing::pumpFor(50);
        EXPECT_EQ(f.selectedNames(), c.selected);
    }
}

// Shift with an arrow key widens the selection, so several channels are chosen from the keyboard.
TEST(ChannelListPanel, ShiftAndAnArrowKeyWidenTheSelection)
{
    ListFixture f;
    for (const wchar_t* name : { L"A1", L"A2", L"A3" })
        f.add(name);
    f.panel->setSetup(f.doc.setup);
    ASSERT_GE(f.shown().size(), 3u);
    f.selectGridRows({ 0 });
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.m_shiftDown = true;
    // The key goes straight to the grid's viewport, so the test needs neither the keyboard focus
    // nor a visible window.
    f.panel->grid()->viewport()->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(f.gridRows(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(f.selectedNames(), (std::vector<String> { L"A1", L"A2" }));
}

TEST(ChannelListPanel, RemovingEveryRowShowsTheEmptyNotice)
{
    ListFixture f;
    f.add(L"Only");
    f.panel->setSetup(f.doc.setup);
    std::vector<int> rows;
    // All rows shown are taken, not just the one added, since a single channel left over would
    // keep the notice hidden.
    for (int r = 0; r < static_cast<int>(f.shown().size()); ++r)
        rows.push_back(r);
    f.selectGridRows(rows);
    f.panel->removeChannels();
    EXPECT_TRUE(f.shown().empty());
    EXPECT_TRUE(f.panel->grid()->selection().isEmpty());
    EXPECT_TRUE(f.panel->emptyNotice()->IsShown());
    EXPECT_FALSE(f.panel->removeButton()->IsEnabled());
}

// A list longer than its window scrolls to the channel chosen while the notice is hidden (the test
// main fails the test on the toolkit's complaint about moving a hidden window); once the list is
// empty again the notice stands in the middle of the cells.
TEST(ChannelListPanel, ALongListScrollsAndTheNoticeComesBackWhenItEmpties)
{
    ListFixture f;
    std::vector<UnifiedChannel*> channels;
    for (int i = 0; i < 60; ++i)
        channels.push_back(f.add((L"Channel " + std::to_wstring(i)).c_str()));
    f.panel->setSetup(f.doc.setup);
    f.frame->Show();
    // Scrolling depends on the real size of the viewport, so the test waits until the window is on
    // screen before it chooses a channel.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.panel->grid()->viewport()->IsShownOnScreen(); }));
    EXPECT_FALSE(f.panel->emptyNotice()->IsShown());
    const std::vector<String> names = f.shown();
    ASSERT_GE(names.size(), 60u);
    UnifiedChannel* last = nullptr;
    // The last row is matched back to its channel by name. In plain character order "Channel 9"
    // comes after "Channel 59", so the channel added last need not be the last one shown.
    for (UnifiedChannel* c : channels)
        if (c->getName() == names.back())
            last = c;
    ASSERT_TRUE(last);
    f.panel->selectChannels({ vork::GuardedPtr<Channel>(last) });
    // The view starts at 0 while the top of the list is showing. Sixty rows do not fit a window
    // 400 pixels high, so choosing the last one has to move it.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return f.panel->grid()->GetViewStart().y > 0; })) << "the list did not scroll";
    qor::testing::pumpFor(50);

    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(names.size()); ++r)
        rows.push_back(r);
    f.selectGridRows(rows);
    f.panel->removeChannels();
    ASSERT_TRUE(f.panel->emptyNotice()->IsShown());
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.panel->emptyNotice()->IsShownOnScreen(); }));
    // Both rectangles are in screen coordinates, which lets them be compared although the windows
    // may have different parents. The client size leaves the scroll bars out of the cells.
    const wxRect cells(f.panel->grid()->viewport()->GetScreenPosition(), f.panel->grid()->viewport()->GetClientSize());
    const wxRect notice = f.panel->emptyNotice()->GetScreenRect();
    EXPECT_TRUE(cells.Contains(notice)) << "the notice stands outside the cells";
    // Halving whole pixels can lose one on either side, hence the margin of two.
    EXPECT_NEAR(notice.x + notice.width / 2, cells.x + cells.width / 2, 2);
    EXPECT_NEAR(notice.y + notice.height / 2, cells.y + cells.height / 2, 2);
    vork::gui::wx::testing::saveScreenshot(f.frame, "channel_list_emptied");
}

TEST(ChannelListPanel, PredefinedChannelsAreShownOnRequestAndNeverRemoved)
{
    ListFixture f;
    UnifiedChannel* mine = f.add(L"Mine");
    f.panel->setSetup(f.doc.setup);
    const std::size_t plain = f.shown().size();
    f.panel->selectChannels({ vork::GuardedPtr<Channel>(mine) });
    ASSERT_EQ(f.selectedNames(), std::vector<String> { L"Mine" });

    f.panel->showPredefinedBox()->SetValue(true);
    // The signal is sent by hand after the value is set, so the panel reacts as it would to a
    // click. It reads the new state and rebuilds on another filter model.
    f.panel->showPredefinedBox()->toggled.emit(true);
    EXPECT_EQ(f.models.back(), &f.doc.setup->channelFilterModel(16));
    EXPECT_EQ(f.selectedNames(), std::vector<String> { L"Mine" }); // kept across the rebuild
    ASSERT_GT(f.shown().size(), plain) << "a new setup has predefined channels";

    // Fetched after the box was ticked, because that rebuild replaced the model and the earlier
    // one does not list the predefined channels.
    ChannelFilterModel* model = f.panel->channelModel();
    UnifiedChannel* predefined = nullptr;
    for (int r = 0; r < model->rowCount() && !predefined; ++r)
        if (model->objectAt(r)->getFlags() & ChannelPredefined)
            predefined = model->objectAt(r);
    ASSERT_NE(predefined, nullptr);
    const std::size_t all = f.shown().size();
    f.panel->selectChannels({ vork::GuardedPtr<Channel>(mine), vork::GuardedPtr<Channel>(predefined) });
    // Has to exist before the removal: it collects the message that would otherwise be shown to a
    // user, and texts() is checked for exactly one.
    platform::ui::ScriptedUi ui;
    f.panel->removeChannels();
    // The removal is all or nothing. Mine could have been removed, but one predefined channel in
    // the selection keeps both.
    EXPECT_EQ(f.shown().size(), all);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(ui.texts().front(), "Can't delete predefined channel \"" + vork::toUtf8(predefined->getName()) + "\"");
    EXPECT_TRUE(f.panel->grid()->selection().isEmpty());
}

TEST(ChannelListPanel, AddingSelectsTheNewChannel)
{
    ListFixture f;
    f.panel->setSetup(f.doc.setup);
    // Drops what setSetup may have announced, so that the entries checked below come from the
    // addition.
    f.selections.clear();
    f.panel->addChannel();
    const auto selected = f.panel->selectedChannel();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getName(), L"Channel 1");
    ASSERT_FALSE(f.selections.empty());
    // The announced row leads to the very channel that the panel reports as selected, so model and
    // selection were already in step when the signal went out.
    EXPECT_EQ(f.panel->channelModel()->objectAt(f.selections.back().at(0).row()), selected.get());
    f.panel->addChannel();
    EXPECT_EQ(f.panel->selectedChannel()->getName(), L"Channel 2");
}

// After an addition the name field takes the keyboard with its whole text selected once it is
// enabled and on screen; it is tried for a short while only, and a hidden or disabled field is
// left alone.
TEST(ChannelListPanel, TheNewChannelsNameFieldTakesTheKeyboardOnceItCan)
{
    struct Case
    {
        const char* name;
        bool enabled, shown;
        int enableAfterMs; // -1: never
        bool selected;
    };
    const Case cases[] = {
        { "ready at once", true, true, -1, true },
        { "disabled", false, true, -1, false },
        { "hidden", true, false, -1, false },
        { "enabled long after", false, true, 500, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        auto* field = new wxTextCtrl(f.frame, wxID_ANY, "Channel 1");
        f.frame->GetSizer()->Add(field, 0, wxEXPAND);
        field->Enable(c.enabled);
        field->Show(c.shown);
        f.frame->Layout();
        f.frame->Show();
        ASSERT_TRUE(qor::testing::pumpUntil([&f] { return f.frame->IsShownOnScreen(); }));
        // Clears the selection, so that a fully selected text found later can only be the panel's
        // doing.
        field->SetSelection(0, 0);
        f.panel->setSetup(f.doc.setup);
        // The field belongs to the frame; the panel is merely told about it. It is taken back with
        // nullptr at the end of each case, before the fixture destroys the frame.
        f.panel->setNewItemField(field);
        f.panel->addChannel();
        qor::testing::pumpFor(50);
        // In the last case the field is enabled some 550 ms after the addition: 50 from the wait
        // above and 500 here. The panel must have given up by then, or it would seize the keyboard
        // from whatever the user is doing.
        if (c.enableAfterMs >= 0) {
            qor::testing::pumpFor(c.enableAfterMs);
            field->Enable();
            qor::testing::pumpFor(50);
        }
        long from = -1, to = -1;
        field->GetSelection(&from, &to);
        // "Channel 1" has nine characters, so 0 to 9 is the whole text. The limits start at -1 and
        // cannot pass for a selection if they are never filled in.
        EXPECT_EQ(from == 0 && to == 9, c.selected) << from << ".." << to;
        f.panel->setNewItemField(nullptr);
    }
}

// Another channel chosen before the new one's name field is ready: the field stays out, or the keys
// typed next would rename the other channel.
TEST(ChannelListPanel, TheNameFieldStaysOutWhenAnotherChannelIsChosenFirst)
{
    ListFixture f;
    UnifiedChannel* other = f.add(L"Other");
    auto* field = new wxTextCtrl(f.frame, wxID_ANY, "Channel 1");
    f.frame->GetSizer()->Add(field, 0, wxEXPAND);
    f.frame->Layout();
    f.frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&f] { return f.frame->IsShownOnScreen(); }));
    field->SetSelection(0, 0);
    f.panel->setSetup(f.doc.setup);
    f.panel->setNewItemField(field);
    f.panel->addChannel();
    // Follows the addition with no run of the event loop between them, so the choice is made
    // before a delayed attempt to focus the field can happen.
    f.panel->selectChannels({ vork::GuardedPtr<Channel>(other) });
    qor::testing::pumpFor(100);
    ASSERT_EQ(f.selectedNames(), std::vector<String> { L"Other" });
    long from = -1, to = -1;
    field->GetSelection(&from, &to);
    EXPECT_FALSE(from == 0 && to == 9) << "the field took the keys";
    f.panel->setNewItemField(nullptr);
}

TEST(ChannelListPanel, SelectItemAndAnotherSetup)
{
    ListFixture f;
    UnifiedChannel* speed = f.add(L"Speed");
    f.panel->setSetup(f.doc.setup);
    // The tree item belongs to the setup channel inside the unified one. selectItem has to find
    // the unified channel that owns it, since that is what the list shows.
    SetupItemPtr item = speed->getMainChannel()->item();
    ASSERT_TRUE(item);
    EXPECT_TRUE(f.panel->selectItem(item.get()));
    EXPECT_EQ(f.selectedNames(), std::vector<String> { L"Speed" });
    // An item no listed channel owns leaves the selection as it is.
    EXPECT_FALSE(f.panel->selectItem(f.doc.setup->setupItem().get()));
    EXPECT_EQ(f.selectedNames(), std::vector<String> { L"Speed" });

    // Another setup: a new model, and nothing of the old selection.
    setuptest::Document other;
    f.panel->setSetup(other.setup);
    EXPECT_EQ(f.models.back(), &other.setup->channelFilterModel(16 | 8));
    EXPECT_TRUE(f.panel->selectedChannels().empty());
    // The second document is declared after the fixture and so is destroyed before it. The panel
    // must let go of its setup here, not in the fixture's destructor.
    f.panel->setSetup({});
    EXPECT_EQ(f.models.back(), nullptr);
}

TEST(ChannelListPanel, OwnerProxyBetweenSortAndChannelModel)
{
    ListFixture f;
    f.add(L"Gamma");
    vork::RefCountedGuardedPtr<vork::ForwardingModelProxy> proxy(new vork::ForwardingModelProxy);
    f.panel->setOwnerProxy(proxy.get());
    f.panel->setSetup(f.doc.setup);
    // From the bottom up the chain is channel model, owner proxy, sort proxy, grid. The proxy was
    // set before there was a setup, so the rebuild has to put it in place.
    EXPECT_EQ(proxy->sourceModel(), f.panel->channelModel());
    EXPECT_EQ(f.panel->sortProxy().sourceModel(), proxy.get());
    const std::vector<String> names = f.shown();
    const int gamma = static_cast<int>(std::find(names.begin(), names.end(), L"Gamma") - names.begin());
    f.selectGridRows({ gamma });
    EXPECT_EQ(f.selectedNames(), std::vector<String> { L"Gamma" });
    f.panel->setOwnerProxy(nullptr);
    // Taking the owner proxy out joins the sort proxy directly to the channel model again. This
    // also unhooks the local proxy before its pointer goes out of scope.
    EXPECT_EQ(f.panel->sortProxy().sourceModel(), f.panel->channelModel());
    f.panel->setSetup({});
}

// A rebuild on the same setup keeps the sorted list's source, so the grid neither re-sorts nor
// announces its selection again; with or without an owner proxy.
TEST(ChannelListPanel, ARebuildOnTheSameModelKeepsTheSortedSource)
{
    for (const bool owned : { false, true }) {
        SCOPED_TRACE(owned ? "owner proxy" : "no owner proxy");
        int newSources = 0; // counted until the fixture has gone: it lets go of the setup last
        ListFixture f;
        f.add(L"Gamma");
        vork::RefCountedGuardedPtr<vork::ForwardingModelProxy> proxy(new vork::ForwardingModelProxy);
        if (owned)
            f.panel->setOwnerProxy(proxy.get());
        f.panel->setSetup(f.doc.setup);
        const std::vector<String> names = f.shown();
        f.selectGridRows({ static_cast<int>(std::find(names.begin(), names.end(), L"Gamma") - names.begin()) });
        ASSERT_EQ(f.selectedNames(), std::vector<String> { L"Gamma" });
        // Connected after the setup is in place, so the first source is not counted. From here on
        // the count stays at 0 if the rebuild leaves the source alone.
        f.panel->sortProxy().sourceChanged.connect(f.panel, [&](vork::Model*, vork::Model*) { ++newSources; });
        // The number so far, selection above included. A rebuild that reset the grid and restored
        // the selection would end with the same names but a higher number.
        const std::size_t announced = f.selections.size();
        f.panel->rebuild();
        EXPECT_EQ(newSources, 0);
        EXPECT_EQ(f.selections.size(), announced);
        EXPECT_EQ(f.selectedNames(), std::vector<String> { L"Gamma" });
        if (owned)
            f.panel->setOwnerProxy(nullptr);
    }
}

/// An owner proxy that lists its source's rows in reverse order.
struct ReversingProxy : vork::ForwardingModelProxy
{
    // This mapping is its own inverse: with four rows, 0 goes to 3 and 3 back to 0. That is why
    // both directions, for single rows and for selections, can use it. An invalid index, or a
    // proxy without a source, gets its index back unchanged.
    vork::ModelIndex flip(const vork::ModelIndex& index) const
    {
        if (!index.isValid() || !sourceModel())
            return index;
        return vork::ModelIndex(sourceModel()->rowCount() - 1 - index.row(), index.column());
    }
    vork::ModelIndex mapToSource(const vork::ModelIndex& index) const override { return flip(index); }
    vork::ModelIndex mapFromSource(const vork::ModelIndex& index) const override { return flip(index); }
    // Each index is flipped on its own and added in the order of the selection, so the selection's
    // order survives the mapping.
    vork::ModelSelection mapSelectionToSource(const vork::ModelSelection& selection) const override
    {
        vork::ModelSelection out;
        for (const vork::ModelIndex& index : selection)
            out.add(flip(index));
        return out;
    }
    vork::ModelSelection mapSelectionFromSource(const vork::ModelSelection& selection) const override
    {
        return mapSelectionToSource(selection);
    }
};

// Grid rows are taken back through a reordering owner proxy to the channel model's rows.
TEST(ChannelListPanel, AReorderingOwnerProxyStillSelectsTheChannelShown)
{
    ListFixture f;
    for (const wchar_t* name : { L"Alpha", L"Bravo", L"Charlie", L"Delta" })
        f.add(name);
    vork::RefCountedGuardedPtr<ReversingProxy> proxy(new ReversingProxy);
    f.panel->setOwnerProxy(proxy.get());
    f.panel->setSetup(f.doc.setup);
    ASSERT_EQ(f.panel->sortProxy().sourceModel(), proxy.get());
    const std::vector<String> names = f.shown();
    // The two ends are the rows a missed mapping would swap. With just these four channels, Alpha
    // is row 0 of the channel model and row 3 of the proxy; skipping the proxy on the way back
    // would select Delta instead.
    for (const wchar_t* name : { L"Alpha", L"Delta" }) {
        SCOPED_TRACE(String(name).utf8_string());
        const auto at = std::find(names.begin(), names.end(), String(name));
        ASSERT_NE(at, names.end());
        f.selectGridRows({ static_cast<int>(at - names.begin()) });
        EXPECT_EQ(f.selectedNames(), std::vector<String> { String(name) });
        ASSERT_FALSE(f.selections.empty());
        ASSERT_EQ(f.selections.back().size(), 1);
        EXPECT_EQ(f.panel->channelModel()->objectAt(f.selections.back().at(0).row())->getName(), String(name));
    }
    f.panel->setOwnerProxy(nullptr);
    f.panel->setSetup({});
}

/// An owner proxy that adds columns with the given titles after the channel column.
struct TitledColumnsProxy : vork::ForwardingModelProxy
{
    // Filled before the proxy is handed to the panel; nothing here announces a later change of the
    // columns.
    std::vector<String> titles;
    int columnCount(const vork::ModelIndex&) const override { return 1 + static_cast<int>(titles.size()); }
    String columnTitle(int column, const vork::ModelIndex& parent) const override
    {
        // Title 0 belongs to column 1, as column 0 is the channel column with its source's title.
        // at() throws on a column beyond the titles instead of reading past them.
        return column == 0 ? vork::ForwardingModelProxy::columnTitle(column, parent)
                           : titles.at(static_cast<std::size_t>(column - 1));
    }
};

// Every column after the first is at least as wide as its title; the first takes what is left.
// A column dragged narrower stops at 48 pixels (scaled for the screen).
TEST(ChannelListPanel, AColumnIsNeverNarrowerThanFortyEightPixels)
{
    ListFixture f;
    f.add(L"Oil");
    vork::RefCountedGuardedPtr<TitledColumnsProxy> proxy(new TitledColumnsProxy);
    proxy->titles = { String(L"x"), String(L"y") };
    f.panel->setOwnerProxy(proxy.get());
    f.panel->setSetup(f.doc.setup);
    f.frame->Show();
    auto* grid = f.panel->grid();
    // Sizes mean nothing until the window has been laid out, so the test waits for a viewport of
    // usable width.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid->viewport()->GetClientSize().x > 100; }));
    ASSERT_EQ(grid->columnAxis()->count(), 3);
    // Asks for 3 pixels, far below the limit, in the middle one of three columns; the result has
    // to be the scaled 48.
    grid->setColumnSize(1, 3.0f); // the last column takes what is left
    EXPECT_FLOAT_EQ(grid->columnAxis()->size(1), static_cast<float>(vork::gui::wx::dpiScale(f.panel, 48)));
    f.panel->setOwnerProxy(nullptr);
}

TEST(ChannelListPanel, ColumnsAfterTheFirstFitTheirTitles)
{
    const String wide(L"A title wider than a fifth of the list");
    struct Case
    {
        const char* name;
        std::vector<String> titles;
        // Whether column 1 and column 2 have to grow beyond the fifth of the width that they are
        // given below.
        bool firstWide, secondWide;
    };
    const Case cases[] = {
        { "short titles", { String(L"x"), String(L"y") }, false, false },
        { "one wide title", { wide, String(L"y") }, true, false },
        { "a wide last title", { String(L"x"), wide }, false, true },
        { "both wide", { wide, wide + L" too" }, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        vork::RefCountedGuardedPtr<TitledColumnsProxy> proxy(new TitledColumnsProxy);
        proxy->titles = c.titles;
        f.panel->setOwnerProxy(proxy.get());
        f.panel->setSetup(f.doc.setup);
        f.frame->SetSize(wxSize(1000, 400));
        f.frame->Show();
        auto* grid = f.panel->grid();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid->viewport()->GetClientSize().x > 900; }));
        // A request, not the final layout: 60, 20 and 20 percent. Columns 1 and 2 keep their fifth
        // when the title fits and grow when it does not.
        f.panel->setColumnProportions({ 0.6f, 0.2f, 0.2f });
        auto* axis = grid->columnAxis();
        const float width = static_cast<float>(grid->viewport()->GetClientSize().x);
        // Checks that the fonts on this machine leave room for the case. When both titles are wide
        // the second is the longer one, so below a third of the width each can fit beside a first
        // column.
        ASSERT_LT(static_cast<float>(grid->GetTextExtent(wxString(c.titles[1])).x), width / 3);
        const float r1 = axis->relativeSize(1), r2 = axis->relativeSize(2);
        for (int column : { 1, 2 }) {
            SCOPED_TRACE(column);
            const float title = static_cast<float>(grid->GetTextExtent(wxString(c.titles[column - 1])).x);
            const float r = axis->relativeSize(column);
            // Picks the flag for the column at hand. A wide title has to push its column past 0.2,
            // and a short one must leave the share just as it was asked for.
            if (column == 1 ? c.firstWide : c.secondWide) {
                EXPECT_GT(r * width, title + 4); // the title and a margin
                EXPECT_GT(r, 0.2f);
            } else {
                EXPECT_FLOAT_EQ(r, 0.2f);
            }
        }
        // The first column pays for the others: with short titles it has 1 - 0.2 - 0.2 = 0.6, and
        // less as soon as one of them grows.
        EXPECT_NEAR(axis->relativeSize(0), 1.0f - r1 - r2, 1e-5);
        f.panel->setOwnerProxy(nullptr);
        f.panel->setSetup({});
    }
}

/// A text editor for every cell; counts the editors it made.
struct CountingEditors : vork::gui::wx::ModelEditorFactory
{
    int made = 0;
    wxWindow* createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex&, const vork::EditorAlignment&,
        vork::ModelEditorHost*) override
    {
        // The count is how the test below learns that a cell went into editing. The text control
        // itself is a child of the grid's window.
        ++made;
        return new wxTextCtrl(parent, wxID_ANY);
    }
};

TEST(ChannelListPanel, APressOnTheSelectedRowOnlySelects)
{
    struct Case
    {
        const char* name;
        int gesture; // 0 single click, 1 double click, 2 F2
        bool opens;
    };
    const Case cases[] = {
        { "click on the selected row", 0, false },
        { "double click", 1, true },
        { "F2", 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        f.add(L"Oil");
        f.panel->setSetup(f.doc.setup);
        // Declared after the fixture and so destroyed before it, which is why the grid is given a
        // null factory at the end of each case.
        CountingEditors editors;
        f.panel->grid()->setEditorFactory(&editors);
        f.frame->Show();
        f.frame->Raise();
        qor::testing::pumpUntil([&] { return f.panel->grid()->IsShownOnScreen(); });
        qor::testing::pumpFor(30);
        const std::vector<String> names = f.shown();
        const int oil = static_cast<int>(std::find(names.begin(), names.end(), L"Oil") - names.begin());
        ASSERT_LT(oil, static_cast<int>(names.size()));
        f.selectGridRows({ oil });
        vork::gui::wx::AbstractModelGrid* grid = f.panel->grid();
        // The cell rectangle is relative to the viewport, while the simulated mouse needs a screen
        // position, hence the conversion of the cell's centre.
        const wxRect cell = grid->clientCellRect(oil, 0);
        const wxPoint at = grid->viewport()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
        int clicks = 0;
        // The plain click is expected to open nothing, and a click that never arrived would look
        // the same. Counting it proves that the grid had it before the editors are counted.
        grid->cellClicked.connect(nullptr, [&](vork::gui::wx::GridCellEvent&) { ++clicks; });
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        // The pointer moves asynchronously; clicking before it has arrived could hit another
        // place.
        qor::testing::pumpUntil([&] { return wxGetMousePosition() == at; });
        if (c.gesture == 0) {
            sim.MouseClick();
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return clicks >= 1; }));
            // Allows time for an editor that opens late, after the click itself has been handled.
            qor::testing::pumpFor(50);
        } else if (c.gesture == 1) {
            sim.MouseDblClick();
            qor::testing::pumpUntil([&] { return editors.made > 0; });
        } else {
            // A simulated key goes to the window that has the focus, so without this F2 could end
            // up elsewhere.
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid->viewport()));
            sim.Char(WXK_F2);
            qor::testing::pumpUntil([&] { return editors.made > 0; });
        }
        EXPECT_EQ(editors.made > 0, c.opens);
        EXPECT_EQ(f.selectedNames(), std::vector<String> { L"Oil" });
        // Closes an editor left open by the double click or F2 while its factory is still set, and
        // discards its text so that the channel keeps its name.
        grid->endEdit(vork::CloseEditorAction::Cancel);
        grid->setEditorFactory(nullptr);
    }
}

} // namespace
