// The rows of a node's signal lists: the 16 or 13 own columns, the attribute blocks answered by the
// object they belong to ("-" where the row lacks it), owners, checks and writes.
#include "editor/grids/grid_factory.h"
#include "editor/grids/node_signal_list_grids.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The values are picked so that a stored value differs from its default: SigLevel is 7 on Speed
// against a default of 5, and Gain is 3 for GW and Speed against a default of 1. A cell that fell
// back to the default would therefore be noticed. Level has neither value, and N2 neither sends
// nor receives, which gives later tests a pair without a link.
constexpr char kNodeListBody[] = R"(BU_: N1 GW N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|12@1+ (0.5,0) [0|2047] "km/h" GW
 SG_ Level : 16|8@1- (1,0) [-100|100] "" GW
CM_ SG_ 100 Speed "vehicle speed";
BA_DEF_ SG_ "SignalLongName" STRING ;
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_REL_ BU_SG_REL_ "Gain" INT 0 10;
BA_DEF_DEF_ "SignalLongName" "";
BA_DEF_DEF_ "SigLevel" 5;
BA_DEF_DEF_ "Gain" 1;
BA_ "SigLevel" SG_ 100 Speed 7;
BA_REL_ "Gain" BU_SG_REL_ GW SG_ 100 Speed 3;
)";

// The position in this list is the column number used throughout the node list tests: 0 is the
// name, 3 the start bit, 4 the length, 14 the comment and 15 the message ID. Attribute columns
// follow from 16 on.
const VSgbTextList kNodeSignalHeaders = { "Name", "Message", "Multiplexing/Group", "Startbit", "Length [Bit]",
    "Byte Order", "Value Type", "Initial Value", "Factor", "Offset", "Minimum", "Maximum", "Unit", "Value Table",
    "Comment", "Message ID" };

// Drops the widths, so that the headings of a row can be compared with a plain list of texts.
VSgbTextList TitleTexts(const VSgbColumnTitles& titles)
{
    VSgbTextList texts;
    for (const VSgbColumnTitle& title : titles)
        texts.push_back(title.title);
    return texts;
}

// Opens the DBC text above together with one received and one sent direct link, both for Speed.
// The tests build rows over the message signals, the receptions and these links, then compare what
// the row kinds answer for the same column.
class NodeSignalListGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Saved before the first assertion that can end SetUp, because TearDown runs after such a
        // failure too and has to put back a real value. Format 0 shows message ID 100 as "100".
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
        path = testing::WriteDbc(std::string(testing::kHeader) + kNodeListBody, "nodelists.dbc");
        // The direct links name their two ends by database key, so the keys must be looked up in
        // the written file before the table content can be filled.
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        VNodeSig rx;
        rx.first = testing::Key(ids.at("GW"));
        rx.second = testing::Key(ids.at("Speed"));
        // Level gets no direct link on either side; the test that creates a link from N1 to Level
        // later relies on that.
        content.nodeRxSignals = { rx };
        VNodeSig tx;
        tx.first = testing::Key(ids.at("N1"));
        tx.second = testing::Key(ids.at("Speed"));
        content.nodeTxSignals = { tx };
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The document takes the database over by move, so the local pointer is empty from here on
        // and the lookups below go through db().
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        // Both pointers are borrowed from the database: the fixture does not release them, and
        // they may be used only while the document is open.
        rxLink = db().FindNodeRxSig(Node("GW"), Signal("Speed"));
        txLink = db().FindNodeTxSig(Node("N1"), Signal("Speed"));
        ASSERT_NE(rxLink, nullptr);
        ASSERT_NE(txLink, nullptr);
    }
    void TearDown() override
    {
        // A test may leave another format behind, as the first one does with 2. Without this the
        // tests that follow would read their numbers in that format.
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // The result is dereferenced unchecked, so the name must be one that the DBC text defines; the
    // same goes for Signal.
    VNodeAd& Node(const std::string& name) { return *db().FindNode(name); }
    VSignalAd& Signal(const std::string& name) { return *db().FindSignal(name); }
    // A missing signal is reported as a test failure, but the function must still return a
    // reference. It hands out the first relation, so the test goes on with the wrong object and
    // later messages may only be follow-ups.
    VMessageSignalAd& MessageSignal(const std::string& signal)
    {
        for (VMessageSignalAd* relation : db().GetMessageSignalList())
            if (relation->GetSignalAd().GetName() == signal)
                return *relation;
        ADD_FAILURE() << "no message signal " << signal;
        return *db().GetMessageSignalList().front();
    }
    // The signal name is enough to find a reception here, because the DBC text gives each signal a
    // single receiver.
    VNodeRxSignalAd& Reception(const std::string& signal)
    {
        for (VNodeRxSignalAd* relation : db().GetNodeRxSignalList())
            if (relation->GetMessageSignalAd().GetSignalAd().GetName() == signal)
                return *relation;
        ADD_FAILURE() << "no reception of " << signal;
        return *db().GetNodeRxSignalList().front();
    }
    // Expected column counts are built from this instead of fixed numbers, so they stay right when
    // a test adds a definition of some type.
    std::size_t Defs(int type) { return db().CollectAttrDefsOfObjectType(type).size(); }
    /// The first column of the block of the type, given the list's block order.
    unsigned BlockStart(const VSgbViewDataRoot& row, const std::vector<int>& order, int type)
    {
        // Attribute columns come after the property and plug-in columns, and each block is as wide
        // as its type has definitions. In the node list with no definitions of types 33 and 34,
        // block 7 starts at 16 + 0 + 0 + 0 = 16.
        unsigned column = static_cast<unsigned>(row.GetPropertyColumnCount() + row.GetPlugInColumnCount());
        for (int t : order) {
            // An empty block yields the column where the next one begins. Asking for block 33
            // without definitions gives 16, which is then the Gain column, so the caller has to
            // know that the type has definitions.
            if (t == type)
                return column;
            column += static_cast<unsigned>(Defs(t));
        }
        ADD_FAILURE() << "no block " << type;
        return column;
    }

    VNodeRxSigAd* rxLink = nullptr;
    VNodeTxSigAd* txLink = nullptr;
    int mFormat = 0;
};

