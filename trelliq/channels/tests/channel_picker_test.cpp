// The channel picker and its model: the None row, completion over the channel names, focus texts,
// change signals, wheel steps, the exclusion filter and the placing of a window at a point.
#include "trelliq/channels/channel_picker.h"

#include <gtest/gtest.h>

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_list_copy_data.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/grid/model_grid.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/drag_drop.h"
#include "vork/model/sort_proxy.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"
#include "platform/ui/scripted_ui.h"
#include "vork/base/refused_value.h"

namespace {

using qor::testing::pumpFor;
using vork::String;

struct Fixture
{
    setuptest::Document doc;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "picker", wxPoint(40, 40), wxSize(360, 160));
    ChannelPicker* picker;
    std::vector<Channel*> changes;

    explicit Fixture(std::uint32_t options = 0)
    {
        picker = new ChannelPicker(frame, options);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(picker, 0, wxEXPAND | wxALL, 8);
        frame->SetSizer(sizer);
        frame->Layout();
        picker->channelChanged.connect(picker, [this](const vork::GuardedPtr<Channel>& c) { changes.push_back(c.get()); });
    }
    ~Fixture()
    {
        picker->setModel({});
        frame->Destroy();
        pumpFor(20);
    }
    UnifiedChannelModel& channels() { return doc.setup->channelModel(); }
    UnifiedChannel* add(const wchar_t* name) { return channels().addChannelNamed(4, String(name)); }
    vork::RefCountedGuardedPtr<ChannelFilterModel> listModel()
    {
        return vork::RefCountedGuardedPtr<ChannelFilterModel>(&doc.setup->channelFilterModel(16));
    }
    std::vector<String> listed()
    {
        std::vector<String> out;
        for (const vork::ModelIndex& index : picker->completion()->matches())
            out.push_back(picker->hideProxy().text(index, vork::RoleDisplay));
        return out;
    }
    void show(const std::string& name)
    {
        frame->Show();
        pumpFor(50);
        vork::gui::wx::testing::saveScreenshot(frame, name);
    }
};

