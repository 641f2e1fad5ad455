/*
 * Implements the views of direct links between a node and a signal, received or transmitted, and
 * the variants of them shown as rows in other lists. One template holds the shared behaviour;
 * overloads chosen by the adapter type supply what differs, such as the table, the lookup and the
 * creating command. Signal properties are read and written through short-lived signal views, while
 * attributes are split between the link and the signal view kept in mSignalView. For copying,
 * FindEndsIn finds node and signal in the target, and the link is created or its attributes
 * overwritten once both are there.
 */
#include "editor/viewdata/node_sig_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/gateway_signal_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"

#include <algorithm>
#include <string>
#include <vector>

namespace editor {

namespace {

// What differs between the received and the transmitted link.
struct NodeSigTraits
{
    // Resource number of the word that opens the description.
    unsigned kindWord;
    VSgbColumnSet columnSet;
};
// The argument only selects the overload and is not read, so the template passes a null Ad
// pointer. A further link kind would need its own overload in each of the helper groups down to
// NewCreateLinkCommand.
NodeSigTraits TraitsOf(const VNodeRxSigAd*) { return { 33561, VSgbColumnSet::NodeRxSigs }; }
NodeSigTraits TraitsOf(const VNodeTxSigAd*) { return { 33562, VSgbColumnSet::NodeTxSigs }; }

// IsLinkMissingIn asks this before it looks for a link, as a target database may lack the table
// for one of the link kinds.
bool HasLinkTable(VSgbDatabase& database, const VNodeRxSigAd*) { return database.HasNodeRxSigTable(); }
bool HasLinkTable(VSgbDatabase& database, const VNodeTxSigAd*) { return database.HasNodeTxSigTable(); }
VDataAdRoot* FindLinkIn(VSgbDatabase& database, const VNodeRxSigAd*, const VNodeAd& node, const VSignalAd& signal)
{
    return database.FindNodeRxSig(node, signal);
}
VDataAdRoot* FindLinkIn(VSgbDatabase& database, const VNodeTxSigAd*, const VNodeAd& node, const VSignalAd& signal)
{
    return database.FindNodeTxSig(node, signal);
}
// Runs the command before returning, so created and result are already filled when the caller goes
// on. The command itself is handed back by pointer, and the caller still has to add it to its
// composed command.
VSgbCommand* NewCreateLinkCommand(VSgbDatabaseDocument& target, const VNodeRxSigAd*, VNodeAd& node, VSignalAd& signal,
    VDataAdRoot*& created, VValidationResultSet& result)
{
    auto* create = new VSgbCreateNodeRxSigCommand(target, node, signal);
    result.Append(create->Do(false));
    created = create->GetNewObject();
    return create;
}
VSgbCommand* NewCreateLinkCommand(VSgbDatabaseDocument& target, const VNodeTxSigAd*, VNodeAd& node, VSignalAd& signal,
    VDataAdRoot*& created, VValidationResultSet& result)
{
    auto* create = new VSgbCreateNodeTxSigCommand(target, node, signal);
    result.Append(create->Do(false));
    created = create->GetNewObject();
    return create;
}

// The type after the cast picks the FillObjectList overload. Nothing checks it, so owner must be a
// received-link view, as it is when FillListView passes *this.
int FillNodeRxSigRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeRxSig&>(owner), nullptr);
}

int FillNodeTxSigRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeTxSig&>(owner), nullptr);
}

/// The signal texts with "-" under message, multiplexing and start bit.
void LineUpUnderMessageSignalColumns(VSgbTextList& texts)
{
    // Three dashes go in behind the name: Speed, 8, 1 becomes Speed, -, -, -, 8, 1. The place is
    // counted from the start of the list, so the list must hold just this row's texts. An empty
    // list is left alone because begin() + 1 would lie outside it.
    if (texts.empty())
        return;
    texts.insert(texts.begin() + 1, 3, "-");
}

