// The editor's command line, as a table of parameter lists and what they give.
#include "editor/shell/command_line.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Each row goes through a fresh record, and seven results are compared, so a flag that changes
// something beside its own field shows up too. A plain parameter can play two parts: the first one
// becomes the file name, and it also fills the value a flag just before it waits for. That is why
// "-compareTo a.dbc" expects a.dbc in both places.
TEST(CommandLine, ParametersAndFlags)
{
    using C = CCommandLineInfo;
    struct Case
    {
        std::vector<std::string> params;
        std::string file;
        std::string caller;
        std::string compare;
        std::string templates;
        // Where several message type flags are given the last one wins: "-v -k" ends at 11 and "-k
        // -v" at 2.
        int messageType = 0;
        int readOnly = 0;
        // A file name turns only FileNew into FileOpen; the row with "-p" keeps FilePrint although
        // it names a file.
        C::ShellCommand command = C::FileNew;
    };
    // After the parameters the columns follow the order of the fields in Case. In "-templates /t
    // a.dbc" the first plain parameter is /t, so it is both the template folder and the file name,
    // and a.dbc changes nothing. In "-callerPath -r X" the second flag ends the wait, so X is only
    // the file name.
    const Case cases[] = {
        { {}, "", "", "", "", 0, 0, C::FileNew },
        { { "a.dbc" }, "a.dbc", "", "", "", 0, 0, C::FileOpen },
        { { "/data/a.dbc" }, "/data/a.dbc", "", "", "", 0, 0, C::FileOpen },
        { { "a.dbc", "-compareTo", "b.dbc" }, "a.dbc", "", "b.dbc", "", 0, 0, C::FileOpen },
        { { "-compareTo", "a.dbc" }, "a.dbc", "", "a.dbc", "", 0, 0, C::FileOpen },
        { { "-callerPath", "/opt/tools" }, "/opt/tools", "/opt/tools", "", "", 0, 0, C::FileOpen },
        { { "-callerPath", "-r", "X" }, "X", "", "", "", 0, 1, C::FileOpen },
        { { "-v", "-k" }, "", "", "", "", 11, 0, C::FileNew },
        { { "-k", "-v" }, "", "", "", "", 2, 0, C::FileNew },
        { { "-R", "-COMPARETO", "b.dbc", "-J" }, "b.dbc", "", "b.dbc", "", 3, 1, C::FileOpen },
        { { "a.dbc", "-Templates" }, "a.dbc", "", "", "", 0, 0, C::FileOpen },
        { { "-templates", "/t", "a.dbc" }, "/t", "", "", "/t", 0, 0, C::FileOpen },
        { { "a.dbc", "-Templates", "/t" }, "a.dbc", "", "", "/t", 0, 0, C::FileOpen },
        { { "-x", "-i" }, "", "", "", "", 10, 0, C::FileNew },
        { { "-l" }, "", "", "", "", 4, 0, C::FileNew },
        { { "-m", "-f" }, "", "", "", "", 6, 0, C::FileNew },
        { { "-b" }, "", "", "", "", 7, 0, C::FileNew },
        { { "-x" }, "", "", "", "", 13, 0, C::FileNew },
        // A value waits only for the next plain parameter; unknown flags clear the wait too.
        { { "-compareTo", "-q", "a.dbc" }, "a.dbc", "", "", "", 0, 0, C::FileOpen },
        { { "-compareTo", "a.dbc", "b.dbc" }, "a.dbc", "", "a.dbc", "", 0, 0, C::FileOpen },
        { { "-p", "a.dbc" }, "a.dbc", "", "", "", 0, 0, C::FilePrint },
        { { "-unregserver" }, "", "", "", "", 0, 0, C::AppUnregister },
        { { "-Unregister" }, "", "", "", "", 0, 0, C::AppUnregister },
        { { "-register" }, "", "", "", "", 0, 0, C::AppRegister },
        { { "-REGSERVER" }, "", "", "", "", 0, 0, C::AppRegister },
        { { "-DDE" }, "", "", "", "", 0, 0, C::FileDDE },
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& p : c.params)
            joined += p + " ";
        // The rows have no names, so a failure is identified by its parameter list.
        SCOPED_TRACE(joined);
        // The file name and the waiting flag live in the record, so reusing one would carry them
        // into the next row.
        VSgbCommandLineInfo info;
        ParseCommandLine(info, c.params);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strCallerPath, c.caller);
        EXPECT_EQ(info.m_strCompareTo, c.compare);
        EXPECT_EQ(info.m_strTemplates, c.templates);
        EXPECT_EQ(info.m_nMessageType, c.messageType);
        EXPECT_EQ(info.m_nReadOnly, c.readOnly);
        EXPECT_EQ(info.m_nShellCommand, c.command);
    }
}