TEST(ChannelPickerModel, NoneRowAndSourceRows)
{
    setuptest::Document doc;
    doc.setup->channelModel().addChannelNamed(4, String(L"Zeta"));
    doc.setup->channelModel().addChannelNamed(4, String(L"alpha"));
    ChannelFilterModel& source = doc.setup->channelFilterModel(16);
    ChannelPickerModel model;
    model.setSource(&source);
    const int n = source.rowCount();
    ASSERT_GE(n, 2);
    EXPECT_EQ(model.rowCount(), n);
    model.setShowNone(true);
    EXPECT_EQ(model.rowCount(), n + 1);
    EXPECT_TRUE(model.isNoneRow(model.index(0, 0)));
    EXPECT_FALSE(model.channelAt(0));
    EXPECT_EQ(model.channelAt(1).get(), static_cast<Channel*>(source.objectAt(0)));
    EXPECT_FALSE(model.channelAt(n + 1));
    EXPECT_FALSE(model.mapToSource(model.index(0, 0)).isValid());
    EXPECT_EQ(model.mapToSource(model.index(2, 0)).row(), 1);
    EXPECT_EQ(model.mapFromSource(vork::ModelIndex(1, 0)).row(), 2);
    EXPECT_FALSE(model.mapFromSource(vork::ModelIndex(1, 1)).isValid());
    EXPECT_EQ(model.mapFromSource(vork::ModelIndex(1, -1)).row(), 2); // a whole row
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.columnTitle(0), vork::translate(L"Name"));
    vork::ModelColour grey {};
    EXPECT_TRUE(model.colour(model.index(0, 0), vork::RoleTextColour, grey));
    EXPECT_FALSE(model.colour(model.index(1, 0), vork::RoleTextColour, grey));
    EXPECT_EQ(model.text(model.index(0, 0), vork::RoleDisplay), vork::translate(L"{None}"));
    // rows that exist answer plain flags, rows outside none
    EXPECT_EQ(model.flags(model.index(0, 0)), vork::ItemPlain);
    EXPECT_EQ(model.flags(model.index(n, 0)), vork::ItemPlain);
    EXPECT_EQ(model.flags(vork::ModelIndex(n + 1, 0)), 0u);
    EXPECT_EQ(model.flags(vork::ModelIndex(-1, 0)), 0u);

    // Sorted by name without regard to case; row 0 stays first in both orders.
    vork::ModelProxySort sorted;
    sorted.setSortPolicy(model.sortPolicy());
    sorted.setSource(&model);
    for (auto mode : { vork::ModelSortMode::Ascending, vork::ModelSortMode::Descending }) {
        SCOPED_TRACE(static_cast<int>(mode));
        sorted.setSort(0, mode);
        EXPECT_EQ(sorted.mapToSource(sorted.index(0, 0)).row(), 0);
        std::vector<String> names;
        for (int r = 1; r < sorted.rowCount(); ++r)
            names.push_back(sorted.text(sorted.index(r, 0), vork::RoleDisplay).Lower());
        const auto natural = [](const String& a, const String& b) {
            return vork::naturalLess(a.ToStdWstring(), b.ToStdWstring());
        };
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), natural) == (mode == vork::ModelSortMode::Ascending)
            || names.size() < 2);
    }
    // Without the None row the source's first row stays first whatever its name.
    model.setShowNone(false);
    sorted.setSort(0, vork::ModelSortMode::Ascending);
    EXPECT_EQ(sorted.mapToSource(sorted.index(0, 0)).row(), 0);

    model.setSource(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ChannelPickerModel, NamesEqualButForCaseKeepTheirOrderInBothDirections)
{
    setuptest::Document doc;
    for (const wchar_t* name : { L"Oil", L"bank", L"OIL", L"Bank", L"oil" })
        doc.setup->channelModel().addChannelNamed(4, String(name));
    ChannelFilterModel& source = doc.setup->channelFilterModel(16);
    ChannelPickerModel model;
    model.setSource(&source);
    model.setShowNone(true);
    vork::ModelProxySort sorted;
    sorted.setSortPolicy(model.sortPolicy());
    sorted.setSource(&model);
    const struct
    {
        vork::ModelSortMode mode;
        const char* names;
    } cases[] = {
        { vork::ModelSortMode::Ascending, "bank Bank Oil OIL oil" },
        { vork::ModelSortMode::Descending, "Oil OIL oil bank Bank" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        sorted.setSort(0, c.mode);
        // the predefined channels of the document sort among them: only these names are looked at
        EXPECT_EQ(sorted.mapToSource(sorted.index(0, 0)).row(), 0);
        std::string names;
        for (int r = 1; r < sorted.rowCount(); ++r) {
            const String name = sorted.text(sorted.index(r, 0), vork::RoleDisplay);
            if (name.Lower() == L"oil" || name.Lower() == L"bank")
                names += (names.empty() ? "" : " ") + vork::toUtf8(name);
        }
        EXPECT_EQ(names, c.names);
    }
}

// Numbers in names sort by value: "COUNTER (2)" before "COUNTER (10)", in both directions.
TEST(ChannelPickerModel, NumbersInNamesSortByValue)
{
    setuptest::Document doc;
    for (const wchar_t* name : { L"COUNTER (10)", L"COUNTER (2)", L"COUNTER (1)", L"COUNTER" })
        doc.setup->channelModel().addChannelNamed(4, String(name));
    ChannelFilterModel& source = doc.setup->channelFilterModel(16);
    ChannelPickerModel model;
    model.setSource(&source);
    model.setShowNone(true);
    vork::ModelProxySort sorted;
    sorted.setSortPolicy(model.sortPolicy());
    sorted.setSource(&model);
    const struct
    {
        vork::ModelSortMode mode;
        const char* names;
    } cases[] = {
        { vork::ModelSortMode::Ascending, "COUNTER|COUNTER (1)|COUNTER (2)|COUNTER (10)" },
        { vork::ModelSortMode::Descending, "COUNTER (10)|COUNTER (2)|COUNTER (1)|COUNTER" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        sorted.setSort(0, c.mode);
        std::string names;
        for (int r = 1; r < sorted.rowCount(); ++r) {
            const std::string name = vork::toUtf8(sorted.text(sorted.index(r, 0), vork::RoleDisplay));
            if (name.rfind("COUNTER", 0) == 0)
                names += (names.empty() ? "" : "|") + name;
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST(ChannelPicker, NoneRowOfAnEmptyModelClearsTheChannel)
{
    Fixture f;
    UnifiedChannel* rpm = f.add(L"RPM");
    f.picker->setChannel(vork::GuardedPtr<Channel>(rpm));
    // A list without a source: no channels, only the None row.
    f.picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(new ChannelFilterModel(16)));
    EXPECT_EQ(f.picker->pickerModel().rowCount(), 1);
    f.show("channel_picker_none");
    f.picker->completion()->showPopup(String(), f.picker->GetScreenRect());
    ASSERT_EQ(f.listed(), std::vector<String> { String() });
    vork::ModelColour grey {};
    EXPECT_TRUE(f.picker->pickerModel().colour(f.picker->pickerModel().index(0, 0), vork::RoleTextColour, grey));
    f.changes.clear();
    f.picker->completion()->itemChosen.emit(f.picker->completion()->matches().front());
    EXPECT_FALSE(f.picker->channel());
    EXPECT_EQ(f.changes, std::vector<Channel*> { nullptr });
    f.picker->completion()->hidePopup();
}

// A channel typed into the field and taken from the completion list by Return or Tab, as a user
// takes it: the channel the list showed is picked, wherever the list's sorting and the None row
// put it among the channels.
TEST(ChannelPicker, ATypedChannelTakenFromTheListByReturnOrTabIsPicked)
{
    struct Case
    {
        const char* typed;
        int key;
        const wchar_t* picked;
    };
    const Case cases[] = {
        { "Spe", WXK_RETURN, L"Speed" },
        { "thr", WXK_TAB, L"Throttle" },
        { "Oil", WXK_RETURN, L"Oil Pressure" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Fixture f;
        for (const wchar_t* name : { L"RPM", L"Throttle", L"Speed", L"Oil Pressure" })
            f.add(name);
        f.picker->setModel(f.listModel());
        f.show("channel_picker_typed");
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.picker->textBox()));
        wxUIActionSimulator sim;
        sim.Text(c.typed);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.picker->completion()->isPopupShown(); }));
        pumpFor(60);
        sim.Char(c.key);
        qor::testing::pumpUntil([&] { return f.picker->channel().get() != nullptr; });
        pumpFor(60);
        ASSERT_TRUE(f.picker->channel()) << "nothing picked";
        EXPECT_EQ(vork::toUtf8(f.picker->channel()->getName()), vork::toUtf8(String(c.picked)));
    }
}

