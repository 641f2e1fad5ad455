#include "trelliq/can/can_transmit.h"

#include <algorithm>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/base/format.h"

namespace {

vork::String tr(const char* text)
{
    return vork::translate(vork::String(text));
}

const char* const kHideText = "Set CAN Transmit Message Hide State";
const wchar_t* const kScalingPrefix = L"__cantx_signal_";

/// The channel's own item when the channel is a hidden CAN frame of the port with a marker sensor
/// of the type; null otherwise.
SetupItemPtr frameItem(const vork::GuardedPtr<Channel>& channel, int port, std::uint16_t markerTid)
{
    SetupChannel* own = setupChannelOf(channel.get());
    if (!own || !own->item())
        return nullptr;
    SetupItemPtr item = own->item();
    if (item->getValueT<std::uint8_t>(VID_CAN_PORT, 0) != port)
        return nullptr;
    SetupItemPtr sensor = SetupChannel::sensorOf(item.get());
    if (!sensor || sensor->tid() != markerTid)
        return nullptr;
    return item;
}

void hide(SetupItem& item)
{
    if (item.getValueT<std::uint8_t>(VID_HIDDEN, 0) != 0)
        return;
    SetupUndoScope scope(item, tr(kHideText));
    item.insertValueT<std::uint8_t>(VID_HIDDEN, 1);
}

/// The root's marker item of the type, appended and named when there is none.
SetupItemPtr markerItem(SetupModel& setup, std::uint16_t tid, const char* name)
{
    SetupItemPtr root = setup.setupItem();
    if (SetupItemPtr found = root->childItem(tid, 0))
        return found;
    SetupItemPtr made = root->appendChild(tid);
    if (made)
        made->insertString(VID_NAME, name);
    return made;
}

/// Appends a hidden frame channel of the port pointing at the marker; null when the store refused.
SetupItemPtr appendFrameChannel(SetupModel& setup, const vork::String& name, int port, SetupItem* marker)
{
    SetupItemPtr item = setup.setupItem()->appendChild(TID_OUTPUT);
    if (!item)
        return nullptr;
    item->insertUtf16(VID_NAME, name);
    item->insertValueT<std::uint8_t>(VID_CAN_PORT, static_cast<std::uint8_t>(port));
    item->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
    if (marker)
        item->createReference(65, VID_NAME, marker);
    return item;
}

/// The unified channel of a new channel item after the channel layer caught up; which step failed
/// is told by failure (1 no setup channel, 2 no unified channel).
vork::GuardedPtr<Channel> channelOfNewItem(SetupModel& setup, SetupItem* item, int& failure)
{
    setup.flushNodeEvents();
    UnifiedChannelModel& channels = setup.channelModel();
    SetupChannel* own = item ? channels.master().channelForItem(item) : nullptr;
    if (!own) {
        failure = 1;
        return {};
    }
    UnifiedChannel* unified = channels.unifiedFor(*own);
    if (!unified) {
        failure = 2;
        return {};
    }
    failure = 0;
    return vork::GuardedPtr<Channel>(unified);
}

[[noreturn]] void failCreation(SetupUndoScope& scope, const char* text, int failure)
{
    scope.cancel();
    vork::String message = tr(text);
    if (failure > 1)
        message += vork::String(" (") + vork::String(std::to_string(failure).c_str()) + vork::String(")");
    throw vork::InternalException(message);
}

} // namespace

// --- CanRequestItem

CanRequestItem::CanRequestItem(const vork::GuardedPtr<Channel>& ch, int port)
{
    SetupItemPtr own = frameItem(ch, port, TID_CAN_TX_WAKEUP);
    if (!own)
        return;
    channel = ch;
    item = own;
    hide(*item);
}

