// DBC reader: tokens, statement effects and the error of every failing statement.
#include "dbc_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "zorov/core/dbc_reader.h"
#include "zorov/core/errors.h"
#include "zorov/core/placeholder_names.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/symbols.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <unordered_map>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zorov_test::Db;
using zorov_test::dump;

namespace {

const std::string kHead = "VERSION \"\"\nBS_:\nBU_: N1 N2\n";

// Walks the node list by its next pointers, so the result shows the order in which nodes were made
// as well as their names. A database without nodes gives an empty vector.
std::vector<std::string> nodeNames(const Db& db)
{
    std::vector<std::string> result;
    for (symblk* n = db.nodes; n; n = n->next)
        result.push_back(n->name);
    return result;
}

} // namespace

// Pins the return code together with the whole message, so a changed wording, line number or
// symbol name fails here even when the code stays the same.
TEST(DbcReader, ErrorTable)
{
    struct Case
    {
        const char* name;
        std::string text;
        // The code readText returns; it is also what lastError takes to build the message.
        int code;
        std::string message;
    };
    // Seven characters over the limit of 1023. The message shows the first 20 of them and then
    // three dots, which is why the expected texts below are built from 20 characters.
    const std::string longName(1030, 'a');
    const Case cases[] = {
        { "empty text", "", 1, "Line 1: syntax error: the text holds no statement" },
        { "only a comment", "// nothing\n", 1, "Line 2: syntax error: the text holds no statement" },
        { "cut inside a signal", kHead + "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|", 1,
            "Line 5: syntax error: the text ends inside the SG_ statement" },
        { "no BS_", "VERSION \"\"\nBU_:\n", 1, "Line 2: syntax error: no BS_ section before BU_" },
        { "no BS_ after NS_", "VERSION \"\"\nNS_ :\n\tCM_\nBU_:\n", 1,
            "Line 4: syntax error: no BS_ section before BU_" },
        { "text ends in NS_", "VERSION \"\"\nNS_ :\n\tCM_\n", 1,
            "Line 4: syntax error: no BS_ section before the end of the text" },
        { "no BU_", "BS_:\nBO_ 1 M: 8 N\n", 1, "Line 2: syntax error: no BU_ section before BO_" },
        { "no header", "BO_ 1 M: 8 N\n", 1, "Line 1: syntax error: the file starts with BO_: it has no header" },
        { "no header before the nodes", "\nBU_: A\n", 1,
            "Line 2: syntax error: the file starts with BU_: it has no header" },
        { "ends before BU_", "VERSION \"\"\nBS_:\n", 1,
            "Line 3: syntax error: no BU_ section before the end of the text" },
        { "ends before BS_", "VERSION \"\"\n", 1,
            "Line 2: syntax error: no BS_ section before the end of the text" },
        { "default after values", kHead + "BA_DEF_ \"A\" INT 0 1;\nBA_ \"A\" 1;\nBA_DEF_DEF_ \"A\" 0;\n", 1,
            "Line 6: syntax error: BA_DEF_DEF_ after BA_: attribute defaults must come before attribute values" },
        { "second node list", kHead + "BU_: N3\n", 1, "Line 4: syntax error: a second BU_ statement: the text has one at most" },
        { "error in first line", "BS_: BU_: BO_ x", 1, "Line 1: syntax error: an integer expected in the BO_ statement, found the name x" },
        { "comment before messages", kHead + "CM_ \"x\";\nBO_ 1 M: 8 N1\n", 1,
            "Line 5: syntax error: BO_ after CM_: messages must come before comments" },
        { "value table after messages", kHead + "BO_ 1 M: 8 N1\nVAL_TABLE_ T ;\n", 1,
            "Line 5: syntax error: VAL_TABLE_ after BO_: value tables must come before messages" },
        { "second VERSION", "VERSION \"a\"\nVERSION \"b\"\nBS_:\nBU_:\n", 1,
            "Line 2: syntax error: a second VERSION statement: the text has one at most" },
        { "real number as identifier", kHead + "BO_ 1e5 M: 8 N1\n", 1,
            "Line 4: syntax error: an integer expected in the BO_ statement, found the number 100000" },
        { "incomplete exponent", kHead + "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1e,0) [0|0] \"\" N1\n", 1,
            "Line 5: syntax error: a number expected in the SG_ statement, found a number whose exponent has no digits" },
        { "large integer in a short field", kHead + "BO_ 1 M: 32768 N1\n", 1,
            "Line 4: syntax error: an integer up to 32767 expected in the BO_ statement, found the number 32768" },
        { "byte above 127 after a name", kHead + "BO_ 1 Ma\xE4sch: 8 N1\n", 1, "Line 4: Ma\xE4sch :\xE4 (byte 0xE4 is no character of a name)" },
        // The detail shows the name's start and why it is refused.
        { "name of 1030 characters", kHead + "BO_ 1 " + longName + ": 8 N1\n", 1,
            "Line 4: " + std::string(20, 'a') + "...: a name over the 1023 characters a name may have" },
        { "number of 1030 digits", kHead + "BO_ " + std::string(1030, '7') + " M: 8 N1\n", 1,
            "Line 4: " + std::string(20, '7') + "...: a number over the 1023 characters a number may have" },
        { "string runs to the end", kHead + "CM_ \"open\n", 1,
            "Line 5: syntax error: the text ends inside a text in quotes of the CM_ statement of line 4" },
        { "semicolon missing before the next statement", kHead + "BO_ 1 M: 8 N1\nCM_ BO_ 1 \"x\"\nCM_ BU_ N1 \"y\";\n", 1,
            "Line 6: syntax error: the CM_ statement of line 5 ends without its ';' before CM_" },
        { "semicolon missing at the end", kHead + "BA_DEF_ BU_ \"A\" INT 0 1\n", 1,
            "Line 5: syntax error: the text ends inside the BA_DEF_ statement of line 4" },
        { "a name where a number goes", kHead + "BO_ 1 M: 8 N1\n SG_ S : x|8@1+ (1,0) [0|0] \"\" N1\n", 1,
            "Line 5: syntax error: an integer expected in the SG_ statement, found the name x" },
        { "a word where a statement starts", kHead + "BO_ 1 M: 8 N1\nextra\n", 1,
            "Line 5: syntax error: the keyword of a statement expected after the BO_ statement of line 4, found the name extra" },
        { "a word before the first statement", "42 VERSION \"\"\n", 1,
            "Line 1: syntax error: the keyword of a statement expected, found the number 42" },
        { "three size parts", kHead + "BO_ 1 M: 8 N1\n SG_ S : 0|4@1:4@1:4@1+ (1,0) [0|0] \"\" N1\n", 12,
            "Database: illegal segmentation description, line 6" },
        { "length 0", kHead + "BO_ 1 M: 8 N1\n SG_ S : 0|0@1+ (1,0) [0|0] \"\" N1\n", 12,
            "Database: illegal segmentation description, line 5" },
        { "byte order 5", kHead + "BO_ 1 M: 8 N1\n SG_ S : 0|8@5+ (1,0) [0|0] \"\" N1\n", 12,
            "Database: illegal segmentation description, line 5" },
        { "indicator letters differ",
            kHead
                + "BO_ 1 M: 8 N1\n SG_ A M : 0|8@1+ (1,0) [0|0] \"\" N1\n SG_ B x2 : 8|8@1+ (1,0) [0|0] \"\" "
                  "N1\n",
            11, "Database: illegal mode, line 7: <X>" },
        { "transmitters of a missing message", kHead + "BO_TX_BU_ 7 : N1,N2;\n", 20,
            "Database: unknown symbol newly defined, line 4: Msg 7 (the transmitter list is for message 7, which no BO_ statement defines)" },
        { "environment variable of type 2",
            kHead + "EV_ E: 2 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n", 25,
            "Type of environment variable not allowed, line 4: E (type 2: the types are 0, integer, and 1, float)" },
        // The section order holds: a comment after the attribute values is refused.
        { "a comment after the attribute values",
            kHead + "BO_ 1 M: 8 N1\nBA_DEF_ BO_ \"A\" INT 0 1;\nBA_ \"A\" BO_ 1 1;\nCM_ BO_ 1 \"x\";\n", 1,
            "Line 7: syntax error: CM_ after BA_: comments must come before attribute values" },
        { "comment of a missing signal", kHead + "BO_ 1 M: 8 N1\nCM_ SG_ 1 S \"x\";\n", 20,
            "Database: unknown symbol newly defined, line 5: S (the comment is for signal S, which message M does not have)" },
        { "comment of a missing message", kHead + "CM_ BO_ 9 \"x\";\n", 20,
            "Database: unknown symbol newly defined, line 4: Msg 9 (the comment is for message 9, which no BO_ statement defines)" },
        { "attribute defined twice", kHead + "BA_DEF_ \"A\" INT 0 1;\nBA_DEF_ BU_ \"A\" STRING ;\n", 19,
            "Database: multiple definition of symbol ignored, line 5: A (attribute A is defined a second time)" },
        { "default of a missing definition", kHead + "BA_DEF_DEF_ \"A\" 1;\n", 20,
            "Database: unknown symbol newly defined, line 4: A (the default is for attribute A, which no BA_DEF_ statement before it defines)" },
        { "value of a missing definition", kHead + "BA_ \"A\" 1;\n", 21, "Undefined attribute, line 4: A (no BA_DEF_ statement before it defines attribute A)" },
        { "value for another object type", kHead + "BA_DEF_ BU_ \"A\" INT 0 1;\nBA_ \"A\" 1;\n", 21,
            "Undefined attribute, line 5: A (attribute A is defined for nodes, not for the network)" },
        { "text for a number attribute", kHead + "BA_DEF_ BU_ \"A\" INT 0 1;\nBA_ \"A\" BU_ N1 \"x\";\n", 11,
            "Database: illegal mode, line 5: A (attribute A takes a number, the value is a text)" },
        { "value of a missing node", kHead + "BA_DEF_ BU_ \"A\" INT 0 1;\nBA_ \"A\" BU_ N9 1;\n", 20,
            "Database: unknown symbol newly defined, line 5: N9 (the value of attribute A is for node N9, which the file does not define)" },
        { "value of a missing message", kHead + "BA_DEF_ BO_ \"A\" INT 0 1;\nBA_ \"A\" BO_ 5 1;\n", 20,
            "Database: unknown symbol newly defined, line 5: msg 5 (the value of attribute A is for message 5, which no BO_ statement defines)" },
        { "relation value for a node that does not receive",
            kHead
                + "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\nBA_DEF_REL_ BU_SG_REL_ \"R\" INT 0 "
                  "1;\n"
                  "BA_REL_ \"R\" BU_SG_REL_ N2 SG_ 1 S 1;\n",
            20, "Database: unknown symbol newly defined, line 7: N2 (the value of attribute R is for node N2 as a receiver of signal S, which N2 does not receive)" },
        { "value descriptions of a missing message", kHead + "VAL_ 3 S 1 \"a\" ;\n", 20,
            "Database: unknown symbol newly defined, line 4: msg 3 (the value descriptions are for a signal of message 3, which no BO_ statement defines)" },
        { "undefined category", kHead + "CAT_ BU_ N1 4;\n", 28, "Unknown category, line 4" },
        { "filter with another string", kHead + "FILTER 1 CAT_ BU_ \"x\" ;\n", 20,
            "Database: unknown symbol newly defined, line 4: x (the view filter names \"x\" where it takes a node or \"<<none>>\")" },
        { "signal type with a missing value table", kHead + "SGTYPE_ T : 8@1+ (1,0) [0|0] \"\" 0 VT;\n", 20,
            "Database: unknown symbol newly defined, line 4: VT (signal type T names value table VT, which no VAL_TABLE_ statement defines)" },
        { "signal group member missing", kHead + "BO_ 1 M: 8 N1\nSIG_GROUP_ 1 G 1 : S;\n", 20,
            "Database: unknown symbol newly defined, line 5: S (signal group G names signal S, which message M does not have)" },
        { "extended multiplexing of a missing message", kHead + "SG_MUL_VAL_ 4 A B 1-1;\n", 14,
            "Database: syntax error, line 4: Msg 4 (the multiplexor ranges are for a signal of message 4, which no BO_ statement defines)" },
        { "multiplexor cycle",
            kHead
                + "BO_ 1 M: 8 N1\n SG_ A M : 0|8@1+ (1,0) [0|0] \"\" N1\n SG_ B m1M : 8|8@1+ (1,0) [0|0] "
                  "\"\" N1\n"
                  "SG_MUL_VAL_ 1 A B 1-1;\nSG_MUL_VAL_ 1 B A 1-1;\n",
            31,
            "Not allowed: Message contains cyclic dependencies for multiplexor signal (error-linenumber may "
            "ignored), line 9: M::A" },
    };
    // Stands before the loop and outlives it, so that a box raised by one of the reads is still on
    // record for the check at the end.
    platform::ui::ScriptedUi ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case: a read appends to the records already held, so a shared
        // one would let an earlier case define the message or node a later case needs to be
        // missing.
        Db db;
        const int code = db.readText(c.text);
        EXPECT_EQ(code, c.code);
        // The message is fetched right after the read, because it describes the last error and the
        // next case replaces it.
        EXPECT_EQ(zorov_test::lastError(code), c.message);
    }
    // These errors reach the caller by code and message alone. The ones that ask the user first
    // are in WarningsThatEndTheRead.
    EXPECT_TRUE(ui.boxes().empty());
}

