/*
 * Presents a signal placed in a message as one list row built from two objects: the mapping itself
 * (mData) and the mapped signal, which mSignalView reads and writes. The title, text, owner and
 * edit methods share one fixed column order and one attribute order, own attributes first and the
 * signal's after them, so they must change together. Taking a mapping over into another document
 * copies the signal first, then the mapping, then its group memberships. Those steps run as
 * commands gathered in one composed command, while VSgbTakeOverState carries the overwrite mode
 * and the mappings already handled through the run.
 */
#include "editor/viewdata/message_signal_views.h"

#include "editor/viewdata/internal/number_entry.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/data/database.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_relation_data.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "editor/viewdata/signal_views.h"
#include "platform/ui/ui.h"

#include <sstream>
#include <utility>

namespace editor {

namespace {

// Rows hold title id, default width and lowest list kind. Their order is a contract with
// GetPropertyTexts, GetColumnOwner and CheckModifiable, which work with bare column positions. The
// lowest kinds give 5 columns below kind 10, 7 from 10, 13 from 20 and 14 from 30, the same steps
// at which GetPropertyTexts adds its texts.
std::vector<VSgbFixedColumn> MessageSignalColumnTable()
{
    return { { 33207, 250, 0 }, { 33208, 250, 0 }, { 33851, 100, 0 }, { 33232, 50, 0 }, { 33197, 50, 0 },
        { 33206, 100, 10 }, { 33203, 100, 10 }, { 33205, 50, 20 }, { 33228, 50, 20 }, { 33229, 50, 20 },
        { 33199, 50, 20 }, { 33198, 50, 20 }, { 33204, 100, 20 }, { 33191, 150, 30 } };
}

// Has the plain function form that FillListWith takes. The cast relies on owner being a
// VSgbViewMessageSignal, which holds because FillListView passes itself. The null hint asks for a
// fill without any update hint.
int FillMessageSignalRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewMessageSignal&>(owner), nullptr);
}

} // namespace

std::vector<VSgbFixedColumn> VSgbViewMessageSignal::FixedColumns()
{
    return MessageSignalColumnTable();
}

// The signal view is made for list kind 30 whatever listKind says, so only the number of fixed
// columns follows the caller's kind. GetColumnOwner later uses that number to tell fixed columns
// from attribute columns.
VSgbViewMessageSignal::VSgbViewMessageSignal(
    VMessageSignalAd& adapter, VSgbDatabaseDocument& document, int imageBase, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mImageBase(imageBase)
    , mSignalView(std::make_unique<VSgbViewSignal>(adapter.GetSignalAd(), document, 30))
{
    mPropertyColumnCount = CountFixedColumns(MessageSignalColumnTable(), listKind);
}

// Defined here because the header only forward-declares VSgbViewSignal, and the unique_ptr member
// needs the complete type to destroy it.
VSgbViewMessageSignal::~VSgbViewMessageSignal() = default;

std::string VSgbViewMessageSignal::GetCaption() const
{
    return GetMessageNameText() + "::" + GetSignalNameText();
}

// The labels for start bit, value type and length use the same resource ids as the column titles,
// so both change together when a string is edited.
std::string VSgbViewMessageSignal::GetDescription() const
{
    const std::string separator = ",     ";
    return "Message Signal: " + GetSignalNameText() + VResString(33240, GetMessageNameText()).str() + separator
        + VResString(33232).str() + ": " + GetStartBitText() + separator + VResString(33203).str() + ": "
        + mSignalView->GetValueTypeName() + separator + VResString(33197).str() + ": " + GetLengthText();
}

void VSgbViewMessageSignal::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillMessageSignalRows);
}

// Differs from FillListView in passing the hint on, so the list can limit its work to what the
// hint describes.
void VSgbViewMessageSignal::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// Opens the signal's own sheet through a temporary view, not the sheet of this mapping. A signal
// that cannot be edited leaves the call without effect.
void VSgbViewMessageSignal::EditMember()
{
    VSgbViewSignal signal(mData.GetSignalAd(), GetDocument(), 30);
    if (signal.CanEdit())
        signal.EditProperties();
}

void VSgbViewMessageSignal::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The list of the message's signals.
    VSgbViewMessage(mData.GetMessageAd(), GetDocument(), 30).GetAllColumnTitles(titles);
}

void VSgbViewMessageSignal::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetMessageSignalColumns(GetDocument(), titles, listKind);
}

