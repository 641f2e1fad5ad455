// The records the views' CreateDiffData answer once the comparison installs its creator: the kind of
// the pair, the two objects as sides in order, and null for pairs that do not compare.
#include "editor/compare/view_records.h"

#include "editor/compare/diff_kinds.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/compare/tests/compare_fixture.h"
#include "editor/data/database.h"
#include "editor/compare/diff_side.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/diff_data.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::CompareFixture;

// Opened as both the database and the reference, so an object compared with its counterpart of the
// same name has no differences. Each node sends one message and receives the other's signal, and
// the two messages differ in id, sender and signal, so a pair taken inside one document compares
// as unequal.
constexpr char kPairBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N1
)";

using ViewPtr = std::unique_ptr<VSgbViewDataRoot>;

// The base fixture supplies the two documents, database and reference, and the compare context.
// This class adds the installed creator and small factories. A factory builds a new view over an
// adapter that stays in the document, so views can be dropped freely while the object's address
// remains comparable.
class ViewRecordsTest : public CompareFixture
{
protected:
    // Runs for each test, so a test that needs a fuller database calls Open again with its own
    // text.
    void SetUp() override
    {
        CompareFixture::SetUp();
        // The old creator has to be fetched before the install, because InstallViewDiffRecords
        // drops the one that SetDiffDataCreator hands back to it.
        mPrevious = SetDiffDataCreator(nullptr);
        InstallViewDiffRecords();
        Open(kPairBody, kPairBody);
    }
    void TearDown() override
    {
        // Puts back the creator found in SetUp, so that the one installed here does not stay
        // behind for later tests.
        SetDiffDataCreator(std::move(mPrevious));
        CompareFixture::TearDown();
    }
    ViewPtr MessageView(VSgbDatabaseDocument& document, const std::string& name)
    {
        // The view refers to the adapter found in the given document, so the same name asked of
        // database and of reference gives views over two different objects.
        VMessageAd* message = document.GetDatabase().FindMessage(name);
        EXPECT_NE(message, nullptr);
        return std::make_unique<VSgbViewMessage>(*message, document, 30);
    }
    ViewPtr SignalView(VSgbDatabaseDocument& document, const std::string& name)
    {
        VSignalAd* signal = document.GetDatabase().FindSignal(name);
        EXPECT_NE(signal, nullptr);
        return std::make_unique<VSgbViewSignal>(*signal, document, 30);
    }
    static ViewPtr ControlUnitView(VSgbDatabaseDocument& document)
    {
        // Takes the first unit of the list, which therefore must not be empty; both bodies declare
        // nodes, so it has one.
        return std::make_unique<VSgbViewControlUnit>(*document.GetDatabase().GetControlUnitList().front(), document, 30);
    }
    static ViewPtr NetworkView(VSgbDatabaseDocument& document)
    {
        return std::make_unique<VSgbViewNetwork>(*document.GetDatabase().GetNetworkList().front(), document, 30);
    }
    static ViewPtr MessagesView(VSgbDatabaseDocument& document)
    {
        // A folder view stands over the root adapter of its list instead of one object of it, and
        // no name is needed to find it.
        return std::make_unique<VSgbViewMessages>(*document.GetDatabase().GetMessagesRoot(), document);
    }
    static ViewPtr DatabaseView(VSgbDatabaseDocument& document)
    {
        return std::make_unique<VSgbViewDatabase>(*document.GetDatabase().GetDatabaseRoot(), document);
    }

private:
    VSgbDiffDataCreatorFn mPrevious;
};

