// Copies and creations whose relations need more than one row of a table: a network with its nodes and
// node group, signal groups nested two levels, extended multiplexing rows between copied signals, and
// the virtual entries of a subsignal, each undone in one step.
#include "editor/document/sgb_document.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/create_command.h"
#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// M1 serves the plain copies: signal group G1 over A and B, the signal P outside that group, and a
// "Note" text of A's own. MX has the multiplexor Sel above V0 and V1, one range for V0 (0-0), two
// for V1 (1-1 and 3-4) and the group GX over Sel and V0. X in MY is the signal of another message
// that the subsignal test puts into P. The row texts and counts expected below are read off these
// lines, so changing a line changes them too.
constexpr char kRelationsBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
 SG_ P : 16|16@1+ (1,0) [0|65535] "" N2
BO_ 300 MX: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ V0 m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ V1 m1 : 16|8@1+ (1,0) [0|255] "" N2
BO_ 400 MY: 8 N1
 SG_ X : 0|8@1+ (1,0) [0|255] "" N3
BA_DEF_ "BusType" STRING;
BA_DEF_ SG_ "Note" STRING;
BA_DEF_DEF_ "BusType" "CAN";
BA_DEF_DEF_ "Note" "plain";
BA_ "Note" SG_ 100 A "told";
SIG_GROUP_ 100 G1 1 : A B;
SIG_GROUP_ 300 GX 1 : Sel V0;
SG_MUL_VAL_ 300 V0 Sel 0-0;
SG_MUL_VAL_ 300 V1 Sel 1-1, 3-4;
)";

/// A database whose row copy is a new default row of the source's table, refusing the nth creation
/// (from 1) of extended-multiplexing rows with 130, and recording what a subsignal's undo does.
class RelationsDatabase : public VSgbDatabase
{
public:
    // 0 refuses nothing: the counter is raised before it is compared, so the first extension row
    // is number 1.
    explicit RelationsDatabase(int refusedExtension = 0)
        : mRefusedExtension(refusedExtension)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        // The object type is tested first, so the && raises the counter for extension rows alone.
        // With a refused number of 1, the first row asked for is turned down and the second,
        // number 2, goes through.
        if (request.objectType == ObjectTypeOf<VMultiplexExtAd>() && ++mExtensions == mRefusedExtension) {
            newObject = nullptr;
            return VValidationResult(130);
        }
        return VSgbDatabase::CreateDataAdImp(request, newObject);
    }
    // Only the source's object type goes into the new row's request, none of its contents. Going
    // through CreateDataAdImp of this class keeps extension rows made by copying in the same
    // count.
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override
    {
        // 131 differs from the 130 of a refused extension row, so a test can tell which of the two
        // refusals it was handed.
        if (refuseCopies) {
            newObject = nullptr;
            return VValidationResult(131);
        }
        VSgbCreateRequest request;
        request.objectType = source.GetObjectType();
        return CreateDataAdImp(request, newObject);
    }
    using VSgbDatabase::DeleteDataAdImp;
    // Notes the deletion before the base class carries it out, since the message's name has to be
    // read while the object is still there. Objects that are neither subsignal links nor messages
    // are deleted without a note.
    VValidationResult DeleteDataAdImp(VDataAdRoot& object) override
    {
        if (dynamic_cast<VSignalSubsignalAd*>(&object))
            steps.push_back("delete subsignal row");
        if (auto* message = dynamic_cast<VMessageAd*>(&object))
            steps.push_back("delete row of " + message->GetName());
        return VSgbDatabase::DeleteDataAdImp(object);
    }
    // Both removals of virtual entries are noted and then forwarded, so the log shows the order in
    // which an undo asks for them, next to the row deletions noted above.
    void RemoveSubsignalMessageSignals(VSignalSubsignalAd& link) override
    {
        steps.push_back("remove virtual message signals");
        VSgbDatabase::RemoveSubsignalMessageSignals(link);
    }
    void RemoveSubsignalNodeRxSignals(VSignalSubsignalAd& link) override
    {
        steps.push_back("remove virtual receptions");
        VSgbDatabase::RemoveSubsignalNodeRxSignals(link);
    }

    // One log shared with HintLogDocument, in order of occurrence. The undo tests clear it just
    // before they undo, so what opening and creating wrote does not count.
    std::vector<std::string> steps;
    bool refuseCopies = false;

