// Creating, changing and writing databases through the write manager.
#include "zorov/db/write_manager.h"

#include "zorov/db/lock.h"
#include "zorov/db/notify.h"

#include "test_access.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test starts with one empty database, known to manager by its path but not yet on disk. A
// test that needs the file must call WriteDatabase first.
class WriteManagerTest : public ::testing::Test
{
protected:
    // The folder has to be known before the path is built from it. The fatal assertion keeps a
    // test body from running with a null name when the database can't be created.
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        path = (folder / "net.dbc").string();
        ASSERT_EQ(manager.CreateDatabase("Net", &name, path.c_str()), kSigbaseOk);
    }

    // Position 1000 lies past the end of these short lists, so the node is appended and calls keep
    // their order. The record belongs to the database; callers hold the pointer but don't free it.
    symblk* node(const char* text)
    {
        symblk* record = manager.CreateNode(name, 1000);
        SigbaseWriteManager::SetName(*record, text);
        return record;
    }

    fs::path folder;
    std::string path;
    // The constructor argument comes back as threadId in the notices CommitDatabase posts; the
    // tests that read it build their own managers with distinct values.
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    // Filled by CreateDatabase in SetUp. Several checks compare this pointer itself rather than
    // its text, so it must not be replaced by a string with equal letters.
    const char* name = nullptr;
};

TEST_F(WriteManagerTest, CreateDatabaseResults)
{
    // Both sides are char pointers, so this compares addresses: the lookup has to return the same
    // stored name that CreateDatabase handed out.
    EXPECT_EQ(name, manager.GetUniqueDatabaseName("Net"));
    EXPECT_STREQ(manager.GetDatabasePath(name), path.c_str());
    EXPECT_EQ(manager.GetPriority(name), 0u);

    std::string existing = dbtest::writeText(folder / "exists.dbc", "VERSION \"\"\n");
    struct Case
    {
        const char* label;
        std::string dbName;
        std::string path;
        bool withPath;
        SigbaseError result;
    };
    // The rows run in order against one manager, so each success stays open for the rows after it.
    // The refused names share fresh.dbc, which no row creates, so only the name can be the reason
    // for the result. The extension picks the kind whatever its case: node.NCF and UPPER.DBC are
    // both accepted.
    const Case cases[] = {
        { "existing file", "Other", existing, true, kSigbaseTargetExists },
        { "name in use", "Net", (folder / "fresh.dbc").string(), true, kSigbaseNameUsed },
        { "name starts with digit", "1Net", (folder / "fresh.dbc").string(), true, kSigbaseInvalidName },
        { "name of 33 characters", std::string(33, 'n'), (folder / "fresh.dbc").string(), true, kSigbaseInvalidName },
        { "no path", "NoPath", "", false, kSigbaseFailed },
        { "LIN kind, empty and usable", "Lin", (folder / "net.ldf").string(), true, kSigbaseOk },
        { "NCF kind, empty and usable", "Ncf", (folder / "node.NCF").string(), true, kSigbaseOk },
        { "FlexRay kind", "Flex", (folder / "cluster.xml").string(), true, kSigbaseFailed },
        { "upper-case extension", "Upper", (folder / "UPPER.DBC").string(), true, kSigbaseOk },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        const char* out = nullptr;
        // A row without a path passes a null pointer, which is a different input from an empty
        // string.
        EXPECT_EQ(manager.CreateDatabase(row.dbName.c_str(), &out, row.withPath ? row.path.c_str() : nullptr),
            row.result);
        if (row.result == kSigbaseOk) {
            // After a refusal the name must not be registered. "Net" is left out of that check
            // because SetUp's own database keeps the name in use.
            EXPECT_EQ(out, manager.GetUniqueDatabaseName(row.dbName.c_str()));
        } else if (row.dbName != "Net") {
            EXPECT_EQ(manager.GetUniqueDatabaseName(row.dbName.c_str()), nullptr);
        }
    }
    // Net from SetUp plus the three accepted rows Lin, Ncf and Upper make four; a refused row that
    // left an entry behind would raise the count.
    EXPECT_EQ(manager.DatabaseCount(), 4u);
    EXPECT_EQ(
        manager.GetDBInterfaceType(manager.GetUniqueDatabaseName("Lin")), SigbaseManager::kInterfaceLin);
    EXPECT_EQ(
        manager.GetDBInterfaceType(manager.GetUniqueDatabaseName("Ncf")), SigbaseManager::kInterfaceNcf);
    // Creating a database only registers it in memory. The file first appears with a write.
    EXPECT_FALSE(fs::exists(folder / "UPPER.DBC"));
    EXPECT_FALSE(fs::exists(folder / "net.ldf"));
    EXPECT_FALSE(fs::exists(folder / "node.NCF"));
}

