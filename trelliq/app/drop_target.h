// AppDropTarget: files dragged onto the main window are handed, after the drop call returned, to
// the frame's file-drop handler.
#pragma once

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

/// The CAN page's import entries for files that arrive from outside the page: dropped DBC files
/// ("*.dbc;*.qorcan") and OBD-II scan logs (".obdiilog"), and scan logs a display task delivers.
/// The page sets them while it lives; empty entries mean there is no CAN page.
struct CanImportEntries
{
    std::function<void(const vork::String&)> importCanFile;
    std::function<void(const vork::String&)> importObdiiScanFile;
};
void setCanImportEntries(CanImportEntries entries);
const CanImportEntries& canImportEntries();
/// Hands a DBC file to the CAN page; false when there is none.
bool importCanFile(const vork::String& path);
/// Hands an OBD-II scan log to the CAN page; false when there is none.
bool importObdiiScanLog(const vork::String& path);