// Covers three sorts of pair: different objects of one document, an object and its counterpart in
// the reference, and list folders, whose sides carry no object. In all of them the sides must keep
// the order of the call.
TEST_F(ViewRecordsTest, APairOfViewsGivesTheRecordOfItsKindWithBothObjectsInOrder)
{
    struct Case
    {
        const char* name;
        // Deferred, so that the views are built inside the loop under that case's trace and live
        // no longer than one round.
        std::function<std::pair<ViewPtr, ViewPtr>()> make;
        int kind;
        std::string firstName;
        std::string secondName;
        // The expected result of Compare: true for the pairs across the two identical documents,
        // false for M1 with M2 and S2 with S1.
        bool equal;
    };
    // Read from the database since the body names no network. The reference is opened from the
    // same text, so one string serves as the expected name of both sides.
    const std::string network = database->GetDatabase().GetNetworkList().front()->GetName();
    const std::string unit = database->GetDatabase().GetControlUnitList().front()->GetName();
    // The signal pair is given as S2, S1 on purpose: a record that sorted its sides by name would
    // put S1 at side 0 and fail.
    const Case cases[] = {
        { "two messages of one database", [&] { return std::make_pair(MessageView(*database, "M1"), MessageView(*database, "M2")); },
            8, "M1", "M2", false },
        { "a message and its reference", [&] { return std::make_pair(MessageView(*database, "M1"), MessageView(*reference, "M1")); },
            8, "M1", "M1", true },
        { "two signals", [&] { return std::make_pair(SignalView(*database, "S2"), SignalView(*database, "S1")); }, 10, "S2",
            "S1", false },
        { "an ECU and its reference", [&] { return std::make_pair(ControlUnitView(*database), ControlUnitView(*reference)); },
            4, unit, unit, true },
        { "a network and its reference", [&] { return std::make_pair(NetworkView(*database), NetworkView(*reference)); }, 2,
            network, network, true },
        { "two message folders", [&] { return std::make_pair(MessagesView(*database), MessagesView(*reference)); },
            DiffKindMessages, "Messages", "Messages", true },
        { "two database items", [&] { return std::make_pair(DatabaseView(*database), DatabaseView(*reference)); },
            DiffKindDatabase, database->GetDatabase().GetName(), reference->GetDatabase().GetName(), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto views = c.make();
        ASSERT_TRUE(views.first && views.second);
        // CanCompare comes first, so a failure here tells a refused pair apart from a pair that is
        // accepted but yields no record.
        ASSERT_TRUE(views.first->CanCompare(*views.second));
        std::unique_ptr<VSgbDiffData> data = views.first->CreateDiffData(*views.second);
        // CreateDiffData answers the base type. The cast gives null both for a missing record and
        // for one of another class, so the next check covers both.
        auto* record = dynamic_cast<VSgbDiffDataRoot*>(data.get());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetObjectType(), c.kind);
        ASSERT_EQ(record->GetViewCount(), 2u);
        EXPECT_EQ(record->GetViewData(0).GetName(), c.firstName);
        EXPECT_EQ(record->GetViewData(1).GetName(), c.secondName);
        // Names cannot tell the sides apart when M1 is compared with its reference M1. The address
        // of the document can, and it shows that side 1 really belongs to the second view.
        EXPECT_EQ(&record->GetViewData(0).GetDocument(), &views.first->GetDocument());
        EXPECT_EQ(&record->GetViewData(1).GetDocument(), &views.second->GetDocument());
        EXPECT_EQ(record->GetDataCount(), 2u);
        // Checked before Compare is called: the lines must already exist from building the record,
        // where CreateViewPairRecord runs UpdateData.
        EXPECT_GT(record->GetLineCount(), 0u);
        // Needs the context of the fixture. The line stands for the whole pair, so one difference
        // inside it is enough to make it unequal.
        EXPECT_EQ(record->Compare(context).IsEqualLine(), c.equal);
    }
}

// The record maker answers a record of each object kind it compares, of that kind, and none for a
// kind it does not know.
TEST_F(ViewRecordsTest, TheRecordMakerAnswersEachKindItCompares)
{
    VSgbDatabase& db = database->GetDatabase();
    // Asks by number with no view involved, so the record maker is tested apart from the table
    // that maps views to kinds. The records have no sides yet; the kind must be known from
    // creation.
    for (int kind : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 17, 19, 20, 21, 22, 23, 33, 34, 35, 39, 41 }) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<VSgbDiffDataRoot> record = CreateDiffRecord(kind, db);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetObjectType(), kind);
    }
    // Gaps between the known kinds and numbers next to them. Null is what CreateViewPairRecord
    // passes on to its caller, so an unknown kind must not give an empty record.
    for (int kind : { 12, 15, 16, 18, 24, 36, 40 }) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(CreateDiffRecord(kind, db), nullptr);
    }
}

