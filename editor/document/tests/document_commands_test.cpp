// The database menu of a document: the script command's command line and exit codes, importing into a
// read-only database, attribute categories, the title, the version commands without a version-control
// server, and the enabling of the menu items.
#include "editor/document/sgb_document.h"
#include "editor/document/kept_databases.h"
#include "editor/document/import_prompt.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/utilities/filename_util.h"
#include "editor/versioncontrol/source_safe.h"
#include "editor/versioncontrol/tests/fake_vss.h"
#include "editor/versioncontrol/vss_automation.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace editor {
namespace {

using testing::DatabaseFixture;

// The tests find M1, A and N1 by name, so a rename here breaks them. SetUp puts kHeader in front
// to make a whole file. The text ends with a line break, which lets the kept-work test append its
// own "BO_ 300 KeptMsg" line and still get a readable file.
constexpr char kCommandsBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
)";

// One row of the command-line table: the script path goes in and the whole line comes out. The
// database path "/db/a.dbc" and the argument "x" are the same for each row, so the rows differ
// just in how the script is started.
struct ScriptLineCase
{
    // Becomes the suffix of the generated test's name, so it has to be unique among the rows and
    // hold just characters googletest accepts there, with no spaces.
    const char* name;
    std::string script;
    std::string expected;
};

class ScriptLineTest : public ::testing::TestWithParam<ScriptLineCase>
{
};

TEST_P(ScriptLineTest, CommandLine)
{
    // Script, database file and argument are each put in quotes, so a path with spaces stays one
    // argument. "/s/run.exe" ends in ".exe" and stands first itself; "/s/run.vbs" gets "wscript"
    // in front. The name "exe" is shorter than the four-character ending and must go to the host
    // without the comparison reading before its start.
    EXPECT_EQ(VSgbDatabaseDocument::BuildScriptCommandLine(GetParam().script, "/db/a.dbc", "x"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptLineTest,
    ::testing::Values(ScriptLineCase { "ExeStartsDirectly", "/s/run.exe", "\"/s/run.exe\" \"/db/a.dbc\" \"x\"" },
        // The comparison respects case: capitals go through the script host.
        ScriptLineCase { "CapitalExeGoesThroughTheHost", "/s/RUN.EXE", "\"wscript\" \"/s/RUN.EXE\" \"/db/a.dbc\" \"x\"" },
        ScriptLineCase { "ScriptGoesThroughTheHost", "/s/run.vbs", "\"wscript\" \"/s/run.vbs\" \"/db/a.dbc\" \"x\"" },
        ScriptLineCase { "ShortName", "exe", "\"wscript\" \"exe\" \"/db/a.dbc\" \"x\"" }),
    [](const ::testing::TestParamInfo<ScriptLineCase>& info) { return std::string(info.param.name); });

// SetUp just writes the database file. Each test calls Open itself, so it can first change the
// file, install a profile or choose the read-only mode. Message boxes are counted and answered
// through the base's ui. ArchiveFileTest builds on this fixture and adds a version-control server.
class DocumentCommandsTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        // The base is set up before the file is written, and TearDown ends with the base, so the
        // file and the document live entirely within the base's lifetime.
        DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kCommandsBody, "commands.dbc");
        // The file's bytes before a test touches them. Tests compare against them to show that a
        // command wrote nothing or that a restore was complete, and the loops write them back at
        // the start of a round.
        original = qor::testing::readFile(path);
    }
    void TearDown() override
    {
        // The file dialog handler and the comment prompt are installed through free functions and
        // outlast the test body. Many of them capture the test's locals by reference, so they are
        // emptied here before a later test could call into variables that are gone.
        SetFileDialogHandler({});
        SetVersionCommentPrompt({});
        document.reset();
        DatabaseFixture::TearDown();
    }
    // Replaces the document a test already has, so a test may call it again with the other mode. A
    // failed ASSERT inside ends just this helper; the calling test goes on.
    void Open(bool readOnly = false)
    {
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
    }
    /// The suite's script stand-in under a name ending in ".exe", chosen in the script dialog.
    void ChooseProbe()
    {
        namespace fs = std::filesystem;
        const fs::path probe = qor::testing::scratchFolder() / "probe.exe";
        fs::copy_file(SCRIPT_PROBE, probe);
        probePath = probe.string();
        // The handler runs later, inside ExecuteScript, when this function has returned. It
        // therefore holds its own copy of the path. Returning true stands for the user confirming
        // the dialog, false for Cancel.
        SetFileDialogHandler([probe](VSgbFileDialog& dialog) {
            dialog.path = probe.string();
            return true;
        });
    }
    bool HasMessage(const std::string& name) { return document->GetDatabase().FindMessage(name) != nullptr; }

    std::string path;
    std::string original;
    std::string probePath; ///< the script stand-in ChooseProbe chose
    std::unique_ptr<VSgbDatabaseDocument> document;
};

// The exit code is read by its bits: bit 0 reports a failure, bit 1 a changed database. 0 has
// neither, so nothing happens; 2 reloads; 1 asks about restoring. 3 has both, and the failure
// wins: the question comes and nothing is reloaded.
TEST_F(DocumentCommandsTest, ScriptExitCodesDecideReloadAndRestore)
{
    struct Case
    {
        int code;
        bool reloads;
        bool asksRestore;
    };
    for (const Case c : { Case { 0, false, false }, Case { 2, true, false }, Case { 1, false, true }, Case { 3, false, true } }) {
        SCOPED_TRACE(c.code);
        // A script may have written into the file in the round before, so each code starts from
        // the same contents. Without this, "Added" could already be in the file when the document
        // opens.
        qor::testing::writeFile(path, original);
        Open();
        ChooseProbe();
        ui.clear();
        // The answer is set for each code, though just 1 and 3 lead to a question. The count of
        // texts below catches a question that comes when it should not.
        ui.answer(platform::ui::IDYES); // restore, when asked
        document->ExecuteScript(std::to_string(c.code));
        EXPECT_EQ(HasMessage("Added"), c.reloads);
        // The count also covers the backup. The copy left by an earlier code is the editor's own,
        // so replacing it must not add a second question here.
        EXPECT_EQ(ui.texts().size(), c.asksRestore ? 1U : 0U) << ::testing::PrintToString(ui.texts());
        if (c.asksRestore) {
            // the question names the script, its exit code and the copy it would restore
            EXPECT_EQ(ui.texts()[0], "Error executing script \"" + probePath + "\": it ended with exit code "
                    + std::to_string(c.code) + ", which reports a failure.\n\nThe database file was copied to \""
                    + std::filesystem::path(path).replace_extension(".bak").string()
                    + "\" before the script ran. Restore the database from that copy?");
            // Yes put the backup back over what the script wrote.
            EXPECT_EQ(qor::testing::readFile(path), original);
        }
        // The copy is made before the script runs and stays whatever the outcome. Restoring copies
        // it back and does not move it away.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path).replace_extension(".bak")));
        document.reset();
    }
}

