/*
 * Reads and edits the CAN receive signals of a setup, and converts CAN ids between the forms in
 * which they are stored. A CanSetupSignal resolves a channel once to its source item, which holds
 * id, bit layout and multiplexing, and to its sensor item, which holds the scaling; getters and
 * setters then work on those items. Multiplexed sources carry a copy of their multiplexor's start
 * bit and length, so a setter that changes an id, a multiplexor's layout or a multiplex mode must
 * refresh these copies. CanConnection sorts channels by port, and refreshAllMultiplexData renews
 * the copies for a whole setup.
 */
#include "trelliq/can/can_items.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/can_layout.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/format.h"

// --- CAN id layouts

namespace canid {

namespace {

// Exchanges the two bytes: 0x2460 becomes 0x6024. Applying it twice gives the input back, so the
// same function serves for encoding and decoding.
std::uint16_t swap16(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

} // namespace

// Places an 11-bit id at the top of 16 bits: 0x123 becomes 0x2460. Higher id bits are masked off.
std::uint16_t toOutput16(vork::CanId id)
{
    return static_cast<std::uint16_t>((id & 0x7FFu) << 5);
}

// Places a 29-bit id at the top of 32 bits: 0x18FF1234 becomes 0xC7F891A0. The mask drops the
// extended flag, which has no room in this form.
std::uint32_t toOutput32(vork::CanId id)
{
    return (id & kIdentifier) << 3;
}

// The 32-bit value wins if both are present. Its stored form lacks the extended flag, so the flag
// is added again here. A result of 0 can mean that neither value exists or that the id really is
// 0.
vork::CanId readOutput(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32)
{
    std::uint32_t wide = 0;
    if (item.getValueTP<std::uint32_t>(vid32, &wide))
        return (wide >> 3) | kExtended;
    std::uint16_t narrow = 0;
    if (item.getValueTP<std::uint16_t>(vid16, &narrow))
        return narrow >> 5;
    return 0;
}

// Exactly one of the two values remains. A leftover 32-bit value would hide a newly written 16-bit
// one, because readOutput looks at the wide value first.
void writeOutput(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32, vork::CanId id)
{
    if (isExtended(id)) {
        item.insertValueT<std::uint32_t>(vid32, toOutput32(id));
        item.deleteValue(vid16);
    } else {
        item.insertValueT<std::uint16_t>(vid16, toOutput16(id));
        item.deleteValue(vid32);
    }
}

// The same left-aligned form as toOutput16 but with its bytes swapped: 0x123 gives 0x2460, then
// 0x6024. The cast to 16 bits cuts off everything above the 11 id bits.
std::uint16_t toCode16(vork::CanId id)
{
    return swap16(static_cast<std::uint16_t>(id << 5));
}

// The id is split at bit 13 and each half has its bytes swapped separately; the halves keep their
// places. For 0x18FF1234 the low half is 0x91A0, swapped 0xA091, and the high half 0xC7F8, swapped
// 0xF8C7, which gives 0xF8C7A091.
std::uint32_t toCode32(vork::CanId id)
{
    const auto low = static_cast<std::uint16_t>((id & 0x1FFFu) << 3);
    const auto high = static_cast<std::uint16_t>((id & kIdentifier) >> 13);
    return (std::uint32_t(swap16(high)) << 16) | swap16(low);
}

vork::CanId fromCode16(std::uint16_t code)
{
    return static_cast<vork::CanId>(swap16(code) >> 5);
}

// Undoes toCode32: 0xF8C7A091 gives low 0x91A0 >> 3 = 0x1234 and high 0xC7F8 << 13 = 0x18FF0000,
// together 0x18FF1234, with the extended flag added.
vork::CanId fromCode32(std::uint32_t code)
{
    const std::uint32_t low = swap16(static_cast<std::uint16_t>(code & 0xFFFFu)) >> 3;
    const std::uint32_t high = swap16(static_cast<std::uint16_t>(code >> 16));
    return ((high << 13) | low) | kExtended;
}

// Unlike readOutput, this tells a missing code (nullopt) from a stored id of 0. The wide value
// again has priority.
std::optional<vork::CanId> readCode(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32)
{
    std::uint32_t wide = 0;
    if (item.getValueTP<std::uint32_t>(vid32, &wide))
        return fromCode32(wide);
    std::uint16_t narrow = 0;
    if (item.getValueTP<std::uint16_t>(vid16, &narrow))
        return fromCode16(narrow);
    return std::nullopt;
}

// Deletes the value of the other width for the same reason as writeOutput: readCode would
// otherwise return an outdated wide code.
void writeCode(ValueInterface& item, std::uint16_t vid16, std::uint16_t vid32, vork::CanId id)
{
    if (isExtended(id)) {
        item.insertValueT<std::uint32_t>(vid32, toCode32(id));
        item.deleteValue(vid16);
    } else {
        item.insertValueT<std::uint16_t>(vid16, toCode16(id));
        item.deleteValue(vid32);
    }
}

// DBC files mark an extended id with bit 31, so 0x98FF1234 becomes 0x18FF1234 plus kExtended.
// Without that bit only the low 11 bits count.
vork::CanId fromDbc(std::uint32_t dbcId)
{
    return (dbcId & 0x80000000u) ? ((dbcId & kIdentifier) | kExtended) : (dbcId & 0x7FFu);
}

std::uint32_t toDbc(vork::CanId id)
{
    return isExtended(id) ? ((id & kIdentifier) | 0x80000000u) : (id & kIdentifier);
}

} // namespace canid

// --- transmit value types

namespace {

// One row of the type table; size is in bytes.
struct TransmitType
{
    const char* name; ///< null: "Undefined"
    int size;
    bool big;
};

// The type code is the index into this table, so rows must not be moved or removed; code 6, for
// example, is "Unsigned Int16 BE". Rows without a name keep their codes occupied and still supply
// size and byte order.
constexpr std::array<TransmitType, 44> kTransmitTypes { {
    { "Double LE", 8, false },
    { "Float LE", 4, false },
    { "Unsigned Int32 BE", 4, true },
    { "Unsigned Int32 LE", 4, false },
    { "Signed Int32 BE", 4, true },
    { "Signed Int32 LE", 4, false },
    { "Unsigned Int16 BE", 2, true },
    { "Unsigned Int16 LE", 2, false },
    { "Signed Int16 BE", 2, true },
    { "Signed Int16 LE", 2, false },
    { "Signed Int8", 1, true },
    { "Unsigned Int8", 1, true },
    { "Hour", 1, true },
    { "Minutes", 1, true },
    { "Seconds", 1, true },
    { "Minutes & Seconds BE", 1, true },
    { "Minutes & Seconds LE", 1, false },
    { "Serial Number", 2, true },
    { "Version Text", 6, true },
    { "Unsigned Int64 BE", 8, true },
    { "Unsigned Int64 LE", 8, false },
    { "Signed Int64 BE", 8, true },
    { "Signed Int64 LE", 8, false },
    { nullptr, 3, true }, // 23
    { nullptr, 3, false }, // 24
    { nullptr, 3, true }, // 25
    { nullptr, 3, false }, // 26
    { nullptr, 2, false }, // 27
    { nullptr, 3, false }, // 28
    { nullptr, 4, false }, // 29
    { nullptr, 2, true }, // 30
    { nullptr, 3, true }, // 31
    { nullptr, 4, true }, // 32
    { "Double BE", 8, true },
    { "Float BE", 4, true },
    { "Boolean (8 bit)", 1, true },
    { "Day", 1, true },
    { "Month", 1, true },
    { "Year", 1, true },
    { "Hundredths", 1, true },
    { "Thousandths BE", 2, true },
    { "Thousandths LE", 2, false },
    { "Year Since 1980", 1, true },
    { "Setup Version (64 bit)", 0, true },
} };

// Null for codes beyond the table, from 44 on; the functions below each choose their own fallback.
const TransmitType* transmitType(std::uint16_t code)
{
    return code < kTransmitTypes.size() ? &kTransmitTypes[code] : nullptr;
}

vork::String undoText(const char* text, const vork::String& name)
{
    return vork::FormatArgs(vork::translate(vork::String(text))).arg(name).str();
}

} // namespace

vork::String transmitTypeName(std::uint16_t code)
{
    // Both an unknown code such as 44 and a nameless row such as 23 give "Undefined";
    // transmitTypeHasName is false for both.
    const TransmitType* t = transmitType(code);
    return vork::translate(vork::String(t && t->name ? t->name : "Undefined"));
}

int transmitTypeSize(std::uint16_t code)
{
    const TransmitType* t = transmitType(code);
    // 0 does not prove that a code is unknown, since code 43 has size 0 in the table too.
    return t ? t->size : 0;
}

bool transmitTypeIsBigEndian(std::uint16_t code)
{
    const TransmitType* t = transmitType(code);
    return t ? t->big : true;
}

bool transmitTypeHasName(std::uint16_t code)
{
    const TransmitType* t = transmitType(code);
    return t && t->name;
}

// --- helpers

SetupItemPtr lastOfSourceChain(SetupItem& item)
{
    // Follows reference 1 until an item has none; an item without a reference is its own end. The
    // set stops circular chains: for A to B and back to A the result is B.
    SetupItemPtr current(&item);
    std::set<SetupItem*> seen { current.get() };
    while (SetupItemPtr next = current->getReference(1)) {
        if (!seen.insert(next.get()).second)
            break;
        current = next;
    }
    return current;
}

SetupChannel* setupChannelOf(Channel* channel)
{
    if (!channel)
        return nullptr;
    // A channel that is not itself a setup channel is represented by its main channel. The result
    // is a borrowed pointer and may be null.
    if (SetupChannel* own = channel->asSetupChannel())
        return own;
    return channel->getMainChannel().get();
}

// --- CanSetupSignal

CanSetupSignal::CanSetupSignal(const vork::GuardedPtr<Channel>& ch)
    : channel(ch)
{
    // Each early return leaves the later members null. The other methods rely on this: isEmpty
    // covers channel and source, while the scaling methods also test sensorItem, which can be
    // missing on a signal that is not empty.
    if (!channel)
        return;
    setupChannel = setupChannelOf(channel.get());
    if (!setupChannel)
        return;
    valueChannel = setupChannel;
    // a signal with a value table is a text channel: its scaling and units are its number's
    const vork::GuardedPtr<Channel> whole = channel->getUnifiedChannel();
    if (auto* unified = dynamic_cast<UnifiedChannel*>(whole.get()))
        if (SetupChannel* raw = unified->member(UnifiedChannel::RawMember); raw && raw != setupChannel.get())
            valueChannel = vork::GuardedPtr<SetupChannel>(raw);
    // The source comes from the channel itself, but the sensor from valueChannel. For a text
    // channel the scaling therefore belongs to the raw number.
    if (const SetupItemPtr& own = setupChannel->item()) {
        sourceItem = lastOfSourceChain(*own);
        sensorItem = valueChannel->getSensor();
    }
}

bool CanSetupSignal::isEmpty() const
{
    return !channel || !sourceItem || !sourceItem->isValid();
}

vork::String CanSetupSignal::name() const
{
    return channel ? channel->getName() : vork::String();
}

vork::String CanSetupSignal::comment() const
{
    return isEmpty() ? vork::String() : sourceItem->getString(VID_COMMENT);
}

vork::String CanSetupSignal::description() const
{
    const vork::String c = comment();
    return c.empty() ? name() : c;
}

vork::UnitAndQuantity CanSetupSignal::units() const
{
    if (!channel)
        return vork::UnitAndQuantity();
    SetupChannel* number = valueChannel.get();
    // For a channel with a value table the units of the raw number are returned; setUnits writes
    // to the same place.
    return number && number != setupChannel.get() ? number->getUnits() : channel->getUnits();
}

vork::CanId CanSetupSignal::canId() const
{
    return isEmpty() ? 0 : canid::readOutput(*sourceItem, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT);
}

namespace {

/// The older layout (byte mask and size code) of a source; zeros when it has none.
CanSignalLayout olderLayout(SetupItem& source)
{
    CanSignalLayout layout;
    // A failed read is reset to zeros, so callers never see defaults or half-filled fields.
    if (!readMaskPlacement(layout, source)) {
        layout.startBit = 0;
        layout.bitLength = 0;
        layout.dataType = 0;
    }
    return layout;
}

std::uint8_t layoutField(SetupItem& source, std::uint16_t vid, std::uint8_t CanSignalLayout::*field)
{
    // Each field is looked up by itself: its own DBC value if present, otherwise the same field of
    // the older layout. The member pointer lets one function serve start bit, length and data
    // type.
    std::uint8_t value = 0;
    if (source.getValueTP<std::uint8_t>(vid, &value))
        return value;
    CanSignalLayout layout = olderLayout(source);
    return layout.*field;
}

/// The multiplexor's layout for its multiplexed signals: plain DBC values, then the older form, then
/// the protected values.
bool multiplexorLayout(SetupItem& source, CanSignalLayout& layout)
{
    return readSignalPlacement(layout, source) || readProtectedSignalPlacement(layout, source);
}

int modeOf(SetupItem& source)
{
    // The presence of a value decides, not its content, so leaving a mode requires deleting its
    // value. If both kinds are present, multiplexor wins.
    if (source.hasValue(VID_CAN_DBC_MULTIPLEXOR) || source.hasValue(VID_PROTECTED_CAN_DBC_MULTIPLEXOR))
        return kMultiplexor;
    if (source.hasValue(VID_CAN_DBC_MULTIPLEX_INDEX) || source.hasValue(VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX))
        return kMultiplexed;
    return kMultiplexNone;
}

void copyMultiplexLayout(SetupItem& from, SetupItem& to)
{
    CanSignalLayout layout;
    // An unreadable multiplexor layout is written as 0 and 0 rather than left out. The copies then
    // exist, and needsMultiplexRefresh does not keep asking for them.
    if (!multiplexorLayout(from, layout)) {
        layout.startBit = 0;
        layout.bitLength = 0;
    }
    to.insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_START_BIT, layout.startBit);
    to.insertValueT<std::uint8_t>(VID_CAN_MULTIPLEX_LENGTH, layout.bitLength);
}

void removeMultiplexLayout(SetupItem& source)
{
    source.deleteValue(VID_CAN_MULTIPLEX_START_BIT);
    source.deleteValue(VID_CAN_MULTIPLEX_LENGTH);
}

} // namespace

