// RubberBandSelect: the drag handler that tracks a rubber band over a window and reports it in the
// window's coordinates; RubberHintFrame: the translucent frame that shows the band above the window.
#pragma once

#include <wx/frame.h>

#include "vork/gui/drag_drop.h"
#include "vork/signals/signal.h"

class RubberHintFrame : public wxFrame
{
public:
    /// Over the window, focus-less, at opacity 159 where the platform can make frames translucent.
    explicit RubberHintFrame(wxWindow* window);
    bool Show(bool show = true) override { return wxFrame::Show(show); }
    /// Only the band's area of the frame shows (client coordinates).
    void setBand(const wxRect& rect);
    const wxRect& band() const { return band_; }

private:
    void onPaint(wxPaintEvent& event);

    wxRect band_;
};

class RubberBandSelect : public vork::gui::wx::IDragHandler
{
public:
    RubberBandSelect() = default;
    ~RubberBandSelect() override;
    RubberBandSelect(const RubberBandSelect&) = delete;
    RubberBandSelect& operator=(const RubberBandSelect&) = delete;

    void setWindow(wxWindow* window) { window_ = window; }
    wxWindow* window() const { return window_; }
    RubberHintFrame* hintFrame() const { return frame_; }

    /// The band spanned by two screen points, both corners inclusive, clipped to the window's screen
    /// rectangle and given in window coordinates.
    static wxRect bandRect(const wxPoint& start, const wxPoint& current, const wxRect& windowOnScreen);

    bool startsAtOnce(const vork::gui::wx::DragState&) override { return true; }
    void onDragStart(const vork::gui::wx::DragState& state) override;
    void onDragMove(const vork::gui::wx::DragState& state) override;
    /// Release and cancel alike: finished is raised; false without a frame.
    bool onDrop(bool cancelled, const vork::gui::wx::DragState& state) override;
    /// Deletes the frame.
    void onDragEnd(bool cancelled, const vork::gui::wx::DragState& state) override;
    void onClick(const vork::gui::wx::DragState& state) override;

    vork::Signal<wxRect> rectChanged;
    vork::Signal<> finished;
    vork::Signal<vork::gui::wx::DragState> clicked;

private:
    void dropFrame();

    wxWindow* window_ = nullptr;
    RubberHintFrame* frame_ = nullptr;
};