void VSgbViewMessageSignal::GetMessageSignalColumns(
    VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    // The fixed titles go in first, because titles.size() below then tells where the attribute
    // columns begin.
    BuildViewColumns(MessageSignalColumnTable(), document, 9, 9, listKind, titles);
    // Holds the widths of all fourteen fixed columns even when listKind shows fewer of them, so
    // its size can differ from the number of titles.
    std::vector<int> defaults;
    for (const VSgbFixedColumn& column : MessageSignalColumnTable())
        defaults.push_back(column.width);
    AddAttrDefColumns(document.GetDatabase(), 10, titles, titles.size(), defaults, listKind);
}

unsigned VSgbViewMessageSignal::GetOwnAttributeCount()
{
    // Counts by building the texts of the relation's own attributes. The qualified base call
    // matters: the override in this class also appends the signal's attributes, and the count
    // would then no longer mark where they begin. The list is rebuilt on each call, so callers
    // here keep the result in a local when they need it twice.
    VSgbTextList own;
    VSgbViewDataRoot::GetAttributeValueTexts(own, 30);
    return static_cast<unsigned>(own.size());
}

// The order of these two calls defines the attribute index used by the methods below. Swapping
// them would send reads and writes to the wrong object.
void VSgbViewMessageSignal::GetAttributeValueTexts(VSgbTextList& texts, int listKind)
{
    VSgbViewDataRoot::GetAttributeValueTexts(texts, listKind);
    mSignalView->GetAttributeValueTexts(texts, listKind);
}

std::string VSgbViewMessageSignal::GetAttributeValueText(unsigned attrIndex)
{
    // An index past the own attributes is shifted down for the signal view. With three own
    // attributes, index 2 is the relation's last one and index 4 becomes the signal's index 1.
    const unsigned own = GetOwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeValueText(attrIndex)
                           : mSignalView->GetAttributeValueText(attrIndex - own);
}

VValidationResultSet VSgbViewMessageSignal::SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex,
    const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands)
{
    const unsigned own = GetOwnAttributeCount();
    if (attrIndex < own)
        return VSgbViewDataRoot::SetAttributeValueText(objectId, attrIndex, text, optId1, optId2, doneCommands);
    // The ids handed in identify the relation, so for a signal attribute they are dropped and the
    // signal's own keys are used instead.
    VSignalAd& signal = mData.GetSignalAd();
    return mSignalView->SetAttributeValueText(
        *signal.GetDbID(), attrIndex - own, text, *signal.GetOptID1(), *signal.GetOptID2(), doneCommands);
}

bool VSgbViewMessageSignal::CanEditAttribute(unsigned attrIndex)
{
    // Indexes that belong to the signal answer false without asking the signal view; only the
    // relation's own attributes can be editable here.
    return attrIndex < GetOwnAttributeCount() && VSgbViewDataRoot::CanEditAttribute(attrIndex);
}

bool VSgbViewMessageSignal::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    const unsigned own = GetOwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeEnumTexts(attrIndex, list)
                           : mSignalView->GetAttributeEnumTexts(attrIndex - own, list);
}

VValidationResultSet VSgbViewMessageSignal::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", "ViewData\\SgbViewMessageSignal", 2820);
    // Without a list from the caller, a new one is registered with the command manager, so that
    // both deletions below land in the same list.
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VSgbDatabase& database = GetDatabase();
    // The signal is fetched before the mapping is deleted, since the rest of the method works on
    // the signal and no longer on mData.
    VSignalAd& signal = mData.GetSignalAd();
    VValidationResultSet result = GetDocument().DeleteDataAd(mData, doneCommands);
    // Any result other than 0 ends here, warnings included, and the question about sending nodes
    // is not asked.
    if (result.Type() != 0)
        return result;
    // The sending relations are gathered before any is deleted, so the deletions below do not
    // disturb the list being walked. A relation's first optional id is the signal, its database id
    // the node.
    std::vector<VNodeTxSigAd*> sending;
    for (VNodeTxSigAd* relation : database.GetNodeTxSigList())
        if (*relation->GetOptID1() == *signal.GetDbID())
            sending.push_back(relation);
    if (sending.empty())
        return result;
    // The second button, No, is the default. Answering No keeps the nodes' sending relations, but
    // the mapping itself stays deleted.
    const int answer = platform::ui::messageBox(VResString(34106, signal.GetName()).str(), {},
        platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
    if (answer != platform::ui::IDYES)
        return result;
    for (VNodeTxSigAd* relation : sending) {
        // A node that still sends a message carrying this signal keeps its relation. If the node
        // is not found, that check is skipped and the relation is deleted.
        VDataAdRoot* node = database.FindNodeAd(*relation->GetDbID());
        std::vector<VNodeTxMsgAd*> stillMapping;
        if (node && !database.CollectNodeTxMsgsOfNodeForSignal(*node, signal, stillMapping).empty())
            continue;
        result.Append(GetDocument().DeleteDataAd(*relation, doneCommands));
    }
    TraceViewResult(33165, result, "valResSet", 2830);
    return result;
}

