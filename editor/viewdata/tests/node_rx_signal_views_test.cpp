// Mapped receptions: message-signal rows, the delete that tells the plug-ins first and asks about the
// unmapped link, receptions that name their transmitter, and the take-over into another document.
#include "editor/viewdata/node_rx_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/sigbase_automation.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// Source data for most tests here. GW receives both signals of M1, and the bits adjoin without
// overlap: Speed fills bits 4 to 15 (4 + 12 = 16) and Level starts at 16. The checks on captions,
// start bits and descriptions quote these numbers, so changing a signal here means changing them
// too.
constexpr char kReceptionBody[] = R"(BU_: N1 GW
BO_ 291 M1: 8 N1
 SG_ Speed : 4|12@1+ (0.5,0) [0|2047] "km/h" GW
 SG_ Level : 16|8@1+ (1,0) [0|255] "" GW
)";

// Gives each test a document in which GW receives Speed twice, once through M1 and once as a bare
// node/signal link, while Level is received only through M1. That difference lets the delete tests
// cover both the asking and the silent path.
class NodeRxSignalViewTest : public testing::ViewFixture
{
protected:
    // The file has to be written first, because the extra link row is built from the ids the
    // signals and nodes get from it. A fatal failure in here keeps the test body from running, so
    // tests may use `reception` without checking it.
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kReceptionBody, "receptions.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        // The gateway also receives Speed without a message.
        VNodeSig rx;
        // In the row, `first` is the receiving node and `second` the signal; no message appears in
        // it, which is what makes the link an unmapped one.
        rx.first = testing::Key(ids.at("GW"));
        rx.second = testing::Key(ids.at("Speed"));
        content.nodeRxSignals = { rx };
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The document takes over the database, so the lookups below come after this line and go
        // through `db()`.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        reception = Reception("Speed");
        ASSERT_NE(reception, nullptr);
        ASSERT_NE(db().FindNodeRxSig(Node("GW"), *db().FindSignal("Speed")), nullptr);
    }
    // The question callbacks capture locals of the test body by reference. Clearing the callback
    // here covers a test that leaves early through an ASSERT, before its own reset.
    void TearDown() override
    {
        SetOverwriteQuestion(nullptr);
        ViewFixture::TearDown();
    }
    // The name must exist in the open document, since the lookup result is dereferenced directly.
    VNodeAd& Node(const std::string& name) { return *db().FindNode(name); }
    // Walks from message M1 to the signal mapped in it and on to GW's reception of that mapping.
    // The result is null when M1 is absent, the signal is not mapped in it, or GW does not receive
    // it; the signal itself must exist. Tests call it again after a delete or undo to see the
    // current state.
    VNodeRxSignalAd* Reception(const std::string& signal)
    {
        VMessageAd* m1 = db().FindMessage("M1");
        VMessageSignalAd* mapped = m1 ? db().FindItem(*m1->GetDbID(), *db().FindSignal(signal)->GetDbID()) : nullptr;
        return mapped ? db().FindSubObject(Node("GW"), *mapped) : nullptr;
    }

    // Not owned: it points into the database opened by SetUp. Tests that open another body look
    // their reception up anew instead of using this pointer.
    VNodeRxSignalAd* reception = nullptr;
};

// A received packet signal shows the packet's pictures, plain and selected.
TEST_F(NodeRxSignalViewTest, AReceivedPacketShowsThePacketIcon)
{
    // The view is made before the signal becomes a packet, so the expected 66 also requires the
    // icon to follow the signal's current row and not its state at construction.
    VSgbViewNodeRxSignal view(*reception, *document, 30);
    VSignalAd& speed = *db().FindSignal("Speed");
    VSignal row = speed.GetRow();
    // The value type is changed in a copy of the row and takes effect through SetRow; the
    // assertion below confirms that this value makes it a packet signal before the icons are
    // judged.
    row.valuetype.Set(8, DBSTATUS_S_OK);
    speed.SetRow(row);
    ASSERT_TRUE(speed.IsPacketSignal());
    EXPECT_EQ(view.GetIconIndex(false), 66);
    EXPECT_EQ(view.GetIconIndex(true), 67);
}

