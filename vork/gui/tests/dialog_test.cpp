// The dialog base: button routing, the guarded accept and reject, geometry through its settings
// property, centring, self-destruction when hidden; and the layout steps.
#include "vork/gui/dialog.h"
#include "vork/gui/sizer_builder.h"

#include "testing/testsupport.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/exception.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings_property.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/validate.h>
#include <wx/weakref.h>

#include <optional>
#include <vector>

namespace {

using vork::gui::wx::Dialog;
using vork::gui::wx::SizerBuilder;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Records which guarded operation onButton chose, without ending anything.
class RoutingDialog : public Dialog
{
public:
    RoutingDialog()
        : Dialog(nullptr, "routing")
    {
    }
    // Neither override calls the base, so the dialog is neither hidden nor ended and the test can
    // read the choice afterwards. An empty route means that onButton called neither of them.
    void runGuarded(wxCommandEvent&) override { route = "accept"; }
    void rejectGuarded(wxCommandEvent&) override { route = "reject"; }
    std::string route;
};

// A validator whose answer the test sets; counts transfers.
class TestValidator : public wxValidator
{
public:
    // Holds pointers to the test's own variables, so the test can change the answer between two
    // clicks and read the count later. Those variables have to outlive the use of the dialog's
    // controls.
    TestValidator(bool* valid, int* transfers)
        : valid_(valid)
        , transfers_(transfers)
    {
    }
    // A window keeps a clone of the validator it is given, not the temporary passed to its
    // constructor. The clone shares both pointers, so what it counts still reaches the test.
    wxObject* Clone() const override { return new TestValidator(valid_, transfers_); }
    bool Validate(wxWindow*) override { return *valid_; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override
    {
        ++*transfers_;
        return true;
    }

private:
    bool* valid_;
    int* transfers_;
};

// Gives queued events 20 ms and then runs one idle pass. Destroy on a top-level window only
// schedules the deletion, and the idle pass is where the toolkit carries it out, so tests call
// this before they look at a weak reference or go on to the next window.
void processIdle()
{
    qor::testing::pumpFor(20);
    wxTheApp->ProcessIdle();
}

TEST(DialogRouting, ButtonTable)
{
    struct Case
    {
        const char* name;
        int affirmative;
        int escape;
        int id;
        std::string route; // "accept", "reject", "apply", or "skip"
    };
    // Each row sets the dialog's affirmative and escape ids and then sends one button id. The
    // pairs matter: the same OK accepts when it is the affirmative id and is skipped when Yes is,
    // and Cancel rejects only while no other escape id has been set.
    const Case cases[] = {
        { "OK accepts", wxID_OK, wxID_ANY, wxID_OK, "accept" },
        { "5100 under affirmative 5103 is skipped", wxID_YES, wxID_ANY, wxID_OK, "skip" },
        { "the affirmative 5103 accepts", wxID_YES, wxID_ANY, wxID_YES, "accept" },
        { "Apply applies", wxID_OK, wxID_ANY, wxID_APPLY, "apply" },
        { "an affirmative Apply accepts", wxID_APPLY, wxID_ANY, wxID_APPLY, "accept" },
        { "Cancel rejects under escape -1", wxID_OK, wxID_ANY, wxID_CANCEL, "reject" },
        { "Cancel is skipped under escape 5104", wxID_OK, wxID_NO, wxID_CANCEL, "skip" },
        { "the escape 5104 rejects", wxID_OK, wxID_NO, wxID_NO, "reject" },
        { "another id is skipped", wxID_OK, wxID_ANY, 5200, "skip" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new RoutingDialog;
        bool valid = true;
        int transfers = 0;
        // Gives Apply something to transfer: the count going from 0 to 1 is the only trace that an
        // apply leaves here.
        new wxTextCtrl(
            dialog, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, TestValidator(&valid, &transfers));
        dialog->SetAffirmativeId(c.affirmative);
        dialog->SetEscapeId(c.escape);
        wxCommandEvent event(wxEVT_BUTTON, c.id);
        dialog->onButton(event);
        std::string route = dialog->route;
        // An empty route is told apart by its side effects: a skipped event is "skip", else
        // exactly one transfer is "apply". "nothing" matches no row, so an id that was swallowed
        // without effect fails the comparison, and so does an apply that transferred twice.
        if (route.empty())
            route = event.GetSkipped() ? "skip" : transfers == 1 ? "apply" : "nothing";
        EXPECT_EQ(route, c.route);
        dialog->Destroy();
    }
}

// Apply validates before it transfers, and it leaves the dialog open either way. The same event is
// sent twice with only the validator's answer changed, so the count going from 0 to 1 is due to
// that answer alone.
TEST(DialogRouting, ApplyWithAFailingValidatorKeepsTheValues)
{
    auto* dialog = new Dialog(nullptr, "apply");
    bool valid = false;
    int transfers = 0;
    new wxTextCtrl(
        dialog, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, TestValidator(&valid, &transfers));
    dialog->Show();
    wxCommandEvent apply(wxEVT_BUTTON, wxID_APPLY);
    dialog->onButton(apply);
    EXPECT_EQ(transfers, 0);
    EXPECT_TRUE(dialog->IsShown());
    valid = true;
    dialog->onButton(apply);
    EXPECT_EQ(transfers, 1);
    EXPECT_TRUE(dialog->IsShown());
    dialog->Destroy();
}

TEST(DialogModal, AcceptWaitsForTheValidatorAndRejectEnds)
{
    auto* dialog = new Dialog(nullptr, "Modal dialog");
    bool valid = false;
    int transfers = 0;
    new wxTextCtrl(
        dialog, wxID_ANY, "", wxPoint(10, 10), wxDefaultSize, 0, TestValidator(&valid, &transfers));
    new wxButton(dialog, wxID_OK, "OK", wxPoint(10, 50));
    new wxButton(dialog, wxID_CANCEL, "Cancel", wxPoint(100, 50));
    dialog->SetSize(240, 120);
    int accepted = 0, rejected = 0;
    dialog->accepted.connect(nullptr, [&] { ++accepted; });
    dialog->rejected.connect(nullptr, [&] { ++rejected; });
    bool stayedOpen = false;
    {
        // The block ends this answerer before the next one is made. Two registered hooks would
        // both be entered for the second run, and each would queue its own answer.
        DialogAnswerer answerer("dialog-modal", [&](wxDialog* d) {
            clickButton(d, wxID_OK); // the validator refuses: still open
            // Read between the two clicks, since after ShowModal has returned it could no longer
            // tell whether OK or Cancel ended the run.
            stayedOpen = d->IsModal();
            // The validator still refuses at this point, so a run that ends here shows that
            // rejecting does not ask it.
            clickButton(d, wxID_CANCEL);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(rejected, 1);

    // The same dialog object runs a second time, so its guard and its modal state must have been
    // reset by the first run. The single transfer counted below belongs to this accept, as the
    // refused one and the cancelled one add none.
    valid = true;
    DialogAnswerer again("dialog-modal-ok", [](wxDialog* d) { clickButton(d, wxID_OK); });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(transfers, 1);
    dialog->Destroy();
}

// A modal dialog ended while another run goes on over it (a box or a book opened from it; a run
// that has ended handles what came meanwhile before it returns: an Escape for the dialog under it)
// ends once its own run is the innermost again, with the code it was ended with: the toolkit ends a
// run only from within its own loop, and would hide the dialog and leave its run going, its parent
// disabled for good.
TEST(DialogModal, EndedWhileAnotherRunGoesOnOverItItEndsOnceThatRunHasReturned)
{
    const struct
    {
        const char* name;
        bool innerFirst; // the run over it ended before it is
    } cases[] = { { "while the run over it goes on", false }, { "as the run over it returns", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* outer = new Dialog(nullptr, "Outer dialog");
        new wxButton(outer, wxID_CANCEL, "Cancel", wxPoint(10, 50));
        outer->SetSize(240, 120);
        int outerRuns = 0;
        // Starts as true and is overwritten in the inner dialog's answer, right after the outer
        // one was ended.
        bool outerShownWhileInnerRan = true;
        int innerAnswer = 0;
        {
            DialogAnswerer answerer("dialog-ended-under-another", [&](wxDialog* d) {
                // One answerer serves both dialogs. The outer's answer comes first and opens the
                // inner one, whose ShowModal brings the answerer in again, nested, with the inner
                // dialog as d.
                if (d == outer) {
                    ++outerRuns;
                    wxDialog inner(outer, wxID_ANY, "Inner dialog");
                    innerAnswer = inner.ShowModal();
                    // Returns without ending the outer dialog, because the inner one's answer has
                    // already done so. If that EndModal were lost, the outer run would have
                    // nothing left to end it.
                    return;
                }
                // The two rows differ only in the order of the two EndModal calls. In the second
                // row the inner run has been told to end but its ShowModal has not returned yet,
                // so it is still the innermost run when the outer dialog is ended.
                if (c.innerFirst)
                    d->EndModal(wxID_OK);
                outer->EndModal(wxID_CANCEL);
                outerShownWhileInnerRan = outer->IsShown();
                if (!c.innerFirst)
                    d->EndModal(wxID_OK);
            });
            // An outer run that was hidden but not ended would keep ShowModal from returning, and
            // the checks below would not be reached; the deadline is there for that case.
            const qor::testing::Deadline deadline(60000, "the outer dialog's run never returned");
            EXPECT_EQ(outer->ShowModal(), wxID_CANCEL);
        }
        // One answer for the outer dialog shows that it was not run again to get it closed.
        EXPECT_EQ(outerRuns, 1);
        EXPECT_EQ(innerAnswer, wxID_OK);
        EXPECT_FALSE(outer->IsModal());
        EXPECT_FALSE(outer->IsShown());
        // Checked only where the inner run was still going on; in the other row that run was
        // already ending when the value was read.
        if (!c.innerFirst)
            EXPECT_TRUE(outerShownWhileInnerRan) << "hidden under the run that goes on";
        outer->Destroy();
        processIdle();
    }
}

// A popup menu's run counts as a modal run until its call has returned: an end of the session that
// comes while the menu is up waits for the chosen command to run on the window under it.
TEST(DialogModal, APopupMenusRunCountsUntilItsCallHasReturned)
{
    vork::gui::wx::watchModalRuns();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "popup", wxDefaultPosition, wxSize(240, 160));
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return frame->IsShownOnScreen(); }));
    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, "&First");
    // Empty until the menu opens, which keeps "the menu never showed" apart from "it showed and no
    // run was counted".
    std::optional<bool> whileShown;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent&) {
        // Later open events are ignored, so one Escape is sent and the first reading is kept.
        if (whileShown)
            return;
        whileShown = vork::gui::wx::modalRunUnderWay();
        // popupMenuSelection does not return while the menu is up, so the key that closes it has
        // to be sent from inside its own run. Escape chooses no entry, hence the wxID_NONE
        // expected below.
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    EXPECT_FALSE(vork::gui::wx::modalRunUnderWay());
    {
        const qor::testing::Deadline deadline(60000, "the popup menu's run never returned");
        EXPECT_EQ(vork::gui::wx::popupMenuSelection(*frame, menu, wxPoint(20, 20)), wxID_NONE);
    }
    // Stops the test before the optional is dereferenced, which must not happen while it is empty.
    ASSERT_TRUE(whileShown.has_value()) << "the menu never showed";
    EXPECT_TRUE(*whileShown);
    EXPECT_FALSE(vork::gui::wx::modalRunUnderWay());
    frame->Destroy();
    processIdle();
}

// The slot on accepted calls runGuarded again while the first accept is still under way. The count
// stays at 1 only if that inner call returns at once; without the guard the two would call each
// other without end. The return code is set even though no modal run is there to hand it back.
TEST(DialogModeless, AcceptHidesAndIgnoresReentry)
{
    auto* dialog = new Dialog(nullptr, "modeless");
    int accepted = 0;
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    dialog->accepted.connect(nullptr, [&] {
        ++accepted;
        dialog->runGuarded(event); // re-entry while the accept runs is ignored
    });
    dialog->Show();
    dialog->onButton(event);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(accepted, 1);
    dialog->Destroy();
}

TEST(DialogModeless, DestroyOnHide)
{
    auto* dialog = new Dialog(nullptr, "gone when hidden");
    wxWeakRef<wxDialog> weak(dialog);
    dialog->setDestroyOnHide(true);
    dialog->Show();
    // An idle pass with the dialog shown comes first: being shown must not count as a reason to
    // destroy it.
    processIdle();
    EXPECT_TRUE(weak);
    dialog->Hide();
    processIdle();
    // The weak reference turns null when the dialog is deleted. There is no Destroy after this
    // check, as the pointer is no longer valid by then.
    EXPECT_FALSE(weak);
}

TEST(DialogModeless, DestroyOnHideBesideAnotherTopWindow)
{
    // the toolkit's Destroy hides the dialog again while other top-level windows exist
    auto* other = new wxFrame(nullptr, wxID_ANY, "main");
    other->Show();
    auto* dialog = new Dialog(other, "gone when hidden");
    wxWeakRef<wxDialog> weak(dialog);
    dialog->setDestroyOnHide(true);
    dialog->Show();
    processIdle();
    dialog->Hide();
    processIdle();
    // Has to come before the frame is destroyed: the dialog is its child and would go with it,
    // which would make the reference null in any case.
    EXPECT_FALSE(weak);
    other->Destroy();
    processIdle();
}

TEST(DialogGeometry, ComesBackFromItsSettingsText)
{
    auto* dialog = new Dialog(nullptr, "geometry", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog->SetSize(wxRect(120, 130, 340, 220));
    auto property = dialog->geometryProperty("dialogs/geometry");
    const vork::Variant saved = property->value();
    // The first four numbers are the x, y, width and height set above.
    EXPECT_EQ(saved.toString(), vork::String("120,130,340,220,0,0,0"));
    // Position and size both change, so apply has to bring back all four numbers; a property that
    // restored only the place or only the size would fail the next check.
    dialog->SetSize(wxRect(10, 10, 200, 150));
    property->apply(saved);
    EXPECT_EQ(dialog->GetRect(), wxRect(120, 130, 340, 220));
    dialog->Destroy();
}

TEST(DialogPlacement, CentredOverAWindowInsideItsDisplay)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "over", wxPoint(100, 100), wxSize(400, 300));
    auto* dialog = new Dialog(frame, "centred");
    dialog->SetSize(200, 100);
    dialog->centreOn(frame);
    // The frame's extra size is split evenly on both sides: x = 100 + (400 - 200) / 2 = 200 and y
    // = 100 + (300 - 100) / 2 = 200.
    EXPECT_EQ(dialog->GetPosition(), wxPoint(200, 200));
    // a window partly off the display: the dialog stays inside it
    frame->SetSize(wxRect(1200, 900, 200, 100));
    dialog->SetSize(300, 200);
    dialog->centreOn(frame);
    // Plain centring would give x = 1200 + (200 - 300) / 2 = 1150 and y = 900 + (100 - 200) / 2 =
    // 850. The right edge would then be at 1450 and the lower one at 1050, past the 1280 by 1024
    // display, so the dialog is moved back to 980, 824.
    EXPECT_EQ(dialog->GetPosition(), wxPoint(1280 - 300, 1024 - 200));
    // The dialog is the frame's child and is destroyed with it, so it gets no Destroy of its own.
    frame->Destroy();
}

// Showing a dialog puts it over its parent's window unless it keeps where it stands (a stored place
// applied); a stored place at the screen's corner or partly off the display is not applied, and a
// place there is never kept.
TEST(DialogPlacement, ShowingKeepsOnlyAKeepablePlace)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "over", wxPoint(100, 100), wxSize(400, 300));
    frame->Show();
    processIdle();
    const wxRect area = wxDisplay(0u).GetClientArea();
    // A marker, not a place: rows that expect centring name it, and the real position is worked
    // out in the loop once the dialog's size is known.
    const wxPoint centred = wxDefaultPosition;
    const struct
    {
        const char* name;
        const char* stored; // restored before showing; null for none
        bool keepsPosition;
        wxPoint standing; // where it stands before it shows
        // The stored rows stand at 60, 70 and name another place, so the result tells which rule
        // applied: 30, 40 means the stored place was taken, 60, 70 that it was refused and the
        // dialog kept where it stood. A refused stored place does not lead to centring by itself;
        // only a standing place that cannot be kept, or a dialog that keeps none, does.
        wxPoint expected;
    } cases[] = {
        { "nothing stored", nullptr, false, wxPoint(30, 40), centred },
        { "a stored place, not kept", "30,40,200,100,0,0,0", false, wxPoint(60, 70), centred },
        { "a stored place on the display", "30,40,200,100,0,0,0", true, wxPoint(60, 70), wxPoint(30, 40) },
        { "the screen's corner stored", "0,0,200,100,0,0,0", true, wxPoint(60, 70), wxPoint(60, 70) },
        { "a stored place partly off the display", "1200,40,200,100,0,0,0", true, wxPoint(60, 70), wxPoint(60, 70) },
        { "keeping where it stands", nullptr, true, wxPoint(30, 40), wxPoint(30, 40) },
        { "keeping the screen's corner", nullptr, true, wxPoint(0, 0), centred },
        { "keeping a place partly off the display", nullptr, true, wxPoint(area.GetRight() - 50, 40), centred },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new Dialog(frame, "placed");
        dialog->SetClientSize(200, 100);
        // Moved before the stored geometry is restored, so that a refused text leaves the dialog
        // at this known place.
        dialog->Move(c.standing);
        if (c.stored)
            vork::restoreWindowGeometry(dialog, vork::String(c.stored));
        // Must be set before Show, which is where the dialog either stays or is centred.
        dialog->setKeepsPosition(c.keepsPosition);
        dialog->Show();
        processIdle();
        const wxSize size = dialog->GetSize();
        // Uses the dialog's whole size, as window decorations can make it larger than the client
        // size set above. For a size of exactly 200 by 100 the centred place is 200, 200 over the
        // 400 by 300 frame at 100, 100.
        const wxPoint expected
            = c.expected == centred ? wxPoint(100 + (400 - size.x) / 2, 100 + (300 - size.y) / 2) : c.expected;
        EXPECT_EQ(dialog->GetPosition(), expected);
        dialog->Destroy();
        processIdle();
    }
    frame->Destroy();
}