// The order matters, since BlockStart adds up the blocks before the wanted one. Lists with fewer
// blocks need their own order.
const std::vector<int> kNodeListBlocks = { 33, 34, 7, 9, 10 };

TEST_F(NodeSignalListGridTest, EveryRowKindOfTheNodeListLinesUpUnderItsHeaders)
{
    // These counts guard the column arithmetic below: with no definition of type 7 the Gain checks
    // would land in another block.
    ASSERT_EQ(Defs(7), 1u);
    ASSERT_EQ(Defs(10) + Defs(9), 2u);
    // The four row kinds that can stand in one node list: a sent message signal, a mapped
    // reception, and the direct received and sent links. They share one set of headers, taken here
    // from the sent row.
    std::unique_ptr<VSgbGridMessageSignalTxForNode> sent = CreateGridMessageSignalTxForNode(*document, MessageSignal("Speed"), Node("N1"));
    std::unique_ptr<VSgbGridNodeRxMessageSignalForNode> mapped = CreateGridNodeRxMessageSignalForNode(*document, Reception("Speed"));
    std::unique_ptr<VSgbGridNodeRxSigForNode> rx = CreateGridNodeRxSigForNode(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSigForNode> tx = CreateGridNodeTxSigForNode(*document, *txLink);
    VSgbColumnTitles titles;
    sent->GetColumnTitles(titles, 30);
    const VSgbTextList headers = TitleTexts(titles);
    ASSERT_EQ(headers.size(), 16 + Defs(33) + Defs(34) + Defs(7) + Defs(9) + Defs(10));
    EXPECT_EQ(VSgbTextList(headers.begin(), headers.begin() + 16), kNodeSignalHeaders);
    // The test has stored no widths, so these are what the list gives by itself.
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[15].width, -1);
    EXPECT_EQ(headers[BlockStart(*sent, kNodeListBlocks, 7)], "Gain");

    // The value table text is taken from the row's own signal, so for column 13 the test proves
    // that the rows agree with the signal, not what the text is.
    const VSgbTextList speed = { "Speed", "M1", "-", "0", "12", "Intel", "Unsigned", "0", "0.5", "0", "0", "2047",
        "km/h", sent->GetMemberSignal().GetValueTableText(), "vehicle speed", "100" };
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
        // True for rows built over a message signal. A direct link joins a node and a signal and
        // has no message to show.
        bool messageRow;
    } rows[] = { { "sent", sent.get(), true }, { "mapped", mapped.get(), true }, { "rx", rx.get(), false },
        { "tx", tx.get(), false } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.row->GetPlugInColumnCount(), 0);
        VSgbColumnTitles own;
        r.row->GetColumnTitles(own, 30);
        // Rows of different kinds are shown under the same headers, so a kind with a heading more
        // or less would push its cells under the wrong titles.
        EXPECT_EQ(TitleTexts(own), headers);
        VSgbTextList texts;
        r.row->GetItemTexts(texts, 30);
        ASSERT_EQ(texts.size(), headers.size());
        for (unsigned column = 0; column < 16; ++column) {
            SCOPED_TRACE(column);
            // Columns 1 to 3 and 15 depend on the message. Column 1 is "M1" in the sent row and
            // empty in the rx row, while column 4 is "12" in both.
            const bool messageColumn = column >= 1 && column <= 3 ? true : column == 15;
            EXPECT_EQ(texts[column], !r.messageRow && messageColumn ? std::string() : speed[column]);
            EXPECT_EQ(r.row->GetColumnText(column), texts[column]);
        }
        // The signal's attributes in every row kind.
        const unsigned signalBlock = BlockStart(*r.row, kNodeListBlocks, 10);
        EXPECT_EQ(r.row->GetColumnOwner(signalBlock), ColumnOwnerMember);
        // SigLevel is the second definition of the signal's block, hence the + 1; 7 is the value
        // set on Speed, not the default 5.
        EXPECT_EQ(r.row->GetColumnText(signalBlock + 1), "7");
    }
    // Block 7 belongs to the mapped reception only: its value there, "-" elsewhere.
    const unsigned gain = BlockStart(*mapped, kNodeListBlocks, 7);
    EXPECT_EQ(mapped->GetColumnText(gain), "3");
    EXPECT_EQ(mapped->GetColumnOwner(gain), ColumnOwnerSelf);
    EXPECT_TRUE(mapped->CanEditColumn(gain));
    // The casts give the list one element type, as the two row classes are distinct.
    for (VSgbViewDataRoot* other : { static_cast<VSgbViewDataRoot*>(sent.get()), static_cast<VSgbViewDataRoot*>(rx.get()) }) {
        EXPECT_EQ(other->GetColumnText(gain), "-");
        EXPECT_EQ(other->GetColumnOwner(gain), ColumnOwnerOther);
        EXPECT_FALSE(other->CanEditColumn(gain));
        // Writing an attribute of an object the row does not have throws instead of returning a
        // refusal, so callers must ask CanEditColumn first.
        EXPECT_THROW(other->SetColumnText(gain, "2", nullptr), VSgbAssertException);
    }
    // The argument is an attribute index, counted from the first attribute column and not from
    // column 0. The number of headers is therefore well past the last valid index, which is that
    // number minus 17.
    EXPECT_THROW(sent->GetAttributeValueText(static_cast<unsigned>(headers.size())), VSgbAssertException);
    // Owners of the own columns.
    const struct
    {
        unsigned column;
        int messageRow;
        // Column 15 answers 2 for both kinds, although the link rows leave its text empty. Columns
        // 1 and 3 are the ones where the kinds differ: the message signal owns them, and a link
        // answers 3.
        int linkRow;
    } owners[] = { { 0, 1, 1 }, { 1, 1, 3 }, { 3, 1, 3 }, { 4, 2, 2 }, { 14, 2, 2 }, { 15, 2, 2 } };
    for (const auto& o : owners) {
        SCOPED_TRACE(o.column);
        EXPECT_EQ(sent->GetColumnOwner(o.column), o.messageRow);
        EXPECT_EQ(mapped->GetColumnOwner(o.column), o.messageRow);
        EXPECT_EQ(rx->GetColumnOwner(o.column), o.linkRow);
        EXPECT_EQ(tx->GetColumnOwner(o.column), o.linkRow);
    }
    // The row is not rebuilt after the change, so the text must be formed when it is read: 100 = 6
    // * 16 + 4, shown as 0x64.
    SetNumberFormat(2);
    EXPECT_EQ(sent->GetColumnText(15), "0x64");
}

