/*
 * Runs the dialog exchange functions against fake text controls, with message boxes scripted and
 * beeps counted. An exchange built with true saves from the control into the variable; one built
 * with false loads the other way. A refused save is seen as a VDataExchangeFailure carrying the
 * control's number together with one recorded box, while a bad name met on loading is seen as a
 * beep. The fixture installs program-wide state (settings, beep handler, number format) and undoes
 * it after each test. Boxes and control texts accumulate within a test, so table-driven cases set
 * or clear what they examine.
 */
#include "editor/exchange/dialog_exchange.h"

#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "mfc/tests/text_controls.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

namespace ui = platform::ui;
using mfctest::TextControls;

// Every call names this control, so a failure or a current control can be compared with one known
// number.
constexpr int kEdit = 1017;

// Installs the settings the length checks read, counts beeps and answers the message boxes.
class Exchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEditorAppSettings(&app);
        // The handler captures this fixture, so it must not stay installed longer than the fixture
        // lives; the one it replaces is kept for TearDown.
        previousBeep = SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        SetBeepHandler(previousBeep);
        // The settings pointer refers to a member of this fixture and would dangle in the next
        // test if it stayed set.
        SetEditorAppSettings(nullptr);
        // The number format is program-wide and DefaultFormatIsTheSetting changes it, so each test
        // leaves it at 2, even one that stops early.
        SetNumberFormat(2);
    }

    VSgbAppSettings app;
    BeepHandler previousBeep;
    int beeps = 0;
    ui::ScriptedUi boxes;
    TextControls controls;
};

