// LDF to DBC text: the writer's lines, the DBC name rule, the version decision and the atomic save.
#include "ldf_test_support.h"

#include "platform/files/atomic_save.h"
#include "zorov/core/placeholder_names.h"
#include "zorov/core/tests/dbc_test_support.h"
#include "zorov/ldf/converter.h"
#include "zorov/ldf/internal/converter_internal.h"
#include "zorov/ldf/internal/parse_tree.h"
#include "zorov/ldf/internal/run_state.h"
#include "zorov/ldf/internal/write_dbc.h"
#include "zorov/ldf/internal/write_interface.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ldf_test::baseLdf;
using ldf_test::edited;
using namespace zorov_ldf;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class StringSink final : public OutputSink
{
public:
    void write(const std::string& part) override { text += part; }
    std::string text;
};

// A sink that takes the text in pieces gets the same text as one that takes it whole, in one write.
TEST(LdfToDbc, SinkOfPiecesGetsTheWholeText)
{
    class CountingSink final : public OutputSink
    {
    public:
        void write(const std::string& part) override
        {
            text += part;
            ++writes;
        }
        std::string text;
        int writes = 0;
    };
    class PieceSink final : public OutputSink
    {
    public:
        void write(const std::string&) override { ADD_FAILURE() << "the pieces are joined"; }
        void begin(std::size_t size) override { announced = size; }
        void writePieces(std::span<const std::string_view> pieces) override
        {
            for (const std::string_view piece : pieces)
                text.append(piece);
        }
        std::string text;
        std::size_t announced = 0;
    };
    const std::string ldf = (fs::path(QOR_TEST_DATA) / "worked_outline.ldf").string();
    ASSERT_EQ(ParseFile(ldf.c_str()), 0);
    CountingSink whole;
    ASSERT_EQ(PrintDBToSink(&whole, "Korvid"), 0);
    EXPECT_EQ(whole.writes, 1);
    EXPECT_EQ(whole.text, qor::testing::readFile(fs::path(QOR_TEST_DATA) / "worked_outline.dbc"));
    ASSERT_EQ(ParseFile(ldf.c_str()), 0);
    PieceSink pieces;
    ASSERT_EQ(PrintDBToSink(&pieces, "Korvid"), 0);
    EXPECT_EQ(pieces.text, whole.text);
    EXPECT_EQ(pieces.announced, whole.text.size());
}

// A sink that lends room for the lines, kept apart so that each commit shows what was made in it.
class LendingSink final : public OutputSink
{
public:
    /// Each room as large as asked plus extra, or one byte too small with extra -1; after lends
    /// rooms, none.
    LendingSink(long extra, int lends)
        : mExtra(extra)
        , mLends(lends)
    {
    }
    void write(const std::string&) override { ADD_FAILURE() << "the pieces are joined"; }
    void begin(std::size_t size) override { announced = size; }
    void writePieces(std::span<const std::string_view> pieces) override
    {
        countCall();
        for (const std::string_view piece : pieces)
            text.append(piece);
    }
    std::span<char> lend(std::size_t size) override
    {
        // A sink that keeps the text would have to grow past it.
        EXPECT_LE(text.size() + size, announced) << "room asked past the text's end";
        if (lent == mLends)
            return {};
        ++lent;
        mRoom.assign(static_cast<std::size_t>(static_cast<long>(size) + mExtra), '\0');
        return mRoom;
    }
    void commit(std::size_t used) override
    {
        countCall();
        EXPECT_LE(used, mRoom.size());
        text.append(mRoom.data(), std::min(used, mRoom.size()));
        ++commits;
    }
    /// The call (writePieces or commit) that throws as a full disk would; 0 for none.
    int failAt = 0;
    std::string text;
    std::size_t announced = 0;
    int lent = 0, commits = 0, calls = 0;

private:
    void countCall()
    {
        if (++calls == failAt)
            throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
    }
    long mExtra;
    int mLends;
    std::vector<char> mRoom;
};

// Many schedule entries between a table's name lines and the other attribute lines.
std::string manyEntriesLdf()
{
    std::string entries;
    for (int i = 0; i < 30000; ++i)
        entries += i % 2 ? "    F1 delay 10 ms;\n" : "    F2 delay 2.5 ms;\n";
    return edited(baseLdf(), "    F1 delay 10 ms;\n", entries);
}

