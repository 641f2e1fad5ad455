// The DBC text reader over small texts: statement recognition, signal parts, comments, attributes,
// value descriptions and what fails the read; file reading and refused special files.
#include "trelliq/can/sdb/dbc_reader.h"
#include "trelliq/can/sdb/internal/dbc_tokens.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace sdbapi;

namespace {

// The length is passed along with the pointer, so a text with NUL characters inside reaches the
// reader whole.
vork::RCPtr<SignalDatabase> read(const std::string& text)
{
    return loadDbcText(text.data(), static_cast<std::uint32_t>(text.size()));
}

// Looks in the first network only. If the network, frame or signal is not there, a default record
// is returned, so a test reports wrong values instead of following a null handle. Otherwise the
// reference points into the database, which the caller must keep alive while using it.
const SignalRecord& signalOf(const vork::RCPtr<SignalDatabase>& db, int frame, int signal)
{
    static const SignalRecord none;
    if (!db || db->networkCount() == 0)
        return none;
    auto f = db->networkAt(0)->frameAt(frame);
    if (!f || !f->signalAt(signal))
        return none;
    return f->signalAt(signal)->record();
}

// One row of the signal table: a single SG_ line as it stands in a file, followed by the values
// its record must hold.
struct SignalCase
{
    const char* name;
    const char* line;
    int startBit;
    int bitLength;
    // True for the order digit 0 and also when the line has no '@' part; the digit 1 gives false.
    bool bigEndian;
    bool isSigned;
    double factor;
    double offset;
    const char* unit;
    bool multiplexor;
    bool multiplexed;
    // The number after the m, so "m3" gives 3. It is 0 for a signal that is not multiplexed.
    int multiplexValue;
};

} // namespace

TEST(DbcReader, SignalParts)
{
    // The short rows pin the defaults of parts that are missing: big endian, unsigned, factor 1,
    // offset 0 and an empty unit. " SG_ S : 5|3@1" therefore is little endian but unsigned with
    // factor 1. A unit without its closing quote is dropped, so "abc" does not show up.
    const SignalCase cases[] = {
        { "plain", " SG_ S : 8|16@1+ (0.5,-10) [0|100] \"km/h\" A,B", 8, 16, false, false, 0.5, -10, "km/h", false, false, 0 },
        { "tab indented", "\tSG_ S : 3|4@0- (1,0) [0|0] \"\" X", 3, 4, true, true, 1, 0, "", false, false, 0 },
        { "column 0", "SG_ S : 1|2@1+ (2,3) [0|0] \"u\" X", 1, 2, false, false, 2, 3, "u", false, false, 0 },
        { "multiplexed little unsigned", " SG_ S m3 : 16|8@1+ (1,0) [0|0] \"\" X", 16, 8, false, false, 1, 0, "", false, true, 3 },
        { "multiplexor", " SG_ S M : 0|8@1+ (1,0) [0|0] \"\" X", 0, 8, false, false, 1, 0, "", true, false, 0 },
        // A multiplexed multiplexor keeps its layout (the M is read and the rest goes on).
        { "m3M", " SG_ S m3M : 24|4@1- (2,1) [0|0] \"V\" X", 24, 4, false, true, 2, 1, "V", false, true, 3 },
        { "order digit last", " SG_ S : 5|3@1", 5, 3, false, false, 1, 0, "", false, false, 0 },
        { "no byte order", " SG_ S : 5|3 (4,0)", 5, 3, true, false, 4, 0, "", false, false, 0 },
        { "nothing after the name", " SG_ S", 0, 0, true, false, 1, 0, "", false, false, 0 },
        { "unclosed unit", " SG_ S : 0|8@1+ (1,0) [0|0] \"abc", 0, 8, false, false, 1, 0, "", false, false, 0 },
        { "exponent factor", " SG_ S : 0|8@1+ (1E-2,+5) [0|0] \"\"", 0, 8, false, false, 0.01, 5, "", false, false, 0 },
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The message line has to come first, because a signal without a message before it is
        // dropped.
        auto db = read(std::string("BO_ 100 M: 8 N\n") + c.line + "\n");
        ASSERT_TRUE(db);
        // Must hold before signalOf is used: its default record would otherwise be compared as if
        // it had been read.
        ASSERT_EQ(db->networkAt(0)->frameAt(0)->signalCount(), 1);
        const SignalRecord& r = signalOf(db, 0, 0);
        EXPECT_EQ(r.name, "S");
        EXPECT_EQ(r.startBit, c.startBit);
        EXPECT_EQ(r.bitLength, c.bitLength);
        EXPECT_EQ(r.bigEndian, c.bigEndian);
        EXPECT_EQ(r.isSigned, c.isSigned);
        EXPECT_DOUBLE_EQ(r.factor, c.factor);
        EXPECT_DOUBLE_EQ(r.offset, c.offset);
        EXPECT_EQ(r.unit, c.unit);
        EXPECT_EQ(r.isMultiplexor, c.multiplexor);
        EXPECT_EQ(r.isMultiplexed, c.multiplexed);
        EXPECT_EQ(r.multiplexValue, c.multiplexValue);
    }
}

