// The custom dialog (rows, button groups, buttons that do not close, the text question, centring)
// and drag sources' format test.
#include "vork/gui/custom_dialog.h"

#include "testing/testsupport.h"
#include "vork/gui/image_widget.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using namespace vork::gui::wx;
using vork::String;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Looks only at the direct children of the parent and keeps their order, so a window nested in a
// panel is not found: the dialog's buttons, whose parent is the button panel, never turn up in a
// search of the dialog itself.
template <class T> std::vector<T*> childrenOf(wxWindow* parent)
{
    std::vector<T*> out;
    for (wxWindow* child : parent->GetChildren())
        if (auto* t = dynamic_cast<T*>(child))
            out.push_back(t);
    return out;
}

// One flat colour, 16 pixels square; the first test relies on that width when it checks that the
// icon arrives unscaled.
Icon testIcon()
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 200, 40, 40);
    return IconSourceScaled::create(wxBitmap(image));
}

TEST(CustomDialog, MessageIconRowsAndButtonGroups)
{
    auto* dialog = new CustomDialog(nullptr, "Rename the gauge?");
    ASSERT_EQ(childrenOf<Label>(dialog).size(), 1u);
    ImageWidget* image = dialog->addIcon(testIcon());
    EXPECT_EQ(image->GetBitmap().GetWidth(), 16);
    // The last argument picks the group, and one button goes into each, so the order of their x
    // positions below proves the grouping.
    Button* left = dialog->addButton(wxID_HELP, "Help", 0, 0x000);
    Button* centre = dialog->addButton(wxID_APPLY, "Apply", 0, 0x100);
    Button* right = dialog->addButton(wxID_OK, String(), 1, 0x200);
    EXPECT_EQ(right->GetLabel(), wxString("&OK")); // the stock label with its mnemonic
    EXPECT_EQ(left->GetParent(), dialog->buttonPanel());
    // The dialog is never shown here, so it is sized and laid out by hand before positions are
    // read. The buttons are children of the panel and placed by its sizer, hence the panel's own
    // Layout.
    dialog->SetSize(600, 200);
    dialog->Layout();
    dialog->buttonPanel()->Layout();
    EXPECT_LT(left->GetPosition().x, centre->GetPosition().x);
    EXPECT_LT(centre->GetPosition().x, right->GetPosition().x);
    EXPECT_LT(image->GetPosition().x, childrenOf<Label>(dialog)[0]->GetPosition().x);
    dialog->Destroy();
}

TEST(CustomDialog, ButtonsOfAGroupStandFivePixelsApart)
{
    auto* dialog = new CustomDialog(nullptr, "Save the changes?");
    Button* yes = dialog->addButton(wxID_YES, "Yes", 1, 0x200);
    Button* no = dialog->addButton(wxID_NO, "No", 0, 0x200);
    Button* cancel = dialog->addButton(wxID_CANCEL, "Cancel", 0, 0x200);
    dialog->SetSize(600, 200);
    dialog->Layout();
    dialog->buttonPanel()->Layout();
    // GetRight is the last pixel inside the button, so one more is taken off to get the gap: a
    // button at x 100 that is 80 wide ends at 179, and a neighbour at 185 gives 185 - 179 - 1 = 5.
    EXPECT_EQ(no->GetPosition().x - yes->GetRect().GetRight() - 1, 5);
    EXPECT_EQ(cancel->GetPosition().x - no->GetRect().GetRight() - 1, 5);
    EXPECT_EQ(no->GetPosition().y, yes->GetPosition().y);
    dialog->Destroy();
}

TEST(CustomDialog, EmptyMessageMakesNoLabel)
{
    auto* dialog = new CustomDialog(nullptr, String());
    EXPECT_TRUE(childrenOf<Label>(dialog).empty());
    auto* control = new wxStaticText(dialog, wxID_ANY, "first");
    dialog->addControl(control);
    // The caller makes the control as a child of the dialog; a containing sizer shows that
    // addControl also put it into the layout.
    EXPECT_NE(control->GetContainingSizer(), nullptr);
    dialog->Destroy();
}

TEST(CustomDialog, ButtonsEndTheRunUnlessTold)
{
    auto* dialog = new CustomDialog(nullptr, "Choose");
    // Details differs from the two closing buttons in its third value, 2 where they have 1 and 0,
    // and it is the one that must leave the dialog open.
    dialog->addButtons({ { wxID_YES, "Yes", 1, 0x200, Icon() }, { 5300, "Details", 2, 0, Icon() },
        { wxID_NO, "No", 0, 0x200, Icon() } });
    int detailsClicks = 0;
    dialog->Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& e) {
            ++detailsClicks;
            // Without Skip the click would stop at this handler, and the dialog staying open would
            // say nothing about how it treats the button itself.
            e.Skip();
        },
        5300);
    bool openAfterDetails = false;
    // ShowModal blocks until the dialog ends, so the answerer has to exist before it is called.
    // The callback works on the running dialog and leaves its findings in locals that are checked
    // afterwards.
    DialogAnswerer answerer("custom-dialog", [&](wxDialog* d) {
        clickButton(d, 5300);
        openAfterDetails = d->IsModal();
        clickButton(d, wxID_NO);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_NO);
    EXPECT_TRUE(openAfterDetails);
    EXPECT_EQ(detailsClicks, 1);
    dialog->Destroy();
}