private:
    int mRefusedExtension;
    // Counts the rows asked for, refused ones included, over the life of this database; a newly
    // opened one starts again from 0.
    int mExtensions = 0;
};

/// A document that logs the deleted messages of every hint into its database's steps.
class HintLogDocument : public VSgbDatabaseDocument
{
public:
    using VSgbDatabaseDocument::VSgbDatabaseDocument;
    using VSgbDatabaseDocument::UpdateAllViews;
    // Reads the names before the hint is passed on. The static_cast holds because Open is where
    // this document is built, over a RelationsDatabase; over another database it would be
    // undefined behaviour.
    void UpdateAllViews(const VSgbUpdateHint& hint) override
    {
        for (VDataAdRoot* object : hint.GetDeletedObjects())
            if (auto* message = dynamic_cast<VMessageAd*>(object))
                static_cast<RelationsDatabase&>(GetDatabase()).steps.push_back("hint deleting " + message->GetName());
        VSgbDatabaseDocument::UpdateAllViews(hint);
    }
};

class CopyRelationsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Earlier tests may leave empty step lists of their own, which refer to no document; counting
        // the steps of a copy needs room below the list's bound.
        while (TheCommandManager().CanUndo())
            TheCommandManager().Undo();
        // Written again before each test, so a test that saves into the file leaves no trace for
        // the next one.
        path = testing::WriteDbc(std::string(testing::kHeader) + kRelationsBody, "relations.dbc");
    }
    void TearDown() override
    {
        // The document goes before the base fixture is taken down, in the reverse order of their
        // making.
        document.reset();
        DatabaseFixture::TearDown();
    }
    /// The file through the test provider with its group tables (no saving provider).
    void OpenWithGroupTables()
    {
        // The group tables are handed over without rows, so the groups and links a test makes are
        // the only ones. The network test relies on this when it ends with exactly one group link.
        testing::TestTableContent content;
        content.writable = true;
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> {};
        auto database = std::make_unique<RelationsDatabase>();
        // A fatal assertion leaves this helper and not the calling test; document is then still
        // null.
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    RelationsDatabase& Open(int refusedExtension = 0)
    {
        auto database = std::make_unique<RelationsDatabase>(refusedExtension);
        // Taken before the pointer moves into the document. The reference is good as long as that
        // document lives, so the next Open, which replaces the document, ends it.
        RelationsDatabase& kept = *database;
        document = std::make_unique<HintLogDocument>(std::move(database));
        // EXPECT and not ASSERT, because Google Test's fatal assertions need a function that
        // returns void. The false keeps the document writable.
        EXPECT_TRUE(document->OpenReadOnly(path, false));
        return kept;
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    /// Saves, then reads what was written from a copy of the file.
    std::unique_ptr<VSgbDatabase> SaveAndReopen()
    {
        EXPECT_TRUE(document->DoFileSave());
        // The counter gives each saved state a file of its own, relations_again1.dbc, then
        // relations_again2.dbc.
        const std::string copy
            = testing::WriteDbc(qor::testing::readFile(path), "relations_again" + std::to_string(++mSaves) + ".dbc");
        auto reopened = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(reopened->Open(DescribeDataSource(copy), true).Type(), 0);
        return reopened;
    }
    // Counts undo steps, not commands: a registered list is one step however many commands it
    // holds.
    std::size_t Steps() const { return TheCommandManager().Size(); }
    /// "multiplexed<multiplexor:ranges" per extended-multiplexing row of the message.
    std::vector<std::string> ExtensionsOf(const VMessageAd& message)
    {
        // Rows are picked by the address of the multiplexed signal's message, not by its name. The
        // ranges written as "1-1, 3-4" in the file come back joined by a semicolon, so V1 of MX
        // gives "V1<Sel:1-1;3-4".
        std::vector<std::string> rows;
        for (VMultiplexExtAd* row : db().GetMultiplexExtList())
            if (&row->GetMultiplexedSignalAd().GetMessageAd() == &message)
                rows.push_back(row->GetMultiplexedSignalAd().GetSignalAd().GetName() + "<"
                    + row->GetMultiplexorAd().GetSignalAd().GetName() + ":" + row->GetValueRangesText());
        return rows;
    }
    /// A new message mapping the signals of the source (no further rows), as one step of its own.
    VMessageAd& MessageMapping(const std::vector<std::string>& signalNames)
    {
        VMessageAd* message = nullptr;
        // 120 is the lowest code that refuses a creation, so a lower one, a warning included,
        // counts as created.
        EXPECT_LT(document->CreateDataAd(message).Type(), 120);
        for (const std::string& name : signalNames) {
            VMessageSignalAd* mapped = nullptr;
            // No list is passed here, so callers take their step counts after this helper has
            // returned.
            EXPECT_LT(document->CreateDataAd(*message, *db().FindSignal(name), false, mapped).Type(), 120);
        }
        return *message;
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    int mSaves = 0;
};

// The copied network gets links of its own, not members of its own: its node links give the same
// names in the same order, and its group link leads to the very group object of the source.
TEST_F(CopyRelationsTest, ANetworkCopyGetsTheNodesInOrderAndTheNodeGroup)
{
    // A profile names the BusType attribute, which lets a DBC database hold a second network.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    OpenWithGroupTables();
    VNetworkAd* network = db().GetNetworkAds().front();
    VNodeGroupAd* group = nullptr;
    ASSERT_LT(document->CreateDataAd(group).Type(), 120);
    VNetworkNodeGroupAd* groupLink = nullptr;
    ASSERT_LT(document->CreateDataAd(*network, *group, groupLink).Type(), 120);
    const auto nodesOf = [this](const VNetworkAd& net) {
        std::vector<std::string> names;
        std::vector<VNetworkNodeAd*> links;
        for (VNetworkNodeAd* link : db().CollectNetworkRelations(net, links))
            names.push_back(link->GetNodeAd().GetName());
        return names;
    };
    // Gives the group objects themselves, so the comparison with group fails if the copy makes a
    // second group instead of a second link.
    const auto groupsOf = [this](const VNetworkAd& net) {
        std::vector<VDataAdRoot*> groups;
        for (VNetworkNodeGroupAd* link : db().GetNetworkNodeGroupAds())
            if (link->GetParentObjectAd() == &net)
                groups.push_back(link->GetMemberObjectAd());
        return groups;
    };
    ASSERT_EQ(nodesOf(*network), (std::vector<std::string> { "N1", "N2", "N3" }));
    // Both baselines are taken once the group and its link exist, so the one step more counted
    // below is the copy's alone.
    const std::size_t networks = db().GetNetworkAds().size();
    const std::size_t steps = Steps();

    VNetworkAd* copy = nullptr;
    EXPECT_LT(document->CopyDataAd(*network, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(nodesOf(*copy), (std::vector<std::string> { "N1", "N2", "N3" }));
    EXPECT_EQ(groupsOf(*copy), std::vector<VDataAdRoot*> { group });
    EXPECT_EQ(Steps(), steps + 1);

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetNetworkAds().size(), networks);
    EXPECT_EQ(nodesOf(*network), (std::vector<std::string> { "N1", "N2", "N3" }));
    EXPECT_EQ(groupsOf(*network), std::vector<VDataAdRoot*> { group });
    // The copy's link is gone again and the one made by the test is left.
    EXPECT_EQ(db().GetNetworkNodeGroupAds().size(), 1u);
}

// A node group's copy holds the source's nodes, not those of another group; undo takes it back.
TEST_F(CopyRelationsTest, ANodeGroupCopyHoldsTheSameNodes)
{
    OpenWithGroupTables();
    VNodeGroupAd* group = nullptr;
    VNodeGroupAd* other = nullptr;
    ASSERT_LT(document->CreateDataAd(group).Type(), 120);
    ASSERT_LT(document->CreateDataAd(other).Type(), 120);
    // The rows of the two groups alternate, N1, N2, N3, so a copy that took rows by position
    // instead of by parent would bring N2 along.
    for (const auto& [into, name] : { std::pair { group, "N1" }, { other, "N2" }, { group, "N3" } }) {
        VNodeGroupNodeAd* link = nullptr;
        ASSERT_LT(document->CreateDataAd(*into, *db().FindNode(name), link).Type(), 120) << name;
    }
    const auto nodesOf = [this](const VNodeGroupAd& of) {
        std::vector<std::string> names;
        for (VNodeGroupNodeAd* link : db().GetNodeGroupNodeAds())
            if (link->GetParentObjectAd() == &of)
                if (auto* node = dynamic_cast<VNodeAd*>(link->GetMemberObjectAd()))
                    names.push_back(node->GetName());
        // Sorting makes the comparison independent of the order of the link rows.
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(nodesOf(*group), (std::vector<std::string> { "N1", "N3" }));
    const std::size_t links = db().GetNodeGroupNodeAds().size();
    const std::size_t steps = Steps();

    VNodeGroupAd* copy = nullptr;
    EXPECT_LT(document->CopyDataAd(*group, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, group);
    EXPECT_EQ(nodesOf(*copy), (std::vector<std::string> { "N1", "N3" }));
    EXPECT_EQ(nodesOf(*other), std::vector<std::string> { "N2" });
    // Three links before, two of them the group's, so five after the copy.
    EXPECT_EQ(db().GetNodeGroupNodeAds().size(), links + 2);
    EXPECT_EQ(Steps(), steps + 1);

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetNodeGroupNodeAds().size(), links);
    EXPECT_EQ(nodesOf(*group), (std::vector<std::string> { "N1", "N3" }));
}

// The copy has to follow the nesting from G1 down and rebuild it over the target's signals. Counts
// alone would not show links that still lead into the source, so the second half walks the copied
// tree from the target message and compares objects.
TEST_F(CopyRelationsTest, GroupsNestedTwoLevelsArriveWhole)
{
    Open();
    VMessageAd* m1 = db().FindMessage("M1");
    VSignalGroupAd* g1 = db().FindSignalGroup("G1");
    ASSERT_NE(g1, nullptr);
    // G1 holds G2 (with B), G2 holds G3 (with A).
    auto* setup = new VSgbDoneCommands(TheCommandManager());
    // Registered first and handed to the calls below, so the whole nest is a single step
    // underneath the one under test.
    setup->RegisterWithManager();
    VSignalGroupSignalGroupAd* level1 = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(*g1, 0, level1, setup).Type(), 120);
    // The call makes the child group together with the relation, so the child is reached as the
    // relation's member object.
    auto* g2 = dynamic_cast<VSignalGroupAd*>(level1->GetMemberObjectAd());
    VSignalGroupSignalGroupAd* level2 = nullptr;
    ASSERT_LT(document->CreateSignalGroupSignalGroupAd(*g2, 0, level2, setup).Type(), 120);
    auto* g3 = dynamic_cast<VSignalGroupAd*>(level2->GetMemberObjectAd());
    ASSERT_NE(g3, nullptr);
    VSignalGroupSignalAd* member = nullptr;
    // The member is B's mapping in M1, found by the keys of message and signal, not the signal
    // itself. That is why a copy has to point the membership at the target's own mapping.
    ASSERT_LT(document->CreateDataAd(*g2, *db().FindItem(*m1->GetDbID(), *db().FindSignal("B")->GetDbID()), member, setup)
                  .Type(),
        120);
    ASSERT_LT(document->CreateDataAd(*g3, *db().FindItem(*m1->GetDbID(), *db().FindSignal("A")->GetDbID()), member, setup)
                  .Type(),
        120);

    VMessageAd* target = nullptr;
    ASSERT_LT(document->CreateDataAd(target).Type(), 120);
    // Counted once the source nest and the empty target are in place.
    const std::size_t groups = db().GetSignalGroupList().size();
    const std::size_t nested = db().GetSignalGroupSignalGroupList().size();
    const std::size_t memberships = db().GetSignalGroupSignalList().size();
    EXPECT_LT(document->CopyMessageSignals(*m1, *target, nullptr).Type(), 120);
    // G1, G2 and G3 are doubled, and with them the two relations G1 to G2 and G2 to G3.
    EXPECT_EQ(db().GetSignalGroupList().size(), groups + 3);
    EXPECT_EQ(db().GetSignalGroupSignalGroupList().size(), nested + 2);
    // G1 holds A and B, G2 holds B, G3 holds A: four memberships, all with the target's signals.
    EXPECT_EQ(db().GetSignalGroupSignalList().size(), memberships + 4);
    // One row, because the message is linked to the top group alone; the two lower groups are
    // reached through their parents.
    const std::vector<VMessageSignalGroupAd*> rows = db().CollectGroupsContaining(*target);
    ASSERT_EQ(rows.size(), 1u);
    VSignalGroupAd& top = rows[0]->GetSignalGroupAd();
    const std::vector<VSignalGroupSignalGroupAd*> below = db().CollectGroupsOf(top);
    ASSERT_EQ(below.size(), 1u);
    VSignalGroupAd& middle = below[0]->GetChildGroupAd();
    const std::vector<VSignalGroupSignalGroupAd*> bottom = db().CollectGroupsOf(middle);
    ASSERT_EQ(bottom.size(), 1u);
    // A tree of the right shape could still share groups or members with the source; both are
    // ruled out at each level.
    for (VSignalGroupAd* copied : { &top, &middle, &bottom[0]->GetChildGroupAd() }) {
        EXPECT_NE(copied, g1);
        EXPECT_NE(copied, g2);
        EXPECT_NE(copied, g3);
        std::vector<VMessageSignalAd*> signals;
        db().CollectSignalGroupSignals(*copied, signals);
        for (VMessageSignalAd* signal : signals)
            EXPECT_EQ(&signal->GetMessageAd(), target);
    }

    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().GetSignalGroupList().size(), groups);
    EXPECT_EQ(db().GetSignalGroupSignalGroupList().size(), nested);
    EXPECT_EQ(db().GetSignalGroupSignalList().size(), memberships);
}

TEST_F(CopyRelationsTest, MultiplexExtensionsAreCreatedBetweenTheTargetsSignals)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> mapped;
        int refusedExtension;
        // code is the type of the whole result, codes are those of its single entries. A clean
        // copy has 0 and no entries.
        int code;
        std::vector<int> codes;
        // What ExtensionsOf gives for the target after the call, in row order.
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        { "every row", { "Sel", "V0", "V1" }, 0, 0, {}, { "V0<Sel:0-0", "V1<Sel:1-1;3-4" } },
        // A refused row followed by an accepted one is reported, not shown as accepted.
        { "first row refused", { "Sel", "V0", "V1" }, 1, 130, { 130 }, { "V1<Sel:1-1;3-4" } },
        { "target with one signal less", { "Sel", "V0" }, 0, 119, { 119 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.refusedExtension);
        VMessageAd* source = db().FindMessage("MX");
        // This holds with a refused number of 1 too: reading the file does not use up the counted
        // creation, so the refusal falls on the first row of the copy.
        ASSERT_EQ(ExtensionsOf(*source), (std::vector<std::string> { "V0<Sel:0-0", "V1<Sel:1-1;3-4" }));
        VMessageAd& target = MessageMapping(c.mapped);
        const std::size_t steps = Steps();
        const std::size_t rows = db().GetMultiplexExtList().size();
        const VValidationResultSet result = document->CopyMultiplexExtensions(*source, target, nullptr);
        EXPECT_EQ(result.Type(), c.code);
        std::vector<int> codes;
        for (const VValidationResult& entry : result.GetEntries())
            codes.push_back(entry.Code());
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(ExtensionsOf(target), c.rows);
        // The target maps no V1, and this is found before V0's row is made, although V0 and Sel
        // are both there. 119 lies below 120, so the counts, not the size of the code, show that
        // nothing was made.
        if (c.code == 119) {
            // Refused before anything is made: no rows, no undo step.
            EXPECT_EQ(db().GetMultiplexExtList().size(), rows);
            EXPECT_EQ(Steps(), steps);
            continue;
        }
        // This also covers the refused first row: the second one was accepted and is something to
        // undo.
        EXPECT_EQ(Steps(), steps + 1);
        {
            // What the file keeps of the rows: the target's, read back by its name.
            const std::string name = target.GetName();
            // The reopened database has objects of its own, so the target is recognised there by
            // name and not by address.
            std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
            std::size_t kept = 0;
            for (VMultiplexExtAd* row : reopened->GetMultiplexExtList())
                kept += row->GetMultiplexedSignalAd().GetMessageAd().GetName() == name;
            EXPECT_EQ(kept, c.rows.size());
        }
        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        EXPECT_EQ(ExtensionsOf(target), std::vector<std::string> {});
        EXPECT_EQ(ExtensionsOf(*source).size(), 2u);
    }
}

// One call copies the signals, the extension rows and the groups. The refusal of V0's row decides
// the type that comes back, yet V1's row and the group GX still arrive.
TEST_F(CopyRelationsTest, ARefusedMultiplexRowDoesNotStopTheGroupsOfAMessageCopy)
{
    Open(1);
    VMessageAd* source = db().FindMessage("MX");
    VMessageAd* target = nullptr;
    ASSERT_LT(document->CreateDataAd(target).Type(), 120);
    const std::size_t steps = Steps();
    const VValidationResultSet result = document->CopyMessageSignals(*source, *target, nullptr);
    EXPECT_EQ(result.Type(), 130);
    EXPECT_EQ(ExtensionsOf(*target), std::vector<std::string> { "V1<Sel:1-1;3-4" });
    const std::vector<VMessageSignalGroupAd*> rows = db().CollectGroupsContaining(*target);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<VMessageSignalAd*> members;
    db().CollectSignalGroupSignals(rows[0]->GetSignalGroupAd(), members);
    // Sel and V0. V0 is a member although its extension row was refused, since its mapping was
    // made separately.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(&members[0]->GetMessageAd(), target);
    EXPECT_EQ(Steps(), steps + 1);
    // A result of 130 does not mean that nothing was done: the step exists and takes back what was
    // made.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(ExtensionsOf(*target), std::vector<std::string> {});
    EXPECT_TRUE(db().CollectGroupsContaining(*target).empty());
}

// The hint carries pointers to the deleted objects, so the views must get it while those can still
// be read. Hint and row deletion write into the same log, which makes their order comparable.
TEST_F(CopyRelationsTest, UndoTellsTheViewsBeforeTheMessageRowGoes)
{
    for (const bool copied : { true, false }) {
        SCOPED_TRACE(copied ? "copied message" : "created message");
        RelationsDatabase& database = Open();
        const bool wasModified = document->IsModified();
        VMessageAd* message = nullptr;
        if (copied) {
            EXPECT_LT(document->CopyDataAd(*db().FindMessage("M1"), message).Type(), 120);
            ASSERT_NE(message, nullptr);
            std::vector<VMessageSignalAd*> signals;
            db().CollectSignalsOfMessage(*message, signals);
            // A, B and P came along, so this undo has more to take back than a bare message row.
            EXPECT_EQ(signals.size(), 3u);
        } else {
            EXPECT_LT(document->CreateDataAd(message).Type(), 120);
            ASSERT_NE(message, nullptr);
        }
        // Copied out, because the undo destroys the message it is read from.
        const std::string name = message->GetName();
        database.steps.clear();
        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        EXPECT_EQ(db().FindMessage(name), nullptr);
        const auto hint = std::find(database.steps.begin(), database.steps.end(), "hint deleting " + name);
        const auto row = std::find(database.steps.begin(), database.steps.end(), "delete row of " + name);
        ASSERT_NE(hint, database.steps.end());
        ASSERT_NE(row, database.steps.end());
        // Both iterators lead into the same vector, so the smaller one is the earlier entry. The
        // two checks before keep the end position out of the comparison.
        EXPECT_LT(hint, row);
        EXPECT_EQ(document->IsModified(), wasModified);
    }
}

// The database's refusal comes back with its own code, and no mapping is left behind for a message
// that was not made.
TEST_F(CopyRelationsTest, ARefusedMessageCopyCopiesNoMessageSignals)
{
    RelationsDatabase& database = Open();
    database.refuseCopies = true;
    const std::size_t messages = db().GetMessageList().size();
    const std::size_t mappings = db().GetMessageSignalList().size();
    VMessageAd* copy = nullptr;
    EXPECT_EQ(document->CopyDataAd(*db().FindMessage("M1"), copy).Type(), 131);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(db().GetMessageList().size(), messages);
    EXPECT_EQ(db().GetMessageSignalList().size(), mappings);
}

TEST_F(CopyRelationsTest, ANullTextIsCopiedAsTheEmptyText)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    VAttrValAd* note = db().FindAttrValueOfDef(*a->GetDbID(), *db().FindAttrDef("Note"), NoKey(), NoKey());
    ASSERT_NE(note, nullptr);
    // The row is changed directly: the value object stays, and its status now says that it has no
    // text.
    note->GetRow().stringValue.status = DBSTATUS_S_ISNULL;
    VSignalAd* copy = nullptr;
    EXPECT_LT(document->CopyObject(*a, copy).Type(), 120);
    ASSERT_NE(copy, nullptr);
    VAttrValAd* copied = db().FindAttrValueOfDef(*copy->GetDbID(), *db().FindAttrDef("Note"), NoKey(), NoKey());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetStringValue(), "");
    // An equal text is not enough, since a row still marked null might read as empty too. The
    // status shows that a real empty text was stored.
    EXPECT_NE(copied->GetRow().stringValue.status, DBSTATUS_S_ISNULL);
}

