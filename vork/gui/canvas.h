// Canvas: flicker-free two-layer drawing for a custom-drawn window. A background layer is redrawn
// only when the size changes or the owner says so; an overlay is drawn over a copy of it whenever
// the owner invalidates the canvas.
#pragma once

#include "vork/widgets/panel.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <functional>

class wxDC;
class wxWindow;

namespace vork::gui::wx {

class Canvas : public wxEvtHandler
{
public:
    /// Draws a layer into its buffer (the buffer's width() and height() are the client size).
    using Delegate = std::function<void(BitmapBuffer& buffer)>;

    Canvas() = default;
    ~Canvas() override;

    /// Takes over the window's paint, size and erase-background events (the window is not owned
    /// and must outlive the canvas's use). Either delegate may be empty.
    void attach(wxWindow* window, Delegate background, Delegate overlay = {});
    /// Marks the overlay dirty and asks for a repaint of the whole client area.
    void invalidate();
    /// Marks the background dirty too.
    void invalidateAll();
    /// Draws into any device context as a paint would.
    void render(wxDC& dc);

    wxWindow* window() const { return window_; }
    /// The area of the overlay whose background is copied in again at the next render.
    const wxRect& dirtyRect() const { return dirty_; }

private:
    struct Layer
    {
        bool dirty = true;
        Delegate draw;
        BitmapBuffer buffer;
    };

    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void resizeLayers(const wxSize& client);
    void blit(wxDC& dc, BitmapBuffer& source, bool partial, const wxSize& client);

    wxWindow* window_ = nullptr;
    Layer background_;
    Layer overlay_;
    wxRect dirty_;
};

} // namespace vork::gui::wx
