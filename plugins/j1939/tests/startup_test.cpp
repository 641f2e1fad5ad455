// The module's start-up choices and its language module, on scratch folders.
#include "plugins/j1939/j1939_startup.h"

#include "plugins/j1939/j1939_texts.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace j1939 {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qor::testing::scratchFolder() / "j1939start";
        fs::remove_all(root);
        fs::create_directories(root / "Exec" / "PlugIns");
        fs::create_directories(root / "Settings");
    }
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path root;
};

TEST_F(StartupTest, SettingsFolderFollowsTheCustomFileWhenItNamesAPath)
{
    const fs::path program = root / "Exec";
    EXPECT_EQ(SettingsFolder(program), program);
    Write(root / "vcustom.ini", "[UserSelection]\nSettingsFolder=" + (root / "Missing").string() + "\n");
    EXPECT_EQ(SettingsFolder(program), program);
    Write(root / "vcustom.ini", "[UserSelection]\nSettingsFolder=" + (root / "Settings").string() + "\n");
    EXPECT_EQ(SettingsFolder(program), root / "Settings");
}

// A program folder without a parent of its own is the settings folder: no custom file is read,
// not even one in the current folder.
TEST_F(StartupTest, AProgramFolderWithoutAParentIsItsOwnSettingsFolder)
{
    fs::create_directories(root / "Settings");
    Write(root / "vcustom.ini", "[UserSelection]\nSettingsFolder=" + (root / "Settings").string() + "\n");
    const fs::path before = fs::current_path();
    fs::current_path(root);
    const fs::path relative = SettingsFolder("Exec");
    const fs::path top = SettingsFolder(root.root_path());
    fs::current_path(before);
    EXPECT_EQ(relative, fs::path("Exec"));
    EXPECT_EQ(top, root.root_path());
}

TEST_F(StartupTest, CountryChoosesLanguageModuleAndHelpFolder)
{
    const fs::path plugin = root / "Exec" / "PlugIns" / "J1939SigbasePlugIn.so";
    StartupChoice choice = ChooseStartup(root / "Settings", plugin);
    EXPECT_EQ(choice.country, 1);
    EXPECT_TRUE(choice.languageModule.empty());
    EXPECT_EQ(choice.helpFile, root / "Exec" / "Help01" / "Sigbase.chm");

    Write(root / "Settings" / "korvid.ini", "[Language]\nCountry=49\n");
    choice = ChooseStartup(root / "Settings", plugin);
    EXPECT_EQ(choice.country, 49);
    EXPECT_EQ(choice.languageModule, root / "Exec" / "PlugIns" / "J1939SigbasePlugIn49.so");
    EXPECT_EQ(choice.helpFile, root / "Exec" / "Help49" / "Sigbase.chm");

    Write(root / "Settings" / "korvid.ini", "[Language]\nCountry=7\n");
    EXPECT_EQ(ChooseStartup(root / "Settings", plugin).languageModule.filename(), "J1939SigbasePlugIn07.so");
}

TEST_F(StartupTest, LanguageModuleTextsComeFirstUntilItIsFreed)
{
    LanguageModule language;
    ASSERT_TRUE(language.Load(J1939_LANGUAGE_49));
    EXPECT_EQ(Text(4000), "J1939-Adressen der Botschaften aktualisieren");
    EXPECT_EQ(Text(1001), "Alle");
    // Texts the module lacks stay English.
    EXPECT_EQ(Text(1003), "PGN");
    // A module that cannot be loaded leaves none held, not the one before.
    EXPECT_FALSE(language.Load(root / "J1939SigbasePlugIn55.so"));
    EXPECT_FALSE(language.IsLoaded());
    EXPECT_EQ(Text(4000), "Update J1939 message addresses");
}

// Each number is looked up in the module as it is: 0 is a text like any other, a negative number is
// none (not the module's highest), and an empty text in the module falls back to English.
TEST_F(StartupTest, LanguageModuleTextsByNumber)
{
    const struct
    {
        int id;
        const char* loaded;
        const char* freed;
    } cases[] = {
        { 0, "Text null", "" },
        { 1, "", "" },
        { -1, "", "" },
        { 1001, "Alle", "All" },
        { 1002, "Message", "Message" },
        { 1003, "PGN", "PGN" },
        { 4000, "J1939-Adressen der Botschaften aktualisieren", "Update J1939 message addresses" },
    };
    {
        LanguageModule language;
        ASSERT_TRUE(language.Load(J1939_LANGUAGE_49));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            EXPECT_EQ(Text(c.id), c.loaded);
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Text(c.id), c.freed);
    }
}

// Every text the module's code asks for by its number has an English text.
TEST(Texts, EachNumberTheCodeAsksForHasAnEnglishText)
{
    const std::regex call(R"(\b(?:Format)?Text\((\d+))");
    std::set<int> numbers;
    for (const auto& entry : fs::directory_iterator(fs::path(QOR_SOURCE_DIR) / "plugins" / "j1939")) {
        if (entry.path().extension() != ".cpp" || entry.path().filename() == "j1939_texts.cpp")
            continue;
        std::ifstream in(entry.path());
        const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto m = std::sregex_iterator(code.begin(), code.end(), call); m != std::sregex_iterator(); ++m)
            numbers.insert(std::stoi((*m)[1].str()));
    }
    // The removal questions, chosen by conditions inside one call, and the command's menu text.
    numbers.insert({ 1008, 1009, 1011, 6000 });
    ASSERT_GE(numbers.size(), 10u);
    std::set<std::string> texts;
    for (int number : numbers) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(EnglishText(number).empty());
        EXPECT_TRUE(texts.insert(EnglishText(number)).second) << "the same text as another number";
    }
}

} // namespace
} // namespace j1939
