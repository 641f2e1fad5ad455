// The context grids of a network's node list and of its transmitted-message list: both row kinds
// of each, their columns, checks, owners and writes.
#include "editor/grids/grid_factory.h"
#include "editor/grids/network_list_grids.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

constexpr char kNetworkListBody[] = R"(BU_: N1 N2 N3
BO_ 419 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BO_ 200 M2: 8 N2
 SG_ Temp : 0|8@1- (0.5,-40) [-40|87] "C" N1
BO_TX_BU_ 419 : N1,N3;
CM_ BU_ N2 "body";
BA_DEF_ BU_ "NmStationAddress" HEX 0 255;
BA_DEF_ BU_ "NodeLongName" STRING ;
BA_DEF_ BO_ "MessageLongName" STRING ;
BA_DEF_DEF_ "NmStationAddress" 0;
BA_DEF_DEF_ "NodeLongName" "";
BA_DEF_DEF_ "MessageLongName" "";
BA_ "NmStationAddress" BU_ N2 18;
)";

std::vector<std::string> ListTitles(const VSgbColumnTitles& titles)
{
    std::vector<std::string> texts;
    for (const VSgbColumnTitle& title : titles)
        texts.push_back(title.title);
    return texts;
}

class NetworkListGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kNetworkListBody, "networklists.dbc");
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    VNetworkNodeAd& NetworkNode(VSgbDatabase& database, const std::string& node)
    {
        for (VNetworkNodeAd* relation : database.GetNetworkNodeList())
            if (relation->GetNodeAd().GetName() == node)
                return *relation;
        ADD_FAILURE() << "no network node " << node;
        return *database.GetNetworkNodeList().front();
    }
    VNodeTxMsgAd& NodeTxMsg(VSgbDatabase& database, const std::string& node)
    {
        for (VNodeTxMsgAd* relation : database.GetNodeTxMsgList())
            if (relation->GetNodeAd().GetName() == node && relation->GetMessageAd().GetName() == "M1")
                return *relation;
        ADD_FAILURE() << "no transmitted message of " << node;
        return *database.GetNodeTxMsgList().front();
    }
    /// A document over the test provider laid over the file: no save interface.
    std::unique_ptr<VSgbDatabaseDocument> OpenWithoutSaveInterface()
    {
        const std::string over = testing::WriteDbc(std::string(testing::kHeader) + kNetworkListBody, "over.dbc");
        testing::TestTableContent content;
        content.writable = true;
        auto database = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(OpenOverDbc(*database, over, content), 0);
        auto opened = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        EXPECT_FALSE(opened->ProviderCanSave());
        return opened;
    }
    static unsigned FirstAttributeColumn(VSgbViewDataRoot& grid)
    {
        return static_cast<unsigned>(grid.GetPropertyColumnCount() + grid.GetPlugInColumnCount());
    }

    int mFormat = 0;
};