// The script's backup beside the database takes the name "<stem>.bak", which may be a file of the
// user's: one the editor did not write is replaced only on the user's word (No ends the command
// before the script runs); the backups it wrote itself it replaces without asking.
TEST_F(DocumentCommandsTest, TheScriptAsksBeforeReplacingABackupItDidNotWrite)
{
    namespace fs = std::filesystem;
    const fs::path backup = fs::path(path).replace_extension(".bak");
    const fs::path notes = fs::path(path).parent_path() / "notes.txt";
    const struct
    {
        const char* name;
        // Run in the loop after both names have been cleared. As a stored function it can lay down
        // a plain file, a link to a file or a link to nothing, and the steps after it stay the
        // same for each case.
        std::function<void()> place; // what lies at the backup's name before the command
        int answer;
        bool runs;
    } cases[] = {
        { "the user's file, kept", [&] { qor::testing::writeFile(backup, "the user's notes\n"); }, platform::ui::IDNO, false },
        { "the user's file, replaced", [&] { qor::testing::writeFile(backup, "the user's notes\n"); }, platform::ui::IDYES, true },
        { "a link to the user's file, kept",
            [&] {
                qor::testing::writeFile(notes, "the user's notes\n");
                // A link is the risky case: writing the backup through it would overwrite the
                // notes file it points to, which lies under quite another name. The next row
                // leaves that target out, and a check that follows links, as fs::exists does,
                // would report that nothing is there.
                fs::create_symlink(notes, backup);
            },
            platform::ui::IDNO, false },
        { "a link to nothing, kept", [&] { fs::create_symlink(notes, backup); }, platform::ui::IDNO, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fs::remove takes away a link itself and not its target, so the notes need a removal of
        // their own. The backup's name must be free, since create_symlink fails on a name that
        // exists.
        fs::remove(backup);
        fs::remove(notes);
        qor::testing::writeFile(path, original);
        c.place();
        Open();
        ChooseProbe();
        ui.clear();
        ui.answer(c.answer);
        document->ExecuteScript("2");
        ASSERT_EQ(ui.texts().size(), 1U) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(ui.texts()[0],
            "The file '" + backup.string() + "' beside the database was not written by Sigbase++. The script's backup "
            "of the database would replace it.\n\nReplace it?");
        // Just the bits that select the default button are compared; icon and button set may
        // change without failing the test. With the second button as default, pressing Enter by
        // habit keeps the user's file.
        EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_DEFMASK, platform::ui::MB_DEFBUTTON2) << "No is the default";
        EXPECT_EQ(HasMessage("Added"), c.runs);
        if (c.runs) {
            // The backup holds the state before the script, not the one it left, so it must equal
            // the original although the database has since gained "Added".
            EXPECT_EQ(qor::testing::readFile(backup), original);
        } else {
            EXPECT_EQ(qor::testing::readFile(path), original);
            // For the link to nothing, a notes file can appear only if something wrote through the
            // link. It would then hold other text than the notes and fail the comparison, so this
            // check serves both link cases.
            if (fs::exists(notes))
                EXPECT_EQ(qor::testing::readFile(notes), "the user's notes\n");
            // is_symlink looks at the link itself, so it also holds for a link without a target.
            // It stands first so that readFile is not tried on a link that leads nowhere.
            EXPECT_TRUE(fs::is_symlink(backup) || qor::testing::readFile(backup) == "the user's notes\n");
        }
        document.reset();
    }
    // no file there, then the backup the run before wrote: the editor's own, replaced without a word
    fs::remove(backup);
    // The order of the two runs matters: the first finds the name free and leaves a backup behind,
    // and the second needs exactly that backup to show that the editor recognises its own work.
    for (const char* run : { "no file there", "the editor's own backup" }) {
        SCOPED_TRACE(run);
        qor::testing::writeFile(path, original);
        Open();
        ChooseProbe();
        ui.clear();
        document->ExecuteScript("2");
        EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
        EXPECT_TRUE(HasMessage("Added"));
        EXPECT_EQ(qor::testing::readFile(backup), original);
        document.reset();
    }
    // ... until the user writes into it
    qor::testing::writeFile(path, original);
    // Appending keeps the editor's own bytes at the start, so knowing the name or the beginning of
    // the file is not enough to recognise it. The temporary stream closes at the end of the
    // statement, which puts the new text on disk before the command looks.
    std::ofstream(backup, std::ios::app) << "more notes\n";
    Open();
    ChooseProbe();
    ui.clear();
    ui.answer(platform::ui::IDNO);
    document->ExecuteScript("2");
    EXPECT_EQ(ui.texts().size(), 1U);
    EXPECT_FALSE(HasMessage("Added"));
}

// A document opened from kept work takes over its file: it names the file, is modified, and its
// save writes that file (the kept copy then goes); closed without a save, the copy goes too.
TEST_F(DocumentCommandsTest, KeptWorkTakesOverItsFileUntilItIsSaved)
{
    namespace fs = std::filesystem;
    for (const bool saved : { true, false }) {
        SCOPED_TRACE(saved ? "saved" : "closed unsaved");
        qor::testing::writeFile(path, original);
        // The callback writes the copy at the path it is given and reports success. Just the copy
        // has KeptMsg, so finding that message later proves that the document was read from the
        // copy and not from the database file.
        const std::optional<platform::files::KeptPiece> piece = KeptDatabases().keep(path, "commands.dbc", [&](const fs::path& copy) {
            qor::testing::writeFile(copy, original + "BO_ 300 KeptMsg: 1 N1\n");
            return true;
        });
        ASSERT_TRUE(piece);
        document = std::make_unique<VSgbDatabaseDocument>();
        // The copy is opened first and the document is then pointed at the real file. After
        // TakeOverFile, path and title are the real file's while the contents are the copy's,
        // which is why the document has to count as modified.
        ASSERT_TRUE(document->OpenReadOnly(piece->copy.string(), false));
        document->TakeOverFile(path, piece->copy.string());
        EXPECT_EQ(document->GetPathName(), path);
        EXPECT_EQ(document->GetTitle(), path);
        EXPECT_TRUE(document->IsModified());
        EXPECT_EQ(document->KeptCopy(), piece->copy.string());
        EXPECT_TRUE(HasMessage("KeptMsg"));
        EXPECT_EQ(qor::testing::readFile(path), original) << "the file changes only at the save";
        if (saved) {
            // One save has four effects checked here: the contents reach the real file, the
            // modified mark goes, the copy is deleted and the document forgets its name.
            ASSERT_TRUE(document->DoFileSave());
            EXPECT_NE(qor::testing::readFile(path).find("KeptMsg"), std::string::npos);
            EXPECT_FALSE(document->IsModified());
            EXPECT_FALSE(fs::exists(piece->copy));
            EXPECT_TRUE(document->KeptCopy().empty());
        } else {
            EXPECT_TRUE(fs::exists(piece->copy));
            // The copy is looked for right after the close and before the object is destroyed, so
            // it is the close that must remove it. The real file keeps its old contents, since
            // nothing was saved.
            document->OnCloseDocument();
            EXPECT_FALSE(fs::exists(piece->copy));
            EXPECT_EQ(qor::testing::readFile(path), original);
        }
        document.reset();
        // Both ways out must leave no kept piece behind. The second round keeps work for the same
        // file again and relies on starting with none.
        EXPECT_TRUE(KeptDatabases().pieces().empty());
    }
}