// The only button is Yes, yet the results are wxID_OK and wxID_CANCEL: accept and reject bring
// their own result, whatever buttons the dialog has.
TEST(CustomDialog, AcceptAndRejectEndTheRun)
{
    struct Case
    {
        const char* name;
        bool accept;
        int result;
    } cases[] = { { "accept", true, wxID_OK }, { "reject", false, wxID_CANCEL } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new CustomDialog(nullptr, "Close me");
        dialog->addButton(wxID_YES, "Yes");
        DialogAnswerer answerer("custom-dialog-close", [&](wxDialog* d) {
            auto* custom = dynamic_cast<CustomDialog*>(d);
            ASSERT_NE(custom, nullptr);
            if (c.accept)
                custom->accept();
            else
                custom->reject();
        });
        EXPECT_EQ(dialog->ShowModal(), c.result);
        dialog->Destroy();
    }
}

// The text is passed by reference and takes the edited value even on Cancel, so a caller must look
// at the returned id before using it.
TEST(CustomDialog, AskTextKeepsTheEditedTextWhenCancelled)
{
    auto* top = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(300, 300), wxSize(400, 300));
    wxGetApp().SetTopWindow(top);
    wxPoint centre;
    wxSize size;
    DialogAnswerer answerer("custom-dialog-ask-text", [&](wxDialog* d) {
        // Position and size are read while the dialog runs, because askText gives the caller no
        // dialog to ask once it has returned.
        centre = d->GetPosition();
        size = d->GetSize();
        auto edits = childrenOf<TextEdit>(d);
        EXPECT_EQ(edits.size(), 1u);
        // A plain check and not an ASSERT, which would leave the callback before the Cancel click
        // and keep the modal run waiting.
        if (edits.size() == 1) {
            EXPECT_EQ(edits[0]->GetStringSelection(), wxString("Gauge 1")); // all selected
            edits[0]->setValue("Speed gauge");
        }
        clickButton(d, wxID_CANCEL);
    });
    String text = "Gauge 1";
    const int result = CustomDialog::askText("New name:", text, testIcon(),
        { { wxID_OK, String(), 1, 0x200, Icon() }, { wxID_CANCEL, String(), 0, 0x200, Icon() } });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(text, String("Speed gauge"));
    // without a parent the dialog is centred over the application's top window
    EXPECT_EQ(centre.x, 300 + (400 - size.x) / 2);
    // A dialog of 200 by 100 would stand at x 300 + (400 - 200) / 2 = 400 and y 300 + (300 - 100)
    // / 2 = 400.
    EXPECT_EQ(centre.y, 300 + (300 - size.y) / 2);
    // The application must let go of the frame before it is destroyed, or later dialogs without a
    // parent would be centred on a window that is gone.
    wxGetApp().SetTopWindow(nullptr);
    top->Destroy();
}

TEST(CustomDialog, DetailsAreaAndErrorIcon)
{
    EXPECT_FALSE(CustomDialog::errorIcon().isNull());
    EXPECT_TRUE(CustomDialog::errorIcon().bitmap(100).IsOk());
    auto* dialog = new CustomDialog(nullptr, "Message");
    auto* details = new wxStaticText(dialog, wxID_ANY, "details");
    dialog->addDetailsControl(details);
    wxSizerItem* item = details->GetContainingSizer()->GetItem(details);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetProportion(), 1);
    EXPECT_EQ(item->GetFlag(), wxEXPAND | wxALL);
    EXPECT_EQ(item->GetBorder(), 5);
    dialog->Destroy();
}

// The details area sits in the dialog's body under the rows; one made on demand takes proportion 1,
// one made beforehand keeps the proportion it was made with and receives the controls.
TEST(CustomDialog, DetailsAreaProportionInTheBody)
{
    // 0 stands for no area made beforehand; 3 differs from the on-demand proportion of 1, so a
    // kept value cannot be mistaken for the default.
    for (const int made : { 0, 3 }) {
        SCOPED_TRACE(made);
        auto* dialog = new CustomDialog(nullptr, "Message");
        wxBoxSizer* area = made > 0 ? dialog->createDetailsArea(made) : nullptr;
        auto* details = new wxStaticText(dialog, wxID_ANY, "details");
        dialog->addDetailsControl(details);
        wxSizer* holder = details->GetContainingSizer();
        ASSERT_NE(holder, nullptr);
        if (area) {
            EXPECT_EQ(holder, area);
        }
        // The cast picks the overload that takes an index; a bare 0 could also be read as a null
        // window or sizer pointer.
        wxSizerItem* body = dialog->GetSizer()->GetItem(std::size_t(0));
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->GetSizer(), nullptr);
        // GetItem does not search nested sizers unless asked to, so finding the holder proves that
        // it sits directly in the body.
        wxSizerItem* item = body->GetSizer()->GetItem(holder);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetProportion(), made > 0 ? made : 1);
        EXPECT_EQ(item->GetFlag() & wxEXPAND, wxEXPAND);
        dialog->Destroy();
    }
}

