// What the node sheet tests share: a DBC file with nodes, control units, environment variables and a
// message of three signals, opened through the test provider with vehicles, node groups and the
// reception table with its transmitter column; the undo list and the sheet's list of commands.
#pragma once

#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/database.h"
#include "editor/tests/test_provider.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor::testing {

// Holds the DBC text and the fixture that the node sheet tests run on. In the text N1 sends M1
// with A, B and C to N2, N2 sends M2 with D to N1, and N3 neither sends nor receives, so tests can
// build up its relations from nothing. OpenWithTables or OpenPlain must run before the lookups,
// which read the database of the open document and fail the test when they find no match. Tests
// count on these contents, such as N1 being the one unit of EnvInt, so a change here shifts their
// expected numbers.
inline constexpr char kNodesBody[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Levels 1 "high" 0 "low" ;
VAL_TABLE_ Modes 0 "off" 1 "on" 2 "auto" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 8|8@1+ (1,0) [0|255] "" N2
 SG_ C : 16|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ D : 0|8@1+ (1,0) [0|255] "" N1
EV_ EnvInt: 0 [10|100] "C" 20 1 DUMMY_NODE_KORVID0 N1;
EV_ EnvFloat: 1 [0|2.5] "V" 1.5 2 DUMMY_NODE_KORVID0 N1;
BA_DEF_ BU_ "Rank" INT 0 10;
BA_DEF_ BU_ "NmStationAddress" INT 0 255;
BA_DEF_REL_ BU_EV_REL_ "EvRel" INT 0 9;
BA_DEF_REL_ BU_SG_REL_ "Timeout" INT 0 65535;
BA_DEF_DEF_ "Rank" 1;
BA_DEF_DEF_ "NmStationAddress" 0;
BA_DEF_DEF_REL_ "EvRel" 0;
BA_DEF_DEF_REL_ "Timeout" 0;
BA_ "Rank" BU_ N1 3;
BA_ "NmStationAddress" BU_ N1 5;
)";