std::uint8_t CanSetupSignal::startBit() const
{
    return isEmpty() ? 0 : layoutField(*sourceItem, VID_CAN_DBC_START_BIT, &CanSignalLayout::startBit);
}

std::uint8_t CanSetupSignal::bitLength() const
{
    return isEmpty() ? 0 : layoutField(*sourceItem, VID_CAN_DBC_LENGTH, &CanSignalLayout::bitLength);
}

std::uint8_t CanSetupSignal::dbcDataType() const
{
    return isEmpty() ? 0 : layoutField(*sourceItem, VID_CAN_DBC_DATA_TYPE, &CanSignalLayout::dataType);
}

vork::CanEndian CanSetupSignal::byteOrder() const
{
    if (isEmpty())
        return vork::CanEndian::Big;
    // A missing value counts as 0 and so means big-endian.
    return sourceItem->getValueT<std::uint8_t>(VID_BOOL, 0) != 0 ? vork::CanEndian::Little : vork::CanEndian::Big;
}

bool CanSetupSignal::isSigned() const
{
    return channel && sensorItem && sensorItem->getValueT<std::uint8_t>(VID_SIGNED, 0) != 0;
}

double CanSetupSignal::multiplier() const
{
    // Without a sensor or a stored value the factor is 1 and, in offset, the addend 0, which
    // leaves the raw number unchanged.
    return channel && sensorItem ? sensorItem->getValueT<double>(VID_MULTIPLIER, 1.0) : 1.0;
}

