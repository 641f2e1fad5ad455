// The grid creators: the class and list kind they build, clones of rows, and the subsignal rows that
// a packet signal's link creates.
#include "editor/grids/grid_factory.h"

#include "editor/grids/message_grids.h"
#include "editor/grids/network_list_grids.h"
#include "editor/grids/node_grids.h"
#include "editor/grids/node_signal_grids.h"
#include "editor/grids/node_signal_list_grids.h"
#include "editor/grids/object_grids.h"
#include "editor/grids/signal_list_context_grids.h"
#include "editor/grids/signal_list_grid.h"
#include "editor/grids/ecu_context_grids.h"
#include "editor/grids/env_var_grids.h"
#include "editor/grids/table_vehicle_grids.h"
#include "editor/adapters/relation_ad.h"
#include "editor/shell/assertion.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/view_factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <typeinfo>
#include <memory>
#include <vector>
#include <set>
#include <string>

namespace editor {
namespace {

// Mapped is 8 bits wide and Carrier 16, so the subsignal test can turn Carrier into a packet
// signal and link Mapped into it. N1 sends both messages and N2 receives both signals, which fills
// the sender and reception lists that the creators draw from. NetLevel is declared without an
// object type, so in DBC it belongs to the network.
constexpr char kFactoryBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mapped : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_DEF_ "NetLevel" 5;
)";

// The file is opened afresh before each test, so a test may retype signals, link them or edit
// comments without changing what the next one starts from.
class GridFactoryTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kFactoryBody, "factory.dbc");
    }
    // Searches by name and returns a reference, so there is no null for the caller to check. For
    // an unknown name ADD_FAILURE marks the test as failed but does not stop it, and the first
    // signal stands in so that the caller still gets a reference it can use.
    VSignalAd& Signal(const std::string& name)
    {
        for (VSignalAd* signal : db().GetSignalList())
            if (signal->GetName() == name)
                return *signal;
        ADD_FAILURE() << "no signal " << name;
        return *db().GetSignalList().front();
    }
};

TEST_F(GridFactoryTest, GridsAreBuiltAtListKindThirty)
{
    VNetworkAd& network = *db().GetNetworkList().front();
    // The caller asks for kind 10 here, 9 for the signal and 0 for the definition, so an answer of
    // 30 cannot simply be the argument handed back.
    auto grid = CreateGridNetwork(*document, network, 10);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetListKind(), 30);
    EXPECT_EQ(grid->GetPropertyColumnCount(), 4);
    auto signal = CreateGridSignal(*document, Signal("Mapped"), 9);
    EXPECT_EQ(signal->GetListKind(), 30);
    EXPECT_EQ(signal->GetPropertyColumnCount(), 11);
    auto definition = CreateGridAttrDef(*document, *db().FindAttrDef("NetLevel"), 0);
    EXPECT_EQ(definition->GetPropertyColumnCount(), 7);
    // With 7 own columns the valid indexes are 0 to 6, so 7 is the first one past them. The text
    // getter raises an assertion there and does not answer with an empty string.
    EXPECT_THROW(definition->GetPropertyText(7), VSgbAssertException) << "past the own columns";
    ASSERT_FALSE(db().GetControlUnitList().empty());
    auto unit = CreateGridControlUnit(*document, *db().GetControlUnitList().front(), 10);
    EXPECT_EQ(unit->GetPropertyColumnCount(), 2);
    // Every grid shares the one common base.
    EXPECT_NE(dynamic_cast<VSgbGridDataRoot*>(unit.get()), nullptr);
}

