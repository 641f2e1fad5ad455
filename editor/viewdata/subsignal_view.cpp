/*
 * Shows one membership of a signal in a packet signal as a row of four texts, edits its start bit,
 * and copies the membership into another document. For a copy, both end signals are looked up by
 * name in the target and the relation between them by their ids there. Each step of a copy is
 * carried out first and then added to the caller's composed command. The take-over state, shared
 * by the whole run, holds the user's answer on overwriting and the relations already dealt with.
 */
#include "editor/viewdata/subsignal_view.h"

#include "editor/viewdata/internal/number_entry.h"

#include "editor/adapters/signal_ad.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/signal_views.h"

#include <sstream>

namespace editor {

namespace {

// The order binds other methods: GetPropertyTexts pushes its texts in the same order, and
// CheckModifiable opens column 2, the start bit, counting from 0.
std::vector<VSgbFixedColumn> SubsignalColumns()
{
    return { { 33903, 250, 0 }, { 33902, 250, 0 }, { 33232, 50, 0 }, { 33197, 50, 0 } };
}

/// The packet and the member in the target database, by their names.
void FindEndsIn(VSgbDatabase& database, const VSgbViewSignalSubsignal& view, VSignalAd*& packet, VSignalAd*& member)
{
    // Cleared first, so a name that is not found comes back as null.
    packet = nullptr;
    member = nullptr;
    for (VSignalAd* signal : database.GetSignalList()) {
        // The first signal of a name wins. The two tests are independent, so neither end has to
        // come before the other in the list.
        if (!packet && signal->GetName() == view.GetPacketSignalName())
            packet = signal;
        if (!member && signal->GetName() == view.GetSignalName())
            member = signal;
    }
}

VSignalSubsignalAd* FindRelationIn(VSgbDatabase& database, const VSignalAd& packet, const VSignalAd& member)
{
    // A packet has one relation for each member and a signal may belong to several packets, so
    // only both ids together name the relation.
    for (VSignalSubsignalAd* relation : database.GetSignalSubsignalAds())
        if (*relation->GetDbID() == *packet.GetDbID() && *relation->GetOptID1() == *member.GetDbID())
            return relation;
    return nullptr;
}

} // namespace

VSgbViewSignalSubsignal::VSgbViewSignalSubsignal(
    VSignalSubsignalAd& adapter, VSgbDatabaseDocument& document, int kind, int listKind)
    : VSgbViewDataRelation(adapter, document, listKind)
    , mKind(kind)
{
    // Counted from the same table that GetColumnTitles appends, so the count and the titles agree
    // for a list kind.
    mPropertyColumnCount = CountFixedColumns(SubsignalColumns(), listKind);
}

std::string VSgbViewSignalSubsignal::GetName() const
{
    return GetSignalAd().GetDisplayName();
}

void VSgbViewSignalSubsignal::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    list.DeleteAllItemsAndColumns();
    AssertFailed("0", "View\\SgbExplList", 1000);
}

void VSgbViewSignalSubsignal::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", "View\\SgbExplList", 1010);
}

void VSgbViewSignalSubsignal::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "viewData\\SgbViewdata", 1020);
}

void VSgbViewSignalSubsignal::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    AppendFixedColumns(SubsignalColumns(), listKind, titles, {});
}

bool VSgbViewSignalSubsignal::CanCompare(VSgbViewDataRoot& other)
{
    // Handing itself over as a subsignal view makes the other view choose its overload for this
    // type. The two forwarding copy methods below work the same way.
    return other.CanCompare(*this);
}

VValidationResultSet VSgbViewSignalSubsignal::CheckModifiable(int column)
{
    // A refusal by the base goes first and keeps its own code; 205 is only for the columns that
    // belong to the end signals.
    const VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    return column == 2 ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

bool VSgbViewSignalSubsignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignal& /*parent*/, VDataAdRoot*& existing)
{
    // Null unless a relation is found, also when the answer is true. A missing packet answers true
    // as well, so true does not promise that both ends are there.
    existing = nullptr;
    VSignalAd* packet = nullptr;
    VSignalAd* member = nullptr;
    FindEndsIn(target.GetDatabase(), *this, packet, member);
    if (!member)
        return true;
    if (packet)
        existing = FindRelationIn(target.GetDatabase(), *packet, *member);
    return existing == nullptr;
}

