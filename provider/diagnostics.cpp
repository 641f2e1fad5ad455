/*
 * Builds the texts for failed calls and broken invariants and passes them to one process-wide
 * sink. Both report paths meet in emit, which reads the sink under sinkLock; a call trace is
 * dropped when no sink is set, while an invariant report falls back to standard error.
 * ReportAssertion adds the error record first, then logs, then throws, so both traces exist before
 * the operation ends.
 */
#include "provider/diagnostics.h"

#include "provider/error_records.h"

#include "platform/com/types.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <utility>

namespace provider {

namespace {

std::mutex sinkLock;
DiagnosticSink& sink()
{
    static DiagnosticSink instance;
    return instance;
}

void emit(const std::string& line, bool fallbackToStderr)
{
    // The sink is copied under the lock and called after its release. A sink that itself calls
    // SetDiagnosticSink or causes another line would otherwise block on the non-recursive mutex.
    DiagnosticSink current;
    {
        std::lock_guard<std::mutex> guard(sinkLock);
        current = sink();
    }
    if (current)
        current(line);
    else if (fallbackToStderr)
        std::fputs(line.c_str(), stderr);
}

const char* baseName(const char* file)
{
    if (!file)
        return "";
    const char* base = file;
    // Both separators count, so a mixed path such as a/b\c.cpp gives c.cpp; a path that ends in a
    // separator gives an empty name.
    for (const char* p = file; *p; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base;
}

} // namespace

DiagnosticSink SetDiagnosticSink(DiagnosticSink newSink)
{
    std::lock_guard<std::mutex> guard(sinkLock);
    return std::exchange(sink(), std::move(newSink));
}

std::string FormatCallError(const char* file, int line, const char* expression, std::int32_t value)
{
    char number[16];
    // Sixteen bytes hold the longest 32-bit int, eleven characters with its sign, plus the
    // terminator.
    std::snprintf(number, sizeof number, "%4i", line);
    return std::string(baseName(file)) + ", " + number + ": Error, return value '" + std::to_string(value)
        + "' received from '" + (expression ? expression : "") + "'.\n";
}

void TraceCallError(const char* file, int line, const char* expression, std::int32_t value)
{
    emit(FormatCallError(file, line, expression, value), false);
}

VSigbaseErrorEndExcept::VSigbaseErrorEndExcept(
    const char* file, int line, std::string text, platform::com::HRESULT errNum)
    : mFile(baseName(file))
    , mLine(line)
    , mText(std::move(text))
    , mErrNum(errNum)
{
}

namespace {
std::string hostProgramOverride;
} // namespace

void SetHostProgramPath(std::string path)
{
    hostProgramOverride = std::move(path);
}

std::string HostProgramPath()
{
    if (!hostProgramOverride.empty())
        return hostProgramOverride;
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string ComposeAssertionText(
    const std::string& program, const char* file, int line, const char* expression)
{
    return "SigbasePrv: broken invariant in program " + program + ", file " + baseName(file) + ", line "
        + std::to_string(line) + ": " + (expression ? expression : "") + "\n";
}

void ReportAssertion(const char* expression, const char* file, int line)
{
    AddProviderErrorRecord(file, line, expression, platform::com::IID_NULL, platform::com::E_UNEXPECTED, 0,
        { ErrorParameter(expression ? expression : ""), ErrorParameter(baseName(file)),
            ErrorParameter(line) });
    const std::string text = ComposeAssertionText(HostProgramPath(), file, line, expression);
    emit(text, true);
    throw VSigbaseInvariantError(text);
}

} // namespace provider
