// Deleting objects through the document: the confirmation where vehicles still use a control unit,
// the dependent rows deleted first, one undo step that brings every row back, read-only refusals.
#include "editor/document/tests/delete_test_support.h"

#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DeleteFixture;

// N1 sends M1 and N2 receives S, so the database holds two control units, "N1" and "N2", which the
// tests below look up by these names.
constexpr char kUnitBody[] = "BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N2\n";

/// Answers the confirmation dialog from a script: the button and whether the check box is ticked.
class ConfirmationScript
{
public:
    // Installs the scripted handler for the lifetime of this object. The lambda captures this, so
    // the object has to stay at one address until its destructor takes the handler out again.
    ConfirmationScript(int button, bool tick)
    {
        mPrevious = platform::ui::setTaskDialogHandler(
            [this, button, tick](const platform::ui::TaskDialogRequest& r) {
                // Recorded before the answer is built, so the size of texts is the number of
                // questions asked, whatever the answer.
                texts.push_back(r.text);
                platform::ui::TaskDialogResult result;
                result.button = button;
                // The tick is passed on independently of the button, so a script can answer Cancel
                // and still tick the box.
                result.verified = tick;
                return result;
            });
    }
    // Puts back the handler found on construction. Nested scripts therefore have to end in reverse
    // order, which block scopes guarantee.
    ~ConfirmationScript() { platform::ui::setTaskDialogHandler(std::move(mPrevious)); }
    // One entry for each dialog, in the order asked. A test that needs them after the script's
    // scope has to copy them out first.
    std::vector<std::string> texts;

private:
    platform::ui::TaskDialogHandler mPrevious;
};

class DeleteObjectsTest : public DeleteFixture
{
protected:
    /// The DBC file with a second vehicle: both vehicles use N1's control unit.
    void OpenWithTwoVehicles()
    {
        // The vehicle rows must name the keys of the network and of N1's control unit before the
        // real document is opened. Reading a throwaway file with the same body yields those keys.
        const std::string probe = testing::WriteDbc(std::string(testing::kHeader) + kUnitBody, "probe.dbc");
        std::map<std::string, DB_ID> ids = IdsOf(probe);
        // If the probe's network got key 5, the network opened below gets 6, and the car's link
        // must name 6. Reading another file between the probe and the real open would shift the
        // number again. The control unit's key is used as the probe reported it.
        ++ids["net"]; // the provider numbers networks from one counter of the process
        testing::TestTableContent content;
        testing::AddCar(content, ids["net"], ids["ecu:N1"]);
        VVehicle truck;
        // The same key 2 goes into unit.first below; that is what ties the link row to this
        // vehicle.
        truck.dbId = testing::Key(2);
        truck.name.Set("Truck", DBSTATUS_S_OK);
        truck.comment.Set("", DBSTATUS_S_OK);
        content.vehicles.push_back(truck);
        // The truck gets a link to the control unit but none to the network. So N1's unit counts
        // two vehicles while the network counts only the car, and the expected question texts
        // depend on these numbers.
        VVehicleControlUnit unit;
        unit.first = testing::Key(2);
        unit.second = testing::Key(ids["ecu:N1"]);
        content.vehicleEcus.push_back(unit);
        // The body has to be the one the probe was written from, otherwise the control unit key
        // found there would not fit this document.
        OpenOverDbcDocument(kUnitBody, content, "vehicles.dbc");
    }
};

