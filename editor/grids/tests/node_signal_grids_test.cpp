// The grids of a node's direct signal links and of its mapped receptions: the linked object's
// columns, typed, chosen and written as the member grid's, and the unmapped rows.
#include "editor/grids/grid_factory.h"
#include "editor/grids/node_signal_grids.h"

#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// Speed takes bits 0 to 11 with factor 0.5, and Level is a signed 8-bit signal starting at bit 16.
// GW receives both through the message. The direct links of a node to a signal are not in this
// text; the first fixture adds them as table rows.
constexpr char kNodeSignalBody[] = R"(BU_: N1 GW
VAL_TABLE_ Modes 1 "on" 0 "off" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|12@1+ (0.5,0) [0|2047] "km/h" GW
 SG_ Level : 16|8@1- (1,0) [-100|100] "" GW
CM_ SG_ 100 Speed "vehicle speed";
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_DEF_ "SigLevel" 5;
)";

// Opens the file together with two extra rows that link nodes directly to Speed: GW receives it,
// N1 sends it. The order in SetUp matters: the file is written first, its object ids are read, the
// links are built from those ids, and only then is the database opened over both.
class NodeSignalGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kNodeSignalBody, "nodesignals.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        VNodeSig rx;
        rx.first = testing::Key(ids.at("GW"));
        rx.second = testing::Key(ids.at("Speed"));
        content.nodeRxSignals = { rx };
        VNodeSig tx;
        tx.first = testing::Key(ids.at("N1"));
        tx.second = testing::Key(ids.at("Speed"));
        content.nodeTxSignals = { tx };
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The document takes over the database, so the links are looked up through db() only after
        // this line. The two pointers belong to the database and are not to be deleted.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        rxLink = db().FindNodeRxSig(*db().FindNode("GW"), Speed());
        txLink = db().FindNodeTxSig(*db().FindNode("N1"), Speed());
        ASSERT_NE(rxLink, nullptr);
        ASSERT_NE(txLink, nullptr);
    }
    VSignalAd& Speed() { return *db().FindSignal("Speed"); }

    VNodeRxSigAd* rxLink = nullptr;
    VNodeTxSigAd* txLink = nullptr;
};

/// Every own column of the row answers as the signal grid's column at column - shift.
void ExpectAsSignalGrid(VSgbViewDataRoot& row, VSgbGridSignal& signal, unsigned first, unsigned shift)
{
    // The shift is the number of extra columns the row has in front of the signal's. With first 4
    // and shift 3, column 4 is compared with the signal's column 1 and column 13 with its column
    // 10.
    for (unsigned column = first; column < static_cast<unsigned>(row.GetPropertyColumnCount()); ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row.CanEditColumn(column), signal.CanEditColumn(column - shift));
        VSgbTextList a, b;
        EXPECT_EQ(row.GetColumnValueList(column, a, true), signal.GetColumnValueList(column - shift, b, true));
        EXPECT_EQ(a, b);
        // Texts are compared only for rows without a shift. The caller with shifted columns checks
        // them against fixed texts.
        if (shift == 0) {
            EXPECT_EQ(row.GetColumnText(column), signal.GetColumnText(column));
        }
    }
}

