// Deleting relation rows through the document: a received message signal, the DLC after the last
// signal goes, a node's transmission, an attribute value in the caller's list.
#include "editor/document/tests/delete_test_support.h"

#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/shell/assertion.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

using testing::DeleteFixture;

constexpr char kRelationBody[] = R"(BU_: N1 N2 N3 N4
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2,N3,N4
 SG_ B : 20|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ C : 0|4@1+ (1,0) [0|15] "" N3
BO_TX_BU_ 200 : N1,N2;
BA_DEF_ SG_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 1;
BA_ "Level" SG_ 100 A 4;
)";

/// Answers every confirmation with the button, recording the texts.
class ConfirmationAnswers
{
public:
    explicit ConfirmationAnswers(int button)
    {
        mPrevious
            = platform::ui::setTaskDialogHandler([this, button](const platform::ui::TaskDialogRequest& r) {
                  texts.push_back(r.text);
                  platform::ui::TaskDialogResult result;
                  result.button = button;
                  return result;
              });
    }
    ~ConfirmationAnswers() { platform::ui::setTaskDialogHandler(std::move(mPrevious)); }
    std::vector<std::string> texts;

private:
    platform::ui::TaskDialogHandler mPrevious;
};

class DeleteRelationsTest : public DeleteFixture
{
protected:
    void SetUp() override
    {
        DeleteFixture::SetUp();
        OpenDocument(kRelationBody, "relations.dbc");
        app.Settings().noConfirmForObjectsDeletion = true; // stored 1: ask
        app.Settings().automaticDlcAdaption = false;
    }
    VMessageSignalAd* Mapping(const char* message, const char* signal)
    {
        return db().FindItem(*db().FindMessage(message)->GetDbID(), *db().FindSignal(signal)->GetDbID());
    }
    /// A list of the test's own, registered as one undo step.
    VSgbDoneCommands& NewGroup()
    {
        auto* group = new VSgbDoneCommands(TheCommandManager());
        group->RegisterWithManager();
        return *group;
    }
};