// Keeps the order of first appearance. Addresses are compared, not names or keys, so the same
// adapter reached through several relations is listed once.
void AddMessageOnce(std::vector<const VMessageAd*>& messages, const VMessageAd& message)
{
    if (std::find(messages.begin(), messages.end(), &message) == messages.end())
        messages.push_back(&message);
}

} // namespace

// mSignalView lives as long as this view and has list kind 30 whatever listKind is. It serves the
// description and the attributes; most property methods use TemporarySignalView instead.
template <typename Ad, int N>
VSgbViewNodeSigBase<Ad, N>::VSgbViewNodeSigBase(Ad& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation<Ad, N>(adapter, document, listKind)
    , mSignalView(std::make_unique<VSgbViewSignal>(RelationMember(adapter), document, 30))
{
    // this-> is required because the base class depends on the template parameters; an unqualified
    // name would not be looked up there.
    this->mPropertyColumnCount = CountFixedColumns(VSgbViewSignal::FixedColumns(), listKind);
}

// Stands here, where VSgbViewSignal is a complete type, as destroying the std::unique_ptr member
// requires.
template <typename Ad, int N> VSgbViewNodeSigBase<Ad, N>::~VSgbViewNodeSigBase() = default;

// Relies on the node being the first end of the relation; the static_cast does not check it.
template <typename Ad, int N> VNodeAd& VSgbViewNodeSigBase<Ad, N>::GetNodeAd() const
{
    return static_cast<VNodeAd&>(*this->mData.GetFirstAd());
}

template <typename Ad, int N> VSignalAd& VSgbViewNodeSigBase<Ad, N>::GetSignalAd() const
{
    return RelationMember(this->mData);
}

template <typename Ad, int N> std::string VSgbViewNodeSigBase<Ad, N>::GetSignalName() const
{
    return GetSignalAd().GetName();
}

// Gives the caller a new signal view to own. The forwarding methods drop it at the end of their
// statement, so nothing that points into the view may be kept beyond that.
template <typename Ad, int N>
std::unique_ptr<VSgbViewSignal> VSgbViewNodeSigBase<Ad, N>::TemporarySignalView(int listKind) const
{
    return std::make_unique<VSgbViewSignal>(GetSignalAd(), this->GetDocument(), listKind);
}

template <typename Ad, int N> std::string VSgbViewNodeSigBase<Ad, N>::GetDescription() const
{
    const std::string separator = ",     ";
    const NodeSigTraits traits = TraitsOf(static_cast<const Ad*>(nullptr));
    return VResString(traits.kindWord).str() + ": " + GetSignalName() + VResString(33240, GetNodeAd().GetName()).str()
        + separator + VResString(33203).str() + ": " + mSignalView->GetValueTypeName() + separator
        + VResString(33197).str() + ": " + mSignalView->GetLengthText();
}

template <typename Ad, int N> void VSgbViewNodeSigBase<Ad, N>::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(TraitsOf(static_cast<const Ad*>(nullptr)).columnSet, this->GetDocument(), titles);
}

// The sequence is fixed columns, plug-in columns, the link's attributes, the signal's attributes.
// GetColumnOwner divides column numbers by the same sequence, so a change here has to be made
// there too.
template <typename Ad, int N>
void VSgbViewNodeSigBase<Ad, N>::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    AppendFixedColumns(VSgbViewSignal::FixedColumns(), listKind, titles, {});
    AddPlugInColumns(this->GetDocument(), titles, {}, this->mData.GetObjectType());
    VSgbDatabase& database = this->GetDatabase();
    AddAttrDefColumns(database, this->mData.GetObjectType(), titles, titles.size(), {}, listKind);
    AddAttrDefColumns(database, 10, titles, titles.size(), {}, listKind);
}

// The qualified call bypasses this class's override, which would count the signal's attributes as
// well. The texts are built anew on each call, so a loop over many attributes pays for that every
// time.
template <typename Ad, int N> unsigned VSgbViewNodeSigBase<Ad, N>::GetOwnAttributeCount()
{
    VSgbTextList own;
    VSgbViewDataRoot::GetAttributeValueTexts(own, 30);
    return static_cast<unsigned>(own.size());
}

