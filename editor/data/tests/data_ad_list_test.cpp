// The keyed lists' rule for the names of copies.
#include "editor/data/data_ad_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace editor {
namespace {

// A copy takes the source's name, "_Copy_" and the first number no other object has; a name that
// would grow past 255 characters loses its beginning.
TEST(CopyNames, TheFirstFreeNumberAfterTheCopyInfix)
{
    const std::string long248(248, 'a');
    const std::string long249 = "x" + std::string(248, 'b');
    const std::string long250 = "xyz" + std::string(247, 'b');
    const struct {
        const char* name;
        std::string source;
        std::set<std::string> taken;
        std::string copy;
    } cases[] = {
        { "free at once", "Engine", {}, "Engine_Copy_1" },
        { "the next free number", "Engine", { "Engine_Copy_1", "Engine_Copy_2", "Engine_Copy_4" }, "Engine_Copy_3" },
        { "255 characters stay whole", long248, {}, long248 + "_Copy_1" },
        { "256 lose one character", long249, {}, long249.substr(1) + "_Copy_1" },
        { "longer ones lose their beginning", long250, {}, long250.substr(2) + "_Copy_1" },
        { "numbers of two digits", "M", { "M_Copy_1", "M_Copy_2", "M_Copy_3", "M_Copy_4", "M_Copy_5", "M_Copy_6",
            "M_Copy_7", "M_Copy_8", "M_Copy_9" }, "M_Copy_10" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string copy;
        EXPECT_EQ(MakeFreeCopyName(c.source, copy, [&](const std::string& name) { return c.taken.count(name) > 0; }), 0);
        EXPECT_EQ(copy, c.copy);
        EXPECT_LE(copy.size(), 255u);
    }
}

} // namespace
} // namespace editor
