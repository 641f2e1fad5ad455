// The linconv program: an LDF file in, a DBC file out, the first error and an error log of the run's
// own in the temporary folder, the number of errors as exit status.
#include "zorov/core/tests/dbc_test_support.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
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
    std::string output; ///< standard output and standard error
    std::string error; ///< standard error
};

// Runs linconv with the arguments, its temporary folder set to tmp and its output caught in files
// beside tmp.
// A command put in front runs linconv (setpriv, to take rights away).
Outcome linconv(const std::vector<std::string>& arguments, const fs::path& tmp, const std::vector<std::string>& before = {})
{
    const fs::path output = tmp.parent_path() / "output.txt";
    const fs::path error = tmp.parent_path() / "error.txt";
    std::vector<std::string> words = before;
    words.push_back(LINCONV_PROGRAM);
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
    posix_spawn_file_actions_addopen(
        &actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.error = qor::testing::readFile(error);
    run.output = qor::testing::readFile(output) + run.error;
    return run;
}

// The files in a folder.
std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
    // A run without errors leaves no error log and says nothing on standard error.
    EXPECT_TRUE(filesIn(tmp).empty());
    EXPECT_EQ(run.error, "");
}

// A failed run names its first error on standard error, and the error log when it wrote one: a file
// of its own in the temporary folder.
TEST_F(Linconv, ExitStatusIsTheErrorCountAndTheFirstErrorIsNamed)
{
    struct Case
    {
        const char* name;
        std::string ldf; ///< empty: no such file
        int status;
        std::string firstError; ///< after the LDF file's path
        bool log;
        bool readWhole = false; ///< the text was read whole, so its LIN version is told
    };
    const Case cases[] = {
        { "byte array with an encoding",
            qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "ldf/ldfparser/lin_encoders.ldf"), 2,
            ", line 108: The representation by encoding type BCDEncoding names the byte array signal bcd_signal, "
            "which is written as one signal per byte: a DBC file cannot give them an encoding. No DBC file is "
            "written.",
            true, true },
        { "syntax error", "LIN_description_file;\nLIN_protocol_version = 2;\n", 2,
            ", line 2: parse error, expecting `TOKEN_real' or `TOKEN_char_string'", true },
        { "DBC file", "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: N1\n", 2,
            ", line 1: parse error, expecting `TOKEN_LIN_description_file'", true },
        { "missing file", "", 1, ": No such file or directory", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ldf = folder / (std::string(c.name) + ".ldf");
        if (!c.ldf.empty())
            qor::testing::writeFile(ldf, c.ldf);
        const fs::path dbc = folder / (std::string(c.name) + ".dbc");
        qor::testing::writeFile(dbc, "old");
        for (const std::string& log : filesIn(tmp))
            fs::remove(tmp / log);
        const Outcome run = linconv({ ldf.string(), dbc.string() }, tmp);
        EXPECT_EQ(run.status, c.status) << run.output;
        // The DBC file is left as it was.
        EXPECT_EQ(qor::testing::readFile(dbc), "old");
        const std::vector<std::string> logs = filesIn(tmp);
        std::string expected = "linconv: " + std::string(c.ldf.empty() ? "cannot read " : "") + ldf.string()
            + c.firstError + "\nlinconv: " + std::to_string(c.status) + " error" + (c.status == 1 ? "" : "s");
        if (c.log) {
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_TRUE(logs[0].starts_with("linconvErrorLog-")) << logs[0];
            // The error log holds the error with its source line.
            EXPECT_NE(qor::testing::readFile(tmp / logs[0]).find("Error Line"), std::string::npos);
            expected += "; the error log is " + (tmp / logs[0]).string();
        } else {
            EXPECT_TRUE(logs.empty());
        }
        EXPECT_EQ(run.error, expected + "\n");
        // No version is claimed for a text that was not read whole.
        EXPECT_EQ(run.output.find("LIN Version") != std::string::npos, c.readWhole) << run.output;
    }
}

// Two failing runs, each with its own log; the first is not overwritten.
TEST_F(Linconv, EveryFailedRunKeepsItsOwnErrorLog)
{
    const fs::path ldf = folder / "broken.ldf";
    qor::testing::writeFile(ldf, "LIN_description_file;\nLIN_protocol_version = 2;\n");
    const fs::path dbc = folder / "out.dbc";
    EXPECT_EQ(linconv({ ldf.string(), dbc.string() }, tmp).status, 2);
    const std::vector<std::string> first = filesIn(tmp);
    ASSERT_EQ(first.size(), 1u);
    qor::testing::writeFile(tmp / first[0], "first run");
    EXPECT_EQ(linconv({ ldf.string(), dbc.string() }, tmp).status, 2);
    const std::vector<std::string> both = filesIn(tmp);
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(qor::testing::readFile(tmp / first[0]), "first run");
}

