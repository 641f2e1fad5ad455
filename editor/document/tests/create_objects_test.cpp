// Creating objects and relations through the document over DBC files read through the provider: the
// undo steps the operations leave, the rows that go with a node or a mapped signal, and the DLC.
#include "editor/document/sgb_document.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/shell/assertion.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// A (bits 0 to 7) and B (bits 16 to 20) use three of M1's eight bytes, with a free byte between
// them. The BO_TX_BU_ line gives M2 the transmitters N1 and N2. N2 receives A and B, N3 receives
// C. "Level" has the range 0 to 100 and the default 5, and no signal has a value of its own. The
// tests look these objects up by name and dereference the result, so renaming or dropping a line
// breaks them.
constexpr char kCreateBody[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Gears 1 "Drive" 0 "Park" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 16|5@1+ (1,0) [0|31] "" N2
BO_ 200 M2: 8 N1
 SG_ C : 0|4@1+ (1,0) [0|15] "" N3
BO_TX_BU_ 200 : N1,N2;
BA_DEF_ SG_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 5;
SIG_GROUP_ 100 G1 1 : A;
)";

/// A database that lists no network, as one whose network table is empty.
class NoNetworkDatabase : public VSgbDatabase
{
public:
    // Answers for this one list; the rows read from the file stay as they are. The creation of a
    // node therefore runs normally up to the point where it asks for a network.
    std::vector<VNetworkAd*> GetNetworkAds() const override { return {}; }
};

/// A database whose creations of one object type are refused with 130 (or the code given).
class RefusingDatabase : public VSgbDatabase
{
public:
    // The refusal holds for the whole life of the database and not for one call, so a test cannot
    // create objects of that type during its set-up either.
    explicit RefusingDatabase(int refusedType, int code = 130)
        : mRefusedType(refusedType)
        , mCode(code)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (request.objectType != mRefusedType)
            return VSgbDatabase::CreateDataAdImp(request, newObject);
        // The caller's pointer is cleared along with the refusal, so an older object is not taken
        // for the new one.
        newObject = nullptr;
        return VValidationResult(mCode);
    }

private:
    int mRefusedType;
    int mCode;
};

/// A database noting the virtual receptions it adds and removes, that answers the nth reception
/// created with a warning and refuses the mth with 130.
class ReceptionsDatabase : public VSgbDatabase
{
public:
    // Both numbers count the receptions from 1 in the order they are asked for. With 2 and 3, the
    // second is made with a warning and the third is not made.
    ReceptionsDatabase(int warned, int refused)
        : mWarned(warned)
        , mRefused(refused)
    {
    }
    using VSgbDatabase::CreateDataAdImp;
    VValidationResult CreateDataAdImp(const VSgbCreateRequest& request, VDataAdRoot*& newObject) override
    {
        if (request.objectType != ObjectTypeOf<VNodeRxSignalAd>())
            return VSgbDatabase::CreateDataAdImp(request, newObject);
        // Raised before the comparisons and for the refused reception too, so the request after
        // the refused third one is number 4.
        ++mMade;
        if (mMade == mRefused) {
            newObject = nullptr;
            return VValidationResult(130);
        }
        const VValidationResult entry = VSgbDatabase::CreateDataAdImp(request, newObject);
        // The warning 52 replaces a clean answer alone; a refusal or warning of the base class
        // passes through as it is.
        return mMade == mWarned && entry.Code() == 0 ? VValidationResult(52) : entry;
    }
    // Noted as node and signal, for example "add N3 A", before the base class acts. Together with
    // the "remove" notes this lets a test compare what was added with what an undo took away.
    void AddVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal) override
    {
        steps.push_back("add " + node.GetName() + " " + messageSignal.GetSignalAd().GetName());
        VSgbDatabase::AddVirtualNodeRxSignals(node, messageSignal);
    }
    void RemoveVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal) override
    {
        steps.push_back("remove " + node.GetName() + " " + messageSignal.GetSignalAd().GetName());
        VSgbDatabase::RemoveVirtualNodeRxSignals(node, messageSignal);
    }

    std::vector<std::string> steps;

private:
    int mWarned;
    int mRefused;
    int mMade = 0;
};