// Link first, signal second: the index methods below depend on this order.
template <typename Ad, int N>
void VSgbViewNodeSigBase<Ad, N>::GetAttributeValueTexts(VSgbTextList& texts, int listKind)
{
    VSgbViewDataRoot::GetAttributeValueTexts(texts, listKind);
    mSignalView->GetAttributeValueTexts(texts, listKind);
}

// With two own attributes, indexes 0 and 1 belong to the link, and index 5 is passed to the signal
// view as 3.
template <typename Ad, int N> std::string VSgbViewNodeSigBase<Ad, N>::GetAttributeValueText(unsigned attrIndex)
{
    const unsigned own = GetOwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeValueText(attrIndex)
                           : mSignalView->GetAttributeValueText(attrIndex - own);
}

template <typename Ad, int N>
VValidationResultSet VSgbViewNodeSigBase<Ad, N>::SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex,
    const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands)
{
    const unsigned own = GetOwnAttributeCount();
    if (attrIndex < own)
        return VSgbViewDataRoot::SetAttributeValueText(objectId, attrIndex, text, optId1, optId2, doneCommands);
    // From here the signal is the object being changed, so its keys take the place of objectId,
    // optId1 and optId2, which are not used. The key pointers are dereferenced and must not be
    // null.
    VSignalAd& signal = GetSignalAd();
    return mSignalView->SetAttributeValueText(
        *signal.GetDbID(), attrIndex - own, text, *signal.GetOptID1(), *signal.GetOptID2(), doneCommands);
}

// Stricter than SetAttributeValueText, which also accepts signal attributes: only the link's own
// are offered for editing in the row.
template <typename Ad, int N> bool VSgbViewNodeSigBase<Ad, N>::CanEditAttribute(unsigned attrIndex)
{
    return attrIndex < GetOwnAttributeCount() && VSgbViewDataRoot::CanEditAttribute(attrIndex);
}

template <typename Ad, int N>
bool VSgbViewNodeSigBase<Ad, N>::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    const unsigned own = GetOwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeEnumTexts(attrIndex, list)
                           : mSignalView->GetAttributeEnumTexts(attrIndex - own, list);
}

// Tells whether a column belongs to the link or to its signal. With 5 fixed columns, 2 plug-in
// columns and 2 own attributes, column 0 is the link's, 1 to 4 are the signal's, 5 to 8 are the
// link's again, and from 9 on they are the signal's. The unsigned subtraction at the end cannot
// wrap, because smaller columns have already returned.
template <typename Ad, int N> int VSgbViewNodeSigBase<Ad, N>::GetColumnOwner(unsigned column)
{
    const unsigned properties = static_cast<unsigned>(this->mPropertyColumnCount);
    if (column < properties)
        return column == 0 ? ColumnOwnerSelf : ColumnOwnerMember;
    const unsigned plugIns = static_cast<unsigned>(this->mPlugInColumnCount);
    if (column < properties + plugIns)
        return ColumnOwnerSelf;
    return column - properties - plugIns < GetOwnAttributeCount() ? ColumnOwnerSelf : ColumnOwnerMember;
}

// The comment shown is the signal's, and SetSignalComment writes to the same place.
template <typename Ad, int N> std::string VSgbViewNodeSigBase<Ad, N>::GetComment() const
{
    return TemporarySignalView(this->mListKind)->GetComment();
}

template <typename Ad, int N> void VSgbViewNodeSigBase<Ad, N>::EditMember()
{
    std::unique_ptr<VSgbViewSignal> signal = TemporarySignalView(30);
    if (signal->CanEdit())
        signal->EditProperties();
}

