// "Choose Objects" in real windows over a DBC file: name order, the filter, sorting, single and
// multiple selection, the copies handed back, and signals placed in messages listed by signal name.
#include "editor/selection/data_select_dialog.h"

#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/gui/editor_lists.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/view_factory.h"

#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

constexpr char kChooserBody[] = R"(BU_: b A a ABC Xab ab
BO_ 100 Engine: 8 A
 SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] "km/h" b
 SG_ Torque : 16|8@1- (1,0) [-128|127] "Nm" a
BO_ 200 Brake: 8 b
 SG_ Pressure : 0|12@1+ (1,0) [0|4095] "bar" A
)";

class DataSelectDialogTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kChooserBody, "chooser.dbc");
        for (VNodeAd* node : db().GetNodeList())
            owned.push_back(CreateViewFor(*document, *node, 30));
        for (auto& view : owned)
            views.push_back(view.get());
        GetSelectDialogColumns(*views.front(), titles, widths);
    }
    void TearDown() override
    {
        views.clear();
        owned.clear();
        ViewFixture::TearDown();
    }
    /// The nodes named, in the given order.
    std::vector<VSgbViewDataRoot*> nodes(const std::vector<std::string>& names)
    {
        std::vector<VSgbViewDataRoot*> picked;
        for (const std::string& name : names)
            for (VSgbViewDataRoot* view : views)
                if (view->GetName() == name)
                    picked.push_back(view);
        return picked;
    }
    static std::vector<std::string> shown(VSgbDataSelectDialog& dialog, int column = 0)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            texts.push_back(dialog.List()->GetItemText(row, column));
        return texts;
    }
    static void filter(VSgbDataSelectDialog& dialog, const std::string& value)
    {
        dialog.FilterValueEdit()->ChangeValue(value);
        wxCommandEvent click(wxEVT_BUTTON, VSgbDataSelectDialog::kFilterButton);
        click.SetEventObject(dialog.FilterButton());
        dialog.FilterButton()->GetEventHandler()->ProcessEvent(click);
    }
    /// A mouse click on the row's first cell, with Ctrl held when asked.
    static void clickRow(VSgbListCtrlEx& list, int row, bool control)
    {
        const wxRect cell = list.clientCellRect(row, 0);
        const wxPoint centre
            = list.viewport()->ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        qor::testing::pumpFor(50);
        if (control)
            sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        if (control)
            sim.KeyUp(WXK_CONTROL);
        qor::testing::pumpFor(50);
    }
    static void select(VSgbDataSelectDialog& dialog, const std::vector<int>& rows)
    {
        for (int row : rows)
            dialog.List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    std::vector<std::unique_ptr<VSgbViewDataRoot>> owned;
    std::vector<VSgbViewDataRoot*> views;
    std::vector<std::string> titles;
    std::vector<int> widths;
};

TEST_F(DataSelectDialogTest, ObjectsAreListedByNameWithoutCaseEqualNamesInTheirOrder)
{
    std::vector<VSgbViewDataRoot*> offered = nodes({ "b", "A", "a" });
    VSgbDataSelectDialog dialog(nullptr, &offered, &titles, &widths);
    // the caller's list is sorted in place
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0]->GetName(), "A");
    EXPECT_EQ(offered[1]->GetName(), "a");
    EXPECT_EQ(offered[2]->GetName(), "b");
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.GetTitle(), "Choose Objects");
    EXPECT_EQ(shown(dialog), (std::vector<std::string> { "A", "a", "b" }));
    EXPECT_EQ(dialog.List()->GetViewData(1), offered[1]);
    // one filter choice per column, the first chosen
    EXPECT_EQ(static_cast<std::size_t>(dialog.FilterColumnChoice()->GetCount()), titles.size());
    EXPECT_EQ(dialog.FilterColumnChoice()->GetSelection(), 0);
    EXPECT_TRUE(dialog.IsMultipleSelection());
    dialog.EndDialog(IDCANCEL);
}

TEST_F(DataSelectDialogTest, TheFilterKeepsTheBeginningsAndListsTheMatchesInNameOrderAgain)
{
    std::vector<VSgbViewDataRoot*> offered = nodes({ "Xab", "ab", "ABC", "A" });
    VSgbDataSelectDialog dialog(nullptr, &offered, &titles, &widths);
    ASSERT_TRUE(dialog.CreateModeless());
    // sort descending by the name column first
    dialog.List()->onColumnClick(0);
    dialog.List()->onColumnClick(0);
    EXPECT_EQ(shown(dialog), (std::vector<std::string> { "Xab", "ABC", "ab", "A" }));

    filter(dialog, "ab");
    EXPECT_EQ(dialog.GetFilterValue(), "ab");
    EXPECT_EQ(shown(dialog), (std::vector<std::string> { "ab", "ABC" }));
    filter(dialog, "");
    EXPECT_EQ(shown(dialog), (std::vector<std::string> { "A", "ab", "ABC", "Xab" }));
    // filtering forgets the rows, never the caller's objects
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[3]->GetName(), "Xab");
    dialog.EndDialog(IDCANCEL);
}