TEST_F(DeleteRelationsTest, AMessageSignalReceivedByThreeNodesIsConfirmedOnce)
{
    struct Case
    {
        const char* name;
        int button;
        bool noConfirm;
        int code;
        std::size_t questions;
    };
    const Case cases[] = {
        { "No changes nothing", platform::ui::IDCANCEL, false, 3, 1 },
        { "Yes deletes it with its receptions", platform::ui::IDOK, false, 0, 1 },
        { "no confirmation asked for", platform::ui::IDCANCEL, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = Rows();
        const std::size_t steps = UndoSteps();
        VMessageSignalAd* a = Mapping("M1", "A");
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(db().CollectNodeRxSignalsOfMessageSignal(*a).size(), 3u);
        VSgbDoneCommands& group = NewGroup();
        std::vector<std::string> asked;
        int code = -1;
        {
            ConfirmationAnswers answers(c.button);
            code = document->DeleteDataAd(*a, &group, c.noConfirm).Type();
            asked = answers.texts;
        }
        EXPECT_EQ(code, c.code);
        ASSERT_EQ(asked.size(), c.questions);
        if (!asked.empty())
            EXPECT_EQ(asked[0],
                "The message signal 'A' is being used by 3 Rx signal(s).\r\nShould the message signal be "
                "deleted anyway?");
        ASSERT_EQ(UndoSteps(), steps + 1);
        if (c.code == 0) {
            EXPECT_EQ(Mapping("M1", "A"), nullptr);
            EXPECT_TRUE(db().CollectNodeRxSignalsBySignal(*db().FindSignal("A")).empty());
        } else {
            EXPECT_EQ(group.Size(), 0u);
        }
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        ExpectRows(before);
    }
}

TEST_F(DeleteRelationsTest, TheLastSignalOfAMessageAdaptsItsDlcInTheSameStep)
{
    app.Settings().automaticDlcAdaption = true;
    ConfirmAutomaticDlcAdaption(true); // the question of the run counts as answered
    const std::vector<std::string> before = Rows();
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(document->DeleteDataAd(*Mapping("M2", "C")).Type(), 0);
    EXPECT_EQ(db().FindMessage("M2")->GetDlc(), 0);
    // The receptions' deletes are steps of their own; the mapping and the DLC share the last one.
    ASSERT_GT(UndoSteps(), steps);
    while (UndoSteps() > steps)
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(db().FindMessage("M2")->GetDlc(), 8);
    ExpectRows(before);

    // With the setting off the DLC stays.
    app.Settings().automaticDlcAdaption = false;
    EXPECT_EQ(document->DeleteDataAd(*Mapping("M2", "C"), nullptr, true).Type(), 0);
    EXPECT_EQ(db().FindMessage("M2")->GetDlc(), 8);
}

TEST_F(DeleteRelationsTest, ATransmissionClearsTheTransmitterOnlyWhenTheMessageNamesTheNode)
{
    struct Case
    {
        const char* name;
        const char* node;
        const char* transmitterAfter;
    };
    const Case cases[]
        = { { "another node's transmission", "N2", "N1" }, { "the transmitter's own", "N1", nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = Rows();
        const std::size_t steps = UndoSteps();
        VMessageAd* message = db().FindMessage("M2");
        VNodeTxMsgAd* relation = db().FindRelationByIds(*db().FindNode(c.node), *message);
        ASSERT_NE(relation, nullptr);
        EXPECT_LT(document->DeleteDataAd(*relation).Type(), 120);
        EXPECT_EQ(db().FindRelationByIds(*db().FindNode(c.node), *message), nullptr);
        VDataAdRoot* transmitter = message->GetTransmitterAd(db());
        if (c.transmitterAfter) {
            ASSERT_NE(transmitter, nullptr);
            EXPECT_EQ(transmitter->GetName(), c.transmitterAfter);
        } else {
            EXPECT_EQ(transmitter, nullptr);
        }
        ASSERT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        ExpectRows(before);
    }
}

TEST_F(DeleteRelationsTest, AnAttributeValueInTheCallersListIsOneCommandAndNoStep)
{
    VAttrDefAd* level = db().FindAttrDef("Level");
    VMessageSignalAd* a = Mapping("M1", "A");
    VAttrValAd* value
        = db().FindAttrValue(*db().FindSignal("A")->GetDbID(), *level->GetDbID(), NoKey(), NoKey());
    if (!value)
        value = db().FindAttrValue(*a->GetDbID(), *level->GetDbID(), *a->GetOptID1(), *a->GetOptID2());
    ASSERT_NE(value, nullptr);
    const std::vector<std::string> before = Rows();
    VSgbDoneCommands& group = NewGroup();
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(document->DeleteDataAd(*value, &group).Type(), 0);
    EXPECT_EQ(group.Size(), 1u);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    ExpectRows(before);
}

TEST_F(DeleteRelationsTest, AReadOnlyDocumentRefusesEveryRelationDelete)
{
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    ConfirmationAnswers answers(platform::ui::IDOK);
    const std::size_t steps = UndoSteps();
    EXPECT_EQ(document->DeleteDataAd(*Mapping("M1", "A")).Type(), 204);
    EXPECT_EQ(
        document->DeleteDataAd(*db().FindRelationByIds(*db().FindNode("N2"), *db().FindMessage("M2"))).Type(),
        204);
    EXPECT_EQ(document->DeleteDataAd(*db().GetNodeRxSignalList().begin()[0]).Type(), 204);
    EXPECT_TRUE(answers.texts.empty());
    EXPECT_EQ(UndoSteps(), steps);
}

constexpr char kReceptionValuesBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
 SG_ C : 16|8@1+ (1,0) [0|255] "" N2
BA_DEF_REL_ BU_SG_REL_ "Timeout" INT 0 65535;
BA_DEF_DEF_REL_ "Timeout" 0;
BA_REL_ "Timeout" BU_SG_REL_ N2 SG_ 100 A 100;
BA_REL_ "Timeout" BU_SG_REL_ N2 SG_ 100 B 200;
BA_REL_ "Timeout" BU_SG_REL_ N2 SG_ 100 C 300;
)";

TEST_F(DeleteFixture, TheRelationCollectorPutsEachRelationsValuesBeforeItsDelete)
{
    OpenDocument(kReceptionValuesBody, "collector.dbc");
    const std::vector<std::string> before = Rows();
    const std::vector<VNodeRxSignalAd*> receptions = db().CollectNodeRxSignalsOfNode(*db().FindNode("N2"));
    ASSERT_EQ(receptions.size(), 3u);
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    ASSERT_EQ(document->DeleteRelations(receptions, *composed, true).Code(), 0);
    std::vector<std::string> kinds;
    for (VSgbCommand* command : composed->GetCommands())
        kinds.push_back(dynamic_cast<VSgbDeleteAttrValCommand*>(command) ? "value" : "relation");
    EXPECT_EQ(
        kinds, (std::vector<std::string> { "value", "relation", "value", "relation", "value", "relation" }));
    EXPECT_LT(composed->Do(true).Type(), 120);
    EXPECT_TRUE(db().CollectNodeRxSignalsOfNode(*db().FindNode("N2")).empty());
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    ExpectRows(before);

    // Read-only: nothing is appended.
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    VSgbComposedCommand refused(TheCommandManager());
    EXPECT_EQ(document->DeleteRelations(db().CollectNodeRxSignalsOfNode(*db().FindNode("N2")), refused, true)
                  .Code(),
        204);
    EXPECT_EQ(refused.Size(), 0u);
}

constexpr char kAccessValuesBody[] = R"(BU_: N1 N2
EV_ Mode: 0 [0|1] "" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_REL_ BU_EV_REL_ "Access" INT 0 10;
BA_DEF_DEF_REL_ "Access" 0;
BA_REL_ "Access" BU_EV_REL_ N1 Mode 7;
)";

