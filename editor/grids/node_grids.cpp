#include "editor/grids/node_grids.h"

#include "editor/globals/code_texts.h"
#include "editor/viewdata/env_var_views.h"

#include <array>

namespace editor {

namespace {

bool NodeGridAlways(VSgbViewDataRoot&) { return true; }

/// An address typed where the database cannot write one would be lost by the next save.
bool NodeAddressKept(VSgbViewDataRoot& view) { return view.GetDatabase().CanWriteNodeAddress(); }

using NetworkNodeColumn = VSgbGridColumn<VSgbViewNetworkNode>;
const std::array<NetworkNodeColumn, 4> kNetworkNodeColumns { {
    { [](VSgbViewNetworkNode& v) { return v.GetNodeName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewNetworkNode& v) { return v.GetNetworkName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewNetworkNode& v) { return v.GetNodeIdText(); }, [](VSgbViewNetworkNode& v) { return NodeAddressKept(v); },
        nullptr,
        [](VSgbViewNetworkNode& v, const std::string& t, VSgbDoneCommands* d) {
            return VSgbViewNode(v.GetFirstAd(), v.GetDocument(), 30).SetNodeIdText(t, d);
        } },
    { [](VSgbViewNetworkNode& v) { return v.GetFirstAd().GetComment(); },
        [](VSgbViewNetworkNode& v) { return NodeGridAlways(v); }, nullptr,
        [](VSgbViewNetworkNode& v, const std::string& t, VSgbDoneCommands* d) {
            return VSgbViewNode(v.GetFirstAd(), v.GetDocument(), 30).SetComment(t, d);
        } },
} };

/// The row's node view; a view of its own where the row keeps none.
VValidationResultSet WithNodeView(VSgbViewControlUnitNode& row,
    VValidationResultSet (*write)(VSgbViewNode& node, const std::string& text, VSgbDoneCommands* doneCommands),
    const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (auto* node = dynamic_cast<VSgbViewNode*>(row.GetNodeView()))
        return write(*node, text, doneCommands);
    VSgbViewNode node(row.GetSecondAd(), row.GetDocument(), 30);
    return write(node, text, doneCommands);
}

std::string ControlUnitNodeAddress(VSgbViewControlUnitNode& row)
{
    if (auto* node = dynamic_cast<VSgbViewNode*>(row.GetNodeView()))
        return node->GetNodeIdText();
    return VSgbViewNode(row.GetSecondAd(), row.GetDocument(), 30).GetNodeIdText();
}

using ControlUnitNodeColumn = VSgbGridColumn<VSgbViewControlUnitNode>;
const std::array<ControlUnitNodeColumn, 4> kControlUnitNodeColumns { {
    { [](VSgbViewControlUnitNode& v) { return v.GetSecondAd().GetName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewControlUnitNode& v) { return v.GetFirstAd().GetName(); }, nullptr, nullptr, nullptr },
    { &ControlUnitNodeAddress, [](VSgbViewControlUnitNode& v) { return NodeAddressKept(v); }, nullptr,
        [](VSgbViewControlUnitNode& v, const std::string& t, VSgbDoneCommands* d) {
            return WithNodeView(
                v, [](VSgbViewNode& n, const std::string& s, VSgbDoneCommands* c) { return n.SetNodeIdText(s, c); }, t, d);
        } },
    { [](VSgbViewControlUnitNode& v) { return v.GetSecondAd().GetComment(); },
        [](VSgbViewControlUnitNode& v) { return NodeGridAlways(v); }, nullptr,
        [](VSgbViewControlUnitNode& v, const std::string& t, VSgbDoneCommands* d) {
            return WithNodeView(
                v, [](VSgbViewNode& n, const std::string& s, VSgbDoneCommands* c) { return n.SetComment(s, c); }, t, d);
        } },
} };

using NodeColumn = VSgbGridColumn<VSgbViewNode>;
const std::array<NodeColumn, 3> kNodeColumns { {
    { [](VSgbViewNode& v) { return v.GetAdName(); }, [](VSgbViewNode& v) { return NodeGridAlways(v); }, nullptr,
        [](VSgbViewNode& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, false, d); } },
    { [](VSgbViewNode& v) { return v.GetNodeIdText(); }, [](VSgbViewNode& v) { return NodeGridAlways(v); }, nullptr,
        [](VSgbViewNode& v, const std::string& t, VSgbDoneCommands* d) { return v.SetNodeIdText(t, d); } },
    { [](VSgbViewNode& v) { return v.GetComment(); }, [](VSgbViewNode& v) { return NodeGridAlways(v); }, nullptr,
        [](VSgbViewNode& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

/// Variable type codes 0 Integer, 1 Float, 2 String, 3 Data; others read as 0.
int EcuVariableType(const VSgbViewControlUnitEnvVar& row)
{
    const int type = row.GetSecondAd().GetVarType();
    return type < 0 || type > 3 ? 0 : type;
}

template <unsigned Index> std::string EcuVariableText(VSgbViewControlUnitEnvVar& row)
{
    VSgbTextList texts;
    row.VSgbViewControlUnitEnvVar::GetPropertyTexts(texts, 30);
    return Index < texts.size() ? texts[Index] : std::string();
}

bool EcuVariableNumeric(VSgbViewControlUnitEnvVar& row) { return EcuVariableType(row) < 2; }
bool EcuVariableData(VSgbViewControlUnitEnvVar& row) { return EcuVariableType(row) == 3; }
bool EcuVariableAlways(VSgbViewControlUnitEnvVar&) { return true; }

/// A write through a view of the row's variable made for the one call.
template <VValidationResultSet (VSgbViewEnvVar::*Setter)(const std::string&, VSgbDoneCommands*)>
VValidationResultSet EcuVariableWrite(VSgbViewControlUnitEnvVar& row, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbViewEnvVar variable(row.GetSecondAd(), row.GetDocument(), 30);
    return (variable.*Setter)(text, doneCommands);
}

VValidationResultSet EcuVariableComment(VSgbViewControlUnitEnvVar& row, const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbViewEnvVar variable(row.GetSecondAd(), row.GetDocument(), 30);
    return variable.SetComment(text, doneCommands);
}

bool EcuVariableTypes(VSgbViewControlUnitEnvVar&, VSgbTextList& list)
{
    for (int type = 0; type < 4; ++type)
        list.push_back(EnvVarValueTypeText(type));
    return true;
}

bool EcuVariableAccesses(VSgbViewControlUnitEnvVar&, VSgbTextList& list)
{
    for (int access = 0; access < 4; ++access)
        list.push_back(EnvVarAccessText(access));
    return true;
}

using EcuVariableColumn = VSgbGridColumn<VSgbViewControlUnitEnvVar>;
const std::array<EcuVariableColumn, 10> kControlUnitEnvVarColumns { {
    { &EcuVariableText<0>, nullptr, nullptr, nullptr },
    { &EcuVariableText<1>, nullptr, nullptr, nullptr },
    { &EcuVariableText<2>, nullptr, &EcuVariableTypes, &EcuVariableWrite<&VSgbViewEnvVar::SetVarType> },
    { &EcuVariableText<3>, &EcuVariableAlways, nullptr, &EcuVariableWrite<&VSgbViewEnvVar::SetUnit> },
    { &EcuVariableText<4>, &EcuVariableNumeric, nullptr, &EcuVariableWrite<&VSgbViewEnvVar::SetMinimum> },
    { &EcuVariableText<5>, &EcuVariableNumeric, nullptr, &EcuVariableWrite<&VSgbViewEnvVar::SetMaximum> },
    { &EcuVariableText<6>, &EcuVariableNumeric, nullptr, &EcuVariableWrite<&VSgbViewEnvVar::SetInitialValue> },
    { &EcuVariableText<7>, &EcuVariableData, nullptr, &EcuVariableWrite<&VSgbViewEnvVar::SetLength> },
    { &EcuVariableText<8>, nullptr, &EcuVariableAccesses, &EcuVariableWrite<&VSgbViewEnvVar::SetAccess> },
    { &EcuVariableText<9>, &EcuVariableAlways, nullptr, &EcuVariableComment },
} };

} // namespace

VSgbGridNetworkNode::VSgbGridNetworkNode(VNetworkNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
int VSgbGridNetworkNode::GetColumnOwner(unsigned column)
{
    return column == 2 || column == 3 ? ColumnOwnerMember : ColumnOwnerSelf;
}
std::span<const NetworkNodeColumn> VSgbGridNetworkNode::Columns() const { return kNetworkNodeColumns; }
const char* VSgbGridNetworkNode::TableUnit() const { return "viewData\\SgbGriddata"; }

VSgbGridControlUnitNode::VSgbGridControlUnitNode(VControlUnitNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
int VSgbGridControlUnitNode::GetColumnOwner(unsigned column)
{
    return column == 2 || column == 3 ? ColumnOwnerMember : ColumnOwnerSelf;
}
std::span<const ControlUnitNodeColumn> VSgbGridControlUnitNode::Columns() const { return kControlUnitNodeColumns; }
const char* VSgbGridControlUnitNode::TableUnit() const { return "ViewData\\SgbGridControlUnit"; }

VSgbGridNode::VSgbGridNode(VNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const NodeColumn> VSgbGridNode::Columns() const { return kNodeColumns; }
const char* VSgbGridNode::TableUnit() const { return "ViewData\\SgbGridNode"; }

VSgbGridControlUnitEnvVar::VSgbGridControlUnitEnvVar(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
int VSgbGridControlUnitEnvVar::GetColumnOwner(unsigned column)
{
    return column >= 2 && column <= 9 ? ColumnOwnerMember : ColumnOwnerSelf;
}
std::span<const EcuVariableColumn> VSgbGridControlUnitEnvVar::Columns() const { return kControlUnitEnvVarColumns; }
const char* VSgbGridControlUnitEnvVar::TableUnit() const { return "ViewData\\SgbGridControlUnit"; }

} // namespace editor
