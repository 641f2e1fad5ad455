/*
 * Presents a database message as rows, captions and property texts, and turns edits, drops and
 * pastes on it into undoable commands. Property setters parse the text, change a copy of the
 * message adapter and pass it to Finish, which assigns it through the document only if it is valid
 * and different. Drops and link inserts end in MapSignal for signals or AddTransmitterNode for
 * nodes. Copying to another document runs from the message through its mappings and groups to the
 * extended multiplexing, which relies on the earlier steps. Result types from 120 up are handled
 * as failures, while 3 stands for a refusal or a declined question.
 */
#include "editor/viewdata/message_views.h"

#include "editor/viewdata/internal/number_entry.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/dialogs/confirm_questions.h"
#include "editor/globals/code_texts.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/node_relation_data.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_group_views.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace editor {

namespace {

// The identifier format whose text is only the PGN part of the CAN identifier. GetIdText and
// SetIdText both test for it and must stay in step, or a text that was shown would be read back as
// a different identifier.
constexpr int kJ1939PgFormat = 3;

// The order must match GetPropertyTexts, which pushes its texts by position, and the column
// numbers 4 and 5 in CheckModifiable. The last number of each entry goes with the list-kind
// thresholds there: the entries with 0 and 10 are the four texts that list kind 10 produces.
std::vector<VSgbFixedColumn> MessageColumns()
{
    return { { 33189, 250, 0 }, { 33190, 55, 0 }, { 33213, 100, 10 }, { 33210, 50, 10 }, { 33211, 100, 20 },
        { 33225, 50, 20 }, { 33226, 100, 20 }, { 33191, 150, 30 } };
}

/// The list of a message's signals.
std::vector<VSgbFixedColumn> MessageSignalListColumns()
{
    return { { 33189, 250, 0 }, { 33208, 250, 0 }, { 33851, 100, 0 }, { 33232, 50, 0 }, { 33197, 50, 0 },
        { 33206, 100, 0 }, { 33203, 100, 0 }, { 33205, 50, 0 }, { 33228, 50, 0 }, { 33229, 50, 0 },
        { 33199, 50, 0 }, { 33198, 50, 0 }, { 33204, 100, 0 }, { 33268, 100, 0 }, { 33191, 150, 0 } };
}

// Has the plain function signature that FillListWith takes. The downcast holds because
// FillListView passes its own message view as the owner; no other kind of view may be handed in.
int FillMessageRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewMessage&>(owner), nullptr);
}

std::string DecimalText(long value)
{
    // The classic locale keeps digit grouping out of the text, so 1000 reads "1000" whatever
    // global locale is set.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

/// The identifier's suffix in captions.
std::string IdSuffix(int format)
{
    // Format 5 is excluded before the extended test, so it gets no "x" even if the test would
    // count it as extended.
    return format != 5 && IsExtendedIdMessageType(format) ? "x" : "";
}

} // namespace

VSgbViewMessage::VSgbViewMessage(VMessageAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // Counts the fixed columns for the same list kind that GetPropertyTexts later receives, so the
    // two have to agree on which columns a kind includes.
    mPropertyColumnCount = CountFixedColumns(MessageColumns(), listKind);
}

std::string VSgbViewMessage::GetCaption() const
{
    // The suffix is added only here. GetIdText stays without it because the property column shows
    // that text and SetIdText has to read it back.
    const std::string id = GetIdText() + IdSuffix(mData.GetIdFormat());
    switch (GetCaptionFormat()) {
    case 1: return GetAdName();
    case 2: return id;
    case 3: return GetAdName() + " (" + id + ")";
    case 4: return id + VResString(33240, GetAdName()).str();
    default: return std::string();
    }
}

// The key follows the compare setting: normally the name, in mode 2 the CAN identifier. The number
// is right-aligned with blanks to 11 places, so that comparing texts orders them like numbers: 99
// comes before 100, although "99" would sort behind "100". Eleven places also hold the longest
// 32-bit value, -2147483648.
std::string VSgbViewMessage::GetQualifiedName() const
{
    if (GetCompareMessages() != 2)
        return GetAdName();
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setw(11) << mData.GetCanId();
    return out.str();
}

std::string VSgbViewMessage::GetDescription() const
{
    const std::string separator = ",     ";
    return VResString(33208).str() + ": " + GetAdName() + separator + VResString(33190).str() + ": " + GetIdText()
        + separator + VResString(33213).str() + ": " + GetIdFormatText() + separator + VResString(33210).str()
        + ": " + GetDlcText();
}

void VSgbViewMessage::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillMessageRows);
}

// Differs from FillListView in handing the hint on to the list; the filling path passes null
// instead.
void VSgbViewMessage::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewMessage::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    GetSignalListColumns(GetDocument(), titles);
}

void VSgbViewMessage::GetSignalListColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles)
{
    VSgbDatabase& database = document.GetDatabase();
    // The sequence of calls fixes the column order: the signal list's own columns, then those of
    // plug-ins, then the attribute definitions of kind 9 and of kind 10. The title count is read
    // anew for each attribute call, so the second set lands behind the first.
    const std::vector<VSgbFixedColumn> columns = MessageSignalListColumns();
    std::vector<int> defaults;
    for (const VSgbFixedColumn& column : columns)
        defaults.push_back(column.width);
    AppendFixedColumns(columns, 30, titles, defaults);
    AddPlugInColumns(document, titles, defaults, 9);
    AddAttrDefColumns(database, 9, titles, titles.size(), defaults, 30);
    AddAttrDefColumns(database, 10, titles, titles.size(), defaults, 30);
}