TEST(DbcReader, StatementPlacementAndOrder)
{
    // A message statement not in column 0 is skipped: its signal goes to the message before.
    auto db = read("BO_ 1 First: 8 A\n SG_ a : 0|8@1+ (1,0) [0|0] \"\" X\n BO_ 2 Second: 8 A\n SG_ b : 8|8@1+ (1,0) [0|0] \"\" X\n");
    ASSERT_TRUE(db);
    auto net = db->networkAt(0);
    ASSERT_EQ(net->frameCount(), 1);
    // Signal b lands in First beside a, although the text lists it under the indented message.
    EXPECT_EQ(net->frameAt(0)->signalCount(), 2);

    // Signals before any message are dropped; BU_ makes the network.
    db = read("BU_: A B\n SG_ a : 0|8@1+ (1,0) [0|0] \"\" X\n");
    ASSERT_TRUE(db);
    ASSERT_EQ(db->networkCount(), 1);
    EXPECT_EQ(db->networkAt(0)->frameCount(), 0);
    EXPECT_EQ(db->networkAt(0)->nodeCount(), 0) << "the node list does not make nodes";

    // Message parts: id with bit 31, DLC, transmitter node made on first use (empty name too).
    db = read("BO_ 2566844926 Ext: 6 Engine\nBO_ 5 NoTx: 2\nBO_ 6 Other: 8 Engine\n");
    ASSERT_TRUE(db);
    net = db->networkAt(0);
    ASSERT_EQ(net->frameCount(), 3);
    // The id keeps bit 31 as the file writes it; without that bit it would be 419361278.
    EXPECT_EQ(net->frameAt(0)->canId(), 2566844926u);
    EXPECT_EQ(net->frameAt(0)->dlc(), 6);
    EXPECT_EQ(net->frameAt(0)->transmitter(), "Engine");
    // Three messages make two nodes, in order of first use: Engine for the first and third
    // message, and the empty name for message 5, which states no transmitter.
    ASSERT_EQ(net->nodeCount(), 2);
    EXPECT_EQ(net->nodeAt(0)->name(), "Engine");
    EXPECT_EQ(net->nodeAt(0)->frameCount(), 2);
    EXPECT_EQ(net->nodeAt(1)->name(), "");

    // Other statements are skipped without a word.
    db = read("VERSION \"x\"\nNS_ :\n\tCM_\nBS_:\nVAL_TABLE_ T 1 \"a\" ;\nBO_TX_BU_ 1 : A;\nSG_MUL_VAL_ 1 a b 1-1;\n");
    ASSERT_TRUE(db);
    // None of these lines makes a network. BO_TX_BU_ and VAL_TABLE_ begin with the letters of BO_
    // and VAL_, yet must not be taken for those statements.
    EXPECT_EQ(db->networkCount(), 0);

    // Empty input: a database without networks.
    db = read("");
    ASSERT_TRUE(db);
    EXPECT_EQ(db->networkCount(), 0);
    // A null pointer with length 0 counts as empty input and still yields a database.
    db = loadDbcText(nullptr, 0);
    ASSERT_TRUE(db);
}

TEST(DbcReader, AKeywordAloneOnItsLineIsNoStatement)
{
    for (const char* keyword : { "CM_", "VAL_", "SIG_VALTYPE_", "BA_DEF_", "BA_DEF_DEF_", "BA_", "BO_" }) {
        SCOPED_TRACE(keyword);
        // The lone keyword is followed directly by a real message. If the reader went on to the
        // next line for the missing parts, the message After would be lost or misread.
        auto db = read(std::string(keyword) + "\nBO_ 7 After: 8 A\n SG_ s : 0|8@1+ (1,0) [0|0] \"\" X\nCM_ BO_ 7 \"c\";\n");
        ASSERT_TRUE(db);
        ASSERT_EQ(db->networkCount(), 1);
        auto net = db->networkAt(0);
        // Exactly one frame also shows that the lone BO_ did not make a message without id and
        // name.
        ASSERT_EQ(net->frameCount(), 1);
        EXPECT_EQ(net->frameAt(0)->name(), "After");
        EXPECT_EQ(net->frameAt(0)->signalCount(), 1);
        EXPECT_EQ(net->frameAt(0)->comment(), "c");
    }
}