// A script that changed the file and was then stopped by a signal (whose number leaves bit 0 of the
// exit code clear) did not succeed: nothing is reloaded, the restore question names the signal, and
// Yes puts the copy back.
TEST_F(DocumentCommandsTest, AScriptEndedByASignalAsksTheRestoreQuestion)
{
    Open();
    ChooseProbe();
    ui.answer(platform::ui::IDYES);
    // In the form ScriptEndText reads, signal 2 is 0xC0000002: bit 0 is clear and bit 1 is set.
    // Judged by those bits alone it would look like exit code 2, a successful change, and the
    // half-finished file would be loaded. The signal has to be recognised before the bits are
    // looked at.
    document->ExecuteScript("interrupted");
    EXPECT_FALSE(HasMessage("Added")) << "the crashed script's file was read";
    ASSERT_EQ(ui.texts().size(), 1U);
    // The searched text begins with the quote that closes the script's path and ends with the line
    // break, so the signal must follow the name directly and no exit code may be added behind it.
    EXPECT_NE(ui.texts()[0].find("\": it was ended by signal 2.\n"), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(qor::testing::readFile(path), original);
}

TEST_F(DocumentCommandsTest, AScriptThatCannotStartAsksTheRestoreQuestion)
{
    Open();
    // A name not ending in ".exe" goes through the script host, which this system does not have.
    const auto script = qor::testing::scratchFolder() / "change.vbs";
    qor::testing::writeFile(script, "' nothing\n");
    SetFileDialogHandler([script](VSgbFileDialog& dialog) {
        dialog.path = script.string();
        return true;
    });
    // With No nothing is copied back, so the file equals the original below because no script ever
    // ran, not because it was restored.
    ui.answer(platform::ui::IDNO);
    document->ExecuteScript();
    ASSERT_EQ(ui.texts().size(), 1U);
    EXPECT_EQ(ui.texts()[0], "Error executing script \"" + script.string()
            + "\": it could not be started (wscript: No such file or directory).\n\nThe database file was copied to \""
            + std::filesystem::path(path).replace_extension(".bak").string()
            + "\" before the script ran. Restore the database from that copy?");
    EXPECT_EQ(qor::testing::readFile(path), original);
}

// How a script ended, as the restore question says it: its exit code, with the failure bit named,
// or the signal that ended it.
TEST(ScriptEnd, TheQuestionSaysTheExitCodeOrTheSignal)
{
    const struct
    {
        // Unsigned, because the values that carry a signal have the top bit set. 0xC0000080 must
        // be printed as 3221225600; as a signed number it would come out negative.
        std::uint32_t code;
        const char* says;
    } cases[] = {
        { 1, "it ended with exit code 1, which reports a failure" },
        { 3, "it ended with exit code 3, which reports a failure" },
        { 255, "it ended with exit code 255, which reports a failure" },
        { 4, "it ended with exit code 4" },
        { 0xC000000Bu, "it was ended by signal 11" },
        { 0xC0000009u, "it was ended by signal 9" },
        { 0xC0000080u, "it ended with exit code 3221225600" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Odd codes get the clause about a failure, so 255 has it and 4 does not. 0xC000000B is
        // split into the mark 0xC0000000 and signal 11. 0xC0000080 has the same mark, but its low
        // part, 128, is not taken for a signal, so the whole number is shown as an exit code.
        EXPECT_EQ(VSgbDatabaseDocument::ScriptEndText(c.code), c.says);
    }
}

TEST_F(DocumentCommandsTest, AScriptChangingAReadOnlyDatabaseIsNotReloaded)
{
    Open(true);
    ChooseProbe();
    // Code 2 reloads a writable document. Here the loaded database stays as it was, and the one
    // box gives write protection as the reason.
    document->ExecuteScript("2");
    EXPECT_FALSE(HasMessage("Added"));
    ASSERT_EQ(ui.texts().size(), 1U);
    EXPECT_NE(ui.texts()[0].find("write-protected"), std::string::npos);
}

TEST_F(DocumentCommandsTest, ImportIntoAReadOnlyDocumentAsksForNoFile)
{
    Open(true);
    bool asked = false;
    // The refusal has to come before the dialog, so that the user does not pick a file in vain.
    // The handler notes the call and returns false, which would end the command quietly if it were
    // asked after all.
    SetFileDialogHandler([&](VSgbFileDialog&) {
        asked = true;
        return false;
    });
    document->OnImportAttrDefs();
    EXPECT_FALSE(asked);
    ASSERT_EQ(ui.texts().size(), 1U);
    EXPECT_EQ(ui.texts()[0], "Can't import data, the database is write protected.");
}

TEST_F(DocumentCommandsTest, ImportBringsMissingDefinitionsInOneUndoStep)
{
    Open();
    const std::string source = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: X\nBA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 100;\n",
        "source.dbc");
    SetFileDialogHandler([source](VSgbFileDialog& dialog) {
        dialog.path = source;
        return true;
    });
    // Shows that the definition is really absent first; otherwise the check after the import would
    // prove nothing.
    ASSERT_EQ(document->GetDatabase().FindAttrDef("GenMsgCycleTime"), nullptr);
    document->OnImportAttrDefs();
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(document->GetDatabase().FindAttrDef("GenMsgCycleTime"), nullptr) << ::testing::PrintToString(ui.texts());
    // The import's log is the last box shown, so back() is read and earlier boxes do not matter.
    EXPECT_NE(ui.texts().back().find("GenMsgCycleTime was imported"), std::string::npos) << ui.texts().back();
    // A single undo has to take the whole import back. If the import made several steps, the
    // definition could still be there after this call.
    document->OnEditUndo();
    EXPECT_EQ(document->GetDatabase().FindAttrDef("GenMsgCycleTime"), nullptr);

    // Once there, a definition is not imported again.
    document->OnImportAttrDefs();
    // The undo above removed the definition, so the call before this one brings it in again. Just
    // this second call meets an existing definition and logs that it was skipped.
    document->OnImportAttrDefs();
    EXPECT_NE(ui.texts().back().find("already exists in the database and wasn't imported"), std::string::npos);
}

TEST_F(DocumentCommandsTest, ImportBringsRelationDefinitionsEachOnce)
{
    Open();
    const std::string source = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: X\nBA_DEF_REL_ BU_BO_REL_ \"TxWindow\" INT 0 100;\n"
              "BA_DEF_REL_ BU_SG_REL_ \"RxWindow\" INT 0 100;\n"
              "BA_DEF_DEF_REL_ \"TxWindow\" 1;\nBA_DEF_DEF_REL_ \"RxWindow\" 2;\n",
        "relations.dbc");
    SetFileDialogHandler([source](VSgbFileDialog& dialog) {
        dialog.path = source;
        return true;
    });
    document->OnImportAttrDefs();
    ASSERT_FALSE(ui.texts().empty());
    const std::string log = ui.texts().back();
    for (const std::string name : { "TxWindow", "RxWindow" }) {
        SCOPED_TRACE(name);
        EXPECT_NE(document->GetDatabase().FindAttrDef(name), nullptr);
        // The first search finds the line that reports the import. The second starts one character
        // further on, so it cannot find the same place again, and any hit means the name was
        // logged twice, for instance by two passes over relation kinds that both take it.
        const std::size_t at = log.find(name + " was imported");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(name, at + 1), std::string::npos) << "named once: " << log;
    }
    EXPECT_EQ(log.find("already exists"), std::string::npos) << log;
}

// One definition of each kind a DBC file holds, defined in the file in the reverse of the order the
// import goes through the kinds: the log names them by kind, in that order, one line each.
TEST_F(DocumentCommandsTest, ImportGoesThroughTheKindsInItsOwnOrder)
{
    Open();
    const std::string source = testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: X\n"
              "BA_DEF_REL_ BU_EV_REL_ \"OnVar\" INT 0 9;\n"
              "BA_DEF_REL_ BU_BO_REL_ \"OnTx\" INT 0 9;\n"
              "BA_DEF_REL_ BU_SG_REL_ \"OnRx\" INT 0 9;\n"
              "BA_DEF_ EV_ \"OfVar\" INT 0 9;\n"
              "BA_DEF_ SG_ \"OfSignal\" INT 0 9;\n"
              "BA_DEF_ BO_ \"OfMessage\" INT 0 9;\n"
              "BA_DEF_ BU_ \"OfNode\" INT 0 9;\n"
              "BA_DEF_ \"OfNetwork\" INT 0 9;\n"
              "BA_DEF_DEF_REL_ \"OnVar\" 1;\nBA_DEF_DEF_REL_ \"OnTx\" 1;\nBA_DEF_DEF_REL_ \"OnRx\" 1;\n"
              "BA_DEF_DEF_ \"OfVar\" 1;\nBA_DEF_DEF_ \"OfSignal\" 1;\nBA_DEF_DEF_ \"OfMessage\" 1;\n"
              "BA_DEF_DEF_ \"OfNode\" 1;\nBA_DEF_DEF_ \"OfNetwork\" 1;\n",
        "kinds.dbc");
    SetFileDialogHandler([source](VSgbFileDialog& dialog) {
        dialog.path = source;
        return true;
    });
    document->OnImportAttrDefs();
    ASSERT_FALSE(ui.texts().empty());
    // The whole log is compared, so order, the space in front of each name and the line ends are
    // all fixed. The five object kinds come out in the reverse of the file's order, network first.
    // The relations stand in the file as OnVar, OnTx, OnRx and are logged as OnTx, OnVar, OnRx.
    EXPECT_EQ(ui.texts().back(),
        " OfNetwork was imported\r\n OfNode was imported\r\n OfMessage was imported\r\n"
        " OfSignal was imported\r\n OfVar was imported\r\n OnTx was imported\r\n OnVar was imported\r\n"
        " OnRx was imported\r\n");
}