TEST_F(DataSelectDialogTest, AClickedRowFillsTheValueAndTypingMakesFilterTheDefault)
{
    std::vector<VSgbViewDataRoot*> offered = nodes({ "ab", "Xab" });
    VSgbDataSelectDialog dialog(nullptr, &offered, &titles, &widths);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.OnRowClicked(1);
    EXPECT_EQ(dialog.FilterValueEdit()->GetValue(), "Xab");
    dialog.FilterValueEdit()->SetValue("X");
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.FilterButton());
    dialog.FindMatches();
    EXPECT_EQ(dialog.List()->GetSelectedCount(), 1);
    EXPECT_EQ(dialog.List()->GetNextSelectedItem(-1), 1);
    dialog.EndDialog(IDCANCEL);
}

// Finding matches selects them and scrolls the first into view, the list's first row included.
TEST_F(DataSelectDialogTest, FindingMatchesScrollsTheFirstMatchIntoView)
{
    std::string body = "BU_:";
    for (int i = 0; i < 40; ++i)
        body += (i < 10 ? " N0" : " N") + std::to_string(i);
    VSgbDatabaseDocument many;
    ASSERT_TRUE(many.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + body + "\n", "many_nodes.dbc")));
    std::vector<std::unique_ptr<VSgbViewDataRoot>> manyViews;
    std::vector<VSgbViewDataRoot*> offered;
    for (VNodeAd* node : many.GetDatabase().GetNodeList()) {
        manyViews.push_back(CreateViewFor(many, *node, 30));
        offered.push_back(manyViews.back().get());
    }
    struct Case
    {
        const char* value;
        int scrolledTo; // the row shown before the search
        int first; // the first match
        int matches;
    };
    for (const Case& c : { Case { "N00", 39, 0, 1 }, Case { "N2", 0, 20, 10 }, Case { "N39", 0, 39, 1 } }) {
        SCOPED_TRACE(c.value);
        VSgbDataSelectDialog dialog(nullptr, &offered, &titles, &widths);
        ASSERT_TRUE(dialog.CreateModeless());
        VSgbListCtrlEx& list = *dialog.List();
        ASSERT_EQ(list.GetItemCount(), 40);
        dialog.Show();
        ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.IsShownOnScreen(); }));
        list.ensureCellVisible(c.scrolledTo, 0);
        ASSERT_FALSE(list.isCellVisible(c.first, 0));
        dialog.FilterValueEdit()->ChangeValue(c.value);
        dialog.FindMatches();
        EXPECT_EQ(list.GetSelectedCount(), c.matches);
        EXPECT_EQ(list.GetNextSelectedItem(-1), c.first);
        EXPECT_TRUE(list.isCellVisible(c.first, 0));
        dialog.EndDialog(IDCANCEL);
    }
}

