// The process log and the exception family: line format, flushing, the run log file and logged errors.
#include "vork/base/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "platform/error_text/error_text.h"
#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/string.h"

using vork::String;
namespace logging = vork::logging;

namespace {

std::wstring wide(const String& s)
{
    return std::wstring(s.wc_str(), s.length());
}

String pathString(const std::filesystem::path& p)
{
    return String::fromUtf8(p.native().data(), p.native().size());
}

// The text after the line head, or the whole line when it has none.
std::string body(const std::string& line)
{
    const auto at = line.find("> ~ ");
    return at == std::string::npos ? line : line.substr(at + 4);
}

// Records lines and flushes; `flushedLines` is how many lines had been written at the last flush.
struct Recording
{
    std::vector<std::string> lines;
    std::size_t flushedLines = 0;
    int flushes = 0;
};

class RecordingPolicy : public logging::LoggerPolicy
{
public:
    explicit RecordingPolicy(Recording& r)
        : r_(r)
    {
    }
    void write(const std::string& line) override { r_.lines.push_back(line); }
    void flush() override
    {
        ++r_.flushes;
        r_.flushedLines = r_.lines.size();
    }

private:
    Recording& r_;
};

class BaseLog : public ::testing::Test
{
protected:
    void SetUp() override { logging::setLogStream(nullptr); }
    void TearDown() override { logging::setLogStream(nullptr); }

    Recording& install(logging::Level threshold = logging::Level::Error)
    {
        logging::setLogStream(
            std::make_unique<logging::LogStream>(std::make_unique<RecordingPolicy>(recording_), threshold));
        return recording_;
    }

    Recording recording_;
};

const std::regex lineHead(
    R"(^(\d{7,}) < [A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d\d:\d\d:\d\d \d{4} - \d{7,} > ~ )");

TEST_F(BaseLog, LineFormatAndLevelWords)
{
    Recording& r = install();
    logging::write(logging::Level::Error, "first");
    logging::write(logging::Level::Warning, String(L"caf\u00E9"));
    logging::write(logging::Level::Info, "prefix: ", String(L"text"));
    logging::logDebug("debug");
    logging::write(static_cast<logging::Level>(7), "odd level");
    logging::logStream()->write(logging::Level::Info, "name=", "value");

    const std::vector<std::string> bodies = { "<Error> :first", "<Warning> :caf\xC3\xA9",
        "<Info> :prefix: text", "<Debug> :debug", "<> :odd level", "<Info> :name=value" };
    ASSERT_EQ(r.lines.size(), bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(r.lines[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.lines[i], m, lineHead));
        EXPECT_EQ(std::stoul(m[1].str()), i);
        EXPECT_EQ(body(r.lines[i]), bodies[i]);
    }
    EXPECT_EQ(r.lines[0].substr(0, 7), "0000000");
}

TEST_F(BaseLog, OnlyLinesAtOrBelowTheThresholdFlush)
{
    Recording& r = install(logging::Level::Error);
    logging::logWarning("warn");
    EXPECT_EQ(r.flushes, 0);
    logging::logError("err");
    EXPECT_EQ(r.flushes, 1);
    EXPECT_EQ(r.flushedLines, 2u);
    logging::logStream()->setFlushThreshold(logging::Level::Info);
    logging::logInfo("info");
    logging::logDebug("debug");
    EXPECT_EQ(r.flushes, 2);
    logging::logStream()->flushFile();
    EXPECT_EQ(r.flushes, 3);
}

TEST_F(BaseLog, WithoutLogNothingHappens)
{
    EXPECT_FALSE(logging::hasLog());
    EXPECT_EQ(logging::logStream(), nullptr);
    EXPECT_NO_THROW(logging::logError("dropped"));
    EXPECT_NO_THROW(logging::write(logging::Level::Info, String(L"dropped")));
    vork::Exception e(L"no log");
    EXPECT_EQ(wide(e.message()), L"no log");
}

TEST_F(BaseLog, LineWithoutPolicyIsDropped)
{
    logging::LogStream stream(nullptr);
    EXPECT_NO_THROW(stream.write(logging::Level::Error, "nothing"));
    EXPECT_NO_THROW(stream.flushFile());
}

TEST_F(BaseLog, ThreadsWriteWholeNumberedLines)
{
    Recording& r = install();
    constexpr int threads = 4, perThread = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                logging::write(logging::Level::Info, "worker ", String(std::to_wstring(t).c_str()));
        });
    for (auto& w : workers)
        w.join();
    ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(threads * perThread));
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.lines[i], m, lineHead)) << r.lines[i];
        EXPECT_EQ(std::stoul(m[1].str()), i);
        EXPECT_TRUE(std::regex_match(body(r.lines[i]), std::regex(R"(<Info> :worker \d)"))) << r.lines[i];
    }
}

