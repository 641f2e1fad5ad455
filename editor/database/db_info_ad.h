// The adapter of the database-information row: the editor version the database needs, where an
// exported database came from and the display formats in force when it was made.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/database/session.h"

#include <string>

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
    /// The sum of the column-status checks of every column, in column order; a runtime error is traced.
    VValidationResultSet Validate(VSgbDatabase& database) override;

    /// The oldest editor version that may open the database (the second column).
    std::int32_t GetEditorVersion() const { return mRow.editorVersion.value; }
    std::int32_t GetRequiredEditorVersion() const { return GetEditorVersion(); }
    std::int32_t GetExportObjectType() const { return mRow.value4.value; }
    const std::string& GetDatabaseName() const { return mRow.text1.value; }
    const std::string& GetExportObjectName() const { return mRow.text2.value; }

    // Each setter stores a valid value and answers an empty result; texts keep at most 255 bytes.
    VValidationResult SetDatabaseName(const std::string& name);
    /// 0 vehicle, 2 network, 4 control unit, -1 none.
    VValidationResult SetExportObjectType(int type);
    VValidationResult SetExportObjectName(const std::string& name);
    VValidationResult SetMotorolaSignalFormat(int format);
    VValidationResult SetIntelSignalFormat(int format);
    VValidationResult SetNumberFormat(int format);
    VValidationResult SetHexAttribFormat(int format);
    VValidationResult SetIntAttribFormat(int format);
    /// The values of a new database: its name, no export object ("Unspecified", -1) and the editor's
    /// display settings; each setter's result joins result.
    void SetDefaults(VValidationResultSet& result);
};

} // namespace editor
