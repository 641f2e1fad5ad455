/*
 * Provides the grid rows for value tables, value descriptions, vehicles, node groups and the
 * relations around them. Rows with editable cells hand a static column table to their shared base
 * through Columns(), and the functions in that table read and write through the row's own view.
 * The vehicle's control unit and network rows instead pick single cells out of the text list their
 * view builds. Group member rows reach through to the node, so their edits change the node and not
 * the membership.
 */
#include "editor/grids/table_vehicle_grids.h"

#include "editor/shell/assertion.h"
#include "editor/viewdata/node_views.h"

#include <array>

namespace editor {

namespace {

// A template, so that one test fits the function type of every view. In the tables below, a column
// has this test exactly when it has a writer; the rest are display only.
template <typename View> bool TableGridAlways(View&) { return true; }

using ValueTableColumn = VSgbGridColumn<VSgbViewValueTable>;
// The third column has no getter of its own, so it is taken from the texts the view builds for its
// list.
const std::array<ValueTableColumn, 3> kValueTableColumns { {
    { [](VSgbViewValueTable& v) { return v.GetAdName(); }, &TableGridAlways<VSgbViewValueTable>, nullptr,
        [](VSgbViewValueTable& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewValueTable& v) { return v.GetComment(); }, &TableGridAlways<VSgbViewValueTable>, nullptr,
        [](VSgbViewValueTable& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
    { [](VSgbViewValueTable& v) {
         // The qualified name calls the view's version without virtual dispatch. An override in a
         // row class that reads this table therefore cannot lead back into this function.
         VSgbTextList texts;
         v.VSgbViewValueTable::GetPropertyTexts(texts, 30);
         // A view that supplies fewer than three texts gives an empty cell instead of a read past
         // the end.
         return texts.size() > 2 ? texts[2] : std::string();
     },
        nullptr, nullptr, nullptr },
} };

/// The description through an assignment of a changed copy, so that Undo restores it.
VValidationResultSet WriteValueDescription(VSgbViewValueDescription& v, const std::string& text, VSgbDoneCommands* doneCommands)
{
    // The new text is tried on a copy, so a refused one leaves the stored description as it was.
    VValueDescriptionAd changed(v.GetData());
    const VValidationResultSet set(changed.SetDescription(text));
    // Type 120 and above ends the edit with that result. A lower type, say 119, lets it go on, and
    // the caller then gets the result of the assignment, or an empty one if nothing changed.
    if (set.Type() >= 120)
        return set;
    // Entering the text already stored ends here, so no assignment is made and no command is added
    // for it.
    if (changed == v.GetData())
        return VValidationResultSet();
    return v.GetDocument().AssignObject(v.GetData(), changed, doneCommands);
}

using DescriptionColumn = VSgbGridColumn<VSgbViewValueDescription>;
// The value in column 0 is shown in decimal and has no writer; only the description can be edited.
const std::array<DescriptionColumn, 2> kDescriptionColumns { {
    { [](VSgbViewValueDescription& v) { return std::to_string(v.GetData().GetValue()); }, nullptr, nullptr, nullptr },
    { [](VSgbViewValueDescription& v) { return v.GetData().GetDescription(); },
        &TableGridAlways<VSgbViewValueDescription>, nullptr, &WriteValueDescription },
} };

using VehicleColumn = VSgbGridColumn<VSgbViewVehicle>;
const std::array<VehicleColumn, 2> kVehicleColumns { {
    { [](VSgbViewVehicle& v) { return v.GetAdName(); }, &TableGridAlways<VSgbViewVehicle>, nullptr,
        [](VSgbViewVehicle& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewVehicle& v) { return v.GetComment(); }, &TableGridAlways<VSgbViewVehicle>, nullptr,
        [](VSgbViewVehicle& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

using NodeGroupColumn = VSgbGridColumn<VSgbViewNodeGroup>;
const std::array<NodeGroupColumn, 2> kNodeGroupColumns { {
    { [](VSgbViewNodeGroup& v) { return v.GetAdName(); }, &TableGridAlways<VSgbViewNodeGroup>, nullptr,
        [](VSgbViewNodeGroup& v, const std::string& t, VSgbDoneCommands* d) { return v.SetName(t, true, d); } },
    { [](VSgbViewNodeGroup& v) { return v.GetComment(); }, &TableGridAlways<VSgbViewNodeGroup>, nullptr,
        [](VSgbViewNodeGroup& v, const std::string& t, VSgbDoneCommands* d) { return v.SetComment(t, d); } },
} };

/// The member's node, as every node list shows it.
VSgbViewNode MemberNodeView(VSgbViewNodeGroupNode& v) { return VSgbViewNode(v.GetData().GetNodeAd(), v.GetDocument(), 30); }

using MemberColumn = VSgbGridColumn<VSgbViewNodeGroupNode>;
// Columns 2 and 3 write to the node itself, so a changed comment also shows wherever else that
// node is listed. Each read or write of the node id, and each write of the comment, builds a
// temporary node view, and the row keeps none of them. GetColumnOwner names the same two positions
// and must follow any reordering.
const std::array<MemberColumn, 4> kMemberColumns { {
    { [](VSgbViewNodeGroupNode& v) { return v.GetData().GetNodeAd().GetName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewNodeGroupNode& v) { return v.GetData().GetNodeGroupAd().GetName(); }, nullptr, nullptr, nullptr },
    { [](VSgbViewNodeGroupNode& v) { return MemberNodeView(v).GetNodeIdText(); }, &TableGridAlways<VSgbViewNodeGroupNode>,
        nullptr,
        [](VSgbViewNodeGroupNode& v, const std::string& t, VSgbDoneCommands* d) { return MemberNodeView(v).SetNodeIdText(t, d); } },
    { [](VSgbViewNodeGroupNode& v) { return v.GetData().GetNodeAd().GetComment(); },
        &TableGridAlways<VSgbViewNodeGroupNode>, nullptr,
        [](VSgbViewNodeGroupNode& v, const std::string& t, VSgbDoneCommands* d) { return MemberNodeView(v).SetComment(t, d); } },
} };

/// Entry column of the view's two texts; the assertion "false" beyond them.
template <typename View> std::string RelationRowText(View& view, unsigned column, const char* unit)
{
    // The whole text list is built anew for each cell, so the cell shows the view's present state.
    VSgbTextList texts;
    view.View::GetPropertyTexts(texts, 30);
    // The column is added to the assertion number, so the report tells which one was asked for:
    // column 2 of a row with two texts gives 302.
    if (column >= texts.size())
        AssertFailed("false", unit, 300 + static_cast<int>(column));
    return texts[column];
}

} // namespace

VSgbGridValueTable::VSgbGridValueTable(VValueTableAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
// The returned span refers to the constant array above and stays valid for the whole run.
std::span<const ValueTableColumn> VSgbGridValueTable::Columns() const { return kValueTableColumns; }
const char* VSgbGridValueTable::TableUnit() const { return "ViewData\\SgbGridValueTable"; }

VSgbGridValueDescription::VSgbGridValueDescription(VValueDescriptionAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
    // Taken from the table's size, so a column added there is counted without a change here.
    mPropertyColumnCount = static_cast<int>(kDescriptionColumns.size());
}
void VSgbGridValueDescription::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/) { AppendColumnTexts(texts); }
std::span<const DescriptionColumn> VSgbGridValueDescription::Columns() const { return kDescriptionColumns; }
const char* VSgbGridValueDescription::TableUnit() const { return "ViewData\\SgbGridValueTable"; }

VSgbGridVehicle::VSgbGridVehicle(VVehicleAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const VehicleColumn> VSgbGridVehicle::Columns() const { return kVehicleColumns; }
const char* VSgbGridVehicle::TableUnit() const { return "ViewData\\SgbGridVehicle"; }

// The kind 30 is also the one RelationRowText passes when it asks the view for its texts.
VSgbGridVehicleControlUnit::VSgbGridVehicleControlUnit(VVehicleControlUnitAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(adapter, document, 30)
{
}
std::string VSgbGridVehicleControlUnit::GetPropertyText(unsigned column)
{
    // The view class must be spelled out. Deduced from *this, the template argument would be the
    // row class, and the qualified call inside would then start its lookup there instead of at the
    // view.
    return RelationRowText<VSgbViewVehicleControlUnit>(*this, column, "ViewData\\SgbGridVehicle");
}

VSgbGridVehicleNetwork::VSgbGridVehicleNetwork(VVehicleNetworkAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(adapter, document, 30)
{
}
std::string VSgbGridVehicleNetwork::GetPropertyText(unsigned column)
{
    // Names the view class for the same reason as the control unit row, and shares its unit name
    // in assertions.
    return RelationRowText<VSgbViewVehicleNetwork>(*this, column, "ViewData\\SgbGridVehicle");
}

VSgbGridNodeGroup::VSgbGridNodeGroup(VNodeGroupAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
std::span<const NodeGroupColumn> VSgbGridNodeGroup::Columns() const { return kNodeGroupColumns; }
const char* VSgbGridNodeGroup::TableUnit() const { return "ViewData\\SgbViewGroup"; }

VSgbGridNodeGroupNode::VSgbGridNodeGroupNode(VNodeGroupNodeAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridTable(adapter, document, 30)
{
}
int VSgbGridNodeGroupNode::GetColumnOwner(unsigned column)
{
    // Node id and comment belong to the member node, while the two name columns count as the row's
    // own, although the first shows the node's name.
    return column == 2 || column == 3 ? ColumnOwnerMember : ColumnOwnerSelf;
}
std::span<const MemberColumn> VSgbGridNodeGroupNode::Columns() const { return kMemberColumns; }
const char* VSgbGridNodeGroupNode::TableUnit() const { return "ViewData\\SgbViewGroup"; }

VSgbGridNetworkNodeGroup::VSgbGridNetworkNodeGroup(VNetworkNodeGroupAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridDataRelation(adapter, document, 30)
{
}

} // namespace editor
