// The linconv program: an LDF file in, a DBC file out, the error log in the temporary folder, the
// number of errors as exit status.
#include "zorov/core/tests/dbc_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome
{
    int status = -1;
    std::string output;
};

// Runs linconv with the arguments, its temporary folder set to tmp and its output caught in a file.
Outcome linconv(const std::vector<std::string>& arguments, const fs::path& tmp)
{
    const fs::path output = tmp / "output.txt";
    std::vector<std::string> words { LINCONV_PROGRAM };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables { "TMPDIR=" + tmp.string() };
    for (char** entry = environ; *entry; ++entry) {
        if (std::string(*entry).rfind("TMPDIR=", 0) != 0)
            variables.push_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = qor::testing::readFile(output);
    return run;
}

class Linconv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        tmp = folder / "tmp";
        fs::create_directories(tmp);
    }
    fs::path folder;
    fs::path tmp;
};

TEST_F(Linconv, ConvertsAnLdfFileToADbcFile)
{
    const fs::path dbc = folder / "cluster.dbc";
    const Outcome run = linconv({ (fs::path(QOR_SOURCE_DIR) / "zorov/lin/tests/data/ldf/any_order.ldf").string(),
                                dbc.string() },
        tmp);
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(fs::exists(dbc)) << run.output;
    zorov_test::Db db;
    ASSERT_EQ(db.read(dbc.string()), 0) << qor::testing::readFile(dbc);
    std::vector<std::string> messages;
    for (const msgblk* message = db.messages; message; message = message->next)
        messages.push_back(message->name);
    for (const char* name : { "CEM_Frm1", "LSM_Frm1", "RSM_Frm1" })
        EXPECT_NE(std::find(messages.begin(), messages.end(), name), messages.end()) << name;
    EXPECT_TRUE(fs::exists(tmp / "linconvErrorLog.txt"));
}

TEST_F(Linconv, ExitStatusIsTheErrorCount)
{
    struct Case
    {
        const char* name;
        std::string ldf; ///< empty: no such file
        int status;
    };
    const Case cases[] = {
        { "syntax error", "LIN_description_file;\nLIN_protocol_version = 2;\n", 2 },
        { "missing file", "", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ldf = folder / (std::string(c.name) + ".ldf");
        if (!c.ldf.empty())
            qor::testing::writeFile(ldf, c.ldf);
        const fs::path dbc = folder / (std::string(c.name) + ".dbc");
        qor::testing::writeFile(dbc, "old");
        const Outcome run = linconv({ ldf.string(), dbc.string() }, tmp);
        EXPECT_EQ(run.status, c.status) << run.output;
        // The DBC file is left as it was.
        EXPECT_EQ(qor::testing::readFile(dbc), "old");
        // The error log in the temporary folder names a syntax error and its line.
        if (!c.ldf.empty()) {
            EXPECT_NE(qor::testing::readFile(tmp / "linconvErrorLog.txt").find("Error Line 2"), std::string::npos);
        }
    }
}

const fs::path& sampleLdf()
{
    static const fs::path path = fs::path(QOR_SOURCE_DIR) / "zorov/lin/tests/data/ldf/any_order.ldf";
    return path;
}

TEST_F(Linconv, RefusesAnOutputThatIsTheInput)
{
    const std::string ldfText = qor::testing::readFile(sampleLdf());
    fs::create_directories(folder / "sub");
    const fs::path ldf = folder / "cluster.ldf";
    struct Case
    {
        const char* name;
        fs::path output;
        void (*make)(const fs::path& ldf, const fs::path& output);
    };
    const Case cases[] = {
        { "the same path", ldf, nullptr },
        { "another path", folder / "sub" / ".." / "cluster.ldf", nullptr },
        { "a symbolic link", folder / "link.dbc",
            [](const fs::path& target, const fs::path& link) { fs::create_symlink(target, link); } },
        { "a hard link", folder / "hard.dbc",
            [](const fs::path& target, const fs::path& link) { fs::create_hard_link(target, link); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(ldf, ldfText);
        if (c.make)
            c.make(ldf, c.output);
        const Outcome run = linconv({ ldf.string(), c.output.string() }, tmp);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("is the input file"), std::string::npos) << run.output;
        EXPECT_EQ(qor::testing::readFile(ldf), ldfText);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ldf)));
        if (c.make)
            fs::remove(c.output);
    }
    // A different file of the same content is no reason to refuse.
    const fs::path copy = folder / "copy.dbc";
    qor::testing::writeFile(copy, ldfText);
    EXPECT_EQ(linconv({ ldf.string(), copy.string() }, tmp).status, 0);
    EXPECT_NE(qor::testing::readFile(copy), ldfText);
}

