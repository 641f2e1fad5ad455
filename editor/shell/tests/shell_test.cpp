/*
 * Tests the assertion box, the trace and beep handlers, the search for the settings folder and the
 * registry profile. A ScriptedUi answers and records the message boxes, so no user is needed. The
 * DataHome tests point XDG_DATA_HOME at a scratch folder, which makes the expected paths
 * predictable. Handlers, number format, environment and registry outlive a single test, so the
 * tests that change them restore or delete what they touched.
 */
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"

#include "platform/registry/registry.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace editor {
namespace {

// AssertFailed leaves by an exception for both answers; only the quit member tells them apart,
// false after OK and true after Cancel.
TEST(Assertion, ShowsTheBoxAndThrowsTheChoice)
{
    struct Case
    {
        const char* name;
        int answer;
        bool quit;
    };
    const Case cases[] = {
        { "OK goes on", platform::ui::IDOK, false },
        { "Cancel ends the program", platform::ui::IDCANCEL, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ui::ScriptedUi ui;
        // The answer has to be in place before AssertFailed runs, because the box is shown inside
        // that call.
        ui.answer(c.answer);
        try {
            AssertFailed("pDocTemplate", "Main\\SgbEditorApp", 812);
            FAIL() << "returned";
        } catch (const VSgbAssertException& e) {
            EXPECT_EQ(e.quit, c.quit);
        }
        // Must be an ASSERT, since the next line takes the first element.
        ASSERT_EQ(ui.boxes().size(), 1u);
        const platform::ui::MessageBoxRequest& box = ui.boxes()[0];
        EXPECT_EQ(box.caption, "Sigbase++ Assertion");
        EXPECT_EQ(
            box.style, platform::ui::MB_OKCANCEL | platform::ui::MB_ICONERROR | platform::ui::MB_TASKMODAL);
        // Only checks that the box shows the composed text; the wording itself is checked in the
        // next test.
        EXPECT_EQ(box.text, ComposeAssertionText(ProgramPath(), "pDocTemplate", "Main\\SgbEditorApp", 812));
    }
}

TEST(Assertion, TextNamesProgramSourceLineAndExpression)
{
    const std::string text
        = ComposeAssertionText("/opt/sigbase/Sigbase", "hResourceModule", "utilities\\SgbStringUtil", 194);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the text starts with this string.
    EXPECT_EQ(
        text.rfind(
            "Sorry, an error occurred in your Korvid tool!                         \n\nProgram: Sigbase++ "
            "\nVersion: Version 3.1.21 (SP2)\n\nExecutable: /opt/sigbase/Sigbase\nFile: "
            "utilities\\SgbStringUtil\nLine: 194\n\nExpression: hResourceModule\n\nPlease note Program, "
            "Version, File and Line and call",
            0),
        0u);
    EXPECT_TRUE(text.ends_with("\n\nPress OK to continue. Press Cancel to abort"));
}

TEST(Assertion, LongTextIsShownWhole)
{
    // Well beyond a fixed buffer of 1024 bytes: path and expression come through complete.
    const std::string path = "/opt/" + std::string(600, 'p') + "/Sigbase";
    // The "_end" mark at the tail would be missing if the expression were cut.
    const std::string expression = std::string(900, 'e') + "_end";
    const std::string text
        = ComposeAssertionText(path, expression.c_str(), "dialogs/SgbLongUnit", 2147483647);
    // The path has 613 characters and the expression 904, together 1517, so the fixed wording has
    // to supply the rest.
    EXPECT_GT(text.size(), 1600u);
    EXPECT_NE(text.find("\n\nExecutable: " + path + "\nFile: dialogs/SgbLongUnit\nLine: 2147483647\n"),
        std::string::npos);
    EXPECT_NE(text.find("\n\nExpression: " + expression + "\n\nPlease note"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n\nPress OK to continue. Press Cancel to abort"));
    EXPECT_NE(ComposeAssertionText("p", "x", "f", -12).find("\nLine: -12\n"), std::string::npos);
}

TEST(Assertion, CheckPassesSilently)
{
    platform::ui::ScriptedUi ui;
    EXPECT_NO_THROW(SgbAssert(true, "x", "y", 1));
    // No answer is scripted here, since either button ends in the exception.
    EXPECT_THROW(SgbAssert(false, "x", "y", 1), VSgbAssertException);
    // One box after both calls proves that the passing check showed none.
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST(Output, TraceAndBeepGoToTheirHandlers)
{
    std::vector<std::string> lines;
    int beeps = 0;
    // Both handlers refer to local variables of this test, so the old ones must be back before it
    // ends.
    const DebugOutputSink oldSink
        = SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    const BeepHandler oldBeep = SetBeepHandler([&] { ++beeps; });
    OutputDebugText("one\n");
    Beep();
    Beep();
    SetDebugOutputSink(oldSink);
    SetBeepHandler(oldBeep);
    // Sent after the old handlers are back: neither this line nor the third beep may reach the
    // local variables, which stay at one line and two beeps.
    OutputDebugText("lost\n");
    Beep();
    EXPECT_EQ(lines, std::vector<std::string> { "one\n" });
    EXPECT_EQ(beeps, 2);
}

// Points XDG_DATA_HOME at a folder of its own for one test.
class DataHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv. A variable that was not set comes back as an empty one, which the settings code
        // treats the same way.
        mOld = old ? old : "";
        mFolder = qor::testing::scratchFolder();
        setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
    }
    void TearDown() override { setenv("XDG_DATA_HOME", mOld.c_str(), 1); }

    std::filesystem::path mFolder;
    std::string mOld;
};

TEST_F(DataHome, ProfileLiesInTheMakersFolder)
{
    std::string folder;
    // Uses the test program's own path, so the result holds as long as no vcustom.ini in the
    // parent of its folder names an existing SettingsFolder.
    ASSERT_TRUE(GetSettingsFolder(folder));
    EXPECT_EQ(folder, (mFolder / "Korvid" / "Sigbase++ 3.1").string());

    std::string path;
    // False only says that the file is missing; the path is filled all the same and serves below
    // to create it.
    EXPECT_FALSE(GetProfilePath(path));
    EXPECT_EQ(path, (mFolder / "Korvid" / "Sigbase++ 3.1" / "sigbase.ini").string());
    qor::testing::writeFile(path, "[Debug]\r\n");
    std::string again;
    EXPECT_TRUE(GetProfilePath(again));
    EXPECT_EQ(again, path);
}

// Without XDG_DATA_HOME the data folder lies below the home folder.
TEST_F(DataHome, WithoutADataHomeTheFolderIsBelowHome)
{
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    setenv("XDG_DATA_HOME", "", 1);
    const std::string savedHome = home;
    std::string folder;
    ASSERT_TRUE(GetSettingsFolder(folder));
    EXPECT_EQ(folder, std::string(home) + "/.local/share/Korvid/Sigbase++ 3.1");

    // Without either the settings stay beside the program.
    setenv("HOME", "", 1);
    // No such program has to exist, as the path is only cut at its separators. There is no
    // vcustom.ini in "tool" either, so the search reaches its last choice, the program's folder.
    const std::string program = (mFolder / "tool" / "bin" / "Sigbase").string();
    // The result is kept and HOME restored before the ASSERT, which would otherwise leave the test
    // on failure with HOME still empty for later tests.
    const bool found = GetUserSelectionFolder(folder, "SettingsFolder", program);
    setenv("HOME", savedHome.c_str(), 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(folder, (mFolder / "tool" / "bin").string());
}

TEST_F(DataHome, CustomisationFileNamesTheFolder)
{
    // <root>/tool/bin/Sigbase with <root>/tool/vcustom.ini; the named folders lie outside that tree.
    const std::filesystem::path program = mFolder / "tool" / "bin" / "Sigbase";
    const std::filesystem::path elsewhere = mFolder / "elsewhere";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::create_directories(elsewhere);
    const std::string fallback = (mFolder / "Korvid" / "Sigbase++ 3.1").string();
    // a folder whose name is 260 characters long, the most a named folder keeps
    const std::string longest = (mFolder / std::string(260 - mFolder.string().size() - 1, 'd')).string();
    // The name is the scratch folder, one separator and as many d's as are left: with a scratch
    // folder of 40 characters 219 of them, 40 + 1 + 219 = 260. The last two rows of the table
    // depend on this exact length.
    ASSERT_EQ(longest.size(), 260u);
    std::filesystem::create_directories(longest);
    struct Case
    {
        const char* name;
        std::string value; // empty: no vcustom.ini
        std::string folder;
        std::string file;
    };
    // The last row names longest + "/gone", 265 characters that do not exist as a path. Cut to 260
    // they are the existing folder, which shows that the cut comes before the existence test. The
    // row with a separator keeps it in the folder, but the file path must not get a second one.
    const Case cases[] = {
        { "no customisation file", "", fallback, fallback + "/sigbase.ini" },
        { "existing folder", elsewhere.string(), elsewhere.string(), elsewhere.string() + "/sigbase.ini" },
        { "existing folder with separator", elsewhere.string() + "/", elsewhere.string() + "/",
            elsewhere.string() + "/sigbase.ini" },
        { "missing folder", (mFolder / "gone").string(), fallback, fallback + "/sigbase.ini" },
        { "260 characters", longest, longest, longest + "/sigbase.ini" },
        { "cut after 260 characters", longest + "/gone", longest, longest + "/sigbase.ini" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path custom = mFolder / "tool" / "vcustom.ini";
        // Each row starts without the file of the row before; removing a file that is not there is
        // no error.
        std::filesystem::remove(custom);
        if (!c.value.empty())
            qor::testing::writeFile(custom, "[UserSelection]\r\nSettingsFolder=" + c.value + "\r\n");
        // A start value that no row expects, so a call that returned true without filling the
        // folder would be noticed.
        std::string folder = "unchanged";
        ASSERT_TRUE(GetUserSelectionFolder(folder, "SettingsFolder", program.string()));
        EXPECT_EQ(folder, c.folder);
        std::string file;
        // False in every row because none of them creates a sigbase.ini; the path must be right
        // nevertheless.
        EXPECT_FALSE(GetSettingsFile(file, program.string()));
        EXPECT_EQ(file, c.file);
    }
    // Another key of the same section.
    qor::testing::writeFile(
        mFolder / "tool" / "vcustom.ini", "[UserSelection]\r\nTemplates=" + elsewhere.string() + "\r\n");
    std::string folder;
    // The file now holds only the key Templates, so the same program path gives the named folder
    // for this key and the default for SettingsFolder.
    ASSERT_TRUE(GetUserSelectionFolder(folder, "Templates", program.string()));
    EXPECT_EQ(folder, elsewhere.string());
    ASSERT_TRUE(GetUserSelectionFolder(folder, "SettingsFolder", program.string()));
    EXPECT_EQ(folder, fallback);

    // A program path without a folder: nothing; a program in the root folder: that folder.
    folder = "unchanged";
    // Without a separator there is no folder to start from, and the caller's string must stay as
    // it was.
    EXPECT_FALSE(GetUserSelectionFolder(folder, "SettingsFolder", "Sigbase"));
    EXPECT_EQ(folder, "unchanged");
}

TEST(Settings, NumberFormatDefaultsToHexadecimal)
{
    // Holds only while nothing in the process has set another format, which is why the last line
    // puts 2 back.
    EXPECT_EQ(GetNumberFormat(), 2);
    SetNumberFormat(1);
    EXPECT_EQ(GetNumberFormat(), 1);
    SetNumberFormat(2);
}

TEST(Settings, RegistryProfileRoundTrip)
{
    EXPECT_EQ(GetAppProfileInt("ShellTestSection", "Missing", -1), -1);
    ASSERT_TRUE(WriteAppProfileInt("ShellTestSection", "Left", -20));
    EXPECT_EQ(GetAppProfileInt("ShellTestSection", "Left", 0), -20);
    // Section and entry are found without regard to case.
    EXPECT_EQ(GetAppProfileInt("shelltestsection", "LEFT", 0), -20);

    // Where it lies, and a value of another type counts as missing.
    namespace reg = platform::registry;
    reg::HKEY key {};
    // Opens the key by its full name, which proves where WriteAppProfileInt put it, and then
    // plants a value of another type by hand.
    ASSERT_EQ(reg::openKey(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++\\ShellTestSection",
                  reg::KEY_ALL_ACCESS, &key),
        reg::ERROR_SUCCESS);
    const std::vector<std::uint8_t> text = reg::stringData(L"12");
    reg::setValue(key, L"Text", reg::REG_SZ, text.data(), text.size());
    reg::closeKey(key);
    // The text "12" looks like a number, but its type is not REG_DWORD, so the default 5 comes
    // back and not 12.
    EXPECT_EQ(GetAppProfileInt("ShellTestSection", "Text", 5), 5);

    // Texts: written and read back whole, a number or a missing value gives the default.
    EXPECT_EQ(GetAppProfileString("ShellTestSection", "Text", "none"), "12");
    // C3 BC is one letter in UTF-8 (u with two dots), so the text checks the way to UTF-16 and
    // back. The escape ends before "ller" because l is no hexadecimal digit.
    ASSERT_TRUE(WriteAppProfileString("ShellTestSection", "Folder", "/data/M\xC3\xBCller/"));
    EXPECT_EQ(GetAppProfileString("SHELLTESTSECTION", "folder", ""), "/data/M\xC3\xBCller/");
    EXPECT_EQ(GetAppProfileString("ShellTestSection", "Left", "none"), "none");
    EXPECT_EQ(GetAppProfileString("ShellTestSection", "Missing", "none"), "none");
    EXPECT_EQ(GetAppProfileString("NoSuchShellSection", "Folder", "none"), "none");
    ASSERT_EQ(reg::openKey(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++\\ShellTestSection",
                  reg::KEY_ALL_ACCESS, &key),
        reg::ERROR_SUCCESS);
    const std::vector<std::uint8_t> expandable = reg::stringData(L"%HOME%/x");
    // Set directly in the registry because WriteAppProfileString can only produce REG_SZ.
    reg::setValue(key, L"Expand", reg::REG_EXPAND_SZ, expandable.data(), expandable.size());
    reg::closeKey(key);
    EXPECT_EQ(GetAppProfileString("ShellTestSection", "Expand", "none"), "%HOME%/x");
    // Removes the section, so that a later run does not find these values.
    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++\\ShellTestSection");
}

} // namespace
} // namespace editor