// Open reads the file through the document, with a provider that can save. OpenWithSignalTables
// puts a test provider underneath that cannot save but has tables for the signals nodes send and
// receive. The choice matters: with the first a new node brings a control unit and links, with the
// second it comes alone. Create calls without a list leave an undo step of their own, calls with a
// list put their commands into it.
class CreateObjectsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        // Tests that need other text write a file of their own and set path before they open it.
        path = testing::WriteDbc(std::string(testing::kHeader) + kCreateBody, "create.dbc");
    }
    void TearDown() override
    {
        // Ends the document before the base fixture is taken down, in the reverse order of their
        // making.
        document.reset();
        DatabaseFixture::TearDown();
    }
    void Open(std::unique_ptr<VSgbDatabase> database = nullptr)
    {
        // Replaces the document of an earlier pass, so pointers into its database end here.
        // Without an argument a null pointer is handed on, and the document works with a database
        // of its own.
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(document->OnOpenDocument(path));
    }
    /// The file through the test provider (no saving provider), with a node/transmitted-signal table.
    void OpenWithSignalTables(std::unique_ptr<VSgbDatabase> database = std::make_unique<VSgbDatabase>(),
        std::vector<VNodeSig> txSignals = {})
    {
        testing::TestTableContent content;
        content.writable = true;
        // Assigned even when empty: the table then exists without rows, and no node transmits a
        // signal until the test or the document makes it do so.
        content.nodeTxSignals = std::move(txSignals);
        // The database is opened first and handed over open, so OnOpenDocument is not called on
        // this path.
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    // Gives the last step the manager holds, or null if it holds none. Tests compare the address
    // from before a call with the one after it to see that a step was added, and cast it to see
    // whether the step is a single command or a list.
    const VSgbCommand* NewestStep() const
    {
        const auto& held = TheCommandManager().GetCommands();
        return held.empty() ? nullptr : held.back();
    }
    /// Saves, then reads what was written through a database of its own, from the saved file itself
    /// while the document keeps it open; a copy of the file reads the same.
    std::unique_ptr<VSgbDatabase> SaveAndReopen()
    {
        EXPECT_TRUE(document->DoFileSave());
        auto reopened = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(reopened->Open(DescribeDataSource(path), true).Type(), 0) << ::testing::PrintToString(ui.texts());
        // The saved file and this copy of it must agree on the nodes. The counter keeps the copies
        // of several saves within one test apart.
        const std::string copy = testing::WriteDbc(qor::testing::readFile(path), "saved" + std::to_string(++mSaves) + ".dbc");
        VSgbDatabase fromCopy;
        EXPECT_EQ(fromCopy.Open(DescribeDataSource(copy), true).Type(), 0);
        EXPECT_EQ(NodeNames(*reopened), NodeNames(fromCopy));
        return reopened;
    }
    static std::vector<std::string> NodeNames(VSgbDatabase& database)
    {
        std::vector<std::string> names;
        for (VNodeAd* node : database.GetNodeList())
            names.push_back(node->GetName());
        return names;
    }
    int mSaves = 0;
    // Counts instead of looking up, so a node written twice is noticed as well as a missing one.
    static std::size_t Count(VSgbDatabase& database, const std::string& nodeName)
    {
        std::size_t count = 0;
        for (VNodeAd* node : database.GetNodeList())
            count += node->GetName() == nodeName;
        return count;
    }

    // Throws when the table is missing, since a reference cannot stand for nothing; the test then
    // fails with that text.
    VValueTableAd& Gears()
    {
        for (VValueTableAd* table : db().GetValueTableList())
            if (table->GetName() == "Gears")
                return *table;
        throw std::runtime_error("no value table Gears");
    }
    VMessageSignalAd& Mapping(const char* message, const char* signal)
    {
        // All three finds have to succeed, so this is for pairs the opened file has: M1 with A or
        // B, M2 with C. M1 with C has no mapping to give.
        return *db().FindItem(*db().FindMessage(message)->GetDbID(), *db().FindSignal(signal)->GetDbID());
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
};

// Where initial values live in an attribute, the first one asks for the signal definition of the
// profile's name (float, no range, default 0), made once and saved; a definition of that name for
// another object, an empty name or a read-only database make none.
TEST_F(CreateObjectsTest, TheStartValueDefinitionIsMadeOnceWhereInitialValuesAreAttributes)
{
    // made tells whether a definition is added, code what the call answers, and the two are
    // separate. If the definition exists already, if messages have taken the name or if the
    // profile gives an empty name, the answer is 0 and still nothing is added.
    const struct
    {
        const char* name;
        const char* profile;
        const char* extra; // added to the file's definitions
        bool readOnly;
        bool made;
        int code; // -1: any refusal
    } cases[] = {
        { "made", "[Attribute_Settings]\nPropsFromUserAttrs=1\n", "", false, true, 0 },
        { "own name", "[Attribute_Settings]\nPropsFromUserAttrs=1\nAttrSigInitialStartValue=Start\n", "", false, true, 0 },
        { "already there", "[Attribute_Settings]\nPropsFromUserAttrs=1\n",
            "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 9;\n", false, false, 0 },
        { "the name taken by messages", "[Attribute_Settings]\nPropsFromUserAttrs=1\n",
            "BA_DEF_ BO_ \"GenSigStartValue\" INT 0 9;\n", false, false, 0 },
        { "no name", "[Attribute_Settings]\nPropsFromUserAttrs=1\nAttrSigInitialStartValue=\n", "", false, false, 0 },
        { "read-only", "[Attribute_Settings]\nPropsFromUserAttrs=1\n", "", true, false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TestProfile profile(c.profile);
        std::string body = kCreateBody;
        // Puts the extra line in front of the first default, so it stands with the other
        // definitions.
        body.insert(body.find("BA_DEF_DEF_"), c.extra);
        // The position in the array names the file, from start_0.dbc to start_5.dbc.
        path = testing::WriteDbc(std::string(testing::kHeader) + body, std::string("start_") + std::to_string(&c - cases) + ".dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, c.readOnly));
        ASSERT_TRUE(db().KeepsInitialValueInAttribute());
        // GenSigStartValue is the name in use when the profile has no line for it; the second case
        // sets Start instead.
        const std::string name = std::string(c.name) == "own name" ? "Start" : "GenSigStartValue";
        const std::size_t definitions = db().GetAttrDefList().size();
        // Registering hands the list to the undo manager, which is why the test does not delete
        // it. A definition that is made lands in this step.
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        const VValidationResultSet result = document->EnsureInitialValueAttrDef(*done);
        if (c.code < 0)
            EXPECT_GE(result.Type(), 120);
        else
            EXPECT_EQ(result.Type(), c.code);
        EXPECT_EQ(db().GetAttrDefList().size(), definitions + (c.made ? 1 : 0));
        if (!c.made)
            continue;
        VAttrDefAd* def = db().InitialValueAttrDef();
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetName(), name);
        EXPECT_EQ(def->GetAttrObjectType(), 10);
        EXPECT_EQ(def->GetValueType(), AttrValueType_Float);
        // Equal limits of 0 are how a definition without a range reads.
        EXPECT_EQ(def->GetMinimum(), 0);
        EXPECT_EQ(def->GetMaximum(), 0);
        EXPECT_EQ(def->GetNumberValue(), 0);
        // Asked again: nothing more.
        EXPECT_EQ(document->EnsureInitialValueAttrDef(*done).Type(), 0);
        EXPECT_EQ(db().GetAttrDefList().size(), definitions + 1);
        const std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VAttrDefAd* saved = reopened->FindAttrDef(name);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetAttrObjectType(), 10);
        EXPECT_EQ(saved->GetValueType(), AttrValueType_Float);
    }
}

// Read-only state and missing tables are checked before a command comes into play, so the history
// keeps its length and the out pointer is not even cleared.
TEST_F(CreateObjectsTest, RefusalsBeforeAnyCommandKeepTheOutPointer)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        bool nested;
        int code;
    };
    const Case cases[] = {
        { "read-only member", true, false, 204 },
        { "read-only nested group", true, true, 204 },
        { "member without the group-object table", false, false, 75 },
        { "nested group without the group-object table", false, true, 77 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, c.readOnly));
        // The flag comes back by reference and can be set. Read-only cases get the table, so their
        // 204 can come from the read-only state alone. Writable cases lose it, and there 75 and 77
        // tell a member from a nested group.
        db().HasGroupObjectTable() = c.readOnly;
        VSignalGroupAd* group = db().FindSignalGroup("G1");
        ASSERT_NE(group, nullptr);
        VMessageSignalAd* ms = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("A")->GetDbID());
        ASSERT_NE(ms, nullptr);
        const std::size_t held = TheCommandManager().Size();
        // Any address the calls must leave in the out pointer.
        static char sentinel[16];
        if (c.nested) {
            // The address is compared and not dereferenced; no object of this type lies there.
            VSignalGroupSignalGroupAd* out = reinterpret_cast<VSignalGroupSignalGroupAd*>(sentinel);
            // G1 stands on both sides because the refusal comes first, so the pair itself plays no
            // part.
            EXPECT_EQ(document->CreateDataAd(*group, *group, out).Type(), c.code);
            EXPECT_EQ(static_cast<const void*>(out), static_cast<const void*>(sentinel));
        } else {
            VSignalGroupSignalAd* out = reinterpret_cast<VSignalGroupSignalAd*>(sentinel);
            EXPECT_EQ(document->CreateDataAd(*group, *ms, out).Type(), c.code);
            EXPECT_EQ(static_cast<const void*>(out), static_cast<const void*>(sentinel));
        }
        EXPECT_EQ(TheCommandManager().Size(), held);
    }
}

// The four commands are the node, its control unit, the link between these two and the link to the
// network. They share one list, so one undo takes a new node back with its companions.
TEST_F(CreateObjectsTest, ANodeOfASavingProviderIsOneStepOfFourCommands)
{
    Open();
    const VSgbCommand* before = NewestStep();
    const std::size_t units = db().GetControlUnitList().size();
    VNodeAd* node = nullptr;
    ASSERT_LT(document->CreateDataAd(node).Type(), 120);
    ASSERT_NE(node, nullptr);
    const std::string name = node->GetName();
    ASSERT_NE(NewestStep(), before);
    // No list was passed in, so this one was made by the document.
    const auto* step = dynamic_cast<const VSgbDoneCommands*>(NewestStep());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Size(), 4u);
    EXPECT_EQ(db().GetControlUnitList().size(), units + 1);
    bool onNetwork = false;
    // The link is searched by the addresses of node and network; a new node goes onto the first
    // network of the list.
    for (VNetworkNodeAd* link : db().GetNetworkNodeAds())
        onNetwork |= &link->GetNodeAd() == node && &link->GetNetworkAd() == db().GetNetworkAds().front();
    EXPECT_TRUE(onNetwork);
    bool withUnit = false;
    for (VControlUnitNodeAd* link : db().GetControlUnitNodeAds())
        withUnit |= &link->GetNodeAd() == node;
    EXPECT_TRUE(withUnit);
    {
        // Read back before the undo as well, so the node's absence later on can be put down to the
        // undo.
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        EXPECT_EQ(Count(*reopened, name), 1u);
    }

    // One Undo takes all four rows back.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(Count(db(), name), 0u);
    EXPECT_EQ(db().GetControlUnitList().size(), units);
    // The undo has to reach the saved file too, not just the rows in memory.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    EXPECT_EQ(Count(*reopened, name), 0u);
}

