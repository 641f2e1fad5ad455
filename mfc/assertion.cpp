/*
 * Holds one process-wide handler in an atomic pointer and routes failed checks through it before
 * throwing.
 */
#include "mfc/assertion.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace mfc {

namespace {

std::atomic<AssertHandler> gHandler { nullptr };

} // namespace

AssertHandler SetAssertHandler(AssertHandler handler) noexcept
{
    return gHandler.exchange(handler);
}

AssertHandler GetAssertHandler() noexcept
{
    return gHandler.load();
}

void AssertFailed(const char* expression, const char* file, int line)
{
    // The pointer is read once, so a handler removed meanwhile by another thread cannot turn the
    // call into a null one.
    if (AssertHandler handler = gHandler.load())
        handler(expression, file, line);
    throw std::logic_error(std::string("Assertion failed: ") + (expression ? expression : "") + ", file "
        + (file ? file : "") + ", line " + std::to_string(line));
}

} // namespace mfc
