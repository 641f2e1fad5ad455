/*
 * Converts start bits between the stored form, the displayed form chosen by the settings and a
 * linear form in which a signal fills consecutive positions, then judges placements and searches
 * for free ones in the linear form. A displayed start bit enters through LinearRange, passes the
 * frame and DLC limits in CheckMessageSignalLayout and ends in the overlap test against the
 * message's other mappings. SetOffset and SetStoredStartBit run that check before they write the
 * row. Multiplexing decides which mappings can share bits, and its links and the reception chain
 * are brought up to date by the database before they are read.
 */
#include "editor/adapters/message_signal_ad.h"

#include "editor/adapters/relation_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <set>

namespace editor {

// Bit 10 becomes 8 + 7 - 2 = 13, and 13 becomes 10 again, so for non-negative bits the same call
// converts both ways. Division truncates toward zero, so this does not hold below 0: -1 becomes 8,
// a valid-looking position, and callers have to test the sign before reflecting.
int ReflectBit(int bit)
{
    return (bit / 8) * 8 + 7 - bit % 8;
}

// For byte order 1 the stored bit is reflected to get the linear start. With stored 7, length 12
// and DLC 8 the linear start is 0: format 1 shows 64 - 0 - 12 = 52, format 2 shows 0, format 3
// shows 7, and the default shows the reflected last bit, ReflectBit(11) = 12. Only format 1
// depends on the DLC, so there the shown value moves when the DLC changes although the row does
// not.
int DisplayedStartBit(int s, int byteOrder, int length, int dlc)
{
    if (byteOrder == 1) {
        switch (GetMotSigDisplayFormat()) {
        case 1:
            return 8 * dlc - ReflectBit(s) - length;
        case 2:
            return ReflectBit(s);
        case 3:
            return s;
        default:
            return ReflectBit(ReflectBit(s) + length - 1);
        }
    }
    return GetIntelSigDisplayFormat() == 1 ? ReflectBit(s) : s;
}

// Has to stay the exact inverse of DisplayedStartBit, case by case, with the same length and DLC.
// In the default format, 12 with length 12 goes to ReflectBit(12) = 11, back 11 positions to 0,
// and reflects to stored 7.
int StoredStartBit(int d, int byteOrder, int length, int dlc)
{
    if (byteOrder == 1) {
        switch (GetMotSigDisplayFormat()) {
        case 1:
            return ReflectBit(8 * dlc - d - length);
        case 2:
            return ReflectBit(d);
        case 3:
            return d;
        default:
            return ReflectBit(ReflectBit(d) - length + 1);
        }
    }
    return GetIntelSigDisplayFormat() == 1 ? ReflectBit(d) : d;
}

int StartBitForOtherByteOrder(int stored, int oldOrder, int oldLength, int newLength)
{
    if (stored < 0)
        return stored;
    // Linear positions make the signal one consecutive run in either byte order, so the same-byte
    // test below needs no separate case. Lengths below 1 count as 1 so that the run is never
    // empty.
    const int linearStart = oldOrder == 1 ? ReflectBit(stored) : stored;
    const int linearEnd = linearStart + std::max(oldLength, 1) - 1;
    const int length = std::max(newLength, 1);
    if (linearStart / 8 == linearEnd / 8) {
        // The lowest bit is the run's end for byte order 1 and its start otherwise. Stored 5 with
        // 4 bits runs over linear 2 to 5, so its lowest bit is ReflectBit(5) = 2. Turned to the
        // other order it is stored as 2, and turning 2 back gives 2 + 4 - 1 = 5.
        const int lowest = oldOrder == 1 ? ReflectBit(linearEnd) : stored;
        if (lowest % 8 + length <= 8)
            return oldOrder == 1 ? lowest : lowest + length - 1;
    }
    // Also reached when a signal inside one byte grows beyond it. A 16-bit signal stored at 7
    // moves to 0, the other end of the same first byte.
    return ReflectBit(stored);
}

int BytesUsedByMappings(const std::vector<VMessageSignalAd*>& mappings)
{
    int bytes = 0;
    // The linear end bit falls in the same byte as the real bit for either byte order, so mappings
    // of both orders can be compared directly. An end bit of 11 gives 11 / 8 + 1 = 2 bytes.
    for (const VMessageSignalAd* mapping : mappings)
        bytes = std::max(bytes, mapping->GetEndBit() / 8 + 1);
    return bytes;
}

VValidationResult JudgeDlcBelowSignals(const std::string& messageName, int needed, int& dlc)
{
    // A negative DLC is passed through untouched here and is not judged.
    if (dlc < 0 || dlc >= needed)
        return VValidationResult();
    // The setting is tested first, so the question is not put to the user while the automatic
    // adjustment is off.
    if (GetAutomaticDlcAdaption() && ConfirmAutomaticDlcAdaption(false)) {
        dlc = needed;
        return VValidationResult();
    }
    VValidationResult refused(290);
    refused.AddParam(messageName);
    refused.AddParam(needed);
    return refused;
}

namespace {

int LinearStart(int stored, int byteOrder)
{
    return byteOrder == 1 ? ReflectBit(stored) : stored;
}

// Both ends are inclusive linear positions, counted in the signal's own byte order.
struct Range
{
    int start, end;
};

// Goes through the stored form, so the result depends on the display settings and the message's
// DLC at the time of the call. The position is a parameter rather than the row's offset, which
// lets callers test a start bit before it is stored.
Range LinearRange(int displayed, const VMessageSignalAd& ms)
{
    const VSignalAd& signal = ms.GetSignalAd();
    const int stored
        = StoredStartBit(displayed, signal.GetByteOrder(), signal.GetBitsize(), ms.GetMessageAd().GetDlc());
    const int start = LinearStart(stored, signal.GetByteOrder());
    return { start, start + signal.GetBitsize() - 1 };
}

/// The multiplexor chain of a message signal through the extended rows (stops at a row seen before).
std::vector<VMultiplexExtAd*> ChainOf(const VMessageSignalAd& ms)
{
    std::vector<VMultiplexExtAd*> chain;
    // Each step goes from a row to its multiplexor and on to the row that multiplexes that one in
    // turn, from the innermost outwards. The search for a repeated row keeps a circular chain from
    // looping forever.
    for (VMultiplexExtAd* row = ms.GetMultiplexExtAd(); row;) {
        if (std::find(chain.begin(), chain.end(), row) != chain.end())
            break;
        chain.push_back(row);
        row = row->GetMultiplexorAd().GetMultiplexExtAd();
    }
    return chain;
}

// Tells whether two mappings can occur in the same frame, which is the condition for their overlap
// to count. Two mappings of the same signal, compared by key, are treated as not occurring
// together.
bool PresentTogether(const VMessageSignalAd& m, const VMessageSignalAd& c, VSgbDatabase* database)
{
    const bool sameSignal = *m.GetOptID1() == *c.GetOptID1();
    if (database && database->IsExtMultiplexingInUse()) {
        database->LinkMultiplexExt();
        if (m.GetMultiplexExtAd() && c.GetMultiplexExtAd()) {
            if (sameSignal)
                return false;
            // One shared multiplexor with value ranges that do not overlap, at any level of the
            // two chains, is enough to keep the mappings apart. Chains without a common
            // multiplexor prove nothing, so the mappings count as present together.
            for (VMultiplexExtAd* a : ChainOf(m))
                for (VMultiplexExtAd* b : ChainOf(c))
                    if (&a->GetMultiplexorAd() == &b->GetMultiplexorAd() && !a->Overlaps(*b))
                        return false;
            return true;
        }
        // A mapping without an extended row is not tied to a multiplexor value, so it can meet the
        // other one in a frame.
        return !sameSignal;
    }
    if (sameSignal)
        return false;
    // In simple multiplexing only two multiplexed signals with different values exclude each
    // other: values 1 and 2 may share bits, while a multiplexed and a plain signal may not.
    return !(
        m.IsMultiplexedSignal() && c.IsMultiplexedSignal() && m.GetMultiplexValue() != c.GetMultiplexValue());
}

} // namespace

VMessageSignalAd::VMessageSignalAd(
    VMessageAd& message, VSignalAd& signal, VSgbRowsetMessageSignal* rowset, VSgbDatabase& database)
    : Base(database, rowset)
    , mMessage(&message)
    , mSignal(&signal)
{
    rows::CopyColumn(mRow.message, *message.GetDbID());
    rows::CopyColumn(mRow.signal, *signal.GetDbID());
    mRow.offset = { 0, DBSTATUS_S_OK };
    mRow.multiplexorSignal = { 0, DBSTATUS_S_OK };
    mRow.multiplexDependent = { 0, DBSTATUS_S_OK };
    mRow.multiplexorValue = { 0, DBSTATUS_S_OK };
    mMessage->AddRef();
    mSignal->AddRef();
}

VMessageSignalAd::VMessageSignalAd(const VMessageSignal& row, VMessageAd& message, VSignalAd& signal,
    VSgbRowsetMessageSignal* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
    , mMessage(&message)
    , mSignal(&signal)
{
    mMessage->AddRef();
    mSignal->AddRef();
}

// The copy takes its own references on the message and the signal. The reception chain is not
// copied, because its links run through the receptions themselves and two mappings cannot share
// them.
VMessageSignalAd::VMessageSignalAd(const VMessageSignalAd& other)
    : Base(other)
    , mMessage(other.mMessage)
    , mSignal(other.mSignal)
    , mMultiplexExt(other.mMultiplexExt)
    , mMultiplexorOf(other.mMultiplexorOf)
{
    mMessage->AddRef();
    mSignal->AddRef();
}

VMessageSignalAd::~VMessageSignalAd() noexcept(false)
{
    mSignal->Release();
    mMessage->Release();
}

// The message and signal keys, both adapter references and the reception chain stay those of this
// object; only the placement, multiplexing and attributes are taken over.
VMessageSignalAd& VMessageSignalAd::operator=(const VMessageSignalAd& other)
{
    if (&other == this)
        return *this;
    rows::CopyColumn(mRow.offset, other.mRow.offset);
    rows::CopyColumn(mRow.multiplexorSignal, other.mRow.multiplexorSignal);
    rows::CopyColumn(mRow.multiplexDependent, other.mRow.multiplexDependent);
    rows::CopyColumn(mRow.multiplexorValue, other.mRow.multiplexorValue);
    SetAttributeList(const_cast<VMessageSignalAd&>(other).GetAttributeList());
    mMultiplexExt = other.mMultiplexExt;
    mMultiplexorOf = other.mMultiplexorOf;
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAd", 2600);
    return *this;
}

bool VMessageSignalAd::IsEqual(const VMessageSignalAd& other) const
{
    if (&other == this)
        return true;
    if (!(mRow == other.mRow))
        return false;
    return const_cast<VMessageSignalAd*>(this)->GetAttributeList().IsEqual(
        const_cast<VMessageSignalAd&>(other).GetAttributeList());
}

std::string VMessageSignalAd::GetName() const
{
    return mSignal->GetName();
}

std::string VMessageSignalAd::GetOwnerName() const
{
    return mMessage->GetName();
}

std::string VMessageSignalAd::GetQualifiedName() const
{
    return mMessage->GetDisplayName() + "::" + mSignal->GetDisplayName();
}

std::string VMessageSignalAd::GetDisplayName() const
{
    return mSignal->GetDisplayName();
}

int VMessageSignalAd::GetStartBit() const
{
    return DisplayedStartBit(
        mRow.offset.value, mSignal->GetByteOrder(), mSignal->GetBitsize(), mMessage->GetDlc());
}

int VMessageSignalAd::GetLinearStartBit() const
{
    return LinearStart(mRow.offset.value, mSignal->GetByteOrder());
}

// The last position is inclusive and linear: a start of 4 with 12 bits ends at 15. It is not the
// displayed end of the signal.
int VMessageSignalAd::GetEndBit() const
{
    return GetLinearStartBit() + mSignal->GetBitsize() - 1;
}

// With extended multiplexing the role follows from the rows that name this mapping as their
// multiplexor, and the flag in the row is ignored. Those rows are known only after linking, so
// LinkMultiplexExt comes first.
bool VMessageSignalAd::IsMultiplexor() const
{
    VSgbDatabase* db = GetDatabase();
    if (db && db->IsExtMultiplexingInUse()) {
        db->LinkMultiplexExt();
        return !mMultiplexorOf.empty();
    }
    return mRow.multiplexorSignal.value == 1 && mRow.multiplexorSignal.status == DBSTATUS_S_OK;
}

VMultiplexExtAd* VMessageSignalAd::GetMultiplexExtAd() const
{
    if (VSgbDatabase* db = GetDatabase(); db && db->IsExtMultiplexingInUse())
        db->LinkMultiplexExt();
    return mMultiplexExt;
}

// A message without a multiplexor also passes, so true does not mean that GetMultiplexor finds
// one.
bool VMessageSignalAd::HasUniqueMultiplexor() const
{
    // Databases without save interface chain signal groups, which this layer does not hold yet.
    int count = 0;
    for (VMessageSignalAd* ms : mMessage->GetMessageSignals())
        count += ms->IsMultiplexor() ? 1 : 0;
    return count <= 1;
}

// In simple multiplexing this finds the message's multiplexor without looking at this mapping's
// own role, so it can return the mapping itself or answer for one that is not multiplexed. Callers
// test IsMultiplexedSignal first.
VMessageSignalAd* VMessageSignalAd::GetMultiplexor() const
{
    VSgbDatabase* db = GetDatabase();
    if (db && db->IsExtMultiplexingInUse()) {
        VMultiplexExtAd* row = GetMultiplexExtAd();
        return row ? &row->GetMultiplexorAd() : nullptr;
    }
    if (!db || !db->ProviderCanSave() || !HasUniqueMultiplexor())
        return nullptr;
    for (VMessageSignalAd* ms : mMessage->GetMessageSignals())
        if (ms->IsMultiplexor())
            return ms;
    return nullptr;
}

// When the result's type reaches 120 the row keeps its old offset, and the returned set is the
// caller's only sign of it. Findings below that are returned although the offset is stored.
VValidationResultSet VMessageSignalAd::SetOffset(int displayed, VSgbDatabase& database)
{
    VValidationResultSet result;
    CheckMessageSignalLayout(result, displayed, *this, database);
    if (result.Type() < 120)
        mRow.offset.Set(
            StoredStartBit(displayed, mSignal->GetByteOrder(), mSignal->GetBitsize(), mMessage->GetDlc()),
            DBSTATUS_S_OK);
    return result;
}

// The layout check takes a displayed start bit, so the stored one is converted for the check alone
// and then written as given. The mapping must belong to a database, which is dereferenced here.
VValidationResultSet VMessageSignalAd::SetStoredStartBit(int stored)
{
    VValidationResultSet result;
    CheckMessageSignalLayout(result,
        DisplayedStartBit(stored, mSignal->GetByteOrder(), mSignal->GetBitsize(), mMessage->GetDlc()), *this,
        *GetDatabase());
    if (result.Type() < 120)
        mRow.offset.Set(stored, DBSTATUS_S_OK);
    return result;
}

// Writes without a layout check. Position 8 is stored as 15 for byte order 1 and as 8 otherwise.
void VMessageSignalAd::SetLinearStartBit(int position)
{
    mRow.offset.Set(mSignal->GetByteOrder() == 1 ? ReflectBit(position) : position, DBSTATUS_S_OK);
}

// The flag change makes the database's multiplex links outdated. Marking them stale lets the next
// LinkMultiplexExt call renew them before they are read.
void VMessageSignalAd::SetMultiplexor(bool on)
{
    mRow.multiplexorSignal.Set(on ? 1 : 0, DBSTATUS_S_OK);
    if (GetDatabase())
        GetDatabase()->MarkMultiplexLinksStale();
}

void VMessageSignalAd::SetMultiplexed(bool on)
{
    mRow.multiplexDependent.Set(static_cast<std::int16_t>(on ? 1 : 0), DBSTATUS_S_OK);
    if (GetDatabase())
        GetDatabase()->MarkMultiplexLinksStale();
}

int VMessageSignalAd::CheckWithinByte() const
{
    const int length = mSignal->GetBitsize();
    // A single bit cannot cross a byte, and signals of 8 bits or more are left to
    // CheckByteAligned.
    if (length < 2 || length > 7)
        return 0;
    const int p = mRow.offset.value % 8;
    // For byte order 1 the signal runs down from its stored bit, so the bits above it in the byte
    // are 7 - p. With 4 bits, stored 5 gives 2 + 4 = 6 and fits, while stored 2 gives 5 + 4 = 9
    // and yields 28.
    const bool fits = mSignal->GetByteOrder() == 1 ? (7 - p) + length <= 8 : p + length <= 8;
    return fits ? 0 : 28;
}

int VMessageSignalAd::CheckByteAligned() const
{
    const int length = mSignal->GetBitsize();
    if (length < 8)
        return 0;
    const int unit = length < 16 ? 8 : 16;
    // Byte order 1 is judged by its last bit instead of its first. The 8 added moves it one byte
    // on, so that a 16-bit signal over linear 0 to 15 gives ReflectBit(23) = 16 and lies on the
    // grid; one starting at 8 gives ReflectBit(31) = 24 and yields 27.
    const int position = mSignal->GetByteOrder() == 1 ? ReflectBit(GetEndBit() + 8) : GetLinearStartBit();
    return position % unit == 0 ? 0 : 27;
}

std::string VMessageSignalAd::GetMultiplexingText() const
{
    const std::string multiplexor = VResString(33852).str();
    VSgbDatabase* db = GetDatabase();
    if (db && db->IsExtMultiplexingInUse()) {
        // A mapping can be multiplexed and a multiplexor at once here, so the multiplexor text is
        // appended to the condition. In the simple case below the multiplexor role is tested first
        // and hides the other.
        if (VMultiplexExtAd* row = GetMultiplexExtAd()) {
            std::string text = row->GetMultiplexorAd().GetSignalAd().GetName() + " = "
                + FormatValueRangesText(row->GetValueRangesText(), 1, &row->GetMultiplexorAd());
            if (IsMultiplexor())
                text += " " + multiplexor;
            return text;
        }
        if (IsMultiplexor())
            return multiplexor;
    } else {
        if (IsMultiplexor())
            return multiplexor;
        if (IsMultiplexedSignal()) {
            if (!HasUniqueMultiplexor())
                return VResString(33853).str();
            // Still null when the message has no multiplexor, since HasUniqueMultiplexor accepts
            // that, or when the provider cannot save.
            VMessageSignalAd* mux = GetMultiplexor();
            if (!mux)
                return VResString(33411).str();
            // The signed value is handed over as unsigned, so -1 reaches the formatter as
            // 4294967295.
            return mux->GetSignalAd().GetName() + " = "
                + FormatMultiplexorValue(
                    { static_cast<std::uint32_t>(GetMultiplexValue()), GetNumberFormat() });
        }
    }
    return mSignal->IsPacketSignal() ? "Packet" : "-";
}

// A bad column status does not end the validation: the layout and the multiplexor are judged as
// well, so one call gathers the findings of all three. Nothing in the row is changed.
VValidationResultSet VMessageSignalAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    const VMessageSignal& r = mRow;
    for (DBSTATUS status : { r.message.status, r.signal.status, r.offset.status, r.multiplexorSignal.status,
             r.multiplexDependent.status, r.multiplexorValue.status })
        result.Add(VValidationResult(CheckColumnStatus(status)));
    CheckMessageSignalLayout(result, GetStartBit(), *this, database);
    if (IsMultiplexedSignal() && !GetMultiplexor())
        result.Add(VValidationResult(228).AddParam(mSignal->GetName()).AddParam(mMessage->GetName()));
    if (result.Type() > 243)
        OutputDebugText(FormatMessageText(
            VResString(33165).str(), { result.Type(), "valRes", "Data\\SigbaseDataAd", 2700 }));
    return result;
}

void CheckMessageSignalLayout(
    VValidationResultSet& result, int displayed, const VMessageSignalAd& ms, VSgbDatabase& database)
{
    const VSignalAd& signal = ms.GetSignalAd();
    const VMessageAd& message = ms.GetMessageAd();
    const int length = signal.GetBitsize();
    const int dlc = message.GetDlc();
    const Range range = LinearRange(displayed, ms);
    // A Motorola start bit below 0, shown or stored, reflects back into the frame: it is refused as
    // it stands.
    const bool storedBeforeFirst
        = displayed < 0 || StoredStartBit(displayed, signal.GetByteOrder(), length, dlc) < 0;
    // The range alone cannot show a negative start, as ReflectBit(-1) is 8. The shown and stored
    // values are therefore tested by sign before the range is. The return keeps the later limits
    // and the overlap test from running on such a position.
    if (signal.GetByteOrder() == 1 && (storedBeforeFirst || range.end - length + 1 < 0)) {
        result.Add(VValidationResult(63));
        return;
    }
    if (range.start < 0) {
        result.Add(VValidationResult(62).AddParam(8 * dlc));
        return;
    }
    // The payload is the largest the frame type allows, independent of the message's DLC, and is
    // checked only when the setting asks for it.
    const long long payloadBits = static_cast<long long>(GetMaxDlc(message.GetIdFormat())) * 8;
    if (GetValidateSignalLen() && range.end >= payloadBits)
        result.Add(VValidationResult(64)
                       .AddParam(GetMessageTypeText(message.GetIdFormat()))
                       .AddParam(std::to_string(payloadBits)));
    // With a DLC of 0 every position lies outside, so 59 stands in place of 60 and 61.
    if (dlc == 0) {
        result.Add(VValidationResult(59).AddParam(message.GetName()));
    } else {
        // A signal that starts outside also ends outside and gets both codes. With DLC 2, 8 bits
        // from 16 give 61 and 60, while 8 bits from 12 end at 19 and give 60 alone.
        if (range.start >= 8 * dlc)
            result.Add(VValidationResult(61).AddParam(message.GetName()).AddParam(8 * dlc));
        if (range.end >= 8 * dlc)
            result.Add(VValidationResult(60).AddParam(message.GetName()).AddParam(8 * dlc));
    }
    CheckOverlap(result, displayed, ms, database);
}

void CheckOverlap(VValidationResultSet& result, int displayed, const VMessageSignalAd& ms, VSgbDatabase&)
{
    CheckOverlapWith(result, displayed, ms, ms.GetMessageAd().GetMessageSignals());
}

namespace {

/// Another message signal of the message as the overlap test reads it.
struct Occupant
{
    const VMessageSignalAd* signal;
    int start, end;
    bool motorola;
};

Occupant OccupantOf(const VMessageSignalAd& c)
{
    return { &c, c.GetLinearStartBit(), c.GetEndBit(), c.GetSignalAd().GetByteOrder() == 1 };
}

/// Whether a bit of the range (in the mapping's own order) falls on the occupant.
bool Covers(const Range& range, bool motorola, const Occupant& c)
{
    if (c.end < range.start || c.start > range.end)
        return false;
    for (int t = range.start; t <= range.end; ++t) {
        // The two ranges may count in different orders, so each position is taken to its stored
        // bit number and from there into the occupant's order. Position 2 of a Motorola range is
        // bit 5, which stays 5 for an Intel occupant and becomes 2 for a Motorola one.
        const int absolute = motorola ? ReflectBit(t) : t;
        const int inC = c.motorola ? ReflectBit(absolute) : absolute;
        if (inC >= c.start && inC <= c.end)
            return true;
    }
    return false;
}

} // namespace

// The list may contain the mapping itself, which is recognised by address and skipped. Each
// colliding mapping adds one finding, however many bits are shared.
void CheckOverlapWith(VValidationResultSet& result, int displayed, const VMessageSignalAd& m,
    const std::vector<VMessageSignalAd*>& others)
{
    const Range range = LinearRange(displayed, m);
    const bool motorola = m.GetSignalAd().GetByteOrder() == 1;
    for (VMessageSignalAd* c : others) {
        if (c == &m)
            continue;
        const Occupant occupant = OccupantOf(*c);
        if (occupant.end < range.start || occupant.start > range.end)
            continue;
        if (!PresentTogether(m, *c, m.GetDatabase()))
            continue;
        if (Covers(range, motorola, occupant))
            result.Add(VValidationResult(65).AddParam(c->GetQualifiedName()));
    }
}

// Works on the live signal: the findings are taken with the present row, then the edited row is
// put in, the placements are judged again and everything is put back. Nothing else may read the
// signal in between.
std::vector<VValidationResult> NewLayoutFindings(VSignalAd& signal, const VSignalAd& edited)
{
    std::vector<VValidationResult> found;
    if (signal.GetBitsize() == edited.GetBitsize() && signal.GetByteOrder() == edited.GetByteOrder()
        && signal.GetValueType() == edited.GetValueType())
        return found;
    VSgbDatabase* database = signal.GetDatabase();
    if (!database)
        return found;
    const auto findings = [&](const VMessageSignalAd& placement) {
        VValidationResultSet result;
        CheckMessageSignalLayout(result, placement.GetStartBit(), placement, *database);
        return result.GetEntries();
    };
    const auto same = [](const VValidationResult& a, const VValidationResult& b) {
        return a.Code() == b.Code() && a.Params() == b.Params();
    };
    const VSignal stored = signal.GetRow();
    std::vector<std::vector<VValidationResult>> before;
    std::vector<int> startBits; // stored, as the placements have them now
    for (const VMessageSignalAd* placement : signal.GetMessageSignals()) {
        // Has to happen before SetRow, because the placements read length and byte order from the
        // signal.
        before.push_back(findings(*placement));
        startBits.push_back(placement->GetRow().offset.value);
    }
    // A byte order change moves each placement's stored start bit as the assignment will.
    const bool orderChanges = signal.GetByteOrder() != edited.GetByteOrder();
    // Relies on the signal listing its placements in the same order as when startBits was filled.
    // Only the offset's value was changed, so its status needs no restoring.
    const auto restore = [&] {
        signal.SetRow(stored);
        std::size_t index = 0;
        for (VMessageSignalAd* placement : signal.GetMessageSignals())
            placement->GetRow().offset.value = startBits[index++];
    };
    signal.SetRow(edited.GetRow());
    try {
        std::size_t index = 0;
        for (VMessageSignalAd* placement : signal.GetMessageSignals()) {
            const std::vector<VValidationResult>& old = before[index];
            // The old order and length come from the saved row, as the signal already answers with
            // the edited ones.
            if (orderChanges)
                placement->GetRow().offset.value = StartBitForOtherByteOrder(
                    startBits[index], stored.byteorder.value, stored.bitsize.value, edited.GetBitsize());
            ++index;
            for (const VValidationResult& entry : findings(*placement)) {
                if (entry.Code() < 59 || entry.Code() > 65)
                    continue;
                const auto known = [&](const VValidationResult& other) { return same(entry, other); };
                // A finding is known when code and parameters match. An overlap with the same
                // partner as before is not reported, but one with another partner is, and the same
                // finding from a second placement is dropped.
                if (std::none_of(old.begin(), old.end(), known) && std::none_of(found.begin(), found.end(), known))
                    found.push_back(entry);
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return found;
}

// Tries linear positions upwards from 0 and eases its demands round by round: the step falls from
// 16 or 8 by halves to 1, then the within-byte wish is dropped. The start is limited by the frame
// type's payload and not by the DLC, so a position found may need a larger DLC.
int FindFreeStartBit(
    const VMessageSignalAd& ms, const std::vector<VMessageSignalAd*>* others, bool keepWithinByte, bool align)
{
    const VSignalAd& signal = ms.GetSignalAd();
    const int length = signal.GetBitsize();
    const bool motorola = signal.GetByteOrder() == 1;
    int step = align && length >= 16 ? 16 : align && length >= 8 ? 8 : 1;
    bool withinByte = keepWithinByte && length < 8;
    const int lastBit = GetMaxDlc(ms.GetMessageAd().GetIdFormat()) * 8 - 1;
    if (VSgbDatabase* db = ms.GetDatabase(); db && db->IsExtMultiplexingInUse())
        db->LinkMultiplexExt();
    const std::vector<VMessageSignalAd*>& list = others ? *others : ms.GetMessageAd().GetMessageSignals();
    // Whether two mappings may overlap does not depend on the position tried: asked once each.
    std::vector<Occupant> occupants;
    occupants.reserve(list.size());
    for (const VMessageSignalAd* c : list)
        if (c != &ms && PresentTogether(ms, *c, ms.GetDatabase()))
            occupants.push_back(OccupantOf(*c));
    const auto fits = [&](int displayed) {
        const Range range = LinearRange(displayed, ms);
        return std::none_of(
            occupants.begin(), occupants.end(), [&](const Occupant& c) { return Covers(range, motorola, c); });
    };
    int candidate = 0;
    for (;;) {
        for (int p = 0; p <= lastBit; p += step) {
            const int stored = motorola ? ReflectBit(p) : p;
            candidate = DisplayedStartBit(stored, signal.GetByteOrder(), length, ms.GetMessageAd().GetDlc());
            if (!fits(candidate))
                continue;
            if (withinByte) {
                // The lowest bit within the byte decides for both orders. For 4 bits at p = 6 it
                // is 6, and (6 + 3) / 8 = 1 differs from 3 / 8 = 0, so the position is skipped.
                const int first = motorola ? ReflectBit(p + length - 1) % 8 : p % 8;
                if ((first + length - 1) / 8 != (length - 1) / 8)
                    continue;
            }
            return candidate;
        }
        if (step > 1)
            step /= 2;
        else if (withinByte)
            withinByte = false;
        else
            return candidate;
    }
}

// Kept out of line so that the iterator in the header can advance with the reception class only
// declared.
VNodeRxSignalAd* NextRxSignalOfMapping(const VNodeRxSignalAd* relation)
{
    return relation->GetNextOfMapping();
}

// The first reception is read after the pending ones are made, as these can change the chain. The
// range holds plain pointers, and RemoveRxSignal clears the next link of what it removes, so a
// loop that removes its current reception ends there unless it fetched the next one beforehand.
VRxSignalChain VMessageSignalAd::GetRxSignals() const
{
    GetDatabase()->MakePendingReceptions();
    return VRxSignalChain(mFirstRx);
}

void VMessageSignalAd::ClearRxSignals()
{
    GetDatabase()->MakePendingReceptions();
    // Only the two ends are dropped; the receptions keep their old next links until AddRxSignal
    // resets them.
    mFirstRx = mLastRx = nullptr;
}

// A reception has a single next link, so it must not be in a chain already: adding the last one
// again would link it to itself.
void VMessageSignalAd::AddRxSignal(VNodeRxSignalAd* relation)
{
    GetDatabase()->MakePendingReceptions();
    relation->SetNextOfMapping(nullptr);
    if (mLastRx)
        mLastRx->SetNextOfMapping(relation);
    else
        mFirstRx = relation;
    mLastRx = relation;
}

// The chain is linked one way, so the predecessor is found by walking from the head. An unknown
// reception leaves the chain as it is.
void VMessageSignalAd::RemoveRxSignal(const VNodeRxSignalAd* relation)
{
    GetDatabase()->MakePendingReceptions();
    VNodeRxSignalAd* previous = nullptr;
    for (VNodeRxSignalAd* at = mFirstRx; at; previous = at, at = at->GetNextOfMapping()) {
        if (at != relation)
            continue;
        VNodeRxSignalAd* next = at->GetNextOfMapping();
        if (previous)
            previous->SetNextOfMapping(next);
        else
            mFirstRx = next;
        // Removing the last reception makes its predecessor the tail, or null when it was the only
        // one, so that the next AddRxSignal starts a new chain.
        if (mLastRx == at)
            mLastRx = previous;
        at->SetNextOfMapping(nullptr);
        return;
    }
}

} // namespace editor
