// The Channels, Alarms, Warning Messages and Timers pages in a test frame: the kinds their lists
// add, the empty-list notices, list and editor wired through the selection, showItem, the alarm
// list's LED check columns with their undo step, copy and paste of a whole channel item, and the
// remembered sashes.
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/channels_tab.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/alarms/tests/alarm_fixture.h"
#include "trelliq/alarms/timer_editor.h"
#include "trelliq/app/tests/splitter_panes.h"
#include "trelliq/channels/channel_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/sensor_clipboard.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/store_xml.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/splitter.h"
#include "vork/widgets/dpi.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;
using alarmtest::u8;

/// One page in a shown frame, with a setup of the display type.
template <class Page> class PageFrame
{
public:
    explicit PageFrame(std::int16_t displayType = 8)
        : doc(displayType)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(30, 30), wxSize(1000, 600));
        page = new Page(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(page, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        frame->Layout();
        qor::testing::pumpUntil([this] { return page->IsShownOnScreen(); });
    }
    ~PageFrame()
    {
        page->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

    void open()
    {
        page->setSetup(doc.shared());
        qor::testing::pumpFor(10);
    }
    /// Destroys the page and makes a new one (the frame stays).
    void rebuildPage()
    {
        page->setSetup(nullptr);
        page->Destroy();
        page = new Page(frame);
        frame->GetSizer()->Add(page, 1, wxEXPAND);
        frame->Layout();
        qor::testing::pumpFor(10);
    }
    void shot(const std::string& name) { vork::gui::wx::testing::saveScreenshot(frame, name); }

    AlarmDocument doc;
    wxFrame* frame = nullptr;
    Page* page = nullptr;
};

std::string noticeText(ChannelListPanel& list)
{
    return std::string(list.emptyNotice()->label()->GetLabel().utf8_str());
}

std::string clipboardText()
{
    vork::String text;
    return getClipboardText(text) ? u8(text) : std::string("<none>");
}

// --- the kinds of the pages' lists

struct ListCase
{
    const char* name;
    std::function<ChannelListPanel*(wxWindow*, wxWindow*&)> make;
    ChannelFlags kindFlag;
    const char* added;
    const char* notice; ///< null: no notice shown
    const char* column;
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class PageKinds : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(PageKinds, EmptyNoticeAddKindAndColumn)
{
    const ListCase& c = GetParam();
    AlarmDocument doc;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "kinds", wxPoint(30, 30), wxSize(1000, 600));
    wxWindow* pageWindow = nullptr;
    ChannelListPanel* list = c.make(frame, pageWindow);
    auto* page = dynamic_cast<AppPanel*>(pageWindow);
    ASSERT_TRUE(page);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(page, 1, wxEXPAND);
    frame->SetSizer(box);
    frame->Show();
    frame->Layout();
    page->setSetup(doc.shared());
    qor::testing::pumpFor(20);
    vork::gui::wx::testing::saveScreenshot(frame, std::string("channel_pages_empty_") + c.name);

    ASSERT_TRUE(list->channelModel());
    EXPECT_EQ(list->channelModel()->rowCount(), 0);
    if (c.notice) {
        EXPECT_TRUE(list->emptyNotice()->IsShown());
        EXPECT_EQ(noticeText(*list), c.notice);
    } else {
        EXPECT_FALSE(list->emptyNotice()->IsShown());
    }
    EXPECT_EQ(u8(list->sortProxy().columnTitle(0)), c.column);

    const int before = doc.steps();
    list->addChannel();
    vork::GuardedPtr<Channel> added = list->selectedChannel();
    ASSERT_TRUE(added);
    EXPECT_EQ(u8(added->getName()), c.added);
    EXPECT_NE(added->getFlags() & c.kindFlag, 0u);
    // Adding is one step (the warning page then validates the shown channel in a step of its own).
    ASSERT_GT(doc.steps(), before);
    EXPECT_EQ(u8(doc.history().text(vork::ModelIndex(before + 1, 0), vork::RoleDisplay)),
        std::string("Add Channel ") + c.added);
    EXPECT_FALSE(list->emptyNotice()->IsShown());
    EXPECT_EQ(u8(list->sortProxy().text(vork::ModelIndex(0, 0), vork::RoleDisplay)), c.added);

    page->setSetup(nullptr);
    frame->Destroy();
    qor::testing::pumpFor(10);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageKinds,
    ::testing::Values(
        ListCase { "alarms",
            [](wxWindow* parent, wxWindow*& page) {
                auto* p = new AlarmsTab(parent);
                page = p;
                return p->list();
            },
            0x1000, "Alarm 1", "No Alarm Channels", "Alarm / Warning" },
        ListCase { "warnings",
            [](wxWindow* parent, wxWindow*& page) {
                auto* p = new WarningsTab(parent);
                page = p;
                return p->list();
            },
            0x2000, "Warning Text 1", "No Warning Text Channels", "Warning Text Channel" },
        ListCase { "timers",
            [](wxWindow* parent, wxWindow*& page) {
                auto* p = new TimersTab(parent);
                page = p;
                return p->list();
            },
            0x80000, "Timer 1", nullptr, "Timer Channel" }),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// --- selection and showItem

TEST(AlarmPages, OneSelectedRowEditsItTwoEditNothing)
{
    PageFrame<AlarmsTab> f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    UnifiedChannel& water = f.doc.alarm("Water");
    f.open();
    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&oil) });
    EXPECT_EQ(f.page->editor()->channel(), &oil);
    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&oil), vork::GuardedPtr<Channel>(&water) });
    EXPECT_EQ(f.page->editor()->channel(), nullptr);
    f.shot("alarms_page");
}

