// The check of OLE DB results: a failure shows the OLE DB errors dialog with the error records that the
// provider left for the failing call, when the profile's COMErrorLevel (section Debug) asks for it.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"

#include <functional>
#include <string>
#include <vector>

namespace editor {

/// One error record of a failed call (texts in UTF-8).
struct OleDbErrorRecord
{
    platform::com::HRESULT hr = 0;
    std::string source;
    std::string description;
};

/// What the OLE DB errors dialog shows.
struct OleDbErrorReport
{
    platform::com::HRESULT hr = 0; ///< the failed call's result
    platform::com::IID iid; ///< the interface that failed
    std::vector<OleDbErrorRecord> records; ///< in the order the provider added them
    /// The object the failed call was made on (may be null); valid while the dialog runs.
    platform::com::IUnknown* object = nullptr;
};

/// Shows the OLE DB errors dialog modally. Programs install the dialog; without one the records are
/// shown in a message box through platform::ui. While the dialog runs, the thread's error object is the
/// failed call's again, so that the dialog can list the records itself (ReadOleDbErrorListing).
using OleDbErrorsDialogHandler = std::function<void(const OleDbErrorReport&)>;
/// Installs the dialog (empty: the message box); returns the previous one.
OleDbErrorsDialogHandler SetOleDbErrorsDialogHandler(OleDbErrorsDialogHandler handler);
/// The text of the message box used when no dialog is installed.
std::string ComposeOleDbErrorText(const OleDbErrorReport& report);

/// Takes the calling thread's error object and lists its records (one record when it is a plain error
/// object). Nothing when the object says that the interface leaves no error information, or when the
/// thread has no error object. A plain error object's record has result 0.
std::vector<OleDbErrorRecord> CollectOleDbErrors(platform::com::IUnknown* object, platform::com::REFIID iid);

/// The display threshold: COMErrorLevel of section Debug of the profile (default 0), read at the first
/// call of the run.
int OleDbErrorDisplayThreshold();

/// False for a success result. For a failure, when the level is at most the threshold, shows the
/// dialog for the object and interface; returns true for every failure.
bool CheckOleDbResult(
    platform::com::HRESULT hr, platform::com::IUnknown* object, platform::com::REFIID iid, int level);
/// The same with a given threshold.
bool CheckOleDbResult(platform::com::HRESULT hr, platform::com::IUnknown* object, platform::com::REFIID iid,
    int level, int threshold);

} // namespace editor