// A sink that lends room gets the same text, however much room it lends and when it stops lending.
TEST(LdfToDbc, SinkLendingRoomGetsTheWholeText)
{
    const std::string ldf = manyEntriesLdf();
    const auto whole = ldf_test::convert(ldf);
    ASSERT_EQ(whole.printResult, 0);
    struct Case
    {
        const char* what;
        long extra;
        int lends;
        bool commits;
    };
    const Case cases[] = {
        { "each room as large as asked", 0, 1 << 30, true },
        { "rooms far larger than a line", 1 << 20, 1 << 30, true },
        { "rooms a little larger than a line", 100, 1 << 30, true },
        { "lends once, then none", 4096, 1, true },
        { "lends too little", -1, 1 << 30, false },
        { "lends none", 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ldf_test::MemoryText memory(ldf);
        ASSERT_EQ(ParseFile(memory.path().c_str()), 0);
        LendingSink sink(c.extra, c.lends);
        ASSERT_EQ(PrintDBToSink(&sink, "Korvid"), 0);
        EXPECT_TRUE(sink.text == whole.dbc);
        EXPECT_EQ(sink.text.size(), whole.dbc.size());
        EXPECT_EQ(sink.commits > 0, c.commits);
    }
    // Schedule lines that end a few bytes before the text does: no room is asked past its end.
    const auto written = [](OutputSink& sink) {
        cleanupRun();
        VWriteDBC writer;
        for (int entry = 0; entry < 40; ++entry)
            writer.DBWriteScheduleEntry(3, entry, 60 - entry, 2.5f * static_cast<float>(entry));
        writer.setOutput(&sink);
        EXPECT_EQ(writer.DBWriteFile(), 0);
        writer.setOutput(nullptr);
    };
    StringSink plain;
    written(plain);
    ASSERT_TRUE(plain.text.ends_with("\nBA_ \"LinScheduleTable3_39\" BO_ 21 97.5;\n\n\n")) << plain.text;
    for (const long extra : { 0L, 1L << 16 }) {
        SCOPED_TRACE(extra);
        LendingSink sink(extra, 1 << 30);
        written(sink);
        EXPECT_EQ(sink.text, plain.text);
        EXPECT_GT(sink.commits, 0);
    }
    cleanupRun();
}

// The frame attribute lines of a schedule entry carry the DBC form of any name they are given.
TEST(LdfToDbc, FrameAttributeLinesOfAnyName)
{
    struct Case
    {
        std::string name;
        std::string written;
    };
    const std::vector<Case> cases = { { "LinScheduleTable3_12", "LinScheduleTable3_12" },
        { "bad name", "bad_name" }, { "9lives", "_9lives" },
        { "LinScheduleTable123456789_123456789", "LinScheduleTable123456789123456" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cleanupRun();
        VWriteDBC writer;
        writer.DBWriteFrameAttributeDefinition(c.name, -1, -1, 100000);
        writer.DBWriteFrameAttributeValue(33, c.name, 2.5f);
        StringSink sink;
        writer.setOutput(&sink);
        ASSERT_EQ(writer.DBWriteFile(), 0);
        EXPECT_TRUE(contains(sink.text, "\nBA_DEF_  BO_  \"" + c.written + "\" FLOAT -1 100000;\n"))
            << sink.text;
        EXPECT_TRUE(contains(sink.text, "\nBA_DEF_DEF_  \"" + c.written + "\" -1;\n")) << sink.text;
        EXPECT_TRUE(contains(sink.text, "\nBA_ \"" + c.written + "\" BO_ 33 2.5;\n")) << sink.text;
    }
    cleanupRun();
}

// The example of a master, two slaves, one signal in one frame and one schedule table, written by hand.
TEST(LdfToDbc, WorkedExampleIsWrittenByteForByte)
{
    const fs::path out = qor::testing::scratchFolder() / "worked_outline.dbc";
    const std::string ldf = (fs::path(QOR_TEST_DATA) / "worked_outline.ldf").string();
    ASSERT_EQ(ParseFile(ldf.c_str()), 0);
    EXPECT_EQ(PrintDB(out.string().c_str(), "Korvid"), 0);
    const std::string written = qor::testing::readFile(out);
    EXPECT_EQ(written, qor::testing::readFile(fs::path(QOR_TEST_DATA) / "worked_outline.dbc"));

    zorov_test::Db db;
    ASSERT_EQ(db.readText(written), 0);
    int nodes = 0;
    for (const symblk* node = db.nodes; node; node = node->next)
        ++nodes;
    EXPECT_EQ(nodes, 3);
    int messages = 0;
    for (const msgblk* message = db.messages; message; message = message->next)
        ++messages;
    EXPECT_EQ(messages, 3);
}

TEST(LdfToDbc, ByteArraySignalBecomesOneSignalPerByte)
{
    std::string text = edited(
        baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n", "  Sig2: 4, 1, M, S1, S2;\n  Arr: 24, {1, 2, 3}, S1, M;\n");
    text = edited(text, "  F2: 17, M {\n", "  F3: 18, S1, 4 {\n    Arr, 8;\n  }\n  F2: 17, M {\n");
    const auto conversion = ldf_test::convert(text);
    ASSERT_EQ(conversion.parseErrors, 0);
    ASSERT_EQ(conversion.printResult, 0) << conversion.messages;
    for (const char* line : { " SG_ Arr_BAByte_0 : 8|8@1+ (1,0) [0|0] \"\"  M\n",
             " SG_ Arr_BAByte_1 : 16|8@1+ (1,0) [0|0] \"\"  M\n",
             " SG_ Arr_BAByte_2 : 24|8@1+ (1,0) [0|0] \"\"  M\n",
             "BA_ \"LinInitValue\" SG_ 18 Arr_BAByte_0 1;\n", "BA_ \"LinInitValue\" SG_ 18 Arr_BAByte_1 2;\n",
             "BA_ \"LinInitValue\" SG_ 18 Arr_BAByte_2 3;\n" }) {
        EXPECT_TRUE(contains(conversion.dbc, line)) << line;
    }
    EXPECT_FALSE(contains(conversion.dbc, " SG_ Arr :"));
    zorov_test::Db db;
    EXPECT_EQ(db.readText(conversion.dbc), 0);
}

// The frame bits a DBC signal covers, by an independent model of the two layouts: Intel from the start
// bit upward through the bytes, Motorola from the most significant bit at the start bit downward,
// leaving each byte at its bit 0 for bit 7 of the next one. Bits are numbered 8 * byte + bit.
std::vector<int> coveredBits(const sigblk& signal)
{
    std::vector<int> bits;
    int bit = signal.start_bit;
    const bool motorola = (signal.flags & 1) != 0;
    for (int k = 0; k < signal.length; ++k) {
        bits.push_back(bit);
        if (!motorola)
            ++bit;
        else if (bit % 8 == 0)
            bit += 15;
        else
            --bit;
    }
    std::sort(bits.begin(), bits.end());
    return bits;
}

// Most significant bit first, as the bits of a Motorola signal are read.
std::vector<int> msbFirst(const sigblk& signal)
{
    std::vector<int> bits;
    int bit = signal.start_bit;
    for (int k = 0; k < signal.length; ++k) {
        bits.push_back(bit);
        bit = bit % 8 == 0 ? bit + 15 : bit - 1;
    }
    return bits;
}

const sigblk* signalNamed(const zorov_test::Db& db, const std::string& name)
{
    for (const msgblk* m = db.messages; m; m = m->next) {
        for (const sigblk* s = m->signals; s; s = s->next) {
            if (name == s->name)
                return s;
        }
    }
    return nullptr;
}

// LIN_sig_byte_order_big_endian: every signal is written in Motorola order over the bits it has in the
// frame; a signal of whole bytes from a byte border has its most significant byte first; one that
// crosses a byte border in part of a byte is refused by name, and nothing is written.
TEST(LdfToDbc, BigEndianSignalsAreWrittenInMotorolaOrder)
{
    const std::string lin22
        = qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "ldf/ldfparser/lin22.ldf");
    const auto little = ldf_test::convert(lin22);
    ASSERT_EQ(little.printResult, 0) << little.messages;
    const auto big = ldf_test::convert(edited(
        lin22, "Channel_name = \"DB\";\n", "Channel_name = \"DB\";\nLIN_sig_byte_order_big_endian;\n"));
    ASSERT_EQ(big.printResult, 0) << big.messages;
    zorov_test::Db littleDb;
    ASSERT_EQ(littleDb.readText(little.dbc), 0) << zorov_test::lastError(1);
    zorov_test::Db bigDb;
    ASSERT_EQ(bigDb.readText(big.dbc), 0) << zorov_test::lastError(1);
    int signals = 0;
    for (const msgblk* m = littleDb.messages; m; m = m->next) {
        for (const sigblk* s = m->signals; s; s = s->next) {
            SCOPED_TRACE(s->name);
            ++signals;
            const sigblk* other = signalNamed(bigDb, s->name);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(s->flags & 1, 0);
            // The fixed diagnostic frames keep their Intel bytes; the file's signals turn Motorola.
            const bool diagnostic
                = std::string(m->name) == "SlaveResp" || std::string(m->name) == "MasterReq";
            EXPECT_EQ(other->flags & 1, diagnostic ? 0 : 1);
            EXPECT_EQ(coveredBits(*other), coveredBits(*s));
        }
    }
    EXPECT_EQ(signals, 22);

    const std::string base = edited(
        baseLdf(), "LIN_speed = 19.2 kbps;\n", "LIN_speed = 19.2 kbps;\nLIN_sig_byte_order_big_endian;\n");
    const std::string wide = edited(
        edited(base, "  Sig2: 4, 1, M, S1, S2;\n", "  Sig2: 4, 1, M, S1, S2;\n  Wide: 16, 0, S1, M;\n"),
        "  F2: 17, M {\n", "  F3: 18, S1, 4 {\n    Wide, 8;\n  }\n  F2: 17, M {\n");
    const auto wideRun = ldf_test::convert(wide);
    ASSERT_EQ(wideRun.printResult, 0) << wideRun.messages;
    EXPECT_TRUE(contains(wideRun.dbc, " SG_ Wide : 15|16@0+ (1,0) [0|0] \"\"  M\n")) << wideRun.dbc;
    zorov_test::Db wideDb;
    ASSERT_EQ(wideDb.readText(wideRun.dbc), 0);
    const sigblk* wideSignal = signalNamed(wideDb, "Wide");
    ASSERT_NE(wideSignal, nullptr);
    const std::vector<int> order = msbFirst(*wideSignal);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 8),
        (std::vector<int> { 15, 14, 13, 12, 11, 10, 9, 8 }));
    EXPECT_EQ(order.back(), 16);

    const std::string odd = edited(
        edited(base, "  Sig2: 4, 1, M, S1, S2;\n", "  Sig2: 4, 1, M, S1, S2;\n  Odd: 12, 0, S1, M;\n"),
        "  F2: 17, M {\n", "  F3: 18, S1, 4 {\n    Odd, 4;\n  }\n  F2: 17, M {\n");
    const auto oddRun = ldf_test::convert(odd);
    EXPECT_NE(oddRun.printResult, 0);
    EXPECT_TRUE(oddRun.dbc.empty());
    EXPECT_TRUE(contains(oddRun.messages,
        "Error: Signal Odd of frame F3 (12 bits at bit offset 4) crosses a byte border in part of a byte: in "
        "the "
        "big-endian byte order of the file (LIN_sig_byte_order_big_endian) it has no bit layout a DBC file "
        "can "
        "hold. No DBC file is written.\n"))
        << oddRun.messages;
    EXPECT_TRUE(contains(oddRun.messages, "Number of Errors\t\t\t\t==\t1\n")) << oddRun.messages;
}