// two alarms listed, the first selected in the editor beside them
TEST(AlarmPages, LayoutTable)
{
    // at the first-run sashes, whatever an earlier test left remembered
    for (const char* key : { "AlarmsTab/splitter/main", "AlarmsTab/splitter/right" })
        UserSettings::instance().setValue(key, vork::String());
    PageFrame<AlarmsTab> f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.doc.alarm("Water");
    f.open();
    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&oil) });
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/alarms_tab.txt"));
}

TEST(AlarmPages, ShowItemTakesOnlyChannelsOfThePagesKind)
{
    PageFrame<AlarmsTab> f;
    UnifiedChannel& oil = f.doc.alarm("Oil");
    UnifiedChannel& text = f.doc.add(9, "Message");
    UnifiedChannel& speed = f.doc.output("Speed");
    f.open();
    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&oil) });
    EXPECT_FALSE(f.page->showItem(AlarmDocument::itemOf(text).get()));
    EXPECT_FALSE(f.page->showItem(AlarmDocument::itemOf(speed).get()));
    EXPECT_EQ(f.page->list()->selectedChannel().get(), &oil);
    EXPECT_TRUE(f.page->showItem(AlarmDocument::itemOf(oil).get()));

    PageFrame<WarningsTab> w;
    UnifiedChannel& message = w.doc.add(9, "Message");
    UnifiedChannel& alarm = w.doc.alarm("Oil");
    w.open();
    EXPECT_FALSE(w.page->showItem(AlarmDocument::itemOf(alarm).get()));
    EXPECT_TRUE(w.page->showItem(AlarmDocument::itemOf(message).get()));
    EXPECT_EQ(w.page->editor()->channel(), &message);
    w.shot("warnings_page");
}

// The warning and timer pages' list shows the channel's name in its one titled column and passes
// the other roles of that column on.
TEST(AlarmPages, TheNameListShowsNamesUnderItsTitleAndPassesTheRestOn)
{
    PageFrame<WarningsTab> w;
    w.doc.add(9, "Message");
    w.open();
    ChannelNameModelProxy& proxy = w.page->proxy();
    ASSERT_EQ(proxy.rowCount(), 1);
    const vork::ModelIndex first = proxy.index(0, 0);
    for (const int role : { int(vork::RoleDisplay), int(vork::RoleSortKey) }) {
        SCOPED_TRACE(role);
        EXPECT_EQ(u8(proxy.data(first, role).toString()), "Message");
    }
    const vork::Variant field = proxy.data(first, vork::RoleFieldNumber);
    EXPECT_FALSE(vork::isBlank(field)) << "the source's field number";
    EXPECT_EQ(field, proxy.sourceModel()->data(proxy.mapToSource(first), vork::RoleFieldNumber));
    EXPECT_EQ(u8(proxy.headerData(vork::ModelIndex(-1, 0), vork::RoleDisplay).toString()), "Warning Text Channel");
    EXPECT_TRUE(vork::isBlank(proxy.headerData(vork::ModelIndex(-1, 0), vork::RoleAltText)));
}

