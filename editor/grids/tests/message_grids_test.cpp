// The message, message-signal and transmitted-message grids, and the context grids of the signal
// lists of a message and of a network: texts, typing, choices, checks, owners and writes.
#include "editor/data/attribute_ad.h"
#include "editor/grids/grid_factory.h"
#include "editor/grids/internal/grid_choices.h"
#include "editor/grids/message_grids.h"
#include "editor/grids/message_signal_subst_grid.h"
#include "editor/grids/signal_list_context_grids.h"

#include "editor/shell/assertion.h"
#include "editor/userinfo/column_manager.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace editor {
namespace {

// M1 has two senders, N1 and N3, through BO_TX_BU_, which the transmitter cells depend on. Its id
// 419 is 0x1A3 in hexadecimal. Speed fills bits 0 to 7 and Gear bits 8 to 11, so lengthening Speed
// or moving it up by less than 12 runs into Gear. SignalLongName has a value for Speed alone,
// while SigScale rests on its default of 1.
constexpr char kMessageGridBody[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Gears 1 "first" 0 "idle" ;
BO_ 419 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Gear : 8|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N2
 SG_ Temp : 0|8@1- (0.5,-40) [-40|87] "C" N1
BO_TX_BU_ 419 : N1,N3;
BA_DEF_ SG_ "SignalLongName" STRING ;
BA_DEF_ SG_ "SigScale" INT 0 9;
BA_DEF_DEF_ "SignalLongName" "";
BA_DEF_DEF_ "SigScale" 1;
BA_ "SignalLongName" SG_ 419 Speed "Vehicle speed";
)";

struct MessageCell
{
    unsigned column;
    std::string text;
    bool editable;
    bool choices;
};

// Checks text, typing and choices of the listed columns only, so a caller may leave out a column
// whose answer depends on the database. Failures do not stop the loop, and the trace gives the
// column number of each.
void ExpectMessageCells(VSgbViewDataRoot& grid, const std::vector<MessageCell>& cells)
{
    for (const MessageCell& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid.GetColumnText(c.column), c.text);
        EXPECT_EQ(grid.CanEditColumn(c.column), c.editable);
        VSgbTextList list;
        EXPECT_EQ(grid.GetColumnValueList(c.column, list, true), c.choices);
    }
}

/// Collects the debugger trace for the scope.
class TraceCapture
{
public:
    // Setting a sink returns the one that was active, which is kept for the destructor. The sink
    // writes to lines through this, so lines has to exist first: it is declared before mSaved, and
    // members are constructed in that order.
    TraceCapture()
        : mSaved(SetDebugOutputSink([this](const std::string& text) { lines.push_back(text); }))
    {
    }
    // The earlier sink is back before lines is destroyed, so no later output can reach a dead
    // object.
    ~TraceCapture() { SetDebugOutputSink(mSaved); }
    std::vector<std::string> lines;

private:
    DebugOutputSink mSaved;
};

// The number format is a global setting that changes how ids are shown. It is saved, set to 0 for
// decimal, and put back in TearDown so that other tests keep their own.
class MessageGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kMessageGridBody, "messagegrids.dbc");
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    VMessageSignalAd& MessageSignal(const std::string& signal)
    {
        for (VMessageSignalAd* relation : db().GetMessageSignalList())
            if (relation->GetSignalAd().GetName() == signal)
                return *relation;
        ADD_FAILURE() << "no message signal " << signal;
        return *db().GetMessageSignalList().front();
    }
    /// The first attribute column of the grid.
    static unsigned FirstAttribute(VSgbViewDataRoot& grid)
    {
        return static_cast<unsigned>(grid.GetPropertyColumnCount() + grid.GetPlugInColumnCount());
    }

    int mFormat = 0;
};

TEST_F(MessageGridTest, MessageColumns)
{
    VMessageAd& message = *db().FindMessage("M2");
    std::unique_ptr<VSgbGridMessage> grid = CreateGridMessage(*document, message);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 8);
    // Column 4 is left out because its choices depend on the database and are tested further down.
    // Columns 2, 5 and 6 are compared with the grid's own text getters, so for them the table
    // really pins only typing and choices.
    ExpectMessageCells(*grid,
        { { 0, "M2", true, false }, { 1, "200", true, false }, { 2, grid->GetIdFormatText(), false, true },
            { 3, "8", true, false }, { 5, grid->GetCycleTimeText(), true, false },
            { 6, grid->GetTransmitterText(), false, false }, { 7, "", true, false } });
    // Transmitters kept as relations: no choices; in the column itself "-- No Transmitter --" and the nodes.
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    // The accessor returns a reference, so this switches the flag in the open database. It has to
    // be set back below, because the later write and save should see the database as it was
    // loaded.
    db().HasNodeTxMsgTable() = false;
    VSgbTextList transmitters;
    EXPECT_TRUE(grid->GetColumnValueList(6, transmitters, true));
    EXPECT_EQ(transmitters, (VSgbTextList { "-- No Transmitter --", "N1", "N2", "N3" }));
    db().HasNodeTxMsgTable() = true;
    // The Tx method offers its choices only where the column may change.
    VSgbTextList methods;
    const bool offered = grid->GetColumnValueList(4, methods, true);
    // The offer is tied to the modification check and not to a fixed answer: whichever way the
    // check goes, the list must be full or empty to match.
    EXPECT_EQ(offered, grid->CheckModifiable(4).Type() == 0);
    if (offered) {
        EXPECT_EQ(methods, (VSgbTextList { "Unspecified", "Cyclic", "Spontaneous", "Cyclic If Active", "CyclicAndSpontaneous",
                               "CyclicIfActiveAndSpontaneous" }));
    } else {
        EXPECT_TRUE(methods.empty());
    }

    const std::size_t before = UndoSteps();
    EXPECT_EQ(grid->SetColumnText(0, "M1", nullptr).Type(), 193);
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid->SetColumnText(3, "4", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(7, "climate", nullptr).Type(), 120);
    // The refused rename adds nothing, and the length and comment edits add one step each.
    EXPECT_EQ(UndoSteps(), before + 2);
    auto reopened = SaveAndReopen();
    EXPECT_NE(qor::testing::readFile(path).find("BO_ 200 M2: 4 N2"), std::string::npos);
    EXPECT_EQ(reopened->FindMessage("M2")->GetComment(), "climate");
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(3), "8");
    // The 8 own columns are 0 to 7, so 8 is the first index past them.
    EXPECT_THROW(grid->GetPropertyText(8), VSgbAssertException);
}