// Tests the second half of the dispatch, the overload that takes a typed view. The argument is the
// view that asked and becomes side 0, while the view the call is made on becomes side 1.
TEST_F(ViewRecordsTest, TheTypedSlotMakesTheRecordWithTheAskingViewFirst)
{
    ViewPtr first = MessageView(*database, "M1");
    ViewPtr second = MessageView(*database, "M2");
    // The cast selects the overload by static type. Without it the call would take the general
    // one, and M2, the object of the call, would come first instead of M1.
    std::unique_ptr<VSgbDiffData> data = second->CreateDiffData(static_cast<VSgbViewMessage&>(*first));
    auto* record = dynamic_cast<VSgbDiffDataRoot*>(data.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetViewData(0).GetName(), "M1");
    EXPECT_EQ(record->GetViewData(1).GetName(), "M2");
    // A signal view has no record for a message.
    ViewPtr signal = SignalView(*database, "S1");
    // The signal view has an overload for a message too, but it answers null, and this is how a
    // mismatched pair ends when it is dispatched on both types.
    EXPECT_EQ(signal->CreateDiffData(static_cast<VSgbViewMessage&>(*first)), nullptr);
}

// Message and signal are tried in both orders, because the first view decides which overload is
// reached. The folder and message pair shows that a list does not compare with one of its own
// members.
TEST_F(ViewRecordsTest, PairsThatDoNotCompareGiveNoRecord)
{
    struct Case
    {
        const char* name;
        std::function<std::pair<ViewPtr, ViewPtr>()> make;
    };
    const Case cases[] = {
        { "a message and a signal", [&] { return std::make_pair(MessageView(*database, "M1"), SignalView(*database, "S1")); } },
        { "a signal and a message", [&] { return std::make_pair(SignalView(*database, "S1"), MessageView(*database, "M1")); } },
        { "a message folder and a message", [&] { return std::make_pair(MessagesView(*database), MessageView(*database, "M1")); } },
        { "an ECU and a network", [&] { return std::make_pair(ControlUnitView(*database), NetworkView(*database)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto views = c.make();
        // Both answers are checked, since CreateDiffData must refuse by itself even when the
        // caller has not asked CanCompare first.
        EXPECT_FALSE(views.first->CanCompare(*views.second));
        EXPECT_EQ(views.first->CreateDiffData(*views.second), nullptr);
    }
    // Unequal kinds straight to the record maker: none either.
    ViewPtr message = MessageView(*database, "M1");
    ViewPtr signal = SignalView(*database, "S1");
    // This call goes past CanCompare. It answers null because the views match different table
    // rows, 8 for the message and 10 for the signal.
    EXPECT_EQ(CreateViewPairRecord(*message, *signal), nullptr);
    EXPECT_EQ(DiffKindOfView(*signal), 10);
}

// A network node is the row that joins a node to a network. It has kind 3, which differs from 6
// for the node and 4 for the control unit, although all three can stem from one BU_ name.
TEST_F(ViewRecordsTest, ANetworkNodeRowAndItsReferenceGiveANetworkNodeRecord)
{
    // front() on an empty list is undefined, so both lists are checked before the views are made.
    ASSERT_FALSE(database->GetDatabase().GetNetworkNodeList().empty());
    ASSERT_FALSE(reference->GetDatabase().GetNetworkNodeList().empty());
    VSgbViewNetworkNode first(*database->GetDatabase().GetNetworkNodeList().front(), *database, 30);
    VSgbViewNetworkNode second(*reference->GetDatabase().GetNetworkNodeList().front(), *reference, 30);
    EXPECT_EQ(DiffKindOfView(first), 3);
    ASSERT_TRUE(first.CanCompare(second));
    std::unique_ptr<VSgbDiffData> data = first.CreateDiffData(second);
    auto* record = dynamic_cast<VSgbDiffDataRoot*>(data.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetObjectType(), 3);
    ASSERT_EQ(record->GetViewCount(), 2u);
    // Both documents come from the same text, so their first network node rows must agree line for
    // line.
    EXPECT_TRUE(record->Compare(context).IsEqualLine());
}

// The body holds no packet, so the same link is added to each document by hand. Doing it the same
// way on both sides is what lets the final comparison expect an equal line.
TEST_F(ViewRecordsTest, TwoSubsignalRowsGiveASubsignalRecord)
{
    // S2 carries S1 as a packet member in both documents.
    auto link = [](VSgbDatabaseDocument& document) -> VSignalSubsignalAd* {
        // A fatal assertion cannot be used in a lambda that returns a value. A missing signal
        // therefore gives null, and the ASSERT_TRUE after the two calls stops the test.
        VSignalAd* packet = document.GetDatabase().FindSignal("S2");
        VSignalAd* member = document.GetDatabase().FindSignal("S1");
        if (!packet || !member)
            return nullptr;
        packet->GetRow().valuetype.value = 8;
        VSignalSubsignalAd* made = nullptr;
        // The new link comes back through the third argument. It starts as null, so a creation
        // that sets nothing is caught by the caller's check as well as by the result type, which
        // has to be below 120.
        EXPECT_LT(document.CreateDataAd(*packet, *member, made).Type(), 120);
        return made;
    };
    VSignalSubsignalAd* ours = link(*database);
    VSignalSubsignalAd* theirs = link(*reference);
    ASSERT_TRUE(ours && theirs);
    checkStatusOnly = false;
    VSgbViewSignalSubsignal first(*ours, *database, 56, 30);
    VSgbViewSignalSubsignal second(*theirs, *reference, 56, 30);
    EXPECT_EQ(DiffKindOfView(first), 39);
    ASSERT_TRUE(first.CanCompare(second));
    std::unique_ptr<VSgbDiffData> data = first.CreateDiffData(second);
    auto* record = dynamic_cast<VSgbDiffDataRoot*>(data.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetObjectType(), 39);
    ASSERT_EQ(record->GetViewCount(), 2u);
    // The row is named after its member S1 and not after the packet S2 that carries it.
    EXPECT_EQ(record->GetViewData(0).GetName(), "S1");
    EXPECT_EQ(record->GetViewData(1).GetName(), "S1");
    EXPECT_TRUE(record->Compare(context).IsEqualLine());
}

// A transmit-side row carries a node besides its object. The test follows that node from the view
// to the side, back to a view opened from the side, and through a clone.
TEST_F(ViewRecordsTest, TransmitSideRowsCompareAsSeenFromTheirTransmittingNode)
{
    const auto mapping = [](VSgbDatabaseDocument& document) {
        VSgbDatabase& db = document.GetDatabase();
        // A message signal is found by the ids of its message and its signal together, looked up
        // in the given document, so each document yields its own adapter.
        VMessageSignalAd* found = db.FindItem(*db.FindMessage("M1")->GetDbID(), *db.FindSignal("S1")->GetDbID());
        EXPECT_NE(found, nullptr);
        return found;
    };
    // N1 is the sender of M1 in the body. The nodes are separate objects per document, so the
    // checks below can tell by address whether a side got the node of its own document.
    VNodeAd* sender = database->GetDatabase().FindNode("N1");
    VNodeAd* referenceSender = reference->GetDatabase().FindNode("N1");
    ASSERT_TRUE(sender && referenceSender);
    VSgbViewMessageSignalTx sent(*mapping(*database), *database, sender);
    VSgbViewMessageSignalTx referenceSent(*mapping(*reference), *reference, referenceSender);
    EXPECT_EQ(DiffKindOfView(sent), DiffKindMessageSignalTx);
    // The base references make the calls go through the general overloads declared by the root
    // class, as they do for callers that hold views of unknown type.
    VSgbViewDataRoot& first = sent;
    VSgbViewDataRoot& second = referenceSent;
    ASSERT_TRUE(first.CanCompare(second));
    std::unique_ptr<VSgbDiffData> data = first.CreateDiffData(second);
    auto* record = dynamic_cast<VSgbDiffDataRoot*>(data.get());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetViewCount(), 2u);
    EXPECT_EQ(record->GetViewData(0).GetKind(), DiffKindMessageSignalTx);
    // ViewSide reads the node from the view and hands it to the side. If both sides took the first
    // view's node, the check on side 1 would fail.
    EXPECT_EQ(record->GetViewData(0).GetNode(), sender);
    EXPECT_EQ(record->GetViewData(1).GetNode(), referenceSender);
    EXPECT_EQ(record->GetViewData(0).GetData(), &sent.GetData());
    EXPECT_TRUE(record->Compare(context).IsEqualLine());
    // The side's own view is the transmit-side row again, with its node.
    std::unique_ptr<VSgbViewDataRoot> sideView = record->GetViewData(0).CreateView();
    auto* sideRow = dynamic_cast<VSgbViewMessageSignalTx*>(sideView.get());
    ASSERT_NE(sideRow, nullptr);
    EXPECT_EQ(sideRow->GetTxNode(), sender);

    // A clone is seen from the same node; a row made without one has none.
    ViewPtr clone = sent.Clone();
    auto* sentClone = dynamic_cast<VSgbViewMessageSignalTx*>(clone.get());
    ASSERT_NE(sentClone, nullptr);
    EXPECT_EQ(sentClone->GetTxNode(), sender);
    // The node argument is left out, which leaves the row without one.
    VSgbViewMessageSignalTx anonymous(*mapping(*reference), *reference);
    EXPECT_EQ(anonymous.GetTxNode(), nullptr);
    // A missing node does not change the kind, so the pair still gets a record. Only side 1 has a
    // null node.
    std::unique_ptr<VSgbDiffDataRoot> plain = CreateViewPairRecord(sent, anonymous);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetViewData(1).GetNode(), nullptr);

    // A transmit-side row and a plain message signal do not compare, either way round.
    VSgbViewMessageSignal mapped(*mapping(*reference), *reference, 14, 30);
    VSgbViewDataRoot& plainRow = mapped;
    EXPECT_FALSE(first.CanCompare(plainRow));
    EXPECT_FALSE(plainRow.CanCompare(first));
    EXPECT_EQ(plainRow.CreateDiffData(first), nullptr);
    EXPECT_EQ(first.CreateDiffData(plainRow), nullptr);
    // The transmit-side class has its own table row ahead of the plain message signal, so the two
    // views resolve to different entries even when asked directly.
    EXPECT_EQ(CreateViewPairRecord(sent, mapped), nullptr);
}

// CanCompare does not depend on the creator, while CreateDiffData needs it and answers null
// without one.
TEST_F(ViewRecordsTest, WithoutACreatorAComparablePairGivesNoRecord)
{
    const VSgbDiffDataCreatorFn installed = SetDiffDataCreator(nullptr);
    ViewPtr first = MessageView(*database, "M1");
    ViewPtr second = MessageView(*database, "M2");
    EXPECT_TRUE(first->CanCompare(*second));
    EXPECT_EQ(first->CreateDiffData(*second), nullptr);
    // The same two views now give a record, which proves that the null above came from the missing
    // creator and not from the pair.
    SetDiffDataCreator(installed);
    EXPECT_NE(first->CreateDiffData(*second), nullptr);
}

// Extends the pair body so that the lists used below have a first element: a value table, a second
// sender of M1, an environment variable open to N1, an attribute definition, texts for the values
// of S2 and a signal group in M1.
constexpr char kSideBody[] = R"(BU_: N1 N2
VAL_TABLE_ Gears 1 "R" 0 "P" ;
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
BO_ 200 M2: 8 N2
 SG_ S2 : 0|16@1+ (0.5,0) [0|100] "" N1
BO_TX_BU_ 100 : N2;
EV_ Ev: 0 [0|10] "" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
VAL_ 200 S2 1 "on" 0 "off" ;
SIG_GROUP_ 100 G1 1 : S1;
)";