CanRequestItem CanRequestItem::create(SetupModel& setup, const CanRequestItem& templ, int port)
{
    const char* failureText = "Unexpected failure to create request item";
    SetupUndoScope scope(setup, tr("Create CAN request item"));
    const vork::String name = setup.uniqueChannelName("CAN Request P" + std::to_string(port + 1) + "-", "");
    SetupItemPtr marker = markerItem(setup, TID_CAN_TX_WAKEUP, "CANTXWAKEUP");
    SetupItemPtr item = appendFrameChannel(setup, name, port, marker.get());
    const std::uint16_t period = templ.channel ? templ.rate() : 100;
    if (item) {
        canid::writeOutput(*item, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, 0x100);
        item->insertValueT<std::uint16_t>(VID_MILLISECS, period);
        item->insertValueT<std::uint8_t>(VID_CAN_DLC, 8);
        item->insertValueT<std::uint64_t>(VID_RAW_VALUE_64, 0);
        setup.addMonitorChannel(item.get());
    }
    int failure = 0;
    vork::GuardedPtr<Channel> ch = channelOfNewItem(setup, item.get(), failure);
    if (failure)
        failCreation(scope, failureText, failure);
    CanRequestItem made(ch, port);
    if (made.isEmpty())
        failCreation(scope, failureText, 3);
    return made;
}

vork::String CanRequestItem::name() const
{
    return channel ? channel->getName() : vork::String();
}

vork::CanId CanRequestItem::canId() const
{
    return isEmpty() ? 0 : canid::readOutput(*item, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT);
}

std::uint16_t CanRequestItem::rate() const
{
    return isEmpty() ? 0 : item->getValueT<std::uint16_t>(VID_MILLISECS, 0);
}

bool CanRequestItem::hasRespondTo() const
{
    return !isEmpty() && (item->hasValue(VID_RESPOND_TO_EXT_CAN_CODE) || item->hasValue(VID_RESPOND_TO_CAN_CODE));
}

vork::CanId CanRequestItem::respondToId() const
{
    if (isEmpty())
        return 0;
    return canid::readCode(*item, VID_RESPOND_TO_CAN_CODE, VID_RESPOND_TO_EXT_CAN_CODE).value_or(0);
}

std::uint8_t CanRequestItem::length() const
{
    return isEmpty() ? 8 : item->getValueT<std::uint8_t>(VID_CAN_DLC, 8);
}

std::uint64_t CanRequestItem::value() const
{
    return isEmpty() ? 0 : item->getValueT<std::uint64_t>(VID_RAW_VALUE_64, 0);
}

std::uint64_t CanRequestItem::byteAt(int i) const
{
    return value() >> ((8u * static_cast<unsigned>(i)) % 64u);
}

void CanRequestItem::setCanId(vork::CanId id)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message CAN ID"));
    canid::writeOutput(*item, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, id);
}

void CanRequestItem::setRate(std::uint16_t ms)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message Rate"));
    item->insertValueT<std::uint16_t>(VID_MILLISECS, ms);
    clearRespondTo();
}

void CanRequestItem::setRespondTo(vork::CanId id)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message Respond-to CAN ID"));
    canid::writeCode(*item, VID_RESPOND_TO_CAN_CODE, VID_RESPOND_TO_EXT_CAN_CODE, id);
}

void CanRequestItem::clearRespondTo()
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Clear CAN Transmit Message Respond-to CAN ID"));
    item->deleteValue(VID_RESPOND_TO_CAN_CODE);
    item->deleteValue(VID_RESPOND_TO_EXT_CAN_CODE);
}

void CanRequestItem::setLength(std::uint8_t length)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message DLC"));
    item->insertValueT<std::uint8_t>(VID_CAN_DLC, std::min<std::uint8_t>(length, 8));
}

void CanRequestItem::setValue(std::uint64_t v)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message Value"));
    item->insertValueT<std::uint64_t>(VID_RAW_VALUE_64, v);
}

void CanRequestItem::setByteAt(int i, std::uint8_t byte)
{
    if (isEmpty())
        return;
    const unsigned shift = (8u * static_cast<unsigned>(i)) % 64u;
    const std::uint64_t v = (value() & ~(std::uint64_t(0xFF) << shift)) | (std::uint64_t(byte) << shift);
    setValue(v);
}

