// Attribute definitions, values and defaults, enumeration texts, value descriptions, database
// texts, multiplexing queries and data sizes, over the sample files and small hand-made cases.
#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Ends in a slash, so a test names a sample file by its bare name. The conversion to std::string
// is what lets the literals be joined with +.
const std::string kShared = std::string(QOR_SHARED_TESTDATA) + "/dbc/cantools/";

// Each test gets a fresh manager, so a null database argument can only reach the files that this
// test has opened. Tests that build their own records use a separate write manager and leave this
// one without a database.
class QueryTest : public ::testing::Test
{
protected:
    // Gives back the name pointer the manager hands out, and later calls must pass on this very
    // pointer. A failed open is recorded but does not stop the test, and name starts as null so
    // that it is not left undefined.
    const char* open(const std::string& file)
    {
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase((kShared + file).c_str(), &name, 0), kSigbaseOk)
            << manager.GetInfoStringLastDBError();
        return name;
    }

    // Declared before the manager, so it is constructed first and destroyed last and exists for
    // the manager's whole life.
    platform::ui::ScriptedUi boxes;
    SigbaseManager manager { static_cast<void*>(nullptr) };
};

TEST_F(QueryTest, AttributeValuesAndDefaultsOfARealFile)
{
    const char* db = open("j1939.dbc");
    const msgblk* message1 = manager.GetMessage("Message1", db);
    const msgblk* message2 = manager.GetMessage("Message2", db);
    const symblk* node1 = manager.GetNode("Node1", db);
    ASSERT_TRUE(message1 && message2 && node1);
    const sigblk* signal1 = SigbaseManager::GetSignal(*message1, "Signal1");
    const sigblk* signal2 = SigbaseManager::GetSignal(*message2, "Signal2");
    ASSERT_TRUE(signal1 && signal2);

    // A definition is found by name and object kind together: the same name is known for nodes and
    // unknown for messages. With a null database the open ones are asked, here just j1939.dbc.
    EXPECT_TRUE(manager.IsAttributeDefined("NmStationAddress", kObjNode, db));
    EXPECT_FALSE(manager.IsAttributeDefined("NmStationAddress", kObjMessage, db));
    EXPECT_TRUE(manager.IsAttributeDefined("SPN", kObjSignal, nullptr));
    EXPECT_FALSE(manager.IsAttributeDefined("NoSuchAttribute", kObjSignal, nullptr));

    struct Case
    {
        const char* label;
        SigbaseStatus status;
        sig_db_attr_value_t value;
        double expected;
    };
    // One slot for each lookup. In a braced list the initializers run from left to right, so
    // GetAttrValueEx has filled v[i] before v[i] is copied into the case. Moving the value ahead
    // of the status in Case would copy the slot while it is still zero.
    sig_db_attr_value_t v[6] = {};
    const Case cases[] = {
        { "own node value", manager.GetAttrValueEx(*node1, v[0], "NmStationAddress"), v[0], 1 },
        { "own signal value", manager.GetAttrValueEx(*signal1, v[1], "SPN"), v[1], 500 },
        { "signal default", manager.GetAttrValueEx(*signal2, v[2], "SPN"), v[2], 0 },
        { "own enumeration index", manager.GetAttrValueEx(*message1, v[3], "VFrameFormat"), v[3], 3 },
        { "enumeration default as index", manager.GetAttrValueEx(*message2, v[4], "VFrameFormat"), v[4], 3 },
        { "message default", manager.GetAttrValueEx(*message2, v[5], "GenMsgRequestable", db), v[5], 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An own value and a default both answer kSigbaseFound, so the status cannot tell them
        // apart; IsAttrValueDefined, checked further down, can.
        EXPECT_EQ(c.status, kSigbaseFound);
        EXPECT_EQ(c.value.number, c.expected);
    }

    EXPECT_EQ(manager.GetAttrValue(*node1, "NmStationAddress").number, 1);
    EXPECT_EQ(manager.GetAttrValue(*manager.GetNode("Node2", db), "NmStationAddress").number, 2);
    // The effective ENUM value: the own index, or the default's text.
    EXPECT_EQ(manager.GetAttrValue(*message1, "VFrameFormat").number, 3);
    // The same default came back from GetAttrValueEx above as index 3. GetAttrValue gives its text
    // instead, so a caller of the plain form has to be ready for both a number and a text.
    EXPECT_STREQ(manager.GetAttrValue(*message2, "VFrameFormat").text, "J1939PG");
    EXPECT_STREQ(manager.GetAttrDefault("GenSigSendType", db).text, "NoSigSendType");
    // The default shows the same split: the plain call gives the text NoSigSendType, the Ex call
    // its index 7.
    sig_db_attr_value_t value {};
    EXPECT_EQ(manager.GetAttrDefaultEx("GenSigSendType", value, db), kSigbaseFound);
    EXPECT_EQ(value.number, 7);
    EXPECT_EQ(manager.GetAttrDefault("NmStationAddress", nullptr).number, 254);
    // For an unknown attribute the plain call gives 0, which looks just like a real zero (the SPN
    // default is 0 too). The Ex call is the one that reports the failure.
    EXPECT_EQ(manager.GetAttrDefault("NoSuchAttribute", nullptr).number, 0);
    // A marker value: the failed lookup has to leave the caller's variable as it was, so 42 must
    // still be there afterwards.
    value.number = 42;
    EXPECT_EQ(manager.GetAttrDefaultEx("NoSuchAttribute", value, nullptr), kSigbaseNoAttrDef);
    EXPECT_EQ(value.number, 42);

    EXPECT_TRUE(manager.IsAttrValueDefined(*node1, "NmStationAddress"));
    EXPECT_FALSE(manager.IsAttrValueDefined(*signal2, "SPN"));
    EXPECT_EQ(manager.GetAttrValueEx(*signal1, value, "GenMsgCycleTime"), kSigbaseNoAttrDef);

    // The database's own values.
    EXPECT_TRUE(manager.IsAttrValueDefined(db, "DBName"));
    // BusType has no value of its own in this file, yet reading it below gives CAN, which is its
    // default. DBName has its own.
    EXPECT_FALSE(manager.IsAttrValueDefined(db, "BusType"));
    EXPECT_STREQ(manager.GetAttrValue(db, "DBName").text, "foo");
    EXPECT_STREQ(manager.GetAttrValue(db, "BusType").text, "CAN");
    EXPECT_EQ(manager.GetAttrValueEx(db, value, "ProtocolType"), kSigbaseFound);
    EXPECT_STREQ(value.text, "J1939");
    EXPECT_EQ(manager.GetAttrValueEx(db, value, "SPN"), kSigbaseNoAttrDef);
    // The same letters at another address than the pointer open returned. A database is recognised
    // by that pointer, so a string that merely spells the name gets kSigbaseNoDatabase, and the
    // plain call gives 0.
    const std::string notOpen = "j1939";
    EXPECT_EQ(manager.GetAttrValueEx(notOpen.c_str(), value, "DBName"), kSigbaseNoDatabase);
    EXPECT_EQ(manager.GetAttrValue(notOpen.c_str(), "DBName").number, 0);
}

TEST_F(QueryTest, EnumerationTextsAndIndexes)
{
    const char* db = open("j1939.dbc");
    EXPECT_STREQ(manager.GetAttrValueString("VFrameFormat", 3, db), "J1939PG");
    EXPECT_STREQ(manager.GetAttrValueString("VFrameFormat", 0, nullptr), "StandardCAN");
    // The indexes run from 0 to 3 here; one past the end and a negative one both give null rather
    // than a neighbouring text.
    EXPECT_EQ(manager.GetAttrValueString("VFrameFormat", 4, db), nullptr);
    EXPECT_EQ(manager.GetAttrValueString("VFrameFormat", -1, db), nullptr);
    EXPECT_EQ(manager.GetAttrValueString("NoSuchAttribute", 0, db), nullptr);
    // The whole text must match, with its case: ExtendedCAN is index 1, while extendedcan and the
    // mere beginning Extended give -1.
    EXPECT_EQ(manager.GetAttrValueIndex("VFrameFormat", "ExtendedCAN", db), 1);
    EXPECT_EQ(manager.GetAttrValueIndex("VFrameFormat", "extendedcan", db), -1);
    EXPECT_EQ(manager.GetAttrValueIndex("VFrameFormat", "Extended", db), -1);
    // SPN holds numbers and has no texts, so even the digits of a valid value are not found.
    EXPECT_EQ(manager.GetAttrValueIndex("SPN", "0", db), -1);
    EXPECT_EQ(manager.GetAttrValueIndex("NoSuchAttribute", "No", db), -1);
    const attr_def* def = manager.GetAttrDefinition("GenMsgSendType", db);
    ASSERT_NE(def, nullptr);
    // Repeated texts: the first one counts.
    EXPECT_EQ(manager.GetAttrValueIndex(*def, "NotUsed"), 1);
    EXPECT_STREQ(manager.GetAttrValueString(*def, 8), "noMsgSendType");
    EXPECT_EQ(manager.GetAttrValueIndex(*def, nullptr), -1);
}

TEST_F(QueryTest, EmptyEnumerationTextsKeepTheirIndex)
{
    SigbaseWriteManager writer(static_cast<void*>(nullptr));
    const char* db = nullptr;
    const fs::path folder = qor::testing::scratchFolder();
    ASSERT_EQ(writer.CreateDatabase("Enums", &db, (folder / "enums.dbc").string().c_str()), kSigbaseOk);
    // The values are separated by line feeds and an empty one still takes an index. "A\n\nB" is A
    // at 0, an empty text at 1 and B at 2; dropping the empty text would shift B to 1 and change
    // the meaning of stored indexes. A final line feed does not move the values before it.
    struct Case
    {
        const char* label;
        const char* values;
        const char* defaultText;
        const char* text;
        long index;
    } cases[] = {
        { "plain list", "A\nB\nC", "B", "B", 1 },
        { "empty value between", "A\n\nB", "B", "B", 2 },
        { "empty value first", "\nA", "A", "A", 1 },
        { "final line feed", "A\nB\n", "B", "B", 1 },
        { "text not listed", "A\nB", "A", "C", -1 },
    };
    // All the definitions go into one database, so each case needs a name of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = "Enum" + std::to_string(n++);
        attr_def* def = writer.CreateAttrDefinition(
            db, name.c_str(), kObjMessage, kDtypEnum, 0, c.defaultText, 0, 0, c.values, 1000);
        ASSERT_NE(def, nullptr);
        // Through the base reference the calls resolve to what SigbaseManager declares, whatever
        // the write manager has under the same names.
        SigbaseManager& reader = writer;
        const long index = reader.GetAttrValueIndex(*def, c.text);
        EXPECT_EQ(index, c.index);
        // Index and text must lead back to each other; -1 for an unlisted text is no index and
        // cannot be turned back.
        if (index >= 0) {
            EXPECT_STREQ(reader.GetAttrValueString(*def, index), c.text);
        }
        sig_db_attr_value_t value {};
        EXPECT_EQ(reader.GetAttrDefaultEx(name.c_str(), value, db), kSigbaseFound);
        // Checked against the default's text, not the searched one. They differ in the last case:
        // the default A has index 0 while C gives -1.
        EXPECT_EQ(value.number, reader.GetAttrValueIndex(*def, c.defaultText));
        EXPECT_STREQ(reader.GetAttrDefault(name.c_str(), db).text, c.defaultText);
    }
}

