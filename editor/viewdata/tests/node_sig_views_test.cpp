// A node's direct signal links: signal rows by list kind, the rows lined up under the message-signal
// columns and the gateway rows, what may change, edits that reach the signal, and the take-over of
// links into another document.
#include "editor/viewdata/node_sig_views.h"

#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/branch_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The counts and texts expected below come from this text. N1 sends M1, M2 and M3, which carry
// five signals in all (Speed, Level, P1, P2, Sub). GW is named as receiver of Speed and Level
// only, so it receives two signals in two messages. M4 is sent by GW and carries no signal. Speed
// is the one signal with a comment and with its own SigLevel, 7 instead of the default 5. Adding a
// signal, a receiver or a sender here shifts those numbers.
constexpr char kLinkBody[] = R"(BU_: N1 GW
BO_ 100 M1: 8 N1
 SG_ Speed : 0|12@1+ (0.5,0) [0|2047] "km/h" GW
BO_ 200 M2: 8 N1
 SG_ Level : 0|8@1+ (1,0) [0|255] "" GW
BO_ 300 M3: 8 N1
 SG_ P1 : 0|16@1+ (1,0) [0|65535] "" Korvid__XXX
 SG_ P2 : 16|16@1+ (1,0) [0|65535] "" Korvid__XXX
 SG_ Sub : 32|8@1+ (1,0) [0|255] "" Korvid__XXX
BO_ 400 M4: 8 GW
CM_ SG_ 100 Speed "vehicle speed";
BA_DEF_ SG_ "SigLevel" INT 0 100;
BA_DEF_DEF_ "SigLevel" 5;
BA_ "SigLevel" SG_ 100 Speed 7;
)";

/// A document over the DBC text with the node-signal link tables of the test provider.
class NodeSigViewTest : public testing::ViewFixture
{
protected:
    // The DBC text declares no direct node-signal links, so they are supplied as table rows beside
    // it. The file has to be written first, because the rows refer to nodes and signals by the
    // keys that IdsOf reads back from that file. Afterwards GW receives Speed and N1 sends Speed,
    // one row in each table.
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + body, "links.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        VNodeSig rx;
        // The first key is the node's and the second the signal's. Both are made by the same
        // function and the same row type serves both tables, so the compiler does not notice a
        // swap.
        rx.first = testing::Key(ids.at("GW"));
        rx.second = testing::Key(ids.at("Speed"));
        content.nodeRxSignals = { rx };
        VNodeSig tx;
        tx.first = testing::Key(ids.at("N1"));
        tx.second = testing::Key(ids.at("Speed"));
        content.nodeTxSignals = { tx };
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        // The document takes the opened database over, so from here on it is reached through db()
        // and the local pointer is empty.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(db().HasNodeRxSigTable());
        ASSERT_TRUE(db().HasNodeTxSigTable());
        rxLink = db().FindNodeRxSig(Node("GW"), Signal("Speed"));
        txLink = db().FindNodeTxSig(Node("N1"), Signal("Speed"));
        ASSERT_NE(rxLink, nullptr);
        ASSERT_NE(txLink, nullptr);
    }
    // Both lookups dereference the result unchecked, so the name must exist in the source
    // document. Where an object may be absent, the tests call the Find functions and compare with
    // nullptr.
    VNodeAd& Node(const std::string& name) { return *db().FindNode(name); }
    VSignalAd& Signal(const std::string& name) { return *db().FindSignal(name); }
    static std::vector<int> Widths(const VSgbColumnTitles& titles)
    {
        std::vector<int> widths;
        for (const VSgbColumnTitle& title : titles)
            widths.push_back(title.width);
        return widths;
    }

    /// The file's text after the common header.
    std::string body = kLinkBody;
    // Both links are looked up by SetUp in the document's database and are not deleted by the
    // fixture. A test that deletes a link should look it up again instead of going on with these
    // pointers.
    VNodeRxSigAd* rxLink = nullptr;
    VNodeTxSigAd* txLink = nullptr;
};

TEST_F(NodeSigViewTest, ColumnsFollowTheListKind)
{
    struct Case
    {
        // The same number is given to the view's constructor and to each call that asks for titles
        // or texts, so one case checks one consistent column set.
        int listKind;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases {
        { 5, { "Name", "Length [Bit]" } },
        { 10, { "Name", "Length [Bit]", "Byte Order", "Value Type" } },
        { 20, { "Name", "Length [Bit]", "Byte Order", "Value Type", "Initial Value", "Factor", "Offset", "Minimum",
                  "Maximum", "Unit", "SigLevel" } },
        { 30, { "Name", "Length [Bit]", "Byte Order", "Value Type", "Initial Value", "Factor", "Offset", "Minimum",
                  "Maximum", "Unit", "Comment", "SigLevel" } },
    };
    // Kinds 5 and 10 show properties only, kinds 20 and 30 add one column for SigLevel. Kind 20
    // therefore has 11 titles for 10 properties, and kind 30 has 12 titles for 11, the extra
    // property being the comment.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listKind);
        VSgbViewNodeRxSig view(*rxLink, *document, c.listKind);
        VSgbColumnTitles titles;
        view.GetColumnTitles(titles, c.listKind);
        std::vector<std::string> names;
        for (const VSgbColumnTitle& title : titles)
            names.push_back(title.title);
        EXPECT_EQ(names, c.titles);
        // The attribute column sits after the properties: the signal's definition, an integer.
        const std::size_t properties = c.listKind > 10 ? c.titles.size() - 1 : c.titles.size();
        EXPECT_EQ(view.GetPropertyColumnCount(), static_cast<int>(properties));
        if (c.listKind > 10)
            EXPECT_EQ(titles.back().width, 50);
        // Property texts leave the attribute out, so for kind 30 there are 11 texts under 12
        // titles. The attribute's text is read through GetColumnText or GetAttributeValueText
        // instead.
        VSgbTextList texts;
        view.GetPropertyTexts(texts, c.listKind);
        EXPECT_EQ(texts.size(), properties);
    }
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    VSgbColumnTitles titles;
    tx.GetColumnTitles(titles, 30);
    // The last title is SigLevel, whose width is checked in the loop above. Without it the eleven
    // property widths remain, from 250 for the name to 150 for the comment.
    titles.pop_back();
    EXPECT_EQ(Widths(titles), (std::vector<int> { 250, 50, 100, 100, 50, 50, 50, 50, 50, 100, 150 }));
}