TEST_F(NodeSignalListGridTest, NodeListHeadersTakeTheWidthsStoredForTheNodeSet)
{
    std::unique_ptr<VSgbGridNodeRxSigForNode> rx = CreateGridNodeRxSigForNode(*document, *rxLink);
    VSgbColumnTitles before;
    rx->GetColumnTitles(before, 30);
    // Every column first gets 60, a width that neither later step uses, so a column left alone can
    // be told from one that was overwritten.
    std::vector<int> widths(before.size(), 60);
    NodeSignalListColumnManager(*document).Setup(static_cast<int>(before.size()), {}, widths);
    // Two widths for a longer list replace the first two and leave the rest, which is why column 2
    // still has 60 below.
    StoreNodeSignalListColumnWidths(*document, { 210, 220 });
    // The received-signal list's widths belong to another list.
    std::vector<int> others(16, 90);
    // Stored last on purpose of the check: if both lists shared their widths, the 90s would
    // replace 210, 220 and 60.
    ListColumnManager(VSgbColumnSet::NodeRxSignals, *document).Setup(16, {}, others);
    VSgbColumnTitles titles;
    rx->GetColumnTitles(titles, 30);
    ASSERT_EQ(titles.size(), before.size());
    EXPECT_EQ(titles[0].width, 210);
    EXPECT_EQ(titles[1].width, 220);
    EXPECT_EQ(titles[2].width, 60);
}

// Compares a message row with a link row column by column, then writes through one and reads
// through the other, which works because both stand for the same signal.
TEST_F(NodeSignalListGridTest, NodeListCellsAreTypedCheckedAndWrittenAsTheSignal)
{
    std::unique_ptr<VSgbGridMessageSignalTxForNode> sent = CreateGridMessageSignalTxForNode(*document, MessageSignal("Speed"), Node("N1"));
    std::unique_ptr<VSgbGridNodeRxSigForNode> rx = CreateGridNodeRxSigForNode(*document, *rxLink);
    const struct
    {
        unsigned column;
        bool messageEditable, linkEditable, choices;
        // CanEditColumn and CheckModifiable answer different questions. Columns 5, 6 and 13 check
        // as 0 but are not typed into, since they take a choice from a list. Column 3 belongs to
        // the message signal, so the link row refuses it with 205. Column 15 checks as 0 in the
        // link row and still cannot be edited.
        int messageCheck, linkCheck;
    } cells[] = { { 0, false, false, false, 205, 205 }, { 1, false, false, false, 205, 205 },
        { 2, false, false, false, 205, 205 }, { 3, true, false, false, 0, 205 }, { 4, true, true, false, 0, 0 },
        { 5, false, false, true, 0, 0 }, { 6, false, false, true, 0, 0 }, { 8, true, true, false, 0, 0 },
        { 13, false, false, true, 0, 0 }, { 14, true, true, false, 0, 0 }, { 15, false, false, false, 205, 0 } };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(sent->CanEditColumn(c.column), c.messageEditable);
        EXPECT_EQ(rx->CanEditColumn(c.column), c.linkEditable);
        VSgbTextList a, b;
        EXPECT_EQ(sent->GetColumnValueList(c.column, a, true), c.choices);
        EXPECT_EQ(rx->GetColumnValueList(c.column, b, true), c.choices);
        // For columns without choices both lists stay equal as well, so this holds for all the
        // cells, not just for 5, 6 and 13.
        EXPECT_EQ(a, b);
        EXPECT_EQ(sent->CheckModifiable(static_cast<int>(c.column)).Type(), c.messageCheck);
        EXPECT_EQ(rx->CheckModifiable(static_cast<int>(c.column)).Type(), c.linkCheck);
    }
    // The sent row only says it has choices when not asked to fill them.
    VSgbTextList unfilled, filled;
    EXPECT_TRUE(sent->GetColumnValueList(5, unfilled, false));
    EXPECT_TRUE(unfilled.empty());
    // The link row fills the list even when called with false, so a caller must not count on an
    // untouched list.
    EXPECT_TRUE(rx->GetColumnValueList(5, filled, false));
    EXPECT_EQ(filled, (VSgbTextList { "Intel", "Motorola" }));
    // "SignalLongName" is refused in message rows only.
    unsigned longName = BlockStart(*sent, kNodeListBlocks, 10);
    // GetAttribute counts from the first attribute column, so the 16 own columns are taken off;
    // the list has no plug-in columns to add. The loop ends because the DBC text defines
    // SignalLongName.
    while (!db().IsSignalLongNameAttribute(sent->GetAttribute(longName - 16)))
        ++longName;
    EXPECT_EQ(sent->CheckModifiable(static_cast<int>(longName)).Type(), 205);
    EXPECT_EQ(rx->CheckModifiable(static_cast<int>(longName)).Type(), 0);

    const std::size_t before = UndoSteps();
    // A result type below 120 is taken as a write that went through, here and in the other tests.
    ASSERT_LT(sent->SetColumnText(3, "20", nullptr).Type(), 120);
    ASSERT_LT(rx->SetColumnText(8, "2", nullptr).Type(), 120);
    // Written through the link row because the message row refuses this attribute with 205; the
    // message row shows the new value all the same.
    ASSERT_LT(rx->SetColumnText(longName, "long speed", nullptr).Type(), 120);
    // Each write is one undo step of its own, so the three Undo calls below take back exactly
    // these writes.
    EXPECT_EQ(UndoSteps(), before + 3);
    EXPECT_EQ(sent->GetColumnText(3), "20");
    EXPECT_EQ(sent->GetColumnText(8), "2");
    EXPECT_EQ(sent->GetColumnText(longName), "long speed");
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(sent->GetColumnText(3), "0");
    EXPECT_EQ(Signal("Speed").GetFactor(), 0.5);
    // Column 15 throws here although its check answered 0 above: for a link row the check alone
    // does not tell whether a column can be written.
    for (unsigned column : { 0u, 1u, 2u, 15u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(rx->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
    EXPECT_THROW(rx->SetColumnText(3, "X", nullptr), VSgbAssertException);
}

// Each signal column of a reception row writes its own property of the signal, read back in its
// own column and from the signal.
TEST_F(NodeSignalListGridTest, EachSignalColumnOfAReceptionRowWritesItsOwnProperty)
{
    std::unique_ptr<VSgbGridNodeRxSigForNode> rx = CreateGridNodeRxSigForNode(*document, *rxLink);
    const struct
    {
        unsigned column;
        // The initial value in column 7 comes after factor and offset, so it is entered under the
        // new scale, where 3 = 1 * 2 + 1. Ten signed bits hold -512 to 511, which this scale turns
        // into -1023 to 1023, so 3, -5 and 100 all fit.
        const char* text;
    } cells[] = { { 4, "10" }, { 5, "Motorola" }, { 6, "Signed" }, { 8, "2" }, { 9, "1" }, { 7, "3" },
        { 10, "-5" }, { 11, "100" }, { 12, "mph" }, { 14, "fast" } };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_LT(rx->SetColumnText(c.column, c.text, nullptr).Type(), 120);
        EXPECT_EQ(rx->GetColumnText(c.column), c.text);
    }
    // A second pass after all writes finds a column that a later one changed, which the check
    // right after each write cannot see.
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(rx->GetColumnText(c.column), c.text) << "kept after the other writes";
    }
    // Reading the signal itself proves that the texts reached the database and were not just kept
    // by the row.
    const VSignalAd& speed = Signal("Speed");
    EXPECT_EQ(speed.GetBitsize(), 10);
    EXPECT_EQ(speed.GetFactor(), 2.0);
    EXPECT_EQ(speed.GetOffset(), 1.0);
    EXPECT_EQ(speed.GetMinimum(), -5.0);
    EXPECT_EQ(speed.GetMaximum(), 100.0);
    EXPECT_EQ(speed.GetUnit(), "mph");
    EXPECT_EQ(speed.GetInitialValue(), 3.0);
    EXPECT_EQ(speed.GetComment(), "fast");
}