double CanSetupSignal::offset() const
{
    return channel && sensorItem ? sensorItem->getValueT<double>(VID_OFFSET, 0.0) : 0.0;
}

bool CanSetupSignal::isReciprocal() const
{
    return channel && sensorItem && sensorItem->getValueT<std::uint8_t>(VID_RECIPROCAL, 0) != 0;
}

std::int32_t CanSetupSignal::multiplexMode() const
{
    return isEmpty() ? kMultiplexNone : modeOf(*sourceItem);
}

std::uint32_t CanSetupSignal::multiplexIndex() const
{
    if (isEmpty())
        return 0;
    // The plain index is preferred to the protected one. 0 is also the result when there is no
    // index, so check multiplexMode first.
    std::uint32_t index = 0;
    if (sourceItem->getValueTP<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, &index))
        return index;
    return sourceItem->getValueT<std::uint32_t>(VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX, 0);
}

CanMultiplexor CanSetupSignal::multiplexor() const
{
    return CanMultiplexor { multiplexMode(), multiplexIndex() };
}

bool CanSetupSignal::isProtected() const
{
    if (isEmpty())
        return false;
    // One of these values is enough to make the signal protected; the text methods then show "-"
    // instead of multiplex details.
    for (std::uint16_t vid : { VID_PROTECTED_CANCODE, VID_PROTECTED_EXT_CAN_CODE, VID_PROTECTED_CAN_DBC_DATA_TYPE,
             VID_PROTECTED_CAN_DBC_LENGTH })
        if (sourceItem->hasValue(vid))
            return true;
    return false;
}

