// The communication matrix's columns, cells, caption and sorting over a document of a DBC file.
#include "editor/matrix/com_matrix_model.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

// A sends M1 (S1 to B, S2 to B and C) and M3 (S4 to C); C sends M2 (S3 to A).
constexpr char kMatrixBody[] = R"(BU_: A B C
BO_ 300 M1: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" B,C
BO_ 100 M3: 8 A
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" C
BO_ 200 M2: 8 C
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" A
)";

class ComMatrixModelTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kMatrixBody, "matrix.dbc");
        networks = db().CopyNetworkList();
        ASSERT_EQ(networks.size(), 1u);
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // The texts of every row, row by row.
    static std::vector<std::vector<std::string>> texts(const VSgbComMatrixModel& model)
    {
        std::vector<std::vector<std::string>> all;
        for (const VSgbComMatrixModel::Row& row : model.Rows())
            all.push_back(row.cellTexts);
        return all;
    }
    static std::vector<std::string> names(const VSgbComMatrixModel& model)
    {
        std::vector<std::string> all;
        for (const VSgbComMatrixModel::Row& row : model.Rows())
            all.push_back(row.cellTexts[0]);
        return all;
    }

    std::vector<VNetworkAd*> networks;
    int mFormat = 0;
};

TEST_F(ComMatrixModelTest, NoNetworksGiveOnlyTheNameColumn)
{
    VSgbComMatrixModel model(*document);
    model.Rebuild();
    EXPECT_EQ(model.ColumnTitles(), (std::vector<std::string> { "Signals/Node" }));
    EXPECT_TRUE(model.Rows().empty());
    EXPECT_EQ(model.BuildCaption(), "Communication Matrix: ");
}

TEST_F(ComMatrixModelTest, CellsNameTheMessagesOfReceiversAndTransmitters)
{
    VSgbComMatrixModel model(*document);
    model.SetNetworks(networks);
    model.Rebuild();
    EXPECT_EQ(model.BuildCaption(), "Communication Matrix: All networks");
    EXPECT_EQ(model.ColumnTitles(), (std::vector<std::string> { "Signals/Node", "A", "B", "C" }));
    // Database order; Loose has no row.
    const std::vector<std::vector<std::string>> expected = {
        { "S1", "<Tx> M1 (300)", "M1 (300)", "" },
        { "S2", "<Tx> M1 (300)", "M1 (300)", "M1 (300)" },
        { "S4", "<Tx> M3 (100)", "", "M3 (100)" },
        { "S3", "M2 (200)", "", "<Tx> M2 (200)" },
    };
    EXPECT_EQ(texts(model), expected);
    const VSgbComMatrixModel::Row& first = model.Rows().front();
    ASSERT_NE(first.cellObjects[2], nullptr);
    EXPECT_EQ(first.cellObjects[2]->GetMessageAd().GetName(), "M1");
    EXPECT_EQ(first.cellObjects[3], nullptr);
    EXPECT_EQ(first.cellObjects[0], nullptr);
}

TEST_F(ComMatrixModelTest, ASignalNobodySendsOrReceivesHasNoRow)
{
    VMessageAd* message = nullptr;
    ASSERT_LT(document->CreateDataAd(message).Type(), 120);
    VSignalAd* signal = nullptr;
    ASSERT_LT(document->CreateDataAd(signal).Type(), 120);
    VMessageSignalAd* mapping = nullptr;
    ASSERT_LT(document->CreateDataAd(*message, *signal, false, mapping).Type(), 120);
    VSgbComMatrixModel model(*document);
    model.SetNetworks(networks);
    model.Rebuild();
    EXPECT_EQ(model.Rows().size(), 4u);
}

TEST_F(ComMatrixModelTest, ANodeReachedTwiceGetsTwoEqualColumns)
{
    VSgbComMatrixModel model(*document);
    model.SetNetworks({ networks[0], networks[0] });
    model.Rebuild();
    ASSERT_EQ(model.ColumnTitles().size(), 7u);
    const std::string name = networks[0]->GetDisplayText();
    EXPECT_EQ(model.BuildCaption(), "Communication Matrix: " + name + "; " + name);
    EXPECT_EQ(model.ColumnTitles()[1], model.ColumnTitles()[4]);
    for (const VSgbComMatrixModel::Row& row : model.Rows())
        for (std::size_t k = 1; k <= 3; ++k)
            EXPECT_EQ(row.cellTexts[k], row.cellTexts[k + 3]);
}

