/*
 * Presents one signal as list rows, column texts, drop target and copy source, and turns texts
 * typed into those columns into edits. Most setters parse the text, change a copy of the signal
 * and pass it through Finish to AssignSignal, which asks about layout conflicts before the
 * document replaces the stored signal. A value type change takes a longer path of its own, because
 * it can also delete packet relations and drop the value table link. The steps of one edit share a
 * done-commands list, which is created on demand when the caller gives none. Column positions are
 * a contract between the column table, the property texts and the check for modifiable columns.
 * Copying to another document records each source and its counterpart in a shared state, so that
 * later steps can link the copies.
 */
#include "editor/viewdata/signal_views.h"

#include "editor/viewdata/internal/number_entry.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/string_util.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/value_table_views.h"

#include "platform/ui/ui.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ios>
#include <sstream>

namespace editor {

namespace {

// The third number of an entry is the list kind from which the column appears, and it must stay in
// step with GetPropertyTexts: two entries at 0, two at 10, six at 20 and one at 30. Inserting or
// moving an entry also shifts the column numbers that CheckModifiable tests.
std::vector<VSgbFixedColumn> SignalColumnTable()
{
    return { { 33189, 250, 0 }, { 33197, 50, 0 }, { 33206, 100, 10 }, { 33203, 100, 10 }, { 33205, 50, 20 },
        { 33228, 50, 20 }, { 33229, 50, 20 }, { 33199, 50, 20 }, { 33198, 50, 20 }, { 33204, 100, 20 },
        { 33191, 150, 30 } };
}

/// The text printf's "%.*g" gives in the C locale (to_chars promises the same, and is much faster).
std::string FormatGeneral(double value, int precision)
{
    // 64 characters are ample for the at most 15 significant digits requested here plus sign,
    // point and exponent, so the error code of to_chars is not examined.
    char buffer[64];
    // Whole numbers of up to precision digits print as the integer they are ("-0" keeps its sign).
    if (precision >= 1 && precision <= 15 && value == std::trunc(value) && std::fabs(value) < 1e15
        && !(value == 0 && std::signbit(value))) {
        // The index is the precision, so kLimits[p] is the first whole number with more than p
        // digits. With precision 6, 999999 prints as an integer, while 1000000 goes on to the
        // general format and becomes 1e+06.
        static constexpr double kLimits[] = { 1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
            1e13, 1e14, 1e15 };
        if (std::fabs(value) < kLimits[precision]) {
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
            return std::string(buffer, end.ptr);
        }
    }
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, end.ptr);
}

/// A BCD value as the unsigned 32-bit hexadecimal digits it packs.
std::string FormatBcd(double value)
{
    // The value 37 gives "25". The step through long long matters for negative values: converting
    // a negative double straight to an unsigned type is undefined, whereas -1 as long long wraps
    // to ffffffff.
    std::ostringstream out;
    out << std::hex << static_cast<std::uint32_t>(static_cast<long long>(value));
    return out.str();
}

/// BCD signals read hexadecimal digits (in the value type before the edit); false for a text that
/// is no number.
bool ReadRangeNumber(const VSignalAd& signal, const std::string& text, double& value)
{
    // Type 6 is the one whose texts FormatBcd writes as hexadecimal digits, so its input has to be
    // read in the same base for a shown text to survive an edit. The other types take the ordinary
    // number reader.
    if (signal.GetValueType() != 6)
        return ReadEntryNumber(text, value);
    std::uint32_t digits = 0;
    if (!ReadEntryHexOrDecimal(text, 2, digits))
        return false;
    value = static_cast<double>(digits);
    return true;
}

// The downcast is unchecked, so the owner must be a VSgbViewSignal. FillListView keeps this by
// passing its own object together with this callback.
int FillSignalRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewSignal&>(owner), nullptr);
}

/// The subsignal relations whose packet is the signal.
std::vector<VSignalSubsignalAd*> MembersOf(VSgbDatabase& database, const VSignalAd& packet)
{
    // Relations are matched by the value of the database key, not by address, and come in the
    // order in which the database lists them. Each call walks all relations again, so a result
    // taken before a create or delete does not show that change.
    std::vector<VSignalSubsignalAd*> members;
    for (VSignalSubsignalAd* relation : database.GetSignalSubsignalAds())
        if (*relation->GetDbID() == *packet.GetDbID())
            members.push_back(relation);
    return members;
}