int VSgbViewMessageSignal::GetColumnOwner(unsigned column)
{
    // Columns 0 to 3 (signal name, message, multiplexing, start bit) count as the relation's, the
    // other fixed ones as the signal's. Attribute columns follow the attribute order: with 14
    // fixed columns and two own attributes, columns 14 and 15 are the relation's and column 16 is
    // the signal's first.
    const unsigned fixed = static_cast<unsigned>(mPropertyColumnCount);
    if (column < fixed)
        return column < 4 ? ColumnOwnerSelf : ColumnOwnerMember;
    return column - fixed < GetOwnAttributeCount() ? ColumnOwnerSelf : ColumnOwnerMember;
}

std::string VSgbViewMessageSignal::GetComment() const
{
    return mData.GetSignalAd().GetComment();
}

int VSgbViewMessageSignal::GetIconIndex(bool selected) const
{
    // The base image depends on how the view was made: 14 from CreateViewFor, 20 for a transmit
    // row, 22 for a receive row. The packet test comes first and wins over the subsignal test;
    // both replace the base, so such signals look alike in all three kinds of row.
    int image = mImageBase;
    if (mData.GetSignalAd().IsPacketSignal())
        image = 62;
    else if (GetDatabase().IsSubsignal(mData.GetSignalAd()))
        image = 64;
    return selected ? image + 1 : image;
}

// Hands the call to the target with this view's static type, so overload resolution picks the
// target's handling for a message signal. The drop effect, link and compare methods below work the
// same way.
VValidationResultSet VSgbViewMessageSignal::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewMessageSignal::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewMessageSignal::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewMessageSignal::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

// mTxNode is already null when the body runs, so SetTxNode releases nothing and only takes the new
// reference.
VSgbViewMessageSignalTx::VSgbViewMessageSignalTx(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, VNodeAd* txNode)
    : VSgbViewMessageSignal(adapter, document, 20, 30)
{
    SetTxNode(txNode);
}

VSgbViewMessageSignalTx::~VSgbViewMessageSignalTx()
{
    // Gives back the reference held on the node; a null node takes no new one.
    SetTxNode(nullptr);
}

void VSgbViewMessageSignalTx::SetTxNode(VNodeAd* txNode)
{
    // The new reference is taken before the old one is released. Setting the same node again
    // therefore never lets its count drop to zero in between.
    if (txNode)
        txNode->AddRef();
    if (VNodeAd* old = std::exchange(mTxNode, txNode))
        old->Release();
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewMessageSignalTx::Clone() const
{
    // The clone shows the same adapter and takes its own reference on the node. A document
    // reference is added only if this view holds one.
    auto clone = std::make_unique<VSgbViewMessageSignalTx>(mData, GetDocument(), mTxNode);
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

// Repeats the base class body on purpose: here *this is a VSgbViewMessageSignalTx, so the other
// view's transmit overload is chosen. Without this override the call would reach the overload for
// plain message signals, which another transmit row answers with false.
bool VSgbViewMessageSignalTx::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

bool VSgbViewMessageSignal::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VValidationResultSet VSgbViewMessageSignal::CheckModifiable(int column)
{
    // The general check comes first, and any result other than 0 from it is final.
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    if (column <= 2 || column == 12)
        return VValidationResultSet(VValidationResult(205));
    // Translates this view's column into the signal view's own numbering. Length, column 4,
    // becomes 1, factor, column 8, becomes 5, and maximum, column 11, becomes 8. The comment,
    // column 13, lies outside that run and maps to 11.
    if (column >= 4 && column <= 11)
        return mSignalView->CheckModifiable(column - 3);
    if (column == 13)
        return mSignalView->CheckModifiable(11);
    return VValidationResultSet();
}

bool VSgbViewMessageSignal::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    // Cleared first, so a failed search never leaves the caller with an old pointer. The message
    // is matched by name, the signal by its own view's search.
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    VMessageAd* message = database.FindMessage(GetMessageNameText());
    VDataAdRoot* signal = nullptr;
    if (!message || !mSignalView->FindInDatabase(target, signal) || !signal)
        return false;
    found = message->FindMessageSignal(*signal);
    return found != nullptr;
}

VValidationResultSet VSgbViewMessageSignal::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VSgbViewSignal signal(mData.GetSignalAd(), GetDocument(), 30);
    VSgbViewMessage message(mData.GetMessageAd(), GetDocument(), 30);
    // The signal goes first because the mapping can only be created once both of its ends exist in
    // the target. The final true tells CopyLinkTo that the signal has been copied, so it does not
    // copy it again.
    VValidationResultSet result = signal.CopyHierarchyToDocument(target, command, state);
    result.Append(CopyLinkTo(target, message, command, state, true));
    return result;
}

