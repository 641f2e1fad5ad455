// The scaling calculator: the fit through two points in both forms, the first open's inputs, the
// formula text with OK, and the remembered inputs after OK and Cancel.
#include "trelliq/channels/calculate_scalar_dialog.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/channels/tests/channels_test_app.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/settings/settings.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using vork::String;

// The settings outlive a single dialog, so a test that expects the default inputs has to blank
// them first. The dialog keeps separate pairs: ia and ib for the plain form, ria and rib for the
// reciprocal one.
void forgetInputs()
{
    for (const wchar_t* key : { L"CalculateScalarDialog/values/ia", L"CalculateScalarDialog/values/ib",
             L"CalculateScalarDialog/values/ria", L"CalculateScalarDialog/values/rib" })
        wxGetApp().settings().setValue(key, vork::Variant(String()));
}

TEST(LinearScaling, FitThroughTwoPoints)
{
    struct Case
    {
        const char* name;
        bool reciprocal;
        double xa, ya, xb, yb;
        bool ok;
        double multiplier, offset;
    };
    // The multiplier is the change of output over the change of input: "plain, falling" gives (-1
    // - 0) / (4 - 2) = -0.5 and the offset 0 + 0.5 * 2 = 1. The reciprocal form fits over 1 / X:
    // (3 - 5) / (0.5 - 1) = 4, with the offset 5 - 4 = 1. Equal outputs are refused like equal
    // inputs.
    const Case cases[] = {
        { "plain", false, 0, 10, 1, 12, true, 2, 10 },
        { "plain, falling", false, 2, 0, 4, -1, true, -0.5, 1 },
        { "outputs either side of zero", false, 0, -1, 1, 1, true, 2, -1 },
        { "reciprocal", true, 1, 5, 2, 3, true, 4, 1 },
        { "equal inputs", false, 3, 1, 3, 2, false, 0, 0 },
        { "equal outputs", true, 1, 2, 4, 2, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinearScaling s;
        s.reciprocal = c.reciprocal;
        EXPECT_EQ(s.fitPoints(c.xa, c.ya, c.xb, c.yb), c.ok);
        // Checked for refused fits too, which must leave the multiplier at 0; the offset and the
        // way back through evaluate count only for accepted ones.
        EXPECT_DOUBLE_EQ(s.multiplier, c.multiplier);
        if (!c.ok)
            continue;
        EXPECT_DOUBLE_EQ(s.offset, c.offset);
        EXPECT_DOUBLE_EQ(s.evaluate(c.xa), c.ya);
        EXPECT_DOUBLE_EQ(s.evaluate(c.xb), c.yb);
    }
    LinearScaling r;
    r.reciprocal = true;
    r.multiplier = 4;
    EXPECT_EQ(r.evaluate(0), 0.0); // never divides by zero
}

TEST(CalculateScalarDialog, FirstOpenAndFormula)
{
    forgetInputs();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    struct Case
    {
        const char* name;
        bool reciprocal;
        double a, b;
    };
    // The reciprocal form starts at 1 and 2 rather than 0 and 1, as 1 / X has no value at 0.
    for (const Case& c : { Case { "plain", false, 0, 1 }, Case { "reciprocal", true, 1, 2 } }) {
        SCOPED_TRACE(c.name);
        auto* d = new CalculateScalarDialog(frame);
        LinearScaling s;
        s.reciprocal = c.reciprocal;
        s.multiplier = 2;
        s.offset = 10;
        // The outputs follow from the scaling at the default inputs: 10 and 12 in the plain form,
        // 2 / 1 + 10 = 12 and 2 / 2 + 10 = 11 in the reciprocal one.
        d->setScaling(s);
        EXPECT_EQ(d->inputA()->value(), c.a);
        EXPECT_EQ(d->inputB()->value(), c.b);
        EXPECT_EQ(d->outputA()->value(), s.evaluate(c.a));
        EXPECT_EQ(d->outputB()->value(), s.evaluate(c.b));
        EXPECT_EQ(d->formulaText(), c.reciprocal ? L"Y = (2 / X) + 10" : L"Y = (2 * X) + 10");
        EXPECT_TRUE(d->okButton()->IsEnabled());
        d->Destroy();
    }

    auto* d = new CalculateScalarDialog(frame);
    d->setScaling(LinearScaling());
    d->inputA()->setValue(0);
    d->outputA()->setValue(10);
    d->inputB()->setValue(1);
    d->outputB()->setValue(12);
    // The points set with setValue are followed by an explicit recompute, whereas the
    // setBuddyValue calls further down update the formula by themselves.
    d->recompute();
    EXPECT_EQ(d->formulaText(), L"Y = (2 * X) + 10");
    // Equal inputs: no scaling, and OK is disabled until the inputs differ again.
    d->inputB()->setBuddyValue(0);
    EXPECT_EQ(d->formulaText(), L"Invalid Scaling");
    EXPECT_FALSE(d->okButton()->IsEnabled());
    // The outputs are still 10 and 12, so the slope becomes (12 - 10) / (2 - 0) = 1.
    d->inputB()->setBuddyValue(2);
    EXPECT_EQ(d->formulaText(), L"Y = (1 * X) + 10");
    EXPECT_TRUE(d->okButton()->IsEnabled());
    d->Show();
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(d, "calculate_scalar_dialog");
    d->Destroy();
    frame->Destroy();
    // Destroy only schedules a top-level window for deletion; the events pumped here let it happen
    // before the stored geometry is checked.
    qor::testing::pumpFor(20);
    EXPECT_FALSE(wxGetApp().settings().getValue(L"CalculateScalarDialog/geometry").toString().empty());
}

// The two points of a scaling of 2 and 10 and its formula.
TEST(CalculateScalarDialog, LayoutTable)
{
    forgetInputs();
    // A geometry stored by an earlier dialog could change the size and with it the layout compared
    // below.
    wxGetApp().settings().setValue(L"CalculateScalarDialog/geometry", vork::Variant(String()));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* d = new CalculateScalarDialog(frame);
    LinearScaling s;
    s.multiplier = 2;
    s.offset = 10;
    d->setScaling(s);
    d->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, QOR_TEST_DATA "/layouts/calculate_scalar_dialog.txt"));
    d->Destroy();
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A remembered input that is no number gives way to the default.
TEST(CalculateScalarDialog, ARememberedInputThatIsNoNumber)
{
    forgetInputs();
    // Only the second reciprocal input is spoilt; the reciprocal scaling below is what makes the
    // dialog look at this key.
    wxGetApp().settings().setValue(L"CalculateScalarDialog/values/rib", vork::Variant(String(L"junk")));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* d = new CalculateScalarDialog(frame);
    LinearScaling s;
    s.reciprocal = true;
    s.multiplier = 2;
    d->setScaling(s);
    EXPECT_EQ(d->inputA()->value(), 1);
    EXPECT_EQ(d->inputB()->value(), 2);
    d->Destroy();
    frame->Destroy();
    qor::testing::pumpFor(20);
    // Takes the junk value out again, so that it does not reach later tests.
    forgetInputs();
}

