// The byte forms of the ECU serial commands: reads and writes in the short (13-bit address), long
// (16-bit) and extended (32-bit with a page) forms, one-byte and four-byte control commands, raw
// payloads with check bytes, the unit's replies, the tests that accept a reply and the lengths a
// receiver waits for. Opening and driving the serial port is not part of it.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "trelliq/ecu/crc16.h"

namespace vorkcom {

using ByteSpan = std::span<const std::uint8_t>;
using ByteList = std::vector<std::uint8_t>;

/// Bytes kept inside the object up to 8, in one separate block beyond. Moving leaves the source
/// empty.
class EcuBytes
{
public:
    EcuBytes() = default;
    EcuBytes(const EcuBytes& other);
    EcuBytes(EcuBytes&& other) noexcept;
    EcuBytes& operator=(const EcuBytes& other);
    EcuBytes& operator=(EcuBytes&& other) noexcept;
    ~EcuBytes() = default;

    /// Replaces the whole contents.
    void assign(ByteSpan bytes);
    void clear() { assign({}); }
    const std::uint8_t* data() const { return block_ ? block_.get() : inline_; }
    std::uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ByteSpan span() const { return { data(), size_ }; }
    /// True while the bytes live in a separate block.
    bool isAllocated() const { return block_ != nullptr; }

private:
    std::uint8_t inline_[8] = {};
    std::unique_ptr<std::uint8_t[]> block_;
    std::uint32_t size_ = 0;
};

/// What the link allows.
struct EcuLinkSettings
{
    std::uint32_t maxReadLength = 0; ///< largest long-form read
    std::uint32_t maxWriteLength = 0; ///< largest long-form write
    bool shortReads = false; ///< the unit takes short-form reads
};

/// One command or one decoded reply.
class EcuMessage
{
public:
    static constexpr std::uint8_t kLongForm = 0x01;
    static constexpr std::uint8_t kFromReply = 0x02;

    std::uint32_t address = 0xFFFFFFFFu; ///< 0xFFFFFFFF: no address
    std::uint32_t size = 0; ///< byte count; types 6 and 7: a 24-bit argument
    std::uint16_t addressExtension = 0;
    std::uint16_t type = 0;
    std::uint8_t checkKind
        = 0; ///< 2 sum byte, 3 low CRC byte, 4 CRC (high byte first); type 3: 255 = no reply
    std::uint8_t flags = 0;
    std::any extra; ///< the extended form's page, an unsigned 32-bit value
    EcuBytes payload;

    EcuMessage() = default;
    EcuMessage(const EcuMessage&) = default;
    EcuMessage(EcuMessage&&) noexcept = default;
    EcuMessage& operator=(const EcuMessage&) = default;
    /// Takes the long-form and from-reply bits of the source and keeps this message's other bits.
    EcuMessage& operator=(EcuMessage&& other) noexcept;

    bool isLongForm() const { return (flags & kLongForm) != 0; }
    bool isFromReply() const { return (flags & kFromReply) != 0; }
    /// Types 4 to 10.
    bool isSimpleCommand() const { return type >= 4 && type <= 10; }
    bool usesLongForm(const EcuLinkSettings& settings) const;
    /// The number of check bytes of checkKind: 1 for 2 and 3, 2 for 4, else 0.
    std::uint32_t checkByteCount() const;
    std::uint32_t commandLength(std::uint32_t payloadLength, bool longForm) const;
    std::uint32_t frameLength(bool longForm) const;
    std::uint32_t replyLength(bool longForm) const;
};

/// A command and the data bytes of its reply.
struct EcuTransaction
{
    EcuMessage request;
    EcuBytes reply;
};

/// Tests a reply against the command bytes it answers; null: no test.
using EcuReplyCheck = bool (*)(ByteSpan request, ByteSpan reply);

/// The protocol interface; its own answers are the neutral ones. Protocols hold no state.
class EcuProtocol
{
public:
    virtual ~EcuProtocol() = default;

