#pragma once

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::test {

// Asks a child to end and reaps it; one that is still there after three
// seconds is killed. Xvfb can miss a SIGTERM that comes while it is not
// waiting for clients and then sleeps until its screen saver's ten-minute
// timeout, so a plain wait would hang the run that long.
inline int StopProcess(pid_t pid) {
    int status = 0;
    kill(pid, SIGTERM);
    for (int tries = 0; tries < 300; ++tries) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

} // namespace ws::test
