// What the OLE DB errors dialog lists for a failed call: the error records of the calling thread's
// error object, each with its creator, description, GUID and help reference, or one message line
// when there are none; and the dialog's selection and the texts it shows for the selected record.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

#include <string>
#include <vector>

namespace editor {

/// One error record (texts UTF-8; a getter that failed leaves its field empty).
struct VErrorRecordInfo
{
    std::string source;
    std::string description;
    unsigned helpContext = 0;
    platform::com::GUID guid {};
    std::string helpFile;
};

struct VOleDbErrorListing
{
    std::vector<VErrorRecordInfo> entries; ///< in record order
    /// The creator list: each entry's source at its index, or one message line when there are no entries.
    std::vector<std::string> creators;
};

/// Takes the thread's error object and lists its records for the call of iid on object. Without an
/// object the line is "The interface requested is not supported!"; without error information
/// "The provider does not support the Error-Info-Interface." or "Unknown error!".
VOleDbErrorListing ReadOleDbErrorListing(platform::com::IUnknown* object, platform::com::REFIID iid);

/// The dialog's state: the listing, the selected entry and what the two edits show.
class VOleDbErrorsView
{
public:
    struct Record
    {
        std::string description;
        std::string guid; ///< registry form with braces; empty without an entry
        bool helpEnabled = false;
    };

    /// Entry 0 is selected.
    explicit VOleDbErrorsView(VOleDbErrorListing listing);

    const std::vector<std::string>& Creators() const { return mListing.creators; }
    const std::vector<VErrorRecordInfo>& Entries() const { return mListing.entries; }
    int Selected() const { return mSelected; }
    void Select(int index) { mSelected = index; }
    /// The texts of the entry at index; without entries the generic description and Help disabled.
    /// An index past the end of the entries throws std::out_of_range.
    Record ShowRecord(int index) const;
    /// The entry whose help the Help button opens; null when nothing is selected or there are no entries.
    const VErrorRecordInfo* HelpEntry() const;

private:
    VOleDbErrorListing mListing;
    int mSelected = 0;
};

} // namespace editor