// The master node takes LinMaster Yes and LinSlave No; the slaves keep LinSlave's default Yes.
TEST(LdfToDbc, TheMasterIsNoSlave)
{
    const auto conversion = ldf_test::convert(
        qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "ldf/ldfparser/lin22.ldf"));
    ASSERT_EQ(conversion.printResult, 0) << conversion.messages;
    zorov_test::Db db;
    ASSERT_EQ(db.readText(conversion.dbc), 0);
    // ENUM values as their positions in No, Yes; a node without a value has the default.
    const auto value = [&](const symblk& node, const char* name) {
        for (const attr* a = node.attrs; a; a = a->next) {
            if (std::string(a->def->name) == name)
                return static_cast<int>(a->value.number);
        }
        for (const attr_def* d = db.defs; d; d = d->next) {
            if (std::string(d->name) == name)
                return std::string(d->default_value.text) == "Yes" ? 1 : 0;
        }
        return -1;
    };
    std::map<std::string, std::pair<int, int>> roles;
    for (const symblk* node = db.nodes; node; node = node->next)
        roles[node->name] = { value(*node, "LinMaster"), value(*node, "LinSlave") };
    EXPECT_EQ(roles,
        (std::map<std::string, std::pair<int, int>> {
            { "CEM", { 1, 0 } }, { "LSM", { 0, 1 } }, { "RSM", { 0, 1 } } }));
}