TEST_F(QueryTest, RecordsOutsideOpenDatabases)
{
    // Opened just for its definitions; the two records below are not part of it.
    open("j1939.dbc");
    symblk* node = sig_db_create_symbol();
    sigblk* signal = sig_db_create_sigblk();
    sig_db_attr_value_t value {};
    // A node needs its owner; a signal finds a definition in any open database.
    EXPECT_EQ(manager.GetAttrValueEx(*node, value, "NmStationAddress"), kSigbaseNoDatabase);
    EXPECT_EQ(manager.GetAttrValueEx(*signal, value, "SPN"), kSigbaseFound);
    EXPECT_EQ(value.number, 0);
    // Without an owner the Ex call above fails, but the plain call still falls back on the default
    // of an open database, 254.
    EXPECT_EQ(manager.GetAttrValue(*node, "NmStationAddress").number, 254);
    // The records were never linked into a database, so closing one would not free them and the
    // test has to.
    can_delete_symbol(nullptr, node);
    can_deallocate_sig(signal);
}

TEST_F(QueryTest, AttributesOfNodeReferences)
{
    const fs::path folder = qor::testing::scratchFolder();
    // The default 50 and the one stored value 250, for Gateway as receiver of Speed in message
    // 100, differ so that the checks below show which of the two was read.
    const std::string path = dbtest::writeText(folder / "rel.dbc",
        "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Engine Gateway\n\n"
        "BO_ 100 Data: 8 Engine\n SG_ Speed : 0|16@1+ (1,0) [0|0] \"\" Gateway\n\n"
        "BA_DEF_REL_ BU_SG_REL_ \"RxTimeout\" INT 0 1000;\n"
        "BA_DEF_DEF_REL_ \"RxTimeout\" 50;\n"
        "BA_REL_ \"RxTimeout\" BU_SG_REL_ Gateway SG_ 100 Speed 250;\n");
    const char* db = nullptr;
    ASSERT_EQ(manager.OpenDatabase(path.c_str(), &db, 0), kSigbaseOk) << manager.GetInfoStringLastDBError();
    const sigblk* speed = SigbaseManager::GetSignal(*manager.GetMessage(100ul, db), "Speed");
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(speed->receivers, nullptr);
    // Gateway is the signal's single receiver, so the head of the list is the reference that
    // BA_REL_ gives 250 to.
    const rxblk& receiver = *speed->receivers;
    sig_db_attr_value_t value {};
    EXPECT_TRUE(manager.IsAttrValueDefined(receiver, "RxTimeout"));
    EXPECT_EQ(manager.GetAttrValueEx(receiver, kRelNodeRxSig, value, "RxTimeout"), kSigbaseFound);
    EXPECT_EQ(value.number, 250);
    EXPECT_EQ(manager.GetAttrValue(receiver, kRelNodeRxSig, "RxTimeout").number, 250);
    // A zeroed reference has no node and no owner to lead to a database. The lookup fails until
    // the database is passed in, and then gives the default 50, as no value is stored here.
    rxblk bare {};
    EXPECT_EQ(manager.GetAttrValueEx(bare, kRelNodeRxSig, value, "RxTimeout"), kSigbaseNoDatabase);
    EXPECT_EQ(manager.GetAttrValueEx(bare, kRelNodeRxSig, value, "RxTimeout", db), kSigbaseFound);
    EXPECT_EQ(value.number, 50);
}