std::uint8_t CanSetupSignal::requestRate() const
{
    return isEmpty() ? 2 : sourceItem->getValueT<std::uint8_t>(VID_REL_RATE, 2);
}

bool CanSetupSignal::appliesToMultiplexValue(std::uint32_t value) const
{
    // Only a multiplexed signal depends on the value; any other signal applies to every frame with
    // its id.
    return !(isMultiplexed() && multiplexIndex() != value);
}

vork::String CanSetupSignal::multiplexText() const
{
    if (isProtected())
        return vork::String("-");
    switch (multiplexMode()) {
    case kMultiplexor: return vork::translate(vork::String("Multiplexor"));
    case kMultiplexed: return vork::FormatArgs(vork::translate(vork::String("m=%0"))).argNumber(multiplexIndex()).str();
    default: return vork::translate(vork::String("Off"));
    }
}

vork::String CanSetupSignal::multiplexToolTip() const
{
    if (isProtected())
        return vork::String("-");
    switch (multiplexMode()) {
    case kMultiplexor: return vork::translate(vork::String("This signal is the multiplexor for this CAN frame"));
    case kMultiplexed: {
        const std::uint32_t index = multiplexIndex();
        // Pads to two, four or eight hex digits: 10 gives 0A, 300 gives 012C and 65536 gives
        // 00010000. Eight digits and the terminator fit into the buffer.
        const int width = index < 256 ? 2 : index < 65536 ? 4 : 8;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%0*X", width, index);
        return vork::FormatArgs(vork::translate(vork::String("Multiplex Index: %0 (0x%1)")))
            .argNumber(index)
            .arg(vork::String(hex))
            .str();
    }
    default: return vork::translate(vork::String("Not Multiplexed"));
    }
}

