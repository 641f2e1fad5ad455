// The Logger page in a frame: the trigger controls and their undo steps, the refusals of save and
// load shown to the user, the run-time line and the not-supported warning.
#include "trelliq/app/configure/logger_tab.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <cmath>
#include <wx/dcclient.h>

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>

#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/logger_item_access.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/app/configure/logger_setup.h"
#include "trelliq/app/tests/splitter_panes.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/channel_picker_model.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/help.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;
using vork::gui::wx::testing::DialogAnswerer;

/// The logger page in a shown frame over a display with a logger.
struct LoggerFrame
{
    LoggerFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "logger", wxPoint(30, 30), wxSize(900, 600));
        page = new LoggerTab(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(page, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        frame->Layout();
        // The frame must be on screen before the setup is given to the page, since the tests read
        // positions and sizes that exist only once it has been laid out.
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
        page->setSetup(doc.shared());
        // The access object reads the same document as the page, so a test can compare what a
        // control wrote with what is stored without going through the page.
        access.setSetup(doc.shared());
    }
    ~LoggerFrame()
    {
        // The page lets go of the setup while the document still exists. Members are destroyed
        // only after this body has run.
        page->setSetup(nullptr);
        // wxWidgets deletes a destroyed top-level window later, from the event loop. Pumping
        // events afterwards lets the page go before the document member does.
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // A copy would destroy the same frame a second time.
    LoggerFrame(const LoggerFrame&) = delete;
    LoggerFrame& operator=(const LoggerFrame&) = delete;

    /// Picks a channel in a trigger picker as the user does.
    void pick(std::uint16_t key, Channel& channel)
    {
        page->triggerPicker(key)->setChannel(vork::GuardedPtr<Channel>(&channel));
        // The test emits the signal itself after setting the channel, in place of the user's
        // choice in the list. The page then runs its queued refresh, so callers see the settled
        // state on return.
        page->triggerPicker(key)->channelChanged.emit(vork::GuardedPtr<Channel>(&channel));
        page->processPending();
    }

    AlarmDocument doc;
    LoggerItemAccess access;
    wxFrame* frame = nullptr;
    LoggerTab* page = nullptr;
};

std::string loggerMessageOf(wxDialog* dialog)
{
    // Another kind of dialog gives an empty string, which then fails the comparison with the
    // expected message and does not crash the test.
    auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
    return box ? std::string(box->GetMessage().utf8_str()) : std::string();
}

/// Answers every file question with the path, counting the questions.
struct ChooserScope
{
    explicit ChooserScope(vork::String path)
        : saved(LoggerTab::fileChooser())
    {
        // The chooser is shared by all pages, so the old one is kept and put back by the
        // destructor. The replacement holds a pointer to this object and must not be called after
        // the scope ends.
        LoggerTab::fileChooser() = [this, path](wxWindow*, bool save, bool merge) {
            // The merge flag counts only when the question is not a save.
            asked.push_back(save ? "save" : merge ? "merge" : "load");
            return path;
        };
    }
    ~ChooserScope() { LoggerTab::fileChooser() = saved; }
    LoggerTab::FileChooser saved;
    std::vector<std::string> asked;
};

// Log Always and Loop Logging side by side; under them each trigger's label beside its picker,
// the pickers in the second column to the list's right edge, On/Off parted from Start and Stop.
TEST(LoggerPage, TheTriggerRowsStandInTwoColumnsUnderTheBoxes)
{
    LoggerFrame f;
    f.frame->Layout();
    const wxRect always = f.page->logAlwaysBox()->GetRect();
    const wxRect loop = f.page->loopLoggingBox()->GetRect();
    EXPECT_EQ(loop.y, always.y);
    EXPECT_GT(loop.x, always.GetRight());
    // Positions are relative to the parent window, so the labels are searched among the siblings
    // of the pickers to make the rectangles comparable.
    wxWindow* content = f.page->triggerPicker(1)->GetParent();
    const struct
    {
        std::uint16_t key;
        const char* label;
    } rows[] = { { 1, "On/Off Trigger" }, { 2, "Start Trigger" }, { 3, "Stop Trigger" } };
    std::vector<wxRect> boxes;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        wxWindow* label = nullptr;
        for (wxWindow* child : content->GetChildren())
            if (child->GetLabel() == row.label && !dynamic_cast<ChannelPicker*>(child))
                label = child;
        ASSERT_TRUE(label);
        const wxRect text = label->GetRect();
        const wxRect box = f.page->triggerPicker(row.key)->GetRect();
        // One pixel of difference is allowed because halving odd heights rounds down.
        EXPECT_NEAR(text.y + text.height / 2, box.y + box.height / 2, 1) << "the label beside its picker";
        EXPECT_EQ(text.x, always.x);
        EXPECT_EQ(box.x, loop.x) << "the pickers in the second column";
        EXPECT_EQ(box.GetRight(), f.page->grid()->GetRect().GetRight()) << "to the list's right edge";
        // The first picker is measured against the check boxes, and each later one against the
        // picker above it.
        EXPECT_GT(box.y, boxes.empty() ? loop.GetBottom() : boxes.back().GetBottom());
        boxes.push_back(box);
    }
    // Start and Stop belong together, so the gap between them is the measure. The gaps above
    // On/Off and above Start must exceed it by more than 10 pixels.
    const int startToStop = boxes[2].y - boxes[1].GetBottom();
    EXPECT_GT(boxes[0].y - loop.GetBottom(), startToStop + 10) << "an empty row over On/Off";
    EXPECT_GT(boxes[1].y - boxes[0].GetBottom(), startToStop + 10) << "an empty row between On/Off and Start";
}

// the page over a display with a logger, at its first-run sash
TEST(LoggerPage, LayoutTable)
{
    // at the first-run sash and columns, whatever an earlier test left remembered
    for (const char* key : { "LoggerTab/splitter/main", "LoggerTab/channels" })
        UserSettings::instance().setValue(key, vork::String());
    // The page reads its kept sash and columns while it is being built, so the settings must be
    // emptied before this line.
    LoggerFrame f;
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/logger_tab.txt"));
}