// Holds no data object until a test sets one, which gives hasFormat a null object to cope with
// first. The source keeps ownership and hands out a plain pointer, so the same object can be asked
// repeatedly.
class TextSource : public IDragSource
{
public:
    void dragFinished(bool) override { }
    wxDataObject* getDataObject() override { return data.get(); }
    std::unique_ptr<wxDataObject> data;
};

TEST(DragSource, HasFormat)
{
    TextSource source;
    EXPECT_FALSE(source.hasFormat("application/x-gauge"));
    auto* custom = new wxCustomDataObject(wxDataFormat("application/x-gauge"));
    source.data.reset(custom);
    EXPECT_TRUE(source.hasFormat("application/x-gauge"));
    EXPECT_FALSE(source.hasFormat("application/x-other"));
}

// Bits 8-11 of a button's style pick its group: 0 at the left, 2 at the right, any other in the
// middle; the other bits do not count.
TEST(CustomDialog, StyleBitsPickTheButtonGroup)
{
    enum Place { Left, Centre, Right };
    const struct
    {
        // In 0x12FF bits 8-11 hold 2, so it goes right although lower and higher bits are set; in
        // 0x1000 they hold 0, so it goes left.
        int style;
        Place place;
    } cases[] = {
        { 0x000, Left },
        { 0x0FF, Left },
        { 0x1000, Left },
        { 0x100, Centre },
        { 0x300, Centre },
        { 0x400, Centre },
        { 0xF00, Centre },
        { 0x200, Right },
        { 0x12FF, Right },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto* dialog = new CustomDialog(nullptr, "Where?");
        Button* button = dialog->addButton(wxID_OK, "OK", 0, c.style);
        dialog->SetSize(600, 200);
        dialog->Layout();
        dialog->buttonPanel()->Layout();
        const int width = dialog->buttonPanel()->GetClientSize().x;
        const wxRect r = button->GetRect();
        // Judging the place by thirds of the panel works only while the button is much narrower
        // than the panel.
        ASSERT_GT(width, 3 * r.width);
        const int middle = r.x + r.width / 2;
        // With a panel 600 wide, a button whose middle is below 200 counts as left, above 400 as
        // right, and anything between as centre. The checks after it are tighter: within 20 pixels
        // of the edge, or 10 of the middle.
        const Place place = middle < width / 3 ? Left : middle > 2 * width / 3 ? Right : Centre;
        EXPECT_EQ(place, c.place) << "at " << r.x << " of " << width;
        if (c.place == Left)
            EXPECT_LE(r.x, 20);
        if (c.place == Right)
            EXPECT_GE(r.GetRight(), width - 20);
        if (c.place == Centre)
            EXPECT_NEAR(middle, width / 2, 10);
        dialog->Destroy();
    }
}

// A shown dialog that keeps its position is still centred once by its own run: on its parent when it
// has one, else on the application's top window.
TEST(CustomDialog, ModalRunCentresOnTheParentElseTheTopWindow)
{
    // The two frames differ in place and size, so their centres, (300, 250) and (740, 520), cannot
    // be confused when the dialog lands on the wrong one.
    auto* top = new wxFrame(nullptr, wxID_ANY, "top", wxPoint(100, 100), wxSize(400, 300));
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(560, 380), wxSize(360, 280));
    top->Show();
    other->Show();
    wxGetApp().SetTopWindow(top);
    struct Case
    {
        const char* name;
        wxFrame* parent;
        // Repeats the place and size the frame was created with, so the expected position does not
        // depend on what the dialog reports.
        wxRect expectedOver;
    };
    const Case cases[] = {
        { "parent", other, wxRect(560, 380, 360, 280) },
        { "no parent", nullptr, wxRect(100, 100, 400, 300) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new CustomDialog(c.parent, "Centre me");
        dialog->setKeepsPosition(true);
        dialog->addButton(wxID_OK, "OK", 1, 0x200);
        wxPoint at;
        wxSize size;
        DialogAnswerer answerer("custom-dialog-centred", [&](wxDialog* d) {
            at = d->GetPosition();
            size = d->GetSize();
            clickButton(d, wxID_OK);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        EXPECT_EQ(answerer.count(), 1);
        // Over the parent frame a dialog of 200 by 100 would stand at x 560 + (360 - 200) / 2 =
        // 640 and y 380 + (280 - 100) / 2 = 470.
        EXPECT_EQ(at.x, c.expectedOver.x + (c.expectedOver.width - size.x) / 2);
        EXPECT_EQ(at.y, c.expectedOver.y + (c.expectedOver.height - size.y) / 2);
        dialog->Destroy();
        // Destroy on a top-level window only queues the deletion; running the event loop for a
        // moment lets it happen before the next case opens its dialog and before the frames go.
        qor::testing::pumpFor(20);
    }
    wxGetApp().SetTopWindow(nullptr);
    other->Destroy();
    top->Destroy();
}

} // namespace