TEST(DbcReader, Comments)
{
    // Shared start of the texts below: message 10 with one signal, so that the comments have
    // something to attach to.
    const std::string base = "BO_ 10 M: 8 N\n SG_ Sig : 0|8@1+ (1,0) [0|0] \"\" X\n";
    auto db = read(base + "CM_ SG_ 10 sig \"line one\nline two\nline three\";\nCM_ BO_ 10 \"msg; with \\\"semi\\\"\";\nCM_ \"net\";\nCM_ BU_ N \"node\";\n");
    ASSERT_TRUE(db);
    auto frame = db->networkAt(0)->frameAt(0);
    // The comment line says "sig" while the signal is "Sig", so the name is matched without regard
    // to case. The lines of the text are joined with CR LF, even though the input has bare line
    // feeds.
    EXPECT_EQ(frame->signalAt(0)->record().comment, "line one\r\nline two\r\nline three");
    // A semicolon inside the quotes does not end the statement, and an escaped quote neither ends
    // the text nor keeps its backslash.
    EXPECT_EQ(frame->comment(), "msg; with \"semi\"");
    EXPECT_EQ(db->networkComment(), "net");

    // Without an escaped quote backslashes stay as written.
    db = read(base + "CM_ BO_ 10 \"a\\tb\";\n");
    ASSERT_TRUE(db);
    // The expected text holds a backslash and the letter t, not a tab. Escapes are decoded only in
    // a text that has an escaped quote somewhere, as the quoted rows of the token test show.
    EXPECT_EQ(db->networkAt(0)->frameAt(0)->comment(), "a\\tb");

    // An unclosed comment fails the whole read.
    EXPECT_FALSE(read(base + "CM_ SG_ 10 Sig \"never closed\n"));
    // Here the quote is closed but the semicolon is missing, which fails the read just the same.
    EXPECT_FALSE(read(base + "CM_ \"text\" \n"));
}

TEST(DbcReader, AttributesAndValueTables)
{
    // The order of these lines matters. Some values and defaults come before their definition, and
    // the network value comes after message values, so that the checks below can tell which of
    // them depend on order.
    const std::string text = "BO_ 100 M: 8 N\n"
                             " SG_ Gear : 0|8@1+ (1,0) [0|0] \"\" X\n"
                             " SG_ Speed : 8|64@1+ (1,0) [0|0] \"\" X\n"
                             "BO_ 200 Other: 8 N\n"
                             "BA_ \"GenSigStartValue\" SG_ 100 Gear 7;\n" // before its definition
                             "BA_DEF_DEF_ \"Early\" 1;\n" // default before its definition: skipped
                             "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 100;\n"
                             "BA_DEF_ BO_ \"Kind\" ENUM \"A\",\"B\",\"C\";\n"
                             "BA_DEF_ \"BusType\" STRING ;\n"
                             "BA_DEF_ \"Early\" INT 0 10;\n"
                             "BA_DEF_ BU_ \"Hex\" HEX 0 255;\n"
                             "BA_DEF_DEF_ \"Kind\" B;\n"
                             "BA_ \"Kind\" BO_ 100 \"C\";\n"
                             "BA_ \"Kind\" BO_ 200 1;\n" // a plain value: the text up to the semicolon
                             "BA_ \"BusType\" \"CAN\";\n" // network value after a message value
                             "BA_ \"GenMsgCycleTime\" BO_ 200 250;\n" // no definition
                             "BA_ \"DBName\" \"Powertrain\";\n"
                             "VAL_ 100 gear 3 \"Three\" 2 \"Two\" -1 \"Bad\" 0 \"Zero\" ;\n"
                             "SIG_VALTYPE_ 100 Gear : 1;\n"
                             "SIG_VALTYPE_ 100 Speed : 2;\n"; // a double
    auto db = read(text);
    ASSERT_TRUE(db);
    auto net = db->networkAt(0);
    // The DBName attribute becomes the name of the network, and findNetworks finds it without
    // regard to case.
    EXPECT_EQ(net->name(), "Powertrain");
    ASSERT_EQ(db->findNetworks("POWERTRAIN").size(), 1u);

    const SignalRecord& gear = signalOf(db, 0, 0);
    // The start value is taken although its line comes before the definition of the attribute.
    EXPECT_TRUE(gear.hasStartValue);
    EXPECT_DOUBLE_EQ(gear.startValue, 7);
    EXPECT_EQ(gear.valueType, 1);
    EXPECT_EQ(signalOf(db, 0, 1).valueType, 2);
    // The VAL_ line writes "gear" in lower case and still reaches Gear; its entries stay in file
    // order and are not sorted by value.
    ASSERT_EQ(gear.valueTable.size(), 4u) << "a negative value is an entry like any other";
    EXPECT_EQ(gear.valueTable[0].value, 3);
    EXPECT_EQ(gear.valueTable[1].text, "Two");
    EXPECT_EQ(gear.valueTable[2].value, -1);
    EXPECT_EQ(gear.valueTable[2].text, "Bad");
    EXPECT_EQ(gear.valueTable[3].value, 0);

    auto kind = db->findAttributeDefinition("Kind");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->enumTexts, (std::vector<std::string> { "A", "B", "C" }));
    // The default of an ENUM is kept as its text, here written without quotes in the file.
    EXPECT_EQ(kind->defaultText, "B");
    // The default of 1 came before the definition and was skipped, so the number stays 0. Unlike a
    // start value, a default needs its definition first.
    EXPECT_EQ(db->findAttributeDefinition("Early")->defaultNumber.integer, 0);
    // HEX has no value type of its own here; it is kept as Int.
    EXPECT_EQ(db->findAttributeDefinition("Hex")->valueType, ValueType::Int);
    EXPECT_EQ(db->findAttributeDefinition("Hex")->objectType, ObjectType::Node);

    auto m = net->frameAt(0);
    // The one attribute is Kind. The BusType line that follows belongs to the network and must not
    // be added to a message.
    ASSERT_EQ(m->attributes().size(), 1u);
    EXPECT_EQ(m->attributes()[0].text, "C");
    const AttributeValue* bus = db->findAttribute("BusType");
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->text, "CAN");
    // The cycle time is set although its attribute has no definition. It does not join the
    // attribute list, which is why the next check expects Kind alone.
    EXPECT_EQ(net->frameAt(1)->cycleTime(), 250);
    ASSERT_EQ(net->frameAt(1)->attributes().size(), 1u);
    // An unquoted value is kept as written: the 1 is not used as an index, which would have given
    // "B".
    EXPECT_EQ(net->frameAt(1)->attributes()[0].text, "1");
    // A message without a cycle time line reports -1, which keeps it apart from a cycle time of 0.
    EXPECT_EQ(m->cycleTime(), -1);
}