// With a provider that cannot save there is neither a control unit nor a link. The step is still a
// list, holding one command, so undo works on it in the same way.
TEST_F(CreateObjectsTest, ANodeWithoutASavingProviderIsOnlyTheNode)
{
    OpenWithSignalTables();
    ASSERT_FALSE(db().ProviderCanSave());
    const std::size_t units = db().GetControlUnitList().size();
    VNodeAd* node = nullptr;
    ASSERT_LT(document->CreateDataAd(node).Type(), 120);
    ASSERT_NE(node, nullptr);
    const auto* step = dynamic_cast<const VSgbDoneCommands*>(NewestStep());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Size(), 1u);
    EXPECT_EQ(db().GetControlUnitList().size(), units);
}

// The node and its control unit are made before the network is looked up. With no network the
// assertion is raised at that point, and the throw rolls nothing back: both rows stay.
TEST_F(CreateObjectsTest, ANodeWithoutANetworkFailsAfterItsControlUnit)
{
    Open(std::make_unique<NoNetworkDatabase>());
    const std::size_t nodes = db().GetNodeList().size();
    const std::size_t units = db().GetControlUnitList().size();
    VNodeAd* node = nullptr;
    try {
        document->CreateDataAd(node);
        ADD_FAILURE() << "no assertion";
    } catch (const VSgbAssertException&) {
    }
    // The user is told once before the exception is thrown, and the text names the network.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("network"), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(db().GetNodeList().size(), nodes + 1);
    EXPECT_EQ(db().GetControlUnitList().size(), units + 1);
}

// Mapping a signal into a message makes the message's transmitters send that signal. M2 is sent by
// N1 and N2. N1 is given the signal beforehand, so one row is left to add, N2's, and N1 must not
// get a second one.
TEST_F(CreateObjectsTest, AMappedSignalIsTransmittedByTheMessagesTransmitters)
{
    OpenWithSignalTables();
    VSignalAd* signal = nullptr;
    ASSERT_LT(document->CreateDataAd(signal).Type(), 120);
    ASSERT_NE(signal, nullptr);
    VNodeAd* n1 = db().FindNode("N1");
    VNodeAd* n2 = db().FindNode("N2");
    VNodeTxSigAd* already = nullptr;
    ASSERT_LT(document->CreateDataAd(*n1, *signal, already).Type(), 120);
    ASSERT_NE(already, nullptr);
    const std::size_t txSignals = db().GetNodeTxSigList().size();

    VMessageSignalAd* ms = nullptr;
    EXPECT_LT(document->CreateDataAd(*db().FindMessage("M2"), *signal, false, ms).Type(), 120);
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(db().GetNodeTxSigList().size(), txSignals + 1);
    EXPECT_NE(db().FindNodeTxSig(*n2, *signal), nullptr);
    const auto* step = dynamic_cast<const VSgbDoneCommands*>(NewestStep());
    ASSERT_NE(step, nullptr);
    // The mapping and N2's transmission.
    EXPECT_EQ(step->Size(), 2u);

    // The mapping and the new transmission go back together.
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindNodeTxSig(*n2, *signal), nullptr);
    // N1's transmission was made in an earlier step and outlives this undo.
    EXPECT_NE(db().FindNodeTxSig(*n1, *signal), nullptr);
    EXPECT_EQ(db().FindItem(*db().FindMessage("M2")->GetDbID(), *signal->GetDbID()), nullptr);
}

// A refused mapping does not stop the work that follows it. The transmission table starts empty,
// so neither N1 nor N2 sends A yet, and both rows are made although the call answers 130.
TEST_F(CreateObjectsTest, ARefusedMappingStillMakesTheTransmittersTransmitTheSignal)
{
    OpenWithSignalTables(std::make_unique<RefusingDatabase>(ObjectTypeOf<VMessageSignalAd>()));
    VSignalAd* a = db().FindSignal("A");
    VMessageAd* m2 = db().FindMessage("M2");
    VMessageSignalAd* ms = nullptr;
    const VValidationResultSet result = document->CreateDataAd(*m2, *a, false, ms);
    EXPECT_EQ(result.Type(), 130);
    EXPECT_EQ(ms, nullptr);
    EXPECT_NE(db().FindNodeTxSig(*db().FindNode("N1"), *a), nullptr);
    EXPECT_NE(db().FindNodeTxSig(*db().FindNode("N2"), *a), nullptr);
    // The refused mapping stays in the step; undoing it does nothing.
    const auto* step = dynamic_cast<const VSgbDoneCommands*>(NewestStep());
    ASSERT_NE(step, nullptr);
    // The refused mapping, N1's transmission and N2's transmission.
    EXPECT_EQ(step->Size(), 3u);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindNodeTxSig(*db().FindNode("N1"), *a), nullptr);
}

TEST_F(CreateObjectsTest, RefusedCreationsByGroup)
{
    // Plain: registered before its call, a step that undoes nothing; with a list, dropped.
    Open(std::make_unique<RefusingDatabase>(ObjectTypeOf<VSignalAd>()));
    const VSgbCommand* before = NewestStep();
    VSignalAd* signal = nullptr;
    EXPECT_EQ(document->CreateDataAd(signal).Type(), 130);
    EXPECT_EQ(signal, nullptr);
    ASSERT_NE(NewestStep(), before);
    // The step is the bare create command and not a list. It has no keys of a created object, so
    // its undo has nothing to take back and answers 0.
    const auto* single = dynamic_cast<const VSgbCreateSignalCommand*>(NewestStep());
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetCreatedKeys(), nullptr);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    auto* list = new VSgbDoneCommands(TheCommandManager());
    list->RegisterWithManager();
    EXPECT_EQ(document->CreateDataAd(signal, list).Type(), 130);
    EXPECT_EQ(list->Size(), 0u);

    // Wrapped: the list grows by one composed command whose Undo does nothing.
    Open(std::make_unique<RefusingDatabase>(ObjectTypeOf<VMultiplexExtAd>()));
    VMessageAd* m1 = db().FindMessage("M1");
    VMessageSignalAd* a = db().FindItem(*m1->GetDbID(), *db().FindSignal("A")->GetDbID());
    VMessageSignalAd* b = db().FindItem(*m1->GetDbID(), *db().FindSignal("B")->GetDbID());
    ASSERT_TRUE(a && b);
    auto* wrapList = new VSgbDoneCommands(TheCommandManager());
    wrapList->RegisterWithManager();
    // Any address other than null serves here: it shows that the call clears the pointer, which a
    // null start could not show.
    auto* sentinel = reinterpret_cast<VMultiplexExtAd*>(wrapList);
    VMultiplexExtAd* ext = sentinel;
    // Which branch runs depends on whether the opened database has the table. With it, the refusal
    // comes from the creation itself (130) and the wrapping command stays in the list. Without it,
    // the call is turned down before a command exists (84).
    if (db().HasMultiplexExtTable()) {
        EXPECT_EQ(document->CreateDataAd(*b, *a, "0-1", ext, wrapList).Type(), 130);
        EXPECT_EQ(ext, nullptr);
        ASSERT_EQ(wrapList->Size(), 1u);
        EXPECT_NE(dynamic_cast<const VSgbComposedCommand*>(&wrapList->LastCommand()), nullptr);
    } else {
        EXPECT_EQ(document->CreateDataAd(*b, *a, "0-1", ext, wrapList).Type(), 84);
        EXPECT_EQ(ext, nullptr);
        EXPECT_EQ(wrapList->Size(), 0u);
    }
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
}

// With the setting off, mapping a new signal neither changes the length nor asks: M1 stays at the
// 8 bytes of the file and no box appears.
TEST_F(CreateObjectsTest, MappingWithTheSettingOffKeepsTheDlc)
{
    Open();
    app.Settings().automaticDlcAdaption = false;
    VMessageAd* m1 = db().FindMessage("M1");
    VSignalAd* signal = nullptr;
    ASSERT_LT(document->CreateDataAd(signal).Type(), 120);
    VMessageSignalAd* ms = nullptr;
    EXPECT_LT(document->CreateDataAd(*m1, *signal, true, ms).Type(), 120);
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(m1->GetDlc(), 8);
    EXPECT_TRUE(ui.boxes().empty());
}