TEST_F(NodeSigViewTest, TheFullListNamesTheNodeBesideEachSignal)
{
    // The node's list of its links names the node beside each signal; the signal's attribute last.
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    VSgbColumnTitles titles;
    // Unlike GetColumnTitles, which goes from the name straight to the length, this list puts the
    // node at index 1, so column indexes of the two lists do not match from there on.
    rx.GetAllColumnTitles(titles);
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[0].title, "Name");
    EXPECT_EQ(titles[1].title, "Node");
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles.back().title, "SigLevel");
    // The sent links' list has the same columns, with the attributes of the sent links' type.
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    VSgbColumnTitles sent;
    tx.GetAllColumnTitles(sent);
    EXPECT_EQ(sent.size(), titles.size());
    EXPECT_EQ(sent[1].title, "Node");
}

TEST_F(NodeSigViewTest, RowsReadAsTheSignalAndAttributesAsItsOwn)
{
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    // The description is put together from both ends of the link: the signal gives the name, the
    // value type and the length of 12 bits, the node stands in the brackets. Only the Rx or Tx
    // word and the node differ between the two rows.
    EXPECT_EQ(rx.GetDescription(), "Node - Rx Signal: Speed [GW],     Value Type: Unsigned,     Length [Bit]: 12");
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    EXPECT_EQ(tx.GetDescription(), "Node - Tx Signal: Speed [N1],     Value Type: Unsigned,     Length [Bit]: 12");
    EXPECT_EQ(rx.GetTreeMenuId(), 241);
    EXPECT_EQ(tx.GetListMenuId(), 242);
    EXPECT_EQ(rx.GetIconIndex(false), 26);
    EXPECT_EQ(tx.GetIconIndex(true), 25);
    EXPECT_EQ(rx.GetComment(), "vehicle speed");
    EXPECT_EQ(rx.GetSignalName(), "Speed");
    EXPECT_EQ(&rx.GetNodeAd(), &Node("GW"));

    VSgbTextList expected;
    // The signal's own view supplies the expected texts, so the link row has to agree with it
    // column by column. Index 5 is the factor, after name, length, byte order, value type and
    // initial value, which for Speed is 0.5.
    VSgbViewSignal(Signal("Speed"), *document, 30).GetPropertyTexts(expected, 30);
    VSgbTextList texts;
    rx.GetPropertyTexts(texts, 30);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(texts[5], "0.5");

    // No definitions of the link's type: attribute 0 is the signal's first, owned by the signal and
    // never edited from the row.
    EXPECT_EQ(rx.GetOwnAttributeCount(), 0u);
    EXPECT_EQ(rx.GetAttributeValueText(0), "7");
    EXPECT_FALSE(rx.CanEditAttribute(0));
    // For kind 30 this is 11, which is also the index of the first attribute column because
    // columns count from 0. Column 11 is therefore SigLevel with the value 7.
    const unsigned properties = static_cast<unsigned>(rx.GetPropertyColumnCount());
    // Only the name column belongs to the link itself. The columns checked after it, the length
    // and the attribute, belong to the signal that the link refers to.
    EXPECT_EQ(rx.GetColumnOwner(0), ColumnOwnerSelf);
    EXPECT_EQ(rx.GetColumnOwner(1), ColumnOwnerMember);
    EXPECT_EQ(rx.GetColumnOwner(properties), ColumnOwnerMember);
    EXPECT_EQ(rx.GetColumnText(properties), "7");

    testing::RecordingList list;
    rx.FillListView(list, nullptr);
    EXPECT_EQ(list.caption, rx.GetDescription());
}

// The signal's first definition an enumeration: a link row without definitions of its own offers the
// signal's choices from its first attribute column on, as the signal's own row does.
class NodeSigEnumTest : public NodeSigViewTest
{
protected:
    // The text is changed in the constructor because the test framework constructs the fixture
    // before it calls SetUp, and SetUp writes the file. A change made after that would not reach
    // the document.
    NodeSigEnumTest()
    {
        // Inserting before the first signal definition puts SigMode ahead of SigLevel, which makes
        // it attribute 0 and SigLevel attribute 1. The searched text has to stay in the body,
        // since inserting at a position that was not found throws.
        body.insert(body.find("BA_DEF_ SG_"), "BA_DEF_ SG_ \"SigMode\" ENUM \"off\",\"on\",\"auto\";\n");
        body.insert(body.find("BA_DEF_DEF_"), "BA_DEF_DEF_ \"SigMode\" \"off\";\n");
    }
};

TEST_F(NodeSigEnumTest, AttributeChoicesAreTheSignals)
{
    VSgbViewSignal signal(Signal("Speed"), *document, 30);
    VSgbTextList first;
    // The signal's own answer is pinned to the three choices first. The comparisons below only ask
    // for equality, so two empty answers would otherwise pass as well.
    ASSERT_TRUE(signal.GetAttributeEnumTexts(0, first));
    ASSERT_EQ(first, (VSgbTextList { "off", "on", "auto" }));
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    ASSERT_EQ(rx.GetOwnAttributeCount(), 0u);
    // Index 0 is the enumeration SigMode and index 1 the integer SigLevel, so the loop covers an
    // attribute with choices and one after it. Both the returned flag and the collected texts must
    // match the signal's, for the received and the sent link alike.
    for (VSgbViewDataRoot* row : { static_cast<VSgbViewDataRoot*>(&rx), static_cast<VSgbViewDataRoot*>(&tx) })
        for (unsigned index = 0; index < 2; ++index) {
            SCOPED_TRACE(index);
            VSgbTextList expected;
            const bool isEnum = signal.GetAttributeEnumTexts(index, expected);
            VSgbTextList texts;
            EXPECT_EQ(row->GetAttributeEnumTexts(index, texts), isEnum);
            EXPECT_EQ(texts, expected);
        }
}

TEST_F(NodeSigViewTest, TheNameCannotChangeAndTheOtherColumnsAnswerAsTheSignal)
{
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    VSgbViewSignal signal(Signal("Speed"), *document, 30);
    // The name column stands for the link, so it is refused with 205, while the same column of the
    // signal's own row answers 0 and can be renamed there.
    EXPECT_EQ(rx.CheckModifiable(0).Type(), 205);
    EXPECT_EQ(signal.CheckModifiable(0).Type(), 0);
    // Columns 1 to 10 are the remaining ones of the 11 properties of kind 30. The signal's answer
    // is the reference, so the test holds whichever of them the signal itself allows.
    for (int column = 1; column <= 10; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(rx.CheckModifiable(column).Type(), signal.CheckModifiable(column).Type());
    }
}

