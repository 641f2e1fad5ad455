#include "platform/crash/crash_report.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::crash {

namespace {

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr std::size_t kMaxFiles = 16;
constexpr std::size_t kPathSize = 4096;
constexpr int kMaxFrames = 64;

// Everything the handler reads is in fixed buffers, made before any crash.
struct AttachedFile
{
    char path[kPathSize];
    char description[256];
    std::uint32_t flags;
};

struct ReporterState
{
    std::mutex lock;
    bool installed = false;
    InstallInfo info;
    char folder[kPathSize] = {};
    char header[1024] = {};
    char name[256] = {};
    char program[kPathSize] = {}; // the program's own file, for its frames (the loader names it as started)
    AttachedFile files[kMaxFiles] = {};
    std::atomic<std::size_t> fileCount { 0 };
    std::atomic<int> handling { 0 };
    struct sigaction previous[sizeof kFatalSignals / sizeof kFatalSignals[0]] = {};
    std::string lastError;
};

ReporterState& reporter()
{
    static ReporterState* state = new ReporterState; // read by the handler until the very end
    return *state;
}

void copyText(char* out, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Appends the decimal digits of value to a buffer (signal-safe).
std::size_t appendNumber(char* out, std::size_t at, std::size_t size, unsigned long long value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < 24);
    while (n > 0 && at + 1 < size)
        out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

std::size_t appendText(char* out, std::size_t at, std::size_t size, const char* text)
{
    while (*text && at + 1 < size)
        out[at++] = *text++;
    out[at] = '\0';
    return at;
}

// "0x" and the hexadecimal digits of value (signal-safe).
std::size_t appendHex(char* out, std::size_t at, std::size_t size, unsigned long long value)
{
    char digits[16];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0 && n < 16);
    at = appendText(out, at, size, "0x");
    while (n > 0 && at + 1 < size)
        out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The "Threads:" line of the process's status, with its line end; nothing when it cannot be read.
void writeThreadCount(int fd)
{
    const int status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return;
    char text[8192];
    std::size_t size = 0;
    for (;;) {
        const ssize_t n = ::read(status, text + size, sizeof text - 1 - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    ::close(status);
    text[size] = '\0';
    const char* line = std::strstr(text, "\nThreads:");
    if (!line)
        return;
    line += 9;
    while (*line == ' ' || *line == '\t')
        ++line;
    std::size_t digits = 0;
    while (line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    writeAll(fd, "Threads: ", 9);
    writeAll(fd, line, digits);
    writeAll(fd, "\n", 1);
}

// One line per frame of the calling thread's stack: the module's path and the address's offset in
// it, as addr2line takes them ("addr2line -f -C -e MODULE OFFSET"), the exported symbol where there
// is one, and the address itself. Return addresses, but the faulting frame's own address. The
// lookup waits for the loader's lock as backtrace_symbols_fd does: only a crash inside the loader
// itself, on this thread, would wait for ever.
void writeStack(int fd, const char* program)
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    writeAll(fd, "Stack:\n", 7);
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<unsigned long long>(frames[i]);
        char line[kPathSize + 512];
        std::size_t at = appendText(line, 0, sizeof line, "#");
        at = appendNumber(line, at, sizeof line, static_cast<unsigned long long>(i));
        at = appendText(line, at, sizeof line, " ");
        Dl_info info {};
        if (::dladdr(frames[i], &info) != 0 && info.dli_fname && info.dli_fname[0] != '\0') {
            const auto base = reinterpret_cast<unsigned long long>(info.dli_fbase);
            // a module loaded at a fixed place is resolved at the address itself
            const auto* header = static_cast<const Elf64_Ehdr*>(info.dli_fbase);
            const bool fixed = header && header->e_type == ET_EXEC;
            at = appendText(line, at, sizeof line, info.dli_fname[0] != '/' && program[0] ? program : info.dli_fname);
            at = appendText(line, at, sizeof line, "+");
            at = appendHex(line, at, sizeof line, fixed ? address : address - base);
            if (info.dli_sname) {
                at = appendText(line, at, sizeof line, " (");
                at = appendText(line, at, sizeof line, info.dli_sname);
                at = appendText(line, at, sizeof line, "+");
                at = appendHex(line, at, sizeof line, address - reinterpret_cast<unsigned long long>(info.dli_saddr));
                at = appendText(line, at, sizeof line, ")");
            }
        } else {
            at = appendText(line, at, sizeof line, "?");
        }
        at = appendText(line, at, sizeof line, " [");
        at = appendHex(line, at, sizeof line, address);
        at = appendText(line, at, sizeof line, "]\n");
        writeAll(fd, line, at);
    }
}

// Writes the report into a new folder; answers it in out (empty on failure). Signal-safe.
bool writeReportFolder(ReporterState& state, int signal, char* out, std::size_t size)
{
    out[0] = '\0';
    std::size_t at = appendText(out, 0, size, state.folder);
    at = appendText(out, at, size, "/crash-");
    at = appendNumber(out, at, size, static_cast<unsigned long long>(::time(nullptr)));
    at = appendText(out, at, size, "-");
    at = appendNumber(out, at, size, static_cast<unsigned long long>(::getpid()));
    if (::mkdir(out, 0700) != 0 && errno != EEXIST) {
        out[0] = '\0';
        return false;
    }
    char file[kPathSize + 64];
    std::size_t f = appendText(file, 0, sizeof file, out);
    appendText(file, f, sizeof file, "/crash.txt");
    const int summary = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (summary >= 0) {
        writeAll(summary, state.header, std::strlen(state.header));
        char line[64];
        std::size_t l = appendText(line, 0, sizeof line, "Signal: ");
        l = appendNumber(line, l, sizeof line, static_cast<unsigned long long>(signal));
        l = appendText(line, l, sizeof line, "\n");
        writeAll(summary, line, l);
    }
    const std::size_t count = std::min(state.fileCount.load(), kMaxFiles);
    for (std::size_t i = 0; i < count; ++i) {
        const AttachedFile& attached = state.files[i];
        if (summary >= 0) {
            writeAll(summary, "File: ", 6);
            writeAll(summary, attached.path, std::strlen(attached.path));
            writeAll(summary, " (", 2);
            writeAll(summary, attached.description, std::strlen(attached.description));
            writeAll(summary, ")\n", 2);
        }
        if (!(attached.flags & 1))
            continue;
        f = appendText(file, 0, sizeof file, out);
        f = appendText(file, f, sizeof file, "/");
        appendText(file, f, sizeof file, baseName(attached.path));
        const int from = ::open(attached.path, O_RDONLY | O_CLOEXEC);
        if (from < 0)
            continue;
        const int to = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (to >= 0) {
            char buffer[8192];
            for (;;) {
                const ssize_t n = ::read(from, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                writeAll(to, buffer, static_cast<std::size_t>(n));
            }
            ::close(to);
        }
        ::close(from);
    }
    if (summary >= 0) {
        writeThreadCount(summary);
        writeStack(summary, state.program);
        ::close(summary);
    }
    return true;
}

void onFatalSignal(int signal)
{
    ReporterState& state = reporter();
    // a crash inside the handler ends at once
    if (state.handling.exchange(1) == 0) {
        if (state.info.callback)
            state.info.callback();
        char folder[kPathSize + 64];
        writeReportFolder(state, signal, folder, sizeof folder);
        // one line on the standard error, for whoever started the program from a terminal or script
        char line[kPathSize + 512];
        std::size_t at = appendText(line, 0, sizeof line, state.name);
        at = appendText(line, at, sizeof line, ": fatal signal ");
        at = appendNumber(line, at, sizeof line, static_cast<unsigned long long>(signal));
        if (folder[0] != '\0') {
            at = appendText(line, at, sizeof line, "; crash report in ");
            at = appendText(line, at, sizeof line, folder);
        }
        at = appendText(line, at, sizeof line, "\n");
        writeAll(2, line, at);
    }
    // The signal ends the process as it would have without the reporter, so that whoever started
    // the program sees the crash: default action, unblocked, raised again.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // never a normal exit after a crash
    ::_exit(128 + signal);
}

} // namespace

Version reporterVersion()
{
    return Version { 1, 4, 0, 3 };
}

int install(const InstallInfo& info)
{
    ReporterState& state = reporter();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.installed) {
        state.lastError = "The crash handler is installed already.";
        return -1;
    }
    if (info.reportFolder.empty() || info.reportFolder.native().size() >= kPathSize - 64) {
        state.lastError = "No usable folder for crash reports was given.";
        return -1;
    }
    std::error_code error;
    std::filesystem::create_directories(info.reportFolder, error);
    if (!std::filesystem::is_directory(info.reportFolder)) {
        state.lastError = "Could not create the crash report folder " + info.reportFolder.string() + ".";
        return -1;
    }
    state.info = info;
    copyText(state.folder, sizeof state.folder, info.reportFolder.string());
    copyText(state.name, sizeof state.name, info.appName);
    std::error_code noProgram;
    copyText(state.program, sizeof state.program, std::filesystem::read_symlink("/proc/self/exe", noProgram).string());
    copyText(state.header, sizeof state.header,
        "Application: " + info.appName + "\nVersion: " + info.appVersion + "\n");
    state.fileCount = 0;
    state.handling = 0;
    // the stack's unwinder and the loader's lookup are loaded and set up now, not in the handler
    void* frames[4];
    const int frameCount = ::backtrace(frames, 4);
    Dl_info lookup {};
    if (frameCount > 0)
        ::dladdr(frames[0], &lookup);
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(kFatalSignals[i], &action, &state.previous[i]);
    }
    state.installed = true;
    state.lastError.clear();
    return 0;
}

std::string lastErrorMessage()
{
    ReporterState& state = reporter();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.lastError;
}

int setOption(std::uint32_t)
{
    return 0;
}

int addFile(const std::filesystem::path& path, const std::string& description, std::uint32_t flags)
{
    ReporterState& state = reporter();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.installed) {
        state.lastError = "The crash handler is not installed.";
        return -1;
    }
    const std::size_t index = state.fileCount.load();
    if (index >= kMaxFiles || path.native().size() >= kPathSize) {
        state.lastError = "Too many files for crash reports.";
        return -1;
    }
    AttachedFile& file = state.files[index];
    copyText(file.path, sizeof file.path, path.string());
    copyText(file.description, sizeof file.description, description);
    file.flags = flags;
    state.fileCount = index + 1;
    return 0;
}

int uninstall()
{
    ReporterState& state = reporter();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.installed)
        return -1;
    for (std::size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
        ::sigaction(kFatalSignals[i], &state.previous[i], nullptr);
    state.installed = false;
    state.fileCount = 0;
    return 0;
}

void faultIfPlanted()
{
    const char* planted = std::getenv("QOR_TEST_PLANTED_FAULT");
    if (!planted || std::strcmp(planted, "segv") != 0)
        return;
    // a page that may not be touched: the write faults as a stray pointer's would
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED)
        *static_cast<volatile int*>(page) = 1;
}

std::filesystem::path writeReport(int signal)
{
    ReporterState& state = reporter();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.installed)
        return {};
    char folder[kPathSize + 64];
    if (!writeReportFolder(state, signal, folder, sizeof folder))
        return {};
    return std::filesystem::path(folder);
}

} // namespace platform::crash
