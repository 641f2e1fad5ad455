// Link files: the reader over hand-written files, writing and reading back, and file URLs.
#include "platform/shell/link_file.h"

#include "platform/shell/shell.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

using namespace platform::shell;

namespace {

// QOR_TEST_DATA must be defined by the build as the folder of the sample files.
std::string fixture(const char* name)
{
    return qor::testing::readFile(std::string(QOR_TEST_DATA) + "/" + name);
}

} // namespace

TEST(LinkFile, Reader)
{
    const struct
    {
        const char* name;
        std::string bytes;
        // Holds nullopt where the reader must refuse the input: another type of entry, no URL, or
        // keys that stand before any group header.
        std::optional<LinkEntry> entry;
    } cases[] = {
        { "plain", fixture("setups.desktop"),
            LinkEntry { "setups", "Setups of the test bench", "file:///home/user/Documents/setups" } },
        { "CR LF, blanks, localized keys and another group", fixture("crlf_localized.desktop"),
            LinkEntry { "Measurements", "Line one\nline two ", "file://localhost/tmp/a%20b" } },
        { "an application", fixture("application.desktop"), std::nullopt },
        { "no URL", "[Desktop Entry]\nType=Link\nName=x\n", std::nullopt },
        { "keys outside the group", "Type=Link\nURL=file:///x\n", std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readLinkFile(c.bytes), c.entry);
    }
}

// The format keeps one key on each line, so line breaks, tabs, backslashes and outer blanks in a
// value have to be escaped on writing and restored on reading. Empty names and comments must
// survive too; only the URL is filled in the last entry.
TEST(LinkFile, WrittenEntriesReadBack)
{
    const LinkEntry entries[] = {
        { "a", "b", "file:///c" },
        { " leading", "trailing ", "file:///x%20y" },
        { "back\\slash", "tab\there\r\nand lines", "file:///" },
        { "", "", "file:///only-url" },
    };
    for (const LinkEntry& entry : entries) {
        SCOPED_TRACE(entry.comment);
        const std::string bytes = writeLinkFile(entry);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // group header and the type come first.
        EXPECT_EQ(bytes.rfind("[Desktop Entry]\nType=Link\n", 0), 0u);
        EXPECT_EQ(readLinkFile(bytes), entry);
    }
}

TEST(LinkFile, FileUrls)
{
    const struct
    {
        const char* url;
        // Decoding yields raw bytes, not checked text: %af is 10 * 16 + 15 = 175, the lone byte
        // 0xAF. The characters `, @, g and G lie directly beside the ranges a-f and A-F, so they
        // catch a range check that is off by one. An encoded zero byte is refused, as is a host
        // other than localhost or an empty one, while a query or fragment is cut off.
        std::optional<std::string> path;
    } cases[] = {
        { "file:///home/user/a%20b.daq", "/home/user/a b.daq" },
        { "file://localhost/tmp", "/tmp" },
        { "file:///%C3%A4", "/\xC3\xA4" },
        { "file:///%c3%a4%7e%7E", "/\xC3\xA4~~" },
        { "file:///%09%2F%3a%3A%af%AF", "/\t/::\xAF\xAF" },
        { "file:///bad%g0", std::nullopt },
        { "file:///bad%0G", std::nullopt },
        { "file:///bad%`0", std::nullopt },
        { "file:///bad%@0", std::nullopt },
        { "file:///a?query#part", "/a" },
        { "file://server/share", std::nullopt },
        { "http://example.org/x", std::nullopt },
        { "file:///bad%2", std::nullopt },
        { "file:///bad%zz", std::nullopt },
        { "file:///nul%00byte", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(pathFromFileUrl(c.url), c.path);
    }
    // The slashes stay as separators, but ?, # and % are escaped; left bare, the first two would
    // cut the path short when read back and the last would start an escape.
    EXPECT_EQ(fileUrlFromPath("/home/a b/\xC3\xA4?#%"), "file:///home/a%20b/%C3%A4%3F%23%25");
}

TEST(LinkFile, SaveAndLoad)
{
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "target file.daq", "x");
    // The path must be absolute, because idListOfPath returns null otherwise.
    IdListPtr target(idListOfPath((folder / "target file.daq").string()));
    ShellLinkFile link;
    link.setIdList(target.get());
    link.setDescription(L"The \u00e4 target");
    const std::wstring file = (folder / "target.desktop").wstring();
    ASSERT_EQ(link.save(file), platform::com::S_OK);
    const auto entry = readLinkFile(qor::testing::readFile(folder / "target.desktop"));
    ASSERT_TRUE(entry);
    // No name was set on the link, so the saved one comes from the target's file name, extension
    // included.
    EXPECT_EQ(entry->name, "target file.daq");
    EXPECT_EQ(entry->url, fileUrlFromPath((folder / "target file.daq").string()));

    // A fresh object ensures that the description and target checked below come from the file, not
    // from what was set before saving.
    ShellLinkFile loaded;
    ASSERT_EQ(loaded.load(file), platform::com::S_OK);
    EXPECT_EQ(loaded.description(), L"The \u00e4 target");
    IdListPtr back(loaded.getIdList());
    std::wstring path;
    ASSERT_TRUE(SHGetPathFromIDListW(back.get(), path));
    EXPECT_EQ(path, (folder / "target file.daq").wstring());

    // Any failure code will do for a missing file, while saving without a target must give exactly
    // E_FAIL.
    EXPECT_NE(loaded.load((folder / "missing.desktop").wstring()), platform::com::S_OK);
    ShellLinkFile noTarget;
    EXPECT_EQ(noTarget.save((folder / "none.desktop").wstring()), platform::com::E_FAIL);
}
