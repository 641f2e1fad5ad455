// A page's controls measured again after its first drawing: every window below the page takes its
// new measure, however deep it lies and whether the page's own size changes or not; once only.
#include "trelliq/app/configure/page_remeasure.h"

#include <gtest/gtest.h>

#include "testing/testsupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

/// A control whose measure the test sets, as a drop-down list that measures wider once drawn.
class Measured : public wxWindow
{
public:
    explicit Measured(wxWindow* parent)
        : wxWindow(parent, wxID_ANY)
    {
    }
    wxSize measure { 40, 20 };

protected:
    wxSize DoGetBestSize() const override { return measure; }
};

/// A window that places its one child over its whole inside as its own size changes, as a page
/// container or a splitter does, with no sizer.
class Holder : public wxWindow
{
public:
    explicit Holder(wxWindow* parent)
        : wxWindow(parent, wxID_ANY)
    {
        Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
            if (!GetChildren().empty())
                GetChildren().front()->SetSize(GetClientSize());
        });
    }

protected:
    wxSize DoGetBestSize() const override
    {
        return GetChildren().empty() ? wxSize(1, 1) : GetChildren().front()->GetBestSize();
    }
};

/// A shown frame with a page, a holder inside it, a panel inside that and two controls in a row
/// inside the panel.
struct PageFrame
{
    PageFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "remeasure", wxPoint(20, 20), wxSize(400, 300));
        page = new wxPanel(frame);
        auto* holder = new Holder(page);
        auto* inner = new wxPanel(holder);
        field = new Measured(inner);
        next = new Measured(inner);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(field);
        row->Add(next);
        inner->SetSizer(row);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(holder, 1, wxEXPAND);
        page->SetSizer(column);
    }
    ~PageFrame() { frame->Destroy(); }
    void show()
    {
        frame->Show();
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return page->IsShownOnScreen() && next->GetPosition().x > 0; }, 30000));
    }

    wxFrame* frame = nullptr;
    wxPanel* page = nullptr;
    Measured* field = nullptr;
    Measured* next = nullptr;
};

/// Runs the loop until what is queued now for later has run.
void runQueuedCalls()
{
    bool ran = false;
    wxTheApp->CallAfter([&] { ran = true; });
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return ran; }, 30000));
}

TEST(PageRemeasure, EveryWindowBelowThePageTakesItsNewMeasure)
{
    PageFrame f;
    f.show();
    const wxSize pageSize = f.page->GetSize();
    ASSERT_EQ(f.next->GetPosition().x, 40);
    f.field->measure = wxSize(48, 20);
    measureAgain(f.page);
    EXPECT_EQ(f.page->GetSize(), pageSize);
    EXPECT_EQ(f.field->GetSize().x, 48);
    EXPECT_EQ(f.next->GetPosition().x, 48);
}

/// A panel that counts its layouts.
class CountedPanel : public wxPanel
{
public:
    using wxPanel::wxPanel;
    bool Layout() override
    {
        ++layouts;
        return wxPanel::Layout();
    }
    int layouts = 0;
};

// A window below the page that is hidden (a tab not chosen) or whose inside no longer holds its
// content's new measures (a pane whose sash stays) is measured afresh but not laid out now: its
// controls would be squeezed below their least sizes (the toolkit complains) and shown so until
// its next size change. A window that holds them is laid out.
TEST(PageRemeasure, AWindowHiddenOrTooSmallForItsContentKeepsItsPlaces)
{
    const struct
    {
        const char* name;
        bool hidden;
        wxSize measure;
        bool laidOut;
        bool exact = false; ///< the pane just as large as its content's new least size
    } cases[] = {
        { "shown, holding it", false, wxSize(30, 20), true },
        { "shown, holding it exactly", false, wxSize(30, 20), true, true },
        { "hidden", true, wxSize(30, 20), false },
        { "too narrow", false, wxSize(120, 20), false },
        { "too low", false, wxSize(30, 90), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageFrame f;
        auto* pane = new CountedPanel(f.page, wxID_ANY, wxPoint(0, 200), wxSize(80, 60));
        auto* below = new CountedPanel(pane);
        auto* control = new Measured(pane);
        control->measure = wxSize(20, 10);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(below);
        column->Add(control, 0, wxEXPAND);
        pane->SetSizer(column);
        if (c.hidden)
            pane->Hide();
        f.show();
        pane->SetSize(wxSize(80, 60)); // as a splitter keeps its pane
        pane->Layout();
        control->measure = c.measure;
        if (c.exact) {
            control->InvalidateBestSize();
            pane->SetSize(column->GetMinSize());
        }
        const wxSize before = control->GetSize();
        pane->layouts = below->layouts = 0;
        measureAgain(f.page);
        EXPECT_EQ(pane->layouts > 0, c.laidOut);
        EXPECT_EQ(below->layouts > 0, c.laidOut);
        if (c.laidOut)
            EXPECT_EQ(control->GetSize().y, c.measure.y);
        else
            EXPECT_EQ(control->GetSize(), before);
        // its new measure counts at its next layout
        EXPECT_EQ(control->GetBestSize(), c.measure);
    }
}

TEST(PageRemeasure, OnceAfterTheFirstDrawingOnly)
{
    PageFrame f;
    int paints = 0;
    f.page->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        event.Skip();
        ++paints;
    });
    measureAgainOnceDrawn(f.page, f.page);
    // laid out before it is drawn, then measured wider, as it will be once drawn
    f.frame->Layout();
    f.page->Layout();
    f.next->GetParent()->Layout();
    ASSERT_EQ(f.next->GetPosition().x, 40);
    f.field->measure = wxSize(48, 20);
    f.show();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return f.next->GetPosition().x == 48; }, 30000))
        << "not measured again after its first drawing";
    // a later drawing measures nothing again
    f.field->measure = wxSize(60, 20);
    const int drawn = paints;
    f.page->Refresh();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return paints > drawn; }, 30000));
    runQueuedCalls();
    EXPECT_EQ(f.next->GetPosition().x, 48);
}

} // namespace