// A tree built without the parser, as the writer gets it: the node's name breaks the DBC rules.
TEST(LdfToDbc, NodeNameIsMadeADbcNameOnce)
{
    cleanupRun();
    // The counters a run starts with (ParseFile sets them; an earlier failed run leaves its errors).
    runState().errors = 0;
    runState().warnings = 0;
    auto identifier = [](const char* name) { return std::make_unique<VGIdentifier>(newSymbol(name)); };
    auto root = std::make_unique<VNT_LIN_description_file>();
    root->protocolVersion = std::make_unique<VGString>("1.3");
    root->languageVersion = std::make_unique<VGString>("1.3");
    root->bitRate = std::make_unique<VGIntegerOrReal>(19.2);
    root->nodes = std::make_unique<VNT_Node_def>();
    root->nodes->master = identifier("M");
    root->nodes->timeBase = std::make_unique<VGIntegerOrReal>(5);
    root->nodes->jitter = std::make_unique<VGIntegerOrReal>(0);
    root->nodes->slaves = std::make_unique<VGNodeNameList>(identifier("3rd-node"));
    auto signal = std::make_unique<VNT_INNER_signal_def>();
    signal->name = identifier("S");
    signal->size = std::make_unique<VGInt>(8);
    signal->initValue = std::make_unique<VGInt>(0);
    signal->publisher = identifier("3rd-node");
    signal->subscribers = std::make_unique<VGSubscribed_byList>(identifier("M"));
    root->signals = std::make_unique<VGSignal_defsList>(std::move(signal));
    auto frame = std::make_unique<VNT_INNER_Frame_def>();
    frame->name = identifier("F");
    frame->id = std::make_unique<VGInt>(16);
    frame->publisher = identifier("3rd-node");
    frame->size = std::make_unique<VGInt>(1);
    auto entry = std::make_unique<VNT_INNER_signal_name_and_signal_offset>();
    entry->signal = identifier("S");
    entry->offset = std::make_unique<VGInt>(0);
    frame->signals = std::make_unique<VGSignal_name_and_signal_offsetList>(std::move(entry));
    root->frames = std::make_unique<VGFrame_defList>(std::move(frame));
    runState().root = std::move(root);
    runState().protocolVersion = "1.3";

    StringSink sink;
    ASSERT_EQ(PrintDBToSink(&sink, "Korvid"), 0);
    EXPECT_TRUE(contains(sink.text, "BU_: M _3rd_node \n"));
    EXPECT_TRUE(contains(sink.text, "BO_ 16 F: 1 _3rd_node\n"));
    EXPECT_FALSE(contains(sink.text, "3rd-node"));
    EXPECT_EQ(
        occurrences(RunMessages(),
            "Warning: Changed symbol \"3rd-node\" to \"_3rd_node\" to follow the rules of DBC names.\n\n"),
        1u);
    zorov_test::Db db;
    EXPECT_EQ(db.readText(sink.text), 0);
}

// Every conversion reports the names it changes, also when the same file was converted before in
// the process.
TEST(LdfToDbc, EachConversionReportsTheNamesItChanges)
{
    const std::string text
        = edited(baseLdf(), "Slaves: S1, S2;", "Slaves: S1, S2, Slave_node_name_beyond_the_dbc_limit;");
    const std::string warning = "Warning: Changed symbol \"Slave_node_name_beyond_the_dbc_limit\" to "
                                "\"Slavenodenamebeyondthedbc_limit\" to follow the rules of DBC names.\n";
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const auto conversion = ldf_test::convert(text);
        ASSERT_EQ(conversion.parseErrors, 0);
        EXPECT_EQ(occurrences(conversion.messages, warning), 1u) << conversion.messages;
        EXPECT_TRUE(contains(conversion.messages, "Number of Warnings\t\t\t\t==\t1\n"))
            << conversion.messages;
    }
}

TEST(LdfToDbc, DbcNameRule)
{
    struct Case
    {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        { "valid", "Engine_1", "Engine_1" },
        { "leading underscore", "_x", "_x" },
        { "leading digit", "9lives", "_9lives" },
        { "other characters", "a.b c-d", "a_b_c_d" },
        { "empty", "", "_" },
        { "long with underscores", "Abcdefghij_Klmnopqrst_Uvwxyzabcd_Efghijk",
            "AbcdefghijKlmnopqrstUvwxyzabcdE" },
        { "long without underscores", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD",
            "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCD" },
        { "long with few underscores", "Abcdefghijklmn_opqrstuvwxyzabcdefghijk",
            "Abcdefghijklmnopqrstuvwxyzabcde" },
        { "underscore at the end", "Abcdefghijklmnopqrstuvwxyzabcdef_", "Abcdefghijklmnopqrstuvwxyzabcde" },
        { "exactly 31", "Abcdefghij_Klmnopqrst_Uvwxyzabc", "Abcdefghij_Klmnopqrst_Uvwxyzabc" },
        { "32 with underscores", "Abcdefghij_Klmnopqrst_Uvwxyzabcd", "AbcdefghijKlmnopqrst_Uvwxyzabcd" },
        { "underscore right after the first character", "A_bcdefghijklmnopqrstuvwxyz_ABCDE",
            "AbcdefghijklmnopqrstuvwxyzABCDE" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeDbcName(c.in), c.out);
    }
    cleanupRun();
}

// A name stays as it is exactly when it has 1 to 31 bytes, starts with a letter or an underscore, has
// only word bytes and is not of the dummy node's form: each length, with each kind of byte at each
// place (both halves of a long name), and names of the dummy node's form.
TEST(LdfToDbc, ANameStaysExactlyWhenEveryByteFitsTheRule)
{
    const auto fits = [](const std::string& name) {
        if (name.empty() || name.size() > 31 || IsDummyNodeName(name))
            return false;
        const auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        if (!letter(static_cast<unsigned char>(name[0])) && name[0] != '_')
            return false;
        return std::all_of(name.begin(), name.end(), [&](char c) {
            return letter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9') || c == '_';
        });
    };
    const std::string bytes = std::string("_09azAZ@[`{/: -.\x7f\x80\xa0\xff") + '\0';
    int kept = 0;
    int changed = 0;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += static_cast<char>("Kq7_"[i % 4]);
        for (std::size_t place = 0; place <= length; ++place) {
            for (const char byte : bytes) {
                std::string other = name;
                if (place < length)
                    other[place] = byte;
                SCOPED_TRACE(testing::PrintToString(other));
                const bool stays = MakeDbcName(other) == other;
                EXPECT_EQ(stays, fits(other));
                ++(stays ? kept : changed);
                if (place == length)
                    break;
            }
        }
    }
    // the dummy node's form, also past sixteen bytes
    const std::string longWord = "Vorn_Vorn_Vorn_Vorn_Vorn";
    for (const std::string& name :
        { std::string("Vorn__XXX"), longWord + "__XXX", std::string("Vorn__XXXX"), std::string("Vorn__XX") })
        EXPECT_EQ(MakeDbcName(name) == name, fits(name)) << name;
    EXPECT_GT(kept, 500);
    EXPECT_GT(changed, 5000);
    cleanupRun();
}

