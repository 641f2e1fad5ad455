// Files whose placeholder names carry another word than the project's own, through the managers: they
// read to the records the project's word gives, and every save writes their own word back; a new
// database writes the project's. Then the whole corpus in a made-up word.
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/dbc_reader.h"
#include "zorov/core/record_functions.h"
#include "zorov/core/tests/dbc_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Access = SigbaseDatabaseTestAccess;
using zorov_test::placeholdersInWord;

namespace {

class PlaceholderWordsTest : public ::testing::Test
{
protected:
    ~PlaceholderWordsTest() override
    {
        for (const char* name : names)
            manager.CloseDatabase(name, false);
    }

    /// Opens the text written to a file of the scratch folder; the database's name.
    const char* open(const std::string& file, const std::string& text)
    {
        const std::string path = dbtest::writeText(folder / file, text);
        const char* name = nullptr;
        EXPECT_EQ(manager.OpenDatabase(path.c_str(), &name, 0), kSigbaseOk) << manager.GetInfoStringLastDBError();
        if (name)
            names.push_back(name);
        return name;
    }
    std::vector<std::string> nodes(const char* name)
    {
        std::vector<std::string> result;
        for (auto it = manager.GetNodeIterator(name); it; ++it)
            result.push_back((*it)->name);
        return result;
    }
    std::vector<unsigned> accessTypes(const char* name)
    {
        std::vector<unsigned> result;
        for (auto it = manager.GetEnvvarIterator(name); it; ++it)
            result.push_back((*it)->access_type);
        return result;
    }
    std::string saved(const char* name)
    {
        EXPECT_EQ(manager.WriteDatabase(name, nullptr), kSigbaseOk);
        return qor::testing::readFile(manager.GetDatabasePath(name));
    }