// The warning and timer lists are one column wide, the grid's sorted view of them too; past it
// there is no title and no text.
TEST(AlarmPages, TheNameListsHaveOneColumn)
{
    PageFrame<WarningsTab> w;
    w.doc.add(9, "Message");
    w.open();
    PageFrame<TimersTab> t;
    t.open();
    t.page->list()->addChannel();
    struct Case
    {
        const char* name;
        ChannelNameModelProxy* proxy;
        ChannelListPanel* list;
    };
    const Case cases[] = {
        { "warnings", &w.page->proxy(), w.page->list() },
        { "timers", &t.page->proxy(), t.page->list() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.proxy->rowCount(), 1);
        EXPECT_EQ(c.proxy->columnCount(), 1);
        EXPECT_EQ(c.list->sortProxy().columnCount(), 1);
        EXPECT_EQ(u8(c.proxy->columnTitle(1)), "");
        EXPECT_EQ(u8(c.proxy->text(c.proxy->index(0, 1), vork::RoleDisplay)), "");
    }
}

TEST(TimerPage, SelectionShowItemAndNoClipboard)
{
    PageFrame<TimersTab> f;
    f.open();
    f.page->list()->addChannel();
    f.page->list()->addChannel();
    vork::GuardedPtr<Channel> second = f.page->list()->selectedChannel();
    ASSERT_TRUE(second);
    EXPECT_EQ(u8(second->getName()), "Timer 2");
    EXPECT_EQ(f.page->editor()->channel(), second.get());
    UnifiedChannel& alarm = f.doc.alarm("Oil");
    qor::testing::pumpFor(5);
    EXPECT_FALSE(f.page->showItem(AlarmDocument::itemOf(alarm).get()));
    EXPECT_TRUE(f.page->showItem(AlarmDocument::itemOf(*second).get()));
    ChannelFilterModel* model = f.page->list()->channelModel();
    ASSERT_EQ(model->rowCount(), 2);
    f.page->list()->selectChannels(
        { vork::GuardedPtr<Channel>(model->objectAt(0)), vork::GuardedPtr<Channel>(model->objectAt(1)) });
    EXPECT_EQ(f.page->editor()->channel(), nullptr);
    EXPECT_FALSE(f.page->canCopy());
    EXPECT_FALSE(f.page->canPaste());
    f.shot("timers_page");
}

// --- the LED check columns

TEST(AlarmPages, TickingLeftYellowIsOneUndoStep)
{
    PageFrame<AlarmsTab> f(8);
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    ShiftLightSetup& lights = f.doc.setup().shiftLightSetup();
    AlarmModelProxy& proxy = f.page->proxy();
    ASSERT_EQ(proxy.rowCount(), 1);
    const vork::ModelIndex left(0, AlarmModelProxy::LeftYellow);
    const vork::ModelIndex right(0, AlarmModelProxy::RightRed);
    EXPECT_EQ(proxy.flags(left), 0x24u);
    EXPECT_FALSE(proxy.data(left, vork::RoleCheckState).toBool());

    const int before = f.doc.steps();
    EXPECT_TRUE(proxy.setData(left, vork::RoleCheckState, vork::Variant(true)));
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Edit LED Triggers");
    EXPECT_TRUE(lights.isLedTrigger(0, vork::GuardedPtr<Channel>(&oil)));
    EXPECT_FALSE(lights.isLedTrigger(1, vork::GuardedPtr<Channel>(&oil)));
    EXPECT_TRUE(proxy.data(left, vork::RoleCheckState).toBool());
    EXPECT_FALSE(proxy.data(right, vork::RoleCheckState).toBool());
    // The same state again is no step.
    EXPECT_TRUE(proxy.setData(left, vork::RoleCheckState, vork::Variant(true)));
    EXPECT_EQ(f.doc.steps(), before + 1);

    f.doc.history().undo();
    EXPECT_FALSE(lights.isLedTrigger(0, vork::GuardedPtr<Channel>(&oil)));
    EXPECT_FALSE(proxy.data(left, vork::RoleCheckState).toBool());
}

// Only a listed alarm's row has LED check boxes: a row before or past the list has none, and
// reads unticked.
TEST(AlarmPages, RowsOutsideTheListHaveNoLedCheckBoxes)
{
    PageFrame<AlarmsTab> f(8);
    f.doc.alarm("Oil");
    f.open();
    AlarmModelProxy& proxy = f.page->proxy();
    ASSERT_EQ(proxy.rowCount(), 1);
    struct Case
    {
        const char* name;
        int row;
        std::uint32_t flags;
    };
    const Case cases[] = {
        { "the listed alarm", 0, 0x24u },
        { "before the list", -1, 0u },
        { "past the list", 1, 0u },
    };
    for (const Case& c : cases) {
        for (const int column : { int(AlarmModelProxy::LeftYellow), int(AlarmModelProxy::RightRed) }) {
            SCOPED_TRACE(std::string(c.name) + ", column " + std::to_string(column));
            const vork::ModelIndex index(c.row, column);
            EXPECT_EQ(proxy.flags(index), c.flags);
            EXPECT_FALSE(proxy.data(index, vork::RoleCheckState).toBool());
        }
    }
}