// Without a given list, a new one is created and registered with the command manager at once. Call
// this only after the last question or refusal, since a list registered for an abandoned edit
// would stay behind empty.
VSgbDoneCommands& RegisteredList(VSgbDoneCommands* given)
{
    if (given)
        return *given;
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    return *done;
}

} // namespace

// Looks first among the counterparts recorded during the running take-over, because a copy may
// have ended up under another key than its source. Without a state, without an entry, or when the
// entry is no signal, the key of the source decides.
VSignalAd* FindTakenOverSignal(VSgbDatabaseDocument& target, const VSignalAd& source, const VSgbTakeOverState* state)
{
    if (state) {
        const auto known = state->counterparts.find(&source);
        if (known != state->counterparts.end())
            if (auto* signal = dynamic_cast<VSignalAd*>(known->second))
                return signal;
    }
    return target.GetDatabase().FindSignalByKey(*source.GetDbID());
}

std::vector<VSgbFixedColumn> VSgbViewSignal::FixedColumns()
{
    return SignalColumnTable();
}

// Recomputes minimum and maximum from the value type, length, factor and offset, so those must
// already be set on the signal. Apart from type 4, nothing changes when the automatic calculation
// is off, and types from 5 up keep their range in any case.
void AdaptRangeToValueType(VSignalAd& signal)
{
    const bool automatic = GetAutomaticMinMaxCalc();
    double low = 0;
    double high = 0;
    switch (signal.GetValueType()) {
    case 0:
    case 1: {
        const int length = signal.GetBitsize();
        if (!automatic || length > 64)
            return;
        // For 8 bits the span is 256, which gives -128 to 127 for type 0 and 0 to 255 for type 1.
        // At 64 bits a double cannot hold span - 1 exactly, so the upper limit of type 1 rounds to
        // 2^64.
        const double span = std::pow(2.0, length);
        low = signal.GetValueType() == 0 ? -(span * 0.5) : 0.0;
        high = signal.GetValueType() == 0 ? span * 0.5 - 1 : span - 1;
        break;
    }
    case 2:
        if (!automatic)
            return;
        low = -3.4e38;
        high = 3.4e38;
        break;
    case 3:
        if (!automatic)
            return;
        low = -1.7e308;
        high = 1.7e308;
        break;
    case 4:
        // The initial value is forced to 0 or 1 even when the automatic range is off. The range 0
        // to 1 is set directly, without factor and offset.
        signal.SetInitialValue(signal.GetInitialValue() != 0 ? 1 : 0);
        if (automatic)
            signal.SetMinMaxValue(0, 1);
        return;
    default:
        return;
    }
    // The limits so far are raw values, and the stored range is physical. Type 1 with 8 bits,
    // factor 0.5 and offset -40 turns 0 to 255 into -40 to 87.5. A negative factor reverses the
    // order of the two, hence the swap.
    double minimum = low * signal.GetFactor() + signal.GetOffset();
    double maximum = high * signal.GetFactor() + signal.GetOffset();
    if (signal.GetFactor() < 0)
        std::swap(minimum, maximum);
    signal.SetMinMaxValue(minimum, maximum);
}

VSgbViewSignal::VSgbViewSignal(VSignalAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    mPropertyColumnCount = CountFixedColumns(SignalColumnTable(), listKind);
}

std::string VSgbViewSignal::GetDescription() const
{
    return VResString(33207).str() + ": " + GetAdName() + ",     " + VResString(33203).str() + ": " + GetValueTypeName()
        + ",     " + VResString(33197).str() + ": " + GetLengthText();
}

// Always fills the list completely, since the hint is dropped here. UpdateListView is the variant
// that hands the hint on.
void VSgbViewSignal::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillSignalRows);
}

void VSgbViewSignal::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewSignal::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::Signals, GetDocument(), titles);
}

void VSgbViewSignal::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::Signals, GetDocument(), widths);
}

void VSgbViewSignal::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    GetSignalColumnTitles(GetDocument(), titles, listKind);
}

void VSgbViewSignal::GetSignalColumnTitles(VSgbDatabaseDocument& document, VSgbColumnTitles& titles, int listKind)
{
    BuildViewColumns(SignalColumnTable(), document, 10, 10, listKind, titles);
}

