// The alarm editor: the page a channel's kind shows, no channel, renaming, and the sensor clipboard.
#include "trelliq/alarms/alarm_editor.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "alarm_gui_fixture.h"
#include "platform/ui/scripted_ui.h"
#include "trelliq/alarms/alarm_condition_model.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/alarm_editor_page_warning.h"
#include "trelliq/channels/sensor_clipboard.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "setupvocab/vocabulary.h"
#include "vork/gui/tab_control.h"
#include "vork/widgets/text_edit.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::AlarmFrame;

// pageFor() takes flags alone, so the cases need no channel. An alarm flag decides first: with
// both kinds set, the alarm page is expected and not the warning page.
TEST(AlarmEditor, TheKindFlagsChooseThePage)
{
    AlarmFrame f;
    f.open();
    const struct
    {
        const char* name;
        ChannelFlags flags;
        int page; // 0 alarm, 1 warning, -1 none
    } cases[] = {
        { "alarm", ChannelAlarm, 0 },
        { "warning text", ChannelText, 1 },
        { "both", ChannelAlarm | ChannelText, 0 },
        { "neither", ChannelOutput, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmEditorPage* page = f.editor->pageFor(c.flags);
        // The two pages are different classes, so each branch is cast to their common base to give
        // the conditional one type that can be compared with page.
        EXPECT_EQ(page, c.page == 0   ? static_cast<AlarmEditorPage*>(f.editor->alarmPage())
                : c.page == 1         ? static_cast<AlarmEditorPage*>(f.editor->warningPage())
                                      : nullptr);
    }
}

TEST(AlarmEditor, NoChannelReleasesEveryPage)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    // The selection goes through the list panel, whose selectionChanged handler passes the channel
    // to the editor. The checks below therefore cover that connection as well as setChannel().
    f.select(&oil);
    EXPECT_EQ(f.editor->currentPage(), f.editor->alarmPage());
    EXPECT_EQ(f.editor->alarmPage()->channel(), static_cast<Channel*>(&oil));
    EXPECT_FALSE(f.editor->warningPage()->channel());
    EXPECT_FALSE(f.editor->noChannelLabel()->IsShown());
    EXPECT_EQ(vork::toUtf8(f.editor->nameEdit()->getValue()), "Oil");
    f.screenshot("alarm_editor");

    // A null channel selects nothing in the list. The handler asks for exactly one selected row,
    // so it hands the editor an empty pointer.
    f.select(nullptr);
    EXPECT_TRUE(f.editor->noChannelLabel()->IsShown());
    EXPECT_EQ(vork::toUtf8(f.editor->noChannelLabel()->GetLabel()), "No Channel Selected");
    EXPECT_FALSE(f.editor->nameEdit()->IsShown());
    EXPECT_FALSE(f.editor->pageArea()->IsShown());
    EXPECT_FALSE(f.editor->alarmPage()->channel());
    EXPECT_FALSE(f.editor->warningPage()->channel());
    EXPECT_FALSE(f.editor->alarmPage()->sensorItem());
    f.screenshot("alarm_editor_no_channel");
}

// An editor given no setup takes the one of the first channel it is given; no channel leaves it
// without one.
TEST(AlarmEditor, AChannelBringsItsSetupToAnEditorWithoutOne)
{
    // open() is not called, so the editor has no setup yet. The frame also stays hidden, and the
    // fixture's destructor then takes no screenshot.
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.editor->setChannel(vork::GuardedPtr<Channel>());
    EXPECT_FALSE(f.editor->setup());
    EXPECT_FALSE(f.editor->alarmPage()->channel());
    f.editor->setChannel(vork::GuardedPtr<Channel>(&oil));
    // The shared pointers are compared by address: the editor must hold the very setup that owns
    // the channel, not an equal one.
    EXPECT_EQ(f.editor->setup().get(), f.doc.shared().get());
    EXPECT_EQ(f.editor->currentPage(), f.editor->alarmPage());
    EXPECT_EQ(f.editor->alarmPage()->channel(), static_cast<Channel*>(&oil));
}

// Deleting the edited channel leaves the editor with no channel: every page lets go of its items.
TEST(AlarmEditor, ADeletedChannelIsLetGo)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    f.editor->setChannel(vork::GuardedPtr<Channel>(&oil));
    // These two assertions fix the starting state. Without them the checks after the removal would
    // also pass for an editor that never showed the channel.
    ASSERT_EQ(f.editor->currentPage(), f.editor->alarmPage());
    ASSERT_TRUE(f.editor->alarmPage()->sensorItem());
    UnifiedChannelModel& channels = f.doc.setup().channelModel();
    // The channel is removed through the model while the editor still shows it, and nobody calls
    // setChannel() afterwards. The reference oil must not be used from here on.
    ASSERT_TRUE(channels.removeSelection(vork::ModelSelection(channels.indexOf(&oil))));
    // Pending events get 20 ms to run, so that work queued by the removal is done before the
    // editor is checked.
    qor::testing::pumpFor(20);
    EXPECT_FALSE(f.editor->channel());
    EXPECT_TRUE(f.editor->noChannelLabel()->IsShown());
    EXPECT_FALSE(f.editor->alarmPage()->channel());
    EXPECT_FALSE(f.editor->alarmPage()->sensorItem());
    EXPECT_EQ(f.editor->alarmPage()->conditionModel().rowCount(), 0);
}