TEST_F(MessageGridTest, TxMethodChoicesWhereTheColumnMayChange)
{
    // Without a save interface the Tx method can change where the database keeps it: the provider's
    // own column is read-only, so here in the send-type attribute of attribute mode.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    std::string body = kMessageGridBody;
    const std::string firstDefault = "BA_DEF_DEF_ \"SignalLongName\"";
    // The new definition goes in front of the first default and the new default in front of the
    // first value, which keeps the order definitions, defaults, values. The body is a string copy,
    // so the shared constant is not changed.
    body.insert(body.find(firstDefault), "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\";\n");
    body.insert(body.find("BA_ \"SignalLongName\""), "BA_DEF_DEF_ \"GenMsgSendType\" \"Cyclic\";\n");
    const std::string over = testing::WriteDbc(std::string(testing::kHeader) + body, "over.dbc");
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, over, testing::TestTableContent {}), 0);
    // The document takes over ownership of the database here, so from now on it is reached through
    // the document.
    VSgbDatabaseDocument opened(std::move(database));
    ASSERT_FALSE(opened.ProviderCanSave());
    VSgbGridMessage grid(*opened.GetDatabase().FindMessage("M2"), opened);
    ASSERT_EQ(grid.CheckModifiable(4).Type(), 0);
    VSgbTextList methods;
    ASSERT_TRUE(grid.GetColumnValueList(4, methods, true));
    EXPECT_EQ(methods, (VSgbTextList { "Unspecified", "Cyclic", "Spontaneous", "Cyclic If Active", "CyclicAndSpontaneous",
                           "CyclicIfActiveAndSpontaneous" }));
    // The value types then include the extended ones.
    VMessageSignalAd* temp = nullptr;
    for (VMessageSignalAd* relation : opened.GetDatabase().GetMessageSignalList())
        if (relation->GetSignalAd().GetName() == "Temp")
            temp = relation;
    ASSERT_NE(temp, nullptr);
    VSgbTextList types;
    VSgbGridMessageSignal(*temp, opened).GetColumnValueList(6, types, true);
    // The list of an ordinary document holds just Signed, Unsigned, IEEE Float and IEEE Double.
    // Finding Packet here shows that the list depends on the open database and not on the signal.
    EXPECT_NE(std::find(types.begin(), types.end(), "Packet"), types.end());
}