// A LIN name of the DBC dummy node's form, in any word, would stand for no node in the DBC text:
// it is changed as a name that breaks the rules is, and the node stays.
TEST(LdfToDbc, ANameOfTheDummyNodesFormIsChanged)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        { "Zeta__XXX", "Zeta__XXX_" },
        { "Korvid__XXX", "Korvid__XXX_" },
        { "Abcdefghijklmnopqrstuvwxyz"
          "__XXX",
            "Abcdefghijklmnopqrstuvwxyz__XX_" },
        { "Zeta__XXXY", "Zeta__XXXY" },
        { "Ze_ta"
          "__XXX",
            "Ze_ta"
            "__XXX" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MakeDbcName(c.in), c.out);
    }
    cleanupRun();
    const auto conversion
        = ldf_test::convert(edited(baseLdf(), "Slaves: S1, S2;", "Slaves: S1, S2, Zeta__XXX;"));
    ASSERT_EQ(conversion.parseErrors, 0);
    EXPECT_TRUE(contains(conversion.messages, "Zeta__XXX_")) << conversion.messages;
    zorov_test::Db db;
    ASSERT_EQ(db.readText(conversion.dbc), 0) << conversion.dbc;
    bool found = false;
    for (const symblk* n = db.nodes; n; n = n->next)
        found = found || std::string(n->name) == "Zeta__XXX_";
    EXPECT_TRUE(found) << conversion.dbc;
    cleanupRun();
}

// Whole numbers below a million in decimal, every other number with six significant digits.
TEST(LdfToDbc, NumberTextRule)
{
    struct Case
    {
        const char* name;
        double in;
        const char* out;
    };
    const Case cases[] = {
        { "zero", 0.0, "0" },
        { "negative zero", -0.0, "-0" },
        { "whole", 5.0, "5" },
        { "negative whole", -1.0, "-1" },
        { "largest whole in decimal", 999999.0, "999999" },
        { "smallest whole in decimal", -999999.0, "-999999" },
        { "a million", 1e6, "1e+06" },
        { "minus a million", -1e6, "-1e+06" },
        { "whole beyond six digits", 1234567.0, "1.23457e+06" },
        { "fraction", 0.5, "0.5" },
        { "negative fraction", -40.25, "-40.25" },
        { "single precision tenth", static_cast<double>(0.1f), "0.1" },
        { "small", 2.5e-7, "2.5e-07" },
        { "fraction past six digits", 3.14159265, "3.14159" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zorov_ldf::numberText(c.in), c.out);
    }
}