// The length follows from the last bit in use. B starts at 16 and has 5 bits, so bit 20 is the
// last one; 20 / 8 = 2 is its byte counted from 0, which makes 3 bytes. The free byte between A
// and B still counts.
TEST_F(CreateObjectsTest, TheDlcFollowsTheBytesTheSignalsUse)
{
    Open();
    VMessageAd* m1 = db().FindMessage("M1");
    // A ends at bit 7, B at bit 20: three bytes. The first change of the run asks.
    ui.answer(platform::ui::IDYES);
    // The length change goes into a list of the caller's, so it can be undone together with
    // whatever made it necessary.
    VSgbDoneCommands* list = new VSgbDoneCommands(TheCommandManager());
    list->RegisterWithManager();
    EXPECT_EQ(document->AdaptMessageDlc(*m1, *list).Type(), 0);
    EXPECT_EQ(m1->GetDlc(), 3);
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(list->Size(), 1u);
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        EXPECT_EQ(reopened->FindMessage("M1")->GetDlc(), 3);
    }

    // Without signals the DLC is 0, now without a question.
    VMessageAd* empty = nullptr;
    ASSERT_LT(document->CreateDataAd(empty).Type(), 120);
    ASSERT_NE(empty, nullptr);
    // No signals means no last bit and so a length of 0. The answer given for M1 covers this
    // message too, which is why the number of boxes stays at 1.
    EXPECT_EQ(document->AdaptMessageDlc(*empty, *list).Type(), 0);
    EXPECT_EQ(empty->GetDlc(), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// No is not a failure: the call answers 0, leaves the length alone and switches the setting off.
TEST_F(CreateObjectsTest, NoToTheFirstQuestionKeepsTheDlcAndTurnsTheSettingOff)
{
    Open();
    VMessageAd* m1 = db().FindMessage("M1");
    ui.answer(platform::ui::IDNO);
    auto* list = new VSgbDoneCommands(TheCommandManager());
    list->RegisterWithManager();
    EXPECT_EQ(document->AdaptMessageDlc(*m1, *list).Type(), 0);
    EXPECT_EQ(m1->GetDlc(), 8);
    EXPECT_FALSE(app.Settings().automaticDlcAdaption);

    // Turned on again, the second change of the run adapts without asking.
    app.Settings().automaticDlcAdaption = true;
    // The question belongs to the first change of the run and has already been put, even though
    // the answer was No. With the setting on again M1 goes from 8 to 3 without a box.
    EXPECT_EQ(document->AdaptMessageDlc(*m1, *list).Type(), 0);
    EXPECT_EQ(m1->GetDlc(), 3);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST_F(CreateObjectsTest, ALengthTheFdFormatRefusesKeepsTheDlc)
{
    // W covers bits 0 to 71 and so needs 9 bytes, but CAN FD has no frame of 9 bytes: after 8 the
    // next length is 12. The frame format value 14 counts the ENUM's entries from 0 and lands on
    // StandardCAN_FD.
    const std::string fd = std::string(testing::kHeader) + R"(BU_: N1
BO_ 300 F: 8 N1
 SG_ W : 0|72@1+ (1,0) [0|0] "" N1
BA_DEF_ BO_ "VFrameFormat" ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG","reserved","reserved","reserved","reserved","reserved","reserved","reserved","reserved","reserved","reserved","StandardCAN_FD","ExtendedCAN_FD";
BA_DEF_DEF_ "VFrameFormat" "StandardCAN";
BA_ "VFrameFormat" BO_ 300 14;
)";
    path = testing::WriteDbc(fd, "fd.dbc");
    Open();
    // Switches on the length check that the refusal below is expected from.
    app.Settings().consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::ValidateMessageLen] = true;
    VMessageAd* f = db().FindMessage("F");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetIdFormat(), 14);
    ui.answer(platform::ui::IDYES);
    auto* list = new VSgbDoneCommands(TheCommandManager());
    list->RegisterWithManager();
    // The user has agreed, yet the check decides: the answer is 143, the old length stays and no
    // command enters the list.
    EXPECT_EQ(document->AdaptMessageDlc(*f, *list).Type(), 143);
    EXPECT_EQ(f->GetDlc(), 8);
    EXPECT_EQ(list->Size(), 0u);
}

TEST_F(CreateObjectsTest, PlainCreatesAreOneStepEachOrJoinTheList)
{
    Open();
    const VSgbCommand* before = NewestStep();
    VMessageAd* message = nullptr;
    ASSERT_LT(document->CreateDataAd(message).Type(), 120);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(NewestStep(), before);
    // Without a list the command itself is the step, with no list around it.
    EXPECT_NE(dynamic_cast<const VSgbCreateMessageCommand*>(NewestStep()), nullptr);

    auto* list = new VSgbDoneCommands(TheCommandManager());
    list->RegisterWithManager();
    VSignalAd* signal = nullptr;
    ASSERT_LT(document->CreateDataAd(signal, list).Type(), 120);
    VNodeTxMsgAd* tx = nullptr;
    // The transmission refers to the message of the earlier step. Steps are undone newest first,
    // so the link goes before the message it points to.
    ASSERT_LT(document->CreateDataAd(*db().FindNode("N3"), *message, false, tx, list).Type(), 120);
    ASSERT_NE(tx, nullptr);
    EXPECT_EQ(list->Size(), 2u);
    // Creations that are given the list add nothing to the manager's history, so the list stays
    // the newest step.
    EXPECT_EQ(NewestStep(), list);
    ASSERT_NE(signal, nullptr);
    // Copied while the objects live: after the undo their names can still be looked up, but the
    // pointers can no longer be used.
    const std::string messageName = message->GetName();
    const std::string signalName = signal->GetName();
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindSignal(signalName), nullptr);
    EXPECT_NE(db().FindMessage(messageName), nullptr);
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(db().FindMessage(messageName), nullptr);
}

TEST_F(CreateObjectsTest, UndoingAnOverridingValueGivesTheDefaultAgain)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    VAttrDefAd* level = db().FindAttrDef("Level");
    ASSERT_NE(level, nullptr);
    VAttrValAd* value = nullptr;
    // 42 lies within the definition's range of 0 to 100 and differs from its default 5, so the two
    // cannot be mixed up. The text argument stays empty for a number.
    ASSERT_LT(document->CreateDataAd(*a->GetDbID(), *level->GetDbID(), 42, std::string(), value).Type(), 120);
    ASSERT_NE(value, nullptr);
    // The attribute is listed with or without a value of its own. Null from this function means
    // the attribute is missing, while null from GetAttrValAd means that the definition's default
    // applies, so the two are checked one after the other.
    const auto levelOf = [](VDataAdRoot& object) -> const VSgbAttribute* {
        for (const VSgbAttribute& attribute : object.GetAttributeList())
            if (attribute.GetAttrDefAd()->GetName() == "Level")
                return &attribute;
        return nullptr;
    };
    ASSERT_NE(levelOf(*a), nullptr);
    ASSERT_NE(levelOf(*a)->GetAttrValAd(), nullptr);
    EXPECT_EQ(levelOf(*a)->GetAttrValAd()->GetNumberValue(), 42);
    {
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        VSignalAd* again = reopened->FindSignal("A");
        ASSERT_NE(levelOf(*again)->GetAttrValAd(), nullptr);
        EXPECT_EQ(levelOf(*again)->GetAttrValAd()->GetNumberValue(), 42);
    }
    EXPECT_EQ(document->OnEditUndo().Type(), 0);
    EXPECT_EQ(levelOf(*a)->GetAttrValAd(), nullptr);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    // The overriding value has to be gone from the saved file as well, or 42 would come back with
    // the next opening.
    EXPECT_EQ(levelOf(*reopened->FindSignal("A"))->GetAttrValAd(), nullptr);
}