bool VSgbViewMessageSignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessage& parent, VDataAdRoot*& existing)
{
    return IsLinkMissingIn(target, parent, nullptr, existing);
}

bool VSgbViewMessageSignal::IsLinkMissingIn(
    VSgbDatabaseDocument& target, VSgbViewMessage& parent, const VSgbTakeOverState* state, VDataAdRoot*& existing)
{
    // A true answer covers two cases: the mapping is missing, or its message or signal is. Since
    // existing is null in both, a caller that wants to create the mapping has to look up both ends
    // itself, as CopyLinkTo does.
    existing = nullptr;
    VMessageAd* message = parent.FindCounterpartMessage(target);
    VSignalAd* signal = FindTakenOverSignal(target, mData.GetSignalAd(), state);
    if (!message || !signal)
        return true;
    existing = target.GetDatabase().FindItem(*message->GetDbID(), *signal->GetDbID());
    return existing == nullptr;
}

namespace {

// Multiplexing where a database keeps it in signal groups: a multiplexor signal group per
// multiplexor, a multiplexed subgroup per multiplex value under it.

/// A new group of the type and name in the document, as commands of command; null when refused.
VSignalGroupAd* NewNamedGroupIn(VSgbDatabaseDocument& document, VSgbComposedCommand& command, int groupType,
    const std::string& name, VValidationResultSet& result)
{
    // The command runs at once, because the new object is needed for the next step, and is then
    // added to the composed command even if it was refused. Nothing here deletes it afterwards.
    // The other helpers below follow the same pattern.
    auto* create = new VSgbCreateSignalGroupCommand(document);
    result.Append(create->Do(false));
    command.AddCommand(*create);
    VSignalGroupAd* group = create->GetNewObject();
    if (!group)
        return nullptr;
    // Name and kind are set on a copy and brought over by an assignment command, so the change
    // belongs to the composed command too. The group is returned even if this assignment reports
    // an error; the caller finds that in result.
    VSignalGroupAd named(*group);
    result.Append(named.SetName(name));
    result.Append(named.SetGroupKind(groupType));
    auto* assign = new VSgbAssignmentCommand<VSignalGroupAd>(*group, named, document, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
    return group;
}

/// A multiplexor's message gets the multiplexor group "<signal>_MUX" naming it, unless it has one
/// of that name.
VValidationResultSet ConvertMultiplexorToGroup(VSgbDatabaseDocument& document, VMessageSignalAd& mapping, VSgbComposedCommand& command)
{
    VValidationResultSet result;
    if (!mapping.IsMultiplexor())
        return result;
    VSgbDatabase& database = document.GetDatabase();
    // A signal named Mode gives the group Mode_MUX. The name is the only thing compared, so
    // running the conversion again finds the group and adds no second one.
    const std::string name = mapping.GetSignalAd().GetName() + "_MUX";
    std::vector<VMessageSignalGroupAd*> rows;
    database.CollectKindTwoSignalGroupRelsOfMessage(mapping.GetMessageAd(), rows);
    for (VMessageSignalGroupAd* row : rows)
        if (row->GetSignalGroupAd().GetName() == name)
            return result;
    VSignalGroupAd* group = NewNamedGroupIn(document, command, VSignalGroupAd::Multiplexor, name, result);
    if (!group)
        return result;
    auto* link = new VSgbCreateMessageSignalGroupCommand(document, mapping.GetMessageAd(), *group);
    result.Append(link->Do(false));
    command.AddCommand(*link);
    VMessageSignalGroupAd* row = link->GetNewObject();
    if (!row)
        return result;
    // The link is created without a multiplexor signal, so naming it takes a second command, again
    // by way of an edited copy.
    VMessageSignalGroupAd withMultiplexor(*row);
    result.Add(withMultiplexor.SetMultiplexorSignal(&mapping));
    auto* assign = new VSgbAssignmentCommand<VMessageSignalGroupAd>(*row, withMultiplexor, document, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
    return result;
}

/// A multiplexed signal joins the subgroup of its value under its message's first multiplexor group,
/// made as "<signal>_MUX_<value>" when there is none. Nothing without a multiplexor group.
VValidationResultSet ConvertMultiplexedToGroup(VSgbDatabaseDocument& document, VMessageSignalAd& mapping, VSgbComposedCommand& command)
{
    VValidationResultSet result;
    if (!mapping.IsMultiplexedSignal())
        return result;
    VSgbDatabase& database = document.GetDatabase();
    std::vector<VMessageSignalGroupAd*> rows;
    database.CollectKindTwoSignalGroupRelsOfMessage(mapping.GetMessageAd(), rows);
    // Without a multiplexor group there is nothing to hang the subgroup under. This is why
    // CopyLinkTo takes over the multiplexor's mapping before it calls this function.
    if (rows.empty())
        return result;
    VSignalGroupAd& multiplexorGroup = rows.front()->GetSignalGroupAd();
    const int value = mapping.GetMultiplexValue();
    VSignalGroupAd* subgroup = nullptr;
    // Subgroups are matched by multiplex value, not by name. If signal Temp with value 3 comes
    // first, it creates Temp_MUX_3, and a later signal with value 3 joins that same subgroup
    // although its own name differs.
    for (VSignalGroupSignalGroupAd* nested : database.CollectGroupsOf(multiplexorGroup))
        if (nested->GetObjectValue() == value) {
            subgroup = &nested->GetChildGroupAd();
            break;
        }
    if (!subgroup) {
        subgroup = NewNamedGroupIn(document, command, VSignalGroupAd::Multiplexed,
            mapping.GetSignalAd().GetName() + "_MUX_" + std::to_string(value), result);
        if (!subgroup)
            return result;
        auto* link = new VSgbCreateSignalGroupSignalGroupCommand(document, multiplexorGroup, *subgroup);
        result.Append(link->Do(false));
        command.AddCommand(*link);
        VSignalGroupSignalGroupAd* nested = link->GetNewObject();
        if (!nested)
            return result;
        // The value is stored on the nesting relation, not on the subgroup. The search above
        // depends on it, so a later signal with the same value would not find the subgroup if this
        // step were left out.
        VSignalGroupSignalGroupAd valued(*nested);
        result.Add(valued.SetObjectValue(value));
        auto* assign = new VSgbAssignmentCommand<VSignalGroupSignalGroupAd>(*nested, valued, document, false);
        result.Append(assign->Do(false));
        command.AddCommand(*assign);
    }
    // A mapping that is already a member is left alone, so repeating the take-over adds no
    // duplicate.
    if (database.FindSignalGroupSignal(*subgroup, mapping))
        return result;
    auto* member = new VSgbCreateSignalGroupSignalCommand(document, *subgroup, mapping);
    result.Append(member->Do(false));
    command.AddCommand(*member);
    return result;
}

} // namespace

VValidationResultSet VSgbViewMessageSignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessage& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    // The address of the source mapping is the key, so the same mapping reached by several paths
    // in one run is copied and asked about only once.
    if (state.handled.count(&mData))
        return result;
    if (!alreadyCopied)
        result.Append(mSignalView->CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    VMessageSignalAd* counterpart = nullptr;
    bool created = false;
    // The lookup passes state along, so a signal taken over earlier in this run can be found as
    // the mapping's other end.
    if (IsLinkMissingIn(target, parent, &state, existing)) {
        VMessageAd* message = parent.FindCounterpartMessage(target);
        VSignalAd* signal = FindTakenOverSignal(target, mData.GetSignalAd(), &state);
        if (message && signal) {
            auto* create = new VSgbCreateMessageSignalCommand(target, *message, *signal);
            result.Append(create->Do(false));
            command.AddCommand(*create);
            counterpart = create->GetNewObject();
            created = counterpart != nullptr;
        }
    } else if (existing) {
        // The counterpart is kept even if it is not to be overwritten, because the group
        // conversion at the end still has to look at it.
        counterpart = dynamic_cast<VMessageSignalAd*>(existing);
        AskOverwrite(GetMessageNameText() + " - " + GetSignalNameText(), state.mode);
    }
    // A newly created mapping is always filled in; an existing one only under mode 0 or 2. A
    // result type of 120 or more counts as failure here and stops both the assignment and the
    // attributes.
    if (counterpart && (created || state.mode == 0 || state.mode == 2) && result.Type() < 120) {
        auto* assign = new VSgbAssignmentCommand<VMessageSignalAd>(*counterpart, mData, target, false);
        result.Append(assign->Do(false));
        command.AddCommand(*assign);
        if (result.Type() < 120)
            TakeOverAttributes(target, *counterpart, *this, command, state, result);
    }
    // Marked even after a failure, and before the multiplexor is taken over below. If two mappings
    // are each both multiplexor and multiplexed, the nested call comes back to this one and ends
    // at the check at the top instead of recursing on.
    state.handled.insert(&mData);
    // A file database copied into one that keeps multiplexing in signal groups.
    if (counterpart && !target.ProviderCanSave() && GetDocument().ProviderCanSave()) {
        // The target's mapping decides, not the source's. One that was kept rather than
        // overwritten is converted according to its own multiplexing.
        if (counterpart->IsMultiplexedSignal()) {
            std::vector<VMessageSignalGroupAd*> groups;
            target.GetDatabase().CollectKindTwoSignalGroupRelsOfMessage(counterpart->GetMessageAd(), groups);
            if (groups.empty())
                if (VMessageSignalAd* multiplexor = FindSourceMultiplexor()) {
                    // The multiplexor's mapping first (overwritten: its group names it).
                    VSgbViewMessageSignal multiplexorView(*multiplexor, GetDocument(), 14, 30);
                    // The mode is changed only for the nested call and then put back, so the
                    // choice made for the run still applies to the mappings that follow.
                    const int mode = state.mode;
                    state.mode = 2;
                    result.Append(multiplexorView.CopyLinkTo(target, parent, command, state, false));
                    state.mode = mode;
                }
            result.Append(ConvertMultiplexedToGroup(target, *counterpart, command));
        }
        // Tested separately from the multiplexed case, since a mapping that is both needs both
        // conversions.
        if (counterpart->IsMultiplexor())
            result.Append(ConvertMultiplexorToGroup(target, *counterpart, command));
    }
    return result;
}

VMessageSignalAd* VSgbViewMessageSignal::FindSourceMultiplexor() const
{
    // Returns the first match in the message's order. Skipping this mapping keeps CopyLinkTo from
    // being started again on itself.
    for (VMessageSignalAd* mapping : mData.GetMessageAd().GetMessageSignals())
        if (mapping != &mData && mapping->IsMultiplexor())
            return mapping;
    return nullptr;
}

VMessageSignalAd* VSgbViewMessageSignal::FindTargetMapping(
    VSgbDatabaseDocument& target, const VSgbTakeOverState* state) const
{
    VSgbDatabase& database = target.GetDatabase();
    VMessageAd* message = database.FindMessage(GetMessageNameText());
    VSignalAd* signal = FindTakenOverSignal(target, mData.GetSignalAd(), state);
    // A mapping is identified by the pair of message id and signal id, so both ends must be found
    // before it can be looked up.
    return message && signal ? database.FindItem(*message->GetDbID(), *signal->GetDbID()) : nullptr;
}

bool VSgbViewMessageSignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent, VDataAdRoot*& existing)
{
    return IsMemberMissingIn(target, parent, nullptr, existing);
}

bool VSgbViewMessageSignal::IsMemberMissingIn(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent,
    const VSgbTakeOverState* state, VDataAdRoot*& existing)
{
    existing = nullptr;
    VMessageSignalAd* mapping = FindTargetMapping(target, state);
    if (!mapping)
        return true;
    // The mapping exists but the group row has no counterpart, so the answer is false with
    // existing still null. A caller must therefore not take false to mean that a member was found.
    VDataAdRoot* row = nullptr;
    if (!parent.FindInDatabase(target, row) || !row)
        return false;
    existing = target.GetDatabase().FindSignalGroupSignal(static_cast<VMessageSignalGroupAd&>(*row).GetSignalGroupAd(), *mapping);
    return existing == nullptr;
}

VValidationResultSet VSgbViewMessageSignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool /*alreadyCopied*/)
{
    VValidationResultSet result;
    VDataAdRoot* existing = nullptr;
    // Ends here both for an existing membership and for a missing group row. In either case the
    // mapping itself is not copied or refreshed by this call.
    if (!IsMemberMissingIn(target, parent, &state, existing))
        return result;
    VSgbViewMessage message(mData.GetMessageAd(), GetDocument(), 30);
    result.Append(CopyLinkTo(target, message, command, state, false));
    // Looked up after the copy, because only the copy may have created the mapping. It can still
    // be missing if its message has no counterpart in the target.
    VMessageSignalAd* mapping = FindTargetMapping(target, &state);
    VDataAdRoot* row = nullptr;
    if (!mapping || !parent.FindInDatabase(target, row) || !row)
        return result;
    VSignalGroupAd& group = static_cast<VMessageSignalGroupAd&>(*row).GetSignalGroupAd();
    // Checked again because copying the mapping can itself add the membership, when
    // ConvertMultiplexedToGroup puts it into its value's subgroup.
    if (target.GetDatabase().FindSignalGroupSignal(group, *mapping))
        return result;
    auto* create = new VSgbCreateSignalGroupSignalCommand(target, group, *mapping);
    result.Append(create->Do(false));
    command.AddCommand(*create);
    return result;
}

