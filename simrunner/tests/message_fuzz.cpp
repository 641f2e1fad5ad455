// Fuzz target of the pipe message reader: the input is the byte stream of the pipe. Each framed
// message is checked as the channel checks it and parsed as the host parses it; whatever parses is
// written again and must read back to the same bytes.
#include "simrunner/message.h"

#include <cstring>
#include <stdexcept>

using namespace simrunner;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    while (size >= Message::kHeaderSize) {
        const Message::Header header = Message::decodeHeader(data);
        data += Message::kHeaderSize;
        size -= Message::kHeaderSize;
        if (header.length > Message::kMaxBodyLength || header.length > size)
            break;
        Message::Record record { header.type, header.length, header.length ? data : nullptr,
            header.length ? data + header.length : nullptr };
        try {
            const Message::Body body = Message::parse(record);
            if (record.cursor && (record.cursor < data || record.cursor > data + header.length))
                __builtin_trap();
            const auto bytes = Message::encode(body);
            const std::size_t used = header.length - record.remaining();
            if (bytes.size() != Message::kHeaderSize + used
                || std::memcmp(bytes.data() + Message::kHeaderSize, data, used) != 0)
                __builtin_trap();
        } catch (const Message::RecordExceptionRead&) {
        } catch (const std::runtime_error& e) {
            if (std::strcmp(e.what(), "Unknown message ID") != 0 || header.type <= Message::kLastType)
                __builtin_trap();
        }
        data += header.length;
        size -= header.length;
    }
    return 0;
}