// A typed text ended by a command (or a cell's commit): the list's highlighted channel while the list
// shows, else the channel named so exactly (the list closed, its last highlight left behind), none for
// an empty text where none is offered; a name of no channel is refused in a box naming the field, and
// the picked channel shows again.
TEST(ChannelPicker, ATypedTextEndedByACommitIsTakenOrRefused)
{
    struct Case
    {
        const char* typed;
        bool listShown;
        std::uint32_t options;
        const wchar_t* picked; ///< null: none
        const char* said; ///< null: nothing
    };
    const Case cases[] = {
        { "Spe", true, 0, L"Speed", nullptr },
        { "Throttle", false, 0, L"Throttle", nullptr },
        { "", false, 0, nullptr, nullptr },
        { "", false, ChannelPicker::HideNone, L"RPM", nullptr },
        { "Qwil", false, 0, L"RPM", "\"Qwil\" is not a value for Zeta: it keeps its value." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + (c.listShown ? "\", the list shown" : "\""));
        Fixture f(c.options);
        UnifiedChannel* rpm = nullptr;
        for (const wchar_t* name : { L"RPM", L"Throttle", L"Speed", L"Oil Pressure" }) {
            UnifiedChannel* added = f.add(name);
            if (!rpm)
                rpm = added;
        }
        f.picker->setModel(f.listModel());
        f.picker->setFieldName("Zeta");
        f.picker->setChannel(vork::GuardedPtr<Channel>(rpm));
        f.show("channel_picker_committed");
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.picker->textBox()));
        f.picker->textBox()->Remove(0, f.picker->textBox()->GetLastPosition());
        f.picker->textBox()->WriteText(c.typed);
        // the list as it shows for the typed text, or closed with another channel's highlight left
        f.picker->completion()->showPopup(String(c.listShown ? c.typed : "Spe"), f.picker->GetScreenRect());
        if (!c.listShown)
            f.picker->completion()->hidePopup();
        platform::ui::ScriptedUi ui;
        const std::uint64_t refusals = vork::refusedValueCount();
        f.picker->commitPendingEdit();
        EXPECT_EQ(f.picker->channel() ? vork::toUtf8(f.picker->channel()->getName()) : std::string("(none)"),
            c.picked ? vork::toUtf8(String(c.picked)) : std::string("(none)"));
        EXPECT_EQ(vork::refusedValueCount() - refusals, c.said ? 1u : 0u);
        qor::testing::pumpUntil([&] { return !c.said || !ui.texts().empty(); });
        EXPECT_EQ(ui.texts(), c.said ? std::vector<std::string> { c.said } : std::vector<std::string> {});
    }
}

// Accepting the list without a current row (Enter over no match) leaves the picked channel alone.
TEST(ChannelPicker, AChoiceOfNoRowKeepsTheChannel)
{
    Fixture f;
    UnifiedChannel* rpm = f.add(L"RPM");
    f.add(L"Speed");
    f.picker->setModel(f.listModel());
    f.picker->setChannel(vork::GuardedPtr<Channel>(rpm));
    f.show("channel_picker_no_row");
    f.changes.clear();
    f.picker->completion()->itemChosen.emit(vork::ModelIndex());
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(rpm));
    EXPECT_TRUE(f.changes.empty());
}

