// The exception family: message texts, Win32 error texts and logging on construction.
#include "vork/base/exception.h"

#include "platform/error_text/error_text.h"
#include "vork/base/format.h"
#include "vork/base/log.h"

namespace vork {

// Builds the messages of the exception family and logs most of them as they are constructed. The
// public constructor delegates to the NoLog one, which stores the texts, and then writes to the
// log. A derived class therefore chooses logging by the base constructor it calls. System failures
// first turn their code into text through winErrorText.
Exception::Exception(const String& message)
    : Exception(message, NoLog {})
{
    // An exception escaping from here would reach the caller in place of the one being
    // constructed.
    try {
        logging::logError("vork::Exception: ", message_);
    } catch (...) {
        // A failure to log is not reported.
    }
}

Exception::Exception(const String& message, NoLog)
    : std::runtime_error(toNarrow(message))
    , message_(message)
{
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    return std::runtime_error::what();
}

const String& Exception::message() const
{
    return message_;
}

const String& Exception::details() const
{
    return details_;
}

InternalException::InternalException(const String& message)
    : Exception(message, NoLog {})
{
}

NonFatalException::NonFatalException(const String& message)
    : Exception(message)
{
}

ObjectExpiredException::ObjectExpiredException()
    : Exception("Object Expired")
{
}

ObjectExpiredException::ObjectExpiredException(const String& message)
    : Exception(message)
{
}

String winErrorText(std::uint32_t code)
{
    std::wstring text = platform::error_text::systemText(code);
    if (!text.empty())
        return String(text);
    // Both bounds are inclusive: 12500 still gets the WinHTTP text, 12501 the WinApi one.
    const char* format = code >= 12000 && code <= 12500 ? "WinHTTP Error: %0" : "WinApi Error: %0";
    return FormatArgs(translate(format)).argNumber(static_cast<unsigned long>(code)).str();
}

WinApiException::WinApiException(const String& context, std::uint32_t code)
    : Exception(context + L"\r\n\r\n" + winErrorText(code))
    , code_(code)
{
}

WinApiException::WinApiException(std::uint32_t code, TextOnly)
    : Exception(winErrorText(code))
    , code_(code)
{
}

// Construct it directly after the failed call, because another system call in between can change
// the thread's last error.
RegistryException::RegistryException(const String& context)
    : WinApiException(context, platform::error_text::lastError())
{
}

RegistryException::RegistryException(const String& context, std::uint32_t code)
    : WinApiException(context, code)
{
}

RegistryException::RegistryException(std::uint32_t code)
    : WinApiException(code, TextOnly {})
{
}

} // namespace vork
