#include "editor/grids/env_var_grids.h"

#include "editor/shell/assertion.h"

#include <array>

namespace editor {

namespace {

/// Variable type codes 0 Integer, 1 Float, 2 String, 3 Data; others read as 0.
int VariableTypeOf(const VSgbViewEnvVar& view)
{
    const int type = view.GetData().GetVarType();
    return type < 0 || type > 3 ? 0 : type;
}

bool VariableAlways(VSgbViewEnvVar&) { return true; }
bool VariableNumeric(VSgbViewEnvVar& v) { return VariableTypeOf(v) < 2; }
bool VariableData(VSgbViewEnvVar& v) { return VariableTypeOf(v) == 3; }

bool VariableTypeChoices(VSgbViewEnvVar&, VSgbTextList& list)
{
    for (int type = 0; type < 4; ++type)
        list.push_back(EnvVarValueTypeText(type));
    return true;
}

bool VariableAccessChoices(VSgbViewEnvVar&, VSgbTextList& list)
{
    for (int access = 0; access < 4; ++access)
        list.push_back(EnvVarAccessText(access));
    return true;
}

using VariableColumn = VSgbGridColumn<VSgbViewEnvVar>;
const std::array<VariableColumn, 9> kVariableColumns { {
    { [](VSgbViewEnvVar& v) { return v.GetAdName(); }, &VariableAlways, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetValueTypeName(); }, nullptr, &VariableTypeChoices,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetVarType(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetUnitText(); }, &VariableAlways, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetUnit(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetMinimumText(); }, &VariableNumeric, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMinimum(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetMaximumText(); }, &VariableNumeric, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetMaximum(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetInitialValueText(); }, &VariableNumeric, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetInitialValue(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetLengthText(); }, &VariableData, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetLength(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetAccessText(); }, nullptr, &VariableAccessChoices,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetAccess(t, d); } },
    { [](VSgbViewEnvVar& v) { return v.GetComment(); }, &VariableAlways, nullptr,
        [](VSgbViewEnvVar& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

} // namespace

VSgbGridEnvVar::VSgbGridEnvVar(VEnvVarAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}

void VSgbGridEnvVar::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    if (listKind < 30) {
        VSgbViewEnvVar::GetPropertyTexts(texts, listKind);
        return;
    }
    for (const VariableColumn& column : kVariableColumns)
        texts.push_back(column.text(*this));
}

std::span<const VariableColumn> VSgbGridEnvVar::Columns() const { return kVariableColumns; }
const char* VSgbGridEnvVar::TableUnit() const { return "ViewData\\SgbGridEnvVar"; }

VSgbGridGatewaySignal::VSgbGridGatewaySignal(VGatewaySignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridData(adapter, document, 30)
{
}

VValidationResultSet VSgbGridGatewaySignal::SetAttrValueFixed(unsigned attrIndex, const std::string&, VSgbDoneCommands*)
{
    AssertFailed("0", "ViewData\\SgbGridGatewaySignal", 100 + static_cast<int>(attrIndex));
}

VSgbGridVehicleGatewaySignal::VSgbGridVehicleGatewaySignal(const VSgbVehicleGatewaySignalRecord& record, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(record, document, 30)
{
}

VValidationResultSet VSgbGridVehicleGatewaySignal::SetAttrValueFixed(unsigned attrIndex, const std::string&, VSgbDoneCommands*)
{
    AssertFailed("0", "ViewData\\SgbGridGatewaySignal", 200 + static_cast<int>(attrIndex));
}

} // namespace editor