/// The exact class of a view, its object and its list kind (-1 for a view that keeps none).
struct SideView
{
    const std::type_info* type = nullptr;
    const VDataAdRoot* data = nullptr;
    int listKind = -1;
};

// View is the class the case expects, while the argument is whatever the side really opened. The
// result records the real class, so a mismatch shows up as a failed comparison in the test.
template <typename View> SideView ProbeSide(const VSgbViewDataRoot* view)
{
    SideView seen;
    if (!view)
        return seen;
    // Applied to the object, typeid gives its dynamic class. A class derived from the expected one
    // therefore counts as different, which a dynamic_cast would let through.
    seen.type = &typeid(*view);
    seen.data = &view->GetData();
    // Decided at compile time, so a view class without GetListKind can still be probed and keeps
    // -1. A view of the wrong class also keeps -1, because the cast inside fails.
    if constexpr (requires(const View& v) { v.GetListKind(); })
        if (const auto* typed = dynamic_cast<const View*>(view))
            seen.listKind = typed->GetListKind();
    return seen;
}

struct SideCase
{
    const char* name;
    int kind;
    VDataAdRoot* adapter;
    // The probe for the expected class behind a common signature, which lets one vector hold cases
    // for unrelated view classes.
    std::function<SideView(const VSgbViewDataRoot*)> probe;
    // A reference, because type_info cannot be copied; the object it names lasts until the program
    // ends.
    const std::type_info& type;
    int listKind;
};

