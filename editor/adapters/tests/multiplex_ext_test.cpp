// Extended multiplexing: value-range texts shown, parsed and validated, and the large-value question.
#include "adapter_test_support.h"

namespace editor::testing {
namespace {

class MultiplexExt : public AdapterTest
{
};

TEST_F(MultiplexExt, RangeTextsAreShownInTheNumberFormat)
{
    struct Case
    {
        const char* text;
        int numberFormat;
        const char* shown;
    };
    const Case cases[] = {
        { "0-0;3-5", 1, "0;3-5" },
        { "0-0;3-5", 2, "0x0;0x3-0x5" },
        { "7", 1, "" }, // a piece without "-" is never stored and shows nothing
        { "7-7;8", 1, "7" },
        { "1-2;;3-4", 1, "1-2;3-4" },
        // A leading "0x" or "0X" reads hexadecimal, a leading 0 alone does not.
        { "0x5-0x9", 1, "5-9" },
        { "0X1F-0X20", 1, "31-32" },
        { "010-012", 1, "10-12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.numberFormat));
        SetNumberFormat(c.numberFormat);
        EXPECT_EQ(FormatValueRangesText(c.text, 1, nullptr), c.shown);
    }
}

// The hexadecimal prefix reads alike in either case; radix 2 reads hexadecimal without it.
TEST_F(MultiplexExt, SingleValuesReadInTheirRadix)
{
    struct Case
    {
        const char* text;
        int radix;
        std::uint32_t value;
    };
    const Case cases[] = {
        { "0x1f", 1, 31 },
        { "0X1F", 1, 31 },
        { "0x 1F", 1, 31 },
        { "0X 1F", 1, 31 },
        { "0x+1F", 1, 31 },
        { "0X+1F", 1, 31 },
        { "0x1f", 2, 31 },
        { "0X1F", 2, 31 },
        { "0X 1F", 2, 31 },
        { "1F", 2, 31 },
        { "31", 1, 31 },
        { "031", 1, 31 },
        { "1F", 1, 1 }, // decimal digits up to the first other character
        { "0xG", 1, 0 },
        { "0XG", 1, 0 },
        { "G", 2, 0 },
        { "", 1, 0 },
        { "", 2, 0 },
        { "0xFFFFFFFF", 1, 0xFFFFFFFFu },
        { "0XFFFFFFFF", 1, 0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.radix));
        EXPECT_EQ(ParseMultiplexorValue(c.text, c.radix), c.value);
    }
}

TEST_F(MultiplexExt, ValidationOfTypedTexts)
{
    Open("");
    SetNumberFormat(1);
    struct Case
    {
        const char* text;
        int code;
        std::vector<std::string> params;
    };
    const Case cases[] = {
        { "1-5;5-9", 232, { "5-9", "1-5" } },
        { "5-1", 231, { "5-1" } },
        { "1--3", 230, { "1--3" } },
        { "-3", 230, { "-3" } },
        { "3-", 230, { "3-" } },
        { "1-0x1G", 230, { "1-0x1G" } },
        { "", 230, { "" } },
        { "1-2;;3-4", 0, {} },
        { "0x10-0x20; 40 - 50;", 0, {} },
        { "1-2;", 0, {} },
        // One trailing separator ends the text; it is no piece of its own.
        { "0-5;", 0, {} },
        { "0-0;", 0, {} },
        // Touching at one value overlaps in either order; neighbours do not.
        { "5-9;1-5", 232, { "1-5", "5-9" } },
        { "1-4;5-9", 0, {} },
        { "5-9;1-4", 0, {} },
        { "0-32767", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int accepted = -1;
        const VValidationResult entry = ValidateValueRangesText(c.text, &db(), accepted);
        EXPECT_EQ(entry.Code(), c.code);
        EXPECT_EQ(entry.Params(), c.params);
        EXPECT_EQ(accepted, 1);
    }
    // With NumberFormat 2 a typed piece is hexadecimal.
    SetNumberFormat(2);
    VValueRange range;
    EXPECT_EQ(ParseValueRange("10", 2, range), 1);
    EXPECT_EQ(range.first, 16u);
    EXPECT_TRUE(ui.boxes().empty()) << "no value above 0x7FFF";
}

TEST_F(MultiplexExt, OnlyTheStoredKindOfPieceIsParsedFromTheRow)
{
    std::vector<VValueRange> ranges;
    ParseValueRanges("1-3;7;0x10-0x12;;9-9", ranges);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0], (VValueRange { 1, 3 }));
    EXPECT_EQ(ranges[1], (VValueRange { 16, 18 }));
    EXPECT_EQ(ranges[2], (VValueRange { 9, 9 }));
}

TEST_F(MultiplexExt, LargeValuesAreAskedOncePerDatabase)
{
    Open("");
    SetNumberFormat(1);
    int accepted = -1;
    ui.answer(platform::ui::IDNO);
    VValidationResult entry = ValidateValueRangesText("40000-40000", &db(), accepted);
    EXPECT_EQ(entry.Code(), 233);
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNO);

