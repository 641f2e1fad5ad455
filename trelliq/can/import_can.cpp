/*
 * Brings selected CAN signals into a setup, giving each one a source item under a port's equipment
 * and a channel that displays it. The base class's run picks the property ids, indexes existing
 * channels and sources by name, then hands over to the derived importSelected, which feeds signals
 * one at a time to importSignal. There a signal is refused, or has name clashes resolved, and then
 * becomes a source and a plain, scaled or text channel. The two name indexes are shared by these
 * steps and must follow each item added or removed. Cancelling or failing takes the whole setup
 * back to its undo index from before the run.
 */
#include "trelliq/can/import_can.h"

#include "trelliq/setup/bit_string_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/ui.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"

namespace {

vork::String tr(const char* text)
{
    return vork::translate(vork::String(text));
}

vork::String fromUtf8(const std::string& text)
{
    return vork::String::fromUtf8(text.data(), text.size());
}

} // namespace

// An empty resolve function falls back to the built-in dialog, so resolve_ can be called without a
// check. A task without a setup throws here, before any method can dereference it.
ImportCan::ImportCan(const ImportTask& task, int port, ResolveDuplicateFunction resolve)
    : task_(task)
    , port_(port)
    , resolve_(resolve ? std::move(resolve) : ResolveDuplicateFunction(&ImportCan::defaultResolveDuplicate))
{
    if (!task_.setup)
        throw vork::InternalException(vork::String("ImportCan: no setup"));
}

ImportCan::~ImportCan() = default;

// The cast is to a reference, so a setup of another type throws std::bad_cast rather than giving
// null.
SetupModel& ImportCan::model() const
{
    return dynamic_cast<SetupModel&>(*task_.setup);
}

// A cancelled import returns normally with cancelled_ set, while any other exception is passed on
// to the caller after the revert.
void ImportCan::run()
{
    cancelled_ = false;
    // Taken before the undo scope opens, so reverting to it covers everything done within the
    // scope.
    const int before = setup().undoIndex();
    try {
        // Declared inside the try block so that unwinding closes the scope before a catch handler
        // reverts the setup.
        SetupUndoScope scope(setup(), tr("Import CAN data"));
        // Protected setups keep the same signal data under other property ids. They are chosen
        // once here, and createCanSource writes through them, so this must come before
        // importSelected.
        const bool prot = isProtected();
        vidByteOrder_ = prot ? VID_PROTECTED_LITTLE_ENDIAN : VID_BOOL;
        vidStartBit_ = prot ? VID_PROTECTED_CAN_DBC_START_BIT : VID_CAN_DBC_START_BIT;
        vidLength_ = prot ? VID_PROTECTED_CAN_DBC_LENGTH : VID_CAN_DBC_LENGTH;
        vidDataType_ = prot ? VID_PROTECTED_CAN_DBC_DATA_TYPE : VID_CAN_DBC_DATA_TYPE;
        vidMultiplexor_ = prot ? VID_PROTECTED_CAN_DBC_MULTIPLEXOR : VID_CAN_DBC_MULTIPLEXOR;
        vidMultiplexIndex_ = prot ? VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX : VID_CAN_DBC_MULTIPLEX_INDEX;
        // Both indexes are rebuilt for each run, since the setup may have changed since the last
        // one; duplicate detection in importSelected reads them.
        indexChannels();
        indexCanSources();
        importSelected();
        setup().flushNodeEvents();
        refreshAllMultiplexData(setup());
    } catch (const vork::OperationAbortedException&) {
        setup().revertToUndoIndex(before);
        cancelled_ = true;
    } catch (...) {
        // A failed import loses nothing either: the setup goes back to where it was.
        setup().revertToUndoIndex(before);
        throw;
    }
}

// Starts progress, the remembered duplicate answer and the list of refusals afresh, so an "Apply
// to all" from one import does not decide the next.
void ImportCan::resetRun()
{
    lastPercent_ = 0;
    rememberedChoice_ = 0;
    refusals_.clear();
}