TEST_F(WriteManagerTest, RecordsArePlacedByPosition)
{
    // B goes to the end of an empty list, A is then put in front of it at position 0, and C is
    // appended, which gives A, B, C although B was made first.
    node("B");
    symblk* first = manager.CreateNode(name, 0);
    SigbaseWriteManager::SetName(*first, "A");
    node("C");
    std::vector<std::string> order;
    // The iterator turns false past the last record, so it serves as its own end condition.
    for (auto it = manager.GetNodeIterator(name); it; ++it)
        order.push_back((*it)->name);
    EXPECT_EQ(order, (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ(manager.GetNode("B", name), first->next);
    // A database name that isn't open gives null instead of a record.
    EXPECT_EQ(manager.CreateNode("NotOpen", 0), nullptr);
}

TEST_F(WriteManagerTest, SignalsCountAndOrder)
{
    msgblk* message = manager.CreateMessage(name, 0);
    // A new message already counts one signal before any is created, so the three creations below
    // lead to 4, not 3.
    ASSERT_EQ(message->signal_count, 1);
    sigblk* a = manager.CreateSignal(*message, 0);
    sigblk* b = manager.CreateSignal(*message, 1000);
    // Position 0 is used a second time and pushes a back by one, so the list reads first, a, b.
    sigblk* first = manager.CreateSignal(*message, 0);
    EXPECT_EQ(message->signals, first);
    EXPECT_EQ(first->next, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->message, message);
    EXPECT_EQ(message->signal_count, 4);
    // The neighbours are linked to each other when a record between them goes. The pointer a is
    // not used after this call.
    manager.DeleteSignal(*a, *message);
    EXPECT_EQ(first->next, b);
}

TEST_F(WriteManagerTest, ReceiversAndTransmitters)
{
    symblk* gateway = node("Gateway");
    symblk* engine = node("Engine");
    msgblk* message = manager.CreateMessage(name, 0);
    sigblk* signal = manager.CreateSignal(*message, 0);

    SigbaseWriteManager::AddReceiver(*signal, *gateway);
    SigbaseWriteManager::AddReceiver(*signal, *engine);
    // Adding a node twice gives two entries; duplicates are not merged, hence the count of 3.
    SigbaseWriteManager::AddReceiver(*signal, *gateway);
    EXPECT_EQ(signal->rx_count, 3);
    // One call removes every entry of the node, so the count falls from 3 to 1 and only engine is
    // left.
    SigbaseWriteManager::RemoveReceiver(*signal, *gateway);
    EXPECT_EQ(signal->rx_count, 1);
    ASSERT_NE(signal->receivers, nullptr);
    EXPECT_EQ(signal->receivers->symbol, engine);
    EXPECT_EQ(signal->receivers->next, nullptr);

    SigbaseWriteManager::AddTransmitter(*message, *engine);
    SigbaseWriteManager::AddTransmitter(*message, *gateway);
    // The station is the transmitter added first. When it is removed the next one moves up, and
    // when the last one goes both the station and the list become null.
    EXPECT_EQ(message->station, engine);
    SigbaseWriteManager::RemoveTransmitter(*message, *engine);
    EXPECT_EQ(message->station, gateway);
    SigbaseWriteManager::RemoveTransmitter(*message, *gateway);
    EXPECT_EQ(message->station, nullptr);
    EXPECT_EQ(message->transmitters, nullptr);
}

TEST_F(WriteManagerTest, ValueDescriptions)
{
    msgblk* message = manager.CreateMessage(name, 0);
    sigblk* signal = manager.CreateSignal(*message, 0);
    SigbaseWriteManager::SetValueDescription(*signal, "Off", 1);
    // The text "Off" is already there, so its entry takes the new value 0 and no second entry is
    // made.
    SigbaseWriteManager::SetValueDescription(*signal, "Off", 0);
    ASSERT_NE(signal->value_list, nullptr);
    EXPECT_EQ(signal->value_list->value, 0);
    EXPECT_EQ(signal->value_list->next, nullptr);
    // This time the value 0 matches, so the same entry gets a new text. An entry is found by its
    // text or by its value.
    SigbaseWriteManager::SetValueDescription(*signal, "Idle", 0);
    EXPECT_STREQ(signal->value_list->text, "Idle");
    EXPECT_EQ(signal->value_list->next, nullptr);
    // Neither "On" nor 1 is in the list any more, because "Off" moved from 1 to 0 above. A new
    // entry is made and stands at the front.
    SigbaseWriteManager::SetValueDescription(*signal, "On", 1);
    EXPECT_STREQ(signal->value_list->text, "On");
    EXPECT_EQ(signal->value_list->value, 1);

    // The scripted UI has to exist before the call that fails its check, so that the message lands
    // in texts() where the test can read it. The message quotes the broken condition.
    platform::ui::ScriptedUi ui;
    SigbaseWriteManager::SetValueDescription(*signal, nullptr, 2);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("description != NULL"), std::string::npos);
}

TEST_F(WriteManagerTest, AttributeValuesAndLongNames)
{
    symblk* engine = node("Engine");
    sig_db_attr_value_t value {};
    value.number = 5;
    // A value for an attribute without a definition is dropped, and the node keeps an empty value
    // list.
    manager.SetAttrValue(*engine, "NoSuchAttribute", value);
    EXPECT_EQ(engine->attrs, nullptr);

    manager.CreateAttrDefinition(name, "NodeLayer", kObjNode, kDtypInt, 0, nullptr, 0, 10, nullptr, 1000);
    manager.SetAttrValue(*engine, "NodeLayer", value);
    ASSERT_NE(engine->attrs, nullptr);
    EXPECT_EQ(engine->attrs->value.number, 5);
    value.number = 7;
    // A second set overwrites the number in the existing record, 5 becoming 7. The null next
    // pointer shows that no second record was added.
    manager.SetAttrValue(*engine, "NodeLayer", value);
    EXPECT_EQ(engine->attrs->value.number, 7);
    EXPECT_EQ(engine->attrs->next, nullptr);

    // Creating a definition under this name also registers it as the database's node long-name
    // attribute, and from then on its values drive the node's name.
    attr_def* longName = manager.CreateAttrDefinition(name, "SystemNodeLongSymbol", kObjNode, kDtypString, 0, "",
        0, 0, nullptr, 1000);
    ASSERT_NE(longName, nullptr);
    EXPECT_EQ(dbtest::db(manager, name).PredefinedAttributes().NodeLongNameAttr(), longName);
    std::string longText(40, 'L');
    sig_db_attr_value_t text {};
    text.text = longText.data();
    manager.SetAttrValue(*engine, "SystemNodeLongSymbol", text);
    // The string on the right makes this a comparison of text. The next line compares two pointers
    // and shows that the value keeps its own copy, so the caller's buffer may change or go.
    EXPECT_EQ(engine->name, longText);
    EXPECT_NE(engine->attrs->value.text, longText.data());
    // Resetting the long name takes the node's name with it and leaves null, not the earlier
    // "Engine". The first value left is the integer NodeLayer, which shows that only the one
    // record was removed.
    manager.ResetAttrValue(*engine, "SystemNodeLongSymbol");
    EXPECT_EQ(engine->name, nullptr);
    EXPECT_EQ(engine->attrs->def->dtyp, kDtypInt);

    // An attribute of the database itself has no object to hang on. Its value is set by database
    // name and kept in the database's own value list.
    manager.CreateAttrDefinition(name, "BusType", kObjDatabase, kDtypString, 0, "", 0, 0, nullptr, 1000);
    char can[] = "CAN";
    text.text = can;
    manager.SetAttrValue(name, "BusType", text);
    ASSERT_NE(SigbaseDatabaseTestAccess::values(dbtest::db(manager, name)), nullptr);
    EXPECT_STREQ(SigbaseDatabaseTestAccess::values(dbtest::db(manager, name))->value.text, "CAN");
    // A reset removes the record rather than emptying it, so the list is null again.
    manager.ResetAttrValue(name, "BusType");
    EXPECT_EQ(SigbaseDatabaseTestAccess::values(dbtest::db(manager, name)), nullptr);
}

TEST_F(WriteManagerTest, RenamingADefinitionToALongNameRenamesNodes)
{
    symblk* engine = node("Engine");
    manager.CreateAttrDefinition(name, "LongLabel", kObjNode, kDtypString, 0, "", 0, 0, nullptr, 1000);
    char label[] = "EngineControlUnitWithAVeryLongDescriptiveName";
    sig_db_attr_value_t text {};
    text.text = label;
    manager.SetAttrValue(*engine, "LongLabel", text);
    // Under an ordinary definition name the long text is just a value, and the node keeps its
    // short name.
    EXPECT_STREQ(engine->name, "Engine");
    attr_def* def = manager.GetAttrDefinition("LongLabel", name);
    // The rename turns existing values into names: each node with a value of this definition takes
    // its text. No database name is given, and the rename still reaches the node.
    manager.RenameAttrDefinition(*def, "SystemNodeLongSymbol", nullptr);
    EXPECT_STREQ(engine->name, label);
    // The way back is not symmetric. The database forgets its long-name attribute, but the node
    // keeps the long name and does not return to "Engine".
    manager.RenameAttrDefinition(*def, "Plain", name);
    EXPECT_STREQ(engine->name, label);
    EXPECT_EQ(dbtest::db(manager, name).PredefinedAttributes().NodeLongNameAttr(), nullptr);
}

// A string definition renamed to each long-name name: only the name of its own object kind renames
// the objects that carry a value of it.
TEST_F(WriteManagerTest, OnlyTheLongNameOfItsOwnKindRenamesObjects)
{
    const char* longNames[] = { "SystemSignalLongSymbol", "SystemMessageLongSymbol", "SystemNodeLongSymbol",
        "SystemEnvVarLongSymbol" };
    // Three kinds against four long names give twelve rows, and only the three rows where the
    // target equals own may rename anything. Environment variables as the defining kind have their
    // own test further down.
    const struct
    {
        const char* name;
        sig_db_obj_t kind;
        const char* own;
    } kinds[] = {
        { "signal", kObjSignal, "SystemSignalLongSymbol" },
        { "message", kObjMessage, "SystemMessageLongSymbol" },
        { "node", kObjNode, "SystemNodeLongSymbol" },
    };
    symblk* engine = node("Engine");
    msgblk* message = manager.CreateMessage(name, 0);
    SigbaseWriteManager::SetName(*message, "Data");
    message->station = engine;
    sigblk* speed = manager.CreateSignal(*message, 0);
    SigbaseWriteManager::SetName(*speed, "Speed");
    for (const auto& kind : kinds) {
        for (const char* target : longNames) {
            SCOPED_TRACE(std::string(kind.name) + " definition renamed to " + target);
            // Characters 6 to 8 of the target follow "System", so SystemSignalLongSymbol gives
            // "Sig" and a label such as Label_node_Sig. Each row needs its own label because
            // earlier definitions stay in the database as "OldLabel_...".
            const std::string label = std::string("Label_") + kind.name + "_" + std::string(target).substr(6, 3);
            ASSERT_NE(manager.CreateAttrDefinition(name, label.c_str(), kind.kind, kDtypString, 0, "", 0, 0, nullptr, 1000),
                nullptr);
            char longText[] = "AVeryLongNameGivenByTheAttributeValue";
            sig_db_attr_value_t text {};
            text.text = longText;
            // The value must be set on an object of the definition's kind, so each kind goes to
            // its own record.
            if (kind.kind == kObjSignal)
                manager.SetAttrValue(*speed, label.c_str(), text);
            else if (kind.kind == kObjMessage)
                manager.SetAttrValue(*message, label.c_str(), text);
            else
                manager.SetAttrValue(*engine, label.c_str(), text);
            attr_def* def = manager.GetAttrDefinition(label.c_str(), name);
            ASSERT_NE(def, nullptr);
            manager.RenameAttrDefinition(*def, target, name);
            // All three objects are checked in every row, so a rename that reaches an object of
            // the wrong kind shows up as well as one that fails to happen.
            const bool renames = std::string(target) == kind.own;
            EXPECT_STREQ(speed->name, kind.kind == kObjSignal && renames ? longText : "Speed");
            EXPECT_STREQ(message->name, kind.kind == kObjMessage && renames ? longText : "Data");
            EXPECT_STREQ(engine->name, kind.kind == kObjNode && renames ? longText : "Engine");
            // back to the short names for the next row
            manager.RenameAttrDefinition(*def, ("Old" + label).c_str(), name);
            // Renaming the definition away leaves the long names in place, so they are put back by
            // hand. Otherwise the next row would compare against the names this one left.
            SigbaseWriteManager::SetName(*speed, "Speed");
            SigbaseWriteManager::SetName(*message, "Data");
            SigbaseWriteManager::SetName(*engine, "Engine");
        }
    }
}

TEST_F(WriteManagerTest, FilterEntries)
{
    symblk* engine = node("Engine");
    manager.AddFilterNode(*engine, name);
    // The "None" entry is one shared object that stands in the filter next to real nodes and is
    // counted like them.
    manager.AddFilterNode(SigbaseNoneFilterNode(), name);
    manager.AddFilterNode(*engine, name);
    int count = 0;
    for (auto it = manager.GetFilterNodeIterator(name); it; ++it)
        ++count;
    EXPECT_EQ(count, 3);
    // Both Engine entries go with one call, so of the three entries only "None" is left.
    manager.RemoveFilterNode(*engine, name);
    auto it = manager.GetFilterNodeIterator(name);
    ASSERT_TRUE(it);
    EXPECT_STREQ(it.GetNode()->name, "None");
    // Stepping past the last entry gives a false iterator, which shows there is just the one.
    EXPECT_FALSE(++it);
    manager.RemoveFilterNode(SigbaseNoneFilterNode(), name);
    EXPECT_FALSE(manager.GetFilterNodeIterator(name));
}

TEST_F(WriteManagerTest, DeleteFindsTheHoldingDatabase)
{
    const char* other = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Other", &other, (folder / "other.dbc").string().c_str()), kSigbaseOk);
    msgblk* message = manager.CreateMessage(other, 0);
    manager.CreateMessage(name, 0);
    // Without a database name the message is looked for in the open databases, and only its holder
    // loses it. The message in name must survive.
    manager.DeleteMessage(*message, nullptr);
    EXPECT_FALSE(manager.GetMessageIterator(other));
    EXPECT_TRUE(manager.GetMessageIterator(name));

    symblk* engine = node("Engine");
    // Unlike DeleteMessage, DeleteNode does not search for the holder: a null name leaves the node
    // where it is, and it goes only when its database is named.
    manager.DeleteNode(*engine, nullptr);
    EXPECT_EQ(manager.GetNode("Engine", name), engine);
    manager.DeleteNode(*engine, name);
    EXPECT_EQ(manager.GetNode("Engine", name), nullptr);
}

// A bit timing is deleted from the named database, or without a name from the one that holds it;
// a record that no database holds is left alone.
TEST_F(WriteManagerTest, DeleteBitTimingFindsTheHoldingDatabase)
{
    const char* other = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Other", &other, (folder / "other.dbc").string().c_str()), kSigbaseOk);
    btlblk* fast = manager.CreateBitTiming(name, 0);
    btlblk* slow = manager.CreateBitTiming(other, 0);
    btlblk* slowest = manager.CreateBitTiming(other, 1000);
    ASSERT_NE(fast, nullptr);
    ASSERT_NE(slow, nullptr);
    ASSERT_NE(slowest, nullptr);
    // The rates differ because GetBitTiming looks a record up by its rate below, where each rate
    // tells which record is left.
    fast->baudrate = 500;
    slow->baudrate = 250;
    slowest->baudrate = 125;

    // The stray record has the same rate as fast. If records were matched by rate, deleting it
    // would take fast away; the unchanged count shows that the record itself is what counts.
    btlblk stray {};
    stray.baudrate = 500;
    manager.DeleteBitTiming(stray, nullptr);
    // A name that isn't open stops the call. It does not fall back to the search that a null name
    // starts, although fast is held by an open database.
    manager.DeleteBitTiming(*fast, "Missing");
    EXPECT_EQ(manager.BitTimingCount(name), 1u);
    EXPECT_EQ(manager.BitTimingCount(other), 2u);

    // The last one of the second database, found without a name.
    manager.DeleteBitTiming(*slowest, nullptr);
    EXPECT_EQ(manager.BitTimingCount(other), 1u);
    // Only the 125 record is gone. The other one in the same database and the one in the first
    // database are still the same records as before.
    EXPECT_EQ(manager.GetBitTiming(125, other), nullptr);
    EXPECT_EQ(manager.GetBitTiming(250, other), slow);
    EXPECT_EQ(manager.GetBitTiming(500, name), fast);

    manager.DeleteBitTiming(*fast, nullptr);
    EXPECT_EQ(manager.BitTimingCount(name), 0u);
    manager.DeleteBitTiming(*slow, other);
    EXPECT_EQ(manager.BitTimingCount(other), 0u);

    // With no database open the search has nothing to go through and ends without touching the
    // record.
    SigbaseWriteManager empty { static_cast<void*>(nullptr) };
    empty.DeleteBitTiming(stray, nullptr);
    EXPECT_EQ(stray.baudrate, 500);
}

TEST_F(WriteManagerTest, WriteMissingDatabaseAndDmpTarget)
{
    // The letters are those given to CreateDatabase, but the pointer is not the one it handed out,
    // and the write is refused.
    std::string copy = "Net";
    EXPECT_EQ(manager.WriteDatabase(copy.c_str(), nullptr), kSigbaseNotWritten);
    // A target starting with DMP:: is answered with a missing-file result, and no file of that
    // name is made.
    EXPECT_EQ(manager.WriteDatabase(name, "DMP::1"), kSigbaseFileMissing);
    EXPECT_FALSE(fs::exists("DMP::1"));
}

TEST_F(WriteManagerTest, WriteAllReportsTheFirstFailureAndWritesTheRest)
{
    const char* second = nullptr;
    const char* third = nullptr;
    std::string secondPath = (folder / "second.dbc").string();
    std::string thirdPath = (folder / "third.dbc").string();
    ASSERT_EQ(manager.CreateDatabase("Second", &second, secondPath.c_str()), kSigbaseOk);
    ASSERT_EQ(manager.CreateDatabase("Third", &third, thirdPath.c_str()), kSigbaseOk);
    node("Engine");
    // The second target must already exist and be read-only, so that the failure falls between two
    // databases that can be written.
    dbtest::writeText(secondPath, "old");
    fs::permissions(secondPath, fs::perms::owner_read);
    // A null name writes every open database. Third comes after the failing one and is still
    // written, and its success does not hide the earlier error in the result.
    EXPECT_EQ(manager.WriteDatabase(nullptr, nullptr), kSigbaseWriteProtected);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(fs::exists(thirdPath));
    EXPECT_EQ(qor::testing::readFile(secondPath), "old");
}

TEST_F(WriteManagerTest, ForeignLockRefusesTheWrite)
{
    SigbaseManager reader(static_cast<void*>(nullptr));
    node("Engine");
    // The file has to exist before the reader can open it and take the lock.
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    const char* readName = nullptr;
    ASSERT_EQ(reader.OpenDatabase(path.c_str(), &readName, 0), kSigbaseOk);
    ASSERT_TRUE(reader.LockDatabase(readName, "Editing in the reader"));

    platform::ui::ScriptedUi ui;
    EXPECT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseLocked);
    ASSERT_EQ(ui.boxes().size(), 1u);
    // The refusal box shows the text the lock holder gave, so the user can see who is in the way.
    EXPECT_EQ(ui.boxes()[0].text, "Database access refused!\nEditing in the reader");
    EXPECT_EQ(ui.boxes()[0].caption, "ZOROV.DLL");
    // The lock belongs to one manager at a time. A second request is turned down without changing
    // it, and succeeds once the holder has let go.
    EXPECT_FALSE(manager.LockDatabase(name, "mine"));
    reader.UnlockDatabase(readName);
    EXPECT_TRUE(manager.LockDatabase(name, "mine"));
    // A manager's own lock does not stand in the way of its own write; only one held by another
    // manager does.
    EXPECT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
}

