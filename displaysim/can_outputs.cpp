// CAN receive outputs: signal decoding by byte mask and by bit field, texts over consecutive
// identifiers, ZuRuR channels.
#include "displaysim/can_outputs.h"

#include "displaysim/can_bus.h"
#include "displaysim/data_mgr.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/gauge.h"
#include "displaysim/zurur.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace displaysim {

namespace ou = output_util;

namespace {

constexpr std::uint16_t kMuxIndexTag = VID_CAN_DBC_MULTIPLEX_INDEX;
constexpr std::uint16_t kMuxIndexProtectedTag = VID_PROTECTED_CAN_DBC_MULTIPLEX_INDEX;

// Multi-byte values of a byte-mask layout in the signal's byte order.
std::uint64_t ordered(const std::uint8_t* bytes, int n, bool littleEndian)
{
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = littleEndian ? bytes[n - 1 - i] : bytes[i];
        v = (v << 8) | b;
    }
    return v;
}

float asFloat(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double asDouble(std::uint64_t bits)
{
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

} // namespace

// Bit-field tables

void BitFieldTable::build(int startBit, int bitLength, bool littleEndian, bool isSigned)
{
    *this = BitFieldTable {};
    if (startBit < 0 || startBit >= 64 || bitLength < 1)
        return;
    const int within = startBit % 8;
    first = startBit / 8;
    if (littleEndian) {
        last = (startBit + bitLength - 1) / 8;
        if (startBit + bitLength - 1 >= 64 || last < first)
            return;
    } else {
        last = first - (within + bitLength - 1) / 8;
        if (last < 0)
            return;
    }
    msb = last;
    int remaining = bitLength;
    const int step = littleEndian ? 1 : -1;
    for (int i = first, distance = 0;; i += step, ++distance) {
        const int shiftHere = distance == 0 ? within : 0;
        const int bits = std::min(remaining, 8 - shiftHere);
        mask[i] = static_cast<std::uint8_t>(((1u << bits) - 1u) << shiftHere);
        shift[i] = shiftHere;
        weight[i] = distance == 0 ? 1 : (std::uint64_t(1) << (8 * distance - within));
        remaining -= bits;
        if (i == last)
            break;
    }
    if (isSigned) {
        for (int bit = 7; bit >= 0; --bit)
            if (mask[msb] & (1u << bit)) {
                signMask = static_cast<std::uint8_t>(1u << bit);
                mask[msb] = static_cast<std::uint8_t>(mask[msb] & ~signMask);
                break;
            }
    }
    valid = true;
}

double BitFieldTable::sum(const std::uint8_t* data, bool inverted) const
{
    double total = 0.0;
    const int low = std::min(first, last), high = std::max(first, last);
    for (int i = low; i <= high; ++i) {
        const std::uint8_t byte = inverted ? static_cast<std::uint8_t>(~data[i]) : data[i];
        total += static_cast<double>(std::uint64_t((byte & mask[i]) >> shift[i]) * weight[i]);
    }
    return total;
}

// CanOutput

CanOutput::CanOutput(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

CanOutput::~CanOutput() { unregister(); }

bool CanOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_CANCODE:
    case VID_PROTECTED_CANCODE:
        standardId_ = ou::u16(v);
        extendedId_ = 0xFFFFFFFF;
        standard_ = true;
        return true;
    case VID_EXT_CAN_CODE:
    case VID_PROTECTED_EXT_CAN_CODE:
        extendedId_ = ou::u32(v);
        standardId_ = 0xFFFF;
        standard_ = false;
        return true;
    case VID_CANMASK: {
        const std::uint8_t b = ou::u8(v);
        static constexpr std::uint8_t kMasks[] = { 1, 2, 3, 4, 8, 12, 16, 32, 48, 64, 128, 192 };
        if (std::find(std::begin(kMasks), std::end(kMasks), b) != std::end(kMasks))
            layout_ = static_cast<std::uint16_t>(layout_ + b);
        return true;
    }
    case VID_COMCODE_EX:
        layout_ = static_cast<std::uint16_t>(layout_ + (ou::u16(v) & 0xFF00));
        return true;
    case VID_CAN_PORT:
        port_ = static_cast<std::uint8_t>(ou::u8(v) - 1);
        return true;
    case VID_REL_RATE:
        requestRate_ = ou::u8(v);
        return true;
    case VID_ABS_RATE:
    case VID_OBDII_MODE:
        return true;
    case VID_LOG_INDEX:
        logIndex_ = ou::u8(v);
        return true;
    case VID_BOOL:
    case VID_PROTECTED_LITTLE_ENDIAN:
        littleEndian_ = ou::u8(v) != 0;
        return true;
    case VID_CAN_DBC_START_BIT:
    case VID_PROTECTED_CAN_DBC_START_BIT:
        startBit_ = ou::u8(v);
        bitField_ = true;
        return true;
    case VID_CAN_DBC_LENGTH:
    case VID_PROTECTED_CAN_DBC_LENGTH:
        bitLength_ = ou::u8(v);
        bitField_ = true;
        return true;
    case VID_CAN_DBC_DATA_TYPE:
    case VID_PROTECTED_CAN_DBC_DATA_TYPE:
        dataType_ = ou::u8(v);
        bitField_ = true;
        return true;
    case VID_CAN_MULTIPLEX_START_BIT:
        muxStartBit_ = ou::u8(v);
        return true;
    case VID_CAN_MULTIPLEX_LENGTH:
        muxLength_ = ou::u8(v);
        return true;
    case kMuxIndexTag:
    case kMuxIndexProtectedTag:
        muxIndex_ = ou::u32(v);
        multiplexed_ = true;
        return true;
    case VID_BYTE_MASK:
        byteMask_ = static_cast<std::uint8_t>(ou::u32(v));
        byteMaskLog_ = true;
        return true;
    case VID_OBDII_PID:
        obdPid_ = ou::u8(v);
        obd_ = true;
        return true;
    case VID_EXTENDED_OBDII_PID:
        extendedPid_ = ou::u16(v);
        obd_ = true;
        obdExtendedPid_ = true;
        return true;
    case VID_EXTENDED_OBDII_SIZE:
        obdSize_ = ou::u8(v);
        return true;
    case VID_INITIAL_VALUE_DOUBLE:
        initialValue_ = ou::f64(v);
        hasInitial_ = true;
        return true;
    default:
        return false;
    }
}