bool VSgbViewMessageSignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent, VDataAdRoot*& existing)
{
    return IsSubgroupMemberMissingIn(target, parent, nullptr, existing);
}

bool VSgbViewMessageSignal::IsSubgroupMemberMissingIn(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent,
    const VSgbTakeOverState* state, VDataAdRoot*& existing)
{
    existing = nullptr;
    VSgbViewMessage message(mData.GetMessageAd(), GetDocument(), 30);
    VDataAdRoot* mapping = nullptr;
    // The null test is needed although the link is reported as present, because mapping is
    // dereferenced below.
    if (IsLinkMissingIn(target, message, state, mapping) || !mapping)
        return true;
    VSignalGroupSignalGroupAd* subgroup = parent.FindTargetSubgroupRow(target);
    if (!subgroup)
        return false;
    existing = target.GetDatabase().FindSignalGroupSignal(subgroup->GetChildGroupAd(), static_cast<VMessageSignalAd&>(*mapping));
    return existing == nullptr;
}

VValidationResultSet VSgbViewMessageSignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignalGroup& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool /*alreadyCopied*/)
{
    VValidationResultSet result;
    VDataAdRoot* existing = nullptr;
    if (!IsSubgroupMemberMissingIn(target, parent, &state, existing))
        return result;
    VSgbViewMessage message(mData.GetMessageAd(), GetDocument(), 30);
    // Goes to the overload for messages, which brings over the signal and the mapping and may also
    // build the subgroup. Mapping and subgroup are therefore looked up only after it.
    result.Append(CopyLinkTo(target, message, command, state, false));
    VMessageSignalAd* mapping = FindTargetMapping(target, &state);
    VSignalGroupSignalGroupAd* subgroup = parent.FindTargetSubgroupRow(target);
    if (!mapping || !subgroup)
        return result;
    VSignalGroupAd& group = subgroup->GetChildGroupAd();
    // The conversion inside the copy may already have made this mapping a member, and a second
    // create would duplicate it.
    if (target.GetDatabase().FindSignalGroupSignal(group, *mapping))
        return result;
    auto* create = new VSgbCreateSignalGroupSignalCommand(target, group, *mapping);
    result.Append(create->Do(false));
    command.AddCommand(*create);
    return result;
}

