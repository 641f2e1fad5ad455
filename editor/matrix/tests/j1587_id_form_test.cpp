// The J1587 dialog's rules without windows: kinds, numbers, pages and the checks of OK.
#include "editor/matrix/j1587_id_form.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// The top byte selects the kind, with 0 for PID, 1 for PPID and 2 for PCMD, and the low bits hold
// the number. The page is the number divided by 256, plus one, so 300 is on page 2.
TEST(J1587IdForm, SplitsKindNumberAndPage)
{
    J1587IdForm form(false, true);
    form.SetIds(0x0100012C, 0);
    form.Open();
    EXPECT_EQ(form.controls.kindText, "PPID");
    EXPECT_EQ(form.controls.numberText, "300");
    EXPECT_EQ(form.controls.pageText, "2");
    EXPECT_TRUE(form.controls.numberEnabled);
    EXPECT_EQ(form.KindEntries(), (std::vector<std::string> { "PID", "PPID", "PCMD" }));
    // With false as the second constructor argument PID is the one kind on offer.
    EXPECT_EQ(J1587IdForm(false, false).KindEntries(), (std::vector<std::string> { "PID" }));

    // True as the first argument switches the number to hexadecimal, so 16 reads "0x10". A PCMD
    // has no page, hence the empty text.
    J1587IdForm command(true, true);
    command.SetIds(0x02000010, 0);
    command.Open();
    EXPECT_EQ(command.controls.kindText, "PCMD");
    EXPECT_EQ(command.controls.numberText, "0x10");
    EXPECT_EQ(command.controls.pageText, "");
}

TEST(J1587IdForm, NumberAndKindChangesShowThePage)
{
    J1587IdForm form(false, true);
    form.SetIds(0, 0);
    form.Open();
    form.controls.numberText = "300";
    form.NumberLeft();
    EXPECT_EQ(form.controls.pageText, "2");
    EXPECT_EQ(form.Number(), 300);
    // Hexadecimal input is accepted in a decimal form and rewritten as decimal when the field is
    // left. 511 is the last number of page 2.
    form.controls.numberText = "0x1FF";
    form.NumberLeft();
    EXPECT_EQ(form.controls.numberText, "511");
    EXPECT_EQ(form.controls.pageText, "2");
    // Unreadable text falls back to 0, which belongs to page 1.
    form.controls.numberText = "junk";
    form.NumberLeft();
    EXPECT_EQ(form.controls.numberText, "0");
    EXPECT_EQ(form.controls.pageText, "1");

    // The page text has to vanish for a PCMD and come back with the next paged kind, although the
    // number itself did not change.
    form.controls.kindText = "PCMD";
    form.KindChanged();
    EXPECT_EQ(form.controls.pageText, "");
    form.controls.kindText = "PID";
    form.KindChanged();
    EXPECT_EQ(form.controls.pageText, "1");

    // Leaving the number keeps the kind chosen in the box; a text that names no kind keeps the last.
    const struct
    {
        const char* chosen;
        const char* kind;
        const char* page;
    } leaves[] = { { "PCMD", "PCMD", "" }, { "PPID", "PPID", "1" }, { "bogus", "PPID", "1" } };
    for (const auto& leave : leaves) {
        SCOPED_TRACE(leave.chosen);
        form.controls.kindText = leave.chosen;
        form.controls.numberText = "7";
        form.NumberLeft();
        EXPECT_EQ(form.controls.kindText, leave.kind);
        EXPECT_EQ(form.controls.pageText, leave.page);
        EXPECT_EQ(form.Number(), 7);
    }
}

// Accept checks the kind, then the range that this kind allows, and composes the identifier if
// both pass. PPID 2047 is the highest number accepted and 2048 is refused, while a PCMD ends at
// 255.
TEST(J1587IdForm, OkComposesTheIdentifierAndItsFormat)
{
    const struct
    {
        const char* name;
        const char* kind;
        const char* number;
        J1587IdForm::Field field;
        const char* text;
        // Identifier and format are compared for accepted rows; the zeros in refused rows are
        // placeholders.
        std::uint32_t id;
        int format;
    } cases[] = {
        { "PID 300", "PID", "300", J1587IdForm::Field::None, "", 0x0000012C, 11 },
        { "PPID 300", "PPID", "300", J1587IdForm::Field::None, "", 0x0100012C, 12 },
        { "PCMD 255", "PCMD", "255", J1587IdForm::Field::None, "", 0x020000FF, 12 },
        { "PCMD 256", "PCMD", "256", J1587IdForm::Field::Number, "Please enter a value between 0 and 255.", 0,
            0 },
        { "PID 2048", "PID", "2048", J1587IdForm::Field::Number, "Please enter a value between 0 and 2047.",
            0, 0 },
        { "PPID 2047", "PPID", "2047", J1587IdForm::Field::None, "", 0x010007FF, 12 },
        { "invalid kind", "INVALID", "1", J1587IdForm::Field::Kind, "Please enter a valid type.", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        J1587IdForm form(false, true);
        // Opening with an invalid kind shows that the accepted result comes from the controls and
        // not from the identifier the form started with.
        form.SetIds(0x05000001, 0x05000001);
        form.Open();
        form.controls.kindText = c.kind;
        form.controls.numberText = c.number;
        // A null lookup skips the search for identifiers already in use.
        const J1587IdForm::Problem problem = form.Accept(nullptr);
        EXPECT_EQ(problem.field, c.field);
        EXPECT_EQ(problem.text, c.text);
        if (!problem) {
            EXPECT_EQ(form.GetId(), c.id);
            int format = 0;
            EXPECT_TRUE(form.GetIdFormat(format));
            EXPECT_EQ(format, c.format);
        }
    }
}

// As long as the kind is invalid there is no format to report and OK is refused at the kind,
// before the number matters.
TEST(J1587IdForm, AnInvalidKindOpensAsInvalid)
{
    J1587IdForm form(false, true);
    form.SetIds(0x05000001, 0);
    form.Open();
    EXPECT_EQ(form.controls.kindText, "INVALID");
    EXPECT_FALSE(form.controls.numberEnabled);
    int format = 0;
    EXPECT_FALSE(form.GetIdFormat(format));
    EXPECT_EQ(form.Accept(nullptr).field, J1587IdForm::Field::Kind);
}

TEST(J1587IdForm, OkRefusesAnIdentifierInUse)
{
    J1587IdForm form(true, true);
    form.SetIds(0x0100012C, 0x0100012C);
    form.Open();
    // Stands in for the database: it knows one foreign message, which sits right next to the
    // form's own identifier.
    auto lookup = [](std::uint32_t id) -> std::optional<std::string> {
        return id == 0x0100012D ? std::optional<std::string>("Taken") : std::nullopt;
    };
    // PPID with number 0x12D composes 0x0100012D, the taken one. The refusal points at the number
    // field and prints the identifier in hexadecimal without its leading zero.
    form.controls.numberText = "0x12D";
    const J1587IdForm::Problem problem = form.Accept(lookup);
    EXPECT_EQ(problem.field, J1587IdForm::Field::Number);
    EXPECT_EQ(
        problem.text, "Message ID '0x100012D' is already used by message 'Taken'. Please use another ID.");
    // Back at the original number, the same form accepts, so the earlier refusal leaves nothing
    // behind.
    form.controls.numberText = "0x12C";
    EXPECT_FALSE(form.Accept(lookup));
}

} // namespace
} // namespace editor