TEST_F(WriteManagerTest, WrittenDatabaseReadsBack)
{
    symblk* engine = node("Engine");
    node("Gateway");
    msgblk* message = manager.CreateMessage(name, 0);
    SigbaseWriteManager::SetName(*message, "EngineData");
    message->id = 100;
    message->dlc = 8;
    message->station = engine;
    sigblk* speed = manager.CreateSignal(*message, 0);
    SigbaseWriteManager::SetName(*speed, "Speed");
    speed->length = 16;
    SigbaseWriteManager::SetComment(*message, "Engine values");

    std::vector<SigbaseNotification> posted;
    // The callback holds a reference to the local list, so it is removed right after the write and
    // before any assertion that could leave the test early.
    int id = SigbaseAddNotificationCallback([&](const SigbaseNotification& n) { posted.push_back(n); });
    EXPECT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    SigbaseRemoveNotificationCallback(id);
    ASSERT_FALSE(posted.empty());
    // The first notice of a write goes to everyone and carries no thread and no database name.
    EXPECT_EQ(posted[0].target, SigbaseNotification::Target::Broadcast);
    EXPECT_EQ(posted[0].firstParam, 0u);
    EXPECT_EQ(posted[0].secondParam, nullptr);

    // A separate manager opens the file, so the values checked below come from the written text
    // and not from the records built above.
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* readName = nullptr;
    ASSERT_EQ(reader.OpenDatabase(path.c_str(), &readName, 0), kSigbaseOk);
    const msgblk* read = reader.GetMessage("EngineData", readName);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, 100u);
    EXPECT_EQ(read->dlc, 8);
    ASSERT_NE(read->station, nullptr);
    // The file names the transmitter, and reading has to link the message to a node record again;
    // the station is set only if that worked.
    EXPECT_STREQ(read->station->name, "Engine");
    EXPECT_STREQ(read->comment, "Engine values");
    ASSERT_NE(reader.GetSignal(*read, "Speed"), nullptr);
    EXPECT_EQ(reader.GetSignal(*read, "Speed")->length, 16);
    EXPECT_NE(reader.GetNode("Gateway", readName), nullptr);
}

