// CAN transmit outputs: packing values into frames, periodic and answering frames.
#include "displaysim/can_tx_outputs.h"

#include "displaysim/can_bus.h"
#include "displaysim/can_hal.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/plugin.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace displaysim {

namespace ou = output_util;

namespace {

void putBE(std::uint8_t* at, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - i)));
}

void putLE(std::uint8_t* at, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t floatBits(double v)
{
    const float f = static_cast<float>(v);
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

std::uint64_t doubleBits(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return bits;
}

bool needsNoInput(std::int16_t encoding) { return encoding == 17 || encoding == 18; }

} // namespace

bool CanTxOutput::encode(std::int16_t e, std::int16_t p, double v, const TimeValue& time, std::uint8_t* data)
{
    const auto within = [p](int last) { return p >= 0 && p <= last; };
    const std::uint32_t w = ou::wrapU32(v);
    std::uint8_t* at = data + (p >= 0 && p < 8 ? p : 0);
    switch (e) {
    case 0:
    case 33:
        if (p != 0)
            return false;
        (e == 0 ? putLE : putBE)(data, doubleBits(v), 8);
        return true;
    case 1:
    case 34:
        if (!within(4))
            return false;
        (e == 1 ? putLE : putBE)(at, floatBits(v), 4);
        return true;
    case 2:
    case 4:
        if (!within(4))
            return false;
        putBE(at, w, 4);
        return true;
    case 3:
    case 5:
        if (!within(4))
            return false;
        putLE(at, w, 4);
        return true;
    case 6:
    case 8:
        if (!within(6))
            return false;
        putBE(at, w & 0xFFFF, 2);
        return true;
    case 7:
    case 9:
        if (!within(6))
            return false;
        putLE(at, w & 0xFFFF, 2);
        return true;
    case 10:
    case 11:
        if (!within(7))
            return false;
        *at = static_cast<std::uint8_t>(w);
        return true;
    case 12:
    case 13:
    case 14: {
        if (!within(7))
            return false;
        const std::uint32_t field = e == 12 ? w / 3600000u : e == 13 ? (w % 3600000u) / 60000u : (w % 60000u) / 1000u;
        *at = static_cast<std::uint8_t>(field);
        return true;
    }
    case 15:
    case 16:
        if (!within(6))
            return false;
        (e == 15 ? putBE : putLE)(at, ((w % 3600000u) / 1000u) & 0xFFFF, 2);
        return true;
    case 40:
    case 41:
        if (!within(6))
            return false;
        (e == 40 ? putBE : putLE)(at, w % 1000u, 2);
        return true;
    case 17:
        if (!within(6))
            return false;
        putBE(at, readSerialNumber() & 0xFFFF, 2);
        return true;
    case 18: {
        if (!within(2))
            return false;
        char version[16];
        std::snprintf(version, sizeof version, "%s ", kFirmwareVersion);
        std::memcpy(at, version, 6);
        return true;
    }
    case 32: {
        if (p != 0)
            return false;
        const ScreenMgr* screens = fw().screenMgr.get();
        putBE(data, screens ? screens->setupVersionNumber() : 0, 4);
        putBE(data + 4, screens ? screens->setupVersionLabel() : 0, 4);
        return true;
    }
    case 36:
    case 37:
    case 38:
    case 42:
        if (!within(7))
            return false;
        *at = e == 36 ? time.day : e == 37 ? time.month : e == 38 ? time.year : static_cast<std::uint8_t>(time.year + 20);
        return true;
    default:
        return false;
    }
}

// CanTxOutput

CanTxOutput::CanTxOutput(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

CanTxOutput::~CanTxOutput()
{
    if (sending_)
        if (CanBusMgr* bus = fw().canBus)
            bus->removePeriodic(standard_ ? standardId_ : extendedId_, !standard_, port_);
}

bool CanTxOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT: {
        const std::int16_t n = ou::i16(v);
        if (n < 0)
            return false;
        try {
            encodings_.assign(static_cast<std::size_t>(n), 7);
            positions_.assign(static_cast<std::size_t>(n), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        fieldCount_ = n;
        encodingCount_ = positionCount_ = 0;
        return true;
    }
    case VID_DATA_SPEC:
        if (encodingCount_ >= fieldCount_)
            return false;
        encodings_[static_cast<std::size_t>(encodingCount_++)] = ou::i16(v);
        return true;
    case VID_POS:
        if (positionCount_ >= fieldCount_)
            return false;
        positions_[static_cast<std::size_t>(positionCount_++)] = ou::i16(v);
        return true;
    case VID_CAN_OUTPUT:
        standardId_ = ou::u16(v);
        standard_ = true;
        return true;
    case VID_EXT_CAN_OUTPUT:
        extendedId_ = ou::u32(v);
        standard_ = false;
        return true;
    case VID_CAN_PORT:
        port_ = ou::u8(v);
        return true;
    case VID_ABS_RATE: {
        static constexpr std::uint32_t kPeriods[] = { 10, 20, 50, 100, 200, 500, 1000 };
        const std::uint8_t code = ou::u8(v);
        if (code >= 3 && code <= 9)
            period_ = kPeriods[code - 3];
        return true;
    }
    case VID_BOOL:
        waitForAll_ = ou::u8(v) != 0;
        return true;
    case VID_CAN_DLC:
        length_ = ou::u8(v);
        return true;
    default:
        return false;
    }
}

bool CanTxOutput::start()
{
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        InputSlot& slot = inputs_[k];
        const bool free = k < encodings_.size() && needsNoInput(encodings_[k]);
        slot.have = free;
        if (!free)
            slot.value = 0.0;
    }
    ready_ = true;
    started_ = false;
    return true;
}

void CanTxOutput::take(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (!ready_ || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (slot.value != value || !slot.have)
        valid_ = false;
    slot.previous = slot.value;
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
}

void CanTxOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role) { take(value, stamp, role); }

void CanTxOutput::onInputTime(const TimeValue* time, std::uint32_t stamp, std::uint16_t role)
{
    if (!time)
        return;
    time_ = *time;
    take(static_cast<double>(timeValueToMs(*time)), stamp, role);
}

bool CanTxOutput::compute()
{
    std::memset(data_, 0, sizeof data_);
    if (waitForAll_ && !started_) {
        for (const InputSlot& slot : inputs_)
            if (!slot.have)
                return false;
        started_ = true;
    }
    for (std::size_t k = 0; k < inputs_.size() && k < encodings_.size(); ++k)
        if (inputs_[k].have)
            encode(encodings_[k], positions_[k], inputs_[k].value, time_, data_);
    valid_ = true;
    return true;
}

bool CanTxOutput::update()
{
    const std::uint32_t now = ou::nowMs();
    if (now < lastNow_)
        lastSent_ = 0;
    lastNow_ = now;
    if (std::uint64_t(lastSent_) + period_ >= now || !compute())
        return false;
    CanBusMgr* bus = fw().canBus;
    if (bus && bus->setPeriodic(standard_ ? standardId_ : extendedId_, !standard_, port_, data_, length_, period_)) {
        sending_ = true;
        lastSent_ = now;
    }
    return false;
}

// CanTxWakeupOutput

CanTxWakeupOutput::CanTxWakeupOutput(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

CanTxWakeupOutput::~CanTxWakeupOutput() { stopListening(); }

bool CanTxWakeupOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_CAN_OUTPUT:
        standardId_ = ou::u16(v);
        standard_ = true;
        return true;
    case VID_EXT_CAN_OUTPUT:
        extendedId_ = ou::u32(v);
        standard_ = false;
        return true;
    case VID_CAN_PORT:
        port_ = ou::u8(v);
        return true;
    case VID_CAN_DLC:
        length_ = ou::u8(v);
        return true;
    case VID_MILLISECS:
        period_ = ou::u16(v) == 20 ? 15 : ou::u16(v);
        return true;
    case VID_RESPOND_TO_CAN_CODE:
        respondStdId_ = ou::u16(v);
        respondStd_ = true;
        respondExt_ = false;
        return true;
    case VID_RESPOND_TO_EXT_CAN_CODE:
        respondExtId_ = ou::u32(v);
        respondStd_ = false;
        respondExt_ = true;
        return true;
    case VID_RAW_VALUE_64:
        std::memcpy(data_, v, 8);
        return true;
    default:
        return false;
    }
}