TEST(LoggerPage, TriggersReplaceEachOtherAndLogAlwaysRemovesAll)
{
    LoggerFrame f;
    UnifiedChannel& a = f.doc.alarm("Ignition");
    UnifiedChannel& b = f.doc.alarm("Start");
    UnifiedChannel& c = f.doc.alarm("Stop");
    const auto itemOf = [](Channel& ch) { return AlarmDocument::itemOf(ch).get(); };

    f.pick(1, a);
    EXPECT_EQ(f.doc.lastStep(), "Set single log trigger channel");
    EXPECT_EQ(f.access.singleTriggerChannel().get(), itemOf(a));
    // Key 1 is the on/off trigger, 2 the start and 3 the stop trigger. Setting the start trigger
    // drops the on/off one, while start and stop can stand together.
    f.pick(2, b);
    f.pick(3, c);
    EXPECT_EQ(f.doc.lastStep(), "Set stop log trigger channel");
    EXPECT_FALSE(f.access.singleTriggerChannel()) << "a start channel removes the on/off trigger";
    EXPECT_EQ(f.access.startTriggerChannel().get(), itemOf(b));
    EXPECT_EQ(f.access.stopTriggerChannel().get(), itemOf(c));
    EXPECT_EQ(f.page->triggerPicker(1)->channelItem().get(), nullptr);

    f.page->logAlwaysBox()->SetValue(true);
    // The handler is called directly, in place of the event that a click on the box sends.
    f.page->onLogAlways();
    EXPECT_EQ(f.doc.lastStep(), "Set Log Always");
    EXPECT_TRUE(f.access.logAlways());
    for (std::uint16_t key = 1; key <= 3; ++key) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(f.access.triggerChannel(key));
    }
    // The controls follow the document through a queued refresh, so it has to run before the box
    // and pickers are read.
    f.page->processPending();
    EXPECT_TRUE(f.page->logAlwaysBox()->GetValue());
    EXPECT_EQ(f.page->triggerPicker(2)->channelItem().get(), nullptr);

    f.page->loopLoggingBox()->SetValue(true);
    f.page->onLoopLogging();
    EXPECT_EQ(f.doc.lastStep(), "Set Loop Logging");
    EXPECT_TRUE(f.access.loopLogging());
    vork::gui::wx::testing::saveScreenshot(f.frame, "logger_page");
}

TEST(LoggerPage, WithoutASetupTheControlsWriteNothing)
{
    LoggerFrame f;
    const int steps = f.doc.steps();
    // Only the page loses the setup. The access object still holds the document, which is how the
    // checks at the end can see a write that should not have happened.
    f.page->setSetup(nullptr);
    f.page->logAlwaysBox()->SetValue(true);
    f.page->onLogAlways();
    f.page->loopLoggingBox()->SetValue(true);
    f.page->onLoopLogging();
    for (std::uint16_t key = 1; key <= 3; ++key)
        f.page->onTriggerChanged(key);
    EXPECT_EQ(f.doc.steps(), steps);
    EXPECT_FALSE(f.access.logAlways());
    EXPECT_FALSE(f.access.loopLogging());
}

TEST(LoggerPage, ShowingTheSettingsChangesNothingInTheSetup)
{
    // A new setup's logger item carries the builder's gauge code; only an edit rewrites it.
    LoggerFrame f;
    // Showing the settings fills the controls. If that filling were taken for an edit, it would
    // leave a step and mark the setup as modified.
    f.page->processPending();
    EXPECT_EQ(f.doc.steps(), 0);
    EXPECT_FALSE(f.doc.setup().isModified()) << "showing a setup does not make it modified";

    f.page->loopLoggingBox()->SetValue(true);
    f.page->onLoopLogging();
    f.page->processPending();
    ASSERT_EQ(f.doc.lastStep(), "Set Loop Logging");
    const int steps = f.doc.steps();
    // Undone, the page shows the old state again without making a step that would drop the redo.
    f.doc.history().undo();
    f.page->processPending();
    // An undone step no longer counts, so the number falls by one. A refresh that wrote anything
    // would raise it again and drop the redo checked on the next line.
    EXPECT_EQ(f.doc.steps(), steps - 1);
    EXPECT_TRUE(f.doc.history().canRedo());
    EXPECT_FALSE(f.page->loopLoggingBox()->GetValue());
    f.doc.history().redo();
    f.page->processPending();
    EXPECT_TRUE(f.page->loopLoggingBox()->GetValue());
    EXPECT_EQ(f.doc.steps(), steps);
}

TEST(LoggerPage, SavingNothingLoggedWarnsAndWritesNoFile)
{
    LoggerFrame f;
    const std::filesystem::path file = qor::testing::scratchFolder() / "nothing.trellogsetup";
    // A usable path is on offer, so if the page did go on to save, the file would appear and the
    // last check would catch it.
    ChooserScope chooser(vork::String(file.string().c_str()));
    std::vector<std::string> messages;
    // The answerer closes the modal message from inside its loop. Without it, onSave would wait
    // for a user and never return.
    DialogAnswerer answer("warning", [&](wxDialog* d) {
        messages.push_back(loggerMessageOf(d));
        d->EndModal(wxID_OK);
    });
    f.page->onSave();
    EXPECT_EQ(messages, std::vector<std::string> { "Current log setup does not log any outputs." });
    // The page looks for logged rows before it asks for a file, so the question is never put.
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LoggerPage, LoadingAFileWithoutALoggerSetupSaysSoAndChangesNothing)
{
    LoggerFrame f;
    // A store file whose logger item has no outputs, then one that is no store at all.
    const std::filesystem::path file = qor::testing::scratchFolder() / "empty.trellogsetup";
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the page reads them.
    std::ofstream(file, std::ios::binary) << logSetupFileBytes({});
    ChooserScope chooser(vork::String(file.string().c_str()));
    std::vector<std::string> messages;
    DialogAnswerer answer("error", [&](wxDialog* d) {
        messages.push_back(loggerMessageOf(d));
        d->EndModal(wxID_OK);
    });
    const int steps = f.doc.steps();
    f.page->onLoad();
    f.page->onMerge();
    EXPECT_EQ(chooser.asked, (std::vector<std::string> { "load", "merge" }));
    EXPECT_EQ(messages, (std::vector<std::string> { "File does not contain a logger setup.",
                            "File does not contain a logger setup." }));
    EXPECT_EQ(f.doc.steps(), steps);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a store file";
    f.page->onLoad();
    // The third message is read next, so the count must be asserted first. Its text comes from the
    // store and is checked only for not being empty.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_FALSE(messages[2].empty());
    EXPECT_EQ(f.doc.steps(), steps);

    // Cancelling the question does nothing at all.
    LoggerTab::fileChooser() = [](wxWindow*, bool, bool) { return vork::String(); };
    // An empty path stands for Cancel. The ChooserScope above still puts the original chooser back
    // at the end of the test.
    f.page->onLoad();
    EXPECT_EQ(messages.size(), 3u);
}