// A source whose attribute definitions come from the suite's tables, as a database of another format
// has them: each kind of object is imported, each kind of relation only when this database holds such
// relations; signal types never. Into a DBC file (no vehicles, no node-signal tables) and into a
// database that holds every kind of relation.
TEST_F(DocumentCommandsTest, ImportTakesEachRelationKindThisDatabaseHolds)
{
    const std::string source = testing::WriteDbc(std::string(testing::kHeader) + "BU_: X\n", "all_kinds.dbc");
    // Each row is one definition of the source and says where it must arrive. The two flags differ
    // just for relations that a DBC database has no table for, such as OnVehicleNetwork.
    // OfSignalType has false in both, since no table makes it importable.
    const struct
    {
        const char* name;
        int objectType;
        bool intoDbc;
        bool intoEveryRelation;
    } cases[] = {
        { "OfVehicle", 0, true, true },
        { "OnVehicleNetwork", 1, false, true },
        { "OfNetwork", 2, true, true },
        { "OnNetworkNode", 3, true, true },
        { "OfControlUnit", 4, true, true },
        { "OnControlUnitNode", 5, true, true },
        { "OfNode", 6, true, true },
        { "OnMappedRxSignal", 7, true, true },
        { "OfMessage", 8, true, true },
        { "OnMessageSignal", 9, true, true },
        { "OfSignal", 10, true, true },
        { "OnVehicleControlUnit", 13, false, true },
        { "OfEnvVar", 20, true, true },
        { "OnControlUnitEnvVar", 21, true, true },
        { "OfSignalType", 32, false, false },
        { "OnRxSignal", 33, false, true },
        { "OnTxSignal", 34, false, true },
        { "OnTxMessage", 35, true, true },
    };
    testing::TestTableContent content;
    // Creates the optional list, so that the provider has an attribute definition table to serve
    // from it. The loop then adds one row for each case.
    content.attrDefs.emplace();
    for (const auto& c : cases) {
        VAttrDef row;
        // The id is 100 plus the row's position in the table, so the 18 rows get 100 to 117. The
        // position comes from the element's address, which is why the loop must go by reference:
        // the address of a copy would give a meaningless number.
        row.dbId = testing::Key(static_cast<DB_ID>(100 + (&c - cases)));
        row.name = { c.name, DBSTATUS_S_OK };
        row.objectType = { c.objectType, DBSTATUS_S_OK };
        row.valueType = { 0, DBSTATUS_S_OK };
        row.minimum = { 0, DBSTATUS_S_OK };
        row.maximum = { 9, DBSTATUS_S_OK };
        // A column is a value with a status. The status says that there is no value; the empty
        // text beside it is just a filler.
        row.enumValues = { "", DBSTATUS_S_ISNULL };
        row.defaultNumber = { 1, DBSTATUS_S_OK };
        row.defaultString = { "", DBSTATUS_S_ISNULL };
        row.columnIndex = { 0, DBSTATUS_S_OK };
        row.comment = { "", DBSTATUS_S_ISNULL };
        content.attrDefs->push_back(row);
    }
    content.overDbc = true;
    // The content is filed under the source's path. The documents opened from the fixture's own
    // path are thus still read as plain DBC files.
    testing::SetTestTableContent(source, content);
    // The source opens through the suite's provider, which the profile names for its file.
    namespace reg = platform::registry;
    // A provider is found in two steps: the profile section for the source file gives a ProgID,
    // and the default value of that ProgID's CLSID key gives the class to create. Both have to be
    // in place before the first import opens the source.
    reg::HKEY key {};
    ASSERT_EQ(reg::createKey(reg::HKEY_CLASSES_ROOT, L"QorTests.AllKinds\\CLSID", reg::KEY_ALL_ACCESS, &key),
        reg::ERROR_SUCCESS);
    const std::string clsid = platform::com::toString(testing::CLSID_TestTables);
    // The class id is widened character by character, which is enough because its text form holds
    // just hex digits, dashes and braces.
    const std::vector<std::uint8_t> data = reg::stringData(std::wstring(clsid.begin(), clsid.end()));
    ASSERT_EQ(reg::setValue(key, L"", reg::REG_SZ, data.data(), data.size()), reg::ERROR_SUCCESS);
    reg::closeKey(key);
    // Kept in a named variable up to the end of the test, because both rounds of the loop open the
    // source and need the section.
    const testing::TestProfile profile(
        "[MRU_" + source + "]\nProvider_ProgID=QorTests.AllKinds\nDataSourceName=" + source + "\n");
    SetFileDialogHandler([source](VSgbFileDialog& dialog) {
        dialog.path = source;
        return true;
    });
    for (const bool everyRelation : { false, true }) {
        SCOPED_TRACE(everyRelation ? "into a database with every kind of relation" : "into a DBC file");
        Open();
        VSgbDatabase& database = document->GetDatabase();
        // States what the intoDbc column rests on: a DBC database has the network-node relation
        // but neither the vehicle-network nor the node-signal one. If that changes, the test stops
        // here and not at a puzzling row of the table.
        ASSERT_TRUE(database.HasNetworkNodeTable());
        ASSERT_FALSE(database.HasVehicleNetworkTable());
        ASSERT_FALSE(database.HasNodeTxSigTableFlag());
        if (everyRelation) {
            // These accessors return references, so the flags can be switched on directly. The
            // flags alone decide what the import takes; no rows are added to the tables. The
            // network-node flag is left out because it was just shown to be set.
            for (bool* table : { &database.HasVehicleNetworkTable(), &database.HasVehicleControlUnitTable(),
                     &database.HasNodeTxSigTableFlag(), &database.HasNodeRxSigTableFlag(),
                     &database.HasNodeTxMsgTable(), &database.HasControlUnitNodeTable(),
                     &database.HasControlUnitEnvVarTable(), &database.HasMessageSignalTable(),
                     &database.HasNodeRxSignalTable() })
                *table = true;
        }
        ui.clear();
        document->OnImportAttrDefs();
        ASSERT_FALSE(ui.texts().empty());
        const std::string log = ui.texts().back();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const bool imported = everyRelation ? c.intoEveryRelation : c.intoDbc;
            EXPECT_EQ(database.FindAttrDef(c.name) != nullptr, imported) << log;
            // The space in front and the words behind mark the name off. OfSignal is also the
            // beginning of OfSignalType, so a search for the bare name could hit the other row's
            // line.
            const std::size_t at = log.find(std::string(" ") + c.name + " was imported");
            EXPECT_EQ(at != std::string::npos, imported) << log;
            if (imported && at != std::string::npos) {
                EXPECT_EQ(log.find(std::string(" ") + c.name + " ", at + 1), std::string::npos) << "named once: " << log;
            }
        }
        EXPECT_EQ(log.find("already exists"), std::string::npos) << log;
        // The forced flags belong to this document's database. Dropping the document makes the
        // next round start with the flags its file really gives.
        document.reset();
    }
}

TEST_F(DocumentCommandsTest, ImportDatabaseHandsTheOpenedSourceToTheInstalledDialog)
{
    const std::string source = testing::WriteDbc(std::string(testing::kHeader) + "BU_: X\n", "import_source.dbc");
    struct Case
    {
        const char* name;
        bool readOnly;
        bool chosen;
        bool dialogRuns;
        const char* text;
    };
    // In the first row a file would be chosen, yet write protection ends the command before that
    // matters. The second row is a cancelled dialog, which is no error and therefore shows no box.
    const Case cases[] = {
        { "write protected", true, true, false, "Can't import data, the database is write protected." },
        { "cancelled", false, false, false, nullptr },
        { "chosen", false, true, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.readOnly);
        ui.clear();
        std::string title;
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            title = dialog.title;
            dialog.path = source;
            return c.chosen;
        });
        std::string seen;
        bool sameDestination = false;
        // Takes the place of the import dialog. Just the name is copied out of the opened source,
        // and an empty name afterwards means that the dialog was not reached.
        SetImportDatabaseDialog([&](VSgbDatabaseDocument& destination, VSgbDatabaseDocument& opened) {
            sameDestination = &destination == document.get();
            seen = opened.GetDatabase().GetName();
        });
        // The command counts as taken in all three cases. A refusal or a Cancel is a handled
        // command, not one to be passed on to another handler.
        EXPECT_TRUE(document->OnDatabaseCommand(33647));
        // The hook refers to variables of this round, and TearDown does not clear it, so it is
        // removed as soon as the command has returned.
        SetImportDatabaseDialog({});
        EXPECT_EQ(!seen.empty(), c.dialogRuns);
        EXPECT_EQ(sameDestination, c.dialogRuns);
        if (c.dialogRuns) {
            EXPECT_EQ(title, "Import Database");
            EXPECT_NE(seen.find("import_source"), std::string::npos) << seen;
        }
        if (c.text) {
            ASSERT_EQ(ui.texts().size(), 1U);
            EXPECT_EQ(ui.texts()[0], c.text);
        } else {
            EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
        }
    }
}

