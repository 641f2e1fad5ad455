// The library's exception family. Every exception carries a wide message and its ANSI copy as what();
// constructing one writes "vork::Exception: <message>" to the process log at level Error
// (InternalException excepted).
#pragma once

#include <cstdint>
#include <stdexcept>

#include "vork/base/string.h"

namespace vork {

class Exception : public std::runtime_error
{
public:
    explicit Exception(const String& message);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    const char* what() const noexcept override;
    virtual const String& message() const;
    /// A second text; empty unless a thrower sets it.
    virtual const String& details() const;

protected:
    struct NoLog
    {
    };
    Exception(const String& message, NoLog);

private:
    String message_;
    String details_;
};

/// A broken internal rule (a programming error); its construction is not logged.
class InternalException : public Exception
{
public:
    explicit InternalException(const String& message);
};

/// An error after which the program continues normally.
class NonFatalException : public Exception
{
public:
    explicit NonFatalException(const String& message);
};

/// The system's text for a Win32 error code; when there is none, the translated "WinHTTP Error: %0"
/// (codes 12000-12500) or "WinApi Error: %0".
String winErrorText(std::uint32_t code);

/// A failed system call: message = context, "\r\n\r\n", winErrorText(code).
class WinApiException : public Exception
{
public:
    WinApiException(const String& context, std::uint32_t code);
    std::uint32_t code() const { return code_; }

protected:
    struct TextOnly
    {
    };
    WinApiException(std::uint32_t code, TextOnly);

private:
    std::uint32_t code_;
};

/// A failed registry access.
class RegistryException : public WinApiException
{
public:
    /// Uses the calling thread's last error (platform::error_text::lastError).
    explicit RegistryException(const String& context);
    RegistryException(const String& context, std::uint32_t code);
    /// Message = winErrorText(code) alone.
    explicit RegistryException(std::uint32_t code);
};

#define VORK_DECLARE_EXCEPTION(Name, Base)                                                                   \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(const ::vork::String& message)                                                         \
            : Base(message)                                                                                  \
        {                                                                                                    \
        }                                                                                                    \
    }

VORK_DECLARE_EXCEPTION(BadStringConversion, Exception);
VORK_DECLARE_EXCEPTION(ResourceNotFoundException, Exception);
VORK_DECLARE_EXCEPTION(OperationAbortedException, Exception);
VORK_DECLARE_EXCEPTION(ArchiveException, NonFatalException);
VORK_DECLARE_EXCEPTION(ArchiveInvalidFileException, ArchiveException);
VORK_DECLARE_EXCEPTION(ArchiveReadFailException, ArchiveException);
VORK_DECLARE_EXCEPTION(ArchiveWriteFailException, ArchiveException);
VORK_DECLARE_EXCEPTION(DomXmlException, Exception);
VORK_DECLARE_EXCEPTION(RwMutexRecursiveLockException, Exception);
VORK_DECLARE_EXCEPTION(HelpIdNotFoundException, Exception);
VORK_DECLARE_EXCEPTION(ComparisonException, Exception);
VORK_DECLARE_EXCEPTION(MessageDelegateServerCorruptedException, Exception);
VORK_DECLARE_EXCEPTION(EReadError, Exception);
VORK_DECLARE_EXCEPTION(EWriteError, Exception);
VORK_DECLARE_EXCEPTION(ShellException, Exception);
VORK_DECLARE_EXCEPTION(VariantTypeException, Exception);
VORK_DECLARE_EXCEPTION(LibUsbEnumException, Exception);
VORK_DECLARE_EXCEPTION(FtdiEnumException, Exception);
VORK_DECLARE_EXCEPTION(TestFailed, Exception);

/// Use of an object that no longer exists; default text "Object Expired".
class ObjectExpiredException : public Exception
{
public:
    ObjectExpiredException();
    explicit ObjectExpiredException(const String& message);
};

namespace gui::wx {
VORK_DECLARE_EXCEPTION(CircularReferenceError, NonFatalException);
} // namespace gui::wx

} // namespace vork