// The selected picture directly follows the normal one, as in 12 and 13. The packet test comes
// first, so a packet signal shows 54 or 55 without the subsignal lookup being made.
int VSgbViewSignal::GetIconIndex(bool selected) const
{
    int image = 12;
    if (mData.IsPacketSignal())
        image = 54;
    else if (GetDatabase().IsSubsignal(mData))
        image = 56;
    return selected ? image + 1 : image;
}

// The call is turned round: passing this object as a VSgbViewSignal selects the overload the
// target has for signals. The other methods taking a VSgbViewDataRoot target, for linking, pasting
// and comparing, work in the same way.
VValidationResultSet VSgbViewSignal::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewSignal::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

// Here this view is the target. The effect rests on CanInsertLink alone, so a link cursor does not
// promise that InsertLink will accept the signal.
int VSgbViewSignal::GetDropEffect(unsigned /*keyState*/, VSgbViewSignal& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewSignal::Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewSignal::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewSignal::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

// Only the document is compared. The remaining conditions are left to InsertLink, which explains a
// refusal to the user in a message instead of just denying the drop.
bool VSgbViewSignal::CanInsertLink(VSgbViewSignal& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

// Makes the linked signal a member of this packet signal. All refusals and the question come
// before the first change, so turning back there leaves the database and the command list
// untouched.
VValidationResultSet VSgbViewSignal::InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    VSignalAd& member = linked.GetData();
    // The user has already read the reason in the message box, so the result carries the same code
    // 3 that NotTaken uses.
    const auto refuse = [](const std::string& text) {
        platform::ui::messageBox(text, {}, platform::ui::MB_OK);
        return VValidationResultSet(VValidationResult(3));
    };
    if (!mData.IsPacketSignal())
        return refuse(VResString(33966, GetAdName()).str());
    std::vector<VSignalAd*> packets;
    database.CollectPacketSignalsOfSignal(member, packets);
    for (VSignalAd* packet : packets)
        if (packet == &mData)
            return refuse(VResString(33967, linked.GetAdName()).Arg(GetAdName()).str());
    // Packets do not nest. This also catches a packet dropped on itself, which is not necessarily
    // among its own packets in the check before.
    if (member.IsPacketSignal())
        return refuse(VResString(33968, linked.GetAdName()).Arg(GetAdName()).str());

    // A member is reached through its packet, so its direct links to messages and to receiving and
    // transmitting nodes have to go. This first collection serves to decide whether the question
    // is needed.
    std::vector<VMessageSignalAd*> messageSignals;
    database.CollectReferencing(member, messageSignals);
    std::vector<VNodeRxSigAd*> received;
    database.CollectNodeRxSigsReferring(member, received);
    std::vector<VNodeTxSigAd*> transmitted;
    database.CollectNodeTxSigsReferring(member, transmitted);
    if (!messageSignals.empty() || !received.empty() || !transmitted.empty()) {
        // Removing the links is the risky answer: No is the default.
        const int answer = platform::ui::messageBox(VResString(33905, linked.GetAdName()).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_DEFBUTTON2);
        if (answer != platform::ui::IDYES)
            return VValidationResultSet(VValidationResult(3));
    }
    VSgbDoneCommands& done = RegisteredList(doneCommands);
    // Each kind is collected again after the one before: a delete may take dependents along.
    for (VMessageSignalAd* relation : messageSignals)
        GetDocument().DeleteDataAd(*relation, &done, true);
    // The pointers gathered for the question may refer to relations that the deletes above have
    // already removed, so they are discarded before collecting again.
    received.clear();
    for (VNodeRxSigAd* relation : database.CollectNodeRxSigsReferring(member, received))
        GetDocument().DeleteDataAd(*relation, &done);
    transmitted.clear();
    for (VNodeTxSigAd* relation : database.CollectNodeTxSigsReferring(member, transmitted))
        GetDocument().DeleteDataAd(*relation, &done);

    // Must be taken before the relation exists, since MembersOf would otherwise count the new
    // member too. If the present members use 12 bits, the new one starts at offset 12.
    const int startBit = SubsignalUsedBits(MembersOf(database, mData), mData.GetByteOrder());
    VValidationResultSet result;
    VSignalSubsignalAd* relation = nullptr;
    result.Append(GetDocument().CreateDataAd(mData, member, relation, &done));
    if (relation) {
        relation->SetBitOffset(startBit);
        result.Append(GetDocument().AssignObject(*relation, *relation, &done));
    }
    // The packet's length follows from its members, so it is computed again now that the new
    // relation is included. The change is made on a copy, because AssignSignal compares it with
    // the stored signal.
    VSignalAd newSignal(mData);
    newSignal.SetBitsize(SubsignalUsedBits(MembersOf(database, mData), mData.GetByteOrder()));
    result.Append(AssignSignal(newSignal, &done));
    return result;
}

bool VSgbViewSignal::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewSignal::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewSignal::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

// A null list from the base class is passed on, and then nothing is titled or filled.
VSgbExplorerList* VSgbViewSignal::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle("Message signals of Signal '" + GetAdName() + "'");
    FillListView(*list, nullptr);
    return list;
}

