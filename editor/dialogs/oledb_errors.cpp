/*
 * Reads the calling thread's COM error object into a listing and serves its entries one at a time
 * for display. ReadOleDbErrorListing first settles a status and a record count, then either
 * appends an entry for each readable record or leaves a resource string in creators instead.
 * VOleDbErrorsView takes over the finished listing and answers from it without further COM calls.
 * Reading takes the error object off the thread, so a second read finds nothing unless it is set
 * again.
 */
#include "editor/dialogs/oledb_errors.h"

#include "editor/strings/res_string.h"

#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/interfaces.h"

#include <stdexcept>

namespace editor {

namespace com = platform::com;

namespace {

enum : unsigned {
    kNoInformation = 1001,
    kUnknownError = 1002,
    kNotSupported = 1004,
    kNoErrorInfoInterface = 1017,
};

std::string readText(com::IErrorInfo* info, com::HRESULT (com::IErrorInfo::*getter)(com::BSTR*))
{
    com::Bstr text;
    // A getter may succeed and still hand back a null string; that counts as empty too.
    if ((info->*getter)(text.put()) < 0 || !text.get())
        return {};
    return com::Utf8FromUtf16(text.view());
}

VErrorRecordInfo readRecord(com::IErrorInfo* info)
{
    VErrorRecordInfo entry;
    entry.description = readText(info, &com::IErrorInfo::GetDescription);
    if (info->GetGUID(&entry.guid) < 0)
        entry.guid = com::GUID {};
    com::DWORD context = 0;
    if (info->GetHelpContext(&context) >= 0)
        entry.helpContext = context;
    entry.helpFile = readText(info, &com::IErrorInfo::GetHelpFile);
    entry.source = readText(info, &com::IErrorInfo::GetSource);
    return entry;
}

void append(VOleDbErrorListing& listing, VErrorRecordInfo entry)
{
    // The source is copied before entry is moved from; in the other order creators would receive a
    // moved-from string. Pushing to both lists keeps one index for the same record.
    listing.creators.push_back(entry.source);
    listing.entries.push_back(std::move(entry));
}

} // namespace

VOleDbErrorListing ReadOleDbErrorListing(com::IUnknown* object, com::REFIID iid)
{
    VOleDbErrorListing listing;
    if (!object) {
        listing.creators.push_back(VResString(kNotSupported).str());
        return listing;
    }

    com::HRESULT status = com::S_OK;
    com::ULONG count = 0;
    com::ComPtr<com::IErrorInfo> errorInfo;
    com::ComPtr<platform::oledb::IErrorRecords> records;
    {
        com::ComPtr<com::ISupportErrorInfo> support;
        const com::HRESULT query = object->QueryInterface(com::ISupportErrorInfo::iid, support.putVoid());
        if (query < 0 || !support) {
            status = query < 0 ? query : com::E_NOINTERFACE;
        } else if (const com::HRESULT supports = support->InterfaceSupportsErrorInfo(iid); supports < 0) {
            status = supports;
        } else if (com::GetErrorInfo(0, errorInfo.put()) != com::S_OK || !errorInfo) {
            status = com::E_FAIL;
        } else if (errorInfo.as(records) < 0 || !records) {
            // A plain error object has no record list: with records null and count 1, the loop
            // below makes one pass and reads errorInfo itself.
            records.reset();
            count = 1;
        } else {
            status = records->GetRecordCount(&count);
        }
    }

    if (status >= 0 && status != com::S_FALSE && count > 0) {
        const com::LCID lcid = platform::oledb::UserDefaultLcid();
        for (com::ULONG i = 0; i < count; ++i) {
            com::ComPtr<com::IErrorInfo> record;
            if (records) {
                // An unreadable record is skipped: of three records with the second unreadable,
                // entries 0 and 1 hold records 0 and 2.
                if (records->GetErrorInfo(i, lcid, record.put()) < 0 || !record)
                    continue;
            } else {
                record = errorInfo;
            }
            append(listing, readRecord(record.get()));
        }
    } else if (status == com::E_NOINTERFACE) {
        // Reached when the object lacks ISupportErrorInfo. The chain above then stopped before its
        // own GetErrorInfo call, so the thread's error object can still be fetched here.
        com::ComPtr<com::IErrorInfo> thread;
        if (com::GetErrorInfo(0, thread.put()) == com::S_OK && thread)
            append(listing, readRecord(thread.get()));
        else
            listing.creators.push_back(VResString(kNoErrorInfoInterface).str());
    } else {
        listing.creators.push_back(VResString(kUnknownError).str());
    }
    return listing;
}

VOleDbErrorsView::VOleDbErrorsView(VOleDbErrorListing listing)
    : mListing(std::move(listing))
{
}

VOleDbErrorsView::Record VOleDbErrorsView::ShowRecord(int index) const
{
    Record record;
    // Tested before the range check, so an empty listing gives this text for index 0 instead of
    // throwing.
    if (mListing.entries.empty()) {
        record.description = VResString(kNoInformation).str();
        return record;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= mListing.entries.size())
        throw std::out_of_range("no error record at this index");
    const VErrorRecordInfo& entry = mListing.entries[static_cast<std::size_t>(index)];
    record.description = entry.description;
    record.guid = com::toString(entry.guid);
    record.helpEnabled = true;
    return record;
}

const VErrorRecordInfo* VOleDbErrorsView::HelpEntry() const
{
    // A selection outside the entries gives null. Otherwise the pointer refers into mListing and
    // is good only while this view lives.
    if (mSelected < 0 || static_cast<std::size_t>(mSelected) >= mListing.entries.size())
        return nullptr;
    return &mListing.entries[static_cast<std::size_t>(mSelected)];
}

} // namespace editor
