// The signal mapping command: conversion, the dialog, packing with its report, and writing the
// messages with their relations and attributes through the document.
#include "editor/sigmap/sig_map_command.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/sigmap/message_name.h"
#include "editor/strings/res_string.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace editor {

namespace {

constexpr int kObjectSignal = 10;
constexpr int kObjectMessage = 8;
// Given to the assertions below as their source name, in place of __FILE__.
constexpr char kMapSource[] = "SignalMapping\\SgbSigPackImportExport";

// Attribute values are ms; packing signals hold tenths of a millisecond.
std::uint32_t toTenths(std::int64_t ms) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(ms * 10000.0) / 1000); }

// Reverses toTenths, which turns 50 ms into 500 tenths. The integer division drops fractions of a
// millisecond, so both 500 and 505 tenths give 50.
std::int64_t fromTenths(std::uint32_t tenths) { return static_cast<std::int64_t>(tenths * 1000.0) / 10000; }

// The values, in ms except sendType, that Convert falls back on when a signal has no value of its
// own. The table rows fill it by position, so the order of the fields matters.
struct ApplicationTiming
{
    std::int64_t maxAge, delay, sendType, updateTime;
};

void showMapBox(unsigned id) { platform::ui::messageBox(VResString(id).str(), {}, platform::ui::MB_OK); }

// Sets the message's value of the definition unless it is the default.
void setMappedMessageAttribute(VSgbDatabaseDocument& document, VSgbDoneCommands& done, VMessageAd& message,
    const VAttrDefAd* definition, std::int64_t value)
{
    // A null definition writes nothing, so a definition the database lacks is simply passed over.
    if (!definition || static_cast<double>(value) == definition->GetNumberValue())
        return;
    VAttrValAd* created = nullptr;
    document.CreateDataAd(*message.GetDbID(), *definition->GetDbID(), static_cast<double>(value), std::string(), created,
        &done);
}

// Looks for a start bit given the signals placed so far, then adds this one to them. The order of
// the calls therefore decides the layout.
void placeMappedSignal(VSgbDatabaseDocument& document, VSgbDoneCommands& done, VMessageSignalAd& signal,
    std::vector<VMessageSignalAd*>& placed)
{
    const int start = FindFreeStartBit(signal, &placed, true, true);
    // The offset is set on a copy, which AssignObject applies together with done, so that the move
    // belongs to the command's undo step.
    VMessageSignalAd copy(signal);
    copy.SetOffset(start, document.GetDatabase());
    document.AssignObject(signal, copy, &done);
    placed.push_back(&signal);
}

int highestEndBit(const std::vector<VMessageSignalAd*>& signals)
{
    // An empty list answers -1, which passes the callers' test against bit 63.
    int highest = -1;
    for (const VMessageSignalAd* s : signals)
        highest = std::max(highest, s->GetEndBit());
    return highest;
}

// Reads only the first and last element, so the part must be ordered by start bit. A first start
// at bit 48 and a last end at bit 59 give 11 / 8 + 1 = 2 bytes.
int spanInBytes(const std::vector<VMessageSignalAd*>& part)
{
    if (part.empty())
        return 0;
    return (part.back()->GetEndBit() - part.front()->GetLinearStartBit()) / 8 + 1;
}

