// The list popup of combo boxes: highlight by pointer and keys, choice by click and Enter, keys
// with modifiers passed on, and the sizes it asks for.
#include "vork/gui/list_combo_popup.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

struct Scene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "combo", wxPoint(60, 60), wxSize(300, 300));
    wxPanel* panel = new wxPanel(frame);
    wxComboCtrl* combo = new wxComboCtrl(panel, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1), wxCB_READONLY);
    ListViewComboPopup* popup = new ListViewComboPopup;
    int chosen = 0;

    explicit Scene(bool withRows = true)
    {
        combo->SetPopupControl(popup);
        if (withRows)
            for (const char* text : { "Red", "Green", "Blue" })
                popup->Append(text);
        popup->chosen.connect(nullptr, [this] { ++chosen; });
        frame->Show();
        pumpUntil([this] { return combo->IsShownOnScreen(); });
    }
    ~Scene() { frame->Destroy(); }
    bool key(int code, int modifiers = 0)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(modifiers & wxMOD_CONTROL);
        event.SetShiftDown(modifiers & wxMOD_SHIFT);
        event.SetEventObject(popup);
        popup->GetEventHandler()->ProcessEvent(event);
        return !event.GetSkipped();
    }
    void mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(popup);
        popup->GetEventHandler()->ProcessEvent(event);
    }
    wxPoint rowPoint(int row)
    {
        const wxRect r = popup->GetClientRect();
        // rows are equally high: the best height spread over the rows
        const int h = popup->GetBestSize().y / int(popup->GetCount());
        return wxPoint(r.width / 2, row * h + h / 2);
    }
};

TEST(ListViewComboPopup, ArrowsStopAtTheEndsAndEnterChooses)
{
    Scene s;
    EXPECT_EQ(s.popup->GetStringValue(), "");
    s.key(WXK_DOWN);
    EXPECT_EQ(s.popup->highlight(), 0);
    for (int i = 0; i < 4; ++i)
        s.key(WXK_DOWN);
    EXPECT_EQ(s.popup->highlight(), 2);
    EXPECT_EQ(s.popup->value(), -1); // highlighting chooses nothing
    s.key(WXK_UP);
    EXPECT_EQ(s.popup->highlight(), 1);
    s.key(WXK_RETURN);
    EXPECT_EQ(s.popup->value(), 1);
    EXPECT_EQ(s.popup->GetStringValue(), "Green");
    EXPECT_EQ(s.chosen, 1);
    for (int i = 0; i < 4; ++i)
        s.key(WXK_UP);
    EXPECT_EQ(s.popup->highlight(), 0);
}

TEST(ListViewComboPopup, ModifiedArrowsGoOnUnhandled)
{
    Scene s;
    EXPECT_FALSE(s.key(WXK_DOWN, wxMOD_CONTROL));
    EXPECT_FALSE(s.key(WXK_DOWN, wxMOD_SHIFT));
    EXPECT_TRUE(s.key(WXK_DOWN));
    s.popup->SetSelection(wxNOT_FOUND);
    s.key(WXK_ESCAPE);
    EXPECT_EQ(s.popup->GetSelection(), wxNOT_FOUND);
}

TEST(ListViewComboPopup, EmptyListIgnoresArrows)
{
    Scene s(false);
    s.key(WXK_DOWN);
    s.key(WXK_UP);
    EXPECT_EQ(s.popup->highlight(), -1);
    EXPECT_EQ(s.popup->GetSelection(), wxNOT_FOUND);
}