TEST_F(WriteManagerTest, FailedSavesLeaveTheOldFile)
{
    node("Engine");
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    // This is the content each failed save must leave behind. Adding Gateway afterwards makes the
    // new content differ, so a partial replacement can't go unnoticed.
    const std::string before = qor::testing::readFile(path);
    node("Gateway");
    bool succeeded = false;
    // Each round lets a later file step fail: the first in round 1, the second in round 2, and so
    // on. Once the number is beyond the steps a save takes, nothing fails and the save goes
    // through. The bound of 50 only keeps the loop finite.
    for (int step = 1; step < 50 && !succeeded; ++step) {
        SCOPED_TRACE(step);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        SigbaseError result = manager.WriteDatabase(name, nullptr);
        // The fault is cleared before the checks, so that reading the file back does not run into
        // it.
        platform::files::fault::reset();
        if (result == kSigbaseOk) {
            succeeded = true;
            break;
        }
        EXPECT_EQ(result, kSigbaseNotWritten);
        EXPECT_EQ(qor::testing::readFile(path), before);
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path().filename());
        // The folder may hold nothing but the database, so a save that failed half way must also
        // have removed its temporary files.
        EXPECT_EQ(files, std::vector<fs::path> { "net.dbc" });
    }
    // Without this a loop that used up all its rounds on failures would still pass.
    EXPECT_TRUE(succeeded);
    EXPECT_NE(qor::testing::readFile(path).find("Gateway"), std::string::npos);
}