TEST_F(ComMatrixModelTest, ASignalThroughTwoMessagesShowsMultipleMessages)
{
    VSignalAd* s1 = db().FindSignal("S1");
    VMessageAd* m2 = db().FindMessage("M2");
    VNodeAd* b = db().FindNode("B");
    ASSERT_TRUE(s1 && m2 && b);
    VMessageSignalAd* mapping = nullptr;
    ASSERT_LT(document->CreateDataAd(*m2, *s1, false, mapping).Type(), 120);
    ASSERT_NE(mapping, nullptr);
    VNodeRxSignalAd* reception = nullptr;
    ASSERT_LT(document->CreateDataAd(*b, *mapping, false, reception).Type(), 120);

    VSgbComMatrixModel model(*document);
    model.SetNetworks(networks);
    model.Rebuild();
    ASSERT_FALSE(model.Rows().empty());
    const VSgbComMatrixModel::Row& row = model.Rows().front();
    EXPECT_EQ(row.cellTexts[0], "S1");
    EXPECT_EQ(row.cellTexts[2], "<<multiple messages>>");
    EXPECT_EQ(row.cellObjects[2], nullptr);
    // C transmits M2 now, which carries S1.
    EXPECT_EQ(row.cellTexts[3], "<Tx> M2 (200)");
}

TEST_F(ComMatrixModelTest, SortingByColumnTextAndByMessageId)
{
    VSgbComMatrixModel model(*document);
    model.SetNetworks(networks);
    model.Rebuild();

    // The first click on a column keeps the direction (descending in a fresh view), the second
    // reverses it.
    model.SortColumn(0);
    EXPECT_FALSE(model.SortAscending());
    EXPECT_EQ(names(model), (std::vector<std::string> { "S4", "S3", "S2", "S1" }));
    model.SortColumn(0);
    EXPECT_TRUE(model.SortAscending());
    EXPECT_EQ(names(model), (std::vector<std::string> { "S1", "S2", "S3", "S4" }));
    EXPECT_EQ(model.SortMode(), 0);

    // By message identifier in column C: rows with one message first, ascending; the empty one after.
    model.SetSortMode(2);
    model.SortColumn(3);
    EXPECT_TRUE(model.SortAscending());
    EXPECT_EQ(names(model), (std::vector<std::string> { "S4", "S3", "S2", "S1" }));
    EXPECT_EQ(model.Rows()[0].cellTexts[3], "M3 (100)");
    EXPECT_EQ(model.Rows()[3].cellTexts[3], "");
    model.SortColumn(3);
    EXPECT_FALSE(model.SortAscending());
    EXPECT_EQ(names(model), (std::vector<std::string> { "S1", "S2", "S3", "S4" }));

    // Column 0 returns to mode 0; a text sort of a node column sets mode 1.
    model.SortColumn(0);
    EXPECT_EQ(model.SortMode(), 0);
    model.SortColumn(2);
    EXPECT_EQ(model.SortMode(), 1);
    EXPECT_FALSE(model.SortByMessageId(9, true));

    // A rebuild brings the database order back.
    model.Rebuild();
    EXPECT_EQ(names(model), (std::vector<std::string> { "S1", "S2", "S4", "S3" }));

    // Rows of one message (S1 and S2 in M1) keep their order among themselves, reversed descending.
    ASSERT_TRUE(model.SortByMessageId(1, true));
    EXPECT_EQ(names(model), (std::vector<std::string> { "S4", "S3", "S1", "S2" }));
    model.Rebuild();
    ASSERT_TRUE(model.SortByMessageId(1, false));
    EXPECT_EQ(names(model), (std::vector<std::string> { "S2", "S1", "S3", "S4" }));
}

} // namespace
} // namespace editor
