// The small pieces the document is built with: key lookups of live objects, the status codes of a
// node/signal relation, the group and name setters, the object filters and the message signal groups.
#include "editor/document/message_signal_groups.h"
#include "editor/filters/filter.h"
#include "editor/document/sgb_document.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/shell/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// Opens a small DBC text in a database for each fixture test and checks the answers of small
// lookup, setter, filter and collector calls. Live objects are found first by name, and their keys
// then serve to build copies, relations and nested groups. One-letter signal names let a result
// list be compared as a joined string. Only A sits in a signal group, and M2 carries the
// multiplexor Mux with D and F under value 1 and E under value 2. The expected strings in the
// tests below depend on this layout and on the order of the signals.
constexpr char kGroupBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
 SG_ C : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N1
 SG_ D m1 : 8|8@1+ (1,0) [0|255] "" N1
 SG_ E m2 : 8|8@1+ (1,0) [0|255] "" N1
 SG_ F m1 : 16|8@1+ (1,0) [0|255] "" N1
SIG_GROUP_ 100 G1 1 : A;
)";

class LookupsTest : public DatabaseFixture
{
protected:
    // The base fixture is set up before the file is opened. A failed ASSERT here makes GoogleTest
    // skip the test body, so the tests can rely on the objects of the text.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        ASSERT_EQ(OpenDbc(database, kGroupBody, "groups.dbc"), 0);
    }
    // Undoes SetUp in reverse: the database is closed while the base fixture is still in place.
    void TearDown() override
    {
        database.Close();
        DatabaseFixture::TearDown();
    }
    // Joins the names in list order with no separator, so a comparison checks order as well as
    // membership. Each entry is dereferenced, so the list must hold no null.
    static std::string Names(const std::vector<VMessageSignalAd*>& list)
    {
        std::string names;
        for (const VMessageSignalAd* messageSignal : list)
            names += messageSignal->GetSignalAd().GetName();
        return names;
    }
    VSgbDatabase database;
};

TEST_F(LookupsTest, ALiveObjectIsFoundByValueAndStatusOfItsKey)
{
    VSignalAd* a = database.FindSignal("A");
    ASSERT_NE(a, nullptr);
    // The copy has the same key at another address, so comparing pointers proves that the lookup
    // returns the database's own object and not its argument.
    VSignalAd copy(*a);
    EXPECT_EQ(database.FindLiveObject(copy), a);
    // The same key value with another status names no object.
    copy.GetRow().dbId.status = 2;
    EXPECT_EQ(database.FindLiveObject(copy), nullptr);
    // A relation is found by both its keys.
    VMessageSignalAd* ms = database.FindItem(*database.FindMessage("M1")->GetDbID(), *a->GetDbID());
    ASSERT_NE(ms, nullptr);
    VMessageSignalAd relation(*ms);
    EXPECT_EQ(database.FindLiveObject(relation), ms);
    // Only the signal half of the key changes here. The message half still matches, yet nothing
    // may be found.
    relation.GetRow().signal.status = 1;
    EXPECT_EQ(database.FindLiveObject(relation), nullptr);
}