TEST(ChannelPicker, TypingListsContainingNamesInAnyCase)
{
    Fixture f;
    f.add(L"Engine rpm");
    f.add(L"rpm");
    f.add(L"Rpm Limit");
    f.add(L"Speed");
    f.picker->setModel(f.listModel());
    f.show("channel_picker_typing");
    f.picker->completion()->showPopup(String(L"RPM"), f.picker->GetScreenRect());
    std::vector<String> listed = f.listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<String> { L"Engine rpm", L"Rpm Limit", L"rpm" }));
    // Choosing a row picks its channel and shows its name.
    const auto& matches = f.picker->completion()->matches();
    f.picker->completion()->itemChosen.emit(matches.front());
    ASSERT_TRUE(f.picker->channel());
    f.picker->completion()->hidePopup();

    // A typed text that was not chosen gives way to the picked channel's name on leaving the field.
    f.picker->textBox()->ChangeValue(L"Spe");
    f.picker->textBox()->focusLost.emit();
    EXPECT_EQ(f.picker->textBox()->getValue(), f.picker->channel()->getLabel());
}

TEST(ChannelPicker, SettingTheSameChannelEmitsNothing)
{
    Fixture f;
    UnifiedChannel* speed = f.add(L"Speed");
    f.picker->setModel(f.listModel());
    f.picker->setChannel(vork::GuardedPtr<Channel>(speed));
    f.picker->setChannel(vork::GuardedPtr<Channel>(speed));
    EXPECT_EQ(f.changes.size(), 1u);
    // A member channel stands for its unified channel.
    f.picker->setChannel(speed->getMainChannel().get());
    EXPECT_EQ(f.changes.size(), 1u);
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(speed));
    f.picker->setChannelByName(L"Nope");
    EXPECT_EQ(f.changes.back(), nullptr);
    f.picker->setChannelByName(L"Speed");
    EXPECT_EQ(f.changes.back(), static_cast<Channel*>(speed));
}

TEST(ChannelPicker, ChannelItems)
{
    Fixture f;
    UnifiedChannel* speed = f.add(L"Speed");
    f.picker->setModel(f.listModel());
    SetupItemPtr item = speed->getMainChannel()->item();
    {
        SetupUndoScope scope(*f.doc.setup, String(L"units"));
        item->insertUtf16(VID_UNITS, String(L"speed:km/h"));
    }
    f.picker->setChannelItem(item.get());
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(speed));
    // the found channel shows its label (with its units as the preferences show them), not the
    // item's stored name
    const std::string shown = f.picker->textBox()->getValue().utf8_string();
    EXPECT_EQ(shown.rfind("Speed [", 0), 0u) << shown;
    EXPECT_EQ(shown.back(), ']') << shown;
    ASSERT_TRUE(f.picker->outputSetupChannel());
    EXPECT_EQ(f.picker->channelItem().get(), f.picker->outputSetupChannel()->item().get());

    // An item no channel stands for: no channel, but its stored name stays in view.
    SetupItemPtr ghost = setuptest::addNamed(*f.doc.setup, *f.doc.setup->setupItem(), TID_NOTES, "Ghost");
    f.picker->setChannelItem(ghost.get());
    EXPECT_FALSE(f.picker->channel());
    EXPECT_EQ(f.picker->textBox()->getValue(), L"Ghost");
    EXPECT_FALSE(f.picker->outputSetupChannel());
    EXPECT_FALSE(f.picker->channelItem());
    f.picker->setChannelItem(nullptr);
    EXPECT_EQ(f.picker->textBox()->getValue(), String());
}

// Without a model the picker finds no channel for an item and shows the item's stored name.
TEST(ChannelPicker, AnItemWithoutAModelShowsItsName)
{
    Fixture f;
    UnifiedChannel* speed = f.add(L"Speed");
    f.picker->setChannelItem(speed->getMainChannel()->item().get());
    EXPECT_FALSE(f.picker->channel());
    EXPECT_EQ(f.picker->textBox()->getValue(), L"Speed");
}

// The text field holds fifteen capitals and 30 pixels on a line of text and 4; the browse button is
// a square as high as the field.
TEST(ChannelPicker, SizesOfTheFieldAndTheButton)
{
    Fixture f;
    const int line = vork::gui::wx::textHeight();
    const int letters = vork::gui::wx::screenDcWithFont(vork::gui::wx::defaultGuiFont())
                            ->GetTextExtent(L"AAAAAAAAAAAAAAA")
                            .x;
    const wxSize field = f.picker->textBox()->GetMinSize();
    EXPECT_EQ(field, wxSize(letters + 30, line + 4));
    const wxSize button = f.picker->browseButton()->GetMinSize();
    EXPECT_EQ(button, wxSize(line + 4, line + 4));
}

