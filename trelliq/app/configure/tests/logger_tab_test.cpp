// The Logger page in a frame: the trigger controls and their undo steps, the refusals of save and
// load shown to the user, the run-time line and the not-supported warning.
#include "trelliq/app/configure/logger_tab.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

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
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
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
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
        page->setSetup(doc.shared());
        access.setSetup(doc.shared());
    }
    ~LoggerFrame()
    {
        page->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    LoggerFrame(const LoggerFrame&) = delete;
    LoggerFrame& operator=(const LoggerFrame&) = delete;

    /// Picks a channel in a trigger picker as the user does.
    void pick(std::uint16_t key, Channel& channel)
    {
        page->triggerPicker(key)->setChannel(vork::GuardedPtr<Channel>(&channel));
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
    auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
    return box ? std::string(box->GetMessage().utf8_str()) : std::string();
}

/// Answers every file question with the path, counting the questions.
struct ChooserScope
{
    explicit ChooserScope(vork::String path)
        : saved(LoggerTab::fileChooser())
    {
        LoggerTab::fileChooser() = [this, path](wxWindow*, bool save, bool merge) {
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
        EXPECT_NEAR(text.y + text.height / 2, box.y + box.height / 2, 1) << "the label beside its picker";
        EXPECT_EQ(text.x, always.x);
        EXPECT_EQ(box.x, loop.x) << "the pickers in the second column";
        EXPECT_EQ(box.GetRight(), f.page->grid()->GetRect().GetRight()) << "to the list's right edge";
        EXPECT_GT(box.y, boxes.empty() ? loop.GetBottom() : boxes.back().GetBottom());
        boxes.push_back(box);
    }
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
    f.pick(2, b);
    f.pick(3, c);
    EXPECT_EQ(f.doc.lastStep(), "Set stop log trigger channel");
    EXPECT_FALSE(f.access.singleTriggerChannel()) << "a start channel removes the on/off trigger";
    EXPECT_EQ(f.access.startTriggerChannel().get(), itemOf(b));
    EXPECT_EQ(f.access.stopTriggerChannel().get(), itemOf(c));
    EXPECT_EQ(f.page->triggerPicker(1)->channelItem().get(), nullptr);

    f.page->logAlwaysBox()->SetValue(true);
    f.page->onLogAlways();
    EXPECT_EQ(f.doc.lastStep(), "Set Log Always");
    EXPECT_TRUE(f.access.logAlways());
    for (std::uint16_t key = 1; key <= 3; ++key) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(f.access.triggerChannel(key));
    }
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
    ChooserScope chooser(vork::String(file.string().c_str()));
    std::vector<std::string> messages;
    DialogAnswerer answer("warning", [&](wxDialog* d) {
        messages.push_back(loggerMessageOf(d));
        d->EndModal(wxID_OK);
    });
    f.page->onSave();
    EXPECT_EQ(messages, std::vector<std::string> { "Current log setup does not log any outputs." });
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LoggerPage, LoadingAFileWithoutALoggerSetupSaysSoAndChangesNothing)
{
    LoggerFrame f;
    // A store file whose logger item has no outputs, then one that is no store at all.
    const std::filesystem::path file = qor::testing::scratchFolder() / "empty.trellogsetup";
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
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_FALSE(messages[2].empty());
    EXPECT_EQ(f.doc.steps(), steps);

    // Cancelling the question does nothing at all.
    LoggerTab::fileChooser() = [](wxWindow*, bool, bool) { return vork::String(); };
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
    LoggerFrame f;
    std::vector<std::string> tips;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
        if (wxToolTip* tip = w->GetToolTip())
            tips.push_back(std::string(tip->GetTip().utf8_str()));
        for (wxWindow* child : w->GetChildren())
            collect(child);
    };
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
    f.page->processPending();
    ASSERT_GE(f.page->model().rowCount(), 1);
    vork::gui::wx::Icon icon;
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
        EXPECT_EQ(f.page->splitter()->firstSize(), static_cast<int>(vork::gui::wx::dpiScale(f.page, 800u)))
            << "the controls' pane starts 800 wide";
        f.page->splitter()->setSizes(430, -1);
        f.page->splitter()->updateLayout();
        first = f.page->splitter()->firstSize();
        ASSERT_GT(first, 0);
        ASSERT_TRUE(f.page->grid()->columnAxis()->resize(0, 211.0f));
    }
    LoggerFrame again;
    EXPECT_EQ(again.page->splitter()->firstSize(), first);
    again.page->splitter()->updateLayout();
    splittertest::expectSideBySide(*again.page->splitter());
    EXPECT_EQ(static_cast<int>(again.page->grid()->columnAxis()->size(0)), 211);
}

TEST(LoggerPage, ASashTheUserDraggedComesBack)
{
    UserSettings::instance().setValue("LoggerTab/splitter/main", vork::String());
    int dragged = 0;
    {
        LoggerFrame f;
        dragged = splittertest::dragSash(*f.page->splitter(), 512);
        ASSERT_EQ(f.page->splitter()->firstSize(), dragged);
    }
    LoggerFrame again;
    EXPECT_EQ(again.page->splitter()->firstSize(), dragged);
}

TEST(LoggerPage, RunTimeLineAndNotSupportedWarning)
{
    LoggerFrame f;
    const std::string text(f.page->runTimeLabel()->GetLabel().utf8_str());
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
    f.page->model().setRows({ LoggerChannel(vork::GuardedPtr<Channel>(&oil)) });
    ASSERT_EQ(f.page->model().rowCount(), 1);
    EXPECT_EQ(f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(0, 0), {}, nullptr), nullptr)
        << "names are not edited";
    wxWindow* editor = f.page->rateEditors().createEditor(f.frame, &f.page->model(), vork::ModelIndex(0, 1), {}, nullptr);
    auto* box = dynamic_cast<vork::gui::wx::DataBoundComboBoxNative<std::uint8_t>*>(editor);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->GetCount(), 11u);
    EXPECT_EQ(std::string(box->GetString(0).utf8_str()), "1kHz");
    EXPECT_EQ(std::string(box->GetString(10).utf8_str()), "-");
    EXPECT_EQ(box->value(), 6);
    const int steps = f.doc.steps();

    box->selectValue(0);
    EXPECT_EQ(f.doc.steps(), steps + 1);
    EXPECT_EQ(f.doc.lastStep(), "Set channel log rate");
    EXPECT_EQ(source->getValueT<std::uint8_t>(VID_ABS_RATE, 99), 0);
    EXPECT_FALSE(f.page->model().traits().editing);
    wxWeakRef<wxWindow> alive(editor);
    f.page->processPending();
    qor::testing::pumpFor(10);
    EXPECT_TRUE(alive.get() != nullptr);
    EXPECT_EQ(std::string(f.page->model().text(vork::ModelIndex(0, 1), vork::RoleDisplay).utf8_str()), "1kHz");
    editor->Destroy();
}

} // namespace