TEST_F(CreateObjectsTest, AValueWhoseDefinitionIsGoneIsNotUndone)
{
    Open();
    VSignalAd* a = db().FindSignal("A");
    VAttrDefAd* level = db().FindAttrDef("Level");
    // The command lives on the stack and is done by hand, outside the manager, so its Undo can be
    // called directly once the definition has gone.
    VSgbCreateAttrValCommand command(*document, *a->GetDbID(), *level->GetDbID(), 42, std::string());
    ASSERT_LT(command.Do(false).Type(), 120);
    // The definition goes, its values with it: Undo finds nothing to point back and changes nothing.
    ASSERT_LT(db().DeleteDataAdImp(*level).Code(), 120);
    ASSERT_EQ(db().FindAttrDef("Level"), nullptr);
    // Counted after the deletion, so the undo may neither bring back a row nor take another one
    // away.
    const std::size_t values = db().GetAttrValList().size();
    const std::size_t definitions = db().GetAttrDefList().size();
    // The command answers with a refusal, 282, instead of reporting success or raising an
    // assertion.
    EXPECT_EQ(command.Undo().Type(), 282);
    EXPECT_EQ(db().GetAttrValList().size(), values);
    EXPECT_EQ(db().GetAttrDefList().size(), definitions);
}

TEST_F(CreateObjectsTest, FactoriesBuildCommandsNotYetDone)
{
    Open();
    const std::size_t messages = db().GetMessageList().size();
    // The factory returns a plain pointer, which this test puts into a unique_ptr and so owns.
    // Building the command changes no row; the message appears with Do.
    std::unique_ptr<VSgbCommand> command(NewCreateMessageCommand(*document));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(db().GetMessageList().size(), messages);
    // Do and Undo are called on the command itself, so the manager's history takes no part.
    auto* typed = dynamic_cast<VSgbCreateCommand<VMessageAd>*>(command.get());
    ASSERT_NE(typed, nullptr);
    ASSERT_LT(typed->Do(false).Type(), 120);
    EXPECT_EQ(db().GetMessageList().size(), messages + 1);
    EXPECT_EQ(typed->Undo().Type(), 0);
    EXPECT_EQ(db().GetMessageList().size(), messages);
}

// The name is a prefix chosen by the group type, followed by the new group's id. With id 7, type 2
// gives New_Multiplexor_Group__7 and type 0 gives New_Signal_Group_7. The two multiplexing
// prefixes end in two underscores, the plain one in a single one.
TEST_F(CreateObjectsTest, NewSignalGroupsAreNamedByTypeAndId)
{
    struct Case
    {
        const char* name;
        bool nested;
        int groupType;
        const char* prefix;
    };
    const Case cases[] = {
        { "multiplexor group of a message", false, 2, "New_Multiplexor_Group__" },
        { "multiplexed group of a message", false, 3, "New_Multiplexed_Group__" },
        { "plain group of a message", false, 0, "New_Signal_Group_" },
        { "refused type of a message", false, 5, "New_Signal_Group_" },
        { "nested multiplexor group", true, 2, "New_Multiplexor_Group__" },
        { "nested plain group", true, 1, "New_Signal_Group_" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // The type a new group has before it is named.
        VSgbCreateSignalGroupCommand probe(*document);
        ASSERT_LT(probe.Do(false).Type(), 120);
        // Read from the probe before it is undone. A type the group does not take, 5 here, leaves
        // it at this default, while the group and its plain name are made all the same.
        const int defaultType = probe.GetNewObject()->GetGroupType();
        ASSERT_EQ(probe.Undo().Type(), 0);

        const std::size_t groups = db().GetSignalGroupList().size();
        auto* list = new VSgbDoneCommands(TheCommandManager());
        list->RegisterWithManager();
        VSignalGroupAd* group = nullptr;
        if (c.nested) {
            VSignalGroupSignalGroupAd* relation = nullptr;
            // The call makes the group and its relation to the parent together. The new group is
            // found as the relation's member, for a parent group just as for a message.
            ASSERT_LT(document->CreateSignalGroupSignalGroupAd(*db().FindSignalGroup("G1"), c.groupType, relation, list)
                          .Type(),
                120);
            ASSERT_NE(relation, nullptr);
            group = dynamic_cast<VSignalGroupAd*>(relation->GetMemberObjectAd());
        } else {
            VMessageSignalGroupAd* relation = nullptr;
            ASSERT_LT(
                document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), c.groupType, relation, list).Type(), 120);
            ASSERT_NE(relation, nullptr);
            group = dynamic_cast<VSignalGroupAd*>(relation->GetMemberObjectAd());
        }
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetName(), c.prefix + std::to_string(group->GetDbID()->id));
        EXPECT_EQ(group->GetGroupType(), c.groupType == 5 ? defaultType : c.groupType);
        // The group, its naming and the relation to the parent.
        EXPECT_EQ(list->Size(), 3u);
        EXPECT_EQ(db().GetSignalGroupList().size(), groups + 1);

        // One Undo takes the relation, the naming and the group back.
        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        EXPECT_EQ(db().GetSignalGroupList().size(), groups);
    }
}

TEST_F(CreateObjectsTest, NewSignalGroupsNeedTheGroupTables)
{
    Open();
    const std::size_t groups = db().GetSignalGroupList().size();
    db().HasGroupObjectTable() = false;
    VSgbDoneCommands list(TheCommandManager());
    VMessageSignalGroupAd* byMessage = nullptr;
    // The group table is there and the relation table is gone, so the code names the kind of
    // parent: 76 for a message, 77 for a group.
    EXPECT_EQ(document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 2, byMessage, &list).Type(), 76);
    VSignalGroupSignalGroupAd* nested = nullptr;
    EXPECT_EQ(document->CreateSignalGroupSignalGroupAd(*db().FindSignalGroup("G1"), 2, nested, &list).Type(), 77);
    db().HasGroupTable() = false;
    // Now both tables are missing and the same call answers 74 instead of 76, so the group table
    // is looked at first.
    EXPECT_EQ(document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 2, byMessage, &list).Type(), 74);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(db().GetSignalGroupList().size(), groups);
    EXPECT_EQ(byMessage, nullptr);
    EXPECT_EQ(nested, nullptr);
}

