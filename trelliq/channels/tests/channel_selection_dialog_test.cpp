// The channel selection dialog, shown modeless: choices with and without the None row, the add
// button's filters, and the geometry and sort order kept in the settings.
#include "trelliq/channels/channel_selection_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <wx/frame.h>

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/channels/tests/channels_test_app.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using vork::String;

// Shared by the tests here: a document with two named channels and an owner frame for the dialogs.
// The channel pointers come from the document's channel model and are never deleted here, so they
// are used only while doc lives.
struct DialogFixture
{
    setuptest::Document doc;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    UnifiedChannel* a;
    UnifiedChannel* b;
    DialogFixture()
    {
        // The dialog reads its sort order from the settings when it is constructed, so an order
        // left by an earlier test would change the rows. An empty string gives the ascending
        // default, and it has to be stored before any dialog is made.
        wxGetApp().settings().setValue(L"ChannelSelectionDialog/sort", vork::Variant(String()));
        a = doc.setup->channelModel().addChannelNamed(4, String(L"Alpha"));
        b = doc.setup->channelModel().addChannelNamed(4, String(L"Beta"));
    }
    // Destroy only queues a top-level window for deletion, and wx deletes it once events are
    // processed. Pumping here lets the frame and the dialogs go while doc still exists, because
    // members are torn down only after this body has run.
    ~DialogFixture()
    {
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    vork::RefCountedGuardedPtr<ChannelFilterModel> list(ChannelFilterMask filter = 16)
    {
        return vork::RefCountedGuardedPtr<ChannelFilterModel>(&doc.setup->channelFilterModel(filter));
    }
    // Gives the row in the picker model, not in the sorted grid, so the result has to pass through
    // gridSelectionOf before it is used as a grid selection. Returns -1 when the list does not
    // hold the channel.
    int pickerRowOf(ChannelSelectionDialog& d, Channel* channel)
    {
        for (int r = 0; r < d.pickerModel().rowCount(); ++r)
            if (d.pickerModel().channelAt(r).get() == channel)
                return r;
        return -1;
    }
};

// The excluded channel is not offered in the grid; without one every channel is.
TEST(ChannelSelectionDialog, TheExcludedChannelIsNotOffered)
{
    DialogFixture f;
    auto* d = new ChannelSelectionDialog(f.frame, f.list(), 0);
    // Reads the grid's model afresh on each call, so the names come in displayed order and reflect
    // the current exclusion.
    const auto shown = [&] {
        std::vector<String> names;
        vork::Model* m = d->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names.push_back(m->text(m->index(r, 0), vork::RoleDisplay));
        return names;
    };
    const auto has = [](const std::vector<String>& names, const wchar_t* name) {
        return std::find(names.begin(), names.end(), String(name)) != names.end();
    };
    const std::vector<String> all = shown();
    ASSERT_TRUE(has(all, L"Alpha"));
    ASSERT_TRUE(has(all, L"Beta"));
    d->setExcludedChannel(vork::GuardedPtr<Channel>(f.a));
    const std::vector<String> without = shown();
    EXPECT_FALSE(has(without, L"Alpha"));
    EXPECT_TRUE(has(without, L"Beta"));
    // Exactly one row went, so the exclusion took nothing else with it.
    EXPECT_EQ(without.size() + 1, all.size());
    // An empty pointer lifts the exclusion. The comparison that follows covers order as well as
    // content, so Alpha must return to its old place.
    d->setExcludedChannel({});
    EXPECT_EQ(shown(), all);
    d->Destroy();
}

// A plain list with its current channel, and an alarm list with the None row and the Add button.
TEST(ChannelSelectionDialog, LayoutTable)
{
    const struct
    {
        ChannelFilterMask filter;
        int options;
        const char* table;
    } cases[] = {
        { 16, ChannelSelectionDialog::ShowNone, QOR_TEST_DATA "/layouts/channel_selection_dialog.txt" },
        { 0x1000, ChannelSelectionDialog::ShowNone, QOR_TEST_DATA "/layouts/channel_selection_dialog_alarms.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        DialogFixture f;
        // The fixture resets only the sort order. A geometry saved by an earlier dialog would
        // change the size and with it the measured layout, so it is cleared before the dialog is
        // built.
        wxGetApp().settings().setValue(L"ChannelSelectionDialog/geometry", vork::Variant(String()));
        auto* d = new ChannelSelectionDialog(f.frame, f.list(c.filter), c.options);
        if (c.filter == 16)
            d->setCurrentChannel(vork::GuardedPtr<Channel>(f.b));
        d->Show();
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, c.table));
        d->Destroy();
    }
}