// Takes the probe and the expected type from the one template argument, so they cannot disagree.
// The kind is passed separately and must be the one that belongs to View.
template <typename View> SideCase Side(const char* name, int kind, VDataAdRoot* adapter, int listKind = 30)
{
    return { name, kind, adapter, &ProbeSide<View>, typeid(View), listKind };
}

// The view a side opens (to show or take over its object): the class of its kind over the side's object.
TEST_F(ViewRecordsTest, EachSideOpensTheViewOfItsKindOverItsObject)
{
    // The adapters below are looked up after this call, because they must belong to the database
    // opened from this body.
    Open(kSideBody, kSideBody);
    VSgbDatabase& d = database->GetDatabase();
    VMessageAd* m1 = d.FindMessage("M1");
    VSignalAd* s2 = d.FindSignal("S2");
    ASSERT_TRUE(m1 && s2);
    ASSERT_FALSE(d.GetNodeTxMsgList().empty());
    ASSERT_FALSE(d.GetValueDescriptionList().empty());
    ASSERT_FALSE(d.GetEnvVarList().empty());
    ASSERT_FALSE(d.GetNetworkNodeList().empty());
    ASSERT_FALSE(d.GetControlUnitNodeList().empty());
    ASSERT_FALSE(d.GetMessageSignalList().empty());
    // A node group and a packet's member, made here: the file keeps neither.
    auto* group = new VNodeGroupAd(nullptr, d);
    // Holds a reference for the test. It is given back by Release once the last view over the
    // object is gone.
    group->AddRef();
    auto* member = new VSignalSubsignalAd(nullptr, *s2, *d.FindSignal("S1"), d);
    member->AddRef();
    // N2 is opened as a transmitting node yet expected as a plain VSgbViewNode: the side kind
    // differs from 6, but the class of the view does not.
    const std::vector<SideCase> cases = {
        Side<VSgbViewNetwork>("network", 2, d.GetNetworkList().front()),
        Side<VSgbViewNetworkNode>("network node", 3, d.GetNetworkNodeList().front()),
        Side<VSgbViewControlUnit>("control unit", 4, d.GetControlUnitList().front()),
        Side<VSgbViewControlUnitNode>("control unit node", 5, d.GetControlUnitNodeList().front()),
        Side<VSgbViewNode>("node", 6, d.FindNode("N1")),
        Side<VSgbViewNode>("transmitting node", DiffKindTxNode, d.FindNode("N2")),
        Side<VSgbViewMessage>("message", 8, m1),
        Side<VSgbViewMessageSignal>("message signal", 9, d.GetMessageSignalList().front()),
        Side<VSgbViewSignal>("signal", 10, s2),
        Side<VSgbViewAttrDef>("attribute definition", 11, d.FindAttrDef("Level")),
        Side<VSgbViewEnvVar>("environment variable", 20, d.GetEnvVarList().front()),
        Side<VSgbViewValueTable>("value table", 22, d.GetValueTableList().front()),
        Side<VSgbViewValueDescription>("value description", 23, d.GetValueDescriptionList().front()),
        Side<VSgbViewNodeTxMsg>("sent message", 35, d.GetNodeTxMsgList().front()),
        Side<VSgbViewNodeGroup>("node group", 14, group),
        Side<VSgbViewSignalSubsignal>("packet member", 39, member),
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.adapter, nullptr);
        const VSgbDiffSide side(c.kind, *database, c.adapter);
        const ViewPtr view = side.CreateView();
        ASSERT_NE(view, nullptr);
        const SideView seen = c.probe(view.get());
        EXPECT_EQ(*seen.type, c.type) << seen.type->name();
        EXPECT_EQ(seen.data, c.adapter);
        EXPECT_EQ(seen.listKind, c.listKind);
        // and the view answers the kind again, a transmitting node as a node
        EXPECT_EQ(DiffKindOfView(*view), c.kind == DiffKindTxNode ? 6 : c.kind);
    }
    // A signal group has no side view of its own; its view gives its kind.
    VSignalGroupAd* g1 = d.FindSignalGroup("G1");
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(DiffKindOfView(VSgbViewSignalGroup(*g1, *database, 30)), 17);
    member->Release();
    group->Release();
    // The database and its lists have no object to open; nor has a kind without a view.
    EXPECT_EQ(VSgbDiffSide(2, *database, nullptr).CreateView(), nullptr);
    // The object m1 is valid here, so the null comes from kind 12 alone.
    EXPECT_EQ(VSgbDiffSide(12, *database, m1).CreateView(), nullptr);
}

