// Object sheets and pages in real windows: modified flags, the two strengths of the data exchange, a
// failing check that keeps its page in front, the shared placement and the dialog font on all pages.
#include "editor/gui/property_sheets.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include "platform/ui/scripted_ui.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// Every NamePage uses the same id. That works because the field is looked up within one page's own
// window.
constexpr int kNameEdit = 1001;

// A page with one text field tied to name. The counters tell which strength of exchange ran, and
// the switches make a chosen run fail, so tests can watch what the sheet does in response.
class NamePage : public editor::VSgbPropertyPage
{
public:
    explicit NamePage(const char* caption)
        : VSgbPropertyPage(300)
    {
        SetCaption(caption);
    }
    std::string name = "start";
    // Takes effect only in a full exchange that saves, whereas plainFault acts only in a plain
    // one.
    bool failCheck = false;
    int fullRuns = 0;
    int plainRuns = 0;
    bool exchangingSeen = false;
    enum Fault { None, FailedCheck, FrameworkFailure } plainFault = None;

protected:
    void CreateControls() override { new wxTextCtrl(GetSafeWnd(), kNameEdit, "", wxPoint(10, 10), wxSize(200, 28)); }
    // The transfer comes before the faults, so name already holds the typed text when a check
    // fails. The argument full tells the framework's exchange, with checks, from the page's own
    // UpdateData without them.
    void DoDataExchange(editor::CDataExchange* pDX, bool full) override
    {
        pDX->PrepareEditCtrl(kNameEdit);
        editor::DDX_Text(pDX, kNameEdit, name);
        if (!full) {
            ++plainRuns;
            // Recorded in the middle of the exchange, the only time at which the flag should be
            // set.
            exchangingSeen = IsExchanging();
            if (plainFault == FailedCheck)
                pDX->Fail();
            if (plainFault == FrameworkFailure)
                throw std::runtime_error("broken control");
            return;
        }
        ++fullRuns;
        // Loading a value into the control is never refused; the check counts only when saving.
        if (pDX->m_bSaveAndValidate && failCheck)
            pDX->Fail();
    }
};

// The pages are members and are added by address, so they live as long as the sheet object and
// stay readable after its window has gone.
class TwoPageSheet : public editor::VSgbPropertySheet
{
public:
    TwoPageSheet()
        : VSgbPropertySheet("Object", nullptr)
    {
        AddPage(&first);
        AddPage(&second);
    }
    NamePage first { "General" };
    NamePage second { "Comment" };
};

// The page must already have its window, which a page gets only when it is first shown, unless the
// sheet makes all of them at once.
wxTextCtrl* nameEdit(NamePage& page)
{
    return dynamic_cast<wxTextCtrl*>(page.GetSafeWnd()->FindWindow(kNameEdit));
}

// The font reaches the window and its children only when both are given; no font changes nothing.
TEST(DialogFont, NeedsAWindowAndAFont)
{
    wxFrame frame(nullptr, wxID_ANY, "fonts");
    auto* child = new wxPanel(&frame);
    // The two fonts differ in size, family and weight, so a change of font can't be missed in the
    // comparisons.
    const wxFont own(wxFontInfo(17).Family(wxFONTFAMILY_TELETYPE));
    const wxFont big(wxFontInfo(19).Family(wxFONTFAMILY_SWISS).Bold());
    frame.SetFont(own);
    child->SetFont(own);
    // One argument is missing in each of these two calls, and both have to leave the frame and its
    // child alone.
    editor::SetFontOnChildren(nullptr, big);
    editor::SetFontOnChildren(&frame, wxNullFont);
    EXPECT_EQ(frame.GetFont(), own);
    EXPECT_EQ(child->GetFont(), own);
    editor::SetFontOnChildren(&frame, big);
    EXPECT_EQ(frame.GetFont(), big);
    EXPECT_EQ(child->GetFont(), big);
}