// Row 0 stays first in both orders, the None row when shown, else the list's first channel; the
// others follow by name.
TEST(ChannelSelectionDialog, WithoutTheNoneRowTheFirstChannelStaysFirst)
{
    DialogFixture f;
    auto* d = new ChannelSelectionDialog(f.frame, f.list(), 0);
    std::vector<std::wstring> names;
    vork::Model* m = d->grid()->model();
    // Names are lowered because std::is_sorted compares character codes, where every capital A to
    // Z comes before the small letters: "Beta" would sort ahead of "alpha".
    for (int r = 0; r < m->rowCount(); ++r)
        names.push_back(m->text(m->index(r, 0), vork::RoleDisplay).Lower().ToStdWstring());
    // With row 0 left out of the order check, at least two more names are needed for it to mean
    // anything. It also guards the use of names[1] in the failure message.
    ASSERT_GT(names.size(), 2u);
    // The filter list itself, before the dialog sorts it, tells which channel is expected to stay
    // on top.
    const auto source = f.list();
    EXPECT_EQ(names[0], source->text(source->index(0, 0), vork::RoleDisplay).Lower().ToStdWstring());
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end())) << vork::toUtf8(String(names[1]));
    d->Destroy();
}

// Each block builds its own dialog on the same document, so no selection carries over from one
// option set to the next.
TEST(ChannelSelectionDialog, ChoicesWithAndWithoutTheNoneRow)
{
    DialogFixture f;
    {
        auto* d = new ChannelSelectionDialog(f.frame, f.list(), 0);
        EXPECT_FALSE(d->chosenChannel());
        d->setCurrentChannel(vork::GuardedPtr<Channel>(f.b));
        EXPECT_EQ(d->chosenChannel().get(), static_cast<Channel*>(f.b));
        // Without a None row there is no row to stand for an empty pointer, so the selection is
        // cleared instead.
        d->setCurrentChannel({});
        EXPECT_TRUE(d->grid()->selection().isEmpty());
        // the channel in the first row too
        d->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
        const vork::GuardedPtr<Channel> first = d->chosenChannel();
        ASSERT_TRUE(first);
        // Clearing first makes sure that the selection checked next was made by setCurrentChannel
        // and is not the one set by hand above.
        d->setCurrentChannel({});
        d->setCurrentChannel(first);
        EXPECT_EQ(d->grid()->selection().sortedRows(), std::vector<int> { 0 });
        EXPECT_EQ(d->chosenChannel().get(), first.get());
        d->Destroy();
    }
    {
        // below the None row
        auto* d = new ChannelSelectionDialog(f.frame, f.list(), ChannelSelectionDialog::ShowNone);
        d->setCurrentChannel(vork::GuardedPtr<Channel>(f.b));
        EXPECT_EQ(d->chosenChannel().get(), static_cast<Channel*>(f.b));
        // Grid row 0 is the None row here, so the first channel is in row 1, and finding it again
        // must give 1 and not 0.
        d->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(1, 0)));
        const vork::GuardedPtr<Channel> first = d->chosenChannel();
        ASSERT_TRUE(first);
        d->setCurrentChannel({});
        d->setCurrentChannel(first);
        EXPECT_EQ(d->grid()->selection().sortedRows(), std::vector<int> { 1 });
        EXPECT_EQ(d->chosenChannel().get(), first.get());
        d->Destroy();
    }
    {
        auto* d = new ChannelSelectionDialog(f.frame, f.list(), ChannelSelectionDialog::ShowNone);
        d->Show();
        vork::gui::wx::testing::saveScreenshot(d, "channel_selection_none");
        // Picker row 0 is the None row. It counts as a selected row but yields no channel, neither
        // as a single choice nor in the list of choices.
        d->grid()->setSelection(d->gridSelectionOf({ 0 }));
        EXPECT_FALSE(d->chosenChannel());
        std::vector<vork::GuardedPtr<Channel>> chosen;
        d->chosenChannels(chosen);
        EXPECT_TRUE(chosen.empty());
        d->Destroy();
    }
    {
        auto* d = new ChannelSelectionDialog(
            f.frame, f.list(), ChannelSelectionDialog::ShowNone | ChannelSelectionDialog::MultiSelect);
        EXPECT_EQ(d->grid()->selectionMode(), 4);
        // Three rows are selected, None, Alpha and Beta, but only two channels come out: the None
        // row is skipped and is not returned as an empty pointer.
        d->grid()->setSelection(d->gridSelectionOf({ 0, f.pickerRowOf(*d, f.a), f.pickerRowOf(*d, f.b) }));
        std::vector<vork::GuardedPtr<Channel>> chosen;
        d->chosenChannels(chosen);
        ASSERT_EQ(chosen.size(), 2u);
        EXPECT_EQ(chosen[0].get(), static_cast<Channel*>(f.a));
        EXPECT_EQ(chosen[1].get(), static_cast<Channel*>(f.b));
        d->setMultipleSelection(false);
        EXPECT_EQ(d->grid()->selectionMode(), 1);
        d->Destroy();
    }
}