SetupItemPtr CanSetupSignal::findMultiplexor() const
{
    if (isEmpty())
        return nullptr;
    SetupGroupPtr siblings = sourceItem->group();
    if (!siblings)
        return nullptr;
    const vork::CanId id = canId();
    // Returns the first multiplexor in group order whose id equals this signal's, extended flag
    // included. A signal that is a multiplexor can find itself.
    for (int i = 0; i < siblings->size(); ++i) {
        SetupItemPtr other = siblings->item(i);
        if (other && modeOf(*other) == kMultiplexor
            && canid::readOutput(*other, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT) == id)
            return other;
    }
    return nullptr;
}

bool CanSetupSignal::needsMultiplexRefresh() const
{
    // Checks only that both copied values exist, not that they still match the multiplexor. A
    // signal without a multiplexor needs no refresh, as there is nothing to copy.
    return isMultiplexed() && findMultiplexor()
        && (!sourceItem->hasValue(VID_CAN_MULTIPLEX_START_BIT) || !sourceItem->hasValue(VID_CAN_MULTIPLEX_LENGTH));
}

void CanSetupSignal::refreshMultiplexData()
{
    if (isEmpty())
        return;
    // A signal outside multiplexing, or one whose multiplexor cannot be found, must not keep an
    // old copy, so the copy is deleted.
    if (!isMultiplexParticipant()) {
        removeMultiplexLayout(*sourceItem);
        return;
    }
    if (SetupItemPtr muxor = findMultiplexor())
        copyMultiplexLayout(*muxor, *sourceItem);
    else
        removeMultiplexLayout(*sourceItem);
}

void CanSetupSignal::refreshPortMultiplexData()
{
    if (isEmpty())
        return;
    SetupGroupPtr siblings = sourceItem->group();
    if (!siblings)
        return;
    // Two passes are needed because a multiplexor may stand after its signals in the group. The
    // first pass collects, the second copies or deletes; only multiplexed sources are written.
    std::map<vork::CanId, SetupItemPtr> multiplexors;
    std::vector<SetupItemPtr> multiplexed;
    for (int i = 0; i < siblings->size(); ++i) {
        SetupItemPtr source = siblings->item(i);
        if (!source)
            continue;
        const int mode = modeOf(*source);
        if (mode == kMultiplexor)
            multiplexors[canid::readOutput(*source, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT)] = source;
        else if (mode == kMultiplexed)
            multiplexed.push_back(source);
    }
    for (const SetupItemPtr& source : multiplexed) {
        auto it = multiplexors.find(canid::readOutput(*source, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT));
        if (it != multiplexors.end())
            copyMultiplexLayout(*it->second, *source);
        else
            removeMultiplexLayout(*source);
    }
}

// --- setters