void VSgbViewMessage::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetMessageColumns(GetDocument(), titles, listKind);
}

void VSgbViewMessage::GetMessageColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildViewColumns(MessageColumns(), document, 8, 8, listKind, titles);
}

int VSgbViewMessage::GetIconIndex(bool selected) const
{
    // The CAN FD test comes first, so an FD message keeps icon 70 whether it is selected or not.
    if (IsCanFdMessageType(mData.GetIdFormat()))
        return 70;
    return selected ? 9 : 8;
}

VValidationResultSet VSgbViewMessage::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    // Passing *this as a message view picks the target's overload for messages. This second
    // dispatch lets a target decide by the kind of the dragged object without casts; the other
    // methods that forward to a target work the same way.
    return target.Drop(*this, doneCommands);
}

int VSgbViewMessage::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

int VSgbViewMessage::GetDropEffect(unsigned /*keyState*/, VSgbViewNode& dragged)
{
    // A node links rather than moves: it becomes a transmitter of this message and stays where it
    // was.
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewMessage::Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands)
{
    return AddTransmitterNode(dropped, doneCommands);
}

bool VSgbViewMessage::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewMessage::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewMessage::CanInsertLink(VSgbViewNode& linked)
{
    // Compares the addresses of the documents, so objects from a second open document are turned
    // away even if their contents are equal. The commands used for linking work on this document
    // alone.
    return &linked.GetDocument() == &GetDocument();
}

VValidationResultSet VSgbViewMessage::InsertLink(VSgbViewNode& linked, VSgbDoneCommands* doneCommands)
{
    return AddTransmitterNode(linked, doneCommands);
}