TEST_F(WriteManagerTest, CommitCopiesIntoTheSharedFileObjectAndNotifiesHolders)
{
    node("Engine");
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    // The fixture's object is given up first, so that reader and writer both get theirs by opening
    // the file.
    manager.CloseDatabase(name, false);

    SigbaseManager reader(static_cast<void*>(reinterpret_cast<void*>(0x77)));
    const char* readName = nullptr;
    ASSERT_EQ(reader.OpenDatabase(path.c_str(), &readName, 0), kSigbaseOk);
    SigbaseWriteManager writer(static_cast<void*>(reinterpret_cast<void*>(0x42)));
    const char* writeName = nullptr;
    ASSERT_EQ(writer.OpenDatabase(path.c_str(), &writeName, 0), kSigbaseOk);
    // Opening the same unchanged file in two managers gives one shared object, also when one of
    // them may write.
    EXPECT_EQ(&dbtest::db(reader, readName), &dbtest::db(writer, writeName));

    std::vector<SigbaseNotification> posted;
    int id = SigbaseAddNotificationCallback([&](const SigbaseNotification& n) { posted.push_back(n); });
    writer.CommitDatabase(writeName);
    SigbaseRemoveNotificationCallback(id);
    // One broadcast comes first, then one notice for each manager that holds the database. Each of
    // those carries the holder's own thread and its own name for the database.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].target, SigbaseNotification::Target::Broadcast);
    EXPECT_EQ(posted[1].target, SigbaseNotification::Target::Thread);
    EXPECT_EQ(posted[1].threadId, reinterpret_cast<void*>(0x42));
    EXPECT_EQ(posted[1].secondParam, writeName);
    EXPECT_EQ(posted[2].threadId, reinterpret_cast<void*>(0x77));
    // The reader's notice names the committing thread, 0x42, in its first parameter, so a holder
    // can tell whose commit it was.
    EXPECT_EQ(posted[2].firstParam, 0x42u);
    EXPECT_EQ(posted[2].secondParam, readName);
}

TEST_F(WriteManagerTest, CommitCopiesIntoANewerObjectOfTheFile)
{
    node("Engine");
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* readName = nullptr;
    ASSERT_EQ(reader.OpenDatabase(path.c_str(), &readName, 0), kSigbaseOk);
    // One path now has two objects: the one built in manager and the one reader got from the file.
    // The commit below has to carry the changes from the first to the second.
    ASSERT_NE(&dbtest::db(reader, readName), &dbtest::db(manager, name));
    EXPECT_EQ(reader.GetNode("Gateway", readName), nullptr);

    symblk* gateway = node("Gateway");
    msgblk* message = manager.CreateMessage(name, 0);
    SigbaseWriteManager::SetName(*message, "Status");
    SigbaseWriteManager::AddTransmitter(*message, *gateway);
    manager.CommitDatabase(name);
    const msgblk* copied = reader.GetMessage("Status", readName);
    ASSERT_NE(copied, nullptr);
    // The records are copied, not shared. The two managers can later change or free theirs
    // independently.
    EXPECT_NE(copied, message);
    ASSERT_NE(copied->station, nullptr);
    // Links inside the copy must lead to records of the copy. A station still pointing at
    // manager's Gateway would dangle once that database is closed.
    EXPECT_EQ(copied->station, reader.GetNode("Gateway", readName));
    EXPECT_STREQ(reader.GetDatabasePath(readName), path.c_str());
}

TEST_F(WriteManagerTest, SecondWriteManagerCannotOpenTheSameFile)
{
    node("Engine");
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    manager.CloseDatabase(name, false);
    SigbaseWriteManager first(static_cast<void*>(nullptr));
    SigbaseWriteManager second(static_cast<void*>(nullptr));
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* out = nullptr;
    EXPECT_EQ(first.OpenDatabase(path.c_str(), &out, 0), kSigbaseOk);
    // Only one write manager at a time may have the file open. The plain reader below is not held
    // back by that.
    EXPECT_EQ(second.OpenDatabase(path.c_str(), &out, 0), kSigbaseOpenForWrite);
    EXPECT_EQ(reader.OpenDatabase(path.c_str(), &out, 0), kSigbaseOk);
}

// A file a write manager has written is not the one it read, also where the write got the read's
// modification time (a coarse file system clock): another write manager opens it and reads it anew.
TEST_F(WriteManagerTest, AWrittenFileOpensInAnotherWriteManagerAlsoWithTheReadsTime)
{
    node("Engine");
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    manager.CloseDatabase(name, false);
    const std::string copy = (folder / "copy.dbc").string();
    // The first round saves over the file that was read, the second saves to another path. Both
    // must let a second write manager in.
    for (const bool ownPath : { true, false }) {
        SCOPED_TRACE(ownPath ? "saved" : "saved as");
        SigbaseWriteManager first(static_cast<void*>(nullptr));
        const char* firstName = nullptr;
        ASSERT_EQ(first.OpenDatabase(path.c_str(), &firstName, 0), kSigbaseOk);
        // Taken before the write, while the file still has the time the read saw.
        const auto readTime = fs::last_write_time(path);
        ASSERT_NE(first.CreateNode(firstName, 1000), nullptr);
        const std::string written = ownPath ? path : copy;
        ASSERT_EQ(first.WriteDatabase(firstName, ownPath ? nullptr : written.c_str()), kSigbaseOk);
        // Puts the read's time on the written file, so a comparison of modification times alone
        // would find no difference.
        fs::last_write_time(written, readTime);
        EXPECT_FALSE(Access::isPathEqual(dbtest::db(first, firstName), written.c_str()));

        SigbaseWriteManager second(static_cast<void*>(nullptr));
        const char* secondName = nullptr;
        ASSERT_EQ(second.OpenDatabase(written.c_str(), &secondName, 0), kSigbaseOk);
        // The second manager gets an object of its own rather than a share in the first one's, and
        // Engine in it shows that the file was read.
        EXPECT_NE(&dbtest::db(second, secondName), &dbtest::db(first, firstName));
        EXPECT_NE(second.GetNode("Engine", secondName), nullptr);
        // Both are closed before the next round opens the same path again.
        second.CloseDatabase(secondName, false);
        first.CloseDatabase(firstName, false);
    }
}

// Line feeds of a text with and without a carriage return before them.
std::pair<std::size_t, std::size_t> crLfAndLf(const std::string& text)
{
    // The result is the pair of both counts, first the line feeds after a carriage return, then
    // the bare ones: "a\r\nb\n" gives 1 and 1. A carriage return without a line feed is not
    // counted.
    std::size_t crLf = 0;
    std::size_t lf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The conditional picks one of the two counters and the increment applies to the one
        // picked. The test of i keeps a line feed at the very start from looking at a character
        // before the text.
        if (text[i] == '\n')
            ++(i > 0 && text[i - 1] == '\r' ? crLf : lf);
    }
    return { crLf, lf };
}