TEST_F(NodeRxSignalViewTest, ReadsAsTheMessageSignal)
{
    VSgbViewNodeRxSignal view(*reception, *document, 30);
    EXPECT_EQ(view.GetCaption(), "M1::Speed");
    EXPECT_EQ(view.GetDescription(),
        "Node Rx Signal: Speed [GW],     Startbit: 4,     Value Type: Unsigned,     Length [Bit]: 12");
    EXPECT_EQ(view.GetIconIndex(false), 22);
    EXPECT_EQ(view.GetIconIndex(true), 23);
    EXPECT_EQ(view.GetTreeMenuId(), 146);
    // Although the reception belongs to a mapped signal, its view reports no mapping of its own.
    EXPECT_FALSE(view.IsMapped());
    EXPECT_EQ(view.GetMapping(), nullptr);
    // A view of the message signal behind the same reception supplies the expected texts, so the
    // two rows are compared with each other and not with a copied list.
    VSgbViewMessageSignal mapped(reception->GetMessageSignalAd(), *document, 14, 30);
    VSgbTextList expected;
    mapped.GetPropertyTexts(expected, 30);
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, expected);
    // Covers columns 0 to 13, the full width of list kind 30. Only the result types have to agree,
    // not their messages.
    for (int column = 0; column < 14; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(view.CheckModifiable(column).Type(), mapped.CheckModifiable(column).Type());
    }
    struct Case
    {
        int listKind;
        std::size_t columns;
    };
    // The property columns and the titles are counted separately because they must line up in the
    // list. The counts hold for a file without attribute definitions; definitions add titles in
    // wide lists, as the attribute test at the end shows.
    for (const Case& c : { Case { 5, 5 }, Case { 10, 7 }, Case { 20, 13 }, Case { 30, 14 } }) {
        SCOPED_TRACE(c.listKind);
        VSgbViewNodeRxSignal atKind(*reception, *document, c.listKind);
        EXPECT_EQ(atKind.GetPropertyColumnCount(), static_cast<int>(c.columns));
        VSgbColumnTitles titles;
        atKind.GetColumnTitles(titles, c.listKind);
        EXPECT_EQ(titles.size(), c.columns);
    }
    VSgbViewPtr made = CreateViewFor(*document, *reception, 5);
    ASSERT_NE(dynamic_cast<VSgbViewNodeRxSignal*>(made.get()), nullptr);
    // The factory was given 5, yet the view has the 14 columns of kind 30 and not the 5 that a
    // directly built view of kind 5 has.
    EXPECT_EQ(made->GetPropertyColumnCount(), 14);
}

