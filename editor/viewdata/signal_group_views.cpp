/*
 * Implements the views of signal groups in their three places: the group itself, a group under its
 * message, and a subgroup under its main group, plus the member rows. Message signals reach a
 * group through GetDropEffect or CanInsertLink, then InsertLink and LinkMessageSignal, which
 * creates the member row. Take-over into another document finds counterparts there, then creates
 * or assigns through commands collected in one VSgbComposedCommand, while state.handled keeps a
 * row from being taken over twice. Main rows must be in the target before their members and
 * subgroups, because links look them up there.
 */
#include "editor/viewdata/signal_group_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/create_command.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"

#include "platform/ui/ui.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kSignalGroupSource[] = "ViewData\\SgbViewGroup";

const std::vector<VSgbFixedColumn>& SignalGroupColumns()
{
    // The order must match GetPropertyTexts: name, type, comment. The comment column carries 30,
    // and the comment text is likewise added only for list kinds above 29.
    static const std::vector<VSgbFixedColumn> columns = { { 33189, 250, 0 }, { 33231, 250, 0 }, { 33191, 150, 30 } };
    return columns;
}

const std::vector<VSgbFixedColumn>& MessageSignalGroupColumns()
{
    static const std::vector<VSgbFixedColumn> columns = { { 33208, 250, 0 }, { 33209, 250, 0 } };
    return columns;
}

const std::vector<VSgbFixedColumn>& NestedGroupColumns()
{
    static const std::vector<VSgbFixedColumn> columns = { { 33383, 250, 0 }, { 33384, 250, 0 } };
    return columns;
}

void AppendSignalGroupColumns(const std::vector<VSgbFixedColumn>& columns, VSgbColumnTitles& titles,
    std::vector<int>& storedWidths, int listKind)
{
    // Only an empty vector gets the default widths, one for each column whatever the list kind;
    // for signal groups that is 250, 250, 150. Widths the caller already has are left untouched.
    if (storedWidths.empty())
        for (const VSgbFixedColumn& column : columns)
            storedWidths.push_back(column.width);
    AppendFixedColumns(columns, listKind, titles, storedWidths);
}

/// ",     <subgroups> Signalgroup(s),     <signals> Signal(s)" of the group.
std::string GroupCounts(VSgbDatabase& database, const VSignalGroupAd& group)
{
    // The signals are counted as mappings in messages, since the database collects
    // VMessageSignalAd objects. The counts are taken anew on each call.
    std::vector<VMessageSignalAd*> signals;
    database.CollectSignalGroupSignals(group, signals);
    const int subgroups = static_cast<int>(database.CollectGroupsOf(group).size());
    return ",     " + VResString(33277, subgroups).str() + ",     " + VResString(33274, static_cast<int>(signals.size())).str();
}

/// Creates the member row of the group and message signal; 33294-style refusal when it exists.
VValidationResultSet CreateMemberRow(VSgbDatabaseDocument& document, VSignalGroupAd& group,
    VMessageSignalAd& messageSignal, unsigned refusalText, const std::string& groupName, VSgbDoneCommands* doneCommands)
{
    // The check comes before the creation, so a duplicate is refused with a text naming signal and
    // group, and doneCommands stays untouched. The group name is a parameter because callers show
    // different captions.
    if (document.GetDatabase().FindSignalGroupSignal(group, messageSignal))
        return RefuseLinkAfterTelling(VResString(refusalText).Arg(messageSignal.GetName()).Arg(groupName).str());
    VSignalGroupSignalAd* row = nullptr;
    VValidationResultSet result = document.CreateDataAd(group, messageSignal, row, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd(GetData(), messageSignal, signalGroupSignal, doneCommands)", 300);
    return result;
}

// The same adapter is recognised at once; two different adapter objects still count as one message
// when their database keys are equal.
bool SameMessage(const VMessageAd& a, const VMessageAd& b) { return &a == &b || *a.GetDbID() == *b.GetDbID(); }

int FillSignalGroupRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    // These three functions have the signature FillListWith expects. Their casts are unchecked, so
    // each one may be passed only by the view class it names.
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewSignalGroup&>(owner), nullptr);
}

int FillMessageSignalGroupRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewMessageSignalGroup&>(owner), nullptr);
}

int FillNestedGroupRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewSignalGroupSignalGroup&>(owner), nullptr);
}

// Call this only once the work is sure to start: without a given list it registers a new one with
// the command manager at once, and a refusal afterwards would leave that list behind empty.
VSgbDoneCommands& RegisteredGroupList(VSgbDoneCommands* given)
{
    if (given)
        return *given;
    // Not deleted here: from the registration on, the list belongs to the command manager.
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    return *done;
}

} // namespace

std::string SignalGroupTypeText(int groupType)
{
    // Types 0 to 3 have their own text; any other number, negative ones included, falls to text
    // 33141.
    switch (groupType) {
    case 0: return VResString(33142).str();
    case 1: return VResString(33143).str();
    case 2: return VResString(33144).str();
    case 3: return VResString(33385).str();
    default: return VResString(33141).str();
    }
}

// The group itself.

VSgbViewSignalGroup::VSgbViewSignalGroup(VSignalGroupAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // The count comes from the same column table as the titles, so a new column needs changes in
    // the table and in GetPropertyTexts, but not here.
    mPropertyColumnCount = CountFixedColumns(SignalGroupColumns(), listKind);
}

