// Isolated per-run folders for tests, so that no test touches the user's own home folder.
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace qor::testing {
namespace {

// Builds a throwaway folder tree for a test run, points the per-user environment variables into
// it, and gives tests helpers for files, descriptors, processes and time limits.
// isolateEnvironment has to come first: it sets this path, which the folder functions share, and
// registers the removal at exit. scratchFolder then hands out numbered folders below it, and
// specialFiles builds its FIFO and socket in one of those. The remaining helpers drop file
// capabilities in a child, close and restore standard input, end a hung program, or read process
// and symbol tables.
fs::path g_runFolder;

// Runs as an exit handler, so errors go into an error_code instead of being thrown. Setting
// QOR_KEEP_TEST_DIR to anything, even an empty value, keeps the folder.
void removeRunFolder()
{
    if (!g_runFolder.empty() && !std::getenv("QOR_KEEP_TEST_DIR")) {
        std::error_code ec;
        fs::remove_all(g_runFolder, ec);
    }
}

constexpr const char* kFolders[][2] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "home/.config"},
    {"XDG_DATA_HOME", "home/.local/share"},
    {"XDG_CACHE_HOME", "home/.cache"},
    {"XDG_RUNTIME_DIR", "runtime"},
    {"TMPDIR", "tmp"},
};

void makeFolders()
{
    for (auto& [var, sub] : kFolders)
        fs::create_directories(g_runFolder / sub);
    // create_directories leaves the mode to the umask; the runtime folder must be open to its
    // owner alone, so its mode is replaced outright.
    fs::permissions(g_runFolder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}

// Each iteration of --gtest_repeat starts on empty per-user folders, as a new process would.
class FreshFoldersPerIteration : public ::testing::EmptyTestEventListener
{
    void OnTestIterationStart(const ::testing::UnitTest&, int iteration) override
    {
        // The first iteration uses the folders isolateEnvironment has just made. Later ones empty
        // the run folder but keep the folder itself, since the environment variables hold paths
        // below it.
        if (iteration == 0)
            return;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(g_runFolder, ec))
            fs::remove_all(entry.path(), ec);
        makeFolders();
    }
};

} // namespace

void isolateEnvironment()
{
    if (!g_runFolder.empty())
        return;
    // Read before TMPDIR is redirected below, so the run folder lands in the caller's temporary
    // folder. mkdtemp then replaces the six X characters in place, which is why the pattern must
    // be a writable string.
    fs::path base = fs::temp_directory_path();
    std::string pattern = (base / "qortest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test run folder");
    g_runFolder = pattern;
    makeFolders();
    for (auto& [var, sub] : kFolders)
        setenv(var, (g_runFolder / sub).c_str(), 1);
    // The same faces on every machine, so drawings match their golden images.
    setenv("FONTCONFIG_FILE", QOR_TEST_FONTCONFIG, 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersPerIteration);
    std::atexit(removeRunFolder);
}

void freshUserFolders()
{
    if (g_runFolder.empty())
        throw std::logic_error("freshUserFolders before isolateEnvironment");
    // Only home and runtime are emptied; tmp and the scratch folders survive, so paths a test
    // already got from scratchFolder stay valid.
    fs::remove_all(g_runFolder / "home");
    fs::remove_all(g_runFolder / "runtime");
    makeFolders();
}

const fs::path& runFolder()
{
    return g_runFolder;
}

// The counter keeps two calls in one test apart, and separators in parameterised names become
// underscores: test Values/Suite.Case/0 with the counter at 4 gives Values_Suite.Case_0-4. Outside
// a test the name is plain scratch plus the number.
fs::path scratchFolder()
{
    static std::atomic<int> counter{0};
    std::string name = "scratch";
    if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/' || c == '\\')
                c = '_';
    }
    fs::path p = g_runFolder / "scratch" / (name + "-" + std::to_string(counter++));
    fs::create_directories(p);
    return p;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

namespace {

constexpr int kFileRights[] = { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER };

bool hasFileRights()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    // Version 3 of the call fills two 32-bit words, so a capability is found at word cap / 32, bit
    // cap % 32. CAP_FOWNER is 3, hence word 0, mask 8.
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int cap : kFileRights)
        if (data[cap / 32].effective & (1u << (cap % 32)))
            return true;
    return false;
}

} // namespace

// Runs body in a forked child, so the parent keeps its capabilities. The child leaves through
// _exit, which skips the exit handlers; otherwise it would delete the run folder its parent still
// uses. Status 255 is reserved for a failed setup, so body must not return it: the caller would
// get -1, as for a failed fork or a death by signal.
int inChildWithoutFileRights(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] {};
        if (::syscall(SYS_capget, &header, data) != 0)
            ::_exit(255);
        for (int cap : kFileRights)
            data[cap / 32].effective &= ~(1u << (cap % 32));
        if (::syscall(SYS_capset, &header, data) != 0)
            ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

std::pair<std::string, std::vector<std::string>> withoutFileRights(
    const std::string& program, const std::vector<std::string>& args)
{
    // Without these rights the command goes back unchanged and needs no setpriv. With them, the
    // bounding set has to shrink, because root regains capabilities at exec from that set. The
    // "--" stops setpriv from reading the program's arguments as its own options.
    if (!hasFileRights())
        return { program, args };
    std::vector<std::string> all { "--bounding-set=-dac_override,-dac_read_search,-fowner", "--", program };
    all.insert(all.end(), args.begin(), args.end());
    return { "/usr/bin/setpriv", all };
}