TEST(AlarmPages, WithoutLedTriggersTickingChangesNothing)
{
    PageFrame<AlarmsTab> f(10);
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    AlarmModelProxy& proxy = f.page->proxy();
    ASSERT_EQ(proxy.rowCount(), 1);
    const int before = f.doc.steps();
    proxy.setData(vork::ModelIndex(0, AlarmModelProxy::LeftYellow), vork::RoleCheckState, vork::Variant(true));
    EXPECT_EQ(f.doc.steps(), before);
    EXPECT_FALSE(proxy.data(vork::ModelIndex(0, AlarmModelProxy::LeftYellow), vork::RoleCheckState).toBool());
    (void)oil;
}

TEST(AlarmPages, ChangeMadeElsewhereShowsAtOnce)
{
    PageFrame<AlarmsTab> f(8);
    UnifiedChannel& oil = f.doc.alarm("Oil");
    f.open();
    AlarmModelProxy& proxy = f.page->proxy();
    int notices = 0;
    proxy.dataChanged.connect(f.page, [&](const vork::ModelSelection&, const vork::Model*) { ++notices; });
    f.doc.setup().shiftLightSetup().editLedTrigger(1, vork::GuardedPtr<Channel>(&oil), true);
    EXPECT_GT(notices, 0);
    EXPECT_TRUE(proxy.data(vork::ModelIndex(0, AlarmModelProxy::RightRed), vork::RoleCheckState).toBool());
    EXPECT_TRUE(f.page->list()->sortProxy().data(vork::ModelIndex(0, AlarmModelProxy::RightRed), vork::RoleCheckState).toBool());
    proxy.dataChanged.disconnect(f.page);
}

// --- copy and paste of a channel item

TEST(ChannelsPage, CopyPutsTheWholeItemAndPasteReplacesAnotherChannelsContent)
{
    PageFrame<ChannelsTab> f;
    UnifiedChannel& source = f.doc.add(7, "Source");
    UnifiedChannel& target = f.doc.add(7, "Target");
    source.getMainChannel()->setEditorRange(5.0, 55.0);
    f.open();
    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&source) });
    ASSERT_EQ(f.page->editor()->channel(), &source);
    setClipboardText(L"before");
    f.page->copy();
    const std::string text = clipboardText();
    ASSERT_NE(text, "before");

    // The text's root element is the one a store's root is written as.
    Calbrin5::LegacySession empty;
    const std::string rootText = u8(storeItemToXml(empty.root()));
    const auto tagOf = [](const std::string& xml) {
        const auto open = xml.find('<', xml.find("?>") == std::string::npos ? 0 : xml.find("?>") + 2);
        return xml.substr(open, xml.find_first_of(" >/", open) - open);
    };
    EXPECT_EQ(tagOf(text), tagOf(rootText));
    Calbrin5::LegacySession read;
    storeItemFromXml(read.root(), vork::String::fromUtf8(text.data(), text.size()));
    SetupItemPtr sourceItem = AlarmDocument::itemOf(source);
    StoreItem* copied = CBX_getItem(read.root(), sourceItem->tid(), 0);
    ASSERT_TRUE(copied);

    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&target) });
    ASSERT_EQ(f.page->editor()->channel(), &target);
    const int before = f.doc.steps();
    f.page->paste();
    EXPECT_EQ(f.doc.steps(), before + 1);
    const auto range = target.getMainChannel()->getEditorRange();
    EXPECT_DOUBLE_EQ(range.first, 5.0);
    EXPECT_DOUBLE_EQ(range.second, 55.0);
    EXPECT_EQ(u8(target.getName()), "Target");
    f.doc.history().undo();
    EXPECT_DOUBLE_EQ(target.getMainChannel()->getEditorRange().second, 10.0);
    f.shot("channels_page");
}

// two channels listed, the first selected in the editor beside them, the list wide enough for its buttons
TEST(ChannelsPage, LayoutTable)
{
    PageFrame<ChannelsTab> f;
    UnifiedChannel& source = f.doc.add(7, "Source");
    f.doc.add(7, "Target");
    f.open();
    f.page->splitter()->setSizes(320, -1);
    f.frame->Layout();
    f.page->list()->selectChannels({ vork::GuardedPtr<Channel>(&source) });
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/channels_tab.txt"));
}