std::string withCrLf(const std::string& text)
{
    // The text must have bare line feeds, because each one gets a carriage return whatever stands
    // before it. "a\nb" becomes "a\r\nb".
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// A database is written in the form of the file it was read from, also after its lists were
// emptied and built again (as a save through the provider does) and when saved under a new name.
TEST_F(WriteManagerTest, WritesKeepTheLineEndsOfTheFileRead)
{
    struct Case
    {
        const char* name;
        bool crLf;
    };
    for (const Case& c : { Case { "LF", false }, Case { "CR LF", true } }) {
        SCOPED_TRACE(c.name);
        const std::string text = c.crLf ? withCrLf(dbtest::kSmallDbc) : std::string(dbtest::kSmallDbc);
        const fs::path file = folder / (std::string(c.crLf ? "crlf" : "lf") + ".dbc");
        dbtest::writeText(file, text);
        SigbaseWriteManager writer(static_cast<void*>(nullptr));
        const char* opened = nullptr;
        ASSERT_EQ(writer.OpenDatabase(file.c_str(), &opened, 0), kSigbaseOk);
        // The form is taken from the file while reading and kept with the database, not with its
        // records.
        EXPECT_EQ(SigbaseDatabaseTestAccess::lineEnds(dbtest::db(writer, opened)),
            c.crLf ? DbcLineEnds::CrLf : DbcLineEnds::Lf);
        // Clearing drops the nodes, messages and signals that were read, but must leave the
        // remembered line ends for the writes below.
        writer.ClearDatabase(opened);
        symblk* rebuilt = writer.CreateNode(opened, 0);
        SigbaseWriteManager::SetName(*rebuilt, "Rebuilt");
        ASSERT_EQ(writer.WriteDatabase(opened, nullptr), kSigbaseOk);
        const fs::path copy = folder / (std::string(c.crLf ? "crlf" : "lf") + " copy.dbc");
        ASSERT_EQ(writer.WriteDatabase(opened, copy.c_str()), kSigbaseOk);
        for (const fs::path& written : { file, copy }) {
            SCOPED_TRACE(written.filename().string());
            const std::string saved = qor::testing::readFile(written);
            // The node exists only in the rebuilt lists, so finding it proves that the file was
            // really written anew and is not still the input.
            EXPECT_NE(saved.find("BU_: Rebuilt"), std::string::npos) << saved;
            const auto [crLf, lf] = crLfAndLf(saved);
            // The wrong form must not occur at all, since one stray line end would make a mixed
            // file. The next check asks for more than three of the right form, so a text without
            // line ends can't pass.
            EXPECT_EQ(c.crLf ? lf : crLf, 0u) << saved;
            EXPECT_GT(c.crLf ? crLf : lf, 3u) << saved;
        }
        writer.CloseDatabase(opened, false);
    }
}

// A database made in the program, never read from a file, is written with LF line ends.
TEST_F(WriteManagerTest, NewDatabaseIsWrittenWithLineFeeds)
{
    node("Engine");
    EXPECT_EQ(SigbaseDatabaseTestAccess::lineEnds(dbtest::db(manager, name)), DbcLineEnds::Lf);
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    const std::string saved = qor::testing::readFile(path);
    EXPECT_EQ(saved.find('\r'), std::string::npos) << saved;
    // The start is compared as a whole: a new database gets its version, BS_ and BU_ parts with
    // one blank line between them, and no NS_ part.
    EXPECT_TRUE(saved.starts_with("VERSION \"\"\n\nBS_:\n\nBU_: Engine\n")) << saved;
    EXPECT_FALSE(saved.ends_with("\n\n")) << saved;
}

TEST_F(WriteManagerTest, ClearDatabaseEmptiesEveryList)
{
    node("Engine");
    manager.CreateMessage(name, 0);
    // The name matters here: this definition is also registered as the node long-name attribute,
    // so clearing has a second place to reset.
    manager.CreateAttrDefinition(name, "SystemNodeLongSymbol", kObjNode, kDtypString, 0, "", 0, 0, nullptr, 0);
    manager.ClearDatabase(name);
    EXPECT_FALSE(manager.GetNodeIterator(name));
    EXPECT_FALSE(manager.GetMessageIterator(name));
    EXPECT_FALSE(manager.GetAttrDefIterator(name));
    // The registered pointer has to be dropped with the definition it points to, or a later lookup
    // would reach a record that is gone.
    EXPECT_EQ(dbtest::db(manager, name).PredefinedAttributes().NodeLongNameAttr(), nullptr);
}

} // namespace

namespace {

TEST(NotificationCallbacks, RemovingOneLeavesTheOthersInOrder)
{
    std::string heard;
    // Each callback adds its own letter to one string, which then shows both who was called and in
    // what order. The letter is captured by value because the parameter ends with the call that
    // makes the callback.
    const auto listener = [&heard](char mark) {
        return [&heard, mark](const SigbaseNotification&) { heard += mark; };
    };
    const int a = SigbaseAddNotificationCallback(listener('a'));
    const int b = SigbaseAddNotificationCallback(listener('b'));
    const int c = SigbaseAddNotificationCallback(listener('c'));
    // Ids rise with each registration, which also makes c + 1000 below an id that nobody holds.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    const SigbaseNotification broadcast;

    // The steps build on each other, and each expected string is what is left after all removals
    // so far. Removing an id twice, or one never given, changes nothing. A 0 means that the step
    // removes none.
    const struct
    {
        const char* name;
        int remove;
        const char* expected;
    } steps[] = {
        { "nothing removed", 0, "abc" },
        { "middle one", b, "ac" },
        { "again: already gone", b, "ac" },
        { "an id never given", c + 1000, "ac" },
        { "last one", c, "a" },
        { "first one", a, "" },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.remove != 0)
            SigbaseRemoveNotificationCallback(step.remove);
        // The string is emptied before each post, so it holds the letters of this step only.
        heard.clear();
        SigbasePostNotification(broadcast);
        EXPECT_EQ(heard, step.expected);
    }
}

TEST(NotificationCallbacks, TheMessageIdIsOneOfTheRegisteredRange)
{
    // Registered window messages lie in 0xC000..0xFFFF; the name gives the same id on every call.
    const unsigned id = SigbaseRegisterNotificationMessage();
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(SigbaseRegisterNotificationMessage(), id);
    EXPECT_STREQ(kSigbaseMessageNotification, "SigbaseMessageNotification");
}

TEST(NotificationCallbacks, ACallbackMayRemoveItselfWhileCalled)
{
    std::string heard;
    int self = 0;
    // The id is known only after the registration returns. The callback reads it by reference, so
    // it sees the final value when it is called later.
    self = SigbaseAddNotificationCallback([&](const SigbaseNotification&) {
        heard += 's';
        SigbaseRemoveNotificationCallback(self);
    });
    const int other = SigbaseAddNotificationCallback([&](const SigbaseNotification&) { heard += 'o'; });
    SigbasePostNotification(SigbaseNotification {});
    // The callback after the one that removed itself must still be called in the same round; a
    // loop upset by the removal would skip it and give just "s".
    EXPECT_EQ(heard, "so");
    SigbasePostNotification(SigbaseNotification {});
    EXPECT_EQ(heard, "soo");
    // The callbacks outlive the test unless removed, and this one refers to a local string. The
    // last post confirms that nobody is listening any more.
    SigbaseRemoveNotificationCallback(other);
    SigbasePostNotification(SigbaseNotification {});
    EXPECT_EQ(heard, "soo");
}

} // namespace

