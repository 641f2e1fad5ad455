// The built Trelliq under a flood of automation clients: started with a low limit of open files (a
// hard one, or a soft one it raises), it gets 2,000 connections at once while one well-behaved client
// keeps asking; the program keeps answering that client, stays below its limit, serves every client
// up to its bound, refuses those beyond it as busy, and serves new clients once the flood has gone.
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::ProgramRun;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Sets this process's soft limit of open files for a scope (a child started meanwhile keeps it).
class FileLimit
{
public:
    explicit FileLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit changed = saved_;
        changed.rlim_cur = std::min(soft, saved_.rlim_max);
        ok = ::setrlimit(RLIMIT_NOFILE, &changed) == 0;
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;
    bool ok = false;

private:
    rlimit saved_ {};
};

int DescriptorsOf(pid_t pid)
{
    int count = 0;
    std::error_code error;
    for (fs::directory_iterator at("/proc/" + std::to_string(pid) + "/fd", error), end; !error && at != end;
         at.increment(error))
        ++count;
    return count;
}

// The "Max open files" soft limit of a process as /proc shows it.
std::string FileLimitOf(pid_t pid)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind("Max open files", 0) == 0) {
            std::istringstream fields(line.substr(14));
            std::string soft;
            fields >> soft;
            return soft;
        }
    }
    return {};
}

// Opens count connections at once; every third sends a request, every third garbage, the rest
// nothing. The descriptors stay open until the owner closes them.
struct Flood
{
    std::vector<int> fds;
    std::atomic<bool> made { false };

    void Open(const fs::path& socket, int count)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
        static const char request[] = R"({"id":9,"kind":"create","class":"QorTrelliq.Application"})"
                                      "\n";
        static const char garbage[] = "\x01\x02 not a request\n";
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                continue;
            }
            if (i % 3 == 0)
                ::send(fd, request, sizeof request - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            else if (i % 3 == 1)
                ::send(fd, garbage, sizeof garbage - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            fds.push_back(fd);
        }
        made = true;
    }

    struct Tally
    {
        int open = 0; ///< still served when the program had gone quiet
        int busy = 0; ///< told the program is busy, then closed
        int other = 0; ///< closed without that reply
    };
    // Reads what the program wrote to each connection until it has been quiet for a second.
    Tally Count()
    {
        std::vector<std::string> text(fds.size());
        std::vector<bool> ended(fds.size(), false);
        auto quietSince = Clock::now();
        while (Clock::now() - quietSince < 1s) {
            std::vector<pollfd> waiting;
            std::vector<std::size_t> which;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (!ended[i]) {
                    waiting.push_back(pollfd { fds[i], POLLIN, 0 });
                    which.push_back(i);
                }
            }
            if (waiting.empty() || ::poll(waiting.data(), waiting.size(), 100) <= 0)
                continue;
            for (std::size_t k = 0; k < waiting.size(); ++k) {
                if (!(waiting[k].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buffer[512];
                const ssize_t got = ::recv(waiting[k].fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (got > 0)
                    text[which[k]].append(buffer, static_cast<std::size_t>(got));
                else
                    ended[which[k]] = true;
                quietSince = Clock::now();
            }
        }
        Tally tally;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const auto reply = com::decodeAutomationReply(text[i].substr(0, text[i].find('\n')));
            if (!ended[i])
                ++tally.open;
            else if (reply && reply->hr == com::hresult(0x8001010Au))
                ++tally.busy;
            else
                ++tally.other;
        }
        return tally;
    }

    ~Flood()
    {
        for (int fd : fds)
            ::close(fd);
    }
};

// How the program is started: with a hard limit of open files that it cannot raise, or with a low
// soft limit under a higher hard one, which it raises at its start as servers do.
struct Limits
{
    const char* name;
    rlim_t hard; ///< set for the program alone (0: the test's own)
    rlim_t soft; ///< the soft limit it is started with
};

void PrintTo(const Limits& limits, std::ostream* out)
{
    *out << limits.name;
}

class ProgramFlood : public ::testing::TestWithParam<Limits>
{
};

