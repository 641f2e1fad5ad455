// The CSV export of the list the user is looking at: the report list of the active frame (the
// explorer's list pane, a list window or the communication matrix), columns in display order.
#pragma once

class wxWindow;

namespace editor {

class CListCtrl;
class VSgbDatabaseDocument;

/// The first report list inside the window, or null.
CListCtrl* FindReportList(wxWindow& window);
/// Exports the list of the frame through the document's CSV export; false when the frame has no
/// list or the export was cancelled or failed.
bool ExportFrameListToCsv(wxWindow& frame, VSgbDatabaseDocument& document);

} // namespace editor