TEST_F(NodeSignalGridTest, LinkedSignalRowsAnswerAsTheSignalAndWriteIt)
{
    VSgbGridSignal signal(Speed(), *document);
    std::unique_ptr<VSgbGridNodeRxSig> rx = CreateGridNodeRxSig(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSig> tx = CreateGridNodeTxSig(*document, *txLink);
    // Both row types are reached through their common base, so one loop covers receiving and
    // sending links.
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
    } rows[] = { { "rx", rx.get() }, { "tx", tx.get() } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.row->GetPropertyColumnCount(), 11);
        EXPECT_EQ(r.row->GetColumnText(0), "Speed");
        EXPECT_EQ(r.row->GetColumnText(5), "0.5");
        ExpectAsSignalGrid(*r.row, signal, 0, 0);
    }
    const std::size_t before = UndoSteps();
    // One write goes through the receiving row and one through the sending row. Both must end up
    // in the same signal, which the separate signal grid then shows too.
    ASSERT_LT(rx->SetColumnText(5, "2", nullptr).Type(), 120);
    ASSERT_LT(tx->SetColumnText(10, "changed", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(Speed().GetFactor(), 2.0);
    EXPECT_EQ(Speed().GetComment(), "changed");
    EXPECT_EQ(signal.GetColumnText(5), "2");
    Undo();
    Undo();
    EXPECT_EQ(Speed().GetFactor(), 0.5);
    EXPECT_EQ(Speed().GetComment(), "vehicle speed");
}

TEST_F(NodeSignalGridTest, ARefusedWriteBelow244LeavesNoTrace)
{
    std::vector<std::string> lines;
    // Collects the debug output during the write. The lambda refers to the local vector, so the
    // earlier sink is put back right after the call, before the vector goes out of scope.
    DebugOutputSink saved = SetDebugOutputSink([&lines](const std::string& text) { lines.push_back(text); });
    std::unique_ptr<VSgbGridNodeRxSig> rx = CreateGridNodeRxSig(*document, *rxLink);
    const VValidationResultSet result = rx->SetColumnText(1, "100", nullptr);
    SetDebugOutputSink(saved);
    // The result must lie in 120 to 243: high enough to be a refusal, low enough to stay out of
    // the debug output. The length must still be 12.
    EXPECT_GE(result.Type(), 120);
    EXPECT_LE(result.Type(), 243);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(Speed().GetBitsize(), 12);
}

TEST_F(NodeSignalGridTest, UnmappedRowsLineUpUnderTheMessageSignalColumns)
{
    VSgbGridSignal signal(Speed(), *document);
    std::unique_ptr<VSgbGridNodeRxSigUnmapped> rx = CreateGridNodeRxSigUnmapped(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSigUnmapped> tx = CreateGridNodeTxSigUnmapped(*document, *txLink);
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
    } rows[] = { { "rx", rx.get() }, { "tx", tx.get() } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.row->GetPropertyColumnCount(), 14);
        // Columns 1 to 3 hold "-" because the signal has no message values in this row. The
        // signal's own properties follow from column 4, starting with the length 12.
        const std::vector<std::string> expected = { "Speed", "-", "-", "-", "12", "Intel", "Unsigned", "0", "0.5", "0",
            "0", "2047", "km/h", "vehicle speed" };
        for (unsigned column = 0; column < 14; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(r.row->GetColumnText(column), expected[column]);
        }
        // The name is fixed here as well, although it has a real text: the first four columns all
        // refuse typing, choices and writes.
        for (unsigned column = 0; column < 4; ++column) {
            SCOPED_TRACE(column);
            EXPECT_FALSE(r.row->CanEditColumn(column));
            VSgbTextList none;
            EXPECT_FALSE(r.row->GetColumnValueList(column, none, true));
            EXPECT_THROW(r.row->SetColumnText(column, "X", nullptr), VSgbAssertException);
        }
        ExpectAsSignalGrid(*r.row, signal, 4, 3);
    }
    // Each column from Length [Bit] on writes its own property of the signal.
    const struct
    {
        unsigned column;
        const char* text;
    } writes[] = { { 4, "10" }, { 5, "Motorola" }, { 6, "Signed" }, { 7, "3" }, { 8, "0.25" }, { 9, "1" },
        { 10, "-5" }, { 11, "200" }, { 12, "mph" }, { 13, "sent directly" } };
    const std::size_t before = UndoSteps();
    for (const auto& w : writes) {
        SCOPED_TRACE(w.column);
        // Odd columns are written through the sending row and even ones through the receiving row,
        // so each kind of row does five of the ten writes. The cast gives both branches of the
        // conditional the same type.
        VSgbViewDataRoot& row = w.column % 2 ? static_cast<VSgbViewDataRoot&>(*tx) : *rx;
        ASSERT_LT(row.SetColumnText(w.column, w.text, nullptr).Type(), 120);
        EXPECT_EQ(row.GetColumnText(w.column), w.text);
        // The signal grid has the same property three columns further left: the length is column 4
        // here and column 1 there.
        EXPECT_EQ(signal.GetColumnText(w.column - 3), w.text);
    }
    EXPECT_EQ(UndoSteps(), before + 10);
    // Ten writes, ten undos. The first and the last written column are then checked for their
    // starting values.
    for (std::size_t k = 0; k < 10; ++k)
        Undo();
    EXPECT_EQ(rx->GetColumnText(4), "12");
    EXPECT_EQ(tx->GetColumnText(13), "vehicle speed");
}

// Here the reception comes from the file itself: GW is named as receiver of Level in M1, so no
// table rows have to be added. The test can't run without it, hence the assertion on the pointer.
class NodeRxSignalGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kNodeSignalBody, "receptions.dbc");
        for (VNodeRxSignalAd* relation : db().GetNodeRxSignalList())
            if (relation->GetMessageSignalAd().GetSignalAd().GetName() == "Level")
                reception = relation;
        ASSERT_NE(reception, nullptr);
    }
    VNodeRxSignalAd* reception = nullptr;
};

TEST_F(NodeRxSignalGridTest, AReceptionAnswersAsItsMessageSignalAndWritesIt)
{
    std::unique_ptr<VSgbGridNodeRxSignal> grid = CreateGridNodeRxSignal(*document, *reception);
    // This row has no shift: it is compared with the grid of the same message signal, column by
    // column at the same index.
    VSgbGridMessageSignal messageSignal(reception->GetMessageSignalAd(), *document);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 14);
    for (unsigned column = 0; column < 14; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid->GetColumnText(column), messageSignal.GetColumnText(column));
        EXPECT_EQ(grid->CanEditColumn(column), messageSignal.CanEditColumn(column));
        VSgbTextList a, b;
        EXPECT_EQ(grid->GetColumnValueList(column, a, true), messageSignal.GetColumnValueList(column, b, true));
        EXPECT_EQ(a, b);
    }
    EXPECT_EQ(grid->GetColumnText(0), "Level");
    EXPECT_EQ(grid->GetColumnText(3), "16");
    const std::size_t before = UndoSteps();
    // Moves Level from start bit 16 to 24. This value belongs to the message signal, whereas the
    // unit written next is the signal's; both are reached from the one row.
    ASSERT_LT(grid->SetColumnText(3, "24", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(12, "bar", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    auto reopened = SaveAndReopen();
    // Start bit and unit appear on the same SG_ line, so one search proves both writes. Length,
    // factor and range must be unchanged for it to match.
    EXPECT_NE(qor::testing::readFile(path).find("SG_ Level : 24|8@1- (1,0) [-100|100] \"bar\""), std::string::npos)
        << qor::testing::readFile(path);
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(3), "16");
    EXPECT_EQ(grid->GetColumnText(12), "");
    EXPECT_THROW(grid->SetColumnText(0, "X", nullptr), VSgbAssertException);
}

} // namespace
} // namespace editor