TEST(LoggerPage, EveryPartCarriesItsHelpAndTheRowsTheirIcon)
{
    const char* ids[] = { "LoggerTab/channelsGrid", "LoggerTab/triggerBox", "LoggerTab/triggerSingleLabel",
        "LoggerTab/triggerSingleChannel", "LoggerTab/triggerLabelStart", "LoggerTab/triggerChannelStart",
        "LoggerTab/triggerLabelStop", "LoggerTab/triggerChannelStop", "LoggerTab/triggerLogAlways",
        "LoggerTab/loopLogging", "LoggerTab/logSetupBox", "LoggerTab/logSetupSave", "LoggerTab/logSetupLoad",
        "LoggerTab/logSetupMerge", "LoggerTab/logSetupClear", "LoggerTab/runTimeLabel" };
    for (const char* id : ids)
        vork::gui::wx::helpRegistry().entryFor(id).tip = vork::String((std::string("tip of ") + id).c_str());
    // The tips have to be in the registry before the page is built for its windows to carry them.
    LoggerFrame f;
    std::vector<std::string> tips;
    // It is a std::function because the lambda calls itself for each child window.
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
        if (wxToolTip* tip = w->GetToolTip())
            tips.push_back(std::string(tip->GetTip().utf8_str()));
        for (wxWindow* child : w->GetChildren())
            collect(child);
    };
    // Tips are counted over the whole window tree, since a composite control may hand its tip to
    // its parts.
    collect(f.page);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        EXPECT_GE(std::count(tips.begin(), tips.end(), std::string("tip of ") + id), 1); // a grid's parts share it
    }
    for (const char* id : ids)
        vork::gui::wx::helpRegistry().entryFor(id).tip = vork::String();

    // A channel that can be logged: its row shows the logger's icon.
    SetupItemPtr source;
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("source"));
        source = f.doc.setup().rootItem()->appendChild(TID_GROUP)->appendChild(TID_A2D);
        source->insertUtf16(VID_NAME, vork::String("Oil in"));
    }
    UnifiedChannel& oil = f.doc.add(7, "Oil");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("input"));
        AlarmDocument::itemOf(oil)->createReference(1, VID_NAME, source.get());
    }
    // The new channel reaches the list through a queued rebuild, so there may be no row for it
    // until this has run.
    f.page->processPending();
    ASSERT_GE(f.page->model().rowCount(), 1);
    vork::gui::wx::Icon icon;
    // Column 0 is the name, which carries the icon, and column 1 the rate.
    EXPECT_TRUE(f.page->model().traits().icon(f.page->model().at(0), vork::ModelIndex(0, 0)).getIcon(icon));
    EXPECT_FALSE(f.page->model().traits().icon(f.page->model().at(0), vork::ModelIndex(0, 1)).getIcon(icon))
        << "the rate has none";
    vork::gui::wx::testing::saveScreenshot(f.frame, "logger_page_rows");
}

TEST(LoggerPage, TheSashAndTheColumnsComeBackAsTheUserLeftThem)
{
    UserSettings::instance().setValue("LoggerTab/splitter/main", vork::String());
    UserSettings::instance().setValue("LoggerTab/channels", vork::String());
    int first = 0;
    {
        LoggerFrame f;
        // The width is compared after scaling, so the test also holds on a display with another
        // pixel density.
        EXPECT_EQ(f.page->splitter()->firstSize(), static_cast<int>(vork::gui::wx::dpiScale(f.page, 800u)))
            << "the controls' pane starts 800 wide";
        f.page->splitter()->setSizes(430, -1);
        f.page->splitter()->updateLayout();
        // The width reached is read back and not taken as 430, because the layout may adjust the
        // size asked for.
        first = f.page->splitter()->firstSize();
        ASSERT_GT(first, 0);
        ASSERT_TRUE(f.page->grid()->columnAxis()->resize(0, 211.0f));
    }
    // The first frame is gone by now, so this page can know the sizes only from the settings.
    LoggerFrame again;
    EXPECT_EQ(again.page->splitter()->firstSize(), first);
    again.page->splitter()->updateLayout();
    splittertest::expectSideBySide(*again.page->splitter());
    EXPECT_EQ(static_cast<int>(again.page->grid()->columnAxis()->size(0)), 211);
}

// Without widths kept from an earlier start the rate column is as wide as "9999 Seconds" and four
// spaces in the list's font, the name column the rest and at least as wide as its own hint.
TEST(LoggerPage, WithoutKeptWidthsTheColumnsTakeTheirHints)
{
    UserSettings::instance().setValue("LoggerTab/channels", vork::String());
    LoggerFrame f;
    vork::gui::wx::ModelGridAuto& grid = *f.page->grid();
    wxClientDC dc(&grid);
    // The text must be measured in the grid's own font, or the expected widths would not match
    // those the columns take from it.
    dc.SetFont(grid.GetFont());
    const int rate = dc.GetTextExtent("9999 Seconds    ").GetWidth();
    const int name = dc.GetTextExtent("Longish Channel Name    ").GetWidth();
    // The hints take effect only once the list has been laid out, so the test waits for the rate
    // column to reach its width.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return std::abs(grid.columnAxis()->size(1) - rate) < 1.0f; }))
        << grid.columnAxis()->size(0) << " " << grid.columnAxis()->size(1) << " of " << grid.columnAxis()->totalSize();
    EXPECT_GE(grid.columnAxis()->size(0), static_cast<float>(name));
    // The two columns fill the list exactly: the name column takes whatever the rate column
    // leaves.
    EXPECT_NEAR(grid.columnAxis()->size(0) + grid.columnAxis()->size(1), grid.columnAxis()->totalSize(), 1.0f);
    // the widths the user leaves are kept; the hints do not come back over them
    grid.setColumnSize(0, 200.0f);
    // Time for further layout passes, in which hints applied again would overwrite the user's
    // width.
    qor::testing::pumpFor(30);
    EXPECT_NEAR(grid.columnAxis()->size(0), 200.0f, 3.0f);
}