bool VSgbViewSignalSubsignal::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewSignalSubsignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewSignal& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    // Keyed by the address of the source relation: a second call in the same run returns an empty
    // result and asks nothing again.
    if (state.handled.count(&mData))
        return result;
    // CopyHierarchyToDocument has brought the member over itself and passes true.
    if (!alreadyCopied) {
        VSgbViewSignal member(GetSignalAd(), GetDocument(), 30);
        result.Append(member.CopyToDocument(target, command, state));
    }
    VDataAdRoot* existing = nullptr;
    VSignalSubsignalAd* relation = nullptr;
    bool created = false;
    // Asked only after the member's copy, since a member created a moment ago must be found by its
    // name.
    if (CanCopyLinkTo(target, parent, existing)) {
        VSignalAd* packet = nullptr;
        VSignalAd* member = nullptr;
        FindEndsIn(target.GetDatabase(), *this, packet, member);
        // Looked up again because CanCopyLinkTo hands back no ends. With one of them missing, no
        // relation is made.
        if (packet && member) {
            auto* create = new VSgbCreateSignalSubsignalCommand(target, *packet, *member);
            result.Append(create->Do(false));
            command.AddCommand(*create);
            // The new relation can be fetched only once Do has run; null means that the creation
            // was refused.
            relation = create->GetNewObject();
            created = relation != nullptr;
        }
    } else {
        relation = dynamic_cast<VSignalSubsignalAd*>(existing);
        if (relation)
            AskOverwrite(GetPacketSignalName() + " - " + GetSignalName(), state.mode);
    }
    // A relation just created knows only its two ends, so it takes the source's values whatever
    // the mode. One that was there takes them only under 0 or 2: with mode 3 a new relation is
    // filled and an old one keeps its start bit.
    if (relation && (created || state.mode == 0 || state.mode == 2)) {
        auto* assign = new VSgbAssignmentCommand<VSignalSubsignalAd>(*relation, mData, target, false);
        result.Append(assign->Do(false));
        command.AddCommand(*assign);
    }
    state.handled.insert(&mData);
    return result;
}

VValidationResultSet VSgbViewSignalSubsignal::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

VValidationResultSet VSgbViewSignalSubsignal::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VSgbViewSignal member(GetSignalAd(), GetDocument(), 30);
    VSgbViewSignal packet(GetPacketSignalAd(), GetDocument(), 30);
    // The member and everything below it go first, so that the link finds its end in the target.
    // The packet itself is not copied here; its view only selects the overload that does the work.
    VValidationResultSet result = member.CopyHierarchyToDocument(target, command, state);
    result.Append(CopyLinkTo(target, packet, command, state, true));
    return result;
}

bool VSgbViewSignalSubsignal::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VSignalAd* packet = nullptr;
    VSignalAd* member = nullptr;
    FindEndsIn(target.GetDatabase(), *this, packet, member);
    // Stricter than CanCopyLinkTo: a missing end answers false here.
    if (!packet || !member)
        return false;
    found = FindRelationIn(target.GetDatabase(), *packet, *member);
    return found != nullptr;
}

VValidationResultSet VSgbViewSignalSubsignal::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VSignalAd* packet = nullptr;
    VSignalAd* member = nullptr;
    FindEndsIn(target.GetDatabase(), *this, packet, member);
    // Both ends must have been brought over before; this method creates neither of them.
    if (!packet || !member)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    VSignalSubsignalAd* relation = nullptr;
    VValidationResultSet result = target.CreateDataAd(*packet, *member, relation, nullptr);
    // The creation is given only the ends; the start bit and the other values come with this
    // assignment.
    if (relation) {
        auto* assign = new VSgbAssignmentCommand<VSignalSubsignalAd>(*relation, mData, target, false);
        result.Append(assign->Do(false));
        command.AddCommand(*assign);
    }
    created = relation;
    return result;
}

void VSgbViewSignalSubsignal::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(GetSignalAd().GetDisplayName());
    texts.push_back(GetPacketSignalAd().GetDisplayName());
    texts.push_back(GetStartBitText());
    texts.push_back(GetLengthText());
}

void VSgbViewSignalSubsignal::EditSignal()
{
    VSgbViewSignal member(GetSignalAd(), GetDocument(), 30);
    member.ShowPropertySheet();
}

std::string VSgbViewSignalSubsignal::GetPacketSignalName() const
{
    return GetPacketSignalAd().GetName();
}

std::string VSgbViewSignalSubsignal::GetSignalName() const
{
    return GetSignalAd().GetName();
}

std::string VSgbViewSignalSubsignal::GetStartBitText() const
{
    return std::to_string(mData.GetBitOffset());
}

std::string VSgbViewSignalSubsignal::GetLengthText() const
{
    // The length belongs to the member signal and not to the relation, which is why this row
    // refuses to change it.
    return std::to_string(GetSignalAd().GetBitsize());
}

VValidationResultSet VSgbViewSignalSubsignal::SetStartBitText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t offset = 0;
    if (!ReadEntryInteger(text, offset))
        return NotAnInteger();
    // The setter works on a copy, so a refused offset leaves the relation as it was.
    VSignalSubsignalAd newSignalSubsignal(mData);
    const VValidationResultSet set(newSignalSubsignal.SetBitOffset(offset));
    // Results from 120 up are refusals; lower ones let the edit go on.
    if (set.Type() >= 120) {
        TraceViewResult(33164, set, "newSignalSubsignal.SetOffset(offset)", 4000);
        return set;
    }
    // Typing the start bit already shown makes no command and so no undo step.
    if (newSignalSubsignal == mData)
        return VValidationResultSet();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newSignalSubsignal, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newSignalSubsignal, doneCommands)", 4010);
        return assigned;
    }
    return VValidationResultSet();
}

VSignalAd& VSgbViewSignalSubsignal::GetPacketSignalAd() const
{
    return mData.GetPacketSignalAd();
}

VSignalAd& VSgbViewSignalSubsignal::GetSignalAd() const
{
    return mData.GetSignalAd();
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalSubsignalAd& adapter, int /*listKind*/)
{
    // The list kind is ignored without loss, since each column of the table starts at kind 0.
    return std::make_unique<VSgbViewSignalSubsignal>(adapter, document, 56, 30);
}

} // namespace editor