// Here the explanation goes into a box that asks whether to go on, and the message kept for the
// caller is just the line and the symbol. No answer is scripted and the read ends with code 1;
// NewSymbolsSkipTheirStatements scripts a yes and its read goes on.
TEST(DbcReader, WarningsThatEndTheRead)
{
    struct Case
    {
        const char* name;
        std::string text;
        // The whole text of the box, with the question after an empty line.
        std::string box;
        std::string message;
    };
    const Case cases[] = {
        { "data size of a missing variable", kHead + "EV_DATA_ E: 4;\n",
            "Database: unknown environment variable of type data, type ignored, line 4: E\n\nShow further "
            "warnings?",
            "Line 4: E" },
        { "signal type attribute without definition", kHead + "BA_DEF_SGTYPE_ \"A\";\n",
            "Undefined attribute, line 4: A\n\nShow further warnings?", "Line 4: A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the count of one box below is that case's own.
        platform::ui::ScriptedUi ui;
        Db db;
        EXPECT_EQ(db.readText(c.text), 1);
        EXPECT_EQ(zorov_test::lastError(1), c.message);
        // Has to stop the test when it fails, since the next line takes the first element.
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(ui.texts()[0], c.box);
    }
}

// Code 16 covers what cannot be opened as a source at all: a missing path, something that is no
// regular file, and a memory source that is not registered. The message ends with the name as it
// was given.
TEST(DbcReader, MissingSourcesGiveNotFound)
{
    Db db;
    const std::string path = (qor::testing::scratchFolder() / "missing.dbc").string();
    EXPECT_EQ(db.read(path), 16);
    EXPECT_EQ(zorov_test::lastError(16), "Database: not found, " + path);
    // Only regular files are read: a folder or a device is not found.
    const std::string folder = qor::testing::scratchFolder().string();
    EXPECT_EQ(db.read(folder), 16);
    // This device delivers zero bytes without end, so a reader that opened it like a file would
    // not come back.
    EXPECT_EQ(db.read("/dev/zero"), 16);
    // A memory source must be one the library handed out; an address is never read.
    EXPECT_EQ(db.read("DMP::7ffd1234abcd"), 16);
    EXPECT_EQ(zorov_test::lastError(16), "Database: not found, DMP::7ffd1234abcd");
    // Registering returns the name under which read finds the text. The name works until it is
    // unregistered, as the checks below show.
    const std::string source = sig_db_register_memory_text("BS_:\nBU_: A\n");
    EXPECT_EQ(db.read(source), 0);
    EXPECT_TRUE(sig_db_unregister_memory_text(source));
    // The second call finds nothing to remove and says so by its result, so unregistering twice
    // does no harm but is told apart from the first time.
    EXPECT_FALSE(sig_db_unregister_memory_text(source));
    EXPECT_EQ(db.read(source), 16);
}

// A path that names a pipe is refused at once, even when no process ever writes to it.
TEST(DbcReader, PipeIsNotFoundWithoutWaiting)
{
    const std::string path = (qor::testing::scratchFolder() / "pipe.dbc").string();
    // The pipe gets no writer. Opening it for reading in blocking mode would wait for one, so the
    // reader has to look at the kind of file first.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // The code travels through a promise because a future can be waited for with a time limit,
    // which joining the thread cannot.
    std::promise<int> result;
    std::future<int> done = result.get_future();
    // The lambda holds result and path by reference, so the thread must be joined before this
    // function returns.
    std::thread reader([&] {
        Db db;
        result.set_value(db.read(path));
    });
    // Ten seconds is far more than a refusal takes; the limit just keeps a hanging read from
    // hanging the whole run.
    const bool finished = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!finished) {
        // Lets a read that waits for a writer see the end of the pipe, so the test can end.
        const int fd = open(path.c_str(), O_WRONLY);
        if (fd >= 0)
            close(fd);
    }
    // Comes before the checks on purpose: destroying a thread that is still joinable ends the
    // process, so nothing may leave the function earlier. That is also why a late read is noted in
    // a flag and not asserted at once.
    reader.join();
    EXPECT_TRUE(finished) << "the read waited for a writer";
    EXPECT_EQ(done.get(), 16);
    // The read ran on the other thread and its message is asked for on this one, so the error
    // detail must not be kept per thread.
    EXPECT_EQ(zorov_test::lastError(16), "Database: not found, " + path);
}