void CanRequestItem::setHidden()
{
    if (!isEmpty())
        hide(*item);
}

void CanRequestItem::remove()
{
    if (channel)
        channel->remove();
}

// --- CanTransmitMsg

CanTransmitMsg::CanTransmitMsg(const vork::GuardedPtr<Channel>& ch, int port)
{
    SetupItemPtr own = frameItem(ch, port, TID_CAN_OUTPUT_SSR);
    if (!own)
        return;
    channel = ch;
    item = own;
    hide(*item);
}

CanTransmitMsg CanTransmitMsg::create(SetupModel& setup, const CanTransmitMsg& templ, int port)
{
    const char* failureText = "Unexpected failure to create CAN transmit message";
    SetupUndoScope scope(setup, tr("Create CAN transmit output"));
    const vork::String name = setup.uniqueChannelName("CAN Tx" + std::to_string(port + 1) + "-", "");
    SetupItemPtr marker = markerItem(setup, TID_CAN_OUTPUT_SSR, "CANOUTSSR");
    SetupItemPtr item = appendFrameChannel(setup, name, port, marker.get());
    const std::uint8_t rate = templ.channel ? templ.rate() : 8;
    if (item) {
        canid::writeOutput(*item, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, 0x100);
        item->insertValueT<std::uint8_t>(VID_ABS_RATE, rate);
        item->insertValueT<std::uint8_t>(VID_CAN_DLC, 8);
        setup.addMonitorChannel(item.get());
    }
    int failure = 0;
    vork::GuardedPtr<Channel> ch = channelOfNewItem(setup, item.get(), failure);
    if (failure)
        failCreation(scope, failureText, failure);
    CanTransmitMsg made(ch, port);
    if (made.isEmpty())
        failCreation(scope, failureText, 3);
    return made;
}

vork::String CanTransmitMsg::name() const
{
    return channel ? channel->getName() : vork::String();
}

vork::CanId CanTransmitMsg::canId() const
{
    return isEmpty() ? 0 : canid::readOutput(*item, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT);
}

std::uint8_t CanTransmitMsg::rate() const
{
    return isEmpty() ? 0 : item->getValueT<std::uint8_t>(VID_ABS_RATE, 0);
}

std::uint8_t CanTransmitMsg::length() const
{
    return isEmpty() ? 8 : item->getValueT<std::uint8_t>(VID_CAN_DLC, 8);
}

bool CanTransmitMsg::isEnabled() const
{
    return isEmpty() || item->getValueT<std::uint8_t>(VID_ENABLED, 1) != 0;
}

int CanTransmitMsg::signalCount() const
{
    return isEmpty() ? 0 : item->childCount(TID_GROUP);
}

CanTransmitSignal CanTransmitMsg::signalAt(int i) const
{
    if (isEmpty())
        return CanTransmitSignal();
    return CanTransmitSignal(item->childItem(TID_GROUP, static_cast<std::uint16_t>(i)));
}

void CanTransmitMsg::setEnabled(bool enabled)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr(enabled ? "Enable CAN Transmit message" : "Disable CAN Transmit message"));
    item->insertValueT<std::uint8_t>(VID_ENABLED, enabled ? 1 : 0);
}

void CanTransmitMsg::setCanId(vork::CanId id)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message CAN ID"));
    canid::writeOutput(*item, VID_CAN_OUTPUT, VID_EXT_CAN_OUTPUT, id);
}

void CanTransmitMsg::setRate(std::uint8_t rate)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message Rate"));
    item->insertValueT<std::uint8_t>(VID_ABS_RATE, rate);
}

void CanTransmitMsg::setLength(std::uint8_t length)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN Transmit Message DLC"));
    item->insertValueT<std::uint8_t>(VID_CAN_DLC, std::min<std::uint8_t>(length, 8));
}