TEST_F(NodeSigViewTest, EditsFromTheRowChangeTheSignal)
{
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    const std::size_t steps = UndoSteps();
    // The result type alone does not prove an edit: refusals further down in this file answer 3,
    // which is below 120 too. That is why the signal is read after each call.
    EXPECT_LT(tx.SetFactorText("2", nullptr).Type(), 120);
    EXPECT_EQ(Signal("Speed").GetFactor(), 2.0);
    EXPECT_LT(tx.SetSignalComment("changed", nullptr).Type(), 120);
    EXPECT_EQ(Signal("Speed").GetComment(), "changed");
    // A signal attribute set through the row is the signal's value.
    EXPECT_LT(tx.SetAttributeValueText(*txLink->GetDbID(), 0, "9", *txLink->GetOptID1(), *txLink->GetOptID2(), nullptr).Type(), 120);
    EXPECT_EQ(VSgbViewSignal(Signal("Speed"), *document, 30).GetAttributeValueText(0), "9");
    // Each of the three edits is one undo step. The undos run backwards: SigLevel from 9 to 7,
    // then the comment, then the factor from 2 to 0.5.
    EXPECT_EQ(UndoSteps(), steps + 3);
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(Signal("Speed").GetFactor(), 0.5);
    EXPECT_EQ(Signal("Speed").GetComment(), "vehicle speed");
    EXPECT_EQ(VSgbViewSignal(Signal("Speed"), *document, 30).GetAttributeValueText(0), "7");
}

TEST_F(NodeSigViewTest, UnmappedRowsLineUpUnderTheMessageSignalColumns)
{
    VSgbViewNodeRxSigUnmapped rx(*rxLink, *document, 30);
    VSgbViewNodeTxSigUnmapped tx(*txLink, *document, 30);
    for (VSgbViewDataRoot* view : std::vector<VSgbViewDataRoot*> { &rx, &tx }) {
        // The 14 columns are the signal's 11 properties with three more between the name and the
        // length. The title count is 14 too, so these rows show no attribute column, although
        // SigLevel is defined for signals.
        EXPECT_EQ(view->GetPropertyColumnCount(), 14);
        VSgbColumnTitles titles;
        view->GetColumnTitles(titles, 30);
        ASSERT_EQ(titles.size(), 14u);
        EXPECT_EQ(titles[0].title, "Signal");
        EXPECT_EQ(titles[1].title, "Message");
        EXPECT_EQ(titles[3].title, "Startbit");
    }
    VSgbTextList texts;
    rx.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 14u);
    // Columns 1 to 3, among them the message and the start bit, depend on a mapping into a message
    // and read "-" for a direct link. The length of 12 comes at index 4, where a message signal
    // row has it too.
    EXPECT_EQ((VSgbTextList(texts.begin(), texts.begin() + 5)), (VSgbTextList { "Speed", "-", "-", "-", "12" }));
    EXPECT_EQ(texts.back(), "vehicle speed");
    VSgbColumnTitles short5;
    rx.GetColumnTitles(short5, 5);
    EXPECT_EQ(short5.size(), 5u);
}

TEST_F(NodeSigViewTest, GatewayRowsNameTheMessageOfTheSignal)
{
    VNodeAd& gateway = Node("GW");
    VSignalAd& speed = Signal("Speed");
    // The same two view objects are asked again after each change below and must answer "M1", then
    // "<<multiple>>", then "-". The message name has to follow the document and cannot be fixed
    // when the view is made.
    VSgbViewGWSourceSignal source(*rxLink, *document, 30);
    VSgbViewGWDestSignal dest(*txLink, *document, 30);
    EXPECT_EQ(source.GetPropertyColumnCount(), 2);
    // The source and destination rows are different classes, so the helper takes either one
    // through a generic parameter.
    auto texts = [](auto& view) {
        VSgbTextList row;
        view.GetPropertyTexts(row, 30);
        return row;
    };
    EXPECT_EQ(texts(source), (VSgbTextList { "Speed", "M1" }));
    EXPECT_EQ(texts(dest), (VSgbTextList { "Speed", "M1" }));

    // Mapped into a second message that the gateway also receives and N1 sends.
    VMessageAd& m2 = *db().FindMessage("M2");
    VMessageSignalAd* second = nullptr;
    // The new mapping comes back through the reference parameter. It is needed twice, first to let
    // GW receive it and at the end to delete it.
    ASSERT_LT(document->CreateDataAd(m2, speed, false, second, nullptr).Type(), 120);
    ASSERT_NE(second, nullptr);
    VNodeRxSignalAd* reception = nullptr;
    ASSERT_LT(document->CreateDataAd(gateway, *second, false, reception, nullptr).Type(), 120);
    EXPECT_EQ(texts(source), (VSgbTextList { "Speed", "<<multiple>>" }));
    EXPECT_EQ(texts(dest), (VSgbTextList { "Speed", "<<multiple>>" }));

    // Received in no message at all.
    for (VMessageSignalAd* mapped : { db().FindItem(*db().FindMessage("M1")->GetDbID(), *speed.GetDbID()), second })
        ASSERT_LT(document->DeleteDataAd(*mapped, nullptr, true).Type(), 120);
    // Both mappings are gone, but the direct links and Speed itself remain, so the rows still name
    // the signal and only the message becomes "-".
    EXPECT_EQ(texts(source), (VSgbTextList { "Speed", "-" }));
    EXPECT_EQ(texts(dest), (VSgbTextList { "Speed", "-" }));
}

TEST_F(NodeSigViewTest, TheFactoryMakesTheLinkViews)
{
    VSgbViewPtr rx = CreateViewFor(*document, *rxLink, 10);
    VSgbViewPtr tx = CreateViewFor(*document, *txLink, 10);
    ASSERT_NE(dynamic_cast<VSgbViewNodeRxSig*>(rx.get()), nullptr);
    ASSERT_NE(dynamic_cast<VSgbViewNodeTxSig*>(tx.get()), nullptr);
    // The view is requested with 10 and still counts 11 properties, as a view of kind 30 does,
    // whereas one constructed directly with 10 counts 4. The number given to the factory does not
    // limit the property columns here.
    EXPECT_EQ(rx->GetPropertyColumnCount(), 11);
    EXPECT_TRUE(rx->IsSameObject(*rx->Clone()));
    // Two views can be compared when they show the same sort of link, whatever number they were
    // requested with. A received and a sent link cannot, even though both refer to Speed.
    EXPECT_TRUE(rx->CanCompare(*CreateViewFor(*document, *rxLink, 30)));
    EXPECT_FALSE(rx->CanCompare(*tx));
}

TEST_F(NodeSigViewTest, DeletingALinkKeepsTheSignal)
{
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    // Deleting the row removes the relation between GW and Speed and leaves the signal in the
    // database. After the undo the link is searched for by its two ends, so the test does not
    // depend on the old object coming back.
    ASSERT_LT(rx.Delete(nullptr).Type(), 120);
    EXPECT_EQ(db().FindNodeRxSig(Node("GW"), Signal("Speed")), nullptr);
    EXPECT_NE(db().FindSignal("Speed"), nullptr);
    Undo();
    EXPECT_NE(db().FindNodeRxSig(Node("GW"), Signal("Speed")), nullptr);
}

