// PaintOverride: takes over a window's painting as an event handler pushed on the window, and the
// process-wide map of windows whose painting is overridden.
#pragma once

#include <functional>

#include <wx/event.h>

class wxDC;
class wxWindow;

namespace vork::gui::wx {

/// GUI thread only. Owned by whoever made it; the window may die first (the override then leaves
/// the window's handler stack as the window is destroyed).
class PaintOverride : public wxEvtHandler
{
public:
    using PaintFunction = std::function<void(wxDC&)>;

    /// Pushes itself on the window's handler stack and enters the window in the map.
    PaintOverride(wxWindow* window, PaintFunction paint);
    /// Leaves the window's handler stack (the window paints itself again) and the map.
    ~PaintOverride() override;
    PaintOverride(const PaintOverride&) = delete;
    PaintOverride& operator=(const PaintOverride&) = delete;

    /// The override of a window, or null.
    static PaintOverride* find(const wxWindow* window);
    /// The window, or null once it is gone.
    wxWindow* window() const { return window_; }

private:
    void onPaint(wxPaintEvent& event);
    void onDestroy(wxWindowDestroyEvent& event);
    void detach();

    wxWindow* window_;
    PaintFunction paint_;
};

} // namespace vork::gui::wx