// Lays the new message's signals out again: words first, then bytes, then the short ones.
void rearrangeMappedSignals(VSgbDatabaseDocument& document, VSgbDoneCommands& done, std::vector<VMessageSignalAd*> list)
{
    // words is a number of bytes, not of words: a 12-bit signal adds 2 and a 20-bit one adds 4.
    // bytes counts the signals of exactly 8 bits; shorter ones enter only total.
    int total = 0;
    int words = 0;
    int bytes = 0;
    for (const VMessageSignalAd* s : list) {
        const int length = s->GetSignalAd().GetBitsize();
        total += length;
        if (length > 8)
            words += 2 * ((length + 15) / 16);
        else if (length == 8)
            ++bytes;
    }
    // More than 64 bits cannot fit the 8 data bytes laid out here, so the start bits from packing
    // stay.
    if (list.empty() || total > 64)
        return;
    // First pass: the longest signals are placed first. The stable sort keeps signals of equal
    // length in the order they were created.
    std::stable_sort(list.begin(), list.end(), [](const VMessageSignalAd* a, const VMessageSignalAd* b) {
        return a->GetSignalAd().GetBitsize() > b->GetSignalAd().GetBitsize();
    });
    std::vector<VMessageSignalAd*> placed;
    for (VMessageSignalAd* s : list)
        placeMappedSignal(document, done, *s, placed);
    if (highestEndBit(placed) > 63)
        return;
    std::stable_sort(list.begin(), list.end(), [](const VMessageSignalAd* a, const VMessageSignalAd* b) {
        return a->GetLinearStartBit() < b->GetLinearStartBit();
    });
    // Splits the sorted list by where the first pass put each signal. With words 4 and bytes 1,
    // starts below bit 32 go to a, starts from 32 to 39 to b, and the rest to c. Each group stays
    // ordered by start, as spanInBytes needs.
    std::vector<VMessageSignalAd*> a, b, c;
    for (VMessageSignalAd* s : list) {
        const int start = s->GetLinearStartBit();
        if (b.empty() && c.empty() && start < 8 * words)
            a.push_back(s);
        else if (c.empty() && start < 8 * (words + bytes))
            b.push_back(s);
        else
            c.push_back(s);
    }
    // With a single group there is no order to reverse, so the first layout stands.
    if ((a.empty() ? 0 : 1) + (b.empty() ? 0 : 1) + (c.empty() ? 0 : 1) <= 1)
        return;
    // In the second pass the words follow c and b, so an odd number of bytes there would start
    // them at an odd byte. One byte signal is then moved behind the words: with span 2 and bytes
    // 1, two bytes remain in front and the words start at byte 2.
    const int span = spanInBytes(c);
    if (words > 0 && (bytes + span) % 2 == 1) {
        if (bytes > 0) {
            if (!b.empty()) {
                a.push_back(b.back());
                b.pop_back();
            }
        } else {
            // Without byte signals, short ones move from the end of c to behind the words until c
            // covers fewer bytes.
            while (!c.empty() && spanInBytes(c) == span) {
                a.push_back(c.back());
                c.pop_back();
            }
        }
    }
    // Emptied so that the second pass fills the message from the beginning instead of around the
    // first layout.
    placed.clear();
    // The final order is the reverse of the first pass: short signals, then bytes, then words,
    // then whatever was moved behind them.
    std::vector<VMessageSignalAd*> order = c;
    order.insert(order.end(), b.begin(), b.end());
    order.insert(order.end(), a.begin(), a.end());
    for (VMessageSignalAd* s : order) {
        placeMappedSignal(document, done, *s, placed);
        if (highestEndBit(placed) > 63)
            return;
    }
}