// This host hands out its own recording list for any view instead of opening a window. The list
// lives inside the host, so it can be read only while the host exists.
class LinkFolderWindowHost : public VSgbExplorerHost
{
public:
    VSgbExplorerList* OpenListFrame(VSgbDatabaseDocument&, VSgbViewDataRoot&) override { return &list; }
    testing::RecordingList list;
};

/// How a signal dropped on a node's received-signals folder is taken.
struct SignalDropCase
{
    const char* name;
    const char* signal;
    /// Packet signals the signal is made a member of first.
    std::vector<const char*> packets;
    // The result type expected from Drop: 0 when the link is made, 3 when it is refused.
    int code;
    /// What the refusal's box says (empty: no box).
    std::string text;
    /// Parameter cases print by name.
    friend void PrintTo(const SignalDropCase& c, std::ostream* out) { *out << c.name; }
};

class NodeSigFolderTest : public NodeSigViewTest, public ::testing::WithParamInterface<SignalDropCase>
{
};

TEST_P(NodeSigFolderTest, SignalsDroppedOnTheFolderAreLinkedOnce)
{
    const SignalDropCase& c = GetParam();
    VNodeAd& gateway = Node("GW");
    for (const char* name : c.packets) {
        // The row is a copy, so the changed value type takes effect only through SetRow. This
        // happens before the signal becomes a member of the packet, and before the undo steps are
        // counted, so the preparation does not disturb that count.
        VSignal row = Signal(name).GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        Signal(name).SetRow(row);
        VSignalSubsignalAd* member = nullptr;
        ASSERT_LT(document->CreateDataAd(Signal(name), Signal(c.signal), member, nullptr).Type(), 120);
    }
    ASSERT_NE(gateway.GetRxSignalsAd(), nullptr);
    VSgbViewPtr made = CreateViewFor(*document, *gateway.GetRxSignalsAd(), 30);
    auto* folder = dynamic_cast<VSgbViewNodeRxSigs*>(made.get());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetDescription(), "1 Signal(s)");
    EXPECT_EQ(folder->GetTreeMenuId(), 180);
    // The drop effect is DropLink in all four cases, including the three that Drop then refuses.
    // The effect shown while dragging therefore says nothing about an existing link or a packet
    // membership; those are checked when the signal is dropped.
    VSgbViewSignal dragged(Signal(c.signal), *document, 30);
    VSgbViewDataRoot& asDragged = dragged;
    // Link whatever keys are held.
    for (unsigned keys : { 0u, 8u, 0x2Cu })
        EXPECT_EQ(asDragged.GetDropEffect(keys, *folder), DropLink) << keys;
    const std::size_t steps = UndoSteps();
    // A refusal must leave things as they were, which differs by case: Speed is linked already and
    // has to stay linked, while Sub has no link and must not get one.
    const bool linkedBefore = db().FindNodeRxSig(gateway, Signal(c.signal)) != nullptr;
    EXPECT_EQ(asDragged.Drop(*folder, nullptr).Type(), c.code);
    // The expected text decides the branch. Without one the link is made silently, the folder goes
    // from 1 to 2 signals, and a single undo removes the link again. With one, exactly that box
    // appears and no undo step is added.
    if (c.text.empty()) {
        EXPECT_TRUE(ui.texts().empty());
        EXPECT_NE(db().FindNodeRxSig(gateway, Signal(c.signal)), nullptr);
        EXPECT_EQ(folder->GetDescription(), "2 Signal(s)");
        EXPECT_EQ(UndoSteps(), steps + 1);
        Undo();
        EXPECT_EQ(db().FindNodeRxSig(gateway, Signal(c.signal)), nullptr);
    } else {
        EXPECT_EQ(ui.texts(), std::vector<std::string> { c.text });
        EXPECT_EQ(db().FindNodeRxSig(gateway, Signal(c.signal)) != nullptr, linkedBefore);
        EXPECT_EQ(UndoSteps(), steps);
    }
}

// The case name also becomes the test's name, so it has to be unique and may hold only letters and
// digits. The two packet cases differ in how the packet is named: one packet appears by its name,
// two appear as "<<multiple>>".
INSTANTIATE_TEST_SUITE_P(Drops, NodeSigFolderTest,
    ::testing::Values(SignalDropCase { "NewSignal", "Level", {}, 0, "" },
        SignalDropCase { "AlreadyReceived", "Speed", {}, 3,
            "The signal 'Speed' is already being used \nby the node 'GW'. \n\nThe link cannot be created." },
        SignalDropCase { "SubsignalOfOnePacket", "Sub", { "P1" }, 3,
            "The signal 'Sub' is a subsignal of the packet signal 'P1'.\nThe desired link cannot be made to a subsignal. "
            "It must be made to the packet signal." },
        SignalDropCase { "SubsignalOfTwoPackets", "Sub", { "P1", "P2" }, 3,
            "The signal 'Sub' is a subsignal of the packet signal '<<multiple>>'.\nThe desired link cannot be made to a "
            "subsignal. It must be made to the packet signal." }),
    [](const ::testing::TestParamInfo<SignalDropCase>& info) { return std::string(info.param.name); });