int VSgbViewMessage::GetDropEffect(unsigned /*keyState*/, VSgbViewSignal& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewMessage::Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewMessage::CanInsertLink(VSgbViewSignal& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

namespace {

/// Shows a refusal and answers 3.
VValidationResultSet RefuseLink(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    return VValidationResultSet(VValidationResult(3));
}

} // namespace

VValidationResultSet VSgbViewMessage::InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands)
{
    VSignalAd& signal = linked.GetData();
    // The receivers are looked up for the signal outside this message, which is why this message
    // is passed along; MapSignal then enters them for the new mapping.
    return MapSignal(signal, GetDocument().ReceiversOf(signal, &mData), doneCommands);
}

// Shared end of both signal InsertLink overloads. The refusals and the question come before a
// command list is created, so an attempt stopped here adds no entry of its own to the undo
// history. The caller supplies the receivers because their source differs: the signal as a whole,
// or one mapping that may already have been deleted.
VValidationResultSet VSgbViewMessage::MapSignal(
    VSignalAd& signal, const std::vector<VNodeAd*>& receivers, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    // The same signal can be mapped into a message only once. The test goes by database keys, so a
    // different signal with an equal name passes here and is dealt with by the question below.
    if (database.FindItem(*mData.GetDbID(), *signal.GetDbID()))
        return RefuseLink(VResString(33292).Arg(signal.GetName()).Arg(GetAdName()).str());
    if (database.IsSubsignal(signal)) {
        // A subsignal belongs to packets and cannot be mapped directly. The refusal names the
        // packet if there is exactly one; with several, or none found, a general text takes its
        // place.
        std::vector<VSignalAd*> packets;
        database.CollectPacketSignalsOfSignal(signal, packets);
        const std::string packet = packets.size() == 1 ? packets.front()->GetName() : VResString(33993).str();
        return RefuseLink(VResString(33904).Arg(signal.GetName()).Arg(packet).str());
    }
    // Only a different signal of the same name can match here, since the signal itself was refused
    // above. One yes is enough, so the loop ends after the first match and the user is not asked
    // again.
    for (VMessageSignalAd* mapped : mData.GetMessageSignals()) {
        if (mapped->GetSignalAd().GetName() != signal.GetName())
            continue;
        const int answer = platform::ui::messageBox(VResString(34375).str() + VResString(34376).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING);
        if (answer != platform::ui::IDYES)
            return VValidationResultSet(VValidationResult(3));
        break;
    }
    // The mapping and its receivers are one step.
    if (!doneCommands && !receivers.empty()) {
        // A list is needed only when receivers follow the mapping. Without receivers there is a
        // single step, and the null list is passed on as it is. A list given by the caller is used
        // unchanged, so the steps join the caller's undo entry.
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VMessageSignalAd* created = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(mData, signal, true, created, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd( GetData(), aLinkSignal.GetData(), true, lMsgSig, doneCommands)", 2740);
    // AddReceivers needs the new mapping, so a failed or empty creation ends with the result so
    // far.
    if (result.Type() < 120 && created)
        result.Append(GetDocument().AddReceivers(*created, receivers, doneCommands));
    return result;
}

int VSgbViewMessage::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    if (!CanInsertLink(dragged))
        return DropNone;
    // Reads the same setting as InsertLink, so the cursor announces the copy or move that the drop
    // will carry out, unless the confirmation question changes the setting in between.
    return IsRadioCopyMoveConfirmOff() ? DropCopy : DropMove;
}

VValidationResultSet VSgbViewMessage::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewMessage::CanInsertLink(VSgbViewMessageSignal& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

// Copies or moves a mapping from another message into this one. The order matters: check for a
// duplicate, compare senders, ask the user, read the copy setting, collect receivers, delete the
// source if moving, and map last.
VValidationResultSet VSgbViewMessage::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    VMessageSignalAd& source = linked.GetData();
    VSignalAd& signal = source.GetSignalAd();
    VMessageAd& sourceMessage = source.GetMessageAd();
    // MapSignal makes this check too, but a move deletes the source mapping before MapSignal runs,
    // so it has to be made here as well. It also stops a mapping from being dropped on the message
    // it already belongs to.
    if (database.FindItem(*mData.GetDbID(), *signal.GetDbID()))
        return RefuseLink(VResString(33292).Arg(signal.GetName()).Arg(GetAdName()).str());
    // With a relation table, one common sender is enough: if the source is sent by A and B and
    // this message by B, the test passes. Without the table the two single transmitters must be
    // the same adapter. A source message without a sender passes in both cases.
    bool sameSender = true;
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeAd*> senders;
        database.CollectTxNodesOfMessage(sourceMessage, senders);
        if (!senders.empty()) {
            sameSender = false;
            for (VNodeAd* node : senders)
                sameSender = sameSender || database.FindRelationByIds(*node, mData) != nullptr;
        }
    } else if (VDataAdRoot* sender = sourceMessage.GetTransmitterAd(database)) {
        sameSender = mData.GetTransmitterAd(database) == sender;
    }
    if (!sameSender)
        return RefuseLink(VResString(34094, GetAdName()).str());
    // The question may change the stored choice, so it is read only afterwards.
    if (GetConfirmCopyMove()) {
        const std::optional<bool> confirmed
            = AskCopyMoveConfirmation(VResString(34095).Arg(signal.GetName()).Arg(sourceMessage.GetName()).str());
        // Only an explicit no ends the action. An empty answer goes on just like a yes.
        if (confirmed && !*confirmed)
            return VValidationResultSet(VValidationResult(3));
    }
    const bool copy = IsRadioCopyMoveConfirmOff();
    // Created after the last question here, so declining leaves no empty list in the history.
    // Deletion, new mapping and receivers then form one undo step.
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    // The signal's receivers in the source message receive it in this one too.
    const std::vector<VNodeAd*> receivers = GetDocument().ReceiversOf(source);
    VValidationResultSet result;
    if (!copy) {
        // Receivers were copied out above because the source mapping must not be used after this
        // call. If the deletion fails, nothing is mapped, so the signal does not end up in both
        // messages.
        result = GetDocument().DeleteDataAd(source, doneCommands, true);
        if (result.Type() >= 120)
            return result;
    }
    result.Append(MapSignal(signal, receivers, doneCommands));
    return result;
}

bool VSgbViewMessage::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewMessage::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewMessage::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewMessage::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(33306, GetName()).str());
    FillListView(*list, nullptr);
    return list;
}

// The base class decides first and its objection stands. Columns 4 and 5, counted from zero in
// MessageColumns, are the Tx method and the cycle time, which also depend on what the database can
// store.
VValidationResultSet VSgbViewMessage::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    if (column == 4)
        return CheckTxMethodModifiable();
    if (column == 5)
        return CheckCycleTimeModifiable();
    return VValidationResultSet();
}

VValidationResultSet VSgbViewMessage::CheckTxMethodModifiable() const
{
    // Where the provider saves, Tx method and cycle time live in attributes and plug-ins; elsewhere
    // the database must have somewhere to keep them.
    const bool editable = !GetDocument().ProviderCanSave() && GetDatabase().CanWriteMessageTxType();
    return editable ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

VValidationResultSet VSgbViewMessage::CheckCycleTimeModifiable() const
{
    const bool editable = !GetDocument().ProviderCanSave() && GetDatabase().CanWriteMessageCycleTime();
    return editable ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

// Uses the same compare setting as GetQualifiedName: mode 2 matches by CAN identifier, other modes
// by name. A message renamed in the other database is therefore found only in mode 2.
VMessageAd* VSgbViewMessage::FindCounterpartMessage(VSgbDatabaseDocument& other) const
{
    VSgbDatabase& database = other.GetDatabase();
    return GetCompareMessages() == 2 ? database.FindMessageById(mData.GetCanId()) : database.FindMessage(GetAdName());
}

bool VSgbViewMessage::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = FindCounterpartMessage(target);
    // True means that no counterpart exists, and the output is then null. FindInDatabase reverses
    // the answer, so take care which of the two a caller uses.
    return counterpart == nullptr;
}

bool VSgbViewMessage::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    return !FindCounterpart(target, found);
}