TEST_F(GridFactoryTest, ACloneOfARowIsThePlainViewOverTheSameAdapter)
{
    VNetworkAd& network = *db().GetNetworkList().front();
    auto grid = CreateGridNetwork(*document, network);
    // Counted after the grid exists, so the grid's own hold on the network is already in the
    // number and the clone has to account for exactly one more.
    const int references = network.RefCount();
    {
        // The clone lives only in this inner block. Its destruction at the closing brace must give
        // its reference back, which the count after the block checks.
        std::unique_ptr<VSgbViewDataRoot> clone = grid->Clone();
        ASSERT_NE(clone, nullptr);
        auto* view = dynamic_cast<VSgbViewNetwork*>(clone.get());
        ASSERT_NE(view, nullptr);
        // Failing this cast is the point: the clone has lost the grid class and with it the
        // ability to write cells.
        EXPECT_EQ(dynamic_cast<VSgbGridNetwork*>(clone.get()), nullptr);
        EXPECT_EQ(&view->GetData(), &network);
        EXPECT_EQ(view->GetListKind(), 30);
        EXPECT_EQ(network.RefCount(), references + 1);
        // The plain view refuses cell writes; the grid takes them.
        EXPECT_EQ(view->SetColumnText(3, "x", nullptr).Type(), 282);
    }
    EXPECT_EQ(network.RefCount(), references);
    // Result codes below 120 are taken as a completed write throughout these tests, while refusals
    // such as 193, 204, 205 and 282 lie above that. Column 3 of a network is its comment, as the
    // next line confirms on the adapter itself.
    ASSERT_LT(grid->SetColumnText(3, "x", nullptr).Type(), 120);
    EXPECT_EQ(network.GetComment(), "x");
}

TEST_F(GridFactoryTest, FoldersStoreTheirListsWidthsWhereTheListKeepsThem)
{
    VSgbUserInfos& infos = document->GetUserInfos();
    std::vector<int> widths(4, 70);
    // Four columns of 70 give a known starting state. When two widths are stored later, it shows
    // which entries were replaced and which were left alone.
    infos.GetColumnManager(1001)->Setup(4, {}, widths);
    // Copies the widths of every column manager by value. Holding on to the managers alone would
    // not do, since the comparison would then read the same live data twice. The lambda runs at
    // once so that the snapshot can be const.
    const std::vector<std::vector<int>> before = [&infos] {
        std::vector<std::vector<int>> all;
        for (VSgbColumnManager* manager : infos.GetAllColumnManagers())
            all.push_back(manager->GetColumns());
        return all;
    }();
    // The database item has no list: nothing is stored anywhere.
    VSgbViewDatabase database(*db().GetDatabaseRoot(), *document);
    // 11 and 22 differ from the 70s set above, so a store that reached manager 1001 by mistake
    // would show up in the comparison.
    database.StoreColumnWidths({ 11, 22 });
    std::vector<std::vector<int>> after;
    for (VSgbColumnManager* manager : infos.GetAllColumnManagers())
        after.push_back(manager->GetColumns());
    EXPECT_EQ(after, before);
    // The networks folder keeps its list's widths in the "View_Networks" set.
    VSgbViewNetworks networks(*db().GetNetworksRoot(), *document);
    networks.StoreColumnWidths({ 111, 222 });
    // Only as many widths are replaced as were passed in: 111 and 222 take the first two places
    // and the last two columns keep their 70.
    EXPECT_EQ(infos.GetColumnManager(1001)->GetColumns(), (std::vector<int> { 111, 222, 70, 70 }));
    // Entry 9 of the column set table and manager 1001 have to describe the same list. The section
    // is checked on the table entry, and the name ties that entry to the manager, so reordering
    // the table breaks this test.
    EXPECT_STREQ(ColumnSets()[9].section, "View_Networks");
    EXPECT_EQ(infos.GetColumnManager(1001)->GetName(), ColumnSets()[9].name);
}

// Each grid creator makes its row class over the adapter, with the kind of the row's view template,
// at list kind 30 whatever the list asks; a clone of the row is the plain view of its adapter.
struct GridCase
{
    const char* name;
    // Kept as a function so that the row is built inside the loop, under the case's trace name,
    // and not while the table is being filled.
    std::function<std::unique_ptr<VSgbViewDataRoot>()> make;
    // Returns false, leaving both outputs untouched, when the row is not of the expected class.
    // Otherwise it writes the class's image kind and the row's list kind, in that order.
    std::function<bool(const VSgbViewDataRoot&, int&, int&)> probe;
    // A reference is enough, because the object that typeid yields lives until the program ends.
    const std::type_info& type;
    int kind;
    const std::type_info& cloneType;
};

