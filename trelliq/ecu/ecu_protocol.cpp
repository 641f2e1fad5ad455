#include "trelliq/ecu/ecu_protocol.h"

#include <algorithm>
#include <cstring>

namespace vorkcom {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// The largest data length whose size code fits the four bits of the long and extended forms.
constexpr std::uint32_t kLargestSized = 32768;

// Floor of log2; 0 for 0.
std::uint32_t highestBit(std::uint32_t value)
{
    std::uint32_t k = 0;
    while (value > 1) {
        value >>= 1;
        ++k;
    }
    return k;
}

std::uint8_t xorOf(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}

bool isFailureReply(ByteSpan bytes)
{
    return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF && bytes[3] == 0xFF;
}

bool shortReadFits(const EcuMessage& m)
{
    return (m.size == 1 && m.address <= 0x1FFF) || (m.size == 2 && m.address <= 0x1FFE);
}

std::uint32_t bigEndian32(ByteSpan bytes, std::size_t from)
{
    return (std::uint32_t(bytes[from]) << 24) | (std::uint32_t(bytes[from + 1]) << 16)
        | (std::uint32_t(bytes[from + 2]) << 8) | std::uint32_t(bytes[from + 3]);
}

void copyTo(ByteList* out, ByteSpan bytes)
{
    if (out)
        out->assign(bytes.begin(), bytes.end());
}

// Short form: two bytes for a read, four for a write; the list is sized to the frame and only the
// bytes the frame sets are written.
void encodeShort(ByteList& out, const EcuMessage& m)
{
    const bool read = m.type == 2;
    const std::uint32_t a = m.address & 0x1FFFu;
    out.resize(read ? 2 : 4);
    out[0] = static_cast<std::uint8_t>(0x80u | (read ? 0x40u : 0u) | (m.size == 2 ? 0x20u : 0u) | (a >> 8));
    out[1] = static_cast<std::uint8_t>(a);
    if (read)
        return;
    // The value bytes come from the end of the payload; a write without payload leaves them.
    const std::uint32_t n = m.payload.size();
    const std::uint8_t* p = m.payload.data();
    if (n == 1) {
        out[2] = 0;
        out[3] = p[0];
    } else if (n > 1) {
        out[2] = m.size == 2 ? p[n - 2] : 0;
        out[3] = p[n - 1];
    }
}

// Long form: 0x30 | k or 0x20 | k, the 16-bit address, and for a write the data and an XOR byte.
void encodeLong(ByteList& out, const EcuMessage& m)
{
    const bool read = m.type == 2;
    if (!read && m.size > kLargestSized) {
        out.clear();
        return;
    }
    const std::uint32_t k = highestBit(m.size) & 0x0Fu;
    out.resize(read ? 3 : m.size + 4);
    out[0] = static_cast<std::uint8_t>((read ? 0x30u : 0x20u) | k);
    out[1] = static_cast<std::uint8_t>(m.address >> 8);
    out[2] = static_cast<std::uint8_t>(m.address);
    if (read)
        return;
    const std::uint32_t n = std::min(m.payload.size(), m.size);
    if (n)
        std::memcpy(out.data() + 3, m.payload.data(), n);
    out[m.size + 3] = xorOf(out.data(), m.size + 3);
}

void encodeExtended(ByteList& out, const EcuMessage& m)
{
    const bool read = m.type == 21;
    const bool write = m.type == 22;
    if (write && m.size > kLargestSized) {
        out.clear();
        return;
    }
    const std::uint32_t length = read ? 6 : write ? m.size + 7 : 7;
    out.assign(length, 0);
    const auto page = std::any_cast<std::uint32_t>(m.extra);
    const std::uint32_t k = m.type == 23 ? 15 : highestBit(m.size);
    out[0] = read ? 3 : 2;
    out[1] = static_cast<std::uint8_t>((page << 4) | k);
    out[2] = static_cast<std::uint8_t>(m.address >> 24);
    out[3] = static_cast<std::uint8_t>(m.address >> 16);
    out[4] = static_cast<std::uint8_t>(m.address >> 8);
    out[5] = static_cast<std::uint8_t>(m.address);
    if (read)
        return;
    const std::uint32_t room = length - 7;
    const std::uint32_t n = std::min(m.payload.size(), room);
    if (n)
        std::memcpy(out.data() + 6, m.payload.data(), n);
    out[length - 1] = xorOf(out.data(), length - 1);
}

EcuReplyCheck checkOfKind(std::uint8_t kind)
{
    switch (kind) {
    case 2:
        return byteSumTrailer;
    case 3:
        return crcLowByteTrailer;
    case 4:
        return crc16Trailer;
    default:
        return nullptr;
    }
}

EcuReplyCheck perTypeCheck(const EcuMessage& m)
{
    switch (m.type) {
    case 2:
        return echoFirstTwoBytes;
    case 3:
        return sameBytes;
    case 4:
        return echoFirstByte;
    case 5:
    case 8:
    case 9:
    case 10:
        return notFailureReply;
    case 6:
    case 7:
    case 11:
    case 15:
    case 16:
        return sameBytes;
    case 13:
    case 14:
    case 18:
        return checkOfKind(m.checkKind);
    default:
        return nullptr;
    }
}

void limitShort(const EcuLinkSettings& settings, EcuMessage& m)
{
    if ((m.type != 2 && m.type != 3) || m.size <= 1)
        return;
    if (m.type == 2)
        m.size = 2;
    else
        m.size = settings.maxWriteLength >= 2 ? 2 : 1;
}

// A message decoded from a header: every field not named by the form at its default.
EcuMessage decodedMessage(std::uint32_t address, std::uint32_t size, std::uint16_t type, bool longForm)
{
    EcuMessage m;
    m.address = address;
    m.size = size;
    m.type = type;
    m.checkKind = 1;
    m.flags = static_cast<std::uint8_t>(EcuMessage::kFromReply | (longForm ? EcuMessage::kLongForm : 0));
    return m;
}

std::uint32_t decodeShortReply(ByteSpan bytes, EcuMessage* message, ByteList* payload)
{
    const std::uint8_t b = bytes[0];
    const std::uint16_t type = (b & 0x40) ? 2 : 3;
    if (isFailureReply(bytes)) {
        if (message)
            message->type = 1;
        if (payload)
            payload->clear();
        return 4;
    }
    if (bytes.size() == 1) {
        if (message)
            *message = decodedMessage(kNone, 1, type, false);
        return 1;
    }
    const std::uint32_t size = (b & 0x20) ? 2 : 1;
    if (payload && bytes.size() >= 4)
        copyTo(payload, size == 2 ? bytes.subspan(2, 2) : bytes.subspan(3, 1));
    if (message)
        *message = decodedMessage(((std::uint32_t(b) << 8) | bytes[1]) & 0x1FFFu, size, type, false);
    return 4;
}

std::uint32_t decodeLongReply(ByteSpan bytes, EcuMessage* message, ByteList* payload)
{
    const std::uint8_t b = bytes[0];
    const std::uint32_t n = 1u << (b & 0x0F);
    const bool read = (b & 0x10) != 0;
    std::uint32_t address = kNone;
    if (bytes.size() >= 3) {
        address = (std::uint32_t(bytes[1]) << 8) | bytes[2];
        if (payload) {
            if (bytes.size() < 4)
                payload->clear();
            else
                copyTo(payload, bytes.subspan(3, std::min<std::size_t>(n, bytes.size() - 3)));
        }
    }
    if (message)
        *message = decodedMessage(address, n, read ? 2 : 3, true);
    return read ? n + 4 : 4;
}

std::uint32_t decodeExtendedReply(ByteSpan bytes, EcuMessage* message, ByteList* payload)
{
    EcuMessage m = decodedMessage(kNone, 0, (bytes[0] & 1) ? 21 : 22, true);
    if (bytes.size() >= 2) {
        m.extra = std::uint32_t(bytes[1] >> 4);
        const unsigned k = bytes[1] & 0x0F;
        if (k == 15) {
            m.type = 23;
            m.size = 15;
        } else {
            m.size = 1u << k;
        }
    }
    if (bytes.size() >= 6)
        m.address = bigEndian32(bytes, 2);
    if (payload && bytes.size() >= 5) {
        if (bytes.size() < 7)
            payload->clear();
        else
            copyTo(payload, bytes.subspan(6, std::min<std::size_t>(m.size, bytes.size() - 6)));
    }
    const std::uint32_t answer = m.size + 6;
    if (message)
        *message = std::move(m);
    return answer;
}

std::uint32_t decodeNineByteHeader(ByteSpan bytes, EcuMessage* message, ByteList* payload)
{
    if (bytes.size() < 9) {
        if (message)
            message->type = 0;
        return 0;
    }
    const bool data = (bytes[0] & 1) != 0;
    const std::uint32_t size = bigEndian32(bytes, 1);
    if (payload && data) {
        if (bytes.size() == 9)
            payload->clear();
        else
            copyTo(payload, bytes.subspan(9));
    }
    if (message)
        *message = decodedMessage(bigEndian32(bytes, 5), size, data ? 33 : 34, true);
    return size + 9;
}

std::uint32_t decodeStatusByte(ByteSpan bytes, EcuMessage* message, ByteList* payload)
{
    const std::uint8_t b = bytes[0];
    std::uint16_t type = 0;
    std::uint32_t answer = 0;
    if (b >= 0x60 && b <= 0x7F) {
        type = 4;
        answer = static_cast<std::uint32_t>(bytes.size());
    } else if (b >= 0x40 && b <= 0x5F) {
        answer = 4;
        const bool bit2 = (b & 0x04) != 0;
        const bool bit4 = (b & 0x10) != 0;
        if (b & 0x02)
            type = bit4 ? 0 : (bit2 ? 9 : 10);
        else if (bit2)
            type = bit4 ? 6 : 5;
        else
            type = bit4 ? 7 : 8;
    }
    if (message)
        message->type = type;
    copyTo(payload, bytes);
    return answer;
}

enum class Form { Short, Long };

std::uint32_t decodeWith(Form form, ByteSpan bytes, EcuMessage* message, ByteList* payload)
{
    if (bytes.empty())
        return 0;
    const std::uint8_t b = bytes[0];
    if (b >= 0x80)
        return decodeShortReply(bytes, message, payload);
    if (b == 0x08 || b == 0x09)
        return decodeNineByteHeader(bytes, message, payload);
    if (form == Form::Long && b >= 0x20 && b <= 0x3F)
        return decodeLongReply(bytes, message, payload);
    if (form == Form::Long && (b == 0x02 || b == 0x03))
        return decodeExtendedReply(bytes, message, payload);
    return decodeStatusByte(bytes, message, payload);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Bytes and messages

EcuBytes::EcuBytes(const EcuBytes& other)
{
    assign(other.span());
}

EcuBytes::EcuBytes(EcuBytes&& other) noexcept
{
    *this = std::move(other);
}

EcuBytes& EcuBytes::operator=(const EcuBytes& other)
{
    if (this != &other)
        assign(other.span());
    return *this;
}

EcuBytes& EcuBytes::operator=(EcuBytes&& other) noexcept
{
    if (this == &other)
        return *this;
    block_ = std::move(other.block_);
    std::memcpy(inline_, other.inline_, sizeof inline_);
    size_ = other.size_;
    other.size_ = 0;
    return *this;
}

void EcuBytes::assign(ByteSpan bytes)
{
    const auto n = static_cast<std::uint32_t>(bytes.size());
    if (n <= sizeof inline_) {
        // Copy first: the bytes may live in the block that is about to go.
        std::uint8_t copy[8];
        if (n)
            std::memcpy(copy, bytes.data(), n);
        block_.reset();
        if (n)
            std::memcpy(inline_, copy, n);
    } else {
        auto block = std::make_unique<std::uint8_t[]>(n);
        std::memcpy(block.get(), bytes.data(), n);
        block_ = std::move(block);
    }
    size_ = n;
}

EcuMessage& EcuMessage::operator=(EcuMessage&& other) noexcept
{
    if (this == &other)
        return *this;
    address = other.address;
    size = other.size;
    addressExtension = other.addressExtension;
    type = other.type;
    checkKind = other.checkKind;
    flags = static_cast<std::uint8_t>(
        (flags & ~(kLongForm | kFromReply)) | (other.flags & (kLongForm | kFromReply)));
    extra = std::move(other.extra);
    payload = std::move(other.payload);
    return *this;
}

bool EcuMessage::usesLongForm(const EcuLinkSettings& settings) const
{
    if (isLongForm())
        return true;
    if (type == 2) {
        if (!settings.shortReads || size > 2)
            return true;
        if (address == kNone)
            return false;
        return !shortReadFits(*this);
    }
    return type == 3;
}

std::uint32_t EcuMessage::checkByteCount() const
{
    switch (checkKind) {
    case 2:
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

std::uint32_t EcuMessage::commandLength(std::uint32_t p, bool longForm) const
{
    switch (type) {
    case 2:
        return longForm ? 3 : 2;
    case 3:
        return longForm ? p + 4 : 4;
    case 4:
    case 5:
        return 1;
    case 6:
    case 7:
        return 4;
    case 8:
    case 9:
    case 10:
    case 11:
        return 1;
    case 12:
        return p + checkByteCount();
    case 13:
    case 14:
    case 15:
    case 16:
        return 1;
    case 17:
        return p + 1;
    case 19:
    case 20:
        return 1;
    case 21:
        return 5;
    case 22:
        return size + 6;
    case 23:
        return 6;
    case 40:
        return payload.size();
    default:
        return 0;
    }
}

std::uint32_t EcuMessage::frameLength(bool longForm) const
{
    switch (type) {
    case 2:
        return longForm ? 3 : 2;
    case 3:
        return longForm ? size + 4 : 4;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return 1;
    case 12:
        return size + checkByteCount();
    case 13:
    case 14:
    case 15:
    case 16:
        return 1;
    case 17:
        return 5;
    case 19:
    case 20:
        return 1;
    case 21:
        return 6;
    case 22:
        return size + 7;
    case 23:
        return 7;
    case 40:
        return payload.size();
    default:
        return 0;
    }
}

std::uint32_t EcuMessage::replyLength(bool longForm) const
{
    switch (type) {
    case 2:
        return longForm ? size + 4 : 4;
    case 3:
        return checkKind == 255 ? 0 : 4;
    case 4:
        return size + 1;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return 4;
    case 11:
    case 12:
        return 1;
    case 13:
    case 14:
        return size + checkByteCount();
    case 15:
    case 16:
        return 1;
    case 18:
        return size + checkByteCount();
    case 19:
    case 20:
        return 1;
    case 21:
        return size + 7;
    case 22:
    case 23:
        return 7;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Free operations

std::uint8_t byteSum(const std::uint8_t* bytes, std::uint32_t count)
{
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

void appendCheckBytes(ByteList& bytes, std::uint8_t checkKind)
{
    const auto n = static_cast<std::uint32_t>(bytes.size());
    switch (checkKind) {
    case 2:
        bytes.push_back(byteSum(bytes.data(), n));
        break;
    case 3:
        bytes.push_back(static_cast<std::uint8_t>(crc16(bytes.data(), n)));
        break;
    case 4: {
        const std::uint16_t crc = crc16(bytes.data(), n);
        bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
        bytes.push_back(static_cast<std::uint8_t>(crc));
        break;
    }
    default:
        break;
    }
}

void encodeCommon(ByteList& out, const EcuMessage& m)
{
    out.clear();
    auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<std::uint8_t>(byte)); };
    auto putPayload
        = [&out, &m] { out.insert(out.end(), m.payload.data(), m.payload.data() + m.payload.size()); };
    switch (m.type) {
    case 4:
        put(0x60u | (m.address & 0x1Fu));
        break;
    case 5:
        put(0x4C);
        break;
    case 6:
    case 7:
        put(m.type == 6 ? 0x5C : 0x58);
        put(m.size >> 16);
        put(m.size >> 8);
        put(m.size);
        break;
    case 8:
        put(0x48);
        break;
    case 9:
        put(0x4E);
        break;
    case 10:
        put(0x4A);
        break;
    case 11:
    case 13:
        put(0x47);
        break;
    case 12:
        putPayload();
        appendCheckBytes(out, m.checkKind);
        break;
    case 14:
        put(0x66);
        break;
    case 15:
        put(0x5A);
        break;
    case 16:
        put(0x58);
        break;
    case 17:
        put(0x53);
        putPayload();
        break;
    case 19:
    case 20:
        put(0x59);
        break;
    case 21:
    case 22:
    case 23:
        encodeExtended(out, m);
        break;
    case 40:
        putPayload();
        break;
    default:
        break;
    }
}

bool replyIncomplete(const EcuMessage& message, ByteSpan received, std::uint32_t* missing, bool longForm)
{
    const std::uint32_t n = message.replyLength(longForm);
    const auto b = static_cast<std::uint32_t>(received.size());
    if (missing)
        *missing = b < n ? n - b : 0;
    return b < n;
}

bool frameIncomplete(const EcuMessage& message, ByteSpan received, std::uint32_t* missing, bool longForm)
{
    const std::uint32_t n = message.frameLength(longForm);
    const auto b = static_cast<std::uint32_t>(received.size());
    if (missing)
        *missing = b < n ? n - b : 0;
    return b < n;
}

bool echoFirstByte(ByteSpan request, ByteSpan reply)
{
    return !request.empty() && !reply.empty() && request[0] == reply[0];
}

bool echoFirstTwoBytes(ByteSpan request, ByteSpan reply)
{
    return request.size() >= 2 && reply.size() >= 2 && request[0] == reply[0] && request[1] == reply[1];
}

bool sameBytes(ByteSpan request, ByteSpan reply)
{
    return request.size() == reply.size() && std::equal(request.begin(), request.end(), reply.begin());
}

bool notFailureReply(ByteSpan, ByteSpan reply)
{
    return !(reply.size() == 4 && isFailureReply(reply));
}

bool byteSumTrailer(ByteSpan, ByteSpan reply)
{
    if (reply.empty())
        return false;
    const auto n = static_cast<std::uint32_t>(reply.size() - 1);
    return reply[n] == byteSum(reply.data(), n);
}

bool crcLowByteTrailer(ByteSpan, ByteSpan reply)
{
    if (reply.empty())
        return false;
    const auto n = static_cast<std::uint32_t>(reply.size() - 1);
    return reply[n] == static_cast<std::uint8_t>(crc16(reply.data(), n));
}

bool crc16Trailer(ByteSpan, ByteSpan reply)
{
    if (reply.size() < 2)
        return false;
    const auto n = static_cast<std::uint32_t>(reply.size() - 2);
    const std::uint16_t crc = crc16(reply.data(), n);
    return reply[n] == (crc >> 8) && reply[n + 1] == (crc & 0xFF);
}

namespace {

bool sameStart(ByteSpan a, ByteSpan b, std::size_t count)
{
    return a.size() >= count && b.size() >= count && std::equal(a.begin(), a.begin() + count, b.begin());
}

bool endsWithXor(ByteSpan reply)
{
    return reply[reply.size() - 1] == xorOf(reply.data(), reply.size() - 1);
}

} // namespace

bool longReadReply(ByteSpan request, ByteSpan reply)
{
    if (reply.size() < 5 || !sameStart(request, reply, 3))
        return false;
    const std::size_t expected = (std::size_t(1) << (request[0] & 0x0F)) + 4;
    return reply.size() == expected && endsWithXor(reply);
}

bool longWriteReply(ByteSpan request, ByteSpan reply)
{
    return request.size() >= 4 && reply.size() >= 4 && sameStart(request, reply, 3)
        && request.back() == reply.back();
}

bool extendedReadReply(ByteSpan request, ByteSpan reply)
{
    if (reply.size() < 7 || !sameStart(request, reply, 6))
        return false;
    const std::size_t expected = (std::size_t(1) << (request[1] & 0x0F)) + 7;
    return reply.size() == expected && endsWithXor(reply);
}

bool extendedWriteReply(ByteSpan request, ByteSpan reply)
{
    return request.size() >= 7 && reply.size() >= 7 && sameStart(request, reply, 6)
        && request.back() == reply.back();
}

// ---------------------------------------------------------------------------------------------
// Protocols

std::uint32_t EcuProtocol::storeDecodedReply(
    const EcuLinkSettings& settings, EcuTransaction& transaction, ByteSpan reply) const
{
    ByteList data;
    const std::uint32_t answer = decode(settings, reply, nullptr, &data);
    transaction.reply.assign(data);
    return answer;
}

bool EcuShortFormProtocol::isSimpleCommand(const EcuLinkSettings&, const EcuMessage& message) const
{
    return message.isSimpleCommand();
}

void EcuShortFormProtocol::limitSize(const EcuLinkSettings& settings, EcuMessage& message) const
{
    limitShort(settings, message);
}

EcuReplyCheck EcuShortFormProtocol::replyCheck(const EcuLinkSettings&, const EcuMessage& message) const
{
    return perTypeCheck(message);
}

std::uint32_t EcuShortFormProtocol::commandLength(
    const EcuLinkSettings&, const EcuMessage& message, std::uint32_t payloadLength) const
{
    return message.commandLength(payloadLength, false);
}

std::uint32_t EcuShortFormProtocol::replyLength(const EcuLinkSettings&, const EcuMessage& message) const
{
    return message.replyLength(false);
}

bool EcuShortFormProtocol::replyIncomplete(
    const EcuLinkSettings&, const EcuMessage& message, ByteSpan received, std::uint32_t* missing) const
{
    return vorkcom::replyIncomplete(message, received, missing, false);
}

bool EcuShortFormProtocol::frameIncomplete(
    const EcuLinkSettings&, const EcuMessage& message, ByteSpan received, std::uint32_t* missing) const
{
    return vorkcom::frameIncomplete(message, received, missing, false);
}

std::uint32_t EcuShortFormProtocol::decode(
    const EcuLinkSettings&, ByteSpan bytes, EcuMessage* message, ByteList* payload) const
{
    return decodeWith(Form::Short, bytes, message, payload);
}

std::uint32_t EcuShortFormProtocol::storeReply(
    const EcuLinkSettings& settings, EcuTransaction& transaction, ByteSpan reply) const
{
    return storeDecodedReply(settings, transaction, reply);
}

void EcuShortFormProtocol::encode(const EcuLinkSettings&, ByteList& out, const EcuMessage& message) const
{
    if (message.type == 2 || message.type == 3)
        encodeShort(out, message);
    else
        encodeCommon(out, message);
}

bool EcuLongFormProtocol::isSimpleCommand(const EcuLinkSettings&, const EcuMessage& message) const
{
    return message.isSimpleCommand();
}

void EcuLongFormProtocol::limitSize(const EcuLinkSettings& settings, EcuMessage& message) const
{
    if (message.type >= 21 && message.type <= 23)
        return;
    if (!message.usesLongForm(settings)) {
        limitShort(settings, message);
        return;
    }
    const std::uint32_t limit = message.type == 2 ? settings.maxReadLength : settings.maxWriteLength;
    const std::uint32_t k = std::min<std::uint32_t>(highestBit(std::min(message.size, limit)), 15);
    message.size = 1u << k;
}

EcuReplyCheck EcuLongFormProtocol::replyCheck(
    const EcuLinkSettings& settings, const EcuMessage& message) const
{
    if (message.type == 21)
        return extendedReadReply;
    if (message.type == 22 || message.type == 23)
        return extendedWriteReply;
    if (message.usesLongForm(settings))
        return message.type == 2 ? longReadReply : longWriteReply;
    return perTypeCheck(message);
}

std::uint32_t EcuLongFormProtocol::commandLength(
    const EcuLinkSettings& settings, const EcuMessage& message, std::uint32_t payloadLength) const
{
    return message.commandLength(payloadLength, message.usesLongForm(settings));
}

std::uint32_t EcuLongFormProtocol::replyLength(
    const EcuLinkSettings& settings, const EcuMessage& message) const
{
    return message.replyLength(message.usesLongForm(settings));
}

bool EcuLongFormProtocol::replyIncomplete(const EcuLinkSettings& settings, const EcuMessage& message,
    ByteSpan received, std::uint32_t* missing) const
{
    if (isFailureReply(received))
        return false;
    return vorkcom::replyIncomplete(message, received, missing, message.usesLongForm(settings));
}

bool EcuLongFormProtocol::frameIncomplete(const EcuLinkSettings& settings, const EcuMessage& message,
    ByteSpan received, std::uint32_t* missing) const
{
    const bool longForm = received.empty() ? message.usesLongForm(settings) : (received[0] & 0xE0) == 0x20;
    return vorkcom::frameIncomplete(message, received, missing, longForm);
}

std::uint32_t EcuLongFormProtocol::decode(
    const EcuLinkSettings&, ByteSpan bytes, EcuMessage* message, ByteList* payload) const
{
    return decodeWith(Form::Long, bytes, message, payload);
}

std::uint32_t EcuLongFormProtocol::storeReply(
    const EcuLinkSettings& settings, EcuTransaction& transaction, ByteSpan reply) const
{
    return storeDecodedReply(settings, transaction, reply);
}

void EcuLongFormProtocol::encode(
    const EcuLinkSettings& settings, ByteList& out, const EcuMessage& message) const
{
    if (message.type != 2 && message.type != 3) {
        encodeCommon(out, message);
        return;
    }
    const bool shortRead
        = message.type == 2 && settings.shortReads && !message.isLongForm() && shortReadFits(message);
    if (shortRead)
        encodeShort(out, message);
    else
        encodeLong(out, message);
}

} // namespace vorkcom
