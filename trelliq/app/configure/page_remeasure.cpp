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

// Parents first: each window is laid out in the size its parent has just given it. A window whose
// size stays is laid out too (a size that does not change brings it no size event).
void layOutBelow(wxWindow* window)
{
    window->Layout();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            layOutBelow(child);
}

} // namespace

void measureAgain(wxWindow* page)
{
    invalidateBelow(page);
    layOutBelow(page);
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