// Emits only when the whole percentage changes: with 300 frames, frames 1 and 2 give 0 and stay
// silent, and frame 3 emits 0.01.
void ImportCan::reportDone(int done, int total)
{
    if (total <= 0)
        return;
    // Widened before multiplying, because done * 100 could overflow an int; the division rounds
    // down, so 1.0 comes only with the last frame.
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        progress.emit(percent / 100.0);
    }
}

// --- indexes

void ImportCan::indexChannels()
{
    // Keyed by name, so where two channels share one, the later child is the one kept.
    channels_.clear();
    SetupItemPtr root = setup().setupItem();
    const int n = root->childCount(TID_OUTPUT);
    for (int i = 0; i < n; ++i)
        if (SetupItemPtr item = root->childItem(TID_OUTPUT, i))
            channels_[item->name()] = item;
}

// Collects the sources below every item of every top-level group, not just those of the target
// port, so a name used on another port counts as a clash too.
void ImportCan::indexCanSources()
{
    sources_.clear();
    SetupItemPtr top = setup().rootItem();
    for (int g = 0; g < top->childGroupCount(); ++g) {
        SetupGroupPtr group = top->childGroupAt(g);
        for (int i = 0; group && i < group->size(); ++i) {
            SetupItemPtr holder = group->item(i);
            if (!holder)
                continue;
            const int n = holder->childCount(TID_SOURCE);
            for (int k = 0; k < n; ++k)
                if (SetupItemPtr source = holder->childItem(TID_SOURCE, k))
                    sources_[source->name()] = source;
        }
    }
}

// Entries can outlive their items, as when removing a channel takes its source along. A dead entry
// is dropped on lookup and reported as not found, which frees the name.
SetupItemPtr ImportCan::findCanSource(const vork::String& name)
{
    auto it = sources_.find(name);
    if (it == sources_.end())
        return nullptr;
    if (!it->second->isValid()) {
        sources_.erase(it);
        return nullptr;
    }
    return it->second;
}

// Checks and drops stale entries in the same way as findCanSource.
SetupItemPtr ImportCan::findChannel(const vork::String& name)
{
    auto it = channels_.find(name);
    if (it == channels_.end())
        return nullptr;
    if (!it->second->isValid()) {
        channels_.erase(it);
        return nullptr;
    }
    return it->second;
}

// --- duplicates

vork::String ImportCan::suggestName(const vork::String& name)
{
    // Counts up until neither index nor the model knows the name: "Speed" becomes "Speed (1)", or
    // "Speed (2)" if that is taken. A name already ending in a number gets a second one, as in
    // "Speed (1) (1)".
    for (unsigned long long n = 1;; ++n) {
        const vork::String candidate = name + vork::String(" (") + vork::String::number(n) + vork::String(")");
        if (!findCanSource(candidate) && !findChannel(candidate) && !model().findSourceItem(candidate))
            return candidate;
    }
}

