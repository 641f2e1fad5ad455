// Saving a database whose records still stand for the text they were read from: the text comes back
// byte for byte; changed records, or a source that changed on disk, are written from the records.
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/dbc_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using Access = SigbaseDatabaseTestAccess;

namespace {

// Forms the writer would not choose: a comment line, mixed line ends, spellings of numbers, a node
// that only receives, an empty comment, no line end at the end.
const std::string kText = "VERSION \"odd\"\r\n"
                          "\r\n"
                          "// kept as written\n"
                          "BS_:\n"
                          "BU_:   Engine\n"
                          "\n"
                          "BO_ 100 EngineData: 8 Engine\n"
                          " SG_ Speed : 0|16@1+ (0.10,0) [0|18446744073709551615] \"km/h\" Gateway\n"
                          " SG_ Temp : 16|8@1- (1.0,-40.0) [-40|215] \"degC\"  Gateway\n"
                          "\n\n\n"
                          "CM_ BO_ 100 \"\";\n"
                          "BA_DEF_ BO_ \"A\" INT 0 10;\n"
                          "BA_DEF_ BO_ \"B\" INT 0 10;\n"
                          "BA_ \"A\" BO_ 100 1;\n"
                          "BA_ \"B\" BO_ 100 2;";

class SourceSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        path = (folder / "odd.dbc").string();
        qor::testing::writeFile(path, kText);
    }
    void TearDown() override
    {
        if (name)
            manager.CloseDatabase(name, false);
    }

    void open(const std::string& file)
    {
        ASSERT_EQ(manager.OpenDatabase(file.c_str(), &name, 0), kSigbaseOk) << manager.GetInfoStringLastDBError();
    }
    SigbaseDatabase& db() { return dbtest::db(manager, name); }
    msgblk& message() { return *Access::messages(db()); }

    /// Saves the database into `target`, which holds "old", with the Nth step of the atomic save
    /// failing for N = 1, 2, ... until a save succeeds: each failed one reports kSigbaseNotWritten,
    /// leaves "old" in place and passes `onFailure`; the one that succeeds took more than two steps
    /// and wrote `expected`.
    void SaveFailingEachStep(
        const std::string& target, const std::string& expected, const std::function<void()>& onFailure = {})
    {
        qor::testing::writeFile(target, "old");
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            platform::files::fault::reset();
            platform::files::fault::failAt(step);
            const SigbaseError result = manager.WriteDatabase(name, target.c_str());
            const int steps = platform::files::fault::steps();
            platform::files::fault::reset();
            if (result == kSigbaseOk) {
                EXPECT_LT(steps, step);
                EXPECT_EQ(qor::testing::readFile(target), expected);
                EXPECT_GT(step, 2);
                break;
            }
            EXPECT_EQ(result, kSigbaseNotWritten);
            EXPECT_EQ(qor::testing::readFile(target), "old");
            if (onFailure)
                onFailure();
            ASSERT_LT(step, 20);
        }
    }

    platform::ui::ScriptedUi ui;
    fs::path folder;
    std::string path;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    const char* name = nullptr;
};

TEST_F(SourceSave, UntouchedSavesGiveTheTextBack)
{
    open(path);
    const std::string copy = (folder / "copy.dbc").string();
    const std::string second = (folder / "second.dbc").string();
    struct Step
    {
        const char* name;
        const char* target; ///< null: the database's own file
        std::string written;
    };
    const Step steps[] = {
        { "save", nullptr, path },
        { "save as", copy.c_str(), copy },
        { "save of the new file", nullptr, copy },
        { "save as once more", second.c_str(), second },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(manager.WriteDatabase(name, step.target), kSigbaseOk);
        EXPECT_EQ(qor::testing::readFile(step.written), kText);
    }
    EXPECT_EQ(qor::testing::readFile(path), kText);
}

// A read manager that opened the file first shares the records it read with the write manager.
TEST_F(SourceSave, ADatabaseAReadManagerOpenedFirstIsSavedAsRead)
{
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* shared = nullptr;
    ASSERT_EQ(reader.OpenDatabase(path.c_str(), &shared, 0), kSigbaseOk);
    open(path);
    EXPECT_EQ(&db(), &dbtest::db(reader, shared));
    const std::string copy = (folder / "copy.dbc").string();
    ASSERT_EQ(manager.WriteDatabase(name, copy.c_str()), kSigbaseOk);
    EXPECT_EQ(qor::testing::readFile(copy), kText);
    reader.CloseDatabase(shared, false);
}

TEST_F(SourceSave, ValuesInAnotherOrderAreNoChange)
{
    open(path);
    attr*& values = message().attrs;
    ASSERT_TRUE(values && values->next && !values->next->next);
    attr* second = values->next;
    second->next = values;
    values->next = nullptr;
    values = second;
    ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
    EXPECT_EQ(qor::testing::readFile(path), kText);
}

