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

TEST_F(Linconv, WrongArgumentsAreAnError)
{
    const Outcome run = linconv({ "only-one.ldf" }, tmp);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("usage: linconv"), std::string::npos) << run.output;
}

} // namespace