class NodeSheetFixture : public ViewFixture
{
protected:
    /// The file through the test provider (no saving provider): vehicles "Car" with N1's control
    /// unit, empty node group tables, and the file's receptions as base rows of the transmitter table.
    void OpenWithTables(const std::string& name = "nodes.dbc", bool withTxNodeColumn = true)
    {
        path = WriteDbc(std::string(kHeader) + kNodesBody, name);
        // The table rows below refer to nodes, messages and signals by database ID, so the IDs are
        // read from the written file before the content is put together. If the network is
        // numbered 4 here, the opening further down gives it 5, hence the step on the next line.
        std::map<std::string, DB_ID> ids = IdsOf(path);
        ++ids["net"]; // the provider numbers networks from one counter of the process
        TestTableContent content;
        content.writable = true;
        // Assigned although empty, so that the group tables exist and tests can create groups and
        // members in them.
        content.groups = std::vector<VGroup> {};
        content.groupObjects = std::vector<VGroupObject> {};
        AddCar(content, ids.at("net"), ids.at("ecu:N1"));
        if (withTxNodeColumn) {
            // One base row for each reception in the file: N2 receives A, B and C of M1, and N1
            // receives D of M2. The constant in the transmitter key marks a row that names no
            // sender.
            std::vector<VNodeRxSignal> bases;
            for (const char* signal : { "A", "B", "C" })
                bases.push_back(
                    Reception(ids, "N2", "M1", signal, VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes));
            bases.push_back(
                Reception(ids, "N1", "M2", "D", VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes));
            content.nodeRxSignalsWithTxNode = bases;
        }
        auto database = std::make_unique<VSgbDatabase>();
        // The leading :: is needed because plain testing names editor::testing in here. A failed
        // ASSERT leaves this method but not the calling test, and document then keeps its former
        // value.
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    /// The file through its own saving provider.
    void OpenPlain(const std::string& name = "nodes_plain.dbc") { OpenBody(kNodesBody, name); }

    // Builds a table row from IDs and needs no open document, unlike the overload with three
    // strings, which looks up an adapter. The at calls throw for a name that has no ID in the map.
    static VNodeRxSignal Reception(const std::map<std::string, DB_ID>& ids, const char* node,
        const char* message, const char* signal, DB_ID txNode)
    {
        VNodeRxSignal row;
        row.node = Key(ids.at(node));
        row.message = Key(ids.at(message));
        row.signal = Key(ids.at(signal));
        row.txNode = Key(txNode);
        return row;
    }
    VNodeAd& Node(const std::string& name)
    {
        VNodeAd* node = db().FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
    VControlUnitAd& Unit(const std::string& name)
    {
        VControlUnitAd* unit = db().FindControlUnit(name);
        EXPECT_NE(unit, nullptr) << name;
        return *unit;
    }
    VEnvVarAd& Var(const std::string& name)
    {
        VEnvVarAd* variable = db().FindEnvVar(name);
        EXPECT_NE(variable, nullptr) << name;
        return *variable;
    }
    VMessageAd& Message(const std::string& name)
    {
        VMessageAd* message = db().FindMessage(name);
        EXPECT_NE(message, nullptr) << name;
        return *message;
    }
    VSignalAd& Signal(const std::string& name)
    {
        VSignalAd* signal = db().FindSignal(name);
        EXPECT_NE(signal, nullptr) << name;
        return *signal;
    }
    // Resolves both names first and then looks up the mapping by the two IDs, message before
    // signal, so a wrong name is reported by the lookup that missed it.
    VMessageSignalAd& Mapping(const std::string& message, const std::string& signal)
    {
        VMessageSignalAd* mapping = db().FindItem(*Message(message).GetDbID(), *Signal(signal).GetDbID());
        EXPECT_NE(mapping, nullptr) << message << "::" << signal;
        return *mapping;
    }
    // Compares both names, since a message can have several senders and a node several messages. A
    // pair without a row records a failure and gets the first relation, because a reference has to
    // be returned.
    VNodeTxMsgAd& TxMsg(const std::string& node, const std::string& message)
    {
        for (VNodeTxMsgAd* r : db().GetNodeTxMsgList())
            if (r->GetNodeAd().GetName() == node && r->GetMessageAd().GetName() == message)
                return *r;
        ADD_FAILURE() << node << " sends no " << message;
        return *db().GetNodeTxMsgList().front();
    }
    // Searches the receptions without looking at a transmitter; the rows per transmitter are in
    // the other list, which TransmitterRows counts. Some tests call it just for its failure, to
    // prove that a reception exists.
    VNodeRxSignalAd& Reception(const std::string& node, const std::string& message, const std::string& signal)
    {
        for (VNodeRxSignalAd* r : db().GetNodeRxSignalList())
            if (r->GetNodeAd().GetName() == node
                && r->GetMessageSignalAd().GetMessageAd().GetName() == message
                && r->GetMessageSignalAd().GetSignalAd().GetName() == signal)
                return *r;
        ADD_FAILURE() << node << " receives no " << message << "::" << signal;
        return *db().GetNodeRxSignalList().front();
    }
    /// The per-transmitter rows of the reception's node, message and signal.
    std::size_t TransmitterRows(
        const std::string& node, const std::string& message, const std::string& signal)
    {
        // HasTxNode keeps base rows out of the count: for N2 and signal A of M1 it is 2 once N1
        // and N3 are set as transmitters.
        std::size_t count = 0;
        for (VNodeRxSignalAd* r : db().GetNodeRxSignalSubObjList())
            if (r->GetNodeAd().GetName() == node
                && r->GetMessageSignalAd().GetMessageAd().GetName() == message
                && r->GetMessageSignalAd().GetSignalAd().GetName() == signal && r->HasTxNode())
                ++count;
        return count;
    }
    // The new group has no nodes yet, so a test has to fill it before it can check how a list is
    // emptied.
    VNodeGroupAd& NewGroup()
    {
        VNodeGroupAd* group = nullptr;
        EXPECT_EQ(document->CreateDataAd(group, nullptr).Type(), 0);
        EXPECT_NE(group, nullptr);
        return *group;
    }
};

} // namespace editor::testing