TEST(LoggerPage, ASashTheUserDraggedComesBack)
{
    UserSettings::instance().setValue("LoggerTab/splitter/main", vork::String());
    int dragged = 0;
    {
        LoggerFrame f;
        // dragSash returns the width the sash really reached, which the stops may keep from being
        // 512. Both comparisons use that value.
        dragged = splittertest::dragSash(*f.page->splitter(), 512);
        ASSERT_EQ(f.page->splitter()->firstSize(), dragged);
    }
    LoggerFrame again;
    EXPECT_EQ(again.page->splitter()->firstSize(), dragged);
}

// The program writes its settings out before its pages go: the page keeps its sash and columns in
// the settings as they change, not only when it goes; a page whose list was never laid out keeps
// the widths it loaded.
TEST(LoggerPage, TheSashAndTheColumnsAreInTheSettingsAsTheyChange)
{
    UserSettings& settings = UserSettings::instance();
    settings.setValue("LoggerTab/splitter/main", vork::String());
    // The kept widths are shares of the total, not pixels: 300 of 800 is 0.375, whatever the width
    // of the list that loads them.
    settings.setValue("LoggerTab/channels", vork::String("<cols total=\"800\" widths=\"300;500\"/>"));
    {
        // built and gone with its list never given room
        auto* hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
        auto* unlaid = new LoggerTab(hidden);
        // The list is emptied of room before any event is pumped, so this page is destroyed
        // without ever having measured its columns. It must not write such widths over the loaded
        // ones.
        unlaid->grid()->SetSize(wxSize(0, 0));
        qor::testing::pumpFor(10);
        hidden->Destroy();
        qor::testing::pumpFor(10);
    }
    LoggerFrame f;
    const auto share = [&] {
        return f.page->grid()->columnAxis()->size(0) / static_cast<float>(f.page->grid()->columnAxis()->totalSize());
    };
    // The share divides by the total width, so a list not yet laid out has to be ruled out first.
    ASSERT_GT(f.page->grid()->columnAxis()->totalSize(), 0);
    EXPECT_NEAR(share(), 0.375f, 0.005f) << "the widths loaded, not the unlaid list's";
    const int dragged = splittertest::dragSash(*f.page->splitter(), 520);
    // The settings are read while the page is alive, which shows that the drag itself stored the
    // sash. The second pane is stored as -1.
    EXPECT_EQ(std::string(settings.getValue("LoggerTab/splitter/main").toString().utf8_str()),
        std::to_string(dragged) + ",-1")
        << "kept at the drag";
    f.page->grid()->setColumnSize(0, 150.0f);
    // The share is taken after the resize, since setting one column can move the other too. The
    // second page must arrive at the same share.
    const float kept = share();
    const std::string columns(settings.getValue("LoggerTab/channels").toString().utf8_str());
    LoggerFrame reading; // the settings as they are now, the first page still there
    EXPECT_NEAR(reading.page->grid()->columnAxis()->size(0) / static_cast<float>(reading.page->grid()->columnAxis()->totalSize()),
        kept, 0.005f)
        << columns;
}

// Laid out at the least size its contents need (a smaller window scrolls the page), the list still
// shows a few rows beside its scroll bar: a list a row high has no room for the bar.
TEST(LoggerPage, AtItsLeastSizeTheListKeepsRoomForAFewRows)
{
    LoggerFrame f;
    ASSERT_GE(f.page->model().rowCount(), 4) << "a new setup's channels";
    // measured again once the notes have wrapped at the list's new width
    for (int round = 0; round < 3; ++round) {
        // The least size depends on the height of the wrapped notes, and their wrapping depends on
        // the width set here. Repeating the round lets the two settle.
        f.page->SetSize(vork::gui::wx::SplitterLayout::contentsLeastOf(f.page));
        f.page->Layout();
        f.page->splitter()->updateLayout();
        qor::testing::pumpFor(20);
    }
    // The client size leaves out the scroll bar, so this asks for three whole rows beside it.
    EXPECT_GE(f.page->grid()->GetClientSize().y, 3 * f.page->grid()->rowAxis()->defaultSize())
        << "the list at " << f.page->grid()->GetSize().x << "x" << f.page->grid()->GetSize().y;
}

TEST(LoggerPage, RunTimeLineAndNotSupportedWarning)
{
    LoggerFrame f;
    const std::string text(f.page->runTimeLabel()->GetLabel().utf8_str());
    // rfind from position 0 tests the start of the text. The figures depend on the setup and are
    // left open.
    EXPECT_EQ(text.rfind("Run time: ", 0), 0u) << text;
    EXPECT_NE(text.find("kBytes/s"), std::string::npos);
    EXPECT_FALSE(f.page->notSupportedWarning()->IsShown());
    f.page->setLoggingSupported(false);
    EXPECT_TRUE(f.page->notSupportedWarning()->IsShown());
    f.page->setLoggingSupported(true);
    EXPECT_FALSE(f.page->notSupportedWarning()->IsShown());
}

