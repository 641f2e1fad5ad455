// linconv: converts a LIN description file into a DBC file.
//
//   linconv <file.ldf> <file.dbc>
//
// The DBC file is written whole or not at all, and never over the LDF file it comes from. The conversion's
// warnings and errors go to standard output and to the error log "linconvErrorLog.txt" in the temporary
// folder. The exit status is the number of errors (0 when the DBC file was written; at most 255).
#include "zorov/ldf/converter.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {
constexpr const char* kManufacturer = "Korvid";

// Whether both paths name one file (the same device and inode, whatever path or link leads there).
bool sameFile(const char* first, const char* second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: linconv <file.ldf> <file.dbc>\n", stderr);
        return 1;
    }
    if (sameFile(argv[1], argv[2])) {
        std::fprintf(stderr, "linconv: the output file %s is the input file %s; nothing was written\n",
            argv[2], argv[1]);
        return 1;
    }
    int errors = zorov_ldf::ParseFile(argv[1]);
    if (errors == 0)
        errors = zorov_ldf::PrintDB(argv[2], kManufacturer);
    const std::string messages = zorov_ldf::RunMessages();
    std::fwrite(messages.data(), 1, messages.size(), stdout);
    if (errors > 0)
        std::fprintf(stderr, "linconv: %d error%s, see %s\n", errors, errors == 1 ? "" : "s",
            zorov_ldf::ErrorLogPath().c_str());
    return std::clamp(errors, 0, 255);
}
