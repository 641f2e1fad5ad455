// Command-line splitting of the tools, and the command line a program's arguments make.
#include "tools/common/cmd_extractor.h"

#include "tools/common/failure.h"

#include <gtest/gtest.h>

namespace {

using tools::VSgbCmdExtractor;

// Checks the number of arguments, each argument and the empty element after the last one.
TEST(CmdExtractor, SplitsByTheQuotingRules)
{
    struct Case
    {
        const char* name;
        const char* line;
        std::vector<std::string> args;
    };
    // In the last case the line is "a\"b" with its outer quotes: the second quote closes the
    // first, b is added, and the third opens a group that never ends, so the whole argument is
    // dropped.
    const Case cases[] = {
        { "empty line", "", {} },
        { "blanks only", "  \t ", {} },
        { "quoted blanks group", "a \"b c\"  d", { "a", "b c", "d" } },
        { "missing closing quote drops the argument", "\"x", {} },
        { "missing closing quote after others", "a \"b c", { "a" } },
        { "two quotes give an empty argument", "\"\"", { "" } },
        { "quotes inside an argument are dropped", "ab\"cd\"ef g", { "abcdef", "g" } },
        { "tabs separate", "a\tb", { "a", "b" } },
        { "quoted tab kept", "\"a\tb\"", { "a\tb" } },
        { "path with blanks", "\"/data/my file.dbc\" extra", { "/data/my file.dbc", "extra" } },
        { "a backslash escapes no quote", "\"a\\\"b\"", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbCmdExtractor cmd;
        cmd.SetCmd(c.line);
        ASSERT_EQ(cmd.GetArgNum(), static_cast<std::int16_t>(c.args.size()));
        for (std::size_t i = 0; i < c.args.size(); ++i)
            EXPECT_EQ(cmd.GetArg(static_cast<std::int16_t>(i)), c.args[i]) << i;
        // The index equal to the count is still allowed and reads as empty; the first one refused
        // is one higher.
        EXPECT_EQ(cmd.GetArg(cmd.GetArgNum()), ""); // the spare element
    }
}

TEST(CmdExtractor, NumbersOutsideTheArgumentsFail)
{
    VSgbCmdExtractor cmd;
    cmd.SetCmd("one two");
    // "one two" has arguments 0 and 1 and the spare element 2, so 3 is the nearest number above
    // that must fail; -1 is the nearest below.
    for (std::int16_t num : { std::int16_t(-1), std::int16_t(3), std::int16_t(32767) }) {
        SCOPED_TRACE(num);
        try {
            cmd.GetArg(num);
            FAIL() << "no error";
        } catch (const tools::ToolFailure& e) {
            EXPECT_EQ(e.Number(), tools::kSubscriptOutOfRange);
        }
    }
}

// Nothing of "a b c" may remain: index 1 has to read as the spare element, not as the old "b".
TEST(CmdExtractor, SplittingAgainStartsAfresh)
{
    VSgbCmdExtractor cmd;
    cmd.SetCmd("a b c");
    cmd.SetCmd("d");
    ASSERT_EQ(cmd.GetArgNum(), 1);
    EXPECT_EQ(cmd.GetArg(0), "d");
    EXPECT_EQ(cmd.GetArg(1), "");
}

TEST(JoinArguments, QuotesWhatHoldsBlanksAndSplitsBack)
{
    // Plain std::string objects, because argv needs pointers to writable characters.
    std::string a0 = "prog", a1 = "/a b/c.dbc", a2 = "", a3 = "plain", a4 = "tab\there";
    char* argv[] = { a0.data(), a1.data(), a2.data(), a3.data(), a4.data() };
    // argv[0] is left out, so five entries give four arguments. The empty one must be written as
    // two quotes, or it would vanish when the line is split again.
    const std::string line = tools::JoinArguments(5, argv);
    EXPECT_EQ(line, "\"/a b/c.dbc\" \"\" plain \"tab\there\"");
    VSgbCmdExtractor cmd;
    cmd.SetCmd(line);
    ASSERT_EQ(cmd.GetArgNum(), 4);
    EXPECT_EQ(cmd.GetArg(0), a1);
    EXPECT_EQ(cmd.GetArg(1), a2);
    EXPECT_EQ(cmd.GetArg(2), a3);
    EXPECT_EQ(cmd.GetArg(3), a4);
    EXPECT_EQ(tools::JoinArguments(1, argv), "");
    EXPECT_EQ(tools::JoinArguments(0, argv), "") << "not even the program's name";
}

} // namespace