/// The delete's answers to the question about the unmapped link.
struct DeleteCase
{
    // Used twice: as the suffix of the generated test name and as the printed form of the case.
    const char* name;
    int answer;
    // Whether the bare GW/Speed link should still exist after the delete: true for No, false for
    // Yes.
    bool unmappedKept;
    /// Parameter cases print by name.
    friend void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture's SetUp runs again for each parameter, so the Yes case does not start from what the
// No case removed.
class NodeRxSignalDeleteTest : public NodeRxSignalViewTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(NodeRxSignalDeleteTest, TellsThePlugInsFirstAndAsksOnceAboutTheUnmappedLink)
{
    std::vector<int> events;
    bool receivedAtEvent = false;
    // The handler looks the reception up while the event is being delivered. Finding it there
    // proves that the event comes before the removal; a check after Delete could not show the
    // order.
    const VSgbPlugInEventHandler previous = SetPlugInEventHandler([&](int kind, platform::com::IUnknown* argument) {
        events.push_back(kind);
        receivedAtEvent = Reception("Speed") != nullptr;
        platform::com::ComPtr<ISigbaseNodeRxMappedSignalData> data;
        // ASSERT works here because the lambda returns void. On failure it leaves only the
        // handler, and the test body carries on.
        ASSERT_EQ(argument->QueryInterface(ISigbaseNodeRxMappedSignalData::iid, data.putVoid()), platform::com::S_OK);
        // Succeeded does not stop a deletion.
        data->put_Succeeded(1);
    });
    ui.answer(GetParam().answer);
    const std::size_t steps = UndoSteps();
    {
        // The block ends the view's life before the database is checked and the delete is undone.
        VSgbViewNodeRxSignal view(*reception, *document, 30);
        EXPECT_LT(view.Delete(nullptr).Type(), 120);
    }
    // The handler refers to locals of this test, so the previous one goes back before they end. No
    // ASSERT stands in the test body between the two calls that could skip this.
    SetPlugInEventHandler(previous);
    // One event is expected for both answers: with Yes the unmapped link goes as well, but without
    // a second event.
    EXPECT_EQ(events, std::vector<int> { kEventRemoveRxSignal });
    EXPECT_TRUE(receivedAtEvent);
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Would you also like to remove the unmapped Rx signal 'Speed'?" });
    EXPECT_EQ(Reception("Speed"), nullptr);
    // The link is looked up by node and signal alone, independent of M1, so it can outlive the
    // mapped reception.
    EXPECT_EQ(db().FindNodeRxSig(Node("GW"), *db().FindSignal("Speed")) != nullptr, GetParam().unmappedKept);
    // Level sits in the same message and is received by the same node, so this catches a delete
    // that removes too much.
    EXPECT_NE(Reception("Level"), nullptr);
    // One undo step brings both back.
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_NE(Reception("Speed"), nullptr);
    EXPECT_NE(db().FindNodeRxSig(Node("GW"), *db().FindSignal("Speed")), nullptr);
}

// The lambda turns each case name into the test suffix, which makes the two runs end in /No and
// /Yes. GoogleTest requires these suffixes to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Answers, NodeRxSignalDeleteTest,
    ::testing::Values(DeleteCase { "No", platform::ui::IDNO, true }, DeleteCase { "Yes", platform::ui::IDYES, false }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// SetUp adds a bare link for Speed only, so deleting Level's reception has nothing further to
// offer. No answer is queued, and an empty list of texts shows that no question came up.
TEST_F(NodeRxSignalViewTest, WithoutAnUnmappedLinkNothingIsAsked)
{
    VNodeRxSignalAd* level = Reception("Level");
    ASSERT_NE(level, nullptr);
    VSgbViewNodeRxSignal view(*level, *document, 30);
    EXPECT_LT(view.Delete(nullptr).Type(), 120);
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_EQ(Reception("Level"), nullptr);
    EXPECT_NE(Reception("Speed"), nullptr);
}

TEST_F(NodeRxSignalViewTest, ADeletedReceptionIsGoneFromTheSavedFile)
{
    // Opens the same body as a plain file, without the added link row, in place of the document
    // from SetUp. From here on `db()` and Reception refer to the new one.
    OpenBody(kReceptionBody, "plain_receptions.dbc");
    VNodeRxSignalAd* level = Reception("Level");
    ASSERT_NE(level, nullptr);
    {
        VSgbViewNodeRxSignal view(*level, *document, 30);
        EXPECT_LT(view.Delete(nullptr).Type(), 120);
    }
    // The reopened database is a separate one, so the lookups below go through `reopened`; `db()`
    // would only show the state in memory.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    VMessageAd* m1 = reopened->FindMessage("M1");
    ASSERT_NE(m1, nullptr);
    VMessageSignalAd* mapped = reopened->FindItem(*m1->GetDbID(), *reopened->FindSignal("Level")->GetDbID());
    // The mapping of Level in M1 must survive in the file. Only GW's entry as its receiver may be
    // missing, which the next check tests.
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(reopened->FindSubObject(*reopened->FindNode("GW"), *mapped), nullptr);
    VMessageSignalAd* speed = reopened->FindItem(*m1->GetDbID(), *reopened->FindSignal("Speed")->GetDbID());
    ASSERT_NE(speed, nullptr);
    EXPECT_NE(reopened->FindSubObject(*reopened->FindNode("GW"), *speed), nullptr);
    // Acts on the document that is still open, not on the reopened copy, and so also shows that
    // saving did not cost the undo step.
    Undo();
    EXPECT_NE(Reception("Level"), nullptr);
}

TEST_F(NodeRxSignalViewTest, AReceptionNamingItsTransmitterIsOnlyShown)
{
    EXPECT_THROW(CreateViewNodeRxSignalWithTxNode(*document, *reception), VSgbAssertException);
    // The view owns the copy (it goes with the view's reference).
    auto* named = new VNodeRxSignalAdWithTxNode(*reception);
    // The transmitter has to be set before the view is made, since the factory asserts on a
    // reception without one, as the first check shows.
    named->SetTxNode(Node("N1"));
    ASSERT_TRUE(named->HasTxNode());
    VSgbViewPtr view = CreateViewNodeRxSignalWithTxNode(*document, *named);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCaption(), "M1::Speed [RxNode: GW]");
    EXPECT_FALSE(view->CanDelete());
    EXPECT_FALSE(view->CanDelete(false));
    EXPECT_FALSE(view->CanEdit(false));
    VSgbViewNodeRxSignal plain(*reception, *document, 30);
    EXPECT_FALSE(view->CanCompare(static_cast<VSgbViewDataRoot&>(plain)));
    // The counterpart to the refusal above: a plain reception view can be compared, so the refusal
    // comes from the view that names its transmitter.
    EXPECT_TRUE(plain.CanCompare(static_cast<VSgbViewDataRoot&>(plain)));
    EXPECT_EQ(view->CreateDiffData(static_cast<VSgbViewDataRoot&>(plain)), nullptr);
    // Deleting is not just reported as impossible by CanDelete; a direct call asserts.
    EXPECT_THROW(view->Delete(nullptr), VSgbAssertException);
}

// The target maps Speed into M1 but Level only into another message; nobody receives them there.
constexpr char kTargetBody[] = R"(BU_: N1 GW
BO_ 291 M1: 8 N1
 SG_ Speed : 4|12@1+ (0.5,0) [0|2047] "km/h" Korvid__XXX
BO_ 300 M9: 8 N1
 SG_ Level : 0|8@1+ (1,0) [0|255] "" Korvid__XXX
)";