void CanTxWakeupOutput::stopListening()
{
    if (!listening_)
        return;
    listening_ = false;
    if (CanBusMgr* bus = fw().canBus)
        bus->removeReceiver(this, listeningExt_ ? respondExtId_ : respondStdId_, listeningExt_, port_, -1, 0);
}

bool CanTxWakeupOutput::start()
{
    stopListening();
    if (!respondStd_ && !respondExt_)
        return true;
    CanBusMgr* bus = fw().canBus;
    if (!bus)
        return false;
    listeningExt_ = respondExt_;
    listening_ = bus->addReceiver(this, respondExt_ ? respondExtId_ : respondStdId_, respondExt_, port_, 0, -1, 0);
    return listening_;
}

void CanTxWakeupOutput::onInputBytes(const std::uint8_t*, std::uint32_t, std::uint16_t) { requested_ = true; }

bool CanTxWakeupOutput::send()
{
    CanBusMgr* bus = fw().canBus;
    return bus && bus->sendFrame(this, standard_ ? standardId_ : extendedId_, !standard_, port_, data_, length_);
}

bool CanTxWakeupOutput::update()
{
    if (respondStd_ || respondExt_) {
        if (requested_ && send())
            requested_ = false;
        return true;
    }
    const std::uint32_t now = ou::nowMs();
    if (lastSent_ != 0 && (period_ == 0 || std::uint64_t(lastSent_) + period_ >= now))
        return false;
    if (send())
        lastSent_ = now;
    return true;
}

} // namespace displaysim