namespace {

TEST_F(WriteManagerTest, StringAttributeValuesAreReplacedOnEverySet)
{
    symblk* engine = node("Engine");
    manager.CreateAttrDefinition(name, "NodeText", kObjNode, kDtypString, 0, "", 0, 0, nullptr, 1000);
    manager.CreateAttrDefinition(name, "BusType", kObjDatabase, kDtypString, 0, "", 0, 0, nullptr, 1000);
    // Reads the first value of the database's own list afresh on each call, since a set may have
    // replaced the record.
    const attr* (*databaseValue)(SigbaseWriteManager&, const char*) = [](SigbaseWriteManager& m, const char* db) {
        return static_cast<const attr*>(SigbaseDatabaseTestAccess::values(dbtest::db(m, db)));
    };
    // The empty text is a value like the others: it is stored as an empty string and does not
    // remove the record.
    for (const char* text : { "first", "second", "" }) {
        SCOPED_TRACE(text);
        std::string buffer = text;
        sig_db_attr_value_t value {};
        value.text = buffer.data();
        manager.SetAttrValue(*engine, "NodeText", value);
        manager.SetAttrValue(name, "BusType", value);
        // The caller's buffer is overwritten after the set, so "first" turns into "xxxxx". The
        // stored texts stay right only if they are copies.
        buffer.assign(buffer.size(), 'x');
        ASSERT_NE(engine->attrs, nullptr);
        EXPECT_EQ(engine->attrs->next, nullptr);
        EXPECT_STREQ(engine->attrs->value.text, text);
        ASSERT_NE(databaseValue(manager, name), nullptr);
        EXPECT_EQ(databaseValue(manager, name)->next, nullptr);
        EXPECT_STREQ(databaseValue(manager, name)->value.text, text);
    }
    sig_db_attr_value_t none {};
    // A null text is accepted too. The record stays and its text becomes null, which is different
    // from the empty string above.
    manager.SetAttrValue(*engine, "NodeText", none);
    EXPECT_EQ(engine->attrs->value.text, nullptr);
}

// A derived manager's view of the question every manager may ask.
struct WriteOpenProbe : SigbaseManager
{
    using SigbaseManager::CanUseOptimizedObjectAccess;
};

TEST_F(WriteManagerTest, OpenedForWriteByName)
{
    // Objects of a database some write manager holds under that unique name are reached the quick way.
    EXPECT_TRUE(WriteOpenProbe::CanUseOptimizedObjectAccess(name));
    // A name that no write manager holds gives false, and so does a null name.
    EXPECT_FALSE(WriteOpenProbe::CanUseOptimizedObjectAccess("Other"));
    EXPECT_FALSE(WriteOpenProbe::CanUseOptimizedObjectAccess(nullptr));
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* readName = nullptr;
    ASSERT_EQ(reader.OpenDatabase(dbtest::writeText(folder / "read.dbc", dbtest::kSmallDbc).c_str(), &readName, 0),
        kSigbaseOk);
    // This database is open, but only in a plain manager, and that is not enough.
    EXPECT_FALSE(WriteOpenProbe::CanUseOptimizedObjectAccess(readName));
}

TEST_F(WriteManagerTest, OverwritableDatabasesAreLinOrNcfOnly)
{
    // CreateDatabase refuses a path whose file exists; this call has to accept it.
    const std::string existing = dbtest::writeText(folder / "old.ldf", "LIN_description_file;\n");
    struct Case
    {
        const char* dbName;
        std::string path;
        bool withPath;
        SigbaseError result;
    };
    // The path must end in the extension with its dot. A bare ".ldf" will do, while "ldf" lacks
    // the dot and "bus.ldfx" goes on after it.
    const Case cases[] = {
        { "Lin", (folder / "bus.ldf").string(), true, kSigbaseOk },
        { "Ncf", (folder / "node.ncf").string(), true, kSigbaseOk },
        { "Old", existing, true, kSigbaseOk },
        { "Bare", ".ldf", true, kSigbaseOk },
        { "Dbc", (folder / "net2.dbc").string(), true, kSigbaseFailed },
        { "Short", "ldf", true, kSigbaseFailed },
        { "Tail", (folder / "bus.ldfx").string(), true, kSigbaseFailed },
        { "None", "", false, kSigbaseFailed },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.dbName);
        const char* out = nullptr;
        EXPECT_EQ(manager.CreateLINOverwritableDatabase(row.dbName, &out, row.withPath ? row.path.c_str() : nullptr),
            row.result);
        if (row.result == kSigbaseOk) {
            EXPECT_EQ(out, manager.GetUniqueDatabaseName(row.dbName));
            // The path in the row is a string, so the text is compared here, while the name above
            // it is compared by address.
            EXPECT_EQ(manager.GetDatabasePath(out), row.path);
        } else {
            EXPECT_EQ(manager.GetUniqueDatabaseName(row.dbName), nullptr);
        }
    }
    // The file that was there is only replaced by a write.
    EXPECT_EQ(qor::testing::readFile(existing), "LIN_description_file;\n");
}

TEST_F(WriteManagerTest, DefinitionFoundInAnyDatabaseNamesItsHolder)
{
    const char* second = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Second", &second, (folder / "second.dbc").string().c_str()), kSigbaseOk);
    attr_def* def
        = manager.CreateAttrDefinition(second, "OnlyHere", kObjNode, kDtypInt, 0, nullptr, 0, 9, nullptr, 1000);
    ASSERT_NE(def, nullptr);
    const char* holder = nullptr;
    // This form searches all open databases and reports through the second argument which one has
    // the definition, using that manager's own name pointer.
    EXPECT_EQ(manager.GetAttrDefinition("OnlyHere", &holder), def);
    EXPECT_EQ(holder, second);
    // Cleared by hand so that the name from the successful search can't be mistaken for a result
    // of the failed one.
    holder = nullptr;
    EXPECT_EQ(manager.GetAttrDefinition("Missing", &holder), nullptr);
    EXPECT_EQ(holder, nullptr);

    platform::ui::ScriptedUi ui;
    const char* none = nullptr;
    // A null name is reported as a broken condition and gives no definition.
    EXPECT_EQ(manager.GetAttrDefinition(none, &holder), nullptr);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("attrDefName != NULL"), std::string::npos);
}

TEST_F(WriteManagerTest, GroupSignalsAreRemovedWithEveryEntry)
{
    msgblk* message = manager.CreateMessage(name, 0);
    sigblk* a = manager.CreateSignal(*message, 0);
    sigblk* b = manager.CreateSignal(*message, 1000);
    siggroupblk* group = manager.CreateSignalGroup(*message, 0);
    ASSERT_NE(group, nullptr);
    SigbaseWriteManager::AddSignal(*group, *a);
    SigbaseWriteManager::AddSignal(*group, *b);
    // A group may list a signal more than once, and the order of adding is kept: a, b, a.
    SigbaseWriteManager::AddSignal(*group, *a);
    auto members = [&](const char* dbName) {
        std::vector<sigblk*> list;
        auto it = manager.GetSubsignalIterator(*group, dbName);
        // The iterator returns the database name it was asked with. For a null name it gives the
        // name of the database that holds the group.
        EXPECT_STREQ(it.DatabaseName(), dbName ? dbName : name);
        for (; it; ++it)
            list.push_back(*it);
        return list;
    };
    EXPECT_EQ(members(nullptr), (std::vector<sigblk*> { a, b, a }));
    // The entries come from the group itself, so a name that isn't open does not shorten the list.
    EXPECT_EQ(members("Elsewhere").size(), 3u);
    // Both entries of a go at once. The second call finds none left and changes nothing.
    SigbaseWriteManager::RemoveSignal(*group, *a);
    EXPECT_EQ(members(nullptr), (std::vector<sigblk*> { b }));
    SigbaseWriteManager::RemoveSignal(*group, *a);
    EXPECT_EQ(members(nullptr), (std::vector<sigblk*> { b }));
    SigbaseWriteManager::RemoveSignal(*group, *b);
    EXPECT_TRUE(members(nullptr).empty());
}

TEST_F(WriteManagerTest, ValueTableEntryTakesValueAndText)
{
    // This entry stands alone, outside any database, so the text it ends up owning must be
    // released by the test at the end.
    val entry {};
    SigbaseWriteManager::SetValueDescription(entry, "Low", 3);
    EXPECT_EQ(entry.value, 3);
    EXPECT_STREQ(entry.text, "Low");
    // With a single entry there is no list to search: value and text are both replaced, and
    // negative values are allowed.
    SigbaseWriteManager::SetValueDescription(entry, "High", -2);
    EXPECT_EQ(entry.value, -2);
    EXPECT_STREQ(entry.text, "High");

    platform::ui::ScriptedUi ui;
    SigbaseWriteManager::SetValueDescription(entry, nullptr, 9);
    // The check comes before any change, so a null text leaves the value at -2 as well instead of
    // storing 9.
    EXPECT_EQ(entry.value, -2);
    EXPECT_STREQ(entry.text, "High");
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("description != NULL"), std::string::npos);
    sig_db_mfree(entry.text);
}