TEST_F(NodeRxSignalViewTest, TakeOverBringsTheMappingAndTheReception)
{
    const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + kTargetBody, "target.dbc");
    // Signals are matched by key: both files number them alike.
    ASSERT_EQ(IdsOf(targetPath).at("Level"), db().FindSignal("Level")->GetDbID()->id);
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(targetPath));
    std::vector<std::string> asked;
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 3;
    });
    // Collects the steps of the take-over, so that the whole of it can be undone at the end
    // through this one object.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewNodeRxSignal view(*Reception("Level"), *document, 30);
    EXPECT_LT(view.CopyHierarchyToDocument(*target, command, state).Type(), 120) << ::testing::PrintToString(ui.texts());
    // The message exists: asked once, and No to all keeps everything that exists.
    EXPECT_EQ(asked, std::vector<std::string> { "M1" });
    VSgbDatabase& other = target->GetDatabase();
    VMessageAd* message = other.FindMessage("M1");
    ASSERT_NE(message, nullptr);
    VSignalAd* level = other.FindSignal("Level");
    ASSERT_NE(level, nullptr);
    VMessageSignalAd* mapped = other.FindItem(*message->GetDbID(), *level->GetDbID());
    ASSERT_NE(mapped, nullptr);
    // 16 is the start bit in the source's M1. The target's own mapping in M9 starts at 0, so the
    // value shows which mapping was brought over.
    EXPECT_EQ(mapped->GetStartBit(), 16);
    EXPECT_NE(other.FindSubObject(*other.FindNode("GW"), *mapped), nullptr);
    VDataAdRoot* found = nullptr;
    // The same view that refers to the source's reception must now find its counterpart in the
    // target.
    EXPECT_TRUE(view.FindInDatabase(*target, found));
    EXPECT_NE(found, nullptr);

    // A later run finds the reception and asks with node, message and signal; No leaves it.
    asked.clear();
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 1;
    });
    // The second run gets its own command and state, so the size checked below counts this run
    // alone and the first command can still be undone separately.
    VSgbComposedCommand second(TheCommandManager());
    VSgbTakeOverState again;
    VSgbViewNode node(Node("GW"), *document, 30);
    EXPECT_LT(view.CopyLinkTo(*target, node, second, again, true).Type(), 120);
    SetOverwriteQuestion(nullptr);
    EXPECT_EQ(asked, std::vector<std::string> { "GW - M1 - Level" });
    // Declining the only question leaves the command empty: nothing was changed, so there is
    // nothing to undo.
    EXPECT_EQ(second.Size(), 0u);

    // Undoes the first run only. The mapping it added disappears, while M1 stays because the
    // target had it beforehand.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindItem(*message->GetDbID(), *level->GetDbID()), nullptr);
    EXPECT_NE(other.FindMessage("M1"), nullptr);
}