// A dialog centres on its parent's window, on the application's top window when it has no parent,
// and on the screen when there is neither.
TEST(DialogPlacement, TheCentringOwner)
{
    // Two frames, so that the owner found through the parent and the one found through the
    // application cannot be mistaken for each other.
    auto* top = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(10, 10), wxSize(300, 200));
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 400), wxSize(300, 200));
    auto* panel = new wxPanel(other);
    // The application's top window is shared by the whole test program; it is put back below,
    // before the frame standing in for it is destroyed.
    wxWindow* const previousTop = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(top);
    // The parent is a panel inside the frame, so the owner has to be found by going up to the
    // top-level window, not by taking the parent itself.
    auto* onOther = new Dialog(panel, "child");
    auto* orphan = new Dialog(nullptr, "orphan");
    EXPECT_EQ(onOther->centringOwner(), other);
    EXPECT_EQ(orphan->centringOwner(), top);
    wxTheApp->SetTopWindow(previousTop);
    onOther->Destroy();
    orphan->Destroy();
    other->Destroy();
    top->Destroy();
    processIdle();
}

// Fitting grows a dialog to its least size, but never beyond the client area of its display; a
// dialog that stands on no display is kept within the first one's.
TEST(DialogPlacement, FittingGrowsToTheLeastSizeWithinTheDisplay)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    // An empty area would make the expected sizes of the too large rows meaningless, so the test
    // ends here in that case.
    ASSERT_FALSE(area.IsEmpty());
    struct Case
    {
        const char* name;
        wxPoint position;
        wxSize least;
        wxSize expected;
    };
    // Width and height are limited separately: a least size of 9000 by 180 becomes the area's
    // width by 180, with the height left alone. The rows on no display repeat the small and the
    // too large case at -30000, -30000, where no display can be found from the dialog's position.
    const Case cases[] = {
        { "on the display, small", wxPoint(100, 100), wxSize(260, 180), wxSize(260, 180) },
        { "on the display, too large", wxPoint(100, 100), wxSize(9000, 8000), area.GetSize() },
        { "on the display, too wide", wxPoint(100, 100), wxSize(9000, 180), wxSize(area.width, 180) },
        { "on no display, small", wxPoint(-30000, -30000), wxSize(260, 180), wxSize(260, 180) },
        { "on no display, too large", wxPoint(-30000, -30000), wxSize(9000, 8000), area.GetSize() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new Dialog(nullptr, vork::String(), wxCAPTION | wxRESIZE_BORDER);
        // Starts at 50 by 40, smaller than each row's least size, so the expected size can only
        // come from fitToContent or the minimum, not from the size the dialog already had.
        dialog->SetSize(wxRect(c.position, wxSize(50, 40)));
        dialog->SetMinSize(c.least);
        dialog->fitToContent();
        EXPECT_EQ(dialog->GetSize(), c.expected);
        dialog->Destroy();
    }
}

