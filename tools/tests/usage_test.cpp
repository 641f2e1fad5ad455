// The tools' command lines: the usage asked for, options and arguments a tool does not take.
#include "tools/common/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// This text ends with a line break and the next one does not. usageText must end both with exactly
// one, which is what the pair is there to show.
const tools::Usage kOneFile { "tool", "[FILE]", 1, "Does things.\nExit status: 0.\n" };
const tools::Usage kNoFile { "bare", "", 0, "Does one thing." };

// Builds the argument array as main receives it: program name first, null pointer last. The words
// are taken by value because the array needs writable characters that live until parseArguments
// returns.
tools::Arguments parse(const tools::Usage& usage, std::vector<std::string> words)
{
    // Must come before the pointers are collected: inserting later would move the strings and
    // leave the pointers in argv dangling.
    words.insert(words.begin(), usage.name);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The count leaves out the closing null. For "a.dbc" and "-h" it is 3, while argv holds four
    // entries.
    return tools::parseArguments(static_cast<int>(words.size()), argv.data(), usage);
}

TEST(ToolUsage, TextNamesTheProgramItsArgumentsAndHelp)
{
    EXPECT_EQ(tools::usageText(kOneFile),
        "usage: tool [FILE]\n"
        "       tool --help | --version\n"
        "\n"
        "Does things.\nExit status: 0.\n");
    // With an empty argument text the first line must end right after the name, without a trailing
    // space.
    EXPECT_EQ(tools::usageText(kNoFile),
        "usage: bare\n"
        "       bare --help | --version\n"
        "\n"
        "Does one thing.\n");
}

TEST(ToolUsage, CommandLines)
{
    // The expected texts come from usageText itself, so the cases below check which text is given
    // and where it goes. Its wording is held by the test above.
    const std::string oneFileUsage = tools::usageText(kOneFile);
    const std::string noFileUsage = tools::usageText(kNoFile);
    struct Case
    {
        const char* name;
        const tools::Usage& usage;
        std::vector<std::string> words;
        std::vector<std::string> files;
        // No value means that the tool goes on with its files. A value means that it ends with
        // that status: 0 goes with text in output, kBadArguments with text in error.
        std::optional<int> exitStatus;
        std::string output;
        std::string error;
    };
    // Help wins even after a bad option, whereas among several faults the first one is named. A
    // double dash makes each later word a file, "--help" included. A surplus file is reported but
    // not stored, so "a.dbc b.dbc" still lists a.dbc.
    const Case cases[] = {
        { "nothing", kOneFile, {}, {}, std::nullopt, "", "" },
        { "a file", kOneFile, { "/data/a b.dbc" }, { "/data/a b.dbc" }, std::nullopt, "", "" },
        { "a dash alone is a file", kOneFile, { "-" }, { "-" }, std::nullopt, "", "" },
        { "a file after --", kOneFile, { "--", "-x.dbc" }, { "-x.dbc" }, std::nullopt, "", "" },
        { "--help", kOneFile, { "--help" }, {}, 0, oneFileUsage, "" },
        { "-h after a file", kOneFile, { "a.dbc", "-h" }, {}, 0, oneFileUsage, "" },
        { "help after a bad option", kOneFile, { "-x", "--help" }, {}, 0, oneFileUsage, "" },
        { "--help after -- is a file", kOneFile, { "--", "--help" }, { "--help" }, std::nullopt, "", "" },
        // this test program has no version record
        { "--version", kOneFile, { "a.dbc", "--version" }, {}, 0, "tool unknown\n", "" },
        { "--version after -- is a file", kOneFile, { "--", "--version" }, { "--version" }, std::nullopt, "", "" },
        { "unknown option", kOneFile, { "--verbose" }, {}, tools::kBadArguments, "",
            "tool: unknown option --verbose\n" + oneFileUsage },
        { "unknown short option", kOneFile, { "-q" }, {}, tools::kBadArguments, "",
            "tool: unknown option -q\n" + oneFileUsage },
        { "Windows switch", kNoFile, { "/s" }, {}, tools::kBadArguments, "",
            "bare: unexpected argument /s\n" + noFileUsage },
        { "two files", kOneFile, { "a.dbc", "b.dbc" }, { "a.dbc" }, tools::kBadArguments, "",
            "tool: unexpected argument b.dbc\n" + oneFileUsage },
        { "the first fault is named", kOneFile, { "a.dbc", "b.dbc", "-q" }, { "a.dbc" }, tools::kBadArguments,
            "", "tool: unexpected argument b.dbc\n" + oneFileUsage },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tools::Arguments arguments = parse(c.usage, c.words);
        EXPECT_EQ(arguments.exitStatus, c.exitStatus);
        EXPECT_EQ(arguments.output, c.output);
        EXPECT_EQ(arguments.error, c.error);
        // After help or version the files do not matter, so they are not compared. "a.dbc -h" is
        // such a case: its expected list is empty although a file was given.
        if (!c.exitStatus || *c.exitStatus != 0) {
            EXPECT_EQ(arguments.files, c.files);
        }
    }
}

} // namespace