// The one error log a failed run left in an emptied temporary folder.
std::string onlyLogIn(const fs::path& folder)
{
    std::string text;
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        text = qor::testing::readFile(entry.path());
        ++logs;
    }
    EXPECT_EQ(logs, 1);
    return text;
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

// An output that is no regular file is refused before anything is read or written: the FIFO,
// folder or device stays what it was. A link to nothing is written through, as a missing file.
TEST_F(Linconv, RefusesOutputsThatAreNotRegularFiles)
{
    const fs::path ldf = sampleLdf();
    const auto special = qor::testing::specialFilesByName();
    const struct
    {
        const char* name;
        fs::path output;
        const char* says;
    } cases[] = {
        { "a FIFO", special.at("FIFO without a writer"), "it is a FIFO (a named pipe)." },
        { "a folder", special.at("folder"), "it is a folder." },
        { "a socket", special.at("socket"), "it is a socket." },
        { "a device", special.at("device that is empty"), "it is a device." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = fs::status(c.output).type();
        const qor::testing::Deadline deadline(20000, std::string("linconv writing to ") + c.name);
        const Outcome run = linconv({ ldf.string(), c.output.string() }, tmp);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot write " + c.output.string() + ": " + c.says), std::string::npos)
            << run.output;
        EXPECT_EQ(fs::status(c.output).type(), before);
    }
    const fs::path dangling = folder / "dangling.dbc";
    fs::create_symlink(folder / "made.dbc", dangling);
    EXPECT_EQ(linconv({ ldf.string(), dangling.string() }, tmp).status, 0);
    EXPECT_NE(qor::testing::readFile(dangling).find("CEM_Frm1"), std::string::npos);
}

// A write-protected output is refused as the editor refuses to save over one, whoever runs the
// converter (the superuser too): the file keeps its bytes and its permissions, also through a link.
TEST_F(Linconv, RefusesAWriteProtectedOutput)
{
    const fs::path ldf = sampleLdf();
    const fs::path locked = folder / "locked.dbc";
    qor::testing::writeFile(locked, "kept");
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(locked, readOnly);
    const fs::path link = folder / "link.dbc";
    fs::create_symlink(locked, link);
    for (const fs::path& output : { locked, link }) {
        SCOPED_TRACE(output.string());
        const Outcome run = linconv({ ldf.string(), output.string() }, tmp);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.error, "linconv: cannot write " + output.string() + ": the file is write protected. Nothing was written\n");
        EXPECT_EQ(qor::testing::readFile(locked), "kept");
        EXPECT_EQ(fs::status(locked).permissions(), readOnly);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // Writable again, it is replaced.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(linconv({ ldf.string(), locked.string() }, tmp).status, 0);
    EXPECT_NE(qor::testing::readFile(locked).find("CEM_Frm1"), std::string::npos);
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
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        const Outcome run = linconv({ ldf.string(), (folder / "long.dbc").string() }, tmp);
        EXPECT_GT(run.status, 0);
        const std::string log = onlyLogIn(tmp);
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
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    linconv({ ldf.string(), (folder / "short.dbc").string() }, tmp);
    const std::string log = onlyLogIn(tmp);
    EXPECT_NE(log.find(">>\t" + line + "\n"), std::string::npos) << log.substr(0, 3000);
}

TEST_F(Linconv, WrongArgumentsAreAnError)
{
    const Outcome run = linconv({ "only-one.ldf" }, tmp);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.error.starts_with("usage: linconv")) << run.output;
    for (const char* help : { "--help", "-h" }) {
        SCOPED_TRACE(help);
        const Outcome asked = linconv({ help }, tmp);
        EXPECT_EQ(asked.status, 0);
        EXPECT_EQ(asked.error, "");
        EXPECT_TRUE(asked.output.starts_with("usage: linconv <file.ldf> <file.dbc>\n")) << asked.output;
    }
    const Outcome version = linconv({ "--version" }, tmp);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "linconv 1.0.0.0\n");
    EXPECT_EQ(version.error, "");
}

