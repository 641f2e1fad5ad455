// The grids of the list of environment variables and of the two read-only gateway signal lists.
#pragma once

#include "editor/grids/grid_columns.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/gateway_signal_views.h"

namespace editor {

/// Name, Type, Unit, Minimum, Maximum, Initial Value, Length [Byte], Access, Comment: the variable's
/// values for every type (no "-" in the cells that do not apply).
class VSgbGridEnvVar : public VSgbGridTable<VSgbGridData<VSgbViewEnvVar>, VSgbViewEnvVar>
{
public:
    VSgbGridEnvVar(VEnvVarAd& adapter, VSgbDatabaseDocument& document);

    /// The column texts from list kind 30 on; below it the variable view's.
    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewEnvVar>> Columns() const override;
    const char* TableUnit() const override;
};

/// The seven texts of the gateway signal view; no own column is typed into, offers choices or is
/// written (the assertion "0"); attribute columns are written as usual.
class VSgbGridGatewaySignal : public VSgbGridData<VSgbViewGatewaySignal>
{
public:
    VSgbGridGatewaySignal(VGatewaySignalAd& adapter, VSgbDatabaseDocument& document);

    bool CanEditProperty(unsigned /*column*/) override { return false; }
    bool GetPropertyValueList(unsigned /*column*/, VSgbTextList& /*list*/, bool /*flag*/) override { return false; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
};

/// A vehicle's routed signal (the record the gateway signal dialog builds), read-only as above.
class VSgbGridVehicleGatewaySignal : public VSgbGridDataRelation<VSgbViewVehicleGatewaySignal>
{
public:
    VSgbGridVehicleGatewaySignal(const VSgbVehicleGatewaySignalRecord& record, VSgbDatabaseDocument& document);

    bool CanEditProperty(unsigned /*column*/) override { return false; }
    bool GetPropertyValueList(unsigned /*column*/, VSgbTextList& /*list*/, bool /*flag*/) override { return false; }
    VValidationResultSet SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands) override;
};

} // namespace editor
