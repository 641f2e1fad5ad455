// The window manager's frame around the programs' top-level windows: its edges and a window's outer
// rectangle as the display server has them. The toolkit guesses the frame until the manager has
// answered, and until then places, sizes and reports a window by that guess.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace vork {

/// The widths of a window manager's frame on each side of a window's own area.
struct FrameEdges
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    wxSize size() const { return wxSize(left + right, top + bottom); }
    bool operator==(const FrameEdges& other) const
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }
};

/// True when a window manager runs on the program's X display.
bool windowManagerRuns();

/// The edges of the manager's frame around `window`: those the manager has written on it, or, for a
/// window it has not framed yet, those it answers when asked. Asking realizes the window (so that the
/// toolkit shows it at once, where and as large as it was put, rather than first at a guessed size,
/// and still lays it out as it shows) and waits up to a second for the answer. All 0 without a window
/// manager or without an answer.
FrameEdges frameEdges(wxTopLevelWindow* window);

/// The window's rectangle with its frame: as the display server has it for a window on the screen;
/// for a hidden one, as the server last showed it (unless the program has put it elsewhere since),
/// else where it was put and the size it asks for with its frame's edges when those are known
/// (frameEdges); otherwise the toolkit's own record (GetRect). Changes nothing on the screen.
wxRect outerRect(wxTopLevelWindow* window);

/// Puts a top-level window that has not shown yet at the outer rectangle `outer` (the frame's corner
/// and the size with the frame), whatever the toolkit guesses of the frame.
void setOuterRect(wxTopLevelWindow* window, const wxRect& outer);
/// The same for the size alone: the window stays where it was put.
void setOuterSize(wxTopLevelWindow* window, const wxSize& outer);

/// Which size of a window that has not shown yet stays when the toolkit's guess of its frame is set
/// right: the outer one it was given (SetSize) or its client area's (SetClientSize).
enum class KeptSize
{
    Outer,
    Client,
};

/// Makes the toolkit's guess of the frame around a window that has not shown yet the manager's real
/// frame (frameEdges), the `kept` size staying as it was given. The toolkit carries its guess over
/// from window to window and can take a frame of none from one the manager has withdrawn; a window
/// sized by that guess would show larger or smaller by its frame. Nothing without a manager.
void trustRealFrame(wxTopLevelWindow* window, KeptSize kept);

/// Sizes a top-level window to the client size `client` (held to its least and greatest sizes, whole
/// window sizes as the toolkit has them): for one that has not shown yet, by the manager's real frame
/// (as trustRealFrame takes it), which is taken first, so that the size is set once and the window
/// shows at it.
void setClientSizeByRealFrame(wxTopLevelWindow* window, const wxSize& client);

/// Moves a top-level window's frame corner to `corner` (the toolkit's Move), shown or not.
void moveOuter(wxTopLevelWindow* window, const wxPoint& corner);

/// The client area of the display that shows most of `rect` (the first display's when none does).
wxRect workAreaFor(const wxRect& rect);

/// Moves a top-level window that has not shown yet so that its outer rectangle is centred on `over`
/// (a top-level window's outer rectangle, another window's area on the screen; the first display's
/// work area for null), kept whole on the work area of the display under it.
void centreOuterOn(wxTopLevelWindow* window, wxWindow* over);

} // namespace vork