TEST_F(NetworkListGridTest, NodesOfANetwork)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    VNetworkNodeAd& relation = NetworkNode(db(), "N2");
    std::unique_ptr<VSgbGridNetworkNodeForNetwork> direct = CreateGridNetworkNodeForNetwork(*document, relation);
    std::unique_ptr<VSgbGridNodeForNetwork> grouped = CreateGridNodeForNetwork(*document, relation.GetNodeAd());
    VSgbColumnTitles titles;
    direct->GetColumnTitles(titles, 30);
    EXPECT_EQ(ListTitles(titles),
        (std::vector<std::string> { "Node", "Network", "Address", "Comment", "NmStationAddress", "NodeLongName" }));
    const std::string network = relation.GetNetworkAd().GetName();
    const struct
    {
        unsigned column;
        const char* directText;
        const char* groupedText;
        bool editable;
        int owner;
        int directCheck;
        int groupedCheck;
    } cases[] = { { 0, "N2", "N2", false, 1, 205, 205 }, { 1, nullptr, "-", false, 1, 205, 205 },
        { 2, "18", "18", true, 2, 0, 0 }, { 3, "body", "body", true, 2, 0, 0 }, { 4, "0x12", "0x12", true, 2, 0, 0 },
        { 5, "", "", true, 2, 205, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(direct->GetColumnText(c.column), c.directText ? c.directText : network);
        EXPECT_EQ(grouped->GetColumnText(c.column), c.groupedText);
        EXPECT_EQ(direct->CanEditColumn(c.column), c.editable);
        EXPECT_EQ(grouped->CanEditColumn(c.column), c.editable);
        EXPECT_EQ(direct->GetColumnOwner(c.column), c.owner);
        EXPECT_EQ(grouped->GetColumnOwner(c.column), c.owner);
        EXPECT_EQ(direct->CheckModifiable(static_cast<int>(c.column)).Type(), c.directCheck);
        EXPECT_EQ(grouped->CheckModifiable(static_cast<int>(c.column)).Type(), c.groupedCheck);
    }

    const std::size_t before = UndoSteps();
    ASSERT_EQ(direct->SetColumnText(2, "20", nullptr).Type(), 0);
    ASSERT_LT(grouped->SetColumnText(3, "rear body", nullptr).Type(), 120);
    ASSERT_LT(grouped->SetColumnText(5, "Body controller", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 3);
    // Either row writes the node, which both show.
    EXPECT_EQ(grouped->GetColumnText(2), "20");
    EXPECT_EQ(direct->GetColumnText(3), "rear body");
    EXPECT_EQ(direct->GetColumnText(5), "Body controller");
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BA_ \"NodeLongName\" BU_ N2 \"Body controller\";"), std::string::npos) << saved;
    EXPECT_EQ(reopened->FindNode("N2")->GetComment(), "rear body");
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(direct->GetColumnText(2), "18");
    for (unsigned column : { 0u, 1u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(direct->SetColumnText(column, "X", nullptr), VSgbAssertException);
        EXPECT_THROW(grouped->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
}

TEST_F(NetworkListGridTest, ReadOnlyNodeRowsRefuseEveryColumn)
{
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kNetworkListBody, "locked.dbc"), true));
    VSgbGridNetworkNodeForNetwork direct(NetworkNode(readOnly->GetDatabase(), "N1"), *readOnly);
    VSgbGridNodeForNetwork grouped(*readOnly->GetDatabase().FindNode("N1"), *readOnly);
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(direct.CheckModifiable(column).Type(), 204);
        EXPECT_EQ(grouped.CheckModifiable(column).Type(), 204);
    }
}