TEST(CommandLine, ApplicationParameters)
{
    VSgbCommandLineInfo print;
    // After "-pt" the plain parameters fill file, printer, driver and port in this order; the
    // fifth, "extra", has no field left and is dropped.
    ParseCommandLine(print, { "-pt", "a.dbc", "Printer", "Driver", "Port", "extra" });
    EXPECT_EQ(print.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(print.m_strFileName, "a.dbc");
    EXPECT_EQ(print.m_strPrinterName, "Printer");
    EXPECT_EQ(print.m_strDriverName, "Driver");
    EXPECT_EQ(print.m_strPortName, "Port");
    EXPECT_TRUE(print.m_bShowSplash);

    VSgbCommandLineInfo embedded;
    // The single flag is also the last parameter, and it is the last one that decides about the
    // splash.
    ParseCommandLine(embedded, { "-Embedding" });
    EXPECT_TRUE(embedded.m_bRunEmbedded);
    EXPECT_FALSE(embedded.m_bShowSplash);
    EXPECT_FALSE(embedded.m_bRunAutomated);

    VSgbCommandLineInfo automated;
    ParseCommandLine(automated, { "-automation" });
    EXPECT_TRUE(automated.m_bRunAutomated);
    EXPECT_FALSE(automated.m_bRunEmbedded);

    const char* argv[] = { "Sigbase", "-r", "b.dbc" };
    VSgbCommandLineInfo fromArgv;
    ParseCommandLine(fromArgv, 3, argv);
    EXPECT_EQ(fromArgv.m_nReadOnly, 1);
    EXPECT_EQ(fromArgv.m_strFileName, "b.dbc");
}

// The argument vector overload reads argv[1] to argv[argc - 1]: the program name and whatever
// lies past argc are no parameters.
TEST(CommandLine, ArgumentVectorIsReadUpToItsCount)
{
    struct Case
    {
        const char* name;
        int argc;
        std::string file;
        int readOnly;
        CCommandLineInfo::ShellCommand command;
    };
    // The program name looks like a database on purpose: if argv[0] were parsed, the file would be
    // a.dbc instead of b.dbc.
    const char* argv[] = { "a.dbc", "b.dbc", "-r", "c.dbc", nullptr };
    // With a count of 3 the list ends in a flag, and the command must still become FileOpen. A
    // count of 4 adds c.dbc, which must not replace b.dbc, so both rows expect the same.
    const Case cases[] = {
        { "nothing", 0, "", 0, CCommandLineInfo::FileNew },
        { "program name only", 1, "", 0, CCommandLineInfo::FileNew },
        { "one file", 2, "b.dbc", 0, CCommandLineInfo::FileOpen },
        { "flag last", 3, "b.dbc", 1, CCommandLineInfo::FileOpen },
        { "all", 4, "b.dbc", 1, CCommandLineInfo::FileOpen },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbCommandLineInfo info;
        ParseCommandLine(info, c.argc, argv);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_nReadOnly, c.readOnly);
        EXPECT_EQ(info.m_nShellCommand, c.command);
    }
}

} // namespace
} // namespace editor
