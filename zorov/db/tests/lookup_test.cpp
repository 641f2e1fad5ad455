// Record lookups of the read manager: by key over one or all databases, with reporting and by
// selection, by display name, owner databases, counts, iterator getters and the view filter.
#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kShared = std::string(QOR_SHARED_TESTDATA) + "/dbc/";

std::string dbcText(const std::string& nodes, const std::string& body)
{
    return "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: " + nodes + "\n\n" + body + "\n";
}

const std::string kHigh = dbcText("Engine Shared",
    "BO_ 100 Data: 8 Engine\n"
    " SG_ Speed : 0|16@1+ (0.1,0) [0|0] \"km/h\" Shared\n"
    " SG_ Count : 16|8@1+ (1,0) [0|0] \"\" Shared\n"
    "\nEV_ Level: 0 [0|100] \"\" 0 1 DUMMY_NODE_KORVID0 Shared;\n");
const std::string kLow = dbcText("Shared Brake",
    "BO_ 200 Data: 8 Brake\n"
    " SG_ Pressure : 0|8@1+ (1,0) [0|0] \"bar\" Shared\n"
    "\nEV_ Level: 0 [0|100] \"\" 0 2 DUMMY_NODE_KORVID0 Shared;\n");

std::vector<std::string> names(SigbaseIterator<const sigblk> it)
{
    std::vector<std::string> result;
    for (; it; ++it)
        result.push_back((*it)->name);
    return result;
}

class LookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        low = open("low.dbc", kLow, 1);
        high = open("high.dbc", kHigh, 5);
    }

    const char* open(const std::string& file, const std::string& text, unsigned priority)
    {
        const std::string path = dbtest::writeText(folder / file, text);
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase(path.c_str(), &name, priority), kSigbaseOk)
            << manager.GetInfoStringLastDBError();
        return name;
    }

    platform::ui::ScriptedUi boxes;
    fs::path folder;
    SigbaseManager manager { static_cast<void*>(nullptr) };
    const char* low = nullptr;
    const char* high = nullptr;
};

TEST_F(LookupTest, TheDatabaseOfHigherPriorityWins)
{
    ASSERT_EQ(*manager.GetDatabaseNameIterator(), high);
    const symblk* shared = manager.GetNode("Shared", nullptr);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(manager.GetDatabaseName(*shared), high);
    EXPECT_NE(manager.GetNode("Shared", low), shared);

    const char* where = nullptr;
    EXPECT_EQ(manager.GetNode("Shared", &where), shared);
    EXPECT_EQ(where, high);
    where = nullptr;
    EXPECT_NE(manager.GetNode("Brake", &where), nullptr);
    EXPECT_EQ(where, low);
    where = nullptr;
    EXPECT_EQ(manager.GetNode("Nobody", &where), nullptr);
    EXPECT_EQ(where, nullptr);

    // Each key kind in its reporting form.
    struct Case
    {
        const char* label;
        const void* found;
        const char* where;
        const char* expected;
    };
    const char* w[6] = {};
    const Case cases[] = {
        { "message by name", manager.GetMessage("Data", &w[0]), w[0], high },
        { "message by id", manager.GetMessage(200ul, &w[1]), w[1], low },
        { "environment variable", manager.GetEnvvar("Level", &w[2]), w[2], high },
        { "node only in low", manager.GetNode("Brake", &w[3]), w[3], low },
        { "id only in high", manager.GetMessage(100ul, &w[4]), w[4], high },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(c.found, nullptr);
        EXPECT_EQ(c.where, c.expected);
    }
}

TEST_F(LookupTest, ANameThatIsNotOpenFindsNothing)
{
    const std::string copy = "high";
    EXPECT_EQ(manager.GetNode("Engine", copy.c_str()), nullptr);
    EXPECT_EQ(manager.Status(), kSigbaseNoDatabase);
    EXPECT_EQ(manager.GetMessage(100ul, copy.c_str()), nullptr);
    EXPECT_NE(manager.GetMessage(100ul, high), nullptr);
    EXPECT_EQ(manager.GetMessage(100ul, low), nullptr);
}