void VSgbViewSignalGroup::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillSignalGroupRows);
}

void VSgbViewSignalGroup::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewSignalGroup::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", kSignalGroupSource, 400);
}

void VSgbViewSignalGroup::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    // The widths start empty, so the titles come with the default widths; the local vector is then
    // dropped.
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
}

void VSgbViewSignalGroup::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendSignalGroupColumns(SignalGroupColumns(), titles, storedWidths, listKind);
}

VValidationResultSet VSgbViewSignalGroup::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    // Second half of a double dispatch: *this has its concrete type here, so the call picks the
    // target's overload for signal groups. The methods below that pass *this to a target or
    // another view work the same way and must stay in this class, because a base class would
    // select the wrong overload.
    return target.Drop(*this, doneCommands);
}

int VSgbViewSignalGroup::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewSignalGroup::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewSignalGroup::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewSignalGroup::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewSignalGroup::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewSignalGroup::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewSignalGroup::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33302, GetAdName()).str());
    // No hint is passed, because a new window has no rows yet that could be updated.
    FillListView(*list, nullptr);
    return list;
}

void VSgbViewSignalGroup::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    texts.push_back(SignalGroupTypeText(mData.GetGroupType()));
    // Kind 30 gets three texts, kind 29 only two.
    if (listKind > 29)
        texts.push_back(GetComment());
}

VValidationResultSet VSgbViewSignalGroup::LinkMessageSignal(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands)
{
    // A group alone sets no condition on the signal's message or kind; only an existing membership
    // is refused, with text 33294.
    return CreateMemberRow(GetDocument(), mData, messageSignal, 33294, GetAdName(), doneCommands);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalGroupAd& adapter, int /*listKind*/)
{
    // The requested list kind is ignored. With 30 the view has its comment column, since 30 is
    // above 29.
    return std::make_unique<VSgbViewSignalGroup>(adapter, document, 30);
}

// A group under its message.

VSgbViewMessageSignalGroup::VSgbViewMessageSignalGroup(VMessageSignalGroupAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mGroupView(adapter.GetSignalGroupAd(), document, 30)
{
    mPropertyColumnCount = CountFixedColumns(MessageSignalGroupColumns(), listKind);
}

std::string VSgbViewMessageSignalGroup::GetDescription() const
{
    VSgbDatabase& database = GetDatabase();
    const VSignalGroupAd& group = mData.GetSignalGroupAd();
    // An ordinary group shows its name with the numbers of subgroups and signals.
    if (!mData.IsMultiplexorGroup())
        return VResString(33209).str() + ": " + group.GetName() + GroupCounts(database, group);
    std::string text = VResString(33423).str() + ": " + group.GetName();
    // A multiplexor group names its multiplexor signal and counts only subgroups. When the signal
    // cannot be found, the text ends after the group name.
    if (const VMessageSignalAd* multiplexor = mData.LookupMultiplexorSignal(database))
        text += ",     " + VResString(33421).str() + ": " + multiplexor->GetDisplayName() + ",     "
            + VResString(33277, static_cast<int>(database.CollectGroupsOf(group).size())).str();
    return text;
}

void VSgbViewMessageSignalGroup::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillMessageSignalGroupRows);
}

void VSgbViewMessageSignalGroup::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewMessageSignalGroup::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The rows are message signals, shown as in their message's list.
    VSgbViewMessage::GetSignalListColumns(GetDocument(), titles);
}

void VSgbViewMessageSignalGroup::StoreColumnWidths(const std::vector<int>& /*widths*/)
{
    // as the message's list, which keeps none
}

void VSgbViewMessageSignalGroup::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
}

void VSgbViewMessageSignalGroup::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendSignalGroupColumns(MessageSignalGroupColumns(), titles, storedWidths, listKind);
}

VValidationResultSet VSgbViewMessageSignalGroup::Delete(VSgbDoneCommands* doneCommands)
{
    // What is handed over for deletion is the row that joins message and group, not the group
    // adapter itself.
    SgbAssert(CanDelete(), "CanDelete() == true", kSignalGroupSource, 500);
    return GetDocument().DeleteDataAd(mData, doneCommands);
}

std::string VSgbViewMessageSignalGroup::GetComment() const
{
    // The row shows the comment of its group.
    return mData.GetSignalGroupAd().GetComment();
}

bool VSgbViewMessageSignalGroup::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewMessageSignalGroup::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33304, mGroupView.GetAdName()).str());
    FillListView(*list, nullptr);
    return list;
}

int VSgbViewMessageSignalGroup::GetTreeMenuId() const
{
    // The menu follows the type of the group, so multiplexor groups, multiplexed groups and the
    // remaining ones can offer different commands.
    switch (mData.GetSignalGroupAd().GetGroupType()) {
    case VSignalGroupAd::Multiplexor: return 506;
    case VSignalGroupAd::Multiplexed: return 200;
    default: return 194;
    }
}

