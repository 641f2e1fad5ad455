// The refusal of a database file before the provider reads it, and the note after a failed read.
#include "editor/database/file_check.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace editor {
namespace {

namespace fs = std::filesystem;

// Each case puts something at a path and compares the whole refusal text, path included; an empty
// result means that the file may be opened.
TEST(DatabaseFileCheck, EachRefusalSaysWhatThePathIs)
{
    const fs::path folder = qor::testing::scratchFolder();
    const auto special = qor::testing::specialFilesByName();
    // The target gone.dbc is never created, so this link leads nowhere; the next one points to
    // itself.
    fs::create_symlink(folder / "gone.dbc", folder / "dangling.dbc");
    fs::create_symlink(folder / "loop.dbc", folder / "loop.dbc");
    const struct
    {
        const char* name;
        std::string file; ///< written under the name unless a special path is given
        // Texts with zero bytes are built with an explicit length, because a plain literal would
        // end at the first zero: V, 0, E, 0, R, 0 needs the 6 to keep more than the V.
        std::string bytes;
        std::string why; ///< the text after "'PATH' cannot be opened:\n"; empty: not refused
    } cases[] = {
        { "a DBC text", "good.dbc", "VERSION \"\"\n", "" },
        { "one byte", "one.dbc", "V", "" },
        { "UTF-8 with its mark", "marked.dbc", "\xEF\xBB\xBFVERSION \"\"\n", "" },
        { "missing", "missing.dbc", "", "it does not exist." },
        { "a link to nothing", "dangling.dbc", "",
            "it is a link to '" + (folder / "gone.dbc").string() + "', which does not exist." },
        { "a link loop", "loop.dbc", "", "it is a link in a loop (Too many levels of symbolic links)." },
        { "empty", "empty.dbc", std::string(), "the file is empty." },
        { "UTF-16 little-endian with its mark", "le.dbc", std::string("\xFF\xFEV\0E\0", 6), "utf16" },
        { "UTF-16 big-endian with its mark", "be.dbc", std::string("\xFE\xFF\0V\0E", 6), "utf16" },
        { "UTF-16 without a mark", "bare.dbc", std::string("V\0E\0R\0", 6), "utf16" },
        { "UTF-16 big-endian without a mark", "barebe.dbc", std::string("\0V\0E\0R", 6), "utf16" },
    };
    // The table above carries only the short word utf16 for this sentence, which four cases share;
    // the loop puts the full text in its place.
    const std::string utf16
        = "it is UTF-16 text, an encoding that is not read: save it as 8-bit text (Windows-1252 or UTF-8).";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.file;
        // No bytes means that nothing is written, which the missing file and both links need. The
        // empty file has no bytes either but must exist, so it is picked out by name; otherwise it
        // would be refused as missing.
        if (!c.bytes.empty() || std::string(c.name) == "empty")
            qor::testing::writeFile(path, c.bytes);
        const std::string why = c.why == "utf16" ? utf16 : c.why;
        EXPECT_EQ(DatabaseFileRefusal(path.string()), why.empty() ? "" : "'" + path.string() + "' cannot be opened:\n" + why);
    }
    // An empty path is not refused here, unlike a path to a missing file.
    EXPECT_EQ(DatabaseFileRefusal(""), "");
    const struct
    {
        const char* name;
        const char* key;
        const char* why;
    } specials[] = {
        { "a folder", "folder", "it is a folder, not a database file." },
        { "a FIFO", "FIFO without a writer", "it is a FIFO (a named pipe), not a database file." },
        { "a device", "device without end", "it is a device, not a database file." },
    };
    for (const auto& c : specials) {
        SCOPED_TRACE(c.name);
        // Opening a FIFO for reading can wait for a writer forever, and a device without end never
        // reaches the end of its data. The deadline turns such a hang into a failure that names
        // the case.
        const qor::testing::Deadline deadline(10000, std::string("the check of ") + c.name);
        const std::string path = special.at(c.key).string();
        EXPECT_EQ(DatabaseFileRefusal(path), "'" + path + "' cannot be opened:\n" + c.why);
    }
}

// A database in a folder that may not be searched is refused for that reason, not as missing, and
// so is one that may not be read; for any user, so the checks run without the superuser's rights.
TEST(DatabaseFileCheck, AFileThatMayNotBeReachedSaysPermissionDenied)
{
    const fs::path folder = qor::testing::scratchFolder();
    // Both files are written while the rights still allow it; the restrictions follow.
    qor::testing::writeFile(folder / "closed" / "car.dbc", "VERSION \"\"\n");
    qor::testing::writeFile(folder / "unreadable.dbc", "VERSION \"\"\n");
    // Read and write without execute: the folder's names could be listed, but nothing inside it
    // can be reached.
    fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_write);
    // This file can be found but not opened for reading, so its text gives no folder as the
    // reason.
    fs::permissions(folder / "unreadable.dbc", fs::perms::owner_write);
    const std::string closed = (folder / "closed" / "car.dbc").string();
    const std::string unreadable = (folder / "unreadable.dbc").string();
    // The returned number tells which text was wrong. The closed folder is checked first, so a 1
    // says nothing about the unreadable file.
    const int status = qor::testing::inChildWithoutFileRights([&] {
        if (DatabaseFileRefusal(closed)
            != "'" + closed + "' cannot be opened:\npermission denied: a folder on its path may not be searched.")
            return 1;
        return DatabaseFileRefusal(unreadable) == "'" + unreadable + "' cannot be opened:\nPermission denied." ? 0 : 2;
    });
    // Gives the rights back before the result is checked, so the folder's content can be reached
    // and removed again.
    fs::permissions(folder / "closed", fs::perms::owner_all);
    EXPECT_EQ(status, 0) << "1: the unsearchable folder's text; 2: the unreadable file's; -1: the rights stayed";
}

TEST(DatabaseFileCheck, BinaryContentIsNotedWithItsLine)
{
    const fs::path folder = qor::testing::scratchFolder();
    const struct
    {
        const char* name;
        std::string bytes;
        std::string note;
    } cases[] = {
        { "text", "VERSION \"\"\n\nBS_:\n", "" },
        { "text without a line end", "BS_:", "" },
        { "a zero byte on line 3", std::string("a\nb\nc\0d\n", 8),
            "Line 3 holds a zero byte: the file is binary data, not DBC text." },
        { "a zero byte first", std::string("\0abc", 4),
            "Line 1 holds a zero byte: the file is binary data, not DBC text." },
        { "a zero byte past the first 64 KiB", std::string(70000, 'x') + std::string(1, '\0'), "" },
    };
    // Only the start of a file is examined: 64 KiB is 65536 bytes, so the zero at offset 70000 in
    // the last case brings no note.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one name, so each relies on the write replacing the bytes of the case
        // before.
        const fs::path path = folder / "file.dbc";
        qor::testing::writeFile(path, c.bytes);
        EXPECT_EQ(BinaryContentNote(path.string()), c.note);
    }
    // A path that cannot be read as a file gives an empty note and no error, be it missing or a
    // folder.
    EXPECT_EQ(BinaryContentNote((folder / "missing.dbc").string()), "");
    EXPECT_EQ(BinaryContentNote(folder.string()), "");
}

} // namespace
} // namespace editor
