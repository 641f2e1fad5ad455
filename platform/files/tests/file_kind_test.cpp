// The kinds of path a reader or writer refuses, in words.
#include "platform/files/file_kind.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;
using platform::files::FileKind;

TEST(FileKind, EveryKindHasItsWords)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "file", "x");
    fs::create_symlink(folder / "file", folder / "link");
    fs::create_symlink(folder / "gone", folder / "dangling");
    // A link whose target is its own path, the shortest loop there is; the next two links make one
    // of two steps.
    fs::create_symlink(folder / "loop", folder / "loop");
    fs::create_symlink(folder / "ring2", folder / "ring1");
    fs::create_symlink(folder / "ring1", folder / "ring2");
    const auto special = qor::testing::specialFilesByName();
    const struct
    {
        const char* name;
        fs::path path;
        FileKind kind;
        // Empty for a regular file, links to one included: there is nothing to refuse then.
        std::string text;
    } cases[] = {
        { "a regular file", folder / "file", FileKind::Regular, "" },
        { "a link to a file", folder / "link", FileKind::Regular, "" },
        { "nothing", folder / "none", FileKind::Missing, "it does not exist." },
        { "below a file", folder / "file" / "x", FileKind::Missing, "it does not exist." },
        { "a dangling link", folder / "dangling", FileKind::DanglingLink,
            "it is a link to '" + (folder / "gone").string() + "', which does not exist." },
        { "a link to itself", folder / "loop", FileKind::LinkLoop,
            "it is a link in a loop (Too many levels of symbolic links)." },
        { "two links to each other", folder / "ring1", FileKind::LinkLoop,
            "it is a link in a loop (Too many levels of symbolic links)." },
        { "below a link loop", folder / "loop" / "x", FileKind::LinkLoop,
            "a folder on its path is a link in a loop (Too many levels of symbolic links)." },
        { "a folder", special.at("folder"), FileKind::Folder, "it is a folder." },
        { "a FIFO", special.at("FIFO without a writer"), FileKind::Fifo, "it is a FIFO (a named pipe)." },
        { "a socket", special.at("socket"), FileKind::Socket, "it is a socket." },
        { "a device", special.at("device that is empty"), FileKind::Device, "it is a device." },
    };
    // Both functions are asked about each path, so that the kind and its words cannot drift apart.
    // A path that goes on below a plain file counts as missing, while one below a loop is a loop
    // with a text of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::files::fileKind(c.path), c.kind);
        EXPECT_EQ(platform::files::notRegularFileText(c.path), c.text);
    }
    // What was wanted instead is named for the kinds that exist.
    EXPECT_EQ(platform::files::notRegularFileText(special.at("folder"), "a library file"),
        "it is a folder, not a library file.");
    EXPECT_EQ(platform::files::notRegularFileText(special.at("FIFO without a writer"), "a setup image"),
        "it is a FIFO (a named pipe), not a setup image.");
    // With nothing there, the text has no kind to set against what was wanted, so the second
    // argument leaves it unchanged.
    EXPECT_EQ(platform::files::notRegularFileText(folder / "none", "a library file"), "it does not exist.");
    EXPECT_EQ(platform::files::notRegularFileText(folder / "loop", "a library file"),
        "it is a link in a loop (Too many levels of symbolic links).");
    // The wanted kind does not bring out a text for a regular file; empty still means that it can
    // be used.
    EXPECT_EQ(platform::files::notRegularFileText(folder / "file", "a library file"), "");
}

// A file inside a folder that may not be searched is named so, not as missing: for any user, so the
// check runs without the rights that pass over permissions.
TEST(FileKind, AFileInAFolderThatMayNotBeSearchedIsNotMissing)
{
    const fs::path folder = qor::testing::scratchFolder() / "closed";
    qor::testing::writeFile(folder / "car.dbc", "VERSION \"\"");
    // Without the execute right the names in the folder may be listed, but nothing in it can be
    // reached, so whether the file exists cannot be told from outside.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_write);
    // The child hands back the number of the first check that failed, or 0. A superuser passes
    // over the folder's mode, so the checks would mean nothing with those rights in place.
    const int status = qor::testing::inChildWithoutFileRights([&] {
        if (platform::files::fileKind(folder / "car.dbc") != FileKind::Unsearchable)
            return 1;
        // The wanted kind is given but does not appear in the text, since what lies there is
        // unknown.
        if (platform::files::notRegularFileText(folder / "car.dbc", "a database file")
            != "permission denied: a folder on its path may not be searched.")
            return 2;
        // what is below an unsearchable folder is not looked at either
        return platform::files::fileKind(folder / "none" / "x") == FileKind::Unsearchable ? 0 : 3;
    });
    // Restored before the result is checked, so that the folder can be cleared away in either
    // case.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(status, 0) << "1: another kind; 2: another text; 3: deeper path; -1: the rights could not be dropped";
}

} // namespace
