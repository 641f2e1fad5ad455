// The start-up's decisions without windows: registration switches, language code and help file,
// folders, the number format toggle and the shortened frame title.
#include "editor/app/startup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

// The switch name is matched without regard to case and needs exactly one leading dash or slash.
// It must be the entire last element: "-r" before it does no harm, while "a.dbc" after it turns
// the result into None.
TEST(Startup, RegistrationSwitchIsTheWholeLastArgument)
{
    struct Case
    {
        // The whole command line, with the program's path as element 0, so a switch can count from
        // element 1 on.
        std::vector<std::string> arguments;
        RegistrationSwitch expected;
    };
    const Case cases[] = {
        { { "/opt/bin/Sigbase", "-RegServer" }, RegistrationSwitch::Register },
        { { "/opt/bin/Sigbase", "/regserver" }, RegistrationSwitch::Register },
        { { "/opt/bin/Sigbase", "-UNREGSERVER" }, RegistrationSwitch::Unregister },
        { { "/opt/bin/Sigbase", "/UnregServer" }, RegistrationSwitch::Unregister },
        { { "/opt/bin/Sigbase", "-r", "-RegServer" }, RegistrationSwitch::Register },
        { { "/opt/bin/Sigbase", "-RegServer", "a.dbc" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "-RegServerX" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "RegServer" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "--RegServer" }, RegistrationSwitch::None },
        // file names that end like a switch open as files
        { { "/opt/bin/Sigbase", "-r", "/data/RegServer" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "/data/car-regserver" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "/data/unregserver" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "cars/unregserver" }, RegistrationSwitch::None },
        { { "/opt/bin/Sigbase", "a -RegServer" }, RegistrationSwitch::None },
        // the program's own path is no argument
        { { "/opt/bin/Sigbase-regserver" }, RegistrationSwitch::None },
        { { "-RegServer" }, RegistrationSwitch::None },
        { {}, RegistrationSwitch::None },
    };
    for (const Case& c : cases) {
        // back() on an empty vector is undefined, so the case without any arguments needs a text
        // of its own.
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments.back());
        EXPECT_EQ(FindRegistrationSwitch(c.arguments), c.expected);
    }
}