// Each kind of object is created as one undo step that Undo takes back, where the database has its
// table; without the table the creation is refused with the kind's own code and makes nothing.
TEST_F(CreateObjectsTest, EachKindIsCreatedAsOneStepOrRefusedWithItsCode)
{
    // One document serves all the cases. Each of them therefore undoes what it made and puts its
    // table flag back before the next one runs.
    Open();
    // Brings the pointer types of the different kinds to one base type, null included, so a single
    // out parameter fits all the cases.
    const auto made = [](auto* object) { return static_cast<VDataAdRoot*>(object); };
    const struct
    {
        const char* name;
        // Makes one object without a list and answers the type of the result. The pointer inside
        // starts as null, so null after a refusal means that no object was handed out.
        std::function<int(VDataAdRoot*&)> create;
        std::function<std::size_t()> count;
        // Gives the database's own flag by reference; the loop below writes through it to take the
        // table away.
        std::function<bool&()> table;
        int refusal;
    } cases[] = {
        { "control unit",
            [&](VDataAdRoot*& out) { VControlUnitAd* o = nullptr; const int t = document->CreateDataAd(o).Type(); out = made(o); return t; },
            [&] { return db().GetControlUnitList().size(); }, [&]() -> bool& { return db().HasControlUnitTable(); }, 208 },
        { "environment variable",
            [&](VDataAdRoot*& out) { VEnvVarAd* o = nullptr; const int t = document->CreateDataAd(o).Type(); out = made(o); return t; },
            [&] { return db().GetEnvVarList().size(); }, [&]() -> bool& { return db().HasEnvVarTable(); }, 207 },
        { "signal group",
            [&](VDataAdRoot*& out) { VSignalGroupAd* o = nullptr; const int t = document->CreateDataAd(o).Type(); out = made(o); return t; },
            [&] { return db().GetSignalGroupList().size(); }, [&]() -> bool& { return db().HasGroupTable(); }, 74 },
        { "value table",
            [&](VDataAdRoot*& out) { VValueTableAd* o = nullptr; const int t = document->CreateDataAd(o).Type(); out = made(o); return t; },
            [&] { return db().GetValueTableList().size(); }, [&]() -> bool& { return db().HasValueTableTable(); }, 220 },
        { "vehicle",
            [&](VDataAdRoot*& out) { VVehicleAd* o = nullptr; const int t = document->CreateDataAd(o).Type(); out = made(o); return t; },
            [&] { return db().GetVehicleList().size(); }, [&]() -> bool& { return db().HasVehicleTable(); }, 221 },
        { "value description",
            [&](VDataAdRoot*& out) { VValueDescriptionAd* o = nullptr; const int t = document->CreateDataAd(Gears(), 7, "Seven", o).Type(); out = made(o); return t; },
            [&] { return db().GetValueDescriptionList().size(); }, [&]() -> bool& { return db().HasValueDescriptionTable(); }, 219 },
        { "value table of a signal",
            [&](VDataAdRoot*& out) { VObjectValueTableAd* o = nullptr; const int t = document->CreateDataAd(Gears(), *db().FindSignal("B"), o).Type(); out = made(o); return t; },
            [&] { return db().GetObjectValueTableList().size(); }, [&]() -> bool& { return db().HasObjectValueTableTable(); }, 217 },
        { "reception of a mapped signal",
            [&](VDataAdRoot*& out) { VNodeRxSignalAd* o = nullptr; const int t = document->CreateDataAd(*db().FindNode("N3"), Mapping("M1", "A"), false, o).Type(); out = made(o); return t; },
            [&] { return db().GetNodeRxSignalList().size(); }, [&]() -> bool& { return db().HasNodeRxSignalTable(); }, 216 },
        { "attribute value",
            [&](VDataAdRoot*& out) { VAttrValAd* o = nullptr; const int t = document->CreateDataAd(*db().FindSignal("A")->GetDbID(), *db().FindAttrDef("Level")->GetDbID(), 42, std::string(), o).Type(); out = made(o); return t; },
            [&] { return db().GetAttrValList().size(); }, [&]() -> bool& { return db().HasAttrValTable(); }, 81 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // If the database lacks the table from the start, both passes take the refusal branch and
        // the case still holds.
        const bool present = c.table();
        for (const bool withTable : { present, false }) {
            SCOPED_TRACE(withTable ? "with its table" : "without its table");
            c.table() = withTable;
            const std::size_t before = c.count();
            const std::size_t steps = TheCommandManager().Size();
            VDataAdRoot* object = nullptr;
            const int type = c.create(object);
            if (withTable) {
                EXPECT_LT(type, 120);
                EXPECT_NE(object, nullptr);
                EXPECT_EQ(c.count(), before + 1);
                EXPECT_EQ(TheCommandManager().Size(), steps + 1);
                EXPECT_EQ(document->OnEditUndo().Type(), 0);
                EXPECT_EQ(c.count(), before);
            } else {
                EXPECT_EQ(type, c.refusal);
                EXPECT_EQ(object, nullptr);
                EXPECT_EQ(c.count(), before);
                EXPECT_EQ(TheCommandManager().Size(), steps);
            }
        }
        c.table() = present;
    }
}

// Each create of a database that lacks the kind's table is refused with that kind's code, before any
// command: no step is left and the out pointer keeps what it held (a mapping's is cleared first).
TEST_F(CreateObjectsTest, EachCreateWithoutItsTableIsRefusedWithTheKindsCode)
{
    Open();
    // Made while its table is in place: the link between a control unit and a variable needs one,
    // and the file has none.
    VEnvVarAd* envVar = nullptr;
    ASSERT_LT(document->CreateDataAd(envVar).Type(), 120);
    ASSERT_NE(envVar, nullptr);
    // The file text names N1 as a node; after reading there is a control unit of that name as
    // well.
    VControlUnitAd& unit = *db().FindControlUnit("N1");
    VNodeAd& n1 = *db().FindNode("N1");
    VNodeAd& n2 = *db().FindNode("N2");
    VNetworkAd& network = **db().GetNetworkList().begin();
    VMessageAd& m1 = *db().FindMessage("M1");
    VSignalAd& a = *db().FindSignal("A");
    VSignalAd& b = *db().FindSignal("B");
    VSignalGroupAd& g1 = *db().FindSignalGroup("G1");
    VValueDescriptionAd& drive = **db().GetValueDescriptionList().begin();
    VSgbDoneCommands joinedList(TheCommandManager());
    // Its address is the mark put into the out pointers. A pointer that still holds it after a
    // call was not touched.
    static char sentinel[16];
    const struct
    {
        const char* name;
        std::function<bool&()> table;
        // Built by the macro below: it presets out with the mark, makes the call given in the
        // variable arguments, which use out by that name, and returns the type together with the
        // pointer. Variable arguments let the call keep its own commas.
        std::function<std::pair<int, const void*>()> create;
        int code;
        // Set for mappings, multiplexing ranges, value text entries, subsignals and gateway
        // signals. Their calls put null into the pointer even when the table is missing, so null
        // is expected there instead of the mark.
        bool cleared = false; // the out pointer is cleared ahead of the check
    } cases[] = {
#define OUT_CALL(Ad, ...)                                                                                      \
    [&] {                                                                                                      \
        Ad* out = reinterpret_cast<Ad*>(sentinel);                                                            \
        const int type = document->__VA_ARGS__.Type();                                                         \
        return std::pair<int, const void*>(type, out);                                                         \
    }
        { "attribute definition", [&]() -> bool& { return db().HasAttrDefTable(); },
            OUT_CALL(VAttrDefAd, CreateDataAd(out)), 206 },
        { "message", [&]() -> bool& { return db().HasMessageTable(); }, OUT_CALL(VMessageAd, CreateDataAd(out)), 211 },
        { "network", [&]() -> bool& { return db().HasNetworkTable(); }, OUT_CALL(VNetworkAd, CreateDataAd(out)), 213 },
        { "node group", [&]() -> bool& { return db().HasGroupTable(); }, OUT_CALL(VNodeGroupAd, CreateDataAd(out)), 71 },
        { "signal", [&]() -> bool& { return db().HasSignalTable(); }, OUT_CALL(VSignalAd, CreateDataAd(out)), 218 },
        { "node", [&]() -> bool& { return db().HasNodeTable(); }, OUT_CALL(VNodeAd, CreateDataAd(out)), 215 },
        { "control unit's variable", [&]() -> bool& { return db().HasControlUnitEnvVarTable(); },
            OUT_CALL(VControlUnitEnvVarAd, CreateDataAd(unit, *envVar, out)), 209 },
        { "control unit's node", [&]() -> bool& { return db().HasControlUnitNodeTable(); },
            OUT_CALL(VControlUnitNodeAd, CreateDataAd(unit, n1, out)), 210 },
        { "message's signal group", [&]() -> bool& { return db().HasGroupObjectTable(); },
            OUT_CALL(VMessageSignalGroupAd, CreateDataAd(m1, g1, out)), 76 },
        { "network's node", [&]() -> bool& { return db().HasNetworkNodeTable(); },
            OUT_CALL(VNetworkNodeAd, CreateDataAd(network, n1, out)), 214 },
        { "received signal", [&]() -> bool& { return db().HasNodeRxSigTableFlag(); },
            OUT_CALL(VNodeRxSigAd, CreateDataAd(n1, a, out)), 79 },
        { "transmitted signal", [&]() -> bool& { return db().HasNodeTxSigTableFlag(); },
            OUT_CALL(VNodeTxSigAd, CreateDataAd(n1, a, out)), 80 },
        { "transmitted message", [&]() -> bool& { return db().HasNodeTxMsgTable(); },
            OUT_CALL(VNodeTxMsgAd, CreateDataAd(n2, m1, true, out)), 78 },
        { "mapping", [&]() -> bool& { return db().HasMessageSignalTable(); },
            OUT_CALL(VMessageSignalAd, CreateDataAd(m1, *db().FindSignal("C"), true, out)), 212, true },
        { "reception from a transmitter", [&]() -> bool& { return db().HasNodeRxSignalTable(); },
            OUT_CALL(VNodeRxSignalAd, CreateDataAd(n1, n2, Mapping("M1", "A"), out)), 216 },
        { "reception joining a list", [&]() -> bool& { return db().HasNodeRxSignalTable(); },
            OUT_CALL(VNodeRxSignalAd, CreateJoinedDataAd(n1, Mapping("M1", "A"), false, out, joinedList)), 216 },
        { "multiplexing range", [&]() -> bool& { return db().HasMultiplexExtTable(); },
            OUT_CALL(VMultiplexExtAd, CreateDataAd(Mapping("M1", "B"), Mapping("M1", "A"), "0-1", out)), 84, true },
        { "value text entry", [&]() -> bool& { return db().HasVTEntryTable(); },
            OUT_CALL(VVTEntryAd, CreateDataAd(n1, Mapping("M1", "A"), drive, n2, out)), 83, true },
        { "subsignal", [&]() -> bool& { return db().HasGroupObjectTable(); },
            OUT_CALL(VSignalSubsignalAd, CreateDataAd(a, b, out)), 82, true },
        { "gateway signal", [&]() -> bool& { return db().HasGatewaySignalTable(); },
            OUT_CALL(VGatewaySignalAd, CreateDataAd(a, network, n1, unit, b, network, n2, out)), 85, true },
#undef OUT_CALL
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool present = c.table();
        // The missing table is imitated by its flag alone; the rows stay, so the references
        // gathered above remain good.
        c.table() = false;
        const std::size_t steps = TheCommandManager().Size();
        const auto [type, out] = c.create();
        EXPECT_EQ(type, c.code);
        EXPECT_EQ(out, c.cleared ? nullptr : static_cast<const void*>(sentinel));
        EXPECT_EQ(TheCommandManager().Size(), steps);
        // Two cases share the group-object flag and two the reception flag, and the arguments of
        // later cases are looked up in other tables, so the flag goes back at once.
        c.table() = present;
    }
}

// A new reception of a mapped signal makes the node receive the signal in the same step when asked,
// unless it already does; Undo takes both back.
TEST_F(CreateObjectsTest, AReceptionOfAMappingReceivesItsSignalInTheSameStepWhenAsked)
{
    const struct
    {
        const char* name;
        bool withSignal;
        bool alreadyReceived;
        // Commands expected in the step: the reception of the mapping, and one more if the node's
        // reception of the signal is made with it.
        std::size_t commands;
    } cases[] = {
        { "with the signal", true, false, 2 },
        { "without the signal", false, false, 1 },
        { "with a signal the node already receives", true, true, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document of the previous case goes before the file is opened again.
        document.reset();
        OpenWithSignalTables();
        ASSERT_TRUE(db().HasNodeRxSigTableFlag());
        VNodeAd& n2 = *db().FindNode("N2");
        VSignalAd& signal = *db().FindSignal("C");
        if (c.alreadyReceived) {
            VNodeRxSigAd* earlier = nullptr;
            // Made as a step of its own, which the undo at the end of the case has to leave alone.
            ASSERT_LT(document->CreateDataAd(n2, signal, earlier).Type(), 120);
            ASSERT_NE(earlier, nullptr);
        }
        const std::size_t signals = db().GetNodeRxSigList().size();
        const std::size_t receptions = db().CollectNodeRxSignalsOfNode(n2).size();
        const std::size_t steps = TheCommandManager().Size();
        VNodeRxSignalAd* reception = nullptr;
        ASSERT_LT(document->CreateDataAd(n2, Mapping("M2", "C"), c.withSignal, reception).Type(), 120);
        ASSERT_NE(reception, nullptr);
        EXPECT_EQ(&reception->GetNodeAd(), &n2);
        EXPECT_EQ(&reception->GetMessageSignalAd(), &Mapping("M2", "C"));
        EXPECT_EQ(db().CollectNodeRxSignalsOfNode(n2).size(), receptions + 1);
        // One command is the reception itself; a second one is a row in this list. So 2 commands
        // give one row more and 1 command gives none.
        EXPECT_EQ(db().GetNodeRxSigList().size(), signals + c.commands - 1);
        // In the third case the row found here is the earlier one, since nothing was added to the
        // list.
        EXPECT_EQ(db().FindNodeRxSig(n2, signal) != nullptr, c.withSignal);
        EXPECT_EQ(TheCommandManager().Size(), steps + 1);
        const auto* step = dynamic_cast<const VSgbDoneCommands*>(NewestStep());
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->Size(), c.commands);

        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        EXPECT_EQ(db().CollectNodeRxSignalsOfNode(n2).size(), receptions);
        EXPECT_EQ(db().FindNodeRxSig(n2, signal) != nullptr, c.alreadyReceived);
    }
}

// Receptions made into one list, each with a command of its own or joining the one made before: the
// same answers and rows, the virtual receptions added only after a clean create, a refused one left
// out, and one Undo removing them all, newest first, as the commands of their own do.
TEST_F(CreateObjectsTest, JoinedReceptionsAnswerAndUndoAsACommandEach)
{
    struct Made
    {
        // One entry for each reception: the type of the result and whether an object came back, as
        // in "52 made".
        std::vector<std::string> answers;
        // The database's notes from the creations, then "undone", then its notes from the undo.
        std::vector<std::string> steps;
        std::size_t commands = 0;
    };
    const auto make = [&](bool joined) {
        Made made;
        document.reset();
        auto owned = std::make_unique<ReceptionsDatabase>(2, 3);
        ReceptionsDatabase& database = *owned;
        Open(std::move(owned));
        const std::size_t before = db().GetNodeRxSignalList().size();
        auto* list = new VSgbDoneCommands(TheCommandManager());
        // None of these four pairs is in the file, where N2 receives A and B and N3 receives C. N3
        // with B is the second request and gets the warning 52; N1 with C is the third and is
        // refused.
        const std::pair<const char*, std::pair<const char*, const char*>> receptions[]
            = { { "N3", { "M1", "A" } }, { "N3", { "M1", "B" } }, { "N1", { "M2", "C" } }, { "N2", { "M2", "C" } } };
        for (const auto& [node, mapping] : receptions) {
            VNodeRxSignalAd* out = nullptr;
            VNodeAd& receiver = *db().FindNode(node);
            VMessageSignalAd& ms = Mapping(mapping.first, mapping.second);
            const VValidationResultSet result = joined ? document->CreateJoinedDataAd(receiver, ms, false, out, *list)
                                                       : document->CreateDataAd(receiver, ms, false, out, list);
            made.answers.push_back(std::to_string(result.Type()) + (out ? " made" : " none"));
        }
        EXPECT_EQ(db().GetNodeRxSignalList().size(), before + 3);
        made.commands = list->Size();
        // Registered after the creations: the list collects its commands without the manager, and
        // from here on they can be undone as one step.
        list->RegisterWithManager();
        made.steps = database.steps;
        database.steps.clear();
        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        made.steps.push_back("undone");
        made.steps.insert(made.steps.end(), database.steps.begin(), database.steps.end());
        EXPECT_EQ(db().GetNodeRxSignalList().size(), before);
        EXPECT_FALSE(document->IsModified());
        return made;
    };
    const Made separate = make(false);
    const Made joined = make(true);
    EXPECT_EQ(separate.answers, (std::vector<std::string> { "0 made", "52 made", "130 none", "0 made" }));
    // "add N3 B" is missing because that creation came with a warning, yet the undo removes N3 B
    // like the others. N1 with C does not appear at all, since it was not made.
    EXPECT_EQ(separate.steps,
        (std::vector<std::string> { "add N3 A", "add N2 C", "undone", "remove N2 C", "remove N3 B", "remove N3 A" }));
    EXPECT_EQ(joined.answers, separate.answers);
    EXPECT_EQ(joined.steps, separate.steps);
    // Three commands for the three receptions made, the refused one left out. Joined receptions
    // all share the command made first.
    EXPECT_EQ(separate.commands, 3u);
    EXPECT_EQ(joined.commands, 1u);
}

// A second reception of a node and mapping is a second row with the same keys: refused as a row the
// table cannot take (274, nothing written), whether the first was read from the file or made here,
// by a command of its own or joining a list. Another node of the mapping is still taken.
TEST_F(CreateObjectsTest, ASecondReceptionOfANodeAndMappingIsRefused)
{
    for (const bool joined : { false, true }) {
        SCOPED_TRACE(joined ? "joined" : "a command each");
        document.reset();
        OpenWithSignalTables();
        VNodeAd& n1 = *db().FindNode("N1");
        VNodeAd& n2 = *db().FindNode("N2");
        VNodeAd& n3 = *db().FindNode("N3");
        const std::size_t before = db().GetNodeRxSignalList().size();
        const std::size_t steps = TheCommandManager().Size();
        auto* list = new VSgbDoneCommands(TheCommandManager());
        // Clears the pointer itself, so a pointer that is not null after the call means that this
        // very call made a row.
        const auto receive = [&](VNodeAd& node, const char* message, const char* signal, VNodeRxSignalAd*& out) {
            out = nullptr;
            VMessageSignalAd& mapping = Mapping(message, signal);
            return joined ? document->CreateJoinedDataAd(node, mapping, false, out, *list)
                          : document->CreateDataAd(node, mapping, false, out, list);
        };
        // The order of the cases matters: the third repeats the pair the second has just made, and
        // the fifth repeats the file's pair after new rows have come in between.
        const struct
        {
            const char* name;
            VNodeAd& node;
            const char* message;
            const char* signal;
            bool made;
        } cases[] = {
            { "read from the file", n2, "M1", "A", false },
            { "a new one", n3, "M1", "A", true },
            { "the one made just before", n3, "M1", "A", false },
            { "another node of the mapping", n1, "M1", "A", true },
            { "the file's again", n2, "M1", "A", false },
            { "of a mapping of another message", n2, "M2", "C", true },
        };
        // Runs up to 3: N3 and N1 with A, and N2 with C. The expected number of rows follows it,
        // so a refused case that wrote a row would show at once.
        std::size_t made = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            VNodeRxSignalAd* out = nullptr;
            const VValidationResultSet result = receive(c.node, c.message, c.signal, out);
            EXPECT_EQ(out != nullptr, c.made);
            made += c.made;
            EXPECT_EQ(db().GetNodeRxSignalList().size(), before + made);
            if (c.made) {
                EXPECT_LT(result.Type(), 120);
                continue;
            }
            // The first entry is read below, so there has to be one.
            ASSERT_FALSE(result.GetEntries().empty());
            EXPECT_EQ(result.GetEntries().front().Code(), 274);
            EXPECT_EQ(result.GetEntries().front().GetExplanation(false, true),
                "The data could not be put in the database (Type Of Object ='Node - Mapped Rx Signal', Object Name='"
                    + std::string(c.signal) + "').");
            // The node still has the one row it had before the refused call.
            std::vector<VNodeRxSignalAd*> receptions;
            db().CollectNodeRxSignalsOfNodeForSignal(c.node, *db().FindSignal(c.signal), receptions);
            EXPECT_EQ(receptions.size(), 1u);
        }
        list->RegisterWithManager();
        // Accepted and refused calls alike left the history alone, so the list is the single new
        // step. Its undo removes the three new rows and leaves those of the file.
        EXPECT_EQ(TheCommandManager().Size(), steps + 1);
        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        EXPECT_EQ(db().GetNodeRxSignalList().size(), before);
    }
}

