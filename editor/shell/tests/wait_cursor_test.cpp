// The wait cursor of long commands: shown once for nested scopes, taken away at the end of the
// outermost one, also when an exception leaves it.
#include "editor/shell/wait_cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace editor {
namespace {

class WaitCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = SetWaitCursorShow([this](bool shown) { changes.push_back(shown); });
    }
    void TearDown() override { SetWaitCursorShow(previous); }

    std::vector<bool> changes;
    VSgbWaitCursorShow previous;
};

TEST_F(WaitCursorTest, NestedScopesShowItOnceUntilTheOutermostEnds)
{
    EXPECT_FALSE(IsWaitCursorShown());
    {
        VSgbWaitCursor outer;
        EXPECT_TRUE(IsWaitCursorShown());
        EXPECT_EQ(changes, std::vector<bool> { true });
        {
            VSgbWaitCursor inner;
            EXPECT_TRUE(IsWaitCursorShown());
        }
        EXPECT_TRUE(IsWaitCursorShown());
        EXPECT_EQ(changes, std::vector<bool> { true });
    }
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
}

TEST_F(WaitCursorTest, AnExceptionTakesItAway)
{
    EXPECT_THROW(
        {
            VSgbWaitCursor outer;
            VSgbWaitCursor inner;
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
}

TEST_F(WaitCursorTest, WithoutAWayToShowItOnlyTheStateIsKept)
{
    SetWaitCursorShow({});
    {
        VSgbWaitCursor wait;
        EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_FALSE(IsWaitCursorShown());
    EXPECT_TRUE(changes.empty());
    // The way installed before comes back.
    const VSgbWaitCursorShow none = SetWaitCursorShow(previous);
    EXPECT_FALSE(none);
}

} // namespace
} // namespace editor
