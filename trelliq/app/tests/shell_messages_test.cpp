// Message helpers inside and outside automation calls, property exceptions, text helpers.
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/user_settings.h"

#include "testing/testsupport.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/widgets/icon.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <stdexcept>

using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::LogCapture;

namespace {

// Checks the message helpers with and without an automation call in progress. This guard raises
// comCallDepth() for as long as its scope lasts, and its destructor lowers it again even when a
// test leaves early. While the depth is raised, the helpers answer wxID_CANCEL at once and keep
// their text for comLastError(). Otherwise they open a modal dialog, which a DialogAnswerer must
// close and count, so the answerer is created before the helper is called.
struct AutomationCall
{
    AutomationCall() { ++comCallDepth(); }
    ~AutomationCall() { decrementAutomationCallDepth(); }
};

} // namespace

TEST(ShellMessages, AutomationCallsShowNothingAndKeepTheLastText)
{
    // No dialog is expected here. Should one open, it is closed and counted, and the test fails on
    // the count and does not hang.
    DialogAnswerer answerer("automation-box", [](wxDialog* d) { d->EndModal(wxID_OK); });
    wxFrame window(nullptr, wxID_ANY, "owner");
    {
        AutomationCall call;
        EXPECT_EQ(showErrorMessage("first failure", &window), wxID_CANCEL);
        EXPECT_EQ(comLastError(), vork::String("first failure"));
        // Cancel comes back although OK is the one button asked for, so callers can tell that
        // nobody answered.
        EXPECT_EQ(showWarningMessage("second failure", wxOK, &window), wxID_CANCEL);
        EXPECT_EQ(comLastError(), vork::String("second failure"));
        // The heading is what comLastError() keeps; the details are not part of it.
        EXPECT_EQ(showDetailedMessage("third", "details", okButtonList("", true, vork::gui::wx::Icon())), wxID_CANCEL);
        EXPECT_EQ(comLastError(), vork::String("third"));
    }
    EXPECT_EQ(answerer.count(), 0);
}

TEST(ShellMessages, OutsideAutomationTheBoxIsShown)
{
    std::string seen;
    DialogAnswerer answerer("error-box", [&seen](wxDialog* d) {
        seen = shelltest::dialogText(d);
        d->EndModal(wxID_OK);
    });
    EXPECT_EQ(showErrorMessage("Something broke"), wxID_OK);
    EXPECT_EQ(answerer.count(), 1);
    // dialogText() ends each label with a line break but returns a message box's text bare, so
    // this match also shows that a message box was used.
    EXPECT_EQ(seen, "Something broke");
}

TEST(ShellMessages, PropertyExceptionBeforeTheMainWindowIsLogged)
{
    // windows that earlier tests closed are gone once the loop has been idle
    qor::testing::pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    // The test rests on there being no window at all, so it stops here if one is left over.
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr);
    ASSERT_TRUE(wxTopLevelWindows.empty());
    LogCapture capture;
    DialogAnswerer answerer("property", [](wxDialog* d) { d->EndModal(wxID_OK); });
    // The two escaped bytes are one accented letter in UTF-8; they must reach the log unchanged.
    HandlePropertyException(std::runtime_error("value \xc3\xa9 out of range"));
    EXPECT_EQ(capture.matching("HandlePropertyException"),
        std::vector<std::string> { "Error: HandlePropertyException:value \xc3\xa9 out of range" });
    EXPECT_EQ(answerer.count(), 0);
}

TEST(ShellMessages, HexTextAndJoinByTable)
{
    struct Row
    {
        std::uint64_t value;
        const char* text;
    };
    // Capital letters, no prefix and no leading zeros: 255 gives FF. Zero still gives one digit,
    // and the last row uses all 64 bits.
    const Row rows[] = { { 0, "0" }, { 10, "A" }, { 255, "FF" }, { 0x1000, "1000" },
        { 0xFFFFFFFFFFFFFFFFull, "FFFFFFFFFFFFFFFF" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(hexText(row.value), vork::String(row.text));
    }
    EXPECT_EQ(joinStrings({ "a", "b", "c" }, ", "), vork::String("a, b, c"));
    EXPECT_EQ(joinStrings({ "a" }, ", "), vork::String("a"));
    EXPECT_EQ(joinStrings({}, ", "), vork::String());
}

TEST(ShellMessages, WindowGeometryReadsBack)
{
    wxFrame window(nullptr, wxID_ANY, "geometry");
    // An empty text is refused, which the caller sees as false.
    EXPECT_FALSE(applyWindowGeometry(&window, vork::String()));
    EXPECT_TRUE(applyWindowGeometry(&window, "10,20,300,200,0,0,0"));
    EXPECT_EQ(window.GetSize(), wxSize(300, 200));
    // A text with just a position is accepted too and leaves the size at 300 x 200.
    EXPECT_TRUE(applyWindowGeometry(&window, "30,40"));
    EXPECT_EQ(window.GetSize(), wxSize(300, 200));
}

TEST(ShellMessages, TheOkButtonOfADetailedMessageIsTheDefaultOnlyWhenAskedAndEndsIt)
{
    for (bool isDefault : { true, false }) {
        SCOPED_TRACE(isDefault ? "default" : "not default");
        const std::vector<vork::gui::wx::TaskDialogButton> buttons = okButtonList("Fine", isDefault, vork::gui::wx::Icon());
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0].id, wxID_OK);
        EXPECT_EQ(buttons[0].label, vork::String("Fine"));
        bool wasDefault = false, clicked = false;
        DialogAnswerer answerer("detailed-ok", [&](wxDialog* d) {
            auto* ok = d->FindWindow(wxID_OK);
            wasDefault = ok && d->GetDefaultItem() == ok;
            clicked = vork::gui::wx::testing::clickButton(d, wxID_OK);
            // A click that works has already ended the dialog. If it has not, this keeps the test
            // from hanging, and the Cancel makes the check for wxID_OK fail.
            if (d->IsModal())
                d->EndModal(wxID_CANCEL); // the click did not end it
        });
        EXPECT_EQ(showDetailedMessage("Saved", "every page", buttons), wxID_OK);
        EXPECT_EQ(answerer.count(), 1);
        // A missing button would also leave wasDefault false and so pass for not default; this
        // check rules that out.
        EXPECT_TRUE(clicked);
        EXPECT_EQ(wasDefault, isDefault);
    }
}

TEST(ShellMessages, SettingTextsFallBackToTheDefaultWhenAbsentOrNull)
{
    UserSettings& settings = UserSettings::instance();
    settings.setValue("tests/settingText/text", vork::Variant(vork::String("stored")));
    settings.setValue("tests/settingText/empty", vork::Variant(vork::String()));
    settings.setValue("tests/settingText/null", vork::Variant::null());
    struct Row
    {
        const char* key;
        const char* expected;
    };
    // A stored empty text counts as a value and comes back empty. The default stands in for a
    // stored null and for the last key, which is not set above.
    const Row rows[] = {
        { "tests/settingText/text", "stored" },
        { "tests/settingText/empty", "" },
        { "tests/settingText/null", "fallback" },
        { "tests/settingText/absent", "fallback" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(vork::toUtf8(readSettingString(row.key, "fallback")), row.expected);
    }
}
