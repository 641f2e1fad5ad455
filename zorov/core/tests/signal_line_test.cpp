// The reader's one-step read of common signal statements against its token-by-token read: every
// text gives the same records, code and error either way, and the scan takes only the forms it knows.
#include "dbc_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "zorov/core/internal/signal_line.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using zorov_test::Db;

namespace {

// The head ends with message M, so a " SG_" statement appended to it belongs to that message. Its
// NS_ list names NEW_, which later tests use as a signal name and as a receiver.
const std::string kScanHead = "VERSION \"\"\nNS_ :\n\tCM_\n\tNEW_\nBS_:\nBU_: N1 N2\nBO_ 1 M: 8 N1\n";

// What one read leaves behind for comparison. Warnings are kept apart from the error, since they
// arrive through the user interface and can accompany a read that returns 0.
struct ScanOutcome
{
    int code = 0;
    std::string error;
    std::string records;
    std::vector<std::string> warnings;
};

ScanOutcome readScanned(const std::string& text, bool scan)
{
    // Stands before the read so that message boxes raised during it are collected here; its texts
    // are copied into the outcome before it goes out of scope.
    platform::ui::ScriptedUi ui;
    // The switch belongs to no Db, so it has to be set before readText and put back to true at the
    // end, or tests that run later would read with the scan off.
    zorov_core::setSignalLineScan(scan);
    Db db;
    ScanOutcome outcome;
    outcome.code = db.readText(text);
    // The error text is fetched only for a failed read, so two successful reads compare as empty
    // strings whatever an earlier failure left.
    outcome.error = outcome.code ? zorov_test::lastError(outcome.code) : "";
    outcome.records = zorov_test::dump(db);
    outcome.warnings = ui.texts();
    zorov_core::setSignalLineScan(true);
    return outcome;
}

// Uses EXPECT throughout, so one call reports each of the four differences. A failure points into
// this function, which is why callers that loop name their case with SCOPED_TRACE first.
void expectSameBothWays(const std::string& text)
{
    const ScanOutcome scanned = readScanned(text, true);
    const ScanOutcome tokens = readScanned(text, false);
    EXPECT_EQ(scanned.code, tokens.code);
    EXPECT_EQ(scanned.error, tokens.error);
    EXPECT_EQ(scanned.records, tokens.records);
    EXPECT_EQ(scanned.warnings, tokens.warnings);
}

// How much of the statement after " SG_" the scan takes: 0 when it leaves it to the tokens.
std::size_t scannedLength(const std::string& statement)
{
    zorov_core::SignalLine line;
    return zorov_core::scanSignalLine(statement, line);
}

} // namespace