bool CanOutput::registerWithBus()
{
    CanBusMgr* bus = fw().canBus;
    if (!bus)
        return false;
    const std::uint32_t id = standard_ ? standardId_ : extendedId_;
    if (obd_)
        registered_ = bus->addRequest(this, id, !standard_, obdPid_, requestRate_, port_, logCode_, extendedPid_,
            obdExtendedPid_ ? 1 : 0, obdSize_);
    else
        registered_ = bus->addReceiver(this, id, !standard_, port_, logCode_, -1, 0);
    return registered_;
}

void CanOutput::unregister()
{
    if (!registered_)
        return;
    registered_ = false;
    CanBusMgr* bus = fw().canBus;
    if (!bus)
        return;
    const std::uint32_t id = standard_ ? standardId_ : extendedId_;
    if (obd_)
        bus->removeRequest(this, id, !standard_, obdPid_, requestRate_, port_, extendedPid_, obdExtendedPid_ ? 1 : 0);
    else
        bus->removeReceiver(this, id, !standard_, port_, -1, 0);
}

bool CanOutput::start()
{
    clearInputs();
    valid_ = false;
    haveData_ = false;
    std::memset(data_, 0, sizeof data_);
    std::fill(std::begin(rawBytes_), std::end(rawBytes_), 0);
    if (bitField_) {
        signalTable_.build(startBit_, bitLength_, littleEndian_, dataType_ == 0);
        if (multiplexed_)
            muxTable_.build(muxStartBit_, muxLength_, false, false);
    }
    logCode_ = 0;
    if (logIndex_ != 255) {
        if (byteMaskLog_) {
            rawByteCount_ = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (byteMask_ & (1u << bit))
                    rawBytes_[rawByteCount_++] = bit;
            logCode_ = static_cast<std::uint16_t>(((port_ * 16 + rawByteCount_ + 15) * 256 + logIndex_) & 0xFFFF);
        } else {
            logCode_ = static_cast<std::uint16_t>(0x300 + logIndex_);
        }
    }
    if (obd_ && multiplexed_ && muxIndex_ > 255) {
        twoFrame_ = true;
        firstOffset_ = static_cast<std::int32_t>((muxIndex_ >> 12) & 15);
        totalLength_ = static_cast<std::int32_t>((muxIndex_ >> 8) & 15);
        muxIndex_ &= 0xFF;
    }
    // A second start (the output became persistent) registers once, not twice.
    unregister();
    return registerWithBus();
}