namespace {

/// The target's mapping of the same signal (by key) into the message of the same name, or null.
VMessageSignalAd* CounterpartMappingIn(VSgbDatabase& database, const VMessageSignalAd& mapping)
{
    VMessageAd* message = database.FindMessage(mapping.GetMessageAd().GetName());
    VSignalAd* signal = database.FindSignalByKey(*mapping.GetSignalAd().GetDbID());
    // Both objects must exist before their keys are read. The last lookup uses the target's own
    // keys, as the source message's key may differ there.
    return message && signal ? database.FindItem(*message->GetDbID(), *signal->GetDbID()) : nullptr;
}

/// A new group in the target with the data of the source group (no attribute values); null when the
/// target refused it.
VSignalGroupAd* NewGroupCopyIn(VSgbDatabaseDocument& target, VSgbComposedCommand& command,
    const VSignalGroupAd& source, VValidationResultSet& result)
{
    // The group has to exist before it can take the data, hence two commands. Each runs first and
    // is then added to the composed command, the create command even when it was refused, so the
    // composed command knows each step that was tried.
    auto* createGroup = new VSgbCreateSignalGroupCommand(target);
    result.Append(createGroup->Do(false));
    command.AddCommand(*createGroup);
    VSignalGroupAd* group = createGroup->GetNewObject();
    if (!group)
        return nullptr;
    // The assignment brings over the name as well. No search for a group of that name is made
    // here; callers that must avoid duplicates look first.
    auto* assignGroup = new VSgbAssignmentCommand<VSignalGroupAd>(*group, source, target, false);
    result.Append(assignGroup->Do(false));
    command.AddCommand(*assignGroup);
    return group;
}

/// The nested row under the main group whose subgroup has the name (case counts), or null.
VSignalGroupSignalGroupAd* SubgroupRowNamed(VSgbDatabase& database, const VSignalGroupAd& mainGroup, const std::string& name)
{
    // The search is limited to the groups under this main group; a group of the same name
    // elsewhere in the database does not count. With several matches the first one is returned.
    for (VSignalGroupSignalGroupAd* nested : database.CollectGroupsOf(mainGroup))
        if (nested->GetChildGroupAd().GetName() == name)
            return nested;
    return nullptr;
}

/// A new nested row under the main group in the target for the new subgroup, with the multiplex
/// value of the source row; null when the target refused it.
VSignalGroupSignalGroupAd* NewSubgroupRowIn(VSgbDatabaseDocument& target, VSgbComposedCommand& command,
    VSignalGroupAd& mainGroup, VSignalGroupAd& subgroup, VValidationResultSet& result)
{
    // Only the link is made here. The multiplex value arrives through TakeMultiplexValueOver,
    // which both callers run next on the returned row.
    auto* link = new VSgbCreateSignalGroupSignalGroupCommand(target, mainGroup, subgroup);
    result.Append(link->Do(false));
    command.AddCommand(*link);
    return link->GetNewObject();
}

/// The target's nested row takes the value of the source's (no command when it has it already).
void TakeMultiplexValueOver(VSgbDatabaseDocument& target, VSgbComposedCommand& command,
    const VSignalGroupSignalGroupAd& source, VSignalGroupSignalGroupAd& targetRow, VValidationResultSet& result)
{
    // The value is set on a copy, so a value the adapter refuses never touches the target row.
    // Only the assignment command changes that row, which keeps the change part of the composed
    // command.
    VSignalGroupSignalGroupAd copy(targetRow);
    result.Add(copy.SetObjectValue(source.GetObjectValue()));
    // Result types from 120 up stop the take-over; one of 119 still lets it go on. Equal values
    // end here too: if both rows hold 5, no command is added.
    if (result.Type() >= 120 || copy.GetObjectValue() == targetRow.GetObjectValue())
        return;
    auto* assign = new VSgbAssignmentCommand<VSignalGroupSignalGroupAd>(targetRow, copy, target, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
}

} // namespace

VMessageSignalGroupAd* VSgbViewMessageSignalGroup::FindTargetRow(VSgbDatabaseDocument& target) const
{
    VSgbDatabase& database = target.GetDatabase();
    // The match takes two steps, both by name: first the message, then a group among those under
    // that message. A group of the right name under another message is therefore not found.
    VMessageAd* message = database.FindMessage(mData.GetMessageAd().GetName());
    if (!message)
        return nullptr;
    const std::string& name = mData.GetSignalGroupAd().GetName();
    for (VMessageSignalGroupAd* row : database.CollectGroupsContaining(*message))
        if (row->GetSignalGroupAd().GetName() == name)
            return row;
    return nullptr;
}

bool VSgbViewMessageSignalGroup::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    // A false return leaves found null, so callers may test either.
    found = FindTargetRow(target);
    return found != nullptr;
}