TEST_F(BaseLog, ExceptionsAreLoggedExceptInternalOnes)
{
    Recording& r = install();
    const struct
    {
        const char* name;
        std::function<void()> raise;
        bool logged;
    } cases[] = {
        { "base", [] { throw vork::Exception(L"disk full"); }, true },
        { "non_fatal", [] { throw vork::NonFatalException(L"disk full"); }, true },
        { "archive", [] { throw vork::ArchiveReadFailException(L"disk full"); }, true },
        { "bad_conversion", [] { throw vork::BadStringConversion(L"disk full"); }, true },
        { "internal", [] { throw vork::InternalException(L"disk full"); }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.lines.clear();
        r.flushes = 0;
        try {
            c.raise();
        } catch (const vork::Exception& e) {
            EXPECT_EQ(wide(e.message()), L"disk full");
            EXPECT_STREQ(e.what(), "disk full");
            EXPECT_TRUE(e.details().empty());
        }
        if (c.logged) {
            ASSERT_EQ(r.lines.size(), 1u);
            EXPECT_EQ(body(r.lines[0]), "<Error> :vork::Exception: disk full");
            EXPECT_EQ(r.flushes, 1);
        } else {
            EXPECT_TRUE(r.lines.empty());
        }
    }
}

TEST(BaseException, TextsAndCopies)
{
    const vork::Exception empty(L"");
    EXPECT_STREQ(empty.what(), "");
    EXPECT_TRUE(empty.message().empty());

    const vork::Exception outside(L"\u20AC \u4E2D");
    EXPECT_EQ(wide(outside.message()), L"\u20AC \u4E2D");
    EXPECT_STREQ(outside.what(), "\x80 ?");

    const vork::Exception copy = outside;
    EXPECT_EQ(wide(copy.message()), L"\u20AC \u4E2D");
    EXPECT_STREQ(copy.what(), "\x80 ?");

    EXPECT_EQ(wide(vork::ObjectExpiredException().message()), L"Object Expired");
    const std::runtime_error& asStd = vork::gui::wx::CircularReferenceError(L"loop");
    EXPECT_STREQ(asStd.what(), "loop");
}

TEST(BaseException, WinApiTexts)
{
    const struct
    {
        const char* name;
        std::uint32_t code;
        const wchar_t* text;
    } cases[] = {
        { "file_not_found", 2, L"The system cannot find the file specified.\r\n" },
        { "winhttp_low", 12000, L"WinHTTP Error: 12000" },
        { "winhttp", 12001, L"WinHTTP Error: 12001" },
        { "winhttp_high", 12500, L"WinHTTP Error: 12500" },
        { "above_winhttp", 12501, L"WinApi Error: 12501" },
        { "unknown", 99999, L"WinApi Error: 99999" },
        { "largest", 4294967295u, L"WinApi Error: 4294967295" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wide(vork::winErrorText(c.code)), c.text);
        const vork::WinApiException e(L"Opening file", c.code);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(wide(e.message()), std::wstring(L"Opening file\r\n\r\n") + c.text);
    }
}

TEST(BaseException, RegistryExceptionCodes)
{
    const vork::RegistryException fromCode(5u);
    EXPECT_EQ(fromCode.code(), 5u);
    EXPECT_EQ(wide(fromCode.message()), L"Access is denied.\r\n");

    platform::error_text::setLastError(2);
    const vork::RegistryException fromLast(L"Failed to open key");
    platform::error_text::setLastError(0);
    EXPECT_EQ(fromLast.code(), 2u);
    EXPECT_EQ(wide(fromLast.message()),
        L"Failed to open key\r\n\r\nThe system cannot find the file specified.\r\n");

    try {
        throw vork::RegistryException(L"ctx", 87);
    } catch (const vork::WinApiException& e) {
        EXPECT_EQ(e.code(), 87u);
    }
}

TEST(BaseException, FallbackTextIsTranslated)
{
    vork::setTranslationHook(
        [](const String& text) { return text == L"WinApi Error: %0" ? String(L"Fehler %0") : text; });
    EXPECT_EQ(wide(vork::winErrorText(99999)), L"Fehler 99999");
    vork::setTranslationHook({});
}

TEST(BaseRunLog, FileNameFromUtcStartTime)
{
    EXPECT_EQ(logging::runLogFileName(1624379996, 0), "20210622T163956-0.log");
    EXPECT_EQ(logging::runLogFileName(0, 10000), "19700101T000000-10000.log");
}

class BaseRunLogFile : public ::testing::Test
{
protected:
    void TearDown() override { logging::setLogStream(nullptr); }
};

TEST_F(BaseRunLogFile, OpensWritesAndFlushesErrors)
{
    const auto folder = qor::testing::scratchFolder();
    const String path = logging::openRunLog(pathString(folder));
    const std::filesystem::path file(vork::toUtf8(path));
    EXPECT_EQ(file.parent_path(), folder);
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(\d{8}T\d{6}-\d+\.log)")))
        << file.filename();
    const int suffix = std::stoi(file.stem().string().substr(16));
    EXPECT_EQ(suffix & ~10000, 0) << "suffix is rand() & 10000";

    logging::logInfo("started");
    try {
        throw vork::Exception(L"disk full");
    } catch (const vork::Exception&) {
    }
    // The Error line flushed the Info line before it.
    const std::string content = qor::testing::readFile(file);
    const auto crlf = content.find("\r\n");
    ASSERT_NE(crlf, std::string::npos);
    EXPECT_EQ(body(content.substr(0, crlf)), "<Info> :started");
    EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
    EXPECT_NE(content.find("> ~ <Error> :vork::Exception: disk full\r\n"), std::string::npos);
    EXPECT_EQ(content.substr(0, 7), "0000000");
}

TEST_F(BaseRunLogFile, NeverReusesAnExistingName)
{
    const auto folder = qor::testing::scratchFolder();
    std::set<std::string> names;
    for (int i = 0; i < 8; ++i) {
        const String path = logging::openRunLog(pathString(folder));
        logging::logError("run");
        names.insert(vork::toUtf8(path));
    }
    logging::setLogStream(nullptr);
    EXPECT_EQ(names.size(), 8u);
    for (const std::string& name : names) {
        const std::string content = qor::testing::readFile(name);
        EXPECT_NE(content.find("<Error> :run\r\n"), std::string::npos) << name;
    }
}

TEST_F(BaseRunLogFile, UnopenableFileThrows)
{
    const auto folder = qor::testing::scratchFolder() / "missing";
    try {
        logging::openRunLog(pathString(folder));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to open log file stream");
    }
    EXPECT_FALSE(logging::hasLog());
    EXPECT_THROW(logging::FileLoggerPolicy(pathString(folder / "x.log")), std::runtime_error);
}

} // namespace