TEST(SignalLineScan, FormsItTakesAndFormsItLeaves)
{
    struct Case
    {
        const char* name;
        std::string statement; // after the keyword, with the line that follows
        // False means that the scan returns 0 and the tokens do the work, not that the statement
        // is invalid: a multiplexor is left to them as well.
        bool taken;
    };
    // A complete statement has to follow, because the scan must see that the next line does not go
    // on with a comma and another receiver. With nothing behind the line feed even a common
    // statement is left, as one case shows.
    const std::string next = "\n SG_ Z : 0|1@1+ (1,0) [0|0] \"\" N1\n";
    const std::string longName(1024, 'a');
    // Limits come in pairs or just past the edge: start bit 65535 is taken and 65536 is left;
    // lengths 0 and 32768 are left. The case with a zero byte gives its length explicitly, since a
    // plain literal would end at that byte.
    const Case cases[] = {
        { "common form", " S : 0|8@1+ (0.5,-3) [-10|110] \"km/h\" N1,N2" + next, true },
        { "Motorola, signed, tabs", "\tS\t:\t7|12@0-\t(1e-3,+2.5E2)\t[1|-1]\t\"\"\tN1" + next, true },
        { "no byte order", " S : 0|8+ (1,0) [0|0] \"\" N1" + next, true },
        { "no sign", " S : 0|8@1 (1,0) [0|0] \"\" N1" + next, true },
        { "placeholder receiver", " S : 0|8@1+ (1,0) [0|0] \"\" Korvid__XXX" + next, true },
        { "large start bit", " S : 65535|8@1+ (1,0) [0|0] \"\" N1" + next, true },
        { "octal and long numbers", " S : 010|08@1+ (0000000001,4294967296) [1234567890|0.] \"\" N1" + next,
            true },
        { "signs apart from their numbers", " S : 0|8@1+ (- 1,+ 2) [-0|0] \"\" N1" + next, true },
        { "end of the text after the statement", " S : 0|8@1+ (1,0) [0|0] \"\" N1\n", false },
        { "unit of 40 characters", " S : 0|8@1+ (1,0) [0|0] \"" + std::string(40, 'u') + "\" N1" + next,
            true },
        { "multiplexor", " S M : 0|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "multiplexed", " S m3 : 0|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "two size parts", " S : 0|4@1:4@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "start bit above 65535", " S : 65536|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "length 0", " S : 0|0@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "byte order 5", " S : 0|8@5+ (1,0) [0|0] \"\" N1" + next, false },
        { "length above 32767", " S : 0|32768@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "real length", " S : 0|8.0@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "byte order above 32767", " S : 0|8@40000+ (1,0) [0|0] \"\" N1" + next, false },
        { "real byte order", " S : 0|8@1.0+ (1,0) [0|0] \"\" N1" + next, false },
        { "byte order with leading zero", " S : 0|8@01+ (1,0) [0|0] \"\" N1" + next, true },
        { "incomplete exponent", " S : 0|8@1+ (1e,0) [0|0] \"\" N1" + next, false },
        { "two signs", " S : 0|8@1+ (--1,0) [0|0] \"\" N1" + next, false },
        { "escaped quote in the unit", " S : 0|8@1+ (1,0) [0|0] \"a\\\"b\" N1" + next, false },
        { "line feed in the unit", " S : 0|8@1+ (1,0) [0|0] \"a\nb\" N1" + next, false },
        { "zero byte in the unit", std::string(" S : 0|8@1+ (1,0) [0|0] \"a\0b\" N1", 31) + next, false },
        { "statement over two lines", " S : 0|8@1+ (1,0)\n [0|0] \"\" N1" + next, false },
        { "receiver on the next line", " S : 0|8@1+ (1,0) [0|0] \"\" N1,\n N2" + next, false },
        { "comma on the next line", " S : 0|8@1+ (1,0) [0|0] \"\" N1\n , N2" + next, false },
        { "comment after the statement", " S : 0|8@1+ (1,0) [0|0] \"\" N1 // , N2" + next, false },
        { "keyword as receiver", " S : 0|8@1+ (1,0) [0|0] \"\" BU_" + next, false },
        { "keyword as name", " CM_ : 0|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "byte above 127 after a name", " S\xE4 : 0|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "name of 1024 characters", " " + longName + " : 0|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "carriage return between tokens", " S :\r0|8@1+ (1,0) [0|0] \"\" N1" + next, false },
        { "no receiver", " S : 0|8@1+ (1,0) [0|0] \"\"" + next, false },
        { "text ends inside the statement", " S : 0|8@1+ (1,0) [0|0] \"\" N1", false },
    };
    std::string everything = kScanHead;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t taken = scannedLength(c.statement);
        EXPECT_EQ(taken != 0, c.taken);
        // With receivers N1,N2, a scan that stopped after N1 would leave the comma as the first
        // character that is not blank, and the positions would differ.
        if (taken != 0) {
            // Up to the end of the last receiver: the rest is the next statement's.
            EXPECT_EQ(c.statement.find_first_not_of(" \t\n", taken), c.statement.find("SG_ Z"));
        }
        // Cases the scan leaves are compared too, including invalid ones, where both reads must
        // fail with the same code and message.
        expectSameBothWays(kScanHead + " SG_" + c.statement);
    }
    // Puts the taken forms one behind another in a single message. Cutting at the first line feed
    // drops the Z statement from each; the last form then has nothing after it and goes to the
    // tokens, so this read mixes both ways.
    for (const Case& c : cases) {
        if (c.taken)
            everything += " SG_" + c.statement.substr(0, c.statement.find('\n')) + "\n";
    }
    expectSameBothWays(everything);
}