// A vehicle and its two kinds of links open the views of their kinds too.
TEST_F(ViewRecordsTest, AVehicleAndItsLinksOpenTheirViews)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1 N2\n", "vehicle_sides/car.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(path);
    // The id read by IdsOf belongs to an earlier numbering; if it was 7, the open below gets 8,
    // and the car's link must name that one. The ECU id is used as read.
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent content;
    content.overDbc = true;
    testing::AddCar(content, ids.at("net"), ids.at("ecu:N1"));
    // Has to be registered before OpenDatabase, and under the same path that the descriptor names
    // as its data source.
    testing::SetTestTableContent(path, content);
    VSgbDataSourceDesc desc;
    desc.clsid = testing::CLSID_TestTables;
    desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
    VSgbDatabaseDocument cars;
    ASSERT_TRUE(cars.OpenDatabase(desc, false));
    VSgbDatabase& d = cars.GetDatabase();
    // Exactly one of each, so front() is sure to be the car added above and its links to the one
    // network and to N1.
    ASSERT_EQ(d.GetVehicleList().size(), 1u);
    ASSERT_EQ(d.GetVehicleNetworkList().size(), 1u);
    ASSERT_EQ(d.GetVehicleControlUnitList().size(), 1u);
    const std::vector<SideCase> cases = {
        Side<VSgbViewVehicle>("vehicle", 0, d.GetVehicleList().front()),
        Side<VSgbViewVehicleNetwork>("vehicle network", 1, d.GetVehicleNetworkList().front()),
        Side<VSgbViewVehicleControlUnit>("vehicle control unit", 13, d.GetVehicleControlUnitList().front()),
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VSgbDiffSide side(c.kind, cars, c.adapter);
        const ViewPtr view = side.CreateView();
        ASSERT_NE(view, nullptr);
        const SideView seen = c.probe(view.get());
        EXPECT_EQ(*seen.type, c.type) << seen.type->name();
        EXPECT_EQ(seen.data, c.adapter);
        EXPECT_EQ(DiffKindOfView(*view), c.kind);
    }
}