TEST_F(NodeSigViewTest, TheNodeFoldersCountTheirObjectsAndTakeLinksOfTheirOwnDocument)
{
    VNodeAd& gateway = Node("GW");
    VNodeAd& sender = Node("N1");
    // A node has separate folders for direct links and for signals carried in messages, and their
    // counts are independent. N1 has one direct sent link but sends five signals through M1, M2
    // and M3; GW has one direct received link but receives two signals.
    VSgbViewNodeTxSigs sent(*sender.GetTxSignalsAd(), sender, *document);
    EXPECT_EQ(sent.GetDescription(), "1 Signal(s)");
    EXPECT_EQ(sent.GetListMenuId(), 251);
    VSgbViewNodeRxSignals mapped(*gateway.GetMappedRxSignalsAd(), gateway, *document);
    EXPECT_EQ(mapped.GetDescription(), "2 Signal(s)");
    VSgbViewNodeRxMessages messages(*gateway.GetRxMessagesAd(), gateway, *document);
    EXPECT_EQ(messages.GetDescription(), "2 Message(s)");
    VSgbViewNodeTxSignals carried(*sender.GetMappedTxSignalsAd(), sender, *document);
    EXPECT_EQ(carried.GetDescription(), "5 Signal(s)");
    testing::RecordingList list;
    sent.FillListView(list, nullptr);
    EXPECT_EQ(list.caption, "1 Signal(s)");
    ASSERT_NE(dynamic_cast<const VSgbViewNodeTxSigs*>(list.GetListOwner()), nullptr);
    {
        // The host is a local object, so the previous one is put back before the block ends.
        // Otherwise the registered pointer would outlive the host.
        LinkFolderWindowHost host;
        VSgbExplorerHost* previous = SetExplorerHost(&host);
        EXPECT_EQ(sent.OpenView(), &host.list);
        SetExplorerHost(previous);
        EXPECT_EQ(host.list.title, "Tx Signals from node 'N1'");
        EXPECT_EQ(host.list.caption, "1 Signal(s)");
    }

    // A message signal dropped on the received ones: the node receives it.
    VMessageSignalAd* p1 = db().FindItem(*db().FindMessage("M3")->GetDbID(), *Signal("P1").GetDbID());
    ASSERT_NE(p1, nullptr);
    VSgbViewMessageSignal dragged(*p1, *document, 14, 30);
    VSgbViewDataRoot& asDragged = dragged;
    EXPECT_EQ(asDragged.GetDropEffect(0, mapped), DropLink);
    EXPECT_LT(asDragged.Drop(mapped, nullptr).Type(), 120);
    EXPECT_NE(db().FindSubObject(gateway, *p1), nullptr);
    EXPECT_EQ(mapped.GetDescription(), "3 Signal(s)");

    // A signal of another document is not linked.
    auto other = std::make_unique<VSgbDatabaseDocument>();
    // The other document is made from the same text and holds a signal Level as well. The name
    // cannot be the reason for the refusal, only the document the signal belongs to.
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kLinkBody, "other.dbc")));
    VSgbViewSignal foreign(*other->GetDatabase().FindSignal("Level"), *other, 30);
    EXPECT_FALSE(sent.CanInsertLink(foreign));
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(foreign).GetDropEffect(0, sent), DropNone);
}

TEST_F(NodeSigViewTest, ASentSignalLinkedIntoAMessageOfItsNodeIsMapped)
{
    // The drop target is the relation between N1 and M3, not the message alone, so the row knows
    // the sending node. N1 is also the sender in the signal link, which is the condition for
    // mapping Speed into M3.
    VNodeTxMsgAd* sendsM3 = db().FindRelationByIds(Node("N1"), *db().FindMessage("M3"));
    ASSERT_NE(sendsM3, nullptr);
    VSgbViewNodeTxMsg row(*sendsM3, *document, 30);
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    VSgbViewDataRoot& dragged = tx;
    VSgbViewDataRoot& target = row;
    for (unsigned keys : { 0u, 8u, 0x2Cu })
        EXPECT_EQ(dragged.GetDropEffect(keys, target), DropLink) << keys;
    EXPECT_TRUE(dragged.CanInsertLink(target));
    const std::size_t steps = UndoSteps();
    ASSERT_LT(dragged.Drop(target, nullptr).Type(), 120);
    VMessageSignalAd* mapped = db().FindItem(*db().FindMessage("M3")->GetDbID(), *Signal("Speed").GetDbID());
    ASSERT_NE(mapped, nullptr);
    // Creating the mapping counts as one step, so one undo removes it and the count is back at its
    // starting value. The last check of this test relies on that.
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(db().FindItem(*db().FindMessage("M3")->GetDbID(), *Signal("Speed").GetDbID()), nullptr);

    // A message the node does not send refuses it.
    VMessageAd& m4 = *db().FindMessage("M4");
    VNodeTxMsgAd* gwSends = db().FindRelationByIds(Node("GW"), m4);
    ASSERT_NE(gwSends, nullptr);
    VSgbViewNodeTxMsg other(*gwSends, *document, 30);
    // GW sends M4, while the dragged link belongs to N1, so the ends do not fit. InsertLink
    // answers 3 after showing its message, and neither a mapping nor an undo step results.
    EXPECT_EQ(dragged.InsertLink(other, nullptr).Type(), 3);
    EXPECT_EQ(ui.texts().back(), "The message 'M4' is not transmitted by node 'N1'.\nThe desired link can only be made to a "
                                 "message transmitted \nby the same node as Tx signal.");
    EXPECT_EQ(db().FindItem(*m4.GetDbID(), *Signal("Speed").GetDbID()), nullptr);
    EXPECT_EQ(UndoSteps(), steps);
}

/// A second document of the same kind to take links over into.
class NodeSigTakeOverTest : public NodeSigViewTest
{
protected:
    // The target has the same nodes, messages and signals as the source and differs only in its
    // direct links. GW is linked to Level instead of Speed, and the sent links start with no rows.
    // Both source links are therefore missing there while both their ends exist.
    void SetUp() override
    {
        NodeSigViewTest::SetUp();
        const std::string targetPath = testing::WriteDbc(std::string(testing::kHeader) + kLinkBody, "target.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(targetPath);
        testing::TestTableContent content;
        content.writable = true;
        VNodeSig rx;
        rx.first = testing::Key(ids.at("GW"));
        rx.second = testing::Key(ids.at("Level"));
        content.nodeRxSignals = { rx };
        content.nodeTxSignals = std::vector<VNodeSig> {};
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, targetPath, content), 0);
        target = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    void TearDown() override
    {
        // The questions set by the tests capture local variables of the test body by reference.
        // They must be removed here, as those variables are gone by now.
        SetOverwriteQuestion(nullptr);
        target.reset();
        NodeSigViewTest::TearDown();
    }

    std::unique_ptr<VSgbDatabaseDocument> target;
};

TEST_F(NodeSigTakeOverTest, MissingLinksAreCreatedOnceAndExistingOnesAsked)
{
    std::vector<std::string> asked;
    // The answer 3 is kept in the state as the mode for the rest of the run. Both links lead to
    // Speed, but only the first one asks about it, so the name is recorded once.
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 3;
    });
    VSgbDatabase& other = target->GetDatabase();
    VSignalAd* speed = other.FindSignal("Speed");
    ASSERT_NE(speed, nullptr);
    ASSERT_EQ(other.FindNodeRxSig(*other.FindNode("GW"), *speed), nullptr);
    // The command collects the changes made in the target so that they can be taken back together
    // at the end. The state is separate and remembers what the run has handled and answered.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    EXPECT_LT(rx.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_LT(tx.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    // The signals exist there: mode 3 skips them without changing anything, the links are new.
    EXPECT_NE(other.FindNodeRxSig(*other.FindNode("GW"), *speed), nullptr);
    EXPECT_NE(other.FindNodeTxSig(*other.FindNode("N1"), *speed), nullptr);
    EXPECT_TRUE(state.handled.count(rxLink));
    const std::size_t commands = command.Size();
    // Reached again in the same run: nothing more.
    VSgbViewNode node(Node("GW"), *document, 30);
    // The source link is in the handled set after the first copy, so this call returns without a
    // question and without adding a command.
    EXPECT_LT(rx.CopyLinkTo(*target, node, command, state, true).Type(), 120);
    EXPECT_EQ(command.Size(), commands);
    EXPECT_EQ(asked, (std::vector<std::string> { "Speed" }));

    // A new run over an existing link asks with the node and the signal.
    VSgbTakeOverState again;
    VSgbComposedCommand second(TheCommandManager());
    // The fresh state knows neither the handled links nor the earlier answer, so the link created
    // above is now met as an existing one and asked about. The answer 3 becomes the mode of this
    // second run.
    EXPECT_LT(rx.CopyLinkTo(*target, node, second, again, true).Type(), 120);
    EXPECT_EQ(asked.back(), "GW - Speed");
    EXPECT_EQ(again.mode, 3);

    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindNodeRxSig(*other.FindNode("GW"), *speed), nullptr);
    EXPECT_EQ(other.FindNodeTxSig(*other.FindNode("N1"), *speed), nullptr);
}