// Turns the two classes into run-time data. kImage is reached through the class name and
// GetListKind through the concrete grid type, so both need Grid at compile time. Wrapping them in
// a probe lets the loop treat rows of unrelated grid classes alike through their common base.
template <typename Grid, typename Clone>
GridCase GridRow(const char* name, int kind, std::function<std::unique_ptr<VSgbViewDataRoot>()> make)
{
    auto probe = [](const VSgbViewDataRoot& row, int& image, int& listKind) {
        // The cast also accepts classes derived from Grid, which is why the loop compares typeid
        // separately to pin the exact class.
        const auto* grid = dynamic_cast<const Grid*>(&row);
        if (!grid)
            return false;
        image = Grid::kImage;
        listKind = grid->GetListKind();
        return true;
    };
    return { name, std::move(make), probe, typeid(Grid), kind, typeid(Clone) };
}

TEST_F(GridFactoryTest, EachGridCreatorMakesItsRowClassAtListKindThirty)
{
    // The creators below capture this reference and the other locals by reference. That holds
    // because they are called only in the loop of this same test, while those locals are alive.
    VSgbDatabaseDocument& doc = *document;
    VNodeAd& sender = *db().FindNode("N1");
    // The table calls front() on these two lists, which is undefined on an empty list, so the test
    // stops here if the file yielded no control unit nodes or receptions.
    ASSERT_FALSE(db().GetControlUnitNodeList().empty());
    ASSERT_FALSE(db().GetNodeRxSignalList().empty());
    VMessageSignalAd& placement = *db().GetMessageSignalList().front();
    // Several grid classes may share one kind and one clone class: the node grid and the
    // node-for-network grid both have kind 4 and both clone to VSgbViewNode. The grid class
    // decides which columns are shown, and the clone falls back to the plain view. A new creator
    // needs a row here with its own grid class.
    const std::vector<GridCase> cases = {
        GridRow<VSgbGridAttrDef, VSgbViewAttrDef>("attribute definition", 38, [&] { return CreateGridAttrDef(doc, *db().FindAttrDef("NetLevel"), 10); }),
        GridRow<VSgbGridControlUnit, VSgbViewControlUnit>("control unit", 28, [&] { return CreateGridControlUnit(doc, *db().GetControlUnitList().front(), 10); }),
        GridRow<VSgbGridControlUnitNode, VSgbViewControlUnitNode>("control unit node", 6, [&] { return CreateGridControlUnitNode(doc, *db().GetControlUnitNodeList().front(), 10); }),
        GridRow<VSgbGridEcuNodeForEcu, VSgbViewControlUnitNode>("ECU node for ECU", 6, [&] { return CreateGridEcuNodeForEcu(doc, *db().GetControlUnitNodeList().front(), 10); }),
        GridRow<VSgbGridMessage, VSgbViewMessage>("message", 8, [&] { return CreateGridMessage(doc, *db().GetMessageList().front(), 10); }),
        GridRow<VSgbGridMessageSignal, VSgbViewMessageSignal>("message signal", 14, [&] { return CreateGridMessageSignal(doc, placement, 10); }),
        GridRow<VSgbGridMessageSignalForMessage, VSgbViewMessageSignal>("message signal for message", 14, [&] { return CreateGridMessageSignalForMessage(doc, placement, 10); }),
        GridRow<VSgbGridNetwork, VSgbViewNetwork>("network", 16, [&] { return CreateGridNetwork(doc, *db().GetNetworkList().front(), 10); }),
        GridRow<VSgbGridNetworkNode, VSgbViewNetworkNode>("network node", 6, [&] { return CreateGridNetworkNode(doc, *db().GetNetworkNodeList().front(), 10); }),
        GridRow<VSgbGridNetworkNodeForNetwork, VSgbViewNetworkNode>("network node for network", 6, [&] { return CreateGridNetworkNodeForNetwork(doc, *db().GetNetworkNodeList().front(), 10); }),
        GridRow<VSgbGridNode, VSgbViewNode>("node", 4, [&] { return CreateGridNode(doc, sender, 10); }),
        GridRow<VSgbGridNodeForNetwork, VSgbViewNode>("node for network", 4, [&] { return CreateGridNodeForNetwork(doc, sender, 10); }),
        GridRow<VSgbGridNodeRxSignal, VSgbViewNodeRxSignal>("node rx signal", 22, [&] { return CreateGridNodeRxSignal(doc, *db().GetNodeRxSignalList().front(), 10); }),
        GridRow<VSgbGridNodeRxMessageSignalForNode, VSgbViewNodeRxSignal>("node rx signal for node", 22, [&] { return CreateGridNodeRxMessageSignalForNode(doc, *db().GetNodeRxSignalList().front(), 10); }),
        GridRow<VSgbGridSignal, VSgbViewSignal>("signal", 12, [&] { return CreateGridSignal(doc, Signal("Mapped"), 10); }),
        GridRow<VSgbGridSignalForSignals, VSgbViewSignal>("signal for signals", 12, [&] { return CreateGridSignalForSignals(doc, Signal("Mapped"), 10); }),
        GridRow<VSgbGridMessageForNetworkTxMessages, VSgbViewMessage>("message for network tx messages", 8, [&] { return CreateGridMessageForNetworkTxMessages(doc, *db().GetMessageList().front(), 10); }),
        GridRow<VSgbGridMessageForNodeTxMessages, VSgbViewMessage>("message for node tx messages", 8, [&] { return CreateGridMessageForNodeTxMessages(doc, *db().GetMessageList().front(), 10); }),
        // The transmitted row clones as the transmitted message-signal view.
        GridRow<VSgbGridMessageSignalTxForNode, VSgbViewMessageSignalTx>("message signal tx for node", 14, [&] { return CreateGridMessageSignalTxForNode(doc, placement, sender, 10); }),
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VSgbViewDataRoot> row = c.make();
        ASSERT_NE(row, nullptr);
        // On a dereferenced pointer typeid gives the class of the object itself, so a creator that
        // returned a base or sibling class fails here. On a null pointer it would throw, hence the
        // assertion before it.
        EXPECT_EQ(typeid(*row), c.type) << typeid(*row).name();
        // Starting at -1 means a probe that wrote nothing cannot match an expected kind or 30 by
        // accident.
        int image = -1;
        int listKind = -1;
        ASSERT_TRUE(c.probe(*row, image, listKind));
        EXPECT_EQ(image, c.kind);
        EXPECT_EQ(listKind, 30);
        std::unique_ptr<VSgbViewDataRoot> clone = row->Clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(typeid(*clone), c.cloneType) << typeid(*clone).name();
        // Addresses are compared, not contents: the clone has to look at the very same adapter, so
        // later edits show in both.
        EXPECT_EQ(&clone->GetData(), &row->GetData());
    }
}