TEST(PropertySheet, ModifiedFlagAndApplyButton)
{
    TwoPageSheet sheet;
    ASSERT_TRUE(sheet.CreateModeless());
    wxWindow* apply = sheet.FindWindow(wxID_APPLY);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->IsEnabled());
    EXPECT_EQ(sheet.second.GetSafeWnd(), nullptr); // made when first shown

    // Only 1 counts as modified. The flag 2 is stored and read back, yet IsModified stays false,
    // and 0 clears the change.
    const struct
    {
        int flag;
        bool modified;
    } cases[] = { { 2, false }, { 1, true }, { 0, false }, { 1, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        sheet.first.SetModified(c.flag);
        EXPECT_EQ(sheet.first.IsModified(), c.modified);
        EXPECT_EQ(sheet.first.GetModifiedFlag(), c.flag);
    }
    EXPECT_TRUE(apply->IsEnabled()); // a non-zero flag enabled it
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_FALSE(apply->IsEnabled());
}

// A page back at its saved state turns Apply off only when no other page of the sheet holds a change.
TEST(PropertySheet, ApplyGoesOffWhenNoPageHoldsAChange)
{
    TwoPageSheet sheet;
    ASSERT_TRUE(sheet.CreateModeless());
    wxWindow* apply = sheet.FindWindow(wxID_APPLY);
    ASSERT_NE(apply, nullptr);
    // The second page has not been shown yet and has no window, but its flag has to count all the
    // same.
    sheet.first.SetModified(1);
    sheet.second.SetModified(2);
    sheet.second.SetModified(0);
    EXPECT_TRUE(apply->IsEnabled()) << "the first page still holds its change";
    sheet.first.SetModified(0);
    EXPECT_FALSE(apply->IsEnabled());
    // The flag 2 isn't reported as modified, but it is a change for the purposes of Apply.
    sheet.second.SetModified(2);
    EXPECT_TRUE(apply->IsEnabled());
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_FALSE(apply->IsEnabled());
    // Clearing a page makes the sheet look at the others again. Had Apply left the second page's 2
    // in place, the button would now have a reason to be on.
    sheet.first.SetModified(0);
    EXPECT_FALSE(apply->IsEnabled()) << "nothing held after Apply";
}

TEST(PropertySheet, FullExchangeForTheFrameworkPlainForTheOwnUpdate)
{
    TwoPageSheet sheet;
    ASSERT_TRUE(sheet.CreateModeless());
    EXPECT_EQ(sheet.first.fullRuns, 1); // loading at initialisation
    EXPECT_EQ(nameEdit(sheet.first)->GetValue(), "start");

    // The check would fail now, so the success of UpdateData below shows that the plain exchange
    // doesn't run it.
    sheet.first.failCheck = true;
    nameEdit(sheet.first)->ChangeValue("typed");
    EXPECT_TRUE(sheet.first.UpdateData(true)); // no checks
    EXPECT_EQ(sheet.first.plainRuns, 1);
    EXPECT_TRUE(sheet.first.exchangingSeen);
    EXPECT_FALSE(sheet.first.IsExchanging());
    EXPECT_EQ(sheet.first.name, "typed");

    // leaving the page runs the checks; the failing one keeps it in front
    EXPECT_FALSE(sheet.SetActivePage(1));
    // The refused change leaves the first page active, and the second one isn't even created.
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.second.GetSafeWnd(), nullptr);

    sheet.first.failCheck = false;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_NE(sheet.second.GetSafeWnd(), nullptr);
}