TEST_F(Exchange, NumbersAreShownInTheirFormat)
{
    struct Case
    {
        const char* name;
        long value;
        int format;
        const char* text;
    };
    const Case cases[] = {
        { "hex", 255, 2, "0xFF" },
        { "hex zero", 0, 2, "0x0" },
        { "hex negative", -1, 2, "0xFFFFFFFF" },
        { "decimal", 255, 1, "255" },
        { "decimal negative", -12, 0, "-12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataExchange load(false, &controls);
        // The exchange takes a non-const reference even when loading, so the constant row is
        // copied first.
        long value = c.value;
        DDX_Number(&load, kEdit, value, c.format);
        EXPECT_EQ(controls.texts[kEdit], c.text);
        EXPECT_EQ(load.ControlId(), kEdit);
        // The int overload must give the same text as the long one: -1 is shown as 0xFFFFFFFF
        // under format 2 whichever type holds it.
        int small = static_cast<int>(c.value);
        DDX_Number(&load, kEdit, small, c.format);
        EXPECT_EQ(controls.texts[kEdit], c.text);
    }
    // The largest 32-bit value tells the unsigned overload apart: converted through a signed
    // 32-bit number it would be shown as -1.
    unsigned long big = 0xFFFFFFFFul;
    CDataExchange load(false, &controls);
    DDX_Number(&load, kEdit, big, 1);
    EXPECT_EQ(controls.texts[kEdit], "4294967295");
}

// A number field takes only a whole number: letters, an empty field, a number past 32 bits and a
// negative one where none is allowed are refused with a box that says what the field takes, the
// exchange fails on that field and the old value stays.
TEST_F(Exchange, NumbersAreReadWholeAndAnyOtherTextIsRefusedWithTheOldValueKept)
{
    struct Case
    {
        const char* text;
        int format;
        bool valid;
        long value; ///< what a signed field reads
        bool unsignedValid; ///< whether an unsigned field takes it
    };
    // Under format 2 plain digits are hexadecimal: "12" reads as 1 * 16 + 2 = 18 and "1FF" as 256
    // + 240 + 15 = 511. Under format 1 the prefix decides, so "0x1f" is 31 but "12a" is refused.
    // Hexadecimal text may fill all 32 bits, so a signed field reads "0xFFFFFFFF" as -1, whereas
    // decimal 2147483648 is one past the signed maximum and fits the unsigned field alone.
    const Case cases[] = {
        { "0x1f", 1, true, 31, true },
        { "0X10", 1, true, 16, true },
        { " 42 ", 1, true, 42, true },
        { "-7", 1, true, -7, false },
        { "1FF", 2, true, 511, true },
        { "FF", 2, true, 255, true },
        { "0xFFFFFFFF", 2, true, -1, true },
        { "12", 2, true, 18, true },
        { "2147483647", 1, true, 2147483647, true },
        { "-2147483648", 1, true, -2147483647L - 1, false },
        { "12a", 1, false, 0, false },
        { "eight", 1, false, 0, false },
        { "", 1, false, 0, false },
        { "  ", 2, false, 0, false },
        { "-", 1, false, 0, false },
        { "0x", 1, false, 0, false },
        { "0xG1", 2, false, 0, false },
        { "1 2", 1, false, 0, false },
        { "2147483648", 1, false, 0, true },
        { "99999999999", 1, false, 0, false },
        { "0x100000000", 2, false, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" under " << c.format);
        controls.texts[kEdit] = c.text;
        // Generic over the variable's type so that the long, int and unsigned long overloads go
        // through identical checks. It returns true when the exchange threw, and clears the boxes
        // first so that the count belongs to this one call.
        const auto refused = [&](auto& value) {
            boxes.clear();
            CDataExchange save(true, &controls);
            try {
                DDX_Number(&save, kEdit, value, c.format);
            } catch (const VDataExchangeFailure& failure) {
                EXPECT_EQ(failure.ControlId(), kEdit);
                EXPECT_EQ(boxes.boxes().size(), 1u);
                // EXPECT_EQ does not stop the test, so the index below needs its own guard against
                // an empty list.
                if (!boxes.boxes().empty()) {
                    EXPECT_NE(boxes.boxes()[0].text.find("Please enter an integer value!"), std::string::npos)
                        << boxes.boxes()[0].text;
                }
                return true;
            }
            EXPECT_TRUE(boxes.boxes().empty());
            return false;
        };
        // No row reads as 12345, so finding it afterwards shows that a refused text left the
        // variable untouched.
        long value = 12345;
        EXPECT_EQ(refused(value), !c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 12345);
        int small = 12345;
        EXPECT_EQ(refused(small), !c.valid);
        EXPECT_EQ(small, c.valid ? static_cast<int>(c.value) : 12345);
        unsigned long whole = 12345;
        EXPECT_EQ(refused(whole), !c.unsignedValid);
        // The table holds the signed reading, which can differ from the unsigned one ("0xFFFFFFFF"
        // is listed as -1), so the unsigned value is compared just for refused texts.
        if (!c.unsignedValid) {
            EXPECT_EQ(whole, 12345u);
        }
    }
}

TEST_F(Exchange, DefaultFormatIsTheSetting)
{
    SetNumberFormat(2);
    long value = 31;
    CDataExchange load(false, &controls);
    DDX_NumberDefault(&load, kEdit, value);
    EXPECT_EQ(controls.texts[kEdit], "0x1F");
    SetNumberFormat(1);
    // The same exchange and value now give decimal text, which shows that the setting is read at
    // the call and not when the exchange is built.
    DDX_NumberDefault(&load, kEdit, value);
    EXPECT_EQ(controls.texts[kEdit], "31");
    // hexadecimal digits without "0x" are no decimal number: refused, the value kept
    controls.texts[kEdit] = "1F";
    CDataExchange save(true, &controls);
    EXPECT_THROW(DDX_NumberDefault(&save, kEdit, value), VDataExchangeFailure);
    EXPECT_EQ(value, 31);
    SetNumberFormat(2);
    // With the format back at 2 the unchanged text "1F" is accepted as 16 + 15 = 31, and the
    // exchange that threw before can be used again.
    DDX_NumberDefault(&save, kEdit, value);
    EXPECT_EQ(value, 31);
}

TEST_F(Exchange, DoubleShowsTheStoredValue)
{
    struct Case
    {
        const char* text;
        double value;
        const char* shown;
    };
    // Fractions, a hexadecimal prefix and exponents are all accepted on saving. The stored value
    // keeps full precision; just the text written back is cut to fifteen digits, so "1/3" stores
    // 1.0 / 3 and shows 0.333333333333333.
    const Case cases[] = {
        { "0.10", 0.1, "0.1" },
        { "1/4", 0.25, "0.25" },
        { "0x1F", 31.0, "31" },
        { "1e3", 1000.0, "1000" },
        { "1.2345678901234567", 1.2345678901234567, "1.23456789012346" }, // fifteen significant digits
        { "1/3", 1.0 / 3, "0.333333333333333" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        controls.texts[kEdit] = c.text;
        CDataExchange save(true, &controls);
        // No row expects -1, so a call that stored nothing would be noticed.
        double value = -1;
        DDX_Double(&save, kEdit, value);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(controls.texts[kEdit], c.shown);
    }
    EXPECT_TRUE(boxes.boxes().empty());

    controls.texts[kEdit] = "12abc";
    CDataExchange save(true, &controls);
    double value = 4.5;
    EXPECT_THROW(DDX_Double(&save, kEdit, value), VDataExchangeFailure);
    EXPECT_DOUBLE_EQ(value, 4.5);
    // Comparing the whole list proves both the wording and that exactly one box appeared.
    EXPECT_EQ(boxes.texts(), std::vector<std::string> { "Please enter a number." });
}

TEST_F(Exchange, NodeNameWithBlankFailsSavingAndBeepsLoading)
{
    CDataExchange save(true, &controls);
    try {
        DDV_NodeName(&save, kEdit, "Engine ECU", true);
        // Reached only if the check returned, since a failing save leaves by exception.
        ADD_FAILURE() << "the exchange went on";
    } catch (const VDataExchangeFailure& failure) {
        EXPECT_EQ(failure.ControlId(), kEdit);
    }
    // ASSERT rather than EXPECT, because the next lines index the first box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("Invalid Sigbase symbol"), std::string::npos);
    EXPECT_NE(boxes.boxes()[0].text.find("A symbol cannot contain spaces!"), std::string::npos);
    EXPECT_EQ(beeps, 0);

    CDataExchange load(false, &controls);
    // Loading the same bad name must return normally, as there is no user entry to hold back yet;
    // it beeps, and the box count stays at the one from the save.
    DDV_NodeName(&load, kEdit, "Engine ECU", true);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(controls.limits[kEdit], 255);
}

TEST_F(Exchange, SymbolLengthCheck)
{
    // Tried around the limit of 32: 33 characters pass while the length check is off, 32 pass with
    // it on, and 33 with it on fail.
    app.Settings().nodeNameLen = 32;
    const std::string name33(33, 'n');
    CDataExchange save(true, &controls);
    DDV_NodeName(&save, kEdit, name33, false);
    DDV_NodeName(&save, kEdit, std::string(32, 'n'), true);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_THROW(DDV_NodeName(&save, kEdit, name33, true), VDataExchangeFailure);
    ASSERT_EQ(boxes.boxes().size(), 1u);

    // Each kind has its own setting.
    app.Settings().messageNameLen = 40;
    DDV_MessageName(&save, kEdit, name33, true);
    app.Settings().environmentVariableLen = 10;
    // Eleven characters against a limit of ten. The message name before it and the signal name
    // after it pass with 33 characters under limits of 40 and 33, so the two boxes counted at the
    // end come from the node and the environment variable.
    EXPECT_THROW(DDV_EnvVarName(&save, kEdit, "abcdefghijk", true), VDataExchangeFailure);
    app.Settings().signalNameLen = 33;
    DDV_SignalName(&save, kEdit, name33, true);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(Exchange, TextChecks)
{
    struct Case
    {
        const char* name;
        // A plain function pointer lets checks with different extra arguments share one table. The
        // lambdas capture nothing, which the conversion requires; kEdit is a constant and needs no
        // capture.
        void (*check)(CDataExchange*, const std::string&);
        std::string text;
        bool fails;
    };
    // The rows sit at the edges: 256 characters against the limit of 255, nine digits against
    // eight, five BCD digits against a maximum of four. A BCD maximum of 0 means no limit, and an
    // object name must not be empty even when it is not marked as required.
    const Case cases[] = {
        { "empty object name", [](CDataExchange* x, const std::string& t) { DDV_ObjectName(x, kEdit, t, false); }, "",
            true },
        { "quote in text", [](CDataExchange* x, const std::string& t) { DDV_Text(x, kEdit, t); }, "a\"b", true },
        { "plain text", [](CDataExchange* x, const std::string& t) { DDV_Text(x, kEdit, t); }, "any text", false },
        { "empty text allowed", [](CDataExchange* x, const std::string& t) { DDV_Text(x, kEdit, t); }, "", false },
        { "text over 255", [](CDataExchange* x, const std::string& t) { DDV_Text(x, kEdit, t); },
            std::string(256, 'x'), true },
        { "identifier digit first",
            [](CDataExchange* x, const std::string& t) { DDV_Identifier(x, kEdit, t, true, false); }, "1abc", true },
        { "identifier ok", [](CDataExchange* x, const std::string& t) { DDV_Identifier(x, kEdit, t, true, false); },
            "_abc1", false },
        { "digits", [](CDataExchange* x, const std::string& t) { DDV_DigitString(x, kEdit, t); }, "12345678", false },
        { "nine digits", [](CDataExchange* x, const std::string& t) { DDV_DigitString(x, kEdit, t); }, "123456789",
            true },
        { "letter among digits", [](CDataExchange* x, const std::string& t) { DDV_DigitString(x, kEdit, t); }, "12a",
            true },
        { "BCD without maximum",
            [](CDataExchange* x, const std::string& t) { DDV_BCDLength(x, kEdit, t, 0); }, "123456789012", false },
        { "BCD over maximum", [](CDataExchange* x, const std::string& t) { DDV_BCDLength(x, kEdit, t, 4); }, "12345",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        CDataExchange save(true, &controls);
        bool failed = false;
        try {
            c.check(&save, c.text);
        } catch (const VDataExchangeFailure&) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(boxes.boxes().size(), c.fails ? 1u : 0u);
    }
}

TEST_F(Exchange, WarningCanBeAccepted)
{
    // 25: a blank in an identifier checked in warning mode.
    CDataExchange save(true, &controls);
    boxes.answer(ui::IDOK);
    // Returning without an exception is the check here: OK accepts the warning, while the same
    // text answered with Cancel fails the exchange. Both calls ask, hence two boxes.
    DDV_Identifier(&save, kEdit, "a b", true, true);
    boxes.answer(ui::IDCANCEL);
    EXPECT_THROW(DDV_Identifier(&save, kEdit, "a b", true, true), VDataExchangeFailure);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(Exchange, MinMaxFocusesItsControl)
{
    CDataExchange save(true, &controls);
    // Another control is made current first, so a failure that merely reported the last prepared
    // control would carry 1 instead of kEdit.
    save.PrepareEditCtrl(1);
    try {
        DDV_MinMaxLongCtrl(&save, kEdit, 300, 0, 255);
        ADD_FAILURE();
    } catch (const VDataExchangeFailure& failure) {
        EXPECT_EQ(failure.ControlId(), kEdit);
    }
}

} // namespace
} // namespace editor
