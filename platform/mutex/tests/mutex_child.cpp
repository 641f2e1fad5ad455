// Helper process for the named-mutex tests: holds the name given as argument, writes one line to
// standard output and waits until it is killed.
#include "platform/mutex/mutex.h"

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    platform::mutex::NamedMutex hold;
    if (hold.create(argv[1]) != platform::mutex::ERROR_SUCCESS)
        return 3;
    if (::write(1, "ready\n", 6) != 6)
        return 4;
    for (;;)
        ::pause();
}
