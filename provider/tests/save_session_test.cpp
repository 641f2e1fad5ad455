// Saving through the session: WriteDatabase and WriteDatabaseAs, the question about extended
// multiplexing, write errors with their record and box, the report texts, the dispatch table and
// GetThis, a save failing half-way, and the local transaction's Commit and Abort.
#include "provider/diagnostics.h"
#include "provider/provider_texts.h"
#include "provider/session.h"

#include "provider_test_support.h"
#include "zorov/core/tests/dbc_test_support.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace provider;
using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::E_ABORT;
using platform::com::E_UNEXPECTED;
using platform::com::HRESULT;
using platform::com::S_OK;
using provider::testing::ProviderSession;
using provider::testing::TakeErrorRecords;
namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

// Two nodes and one sent message. Node A comes first in BU_, so it is the front row of the node
// table, which changeNodeComment relies on. S1 fills bits 0 to 7 and S2 bits 8 to 15. The text
// ends with an empty line, so a test can append a further statement to it as it stands.
const std::string kDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\n"
                         "BO_ 1 M1: 8 A\n"
                         " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                         " SG_ S2 : 8|8@1+ (1,0) [0|255] \"\" B\n\n";

// X stands under the single value 1 in its SG_ line (m1), and only the SG_MUL_VAL_ line widens
// that to 1 to 3. A save that drops this last line loses the values 2 and 3, which is the loss the
// tests want to be asked about.
const std::string kExtendedDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n"
                                 "BO_ 1 M: 8 A\n"
                                 " SG_ Sel M : 0|8@1+ (1,0) [0|255] \"\" A\n"
                                 " SG_ X m1 : 8|8@1+ (1,0) [0|255] \"\" A\n\n"
                                 "SG_MUL_VAL_ 1 X Sel 1-3;\n";

// Each test works in a scratch folder that also counts as the folder of the host program, so the
// profiles written there steer the session. The error records and the program path outlive a
// single test, therefore both are reset before and after it.
class Save : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scratch = qor::testing::scratchFolder();
        // The argument is the path of a program, not of a folder: the settings are looked up
        // beside it, as Sigbase.ini and KORVID.INI in scratch.
        SetHostProgramPath((scratch / "Sigbase").string());
        // Drops records left by earlier code, because the tests compare the exact number of
        // records a save leaves.
        TakeErrorRecords();
    }
    void TearDown() override
    {
        SetHostProgramPath({});
        TakeErrorRecords();
    }
    // May be called again in one test: the file is overwritten first, then a new session replaces
    // the old one. The database itself is not loaded here but by the first table or the first
    // save. Tests that loop often reset s at the end of a round, so that no old session is alive
    // while its file is replaced.
    void open(const std::string& text = kDbc)
    {
        path = (scratch / "db.dbc").string();
        qor::testing::writeFile(path, text);
        s = std::make_unique<ProviderSession>(path);
    }
    // Opens a table, which loads the database.
    void loadTables()
    {
        // The rowset is released at the end of this function; the loaded rows stay in the
        // session's tables. ASSERT_EQ leaves only this helper on failure, so the calling test goes
        // on.
        ComPtr<IRowset> rowset;
        ASSERT_EQ(s->openTable(u"Sgb_Node", rowset, false), S_OK);
    }
    VSigbaseSession& session() { return s->session(); }
    // A change only the tables know: the comment of node A.
    void changeNodeComment(const char* comment)
    {
        // Needs loaded tables with at least one node, and a comment short enough for the row's
        // field, since the copy checks no length. The row is written directly and not through a
        // rowset, so the modified flag has to be set by hand afterwards.
        std::strcpy(session().Emulation().Table<VSigbaseTableRowNode>().Rows().front().mComment, comment);
        session().SetModified(true);
    }
    // Reads the disk anew on each call, and always db.dbc. After WriteDatabaseAs the database's
    // file is another one, and this still shows the old one, which is how the tests see that it
    // was left alone.
    std::string file() const { return qor::testing::readFile(path); }
    // Takes effect only for what reads the settings afterwards, so tests write it before they open
    // the session. An empty text leaves an empty file and so clears the settings of the round
    // before.
    void profile(const std::string& text) { qor::testing::writeFile(scratch / "Sigbase.ini", text); }

    fs::path scratch;
    std::string path;
    // Records the message boxes and gives the queued answers. Declared before s, so it is
    // destroyed after it and is still there while the session goes away.
    ui::ScriptedUi boxes;
    std::unique_ptr<ProviderSession> s;
};

TEST_F(Save, WriteDatabaseWritesTheTablesAndClearsTheModifiedFlag)
{
    open();
    loadTables();
    changeNodeComment("first node");
    EXPECT_EQ(session().WriteDatabase(), S_OK);
    EXPECT_FALSE(session().IsModified());
    // The edited row field comes out as a comment statement for the node, which shows that the
    // save takes the tables' state and not just the text it once read.
    EXPECT_NE(file().find("CM_ BU_ A \"first node\";"), std::string::npos);
    EXPECT_EQ(session().LastWrittenPath(), path);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(TakeErrorRecords().empty());
}

TEST_F(Save, WriteDatabaseBeforeAnyTableOpensTheDatabaseFirst)
{
    open();
    // The file is replaced after the session was made but before anything was loaded. Finding the
    // added comment in the saved file shows that the save itself read the database, and read it at
    // that moment.
    qor::testing::writeFile(path, kDbc + "CM_ \"file comment\";\n");
    EXPECT_FALSE(session().IsDatabaseOpen());
    EXPECT_EQ(session().WriteDatabase(), S_OK);
    EXPECT_TRUE(session().IsDatabaseOpen());
    EXPECT_NE(file().find("CM_ \"file comment\";"), std::string::npos);
    EXPECT_NE(file().find("BO_ 1 M1: 8 A"), std::string::npos);
}