// Files are read in blocks: every token kind read across a block boundary, at each byte, gives the
// records and the error line that a read of the same text in one piece gives.
TEST(DbcReader, TokensAcrossBlockBoundaries)
{
    // The part before the padding: 24 bytes on three lines, with the sections that BO_ needs
    // before it.
    const std::string head = "VERSION \"\"\nBS_:\nBU_: N1\n";
    // Packs many token forms into few bytes: signed and exponent numbers, a combined multiplexor
    // indicator, an escaped quote, line ends inside texts, a comment and a doubled carriage
    // return. The last line uses an attribute that is not defined, so each read fails there and
    // the error line can be compared too.
    const std::string body
        = "BO_ 1234567 Message_1: 8 N1\r\n"
          " SG_ Signal_1 m12M : 3|12@0- (1.25E-3,-7.5) [-1e+2|100.125] \"a\\\"b\r\nc\" N1\r\n"
          "// note / more\r\n"
          "CM_ BO_ 1234567 \"x\\y\r\r\nz\";\r\n"
          "BA_ \"A\" 1;\n";
    const std::filesystem::path folder = qor::testing::scratchFolder();
    // Must match the size of the blocks the reader takes from a file. With another size the
    // comparisons would still pass, but the tokens would no longer be cut.
    constexpr std::size_t kBlock = 65536;
    // The shift is the number of body bytes that still lie in the first block: at 1 just the B of
    // BO_ does, at the last value the whole body does and the next block has nothing to start
    // with.
    for (std::size_t shift = 1; shift <= body.size(); ++shift) {
        SCOPED_TRACE(shift);
        // Puts the start of the body at offset kBlock - shift. For shift 1 that is 65536 - 1 - 24
        // = 65511 bytes of padding, and the body starts at offset 65535.
        const std::size_t padding = kBlock - shift - head.size();
        // The two slashes and the line feed are part of the padding, hence the 3 taken off. As a
        // single comment line it adds one line and no records.
        const std::string text = head + "//" + std::string(padding - 3, 'x') + "\n" + body;
        // Checks the arithmetic above, so that a change to the head cannot quietly move the body
        // away from the boundary.
        ASSERT_EQ(text.substr(kBlock - shift, 4), body.substr(0, 4));
        const std::filesystem::path file = folder / "blocks.dbc";
        qor::testing::writeFile(file, text);
        Db fromFile;
        const int fileCode = fromFile.read(file.string());
        // Taken before the second read, which leaves its own error in the same place.
        const std::string fileError = zorov_test::lastError(fileCode);
        Db inMemory;
        const int memoryCode = inMemory.readText(text);
        // Makes sure the reference read came as far as the last line. Had it stopped sooner, both
        // sides could agree on few or no records.
        ASSERT_EQ(memoryCode, 21);
        EXPECT_EQ(fileCode, memoryCode);
        EXPECT_EQ(fileError, zorov_test::lastError(memoryCode));
        EXPECT_EQ(dump(fromFile), dump(inMemory));
    }
    Db whole;
    const std::string text = head + body;
    ASSERT_EQ(whole.readText(text), 21);
    EXPECT_EQ(zorov_test::lastError(21), "Undefined attribute, line 10: A (no BA_DEF_ statement before it defines attribute A)");
    // Of two carriage returns before a line feed just the last is dropped, and a backslash that
    // stands before no quote stays.
    EXPECT_STREQ(whole.messages->comment, "x\\y\r\nz");
    EXPECT_STREQ(whole.messages->signals->unit, "a\"b\nc");
    EXPECT_EQ(whole.messages->signals->factor, 1.25e-3);
}

// BS_ and BU_ are enough for a valid text, and both may be empty. Without VERSION the user data is
// an empty string, not null, so callers can use it without a check.
TEST(DbcReader, MinimalFilesAndVersion)
{
    Db db;
    ASSERT_EQ(db.readText("BS_:\nBU_:\n"), 0);
    EXPECT_STREQ(db.userData, "");
    EXPECT_EQ(db.nodes, nullptr);
    Db versioned;
    ASSERT_EQ(
        versioned.readText("VERSION \"1.0\"\nNS_ :\n\tCM_\n\tENVVAR_DATA_\n\tEV_DATA_\nBS_:\nBU_:\n"), 0);
    EXPECT_STREQ(versioned.userData, "1.0");
}

// Covers number spellings with no digits after the point, with a plus sign, with either case of
// the exponent letter and with leading zeros.
TEST(DbcReader, NumbersAndStrings)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "BO_ 0777 A: 8 N1\nBO_ 0100000 B: 8 N1\nBO_ 4294967295 C: 8 N1\n"
                    " SG_ S : 0|8@1- (1.,1E+2) [-1e-3|+4294967296] \"a\\\"b\\c\" N1\n"
                    "CM_ BO_ 777 \"line one\r\nline two\";\n"),
        0);
    msgblk* a = db.messages;
    ASSERT_NE(a, nullptr);
    // A leading zero does not settle the base: 0777 is read as decimal 777, and the CM_ statement
    // finds the message by that number, while 0100000 below gives 32768, its octal value (8 to the
    // fifth).
    EXPECT_EQ(a->id, 777u);
    EXPECT_EQ(a->next->id, 32768u);
    // The largest 32-bit value, which must come through without turning negative.
    EXPECT_EQ(a->next->next->id, 4294967295u);
    sigblk* s = a->next->next->signals;
    EXPECT_EQ(s->factor, 1.0);
    EXPECT_EQ(s->offset, 100.0);
    EXPECT_EQ(s->min, -0.001);
    EXPECT_EQ(s->max, 4294967296.0);
    // The backslash goes where it escapes a quote and stays before the c.
    EXPECT_STREQ(s->unit, "a\"b\\c");
    EXPECT_TRUE(s->flags & kSigFlagSigned);
    EXPECT_STREQ(a->comment, "line one\nline two");
}

// Dropping is tied to the line feed that follows: the carriage return in the middle of the second
// line has none and stays in the comment.
TEST(DbcReader, CarriageReturnsBeforeLineFeedsAreDropped)
{
    Db db;
    ASSERT_EQ(db.readText("BS_:\r\nBU_: N1\r\nBO_ 1 M: 8 N1\r\nCM_ BO_ 1 \"one\r\ntwo\rthree\";\r\n"), 0);
    EXPECT_STREQ(db.messages->comment, "one\ntwo\rthree");
}

