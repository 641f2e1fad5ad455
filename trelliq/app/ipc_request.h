// The requests other programs send to a running program over its inter-process socket: a 32-bit
// id, a 32-bit byte count and that many bytes, all little-endian; the answer is one 32-bit number.
// Id 1227 raises the main window; 1226 carries a zero-terminated UTF-16 file path to open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::uint32_t kIpcRaiseFrame = 1227;
inline constexpr std::uint32_t kIpcOpenFile = 1226;
/// Largest payload accepted.
inline constexpr std::uint32_t kIpcMaxPayload = 64 * 1024;

struct IpcRequest
{
    std::uint32_t id = 0;
    std::u16string path; ///< 1226: the text up to the first zero unit
};

enum class IpcDecode { NeedMore, Complete, Invalid };

/// Decodes one request from the bytes received so far. Complete: out is filled and consumed tells
/// how many bytes it took. Invalid: a payload over kIpcMaxPayload, or a 1226 payload of odd size or
/// without a zero unit.
IpcDecode decodeIpcRequest(const std::uint8_t* data, std::size_t size, IpcRequest& out, std::size_t& consumed);

/// The request's bytes.
std::string encodeIpcRequest(std::uint32_t id, const std::u16string& path = std::u16string());

/// The answer to a decoded request: 1 for the two known ids, 0 for any other.
std::uint32_t ipcAnswer(const IpcRequest& request);