// Column 0 is answered with result 205 without asking the signal, in line with GetColumnOwner,
// which gives that column to the link. The other columns follow the signal's own rules.
template <typename Ad, int N> VValidationResultSet VSgbViewNodeSigBase<Ad, N>::CheckModifiable(int column)
{
    if (column == 0)
        return VValidationResultSet(VValidationResult(205));
    return TemporarySignalView(30)->CheckModifiable(column);
}

// The temporary view has kind 30, but the caller's listKind is what is passed on for the texts.
template <typename Ad, int N> void VSgbViewNodeSigBase<Ad, N>::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    TemporarySignalView(30)->GetPropertyTexts(texts, listKind);
}

// The two lookups are independent and either may give null, so callers test both. The node is
// matched by name alone; state, which may be null, plays a part only for the signal.
template <typename Ad, int N>
void VSgbViewNodeSigBase<Ad, N>::FindEndsIn(
    VSgbDatabaseDocument& target, const VSgbTakeOverState* state, VNodeAd*& node, VSignalAd*& signal) const
{
    node = target.GetDatabase().FindNode(GetNodeAd().GetName());
    signal = FindTakenOverSignal(target, GetSignalAd(), state);
}

template <typename Ad, int N>
VValidationResultSet VSgbViewNodeSigBase<Ad, N>::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // The temporaries live within the call: they take no document reference (a document nobody else
    // counts would go with their release).
    VSgbViewSignal signal(GetSignalAd(), this->GetDocument(), 30);
    // Serves as the parent argument. The transmitted view's override reads the node from it, so it
    // has to be the view of this link's own node.
    VSgbViewNode node(GetNodeAd(), this->GetDocument(), 30);
    VValidationResultSet result = signal.CopyHierarchyToDocument(target, command, state);
    // The signal has to be in the target by now, since the link is created from it; true keeps
    // CopyLinkTo from copying it a second time. The node is not copied here, so without a node of
    // that name in the target no link is made.
    result.Append(this->CopyLinkTo(target, node, command, state, true));
    return result;
}

template <typename Ad, int N>
bool VSgbViewNodeSigBase<Ad, N>::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& /*parent*/, VDataAdRoot*& existing)
{
    return IsLinkMissingIn(target, nullptr, existing);
}

// Three outcomes: true when an end or the link is absent, false with existing set when the link is
// there, and false with existing null when the target has no table for this link kind. A caller
// must therefore not take false to mean that existing can be used.
template <typename Ad, int N>
bool VSgbViewNodeSigBase<Ad, N>::IsLinkMissingIn(
    VSgbDatabaseDocument& target, const VSgbTakeOverState* state, VDataAdRoot*& existing)
{
    existing = nullptr;
    VSgbDatabase& database = target.GetDatabase();
    if (!HasLinkTable(database, static_cast<const Ad*>(nullptr)))
        return false;
    VNodeAd* node = nullptr;
    VSignalAd* signal = nullptr;
    FindEndsIn(target, state, node, signal);
    if (!signal || !node)
        return true;
    existing = FindLinkIn(database, static_cast<const Ad*>(nullptr), *node, *signal);
    return existing == nullptr;
}