// A document that lacks the receiving node or the mapped signal has no such reception and none can
// be made there: refused before anything is recorded.
TEST_F(NodeRxSignalViewTest, NoReceptionIsMadeWhereAnEndIsMissing)
{
    struct Case
    {
        const char* name;
        const char* body;
    };
    // The first body has M1 with Speed mapped but no GW; the second has GW but neither the message
    // nor the signal. Each leaves one end of the reception without a counterpart.
    const Case cases[] = {
        { "without the node", "BU_: N1\nBO_ 291 M1: 8 N1\n SG_ Speed : 4|12@1+ (0.5,0) [0|2047] \"km/h\" N1\n" },
        { "without the message", "BU_: N1 GW\n" },
    };
    VSgbViewNodeRxSignal view(*reception, *document, 30);
    // Numbers the files one_end1.dbc and one_end2.dbc, so that the cases do not share a file.
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + c.body, "one_end" + std::to_string(++file) + ".dbc")));
        // Starts as a non-null dummy that is never dereferenced. Only then does the null check
        // below prove that the call itself clears the output on failure; `created` further down
        // works the same way.
        VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_FALSE(view.FindInDatabase(*target, found));
        EXPECT_EQ(found, nullptr);
        // Counts and undo steps are taken before the attempt, so the checks after it can tell a
        // clean refusal from one that left something behind.
        const std::size_t receptions = target->GetDatabase().GetNodeRxSignalList().size();
        const std::size_t steps = UndoSteps();
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_EQ(view.CreateInDatabase(*target, command, created).Type(), VValidationResult::RuntimeError_Unspecified);
        EXPECT_EQ(created, nullptr);
        EXPECT_EQ(command.Size(), 0u);
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_EQ(target->GetDatabase().GetNodeRxSignalList().size(), receptions);
    }
}

// Defines RxTimeout for node/signal pairs with the default 0 but sets no value. The overwrite test
// appends a different value line for source and target.
constexpr char kTimeoutBody[] = R"(BU_: N1 GW
BO_ 291 M1: 8 N1
 SG_ Speed : 4|12@1+ (0.5,0) [0|2047] "km/h" GW
BA_DEF_REL_ BU_SG_REL_ "RxTimeout" INT 0 1000;
BA_DEF_DEF_REL_ "RxTimeout" 0;
)";

/// The reception's own RxTimeout, or -1 when it has none.
double RxTimeoutOf(VSgbDatabase& database)
{
    VMessageAd* message = database.FindMessage("M1");
    VSignalAd* speed = database.FindSignal("Speed");
    VNodeAd* gateway = database.FindNode("GW");
    VAttrDefAd* definition = database.FindAttrDef("RxTimeout");
    // The lookups below take references, so all four results must be present before any is
    // dereferenced.
    if (!message || !speed || !gateway || !definition)
        return -1;
    VMessageSignalAd* mapped = database.FindItem(*message->GetDbID(), *speed->GetDbID());
    VNodeRxSignalAd* reception = mapped ? database.FindSubObject(*gateway, *mapped) : nullptr;
    // A reception is searched for by node and mapped signal, and the attribute by its definition,
    // so the value read belongs to this pair and not to the signal in general.
    const VSgbAttribute* attribute = reception ? reception->FindAttribute(*definition) : nullptr;
    const VAttrValAd* value = attribute ? attribute->GetAttrValAd() : nullptr;
    // The -1 cannot be mistaken for a stored value, because the definition allows only 0 to 1000.
    return value ? value->GetNumberValue() : -1;
}

struct OverwriteCase
{
    const char* name;
    // Returned as is by the question callback: 0 is Yes, 1 No, 2 Yes to all and 3 No to all.
    int answer;
    // The target's RxTimeout expected after the take-over: 20 if the source's value came over, 5
    // if the target kept its own.
    double timeout;
    friend void PrintTo(const OverwriteCase& c, std::ostream* out) { *out << c.name; }
};