TEST_F(DataSelectDialogTest, OkHandsBackCopiesOfTheChosenRowsInListOrder)
{
    struct Case
    {
        const char* name;
        bool single;
        std::vector<int> rows;
        std::vector<std::string> chosen;
    };
    const Case cases[] = {
        { "several", false, { 2, 0 }, { "A", "b" } },
        { "none", false, {}, {} },
        { "single", true, { 1 }, { "a" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VSgbViewDataRoot*> offered = nodes({ "b", "A", "a" });
        VSgbDataSelectDialog dialog(nullptr, &offered, &titles, &widths);
        if (c.single)
            dialog.SetSingleSelection();
        DialogAnswerer answerer(c.single ? "select-dialog-single" : "select-dialog", [&](wxDialog* shown) {
            select(dialog, c.rows);
            clickButton(shown, wxID_OK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        std::vector<std::string> chosen;
        for (const auto& copy : dialog.GetSelectedViews()) {
            chosen.push_back(copy->GetName());
            EXPECT_TRUE(std::find(offered.begin(), offered.end(), copy.get()) == offered.end()); // a copy
            const auto same = std::find_if(offered.begin(), offered.end(),
                [&copy](VSgbViewDataRoot* original) { return copy->IsSameObject(*original); });
            EXPECT_TRUE(same != offered.end()); // over the same object
        }
        EXPECT_EQ(chosen, c.chosen);
    }
}

TEST_F(DataSelectDialogTest, SingleSelectionKeepsOneRow)
{
    std::vector<VSgbViewDataRoot*> offered = nodes({ "b", "A", "a" });
    VSgbDataSelectDialog dialog(nullptr, &offered, &titles, &widths);
    dialog.SetSingleSelection();
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    qor::testing::pumpUntil([&] { return dialog.IsShownOnScreen(); });
    clickRow(*dialog.List(), 0, false);
    clickRow(*dialog.List(), 2, true);
    EXPECT_EQ(dialog.List()->GetSelectedCount(), 1);
    EXPECT_EQ(dialog.List()->GetNextSelectedItem(-1), 2);
    dialog.EndDialog(IDCANCEL);
}

TEST_F(DataSelectDialogTest, SignalsPlacedInMessagesShowTheirSignalNameBeforeAndAfterFiltering)
{
    std::vector<std::unique_ptr<VSgbViewDataRoot>> placed;
    std::vector<VSgbViewDataRoot*> offered;
    for (VMessageSignalAd* relation : db().GetMessageSignalList()) {
        placed.push_back(CreateViewFor(*document, *relation, 30));
        offered.push_back(placed.back().get());
    }
    std::vector<std::string> placedTitles;
    std::vector<int> placedWidths;
    GetSelectDialogColumns(*offered.front(), placedTitles, placedWidths);
    VSgbMessageSignalSelectDialog dialog(nullptr, &offered, &placedTitles, &placedWidths);
    ASSERT_TRUE(dialog.CreateModeless());
    std::vector<std::string> names = shown(dialog);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "Pressure", "Speed", "Torque" }));
    filter(dialog, "sp");
    EXPECT_EQ(shown(dialog), (std::vector<std::string> { "Speed" }));
    dialog.EndDialog(IDCANCEL);
}

// The node chooser with all six nodes, and the signal chooser over the placed signals, as they open.
TEST_F(DataSelectDialogTest, LayoutTables)
{
    {
        VSgbDataSelectDialog dialog(nullptr, &views, &titles, &widths);
        DialogAnswerer answerer("select-dialog-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/data_select_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(answerer.count(), 1);
    }
    std::vector<std::unique_ptr<VSgbViewDataRoot>> placed;
    std::vector<VSgbViewDataRoot*> offered;
    for (VMessageSignalAd* relation : db().GetMessageSignalList()) {
        placed.push_back(CreateViewFor(*document, *relation, 30));
        offered.push_back(placed.back().get());
    }
    std::vector<std::string> placedTitles;
    std::vector<int> placedWidths;
    GetSelectDialogColumns(*offered.front(), placedTitles, placedWidths);
    VSgbMessageSignalSelectDialog dialog(nullptr, &offered, &placedTitles, &placedWidths);
    dialog.SetSingleSelection();
    DialogAnswerer answerer("signal-select-layout", [&](wxDialog* shown) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/signal_select_dialog.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(answerer.count(), 1);
}

// A file with attribute definitions of signals, messages and nodes: the sheets' Add... open the
// chooser with the columns of their own lists while the rows give the chooser's texts, which may be
// more. Each chooser opens without an assertion, lists every object with its name first, and hands
// back what was chosen.
constexpr char kAttributedBody[] = R"(BU_: Gateway Body
BO_ 100 Engine: 8 Gateway
 SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] "km/h" Body
 SG_ Torque : 16|8@1- (1,0) [-128|127] "Nm" Body
BO_ 200 Brake: 8 Body
 SG_ Pressure : 0|12@1+ (1,0) [0|4095] "bar" Gateway
BA_DEF_ SG_  "GenSigStartValue" INT 0 10000;
BA_DEF_ SG_  "GenSigSendType" STRING ;
BA_DEF_ BO_  "GenMsgCycleTime" INT 0 65535;
BA_DEF_ BU_  "NodeLayerModules" STRING ;
BA_DEF_DEF_  "GenSigStartValue" 0;
BA_DEF_DEF_  "GenSigSendType" "";
BA_DEF_DEF_  "GenMsgCycleTime" 100;
BA_DEF_DEF_  "NodeLayerModules" "";
BA_ "GenSigStartValue" SG_ 100 Speed 7;
BA_ "NodeLayerModules" BU_ Body "J1939";
)";

struct ChooserCase
{
    const char* name;
    int kind; // 0 signals, 1 messages, 2 nodes
    int titleContext; // the context of the titles the caller passes
    std::vector<std::string> names;
};

class AttributedChooser : public testing::ViewFixture, public ::testing::WithParamInterface<ChooserCase>
{
};

TEST_P(AttributedChooser, ListsEveryObjectAndHandsBackTheChosen)
{
    const ChooserCase& c = GetParam();
    OpenBody(kAttributedBody, "attributed.dbc");
    std::vector<std::unique_ptr<VSgbViewDataRoot>> owned;
    if (c.kind == 0)
        for (VSignalAd* signal : db().GetSignalList())
            owned.push_back(CreateViewFor(*document, *signal, 30));
    else if (c.kind == 1)
        for (VMessageAd* message : db().GetMessageList())
            owned.push_back(CreateViewFor(*document, *message, 30));
    else
        for (VNodeAd* node : db().GetNodeList())
            owned.push_back(CreateViewFor(*document, *node, 30));
    std::vector<VSgbViewDataRoot*> offered;
    for (auto& view : owned)
        offered.push_back(view.get());
    VSgbColumnTitles columns;
    offered.front()->GetColumnTitles(columns, c.titleContext);
    std::vector<std::string> chosenTitles;
    std::vector<int> chosenWidths;
    for (const VSgbColumnTitle& column : columns) {
        chosenTitles.push_back(column.title);
        chosenWidths.push_back(column.width);
    }
    VSgbDataSelectDialog dialog(nullptr, &offered, &chosenTitles, &chosenWidths);
    DialogAnswerer answerer(std::string("attributed-chooser-") + c.name, [&](wxDialog*) {
        EXPECT_EQ(dialog.List()->GetColumnCount(), static_cast<int>(chosenTitles.size()));
        std::vector<std::string> listed;
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            listed.push_back(dialog.List()->GetItemText(row, 0));
        EXPECT_EQ(listed, c.names);
        dialog.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        clickButton(&dialog, wxID_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(answerer.count(), 1);
    ASSERT_EQ(dialog.GetSelectedViews().size(), 1u);
    EXPECT_EQ(dialog.GetSelectedViews().front()->GetName(), c.names.front());
}

INSTANTIATE_TEST_SUITE_P(Sheets, AttributedChooser,
    ::testing::Values(ChooserCase { "SignalsSheetColumns", 0, 10, { "Pressure", "Speed", "Torque" } },
        ChooserCase { "SignalsOwnColumns", 0, 30, { "Pressure", "Speed", "Torque" } },
        ChooserCase { "Messages", 1, 10, { "Brake (0xC8)", "Engine (0x64)" } },
        ChooserCase { "Nodes", 2, 10, { "Body", "Gateway" } },
        ChooserCase { "NodesOwnColumns", 2, 30, { "Body", "Gateway" } }),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return std::string(info.param.name); });

// The signal chooser of the message sheet's Add... on the attributed file, photographed in both themes.
TEST_F(DataSelectDialogTest, SignalChooserOfAnAttributedFileInBothThemes)
{
    OpenBody(kAttributedBody, "attributed_shots.dbc");
    for (const int theme : { 0, 1 }) {
        SCOPED_TRACE(theme);
        ThemeScope scope(theme);
        std::vector<std::unique_ptr<VSgbViewDataRoot>> signalViews;
        std::vector<VSgbViewDataRoot*> offered;
        for (VSignalAd* signal : db().GetSignalList()) {
            signalViews.push_back(CreateViewFor(*document, *signal, 30));
            offered.push_back(signalViews.back().get());
        }
        VSgbColumnTitles columns;
        offered.front()->GetColumnTitles(columns, 10);
        std::vector<std::string> signalTitles;
        std::vector<int> signalWidths;
        for (const VSgbColumnTitle& column : columns) {
            signalTitles.push_back(column.title);
            signalWidths.push_back(column.width);
        }
        VSgbDataSelectDialog dialog(nullptr, &offered, &signalTitles, &signalWidths);
        DialogAnswerer answerer(std::string("choose-objects-signals-") + (theme ? "dark" : "light"), [&](wxDialog* shown) {
            EXPECT_EQ(dialog.List()->GetItemCount(), 3);
            EXPECT_EQ(dialog.List()->GetItemText(1, 1), "16");
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST_F(DataSelectDialogTest, MissingArgumentsFailTheAssertion)
{
    std::vector<VSgbViewDataRoot*> offered;
    EXPECT_THROW(VSgbDataSelectDialog(nullptr, nullptr, &titles, &widths), VSgbAssertException);
    EXPECT_THROW(VSgbDataSelectDialog(nullptr, &offered, nullptr, &widths), VSgbAssertException);
    EXPECT_THROW(VSgbDataSelectDialog(nullptr, &offered, &titles, nullptr), VSgbAssertException);
}

} // namespace
} // namespace editor