// The read notes the units a record holds cut, whole, and no other: one that fits is held as it is.
TEST(DbcReader, OnlyCutUnitsAreNoted)
{
    // Exactly as long as a unit a record can hold. The next one is one character longer, so the
    // two sit on either side of the limit.
    const std::string fits(32, 'u');
    const std::string over(33, 'v');
    const std::string longer = "a unit of more than thirty-two characters";
    const std::string text = "BS_:\nBU_: N1\nBO_ 1 M: 8 N1\n"
                             " SG_ A : 0|8@1+ (1,0) [0|1] \"km/h\" N1\n"
                             " SG_ B : 8|8@1+ (1,0) [0|1] \""
        + fits + "\" N1\n SG_ C : 16|8@1+ (1,0) [0|1] \"" + over + "\" N1\n SG_ D : 24|8@1+ (1,0) [0|1] \""
        + longer + "\" N1\n SG_ E : 32|8@1+ (1,0) [0|1] \"\" N1\n";
    Db db;
    ASSERT_EQ(db.readText(text), 0) << zorov_test::lastError(1);
    // The key is the cut unit as the record holds it and the value is the whole one, so the full
    // text can be found again from a record. Units A, B and E fit and must not appear.
    const std::unordered_map<std::string, std::string> expected { { over.substr(0, 32), over },
        { longer.substr(0, 32), longer } };
    EXPECT_EQ(db.notes.units, expected);
    // A unit of 32 characters has to come back at that length, so it needs a terminator behind its
    // last character.
    EXPECT_EQ(std::string(db.messages->signals->next->unit), fits);
}

namespace {

// Comment lines of every length from 0 to 40 in turn, lfLines of them ending in LF and crLfLines in
// CR LF, mixed, so that line ends stand at every place of a run of bytes; some lines hold a lone CR.
// The two lines after them end in LF.
std::string commentLines(int lfLines, int crLfLines)
{
    // Has no line end of its own. Each round first ends the line before it and then opens a new
    // comment line, so the rounds and the line ends match one to one.
    std::string text = "BS_:";
    for (int k = 0; lfLines + crLfLines > 0; ++k) {
        // Odd rounds take CR LF and even ones LF until one kind is used up; the rest are of the
        // other kind. With 300 and 303, rounds 0 to 599 alternate and the last three are CR LF.
        const bool crLf = crLfLines > 0 && (k % 2 == 1 || lfLines == 0);
        // The conditional picks the variable itself, not a copy, so the count of the chosen kind
        // goes down and the loop ends when both are 0.
        --(crLf ? crLfLines : lfLines);
        text += crLf ? "\r\n//" : "\n//";
        // The x after the carriage return keeps it alone. Without it, a line of length 0 would put
        // the carriage return right before the next line end.
        if (k % 3 == 0)
            text += "\rx";
        // A length from 0 to 40. As 41 is odd, each length turns up with both kinds of line end
        // while they alternate.
        text += std::string(static_cast<std::size_t>(k % 41), 'x');
    }
    // Adds two LF to the count, and a run of carriage returns that no line feed follows, which
    // must count as no line end. So 300 and 303 make 302 LF against 303 CR LF, and 300 and 302
    // make a tie.
    return text + "\nBU_: N1\n" + std::string(200, '\r');
}

} // namespace

// The read reports the line ends most lines of the text have, so that a save can keep them.
TEST(DbcReader, ReportsTheLineEndsOfTheText)
{
    struct Case
    {
        const char* name;
        std::string text;
        int code;
        DbcLineEnds lineEnds;
    };
    // CR LF has to be in the majority: a tie, and a text with no line end at all, give LF. In the
    // comment case the three CR LF inside the quotes stand against four LF, so LF holds even when
    // those inside count.
    const Case cases[] = {
        { "line feeds", "VERSION \"\"\nBS_:\nBU_: N1\n", 0, DbcLineEnds::Lf },
        { "carriage returns and line feeds", "VERSION \"\"\r\nBS_:\r\nBU_: N1\r\n", 0, DbcLineEnds::CrLf },
        { "no line end", "VERSION \"\" BS_: BU_: N1", 0, DbcLineEnds::Lf },
        { "two CR LF, one LF", "BS_:\r\nBU_: N1\nBO_ 1 M: 8 N1\r\n", 0, DbcLineEnds::CrLf },
        { "two LF, one CR LF", "BS_:\nBU_: N1\r\nBO_ 1 M: 8 N1\n", 0, DbcLineEnds::Lf },
        { "as many of each", "BS_:\r\nBU_: N1\n", 0, DbcLineEnds::Lf },
        { "carriage returns alone", "BS_:\r\rBU_: N1\rBO_ 1 M: 8 N1\n", 0, DbcLineEnds::Lf },
        { "CR LF in a comment", "BS_:\nBU_: N1\nBO_ 1 M: 8 N1\nCM_ BO_ 1 \"a\r\nb\r\nc\r\nd\";\n", 0,
            DbcLineEnds::Lf },
        { "read that stops at an error", "BS_:\r\nBU_: N1\r\nBO_ x\r\n", 1, DbcLineEnds::CrLf },
        { "long text, one CR LF more", commentLines(300, 303), 0, DbcLineEnds::CrLf },
        { "long text, as many of each", commentLines(300, 302), 0, DbcLineEnds::Lf },
        { "long text, one LF more", commentLines(301, 302), 0, DbcLineEnds::Lf },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        // Starts from the opposite of what is expected, so that the case fails if the read leaves
        // the field alone.
        db.readLineEnds = c.lineEnds == DbcLineEnds::Lf ? DbcLineEnds::CrLf : DbcLineEnds::Lf;
        EXPECT_EQ(db.readText(c.text), c.code);
        // Checked after failing reads too: the case with the broken BO_ returns 1 and still
        // reports CR LF.
        EXPECT_EQ(db.readLineEnds, c.lineEnds);
    }
    Db missing;
    missing.readLineEnds = DbcLineEnds::CrLf;
    EXPECT_EQ(missing.read((qor::testing::scratchFolder() / "missing.dbc").string()), 16);
    // A source that cannot be opened sets the field back to LF; the form of an earlier read does
    // not linger.
    EXPECT_EQ(missing.readLineEnds, DbcLineEnds::Lf);
}

// A file is read in blocks: a carriage return that ends one block and the line feed that starts the
// next make one CR LF line end. Here that line end decides the form.
TEST(DbcReader, LineEndAcrossABlockBoundary)
{
    // Has to be the reader's block size, as in TokensAcrossBlockBoundaries, or the pair would not
    // be split.
    constexpr std::size_t kBlock = 65536;
    const std::string head = "VERSION \"\"\r\n//";
    // The head has 14 bytes, so 65521 letters follow and the carriage return lands on offset
    // 65535, the last of the first block. Counted as one line end, the split pair makes three CR
    // LF against two LF. Missed or taken for a plain LF, it would leave two CR LF and the answer
    // would be LF.
    const std::string text
        = head + std::string(kBlock - head.size() - 1, 'x') + "\r\nBS_:\r\nBU_: N1\nBO_ 1 M: 8 N1\n";
    // These two checks fail if the head or the block size changes and the pair slips off the
    // boundary.
    ASSERT_EQ(text[kBlock - 1], '\r');
    ASSERT_EQ(text[kBlock], '\n');
    const std::filesystem::path file = qor::testing::scratchFolder() / "boundary.dbc";
    qor::testing::writeFile(file, text);
    Db fromFile;
    ASSERT_EQ(fromFile.read(file.string()), 0);
    EXPECT_EQ(fromFile.readLineEnds, DbcLineEnds::CrLf);
    Db inMemory;
    ASSERT_EQ(inMemory.readText(text), 0);
    EXPECT_EQ(inMemory.readLineEnds, DbcLineEnds::CrLf);
}

// A Windows-1252 text may hold the byte 0xFF (y with diaeresis): it is a character like any other
// byte above 127, never an end of the text.
TEST(DbcReader, ByteFFIsACharacter)
{
    Db db;
    // Between tokens the byte is passed over, in the node list as well as on a line of its own,
    // and makes no node. The comment of N2 comes last to show that the read went on past each of
    // the three bytes.
    ASSERT_EQ(db.readText(std::string("BS_:\nBU_: N1 \xFF N2\n\xFF\nBO_ 1 M: 8 N1\n"
                                      "CM_ BO_ 1 \"Gr\xFC\xDF \xFF end\";\nCM_ BU_ N2 \"after\";\n")),
        0);
    EXPECT_EQ(nodeNames(db), (std::vector<std::string> { "N1", "N2" }));
    EXPECT_STREQ(db.messages->comment, "Gr\xFC\xDF \xFF end");
    EXPECT_STREQ(db.nodes->next->comment, "after");
    // Directly after a name it is an invalid character, as any byte above 127.
    Db bad;
    // The name ends at the byte, and the message shows the name with the byte, then the byte by
    // itself and as a hexadecimal value.
    EXPECT_EQ(bad.readText("BS_:\nBU_: N1\nBO_ 1 M\xFF: 8 N1\n"), 1);
    EXPECT_EQ(zorov_test::lastError(1), "Line 3: M\xFF :\xFF (byte 0xFF is no character of a name)");
}