// The inputs stand under "Input (X)", each output beside its input, and the two columns share the
// dialog's width.
TEST(CalculateScalarDialog, PointsStandInTwoEqualColumns)
{
    forgetInputs();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* d = new CalculateScalarDialog(frame);
    d->setScaling(LinearScaling());
    // Sets a size of its own, scaled for the display, so the widths compared below do not depend
    // on a remembered geometry.
    d->SetSize(d->FromDIP(wxSize(600, 240)));
    d->Layout();
    const wxRect inA = d->inputA()->GetRect();
    const wxRect outA = d->outputA()->GetRect();
    const wxRect inB = d->inputB()->GetRect();
    const wxRect outB = d->outputB()->GetRect();
    EXPECT_EQ(inA.y, outA.y);
    EXPECT_EQ(inB.y, outB.y);
    EXPECT_GT(inB.y, inA.GetBottom());
    EXPECT_EQ(inA.x, inB.x);
    EXPECT_EQ(outA.x, outB.x);
    EXPECT_GT(outA.x, inA.GetRight());
    // One pixel of difference is allowed, as an odd width cannot be halved evenly.
    EXPECT_NEAR(inA.width, outA.width, 1);
    // Equal widths alone would also hold for two narrow fields; together they must fill more than
    // half of the dialog.
    EXPECT_GT(inA.width + outA.width, d->GetClientSize().x / 2);
    d->Destroy();
    frame->Destroy();
    qor::testing::pumpFor(20);
}

TEST(CalculateScalarDialog, OkRemembersTheInputsAndCancelDoesNot)
{
    forgetInputs();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    struct Case
    {
        const char* name;
        int button;
        const wchar_t* remembered;
    };
    // Cancel has to come first: it expects nothing stored, and the OK run leaves "3" behind for
    // the check after the loop.
    for (const Case& c : { Case { "Cancel", wxID_CANCEL, L"" }, Case { "OK", wxID_OK, L"3" } }) {
        SCOPED_TRACE(c.name);
        auto* d = new CalculateScalarDialog(frame);
        d->setScaling(LinearScaling());
        int accepted = 0;
        d->accepted.connect(d, [&] { ++accepted; });
        // Must exist before ShowModal, which blocks until the dialog is answered; the function
        // given here does that from inside the modal loop.
        vork::gui::wx::testing::DialogAnswerer answerer("calculate_scalar_modal", [&](wxDialog* dialog) {
            // Only the first point is changed. The second input keeps its default of 1, so the
            // inputs differ and OK can be clicked.
            d->inputA()->setBuddyValue(3);
            d->outputA()->setBuddyValue(7);
            if (c.button == wxID_OK)
                d->okButton()->SendClick();
            else
                vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
        });
        const int answer = d->ShowModal();
        EXPECT_EQ(answer, c.button);
        EXPECT_EQ(accepted, c.button == wxID_OK ? 1 : 0);
        // Read before Destroy, so the value must have been stored by the answer itself and not by
        // the dialog's end.
        EXPECT_EQ(wxGetApp().settings().getValue(L"CalculateScalarDialog/values/ia").toString(), c.remembered);
        d->Destroy();
    }
    // The next open takes the remembered inputs.
    auto* d = new CalculateScalarDialog(frame);
    // The default would be 0, so the 3 below can only come from the settings written by the OK
    // run.
    d->setScaling(LinearScaling());
    EXPECT_EQ(d->inputA()->value(), 3);
    d->Destroy();
    frame->Destroy();
    qor::testing::pumpFor(20);
}

} // namespace