void VSgbViewMessageSignal::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(mSignalView->GetName());
    texts.push_back(GetMessageNameText());
    texts.push_back(GetMultiplexingText());
    texts.push_back(GetStartBitText());
    texts.push_back(GetLengthText());
    // The limits mirror the lowest list kinds in MessageSignalColumnTable. Kind 20 yields 13
    // texts, everything but the comment. A text added here without its column there would shift
    // the ones after it under the wrong titles.
    if (listKind > 9) {
        texts.push_back(mSignalView->GetByteOrderText());
        texts.push_back(mSignalView->GetValueTypeName());
    }
    if (listKind > 19) {
        texts.push_back(mSignalView->GetInitialValueText());
        texts.push_back(GetFactorText());
        texts.push_back(mSignalView->GetOffsetText());
        texts.push_back(mSignalView->GetMinimumText());
        texts.push_back(mSignalView->GetMaximumText());
        texts.push_back(GetUnitText());
    }
    if (listKind > 29)
        texts.push_back(GetComment());
}

std::string VSgbViewMessageSignal::GetMessageNameText() const
{
    return mData.GetMessageAd().GetName();
}

std::string VSgbViewMessageSignal::GetSignalNameText() const
{
    return mData.GetSignalAd().GetName();
}

std::string VSgbViewMessageSignal::GetStartBitText() const
{
    return std::to_string(mData.GetStartBit());
}