TEST_F(NodeSigTakeOverTest, ASentMessageIsTakenOverWithItsNode)
{
    std::vector<std::string> asked;
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 3;
    });
    VSgbDatabase& other = target->GetDatabase();
    VNodeAd& gateway = *other.FindNode("GW");
    VMessageAd& m3 = *other.FindMessage("M3");
    // The target's N1 sends M3 already; GW does not.
    VNodeTxMsgAd* existing = other.FindRelationByIds(*other.FindNode("N1"), m3);
    ASSERT_NE(existing, nullptr);
    ASSERT_EQ(other.FindRelationByIds(gateway, m3), nullptr);
    VNodeTxMsgAd* newLink = nullptr;
    // The relation is added to the source only, which makes GW a second sender of M3 beside N1. In
    // the target the message and the node exist, and just the relation between them is new.
    ASSERT_LT(document->CreateDataAd(Node("GW"), *db().FindMessage("M3"), false, newLink, nullptr).Type(), 120);
    ASSERT_NE(newLink, nullptr);

    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewNodeTxMsg sent(*newLink, *document, 30);
    EXPECT_LT(sent.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    EXPECT_NE(other.FindRelationByIds(gateway, m3), nullptr);
    EXPECT_EQ(asked.front(), "M3");
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(sent.FindInDatabase(*target, found));

    // The existing relation is asked about with the node and the message.
    VSgbViewNodeTxMsg n1(*db().FindRelationByIds(Node("N1"), *db().FindMessage("M3")), *document, 30);
    VSgbViewNode n1View(Node("N1"), *document, 30);
    VSgbTakeOverState again;
    asked.clear();
    // Copying the link alone does not ask about the message again; the only question names both
    // ends. The fresh state is needed because the first run already answered with 3.
    EXPECT_LT(n1.CopyLinkTo(*target, n1View, command, again, true).Type(), 120);
    EXPECT_EQ(asked, std::vector<std::string> { "N1 - M3" });
    // The undo removes the relation between GW and M3 that the first copy made. N1 sent M3 in the
    // target beforehand, so that relation stays.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindRelationByIds(gateway, m3), nullptr);
    EXPECT_NE(other.FindRelationByIds(*other.FindNode("N1"), m3), nullptr);
}

TEST_F(NodeSigTakeOverTest, ANodeIsTakenOverWithWhatItSendsAndReceives)
{
    std::vector<std::string> asked;
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 3;
    });
    VSgbDatabase& other = target->GetDatabase();
    VNodeAd& gateway = *other.FindNode("GW");
    // This is the link to Level from the target's own table. Taking GW over adds the one to Speed,
    // which gives 2, and the undo leads back to 1.
    ASSERT_EQ(other.CollectNodeRxSigsMatching(gateway).size(), 1u);
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewNode node(Node("GW"), *document, 30);
    EXPECT_LT(node.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    // The node was there (asked once, No to all); its unmapped Speed link was not.
    EXPECT_EQ(asked.front(), "GW");
    EXPECT_EQ(other.CollectNodeRxSigsMatching(gateway).size(), 2u);
    EXPECT_NE(other.FindNodeRxSig(gateway, *other.FindSignal("Speed")), nullptr);
    // The receptions through messages are the same in both files, so taking the node over must not
    // double them.
    EXPECT_EQ(other.CollectNodeRxSignalsOfNode(gateway).size(), db().CollectNodeRxSignalsOfNode(Node("GW")).size());
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.CollectNodeRxSigsMatching(gateway).size(), 1u);
}

TEST_F(NodeSigTakeOverTest, ANodesLinksToControlUnitsAndNetworks)
{
    std::vector<std::string> asked;
    // The answer 1 declines a single question, unlike the 3 used in the tests above.
    SetOverwriteQuestion([&](const std::string& name) {
        asked.push_back(name);
        return 1;
    });
    VSgbViewNode node(Node("GW"), *document, 30);
    // The text declares only the node, but the document is expected to hold a control unit of the
    // same name linked to it. That is why the question reads "GW - GW": node first, control unit
    // second.
    VControlUnitAd* ecu = db().FindControlUnit("GW");
    ASSERT_NE(ecu, nullptr);
    VSgbViewControlUnit ecuView(*ecu, *document, 30);
    VSgbViewNetwork networkView(*db().GetNetworkList().front(), *document, 30);
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    // The ECU link exists in the target: asked by the names of its ends, No keeps it.
    VDataAdRoot* existing = nullptr;
    // False together with a filled pointer means that the target has this link already. CopyLinkTo
    // then asks before touching it.
    EXPECT_FALSE(node.CanCopyLinkTo(*target, ecuView, existing));
    EXPECT_NE(existing, nullptr);
    EXPECT_LT(node.CopyLinkTo(*target, ecuView, command, state, true).Type(), 120);
    EXPECT_EQ(asked, (std::vector<std::string> { "GW - GW" }));
    // The target's network has the name of its own file: the link has nowhere to go.
    ASSERT_EQ(target->GetDatabase().FindNetwork(networkView.GetAdName()), nullptr);
    // A true answer means only that the link is missing in the target, not that it can be made.
    // The source network is named after links.dbc and the target's after target.dbc, so the far
    // end is absent and CopyLinkTo reports it as not offered.
    EXPECT_TRUE(node.CanCopyLinkTo(*target, networkView, existing));
    EXPECT_EQ(node.CopyLinkTo(*target, networkView, command, state, true).Type(), kTakeOverNotOffered);
    EXPECT_EQ(command.Size(), 0u);
    // Reached again in the run: nothing more is asked.
    EXPECT_LT(node.CopyLinkTo(*target, ecuView, command, state, true).Type(), 120);
    EXPECT_EQ(asked.size(), 1u);

    // A control unit the target lacks: a warning, nothing made.
    VControlUnitAd* unit = nullptr;
    ASSERT_EQ(document->CreateDataAd(unit, nullptr).Type(), 0);
    VControlUnitNodeAd* link = nullptr;
    ASSERT_LT(document->CreateDataAd(*unit, Node("GW"), link, nullptr).Type(), 120);
    VSgbViewControlUnit newView(*unit, *document, 30);
    // The new unit exists only in the source. Copying the link does not bring its missing end
    // along: nothing is queued, and the target still has no control unit of that name.
    const VValidationResultSet missing = node.CopyLinkTo(*target, newView, command, state, true);
    EXPECT_EQ(missing.Type(), kTakeOverNotOffered);
    EXPECT_EQ(command.Size(), 0u);
    EXPECT_EQ(target->GetDatabase().FindControlUnit(unit->GetName()), nullptr);
}