// The scan reads nothing past the end of its text: cut anywhere, with the text's last byte right
// before a page that may not be read, the text is left to the tokens.
TEST(SignalLineScan, NothingPastTheEndOfTheText)
{
    const std::string whole = " Speed_1 : 7|12@0- (1.5,-0.25) [100|-2.5] \"km/h\" N1,N2\nCM_ \"x\";\n";
    const std::size_t statement = whole.find('\n');
    zorov_core::SignalLine line;
    // The uncut text must be taken up to its first line feed, 54 bytes in. Without this check, the
    // zeros expected below could come from a form the scan never takes.
    ASSERT_EQ(zorov_core::scanSignalLine(whole, line), statement);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Two adjacent pages, of which the second loses all access. A read of even one byte at pages +
    // page then ends the test with a memory fault instead of going unnoticed.
    auto* pages = static_cast<char*>(
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(::mprotect(pages + page, page, PROT_NONE), 0);
    // The last round holds the whole statement, and still 0 is expected: without the line feed and
    // what follows it, the scan cannot know that the receiver list is over.
    for (std::size_t cut = 0; cut <= statement; ++cut) {
        SCOPED_TRACE(cut);
        // Places the piece so that its last byte is the last readable one. For cut 0 the pointer
        // is the start of the forbidden page itself: memcpy copies nothing, and the scan must not
        // look at its first character.
        char* text = pages + page - cut;
        std::memcpy(text, whole.data(), cut);
        EXPECT_EQ(zorov_core::scanSignalLine(std::string_view(text, cut), line), 0u);
    }
    ::munmap(pages, 2 * page);
}

TEST(SignalLineScan, FieldsAsTheTokensGiveThem)
{
    zorov_core::SignalLine line;
    const std::string statement = " Speed_1 : 7|12@0- (1e-3,-0) [100|-2.5] \"km/h\" N1,Korvid__XXX,N2";
    const std::string rest = "\nCM_ \"x\";\n";
    // Kept in a named variable because the scanned line points into this text and is read further
    // down.
    const std::string text = statement + rest;
    ASSERT_EQ(zorov_core::scanSignalLine(text, line), statement.size());
    EXPECT_EQ(line.name, "Speed_1");
    EXPECT_EQ(line.startBit, 7u);
    EXPECT_EQ(line.length, 12);
    EXPECT_TRUE(line.hasOrder);
    EXPECT_EQ(line.order, 0);
    EXPECT_TRUE(line.isSigned);
    EXPECT_EQ(line.factor, 1e-3);
    EXPECT_EQ(line.offset, 0.0);
    // Negative zero compares equal to 0.0, so the line above would also pass if the sign of "-0"
    // were lost; signbit tells the two apart.
    EXPECT_TRUE(std::signbit(line.offset));
    // The scan keeps the range as written, 100 before -2.5. The record read below holds it
    // swapped, with min -2.5 and max 100.
    EXPECT_EQ(line.min, 100.0);
    EXPECT_EQ(line.max, -2.5);
    EXPECT_EQ(line.unit, "km/h");
    // The placeholder still counts here, giving 3 receivers, while the record's rx_count is 2.
    ASSERT_EQ(line.receiverCount, 3u);
    EXPECT_EQ(line.receivers[1], "Korvid__XXX");

    // The records: factor, range in order, the placeholder dropped, Motorola and signed flags.
    Db db;
    ASSERT_EQ(db.readText(kScanHead + " SG_" + statement + rest), 0);
    const sigblk* s = db.messages->signals;
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "Speed_1");
    EXPECT_EQ(s->min, -2.5);
    EXPECT_EQ(s->max, 100.0);
    // "@0" gives the Motorola flag and "-" the signed flag; the comparison is exact, so a further
    // flag would fail it.
    EXPECT_EQ(s->flags, kSigFlagMotorola | kSigFlagSigned);
    EXPECT_EQ(s->rx_count, 2);
    EXPECT_STREQ(s->unit, "km/h");
    EXPECT_EQ(s->message, db.messages);
}