void CanOutput::releaseInputs()
{
    unregister();
    Output::releaseInputs();
}

void CanOutput::onInputInteger(std::int32_t, std::uint32_t stamp, std::uint16_t role)
{
    if (role != 1)
        return;
    haveData_ = true;
    stamp_ = stamp;
    valid_ = false;
}

void CanOutput::onInputBytes(const std::uint8_t* frame, std::uint32_t stamp, std::uint16_t)
{
    if (!bitField_) {
        std::memcpy(data_, frame, 8);
        stamp_ = stamp;
        haveData_ = true;
        valid_ = false;
        compute();
        if (DataMgr* data = fw().dataMgr.get())
            data->setValue(value_, stamp_, static_cast<std::int16_t>(logCode_));
        return;
    }
    const std::uint8_t* bytes = frame;
    if (multiplexed_) {
        std::uint32_t mux = 0;
        if (muxTable_.valid)
            for (int i = muxTable_.last; i <= muxTable_.first; ++i)
                mux += static_cast<std::uint32_t>(((frame[i] & muxTable_.mask[i]) >> muxTable_.shift[i]) * muxTable_.weight[i]);
        if (twoFrame_) {
            // The two parts stay inside the 8-byte assembly whatever the layout asks for.
            const int firstPart = std::clamp(8 - firstOffset_, 0, 8);
            if (mux == muxIndex_) {
                std::memset(assembly_, 0, sizeof assembly_);
                std::memcpy(assembly_, frame + (8 - firstPart), static_cast<std::size_t>(firstPart));
                firstPartSeen_ = true;
                return;
            }
            if (!firstPartSeen_ || mux != muxIndex_ + 1)
                return;
            const int rest = std::clamp(totalLength_ - firstPart, 0, std::min(7, 8 - firstPart));
            std::memcpy(assembly_ + firstPart, frame + 1, static_cast<std::size_t>(rest));
            firstPartSeen_ = false;
            bytes = assembly_;
        } else if (mux != muxIndex_) {
            return;
        }
    }
    std::memcpy(data_, bytes, 8);
    haveData_ = true;
    stamp_ = stamp;
    decodeBitField();
    if (logIndex_ != 255 && byteMaskLog_)
        if (DataMgr* data = fw().dataMgr.get())
            for (int k = 0; k < rawByteCount_; ++k)
                data->blocks[logIndex_][static_cast<std::size_t>(k)] = data_[rawBytes_[k]];
}

bool CanOutput::decodeBitField()
{
    valid_ = false;
    if (dataType_ == 3) {
        std::uint8_t bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = littleEndian_ ? data_[i] : data_[7 - i];
        double d;
        std::memcpy(&d, bytes, 8);
        value_ = d;
        valid_ = true;
        return true;
    }
    const BitFieldTable& t = signalTable_;
    if (!t.valid)
        return false;
    switch (dataType_) {
    case 0:
        value_ = (data_[t.msb] & t.signMask) ? -(t.sum(data_, true) + 1.0) : t.sum(data_, false);
        break;
    case 1:
        value_ = t.sum(data_, false);
        break;
    case 2: {
        std::uint32_t bits = 0;
        const int low = std::min(t.first, t.last), high = std::max(t.first, t.last);
        for (int i = low; i <= high; ++i)
            bits += static_cast<std::uint32_t>(((data_[i] & t.mask[i]) >> t.shift[i]) * t.weight[i]);
        value_ = asFloat(bits);
        break;
    }
    default:
        return false;
    }
    valid_ = true;
    return true;
}