TEST(LoggerPage, RateDropDownWritesTheRateAndStaysOpenThroughTheRefresh)
{
    LoggerFrame f;
    SetupItemPtr source;
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("source"));
        source = f.doc.setup().rootItem()->appendChild(TID_GROUP)->appendChild(TID_A2D);
        source->insertUtf16(VID_NAME, vork::String("Oil in"));
        source->insertValueT<std::uint8_t>(VID_ABS_RATE, 6);
    }
    UnifiedChannel& oil = f.doc.add(7, "Oil");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("input"));
        AlarmDocument::itemOf(oil)->createReference(1, VID_NAME, source.get());
    }
    f.page->processPending(); // the new items' rebuild; the rate change below is a value change only
    // The list is cut down to one row, so that row 0 is known to be this channel and not one that
    // a new setup brings along.
    f.page->model().setRows({ LoggerChannel(vork::GuardedPtr<Channel>(&oil)) });
    ASSERT_EQ(f.page->model().rowCount(), 1);
    EXPECT_EQ(f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(0, 0), {}, nullptr), nullptr)
        << "names are not edited";
    wxWindow* editor = f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(0, 1), {}, nullptr);
    // The factory returns a plain window. The cast both proves the kind of editor and gives access
    // to its values.
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor);
    ASSERT_TRUE(box);
    // Ten rates with the codes 0 to 9, then "-" for not logged as the last entry.
    ASSERT_EQ(box->GetCount(), 11u);
    EXPECT_EQ(std::string(box->GetString(0).utf8_str()), "1kHz");
    EXPECT_EQ(std::string(box->GetString(10).utf8_str()), "-");
    EXPECT_EQ(box->value(), 6);
    const int steps = f.doc.steps();

    box->selectValue(0);
    // A choice from the list is written at once, as a single step; typed text waits for Return.
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Set channel log rate");
    // The fallback 99 is no rate code, so a value that is missing cannot pass for the stored rate
    // 0.
    EXPECT_EQ(source->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 0);
    EXPECT_FALSE(f.page->model().traits().editing);
    // The weak reference turns null if the refresh destroys the editor. The raw pointer could not
    // show that.
    wxWeakRef<wxWindow> alive(editor);
    f.page->processPending();
    qor::testing::pumpFor(10);
    EXPECT_TRUE(alive.get() != nullptr);
    EXPECT_EQ(std::string(f.page->model().text(vork::ModelIndex(0, 1), vork::RoleDisplay).utf8_str()), "1kHz");
    // The editor came straight from the factory, so no grid is there to close it.
    editor->Destroy();
}


/// Adds a logged channel "Oil" whose input's rate is 10Hz and shows it as the list's only row.
UnifiedChannel& showOneLoggedChannel(LoggerFrame& f, SetupItemPtr& source)
{
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("source"));
        source = f.doc.setup().rootItem()->appendChild(TID_GROUP)->appendChild(TID_A2D);
        source->insertUtf16(VID_NAME, vork::String("Oil in"));
        source->insertValueT<std::uint8_t>(VID_ABS_RATE, 6);
    }
    UnifiedChannel& oil = f.doc.add(7, "Oil");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("input"));
        AlarmDocument::itemOf(oil)->createReference(1, VID_NAME, source.get());
    }
    // The rebuild queued by the new items must run first. Run later, it would replace the single
    // row set on the next line.
    f.page->processPending();
    f.page->model().setRows({ LoggerChannel(vork::GuardedPtr<Channel>(&oil)) });
    return oil;
}

/// A note's text with the line breaks of its wrapping as spaces.
std::string oneLine(wxWindow* note)
{
    // Where a note breaks depends on the width of the list and on the font, so tests compare the
    // text without its breaks.
    std::string text = note->GetLabel().utf8_string();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A rate set on a row whose input others read too names them below the list (their rate changed
// with it); channels on the display's button inputs, which it cannot log, are named as left out.
TEST(LoggerPage, TheNotesNameTheRowsARateAlsoSetAndTheChannelsLeftOut)
{
    LoggerFrame f;
    SetupItemPtr source;
    UnifiedChannel& oil = showOneLoggedChannel(f, source);
    UnifiedChannel& copy = f.doc.add(7, "Oil copy");
    SetupItemPtr other;
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("inputs"));
        // The second channel refers to the same source item as the first, which makes them share
        // one rate. "Fuel" gets a source of its own.
        AlarmDocument::itemOf(copy)->createReference(1, VID_NAME, source.get());
        other = f.doc.setup().rootItem()->appendChild(TID_GROUP)->appendChild(TID_A2D);
        other->insertUtf16(VID_NAME, vork::String("Fuel in"));
    }
    UnifiedChannel& fuel = f.doc.add(7, "Fuel");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("input"));
        AlarmDocument::itemOf(fuel)->createReference(1, VID_NAME, other.get());
    }
    f.page->processPending();
    f.page->model().setRows({ LoggerChannel(vork::GuardedPtr<Channel>(&oil)), LoggerChannel(vork::GuardedPtr<Channel>(&copy)),
        LoggerChannel(vork::GuardedPtr<Channel>(&fuel)) });
    const auto setRate = [&](int row, std::uint8_t rate) {
        wxWindow* editor = f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(row, 1), {}, nullptr);
        auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor);
        // An ASSERT inside the lambda leaves only the lambda, not the test.
        ASSERT_TRUE(box);
        box->selectValue(rate);
        editor->Destroy();
    };
    vork::gui::wx::Label* note = f.page->sharedRateNote();
    EXPECT_FALSE(note->IsShown());
    setRate(0, 0);
    EXPECT_TRUE(note->IsShown());
    // The note names the other rows on the input and not the row that was edited.
    EXPECT_EQ(oneLine(note), "Also set to 1kHz, on the same input (the input keeps the rate): Oil copy.");
    EXPECT_EQ(f.page->model().at(1).rate(), 0) << "what the note says";
    // Fuel's input has no second reader, so the note left from the edit before must go away again.
    setRate(2, 3);
    EXPECT_FALSE(note->IsShown()) << "a row of its own input changes no other";

    // a channel on a button input: not listed, and named
    SetupItemPtr button;
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("button"));
        // This input is placed under the setup item, unlike the sources above, which sit in groups
        // under the root.
        button = f.doc.setup().setupItem()->appendChild(TID_A2D);
        button->insertUtf16(VID_NAME, vork::String("Horn button"));
        button->insertValueT<std::uint16_t>(VID_IDNUM, 1004);
    }
    UnifiedChannel& horn = f.doc.add(7, "Horn");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("input"));
        AlarmDocument::itemOf(horn)->createReference(1, VID_NAME, button.get());
    }
    // The rebuild replaces the rows set by hand with the channels found in the document, and the
    // left-out note is made along with them.
    f.page->rebuildChannels();
    EXPECT_EQ(f.page->model().findRow(0, vork::String("Horn"), true), -1);
    vork::gui::wx::Label* leftOut = f.page->leftOutNote();
    EXPECT_TRUE(leftOut->IsShown());
    const std::string said = oneLine(leftOut);
    // Only the start is compared, because a new setup brings button channels of its own that the
    // note names too.
    EXPECT_EQ(said.rfind("Not listed, as the display cannot log the button inputs they read: ", 0), 0u) << said;
    EXPECT_NE(said.find("Horn"), std::string::npos) << said;
    EXPECT_EQ(said.find("Oil"), std::string::npos) << said;
}