TEST_F(MessageGridTest, MessageSignalRowsAnswerAlikeThroughTheSentSignalGrid)
{
    VMessageSignalAd& relation = MessageSignal("Speed");
    std::unique_ptr<VSgbGridMessageSignal> grid = CreateGridMessageSignal(*document, relation);
    std::unique_ptr<VSgbGridMessageSignalTx> sent = CreateGridMessageSignalTx(*document, relation);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 14);
    ExpectMessageCells(*grid,
        { { 0, "Speed", false, false }, { 1, "M1", false, false }, { 3, "0", true, false }, { 4, "8", true, false },
            { 5, "Intel", false, true }, { 6, "Unsigned", false, true }, { 8, "1", true, false },
            { 12, "km/h", true, false }, { 13, "", true, false } });
    // The sent-signal row stands over the same relation, so text, typing and choices must agree on
    // all 14 columns. A column handled in only one of the two classes shows up here.
    for (unsigned column = 0; column < 14; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(sent->GetColumnText(column), grid->GetColumnText(column));
        EXPECT_EQ(sent->CanEditColumn(column), grid->CanEditColumn(column));
        VSgbTextList a, b;
        EXPECT_EQ(sent->GetColumnValueList(column, a, true), grid->GetColumnValueList(column, b, true));
        EXPECT_EQ(a, b);
    }
    EXPECT_THROW(grid->GetPropertyText(14), VSgbAssertException) << "fourteen own columns";
    // the plain message signal's picture
    EXPECT_EQ(grid->GetIconIndex(false), 14);
    EXPECT_EQ(grid->GetIconIndex(true), 15);
    VSgbTextList types;
    grid->GetColumnValueList(6, types, true);
    EXPECT_EQ(types, (VSgbTextList { "Signed", "Unsigned", "IEEE Float", "IEEE Double" }));

    // Capturing starts just before the writes, so what the reads above may have printed does not
    // count.
    TraceCapture trace;
    const std::size_t before = UndoSteps();
    // The writes alternate between the two rows and are read back through the other one where
    // possible: the start bit is written through sent and read through grid. This proves that both
    // work on one relation.
    ASSERT_LT(sent->SetColumnText(3, "16", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(5, "Motorola", nullptr).Type(), 120);
    ASSERT_LT(sent->SetColumnText(12, "mph", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 3);
    EXPECT_EQ(grid->GetColumnText(3), "16");
    EXPECT_EQ(grid->GetColumnText(5), "Motorola");
    // A refusal below 244 leaves no trace.
    EXPECT_GE(sent->SetColumnText(4, "100", nullptr).Type(), 120);
    EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
    auto reopened = SaveAndReopen();
    // In a DBC signal line the 0 after the at sign stands for Motorola and the plus for unsigned,
    // so one search confirms the byte order and the new unit together.
    EXPECT_NE(qor::testing::readFile(path).find("@0+ (1,0) [0|255] \"mph\""), std::string::npos) << qor::testing::readFile(path);
    // Three undos match the three accepted writes. A step recorded for the refused length would
    // leave the start bit at 16 below.
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(3), "0");
    // Signal name, message name and the third column identify the row, and both grids raise an
    // assertion when asked to write them.
    for (unsigned column : { 0u, 1u, 2u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
        EXPECT_THROW(sent->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
}

// Needs no database, as only the trace helper is called. 243 and 244 sit on either side of the
// limit: 243 stays silent and 244 writes one line. 205 and 282 lie further out on each side.
TEST(GridTraceTest, AForwardedRefusalAbove243IsTraced)
{
    TraceCapture trace;
    const struct
    {
        int code;
        bool traced;
    } cases[] = { { 243, false }, { 244, true }, { 282, true }, { 205, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The capture spans all cases, so it is emptied to count only the lines of the current
        // code.
        trace.lines.clear();
        grid_internal::TraceMemberResult(VValidationResultSet(VValidationResult(c.code)),
            "mGridMessage.SetAttrValueFixed(attrIndex, attrString, doneCommands)", "ViewData\\SgbGridMessageSignal", 520);
        ASSERT_EQ(trace.lines.size(), c.traced ? 1u : 0u);
        if (c.traced) {
            // The whole line is compared, including the closing line break. For 244 it begins
            // "ERROR: Validation result 244 received from", followed by the call, the file and the
            // line number that were passed in.
            EXPECT_EQ(trace.lines.front(),
                "ERROR: Validation result " + std::to_string(c.code)
                    + " received from 'mGridMessage.SetAttrValueFixed(attrIndex, attrString, doneCommands)' in file "
                      "'ViewData\\SgbGridMessageSignal', line 520!\n");
        }
    }
}

TEST_F(MessageGridTest, TransmittedMessageRowsShowTheMessage)
{
    VNodeTxMsgAd* relation = nullptr;
    // M1 appears once for each of its senders. Taking the relation of N3, the additional one,
    // shows that a row need not belong to the sender named in the message line.
    for (VNodeTxMsgAd* candidate : db().GetNodeTxMsgList())
        if (candidate->GetNodeAd().GetName() == "N3")
            relation = candidate;
    ASSERT_NE(relation, nullptr);
    std::unique_ptr<VSgbGridNodeTxMsg> grid = CreateGridNodeTxMsg(*document, *relation);
    VSgbGridMessage message(relation->GetMessageAd(), *document);
    for (unsigned column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        // All 8 columns are compared with a message grid over the same message, since the
        // transmission row has no texts of its own to show.
        EXPECT_EQ(grid->GetPropertyText(column), message.GetPropertyText(column));
        EXPECT_EQ(grid->CanEditProperty(column), message.CanEditProperty(column));
    }
    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(7, "sent twice", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    // The comment lands on the message and not on the relation, so it changes for both senders at
    // once.
    EXPECT_EQ(relation->GetMessageAd().GetComment(), "sent twice");
    Undo();
    EXPECT_EQ(relation->GetMessageAd().GetComment(), "");
}

TEST_F(MessageGridTest, SignalsOfAMessage)
{
    VMessageSignalAd& relation = MessageSignal("Speed");
    std::unique_ptr<VSgbGridMessageSignalForMessage> grid = CreateGridMessageSignalForMessage(*document, relation);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 15);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 15u);
    // This list puts the value table at 13 and moves the comment to 14. In the plain message
    // signal grid the comment is column 13, so column numbers cannot be carried over from one grid
    // to the other.
    EXPECT_EQ(titles[13].title, "Value Table");
    EXPECT_EQ(titles[14].title, "Comment");
    ExpectMessageCells(*grid,
        { { 0, "Speed", true == false, false }, { 1, "M1", false, false }, { 3, "0", true, false },
            { 4, "8", true, false }, { 5, "Intel", false, true }, { 6, "Unsigned", false, true },
            { 12, "km/h", true, false }, { 13, "<none>", false, true }, { 14, "", true, false } });
    // Without fill the choice columns only say that they have choices.
    VSgbTextList unfilled;
    EXPECT_TRUE(grid->GetColumnValueList(6, unfilled, false));
    EXPECT_TRUE(unfilled.empty());
    // Columns 0 to 3, up to the start bit, answer 1, and columns 4 to 14, which show the signal's
    // own data, answer 2.
    const int owners[] = { 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 };
    for (unsigned column = 0; column < 15; ++column)
        EXPECT_EQ(grid->GetColumnOwner(column), owners[column]) << column;

    // No message-signal definitions: the signal's attributes follow the own and plug-in columns.
    const unsigned first = FirstAttribute(*grid);
    EXPECT_EQ(grid->GetColumnText(first), "Vehicle speed");
    EXPECT_EQ(grid->GetColumnText(first + 1), "1");
    EXPECT_EQ(grid->GetColumnOwner(first), ColumnOwnerMember);
    // Two attributes of the same signal answer differently: SignalLongName is refused while
    // SigScale is open. The check therefore looks at the definition and not merely at the column
    // range.
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(first)).Type(), 205);
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(first + 1)).Type(), 0);

    const std::size_t before = UndoSteps();
    // One write for each kind of cell: the relation's start bit, the signal's value table and a
    // signal attribute. Each must become a separate undo step.
    ASSERT_LT(grid->SetColumnText(3, "24", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(13, "Gears", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(first + 1, "7", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 3);
    EXPECT_EQ(grid->GetColumnText(13), "Gears");
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("SG_ Speed : 24|8@1+"), std::string::npos) << saved;
    // The value line appears only because of the write. Before it, SigScale had no line of its own
    // for Speed and showed the default.
    EXPECT_NE(saved.find("BA_ \"SigScale\" SG_ 419 Speed 7;"), std::string::npos) << saved;
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(13), "<none>");
    EXPECT_THROW(grid->SetColumnText(0, "X", nullptr), VSgbAssertException);
    EXPECT_THROW(grid->GetPropertyText(15), VSgbAssertException);
}