VValidationResultSet VSgbViewMessageSignalGroup::CopyMultiplexorReference(VSgbDatabaseDocument& target,
    VSgbComposedCommand& command, VMessageSignalGroupAd& targetRow)
{
    VValidationResultSet result;
    // A group without a multiplexor signal has nothing to carry over. That is an empty result, not
    // an error, and the target row keeps the reference it has.
    const VMessageSignalAd* multiplexor = mData.LookupMultiplexorSignal(GetDatabase());
    if (!multiplexor)
        return result;
    // Signals match by key, messages by name.
    VMessageSignalAd* equivalent = CounterpartMappingIn(target.GetDatabase(), *multiplexor);
    // Without a counterpart mapping the reference is left alone, which is why CopyToDocument takes
    // the mapping over before it comes here.
    if (!equivalent)
        return result;
    VMessageSignalGroupAd copy(targetRow);
    result.Add(copy.SetMultiplexorSignal(equivalent));
    // The copy equals the target row when the reference is already right; leaving here avoids a
    // command that changes nothing.
    if (result.Type() >= 120 || copy == targetRow)
        return result;
    auto* assign = new VSgbAssignmentCommand<VMessageSignalGroupAd>(targetRow, copy, target, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
    return result;
}

VValidationResultSet VSgbViewMessageSignalGroup::CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    // Cleared first, so that each early return leaves the caller with null. No existing row is
    // looked for here; CopyToDocument does that with FindTargetRow before it calls.
    created = nullptr;
    VMessageAd* message = target.GetDatabase().FindMessage(mData.GetMessageAd().GetName());
    // The message is never created along the way. Its absence is reported with its name, before
    // any command has been run.
    if (!message) {
        VValidationResult missing(kTakeOverNotOffered);
        missing.AddParam(mData.GetMessageAd().GetName());
        return VValidationResultSet(missing);
    }
    VValidationResultSet result;
    VSignalGroupAd* group = NewGroupCopyIn(target, command, mData.GetSignalGroupAd(), result);
    if (!group)
        return result;
    // Order matters: the link needs the new group, and the multiplexor reference below is stored
    // in the row the link creates.
    auto* link = new VSgbCreateMessageSignalGroupCommand(target, *message, *group);
    result.Append(link->Do(false));
    command.AddCommand(*link);
    VMessageSignalGroupAd* row = link->GetNewObject();
    created = row;
    if (row)
        result.Append(CopyMultiplexorReference(target, command, *row));
    return result;
}

VValidationResultSet VSgbViewMessageSignalGroup::UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart)
{
    auto* row = dynamic_cast<VMessageSignalGroupAd*>(&counterpart);
    SgbAssert(row != nullptr, "counterpart", kSignalGroupSource, 600);
    // Only the multiplexor reference is brought up to date; the data of the target's group stays
    // as it is.
    return CopyMultiplexorReference(target, command, *row);
}

VValidationResultSet VSgbViewMessageSignalGroup::CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result;
    // A row reached by several paths is taken over once; later calls return an empty result.
    if (state.handled.count(&mData))
        return result;
    // Marked before any copying starts, so that a path leading back to this row ends at the check
    // above.
    state.handled.insert(&mData);
    // The multiplexor's mapping first, so that the reference finds its counterpart.
    if (const VMessageSignalAd* multiplexor = mData.LookupMultiplexorSignal(GetDatabase())) {
        // The view wants a non-const adapter, hence the cast. Mapping and message views are
        // temporaries that live only for this call.
        VSgbViewMessageSignal mapping(const_cast<VMessageSignalAd&>(*multiplexor), GetDocument(), 14, 30);
        VSgbViewMessage message(multiplexor->GetMessageAd(), GetDocument(), 30);
        result.Append(mapping.CopyLinkTo(target, message, command, state, false));
    }
    // An existing row is kept and only its reference is refreshed; a new group and row are created
    // only when the names find nothing.
    if (VMessageSignalGroupAd* row = FindTargetRow(target)) {
        result.Append(CopyMultiplexorReference(target, command, *row));
        return result;
    }
    VDataAdRoot* created = nullptr;
    result.Append(CreateInDatabase(target, command, created));
    return result;
}

bool VSgbViewMessageSignalGroup::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewMessageSignalGroup::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