// Column numbers are positions in SignalColumnTable, from 0 for the name to 10 for the comment.
// Within them any objection of the base class becomes result 205; outside them its answer is
// returned unchanged.
VValidationResultSet VSgbViewSignal::CheckModifiable(int column)
{
    const VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (column < 0 || column > 10)
        return root;
    const VValidationResultSet refused { VValidationResult(205) };
    if (root.Type() != 0)
        return refused;
    const int t = mData.GetValueType();
    bool allowed = true;
    switch (column) {
    // AdaptedLength dictates the length of types 2, 3 and 4 as 32, 64 and 1 bits, and a packet of
    // type 8 takes its length from its members, so there is nothing to type in.
    case 1: allowed = t != 2 && t != 3 && t != 4 && t != 8; break;
    case 4: allowed = t != 5 && t != 7 && t != 8 && GetDatabase().CanWriteSignalInitialValue(); break;
    case 5:
    case 6: allowed = t < 4 || t > 8; break;
    case 7:
    // Type 6 may edit its minimum and maximum although its factor and offset in the columns before
    // are locked.
    case 8: allowed = t == 6 || t < 4 || t > 8; break;
    case 9: allowed = t != 8; break;
    default: break;
    }
    return allowed ? VValidationResultSet() : refused;
}

// The return value is true when the target has no such signal, the reverse of what the name
// suggests. FindInDatabase negates it to report a hit.
bool VSgbViewSignal::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = target.GetDatabase().FindSignalByKey(*mData.GetDbID());
    return counterpart == nullptr;
}

bool VSgbViewSignal::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    return !FindCounterpart(target, found);
}

// Copies the signal and, if it was really taken over, its value table and the link between the
// two. A signal already in the handled set returns an empty result, so one reached by several
// paths is copied once.
VValidationResultSet VSgbViewSignal::CopyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    if (state.handled.count(&mData))
        return VValidationResultSet();
    VDataAdRoot* found = nullptr;
    // Has to be asked before the base class copies, because afterwards the target may hold the new
    // signal and it would no longer count as missing.
    const bool missing = FindCounterpart(target, found);
    VValidationResultSet result = VSgbViewDataEntity::CopyToDocument(target, command, state);
    const auto counterpart = state.counterparts.find(&mData);
    // An existing signal in the target keeps its own table link unless the mode is 0 or 2. A
    // missing one was just created, so it gets the link in every mode.
    const bool taken = missing || state.mode == 0 || state.mode == 2;
    VValueTableAd* table = GetDatabase().FindValueTableOfObject(mData);
    if (!table || !taken || result.Type() >= 120 || counterpart == state.counterparts.end())
        return result;
    VSgbViewValueTable tableView(*table, GetDocument(), 30);
    result.Append(tableView.CopyHierarchyToDocument(target, command, state));
    const auto targetTable = state.counterparts.find(table);
    if (targetTable == state.counterparts.end()) {
        // The table found no place there: the signal stays without a link.
        VValidationResult notLinked(kTakeOverNotOffered);
        notLinked.AddParam(table->GetName());
        result.Add(notLinked);
        return result;
    }
    VSgbDatabase& other = target.GetDatabase();
    VDataAdRoot& signal = *counterpart->second;
    // The right table is already linked, so no commands are added and the target's link stays as
    // it is.
    if (other.FindValueTableOfObject(signal) == targetTable->second)
        return result;
    std::vector<VObjectValueTableAd*> links;
    // Old links are removed before the new one is created, so the signal does not end up with two
    // tables. Each command runs at once and joins the composed command in that same order.
    for (VObjectValueTableAd* link : other.CollectObjectValueTablesOf(signal, links)) {
        auto* remove = new VSgbDeleteObjectValueTableCommand(target, *link);
        result.Append(remove->Do(false));
        command.AddCommand(*remove);
    }
    auto* create = new VSgbCreateObjectValueTableCommand(target, signal, *static_cast<VValueTableAd*>(targetTable->second));
    result.Append(create->Do(false));
    command.AddCommand(*create);
    return result;
}

