#include "editor/strings/language.h"

#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace editor {
namespace {

// Each test leaves the program's own table in use and no profile behind.
class LanguageModule : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::string profile;
        GetProfilePath(profile);
        std::filesystem::remove(profile);
        LoadLanguageModule("01");
    }

    static void writeProfile(const std::string& bytes)
    {
        std::string profile;
        GetProfilePath(profile);
        qor::testing::writeFile(profile, bytes);
    }
};

TEST_F(LanguageModule, ChoosesTheModuleOfTheCountry)
{
    struct Case
    {
        const char* name;
        const char* suffix;
        bool module;
        const char* network; ///< text 33177 with 3
        const char* unknown; ///< text 33086
        const char* notTranslated; ///< text 33257
    };
    const Case cases[] = {
        { "module beside the program", "49", true, "Neues_Netz_3", "Unbekannter Fehler", "" },
        { "no module of that number: own texts", "81", false, "New_Network_3", "Unknown Error", "Info" },
        { "English", "01", false, "New_Network_3", "Unknown Error", "Info" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLanguageModule(c.suffix);
        EXPECT_EQ(!LanguageModuleFile().empty(), c.module);
        EXPECT_EQ(VResString(33177, 3).str(), c.network);
        EXPECT_EQ(VResString(33086).str(), c.unknown);
        EXPECT_EQ(VResString(33257).str(), c.notTranslated);
    }
}

// A module's text is loaded up to 255 characters.
TEST_F(LanguageModule, LongTextsAreCutAt255Characters)
{
    LoadLanguageModule("49");
    ASSERT_FALSE(LanguageModuleFile().empty());
    std::string digits;
    for (int i = 0; i < 30; ++i)
        digits += "0123456789";
    EXPECT_EQ(VResString(36999).str(), digits.substr(0, 255));
}

TEST_F(LanguageModule, ModuleFileIsNamedAfterTheProgram)
{
    LoadLanguageModule("49");
    const std::filesystem::path file = LanguageModuleFile();
    EXPECT_EQ(file.filename(), std::filesystem::path(ProgramPath()).filename().string() + "49.so");
    EXPECT_EQ(file.parent_path(), std::filesystem::path(ProgramPath()).parent_path());
}

// A module whose file name, with the program's folder, runs past 260 characters is not looked for.
TEST_F(LanguageModule, FileNamesPast260CharactersAreNotLoaded)
{
    LoadLanguageModule("49");
    const std::filesystem::path module = LanguageModuleFile();
    ASSERT_FALSE(module.empty());
    const std::filesystem::path program(ProgramPath());
    const std::string stem = (program.parent_path() / program.stem()).string();
    struct Case
    {
        const char* name;
        std::size_t length; ///< of the whole path as it is asked for, ending in ".DLL"
        bool loads;
    };
    const Case cases[] = {
        { "259 characters", 259, true },
        { "260 characters", 260, true },
        { "261 characters", 261, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.length, stem.size() + 4 + 2);
        const std::string suffix = "49" + std::string(c.length - stem.size() - 4 - 2, 'x');
        const std::filesystem::path copy = stem + suffix + ".so";
        std::filesystem::copy_file(module, copy, std::filesystem::copy_options::overwrite_existing);
        LoadLanguageModule(suffix);
        EXPECT_EQ(!LanguageModuleFile().empty(), c.loads);
        EXPECT_EQ(VResString(33177, 3).str(), c.loads ? "Neues_Netz_3" : "New_Network_3");
        LoadLanguageModule("01");
        std::filesystem::remove(copy);
    }
}

TEST_F(LanguageModule, InitReadsTheCountryFromTheProfile)
{
    struct Case
    {
        const char* name;
        const char* profile; ///< null: no profile file
        const char* network;
    };
    const Case cases[] = {
        { "country 49", "[Language]\r\nCountry=49\r\n", "Neues_Netz_3" },
        { "section and key in other case", "[LANGUAGE]\ncountry=49\n", "Neues_Netz_3" },
        { "country 81 without a module", "[Language]\nCountry=81\n", "New_Network_3" },
        { "no profile: country 1", nullptr, "New_Network_3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string profile;
        GetProfilePath(profile);
        std::filesystem::remove(profile);
        if (c.profile)
            writeProfile(c.profile);
        InitLanguageModule();
        EXPECT_EQ(VResString(33177, 3).str(), c.network);
    }
}

} // namespace
} // namespace editor