// Texts are held as C strings: a zero byte ends the text, and backslashes left at the cut go too,
// so that the written text reads back.
TEST(DbcReader, ZeroByteEndsAText)
{
    using namespace std::string_literals;
    struct Case
    {
        const char* name;
        // A std::string, since the cases hold zero bytes and a plain C string would end at the
        // first one. For the same reason the literals need the s suffix, which keeps their full
        // length.
        std::string version;
        // What is left after the cut. A C string will do, as nothing held can contain a zero byte.
        const char* held;
    } cases[] = {
        { "plain cut", "ab\0cd"s, "ab" },
        { "backslashes before the zero byte", "\x01\\\\\\\0`0\0"s, "\x01" },
        { "only backslashes", "\\\0x"s, "" },
        { "backslash kept inside", "a\\b\0"s, "a\\b" },
        { "no zero byte: a backslash before a quote escapes it", "a\\\"b"s, "a\"b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText("VERSION \"" + c.version + "\"\nBS_:\nBU_:\n"), 0);
        EXPECT_STREQ(db.userData, c.held);
        // The second half of the rule: the written text must read back to the same value. A
        // backslash left at the end would stand before the closing quote and escape it, so the
        // text would run on.
        Db back;
        ASSERT_EQ(back.readText(db.writeText()), 0);
        EXPECT_STREQ(back.userData, c.held);
    }
}

// A number that does not fit the field it is read into is refused like a malformed number.
TEST(DbcReader, NumbersThatDoNotFitTheirFieldAreSyntaxErrors)
{
    const std::string message = kHead + "BO_ 1 M: 8 N1\n";
    // These lambdas capture nothing, so they convert to the plain function pointer in the case.
    // Each widens its field to 64 bits, which lets signed and unsigned 32-bit fields be compared
    // with one expected value.
    auto valueOf = [](const Db& db) -> std::int64_t { return db.messages->signals->value_list->value; };
    auto tableValue = [](const Db& db) -> std::int64_t { return db.tables->values->value; };
    auto startBit = [](const Db& db) -> std::int64_t { return db.messages->signals->start_bit; };
    auto register1 = [](const Db& db) -> std::int64_t { return db.timings->btr1; };
    auto baudRate = [](const Db& db) -> std::int64_t { return db.timings->baudrate; };
    auto muxValue = [](const Db& db) -> std::int64_t { return db.messages->signals->mux_ranges->first; };
    // The head runs from after the signal's name to its sign, so a case can put in a multiplexor
    // indicator as well as a start bit.
    auto signal
        = [&](const std::string& head) { return message + " SG_ S " + head + " (1,0) [0|0] \"\" N1\n"; };
    auto val
        = [&](const std::string& number) { return signal(": 0|8@1+") + "VAL_ 1 S " + number + " \"x\" ;\n"; };
    struct Case
    {
        const char* name;
        std::string text;
        std::int64_t (*stored)(const Db&); ///< null for a refused number
        std::int64_t value; ///< the stored value, or the line of the syntax error (1 the first)
        const char* reason = ""; ///< refused: the text after "syntax error: ", or the value's number alone
    };
    // The part shared by the VAL_ refusals. Their cases give the number alone and the loop puts
    // this in front.
    const char* const kValue = "a value from -2147483648 to 4294967295 expected in the VAL_ statement, found the number ";
    // A value description takes the signed and the unsigned 32-bit range and keeps the bit pattern
    // in a signed field: 4294967295 is stored as -1, and 3000000000 as 3000000000 - 4294967296 =
    // -1294967296. The fraction goes before the range is checked, so -2147483648.9 still fits.
    const Case cases[] = {
        { "value description, largest unsigned 32-bit", val("4294967295"), valueOf, -1 },
        { "value description above 31 bits keeps its pattern", val("3000000000"), valueOf, -1294967296 },
        { "value description, smallest signed 32-bit", val("-2147483648"), valueOf, -2147483648LL },
        { "value description truncated toward zero", val("-2147483648.9"), valueOf, -2147483648LL },
        { "value description of 20 digits", val("99999999999999999999"), nullptr, 6, "99999999999999999999" },
        { "value description of 11 digits, negative", val("-99999999999"), nullptr, 6, "99999999999" },
        { "value description just above 32 bits", val("4294967296"), nullptr, 6, "4294967296" },
        { "value description just below 32 bits", val("-2147483649"), nullptr, 6, "2147483649" },
        { "value description as a huge real", val("1e300"), nullptr, 6, "1e+300" },
        { "value table entry", kHead + "VAL_TABLE_ T 1 \"a\" ;\n", tableValue, 1 },
        { "value table entry above 32 bits", kHead + "VAL_TABLE_ T 1E10 \"a\" ;\n", nullptr, 4,
            "a value from -2147483648 to 4294967295 expected in the VAL_TABLE_ statement, found the number 10000000000" },
        { "start bit 65535", signal(": 65535|8@1+"), startBit, 65535 },
        { "start bit 65536", signal(": 65536|8@1+"), nullptr, 5,
            "an integer up to 65535 expected in the SG_ statement, found the number 65536" },
        { "start bit 4294967295", signal(": 4294967295|8@1+"), nullptr, 5,
            "an integer up to 65535 expected in the SG_ statement, found the number 4294967295" },
        { "bit timing register 255", "BS_: 500:255,1\nBU_:\n", register1, 255 },
        { "bit timing register 256", "BS_: 500:256,1\nBU_:\n", nullptr, 1,
            "an integer up to 255 expected in the BS_ statement, found the number 256" },
        // The baud rate field holds 16 bits: what it holds is written in decimal and must read back.
        { "baud rate 65535", "BS_: 65535:1,1\nBU_:\n", baudRate, 65535 },
        { "baud rate with a leading zero", "BS_: 053519:1,1\nBU_:\n", baudRate, 53519 },
        { "baud rate 65536", "BS_: 65536:1,1\nBU_:\n", nullptr, 1,
            "an integer up to 65535 expected in the BS_ statement, found the number 65536" },
        { "multiplexor value 4294967295", signal("m4294967295 : 0|8@1+"), muxValue, 4294967295LL },
        { "multiplexor value 4294967296", signal("m4294967296 : 0|8@1+"), nullptr, 5,
            "a multiplexor indicator whose value fits in 32 bits expected in the SG_ statement, found the name "
            "m4294967296" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        const int code = db.readText(c.text);
        // With a getter the number must be accepted and stored. Without one the read must fail,
        // and value is then the line of the error.
        if (c.stored) {
            ASSERT_EQ(code, 0) << zorov_test::lastError(code);
            EXPECT_EQ(c.stored(db), c.value);
        } else {
            EXPECT_EQ(code, 1);
            // A reason without a space is a bare number and gets the shared VAL_ wording; one with
            // a space is already the full reason.
            const std::string reason = std::string(c.reason).find(' ') == std::string::npos
                ? std::string(kValue) + c.reason
                : std::string(c.reason);
            EXPECT_EQ(zorov_test::lastError(code), "Line " + std::to_string(c.value) + ": syntax error: " + reason);
        }
    }
}

// Reads one signal of each kind: a multiplexor, a signal in Motorola order with two receivers, and
// one whose size is given in two parts.
TEST(DbcReader, SignalLine)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "BO_ 1 M: 8 N1\n"
                    " SG_ Mux M : 0|4@1+ (0,0) [5|1] \"\" N1\n"
                    " SG_ A m0 : 4|4@0+ (1,0) [0|0] \"\" N2,N3\n"
                    " SG_ B m1 : 12|4@2:4@1- (1,0) [0|0] \"\" Korvid__XXX\n"),
        0);
    sigblk* mux = db.messages->signals;
    sigblk* a = mux->next;
    sigblk* b = a->next;
    EXPECT_EQ(db.messages->signal_count, 3);
    // Equal, not just containing the bit: an unsigned signal with byte order 1 has no other flag
    // set.
    EXPECT_EQ(mux->flags, kSigFlagMultiplexor);
    EXPECT_EQ(mux->factor, 1.0); // a factor of 0 becomes 1
    EXPECT_EQ(mux->min, 1.0); // minimum and maximum are put in order
    EXPECT_EQ(mux->max, 5.0);
    // The multiplexor is the message's own signal record, so the link is compared by address.
    EXPECT_EQ(a->multiplexor, mux);
    EXPECT_EQ(b->multiplexor, mux);
    ASSERT_NE(a->mux_ranges, nullptr);
    // A plain indicator such as m0 becomes a range whose first and last value are the same.
    EXPECT_EQ(a->mux_ranges->first, 0u);
    EXPECT_EQ(b->mux_ranges->last, 1u);
    EXPECT_EQ(a->flags, kSigFlagMotorola);
    EXPECT_EQ(a->rx_count, 2);
    // The one receiver of B is a dummy node, which counts as none and makes no node either.
    EXPECT_EQ(b->rx_count, 0);
    // Two 4-bit parts with orders 2 and 1: Motorola, 8 bits, start bit renumbered within its byte.
    EXPECT_EQ(b->length, 8);
    // Bit 12 is bit 4 of byte 1. Counted from the other end of the byte it is 7 - 4 = 3, and 8 + 3
    // = 11.
    EXPECT_EQ(b->start_bit, 11);
    EXPECT_EQ(b->flags, kSigFlagMotorola | kSigFlagSigned);
    // A receiver that BU_ does not list becomes a node after the listed ones.
    EXPECT_EQ(nodeNames(db), (std::vector<std::string> { "N1", "N2", "N3" }));
}