VValidationResultSet VSgbViewMessageSignal::SetStartBitText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t offset = 0;
    if (!ReadEntryInteger(text, offset))
        return NotAnInteger();
    // The new start bit is tried on a copy, with the database at hand for the check. A refused
    // value leaves mData untouched and adds no command.
    VMessageSignalAd newMessageSignal(mData);
    const VValidationResultSet set = newMessageSignal.SetOffset(static_cast<int>(offset), GetDatabase());
    if (set.Type() >= 120) {
        TraceViewResult(33159, set, "newMessageSignal.SetOffset(offset, GetDatabase())", 2800);
        return set;
    }
    // Entering the start bit that is already set ends as a success without an assignment, so no
    // empty step reaches the command list.
    if (newMessageSignal == mData)
        return VValidationResultSet();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newMessageSignal, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newMessageSignal, doneCommands)", 2810);
        return assigned;
    }
    // Results below 120 are not passed on; the caller gets an empty result once the assignment
    // went through.
    return VValidationResultSet();
}

std::string VSgbViewMessageSignal::GetMultiplexingText() const
{
    return mData.GetMultiplexingText();
}

std::string VSgbViewMessageSignal::GetLengthText() const
{
    return mSignalView->GetLengthText();
}

VValidationResultSet VSgbViewMessageSignal::SetLengthText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    // The length belongs to the signal, so this edits the signal and not the mapping. Factor, unit
    // and comment below are handed on in the same way.
    return mSignalView->SetLengthText(text, doneCommands);
}