void CanTransmitMsg::setHidden()
{
    if (!isEmpty())
        hide(*item);
}

void CanTransmitMsg::remove()
{
    if (channel)
        channel->remove();
}

SetupItemPtr CanTransmitMsg::addSignal(int index)
{
    if (isEmpty())
        return nullptr;
    CanTransmitSignal reference;
    if (index >= 0) {
        if (index > 0xFFFF)
            throw vork::InternalException(tr("Narrowing conversion out of range"));
        reference = signalAt(index);
    }
    SetupUndoScope scope(*item, tr("Add CAN transmit signal"));
    SetupItemPtr made = item->insertChild(TID_GROUP, index < 0 ? -1 : index + 1);
    if (made && !reference.isEmpty()) {
        CanTransmitSignal signal(made);
        const std::uint16_t type = reference.type();
        const int size = transmitTypeSize(type);
        signal.setType(type);
        const int position = std::min(reference.bytePosition() + size, 8 - size);
        signal.setBytePosition(static_cast<std::uint16_t>(std::max(position, 0)));
    }
    return made;
}

// --- CanTransmitSignal

std::uint16_t CanTransmitSignal::type() const
{
    return isEmpty() ? 11 : item->getValueT<std::uint16_t>(VID_DATA_SPEC, 11);
}

std::uint16_t CanTransmitSignal::bytePosition() const
{
    return isEmpty() ? 0 : item->getValueT<std::uint16_t>(VID_POS, 0);
}

double CanTransmitSignal::multiplier() const
{
    return isEmpty() ? 1.0 : item->getValueT<double>(VID_MULTIPLIER, 1.0);
}

double CanTransmitSignal::offset() const
{
    return isEmpty() ? 0.0 : item->getValueT<double>(VID_OFFSET, 0.0);
}

vork::UnitAndQuantity CanTransmitSignal::units() const
{
    if (isEmpty() || !item->hasValue(VID_UNITS))
        return vork::UnitAndQuantity();
    return vork::UnitAndQuantity::fromText(item->getString(VID_UNITS));
}

vork::GuardedPtr<Channel> CanTransmitSignal::referencedChannel() const
{
    if (isEmpty())
        return {};
    SetupItemPtr target = item->getReference(1);
    if (!target)
        return {};
    UnifiedChannel* unified = item->setup().channelModel().unifiedForItem(target.get());
    return vork::GuardedPtr<Channel>(unified);
}

vork::GuardedPtr<Channel> CanTransmitSignal::sourceChannel() const
{
    vork::GuardedPtr<Channel> c = referencedChannel();
    if (c && isScalingChannel(c.get()))
        return c->getPrimarySource();
    return c;
}

vork::String CanTransmitSignal::sourceName() const
{
    vork::GuardedPtr<Channel> s = sourceChannel();
    return s ? s->getDisplayName() : vork::String();
}

bool CanTransmitSignal::needsScalingChannel() const
{
    if (multiplier() != 1.0 || offset() != 0.0)
        return true;
    if (isEmpty() || !item->hasValue(VID_UNITS))
        return false;
    const vork::String text = item->getString(VID_UNITS);
    return !text.empty() && !text.startsWith(L"unitless:");
}

bool CanTransmitSignal::isScalingChannel(const Channel* channel)
{
    return channel && channel->getName().startsWith(kScalingPrefix);
}

void CanTransmitSignal::setType(std::uint16_t code)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item,
        vork::FormatArgs(tr("Set CAN transmit signal type to %0")).arg(transmitTypeName(code)).str());
    item->insertValueT<std::uint16_t>(VID_DATA_SPEC, code);
}

void CanTransmitSignal::setBytePosition(std::uint16_t position)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item,
        vork::FormatArgs(tr("Set CAN transmit signal byte position to %0")).argNumber(position).str());
    item->insertValueT<std::uint16_t>(VID_POS, position);
}