TEST(ChannelPicker, LayoutTable)
{
    Fixture f;
    UnifiedChannel* oil = f.add(L"Oil Pressure");
    f.picker->setModel(f.listModel());
    f.picker->setChannel(vork::GuardedPtr<Channel>(oil));
    f.show("channel_picker_layout");
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.frame, QOR_TEST_DATA "/layouts/channel_picker.txt"));
}

TEST(ChannelPicker, ExcludedChannelIsNotOffered)
{
    Fixture f(ChannelPicker::HideNone);
    UnifiedChannel* a = f.add(L"Oil A");
    f.add(L"Oil B");
    f.picker->setModel(f.listModel());
    f.picker->setExcludedChannel(vork::GuardedPtr<Channel>(a));
    f.picker->completion()->showPopup(String(L"oil"), f.picker->GetScreenRect());
    EXPECT_EQ(f.listed(), (std::vector<String> { L"Oil B" }));
    f.picker->setExcludedChannel({});
    EXPECT_FALSE(f.picker->hideProxy().isFilterEnabled());
    f.picker->completion()->showPopup(String(L"oil"), f.picker->GetScreenRect());
    EXPECT_EQ(f.listed().size(), 2u);
    f.picker->completion()->hidePopup();
}

// Enable reports whether the state changed; a channel outside the model keeps a picker that is told
// so disabled whatever is asked. A channel passes through the picker's filter as the member it accepts.
TEST(ChannelPicker, EnablingAndTheFilteredChannel)
{
    Fixture f(ChannelPicker::HideNone);
    UnifiedChannel* a = f.add(L"Oil A");
    EXPECT_FALSE(f.picker->filteredChannel(vork::GuardedPtr<Channel>(a))); // no model yet
    f.picker->setModel(f.listModel());
    EXPECT_EQ(f.picker->filteredChannel(vork::GuardedPtr<Channel>(a)).get(), a->matchFilter(f.listModel()->filter()).get());
    EXPECT_TRUE(f.picker->filteredChannel(vork::GuardedPtr<Channel>(a)));
    EXPECT_FALSE(f.picker->filteredChannel(vork::GuardedPtr<Channel>()));
    EXPECT_TRUE(f.picker->IsThisEnabled());
    EXPECT_FALSE(f.picker->Enable(true));
    EXPECT_TRUE(f.picker->Enable(false));
    EXPECT_FALSE(f.picker->IsThisEnabled());
    EXPECT_FALSE(f.picker->Enable(false));
    EXPECT_TRUE(f.picker->Enable(true));
    EXPECT_TRUE(f.picker->IsThisEnabled());
}

TEST(ChannelPicker, WheelStepsAndPlacing)
{
    struct Steps : ChannelPicker
    {
        using ChannelPicker::ChannelPicker;
        void onWheelSteps(int steps) override { seen.push_back(steps); }
        std::vector<int> seen;
    };
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "wheel");
    auto* picker = new Steps(frame);
    picker->onWheel(40, 120);
    picker->onWheel(40, 120);
    EXPECT_TRUE(picker->seen.empty());
    picker->onWheel(40, 120);
    EXPECT_EQ(picker->seen, std::vector<int> { -1 });
    EXPECT_EQ(picker->wheelRemainder(), 0);
    picker->onWheel(-250, 120);
    EXPECT_EQ(picker->seen.back(), 2);
    EXPECT_EQ(picker->wheelRemainder(), -10);
    frame->Destroy();

    struct Case
    {
        const char* name;
        wxPoint point;
        wxPoint expected;
    } cases[] = {
        { "near the right edge", wxPoint(1910, 500), wxPoint(1719, 450) },
        { "centred", wxPoint(960, 540), wxPoint(860, 490) },
        { "near the top left", wxPoint(5, 5), wxPoint(0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeRectAtPoint(wxSize(200, 100), c.point, wxRect(0, 0, 1920, 1080)), c.expected);
    }
}

// A window placed at a point of the screen stands by the point's rule within the screen's work
// area; a point off every screen, or no window, moves nothing.
TEST(ChannelPicker, AWindowPlacedAtAPointStaysOnItsScreen)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "placed", wxPoint(30, 40), wxSize(200, 100));
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxPoint start = frame->GetPosition();
    placeWindowAtPoint(frame, wxPoint(-100000, -100000));
    EXPECT_EQ(frame->GetPosition(), start) << "off every screen";
    placeWindowAtPoint(nullptr, area.GetTopLeft());
    for (const wxPoint& point : { area.GetTopLeft() + wxPoint(3, 3), wxPoint(area.GetRight() - 2, area.GetBottom() - 2),
             wxPoint(area.x + area.width / 2, area.y + area.height / 2) }) {
        SCOPED_TRACE(point.x);
        placeWindowAtPoint(frame, point);
        EXPECT_EQ(frame->GetPosition(), placeRectAtPoint(frame->GetSize(), point, area));
    }
    frame->Destroy();
    qor::testing::pumpFor(10);
}