TEST(PropertySheet, AFailureInThePagesOwnTransferIsReportedOnlyWhenItIsNoCheck)
{
    const struct
    {
        const char* name;
        NamePage::Fault fault;
        bool result;
        bool reported;
    } cases[] = {
        { "none", NamePage::None, true, false },
        { "failed check", NamePage::FailedCheck, false, false },
        { "framework failure", NamePage::FrameworkFailure, false, true },
    };
    // One sheet goes through all cases, so a fault that left the page in a bad state would spoil
    // the next case.
    TwoPageSheet sheet;
    ASSERT_TRUE(sheet.CreateModeless());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so the box count starts at zero.
        platform::ui::ScriptedUi ui;
        sheet.first.plainFault = c.fault;
        EXPECT_EQ(sheet.first.UpdateData(true), c.result);
        // The flag has to be reset even if the exchange ended in an exception.
        EXPECT_FALSE(sheet.first.IsExchanging());
        if (!c.reported) {
            EXPECT_TRUE(ui.boxes().empty());
            continue;
        }
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, "An internal error occurred in the application.");
        // The style also holds other bits, such as those for the buttons, so only the icon part is
        // compared.
        EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONWARNING);
    }
    // the page goes on working afterwards
    sheet.first.plainFault = NamePage::None;
    EXPECT_TRUE(sheet.first.UpdateData(false));
}

TEST(PropertySheet, APagesOwnTransferNeedsItsWindow)
{
    platform::ui::ScriptedUi ui;
    // Never added to a sheet, so the page has no window. UpdateData has to report the failed
    // assertion in a box and throw, rather than reach for controls that don't exist.
    NamePage page("Lonely");
    EXPECT_THROW(page.UpdateData(true), editor::VSgbAssertException);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("::IsWindow(m_hWnd)"), std::string::npos);
}

TEST(PropertySheet, AFailingCheckKeepsTheSheetOpenOnOK)
{
    int attempts = 0;
    TwoPageSheet sheet;
    // Runs while DoModal waits, and presses OK twice: first with a failing check, then with a
    // passing one.
    DialogAnswerer answerer("object-sheet", [&](wxDialog* shown) {
        nameEdit(sheet.first)->ChangeValue("renamed");
        sheet.first.failCheck = true;
        clickButton(shown, wxID_OK);
        ++attempts;
        // Gives the dialog time to close, so that finding it still modal means it was really kept
        // open.
        pumpFor(50);
        EXPECT_TRUE(shown->IsModal()); // still open
        sheet.first.failCheck = false;
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(sheet.DoModal(), editor::IDOK);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(sheet.first.name, "renamed");
    EXPECT_EQ(sheet.first.GetSafeWnd(), nullptr); // the window is gone, the page object stays
}

TEST(PropertySheet, AllSheetsShareOnePlacementAndNeverShrinkBelowTheirInitialSize)
{
    wxSize minimum;
    DialogAnswerer answerer("object-sheet-placement", [&](wxDialog* shown) {
        // Read before the resizing; the test then adds 60 and 40 to it, so the chosen size is
        // allowed.
        minimum = shown->GetMinSize();
        shown->SetSize(90, 70, minimum.x + 60, minimum.y + 40);
        // The window system may apply the new size with a delay, and the dialog must not be closed
        // before that, since the size on closing is the one remembered.
        pumpUntil([&] { return shown->GetSize() == wxSize(minimum.x + 60, minimum.y + 40); });
        pumpFor(100);
        // Cancel discards the values but still stores the placement.
        clickButton(shown, wxID_CANCEL);
    });
    {
        TwoPageSheet sheet;
        EXPECT_EQ(sheet.DoModal(), editor::IDCANCEL);
        EXPECT_EQ(sheet.GetMinTrackSize(), wxSize(0, 0)); // forgotten with the window
    }
    EXPECT_GT(minimum.x, 0);
    // The default of -1 differs from the values expected, so a missing entry can't pass for a
    // stored one.
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\0", "X", -1), 90);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\0", "Y", -1), 70);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\0", "CX", -1), minimum.x + 60);
    EXPECT_EQ(editor::GetAppProfileInt("Dialogs\\0", "CY", -1), minimum.y + 40);

    TwoPageSheet again; // another sheet opens where the first was left
    ASSERT_TRUE(again.CreateModeless());
    EXPECT_EQ(again.GetScreenRect(), wxRect(90, 70, minimum.x + 60, minimum.y + 40));
}