// Each schedule entry becomes a frame attribute named by its table and place, with its delay.
TEST(LdfToDbc, ScheduleEntriesBecomeNumberedFrameAttributes)
{
    std::string tables = "Schedule_tables {\n";
    for (int t = 0; t < 12; ++t) {
        tables += "  T" + std::to_string(t) + " {\n";
        for (int e = 0; e < 11; ++e)
            tables += "    F1 delay " + std::to_string(10 + e) + (e == 3 ? ".5" : "") + " ms;\n";
        tables += "  }\n";
    }
    tables += "}\n";
    const ldf_test::Conversion conversion = ldf_test::convert(edited(
        baseLdf(), "Schedule_tables {\n  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n}\n", tables));
    ASSERT_EQ(conversion.parseErrors, 0) << conversion.messages;
    ASSERT_EQ(conversion.printResult, 0) << conversion.messages;
    const std::string& text = conversion.dbc;
    struct Case
    {
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        { "first definition", "BA_DEF_  BO_  \"LinScheduleTable0_0\" FLOAT -1 100000;\n" },
        { "first default", "BA_DEF_DEF_  \"LinScheduleTable0_0\" -1;\n" },
        { "first value", "BA_ \"LinScheduleTable0_0\" BO_ 16 10;\n" },
        { "fraction of a delay", "BA_ \"LinScheduleTable0_3\" BO_ 16 13.5;\n" },
        { "two-digit entry", "BA_ \"LinScheduleTable1_10\" BO_ 16 20;\n" },
        { "two-digit table", "BA_DEF_DEF_  \"LinScheduleTable10_9\" -1;\n" },
        { "last definition", "BA_DEF_  BO_  \"LinScheduleTable11_10\" FLOAT -1 100000;\n" },
        { "last value", "BA_ \"LinScheduleTable11_10\" BO_ 16 20;\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(occurrences(text, c.line), 1u) << text;
    }
    EXPECT_EQ(occurrences(text, "BA_DEF_  BO_  \"LinScheduleTable"), 12u * 11u);
    EXPECT_EQ(occurrences(text, "\" -1;\n"), 12u * 11u);
    EXPECT_EQ(occurrences(text, "\" BO_ 16 "), 12u * 11u);
}

// The version written and the LIN 2 node attributes follow the protocol version and the sections.
TEST(LdfToDbc, LinVersionDecision)
{
    const std::string attributes
        = "Node_attributes {\n  S1 {\n    LIN_protocol = 2.1;\n    configured_NAD = 1;\n  }\n}\n";
    struct Case
    {
        const char* name;
        const char* version;
        bool nodeAttributes;
        const char* message;
        bool nodeProtocolAttribute;
    };
    const Case cases[] = {
        { "2.1 with node attributes", "2.1", true, "\nLIN Version 2.x specified in LDF file.\n", true },
        { "2.1 without LIN 2 sections", "2.1", false,
            "\nLIN Version 2.x specified in LDF file but no LIN 2.x Sections found.\n", false },
        { "1.3 with node attributes", "1.3", true,
            "\nLIN Version 1.x specified in LDF file but LIN 2.x Sections found.\n", false },
        { "1.3 alone", "1.3", false, "\nLIN Version 1.x specified in LDF file.\n", false },
        { "J2602 protocol with node attributes", "J2602_1_1.0", true,
            "\nLIN Version 2.x specified in LDF file.\n", true },
        // Neither a 1 nor a 2 before the dot: the sections decide.
        { "3.0 with node attributes", "3.0", true, "\nLIN Version 2.x specified in LDF file.\n", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = edited(baseLdf(), "LIN_protocol_version = \"2.1\"",
            std::string("LIN_protocol_version = \"") + c.version + "\"");
        if (c.nodeAttributes)
            text = edited(text, "Schedule_tables {\n", attributes + "Schedule_tables {\n");
        const auto conversion = ldf_test::convert(text);
        ASSERT_EQ(conversion.parseErrors, 0);
        ASSERT_EQ(conversion.printResult, 0) << conversion.messages;
        EXPECT_TRUE(contains(conversion.messages, c.message));
        // The range takes in the node's version.
        EXPECT_EQ(contains(conversion.dbc, "BA_DEF_ BU_  \"LinNodeProtocolVersion\" FLOAT 1.2 2.1;\n"),
            c.nodeProtocolAttribute);
        EXPECT_EQ(contains(conversion.dbc, "BA_DEF_DEF_  \"LinNodeProtocolVersion\" 2;\n"),
            c.nodeProtocolAttribute);
        EXPECT_EQ(contains(conversion.dbc, "BA_ \"LinNodeProtocolVersion\" BU_ S1 2.1;\n"),
            c.nodeProtocolAttribute);
        zorov_test::Db db;
        EXPECT_EQ(db.readText(conversion.dbc), 0) << zorov_test::lastError(1);
    }
}

// A text that was not read whole says nothing of a LIN version: not a DBC file given as an LDF, not
// an LDF that breaks off after its version.
TEST(LdfToDbc, NoVersionLineForATextThatBrokeOff)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        { "a DBC file", "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: N1\n" },
        { "an LDF broken off after its version",
            "LIN_description_file;\nLIN_protocol_version = \"1.3\";\nNodes {\n" },
        { "an LDF with an error in its last section",
            edited(baseLdf(), "Schedule_tables {\n", "Schedule_tables {\n  ;\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto conversion = ldf_test::convert(c.text);
        EXPECT_GT(conversion.parseErrors, 0);
        EXPECT_TRUE(contains(conversion.messages, "Error Line")) << conversion.messages;
        EXPECT_FALSE(contains(conversion.messages, "LIN Version")) << conversion.messages;
    }
    // The same version read whole gets its line.
    const auto whole = ldf_test::convert(baseLdf());
    ASSERT_EQ(whole.parseErrors, 0);
    EXPECT_TRUE(contains(whole.messages, "\nLIN Version 2.x specified in LDF file"));
}

// Every failing write, sync and rename of the save leaves the old file as it was.
TEST(LdfToDbc, FileIsWrittenThroughTheAtomicSave)
{
    const fs::path out = qor::testing::scratchFolder() / "out.dbc";
    qor::testing::writeFile(out, "old content");
    const std::string ldf = (fs::path(QOR_TEST_DATA) / "worked_outline.ldf").string();
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(ParseFile(ldf.c_str()), 0);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        const int result = PrintDB(out.string().c_str(), "Korvid");
        platform::files::fault::reset();
        if (result == 0)
            break;
        EXPECT_EQ(result, 1);
        EXPECT_EQ(qor::testing::readFile(out), "old content");
        const std::string messages = RunMessages();
        EXPECT_TRUE(contains(messages, "Error while writing file. Bytes to write == ")
            || contains(messages, "Cannot close |" + out.string() + "| \n"))
            << messages;
        ASSERT_LT(step, 10);
    }
    EXPECT_GT(step, 1);
    EXPECT_EQ(
        qor::testing::readFile(out), qor::testing::readFile(fs::path(QOR_TEST_DATA) / "worked_outline.dbc"));
}

// A text of several megabytes goes to the file in blocks: the file holds what a sink in memory gets,
// and a failing write of any block leaves the old file as it was.
TEST(LdfToDbc, LargeTextIsWrittenInBlocksThroughTheAtomicSave)
{
    std::string entries;
    for (int i = 0; i < 40000; ++i)
        entries += "    F1 delay 10 ms;\n";
    const fs::path ldf = qor::testing::scratchFolder() / "large.ldf";
    qor::testing::writeFile(ldf, edited(baseLdf(), "    F1 delay 10 ms;\n", entries));
    ASSERT_EQ(ParseFile(ldf.string().c_str()), 0);
    StringSink memory;
    ASSERT_EQ(PrintDBToSink(&memory, "Korvid"), 0);
    ASSERT_GT(memory.text.size(), 4u << 20);

    const fs::path out = qor::testing::scratchFolder() / "large.dbc";
    for (const int step : { 1, 2, 3, 5 }) {
        SCOPED_TRACE(step);
        qor::testing::writeFile(out, "old content");
        ASSERT_EQ(ParseFile(ldf.string().c_str()), 0);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        EXPECT_EQ(PrintDB(out.string().c_str(), "Korvid"), 1);
        platform::files::fault::reset();
        EXPECT_EQ(qor::testing::readFile(out), "old content");
        EXPECT_TRUE(contains(RunMessages(),
            "Error while writing file. Bytes to write == " + std::to_string(memory.text.size()) + ";"));
    }
    ASSERT_EQ(ParseFile(ldf.string().c_str()), 0);
    ASSERT_EQ(PrintDB(out.string().c_str(), "Korvid"), 0);
    EXPECT_TRUE(qor::testing::readFile(out) == memory.text);
}

TEST(LdfToDbc, FolderThatCannotTakeTheFileIsReported)
{
    const std::string ldf = (fs::path(QOR_TEST_DATA) / "worked_outline.ldf").string();
    const std::string out = (qor::testing::scratchFolder() / "missing" / "out.dbc").string();
    ASSERT_EQ(ParseFile(ldf.c_str()), 0);
    EXPECT_EQ(PrintDB(out.c_str(), "Korvid"), 1);
    EXPECT_TRUE(contains(RunMessages(), "Cannot open |" + out + "| for write\n"));
    EXPECT_FALSE(fs::exists(out));
}

} // namespace