// A drop of the channel list's own data picks its first channel; plain text, or a picker without
// a model, takes nothing.
TEST(ChannelPicker, ADroppedChannelListPicksItsFirstChannel)
{
    struct Source : vork::gui::wx::IDragSource
    {
        std::unique_ptr<wxDataObject> data;
        void dragFinished(bool) override { }
        wxDataObject* getDataObject() override { return data.get(); }
    };
    Fixture f(ChannelPicker::HideNone);
    UnifiedChannel* a = f.add(L"Oil A");
    UnifiedChannel* b = f.add(L"Oil B");
    const auto drop = [&](wxDataObject* data) {
        Source source;
        source.data.reset(data);
        vork::gui::wx::DragState state;
        state.source = &source;
        vork::gui::wx::DragDropEvent event(vork::gui::wx::EVT_DRAG_DROP, &state);
        f.picker->ProcessWindowEvent(event);
        return event.getResult();
    };
    const auto list = [&](std::vector<Channel*> channels) {
        auto* data = new ChannelListCopyData(*f.doc.setup);
        for (Channel* c : channels)
            data->channels().emplace_back(c);
        return data;
    };
    EXPECT_NE(drop(list({ b })), wxDragCopy) << "no model yet";
    EXPECT_FALSE(f.picker->channel());
    f.picker->setModel(f.listModel());
    EXPECT_NE(drop(new wxTextDataObject(wxString("Oil B"))), wxDragCopy);
    EXPECT_FALSE(f.picker->channel());
    EXPECT_EQ(drop(list({ b, a })), wxDragCopy);
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(b));
    EXPECT_EQ(f.changes, std::vector<Channel*> { b });
}

// A picker told so is disabled while its channel is outside its model, whatever is asked.
TEST(ChannelPicker, AChannelOutsideTheModelDisablesAPickerToldSo)
{
    Fixture f(ChannelPicker::HideNone);
    UnifiedChannel* inside = f.add(L"Oil A");
    UnifiedChannel* outside = nullptr; // a channel the user did not make: the model leaves it out
    for (int r = 0; r < f.channels().size() && !outside; ++r)
        if (UnifiedChannel* c = f.channels().at(r); c && !(c->getFlags() & ChannelManual))
            outside = c;
    ASSERT_TRUE(outside);
    f.picker->setModel(f.listModel());
    f.picker->setChannel(vork::GuardedPtr<Channel>(outside));
    EXPECT_TRUE(f.picker->IsThisEnabled()) << "not told yet";
    f.picker->setDisableWhenOutsideModel(true);
    EXPECT_FALSE(f.picker->IsThisEnabled());
    f.picker->Enable(true);
    EXPECT_FALSE(f.picker->IsThisEnabled());
    f.picker->setChannel(vork::GuardedPtr<Channel>(inside));
    EXPECT_TRUE(f.picker->IsThisEnabled());
    f.picker->clearChannel();
    EXPECT_TRUE(f.picker->IsThisEnabled()) << "no channel is no channel outside";
}

// A wheel event that names no step size gives no steps (and no division by it).
TEST(ChannelPicker, AWheelWithoutAStepSizeGivesNoSteps)
{
    for (int delta : { 0, -120 }) {
        SCOPED_TRACE(delta);
        WheelSteps wheel;
        EXPECT_EQ(wheel.add(240, delta), 0);
        EXPECT_EQ(wheel.add(-480, delta), 0);
    }
}

/// A channel whose sensor gives a text: it keeps the number it reads beside the text.
UnifiedChannel* addTextChannel(setuptest::Document& doc, const wchar_t* name)
{
    UnifiedChannel* channel = doc.setup->channelModel().addChannelNamed(4, String(name));
    SetupUndoScope scope(*doc.setup, String(L"text sensor"));
    channel->setSensorType(TID_BIT_STRING);
    return channel;
}