// The sash dragged to its far stop and back to its near one: the notes below the list wrap at the
// list's width each time and never hold the sash where it was; at the near stop every control of the
// pane is whole, and the near stop is the same before and after.
TEST(LoggerPage, TheSashComesBackPastTheNotesAndStopsBeforeAControlIsCut)
{
    UserSettings::instance().setValue("LoggerTab/splitter/main", vork::String());
    LoggerFrame f;
    vork::gui::wx::Splitter& splitter = *f.page->splitter();
    // The grid's parent is the pane that the sash narrows, so its children are the controls that
    // must not be cut.
    wxWindow* pane = f.page->grid()->GetParent();
    // both notes shown: a rate shared through an input, and the button channels left out
    SetupItemPtr source;
    UnifiedChannel& oil = showOneLoggedChannel(f, source);
    UnifiedChannel& copy = f.doc.add(7, "Oil copy");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("input"));
        AlarmDocument::itemOf(copy)->createReference(1, VID_NAME, source.get());
    }
    f.page->processPending();
    f.page->model().setRows({ LoggerChannel(vork::GuardedPtr<Channel>(&oil)), LoggerChannel(vork::GuardedPtr<Channel>(&copy)) });
    wxWindow* editor = f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(0, 1), {}, nullptr);
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor);
    ASSERT_TRUE(box);
    box->selectValue(0);
    editor->Destroy();
    ASSERT_TRUE(f.page->sharedRateNote()->IsShown());
    ASSERT_TRUE(f.page->leftOutNote()->IsShown()) << "a new setup's button channels";

    const auto dragAndSettle = [&](int length) {
        // Lengths of 0 and 1 << 20 lie beyond either stop, so the sash ends wherever the layout
        // holds it.
        splittertest::dragSash(splitter, length);
        // the notes wrap again after the list's size event, then the pane is laid out again
        qor::testing::pumpFor(50);
        splitter.updateLayout();
        qor::testing::pumpFor(20);
        // The width is taken from the layout after everything has settled, not from the drag,
        // because wrapping the notes again can still change it.
        return splitter.layout()->firstRect().width;
    };
    // The near stop is measured before the notes have ever been wrapped wide, which makes it the
    // reference for the later rounds.
    const int nearStop = dragAndSettle(0);
    const int farStop = dragAndSettle(1 << 20);
    // If the two stops lay close together, the comparisons below would hold without showing
    // anything.
    ASSERT_GT(farStop, nearStop + 100) << "the frame leaves the sash room to move";
    EXPECT_GT(f.page->leftOutNote()->GetSize().x, nearStop) << "wrapped at the far stop's width";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(dragAndSettle(0), nearStop) << "the notes wrapped wide do not hold the sash";
        for (wxWindow* child : pane->GetChildren()) {
            // Hidden children keep whatever place they last had, so they say nothing about the
            // pane's width.
            if (!child->IsShown())
                continue;
            SCOPED_TRACE(std::string(child->GetLabel().utf8_str()));
            EXPECT_LE(child->GetRect().GetRight(), pane->GetClientSize().x) << "whole inside the pane";
            EXPECT_GE(child->GetSize().x, child->GetEffectiveMinSize().x) << "at no less than its least width";
        }
        for (wxWindow* note : { static_cast<wxWindow*>(f.page->sharedRateNote()), static_cast<wxWindow*>(f.page->leftOutNote()) })
            EXPECT_LE(note->GetBestSize().x, f.page->grid()->GetSize().x) << "wrapped at the list's width";
        // Each round ends at the far stop, so the next one starts again with notes wrapped wide.
        dragAndSettle(1 << 20);
    }
}

// A text channel's number is listed after it by its own name; it reads the same input, so a rate set
// on one is the other's too, and the note says so.
TEST(LoggerPage, ATextChannelsNumberIsListedAfterItAndSharesItsRate)
{
    LoggerFrame f;
    // a text channel on an input the display logs
    UnifiedChannel* battery = f.doc.setup().channelModel().findByName(vork::String("Battery Volts (Internal)"));
    // A channel that a new setup already has is used for its input, which is known to be one the
    // display can log.
    ASSERT_TRUE(battery);
    vork::GuardedPtr<Channel> root = battery->getRootSource();
    ASSERT_TRUE(root && root->asSetupChannel());
    SetupItemPtr source = root->asSetupChannel()->item();
    UnifiedChannel& state = f.doc.add(7, "Charge state");
    {
        SetupUndoScope scope(f.doc.setup(), vork::String("text sensor"));
        // Turning the channel into a text one is what gives it a number beside it, so the lookup
        // below must come after this scope.
        state.setSensorType(TID_BIT_STRING);
    }
    SetupChannel* number = numberBesideText(&state);
    ASSERT_TRUE(number);
    {
        // both read the input, as an imported signal's text and number do
        SetupUndoScope scope(f.doc.setup(), vork::String("inputs"));
        AlarmDocument::itemOf(state)->createReference(1, VID_NAME, source.get());
        // The number channel has an item and a reference of its own. It shares the rate only
        // because that reference leads to the same input.
        number->item()->createReference(1, VID_NAME, source.get());
    }
    f.page->rebuildChannels();
    const int text = f.page->model().findRow(0, vork::String("Charge state"), true);
    // The row is searched by the number channel's own name and not by one built from the text
    // channel's name.
    const int beside = f.page->model().findRow(0, number->getName(), true);
    ASSERT_GE(text, 0);
    ASSERT_EQ(beside, text + 1) << "right after its text channel";
    wxWindow* editor = f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(beside, 1), {}, nullptr);
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor);
    ASSERT_TRUE(box);
    box->selectValue(3);
    editor->Destroy();
    EXPECT_EQ(f.page->model().at(beside).rate(), 3);
    // The edit was made on the number's row, yet the text row reads the same value, as the input
    // holds the rate for both.
    EXPECT_EQ(f.page->model().at(text).rate(), 3) << "one input, one rate";
    const std::string note = oneLine(f.page->sharedRateNote());
    EXPECT_EQ(note.rfind("Also set to 100Hz, on the same input (the input keeps the rate): ", 0), 0u) << note;
    EXPECT_NE(note.find("Charge state"), std::string::npos) << note;
}