// The last argument opens the sheet at page 1. With the font wanted on all pages, their windows
// are made at the start instead of on first showing, because the font is set on existing controls.
class FontSheet : public editor::VPropertySheet
{
public:
    FontSheet()
        : VPropertySheet("Options", nullptr, 1)
    {
        SetFontOnAllPages(true);
        AddPage(&first);
        AddPage(&second);
        AddPage(&third);
    }
    NamePage first { "One" };
    NamePage second { "Two" };
    NamePage third { "Three" };
};

TEST(PropertySheet, FontOnAllPagesMakesEveryPageAndKeepsTheActiveOne)
{
    FontSheet sheet;
    ASSERT_TRUE(sheet.CreateModeless());
    // Creating the other pages must not leave one of them in front.
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    for (NamePage* page : { &sheet.first, &sheet.second, &sheet.third }) {
        SCOPED_TRACE(page->GetCaption());
        ASSERT_NE(page->GetSafeWnd(), nullptr);
        EXPECT_EQ(nameEdit(*page)->GetFont(), sheet.GetDialogFont());
    }
    sheet.Show();
    pumpUntil([&] { return sheet.IsShownOnScreen(); });
    saveScreenshot(&sheet, "option-sheet");
}

} // namespace

// Pages of several sizes share one book: a smaller page's controls fill the book as they filled
// their own placed size, at once and after the sheet grows.
constexpr int kGrowingList = 1101;
// Stands below the growing field and keeps its size; it moves down as that field gets taller.
constexpr int kBelowButton = 1102;

// A page laid out for a size of its own. The upper field takes up extra width and height and the
// lower one moves by the extra height, so the gaps around both stay as placed however large the
// book gets.
class SizedPage : public editor::VSgbPropertyPage
{
public:
    SizedPage(const char* caption, wxSize list)
        : VSgbPropertyPage(301)
        , mList(list)
    {
        SetCaption(caption);
        AddControl(kGrowingList, editor::kSizeX | editor::kSizeY);
        AddControl(kBelowButton, editor::kMoveY);
    }

protected:
    void CreateControls() override
    {
        new wxTextCtrl(GetSafeWnd(), kGrowingList, "", wxPoint(10, 12), mList, wxTE_MULTILINE);
        // Starts 8 pixels below the list: at 12 + 90 + 8 = 110 on the small page and at 320 on the
        // large one.
        new wxTextCtrl(GetSafeWnd(), kBelowButton, "", wxPoint(10, 12 + mList.y + 8), wxSize(80, 28));
    }

private:
    wxSize mList;
};

/// A large and a small page, in either order.
class MixedSheet : public editor::VSgbPropertySheet
{
public:
    // The order matters because the page added first is the one the sheet opens with, and that
    // page sets the initial size.
    explicit MixedSheet(bool largeFirst)
        : VSgbPropertySheet("Mixed", nullptr)
    {
        AddPage(largeFirst ? &large : &small);
        AddPage(largeFirst ? &small : &large);
    }
    SizedPage large { "Large", wxSize(420, 300) };
    SizedPage small { "Small", wxSize(150, 90) };
};

