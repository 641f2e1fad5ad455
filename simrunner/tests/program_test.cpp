// End-to-end tests: the real Simrunner program with the test plug-in, driven by a test front end
// over the control pipe or run alone on a setup file.
#include "platform/crash/tests/report_stack.h"
#include "platform/pipe/pipe.h"
#include "platform/process/process.h"
#include "platform/shm/shm.h"
#include "sim_test_support.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace fs = std::filesystem;
namespace pp = platform::process;
using simtest::le16;
using simtest::le32;
using simtest::le64;
using simtest::ScopedEnv;
using namespace std::chrono_literals;

namespace {

// Generous limits: they only keep a broken host from hanging the test run.
constexpr auto kPatience = 60s;

// XDG_CONFIG_HOME has to be set, because a path cannot be built from a null pointer.
fs::path logFolder()
{
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "OrpinHost" / "log";
}

std::set<fs::path> logFiles()
{
    std::set<fs::path> files;
    std::error_code ec;
    // With an error code, a folder that is missing or cannot be read gives an empty set instead of
    // an exception. That is the normal state before the first run.
    for (const auto& entry : fs::directory_iterator(logFolder(), ec))
        files.insert(entry.path());
    return files;
}

// A running host with its standard output on a pipe.
class Host
{
public:
    /// With keepErrors the standard error goes into output() too.
    explicit Host(std::vector<std::string> args, bool keepErrors = false)
        : logsBefore_(logFiles())
    {
        int fds[2];
        // Close-on-exec keeps these two descriptors from leaking into programs started later. A
        // leaked write end would keep the pipe open and delay the end of file that wait() reads up
        // to.
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        pp::SpawnOptions options;
        options.stdoutFd = fds[1];
        if (keepErrors)
            options.stderrFd = fds[1];
        // The program's path goes first, so a test passes only the real arguments.
        args.insert(args.begin(), SIMRUNNER_PROGRAM);
        pid_ = pp::spawn(args, options);
        // The parent must drop its own write end, or the read loop in wait() would never see the
        // end of the output.
        close(fds[1]);
        out_ = fds[0];
    }
    ~Host()
    {
        // Still positive when a test ended early or wait() ran out of time. The host is killed and
        // reaped, so that neither a running process nor a zombie is left for later tests.
        if (pid_ > 0) {
            pp::sendSignal(pid_, SIGKILL);
            pp::reap(pid_);
        }
        close(out_);
    }

    /// Waits for the end; the exit status's low 8 bits (255 for -1), or -1 when it did not end.
    int wait()
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        // Polls rather than blocking in reap(), so that a host that hangs ends as a failed test.
        // After a timeout pid_ stays set, and the destructor ends the process.
        while (!pp::hasExited(pid_)) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(5ms);
        }
        const int status = pp::reap(pid_);
        // Kept apart from the return value, because -1 stands both for a signal and for a timeout.
        // Only after a signal is endingSignal() other than 0.
        signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        // The process id may be reused once reaped, so the destructor must not signal it any more.
        pid_ = -1;
        char buffer[4096];
        // Output is read only after the process has ended. A run must therefore print less than
        // the pipe can hold, or it would block on writing and never exit.
        for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;)
            output_.append(buffer, static_cast<std::size_t>(n));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void signal(int number) { pp::sendSignal(pid_, number); }
    /// The signal that ended the run waited for, 0 for an exit.
    int endingSignal() const { return signal_; }
    const std::string& output() const { return output_; }

    /// The lines of the log file this run made.
    std::vector<std::string> log() const
    {
        std::vector<std::string> lines;
        for (const fs::path& file : logFiles()) {
            // Only files that did not exist when this object was built count, so the log lines of
            // earlier runs cannot satisfy a check. Runs that overlap would see each other's files.
            if (logsBefore_.count(file))
                continue;
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);) {
                // The line end may be CR LF. getline removes the LF, and the CR is dropped here so
                // that whole lines can be compared.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                // Removes what comes before the level, up to and including the five characters " >
                // ~ ", so that a line compares as "<Info> :Starting...". A line without that mark
                // is kept whole.
                const auto head = line.find(" > ~ ");
                lines.push_back(head == std::string::npos ? line : line.substr(head + 5));
            }
        }
        return lines;
    }
    bool logged(const std::string& line) const
    {
        // The files are read afresh on each call, and a line must match entirely. A text that is
        // only part of a line does not count.
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

private:
    // Filled in the constructor's initializer list, before the host is spawned, so the log of this
    // run cannot be in it.
    std::set<fs::path> logsBefore_;
    pid_t pid_ = -1;
    int out_ = -1;
    int signal_ = 0;
    std::string output_;
};

struct FrontMessage
{
    // 0xFFFF marks that no message came, because the pipe ended before a whole header.
    std::uint16_t type = 0xFFFF;
    std::string body;
};