TEST_F(NetworkListGridTest, TransmittedMessagesAsRelationRows)
{
    // The Tx method lives in the message's own column, not in attributes; the provider keeps that
    // column and the cycle time's read-only, so neither cell can change.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=0\n");
    auto over = OpenWithoutSaveInterface();
    VSgbDatabase& database = over->GetDatabase();
    ASSERT_TRUE(database.HasNodeTxMsgTable());
    std::unique_ptr<VSgbGridNodeTxMsgForNetworkTxMessages> first = CreateGridNodeTxMsgForNetworkTxMessages(*over, NodeTxMsg(database, "N1"));
    std::unique_ptr<VSgbGridNodeTxMsgForNetworkTxMessages> second = CreateGridNodeTxMsgForNetworkTxMessages(*over, NodeTxMsg(database, "N3"));
    ASSERT_EQ(first->GetPropertyColumnCount(), 9);
    VSgbColumnTitles titles;
    first->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 9u);
    EXPECT_EQ(titles[1].title, "Node");
    EXPECT_EQ(titles[7].title, "Transmitter");
    for (unsigned column : { 0u, 2u, 3u, 4u, 8u }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(first->GetColumnText(column), second->GetColumnText(column));
    }
    EXPECT_EQ(first->GetColumnText(1), "N1");
    EXPECT_EQ(second->GetColumnText(1), "N3");
    EXPECT_EQ(second->GetColumnText(7), "N3");
    const int owners[] = { 1, 1, 2, 2, 2, 2, 2, 2, 2 };
    const int checks[] = { 205, 205, 0, 0, 0, 205, 205, 205, 0 };
    const bool editable[] = { false, false, true, false, true, false, true, false, true };
    for (unsigned column = 0; column < 9; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(first->GetColumnOwner(column), owners[column]);
        EXPECT_EQ(first->CheckModifiable(static_cast<int>(column)).Type(), checks[column]);
        EXPECT_EQ(first->CanEditColumn(column), editable[column]);
    }
    // No save interface: all eighteen message types.
    VSgbTextList formats;
    ASSERT_TRUE(first->GetColumnValueList(3, formats, true));
    ASSERT_EQ(formats.size(), 18u);
    EXPECT_EQ(formats.front(), "Unspecified");
    EXPECT_EQ(formats[9], "Qb extended CAN");
    EXPECT_EQ(formats.back(), "ARINC429");
    VSgbTextList methods;
    ASSERT_TRUE(first->GetColumnValueList(5, methods, true));
    EXPECT_EQ(methods.size(), 6u);
    const unsigned longName = FirstAttributeColumn(*first);
    ASSERT_LT(longName, static_cast<unsigned>(first->GetPropertyColumnCount() + first->GetPlugInColumnCount() + 1));
    EXPECT_EQ(first->CheckModifiable(static_cast<int>(longName)).Type(), 205);

    // A cycle time or Tx method written in either row goes to the message (one undo step each).
    VMessageAd& message = NodeTxMsg(database, "N1").GetMessageAd();
    VSgbViewMessage messageView(message, *over, 30);
    const std::size_t before = UndoSteps();
    ASSERT_LT(second->SetColumnText(6, "250", nullptr).Type(), 120);
    EXPECT_EQ(messageView.GetCycleTimeText(), "250");
    ASSERT_LT(first->SetColumnText(6, "500", nullptr).Type(), 120);
    EXPECT_EQ(messageView.GetCycleTimeText(), "500");
    const int txType = message.GetTxType();
    ASSERT_LT(first->SetColumnText(5, "Cyclic", nullptr).Type(), 120);
    EXPECT_NE(message.GetTxType(), txType);
    EXPECT_EQ(UndoSteps(), before + 3);
    ASSERT_LT(first->SetColumnText(8, "twice sent", nullptr).Type(), 120);
    EXPECT_EQ(second->GetColumnText(8), "twice sent");
    for (unsigned column : { 0u, 1u, 7u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(first->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
}

TEST_F(NetworkListGridTest, TransmittedMessagesAsMessageRows)
{
    // Without the relation table the list has eight columns and no "Node".
    db().HasNodeTxMsgTable() = false;
    VMessageAd& message = *db().FindMessage("M1");
    std::unique_ptr<VSgbGridMessageForNetworkTxMessages> grid = CreateGridMessageForNetworkTxMessages(*document, message);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 8);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 8u);
    EXPECT_EQ(titles[1].title, "ID");
    const int checks[] = { 205, 0, 0, 0, 205, 205, 205, 0 };
    for (unsigned column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid->GetColumnOwner(column), ColumnOwnerSelf);
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(column)).Type(), checks[column]);
    }
    EXPECT_EQ(grid->GetColumnText(0), "M1");
    EXPECT_EQ(grid->GetColumnText(1), "419");
    const unsigned longName = FirstAttributeColumn(*grid);
    EXPECT_EQ(grid->GetColumnOwner(longName), ColumnOwnerSelf);
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(longName)).Type(), 0);
    // With the save interface the formats the message may switch to.
    VSgbTextList formats;
    ASSERT_TRUE(grid->GetColumnValueList(2, formats, true));
    EXPECT_FALSE(formats.empty());
    EXPECT_LT(formats.size(), 18u);

    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(1, "420", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(longName, "Speeds", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    db().HasNodeTxMsgTable() = true;
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BO_ 420 M1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BA_ \"MessageLongName\" BO_ 420 \"Speeds\";"), std::string::npos) << saved;
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(1), "419");
    EXPECT_THROW(grid->SetColumnText(0, "X", nullptr), VSgbAssertException);
}

