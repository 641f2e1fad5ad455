// The result detail dialog: one row per entry of a validation result set, with its type name, title and
// state image, and the explanation of the selected row. Programs install the dialog; without one the
// rows are shown in a message box through platform::ui.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace editor {

struct ObjectStatusRow
{
    std::string type; ///< "Object Status" column: the entry's type name
    std::string title; ///< "Description" column
    int stateImage = 0; ///< state-image value (index << 12)
    std::function<std::string()> explanation; ///< computed when the row is selected
};

struct ObjectStatusInfo
{
    std::string caption;
    unsigned icon
        = 0; ///< icon of the message box that stands in for the dialog (a platform::ui MB_ICON value)
    std::vector<ObjectStatusRow> rows;
};

using ObjectStatusDialogHandler = std::function<void(const ObjectStatusInfo&)>;
/// Installs the dialog (empty: the message box); returns the previous one.
ObjectStatusDialogHandler SetObjectStatusDialogHandler(ObjectStatusDialogHandler handler);

/// Shows the rows modally.
void ShowObjectStatusDialog(const ObjectStatusInfo& info);

/// The text of the message box used when no dialog is installed: a line "type: title" per row.
std::string ComposeObjectStatusText(const ObjectStatusInfo& info);

} // namespace editor
