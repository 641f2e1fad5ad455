#include "editor/viewdata/node_views.h"

#include "editor/data/checks.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"

#include <cstdint>
#include <sstream>

namespace editor {

namespace {

std::vector<VSgbFixedColumn> NodeColumns()
{
    return { { 33189, 250, 0 }, { 33224, 55, 0 }, { 33191, 150, 30 } };
}

int FillNodeRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNode&>(owner), nullptr);
}

} // namespace

VSgbViewNode::VSgbViewNode(VNodeAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(NodeColumns(), listKind);
}

std::string VSgbViewNode::GetDescription() const
{
    return VResString(33220).str() + ": " + GetAdName();
}

void VSgbViewNode::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeRows);
}

void VSgbViewNode::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNode::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NodeRxSignals, GetDocument(), titles);
}

void VSgbViewNode::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NodeRxSignals, GetDocument(), widths);
}

void VSgbViewNode::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetNodeColumns(GetDocument(), titles, listKind);
}

void VSgbViewNode::GetNodeColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildViewColumns(NodeColumns(), document, 6, 6, listKind, titles);
}

VValidationResultSet VSgbViewNode::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewNode::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

int VSgbViewNode::GetDropEffect(unsigned /*keyState*/, VSgbViewMessage& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNode::Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewNode::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewNode::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewNode::CanInsertLink(VSgbViewMessage& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNode::InsertLink(VSgbViewMessage& linked, VSgbDoneCommands* doneCommands)
{
    return linked.AddTransmitterNode(*this, doneCommands);
}

int VSgbViewNode::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNode::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewNode::CanInsertLink(VSgbViewMessageSignal& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewNode::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    return linked.AddReceiverNode(*this, doneCommands);
}

bool VSgbViewNode::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewNode::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewNode::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewNode::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33305, GetName()).str());
    FillListView(*list, nullptr);
    return list;
}

VValidationResultSet VSgbViewNode::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    if (column == 1 && !GetDatabase().CanWriteNodeAddress())
        return VValidationResultSet(VValidationResult(205));
    return VValidationResultSet();
}

bool VSgbViewNode::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = target.GetDatabase().FindNode(GetAdName());
    return counterpart == nullptr;
}

bool VSgbViewNode::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    return !FindCounterpart(target, found);
}

void VSgbViewNode::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    mData.GetColumnTexts(texts, listKind);
}

std::string VSgbViewNode::GetNodeIdText() const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const int address = mData.GetAddress();
    if (GetNumberFormat() == 2)
        out << "0x" << std::uppercase << std::hex << static_cast<std::uint32_t>(address);
    else
        out << address;
    return out.str();
}

VValidationResultSet VSgbViewNode::SetNodeIdText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t nodeId = 0;
    std::istringstream in(text);
    in >> HexOrDecimal<std::int32_t> { &nodeId, GetNumberFormat() };
    VNodeAd newNode(mData);
    const VValidationResultSet set = newNode.SetAddress(nodeId);
    if (set.Type() >= 120) {
        TraceViewResult(33159, set, "newNode.SetNodeID(nodeID)", 2600);
        return set;
    }
    if (newNode == mData)
        return VValidationResultSet();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newNode, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newNode, doneCommands)", 2610);
        return assigned;
    }
    return VValidationResultSet();
}

} // namespace editor
