// The version-information table seen through the interface the vehicle, network and control-unit
// adapters keep their version numbers with.
#pragma once

#include "editor/adapters/version_info.h"
#include "editor/data/row_records.h"

namespace editor {

class VSgbRowsetVersioninfo;

class VVersionInfoRowsetOverTable : public VSgbVersionInfoRowset
{
public:
    explicit VVersionInfoRowsetOverTable(VSgbRowsetVersioninfo& rowset)
        : mRowset(rowset)
    {
    }
    platform::com::HRESULT MoveFirst() override;
    platform::com::HRESULT ReadNext(VVersionInfoRow& row) override;
    /// Writes the columns whose status is not 15 (ignore) into the current row.
    platform::com::HRESULT SetCurrentRow(const VVersionInfoRow& row) override;
    platform::com::HRESULT InsertRow(const VVersionInfoRow& row) override;

private:
    VSgbRowsetVersioninfo& mRowset;
    bool mBeforeFirst = true;
};

/// Copies a version-information record into the adapters' row form.
VVersionInfoRow ToVersionInfoRow(const VVersioninfo& record);

} // namespace editor
