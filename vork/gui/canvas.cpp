// Canvas: buffered background and overlay layers of a custom-drawn window.
#include "vork/gui/canvas.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

namespace vork::gui::wx {

// Paint events and direct calls both end in render, which sizes the layer buffers, redraws what is
// marked dirty and copies one finished buffer to the target. With both delegates set, the
// background is copied into the overlay buffer before the overlay delegate draws on it, so that
// buffer holds the whole picture. The dirty flags and the dirty rectangle carry the state from the
// invalidating calls to the next render, which clears them.
Canvas::~Canvas() = default;

void Canvas::attach(wxWindow* window, Delegate background, Delegate overlay)
{
    window_ = window;
    background_.draw = std::move(background);
    overlay_.draw = std::move(overlay);
    if (!window_)
        return;
    window_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    window_->Bind(wxEVT_SIZE, &Canvas::onSize, this);
    window_->Bind(wxEVT_PAINT, &Canvas::onPaint, this);
    window_->Bind(wxEVT_ERASE_BACKGROUND, &Canvas::onEraseBackground, this);
    background_.dirty = true;
    invalidate();
}

void Canvas::invalidate()
{
    overlay_.dirty = true;
    if (!window_)
        return;
    const wxSize client = window_->GetClientSize();
    // A rectangle equal to the client area is what sends render down its full-copy branch.
    dirty_ = wxRect(0, 0, client.x, client.y);
    window_->Refresh(true);
}

void Canvas::invalidateAll()
{
    background_.dirty = true;
    invalidate();
}

void Canvas::onSize(wxSizeEvent& event)
{
    // Skipping lets the window's other size handling, such as sizer layout, still run.
    event.Skip();
    invalidateAll();
}

void Canvas::onPaint(wxPaintEvent&)
{
    // The paint DC must be created even when render draws nothing, or the area stays invalid and
    // paint events repeat.
    wxPaintDC dc(window_);
    render(dc);
}

void Canvas::onEraseBackground(wxEraseEvent&)
{
    // the paint covers everything
}

void Canvas::resizeLayers(const wxSize& client)
{
    for (Layer* layer : { &background_, &overlay_ }) {
        if (!layer->draw)
            layer->buffer.reset();
        else if (layer->buffer.ensureSize(client.x, client.y, 24))
            layer->dirty = true;
    }
}

void Canvas::render(wxDC& dc)
{
    if (!window_)
        return;
    const wxSize client = window_->GetClientSize();
    resizeLayers(client);
    if (client.x <= 0 || client.y <= 0)
        return;
    // Returning here leaves the dirty marks set, so the next render tries again.
    if (background_.draw && !background_.buffer.bitmap().IsOk()) {
        dc.Clear();
        return;
    }
    // Stays true while no layer is redrawn; the target then needs just its exposed part from the
    // unchanged buffer.
    bool partial = true;
    auto redraw = [&partial](Layer& layer) {
        if (layer.dirty && layer.draw) {
            layer.draw(layer.buffer);
            layer.dirty = false;
            partial = false;
        }
    };
    BitmapBuffer* source = nullptr;
    if (!overlay_.draw) {
        redraw(background_);
        source = &background_.buffer;
    } else if (!background_.draw) {
        redraw(overlay_);
        source = &overlay_.buffer;
    } else {
        redraw(background_);
        if (overlay_.dirty && overlay_.buffer.bitmap().IsOk()) {
            wxMemoryDC to(overlay_.buffer.bitmap());
            wxMemoryDC from(background_.buffer.bitmap());
            if (dirty_ == wxRect(0, 0, client.x, client.y)) {
                to.Blit(0, 0, client.x, client.y, &from, 0, 0);
                partial = false;
            } else if (dirty_.width > 0 && dirty_.height > 0) {
                to.Blit(dirty_.x, dirty_.y, dirty_.width, dirty_.height, &from, dirty_.x, dirty_.y);
            }
            // A bitmap can be selected into one memory DC at a time, so both are released before
            // the delegate draws into the overlay buffer.
            to.SelectObject(wxNullBitmap);
            from.SelectObject(wxNullBitmap);
            overlay_.draw(overlay_.buffer);
            overlay_.dirty = false;
        }
        source = &overlay_.buffer;
    }
    blit(dc, *source, partial, client);
    dirty_ = wxRect();
}

void Canvas::blit(wxDC& dc, BitmapBuffer& source, bool partial, const wxSize& client)
{
    if (!source.bitmap().IsOk()) {
        dc.Clear();
        return;
    }
    const int bw = source.width();
    const int bh = source.height();
    {
        wxMemoryDC from(source.bitmap());
        if (partial) {
            const wxRect box = window_->GetUpdateRegion().GetBox();
            if (!box.IsEmpty())
                dc.Blit(box.x, box.y, box.width, box.height, &from, box.x, box.y);
        } else {
            dc.Blit(0, 0, bw, bh, &from, 0, 0);
        }
    }
    // Fills what the buffer doesn't cover. With a 180x90 buffer in a 200x100 client, the strips
    // are 180x10 at (0, 90) and 20x100 at (180, 0).
    if (bw != client.x || bh != client.y) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(window_->GetBackgroundColour()));
        dc.DrawRectangle(0, bh, bw, client.y - bh);
        dc.DrawRectangle(bw, 0, client.x - bw, client.y);
    }
}

} // namespace vork::gui::wx