// A text channel's number follows it as a row of its own, by its own name, in the lists whose filter
// its flags pass; the None row and the other rows keep their places.
TEST(ChannelPickerModel, ATextChannelsNumberIsARowAfterIt)
{
    setuptest::Document doc;
    UnifiedChannel* gear = addTextChannel(doc, L"Gear");
    UnifiedChannel* oil = doc.setup->channelModel().addChannelNamed(4, String(L"Oil"));
    SetupChannel* number = numberBesideText(gear);
    ASSERT_TRUE(number) << "a text sensor keeps its number";
    EXPECT_FALSE(numberBesideText(oil));
    EXPECT_TRUE(isNumberBesideText(number));
    EXPECT_FALSE(isNumberBesideText(gear));
    EXPECT_FALSE(isNumberBesideText(gear->getMainChannel().get()));
    EXPECT_FALSE(isNumberBesideText(nullptr));
    EXPECT_EQ(number->getName(), String(L"Gear:Value"));

    ChannelFilterModel& source = doc.setup->channelFilterModel(1024);
    const int gearRow = source.indexOf(vork::GuardedPtr<UnifiedChannel>(gear)).row();
    ASSERT_GE(gearRow, 0);
    for (bool none : { false, true }) {
        SCOPED_TRACE(none);
        ChannelPickerModel model;
        model.setShowNone(none);
        model.setSource(&source);
        const int first = none ? 1 : 0;
        EXPECT_EQ(model.rowCount(), source.rowCount() + first + 1) << "one row more: the number";
        const int at = model.rowOf(gear);
        ASSERT_EQ(at, model.mapFromSource(vork::ModelIndex(gearRow, 0)).row());
        EXPECT_EQ(model.channelAt(at).get(), static_cast<Channel*>(gear));
        EXPECT_EQ(model.channelAt(at + 1).get(), static_cast<Channel*>(number));
        EXPECT_EQ(model.rowOf(number), at + 1);
        EXPECT_EQ(model.text(model.index(at + 1, 0), vork::RoleDisplay), number->getLabel());
        EXPECT_FALSE(model.mapToSource(model.index(at + 1, 0)).isValid()) << "no row of the list";
        EXPECT_EQ(model.mapToSource(model.index(at, 0)).row(), gearRow);
        // every row of the list is still there, in its order, once
        std::vector<Channel*> listed;
        for (int r = first; r < model.rowCount(); ++r)
            if (Channel* c = model.channelAt(r).get(); c != number)
                listed.push_back(c);
        ASSERT_EQ(static_cast<int>(listed.size()), source.rowCount());
        for (int r = 0; r < source.rowCount(); ++r)
            EXPECT_EQ(listed[static_cast<std::size_t>(r)], static_cast<Channel*>(source.objectAt(r)));
        EXPECT_EQ(model.rowOf(oil), model.mapFromSource(source.indexOf(vork::GuardedPtr<UnifiedChannel>(oil))).row());
        EXPECT_FALSE(model.channelAt(model.rowCount()));
        EXPECT_EQ(model.rowOf(nullptr), -1);
    }

    // a list of the user's own channels leaves the number out: the setup made it
    ChannelPickerModel own;
    own.setSource(&doc.setup->channelFilterModel(16));
    EXPECT_EQ(own.rowOf(number), -1);
    EXPECT_GE(own.rowOf(gear), 0);

    // a text sensor changed for a number takes the number's row away
    ChannelPickerModel model;
    model.setSource(&source);
    const int before = model.rowCount();
    {
        SetupUndoScope scope(*doc.setup, String(L"scalar sensor"));
        gear->setSensorType(TID_SCALAR);
    }
    doc.setup->channelModel().refreshDirty();
    EXPECT_FALSE(numberBesideText(gear));
    EXPECT_EQ(model.rowCount(), before - 1);
    EXPECT_EQ(model.rowOf(number), -1);
}

// Typed and taken by Return, the number beside a text channel is picked, not its text channel (the
// two are one row beneath the list's models).
TEST(ChannelPicker, ATypedNumberBesideATextChannelTakenByReturnIsTheNumber)
{
    Fixture f(ChannelPicker::HideNone);
    UnifiedChannel* gear = addTextChannel(f.doc, L"Gear");
    SetupChannel* number = numberBesideText(gear);
    ASSERT_TRUE(number);
    f.picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&f.doc.setup->channelFilterModel(1024)));
    f.show("channel_picker_typed_number");
    for (const auto& [typed, picked] : { std::pair<const char*, Channel*> { "Gear:V", number }, { "Gear", gear } }) {
        SCOPED_TRACE(typed);
        f.picker->clearChannel();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.picker->textBox()));
        f.picker->textBox()->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(typed);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return f.picker->completion()->isPopupShown(); }));
        pumpFor(60);
        sim.Char(WXK_RETURN);
        qor::testing::pumpUntil([&] { return f.picker->channel().get() != nullptr; });
        EXPECT_EQ(f.picker->channel().get(), picked);
    }
    // once the list is closed, a choice of no row picks nothing, whatever row it had highlighted
    f.picker->clearChannel();
    f.picker->completion()->showPopup(String(L"Gear:V"), f.picker->GetScreenRect());
    ASSERT_TRUE(f.picker->completion()->isPopupShown());
    f.picker->completion()->hidePopup();
    f.picker->completion()->itemChosen.emit(vork::ModelIndex());
    EXPECT_EQ(f.picker->channel().get(), nullptr);
}

