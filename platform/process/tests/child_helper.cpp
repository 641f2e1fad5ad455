// Small child program for the process tests; the first argument picks what it does.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            std::exit(3);
        done += static_cast<std::size_t>(n);
    }
}

int countDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.')
                ++count;
        closedir(dir);
        --count; // the directory's own descriptor
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string mode = argv[1];
    if (mode == "args") { // one argument per line, each between brackets
        std::string out;
        for (int i = 2; i < argc; ++i)
            out += std::string("[") + argv[i] + "]\n";
        writeAll(1, out);
        return 0;
    }
    if (mode == "exit")
        return argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "out") { // out TEXT [exit code]
        writeAll(1, argc > 2 ? argv[2] : "");
        return argc > 3 ? std::atoi(argv[3]) : 0;
    }
    if (mode == "err") {
        writeAll(2, argc > 2 ? argv[2] : "");
        return 0;
    }
    if (mode == "both") { // stdout, stderr, stdout in that order
        writeAll(1, "out1\n");
        writeAll(2, "err\n");
        writeAll(1, "out2\n");
        return 0;
    }
    if (mode == "lines") { // lines N
        int n = argc > 2 ? std::atoi(argv[2]) : 10;
        for (int i = 0; i < n; ++i)
            writeAll(1, "line " + std::to_string(i) + "\n");
        return 0;
    }
    if (mode == "big") { // big BYTES: a known pattern
        long n = argc > 2 ? std::atol(argv[2]) : 0;
        std::string chunk;
        for (long i = 0; i < n; ++i)
            chunk += static_cast<char>('a' + i % 26);
        writeAll(1, chunk);
        return 0;
    }
    if (mode == "cat") { // copies stdin to stdout until end of input
        char buf[4096];
        for (;;) {
            ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0)
                break;
            writeAll(1, std::string(buf, static_cast<std::size_t>(n)));
        }
        return 0;
    }
    if (mode == "fds") { // number of open descriptors
        writeAll(1, std::to_string(countDescriptors()) + "\n");
        return 0;
    }
    if (mode == "crash") {
        std::signal(SIGSEGV, SIG_DFL); // a sanitizer's handler would turn the crash into an exit
        std::raise(SIGSEGV);
        return 1;
    }
    if (mode == "abort") {
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }
    if (mode == "sleep") { // sleeps until killed
        writeAll(1, "ready\n");
        for (;;)
            pause();
    }
    if (mode == "stubborn") { // ignores the polite close request
        std::signal(SIGTERM, SIG_IGN);
        writeAll(1, "ready\n");
        for (;;)
            pause();
    }
    if (mode == "touch") { // touch FILE: creates the file (for detached starts)
        if (argc > 2)
            if (FILE* f = std::fopen(argv[2], "w"))
                std::fclose(f);
        return 0;
    }
    return 2;
}
