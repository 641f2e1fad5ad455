// The editor as a local automation server: one creatable application object that opens database
// files for a client in another process, its registry entries, and the class object and socket that
// serve it while the program runs.
//
// Class id of the application object (made for this project): {04D01088-67E1-4581-BDA0-8A134F2C158F},
// ProgIDs "QorSigbase.Application" and "QorSigbase.Application.1". A client reaches it over the socket
// "<XDG_RUNTIME_DIR>/Sigbase/automation.sock" (same user only) and calls it by member names:
//   Application: OpenDatabase(path [, readOnly]) -> Database
//   Database:    Path, ReadOnly, IsModified, Messages -> collection; Close([discardChanges])
// OpenDatabase and Close are refused while the program shows a dialog (ApplicationHost::busy).
//   collection:  Count, Item(n) (from 1)
//   Message:     Name, Id, Dlc, Comment
// The database and message members read through the objects the editor hands its plug-ins.
#pragma once

#include "editor/adapters/sigbase_automation.h"

#include <functional>
#include <string>

namespace editor {

class VSgbDatabaseDocument;

namespace automation {

inline constexpr pcom::CLSID kApplicationClassId = pcom::guid("{04D01088-67E1-4581-BDA0-8A134F2C158F}");
inline constexpr const char16_t* kApplicationProgId = u"QorSigbase.Application";
inline constexpr const char16_t* kApplicationProgIdVersioned = u"QorSigbase.Application.1";

/// What the running program does for the application object.
struct ApplicationHost
{
    /// Opens a database file in a new window, read-only when asked; null with the reason in failure.
    std::function<VSgbDatabaseDocument*(const std::string& path, bool readOnly, std::string& failure)> open;
    /// Closes the document's windows without asking (the changes, if any, are dropped).
    std::function<void(VSgbDatabaseDocument& document)> close;
    /// Why no database may be opened or closed now (a dialog is open whose data would go away under
    /// it); empty when one may. Open and Close are refused with that text while it is not empty.
    std::function<std::string()> busy;
    /// Runs a call on the program's thread later (the socket's worker hands every call to it).
    std::function<void(std::function<void()>)> dispatch;
};

/// Writes the registry entries below HKEY_CLASSES_ROOT: both ProgIDs and the class key with its
/// LocalServer32 (the program's path). S_OK or the first failing write.
pcom::HRESULT RegisterApplicationServer(const std::string& programPath);
/// Removes what RegisterApplicationServer writes (missing keys are no error).
pcom::HRESULT UnregisterApplicationServer();

/// Registers the application's class object (local server, multiple use) and serves it on the
/// program's socket; a socket another instance holds is left to it (the class object is still
/// registered). Stops a previous start first. The registration's failure, else S_OK.
pcom::HRESULT StartApplicationServer(ApplicationHost host);
/// Closes the socket and revokes the class object; nothing when not started.
void StopApplicationServer();
/// Whether the socket is served by this process.
bool IsServingApplication();

} // namespace automation
} // namespace editor