// The signal goes first, then each member, and only then the link between them, because a link
// needs both ends in the target. For a signal without members this amounts to CopyToDocument.
VValidationResultSet VSgbViewSignal::CopyHierarchyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result = CopyToDocument(target, command, state);
    for (VSignalSubsignalAd* relation : MembersOf(GetDatabase(), mData)) {
        VSgbViewSignalSubsignal member(*relation, GetDocument(), 56, 30);
        result.Append(member.CopyHierarchyToDocument(target, command, state));
        result.Append(member.CopyLinkTo(target, *this, command, state, true));
    }
    return result;
}

// Appends one text per visible column, in the order of SignalColumnTable: two for kinds up to 9,
// four from 10, ten from 20 and all eleven from 30. A text added or moved here needs the same
// change in the table.
void VSgbViewSignal::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(listKind == 10 ? GetName() : GetAdName());
    texts.push_back(GetLengthText());
    if (listKind > 9) {
        texts.push_back(GetByteOrderText());
        texts.push_back(GetValueTypeName());
    }
    if (listKind >= 20) {
        texts.push_back(GetInitialValueText());
        texts.push_back(GetFactorText());
        texts.push_back(GetOffsetText());
        texts.push_back(GetMinimumText());
        texts.push_back(GetMaximumText());
        texts.push_back(GetUnitText());
    }
    if (listKind >= 30)
        texts.push_back(GetComment());
}

std::string VSgbViewSignal::GetLengthText() const
{
    return std::to_string(mData.GetBitsize());
}

std::string VSgbViewSignal::GetByteOrderText() const
{
    return editor::GetByteOrderText(mData.GetByteOrder());
}

std::string VSgbViewSignal::GetValueTypeName() const
{
    return GetSignalValueTypeText(mData.GetValueType());
}

// Packets show a dash, as they do for factor, offset, limits and unit, since these belong to the
// member signals. Otherwise 15 digits are used, the number a double reproduces reliably in
// decimal, so 0.1 does not show as 0.10000000000000001.
std::string VSgbViewSignal::GetInitialValueText() const
{
    if (mData.IsPacketSignal())
        return "-";
    if (mData.GetValueType() == 6)
        return FormatBcd(mData.GetInitialValue());
    return FormatGeneral(mData.GetInitialValue(), 15);
}

// Six digits are shown here, against 15 for the other numbers: a factor of 0.123456789 reads
// 0.123457. The stored value keeps its full precision.
std::string VSgbViewSignal::GetFactorText() const
{
    return mData.IsPacketSignal() ? "-" : FormatGeneral(mData.GetFactor(), 6);
}

std::string VSgbViewSignal::GetOffsetText() const
{
    return mData.IsPacketSignal() ? "-" : FormatGeneral(mData.GetOffset(), 15);
}

std::string VSgbViewSignal::GetMinimumText() const
{
    if (mData.IsPacketSignal())
        return "-";
    return mData.GetValueType() == 6 ? FormatBcd(mData.GetMinimum()) : FormatGeneral(mData.GetMinimum(), 15);
}

std::string VSgbViewSignal::GetMaximumText() const
{
    if (mData.IsPacketSignal())
        return "-";
    return mData.GetValueType() == 6 ? FormatBcd(mData.GetMaximum()) : FormatGeneral(mData.GetMaximum(), 15);
}

std::string VSgbViewSignal::GetUnitText() const
{
    return mData.IsPacketSignal() ? "-" : mData.GetUnit();
}

// Without a linked table the cell shows a fixed resource text instead of staying empty.
std::string VSgbViewSignal::GetValueTableText() const
{
    const VValueTableAd* table = GetDatabase().FindValueTableOfObject(mData);
    return table ? table->GetName() : VResString(33336).str();
}