// Returns true when the import may go on under name, which "keep" changes in place, and false when
// the signal is to be skipped. Cancelling throws, which run turns into a full revert.
bool ImportCan::resolveDuplicate(vork::String& name)
{
    SetupItemPtr clashingSource = findCanSource(name);
    // Any channel of that name counts as a clash too: replacing it silently would lose the user's work.
    SetupItemPtr clashingChannel = findChannel(name);
    if (!clashingSource && !clashingChannel)
        return true;
    // Worked out before any answer is known, as the dialog shows it; a remembered "keep" also
    // needs a fresh suggestion for each clash.
    const vork::String suggested = suggestName(name);
    std::int32_t choice = rememberedChoice_;
    // Zero means no answer is remembered yet; otherwise the dialog is passed over.
    if (choice == 0) {
        ResolveDuplicateOptions options;
        options.title = task_.title;
        options.heading = tr("Resolve Duplicate Channel Name");
        options.message = vork::FormatArgs(tr("'%0' already exists in the setup.")).arg(name).str();
        options.name = name;
        options.suggestedName = suggested;
        options.parent = task_.parent;
        const ResolveDuplicateResult result = resolve_(options);
        choice = result.choice;
        if (result.applyToAll)
            rememberedChoice_ = choice;
    }
    switch (choice) {
    case kDuplicateCancel: throw vork::OperationAbortedException(tr("Import cancelled"));
    case kDuplicateReplace:
        // The channel goes first, and its removal may take the source with it, hence the validity
        // test that follows.
        removeChannel(name);
        if (clashingSource && clashingSource->isValid()) {
            sources_.erase(name);
            vork::GuardedPtr<Channel> owner = setup().channelForItem(clashingSource.get());
            if (owner)
                owner->remove();
            // Removing the owning channel may already have removed the source, so it is tested
            // again before its own removal.
            if (clashingSource->isValid())
                clashingSource->remove();
        }
        return true;
    case kDuplicateSkip: return false;
    case kDuplicateKeep: name = suggested; return true;
    default: throw vork::InternalException(vork::String("ImportCan: Unhandled duplicate resolution state"));
    }
}

// Asks the user through a task dialog and maps the pressed button to a choice.
ResolveDuplicateResult ImportCan::defaultResolveDuplicate(const ResolveDuplicateOptions& options)
{
    platform::ui::TaskDialogRequest request;
    request.title = vork::toUtf8(options.title);
    request.heading = vork::toUtf8(options.heading);
    request.text = vork::toUtf8(options.message);
    request.owner = options.parent;
    request.verificationText = vork::toUtf8(tr("Apply to all"));
    // A note goes on a second line of the button's label; without one the label is the bare text.
    const auto label = [](const char* text, const vork::String& note) {
        std::string s = vork::toUtf8(tr(text));
        if (!note.empty())
            s += "\n" + vork::toUtf8(note);
        return s;
    };
    request.buttons = {
        { 5039, label("Replace the item", tr("The existing item will be deleted and replaced.")) },
        { 5032,
            label("Keep the existing item",
                vork::FormatArgs(tr("The new item will be called \"%0\".")).arg(options.suggestedName).str()) },
        { 5117, label("Skip this item", vork::String()) },
        { 5101, vork::toUtf8(tr("Cancel")) },
    };
    // Cancel is the default, so pressing Enter by reflex deletes nothing.
    request.defaultButton = 5101;
    const platform::ui::TaskDialogResult answer = platform::ui::taskDialog(request);
    ResolveDuplicateResult result;
    switch (answer.button) {
    case 5039: result.choice = kDuplicateReplace; break;
    case 5032: result.choice = kDuplicateKeep; break;
    case 5117: result.choice = kDuplicateSkip; break;
    // Any other result, Cancel included, counts as cancelling, so an unexpected answer never
    // replaces an item.
    default: result.choice = kDuplicateCancel; break;
    }
    result.applyToAll = answer.verified;
    return result;
}

// --- one signal

namespace {

// The bytes of a frame a DBC signal covers, from the first to the last: Intel counts up from the start
// bit, Motorola down from the most significant bit at the start bit, on to bit 7 of the next byte.
std::pair<int, int> bytesCovered(const sdbapi::SignalRecord& r)
{
    const int first = r.startBit / 8;
    // Start bit 4 with 8 bits ends at bit 11, so it covers bytes 0 and 1.
    if (!r.bigEndian)
        return { first, (r.startBit + r.bitLength - 1) / 8 };
    // 7 - startBit % 8 counts the bits skipped above the start bit in its byte. Start bit 7 with
    // 16 bits gives (0 + 15) / 8 = 1, so bytes 0 and 1; start bit 3 with 8 bits gives (4 + 7) / 8
    // = 1, also two bytes.
    return { first, first + (7 - r.startBit % 8 + r.bitLength - 1) / 8 };
}

// Signals that pass this limit lie within bits 0 to 63, which storedStartBit and the casts to 8
// bits in createCanSource rely on.
constexpr int kPortBytes = 8;

} // namespace