VValidationResultSet VSgbViewMessage::CopyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // A message reached a second time in the same run is skipped, so it is not copied twice.
    if (state.handled.count(&mData))
        return VValidationResultSet();
    VDataAdRoot* existing = nullptr;
    // Has to be asked before the base class copies, because afterwards the new message itself
    // would be found. A message that was already there goes on to the transmitter step only in
    // modes 0 and 2.
    const bool missing = FindCounterpart(target, existing);
    VValidationResultSet result = VSgbViewDataEntity::CopyToDocument(target, command, state);
    if (result.Type() >= 120 || (!missing && state.mode != 0 && state.mode != 2))
        return result;
    VMessageAd* copy = FindCounterpartMessage(target);
    if (!copy)
        return result;
    // The change is made on a value copy and brought in by an assignment command, which joins the
    // composed command and can be undone with it. The target's adapter is not changed directly.
    VMessageAd cleared(*copy);
    result.Append(VValidationResultSet(cleared.SetTransmitter(nullptr)));
    auto* assign = new VSgbAssignmentCommand<VMessageAd>(*copy, cleared, target, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
    return result;
}

VValidationResultSet VSgbViewMessage::CreateNewMessageSignal()
{
    // The list joins the undo history only once something was made.
    auto list = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    VSignalAd* signal = nullptr;
    VValidationResultSet result = GetDocument().CreateDataAd(signal, list.get());
    // Leaving here destroys the list while it is still unregistered, so a failed creation leaves
    // no trace in the undo history.
    if (!signal || result.Type() >= 120)
        return result;
    VMessageSignalAd* mapped = nullptr;
    result.Append(GetDocument().CreateDataAd(mData, *signal, true, mapped, list.get()));
    if (!mapped) {
        // The signal stays, as one undo step.
        list.release()->RegisterWithManager();
        return result;
    }
    // The mapping is opened for editing while the list is still open, and ownership of the list
    // moves along. Edits made there can thus share the undo step of the creation.
    VSgbViewMessageSignal view(*mapped, GetDocument(), 14, 30);
    EditCreatedObject(view, std::move(list));
    return result;
}

VSgbViewPtr VSgbViewMessage::CreateMessageSignalGroup(VValidationResultSet& result, int groupType, VSgbDoneCommands* doneCommands)
{
    // Without a list the steps go into one of their own, registered once something was made.
    std::unique_ptr<VSgbDoneCommands> own;
    if (!doneCommands) {
        own = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        doneCommands = own.get();
    }
    VMessageSignalGroupAd* row = nullptr;
    result = GetDocument().CreateMessageSignalGroupAd(mData, groupType, row, doneCommands);
    // Tests the size rather than the result: steps done before a failure must still be undoable.
    // An empty list is destroyed with the pointer, and a caller's list is left for the caller to
    // register.
    if (own && own->Size() != 0)
        own.release()->RegisterWithManager();
    if (result.Type() >= 120 || !row) {
        TraceViewResult(33165, result, "GetDocument().CreateMessageSignalGroupAd(GetData(), groupType, messageSignalGroup, doneCommand)", 3300);
        return nullptr;
    }
    // Type and row have been checked, so lesser notes from the creation are dropped and the caller
    // sees a plain success.
    result = VValidationResultSet();
    return CreateViewFor(GetDocument(), *row, 30);
}

VValidationResultSet VSgbViewMessage::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // The message comes first because the mappings need a counterpart to attach to. The
    // multiplexing comes last because it connects mappings that must already exist in the target.
    VValidationResultSet result = CopyToDocument(target, command, state);
    std::vector<VMessageSignalAd*> mapped;
    GetDatabase().CollectSignalsOfMessage(mData, mapped);
    for (VMessageSignalAd* mapping : mapped) {
        VSgbViewMessageSignal view(*mapping, GetDocument(), 14, 30);
        result.Append(view.CopyHierarchyToDocument(target, command, state));
    }
    for (VMessageSignalGroupAd* row : GetDatabase().CollectGroupsContaining(mData)) {
        VSgbViewMessageSignalGroup view(*row, GetDocument(), 30);
        result.Append(view.CopyHierarchyToDocument(target, command, state));
    }
    result.Append(TakeExtendedMultiplexingOver(target, command, state));
    return result;
}