VValidationResultSet VSgbViewMessageSignalGroup::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // The row itself goes first, because the links below look for it in the target.
    VValidationResultSet result = CopyToDocument(target, command, state);
    std::vector<VMessageSignalAd*> members;
    GetDatabase().CollectSignalGroupSignals(mData.GetSignalGroupAd(), members);
    for (VMessageSignalAd* member : members) {
        VSgbViewMessageSignal view(*member, GetDocument(), 14, 30);
        // The signal and what belongs to it must be in the target before the link; the final
        // argument true tells CopyLinkTo that this has been done.
        result.Append(view.CopyHierarchyToDocument(target, command, state));
        result.Append(view.CopyLinkTo(target, *this, command, state, true));
    }
    for (VSignalGroupSignalGroupAd* nested : GetDatabase().CollectGroupsOf(mData.GetSignalGroupAd())) {
        VSgbViewSignalGroup subgroup(nested->GetChildGroupAd(), GetDocument(), 30);
        // For a subgroup that belongs to just one main group and one message, this call already
        // makes the link. state.handled then turns the next call into a no-op.
        result.Append(subgroup.CopyHierarchyToDocument(target, command, state));
        // Needed for a subgroup with several main groups, or a main group under several messages:
        // FindSoleMessageRow gives null there, the call above does nothing, and the link to this
        // row is made only here.
        result.Append(subgroup.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

void VSgbViewMessageSignalGroup::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(mData.GetMessageAd().GetName());
    texts.push_back(mData.GetSignalGroupAd().GetName());
}

bool VSgbViewMessageSignalGroup::CanLinkMessageSignal(const VMessageSignalAd& messageSignal) const
{
    // Three conditions: the signal lies in this row's message, the group is not a multiplexor
    // group, whose signals belong in its subgroups, and the signal is not itself a multiplexor.
    return SameMessage(messageSignal.GetMessageAd(), mData.GetMessageAd()) && !mData.IsMultiplexorGroup()
        && !messageSignal.IsMultiplexor();
}

VValidationResultSet VSgbViewMessageSignalGroup::LinkMessageSignal(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands)
{
    // The group is the one joined to the message, but the refusal uses text 33295 with this row's
    // own caption.
    return CreateMemberRow(GetDocument(), mData.GetSignalGroupAd(), messageSignal, 33295, GetAdName(), doneCommands);
}

VSgbViewPtr VSgbViewMessageSignalGroup::CreateSubgroup(VValidationResultSet& result, int groupType, VSgbDoneCommands* doneCommands)
{
    VSignalGroupSignalGroupAd* row = nullptr;
    // The document wants a list to work in: one of its own, registered, when none is given.
    VValidationResultSet refusal(VValidationResult(GetDocument().CanModify()));
    // Checked before RegisteredGroupList runs, so a document that cannot be modified does not gain
    // an empty registered list.
    if (refusal.Type() >= 120) {
        result = refusal;
        return nullptr;
    }
    result = GetDocument().CreateSignalGroupSignalGroupAd(
        mData.GetSignalGroupAd(), groupType, row, &RegisteredGroupList(doneCommands));
    // Stricter than the limit of 120 above: any result type other than 0, or a missing row, gives
    // no view. The caller reads the reason from result.
    if (result.Type() != 0 || !row) {
        TraceViewResult(33163, result,
            "GetDocument().CreateSignalGroupSignalGroupAd(GetData().GetSignalGroup(), groupType, signalGroupSignalGroup, doneCommands)", 700);
        return nullptr;
    }
    return CreateViewFor(GetDocument(), *row, 30);
}

// A signal group taken over as a subgroup.

VMessageSignalGroupAd* VSgbViewSignalGroup::FindSoleMessageRow() const
{
    // Goes up two levels, from the subgroup to its main group and from there to the message. Each
    // level must have exactly one entry; with none or with two the place would be ambiguous, and
    // null is returned.
    VSgbDatabase& database = GetDatabase();
    const std::vector<VSignalGroupSignalGroupAd*> parents = database.CollectGroupsContainingGroup(mData);
    if (parents.size() != 1)
        return nullptr;
    const std::vector<VMessageSignalGroupAd*> rows = database.CollectMessageRelsOfSignalGroup(parents.front()->GetParentGroupAd());
    return rows.size() == 1 ? rows.front() : nullptr;
}

VSignalGroupSignalGroupAd* VSgbViewSignalGroup::FindTargetSubgroupRow(VSgbDatabaseDocument& target) const
{
    VMessageSignalGroupAd* row = FindSoleMessageRow();
    // Null stands for several cases alike: no single message row in the source, a target whose
    // provider saves, no matching main row, or no subgroup of this name.
    if (!row || target.ProviderCanSave())
        return nullptr;
    VSgbViewMessageSignalGroup rowView(*row, GetDocument(), 30);
    VDataAdRoot* targetRow = nullptr;
    if (!rowView.FindInDatabase(target, targetRow) || !targetRow)
        return nullptr;
    // FindInDatabase of the message row yields only VMessageSignalGroupAd objects, so the static
    // cast holds.
    return SubgroupRowNamed(target.GetDatabase(), static_cast<VMessageSignalGroupAd&>(*targetRow).GetSignalGroupAd(), mData.GetName());
}

VValidationResultSet VSgbViewSignalGroup::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result;
    VMessageSignalGroupAd* row = FindSoleMessageRow();
    // A subgroup without one clear place under a message is not copied from here, and no error is
    // reported.
    if (!row)
        return result;
    VSgbViewMessageSignalGroup rowView(*row, GetDocument(), 30);
    // The link comes before the members: it creates the subgroup in the target, or finds it there,
    // so that the member links have a group to join.
    result.Append(CopyLinkTo(target, rowView, command, state, false));
    std::vector<VMessageSignalAd*> members;
    GetDatabase().CollectSignalGroupSignals(mData, members);
    for (VMessageSignalAd* member : members) {
        VSgbViewMessageSignal view(*member, GetDocument(), 14, 30);
        result.Append(view.CopyHierarchyToDocument(target, command, state));
        result.Append(view.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

bool VSgbViewSignalGroup::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent, VDataAdRoot*& existing)
{
    existing = nullptr;
    // False has two meanings, and existing tells them apart: null means the target cannot take the
    // link, non-null means it is already there.
    if (target.ProviderCanSave())
        return false;
    VDataAdRoot* targetRow = nullptr;
    if (!parent.FindInDatabase(target, targetRow) || !targetRow)
        return false;
    // Subgroups correspond by name below the matching main group, so a subgroup renamed in the
    // target counts as missing.
    existing = SubgroupRowNamed(target.GetDatabase(), static_cast<VMessageSignalGroupAd&>(*targetRow).GetSignalGroupAd(), mData.GetName());
    return existing == nullptr;
}

bool VSgbViewSignalGroup::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewSignalGroup::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewMessageSignalGroup& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool /*alreadyCopied*/)
{
    VValidationResultSet result;
    if (target.ProviderCanSave())
        return result;
    // Only a subgroup of the row's group has such a link.
    VSignalGroupSignalGroupAd* source = GetDatabase().FindSignalGroupSignalGroup(parent.GetData().GetSignalGroupAd(), mData);
    // The marker is the source's nested row, not the group, so a subgroup under two main groups
    // can still be linked once under each.
    if (!source || state.handled.count(source))
        return result;
    VDataAdRoot* existing = nullptr;
    VSignalGroupSignalGroupAd* targetRow = nullptr;
    // A true result means the main row is present and the subgroup is not. The main row is looked
    // up again because CanCopyLinkTo returns only the subgroup row.
    if (CanCopyLinkTo(target, parent, existing)) {
        VDataAdRoot* mainRow = nullptr;
        if (!parent.FindInDatabase(target, mainRow) || !mainRow)
            return result;
        VSignalGroupAd* subgroup = NewGroupCopyIn(target, command, mData, result);
        // Leaving before the row is marked as handled keeps it open for a later attempt in the
        // same take-over.
        if (!subgroup)
            return result;
        targetRow = NewSubgroupRowIn(target, command, static_cast<VMessageSignalGroupAd&>(*mainRow).GetSignalGroupAd(), *subgroup, result);
    } else {
        // When existing is null the cast gives null as well, and the value step below is skipped.
        targetRow = dynamic_cast<VSignalGroupSignalGroupAd*>(existing);
    }
    // Marked whether the row is new, was found, or is missing, so the second call from
    // CopyHierarchyToDocument does not repeat the work.
    state.handled.insert(source);
    if (targetRow)
        TakeMultiplexValueOver(target, command, *source, *targetRow, result);
    return result;
}

VValidationResultSet VSgbViewSignalGroup::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VMessageSignalGroupAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewMessageSignalGroup>(adapter, document, 30);
}