template <typename Ad, int N>
VValidationResultSet VSgbViewNodeSigBase<Ad, N>::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& /*parent*/,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    VValidationResultSet result;
    if (target.ProviderCanSave())
        return result;
    // A source link is handled once per run; its adapter's address is the mark, set at the end of
    // the method.
    if (state.handled.count(&this->mData))
        return result;
    // Called on its own, the method brings the signal along first, so that FindEndsIn can find it.
    if (!alreadyCopied)
        result.Append(TemporarySignalView(30)->CopyToDocument(target, command, state));
    VDataAdRoot* existing = nullptr;
    VDataAdRoot* counterpart = nullptr;
    bool created = false;
    // When the target has no table for this link kind, neither branch applies: counterpart stays
    // null and no attributes are taken over.
    if (IsLinkMissingIn(target, &state, existing)) {
        VNodeAd* node = nullptr;
        VSignalAd* signal = nullptr;
        // The ends are fetched again because a true answer may also mean that one of them is
        // missing.
        FindEndsIn(target, &state, node, signal);
        if (node && signal) {
            // The helper is evaluated before AddCommand is entered, so counterpart already has its
            // final value when created is worked out from it.
            command.AddCommand(*NewCreateLinkCommand(target, static_cast<const Ad*>(nullptr), *node, *signal, counterpart, result));
            created = counterpart != nullptr;
        }
    } else if (existing) {
        counterpart = existing;
        AskOverwrite(GetNodeAd().GetName() + " - " + GetSignalName(), state.mode);
    }
    // A new link takes the attributes in any mode; one that was already there only when state.mode
    // is 0 or 2. Neither does so once the collected result has reached type 120, be it from
    // copying the signal or from creating the link.
    if (counterpart && (created || state.mode == 0 || state.mode == 2) && result.Type() < 120)
        TakeOverAttributes(target, *counterpart, *this, command, state, result);
    // Reached with or without a counterpart, so a link that could not be made is not tried again
    // with the same state.
    state.handled.insert(&this->mData);
    return result;
}

template <typename Ad, int N>
bool VSgbViewNodeSigBase<Ad, N>::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = nullptr;
    VNodeAd* node = nullptr;
    VSignalAd* signal = nullptr;
    FindEndsIn(target, nullptr, node, signal);
    if (node && signal)
        found = FindLinkIn(target.GetDatabase(), static_cast<const Ad*>(nullptr), *node, *signal);
    return found != nullptr;
}

// An existing link is not looked for here; that is what FindInDatabase does. If node or signal is
// missing, an error is returned and command gets nothing. Otherwise the command is added even if
// its run produced no object.
template <typename Ad, int N>
VValidationResultSet VSgbViewNodeSigBase<Ad, N>::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    created = nullptr;
    VNodeAd* node = nullptr;
    VSignalAd* signal = nullptr;
    FindEndsIn(target, nullptr, node, signal);
    if (!node || !signal)
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_Unspecified));
    VValidationResultSet result;
    command.AddCommand(*NewCreateLinkCommand(target, static_cast<const Ad*>(nullptr), *node, *signal, created, result));
    return result;
}

// Each getter reads through a temporary signal view that has this view's list kind, so the value
// comes from the signal and not from the link.
#define EDITOR_NODE_SIG_FORWARD_GET(Name)                                                                          \
    template <typename Ad, int N> std::string VSgbViewNodeSigBase<Ad, N>::Name() const                            \
    {                                                                                                              \
        return TemporarySignalView(this->mListKind)->Name();                                                       \
    }
// The setters write to the signal itself, so a change made in one node's row is a change to the
// signal that its other links refer to. doneCommands is handed on as it came.
#define EDITOR_NODE_SIG_FORWARD_SET(Name)                                                                          \
    template <typename Ad, int N>                                                                                  \
    VValidationResultSet VSgbViewNodeSigBase<Ad, N>::Name(const std::string& text, VSgbDoneCommands* doneCommands) \
    {                                                                                                              \
        return TemporarySignalView(this->mListKind)->Name(text, doneCommands);                                     \
    }
