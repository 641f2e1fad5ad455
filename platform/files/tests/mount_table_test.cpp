// The mount table reader: escapes undone, the root always listed.
#include "platform/files/mount_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::files::unescapeMountField;

TEST(MountTable, OctalEscapesAreUndone)
{
    // A backslash with three octal digits stands for one byte: \040 is 4 * 8 = 32, a space, and
    // \134 is 64 + 24 + 4 = 92, a backslash. Too few digits, as in \04, or a digit above 7, as in
    // \089, leave the text as it stands.
    const struct
    {
        const char* field;
        const char* plain;
    } cases[] = {
        { "/media/usb\\040stick", "/media/usb stick" },
        { "/a\\011b\\134c", "/a\tb\\c" },
        { "/end\\040", "/end " },
        { "/short\\04", "/short\\04" },
        { "/not\\089octal", "/not\\089octal" },
        { "\\", "\\" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(unescapeMountField(c.field), c.plain);
    }
}

TEST(MountTable, ListsTheRoot)
{
    const auto entries = platform::files::mountTable();
    EXPECT_TRUE(std::any_of(
        entries.begin(), entries.end(), [](const platform::files::MountEntry& e) { return e.point == "/"; }));
}

} // namespace