TEST(SizerSteps, ThreeWindowsGetTwoSpacers)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "steps");
    wxWindow* windows[3]
        = { new wxWindow(frame, wxID_ANY), new wxWindow(frame, wxID_ANY), new wxWindow(frame, wxID_ANY) };
    wxSizer* reported = nullptr;
    SizerBuilder::Box box;
    // Differs from the default of 5 passed to add below, so a gap of 7 shows that the box's own
    // spacing wins over the default.
    box.spacing = 7;
    box.sizerOut = &reported;
    wxSizerItem* boxItem = SizerBuilder::add(box, 5, 1, wxEXPAND, 2);
    ASSERT_NE(boxItem, nullptr);
    // The second call asks for proportion 0 and no flags. It gets the existing item back, and the
    // proportion of 1 checked below shows that the later arguments did not change it.
    EXPECT_EQ(SizerBuilder::add(box, 5, 0, 0, 0), boxItem); // made once
    EXPECT_EQ(reported, box.sizer);
    EXPECT_EQ(box.sizer->GetOrientation(), wxVERTICAL);
    EXPECT_EQ(boxItem->GetSizer(), box.sizer);
    EXPECT_EQ(boxItem->GetProportion(), 1);
    // Bound by reference because a step takes the address of the window pointer, not the pointer
    // itself.
    for (wxWindow*& w : windows) {
        wxSizerItem* item = nullptr;
        SizerBuilder::Step step { &box, &w, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3, nullptr, &item };
        SizerBuilder::addWindow(step);
        ASSERT_NE(item, nullptr);
        // Vertical centring means nothing along a vertical box, whose height is shared out by
        // proportion, so the step drops that bit and keeps the border flags.
        EXPECT_EQ(item->GetFlag(), wxALL); // the vertical-centre bit is cleared
    }
    const wxSizerItemList& items = box.sizer->GetChildren();
    // Three windows and the two gaps between them; there is none before the first or after the
    // last.
    ASSERT_EQ(items.GetCount(), 5u);
    const char* kinds[5] = { "window", "spacer", "window", "spacer", "window" };
    int i = 0;
    for (auto node = items.GetFirst(); node; node = node->GetNext(), ++i) {
        SCOPED_TRACE(i);
        wxSizerItem* item = node->GetData();
        // One side is a std::string so that the texts are compared and not the addresses of two
        // literals.
        EXPECT_EQ(item->IsSpacer() ? "spacer" : item->IsWindow() ? "window" : "other", std::string(kinds[i]));
        if (item->IsSpacer()) {
            EXPECT_EQ(item->GetSpacer(), wxSize(0, 7)); // the gap runs along the box
        }
    }
    // Deleting the item frees the sizer and its items but not the windows, which belong to the
    // frame. It is done while the windows still exist, because the sizer items clear the windows'
    // link to their sizer as they go.
    delete boxItem; // never added to a sizer: the item owns the box
    frame->Destroy();
}