// These definitions have to stay above the explicit instantiations further down, which cover only
// members already defined at that point.
EDITOR_NODE_SIG_FORWARD_GET(GetLengthText)
EDITOR_NODE_SIG_FORWARD_SET(SetLengthText)
EDITOR_NODE_SIG_FORWARD_GET(GetByteOrderText)
EDITOR_NODE_SIG_FORWARD_SET(SetByteOrderText)
EDITOR_NODE_SIG_FORWARD_GET(GetValueTypeName)
EDITOR_NODE_SIG_FORWARD_SET(SetValueTypeName)
EDITOR_NODE_SIG_FORWARD_GET(GetInitialValueText)
EDITOR_NODE_SIG_FORWARD_SET(SetInitialValueText)
EDITOR_NODE_SIG_FORWARD_GET(GetFactorText)
EDITOR_NODE_SIG_FORWARD_SET(SetFactorText)
EDITOR_NODE_SIG_FORWARD_GET(GetOffsetText)
EDITOR_NODE_SIG_FORWARD_SET(SetOffsetText)
EDITOR_NODE_SIG_FORWARD_GET(GetMinimumText)
EDITOR_NODE_SIG_FORWARD_GET(GetMaximumText)
EDITOR_NODE_SIG_FORWARD_SET(SetMinimumText)
EDITOR_NODE_SIG_FORWARD_SET(SetMaximumText)
EDITOR_NODE_SIG_FORWARD_GET(GetUnitText)
EDITOR_NODE_SIG_FORWARD_SET(SetUnitText)
#undef EDITOR_NODE_SIG_FORWARD_GET
#undef EDITOR_NODE_SIG_FORWARD_SET

template <typename Ad, int N>
VValidationResultSet VSgbViewNodeSigBase<Ad, N>::SetSignalComment(const std::string& text, VSgbDoneCommands* doneCommands)
{
    // Named differently from the signal view's SetComment, to which it passes on.
    return TemporarySignalView(this->mListKind)->SetComment(text, doneCommands);
}

// The template's members are defined in this source file, so other sources can link only to the
// instantiations made here. Another adapter type or number would need its own line, placed after
// the last member definition.
template class VSgbViewNodeSigBase<VNodeRxSigAd, 26>;
template class VSgbViewNodeSigBase<VNodeTxSigAd, 24>;

// Received links.

VSgbViewNodeRxSig::VSgbViewNodeRxSig(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewNodeSigBase(adapter, document, listKind)
{
}

void VSgbViewNodeRxSig::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeRxSigRows);
}

void VSgbViewNodeRxSig::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// Swaps the two views: in the new call this link is the argument with its concrete type, so other
// can pick the overload meant for received links. CopyLinkTo below works the same way.
bool VSgbViewNodeRxSig::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewNodeRxSig::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

// Transmitted links.

VSgbViewNodeTxSig::VSgbViewNodeTxSig(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewNodeSigBase(adapter, document, listKind)
{
}

void VSgbViewNodeTxSig::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeTxSigRows);
}

void VSgbViewNodeTxSig::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// This and the next three methods let the target decide. Each passes *this as a transmitted link,
// so the target's overload for that type answers instead of the general one.
VValidationResultSet VSgbViewNodeTxSig::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewNodeTxSig::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewNodeTxSig::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewNodeTxSig::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewNodeTxSig::CanCopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other, VDataAdRoot*& existing)
{
    return other.CanCopyLinkTo(target, *this, existing);
}

VValidationResultSet VSgbViewNodeTxSig::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewDataRoot& other,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    return other.CopyLinkTo(target, *this, command, state, alreadyCopied);
}

VValidationResultSet VSgbViewNodeTxSig::CopyLinkTo(VSgbDatabaseDocument& target, VSgbViewNode& parent,
    VSgbComposedCommand& command, VSgbTakeOverState& state, bool alreadyCopied)
{
    // The link of the node view's node and this signal in this database is the source.
    VNodeTxSigAd* source = GetDatabase().FindNodeTxSig(parent.GetData(), GetSignalAd());
    // Without a link between that node and the signal, or when it is this very link, the shared
    // code runs on this view.
    if (!source || source == &mData)
        return VSgbViewNodeSigBase::CopyLinkTo(target, parent, command, state, alreadyCopied);
    // Otherwise the other link is copied through a view of its own, so that its node, its
    // attributes and its mark in state.handled are the ones used.
    VSgbViewNodeTxSig sourceView(*source, GetDocument(), mListKind);
    // The qualified name calls the shared code directly; a plain call would enter this override
    // again and repeat the lookup.
    return sourceView.VSgbViewNodeSigBase::CopyLinkTo(target, parent, command, state, alreadyCopied);
}

// Rows of other lists.

