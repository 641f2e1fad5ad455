// The dialog behind the database menu's "Import Database...": the program installs it; the command
// asks for the source, opens it read-only and hands both documents over.
#pragma once

#include <functional>

namespace editor {

class VSgbDatabaseDocument;

using VSgbImportDatabaseDialog = std::function<void(VSgbDatabaseDocument& destination, VSgbDatabaseDocument& source)>;
/// Installs the dialog (empty: the command opens the source and does nothing more); the previous one.
VSgbImportDatabaseDialog SetImportDatabaseDialog(VSgbImportDatabaseDialog dialog);

} // namespace editor
