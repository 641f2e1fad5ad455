// The difference-list frame: the information pane above the difference list of one document against
// a reference, and the comparison's commands of the frame's menus and tools passed to the list.
#pragma once

#include "editor/app/doc_templates.h"

#include <memory>
#include <string>

class wxWindow;

namespace editor {

class VDataAdRoot;
class VSgbDatabaseDocument;
class VSgbDiffListView;
class VSgbDiffListViewDialog;

class VSgbDiffListFrame : public VSgbChildWnd
{
public:
    /// The frame of the difference-list template.
    static CMDIChildWnd* Make(CCreateContext& context);
    /// The commands the list runs: compare, back, take-overs, show differences only, undo.
    static bool IsDiffListCommand(unsigned id);
    /// The list and the pane, null before the client exists.
    VSgbDiffListView* GetDiffListView() const;
    VSgbDiffListViewDialog* GetInfoPane() const;

protected:
    bool OnCreate(CCreateContext& context) override;
};

/// The client of a difference frame: the pane above the list, in a vertical sizer. When it goes,
/// data lets go of the reference if it keeps it for the comparison.
wxWindow* CreateDiffListWindow(wxWindow* parent, VSgbDatabaseDocument& data, VSgbDatabaseDocument& reference);

/// The difference frame of two databases: titled "Difference <first>" (" - <second>" when given), the
/// sides named first and second (the documents' paths where empty). other must outlive the frame:
/// one the document keeps for the comparison is let go when the frame closes. Null (with a beep)
/// when no frame can be made.
CMDIChildWnd* OpenDatabaseComparison(VSgbDatabaseDocument& document, VSgbDatabaseDocument& other,
    const std::string& first, const std::string& second);
/// The difference frame of two objects of the document: titled "Object Difference <names>", both
/// sides named by the document's path, the record's path names "(<kind>)". Null (with a beep) when the
/// objects cannot be compared or no frame can be made.
CMDIChildWnd* OpenObjectComparison(VSgbDatabaseDocument& document, VDataAdRoot& first, VDataAdRoot& second);

} // namespace editor