bool CanOutput::compute()
{
    if (!haveData_) {
        if (!hasInitial_)
            return false;
        value_ = initialValue_;
        return true;
    }
    if (valid_)
        return true;
    if (bitField_)
        return decodeBitField();
    const std::uint8_t* b = data_;
    const int low = layout_ & 0xFF;
    int at = -1;
    for (int i = 0; i < 8; ++i)
        if (low == (1 << i))
            at = i;
    switch (layout_ >> 8) {
    case 0:
        if (layout_ == 0)
            value_ = 0.0;
        else if (at >= 0)
            value_ = b[at];
        else if (low == 0x03 || low == 0x0C || low == 0x30 || low == 0xC0)
            value_ = static_cast<double>(ordered(b + (low == 0x03 ? 0 : low == 0x0C ? 2 : low == 0x30 ? 4 : 6), 2, littleEndian_));
        break;
    case 1:
        if (at >= 0 && at <= 4)
            value_ = asFloat(static_cast<std::uint32_t>(ordered(b + at, 4, littleEndian_)));
        break;
    case 2:
        if (low == 1)
            value_ = asDouble(ordered(b, 8, littleEndian_));
        break;
    case 3:
        if (at >= 0 && at <= 4)
            value_ = static_cast<double>(ordered(b + at, 4, littleEndian_));
        break;
    case 4:
        if (low == 1)
            value_ = static_cast<double>(ordered(b, 8, littleEndian_));
        break;
    default:
        break;
    }
    valid_ = true;
    return true;
}

bool CanOutput::update()
{
    if (!compute())
        return false;
    return publishValue(value_, stamp_);
}

// ECUStrOutput

ECUStrOutput::ECUStrOutput(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

ECUStrOutput::~ECUStrOutput() { stopListening(); }

bool ECUStrOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT:
        length_ = ou::i16(v);
        return true;
    case VID_CANCODE:
        standardId_ = ou::u16(v);
        extendedId_ = 0xFFFFFFFF;
        standard_ = true;
        return true;
    case VID_EXT_CAN_CODE:
        extendedId_ = ou::u32(v);
        standardId_ = 0xFFFF;
        standard_ = false;
        return true;
    case VID_CANMASK: {
        std::uint8_t b = ou::u8(v);
        if (b == 12)
            b = 4;
        else if (b == 48)
            b = 16;
        else if (b == 192)
            b = 64;
        else if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 32 && b != 64 && b != 128)
            b = 1;
        firstByte_ = 0;
        while (!(b & (1u << firstByte_)))
            ++firstByte_;
        return true;
    }
    case VID_CAN_PORT:
        port_ = static_cast<std::uint8_t>(ou::u8(v) - 1);
        return true;
    case VID_COMCODE:
        return true;
    default:
        return false;
    }
}

bool ECUStrOutput::listen()
{
    CanBusMgr* bus = fw().canBus;
    if (!bus)
        return false;
    listening_ = bus->addReceiver(this, standard_ ? currentStdId_ : currentExtId_, !standard_, port_, 0, -1, 0);
    return listening_;
}

void ECUStrOutput::stopListening()
{
    if (!listening_)
        return;
    listening_ = false;
    if (CanBusMgr* bus = fw().canBus)
        bus->removeReceiver(this, standard_ ? currentStdId_ : currentExtId_, !standard_, port_, -1, 0);
}

