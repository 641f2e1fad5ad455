// The context grids of the control-unit and variable lists: the nodes of a control unit, the
// variables of a control unit and all variables, each row showing its object with related ones and
// the attribute columns of two object types side by side.
#pragma once

#include "editor/grids/context_grid.h"
#include "editor/grids/grid_columns.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/node_views.h"

namespace editor {

using VSgbEcuNodeContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewControlUnitNode>>;

/// Node, ECU, Address, Comment; attributes of the pair (5), then of the node (6).
class VSgbGridEcuNodeForEcu : public VSgbGridTable<VSgbEcuNodeContext, VSgbViewControlUnitNode>
{
public:
    VSgbGridEcuNodeForEcu(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document);

    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    /// The row's own answer when it refuses; then 205 for the names and the node's long-name
    /// attribute, 0 for the rest.
    VValidationResultSet CheckModifiable(int column) override;

    VSgbViewNode& GetMemberNode() { return mViewNode; }

protected:
    std::span<const VSgbGridColumn<VSgbViewControlUnitNode>> Columns() const override;
    const char* Unit() const override;
    const char* TableUnit() const override { return Unit(); }
    const char* NoCaseExpression() const override { return "0"; }
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override;
    void GetContextHeaders(VSgbColumnTitles& titles) override;

private:
    VSgbViewNode mViewNode;
};

using VSgbEcuEnvVarContext = VSgbGridContext<VSgbGridDataRelation<VSgbViewControlUnitEnvVar>>;

/// Environment Variable, ECU, Type, Unit, Minimum, Maximum, Initial Value, Length [Byte], Access,
/// Value Table, Comment; attributes of the pair (21), then of the variable (20).
class VSgbGridEcuEnvVarForEcuEnvVars : public VSgbGridTable<VSgbEcuEnvVarContext, VSgbViewControlUnitEnvVar>
{
public:
    VSgbGridEcuEnvVarForEcuEnvVars(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document);

    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    VValidationResultSet CheckModifiable(int column) override;

    VSgbViewEnvVar& GetVariableView() { return mViewEnvVar; }

protected:
    std::span<const VSgbGridColumn<VSgbViewControlUnitEnvVar>> Columns() const override;
    const char* Unit() const override;
    const char* TableUnit() const override { return Unit(); }
    const char* NoCaseExpression() const override { return "0"; }
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned column) override;
    void GetContextHeaders(VSgbColumnTitles& titles) override;

private:
    VSgbViewEnvVar mViewEnvVar;
    VSgbViewControlUnitEnvVar mViewEcuEnvVar;
};

using VSgbEnvVarContext = VSgbGridContext<VSgbGridData<VSgbViewEnvVar>>;

/// Name, Type, Unit, Minimum, Maximum, Initial Value, Length [Byte], Access, Value Table, Comment;
/// the variable's attributes (20).
class VSgbGridEnvVarForEnvVars : public VSgbGridTable<VSgbEnvVarContext, VSgbViewEnvVar>
{
public:
    VSgbGridEnvVarForEnvVars(VEnvVarAd& adapter, VSgbDatabaseDocument& document);

    void GetPropertyTexts(VSgbTextList& texts, int listKind) override;
    VValidationResultSet CheckModifiable(int column) override;

protected:
    std::span<const VSgbGridColumn<VSgbViewEnvVar>> Columns() const override;
    const char* Unit() const override;
    const char* TableUnit() const override { return Unit(); }
    const char* NoCaseExpression() const override { return "0"; }
    std::array<VSgbAttributeRange, 2> AttributeRanges() override;
    int OwnColumnOwner(unsigned /*column*/) override { return ColumnOwnerSelf; }
    void GetContextHeaders(VSgbColumnTitles& titles) override;

private:
    VSgbViewEnvVar mViewEnvVar;
};

} // namespace editor