TEST(ChannelsPage, CopyWithoutChannelLeavesTheClipboard)
{
    PageFrame<ChannelsTab> f;
    f.doc.add(7, "Source");
    f.open();
    ASSERT_EQ(f.page->editor()->channel(), nullptr);
    setClipboardText(L"keep me");
    f.page->copy();
    EXPECT_EQ(clipboardText(), "keep me");
    EXPECT_FALSE(copyItemAsXmlText(vork::GuardedPtr<Channel>()));
    EXPECT_TRUE(f.page->canCopy());
}

// --- remembered sashes

TEST(ChannelsPage, ASashTheUserDraggedSurvivesANewPage)
{
    for (const char* key :
        { "ChannelsTab/splitter/main", "AlarmsTab/splitter/main", "AlarmsTab/splitter/right" })
        UserSettings::instance().setValue(key, vork::String());
    {
        PageFrame<ChannelsTab> f;
        const int dragged = splittertest::dragSash(*f.page->splitter(), 317);
        ASSERT_EQ(f.page->splitter()->firstSize(), dragged);
        f.rebuildPage();
        EXPECT_EQ(f.page->splitter()->firstSize(), dragged);
    }
    {
        PageFrame<AlarmsTab> f;
        const int main = splittertest::dragSash(*f.page->mainLayout(), 297);
        const int right = splittertest::dragSash(*f.page->rightLayout(), 431);
        f.rebuildPage();
        EXPECT_EQ(f.page->mainLayout()->firstSize(), main);
        EXPECT_EQ(f.page->rightLayout()->firstSize(), right);
    }
}

TEST(ChannelsPage, SashesSurviveANewPage)
{
    {
        PageFrame<ChannelsTab> f;
        f.page->splitter()->setSizes(333, -1);
        f.page->splitter()->updateLayout();
        const vork::String state = f.page->splitter()->saveState();
        f.rebuildPage();
        EXPECT_EQ(f.page->splitter()->saveState(), state);
        EXPECT_EQ(UserSettings::instance().getValue("ChannelsTab/splitter/main").toString(), state);
        splittertest::expectSideBySide(*f.page->splitter());
    }
    {
        PageFrame<AlarmsTab> f;
        f.page->mainLayout()->setSizes(301, -1);
        f.page->rightLayout()->setSizes(444, -1);
        const vork::String main = f.page->mainLayout()->saveState();
        const vork::String right = f.page->rightLayout()->saveState();
        f.rebuildPage();
        EXPECT_EQ(f.page->mainLayout()->saveState(), main);
        EXPECT_EQ(f.page->rightLayout()->saveState(), right);
        EXPECT_EQ(UserSettings::instance().getValue("AlarmsTab/splitter/right").toString(), right);
    }
}


// --- sashes with nothing remembered

/// "first,-1" with first at the screen's scale: a default sash that keeps the second pane free.
vork::String defaultSash(wxWindow* page, unsigned first)
{
    return vork::String::number(static_cast<int>(vork::gui::wx::dpiScale(page, first))) + L",-1";
}

TEST(ChannelPages, WithNothingRememberedTheSashesStartAtTheirDefaults)
{
    for (const char* key : { "ChannelsTab/splitter/main", "AlarmsTab/splitter/main", "AlarmsTab/splitter/right",
             "WarningsTab/splitter/main", "WarningsTab/splitter/right" })
        UserSettings::instance().setValue(key, vork::String());
    {
        PageFrame<ChannelsTab> f;
        // the list's own minimum is wider: only the remembered state shows the default
        EXPECT_EQ(f.page->splitter()->saveState(), defaultSash(f.page, 250u));
    }
    {
        PageFrame<AlarmsTab> f;
        EXPECT_EQ(f.page->mainLayout()->saveState(), defaultSash(f.page, 250u));
        EXPECT_EQ(f.page->rightLayout()->saveState(), defaultSash(f.page, 600u));
    }
    {
        PageFrame<WarningsTab> f;
        EXPECT_EQ(f.page->mainLayout()->saveState(), defaultSash(f.page, 250u));
        EXPECT_EQ(f.page->rightLayout()->saveState(), defaultSash(f.page, 600u));
    }
    {
        // the timer page never remembers its sashes; the editor takes its default width
        PageFrame<TimersTab> f;
        auto* main = dynamic_cast<vork::gui::wx::SplitterLayout*>(f.page->GetSizer()->GetItem(std::size_t(0))->GetSizer());
        ASSERT_TRUE(main);
        EXPECT_EQ(main->saveState(), defaultSash(f.page, 250u));
        EXPECT_EQ(f.page->editor()->GetSize().x, static_cast<int>(vork::gui::wx::dpiScale(f.page, 520u)));
    }
}

} // namespace