namespace {

// The schedule attribute names of the lines that begin with one of starts, in text order, without
// their common "LinScheduleTable" and joined by spaces.
std::string scheduleNames(const std::string& dbc, std::initializer_list<std::string> starts)
{
    std::string names;
    for (std::size_t at = 0; at < dbc.size();) {
        const std::size_t end = dbc.find('\n', at);
        const std::string_view line(dbc.data() + at, (end == std::string::npos ? dbc.size() : end) - at);
        for (const std::string& start : starts) {
            const std::string prefix = start + "\"LinScheduleTable";
            if (line.starts_with(prefix)) {
                const std::string_view rest = line.substr(prefix.size());
                names += (names.empty() ? "" : " ") + std::string(rest.substr(0, rest.find('"')));
            }
        }
        at = end == std::string::npos ? dbc.size() : end + 1;
    }
    return names;
}

} // namespace

// Each schedule entry's three lines stand in their texts among the table lines around them: tables
// without output leave no line and no number, commands and diagnostic frames count as entries.
TEST(LdfToDbc, ScheduleLinesStandAmongTheTableLines)
{
    const std::string sporadic = "Sporadic_frames {\n  SF_Qwil: F1 ;\n}\n";
    struct Case
    {
        const char* name;
        std::string tables; ///< the body of Schedule_tables
        const char* definitions; ///< the names of definition lines (and of default lines) in order
        const char* values;
    };
    const Case cases[] = {
        { "one table", "  T1 {\n    F1 delay 10 ms;\n    F2 delay 5 ms;\n  }\n", "0_Name 0_0 0_1",
            "0_0 0_1" },
        { "two tables",
            "  T1 {\n    F1 delay 10 ms;\n  }\n  T2 {\n    F2 delay 5 ms;\n    F1 delay 5 ms;\n  }\n",
            "0_Name 0_0 1_Name 1_0 1_1", "0_0 1_0 1_1" },
        { "a table without output between",
            "  T1 {\n    F1 delay 10 ms;\n  }\n  T2 {\n    F2 delay 5 ms;\n    SF_Qwil delay 5 ms;\n  }\n"
            "  T3 {\n    F2 delay 5 ms;\n  }\n",
            "0_Name 0_0 1_Name 1_0", "0_0 1_0" },
        { "tables without output first and last",
            "  T0 {\n    SF_Qwil delay 5 ms;\n  }\n  T1 {\n    F1 delay 10 ms;\n    F2 delay 1 ms;\n  }\n"
            "  T2 {\n    SF_Qwil delay 5 ms;\n    F1 delay 5 ms;\n  }\n",
            "0_Name 0_0 0_1", "0_0 0_1" },
        { "an empty table between",
            "  T1 {\n    F1 delay 10 ms;\n  }\n  T2 {\n  }\n  T3 {\n    F2 delay 5 ms;\n  }\n",
            "0_Name 0_0 1_Name 2_Name 2_0", "0_0 2_0" },
        { "commands between frame entries",
            "  T1 {\n    F1 delay 10 ms;\n    MasterReq delay 10 ms;\n    AssignNAD {S1} delay 15 ms;\n"
            "    SlaveResp delay 10 ms;\n    F2 delay 5 ms;\n  }\n",
            "0_Name 0_0 0_1 0_2 0_3", "0_0 0_1 0_2 0_3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ldf = ldf_test::edited(
            baseLdf(), "  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n  }\n", c.tables);
        ldf = ldf_test::edited(ldf, "Schedule_tables {\n", sporadic + "Schedule_tables {\n");
        const auto conversion = ldf_test::convert(ldf);
        ASSERT_EQ(conversion.printResult, 0) << conversion.messages;
        EXPECT_EQ(scheduleNames(conversion.dbc, { "BA_DEF_  ", "BA_DEF_  BO_  " }), c.definitions);
        EXPECT_EQ(scheduleNames(conversion.dbc, { "BA_DEF_DEF_  " }), c.definitions);
        EXPECT_EQ(scheduleNames(conversion.dbc, { "BA_ " }), c.values);
        // The texts stay in their order, the entry lines inside them.
        const std::size_t definitions = conversion.dbc.find("\nBA_DEF_  \"LinProtocolVersion\"");
        const std::size_t defaults = conversion.dbc.find("\nBA_DEF_DEF_  \"LinProtocolVersion\"");
        const std::size_t values = conversion.dbc.find("\nBA_ \"BusType\"");
        EXPECT_LT(definitions, defaults);
        EXPECT_LT(defaults, values);
        EXPECT_LT(conversion.dbc.rfind("\nBA_DEF_  BO_  \"LinScheduleTable0_0\""), defaults);
        EXPECT_LT(conversion.dbc.rfind("\nBA_DEF_DEF_  \"LinScheduleTable0_0\""), values);
        EXPECT_GT(conversion.dbc.find("\nBA_ \"LinScheduleTable0_0\" BO_ 16 10;\n"), values);
    }
}

