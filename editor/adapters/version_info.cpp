/*
 * Keeps a version number and a modified flag in memory and mirrors them into one row of a rowset,
 * identified by object type, id and id status. CopyFrom, MarkVersionModified and LabelVersionInfo
 * change the members first and then go through WriteRow, which updates the matching row or inserts
 * a new one. FindRow, InsertRow and WriteRow assert that a rowset is set; MarkVersionModified and
 * LabelVersionInfo therefore ask HasVersionInfo before writing.
 */
#include "editor/adapters/version_info.h"

#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/oledb/types.h"

namespace editor {

using platform::com::FAILED;
using platform::com::HRESULT;
using platform::com::S_OK;

HRESULT VSgbVersionInfoMixin::CopyFrom(
    const VSgbVersionInfoMixin& other, int objectType, DB_ID id, DBSTATUS status)
{
    mVersion = other.mVersion;
    mModified = other.mModified;
    return WriteRow(objectType, id, status);
}

bool VSgbVersionInfoMixin::ReadRow(const VVersionInfoRow& row)
{
    mVersion = row.version;
    mModified = row.modified != 0;
    return mModified;
}

bool VSgbVersionInfoMixin::FillRow(VVersionInfoRow& row, int objectType, DB_ID id, DBSTATUS status) const
{
    CheckColumnStatusValue(status);
    row.objectType = objectType;
    row.objectTypeStatus = DBSTATUS_S_OK;
    row.objectId = id;
    row.objectIdStatus = status;
    row.version = mVersion;
    row.modified = mModified ? 1 : 0;
    return mModified;
}

HRESULT VSgbVersionInfoMixin::FindRow(int objectType, DB_ID id, DBSTATUS status)
{
    SgbAssert(mVersionInfoRowset != nullptr, "mVersionInfoRowset", "Data\\SigbaseDataAdVersionInfo", 60);
    HRESULT hr = mVersionInfoRowset->MoveFirst();
    if (FAILED(hr))
        return hr;
    VVersionInfoRow row;
    // The scan stops with the match as the current row, which WriteRow needs for SetCurrentRow.
    // DB_S_ENDOFROWSET is a success code, so a caller must compare the result with S_OK; FAILED
    // would not notice a missing row.
    while ((hr = mVersionInfoRowset->ReadNext(row)) == S_OK) {
        if (row.objectTypeStatus == DBSTATUS_S_OK && row.objectType == objectType
            && row.objectIdStatus == status && row.objectId == id)
            return S_OK;
    }
    return hr;
}

HRESULT VSgbVersionInfoMixin::InsertRow(int objectType, DB_ID id, DBSTATUS status)
{
    SgbAssert(mVersionInfoRowset != nullptr, "mVersionInfoRowset", "Data\\SigbaseDataAdVersionInfo", 90);
    VVersionInfoRow row;
    FillRow(row, objectType, id, status);
    return mVersionInfoRowset->InsertRow(row);
}

HRESULT VSgbVersionInfoMixin::WriteRow(int objectType, DB_ID id, DBSTATUS status)
{
    SgbAssert(mVersionInfoRowset != nullptr, "mVersionInfoRowset", "Data\\SigbaseDataAdVersionInfo", 110);
    if (FindRow(objectType, id, status) != S_OK)
        return InsertRow(objectType, id, status);
    VVersionInfoRow row;
    FillRow(row, objectType, id, status);
    // The type and id were what FindRow matched on, so they are left out of the update and the
    // version and flag alone are written.
    row.objectTypeStatus = DBSTATUS_S_IGNORE;
    row.objectIdStatus = DBSTATUS_S_IGNORE;
    const HRESULT hr = mVersionInfoRowset->SetCurrentRow(row);
    if (FAILED(hr))
        return hr;
    row.objectTypeStatus = DBSTATUS_S_OK;
    row.objectIdStatus = DBSTATUS_S_OK;
    ReadRow(row);
    return hr;
}

std::string VSgbVersionInfoMixin::GetVersionText(const std::string& name) const
{
    std::string text = name;
    // The number and the marker are independent: a modified object still at version 0 can show as
    // the name followed by " *".
    if (mVersion != 0)
        text += VResString(33480, static_cast<unsigned>(mVersion)).str();
    if (GetSgbProfile().IsSupportVersionControl() && GetDisplayAsterisk() && mModified)
        text += " *";
    return text;
}

void VSgbVersionInfoMixin::MarkVersionModified(int objectType, const VSgbKey& key)
{
    SetModified(true);
    if (HasVersionInfo())
        WriteRow(objectType, key.id, key.status);
}

void VSgbVersionInfoMixin::LabelVersionInfo(int objectType, const VSgbKey& key)
{
    // Labelling counts once per change: version 4 with the flag set becomes 5 with it cleared, and
    // a second label leaves it at 5.
    if (IsModified()) {
        SetModified(false);
        IncrementVersion();
    }
    if (HasVersionInfo())
        WriteRow(objectType, key.id, key.status);
}

} // namespace editor