TEST_F(NodeSignalListGridTest, ReadOnlyNodeListRowsAnswer204And205)
{
    // A second document over its own file, apart from the fixture's writable one. It is declared
    // before the rows built over it and so is destroyed after them.
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kNodeListBody, "locked.dbc"), true));
    VSgbDatabase& locked = readOnly->GetDatabase();
    VMessageSignalAd* speed = nullptr;
    for (VMessageSignalAd* relation : locked.GetMessageSignalList())
        if (relation->GetSignalAd().GetName() == "Speed")
            speed = relation;
    ASSERT_NE(speed, nullptr);
    std::unique_ptr<VSgbGridMessageSignalTxForNode> sent = CreateGridMessageSignalTxForNode(*readOnly, *speed, *locked.FindNode("N1"));
    std::unique_ptr<VSgbGridNodeRxMessageSignalForNode> mapped = CreateGridNodeRxMessageSignalForNode(*readOnly, *locked.GetNodeRxSignalList().front());
    const struct
    {
        int column;
        // In the writable document columns 3 and 4 of the sent row both check as 0. Here the start
        // bit, which belongs to the message signal, gives 204, while the signal's columns give
        // 205. Column 16 is the Gain column and gives 204 in both rows, even though the sent row
        // has no reception.
        int code;
    } cases[] = { { 0, 205 }, { 3, 204 }, { 4, 205 }, { 13, 205 }, { 14, 205 }, { 15, 205 }, { 16, 204 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(sent->CheckModifiable(c.column).Type(), c.code);
        EXPECT_EQ(mapped->CheckModifiable(c.column).Type(), c.code);
    }
}

TEST_F(NodeSignalListGridTest, ReceivedAndSentSignalListsShowTheirPlugInsAndBlocks)
{
    std::unique_ptr<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals> received
        = CreateGridNodeRxMessageSignalForNodeRxMessageSignals(*document, Reception("Speed"));
    std::unique_ptr<VSgbGridMessageSignalTxForNodeTxSignals> sentSpeed
        = CreateGridMessageSignalTxForNodeTxSignals(*document, MessageSignal("Speed"), Node("N1"));
    std::unique_ptr<VSgbGridMessageSignalTxForNodeTxSignals> sentLevel
        = CreateGridMessageSignalTxForNodeTxSignals(*document, MessageSignal("Level"), Node("N1"));
    VSgbColumnTitles titles;
    received->GetColumnTitles(titles, 30);
    const VSgbTextList headers = TitleTexts(titles);
    // The list of received signals has no block 34. The list of sent signals further down has
    // neither 33 nor 7, so each list needs its own sum.
    ASSERT_EQ(headers.size(), 16 + Defs(33) + Defs(7) + Defs(9) + Defs(10));
    EXPECT_EQ(received->GetPlugInColumnCount(), 0);
    VSgbTextList texts;
    received->GetItemTexts(texts, 30);
    ASSERT_EQ(texts.size(), headers.size());
    // While type 34 has no definitions, the node list's order would give the same column; this
    // order stays right when it has some.
    const std::vector<int> rxBlocks = { 33, 7, 9, 10 };
    const unsigned gain = BlockStart(*received, rxBlocks, 7);
    EXPECT_EQ(headers[gain], "Gain");
    EXPECT_EQ(texts[gain], "3");
    EXPECT_EQ(received->GetColumnOwner(gain), ColumnOwnerSelf);
    // The relation value keyed by node and message signal: written, read back, undone.
    const std::size_t before = UndoSteps();
    // 6 differs from both the stored 3 and the default 1, so reading it back can only mean that
    // the write arrived.
    ASSERT_LT(received->SetColumnText(gain, "6", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(received->GetColumnText(gain), "6");
    // A row of another list, created after the write, shows the same value because it belongs to
    // the relation of node and message signal and not to the row.
    std::unique_ptr<VSgbGridNodeRxMessageSignalForNode> nodeRow = CreateGridNodeRxMessageSignalForNode(*document, Reception("Speed"));
    EXPECT_EQ(nodeRow->GetColumnText(BlockStart(*nodeRow, kNodeListBlocks, 7)), "6");
    Undo();
    EXPECT_EQ(received->GetColumnText(gain), "3");

    VSgbColumnTitles sentTitles;
    sentSpeed->GetColumnTitles(sentTitles, 30);
    EXPECT_EQ(sentTitles.size(), 16 + Defs(34) + Defs(9) + Defs(10));
    // The start bit in column 3 is the message signal's own, the length in column 4 comes from the
    // signal behind it. Both signals of M1 must answer alike.
    for (VSgbViewDataRoot* row : { static_cast<VSgbViewDataRoot*>(sentSpeed.get()), static_cast<VSgbViewDataRoot*>(sentLevel.get()) }) {
        VSgbTextList rowTexts;
        row->GetItemTexts(rowTexts, 30);
        EXPECT_EQ(rowTexts.size(), sentTitles.size());
        EXPECT_EQ(row->GetColumnOwner(3), ColumnOwnerSelf);
        EXPECT_EQ(row->GetColumnOwner(4), ColumnOwnerMember);
    }
    EXPECT_EQ(sentLevel->GetColumnText(0), "Level");
    EXPECT_EQ(sentLevel->GetColumnText(3), "16");
}

// The node's list has no plug-in columns: those of the mappings and receptions stay out of its rows.
TEST_F(NodeSignalListGridTest, PlugInColumnsOfTheMappingsStayOutOfTheNodeList)
{
    // The columns are added before the rows are created, and to both types whose blocks a message
    // row of the node list may show.
    for (const int type : { 7, 9 }) {
        VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(type);
        ASSERT_NE(manager, nullptr) << type;
        manager->AddPlugInColumn("Plug", false);
    }
    std::unique_ptr<VSgbGridMessageSignalTxForNode> sent = CreateGridMessageSignalTxForNode(*document, MessageSignal("Speed"), Node("N1"));
    std::unique_ptr<VSgbGridNodeRxMessageSignalForNode> mapped = CreateGridNodeRxMessageSignalForNode(*document, Reception("Speed"));
    VSgbColumnTitles titles;
    sent->GetColumnTitles(titles, 30);
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
    } rows[] = { { "sent", sent.get() }, { "mapped", mapped.get() } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.row->GetPlugInColumnCount(), 0);
        VSgbTextList texts;
        r.row->GetItemTexts(texts, 30);
        // Titles and texts must leave the plug-ins out together; if just one did, every attribute
        // text would stand under a wrong heading.
        EXPECT_EQ(texts.size(), titles.size());
    }
}