TEST_F(Save, WriteDatabaseAsWritesTheNewFileWhichBecomesTheDatabasesFile)
{
    open();
    loadTables();
    const std::string copy = (scratch / "copy.dbc").string();
    changeNodeComment("in the copy");
    // Taken after the edit, yet equal to the original text: the edit is in the tables only until a
    // save.
    const std::string before = file();
    EXPECT_EQ(session().WriteDatabaseAs(copy.c_str()), S_OK);
    EXPECT_EQ(file(), before);
    EXPECT_NE(qor::testing::readFile(copy).find("in the copy"), std::string::npos);
    EXPECT_EQ(session().LastWrittenPath(), copy);
    // A second edit and a plain WriteDatabase tell which file the session now belongs to: "later"
    // has to arrive in the copy while db.dbc keeps its bytes.
    changeNodeComment("later");
    EXPECT_EQ(session().WriteDatabase(), S_OK);
    EXPECT_NE(qor::testing::readFile(copy).find("later"), std::string::npos);
    EXPECT_EQ(file(), before);
    // A null path is refused with an error code instead of falling back to the current file.
    EXPECT_EQ(session().WriteDatabaseAs(nullptr), platform::com::E_INVALIDARG);
}

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb". The text must have bare LF line ends: one
// that held CR LF already would come out with CR CR LF.
std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// An untouched save gives the file back as it was read. A changed one keeps the file as it was read
// but for the changed statement, which takes the file's line ends: an LF file byte for byte as the
// golden file holds it, the same file with CR LF line ends as that text with CR LF; under a new name
// as well.
TEST_F(Save, SaveKeepsTheLineEndsOfTheFile)
{
    const std::string input = qor::testing::readFile(fs::path(QOR_TEST_DATA) / "line_ends.dbc");
    const std::string golden = qor::testing::readFile(fs::path(QOR_TEST_DATA) / "line_ends_saved.dbc");
    // withCrLf below needs bare LF. A golden file holding a CR would spoil both cases: the LF case
    // would expect a CR, and the CR LF case a doubled one.
    ASSERT_EQ(golden.find('\r'), std::string::npos);
    struct Case
    {
        const char* name;
        std::string input;
        std::string saved;
    };
    const Case cases[] = {
        { "LF", input, golden },
        { "CR LF", withCrLf(input), withCrLf(golden) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round writes its own input over db.dbc, so the line ends come from the file under
        // test and not from the round before.
        open(c.input);
        loadTables();
        // Untouched, the file is written as it was read.
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        EXPECT_EQ(file(), c.input);
        // The one edit both rounds share; the golden file holds exactly this comment for the first
        // node.
        changeNodeComment("Engine unit");
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        EXPECT_EQ(file(), c.saved);
        const std::string copy = (scratch / "copy.dbc").string();
        EXPECT_EQ(session().WriteDatabaseAs(copy.c_str()), S_OK);
        EXPECT_EQ(qor::testing::readFile(copy), c.saved);
        // Releases the session before the next round overwrites the files it worked on.
        s.reset();
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

// What the file holds beyond what a table row says is kept by a save after an edit elsewhere: a value
// table without entries, a node listed twice as a receiver of a signal. The rebuilt records hold both,
// so those statements are written as they were read.
TEST_F(Save, EmptyValueTablesAndRepeatedReceiversAreKept)
{
    // S1 names its receivers as B,A,B. A save that kept receivers as a set would write two of
    // them, and one that skipped value tables without entries would lose Empty.
    const std::string text = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\n"
                             "VAL_TABLE_ Empty ;\n"
                             "VAL_TABLE_ Kept 1 \"On\" 0 \"Off\" ;\n\n"
                             "BO_ 1 M1: 8 A\n"
                             " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B,A,B\n";
    open(text);
    loadTables();
    EXPECT_EQ(session().Emulation().Table<VSigbaseTableRowValueTable>().Count(), 2u);
    // One row for each mention: B, A and B again give three, so the repetition is already in the
    // tables and is not merged on loading.
    EXPECT_EQ(session().Emulation().Table<VSigbaseTableRowNodeRxSignal>().Count(), 3u);
    changeNodeComment("edited");
    ASSERT_EQ(session().WriteDatabase(), S_OK);
    s.reset();
    const std::string saved = file();
    // Compares the whole file: the statement for the edited comment is added at the end, and every
    // byte before it is as it was read.
    EXPECT_EQ(saved, text + "CM_ BU_ A \"edited\";\n");
    // Reads the saved file back with the library, where 0 means success, so the check covers what
    // a reader makes of the file and not only its text.
    zorov_test::Db back;
    ASSERT_EQ(back.read(path), 0);
    ASSERT_NE(back.messages, nullptr);
    std::string receivers;
    // Walks the linked list of receivers in file order. Each name is followed by a space, hence
    // the space at the end of the expected "B A B ".
    for (const rxblk* r = back.messages->signals->receivers; r; r = r->next)
        receivers += std::string(r->symbol->name) + " ";
    EXPECT_EQ(receivers, "B A B ");
    ASSERT_NE(back.tables, nullptr);
}

// A name over 32 characters in a BO_ line stays as the file had it, unless the compatible format
// asks for the short form with the full name in a long-name attribute.
TEST_F(Save, TheCompatibleFormatIsWrittenFromTheRecords)
{
    // The message name has 41 characters, 9 more than the 32 at which the compatible format
    // shortens it.
    const std::string text = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n"
                             "BO_ 1 AMessageNameOfMoreThanThirtyTwoCharacters: 8 A\n"
                             " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" A\n";
    struct Case
    {
        const char* name;
        const char* profile;
        // True expects the saved text to equal the input and to hold no long-name attribute; false
        // expects both the other way round. The tables are not edited in either case, so the
        // difference comes from the profile alone.
        bool asRead;
    };
    const Case cases[] = {
        { "no profile", "", true },
        { "compatible format", "[SigbasePrv]\r\nVamrelExport=1\r\nCreateBusspecificAttributes=0\r\n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile(c.profile);
        open(text);
        loadTables();
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        const std::string saved = file();
        // Compares two truth values, so one line covers both cases: with asRead false the test
        // fails if the file did not change.
        EXPECT_EQ(saved == text, c.asRead) << saved;
        EXPECT_EQ(saved.find("SystemMessageLongSymbol") != std::string::npos, !c.asRead);
        s.reset();
    }
}

TEST_F(Save, ExtendedMultiplexingThatTheSaveDropsIsAskedForOncePerPath)
{
    struct Case
    {
        const char* name;
        std::string profile;
        std::string dbc;
        // Whether this save would lose multiplexing information. Both things are needed for that:
        // a database with extended multiplexing and settings that do not store it. The last two
        // cases each lack one of them.
        bool asked;
    } cases[] = {
        { "compatible format", "[SigbasePrv]\r\nVamrelExport=1\r\nCreateBusspecificAttributes=0\r\n",
            kExtendedDbc, true },
        { "extended multiplexing removed",
            "[SigbasePrv]\r\nVamrelExport=1\r\nCompatibleDbcFormat=0\r\nRemoveExtMultiplexingInfo=1\r\n"
            "CreateBusspecificAttributes=0\r\n",
            kExtendedDbc, true },
        { "written completely", "", kExtendedDbc, false },
        { "no extended multiplexing", "[SigbasePrv]\r\nVamrelExport=1\r\n", kDbc, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile(c.profile);
        open(c.dbc);
        loadTables();
        // Nothing is edited, so the flag is set by hand; otherwise the later checks that it stays
        // after No and is cleared after Yes would show nothing.
        session().SetModified(true);
        boxes.clear();
        const std::string before = file();
        if (!c.asked) {
            EXPECT_EQ(session().WriteDatabase(), S_OK);
            // Other boxes, such as the report after an export, may appear here. Only the question
            // has the caption "Warning", so the captions are checked and not the number of boxes.
            for (const auto& box : boxes.boxes())
                EXPECT_NE(box.caption, "Warning");
            continue;
        }
        // The box is shown and answered inside WriteDatabase, so the answer has to be queued
        // before the call.
        boxes.answer(ui::IDNO);
        EXPECT_EQ(session().WriteDatabase(), E_ABORT);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text,
            "Your database contains new multiplexing functionality, which currently isn't supported to be "
            "stored "
            "completely.\nWill you nevertheless proceed to save (Information will be lost)?");
        EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
        // The mask leaves just the button bits of the style; the icon is not compared here.
        EXPECT_EQ(boxes.boxes()[0].style & ui::MB_TYPEMASK, ui::MB_YESNO);
        // Declining ends the save before anything is written: the file is untouched and the flag
        // stays set, so the change can still be saved later, as the next block does.
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(session().IsModified());

        boxes.clear();
        boxes.answer(ui::IDYES);
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        // The question has to be the first box, since it must come before the write; a report may
        // follow it.
        EXPECT_EQ(boxes.boxes().front().caption, "Warning");
        EXPECT_NE(file(), before);
        EXPECT_FALSE(session().IsModified());

        // The path is written now: no question.
        boxes.clear();
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        for (const auto& box : boxes.boxes())
            EXPECT_NE(box.caption, "Warning");
    }
}

// Takes signal's place in its message away, and its receptions, so that no message holds it.
void unmap(VSigbaseSession& session, const char* signal)
{
    // 0 stands for "not found", which the assertion below turns into a failure. That assertion
    // leaves only this function, not the test that called it.
    std::int32_t dbId = 0;
    for (const VSigbaseTableRowSignal& row : session.Emulation().Table<VSigbaseTableRowSignal>().Rows()) {
        if (std::strcmp(row.mName, signal) == 0)
            dbId = row.mDbId;
    }
    ASSERT_NE(dbId, 0);
    // Both link tables name the signal by its database id, not by its name. The signal's own row
    // stays, so it still exists but belongs to nothing.
    auto& places = session.Emulation().Table<VSigbaseTableRowMessageSignal>().Rows();
    // The iterator is advanced by hand because erase invalidates the one it is given and returns
    // the next; a plain increment after an erase would use a dead iterator.
    for (auto it = places.begin(); it != places.end();)
        it = it->mSignal == dbId ? places.erase(it) : std::next(it);
    auto& receivers = session.Emulation().Table<VSigbaseTableRowNodeRxSignal>().Rows();
    for (auto it = receivers.begin(); it != receivers.end();)
        it = it->mSignal == dbId ? receivers.erase(it) : std::next(it);
    session.SetModified(true);
}

// A save that would put signals into the message of signals without a message, in a file that held
// none, says first what other tools make of it: No writes nothing and keeps the change; Yes writes
// the message in the file's word; the saves after it ask no more. A file that held the message, a
// save with ExportUnmappedSignals off and a Save As ask nothing.
TEST_F(Save, SignalsWithoutAMessageAreAskedForBeforeTheirMessageEntersTheFile)
{
    // S1 shares M1 with S2, while S3 is alone in M2. Taking S1 and S3 away covers a message that
    // keeps a signal and one that is left without any; S2 stays for the second session further
    // down.
    const std::string own = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B\n\n"
                            "BO_ 1 M1: 8 A\n"
                            " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                            " SG_ S2 : 8|8@1+ (1,0) [0|255] \"\" B\n\n"
                            "BO_ 2 M2: 8 Korvid__XXX\n SG_ S3 : 0|8@1+ (1,0) [0|255] \"\" B\n\n";
    // The identifier 0xC0000000 has bits 31 and 30 set. In a DBC file bit 31 marks an extended
    // identifier, which leaves 0x40000000, more than the largest 29-bit value 0x1FFFFFFF. A tool
    // that keeps just the low 29 bits gets 0, the frame the text warns of.
    const std::string question
        = "The signals S1, S3 belong to no message.\nThe save keeps them in the message "
          "KORVID__INDEPENDENT_SIG_MSG with the identifier 3221225472 (0xC0000000),\nwhich no CAN frame has: an "
          "extended identifier has 29 bits. Other tools may refuse\nthe whole file, or read that message as a "
          "frame with the extended identifier 0.\n\nSave anyway?";
    struct Case
    {
        const char* name;
        const char* node;
        const char* upper;
    };
    // The placeholder names contain a word that the session takes from the file. The second case
    // uses a different word, so a save or a question with the first one built in would fail.
    for (const Case& c : { Case { "the project's word", "Korvid", "KORVID" }, Case { "a made-up word", "Zeta", "ZETA" } }) {
        SCOPED_TRACE(c.name);
        const std::string independent = std::string(c.upper) + "__INDEPENDENT_SIG_MSG";
        open(zorov_test::placeholdersInWord(own, c.node, c.upper));
        loadTables();
        unmap(session(), "S1");
        unmap(session(), "S3");
        const std::string before = file();
        boxes.clear();
        boxes.answer(ui::IDNO);
        EXPECT_EQ(session().WriteDatabase(), E_ABORT);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // The expected question goes through the same replacement as the file, so the message name
        // in the box must match the word of the file.
        EXPECT_EQ(boxes.boxes()[0].text, zorov_test::placeholdersInWord(question, c.node, c.upper));
        EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
        EXPECT_EQ(boxes.boxes()[0].style, ui::MB_YESNO | ui::MB_ICONWARNING);
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(session().IsModified());

        boxes.clear();
        boxes.answer(ui::IDYES);
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        EXPECT_EQ(boxes.boxes().size(), 1u);
        const std::string saved = file();
        // Both signals enter one message, S1 first. It has length 0 and the placeholder node as
        // its sender, so the signals are kept without a claim to any real place in a frame.
        EXPECT_NE(saved.find("BO_ 3221225472 " + independent + ": 0 " + c.node + "__XXX\n SG_ S1 : 0|8@1+"),
            std::string::npos)
            << saved;
        EXPECT_NE(saved.find(" SG_ S3 : 0|8@1+"), std::string::npos) << saved;

        boxes.clear();
        // Marks the database as changed without changing it, so the save has a reason to run. It
        // must neither ask again nor alter a byte.
        session().SetModified(true);
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts()[0];
        EXPECT_EQ(file(), saved);

        // The file holds the message now: a new session finds it and keeps its name.
        s.reset();
        s = std::make_unique<ProviderSession>(path);
        loadTables();
        // S2 stood at bit 8 in M1. The message for such signals is in the file already, so adding
        // one more to it is not asked about, although no answer was given in this session.
        unmap(session(), "S2");
        boxes.clear();
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts()[0];
        EXPECT_NE(file().find("BO_ 3221225472 " + independent + ": 0 "), std::string::npos) << file();
        // The start bit is now 0 instead of 8: a signal does not take its old place along into
        // this message.
        EXPECT_NE(file().find(" SG_ S2 : 0|8@1+"), std::string::npos) << file();
        s.reset();
    }

    // A Save As, and a save that drops such signals, ask nothing.
    open(own);
    loadTables();
    unmap(session(), "S1");
    boxes.clear();
    const std::string copy = (scratch / "copy.dbc").string();
    EXPECT_EQ(session().WriteDatabaseAs(copy.c_str()), S_OK);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.texts()[0];
    EXPECT_NE(qor::testing::readFile(copy).find("KORVID__INDEPENDENT_SIG_MSG"), std::string::npos);
    s.reset();
    // With ExportUnmappedSignals=0 the signal is left out of the file, so the message is not
    // needed and there is nothing to ask.
    profile("[SigbasePrv]\r\nVamrelExport=1\r\nExportUnmappedSignals=0\r\nCompatibleDbcFormat=0\r\n"
            "CreateBusspecificAttributes=0\r\n");
    open(own);
    loadTables();
    unmap(session(), "S1");
    boxes.clear();
    EXPECT_EQ(session().WriteDatabase(), S_OK);
    for (const auto& box : boxes.boxes())
        EXPECT_NE(box.caption, "Warning") << box.text;
    // Searched without the word in front, so the message is found missing whatever word it would
    // have been given.
    EXPECT_EQ(file().find("INDEPENDENT_SIG_MSG"), std::string::npos) << file();
}

// One signal or more, ten named at most, on lines of about 80 characters.
TEST(UnmappedSignalsQuestion, NamesTenSignalsOnShortLinesAndCountsTheRest)
{
    // The part of the question before this tail holds the names and the verb, and the cases
    // compare just that part. The line end in it keeps it from matching inside the list of names.
    const std::string tail = " to no message.\n";
    struct Case
    {
        const char* name;
        std::vector<std::string> signals;
        std::string head;
    };
    std::vector<std::string> twelve;
    // Twelve names are two more than the limit of ten, so the last two appear as "and 2 more". The
    // list of exactly ten must not get such a count.
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("Signal_" + std::to_string(i));
    std::vector<std::string> ten(twelve.begin(), twelve.begin() + 10);
    const Case cases[] = {
        { "one", { "A" }, "The signal A belongs" },
        { "two", { "A", "B" }, "The signals A, B belong" },
        { "ten", ten,
            "The signals Signal_1, Signal_2, Signal_3, Signal_4, Signal_5, Signal_6, Signal_7,\n"
            "Signal_8, Signal_9, Signal_10 belong" },
        { "twelve", twelve,
            "The signals Signal_1, Signal_2, Signal_3, Signal_4, Signal_5, Signal_6, Signal_7,\n"
            "Signal_8, Signal_9, Signal_10 and 2 more belong" },
        { "a long name", { std::string(90, 'L'), "B" }, "The signals\n" + std::string(90, 'L') + ",\nB belong" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = UnmappedSignalsQuestion(c.signals, "M");
        EXPECT_EQ(text.substr(0, text.find(tail)), c.head);
        // The second sentence has to agree with the number of signals too: "keeps it" for one,
        // "keeps them" for more.
        EXPECT_NE(text.find(c.signals.size() == 1 ? "keeps it in the message M with" : "keeps them in the message M with"),
            std::string::npos);
        // Measures each line that ends with a line end. The usual limit is 86; the full line of
        // seven names has 81 characters, and an eighth would take it to 91. A name is not broken,
        // so the name of 90 characters with its comma is allowed 91.
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, std::max<std::size_t>(86, c.signals[0].size() + 1)) << text.substr(start, end - start);
    }
}

TEST_F(Save, WriteDatabaseAsShowsAHintInsteadOfTheQuestion)
{
    for (const bool german : { false, true }) {
        SCOPED_TRACE(german);
        // CompatibleDbcFormatWarning=0 switches off the report about lost information, so the hint
        // is the one box left to count.
        profile("[SigbasePrv]\r\nVamrelExport=1\r\nCreateBusspecificAttributes="
                "0\r\nCompatibleDbcFormatWarning=0\r\n");
        // Country=49 selects German; an empty file gives English. The test shows that only the
        // caption follows the language, while the text of the hint is the same in both.
        qor::testing::writeFile(scratch / "KORVID.INI", german ? "[Language]\r\nCountry=49\r\n" : "");
        open(kExtendedDbc);
        loadTables();
        boxes.clear();
        const std::string copy = (scratch / "copy.dbc").string();
        // Removes the copy of the round before, so that finding the file afterwards proves this
        // save wrote it. On the first round there is nothing to remove, which is no error.
        fs::remove(copy);
        EXPECT_EQ(session().WriteDatabaseAs(copy.c_str()), S_OK);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, german ? "Hinweis" : "Hint");
        EXPECT_EQ(boxes.boxes()[0].text,
            "Your database contains new multiplexing functionality, which currently "
            "isn't supported to be stored completely.");
        EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
        EXPECT_TRUE(fs::exists(copy));
    }
}

TEST_F(Save, WriteErrorGivesAFailureWithTheLibraryCodeARecordAndTheBox)
{
    for (const bool german : { false, true }) {
        SCOPED_TRACE(german);
        qor::testing::writeFile(scratch / "KORVID.INI", german ? "[Language]\r\nCountry=49\r\n" : "");
        open();
        loadTables();
        changeNodeComment("never written");
        const std::string before = file();
        // Replaces all permission bits, so nobody may write. The library then reports code 8,
        // write protected.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        boxes.clear();
        const HRESULT hr = session().WriteDatabase();
        EXPECT_EQ(hr, platform::com::hresult(0x80040008u));
        EXPECT_TRUE(platform::com::FAILED(hr));
        // The low word of the result is the library's code: 0x80040008 & 0xFFFF gives 8. The
        // caller can tell the reason without reading the record.
        EXPECT_EQ(hr & 0xFFFF, 8);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        // The record does not repeat the returned result: it holds the general E_FAIL, with the
        // library code in minor and the database name as the parameter for its text.
        EXPECT_EQ(records[0].hr, platform::com::E_FAIL);
        EXPECT_EQ(records[0].minor, 8u);
        EXPECT_EQ(records[0].params, (std::vector<std::string> { session().DbName() }));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text,
            german ? "Die Datenbasis ist schreibgeschützt!" : "Database file is write protected!");
        EXPECT_EQ(boxes.boxes()[0].caption, german ? "Fehler beim Speichern!" : "Write error occurred!");
        EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
        EXPECT_TRUE(session().IsModified());
        EXPECT_EQ(file(), before);
        // Adds the write permission again, since the next round's open() writes the same file.
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(SaveTexts, WriteErrorBoxByLibraryCode)
{
    const fs::path scratch = qor::testing::scratchFolder();
    // No such file exists in the new scratch folder, so the language falls back to English.
    const std::string english = (scratch / "none.ini").string();
    struct Case
    {
        // Codes 1 to 12 have their own text. 13, 0 and 99 stand for everything outside that range
        // and share one fallback.
        std::int32_t code;
        const char* text;
    } cases[] = {
        { 1, "Unspecified error during opening of database!" },
        { 2, "Specified dbc file not found!" },
        { 3, "The name for the new database is already used by manager!" },
        { 4, "Database is already opened by manager!" },
        { 5, "Database already opened for write by another manager!" },
        { 6, "Specified search handle is already used by other database!" },
        { 7, "The database name is illegal!" },
        { 8, "Database file is write protected!" },
        { 9,
            "Error when writing in database! \nPossibly the file is already in use by another "
            "application!?" },
        { 10, "Database already exist!" },
        { 11, "Database is locked!" },
        { 12, "Database is locked for read access!" },
        { 13, "Unknown Error!?" },
        { 0, "Unknown Error!?" },
        { 99, "Unknown Error!?" },
    };
    ui::ScriptedUi boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        WriteErrorReport(c.code, english);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.text);
        EXPECT_EQ(boxes.boxes()[0].caption, "Write error occurred!");
    }
    // The text table reaches further than the codes of the box: number 13 has a text here, while
    // the box for code 13 says "Unknown Error!?". The last number with a text is 15; 16 and -1 get
    // the fallback, which is English even when German is asked for.
    EXPECT_EQ(GetProviderText(13, false), "Database is locked for write access.");
    EXPECT_EQ(GetProviderText(13, true), "Es besteht eine Schreibsperre auf die Datenbasis!");
    EXPECT_EQ(GetProviderText(15, false), "Hint");
    EXPECT_EQ(GetProviderText(16, false), "Unknown String-ID!?");
    EXPECT_EQ(GetProviderText(-1, true), "Unknown String-ID!?");
}

TEST(SaveTexts, ReportByItsBits)
{
    struct Case
    {
        const char* name;
        // One bit for each thing the save did. Bits about lost or flattened information and bits
        // about created attributes lead to separate sections, and a section appears only if one of
        // its bits is set.
        std::uint32_t word;
        bool german;
        std::string text;
    } cases[] = {
        { "only BusType created", kReportBusType, false,
            "Information for export of network <NET> : \n\nThe following bus type-specific attributes were "
            "created:\n    - BusType\n" },
        { "the same in German", kReportBusType, true,
            "Informationen zum Export des Netzwerks <NET> : \n\nFolgende bustypspezifische Attribute wurden "
            "generiert:\n    - BusType\n" },
        { "only a second transmitter dropped", kReportSenders, false,
            "Information for export of network <NET> : \n\nExport with compatible dbc format \n\n      "
            "Information "
            "was lost during export:\n        - If multiple sender are defined for a message,\n          "
            "only one "
            "sender of this message will be exported.\n\n" },
        { "both groups, in bit order",
            kReportBaudRate | kReportMultiplexing | kReportTimeoutMsg | kReportBusType, false,
            "Information for export of network <NET> : \n\nExport with compatible dbc format \n\n      "
            "Information "
            "was lost during export:\n"
            "        - If a multiplexed signal serves at the same time as multiplexor signal,\n"
            "          then the signal will be exported as multiplexed signal only.\n"
            "        - Only one multiplexor value will be exported, even if several values\n"
            "          were defined.\n\n"
            "\n      Export of GenSigTimeoutTime and GenSigTimeoutMsg:\n"
            "            For Mapped Rx Signals the attribute GenSigTimeoutTime\n"
            "            and/or GenSigTimeoutMsg were flattened out, i.e. attributes\n"
            "            with names 'GenSig..._<NodeName>' were created.\n"
            "            For each node, which receives (at least) one Mapped Rx Signal\n"
            "            a signal attribute was created with the name\n"
            "               'GenSig..._<NodeName>'\n"
            "            where <NodeName> is the name of the node or ECU.\n"
            "\n\nThe following bus type-specific attributes were created:\n    - BusType\n    - Baud "
            "Rate\n" },
        { "relation values dropped, German", kReportRelationValues, true,
            "Informationen zum Export des Netzwerks <NET> : \n\nExport im kompatiblen Dbc-Format \n\n      "
            "Bestimmte "
            "Informationen sind verloren gegangen:\n        - Die folgenden benutzerdefinierten Attribute "
            "von "
            "Relationen werden nicht exportiert:\n          - Knoten - Mapped Rx Signal\n          - "
            "Steuergerät - "
            "Umgebungsvariable\n" },
    };
    // The case with both groups joins its bits in another order than the text shows them: the
    // order of the report is fixed by the bits and not by the caller.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeSaveReport(c.word, "NET", c.german), c.text);
    }
    // Tries the bits 0x1 to 0x800 one at a time. Just 0x1, 0x2, 0x4, 0x8 and 0x800 count as lost
    // information; the other seven only tell what was created or rewritten.
    for (std::uint32_t bit = 1; bit <= 0x800; bit <<= 1)
        EXPECT_EQ(
            HasLostInformation(bit), bit == 0x1 || bit == 0x2 || bit == 0x4 || bit == 0x8 || bit == 0x800)
            << bit;
}

TEST(SaveTexts, ReportBoxFollowsTheProfileAndTheLanguage)
{
    const fs::path scratch = qor::testing::scratchFolder();
    // The report gets this path alone and finds KORVID.INI in the same folder, which is why both
    // files are written there.
    const std::string ini = (scratch / "Sigbase.ini").string();
    struct Case
    {
        const char* name;
        std::string profile;
        std::string korvid;
        // The two files act independently: the profile decides whether the box appears, and
        // KORVID.INI in which language. Country 44 shows that only 49 means German, not the mere
        // presence of an entry.
        bool shown;
        bool german;
    } cases[] = {
        { "no files", "", "", true, false },
        { "German", "", "[Language]\r\nCountry=49\r\n", true, true },
        { "another country", "", "[Language]\r\nCountry=44\r\n", true, false },
        { "warning off", "[SigbasePrv]\r\nCompatibleDbcFormatWarning=0\r\n", "", false, false },
    };
    ui::ScriptedUi boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(ini, c.profile);
        qor::testing::writeFile(scratch / "KORVID.INI", c.korvid);
        boxes.clear();
        ShowSaveReport(kReportBusType | kReportSenders, "NET", ini);
        // An assertion and not an expectation, because the lines below read the first box.
        ASSERT_EQ(boxes.boxes().size(), c.shown ? 1u : 0u);
        if (!c.shown)
            continue;
        EXPECT_EQ(boxes.boxes()[0].text, ComposeSaveReport(kReportBusType | kReportSenders, "NET", c.german));
        EXPECT_EQ(boxes.boxes()[0].caption, "Sigbase++ - Export into Network File");
        EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONINFORMATION);
    }
}

