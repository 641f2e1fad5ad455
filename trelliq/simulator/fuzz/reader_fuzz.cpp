// Fuzz target: arbitrary bytes from the host's end of the control pipe reach a Simulator (its reader,
// message checks and dispatch: alerts, layouts and pins, frame memory names, CAN and serial data).
// Reader errors end the run through its service exception path; nothing crashes.
#include "trelliq/simulator/host_io.h"
#include "trelliq/simulator/simulator.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int fd[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fd) != 0)
        return 0;
    {
        Simulator sim(nullptr);
        sim.completeAccept(fd[0]);
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::send(fd[1], data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
            sim.poll();
        }
        ::shutdown(fd[1], SHUT_WR);
        for (int i = 0; i < 64 && sim.connection() && !sim.connection()->closing(); ++i)
            sim.poll();
        sim.pressButton(0, 1);
        sim.update();
    }
    ::close(fd[1]);
    return 0;
}