TEST_F(NodeSignalListGridTest, DirectLinkListsShowTheNodeAndWriteTheSignal)
{
    std::unique_ptr<VSgbGridNodeRxSigForNodeRxSigs> rx = CreateGridNodeRxSigForNodeRxSigs(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSigForNodeTxSigs> tx = CreateGridNodeTxSigForNodeTxSigs(*document, *txLink);
    // Of the 16 node list columns, the four that need a message are gone and the node is added: 16
    // - 4 + 1 = 13. The signal's columns therefore sit two lower than in the node list, with the
    // length at 2 instead of 4 and the comment at 12 instead of 14.
    const VSgbTextList linkHeaders = { "Name", "Node", "Length [Bit]", "Byte Order", "Value Type", "Initial Value",
        "Factor", "Offset", "Minimum", "Maximum", "Unit", "Value Table", "Comment" };
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
        const char* node;
        int plugIns;
    } rows[] = { { "rx", rx.get(), "GW", 0 }, { "tx", tx.get(), "N1", 0 } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.row->GetPropertyColumnCount(), 13);
        EXPECT_EQ(r.row->GetPlugInColumnCount(), r.plugIns);
        VSgbColumnTitles titles;
        r.row->GetColumnTitles(titles, 30);
        const VSgbTextList headers = TitleTexts(titles);
        // The attribute blocks are those of the link's own type, read from the row's data,
        // followed by the signal's.
        ASSERT_EQ(headers.size(), 13 + static_cast<std::size_t>(r.plugIns) + Defs(r.row->GetData().GetObjectType()) + Defs(10));
        EXPECT_EQ(VSgbTextList(headers.begin(), headers.begin() + 13), linkHeaders);
        VSgbTextList texts;
        r.row->GetItemTexts(texts, 30);
        ASSERT_EQ(texts.size(), headers.size());
        // The value table text comes from the received row, so for the sent row this compares the
        // two kinds, and for the received row it only fills the place.
        const VSgbTextList expected = { "Speed", r.node, "12", "Intel", "Unsigned", "0", "0.5", "0", "0", "2047",
            "km/h", rx->GetColumnText(11), "vehicle speed" };
        EXPECT_EQ(VSgbTextList(texts.begin(), texts.begin() + 13), expected);
        const struct
        {
            unsigned column;
            bool editable, choices;
            int check, owner;
        } cells[] = { { 0, false, false, 205, 1 }, { 1, false, false, 205, 1 }, { 2, true, false, 0, 2 },
            { 3, false, true, 0, 2 }, { 4, false, true, 0, 2 }, { 10, true, false, 0, 2 }, { 11, false, true, 0, 2 },
            { 12, true, false, 0, 2 } };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.column);
            EXPECT_EQ(r.row->CanEditColumn(c.column), c.editable);
            VSgbTextList list;
            EXPECT_EQ(r.row->GetColumnValueList(c.column, list, false), c.choices);
            // The list is filled although false is passed, unlike the sent message row of the node
            // list, which leaves it empty.
            EXPECT_EQ(list.empty(), !c.choices);
            EXPECT_EQ(r.row->CheckModifiable(static_cast<int>(c.column)).Type(), c.check);
            EXPECT_EQ(r.row->GetColumnOwner(c.column), c.owner);
        }
        // The first attribute column belongs to the signal (no definitions of the link's type).
        const unsigned first = 13 + static_cast<unsigned>(r.plugIns);
        EXPECT_EQ(r.row->GetColumnOwner(first), ColumnOwnerMember);
        EXPECT_THROW(r.row->SetColumnText(0, "X", nullptr), VSgbAssertException);
        EXPECT_THROW(r.row->SetColumnText(1, "X", nullptr), VSgbAssertException);
    }
    // "SignalLongName" answers 205 in these lists.
    unsigned longName = 13;
    // Here the own columns number 13, so that is what turns a column into an attribute index.
    while (!db().IsSignalLongNameAttribute(rx->GetAttribute(longName - 13)))
        ++longName;
    EXPECT_EQ(rx->CheckModifiable(static_cast<int>(longName)).Type(), 205);
    const std::size_t before = UndoSteps();
    // Each row writes one property and the other row reads it, as both links end at the signal
    // Speed.
    ASSERT_LT(tx->SetColumnText(10, "mph", nullptr).Type(), 120);
    ASSERT_LT(rx->SetColumnText(3, "Motorola", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(rx->GetColumnText(10), "mph");
    EXPECT_EQ(tx->GetColumnText(3), "Motorola");
    Undo();
    Undo();
    EXPECT_EQ(Signal("Speed").GetUnit(), "km/h");
    EXPECT_EQ(tx->GetColumnText(3), "Intel");
}

// A direct link's own columns end with the comment: a column past them is a programming error, read
// or edited.
TEST_F(NodeSignalListGridTest, DirectLinkPropertiesEndWithTheComment)
{
    std::unique_ptr<VSgbGridNodeRxSigForNodeRxSigs> rx = CreateGridNodeRxSigForNodeRxSigs(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSigForNodeTxSigs> tx = CreateGridNodeTxSigForNodeTxSigs(*document, *txLink);
    // The two rows have different classes, so their calls are wrapped in functions of one type.
    // The lambdas hold rx and tx by reference and must not outlive them.
    const struct
    {
        const char* name;
        std::function<std::string(unsigned)> text;
        std::function<bool(unsigned)> editable;
        const char* node;
    } rows[] = {
        { "rx", [&](unsigned c) { return rx->GetPropertyText(c); }, [&](unsigned c) { return rx->CanEditProperty(c); }, "GW" },
        { "tx", [&](unsigned c) { return tx->GetPropertyText(c); }, [&](unsigned c) { return tx->CanEditProperty(c); }, "N1" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const struct
        {
            unsigned column;
            const char* text; ///< nullptr: the read asserts
            bool editable;
        } cells[] = { { 0, "Speed", false }, { 1, r.node, false }, { 2, "12", true }, { 10, "km/h", true },
            { 12, "vehicle speed", true }, { 13, nullptr, false }, { 14, nullptr, false } };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.column);
            if (c.text)
                EXPECT_EQ(r.text(c.column), c.text);
            else
                EXPECT_THROW(r.text(c.column), VSgbAssertException);
            // Past the last property the question whether it can be edited is answered with false;
            // reading the text is what throws.
            EXPECT_EQ(r.editable(c.column), c.editable);
        }
    }
}

// A packet signal's direct link rows are typed into in the signal's name and comment only.
TEST_F(NodeSignalListGridTest, APacketSignalsDirectLinkRowsTakeOnlyNameAndComment)
{
    // The link hands out its second end as a general object; for these links it is a signal, which
    // the cast relies on.
    VSignalAd& speed = static_cast<VSignalAd&>(*rxLink->GetSecondAd());
    VSignal row = speed.GetRow();
    // Value type 8 is what makes IsPacketSignal answer true. The row is copied, changed and set as
    // a whole, directly on the signal and not through a grid.
    row.valuetype.Set(8, DBSTATUS_S_OK);
    speed.SetRow(row);
    ASSERT_TRUE(speed.IsPacketSignal());
    std::unique_ptr<VSgbGridNodeRxSigForNodeRxSigs> rx = CreateGridNodeRxSigForNodeRxSigs(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSigForNodeTxSigs> tx = CreateGridNodeTxSigForNodeTxSigs(*document, *txLink);
    for (unsigned column = 0; column < 15; ++column) {
        SCOPED_TRACE(column);
        // For an ordinary signal column 0 of these lists is not typed into, so the name opens up
        // just for packet signals. Columns 13 and 14 lie past the last property and must answer
        // false.
        const bool typed = column == 0 || column == 12;
        EXPECT_EQ(rx->CanEditProperty(column), typed);
        // The expectation holds for the sent row only if its link ends at the very signal object
        // that was changed above.
        if (txLink->GetSecondAd() == &speed)
            EXPECT_EQ(tx->CanEditProperty(column), typed);
    }
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// No attribute value is set here, so SigScale and Gain both read as their default 1 until a test
// writes them. Carrier starts at bit 12 and Part at bit 0, which shows whose start bit a virtual
// row displays.
constexpr char kVirtualReceptionBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Part : 0|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ SG_ "SigScale" INT 0 9;
BA_DEF_REL_ BU_SG_REL_ "Gain" INT 0 10;
BA_DEF_DEF_ "SigScale" 1;
BA_DEF_DEF_ "Gain" 1;
)";

// Turns Carrier into a packet signal and drops Part and Carrier together, which leaves one virtual
// message signal in M2. The tests then look at its reception by N2.
class VirtualReceptionGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kVirtualReceptionBody, "virtualreceptions.dbc");
        VSignalAd& carrier = *db().FindSignal("Carrier");
        VSignal row = carrier.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        carrier.SetRow(row);
        VSgbViewSignal packet(carrier, *document, 30);
        VSgbViewSignal part(*db().FindSignal("Part"), *document, 30);
        // The answer has to be ready before the drop, which takes it as the user's reply.
        ui.answer(platform::ui::IDYES);
        ASSERT_LT(part.Drop(static_cast<VSgbViewDataRoot&>(packet), nullptr).Type(), 120);
        std::vector<VVirtMessageSignalAd*> virtuals;
        db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M2"), virtuals);
        ASSERT_EQ(virtuals.size(), 1u);
        // Created by the test and not taken from the database, so the fixture holds its own
        // reference from AddRef until Release in TearDown.
        received = new VVirtNodeRxSignalAd(*virtuals.front(), *db().FindNode("N2"));
        received->AddRef();
    }
    void TearDown() override
    {
        // The pointer is still null when an assertion ended SetUp early. The release comes before
        // the base class tears down, because the object refers to objects of the database.
        if (received)
            received->Release();
        ViewFixture::TearDown();
    }

    VVirtNodeRxSignalAd* received = nullptr;
};

