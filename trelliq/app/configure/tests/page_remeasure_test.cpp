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