// Writes one packed message; n is its number in this run.
void writeMappedMessage(VSgbDatabaseDocument& document, VSgbDoneCommands& done, const VISigPackConverter& converter,
    const VSigPackMessage& packed, std::uint16_t n, const std::string& pattern, const VAttrDefAd* cycleTime,
    const VAttrDefAd* sendType, const VAttrDefAd* delayTime, const VAttrDefAd* mayChange)
{
    VSgbDatabase& database = document.GetDatabase();
    VNodeAd* sender = converter.Node(packed.mSender);
    SgbAssert(sender != nullptr, "sender", kMapSource, __LINE__);
    std::string receiverName;
    // Only the receiver with the highest node index can appear in the name, even when the message
    // has several. Without a receiver the pattern must not contain an "r" field, or
    // FormatMappedMessageName fails its assertion.
    const int highest = packed.receivers.Highest();
    VNodeAd* receiver = highest >= 0 ? converter.Node(static_cast<std::uint16_t>(highest)) : nullptr;
    if (receiver)
        receiverName = receiver->GetName();
    const std::string name = FormatMappedMessageName(pattern, n, sender->GetName(), receiver ? &receiverName : nullptr);

    VMessageAd* message = nullptr;
    document.CreateDataAd(message, &done);
    SgbAssert(message != nullptr, "pDBMsg", kMapSource, __LINE__);
    {
        VMessageAd copy(*message);
        copy.SetCanId(n, database);
        // packed.length is in bits: 64 gives a DLC of 8.
        copy.SetDlc(packed.length / 8);
        copy.SetName(name);
        copy.SetTransmitter(sender);
        document.AssignObject(*message, copy, &done);
    }
    VNodeTxMsgAd* txRelation = nullptr;
    document.CreateDataAd(*sender, *message, false, txRelation, &done);
    SgbAssert(txRelation != nullptr, "pDBNodeTxMsg", kMapSource, __LINE__);

    std::vector<VMessageSignalAd*> created;
    // Starts at the largest value so that the first signal's delay replaces it.
    std::uint32_t smallestDelay = 0xFFFFFFFFu;
    bool allSendTypeZero = true;
    for (const VSigPackSignal* s : packed.signals) {
        // source is the relation between node and signal, not the signal itself; its OptID1 is the
        // signal's key.
        VSignalAd* signal = database.FindSignalByKey(*s->source->GetOptID1());
        SgbAssert(signal != nullptr, "pNewMsgSig", kMapSource, __LINE__);
        VMessageSignalAd* messageSignal = nullptr;
        document.CreateDataAd(*message, *signal, false, messageSignal, &done);
        SgbAssert(messageSignal != nullptr, "pNewMsgSig", kMapSource, __LINE__);
        {
            VMessageSignalAd copy(*messageSignal);
            // A provisional position from packing; rearrangeMappedSignals may move the signal once
            // all of them exist.
            copy.SetOffset(s->startBit, database);
            document.AssignObject(*messageSignal, copy, &done);
        }
        // Walks the set from its highest member down, and does nothing when Highest() is negative.
        // An index that resolves to no node leaves rx null and so fails the assertion below.
        for (int index = s->receivers.Highest(); index >= 0; --index) {
            if (!s->receivers.Test(static_cast<unsigned>(index)))
                continue;
            VNodeAd* node = converter.Node(static_cast<std::uint16_t>(index));
            VNodeRxSignalAd* rx = nullptr;
            if (node)
                document.CreateDataAd(*node, *messageSignal, false, rx, &done);
            SgbAssert(rx != nullptr, "pNodeRxSignal", kMapSource, __LINE__);
        }
        created.push_back(messageSignal);
        smallestDelay = std::min(smallestDelay, s->delay);
        allSendTypeZero = allSendTypeZero && s->sendType == 0;
    }
    // Has to wait for the whole loop, because the layout depends on the lengths of all the signals
    // together.
    rearrangeMappedSignals(document, done, created);

    // One signal with a non-zero send type is enough for 8: types 0, 0 and 1 give 8, and then no
    // cycle time is written. Only when all are 0 does the message get its smallest period as cycle
    // time.
    const std::int64_t messageSendType = allSendTypeZero ? 0 : 8;
    setMappedMessageAttribute(document, done, *message, sendType, messageSendType);
    if (messageSendType == 0)
        setMappedMessageAttribute(document, done, *message, cycleTime, fromTenths(packed.minPeriod));
    // The message takes the shortest delay among its signals, so that the strictest one is met.
    setMappedMessageAttribute(document, done, *message, delayTime, fromTenths(smallestDelay));
    if (mayChange)
        setMappedMessageAttribute(document, done, *message, mayChange, 1);
}

} // namespace

// ---- converters

VISigPackConverter::VISigPackConverter(VSgbDatabase& database)
    : mDatabase(database)
{
}

VISigPackConverter::~VISigPackConverter() = default;

