// The tip a grid shows for the cell under the pointer, drawn by the grid instead of the toolkit: it
// stands above the pointer's row, so the rows below stay in view, and lets the mouse through, so a
// click where it shows reaches the cell under it. It goes on a click, a key, the pointer leaving,
// its window moving or losing the focus, and any dialog opening.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

class wxWindow;
class wxActivateEvent;
class wxMoveEvent;

namespace vork::gui::wx {

class CellTipWindow;

class CellTip
{
public:
    /// The tip of owner (the grid's viewport); it shows nothing until pointerAt. The toolkit's tips
    /// of the windows around owner no longer show over it.
    explicit CellTip(wxWindow* owner);
    ~CellTip();
    CellTip(const CellTip&) = delete;
    CellTip& operator=(const CellTip&) = delete;

    /// The pointer rests at pointer over cell (both on the screen), whose tip is text. An empty text
    /// hides the tip. A new cell or text shows its tip after the hover delay, at once while a tip
    /// shows; after dismiss the same cell shows no tip again until the pointer reaches another.
    void pointerAt(const wxString& text, const wxRect& cell, const wxPoint& pointer);
    /// A click, a key or a wheel turn: the tip goes and stays away over this cell.
    void dismiss();
    /// The pointer left: the tip goes; the next cell starts anew.
    void leave();
    /// The tip goes (a waiting one too).
    void hide();

    bool isShown() const;
    /// The program went idle while the tip shows: it goes when its owner went, was hidden or
    /// disabled, or another top-level window showed.
    void checkShown();
    /// The pointer moved over window (not necessarily the owner) to screen: the tip goes when that
    /// is outside its owner.
    void pointerMovedTo(const wxWindow* window, const wxPoint& screen);
    /// The pointer is over the owner now.
    bool pointerOverOwner() const;
    /// The shown tip's screen rectangle; empty when none shows.
    wxRect shownRect() const;
    wxString text() const { return text_; }

    /// Where a tip of size goes for the pointer over cell, in display's work area (all on the
    /// screen): centred on the pointer across, kept inside the display; its bottom just above the
    /// cell's top, or, where the display ends above, its top below the row after the cell's, so it
    /// never covers the pointer's cell nor the row below it.
    static wxRect placement(const wxSize& size, const wxRect& cell, const wxPoint& pointer, const wxRect& display);
    /// The hover delay in milliseconds.
    static constexpr int delayMs = 500;

private:
    void show();
    void onTopActivate(wxActivateEvent& event);
    void onTopMove(wxMoveEvent& event);
    void watchTop();
    void unwatchTop();
    /// The shown top-level windows but the tip's own.
    std::vector<const wxWindow*> shownWindows() const;

    wxWeakRef<wxWindow> owner_;
    wxWeakRef<wxWindow> top_;
    /// Weak: the tip's window goes with its top-level window when that goes first.
    wxWeakRef<wxWindow> window_;
    CellTipWindow* tipWindow() const;
    wxTimer delay_;
    wxString text_;
    wxRect cell_;
    wxPoint pointer_;
    bool dismissed_ = false;
    std::vector<const wxWindow*> windowsWhenShown_;
};

} // namespace vork::gui::wx