TEST_F(DocumentCommandsTest, AttributeCategoriesStopAtTheFirstSectionWithoutAName)
{
    const testing::TestProfile profile("[AttributeCategory1]\nName=Timing\nAttribute1=GenMsgCycleTime\n"
                                       "Attribute2=GenMsgDelay\nAttribute4=Skipped\n"
                                       "[AttributeCategory2]\nAttribute1=Orphan\n"
                                       "[AttributeCategory3]\nName=Late\nAttribute1=Never\n");
    Open();
    const auto& categories = document->GetAttrCategories();
    ASSERT_EQ(categories.size(), 1U);
    // Two gaps end two lists. Attribute3 is absent, so Attribute4 is not reached; the second
    // section has no Name, so neither it nor the third section, complete as that one is, becomes a
    // category.
    EXPECT_EQ(categories.at("Timing"), (std::vector<std::string> { "GenMsgCycleTime", "GenMsgDelay" }));
}

TEST_F(DocumentCommandsTest, ReadOnlyTitleEndsWithTheMarker)
{
    Open(true);
    document->UpdateTitle();
    const std::string title = document->GetTitle();
    // The marker is added to the title and not to the database's name, so the name can still be
    // used as it is. Opening the same file writable and updating the title gives the bare name
    // again.
    EXPECT_EQ(title, document->GetDatabase().GetName() + " (read only)");
    Open(false);
    document->UpdateTitle();
    EXPECT_EQ(document->GetTitle(), document->GetDatabase().GetName());
}

// A new database from a template: the first network and its own "DBName" value take the file's name,
// one undo step; without the definition nothing changes.
TEST_F(DocumentCommandsTest, ANewDatabasesNetworkIsNamedAfterItsFile)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        bool renamed;
    };
    const Case cases[] = {
        { "with its own DBName", "BA_DEF_ \"DBName\" STRING ;\nBA_DEF_DEF_ \"DBName\" \"\";\nBA_ \"DBName\" \"Template\";\n", true },
        { "without the definition", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name has a space in it on purpose: the network takes the stem "Fresh Car"
        // unchanged, without the ending and without the space being replaced.
        path = testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n" + c.attributes, "Fresh Car.dbc");
        Open();
        VSgbDatabase& database = document->GetDatabase();
        ASSERT_FALSE(database.GetNetworkList().empty());
        VNetworkAd& network = **database.GetNetworkList().begin();
        const std::string before = network.GetName();
        const std::size_t steps = TheCommandManager().Size();
        document->NameNetworkAfterFile();
        // Without the "DBName" definition the whole renaming is left out, not just the attribute
        // value, and no empty undo step may remain.
        if (!c.renamed) {
            EXPECT_EQ(network.GetName(), before);
            EXPECT_EQ(TheCommandManager().Size(), steps);
            continue;
        }
        // The file's own value is "Template", so the network must start with another name than the
        // file's. If both were equal, the checks below would pass without any renaming.
        ASSERT_NE(before, "Fresh Car");
        EXPECT_EQ(network.GetName(), "Fresh Car");
        VAttrDefAd* definition = database.FindAttrDef("DBName", 2, 2);
        ASSERT_NE(definition, nullptr);
        const VSgbAttribute* attribute = network.FindAttribute(*definition);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->GetValueText(false), "Fresh Car");
        // Name and attribute value change together, yet the undo list grows by one. Two steps
        // would let an undo leave the network and its attribute with different names.
        EXPECT_EQ(TheCommandManager().Size(), steps + 1);
        document->OnEditUndo();
        EXPECT_EQ(network.GetName(), before);
    }
}

/// A document whose version-control link is there (no archive is ever reached in these tests).
class LinkedDocument : public VSgbDatabaseDocument
{
public:
    // Lets the version commands get past their first check without a server, so that the steps
    // after it, the comment prompt and the temporary folder, can be tested alone.
    bool VersionControlAvailable() override { return true; }
};

TEST_F(DocumentCommandsTest, CreateVersionCancelledGivesThreeAndTouchesNothing)
{
    auto linked = std::make_unique<LinkedDocument>();
    ASSERT_TRUE(linked->OpenReadOnly(path, false));
    VNetworkAd* network = *linked->GetDatabase().GetNetworkList().begin();
    // One undo step that must survive.
    VSignalAd* signal = linked->GetDatabase().FindSignal("A");
    VSignalAd edited(*signal);
    // The change is made on a copy, and the command then assigns the copy to the real signal,
    // which makes it undoable. Results below 120 count as accepted in these tests, and 120 or more
    // as refused.
    ASSERT_LT(edited.SetName("B").Type(), 120);
    linked->RunOperation([&](VSgbComposedCommand& command) {
        command.AddCommand(*NewAssignmentCommand(*linked, *signal, edited, false));
    });
    ASSERT_TRUE(TheCommandManager().CanUndo());
    bool asked = false;
    // The prompt comes with a suggested comment already filled in. Returning false cancels, and
    // that must happen before the export file is written or the undo list is emptied.
    SetVersionCommentPrompt([&](std::string& comment) {
        asked = true;
        EXPECT_FALSE(comment.empty());
        return false;
    });
    const auto zod = std::filesystem::temp_directory_path() / (network->GetName() + ".zod");
    // 3 marks a version that was stopped on the way, here by Cancel. The failure codes are others:
    // 2 without a server and 204 for a read-only document.
    EXPECT_EQ(linked->CreateNetworkVersion(*network).Type(), 3);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(std::filesystem::exists(zod));
    EXPECT_TRUE(TheCommandManager().CanUndo());
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    // This document is a local variable and not the fixture's, so TearDown would not release it.
    // It is let go here, while the fixture is still fully set up.
    linked.reset();
}

TEST_F(DocumentCommandsTest, WithoutAVersionControlServerVersionsFailWithTwo)
{
    Open();
    VNetworkAd* network = *document->GetDatabase().GetNetworkList().begin();
    bool asked = false;
    // The assignment is also the return value, so the prompt would accept the comment. If it were
    // reached, the command would go on and asked would show it.
    SetVersionCommentPrompt([&](std::string&) { return asked = true; });
    EXPECT_FALSE(document->VersionControlAvailable());
    EXPECT_EQ(document->CreateNetworkVersion(*network).Type(), 2);
    EXPECT_FALSE(asked);
    // The menu's command says what the link reports, and so does every other version command.
    EXPECT_TRUE(document->OnDatabaseCommand(32805));
    ASSERT_EQ(ui.texts().size(), 1U);
    EXPECT_EQ(ui.texts()[0], "There is no connection to SourceSafe.");
    // Each of these commands is taken and shows the one message. The boxes are cleared in each
    // round, so a second box from the same command would fail the comparison of the whole list.
    for (const int command : { 32832, 32833, 32806, 32853 }) {
        SCOPED_TRACE(command);
        ui.clear();
        EXPECT_TRUE(document->OnDatabaseCommand(command));
        EXPECT_EQ(ui.texts(), std::vector<std::string> { "There is no connection to SourceSafe." });
    }
    // A read-only document refuses first.
    Open(true);
    // There is no server here either, so 204 in place of 2 shows that write protection is checked
    // before the link.
    EXPECT_EQ(document->CreateNetworkVersion(**document->GetDatabase().GetNetworkList().begin()).Type(), 204);
}

// Without a usable temporary folder a version cannot be written: the user is told so, no comment is
// asked for and nothing is archived.
TEST_F(DocumentCommandsTest, WithoutATemporaryFolderVersionsSayWhyAndStop)
{
    auto linked = std::make_unique<LinkedDocument>();
    ASSERT_TRUE(linked->OpenReadOnly(path, false));
    VSgbDatabase& database = linked->GetDatabase();
    std::vector<VControlUnitAd*> units;
    database.CollectControlUnitsOfNode(*database.FindNode("N1"), units);
    ASSERT_FALSE(units.empty());
    bool asked = false;
    SetVersionCommentPrompt([&](std::string&) { return asked = true; });
    const char* saved = std::getenv("TMPDIR");
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv has changed the variable.
    const std::string previous = saved ? saved : "";
    const std::string missing = (qor::testing::scratchFolder() / "no-such-folder").string();
    ::setenv("TMPDIR", missing.c_str(), 1);
    // Stored as functions, so that the calls run in the loop below, when TMPDIR already points to
    // a folder that does not exist.
    const std::vector<std::pair<const char*, std::function<VValidationResultSet()>>> operations = {
        { "network", [&] { return linked->CreateNetworkVersion(**database.GetNetworkList().begin()); } },
        { "control unit", [&] { return linked->CreateControlUnitVersion(*units.front()); } },
    };
    for (const auto& [what, operation] : operations) {
        SCOPED_TRACE(what);
        ui.clear();
        // The same 3 as after a cancelled comment. The box is what tells the user the difference,
        // and it comes before the prompt is shown.
        EXPECT_EQ(operation().Type(), 3);
        EXPECT_EQ(ui.texts(), std::vector<std::string> { "Temporary directory cannot be identified." });
    }
    // A variable that was not set before is removed again and not set to an empty text, because
    // other code can tell the two apart. It is restored before the checks that follow, so the rest
    // of the process gets its temporary folder back.
    if (saved)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_FALSE(asked);
    EXPECT_FALSE(std::filesystem::exists(missing));
    linked.reset();
}