// The front end's end of the control pipe.
class FrontEnd
{
public:
    // The process id keeps test runs going on at the same time apart, and the counter does so for
    // front ends within one run. The server exists from here on, so a host started afterwards
    // finds the pipe.
    FrontEnd()
        : name_("simtest-" + std::to_string(getpid()) + "-" + std::to_string(counter()++))
        , server_("\\\\.\\pipe\\" + name_)
    {
    }
    const std::string& name() const { return name_; }
    void accept()
    {
        stream_ = server_.accept(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
    }
    void send(std::uint16_t type, const std::string& body) { stream_.write(simtest::framed(type, body)); }
    void sendRaw(const std::string& bytes) { stream_.write(bytes); }
    void close() { stream_.close(); }

    FrontMessage read()
    {
        FrontMessage message;
        // The header is a 2-byte type and a 4-byte length. Fewer than 6 bytes mean that the stream
        // ended, and the message goes back with its type still 0xFFFF.
        std::string header = readExactly(6);
        if (header.size() < 6)
            return message;
        const auto* h = reinterpret_cast<const std::uint8_t*>(header.data());
        message.type = le16(h);
        // Comes back shorter than announced if the pipe ends inside the body, so tests compare the
        // content and not only the type.
        message.body = readExactly(le32(h + 2));
        return message;
    }
    /// The next message of that type; others are skipped.
    FrontMessage readType(std::uint16_t type)
    {
        for (;;) {
            FrontMessage message = read();
            // The end marker is returned as well. Without that, a pipe the host has closed would
            // keep this loop going for ever.
            if (message.type == type || message.type == 0xFFFF)
                return message;
        }
    }

private:
    static std::atomic<int>& counter()
    {
        static std::atomic<int> value { 0 };
        return value;
    }
    std::string readExactly(std::size_t count)
    {
        std::string out(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            // One read may deliver fewer bytes than asked, so it goes on until count is reached. 0
            // means the other end is closed, and what has come so far is returned.
            const std::size_t n = stream_.read(out.data() + got, count - got);
            if (n == 0)
                break;
            got += n;
        }
        out.resize(got);
        return out;
    }

    // Must stay declared before server_, whose initializer uses it: members are built in the order
    // of declaration.
    std::string name_;
    platform::pipe::PipeServer server_;
    platform::pipe::PipeStream stream_;
};

// Reads the shared frame block as the front end does: under the spin lock.
struct FrameView
{
    explicit FrameView(const std::string& name)
        : memory(platform::shm::SharedMemory::open(name, true))
    {
    }

    struct Frame
    {
        std::uint32_t counter = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> pixels; // blue, green, red, alpha
    };

    Frame copy()
    {
        std::uint8_t* block = memory.data();
        // The lock is the 32-bit word at offset 4 of the shared block, with 0 for free and 1 for
        // taken.
        std::atomic_ref<std::uint32_t> lock(*reinterpret_cast<std::uint32_t*>(block + 4));
        // A failed exchange puts the value it found into expected. It has to go back to 0 each
        // time, or the next try would take 1 for 1 and succeed on a lock that someone else holds.
        for (std::uint32_t expected = 0; !lock.compare_exchange_weak(expected, 1); expected = 0)
            std::this_thread::yield();
        Frame frame;
        frame.counter = le32(block + 8);
        // Byte 12 is the index of the current buffer, and a table of 8-byte entries starts at
        // offset 16. An entry holds the distance from itself to its buffer: with index 1 the entry
        // is at 24, and the buffer begins at 24 plus its value.
        const std::uint8_t* field = block + 16 + 8 * block[12];
        const std::uint8_t* buffer = field + le64(field);
        frame.width = le16(buffer);
        frame.height = le16(buffer + 2);
        // The distance between rows, in bytes, may be larger than 4 * width. Rows start 12 bytes
        // into the buffer and are copied without their padding, so the result is packed.
        const std::uint32_t stride = le16(buffer + 4);
        for (std::uint32_t row = 0; row < frame.height; ++row)
            frame.pixels.insert(
                frame.pixels.end(), buffer + 12 + row * stride, buffer + 12 + row * stride + 4 * frame.width);
        // Released only after the pixels are copied, so that the counter and the picture belong to
        // the same frame.
        lock.store(0);
        return frame;
    }

    /// Waits until at least `count` frames were published.
    Frame waitFor(std::uint32_t count)
    {
        // On a timeout the last frame is returned even though its counter is too low, so a caller
        // that needs the count has to check it.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            Frame frame = copy();
            if (frame.counter >= count || std::chrono::steady_clock::now() > deadline)
                return frame;
            std::this_thread::sleep_for(2ms);
        }
    }

    platform::shm::SharedMemory memory;
};

// The test plug-in's pattern: red x & 255, green y & 255, blue the frame number & 255.
void expectPattern(const std::vector<std::uint8_t>& bgra, std::uint32_t width, std::uint32_t height,
    std::uint32_t frameNumber)
{
    // Wrong pixels are counted and reported once. One check per pixel could print 384000 failures
    // for a frame of 800 by 480.
    std::size_t wrong = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = bgra.data() + 4 * (std::size_t(y) * width + x);
            // Pixels are in the order blue, green, red, alpha. In frame 5 the pixel at x = 300, y
            // = 2 must be 5, 2, 44, 255, since 300 & 255 is 44.
            if (p[0] != (frameNumber & 0xFF) || p[1] != (y & 0xFF) || p[2] != (x & 0xFF) || p[3] != 0xFF)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0u) << "frame " << frameNumber;
}

std::string pinBody(std::uint32_t id, std::uint64_t value, std::uint64_t extra)
{
    std::string body;
    // The same layout serves for setting a pin and for the answer to a query: 4 + 8 + 8 = 20
    // bytes, little-endian.
    simtest::put32(body, id);
    simtest::put64(body, value);
    simtest::put64(body, extra);
    return body;
}