TEST(SizerSteps, ColumnStepMakesItsBoxOnFirstUse)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "steps");
    wxSizer* reported = nullptr;
    SizerBuilder::Box box;
    box.sizerOut = &reported;
    wxWindow* windows[2] = { new wxWindow(frame, wxID_ANY), new wxWindow(frame, wxID_ANY) };
    wxSizerItem* boxItem = nullptr;
    for (wxWindow*& w : windows) {
        wxSizerItem* item = nullptr;
        SizerBuilder::Step step { &box, &w, 2, wxLEFT | wxALIGN_CENTER_VERTICAL, 1, nullptr, &item };
        // The 6 is the gap and the 4 the border of the box item. They concern the column; the
        // step's own proportion 2, left border and width 1 go to the window's item, as the checks
        // in the loop show.
        wxSizerItem* result = SizerBuilder::addToColumn(step, 6, 4);
        // Keeps the item from the first call, the one that made the box; the second call must
        // return the same one and add to that column.
        if (!boxItem)
            boxItem = result;
        EXPECT_EQ(result, boxItem); // one box item for the level
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetFlag(), wxLEFT);
        EXPECT_EQ(item->GetProportion(), 2);
        EXPECT_EQ(item->GetBorder(), 1);
    }
    ASSERT_NE(boxItem, nullptr);
    EXPECT_EQ(reported, box.sizer);
    EXPECT_EQ(box.sizer->GetOrientation(), wxVERTICAL);
    EXPECT_EQ(box.spacing, 6); // the default gap, taken on first use
    EXPECT_EQ(boxItem->GetProportion(), 1);
    EXPECT_EQ(boxItem->GetFlag(), wxEXPAND | wxALL);
    // wxEXPAND is 0x2000 and wxALL is 0x00F0, together 0x20F0. The number pins the stored bits as
    // well as the names.
    EXPECT_EQ(boxItem->GetFlag(), 0x20F0);
    EXPECT_EQ(boxItem->GetBorder(), 4);
    ASSERT_EQ(box.sizer->GetItemCount(), 3u); // window, gap, window
    EXPECT_TRUE(box.sizer->GetItem(size_t(1))->IsSpacer());
    // The box pointer is null, so there is no place to make the column in; the step throws before
    // a window is added.
    SizerBuilder::Step orphan { nullptr, &windows[0], 0, 0, 0, nullptr, nullptr };
    EXPECT_THROW(SizerBuilder::addToColumn(orphan, 6, 4), vork::InternalException);
    delete boxItem;
    frame->Destroy();
}