// Returns the reason a display cannot decode the signal, or an empty string if it can. The first
// failing test decides, and the texts are phrased to follow a signal's name and to serve as group
// keys in refusalText.
std::string ImportCan::refusalOf(const sdbapi::SignalRecord& r, int frameBytes, const sdbapi::SignalRecord* multiplexor)
{
    if (r.bitLength < 1 || r.bitLength > 64)
        return "a length of " + std::to_string(r.bitLength) + " bits, not the 1 to 64 bits a display decodes";
    if (r.startBit < 0)
        return "a start bit below 0";
    // Length and start bit must be checked before this, since the byte arithmetic holds only for a
    // positive length and a start bit of 0 or more.
    const auto [first, last] = bytesCovered(r);
    // A frame length of 0 means unknown, as for a signal without a frame, and skips this test; the
    // port's limit below still applies.
    if (frameBytes > 0 && last >= frameBytes)
        return "running past the end of its message of " + std::to_string(frameBytes) + " bytes";
    if (last >= kPortBytes)
        return "past the first 8 data bytes, which are all a display's CAN port reads";
    if (r.valueType == 1 && r.bitLength != 32)
        return "a float of " + std::to_string(r.bitLength) + " bits: a display decodes floats of 32 bits";
    if (r.valueType == 2 && (r.bitLength != 64 || first != 0))
        return "a double that is not the whole 8 data bytes, the only double a display decodes";
    // Only multiplexed signals depend on the multiplexor's byte order. An Intel multiplexor at
    // start bit 6 with 4 bits covers bits 6 to 9, so bytes 0 and 1, and its signals are refused;
    // within a single byte both orders read alike.
    if (r.isMultiplexed && multiplexor && !multiplexor->bigEndian) {
        const auto [muxFirst, muxLast] = bytesCovered(*multiplexor);
        if (muxFirst != muxLast)
            return "multiplexed by " + multiplexor->name
                + ", an Intel multiplexor across a byte border, which a display reads in Motorola order";
    }
    return {};
}

// Builds the message for the user: a count, then each distinct reason once with its signals
// wrapped below it. No refusals give an empty string, which importSelected takes as nothing to
// show.
std::string ImportCan::refusalText(const std::vector<Refusal>& refusals)
{
    if (refusals.empty())
        return {};
    // The reasons in the order they came, each with its signals.
    std::vector<std::pair<std::string, std::string>> groups;
    // A linear search keeps the reasons in order of arrival, which a sorted map would not.
    for (const Refusal& r : refusals) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == r.reason; });
        if (group == groups.end())
            group = groups.insert(groups.end(), { r.reason, std::string() });
        group->second += (group->second.empty() ? "" : ", ") + r.signal + " (" + r.message + ")";
    }
    std::string text = std::to_string(refusals.size()) + (refusals.size() == 1 ? " signal was" : " signals were")
        + " not imported: a display's CAN port cannot carry "
        + (refusals.size() == 1 ? "it." : "them.");
    // Each reason as a heading, its signals below it in lines a box can show.
    constexpr std::size_t kLine = 100;
    for (auto& [reason, names] : groups) {
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        text += "\n\n" + reason + ":";
        // Starting at a full line forces a break before the first name, so the names begin below
        // their heading.
        std::size_t column = kLine;
        for (std::size_t start = 0; start < names.size();) {
            std::size_t end = names.find(", ", start);
            // The comma stays with its name and the space after it is dropped, so a wrapped line
            // ends in a comma and none starts with a space.
            const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
            start = end == std::string::npos ? names.size() : end + 2;
            if (column + 1 + name.size() > kLine) {
                text += "\n";
                column = 0;
            } else {
                text += " ";
                ++column;
            }
            text += name;
            column += name.size();
        }
        text += ".";
    }
    return text;
}