// Over no list there is nothing to show as current, whichever channel is asked for.
TEST(ChannelSelectionDialog, WithoutAListNoChannelIsCurrent)
{
    DialogFixture f;
    // An empty list pointer is accepted by the constructor. The channel asked for below is a real
    // one, so only the absence of the list can keep it from being selected.
    auto* d = new ChannelSelectionDialog(f.frame, vork::RefCountedGuardedPtr<ChannelFilterModel>(), 0);
    d->setCurrentChannel(vork::GuardedPtr<Channel>(f.a));
    EXPECT_TRUE(d->grid()->selection().isEmpty());
    EXPECT_FALSE(d->chosenChannel());
    d->Destroy();
}

// The table pins down the filter bits. 0x1000 alone gets the button and still does with 0x20000
// added (0x21000), but a further 0x1 (0x1001) or 0x10000 (0x31000) takes it away, and 16 lacks
// 0x1000 altogether.
TEST(ChannelSelectionDialog, AddButtonOnlyForAlarmLists)
{
    struct Case
    {
        ChannelFilterMask filter;
        bool add;
    } cases[] = { { 0x1000, true }, { 0x21000, true }, { 0x1001, false }, { 0x31000, false }, { 16, false } };
    DialogFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ChannelSelectionDialog::canAddChannels(c.filter), c.add);
        auto* d = new ChannelSelectionDialog(f.frame, f.list(c.filter), 0);
        // The button must agree with the static canAddChannels, which callers can ask without
        // building a dialog.
        EXPECT_EQ(d->addButton() != nullptr, c.add);
        d->Destroy();
    }
    // Without an add-channel dialog, or when it is cancelled, Add cancels the selection.
    auto* d = new ChannelSelectionDialog(f.frame, f.list(0x1000), 0);
    int rejected = 0;
    d->rejected.connect(d, [&] { ++rejected; });
    d->Show();
    d->addChannel();
    // Counted, not just flagged, so that a second rejected signal for the same Add would fail too.
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(d->GetReturnCode(), wxID_CANCEL);
    d->Destroy();
}