TEST_F(DocumentCommandsTest, DifferenceOpensTheOtherFileReadOnlyForTheComparison)
{
    Open();
    const std::string other = testing::WriteDbc(std::string(testing::kHeader) + "BU_: X\n", "other.dbc");
    SetFileDialogHandler([other](VSgbFileDialog& dialog) {
        EXPECT_EQ(dialog.title, "Compare");
        dialog.path = other;
        return true;
    });
    VSgbDatabaseDocument* compared = nullptr;
    std::string names = "unset";
    // Stands in for the comparison window and records what it is handed. names starts as "unset",
    // so the later "|" shows both that the opener ran and that the two names it got were empty.
    SetComparisonOpener([&](VSgbDatabaseDocument& own, VSgbDatabaseDocument& reference, const std::string& first,
                            const std::string& second) {
        EXPECT_EQ(&own, document.get());
        compared = &reference;
        names = first + "|" + second;
    });
    EXPECT_TRUE(document->OnDatabaseCommand(32780));
    SetComparisonOpener({});
    ASSERT_NE(compared, nullptr);
    // Read after the command has returned, so the command has to leave the reference document
    // alive for the comparison. It is opened read-only, because comparing must not change the
    // other file.
    EXPECT_TRUE(compared->IsReadOnly());
    EXPECT_EQ(compared->GetDatabase().GetName(), other);
    EXPECT_EQ(names, "|");

    // Cancel opens nothing.
    SetFileDialogHandler([](VSgbFileDialog&) { return false; });
    compared = nullptr;
    EXPECT_TRUE(document->OnDatabaseCommand(32780));
    EXPECT_EQ(compared, nullptr);
}

TEST_F(DocumentCommandsTest, DatabaseVersionCommentListsEveryBranch)
{
    Open();
    std::string comment = "old";
    document->BuildDatabaseVersionComment(comment);
    const std::string network = (*document->GetDatabase().GetNetworkList().begin())->GetName();
    // rfind with position 0 can match just at the very start, so the result is 0 or npos. The
    // comment must begin with this heading.
    EXPECT_EQ(comment.rfind("Present State Of All Data (Version):\r\n", 0), 0U) << comment;
    EXPECT_NE(comment.find("\r\n  Networks:\r\n    " + network + "\r\n"), std::string::npos) << comment;
    // The database has no vehicles, and a branch without objects is left out with its heading. The
    // text passed in is replaced, not extended, so "old" is gone as well.
    EXPECT_EQ(comment.find("Vehicles:"), std::string::npos) << comment;
    EXPECT_EQ(comment.find("old"), std::string::npos);
}

TEST_F(DocumentCommandsTest, MenuItemsAreEnabledByTheDatabase)
{
    Open();
    struct Case
    {
        unsigned id;
        bool enabled;
    };
    for (const Case c : { Case { 313, true }, Case { 57604, true }, Case { 57603, true }, Case { 34300, false } }) {
        SCOPED_TRACE(c.id);
        // Starts as the opposite of what is expected, so a call that returns true without writing
        // the flag fails the test.
        bool enabled = !c.enabled;
        ASSERT_TRUE(document->OnUpdateDatabaseCommand(c.id, enabled));
        EXPECT_EQ(enabled, c.enabled);
        CCmdUI query;
        // The same question asked the way a menu asks it: code -1 with a CCmdUI. Both ways must
        // agree, or an item could look enabled and yet be refused.
        EXPECT_TRUE(document->OnCmdMsg(c.id, -1, &query, nullptr));
        EXPECT_EQ(query.IsEnabled(), c.enabled);
    }
    bool unused = true;
    EXPECT_FALSE(document->OnUpdateDatabaseCommand(12345, unused));
    // A document with an archive path has command 32805 switched off. The call still returns true:
    // the command is known, just not available.
    document->mArchivePath = "/archive/copy.dbc";
    bool enabled = true;
    ASSERT_TRUE(document->OnUpdateDatabaseCommand(32805, enabled));
    EXPECT_FALSE(enabled);
}

