// The explorer window of an open database: a splitter with the tree of its branches on the left, the
// list of the selected object's children on the right and a one-line caption of the list below.
// The frame that holds it titles itself ExplorerTitle().
#pragma once

#include <optional>
#include <string>

class wxWindow;

namespace editor {

class VSgbDatabaseDocument;
class VSgbExplorerList;

/// "Overall View".
std::string ExplorerTitle();

/// Makes the explorer of the document as a child of parent (owned by it), fills the tree and
/// restores the saved tree state ("Explorer", "TreeState"); the tree pane is
/// GetExplorerSplitterWidth() wide. The window follows the document's updates; it must go before the
/// document does, and then saves the tree state and the list's column widths.
wxWindow* CreateExplorerWindow(wxWindow* parent, VSgbDatabaseDocument& document);

/// The list window of a list frame (the views' OpenView): the explorer's list alone, following the
/// document's updates, without a caption; the title a view gives it goes to the frame it sits in
/// (the MDI child, not the program's main window).
/// The window (owned by parent) goes to *window when given; the list is the views' to fill.
VSgbExplorerList* CreateExplorerListWindow(wxWindow* parent, VSgbDatabaseDocument& document, wxWindow** window = nullptr);

/// Runs a command in the explorer (its active pane) or list window; false when it routes none.
bool RouteExplorerCommand(wxWindow* window, unsigned command);
/// Ends (commits) the cell edit open in the list of an explorer window or a list window; false when
/// the window is neither or no edit is open.
bool EndExplorerCellEdit(wxWindow* window);
/// The command's update in the explorer or list window: routed tells whether the window routes it;
/// nothing when it has no update rule.
std::optional<bool> ExplorerCommandState(wxWindow* window, unsigned command, bool& routed);

/// The tree pane width of the next explorer, in pixels: 200 until one is stored; every resize of a
/// tree pane stores its width. The application loads and saves it with its settings
/// ("Explorer", "Splitterwidth").
int GetExplorerSplitterWidth();
void SetExplorerSplitterWidth(int width);

} // namespace editor