// Chosen from the completion list, by name, through its item or in the selection dialog, the number
// is the picked channel itself, not its text channel, and it shows its own name.
TEST(ChannelPicker, TheNumberBesideATextChannelIsPickedAsItself)
{
    Fixture f(ChannelPicker::HideNone);
    UnifiedChannel* gear = addTextChannel(f.doc, L"Gear");
    SetupChannel* number = numberBesideText(gear);
    ASSERT_TRUE(number);
    f.picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&f.doc.setup->channelFilterModel(1024)));

    f.picker->textBox()->SetFocus();
    f.picker->textBox()->ChangeValue(wxString(L"gear"));
    f.picker->completion()->showPopup(String(L"gear"), f.picker->GetScreenRect());
    const std::vector<String> offered = f.listed();
    EXPECT_NE(std::find(offered.begin(), offered.end(), gear->getLabel()), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), number->getLabel()), offered.end());
    vork::ModelIndex numberRow;
    for (const vork::ModelIndex& index : f.picker->completion()->matches())
        if (f.picker->hideProxy().text(index, vork::RoleDisplay) == number->getLabel())
            numberRow = index;
    ASSERT_TRUE(numberRow.isValid());
    f.picker->completion()->itemChosen.emit(numberRow);
    f.picker->completion()->hidePopup();
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(number));
    ASSERT_FALSE(f.changes.empty());
    EXPECT_EQ(f.changes.back(), static_cast<Channel*>(number));
    EXPECT_EQ(f.picker->channelItem().get(), number->item().get()) << "the item written back is the number's";

    f.picker->clearChannel();
    f.picker->setChannelItem(number->item().get());
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(number)) << "a stored reference reads back";
    f.picker->clearChannel();
    f.picker->setChannelByName(number->getName());
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(number));
    f.picker->setChannel(gear->getMainChannel());
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(gear)) << "the text channel's own member still unifies";

    f.picker->setChannel(vork::GuardedPtr<Channel>(number));
    f.picker->setDisableWhenOutsideModel(true);
    EXPECT_TRUE(f.picker->IsThisEnabled()) << "the number is in the list";

    // a picker that leaves the text channel out (its own editor's) leaves its number out too
    const auto offeredHere = [&](Channel* c) {
        for (int r = 0; r < f.picker->hideProxy().rowCount(); ++r)
            if (f.picker->hideProxy().text(f.picker->hideProxy().index(r, 0), vork::RoleDisplay) == c->getLabel())
                return true;
        return false;
    };
    EXPECT_TRUE(offeredHere(number));
    f.picker->setExcludedChannel(vork::GuardedPtr<Channel>(gear));
    EXPECT_FALSE(offeredHere(gear));
    EXPECT_FALSE(offeredHere(number));
    f.picker->openSelectionDialog();
    ASSERT_TRUE(f.picker->selectionDialog());
    {
        vork::Model* shown = f.picker->selectionDialog()->grid()->model();
        ASSERT_TRUE(shown);
        for (int r = 0; r < shown->rowCount(); ++r) {
            const String text = shown->text(shown->index(r, 0), vork::RoleDisplay);
            EXPECT_NE(text, gear->getLabel());
            EXPECT_NE(text, number->getLabel());
        }
    }
    EXPECT_FALSE(isExcludedWith(*number, nullptr));
    EXPECT_TRUE(isExcludedWith(*number, gear->getMainChannel().get())) << "by its text channel's own member too";
    UnifiedChannel* other = addTextChannel(f.doc, L"Mode");
    EXPECT_FALSE(isExcludedWith(*number, other));
    EXPECT_FALSE(isExcludedWith(*gear, number)) << "the text channel is not its number's to leave out";
    f.picker->setExcludedChannel({});
    EXPECT_TRUE(offeredHere(number));

    // the selection dialog opens on it and gives it back
    f.picker->openSelectionDialog();
    ChannelSelectionDialog* dialog = f.picker->selectionDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->chosenChannel().get(), static_cast<Channel*>(number));
    f.picker->clearChannel();
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog->runGuarded(ok);
    pumpFor(20);
    EXPECT_EQ(f.picker->channel().get(), static_cast<Channel*>(number));
}

} // namespace