TEST_F(LookupTest, SelectionsSearchExactThenLooseThenWildcardPatterns)
{
    ASSERT_TRUE(manager.AssignSelectionPattern(SigbaseSelectionPattern(6, 1), high));
    ASSERT_TRUE(manager.AssignSelectionPattern(SigbaseSelectionPattern(5, 0xFFFF), low));
    const symblk* inHigh = manager.GetNode("Shared", high);
    const symblk* inLow = manager.GetNode("Shared", low);

    struct Case
    {
        const char* label;
        SigbaseSelection selection;
        const symblk* expected;
        int status;
    } cases[] = {
        { "exact match", SigbaseSelection(6, 1), inHigh, kSigbaseFound },
        { "exact match of a pattern with any sub key", SigbaseSelection(5, 0xFFFF), inLow, kSigbaseFound },
        { "loose match only", SigbaseSelection(5, 7), inLow, kSigbaseNoDatabase },
        { "no match and no wildcard", SigbaseSelection(7, 7), nullptr, kSigbaseNoDatabase },
        { "sub key differs", SigbaseSelection(6, 2), nullptr, kSigbaseNoDatabase },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(manager.GetNode("Shared", c.selection), c.expected);
        EXPECT_EQ(manager.Status(), c.status);
        const char* where = nullptr;
        EXPECT_EQ(manager.GetNode("Shared", c.selection, &where), c.expected);
        EXPECT_EQ(where, c.expected ? manager.GetDatabaseName(*c.expected) : nullptr);
    }

    // A database with the wildcard pattern is searched last.
    const char* wild = open("wild.dbc", dbcText("Shared", ""), 0);
    const symblk* inWild = manager.GetNode("Shared", wild);
    EXPECT_EQ(manager.GetNode("Shared", SigbaseSelection(7, 7)), inWild);
    EXPECT_EQ(manager.Status(), kSigbaseNoDatabase);
    EXPECT_EQ(manager.GetNode("Shared", SigbaseSelection(6, 1)), inHigh);
    EXPECT_EQ(manager.Status(), kSigbaseFound);
    // Not in the exact match: the search goes on to looser databases.
    EXPECT_EQ(manager.GetNode("Brake", SigbaseSelection(6, 1)), nullptr);
    EXPECT_NE(manager.GetMessage(200ul, SigbaseSelection(5, 7)), nullptr);
    EXPECT_NE(manager.GetEnvvar("Level", SigbaseSelection(5, 7)), nullptr);
}

TEST_F(LookupTest, SelectionClassesCompareTheirKeys)
{
    const SigbaseSelectionPattern pattern(5, 0xFFFF);
    EXPECT_TRUE(pattern.IsPatternMatch(SigbaseSelection(5, 0)));
    EXPECT_TRUE(pattern.IsPatternMatch(SigbaseSelection(5, 7)));
    EXPECT_FALSE(pattern.IsPatternMatch(SigbaseSelection(6, 0)));
    EXPECT_FALSE(pattern.IsExactMatch(SigbaseSelection(5, 7)));
    EXPECT_FALSE(pattern.IsWildcard());
    const SigbaseSelectionPattern wildcard;
    EXPECT_TRUE(wildcard.IsWildcard());
    EXPECT_FALSE(wildcard.IsExactMatch(SigbaseSelection(5, 7)));
    EXPECT_FALSE(wildcard.IsPatternMatch(SigbaseSelection(5, 7)));
}

