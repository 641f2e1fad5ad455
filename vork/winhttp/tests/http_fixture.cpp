/*
 * Drives one request through connect, open and start, then waits in a pumped event loop until the
 * completion signal has filled an Outcome. The log capture hands the process log a policy that
 * appends to a shared store under a mutex, since lines may be written while a test reads them.
 */
#include "http_fixture.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

namespace httptest {

using namespace vork::winhttp;

Error begin(Request& request, const std::string& address, Outcome& outcome, const RequestOptions& options)
{
    // The slot keeps a reference, so the outcome must outlive the delivery of the signal.
    request.completed.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&outcome](Error code, Request* r) {
            ++outcome.signals;
            outcome.code = code;
            outcome.request = r;
        });
    // A malformed address throws from the Url constructor instead of coming back as a code.
    const Url url { vork::String(address.c_str()) };
    if (const Error e = request.connect(url))
        return e;
    if (const Error e = request.open(*request.connection(), url, options))
        return e;
    return request.start();
}

Error fetch(Request& request, const std::string& address, Outcome& outcome, const RequestOptions& options)
{
    if (const Error e = begin(request, address, outcome, options))
        return e;
    // A timeout is recorded as a test failure, and the returned code is then still the outcome's
    // initial 0.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return outcome.signals > 0; }, 30000)) << "no completion";
    return outcome.code;
}

namespace {

class KeepLines : public vork::logging::LoggerPolicy
{
public:
    using Store = std::pair<std::mutex*, std::vector<std::string>*>;
    explicit KeepLines(Store store)
        : store_(store)
    {
    }
    void write(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(*store_.first);
        store_.second->push_back(line);
    }
    void flush() override { }

private:
    Store store_;
};

} // namespace

LogCapture::LogCapture()
    : lines_(std::make_shared<Lines>())
{
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(
        std::make_unique<KeepLines>(KeepLines::Store(&lines_->mutex, &lines_->lines))));
}

LogCapture::~LogCapture()
{
    vork::logging::setLogStream(nullptr);
}

std::vector<std::string> LogCapture::lines() const
{
    // Returns a copy, so callers can walk the lines without holding the lock.
    std::lock_guard<std::mutex> lock(lines_->mutex);
    return lines_->lines;
}

bool LogCapture::contains(const std::string& text) const
{
    for (const std::string& line : lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace httptest