// A refused signal is recorded and leaves the setup untouched, so one bad signal does not stop the
// rest.
void ImportCan::importSignal(vork::CanId id, const sdbapi::SDBSignal& signal)
{
    const sdbapi::SignalRecord& record = signal.record();
    const sdbapi::SDBFrame* frame = signal.frame();
    const sdbapi::SignalRecord* multiplexor = nullptr;
    // The frame is searched only for a multiplexed signal, and its first multiplexor is the one
    // taken.
    for (int i = 0; frame && record.isMultiplexed && i < frame->signalCount(); ++i) {
        const vork::RCPtr<sdbapi::SDBSignal> other = frame->signalAt(i);
        if (other && other->record().isMultiplexor && !multiplexor)
            multiplexor = &other->record();
    }
    if (std::string reason = refusalOf(record, frame ? frame->dlc() : 0, multiplexor); !reason.empty()) {
        refusals_.push_back({ record.name, frame ? frame->name() : std::string(), std::move(reason) });
        return;
    }
    vork::String name = fromUtf8(record.name);
    // name is passed by reference: if the user keeps the existing item, the source gets a new name
    // and the channel below must use the same one. A null source means skipped, so no channel is
    // made.
    SetupItemPtr source = createCanSource(name, record, id);
    if (source)
        createChannel(*source, name, record);
}

// Intel start bits are kept as they are. For Motorola the DBC gives the most significant bit, and
// this returns the least significant one.
std::uint8_t ImportCan::storedStartBit(const sdbapi::SignalRecord& r)
{
    const auto s = static_cast<std::uint8_t>(r.startBit);
    if (!r.bigEndian)
        return s;
    const auto length = static_cast<std::uint8_t>(r.bitLength);
    // Turns the start bit into a position counted from the top bit of byte 0 and moves it to the
    // signal's last bit. Start bit 7 with 16 bits gives 0 + 7 - 7 + 15 = 15, which the return line
    // turns back into bit number 8, the lowest bit of byte 1.
    auto p = static_cast<std::uint8_t>((s & ~7u) + 7u - (s % 8u) + length - 1u);
    if (p > 63)
        p = 63;
    return static_cast<std::uint8_t>((p & ~7u) + 7u - (p % 8u));
}

// Derives a byte mask and a size code from the start bit as storedStartBit returns it, not as the
// DBC has it.
std::pair<std::uint8_t, std::uint32_t> ImportCan::compatibleMask(
    std::uint8_t s, std::uint8_t length, std::uint8_t dataType, bool littleEndian)
{
    const unsigned adjusted = littleEndian ? (s < 24 ? 0u : s - 24u) : s;
    // Shifts of 8 or more give 0 rather than a bit that the 8-bit mask would cut off.
    const auto bit = [](unsigned shift) { return static_cast<std::uint8_t>(shift < 8 ? (1u << shift) : 0u); };
    switch (dataType) {
    case kDbcFloat: return { bit(adjusted / 8), 256 };
    case kDbcDouble: return { 1, 512 };
    default: break;
    }
    // One bit marks the byte holding the start bit: start 20 lies in byte 2, which gives mask 4.
    if (length <= 8)
        return { bit(s / 8u), 0 };
    if (length <= 16) {
        // Values of 9 to 16 bits mark an aligned pair of bytes: start 20 gives shift 2 * (20 / 16)
        // = 2 and mask 3 << 2 = 12, for bytes 2 and 3.
        const unsigned shift = 2u * (s / 16u);
        return { static_cast<std::uint8_t>(shift < 8 ? (3u << shift) : 0u), 0 };
    }
    if (length <= 32)
        return { bit(adjusted / 8), 768 };
    return { 1, 1024 };
}

void ImportCan::writeCanId(SetupItem& source, vork::CanId id)
{
    if (isProtected())
        canid::writeCode(source, VID_PROTECTED_CANCODE, VID_PROTECTED_EXT_CAN_CODE, id);
    else
        canid::writeOutput(source, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, id);
}