std::string readText(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, so the check that looks for a text in it
    // fails rather than throws.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool waitForFile(const fs::path& path)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Waits for the name to appear, not for the writing to end. A caller that reads the file at
    // once relies on it being complete when its name shows up.
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// What the test plug-in reports of a setup image it was given: its first bytes (at most 64) in
// hexadecimal, bytes 10-13 holding its length.
std::string reportedHead(std::string image)
{
    std::string length;
    simtest::put32(length, static_cast<std::uint32_t>(image.size()));
    // Overwrites four bytes in place, so the image keeps its size; it must have at least 14 bytes.
    // For 61 bytes they become 3D 00 00 00.
    image.replace(10, 4, length);
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // An image of 61 bytes gives 122 digits, and one of 64 or more gives 128.
    for (std::size_t i = 0; i < image.size() && i < 64; ++i) {
        const auto byte = static_cast<std::uint8_t>(image[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// Compared byte for byte with the message the host sends, so the order of the keys counts. The
// panel of 800 by 480 is the frame size that the tests below expect.
const char* const kDefaultInfo
    = "{\"layout\":{\"buttons\":[],\"leds\":[],\"panel_corner_size\":0,\"panel_border\":0,"
      "\"panel_rect\":{\"x\":0,\"y\":0,\"w\":800,\"h\":480}},\"name\":\"Test Panel\",\"version\":\"0.1\","
      "\"logging_version\":0,\"page_size\":2048,\"ecc_size\":0}";

} // namespace

TEST(Program, CommandLineErrors)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string output;
        std::string logged;
    };
    // "abc" and "+5" are refused as no numbers, with the message alone. Numbers outside 0 to
    // 3600000 get the range and the usage as well: -5, 3600001, which is one over the limit, and
    // 99999999999, which does not fit in 32 bits and must not wrap into the range.
    const Case cases[] = {
        // What is missing, then the usage.
        { "no arguments", {},
            "Invalid command line arguments: the plug-in (--plugin-name PATH) and the front end's pipe (--pipe-name "
            "NAME) or a setup image file (--setup-name FILE) are needed\n\nUsage: ",
            "<Error> :Invalid command line args" },
        { "only a plug-in path", { "--plugin-name=" TEST_PLUGIN },
            "Invalid command line arguments: the front end's pipe (--pipe-name NAME) or a setup image file "
            "(--setup-name FILE) is needed\n\nUsage: ",
            "<Error> :Invalid command line args" },
        { "a pipe name alone", { "pipe" },
            "Invalid command line arguments: the plug-in (--plugin-name PATH) is needed\n\nUsage: ",
            "<Error> :Invalid command line args" },
        { "a setup image file alone", { "--setup-name=setup.img" },
            "Invalid command line arguments: the plug-in (--plugin-name PATH) is needed\n\nUsage: ",
            "<Error> :Invalid command line args" },
        { "a delay that is no number", { "pipe", TEST_PLUGIN, "--startup-delay=abc" },
            "the argument ('abc') for option '--startup-delay' is invalid\n",
            "<Error> :the argument ('abc') for option '--startup-delay' is invalid" },
        { "a third bare argument", { "pipe", TEST_PLUGIN, "third" },
            "too many positional options have been specified on the command line\n",
            "<Error> :too many positional options have been specified on the command line" },
        // Delays that are numbers but none to wait: refused at once, with the usage.
        { "a negative delay", { "pipe", TEST_PLUGIN, "--startup-delay=-5" },
            "the argument ('-5') for option '--startup-delay' is invalid: a delay is 0 to 3600000 "
            "ms\n\nUsage: ",
            "<Error> :the argument ('-5') for option '--startup-delay' is invalid: a delay is 0 to 3600000 "
            "ms" },
        { "a negative delay as the next word", { "pipe", TEST_PLUGIN, "--startup-delay", "-5" },
            "the argument ('-5') for option '--startup-delay' is invalid: a delay is 0 to 3600000 "
            "ms\n\nUsage: ",
            "<Error> :the argument ('-5') for option '--startup-delay' is invalid: a delay is 0 to 3600000 "
            "ms" },
        { "a delay just over an hour", { "pipe", TEST_PLUGIN, "--startup-delay=3600001" },
            "the argument ('3600001') for option '--startup-delay' is invalid: a delay is 0 to 3600000 "
            "ms\n\nUsage: ",
            "<Error> :the argument ('3600001') for option '--startup-delay' is invalid: a delay is 0 to "
            "3600000 ms" },
        { "a delay beyond 32 bits", { "pipe", TEST_PLUGIN, "--startup-delay=99999999999" },
            "the argument ('99999999999') for option '--startup-delay' is invalid: a delay is 0 to 3600000 "
            "ms\n\nUsage: ",
            "<Error> :the argument ('99999999999') for option '--startup-delay' is invalid: a delay is 0 to "
            "3600000 ms" },
        { "a delay with a sign", { "pipe", TEST_PLUGIN, "--startup-delay=+5" },
            "the argument ('+5') for option '--startup-delay' is invalid\n",
            "<Error> :the argument ('+5') for option '--startup-delay' is invalid" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(c.args);
        // 255 is how an exit code of -1 arrives, since only its low 8 bits are passed on.
        EXPECT_EQ(host.wait(), 255);
        // a text ending in "Usage: " goes on with the whole usage
        if (c.output.ends_with("Usage: "))
            EXPECT_EQ(host.output().substr(0, c.output.size()), c.output);
        else
            EXPECT_EQ(host.output(), c.output);
        // Even a refused command line leaves a log: the parsing is recorded, then the error, and
        // the simulation is not reached.
        EXPECT_TRUE(host.logged("<Info> :Parsing options"));
        EXPECT_TRUE(host.logged(c.logged));
        EXPECT_FALSE(host.logged("<Info> :Starting Simulation"));
    }
}

// Help and version are answered at once, with exit code 0, before a log or a plug-in.
TEST(Program, HelpAndVersion)
{
    for (const char* ask : { "--help", "-h" }) {
        SCOPED_TRACE(ask);
        const auto logsBefore = logFiles();
        Host host({ ask });
        EXPECT_EQ(host.wait(), 0);
        const std::string& text = host.output();
        // rfind with position 0 looks only at the start of the text, so 0 means that the output
        // begins with it.
        EXPECT_EQ(text.rfind("Usage: Simrunner ", 0), 0u) << text;
        for (const char* option : { "--pipe-name", "--plugin-name", "--setup-name", "--startup-delay", "--help",
                 "--version" })
            EXPECT_NE(text.find(option), std::string::npos) << option;
        // Compares the whole set of log files, so a new one fails the check even if it is empty.
        EXPECT_EQ(logFiles(), logsBefore); // no run, no run log
    }
    Host host({ "--version" });
    EXPECT_EQ(host.wait(), 0);
    EXPECT_EQ(host.output(), "Simrunner 1.0.3.79\n");
    // a help request beside other arguments still only helps
    Host both({ "pipe", TEST_PLUGIN, "--help" });
    // The two bare arguments would be enough for a run, so exit code 0 and the usage show that the
    // help request wins.
    EXPECT_EQ(both.wait(), 0);
    EXPECT_EQ(both.output().rfind("Usage: Simrunner ", 0), 0u);
}

// A setup file that is not there: the message names it.
TEST(Program, AMissingSetupFileIsNamed)
{
    // The parent folder does not exist either.
    const fs::path missing = qor::testing::scratchFolder() / "nowhere" / "setup.img";
    Host host({ "--setup-name=" + missing.string(), "--plugin-name=" TEST_PLUGIN });
    EXPECT_EQ(host.wait(), 255);
    const std::string text = host.output();
    EXPECT_NE(text.find(missing.string()), std::string::npos) << text;
    // Must come before the line below, where size() - 1 would wrap on an empty text.
    ASSERT_FALSE(text.empty());
    // The log holds the same message as the output, without the newline at its end.
    EXPECT_TRUE(host.logged("<Error> :" + text.substr(0, text.size() - 1)));
}

TEST(Program, NoLogFileNoRun)
{
    const fs::path blocked = qor::testing::scratchFolder() / "not-a-folder";
    qor::testing::writeFile(blocked, "a file where the configuration folder should be");
    // Has to be set before the host starts, which inherits it. The path is a file, so no folder
    // can be made below it and the log cannot be opened.
    ScopedEnv config("XDG_CONFIG_HOME", blocked.c_str());
    Host host({"pipe", TEST_PLUGIN});
    EXPECT_EQ(host.wait(), 255);
    // There is no log to record this failure, so the output is the only place to look for it.
    EXPECT_EQ(host.output(), "Failed to open log file stream\n");
}

TEST(Program, PluginLoadFailures)
{
    const std::string notALibrary = std::string(QOR_TEST_DATA) + "/not_a_library.so";
    struct Case
    {
        const char* name;
        std::string plugin;
        const char* refuse;
        std::string output;
    };
    // A copy of the plug-in cut to its first 4 KiB, and an empty file.
    const fs::path folder = qor::testing::scratchFolder();
    const std::string cut = (folder / "cut_plugin.so").string();
    // The first 4 KiB still hold the ELF header, so this copy must be refused for its length and
    // not as something that is no library. The empty file has no header and gets the other
    // message.
    qor::testing::writeFile(cut, qor::testing::readFile(TEST_PLUGIN).substr(0, 4096));
    const std::string empty = (folder / "empty_plugin.so").string();
    qor::testing::writeFile(empty, "");
    const std::string data = (folder / "display settings.dat").string();
    qor::testing::writeFile(data, "a data file given where the plug-in belongs\n");
    const std::string dangling = (folder / "dangling.so").string();
    // The target is never created, so the link exists while what it names does not.
    fs::create_symlink(folder / "gone.so", dangling);
    const auto special = qor::testing::specialFilesByName();
    const Case cases[] = {
        { "not a library", notALibrary, nullptr,
            "Failed to load library " + notALibrary + ": not a shared library (no ELF header)\n" },
        { "cut to 4 KiB", cut, nullptr,
            "Failed to load library " + cut + ": cut short: 4096 bytes of at least " },
        { "a data file", data, nullptr,
            "Failed to load library " + data + ": not a shared library (no ELF header)\n" },
        { "an empty file", empty, nullptr,
            "Failed to load library " + empty + ": not a shared library (no ELF header)\n" },
        { "a folder", folder.string(), nullptr,
            "Failed to load library " + folder.string() + ": it is a folder, not a library file.\n" },
        { "a FIFO", special.at("FIFO without a writer").string(), nullptr,
            "Failed to load library " + special.at("FIFO without a writer").string()
                + ": it is a FIFO (a named pipe), not a library file.\n" },
        { "a dangling link", dangling, nullptr,
            "Failed to load library " + dangling + ": it is a link to '" + (folder / "gone.so").string()
                + "', which does not exist.\n" },
        { "no init export", NOINIT_PLUGIN, nullptr,
            "Failed to load library " NOINIT_PLUGIN ": SIM_simulator_init not found.\n" },
        { "init refuses", TEST_PLUGIN, "1",
            "Failed to load library " TEST_PLUGIN ": Simulator plugin initialization failed.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lasts for one case only, so that the refusal asked for in the last case cannot affect
        // another.
        ScopedEnv refuse("SIMTEST_REFUSE_INIT", c.refuse);
        // The setup file named here is not created. The errors expected are all about the plug-in,
        // so it has to be loaded before the setup file is looked at.
        Host host({ "--setup-name=unused.img", "--plugin-name=" + c.plugin });
        EXPECT_EQ(host.wait(), 255);
        // An expected text without a newline is only the beginning of the message: the cut
        // library's message goes on with a size that depends on how the plug-in was built. The log
        // is then compared with the line the host really printed.
        if (c.output.ends_with("\n")) {
            EXPECT_EQ(host.output(), c.output);
            const std::string text = c.output.substr(0, c.output.size() - 1);
            EXPECT_TRUE(host.logged("<Error> :" + text));
        } else {
            EXPECT_EQ(host.output().substr(0, c.output.size()), c.output);
            EXPECT_TRUE(host.logged("<Error> :" + host.output().substr(0, host.output().size() - 1)));
        }
        EXPECT_TRUE(host.logged("<Info> :Starting Simulation"));
    }
}

TEST(Program, PipeModeConversation)
{
    FrontEnd front;
    Host host({ front.name(), TEST_PLUGIN });
    // The host connects as a client, so the test waits for it here before reading anything.
    front.accept();

    // The host speaks first and in a fixed order: the name of the frame memory, then the plug-in's
    // information. Tests that need only the name still read the second message, to get it out of
    // the way.
    const FrontMessage name = front.read();
    ASSERT_EQ(name.type, 2);
    // 32 hexadecimal digits and the NUL.
    ASSERT_EQ(name.body.size(), 33u);
    EXPECT_EQ(name.body.back(), '\0');
    const std::string memoryName = name.body.substr(0, 32);
    EXPECT_EQ(memoryName.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    const FrontMessage info = front.read();
    ASSERT_EQ(info.type, 3);
    EXPECT_EQ(info.body, std::string(kDefaultInfo) + '\0');

    FrameView view(memoryName);
    // Before Start no frame is published, so the counter is 0, but the block is already laid out
    // with the size of the panel.
    FrameView::Frame before = view.copy();
    EXPECT_EQ(before.counter, 0u);
    EXPECT_EQ(before.width, 800u);
    EXPECT_EQ(before.height, 480u);

    // A setup image in two chunks, bytes 10-13 holding its size, then Start.
    std::string image = simtest::soundImage(40000);
    // 40 9C 00 00 is 0x9C40, which is 40000.
    image.replace(10, 4, std::string("\x40\x9C\x00\x00", 4));
    std::string colour;
    simtest::put32(colour, 0x000000FF);
    front.send(4, colour);
    // The 40000 bytes go out as pieces of 32768 and 7232. Each carries its own offset, and its
    // size must fit the 16-bit length field.
    for (std::size_t offset = 0; offset < image.size(); offset += 32768) {
        std::string chunk;
        const std::string piece = image.substr(offset, 32768);
        simtest::put16(chunk, 0);
        simtest::put64(chunk, offset);
        simtest::put16(chunk, static_cast<std::uint16_t>(piece.size()));
        front.send(6, chunk + piece);
    }
    front.send(5, "");

    // More frames may have come by the time of the copy, so the pattern is checked against the
    // counter that was copied with the pixels and not against 2.
    const FrameView::Frame frame = view.waitFor(2);
    ASSERT_GE(frame.counter, 2u);
    expectPattern(frame.pixels, 800, 480, frame.counter);

    // The plug-in echoes CAN frames (the bytes beyond the length come back as zero) and stream bytes.
    front.send(7, std::string("\x01\x05\x00\x01\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08", 14));
    EXPECT_EQ(
        front.readType(7).body, std::string("\x01\x05\x00\x01\x00\x00\x01\x02\x03\x04\x05\x00\x00\x00", 14));
    // Channel byte 0, length 3 and "xyz". The explicit 6 is needed because the text contains NULs.
    const std::string stream("\x00\x03\x00xyz", 6);
    front.send(8, stream);
    EXPECT_EQ(front.readType(8).body, stream);

    // Pins: a set, a query for an unknown pin (no answer) and one for the pin set.
    front.send(9, pinBody(5005, 0x1122334455667788ull, 99));
    std::string unknown;
    // Pin 4999 was never set. If the host answered it, that answer would come first and the check
    // below would see the wrong id.
    simtest::put32(unknown, 4999);
    front.send(10, unknown);
    std::string known;
    simtest::put32(known, 5005);
    front.send(10, known);
    EXPECT_EQ(front.readType(9).body, pinBody(5005, 0x1122334455667788ull, 99));

    // Type 0 asks the host to close. It must end with code 0 and without the end-of-file error
    // that it logs when the pipe just disappears.
    front.send(0, "");
    EXPECT_EQ(host.wait(), 0);
    EXPECT_EQ(host.output(), "");
    // The frame memory is a named system object that would outlive the process, so the host has to
    // remove it itself.
    EXPECT_FALSE(platform::shm::SharedMemory::exists(memoryName));
    EXPECT_FALSE(host.logged("<Error> :Host IO read error:End of file"));
    EXPECT_EQ(qor::testing::zombieChildren(), 0);
}

// An image the front end sent that is cut short: at Start the host refuses it with the reason, ends
// with the failure code and removes its frame memory; the firmware never starts.
TEST(Program, PipeModeRefusesADamagedImageAtStart)
{
    const fs::path report = qor::testing::scratchFolder() / "report.txt";
    // Set before the host starts, because the plug-in reads the path from the environment it
    // inherits.
    ScopedEnv reportTo("SIMTEST_REPORT", report.c_str());
    FrontEnd front;
    Host host({ front.name(), TEST_PLUGIN });
    front.accept();
    const std::string memoryName = front.read().body.substr(0, 32);
    front.read();
    std::string image = simtest::soundImage(400).substr(0, 200);
    // C8 is 200, so bytes 10 to 13 agree with the number of bytes sent. What gives the cut away is
    // the image's own length field, which still says 400.
    image.replace(10, 4, std::string("\xC8\x00\x00\x00", 4));
    std::string chunk;
    simtest::put16(chunk, 0);
    simtest::put64(chunk, 0);
    simtest::put16(chunk, static_cast<std::uint16_t>(image.size()));
    front.send(6, chunk + image);
    front.send(5, "");
    EXPECT_EQ(host.wait(), 255);
    const std::string text = "The setup image from the front end is cut short: its length field says its records end at "
                             "byte 400, but it holds only 200 bytes; nothing was started";
    EXPECT_EQ(host.output(), text + "\n");
    EXPECT_TRUE(host.logged("<Error> :" + text));
    EXPECT_FALSE(platform::shm::SharedMemory::exists(memoryName));
    // The report is still written, and it records that the plug-in was loaded but not started.
    EXPECT_NE(readText(report).find("starts=0\n"), std::string::npos) << readText(report);
}

TEST(Program, EndsWhenTheFrontEndCloses)
{
    FrontEnd front;
    Host host({ front.name(), TEST_PLUGIN });
    front.accept();
    const std::string memoryName = front.read().body.substr(0, 32);
    front.read();
    front.send(5, "");
    // Waits for a frame, so the pipe closes on a simulation that is really running and not on one
    // still starting.
    FrameView(memoryName).waitFor(1);
    front.close();
    // Losing the front end counts as a normal end: the error is logged, but the exit code is 0.
    EXPECT_EQ(host.wait(), 0);
    EXPECT_TRUE(host.logged("<Error> :Host IO read error:End of file"));
    EXPECT_FALSE(platform::shm::SharedMemory::exists(memoryName));
}

TEST(Program, StopsCleanlyOnTerminate)
{
    FrontEnd front;
    Host host({ front.name(), TEST_PLUGIN });
    front.accept();
    const std::string memoryName = front.read().body.substr(0, 32);
    front.read();
    // Both opening messages have been read by now, so the host is up and waiting for Start when
    // the signal comes.
    host.signal(SIGTERM);
    // Exit code 0 means that the host handled the signal. Had the signal killed it, wait() would
    // give -1.
    EXPECT_EQ(host.wait(), 0);
    EXPECT_TRUE(host.logged("<Info> :Stopping on signal 15"));
    EXPECT_FALSE(platform::shm::SharedMemory::exists(memoryName));
}

TEST(Program, BadMessagesFromTheFrontEnd)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int code;
        std::string output;
        std::string logged;
    };
    // A stream message that announces 0xFFFFFFFF body bytes and sends none. The host must refuse
    // it from the header alone, without waiting for the body or reserving room for it.
    std::string huge;
    simtest::put16(huge, 8);
    simtest::put32(huge, 0xFFFFFFFF);
    // Two kinds of failure end differently. A body length over the limit is an error of the
    // channel: it is only logged, and the host exits with 0. A message that arrives whole but
    // cannot be parsed is printed as well and gives 255.
    const Case cases[] = {
        { "an unknown type", simtest::framed(12, ""), 255, "Unknown message ID\n",
            "<Error> :Unknown message ID" },
        { "a body too long", huge, 0, "", "<Error> :Host IO read error:Message too long" },
        { "a short can frame", simtest::framed(7, std::string(13, '\0')), 255, "Message Read Error\n",
            "<Error> :Message Read Error" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontEnd front;
        Host host({ front.name(), TEST_PLUGIN });
        front.accept();
        const std::string memoryName = front.read().body.substr(0, 32);
        front.read();
        // Sent as they are, because these bytes already contain their header.
        front.sendRaw(c.bytes);
        EXPECT_EQ(host.wait(), c.code);
        EXPECT_EQ(host.output(), c.output);
        EXPECT_TRUE(host.logged(c.logged));
        EXPECT_FALSE(platform::shm::SharedMemory::exists(memoryName));
    }
}

TEST(Program, NoFrontEndListening)
{
    // The process id makes it unlikely that a pipe of this name exists.
    Host host({ "simtest-nobody-" + std::to_string(getpid()), TEST_PLUGIN });
    EXPECT_EQ(host.wait(), 255);
    EXPECT_EQ(host.output(), "No such file or directory\n");
    EXPECT_TRUE(host.logged("<Error> :No such file or directory"));
}

TEST(Program, StandaloneRunsTheSetupFile)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path report = folder / "report.txt";
    qor::testing::writeFile(folder / "setup.img", simtest::soundImage(61));
    ScopedEnv reportTo("SIMTEST_REPORT", report.c_str());
    Host host({ "--setup-name=" + (folder / "setup.img").string(), "--plugin-name=" TEST_PLUGIN });
    // The report appears once the plug-in has been given its image, so it also tells that the host
    // is past its start and can take signals.
    ASSERT_TRUE(waitForFile(report));
    // Bytes 10-13 hold the file's length, 61.
    EXPECT_NE(readText(report).find("setup=" + reportedHead(simtest::soundImage(61)) + "\n"), std::string::npos)
        << readText(report);

    const fs::path picture = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "OrpinHost" / "frame.png";
    // SIGUSR1 asks the running host to save its current frame as a picture.
    host.signal(SIGUSR1);
    ASSERT_TRUE(waitForFile(picture));
    int width = 0, height = 0, channels = 0;
    const std::string png = readText(picture);
    // The final 4 asks for four channels whatever the file holds, so that the buffer is 4 * width
    // * height bytes.
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
        static_cast<int>(png.size()), &width, &height, &channels, 4);
    // An ASSERT, since the pointer is read below.
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 480);
    // Red x, green y; the frame number (blue) is the same all over.
    std::vector<std::uint8_t> bgra(rgba, rgba + 4 * 800 * 480);
    // The decoder gives red first, while expectPattern() wants blue first, so the two are swapped
    // in each pixel.
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    // The number of the saved frame is not known here. The blue of the first pixel supplies its
    // low 8 bits, and the check then demands the same value in all the others.
    expectPattern(bgra, 800, 480, bgra[0]);
    stbi_image_free(rgba);

    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(), 0);
    EXPECT_TRUE(host.logged("<Info> :Frame saved: " + picture.string()));
    // The number of starts is looked up after the exit, as the plug-in writes it when it is
    // closed.
    EXPECT_NE(readText(report).find("starts=1\n"), std::string::npos);
}