    platform::ui::ScriptedUi ui;
    const fs::path folder = qor::testing::scratchFolder();
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    std::vector<const char*> names;
};

// The measurement of the fault: a public file in a made-up word gave three more nodes and access
// type 5 for each of its environment variables.
TEST_F(PlaceholderWordsTest, APublicFileInAnotherWordGivesTheNodesAndAccessOfItsOwnWord)
{
    const std::string text = qor::testing::readFile(std::string(QOR_SHARED_TESTDATA) + "/dbc/cantools/emc32.dbc");
    const char* own = open("own.dbc", text);
    const char* zeta = open("zeta.dbc", placeholdersInWord(text, "Zeta", "ZETA"));
    ASSERT_TRUE(own && zeta);
    EXPECT_EQ(nodes(zeta), nodes(own));
    EXPECT_EQ(accessTypes(own).size(), 17u);
    EXPECT_EQ(accessTypes(zeta), accessTypes(own));
    EXPECT_EQ(accessTypes(zeta), std::vector<unsigned>(17, 0u));
    EXPECT_EQ(manager.GetPlaceholderWords(zeta), (PlaceholderWords { "Zeta", "ZETA", "" }));
    EXPECT_EQ(manager.GetPlaceholderWords(own), (PlaceholderWords { "Korvid", "KORVID", "" }));
}

// An export of another session asks for the words of its source by the file's path: a file open in
// any manager of the process answers, with the words it was read with; no path, an empty one and a
// file no manager holds answer none.
TEST_F(PlaceholderWordsTest, TheWordsOfAFileAreFoundInWhicheverManagerHoldsIt)
{
    const std::string text = qor::testing::readFile(std::string(QOR_SHARED_TESTDATA) + "/dbc/cantools/emc32.dbc");
    const char* zeta = open("zeta.dbc", placeholdersInWord(text, "Zeta", "ZETA"));
    ASSERT_TRUE(zeta);
    const std::string path = manager.GetDatabasePath(zeta);
    SigbaseWriteManager other { static_cast<void*>(nullptr) };
    EXPECT_EQ(other.GetPlaceholderWordsOfFile(path.c_str()), (PlaceholderWords { "Zeta", "ZETA", "" }));
    EXPECT_EQ(manager.GetPlaceholderWordsOfFile(path.c_str()), (PlaceholderWords { "Zeta", "ZETA", "" }));
    EXPECT_EQ(other.GetPlaceholderWordsOfFile(nullptr), PlaceholderWords {});
    EXPECT_EQ(other.GetPlaceholderWordsOfFile(""), PlaceholderWords {});
    EXPECT_EQ(other.GetPlaceholderWordsOfFile((folder / "missing.dbc").string().c_str()), PlaceholderWords {});
}

// Saves after a change, in the normal and in the compatible way (which forgets what the text held
// beyond its records, but not its words), and a database made anew.
TEST_F(PlaceholderWordsTest, EverySaveWritesTheFilesOwnWord)
{
    const std::string own = "VERSION \"\"\n\n\nNS_ :\n\nBS_:\n\nBU_: N1 Korvid__XXX\n\n\n"
                            "BO_ 1 M: 8 N1\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" N1\n\n"
                            "EV_ E: 0 [0|1] \"\" 0 1 DUMMY_NODE_KORVID0 Korvid__XXX;\n";
    const std::string zeta = placeholdersInWord(own, "Zeta", "ZETA");
    for (const bool forget : { false, true }) {
        SCOPED_TRACE(forget ? "compatible save" : "save");
        const char* name = open(forget ? "forget.dbc" : "edit.dbc", zeta);
        ASSERT_NE(name, nullptr);
        if (forget)
            manager.ForgetSourceText(name);
        // The signal loses its receiver and the message its sender: new places for the dummy node.
        msgblk& message = *Access::messages(dbtest::db(manager, name));
        sig_db_free_rx_list(message.signals->receivers);
        message.signals->receivers = nullptr;
        message.station = nullptr;
        sig_db_free_rx_list(message.transmitters);
        message.transmitters = nullptr;
        const std::string text = saved(name);
        EXPECT_NE(text.find("BO_ 1 M: 8 Zeta__XXX"), std::string::npos) << text;
        EXPECT_NE(text.find("\"\" Zeta__XXX"), std::string::npos) << text;
        EXPECT_NE(text.find("DUMMY_NODE_ZETA0 Zeta__XXX;"), std::string::npos) << text;
        EXPECT_EQ(text.find("orvid"), std::string::npos) << text;
        EXPECT_EQ(text.find("ORVID"), std::string::npos) << text;
        // and so does the save after it, from the text it wrote
        msgblk& again = *Access::messages(dbtest::db(manager, name));
        again.dlc = 4;
        const std::string next = saved(name);
        EXPECT_NE(next.find("BO_ 1 M: 4 Zeta__XXX"), std::string::npos) << next;
    }
    const char* made = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Made", &made, (folder / "made.dbc").string().c_str()), kSigbaseOk);
    names.push_back(made);
    msgblk* message = manager.CreateMessage(made, 0);
    ASSERT_NE(message, nullptr);
    SigbaseWriteManager::SetName(*message, "M");
    message->dlc = 8;
    env_var_blk* envVar = manager.CreateEnvvar(made, 0);
    ASSERT_NE(envVar, nullptr);
    SigbaseWriteManager::SetName(*envVar, "E");
    const std::string text = saved(made);
    EXPECT_NE(text.find("BO_ 0 M: 8 Korvid__XXX"), std::string::npos) << text;
    EXPECT_NE(text.find("DUMMY_NODE_KORVID0 Korvid__XXX;"), std::string::npos) << text;
}

// ---- the corpus in a made-up word ----

std::vector<fs::path> corpusFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(QOR_SHARED_TESTDATA) + "/dbc")) {
        if (entry.path().extension() == ".dbc")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of before that after does not hold (as many times as before holds them).
std::vector<std::string> removedLines(const std::string& before, const std::string& after)
{
    std::map<std::string, int> kept;
    for (const std::string& line : linesOf(after))
        ++kept[line];
    std::vector<std::string> removed;
    for (const std::string& line : linesOf(before)) {
        if (kept[line] > 0)
            --kept[line];
        else
            removed.push_back(line);
    }
    return removed;
}

bool hasToken(const std::string& line, const std::string& token)
{
    for (std::size_t at = line.find(token); at != std::string::npos; at = line.find(token, at + 1)) {
        const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        const bool before = at == 0 || !wordChar(line[at - 1]);
        const bool after = at + token.size() == line.size() || !wordChar(line[at + token.size()]);
        if (before && after)
            return true;
    }
    return false;
}

// One edit of a database: made on the records, the name its changed statements carry (a signal,
// message identifier or environment variable), or empty when the database has nothing to edit. The
// nodes an edit takes away stay declared, so that no other statement needs to change.
struct Edit
{
    const char* name;
    std::function<std::string(SigbaseDatabase&)> make;
};

// A node that BU_ declares: it stays in the text when a statement no longer names it.
bool declared(const SigbaseDatabase& db, const symblk* node)
{
    return node && node->name && !Access::notes(db).undeclaredNodes.count(node->name);
}

bool allDeclared(const SigbaseDatabase& db, const rxblk* list)
{
    for (const rxblk* r = list; r; r = r->next) {
        if (!declared(db, r->symbol))
            return false;
    }
    return true;
}

const Edit kEdits[] = {
    { "a signal loses its receivers",
        [](SigbaseDatabase& db) -> std::string {
            for (msgblk* m = Access::messages(db); m; m = m->next) {
                for (sigblk* s = m->signals; s; s = s->next) {
                    if (s->receivers && allDeclared(db, s->receivers) && s->name && std::strlen(s->name) <= 32) {
                        sig_db_free_rx_list(s->receivers);
                        s->receivers = nullptr;
                        return s->name;
                    }
                }
            }
            return {};
        } },
    { "a message loses its sender",
        [](SigbaseDatabase& db) -> std::string {
            for (msgblk* m = Access::messages(db); m; m = m->next) {
                if (declared(db, m->station) && !(m->transmitters && m->transmitters->next)) {
                    m->station = nullptr;
                    sig_db_free_rx_list(m->transmitters);
                    m->transmitters = nullptr;
                    return std::to_string(m->id);
                }
            }
            return {};
        } },
    { "an environment variable's range changes",
        [](SigbaseDatabase& db) -> std::string {
            for (auto* ev = Access::envVars(db); ev; ev = ev->next) {
                if (ev->name && std::strlen(ev->name) <= 32) {
                    ev->max += 1;
                    return ev->name;
                }
            }
            return {};
        } },
};

// Every corpus file the library reads, in its own word and with its word replaced by a made-up one:
// the same records (nodes, access codes, messages, all their fields), an untouched save that gives
// the file back, and for each edit a save that is the own word's save in the made-up word and
// differs from the file only in the edited object's statements.
TEST(PlaceholderCorpus, AMadeUpWordReadsAndSavesAsTheProjectsOwn)
{
    platform::ui::ScriptedUi ui;
    const fs::path folder = qor::testing::scratchFolder();
    int files = 0;
    int objects = 0;
    int saves = 0;
    int differences = 0;
    int index = 0;
    for (const fs::path& file : corpusFiles()) {
        SCOPED_TRACE(file.string());
        const std::string original = qor::testing::readFile(file);
        const std::string zeta = placeholdersInWord(original, "Zeta", "ZETA");
        const std::string base = (folder / std::to_string(++index)).string();
        auto open = [&](SigbaseWriteManager& manager, const std::string& path, const std::string& text) {
            dbtest::writeText(path, text);
            const char* name = nullptr;
            return manager.OpenDatabase(path.c_str(), &name, 0) == kSigbaseOk ? name : nullptr;
        };
        SigbaseWriteManager ownManager { static_cast<void*>(nullptr) };
        SigbaseWriteManager zetaManager { static_cast<void*>(nullptr) };
        const char* own = open(ownManager, base + ".own.dbc", original);
        const char* made = open(zetaManager, base + ".zeta.dbc", zeta);
        ASSERT_EQ(made != nullptr, own != nullptr);
        if (!own)
            continue;
        ++files;
        const std::string ownDump = dbtest::dumpDatabase(dbtest::db(ownManager, own));
        const std::string zetaDump = dbtest::dumpDatabase(dbtest::db(zetaManager, made));
        for (auto it = zetaManager.GetNodeIterator(made); it; ++it)
            ++objects;
        for (auto it = zetaManager.GetMessageIterator(made); it; ++it) {
            ++objects;
            for (auto signal = zetaManager.GetSignalIterator(**it); signal; ++signal)
                ++objects;
        }
        for (auto it = zetaManager.GetEnvvarIterator(made); it; ++it)
            ++objects;
        if (placeholdersInWord(ownDump, "Zeta", "ZETA") != zetaDump) {
            ++differences;
            ADD_FAILURE() << "records differ";
        }
        ++saves;
        ASSERT_EQ(zetaManager.WriteDatabase(made, nullptr), kSigbaseOk);
        if (qor::testing::readFile(base + ".zeta.dbc") != zeta) {
            ++differences;
            ADD_FAILURE() << "untouched save differs";
        }
        ownManager.CloseDatabase(own, false);
        zetaManager.CloseDatabase(made, false);
        for (const Edit& edit : kEdits) {
            SCOPED_TRACE(edit.name);
            const std::string ownPath = base + ".own.edit.dbc";
            const std::string zetaPath = base + ".zeta.edit.dbc";
            const char* ownEdit = open(ownManager, ownPath, original);
            const char* zetaEdit = open(zetaManager, zetaPath, zeta);
            ASSERT_TRUE(ownEdit && zetaEdit);
            const std::string key = edit.make(dbtest::db(ownManager, ownEdit));
            EXPECT_EQ(edit.make(dbtest::db(zetaManager, zetaEdit)), key);
            if (!key.empty()) {
                ++saves;
                ASSERT_EQ(ownManager.WriteDatabase(ownEdit, nullptr), kSigbaseOk);
                ASSERT_EQ(zetaManager.WriteDatabase(zetaEdit, nullptr), kSigbaseOk);
                const std::string ownSaved = qor::testing::readFile(ownPath);
                const std::string zetaSaved = qor::testing::readFile(zetaPath);
                // A file without placeholders has no word of its own: its new ones are the project's.
                const bool hasWord = zeta != original;
                bool same = zetaSaved == (hasWord ? placeholdersInWord(ownSaved, "Zeta", "ZETA") : ownSaved);
                EXPECT_TRUE(same) << "the save differs from the project's word's";
                if (!same && std::getenv("PLACEHOLDER_DEBUG")) {
                    qor::testing::writeFile("/tmp/dbcw/own_saved.dbc", placeholdersInWord(ownSaved, "Zeta", "ZETA"));
                    qor::testing::writeFile("/tmp/dbcw/zeta_saved.dbc", zetaSaved);
                    qor::testing::writeFile("/tmp/dbcw/zeta.dbc", zeta);
                }
                for (const std::string& line : removedLines(zeta, zetaSaved)) {
                    if (!hasToken(line, key)) {
                        same = false;
                        ADD_FAILURE() << "a line the edit does not name changed: " << line;
                    }
                }
                differences += same ? 0 : 1;
            }
            ownManager.CloseDatabase(ownEdit, false);
            zetaManager.CloseDatabase(zetaEdit, false);
        }
    }
    EXPECT_GT(files, 70);
    std::cout << "placeholders in the word Zeta: " << files << " files read, " << objects
              << " objects compared (nodes, messages, signals, environment variables), " << saves
              << " saves compared, " << differences << " differences\n";
}

} // namespace
