// Framing, field reading and writing of the control pipe's messages.
#include "simrunner/message.h"

#include <algorithm>
#include <cstring>

namespace simrunner::Message {
namespace {

// Builds the value from the last byte down, so the result does not depend on the machine's byte
// order or on alignment: 34 12 gives 0x1234. Width may be at most 8, and the caller ensures that
// many bytes are readable.
std::uint64_t readLittle(const std::uint8_t* bytes, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

void writeLittle(std::uint8_t* bytes, std::uint64_t value, std::size_t width)
{
    // Takes the lowest byte first and drops bits above the width: 0x1234 with width 2 becomes 34
    // 12.
    for (std::size_t i = 0; i < width; ++i, value >>= 8)
        bytes[i] = static_cast<std::uint8_t>(value);
}

// The smallest power of two not below count, at least 512.
std::size_t bufferSizeFor(std::size_t count)
{
    std::size_t size = 512;
    while (size < count)
        size <<= 1;
    return size;
}

// Joins several lambdas into one callable whose overloads std::visit can choose from; writeBody
// uses it.
template <class... F> struct Overload : F...
{
    using F::operator()...;
};
template <class... F> Overload(F...) -> Overload<F...>;

} // namespace

// Needs six readable bytes, two for the type and four for the payload length. 02 00 05 00 00 00
// gives type 2 and length 5. Neither value is checked here; parse checks the type.
Header decodeHeader(const std::uint8_t* bytes)
{
    return { static_cast<std::uint16_t>(readLittle(bytes, 2)),
        static_cast<std::uint32_t>(readLittle(bytes + 2, 4)) };
}

void encodeHeader(const Header& header, std::uint8_t* bytes)
{
    writeLittle(bytes, header.type, 2);
    writeLittle(bytes + 2, header.length, 4);
}

// Record

const std::uint8_t* Record::readBytes(std::size_t count)
{
    // A count of zero succeeds even at the end of the record, which messages with an empty byte
    // block rely on.
    if (count == 0)
        return cursor;
    // Checked before the cursor moves, so a failed read leaves the record where it was. The result
    // points into the record's own bytes and is valid as long as they are.
    if (remaining() < count)
        throw RecordExceptionRead();
    const std::uint8_t* bytes = cursor;
    cursor += count;
    return bytes;
}

std::uint8_t Record::readU8()
{
    return static_cast<std::uint8_t>(readLittle(readBytes(1), 1));
}

std::uint16_t Record::readU16()
{
    return static_cast<std::uint16_t>(readLittle(readBytes(2), 2));
}

std::uint32_t Record::readU32()
{
    return static_cast<std::uint32_t>(readLittle(readBytes(4), 4));
}

std::uint64_t Record::readU64()
{
    return readLittle(readBytes(8), 8);
}

std::string_view Record::readText()
{
    const std::size_t left = remaining();
    // The search is limited to the bytes left, so text without a terminator throws instead of
    // running past the record. memchr is not called when nothing is left.
    const void* nul = left ? std::memchr(cursor, 0, left) : nullptr;
    if (!nul)
        throw RecordExceptionRead();
    const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - cursor);
    std::string_view text(reinterpret_cast<const char*>(cursor), length);
    // Steps over the terminator as well. With "ab", NUL, "c" ahead, the result is "ab" and the
    // cursor stands on "c".
    cursor += length + 1;
    return text;
}

// Reads the fields in the order in which writeBody writes them, so the two must change together.
// Text and byte blocks are read as views into the record, whose bytes must therefore outlive their
// use. Bytes left over after the last field are not reported.
Body parse(Record& record)
{
    if (record.type > kLastType)
        throw std::runtime_error("Unknown message ID");
    switch (static_cast<Type>(record.type)) {
    case Type::Close:
        return Close {};
    case Type::Alert: {
        Alert alert;
        alert.code = record.readU32();
        alert.text = record.readText();
        return alert;
    }
    case Type::SharedMemoryName:
        return SharedMemoryName { record.readText() };
    case Type::PluginInfo:
        return PluginInfo { record.readText() };
    case Type::BackgroundColour:
        return BackgroundColour { record.readU32() };
    case Type::Start:
        return Start {};
    case Type::FileData: {
        FileData data;
        data.area = record.readU16();
        data.offset = record.readU64();
        data.length = record.readU16();
        // The length field just read drives this call; if it claims more bytes than the record has
        // left, readBytes throws.
        data.bytes = record.readBytes(data.length);
        return data;
    }
    case Type::CanFrame: {
        CanFrame message;
        message.frame.bus = record.readU8();
        message.frame.length = record.readU8();
        message.frame.id = record.readU32();
        // Eight data bytes are taken whatever the frame's length field says, matching the fixed
        // block that writeBody sends.
        std::memcpy(message.frame.data, record.readBytes(8), 8);
        return message;
    }
    case Type::StreamData: {
        StreamData data;
        data.stream = record.readU8();
        data.length = record.readU16();
        data.bytes = record.readBytes(data.length);
        return data;
    }
    case Type::PinValue: {
        PinValue pin;
        pin.id = record.readU32();
        pin.value = record.readU64();
        pin.extra = record.readU64();
        return pin;
    }
    case Type::PinQuery:
        return PinQuery { record.readU32() };
    case Type::ButtonState:
        return ButtonState { record.readU16() };
    }
    throw std::runtime_error("Unknown message ID");
}

Handler::~Handler() = default;

// Batch and Writer

std::size_t Batch::size() const
{
    // Adds whole buffers, so the sum is the true message size once finish() has trimmed the last
    // one.
    std::size_t total = 0;
    for (const auto& buffer : buffers)
        total += buffer.size();
    return total;
}

// Puts a zeroed header buffer ahead of the payload, because the length is not known until
// finish(). The writer keeps pointers to buffers while more are added, so the batch must outlive
// it and its container must keep element addresses stable.
Writer::Writer(Batch& batch, Type type)
    : batch_(batch)
    , header_(&batch.buffers.emplace_back(kHeaderSize, 0))
    , type_(type)
{
}

// Fills the current buffer first and puts the rest into a new one large enough for all of it.
// After 2 bytes, a write of 600 places 510 in the first 512-byte buffer and 90 in a second;
// filled_ is then 512 and used_ is 90. A count of zero does nothing, so a null pointer is fine
// with it.
void Writer::write(const void* bytes, std::size_t count)
{
    auto* from = static_cast<const std::uint8_t*>(bytes);
    if (current_ && count > 0) {
        const std::size_t piece = std::min(count, current_->size() - used_);
        std::memcpy(current_->data() + used_, from, piece);
        used_ += piece;
        from += piece;
        count -= piece;
    }
    if (count > 0) {
        // The old buffer is full at this point, so its whole size counts towards the payload.
        if (current_)
            filled_ += current_->size();
        current_ = &batch_.buffers.emplace_back(bufferSizeFor(count), 0);
        std::memcpy(current_->data(), from, count);
        used_ = count;
    }
}

void Writer::writeCString(const char* text)
{
    // A null pointer is sent as an empty text, a single terminator.
    writeText(text ? std::string_view(text) : std::string_view());
}

void Writer::writeText(std::string_view text)
{
    // The reader ends a text at the first NUL, so the text itself must not contain one.
    const std::uint8_t nul = 0;
    write(text.data(), text.size());
    write(&nul, 1);
}

void Writer::writeU8(std::uint8_t value)
{
    write(&value, 1);
}

void Writer::writeU16(std::uint16_t value)
{
    std::uint8_t bytes[2];
    writeLittle(bytes, value, 2);
    write(bytes, 2);
}

void Writer::writeU32(std::uint32_t value)
{
    std::uint8_t bytes[4];
    writeLittle(bytes, value, 4);
    write(bytes, 4);
}

void Writer::writeU64(std::uint64_t value)
{
    std::uint8_t bytes[8];
    writeLittle(bytes, value, 8);
    write(bytes, 8);
}

// Call it after the last field: it cuts the unused tail off the last buffer and fills in the
// header. The length excludes the header; a message without fields has no payload buffer and gets
// length 0.
std::uint32_t Writer::finish()
{
    std::size_t length = 0;
    if (current_) {
        current_->resize(used_);
        length = filled_ + used_;
    }
    encodeHeader({ static_cast<std::uint16_t>(type_), static_cast<std::uint32_t>(length) }, header_->data());
    return static_cast<std::uint32_t>(length);
}

void writeBody(Writer& writer, const Body& body)
{
    // std::visit needs an overload for each alternative, so a new message type without one here
    // does not compile.
    std::visit(Overload {
                   [](const Close&) {},
                   [&](const Alert& m) {
                       writer.writeU32(m.code);
                       writer.writeText(m.text);
                   },
                   [&](const SharedMemoryName& m) { writer.writeText(m.text); },
                   [&](const PluginInfo& m) { writer.writeText(m.text); },
                   [&](const BackgroundColour& m) { writer.writeU32(m.colour); },
                   [](const Start&) {},
                   [&](const FileData& m) {
                       writer.writeU16(m.area);
                       writer.writeU64(m.offset);
                       writer.writeU16(m.length);
                       writer.write(m.bytes, m.length);
                   },
                   [&](const CanFrame& m) {
                       writer.writeU8(m.frame.bus);
                       writer.writeU8(m.frame.length);
                       writer.writeU32(m.frame.id);
                       writer.write(m.frame.data, 8);
                   },
                   [&](const StreamData& m) {
                       writer.writeU8(m.stream);
                       writer.writeU16(m.length);
                       writer.write(m.bytes, m.length);
                   },
                   [&](const PinValue& m) {
                       writer.writeU32(m.id);
                       writer.writeU64(m.value);
                       writer.writeU64(m.extra);
                   },
                   [&](const PinQuery& m) { writer.writeU32(m.id); },
                   [&](const ButtonState& m) { writer.writeU16(m.state); },
               },
        body);
}

Type typeOf(const Body& body)
{
    // Relies on the variant listing its alternatives in the order of the Type values, starting at
    // 0. Inserting one in only one of the two places would send wrong type numbers.
    return static_cast<Type>(body.index());
}

std::vector<std::uint8_t> encode(const Body& body)
{
    Batch batch;
    Writer writer(batch, typeOf(body));
    writeBody(writer, body);
    writer.finish();
    std::vector<std::uint8_t> bytes;
    // The size is exact because finish() has already trimmed the last buffer. The header buffer
    // was added first, so joining the buffers in order gives the header followed by the payload.
    bytes.reserve(batch.size());
    for (const auto& buffer : batch.buffers)
        bytes.insert(bytes.end(), buffer.begin(), buffer.end());
    return bytes;
}

} // namespace simrunner::Message