// A control unit's access to an environment variable takes its relation value along when it goes,
// alone or with its control unit; Undo brings both back.
TEST_F(DeleteFixture, AnEnvironmentVariableAccessTakesItsRelationValueAlong)
{
    app.Settings().noConfirmForObjectsDeletion = false;
    for (const bool withUnit : { false, true }) {
        SCOPED_TRACE(withUnit ? "with the control unit" : "the access alone");
        OpenDocument(kAccessValuesBody, withUnit ? "access_unit.dbc" : "access.dbc");
        const auto accessValues = [this] {
            std::size_t count = 0;
            for (VAttrValAd* value : db().GetAttrValList())
                count += value->GetAttrDefAd().GetName() == "Access";
            return count;
        };
        ASSERT_EQ(db().GetControlUnitEnvVarList().size(), 1u);
        ASSERT_EQ(accessValues(), 1u);
        const std::vector<std::string> before = Rows();
        VControlUnitEnvVarAd& access = **db().GetControlUnitEnvVarList().begin();
        if (withUnit)
            EXPECT_LT(document->DeleteDataAd(access.GetControlUnitAd()).Type(), 120);
        else
            EXPECT_LT(document->DeleteDataAd(access).Type(), 120);
        EXPECT_TRUE(db().GetControlUnitEnvVarList().empty());
        EXPECT_EQ(accessValues(), 0u);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        EXPECT_EQ(accessValues(), 1u);
        ExpectRows(before);
    }
}

/// A database whose row deletes of one object type answer the given code (a warning still deletes).
class AnsweringDatabase : public VSgbDatabase
{
public:
    AnsweringDatabase(int type, int code)
        : mType(type)
        , mCode(code)
    {
    }
    using VSgbDatabase::DeleteDataAdImp;
    VValidationResult DeleteDataAdImp(VDataAdRoot& object) override
    {
        if (object.GetObjectType() != mType)
            return VSgbDatabase::DeleteDataAdImp(object);
        if (mCode >= 120)
            return VValidationResult(mCode);
        const VValidationResult done = VSgbDatabase::DeleteDataAdImp(object);
        return done.Code() == 0 ? VValidationResult(mCode) : done;
    }

private:
    int mType;
    int mCode;
};

constexpr char kMultiplexBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ A m1 : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ C : 0|4@1+ (1,0) [0|15] "" N2
SG_MUL_VAL_ 100 A Mux 1-1;
)";