namespace {

/// Whether the user takes an edit that lays the signal out anew: the first layout finding it would add
/// to the signal's placements (an overlap, a DLC or frame exceeded) is asked about with OK and Cancel
/// as the message signal's sheet asks, Cancel the default; true without such a finding.
bool LayoutEditTaken(VSignalAd& signal, const VSignalAd& edited)
{
    // The findings compare the edited copy with the stored signal, so problems that existed before
    // the edit do not raise the question again.
    const std::vector<VValidationResult> added = NewLayoutFindings(signal, edited);
    if (added.empty())
        return true;
    const std::string text = added.front().GetExplanation(true, true);
    return platform::ui::messageBox(text, {},
               platform::ui::MB_OKCANCEL | platform::ui::MB_DEFBUTTON2 | platform::ui::MB_ICONWARNING)
        == platform::ui::IDOK;
}

/// The result of an edit the user did not take: nothing changed, nothing more to show.
VValidationResultSet NotTaken()
{
    return VValidationResultSet(VValidationResult(3));
}

} // namespace

// Stores an edited copy. An equal copy ends early without a question or a command. Results of 120
// and above count as failures, are traced and returned; milder ones are dropped and an empty set
// is returned.
VValidationResultSet VSgbViewSignal::AssignSignal(const VSignalAd& newSignal, VSgbDoneCommands* doneCommands)
{
    if (newSignal == mData)
        return VValidationResultSet();
    if (!LayoutEditTaken(mData, newSignal))
        return NotTaken();
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newSignal, doneCommands);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned, "GetDocument().AssignObject(GetData(), newSignal, doneCommands)", 3000);
        return assigned;
    }
    return VValidationResultSet();
}

// Common end of the setters. The edit was made on the caller's copy, so a rejected value leaves
// the stored signal as it was. The expression is only text for the trace.
VValidationResultSet VSgbViewSignal::Finish(VSignalAd& newSignal, const VValidationResultSet& set,
    const char* expression, bool adaptRange, VSgbDoneCommands* doneCommands)
{
    if (set.Type() >= 120) {
        TraceViewResult(33159, set, expression, 3010);
        return set;
    }
    // Asked for by the length, factor and offset setters, since the range depends on these. The
    // minimum and maximum setters must not ask for it, or the typed limit would be overwritten at
    // once.
    if (adaptRange)
        AdaptRangeToValueType(newSignal);
    return AssignSignal(newSignal, doneCommands);
}

// The range is adapted along with the length: with automatic calculation, factor 1 and offset 0,
// going from 8 to 10 bits moves the maximum of a type 1 signal from 255 to 1023.
VValidationResultSet VSgbViewSignal::SetLengthText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    std::int32_t length = 0;
    if (!ReadEntryInteger(text, length))
        return NotAnInteger();
    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetBitsize(length));
    return Finish(newSignal, set, "newSignal.SetBitsize(bitsize)", true, doneCommands);
}

VValidationResultSet VSgbViewSignal::SetByteOrderText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSignalAd newSignal(mData);
    // Only the exact resource text selects 1; every other text, including an empty one, means 0.
    const VValidationResultSet set(newSignal.SetByteorder(text == VResString(33101).str() ? 1 : 0));
    return Finish(newSignal, set, "newSignal.SetByteorder(byteorder)", false, doneCommands);
}

VValidationResultSet VSgbViewSignal::SetInitialValueText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double value = 0;
    if (!ReadRangeNumber(mData, text, value))
        return NotANumber();
    // A changed initial value needs its attribute definition in the database first. An unchanged
    // value skips this, so no definition is made and no list registered for nothing.
    if (value != mData.GetInitialValue() && !GetDatabase().InitialValueAttrDef()) {
        if (!doneCommands) {
            // The new list goes into the parameter itself, so that Finish later records the value
            // in the same list as the definition.
            doneCommands = new VSgbDoneCommands(TheCommandManager());
            doneCommands->RegisterWithManager();
        }
        const VValidationResultSet made = GetDocument().EnsureInitialValueAttrDef(*doneCommands);
        if (made.Type() >= 120)
            return made;
    }
    VSignalAd newSignal(mData);
    const VValidationResultSet set = newSignal.SetInitialValue(value);
    return Finish(newSignal, set, "newSignal.SetInitialValue(initialvalue)", false, doneCommands);
}