/// Sends a key press to the window as the keyboard does; true when a handler took it.
bool pressKeyOn(wxWindow* window, int code, wxChar unicode, int modifiers = wxMOD_NONE)
{
    // The event is built by hand and handled before this returns, so the result can be checked at
    // once with no event loop. A handler that skips the event counts as not having taken it.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.m_uniChar = unicode;
    key.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
    key.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
    key.SetAltDown((modifiers & wxMOD_ALT) != 0);
    key.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(key);
}

// Typed text picks the list's entry at once; only Return writes it, as one step.
TEST(LoggerPage, ATypedRateIsShownAndTakenWithReturn)
{
    LoggerFrame f;
    SetupItemPtr source;
    showOneLoggedChannel(f, source);
    wxWindow* editor = f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(0, 1), {}, nullptr);
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor);
    ASSERT_TRUE(box);
    // Entries stand in the order of the rate codes, so selection 6 is also the stored code 6,
    // which is 10Hz.
    ASSERT_EQ(box->GetSelection(), 6);
    const int steps = f.doc.steps();
    // The keys form one running session, so each row builds on the text typed before it. A full
    // number wins over a longer entry: "1" shows entry 9, 1Hz, though 1kHz stands first. A key
    // that fits nothing still joins the text: after "5000" one Backspace gives "500" again, not
    // "50".
    const struct
    {
        const char* name;
        int code;
        wxChar unicode;
        int modifiers;
        bool taken;
        int selection; // the entry shown after the key
        int written; // the stored rate after the key
    } keys[] = {
        { "2: 2Hz", '2', '2', wxMOD_NONE, true, 8, 6 },
        { "20: 20Hz, not yet written", '0', '0', wxMOD_NONE, true, 5, 6 },
        { "Backspace: 2Hz again", WXK_BACK, WXK_BACK, wxMOD_NONE, true, 8, 6 },
        { "Backspace: nothing typed means not logged", WXK_BACK, WXK_BACK, wxMOD_NONE, true, 10, 6 },
        { "Backspace with nothing typed passes on", WXK_BACK, WXK_BACK, wxMOD_NONE, false, 10, 6 },
        { "Return with nothing typed passes on", WXK_RETURN, WXK_RETURN, wxMOD_NONE, false, 10, 6 },
        { "Ctrl+5 is no text", '5', '5', wxMOD_CONTROL, false, 10, 6 },
        { "Alt+5 is no text", '5', '5', wxMOD_ALT, false, 10, 6 },
        { "a control character is no text", 'A', 1, wxMOD_NONE, false, 10, 6 },
        { "Delete is no text", WXK_DELETE, 127, wxMOD_NONE, false, 10, 6 },
        { "5: 5Hz", '5', '5', wxMOD_NONE, true, 7, 6 },
        { "50: 50Hz", '0', '0', wxMOD_NONE, true, 4, 6 },
        { "500: 500Hz", '0', '0', wxMOD_NONE, true, 1, 6 },
        { "5000 matches nothing: 500Hz stays", '0', '0', wxMOD_NONE, true, 1, 6 },
        { "Backspace: 500Hz", WXK_BACK, WXK_BACK, wxMOD_NONE, true, 1, 6 },
        { "Return writes 500Hz", WXK_RETURN, WXK_RETURN, wxMOD_NONE, true, 1, 1 },
        { "Return again passes on", WXK_RETURN, WXK_RETURN, wxMOD_NONE, false, 1, 1 },
        { "1", '1', '1', wxMOD_NONE, true, 9, 1 },
        { "Shift+K: 1k is the first entry", 'K', 'K', wxMOD_SHIFT, true, 0, 1 },
        { "pad Enter writes 1kHz", WXK_NUMPAD_ENTER, WXK_NUMPAD_ENTER, wxMOD_NONE, true, 0, 0 },
        { "-: not logged, the last entry", '-', '-', wxMOD_NONE, true, 10, 0 },
        { "Return writes not logged", WXK_RETURN, WXK_RETURN, wxMOD_NONE, true, 10, kRateNotLogged },
    };
    int expectedSteps = steps;
    int stored = 6;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(pressKeyOn(box, k.code, k.unicode, k.modifiers), k.taken);
        EXPECT_EQ(box->GetSelection(), k.selection);
        // A step is expected only when the stored rate changes, so typing, correcting and a Return
        // that passes on add none. Over the whole table that is three steps: 6 to 1, 1 to 0, and 0
        // to not logged.
        if (k.written != stored)
            ++expectedSteps;
        stored = k.written;
        EXPECT_EQ(f.page->model().at(0).rate(), k.written);
        EXPECT_EQ(f.doc.steps(), expectedSteps) << f.doc.lastStep();
    }
    EXPECT_EQ(f.doc.lastStep(), "Set channel log rate");
    // Not logged removes the value from the input, so the read falls back to 99, which is no rate
    // code.
    EXPECT_EQ(source->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 99) << "not logged keeps no rate";
    editor->Destroy();
}