TEST_F(DeleteFixture, AWarningOfAMappingDeleteLeavesTheDlcAlone)
{
    app.Settings().automaticDlcAdaption = true;
    ConfirmAutomaticDlcAdaption(true);
    struct Case
    {
        const char* name;
        int code;
        int dlcAfter;
    };
    const Case cases[] = { { "clean delete", 0, 0 }, { "warning", 60, 8 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path = testing::WriteDbc(std::string(testing::kHeader) + kMultiplexBody, "dlc.dbc");
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<AnsweringDatabase>(9, c.code));
        ASSERT_TRUE(document->OnOpenDocument(path));
        VMessageAd* m2 = db().FindMessage("M2");
        VMessageSignalAd* mapping = db().FindItem(*m2->GetDbID(), *db().FindSignal("C")->GetDbID());
        EXPECT_EQ(document->DeleteDataAd(*mapping, nullptr, true).Type(), c.code);
        EXPECT_EQ(db().FindItem(*m2->GetDbID(), *db().FindSignal("C")->GetDbID()), nullptr);
        EXPECT_EQ(m2->GetDlc(), c.dlcAfter);
        document.reset();
    }
}

TEST_F(DeleteFixture, OnlyARefusalBreaksTheMultiplexingCleanUp)
{
    struct Case
    {
        const char* name;
        int code;
        bool breaks;
    };
    const Case cases[] = { { "warning", 60, false }, { "refusal", 130, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path = testing::WriteDbc(std::string(testing::kHeader) + kMultiplexBody, "cleanup.dbc");
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<AnsweringDatabase>(45, c.code));
        ASSERT_TRUE(document->OnOpenDocument(path));
        ASSERT_EQ(db().GetMultiplexExtList().size(), 1u);
        VMessageSignalAd* mux
            = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal("Mux")->GetDbID());
        ui.clear();
        if (c.breaks) {
            EXPECT_THROW(document->RemoveMessageSignalExtMultiplexing(*mux, nullptr), VSgbAssertException);
            ASSERT_FALSE(ui.boxes().empty());
            EXPECT_NE(ui.boxes().back().text.find("valResSet.IsOk()"), std::string::npos);
        } else {
            EXPECT_EQ(document->RemoveMessageSignalExtMultiplexing(*mux, nullptr).Type(), c.code);
            EXPECT_EQ(db().GetMultiplexExtList().size(), 0u);
        }
        document.reset();
    }
}

