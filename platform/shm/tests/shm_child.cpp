// Child program of the shared memory tests: "read NAME" prints the mapping's size and its bytes in
// hexadecimal; "write NAME OFFSET BYTE" sets one byte. Exit code 2 when the name cannot be mapped.
#include "platform/shm/shm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    try {
        if (std::strcmp(argv[1], "read") == 0) {
            auto memory = platform::shm::SharedMemory::open(argv[2], false);
            std::printf("%zu", memory.size());
            for (std::size_t i = 0; i < memory.size(); ++i)
                std::printf("%s%02X", i ? "" : " ", memory.data()[i]);
            std::printf("\n");
            return 0;
        }
        if (std::strcmp(argv[1], "write") == 0 && argc == 5) {
            auto memory = platform::shm::SharedMemory::open(argv[2], true);
            const auto offset = std::strtoul(argv[3], nullptr, 10);
            if (offset >= memory.size())
                return 1;
            memory.data()[offset] = static_cast<unsigned char>(std::strtoul(argv[4], nullptr, 0));
            return 0;
        }
    } catch (const std::system_error& e) {
        std::printf("%s\n", e.what());
        return 2;
    }
    return 1;
}
