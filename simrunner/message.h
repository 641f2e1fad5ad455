// Framed messages of the control pipe: the header, the received record and its field readers, the
// decoded body of every type, and the batches that outgoing messages are written into. No I/O here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace simrunner {

/// A CAN frame as the host keeps it.
struct CanFrameRecord
{
    std::uint8_t bus = 0;
    std::uint8_t length = 0;
    std::uint32_t id = 0;
    std::uint8_t data[8] = {};
};

namespace Message {

enum class Type : std::uint16_t {
    Close = 0,
    Alert = 1,
    SharedMemoryName = 2,
    PluginInfo = 3,
    BackgroundColour = 4,
    Start = 5,
    FileData = 6,
    CanFrame = 7,
    StreamData = 8,
    PinValue = 9,
    PinQuery = 10,
    ButtonState = 11,
};
inline constexpr std::uint16_t kLastType = 11;

/// u16 type and u32 body length, little-endian.
inline constexpr std::size_t kHeaderSize = 6;

/// The longest body the host reads. The longest body of any type the front end sends is well below
/// it; a longer announced length is treated as a read error instead of being allocated.
inline constexpr std::uint32_t kMaxBodyLength = 1u << 20;

struct Header
{
    std::uint16_t type = 0;
    std::uint32_t length = 0;
};

Header decodeHeader(const std::uint8_t* bytes);
void encodeHeader(const Header& header, std::uint8_t* bytes);

/// Base of the record errors.
class RecordException : public std::exception
{
public:
    explicit RecordException(std::string text)
        : text_(std::move(text))
    {
    }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

/// A field of a received body could not be read: "Message Read Error".
class RecordExceptionRead : public RecordException
{
public:
    RecordExceptionRead()
        : RecordException("Message Read Error")
    {
    }
};

/// One complete received message. The bytes belong to the channel and stay valid while the handler
/// runs. Every read checks what remains and throws RecordExceptionRead without moving the cursor.
struct Record
{
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    const std::uint8_t* cursor = nullptr; ///< null when the body is empty
    const std::uint8_t* end = nullptr;

    std::size_t remaining() const { return cursor ? static_cast<std::size_t>(end - cursor) : 0; }
    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::uint64_t readU64();
    /// The bytes before the first NUL; the cursor moves past the NUL.
    std::string_view readText();
    /// A run of count bytes, left in place.
    const std::uint8_t* readBytes(std::size_t count);
};

// Decoded bodies. Views point into the record's bytes.
struct Close
{
};
struct Alert
{
    std::uint32_t code = 0;
    std::string_view text;
};
struct SharedMemoryName
{
    std::string_view text;
};
struct PluginInfo
{
    std::string_view text;
};
struct BackgroundColour
{
    std::uint32_t colour = 0;
};
struct Start
{
};
struct FileData
{
    std::uint16_t area = 0;
    std::uint64_t offset = 0;
    std::uint16_t length = 0;
    const std::uint8_t* bytes = nullptr;
};
struct CanFrame
{
    CanFrameRecord frame;
};
struct StreamData
{
    std::uint8_t stream = 0;
    std::uint16_t length = 0;
    const std::uint8_t* bytes = nullptr;
};
struct PinValue
{
    std::uint32_t id = 0;
    std::uint64_t value = 0;
    std::uint64_t extra = 0;
};
struct PinQuery
{
    std::uint32_t id = 0;
};
struct ButtonState
{
    std::uint16_t state = 0;
};

/// One alternative per type, in type order.
using Body = std::variant<Close, Alert, SharedMemoryName, PluginInfo, BackgroundColour, Start, FileData,
    CanFrame, StreamData, PinValue, PinQuery, ButtonState>;
static_assert(std::variant_size_v<Body> == kLastType + 1);

/// Reads the record's body by its type. Throws std::runtime_error("Unknown message ID") for a type
/// above 11 (before any body byte is read) and RecordExceptionRead for a field that is not there.
/// Bytes after the type's fields are left unread.
Body parse(Record& record);

/// Receives complete messages.
class Handler
{
public:
    virtual ~Handler();
    virtual void handleMessage(Record& record) = 0;
};

/// Buffers written to the pipe in order: each message is its 6-byte header buffer followed by its
/// body buffers. A buffer never moves once made.
struct Batch
{
    std::list<std::vector<std::uint8_t>> buffers;
    /// Bytes in all buffers.
    std::size_t size() const;
};

/// Writes one message into a batch: a header buffer, then body buffers of at least 512 bytes
/// (powers of two), the last one shrunk to what it holds. finish() fills in the header.
class Writer
{
public:
    Writer(Batch& batch, Type type);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void write(const void* bytes, std::size_t count);
    /// The text and its NUL; a null text is written as the NUL alone.
    void writeCString(const char* text);
    void writeText(std::string_view text);
    void writeU8(std::uint8_t value);
    void writeU16(std::uint16_t value);
    void writeU32(std::uint32_t value);
    void writeU64(std::uint64_t value);
    /// Shrinks the last body buffer and writes the header; returns the body length.
    std::uint32_t finish();

private:
    Batch& batch_;
    std::vector<std::uint8_t>* header_;
    Type type_;
    std::vector<std::uint8_t>* current_ = nullptr;
    std::size_t used_ = 0; // bytes used in current_
    std::size_t filled_ = 0; // bytes in the body buffers before current_
};

/// Writes the body of a decoded message (every type). Used for the host's own messages and by tests.
void writeBody(Writer& writer, const Body& body);
/// One whole message (header and body) as contiguous bytes.
std::vector<std::uint8_t> encode(const Body& body);
/// The type of a decoded body.
Type typeOf(const Body& body);

} // namespace Message
} // namespace simrunner