// A subgroup under its main group.

VSgbViewSignalGroupSignalGroup::VSgbViewSignalGroupSignalGroup(VSignalGroupSignalGroupAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mMainGroupView(adapter.GetParentGroupAd(), document, 30)
    , mSubGroupView(adapter.GetChildGroupAd(), document, 30)
{
    // Both group views are built with kind 30, whatever kind this row has; only the column count
    // follows listKind.
    mPropertyColumnCount = CountFixedColumns(NestedGroupColumns(), listKind);
}

std::string VSgbViewSignalGroupSignalGroup::GetDescription() const
{
    const VSignalGroupAd& subgroup = mData.GetChildGroupAd();
    std::string text;
    // The multiplex value is stored in the nested row rather than in the subgroup, so it can be
    // shown only here. For a value of 5 the text has the subgroup's name, the label 33422 and ":
    // 5", followed by the counts.
    if (subgroup.GetGroupType() == VSignalGroupAd::Multiplexed)
        text = VResString(33424).str() + ": " + subgroup.GetName() + ",     " + VResString(33422).str() + ": "
            + std::to_string(mData.GetObjectValue());
    else
        text = VResString(33209).str() + ": " + subgroup.GetName();
    return text + GroupCounts(GetDatabase(), subgroup);
}

void VSgbViewSignalGroupSignalGroup::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNestedGroupRows);
}

void VSgbViewSignalGroupSignalGroup::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewSignalGroupSignalGroup::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The rows are message signals, so the columns are those of the signal list of a message.
    VSgbViewMessage::GetSignalListColumns(GetDocument(), titles);
}

void VSgbViewSignalGroupSignalGroup::StoreColumnWidths(const std::vector<int>& /*widths*/)
{
    // as the message's list, which keeps none
}

void VSgbViewSignalGroupSignalGroup::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths, listKind);
}

void VSgbViewSignalGroupSignalGroup::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths, int listKind)
{
    AppendSignalGroupColumns(NestedGroupColumns(), titles, storedWidths, listKind);
}

VValidationResultSet VSgbViewSignalGroupSignalGroup::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", kSignalGroupSource, 800);
    // Hands over the link between main group and subgroup, not the subgroup adapter.
    return GetDocument().DeleteDataAd(mData, doneCommands);
}

std::string VSgbViewSignalGroupSignalGroup::GetComment() const
{
    // A nested row shows the comment of its subgroup, not that of the main group.
    return mData.GetChildGroupAd().GetComment();
}

VSgbExplorerList* VSgbViewSignalGroupSignalGroup::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle("Signale von Signalgruppe \"" + mData.GetChildGroupAd().GetName() + "\"");
    FillListView(*list, nullptr);
    return list;
}

void VSgbViewSignalGroupSignalGroup::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    // Main group first, then subgroup, in the order of NestedGroupColumns.
    texts.push_back(mData.GetParentGroupAd().GetName());
    texts.push_back(mData.GetChildGroupAd().GetName());
}

bool VSgbViewSignalGroupSignalGroup::FindIn(VSgbDatabaseDocument& target, VMessageSignalGroupAd& targetRow, VDataAdRoot*& found)
{
    found = nullptr;
    if (target.ProviderCanSave())
        return false;
    // The caller has already found the target's message row, so only the subgroup's name has to
    // match below it.
    found = SubgroupRowNamed(target.GetDatabase(), targetRow.GetSignalGroupAd(), mData.GetChildGroupAd().GetName());
    return found != nullptr;
}

VValidationResultSet VSgbViewSignalGroupSignalGroup::ImportInto(VSgbDatabaseDocument& target,
    VMessageSignalGroupAd& targetRow, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    // Null after the call can mean a refusal or a target that holds no nested groups; in the
    // second case the result is empty. An existing subgroup is not looked for, which is what
    // FindIn is for.
    created = nullptr;
    VValidationResultSet result;
    // Databases whose provider saves hold no nested groups: nothing to do, no error.
    if (target.ProviderCanSave())
        return result;
    // Group, link, value, in this order: each step works on what the one before has created, and a
    // null stops the chain.
    VSignalGroupAd* subgroup = NewGroupCopyIn(target, command, mData.GetChildGroupAd(), result);
    if (!subgroup)
        return result;
    VSignalGroupSignalGroupAd* row = NewSubgroupRowIn(target, command, targetRow.GetSignalGroupAd(), *subgroup, result);
    created = row;
    if (row)
        TakeMultiplexValueOver(target, command, mData, *row, result);
    return result;
}