TEST_F(LookupTest, NamesInsideMessagesAndGroupsAndCategories)
{
    SigbaseWriteManager writer(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(writer.CreateDatabase("Made", &name, (folder / "made.dbc").string().c_str()), kSigbaseOk);
    const std::string longName = "C2345678901234567890123456789012";
    const std::string longer = longName + "_and_more";
    cat* category = writer.CreateCategory(name, 0);
    std::strcpy(category->name, longName.c_str());
    msgblk* message = writer.CreateMessage(name, 0);
    sigblk* signal = writer.CreateSignal(*message, 0);
    SigbaseWriteManager::SetName(*signal, "Speed");
    siggroupblk* group = writer.CreateSignalGroup(*message, 0);
    std::strcpy(group->name, longName.c_str());
    SigbaseWriteManager::AddSignal(*group, *signal);

    SigbaseManager& reader = writer;
    EXPECT_EQ(reader.GetCategory(longer.c_str(), name), category);
    const char* where = nullptr;
    EXPECT_EQ(reader.GetCategory(longer.c_str(), &where), category);
    EXPECT_EQ(where, name);
    EXPECT_EQ(SigbaseManager::GetSignal(*message, "Speed"), signal);
    EXPECT_EQ(SigbaseManager::GetSignal(*message, "Spee"), nullptr);
    EXPECT_EQ(SigbaseManager::GetSignal(*message, "Speed2"), nullptr);
    EXPECT_EQ(SigbaseManager::GetSignalGroup(*message, longer.c_str()), group);
    EXPECT_EQ(SigbaseManager::GetSignal(*group, "Speed"), signal);
    EXPECT_EQ(SigbaseManager::GetSignal(*group, "Spee"), nullptr);
    EXPECT_EQ(SigbaseManager::GetSignalByDisplayName(*message, "Speed"), signal);
    EXPECT_EQ(reader.GetDatabaseName(*group), name);
    EXPECT_EQ(writer.GetCategory(longer.c_str(), &where), category);
}

TEST_F(LookupTest, DisplayNamesAreLongNames)
{
    const char* hawk = nullptr;
    ASSERT_EQ(manager.OpenDatabase((kShared + "cantools/motohawk.dbc").c_str(), &hawk, 9), kSigbaseOk);
    const char* longNames = nullptr;
    ASSERT_EQ(manager.OpenDatabase((kShared + "cantools/long_names.dbc").c_str(), &longNames, 0), kSigbaseOk)
        << manager.GetInfoStringLastDBError();

    const char* nodeName = "N123456789012345678901234567890123";
    const char* where = nullptr;
    const symblk* node = manager.GetNodeByDisplayName(nodeName, &where);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(where, longNames);
    EXPECT_STREQ(SigbaseManager::GetDisplayName(*node), nodeName);
    EXPECT_EQ(manager.GetNodeByDisplayName(nodeName, nullptr), node);
    EXPECT_EQ(manager.GetNodeByDisplayName(nodeName, hawk), nullptr);

    const msgblk* message
        = manager.GetMessageByDisplayName("SS12345678901234567890123458789012345", longNames);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->id, 9u);
    EXPECT_EQ(manager.GetMessageByDisplayName("SS1234567890123456789012345878901234", nullptr),
        manager.GetMessage(7ul, longNames));
    EXPECT_NE(manager.GetEnvvarByDisplayName("E1234567890123456789012345678901", nullptr), nullptr);
    // Display names compare exactly.
    EXPECT_EQ(manager.GetNodeByDisplayName("n123456789012345678901234567890123", nullptr), nullptr);

    // Selected: the database picked by the patterns is reported whether or not it holds the record.
    ASSERT_TRUE(manager.AssignSelectionPattern(SigbaseSelectionPattern(3, 3), hawk));
    ASSERT_TRUE(manager.AssignSelectionPattern(SigbaseSelectionPattern(4, 4), longNames));
    where = nullptr;
    EXPECT_EQ(manager.GetNodeByDisplayName(nodeName, SigbaseSelection(3, 3), &where), nullptr);
    EXPECT_EQ(where, hawk);
    EXPECT_EQ(manager.GetNodeByDisplayName(nodeName, SigbaseSelection(4, 4)), node);
}

TEST_F(LookupTest, OwnerDatabasesOfReferences)
{
    const msgblk* data = manager.GetMessage(100ul, high);
    ASSERT_NE(data, nullptr);
    const sigblk* speed = SigbaseManager::GetSignal(*data, "Speed");
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(speed->receivers, nullptr);
    EXPECT_EQ(manager.GetDatabaseName(*speed), high);
    EXPECT_EQ(manager.GetDatabaseName(*speed->receivers, kRelNodeRxSig), high);
    EXPECT_EQ(manager.GetDatabaseName(*speed->receivers, kRelNodeTxMsg), nullptr);
    EXPECT_EQ(manager.GetDatabaseName(*speed->receivers, kRelNodeEnvVar), nullptr);
    const env_var_blk* level = manager.GetEnvvar("Level", low);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->access_nodes, nullptr);
    EXPECT_EQ(manager.GetDatabaseName(*level->access_nodes, kRelNodeEnvVar), low);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(manager.GetDatabaseName(*speed->receivers, kObjNode), nullptr);
    EXPECT_EQ(boxes.boxes().size(), 1u);

    sigblk loose {};
    EXPECT_EQ(manager.GetDatabaseName(loose), nullptr);
}

TEST_F(LookupTest, CountsWalkOneOrAllDatabases)
{
    EXPECT_EQ(manager.NodeCount(high), 2u);
    EXPECT_EQ(manager.NodeCount(nullptr), 4u);
    EXPECT_EQ(manager.MessageCount(nullptr), 2u);
    EXPECT_EQ(manager.EnvvarCount(low), 1u);
    EXPECT_EQ(manager.EnvvarCount(nullptr), 2u);
    const msgblk* data = manager.GetMessage(100ul, high);
    EXPECT_EQ(SigbaseManager::SignalCount(*data), 2u);
    EXPECT_EQ(SigbaseManager::SignalGroupCount(*data), 0u);

    const char* hawk = nullptr;
    ASSERT_EQ(manager.OpenDatabase((kShared + "cantools/motohawk.dbc").c_str(), &hawk, 0), kSigbaseOk);
    EXPECT_EQ(manager.MessageCount(hawk), 1u);
    EXPECT_EQ(manager.AttrDefinitionCount(hawk), 1u);
    EXPECT_EQ(manager.BitTimingCount(hawk), 0u);
    EXPECT_EQ(manager.ValueTableCount(hawk), 0u);
    const msgblk* example = manager.GetMessage("ExampleMessage", hawk);
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(SigbaseManager::SignalCount(*example), 3u);
    EXPECT_EQ(SigbaseManager::AttributeCount(*example), 0u);
}