VSgbViewNodeRxSigUnmapped::VSgbViewNodeRxSigUnmapped(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewNodeRxSig(adapter, document, listKind)
{
    // Replaces the count set by the base constructor, which was for signal columns. These rows
    // stand among message signals, and GetColumnOwner needs the wider count to place plug-in and
    // attribute columns.
    mPropertyColumnCount = CountFixedColumns(VSgbViewMessageSignal::FixedColumns(), 30);
}

// Only the fixed message-signal columns are named; plug-in and attribute columns are left out,
// unlike in the base version.
void VSgbViewNodeRxSigUnmapped::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    AppendFixedColumns(VSgbViewMessageSignal::FixedColumns(), listKind, titles, {});
}

void VSgbViewNodeRxSigUnmapped::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    // The base call must come first: the dashes are inserted behind the signal name that it puts
    // into the list.
    VSgbViewNodeRxSig::GetPropertyTexts(texts, listKind);
    LineUpUnderMessageSignalColumns(texts);
}

VSgbViewNodeTxSigUnmapped::VSgbViewNodeTxSigUnmapped(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewNodeTxSig(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(VSgbViewMessageSignal::FixedColumns(), 30);
}

void VSgbViewNodeTxSigUnmapped::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    // The same fixed set as for unmapped received links, so both kinds line up in one list.
    AppendFixedColumns(VSgbViewMessageSignal::FixedColumns(), listKind, titles, {});
}

void VSgbViewNodeTxSigUnmapped::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    // Expects texts to be empty on entry; with earlier entries the dashes would land behind the
    // first of those instead of this signal's name.
    VSgbViewNodeTxSig::GetPropertyTexts(texts, listKind);
    LineUpUnderMessageSignalColumns(texts);
}

VSgbViewGWSourceSignal::VSgbViewGWSourceSignal(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewNodeRxSig(adapter, document, listKind)
{
    // Has to match the two texts that GetPropertyTexts adds: the signal name and the messages.
    mPropertyColumnCount = 2;
}

void VSgbViewGWSourceSignal::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(GetSignalName());
    std::vector<VNodeRxSignalAd*> received;
    // Goes from the direct link to the node's mapped receptions of the same signal; their messages
    // form the second text. With no such reception, GatewayMessageText gets an empty list, and the
    // row still has its two texts.
    GetDatabase().CollectNodeRxSignalsOfNodeForSignal(GetNodeAd(), GetSignalAd(), received);
    std::vector<const VMessageAd*> messages;
    for (const VNodeRxSignalAd* relation : received)
        AddMessageOnce(messages, relation->GetMessageSignalAd().GetMessageAd());
    texts.push_back(GatewayMessageText(messages));
}

VSgbViewGWDestSignal::VSgbViewGWDestSignal(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewNodeTxSig(adapter, document, listKind)
{
    // Two again: the signal name and the text of the messages that carry it.
    mPropertyColumnCount = 2;
}

void VSgbViewGWDestSignal::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(GetSignalName());
    std::vector<VMessageSignalAd*> sent;
    // Collects the signals of the messages the node sends, whichever signal they map, so the loop
    // below has to pick out those of this link.
    GetDatabase().CollectSignalsOfNodeTxMessages(GetNodeAd(), sent);
    std::vector<const VMessageAd*> messages;
    // Signals are matched by the value of their database keys, not by address. A message carrying
    // this signal twice would still be listed once, thanks to AddMessageOnce.
    for (const VMessageSignalAd* mapped : sent)
        if (*mapped->GetSignalAd().GetDbID() == *GetSignalAd().GetDbID())
            AddMessageOnce(messages, mapped->GetMessageAd());
    texts.push_back(GatewayMessageText(messages));
}

// The list kind asked for is not used; the view gets 30, as in the factory for transmitted links
// below.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeRxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeRxSig>(adapter, document, 30);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VNodeTxSigAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewNodeTxSig>(adapter, document, 30);
}

} // namespace editor
