// AppDropTarget: files dragged onto the main window are handed, after the drop call returned, to
// the frame's file-drop handler.
#pragma once

#include "trelliq/common/can_import_entries.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/dnd.h>

#include <functional>
#include <memory>
#include <vector>

class AppMainFrame;

namespace vork {
class String;
}

class AppDropTarget : public wxFileDropTarget
{
public:
    explicit AppDropTarget(AppMainFrame* frame);

    /// The effect the source suggests (copy, move or link; copy for anything else) while the frame
    /// is idle, none while it is busy.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

    /// Emitted (posted) with x, y and the file names.
    std::shared_ptr<vork::Signal<int, int, std::vector<vork::String>>> dropped;

private:
    vork::GuardedPtr<AppMainFrame> frame_;
};