TEST_F(LookupTest, IteratorGettersOfARealFile)
{
    const char* mux = nullptr;
    ASSERT_EQ(manager.OpenDatabase((kShared + "cantools/multiplex.dbc").c_str(), &mux, 0), kSigbaseOk);
    const msgblk* message = manager.GetMessage("Message1", mux);
    ASSERT_NE(message, nullptr);

    SigbaseIterator<const sigblk> all = manager.GetSignalIterator(*message);
    EXPECT_EQ(all.DatabaseName(), mux);
    EXPECT_EQ(names(all).size(), 12u);
    EXPECT_EQ(names(manager.GetMultiplexorSignalIterator(*message, mux)),
        std::vector<std::string> { "Multiplexor" });
    EXPECT_EQ(names(manager.GetMultiplexedSignalIterator(*message, mux)).size(), 11u);

    const sigblk* multiplexor = SigbaseManager::GetSignal(*message, "Multiplexor");
    ASSERT_NE(multiplexor, nullptr);
    VMultiplexedBySignalPredicate byMultiplexor(*multiplexor);
    EXPECT_EQ(names(manager.GetMultiplexedSignalIterator(*message, byMultiplexor, mux)).size(), 11u);

    // Multiplexor value 8 in bits 2 to 7 of byte 0.
    const unsigned char data[8] = { 8 << 2, 0, 0, 0, 0, 0, 0, 0 };
    VValidSignalPredicate valid(data[0], 8);
    const std::vector<std::string> selected { "BIT_L", "BIT_G", "BIT_C", "BIT_J", "Multiplexor" };
    EXPECT_EQ(names(manager.GetValidSignalIterator(*message, valid, mux)), selected);
    VValidMultiplexorPredicate validMultiplexor(data[0], 8);
    EXPECT_EQ(names(manager.GetValidMultiplexorSignalIterator(*message, validMultiplexor, mux)),
        std::vector<std::string> { "Multiplexor" });

    // The placeholder receiver of the sample files is no node.
    EXPECT_FALSE(manager.GetReceiverIterator(*multiplexor));
    const sigblk* speed = SigbaseManager::GetSignal(*manager.GetMessage(100ul, high), "Speed");
    ASSERT_NE(speed, nullptr);
    std::vector<std::string> receivers;
    for (SigbaseConstReceiverIterator it = manager.GetReceiverIterator(*speed); it; ++it)
        receivers.push_back(it.GetNode()->name);
    EXPECT_EQ(receivers, std::vector<std::string> { "Shared" });
    EXPECT_EQ(manager.GetReceiverIterator(*speed).DatabaseName(), high);

    unsigned definitions = 0;
    for (SigbaseIterator<const attr_def> it = manager.GetAttrDefIterator(mux); it; ++it)
        ++definitions;
    EXPECT_EQ(definitions, 8u);
    EXPECT_EQ(manager.AttributeCount(mux), 2u);
    EXPECT_EQ(manager.GetAttributeIterator(*message).DatabaseName(), mux);
    EXPECT_NE(*manager.GetAttributeIterator(*message), nullptr);
}