// A setup image whose name is not UTF-8 (Latin-1 bytes) runs as any other: the name's bytes are the
// file's.
TEST(Program, StandaloneRunsASetupWhoseNameIsNotUtf8)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path report = folder / "report.txt";
    // The byte E9 followed by "t" or "." is not valid UTF-8, so a host that converted the name
    // would fail to find the file or would stop at the name.
    const fs::path setup = folder / "latin1_\xe9t\xe9.img";
    qor::testing::writeFile(setup, simtest::soundImage(61));
    ScopedEnv reportTo("SIMTEST_REPORT", report.c_str());
    Host host({ "--setup-name=" + setup.string(), "--plugin-name=" TEST_PLUGIN });
    ASSERT_TRUE(waitForFile(report)) << host.output();
    EXPECT_NE(readText(report).find("setup=" + reportedHead(simtest::soundImage(61)) + "\n"), std::string::npos)
        << readText(report);
    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(), 0) << host.output();
    EXPECT_NE(readText(report).find("starts=1\n"), std::string::npos);
}

TEST(Program, StandaloneRefusesAnImageItCannotRun)
{
    std::string random;
    // The bytes are computed and so the same in each run. The first is 31, which is not the "V"
    // that a setup image begins with.
    for (int i = 0; i < 64; ++i)
        random += static_cast<char>((i * 97 + 31) % 256);
    // A byte order mark and then each character followed by a zero byte. It is the right text for
    // a person, but not the bytes that are looked for.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Vx99 v3.00 file"))
        utf16 += std::string { c, '\0' };
    const std::string sound = simtest::soundImage(400);
    struct Case
    {
        const char* name;
        std::string image;
        std::string problem;
    };
    // The checks have an order. The 50 MiB of "X" are over the partition's 0x1A00000 bytes, yet
    // are refused for how they begin. The next case begins rightly and is one byte too big: 10 +
    // 0x1A00000 - 9 = 0x1A00001. Of the garbage, 5A 5A 5A 5A read as a length is 1515870810, and
    // the overwritten item record ends at 57, which is 343 short of 400.
    const Case cases[] = {
        { "empty", "", "empty" },
        { "14 bytes", "ABCDEFGHIJKLMN", "cut short: 14 bytes, a setup image has more than 14" },
        { "random bytes", random, "not a setup image: it does not start with \"Vx99 v3.00\"" },
        { "UTF-16 text", utf16, "not a setup image: it does not start with \"Vx99 v3.00\"" },
        { "one long line", std::string(50 << 20, 'X'), "not a setup image: it does not start with \"Vx99 v3.00\"" },
        { "past the setup partition", "Vx99 v3.00" + std::string(0x1A00000 - 9, '\0'),
            "too big: " + std::to_string(0x1A00001) + " bytes, the display's setup partition holds "
                + std::to_string(0x1A00000) },
        // A sound image of 400 bytes (header at 20, a connection record at 34, an item record at 43)
        // cut, overwritten or with garbage after its header.
        { "cut at 15 bytes", sound.substr(0, 15), "cut short: its 15 bytes end before its length field (bytes 16 to 19)" },
        { "cut at 64 bytes", sound.substr(0, 64),
            "cut short: its length field says its records end at byte 400, but it holds only 64 bytes" },
        { "cut in half", sound.substr(0, 200),
            "cut short: its length field says its records end at byte 400, but it holds only 200 bytes" },
        { "overwritten bytes", std::string(sound).replace(47, 8, std::string(8, '\xA5')),
            "damaged: its item record 1 of 1 (at byte 43): its values end at byte 57, 343 bytes before its end" },
        { "garbage after a sound header", sound.substr(0, 34) + std::string(366, '\x5A'),
            "damaged: its connection record 1 of 1 (at byte 34): it is 1515870810 bytes long and runs past the end "
            "of the records (byte 400)" },
        { "garbage after the whole image", sound + std::string(40, '\x5A'),
            "cut short: its font table 1 (at byte 400) runs to byte 1515871218, but it holds only 440 bytes" },
        { "garbage after an image of an odd length", simtest::soundImage(401) + std::string(40, '\x5A'),
            "damaged: it holds 40 bytes after its records (from byte 401) that are no font table" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = qor::testing::scratchFolder();
        const fs::path report = folder / "report.txt";
        const fs::path setup = folder / "setup.img";
        qor::testing::writeFile(setup, c.image);
        ScopedEnv reportTo("SIMTEST_REPORT", report.c_str());
        // The short delay makes the host write its "Debugging delay..." line, which the expected
        // log below contains.
        Host host({ "--setup-name=" + setup.string(), "--plugin-name=" TEST_PLUGIN, "--startup-delay=20" });
        EXPECT_EQ(host.wait(), 255);
        const std::string text
            = "The setup file " + setup.string() + " is " + c.problem + "; nothing was started";
        EXPECT_EQ(host.output(), text + "\n");
        // Not started: the plug-in wrote its report only when closed.
        EXPECT_NE(readText(report).find("starts=0\n"), std::string::npos);
        const auto log = host.log();
        const std::vector<std::string> expected
            = { "<Info> :Parsing options", "<Info> :Debugging delay...", "<Info> :Starting...",
                  "<Info> :Starting Simulation", "<Info> :Plugin does not use shell library" };
        // Only the first lines are compared. The min() keeps the range valid when the log is
        // shorter than expected, so that the test fails instead of reading past the end.
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::min(log.size(), expected.size())),
            expected);
        EXPECT_TRUE(host.logged("<Error> :" + text));
    }
}