// Builds directly on ViewFixture, since both databases come from files written in the test and the
// added link of the other fixture is not wanted.
class NodeRxSignalOverwriteTest : public testing::ViewFixture, public ::testing::WithParamInterface<OverwriteCase>
{
protected:
    void TearDown() override
    {
        SetOverwriteQuestion(nullptr);
        ViewFixture::TearDown();
    }
};

// Taking a reception over onto one the target has: Yes and Yes to all bring its attribute values,
// No and No to all leave the target's.
TEST_P(NodeRxSignalOverwriteTest, TheAnswerDecidesWhetherTheAttributeValuesComeOver)
{
    OpenBody(std::string(kTimeoutBody) + "BA_REL_ \"RxTimeout\" BU_SG_REL_ GW SG_ 291 Speed 20;\n", "source.dbc");
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kTimeoutBody
            + "BA_REL_ \"RxTimeout\" BU_SG_REL_ GW SG_ 291 Speed 5;\n",
        "target.dbc")));
    // Both starting values are confirmed first. Because 20 and 5 differ from each other and from
    // the default 0, the final value tells which side won.
    ASSERT_EQ(RxTimeoutOf(db()), 20);
    ASSERT_EQ(RxTimeoutOf(target->GetDatabase()), 5);
    std::vector<std::string> asked;
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return GetParam().answer;
    });
    VMessageAd* m1 = db().FindMessage("M1");
    VMessageSignalAd* mapped = db().FindItem(*m1->GetDbID(), *db().FindSignal("Speed")->GetDbID());
    ASSERT_NE(mapped, nullptr);
    VNodeRxSignalAd* reception = db().FindSubObject(*db().FindNode("GW"), *mapped);
    ASSERT_NE(reception, nullptr);
    VSgbViewNodeRxSignal view(*reception, *document, 30);
    VSgbViewNode node(*db().FindNode("GW"), *document, 30);
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    EXPECT_LT(view.CopyLinkTo(*target, node, command, state, true).Type(), 120);
    // The same single question is expected for all four answers; the "to all" variants do not
    // change how the first conflict is asked.
    EXPECT_EQ(asked, std::vector<std::string> { "GW - M1 - Speed" });
    EXPECT_EQ(RxTimeoutOf(target->GetDatabase()), GetParam().timeout);
    EXPECT_LT(command.Undo().Type(), 120);
    // Must be 5 for every answer: after Yes the old value is restored, and after No there was no
    // change to take back.
    EXPECT_EQ(RxTimeoutOf(target->GetDatabase()), 5);
}

// Yes and YesToAll expect the source's 20, No and NoToAll the target's 5.
INSTANTIATE_TEST_SUITE_P(Answers, NodeRxSignalOverwriteTest,
    ::testing::Values(OverwriteCase { "Yes", 0, 20 }, OverwriteCase { "No", 1, 5 }, OverwriteCase { "YesToAll", 2, 20 },
        OverwriteCase { "NoToAll", 3, 5 }),
    [](const ::testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.name); });

// Two attributes belong to the node/signal pair and two to the signal. RxMode gets no value line,
// so its default has to show. SigKind is stored as an index: 2 in "raw","scaled","coded", counted
// from 0, is "coded".
constexpr char kAttributeBody[] = R"(BU_: N1 GW
BO_ 291 M1: 8 N1
 SG_ Speed : 4|12@1+ (0.5,0) [0|2047] "km/h" GW
BA_DEF_REL_ BU_SG_REL_ "RxTimeout" INT 0 1000;
BA_DEF_REL_ BU_SG_REL_ "RxMode" ENUM "event","polled";
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_ SG_ "SigKind" ENUM "raw","scaled","coded";
BA_DEF_DEF_REL_ "RxTimeout" 0;
BA_DEF_DEF_REL_ "RxMode" "event";
BA_DEF_DEF_ "SigLevel" 5;
BA_DEF_DEF_ "SigKind" "raw";
BA_REL_ "RxTimeout" BU_SG_REL_ GW SG_ 291 Speed 20;
BA_ "SigLevel" SG_ 291 Speed 7;
BA_ "SigKind" SG_ 291 Speed 2;
)";