TEST_F(MessageGridTest, ReadOnlyMessageSignalRowsAnswer204AndTheSignalChecks205)
{
    // The test needs a document of its own, because the fixture's one is open for writing.
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kMessageGridBody, "locked.dbc"), true));
    VMessageSignalAd* relation = nullptr;
    for (VMessageSignalAd* candidate : readOnly->GetDatabase().GetMessageSignalList())
        if (candidate->GetSignalAd().GetName() == "Gear")
            relation = candidate;
    ASSERT_NE(relation, nullptr);
    VSgbGridMessageSignalForMessage grid(*relation, *readOnly);
    const unsigned first = FirstAttribute(grid);
    const struct
    {
        int column;
        // Two refusals are told apart. Columns that are closed in any document answer 205 or, like
        // the length here, are refused by the signal's own check with the same code. The start bit
        // and SigScale, which are open in a writable document, answer 204 because this one is
        // read-only.
        int check;
    } cases[] = { { 0, 205 }, { 2, 205 }, { 3, 204 }, { 4, 205 }, { 13, 205 }, { 14, 205 },
        { static_cast<int>(first), 205 }, { static_cast<int>(first + 1), 204 } };
    for (const auto& c : cases)
        EXPECT_EQ(grid.CheckModifiable(c.column).Type(), c.check) << c.column;
}