TEST_F(LookupTest, ViewFilterMembership)
{
    SigbaseWriteManager writer(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(
        writer.CreateDatabase("Filtered", &name, (folder / "filtered.dbc").string().c_str()), kSigbaseOk);
    symblk* in = writer.CreateNode(name, 0);
    symblk* out = writer.CreateNode(name, 1);
    cat* category = writer.CreateCategory(name, 0);
    cat* other = writer.CreateCategory(name, 1);
    writer.AddFilterNode(*in, name);
    writer.AddFilterCategory(*category, name);

    EXPECT_TRUE(writer.IsNodeInFilter(*in, name));
    EXPECT_FALSE(writer.IsNodeInFilter(*out, name));
    EXPECT_TRUE(writer.IsCategoryInFilter(*category, name));
    EXPECT_FALSE(writer.IsCategoryInFilter(*other, name));
    const std::string copy = "Filtered";
    EXPECT_FALSE(writer.IsNodeInFilter(*in, copy.c_str()));

    const SigbaseManager& reader = writer;
    EXPECT_EQ(reader.GetFilterNodeIterator(name).GetNode(), in);
    EXPECT_EQ(*reader.GetFilterCategoryIterator(name), category);
    EXPECT_FALSE(reader.GetFilterNodeIterator(copy.c_str()));
}

TEST_F(LookupTest, J1939MessagesAndMutableForms)
{
    const char* j1939 = nullptr;
    ASSERT_EQ(manager.OpenDatabase((kShared + "cantools/j1939.dbc").c_str(), &j1939, 0), kSigbaseOk);
    const msgblk* message = manager.GetJ1939Message(2503213569ul, 0ul, j1939);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->name, "Message1");
    const char* where = nullptr;
    EXPECT_EQ(manager.GetJ1939Message(2503213569ul, 0ul, &where), message);
    EXPECT_EQ(where, j1939);
    EXPECT_EQ(manager.GetJ1939Message(100ul, 0ul, nullptr), manager.GetMessage(100ul, high));

    SigbaseWriteManager writer(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(writer.CreateDatabase("Made", &name, (folder / "made.dbc").string().c_str()), kSigbaseOk);
    symblk* node = writer.CreateNode(name, 0);
    SigbaseWriteManager::SetName(*node, "Made");
    symblk* found = writer.GetNode("Made", SigbaseSelection(1, 1));
    EXPECT_EQ(found, node);
    EXPECT_EQ(writer.GetNodeByDisplayName("Made", nullptr), node);
    EXPECT_EQ(writer.GetNode("Made", nullptr), node);
}

} // namespace

// Asked without a form, a lookup takes the J1939 form where the network's "J1939PGN" or "IsNMEA"
// value, or else the definition's default, is above 0, and the plain form otherwise.
TEST_F(LookupTest, J1939FormFollowsTheNetworksPgnAndNmeaAttributes)
{
    // Two messages of one parameter group from different sources: the forms pick them apart.
    const std::string messages = "BO_ 2566844672 FromZero: 8 Engine\n"
                                 " SG_ A : 0|8@1+ (1,0) [0|0] \"\" Engine\n"
                                 "BO_ 2566844926 FromNull: 8 Engine\n"
                                 " SG_ B : 0|8@1+ (1,0) [0|0] \"\" Engine\n";
    struct Case
    {
        const char* name;
        const char* attributes;
        bool j1939;
    };
    const Case cases[] = {
        { "no definitions", "", false },
        { "PGN default 0", "BA_DEF_ BO_ \"J1939PGN\" INT 0 262143;\nBA_DEF_DEF_ \"J1939PGN\" 0;\n", false },
        { "PGN default 1", "BA_DEF_ BO_ \"J1939PGN\" INT 0 262143;\nBA_DEF_DEF_ \"J1939PGN\" 1;\n", true },
        { "NMEA default 0", "BA_DEF_ \"IsNMEA\" INT 0 1;\nBA_DEF_DEF_ \"IsNMEA\" 0;\n", false },
        { "NMEA default 1", "BA_DEF_ \"IsNMEA\" INT 0 1;\nBA_DEF_DEF_ \"IsNMEA\" 1;\n", true },
        { "NMEA set on the network", "BA_DEF_ \"IsNMEA\" INT 0 1;\nBA_DEF_DEF_ \"IsNMEA\" 0;\nBA_ \"IsNMEA\" 1;\n", true },
        { "NMEA -1 by default", "BA_DEF_ \"IsNMEA\" INT -1 1;\nBA_DEF_DEF_ \"IsNMEA\" -1;\n", false },
    };
    const unsigned long ids[] = { 2566844672ul, 2566844926ul, 2566844671ul, 2566844927ul, 2566779136ul, 2364473086ul };
    bool formsDiffer = false;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* name = open("form" + std::to_string(n++) + ".dbc", dbcText("Engine", messages + "\n" + c.attributes), 9);
        ASSERT_NE(name, nullptr);
        for (unsigned long id : ids) {
            SCOPED_TRACE(id);
            const msgblk* asJ1939 = manager.GetJ1939Message(id, 1ul, name);
            const msgblk* asPlain = manager.GetJ1939Message(id, 2ul, name);
            formsDiffer = formsDiffer || asJ1939 != asPlain;
            EXPECT_EQ(manager.GetJ1939Message(id, 0ul, name), c.j1939 ? asJ1939 : asPlain);
        }
    }
    EXPECT_TRUE(formsDiffer) << "the ids do not tell the two forms apart";
}
