/*
 * Turns a failed OLE DB call into a report and shows it. CheckOleDbResult filters by result and
 * level, has CollectOleDbErrors read the error records, and passes the report to the installed
 * dialog or, as composed text, to a message box. This all rests on the calling thread's COM error
 * object, which GetErrorInfo takes off the thread as it reads it. The check must therefore run
 * before another COM call on the thread replaces that object.
 */
#include "editor/dialogs/oledb_check.h"

#include "editor/profile/profile.h"

#include "platform/com/bstr.h"
#include "platform/com/errorinfo.h"
#include "platform/oledb/interfaces.h"
#include "platform/ui/ui.h"

#include <cstdio>
#include <utility>

namespace editor {

namespace com = platform::com;

namespace {

OleDbErrorsDialogHandler& dialog()
{
    static OleDbErrorsDialogHandler handler;
    return handler;
}

std::string hex(com::HRESULT hr)
{
    char text[16];
    // The cast keeps the bit pattern of a negative result: E_FAIL prints as 0x80004005, ten
    // characters plus the terminator.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

OleDbErrorRecord describe(com::IErrorInfo* info, com::HRESULT hr)
{
    OleDbErrorRecord record;
    record.hr = hr;
    com::Bstr text;
    if (info->GetSource(text.put()) >= 0)
        record.source = com::Utf8FromUtf16(text.view());
    if (info->GetDescription(text.put()) >= 0)
        record.description = com::Utf8FromUtf16(text.view());
    return record;
}

} // namespace

OleDbErrorsDialogHandler SetOleDbErrorsDialogHandler(OleDbErrorsDialogHandler handler)
{
    return std::exchange(dialog(), std::move(handler));
}

std::string ComposeOleDbErrorText(const OleDbErrorReport& report)
{
    std::string text
        = "The call of interface " + com::toString(report.iid) + " failed (" + hex(report.hr) + ").";
    if (report.records.empty())
        text += "\n\nThe provider left no error records.";
    for (std::size_t i = 0; i < report.records.size(); ++i) {
        const OleDbErrorRecord& record = report.records[i];
        text += "\n\n" + std::to_string(i + 1) + ". " + hex(record.hr);
        if (!record.source.empty())
            text += " (" + record.source + ")";
        if (!record.description.empty())
            text += ": " + record.description;
    }
    return text;
}

std::vector<OleDbErrorRecord> CollectOleDbErrors(com::IUnknown* object, com::REFIID iid)
{
    com::ComPtr<com::IErrorInfo> info;
    if (com::GetErrorInfo(0, info.put()) != com::S_OK || !info)
        return {};
    // Only an object that offers ISupportErrorInfo and does not answer S_OK for iid discards the
    // records; a null object or one without that interface keeps them.
    if (object) {
        com::ComPtr<com::ISupportErrorInfo> support;
        if (object->QueryInterface(com::ISupportErrorInfo::iid, support.putVoid()) >= 0 && support
            && support->InterfaceSupportsErrorInfo(iid) != com::S_OK)
            return {};
    }

    std::vector<OleDbErrorRecord> records;
    com::ComPtr<platform::oledb::IErrorRecords> errorRecords;
    if (info.as(errorRecords) < 0 || !errorRecords) {
        records.push_back(describe(info.get(), 0));
        return records;
    }
    com::ULONG count = 0;
    if (errorRecords->GetRecordCount(&count) < 0)
        return records;
    const com::LCID lcid = platform::oledb::UserDefaultLcid();
    for (com::ULONG i = 0; i < count; ++i) {
        platform::oledb::ERRORINFO basic;
        errorRecords->GetBasicErrorInfo(i, &basic);
        com::ComPtr<com::IErrorInfo> recordInfo;
        if (errorRecords->GetErrorInfo(i, lcid, recordInfo.put()) >= 0 && recordInfo) {
            records.push_back(describe(recordInfo.get(), basic.hrError));
        } else {
            // A record whose error object can't be fetched still gets an entry with its result, so
            // the numbering matches the provider's records.
            OleDbErrorRecord record;
            record.hr = basic.hrError;
            records.push_back(record);
        }
    }
    return records;
}

int OleDbErrorDisplayThreshold()
{
    static const int threshold = GetSgbProfile().GetCOMErrorLevel();
    return threshold;
}

bool CheckOleDbResult(com::HRESULT hr, com::IUnknown* object, com::REFIID iid, int level)
{
    // Tested here too, so that a success never reads the profile for the threshold.
    if (hr >= 0)
        return false;
    return CheckOleDbResult(hr, object, iid, level, OleDbErrorDisplayThreshold());
}

bool CheckOleDbResult(com::HRESULT hr, com::IUnknown* object, com::REFIID iid, int level, int threshold)
{
    if (hr >= 0)
        return false;
    // With threshold 0, a level 0 failure is shown, while a level 1 failure only returns true and
    // leaves the thread's error object in place.
    if (level > threshold)
        return true;
    OleDbErrorReport report;
    report.hr = hr;
    report.iid = iid;
    report.object = object;
    com::ComPtr<com::IErrorInfo> pending;
    com::GetErrorInfo(0, pending.put());
    // The call above took the object off the thread and CollectOleDbErrors has to take it again,
    // so it is put back while pending keeps a reference for the dialog.
    com::SetErrorInfo(0, pending.get());
    report.records = CollectOleDbErrors(object, iid);
    for (OleDbErrorRecord& record : report.records)
        if (record.hr == 0)
            record.hr = hr; // a plain error object describes the failed call itself
    if (dialog()) {
        com::SetErrorInfo(0, pending.get());
        dialog()(report);
        // Clears whatever the dialog left, so that this error is not reported for a later call.
        com::SetErrorInfo(0, nullptr);
    } else
        platform::ui::messageBox(
            ComposeOleDbErrorText(report), {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
    return true;
}

} // namespace editor