// N3 receives C of M2 from each of its two transmitters, N1 and N2, as entries of their own.
class ReceptionEntriesTest : public DeleteRelationsTest
{
protected:
    void SetUp() override
    {
        DeleteRelationsTest::SetUp();
        OpenWithEntries({ "N1", "N2" });
        ASSERT_EQ(Transmitters(), (std::vector<std::string> { "N1", "N2" }));
    }
    /// The file again, with an entry of N3's reception for each transmitter given.
    void OpenWithEntries(const std::vector<const char*>& transmitters)
    {
        const auto key = [this](VDataAdRoot* object) { return *object->GetDbID(); };
        VNodeRxSignal base;
        base.node = key(db().FindNode("N3"));
        base.message = key(db().FindMessage("M2"));
        base.signal = key(db().FindSignal("C"));
        base.txNode = VSgbKey { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes, 0 };
        std::vector<VNodeRxSignal> rows { base };
        for (const char* transmitter : transmitters) {
            VNodeRxSignal entry = base;
            entry.txNode = key(db().FindNode(transmitter));
            rows.push_back(entry);
        }
        testing::TestTableContent content;
        content.nodeRxSignalsWithTxNode = rows;
        OpenOverDbcDocument(kRelationBody, content, "entries.dbc");
    }
    // The transmitters of N3's entries for C in M2, sorted (an undo puts the entries back in its own order).
    std::vector<std::string> Transmitters()
    {
        std::vector<std::string> names;
        for (VNodeRxSignalAd* entry : db().GetNodeRxSignalSubObjList())
            if (VNodeAd* node = db().FindNodeByKey(entry->GetTxNodeDbID()))
                names.push_back(node->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReceptionEntriesTest, DeletingAReceptionDeletesItsEntriesInTheSameStep)
{
    VNodeRxSignalAd* reception = db().FindSubObject(*db().FindNode("N3"), *Mapping("M2", "C"));
    ASSERT_NE(reception, nullptr);
    const std::size_t steps = TheCommandManager().Size();
    ASSERT_LT(document->DeleteDataAd(*reception, nullptr).Type(), 120);
    EXPECT_TRUE(Transmitters().empty());
    EXPECT_EQ(db().FindSubObject(*db().FindNode("N3"), *Mapping("M2", "C")), nullptr);
    EXPECT_EQ(TheCommandManager().Size(), steps + 1);
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(Transmitters(), (std::vector<std::string> { "N1", "N2" }));
}

TEST_F(ReceptionEntriesTest, AnEndedTransmissionDeletesTheEntriesNamingItsNodeOnly)
{
    struct Case
    {
        const char* transmitter;
        std::vector<std::string> left;
    };
    for (const Case& c : { Case { "N1", { "N2" } }, Case { "N2", { "N1" } } }) {
        SCOPED_TRACE(c.transmitter);
        VNodeTxMsgAd* transmission = db().FindRelationByIds(*db().FindNode(c.transmitter), *db().FindMessage("M2"));
        ASSERT_NE(transmission, nullptr);
        ASSERT_LT(document->DeleteDataAd(*transmission, nullptr).Type(), 120);
        EXPECT_EQ(Transmitters(), c.left);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        EXPECT_EQ(Transmitters(), (std::vector<std::string> { "N1", "N2" }));
    }
}

// An ended transmission whose node has no entry of its own takes no other node's entry.
TEST_F(ReceptionEntriesTest, AnEndedTransmissionWithoutEntriesTakesNoOtherNodesEntry)
{
    OpenWithEntries({ "N1" });
    ASSERT_EQ(Transmitters(), (std::vector<std::string> { "N1" }));
    VNodeTxMsgAd* transmission = db().FindRelationByIds(*db().FindNode("N2"), *db().FindMessage("M2"));
    ASSERT_NE(transmission, nullptr);
    ASSERT_LT(document->DeleteDataAd(*transmission, nullptr).Type(), 120);
    EXPECT_EQ(db().FindRelationByIds(*db().FindNode("N2"), *db().FindMessage("M2")), nullptr);
    EXPECT_EQ(Transmitters(), (std::vector<std::string> { "N1" }));
    EXPECT_NE(db().FindSubObject(*db().FindNode("N3"), *Mapping("M2", "C")), nullptr);
}

// A mapping takes the rows it is multiplexed by, or as multiplexor the rows it switches; rows of its
// other signals and of other messages stay, and so do their signals' multiplexed flags.
TEST_F(DeleteFixture, AMappingTakesOnlyTheMultiplexingRowsItIsPartOf)
{
    constexpr char kRows[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ A m1 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m2 : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N1
 SG_ Sel M : 0|4@1+ (1,0) [0|15] "" N2
 SG_ C m3 : 8|8@1+ (1,0) [0|255] "" N2
SG_MUL_VAL_ 100 A Mux 1-1;
SG_MUL_VAL_ 100 B Mux 2-2;
SG_MUL_VAL_ 200 C Sel 3-3;
)";
    struct Case
    {
        const char* name;
        const char* deleted;
        std::set<std::string> rowsLeft;
        std::set<std::string> stillMultiplexed;
    };
    const Case cases[] = {
        { "a multiplexed signal", "A", { "B by Mux 2-2", "C by Sel 3-3" }, { "B", "C" } },
        { "the multiplexor", "Mux", { "C by Sel 3-3" }, { "C" } },
    };
    app.Settings().automaticDlcAdaption = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument(kRows, std::string("rows_") + std::to_string(&c - cases) + ".dbc");
        ASSERT_EQ(db().GetMultiplexExtList().size(), 3u);
        VMessageSignalAd* mapping = db().FindItem(*db().FindMessage("M1")->GetDbID(), *db().FindSignal(c.deleted)->GetDbID());
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(document->DeleteDataAd(*mapping, nullptr, true).Type(), 0);
        std::set<std::string> rows;
        for (VMultiplexExtAd* row : db().GetMultiplexExtList())
            rows.insert(row->GetMultiplexedSignalAd().GetSignalAd().GetName() + " by "
                + row->GetMultiplexorAd().GetSignalAd().GetName() + " " + row->GetValueRangesText());
        EXPECT_EQ(rows, c.rowsLeft);
        for (VMessageSignalAd* left : db().GetMessageSignalList())
            if (c.stillMultiplexed.count(left->GetSignalAd().GetName()))
                EXPECT_NE(left->GetRow().multiplexDependent.value, 0) << left->GetSignalAd().GetName();
        document.reset();
    }
}

} // namespace
} // namespace editor