namespace {

/// The mapping of the message whose signal is the signal (by identity), or null.
VMessageSignalAd* MappingOfSignalIn(VSgbDatabase& database, const VMessageAd& message, const VSignalAd* signal)
{
    // Null is accepted so that the outcome of FindTakenOverSignal can be passed straight in; a
    // signal without a counterpart then simply yields no mapping.
    if (!signal)
        return nullptr;
    std::vector<VMessageSignalAd*> mappings;
    database.CollectSignalsOfMessage(message, mappings);
    for (VMessageSignalAd* mapping : mappings)
        if (mapping && *mapping->GetSignalAd().GetDbID() == *signal->GetDbID())
            return mapping;
    return nullptr;
}

/// The first value of a range text ("3-4, 7" gives 3) as the editor's integer readers take it
/// (decimal, 0x hexadecimal, leading 0 octal); false when it does not start with one.
bool FirstRangeValue(const std::string& ranges, std::int64_t& value)
{
    const char* text = ranges.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise reject a good value. Reading stops at the first character that does not fit:
    // "0x10-0x1F" gives 16 and "010-012" gives 8.
    errno = 0;
    const long long read = std::strtoll(text, &end, 0);
    if (end == text || errno == ERANGE)
        return false;
    value = read;
    return true;
}

// Carries out the assignment at once and then files it, so the composed command holds its steps in
// the order in which they took effect. Later steps rely on this, since they read the values
// already written.
void AssignMappingIn(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VMessageSignalAd& mapping,
    const VMessageSignalAd& values, VValidationResultSet& result)
{
    auto* assign = new VSgbAssignmentCommand<VMessageSignalAd>(mapping, values, target, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
}

} // namespace

VValidationResultSet VSgbViewMessage::TakeExtendedMultiplexingOver(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, const VSgbTakeOverState& state) const
{
    VValidationResultSet result;
    VSgbDatabase& other = target.GetDatabase();
    // Both databases must support extended multiplexing. If either does not, or the message has no
    // counterpart, the target stays as it is and the result is empty.
    if (!GetDatabase().IsExtMultiplexing() || !other.IsExtMultiplexing())
        return result;
    VMessageAd* counterpart = FindCounterpartMessage(target);
    if (!counterpart)
        return result;
    // The counterpart's own rows go, with the flag each of them set.
    std::vector<VMessageSignalAd*> targetMappings;
    other.CollectSignalsOfMessage(*counterpart, targetMappings);
    // Rows are collected before the first is deleted, so the search does not run on a set that is
    // already being taken apart.
    std::vector<VMultiplexExtAd*> stale;
    for (VMessageSignalAd* mapping : targetMappings)
        if (VMultiplexExtAd* row = mapping ? mapping->GetMultiplexExtAd() : nullptr)
            stale.push_back(row);
    for (VMultiplexExtAd* row : stale) {
        // Fetched from the row while it still exists. The flag is cleared first and the row
        // deleted after, so no mapping stays marked as multiplexed by a row that is gone.
        VMessageSignalAd& multiplexed = row->GetMultiplexedSignalAd();
        VMessageSignalAd cleared(multiplexed);
        cleared.SetMultiplexed(false);
        AssignMappingIn(target, command, multiplexed, cleared, result);
        auto* remove = new VSgbDeleteMultiplexExtCommand(target, *row);
        result.Append(remove->Do(false));
        command.AddCommand(*remove);
    }
    // Then this message's rows between the counterparts (signals by key, or as taken over in this run).
    struct SourceRow
    {
        const VSignalAd* multiplexed;
        const VSignalAd* multiplexor;
        std::string ranges;
    };
    std::vector<VMessageSignalAd*> mappings;
    GetDatabase().CollectSignalsOfMessage(mData, mappings);
    std::vector<SourceRow> rows;
    // A row counts only if its mapping is also flagged as multiplexed; a row on an unflagged
    // mapping is not taken over. The range text is copied, while the two signals are kept as
    // pointers into the source database.
    for (VMessageSignalAd* mapping : mappings)
        if (VMultiplexExtAd* row = mapping && mapping->IsMultiplexedSignal() ? mapping->GetMultiplexExtAd() : nullptr)
            rows.push_back(SourceRow { &mapping->GetSignalAd(), &row->GetMultiplexorAd().GetSignalAd(), row->GetValueRangesText() });
    for (const SourceRow& row : rows) {
        // Both ends are translated from the source signal to the target's signal and then to its
        // mapping in the counterpart message. If either end is not mapped there, the row is left
        // out and the loop goes on with the next.
        VMessageSignalAd* multiplexed = MappingOfSignalIn(other, *counterpart, FindTakenOverSignal(target, *row.multiplexed, &state));
        VMessageSignalAd* multiplexor = MappingOfSignalIn(other, *counterpart, FindTakenOverSignal(target, *row.multiplexor, &state));
        if (!multiplexed || !multiplexor)
            continue;
        auto* create = new VSgbCreateMultiplexExtCommand(target, *multiplexed, *multiplexor, row.ranges);
        result.Append(create->Do(false));
        command.AddCommand(*create);
        // The multiplexor written again, so that its views learn of the new row.
        AssignMappingIn(target, command, *multiplexor, VMessageSignalAd(*multiplexor), result);
        std::int64_t first = 0;
        if (!FirstRangeValue(row.ranges, first)) {
            // A range text that does not read: the row stays, the signal keeps its value.
            result.Add(VValidationResult(kTakeOverNotOffered));
            continue;
        }
        // Copied only after the create command has run, so the assignment does not write back a
        // state from before it.
        VMessageSignalAd marked(*multiplexed);
        marked.SetMultiplexed(true);
        // The signal keeps the first value of its ranges: "3-4, 7" stores 3. Going through the
        // unsigned type keeps the low 32 bits, so 4294967295 arrives as -1 in a 32-bit int.
        marked.SetMultiplexValue(static_cast<int>(static_cast<std::uint32_t>(first)));
        AssignMappingIn(target, command, *multiplexed, marked, result);
    }
    return result;
}

VValidationResultSet VSgbViewMessage::TakeTransmitterOver(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VMessageAd& copy) const
{
    VDataAdRoot* transmitter = mData.GetTransmitterAd(GetDatabase());
    // The source's node adapter belongs to another database, so the node is looked up in the
    // target by name. Without a transmitter, or without a node of that name, null is assigned and
    // the copy has no transmitter.
    VNodeAd* node = transmitter ? target.GetDatabase().FindNode(transmitter->GetName()) : nullptr;
    VMessageAd withTransmitter(copy);
    VValidationResultSet result(withTransmitter.SetTransmitter(node));
    if (result.Type() >= 120)
        return result;
    auto* assign = new VSgbAssignmentCommand<VMessageAd>(copy, withTransmitter, target, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
    return result;
}

VValidationResultSet VSgbViewMessage::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    VValidationResultSet result = VSgbViewDataEntity::CreateInDatabase(target, command, created);
    // The cast gives null both for a missing object and for one that is not a message, so the
    // transmitter is set only on a message that was really created.
    if (auto* copy = dynamic_cast<VMessageAd*>(created); copy && result.Type() < 120)
        result.Append(TakeTransmitterOver(target, command, *copy));
    return result;
}

VValidationResultSet VSgbViewMessage::UpdateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart)
{
    VValidationResultSet result = VSgbViewDataEntity::UpdateInDatabase(target, command, counterpart);
    if (result.Type() < 120)
        result.Append(TakeTransmitterOver(target, command, static_cast<VMessageAd&>(counterpart)));
    return result;
}