TEST_F(MessageGridTest, NetworkSignalRows)
{
    VNetworkAd& network = *db().GetNetworkList().front();
    VMessageSignalAd& speed = MessageSignal("Speed");
    VSgbGridMSTxForNetworkSignals sent(speed, *document);
    // The rows are constructed directly here, so the network and the row object are set by hand.
    // The creators take both as arguments.
    sent.mContext = &network;
    sent.mRowObject = &speed;
    VSgbGridMSRxForNetworkSignals received(speed, *document);
    ASSERT_EQ(sent.GetPropertyColumnCount(), 17);
    VSgbColumnTitles titles;
    sent.GetColumnTitles(titles, 30);
    ASSERT_GE(titles.size(), 17u);
    EXPECT_EQ(titles[4].title, "Transmitter");
    EXPECT_EQ(titles[16].title, "Message ID");

    // Two senders on the network.
    EXPECT_EQ(sent.GetColumnText(4), "<<multiple>>");
    EXPECT_EQ(received.GetColumnText(4), "-");
    EXPECT_EQ(sent.GetColumnText(16), "419");
    SetNumberFormat(2);
    // 419 is 1 * 256 + 10 * 16 + 3, hence 1A3. The cell follows the global format at each read, so
    // it is set back to decimal before the checks that follow.
    EXPECT_EQ(sent.GetColumnText(16), "0x1A3");
    SetNumberFormat(0);
    ExpectMessageCells(sent,
        { { 0, "Speed", false, false }, { 1, "M1", false, false }, { 3, "0", true, false }, { 5, "8", true, false },
            { 6, "Intel", false, true }, { 14, "<none>", false, true }, { 15, "", true, false } });
    EXPECT_EQ(sent.GetIconIndex(false), 20);
    EXPECT_EQ(received.GetIconIndex(true), 23);
    EXPECT_EQ(sent.CheckModifiable(16).Type(), 205);
    EXPECT_EQ(sent.CheckModifiable(static_cast<int>(FirstAttribute(sent))).Type(), 205);

    const std::size_t before = UndoSteps();
    // The order of the two writes matters. With Intel order a start bit of 7 would put Speed on
    // bits 7 to 14, over Gear's bits 8 to 11. In Motorola order 7 is the top bit of the first
    // byte, so the 8 bits stay inside it.
    ASSERT_LT(sent.SetColumnText(6, "Motorola", nullptr).Type(), 120);
    ASSERT_LT(sent.SetColumnText(3, "7", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    // Written through the sent row and read through the received one, which is built over the same
    // relation.
    EXPECT_EQ(received.GetColumnText(6), "Motorola");
    Undo();
    Undo();
    EXPECT_EQ(received.GetColumnText(6), "Intel");
    EXPECT_THROW(sent.SetColumnText(4, "N2", nullptr), VSgbAssertException);

    // A sender off the network no longer counts.
    for (VNetworkNodeAd* relation : db().GetNetworkNodeList())
        if (relation->GetNodeAd().GetName() == "N3") {
            // Removes only N3's membership of the network. N3 is still listed as a sender of M1,
            // so the change in the cell below comes from the network filter. The loop ends at once
            // because the deletion can change the list being walked.
            ASSERT_LT(document->DeleteDataAd(*relation, nullptr).Type(), 120);
            break;
        }
    EXPECT_EQ(sent.GetColumnText(4), "N1");
}

TEST_F(MessageGridTest, UnmappedNetworkSignalRows)
{
    VSignalAd* created = nullptr;
    // The new signal belongs to no message, which is what makes the rows below unmapped. The
    // document fills in the pointer, and it is checked before it is dereferenced.
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    ASSERT_NE(created, nullptr);
    VSgbGridSignalTxRxForNetworkSignals row(*created, *document);
    VSgbGridSignalRxForNetworkSignals received(*created, *document);
    // A DBC file keeps no node/transmitted-signal relations: without one the row names no sender.
    EXPECT_EQ(row.GetColumnText(4), "-");
    EXPECT_EQ(received.GetColumnText(4), "-");
    for (unsigned column : { 1u, 2u, 3u, 16u }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row.GetColumnText(column), "-");
        // The message-related columns show a dash for want of a mapping. Columns 1 to 3 are
        // refused as well, but the message ID in 16 passes the check although it has nothing to
        // show.
        EXPECT_EQ(row.CheckModifiable(static_cast<int>(column)).Type(), column == 16 ? 0 : 205);
    }
    EXPECT_EQ(row.GetIconIndex(true), 59);
    EXPECT_EQ(received.GetIconIndex(false), 26);
    // The signal range only: "SignalLongName" answers the row check here.
    const unsigned first = FirstAttribute(row);
    EXPECT_EQ(row.CheckModifiable(static_cast<int>(first)).Type(), 0);
    EXPECT_EQ(row.GetColumnOwner(first), ColumnOwnerMember);
    const std::size_t before = UndoSteps();
    ASSERT_LT(row.SetColumnText(15, "spare", nullptr).Type(), 120);
    ASSERT_LT(row.SetColumnText(first + 1, "3", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(created->GetComment(), "spare");
    EXPECT_EQ(row.GetColumnText(first + 1), "3");
    Undo();
    Undo();
    EXPECT_EQ(created->GetComment(), "");
    // There is no mapping that could hold a start bit, so the write raises an assertion.
    EXPECT_THROW(row.SetColumnText(3, "1", nullptr), VSgbAssertException);

    // A BCD signal takes no factor or offset; its length, initial value (kept in the start-value
    // attribute), range, unit and comment stay open.
    VSignal bcd = created->GetRow();
    bcd.valuetype.Set(6, DBSTATUS_S_OK);
    created->SetRow(bcd);
    // Pairs of column and expected code. Only 9, the factor, and 10, the offset, are closed for
    // this value type.
    const std::pair<int, int> checks[] = { { 5, 0 }, { 8, 0 }, { 9, 205 }, { 10, 205 }, { 11, 0 }, { 12, 0 },
        { 13, 0 }, { 15, 0 } };
    for (const auto& [column, check] : checks) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row.CheckModifiable(column).Type(), check);
    }
}

// The signal's own columns of each signal list row, from Length to Comment, write the signal as one
// undo step; undone, the cell shows its old text again. They start after Startbit in a message's
// list and after Transmitter in a network's.
TEST_F(MessageGridTest, SignalListRowsWriteEachOfTheSignalsColumns)
{
    // All three rows stand over Speed, so the same texts can be written through each. The first
    // one treats it as a bare signal although it is mapped in M1.
    VSignalAd& signal = *db().FindSignal("Speed");
    VSgbGridSignalTxRxForNetworkSignals unmapped(signal, *document);
    const std::unique_ptr<VSgbGridMessageSignalForMessage> inMessage
        = CreateGridMessageSignalForMessage(*document, MessageSignal("Speed"));
    const std::unique_ptr<VSgbGridMSRxForNetworkSignals> inNetwork
        = CreateGridMSRxForNetworkSignals(*document, MessageSignal("Speed"), nullptr, nullptr);
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
        // Index of the Length column, from which the other columns are counted. The factor has
        // offset 4, so it is column 9 in a network's list, 5 + 4, and column 8 in a message's
        // list, 4 + 4.
        unsigned length;
    } rows[] = {
        { "unmapped signal of a network", &unmapped, 5 },
        { "signal of a message", inMessage.get(), 4 },
        { "message signal of a network", inNetwork.get(), 5 },
    };
    // Offsets from the Length column.
    const struct
    {
        const char* name;
        // Offsets 2, 3 and 9 are not written here: value type, initial value and value table.
        unsigned offset;
        const char* text;
    } writes[] = {
        // shorter: a longer Speed would lie over Gear, which asks first
        { "length", 0, "6" },
        { "byte order", 1, "Motorola" },
        { "factor", 4, "2" },
        { "offset", 5, "5" },
        { "minimum", 6, "3" },
        { "maximum", 7, "200" },
        { "unit", 8, "mph" },
        { "comment", 10, "road speed" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        for (const auto& w : writes) {
            SCOPED_TRACE(w.name);
            const unsigned column = r.length + w.offset;
            const std::string before = r.row->GetColumnText(column);
            // If the cell already held the new text, neither the write nor the undo would prove
            // anything, so the case stops here.
            ASSERT_NE(before, w.text);
            const std::size_t steps = UndoSteps();
            ASSERT_LT(r.row->SetColumnText(column, w.text, nullptr).Type(), 120);
            EXPECT_EQ(UndoSteps(), steps + 1);
            EXPECT_EQ(r.row->GetColumnText(column), w.text);
            // Each write is taken back before the next, so a minimum of 3 or a length of 6 does
            // not influence whether the following value is accepted.
            Undo();
            EXPECT_EQ(r.row->GetColumnText(column), before);
        }
    }
}

TEST_F(MessageGridTest, UnmappedNetworkSignalRowsCountTheListsPlugInColumns)
{
    // Manager 9 gets one plug-in column and manager 10 gets two. The differing numbers reveal
    // which of them a row asks: the count of 1 below means that both rows use manager 9.
    document->GetUserInfos().GetColumnManager(9)->AddPlugInColumn("Route", false);
    document->GetUserInfos().GetColumnManager(10)->AddPlugInColumn("Owner", false);
    document->GetUserInfos().GetColumnManager(10)->AddPlugInColumn("Origin", false);
    VSignalAd* created = nullptr;
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    ASSERT_NE(created, nullptr);
    VSgbGridSignalRxForNetworkSignals plain(*created, *document);
    std::unique_ptr<VSgbGridMSRxForNetworkSignals> mapped
        = CreateGridMSRxForNetworkSignals(*document, MessageSignal("Speed"), nullptr, nullptr);
    VSgbColumnTitles titles;
    plain.GetColumnTitles(titles, 30);
    // Indexes 17 and 18 are read below, so there must be at least 19 titles.
    ASSERT_GT(titles.size(), 18u);
    EXPECT_EQ(titles[17].title, "Route");
    const struct
    {
        const char* name;
        VSgbViewDataRoot* row;
    } rows[] = { { "plain signal", &plain }, { "message signal", mapped.get() } };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.row->GetPlugInColumnCount(), 1);
        VSgbTextList texts;
        r.row->GetItemTexts(texts, 30);
        EXPECT_EQ(texts.size(), titles.size()) << "every cell under its header";
        // The first attribute column is the first attribute header's.
        const unsigned first = FirstAttribute(*r.row);
        // 17 own columns and one plug-in column put the first attribute at 18. If a row counted
        // manager 10's columns it would land on 19, and attribute cells would stand under the
        // wrong headers.
        ASSERT_EQ(first, 18u);
        VSgbAttribute* attribute = r.row->GetAttribute(0);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->GetAttrDefAd()->GetName(), titles[first].title);
    }
    EXPECT_EQ(plain.GetColumnText(17), "-");
    const std::size_t before = UndoSteps();
    // A plug-in cell accepts the text with 0 but stores nothing, so the number of undo steps must
    // not move.
    EXPECT_EQ(plain.SetColumnText(17, "x", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), before);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Carrier starts at bit 12 of M2 and Part is 4 bits long, two numbers that turn up again in the
