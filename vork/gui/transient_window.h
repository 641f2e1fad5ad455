// The light popup: a borderless popup window that closes itself as soon as the user turns to
// something else (a click outside it, another application, the focus moving away, Escape). It does
// not grab the mouse; an application-wide event listener and the focus signal watch instead.
#pragma once

#include "vork/signals/guarded.h"

#include <wx/popupwin.h>

#include <functional>

namespace vork::gui::wx {

/// Where a popup at most maxHeight high goes next to anchor (screen coordinates): below it unless
/// there is more room above, at least 200 pixels, minWidth and the anchor's width wide, kept in the
/// work area of the anchor's display.
wxRect popupPlacement(int maxHeight, const wxRect& anchor, int minWidth);

class TransientWindow : public wxPopupWindow, public GuardedObject
{
public:
    /// Key events go to owner's handler first (simple border, wants characters).
    TransientWindow(wxWindow* owner, wxWindow* parent);
    /// No owner; simple border.
    explicit TransientWindow(wxWindow* parent);
    /// Removes the application listener.
    ~TransientWindow() override;

    /// Shows the popup and starts watching the application (listener, focus signal).
    void popup();
    /// Stops watching, releases a mouse capture it holds, hides the popup and calls onDismiss. Only a
    /// shown popup is dismissed: a second call changes nothing and does not call onDismiss again.
    void dismiss();
    /// Sizes and places the popup at most maxHeight high next to anchor (screen coordinates): below
    /// it unless there is more room above, at least 200 pixels and the anchor's width wide, kept in the
    /// work area of the anchor's display.
    void placeAt(int maxHeight, const wxRect& anchor);

    wxWindow* owner() const { return owner_; }
    /// The subtree that counts as inside when the focus moves; the popup itself.
    wxWindow* focusRoot() const { return focusRoot_; }
    bool isPoppedUp() const { return shown_; }

    /// Runs after the popup was hidden.
    std::function<void()> onDismiss;

    /// The application listener (see App::addListener): dismisses on a button press outside the
    /// popup, the application's deactivation, and a focus, capture or top-level size change outside
    /// it; always answers -1.
    static int filterEvent(void* popup, wxEvent& event);
    /// The focus-changed slot: dismisses unless the new focus is null or inside the focus root.
    void onFocusChanged(wxWindow* previous, wxWindow* focus);
    /// Key events: the owner first; Escape then dismisses unless the owner handled the key.
    void onKeyDown(wxKeyEvent& event);

private:
    bool contains(const wxWindow* window) const;
    void bindKeys();

    wxWindow* owner_ = nullptr;
    wxWindow* focusRoot_ = nullptr;
    bool shown_ = false;
};

} // namespace vork::gui::wx