// The texts are matched to MessageColumns by position. The thresholds give 2 texts below list kind
// 10, 4 from 10, 7 from 20 and 8 from 30; a new column has to be added in both places.
void VSgbViewMessage::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetAdName());
    texts.push_back(GetIdText());
    if (listKind > 9) {
        texts.push_back(GetIdFormatText());
        texts.push_back(GetDlcText());
    }
    if (listKind > 19) {
        texts.push_back(GetTxMethodText());
        texts.push_back(GetCycleTimeText());
        texts.push_back(GetTransmitterText());
    }
    if (listKind > 29)
        texts.push_back(GetComment());
}

// Drops the 8-bit source address and keeps the 18 bits above it, which leaves out the priority.
// For example, 0x18FEF100 becomes 0x18FEF1 after the shift and 0xFEF1 after the mask.
std::uint32_t VSgbViewMessage::J1939Pgn(std::uint32_t canId)
{
    return (canId >> 8) & 0x3FFFF;
}

// Replaces only the 18 PGN bits, keeping the source address below and the bits above. Putting
// 0xFEF2 into 0x18FEF100 clears it to 0x18000000 and gives 0x18FEF200. Excess bits of the number
// are cut off, so 0x40001 enters as 1 and cannot spill into the priority.
std::uint32_t VSgbViewMessage::WithJ1939Pgn(std::uint32_t canId, std::uint32_t pgn)
{
    return (canId & ~(0x3FFFFu << 8)) | ((pgn & 0x3FFFF) << 8);
}

std::string VSgbViewMessage::GetIdText() const
{
    std::uint32_t value = static_cast<std::uint32_t>(mData.GetCanId());
    if (mData.GetIdFormat() == kJ1939PgFormat)
        value = J1939Pgn(value);
    return FormatIdValue(value, GetNumberFormat());
}

// Common end of the setters. It takes the outcome of the change made on the copy and stops if that
// failed. An unchanged copy causes no assignment, so confirming an entry without editing it
// creates no undo step. The expression only serves the trace. On success the result is empty,
// which also drops notes below 120.
VValidationResultSet VSgbViewMessage::Finish(
    const VMessageAd& newMessage, const VValidationResultSet& set, const char* expression, VSgbDoneCommands* doneCommands)
{
    if (set.Type() >= 120) {
        TraceViewResult(33159, set, expression, 2700);
        return set;
    }
    if (newMessage == mData)
        return VValidationResultSet();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newMessage, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newMessage, doneCommands)", 2710);
        return assigned;
    }
    return VValidationResultSet();
}

VValidationResultSet VSgbViewMessage::SetIdText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::uint32_t value = 0;
    if (!ReadEntryHexOrDecimal(text, GetNumberFormat(), value))
        return NotAnInteger();
    VMessageAd newMessage(mData);
    if (mData.GetIdFormat() == kJ1939PgFormat) {
        // The user types just the PGN in this format, so the rest of the identifier is taken from
        // the current one. Storing the typed number directly would lose priority and source
        // address.
        const std::uint32_t id = WithJ1939Pgn(static_cast<std::uint32_t>(mData.GetCanId()), value);
        const VValidationResultSet set(newMessage.SetCanId(static_cast<std::int32_t>(id), GetDatabase()));
        return Finish(newMessage, set, "newMessage.SetCanID(j1939ExtID.GetExtId(), GetDatabase())", doneCommands);
    }
    // Outside the PGN format the entry is the whole identifier. It is read as unsigned and handed
    // over with the same 32 bits, and SetCanId judges whether it is acceptable.
    const VValidationResultSet set(newMessage.SetCanId(static_cast<std::int32_t>(value), GetDatabase()));
    return Finish(newMessage, set, "newMessage.SetCanID(canID, GetDatabase())", doneCommands);
}

std::string VSgbViewMessage::GetIdFormatText() const
{
    return GetMessageTypeText(mData.GetIdFormat());
}