TEST(SizerSteps, RowStepKeepsTheVerticalCentre)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "steps");
    wxWindow* none = nullptr;
    wxWindow* one = new wxWindow(frame, wxID_ANY);
    wxWindow* two = new wxWindow(frame, wxID_ANY);
    vork::gui::wx::SizerBuilder::Box row;
    row.spacing = 4;
    // The item is not handed to a parent sizer, so the test owns it, and with it the row's sizer.
    std::unique_ptr<wxSizerItem> rowItem(SizerBuilder::addHorizontal(row, 5, 0, 0, 0));
    // A value that is neither null nor a real item, so that reading null afterwards proves the
    // step wrote to it. It is only compared, not dereferenced.
    wxSizerItem* reported = reinterpret_cast<wxSizerItem*>(1);
    SizerBuilder::Step skip { &row, &none, 0, 0, 0, nullptr, &reported };
    vork::gui::wx::LayoutItem::addToSizer(skip);
    EXPECT_EQ(reported, nullptr);
    EXPECT_EQ(row.sizer->GetItemCount(), 0u); // not even the gap
    for (wxWindow* w : { one, two }) {
        wxSizerItem* item = nullptr;
        wxWindow* window = w;
        SizerBuilder::Step step { &row, &window, 1, wxALIGN_CENTER_VERTICAL, 0, nullptr, &item };
        vork::gui::wx::LayoutItem::addToSizer(step);
        ASSERT_NE(item, nullptr);
        // Unlike in a column, the flag stays: across a horizontal row it says where the window
        // sits in the row's height.
        EXPECT_EQ(item->GetFlag(), wxALIGN_CENTER_VERTICAL);
    }
    ASSERT_EQ(row.sizer->GetItemCount(), 3u);
    // Two windows with one gap make three items, and the gap is the middle one. In a row it has
    // width and no height: 4, 0.
    EXPECT_EQ(row.sizer->GetItem(std::size_t(1))->GetSpacer(), wxSize(4, 0));
    // Frees the row's sizer while the windows it refers to are still there; they go with the frame
    // afterwards.
    rowItem.reset();
    frame->Destroy();
}