// An output has neither kind flag, so pageFor() yields no page. Unlike the state with no channel,
// the name edit stays visible, because there is still a channel to rename.
TEST(AlarmEditor, AChannelOfNeitherKindShowsTheNameOnly)
{
    AlarmFrame f;
    UnifiedChannel& plain = f.doc.output("Plain");
    f.open();
    f.editor->setChannel(vork::GuardedPtr<Channel>(&plain));
    EXPECT_TRUE(f.editor->nameEdit()->IsShown());
    EXPECT_EQ(f.editor->currentPage(), nullptr);
}

// The name edit takes the width beside its label, as far from the right edge as the label from the left.
TEST(AlarmEditor, TheNameEditTakesTheWidth)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    f.select(&oil);
    f.frame->Layout();
    wxWindow* edit = f.editor->nameEdit();
    const int width = edit->GetParent()->GetClientSize().x;
    // The frame is 900 wide and the splitter stands at 220, which leaves the editor somewhat under
    // 680. A width of 400 or less would mean the layout has not run, and the positions below would
    // say nothing.
    ASSERT_GT(width, 400);
    // The label is found by its visible text, so a change of wording ends the test here instead of
    // dereferencing null below.
    wxWindow* labelWindow = wxWindow::FindWindowByLabel("Alarm Channel Name", edit->GetParent());
    ASSERT_TRUE(labelWindow);
    const wxRect label = labelWindow->GetRect();
    EXPECT_GT(edit->GetPosition().x, label.GetRight());
    // GetRight() is the last pixel inside the rectangle, hence the extra 1. In a parent 600 wide,
    // an edit at x 140 with width 450 has its right at 589, and 600 - 589 - 1 leaves a margin of
    // 10, which must equal the label's x.
    EXPECT_EQ(width - edit->GetRect().GetRight() - 1, label.x);
}

TEST(AlarmEditor, RenamingGoesThroughTheChannel)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    f.select(&oil);
    // The qualified call runs wxTextCtrl's own SetValue, so the text is only placed in the
    // control. The channel gets its new name from commit().
    f.editor->nameEdit()->wxTextCtrl::SetValue("Oil pressure");
    f.editor->nameEdit()->commit();
    EXPECT_EQ(vork::toUtf8(oil.getName()), "Oil pressure");
    EXPECT_EQ(vork::toUtf8(f.editor->nameEdit()->getValue()), "Oil pressure");
    // without a channel a committed name goes nowhere
    f.select(nullptr);
    f.editor->nameEdit()->wxTextCtrl::SetValue("Ghost");
    f.editor->nameEdit()->commit();
    EXPECT_EQ(vork::toUtf8(oil.getName()), "Oil pressure");
}

TEST(AlarmEditorClipboard, PasteNeedsAStoreTreeWithASensor)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    f.select(&oil);
    // Collects the texts of the messages the editor shows, so it has to exist before the first
    // paste. It lives through all cases, and its list keeps growing.
    platform::ui::ScriptedUi ui;
    const struct
    {
        const char* name;
        const char* text;
        bool pasteEnabled;
        const char* warning;
    } cases[] = {
        { "not XML", "abc", false, "" },
        { "empty", "", false, "" },
        { "not a store tree", "<nonsense", true, "Clipboard does not appear to contain valid sensor data." },
        { "a tree without a sensor", "<calbrin><GROUP NAME=\"g\"/></calbrin>", true, "Can't paste sensor of this type." },
    };
    // The menu's test is looser than the paste's: "<nonsense" enables the entry, and only
    // pasteSensor() finds that it is no store tree. Whatever the outcome, no case may add an undo
    // step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setClipboardText(vork::String(c.text));
        // Entry 0 is copy and entry 1 is paste; second tells whether the entry is enabled. Copy is
        // enabled in each case because Oil stays selected.
        const auto items = f.editor->contextItems();
        EXPECT_TRUE(items[0].second);
        EXPECT_EQ(items[1].second, c.pasteEnabled);
        const int before = f.doc.steps();
        const std::size_t shown = ui.texts().size();
        f.editor->pasteSensor();
        EXPECT_EQ(f.doc.steps(), before);
        // An empty warning string means that no message is expected, so the number of texts must
        // stay as it was before the paste.
        if (*c.warning) {
            ASSERT_FALSE(ui.texts().empty());
            EXPECT_EQ(ui.texts().back(), c.warning);
        } else {
            EXPECT_EQ(ui.texts().size(), shown) << "no text to paste, no warning";
        }
    }
}