// A database command runs when the menu item is chosen, never on the menu's update query, another
// notification or a handler lookup; an unknown item is not taken.
TEST_F(DocumentCommandsTest, TheMenuRunsADatabaseCommandOnlyWhenItIsChosen)
{
    Open();
    int lookup = 0;
    // Just a pointer that is not null is needed to mark a handler lookup. It really points to an
    // int, so it must not be read through as the type it is cast to.
    auto* handlerInfo = reinterpret_cast<AFX_CMDHANDLERINFO*>(&lookup);
    const struct
    {
        const char* name;
        unsigned id;
        int code;
        bool withHandlerInfo;
        bool taken;
        bool runs;
    } cases[] = {
        { "chosen", 32798, 0, false, true, true },
        { "update query", 32798, -1, false, false, false },
        { "other notification", 32798, 1, false, false, false },
        { "handler lookup", 32798, 0, true, false, false },
        { "unknown item chosen", 12345, 0, false, false, false },
        { "unknown item queried", 12345, -1, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        CCmdUI query;
        // Code 0 is the choice of the item and -1 the menu's update query, as in MFC, and just the
        // query comes with a CCmdUI. Command 32798 has no enabling rule of its own, so its query
        // is not taken, unlike the one for 313 in the test before.
        EXPECT_EQ(document->OnCmdMsg(c.id, c.code, c.code == -1 ? &query : nullptr,
                      c.withHandlerInfo ? handlerInfo : nullptr),
            c.taken);
        ASSERT_EQ(ui.texts().size(), c.runs ? 1U : 0U) << ::testing::PrintToString(ui.texts());
        if (c.runs) {
            EXPECT_NE(ui.texts()[0].find("Database '" + document->GetTitle() + "'"), std::string::npos) << ui.texts()[0];
        }
    }
    EXPECT_EQ(qor::testing::readFile(path), original);
}

TEST_F(DocumentCommandsTest, NetworkIntoXmlNeedsExactlyOneNetwork)
{
    Open();
    bool asked = false;
    SetFileDialogHandler([&](VSgbFileDialog&) {
        asked = true;
        return false;
    });
    const auto enabled313 = [this] {
        bool enabled = false;
        EXPECT_TRUE(document->OnUpdateDatabaseCommand(313, enabled));
        return enabled;
    };
    ASSERT_TRUE(enabled313());
    // A DBC file holds one network (a second one is refused); without any the item is off too.
    VNetworkAd* second = nullptr;
    EXPECT_GE(document->CreateDataAd(second).Type(), 120);
    // The first network is fetched anew in each pass because the deletion changes the list. The
    // ASSERT also ends the loop when a deletion is refused; without it the same network would be
    // tried for ever.
    while (!document->GetDatabase().GetNetworkList().empty())
        ASSERT_LT(document->DeleteDataAd(**document->GetDatabase().GetNetworkList().begin()).Type(), 120);
    EXPECT_FALSE(enabled313());
    // Called directly and not through the menu, so the export must check the number of networks
    // itself and not rely on the item being off. It has to give up before asking for a file.
    EXPECT_FALSE(document->ExportSingleNetworkToXml());
    EXPECT_FALSE(asked);
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheChosenFileAndMakesItTheDocuments)
{
    // Starts read-only to show that saving under another name is allowed then, and that the
    // document becomes writable because it now belongs to the new file.
    Open(true);
    const std::string target = (qor::testing::scratchFolder() / "saved.dbc").string();
    SetFileDialogHandler([target](VSgbFileDialog& dialog) {
        dialog.path = target;
        return true;
    });
    ASSERT_TRUE(document->OnFileSaveAs()) << ::testing::PrintToString(ui.texts());
    EXPECT_FALSE(document->IsReadOnly());
    EXPECT_EQ(document->GetPathName(), target);
    EXPECT_EQ(document->GetTitle(), target);
    // The file is read by a database of its own, so the check rests on what was written and not on
    // what the document still has in memory.
    VSgbDatabase written;
    ASSERT_EQ(written.Open(DescribeDataSource(target), true).Type(), 0);
    EXPECT_NE(written.FindMessage("M1"), nullptr);
}

// A save-as into a file that cannot be written names the file and leaves the document where it was.
TEST_F(DocumentCommandsTest, SaveAsThatCannotBeWrittenNamesItsFileAndKeepsThePath)
{
    Open(true);
    // The folder in the middle of the path does not exist, so the file cannot be created whatever
    // rights the user running the tests has.
    const std::string target = (qor::testing::scratchFolder() / "no such folder" / "saved.dbc").string();
    SetFileDialogHandler([target](VSgbFileDialog& dialog) {
        dialog.path = target;
        return true;
    });
    ui.clear();
    EXPECT_FALSE(document->OnFileSaveAs());
    // the writer's own message, then the one naming the file
    ASSERT_EQ(ui.texts().size(), 2u) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(ui.texts()[1], "When storing the file '" + target + "' an error occurred!");
    // Path and read-only mode may change just after the file is written. If they were set first, a
    // failed save would leave the document tied to a file that does not exist.
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_EQ(document->GetPathName(), path);
}

// An export for the other tool into a file that cannot be written tells which file failed.
TEST_F(DocumentCommandsTest, AnExportThatCannotBeWrittenNamesItsFile)
{
    Open();
    const std::string target = (qor::testing::scratchFolder() / "no such folder" / "out.dbc").string();
    SetFileDialogHandler([target](VSgbFileDialog& dialog) {
        dialog.path = target;
        return true;
    });
    ui.clear();
    // The command is taken although the export fails. The failure shows in the two boxes, first
    // the step that went wrong and then the file the user asked for.
    EXPECT_TRUE(document->OnDatabaseCommand(34267));
    SetFileDialogHandler({});
    // the copy of the template that failed, then the export's own message
    ASSERT_EQ(ui.texts().size(), 2u) << ::testing::PrintToString(ui.texts());
    EXPECT_EQ(ui.texts()[0].rfind("Error when copying from '", 0), 0u) << ui.texts()[0];
    EXPECT_EQ(ui.texts()[1], "When storing the file '" + target + "' an error occurred!");
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// Archiving a file through the version-control server (an in-memory one): the sub-project is made
// when missing, a new file is added, a known one checked out and in again; a refusal of the server
// gives the failure code.
class ArchiveFileTest : public DocumentCommandsTest
{
protected:
    void SetUp() override
    {
        DocumentCommandsTest::SetUp();
        store.password = "secret";
        // The server needs its root project, since the projects the tests use are entered below
        // it. The store is filled before the server is registered, so a link made at any later
        // time finds it complete.
        store.items["$/"].type = kVssItemProject;
        vsstest::RegisterFakeServer(store);
        // Answers the password question from the store when it is asked. The dialog that was
        // installed before is kept and put back in TearDown, so other tests get what they had.
        previousDialog = SetSourceSafePasswordDialog([this](const std::string&, std::string& password) {
            password = store.password;
            return true;
        });
        app.Settings().archivePath = "db/srcsafe.ini";
        app.Settings().userName = "anna";
    }
    void TearDown() override
    {
        // The document may hold a link to the server, so it is released while the server is still
        // registered. The base's own reset then finds nothing left to do.
        document.reset();
        SetSourceSafePasswordDialog(previousDialog);
        vsstest::UnregisterFakeServer();
        DocumentCommandsTest::TearDown();
    }
    // The contents are derived from the name, so two files made here differ whenever their names
    // do.
    std::string LocalFile(const std::string& name)
    {
        const auto file = qor::testing::scratchFolder() / name;
        qor::testing::writeFile(file, "contents of " + name);
        return file.string();
    }

    // The server works on this very object. Tests can therefore switch failures on in the middle
    // of a test and read items and calls after each command.
    vsstest::FakeStore store;
    SourceSafePasswordDialog previousDialog;
};

TEST_F(ArchiveFileTest, ANewFileIsAddedThenCheckedInAgainAndRefusalsFail)
{
    Open();
    ASSERT_TRUE(document->VersionControlAvailable());
    const std::string project = "$/" + std::filesystem::path(path).stem().string();
    // The index operator creates the entry. For "commands.dbc" the project is "$/commands", and
    // its "Networks" below is left for ArchiveFile to make.
    store.items[project].type = kVssItemProject; // the database's project is there, its sub-project not
    const std::string file = LocalFile("net.zod");
    EXPECT_EQ(document->ArchiveFile(file, "Networks", "first").Type(), 0) << ::testing::PrintToString(store.calls);
    // count is asked before the entry is read with the index operator, which would create an
    // absent one and so hide a failure.
    ASSERT_EQ(store.items.count(project + "/Networks"), 1u);
    EXPECT_EQ(store.items[project + "/Networks"].type, kVssItemProject);
    ASSERT_EQ(store.items.count(project + "/Networks/net.zod"), 1u);
    // The version is remembered so that the second archiving can be checked as one more than the
    // first, whatever number the server starts with.
    const long added = store.items[project + "/Networks/net.zod"].version;

    EXPECT_EQ(document->ArchiveFile(file, "Networks", "second").Type(), 0);
    EXPECT_EQ(store.items[project + "/Networks/net.zod"].version, added + 1);
    ASSERT_FALSE(store.calls.empty());
    EXPECT_EQ(store.calls.back().rfind("checkin second", 0), 0u) << store.calls.back();

    store.failCheckin = true;
    EXPECT_EQ(document->ArchiveFile(file, "Networks", "third").Type(), 2);
    store.failCheckin = false;
    store.failAdd = true;
    // A file the server does not know goes through add and not through check-in, so this needs a
    // switch and a file name of its own. After the refusal no entry for it may remain.
    EXPECT_EQ(document->ArchiveFile(LocalFile("other.zod"), "Networks", "new").Type(), 2);
    EXPECT_EQ(store.items.count(project + "/Networks/other.zod"), 0u);
}

TEST_F(ArchiveFileTest, AReadOnlyDocumentRefusesBeforeAskingTheServer)
{
    Open(true);
    EXPECT_EQ(document->ArchiveFile(LocalFile("net.zod"), "Networks", "first").Type(), 204);
    // Not a single call reaches the server, so the 204 comes from the document's own check, made
    // before anything is asked or checked out.
    EXPECT_TRUE(store.calls.empty());
}

// Save writes the database into its file and leaves the ZOD export off for the next saves; the
// refresh command changes nothing; a command of no database menu is not taken.
TEST_F(DocumentCommandsTest, SaveWritesTheFileAndTurnsTheZodExportOff)
{
    const testing::TestProfile profile("[SigbasePrv]\nZodExport=1\n");
    Open();
    VMessageAd* message = document->GetDatabase().FindMessage("M1");
    ASSERT_NE(message, nullptr);
    // The renaming goes through a copy that is then assigned, so the document learns of the change
    // and counts as modified. The later checks need that mark: the refresh must keep it and the
    // save must clear it.
    VMessageAd renamed(*message);
    ASSERT_LT(renamed.SetName("Renamed").Type(), 120);
    ASSERT_LT(document->AssignObject(*message, renamed, nullptr).Type(), 120);
    ASSERT_TRUE(document->IsModified());
    ui.clear();
    EXPECT_TRUE(document->OnDatabaseCommand(32817));
    // The refresh neither writes the file nor throws the change away: the file still has the old
    // bytes and the document is still modified.
    EXPECT_EQ(qor::testing::readFile(path), original);
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(document->OnDatabaseCommand(1));
    EXPECT_TRUE(document->OnDatabaseCommand(57603));
    EXPECT_FALSE(document->IsModified());
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BO_ 100 Renamed: 8 N1"), std::string::npos) << saved;
    // The whole file is searched, so the old name must not survive anywhere, not even in a section
    // that refers to the message by name.
    EXPECT_EQ(saved.find("M1"), std::string::npos) << saved;
    // A new profile object reads the setting back from the file. The default 7 is a value nobody
    // writes, so a result of 0 proves that the entry is there and holds 0; an entry that was
    // deleted would give 7.
    EXPECT_EQ(VProfile(GetSgbProfile().GetPath().c_str()).GetProfileInt("SigbasePrv", "ZodExport", 7), 0);
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
}

// Only DBC databases open here: a typed FIBEX or ZOD path in Import, Import Attribute Definitions or
// Compare gets a box that says why, and no provider is asked (no "OLE DB provider ... not installed").
TEST_F(DocumentCommandsTest, APathThatIsNoDbcDatabaseIsRefusedWithTheReason)
{
    Open();
    const std::string before = qor::testing::readFile(document->GetPathName());
    const struct
    {
        unsigned id;
        const char* file;
    } cases[] = {
        { 33647, "network.xml" },
        { 33647, "old.zod" },
        { 33876, "network.xml" },
        { 32780, "old.ZOD" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.file);
        // This local hides the fixture's path of the same name. That is why the database's own
        // file is reached through GetPathName in this test, both before the loop and after it.
        const std::string path = (qor::testing::scratchFolder() / c.file).string();
        qor::testing::writeFile(path, "<FIBEX/>");
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            dialog.path = path;
            return true;
        });
        ui.clear();
        EXPECT_TRUE(document->OnDatabaseCommand(c.id));
        ASSERT_EQ(ui.texts().size(), 1u) << ::testing::PrintToString(ui.texts());
        EXPECT_NE(ui.texts()[0].find("'" + path + "' is not a DBC database"), std::string::npos) << ui.texts()[0];
        EXPECT_NE(ui.texts()[0].find("FIBEX"), std::string::npos);
        // The refusal must come before a provider is looked up; otherwise the user would read
        // about an OLE DB provider and not about the kind of file.
        EXPECT_EQ(ui.texts()[0].find("OLE DB"), std::string::npos);
        EXPECT_FALSE(document->IsModified());
    }
    SetFileDialogHandler({});
    EXPECT_EQ(qor::testing::readFile(document->GetPathName()), before);
}