TEST_F(VirtualReceptionGridTest, AVirtualReceptionIsReadOnlyButWritesItsReceptionAttributes)
{
    std::unique_ptr<VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals> grid
        = CreateGridVirtNodeRxMessageSignalForNodeRxMessageSignals(*document, *received);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 16);
    const struct
    {
        unsigned column;
        const char* text;
        // The row mixes its sources: the start bit 12 is where Carrier lies in M2, not Part's own
        // 0, while the length 4 is Part's. The message ID stays empty although M2 has one.
        int owner;
    } cells[] = { { 0, "Part", 1 }, { 1, "M2", 1 }, { 2, "Carrier", 1 }, { 3, "12", 1 }, { 4, "4", 2 }, { 15, "", 2 } };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid->GetColumnText(c.column), c.text);
        EXPECT_EQ(grid->GetColumnOwner(c.column), c.owner);
    }
    for (unsigned column = 0; column < 16; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(grid->CanEditColumn(column));
        VSgbTextList list;
        EXPECT_FALSE(grid->GetColumnValueList(column, list, true));
        // Column 15 checks as 0 but is neither editable nor writable, so this row kind too needs
        // CanEditColumn besides the check.
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(column)).Type(), column < 15 ? 205 : 0);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
    VSgbColumnTitles titles;
    // This row kind does not supply headers, so the number of its columns is checked through the
    // texts below.
    EXPECT_THROW(grid->GetColumnTitles(titles, 30), VSgbAssertException);

    // Blocks 33 (no definitions), 7 (Gain), 9 (none), 10 (SigScale).
    const unsigned gain = static_cast<unsigned>(grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount());
    const unsigned scale = gain + 1;
    VSgbTextList texts;
    grid->GetItemTexts(texts, 30);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(scale) + 1);
    EXPECT_EQ(grid->GetColumnOwner(gain), ColumnOwnerSelf);
    EXPECT_EQ(grid->GetColumnOwner(scale), ColumnOwnerMember);
    EXPECT_EQ(grid->GetColumnText(scale), "1");
    EXPECT_FALSE(grid->CanEditColumn(scale));
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(scale)).Type(), 205);
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(gain)).Type(), 0);
    // The value belongs to the reception itself, so it can be written even though all 16
    // properties and the signal's attribute are refused.
    EXPECT_TRUE(grid->CanEditColumn(gain));
    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(gain, "4", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(grid->GetColumnText(gain), "4");
    // The value is the database's: a row refilled over a new virtual reception shows it, until undone.
    const auto refilled = [this, gain]() {
        std::vector<VVirtMessageSignalAd*> virtuals;
        db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M2"), virtuals);
        auto* again = new VVirtNodeRxSignalAd(*virtuals.front(), *db().FindNode("N2"));
        again->AddRef();
        const std::string text = CreateGridVirtNodeRxMessageSignalForNodeRxMessageSignals(*document, *again)->GetColumnText(gain);
        again->Release();
        return text;
    };
    EXPECT_EQ(refilled(), "4");
    Undo();
    // Back to the default of 1, since the DBC text stores no Gain for this reception.
    EXPECT_EQ(refilled(), "1");
}