// The relation rows without a side view of their own still answer their kinds; a view outside the
// comparison answers none.
TEST_F(ViewRecordsTest, RelationRowsAnswerTheirKinds)
{
    Open(kSideBody, kSideBody);
    VSgbDatabase& d = database->GetDatabase();
    VNodeAd* n1 = d.FindNode("N1");
    VNodeAd* n2 = d.FindNode("N2");
    VSignalAd* s1 = d.FindSignal("S1");
    ASSERT_TRUE(n1 && n2 && s1);
    ASSERT_FALSE(d.GetNodeRxSignalList().empty());
    ASSERT_FALSE(d.GetMessageSignalGroupList().empty());
    ASSERT_FALSE(d.GetControlUnitEnvVarList().empty());
    ASSERT_FALSE(d.GetValueDescriptionList().empty());
    // S2 is mapped in M2 alone, so the first of its message signals is the one of M2.
    VMessageSignalAd& s2OfM2 = *d.FindSignal("S2")->GetMessageSignals().front();
    // The direct links and the value table entry, made here: the file keeps none.
    auto* received = new VNodeRxSigAd(nullptr, *n2, *s1, d);
    auto* sent = new VNodeTxSigAd(nullptr, *n1, *s1, d);
    auto* entry = new VVTEntryAd(nullptr, *n2, s2OfM2, *d.GetValueDescriptionList().front(), *n1, d);
    // The list type is spelled out because the three pointers have different classes and need
    // their common base. The loop after the checks releases the same three.
    for (VDataAdRoot* made : std::initializer_list<VDataAdRoot*> { received, sent, entry })
        made->AddRef();
    VNetworkAd& network = *d.GetNetworkList().front();
    VDataAdRoot& sentFolder = *network.GetTxMessagesAd();
    VNodeRxSignalAd& reception = *d.GetNodeRxSignalList().front();
    VMessageSignalGroupAd& member = *d.GetMessageSignalGroupList().front();
    VControlUnitEnvVarAd& access = *d.GetControlUnitEnvVarList().front();
    VSgbDatabaseDocument& doc = *database;
    struct Case
    {
        const char* name;
        // The lambdas return pointers to different view classes; std::function converts each
        // result to ViewPtr.
        std::function<ViewPtr()> view;
        int kind;
    };
    // The last case expects -1: a network's sent messages are a folder too, but its class matches
    // no table row, not even that of the message list.
    const std::vector<Case> cases = {
        { "received signal", [&] { return std::make_unique<VSgbViewNodeRxSignal>(reception, doc, 30); }, 7 },
        { "group member", [&] { return std::make_unique<VSgbViewMessageSignalGroup>(member, doc, 30); },
            19 },
        { "ECU variable", [&] { return std::make_unique<VSgbViewControlUnitEnvVar>(access, doc, 30); }, 21 },
        { "directly received signal", [&] { return std::make_unique<VSgbViewNodeRxSig>(*received, doc, 30); },
            33 },
        { "directly sent signal", [&] { return std::make_unique<VSgbViewNodeTxSig>(*sent, doc, 30); }, 34 },
        { "value table entry", [&] { return std::make_unique<VSgbViewVTEntry>(*entry, doc, 30); }, 41 },
        { "a network's sent messages",
            [&] { return std::make_unique<VSgbViewNetworkTxMessages>(sentFolder, network, doc); },
            -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewPtr view = c.view();
        EXPECT_EQ(DiffKindOfView(*view), c.kind);
    }
    // The views were destroyed at the end of each round, so none still refers to these objects
    // when the references are given back.
    for (VDataAdRoot* made : std::initializer_list<VDataAdRoot*> { received, sent, entry })
        made->Release();
}

} // namespace
} // namespace editor