// A predefined channel (0x100) takes no paste: the menu offers it disabled and a paste writes nothing.
TEST(AlarmEditorClipboard, APredefinedChannelTakesNoPaste)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    Channel* fixed = nullptr;
    ChannelFilterModel& all = f.doc.setup().channelFilterModel(0);
    // Stops at the first predefined channel. A row may have no object, so the pointer is tested
    // before its flags are read.
    for (int r = 0; r < all.rowCount() && !fixed; ++r)
        if (UnifiedChannel* c = all.objectAt(r); c && (c->getFlags() & ChannelPredefined))
            fixed = c;
    ASSERT_TRUE(fixed) << "a new setup has predefined channels";
    f.select(&oil);
    // Copying from Oil first puts a usable sensor on the clipboard. The disabled paste entry below
    // then comes from the target channel and not from the clipboard's content.
    f.editor->copySensor();
    f.editor->setChannel(vork::GuardedPtr<Channel>(fixed));
    EXPECT_FALSE(f.editor->canEditChannel());
    const auto items = f.editor->contextItems();
    EXPECT_TRUE(items[0].second);
    EXPECT_FALSE(items[1].second);
    const SetupItemPtr sensor = fixed->getSensor();
    const int before = f.doc.steps();
    f.editor->pasteSensor();
    EXPECT_EQ(f.doc.steps(), before);
    EXPECT_EQ(fixed->getSensor(), sensor);
}

TEST(AlarmEditorClipboard, CopyAndPasteOntoAnotherAlarmIsOneStep)
{
    AlarmFrame f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    UnifiedChannel& water = f.doc.alarm("Water");
    // Oil gets a limit of 120 and a second condition, so that its sensor can be told from the one
    // Water was created with.
    alarmtest::edit(f.doc.setup(), [&] {
        oil.getSensor()->childAt(TID_GROUP, 0)->insertValueT<double>(VID_DOUBLE, 120.0);
        oil.getSensor()->appendChild(TID_GROUP);
    });
    f.open();
    f.select(&oil);
    f.editor->copySensor();
    f.select(&water);
    ASSERT_TRUE(f.editor->contextItems()[1].second);
    // Counted after the edits above, so the difference of one belongs to the paste alone.
    const int before = f.doc.steps();
    f.editor->pasteSensor();
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Paste sensor on channel Water");
    SetupItemPtr pasted = water.getSensor();
    ASSERT_TRUE(pasted);
    // Paste must make a copy. If both channels shared one item, a later edit of Water's alarm
    // would change Oil's too.
    EXPECT_NE(pasted, oil.getSensor());
    EXPECT_EQ(pasted->childCount(TID_GROUP), 2);
    EXPECT_EQ(pasted->childAt(TID_GROUP, 0)->getValueT<double>(VID_DOUBLE, 0), 120.0);
}

/// An alarm editor that keeps the entries of each menu it is asked to pop up instead of showing it.
struct MenuProbeEditor : AlarmEditor
{
    using AlarmEditor::AlarmEditor;
    using Entries = std::vector<std::pair<std::string, bool>>;
    std::vector<Entries> menus;

protected:
    // A real popup waits for the user and would block the test. The entries are copied as plain
    // values, so they stay readable once the caller has disposed of the menu.
    bool DoPopupMenu(wxMenu* menu, int, int) override
    {
        Entries entries;
        // GetItemLabelText() leaves out mnemonics and accelerators, so the expected texts are the
        // bare words.
        for (wxMenuItem* item : menu->GetMenuItems())
            entries.emplace_back(item->GetItemLabelText().utf8_string(), item->IsEnabled());
        menus.push_back(entries);
        return true;
    }
};

// The right click's menu enables copy for a channel and paste for a store tree on the clipboard.
TEST(AlarmEditorClipboard, TheContextMenuEnablesCopyAndPaste)
{
    AlarmDocument doc;
    UnifiedChannel& oil = doc.alarm("Oil");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(20, 20), wxSize(600, 400));
    auto* editor = new MenuProbeEditor(frame);
    editor->setSetup(doc.shared());
    const struct
    {
        const char* name;
        Channel* channel;
        const char* clipboard;
        bool copy;
        bool paste;
    } cases[] = {
        { "no channel", nullptr, "<calbrin/>", false, false },
        { "plain text", &oil, "abc", true, false },
        { "store tree", &oil, "<calbrin/>", true, true },
    };
    // The first case has a store tree but no channel and still expects paste disabled, so paste
    // needs both. An empty tree is enough for the menu; whether it holds a sensor matters only
    // when pasting.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setClipboardText(vork::String(c.clipboard));
        editor->setChannel(vork::GuardedPtr<Channel>(c.channel));
        const std::size_t before = editor->menus.size();
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, editor->GetId());
        event.SetEventObject(editor);
        // ProcessEvent() runs the handler before it returns, so the menu is already recorded on
        // the next line.
        editor->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(editor->menus.size(), before + 1);
        EXPECT_EQ(editor->menus.back(),
            (MenuProbeEditor::Entries { { "Copy Sensor", c.copy }, { "Paste Sensor", c.paste } }));
    }
    // The editor lets go of the channel first. Destroy() only schedules a frame's deletion, so
    // events are pumped while doc still exists.
    editor->setChannel(vork::GuardedPtr<Channel>());
    frame->Destroy();
    qor::testing::pumpFor(20);
}

} // namespace