// An output that cannot be written says which folder is in the way and why; nothing is left
// behind. A link loop on the way is named as one (as it is for the input).
TEST_F(Linconv, AnOutputThatCannotBeWrittenNamesTheFolderAndWhy)
{
    const fs::path ldf = sampleLdf();
    const fs::path file = folder / "a file";
    qor::testing::writeFile(file, "x");
    fs::create_symlink(folder / "loop b", folder / "loop a");
    fs::create_symlink(folder / "loop a", folder / "loop b");
    const struct
    {
        const char* name;
        fs::path output;
        std::string says;
    } cases[] = {
        { "a missing folder", folder / "missing" / "out.dbc", "the folder " + (folder / "missing").string() + " does not exist" },
        { "missing folders: the outermost", folder / "new" / "deeper" / "out.dbc",
            "the folder " + (folder / "new").string() + " does not exist" },
        { "a file for a folder", file / "out.dbc", file.string() + " is not a folder" },
        { "a link loop for a folder", folder / "loop a" / "out.dbc",
            "a folder on its path is a link in a loop (Too many levels of symbolic links). Nothing was written" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = linconv({ ldf.string(), c.output.string() }, tmp);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.error.find("linconv: cannot write " + c.output.string() + ": " + c.says + "\n"), std::string::npos)
            << run.error;
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_FALSE(fs::exists(folder / "new"));
    EXPECT_EQ(qor::testing::readFile(file), "x");

    const fs::path loop = folder / "loop a";
    const Outcome input = linconv({ loop.string(), (folder / "out.dbc").string() }, tmp);
    EXPECT_EQ(input.status, 1);
    EXPECT_NE(input.error.find("linconv: cannot read " + loop.string() + ": Too many levels of symbolic links\n"),
        std::string::npos)
        << input.error;
}

// A folder that may not be written to: the superuser runs linconv without the rights that pass over
// permissions, so that they bind as they bind a user.
TEST_F(Linconv, AnOutputInAReadOnlyFolderSaysSo)
{
    std::vector<std::string> before;
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "no setpriv to take the superuser's rights away";
        before = { "/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner" };
    }
    const fs::path readOnly = folder / "read only";
    fs::create_directories(readOnly);
    const fs::path old = readOnly / "old.dbc";
    qor::testing::writeFile(old, "old");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    for (const fs::path& output : { readOnly / "new.dbc", old }) {
        SCOPED_TRACE(output.string());
        const Outcome run = linconv({ sampleLdf().string(), output.string() }, tmp, before);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.error.find("linconv: cannot write " + output.string() + ": the folder " + readOnly.string()
                      + " may not be written to (Permission denied)\n"),
            std::string::npos)
            << run.error;
    }
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(qor::testing::readFile(old), "old");
    EXPECT_FALSE(fs::exists(readOnly / "new.dbc"));
}

// UTF-16 text is named with its encoding before anything is parsed; the output stays as it was.
TEST_F(Linconv, Utf16InputIsNamedWithItsEncoding)
{
    const std::string text = qor::testing::readFile(sampleLdf()).substr(0, 200);
    const auto wide = [&](bool big, bool mark) {
        std::string bytes = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : text)
            bytes += big ? std::string { '\0', c } : std::string { c, '\0' };
        return bytes;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* encoding;
    } cases[] = {
        { "little-endian with its mark", wide(false, true), "UTF-16 little-endian" },
        { "big-endian with its mark", wide(true, true), "UTF-16 big-endian" },
        { "little-endian without a mark", wide(false, false), "UTF-16 little-endian" },
        { "big-endian without a mark", wide(true, false), "UTF-16 big-endian" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path ldf = folder / "wide.ldf";
        qor::testing::writeFile(ldf, c.bytes);
        const fs::path dbc = folder / "wide.dbc";
        qor::testing::writeFile(dbc, "old");
        const Outcome run = linconv({ ldf.string(), dbc.string() }, tmp);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error,
            "linconv: " + ldf.string() + " is " + c.encoding
                + " text, an encoding that is not read: save it as 8-bit text (ASCII, UTF-8 or Windows-1252). "
                  "Nothing was written\n");
        EXPECT_EQ(qor::testing::readFile(dbc), "old");
        EXPECT_TRUE(filesIn(tmp).empty());
    }
    // Eight-bit text that starts with two letters is no UTF-16.
    const fs::path dbc = folder / "narrow.dbc";
    EXPECT_EQ(linconv({ sampleLdf().string(), dbc.string() }, tmp).status, 0);
}

} // namespace

