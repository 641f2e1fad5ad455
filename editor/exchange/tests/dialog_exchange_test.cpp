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

constexpr int kEdit = 1017;

// Installs the settings the length checks read, counts beeps and answers the message boxes.
class Exchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEditorAppSettings(&app);
        previousBeep = SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        SetBeepHandler(previousBeep);
        SetEditorAppSettings(nullptr);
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
        long value = c.value;
        DDX_Number(&load, kEdit, value, c.format);
        EXPECT_EQ(controls.texts[kEdit], c.text);
        EXPECT_EQ(load.ControlId(), kEdit);
        int small = static_cast<int>(c.value);
        DDX_Number(&load, kEdit, small, c.format);
        EXPECT_EQ(controls.texts[kEdit], c.text);
    }
    unsigned long big = 0xFFFFFFFFul;
    CDataExchange load(false, &controls);
    DDX_Number(&load, kEdit, big, 1);
    EXPECT_EQ(controls.texts[kEdit], "4294967295");
}

TEST_F(Exchange, NumbersAreReadAndBadTextGivesZero)
{
    struct Case
    {
        const char* text;
        int format;
        long value;
    };
    const Case cases[] = {
        { "0x1f", 1, 31 },
        { "0X10", 1, 16 },
        { "12a", 1, 0 },
        { "", 1, 0 },
        { "-7", 1, -7 },
        { "1FF", 2, 511 },
        { "FF", 2, 255 },
        { "0xG1", 2, 0 },
        { "0xFFFFFFFF", 2, -1 },
        { "12", 2, 18 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " under " << c.format);
        controls.texts[kEdit] = c.text;
        CDataExchange save(true, &controls);
        long value = 12345;
        DDX_Number(&save, kEdit, value, c.format);
        EXPECT_EQ(value, c.value);
        int small = 12345;
        DDX_Number(&save, kEdit, small, c.format);
        EXPECT_EQ(small, static_cast<int>(c.value));
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Exchange, DefaultFormatIsTheSetting)
{
    SetNumberFormat(2);
    long value = 31;
    CDataExchange load(false, &controls);
    DDX_NumberDefault(&load, kEdit, value);
    EXPECT_EQ(controls.texts[kEdit], "0x1F");
    SetNumberFormat(1);
    DDX_NumberDefault(&load, kEdit, value);
    EXPECT_EQ(controls.texts[kEdit], "31");
    controls.texts[kEdit] = "1F";
    CDataExchange save(true, &controls);
    DDX_NumberDefault(&save, kEdit, value);
    EXPECT_EQ(value, 0);
}

TEST_F(Exchange, DoubleShowsTheStoredValue)
{
    struct Case
    {
        const char* text;
        double value;
        const char* shown;
    };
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
    EXPECT_EQ(boxes.texts(), std::vector<std::string> { "Please enter a number." });
}

TEST_F(Exchange, NodeNameWithBlankFailsSavingAndBeepsLoading)
{
    CDataExchange save(true, &controls);
    try {
        DDV_NodeName(&save, kEdit, "Engine ECU", true);
        ADD_FAILURE() << "the exchange went on";
    } catch (const VDataExchangeFailure& failure) {
        EXPECT_EQ(failure.ControlId(), kEdit);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("Invalid Sigbase symbol"), std::string::npos);
    EXPECT_NE(boxes.boxes()[0].text.find("A symbol cannot contain spaces!"), std::string::npos);
    EXPECT_EQ(beeps, 0);

    CDataExchange load(false, &controls);
    DDV_NodeName(&load, kEdit, "Engine ECU", true);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(controls.limits[kEdit], 255);
}

TEST_F(Exchange, SymbolLengthCheck)
{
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
        void (*check)(CDataExchange*, const std::string&);
        std::string text;
        bool fails;
    };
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
    DDV_Identifier(&save, kEdit, "a b", true, true);
    boxes.answer(ui::IDCANCEL);
    EXPECT_THROW(DDV_Identifier(&save, kEdit, "a b", true, true), VDataExchangeFailure);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(Exchange, MinMaxFocusesItsControl)
{
    CDataExchange save(true, &controls);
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