TEST_F(LookupsTest, ANodeSignalRelationValidatesTheStatusOfItsColumns)
{
    VNodeAd* node = database.FindNode("N1");
    VSignalAd* signal = database.FindSignal("A");
    struct Case
    {
        DBSTATUS nodeStatus;
        DBSTATUS signalStatus;
        std::vector<int> codes;
        std::size_t traces;
    };
    // The node status and the signal status lead to different codes: 2 on the node gives 249, 1 on
    // the signal gives 248. With both set, as in 15 and 3, one code is still expected, not two.
    // The trace count is separate from the code count: 14 gives one code but three traces.
    const Case cases[] = {
        { 0, 0, {}, 0 },
        { 2, 0, { 249 }, 1 },
        { 0, 1, { 248 }, 1 },
        { 14, 0, { 282 }, 3 },
        { 15, 3, { 261 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodeStatus);
        // Both keys are those of real objects and only their statuses are replaced, so the
        // differences between cases come from the statuses alone.
        VNodeSig row;
        row.first = *node->GetDbID();
        row.second = *signal->GetDbID();
        row.first.status = c.nodeStatus;
        row.second.status = c.signalStatus;
        VNodeRxSigAd relation(row, *node, *signal, nullptr, database);
        std::vector<std::string> traces;
        auto previous = SetDebugOutputSink([&](const std::string& t) { traces.push_back(t); });
        const VValidationResultSet result = relation.Validate(database);
        // The sink refers to the local traces vector, so the previous one has to be back before
        // this round ends.
        SetDebugOutputSink(previous);
        std::vector<int> codes;
        for (const VValidationResult& entry : result.GetEntries())
            codes.push_back(entry.Code());
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(traces.size(), c.traces);
        // The name still comes from the signal and the owner name from the node, even when a
        // status was reported.
        EXPECT_EQ(relation.GetName(), "A");
        EXPECT_EQ(relation.GetOwnerName(), "N1");
    }
}

TEST_F(LookupsTest, NameAndGroupKindSetters)
{
    VNetworkAd* network = *database.GetNetworkList().begin();
    const std::string name = network->GetName();
    // An empty name is refused with 199 and the old name stays.
    EXPECT_EQ(network->SetName("").Type(), 199);
    EXPECT_EQ(network->GetName(), name);
    EXPECT_EQ(network->SetName("Body").Type(), 0);
    EXPECT_EQ(network->GetName(), "Body");

    VSignalGroupAd group(nullptr, database);
    EXPECT_EQ(group.SetName("").Type(), 199);
    struct Case
    {
        int kind;
        int code;
        int stored;
    };
    // The cases share one group, so their order matters. After 3 is stored, -2 and 4 are refused
    // with 5 and leave the 3 in place; then 0 replaces it.
    const Case cases[] = { { -1, 0, -1 }, { 3, 0, 3 }, { -2, 5, 3 }, { 4, 5, 3 }, { 0, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(group.SetGroupKind(c.kind).Type(), c.code);
        EXPECT_EQ(group.GetGroupType(), c.stored);
    }
}

TEST_F(LookupsTest, ThePassAllAndPassNoneFilters)
{
    VSgbFilterAll all(database);
    VSgbFilterNone none(database);
    VSignalAd* a = database.FindSignal("A");
    VMessageAd* m1 = database.FindMessage("M1");
    VNodeAd* n1 = database.FindNode("N1");
    // Calls go through base references, so the virtual overloads of the derived filters answer, as
    // for a caller that knows only VSgbFilter.
    VSgbFilter& passAll = all;
    VSgbFilter& passNone = none;
    for (bool flag : { true, false }) {
        EXPECT_TRUE(passAll(*m1, flag));
        EXPECT_FALSE(passNone(*m1, flag));
    }
    EXPECT_TRUE(passAll(*a));
    EXPECT_TRUE(passAll(*n1));
    EXPECT_FALSE(passNone(*a));
    EXPECT_FALSE(passNone(*n1));
    EXPECT_EQ(&all.GetDatabase(), &database);

    // A filter built on pass-none lets only what it answers for through.
    struct DefinitionsOnly : VSgbFilterNone
    {
        using VSgbFilterNone::VSgbFilterNone;
        using VSgbFilterNone::operator();
        // Declaring one operator() hides the inherited overloads, which is why the using line
        // above brings them back. A signal still reaches the pass-none answer.
        bool operator()(const VAttrDefAd&) const override { return true; }
    };
    DefinitionsOnly definitions(database);
    VAttrDefAd definition(nullptr, database);
    VSgbFilter& onlyDefinitions = definitions;
    EXPECT_TRUE(onlyDefinitions(definition));
    EXPECT_FALSE(onlyDefinitions(*a));
}

TEST_F(LookupsTest, TheDocumentHandsOutItsPendingFilterOrAPassAllOne)
{
    VSgbDatabaseDocument document;
    auto given = std::make_unique<VSgbFilterNone>(document.GetDatabase());
    // The address is noted before the move, to show later that the very same filter comes back.
    VSgbFilter* kept = given.get();
    document.SetPendingFilter(std::move(given));
    std::unique_ptr<VSgbFilter> taken = document.TakePendingFilter();
    EXPECT_EQ(taken.get(), kept);
    // The first take emptied the slot, so this one gets a new pass-all filter instead of null.
    std::unique_ptr<VSgbFilter> fresh = document.TakePendingFilter();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(dynamic_cast<VSgbFilterAll*>(fresh.get()), nullptr);
    EXPECT_THROW(document.SetPendingFilter(nullptr), VSgbAssertException);
}

TEST_F(LookupsTest, UngroupedAndNestedGroupSignals)
{
    VMessageAd* m1 = database.FindMessage("M1");
    VMessageAd* m2 = database.FindMessage("M2");
    // A group nested in G1 holds B.
    VSignalGroupAd* g1 = nullptr;
    for (VSignalGroupAd* group : database.GetSignalGroupList())
        if (group->GetName() == "G1")
            g1 = group;
    ASSERT_NE(g1, nullptr);
    VSignalGroupAd* nested = nullptr;
    // A result type below 120 counts as success here. ASSERT stops the test otherwise, before the
    // pointer is dereferenced.
    ASSERT_LT(database.CreateDataAdImp(nested).Type(), 120);
    VSignalGroupSignalGroupAd* link = nullptr;
    ASSERT_LT(database.CreateDataAdImp(*g1, *nested, link).Type(), 120);
    VSignalGroupSignalAd* member = nullptr;
    // Group members are message signals, so B is looked up by the keys of both M1 and B.
    VMessageSignalAd* b = database.FindItem(*m1->GetDbID(), *database.FindSignal("B")->GetDbID());
    ASSERT_LT(database.CreateDataAdImp(*nested, *b, member).Type(), 120);

    struct Case
    {
        const char* name;
        VMessageAd* message;
        bool nested;
        const char* ungrouped;
        const char* grouped;
    };
    // G1 holds A and its nested group holds B. Counting nested groups gives AB grouped and C left
    // over; without them B moves to the ungrouped side, giving BC and A.
    const Case cases[] = {
        { "no groups", m2, true, "MuxDEF", "" },
        { "nested counts", m1, true, "C", "AB" },
        { "nested does not count", m1, false, "BC", "A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VMessageSignalAd*> ungrouped { nullptr };
        CollectUngroupedMessageSignals(*c.message, ungrouped, database, c.nested);
        // Appended to, never cleared.
        ASSERT_EQ(ungrouped.front(), nullptr);
        // The null marker has to go before Names dereferences the entries.
        ungrouped.erase(ungrouped.begin());
        EXPECT_EQ(Names(ungrouped), c.ungrouped);
        std::vector<VMessageSignalAd*> grouped;
        CollectGroupMessageSignals(*c.message, grouped, database, c.nested);
        EXPECT_EQ(Names(grouped), c.grouped);
    }
}

TEST_F(LookupsTest, MultiplexedSignalsOfAValue)
{
    VMessageAd* m2 = database.FindMessage("M2");
    // Value 1 selects D and F, value 2 selects E, and a value no signal uses gives an empty list.
    // Mux itself is not listed for any of them.
    const std::pair<int, const char*> cases[] = { { 1, "DF" }, { 2, "E" }, { 3, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<VMessageSignalAd*> list;
        CollectMultiplexedMessageSignals(*m2, c.first, list, database);
        EXPECT_EQ(Names(list), c.second);
    }
}

TEST(TxMethodTexts, EveryCode)
{
    // 0, 6 and -1 share one fallback text, while 255 lies far outside the run of 1 to 5 and still
    // has its own.
    const std::pair<int, const char*> cases[] = { { 0, "<n.a.>" }, { 1, "Undefined" }, { 2, "Mixed" },
        { 3, "FastIfActive" }, { 4, "Periodic" }, { 5, "Direct" }, { 6, "<n.a.>" }, { 255, "No OEM IL support" },
        { -1, "<n.a.>" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(GetMsgTxMethodText(c.first), c.second);
    }
}

} // namespace
} // namespace editor
