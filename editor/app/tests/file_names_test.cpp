// Names the toolkit gives (file dialogs, drops) back as the file system's bytes: the toolkit reads
// a name that is not UTF-8 as Latin-1, and the bytes are found again from that.
#include "editor/app/file_names.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/strconv.h>
#include <wx/string.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// What the toolkit's file dialog makes of a file name's bytes in a running program.
wxString AsTheToolkitReadsIt(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

// What it makes of them without its display: Latin-1 for a name that is not UTF-8.
wxString AsLatin1WhereNotUtf8(const std::string& bytes)
{
    const wxString utf8 = wxString::FromUTF8(bytes);
    return utf8.empty() && !bytes.empty() ? wxString(bytes.c_str(), wxConvISO8859_1) : utf8;
}

TEST(FileNames, TheToolkitsNameGivesTheFileSystemsBytesBack)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "r\xe9glage.dbc", "x");
    qor::testing::writeFile(folder / "r\xc3\xa9glage.dbc", "y");
    qor::testing::writeFile(folder / "\xe9t\xe9" / "inside.dbc", "z");
    qor::testing::writeFile(folder / "\xff.dbc", "w");
    const std::string latin1Twin = (folder / "r\xe9glage.dbc").string();
    const struct
    {
        const char* name;
        std::string bytes; // the name on the file system
    } cases[] = {
        { "plain", (folder / "car.dbc").string() },
        { "UTF-8, there", (folder / "r\xc3\xa9glage.dbc").string() },
        { "Latin-1, there", (folder / "r\xe9glage.dbc").string() },
        { "in a Latin-1 folder", (folder / "\xe9t\xe9" / "inside.dbc").string() },
        { "new, in a Latin-1 folder", (folder / "\xe9t\xe9" / "new.dbc").string() },
        { "a Latin-1 folder", (folder / "\xe9t\xe9").string() },
        { "new, UTF-8", (folder / "n\xc3\xa9w.dbc").string() },
        { "the last byte, there", (folder / "\xff.dbc").string() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::FileSystemPathOf(AsTheToolkitReadsIt(c.bytes)), c.bytes);
        if (c.bytes != latin1Twin)
            EXPECT_EQ(editor::FileSystemPathOf(AsLatin1WhereNotUtf8(c.bytes)), c.bytes) << "read as Latin-1";
    }
    // read as Latin-1, a name with a UTF-8 twin of the same text is that twin (the reading cannot
    // tell them apart); the private characters of a running program can
    EXPECT_EQ(editor::FileSystemPathOf(AsLatin1WhereNotUtf8(latin1Twin)), (folder / "r\xc3\xa9glage.dbc").string());
    // a Latin-1 reading that names nothing the file system holds is taken as the text it shows
    const std::string nowhere = (folder / "gone" / "r\xe9glage.dbc").string();
    EXPECT_EQ(editor::FileSystemPathOf(AsLatin1WhereNotUtf8(nowhere)), AsLatin1WhereNotUtf8(nowhere).utf8_string());
    EXPECT_EQ(editor::FileSystemPathOf(wxString::FromUTF8("\xe2\x82\xac.dbc")), "\xe2\x82\xac.dbc");
    EXPECT_EQ(editor::ShownPath("r\xe9glage.dbc"), wxString::FromUTF8("r\xef\xbf\xbdglage.dbc"));
    EXPECT_EQ(editor::ShownPath("r\xc3\xa9glage.dbc"), wxString::FromUTF8("r\xc3\xa9glage.dbc"));
}

// A remembered path handed to the toolkit's dialog reaches the very bytes it names: what the toolkit
// passes on to the file system, and what its answer gives back.
TEST(FileNames, APathHandedToTheToolkitKeepsItsBytes)
{
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "plain", "/data/car.dbc" },
        { "UTF-8", "/data/d\xc3\xa9p\xc3\xb4t" },
        { "a Latin-1 folder", "/data/d\xe9p\xf4t" },
        { "a sequence cut short", "/data/x\xc3" },
        { "bytes no UTF-8 has", "/data/\xff\xfe" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString handed = editor::ToolkitFileName(c.bytes);
        EXPECT_FALSE(handed.empty());
        const wxCharBuffer passedOn = handed.mb_str(*wxConvFileName);
        ASSERT_TRUE(passedOn.data());
        EXPECT_EQ(std::string(passedOn.data()), c.bytes);
        EXPECT_EQ(editor::FileSystemPathOf(handed), c.bytes);
    }
    EXPECT_EQ(editor::ToolkitFileName(""), wxString());
}

} // namespace