TEST_F(QueryTest, ValueDescriptions)
{
    const char* db = open("vehicle.dbc");
    const msgblk* message = manager.GetMessage("RT_SB_INS_Status", db);
    ASSERT_NE(message, nullptr);
    const sigblk* status = SigbaseManager::GetSignal(*message, "INS_Status");
    ASSERT_NE(status, nullptr);
    EXPECT_STREQ(manager.GetValueDescription(*status, 2), "Converged");
    // Status speaks of the latest lookup, so it has to be read before the next one overwrites it.
    EXPECT_EQ(manager.Status(), kSigbaseFound);
    EXPECT_EQ(manager.GetValueDescription(*status, 7), nullptr);
    EXPECT_EQ(manager.Status(), kSigbaseNoValue);
    EXPECT_EQ(manager.GetDescriptionValue(*status, "Initialised"), 1);
    EXPECT_EQ(manager.Status(), kSigbaseFound);
    // The search minds case. A text that is not found gives the largest signed 32-bit number, not
    // 0 or -1; Status is what says that this is a miss and not a value.
    EXPECT_EQ(manager.GetDescriptionValue(*status, "initialised"), 2147483647);
    EXPECT_EQ(manager.Status(), kSigbaseNoValueText);

    unsigned count = 0;
    for (SigbaseIterator<const val> it = manager.GetValueDescriptionIterator(*status); it; ++it)
        ++count;
    EXPECT_EQ(count, 3u);
}

