// Where the editor keeps the work of databases it could not ask about (the session's end) and the
// ledger of the backups Execute Script wrote beside databases.
#pragma once

#include "platform/files/kept_work.h"

namespace editor {

/// "Kept work" in the settings folder.
platform::files::KeptWorkFolder KeptDatabases();

/// The ".bak" files Execute Script wrote: "ScriptBackups.txt" in the settings folder.
platform::files::WrittenFiles ScriptBackups();

} // namespace editor