// With a definition of the node/received-signal type, its column comes first of the attributes and
// is refused like the signal's; the reception's own value after it stays open.
TEST_F(VirtualReceptionGridTest, TheNodeReceptionValuesAreRefusedFromTheFirstAttributeColumn)
{
    // The definition is put together by hand and added straight to the database's list, before the
    // grid is created. It fills the otherwise empty block 33 and moves Gain from the first
    // attribute column to the second.
    VAttrDef definition;
    definition.dbId = testing::Key(9033);
    definition.name.Set("RxDelay", DBSTATUS_S_OK);
    definition.objectType = { 33, DBSTATUS_S_OK };
    definition.valueType = { 0, DBSTATUS_S_OK };
    db().GetAttrDefList().AddDataAd(*new VAttrDefAd(definition, nullptr, db()));
    ASSERT_EQ(db().CollectAttrDefsOfObjectType(33).size(), 1u);
    std::unique_ptr<VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals> grid
        = CreateGridVirtNodeRxMessageSignalForNodeRxMessageSignals(*document, *received);
    // Blocks 33 (RxDelay), 7 (Gain), 9 (none), 10 (SigScale).
    const unsigned first = static_cast<unsigned>(grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount());
    const struct
    {
        const char* name;
        unsigned column;
        int check;
        int owner;
    } columns[] = { { "RxDelay", first, 205, ColumnOwnerMember }, { "Gain", first + 1, 0, ColumnOwnerSelf },
        { "SigScale", first + 2, 205, ColumnOwnerMember } };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(c.column)).Type(), c.check);
        EXPECT_EQ(grid->GetColumnOwner(c.column), c.owner);
    }
    // Attribute index 0 is RxDelay and 1 is Gain, matching the columns first and first + 1.
    ASSERT_NE(grid->GetAttribute(1), nullptr);
    EXPECT_EQ(grid->GetAttribute(1)->GetAttrDefAd()->GetName(), "Gain");
}

} // namespace
} // namespace editor