// Resolves the name before anything is appended, so a skipped signal leaves nothing behind.
// Expects a signal that refusalOf has passed, as length and start bit are narrowed to 8 bits.
SetupItemPtr ImportCan::createCanSource(vork::String& name, const sdbapi::SignalRecord& r, vork::CanId id)
{
    if (!resolveDuplicate(name))
        return nullptr;
    SetupItemPtr equipment = model().externalEquipment(port_);
    if (!equipment)
        throw vork::InternalException(vork::String("ImportCan: the CAN port has no equipment item"));
    SetupItemPtr source = equipment->appendChild(TID_SOURCE);
    if (!source)
        return nullptr;
    source->insertUtf16(VID_NAME, name);
    // Indexed at once, so a second signal of the same name in this import, say from another frame,
    // is caught as a duplicate.
    sources_[name] = source;
    const vork::String comment = fromUtf8(r.comment);
    if (!comment.empty())
        source->insertUtf16(VID_COMMENT, comment);
    writeCanId(*source, id);

    const bool little = !r.bigEndian;
    const auto length = static_cast<std::uint8_t>(r.bitLength);
    const std::uint8_t start = storedStartBit(r);
    // A float or double value type wins over the sign flag, which matters only for integers.
    const std::uint8_t type = r.valueType == 1 ? kDbcFloat : r.valueType == 2 ? kDbcDouble : r.isSigned ? kDbcSigned : kDbcUnsigned;
    // The two flags are tested separately, since a signal may be both a multiplexor and
    // multiplexed itself.
    if (r.isMultiplexor)
        source->insertValueT<std::uint8_t>(vidMultiplexor_, 1);
    if (r.isMultiplexed)
        source->insertValueT<std::uint32_t>(vidMultiplexIndex_, static_cast<std::uint32_t>(r.multiplexValue));
    source->insertValueT<std::uint8_t>(vidByteOrder_, little ? 1 : 0);
    source->insertValueT<std::uint8_t>(vidStartBit_, start);
    source->insertValueT<std::uint8_t>(vidLength_, length);
    source->insertValueT<std::uint8_t>(vidDataType_, type);
    const auto [mask, sizeCode] = compatibleMask(start, length, type, little);
    source->insertValueT<std::uint8_t>(VID_CANMASK, mask);
    source->insertValueT<std::uint32_t>(VID_CAN_DATA_TYPE, sizeCode);
    return source;
}

// --- channels

int ImportCan::channelKind(const sdbapi::SignalRecord& r)
{
    // A value table comes before scaling, because a text channel applies factor and offset in its
    // companion number channel.
    if (!r.valueTable.empty())
        return 2;
    if (!(r.factor == 1.0) || !(r.offset == 0.0))
        return 1;
    return 0;
}

// Adds the new channel to the index under its own name, so later signals in the same run see it as
// taken.
SetupItemPtr ImportCan::createChannel(SetupItem& source, const vork::String& name, const sdbapi::SignalRecord& r)
{
    SetupItemPtr channel;
    switch (channelKind(r)) {
    case 2: channel = createTextChannel(source, name, r); break;
    case 1: channel = createScaledChannel(source, name, r); break;
    default: channel = createPlainChannel(source, name, fromUtf8(r.unit)); break;
    }
    if (channel)
        channels_[channel->name()] = channel;
    return channel;
}

// Plain channels share one unit sensor. It is fetched on first use and again if the item has since
// become invalid, as it may after a revert.
SetupItemPtr ImportCan::unitSensor()
{
    if (!unitSensor_ || !unitSensor_->isValid())
        unitSensor_ = getUnitScalar(setup());
    return unitSensor_;
}