bool ECUStrOutput::start()
{
    stopListening();
    const int length = std::max<int>(length_, 0);
    try {
        text_.assign(static_cast<std::size_t>(length) + 2, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    collecting_ = true;
    position_ = 0;
    divider_ = 0;
    if (length == 0) {
        waitingFrame_ = false;
        return true;
    }
    waitingFrame_ = true;
    frameIndex_ = 0;
    currentStdId_ = standardId_;
    currentExtId_ = extendedId_;
    return listen();
}

void ECUStrOutput::onInputBytes(const std::uint8_t* frame, std::uint32_t stamp, std::uint16_t)
{
    if (!waitingFrame_ || length_ <= 0)
        return;
    waitingFrame_ = false;
    const int length = length_;
    int from, to, pos;
    if (frameIndex_ == 0) {
        from = firstByte_;
        to = std::min(7, firstByte_ + length - 1);
        pos = 0;
    } else {
        from = 0;
        to = std::min(7, firstByte_ + length - 8 * frameIndex_ - 1);
        pos = 8 * frameIndex_ - firstByte_;
    }
    for (int i = from; i <= to && pos < length; ++i, ++pos) {
        const char c = static_cast<char>(frame[i]);
        if (collecting_) {
            text_[static_cast<std::size_t>(pos)] = c;
            if ((pos + 1) % length == 0) {
                collecting_ = false;
                freshText_ = true;
                stamp_ = stamp;
            }
        } else if (text_[static_cast<std::size_t>(pos)] != c) {
            collecting_ = true;
            restart_ = true;
        }
    }
}

bool ECUStrOutput::update()
{
    if (!collecting_ && freshText_) {
        freshText_ = false;
        publishBytes(text_.data(), stamp_);
    }
    if (waitingFrame_)
        return true;
    if (length_ <= 0)
        return false;
    if (!collecting_) {
        const bool go = divider_ == 0;
        divider_ = (divider_ + 1) % 10;
        if (!go)
            return true;
    }
    CanBusMgr* bus = fw().canBus;
    if (!bus || !bus->removeReceiver(this, standard_ ? currentStdId_ : currentExtId_, !standard_, port_, -1, 0))
        return false;
    listening_ = false;
    ++frameIndex_;
    if (restart_ || frameIndex_ >= (length_ + firstByte_ - 1) / 8 + 1) {
        frameIndex_ = 0;
        restart_ = false;
        currentStdId_ = standardId_;
        currentExtId_ = extendedId_;
    } else if (standard_) {
        currentStdId_ = static_cast<std::uint16_t>(currentStdId_ + 0x2000);
    } else {
        currentExtId_ += 0x800;
    }
    waitingFrame_ = true;
    return listen();
}

void ECUStrOutput::takeCharacter(std::uint8_t c, std::uint32_t stamp)
{
    if (length_ <= 0)
        return;
    auto& slot = text_[static_cast<std::size_t>(position_)];
    if (collecting_) {
        slot = static_cast<char>(c);
        position_ = static_cast<std::int16_t>((position_ + 1) % length_);
        if (position_ == 0) {
            collecting_ = false;
            freshText_ = true;
            stamp_ = stamp;
        }
    } else if (slot == static_cast<char>(c)) {
        position_ = static_cast<std::int16_t>((position_ + 1) % length_);
    } else {
        collecting_ = true;
        position_ = 0;
    }
}

void ECUStrOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1)
        takeCharacter(static_cast<std::uint8_t>(ou::wrapU32(value)), stamp);
}

void ECUStrOutput::onInputInteger(std::int32_t value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1)
        takeCharacter(static_cast<std::uint8_t>(value), stamp);
}

// ZururCANOutput

ZururCANOutput::ZururCANOutput(const char* name, std::uint16_t referenceIndex)
    : Output(name, referenceIndex)
{
}

bool ZururCANOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_IDNUM:
        channel_ = ou::u16(v);
        return true;
    case VID_CANCODE:
        identifier_ = ou::u16(v);
        return true;
    case VID_CAN_PORT:
        port_ = ou::u8(v);
        return true;
    case VID_DATA_TYPE:
        dataType_ = ou::u8(v);
        return true;
    default:
        return false;
    }
}

bool ZururCANOutput::start()
{
    if (port_ > 1 || fw().zurur[port_])
        return true;
    try {
        fw().zurur[port_] = std::make_unique<ZururDataMgr>(port_, identifier_, dataType_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return fw().zurur[port_]->start();
}

bool ZururCANOutput::update()
{
    if (port_ > 1 || !fw().zurur[port_])
        return false;
    std::uint16_t value = 0;
    std::uint32_t time = 0;
    if (!fw().zurur[port_]->channelValue(channel_, value, time))
        return false;
    return publishValue(static_cast<double>(value), time);
}

} // namespace displaysim
