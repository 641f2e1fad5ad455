// The database-information row's setters and checks.
#include "editor/database/db_info_ad.h"

#include "editor/data/database.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"

namespace editor {

namespace {

// Counted in bytes, not characters: a 300-byte text keeps its first 255 bytes, and a text of 255
// or fewer is stored whole.
constexpr std::size_t kInfoTextBytes = 255;

// Both text setters store through here, so the length limit and the valid status go together. An
// empty text is stored as a valid value, not as null.
void StoreInfoText(VTextColumn& column, const std::string& text)
{
    column.Set(text.substr(0, kInfoTextBytes), DBSTATUS_S_OK);
}

} // namespace

// Checking goes on after a bad column, so one call can report several.
VValidationResultSet VDbInfoAd::Validate(VSgbDatabase&)
{
    VValidationResultSet result;
    // Code 0 stands for a good column and adds nothing to the set.
    const auto check = [&result](DBSTATUS status) {
        if (const int code = CheckColumnStatus(status))
            result.Add(VValidationResult(code));
    };
    check(mRow.dbId.status);
    // The fold over the comma operator runs left to right, which keeps the results in column order
    // after the key. A column left out of this list would go unchecked.
    std::apply([&check](const auto&... columns) { (check(columns.status), ...); },
        std::tie(mRow.editorVersion, mRow.text1, mRow.value4, mRow.text2, mRow.value6, mRow.value7, mRow.value8,
            mRow.value9, mRow.value10));
    TraceValidationResult(result.ValidationResult(), "valRes", "Data\\SgbDbInfoAd", 0);
    return result;
}

VValidationResult VDbInfoAd::SetDatabaseName(const std::string& name)
{
    StoreInfoText(mRow.text1, name);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetExportObjectType(int type)
{
    mRow.value4.Set(type, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetExportObjectName(const std::string& name)
{
    StoreInfoText(mRow.text2, name);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetMotorolaSignalFormat(int format)
{
    mRow.value6.Set(format, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetIntelSignalFormat(int format)
{
    mRow.value7.Set(format, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetNumberFormat(int format)
{
    mRow.value8.Set(format, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetHexAttribFormat(int format)
{
    mRow.value9.Set(format, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VDbInfoAd::SetIntAttribFormat(int format)
{
    mRow.value10.Set(format, DBSTATUS_S_OK);
    return VValidationResult();
}

void VDbInfoAd::SetDefaults(VValidationResultSet& result)
{
    // Without a database the name is stored as an empty text.
    result.Add(SetDatabaseName(GetDatabase() ? GetDatabase()->GetName() : std::string()));
    result.Add(SetExportObjectType(-1));
    result.Add(SetExportObjectName("Unspecified"));
    result.Add(SetMotorolaSignalFormat(GetMotSigDisplayFormat()));
    result.Add(SetIntelSignalFormat(GetIntelSigDisplayFormat()));
    // Qualified so that the lookup takes the namespace's function and not a class member of that
    // name.
    result.Add(SetNumberFormat(::editor::GetNumberFormat()));
    // The two attribute settings are reduced to the integers 1 and 0 for their columns.
    result.Add(SetHexAttribFormat(GetHexAttribDisplayFormat() ? 1 : 0));
    result.Add(SetIntAttribFormat(GetIntAttribDisplayFormat() ? 1 : 0));
}

} // namespace editor