// Senders and receivers share one numbering, dense and in the order they are first met. mNodes is
// the reverse of mIndexes, so both must grow together. The index is also the node's bit in a
// receiver set, but the limit of VSigNodeSet::kSize is not enforced here; RunSignalMapping checks
// it through NodeCount.
std::uint16_t VISigPackConverter::NodeIndex(VNodeAd& node)
{
    const auto found = mIndexes.find(&node);
    if (found != mIndexes.end())
        return found->second;
    const auto index = static_cast<std::uint16_t>(mNodes.size());
    mIndexes.emplace(&node, index);
    mNodes.push_back(&node);
    return index;
}

VNodeAd* VISigPackConverter::Node(std::uint16_t index) const { return index < mNodes.size() ? mNodes[index] : nullptr; }

std::int64_t VISigPackConverter::SignalValue(
    const VSignalAd& signal, const VAttrDefAd* definition, std::int64_t fallback) const
{
    if (!definition)
        return fallback;
    if (const VAttrValAd* value = mDatabase.FindAttributeValue(*signal.GetDbID(), *definition->GetDbID(), NoKey(), NoKey()))
        return static_cast<std::int64_t>(value->GetNumberValue());
    return fallback;
}

// The attribute's default, truncated to an integer, or 0 without a definition.
std::int64_t VISigPackConverter::DefaultOf(const VAttrDefAd* definition)
{
    return definition ? static_cast<std::int64_t>(definition->GetNumberValue()) : 0;
}

void VISigPackConverter::FillCommon(VSigPackSignal& packed, VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal)
{
    packed.source = &relation;
    packed.sourceNumber = signal.GetDbID()->id;
    packed.name = signal.GetName();
    // Clamped before the cast, since a negative size would wrap to a large 16-bit number.
    packed.length = static_cast<std::uint16_t>(std::clamp(signal.GetBitsize(), 0, 64));
    (void)node;
}

bool VSigPackConverterDirect::Initialise()
{
    mSendType = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigSendType");
    mApplicationType = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigApplicationType");
    mDelayTime = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigDelayTime");
    mMaxAge = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigMaxAge");
    mUpdateTime = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigUpdateTime");
    // All five are required, because Convert uses mApplicationType unchecked. When one is missing,
    // RunSignalMapping turns to VSigPackConverterFlatAttr, which needs only three.
    return mSendType && mApplicationType && mDelayTime && mMaxAge && mUpdateTime;
}

// Call it only after Initialise() answered true. The first letter of the signal's application type
// picks a row of timing values, and the signal's own attributes then replace single values of that
// row.
VSigPackSignal VSigPackConverterDirect::Convert(VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal)
{
    VSigPackSignal packed;
    packed.sender = NodeIndex(node);
    FillCommon(packed, relation, node, signal);
    const std::int64_t type = SignalValue(signal, mApplicationType, DefaultOf(mApplicationType));
    const std::vector<std::string>& values = mApplicationType->GetEnumValueList();
    char letter = 0;
    // The type is an index into the enum texts. An index outside the list or an empty text leaves
    // letter at 0, which ends in the default case and drops the signal.
    if (type >= 0 && static_cast<std::size_t>(type) < values.size() && !values[static_cast<std::size_t>(type)].empty())
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(values[static_cast<std::size_t>(type)][0])));
    ApplicationTiming timing{};
    switch (letter) {
    case 'A':
        // This row has no fixed numbers; it uses the defaults of the attribute definitions.
        timing = { DefaultOf(mMaxAge), DefaultOf(mDelayTime), DefaultOf(mSendType), DefaultOf(mUpdateTime) };
        break;
    case 'I':
        // In field order: maximum age 1000 ms, delay 500 ms, send type 0, update time 10000 ms.
        timing = { 1000, 500, 0, 10000 };
        break;
    case 'P':
        timing = { 50, 40, 1, 10000 };
        break;
    case 'S':
        timing = { 200, 100, 1, 1000 };
        break;
    case 'U':
        timing = { 100, 80, 1, 1000 };
        break;
    default:
        return packed; // no receivers: dropped
    }
    // The row only supplies fallbacks. A "P" signal without values of its own gets send type 1,
    // period 100000, deadline 500 and delay 400, the last three in tenths of a millisecond.
    packed.sendType = static_cast<std::uint16_t>(SignalValue(signal, mSendType, timing.sendType));
    packed.period = toTenths(SignalValue(signal, mUpdateTime, timing.updateTime));
    packed.deadline = toTenths(SignalValue(signal, mMaxAge, timing.maxAge));
    packed.delay = toTenths(SignalValue(signal, mDelayTime, timing.delay));
    for (VNodeAd* receiver : mDatabase.CollectRxNodesOfSignal(signal)) {
        const std::uint16_t index = NodeIndex(*receiver);
        // An index past the set's size is not stored, but the node is still counted. That count is
        // what later makes RunSignalMapping stop, so the incomplete set is not packed.
        if (index < VSigNodeSet::kSize)
            packed.receivers.Set(index);
    }
    return packed;
}