// One line scanned after another holds only what the second statement says, as a new one would:
// nothing of the first one's order, integers or receivers is left; and the records of statements in
// every order of their forms are those the tokens give.
TEST(SignalLineScan, ALineScannedAgainHoldsOnlyTheNewStatement)
{
    // The forms differ in what they leave unsaid. B after A must lose the byte order and the sign
    // and go from three receivers to one; B also holds 4294967296, the first integer past 32 bits.
    const std::string forms[] = {
        " A : 7|12@0- (1e-3,-0) [100|-2.5] \"km/h\" N1,N2,Qwil\n",
        " B : 0|8 (1,0) [0|4294967296] \"\" N2\n",
        " C : 3|1@1+ (2,1) [0|1] \"Zeta\" Korvid__XXX\n",
        " D : 0|8@1+ (1,0) [0|0] \"\" N1\n",
    };
    for (const std::string& first : forms) {
        for (const std::string& second : forms) {
            SCOPED_TRACE(first + " then" + second);
            // the lines point into the texts they were scanned from: those stay while they are read
            const std::string firstText = first + "CM_ \"x\";";
            const std::string secondText = second + "CM_ \"x\";";
            zorov_core::SignalLine used;
            zorov_core::SignalLine fresh;
            // The result is not checked: whether or not the first statement was taken, what it
            // left in the line must not show after the second scan.
            zorov_core::scanSignalLine(firstText, used);
            const std::size_t taken = zorov_core::scanSignalLine(secondText, used);
            ASSERT_EQ(taken, zorov_core::scanSignalLine(secondText, fresh));
            if (taken != 0) {
                EXPECT_EQ(used.name, fresh.name);
                EXPECT_EQ(used.order, fresh.order);
                EXPECT_EQ(used.hasOrder, fresh.hasOrder);
                EXPECT_EQ(used.isSigned, fresh.isSigned);
                EXPECT_EQ(used.longInteger, fresh.longInteger);
                EXPECT_EQ(used.max, fresh.max);
                EXPECT_EQ(used.unit, fresh.unit);
                // An ASSERT, since the loop below indexes both lines with the fresh count.
                // Receivers beyond the count are not compared.
                ASSERT_EQ(used.receiverCount, fresh.receiverCount);
                for (std::size_t k = 0; k < fresh.receiverCount; ++k)
                    EXPECT_EQ(used.receivers[k], fresh.receivers[k]);
            }
            // The closing CM_ gives the second statement something behind it, so that being last
            // in the text does not by itself send it to the tokens.
            expectSameBothWays(kScanHead + " SG_" + first + " SG_" + second + "CM_ \"x\";\n");
        }
    }
}

TEST(SignalLineScan, ThirtyThreeReceiversAreLeftToTheTokens)
{
    std::string receivers = "N1";
    // Adds N3 to N33 to N1, which makes 32 receivers, the most the scan takes; N40 in the second
    // text is the 33rd.
    for (int k = 0; k < 31; ++k)
        receivers += ",N" + std::to_string(k + 3);
    const std::string taken = " S : 0|8@1+ (1,0) [0|0] \"\" " + receivers + "\nCM_ \"x\";\n";
    const std::string left = " S : 0|8@1+ (1,0) [0|0] \"\" " + receivers + ",N40\nCM_ \"x\";\n";
    EXPECT_NE(scannedLength(taken), 0u);
    EXPECT_EQ(scannedLength(left), 0u);
    expectSameBothWays(kScanHead + " SG_" + left);
}

TEST(SignalLineScan, NewSymbolsAreLeftToTheTokens)
{
    // The scan is handed nothing but the text of a statement, so it cannot tell by itself that NS_
    // listed NEW_. Only a full read with the head shows that both ways treat the word alike.
    for (const char* statement :
        { " NEW_ : 0|8@1+ (1,0) [0|0] \"\" N1\n", " S : 0|8@1+ (1,0) [0|0] \"\" N1,NEW_\n" }) {
        SCOPED_TRACE(statement);
        expectSameBothWays(kScanHead + " SG_" + statement + "CM_ \"x\";\n BA_DEF_ \"A\" INT 0 1;\n");
    }
}