// Makes the part common to the channel kinds: name, reference 1 to the source and reference 65 to
// the sensor. Any indexed channel of that name is removed first, and without a sensor reference 65
// is cleared.
SetupItemPtr ImportCan::newChannelItem(SetupItem& source, const vork::String& name, SetupItem* sensor)
{
    removeChannel(name);
    SetupItemPtr item = setup().setupItem()->appendChild(TID_OUTPUT);
    if (!item)
        return nullptr;
    item->insertUtf16(VID_NAME, name);
    item->createReference(1, VID_NAME, &source);
    if (sensor)
        item->createReference(65, VID_NAME, sensor);
    else
        item->removeReference(65);
    return item;
}

SetupItemPtr ImportCan::createPlainChannel(SetupItem& source, const vork::String& name, const vork::String& units)
{
    SetupItemPtr sensor = unitSensor();
    SetupItemPtr item = newChannelItem(source, name, sensor.get());
    if (!item)
        return nullptr;
    item->insertUtf16(VID_UNITS, units);
    item->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
    return item;
}

// Gives the channel a sensor of its own, since factor and offset belong to this signal, unlike the
// shared unit sensor.
SetupItemPtr ImportCan::createScaledChannel(SetupItem& source, const vork::String& name, const sdbapi::SignalRecord& r)
{
    SetupItemPtr sensor = createSensorItem(*setup().setupItem(), name, TID_SCALAR);
    vork::String units = fromUtf8(r.unit);
    if (sensor) {
        sensor->insertValueT<double>(VID_MULTIPLIER, r.factor);
        sensor->insertValueT<double>(VID_OFFSET, r.offset);
        // A unit starting with "__r_" marks a reciprocal value: "__r_km" sets the flag and leaves
        // "km" as the unit. The prefix is removed only where a sensor exists to carry the flag.
        if (units.startsWith(vork::String("__r_"))) {
            sensor->insertValueT<std::uint8_t>(VID_RECIPROCAL, 1);
            units = units.mid(4);
        }
    }
    SetupItemPtr item = newChannelItem(source, name, sensor.get());
    if (!item)
        return nullptr;
    item->insertUtf16(VID_UNITS, units);
    item->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 1);
    return item;
}

// Makes two channels from one source: a number named with ":Value" and the text itself, linked to
// each other. Only the text is returned; createChannel indexes it, so the number has to be indexed
// here.
SetupItemPtr ImportCan::createTextChannel(SetupItem& source, const vork::String& name, const sdbapi::SignalRecord& r)
{
    // the number beside the text reads in the signal's own scale and unit
    const vork::String valueName = name + vork::String(":Value");
    SetupItemPtr value = !(r.factor == 1.0) || !(r.offset == 0.0) ? createScaledChannel(source, valueName, r)
                                                                : createPlainChannel(source, valueName, fromUtf8(r.unit));
    if (value)
        channels_[value->name()] = value;
    SetupItemPtr sensor = createSensorItem(*setup().setupItem(), name, TID_BIT_STRING);
    if (sensor) {
        // Clears any entries the new sensor comes with, so that its table holds only the signal's
        // own values.
        while (sensor->childCount(TID_GROUP) > 0)
            sensor->removeChild(TID_GROUP, 0);
        for (std::size_t i = 0; i < r.valueTable.size(); ++i) {
            SetupItemPtr entry = sensor->appendChild(TID_GROUP);
            if (!entry)
                continue;
            entry->insertValueT<std::uint16_t>(VID_PRIORITY, static_cast<std::uint16_t>(i));
            entry->insertValueT<std::uint32_t>(VID_LONG_BITMASK, static_cast<std::uint32_t>(r.valueTable[i].value));
            entry->insertString(VID_VARSTR, r.valueTable[i].text.c_str());
        }
        // priorities in value order: the table reads in its simple form, its values with their signs
        // (a signed signal's negative values taken as their bits would not follow that order)
        prioritizeTextSensor(sensor.get());
    }
    SetupItemPtr text = newChannelItem(source, name, sensor.get());
    if (!text)
        return nullptr;
    text->insertValueT<std::uint16_t>(VID_OUTPUT_TYPE, 2);
    if (value) {
        // The links run both ways, 98 from text to number and 100 back, so removeChannel can find
        // the partner from either side.
        if (SetupItemPtr xref = text->firstChildOrAppend(TID_XREF))
            xref->setReference(98, value.get());
        if (SetupItemPtr xref = value->firstChildOrAppend(TID_XREF))
            xref->setReference(100, text.get());
    }
    return text;
}