bool VSigPackConverterFlatAttr::Initialise()
{
    mSendType = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigSendType");
    mMaxAge = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigMaxAge");
    mUpdateTime = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigUpdateTime");
    mDelayTime = mDatabase.FindAttrDefsByName(kObjectSignal, "GenSigDelayTime");
    // mDelayTime may be missing, since Convert can derive the delay from the period.
    return mSendType && mMaxAge && mUpdateTime;
}

VSigPackSignal VSigPackConverterFlatAttr::Convert(VDataAdRoot& relation, VNodeAd& node, VSignalAd& signal)
{
    VSigPackSignal packed;
    packed.sender = NodeIndex(node);
    FillCommon(packed, relation, node, signal);
    packed.sendType = static_cast<std::uint16_t>(SignalValue(signal, mSendType, DefaultOf(mSendType)));
    packed.period = toTenths(SignalValue(signal, mUpdateTime, DefaultOf(mUpdateTime)));
    packed.deadline = toTenths(SignalValue(signal, mMaxAge, DefaultOf(mMaxAge)));
    // Without the definition the delay is the period, but at most 100 tenths (10 ms): a period of
    // 50 ms gives 10 ms, one of 5 ms gives 5 ms.
    if (mDelayTime)
        packed.delay = toTenths(SignalValue(signal, mDelayTime, DefaultOf(mDelayTime)));
    else
        packed.delay = packed.period <= 100 ? packed.period : 100;
    for (VNodeAd* receiver : mDatabase.CollectRxNodesOfSignal(signal)) {
        const std::uint16_t index = NodeIndex(*receiver);
        if (index < VSigNodeSet::kSize)
            packed.receivers.Set(index);
    }
    return packed;
}

// ---- the command