std::vector<std::vector<std::string>> readTabSeparated(const fs::path& path)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        // Stripped before the emptiness test, so a blank line with a Windows ending is skipped
        // too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string>& row = rows.emplace_back();
        std::size_t start = 0;
        // Empty fields are kept, so columns hold their position: "a", tab, tab, "b" gives three
        // fields, and a trailing tab adds an empty last one.
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
    }
    return rows;
}

bool descriptorOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// The copy is made before the close and numbered 3 or higher, so it cannot occupy a standard
// descriptor; close-on-exec keeps it out of started programs. -1 records that descriptor 0 was
// closed already, and the destructor then leaves it closed again.
StandardInputClosed::StandardInputClosed()
    : saved_(descriptorOpen(0) ? ::fcntl(0, F_DUPFD_CLOEXEC, 3) : -1)
{
    ::close(0);
}

StandardInputClosed::~StandardInputClosed()
{
    if (saved_ >= 0) {
        ::dup2(saved_, 0);
        ::close(saved_);
    } else {
        ::close(0);
    }
}

// True when something was opened on descriptor 0 in the meantime, which is likely as the lowest
// free number is handed out first. It is closed here, so a second call returns false unless 0 was
// taken again.
bool StandardInputClosed::takeBackZero()
{
    return descriptorOpen(0) && ::close(0) == 0;
}

int openDescriptorCount()
{
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count - 1; // the descriptor of the listing itself
}

std::vector<std::pair<std::string, fs::path>> specialFiles()
{
    const fs::path folder = scratchFolder();
    const fs::path fifo = folder / "fifo";
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO");
    const fs::path socketPath = folder / "socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // bind creates the socket file, and closing the descriptor does not remove it. The close comes
    // before the throw so that a failed bind leaks nothing.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd); // the socket file stays
    if (!bound)
        throw std::runtime_error("cannot make a socket file");
    return {
        {"folder", folder},
        {"FIFO without a writer", fifo},
        {"socket", socketPath},
        {"device that is empty", "/dev/null"},
        {"device without end", "/dev/zero"},
    };
}

std::map<std::string, fs::path> specialFilesByName()
{
    std::map<std::string, fs::path> named;
    for (auto& [name, path] : specialFiles())
        named.emplace(std::move(name), std::move(path));
    return named;
}

struct Deadline::State
{
    std::mutex mutex;
    std::condition_variable left;
    bool done = false;
    std::thread watcher;
};

Deadline::Deadline(int timeoutMs, std::string what) : state_(std::make_shared<State>())
{
    state_->watcher = std::thread([state = state_, timeoutMs, what = std::move(what)] {
        std::unique_lock lock(state->mutex);
        // The predicate covers both a spurious wake-up and a Deadline destroyed before this thread
        // began to wait. On expiry _Exit ends the whole process with status 3 without running exit
        // handlers, so the run folder remains.
        if (!state->left.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->done; })) {
            std::fprintf(stderr, "still running after %d ms: %s\n", timeoutMs, what.c_str());
            std::fflush(stderr);
            std::_Exit(3);
        }
    });
}

Deadline::~Deadline()
{
    {
        // The lock is released before notifying and joining: the watcher needs the mutex to wake,
        // and joining while holding it would never return.
        std::lock_guard lock(state_->mutex);
        state_->done = true;
    }
    state_->left.notify_all();
    state_->watcher.join();
}

int zombieChildren()
{
    int count = 0;
    DIR* dir = opendir("/proc");
    if (!dir)
        return -1;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name sits in parentheses and may itself contain spaces or parentheses, so
        // parsing starts after the last one: "12 (a) b) Z 7" yields state Z and parent 7. A
        // process that vanished meanwhile gives an empty line and is not counted.
        auto close = line.rfind(')');
        char state = 0;
        int ppid = 0;
        if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2
            && ppid == getpid() && state == 'Z')
            ++count;
    }
    closedir(dir);
    return count;
}

std::set<std::string> exportedSymbols(const std::filesystem::path& library)
{
    // Quotes the path for the shell: a single quote inside it closes the string, adds an escaped
    // quote and reopens it, so a'b becomes 'a'\''b'.
    std::string quoted = "'";
    for (char c : library.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* pipe = ::popen(("nm -D --defined-only " + quoted + " 2>&1").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run nm");
    std::set<std::string> names;
    std::string output;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        output += line;
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            names.insert(name);
    }
    // nm's error text was merged into the same pipe, so the exception can show it. Names gathered
    // before a failure are discarded.
    if (::pclose(pipe) != 0)
        throw std::runtime_error("nm failed on " + library.string() + ": " + output);
    return names;
}

} // namespace qor::testing

#ifdef QOR_LSAN_SUPPRESSIONS
// Sanitizer settings of every test program in the sanitizer build.
extern "C" const char* __lsan_default_options()
{
    // Joined by literal concatenation, so QOR_LSAN_SUPPRESSIONS must expand to a string literal.
    return "suppressions=" QOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

namespace {
// The programs a test starts (test children, the deliverables) read the same settings from the
// environment; settings already there win.
[[maybe_unused]] const bool sanitizerOptionsExported = [] {
    ::setenv("LSAN_OPTIONS", __lsan_default_options(), 0);
    ::setenv("UBSAN_OPTIONS", __ubsan_default_options(), 0);
    // The value only gives the lambda a reason to run during static initialisation, so that
    // programs started later inherit both variables.
    return true;
}();
} // namespace
#endif