void CanTransmitSignal::setMultiplier(double value)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, vork::FormatArgs(tr("Set CAN transmit signal multiplier to %0")).argReal(value).str());
    double current = 0;
    if (item->getValueTP<double>(VID_MULTIPLIER, &current) && current == value)
        return;
    item->insertValueT<double>(VID_MULTIPLIER, value);
    updateScalingChannel();
}

void CanTransmitSignal::setOffset(double value)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, vork::FormatArgs(tr("Set CAN transmit signal scale offset to %0")).argReal(value).str());
    double current = 0;
    if (item->getValueTP<double>(VID_OFFSET, &current) && current == value)
        return;
    item->insertValueT<double>(VID_OFFSET, value);
    updateScalingChannel();
}

void CanTransmitSignal::setUnits(const vork::UnitAndQuantity& units)
{
    if (isEmpty())
        return;
    const vork::String text = units.text();
    SetupUndoScope scope(*item, vork::FormatArgs(tr("Set CAN transmit signal units to %0")).arg(text).str());
    const vork::String before = item->getString(VID_UNITS);
    item->insertUtf16(VID_UNITS, text);
    if (item->getString(VID_UNITS) != before)
        updateScalingChannel();
}

void CanTransmitSignal::setSourceChannel(const vork::GuardedPtr<Channel>& source)
{
    if (isEmpty())
        return;
    SetupUndoScope scope(*item, tr("Set CAN transmit signal source channel"));
    vork::GuardedPtr<Channel> current = referencedChannel();
    if (current && isScalingChannel(current.get())) {
        if (source)
            current->setSource(1, source);
        else
            current->remove();
        return;
    }
    if (source) {
        if (needsScalingChannel()) {
            createScalingChannel(source);
        } else if (SetupChannel* own = setupChannelOf(source.get())) {
            item->setReference(1, own->item().get());
        }
    } else if (item->hasReference(1)) {
        item->removeReference(1);
    }
}

void CanTransmitSignal::remove()
{
    if (isEmpty())
        return;
    item->remove();
    item = nullptr;
}

void CanTransmitSignal::writeScaling(Channel& scaling)
{
    double m = multiplier();
    if (m == 0)
        m = 1;
    const double o = offset();
    if (SetupChannel* own = setupChannelOf(&scaling)) {
        if (SetupItemPtr sensor = own->getSensor()) {
            sensor->insertValueT<double>(VID_MULTIPLIER, 1.0 / m);
            sensor->insertValueT<double>(VID_OFFSET, -o / m);
        }
    }
    scaling.setInputUnits(units());
}

void CanTransmitSignal::updateScalingChannel()
{
    vork::GuardedPtr<Channel> c = referencedChannel();
    if (!c)
        return;
    if (isScalingChannel(c.get())) {
        if (needsScalingChannel()) {
            writeScaling(*c);
            return;
        }
        vork::GuardedPtr<Channel> s = c->getPrimarySource();
        SetupItemPtr sourceItem;
        if (SetupChannel* own = setupChannelOf(s.get()))
            sourceItem = own->item();
        c->remove();
        if (sourceItem && sourceItem->isValid())
            item->setReference(1, sourceItem.get());
        return;
    }
    if (needsScalingChannel())
        createScalingChannel(c);
}

void CanTransmitSignal::createScalingChannel(const vork::GuardedPtr<Channel>& source)
{
    SetupModel& setup = dynamic_cast<SetupModel&>(item->setup());
    const vork::String name = setup.uniqueChannelName("__cantx_signal_", "");
    SetupItemPtr made = setup.addAutoChannel(6, name);
    if (!made)
        return;
    made->insertValueT<std::uint8_t>(VID_HIDDEN, 1);
    int failure = 0;
    vork::GuardedPtr<Channel> scaling = channelOfNewItem(setup, made.get(), failure);
    if (!scaling)
        return;
    scaling->setUnitsMode(UnitsMode::Output);
    writeScaling(*scaling);
    if (source)
        scaling->setSource(1, source);
    setup.flushNodeEvents();
    item->setReference(1, made.get());
}