// With automatic calculation, an 8-bit type 1 signal with offset 0 changes its maximum from 255 to
// 127.5 when the factor goes from 1 to 0.5.
VValidationResultSet VSgbViewSignal::SetFactorText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double factor = 0;
    if (!ReadEntryNumber(text, factor))
        return NotANumber();
    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetFormulaFactor(factor));
    return Finish(newSignal, set, "newSignal.SetFormulaFactor(formulaFactor)", true, doneCommands);
}

// Moves both limits when the calculation is automatic: an offset of 10 turns 0 to 255 into 10 to
// 265 at factor 1.
VValidationResultSet VSgbViewSignal::SetOffsetText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double offset = 0;
    if (!ReadEntryNumber(text, offset))
        return NotANumber();
    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetFormulaOffset(offset));
    return Finish(newSignal, set, "newSignal.SetFormulaOffset(formulaOffset)", true, doneCommands);
}

VValidationResultSet VSgbViewSignal::SetMinimumText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double minimum = 0;
    if (!ReadRangeNumber(mData, text, minimum))
        return NotANumber();
    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetMinValue(minimum));
    return Finish(newSignal, set, "newSignal.SetMinValue(minValue)", false, doneCommands);
}

VValidationResultSet VSgbViewSignal::SetMaximumText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    double maximum = 0;
    if (!ReadRangeNumber(mData, text, maximum))
        return NotANumber();
    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetMaxValue(maximum));
    return Finish(newSignal, set, "newSignal.SetMaxValue(maxValue)", false, doneCommands);
}

VValidationResultSet VSgbViewSignal::SetUnitText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetUnit(text));
    return Finish(newSignal, set, "newSignal.SetUnit(unitString)", false, doneCommands);
}

// Keeps the count of units rather than the count of bits when types 5, 6 or 7 are involved, whose
// units are 8, 4 and 16 bits. The same type, or a new type outside 0 to 7, leaves the length
// alone.
int VSgbViewSignal::AdaptedLength(int length, int oldType, int newType)
{
    if (newType == oldType || newType < 0 || newType > 7)
        return length;
    const auto capped = [](int value) { return value > 64 ? 64 : value; };
    switch (newType) {
    case 0:
    case 1:
        // Integer division drops an incomplete unit: 32 bits of type 5 become 4, and so do 36. Old
        // types below 5 keep their length.
        return oldType == 5 ? length / 8 : oldType == 6 ? length / 4 : oldType == 7 ? length / 16 : length;
    case 2: return 32;
    case 3: return 64;
    case 4: return 1;
    // Four bits of type 0 become 32 bits here, while 16 would give 128 and are cut to 64. A capped
    // length does not come back when the type is changed again.
    case 5: return oldType == 6 ? capped(2 * length) : oldType == 7 ? length / 2 : capped(8 * length);
    case 6: return oldType == 5 ? length / 2 : oldType == 7 ? length / 4 : capped(4 * length);
    case 7: return oldType == 5 ? capped(2 * length) : oldType == 6 ? capped(4 * length) : capped(16 * length);
    default: return length;
    }
}