// A and B are both multiplexors here, so the signal lines do not tell which of them C depends on;
// the SG_MUL_VAL_ statements do.
TEST(DbcReader, MultiplexorThatIsMultiplexedAndExtendedMultiplexing)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "BO_ 1 M: 8 N1\n"
                    " SG_ A M : 0|8@1+ (1,0) [0|0] \"\" N1\n"
                    " SG_ B m3M : 8|8@1+ (1,0) [0|0] \"\" N1\n"
                    " SG_ C m4 : 16|8@1+ (1,0) [0|0] \"\" N1\n"
                    "SG_MUL_VAL_ 1 B A 3-3;\nSG_MUL_VAL_ 1 C B 4-4, 6-9;\n"),
        0);
    // The flag is asked for without naming a database: it belongs to the last read, so it has to
    // be checked before the next one.
    EXPECT_TRUE(sig_db_extended_multiplexing_read());
    sigblk* a = db.messages->signals;
    sigblk* b = a->next;
    sigblk* c = b->next;
    EXPECT_EQ(b->flags & kSigFlagMultiplexor, kSigFlagMultiplexor);
    EXPECT_EQ(b->multiplexor, a); // from SG_MUL_VAL_, not from the signal line
    EXPECT_EQ(c->multiplexor, b);
    // The two ranges of C stay apart, in the order of the statement. The test must stop here if
    // the second is missing, as the next lines use it.
    ASSERT_NE(c->mux_ranges->next, nullptr);
    EXPECT_EQ(c->mux_ranges->next->first, 6u);
    EXPECT_EQ(c->mux_ranges->next->last, 9u);
    // VERSION clears the flag.
    Db other;
    ASSERT_EQ(other.readText("VERSION \"\"\nBS_:\nBU_:\n"), 0);
    EXPECT_FALSE(sig_db_extended_multiplexing_read());
}

// The order of each list is part of what the reader promises: nodes and messages follow the text,
// while bit timings, attribute values and categories are put in front, so the last one read comes
// first.
TEST(DbcReader, OrderOfLists)
{
    Db db;
    // The node list names N1 twice and a dummy node once, yet it makes just the two nodes N1 and
    // N2. N3 and N4 come from the message and its signal.
    ASSERT_EQ(db.readText("BS_:\n 100:1,2\n 200:3,4\nBU_: N1 N2 Korvid__XXX N1\n"
                          "BO_ 1 M: 8 N3\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N4\n"
                          "BA_DEF_ BU_ \"A\" INT 0 9;\nBA_DEF_ BU_ \"B\" INT 0 9;\n"
                          "BA_ \"A\" BU_ N1 1;\nBA_ \"B\" BU_ N1 2;\n"
                          "CAT_DEF_ 1 One 0;\nCAT_DEF_ 2 Two 0;\n"),
        0);
    EXPECT_EQ(db.timings->baudrate, 200); // bit timings in reverse file order
    EXPECT_EQ(db.timings->next->baudrate, 100);
    // Receivers are made before the transmitter, when the message ends.
    EXPECT_EQ(nodeNames(db), (std::vector<std::string> { "N1", "N2", "N4", "N3" }));
    // Of the two values of N1 the one for B was read later and so stands first.
    EXPECT_STREQ(db.nodes->attrs->def->name, "B");
    EXPECT_EQ(db.categories->id, 2);
    // The sender named in BO_ is also an entry in the list of transmitters, and both point to the
    // same node.
    EXPECT_EQ(db.messages->transmitters->symbol, db.messages->station);
}

// Two attributes with fixed names carry the long form of an object's name. The read moves the
// value into the name and then takes away both the values and the definitions, so that nothing but
// the attribute Other is left.
TEST(DbcReader, LongNameAttributesRenameObjects)
{
    Db db;
    ASSERT_EQ(
        db.readText(kHead
            + "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n"
              "BA_DEF_ BU_ \"SystemNodeLongSymbol\" STRING ;\nBA_DEF_ SG_ \"SystemSignalLongSymbol\" STRING "
              ";\n"
              "BA_DEF_ BU_ \"Other\" STRING ;\n"
              "BA_DEF_DEF_ \"SystemNodeLongSymbol\" \"\";\n"
              "BA_ \"SystemNodeLongSymbol\" BU_ N1 \"FirstLongName\";\n"
              "BA_ \"SystemNodeLongSymbol\" BU_ N1 \"SecondLongName\";\n"
              "BA_ \"SystemSignalLongSymbol\" SG_ 1 S \"a_signal_name_that_is_much_longer_than_32\";\n"),
        0);
    EXPECT_STREQ(db.nodes->name, "FirstLongName"); // the first value in the file wins
    EXPECT_STREQ(db.messages->signals->name, "a_signal_name_that_is_much_longer_than_32");
    EXPECT_EQ(db.nodes->attrs, nullptr);
    ASSERT_NE(db.defs, nullptr);
    EXPECT_STREQ(db.defs->name, "Other");
    EXPECT_EQ(db.defs->next, nullptr);
    // The shortcut to the definition must be cleared along with it, or it would point to a record
    // that is gone.
    EXPECT_EQ(db.predefined.NodeLongNameAttr(), nullptr);
}

// The definition has the name of the node attribute but is made for messages, so its value renames
// nothing. When the definition goes, the value on the message must go as well, since a value
// points to its definition.
TEST(DbcReader, LongNameDefinitionUsedForAnotherKindLeavesNoDanglingValue)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "BO_ 1 M: 8 N1\nBA_DEF_ BO_ \"SystemNodeLongSymbol\" STRING ;\n"
                    "BA_ \"SystemNodeLongSymbol\" BO_ 1 \"x\";\n"),
        0);
    EXPECT_EQ(db.defs, nullptr);
    EXPECT_EQ(db.messages->attrs, nullptr);
}

// Walks the definitions in file order, one step per BA_DEF_ line, so the order of the text above
// and of the checks below belong together.
TEST(DbcReader, AttributeDefinitionsAndDefaults)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "BA_DEF_ \"Tab\tName\" INT -5 5;\n"
                    "BA_DEF_ BO_ \"E\" ENUM \"A\",\"korvid_leerstring\";\n"
                    "BA_DEF_ BO_ \"E2\" ENUM \"A\",\"\",\"B\";\n"
                    "BA_DEF_ SG_ \"F\" FLOAT 0.5 1.5;\n"
                    "BA_DEF_REL_ BU_BO_REL_ \"R\" HEX 0 255;\n"
                    "BA_DEF_ \"Str\" STRING ;\n"
                    "BA_DEF_DEF_ \"E\" \"A\";\nBA_DEF_DEF_REL_ \"R\" 7;\nBA_DEF_DEF_ \"Str\" \"text\";\n"),
        0);
    attr_def* d = db.defs;
    // The tab inside the quoted name has become a space.
    EXPECT_STREQ(d->name, "Tab Name");
    EXPECT_EQ(d->min, -5);
    EXPECT_EQ(d->default_value.number, -5); // the minimum until a default is given
    d = d->next;
    // The values are joined by line feeds, and the second one here counts as empty. An empty value
    // at the end gets one more line feed, so two values give A and two line feeds; in the next
    // definition the empty value is in the middle and B follows the same two.
    EXPECT_STREQ(d->enum_values, "A\n\n");
    EXPECT_STREQ(d->default_value.text, "A");
    d = d->next;
    EXPECT_STREQ(d->enum_values, "A\n\nB");
    d = d->next;
    EXPECT_EQ(d->obj, kObjSignal);
    d = d->next;
    EXPECT_EQ(d->obj, kRelNodeTxMsg);
    EXPECT_EQ(d->dtyp, kDtypHex);
    // Set by BA_DEF_DEF_REL_, the form for relations. Without it the default would be the minimum,
    // 0.
    EXPECT_EQ(d->default_value.number, 7);
    EXPECT_STREQ(d->next->default_value.text, "text");
}