// The database menu's file commands ask under their own titles, opening or saving as they should; a
// cancelled question ends the command with nothing written or opened.
TEST_F(DocumentCommandsTest, TheFileCommandsAskUnderTheirTitlesAndACancelDoesNothing)
{
    Open();
    const struct
    {
        unsigned id;
        const char* title;
        bool open;
    } cases[] = {
        { 34267, "Export Database Under", false },
        { 32780, "Compare", true },
        { 57604, "Save As", false },
        { 33487, "Run Script", true },
        { 33876, "Import Attribute Definitions from", true },
        { 313, "Export Network Under", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The dialogs are stored as copies, because title and direction are checked after the
        // command has ended.
        std::vector<VSgbFileDialog> asked;
        SetFileDialogHandler([&](VSgbFileDialog& dialog) {
            asked.push_back(dialog);
            return false;
        });
        ui.clear();
        const std::size_t steps = TheCommandManager().Size();
        EXPECT_TRUE(document->OnDatabaseCommand(c.id));
        // Exactly one question: after Cancel the command must not ask again or go on to a next
        // dialog. It is still taken, shows no box and adds no undo step.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, c.title);
        EXPECT_EQ(asked[0].open, c.open);
        EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(TheCommandManager().Size(), steps);
    }
    SetFileDialogHandler({});
    // The information command names the document and its file.
    ui.clear();
    EXPECT_TRUE(document->OnDatabaseCommand(32798));
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("Database '" + document->GetTitle() + "'"), std::string::npos) << ui.texts()[0];
    EXPECT_NE(ui.texts()[0].find(document->GetDatabase().GetName()), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(qor::testing::readFile(path), original);
}

// A network's and a control unit's versions are both exported into a ZOD file named after the object:
// without that template each warns naming both files, archives nothing and fails with 2.
TEST_F(ArchiveFileTest, NetworkAndControlUnitVersionsAreZodExports)
{
    Open();
    ASSERT_TRUE(document->VersionControlAvailable());
    // Accepts the suggested comment unchanged, so the commands go on to the export, which is the
    // step under test.
    SetVersionCommentPrompt([](std::string&) { return true; });
    VSgbDatabase& database = document->GetDatabase();
    std::vector<VControlUnitAd*> units;
    database.CollectControlUnitsOfNode(*database.FindNode("N1"), units);
    ASSERT_FALSE(units.empty());
    const struct
    {
        const char* name;
        std::string file;
        // Both kinds of version run through the same checks, which shows that they share one way
        // of exporting. The file name is fixed beforehand from the object's name.
        std::function<VValidationResultSet()> version;
    } cases[] = {
        { "network", (*database.GetNetworkList().begin())->GetName() + ".zod",
            [&] { return document->CreateNetworkVersion(**database.GetNetworkList().begin()); } },
        { "control unit", units.front()->GetName() + ".zod",
            [&] { return document->CreateControlUnitVersion(*units.front()); } },
    };
    const std::size_t items = store.items.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // 2 and not 3: the comment was accepted and a later step failed. The one box names the
        // template as the source of the copy and the object's own file as its target.
        EXPECT_EQ(c.version().Type(), 2);
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts()[0].find("/ProgTemplate.zod' to '"), std::string::npos) << ui.texts()[0];
        EXPECT_NE(ui.texts()[0].find("/" + c.file + "'."), std::string::npos) << ui.texts()[0];
        // A failed export must stop before the archive is touched, so not even a sub-project may
        // have been added.
        EXPECT_EQ(store.items.size(), items);
    }
}

// A vehicle's version goes the same way through its ZOD export (the provider over the file holds the
// vehicle).
TEST_F(ArchiveFileTest, AVehicleVersionIsAZodExportOfTheVehicle)
{
    testing::TestTableContent content;
    content.writable = true;
    // The vehicle comes from the test provider's extra table, laid over the DBC file. The document
    // is then built around the database that is already open, so OnOpenDocument is not involved.
    content.vehicles = testing::OneCarVehicles();
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    ASSERT_TRUE(document->VersionControlAvailable());
    ASSERT_EQ(document->GetDatabase().GetVehicleList().size(), 1u);
    VVehicleAd& vehicle = **document->GetDatabase().GetVehicleList().begin();
    std::vector<std::string> comments;
    SetVersionCommentPrompt([&](std::string& comment) {
        comments.push_back(comment);
        return true;
    });
    const std::size_t items = store.items.size();
    EXPECT_EQ(document->CreateVehicleVersion(vehicle).Type(), 2);
    ASSERT_EQ(comments.size(), 1u);
    // The prompt is filled with the vehicle's version text for its own name, and it comes up once,
    // although the export fails afterwards.
    EXPECT_EQ(comments[0], vehicle.GetVersionText(vehicle.GetName()));
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("/ProgTemplate.zod' to '"), std::string::npos) << ui.texts()[0];
    EXPECT_NE(ui.texts()[0].find("/" + vehicle.GetName() + ".zod'."), std::string::npos) << ui.texts()[0];
    EXPECT_EQ(store.items.size(), items);
}

// A network version with the server there: the comment is asked for, the export into the temporary
// ZOD file fails without its template, nothing is archived and the failure code is given. Resetting
// the link reports that it was connected; the next use connects again.
TEST_F(ArchiveFileTest, AVersionWhoseExportFailsArchivesNothingAndResetConnectsAgain)
{
    Open();
    ASSERT_TRUE(document->VersionControlAvailable());
    VNetworkAd& network = **document->GetDatabase().GetNetworkList().begin();
    std::vector<std::string> comments;
    SetVersionCommentPrompt([&](std::string& comment) {
        comments.push_back(comment);
        return true;
    });
    const std::size_t items = store.items.size();
    EXPECT_EQ(document->CreateNetworkVersion(network).Type(), 2);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0], network.GetVersionText(network.GetName()));
    EXPECT_EQ(store.items.size(), items);
    // Counts the connections so far. VersionControlAvailable connected above, and later uses share
    // that link, so just the reconnect after the reset may add one.
    const int opens = store.opens;
    // The return value says whether there was a link to drop: true the first time, false straight
    // after. Asking whether version control is available then opens a new link, which the count of
    // opens confirms.
    EXPECT_TRUE(document->ResetVersionControl());
    EXPECT_FALSE(document->ResetVersionControl()) << "no link left";
    EXPECT_TRUE(document->VersionControlAvailable());
    EXPECT_EQ(store.opens, opens + 1);
}

} // namespace
} // namespace editor