// Changes the type together with everything that depends on it: length, range, packet membership
// and value table. The questions come first, then the list is registered, then relations are
// deleted, and the signal itself is assigned last.
VValidationResultSet VSgbViewSignal::SetValueTypeName(const std::string& text, VSgbDoneCommands* doneCommands)
{
    // A text that matches no type leaves -1, which is handed to SetValuetype; its result is what
    // decides whether the edit goes on.
    int newType = -1;
    for (int type = 0; type <= 10; ++type)
        if (text == GetSignalValueTypeText(type))
            newType = type;
    const int oldType = mData.GetValueType();
    VSgbDatabase& database = GetDatabase();
    VValueTableAd* orgValueTable = database.FindValueTableOfObject(mData);

    VSignalAd newSignal(mData);
    const VValidationResultSet set(newSignal.SetValuetype(newType));
    if (set.Type() >= 120) {
        TraceViewResult(33159, set, "newSignal.SetValuetype(newValuetype)", 3100);
        return set;
    }
    if (newSignal == mData)
        return VValidationResultSet();
    // The length must be settled before the range, which is computed from it. Changing type 2 to
    // type 0 keeps 32 bits and, with factor 1, offset 0 and automatic calculation, gives
    // -2147483648 to 2147483647.
    newSignal.SetBitsize(AdaptedLength(newSignal.GetBitsize(), oldType, newSignal.GetValueType()));
    AdaptRangeToValueType(newSignal);

    // Asked before the undo list is registered: a No leaves no empty step behind. A packet's length
    // is its members', laid out on their own.
    if (oldType != 8 && newSignal.GetValueType() != 8 && !LayoutEditTaken(mData, newSignal))
        return NotTaken();
    const bool unpacking = oldType == 8 && newSignal.GetValueType() != 8;
    const std::vector<VSignalSubsignalAd*> members
        = unpacking ? MembersOf(database, mData) : std::vector<VSignalSubsignalAd*>();
    // Leaving type 8 deletes the member relations, so the user is asked only if there are some.
    // Any answer but Yes returns an empty result with nothing changed.
    if (!members.empty()) {
        const int answer = platform::ui::messageBox(VResString(33901).str(), {},
            platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2);
        if (answer != platform::ui::IDYES)
            return VValidationResultSet();
    }
    VSgbDoneCommands& done = RegisteredList(doneCommands);
    VValueTableAd* newValueTable = orgValueTable;
    if (newSignal.GetValueType() == 8 && oldType != 8) {
        // A fresh packet has no members and therefore length 0. The other properties are set to
        // neutral values, because the texts show a dash for them and CheckModifiable locks them.
        newSignal.SetBitsize(0);
        newSignal.SetMinMaxValue(0, 0);
        newSignal.SetFormulaOffset(0);
        newSignal.SetFormulaFactor(1);
        newSignal.SetInitialValue(0);
        newSignal.SetUnit("");
        newValueTable = nullptr;
        // A packet may not be a member of another packet, as InsertLink also demands, so this
        // signal's own memberships are removed. The other members of those packets are not
        // touched.
        std::vector<VSignalAd*> packets;
        database.CollectPacketSignalsOfSignal(mData, packets);
        for (VSignalAd* packet : packets)
            for (VSignalSubsignalAd* relation : MembersOf(database, *packet))
                if (&relation->GetSignalAd() == &mData)
                    GetDocument().DeleteDataAd(*relation, &done);
    } else if (unpacking) {
        for (VSignalSubsignalAd* relation : members)
            GetDocument().DeleteDataAd(*relation, &done);
        newSignal.SetBitsize(8);
        newSignal.SetByteorder(0);
    }
    // Goes to the document directly instead of through AssignSignal: the layout question has
    // already been asked, and the old and new value tables must change in the same step as the
    // signal.
    VValidationResultSet assigned = GetDocument().AssignObject(mData, newSignal, orgValueTable, newValueTable, &done);
    if (assigned.Type() >= 120) {
        TraceViewResult(33164, assigned,
            "GetDocument().AssignObject(GetData(), newSignal, orgValueTableAd, newValueTableAd, doneCommands)", 3150);
        return assigned;
    }
    return VValidationResultSet();
}

// The signal is passed as an unchanged copy; only the pair of tables tells the document what to
// do. AssignSignal would not serve here, as it stops when the copy equals the stored signal.
VValidationResultSet VSgbViewSignal::SetValueTableText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    VValueTableAd* orgValueTable = database.FindValueTableOfObject(mData);
    VValueTableAd* newValueTable = database.FindValueTableByName(text);
    return GetDocument().AssignObject(mData, VSignalAd(mData), orgValueTable, newValueTable, doneCommands);
}

// The requested kind is ignored. The view is built with 30, the highest kind in the column table,
// so it covers all eleven columns.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewSignal>(adapter, document, 30);
}

// The opener is kept per view type, which lets the sheet's code be supplied from outside instead
// of being called from here by name.
void SetSignalSheetOpener(VSgbSignalSheetOpener opener)
{
    SetSheetOpener<VSgbViewSignal>(std::move(opener));
}

void VSgbViewSignal::EditProperties()
{
    OpenSheetFor(*this, nullptr, false);
}

// Passes the caller's list to the sheet, so that its edits can join the commands that created the
// object, and returns what the sheet reports. EditProperties passes no list.
bool VSgbViewSignal::EditNewObject(VSgbDoneCommands& doneCommands)
{
    return OpenSheetFor(*this, &doneCommands, false);
}

void VSgbViewSignal::ShowPropertySheet()
{
    OpenSheetFor(*this, nullptr, true);
}

} // namespace editor