// A setup path that names no file: the message says what is there instead, and nothing starts.
TEST(Program, StandaloneRefusesASetupThatIsNoFile)
{
    const fs::path folder = qor::testing::scratchFolder();
    // The link is made, but its target is not, so the message has to tell a link that leads
    // nowhere from a path that does not exist.
    fs::create_symlink(folder / "gone.img", folder / "dangling.img");
    const auto special = qor::testing::specialFilesByName();
    const struct
    {
        const char* name;
        fs::path setup;
        std::string why;
    } cases[] = {
        { "missing", folder / "missing.img", "it does not exist." },
        { "a folder", folder, "it is a folder, not a setup image file." },
        { "a FIFO", special.at("FIFO without a writer"), "it is a FIFO (a named pipe), not a setup image file." },
        { "a device", special.at("device without end"), "it is a device, not a setup image file." },
        { "a dangling link", folder / "dangling.img",
            "it is a link to '" + (folder / "gone.img").string() + "', which does not exist." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a FIFO without a writer blocks, and reading a device without end does not
        // finish. The host must look at what the path is before it opens it, and the deadline
        // bounds the case if it does not.
        const qor::testing::Deadline deadline(30000, std::string("a setup that is ") + c.name);
        Host host({ "--setup-name=" + c.setup.string(), "--plugin-name=" TEST_PLUGIN });
        EXPECT_EQ(host.wait(), 255);
        const std::string text
            = "Cannot open the setup file " + c.setup.string() + ": " + c.why + " Nothing was started";
        EXPECT_EQ(host.output(), text + "\n");
        EXPECT_TRUE(host.logged("<Error> :" + text));
    }
}

// A regular file that cannot be opened for reading (a write-only kernel attribute, refused even to
// root): the message names the file and gives the system's reason in one line.
TEST(Program, StandaloneNamesASetupThatCannotBeOpened)
{
    const fs::path setup = "/sys/bus/cpu/uevent";
    // Tries the open in the test itself first, because whether the system refuses it depends on
    // the machine.
    const int fd = ::open(setup.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    // errno is looked at only when the open failed. The close above runs only when it succeeded,
    // so it cannot have changed the value tested here. Where the file is missing or readable, the
    // test is skipped.
    if (fd >= 0 || errno != EACCES || !fs::is_regular_file(setup))
        GTEST_SKIP() << setup << " is no regular file that refuses reading here";
    const qor::testing::Deadline deadline(30000, "a setup that cannot be opened");
    Host host({ "--setup-name=" + setup.string(), "--plugin-name=" TEST_PLUGIN });
    EXPECT_EQ(host.wait(), 255);
    const std::string text = "Cannot open the setup file " + setup.string() + ": Access is denied.";
    EXPECT_EQ(host.output(), text + "\n");
    EXPECT_TRUE(host.logged("<Error> :" + text));
}

// A fault in a running host: a report is written beside the run log, the standard error names it,
// and the process ends with the signal, as the other programs do.
TEST(Program, AFaultEndsWithAReportThatTheErrorOutputNames)
{
    const fs::path folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "setup.img", simtest::soundImage(61));
    const fs::path reports = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "OrpinHost" / "CrashReports";
    std::error_code ignored;
    // Reports of earlier runs are removed, so the one counted below must be from this run. The
    // folder may not exist yet, which is no error here.
    fs::remove_all(reports, ignored);
    // The variable is inherited by the host, which raises the fault in itself. It is put in place
    // after the files are prepared and before the spawn.
    ScopedEnv fault("QOR_TEST_PLANTED_FAULT", "segv");
    Host host({ "--setup-name=" + (folder / "setup.img").string(), "--plugin-name=" TEST_PLUGIN }, true);
    // -1 can also mean that the host did not end in time. The next line tells the two apart, as
    // the signal stays 0 after a timeout.
    EXPECT_EQ(host.wait(), -1);
    EXPECT_EQ(host.endingSignal(), SIGSEGV);
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(reports, ignored))
        written.push_back(entry.path());
    // Stops the test here if there is no report, since written[0] is used from now on.
    ASSERT_EQ(written.size(), 1u) << host.output();
    EXPECT_NE(host.output().find("crash report in " + written[0].string()), std::string::npos) << host.output();
    EXPECT_NE(readText(written[0] / "crash.txt").find("Signal: 11"), std::string::npos);
    EXPECT_NE(readText(written[0] / "crash.txt").find("Simrunner"), std::string::npos);
    // the crashing thread's stack, each frame resolvable in the host's own file
    EXPECT_EQ(platform::crash::testing::unreadableStack(readText(written[0] / "crash.txt"), "platform::crash::faultIfPlanted"), "");
}