// A reception's attribute columns are its own (node/signal values) followed by its signal's: read,
// offered and written in their owner, and only its own are edited in place.
TEST_F(NodeRxSignalViewTest, AttributeColumnsAreTheReceptionsOwnThenItsSignals)
{
    OpenBody(kAttributeBody, "rx_attributes.dbc");
    VMessageAd* m1 = db().FindMessage("M1");
    VSignalAd* speed = db().FindSignal("Speed");
    ASSERT_TRUE(m1 && speed);
    VMessageSignalAd* mapped = db().FindItem(*m1->GetDbID(), *speed->GetDbID());
    ASSERT_NE(mapped, nullptr);
    VNodeRxSignalAd* received = db().FindSubObject(Node("GW"), *mapped);
    ASSERT_NE(received, nullptr);
    VSgbViewNodeRxSignal view(*received, *document, 30);
    VSgbTextList texts;
    view.GetAttributeValueTexts(texts, 30);
    // Own columns first: the set 20 and the default "event"; then the signal's 7, which replaces
    // its default 5, and the text for enum index 2.
    const VSgbTextList expected { "20", "event", "7", "coded" };
    ASSERT_EQ(texts, expected);
    struct Case
    {
        // Counts through both groups: 0 and 1 are the reception's own columns, 2 and 3 the
        // signal's.
        unsigned column;
        bool editable;
        VSgbTextList choices;
    };
    const Case cases[] = {
        { 0, true, {} },
        { 1, false, { "event", "polled" } }, // chosen from its list, not typed
        { 2, false, {} },
        { 3, false, { "raw", "scaled", "coded" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(view.GetAttributeValueText(c.column), expected[c.column]);
        EXPECT_EQ(view.CanEditAttribute(c.column), c.editable);
        VSgbTextList choices;
        // The return value has to agree with the list: true where there are choices, false with an
        // empty list for the two integer columns.
        EXPECT_EQ(view.GetAttributeEnumTexts(c.column, choices), !c.choices.empty());
        EXPECT_EQ(choices, c.choices);
    }
    // A value typed into a signal column goes to the signal; one typed into an own column to the reception.
    EXPECT_LT(view.SetAttributeValueText(*received->GetDbID(), 2, "9", *received->GetOptID1(),
                  *received->GetOptID2(), nullptr)
                  .Type(),
        120);
    // Column 0 is an own column, so this value stays with GW's reception; the ids passed along are
    // those of the reception in both calls.
    EXPECT_LT(view.SetAttributeValueText(*received->GetDbID(), 0, "30", *received->GetOptID1(),
                  *received->GetOptID2(), nullptr)
                  .Type(),
        120);
    // Reads the values through a new view, so the result comes from the stored data and not from
    // anything the edited view might hold.
    VSgbViewNodeRxSignal again(*received, *document, 30);
    VSgbTextList after;
    again.GetAttributeValueTexts(after, 30);
    EXPECT_EQ(after, (VSgbTextList { "30", "event", "9", "coded" }));
    VSgbViewSignal signalView(*speed, *document, 30);
    // The signal's own view starts with SigLevel at column 0, the column that is 2 in the
    // reception's view behind its two own ones. Reading 9 here proves that the edit reached the
    // signal.
    EXPECT_EQ(signalView.GetAttributeValueText(0), "9");
    // The list's header: the own definitions' columns, then the signal's, only in wide lists.
    VSgbColumnTitles titles;
    view.GetColumnTitles(titles, 30);
    // Needed before the loop: the size is unsigned, so subtracting 4 from a shorter list would
    // wrap around to a huge index.
    ASSERT_GE(titles.size(), 4u);
    std::vector<std::string> last;
    for (std::size_t i = titles.size() - 4; i < titles.size(); ++i)
        last.push_back(titles[i].title);
    EXPECT_EQ(last, (std::vector<std::string> { "RxTimeout", "RxMode", "SigLevel", "SigKind" }));
    VSgbColumnTitles narrow;
    // The same view of kind 30 is asked for kind 10, so the titles must follow the kind passed in
    // and not the one the view was built with.
    view.GetColumnTitles(narrow, 10);
    for (const VSgbColumnTitle& title : narrow)
        EXPECT_TRUE(title.title != "RxTimeout" && title.title != "SigLevel") << "a list of kind 10 has no attribute columns";
}

} // namespace
} // namespace editor
