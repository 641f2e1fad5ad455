// The code editor launch: finding the program from its registration, and starting it with the
// program, -g and the target as its arguments.
#include "vork/process/code_editor.h"

#include "platform/registry/registry.h"
#include "vork/base/exception.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vork {
namespace {

namespace reg = platform::registry;
namespace fs = std::filesystem;

/// Registers the editor's command line (or removes the key for a null value) while it lives.
class Registration
{
public:
    Registration(const wchar_t* value, std::uint32_t type = reg::REG_SZ)
    {
        reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"*");
        if (!value)
            return;
        reg::HKEY key {};
        EXPECT_EQ(
            reg::createKey(reg::HKEY_CLASSES_ROOT, L"*\\shell\\VSCode\\command", reg::KEY_ALL_ACCESS, &key),
            0u);
        const std::vector<std::uint8_t> data = reg::stringData(value);
        EXPECT_EQ(reg::setValue(key, L"", type, data.data(), data.size()), 0u);
        reg::closeKey(key);
    }
    ~Registration() { reg::deleteTree(reg::HKEY_CLASSES_ROOT, L"*"); }
};

TEST(CodeEditor, FindingTheProgram)
{
    ::setenv("QOR_EDITOR_HOME", "/opt/editor", 1);
    ::unsetenv("QOR_NOT_SET");
    const std::string longValue(300, 'x');
    ::setenv("QOR_LONG", longValue.c_str(), 1);
    const struct
    {
        const char* name;
        const wchar_t* value; ///< null: nothing registered
        std::uint32_t type;
        std::string program;
    } cases[] = {
        { "a quoted program and its argument", L"\"/opt/editor/bin/edit\" \"%1\"", reg::REG_SZ,
            "/opt/editor/bin/edit" },
        { "a value without quotes is the whole path", L"/usr/bin/edit --new %1", reg::REG_SZ,
            "/usr/bin/edit --new %1" },
        { "an expandable value", L"\"%QOR_EDITOR_HOME%/bin/edit\" \"%1\"", reg::REG_EXPAND_SZ,
            "/opt/editor/bin/edit" },
        { "an undefined variable stays", L"\"%QOR_NOT_SET%/edit\"", reg::REG_EXPAND_SZ,
            "%QOR_NOT_SET%/edit" },
        { "an expansion of 260 or more is not used", L"\"/a/%QOR_LONG%\"", reg::REG_EXPAND_SZ,
            "/a/%QOR_LONG%" },
        { "a plain string is not expanded", L"\"%QOR_EDITOR_HOME%/edit\"", reg::REG_SZ,
            "%QOR_EDITOR_HOME%/edit" },
        { "doubled backslashes become single", L"\"C:\\\\Tools\\\\edit.exe\" \"%1\"", reg::REG_SZ,
            "C:\\Tools\\edit.exe" },
        { "nothing registered", nullptr, reg::REG_SZ, "" },
        { "an empty value", L"", reg::REG_SZ, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Registration r(c.value, c.type);
        EXPECT_EQ(findCodeEditor().utf8_string(), c.program);
    }
    // the expansion and its terminating zero must stay below 260 characters
    Registration r(L"\"/a/%QOR_LONG%\"", reg::REG_EXPAND_SZ);
    ::setenv("QOR_LONG", std::string(255, 'y').c_str(), 1);
    EXPECT_EQ(findCodeEditor().size(), 258u) << "258 characters fit";
    ::setenv("QOR_LONG", std::string(256, 'y').c_str(), 1);
    EXPECT_EQ(findCodeEditor(), String("/a/%QOR_LONG%")) << "259 characters do not";
}

TEST(CodeEditor, ExpandingEnvironmentText)
{
    ::setenv("QOR_A", "one", 1);
    ::unsetenv("QOR_B");
    const struct
    {
        const char* text;
        const char* expanded;
    } cases[] = {
        { "%QOR_A%", "one" },
        { "x%QOR_A%y%QOR_A%", "xoneyone" },
        { "%QOR_B%", "%QOR_B%" },
        { "%QOR_B%QOR_A%", "%QOR_Bone" },
        { "50%", "50%" },
        { "%%", "%%" },
        { "a%QOR_B%b", "a%QOR_B%b" },
        { "ab%QOR_B%QOR_A%", "ab%QOR_Bone" },
        { "x%QOR_B%%QOR_A%", "x%QOR_B%one" },
        { "a%%b", "a%%b" },
        { "a%QOR_A%b%QOR_B%c", "aoneb%QOR_B%c" },
        { "tail%QOR_B", "tail%QOR_B" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expandEnvironmentText(c.text).utf8_string(), c.expanded);
    }
}

TEST(CodeEditor, StartingTheEditorOnAFile)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path args = folder / "args.txt";
    ::setenv("QOR_EDITOR_ARGS", args.c_str(), 1);
    const std::string program = EDITOR_CHILD;
    const std::wstring command = L"\"" + String::FromUTF8(program.c_str()).ToStdWstring() + L"\" \"%1\"";
    Registration r(command.c_str());
    // a target with quotes and blanks stays one argument
    const std::string target = (folder / "my \"quoted\" setup.qorvx7").string();
    ASSERT_TRUE(openInCodeEditor(String::FromUTF8(target.c_str())));
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return fs::exists(args); }, 10000));
    std::ifstream in(args);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string> { "-g", target }));
}

TEST(CodeEditor, ADeletedProgramStartsNothing)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path args = folder / "args.txt";
    ::setenv("QOR_EDITOR_ARGS", args.c_str(), 1);
    const fs::path copy = folder / "editor";
    fs::copy_file(EDITOR_CHILD, copy);
    const std::wstring command = L"\"" + copy.wstring() + L"\" \"%1\"";
    Registration r(command.c_str());
    fs::remove(copy);
    EXPECT_FALSE(openInCodeEditor("/some/file.txt"));
    qor::testing::pumpFor(200);
    EXPECT_FALSE(fs::exists(args));
    Registration none(nullptr);
    EXPECT_FALSE(openInCodeEditor("/some/file.txt"));
}

} // namespace
} // namespace vork