TEST(SizerSteps, NullWindowsAndSpacings)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "steps");
    wxWindow* none = nullptr;
    wxWindow* one = new wxWindow(frame, wxID_ANY);
    wxWindow* two = new wxWindow(frame, wxID_ANY);

    SizerBuilder::Box defaulted; // spacing -1 takes the default
    std::unique_ptr<wxSizerItem> a(SizerBuilder::addHorizontal(defaulted, 9, 0, 0, 0));
    EXPECT_EQ(defaulted.sizer->GetOrientation(), wxHORIZONTAL);
    // The default is written into the box itself, so the later steps, which pass no default, find
    // the 9 there.
    EXPECT_EQ(defaulted.spacing, 9);
    wxSizerItem* reported = reinterpret_cast<wxSizerItem*>(1);
    SizerBuilder::Step skip { &defaulted, &none, 0, 0, 0, nullptr, &reported };
    SizerBuilder::addWindow(skip);
    EXPECT_EQ(reported, nullptr);
    SizerBuilder::Step first { &defaulted, &one, 0, 0, 0, nullptr, nullptr };
    SizerBuilder::addWindow(first);
    // The null window before it left no mark: had it counted as a first entry, this one would have
    // got a gap in front and the count would be 2.
    EXPECT_EQ(defaulted.sizer->GetItemCount(), 1u); // no spacer before the first real window
    SizerBuilder::Step second { &defaulted, &two, 0, 0, 0, nullptr, nullptr };
    SizerBuilder::addWindow(second);
    ASSERT_EQ(defaulted.sizer->GetItemCount(), 3u);
    EXPECT_EQ(defaulted.sizer->GetItem(std::size_t(1))->GetSpacer(), wxSize(9, 0));
    a.reset();

    SizerBuilder::Box tight;
    // Zero is a spacing that was asked for, not an unset one: the default is not taken. A spacer
    // is still added between the two windows, with size 0, 0, so the item count is 3 as with a
    // real gap.
    tight.spacing = 0;
    std::unique_ptr<wxSizerItem> b(SizerBuilder::add(tight, vork::gui::wx::defaultSpacing(), 0, 0, 0));
    wxWindow* three = new wxWindow(frame, wxID_ANY);
    wxWindow* four = new wxWindow(frame, wxID_ANY);
    SizerBuilder::Step s3 { &tight, &three, 0, 0, 0, nullptr, nullptr };
    SizerBuilder::Step s4 { &tight, &four, 0, 0, 0, nullptr, nullptr };
    SizerBuilder::addWindow(s3);
    SizerBuilder::addWindow(s4);
    ASSERT_EQ(tight.sizer->GetItemCount(), 3u);
    EXPECT_EQ(tight.sizer->GetItem(std::size_t(1))->GetSpacer(), wxSize(0, 0));
    b.reset();

    // This box was not passed to add or addHorizontal, so it has no sizer yet. addWindow does not
    // make one, as addToColumn does, but throws.
    SizerBuilder::Box unused;
    SizerBuilder::Step orphan { &unused, &one, 0, 0, 0, nullptr, nullptr };
    EXPECT_THROW(SizerBuilder::addWindow(orphan), vork::InternalException);
    frame->Destroy();
}

TEST(SizerSteps, DefaultSpacingIsFiveScaledPixels)
{
    // 96 dpi here: five pixels
    EXPECT_EQ(vork::gui::wx::defaultSpacing(), 5);
}

