// Diagnostics of the provider: the trace of failed calls, and the report of a broken invariant,
// which leaves an error record and a log line and fails the current call with E_UNEXPECTED instead
// of ending the host program.
#pragma once

#include "platform/com/types.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>

namespace provider {

/// Receives diagnostic lines. Without a sink, call traces go nowhere and invariant reports go to
/// standard error.
using DiagnosticSink = std::function<void(const std::string& line)>;
/// Installs a sink (empty: none); returns the previous one.
DiagnosticSink SetDiagnosticSink(DiagnosticSink sink);

/// "<file>, <line>: Error, return value '<value>' received from '<expression>'.\n", with the file
/// name after its last folder separator and the line right-aligned in four places.
std::string FormatCallError(const char* file, int line, const char* expression, std::int32_t value);
/// Sends FormatCallError to the sink, if one is installed.
void TraceCallError(const char* file, int line, const char* expression, std::int32_t value);

/// Thrown by ReportAssertion; every exported operation turns it into E_UNEXPECTED.
class VSigbaseInvariantError : public std::exception
{
public:
    explicit VSigbaseInvariantError(std::string text)
        : mText(std::move(text))
    {
    }
    const char* what() const noexcept override { return mText.c_str(); }

private:
    std::string mText;
};

/// The failure of a step inside an operation, carried to the operation's end, where its error number
/// becomes the result. The file is kept without its folders.
class VSigbaseErrorEndExcept : public std::exception
{
public:
    VSigbaseErrorEndExcept(const char* file, int line, std::string text, platform::com::HRESULT errNum);
    platform::com::HRESULT GetErrNum() const { return mErrNum; }
    const std::string& File() const { return mFile; }
    int Line() const { return mLine; }
    const char* what() const noexcept override { return mText.c_str(); }

private:
    std::string mFile;
    int mLine;
    std::string mText;
    platform::com::HRESULT mErrNum;
};

/// The full path of the program that hosts the provider (/proc/self/exe); empty when unknown.
std::string HostProgramPath();
/// Makes HostProgramPath answer path (tests that need a profile of their own); empty restores the
/// running program's path.
void SetHostProgramPath(std::string path);

/// The report of a broken invariant: program, file, line and expression.
std::string ComposeAssertionText(
    const std::string& program, const char* file, int line, const char* expression);

/// Reports a broken invariant: adds an error record (E_UNEXPECTED, lookup code 0, parameters
/// expression, file and line), writes the report as one log line and throws VSigbaseInvariantError.
[[noreturn]] void ReportAssertion(const char* expression, const char* file, int line);

/// Checks an invariant; the text names the condition.
inline void SigbaseCheck(bool condition, const char* expression, const char* file, int line)
{
    if (!condition)
        ReportAssertion(expression, file, line);
}

/// Runs the body of an exported operation: a broken invariant or any other exception becomes
/// E_UNEXPECTED (the invariant has left its record and log line), exhausted memory E_OUTOFMEMORY.
template <class F> platform::com::HRESULT GuardedCall(F&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return platform::com::E_OUTOFMEMORY;
    } catch (...) {
        return platform::com::E_UNEXPECTED;
    }
}

} // namespace provider
