// INI profiles: lookups with the Win32 rules, numbers, encodings, writes that keep the rest of the file.
#include "platform/ini/ini.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform::ini;
namespace fs = std::filesystem;

namespace {

const char* sample = "; header comment\r\n"
                     "[SigbasePrv]\r\n"
                     "VamrelExport = 1\r\n"
                     "CompatibleDbcFormat=2\r\n"
                     "Quoted = \"  a b \"\r\n"
                     "\r\n"
                     "[FlexRay]\n"
                     "Hex=0x1F\n"
                     "vamrelexport=7\n";

TEST(IniFile, LooksUpWithProfileRules)
{
    IniFile f = IniFile::fromBytes(sample);
    struct Case
    {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"SigbasePrv", "VamrelExport", "1"},
        {"sigbaseprv", "VAMRELEXPORT", "1"},
        {"SIGBASEPRV", "Quoted", "  a b "},
        {"FLEXRAY", "vamrelexport", "7"},
        {"FlexRay", "CompatibleDbcFormat", std::nullopt},
        {"Missing", "Hex", std::nullopt},
        {"SigbasePrv", "header comment", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(f.value(c.section, c.key), c.expected);
    }
    EXPECT_EQ(f.sectionNames(), (std::vector<std::string>{"SigbasePrv", "FlexRay"}));
    EXPECT_EQ(f.keyNames("sigbaseprv"), (std::vector<std::string>{"VamrelExport", "CompatibleDbcFormat", "Quoted"}));
}

TEST(IniFile, ParsesNumbersLikeTheProfileCalls)
{
    struct Case
    {
        const char* text;
        int expected;
    } cases[] = {{"12", 12}, {" 12abc", 12}, {"-5", -5}, {"+7", 7}, {"0x1F", 31}, {"0XfF", 255},
                 {"abc", 0}, {"", 0}, {"0x", 0}, {"4294967295", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseProfileInt(c.text), c.expected);
    }
}

TEST(IniFile, MissingOrSpecialFilesGiveDefaults)
{
    fs::path dir = qor::testing::scratchFolder();
    EXPECT_EQ(readString(dir / "none.ini", "a", "b", "def"), "def");
    EXPECT_EQ(readInt(dir / "none.ini", "a", "b", 42), 42);
    EXPECT_EQ(readInt(dir, "a", "b", 43), 43); // a folder
    fs::path fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readInt(fifo, "a", "b", 44), 44); // must not block
    EXPECT_TRUE(sectionNames(dir / "none.ini").empty());
}

TEST(IniFile, WritesKeepOtherLinesAndCreateFiles)
{
    fs::path dir = qor::testing::scratchFolder();
    fs::path path = dir / "p.ini";
    qor::testing::writeFile(path, sample);
    std::string key = "CompatibleDbcFormat", value = "0";
    ASSERT_TRUE(writeString(path, "SIGBASEPRV", &key, &value));
    std::string newKey = "Country", newValue = "49";
    ASSERT_TRUE(writeString(path, "SigbasePrv", &newKey, &newValue));
    std::string text = qor::testing::readFile(path);
    EXPECT_NE(text.find("; header comment\r\n"), std::string::npos);
    EXPECT_NE(text.find("CompatibleDbcFormat=0\r\nQuoted = \"  a b \"\r\nCountry=49\r\n\r\n[FlexRay]"), std::string::npos);
    EXPECT_EQ(readInt(path, "sigbaseprv", "country", 0), 49);

    ASSERT_TRUE(writeString(path, "SigbasePrv", &newKey, nullptr));
    EXPECT_EQ(readString(path, "SigbasePrv", "Country", "gone"), "gone");
    ASSERT_TRUE(writeString(path, "flexray", nullptr, nullptr));
    EXPECT_EQ(sectionNames(path), (std::vector<std::string>{"SigbasePrv"}));

    fs::path fresh = dir / "sub" / "new.ini";
    fs::create_directories(fresh.parent_path());
    ASSERT_TRUE(writeString(fresh, "S", &newKey, &newValue));
    EXPECT_EQ(qor::testing::readFile(fresh), "[S]\r\nCountry=49\r\n");
    EXPECT_FALSE(writeString(dir / "missing-folder" / "x.ini", "S", &newKey, &newValue));
}