TEST_F(NodeSigTakeOverTest, ATargetWithoutTheTableTakesNoLink)
{
    auto plain = std::make_unique<VSgbDatabaseDocument>();
    // Opened directly from the same text, the document has no table for direct links, although all
    // nodes and signals are present. Only the missing table keeps the link out.
    ASSERT_TRUE(plain->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kLinkBody, "plain.dbc")));
    ASSERT_FALSE(plain->GetDatabase().HasNodeRxSigTable());
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    VSgbViewNode node(Node("GW"), *document, 30);
    // The pointer starts with a non-null value that is not a real object, so the nullptr check
    // proves that the call wrote it. It is only compared, not followed.
    VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(&node);
    // Here false comes with an empty pointer: there is no existing link, but none can be made
    // either. A caller has to look at both results to tell this from a link that already exists.
    EXPECT_FALSE(rx.CanCopyLinkTo(*plain, node, existing));
    EXPECT_EQ(existing, nullptr);
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    // A missing table is passed over quietly with 0, unlike a missing end, which the node's links
    // above report as kTakeOverNotOffered.
    EXPECT_EQ(rx.CopyLinkTo(*plain, node, command, state, true).Type(), 0);
    EXPECT_EQ(command.Size(), 0u);
    VDataAdRoot* found = nullptr;
    EXPECT_FALSE(rx.FindInDatabase(*plain, found));
}

// A link whose node or signal the target lacks is missing there; it is looked up only where both ends
// exist. Signals are found by key, nodes by name; each target links its nodes to a signal F1 too, so a
// lookup with a lacking end would meet rows.
TEST_F(NodeSigTakeOverTest, ALinkIsMissingWhereTheTargetLacksAnEnd)
{
    VNodeRxSigAd* rxSub = nullptr;
    VNodeTxSigAd* txSub = nullptr;
    ASSERT_LT(document->CreateDataAd(Node("GW"), Signal("Sub"), rxSub, nullptr).Type(), 120);
    ASSERT_LT(document->CreateDataAd(Node("N1"), Signal("Sub"), txSub, nullptr).Type(), 120);
    ASSERT_TRUE(rxSub && txSub);
    // The key is kept to look the signal up in each target, because signals are matched by key and
    // not by name.
    const VSgbKey subKey = *Signal("Sub").GetDbID();
    struct Case
    {
        // The nodes the target declares besides X, which each target has so that the message has a
        // sender and the signals a receiver.
        const char* nodes;
        bool sub;
        bool rxMissing;
        bool txMissing;
    };
    // The received link needs GW and Sub, the sent link N1 and Sub. With "GW" and Sub present, the
    // received link is found and the sent one is missing; with "N1" it is the other way round.
    // Only the case with both nodes and Sub finds both links.
    const Case cases[] = {
        { "N1 GW", false, true, true },
        { "", true, true, true },
        { "GW", true, false, true },
        { "N1", true, true, false },
        { "N1 GW", true, false, false },
        { "", false, true, true },
    };
    VSgbViewNodeRxSig rx(*rxSub, *document, 30);
    VSgbViewNodeTxSig tx(*txSub, *document, 30);
    // This view of GW is passed for the sent link as well. The results for that link still follow
    // N1, since they depend on the link's own ends.
    VSgbViewNode node(Node("GW"), *document, 30);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nodes) + (c.sub ? " Sub" : ""));
        // Sub comes fifth, as in the source, so that it takes the same key.
        std::string body = std::string("BU_: ") + c.nodes + " X\nBO_ 500 M5: 8 X\n";
        // The four fillers take bits 0, 8, 16 and 24, so Sub starts at bit 32. They stand for
        // Speed, Level, P1 and P2, which precede Sub in the source, so its position and thereby
        // its key agree.
        for (int i = 1; i <= 4; ++i)
            body += " SG_ F" + std::to_string(i) + " : " + std::to_string(8 * (i - 1)) + "|8@1+ (1,0) [0|255] \"\" X\n";
        if (c.sub)
            body += " SG_ Sub : 32|8@1+ (1,0) [0|255] \"\" X\n";
        const std::string file
            = testing::WriteDbc(std::string(testing::kHeader) + body, "ends" + std::to_string(index++) + ".dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(file);
        testing::TestTableContent content;
        content.writable = true;
        std::vector<VNodeSig> rxRows;
        std::vector<VNodeSig> txRows;
        // A row is added only when both names exist in this target's file, so no row refers to a
        // missing object and the lookups by name cannot throw.
        auto link = [&ids](std::vector<VNodeSig>& rows, const char* from, const char* to) {
            if (!ids.count(from) || !ids.count(to))
                return;
            VNodeSig row;
            row.first = testing::Key(ids.at(from));
            row.second = testing::Key(ids.at(to));
            rows.push_back(row);
        };
        // The links to F1 keep the tables filled even where an end is lacking. With both nodes but
        // no Sub there are 3 rows in each table, with Sub 4, and with X alone 1.
        for (const char* from : { "X", "GW", "N1" }) {
            link(rxRows, from, "F1");
            link(txRows, from, "F1");
        }
        link(rxRows, "GW", "Sub");
        link(txRows, "N1", "Sub");
        content.nodeRxSignals = rxRows;
        content.nodeTxSignals = txRows;
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, file, content), 0);
        // Each pass has its own document. The command below is declared later and so is destroyed
        // first, while the document it was used with still exists.
        VSgbDatabaseDocument other(std::move(database));
        VSignalAd* counterpart = other.GetDatabase().FindSignalByKey(subKey);
        // This checks the setup itself: the key must find a signal exactly when Sub was written,
        // and that signal must be Sub. If the key fell on a filler, the expectations below would
        // test the wrong thing.
        ASSERT_EQ(counterpart != nullptr, c.sub);
        if (counterpart)
            ASSERT_EQ(counterpart->GetName(), "Sub");
        ASSERT_EQ(other.GetDatabase().GetNodeRxSigList().size(), rxRows.size());
        ASSERT_EQ(other.GetDatabase().GetNodeTxSigList().size(), txRows.size());
        // Again a non-null starting value that is only compared. It is set anew before each call,
        // so each result must have been written by that call.
        VDataAdRoot* existing = reinterpret_cast<VDataAdRoot*>(&node);
        EXPECT_EQ(rx.CanCopyLinkTo(other, node, existing), c.rxMissing);
        EXPECT_EQ(existing != nullptr, !c.rxMissing);
        existing = reinterpret_cast<VDataAdRoot*>(&node);
        EXPECT_EQ(tx.CanCopyLinkTo(other, node, existing), c.txMissing);
        EXPECT_EQ(existing != nullptr, !c.txMissing);
        // Finding the counterpart follows the same ends.
        VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(&node);
        EXPECT_EQ(rx.FindInDatabase(other, found), !c.rxMissing);
        EXPECT_EQ(found != nullptr, !c.rxMissing);
        found = reinterpret_cast<VDataAdRoot*>(&node);
        EXPECT_EQ(tx.FindInDatabase(other, found), !c.txMissing);
        EXPECT_EQ(found != nullptr, !c.txMissing);
        // Making the link there is refused where an end is lacking, with nothing queued.
        VSgbComposedCommand command(TheCommandManager());
        // CanCopyLinkTo answers true for these cases, yet creating the link fails because an end
        // has no counterpart. The call must also clear the output pointer and leave command and
        // tables as they were.
        if (c.rxMissing) {
            VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(&node);
            EXPECT_EQ(rx.CreateInDatabase(other, command, created).Type(), VValidationResult::RuntimeError_Unspecified);
            EXPECT_EQ(created, nullptr);
        }
        if (c.txMissing) {
            VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(&node);
            EXPECT_EQ(tx.CreateInDatabase(other, command, created).Type(), VValidationResult::RuntimeError_Unspecified);
            EXPECT_EQ(created, nullptr);
        }
        EXPECT_EQ(command.Size(), 0u);
        EXPECT_EQ(other.GetDatabase().GetNodeRxSigList().size(), rxRows.size());
        EXPECT_EQ(other.GetDatabase().GetNodeTxSigList().size(), txRows.size());
    }
}

