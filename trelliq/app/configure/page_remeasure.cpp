#include "trelliq/app/configure/page_remeasure.h"

#include <memory>

#include <wx/event.h>
#include <wx/sizer.h>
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

// Whether the window's inside holds the least sizes of what its sizer places.
bool holdsItsContent(const wxWindow* window)
{
    wxSizer* sizer = window->GetSizer();
    if (!sizer)
        return true;
    const wxSize inside = window->GetVirtualSize();
    const wxSize least = sizer->GetMinSize();
    return inside.x >= least.x && inside.y >= least.y;
}

// Parents first: each window is laid out in the size its parent has just given it. A window whose
// size stays is laid out too (a size that does not change brings it no size event). A hidden one
// (a tab not chosen) is laid out by its size event as it shows. One whose inside no longer holds
// its content's new measures (a pane whose sash stays) keeps the places it gave: laid out now, its
// controls would be squeezed below their least sizes, which the toolkit refuses.
void layOutBelow(wxWindow* window)
{
    if (!holdsItsContent(window))
        return;
    window->Layout();
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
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