// Value descriptions keep every pair in file order, negative values among them (a signed signal's
// "not available" texts); the list ends at the first pair that is no number and a text.
TEST(DbcReader, ValueDescriptionsKeepNegativeValues)
{
    struct Case
    {
        const char* name;
        // The rest of the VAL_ line after the signal name, with its semicolon.
        const char* pairs;
        std::vector<std::pair<std::int32_t, std::string>> expected;
    };
    // Values are kept as 32-bit patterns, so 4294967295 comes out as -1. When the list ends early,
    // later good pairs are lost too: after the lone minus, 2 "Two" is not read.
    const Case cases[] = {
        { "negative first", "-1 \"SNA\" 0 \"Off\" 1 \"On\" ;", { { -1, "SNA" }, { 0, "Off" }, { 1, "On" } } },
        { "negative last", "0 \"Zero\" 127 \"Max\" -128 \"Min\" ;", { { 0, "Zero" }, { 127, "Max" }, { -128, "Min" } } },
        { "only negatives", "-2 \"Fault\" -1 \"Init\" ;", { { -2, "Fault" }, { -1, "Init" } } },
        { "plus sign", "+5 \"Five\" ;", { { 5, "Five" } } },
        { "lowest 32-bit value", "-2147483648 \"Low\" ;", { { std::numeric_limits<std::int32_t>::min(), "Low" } } },
        { "past 31 bits keeps the bits", "4294967295 \"All\" ;", { { -1, "All" } } },
        { "a lone minus ends the list", "1 \"One\" - \"Bad\" 2 \"Two\" ;", { { 1, "One" } } },
        { "a word ends the list", "1 \"One\" x \"Bad\" ;", { { 1, "One" } } },
        { "a number without text ends it", "1 \"One\" -3 ;", { { 1, "One" } } },
        { "empty", ";", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This call must stay above the local vector named read, which hides the function of that
        // name for the rest of the loop body.
        auto db = read(std::string("BO_ 100 M: 8 N\n SG_ S : 0|8@1- (1,0) [0|0] \"\" X\nVAL_ 100 S ") + c.pairs + "\n");
        ASSERT_TRUE(db);
        std::vector<std::pair<std::int32_t, std::string>> read;
        for (const ValueDescription& d : signalOf(db, 0, 0).valueTable)
            read.emplace_back(d.value, d.text);
        EXPECT_EQ(read, c.expected);
    }
}

// A number range needs both ends: a definition missing either is left out, the others are kept.
TEST(DbcReader, ARangedAttributeDefinitionNeedsBothEnds)
{
    struct Case
    {
        const char* line;
        bool defined;
    };
    // A word in place of a number counts as a missing end: "x 10" fails at its first end, although
    // a number follows.
    const Case cases[] = {
        { "BA_DEF_ \"A\" INT 0 10;", true },
        { "BA_DEF_ \"A\" INT -5;", false },
        { "BA_DEF_ \"A\" INT x 10;", false },
        { "BA_DEF_ \"A\" INT ;", false },
        { "BA_DEF_ \"A\" FLOAT 0.5 2.5;", true },
        { "BA_DEF_ \"A\" FLOAT 0.5;", false },
        { "BA_DEF_ \"A\" FLOAT x 2.5;", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A second definition follows the tested one, to show that leaving out a definition
        // neither fails the read nor takes the next line with it.
        auto db = read(std::string(c.line) + "\nBA_DEF_ \"B\" STRING ;\n");
        ASSERT_TRUE(db);
        EXPECT_EQ(db->findAttributeDefinition("A") != nullptr, c.defined);
        EXPECT_TRUE(db->findAttributeDefinition("B")) << "the next definition is read";
    }
}

// ENUM texts: each further text needs a ',' right after the closing quote before it; the list ends
// at the first text that does not follow so, and the definition is made with the texts read so far.
TEST(DbcReader, EnumTextsFollowCommasDirectlyAfterTheClosingQuote)
{
    struct Case
    {
        const char* name;
        const char* texts;
        std::vector<std::string> expected;
    };
    // White space is allowed after the comma but not before it: "A", "B" gives two texts, while
    // "A" ,"B" gives one. A missing semicolon does no harm, and an empty text counts as a text.
    const Case cases[] = {
        { "comma separated", "\"A\",\"B\",\"C\";", { "A", "B", "C" } },
        { "blank after the comma", "\"A\", \"B\";", { "A", "B" } },
        { "no comma", "\"A\" \"B\";", { "A" } },
        { "no comma after the second", "\"A\",\"B\" \"C\";", { "A", "B" } },
        { "blank before the comma", "\"A\" ,\"B\";", { "A" } },
        { "comma then no text", "\"A\",;", { "A" } },
        { "comma then a word", "\"A\",B,\"C\";", { "A" } },
        { "no semicolon", "\"A\",\"B\"", { "A", "B" } },
        { "empty text kept", "\"\",\"B\";", { "", "B" } },
        { "no texts", ";", {} },
        { "a word first", "A,\"B\";", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto db = read(std::string("BA_DEF_ BO_ \"E\" ENUM ") + c.texts + "\nBA_DEF_ \"After\" STRING ;\n");
        ASSERT_TRUE(db);
        auto def = db->findAttributeDefinition("E");
        // The definition must exist even in the rows that expect no texts, so an ENUM without a
        // readable text is still defined, with an empty list.
        ASSERT_TRUE(def);
        EXPECT_EQ(def->valueType, ValueType::Enum);
        EXPECT_EQ(def->objectType, ObjectType::Message);
        EXPECT_EQ(def->enumTexts, c.expected);
        EXPECT_TRUE(db->findAttributeDefinition("After"));
    }
}

// A value type line takes 1 (float) or 2 (double); any other number or none gives 0, and a line
// without its ':' is skipped, leaving what an earlier line set.
TEST(DbcReader, SignalValueTypeTakesOnlyFloatOrDouble)
{
    struct Case
    {
        const char* line;
        int valueType;
    };
    // A result of 1 means the line was skipped, and 0 means it was taken and reset the type. The
    // number is read whole, so 12 gives 0 and not 1. The signal name is matched with its case
    // here, so "s" does not reach S, unlike in CM_ and VAL_ lines. An id without a message changes
    // nothing either.
    const Case cases[] = {
        { "SIG_VALTYPE_ 100 S : 2;", 2 },
        { "SIG_VALTYPE_ 100 S : 1;", 1 },
        { "SIG_VALTYPE_ 100 S : 0;", 0 },
        { "SIG_VALTYPE_ 100 S : 3;", 0 },
        { "SIG_VALTYPE_ 100 S : 12;", 0 },
        { "SIG_VALTYPE_ 100 S : ;", 0 },
        { "SIG_VALTYPE_ 100 S :", 0 },
        { "SIG_VALTYPE_ 100 S 2;", 1 },
        { "SIG_VALTYPE_ 100 s : 2;", 1 },
        { "SIG_VALTYPE_ 101 S : 2;", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The first value type line sets 1 before the tested line runs. Without it, a skipped line
        // and one that gives 0 could not be told apart.
        auto db = read(std::string("BO_ 100 M: 8 N\n SG_ S : 0|32@1+ (1,0) [0|0] \"\" X\n"
                                   "SIG_VALTYPE_ 100 S : 1;\n")
            + c.line + "\n");
        ASSERT_TRUE(db);
        EXPECT_EQ(signalOf(db, 0, 0).valueType, c.valueType);
    }
}

TEST(DbcReader, FileLinesDropCarriageReturns)
{
    const auto folder = qor::testing::scratchFolder();
    // Carriage returns stand both at the line ends and inside the quoted comment, since the two
    // places show different effects below.
    const std::string text = "BO_ 1 M: 8 N\r\n SG_ S : 0|8@1+ (1,0) [0|0] \"u\" X\r\nCM_ BO_ 1 \"a\r\nb\";\r\n";
    qor::testing::writeFile(folder / "crlf.dbc", text);
    auto db = loadDbcFile((folder / "crlf.dbc").wstring());
    ASSERT_TRUE(db);
    // The file's own carriage return is dropped, and the reader then joins the two lines with CR
    // LF, so there is one carriage return and not two.
    EXPECT_EQ(db->networkAt(0)->frameAt(0)->comment(), "a\r\nb");
    EXPECT_EQ(signalOf(db, 0, 0).unit, "u");
    EXPECT_EQ(db->networkAt(0)->frameAt(0)->transmitter(), "N") << "the last word before the line end stays whole";

    // In memory the carriage return stays inside the line.
    auto mem = read(text);
    ASSERT_TRUE(mem);
    // Here the carriage return from the text stays and the joining CR LF is added behind it, hence
    // two in a row.
    EXPECT_EQ(mem->networkAt(0)->frameAt(0)->comment(), "a\r\r\nb");
    // Text read as a file's lines reads as the file does.
    auto asFile = readDbc(text, true);
    // With true as its second argument, readDbc treats the text in memory as lines of a file, so
    // the results match those of loadDbcFile above.
    ASSERT_TRUE(asFile);
    EXPECT_EQ(asFile->networkAt(0)->frameAt(0)->comment(), "a\r\nb");
    EXPECT_EQ(signalOf(asFile, 0, 0).unit, "u");
    EXPECT_EQ(asFile->networkAt(0)->frameAt(0)->transmitter(), "N");

    // A missing file gives a null database, not an exception.
    EXPECT_FALSE(loadDbcFile((folder / "missing.dbc").wstring()));
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        qor::testing::Deadline deadline(5000, "reading " + name);
        EXPECT_FALSE(loadDbcFile(path.wstring()));
    }
}

TEST(DbcReader, HostileInputEndsQuickly)
{
    // Long runs without structure, deep quote nesting and huge numbers read without trouble.
    const std::string cases[] = {
        std::string(200000, '"'),
        "BO_ " + std::string(100000, '9') + " M: " + std::string(5000, '9') + " N\n",
        "BO_ 1 M: 8 N\n SG_ S : 0|8@1+ (" + std::string(100000, '1') + ",0) [0|0] \"\" X\n",
        "CM_ \"" + std::string(1000, '\\') + "\";\n",
        std::string("BO_ 1 M: 8 N\n\0 SG_ \0 : \0", 22),
        "BA_DEF_ BO_ \"E\" ENUM " + std::string(5000, ',') + ";\nVAL_ 1 S " + std::string(5000, '1') + "\n",
    };
    // One deadline covers the whole table, so a single text that takes too long is enough to
    // exceed it.
    qor::testing::Deadline deadline(20000, "hostile DBC texts");
    // Nothing is expected of the result, which may be a database or null; the check is that every
    // read returns. The text with NUL characters is built with an explicit length, as it would
    // otherwise end at the first one.
    for (const std::string& text : cases) {
        auto db = read(text);
        (void)db;
    }
}

namespace {

using sdbapi::detail::Cursor;

// Folds success and value into one string for the table. On failure the value is left out, so the
// table does not show what a failed number reader leaves in its variable.
std::string shown(bool ok, const std::string& value)
{
    return ok ? value : "no";
}

// A cursor reads only its own text: a number stops at its end though the characters behind it go on.
TEST(DbcTokens, NumbersStopWhereTheCursorsTextEnds)
{
    // The text is chosen so that reading too far gives a different but valid number: the view of
    // three characters holds "1.5", while the characters behind it would make it 1.5e39.
    const std::string line = "1.5e39 7";
    const std::string_view own = std::string_view(line).substr(0, 3);
    Cursor real(own);
    double value = 0;
    ASSERT_TRUE(real.realNumber(value));
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(real.position(), 3u);
    EXPECT_TRUE(real.atEnd());
    // The view is the single character "1"; the point behind it belongs to the text but not to the
    // cursor.
    Cursor whole(std::string_view(line).substr(0, 1));
    std::int64_t number = 0;
    ASSERT_TRUE(whole.signedNumber(number));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(whole.position(), 1u);
    // digits and quoted texts stop at the view's end too, though more digits or a closing quote follow
    const std::string digits = "4096 \"ab\" 3";
    // The view holds "40" out of "4096", so a reader that ran past its end would return 4096.
    Cursor count(std::string_view(digits).substr(0, 2));
    std::uint32_t unsignedValue = 0;
    ASSERT_TRUE(count.unsignedNumber(unsignedValue));
    EXPECT_EQ(unsignedValue, 40u);
    EXPECT_EQ(count.position(), 2u);
    Cursor negative(std::string_view("-4096").substr(0, 3));
    std::int64_t signedValue = 0;
    ASSERT_TRUE(negative.signedNumber(signedValue));
    EXPECT_EQ(signedValue, -40);
    EXPECT_EQ(negative.position(), 3u);
    // Starting at the opening quote, three characters cover the quote and "ab" but not the closing
    // quote.
    Cursor open(std::string_view(digits).substr(5, 3));
    std::string text = "unset";
    EXPECT_FALSE(open.quoted(text)) << "the closing quote lies outside the view";
    // Although quoted reports failure, it hands out the text read so far and moves to the end of
    // the view. A caller must therefore go by the return value, not by the text.
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(open.position(), 3u);
    // One character more brings the closing quote into the view, and the same text now succeeds.
    Cursor closed(std::string_view(digits).substr(5, 4));
    EXPECT_TRUE(closed.quoted(text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(closed.position(), 4u);
    // a plain value runs to the view's end, not into the characters behind it
    Cursor plain(std::string_view(line).substr(0, 4));
    EXPECT_EQ(plain.plainValue(), "1.5e");
    EXPECT_EQ(plain.position(), 4u);
    EXPECT_TRUE(plain.atEnd());
    // A call at the end gives an empty text and does not move, so a loop over plain values must
    // check atEnd or the empty result to finish.
    EXPECT_EQ(plain.plainValue(), "");
    EXPECT_EQ(plain.position(), 4u);
}

TEST(DbcTokens, EachReaderTakesItsTokenOrLeavesThePositionAlone)
{
    using Read = std::function<std::string(Cursor&)>;
    // These wrappers give the cursor's readers, whose signatures differ, one common form: they
    // take the cursor and return a string, so a single table can drive them all.
    const Read word = [](Cursor& c) { return c.word(); };
    const Read plain = [](Cursor& c) { return c.plainValue(); };
    const Read unsignedNumber = [](Cursor& c) {
        // The start value 7 is no expected result in the table, so a reader that reports success
        // without storing a number is noticed.
        std::uint32_t v = 7;
        const bool ok = c.unsignedNumber(v);
        return shown(ok, std::to_string(v));
    };
    const Read signedNumber = [](Cursor& c) {
        std::int64_t v = 7;
        const bool ok = c.signedNumber(v);
        return shown(ok, std::to_string(v));
    };
    const Read real = [](Cursor& c) {
        double v = 7;
        const bool ok = c.realNumber(v);
        // std::to_string writes six decimals, which is why the table builds its expected texts
        // with the same call: 1500.0 becomes "1500.000000" on both sides.
        return shown(ok, std::to_string(v));
    };
    const Read quoted = [](Cursor& c) {
        std::string text = "unset";
        const bool ok = c.quoted(text);
        // Unlike the numbers, the text is shown on failure as well. That separates an unterminated
        // text, which gives "no abc", from a missing quote, which leaves "unset".
        return (ok ? "ok " : "no ") + text;
    };
    const auto character = [](char wanted) {
        // The wanted character is captured by value, because the returned function runs long after
        // this call has ended.
        return Read([wanted](Cursor& c) { return c.character(wanted) ? std::string("ok") : std::string("no"); });
    };
    const auto keyword = [](const char* wanted) {
        return Read([wanted](Cursor& c) { return c.keywordWithSeparator(wanted) ? std::string("ok") : std::string("no"); });
    };
    const auto literal = [](const char* wanted) {
        return Read([wanted](Cursor& c) { return c.literal(wanted) ? std::string("ok") : std::string("no"); });
    };
    struct Case
    {
        const char* name;
        std::string text;
        Read read;
        std::string result;
        // Where the cursor must stand afterwards, in failing rows too. Failed numbers, characters,
        // keywords and literals leave it at 0, even after leading blanks. plainValue skips the
        // blanks although no value follows, and an unterminated quoted text uses up the rest.
        std::size_t position;
    };
    // Integers wrap instead of failing: 4294967297 is 2^32 + 1 and gives 1, and 2^64 - 1 gives -1
    // as a signed number. A real number can use up more characters than it converts: "1.2.3" moves
    // five characters but gives 1.2, and "+-1" moves three and gives 0. A keyword needs white
    // space or a colon behind it, and that separator is not consumed: " BO_ 1" stops at 4, on the
    // blank.
    const Case cases[] = {
        { "word after white space", " \t Engine_1 rest", word, "Engine_1", 11 },
        { "word up to punctuation", "abc,def", word, "abc", 3 },
        { "no word at punctuation", ",x", word, "", 0 },
        { "word to the end", "tail", word, "tail", 4 },
        { "unsigned digits", " 42x", unsignedNumber, "42", 3 },
        { "unsigned wraps at 32 bits", "4294967297", unsignedNumber, "1", 10 },
        { "unsigned without digits", "  x", unsignedNumber, "no", 0 },
        { "unsigned at the end", "   ", unsignedNumber, "no", 0 },
        { "negative", " -17;", signedNumber, "-17", 4 },
        { "plus sign", "+5", signedNumber, "5", 2 },
        { "sign apart from digits", "- 5", signedNumber, "no", 0 },
        { "sign alone", "-", signedNumber, "no", 0 },
        { "signed wraps at 64 bits", "18446744073709551615", signedNumber, "-1", 20 },
        { "real with exponent", " 1.5e3;", real, std::to_string(1500.0), 6 },
        { "real with plus sign", "+2.5", real, std::to_string(2.5), 4 },
        { "two signs read as zero", "+-1", real, std::to_string(0.0), 3 },
        { "the longest number prefix", "1.2.3", real, std::to_string(1.2), 5 },
        { "real out of range", "1e999", real, std::to_string(HUGE_VAL), 5 },
        { "negative real", "-0.25 x", real, std::to_string(-0.25), 5 },
        { "no real", "; 1", real, "no", 0 },
        { "a minus sign before a word is zero", "   -inf;", real, std::to_string(0.0), 4 },
        { "a plus sign before a word is zero", "    +nan x", real, std::to_string(0.0), 5 },
        { "plain value to white space", " abc def", plain, "abc", 4 },
        { "plain value to a semicolon", "a;b", plain, "a", 1 },
        { "plain value to the end", "  x=1", plain, "x=1", 5 },
        { "plain value of one character at the end", "z", plain, "z", 1 },
        { "no plain value at the end", "  ", plain, "", 2 },
        { "no plain value at a semicolon", " ;x", plain, "", 1 },
        { "quoted text", " \"hi there\" x", quoted, "ok hi there", 11 },
        { "escapes kept without an escaped quote", "\"a\\nb\"", quoted, "ok a\\nb", 6 },
        { "escapes decoded with an escaped quote", "\"a\\\"b\\tc\\rd\\ne\"", quoted,
            "ok a\"b\tc\rd\ne", 15 },
        { "an unknown escape drops both", "\"\\\"x\\qy\"", quoted, "ok \"xy", 8 },
        { "unterminated text", "\"abc", quoted, "no abc", 4 },
        { "no quote", " x", quoted, "no unset", 0 },
        { "character after white space", "  ;", character(';'), "ok", 3 },
        { "another character", " x", character(';'), "no", 0 },
        { "no character at the end", "  ", character('\0'), "no", 0 },
        { "keyword and white space", " BO_ 1", keyword("BO_"), "ok", 4 },
        { "keyword and colon", "BO_:x", keyword("BO_"), "ok", 4 },
        { "keyword as a prefix of a word", "BO_TX_BU_", keyword("BO_"), "no", 0 },
        { "keyword at the end", "BO_", keyword("BO_"), "no", 0 },
        { "literal", "abc", literal("ab"), "ok", 2 },
        { "literal skips no white space", " ab", literal("ab"), "no", 0 },
        { "literal longer than the rest", "a", literal("ab"), "no", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cursor for each row, so the expected positions count from the start of that
        // row's text.
        Cursor cursor(c.text);
        // The reader runs inside this check, so the position can only be compared after it.
        EXPECT_EQ(c.read(cursor), c.result);
        EXPECT_EQ(cursor.position(), c.position);
    }
    // The helpers that return a number directly have no way to report failure: surrounding blanks
    // are accepted, and a text without a number gives 0, the same as a real zero.
    EXPECT_EQ(sdbapi::detail::signedNumberOf(" -12 "), -12);
    EXPECT_EQ(sdbapi::detail::signedNumberOf("x"), 0);
    EXPECT_DOUBLE_EQ(sdbapi::detail::realNumberOf("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(sdbapi::detail::realNumberOf(""), 0.0);
}

} // namespace