namespace editor {
namespace {

constexpr char kLinkBody[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N2\n";

/// A file whose nodes, control units and network are linked, with a vehicle over the network and N1's
/// unit, N2 receiving S and N1 sending it: one relation of each kind that carries values of its own.
class RelationValuesTest : public testing::DeleteFixture
{
protected:
    void OpenLinked(const std::string& name)
    {
        const std::string probe = testing::WriteDbc(std::string(testing::kHeader) + kLinkBody, "probe_" + name);
        std::map<std::string, DB_ID> ids = IdsOf(probe);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        testing::AddCar(content, ids["net"], ids["ecu:N1"]);
        VNodeSig received;
        received.first = testing::Key(ids["N2"]);
        received.second = testing::Key(ids["S"]);
        content.nodeRxSignals = { received };
        VNodeSig sent;
        sent.first = testing::Key(ids["N1"]);
        sent.second = testing::Key(ids["S"]);
        content.nodeTxSignals = { sent };
        OpenOverDbcDocument(kLinkBody, content, name);
    }
    VNodeAd& Node(const char* name) { return *db().FindNode(name); }
    template <typename Ad, typename List> Ad* LinkOf(List& list, const VDataAdRoot& end)
    {
        for (Ad* link : list)
            if (*link->GetDbID() == *end.GetDbID() || *link->GetOptID1() == *end.GetDbID())
                return link;
        return nullptr;
    }
};

// Each relation kind's values go with the relation, deleted alone or with the object it hangs on, and
// come back with it on Undo; values of the same kind on other relations stay.
TEST_F(RelationValuesTest, EachRelationKindTakesItsOwnValuesAlong)
{
    using Delete = std::function<VValidationResultSet(VSgbDatabaseDocument&, VSgbDatabase&)>;
    using Find = std::function<VDataAdRoot*()>;
    const Find vehicleNetwork = [this]() -> VDataAdRoot* {
        return *db().GetVehicleNetworkList().begin();
    };
    const Find vehicleUnit = [this]() -> VDataAdRoot* {
        return *db().GetVehicleControlUnitList().begin();
    };
    const Find networkNode = [this]() -> VDataAdRoot* {
        return LinkOf<VNetworkNodeAd>(db().GetNetworkNodeList(), Node("N1"));
    };
    const Find unitNode = [this]() -> VDataAdRoot* {
        return LinkOf<VControlUnitNodeAd>(db().GetControlUnitNodeList(), Node("N1"));
    };
    const Find rxSig = [this]() -> VDataAdRoot* { return *db().GetNodeRxSigList().begin(); };
    const Find txSig = [this]() -> VDataAdRoot* { return *db().GetNodeTxSigList().begin(); };
    struct Case
    {
        const char* name;
        int type;
        Find relation;
        Find sibling; // another relation of the kind whose value stays, or none
        Delete remove;
    };
    const Find none = []() -> VDataAdRoot* { return nullptr; };
    const Find n2Network = [this]() -> VDataAdRoot* {
        return LinkOf<VNetworkNodeAd>(db().GetNetworkNodeList(), Node("N2"));
    };
    const Find n2Unit = [this]() -> VDataAdRoot* {
        return LinkOf<VControlUnitNodeAd>(db().GetControlUnitNodeList(), Node("N2"));
    };
    const Find reception = [this]() -> VDataAdRoot* { return *db().GetNodeRxSignalList().begin(); };
    const Find transmission = [this]() -> VDataAdRoot* { return *db().GetNodeTxMsgList().begin(); };
    const Find mapping = [this]() -> VDataAdRoot* { return *db().GetMessageSignalList().begin(); };
    const Case cases[] = {
        { "vehicle network alone", 1, vehicleNetwork, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetVehicleNetworkList().begin()); } },
        { "vehicle network with the vehicle", 1, vehicleNetwork, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetVehicleList().begin()); } },
        { "vehicle network with the network", 1, vehicleNetwork, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetNetworkList().begin()); } },
        { "vehicle unit alone", 13, vehicleUnit, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) {
                return d.DeleteDataAd(**b.GetVehicleControlUnitList().begin());
            } },
        { "vehicle unit with the vehicle", 13, vehicleUnit, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetVehicleList().begin()); } },
        { "vehicle unit with the unit", 13, vehicleUnit, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindControlUnit("N1")); } },
        { "network node alone", 3, networkNode, n2Network,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) {
                for (VNetworkNodeAd* link : b.GetNetworkNodeList())
                    if (link->GetNodeAd().GetName() == "N1")
                        return d.DeleteDataAd(*link);
                return VValidationResultSet(VValidationResult(280));
            } },
        { "network nodes with the network", 3, networkNode, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetNetworkList().begin()); } },
        { "unit node alone", 5, unitNode, n2Unit,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) {
                for (VControlUnitNodeAd* link : b.GetControlUnitNodeList())
                    if (link->GetNodeAd().GetName() == "N1")
                        return d.DeleteDataAd(*link);
                return VValidationResultSet(VValidationResult(280));
            } },
        { "unit node with the unit", 5, unitNode, n2Unit,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindControlUnit("N1")); } },
        { "unit node with the node", 5, unitNode, n2Unit,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindNode("N1")); } },
        { "received signal alone", 33, rxSig, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetNodeRxSigList().begin()); } },
        { "received signal with the signal", 33, rxSig, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindSignal("S")); } },
        { "received signal with the node", 33, rxSig, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindNode("N2")); } },
        { "sent signal alone", 34, txSig, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetNodeTxSigList().begin()); } },
        { "sent signal with the signal", 34, txSig, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindSignal("S")); } },
        { "sent signal with the node", 34, txSig, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindNode("N1")); } },
        { "reception alone", 7, reception, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetNodeRxSignalList().begin()); } },
        { "reception with the node", 7, reception, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(*b.FindNode("N2")); } },
        { "transmission alone", 35, transmission, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) { return d.DeleteDataAd(**b.GetNodeTxMsgList().begin()); } },
        { "mapping alone", 9, mapping, none,
            [](VSgbDatabaseDocument& d, VSgbDatabase& b) {
                // As the lists do: in one step of the caller's, which the receptions join.
                auto* group = new VSgbDoneCommands(TheCommandManager());
                group->RegisterWithManager();
                return d.DeleteDataAd(**b.GetMessageSignalList().begin(), group);
            } },
    };
    app.Settings().noConfirmForObjectsDeletion = false;
    app.Settings().automaticDlcAdaption = false;
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLinked("links" + std::to_string(++run) + ".dbc");
        VAttrDefAd* definition = nullptr;
        ASSERT_LT(db().CreateDataAdImp(definition, c.type).Type(), 120);
        ASSERT_NE(definition, nullptr);
        ASSERT_EQ(definition->GetAttrObjectType(), c.type);
        std::vector<VDataAdRoot*> carriers { c.relation() };
        if (VDataAdRoot* sibling = c.sibling())
            carriers.push_back(sibling);
        for (VDataAdRoot* carrier : carriers) {
            ASSERT_NE(carrier, nullptr);
            VAttrValAd* value = nullptr;
            ASSERT_LT(document->CreateDataAd(*carrier->GetDbID(), *definition->GetDbID(), 7, "", value,
                          *carrier->GetOptID1(), *carrier->GetOptID2(), nullptr)
                          .Type(),
                120);
        }
        // The keys of each value of the definition, and those of the relations carrying them.
        using Keys = std::vector<std::pair<DB_ID, DB_ID>>;
        const auto values = [definition] {
            Keys keys;
            for (VAttrValAd* value : definition->GetValues())
                keys.emplace_back(value->GetRow().objectId.id, value->GetRow().optObjectId1.id);
            std::sort(keys.begin(), keys.end());
            return keys;
        };
        Keys all;
        for (VDataAdRoot* carrier : carriers)
            all.emplace_back(carrier->GetDbID()->id, carrier->GetOptID1()->id);
        std::sort(all.begin(), all.end());
        const Keys left(carriers.size() > 1 ? Keys { { carriers[1]->GetDbID()->id, carriers[1]->GetOptID1()->id } } : Keys {});
        ASSERT_EQ(values(), all);
        const std::vector<std::string> before = LiveRows();
        const std::size_t steps = UndoSteps();
        EXPECT_LT(c.remove(*document, db()).Type(), 120);
        EXPECT_EQ(values(), left);
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        EXPECT_EQ(values(), all);
        EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
        document.reset();
    }
}

} // namespace
} // namespace editor