void CanSetupSignal::convertToDbcForm(std::uint16_t ownVid)
{
    // Setters call this before writing their own field. If that field is still missing, the older
    // layout is read first and then written out as a whole, so changing the start bit, for
    // instance, keeps the old length and data type.
    if (sourceItem->hasValue(ownVid))
        return;
    const CanSignalLayout layout = olderLayout(*sourceItem);
    sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, layout.startBit);
    sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, layout.bitLength);
    sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, layout.dataType);
}

void CanSetupSignal::setCanId(vork::CanId id)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set CAN ID on %0", name()));
    canid::writeOutput(*sourceItem, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, id);
    // A multiplexed signal only has to find the multiplexor of its new id. A moved multiplexor
    // affects others: signals with the old id may lose their copy and those with the new id gain
    // one, so the whole port is refreshed.
    if (isMultiplexed())
        refreshMultiplexData();
    else if (isMultiplexor())
        refreshPortMultiplexData();
}

void CanSetupSignal::setStartBit(std::uint8_t bit)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Bit Offset on %0", name()));
    convertToDbcForm(VID_CAN_DBC_START_BIT);
    sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, bit);
    // Other signals hold copies of a multiplexor's start bit, so they must be renewed; for any
    // other signal nobody depends on this value.
    if (isMultiplexor())
        refreshPortMultiplexData();
}

void CanSetupSignal::setBitLength(std::uint8_t length)
{
    if (isEmpty())
        return;
    const std::uint8_t type = dbcDataType();
    // Floating-point types have a fixed length whatever the caller asks for: a request of 12 bits
    // on a float signal writes 32.
    const std::uint8_t written = type == kDbcDouble ? 64 : type == kDbcFloat ? 32 : length;
    SetupUndoScope scope(*sourceItem, undoText("Set Bit Length on %0", name()));
    convertToDbcForm(VID_CAN_DBC_LENGTH);
    sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, written);
    if (isMultiplexor())
        refreshPortMultiplexData();
}

void CanSetupSignal::setDbcDataType(std::uint8_t type)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set DBC Data Type on %0", name()));
    convertToDbcForm(VID_CAN_DBC_DATA_TYPE);
    // The type must be stored before the switch, because setBitLength reads it back to decide the
    // length. Integer types keep their length and only set the sensor's sign flag.
    sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, type);
    switch (type) {
    case kDbcDouble: setBitLength(64); break;
    case kDbcFloat: setBitLength(32); break;
    case kDbcUnsigned: setSigned(false); break;
    case kDbcSigned: setSigned(true); break;
    default: break;
    }
}

void CanSetupSignal::setByteOrder(vork::CanEndian order)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Byte Order on %0", name()));
    sourceItem->insertValueT<std::uint8_t>(VID_BOOL, order == vork::CanEndian::Little ? 1 : 0);
}

SetupItem* CanSetupSignal::scalingSensor()
{
    if (!sensorItem || !valueChannel)
        return nullptr;
    // The channel may return a different sensor item, so sensorItem is replaced and later reads
    // see what was written. On null the present sensor stays in use. Scaling setters must
    // therefore write through this method, not to sensorItem directly.
    SetupItemPtr sensor = valueChannel->unshareSensor();
    if (sensor)
        sensorItem = sensor;
    return sensorItem.get();
}

void CanSetupSignal::setSigned(bool value)
{
    if (isEmpty() || !sensorItem || !setupChannel)
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Signed Scaling on %0", name()));
    if (SetupItem* sensor = scalingSensor())
        sensor->insertValueT<std::uint8_t>(VID_SIGNED, value ? 1 : 0);
}

void CanSetupSignal::setMultiplier(double value)
{
    if (isEmpty() || !sensorItem || !setupChannel)
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Multipler on %0", name()));
    if (SetupItem* sensor = scalingSensor())
        sensor->insertValueT<double>(VID_MULTIPLIER, value);
}

void CanSetupSignal::setOffset(double value)
{
    if (isEmpty() || !sensorItem || !setupChannel)
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Offset on %0", name()));
    if (SetupItem* sensor = scalingSensor())
        sensor->insertValueT<double>(VID_OFFSET, value);
}

void CanSetupSignal::setReciprocal(bool value)
{
    if (isEmpty() || !sensorItem || !setupChannel)
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Reciprocal Scaling on %0", name()));
    if (SetupItem* sensor = scalingSensor())
        sensor->insertValueT<std::uint8_t>(VID_RECIPROCAL, value ? 1 : 0);
}

