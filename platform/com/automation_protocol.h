// The automation transport's messages: one JSON object per line.
//
// Request: {"id": n, "kind": "create"|"release"|"get"|"put"|"method", "class": "ProgID or {CLSID}",
//           "obj": handle, "member": "name" or DISPID, "args": [value, ...]}
// Reply:   {"id": n, "hr": HRESULT, "result": value, "description": "text"}
// A value is a typed variant: {"vt": "empty"|"null"|"i2"|"i4"|"r8"|"bool"|"bstr"|"error", "value": ...},
// {"vt": "dispatch", "handle": n} (0 for none) or {"vt": "options", "value": {"name": value, ...}},
// which the server turns into a local options object. No toolkit, no sockets: also fuzzed.
#pragma once

#include "platform/com/variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::com {

struct WireOption;

/// A typed value as it travels; dispatch values carry a handle of the connection.
struct WireValue
{
    VARTYPE vt = VT_EMPTY;
    std::int64_t integer = 0; ///< I2, I4, ERROR, and the handle of DISPATCH
    double real = 0;
    bool boolean = false;
    std::u16string text;
    bool isOptions = false;
    std::vector<WireOption> options;
};

/// One named value of an options object.
struct WireOption
{
    std::u16string first; ///< the name
    WireValue second;
};

struct AutomationRequest
{
    enum class Kind { Create, Release, Get, Put, Method };
    std::int64_t id = 0;
    Kind kind = Kind::Method;
    std::u16string className;
    std::int64_t object = 0;
    bool memberById = false;
    DISPID memberId = 0;
    std::u16string memberName;
    std::vector<WireValue> args;
};

/// Longest request line accepted, in bytes.
inline constexpr std::size_t maxAutomationLine = 1 << 20;

/// Decodes one line (without its line end). On failure: nullopt, the reason in *error and the request's
/// id in *id when it could be read (else 0).
std::optional<AutomationRequest> decodeAutomationRequest(
    std::string_view line, std::string* error, std::int64_t* id = nullptr);

/// One reply line with its line end. result may be null (no result).
std::string encodeAutomationReply(
    std::int64_t id, HRESULT hr, const WireValue* result, std::u16string_view description);

/// A request line with its line end (for clients and tests).
std::string encodeAutomationRequest(const AutomationRequest& request);

struct AutomationReply
{
    std::int64_t id = 0;
    HRESULT hr = 0;
    bool hasResult = false;
    WireValue result;
    std::u16string description;
};
/// Decodes a reply line; nullopt when it is not one.
std::optional<AutomationReply> decodeAutomationReply(std::string_view line);

} // namespace platform::com