VValidationResultSet VSgbViewMessage::SetIdFormatText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VMessageAd newMessage(mData);
    const VValidationResultSet set(newMessage.SetIdFormat(GetMessageTypeFromText(text)));
    return Finish(newMessage, set, "newMessage.SetFrameformat(frameformat)", doneCommands);
}

std::string VSgbViewMessage::GetDlcText() const
{
    return DecimalText(mData.GetDlc());
}

VValidationResultSet VSgbViewMessage::SetDlcText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t dlc = 0;
    if (!ReadEntryInteger(text, dlc))
        return NotAnInteger();
    // a DLC the placed signals do not fit into is adjusted (when the user agrees) or refused
    std::vector<VMessageSignalAd*> mappings;
    GetDatabase().CollectSignalsOfMessage(mData, mappings);
    // Starts as the typed value and comes back as the value to store, which may be an adjusted
    // one. A non-zero code means a refusal, and the message is then left unchanged.
    int kept = dlc;
    if (const VValidationResult cut = JudgeDlcBelowSignals(mData.GetName(), BytesUsedByMappings(mappings), kept);
        cut.Code() != 0)
        return VValidationResultSet(cut);
    dlc = kept;
    VMessageAd newMessage(mData);
    const VValidationResultSet set(newMessage.SetDlc(dlc));
    return Finish(newMessage, set, "newMessage.SetDLC(dlc)", doneCommands);
}

std::string VSgbViewMessage::GetTxMethodText() const
{
    return mData.GetKeptTransmissionText();
}

VValidationResultSet VSgbViewMessage::SetTxMethodText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VMessageAd newMessage(mData);
    // The send-type texts the column shows and offers; a text that is none of them gives 0.
    const VValidationResultSet set(newMessage.SetTxType(GetSendTypeFromText(text)));
    return Finish(newMessage, set, "newMessage.SetTxType(txType)", doneCommands);
}

std::string VSgbViewMessage::GetCycleTimeText() const
{
    // A database without the column shows what the cycle-time attribute gives (its default marked),
    // else nothing rather than 0.
    if (!mData.HasCycleTime())
        return mData.GetAttributeCycleTimeText();
    return DecimalText(mData.GetCycleTime());
}

VValidationResultSet VSgbViewMessage::SetCycleTimeText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t cycleTime = 0;
    if (!ReadEntryInteger(text, cycleTime))
        return NotAnInteger();
    VMessageAd newMessage(mData);
    const VValidationResultSet set(newMessage.SetCycleTime(cycleTime));
    return Finish(newMessage, set, "newMessage.SetCycletime(cycletime)", doneCommands);
}

std::string VSgbViewMessage::GetTransmitterText() const
{
    VSgbDatabase& database = GetDatabase();
    // The relation table can name several senders: one gives its name, more than one a collective
    // text. With no row, or no table, the message's own transmitter is used, and a fixed text
    // stands in if that is missing too.
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeAd*> nodes;
        database.CollectTxNodesOfMessage(mData, nodes);
        if (nodes.size() == 1)
            return nodes.front()->GetName();
        if (nodes.size() > 1)
            return VResString(33893).str();
    }
    if (VDataAdRoot* node = mData.GetTransmitterAd(database))
        return node->GetName();
    return VResString(33310).str();
}

// Any text that does not lead to a node removes the transmitter; it is not reported as a wrong
// entry. Both ways share one command list, so the change is a single undo step.
VValidationResultSet VSgbViewMessage::SetTransmitterText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbDatabaseDocument& document = GetDocument();
    // Lives until the method returns, so it has to be declared before the first change to cover
    // them all.
    VSgbDeferredUpdates deferred(document);
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VMessageAd newMessage(mData);
    VNodeAd* node = GetDatabase().FindNodeByCaption(text);
    VValidationResultSet result;
    if (node) {
        VSgbViewNode nodeView(*node, document, 30);
        result = AddTransmitterNode(nodeView, doneCommands);
    } else {
        result = RemoveTransmitter(doneCommands);
    }
    // Type 3, the user's no, lies below the failure limit and needs its own test. Without it the
    // assignment below would set the node the user has just declined.
    if (result.Type() >= 120 || result.Type() == 3)
        return result;
    // The column names the node typed, also where a relation table kept another one.
    const VValidationResultSet set(newMessage.SetTransmitter(node));
    // If AddTransmitterNode has already stored this node, the copy equals the message and Finish
    // does nothing. With a relation table and another current transmitter, this call is what
    // changes the message's own entry.
    result.Append(Finish(newMessage, set, "valResSet", doneCommands));
    TraceViewResult(33165, result, "valResSet", 2720);
    return result;
}

VValidationResultSet VSgbViewMessage::RemoveTransmitter(VSgbDoneCommands* doneCommands)
{
    VMessageAd newMessage(mData);
    const VValidationResultSet set(newMessage.SetTransmitter(nullptr));
    return Finish(newMessage, set, "GetDocument().AssignObject(GetData(), newMsg, doneCommands)", doneCommands);
}

