// The adapter of the database-information row: the editor version the database needs.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/database/session.h"

namespace editor {

class VDbInfoAd : public VDataAdRowsetImp<VDbInfo, VSgbRowsetDbInfo, 36>
{
public:
    VDbInfoAd(const VDbInfo& row, VSgbRowsetDbInfo* rowset, VSgbDatabase& database)
        : VDataAdRowsetImp(database, row, rowset)
    {
    }

    const VSgbKey* GetDbID() const override { return &mRow.dbId; }
    bool IsRelation() const override { return false; }
    VValidationResultSet Validate(VSgbDatabase&) override { return VValidationResultSet(); }
    /// The editor version stored in the row (its second column).
    std::int32_t GetEditorVersion() const { return mRow.editorVersion.value; }
};

} // namespace editor