TEST_F(WriteManagerTest, FilterCategoriesAreRemovedByKind)
{
    cat* body = manager.CreateCategory(name, 0);
    cat* chassis = manager.CreateCategory(name, 1000);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(chassis, nullptr);
    manager.AddFilterCategory(*body, name);
    manager.AddFilterCategory(SigbaseNoneFilterCategory(), name);
    manager.AddFilterCategory(*chassis, name);
    // New entries go in front, so the order of adding (body, none, chassis, body) reads backwards
    // in the list. The duplicate is kept.
    manager.AddFilterCategory(*body, name);
    auto entries = [&] {
        std::vector<const cat*> list;
        for (auto it = manager.GetFilterCategoryIterator(name); it; ++it)
            list.push_back(*it);
        return list;
    };
    // There is one shared "none" category, so its address is enough to recognise it in the list.
    const cat* none = &SigbaseNoneFilterCategory();
    EXPECT_EQ(entries(), (std::vector<const cat*> { body, chassis, none, body }));
    manager.RemoveFilterCategory(*body, name);
    EXPECT_EQ(entries(), (std::vector<const cat*> { chassis, none }));
    manager.RemoveFilterCategory(SigbaseNoneFilterCategory(), name);
    EXPECT_EQ(entries(), (std::vector<const cat*> { chassis }));
    // Naming a database that isn't open must not touch the filter of the one that is.
    manager.RemoveFilterCategory(*chassis, "NotOpen");
    EXPECT_EQ(entries(), (std::vector<const cat*> { chassis }));
    manager.RemoveFilterCategory(*chassis, name);
    EXPECT_TRUE(entries().empty());
}

} // namespace

namespace {

TEST_F(WriteManagerTest, NodesOfLinDatabasesOrOfNoDatabaseStay)
{
    const char* lin = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Lin", &lin, (folder / "bus.ldf").string().c_str()), kSigbaseOk);
    // Nodes can't be added to a LIN database through the manager; the result is null.
    EXPECT_EQ(manager.CreateNode(lin, 0), nullptr);
    // A node the LIN reader would have made.
    symblk* slave = SigbaseDatabaseTestAccess::createNode(dbtest::db(manager, lin), 0);
    ASSERT_NE(slave, nullptr);
    SigbaseWriteManager::SetName(*slave, "Slave");
    // Removal through the manager is refused in the same way, and the node is still found
    // afterwards.
    manager.DeleteNode(*slave, lin);
    EXPECT_EQ(manager.GetNode("Slave", lin), slave);
    // The test takes out the record it put in, since the LIN database would otherwise go while
    // still holding a node its own reader did not make.
    SigbaseDatabaseTestAccess::deleteNode(dbtest::db(manager, lin), *slave);
    EXPECT_EQ(manager.GetNode("Slave", lin), nullptr);

    symblk* engine = node("Engine");
    // A database name that isn't open leaves the node alone, even though another open database has
    // it.
    manager.DeleteNode(*engine, "Missing");
    EXPECT_EQ(manager.GetNode("Engine", name), engine);
    manager.DeleteNode(*engine, name);
    EXPECT_EQ(manager.GetNode("Engine", name), nullptr);
}

} // namespace

namespace {

// An environment variable definition renamed to the environment variables' long name renames the
// variables that carry a value of it; renamed to another kind's long name it renames nothing.
TEST_F(WriteManagerTest, EnvironmentVariableLongNameRenamesVariables)
{
    env_var_blk* level = manager.CreateEnvvar(name, 0);
    ASSERT_NE(level, nullptr);
    SigbaseWriteManager::SetName(*level, "Level");
    symblk* engine = node("Engine");
    // Only the first row has both the right kind and the right long name. The other two each have
    // one of them wrong, so kind and name are shown to be needed together.
    const struct
    {
        const char* label;
        sig_db_obj_t kind;
        const char* target;
        bool renames;
    } cases[] = {
        { "VarLabelOwn", kObjEnvVar, "SystemEnvVarLongSymbol", true },
        { "VarLabelNode", kObjEnvVar, "SystemNodeLongSymbol", false },
        { "NodeLabelVar", kObjNode, "SystemEnvVarLongSymbol", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(manager.CreateAttrDefinition(name, c.label, c.kind, kDtypString, 0, "", 0, 0, nullptr, 1000), nullptr);
        char longText[] = "AVeryLongNameGivenByTheAttributeValue";
        sig_db_attr_value_t text {};
        text.text = longText;
        if (c.kind == kObjEnvVar)
            manager.SetAttrValue(*level, c.label, text);
        else
            manager.SetAttrValue(*engine, c.label, text);
        attr_def* def = manager.GetAttrDefinition(c.label, name);
        ASSERT_NE(def, nullptr);
        manager.RenameAttrDefinition(*def, c.target, name);
        EXPECT_STREQ(level->name, c.renames ? longText : "Level");
        EXPECT_STREQ(engine->name, "Engine");
        // This also frees the long name, which the third row uses again for a definition of
        // another kind.
        manager.RenameAttrDefinition(*def, (std::string("Old") + c.label).c_str(), name);
        SigbaseWriteManager::SetName(*level, "Level");
    }
}

// The user data text of a database: replaced by each set, kept when none is given.
TEST_F(WriteManagerTest, UserDataIsReplacedAndNeedsAText)
{
    // The reference stays good for the whole test because the database is not closed in between.
    SigbaseDatabase& database = dbtest::db(manager, name);
    manager.SetUserData("first", name);
    EXPECT_STREQ(database.GetUserData(), "first");
    manager.SetUserData("second text", name);
    platform::ui::ScriptedUi ui;
    // The null text is reported and the call ends before the old text is given up, so "second
    // text" is still there.
    manager.SetUserData(nullptr, name);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("data != NULL"), std::string::npos);
    EXPECT_STREQ(database.GetUserData(), "second text");
}

} // namespace

TEST(LastDbError, AssignmentCopiesCodeNameAndLine)
{
    V_last_db_error source;
    ASSERT_TRUE(source.SetError(17, "Engine", 42));
    // The target already has an error of its own, so the assignment must replace an existing name
    // and not just fill an empty object.
    V_last_db_error target;
    ASSERT_TRUE(target.SetError(3, "Other", 1));
    target = source;
    EXPECT_EQ(target.GetErrorCode(), 17u);
    EXPECT_STREQ(target.GetErrorName(), "Engine");
    EXPECT_EQ(target.GetErrorLine(), 42u);
    // The addresses must differ: each object keeps its own copy of the name, so one can change or
    // go without affecting the other.
    EXPECT_NE(target.GetErrorName(), source.GetErrorName());
    // Assigns the object to itself through a second name. An assignment that gave up its old name
    // before copying would lose "Engine" here.
    V_last_db_error& same = target;
    target = same;
    EXPECT_EQ(target.GetErrorCode(), 17u);
    EXPECT_STREQ(target.GetErrorName(), "Engine");
    EXPECT_EQ(target.GetErrorLine(), 42u);
}