// A frame request while the start waits is no reason to end: the run goes on after the delay.
TEST(Program, AFrameRequestDuringTheDelayIsIgnored)
{
    const fs::path folder = qor::testing::scratchFolder();
    const fs::path report = folder / "report.txt";
    qor::testing::writeFile(folder / "setup.img", simtest::soundImage(61));
    ScopedEnv reportTo("SIMTEST_REPORT", report.c_str());
    // Taken before the host starts, so that the loop below can recognise the new log file as the
    // sign that the delay is about to begin.
    const auto logsBefore = logFiles();
    Host host({ "--setup-name=" + (folder / "setup.img").string(), "--plugin-name=" TEST_PLUGIN,
        "--startup-delay=4000" });
    // The run log appears just before the delay starts (its lines are written at the end).
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (logFiles() == logsBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    // The loop also ends at its deadline. Without the log file there would be no way to tell
    // whether the signal falls into the delay.
    ASSERT_NE(logFiles(), logsBefore);
    // The plug-in has not been given its image yet, so the start is still waiting when the signal
    // is sent.
    EXPECT_FALSE(fs::exists(report));
    host.signal(SIGUSR1);
    // By default SIGUSR1 ends a process, so the report appearing shows that the host had taken
    // charge of the signal before it began to wait.
    ASSERT_TRUE(waitForFile(report)) << "the run started after the delay";
    EXPECT_NE(readText(report).find("setup=" + reportedHead(simtest::soundImage(61)) + "\n"), std::string::npos);
    // the request came while the start waited
    EXPECT_FALSE(host.logged("<Info> :Frame saved: "
        + (fs::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "OrpinHost" / "frame.png").string()));
    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(), 0);
    EXPECT_TRUE(host.logged("<Info> :Starting..."));
}