// A keyword that NS_ lists but the reader does not know is skipped up to its semicolon, quoted
// text included, after a warning. A word that NS_ does not list ends the read, as the case with
// extra in ErrorTable shows.
TEST(DbcReader, NewSymbolsSkipTheirStatements)
{
    platform::ui::ScriptedUi ui;
    // One yes is scripted, and both warnings below are expected to let the read go on.
    ui.answer(platform::ui::IDYES);
    Db db;
    ASSERT_EQ(db.readText("NS_ :\n\tCM_\n\tFOO_\nBS_:\nBU_: N1\nFOO_ anything \"at\" all;\n"
                          "BO_ 1 M: 8 N1\nFOO_ 1 2 3;\n"),
        0);
    // The message stands between the two skipped statements, so it shows that reading took up
    // again at the right place.
    ASSERT_NE(db.messages, nullptr);
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string> { "New symbol not supported, line 6: FOO_\n\nShow further warnings?",
            "New symbol not supported, line 8: FOO_\n\nShow further warnings?" }));
}

// The placeholders of a text in the project's word, to be spelled in other words: a dummy node in
// BU_, as a transmitter, as receivers on both ways a signal line is read, in a transmitter list, as
// access nodes and as an access-type word; access-type words with a code, a string variable among them.
const std::string kPlaceholderText
    = "VERSION \"\"\nBS_:\nBU_: N1 Korvid__XXX N2\n"
      "BO_ 1 M: 8 Korvid__XXX\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
      " SG_ T : 8|8@1+ (1,0) [0|99999999999] \"\" N1,Korvid__XXX\n"
      "BO_ 2 R: 8 N2\n SG_ U : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
      "BO_ 3221225472 KORVID__INDEPENDENT_SIG_MSG: 0 Korvid__XXX\n SG_ Free : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX\n"
      "BO_TX_BU_ 2 : N2,Korvid__XXX;\n"
      "EV_ E0: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n"
      "EV_ E1: 0 [0|1] \"\" 0 2 DUMMY_NODE_KORVID8002 N1,Korvid__XXX;\n"
      "EV_ E2: 0 [0|1] \"\" 0 3 Korvid__XXX Korvid__XXX;\n";

// In every word, the placeholders stand for nothing and the codes are read: the records are those of
// the project's own word (but the name of the message of signals without a message), and the read
// notes the words for the writer.
TEST(DbcReader, PlaceholderNamesStandForNothingInAnyWord)
{
    // The reference: the records read here are compared with those of the other words below, so
    // they are checked in detail first.
    Db own;
    ASSERT_EQ(own.readText(kPlaceholderText), 0) << zorov_test::lastError(1);
    EXPECT_EQ(nodeNames(own), (std::vector<std::string> { "N1", "N2" }));
    const msgblk* m = own.messages;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->station, nullptr);
    EXPECT_EQ(m->transmitters, nullptr);
    EXPECT_EQ(m->signals->receivers, nullptr);
    // A real receiver next to a dummy one is kept: the list of this signal has N1 and nothing
    // after it.
    ASSERT_NE(m->signals->next->receivers, nullptr);
    EXPECT_STREQ(m->signals->next->receivers->symbol->name, "N1");
    EXPECT_EQ(m->signals->next->receivers->next, nullptr);
    const msgblk* r = m->next;
    // The dummy in BO_TX_BU_ falls away, and N2, already the sender, is not entered a second time.
    ASSERT_NE(r->transmitters, nullptr);
    EXPECT_EQ(r->transmitters->symbol, r->station);
    EXPECT_EQ(r->transmitters->next, nullptr);
    EXPECT_EQ(r->signals->receivers, nullptr);
    const env_var_blk* e0 = own.envVars;
    ASSERT_NE(e0, nullptr);
    EXPECT_EQ(e0->access_type, 0u);
    EXPECT_EQ(e0->type, 0);
    EXPECT_EQ(e0->access_nodes, nullptr);
    const env_var_blk* e1 = e0->next;
    // The code is hexadecimal: in 8002 the high digit marks a string variable and the low part, 2,
    // is the access type.
    EXPECT_EQ(e1->access_type, 2u);
    EXPECT_EQ(e1->type, kEnvVarString);
    ASSERT_NE(e1->access_nodes, nullptr);
    EXPECT_EQ(e1->access_nodes->next, nullptr);
    const env_var_blk* e2 = e1->next;
    // A dummy node in place of the access-type word means no access type and no nodes. A real node
    // there would set access type 1 | 4, as the cases of NamesOfNoPlaceholderFormAreNodes show.
    EXPECT_EQ(e2->access_type, 0u);
    EXPECT_EQ(e2->access_nodes, nullptr);
    // The words are noted for each form apart, in the case the text uses, so a save can write each
    // one back as it was.
    EXPECT_EQ(own.notes.placeholders, (PlaceholderWords { "Korvid", "KORVID", "KORVID" }));

    struct Case
    {
        const char* name;
        const char* node;
        const char* upper;
    };
    const Case cases[] = {
        { "made-up word", "Zeta", "ZETA" },
        { "another made-up word", "Qwil", "QWIL" },
        { "one word for the node, another for the rest", "Zeta", "QWIL" },
        { "the project's word for the node only", "Korvid", "VORN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        ASSERT_EQ(db.readText(zorov_test::placeholdersInWord(kPlaceholderText, c.node, c.upper)), 0)
            << zorov_test::lastError(1);
        // The dump of the reference is put into the other word as well, because the name of the
        // message of signals without a message is held in the records and differs between the two.
        EXPECT_EQ(zorov_test::placeholdersInWord(dump(own), c.node, c.upper), dump(db));
        EXPECT_EQ(db.notes.placeholders, (PlaceholderWords { c.node, c.upper, c.upper }));
    }
}

