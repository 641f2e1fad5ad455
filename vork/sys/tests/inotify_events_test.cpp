// The split of an inotify read into whole events: every event once, in order, and nothing from the
// bytes after the read even when they hold what looks like another event.
#include "vork/sys/internal/inotify_events.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// A read buffer built event by event; the bytes after the used part stay as set by poison().
class EventBuffer
{
public:
    /// Appends an event with its name padded to a multiple of 4 (an empty name takes no bytes).
    std::size_t add(int wd, std::uint32_t mask, const std::string& name)
    {
        inotify_event header {};
        header.wd = wd;
        header.mask = mask;
        header.len = name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 4) / 4 * 4);
        std::memcpy(bytes_ + used_, &header, sizeof header);
        std::memset(bytes_ + used_ + sizeof header, 0, header.len);
        std::memcpy(bytes_ + used_ + sizeof header, name.data(), name.size());
        used_ += sizeof header + header.len;
        return used_;
    }
    /// Fills the rest with copies of an event that must never be reported.
    void poison()
    {
        inotify_event header {};
        header.wd = 99;
        header.mask = IN_IGNORED;
        for (std::size_t at = used_; at + sizeof header <= sizeof bytes_; at += sizeof header)
            std::memcpy(bytes_ + at, &header, sizeof header);
    }
    const char* data() const { return bytes_; }
    std::size_t used() const { return used_; }

private:
    alignas(inotify_event) char bytes_[512] {};
    std::size_t used_ = 0;
};

struct Seen
{
    int wd;
    std::uint32_t mask;
    std::string name;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << s.wd << "/" << s.mask << "/" << s.name;
}

/// The events the walk visits; a walk that runs on past 64 is stopped there.
std::vector<Seen> split(const EventBuffer& buffer, std::size_t size)
{
    std::vector<Seen> seen;
    const bool whole = vork::sysdetail::forEachInotifyEvent(buffer.data(), size, [&](const inotify_event& e) {
        seen.push_back({ e.wd, e.mask, e.len ? std::string(e.name) : std::string() });
        return seen.size() < 64;
    });
    EXPECT_TRUE(whole);
    return seen;
}

TEST(InotifyEvents, EveryWholeEventOnceAndNothingAfterTheRead)
{
    EventBuffer buffer;
    const std::size_t afterCreate = buffer.add(1, IN_CREATE | IN_ISDIR, "sub");
    const std::size_t afterIgnored = buffer.add(2, IN_IGNORED, "");
    const std::size_t afterLong = buffer.add(1, IN_MODIFY, "a-longer-file-name.txt");
    const std::size_t afterLast = buffer.add(3, IN_DELETE_SELF, "");
    buffer.poison();
    const Seen create { 1, IN_CREATE | IN_ISDIR, "sub" };
    const Seen ignored { 2, IN_IGNORED, "" };
    const Seen longer { 1, IN_MODIFY, "a-longer-file-name.txt" };
    const Seen last { 3, IN_DELETE_SELF, "" };
    const struct
    {
        const char* name;
        std::size_t size;
        std::vector<Seen> expected;
    } cases[] = {
        { "nothing read", 0, {} },
        { "a cut header", sizeof(inotify_event) - 1, {} },
        { "a header without its name", sizeof(inotify_event), {} },
        { "a name cut short", afterCreate - 1, {} },
        { "one event with a name", afterCreate, { create } },
        { "then one without a name", afterIgnored, { create, ignored } },
        { "then a cut header", afterIgnored + 8, { create, ignored } },
        { "a long name cut by one byte", afterLong - 1, { create, ignored } },
        { "a long name", afterLong, { create, ignored, longer } },
        { "all four", afterLast, { create, ignored, longer, last } },
    };
    ASSERT_EQ(buffer.used(), afterLast);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(buffer, c.size), c.expected);
    }
}

TEST(InotifyEvents, EventsLieInTheBufferAndAFalseAnswerStopsTheWalk)
{
    EventBuffer buffer;
    const std::size_t first = buffer.add(5, IN_ATTRIB, "x");
    const std::size_t second = buffer.add(6, IN_CLOSE_WRITE, "");
    buffer.add(7, IN_MOVED_TO, "y");
    for (std::size_t stopAt = 0; stopAt < 3; ++stopAt) {
        SCOPED_TRACE(stopAt);
        std::vector<const char*> visited;
        const bool whole = vork::sysdetail::forEachInotifyEvent(buffer.data(), buffer.used(),
            [&](const inotify_event& e) {
                visited.push_back(reinterpret_cast<const char*>(&e));
                return visited.size() <= stopAt;
            });
        EXPECT_FALSE(whole);
        const std::vector<const char*> all { buffer.data(), buffer.data() + first, buffer.data() + second };
        EXPECT_EQ(visited, std::vector<const char*>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(stopAt + 1)));
    }
    std::size_t count = 0;
    EXPECT_TRUE(vork::sysdetail::forEachInotifyEvent(buffer.data(), buffer.used(), [&](const inotify_event&) {
        ++count;
        return true;
    }));
    EXPECT_EQ(count, 3u);
}

} // namespace