TEST_F(Linconv, RefusesInputsThatAreNotRegularFilesAtOnce)
{
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        const fs::path dbc = folder / (name + ".dbc");
        const qor::testing::Deadline deadline(20000, "linconv given " + name);
        const Outcome run = linconv({ path.string(), dbc.string() }, tmp);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("Cannot open |" + path.string() + "| for read"), std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(dbc));
    }
}

TEST_F(Linconv, AcceptsAUtf8ByteOrderMark)
{
    const fs::path ldf = folder / "marked.ldf";
    qor::testing::writeFile(ldf, "\xEF\xBB\xBF" + qor::testing::readFile(sampleLdf()));
    const fs::path dbc = folder / "marked.dbc";
    const Outcome run = linconv({ ldf.string(), dbc.string() }, tmp);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(qor::testing::readFile(dbc).find("CEM_Frm1"), std::string::npos);
    // The mark counts only at the start.
    qor::testing::writeFile(ldf, "LIN_description_file;\n\xEF\xBB\xBFLIN_protocol_version = \"2.1\";\n");
    EXPECT_GT(linconv({ ldf.string(), dbc.string() }, tmp).status, 0);
}

TEST_F(Linconv, EchoesLongLinesCut)
{
    struct Case
    {
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        { "a word", std::string(3'000'000, 'x') },
        { "a string", "\"" + std::string(3'000'000, 'y') + "\"" },
        // Cut at a character boundary: each of these is two bytes.
        { "accented letters",
            std::string(1'000'001, 'z') +
                [] {
                    std::string text;
                    for (int i = 0; i < 1000; ++i)
                        text += "\xC3\xA9";
                    return text;
                }() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ldf = folder / "long.ldf";
        qor::testing::writeFile(ldf, "LIN_description_file;\n" + c.line + "\n");
        const Outcome run = linconv({ ldf.string(), (folder / "long.dbc").string() }, tmp);
        EXPECT_GT(run.status, 0);
        const std::string log = qor::testing::readFile(tmp / "linconvErrorLog.txt");
        EXPECT_LT(run.output.size(), 20'000u);
        EXPECT_LT(log.size(), 20'000u);
        EXPECT_NE(log.find("Error Line 2"), std::string::npos) << log.substr(0, 3000);
        EXPECT_NE(log.find(" ...\n"), std::string::npos) << log.substr(0, 3000);
        // No character is split: what precedes each cut is whole UTF-8.
        for (std::size_t at = log.find(" ...\n"); at != std::string::npos; at = log.find(" ...\n", at + 1)) {
            ASSERT_GE(at, 1u);
            EXPECT_NE(static_cast<unsigned char>(log[at - 1]) & 0xC0, 0xC0u) << at;
            if ((static_cast<unsigned char>(log[at - 1]) & 0xC0) == 0x80)
                EXPECT_EQ(log.substr(at - 2, 2), "\xC3\xA9");
        }
    }
    // A line under the limit is echoed whole.
    const std::string line(900, 'w');
    const fs::path ldf = folder / "short.ldf";
    qor::testing::writeFile(ldf, "LIN_description_file;\n" + line + "\n");
    linconv({ ldf.string(), (folder / "short.dbc").string() }, tmp);
    const std::string log = qor::testing::readFile(tmp / "linconvErrorLog.txt");
    EXPECT_NE(log.find(">>\t" + line + "\n"), std::string::npos) << log.substr(0, 3000);
}

TEST_F(Linconv, WrongArgumentsAreAnError)
{
    const Outcome run = linconv({ "only-one.ldf" }, tmp);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("usage: linconv"), std::string::npos) << run.output;
}

} // namespace