// 120, the lowest refusal, refuses like any higher code: the refused command leaves the caller's list
// (what was made before it stays there), and nothing after it is made. A new group's steps join the
// list before they are done, so there the refused one stays.
TEST_F(CreateObjectsTest, TheLowestRefusalCodeDropsTheRefusedCommandAndStops)
{
    const struct
    {
        const char* name;
        // The kind whose creation is answered with 120; what the document makes ahead of it goes
        // through.
        int refusedType;
        std::function<VDataAdRoot*(VSgbDoneCommands&, int&)> create;
        std::size_t commands; // left in the list (a node's own commands stay, refused or not)
        bool made;            // the out pointer names the object made first
    } cases[] = {
        { "signal", ObjectTypeOf<VSignalAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                VSignalAd* made = nullptr;
                type = document->CreateDataAd(made, &list).Type();
                return made;
            },
            0, false },
        { "node", ObjectTypeOf<VNodeAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                // The node's command stays in the list although it was refused, hence one command
                // and no object.
                VNodeAd* made = nullptr;
                type = document->CreateDataAd(made, &list).Type();
                return made;
            },
            1, false },
        { "control unit of a new node", ObjectTypeOf<VControlUnitAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                // The node is made and handed out. Its control unit is refused as the second
                // command, and the links after it are not tried.
                VNodeAd* made = nullptr;
                type = document->CreateDataAd(made, &list).Type();
                return made;
            },
            2, true },
        { "unit link of a new node", ObjectTypeOf<VControlUnitNodeAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                // Node, control unit and the refused link between them. The link to the network,
                // which would be the fourth command, is not tried.
                VNodeAd* made = nullptr;
                type = document->CreateDataAd(made, &list).Type();
                return made;
            },
            3, true },
        { "reception", ObjectTypeOf<VNodeRxSignalAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                VNodeRxSignalAd* made = nullptr;
                // The true asks for the node's reception of the signal as well. With the mapping's
                // reception refused that row is not made either, and the list stays empty.
                type = document->CreateDataAd(*db().FindNode("N3"), Mapping("M1", "A"), true, made, &list).Type();
                return made;
            },
            0, false },
        { "reception from a transmitter", ObjectTypeOf<VNodeRxSignalAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                VNodeRxSignalAd* made = nullptr;
                // N1 transmits and N3 receives. The row has the same object type as a plain
                // reception, so the same refusal meets it.
                type = document->CreateDataAd(*db().FindNode("N1"), *db().FindNode("N3"), Mapping("M1", "A"),
                    made, &list).Type();
                return made;
            },
            0, false },
        { "group of a new message group", ObjectTypeOf<VSignalGroupAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                VMessageSignalGroupAd* made = nullptr;
                // The group comes first, so its refusal leaves one command, and neither the naming
                // nor the relation follows.
                type = document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 2, made, &list).Type();
                return made;
            },
            1, false },
        { "row of a new message group", ObjectTypeOf<VMessageSignalGroupAd>(),
            [this](VSgbDoneCommands& list, int& type) -> VDataAdRoot* {
                VMessageSignalGroupAd* made = nullptr;
                // Group and naming are done before the relation to M1 is refused. That leaves
                // three commands, and the out pointer is null although a group was made.
                type = document->CreateMessageSignalGroupAd(*db().FindMessage("M1"), 2, made, &list).Type();
                return made;
            },
            3, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::make_unique<RefusingDatabase>(c.refusedType, 120));
        const std::size_t nodes = db().GetNodeList().size();
        const std::size_t receptions = db().GetNodeRxSignalList().size();
        auto* list = new VSgbDoneCommands(TheCommandManager());
        list->RegisterWithManager();
        // Starts at a value other than 120, so the check below proves that the case has set it.
        int type = -1;
        const VDataAdRoot* made = c.create(*list, type);
        EXPECT_EQ(type, 120);
        EXPECT_EQ(list->Size(), c.commands);
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(db().GetNodeRxSignalList().size(), receptions);
        // made is true for the two cases that get past the node itself; there one node more exists
        // until the undo.
        EXPECT_EQ(db().GetNodeList().size(), nodes + (c.made ? 1 : 0));
        // The undo has to cope with refused commands inside the list, and with a list that is
        // empty in three of the cases.
        EXPECT_EQ(document->OnEditUndo().Type(), 0);
        EXPECT_EQ(db().GetNodeList().size(), nodes);
    }
}

} // namespace
} // namespace editor
