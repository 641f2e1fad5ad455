// linconv: converts a LIN description file into a DBC file.
//
//   linconv <file.ldf> <file.dbc>
//
// The DBC file is written whole or not at all. The conversion's warnings and errors go to standard
// output and to the error log "linconvErrorLog.txt" in the temporary folder. The exit status is the
// number of errors (0 when the DBC file was written; at most 255).
#include "zorov/ldf/converter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr const char* kManufacturer = "Korvid";
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: linconv <file.ldf> <file.dbc>\n", stderr);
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