// Runs every case on a freshly opened document. Cancelled cases must leave rows and undo steps
// alone; the others must delete the unit with its links and get everything back from a single
// Undo.
TEST_F(DeleteObjectsTest, AControlUnitUsedByTwoVehiclesIsConfirmedOnceAndUndoneInOneStep)
{
    struct Case
    {
        const char* name;
        // Value written to noConfirmForObjectsDeletion before the delete. Despite the setting's
        // name, true means that the question is asked.
        bool confirm;
        int button;
        bool tick;
        // Expected Type() of the result: 3 when the user cancels, 0 when the delete went through.
        int code;
        std::size_t questions;
        // Expected value of the setting afterwards. It differs from confirm only where the box is
        // ticked.
        bool confirmAfter;
    };
    // In the third case the scripted button is Cancel, yet the delete succeeds with code 0: no
    // dialog appears, so the button is never consulted. The fourth shows that the tick takes
    // effect even together with Cancel, turning the setting from true to false.
    const Case cases[] = {
        { "No cancels", true, platform::ui::IDCANCEL, false, 3, 1, true },
        { "Yes deletes", true, platform::ui::IDOK, false, 0, 1, true },
        { "confirmation off asks nothing", false, platform::ui::IDCANCEL, false, 0, 0, false },
        { "ticked No still cancels and asks no more", true, platform::ui::IDCANCEL, true, 3, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWithTwoVehicles();
        app.Settings().noConfirmForObjectsDeletion = c.confirm; // stored 1: ask
        VControlUnitAd* unit = db().FindControlUnit("N1");
        ASSERT_NE(unit, nullptr);
        // This count is the "2 vehicle(s)" in the expected question.
        ASSERT_EQ(db().CollectVehicleControlUnitsOfControlUnit(*unit).size(), 2u);
        const std::vector<std::string> before = LiveRows();
        const std::size_t steps = UndoSteps();
        std::vector<std::string> asked;
        int code = -1;
        {
            // The inner block limits the script to this one delete, so its handler is gone before
            // the fourth case installs another. The texts are copied out before the block ends.
            ConfirmationScript script(c.button, c.tick);
            code = document->DeleteDataAd(*unit).Type();
            asked = script.texts;
        }
        EXPECT_EQ(code, c.code);
        ASSERT_EQ(asked.size(), c.questions);
        if (!asked.empty())
            EXPECT_EQ(
                asked[0], "The ECU 'N1' is being used in 2 vehicle(s).\r\nShould the ECU be deleted anyway?");
        EXPECT_EQ(app.Settings().noConfirmForObjectsDeletion, c.confirmAfter);
        // Holds for both outcomes: neither a cancelled nor a completed delete may leave an update
        // open.
        EXPECT_FALSE(document->HasPendingUpdate());
        if (c.code == 3) {
            EXPECT_EQ(UndoSteps(), steps);
            EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
            if (!c.confirmAfter) {
                // Later deletes ask nothing.
                ConfirmationScript script(platform::ui::IDCANCEL, false);
                // The script would answer Cancel, so a question asked here would give 3 and keep
                // the unit. A result of 0 with no texts shows that the ticked box from the first
                // attempt is honoured.
                EXPECT_EQ(document->DeleteDataAd(*db().FindControlUnit("N1")).Type(), 0);
                EXPECT_TRUE(script.texts.empty());
            }
            document.reset();
            continue;
        }
        EXPECT_EQ(db().FindControlUnit("N1"), nullptr);
        EXPECT_TRUE(db().GetVehicleControlUnitList().size() == 0);
        // Node N1 outlives its control unit, as it is looked up and dereferenced here. What has to
        // be gone is every relation that refers to it.
        EXPECT_TRUE(db().CollectRelationsReferring(*db().FindNode("N1")).empty());
        // The unit and both vehicle links must share one step. This is an ASSERT because the Undo
        // below only makes sense if the newest step is this delete.
        ASSERT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
        document.reset();
    }
}

TEST_F(DeleteObjectsTest, TheStoredDefaultOfTheSettingAsks)
{
    // "NoConfirmForObjectsDeletion" at its default 1 means: ask.
    OpenWithTwoVehicles();
    // The test leaves the setting untouched, so the result rests on its default. If the default
    // did not ask, the delete would return 0 and texts would stay empty.
    ConfirmationScript script(platform::ui::IDCANCEL, false);
    EXPECT_EQ(document->DeleteDataAd(*db().FindControlUnit("N1")).Type(), 3);
    EXPECT_EQ(script.texts.size(), 1u);
}

// The database's transmitter, message signal and value-table lookups (grouped after a run of
// questions) answer what a walk of the lists answers, through deletions, their undoing and a
// transmission's new message key.
TEST_F(DeleteObjectsTest, TransmitterAndValueTableLookupsMatchAWalkOfTheLists)
{
    // Messages A and C list further transmitters, while B has only its sender. S2 has no value
    // descriptions and "Shared" is tied to no signal, so the comparison also covers a signal for
    // which no table is found.
    OpenDocument(R"(BU_: N1 N2 N3
VAL_TABLE_ Shared 0 "Zero" 1 "One" ;
BO_ 100 A: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2,N3
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 B: 8 N2
 SG_ S3 : 0|16@1+ (1,0) [0|65535] "" N1
BO_ 300 C: 8 N3
 SG_ S4 : 0|8@1+ (1,0) [0|255] "" N1
BO_TX_BU_ 100 : N1,N3;
BO_TX_BU_ 300 : N2,N3;
VAL_ 100 S1 5 "Five" 0 "Nil" ;
VAL_ 200 S3 0 "Off" 1 "On" ;
VAL_ 300 S4 1 "Up" ;
)");
    app.Settings().noConfirmForObjectsDeletion = false; // no questions
    // Compares each lookup with a plain walk of the underlying list. It changes nothing in the
    // database, so it can be called after every step.
    const auto same = [this](const char* step) {
        SCOPED_TRACE(step);
        VSgbDatabase& d = db();
        for (int round = 0; round < 10; ++round) { // the first questions walk, later ones use the groups
            for (VMessageAd* message : d.GetMessageList()) {
                std::vector<VNodeTxMsgAd*> walked;
                std::vector<VNodeAd*> walkedNodes;
                // The walk collects in list order and the vectors are compared element by element,
                // so a lookup must return the same objects in the same order, not just the same
                // set.
                for (VNodeTxMsgAd* r : d.GetNodeTxMsgList())
                    if (r->IsSecond(*message)) {
                        walked.push_back(r);
                        walkedNodes.push_back(&r->GetNodeAd());
                    }
                std::vector<VNodeTxMsgAd*> relations;
                std::vector<VNodeAd*> nodes;
                EXPECT_EQ(d.CollectNodeTxMsgsOfMessage(*message, relations), walked) << message->GetName();
                EXPECT_EQ(d.CollectTxNodesOfMessage(*message, nodes), walkedNodes) << message->GetName();
                std::vector<VMessageSignalAd*> walkedMappings;
                for (VMessageSignalAd* ms : d.GetMessageSignalList())
                    if (&ms->GetMessageAd() == message)
                        walkedMappings.push_back(ms);
                std::vector<VMessageSignalAd*> mappings;
                EXPECT_EQ(d.CollectMappingsOfMessageAd(*message, mappings), walkedMappings) << message->GetName();
            }
            for (VSignalAd* signal : d.GetSignalList()) {
                VValueTableAd* walked = nullptr;
                // Key and object type must both match, because these links also serve other kinds
                // of object, such as environment variables. The first match ends the walk, so that
                // is the one the lookup has to return.
                for (VObjectValueTableAd* link : d.GetObjectValueTableList())
                    if (*link->GetObjectKey() == *signal->GetDbID()
                        && link->GetLinkedObjectType() == signal->GetObjectType()) {
                        walked = d.FindValueTable(*link->GetValueTableKey());
                        break;
                    }
                EXPECT_EQ(d.FindValueTableOfObject(*signal), walked) << signal->GetName();
            }
        }
    };
    same("opened");
    // Without transmissions or table links the walks would find nothing and the comparisons would
    // pass without proving anything.
    ASSERT_FALSE(db().GetNodeTxMsgList().empty());
    ASSERT_FALSE(db().GetObjectValueTableList().empty());
    // Takes any adapter type, so nodes, messages and signals share one path. A failed ASSERT
    // leaves only this lambda, not the whole test, so the calls after it still run.
    const auto deleteAndUndo = [&](const char* step, auto* object) {
        ASSERT_NE(object, nullptr) << step;
        // Accepts any Type below 120 rather than only 0.
        ASSERT_LT(document->DeleteDataAd(*object).Type(), 120) << step;
        same(step);
        ASSERT_LT(TheCommandManager().Undo().Type(), 120) << step;
        same((std::string(step) + ", undone").c_str());
    };
    // Each object is looked up by name just before its own delete, and each delete is undone, so
    // every step starts from the full set of rows with a current pointer.
    deleteAndUndo("node N3", db().FindNode("N3"));
    deleteAndUndo("node N1", db().FindNode("N1"));
    deleteAndUndo("message A", db().FindMessage("A"));
    deleteAndUndo("signal S3", db().FindSignal("S3"));
    deleteAndUndo("signal S1", db().FindSignal("S1"));
    // A transmission's message key changes in place (its row written with another key).
    VNodeTxMsgAd* first = db().GetNodeTxMsgList().front();
    ASSERT_NE(first, nullptr);
    // The ten rounds bring the grouped lookups into use before the key changes. Otherwise the
    // check after the change could be answered by a plain walk and would miss stale groups.
    same("before the key change");
    // The change is made on a copy, which is then written over the original. The adapter object
    // stays the same, so a group that holds its pointer would go on listing it under the old
    // message.
    VNodeTxMsgAd changed(*first);
    // Only the message half of the key changes; the transmitting node stays.
    changed.GetRow().second = *db().FindMessage("B")->GetDbID();
    // Goes straight to the database instead of through the document. The code is kept only to be
    // printed if the next check fails.
    const int written = db().AssignDataAdImp(*first, changed, true).Code();
    EXPECT_EQ(first->GetMessageKey(), *db().FindMessage("B")->GetDbID()) << written;
    same("message key changed");
}

// A network that a vehicle holds is deleted only after the question naming it; No keeps it.
TEST_F(DeleteObjectsTest, ANetworkInAVehicleAsksFirstAndNoKeepsIt)
{
    OpenWithTwoVehicles();
    app.Settings().noConfirmForObjectsDeletion = true;
    ASSERT_EQ(db().GetNetworkList().size(), 1u);
    VNetworkAd& network = **db().GetNetworkList().begin();
    // Two vehicles exist, but only the car is linked to the network, hence "1 vehicle(s)" in the
    // question below.
    ASSERT_EQ(db().CollectVehicleNetworksOfNetwork(network).size(), 1u);
    // Taken before the delete, so the expected text can be built without relying on the network
    // still being there.
    const std::string name = network.GetName();
    const std::size_t steps = UndoSteps();
    std::vector<std::string> asked;
    int code = -1;
    {
        ConfirmationScript script(platform::ui::IDCANCEL, false);
        code = document->DeleteDataAd(network).Type();
        asked = script.texts;
    }
    EXPECT_EQ(code, 3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Network '" + name + "' is being used by 1 vehicle(s).\r\nShould the network be deleted anyway?");
    EXPECT_EQ(db().GetNetworkList().size(), 1u);
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(DeleteObjectsTest, AVehicleGoesWithItsLinksAndComesBackWithThem)
{
    OpenWithTwoVehicles();
    const std::vector<std::string> before = LiveRows();
    VVehicleAd* car = db().FindVehicle("Car");
    ASSERT_NE(car, nullptr);
    // Removes the car's network link and its control unit link. Of the two control unit links only
    // the truck's remains, so the counts below are 0 and 1.
    ASSERT_EQ(document->DeleteDataAd(*car).Type(), 0);
    EXPECT_EQ(db().FindVehicle("Car"), nullptr);
    EXPECT_EQ(db().GetVehicleNetworkList().size(), 0u);
    EXPECT_EQ(db().GetVehicleControlUnitList().size(), 1u);
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(testing::RowDifferences(before, LiveRows()), std::vector<std::string> {});
}

TEST_F(DeleteObjectsTest, AControlUnitOfADbcFileComesBackInTheSavedFile)
{
    OpenDocument(kUnitBody);
    app.Settings().noConfirmForObjectsDeletion = true; // stored 1: ask
    const std::vector<std::string> before = Rows();
    // The setting would allow a question, but no vehicle uses N2 here, so the delete goes through
    // with 0 and no script is needed.
    ASSERT_EQ(document->DeleteDataAd(*db().FindControlUnit("N2")).Type(), 0);
    EXPECT_EQ(db().FindControlUnit("N2"), nullptr);
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    ExpectRows(before);
}

TEST_F(DeleteObjectsTest, AReadOnlyDocumentRefusesWithoutAsking)
{
    const std::string file = testing::WriteDbc(std::string(testing::kHeader) + kUnitBody, "readonly.dbc");
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(file, true));
    app.Settings().noConfirmForObjectsDeletion = true; // stored 1: ask
    const std::size_t steps = UndoSteps();
    // The scripted answer is OK, so agreement from the user could not be what stops the delete.
    // The refusal has its own code, 204, distinct from the 3 of a cancelled question.
    ConfirmationScript script(platform::ui::IDOK, false);
    EXPECT_EQ(document->DeleteDataAd(*db().FindControlUnit("N1")).Type(), 204);
    EXPECT_TRUE(script.texts.empty());
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_NE(db().FindControlUnit("N1"), nullptr);
}

// Holds four attribute values: Weight on N1 and on N2, Scale on Temp and Load on the network. The
// descriptions of S and Temp become tables of their own, VtSig_S and VtEv_Temp, while Levels is
// used by nothing. The counts and rows expected below follow from this, so a change here means
// changing them too.
constexpr char kEntityBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 0 "off" 1 "on";
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N2
EV_ Temp: 0 [0|100] "" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_ BU_ "Weight" INT 0 100;
BA_DEF_ EV_ "Scale" INT 0 10;
BA_DEF_ "Load" INT 0 100;
BA_DEF_DEF_ "Weight" 1;
BA_DEF_DEF_ "Scale" 1;
BA_DEF_DEF_ "Load" 1;
BA_ "Load" 40;
BA_ "Weight" BU_ N1 7;
BA_ "Weight" BU_ N2 8;
BA_ "Scale" EV_ Temp 3;
VAL_ 100 S 0 "low" 1 "high";
VAL_ Temp 0 "cold" 1 "hot";
)";

TEST_F(DeleteObjectsTest, EachEntityGoesWithItsDependentsAndComesBackInOneUndo)
{
    struct Case
    {
        const char* name;
        // Looks the object up in the document it is given, because every case opens a new one and
        // a pointer from an earlier document would dangle.
        std::function<VValidationResultSet(VSgbDatabaseDocument&, VSgbDatabase&)> remove;
        std::function<bool(VSgbDatabase&)> gone;
        std::size_t questions;
        const char* question; // the first one asked, or none
        std::vector<std::string> removed; // the rows held before and no longer, as RowDifferences writes them
    };
    // In the expected rows, a bracketed key is an object type and a name: [6:N1] is the node N1,
    // [4:N1] the control unit of the same name. The lists are compared as vectors, so their order
    // counts.
    const Case cases[] = {
        { "attribute definition with two values",
            [](VSgbDatabaseDocument& d, VSgbDatabase& db) {
                // Takes the values 7 of N1 and 8 of N2 along. Of the four values, Scale and Load
                // remain, which is the 2 checked next.
                return d.DeleteDataAd(*db.FindAttrDef("Weight"));
            },
            [](VSgbDatabase& db) { return !db.FindAttrDef("Weight") && db.GetAttrValList().size() == 2; },
            0, nullptr,
            { "- attribute definition: [11:Weight] Weight/0 6/0 0/0 0/0 100/0 /3 1/0 /3 0/3 /3",
                "- attribute value: [6:N1] [11:Weight] 7/0 /3 [no key] [no key]",
                "- attribute value: [6:N2] [11:Weight] 8/0 /3 [no key] [no key]" } },
        { "environment variable used by a control unit",
            [](VSgbDatabaseDocument& d, VSgbDatabase& db) { return d.DeleteDataAd(*db.FindEnvVar("Temp")); },
            [](VSgbDatabase& db) {
                // The link to N1's control unit goes as well. The table VtEv_Temp is not among the
                // removed rows below, only its link to Temp, so the table itself stays.
                return !db.FindEnvVar("Temp") && db.GetControlUnitEnvVarList().size() == 0;
            },
            1, "The environment variable 'Temp' is being used in ECU(s) 1.\r\nShould the environment variable be deleted anyway?",
            { "- attribute value: [20:Temp] [11:Scale] 3/0 /3 [no key] [no key]", "- ecu env var: [4:N1] [20:Temp]",
                "- env var: [20:Temp] Temp/0 0/0 /0 0/0 100/0 0/0 0/0 0/0 /0",
                "- object value table: 20/0 [20:Temp] [22:VtEv_Temp]" } },
        { "value table of a signal",
            [](VSgbDatabaseDocument& d, VSgbDatabase& db) {
                // Found through its signal. The check that follows dereferences S again, so the
                // signal must survive the loss of its table.
                return d.DeleteDataAd(*db.FindValueTableOfObject(*db.FindSignal("S")));
            },
            [](VSgbDatabase& db) { return !db.FindValueTableOfObject(*db.FindSignal("S")); }, 1,
            "The value table 'VtSig_S' is being used in 1 environment variable(s) or signal(s).\r\nShould the value table "
            "be deleted anyway?",
            { "- object value table: 10/0 [10:S] [22:VtSig_S]", "- value description: [22:VtSig_S] 0/0 low/0",
                "- value description: [22:VtSig_S] 1/0 high/0", "- value table: [22:VtSig_S] VtSig_S/0 /0" } },
        { "unused value table",
            [](VSgbDatabaseDocument& d, VSgbDatabase& db) {
                // No signal or variable refers to Levels, so nothing is asked even though the
                // setting is on.
                return d.DeleteDataAd(*db.FindValueTableByName("Levels"));
            },
            [](VSgbDatabase& db) { return !db.FindValueTableByName("Levels"); }, 0, nullptr,
            { "- value description: [22:Levels] 0/0 off/0", "- value description: [22:Levels] 1/0 on/0",
                "- value table: [22:Levels] Levels/0 /0" } },
        { "control unit",
            [](VSgbDatabaseDocument& d, VSgbDatabase& db) { return d.DeleteDataAd(*db.FindControlUnit("N2")); },
            [](VSgbDatabase& db) { return !db.FindControlUnit("N2"); }, 0, nullptr,
            { "- ecu node: [4:N2] [6:N2]", "- ecu: [4:N2] N2/0 /0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument(kEntityBody, "entities.dbc");
        app.Settings().noConfirmForObjectsDeletion = true; // stored 1: ask
        // Two snapshots are taken: this one is for ExpectRows after the Undo, the next for the
        // difference right after the delete.
        const std::vector<std::string> before = Rows();
        const std::vector<std::string> live = LiveRows();
        const std::size_t steps = UndoSteps();
        std::vector<std::string> asked;
        {
            ConfirmationScript script(platform::ui::IDOK, false);
            EXPECT_LT(c.remove(*document, db()).Type(), 120);
            asked = script.texts;
        }
        EXPECT_EQ(asked.size(), c.questions) << ::testing::PrintToString(asked);
        if (c.question && !asked.empty())
            EXPECT_EQ(asked[0], c.question);
        EXPECT_TRUE(c.gone(db()));
        // Exact equality fails on a dependent row left behind and equally on a row removed that
        // should have stayed.
        EXPECT_EQ(testing::RowDifferences(live, LiveRows()), c.removed);
        ASSERT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
        ExpectRows(before);
        document.reset();
    }
}

// A deleted network takes its attribute values along.
TEST_F(DeleteObjectsTest, ANetworkGoesWithItsAttributeValue)
{
    OpenDocument(kEntityBody, "network_values.dbc");
    // Used again after the delete, which is valid only because the definition outlives the
    // network; just its value goes.
    const VAttrDefAd* load = db().FindAttrDef("Load");
    ASSERT_NE(load, nullptr);
    ASSERT_FALSE(load->GetValues().empty());
    const std::size_t values = db().GetAttrValList().size();
    ASSERT_EQ(db().GetNetworkList().size(), 1u);
    EXPECT_LT(document->DeleteDataAd(**db().GetNetworkList().begin()).Type(), 120);
    EXPECT_TRUE(db().GetNetworkList().empty());
    EXPECT_TRUE(load->GetValues().empty());
    // Four values become three: Load's 40 goes with the network, while the two Weight values and
    // the Scale value stay.
    EXPECT_EQ(db().GetAttrValList().size(), values - 1) << "the node and variable values stay";
}

// The file keeps no writable protocol, so no new network could be made: the deleted one still comes
// back on Undo, with its nodes and its attribute value.
TEST_F(DeleteObjectsTest, ANetworkWithItsNodesAndAttributeValueComesBackOnUndo)
{
    OpenDocument(kEntityBody, "network_undo.dbc");
    ASSERT_FALSE(db().CanWriteNetworkProtocol());
    const std::vector<std::string> before = Rows();
    ASSERT_LT(document->DeleteDataAd(**db().GetNetworkList().begin()).Type(), 120);
    ASSERT_TRUE(db().GetNetworkList().empty());
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    // The Undo must also not put up a message box.
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(db().GetNetworkList().size(), 1u);
    ExpectRows(before);
}

// A deleted control unit takes its own attribute values along (no other unit's, no node's); Undo
// brings them back.
TEST_F(DeleteObjectsTest, AControlUnitGoesWithItsAttributeValuesAndUndoBringsThemBack)
{
    // The Weight value 8 belongs to the node N2, not to the control unit of the same name, and so
    // must survive the unit's deletion.
    OpenDocument(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BU_ "Weight" INT 0 100;
BA_DEF_ BU_ "Rank" INT 0 9;
BA_DEF_DEF_ "Weight" 1;
BA_DEF_DEF_ "Rank" 0;
BA_ "Weight" BU_ N2 8;
)",
        "unit_values.dbc");
    VAttrDefAd* rank = db().FindAttrDef("Rank");
    ASSERT_NE(rank, nullptr);
    // DBC files keep no definitions of control units: the row is set as a fixture would.
    rank->GetRow().objectType.Set(4, DBSTATUS_S_OK);
    // Gives each unit a value from the digit in its name, 1 for N1 and 2 for N2, so the removed
    // row can be told apart by its "2/0".
    for (const char* name : { "N1", "N2" }) {
        VAttrValAd* created = nullptr;
        ASSERT_LT(document->CreateDataAd(*db().FindControlUnit(name)->GetDbID(), *rank->GetDbID(), name[1] - '0', "",
                      created, nullptr)
                      .Type(),
            120);
    }
    app.Settings().noConfirmForObjectsDeletion = false;
    // Taken after both values were created, so the single Undo has to return to this state and not
    // to the one before them.
    const std::vector<std::string> live = LiveRows();
    ASSERT_LT(document->DeleteDataAd(*db().FindControlUnit("N2")).Type(), 120);
    // Only N2's Rank value may appear here. N1's Rank and the node's Weight are absent from the
    // list, which is what proves that they stayed.
    EXPECT_EQ(testing::RowDifferences(live, LiveRows()),
        (std::vector<std::string> { "- attribute value: [4:N2] [11:Rank] 2/0 /0 [no key] [no key]",
            "- ecu node: [4:N2] [6:N2]", "- ecu: [4:N2] N2/0 /0" }));
    EXPECT_EQ(TheCommandManager().Undo().Type(), 0);
    EXPECT_EQ(testing::RowDifferences(live, LiveRows()), std::vector<std::string> {});
}

} // namespace
} // namespace editor
