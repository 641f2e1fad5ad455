// The application message log: rows, texts, the process log's lines and the announcement.
#include "trelliq/gauges/app_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vork/base/exception.h"
#include "vork/base/log.h"

namespace {

// Drives the shared appLogModel() through logWarning, logError and addMessage, and checks the row
// that results as well as the line that reaches the process log. The fixture installs a log stream
// that appends each line to its own vector and removes the stream again at the end. Rows are not
// cleared between tests, so the checks count from the size at the start or look at the last row.
struct MemoryLog : vork::logging::LoggerPolicy
{
    explicit MemoryLog(std::vector<std::string>* lines)
        : lines(lines)
    {
    }
    void write(const std::string& line) override { lines->push_back(line); }
    void flush() override { }
    std::vector<std::string>* lines;
};

class AppLog : public ::testing::Test
{
protected:
    // The stream owns the MemoryLog, which holds a plain pointer to lines; that member is already
    // constructed when this body runs.
    AppLog() { vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<MemoryLog>(&lines))); }
    // Runs before lines is destroyed, so no log stream is left writing to a dead vector.
    ~AppLog() override { vork::logging::setLogStream(nullptr); }

    // Needs at least one row: with an empty model the index would be -1.
    const AppLogMessage& last() const { return appLogModel().at(appLogModel().size() - 1); }
    std::string cell(int column) const
    {
        return vork::toUtf8(appLogModel().text(appLogModel().index(appLogModel().size() - 1, column), vork::RoleDisplay));
    }

    std::vector<std::string> lines;
};

TEST_F(AppLog, WarningRow)
{
    int inserted = -1;
    const int before = appLogModel().size();
    // With no receiver object to end the connection, it is cut by hand below, before the captured
    // local goes out of scope.
    auto c = appLogModel().rowsInserted.connect(
        static_cast<const vork::GuardedObject*>(nullptr), [&](const vork::ModelIndex& parent, int first, int last) {
            EXPECT_FALSE(parent.isValid());
            EXPECT_EQ(first, last);
            inserted = first;
        });
    logWarning(vork::String("x"));
    appLogModel().rowsInserted.disconnect(c);
    // New rows go to the end: with n rows before, the new one has index n.
    EXPECT_EQ(inserted, before);
    EXPECT_EQ(appLogModel().size(), before + 1);
    EXPECT_EQ(cell(1), "Warning");
    EXPECT_EQ(cell(2), "x");
    EXPECT_EQ(cell(0), vork::toUtf8(last().timeText()));
    EXPECT_EQ(vork::toUtf8(AppLogMessageTraits::displayText(last(), vork::RoleAltText)),
        vork::toUtf8(last().timeText()) + ": Warning: x");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("<Warning> :x"), std::string::npos);
    EXPECT_EQ(vork::toUtf8(appLogModel().columnTitle(0)), "Time");
    EXPECT_EQ(vork::toUtf8(appLogModel().columnTitle(1)), "Type");
    EXPECT_EQ(vork::toUtf8(appLogModel().columnTitle(2)), "Message");
}

TEST_F(AppLog, TypeTexts)
{
    struct Case
    {
        std::int32_t type;
        const char* text;
        const char* logged;
    };
    // Types 7 and 0 have no name: the row is still kept, with an empty type cell and "<>" in the
    // log line.
    for (const Case& c : { Case { 1, "Error", "<Error> :m" }, Case { 2, "Warning", "<Warning> :m" },
             Case { 3, "Info", "<Info> :m" }, Case { 4, "Debug", "<Debug> :m" }, Case { 7, "", "<> :m" },
             Case { 0, "", "<> :m" } }) {
        SCOPED_TRACE(c.type);
        appLogModel().addMessage(AppLogMessage(c.type, vork::String("m")));
        EXPECT_EQ(cell(1), c.text);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
    }
}

TEST_F(AppLog, TextRequestsAndSorting)
{
    logError(vork::String("broken"));
    EXPECT_EQ(last().type, AppLogMessage::Error);
    // The model answers RoleDisplay per column, as cell() shows; asked of the traits for a whole
    // message, the same role throws.
    EXPECT_THROW(AppLogMessageTraits::displayText(last(), vork::RoleDisplay), vork::InternalException);
    try {
        AppLogMessageTraits::displayText(last(), vork::RoleDisplay);
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "ModelTraits: Unexpected function call getDisplayText");
    }
    EXPECT_TRUE(AppLogMessageTraits::displayText(last(), 8).empty());
    EXPECT_THROW(appLogModel().compare(appLogModel().index(0, 0), appLogModel().index(0, 1)), vork::InternalException);
    // The last argument makes the search case-sensitive: the upper-case text is found with false
    // and missed with true.
    EXPECT_EQ(appLogModel().find(last().format(), vork::RoleAltText, true).row(), appLogModel().size() - 1);
    EXPECT_EQ(appLogModel().find(last().format().Upper(), vork::RoleAltText, false).row(), appLogModel().size() - 1);
    EXPECT_FALSE(appLogModel().find(last().format().Upper(), vork::RoleAltText, true).isValid());
    EXPECT_FALSE(appLogModel().find(vork::String("never logged"), vork::RoleAltText, false).isValid());
}

TEST_F(AppLog, AnnouncedToLiveReceivers)
{
    struct Receiver : vork::GuardedObject
    {
        int heard = 0;
    };
    auto alive = std::make_unique<Receiver>();
    auto dead = std::make_unique<Receiver>();
    Receiver* gone = dead.get();
    appLogModel().messageAdded.connect(alive.get(), [r = alive.get()](const AppLogMessage&) { ++r->heard; });
    appLogModel().messageAdded.connect(dead.get(), [gone](const AppLogMessage&) { ++gone->heard; });
    // From here the second lambda holds a dangling pointer, so the connection must have ended with
    // its receiver.
    dead.reset();
    logWarning(vork::String("a"));
    EXPECT_EQ(alive->heard, 1);
    appLogModel().messageAdded.disconnect(alive.get());
}

TEST(AppLogWithoutLog, StillKeepsTheRow)
{
    vork::logging::setLogStream(nullptr);
    const int before = appLogModel().size();
    logWarning(vork::String("quiet"));
    EXPECT_EQ(appLogModel().size(), before + 1);
}

} // namespace