// Space, Return and F2 open the rate list of the current row; with a modifier, another key or no
// current row nothing opens.
TEST(LoggerPage, KeysOpenTheCurrentRowsRateList)
{
    LoggerFrame f;
    SetupItemPtr source;
    showOneLoggedChannel(f, source);
    // The editor and the current index are reached through the abstract grid type, and keys go to
    // its viewport.
    auto* grid = dynamic_cast<vork::gui::wx::AbstractModelGrid*>(f.page->grid());
    ASSERT_TRUE(grid);
    const struct
    {
        const char* name;
        int code;
        int modifiers;
        bool current;
        bool opens;
    } cases[] = {
        { "Space", WXK_SPACE, wxMOD_NONE, true, true },
        { "Return", WXK_RETURN, wxMOD_NONE, true, true },
        { "pad Enter", WXK_NUMPAD_ENTER, wxMOD_NONE, true, true },
        { "F2", WXK_F2, wxMOD_NONE, true, true },
        { "Ctrl+F2", WXK_F2, wxMOD_CONTROL, true, false },
        { "Shift+Space", WXK_SPACE, wxMOD_SHIFT, true, false },
        { "Alt+Return", WXK_RETURN, wxMOD_ALT, true, false },
        { "F3", WXK_F3, wxMOD_NONE, true, false },
        { "F2 without a current row", WXK_F2, wxMOD_NONE, false, false },
        { "Space without a current row", WXK_SPACE, wxMOD_NONE, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is dropped for each case, so that no current row is carried over from the
        // one before.
        grid->clearSelection();
        if (c.current) // Down from no selection goes to the first row, as the user does
            pressKeyOn(grid->viewport(), WXK_DOWN, 0);
        ASSERT_EQ(grid->currentIndex().isValid(), c.current);
        // An editor left open by an earlier case would make a key that opens nothing look as if it
        // had worked.
        ASSERT_FALSE(grid->editor());
        pressKeyOn(grid->viewport(), c.code, 0, c.modifiers);
        wxWindow* opened = grid->editor();
        EXPECT_EQ(opened != nullptr, c.opens);
        if (opened) {
            EXPECT_TRUE(dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(opened));
            // The Down key only chose a row. The opening key has to move to the rate column
            // itself, as names have no editor.
            EXPECT_EQ(grid->currentColumn(), LoggerChannelModelTraits::RateColumn) << "the rate, not the name";
            // Cancel closes the list without writing a rate, and the pumped events let the editor
            // window go before the next case begins.
            grid->endEdit(vork::CloseEditorAction::Cancel);
            qor::testing::pumpFor(10);
        }
    }
}

// The file question: its title, the filter (All Files only to read), the folder it remembers on OK
// and nothing on Cancel.
TEST(LoggerPage, TheFileQuestionOffersLogSetupsAndRemembersTheFolder)
{
    LoggerFrame f;
    const std::filesystem::path folder = qor::testing::scratchFolder() / "log setups";
    std::filesystem::create_directories(folder);
    // The folder remembered beforehand differs from the one holding the file. That tells a folder
    // newly remembered on OK from one left alone on Cancel.
    const std::filesystem::path earlier = qor::testing::scratchFolder() / "used before";
    std::filesystem::create_directories(earlier);
    const std::filesystem::path file = folder / "chosen.trellogsetup";
    std::ofstream(file, std::ios::binary) << logSetupFileBytes({});
    const struct
    {
        bool save;
        bool merge;
        int answer;
        const char* title;
        bool allFiles;
    } cases[] = {
        { true, false, wxID_OK, "Save Log Setup", false },
        { false, false, wxID_OK, "Load Log Setup", true },
        { false, true, wxID_OK, "Merge Log Setup", true },
        { false, false, wxID_CANCEL, "Load Log Setup", true },
        { true, false, wxID_CANCEL, "Save Log Setup", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::string(c.answer == wxID_OK ? " OK" : " Cancel"));
        // An OK in an earlier case has moved the remembered folder, so it is set back for each
        // one.
        UserSettings::instance().setLastFolder("logsetup", vork::String(earlier.string().c_str()));
        std::string wildcard;
        std::string openedIn;
        std::string title;
        DialogAnswerer answerer("log-setup-file", [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            if (!files) {
                ADD_FAILURE() << "not the file dialog";
                // The dialog must be ended on this path as well, or the chooser would wait in its
                // modal loop forever.
                shown->EndModal(wxID_CANCEL);
                return;
            }
            wildcard = files->GetWildcard().utf8_string();
            openedIn = files->GetDirectory().utf8_string();
            title = files->GetMessage().utf8_string();
            files->SetPath(wxString::FromUTF8(file.string()));
            // A file dialog may take over a new path only after some events, so the test polls it
            // for up to five seconds before answering.
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == file.string(); }, 5000))
                << files->GetPath().utf8_string();
            shown->EndModal(c.answer);
        });
        // This calls the page's real chooser, which works because each ChooserScope in the tests
        // above puts it back.
        const vork::String path = LoggerTab::fileChooser()(f.frame, c.save, c.merge);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(openedIn, earlier.string()) << "opens in the folder used last";
        EXPECT_EQ(wildcard.rfind("Log Setups (*.trellogsetup)|*.trellogsetup", 0), 0u) << wildcard;
        // The entry for all files belongs to the two reading questions. A save offers the log
        // setup type alone.
        EXPECT_EQ(wildcard.find("All Files (*.*)|*.*") != std::string::npos, c.allFiles) << wildcard;
        if (c.answer == wxID_OK) {
            EXPECT_EQ(std::string(path.utf8_str()), file.string());
            EXPECT_EQ(std::string(UserSettings::instance().logSetupFolder().utf8_str()), folder.string());
        } else {
            // On Cancel the path chosen in the dialog is discarded, though it had been set there.
            // Callers take the empty string as "do nothing".
            EXPECT_TRUE(path.empty());
            EXPECT_EQ(std::string(UserSettings::instance().logSetupFolder().utf8_str()), earlier.string())
                << "the folder stays as it was";
        }
    }
}

} // namespace