// The whole-entry operation gives the text that the two attribute operations of the entry's name
// give, with any other attribute lines written between entries, tables without output, names too
// long to stay as they are and a definition widened in place after the entries.
TEST(LdfToDbc, ScheduleEntryWritesWhatItsTwoAttributeCallsWrite)
{
    const auto text = [](VWriteInterface& writer) {
        StringSink sink;
        writer.setOutput(&sink);
        EXPECT_EQ(writer.DBWriteFile(), 0);
        return sink.text;
    };
    const float delays[] = { 10, 2.5f, 1e-6f, 1234567, -0.0f, 0, 999999.5f };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::string texts[2], messages[2];
        for (int side = 0; side < 2; ++side) {
            cleanupRun();
            runState().normalisedVersion = "2";
            VWriteDBC writer;
            writer.DBWriteDBHeader("Korvid");
            unsigned state = seed;
            const auto next = [&state](unsigned range) {
                state = state * 1103515245u + 12345u;
                return (state >> 16) % range;
            };
            int table = seed % 3 == 0 ? 123456789 : 1, entry = 0;
            for (int step = 0; step < 300; ++step) {
                const unsigned op = next(20);
                if (op < 13) {
                    const int frameId = static_cast<int>(next(70)) - 5;
                    // Now and then a delay of many, so that the texts kept of recent delays change.
                    const float delay = next(4) == 0 ? static_cast<float>(next(100000)) / 64
                                                     : delays[next(std::size(delays))];
                    // Entry numbers that gain a digit on the way: 9 to 10, 99 to 100, 9999 to 10000.
                    const int number = (seed % 2 == 0 ? 100000 : seed % 5 == 0 ? 9990 : 0) + entry;
                    ++entry;
                    if (side == 0) {
                        writer.DBWriteScheduleEntry(table, number, frameId, delay);
                    } else {
                        const std::string name
                            = "LinScheduleTable" + std::to_string(table) + "_" + std::to_string(number);
                        writer.DBWriteFrameAttributeDefinition(name, -1, -1, 100000);
                        writer.DBWriteFrameAttributeValue(frameId, name, delay);
                    }
                } else if (op < 15) {
                    writer.DBWriteBeginScheduleTable(newSymbol("Vorn" + std::to_string(step)), ++table);
                    entry = 0;
                } else if (op < 16) {
                    runState().flags[kFlagTableWithoutOutput] = 1;
                } else if (op < 17) {
                    writer.DBWriteDiagnosticAddress(newSymbol("Qwil" + std::to_string(step)), step);
                } else if (op < 18) {
                    writer.DBWriteValueDescription(step, "Zeta", "1 \"on\"");
                } else {
                    // A protocol past the range so far widens the definition line before the entries.
                    const VGIdentifier node(newSymbol("Zetad" + std::to_string(step)));
                    const VGStringOrFloat protocol(2.0f + static_cast<float>(step) / 100, "");
                    const VGInt nad(step);
                    writer.DBWriteNodeAttributes(&node, &protocol, &nad, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr);
                }
            }
            const std::size_t logged = runState().lastLogText.size();
            texts[side] = text(writer);
            messages[side] = RunMessages().substr(logged);
        }
        EXPECT_TRUE(texts[0] == texts[1]);
        EXPECT_EQ(messages[0], messages[1]);
        EXPECT_TRUE(contains(texts[0], "\"LinScheduleTable")) << texts[0];
    }
    cleanupRun();
}

// A sink that fails part-way through a large text: the message gives the whole size and what the
// sink took before, which is the text's beginning; a failed save leaves the old file.
TEST(LdfToDbc, SinkFailingPartWayIsReportedWithWhatItTook)
{
    class FailingSink final : public OutputSink
    {
    public:
        explicit FailingSink(int failAt)
            : mFailAt(failAt)
        {
        }
        void write(const std::string& part) override { text += part; }
        void begin(std::size_t size) override { announced = size; }
        void writePieces(std::span<const std::string_view> pieces) override
        {
            if (++calls == mFailAt)
                throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
            for (const std::string_view piece : pieces)
                text.append(piece);
        }
        std::string text;
        std::size_t announced = 0;
        int calls = 0;

    private:
        int mFailAt;
    };
    const std::string ldf = manyEntriesLdf();
    const auto whole = ldf_test::convert(ldf);
    ASSERT_EQ(whole.printResult, 0);
    ASSERT_GT(whole.dbc.size(), 2u << 20);
    for (const int failAt : { 1, 2, 3, 5 }) {
        SCOPED_TRACE(failAt);
        ldf_test::MemoryText memory(ldf);
        ASSERT_EQ(ParseFile(memory.path().c_str()), 0);
        FailingSink sink(failAt);
        EXPECT_EQ(PrintDBToSink(&sink, "Korvid"), 1);
        ASSERT_GE(sink.calls, failAt);
        EXPECT_EQ(sink.announced, whole.dbc.size());
        EXPECT_EQ(failAt == 1, sink.text.empty());
        EXPECT_TRUE(whole.dbc.starts_with(sink.text));
        EXPECT_TRUE(contains(RunMessages(),
            "Error while writing file. Bytes to write == " + std::to_string(whole.dbc.size())
                + "; Bytes written == " + std::to_string(sink.text.size()) + "\n"))
            << RunMessages();
    }
    // The same from a sink that lends room, failing at a commit or at a piece.
    for (const int failAt : { 1, 2, 3, 7 }) {
        SCOPED_TRACE(failAt);
        ldf_test::MemoryText memory(ldf);
        ASSERT_EQ(ParseFile(memory.path().c_str()), 0);
        LendingSink sink(64 << 10, 1 << 30);
        sink.failAt = failAt;
        EXPECT_EQ(PrintDBToSink(&sink, "Korvid"), 1);
        ASSERT_EQ(sink.calls, failAt);
        EXPECT_EQ(failAt == 1, sink.text.empty());
        EXPECT_TRUE(whole.dbc.starts_with(sink.text));
        EXPECT_TRUE(contains(RunMessages(),
            "Error while writing file. Bytes to write == " + std::to_string(whole.dbc.size())
                + "; Bytes written == " + std::to_string(sink.text.size()) + "\n"))
            << RunMessages();
    }
    // Through the file: a write failing after some blocks went out keeps the old file.
    const fs::path in = qor::testing::scratchFolder() / "part_way.ldf";
    const fs::path out = qor::testing::scratchFolder() / "part_way.dbc";
    qor::testing::writeFile(in, ldf);
    for (const int step : { 2, 4 }) {
        SCOPED_TRACE(step);
        qor::testing::writeFile(out, "old content");
        ASSERT_EQ(ParseFile(in.string().c_str()), 0);
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        EXPECT_EQ(PrintDB(out.string().c_str(), "Korvid"), 1);
        platform::files::fault::reset();
        EXPECT_EQ(qor::testing::readFile(out), "old content");
        const std::string messages = RunMessages();
        const std::string head
            = "Bytes to write == " + std::to_string(whole.dbc.size()) + "; Bytes written == ";
        const std::size_t at = messages.find(head);
        ASSERT_NE(at, std::string::npos) << messages;
        const unsigned long written = std::stoul(messages.substr(at + head.size()));
        EXPECT_GT(written, 0u);
        EXPECT_LT(written, whole.dbc.size());
    }
}
