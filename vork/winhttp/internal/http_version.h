// The protocol version a request asks for, read from its option text; used by winhttp.cpp only.
#pragma once

#include <string_view>

namespace vork::winhttp::detail {

enum class HttpVersion { ClientDefault, Http10, Http11 };

/// Http10 for exactly "HTTP/1.0", Http11 for exactly "HTTP/1.1"; any other text leaves the choice
/// to the client.
HttpVersion httpVersionOf(std::wstring_view text);

} // namespace vork::winhttp::detail