// The lookup check below shows that the general search does not find this reception, so the undo
// has to find it by its keys.
TEST_F(CopyRelationsTest, AReceptionFromOneTransmitterIsUndoneByItsKeys)
{
    OpenWithGroupTables();
    VMessageAd* m1 = db().FindMessage("M1");
    VMessageSignalAd* a = db().FindItem(*m1->GetDbID(), *db().FindSignal("A")->GetDbID());
    VNodeAd* n1 = db().FindNode("N1");
    VNodeAd* n3 = db().FindNode("N3");
    const auto fromN1 = [&] {
        std::vector<VNodeRxSignalAd*> rows;
        return db().CollectRxSignalsFromTxNode(*n3, *m1, *n1, rows).size();
    };
    ASSERT_EQ(fromN1(), 0u);
    const std::size_t steps = Steps();
    VNodeRxSignalAd* reception = nullptr;
    // The transmitter comes first, then the receiver.
    ASSERT_LT(document->CreateDataAd(*n1, *n3, *a, reception).Type(), 120);
    ASSERT_NE(reception, nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(fromN1(), 1u);
    // The per-transmitter row is not among the base rows the general lookup searches.
    EXPECT_NE(db().FindLiveObject(*reception), reception);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(fromN1(), 0u);
}

// Both removals are given the link itself, so they have to run while its row still exists.
TEST_F(CopyRelationsTest, UndoingASubsignalRemovesItsVirtualEntriesBeforeItsRow)
{
    RelationsDatabase& database = Open();
    VSignalAd* packet = db().FindSignal("P");
    // P carries packets.
    packet->GetRow().valuetype.value = 8;
    VSignalAd* member = db().FindSignal("X");
    const std::size_t virtualSignals = db().GetVirtMessageSignalList().size();
    const std::size_t virtualReceptions = db().GetVirtNodeRxSignalList().size();
    VSignalSubsignalAd* link = nullptr;
    ASSERT_LT(document->CreateDataAd(*packet, *member, link).Type(), 120);
    ASSERT_NE(link, nullptr);
    // The subsignal appears in the packet signal's message, and N2, which receives the packet signal,
    // receives it too.
    EXPECT_GT(db().GetVirtMessageSignalList().size(), virtualSignals);
    EXPECT_GT(db().GetVirtNodeRxSignalList().size(), virtualReceptions);
    // Counted with the new link in place, so the state after the undo is one less.
    const std::size_t links = db().GetSignalSubsignalList().size();

    database.steps.clear();
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    // The whole log is compared, so an extra removal or a second deletion of the row would show as
    // well.
    EXPECT_EQ(database.steps,
        (std::vector<std::string> { "remove virtual message signals", "remove virtual receptions", "delete subsignal row" }));
    EXPECT_EQ(db().GetVirtMessageSignalList().size(), virtualSignals);
    EXPECT_EQ(db().GetVirtNodeRxSignalList().size(), virtualReceptions);
    EXPECT_EQ(db().GetSignalSubsignalList().size(), links - 1);
}

} // namespace
} // namespace editor