// What is not a placeholder's form stays a node: the reader takes the name as a node name (the nodes
// of an access line come before its access-type word's).
TEST(DbcReader, NamesOfNoPlaceholderFormAreNodes)
{
    struct Case
    {
        const char* name;
        std::string transmitter;
        std::string accessWord;
        // In the order in which the reader makes them: the transmitter first, then the nodes after
        // the access-type word, then the word itself if it is taken for a node.
        std::vector<std::string> nodes;
        std::uint32_t access;
    };
    // Without a known word ZETAA cannot be split, since its last letter could belong to the word.
    // The transmitter Zeta__XXX has made ZETA known by then, which leaves the code A, or 10. The
    // project's own word is known without being met, so KORVIDB gives B, or 11.
    const Case cases[] = {
        { "word with an underscore", "Ze_ta" "__XXX", "DUMMY_NODE_" "ZETA_0", { "Ze_ta" "__XXX", "N1", "DUMMY_NODE_" "ZETA_0" }, 1u | 4u },
        { "lower-case tail", "Zeta" "__xxx", "DUMMY_NODE_" "zeta0", { "Zeta" "__xxx", "N1", "DUMMY_NODE_" "zeta0" }, 1u | 4u },
        { "access word without a code", "N1", "DUMMY_NODE_" "ZETA", { "N1", "DUMMY_NODE_" "ZETA" }, 1u | 4u },
        // the file's word, met before, tells a code that starts with a letter from the word
        { "code after the file's word", "Zeta__XXX", "DUMMY_NODE_ZETAA", { "N1" }, 0xAu },
        { "code after the project's word", "N1", "DUMMY_NODE_KORVIDB", { "N1" }, 0xBu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db db;
        // BU_ is empty, so that each node in the result was made by the names under test.
        ASSERT_EQ(db.readText("BS_:\nBU_:\nBO_ 1 M: 8 " + c.transmitter + "\nEV_ E: 0 [0|1] \"\" 0 1 " + c.accessWord
                      + " N1;\n"),
            0)
            << zorov_test::lastError(1);
        EXPECT_EQ(nodeNames(db), c.nodes);
        ASSERT_NE(db.envVars, nullptr);
        EXPECT_EQ(db.envVars->access_type, c.access);
    }
}

// The kind of a variable comes from more than its EV_ line: the code 8003 makes S a string, and
// the later ENVVAR_DATA_ statement turns D, declared with type 1, into data of 12 bytes.
TEST(DbcReader, EnvironmentVariables)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "EV_ S: 0 [5|1] \"u\" 2 7 DUMMY_NODE_KORVID8003 Korvid__XXX;\n"
                    "EV_ D: 1 [0|1] \"\" 0 8 N2 N1,N3;\n"
                    "ENVVAR_DATA_ D: 12;\n"
                    "VAL_ S 1 \"on\" 0 \"off\" ;\n"),
        0);
    env_var_blk* s = db.envVars;
    EXPECT_EQ(s->type, kEnvVarString);
    EXPECT_EQ(s->access_type, 3u);
    // The limits are given as 5 and 1 and put in order, as for signals.
    EXPECT_EQ(s->min, 1);
    EXPECT_EQ(s->access_nodes, nullptr);
    EXPECT_STREQ(s->value_list->text, "on");
    env_var_blk* d = s->next;
    EXPECT_EQ(d->type, kEnvVarData);
    EXPECT_EQ(d->data_size, 12u);
    // N2 stands where the access-type word goes, so the variable gets this fixed access type and
    // N2 becomes an access node.
    EXPECT_EQ(d->access_type, 1u | 4u);
    std::vector<std::string> access;
    for (rxblk* r = d->access_nodes; r; r = r->next)
        access.push_back(r->symbol->name);
    // In this list the node from the access-type word leads, although the node list gets such a
    // node after the others of the line.
    EXPECT_EQ(access, (std::vector<std::string> { "N2", "N1", "N3" }));
}

TEST(DbcReader, ViewFilterAndCategories)
{
    Db db;
    ASSERT_EQ(db.readText(kHead
                  + "BO_ 1 M: 8 N1\nCAT_DEF_ 3 Body 9;\nCAT_ BU_ N2 3;\nCAT_ BO_ 1 3;\n"
                    "FILTER 5 CAT_ 3 4 BU_ N1 \"<<none>>\" ;\n"),
        0);
    // Objects point to the record in the category list and hold no copy, so the pointers can be
    // compared.
    EXPECT_EQ(db.nodes->next->category, db.categories);
    EXPECT_EQ(db.messages->category, db.categories);
    // The filter's number is held as a yes or no: 5 becomes 1.
    EXPECT_EQ(db.filter.value, 1);
    ASSERT_NE(db.filter.categories, nullptr);
    EXPECT_EQ(db.filter.categories->act, nullptr); // 4 names no category; entries go to the front
    EXPECT_EQ(db.filter.categories->next->act, db.categories);
    EXPECT_EQ(db.filter.nodes->symbol, nullptr);
    EXPECT_EQ(db.filter.nodes->next->symbol, db.nodes);
}

TEST(DbcReader, FailedReadKeepsWhatWasRead)
{
    Db db;
    EXPECT_EQ(db.readText(kHead + "BO_ 1 A: 8 N1\nBO_ 2 B: 8 N1\n SG_ S : 0|0@1+ (1,0) [0|0] \"\" N9\n"), 12);
    ASSERT_NE(db.messages, nullptr);
    EXPECT_STREQ(db.messages->name, "A");
    EXPECT_EQ(db.messages->next, nullptr);
    // The read appends to lists that already hold records.
    EXPECT_EQ(db.readText(kHead + "BO_ 3 C: 8 N1\n"), 0);
    EXPECT_STREQ(db.messages->next->name, "C");
    // The second read lists N1 and N2 again without doubling them, and N9 is missing because the
    // message that names it was not finished.
    EXPECT_EQ(nodeNames(db), (std::vector<std::string> { "N1", "N2" }));
}

// The name of a value table has room for 32 characters and a message name has more, so of two
// names with 40 characters only the first is cut.
TEST(DbcReader, FixedNamesAreCutAndMarked)
{
    // The mark is shared by all databases and stays set until it is reset, so an earlier test
    // could have left it on.
    reset_symbols_truncated();
    Db db;
    ASSERT_EQ(db.readText(kHead + "VAL_TABLE_ " + std::string(40, 'T') + " ;\n"), 0);
    EXPECT_EQ(std::string(db.tables->name), std::string(32, 'T'));
    EXPECT_TRUE(symbols_truncated());
    // Without this second reset the check at the end would still see the mark of the value table.
    reset_symbols_truncated();
    Db ok;
    ASSERT_EQ(ok.readText(kHead + "BO_ 1 " + std::string(40, 'M') + ": 8 N1\n"), 0);
    EXPECT_EQ(std::string(ok.messages->name), std::string(40, 'M'));
    EXPECT_FALSE(symbols_truncated());
}

TEST(DbcReader, CommentsForOneObjectAreJoinedInFileOrder)
{
    std::string text = kHead + "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N1\n";
    std::string expected;
    // So many comments for one signal that the joined text has over 100,000 characters. Each part
    // carries its number, so a lost or swapped part shows up in the comparison.
    for (int i = 0; i < 20000; ++i) {
        text += "CM_ SG_ 1 S \"" + std::to_string(i) + ",\";\n";
        expected += std::to_string(i) + ",";
    }
    text += "CM_ \"a\";\nCM_ \"b\";\n";
    Db db;
    ASSERT_EQ(db.readText(text), 0);
    EXPECT_EQ(std::string(db.messages->signals->comment), expected);
    // Comments of the network are joined the same way, with nothing put between them.
    EXPECT_STREQ(db.comment, "ab");
}

// Every refusal names the line where reading stopped: the file cut short at every line end and
// within every line, and a stray token put in front of every line, are refused with a line between
// 1 and the text's last line (never the first line's 0).
TEST(DbcReader, EveryRefusalNamesItsLine)
{
    // Some variants may lead to a warning, which must find scripted boxes and not real ones.
    platform::ui::ScriptedUi ui;
    const std::string full = qor::testing::readFile(std::filesystem::path(QOR_TEST_DATA) / "all_statements.dbc");
    // Offset 0 is given from the start, and each line feed adds the offset behind it. If the file
    // ends in a line feed, the last entry equals its size, which substr still accepts.
    std::vector<std::size_t> lineStarts { 0 };
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '\n')
            lineStarts.push_back(i + 1);
    }
    auto linesOf = [](const std::string& text) {
        return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    std::vector<std::string> variants;
    for (std::size_t start : lineStarts) {
        // Cut at the line end, then cut up to three characters into the line, then whole with a
        // token in front that starts no statement. For the first line the first variant is the
        // empty text.
        variants.push_back(full.substr(0, start));
        variants.push_back(full.substr(0, start + 3));
        variants.push_back(full.substr(0, start) + "@ " + full.substr(start));
    }
    int refused = 0;
    for (const std::string& text : variants) {
        Db db;
        const int code = db.readText(text);
        // A cut between two statements can leave a valid text, so a read that succeeds is no
        // failure of the test.
        if (code == 0)
            continue;
        ++refused;
        // A reference to the detail of the last read, so it has to be used before the next variant
        // is read.
        const sig_db_error_detail_t& detail = sig_db_last_error_detail();
        EXPECT_GE(detail.line, 1) << zorov_test::lastError(code) << "\n" << text;
        EXPECT_LE(detail.line, linesOf(text)) << zorov_test::lastError(code);
    }
    // Keeps the test from passing with little checked: with three variants per line start, more
    // than a third must have been refused.
    EXPECT_GT(refused, static_cast<int>(lineStarts.size()));
    // A text whose first line is wrong names line 1.
    Db first;
    ASSERT_EQ(first.readText("CM_ \"no sections\";\n"), 1);
    EXPECT_EQ(zorov_test::lastError(1), "Line 1: syntax error: the file starts with CM_: it has no header");
}
