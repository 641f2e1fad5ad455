#include "trelliq/app/configure/page_remeasure.h"

#include <memory>

#include <wx/event.h>
#include <wx/window.h>

namespace {

void invalidateBelow(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        child->InvalidateBestSize();
        invalidateBelow(child);
    }
}

} // namespace

void measureAgain(wxWindow* page)
{
    invalidateBelow(page);
    page->Layout();
}

void measureAgainOnceDrawn(wxWindow* drawn, wxWindow* page)
{
    auto done = std::make_shared<bool>(false);
    drawn->Bind(wxEVT_PAINT, [done, page](wxPaintEvent& event) {
        event.Skip();
        if (*done)
            return;
        *done = true;
        // after the drawing: a layout inside it would move what is being drawn
        page->CallAfter([page] { measureAgain(page); });
    });
}