TEST(ListViewComboPopup, PointerHighlightsAndClickChooses)
{
    Scene s;
    s.combo->ShowPopup();
    pumpUntil([&] { return s.popup->IsShownOnScreen(); }, 2000);
    pumpFor(200);
    vork::gui::wx::testing::saveScreenshot(s.popup, "list-combo-popup");
    s.mouse(wxEVT_MOTION, s.rowPoint(2));
    EXPECT_EQ(s.popup->highlight(), 2);
    EXPECT_EQ(s.popup->value(), -1);
    s.mouse(wxEVT_MOTION, s.rowPoint(0));
    EXPECT_EQ(s.popup->highlight(), 0);
    // the press counts for the row highlighted last, wherever it lands (the pointer may have left
    // the rows without a motion over a row)
    pumpFor(300); // the combo control blocks releases just after opening
    s.mouse(wxEVT_LEFT_DOWN, s.rowPoint(2));
    EXPECT_EQ(s.popup->value(), 0);
    s.mouse(wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_EQ(s.chosen, 1);
    EXPECT_EQ(s.popup->GetStringValue(), "Red");
    pumpFor(50);
    EXPECT_FALSE(s.combo->IsPopupShown());
}

TEST(ListViewComboPopup, RealClickChoosesTheRowUnderThePointer)
{
    Scene s;
    s.combo->ShowPopup();
    pumpUntil([&] { return s.popup->IsShownOnScreen(); }, 2000);
    pumpFor(300); // the combo control ignores clicks just after opening
    const wxPoint at = s.popup->ClientToScreen(s.rowPoint(1));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    pumpUntil([&] { return wxGetMousePosition() == at; });
    pumpUntil([&] { return s.popup->highlight() == 1; }, 2000);
    sim.MouseClick();
    pumpUntil([&] { return s.chosen > 0; }, 2000);
    EXPECT_EQ(s.chosen, 1);
    EXPECT_EQ(s.popup->GetStringValue(), "Green");
    pumpUntil([&] { return !s.combo->IsPopupShown(); }, 2000);
    EXPECT_FALSE(s.combo->IsPopupShown());
}

TEST(ListViewComboPopup, PressWithoutHighlightClearsTheChoice)
{
    Scene s;
    s.popup->SetStringValue("Blue");
    EXPECT_EQ(s.popup->value(), 2);
    s.combo->ShowPopup();
    pumpUntil([&] { return s.popup->IsShownOnScreen(); }, 2000);
    s.mouse(wxEVT_LEFT_DOWN, wxPoint(5, 5));
    EXPECT_EQ(s.popup->value(), -1);
    EXPECT_EQ(s.popup->GetSelection(), wxNOT_FOUND);
    s.popup->SetStringValue("Purple");
    EXPECT_EQ(s.popup->value(), -1);
    EXPECT_EQ(s.popup->GetStringValue(), "");
}

// The popup's list is the window of id 1 named "listBox", the id its events carry.
TEST(ListViewComboPopup, TheListIsWindowOneNamedListBox)
{
    Scene s;
    ASSERT_NE(s.popup->GetParent(), nullptr);
    EXPECT_EQ(s.popup->GetId(), 1);
    EXPECT_EQ(s.popup->GetName(), wxString("listBox"));
    EXPECT_EQ(s.popup->GetControl(), static_cast<wxWindow*>(s.popup));
}

// The popup takes the wider of the combo and the list, and the taller of the best size and all rows,
// up to the maximum height.
TEST(ListViewComboPopup, AdjustedSize)
{
    for (const int rows : { 0, 1, 3, 8, 30 }) {
        SCOPED_TRACE(rows);
        Scene s(false);
        for (int i = 0; i < rows; ++i)
            s.popup->Append(wxString::Format("Row %d", i));
        const wxSize best = s.popup->GetBestSize();
        const int all = rows * (s.popup->GetCharHeight() + 6) + 2;
        EXPECT_EQ(s.popup->rowsHeight(), all);
        EXPECT_EQ(s.popup->GetAdjustedSize(best.x + 50, 999, 1000), wxSize(best.x + 50, std::max(best.y, all)));
        EXPECT_EQ(s.popup->GetAdjustedSize(1, 999, 10), wxSize(best.x, 10));
    }
}

// Opened, a short list shows all its rows from the first without scrolling.
TEST(ListViewComboPopup, AShortListShowsEveryRow)
{
    for (const int rows : { 1, 3, 5, 8 }) {
        SCOPED_TRACE(rows);
        Scene s(false);
        for (int i = 0; i < rows; ++i)
            s.popup->Append(wxString::Format("Row %d", i));
        s.combo->ShowPopup();
        ASSERT_TRUE(pumpUntil([&] { return s.popup->IsShownOnScreen(); }, 2000));
        pumpFor(100);
        EXPECT_EQ(s.popup->GetTopItem(), 0);
        EXPECT_GE(s.popup->GetCountPerPage(), rows);
        s.combo->HidePopup();
        pumpFor(20);
    }
}

} // namespace