// Makes the node a transmitter in up to three places: the message's own entry, a row for each of
// its signals, and the relation between node and message. The last two are written only if the
// database has those tables, and links that already exist are not created again.
VValidationResultSet VSgbViewMessage::AddTransmitterNode(VSgbViewNode& nodeView, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    VNodeAd& node = nodeView.GetData();
    const bool relationTable = database.HasNodeTxMsgTable();
    // A plug-in may make the link itself.
    if (!database.FindRelationByIds(node, mData)
        && PlugInTookOverNodeLink(kEventAssignTxMsg, GetDocument(), node, &mData, nullptr))
        return VValidationResultSet();
    if (!doneCommands) {
        doneCommands = new VSgbDoneCommands(TheCommandManager());
        doneCommands->RegisterWithManager();
    }
    VValidationResultSet result;
    VDataAdRoot* current = mData.GetTransmitterAd(database);
    // Without a relation table there is room for one transmitter, so a new node displaces the old
    // one and the user must agree. No is the default button, so pressing Enter replaces nothing.
    if (!relationTable && current && current != &node) {
        const std::string question = VResString(33308).Arg(GetAdName()).Arg(current->GetName()).Arg(nodeView.GetName()).str();
        const int answer = platform::ui::messageBox(
            question, {}, platform::ui::MB_YESNO | platform::ui::MB_ICONWARNING | platform::ui::MB_DEFBUTTON2);
        if (answer != platform::ui::IDYES)
            return VValidationResultSet(VValidationResult(3));
    }
    // Suppose A is the transmitter and B is added. Without the table, A is replaced by B. With it,
    // A stays in the message and B gets only the relation row below. If there is no transmitter
    // yet, B is entered here in both cases.
    if (!current || (!relationTable && current != &node)) {
        VMessageAd newMessage(mData);
        result = Finish(newMessage, VValidationResultSet(newMessage.SetTransmitter(&node)),
            "newMessage.SetTransmitter(node)", doneCommands);
        if (result.Type() >= 120)
            return result;
    }
    if (database.HasNodeTxSigTable()) {
        // Signals already linked to the node are skipped, so assigning the same node again adds
        // only what is lacking, such as rows for signals mapped since.
        for (VMessageSignalAd* messageSignal : mData.GetMessageSignals()) {
            VSignalAd& signal = messageSignal->GetSignalAd();
            if (database.FindNodeTxSig(node, signal))
                continue;
            VNodeTxSigAd* created = nullptr;
            result.Append(GetDocument().CreateDataAd(node, signal, created, doneCommands));
        }
    }
    if (relationTable && !database.FindRelationByIds(node, mData)) {
        VNodeTxMsgAd* created = nullptr;
        result.Append(GetDocument().CreateDataAd(node, mData, true, created, doneCommands));
    }
    return result;
}

// A message under a node.

std::string VSgbViewNodeTxMessage::GetDescription() const
{
    return VResString(33668).str() + ": " + GetAdName() + VResString(33240, GetTransmitterText()).str();
}

// The selection makes no difference here, unlike in the base view with its icons 8 and 9; only CAN
// FD messages look different.
int VSgbViewNodeTxMessage::GetIconIndex(bool /*selected*/) const
{
    return IsCanFdMessageType(mData.GetIdFormat()) ? 70 : 10;
}

// Deleting a message below its node clears the transmitter and leaves the message itself in the
// database. The result is traced whether it failed or not.
VValidationResultSet VSgbViewNodeTxMessage::Delete(VSgbDoneCommands* doneCommands)
{
    VMessageAd newMessage(mData);
    const VValidationResultSet set(newMessage.SetTransmitter(nullptr));
    VValidationResultSet result = Finish(newMessage, set, "valResSet", doneCommands);
    TraceViewResult(33165, result, "valResSet", 2730);
    return result;
}

VSgbViewNodeRxMessage::VSgbViewNodeRxMessage(
    VMessageAd& adapter, VNodeAd& node, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewMessage(adapter, document, listKind)
    , mNode(node)
{
}

int VSgbViewNodeRxMessage::GetIconIndex(bool /*selected*/) const
{
    return IsCanFdMessageType(mData.GetIdFormat()) ? 70 : 10;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeRxMessage::Clone() const
{
    // The clone gets the same node and list kind. It takes a document reference only if the
    // original holds one, so each view accounts for its own.
    auto clone = std::make_unique<VSgbViewNodeRxMessage>(mData, mNode, GetDocument(), mListKind);
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VMessageAd& adapter, int listKind)
{
    return std::make_unique<VSgbViewMessage>(adapter, document, listKind);
}

// Registers the opener for message views by type. The three methods below all go through
// OpenSheetFor, so this must be set before they can show a message sheet.
void SetMessageSheetOpener(VSgbMessageSheetOpener opener)
{
    SetSheetOpener<VSgbViewMessage>(std::move(opener));
}

void VSgbViewMessage::EditProperties()
{
    OpenSheetFor(*this, nullptr, false);
}

// Hands the creating list to the sheet, so edits of a new message join its creation in one undo
// step. EditProperties passes none because the message already exists.
bool VSgbViewMessage::EditNewObject(VSgbDoneCommands& doneCommands)
{
    return OpenSheetFor(*this, &doneCommands, false);
}

void VSgbViewMessage::ShowPropertySheet()
{
    OpenSheetFor(*this, nullptr, true);
}

} // namespace editor