VValidationResultSet VSgbViewSignalGroupSignalGroup::UpdateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart)
{
    auto* row = dynamic_cast<VSignalGroupSignalGroupAd*>(&counterpart);
    SgbAssert(row != nullptr, "counterpart", kSignalGroupSource, 850);
    VValidationResultSet result;
    // The nested row has only its multiplex value to compare; the data of the subgroup is not
    // assigned here.
    TakeMultiplexValueOver(target, command, mData, *row, result);
    return result;
}

bool VSgbViewSignalGroupSignalGroup::CanLinkMessageSignal(const VMessageSignalAd& messageSignal) const
{
    // Says nothing about the signal's message. While dragging, GetDropEffect adds that condition.
    return !messageSignal.IsMultiplexor();
}

VValidationResultSet VSgbViewSignalGroupSignalGroup::LinkMessageSignal(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    // Already multiplexed in a subgroup of one of the message's multiplexor groups.
    for (VMessageSignalGroupAd* row : database.CollectGroupsContaining(messageSignal.GetMessageAd())) {
        // Only the multiplexed subgroups of multiplexor groups are searched. This happens whatever
        // the type of the subgroup dropped on, so a signal that is multiplexed already cannot join
        // an ordinary subgroup through this row either.
        if (!row->IsMultiplexorGroup())
            continue;
        for (VSignalGroupSignalGroupAd* nested : database.CollectGroupsOf(row->GetSignalGroupAd())) {
            if (nested->GetChildGroupAd().GetGroupType() != VSignalGroupAd::Multiplexed)
                continue;
            std::vector<VMessageSignalAd*> members;
            database.CollectSignalGroupSignals(nested->GetChildGroupAd(), members);
            // The members are compared by address, so the same adapter object is looked for, not
            // an equal signal.
            if (std::find(members.begin(), members.end(), &messageSignal) != members.end())
                return RefuseLinkAfterTelling(VResString(33992)
                                                  .Arg(messageSignal.GetName())
                                                  .Arg(messageSignal.GetMessageAd().GetName())
                                                  .str());
        }
    }
    VSignalGroupAd& subgroup = mData.GetChildGroupAd();
    // Catches a signal that is already in this very subgroup, which the search above misses when
    // the subgroup is not multiplexed.
    if (database.FindSignalGroupSignal(subgroup, messageSignal))
        return RefuseLinkAfterTelling(VResString(33294).Arg(messageSignal.GetName()).Arg(subgroup.GetName()).str());
    // Taken only after both refusals, so a refused signal leaves no empty list with the command
    // manager. The assignment and the new member row then go into the same list.
    VSgbDoneCommands& done = RegisteredGroupList(doneCommands);
    VValidationResultSet result;
    if (subgroup.GetGroupType() == VSignalGroupAd::Multiplexed) {
        // In a multiplexed subgroup the signal must carry the subgroup's value. If the nested row
        // has 5, the copy is marked as multiplexed with 5 and then assigned to the signal as a
        // recorded change.
        VMessageSignalAd copy(messageSignal);
        copy.SetMultiplexed(true);
        copy.SetMultiplexValue(mData.GetObjectValue());
        result = GetDocument().AssignObject(messageSignal, copy, &done);
        // The same limit as 120 and above elsewhere. Returning here prevents a member row for a
        // signal that did not get its multiplex value.
        if (result.Type() > 119) {
            TraceViewResult(33164, result, "GetDocument().AssignObject(messageSignal, copy, doneCommands)", 900);
            return result;
        }
    }
    VSignalGroupSignalAd* row = nullptr;
    // Appended rather than assigned, so that messages of a lower type from the assignment above
    // still reach the caller.
    result.Append(GetDocument().CreateDataAd(subgroup, messageSignal, row, &done));
    TraceViewResult(33165, result, "GetDocument().CreateDataAd(GetData(), messageSignal, signalGroupSignal, doneCommands)", 910);
    return result;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalGroupSignalGroupAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewSignalGroupSignalGroup>(adapter, document, 30);
}

// Message signals dragged or linked onto groups.

namespace {

// Compares addresses: two views match only when they belong to the same open document object.
bool SameGroupDocument(const VSgbViewDataRoot& a, const VSgbViewDataRoot& b) { return &a.GetDocument() == &b.GetDocument(); }

} // namespace

int VSgbViewSignalGroup::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    // CanInsertLink looks at the document alone, so the exclusion of multiplexor groups for
    // dragging is made here. The key state plays no part, as a drop can only link.
    if (!CanInsertLink(dragged) || mData.GetGroupType() == VSignalGroupAd::Multiplexor)
        return DropNone;
    return DropLink;
}

VValidationResultSet VSgbViewSignalGroup::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    // Dropping and inserting a link are one operation; the drop effect is expected to have been
    // asked before.
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewSignalGroup::CanInsertLink(VSgbViewMessageSignal& linked)
{
    return SameGroupDocument(*this, linked);
}

VValidationResultSet VSgbViewSignalGroup::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    return LinkMessageSignal(linked.GetData(), doneCommands);
}