namespace editor {
namespace {

TEST_F(NodeSignalListGridTest, ASentRowShowsTheTxLinkBlockOnceTheLinkExists)
{
    VAttrDefAd* definition = nullptr;
    // The rest of the test needs a definition of this type, so it is skipped, not failed, when
    // none can be made.
    if (db().CreateDataAdImp(definition, 34).Type() >= 120 || !definition)
        GTEST_SKIP() << "no definitions of the node/Tx-signal type can be made here";
    ASSERT_EQ(Defs(34), 1u);
    // Level has no link from N1, Speed has one.
    std::unique_ptr<VSgbGridMessageSignalTxForNode> level = CreateGridMessageSignalTxForNode(*document, MessageSignal("Level"), Node("N1"));
    std::unique_ptr<VSgbGridMessageSignalTxForNode> speed = CreateGridMessageSignalTxForNode(*document, MessageSignal("Speed"), Node("N1"));
    const unsigned block = BlockStart(*level, kNodeListBlocks, 34);
    EXPECT_EQ(level->GetColumnText(block), "-");
    EXPECT_EQ(level->GetColumnOwner(block), ColumnOwnerOther);
    EXPECT_FALSE(level->CanEditColumn(block));
    EXPECT_THROW(level->SetColumnText(block, "1", nullptr), VSgbAssertException);
    // Speed has its link from the fixture, so the same column shows an attribute value and belongs
    // to the row.
    EXPECT_NE(speed->GetColumnText(block), "-");
    EXPECT_EQ(speed->GetColumnOwner(block), ColumnOwnerSelf);
    // A link made while the list is open reaches the row when the list is refilled.
    VNodeTxSigAd* made = nullptr;
    ASSERT_LT(db().CreateDataAdImp(Node("N1"), Signal("Level"), made).Type(), 120);
    ASSERT_NE(made, nullptr);
    // The open row still shows "-": it does not pick up a link made after it was created, so the
    // list has to create its rows anew.
    EXPECT_EQ(level->GetColumnText(block), "-");
    level = CreateGridMessageSignalTxForNode(*document, MessageSignal("Level"), Node("N1"));
    // No value has been written for either link, so both rows must show the same text.
    EXPECT_EQ(level->GetColumnText(block), speed->GetColumnText(block));
    EXPECT_EQ(level->GetColumnOwner(block), ColumnOwnerSelf);
    EXPECT_TRUE(level->CanEditColumn(block));
    // The sent-signal list's row answers 1 in its block 34 with or without the link.
    std::unique_ptr<VSgbGridMessageSignalTxForNodeTxSignals> listed
        = CreateGridMessageSignalTxForNodeTxSignals(*document, MessageSignal("Level"), Node("N2"));
    const unsigned first = static_cast<unsigned>(listed->GetPropertyColumnCount() + listed->GetPlugInColumnCount());
    EXPECT_EQ(listed->GetColumnText(first), "-");
    EXPECT_EQ(listed->GetColumnOwner(first), ColumnOwnerSelf);
}

TEST_F(NodeSignalListGridTest, ALinkListsOwnBlockIsTheLinksAndWritesItsValue)
{
    VAttrDefAd* definition = nullptr;
    ASSERT_LT(db().CreateDataAdImp(definition, 33).Type(), 120);
    ASSERT_EQ(Defs(33), 1u);
    std::unique_ptr<VSgbGridNodeRxSigForNodeRxSigs> rx = CreateGridNodeRxSigForNodeRxSigs(*document, *rxLink);
    std::unique_ptr<VSgbGridNodeTxSigForNodeTxSigs> tx = CreateGridNodeTxSigForNodeTxSigs(*document, *txLink);
    const unsigned first = static_cast<unsigned>(rx->GetPropertyColumnCount() + rx->GetPlugInColumnCount());
    EXPECT_EQ(rx->GetColumnOwner(first), ColumnOwnerSelf);
    // With one definition of type 33 the link's block is one column wide, so the signal's block
    // starts right after it.
    EXPECT_EQ(rx->GetColumnOwner(first + 1), ColumnOwnerMember);
    ASSERT_NE(rx->GetAttribute(0), nullptr);
    // The qualified call goes past any override to the base version for the link's own view.
    // Getting the same object shows that the grid's first attribute is the link's and not the
    // signal's.
    EXPECT_EQ(rx->GetAttribute(0), VSgbViewNodeRxSig(*rxLink, *document, 30).VSgbViewDataRoot::GetAttribute(0));
    // The Tx list has no block 33: its first attribute column is the signal's.
    EXPECT_EQ(tx->GetColumnOwner(first), ColumnOwnerMember);
    // The same signal attribute, one column further to the right in the received list because of
    // the link's block.
    EXPECT_EQ(tx->GetColumnText(first), rx->GetColumnText(first + 1));
    const std::size_t before = UndoSteps();
    const VValidationResultSet written = rx->SetColumnText(first, "5", nullptr);
    ASSERT_LT(written.Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(rx->GetColumnText(first), "5");
    // Block 33 is the first in the node list too, so its column there is 16, right after the own
    // columns. A new row of that list sees the value written through this one.
    EXPECT_EQ(CreateGridNodeRxSigForNode(*document, *rxLink)->GetColumnText(16), "5");
    Undo();
    EXPECT_NE(rx->GetColumnText(first), "5");
}

// Opens the DBC text without the extra direct links, so that the writes can be followed into a
// saved file.
class NodeSignalListSaveTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kNodeListBody, "nodelistsave.dbc");
    }
};

TEST_F(NodeSignalListSaveTest, AReceivedRowsWritesAreSavedReadBackAndUndone)
{
    VNodeRxSignalAd* reception = nullptr;
    for (VNodeRxSignalAd* relation : db().GetNodeRxSignalList())
        if (relation->GetMessageSignalAd().GetSignalAd().GetName() == "Speed")
            reception = relation;
    ASSERT_NE(reception, nullptr);
    std::unique_ptr<VSgbGridNodeRxMessageSignalForNodeRxMessageSignals> row
        = CreateGridNodeRxMessageSignalForNodeRxMessageSignals(*document, *reception);
    // Type 33 has no definitions here, so the first attribute column is Gain.
    const unsigned gain = static_cast<unsigned>(row->GetPropertyColumnCount() + row->GetPlugInColumnCount());
    const std::size_t before = UndoSteps();
    ASSERT_LT(row->SetColumnText(gain, "6", nullptr).Type(), 120);
    // Moving the 12 bits of Speed to start at 4 takes up bits 4 to 15, just below Level, which
    // starts at bit 16.
    ASSERT_LT(row->SetColumnText(3, "4", nullptr).Type(), 120);
    ASSERT_LT(row->SetColumnText(12, "mph", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 3);
    // Saved before the undo, so the file must hold the new values. The row goes on working with
    // the fixture's document.
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BA_REL_ \"Gain\" BU_SG_REL_ GW SG_ 100 Speed 6;"), std::string::npos) << saved;
    // Start bit and unit end up in one signal line, while Gain has its own relation line naming
    // the node, the message ID and the signal. The whole file is printed on failure.
    EXPECT_NE(saved.find("SG_ Speed : 4|12@1+ (0.5,0) [0|2047] \"mph\""), std::string::npos) << saved;
    // Saving must not clear the undo history: the three steps are still there and lead back to the
    // values read from the DBC text.
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(row->GetColumnText(gain), "3");
    EXPECT_EQ(row->GetColumnText(3), "0");
    EXPECT_EQ(row->GetColumnText(12), "km/h");
}

} // namespace
} // namespace editor