TEST(IniFile, KeepsItsEncoding)
{
    // UTF-16 LE with a mark, as some system lists are stored.
    std::u16string units = u"[Fonts]\r\nName=Gr\u00FC\u00DFe\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    IniFile wide = IniFile::fromBytes(bytes);
    EXPECT_EQ(wide.encoding(), IniFile::Encoding::utf16le);
    EXPECT_EQ(wide.value("fonts", "name"), "Gr\u00FC\u00DFe");
    EXPECT_EQ(wide.toBytes(), bytes);

    // UTF-8 with a mark: read after the mark, written back with it.
    const std::string utf8 = "\xEF\xBB\xBF[A]\r\nK=Gr\xC3\xBC\xC3\x9F" "e\r\n";
    IniFile marked = IniFile::fromBytes(utf8);
    EXPECT_EQ(marked.encoding(), IniFile::Encoding::utf8);
    EXPECT_EQ(marked.value("a", "k"), "Gr\u00FC\u00DFe");
    EXPECT_EQ(marked.toBytes(), utf8);
    marked.setValue("A", "L", "\u20AC");
    EXPECT_EQ(marked.toBytes(), utf8 + "L=\xE2\x82\xAC\r\n");

    // UTF-16 BE with its mark keeps that order.
    std::string big = "\xFE\xFF";
    for (char16_t u : units) {
        big.push_back(static_cast<char>(u >> 8));
        big.push_back(static_cast<char>(u & 0xFF));
    }
    IniFile bigEndian = IniFile::fromBytes(big);
    EXPECT_EQ(bigEndian.encoding(), IniFile::Encoding::utf16be);
    EXPECT_EQ(bigEndian.value("Fonts", "Name"), "Gr\u00FC\u00DFe");
    EXPECT_EQ(bigEndian.toBytes(), big);

    // The last unit counts without a line break after it; units above 0xFF keep both bytes.
    for (const bool little : { true, false }) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        const std::u16string text = u"[S]\r\nK=\u20AC\u0394";
        std::string encoded = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : text) {
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            encoded.push_back(little ? lo : hi);
            encoded.push_back(little ? hi : lo);
        }
        IniFile file = IniFile::fromBytes(encoded);
        EXPECT_EQ(file.value("S", "K"), "\u20AC\u0394");
        file.setValue("S", "K", "\u0394\u20AC");
        const std::string written = file.toBytes();
        EXPECT_NE(written.find(little ? std::string("\x94\x03\xAC\x20", 4) : std::string("\x03\x94\x20\xAC", 4)),
            std::string::npos);
        EXPECT_EQ(IniFile::fromBytes(written).value("S", "K"), "\u0394\u20AC");
    }

    IniFile ansi = IniFile::fromBytes("[A]\r\nK=\xE4\r\n");
    EXPECT_EQ(ansi.value("A", "K"), "\u00E4");
    ansi.setValue("A", "L", "\u00F6");
    EXPECT_EQ(ansi.toBytes(), "[A]\r\nK=\xE4\r\nL=\xF6\r\n");
}

} // namespace

TEST(IniFile, OnlyLettersFoldTheirCase)
{
    IniFile f = IniFile::fromBytes("[AZaz]\nZulu=1\nalpha=2\n@x=3\ny[=4\n");
    struct Case
    {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"azAZ", "zULU", "1"},
        {"AZAZ", "ALPHA", "2"},
        {"azaz", "@X", "3"},
        {"azaz", "Y[", "4"},
        // these differ from the letters' cases by the same bit, but are no letters
        {"azaz", "`x", std::nullopt},
        {"azaz", "y{", std::nullopt},
        {"AZa{", "Zulu", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(f.value(c.section, c.key), c.expected);
    }
}
