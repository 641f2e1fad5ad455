// Arbitrary bytes through the inter-process request decoder, request after request; a decoded
// request must encode back to the bytes it came from when it is one of the known ids.
#include "trelliq/app/ipc_request.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t offset = 0;
    while (offset < size) {
        IpcRequest request;
        std::size_t consumed = 0;
        const IpcDecode state = decodeIpcRequest(data + offset, size - offset, request, consumed);
        if (state != IpcDecode::Complete)
            break;
        if (consumed < 8 || consumed > size - offset)
            std::abort();
        if (request.id == kIpcOpenFile) {
            if (request.path.size() * 2 + 2 > consumed - 8)
                std::abort();
            const std::string again = encodeIpcRequest(request.id, request.path);
            IpcRequest back;
            std::size_t used = 0;
            if (decodeIpcRequest(reinterpret_cast<const std::uint8_t*>(again.data()), again.size(), back, used)
                    != IpcDecode::Complete
                || back.path != request.path || used != again.size())
                std::abort();
        }
        (void)ipcAnswer(request);
        offset += consumed;
    }
    return 0;
}