TEST_F(NetworkListGridTest, TransmittedMessagesOfANode)
{
    const unsigned messageLongName = 0;
    // With the relation table: 8 own columns, ID at 2, the long name refused.
    std::unique_ptr<VSgbGridNodeTxMsgForNodeTxMessages> relation = CreateGridNodeTxMsgForNodeTxMessages(*document, NodeTxMsg(db(), "N3"));
    ASSERT_EQ(relation->GetPropertyColumnCount(), 8);
    VSgbColumnTitles titles;
    relation->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 8u);
    EXPECT_EQ(titles[2].title, "ID");
    EXPECT_EQ(titles[7].title, "Comment");
    EXPECT_EQ(relation->GetColumnText(1), "N3");
    EXPECT_EQ(relation->GetColumnText(2), "419");
    const unsigned relationFirst = FirstAttributeColumn(*relation) + messageLongName;
    EXPECT_EQ(relation->CheckModifiable(static_cast<int>(relationFirst)).Type(), 205);
    EXPECT_EQ(relation->GetColumnOwner(relationFirst), ColumnOwnerMember);
    EXPECT_EQ(relation->GetColumnOwner(1), ColumnOwnerSelf);
    EXPECT_EQ(relation->GetColumnOwner(7), ColumnOwnerMember);
    EXPECT_THROW(relation->GetPropertyText(8), VSgbAssertException);
    EXPECT_THROW(relation->SetColumnText(1, "N1", nullptr), VSgbAssertException);

    // Without it: 7 own columns, ID at 1, the long name written.
    db().HasNodeTxMsgTable() = false;
    VMessageAd& message = *db().FindMessage("M1");
    std::unique_ptr<VSgbGridMessageForNodeTxMessages> plain = CreateGridMessageForNodeTxMessages(*document, message);
    ASSERT_EQ(plain->GetPropertyColumnCount(), 7);
    VSgbColumnTitles plainTitles;
    plain->GetColumnTitles(plainTitles, 30);
    ASSERT_GE(plainTitles.size(), 7u);
    EXPECT_EQ(plainTitles[1].title, "ID");
    EXPECT_EQ(plainTitles[6].title, "Comment");
    EXPECT_EQ(plain->GetColumnText(1), "419");
    EXPECT_EQ(plain->GetColumnText(6), "");
    const unsigned plainFirst = FirstAttributeColumn(*plain) + messageLongName;
    EXPECT_EQ(plain->CheckModifiable(static_cast<int>(plainFirst)).Type(), 0);
    const std::size_t before = UndoSteps();
    ASSERT_LT(plain->SetColumnText(plainFirst, "Speeds", nullptr).Type(), 120);
    ASSERT_LT(plain->SetColumnText(6, "front", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(relation->GetColumnText(7), "front");
    db().HasNodeTxMsgTable() = true;
    Undo();
    Undo();
    EXPECT_EQ(plain->GetColumnText(plainFirst), "");
    EXPECT_THROW(plain->GetPropertyText(7), VSgbAssertException);
}

// A row's texts, as a list copies them: one per own column, in the columns' order. (The Tx method
// and cycle time cells, marked nullptr, are held by the tests of those columns.)
TEST_F(NetworkListGridTest, RowTextsAreTheOwnColumnsInOrder)
{
    VMessageAd& message = *db().FindMessage("M1");
    VNetworkNodeAd& n2 = NetworkNode(db(), "N2");
    const std::string network = n2.GetNetworkAd().GetName();
    struct Row
    {
        VSgbTextList texts;
        int columns;
    };
    const auto rowOf = [](const auto& grid) {
        Row row { {}, grid->GetPropertyColumnCount() };
        grid->GetPropertyTexts(row.texts, 30);
        return row;
    };
    const struct
    {
        const char* name;
        Row row;
        std::vector<const char*> texts;
    } cases[] = {
        { "sender row of a network", rowOf(CreateGridNodeTxMsgForNetworkTxMessages(*document, NodeTxMsg(db(), "N3"))),
            { "M1", "N3", "419", "CAN Standard", "8", nullptr, nullptr, "N3", "" } },
        { "message row of a network", rowOf(CreateGridMessageForNetworkTxMessages(*document, message)),
            { "M1", "419", "CAN Standard", "8", nullptr, nullptr, "-- Multiple Transmitters --", "" } },
        { "sender row of a node", rowOf(CreateGridNodeTxMsgForNodeTxMessages(*document, NodeTxMsg(db(), "N1"))),
            { "M1", "N1", "419", "CAN Standard", "8", nullptr, nullptr, "" } },
        { "message row of a node", rowOf(CreateGridMessageForNodeTxMessages(*document, message)),
            { "M1", "419", "CAN Standard", "8", nullptr, nullptr, "" } },
        { "node row of a network", rowOf(CreateGridNetworkNodeForNetwork(*document, n2)),
            { "N2", network.c_str(), "18", "body" } },
        { "grouped node row of a network", rowOf(CreateGridNodeForNetwork(*document, n2.GetNodeAd())),
            { "N2", "-", "18", "body" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.row.texts.size(), static_cast<std::size_t>(c.row.columns));
        ASSERT_EQ(c.row.texts.size(), c.texts.size());
        for (std::size_t column = 0; column < c.texts.size(); ++column) {
            SCOPED_TRACE(column);
            if (c.texts[column]) {
                EXPECT_EQ(c.row.texts[column], c.texts[column]);
            }
        }
    }
}

} // namespace
} // namespace editor
