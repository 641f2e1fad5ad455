// The process log: line heads, levels, the file policy and the run log's file name.
#include "vork/base/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <stdexcept>
#include <thread>

#include "vork/base/string.h"

namespace vork::logging {
namespace {

// Start of the process as the log's clock sees it.
const auto processStart = std::chrono::steady_clock::now();

// Keeps the process log in one atomic shared pointer, which the free logging functions read and
// setLogStream swaps. The free write functions take a reference through currentLog and hand the
// text to a LogStream, which builds a whole line under its mutex and passes it to its
// LoggerPolicy. The slot is constructed on first use and starts null, which means no log.
std::atomic<std::shared_ptr<LogStream>>& globalSlot()
{
    static std::atomic<std::shared_ptr<LogStream>> slot;
    return slot;
}

// Returns a counted reference: a caller that holds it can finish its line even if setLogStream
// replaces the log meanwhile.
std::shared_ptr<LogStream> currentLog()
{
    return globalSlot().load();
}

// Uses the steady clock, so setting the system time does not make the figure jump or run
// backwards.
long long millisecondsSinceStart()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - processStart)
        .count();
}

std::filesystem::path toPath(const String& path)
{
    return std::filesystem::path(toUtf8(path));
}

} // namespace

const char* levelWord(Level level)
{
    switch (level) {
    case Level::Error:
        return "Error";
    case Level::Warning:
        return "Warning";
    case Level::Info:
        return "Info";
    case Level::Debug:
        return "Debug";
    }
    return "";
}

FileLoggerPolicy::FileLoggerPolicy(const String& path)
    : file_(toPath(path), std::ios::out | std::ios::binary | std::ios::trunc)
{
    if (!file_.is_open())
        throw std::runtime_error("Failed to open log file stream");
}

void FileLoggerPolicy::write(const std::string& line)
{
    file_ << line << "\r\n";
}

void FileLoggerPolicy::flush()
{
    file_.flush();
}

LogStream::LogStream(std::unique_ptr<LoggerPolicy> policy, Level flushThreshold)
    : policy_(std::move(policy))
    , flushThreshold_(flushThreshold)
{
}

LogStream::~LogStream() = default;

// Starts a line with its number, local time and milliseconds since the start. It changes
// lineCounter_, timeText_ and line_, so the caller must hold mutex_.
void LogStream::begin()
{
    const unsigned number = lineCounter_++;
    std::time_t now = std::time(nullptr);
    char buffer[32] = {};
    if (ctime_r(&now, buffer)) {
        timeText_ = buffer;
        // ctime_r ends its text with a newline, which would break the line in two.
        while (!timeText_.empty() && (timeText_.back() == '\n' || timeText_.back() == '\r'))
            timeText_.pop_back();
    } else {
        timeText_.clear();
    }
    // The width applies to one output only and is set again for the second number, while the fill
    // stays.
    line_ << std::setfill('0') << std::setw(7) << number << " < " << timeText_ << " - " << std::setw(7)
          << millisecondsSinceStart() << " > ~ ";
}

// Hands the finished line to the policy and empties line_ for the next one; pushing it out to the
// file is policy_->flush(), a separate step. Call it with mutex_ held.
void LogStream::flush()
{
    policy_->write(line_.str());
    line_.str(std::string());
    // str() replaces only the text; clear() resets error flags that would otherwise silence later
    // lines.
    line_.clear();
}

void LogStream::writeLine(Level level, const char* first, const std::string& second)
{
    if (!policy_)
        return;
    // The lock spans head, text and output, so lines come out whole and in number order. A policy
    // that logged to this stream would lock mutex_ a second time.
    std::lock_guard lock(mutex_);
    begin();
    line_ << '<' << levelWord(level) << "> :";
    if (first)
        line_ << first;
    line_ << second;
    flush();
    // A smaller number is more severe: with the threshold at Warning (2), Error (1) and Warning
    // flush, Info (3) does not.
    if (static_cast<int>(level) <= static_cast<int>(flushThreshold_))
        policy_->flush();
}

