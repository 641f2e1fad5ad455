#include "trelliq/app/ipc_request.h"

namespace {

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void appendU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

IpcDecode decodeIpcRequest(const std::uint8_t* data, std::size_t size, IpcRequest& out, std::size_t& consumed)
{
    if (size < 8)
        return IpcDecode::NeedMore;
    const std::uint32_t id = readU32(data);
    const std::uint32_t length = readU32(data + 4);
    if (length > kIpcMaxPayload)
        return IpcDecode::Invalid;
    if (size - 8 < length)
        return IpcDecode::NeedMore;
    IpcRequest request;
    request.id = id;
    if (id == kIpcOpenFile) {
        if (length % 2 != 0)
            return IpcDecode::Invalid;
        bool terminated = false;
        for (std::uint32_t i = 0; i < length; i += 2) {
            const char16_t unit = static_cast<char16_t>(data[8 + i] | data[8 + i + 1] << 8);
            if (unit == 0) {
                terminated = true;
                break;
            }
            request.path.push_back(unit);
        }
        if (!terminated)
            return IpcDecode::Invalid;
    }
    out = std::move(request);
    consumed = 8 + std::size_t(length);
    return IpcDecode::Complete;
}

std::string encodeIpcRequest(std::uint32_t id, const std::u16string& path)
{
    std::string out;
    appendU32(out, id);
    if (id == kIpcOpenFile) {
        appendU32(out, static_cast<std::uint32_t>((path.size() + 1) * 2));
        for (char16_t unit : path) {
            out.push_back(static_cast<char>(unit & 0xFF));
            out.push_back(static_cast<char>(unit >> 8));
        }
        out.append(2, '\0');
    } else {
        appendU32(out, 0);
    }
    return out;
}

std::uint32_t ipcAnswer(const IpcRequest& request)
{
    return request.id == kIpcOpenFile || request.id == kIpcRaiseFrame ? 1 : 0;
}
