// Automation request lines: any input is either refused with a reason or decodes into a request whose
// encoded form decodes to the same request; nothing here can make a call.
#include "platform/com/automation_protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::com;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::int64_t id = 0;
    auto request = decodeAutomationRequest(line, &error, &id);
    if (!request) {
        if (error.empty())
            std::abort();
        const std::string reply = encodeAutomationReply(id, E_INVALIDARG, nullptr, Utf16FromUtf8(error));
        if (!decodeAutomationReply(reply))
            std::abort();
        return 0;
    }
    std::string encoded = encodeAutomationRequest(*request);
    encoded.pop_back();
    auto again = decodeAutomationRequest(encoded, &error);
    if (!again || encodeAutomationRequest(*again) != encoded + "\n")
        std::abort();
    return 0;
}