TEST_F(SourceSave, ChangedRecordsAreWrittenAndThenKept)
{
    struct Case
    {
        const char* name;
        void (*change)(msgblk&);
        const char* line; ///< in the written file
    };
    const Case cases[] = {
        { "comment", [](msgblk& m) { SigbaseWriteManager::SetComment(m, "now"); }, "CM_ BO_ 100 \"now\";" },
        { "value", [](msgblk& m) { m.attrs->value.number = 7; }, " BO_ 100 7;" },
        { "signal", [](msgblk& m) { m.signals->length = 12; }, " SG_ Speed : 0|12@1+" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(path, kText);
        open(path);
        c.change(message());
        ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
        const std::string written = qor::testing::readFile(path);
        EXPECT_NE(written, kText);
        EXPECT_NE(written.find(c.line), std::string::npos) << written;
        // The written text is now the database's text.
        ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
        EXPECT_EQ(qor::testing::readFile(path), written);
        manager.CloseDatabase(name, false);
        name = nullptr;
    }
}

// A file that another program changed after the read is not the text the records came from.
TEST_F(SourceSave, ASourceChangedOnDiskIsNotCopied)
{
    open(path);
    const std::string before = Access::dump(db());
    const std::string other = kText + "\nBA_ \"A\" BO_ 100 9;\n";
    qor::testing::writeFile(path, other);
    const std::string copy = (folder / "copy.dbc").string();
    ASSERT_EQ(manager.WriteDatabase(name, copy.c_str()), kSigbaseOk);
    const std::string written = qor::testing::readFile(copy);
    EXPECT_NE(written, kText);
    EXPECT_NE(written, other);
    SigbaseManager reader(static_cast<void*>(nullptr));
    const char* again = nullptr;
    ASSERT_EQ(reader.OpenDatabase(copy.c_str(), &again, 0), kSigbaseOk);
    EXPECT_EQ(Access::dump(dbtest::db(reader, again)), before);
    reader.CloseDatabase(again, false);
}

TEST_F(SourceSave, AMemoryTextIsSavedAsItWas)
{
    const std::string source = sig_db_register_memory_text(kText);
    open(source);
    const std::string copy = (folder / "copy.dbc").string();
    ASSERT_EQ(manager.WriteDatabase(name, copy.c_str()), kSigbaseOk);
    EXPECT_EQ(qor::testing::readFile(copy), kText);
    manager.CloseDatabase(name, false);
    name = nullptr;
    EXPECT_TRUE(sig_db_unregister_memory_text(source));
}

// Definitions added to a text with relation definitions, which the writer writes after the others: the
// text keeps its comment lines and every statement where it stood, and gains the new lines alone.
TEST_F(SourceSave, DefinitionsAddedBesideRelationDefinitionsKeepTheRestOfTheText)
{
    const std::string text = "VERSION \"\"\n"
                             "BS_:\n"
                             "BU_: Engine Gateway\n"
                             "BO_ 100 EngineData: 8 Engine\n"
                             " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n"
                             "// the units\n"
                             "CM_ BU_ Engine \"Engine unit\"; // after a statement\n"
                             "BA_DEF_ BO_  \"Cycle\" INT 0 1000;\n"
                             "BA_DEF_REL_ BU_SG_REL_  \"Timeout\" INT 0 10;\n"
                             "BA_DEF_DEF_  \"Cycle\" 100;\n"
                             "BA_DEF_DEF_REL_ \"Timeout\" 0;\n"
                             "// the values\n"
                             "BA_ \"Cycle\" BO_ 100 10;\n";
    struct Case
    {
        const char* name;
        sig_db_obj_t kind;
        std::string expected;
    };
    const Case cases[] = {
        { "node definition", kObjNode,
            "VERSION \"\"\nBS_:\nBU_: Engine Gateway\nBO_ 100 EngineData: 8 Engine\n"
            " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n// the units\n"
            "CM_ BU_ Engine \"Engine unit\"; // after a statement\nBA_DEF_ BO_  \"Cycle\" INT 0 1000;\n"
            "BA_DEF_ BU_  \"Drift\" INT 0 5;\n"
            "BA_DEF_REL_ BU_SG_REL_  \"Timeout\" INT 0 10;\nBA_DEF_DEF_  \"Cycle\" 100;\n"
            "BA_DEF_DEF_REL_ \"Timeout\" 0;\n"
            "BA_DEF_DEF_  \"Drift\" 0;\n"
            "// the values\nBA_ \"Cycle\" BO_ 100 10;\n" },
        { "relation definition", kRelNodeTxMsg,
            "VERSION \"\"\nBS_:\nBU_: Engine Gateway\nBO_ 100 EngineData: 8 Engine\n"
            " SG_ Speed : 0|16@1+ (0.1,0) [0|6553.5] \"km/h\" Gateway\n// the units\n"
            "CM_ BU_ Engine \"Engine unit\"; // after a statement\nBA_DEF_ BO_  \"Cycle\" INT 0 1000;\n"
            "BA_DEF_REL_ BU_SG_REL_  \"Timeout\" INT 0 10;\n"
            "BA_DEF_REL_ BU_BO_REL_  \"Drift\" INT 0 5;\n"
            "BA_DEF_DEF_  \"Cycle\" 100;\n"
            "BA_DEF_DEF_REL_ \"Timeout\" 0;\n"
            "BA_DEF_DEF_REL_ \"Drift\" 0;\n"
            "// the values\nBA_ \"Cycle\" BO_ 100 10;\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(path, text);
        open(path);
        ASSERT_NE(manager.CreateAttrDefinition(name, "Drift", c.kind, kDtypInt, 0, nullptr, 0, 5, nullptr, 1000),
            nullptr);
        ASSERT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
        EXPECT_EQ(qor::testing::readFile(path), c.expected);
        manager.CloseDatabase(name, false);
        name = nullptr;
    }
}

// Every failing step of the copy leaves the old file as it was and reports the failure.
TEST_F(SourceSave, AFailedCopyLeavesTheOldFile)
{
    open(path);
    const std::string target = (folder / "target.dbc").string();
    SaveFailingEachStep(target, kText);
}

// A save after an change writes the text as read but for the changed statement; every failing step of
// it leaves the old file as it was, reports the failure and leaves the database with its own path.
TEST_F(SourceSave, AFailedSaveAfterAChangeLeavesTheOldFile)
{
    open(path);
    SigbaseWriteManager::SetComment(message(), "now");
    const std::string target = (folder / "target.dbc").string();
    std::string expected = kText;
    expected.replace(expected.find("CM_ BO_ 100 \"\";"), 15, "CM_ BO_ 100 \"now\";");
    ASSERT_NO_FATAL_FAILURE(
        SaveFailingEachStep(target, expected, [&] { EXPECT_STREQ(db().GetPath(), path.c_str()); }));
    EXPECT_STREQ(db().GetPath(), target.c_str());
}

// Which records a save takes as read when a write manager that takes the fingerprint at once and one
// that takes it when the records are cleared hold one text: the one that takes it at once wins.
TEST_F(SourceSave, TheFingerprintOfTwoWriteManagersOnOneText)
{
    struct Case
    {
        const char* name;
        bool waitingFirst; ///< the manager that takes it when cleared opens first
        bool withAtOnce; ///< a manager that takes it at once holds the text too
        bool reopen; ///< saved as a file and read again before the change
        bool changeSaved; ///< else the save writes the text as read
    };
    const Case cases[] = {
        { "waiting alone", true, false, false, false },
        { "waiting alone, read again", true, false, true, false },
        { "at once first", false, true, false, true },
        { "waiting first", true, true, false, true },
        { "at once first, read again", false, true, true, true },
        { "waiting first, read again", true, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = sig_db_register_memory_text(kText);
        SigbaseWriteManager waiting { static_cast<void*>(nullptr) };
        waiting.FingerprintWhenCleared(true);
        const char* waitingName = nullptr;
        if (c.withAtOnce && !c.waitingFirst)
            open(source);
        ASSERT_EQ(waiting.OpenDatabase(source.c_str(), &waitingName, 0), kSigbaseOk);
        if (c.withAtOnce && c.waitingFirst)
            open(source);
        SigbaseDatabase& shared = dbtest::db(waiting, waitingName);
        if (c.withAtOnce) {
            EXPECT_EQ(&shared, &db());
        }
        const std::string copy = (folder / (std::string(c.name) + ".dbc")).string();
        if (c.reopen) {
            // Saved as a file first: a memory text cannot be read again.
            ASSERT_EQ(waiting.WriteDatabase(waitingName, copy.c_str()), kSigbaseOk);
            ASSERT_EQ(waiting.ReopenDatabase(waitingName), kSigbaseOk);
        }
        SigbaseWriteManager::SetComment(*Access::messages(shared), "now");
        ASSERT_EQ(waiting.WriteDatabase(waitingName, copy.c_str()), kSigbaseOk);
        const std::string written = qor::testing::readFile(copy);
        if (c.changeSaved) {
            EXPECT_NE(written.find("CM_ BO_ 100 \"now\";"), std::string::npos) << written;
        } else {
            EXPECT_EQ(written, kText);
        }
        waiting.CloseDatabase(waitingName, false);
        if (name)
            manager.CloseDatabase(name, false);
        name = nullptr;
        EXPECT_TRUE(sig_db_unregister_memory_text(source));
    }
}
} // namespace