    // Either end above 0x7FFF asks.
    ui.answer(platform::ui::IDNO);
    EXPECT_EQ(ValidateValueRangesText("0-32768", &db(), accepted).Code(), 233);
    ASSERT_EQ(ui.boxes().size(), 2u);

    ui.answer(platform::ui::IDYES);
    entry = ValidateValueRangesText("40000-40000", &db(), accepted);
    EXPECT_EQ(entry.Code(), 0);
    EXPECT_EQ(accepted, 1);
    entry = ValidateValueRangesText("50000-60000", &db(), accepted);
    EXPECT_EQ(entry.Code(), 0);
    EXPECT_EQ(ui.boxes().size(), 3u); // not asked again
    // Without a database nothing is asked.
    EXPECT_EQ(ValidateValueRangesText("0-70000", nullptr, accepted).Code(), 0);
}

TEST_F(MultiplexExt, RowsReadThroughTheProvider)
{
    Open("BO_ 100 M: 8 Engine\n SG_ Sel M : 0|8@1+ (1,0) [0|255] \"\" Dash\n"
         " SG_ A m1 : 8|8@1+ (1,0) [0|0] \"\" Dash\n SG_ B m2 : 8|8@1+ (1,0) [0|0] \"\" Dash\n\n"
         "SG_MUL_VAL_ 100 A Sel 1-3, 7-7;\nSG_MUL_VAL_ 100 B Sel 3-4;\n");
    ASSERT_EQ(db().multiplexExts.size(), 2u);
    VMultiplexExtAd& rowA = **db().multiplexExts.begin();
    VMultiplexExtAd& rowB = **std::next(db().multiplexExts.begin());
    EXPECT_EQ(rowA.GetOwnerName(), "M");
    EXPECT_TRUE(rowA.IsMultiValued());
    EXPECT_FALSE(rowA.HasLargeValues());
    EXPECT_TRUE(rowA.Overlaps(rowB)); // 3 in both

    VMessageSignalAd& sel = *db().FindMessageSignal("M", "Sel");
    VMessageSignalAd& a = *db().FindMessageSignal("M", "A");
    VMessageSignalAd& b = *db().FindMessageSignal("M", "B");
    EXPECT_EQ(a.GetMultiplexExtAd(), &rowA);
    EXPECT_EQ(a.GetMultiplexor(), &sel);
    EXPECT_TRUE(sel.IsMultiplexor());
    SetNumberFormat(1);
    EXPECT_EQ(a.GetMultiplexingText(), "Sel = 1-3;7");
    // Rows whose ranges share a value are present together: A and B on the same bits overlap.
    EXPECT_EQ(b.SetOffset(8, db()).Type(), 65);

    // A copy equals its row and takes its ranges back on assignment; another row differs.
    VMultiplexExtAd copy(rowA);
    EXPECT_TRUE(copy == rowA);
    EXPECT_TRUE(rowA == rowA);
    EXPECT_FALSE(rowA == rowB);
    copy = rowA;
    EXPECT_EQ(copy.GetValueRangesText(), rowA.GetValueRangesText());
    EXPECT_TRUE(copy == rowA);
}

} // namespace
} // namespace editor::testing