TEST_F(Save, DispatchTableSavesThroughInvoke)
{
    open();
    loadTables();
    ComPtr<ISigbaseManagerSupportEx> ex;
    ASSERT_EQ(s->open->QueryInterface(ISigbaseManagerSupportEx::iid, ex.putVoid()), S_OK);

    // Starts at a value the call must overwrite, so the 0 below, meaning no type information, is
    // known to come from the call.
    platform::com::UINT count = 9;
    EXPECT_EQ(ex->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    // The spellings differ from the method names in case on purpose: the lookup ignores it. The
    // identifiers are consecutive, starting at 0x60020000, and callers may hold on to them, so
    // their order must stay.
    struct Name
    {
        const char16_t* name;
        platform::com::DISPID id;
    } names[] = { { u"WriteDatabase", 0x60020000 }, { u"writedatabaseas", 0x60020001 },
        { u"GETTHIS", 0x60020002 } };
    for (const Name& n : names) {
        std::u16string text = n.name;
        platform::com::OLECHAR* pointer = text.data();
        platform::com::DISPID id = 0;
        EXPECT_EQ(ex->GetIDsOfNames(platform::com::IID_NULL, &pointer, 1, 0, &id), S_OK);
        EXPECT_EQ(id, n.id);
    }
    std::u16string unknown = u"Save";
    platform::com::OLECHAR* unknownPointer = unknown.data();
    platform::com::DISPID id = 0;
    EXPECT_EQ(ex->GetIDsOfNames(platform::com::IID_NULL, &unknownPointer, 1, 0, &id),
        platform::com::DISP_E_UNKNOWNNAME);
    // A name that is not found also sets its identifier, to -1, instead of leaving the caller's 0,
    // which could be taken for a real one.
    EXPECT_EQ(id, -1);

    changeNodeComment("through Invoke");
    DISPPARAMS none;
    EXPECT_EQ(ex->Invoke(0x60020000, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &none,
                  nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_NE(file().find("through Invoke"), std::string::npos);
    EXPECT_FALSE(session().IsModified());

    // WriteDatabaseAs takes the path as a BSTR.
    const std::string copy = (scratch / "invoked.dbc").string();
    // Owns the string that the argument list below merely points to, so it has to live until
    // Invoke has returned.
    platform::com::Variant pathArgument(platform::com::Utf16FromUtf8(copy));
    DISPPARAMS one;
    one.rgvarg = pathArgument.get();
    one.cArgs = 1;
    EXPECT_EQ(ex->Invoke(0x60020001, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &one,
                  nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_TRUE(fs::exists(copy));

    // Calls the table cannot take.
    platform::com::Variant number(std::int32_t(5));
    DISPPARAMS wrongType;
    wrongType.rgvarg = number.get();
    wrongType.cArgs = 1;
    // Starts at 9, so that the 0 expected below shows the call reported the position of the wrong
    // argument, the first and only one.
    platform::com::UINT argumentError = 9;
    EXPECT_EQ(ex->Invoke(0x60020001, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &wrongType,
                  nullptr, nullptr, &argumentError),
        platform::com::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 0u);
    EXPECT_EQ(ex->Invoke(0x60020001, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &none,
                  nullptr, nullptr, nullptr),
        platform::com::DISP_E_BADPARAMCOUNT);
    // One past the last method: the table ends at 0x60020002.
    EXPECT_EQ(ex->Invoke(0x60020003, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &none,
                  nullptr, nullptr, nullptr),
        platform::com::DISP_E_MEMBERNOTFOUND);
    // WriteDatabase exists but is a method; asking for it as a property is answered like an
    // unknown member.
    EXPECT_EQ(ex->Invoke(0x60020000, platform::com::IID_NULL, 0, platform::com::DISPATCH_PROPERTYGET, &none,
                  nullptr, nullptr, nullptr),
        platform::com::DISP_E_MEMBERNOTFOUND);

    // A failing save comes back as an exception carrying its result; the copy is the database's file now.
    fs::permissions(copy, fs::perms::owner_read);
    // Invoke itself returns just DISP_E_EXCEPTION. The result of the save, here write protected
    // with code 8, arrives in scode.
    platform::com::EXCEPINFO exception;
    EXPECT_EQ(ex->Invoke(0x60020000, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &none,
                  nullptr, &exception, nullptr),
        platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, platform::com::hresult(0x80040008u));
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Save, GetThisGivesEachInterfacesAddressWithoutAReference)
{
    open();
    ComPtr<ISigbaseManagerSupport> plain;
    ComPtr<ISigbaseManagerSupportEx> ex;
    ASSERT_EQ(s->open->QueryInterface(ISigbaseManagerSupport::iid, plain.putVoid()), S_OK);
    ASSERT_EQ(s->open->QueryInterface(ISigbaseManagerSupportEx::iid, ex.putVoid()), S_OK);
    // Adds a reference and releases it at once, because Release returns the number left. The count
    // itself is of no interest, only that it is the same before and after GetThis.
    auto references = [&] {
        s->open->AddRef();
        return s->open->Release();
    };
    // Taken after both interfaces were fetched, as each of the two pointers holds a reference of
    // its own.
    const auto before = references();
    void* first = nullptr;
    void* second = nullptr;
    EXPECT_EQ(plain->GetThis(&first), S_OK);
    EXPECT_EQ(ex->GetThis(&second), S_OK);
    EXPECT_EQ(first, static_cast<void*>(plain.get()));
    EXPECT_EQ(second, static_cast<void*>(ex.get()));
    // Both interfaces belong to one object but lie at different addresses in it, so GetThis has to
    // answer for the interface it is called through.
    EXPECT_NE(first, second);
    EXPECT_EQ(references(), before);
    EXPECT_EQ(plain->GetThis(nullptr), platform::com::E_POINTER);

    // Through Invoke the address arrives in a 64-bit out argument.
    std::int64_t address = 0;
    platform::com::VARIANT out;
    out.vt = platform::com::VT_BYREF | platform::com::VT_I8;
    out.byref = &address;
    DISPPARAMS params;
    params.rgvarg = &out;
    params.cArgs = 1;
    EXPECT_EQ(ex->Invoke(0x60020002, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &params,
                  nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(address, reinterpret_cast<std::intptr_t>(ex.get()));
    EXPECT_EQ(references(), before);

    // Any other out argument is refused and nothing is written through it.
    struct Case {
        const char* name;
        platform::com::VARTYPE vt;
        bool withTarget;
    };
    const Case refused[] = {
        { "32-bit out argument", platform::com::VARTYPE(platform::com::VT_BYREF | platform::com::VT_I4), true },
        { "64-bit value, not a reference", platform::com::VT_I8, true },
        { "64-bit out argument without a target", platform::com::VARTYPE(platform::com::VT_BYREF | platform::com::VT_I8),
            false },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // A marker value: if a refused call wrote an address through the pointer all the same, it
        // would no longer be 77. With a 32-bit argument such a write would go past the caller's
        // variable.
        std::int64_t untouched = 77;
        platform::com::VARIANT wrong;
        wrong.vt = c.vt;
        wrong.byref = c.withTarget ? &untouched : nullptr;
        DISPPARAMS wrongParams;
        wrongParams.rgvarg = &wrong;
        wrongParams.cArgs = 1;
        platform::com::UINT argumentError = 9;
        EXPECT_EQ(ex->Invoke(0x60020002, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &wrongParams,
                      nullptr, nullptr, &argumentError),
            platform::com::DISP_E_TYPEMISMATCH);
        EXPECT_EQ(argumentError, 0u);
        EXPECT_EQ(untouched, 77);
    }
    EXPECT_EQ(references(), before);
}

TEST_F(Save, SaveFailingHalfWayLeavesTheOldFile)
{
    open();
    loadTables();
    const std::string before = file();
    int step = 1;
    // Lets the save fail at its first file step, then at the second and so on, until a save gets
    // through because it has fewer steps than the number asked for. The limit of 100 ends the test
    // if that does not happen.
    for (;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_LT(step, 100);
        // The number goes into the comment, so the check after the loop can tell that the file
        // holds the last attempt and not an earlier one.
        changeNodeComment(("attempt " + std::to_string(step)).c_str());
        platform::files::fault::reset();
        platform::files::fault::failAt(step);
        boxes.clear();
        const HRESULT hr = session().WriteDatabase();
        // Switched off before anything else is done, so that the checks below can read files
        // without meeting the fault.
        platform::files::fault::failAt(0);
        if (hr == S_OK)
            break;
        // A fault at any step gives the same library code 9, whichever operation it was.
        EXPECT_EQ(hr, VSigbaseSession::WriteErrorResult(9));
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(session().IsModified());
        ASSERT_EQ(boxes.texts().size(), 1u);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].minor, 9u);
        // Nothing is left beside the file.
        for (const auto& entry : fs::directory_iterator(scratch))
            EXPECT_TRUE(entry.path().filename() == "db.dbc") << entry.path();
    }
    // Had the first attempt succeeded, no fault would have been hit and the loop would have
    // checked nothing.
    EXPECT_GT(step, 1);
    EXPECT_NE(file().find("attempt " + std::to_string(step)), std::string::npos);
}

TEST_F(Save, RebuildFailureWritesNothing)
{
    struct Case
    {
        const char* name;
        // Damages the loaded tables so that the records cannot be rebuilt from them. A plain
        // function pointer is enough, since the lambdas capture nothing.
        void (*spoil)(VSigbasePpEmulation&);
        std::vector<unsigned> lookups; ///< the records' lookup codes
    } cases[] = {
        { "no network row", [](VSigbasePpEmulation& e) { e.Table<VSigbaseTableRowNetwork>().Rows().clear(); },
            { 22 } },
        { "two names, one identifier",
            [](VSigbasePpEmulation& e) {
                // Renames the second node, B, to "A!". As an identifier that becomes "A", which
                // the first node already has; the record names both, "A!" and "A".
                std::strcpy(std::next(e.Table<VSigbaseTableRowNode>().Rows().begin())->mName, "A!");
            },
            { 21, 22 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        loadTables();
        c.spoil(session().Emulation());
        session().SetModified(true);
        const std::string before = file();
        // The failure comes before the file is touched, so the result is E_UNEXPECTED and not a
        // write error with a library code.
        EXPECT_EQ(session().WriteDatabase(), E_UNEXPECTED);
        std::vector<unsigned> lookups;
        for (const auto& record : TakeErrorRecords()) {
            lookups.push_back(record.minor);
            // Record 22 reports the failed rebuild as a whole and has no parameters. Record 21,
            // which comes before it, tells the names that collide.
            if (record.minor == 22) {
                EXPECT_EQ(record.hr, platform::com::E_FAIL);
                EXPECT_TRUE(record.params.empty());
            } else {
                EXPECT_EQ(record.params, (std::vector<std::string> { "A!", "A" }));
            }
        }
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(file(), before);
        EXPECT_TRUE(session().IsModified());
    }
}

TEST_F(Save, CommitWritesAndEndsTheTransaction)
{
    open();
    loadTables();
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(s->open->QueryInterface(ITransactionLocal::iid, transaction.putVoid()), S_OK);
    changeNodeComment("committed");
    const std::string before = file();
    // Without a started transaction Commit is refused and writes nothing, although there is a
    // change to save.
    EXPECT_EQ(transaction->Commit(false, 0, 0), XACT_E_NOTRANSACTION);
    EXPECT_EQ(file(), before);

    struct Case
    {
        const char* name;
        // A retaining Commit asks for a new transaction right after this one, which is not
        // supported. The data is written all the same and the transaction ends; the result only
        // says that no new one was started.
        bool retaining;
        HRESULT result;
    } cases[] = { { "plain", false, S_OK }, { "retaining", true, XACT_E_CANTRETAIN } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changeNodeComment(c.name);
        ASSERT_EQ(transaction->StartTransaction(0, 0, nullptr, nullptr), S_OK);
        EXPECT_EQ(transaction->Commit(c.retaining, 0, 0), c.result);
        EXPECT_NE(file().find(std::string("CM_ BU_ A \"") + c.name + "\";"), std::string::npos);
        // Commit must have ended the transaction in both cases, so a second one finds none.
        EXPECT_EQ(transaction->Commit(false, 0, 0), XACT_E_NOTRANSACTION);
    }

    // A failing write ends the transaction with E_UNEXPECTED.
    fs::permissions(path, fs::perms::owner_read);
    ASSERT_EQ(transaction->StartTransaction(0, 0, nullptr, nullptr), S_OK);
    // The write's own code, 0x80040008, does not come through here: Commit reports E_UNEXPECTED
    // for any save that fails.
    EXPECT_EQ(transaction->Commit(false, 0, 0), E_UNEXPECTED);
    XACTTRANSINFO info;
    EXPECT_EQ(transaction->GetTransactionInfo(&info), XACT_E_NOTRANSACTION);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    TakeErrorRecords();
}

TEST_F(Save, CommitWhoseSaveIsDeclinedFails)
{
    // The settings under which a save of extended multiplexing is asked about. Nothing is edited
    // in this test, so the question comes even for an unchanged database.
    profile("[SigbasePrv]\r\nVamrelExport=1\r\nCreateBusspecificAttributes=0\r\n");
    open(kExtendedDbc);
    loadTables();
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(s->open->QueryInterface(ITransactionLocal::iid, transaction.putVoid()), S_OK);
    const std::string before = file();
    ASSERT_EQ(transaction->StartTransaction(0, 0, nullptr, nullptr), S_OK);
    boxes.answer(ui::IDNO);
    // A declined save is no success: the transaction ends and reports it.
    EXPECT_EQ(transaction->Commit(false, 0, 0), E_UNEXPECTED);
    EXPECT_EQ(file(), before);
    XACTTRANSINFO info;
    EXPECT_EQ(transaction->GetTransactionInfo(&info), XACT_E_NOTRANSACTION);
}

TEST_F(Save, AbortDiscardsEveryChangeSinceTheLastWrite)
{
    open();
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s->openTable(u"Sgb_Node", rowset), S_OK);
    ComPtr<IRowsetChange> change;
    ASSERT_EQ(rowset.as(change), S_OK);
    ComPtr<ITransactionLocal> transaction;
    ASSERT_EQ(s->open->QueryInterface(ITransactionLocal::iid, transaction.putVoid()), S_OK);
    EXPECT_EQ(transaction->Abort(nullptr, false, false), XACT_E_NOTRANSACTION);

    for (const bool retaining : { false, true }) {
        SCOPED_TRACE(retaining);
        ASSERT_EQ(transaction->StartTransaction(0, 0, nullptr, nullptr), S_OK);
        HROW row = 0;
        // No accessor and no data: the new row is filled with defaults, and the result says so
        // with DBSTATUS_S_DEFAULT in place of S_OK.
        EXPECT_EQ(change->InsertRow(0, 0, nullptr, &row), static_cast<HRESULT>(DBSTATUS_S_DEFAULT));
        changeNodeComment("aborted");
        // Nodes A and B plus the inserted row. The second round sees 3 again, not 4, because the
        // first Abort took its row away.
        EXPECT_EQ(session().Emulation().Table<VSigbaseTableRowNode>().Count(), 3u);
        // As with Commit, a retaining Abort does its work and ends the transaction, but reports
        // that it cannot start a new one.
        EXPECT_EQ(transaction->Abort(nullptr, retaining, false), retaining ? XACT_E_CANTRETAIN : S_OK);
        EXPECT_EQ(transaction->Abort(nullptr, false, false), XACT_E_NOTRANSACTION);

        // Gone from the tables and from rowsets opened later; the rowset opened before keeps its rows.
        EXPECT_EQ(session().Emulation().Table<VSigbaseTableRowNode>().Count(), 2u);
        EXPECT_STREQ(session().Emulation().Table<VSigbaseTableRowNode>().Rows().front().mComment, "");
        EXPECT_FALSE(session().IsModified());
        ComPtr<IRowset> later;
        ASSERT_EQ(s->openTable(u"Sgb_Node", later, false), S_OK);
        EXPECT_EQ(provider::testing::ReadRows(later.get()).size(), 2u);
        rowset->RestartPosition(0);
        // The old rowset read 2 rows and got one from InsertRow in the first round, which makes 3.
        // The second round inserts through the same rowset once more, which makes 4.
        EXPECT_EQ(provider::testing::ReadRows(rowset.get()).size(), 3u + (retaining ? 1u : 0u));

        // No save writes it.
        EXPECT_EQ(session().WriteDatabase(), S_OK);
        EXPECT_EQ(file().find("aborted"), std::string::npos);
        EXPECT_EQ(file().find("<invalid>"), std::string::npos);
    }
}

// A change that was not saved is lost with its session: there is neither a write nor a question,
// so a caller that wants to keep it must save first.
TEST_F(Save, ReleasingASessionNeverWrites)
{
    open();
    loadTables();
    changeNodeComment("unsaved");
    const std::string before = file();
    s.reset();
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
