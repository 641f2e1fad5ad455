// Helper process for the vork/sys tests:
//   shutdown-hold <file>    registers in the check file, writes "ready" and waits to be killed
//   shutdown-clean <file>   registers and unregisters, then exits 0
//   shutdown-check <file>   exits 0 when the last shutdown was clean, 1 otherwise
//   shutdown-nopath         exits 0 when asking for the unset path throws the expected error
//   append <file> <text>    appends text to a file
#include "vork/sys/shutdown_checker.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    if (mode == "shutdown-nopath") {
        try {
            vork::ShutdownChecker::filePath();
        } catch (const std::runtime_error& e) {
            return std::strcmp(e.what(), "ShutdownChecker file path not initialized") == 0 ? 0 : 1;
        }
        return 1;
    }
    if (argc < 3)
        return 2;
    if (mode == "append" && argc == 4) {
        std::ofstream out(argv[2], std::ios::app | std::ios::binary);
        out << argv[3];
        return out ? 0 : 1;
    }
    vork::ShutdownChecker::setFilePath(argv[2]);
    if (mode == "shutdown-check")
        return vork::ShutdownChecker::wasLastShutdownClean() ? 0 : 1;
    vork::ShutdownChecker::registerInstance();
    if (mode == "shutdown-clean") {
        vork::ShutdownChecker::unregister();
        return 0;
    }
    if (mode == "shutdown-hold") {
        if (::write(1, "ready\n", 6) != 6)
            return 3;
        for (;;)
            ::pause();
    }
    return 2;
}