// Add asks the add-channel dialog only on the lists that can add; the channel it gives is the choice.
TEST(ChannelSelectionDialog, AddAsksOnlyOnListsThatCanAdd)
{
    DialogFixture f;
    UnifiedChannel* alarm = f.doc.setup->channelModel().addChannelNamed(8, String(L"Gamma"));
    ASSERT_TRUE(alarm);
    // The runner is shared by all dialogs, so it is put back at the end. The replacement captures
    // locals of this test by reference and must not outlive it, and the test before this one
    // relies on Add being cancelled.
    auto saved = ChannelSelectionDialog::addChannelRunner();
    int asked = 0;
    ChannelSelectionDialog::addChannelRunner() = [&](ChannelSelectionDialog&, ::Setup&) {
        ++asked;
        return vork::GuardedPtr<Channel>(alarm);
    };
    for (ChannelFilterMask filter : { ChannelFilterMask(16), ChannelFilterMask(0x1001), ChannelFilterMask(0x1000) }) {
        SCOPED_TRACE(filter);
        const bool adds = ChannelSelectionDialog::canAddChannels(filter);
        auto* d = new ChannelSelectionDialog(f.frame, f.list(filter), 0);
        int rejected = 0;
        d->rejected.connect(d, [&] { ++rejected; });
        d->Show();
        // The counter lives outside the loop because the runner captures it, so each filter starts
        // again from zero.
        asked = 0;
        d->addChannel();
        EXPECT_EQ(asked, adds ? 1 : 0);
        // Holds for both kinds of list: where adding is possible the dialog is accepted, and where
        // it is not, addChannel neither asks nor cancels.
        EXPECT_EQ(rejected, 0);
        if (adds) {
            EXPECT_EQ(d->GetReturnCode(), wxID_OK);
            // No row was selected in this dialog, so the choice can only come from the runner.
            EXPECT_EQ(d->chosenChannel().get(), static_cast<Channel*>(alarm));
        }
        d->Destroy();
    }
    ChannelSelectionDialog::addChannelRunner() = saved;
}

// Way 0 presses OK, way 1 presses Cancel and way 2 closes the window. All three must store
// geometry and sort order and write the settings file.
TEST(ChannelSelectionDialog, SettingsKeptAfterOkCancelOrClose)
{
    vork::Settings& settings = wxGetApp().settings();
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        DialogFixture f;
        // Emptied beforehand so that a non-empty value afterwards proves this dialog stored it.
        // The fixture has done the same for the sort order.
        settings.setValue(L"ChannelSelectionDialog/geometry", vork::Variant(String()));
        // The settings file lives in the first test's scratch folder, which a repeated run has removed.
        const std::filesystem::path file = settings.currentPath().ToStdString();
        std::filesystem::create_directories(file.parent_path());
        // With the old file gone, its existence at the end shows that the settings were written to
        // disk and not only held in memory.
        std::filesystem::remove(file);
        auto* d = new ChannelSelectionDialog(f.frame, f.list(), 0);
        d->Show();
        d->sortProxy().setSort(0, vork::ModelSortMode::Descending);
        if (way < 2) {
            wxWindow* button = d->FindWindow(way == 0 ? wxID_OK : wxID_CANCEL);
            ASSERT_NE(button, nullptr);
            // ProcessEvent runs the button's handler before it returns, so the results can be
            // checked straight away without an event loop.
            wxCommandEvent press(wxEVT_BUTTON, button->GetId());
            press.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(press);
        } else {
            d->Close();
        }
        // Checked before Destroy, so the saving has to happen when the dialog ends and not when
        // the window is deleted.
        EXPECT_FALSE(settings.getValue(L"ChannelSelectionDialog/geometry").toString().empty());
        EXPECT_EQ(settings.getValue(L"ChannelSelectionDialog/sort").toString(), String(L"Descending"));
        EXPECT_TRUE(std::filesystem::exists(settings.currentPath().ToStdString()));
        d->Destroy();
    }
}

// Stored names match without regard to case. An unknown word such as "sideways" gives Unsorted,
// while an empty value gives Ascending, so the two are not the same fallback.
TEST(ChannelSelectionDialog, RestoresTheSortOrder)
{
    struct Case
    {
        const wchar_t* stored;
        vork::ModelSortMode mode;
    } cases[] = {
        { L"DESCENDING", vork::ModelSortMode::Descending },
        { L"descending", vork::ModelSortMode::Descending },
        { L"sideways", vork::ModelSortMode::Unsorted },
        { L"", vork::ModelSortMode::Ascending },
    };
    DialogFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(vork::toUtf8(c.stored));
        // Has to come after the fixture, whose constructor empties this setting, and before the
        // dialog, which reads it while being built.
        wxGetApp().settings().setValue(L"ChannelSelectionDialog/sort", vork::Variant(String(c.stored)));
        auto* d = new ChannelSelectionDialog(f.frame, f.list(), 0);
        EXPECT_EQ(d->sortProxy().sortMode(), c.mode);
        d->Destroy();
    }
}

} // namespace