TEST_F(GridFactoryTest, ASendersSignalFolderShowsIcons24And25)
{
    VNodeAd& sender = *db().FindNode("N1");
    VSgbViewNodeTxSigs sent(*sender.GetTxSignalsAd(), sender, *document);
    EXPECT_EQ(sent.GetIconIndex(false), 24);
    EXPECT_EQ(sent.GetIconIndex(true), 25);
    // Network views are made at list kind 30 whatever the caller asks.
    VSgbViewPtr network = CreateViewFor(*document, *db().GetNetworkList().front(), 10);
    // Stops the test if the class is wrong, which the unchecked static_cast on the next line
    // relies on.
    ASSERT_NE(dynamic_cast<VSgbViewNetwork*>(network.get()), nullptr);
    EXPECT_EQ(static_cast<VSgbViewNetwork&>(*network).GetListKind(), 30);
}

TEST_F(GridFactoryTest, SubsignalRowsWriteOnlyTheirStartBit)
{
    VSignalAd& carrier = Signal("Carrier");
    VSignal row = carrier.GetRow();
    // Value type 8 is what makes a signal a packet signal. The row is a copy, so the change takes
    // effect only once SetRow hands it back.
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier.SetRow(row);
    VSgbGridSignal packet(carrier, *document);
    VSgbGridSignal member(Signal("Mapped"), *document);
    // The answer must be in place before the drop, because no user is there to press a button.
    ui.answer(platform::ui::IDYES);
    // Dragged and target as the explorer holds them, so the dragged side dispatches.
    VSgbViewDataRoot& dragged = member;
    VSgbViewDataRoot& target = packet;
    // Mapped is dropped on Carrier, and this creates the signal-subsignal relation read below. The
    // result must be exactly 0, without even a low code. On failure the last message shown is
    // printed, with a guard because back() is undefined on an empty list.
    const VValidationResultSet linked = dragged.Drop(target, nullptr);
    ASSERT_EQ(linked.Type(), 0) << (ui.texts().empty() ? std::string() : ui.texts().back());
    const std::vector<VSignalSubsignalAd*> relations = db().GetSignalSubsignalAds();
    ASSERT_EQ(relations.size(), 1u);

    auto grid = CreateGridSignalSubsignal(*document, *relations.front());
    ASSERT_EQ(grid->GetPropertyColumnCount(), 4);
    EXPECT_EQ(grid->GetColumnText(0), "Mapped");
    EXPECT_EQ(grid->GetColumnText(1), "Carrier");
    EXPECT_EQ(grid->GetColumnText(3), "8");
    for (unsigned column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        // Of the four columns only the start bit, column 2, can be typed into. The two signal
        // names and the last column are shown for information, and no column offers choices or
        // names an owner.
        EXPECT_EQ(grid->CanEditColumn(column), column == 2);
        VSgbTextList choices;
        EXPECT_FALSE(grid->GetColumnValueList(column, choices, false));
        EXPECT_EQ(grid->GetColumnOwner(column), ColumnOwnerNone);
    }
    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(2, "4", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(grid->GetColumnText(2), "4");
    Undo();
    // Only a difference from 4 is asserted, so the test does not depend on where the link placed
    // the subsignal at first.
    EXPECT_NE(grid->GetColumnText(2), "4");
    for (unsigned column : { 0u, 1u, 3u }) {
        SCOPED_TRACE(column);
        // The read-only columns raise an assertion where other grids return a refusal code. A
        // caller is expected to ask CanEditColumn before writing.
        EXPECT_THROW(grid->SetColumnText(column, "1", nullptr), VSgbAssertException);
    }
    // The one write was undone and the three refused ones threw before recording anything, so the
    // number of steps is back where it began.
    EXPECT_EQ(UndoSteps(), before);
}

TEST_F(GridFactoryTest, TheListRowsCreatorsBuildTheirClassAtKindThirty)
{
    VMessageAd& message = *db().FindMessage("M1");
    VMessageSignalAd& relation = *message.FindMessageSignal(Signal("Mapped"));
    VNetworkAd& network = *db().GetNetworkList().front();
    VNodeAd& node = *db().FindNode("N1");
    std::vector<std::unique_ptr<VSgbViewDataRoot>> rows;
    rows.push_back(CreateGridMessage(*document, message, 10));
    rows.push_back(CreateGridMessageSignal(*document, relation, 10));
    rows.push_back(CreateGridMessageSignalTx(*document, relation, 10));
    rows.push_back(CreateGridMessageSignalForMessage(*document, relation, 10));
    rows.push_back(CreateGridNode(*document, node, 10));
    rows.push_back(CreateGridNodeForNetwork(*document, node, 10));
    rows.push_back(CreateGridMessageForNodeTxMessages(*document, message, 10));
    rows.push_back(CreateGridMSTxRxForNetworkSignals(*document, relation, &network, &relation, 10));
    // Carrier is passed as a signal without a mapping, so the row object is null, whereas the row
    // before it gets the relation as its row object.
    rows.push_back(CreateGridSignalRxForNetworkSignals(*document, Signal("Carrier"), &network, nullptr, 10));
    // Matched to the rows by position alone, so a creator added above needs its count at the same
    // place here. For instance the fifth entry, 3, is the node row, and the sixth, 4, is the same
    // node in a network's list with one column more.
    const int ownColumns[] = { 8, 14, 14, 15, 3, 4, 7, 17, 17 };
    ASSERT_EQ(rows.size(), std::size(ownColumns));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->GetPropertyColumnCount(), ownColumns[i]);
        EXPECT_NE(dynamic_cast<VSgbGridDataRoot*>(rows[i].get()), nullptr);
        VSgbTextList texts;
        rows[i]->GetItemTexts(texts, 30);
        // The texts may go on past the own columns with plug-in and attribute cells, so the own
        // count is only a lower bound.
        EXPECT_GE(texts.size(), static_cast<std::size_t>(ownColumns[i]));
    }
    // Index 7 is the message signal row with context pushed above. Inserting a row before it
    // shifts the index, and the cast then yields null.
    auto* sent = dynamic_cast<VSgbGridMSTxRxForNetworkSignals*>(rows[7].get());
    ASSERT_NE(sent, nullptr);
    // The creator has to pass both pointers on to the row. They are compared by address, so the
    // row must refer to the caller's network and relation themselves.
    EXPECT_EQ(sent->mContext, &network);
    EXPECT_EQ(sent->mRowObject, &relation);
    EXPECT_EQ(sent->GetIconIndex(false), 60);
}

