// Fuzz target: bytes from a serial line decoded as replies by both protocols, stored in a
// transaction, measured and checked against commands of every type.
#include <cstdint>
#include <vector>

#include "trelliq/ecu/ecu_protocol.h"

using namespace vorkcom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const EcuShortFormProtocol shortProtocol;
    static const EcuLongFormProtocol longProtocol;
    const ByteSpan bytes(data, size);
    EcuLinkSettings settings { 64, 64, size > 0 && (data[0] & 1) };
    for (const EcuProtocol* protocol :
        { static_cast<const EcuProtocol*>(&shortProtocol), static_cast<const EcuProtocol*>(&longProtocol) }) {
        // Every frame in the bytes, one after another.
        std::size_t at = 0;
        while (at < size) {
            EcuMessage message;
            ByteList payload;
            const std::uint32_t length = protocol->decode(settings, bytes.subspan(at), &message, &payload);
            EcuTransaction transaction;
            protocol->storeReply(settings, transaction, bytes.subspan(at));
            std::uint32_t missing = 0;
            protocol->replyIncomplete(settings, message, bytes.subspan(at), &missing);
            protocol->frameIncomplete(settings, message, bytes.subspan(at), &missing);
            protocol->limitSize(settings, message);
            ByteList command;
            try {
                protocol->encode(settings, command, message);
            } catch (const std::bad_any_cast&) {
            }
            if (EcuReplyCheck check = protocol->replyCheck(settings, message))
                check(command, bytes.subspan(at));
            at += length ? std::min<std::size_t>(length, size - at) : 1;
        }
    }
    return 0;
}
