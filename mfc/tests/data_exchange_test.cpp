/*
 * Runs the DDX and DDV functions in both directions, which the first argument of CDataExchange
 * picks: false loads the value into the control, true saves the control's text into the value.
 * TextControls takes the window's place and keeps texts and length limits by control id. A value
 * refused while saving both puts up a message, collected by ScriptedUi, and throws
 * VDataExchangeFailure.
 */
#include "mfc/data_exchange.h"

#include "mfc/tests/text_controls.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using mfctest::TextControls;

TEST(DataExchange, TextGoesBothWays)
{
    TextControls controls;
    std::string value = "Engine";
    CDataExchange load(false, &controls);
    DDX_Text(&load, 1001, value);
    EXPECT_EQ(controls.texts[1001], "Engine");
    EXPECT_EQ(load.ControlId(), 1001);

    controls.texts[1001] = "Gearbox";
    CDataExchange save(true, &controls);
    DDX_Text(&save, 1001, value);
    EXPECT_EQ(value, "Gearbox");
}

TEST(DataExchange, WithoutWindowTextsAreEmpty)
{
    std::string value = "kept?";
    CDataExchange save(true);
    DDX_Text(&save, 7, value);
    // Saving without a window overwrites the value with an empty text; the old one is not kept.
    EXPECT_EQ(value, "");
}

TEST(DataExchange, DoubleReadsDecimalOrFails)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // Blanks around the number and a leading plus are accepted, but the whole text has to be one
    // decimal number: "1.5x" fails although it starts with 1.5, and "0x10" and "inf" fail although
    // strtod would take them.
    const Case cases[] = {
        { " 0.10 ", true, 0.1 },
        { "-1e3", true, -1000.0 },
        { "+2", true, 2.0 },
        { "1/4", false, 0 },
        { "0x10", false, 0 },
        { "inf", false, 0 },
        { "", false, 0 },
        { "1.5x", false, 0 },
        // only number characters, but not one number
        { "1-2", false, 0 },
        { "1e", false, 0 },
        { "1.2.3", false, 0 },
        { "-", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh one for each case, so the boxes checked below come from this case alone.
        platform::ui::ScriptedUi ui;
        TextControls controls;
        controls.texts[5] = c.text;
        CDataExchange save(true, &controls);
        // No case yields -9, so finding it afterwards proves that a failed conversion left the
        // value alone.
        double value = -9.0;
        if (c.ok) {
            DDX_Text(&save, 5, value);
            EXPECT_DOUBLE_EQ(value, c.value);
            EXPECT_TRUE(ui.boxes().empty());
        } else {
            try {
                DDX_Text(&save, 5, value);
                ADD_FAILURE() << "no failure";
            } catch (const VDataExchangeFailure& failure) {
                EXPECT_EQ(failure.ControlId(), 5);
            }
            EXPECT_DOUBLE_EQ(value, -9.0);
            EXPECT_EQ(ui.texts(), std::vector<std::string> { "Please enter a number." });
        }
    }
}

TEST(DataExchange, DoubleLoadsFifteenDigits)
{
    TextControls controls;
    double value = 0.1 + 0.2;
    CDataExchange load(false, &controls);
    DDX_Text(&load, 5, value);
    // The sum is 0.30000000000000004 at 17 digits; rounding to 15 drops the tail.
    EXPECT_EQ(controls.texts[5], "0.3");
    value = 1e20;
    DDX_Text(&load, 5, value);
    EXPECT_EQ(controls.texts[5], "1e+20");
}

TEST(DataExchange, MaxCharsLimitsOrFails)
{
    platform::ui::ScriptedUi ui;
    TextControls controls;
    CDataExchange load(false, &controls);
    // DDV_MaxChars takes no control id: it works on the control prepared last, so this call has to
    // come first.
    load.PrepareEditCtrl(12);
    // Loading only sets the limit; 300 characters over a limit of 255 raise no message.
    DDV_MaxChars(&load, std::string(300, 'a'), 255);
    EXPECT_EQ(controls.limits[12], 255);
    EXPECT_TRUE(ui.boxes().empty());

    CDataExchange save(true, &controls);
    save.PrepareEditCtrl(12);
    DDV_MaxChars(&save, std::string(255, 'a'), 255);
    // Two-byte characters count once.
    std::string umlauts;
    for (int i = 0; i < 255; ++i)
        umlauts += "\xC3\xA4";
    // 510 bytes but 255 characters, so just within the limit.
    DDV_MaxChars(&save, umlauts, 255);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_THROW(DDV_MaxChars(&save, std::string(256, 'a'), 255), VDataExchangeFailure);
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Please enter no more than 255 characters." });
}

TEST(DataExchange, MinMaxLong)
{
    platform::ui::ScriptedUi ui;
    CDataExchange load(false);
    // 99 lies outside 0 to 10, yet loading does not check the range.
    DDV_MinMaxLong(&load, 99, 0, 10);
    CDataExchange save(true);
    save.PrepareEditCtrl(3);
    // The upper bound itself is allowed; 11 is the first value refused.
    DDV_MinMaxLong(&save, 10, 0, 10);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_THROW(DDV_MinMaxLong(&save, 11, 0, 10), VDataExchangeFailure);
    EXPECT_EQ(ui.texts(), std::vector<std::string> { "Please enter an integer between 0 and 10." });
}

} // namespace
} // namespace editor