// Removes a channel with its linked companions, in the index as well as the setup. Names not in
// the index are ignored.
void ImportCan::removeChannel(const vork::String& name)
{
    auto it = channels_.find(name);
    if (it == channels_.end())
        return;
    // The pointer is copied before the entry is erased, as erasing invalidates the iterator.
    SetupItemPtr item = it->second;
    channels_.erase(it);
    if (!item->isValid())
        return;
    // Includes the keys 98 and 100 that createTextChannel sets, so removing a text channel also
    // takes its ":Value" number, and the other way round.
    for (std::uint16_t key : { 98, 100, 99, 101 }) {
        SetupItemPtr companion = item->xrefTarget(key);
        if (!companion || !companion->isValid())
            continue;
        // Read while the companion still exists, to clear its index entry before the item itself
        // goes.
        const vork::String companionName = companion->name();
        for (auto c = channels_.begin(); c != channels_.end();) {
            if (c->first == companionName)
                c = channels_.erase(c);
            else
                ++c;
        }
        companion->remove();
    }
    // Removing a companion may have taken this item along, hence the second check.
    if (item->isValid())
        item->remove();
}

// --- ImportDbc

ImportDbc::ImportDbc(ImportDbcModel& model, int port, const ImportTask& task, ResolveDuplicateFunction resolve)
    : ImportCan(task, port, std::move(resolve))
    , model_(model)
    , database_(model.database())
{
}

bool ImportDbc::isProtected() const
{
    return model_.isProtected();
}

// Must skip the same networks and frames as importSelected, or the progress would not end at 100
// percent.
int ImportDbc::selectedFrameCount() const
{
    int count = 0;
    if (!database_)
        return 0;
    for (int n = 0; n < database_->networkCount(); ++n) {
        auto network = database_->networkAt(n);
        if (!network->anySelected())
            continue;
        for (int f = 0; f < network->frameCount(); ++f)
            count += network->frameAt(f)->isSelected() ? 1 : 0;
    }
    return count;
}

// Walks networks, frames and signals, importing only what is selected at each level. Exceptions
// are left to run, which does the reverting.
void ImportDbc::importSelected()
{
    SetupUndoScope scope(setup(), tr("Import CAN"));
    model().setCanPortMode(port(), 1);
    const int total = selectedFrameCount();
    // Has to precede the first signal, as it clears the refusals and the remembered answer that
    // importSignal builds up.
    resetRun();
    if (!database_)
        return;
    int done = 0;
    for (int n = 0; n < database_->networkCount(); ++n) {
        auto network = database_->networkAt(n);
        if (!network->anySelected())
            continue;
        for (int f = 0; f < network->frameCount(); ++f) {
            auto frame = network->frameAt(f);
            if (!frame->isSelected())
                continue;
            const vork::CanId id = canid::fromDbc(frame->canId());
            for (int s = 0; s < frame->signalCount(); ++s) {
                auto signal = frame->signalAt(s);
                if (signal->isSelected())
                    importSignal(id, *signal);
            }
            // Progress counts frames, so a selected frame counts as done even if all its signals
            // were skipped or refused.
            reportDone(++done, total);
        }
    }
    // What a port cannot carry is named, with why, once the rest is in.
    if (const std::string refused = refusalText(refusals_); !refused.empty())
        platform::ui::messageBox(refused, vork::toUtf8(task().title),
            platform::ui::MB_OK | platform::ui::MB_ICONWARNING, task().parent);
}
