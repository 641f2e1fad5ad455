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
#include "editor/shell/assertion.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/view_factory.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>
#include <string>

namespace editor {
namespace {

constexpr char kFactoryBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mapped : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 0|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_DEF_ "NetLevel" 5;
)";

class GridFactoryTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kFactoryBody, "factory.dbc");
    }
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
    auto grid = CreateGridNetwork(*document, network, 10);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetListKind(), 30);
    EXPECT_EQ(grid->GetPropertyColumnCount(), 4);
    auto signal = CreateGridSignal(*document, Signal("Mapped"), 9);
    EXPECT_EQ(signal->GetListKind(), 30);
    EXPECT_EQ(signal->GetPropertyColumnCount(), 11);
    auto definition = CreateGridAttrDef(*document, *db().FindAttrDef("NetLevel"), 0);
    EXPECT_EQ(definition->GetPropertyColumnCount(), 7);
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
    const int references = network.RefCount();
    {
        std::unique_ptr<VSgbViewDataRoot> clone = grid->Clone();
        ASSERT_NE(clone, nullptr);
        auto* view = dynamic_cast<VSgbViewNetwork*>(clone.get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(dynamic_cast<VSgbGridNetwork*>(clone.get()), nullptr);
        EXPECT_EQ(&view->GetData(), &network);
        EXPECT_EQ(view->GetListKind(), 30);
        EXPECT_EQ(network.RefCount(), references + 1);
        // The plain view refuses cell writes; the grid takes them.
        EXPECT_EQ(view->SetColumnText(3, "x", nullptr).Type(), 282);
    }
    EXPECT_EQ(network.RefCount(), references);
    ASSERT_LT(grid->SetColumnText(3, "x", nullptr).Type(), 120);
    EXPECT_EQ(network.GetComment(), "x");
}

TEST_F(GridFactoryTest, FoldersStoreTheirListsWidthsWhereTheListKeepsThem)
{
    VSgbUserInfos& infos = document->GetUserInfos();
    std::vector<int> widths(4, 70);
    infos.GetColumnManager(1001)->Setup(4, {}, widths);
    const std::vector<std::vector<int>> before = [&infos] {
        std::vector<std::vector<int>> all;
        for (VSgbColumnManager* manager : infos.GetAllColumnManagers())
            all.push_back(manager->GetColumns());
        return all;
    }();
    // The database item has no list: nothing is stored anywhere.
    VSgbViewDatabase database(*db().GetDatabaseRoot(), *document);
    database.StoreColumnWidths({ 11, 22 });
    std::vector<std::vector<int>> after;
    for (VSgbColumnManager* manager : infos.GetAllColumnManagers())
        after.push_back(manager->GetColumns());
    EXPECT_EQ(after, before);
    // The networks folder keeps its list's widths in the "View_Networks" set.
    VSgbViewNetworks networks(*db().GetNetworksRoot(), *document);
    networks.StoreColumnWidths({ 111, 222 });
    EXPECT_EQ(infos.GetColumnManager(1001)->GetColumns(), (std::vector<int> { 111, 222, 70, 70 }));
    EXPECT_STREQ(ColumnSets()[9].section, "View_Networks");
    EXPECT_EQ(infos.GetColumnManager(1001)->GetName(), ColumnSets()[9].name);
}

TEST_F(GridFactoryTest, ASendersSignalFolderShowsIcons24And25)
{
    VNodeAd& sender = *db().FindNode("N1");
    VSgbViewNodeTxSigs sent(*sender.GetTxSignalsAd(), sender, *document);
    EXPECT_EQ(sent.GetIconIndex(false), 24);
    EXPECT_EQ(sent.GetIconIndex(true), 25);
    // Network views are made at list kind 30 whatever the caller asks.
    VSgbViewPtr network = CreateViewFor(*document, *db().GetNetworkList().front(), 10);
    ASSERT_NE(dynamic_cast<VSgbViewNetwork*>(network.get()), nullptr);
    EXPECT_EQ(static_cast<VSgbViewNetwork&>(*network).GetListKind(), 30);
}

TEST_F(GridFactoryTest, SubsignalRowsWriteOnlyTheirStartBit)
{
    VSignalAd& carrier = Signal("Carrier");
    VSignal row = carrier.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier.SetRow(row);
    VSgbGridSignal packet(carrier, *document);
    VSgbGridSignal member(Signal("Mapped"), *document);
    ui.answer(platform::ui::IDYES);
    // Dragged and target as the explorer holds them, so the dragged side dispatches.
    VSgbViewDataRoot& dragged = member;
    VSgbViewDataRoot& target = packet;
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
    EXPECT_NE(grid->GetColumnText(2), "4");
    for (unsigned column : { 0u, 1u, 3u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(grid->SetColumnText(column, "1", nullptr), VSgbAssertException);
    }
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
    rows.push_back(CreateGridSignalRxForNetworkSignals(*document, Signal("Carrier"), &network, nullptr, 10));
    const int ownColumns[] = { 8, 14, 14, 15, 3, 4, 7, 17, 17 };
    ASSERT_EQ(rows.size(), std::size(ownColumns));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->GetPropertyColumnCount(), ownColumns[i]);
        EXPECT_NE(dynamic_cast<VSgbGridDataRoot*>(rows[i].get()), nullptr);
        VSgbTextList texts;
        rows[i]->GetItemTexts(texts, 30);
        EXPECT_GE(texts.size(), static_cast<std::size_t>(ownColumns[i]));
    }
    auto* sent = dynamic_cast<VSgbGridMSTxRxForNetworkSignals*>(rows[7].get());
    ASSERT_NE(sent, nullptr);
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
        EXPECT_EQ(texts[0], "Mapped");
    }
    EXPECT_NE(dynamic_cast<VSgbGridNodeRxSignal*>(rows[0].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridMessageSignalTxForNode*>(rows[1].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridNodeRxMessageSignalForNode*>(rows[2].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals*>(rows[3].row.get()), nullptr);
    EXPECT_NE(dynamic_cast<VSgbGridMessageSignalTxForNodeTxSignals*>(rows[4].row.get()), nullptr);
}

} // namespace
} // namespace editor