std::string VSgbViewMessageSignal::GetFactorText() const
{
    return mSignalView->GetFactorText();
}

VValidationResultSet VSgbViewMessageSignal::SetFactorText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    return mSignalView->SetFactorText(text, doneCommands);
}

std::string VSgbViewMessageSignal::GetUnitText() const
{
    return mSignalView->GetUnitText();
}

VValidationResultSet VSgbViewMessageSignal::SetUnitText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    return mSignalView->SetUnitText(text, doneCommands);
}

VValidationResultSet VSgbViewMessageSignal::SetCommentText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    return mSignalView->SetComment(text, doneCommands);
}

VValidationResultSet VSgbViewMessageSignal::AddReceiverNode(VSgbViewNode& node, VSgbDoneCommands* doneCommands)
{
    // A node that already receives the signal is told so and refused before any plug-in is asked,
    // so no second link can come from here.
    if (GetDatabase().FindSubObject(node.GetData(), mData)) {
        platform::ui::messageBox(VResString(33291).Arg(GetCaption()).Arg(node.GetName()).str(), {},
            platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return VValidationResultSet(VValidationResult(3));
    }
    // A plug-in that takes over the assignment ends the call with an empty result, and no relation
    // is created here.
    if (PlugInTookOverNodeLink(kEventAssignRxSignal, GetDocument(), node.GetData(), &mData, nullptr))
        return VValidationResultSet();
    VNodeRxSignalAd* created = nullptr;
    return GetDocument().CreateDataAd(node.GetData(), mData, true, created, doneCommands);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VMessageSignalAd& adapter, int /*listKind*/)
{
    // The requested list kind is ignored: these views are made with image base 14 and list kind
    // 30.
    return std::make_unique<VSgbViewMessageSignal>(adapter, document, 14, 30);
}

void SetMessageSignalSheetOpener(VSgbMessageSignalSheetOpener opener)
{
    // An empty opener has to be passed on as null. Wrapped in the lambda below it would look like
    // an installed opener, and calling it would throw std::bad_function_call.
    if (!opener) {
        SetSheetOpener<VSgbViewMessageSignal>(nullptr);
        return;
    }
    // Adapts the two-argument opener to the general form and drops the view-only flag. The opener
    // is moved into the lambda, which keeps it for as long as it stays installed.
    SetSheetOpener<VSgbViewMessageSignal>(
        [opener = std::move(opener)](VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn, bool /*viewOnly*/) {
            opener(view, handedIn);
        });
}

void VSgbViewMessageSignal::EditProperties()
{
    OpenSheetFor(*this, nullptr, false);
}

bool VSgbViewMessageSignal::EditNewObject(VSgbDoneCommands& doneCommands)
{
    // The caller's command list goes to the sheet, so edits to a new mapping can join the commands
    // that created it. EditProperties passes null instead.
    return OpenSheetFor(*this, &doneCommands, false);
}

} // namespace editor
