// The language from the settings file, and the version texts.
#include "dialogs/splashbox/settings.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace splashbox;

TEST(Language, CodesAndTheSettingsFile)
{
    const auto folder = qor::testing::scratchFolder();
    const auto japanese = folder / "japanese.ini";
    // This file has CRLF line ends and capitalised names; the next has plain line feeds, lower
    // case and spaces around the equals sign. Both must be read alike.
    qor::testing::writeFile(japanese, "[Language]\r\nCountry=81\r\n");
    const auto german = folder / "german.ini";
    qor::testing::writeFile(german, "[language]\ncountry = 49\n");
    const auto other = folder / "other.ini";
    qor::testing::writeFile(other, "[Language]\nCountry=44\n");
    // Never written, so reading it finds no file.
    const auto missing = folder / "missing.ini";
    struct Case
    {
        const char* name;
        int code;
        std::filesystem::path file;
        int language;
    };
    // The codes 49, 81 and 1 win over the file; 0 and 7 leave the choice to it. From the file 81
    // and 49 are taken, while 44 or a missing file gives 1.
    const Case cases[] = {
        { "49 overrides the file", 49, japanese, 49 },
        { "81 taken", 81, german, 81 },
        { "1 taken", 1, japanese, 1 },
        { "0 reads the file", 0, japanese, 81 },
        { "7 reads the file", 7, japanese, 81 },
        { "file says 49", 0, german, 49 },
        { "file says 44", 0, other, 1 },
        { "no file", 0, missing, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selectLanguage(c.code, c.file), c.language);
    }
    EXPECT_EQ(codeOfText("49"), 49);
    // Text without a number and a null pointer both give 0, the code that makes selectLanguage
    // read the file.
    EXPECT_EQ(codeOfText("x"), 0);
    EXPECT_EQ(codeOfText(nullptr), 0);
}

TEST(VersionTexts, FromTheRecord)
{
    struct Case
    {
        const char* name;
        std::string block;
        std::optional<std::string> text;
    };
    // The words as the version records keep them: the third number in the low word of the second half.
    const std::string head = "VORKVERSION 1\nFILEVERSION 1 5 0 10\nPRODUCTVERSION 1 5 0 10\n";
    // The text leaves out the third number, so 1 5 0 10 becomes 1.5.10. Flag bit 1 adds Debug and
    // bit 2 adds Beta, so 3 adds both. The space between the two words stays even when either is
    // absent, which is why the plain text ends in two spaces.
    const Case cases[] = {
        { "plain", head + "FILEFLAGSMASK 0x3F\nFILEFLAGS 0\n", std::string("Version 1.5.10  ") },
        { "beta", head + "FILEFLAGS 2\n", std::string("Version 1.5.10 Beta ") },
        { "debug", head + "FILEFLAGS 1\n", std::string("Version 1.5.10  Debug") },
        { "debug beta", head + "FILEFLAGS 3\n", std::string("Version 1.5.10 Beta Debug") },
        { "no record", "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(versionText(c.block), c.text);
    }
    // A block is named by its translation pair run together: 0407 04E4 selects BLOCK 040704E4.
    // Both blocks hold the same key, so the result shows which one was read.
    const std::string block = head + "TRANSLATION 0407 04E4 0409 04B0\nBLOCK 040704E4\nVALUE FileDescription Dialoge\n"
                                     "BLOCK 040904B0\nVALUE FileDescription Dialogs\n";
    EXPECT_EQ(versionValue(block, "FileDescription"), std::string("Dialoge")); // the first translation
    EXPECT_EQ(versionValue(block, "Missing"), std::nullopt);
    // Without a TRANSLATION line there is no block to look in.
    EXPECT_EQ(versionValue(head, "FileDescription"), std::nullopt);
    EXPECT_EQ(versionValue(head + "TRANSLATION\nBLOCK 00000000\nVALUE FileDescription None\n", "FileDescription"),
        std::nullopt)
        << "a translation list without an entry";
    // One length exactly at the limit, one a byte over it and one well past it: all give 255
    // characters.
    for (std::size_t length : { 255u, 256u, 300u }) {
        SCOPED_TRACE(length);
        EXPECT_EQ(versionValue(head + "TRANSLATION 0409 04B0\nBLOCK 040904B0\nVALUE Long " + std::string(length, 'x') + "\n",
                      "Long"),
            std::string(255, 'x'));
    }
}

} // namespace