TEST(PropertySheet, ASmallerPageFillsTheBookAndGrowsWithTheSheet)
{
    MixedSheet sheet(true);
    ASSERT_TRUE(sheet.CreateModeless());
    sheet.Show();
    ASSERT_TRUE(pumpUntil([&] { return sheet.IsShownOnScreen(); }));
    pumpFor(100);
    // Returns the gaps left, above and right of the list, between the two fields and below the
    // lower one, then the lower one's width. GetRight and GetBottom name the last pixel inside,
    // hence the extra 1: with x 10 and width 420 it is 429, and 440 - 429 - 1 leaves 10.
    auto margins = [](editor::CPropertyPage& page) {
        wxWindow* panel = page.GetSafeWnd();
        const wxSize client = panel->GetClientSize();
        const wxRect list = panel->FindWindow(kGrowingList)->GetRect();
        const wxRect below = panel->FindWindow(kBelowButton)->GetRect();
        return std::vector<int> { list.x, list.y, client.x - list.GetRight() - 1, below.y - list.GetBottom() - 1,
            client.y - below.GetBottom() - 1, below.width };
    };
    ASSERT_TRUE(sheet.SetActivePage(1));
    pumpFor(100);
    const std::vector<int> placed { 10, 12, 10, 8, 12, 80 };
    EXPECT_EQ(margins(sheet.small), placed);
    EXPECT_EQ(margins(sheet.large), placed);
    // The list was placed 150 wide; beyond 400 it can only have been stretched to the book made
    // for the large page.
    EXPECT_GT(sheet.small.GetSafeWnd()->FindWindow(kGrowingList)->GetSize().x, 400);
    saveScreenshot(&sheet, "sheet-small-page-fills-book");

    const wxSize before = sheet.GetSize();
    // Taken before the sheet grows, because the list should gain exactly what the sheet gains, 60
    // by 40.
    const wxSize list = sheet.small.GetSafeWnd()->FindWindow(kGrowingList)->GetSize();
    sheet.SetSize(before.x + 60, before.y + 40);
    ASSERT_TRUE(pumpUntil([&] { return sheet.small.GetSafeWnd()->FindWindow(kGrowingList)->GetSize()
                                       == list + wxSize(60, 40); }));
    pumpFor(100);
    EXPECT_EQ(margins(sheet.small), placed);
    // The large page was hidden while the sheet grew, so its margins are checked once it is in
    // front again.
    ASSERT_TRUE(sheet.SetActivePage(0));
    pumpFor(100);
    EXPECT_EQ(margins(sheet.large), placed);
}

// A page larger than the one the sheet opened with makes the sheet grow when it is first shown: its
// controls keep their placed size and margins, and the sheet never gets smaller than that again.
TEST(PropertySheet, ALargerPageMakesTheSheetGrow)
{
    // The small page comes first, so the sheet opens too small for the large one.
    MixedSheet sheet(false);
    ASSERT_TRUE(sheet.CreateModeless());
    sheet.Show();
    ASSERT_TRUE(pumpUntil([&] { return sheet.IsShownOnScreen(); }));
    pumpFor(100);
    const wxSize opened = sheet.GetSize();
    ASSERT_TRUE(sheet.SetActivePage(1));
    wxWindow* list = nullptr;
    // The growth may take a few events, so the condition is polled. The list is looked up inside
    // it, after the page's window has been made, and kept for the message and the checks below.
    ASSERT_TRUE(pumpUntil([&] {
        list = sheet.large.GetSafeWnd()->FindWindow(kGrowingList);
        return list->GetSize() == wxSize(420, 300);
    })) << list->GetSize().x << "x" << list->GetSize().y;
    pumpFor(100);
    // Checked again after more events, in case a later layout step changes the size once more.
    EXPECT_EQ(list->GetSize(), wxSize(420, 300));
    const wxSize client = sheet.large.GetSafeWnd()->GetClientSize();
    // This comes to 440 by 360: the list with 10 on each side, and 12 above, the list, a gap of 8,
    // the lower field of 28 and 12 below.
    EXPECT_EQ(client, wxSize(10 + 420 + 10, 12 + 300 + 8 + 28 + 12));
    EXPECT_GT(sheet.GetSize().x, opened.x);
    // The minimum height has risen to at least the present height, so the sheet can't be made too
    // low for this page again.
    EXPECT_GE(sheet.GetMinSize().y, sheet.GetSize().y);
    saveScreenshot(&sheet, "sheet-larger-page-grows");
}