// cells of the virtual mapping. Part is mapped directly in M1 only. SigScale is a signal
// attribute, and the file defines none for message signals, so tests that need one add it
// themselves.
constexpr char kPacketGridBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Part : 0|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ SG_ "SigScale" INT 0 9;
BA_DEF_DEF_ "SigScale" 1;
)";

// Builds a virtual mapping before each test: Carrier becomes a packet signal, Part is dropped on
// it, and Part thereby appears in M2 through Carrier.
class VirtMessageSignalGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kPacketGridBody, "packetgrids.dbc");
        VSignalAd& carrier = *db().FindSignal("Carrier");
        VSignal row = carrier.GetRow();
        // This has to happen before the drop, because only a packet signal can take subsignals.
        row.valuetype.Set(8, DBSTATUS_S_OK);
        carrier.SetRow(row);
        VSgbViewSignal packet(carrier, *document, 30);
        VSgbViewSignal part(*db().FindSignal("Part"), *document, 30);
        ui.answer(platform::ui::IDYES);
        // The target is cast to the base class so that the call picks the Drop overload for a
        // general view, with Part as the dragged side.
        ASSERT_LT(part.Drop(static_cast<VSgbViewDataRoot&>(packet), nullptr).Type(), 120);
        std::vector<VVirtMessageSignalAd*> virtuals;
        db().CollectVirtMessageSignalsOfMessage(*db().FindMessage("M2"), virtuals);
        // Exactly one mapping is expected, as only Part was linked and only M2 carries Carrier.
        // The tests then use it without searching.
        ASSERT_EQ(virtuals.size(), 1u);
        virt = virtuals.front();
    }

    VVirtMessageSignalAd* virt = nullptr;
};

TEST_F(VirtMessageSignalGridTest, ASubsignalMappingIsReadOnlyButWritesItsAttributes)
{
    std::unique_ptr<VSgbGridVirtMessageSignalForMessage> grid = CreateGridVirtMessageSignalForMessage(*document, *virt);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 15);
    EXPECT_EQ(grid->GetColumnText(0), "Part");
    EXPECT_EQ(grid->GetColumnText(1), "M2");
    EXPECT_EQ(grid->GetColumnText(2), "Carrier");
    // 12 is where Carrier starts in M2, and the 4 in the next cell is Part's own length. The row
    // thus combines the position from the packet signal with the data of the subsignal.
    EXPECT_EQ(grid->GetColumnText(3), "12");
    EXPECT_EQ(grid->GetColumnText(4), "4");
    for (unsigned column = 0; column < 15; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(grid->CanEditColumn(column));
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(column)).Type(), 205);
        // The owner changes at column 4: signal, message, packet signal and start bit belong to
        // the mapping, and from the length on the cells belong to the signal.
        EXPECT_EQ(grid->GetColumnOwner(column), column < 4 ? ColumnOwnerSelf : ColumnOwnerMember);
    }
    // The choice columns fill their lists even when only asked whether they have choices.
    VSgbTextList orders;
    EXPECT_TRUE(grid->GetColumnValueList(5, orders, false));
    EXPECT_EQ(orders, (VSgbTextList { "Intel", "Motorola" }));
    EXPECT_THROW(grid->SetColumnText(3, "20", nullptr), VSgbAssertException);
    EXPECT_THROW(grid->SetColumnText(0, "X", nullptr), VSgbAssertException);

    // No message-signal definitions: the signal's range follows; it is refused (205) here.
    const unsigned first = static_cast<unsigned>(grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount());
    EXPECT_EQ(grid->GetColumnText(first), "1");
    EXPECT_EQ(grid->GetColumnOwner(first), ColumnOwnerMember);
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(first)).Type(), 205);
}