int VSgbViewMessageSignalGroup::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewMessageSignalGroup::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewMessageSignalGroup::CanInsertLink(VSgbViewMessageSignal& linked)
{
    // The document is compared first; the conditions on message and multiplexor come from
    // CanLinkMessageSignal, so menu and drag follow the same rule.
    return SameGroupDocument(*this, linked) && CanLinkMessageSignal(linked.GetData());
}

VValidationResultSet VSgbViewMessageSignalGroup::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    return LinkMessageSignal(linked.GetData(), doneCommands);
}

int VSgbViewSignalGroupSignalGroup::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    if (!CanInsertLink(dragged))
        return DropNone;
    // A main group under exactly one message takes only that message's signals.
    const std::vector<VMessageSignalGroupAd*> rows = GetDatabase().CollectMessageRelsOfSignalGroup(mData.GetParentGroupAd());
    // The messages are compared by key. With no row or with several, the main group is not tied to
    // one message, and a signal of any message is accepted.
    if (rows.size() == 1 && !(*rows.front()->GetMessageAd().GetDbID() == *dragged.GetData().GetMessageAd().GetDbID()))
        return DropNone;
    return DropLink;
}

VValidationResultSet VSgbViewSignalGroupSignalGroup::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewSignalGroupSignalGroup::CanInsertLink(VSgbViewMessageSignal& linked)
{
    // Without the message condition of GetDropEffect: a signal of another message passes here but
    // shows no link effect when dragged.
    return SameGroupDocument(*this, linked) && CanLinkMessageSignal(linked.GetData());
}

VValidationResultSet VSgbViewSignalGroupSignalGroup::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    return LinkMessageSignal(linked.GetData(), doneCommands);
}

// Member rows.

VMessageSignalAd& RelationMember(VSignalGroupSignalAd& relation)
{
    return relation.GetMessageSignalAd();
}

VSgbViewSignalGroupSignal::VSgbViewSignalGroupSignal(VSignalGroupSignalAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mGroupView(adapter.GetSignalGroupAd(), document, 30)
    , mMessageSignalView(std::make_unique<VSgbViewMessageSignal>(adapter.GetMessageSignalAd(), document, 14, 30))
{
    // The texts come from the message signal view, so the count must be taken from that view's
    // columns.
    mPropertyColumnCount = CountFixedColumns(VSgbViewMessageSignal::FixedColumns(), listKind);
}

// Defined here because destroying the unique_ptr member needs the complete VSgbViewMessageSignal
// class, which this source includes.
VSgbViewSignalGroupSignal::~VSgbViewSignalGroupSignal() = default;

std::string VSgbViewSignalGroupSignal::GetCaption() const
{
    // A member row looks and behaves like its message signal: caption, description, list, columns
    // and texts are passed on unchanged. Changes to how the signal is shown belong in that view.
    return mMessageSignalView->GetCaption();
}

std::string VSgbViewSignalGroupSignal::GetDescription() const
{
    return mMessageSignalView->GetDescription();
}

void VSgbViewSignalGroupSignal::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    // The signal's view fills the list, so the list deals with the message signal rather than with
    // this member row.
    mMessageSignalView->FillListView(list, hint);
}

void VSgbViewSignalGroupSignal::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    mMessageSignalView->UpdateListView(list, hint);
}

void VSgbViewSignalGroupSignal::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    mMessageSignalView->GetAllColumnTitles(titles);
}

void VSgbViewSignalGroupSignal::StoreColumnWidths(const std::vector<int>& widths)
{
    mMessageSignalView->StoreColumnWidths(widths);
}

void VSgbViewSignalGroupSignal::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    mMessageSignalView->GetColumnTitles(titles, listKind);
}

void VSgbViewSignalGroupSignal::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    mMessageSignalView->GetPropertyTexts(texts, listKind);
}

bool VSgbViewSignalGroupSignal::FindIn(VSgbDatabaseDocument& target, VSignalGroupAd& targetGroup, VDataAdRoot*& found)
{
    found = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    // Two steps: the mapping of the same signal in the message of the same name, then its
    // membership in the given group. A missing mapping and a missing membership both give false.
    VMessageSignalAd* mapping = CounterpartMappingIn(database, mData.GetMessageSignalAd());
    if (mapping)
        found = database.FindSignalGroupSignal(targetGroup, *mapping);
    return found != nullptr;
}

VValidationResultSet VSgbViewSignalGroupSignal::ImportInto(
    VSgbDatabaseDocument& target, VSignalGroupAd& targetGroup, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VMessageSignalAd* mapping = CounterpartMappingIn(target.GetDatabase(), mData.GetMessageSignalAd());
    // Refused with the signal's caption before a command is created, so the composed command stays
    // as it was.
    if (!mapping) {
        // Never a member that refers to a mapping the target lacks.
        VValidationResult missing(kTakeOverNotOffered);
        missing.AddParam(mMessageSignalView->GetCaption());
        return VValidationResultSet(missing);
    }
    // Only the membership is created; the mapping and the group must already be in the target.
    // Whether the member exists is not checked here, so FindIn comes first.
    auto* create = new VSgbCreateSignalGroupSignalCommand(target, targetGroup, *mapping);
    VValidationResultSet result = create->Do(false);
    // Added after it has run and whatever its result, as in the other take-over steps, so the
    // composed command also holds a refused creation.
    command.AddCommand(*create);
    created = create->GetNewObject();
    return result;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalGroupSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewSignalGroupSignal>(adapter, document, 30);
}

} // namespace editor