TEST_F(QueryTest, DatabaseTexts)
{
    const fs::path folder = qor::testing::scratchFolder();
    // A CM_ that goes straight to its text, with no object keyword, is the comment of the database
    // itself.
    const std::string path = dbtest::writeText(
        folder / "texts.dbc", "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Engine\n\nCM_ \"The network\";\n");
    const char* db = nullptr;
    ASSERT_EQ(manager.OpenDatabase(path.c_str(), &db, 0), kSigbaseOk) << manager.GetInfoStringLastDBError();
    EXPECT_STREQ(manager.GetDatabaseComment(db), "The network");
    // An open database without user data gives an empty string; null, as below, means the name is
    // not that of an open database.
    EXPECT_STREQ(manager.GetUserData(db), "");
    const std::string copy = "texts";
    EXPECT_EQ(manager.GetDatabaseComment(copy.c_str()), nullptr);
    EXPECT_EQ(manager.GetUserData(copy.c_str()), nullptr);
}

TEST_F(QueryTest, MultiplexingOfRealFiles)
{
    const char* mux = open("multiplex.dbc");
    const msgblk* message = manager.GetMessage("Message1", mux);
    ASSERT_NE(message, nullptr);
    const sigblk* multiplexor = SigbaseManager::GetSignal(*message, "Multiplexor");
    const sigblk* bitK = SigbaseManager::GetSignal(*message, "BIT_K");
    const sigblk* bitL = SigbaseManager::GetSignal(*message, "BIT_L");
    ASSERT_TRUE(multiplexor && bitK && bitL);
    EXPECT_TRUE(SigbaseManager::SignalIsMultiplexor(multiplexor));
    EXPECT_FALSE(SigbaseManager::SignalIsMultiplexed(multiplexor));
    EXPECT_TRUE(SigbaseManager::SignalIsMultiplexed(bitK));
    // Compares addresses: the result is the message's own signal record, not a copy of it.
    EXPECT_EQ(SigbaseManager::GetMultiplexorSignal(bitK), multiplexor);
    EXPECT_TRUE(SigbaseManager::SignalIsMultiplexedByValue(bitK, 24));
    EXPECT_FALSE(SigbaseManager::SignalIsMultiplexedByValue(bitK, 8));
    EXPECT_TRUE(SigbaseManager::SignalIsMultiplexedByValue(bitL, 16));
    EXPECT_FALSE(SigbaseManager::SignalIsMultiplexedByValue(bitL, 17));
    // The multiplexor is not itself multiplexed, so no value selects it, not even 0.
    EXPECT_FALSE(SigbaseManager::SignalIsMultiplexedByValue(multiplexor, 0));
    EXPECT_NE(SigbaseManager::GetMultiplexorValueRanges(bitL), nullptr);
    EXPECT_EQ(SigbaseManager::GetMultiplexorValueRanges(nullptr), nullptr);
    EXPECT_FALSE(SigbaseManager::SignalIsMultiplexor(nullptr));
    EXPECT_FALSE(SigbaseManager::SignalIsMultiplexed(nullptr));

    const char* hawk = open("motohawk.dbc");
    const char* cascaded = open("issue_184_extended_mux_cascaded.dbc");
    // The answer has three states: 1 for used, 0 for not used and -1 for a feature number that is
    // not known. Testing it as a plain condition would take -1 for used. With a null database one
    // open file that uses the feature is enough, although motohawk.dbc does not.
    struct Case
    {
        const char* label;
        int feature;
        const char* db;
        int expected;
    } cases[] = {
        { "several values per signal", 1, mux, 1 },
        { "no multiplexing", 1, hawk, 0 },
        { "multiplexor that is multiplexed", 1, cascaded, 1 },
        { "any database", 1, nullptr, 1 },
        { "other feature", 2, mux, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(manager.IsNewFeatureUsed(c.feature, c.db), c.expected);
    }
    EXPECT_TRUE(manager.IsSavingOfNewFeaturePossible(1));
    EXPECT_FALSE(manager.IsSavingOfNewFeaturePossible(0));
}

TEST_F(QueryTest, ExtendedMultiplexingOfHandMadeRanges)
{
    SigbaseWriteManager writer(static_cast<void*>(nullptr));
    const char* db = nullptr;
    const fs::path folder = qor::testing::scratchFolder();
    ASSERT_EQ(writer.CreateDatabase("Mux", &db, (folder / "mux.dbc").string().c_str()), kSigbaseOk);
    msgblk* message = writer.CreateMessage(db, 0);
    sigblk* selector = writer.CreateSignal(*message, 0);
    sigblk* first = writer.CreateSignal(*message, 1);
    sigblk* second = writer.CreateSignal(*message, 2);
    // One signal at 3 and another at 5, each with a single value of the same selector, is plain
    // multiplexing and still gives 0.
    sig_db_add_multiplexor_value_range(first, selector, 3, 3);
    EXPECT_EQ(writer.IsNewFeatureUsed(1, db), 0);
    sig_db_add_multiplexor_value_range(second, selector, 5, 5);
    EXPECT_EQ(writer.IsNewFeatureUsed(1, db), 0);
    // Now the second signal has two separate values, 5 and 7, which is the first way to need the
    // extended form.
    sig_db_add_multiplexor_value_range(second, selector, 7, 7);
    EXPECT_EQ(writer.IsNewFeatureUsed(1, db), 1);
    // Clears the ranges 5 and 7, so that the next answer comes from the range 3 to 4 alone: one
    // entry that covers more than one value.
    sig_db_remove_multiplexor(second);
    sig_db_add_multiplexor_value_range(second, selector, 3, 4);
    EXPECT_EQ(writer.IsNewFeatureUsed(1, db), 1);
    sig_db_remove_multiplexor(second);
    // The third way: a single value again, but the selecting signal is itself selected by another
    // one. The ranges were cleared before, so nothing else can give the 1.
    sig_db_add_multiplexor_value_range(second, first, 1, 1);
    EXPECT_EQ(writer.IsNewFeatureUsed(1, db), 1);
}

TEST_F(QueryTest, RequiredDataSize)
{
    // Intel signals grow upwards from the start bit: 12 bits at 4 fill bits 4 to 15, so 2 bytes.
    // Motorola signals start at their highest bit and run down through each byte into the next: 12
    // bits at 0 take 1 bit of byte 0, 8 of byte 1 and 3 of byte 2, so 3 bytes, while at 7 they
    // take 8 and 4, so 2.
    struct Case
    {
        const char* label;
        unsigned start;
        unsigned length;
        bool motorola;
        unsigned bytes;
    } cases[] = {
        { "Intel 12 bits at 4", 4, 12, false, 2 },
        { "Motorola 12 bits at 7", 7, 12, true, 2 },
        { "Motorola 12 bits at 0", 0, 12, true, 3 },
        { "Intel last byte of 8", 56, 8, false, 8 },
        { "Intel one bit", 63, 1, false, 8 },
        { "Motorola 64 bits", 7, 64, true, 8 },
        { "Motorola in byte 7", 63, 8, true, 8 },
        { "Motorola across two bytes", 3, 8, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Zeroed and part of no message: start, length and the byte order flag are all that is
        // given, and the size has to follow from them.
        sigblk signal {};
        signal.start_bit = static_cast<std::uint16_t>(c.start);
        signal.length = static_cast<std::uint16_t>(c.length);
        signal.flags = c.motorola ? kSigFlagMotorola : 0;
        EXPECT_EQ(SigbaseManager::RequiredDatafieldSize(signal), c.bytes);
    }
    EXPECT_EQ(SigbaseManager::ic(3), 4u);
    EXPECT_EQ(SigbaseManager::ic(12), 11u);
    EXPECT_EQ(SigbaseManager::ic(0x10005), 2u);
    EXPECT_EQ(SigbaseManager::ic(65535), 65528u);
    for (unsigned i = 0; i < 65536; i += 7)
        EXPECT_EQ(SigbaseManager::ic(SigbaseManager::ic(i)), i);
}

} // namespace