// With a message-signal definition, the substitute's columns after its own are that relation value
// (open to the usual check) and then the signal's values, which it refuses.
TEST_F(VirtMessageSignalGridTest, TheSubstituteRefusesOnlyTheSignalsValueColumns)
{
    VAttrDef row;
    row.dbId = testing::Key(9009);
    row.name.Set("MsgSigDelay", DBSTATUS_S_OK);
    // Object type 9 makes this a message-signal definition and 10 stands for signals, as the two
    // collections below are queried. It is added directly to the list, since the file brings none.
    row.objectType = { 9, DBSTATUS_S_OK };
    row.valueType = { 0, DBSTATUS_S_OK };
    db().GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, db()));
    ASSERT_EQ(db().CollectAttrDefsOfObjectType(9).size(), 1u);
    const std::size_t signalDefinitions = db().CollectAttrDefsOfObjectType(10).size();
    ASSERT_GE(signalDefinitions, 1u);
    // The proxy lets code written for ordinary message signals handle a virtual mapping. The cast
    // confirms that it is the substitute class, which the creator recognizes.
    auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(db().GetMessageSignalProxy(*virt));
    ASSERT_NE(substitute, nullptr);
    std::unique_ptr<VSgbGridMessageSignalForMessage> grid = CreateGridMessageSignalForMessage(*document, *substitute);
    ASSERT_NE(dynamic_cast<VSgbGridMessageSignalSubstForMessage*>(grid.get()), nullptr);
    const int first = grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount();
    EXPECT_EQ(grid->CheckModifiable(first - 1).Type(), 205) << "the last own column";
    // Asking for column -1 gives the row's general check without a particular cell. Comparing with
    // it avoids fixing a code that depends on the state of the document.
    EXPECT_EQ(grid->CheckModifiable(first).Type(), grid->CheckModifiable(-1).Type()) << "the relation value";
    EXPECT_NE(grid->CheckModifiable(first).Type(), 205);
    // The 1 skips the relation's single value. With SigScale as the only signal definition, first
    // is MsgSigDelay, first + 1 is SigScale and first + 2 is already past the attributes.
    for (std::size_t i = 0; i < signalDefinitions; ++i)
        EXPECT_EQ(grid->CheckModifiable(first + 1 + static_cast<int>(i)).Type(), 205) << "signal value " << i;
    EXPECT_EQ(grid->CheckModifiable(first + 1 + static_cast<int>(signalDefinitions)).Type(),
        grid->CheckModifiable(-1).Type()) << "past the signal values";
    // The relation's value first, then the signal's, each of its own definition.
    ASSERT_NE(grid->GetAttribute(0), nullptr);
    EXPECT_EQ(grid->GetAttribute(0)->GetAttrDefAd()->GetName(), "MsgSigDelay");
    ASSERT_NE(grid->GetAttribute(1), nullptr);
    EXPECT_EQ(grid->GetAttribute(1)->GetAttrDefAd()->GetName(), "SigScale");
}

// The substitute offers the choices of its own relation values only: the signal's values after them
// are refused here, so neither their choices nor their editing are offered, whatever their kind.
TEST_F(VirtMessageSignalGridTest, TheSubstituteOffersChoicesAndEditingOnlyForItsRelationValues)
{
    // Adds a definition directly to the database. Object type 9 is a message signal and 10 a
    // signal; value type 3 is an enumeration and 0 an integer. Enumeration values come as one
    // string separated by line breaks, so "Slow\r\nFast" becomes two choices.
    const auto define = [this](int key, const char* name, int objectType, int valueType, const char* values) {
        VAttrDef row;
        row.dbId = testing::Key(key);
        row.name.Set(name, DBSTATUS_S_OK);
        row.objectType = { objectType, DBSTATUS_S_OK };
        row.valueType = { valueType, DBSTATUS_S_OK };
        row.enumValues.Set(values, DBSTATUS_S_OK);
        db().GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, db()));
    };
    define(9010, "MsgSigMode", 9, 3, "Slow\r\nFast");
    define(9011, "MsgSigDelay", 9, 0, "");
    // An enumeration on the signal side is the telling case: it has values to offer, and the row
    // must still offer none.
    define(9012, "SigKind", 10, 3, "Raw\r\nScaled");
    auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(db().GetMessageSignalProxy(*virt));
    ASSERT_NE(substitute, nullptr);
    std::unique_ptr<VSgbGridMessageSignalForMessage> grid = CreateGridMessageSignalForMessage(*document, *substitute);
    ASSERT_NE(dynamic_cast<VSgbGridMessageSignalSubstForMessage*>(grid.get()), nullptr);
    const unsigned first = static_cast<unsigned>(grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount());

    struct Expected
    {
        const char* name;
        bool editable;
        bool choices;
        VSgbTextList list;
    };
    const Expected cases[] = {
        { "MsgSigMode", false, true, { "Slow", "Fast" } },
        { "MsgSigDelay", true, false, {} },
        { "SigKind", false, false, {} },
        { "SigScale", false, false, {} },
    };
    const std::size_t count = db().CollectAttrDefsOfObjectType(9).size() + db().CollectAttrDefsOfObjectType(10).size();
    // Two relation definitions and two signal definitions, counting SigScale from the file, make
    // 4. A new definition in the body has to be added to the table too.
    ASSERT_EQ(count, std::size(cases));
    std::set<std::string> seen;
    for (unsigned i = 0; i < count; ++i) {
        ASSERT_NE(grid->GetAttribute(i), nullptr) << i;
        const std::string name = grid->GetAttribute(i)->GetAttrDefAd()->GetName();
        SCOPED_TRACE(name);
        seen.insert(name);
        // Looked up by name, so the test does not fix the order of the definitions within each of
        // the two groups.
        const auto expected = std::find_if(std::begin(cases), std::end(cases),
            [&name](const Expected& c) { return name == c.name; });
        ASSERT_NE(expected, std::end(cases));
        // The relation's values come first.
        EXPECT_EQ(i < 2, name.rfind("MsgSig", 0) == 0);
        EXPECT_EQ(grid->CanEditColumn(first + i), expected->editable);
        VSgbTextList list;
        EXPECT_EQ(grid->GetColumnValueList(first + i, list, true), expected->choices);
        EXPECT_EQ(list, expected->list);
    }
    // A set drops repeats, so a definition returned twice in place of another would leave fewer
    // than 4 names.
    EXPECT_EQ(seen.size(), std::size(cases));
}