int RunSignalMapping(VSgbDatabaseDocument& document, VNetworkAd& network, const VSigMapDialog& dialog,
    const std::filesystem::path& reportPath)
{
    VSgbDatabase& database = document.GetDatabase();
    // The converter owns the node numbering behind every sender and receiver index, so the same
    // object must live until the last message is written.
    std::unique_ptr<VISigPackConverter> converter = std::make_unique<VSigPackConverterDirect>(database);
    if (!converter->Initialise()) {
        converter = std::make_unique<VSigPackConverterFlatAttr>(database);
        if (!converter->Initialise()) {
            showMapBox(36973);
            return 0;
        }
    }

    VSigMapSettings settings;
    settings.converter = converter.get();
    const std::vector<VNodeAd*> nodes = database.CollectNodesOfNetwork(network);
    for (VNodeAd* node : nodes) {
        for (VNodeTxSigAd* relation : database.CollectNodeTxSigsMatching(*node)) {
            VSignalAd* signal = database.FindSignalByKey(*relation->GetOptID1());
            if (!signal)
                continue;
            VSigPackSignal packed = converter->Convert(*relation, *node, *signal);
            // A signal that nobody receives is left out, and so is one whose application type the
            // direct converter does not know.
            if (!packed.receivers.Empty())
                settings.signals.push_back(std::move(packed));
        }
    }
    // Can only be tested after all conversions, because Convert hands out the indexes. Receivers
    // beyond the limit were not stored in the sets, so packing must not start.
    if (converter->NodeCount() > VSigNodeSet::kSize) {
        showMapBox(36972);
        return 0;
    }
    if (settings.signals.empty()) {
        showMapBox(36974);
        return 0;
    }
    // Collected for the dialog; nothing further down reads them.
    for (VNodeAd* node : nodes) {
        std::vector<VNodeTxMsgAd*> relations;
        database.CollectNodeTxMsgsOfNode(*node, relations);
        settings.nodeTxMessages.insert(settings.nodeTxMessages.end(), relations.begin(), relations.end());
    }
    // A missing dialog counts as cancelled. Nothing has been written to the document up to here,
    // so there is nothing to undo.
    if (!dialog || !dialog(settings))
        return 0;

    InitNewGroupCounter(settings.signals);
    std::ostringstream report;
    // The messages refer to their signals by pointer, so settings.signals and packedSignals stay
    // unchanged until the last message is written.
    VSigPackSignalList packedSignals;
    VSigPackMessageList messages = PackTransmissionGroups(settings.signals, settings.receiverMode, packedSignals, &report,
        static_cast<unsigned>(converter->NodeCount()));
    std::string reportText = report.str();
    std::string crlf;
    // Puts a carriage return before each line feed, so the report must contain bare line feeds at
    // this point.
    for (char c : reportText) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    platform::files::trySaveFileAtomically(reportPath, crlf); // the run goes on without its report

    // Tested after the report is saved, so a run that forms no message still leaves its report.
    if (messages.empty()) {
        showMapBox(36975);
        return 0;
    }
    VAttrDefAd* cycleTime = database.FindAttrDefsByName(kObjectMessage, "GenMsgCycleTime");
    VAttrDefAd* sendType = database.FindAttrDefsByName(kObjectMessage, "GenMsgSendType");
    VAttrDefAd* delayTime = database.FindAttrDefsByName(kObjectMessage, "GenMsgDelayTime");
    VAttrDefAd* mayChange = database.FindAttrDefsByName(kObjectMessage, "FlagSigMapMayChange");
    // mayChange is not asserted: a database without that definition just gets no such value.
    SgbAssert(cycleTime && sendType && delayTime, "mpGenMsgCycleTime && mpGenMsgSendType && mpGenMsgDelayTime",
        kMapSource, __LINE__);

    std::vector<const VSigPackMessage*> ordered;
    for (const VSigPackMessage& message : messages)
        ordered.push_back(&message);
    // The sort that runs last decides first: messages go by deadline, equal deadlines by period,
    // and full ties keep the packing order. With (period, deadline) pairs (100, 50), (20, 50) and
    // (10, 80), the second comes first, then the first, then the third. The position becomes the
    // CAN identifier, and on CAN the lower identifier wins arbitration, so the tightest deadline
    // gets the highest priority.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const VSigPackMessage* a, const VSigPackMessage* b) { return a->minPeriod < b->minPeriod; });
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const VSigPackMessage* a, const VSigPackMessage* b) { return a->minDeadline < b->minDeadline; });

    VSgbDeferredUpdates deferred(document);
    // Created only when there are messages to write, so the returns above leave no empty undo
    // step.
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    // Incremented before use, so identifiers and name counters start at 1 and the final value is
    // the number of messages written.
    std::uint16_t counter = 0;
    for (const VSigPackMessage* message : ordered)
        writeMappedMessage(document, *done, *converter, *message, ++counter, settings.namePattern, cycleTime, sendType,
            delayTime, mayChange);
    return counter;
}

} // namespace editor