TEST_F(GridFactoryTest, TheNodeSignalRowCreatorsBuildTheirClassAtKindThirty)
{
    VMessageAd& message = *db().FindMessage("M1");
    VMessageSignalAd& relation = *message.FindMessageSignal(Signal("Mapped"));
    VNodeAd& node = *db().FindNode("N1");
    VNodeRxSignalAd& reception = *db().GetNodeRxSignalList().front();
    // A plain array whose elements are initialized in place, because the unique_ptr member makes
    // the struct movable but not copyable and a vector's initializer list would have to copy it.
    const struct
    {
        const char* name;
        std::unique_ptr<VSgbViewDataRoot> row;
        int ownColumns;
    } rows[] = {
        { "reception", CreateGridNodeRxSignal(*document, reception, 10), 14 },
        { "sent, node list", CreateGridMessageSignalTxForNode(*document, relation, node, 10), 16 },
        { "received, node list", CreateGridNodeRxMessageSignalForNode(*document, reception, 10), 16 },
        { "received list", CreateGridNodeRxMessageSignalForNodeRxMessageSignals(*document, reception, 10), 16 },
        { "sent list", CreateGridMessageSignalTxForNodeTxSignals(*document, relation, node, 10), 16 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.row, nullptr);
        EXPECT_EQ(r.row->GetPropertyColumnCount(), r.ownColumns);
        EXPECT_NE(dynamic_cast<VSgbGridDataRoot*>(r.row.get()), nullptr);
        VSgbTextList texts;
        r.row->GetItemTexts(texts, 30);
        EXPECT_GE(texts.size(), static_cast<std::size_t>(r.ownColumns));
        // Whether the row stands for a sending or a receiving node, its first cell is the signal's
        // name.
        EXPECT_EQ(texts[0], "Mapped");
    }
    // The five rows share a base and four of them have 16 columns, so the counts cannot tell a
    // mixed-up creator from the right one. These casts can.
    EXPECT_NE(dynamic_cast<VSgbGridNodeRxSignal*>(rows[0].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridMessageSignalTxForNode*>(rows[1].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridNodeRxMessageSignalForNode*>(rows[2].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals*>(rows[3].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridMessageSignalTxForNodeTxSignals*>(rows[4].row.get()), nullptr);
}

// A message signal row of a network's signal list: what can be typed into is never refused by the
// modification check; the message's own columns but the start bit are refused with 205.
TEST_F(GridFactoryTest, ANetworkListMessageSignalRowLetsThroughWhatCanBeTyped)
{
    VMessageAd& message = *db().FindMessage("M1");
    VMessageSignalAd& relation = *message.FindMessageSignal(Signal("Mapped"));
    VNetworkAd& network = *db().GetNetworkList().front();
    std::unique_ptr<VSgbGridMSTxRxForNetworkSignals> row
        = CreateGridMSTxRxForNetworkSignals(*document, relation, &network, &relation, 10);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetPropertyColumnCount(), 17);
    // Gathers the columns that accept typing, so that the set comparison at the end also catches a
    // column that wrongly became read-only, which the checks inside the loop would pass over.
    std::set<unsigned> typed;
    for (unsigned column = 0; column < 17; ++column) {
        SCOPED_TRACE(column);
        const int check = row->CheckModifiable(static_cast<int>(column)).Type();
        if (row->CanEditProperty(column)) {
            typed.insert(column);
            EXPECT_EQ(check, 0);
        }
        // Covers columns 0, 1, 2 and 4. Column 3 is the start bit, which belongs to the mapping
        // and stays open.
        if (column < 5 && column != 3)
            EXPECT_EQ(check, 205);
    }
    // Columns 6, 7 and 14 are missing because they are chosen from lists, and 16, the message ID,
    // because it is only displayed.
    EXPECT_EQ(typed, (std::set<unsigned> { 3, 5, 8, 9, 10, 11, 12, 13, 15 }));
}

// A signal row of a network's signal list: a packet signal is typed into in its name and comment
// only, another signal in its start bit and all its own columns but the chosen ones; the choices
// come only from the signal's columns; no sender is "-".
TEST_F(GridFactoryTest, ANetworkListSignalRowEditsWhatItsKindAllows)
{
    VSignalAd& carrier = Signal("Carrier");
    VSignal row = carrier.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier.SetRow(row);
    ASSERT_TRUE(carrier.IsPacketSignal());
    VNetworkAd& network = *db().GetNetworkList().front();
    // Both rows come from the same creator with the same network, so the difference between the
    // typed sets is due to the signal's kind alone: nine columns for the plain signal, but only
    // name (0) and comment (15) for the packet signal.
    const struct
    {
        const char* name;
        std::unique_ptr<VSgbGridSignalForNetworkSignals> row;
        std::set<unsigned> typed;
    } rows[] = {
        { "plain", CreateGridSignalTxForNetworkSignals(*document, Signal("Mapped"), &network, nullptr), { 3, 5, 8, 9, 10, 11, 12, 13, 15 } },
        { "packet", CreateGridSignalTxForNetworkSignals(*document, carrier, &network, nullptr), { 0, 15 } },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.row->GetPropertyColumnCount(), 17);
        EXPECT_EQ(r.row->GetColumnText(4), "-");
        for (unsigned column = 0; column < 17; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(r.row->CanEditProperty(column), r.typed.count(column) == 1);
            VSgbTextList choices;
            // Byte order, value type and value table offer lists.
            const bool listed = column == 6 || column == 7 || column == 14;
            // The choices are the same for both kinds. A packet signal still lists its byte order,
            // value type and value table although nearly all its cells refuse typing.
            EXPECT_EQ(r.row->GetPropertyValueList(column, choices, true), listed);
            EXPECT_EQ(!choices.empty(), listed);
        }
    }
}

} // namespace
} // namespace editor