TEST_F(VirtMessageSignalGridTest, TheSubstituteOfAVirtualMappingGetsItsOwnRow)
{
    auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(db().GetMessageSignalProxy(*virt));
    ASSERT_NE(substitute, nullptr) << "the database's proxy is a substitute";
    EXPECT_EQ(substitute->GetVirtMessageSignalAd(), virt);
    // Every copy holds the virtual mapping, the grid's own copy too.
    const int references = virt->RefCount();
    {
        const VMessageSignalAdSubst copy(*substitute);
        EXPECT_EQ(copy.GetVirtMessageSignalAd(), virt);
        EXPECT_EQ(virt->RefCount(), references + 1);
    }
    EXPECT_EQ(virt->RefCount(), references);
    std::unique_ptr<VSgbGridMessageSignalForMessage> row = CreateGridMessageSignalForMessage(*document, *substitute);
    auto* grid = dynamic_cast<VSgbGridMessageSignalSubstForMessage*>(row.get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetSubstitute().GetVirtMessageSignalAd(), virt);
    // The grid stores its own copy of the substitute and so keeps the virtual mapping alive for as
    // long as the row exists.
    EXPECT_EQ(virt->RefCount(), references + 1);
    // A plain message signal keeps the plain row.
    VMessageSignalAd* plain = nullptr;
    // Carrier is mapped directly in M2, so its relation is an ordinary one and the same creator
    // must not pick the substitute row for it.
    for (VMessageSignalAd* relation : db().GetMessageSignalList())
        if (relation->GetSignalAd().GetName() == "Carrier")
            plain = relation;
    ASSERT_NE(plain, nullptr);
    std::unique_ptr<VSgbGridMessageSignalForMessage> plainRow = CreateGridMessageSignalForMessage(*document, *plain);
    EXPECT_EQ(dynamic_cast<VSgbGridMessageSignalSubstForMessage*>(plainRow.get()), nullptr);

    // The row shows the virtual mapping: its message, packet signal and start bit.
    const std::unique_ptr<VSgbGridVirtMessageSignalForMessage> twin = CreateGridVirtMessageSignalForMessage(*document, *virt);
    VSgbTextList texts;
    VSgbTextList twinTexts;
    grid->GetItemTexts(texts, 30);
    twin->GetItemTexts(twinTexts, 30);
    EXPECT_EQ(texts, twinTexts);
    EXPECT_EQ(grid->GetColumnText(2), "Carrier");
    EXPECT_EQ(grid->GetColumnText(3), "12");
    for (unsigned column = 0; column < 15; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(column)).Type(), 205);
    }
    EXPECT_FALSE(grid->CanCopy());
    // The row as a whole can be edited although each own column is refused, so this answer must
    // not be read as leave to write a cell.
    EXPECT_TRUE(grid->CanEdit());

    // No message-signal definitions: the first attribute column is the signal's, refused and not
    // typed into; a write still reaches the signal through the virtual mapping, as one undo step.
    const unsigned first = static_cast<unsigned>(grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount());
    EXPECT_EQ(grid->GetColumnText(first), "1");
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(first)).Type(), 205);
    EXPECT_FALSE(grid->CanEditColumn(first));
    ASSERT_NE(grid->GetAttribute(0), nullptr);
    EXPECT_EQ(grid->GetAttribute(0)->GetAttrDefAd()->GetName(), "SigScale");
    const std::size_t before = UndoSteps();
    // The write goes through although the check and the typing question both say no: those two
    // only guide the caller, and the setter does not consult them here.
    ASSERT_LT(grid->SetColumnText(first, "4", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    // Reading the value through the other row shows that it was stored on the signal and not in
    // the grid's own copy of the substitute.
    EXPECT_EQ(twin->GetColumnText(first), "4");
    Undo();
    EXPECT_EQ(grid->GetColumnText(first), "1");
}

} // namespace
} // namespace editor