// The code text is padded to two digits, so 7 gives "07" and 123 stays "123". The code kept for
// the settings is separate: of the countries tried here 1, 49 and 81 keep their own, while 7, 33
// and 123 become 1 and still name their own help file.
TEST(Startup, CountryGivesCodeTextAndHelpFile)
{
    struct Case
    {
        int country;
        const char* code;
        int kept;
        // The answer the file check gives for whatever path it is asked about.
        bool helpFolderExists;
        // With a yes from the check, the book lies in a Help folder next to the program's folder;
        // with a no, the code is appended to the program's own path.
        const char* help;
    };
    const Case cases[] = {
        { 49, "49", 49, true, "/opt/sigbase/Help49/Sigbase.htb" },
        { 49, "49", 49, false, "/opt/sigbase/bin/Sigbase49.htb" },
        { 7, "07", 1, false, "/opt/sigbase/bin/Sigbase07.htb" },
        { 7, "07", 1, true, "/opt/sigbase/Help07/Sigbase.htb" },
        { 1, "01", 1, false, "/opt/sigbase/bin/Sigbase01.htb" },
        { 81, "81", 81, false, "/opt/sigbase/bin/Sigbase81.htb" },
        { 33, "33", 1, false, "/opt/sigbase/bin/Sigbase33.htb" },
        { 123, "123", 1, false, "/opt/sigbase/bin/Sigbase123.htb" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(CountryCodeText(c.country), c.code);
        EXPECT_EQ(SettingsCountry(c.country), c.kept);
        // Collects the paths asked about. Being a set, it pins down which paths are checked but
        // not how often.
        std::set<std::string> asked;
        const std::string help = ChooseHelpFile("/opt/sigbase/bin/Sigbase", CountryCodeText(c.country),
            [&](const std::string& path) {
                asked.insert(path);
                return c.helpFolderExists;
            });
        EXPECT_EQ(help, c.help);
        // The book beside the program is returned without a check, so a returned path does not
        // prove that the file exists.
        EXPECT_EQ(asked, std::set<std::string> { "/opt/sigbase/Help" + CountryCodeText(c.country) + "/Sigbase.htb" });
    }
    // Without a parent folder only the program's own folder is left.
    int asks = 0;
    // The check would say yes to anything, so a help folder would win if one were asked about. The
    // result and the zero count together show that this step is skipped for a program in the root
    // folder.
    EXPECT_EQ(ChooseHelpFile("/Sigbase", "01", [&](const std::string&) { return ++asks, true; }), "/Sigbase01.htb");
    EXPECT_EQ(asks, 0);
}

// The program's own book takes the program's name without its extension; a name that only starts
// with a dot keeps it whole.
TEST(Startup, TheOwnBookIsNamedAfterTheProgramWithoutItsExtension)
{
    // Just the last extension goes: "sig.base.bin" becomes "sig.base" before "01.htb" is added.
    const struct {
        const char* program;
        const char* book;
    } cases[] = {
        { "/opt/sigbase/bin/Sigbase", "/opt/sigbase/bin/Sigbase01.htb" },
        { "/opt/sigbase/bin/Sigbase.exe", "/opt/sigbase/bin/Sigbase01.htb" },
        { "/opt/sigbase/bin/sig.base.bin", "/opt/sigbase/bin/sig.base01.htb" },
        { "/opt/sigbase/bin/.sigbase", "/opt/sigbase/bin/.sigbase01.htb" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Answering no to the help folder forces the choice of the book beside the program.
        EXPECT_EQ(ChooseHelpFile(c.program, "01", [](const std::string&) { return false; }), c.book);
    }
}

TEST(Startup, MissingCountryBookFallsBackToTheDefaultBook)
{
    struct Case
    {
        const char* code;
        // The files that exist in this case; the check below answers from this set alone.
        std::set<std::string> present;
        const char* help;
    };
    const Case cases[] = {
        // The country's own book wins wherever it lies.
        { "49", { "/opt/sigbase/bin/Sigbase49.htb", "/opt/sigbase/bin/Sigbase01.htb" }, "/opt/sigbase/bin/Sigbase49.htb" },
        { "81", { "/opt/sigbase/Help81/Sigbase.htb", "/opt/sigbase/bin/Sigbase01.htb" }, "/opt/sigbase/Help81/Sigbase.htb" },
        // Without it, the default book beside the program or in its help folder.
        { "49", { "/opt/sigbase/bin/Sigbase01.htb" }, "/opt/sigbase/bin/Sigbase01.htb" },
        { "81", { "/opt/sigbase/Help01/Sigbase.htb" }, "/opt/sigbase/Help01/Sigbase.htb" },
        { "07", { "/opt/sigbase/bin/Sigbase01.htb" }, "/opt/sigbase/bin/Sigbase01.htb" },
        // With neither, the country's path, so the failure names what is missing.
        { "49", {}, "/opt/sigbase/bin/Sigbase49.htb" },
        { "01", {}, "/opt/sigbase/bin/Sigbase01.htb" },
        { "49", { "/opt/sigbase/Help49/other.htb" }, "/opt/sigbase/bin/Sigbase49.htb" },
    };
    for (const Case& c : cases) {
        // The same code occurs in several cases, so the expected path is added to tell them apart
        // in a failure.
        SCOPED_TRACE(std::string(c.code) + " -> " + c.help);
        // The check is for the book itself, not for its folder: with just Help49/other.htb
        // present, code "49" still ends at the path beside the program.
        EXPECT_EQ(ChooseHelpBook("/opt/sigbase/bin/Sigbase", c.code,
                      [&](const std::string& path) { return c.present.count(path) > 0; }),
            c.help);
    }
}

// A trailing slash is not doubled, and an empty base gives a path at the root rather than a
// relative one.
TEST(Startup, FoldersOfTheStartUp)
{
    EXPECT_EQ(TemplateFolderBelow("/home/u/Sigbase"), "/home/u/Sigbase/Templates");
    EXPECT_EQ(TemplateFolderBelow("/home/u/Sigbase/"), "/home/u/Sigbase/Templates");
    EXPECT_EQ(TemplateFolderBelow(""), "/Templates");
}

TEST(Startup, NumberFormatToggle)
{
    // Each pair is the current format and the one after the toggle. 1 goes to 2, and the other
    // values tried, the out-of-range-looking 0 and 7 among them, go to 1.
    const int cases[][2] = { { 0, 1 }, { 1, 2 }, { 2, 1 }, { 7, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(ToggledNumberFormat(c[0]), c[1]);
    }
}

TEST(Startup, LongTitlesAreCutWithEllipsis)
{
    // Exactly at the limit of 255, the title comes back unchanged.
    const std::string shortTitle(255, 'a');
    EXPECT_EQ(ShortenFrameTitle(shortTitle), shortTitle);

    // Folder names give way first.
    const std::string folders = "/data/" + std::string(210, 'f') + "/" + std::string(40, 'g') + "/car.dbc";
    // The path has 6 + 210 + 1 + 40 + 8 = 265 characters, ten too many. The checks leave open
    // which folder is shortened and how far, but the file name must survive.
    const std::string shortened = ShortenFrameTitle(folders);
    EXPECT_LE(shortened.size(), 255u);
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_NE(shortened.find("car.dbc"), std::string::npos);

    // A plain name is cut at its end, from one character over the limit on.
    for (std::size_t length : { 256u, 300u }) {
        SCOPED_TRACE(length);
        const std::string cut = ShortenFrameTitle(std::string(length, 'n'));
        // The ellipsis counts towards the limit: 252 characters of the name plus three dots make
        // 255.
        EXPECT_EQ(cut.size(), 255u);
        EXPECT_EQ(cut.substr(252), "...");
    }

    // Never inside a character.
    std::string umlauts;
    // Each "ä" takes two bytes in UTF-8, so 150 of them make 300 bytes, although there are fewer
    // than 255 characters.
    for (int i = 0; i < 150; ++i)
        umlauts += "\xC3\xA4";
    const std::string cutUmlauts = ShortenFrameTitle(umlauts);
    // The limit is thus counted in bytes: 126 whole characters fill 252 bytes, and the dots bring
    // it to 255.
    EXPECT_EQ(cutUmlauts.size(), 255u);
    EXPECT_EQ(cutUmlauts.substr(cutUmlauts.size() - 3), "...");
}

} // namespace
} // namespace editor