// A common statement across the file reader's block boundary, at each of its bytes.
TEST(SignalLineScan, StatementsAcrossBlockBoundaries)
{
    const std::string body = " SG_ Signal_1 : 3|12@0- (1.25E-3,-7.5) [-1e+2|100.125] \"unit\" N1,N2\n"
                             " SG_ Signal_2 : 15|1@1+ (1,0) [0|1] \"\" N2\n";
    const std::filesystem::path folder = qor::testing::scratchFolder();
    // Has to equal the block size of the file reader, or the statements no longer meet a boundary
    // and the test passes without trying one.
    constexpr std::size_t kBlock = 65536;
    const ScanOutcome whole = readScanned(kScanHead + body, true);
    ASSERT_EQ(whole.code, 0);
    for (std::size_t shift = 1; shift <= body.size(); ++shift) {
        SCOPED_TRACE(shift);
        // The comment line is exactly this long: two slashes, padding - 3 letters and a line feed.
        // With the 58 bytes of the head the body starts at kBlock - shift, so shift 1 leaves one
        // byte of it in the first block, and the largest shift ends it right at the boundary.
        const std::size_t padding = kBlock - shift - kScanHead.size();
        std::string text = kScanHead + "//" + std::string(padding - 3, 'x') + "\n" + body;
        const std::filesystem::path file = folder / "blocks.dbc";
        qor::testing::writeFile(file, text);
        Db db;
        ASSERT_EQ(db.read(file.string()), 0);
        // The comment line is a line of its own in the file only.
        EXPECT_EQ(zorov_test::dump(db), whole.records);
    }
}

// Every file of the shared corpus reads the same either way.
TEST(SignalLineScan, CorpusReadsTheSameEitherWay)
{
    const std::filesystem::path corpus = std::filesystem::path(QOR_SHARED_TESTDATA) / "dbc";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        // The extension is compared with its case, so a file ending in ".DBC" is passed over and
        // not counted.
        if (!entry.is_regular_file() || entry.path().extension() != ".dbc")
            continue;
        SCOPED_TRACE(entry.path().string());
        expectSameBothWays(qor::testing::readFile(entry.path()));
        ++files;
    }
    // Keeps the test from passing on an empty or nearly empty folder, where the loop would compare
    // little or nothing.
    EXPECT_GT(files, 100);
}

// Statements made of random pieces, valid and invalid, read the same either way.
TEST(SignalLineScan, RandomStatementsReadTheSameEitherWay)
{
    // One piece is drawn from each list, in this order. The first pieces together give the valid "
    // SG_ S : 0|8@1+ (1,0) [-1e+2|100.125] "km/h" N1"; the others bring in limits, odd spacing and
    // errors.
    const std::vector<std::vector<std::string>> pieces = {
        { " SG_" },
        { " S", "\tLong_Name_2", " M", " CM_", " S\xE9", " 9S", " NEW_" },
        { "", " M", " m2", " m0x1M" },
        { " :", ":", " ;" },
        { " 0", "12", " 65535", " 65536", " 1.5", " 007", " 1e3" },
        { "|", " |", "||" },
        { "8", "0", " 64", "32767", "32768", "8.0" },
        { "@1", "@0", "@5", "", "@ 1", "@1:4@0" },
        { "+", "-", "", " +", "*" },
        { " (", "(" },
        { "1", "0", "-0", "- 1", "+2.5", "1e-3", "1E+400", "1e", "0.", "-", "00000000012" },
        { ",", " ,", ";" },
        { "0", "-7.5", "4294967296", "1e-400", "x" },
        { ")", " )" },
        { " [", "[" },
        { "-1e+2", "0", "+3", "5" },
        { "|", " |" },
        { "100.125", "-5", "1" },
        { "]", " ]" },
        { " \"km/h\"", "\"\"", " \"a\\\"b\"", " \"x\ny\"", " \"open" },
        { " N1", "\t" "Korvid__XXX", " BU_", " N9", "" },
        { "", ",N2", ", N1", ",\nN2", ",Korvid__XXX,N3", " N2" },
        { "\n", " \n", "\r\n", " // note\n", "\n ,N2\n", "" },
    };
    // The fixed seed gives the same statements on each run, and taking the remainder avoids the
    // library's distributions, whose results may differ between implementations. Adding a list or
    // a piece changes the statements that follow.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::string statement;
        for (const std::vector<std::string>& choice : pieces)
            statement += choice[random() % choice.size()];
        SCOPED_TRACE(statement);
        // Statement Z follows directly, even when the drawn ending has no line feed. After the
        // piece with an open quote, the next double quote is the one in Z's unit.
        expectSameBothWays(kScanHead + statement + " SG_ Z : 0|1@1+ (1,0) [0|0] \"\" N1\nCM_ \"x\";\n");
    }
}
