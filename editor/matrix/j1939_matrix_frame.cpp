/*
 * Stores a frame's size and show state as a placement record and applies one back, and fills a
 * status bar with text and an optional icon. Saving and restoring share one section key, so they
 * must use it together.
 */
#include "editor/matrix/j1939_matrix_frame.h"

#include "editor/gui/object_status_dialog.h"
#include "editor/gui/resize_window.h"
#include "editor/profile/window_placement.h"

#include <wx/bitmap.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

namespace editor {

void SaveJ1939MatrixPlacement(wxTopLevelWindow& frame)
{
    SgbWindowPlacement placement;
    // The minimised test comes first, so a frame that reports both states is stored as 2; a plain
    // one is stored as 1.
    placement.showCmd = frame.IsIconized() ? 2 : frame.IsMaximized() ? 3 : 1;
    const wxRect r = frame.IsIconized() || frame.IsMaximized() ? frame.GetRect() : frame.GetScreenRect();
    // The record holds edges, not a size: x 100 with width 800 gives a right edge of 900.
    placement.normalPosition = SgbRect { r.x, r.y, r.x + r.width, r.y + r.height };
    SaveWindowPlacement(placement, kJ1939MatrixPlacementSection, false);
}

bool RestoreJ1939MatrixPlacement(wxTopLevelWindow& frame)
{
    SgbCreateParams params;
    if (!ApplyWindowPlacement(kJ1939MatrixPlacementSection, params, CurrentScreen(), nullptr))
        return false;
    frame.SetSize(params.x, params.y, params.cx, params.cy);
    if (params.style & kStyleMaximize)
        frame.Maximize(true);
    else if (params.style & kStyleMinimize)
        frame.Iconize(true);
    return true;
}

void ShowJ1939MatrixStatus(wxStatusBar& bar, wxStaticBitmap* icon, const std::string& text, int iconIndex)
{
    bar.SetStatusText(wxString::FromUTF8(text), 0);
    if (!icon)
        return;
    const std::vector<wxBitmap>& images = GetStatusImages();
    // Indexes are one-based, so 5 picks images[4]; 0, a negative or a too large index hides the
    // icon.
    if (iconIndex > 0 && iconIndex <= static_cast<int>(images.size())) {
        icon->SetBitmap(images[static_cast<std::size_t>(iconIndex - 1)]);
        icon->Show();
    } else {
        icon->SetBitmap(wxNullBitmap);
        icon->Hide();
    }
}

} // namespace editor
