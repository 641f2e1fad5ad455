// The undoable commands on the open database itself: what their Do and Undo write reaches the
// provider, and a restored object is found under its old key.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/tests/database_document.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

using testing::DatabaseFixture;

// N3 sends and receives nothing, so it can be deleted without touching a message. A fills bits 0
// to 7 of M1, which decides where the next signal can start.
constexpr char kCommandBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
)";

class CommandWritesTest : public DatabaseFixture
{
protected:
    std::string File(const std::string& name)
    {
        return testing::WriteDbc(std::string(testing::kHeader) + kCommandBody, name);
    }
    // Returns the type of the opening's result; the tests go on only when it is 0.
    int Open(VSgbDatabase& database, const std::string& path)
    {
        return database.Open(DescribeDataSource(path), false).Type();
    }
};

TEST_F(CommandWritesTest, ADeletedNodeComesBackUnderItsOldKeyAndIsSaved)
{
    const std::string path = File("undo_delete.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    testing::DatabaseDocument document(database);
    VNodeAd* node = database.FindNode("N3");
    ASSERT_NE(node, nullptr);
    // The key is copied by value because the deletion takes the node out of the database. After
    // the command the test works with this copy and with a fresh lookup, not with the old pointer.
    const VSgbKey key = *node->GetDbID();
    {
        // The block ends the command's life before the node is looked up again, so the restored
        // node has to stand in the database without the command that brought it back.
        VSgbDeleteNodeCommand command(document, *node);
        EXPECT_EQ(command.Do(false).Type(), 0);
        EXPECT_EQ(database.FindNode("N3"), nullptr);
        EXPECT_EQ(database.FindNodeByKey(key), nullptr);
        EXPECT_EQ(command.Undo().Type(), 0);
    }
    VNodeAd* restored = database.FindNode("N3");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(*restored->GetDbID(), key);
    EXPECT_EQ(database.FindNodeByKey(key), restored);
    ASSERT_TRUE(database.Save());
    database.Disconnect();
    VSgbDatabase reopened;
    ASSERT_EQ(Open(reopened, path), 0);
    EXPECT_NE(reopened.FindNode("N3"), nullptr);
}

TEST_F(CommandWritesTest, TheCommandsOfAPacketSignalKeepItsVirtualSignalsInStep)
{
    const std::string path = File("packet_commands.dbc");
    VSgbDatabase database;
    ASSERT_EQ(Open(database, path), 0);
    testing::DatabaseDocument document(database);
    // A packet signal and a signal to place in it.
    VSignalAd* packet = nullptr;
    VSignalAd* sub = nullptr;
    ASSERT_EQ(database.CreateDataAdImp(packet).Type(), 0);
    ASSERT_EQ(database.CreateDataAdImp(sub).Type(), 0);
    // Columns are changed on a copy, which is then assigned to the live object. Value type 8 makes
    // the signal a packet signal, and codes below 120 are accepted because errors begin there.
    VSignalAd changed(*packet);
    ASSERT_LT(changed.SetValuetype(8).Code(), 120);
    ASSERT_LT(changed.SetBitsize(16).Code(), 120);
    ASSERT_EQ(database.AssignDataAdImp(*packet, changed, true).Code(), 0);
    VMessageAd* message = database.FindMessage("M1");

    VSgbCreateMessageSignalCommand mapping(document, *message, *packet);
    ASSERT_EQ(mapping.Do(false).Type(), 0);
    ASSERT_NE(mapping.GetNewObject(), nullptr);
    // Behind A, on a 16-bit border for a signal of 16 bits.
    EXPECT_EQ(mapping.GetNewObject()->GetStartBit(), 16);
    EXPECT_TRUE(database.GetVirtMessageSignalList().empty());

    VSgbCreateSignalSubsignalCommand placing(document, *packet, *sub);
    // Placing the subsignal must also create its virtual signal in the message that already
    // carries the packet. Before this step the virtual list was empty, since the packet had no
    // subsignals.
    ASSERT_EQ(placing.Do(false).Type(), 0);
    EXPECT_EQ(database.GetSignalSubsignalList().size(), 1u);
    ASSERT_EQ(database.GetVirtMessageSignalList().size(), 1u);
    EXPECT_EQ(&database.GetVirtMessageSignalList().front()->GetMessageAd(), message);
    // The receivers of the packet's mapping receive the subsignal too.
    VNodeRxSignalAd* reception = nullptr;
    // This reception is made by a direct call and not by a command, so no Undo takes it back. The
    // test deletes it itself further down, before the mapping it refers to is undone.
    ASSERT_EQ(database.CreateDataAdImp(*database.FindNode("N2"), *mapping.GetNewObject(), reception).Type(), 0);
    database.AddVirtualNodeRxSignals(*database.FindNode("N2"), *mapping.GetNewObject());
    EXPECT_EQ(database.GetVirtNodeRxSignalList().size(), 1u);

    // The steps are undone in reverse order. Undoing the placement removes the subsignal row, the
    // virtual signal, its virtual reception and the proxy, while the mapping and the real
    // reception stay until their own turn.
    EXPECT_EQ(placing.Undo().Type(), 0);
    EXPECT_TRUE(database.GetSignalSubsignalList().empty());
    EXPECT_TRUE(database.GetVirtMessageSignalList().empty());
    EXPECT_TRUE(database.GetVirtNodeRxSignalList().empty());
    EXPECT_TRUE(database.GetMessageSignalProxies().empty());

    EXPECT_EQ(database.DeleteDataAdImp(*reception).Code(), 0);
    EXPECT_EQ(mapping.Undo().Type(), 0);
    // A is the one mapping left in M1, as it was in the file.
    EXPECT_EQ(message->GetMessageSignals().size(), 1u);
    EXPECT_TRUE(packet->GetMessageSignals().empty());
}

} // namespace
} // namespace editor