// Return presses the dialog's enter button from a one-line field, inside a panel too; a multi-line
// field, a button and a cell editor on a grid's viewport keep their own Return.
TEST(DialogKeys, ReturnPressesTheEnterButtonUnlessTheFocusTakesIt)
{
    auto* dialog = new Dialog(nullptr, "keys");
    auto* line = new wxTextCtrl(dialog, wxID_ANY, "one line");
    auto* lines = new wxTextCtrl(dialog, wxID_ANY, "two\nlines", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    auto* other = new wxButton(dialog, wxID_ANY, "Other");
    auto* panel = new wxPanel(dialog, wxID_ANY);
    auto* inPanel = new wxTextCtrl(panel, wxID_ANY, "in a panel");
    // Stands for a grid's viewport through its window name. The field in it is otherwise the same
    // kind of one-line field as the one in the other panel, yet the two have opposite results in
    // the table.
    auto* viewport = new wxPanel(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "viewport");
    auto* cellEditor = new wxTextCtrl(viewport, wxID_ANY, "cell");
    auto* go = new wxButton(dialog, wxID_OK, "Go");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* w : std::initializer_list<wxWindow*> { line, lines, other, panel, viewport, go })
        sizer->Add(w, 0, wxEXPAND | wxALL, 2);
    dialog->SetSizer(sizer);
    dialog->setEnterButton(go);
    int presses = 0;
    // The handler does not skip the event, so the press stops here and does not go up to the
    // dialog as an OK. The dialog stays open and can serve all the rows.
    go->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++presses; });
    dialog->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return go->IsShownOnScreen(); }));
    const struct
    {
        const char* name;
        wxWindow* focus;
        bool pressed;
    } cases[] = {
        { "one-line field", line, true },
        { "field in a panel", inPanel, true },
        { "multi-line field", lines, false },
        { "another button", other, false },
        { "cell editor", cellEditor, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->SetFocus();
        // Focus changes arrive through the event loop, so the key is sent only once the toolkit
        // reports the new focus.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == c.focus; }));
        const int before = presses;
        // The key is made by hand and given to the dialog's handler directly, so the result does
        // not hang on the X server or on which window is active.
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = WXK_RETURN;
        hook.SetEventObject(c.focus);
        dialog->GetEventHandler()->ProcessEvent(hook);
        // Presses are counted per row as a difference, since the counter runs on through the whole
        // table.
        EXPECT_EQ(presses - before, c.pressed ? 1 : 0);
    }
    dialog->Destroy();
    processIdle();
}

// The control the key came to decides, not the toolkit's record of the focus: a dialog opened from
// a popup menu gets its keys while that record still names a field of the window under it.
TEST(DialogKeys, ReturnGoesByTheControlTheKeyCameTo)
{
    auto* under = new wxFrame(nullptr, wxID_ANY, "under");
    auto* elsewhere = new wxTextCtrl(under, wxID_ANY, "under the dialog");
    under->Show();
    auto* dialog = new Dialog(under, "keys");
    auto* line = new wxTextCtrl(dialog, wxID_ANY, "one line");
    auto* other = new wxButton(dialog, wxID_ANY, "Other");
    auto* go = new wxButton(dialog, wxID_OK, "Go");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* w : std::initializer_list<wxWindow*> { line, other, go })
        sizer->Add(w, 0, wxEXPAND | wxALL, 2);
    dialog->SetSizer(sizer);
    dialog->setEnterButton(go);
    int presses = 0;
    go->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++presses; });
    dialog->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return go->IsShownOnScreen(); }));
    // In the first three rows the recorded focus stays under the dialog and the result follows the
    // key's control. In the last two the key's control is outside the dialog and the result
    // follows the focus. The third and fourth rows send the same control and differ only in the
    // focus, which turns no press into one.
    const struct
    {
        const char* name;
        wxWindow* to; // the key's control
        wxWindow* focus; // the toolkit's record of the focus
        bool pressed;
    } cases[] = {
        { "a field of the dialog", line, elsewhere, true },
        { "a button of the dialog", other, elsewhere, false },
        { "a field of the window under it", elsewhere, elsewhere, false },
        // a key whose control is not the dialog's goes by the recorded focus
        { "none of the dialog's, the focus in its field", elsewhere, line, true },
        { "none of the dialog's, the focus on its button", elsewhere, other, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->SetFocus();
        qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == c.focus; });
        const int before = presses;
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = WXK_RETURN;
        // Set apart from the focus above, so that the two sources can disagree within one row.
        hook.SetEventObject(c.to);
        dialog->GetEventHandler()->ProcessEvent(hook);
        EXPECT_EQ(presses - before, c.pressed ? 1 : 0);
    }
    // The dialog is a child of the frame, so it is destroyed first, while its pointer is still
    // good.
    dialog->Destroy();
    under->Destroy();
    processIdle();
}