TEST_P(ProgramFlood, TwoThousandClientsAtOnceNeverEndTheProgram)
{
    constexpr int kClients = 2000;
    const Limits limits = GetParam();
    rlimit own {};
    ::getrlimit(RLIMIT_NOFILE, &own);
    const rlim_t hard = limits.hard != 0 ? limits.hard : own.rlim_max;
    if (limits.hard == 0 && hard != RLIM_INFINITY && hard < 4 * kClients)
        GTEST_SKIP() << "the hard limit " << hard << " serves fewer than " << kClients << " clients";
    if (own.rlim_max != RLIM_INFINITY && own.rlim_max < hard)
        GTEST_SKIP() << "the test's hard limit " << own.rlim_max << " is below " << hard;
    // The program raises its soft limit to the hard one; a quarter of that, at most 4,096, is served.
    const rlim_t programLimit = hard;
    const int bound = static_cast<int>(std::min<rlim_t>(programLimit / 4, 4096));
    const fs::path socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    std::unique_ptr<ProgramRun> program;
    {
        const FileLimit lowered(limits.soft);
        ASSERT_TRUE(lowered.ok);
        if (limits.hard != 0) {
            // the shell lowers the hard limit of the program alone, then becomes it
            const std::string limit = std::to_string(limits.hard);
            program = std::make_unique<ProgramRun>("/bin/sh",
                std::vector<std::string> { "-c", "ulimit -Hn " + limit + " && exec \"$0\"", TRELLIQ_PROGRAM });
        } else {
            program = std::make_unique<ProgramRun>(TRELLIQ_PROGRAM, std::vector<std::string> {});
        }
    }
    ASSERT_TRUE(qor::testing::waitFor([&] { return fs::exists(socket); }, 120s)) << program->output();
    ASSERT_EQ(FileLimitOf(program->pid()), programLimit == RLIM_INFINITY ? "unlimited" : std::to_string(programLimit));
    // The flood needs more descriptors than the usual limit.
    const FileLimit raised(RLIM_INFINITY);
    ASSERT_TRUE(raised.ok);
    AutomationClient steady(socket);
    const com::AutomationReply created = steady.create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK) << com::Utf8FromUtf16(created.description);
    const std::int64_t application = created.result.integer;
    const std::u16string version = steady.get(application, u"Version").result.text;
    ASSERT_FALSE(version.empty());

    Flood flood;
    std::thread flooding([&] { flood.Open(socket, kClients); });
    const auto start = Clock::now();
    Clock::duration slowest {};
    int answered = 0;
    int mostDescriptors = 0;
    for (int after = 0; after < 20; after += flood.made ? 1 : 0) {
        const auto asked = Clock::now();
        const com::AutomationReply reply = steady.get(application, u"Version");
        slowest = std::max(slowest, Clock::now() - asked);
        ASSERT_EQ(reply.hr, com::S_OK) << "after " << answered << " answers\n" << program->output();
        ASSERT_EQ(reply.result.text, version);
        ++answered;
        mostDescriptors = std::max(mostDescriptors, DescriptorsOf(program->pid()));
        ASSERT_LT(Clock::now() - start, 120s);
    }
    flooding.join();
    const auto flooded = Clock::now() - start;
    ASSERT_EQ(flood.fds.size(), static_cast<std::size_t>(kClients)) << "every client got its connection";
    const Flood::Tally tally = flood.Count();
    mostDescriptors = std::max(mostDescriptors, DescriptorsOf(program->pid()));
    EXPECT_TRUE(program->running()) << program->output();
    // Up to the bound every client is served at once; the rest hear that the program is busy.
    EXPECT_GE(tally.open, std::min(kClients, bound) - 1) << "the steady client holds one place";
    EXPECT_LE(tally.open, bound);
    EXPECT_GE(tally.busy, kClients - bound);
    EXPECT_EQ(tally.open + tally.busy, kClients);
    EXPECT_EQ(tally.other, 0);
    EXPECT_LT(mostDescriptors, static_cast<int>(std::min<rlim_t>(programLimit, 1 << 30)));
    std::cout << "[ figures  ] " << kClients << " clients at once against Trelliq started with "
              << limits.name << " (" << programLimit << " files once raised): " << tally.open << " served at once, " << tally.busy << " told busy, at most "
              << mostDescriptors << " descriptors open in the program, " << answered
              << " answers to the steady client, slowest "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count() << " ms, flood made in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(flooded).count() << " ms\n";

    // Once the flood has gone, a new client is served and the steady one still is.
    for (int fd : flood.fds)
        ::close(fd);
    flood.fds.clear();
    ASSERT_TRUE(qor::testing::waitFor(
        [&] {
            try {
                AutomationClient later(socket);
                const com::AutomationReply made = later.create(u"QorTrelliq.Application");
                return made.hr == com::S_OK && later.get(made.result.integer, u"Version").result.text == version;
            } catch (const std::system_error&) {
                return false;
            }
        },
        30s));
    EXPECT_EQ(steady.get(application, u"Version").hr, com::S_OK);
    EXPECT_TRUE(program->running()) << program->output();
    EXPECT_NE(program->stop(30s), -1);
}

INSTANTIATE_TEST_SUITE_P(Limits, ProgramFlood,
    ::testing::Values(Limits { "hard256", 256, 256 }, Limits { "soft1024", 0, 1024 },
        Limits { "soft1024hard4096", 4096, 1024 }),
    [](const ::testing::TestParamInfo<Limits>& info) { return std::string(info.param.name); });

} // namespace