void LogStream::write(Level level, const char* text)
{
    writeLine(level, text, std::string());
}

void LogStream::write(Level level, const String& text)
{
    if (policy_)
        writeLine(level, nullptr, toUtf8(text));
}

void LogStream::write(Level level, const char* prefix, const String& text)
{
    if (policy_)
        writeLine(level, prefix, toUtf8(text));
}

void LogStream::write(Level level, const char* text, const char* name)
{
    if (policy_)
        writeLine(level, text, name ? std::string(name) : std::string());
}

void LogStream::logError(const char* text)
{
    write(Level::Error, text);
}

void LogStream::logError(const char* prefix, const String& text)
{
    write(Level::Error, prefix, text);
}

void LogStream::logInfo(const char* prefix, const String& text)
{
    write(Level::Info, prefix, text);
}

void LogStream::flushFile()
{
    if (!policy_)
        return;
    std::lock_guard lock(mutex_);
    policy_->flush();
}

void LogStream::setFlushThreshold(Level level)
{
    std::lock_guard lock(mutex_);
    flushThreshold_ = level;
}

Level LogStream::flushThreshold() const
{
    return flushThreshold_;
}

LogStream* logStream()
{
    return currentLog().get();
}

bool hasLog()
{
    return currentLog() != nullptr;
}

void setLogStream(std::unique_ptr<LogStream> log)
{
    std::shared_ptr<LogStream> next(std::move(log));
    globalSlot().exchange(std::move(next)); // the previous log dies here or with its last writer
}

void write(Level level, const char* text)
{
    if (auto log = currentLog())
        log->write(level, text);
}

void write(Level level, const String& text)
{
    if (auto log = currentLog())
        log->write(level, text);
}

void write(Level level, const char* prefix, const String& text)
{
    if (auto log = currentLog())
        log->write(level, prefix, text);
}

void logError(const char* text)
{
    write(Level::Error, text);
}
void logError(const char* prefix, const String& text)
{
    write(Level::Error, prefix, text);
}
void logWarning(const char* text)
{
    write(Level::Warning, text);
}
void logWarning(const char* prefix, const String& text)
{
    write(Level::Warning, prefix, text);
}
void logInfo(const char* text)
{
    write(Level::Info, text);
}
void logInfo(const char* prefix, const String& text)
{
    write(Level::Info, prefix, text);
}
void logDebug(const char* text)
{
    write(Level::Debug, text);
}
void logDebug(const char* prefix, const String& text)
{
    write(Level::Debug, prefix, text);
}

std::string runLogFileName(std::time_t utcStart, int number)
{
    std::tm tm {};
    gmtime_r(&utcStart, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &tm);
    return std::string(stamp) + "-" + std::to_string(number) + ".log";
}

String openRunLog(const String& folder)
{
    const std::filesystem::path dir = toPath(folder);
    // The suffix takes one of 32 values, so a busy second may use them all: wait for the next second,
    // but never reuse (and so truncate) an existing file.
    std::filesystem::path path;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int attempt = 0;; ++attempt) {
        path = dir / runLogFileName(std::time(nullptr), std::rand() & 10000);
        std::error_code ec;
        // A name is taken only when the check succeeded and found nothing; a failed check counts
        // as no answer and is tried again until the deadline.
        if (!std::filesystem::exists(path, ec) && !ec)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("Failed to open log file stream");
        // The first 64 tries run without a pause; after them the loop waits 20 ms a turn for the
        // clock to bring a new time stamp.
        if (attempt >= 64)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const String pathText = String::fromUtf8(path.native().data(), path.native().size());
    auto log = std::make_unique<LogStream>(std::make_unique<FileLoggerPolicy>(pathText), Level::Error);
    // The log is installed only once its file is open; if the policy throws, the previous log
    // stays in place.
    setLogStream(std::move(log));
    return pathText;
}

} // namespace vork::logging
