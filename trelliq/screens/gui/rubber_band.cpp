// The rubber band over the page canvas.
#include "trelliq/screens/gui/rubber_band.h"

#include <cstdlib>

#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/settings.h>

RubberHintFrame::RubberHintFrame(wxWindow* window)
    : wxFrame(window, wxID_ANY, wxString(), window->GetScreenPosition(), wxDefaultSize,
          wxBORDER_NONE | wxFRAME_SHAPED | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR,
          "RubberHintFrame")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    if (CanSetTransparent())
        SetTransparent(159);
    Bind(wxEVT_PAINT, &RubberHintFrame::onPaint, this);
}

void RubberHintFrame::setBand(const wxRect& rect)
{
    // The shape hides everything outside the band, and onPaint() then outlines the same rectangle.
    // Update() paints at once instead of waiting for the event loop, so the outline keeps up with
    // the pointer.
    SetShape(wxRegion(rect));
    band_ = rect;
    Refresh(true);
    Update();
}

void RubberHintFrame::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(band_);
}

RubberBandSelect::~RubberBandSelect()
{
    dropFrame();
}

wxRect RubberBandSelect::bandRect(const wxPoint& start, const wxPoint& current, const wxRect& windowOnScreen)
{
    // The + 1 counts both corner pixels: from (10, 20) to (4, 25) the band is at (4, 20), 7 wide
    // and 6 high.
    wxRect band(std::min(start.x, current.x), std::min(start.y, current.y), std::abs(current.x - start.x) + 1,
        std::abs(current.y - start.y) + 1);
    band.Intersect(windowOnScreen);
    if (band.width <= 0 || band.height <= 0)
        band = wxRect(band.x, band.y, 0, 0);
    // Moved to window coordinates last, because the clipping above needs screen coordinates on
    // both sides.
    band.Offset(-windowOnScreen.x, -windowOnScreen.y);
    return band;
}

void RubberBandSelect::dropFrame()
{
    if (frame_) {
        // Destroy() defers the deletion of a top-level window until its pending events are done.
        frame_->Destroy();
        frame_ = nullptr;
    }
}

void RubberBandSelect::onDragStart(const vork::gui::wx::DragState&)
{
    if (!window_)
        return;
    dropFrame();
    frame_ = new RubberHintFrame(window_);
    // Stays hidden until the first move supplies a band.
    frame_->Hide();
    frame_->SetSize(wxRect(window_->GetScreenPosition(), window_->GetClientSize()));
}

void RubberBandSelect::onDragMove(const vork::gui::wx::DragState& state)
{
    if (!frame_ || !window_)
        return;
    const wxRect band = bandRect(
        state.startPosition, state.position, wxRect(window_->GetScreenPosition(), window_->GetSize()));
    frame_->setBand(band);
    frame_->Show();
    rectChanged.emit(band);
}

bool RubberBandSelect::onDrop(bool, const vork::gui::wx::DragState&)
{
    if (!frame_)
        return false;
    // The frame still exists while listeners run; onDragEnd() drops it.
    finished.emit();
    return true;
}

void RubberBandSelect::onDragEnd(bool, const vork::gui::wx::DragState&)
{
    dropFrame();
}

void RubberBandSelect::onClick(const vork::gui::wx::DragState& state)
{
    clicked.emit(state);
}