void CanSetupSignal::setUnits(const vork::UnitAndQuantity& units)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set Units on %0", name()));
    SetupChannel* number = valueChannel.get();
    if (number && number != setupChannel.get())
        number->setUnits(units);
    else
        channel->setUnits(units);
}

void CanSetupSignal::setMultiplexor(std::int32_t mode, std::uint32_t index)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*sourceItem, undoText("Set multiplex mode on %0", name()));
    switch (mode) {
    case kMultiplexNone:
        sourceItem->deleteValue(VID_CAN_DBC_MULTIPLEXOR);
        sourceItem->deleteValue(VID_CAN_DBC_MULTIPLEX_INDEX);
        // The layout copy is deleted here because the port refresh below visits multiplexed
        // sources only and would pass over this one.
        removeMultiplexLayout(*sourceItem);
        break;
    case kMultiplexor:
        // The value of the opposite mode is deleted, since modeOf judges by presence and a
        // leftover multiplexor value would outrank an index.
        sourceItem->deleteValue(VID_CAN_DBC_MULTIPLEX_INDEX);
        sourceItem->insertValueT<std::uint8_t>(VID_CAN_DBC_MULTIPLEXOR, 1);
        break;
    case kMultiplexed:
        sourceItem->deleteValue(VID_CAN_DBC_MULTIPLEXOR);
        sourceItem->insertValueT<std::uint32_t>(VID_CAN_DBC_MULTIPLEX_INDEX, index);
        break;
    default: throw vork::InternalException(vork::translate(vork::String("Unexpected multiplex mode value")));
    }
    // Any mode change can give signals of the same id a multiplexor or take it away, so the port
    // is refreshed, not just this signal.
    refreshPortMultiplexData();
}

void CanSetupSignal::setRequestRate(std::uint8_t rate)
{
    if (isEmpty())
        return;
    sourceItem->insertValueT<std::uint8_t>(VID_REL_RATE, rate);
}

void CanSetupSignal::setName(const vork::String& newName)
{
    if (channel)
        channel->setName(newName);
}

// --- creation

CanSetupSignal CanSetupSignal::create(SetupModel& setup, const CanSetupSignal& templ, int port)
{
    SetupUndoScope scope(setup, vork::translate(vork::String("Create CAN signal")));
    // Port numbers count from 0 but names from 1, so port 0 yields names starting with "CAN1.".
    const std::string prefix = "CAN" + std::to_string(port + 1) + ".";
    const vork::String channelName = setup.uniqueChannelName(prefix, "");
    vork::String sourceName = channelName;
    // The source normally shares the channel's name; if a source of that name exists, a unique one
    // with a suffix in brackets is used.
    if (setup.findSourceItem(sourceName))
        sourceName = setup.uniqueItemName(TID_SOURCE, vork::toUtf8(channelName) + " (", ")");
    int kind = 0;
    // Only ports 0 and 1 are supported; any other index throws before an item is added.
    switch (port) {
    case 0: kind = 2; break;
    case 1: kind = 3; break;
    default: throw vork::InternalException(vork::translate(vork::String("Unhandled port index")));
    }
    SetupItemPtr source = setup.addChannelUndoable(kind, sourceName);
    if (!source)
        throw vork::InternalException(vork::translate(vork::String("Unexpected failure to create channel")));
    // The starting values are id 0x400 (0x8000 >> 5), 16 bits from start bit 8, big-endian and
    // unsigned. They remain if the template has no channel.
    source->insertValueT<std::uint16_t>(VID_CAN_OUTPUT, 0x8000);
    source->insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 16);
    source->insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, 8);
    source->insertValueT<std::uint8_t>(VID_BOOL, 0);
    source->insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, kDbcUnsigned);

    SetupItemPtr item = setup.addChannelUndoable(6, channelName);
    // Reference 1 ties the channel to its source; it is the link that lastOfSourceChain follows.
    if (item)
        item->createReference(1, VID_NAME, source.get());

    // The lookup below goes through the channel model, so pending events about the new items are
    // flushed first.
    setup.flushNodeEvents();
    UnifiedChannelModel& channels = setup.channelModel();
    SetupChannel* setupChannel = item ? channels.master().channelForItem(item.get()) : nullptr;
    if (!setupChannel) {
        // The scope is cancelled before throwing, as items have already been added at this point.
        scope.cancel();
        throw vork::InternalException(vork::translate(vork::String("Unexpected failure to create channel")));
    }
    UnifiedChannel* unified = channels.unifiedFor(*setupChannel);
    if (!unified) {
        scope.cancel();
        throw vork::InternalException(vork::translate(vork::String("Unexpected failure to create channel (2)")));
    }
    CanSetupSignal made { vork::GuardedPtr<Channel>(unified) };
    // The data type comes last: until then the new signal is unsigned, so setBitLength takes the
    // template's length as it is, and a float or double type then fixes the length itself.
    // Multiplexing, scaling and units are not taken over from the template.
    if (templ.channel) {
        made.setCanId(templ.canId());
        made.setByteOrder(templ.byteOrder());
        made.setBitLength(templ.bitLength());
        made.setStartBit(templ.startBit());
        made.setDbcDataType(templ.dbcDataType());
    }
    return made;
}