    virtual std::uint32_t maxAddress() const { return 0xFFFFFFFFu; }
    virtual bool isSimpleCommand(const EcuLinkSettings&, const EcuMessage&) const { return false; }
    /// Brings size within what the form and the link take.
    virtual void limitSize(const EcuLinkSettings&, EcuMessage&) const { }
    virtual EcuReplyCheck replyCheck(const EcuLinkSettings&, const EcuMessage&) const { return nullptr; }
    virtual std::uint32_t commandLength(const EcuLinkSettings&, const EcuMessage&, std::uint32_t) const
    {
        return 0;
    }
    virtual std::uint32_t replyLength(const EcuLinkSettings&, const EcuMessage&) const { return 0; }
    /// True while fewer bytes than the reply's length have arrived; missing receives the rest.
    virtual bool replyIncomplete(const EcuLinkSettings&, const EcuMessage&, ByteSpan, std::uint32_t*) const
    {
        return false;
    }
    virtual bool frameIncomplete(const EcuLinkSettings&, const EcuMessage&, ByteSpan, std::uint32_t*) const
    {
        return false;
    }
    /// Decodes the frame the bytes begin with into the message and its data bytes (either may be
    /// null); answers the frame's length, 0 when the bytes fit no form.
    virtual std::uint32_t decode(const EcuLinkSettings&, ByteSpan, EcuMessage*, ByteList*) const { return 0; }
    /// Decodes the reply and keeps its data bytes in the transaction; answers the frame length.
    virtual std::uint32_t storeReply(const EcuLinkSettings&, EcuTransaction&, ByteSpan) const { return 0; }
    /// The command bytes of the message.
    virtual void encode(const EcuLinkSettings&, ByteList&, const EcuMessage&) const { }

protected:
    /// The reply decoded through decode, its data bytes stored in the transaction.
    std::uint32_t storeDecodedReply(
        const EcuLinkSettings& settings, EcuTransaction& transaction, ByteSpan reply) const;
};

/// Addresses up to 8191; reads and writes always in the short form.
class EcuShortFormProtocol : public EcuProtocol
{
public:
    std::uint32_t maxAddress() const override { return 0x1FFF; }
    bool isSimpleCommand(const EcuLinkSettings&, const EcuMessage& message) const override;
    void limitSize(const EcuLinkSettings& settings, EcuMessage& message) const override;
    EcuReplyCheck replyCheck(const EcuLinkSettings& settings, const EcuMessage& message) const override;
    std::uint32_t commandLength(const EcuLinkSettings& settings, const EcuMessage& message,
        std::uint32_t payloadLength) const override;
    std::uint32_t replyLength(const EcuLinkSettings& settings, const EcuMessage& message) const override;
    bool replyIncomplete(const EcuLinkSettings& settings, const EcuMessage& message, ByteSpan received,
        std::uint32_t* missing) const override;
    bool frameIncomplete(const EcuLinkSettings& settings, const EcuMessage& message, ByteSpan received,
        std::uint32_t* missing) const override;
    std::uint32_t decode(const EcuLinkSettings& settings, ByteSpan bytes, EcuMessage* message,
        ByteList* payload) const override;
    std::uint32_t storeReply(
        const EcuLinkSettings& settings, EcuTransaction& transaction, ByteSpan reply) const override;
    void encode(const EcuLinkSettings& settings, ByteList& out, const EcuMessage& message) const override;
};

/// Addresses up to 65535; short-form reads where they fit and the link allows them, else the long
/// form; the extended form for types 21 to 23.
class EcuLongFormProtocol : public EcuProtocol
{
public:
    std::uint32_t maxAddress() const override { return 0xFFFF; }
    bool isSimpleCommand(const EcuLinkSettings&, const EcuMessage& message) const override;
    void limitSize(const EcuLinkSettings& settings, EcuMessage& message) const override;
    EcuReplyCheck replyCheck(const EcuLinkSettings& settings, const EcuMessage& message) const override;
    std::uint32_t commandLength(const EcuLinkSettings& settings, const EcuMessage& message,
        std::uint32_t payloadLength) const override;
    std::uint32_t replyLength(const EcuLinkSettings& settings, const EcuMessage& message) const override;
    bool replyIncomplete(const EcuLinkSettings& settings, const EcuMessage& message, ByteSpan received,
        std::uint32_t* missing) const override;
    bool frameIncomplete(const EcuLinkSettings& settings, const EcuMessage& message, ByteSpan received,
        std::uint32_t* missing) const override;
    std::uint32_t decode(const EcuLinkSettings& settings, ByteSpan bytes, EcuMessage* message,
        ByteList* payload) const override;
    std::uint32_t storeReply(
        const EcuLinkSettings& settings, EcuTransaction& transaction, ByteSpan reply) const override;
    void encode(const EcuLinkSettings& settings, ByteList& out, const EcuMessage& message) const override;
};

/// The encoder of every type but the short- and long-form reads and writes. An extended command
/// (types 21 to 23) whose extra holds no unsigned 32-bit page throws std::bad_any_cast, leaving the
/// frame's length in zero bytes.
void encodeCommon(ByteList& out, const EcuMessage& message);
/// Appends the check bytes of the kind, computed over every byte present.
void appendCheckBytes(ByteList& bytes, std::uint8_t checkKind);
/// The sum of the bytes modulo 256.
std::uint8_t byteSum(const std::uint8_t* bytes, std::uint32_t count);
bool replyIncomplete(const EcuMessage& message, ByteSpan received, std::uint32_t* missing, bool longForm);
bool frameIncomplete(const EcuMessage& message, ByteSpan received, std::uint32_t* missing, bool longForm);

// The reply checks.
bool echoFirstByte(ByteSpan request, ByteSpan reply);
bool echoFirstTwoBytes(ByteSpan request, ByteSpan reply);
bool sameBytes(ByteSpan request, ByteSpan reply);
bool notFailureReply(ByteSpan request, ByteSpan reply);
bool byteSumTrailer(ByteSpan request, ByteSpan reply);
bool crcLowByteTrailer(ByteSpan request, ByteSpan reply);
bool crc16Trailer(ByteSpan request, ByteSpan reply);
bool longReadReply(ByteSpan request, ByteSpan reply);
bool longWriteReply(ByteSpan request, ByteSpan reply);
bool extendedReadReply(ByteSpan request, ByteSpan reply);
bool extendedWriteReply(ByteSpan request, ByteSpan reply);

} // namespace vorkcom