// Only a plain Return or Enter presses the enter button, and only while it is shown and enabled;
// other keys and Return with a modifier go on to the focused field.
TEST(DialogKeys, OnlyAPlainReturnPressesAShownEnabledEnterButton)
{
    auto* dialog = new Dialog(nullptr, "keys");
    auto* line = new wxTextCtrl(dialog, wxID_ANY, "one line");
    auto* go = new wxButton(dialog, wxID_OK, "Go");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(line, 0, wxEXPAND | wxALL, 2);
    sizer->Add(go, 0, wxALL, 2);
    dialog->SetSizer(sizer);
    dialog->setEnterButton(go);
    int presses = 0;
    go->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++presses; });
    dialog->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return go->IsShownOnScreen(); }));
    line->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == line; }));
    enum Button { Usable, Disabled, Hidden };
    const struct
    {
        const char* name;
        int key;
        bool shift;
        bool control;
        bool alt;
        Button button;
        // The last row repeats the first after the button was disabled and hidden: its state is
        // looked at when the key comes, and an earlier refusal does not linger.
        bool pressed;
    } cases[] = {
        { "Return", WXK_RETURN, false, false, false, Usable, true },
        { "keypad Enter", WXK_NUMPAD_ENTER, false, false, false, Usable, true },
        { "Shift+Return", WXK_RETURN, true, false, false, Usable, false },
        { "Ctrl+Return", WXK_RETURN, false, true, false, Usable, false },
        { "Alt+Enter", WXK_NUMPAD_ENTER, false, false, true, Usable, false },
        { "a letter", 'A', false, false, false, Usable, false },
        { "Space", WXK_SPACE, false, false, false, Usable, false },
        { "Tab", WXK_TAB, false, false, false, Usable, false },
        { "Return, button disabled", WXK_RETURN, false, false, false, Disabled, false },
        { "Return, button hidden", WXK_RETURN, false, false, false, Hidden, false },
        { "Return, button back", WXK_RETURN, false, false, false, Usable, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both states are set in each row, so a hidden button from one row is shown again for the
        // next. A disabled button stays visible and a hidden one stays enabled, which tests the
        // two conditions one at a time.
        go->Enable(c.button != Disabled);
        go->Show(c.button != Hidden);
        dialog->Layout();
        const int before = presses;
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = c.key;
        hook.SetShiftDown(c.shift);
        hook.SetControlDown(c.control);
        hook.SetAltDown(c.alt);
        hook.SetEventObject(line);
        // Starts the event as not skipped, so a skipped one afterwards is the dialog's own doing.
        hook.Skip(false);
        dialog->GetEventHandler()->ProcessEvent(hook);
        EXPECT_EQ(presses - before, c.pressed ? 1 : 0);
        // The other half of the rule: a Return that pressed the button is used up and must not
        // reach the field as well, while a key that pressed nothing has to be passed on, or the
        // field could not be typed in.
        EXPECT_EQ(hook.GetSkipped(), !c.pressed) << "what is not pressed goes on to the field";
    }
    dialog->Destroy();
    processIdle();
}

// Closing from the title bar presses the negative answer once, even when its handler closes the
// dialog again; a hidden dialog, or one without a negative answer, just ends with Cancel.
TEST(DialogClose, PressesTheNegativeAnswerOnceOrEndsWithCancel)
{
    const struct
    {
        const char* name;
        // Buttons are made in this order. In the row with Yes, Close and No the Close button comes
        // first and No is still the one pressed, so the choice goes by the id and not by the
        // order.
        std::vector<int> buttons;
        bool shown;
        bool handlerClosesAgain;
        int pressed; // wxID_NONE: no button runs
        bool shownAfter;
        int code;
    } cases[] = {
        { "Cancel, kept open by its handler", { wxID_OK, wxID_CANCEL }, true, false, wxID_CANCEL, true, wxID_HELP },
        { "Cancel, whose handler closes", { wxID_OK, wxID_CANCEL }, true, true, wxID_CANCEL, false, wxID_CANCEL },
        { "No before Close", { wxID_YES, wxID_CLOSE, wxID_NO }, true, true, wxID_NO, false, wxID_CANCEL },
        { "Close alone", { wxID_YES, wxID_CLOSE }, true, false, wxID_CLOSE, true, wxID_HELP },
        { "OK as the only answer", { wxID_OK }, true, true, wxID_OK, false, wxID_CANCEL },
        { "no negative answer", { wxID_OK, wxID_APPLY }, true, false, wxID_NONE, false, wxID_CANCEL },
        { "hidden dialog", { wxID_OK, wxID_CANCEL }, false, true, wxID_NONE, false, wxID_CANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new Dialog(nullptr, "close");
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        std::vector<int> presses;
        for (int id : c.buttons) {
            auto* button = new wxButton(dialog, id);
            sizer->Add(button);
            // The id is captured by value because the loop variable is gone when the press comes.
            // The handler does not skip the event, so the dialog's own button handling does not
            // end it: it stays open unless the handler closes it.
            button->Bind(wxEVT_BUTTON, [&, id](wxCommandEvent&) {
                presses.push_back(id);
                // Closing from within the press must end the dialog instead of pressing again. The
                // limit of three keeps a repeated press from recursing without end, so it would
                // show up as extra entries in the list.
                if (c.handlerClosesAgain && presses.size() < 3)
                    dialog->Close();
            });
        }
        dialog->SetSizer(sizer);
        // A code that no row expects from an ended dialog. Where it is still there at the end,
        // nothing ended the dialog; where Cancel has replaced it, the close did.
        dialog->SetReturnCode(wxID_HELP);
        if (c.shown)
            dialog->Show();
        dialog->Close();
        // At most one press is expected, so the whole list is compared: this catches a second
        // press as well as a wrong button.
        const std::vector<int> expected = c.pressed == wxID_NONE ? std::vector<int> {} : std::vector<int> { c.pressed };
        EXPECT_EQ(presses, expected);
        EXPECT_EQ(dialog->IsShown(), c.shownAfter);
        EXPECT_EQ(dialog->GetReturnCode(), c.code);
        dialog->Destroy();
        processIdle();
    }
}

} // namespace