// --- ports

std::vector<CanConnection> CanConnection::list(Setup& setup)
{
    std::vector<CanConnection> ports;
    SetupItemPtr root = setup.setupItem();
    if (!root)
        return ports;
    const int n = root->childCount(TID_CONNECTION);
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr port = root->childItem(TID_CONNECTION, i))
            ports.emplace_back(port);
    return ports;
}

int CanConnection::index() const
{
    return item ? item->index() : -1;
}

bool CanConnection::belongsTo(Channel& ch) const
{
    SetupChannel* own = setupChannelOf(&ch);
    // A channel whose port cannot be determined counts as belonging, so it is listed under every
    // port instead of vanishing from all of them. The same applies if the end of the chain has no
    // channel.
    if (!own || !own->item())
        return true;
    SetupItemPtr last = lastOfSourceChain(*own->item());
    SetupChannel* end = own->getSetup().channelModel().master().channelForItem(last.get());
    if (!end)
        return true;
    return end->getCanPort() == index();
}

std::vector<vork::GuardedPtr<Channel>> CanConnection::channels() const
{
    std::vector<vork::GuardedPtr<Channel>> result;
    if (!item)
        return result;
    ChannelFilterModel& filtered = item->setup().channelFilterModel(ChannelCan);
    for (int row = 0; row < filtered.rowCount(); ++row) {
        UnifiedChannel* ch = filtered.objectAt(row);
        if (ch && belongsTo(*ch))
            result.emplace_back(ch);
    }
    return result;
}

void refreshAllMultiplexData(Setup& setup)
{
    // Every receive signal's source sits with its port's other sources under an external-equipment
    // item: one walk per list, with the first multiplexor of each id, as each signal's own refresh
    // finds it, instead of a search through the channel layer per signal.
    SetupItemPtr top = setup.rootItem();
    if (!top)
        return;
    for (int g = 0; g < top->childGroupCount(); ++g) {
        SetupGroupPtr group = top->childGroupAt(g);
        for (int i = 0; group && i < group->size(); ++i) {
            SetupItemPtr holder = group->item(i);
            SetupGroupPtr sources = holder ? holder->childGroup(TID_SOURCE, false) : nullptr;
            SetupItemPtr firstSource = sources && sources->size() > 0 ? sources->item(0) : nullptr;
            // The first source stands for the whole group; a group whose first source has no CAN
            // port is skipped.
            if (!firstSource || setup.canPortOf(*firstSource) < 0)
                continue;
            std::map<vork::CanId, SetupItemPtr> first;
            for (int k = 0; k < sources->size(); ++k) {
                SetupItemPtr source = sources->item(k);
                // emplace leaves an existing entry alone, so among several multiplexors with one
                // id the first in the group counts.
                if (source && modeOf(*source) == kMultiplexor)
                    first.emplace(canid::readOutput(*source, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT), source);
            }
            for (int k = 0; k < sources->size(); ++k) {
                SetupItemPtr source = sources->item(k);
                if (!source)
                    continue;
                // Sources outside multiplexing lose a leftover copy, and the check avoids
                // deletions where there is nothing to delete.
                if (modeOf(*source) == kMultiplexNone) {
                    if (source->hasValue(VID_CAN_MULTIPLEX_START_BIT) || source->hasValue(VID_CAN_MULTIPLEX_LENGTH))
                        removeMultiplexLayout(*source);
                    continue;
                }
                // Multiplexors pass through here too and receive the layout of the first
                // multiplexor with their id, which is usually their own.
                auto it = first.find(canid::readOutput(*source, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT));
                if (it != first.end())
                    copyMultiplexLayout(*it->second, *source);
                else
                    removeMultiplexLayout(*source);
            }
        }
    }
}
