// How a comparison line's status shows: its text, state image and colour for each combination of
// flags, and how statuses roll up into the line above.
#include "editor/compare/diff_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace editor {
namespace {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

VDiffCompareStatus StatusOf(bool compared, bool different, bool missing, bool unique)
{
    VDiffCompareStatus status;
    status.mCompared = compared;
    status.mDifferent = different;
    status.mMissing = missing;
    status.mUnique = unique;
    return status;
}

TEST(StatusPresentation, TextImageAndColourOfEachCombination)
{
    struct Case
    {
        bool compared, different, missing, unique;
        const char* text;
        int image;
        std::uint32_t colour;
    };
    for (const Case& c : {
             Case { true, false, false, true, "", 12, Rgb(0, 0, 0) },
             Case { true, false, false, false, "", 13, Rgb(0, 0, 0) },
             Case { true, true, false, true, "Difference", 14, Rgb(180, 0, 0) },
             Case { true, true, false, false, "Difference", 15, Rgb(180, 0, 0) },
             Case { false, true, false, true, "Difference", 14, Rgb(180, 0, 0) },
             Case { true, true, true, true, "Difference Missing", 16, Rgb(140, 60, 0) },
             Case { true, true, true, false, "Difference Missing", 16, Rgb(140, 60, 0) },
             Case { true, false, true, true, "Missing", 16, Rgb(0, 0, 180) },
             Case { false, false, true, false, "Missing", 16, Rgb(0, 0, 180) },
             Case { false, false, false, true, "No Comparison", 17, Rgb(20, 20, 20) },
             Case { false, false, false, false, "No Comparison", 17, Rgb(20, 20, 20) },
         }) {
        SCOPED_TRACE(std::string("compared ") + (c.compared ? "1" : "0") + " different " + (c.different ? "1" : "0")
            + " missing " + (c.missing ? "1" : "0") + " unique " + (c.unique ? "1" : "0"));
        const VDiffCompareStatus status = StatusOf(c.compared, c.different, c.missing, c.unique);
        EXPECT_EQ(status.StatusText(), c.text);
        EXPECT_EQ(status.ImageNumber(), c.image);
        EXPECT_EQ(status.ImageIdx(), c.image * 0x1000);
        EXPECT_EQ(status.TextColor(), c.colour);
        EXPECT_EQ(status.IsEqualLine(), c.compared && !c.different && !c.missing);
    }
}

TEST(StatusPresentation, RollingUpCarriesEachFlagThatSpoilsTheLine)
{
    struct Case
    {
        const char* what;
        VDiffCompareStatus other;
        bool compared, different, missing, unique;
    };
    for (const Case& c : {
             Case { "equal", StatusOf(true, false, false, true), true, false, false, true },
             Case { "different", StatusOf(true, true, false, true), true, true, false, true },
             Case { "missing", StatusOf(true, false, true, true), true, true, true, true },
             Case { "not compared", StatusOf(false, false, false, true), false, false, false, true },
             Case { "not unique", StatusOf(true, false, false, false), true, false, false, false },
         }) {
        SCOPED_TRACE(c.what);
        VDiffCompareStatus status;
        status.mExists = { true, false };
        status.Merge(c.other);
        EXPECT_EQ(status.mCompared, c.compared);
        EXPECT_EQ(status.mDifferent, c.different);
        EXPECT_EQ(status.mMissing, c.missing);
        EXPECT_EQ(status.mUnique, c.unique);
        EXPECT_TRUE(status.mExists[0]);
        EXPECT_FALSE(status.mExists[1]);
    }
    // Once spoiled, an equal line rolled in mends nothing.
    VDiffCompareStatus spoiled = StatusOf(false, true, true, false);
    spoiled.Merge(VDiffCompareStatus());
    EXPECT_FALSE(spoiled.mCompared);
    EXPECT_TRUE(spoiled.mDifferent);
    EXPECT_TRUE(spoiled.mMissing);
    EXPECT_FALSE(spoiled.mUnique);
}

} // namespace
} // namespace editor