// Where the target has both ends and no link between them, the link is made there at once, found
// afterwards, and taken back by the command.
TEST_F(NodeSigTakeOverTest, ALinkIsMadeInATargetWithBothEnds)
{
    VSgbDatabase& other = target->GetDatabase();
    VNodeAd& gateway = *other.FindNode("GW");
    VNodeAd& n1 = *other.FindNode("N1");
    VSignalAd& speed = *other.FindSignal("Speed");
    ASSERT_EQ(other.FindNodeRxSig(gateway, speed), nullptr);
    ASSERT_EQ(other.FindNodeTxSig(n1, speed), nullptr);
    // The target starts with one received link, GW to Level, and no sent link, so the counts go to
    // 2 and 1 and return to 1 and 0 after the undo.
    const std::size_t rxRows = other.GetNodeRxSigList().size();
    const std::size_t txRows = other.GetNodeTxSigList().size();
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    VSgbViewNodeTxSig tx(*txLink, *document, 30);
    VSgbComposedCommand command(TheCommandManager());
    VDataAdRoot* madeRx = nullptr;
    VDataAdRoot* madeTx = nullptr;
    EXPECT_LT(rx.CreateInDatabase(*target, command, madeRx).Type(), 120);
    EXPECT_LT(tx.CreateInDatabase(*target, command, madeTx).Type(), 120);
    // The links are in the target's lists as soon as CreateInDatabase returns. The command holds
    // one entry for each of them, which is what the undo below works through.
    EXPECT_EQ(command.Size(), 2u);
    ASSERT_NE(madeRx, nullptr);
    ASSERT_NE(madeTx, nullptr);
    // The returned pointer must be the very object that the target's lookup finds, so a caller can
    // go on working with it.
    EXPECT_EQ(madeRx, other.FindNodeRxSig(gateway, speed));
    EXPECT_EQ(madeTx, other.FindNodeTxSig(n1, speed));
    EXPECT_EQ(other.GetNodeRxSigList().size(), rxRows + 1);
    EXPECT_EQ(other.GetNodeTxSigList().size(), txRows + 1);
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(rx.FindInDatabase(*target, found));
    EXPECT_EQ(found, madeRx);
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindNodeRxSig(gateway, speed), nullptr);
    EXPECT_EQ(other.FindNodeTxSig(n1, speed), nullptr);
    EXPECT_EQ(other.GetNodeRxSigList().size(), rxRows);
    EXPECT_EQ(other.GetNodeTxSigList().size(), txRows);
}

// A link made anew takes the source's attributes over even after "No to all": the definitions the
// target lacks are offered once.
TEST_F(NodeSigTakeOverTest, ANewLinkOffersTheMissingDefinitionsAfterNoToAll)
{
    SetOverwriteQuestion([](const std::string&) { return 3; });
    VAttrDef row;
    row.dbId = testing::Key(9400);
    row.name.Set("SourceOnly", DBSTATUS_S_OK);
    row.objectType = { 8, DBSTATUS_S_OK };
    row.valueType = { 0, DBSTATUS_S_OK };
    // The definition is added to the source's list alone, after both documents were opened, so the
    // target cannot know it. The list receives a newly allocated object that this test does not
    // delete.
    db().GetAttrDefList().AddDataAd(*new VAttrDefAd(row, nullptr, db()));
    // Boxes shown during the setup are dropped so that the count below covers the take-over only.
    // The queued No answers the offer to add the missing definition.
    ui.clear();
    ui.answer(platform::ui::IDNO);
    VSgbDatabase& other = target->GetDatabase();
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    VSgbViewNodeRxSig rx(*rxLink, *document, 30);
    EXPECT_LT(rx.CopyHierarchyToDocument(*target, command, state).Type(), 120);
    ASSERT_NE(other.FindNodeRxSig(*other.FindNode("GW"), *other.FindSignal("Speed")), nullptr);
    EXPECT_EQ(state.mode, 3);
    const std::vector<std::string> shown = ui.texts();
    // The answer 3 concerns objects that already exist, here Speed. The link itself is new, so its
    // attributes are still taken over and the definitions are offered, exactly once in the run.
    // After the No the target stays without the definition.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), VResString(34028).str()), 1) << ::testing::PrintToString(shown);
    EXPECT_EQ(other.FindAttrDef("SourceOnly"), nullptr) << "declined";
    EXPECT_LT(command.Undo().Type(), 120);
}

} // namespace
} // namespace editor
